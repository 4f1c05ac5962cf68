// Rows where no layout asks the height for the width (a splitter, a stacked layout), and the
// single row: whole rows shown and scrolled by rows; captions kept readable on one row, which
// scrolls sideways to keep the editor or the marked tag in view.
#include <quoril/TagEdit.h>

#include <QApplication>
#include <QLineEdit>
#include <QScrollBar>
#include <QSplitter>
#include <QTest>
#include <QTextEdit>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

using quoril::TagEdit;

QStringList Tags(int count, const char* stem = "tag") {
    QStringList tags;
    for (int i = 0; i < count; ++i) tags << QString("%1%2").arg(stem).arg(i, 2, 10, QChar('0'));
    return tags;
}

void Show(QWidget& window) {
    window.show();
    window.activateWindow();
    (void)QTest::qWaitForWindowActive(&window);
    QApplication::processEvents();
}

/// The first tag whose box starts in the widget (below its top edge), or -1.
int FirstWhollyShown(const TagEdit& edit) {
    for (int i = 0; i < edit.count(); ++i)
        if (edit.tagRect(i).top() >= 0) return i;
    return -1;
}

TEST(TagEditRows, ASplitterPaneOpensWithItsRowsWhole) {
    QSplitter splitter(Qt::Vertical);
    auto* edit = new TagEdit;
    edit->setTags(Tags(12, "keyword"));
    splitter.addWidget(edit);
    splitter.addWidget(new QTextEdit);
    splitter.resize(360, 500);
    Show(splitter);
    EXPECT_GE(edit->height(), edit->heightForWidth(edit->width())) << "the size hint holds the rows";
    EXPECT_FALSE(edit->findChild<QScrollBar*>()->isVisible());
    EXPECT_TRUE(edit->rect().contains(edit->tagRect(11)));
}

TEST(TagEditRows, ASqueezedPaneScrollsByWholeRows) {
    QSplitter splitter(Qt::Vertical);
    auto* edit = new TagEdit;
    edit->setTags(Tags(40));
    splitter.addWidget(edit);
    splitter.addWidget(new QTextEdit);
    splitter.resize(300, 500);
    Show(splitter);
    splitter.setSizes({70, 430});
    QApplication::processEvents();
    auto* bar = edit->findChild<QScrollBar*>();
    ASSERT_TRUE(bar->isVisible());
    const int gap = 2;  // rows stand two pixels apart
    const int pitch = edit->tagHeight() + gap;
    EXPECT_EQ(bar->singleStep(), pitch) << "a step is a row";
    EXPECT_EQ(bar->pageStep() % pitch, 0) << "a page is whole rows";
    const int firstTop = edit->tagRect(0).top();
    for (int step = 1; step <= 3; ++step) {
        SCOPED_TRACE(step);
        bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        QApplication::processEvents();
        const int first = FirstWhollyShown(*edit);
        ASSERT_GT(first, 0);
        // The first row shown starts where the first row starts unscrolled: no slice of the row
        // above shows over it.
        EXPECT_EQ(edit->tagRect(first).top(), firstTop);
        EXPECT_LT(edit->tagRect(first - 1).bottom(), firstTop - gap + 1);
    }
}

/// One row of 24 tags in 378 pixels: too many to show at once.
class SingleRow : public ::testing::Test {
protected:
    void SetUp() override {
        edit = new TagEdit;
        edit->setMultiLine(false);
        edit->setTags(Tags(24));
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(edit);
        layout->addStretch();
        window.resize(378, 120);
        Show(window);
        edit->setFocus();
    }
    QWidget window;
    TagEdit* edit = nullptr;
};

TEST_F(SingleRow, CaptionsStayReadable) {
    const int atLeast = QFontMetrics(edit->font()).horizontalAdvance("xxx") + 2 * edit->spacing();
    for (int i = 0; i < edit->count(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_GE(edit->tagRect(i).width(), atLeast) << "no tag shrinks to a sliver";
        EXPECT_EQ(edit->tagRect(i).height(), edit->tagRect(0).height());
    }
    EXPECT_GT(edit->tagRect(23).right(), edit->width()) << "the row runs past the widget";
    EXPECT_FALSE(edit->findChild<QScrollBar*>()->isVisible()) << "one row has no vertical bar";
}

TEST_F(SingleRow, ScrollsSidewaysToTheEditorAndTheMarkedTag) {
    QTest::keyClick(edit, Qt::Key_End);  // the editor, after the last tag
    QLineEdit* editor = nullptr;
    for (QLineEdit* line : edit->findChildren<QLineEdit*>())
        if (line->isVisible()) editor = line;
    ASSERT_NE(editor, nullptr);
    const QRect shown = edit->rect();
    EXPECT_TRUE(shown.contains(editor->geometry().topLeft())) << "the editor came into view";
    EXPECT_TRUE(shown.contains(edit->tagRect(23))) << "with the last tag before it";
    EXPECT_LT(edit->tagRect(0).right(), 0) << "the first tags went off the left";

    QTest::keyClicks(edit, "typed");
    QTest::keyClick(edit, Qt::Key_Return);
    ASSERT_EQ(edit->count(), 25);
    EXPECT_TRUE(shown.contains(edit->tagRect(24))) << "the new tag is in view";

    QTest::keyClick(edit, Qt::Key_Home);  // the mark on the first tag
    EXPECT_TRUE(shown.contains(edit->tagRect(0))) << "the marked tag came into view";
    EXPECT_EQ(edit->tagAt(edit->tagRect(0).center()), 0);
    for (int i = 0; i < 12; ++i) QTest::keyClick(edit, Qt::Key_Right);
    EXPECT_TRUE(shown.contains(edit->tagRect(12)));
    EXPECT_EQ(edit->tagAt(edit->tagRect(12).center()), 12) << "hits follow the scrolled row";
}

}  // namespace
