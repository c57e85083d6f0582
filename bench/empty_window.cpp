// An empty window of a given size ("1024x768") to the end of its first paint: what the start-up
// benchmark compares the program's start with. Exit code 0 when it painted.
#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <unistd.h>

namespace {
class FirstPaint : public QObject {
public:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (!m_seen && e->type() == QEvent::Paint && o->isWidgetType() && static_cast<QWidget*>(o)->isWindow()) {
            m_seen = true;
            QTimer::singleShot(0, [] { ::_exit(0); }); // once the paint has run
        }
        return false;
    }

private:
    bool m_seen = false;
};
} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    FirstPaint painted;
    app.installEventFilter(&painted);
    const QStringList size = QString::fromLocal8Bit(argc > 1 ? argv[1] : "640x480").split(u'x');
    QWidget w;
    w.setWindowTitle(QStringLiteral("Empty"));
    w.resize(size.value(0).toInt(), size.value(1).toInt());
    w.show();
    return app.exec();
}
