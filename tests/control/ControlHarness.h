// Shared set-up for the tests that drive a real TQuoril through the offscreen Qt host: a shown,
// active top-level form holding one control, predictable text widths, and an event log.
#pragma once

#include "control/Quoril.h"
#include "platform/Dialogs.h"
#include "platform/Forms.h"
#include "platform/Graphics.h"
#include "platform/ScrollBar.h"
#include "platform/QtEmbed.h"
#include "platform/StdCtrls.h"

#include <QApplication>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace quoril::testing_support {

/// Text widths for tests: a text found in the table measures as written there; any other text
/// measures 10 per character, 3 per blank and 7 per "×". Counts every measurement.
class TextWidths {
public:
    TextWidths() {
        SetTextMeasureHook([this](const TFont& font, std::u16string_view text) { return Measure(font, text); });
    }
    ~TextWidths() { SetTextMeasureHook({}); }
    TextWidths(const TextWidths&) = delete;
    TextWidths& operator=(const TextWidths&) = delete;

    void Set(const std::u16string& text, int width) { table_[text] = width; }
    int Calls() const { return calls_; }
    /// Widths grow with the font's height, so a change of the measuring font shows.
    bool scaleByFont = false;

private:
    int Measure(const TFont& font, std::u16string_view text) {
        ++calls_;
        auto it = table_.find(std::u16string(text));
        if (it != table_.end()) return it->second;
        int width = 0;
        for (char16_t c : text) width += c == u' ' ? 3 : c == u'\u00D7' ? 7 : 10;
        if (scaleByFont) width *= std::abs(font.Height());
        return width;
    }
    std::map<std::u16string, int> table_;
    int calls_ = 0;
};

/// A TQuoril that counts its paints.
class CountingQuoril : public TQuoril {
public:
    using TQuoril::TQuoril;
    int paints = 0;

protected:
    void Paint() override {
        ++paints;
        TQuoril::Paint();
    }
};

inline std::string Utf8(const UnicodeString& s) { return ToUtf8(s); }

/// The control's tags as one string, "a|b|c".
inline std::string TagsOf(const TQuoril& q) {
    std::string out;
    for (int i = 0; i < q.Tags()->Count(); ++i) out += (i ? "|" : "") + Utf8(q.Tags()->Strings(i));
    return out;
}

/// What the control's vertical scroll bar holds: range, page and position.
inline SCROLLINFO ScrollInfoOf(TQuoril& q) {
    SCROLLINFO info;
    info.fMask = SIF_ALL;
    GetScrollInfo(q.Handle(), SB_VERT, info);
    return info;
}

/// Lets queued Qt events (paints among them) run.
inline void Pump() {
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
}

/// A shown and active window of 400 x 300 holding one control at (16, 16).
class Host {
public:
    explicit Host(int width = 289, int height = 89, bool multiLine = true) {
        form = std::make_unique<TForm>(nullptr);
        form->SetBounds(0, 0, 400, 300);
        q = new CountingQuoril(form.get());
        q->SetParent(form.get());
        q->SetBounds(16, 16, width, height);
        q->SetMultiLine(multiLine);
        // An error that escapes a message handler shows the error box: record it instead of
        // blocking on a modal box, and fail the test unless it expected one.
        SetMessageBoxHook([this](const MessageBoxCall& call) {
            boxes.push_back(ToUtf8(call.text));
            return IDOK;
        });
        form->ShowForm();
        QWidget* window = WidgetOf(form.get());
        window->activateWindow();
        (void)QTest::qWaitForWindowActive(window);
        Pump();
    }
    ~Host() {
        Screen->SetCursor(crDefault);
        SetMessageBoxHook({});
        if (!expectBoxes) {
            EXPECT_EQ(boxes, std::vector<std::string>{}) << "unexpected message boxes";
        }
    }

    /// Moves the keyboard focus to another edit box of the window.
    void FocusElsewhere() {
        if (!other) {
            other = new TEdit(form.get());
            other->SetParent(form.get());
            other->SetBounds(320, 250, 60, 21);
        }
        other->SetFocus();
        Pump();
    }

    QWidget* Widget() const { return WidgetOf(q); }
    QWidget* Editor() const { return WidgetOf(q->InlineEditor()); }
    void SetTags(const char* delimited) { q->Tags()->SetDelimitedText(FromUtf8(delimited)); }

    /// Records the control's events in order: "change", "added", "removed(editor)",
    /// "removed(control)", "click 2 c", "confirm 2 c".
    void Record() {
        q->OnChange = [this](TObject* s) { log.push_back(s == q ? "change" : "change(?)"); };
        q->OnTagAdded = [this](TObject* s) { log.push_back(s == q ? "added" : "added(?)"); };
        q->OnTagRemoved = [this](TObject* s) {
            log.push_back(s == q ? "removed(control)" : s == q->InlineEditor() ? "removed(editor)" : "removed(?)");
        };
        q->OnTagClick = [this](TObject* s, int32_t i, const UnicodeString& c) {
            log.push_back((s == q ? "click " : "click(?) ") + std::to_string(i) + " " + Utf8(c));
        };
    }

    std::unique_ptr<TForm> form;
    CountingQuoril* q = nullptr;
    TEdit* other = nullptr;
    std::vector<std::string> log;
    std::vector<std::string> boxes;  // texts of the message boxes shown
    bool expectBoxes = false;
};

using Log = std::vector<std::string>;

}  // namespace quoril::testing_support
