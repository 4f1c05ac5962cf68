// An input method typing into the widget while it has the focus with its editor closed (a tag
// marked): its editor opens and gets the composition whole, so that composing shows and goes on
// there; read-only, nothing opens. With suggestions, their popup follows the committed text and
// opens, filters and moves without ending the composition. Committed text is typed text: the
// rules of typing act on its delimiters, blanks and control characters.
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

#include <gtest/gtest.h>

#include <initializer_list>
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

/// What an input method sends to the focus object, as Qt's input contexts send it: text to
/// commit and the composition after it; then what it set off.
void SendInputMethod(const QString& commit, const QString& preedit) {
    QObject* focus = QGuiApplication::focusObject();
    ASSERT_NE(focus, nullptr);
    QList<QInputMethodEvent::Attribute> attributes;
    if (!preedit.isEmpty()) attributes.append({QInputMethodEvent::Cursor, static_cast<int>(preedit.size()), 1, QVariant()});
    QInputMethodEvent event(preedit, attributes);
    event.setCommitString(commit);
    QApplication::sendEvent(focus, &event);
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

QStringList Words(std::initializer_list<const char16_t*> words) {
    QStringList list;
    for (const char16_t* word : words) list << QString::fromUtf16(word);
    return list;
}

/// What ends a composition in Qt: the focus window or the focus object changing (the input
/// method commits or drops what it composed), the widget hearing that its focus goes.
class CompositionEnders : public QObject {
public:
    explicit CompositionEnders(QWidget* widget) {
        connect(qApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow* window) {
            seen << QStringLiteral("focus window: ") + (window ? window->objectName() : QStringLiteral("none"));
        });
        connect(qApp, &QGuiApplication::focusObjectChanged, this, [this](QObject* object) {
            seen << QStringLiteral("focus object: ") + (object ? object->metaObject()->className() : "none");
        });
        // Installed after the completer's filter, so seen before it (which holds FocusOut back
        // while its popup is open).
        widget->installEventFilter(this);
    }
    QStringList seen;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::FocusAboutToChange || event->type() == QEvent::FocusOut)
            seen << QStringLiteral("focus leaving");
        return QObject::eventFilter(watched, event);
    }
};

TEST_F(TagEditInputMethod, ThePopupOpensFiltersAndMovesWhileTheCompositionGoesOnUndisturbed) {
    QCompleter completer(Words({u"한글", u"한국", u"한국어", u"日本"}));
    edit->setCompleter(&completer);
    QWidget* popup = completer.popup();
    QLineEdit* editor = OpenEditor(edit);
    CompositionEnders enders(edit);

    // A composition is no text yet: nothing is offered for it.
    SendInputMethod({}, QString::fromUtf16(u"한"));
    EXPECT_EQ(Offered(completer), QStringList{});

    // 한 committed as the next syllable starts (an engine commits, then composes anew): the popup
    // opens with what 한 begins, and ㄱ composes on in the editor.
    SendInputMethod(QString::fromUtf16(u"한"), {});
    ASSERT_EQ(Offered(completer), Words({u"한글", u"한국", u"한국어"}));
    const int committed = InkedColumns(editor);
    SendInputMethod({}, QString::fromUtf16(u"ㄱ"));
    EXPECT_EQ(Offered(completer).size(), 3) << "the composition filters nothing";
    EXPECT_GE(InkedColumns(editor), committed + 4) << "the composition shows in the editor";

    // The window moves: the popup goes along under the editor.
    const QPoint popupAt = popup->pos();
    Window()->move(Window()->pos() + QPoint(30, 20));
    QApplication::processEvents();
    EXPECT_EQ(popup->pos(), popupAt + QPoint(30, 20));

    // The composition ends in 국 and the next begins: the popup filters to what 한국 begins.
    SendInputMethod({}, QString::fromUtf16(u"국"));
    SendInputMethod(QString::fromUtf16(u"국"), {});
    EXPECT_EQ(Offered(completer), Words({u"한국", u"한국어"}));
    SendInputMethod({}, QString::fromUtf16(u"어"));

    // Through all of it the window system's keyboard stayed with the widget's window and the
    // input method's focus with the widget: nothing ended a composition.
    EXPECT_EQ(enders.seen, QStringList{});
    EXPECT_EQ(QGuiApplication::focusWindow(), Window()->windowHandle());
    EXPECT_EQ(QGuiApplication::focusObject(), edit);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "no popup grabs the keyboard";
    EXPECT_EQ(editor->text(), QString::fromUtf16(u"한국"));
    EXPECT_EQ(edit->tags(), QStringList{});

    // The input method commits 어; the popup's keys are the widget's: Down makes 한국어 current,
    // Enter picks it.
    SendInputMethod(QString::fromUtf16(u"어"), {});
    ASSERT_EQ(Offered(completer), Words({u"한국어"}));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(edit->tags(), Words({u"한국어"}));
    EXPECT_EQ(Offered(completer), QStringList{});
    EXPECT_EQ(editor->text(), QString());
    EXPECT_EQ(enders.seen, QStringList{});
}

