/*
 * Turns a string of bytes into keyboard, mouse, clipboard and program actions, carries them out on
 * a real form, and looks for broken invariants after each one. RunSession drives the loop:
 * DecodeAction reads one action, Apply performs it, CheckInvariants reports what went wrong, and
 * Describe words the last few actions if something did. Callbacks and the Qt message handler have
 * no way to return a failure, so they add it to the harness's problems list, which the next
 * CheckInvariants empties. Apply writes the real coordinates into a pointer action, so an action
 * must be applied before it is described.
 */
#include "SessionActions.h"

#include "control/Quoril.h"
#include "platform/Caret.h"
#include "platform/Dialogs.h"
#include "platform/Forms.h"
#include "engine/PixelMath.h"
#include "platform/QtEmbed.h"
#include "platform/ScrollBar.h"
#include "platform/StdCtrls.h"

#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QScrollBar>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <array>
#include <climits>
#include <deque>
#include <string>

namespace quoril::session {

namespace {

// ---- Material the actions draw from ---------------------------------------------------------

/// Pieces of tag and clipboard text: plain words, delimiters and quotes, control characters,
/// a NUL inside a text, combining marks, right-to-left text, emoji, lone surrogates, the mark.
const std::vector<std::u16string>& Pieces() {
    // Entries are picked by index, so adding or reordering them changes what existing input bytes
    // mean. The lone surrogates are built from single units because a literal cannot name them,
    // and the text with a NUL is joined from parts because a literal converted to a string would
    // end at the NUL.
    static const std::vector<std::u16string> pieces = {
        u"a",
        u"b",
        u"red",
        u"Foo",
        u"foo",
        u"dark blue",
        u"x,y",
        u"say \"hi\"",
        u"",
        u" ",
        u"\t",
        u"\u00D7",
        u"e\u0301\u0301",
        u"\u05E9\u05DC\u05D5\u05DD",
        u"\u0627\u0644\u0633\u0644\u0627\u0645",
        u"\U0001F600\U0001F469\u200D\U0001F467",
        std::u16string(1, char16_t{0xD800}),
        std::u16string(1, char16_t{0xDC00}) + u"z",
        std::u16string(u"nul") + char16_t{0} + u"after",
        u"\"",
        u";",
        std::u16string(300, u'w'),
    };
    return pieces;
}

// One key event as SendKey delivers it. The text travels beside the key code and is not derived
// from it, which is how Key_unknown can still carry a character.
struct TypedKey {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    std::u16string text;
};

/// Characters as typed on a keyboard: letters and digits, the three delimiters, the quotation
/// mark, Enter, Backspace, Escape, and text that only an input method delivers (non-BMP
/// characters, lone surrogates, combining and right-to-left characters).
const std::vector<TypedKey>& TypedKeys() {
    // Entries listed twice are twice as likely: Space, Return and Backspace each take 2 of the 30
    // places. The halves 0xD83D and 0xDE00 are separate keys, so a pair can arrive split over two
    // events; typed in that order they form the emoji listed just before them.
    static const std::vector<TypedKey> keys = {
        {Qt::Key_A, Qt::NoModifier, u"a"},
        {Qt::Key_B, Qt::NoModifier, u"b"},
        {Qt::Key_C, Qt::NoModifier, u"c"},
        {Qt::Key_F, Qt::NoModifier, u"f"},
        {Qt::Key_O, Qt::NoModifier, u"o"},
        {Qt::Key_X, Qt::NoModifier, u"x"},
        {Qt::Key_A, Qt::ShiftModifier, u"A"},
        {Qt::Key_F, Qt::ShiftModifier, u"F"},
        {Qt::Key_7, Qt::NoModifier, u"7"},
        {Qt::Key_Space, Qt::NoModifier, u" "},
        {Qt::Key_Space, Qt::NoModifier, u" "},
        {Qt::Key_Comma, Qt::NoModifier, u","},
        {Qt::Key_Semicolon, Qt::NoModifier, u";"},
        {Qt::Key_QuoteDbl, Qt::ShiftModifier, u"\""},
        {Qt::Key_Return, Qt::NoModifier, u"\r"},
        {Qt::Key_Return, Qt::NoModifier, u"\r"},
        {Qt::Key_Backspace, Qt::NoModifier, u"\b"},
        {Qt::Key_Backspace, Qt::NoModifier, u"\b"},
        {Qt::Key_Escape, Qt::NoModifier, u"\x1B"},
        {Qt::Key_unknown, Qt::NoModifier, u"\u00D7"},
        {Qt::Key_unknown, Qt::NoModifier, u"\u00E9"},
        {Qt::Key_unknown, Qt::NoModifier, u"\u0301"},
        {Qt::Key_unknown, Qt::NoModifier, u"\u05D0"},
        {Qt::Key_unknown, Qt::NoModifier, u"\u0627"},
        {Qt::Key_unknown, Qt::NoModifier, u"\u200F"},
        {Qt::Key_unknown, Qt::NoModifier, u"\u00A0"},
        {Qt::Key_unknown, Qt::NoModifier, u"\U0001F600"},
        {Qt::Key_unknown, Qt::NoModifier, std::u16string(1, char16_t{0xD83D})},
        {Qt::Key_unknown, Qt::NoModifier, std::u16string(1, char16_t{0xDE00})},
        {Qt::Key_unknown, Qt::NoModifier, u"\uFEFF"},
    };
    return keys;
}

/// Keys that are not characters, or that are commands with Ctrl.
const std::vector<TypedKey>& CommandKeys() {
    // The Ctrl+letter entries carry the control character a keyboard sends with them, the letter's
    // place in the alphabet: C is 3, V is 22 (0x16). Code that looks at the text and code that
    // looks at the key code both have something to react to.
    static const std::vector<TypedKey> keys = {
        {Qt::Key_End, Qt::NoModifier, u""},
        {Qt::Key_End, Qt::NoModifier, u""},
        {Qt::Key_Home, Qt::NoModifier, u""},
        {Qt::Key_Insert, Qt::NoModifier, u""},
        {Qt::Key_Insert, Qt::ShiftModifier, u""},
        {Qt::Key_Insert, Qt::ControlModifier, u""},
        {Qt::Key_Delete, Qt::NoModifier, u""},
        {Qt::Key_Delete, Qt::ShiftModifier, u""},
        {Qt::Key_C, Qt::ControlModifier, u"\x03"},
        {Qt::Key_V, Qt::ControlModifier, u"\x16"},
        {Qt::Key_X, Qt::ControlModifier, u"\x18"},
        {Qt::Key_A, Qt::ControlModifier, u"\x01"},
        {Qt::Key_Z, Qt::ControlModifier, u"\x1A"},
        {Qt::Key_Backspace, Qt::ControlModifier, u""},
        {Qt::Key_Left, Qt::NoModifier, u""},
        {Qt::Key_Right, Qt::ShiftModifier, u""},
        {Qt::Key_Tab, Qt::NoModifier, u"\t"},
        {Qt::Key_Backtab, Qt::ShiftModifier, u""},
        {Qt::Key_PageDown, Qt::NoModifier, u""},
        {Qt::Key_Return, Qt::AltModifier, u"\r"},
    };
    return keys;
}

/// Values for Spacing, TagHeight and MaxHeight: ordinary ones, zero, negatives and the limits.
int32_t PropertyValue(ActionBytes& bytes) {
    // The limits and their halves are here to drive sums and products in the layout towards 32-bit
    // overflow. 8 stands twice and so comes up twice as often.
    static constexpr std::array<int32_t, 18> kValues = {
        0, 1, -1, 2, 4, 8, 8, 16, 32, 100, 512, -8, -1000, 40000, INT32_MAX, INT32_MIN, INT32_MAX / 2, INT32_MIN / 2};
    // Two choices lie beyond the table: of 20 rolls, 0 to 17 pick an entry, while 18 and 19 read a
    // further word as a signed 16-bit number, so 0xFFFF gives -1.
    const uint32_t choice = bytes.Below(kValues.size() + 2);
    if (choice < kValues.size()) return kValues[choice];
    return static_cast<int16_t>(bytes.Word());
}

int32_t SizeValue(ActionBytes& bytes) {
    // Widths and heights for Resize. None is negative, unlike the property values; zero is there
    // because a control without any area must still lay out.
    static constexpr std::array<int32_t, 15> kSizes = {0, 1, 2, 5, 16, 40, 64, 89, 100, 200, 289, 400, 1000, 5000,
                                                        20000};
    // With 15 sizes the roll goes up to 16. The last two rolls read again and give a size from 0
    // to 599, which reaches widths between the fixed ones.
    const uint32_t choice = bytes.Below(kSizes.size() + 2);
    if (choice < kSizes.size()) return kSizes[choice];
    return bytes.Below(600);
}

/// Text for the clipboard or the tags: joined pieces, raw UTF-16 units, or nothing.
std::u16string TextValue(ActionBytes& bytes) {
    std::u16string text;
    // Two cases of four join pieces, one takes raw units and one stays empty. Both other branches
    // can also draw a length of 0, so empty text is somewhat more frequent than one in four.
    switch (bytes.Below(4)) {
        case 0:
        case 1: {
            const uint32_t n = bytes.Below(9);
            for (uint32_t i = 0; i < n; ++i) {
                // Three separators of four are commas and the rest spaces. None goes before the
                // first piece, but an empty piece still gets its separator, so doubled and
                // trailing delimiters occur.
                if (i > 0) text += bytes.Below(4) == 0 ? u" " : u",";
                text += Pieces()[bytes.Below(static_cast<uint32_t>(Pieces().size()))];
            }
            break;
        }
        case 2: {
            const uint32_t n = bytes.Below(40);
            // Any 16-bit value may come up here, so the text can hold unpaired surrogates, NULs
            // and control characters in any order.
            for (uint32_t i = 0; i < n; ++i) text += static_cast<char16_t>(bytes.Word());
            break;
        }
        default: break;  // the empty text
    }
    return text;
}

// Weights of the action kinds: typing and the mouse come most often.
constexpr std::array<std::pair<ActionKind, int>, 16> kWeights = {{
    {ActionKind::Type, 10},
    {ActionKind::Key, 3},
    {ActionKind::Press, 4},
    {ActionKind::Move, 4},
    {ActionKind::Release, 4},
    {ActionKind::DoubleClick, 1},
    {ActionKind::ScrollMessage, 1},
    {ActionKind::ScrollBar, 1},
    {ActionKind::SetClipboard, 1},
    {ActionKind::ClipboardCommand, 2},
    {ActionKind::Property, 3},
    {ActionKind::Resize, 1},
    {ActionKind::WriteTags, 2},
    {ActionKind::Focus, 1},
    {ActionKind::Menu, 1},
    {ActionKind::Font, 1},
}};

// Sums the table, 40 with the present weights, so the range DecodeAction rolls in follows by
// itself when a weight changes.
constexpr int TotalWeight() {
    int total = 0;
    for (const auto& [kind, weight] : kWeights) total += weight;
    return total;
}

// Walks the table and takes each weight off the roll until the rest falls inside one. A roll of 14
// loses 10 for Type and 3 for Key; the 1 left is below Press's 4, so it is a Press. The fallback
// after the loop is for rolls of the total weight or more.
ActionKind KindFrom(uint32_t roll) {
    for (const auto& [kind, weight] : kWeights) {
        if (roll < static_cast<uint32_t>(weight)) return kind;
        roll -= static_cast<uint32_t>(weight);
    }
    return ActionKind::Pump;
}

// Where a pointer action aims; resolved against the layout when the action is carried out.
enum PointTarget : int32_t {
    kTagBody,
    kTagMark,
    kGapAfterTag,
    kEditor,
    kInsideControl,
    kAnywhere,
    kScrollBarArea,
    // Resolve has no case of its own for this one: its default branch handles it, and a target
    // added to the enum without a case would land there too.
    kOtherEdit,
    // The number of targets, used as the bound of the roll in DecodeAction, so it has to stay
    // last.
    kPointTargets
};

// Same numbering as QtButton, where 0 is left, 1 right and 2 middle; the two must change together
// or failure trails name the wrong button.
constexpr std::array<const char*, 3> kButtonNames = {"left", "right", "middle"};

Qt::MouseButton QtButton(int32_t button) {
    switch (button) {
        case 1: return Qt::RightButton;
        case 2: return Qt::MiddleButton;
        default: return Qt::LeftButton;
    }
}

std::string Utf8(const std::u16string& s) {
    std::string out;
    for (char16_t c : s) {
        if (c >= 0x20 && c < 0x7F) {
            out += static_cast<char>(c);
        } else {
            // An escape takes six characters and the closing NUL, so 12 bytes are enough for any
            // 16-bit unit.
            char buf[12];
            std::snprintf(buf, sizeof buf, "\\u%04X", static_cast<unsigned>(c));
            out += buf;
        }
    }
    return out;
}

// Geometry made from extreme property values can lie far outside what a pointer position may hold.
// The clamp works on 64 bits, before narrowing, so a huge coordinate ends up at the edge with its
// sign kept and does not wrap round.
int32_t Clamp16(int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, -30000, 30000)); }

}  // namespace

