// An input method typing into the widget while it has the focus with its editor closed (as
// setFocus or Tab leave it): its editor opens, takes the focus and gets the composition whole,
// so that composing shows and goes on there; read-only, nothing opens. With suggestions, their
// popup follows the committed text, and its window taking and handing back the keyboard (as
// X11 moves it on the popup's grab) ends no tag.
#include <quoril/TagEdit.h>

#include "support/InkedColumns.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QListView>
#include <QTest>
#include <QVBoxLayout>
#include <QWindow>
#include <qpa/qwindowsysteminterface.h>

#include <gtest/gtest.h>

#include <memory>

namespace {

/// The inline editor while it is open, or null. The widget keeps the focus itself.
QLineEdit* OpenEditor(const QWidget* edit) {
    for (QLineEdit* line : edit->findChildren<QLineEdit*>())
        if (line->isVisible()) return line;
    return nullptr;
}

using quoril::TagEdit;
using quoril::testing_support::InkedColumns;

/// What an input method sends to the focus object (the widget, or the suggestions' popup while
/// its window has the keyboard): text to commit and the composition after it. Delivered alone,
/// with whatever the window system has queued still waiting.
void DeliverInputMethod(const QString& commit, const QString& preedit) {
    QObject* focus = QGuiApplication::focusObject();
    ASSERT_NE(focus, nullptr);
    QList<QInputMethodEvent::Attribute> attributes;
    if (!preedit.isEmpty()) attributes.append({QInputMethodEvent::Cursor, static_cast<int>(preedit.size()), 1, QVariant()});
    QInputMethodEvent event(preedit, attributes);
    event.setCommitString(commit);
    QApplication::sendEvent(focus, &event);
}

/// The same, and then what it set off.
void SendInputMethod(const QString& commit, const QString& preedit) {
    DeliverInputMethod(commit, preedit);
    QApplication::processEvents();
}

class TagEditInputMethod : public ::testing::Test {
protected:
    void SetUp() override {
        flashTime_ = QApplication::cursorFlashTime();
        QApplication::setCursorFlashTime(0);  // a steady caret: pictures differ only in the text
        window_ = std::make_unique<QWidget>();
        edit = new TagEdit;
        (new QVBoxLayout(window_.get()))->addWidget(edit);
        window_->resize(320, 240);
        window_->show();
        window_->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get()));
        edit->setFocus();
        QApplication::processEvents();
        ASSERT_NE(OpenEditor(edit), nullptr) << "the focus arriving finds the editor";
        ASSERT_EQ(QApplication::focusWidget(), edit);
    }
    void TearDown() override {
        window_.reset();
        QApplication::setCursorFlashTime(flashTime_);
    }

    QWidget* Window() const { return window_.get(); }

    TagEdit* edit = nullptr;

private:
    std::unique_ptr<QWidget> window_;
    int flashTime_ = 0;
};

TEST_F(TagEditInputMethod, ACompositionOnAMarkedTagOpensTheEditorAndGoesOnThere) {
    edit->setTags({QStringLiteral("a")});
    QTest::keyClick(edit, Qt::Key_Left);  // the keys go to the marked tag
    ASSERT_EQ(OpenEditor(edit), nullptr);
    SendInputMethod({}, QStringLiteral("ab"));
    auto* editor = OpenEditor(edit);
    ASSERT_NE(editor, nullptr) << "the editor opened";
    EXPECT_EQ(QApplication::focusWidget(), edit) << "the widget keeps the focus";
    EXPECT_TRUE(edit->isAncestorOf(editor));
    EXPECT_TRUE(editor->isVisible());
    EXPECT_EQ(editor->text(), QString());
    const int composing = InkedColumns(editor);
    SendInputMethod({}, {});
    EXPECT_GE(composing, InkedColumns(editor) + 6) << "the composition showed in the editor";

    SendInputMethod({}, QString::fromUtf16(u"하"));
    SendInputMethod(QString::fromUtf16(u"한"), QString::fromUtf16(u"ㄱ"));
    SendInputMethod({}, QString::fromUtf16(u"글"));
    SendInputMethod(QString::fromUtf16(u"글"), {});
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(edit->tags(), (QStringList{QStringLiteral("a"), QString::fromUtf16(u"한글")}));
}

TEST_F(TagEditInputMethod, ReadOnlyNothingOpens) {
    edit->setReadOnly(true);
    QWidget* focus = QApplication::focusWidget();
    SendInputMethod({}, QStringLiteral("ab"));
    SendInputMethod(QStringLiteral("x"), {});
    EXPECT_EQ(QApplication::focusWidget(), focus);
    EXPECT_EQ(edit->tags(), QStringList{});
    for (const QLineEdit* line : edit->findChildren<QLineEdit*>()) EXPECT_FALSE(line->isVisible());
}

