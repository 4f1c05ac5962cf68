// A tag edit whose tags are the rows of a QStandardItemModel: each row brings its own colours,
// icon and tooltip, and a row that is not enabled cannot be removed, moved or edited.
//
//   quoril-model                              the window
//   quoril-model --print                      types a tag as the user would, prints every row
//                                             of the model with its tooltip, exits
//   quoril-model --screenshot FILE [--dark]   saves a PNG of the window in the Fusion style,
//                                             light or dark (offscreen without a display)
#include <quoril/TagEdit.h>

#include "ExampleOptions.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPalette>
#include <QStandardItemModel>
#include <QStyle>
#include <QVBoxLayout>
#include <QWidget>

#include <cstdio>
#include <cstring>

namespace {

using examples::hasArgument;

struct Label {
    const char* text;
    QColor background;  // invalid: the widget's tag colour
    QColor foreground;
    QStyle::StandardPixmap icon;  // SP_CustomBase: a colour swatch of `swatch`
    QColor swatch;
    const char* toolTip;
    bool enabled = true;
};

QStandardItem* itemFor(const Label& label, const QStyle* style) {
    auto* item = new QStandardItem(QString::fromUtf8(label.text));
    if (label.background.isValid()) item->setBackground(label.background);
    if (label.foreground.isValid()) item->setForeground(label.foreground);
    if (label.icon != QStyle::SP_CustomBase) {
        item->setIcon(style->standardIcon(label.icon));
    } else if (label.swatch.isValid()) {
        item->setData(label.swatch, Qt::DecorationRole);
    }
    item->setToolTip(QString::fromUtf8(label.toolTip));
    item->setEnabled(label.enabled);
    return item;
}

/// An issue tracker's labels: colours, icons, tooltips, and one label the user may not touch.
void fillLabels(QStandardItemModel& model, const QStyle* style) {
    const Label labels[] = {
        {"bug", QColor(0xfd, 0xd8, 0xdb), QColor(0x86, 0x18, 0x1d), QStyle::SP_MessageBoxCritical, {}, "Something does not work"},
        {"feature", QColor(0xa2, 0xee, 0xef), QColor(0x0b, 0x3d, 0x40), QStyle::SP_CustomBase, QColor(0x0e, 0x8a, 0x16),
         "A new capability"},
        {"docs", {}, {}, QStyle::SP_FileIcon, {}, "Documentation only"},
        {"needs review", QColor(0xfb, 0xca, 0x04), Qt::black, QStyle::SP_MessageBoxWarning, {}, "Waiting for a reviewer"},
        {"good first issue", QColor(0x70, 0x57, 0xff), Qt::white, QStyle::SP_CustomBase, QColor(0xff, 0xd3, 0x3d),
         "Easy to start with"},
        {"released", {}, {}, QStyle::SP_DialogApplyButton, {}, "Shipped: the label stays", false},
    };
    for (const Label& label : labels) model.appendRow(itemFor(label, style));
}

class Window : public QWidget {
public:
    Window() {
        setWindowTitle(QStringLiteral("Quoril: tags from a model"));
        auto* caption = new QLabel(QStringLiteral("&Labels"), this);
        fillLabels(model, style());
        tagEdit = new quoril::TagEdit(this);
        tagEdit->setModel(&model);
        tagEdit->setPlaceholderText(QStringLiteral("Type a label, then Enter"));
        caption->setBuddy(tagEdit);
        // A label the user types becomes a row of the model; give it a look of its own.
        connect(&model, &QStandardItemModel::rowsInserted, this, [this](const QModelIndex&, int first, int last) {
            for (int row = first; row <= last; ++row)
                model.setData(model.index(row, 0), QStringLiteral("Added here"), Qt::ToolTipRole);
        });
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(caption);
        layout->addWidget(tagEdit);
        layout->addStretch(1);
    }

    QStandardItemModel model;
    quoril::TagEdit* tagEdit;
};

void type(QWidget* widget, const QString& text, int key = 0) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(widget, &press);
}

int printRows(Window& window) {
    window.tagEdit->setFocus();
    for (const QChar c : QStringLiteral("question")) type(window.tagEdit, QString(c));
    type(window.tagEdit, QStringLiteral("\r"), Qt::Key_Return);
    const QStandardItemModel& model = window.model;
    for (int row = 0; row < model.rowCount(); ++row) {
        const QModelIndex index = model.index(row, 0);
        std::printf("%s: %s%s\n", index.data().toString().toUtf8().constData(),
                    index.data(Qt::ToolTipRole).toString().toUtf8().constData(),
                    model.flags(index).testFlag(Qt::ItemIsEnabled) ? "" : " (disabled)");
    }
    return 0;
}

int saveScreenshot(Window& window, const char* path) {
    window.show();
    QApplication::processEvents();
    return examples::savePicture(window, 440, path, "quoril-model");
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const char* screenshot = examples::pictureOption(argc, argv);

    Window window;
    if (hasArgument(argc, argv, "--print")) return printRows(window);
    if (screenshot) return saveScreenshot(window, screenshot);
    window.show();
    return app.exec();
}