// ---- Decoding -------------------------------------------------------------------------------

Action DecodeAction(ActionBytes& bytes) {
    // What a, b, c, d and text mean depends on the kind, and so does the number of bytes read.
    // Each read is a statement of its own where order matters, because two reads inside one
    // expression could be evaluated in either order and the same bytes would then replay
    // differently.
    Action action;
    action.kind = KindFrom(bytes.Below(TotalWeight()));
    switch (action.kind) {
        case ActionKind::Type: action.a = static_cast<int32_t>(bytes.Below(TypedKeys().size())); break;
        case ActionKind::Key: action.a = static_cast<int32_t>(bytes.Below(CommandKeys().size())); break;
        case ActionKind::Press:
        case ActionKind::Release:
        case ActionKind::DoubleClick:
            // A first roll of 3 means left at once; otherwise a second roll picks evenly among
            // three. Left therefore gets 1/4 + 3/4 × 1/3 = 1/2, and right and middle 1/4 each.
            action.a = static_cast<int32_t>(bytes.Below(4) == 3 ? 0 : bytes.Below(3));  // left most often
            [[fallthrough]];
        case ActionKind::Move:
            // Only the target and two raw words are fixed here. Where the tags will be is not
            // known until the action runs, so Resolve turns them into a position then and
            // overwrites c and d.
            action.b = static_cast<int32_t>(bytes.Below(kPointTargets));
            action.c = bytes.Word();
            action.d = bytes.Word();
            break;
        case ActionKind::ScrollMessage:
            action.a = static_cast<int32_t>(bytes.Below(10));  // 9: an unknown code
            action.b = bytes.Word();                           // the high word, not used by the control
            break;
        case ActionKind::ScrollBar:
            action.a = static_cast<int32_t>(bytes.Below(7));
            // Needed only by action 6, the thumb drag, but read for each scroll bar action, so all
            // of them use the same number of bytes.
            action.b = bytes.Word();
            break;
        case ActionKind::SetClipboard:
            action.a = static_cast<int32_t>(bytes.Below(5));  // 4: the clipboard emptied of everything
            // The text is read even when a is 4 and it goes unused. Values 0 to 3 all set the
            // text, so the clipboard is emptied in one case of five.
            action.text = TextValue(bytes);
            break;
        case ActionKind::ClipboardCommand: action.a = static_cast<int32_t>(bytes.Below(4)); break;
        case ActionKind::Property:
            // The 13 must match both the switch in Impl::Property and the name table in Describe.
            // A value is drawn for each of them, though the MultiLine and AutoHeight toggles
            // ignore it.
            action.a = static_cast<int32_t>(bytes.Below(13));
            action.b = PropertyValue(bytes);
            break;
        case ActionKind::Resize:
            action.a = SizeValue(bytes);
            action.b = SizeValue(bytes);
            break;
        case ActionKind::WriteTags:
            action.a = static_cast<int32_t>(bytes.Below(3));
            action.text = TextValue(bytes);
            break;
        case ActionKind::Focus: action.a = static_cast<int32_t>(bytes.Below(3)); break;
        case ActionKind::Menu: action.a = static_cast<int32_t>(bytes.Below(3)); break;
        case ActionKind::Font: {
            static constexpr std::array<int32_t, 8> kHeights = {-11, -13, -8, -20, -40, -1, 14, -200};
            action.a = kHeights[bytes.Below(kHeights.size())];
            break;
        }
        case ActionKind::Pump:
        case ActionKind::Count: break;
    }
    return action;
}

