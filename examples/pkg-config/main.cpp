// Builds a list through the widget's calls and prints it one tag per line:
//   one, two, three; "three" moved to the front; "four" inserted second; "one" removed.
#include <quoril/TagEdit.h>

#include <QApplication>

#include <cstdio>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    quoril::TagEdit tagEdit;
    for (const char* tag : {"one", "two", "three"}) tagEdit.addTag(QString::fromUtf8(tag));
    tagEdit.moveTag(2, 0);
    tagEdit.insertTag(1, QStringLiteral("four"));
    tagEdit.removeTag(tagEdit.tags().indexOf(QStringLiteral("one")));
    for (const QString& tag : tagEdit.tags()) std::printf("%s\n", tag.toUtf8().constData());
    return 0;
}