/// The suggestions the popup shows, in order; empty while it is closed.
QStringList Offered(const QCompleter& completer) {
    QStringList shown;
    auto* popup = qobject_cast<QListView*>(completer.popup());
    if (!popup || !popup->isVisible()) return shown;
    for (int row = 0; row < popup->model()->rowCount(); ++row)
        if (!popup->isRowHidden(row)) shown << popup->model()->index(row, 0).data().toString();
    return shown;
}

/// The window system gives the keyboard to a window, as X11 does when a popup grabs it.
void KeyboardTo(QWidget* window) {
    ASSERT_NE(window->windowHandle(), nullptr);
    QWindowSystemInterface::handleWindowActivated(window->windowHandle());
    QWindowSystemInterface::flushWindowSystemEvents();
    QApplication::processEvents();
}

TEST_F(TagEditInputMethod, SuggestionsFollowTheCommittedTextAndTheirPopupTakingTheKeyboardEndsNoTag) {
    QCompleter completer(QStringList{QString::fromUtf16(u"한글"), QString::fromUtf16(u"한국"), QString::fromUtf16(u"日本")});
    completer.setCaseSensitivity(Qt::CaseInsensitive);
    edit->setCompleter(&completer);
    QWidget* popup = completer.popup();

    // A composition is no text yet: nothing is offered for it.
    SendInputMethod({}, QString::fromUtf16(u"한"));
    EXPECT_EQ(Offered(completer), QStringList{});

    // 한 committed as the next syllable starts: what it begins is offered.
    SendInputMethod(QString::fromUtf16(u"한"), QString::fromUtf16(u"ㄱ"));
    ASSERT_EQ(Offered(completer), (QStringList{QString::fromUtf16(u"한글"), QString::fromUtf16(u"한국")}));

    // The popup's window takes the keyboard: typing goes on, no tag is made.
    KeyboardTo(popup);
    EXPECT_EQ(edit->tags(), QStringList{});
    ASSERT_NE(OpenEditor(edit), nullptr);
    EXPECT_EQ(OpenEditor(edit)->text(), QString::fromUtf16(u"한"));
    EXPECT_EQ(Offered(completer).size(), 2);

    // The input method ends its composition there (IBus does, on that move): nothing matches
    // 한ㄱ, the popup closes and its window hands the keyboard back. Still no tag.
    SendInputMethod(QString::fromUtf16(u"ㄱ"), {});
    EXPECT_EQ(Offered(completer), QStringList{});
    KeyboardTo(Window());
    EXPECT_EQ(edit->tags(), QStringList{});
    ASSERT_NE(OpenEditor(edit), nullptr);
    EXPECT_EQ(OpenEditor(edit)->text(), QString::fromUtf16(u"한ㄱ"));
    EXPECT_EQ(QApplication::focusWidget(), edit);

    // The popup follows the text back to 한, and picking makes the tag.
    QTest::keyClick(edit, Qt::Key_Backspace);
    ASSERT_EQ(Offered(completer).size(), 2);
    KeyboardTo(popup);
    QTest::keyClick(popup, Qt::Key_Down);
    QTest::keyClick(popup, Qt::Key_Return);
    KeyboardTo(Window());
    EXPECT_EQ(edit->tags(), QStringList{QString::fromUtf16(u"한글")});
    EXPECT_EQ(OpenEditor(edit) ? OpenEditor(edit)->text() : QString(), QString());
}

TEST_F(TagEditInputMethod, ThePopupClosingBeforeTheKeyboardReachesItEndsNoTag) {
    // On X11 the keyboard's move to a popup is told after the popup opened; the window losing
    // it ends the composition first (Qt commits it), and when what was committed matches
    // nothing the popup closes before the move arrives. The move then comes, and the one back.
    QCompleter completer(QStringList{QString::fromUtf16(u"한글"), QString::fromUtf16(u"한국")});
    edit->setCompleter(&completer);
    QWidget* popup = completer.popup();

    SendInputMethod({}, QString::fromUtf16(u"한"));
    DeliverInputMethod(QString::fromUtf16(u"한"), QString::fromUtf16(u"ㄱ"));
    ASSERT_EQ(Offered(completer).size(), 2);
    DeliverInputMethod(QString::fromUtf16(u"ㄱ"), {});
    ASSERT_EQ(Offered(completer), QStringList{}) << "the popup closed again";
    KeyboardTo(popup);
    KeyboardTo(Window());
    EXPECT_EQ(edit->tags(), QStringList{});
    ASSERT_NE(OpenEditor(edit), nullptr);
    EXPECT_EQ(OpenEditor(edit)->text(), QString::fromUtf16(u"한ㄱ"));

    // Another window taking the keyboard leaves the typed text where it is, as a line edit
    // keeps its text.
    QWidget other;
    other.show();
    KeyboardTo(&other);
    EXPECT_EQ(edit->tags(), QStringList{});
    EXPECT_EQ(OpenEditor(edit) ? OpenEditor(edit)->text() : QString(), QString::fromUtf16(u"한ㄱ"));
}

}  // namespace