// Indexes its tables with the stored numbers, so it expects an action that came from DecodeAction.
// For pointer actions the point is relative to the widget aimed at once Apply has run; before that
// it would print the raw words.
std::string Describe(const Action& action) {
    const auto point = [&] { return " at (" + std::to_string(action.c) + ", " + std::to_string(action.d) + ")"; };
    const auto button = [&] { return std::string(kButtonNames[static_cast<size_t>(action.a) % 3]); };
    switch (action.kind) {
        case ActionKind::Type: return "type \"" + Utf8(TypedKeys()[static_cast<size_t>(action.a)].text) + "\"";
        case ActionKind::Key: {
            const TypedKey& k = CommandKeys()[static_cast<size_t>(action.a)];
            // QKeySequence words the combination like a menu shortcut, for example Ctrl+C, which
            // tells entries apart whose text is empty or a control character.
            return "key " + QKeySequence(static_cast<int>(k.modifiers) | k.key).toString().toStdString();
        }
        case ActionKind::Press: return "press " + button() + point();
        case ActionKind::Move: return "move" + point();
        case ActionKind::Release: return "release " + button() + point();
        case ActionKind::DoubleClick: return "double click " + button() + point();
        case ActionKind::ScrollMessage:
            // 9 stands for the code 0x1234 and is printed as 4660. Apply does the same
            // substitution, and the two have to agree for the trail to show what was sent.
            return "WM_VSCROLL code " + std::to_string(action.a == 9 ? 0x1234 : action.a);
        case ActionKind::ScrollBar: return "scroll bar action " + std::to_string(action.a);
        case ActionKind::SetClipboard:
            return action.a == 4 ? "clipboard emptied" : "clipboard text \"" + Utf8(action.text) + "\"";
        case ActionKind::ClipboardCommand: {
            static constexpr std::array<const char*, 4> kNames = {"WM_CUT", "WM_COPY", "WM_PASTE", "WM_CLEAR"};
            return kNames[static_cast<size_t>(action.a)];
        }
        case ActionKind::Property: {
            // In the order of the cases in Impl::Property. For MultiLine and AutoHeight the number
            // printed after the name has no effect, since those two are toggled.
            static constexpr std::array<const char*, 13> kNames = {
                "MultiLine",        "AutoHeight",   "Spacing",       "TagHeight",           "MaxHeight",
                "SpaceAccepts",     "CommaAccepts", "SemicolonAccepts", "TrimInput",        "NoLeadingSpaceInput",
                "AllowDuplicates",  "confirmation", "colours"};
            return std::string("property ") + kNames[static_cast<size_t>(action.a)] + " := " + std::to_string(action.b);
        }
        case ActionKind::Resize: return "resize to " + std::to_string(action.a) + " x " + std::to_string(action.b);
        case ActionKind::WriteTags: {
            static constexpr std::array<const char*, 3> kHow = {"Tags := ", "DelimitedText := ", "Tags.Add "};
            return kHow[static_cast<size_t>(action.a)] + ("\"" + Utf8(action.text) + "\"");
        }
        case ActionKind::Focus: return "focus " + std::to_string(action.a);
        case ActionKind::Menu: return "menu " + std::to_string(action.a);
        case ActionKind::Font: return "font height " + std::to_string(action.a);
        case ActionKind::Pump:
        case ActionKind::Count: break;
    }
    return "pump";
}

