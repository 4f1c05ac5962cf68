// A plain Qt window holding one quoril::TagEdit with the keyboard focus, for driving the widget
// from outside (tests/inputmethod/ime_test.py): nothing but the widget's public header.
#include <quoril/TagEdit.h>

#include <QApplication>
#include <QVBoxLayout>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("TagEdit window"));
    auto* layout = new QVBoxLayout(&window);
    auto* tags = new quoril::TagEdit(&window);
    tags->setAccessibleName(QStringLiteral("Tags"));
    layout->addWidget(tags);
    window.resize(320, 120);
    tags->setFocus();
    window.show();
    return app.exec();
}
