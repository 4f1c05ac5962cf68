// Input-method text reaching the control while its editor is closed (after Tab, Escape, a
// label's shortcut): the editor opens, takes the focus and gets the event whole, so that a
// composition in progress shows there and goes on there; read-only, nothing opens.
#include "ControlHarness.h"
#include "support/InkedColumns.h"

#include <QInputMethodEvent>
#include <QLineEdit>

namespace quoril {
namespace {

using namespace testing_support;
using namespace Qt::StringLiterals;

/// What an input method sends: text to commit and the composition that follows it, its cursor
/// at its end (as IBus sends it).
void SendInputMethod(QWidget* target, const QString& commit, const QString& preedit) {
    QList<QInputMethodEvent::Attribute> attributes;
    if (!preedit.isEmpty()) attributes.append({QInputMethodEvent::Cursor, static_cast<int>(preedit.size()), 1, QVariant()});
    QInputMethodEvent event(preedit, attributes);
    if (!commit.isEmpty()) event.setCommitString(commit);
    QApplication::sendEvent(target, &event);
    Pump();
}

/// Where an input method sends its events: the focus widget.
QWidget* Focus() { return QApplication::focusWidget(); }

class ControlInputMethod : public ::testing::Test {
protected:
    void SetUp() override {
        // A steady caret: pictures taken moments apart differ only in what they show.
        flashTime_ = QApplication::cursorFlashTime();
        QApplication::setCursorFlashTime(0);
    }
    void TearDown() override { QApplication::setCursorFlashTime(flashTime_); }

    /// A control focused with its editor closed.
    static std::unique_ptr<Host> Start(bool readOnly = false) {
        auto host = std::make_unique<Host>();
        host->q->SetReadOnly(readOnly);
        host->q->SetFocus();
        Pump();
        EXPECT_TRUE(host->q->Focused());
        EXPECT_FALSE(host->q->InlineEditor()->Visible());
        host->Record();
        return host;
    }

private:
    int flashTime_ = 0;
};

TEST_F(ControlInputMethod, ACompositionOpensTheEditorAndGoesOnThere) {
    auto host = Start();
    SendInputMethod(host->Widget(), u""_s, u"ab"_s);
    ASSERT_TRUE(host->q->InlineEditor()->Visible());
    EXPECT_EQ(Focus(), host->Editor());
    EXPECT_EQ(host->q->InlineEditor()->Text(), u"") << "a composition is no text yet";
    const int composing = InkedColumns(host->Editor());

    // The input method cancels its composition: the editor shows it no more.
    SendInputMethod(Focus(), u""_s, u""_s);
    EXPECT_GE(composing, InkedColumns(host->Editor()) + 6) << "the composition showed in the editor";

    // Syllable by syllable, as a Hangul input method composes and commits 한글.
    SendInputMethod(Focus(), u""_s, u"하"_s);
    SendInputMethod(Focus(), u"한"_s, u"ㄱ"_s);
    SendInputMethod(Focus(), u""_s, u"글"_s);
    SendInputMethod(Focus(), u"글"_s, u""_s);
    EXPECT_EQ(Utf8(host->q->InlineEditor()->Text()), "한글");
    QTest::keyClick(Focus(), Qt::Key_Return);
    EXPECT_EQ(TagsOf(*host->q), "한글");
    EXPECT_EQ(host->log, (Log{"change", "added"}));
}

TEST_F(ControlInputMethod, WhateverTheFirstEventCarriesReachesTheEditor) {
    struct Case {
        const char* name;
        QString commit, preedit;
        const char* text;
        const char* tags;
    };
    const Case cases[] = {
        {"a composition", u""_s, u"ab"_s, "", "red"},
        {"committed text", u"x"_s, u""_s, "x", "red"},
        {"committed text and the next composition", u"x"_s, u"cd"_s, "x", "red"},
        {"committed text with a delimiter, which ends the tag", u"x,"_s, u""_s, "", "red|x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto host = Start();
        host->SetTags("red");
        host->log.clear();
        SendInputMethod(host->Widget(), c.commit, c.preedit);
        ASSERT_TRUE(host->q->InlineEditor()->Visible());
        EXPECT_EQ(Focus(), host->Editor());
        EXPECT_EQ(Utf8(host->q->InlineEditor()->Text()), c.text);
        const int shown = InkedColumns(host->Editor());
        SendInputMethod(Focus(), u""_s, u""_s);
        const int withoutComposition = InkedColumns(host->Editor());
        if (c.preedit.isEmpty()) {
            EXPECT_EQ(shown, withoutComposition);
        } else {
            EXPECT_GE(shown, withoutComposition + 6) << "the composition showed in the editor";
        }
        EXPECT_EQ(Utf8(host->q->InlineEditor()->Text()), c.text) << "a cancelled composition leaves the text";
        EXPECT_EQ(TagsOf(*host->q), c.tags);
    }
}

TEST_F(ControlInputMethod, TheKeyboardsMarkGivesWayToTheEditor) {
    auto host = Start();
    host->q->SetKeyboardNavigation(true);
    host->SetTags("red,green");
    QTest::keyClick(host->Widget(), Qt::Key_Home);
    ASSERT_EQ(host->q->FocusedTag(), 0);
    SendInputMethod(host->Widget(), u""_s, u"ab"_s);
    EXPECT_EQ(host->q->FocusedTag(), -1);
    EXPECT_EQ(Focus(), host->Editor());
}

TEST_F(ControlInputMethod, NothingOpensWhereNothingIsTyped) {
    struct Case {
        const char* name;
        bool readOnly;
        QString commit, preedit;
    };
    const Case cases[] = {
        {"read-only, a composition", true, u""_s, u"ab"_s},
        {"read-only, committed text", true, u"x"_s, u""_s},
        {"read-only, both", true, u"x"_s, u"cd"_s},
        {"an event carrying no text", false, u""_s, u""_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto host = Start(c.readOnly);
        SendInputMethod(host->Widget(), c.commit, c.preedit);
        EXPECT_FALSE(host->q->InlineEditor()->Visible());
        EXPECT_EQ(Focus(), host->Widget());
        EXPECT_EQ(host->q->InlineEditor()->Text(), u"");
        EXPECT_EQ(TagsOf(*host->q), "");
        EXPECT_EQ(host->log, Log{});
    }
}

}  // namespace
}  // namespace quoril