// ---- The harness ----------------------------------------------------------------------------

struct SessionHarness::Impl {
    // The form is passed to the constructors of control and other, and nothing here deletes those
    // two. Their plain pointers must not be used once form has been reset.
    std::unique_ptr<TForm> form;
    TQuoril* control = nullptr;
    TEdit* other = nullptr;
    std::unique_ptr<QWidget> elsewhere;  // another program's window
    // Failures noticed inside callbacks, where they can be neither returned nor thrown through Qt.
    // Apply adds lost tags as well. CheckInvariants reports the whole list and clears it.
    std::vector<std::string> problems;
    int confirmMode = 0;  // 0: no handler, 1: a handler that allows, 2: one that refuses
    QtMessageHandler previousQtHandler = nullptr;
    // Answers the modal menus that Qt's own widgets open (the scroll bar's and the edit box's
    // context menus run a nested event loop until the user chooses or dismisses).
    QTimer modalAnswerer;
    // Set by Apply before each action, because a modal menu can open in the middle of that action
    // and AnswerModalMenu then needs its choice ready.
    uint32_t modalChoice = 0;
    // What the last layout check measured with.
    struct MeasuringFont {
        // The things that can change caption widths or the editor's height without a new layout.
        // LayoutProblem compares two of these to decide whether laying out again may fairly be
        // expected to change nothing.
        UnicodeString name;
        int height = 0;
        TFontStyles style = 0;
        int editorHeight = 0;
        bool operator==(const MeasuringFont&) const = default;
    };
    // Starts with an empty name and height 0, so the first check normally sees a different font
    // and only brings the layout up to date.
    MeasuringFont measuredWith;

    QWidget* Window() const { return WidgetOf(form.get()); }
    QWidget* ControlWidget() const { return WidgetOf(control); }

    void Create();
    void Pump();
    void SendKey(const TypedKey& key);
    void Mouse(Action& action);
    QPoint Resolve(Action& action) const;
    void ScrollBar(const Action& action);
    void SetClipboard(const Action& action);
    void Property(const Action& action);
    void WriteTags(const Action& action);
    void Focus(const Action& action);
    void Menu(const Action& action);
    void CloseMenu();
    void AnswerModalMenu();
    std::string LayoutProblem();
};

namespace {

// Qt's message handler is a plain function without a context argument, so it reaches the harness
// through this pointer. It holds one harness, which means two must not be alive at the same time.
SessionHarness::Impl* liveHarness = nullptr;

// Qt's complaints about how it is used count as failures (a recursive repaint, a painter on a
// widget outside its paint, misuse of an object); notes on fonts and on what the offscreen
// platform cannot do do not.
void QtMessages(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtDebugMsg || type == QtInfoMsg) return;
    // Warnings count only when their text names one of these, in any letter case. Critical and
    // fatal messages are recorded whatever they say.
    static const std::array<QLatin1String, 4> kMisuse = {QLatin1String("QWidget"), QLatin1String("QPainter"),
                                                         QLatin1String("QObject"), QLatin1String("recursive")};
    const bool misuse = std::any_of(kMisuse.begin(), kMisuse.end(),
                                    [&](QLatin1String m) { return message.contains(m, Qt::CaseInsensitive); });
    if (type == QtWarningMsg && !misuse) return;
    if (liveHarness) liveHarness->problems.push_back("Qt: " + message.toStdString());
}

}  // namespace

void SessionHarness::Impl::Create() {
    // Clipboard, cursor and caret belong to the whole process and not to the form. Resetting them
    // first keeps a session from depending on what ran before it, so the same bytes can be
    // replayed.
    QGuiApplication::clipboard()->clear();
    Screen->SetCursor(crDefault);
    DestroyCaret();

    form = std::make_unique<TForm>(nullptr);
    form->SetBounds(0, 0, 400, 300);
    control = new TQuoril(form.get());
    control->SetParent(form.get());
    control->SetBounds(16, 16, 289, 89);
    other = new TEdit(form.get());
    other->SetParent(form.get());
    other->SetBounds(320, 250, 60, 21);

    // Handlers may read the layout, so it has to match the tags by the time OnChange runs.
    // Comparing the lengths of two columns is enough to notice a layout still made for the former
    // number of tags.
    control->OnChange = [this](TObject*) {
        const TagGeometry& g = control->LastLayout();
        const auto count = static_cast<size_t>(control->Tags()->Count());
        if (g.Lefts.size() != count || g.Tops.size() != count)
            problems.push_back("OnChange before the layout of " + std::to_string(count) + " tags");
    };
    Application->OnException = [this](TObject*, const std::exception& e) {
        problems.push_back(std::string("exception reached the application: ") + e.what());
    };
    // A real message box would wait for a user. The hook records the text as a failure and answers
    // OK, so the session goes on to the next check.
    SetMessageBoxHook([this](const MessageBoxCall& call) {
        problems.push_back("message box: " + Utf8(call.text));
        return IDOK;
    });

    form->ShowForm();
    QWidget* window = Window();
    window->activateWindow();
    // Activation comes through events and may need several rounds, and focus depends on it. The
    // loop stops after 20 rounds even if the window is still inactive, so a slow platform cannot
    // hang the harness here.
    for (int i = 0; i < 20 && QApplication::activeWindow() != window; ++i) Pump();
    Pump();
}

