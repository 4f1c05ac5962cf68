// A window as a screen reader user meets a tag field in a form: a "Name" line edit first, then
// the TagEdit with its "&Tags" label as buddy and a placeholder, for tests/accessibility/
// orca_test.py. It tells on its standard output each focus change, "focus: OBJECTNAME" (or
// "focus: none"), so that the test sees a focus that moves when nobody moved it.
#include <quoril/TagEdit.h>

#include <QApplication>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QWidget>

#include <cstdio>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.setObjectName(QStringLiteral("window"));
    window.setWindowTitle(QStringLiteral("Tag form"));
    auto* layout = new QFormLayout(&window);
    auto* name = new QLineEdit(&window);
    name->setObjectName(QStringLiteral("name"));
    auto* tags = new quoril::TagEdit(&window);
    tags->setObjectName(QStringLiteral("tags"));
    tags->setPlaceholderText(QStringLiteral("Type a tag, then Enter"));
    auto* label = new QLabel(QStringLiteral("&Tags"), &window);
    label->setBuddy(tags);
    layout->addRow(QStringLiteral("&Name"), name);
    layout->addRow(label, tags);
    QObject::connect(&app, &QApplication::focusChanged, [](QWidget*, QWidget* now) {
        const QByteArray who = now ? now->objectName().toUtf8() : QByteArray("none");
        std::printf("focus: %s\n", who.constData());
        std::fflush(stdout);
    });
    window.resize(360, 140);
    name->setFocus();
    window.show();
    return app.exec();
}
