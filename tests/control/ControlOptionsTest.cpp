// The options beyond the classic control, for hosts that embed it: read-only tags, a limit on
// the tags the user adds, a control framed by its host, a hint while there are no tags, and
// the content height at another width. Each is off by default.
#include "ControlHarness.h"

#include "platform/Clipboard.h"
#include "platform/Input.h"

#include <QImage>
#include <QLineEdit>

#include <functional>

namespace quoril {
namespace {

using namespace testing_support;

/// Types each character into whatever has the focus, as a user does ('\r' is Enter).
void Type(const char* keys) {
    for (const char* c = keys; *c; ++c) {
        QWidget* target = QApplication::focusWidget();
        ASSERT_NE(target, nullptr);
        if (*c == '\r') {
            QTest::keyClick(target, Qt::Key_Return);
        } else if (*c == '\b') {
            QTest::keyClick(target, Qt::Key_Backspace);
        } else {
            QTest::keyClick(target, *c);
        }
    }
}

class ControlOptions : public ::testing::Test {
protected:
    void SetUp() override {
        host.SetTags("A,B,C,D,E");
        host.Record();
        host.q->OnRemoveConfirm = [this](TObject*, int32_t i, const UnicodeString&, bool& canRemove) {
            host.log.push_back("confirm " + std::to_string(i));
            canRemove = true;
        };
        Pump();
    }
    void TearDown() override { Clipboard()->Clear(); }
    QWidget* W() const { return host.Widget(); }
    /// A client point on tag i: its body, or its remove mark.
    QPoint On(size_t i, bool mark = false) const {
        const TagGeometry& g = host.q->LastLayout();
        const int y = g.Tops[i] - host.q->ScrollPos() + g.ActualTagHeight / 2;
        return mark ? QPoint(g.CloseBtnLefts[i] + g.CloseBtnWidth / 2, y) : QPoint(g.Lefts[i] + 4, y);
    }