void SessionHarness::Impl::AnswerModalMenu() {
    // Pump's processEvents does not count as a loop level, so level 0 means that no nested loop is
    // blocking the current action. A popup opened without such a loop is left for Menu and
    // CloseMenu.
    if (QThread::currentThread()->loopLevel() == 0) return;  // no modal menu is waiting
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!menu) return;
    std::vector<QAction*> choices;
    for (QAction* a : menu->actions()) {
        // Entries with a submenu are left out because choosing one opens another menu and does not
        // end the nested loop.
        if (a->isEnabled() && !a->isSeparator() && !a->menu()) choices.push_back(a);
    }
    // One outcome more than there are choices stands for dismissing the menu. With three choices,
    // 6 gives 2, the third entry, and 7 gives 3, which closes it. With no choices the divisor is 1
    // and the result 0, so the menu is closed.
    const size_t pick = modalChoice % (choices.size() + 1);
    if (pick == choices.size()) {
        menu->close();
    } else {
        // The entry is made active and then chosen with Return, so the choice passes through the
        // menu's own key handling and ends its event loop as it would for a user.
        menu->setActiveAction(choices[pick]);
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(menu, &enter);
    }
    modalAnswerer.start();  // the same action may open another one
}

void SessionHarness::Impl::Pump() {
    QApplication::processEvents();
    // processEvents leaves deferred deletions waiting, so they are delivered explicitly. Otherwise
    // an object released with deleteLater would still exist when the checks run.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void SessionHarness::Impl::SendKey(const TypedKey& key) {
    // Keys reach the window, which hands them to its focused control, or to an open menu.
    QWindow* window = Window()->windowHandle();
    // A Click is a press followed by a release. The text is passed with its length, so an embedded
    // NUL or half a surrogate pair reaches the control unchanged.
    QTest::sendKeyEvent(QTest::Click, window, key.key, QString::fromUtf16(key.text.data(), static_cast<qsizetype>(key.text.size())),
                        key.modifiers);
}

QPoint SessionHarness::Impl::Resolve(Action& action) const {
    const TagGeometry& g = control->LastLayout();
    // During a mismatch the layout and the tag list can differ in length. Taking the smaller count
    // keeps the picked index inside both.
    const size_t count = std::min(g.Lefts.size(), static_cast<size_t>(control->Tags()->Count()));
    const int64_t scroll = control->ScrollPos();
    // Unsigned, so that the remainders taken from it below cannot be negative.
    const auto selector = static_cast<uint32_t>(action.c);
    int64_t x = 0, y = 0;
    QWidget* target = ControlWidget();
    switch (action.b) {
        case kTagBody:
        case kTagMark:
        case kGapAfterTag: {
            // Without tags there is nothing to aim at, and a remainder by zero must be avoided.
            // The point then falls somewhere in the control's top left 300 by 100 pixels.
            if (count == 0) {
                x = selector % 300;
                y = action.d % 100;
                break;
            }
            const size_t k = selector % count;
            // The layout's tops count from the start of the content, so the scroll position is
            // taken off to get a position in the control: top 40, bottom 60 and scroll 30 give 20.
            // The sum is done in 64 bits because extreme heights would overflow 32.
            y = (int64_t{g.Tops[k]} + g.Bottoms[k]) / 2 - scroll;
            if (action.b == kTagBody) {
                x = (int64_t{g.Lefts[k]} + g.Rights[k]) / 2;
            } else if (action.b == kTagMark) {
                x = int64_t{g.CloseBtnLefts[k]} + g.CloseBtnWidth / 2;
            } else {
                x = int64_t{g.Rights[k]} + control->Spacing() / 2;
            }
            // A few pixels of jitter reach the edges of boxes and marks.
            x += static_cast<int8_t>(action.d & 0xFF) % 5;
            // Each byte of d is read as signed and reduced to -4 to 4, the low one for x and the
            // high one for y. With d = 0xF903, x moves by 3, and y by -7 % 5 = -2.
            y += static_cast<int8_t>(action.d >> 8) % 5;
            break;
        }
        case kEditor:
            x = int64_t{g.EditPos.X} + (action.c % 40);
            y = int64_t{g.EditPos.Y} - scroll + (action.d % 20);
            break;
        case kInsideControl:
            // The extra 1 lets the coordinate equal the width, the first column past the edge. The
            // lower bound of 1 keeps the divisor valid whatever width the control has.
            x = action.c % std::max<int64_t>(1, int64_t{control->Width()} + 1);
            y = action.d % std::max<int64_t>(1, int64_t{control->Height()} + 1);
            break;
        case kAnywhere:
            // Dividing the signed 16-bit words by 16 gives -2048 to 2047, so many of these points
            // lie outside the form, as in a drag that leaves the window.
            x = static_cast<int16_t>(action.c) / 16;
            y = static_cast<int16_t>(action.d) / 16;
            break;
        case kScrollBarArea:
            // The 16 columns at the right edge, from width - 1 down to width - 16. In a narrower
            // control they run past its left side.
            x = int64_t{control->Width()} - 1 - (action.c % 16);
            y = action.d % std::max<int64_t>(1, int64_t{control->Height()} + 1);
            break;
        default:
            target = WidgetOf(other);
            x = action.c % 60;
            y = action.d % 21;
            break;
    }
    const QPoint local(Clamp16(x), Clamp16(y));
    // Stored back so that Describe can report where the pointer really went, jitter and clamping
    // included.
    action.c = local.x();
    action.d = local.y();
    // Events are sent to the top-level window, so the point has to be in its coordinates,
    // whichever widget was aimed at.
    return target->mapTo(Window(), local);
}

void SessionHarness::Impl::Mouse(Action& action) {
    QWindow* window = Window()->windowHandle();
    // Resolved right before the event is sent, against the current layout. Because the event goes
    // to the window, Qt decides which widget gets it: during a drag that is the one holding the
    // mouse, even with the pointer elsewhere.
    const QPoint at = Resolve(action);
    const Qt::MouseButton button = QtButton(action.a);
    switch (action.kind) {
        case ActionKind::Press: QTest::mousePress(window, button, {}, at); break;
        case ActionKind::Release: QTest::mouseRelease(window, button, {}, at); break;
        case ActionKind::DoubleClick: QTest::mouseDClick(window, button, {}, at); break;
        default: QTest::mouseMove(window, at); break;
    }
}

