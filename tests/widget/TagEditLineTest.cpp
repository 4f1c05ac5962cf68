// The widget beside line edits, as a form and a table show it: one row of tags as tall as a line
// edit in the same style and font, its text on the baseline of the label beside it, rows that
// grow by whole rows, a table row it fits with no scroll bar, and a style sheet's padding taken
// as a line edit takes it. Every style Qt has here, in two font sizes.
#include "Pictures.h"

#include <quoril/TagEdit.h>

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QStyleFactory>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using quoril::TagEdit;
using namespace tagedit_testing;

/// The application in another style while it lives.
class AppStyle {
public:
    explicit AppStyle(const QString& name) : previous_(QApplication::style()->name()) { QApplication::setStyle(name); }
    ~AppStyle() { QApplication::setStyle(previous_); }
    AppStyle(const AppStyle&) = delete;
    AppStyle& operator=(const AppStyle&) = delete;

private:
    QString previous_;
};

/// Every style of Qt's here (Debian's Qt 6 has Fusion and Windows at least).
QStringList Styles() {
    const QStringList styles = QStyleFactory::keys();
    EXPECT_TRUE(styles.contains(QStringLiteral("Fusion")));
    EXPECT_TRUE(styles.contains(QStringLiteral("Windows")));
    return styles;
}

/// The application's font, and a larger one.
std::vector<QFont> Fonts() {
    QFont larger = QApplication::font();
    larger.setPixelSize(17);
    return {QApplication::font(), larger};
}

std::string Name(const QString& style, const QFont& font) {
    return style.toStdString() + ", " + std::to_string(QFontMetrics(font).height()) + " px lines";
}

void Show(QWidget& window) {
    window.show();
    window.activateWindow();
    (void)QTest::qWaitForWindowActive(&window);
    QApplication::processEvents();
}

/// Where a line edit's cursor is, in its own coordinates.
QRect Cursor(const QLineEdit* line) { return line->inputMethodQuery(Qt::ImCursorRectangle).toRect(); }

QLineEdit* ShownEditor(const TagEdit* edit) {
    for (QLineEdit* line : edit->findChildren<QLineEdit*>())
        if (line->isVisible()) return line;
    return nullptr;
}

/// A form's rows: a label "Items" beside a field, in the form's style and font.
class Form {
public:
    explicit Form(const QFont& font) : layout(new QFormLayout(&window)) { window.setFont(font); }
    template <typename Field>
    Field* Row(Field* field) {
        layout->addRow(QStringLiteral("Items"), field);  // no descender: ink ends on the baseline
        return field;
    }
    /// The lowest row of ink of a field's row's label, in the window.
    int LabelInk(const QImage& picture, QWidget* field) const {
        const QWidget* label = layout->labelForField(field);
        return InkBottom(picture, label->geometry(), window.palette().color(QPalette::Window));
    }
    /// The lowest row of ink of text drawn in `area` of `widget` on `background`, in the window.
    int Ink(const QImage& picture, const QWidget* widget, const QRect& area, QColor background) const {
        return InkBottom(picture, QRect(widget->mapTo(&window, area.topLeft()), area.size()), background);
    }

    QWidget window;
    QFormLayout* layout;
};

