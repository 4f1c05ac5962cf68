// Random user sessions on a real TQuoril: bytes are decoded into actions (typed characters and
// keys, mouse presses, moves and releases, scroll bar commands, clipboard commands, property
// writes, resizes, writes of the tags, focus moves, the context menu) which are carried out on a
// control shown in a window of the offscreen Qt host, and after every action the control's
// invariants are checked. The libFuzzer target feeds the bytes from its input; the random
// session test feeds them from fixed seeds. Both share this one generator.
#pragma once

#include "platform/Types.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace quoril::session {

/// The bytes that choose a session's actions. Past the end every read gives 0.
class ActionBytes {
public:
    ActionBytes(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    bool AtEnd() const { return pos_ >= size_; }
    uint8_t Byte() { return pos_ < size_ ? data_[pos_++] : (pos_++, uint8_t{0}); }
    uint16_t Word() {
        const uint16_t low = Byte();
        return static_cast<uint16_t>(low | (Byte() << 8));
    }
    /// A value in 0 .. n-1 (n > 0).
    uint32_t Below(uint32_t n) { return (n <= 256 ? Byte() : Word()) % n; }

private:
    const uint8_t* data_;
    size_t size_;
    size_t pos_ = 0;
};

/// What an action does; the meaning of its operands is given per kind in SessionActions.cpp.
enum class ActionKind : uint8_t {
    Type,              // a typed character (text: its one or two UTF-16 units)
    Key,               // a special key with modifiers (End, Insert, Delete, Ctrl+C, Tab, ...)
    Press,             // a mouse button goes down at a point
    Move,              // the pointer moves to a point, carrying the buttons held
    Release,           // a mouse button goes up at a point
    DoubleClick,       // the second press of a double click, then its release
    ScrollMessage,     // WM_VSCROLL with a scroll code, as any window may send it
    ScrollBar,         // the window's own scroll bar: a step, a page, an end, or a thumb drag
    SetClipboard,      // another program puts text on the clipboard
    ClipboardCommand,  // WM_CUT, WM_COPY, WM_PASTE or WM_CLEAR sent to the control
    Property,          // a property or option written
    Resize,            // the control's size set, down to zero
    WriteTags,         // the Tags property written, or its delimited text set in place
    Focus,             // the focus moved to the control or to another edit box
    Menu,              // the context menu's item chosen, or the menu closed
    Font,              // the control's font height changed (the editor's height follows)
    Pump,              // queued events (paints) run
    Count
};

struct Action {
    ActionKind kind = ActionKind::Pump;
    int32_t a = 0, b = 0, c = 0, d = 0;
    std::u16string text;
};

/// Decodes the next action from bytes.
Action DecodeAction(ActionBytes& bytes);
/// One line describing an action as it was carried out (points resolved), for failure reports.
std::string Describe(const Action& action);

/// A shown window holding one TQuoril and another edit box, on which actions are carried out.
/// Installs itself as the receiver of the application's exceptions and message boxes while it
/// lives; only one may exist at a time.
class SessionHarness {
public:
    SessionHarness();
    ~SessionHarness();
    SessionHarness(const SessionHarness&) = delete;
    SessionHarness& operator=(const SessionHarness&) = delete;

    /// Carries the action out. Points aimed at tags are resolved against the current layout and
    /// written back into the action, so that Describe shows where the pointer went.
    void Apply(Action& action);
    /// Empty while every invariant holds, else what is wrong.
    std::string CheckInvariants();
    /// Releases the buttons still held and closes an open menu.
    void Settle();
    int TagCount() const;

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

struct SessionOutcome {
    size_t steps = 0;
    /// Empty when the session ran clean, else the broken invariant.
    std::string failure;
    /// The actions that led to the failure, oldest first (the last few only).
    std::vector<std::string> trail;
};

/// Decodes and carries out actions until the bytes run out or maxSteps actions ran, checking
/// the invariants after every one; stops at the first failure. A session also ends once the
/// control holds more than kSessionTagLimit tags (pasting a copied list doubles it): every
/// action costs time in proportion to the tags, and huge lists have tests of their own.
inline constexpr int kSessionTagLimit = 5000;
SessionOutcome RunSession(const uint8_t* data, size_t size, size_t maxSteps);

}  // namespace quoril::session