void SessionHarness::Impl::ScrollBar(const Action& action) {
    auto* bar = ControlWidget()->findChild<QScrollBar*>();
    if (!bar || !bar->isVisible()) return;  // nothing the user can operate
    switch (action.a) {
        case 0: bar->triggerAction(QAbstractSlider::SliderSingleStepAdd); break;
        case 1: bar->triggerAction(QAbstractSlider::SliderSingleStepSub); break;
        case 2: bar->triggerAction(QAbstractSlider::SliderPageStepAdd); break;
        case 3: bar->triggerAction(QAbstractSlider::SliderPageStepSub); break;
        case 4: bar->triggerAction(QAbstractSlider::SliderToMinimum); break;
        case 5: bar->triggerAction(QAbstractSlider::SliderToMaximum); break;
        default: {
            // The thumb dragged to a point of the range and let go there.
            const int64_t span = int64_t{bar->maximum()} - bar->minimum() + 1;
            // The slider must be down before it is moved: that makes the position change count as
            // a drag. No press preceded the release event sent afterwards, so the bar does not
            // take it as the end of a drag, and setSliderDown(false) ends it explicitly.
            bar->setSliderDown(true);
            bar->setSliderPosition(static_cast<int>(bar->minimum() + (action.b % span)));
            QMouseEvent release(QEvent::MouseButtonRelease, QPointF(2, 2), bar->mapToGlobal(QPointF(2, 2)),
                                Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(bar, &release);
            bar->setSliderDown(false);
            break;
        }
    }
}

void SessionHarness::Impl::SetClipboard(const Action& action) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (action.a == 4) {
        clipboard->clear();
    } else {
        clipboard->setText(QString::fromUtf16(action.text.data(), static_cast<qsizetype>(action.text.size())));
    }
}

void SessionHarness::Impl::Property(const Action& action) {
    const int32_t v = action.b;
    // The lowest bit decides, so 8 switches a flag off and -1 switches it on. A write can repeat
    // the value already set, which tests that case too.
    const bool on = (v & 1) != 0;
    TQuoril& q = *control;
    switch (action.a) {
        case 0: q.SetMultiLine(!q.MultiLine()); break;
        case 1: q.SetAutoHeight(!q.AutoHeight()); break;
        case 2: q.SetSpacing(v); break;
        case 3: q.SetTagHeight(v); break;
        case 4: q.SetMaxHeight(v); break;
        case 5: q.SetSpaceAccepts(on); break;
        case 6: q.SetCommaAccepts(on); break;
        case 7: q.SetSemicolonAccepts(on); break;
        case 8: q.SetTrimInput(on); break;
        case 9: q.SetNoLeadingSpaceInput(on); break;
        case 10: q.SetAllowDuplicates(on); break;
        case 11: {
            // The cast to unsigned keeps the remainder within 0 to 2: -8 gives 2, where a signed
            // remainder would be -2 and match no mode.
            confirmMode = static_cast<int>(static_cast<uint32_t>(v) % 3);
            if (confirmMode == 0) {
                q.OnRemoveConfirm = {};
            } else {
                // Looks at confirmMode when it is called and not when it is installed. An index
                // outside the list is noted as a problem, and the handler still returns normally
                // to the control.
                q.OnRemoveConfirm = [this](TObject*, int32_t index, const UnicodeString&, bool& canRemove) {
                    if (index < 0 || index >= control->Tags()->Count())
                        problems.push_back("OnRemoveConfirm for a tag that does not exist: " + std::to_string(index));
                    // Mode 2 leaves canRemove as the control passed it, so the refusal rests on
                    // that starting value.
                    if (confirmMode == 1) canRemove = true;
                };
            }
            break;
        }
        default:
            // One number gives three colours. Inverting it, or flipping its middle byte, changes
            // it for any v, so neither of the other two can equal the first.
            q.SetBgColor(static_cast<TColor>(v));
            q.SetTagBgColor(static_cast<TColor>(~v));
            q.SetEditorColor(static_cast<TColor>(v ^ 0x00FF00));
            break;
    }
}

void SessionHarness::Impl::WriteTags(const Action& action) {
    TStringList* tags = control->Tags();
    switch (action.a) {
        case 0: {
            // Tags := a list holding the text's comma-separated pieces, NULs and all.
            TStringList list;
            size_t start = 0;
            // Runs one step past the last unit so that the final piece is added as well. "a,,b"
            // gives "a", an empty string and "b", and an empty text gives a list with one empty
            // string.
            for (size_t i = 0; i <= action.text.size(); ++i) {
                if (i == action.text.size() || action.text[i] == u',') {
                    list.Add(action.text.substr(start, i - start));
                    start = i + 1;
                }
            }
            control->SetTags(&list);
            break;
        }
        case 1: tags->SetDelimitedText(action.text); break;
        // The whole text becomes a single entry, even with commas or quotes in it, unlike in the
        // two ways above.
        default: tags->Add(action.text); break;
    }
}

void SessionHarness::Impl::Focus(const Action& action) {
    switch (action.a) {
        case 0: control->SetFocus(); break;
        case 1: other->SetFocus(); break;
        default:
            // The user switches to another program and back: the window loses and regains the
            // activation, and its focused control the focus.
            if (!elsewhere) {
                // Made at the first switch and kept for later ones. It has no parent, so it is a
                // window of its own and can take the activation away from the form.
                elsewhere = std::make_unique<QWidget>();
                elsewhere->setGeometry(500, 0, 50, 50);
            }
            elsewhere->show();
            elsewhere->activateWindow();
            // Delivers the loss of activation before the form asks for it back. Without this step
            // the two requests could cancel out and the control would see no focus change. The
            // return is processed by the Pump at the end of Apply.
            Pump();
            Window()->activateWindow();
            break;
    }
}

void SessionHarness::Impl::Menu(const Action& action) {
    TPopupMenu* menu = control->TagMenu();
    if (!menu->IsOpen()) return;
    // Of the three values, 0 and 1 choose and 2 dismisses, so choosing is twice as likely. With no
    // menu open the action does nothing.
    if (action.a == 2) {
        menu->CloseMenu();
    } else {
        menu->ChooseForTesting(0);
    }
}

void SessionHarness::Impl::CloseMenu() {
    if (control->TagMenu()->IsOpen()) control->TagMenu()->CloseMenu();
}

SessionHarness::SessionHarness() : impl_(std::make_unique<Impl>()) {
    liveHarness = impl_.get();
    impl_->modalAnswerer.setSingleShot(true);
    // A single shot with no delay fires at the next turn of whichever event loop is running,
    // including the nested one of a modal menu. That is the only way in while the action itself is
    // blocked.
    impl_->modalAnswerer.setInterval(0);
    QObject::connect(&impl_->modalAnswerer, &QTimer::timeout, [impl = impl_.get()] { impl->AnswerModalMenu(); });
    // Installed, like liveHarness, before Create, so that complaints made while the form is being
    // built and shown are recorded too.
    impl_->previousQtHandler = qInstallMessageHandler(QtMessages);
    impl_->Create();
}