// An empty field, one showing a tag, one with text typed: each as tall as the line edit below
// them, and each one's text (the placeholder, the tag's caption, the typed text) on the baseline
// of its label, as the line edit's is on its label's.
TEST(TagEditLine, OneRowIsALineEditsHeightWithItsTextOnTheLabelsBaseline) {
    for (const QString& style : Styles()) {
        AppStyle applied(style);
        for (const QFont& font : Fonts()) {
            SCOPED_TRACE(Name(style, font));
            Form form(font);
            auto* tags = form.Row(new TagEdit);
            tags->setTags({QStringLiteral("xxx")});
            auto* empty = form.Row(new TagEdit);
            empty->setPlaceholderText(QStringLiteral("xxx"));
            auto* typed = form.Row(new TagEdit);
            auto* line = form.Row(new QLineEdit(QStringLiteral("xxx")));
            form.window.resize(420, 10);
            Show(form.window);
            typed->setFocus();
            QTest::keyClicks(typed, QStringLiteral("xxx"));
            QApplication::processEvents();

            const int height = line->sizeHint().height();
            ASSERT_EQ(line->height(), height);
            for (TagEdit* field : {tags, empty, typed}) {
                EXPECT_EQ(field->height(), height);
                EXPECT_EQ(field->minimumSizeHint().height(), height);
                EXPECT_EQ(field->sizeHint().height(), height);
                EXPECT_EQ(field->heightForWidth(field->width()), height);
                EXPECT_FALSE(field->findChild<QScrollBar*>()->isVisible());
            }
            const QRect box = tags->tagRect(0);
            EXPECT_TRUE(tags->rect().contains(box)) << "the tag box fits the row";
            EXPECT_EQ(box.height(), tags->tagHeight());

            const QImage picture = form.window.grab().toImage();
            const QColor base = line->palette().color(QPalette::Base);
            // Inside the frame, which some styles draw dark enough to pass for ink.
            const int reference = form.Ink(picture, line, line->rect().adjusted(3, 3, -3, -3), base);
            ASSERT_EQ(reference, form.LabelInk(picture, line)) << "a line edit's text on its label's baseline";
            const QRect caption = box.adjusted(1, 1, -1, -1);
            EXPECT_EQ(form.Ink(picture, tags, caption, picture.pixelColor(tags->mapTo(&form.window, caption.topLeft()))),
                      form.LabelInk(picture, tags))
                << "the caption";
            EXPECT_EQ(form.Ink(picture, empty, empty->rect().adjusted(3, 3, -3, -3), base), form.LabelInk(picture, empty))
                << "the placeholder";
            // The typed text up to its last letter: the cursor after it is no ink of the text.
            QLineEdit* editor = ShownEditor(typed);
            ASSERT_NE(editor, nullptr);
            ASSERT_EQ(editor->text(), QStringLiteral("xxx"));
            const QRect text(editor->geometry().topLeft(), QSize(Cursor(editor).left(), editor->height()));
            EXPECT_EQ(form.Ink(picture, typed, text, base), form.LabelInk(picture, typed)) << "the typed text";
            EXPECT_EQ(form.Ink(picture, typed, text, base) - typed->mapTo(&form.window, QPoint()).y(),
                      reference - line->mapTo(&form.window, QPoint()).y())
                << "as far down the field as the line edit's";
        }
    }
}

// More tags than a row holds: the widget grows by whole rows, the line edit's height and then
// a box and its gap for every row more, every tag in view and no scroll bar.
TEST(TagEditLine, MoreRowsGrowByWholeRows) {
    for (const QString& style : Styles()) {
        AppStyle applied(style);
        for (const QFont& font : Fonts()) {
            SCOPED_TRACE(Name(style, font));
            Form form(font);
            auto* edit = form.Row(new TagEdit);
            auto* line = form.Row(new QLineEdit);
            form.window.resize(300, 10);
            Show(form.window);
            int rows = 1;
            for (int count = 1; count <= 12; ++count) {
                SCOPED_TRACE(count);
                edit->addTag(QStringLiteral("tag%1").arg(count));
                form.window.resize(300, form.window.heightForWidth(300));  // the window's room for the rows
                QApplication::processEvents();
                ASSERT_EQ(edit->height(), edit->heightForWidth(edit->width()));
                const int pitch = edit->tagHeight() + 2;  // rows stand two pixels apart
                ASSERT_EQ((edit->height() - line->height()) % pitch, 0) << "whole rows";
                const int nowRows = 1 + (edit->height() - line->height()) / pitch;
                EXPECT_GE(nowRows, rows);
                rows = nowRows;
                EXPECT_TRUE(edit->rect().contains(edit->tagRect(count - 1))) << "the last tag in view";
                EXPECT_FALSE(edit->findChild<QScrollBar*>()->isVisible());
            }
            EXPECT_GE(rows, 3);
        }
    }
}

// A tag height the program sets holds, the row as tall as the box and its margins; reset, the
// default follows the line again as the font and a style sheet change it, and says so.
TEST(TagEditLine, ATagHeightSetHoldsAndTheDefaultFollowsTheLine) {
    Form form(QApplication::font());
    auto* edit = form.Row(new TagEdit);
    edit->setTags({QStringLiteral("xxx")});
    auto* line = form.Row(new QLineEdit);
    form.window.resize(420, 10);
    Show(form.window);
    const int natural = edit->tagHeight();
    edit->setTagHeight(natural + 20);
    form.window.resize(420, form.window.heightForWidth(420));
    QApplication::processEvents();
    EXPECT_EQ(edit->tagRect(0).height(), natural + 20);
    EXPECT_EQ(edit->height(), line->height() + 20);
    edit->resetTagHeight();
    form.window.resize(420, form.window.heightForWidth(420));
    QApplication::processEvents();
    EXPECT_EQ(edit->height(), line->height());

    QSignalSpy told(edit, &TagEdit::tagHeightChanged);
    QFont larger = QApplication::font();
    larger.setPixelSize(24);
    form.window.setFont(larger);
    form.window.resize(420, form.window.heightForWidth(420));
    QApplication::processEvents();
    EXPECT_GT(edit->tagHeight(), natural);
    EXPECT_EQ(edit->height(), line->height());
    ASSERT_EQ(told.count(), 1);
    EXPECT_EQ(told.back().front().toInt(), edit->tagHeight());
    const int unstyled = edit->tagHeight();
    edit->setStyleSheet(QStringLiteral("quoril--TagEdit { padding: 0; border: 3px solid gray }"));
    QApplication::processEvents();
    EXPECT_NE(edit->tagHeight(), unstyled) << "the sheet's border and padding give the line another height";
    ASSERT_EQ(told.count(), 2);
    EXPECT_EQ(told.back().front().toInt(), edit->tagHeight());
}