    TextWidths widths;
    Host host{270, 120, true};
};

TEST_F(ControlOptions, ReadOnlyTagsAreReadClickedAndCopiedButNeverChanged) {
    const int32_t markedWidth = host.q->LastLayout().Widths[0];
    host.q->SetReadOnly(true);
    const QPoint markOfB = On(1, true);  // where B's mark would be: its body now
    EXPECT_FALSE(host.q->LastLayout().ShowsMarks());
    EXPECT_EQ(host.q->LastLayout().Widths[0], markedWidth - 10) << "laid out without \" ×\"";
    host.log.clear();

    struct Case {
        const char* name;
        std::function<void()> act;
    };
    const auto key = [this](Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) {
        host.q->SetFocus();
        QTest::keyClick(W(), k, m);
    };
    const Case cases[] = {
        {"typing", [&] { key(Qt::Key_X); }},
        {"End", [&] { key(Qt::Key_End); }},
        {"Backspace", [&] { key(Qt::Key_Backspace); }},
        {"Delete", [&] { key(Qt::Key_Delete); }},
        {"Insert", [&] { key(Qt::Key_Insert); }},
        {"Ctrl+V", [&] { key(Qt::Key_V, Qt::ControlModifier); }},
        {"Ctrl+X", [&] { key(Qt::Key_X, Qt::ControlModifier); }},
        {"paste, cut and clear sent as messages", [&] {
             host.q->Perform(WM_PASTE, 0, 0);
             host.q->Perform(WM_CUT, 0, 0);
             host.q->Perform(WM_CLEAR, 0, 0);
         }},
        {"where the mark was", [&] { QTest::mouseClick(W(), Qt::LeftButton, {}, markOfB); }},
        {"a right click", [&] { QTest::mouseClick(W(), Qt::RightButton, {}, On(1)); }},
        {"the editor area", [&] {
             const Point e = host.q->LastLayout().EditPos;
             QTest::mouseClick(W(), Qt::LeftButton, {}, QPoint(e.X + 20, e.Y + 2 - host.q->ScrollPos()));
         }},
        {"a drag", [&] {
             QTest::mousePress(W(), Qt::LeftButton, {}, On(0));
             QTest::mouseMove(W(), On(0) + QPoint(1, 1));
             QTest::mouseMove(W(), On(3));
             QTest::mouseRelease(W(), Qt::LeftButton, {}, On(3));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Clipboard()->SetAsText(u"x,y");
        host.log.clear();
        c.act();
        EXPECT_EQ(TagsOf(*host.q), "A|B|C|D|E");
        EXPECT_FALSE(host.q->InlineEditor()->Visible());
        EXPECT_FALSE(host.q->TagMenu()->IsOpen());
        EXPECT_FALSE(host.q->Dragging());
        EXPECT_EQ(Utf8(Clipboard()->AsText()), "x,y");
        for (const std::string& event : host.log) EXPECT_EQ(event.rfind("click", 0), 0u) << event;
    }

    // Reading stays: a click on a tag, and the copy.
    host.log.clear();
    QTest::mouseClick(W(), Qt::LeftButton, {}, markOfB);
    EXPECT_EQ(host.log, (Log{"click 1 B"}));
    host.q->SetFocus();
    QTest::keyClick(W(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(Utf8(Clipboard()->AsText()), "A,B,C,D,E");
    // The program still sets tags.
    host.q->Tags()->Add(u"F");
    EXPECT_EQ(TagsOf(*host.q), "A|B|C|D|E|F");

    host.q->SetReadOnly(false);
    EXPECT_TRUE(host.q->LastLayout().ShowsMarks());
    EXPECT_EQ(host.q->LastLayout().Widths[0], markedWidth);
}

// Switching to read-only while the user types: the text becomes a tag first, as when the
// editor loses the focus, and the editor closes. Text the rules refuse is not lost: it waits
// for the editor, which holds it when it opens again.
TEST_F(ControlOptions, ReadOnlyOffersTheTypedTextFirstAndKeepsWhatItRefuses) {
    struct Case {
        const char* name;
        const char* typed;
        int32_t limit;
        const char* tagsAfter;
        Log log;
        const char* editorAfter;  // once read-only is off and the editor opens again
    };
    const Case cases[] = {
        {"accepted", "new", 0, "A|B|C|D|E|new", {"change", "added"}, ""},
        {"a duplicate", "b", 0, "A|B|C|D|E", {}, "b"},
        {"the list full", "new", 5, "A|B|C|D|E", {}, "new"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host.SetTags("A,B,C,D,E");
        host.q->SetMaxTagCount(c.limit);
        host.q->SetFocus();
        Type(c.typed);
        ASSERT_TRUE(host.q->InlineEditor()->Visible());
        host.log.clear();
        host.q->SetReadOnly(true);
        EXPECT_EQ(TagsOf(*host.q), c.tagsAfter);
        EXPECT_EQ(host.log, c.log);
        EXPECT_FALSE(host.q->InlineEditor()->Visible());

        host.q->SetReadOnly(false);
        host.q->SetFocus();
        QTest::keyClick(W(), Qt::Key_End);  // opens the editor
        ASSERT_TRUE(host.q->InlineEditor()->Visible());
        EXPECT_EQ(Utf8(host.q->InlineEditor()->Text()), c.editorAfter);
        QTest::keyClick(host.Editor(), Qt::Key_Escape);
    }
}

TEST_F(ControlOptions, MaxTagCountRefusesTypingAndPastingPastIt) {
    struct Case {
        const char* name;
        int32_t limit;
        std::function<void(Host&)> act;
        const char* tagsAfter;
        int beeps;
    };
    const auto typed = [](const char* keys) {
        return [keys](Host& h) {
            h.q->SetFocus();
            Type(keys);
        };
    };
    const auto pasted = [](const char16_t* text) {
        return [text](Host& h) {
            Clipboard()->SetAsText(text);
            h.q->Perform(WM_PASTE, 0, 0);
        };
    };
    const Case cases[] = {
        {"no limit", 0, typed("f g "), "A|B|C|D|E|f|g", 0},
        {"the last tag that fits", 6, typed("f g "), "A|B|C|D|E|f", 1},
        {"a full list refuses", 5, typed("f\r"), "A|B|C|D|E", 1},
        {"a paste that fits", 7, pasted(u"f,g"), "A|B|C|D|E|f|g", 0},
        {"a paste past the limit is refused whole", 6, pasted(u"f,g"), "A|B|C|D|E", 1},
        {"an empty paste adds an empty tag", 6, pasted(u""), "A|B|C|D|E|", 0},
        {"a limit below the count still lets tags go", 3, typed("\b"), "A|B|C|D", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host.SetTags("A,B,C,D,E");
        host.q->SetMaxTagCount(c.limit);
        const int beeps = BeepCount();
        c.act(host);
        EXPECT_EQ(TagsOf(*host.q), c.tagsAfter);
        EXPECT_EQ(BeepCount() - beeps, c.beeps);
        if (host.q->InlineEditor()->Visible()) QTest::keyClick(host.Editor(), Qt::Key_Escape);
    }
    host.SetTags("A,B,C,D,E");
    host.q->SetMaxTagCount(2);
    host.q->Tags()->Add(u"program");
    EXPECT_EQ(host.q->Tags()->Count(), 6) << "tags the program sets are not limited";
}

// PasteAsTyped: every way of pasting offers the pieces as typed tags and beeps once for what it
// refuses; off, the control pastes the delimited text as it always has.
TEST_F(ControlOptions, PasteAsTypedOffersThePiecesAndBeepsForRefusals) {
    struct Case {
        const char* name;
        bool asTyped;
        const char16_t* clipboard;
        std::function<void(Host&)> paste;
        const char* tagsAfter;
        int beeps;
    };
    const auto message = [](Host& h) { h.q->Perform(WM_PASTE, 0, 0); };
    const auto insertKey = [](Host& h) {
        h.q->SetFocus();
        QTest::keyClick(h.Widget(), Qt::Key_Insert);
    };
    const auto shiftInsertInEditor = [](Host& h) {
        h.q->SetFocus();
        Type("x");
        QTest::keyClick(h.Editor(), Qt::Key_Insert, Qt::ShiftModifier);
    };
    const auto ctrlVInEditor = [](Host& h) {
        h.q->SetFocus();
        Type("x");
        QTest::keyClick(h.Editor(), Qt::Key_V, Qt::ControlModifier);
    };
    const Case cases[] = {
        {"off: the delimited text appended", false, u"b,f", message, "A|B|C|D|E|b|f", 0},
        {"off: an empty paste adds an empty tag", false, u"", message, "A|B|C|D|E|", 0},
        {"new pieces", true, u"f,g", message, "A|B|C|D|E|f|g", 0},
        {"a duplicate beeps once", true, u"b,f,c", message, "A|B|C|D|E|f", 1},
        {"empty pieces are no refusals", true, u",,f,", message, "A|B|C|D|E|f", 0},
        {"the Insert key", true, u"b,f", insertKey, "A|B|C|D|E|f", 1},
        {"Shift+Insert in the editor", true, u",f", shiftInsertInEditor, "A|B|C|D|E|x|f", 0},
        {"Ctrl+V in the editor", true, u"a\nf", ctrlVInEditor, "A|B|C|D|E|xa|f", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host.SetTags("A,B,C,D,E");
        host.q->SetPasteAsTyped(c.asTyped);
        Clipboard()->SetAsText(c.clipboard);
        const int beeps = BeepCount();
        c.paste(host);
        EXPECT_EQ(TagsOf(*host.q), c.tagsAfter);
        EXPECT_EQ(BeepCount() - beeps, c.beeps);
        if (host.q->InlineEditor()->Visible()) QTest::keyClick(host.Editor(), Qt::Key_Escape);
    }
}

// HideNeedlessScrollBar: a control whose rows fit its height at its full width shows no bar,
// even where the bar, once there, would take the width that makes the rows fit.
TEST_F(ControlOptions, HideNeedlessScrollBarLaysOutAtTheFullWidth) {
    // Two rows at 270 pixels: A, B, C, then D and E ending at 190, the editor after them up to
    // 262; beside a bar, the editor takes a third row.
    for (const char16_t* t : {u"A \u00D7", u"B \u00D7", u"C \u00D7"}) widths.Set(t, 44);
    widths.Set(u"D \u00D7", 60);
    widths.Set(u"E \u00D7", 82);
    host.q->SetMultiLine(true);
    host.q->UpdateMetrics();
    host.q->SetHeight(89);
    Pump();
    ASSERT_EQ(host.q->LastLayout().DesiredHeight, 88);
    for (const bool hide : {false, true}) {
        SCOPED_TRACE(hide ? "on" : "off");
        host.q->SetHideNeedlessScrollBar(hide);
        host.q->SetHeight(40);  // squeezed: the bar comes
        Pump();
        ASSERT_LT(host.q->ClientWidth(), host.q->Width());
        host.q->SetHeight(89);  // the rows fit at the full width
        Pump();
        const bool barShown = host.q->ClientWidth() < host.q->Width();
        EXPECT_EQ(barShown, !hide);
        EXPECT_EQ(host.q->LastLayout().DesiredHeight, hide ? 88 : 128);
    }
}

TEST_F(ControlOptions, WithoutItsBorderTheControlDrawsNoFrameAndNoFocusFrame) {
    const TColor bg = 0x00E6F0FA, border = 0x000000C8;
    host.q->SetBgColor(bg);
    host.q->SetBorderColor(border);
    host.q->SetBorderStyle(TBorderStyle::bsNone);
    host.q->SetFocus();
    Pump();
    const QImage img = W()->grab(QRect(0, 0, host.q->ClientWidth(), host.q->ClientHeight())).toImage();
    const QRgb background = qRgb(0xFA, 0xF0, 0xE6);
    // The outermost band (border) and the focus frame's band are all background.
    for (int x = 0; x < img.width(); ++x) {
        for (int y : {0, 2, img.height() - 3, img.height() - 1}) {
            ASSERT_EQ(img.pixel(x, y) | 0xFF000000u, background) << x << ", " << y;
        }
    }
    host.q->SetBorderStyle(TBorderStyle::bsSingle);
    Pump();
    const QImage framed = W()->grab(QRect(0, 0, 4, 4)).toImage();
    EXPECT_EQ(framed.pixel(0, 0) | 0xFF000000u, qRgb(0xC8, 0, 0));
}

TEST_F(ControlOptions, TheTextHintShowsWhileThereAreNoTags) {
    host.q->SetTextColor(clBlack);
    host.q->SetTextHintColor(clRed);
    host.q->SetTextHint(u"Add a tag");
    const auto redPixels = [this] {
        Pump();
        const QImage img = W()->grab(QRect(0, 0, host.q->ClientWidth(), host.q->ClientHeight())).toImage();
        int count = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) {
                const QColor c = img.pixelColor(x, y);  // antialiased text: reddish, not pure red
                count += c.red() > 160 && c.green() < 110 && c.blue() < 110;
            }
        return count;
    };
    auto* box = qobject_cast<QLineEdit*>(host.Editor());
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(redPixels(), 0) << "tags hide the hint";
    EXPECT_TRUE(box->placeholderText().isEmpty());

    host.q->Tags()->Clear();
    EXPECT_GT(redPixels(), 20) << "drawn where the editor opens";
    EXPECT_EQ(box->placeholderText(), QString("Add a tag")) << "and the empty editor shows it too";

    host.q->SetFocus();
    QTest::keyClick(W(), Qt::Key_End);
    EXPECT_EQ(redPixels(), 0) << "the open editor shows its own";
    QTest::keyClicks(host.Editor(), "t\r");
    EXPECT_TRUE(box->placeholderText().isEmpty());
}

TEST_F(ControlOptions, ContentHeightAtAnotherWidthIsThatOfALayoutThere) {
    const TagGeometry before = host.q->LastLayout();
    for (int32_t width : {60, 150, 1000}) {
        SCOPED_TRACE(width);
        host.q->SetBounds(16, 16, width, 120);
        const int32_t clientWidth = host.q->ClientWidth();
        const int32_t desired = host.q->LastLayout().DesiredHeight;
        host.q->SetBounds(16, 16, 270, 120);
        ASSERT_EQ(host.q->LastLayout().Lefts, before.Lefts);
        EXPECT_EQ(host.q->ContentHeightAt(clientWidth), desired);
        EXPECT_EQ(host.q->LastLayout().Lefts, before.Lefts) << "the control's own layout stays";
        EXPECT_EQ(host.q->LastLayout().DesiredHeight, before.DesiredHeight);
    }
    EXPECT_GT(host.q->ContentHeightAt(60), host.q->ContentHeightAt(1000));
}

}  // namespace
}  // namespace quoril
