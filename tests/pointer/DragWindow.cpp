// Two quoril::TagEdits and a line edit in one window, for dragging tags with the real pointer
// (tests/pointer/drag_test.py): nothing but the widget's public header. The first field holds
// a, b, c, d and has the keyboard focus, the second x, y. The program tells its driver, on its
// standard output, one line each:
//   place NAME X Y        where to point, in screen coordinates, once the window is active:
//                         first.tag0 .. first.tag3 (a tag's caption), first.before3 (the gap
//                         before d), second.tag0, second.tag1, line (the line edit's middle)
//   area X Y W H          the first field on screen, for its pictures
//   pressed               a mouse button's press, once the widget has handled it
//   moved X Y             a move of the pointer that reached a widget of the window
//   released TAGS | TAGS  a release, once handled: the two fields' tags
#include <quoril/TagEdit.h>

#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

#include <cstdio>

namespace {

void Tell(const QString& line) {
    std::printf("%s\n", line.toUtf8().constData());
    std::fflush(stdout);
}

QString PointLine(const QString& name, const QPoint& global) {
    return QStringLiteral("place %1 %2 %3").arg(name).arg(global.x()).arg(global.y());
}

/// Reports what the pointer does to the window's widgets, after the widget it reached has
/// handled it.
class PointerReport : public QObject {
public:
    PointerReport(QWidget* window, quoril::TagEdit* first, quoril::TagEdit* second, QLineEdit* line)
        : window_(window), first_(first), second_(second), line_(line) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == window_ && event->type() == QEvent::WindowActivate) {
            // Later: the layout has placed the widgets by then.
            QTimer::singleShot(0, this, [this] { TellPlaces(); });
        }
        if (!watched->isWidgetType()) return false;
        switch (event->type()) {
            case QEvent::MouseButtonPress: Later(QStringLiteral("pressed")); break;
            case QEvent::MouseMove: {
                const QPoint at = static_cast<QMouseEvent*>(event)->globalPosition().toPoint();
                if (at != lastMove_) Later(QStringLiteral("moved %1 %2").arg(at.x()).arg(at.y()));
                lastMove_ = at;
                break;
            }
            case QEvent::MouseButtonRelease:
                QTimer::singleShot(0, this, [this] {
                    Tell(QStringLiteral("released ") + first_->tags().join(u',') + QStringLiteral(" | ") +
                         second_->tags().join(u','));
                });
                break;
            default: break;
        }
        return false;
    }

private:
    void Later(const QString& line) {
        QTimer::singleShot(0, this, [line] { Tell(line); });
    }
    void TellPlaces() {
        if (told_) return;
        told_ = true;
        for (int i = 0; i < first_->count(); ++i) {
            const QRect r = first_->tagRect(i);
            Tell(PointLine(QStringLiteral("first.tag%1").arg(i), first_->mapToGlobal(QPoint(r.left() + 3, r.center().y()))));
        }
        const QRect d = first_->tagRect(3);
        Tell(PointLine(QStringLiteral("first.before3"), first_->mapToGlobal(QPoint(d.left() + 1, d.center().y()))));
        for (int i = 0; i < second_->count(); ++i) {
            const QRect r = second_->tagRect(i);
            Tell(PointLine(QStringLiteral("second.tag%1").arg(i), second_->mapToGlobal(QPoint(r.left() + 3, r.center().y()))));
        }
        Tell(PointLine(QStringLiteral("line"), line_->mapToGlobal(line_->rect().center())));
        const QPoint corner = first_->mapToGlobal(QPoint(0, 0));
        Tell(QStringLiteral("area %1 %2 %3 %4").arg(corner.x()).arg(corner.y()).arg(first_->width()).arg(first_->height()));
    }

    QWidget* window_;
    quoril::TagEdit* first_;
    quoril::TagEdit* second_;
    QLineEdit* line_;
    QPoint lastMove_;
    bool told_ = false;
};

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("TagEdit drag window"));
    auto* layout = new QVBoxLayout(&window);
    auto* first = new quoril::TagEdit(&window);
    first->setTags({"a", "b", "c", "d"});
    auto* second = new quoril::TagEdit(&window);
    second->setTags({"x", "y"});
    auto* line = new QLineEdit(&window);
    layout->addWidget(first);
    layout->addWidget(second);
    layout->addWidget(line);
    layout->addStretch();
    window.resize(320, 220);
    window.move(0, 0);
    PointerReport report(&window, first, second, line);
    app.installEventFilter(&report);
    first->setFocus();
    window.show();
    return app.exec();
}
