// Tags chosen from a known set: a QCompleter over a sorted model offers the languages that start
// with what is typed, only those languages are accepted, and a refusal is shown beside the field.
//
//   quoril-suggestions                       the window
//   quoril-suggestions --print               types "py", picks the first suggestion, types an
//                                            unknown language, prints the tags and the refusal
//   quoril-suggestions --screenshot FILE     saves a PNG of the window with its popup open
#include <quoril/TagEdit.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QKeyEvent>
#include <QLabel>
#include <QMetaEnum>
#include <QPainter>
#include <QPixmap>
#include <QStringListModel>
#include <QStyleFactory>
#include <QVBoxLayout>
#include <QWidget>

#include <cstdio>
#include <cstring>

namespace {

const QStringList kLanguages = {
    "Ada",    "Bash",       "C",    "C#",     "C++",   "Clojure", "COBOL",  "Dart",   "Elixir", "Erlang",
    "F#",     "Fortran",    "Go",   "Haskell", "Java", "JavaScript", "Julia", "Kotlin", "Lisp",  "Lua",
    "MATLAB", "Objective-C", "OCaml", "Pascal", "Perl", "PHP",    "Prolog", "Python", "R",      "Ruby",
    "Rust",   "Scala",      "Scheme", "Smalltalk", "SQL", "Swift", "TypeScript", "Zig"};

class Window : public QWidget {
public:
    Window() {
        setWindowTitle(QStringLiteral("Quoril: suggestions"));
        auto* caption = new QLabel(QStringLiteral("&Languages"), this);
        tagEdit = new quoril::TagEdit(this);
        tagEdit->setPlaceholderText(QStringLiteral("Type a language"));
        caption->setBuddy(tagEdit);
        refusal = new QLabel(this);

        // A sorted model lets the completer find the matches by binary search.
        QStringList sorted = kLanguages;
        sorted.sort(Qt::CaseInsensitive);
        auto* model = new QStringListModel(sorted, this);
        auto* completer = new QCompleter(model, this);
        completer->setCaseSensitivity(Qt::CaseInsensitive);
        completer->setModelSorting(QCompleter::CaseInsensitivelySortedModel);
        tagEdit->setCompleter(completer);
        tagEdit->setCompletionsOnly(true);
        tagEdit->setDelimiters(quoril::TagEdit::Comma | quoril::TagEdit::Semicolon);  // "Objective C" has a blank

        connect(tagEdit, &quoril::TagEdit::tagRejected, refusal,
                [this](const QString& text, quoril::TagEdit::RejectReason reason) {
                    refusal->setText(QStringLiteral("\"%1\" refused: %2")
                                         .arg(text, QString::fromLatin1(QMetaEnum::fromType<quoril::TagEdit::RejectReason>().valueToKey(reason))));
                });
        connect(tagEdit, &quoril::TagEdit::tagsChanged, refusal, [this] { refusal->clear(); });

        auto* layout = new QVBoxLayout(this);
        layout->addWidget(caption);
        layout->addWidget(tagEdit);
        layout->addWidget(refusal);
        layout->addStretch(1);
    }

    quoril::TagEdit* tagEdit;
    QLabel* refusal;
};

/// A key as the user presses it, to whatever has the keyboard (the suggestions' popup never
/// takes it: the tag edit carries out its keys).
void press(int key, const QString& text = {}) {
    QWidget* target = QApplication::activePopupWidget() ? QApplication::activePopupWidget() : QApplication::focusWidget();
    if (!target) return;
    QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &down);
    QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &up);
}

void type(const QString& text) {
    for (const QChar c : text) press(0, QString(c));
}

void startTyping(Window& window) {
    window.show();
    window.activateWindow();
    window.tagEdit->setFocus();
    QApplication::processEvents();
}

int printTags(Window& window) {
    startTyping(window);
    type(QStringLiteral("py"));
    press(Qt::Key_Down);
    press(Qt::Key_Return);  // picks "Python"
    type(QStringLiteral("Cobra"));
    press(Qt::Key_Return);  // not a known language
    for (const QString& tag : window.tagEdit->tags()) std::printf("%s\n", tag.toUtf8().constData());
    std::printf("%s\n", window.refusal->text().toUtf8().constData());
    return 0;
}

int saveScreenshot(Window& window, const char* path) {
    window.resize(420, 160);
    window.tagEdit->setTags({QStringLiteral("C++"), QStringLiteral("Python")});
    startTyping(window);
    type(QStringLiteral("ja"));
    QApplication::processEvents();
    // The window with the popup drawn where it shows, below the editor.
    QPixmap picture = window.grab();
    if (QWidget* popup = window.tagEdit->completer()->popup(); popup && popup->isVisible()) {
        QPainter painter(&picture);
        painter.drawPixmap(window.mapFromGlobal(popup->mapToGlobal(QPoint(0, 0))), popup->grab());
    }
    if (!picture.save(QString::fromLocal8Bit(path), "PNG")) {
        std::fprintf(stderr, "quoril-suggestions: cannot write %s\n", path);
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    Window window;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--print") == 0) return printTags(window);
        if (std::strcmp(argv[i], "--screenshot") == 0 && i + 1 < argc) {
            QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
            return saveScreenshot(window, argv[i + 1]);
        }
    }
    window.show();
    return app.exec();
}
