// The program's start as main() runs it, ended after the main menu's first paint: one of the two
// programs the start-up benchmark times from process start to first paint. Prints the menu's
// size ("1024x768"). Exit code 0 when the menu painted, 3 when a question was asked (a timed
// start must meet none), 1 when the start failed. With QM_MENU_SHOT set to a file name, the
// painted menu is saved there as an image (and the screen beside it, "-screen"), to look at.
#include "app/register_all.h"
#include "platform/prompts.h"
#include "shell/globals.h"
#include "shell/screen_registry.h"
#include "shell/start_up.h"
#include <QApplication>
#include <QDir>
#include <QFont>
#include <QPixmap>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <unistd.h>

namespace {
[[noreturn]] void refuse(const QString& what) {
    std::fprintf(stderr, "start-up asked: %s\n", qPrintable(what));
    std::fflush(stderr);
    ::_exit(3);
}

class RefusingPrompts : public qm::Prompts {
public:
    int message(const QString& text, qm::MsgButtons, qm::MsgIcon, const QString&, int) override { refuse(text); }
    QString input(const QString& prompt, const QString&, const QString&) override { refuse(prompt); }
    bool errorScreen(const qm::ErrorScreenRequest& r) override { refuse(r.text); }
    int choose(const QString&, const QString& text, const QString&, const QStringList&) override { refuse(text); }
};

// Ends the process once the menu's first paint has run (the whole window drawn and shown),
// before anything else can run.
class MenuPainted : public QObject {
public:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (!m_seen && e->type() == QEvent::Paint && o->isWidgetType() && o->objectName() == u"FRMQEP") {
            m_seen = true;
            auto* menu = static_cast<QWidget*>(o);
            const QSize s = menu->size();
            QTimer::singleShot(0, [s, menu] {
                if (const QString shot = qEnvironmentVariable("QM_MENU_SHOT"); !shot.isEmpty()) {
                    menu->grab().save(shot);
                    if (QScreen* screen = menu->screen())
                        screen->grabWindow(0).save(QString(shot).insert(shot.lastIndexOf(u'.'), QStringLiteral("-screen")));
                }
                std::printf("%dx%d\n", s.width(), s.height());
                std::fflush(stdout);
                ::_exit(0);
            });
        }
        return false;
    }

private:
    bool m_seen = false;
};
} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    MenuPainted painted;
    app.installEventFilter(&painted);
    QApplication::setApplicationName(QStringLiteral("Quillmere"));
    QApplication::setOrganizationName(QStringLiteral("Quillmere"));
    for (const char* name : {"MS LineDraw", "Terminal"})
        QFont::insertSubstitutions(QString::fromLatin1(name), {QStringLiteral("DejaVu Sans Mono"), QStringLiteral("Monospace")});
    static RefusingPrompts prompts;
    qm::setPrompts(&prompts);
    qm::qep().StartFolder = QDir::currentPath();
    qm::registerAllScreens();
    auto* open = qobject_cast<qm::qepopen*>(qm::ScreenRegistry::load(QStringLiteral("qepopen")));
    if (!open || !open->start())
        return 1;
    return app.exec();
}
