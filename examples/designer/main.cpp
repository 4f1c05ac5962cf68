// A form made in Qt Designer with the Quoril plugin, compiled by uic.
//
//   quoril-designer-form           the form
//   quoril-designer-form --print   prints the tags the form starts with, one per line, and exits
#include "ui_TagForm.h"

#include <QApplication>
#include <QWidget>

#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget form;
    Ui::TagForm ui;
    ui.setupUi(&form);

    if (argc > 1 && std::strcmp(argv[1], "--print") == 0) {
        for (const QString& tag : ui.tagEdit->tags()) std::printf("%s\n", tag.toUtf8().constData());
        return 0;
    }
    form.show();
    return app.exec();
}