/// Edits a cell's comma-delimited text as tags, as a program's delegate would.
class TagDelegate : public QStyledItemDelegate {
public:
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override {
        return new TagEdit(parent);
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        static_cast<TagEdit*>(editor)->setTags(index.data().toString().split(QStringLiteral(", ")));
    }
};

// A table's default row holds the editor as it holds a line edit: in the cell's rectangle, the
// tags in view, no scroll bar.
TEST(TagEditLine, FitsATableRowAsAnItemDelegatesEditor) {
    for (const QString& style : Styles()) {
        AppStyle applied(style);
        for (const QFont& font : Fonts()) {
            SCOPED_TRACE(Name(style, font));
            QStandardItemModel model(3, 2);
            for (int row = 0; row < 3; ++row) model.setData(model.index(row, 0), QStringLiteral("alpha, beta"));
            QTableView view;
            view.setFont(font);
            TagDelegate delegate;
            view.setItemDelegateForColumn(0, &delegate);
            view.setModel(&model);
            view.setColumnWidth(0, 300);  // the tags and the editor's room after them
            view.resize(480, 200);
            Show(view);
            QLineEdit line;
            line.setFont(font);
            ASSERT_LE(line.sizeHint().height(), view.rowHeight(1)) << "a line edit fits the row";

            const QModelIndex cell = model.index(1, 0);
            view.openPersistentEditor(cell);
            QApplication::processEvents();
            auto* edit = qobject_cast<TagEdit*>(view.indexWidget(cell));
            ASSERT_NE(edit, nullptr);
            EXPECT_EQ(edit->geometry(), view.visualRect(cell)) << "the cell's rectangle";
            EXPECT_LE(edit->minimumSizeHint().height(), view.rowHeight(1));
            EXPECT_FALSE(edit->findChild<QScrollBar*>()->isVisible());
            for (int i = 0; i < edit->count(); ++i) EXPECT_TRUE(edit->rect().contains(edit->tagRect(i))) << "tag " << i;
        }
    }
}

// A style sheet's padding on the widget insets its content as the same padding insets a line
// edit's: it is as tall as the padded line edit, its text on the same line within it, and its
// first tag moved in as far as the line edit's text.
TEST(TagEditLine, AStyleSheetsPaddingInsetsTheContentAsALineEdits) {
    for (const QString& style : Styles()) {
        AppStyle applied(style);
        for (const QFont& font : Fonts()) {
            SCOPED_TRACE(Name(style, font));
            /// A tag edit and a line edit under a style sheet.
            struct Fields {
                Fields(const QFont& font, const QString& sheet) : form(font) {
                    form.window.setStyleSheet(sheet);
                    edit = form.Row(new TagEdit);
                    edit->setTags({QStringLiteral("xxx")});
                    line = form.Row(new QLineEdit(QStringLiteral("xxx")));
                    form.window.resize(420, 10);
                    Show(form.window);
                }
                Form form;
                TagEdit* edit;
                QLineEdit* line;
            };
            const auto plain = std::make_unique<Fields>(font, QString());
            const auto padded = std::make_unique<Fields>(font, QStringLiteral("quoril--TagEdit, QLineEdit { padding: 6px }"));
            TagEdit* edit = padded->edit;
            QLineEdit* line = padded->line;
            ASSERT_GT(line->height(), plain->line->height()) << "the padding reached the line edit";
            EXPECT_EQ(edit->sizeHint().height(), line->sizeHint().height());
            EXPECT_EQ(edit->height(), line->height());
            EXPECT_FALSE(edit->findChild<QScrollBar*>()->isVisible());
            EXPECT_EQ(edit->tagRect(0).left() - plain->edit->tagRect(0).left(),
                      Cursor(line).left() - Cursor(plain->line).left())
                << "moved in as far as the line edit's text";

            const QImage picture = padded->form.window.grab().toImage();
            const QRect caption = edit->tagRect(0).adjusted(1, 1, -1, -1);
            const QWidget& window = padded->form.window;
            const int captionInk =
                padded->form.Ink(picture, edit, caption, picture.pixelColor(edit->mapTo(&window, caption.topLeft())));
            const int lineInk =
                padded->form.Ink(picture, line, line->rect().adjusted(3, 3, -3, -3), line->palette().color(QPalette::Base));
            EXPECT_EQ(captionInk - edit->mapTo(&window, QPoint()).y(), lineInk - line->mapTo(&window, QPoint()).y());
        }
    }
}

}  // namespace