TEST_F(TagEditInputMethod, ASuggestionClickedWhileComposingReplacesTheComposition) {
    QCompleter completer(Words({u"한글", u"한국"}));
    edit->setCompleter(&completer);
    auto* popup = qobject_cast<QListView*>(completer.popup());
    SendInputMethod(QString::fromUtf16(u"한"), QString::fromUtf16(u"ㄱ"));
    ASSERT_EQ(Offered(completer).size(), 2);

    const QModelIndex second = popup->model()->index(1, 0);
    QTest::mouseClick(popup->viewport(), Qt::LeftButton, {}, popup->visualRect(second).center());
    EXPECT_EQ(edit->tags(), Words({u"한국"}));

    // The input method, told to end its composition, clears it and commits it (IBus Hangul
    // does): the picked suggestion replaced it, and it types nothing now.
    SendInputMethod({}, {});
    SendInputMethod(QString::fromUtf16(u"ㄱ"), {});
    ASSERT_NE(OpenEditor(edit), nullptr);
    EXPECT_EQ(OpenEditor(edit)->text(), QString());

    // What the input method commits next is typed again.
    SendInputMethod({}, QString::fromUtf16(u"ㄱ"));
    SendInputMethod(QString::fromUtf16(u"ㄱ"), {});
    EXPECT_EQ(OpenEditor(edit)->text(), QString::fromUtf16(u"ㄱ"));
    EXPECT_EQ(edit->tags(), Words({u"한국"}));
}

// ---- Committed text is typed text ---------------------------------------------------------------

TEST_F(TagEditInputMethod, CommittedTextGoesThroughTheRulesOfTyping) {
    struct Case {
        const char* name;
        QStringList tags;  // before
        QString commit;
        QStringList tagsAfter;
        QString editorAfter;
    };
    const Case cases[] = {
        {"delimiters end tags", {}, QStringLiteral("red, green; blue"), {"red", "green"}, "blue"},
        {"a leading blank is dropped", {}, QStringLiteral(" red"), {}, "red"},
        {"a line end is Enter, once for CR LF", {}, QStringLiteral("red\r\ngreen\n"), {"red", "green"}, ""},
        {"control characters are not typed", {}, QStringLiteral("a\tb\x7f" "c"), {}, "abc"},
        {"a backspace takes back a character", {}, QStringLiteral("ab\b"), {}, "a"},
        {"a backspace in the empty editor removes the last tag", {"x"}, QStringLiteral("\b"), {}, ""},
        {"plain text is the editor's as it stands", {"x"}, QString::fromUtf16(u"한국어"), {"x"},
         QString::fromUtf16(u"한국어")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        edit->setTags(c.tags);
        edit->setEditText({});
        SendInputMethod(c.commit, {});
        EXPECT_EQ(edit->tags(), c.tagsAfter);
        ASSERT_NE(OpenEditor(edit), nullptr);
        EXPECT_EQ(OpenEditor(edit)->text(), c.editorAfter);
    }

    // Committed, then Enter: three tags, as typing it makes.
    edit->setTags({});
    edit->setEditText({});
    SendInputMethod(QStringLiteral("red, green; blue"), {});
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(edit->tags(), (QStringList{"red", "green", "blue"}));
}

TEST_F(TagEditInputMethod, TheCompositionAfterADelimiterGoesOnInTheNextTag) {
    // An input method committing the end of one tag while it composes the next.
    SendInputMethod({}, QStringLiteral("re"));
    SendInputMethod(QStringLiteral("red,"), QString::fromUtf16(u"ㄱ"));
    EXPECT_EQ(edit->tags(), QStringList{"red"});
    QLineEdit* editor = OpenEditor(edit);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->text(), QString());
    const int composing = InkedColumns(editor);
    SendInputMethod({}, {});
    EXPECT_GE(composing, InkedColumns(editor) + 4) << "the composition showed in the editor";
    SendInputMethod({}, QString::fromUtf16(u"글"));
    SendInputMethod(QString::fromUtf16(u"글"), {});
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(edit->tags(), (QStringList{"red", QString::fromUtf16(u"글")}));
}

TEST_F(TagEditInputMethod, ACommitIntoATagEditedInPlaceSplitsItAtItsDelimiters) {
    edit->setTags({"a", "b"});
    edit->editTag(0);
    ASSERT_NE(OpenEditor(edit), nullptr);
    SendInputMethod(QStringLiteral("x, y"), {});
    EXPECT_EQ(edit->tags(), (QStringList{"x", "b"})) << "the delimiter ended the edited tag";
    EXPECT_EQ(OpenEditor(edit)->text(), QStringLiteral("y")) << "the edit goes on in a new tag after it";
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(edit->tags(), (QStringList{"x", "y", "b"}));
}

}  // namespace