SessionHarness::~SessionHarness() {
    // The order matters: buttons are released while the window still exists, and the form goes
    // while the hooks are in place, since its destruction can still call them. The hooks capture
    // the Impl, so they are removed before it is freed, and the Qt handler is put back before
    // liveHarness is cleared.
    Settle();
    impl_->form.reset();
    impl_->Pump();
    Application->OnException = {};
    SetMessageBoxHook({});
    qInstallMessageHandler(impl_->previousQtHandler);
    liveHarness = nullptr;
}

int SessionHarness::TagCount() const { return impl_->control->Tags()->Count(); }

void SessionHarness::Settle() {
    impl_->CloseMenu();
    QWindow* window = impl_->Window()->windowHandle();
    for (Qt::MouseButton b : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton}) {
        // QTest remembers pressed buttons for the whole process, so one left down would carry over
        // into the next session. The release point lies near the form's lower right corner,
        // outside the bounds that Create gives the control and the other edit box.
        if (QTestPrivate::qtestMouseButtons.testFlag(b)) QTest::mouseRelease(window, b, {}, QPoint(390, 290));
    }
    impl_->Pump();
}

void SessionHarness::Apply(Action& action) {
    Impl& h = *impl_;
    // While the context menu is open it holds the keyboard and the mouse; what the program does
    // besides (property writes, messages) happens after the user closed it.
    const bool userInput = action.kind == ActionKind::Type || action.kind == ActionKind::Key ||
                           action.kind == ActionKind::Press || action.kind == ActionKind::Move ||
                           action.kind == ActionKind::Release || action.kind == ActionKind::DoubleClick ||
                           action.kind == ActionKind::Menu || action.kind == ActionKind::SetClipboard;
    if (!userInput) h.CloseMenu();
    // Counted after the menu has been closed, so that nothing the closing does is blamed on the
    // action.
    const int tagsBefore = h.control->Tags()->Count();
    // Has to be read before the action runs, since Resolve overwrites d with a coordinate.
    h.modalChoice = static_cast<uint32_t>(action.d);
    // Started ahead of the action because a modal menu would not return until it is answered. If
    // none opens, the timer fires during Pump, finds no nested loop and does nothing.
    h.modalAnswerer.start();
    switch (action.kind) {
        case ActionKind::Type: h.SendKey(TypedKeys()[static_cast<size_t>(action.a)]); break;
        case ActionKind::Key: h.SendKey(CommandKeys()[static_cast<size_t>(action.a)]); break;
        case ActionKind::Press:
        case ActionKind::Move:
        case ActionKind::Release:
        case ActionKind::DoubleClick: h.Mouse(action); break;
        case ActionKind::ScrollMessage: {
            const uint32_t code = action.a == 9 ? 0x1234u : static_cast<uint32_t>(action.a);
            // Packed as the message expects: the scroll code in the low 16 bits and the position
            // word in the high ones.
            h.control->Perform(WM_VSCROLL, code | (static_cast<uint32_t>(action.b) << 16), 0);
            break;
        }
        case ActionKind::ScrollBar: h.ScrollBar(action); break;
        case ActionKind::SetClipboard: h.SetClipboard(action); break;
        // WM_CUT, WM_COPY, WM_PASTE and WM_CLEAR have consecutive numbers, so a from 0 to 3
        // selects them in the order of Describe's names.
        case ActionKind::ClipboardCommand: h.control->Perform(WM_CUT + static_cast<uint32_t>(action.a), 0, 0); break;
        case ActionKind::Property: h.Property(action); break;
        case ActionKind::Resize: h.control->SetBounds(h.control->Left(), h.control->Top(), action.a, action.b); break;
        case ActionKind::WriteTags: h.WriteTags(action); break;
        case ActionKind::Focus: h.Focus(action); break;
        case ActionKind::Menu: h.Menu(action); break;
        case ActionKind::Font: h.control->Font().SetHeight(action.a); break;
        case ActionKind::Pump:
        case ActionKind::Count: break;
    }
    h.Pump();
    // Only keys, button releases (a remove mark, the menu), the menu and writes of the tags or
    // the clipboard commands remove tags; scrolling, sizes, properties, fonts, focus moves,
    // presses and pointer moves keep every one (the focus may add one, from the editor).
    const bool mayRemove = userInput || action.kind == ActionKind::WriteTags ||
                           action.kind == ActionKind::ClipboardCommand;
    // Press, Move and SetClipboard are user input and so pass as mayRemove, but they must keep the
    // tags as well and are named here. That leaves typing, keys, releases, double clicks, the
    // menu, tag writes and clipboard commands free to remove some.
    const bool keepsTags = !mayRemove || action.kind == ActionKind::Press || action.kind == ActionKind::Move ||
                           action.kind == ActionKind::SetClipboard;
    // Only the number is compared: a tag gained is accepted, and one swapped for another goes
    // unnoticed.
    if (keepsTags && h.control->Tags()->Count() < tagsBefore)
        h.problems.push_back("tags lost: " + std::to_string(tagsBefore) + " before, " +
                             std::to_string(h.control->Tags()->Count()) + " after");
}

