// A Qt Quick window with a TagField, loaded from Main.qml by a QQmlApplicationEngine that imports
// the module Quoril from where the package installed it.
//
//   quoril-qml                        the window
//   quoril-qml --self-test            types "lime" and Enter into the field, prints its tags one
//                                     per line, exits (non-zero when lime did not become a tag)
//   quoril-qml --screenshot FILE      saves a PNG of the window in the Fusion style (offscreen
//                                     without a display)
#include <QCommandLineParser>
#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QImage>
#include <QKeyEvent>
#include <QQmlApplicationEngine>
#include <QQuickStyle>
#include <QQuickWindow>

#include <cstdio>

namespace {

/// Makes the window the active one and waits (up to five seconds) until the focus item has the
/// keyboard, as a user's window has it before the user types.
bool activate(QQuickWindow* window) {
    window->requestActivate();
    QDeadlineTimer deadline(5000);
    while (!(window->isActive() && window->activeFocusItem()) && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    return window->activeFocusItem() != nullptr;
}

/// Types text and Enter as the keyboard would, to whatever has the window's focus.
void type(QQuickWindow* window, const QString& text) {
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QGuiApplication::sendEvent(window, &press);
    }
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QGuiApplication::sendEvent(window, &enter);
}

}  // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    QCommandLineParser parser;
    const QCommandLineOption selfTestOption(QStringLiteral("self-test"), QStringLiteral("Type a tag, print the tags, exit."));
    const QCommandLineOption screenshotOption(QStringLiteral("screenshot"), QStringLiteral("Save a picture of the window."),
                                              QStringLiteral("file"));
    parser.addOptions({selfTestOption, screenshotOption});
    parser.process(app);
    const bool selfTest = parser.isSet(selfTestOption);
    const QString screenshot = parser.value(screenshotOption);
    QQuickStyle::setStyle(QStringLiteral("Fusion"));

    QQmlApplicationEngine engine;
    // Where `cmake --install` put the module: the package tells it (QUORIL_QML_IMPORT_PATH).
    engine.addImportPath(QStringLiteral(QUORIL_QML_IMPORT_PATH));
    engine.load(QUrl(QStringLiteral("qrc:/Main.qml")));
    if (engine.rootObjects().isEmpty()) return 1;
    auto* window = qobject_cast<QQuickWindow*>(engine.rootObjects().first());
    if (!window) return 1;

    if (selfTest) {
        if (!activate(window)) return 1;
        type(window, QStringLiteral("lime"));
        const QStringList tags = window->findChild<QObject*>(QStringLiteral("field"))->property("tags").toStringList();
        for (const QString& tag : tags) std::printf("%s\n", qPrintable(tag));
        return tags.endsWith(QStringLiteral("lime")) ? 0 : 1;
    }
    if (!screenshot.isEmpty()) {
        activate(window);
        type(window, QStringLiteral("passion\u00a0fruit"));
        const QImage image = window->grabWindow();
        return image.save(screenshot) ? 0 : 1;
    }
    return app.exec();
}
