// A window as a screen reader user meets tag fields in a form, for tests/accessibility/
// orca_test.py: a "Name" line edit first, then a TagEdit with its "&Tags" label as buddy, a
// placeholder and suggestions from a QCompleter (words starting with e, which the test types
// only when it means the popup to open), then a "&Colours" TagEdit on an item model whose
// second row, blue, is disabled. It tells on its standard output each focus change,
// "focus: OBJECTNAME" (or "focus: none"), so that the test sees a focus that moves when nobody
// moved it, and "popup: shown" and "popup: hidden" as the suggestions come and go. A line
// "ping N" on its standard input is answered "pong N" once every event the window system sent
// before it, and everything those events set going, has been handled: the test knows then
// that what the program had to tell a screen reader of its keys is told.
#include <quoril/TagEdit.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QEvent>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSocketNotifier>
#include <QStandardItemModel>
#include <QWidget>

#include <cstdio>

#include <unistd.h>

namespace {

void Print(const char* line) {
    std::printf("%s\n", line);
    std::fflush(stdout);
}

/// Answers the pings on standard input.
class PingAnswer : public QObject {
public:
    explicit PingAnswer(QObject* parent) : QObject(parent), notifier_(STDIN_FILENO, QSocketNotifier::Read, this) {
        connect(&notifier_, &QSocketNotifier::activated, this, [this] { Read(); });
    }

private:
    void Read() {
        char chunk[256];
        const ssize_t got = ::read(STDIN_FILENO, chunk, sizeof chunk);
        if (got <= 0) {
            notifier_.setEnabled(false);  // the test went
            return;
        }
        pending_.append(chunk, got);
        for (qsizetype end = pending_.indexOf('\n'); end >= 0; end = pending_.indexOf('\n')) {
            const QByteArray line = pending_.left(end).trimmed();
            pending_.remove(0, end + 1);
            if (!line.startsWith("ping ")) continue;
            // The window system's events sent so far (the keys) are read and handled; what they
            // posted (the widget tells a screen reader once the event is over) comes before
            // the answer, posted after it.
            QGuiApplication::sync();
            const QByteArray answer = "pong " + line.mid(5);
            QMetaObject::invokeMethod(this, [answer] { Print(answer.constData()); }, Qt::QueuedConnection);
        }
    }

    QSocketNotifier notifier_;
    QByteArray pending_;
};

/// Tells when the suggestions' popup shows and hides.
class PopupReport : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show) Print("popup: shown");
        if (event->type() == QEvent::Hide) Print("popup: hidden");
        return QObject::eventFilter(watched, event);
    }
};

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.setObjectName(QStringLiteral("window"));
    window.setWindowTitle(QStringLiteral("Tag form"));
    auto* layout = new QFormLayout(&window);
    auto* name = new QLineEdit(&window);
    name->setObjectName(QStringLiteral("name"));
    layout->addRow(QStringLiteral("&Name"), name);

    auto* tags = new quoril::TagEdit(&window);
    tags->setObjectName(QStringLiteral("tags"));
    tags->setPlaceholderText(QStringLiteral("Type a tag, then Enter"));
    auto* completer = new QCompleter(QStringList{"echo", "epsilon", "eta"}, tags);
    completer->setCaseSensitivity(Qt::CaseInsensitive);
    tags->setCompleter(completer);
    completer->popup()->installEventFilter(new PopupReport(completer));
    auto* tagsLabel = new QLabel(QStringLiteral("&Tags"), &window);
    tagsLabel->setBuddy(tags);
    layout->addRow(tagsLabel, tags);

    auto* colours = new quoril::TagEdit(&window);
    colours->setObjectName(QStringLiteral("colours"));
    auto* model = new QStandardItemModel(colours);
    model->appendRow(new QStandardItem(QStringLiteral("red")));
    auto* blue = new QStandardItem(QStringLiteral("blue"));
    blue->setEnabled(false);  // the program's: the user cannot remove it
    model->appendRow(blue);
    colours->setModel(model);
    auto* coloursLabel = new QLabel(QStringLiteral("&Colours"), &window);
    coloursLabel->setBuddy(colours);
    layout->addRow(coloursLabel, colours);

    QObject::connect(&app, &QApplication::focusChanged, [](QWidget*, QWidget* now) {
        const QByteArray who = "focus: " + (now ? now->objectName().toUtf8() : QByteArray("none"));
        Print(who.constData());
    });
    new PingAnswer(&app);
    window.resize(360, 200);
    name->setFocus();
    window.show();
    return app.exec();
}
