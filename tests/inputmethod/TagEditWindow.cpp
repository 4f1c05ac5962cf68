// A plain Qt window holding one quoril::TagEdit with the keyboard focus, for driving the widget
// from outside (tests/inputmethod/ime_test.py): nothing but the widget's public header.
//   tagedit_window [--tags WORD,WORD,...] [--suggest WORD,WORD,...]
// With --tags the widget starts with those tags.
// With --suggest the widget offers those words from a QCompleter that ignores case, and the
// program tells on its standard output what the suggestions' popup shows each time that
// changes: "popup: WORD,WORD" while it is open, "popup closed" once it closes, and after the
// first where on the screen each of its rows is, to be clicked: "row WORD at X,Y". The popup's
// window is no child of the application in the accessibility tree, so it is told here, read
// from the popup itself.
#include <quoril/TagEdit.h>

#include <QAbstractItemModel>
#include <QApplication>
#include <QCommandLineParser>
#include <QCompleter>
#include <QEvent>
#include <QListView>
#include <QVBoxLayout>
#include <QWidget>

#include <cstdio>

namespace {

class PopupReport : public QObject {
public:
    explicit PopupReport(QCompleter* completer) : QObject(completer), completer_(completer) {
        completer->popup()->installEventFilter(this);
        // A new prefix resets the completion model; the widget then hides the rows of tags it
        // holds already. Read once the event that did it is over.
        QAbstractItemModel* completions = completer->completionModel();
        const auto later = [this] { QMetaObject::invokeMethod(this, [this] { Report(); }, Qt::QueuedConnection); };
        connect(completions, &QAbstractItemModel::modelReset, this, later);
        connect(completions, &QAbstractItemModel::layoutChanged, this, later);
        connect(completions, &QAbstractItemModel::rowsInserted, this, later);
        connect(completions, &QAbstractItemModel::rowsRemoved, this, later);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show) Report();
        if (event->type() == QEvent::Hide) (void)Tell(QStringLiteral("popup closed"));
        return QObject::eventFilter(watched, event);
    }

private:
    void Report() {
        auto* view = qobject_cast<QListView*>(completer_->popup());
        if (!view || !view->isVisible()) {
            (void)Tell(QStringLiteral("popup closed"));
            return;
        }
        QStringList shown;
        const int column = completer_->completionColumn();
        for (int row = 0; row < view->model()->rowCount(); ++row)
            if (!view->isRowHidden(row)) shown << view->model()->index(row, column).data().toString();
        if (!Tell(QStringLiteral("popup: ") + shown.join(QLatin1Char(',')))) return;
        // The shown rows stand one under the other from the top of the view, one row high each.
        const int height = view->sizeHintForRow(0);
        QWidget* viewport = view->viewport();
        for (int i = 0; i < shown.size(); ++i) {
            const QPoint at = viewport->mapToGlobal(QPoint(viewport->width() / 2, height * i + height / 2));
            Print(QStringLiteral("row %1 at %2,%3").arg(shown[i]).arg(at.x()).arg(at.y()));
        }
    }
    bool Tell(const QString& line) {
        if (line == told_) return false;
        told_ = line;
        Print(line);
        return true;
    }
    static void Print(const QString& line) {
        std::printf("%s\n", line.toUtf8().constData());
        std::fflush(stdout);
    }

    QCompleter* completer_;
    QString told_ = QStringLiteral("popup closed");
};

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QCommandLineParser options;
    const QCommandLineOption suggest(QStringLiteral("suggest"), QStringLiteral("Words to suggest, comma-delimited."),
                                     QStringLiteral("words"));
    options.addOption(suggest);
    const QCommandLineOption tagsToStart(QStringLiteral("tags"), QStringLiteral("Tags to start with, comma-delimited."),
                                         QStringLiteral("words"));
    options.addOption(tagsToStart);
    options.process(app);

    QWidget window;
    window.setWindowTitle(QStringLiteral("TagEdit window"));
    auto* layout = new QVBoxLayout(&window);
    auto* tags = new quoril::TagEdit(&window);
    tags->setAccessibleName(QStringLiteral("Tags"));
    tags->setTags(options.value(tagsToStart).split(QLatin1Char(','), Qt::SkipEmptyParts));
    if (options.isSet(suggest)) {
        auto* completer = new QCompleter(options.value(suggest).split(QLatin1Char(','), Qt::SkipEmptyParts), tags);
        completer->setCaseSensitivity(Qt::CaseInsensitive);
        tags->setCompleter(completer);
        new PopupReport(completer);
    }
    layout->addWidget(tags);
    window.resize(320, 120);
    tags->setFocus();
    window.show();
    return app.exec();
}
