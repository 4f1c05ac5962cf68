// An input method typing into the widget while it has the focus with its editor closed (as
// setFocus or Tab leave it): its editor opens, takes the focus and gets the composition whole,
// so that composing shows and goes on there; read-only, nothing opens.
#include <quoril/TagEdit.h>

#include "support/InkedColumns.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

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

/// What an input method sends to the focus widget: text to commit and the composition after it.
void SendInputMethod(const QString& commit, const QString& preedit) {
    QWidget* focus = QApplication::focusWidget();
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
        ASSERT_EQ(OpenEditor(edit), nullptr) << "the editor starts closed";
        ASSERT_EQ(QApplication::focusWidget(), edit);
    }
    void TearDown() override {
        window_.reset();
        QApplication::setCursorFlashTime(flashTime_);
    }

    TagEdit* edit = nullptr;

private:
    std::unique_ptr<QWidget> window_;
    int flashTime_ = 0;
};

TEST_F(TagEditInputMethod, ACompositionOpensTheEditorAndGoesOnThere) {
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
    EXPECT_EQ(edit->tags(), QStringList{QString::fromUtf16(u"한글")});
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

}  // namespace
