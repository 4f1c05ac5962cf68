// A window with a tag edit, a label that follows its tags and a button that copies them.
//
//   quoril-basic                              the window
//   quoril-basic --print                      adds a few tags, prints them one per line, exits
//   quoril-basic --screenshot FILE [--dark]   saves a PNG of the window in the Fusion style,
//                                             light or dark (offscreen without a display)
#include <quoril/TagEdit.h>

#include "ExampleOptions.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPalette>
#include <QPixmap>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>
#include <QWidget>

#include <cstdio>
#include <cstring>

namespace {

using examples::hasArgument;

class Window : public QWidget {
public:
    Window() {
        setWindowTitle(QStringLiteral("Quoril"));

        auto* caption = new QLabel(QStringLiteral("&Tags"), this);
        tagEdit = new quoril::TagEdit(this);
        tagEdit->setPlaceholderText(QStringLiteral("Type a tag, then Enter"));
        caption->setBuddy(tagEdit);

        shown = new QLabel(this);
        shown->setWordWrap(true);
        shown->setTextInteractionFlags(Qt::TextSelectableByMouse);
        auto* copyButton = new QPushButton(QStringLiteral("Copy"), this);

        // The label follows every change of the list, whoever makes it.
        connect(tagEdit, &quoril::TagEdit::tagsChanged, shown,
                [this](const QStringList& tags) { shown->setText(tags.join(QStringLiteral(", "))); });
        connect(copyButton, &QPushButton::clicked, tagEdit, &quoril::TagEdit::copy);

        auto* bottom = new QHBoxLayout;
        bottom->addWidget(shown, 1);
        bottom->addWidget(copyButton, 0, Qt::AlignTop);
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(caption);
        layout->addWidget(tagEdit);
        layout->addLayout(bottom);
        layout->addStretch(1);
    }

    quoril::TagEdit* tagEdit;
    QLabel* shown;
};

int printTags(Window& window) {
    for (const char* tag : {"kiwi", "mango", "papaya", "passion fruit"}) {
        if (!window.tagEdit->addTag(QString::fromUtf8(tag))) {
            std::fprintf(stderr, "quoril-basic: addTag(\"%s\") refused\n", tag);
            return 1;
        }
    }
    const QStringList tags = window.tagEdit->tags();
    if (window.shown->text() != tags.join(QStringLiteral(", "))) {
        std::fprintf(stderr, "quoril-basic: the label reads \"%s\"\n", qPrintable(window.shown->text()));
        return 1;
    }
    for (const QString& tag : tags) std::printf("%s\n", tag.toUtf8().constData());
    return 0;
}

int saveScreenshot(Window& window, const char* path) {
    window.tagEdit->setTags({QStringLiteral("design"), QStringLiteral("C++"), QStringLiteral("Qt Widgets"),
                             QStringLiteral("accessibility"), QStringLiteral("release 0.1"),
                             QStringLiteral("docs"), QStringLiteral("good first issue")});
    window.show();
    window.activateWindow();
    window.tagEdit->setFocus();
    QApplication::processEvents();
    // One more tag half typed, as the user sees the widget while working with it.
    for (const QChar c : QStringLiteral("ui")) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        if (QWidget* focus = QApplication::focusWidget()) QApplication::sendEvent(focus, &press);
    }
    // As tall as the tags' rows need at this width.
    return examples::savePicture(window, 460, path, "quoril-basic");
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const char* screenshot = examples::pictureOption(argc, argv);

    Window window;
    if (hasArgument(argc, argv, "--print")) return printTags(window);
    if (screenshot) return saveScreenshot(window, screenshot);
    window.show();
    return app.exec();
}