std::string SessionHarness::Impl::LayoutProblem() {
    const TagGeometry& g = control->LastLayout();
    const auto count = static_cast<size_t>(control->Tags()->Count());
    // These columns hold one entry per tag. Checking their lengths first matters because the code
    // that follows, and the next pointer action, rely on them matching the list.
    const std::array<const std::vector<int32_t>*, 7> arrays = {&g.Lefts,   &g.Rights,        &g.Widths,      &g.Tops,
                                                               &g.Bottoms, &g.CloseBtnLefts, &g.CloseBtnTops};
    for (const auto* a : arrays) {
        if (a->size() != count)
            return "geometry holds " + std::to_string(a->size()) + " entries for " + std::to_string(count) + " tags";
    }

    // The editor is hidden (and empty), open (visible, focused) or left open (visible).
    TEdit* editor = control->InlineEditor();
    if (!editor->Visible() && !editor->Text().empty()) return "hidden editor holds \"" + Utf8(editor->Text()) + "\"";
    if (!editor->Visible() && editor->Focused()) return "hidden editor has the focus";

    // The kept scroll position is the scroll bar's, within its range.
    SCROLLINFO info;
    info.fMask = SIF_ALL;
    GetScrollInfo(control->Handle(), SB_VERT, info);
    if (info.nPos != control->ScrollPos())
        return "scroll position " + std::to_string(control->ScrollPos()) + " but the bar has " + std::to_string(info.nPos);
    // The last position at which a full page still fits: a range of 0 to 99 with a page of 20
    // allows up to 80. A page of 0 counts as 1, and a page larger than the range leaves only nMin.
    const int64_t highest = std::max<int64_t>(info.nMin, int64_t{info.nMax} - std::max<uint32_t>(info.nPage, 1) + 1);
    if (info.nPos < info.nMin || info.nPos > highest) return "scroll position outside the bar's range";

    // Hit codes name existing tags only.
    for (const auto& [x, y] : {std::pair{10, 10}, std::pair{control->ClientWidth() / 2, control->ClientHeight() / 2},
                               std::pair{control->ClientWidth() - 5, 20}}) {
        // The probes are points of the visible area, near its left edge, in its middle and near
        // its right edge, so the scroll position is added to reach content coordinates. The sum
        // saturates and cannot wrap to a negative y.
        const uint32_t index = HitIndex(control->HitTest(x, SaturatedPx(int64_t{y} + control->ScrollPos())));
        if (index != EDITOR && index != NOWHERE && index >= count)
            return "hit test names tag " + std::to_string(index) + " of " + std::to_string(count);
    }

    // The geometry is that of the current size and properties: laying out again changes nothing.
    // A font change is the exception: the widths are measured in the canvas's font, which takes
    // the control's font only at a paint, and the editor's height follows the font at once but
    // reaches the layout only with the next one. So the comparison waits until the canvas font
    // and the editor's height are those that the last check's layout used.
    const TFont& canvasFont = control->Canvas().Font();
    const MeasuringFont measuring{canvasFont.Name(), canvasFont.Height(), canvasFont.Style(),
                                  control->InlineEditor()->Height()};
    const bool sameFont = measuring == measuredWith;
    // Stored before the early return, so the next check compares with this font. The UpdateMetrics
    // that follows makes the layout match it; without that, the next comparison would start from
    // widths measured in the former font.
    measuredWith = measuring;
    if (!sameFont) {
        control->UpdateMetrics();
        return {};
    }
    // Copies, since g refers to the control's own layout and could show the new values once
    // UpdateMetrics has run, leaving nothing to compare.
    const std::vector<int32_t> lefts = g.Lefts, tops = g.Tops, widths = g.Widths;
    const Point editPos = g.EditPos;
    const int32_t rows = g.NumRows, desired = g.DesiredHeight, actual = g.ActualTagHeight;
    const int32_t clientWidth = control->ClientWidth(), clientHeight = control->ClientHeight();
    control->UpdateMetrics();
    const TagGeometry& now = control->LastLayout();
    std::string moved;
    // Differences are gathered and not returned at the first, because which parts moved together
    // tells much about the cause: a change in rows usually brings tops and height with it.
    if (now.Lefts != lefts || now.Widths != widths) moved += " lefts or widths";
    if (now.Tops != tops) moved += " tops";
    if (now.EditPos.X != editPos.X || now.EditPos.Y != editPos.Y)
        moved += " editor (" + std::to_string(editPos.X) + ", " + std::to_string(editPos.Y) + ") -> (" +
                 std::to_string(now.EditPos.X) + ", " + std::to_string(now.EditPos.Y) + ")";
    if (now.NumRows != rows) moved += " rows " + std::to_string(rows) + " -> " + std::to_string(now.NumRows);
    if (now.DesiredHeight != desired) moved += " height " + std::to_string(desired) + " -> " + std::to_string(now.DesiredHeight);
    if (now.ActualTagHeight != actual) moved += " tag height " + std::to_string(actual) + " -> " + std::to_string(now.ActualTagHeight);
    if (!moved.empty())
        return "the layout was not that of the client area " + std::to_string(clientWidth) + " x " +
               std::to_string(clientHeight) + ": laying out again changed" + moved;
    return {};
}

std::string SessionHarness::CheckInvariants() {
    Impl& h = *impl_;
    // Recorded problems take precedence, and the layout is not examined in that call. Clearing the
    // list keeps an old failure from being reported again at a later step. An empty result means
    // that nothing was found.
    if (!h.problems.empty()) {
        std::string all;
        for (const std::string& p : h.problems) all += (all.empty() ? "" : "; ") + p;
        h.problems.clear();
        return all;
    }
    return h.LayoutProblem();
}

SessionOutcome RunSession(const uint8_t* data, size_t size, size_t maxSteps) {
    constexpr size_t kTrailLength = 16;
    SessionOutcome outcome;
    SessionHarness harness;
    ActionBytes bytes(data, size);
    std::deque<Action> trail;
    // The trail is put into words only here, so sessions that pass do not pay for it.
    const auto fail = [&](std::string what) {
        outcome.failure = std::move(what);
        for (const Action& a : trail) outcome.trail.push_back(Describe(a));
    };
    // Catches trouble from building and showing the form, which no action could explain. It also
    // gives the layout check its first font to compare with.
    if (std::string problem = harness.CheckInvariants(); !problem.empty()) {
        fail("before the first action: " + problem);
        return outcome;
    }
    // Ends when the bytes run out, at the step limit, or once the tags exceed their limit. The tag
    // count is looked at between actions only, so a single write may overshoot it before the loop
    // stops.
    while (!bytes.AtEnd() && outcome.steps < maxSteps && harness.TagCount() <= kSessionTagLimit) {
        Action action = DecodeAction(bytes);
        harness.Apply(action);
        ++outcome.steps;
        // Added after Apply, so that it holds the resolved point, and before the check, so that
        // the failing action is the last in the trail. Beyond 16 entries the oldest is dropped.
        trail.push_back(std::move(action));
        if (trail.size() > kTrailLength) trail.pop_front();
        if (std::string problem = harness.CheckInvariants(); !problem.empty()) {
            fail(std::move(problem));
            return outcome;
        }
    }
    // Input may end in the middle of a drag or with a menu open. Releasing everything and checking
    // once more covers what the control does at that point; it is not counted as a step.
    harness.Settle();
    if (std::string problem = harness.CheckInvariants(); !problem.empty()) fail("after the buttons went up: " + problem);
    return outcome;
}

}  // namespace quoril::session
