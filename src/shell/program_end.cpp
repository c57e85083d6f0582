#include "shell/program_end.h"
#include "shell/screen_registry.h"
#include "shell/screen_services.h"
#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <exception>
#include <unistd.h>

namespace qm {

namespace {

int& rescues() {
    static int n = 0;
    return n;
}

bool& endingFlag() {
    static bool ending = false;
    return ending;
}

void writeLine(const QString& text) {
    const QByteArray line = QStringLiteral("Quillmere: %1\n").arg(text).toLocal8Bit();
    std::fwrite(line.constData(), 1, size_t(line.size()), stderr);
    std::fflush(stderr);
}

bool aWindowIsOnView() {
    if (QApplication::activeModalWidget() || QApplication::activePopupWidget())
        return true;
    const auto windows = QApplication::topLevelWidgets();
    for (const QWidget* w : windows) {
        const Qt::WindowType type = w->windowType();
        if (w->isVisible() && (type == Qt::Window || type == Qt::Dialog || type == Qt::Sheet))
            return true;
    }
    return false;
}

// The window a user comes back to: the launcher until the menu has been opened, then the menu
// (or the panel the last screen came from).
void showHomeWindow() {
    if (ScreenRegistry::find(QStringLiteral("FRMQEP"))) {
        ShowReturnMenu();
    } else if (ScreenRegistry::has(QStringLiteral("FrmDemo"))) {
        ScreenRegistry::show(QStringLiteral("FrmDemo"));
    }
    if (!aWindowIsOnView()) {
        writeLine(QStringLiteral("no window could be shown again after the last one closed; the program ends."));
        quitProgram(1);
    }
}

class WindowWatch : public QObject {
public:
    explicit WindowWatch(QObject* parent) : QObject(parent) {
        m_check.setSingleShot(true);
        // A window hidden while the next one is being opened is not the last: the check waits
        // for the events already queued, and looks twice.
        m_check.setInterval(50);
        connect(&m_check, &QTimer::timeout, this, [this] { check(); });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type type = event->type();
        if ((type == QEvent::Hide || type == QEvent::Close) && watched->isWidgetType() &&
            static_cast<QWidget*>(watched)->isWindow() && !endingFlag()) {
            m_seen = false;
            m_check.start();
        }
        return false;
    }

private:
    void check() {
        if (endingFlag() || aWindowIsOnView())
            return;
        if (!m_seen) {
            m_seen = true;
            m_check.start();
            return;
        }
        m_seen = false;
        ++rescues();
        writeLine(QStringLiteral("a window closed with no other on view; the menu is shown again."));
        showHomeWindow();
    }

    QTimer m_check;
    bool m_seen = false;
};

const char* signalName(int sig) {
    switch (sig) {
    case SIGTERM: return "SIGTERM, asked to end";
    case SIGHUP: return "SIGHUP, its terminal or session closed";
    case SIGINT: return "SIGINT, interrupted";
    case SIGQUIT: return "SIGQUIT";
    case SIGSEGV: return "SIGSEGV, a fault in the program";
    case SIGBUS: return "SIGBUS, a fault in the program";
    case SIGFPE: return "SIGFPE, a fault in the program";
    case SIGILL: return "SIGILL, a fault in the program";
    case SIGABRT: return "SIGABRT, the program stopped itself";
    default: return "a signal";
    }
}

constexpr int kWatchedSignals[] = {SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

// Only what is safe inside a signal handler: a fixed text and write(); then the signal's own
// action, so a fault still leaves its core and its line in the system's log.
extern "C" void onEndingSignal(int sig) {
    const char* head = "Quillmere: ended by signal ";
    const char* name = signalName(sig);
    ssize_t ignored = ::write(STDERR_FILENO, head, std::strlen(head));
    ignored = ::write(STDERR_FILENO, name, std::strlen(name));
    ignored = ::write(STDERR_FILENO, "\n", 1);
    (void)ignored;
    std::signal(sig, SIG_DFL);
    std::raise(sig);
}

} // namespace

void quitProgram(int status, bool afterEvents) {
    endingFlag() = true;
    if (afterEvents)
        QMetaObject::invokeMethod(qApp, [status] { QCoreApplication::exit(status); }, Qt::QueuedConnection);
    else
        QCoreApplication::exit(status);
}

bool programEnding() { return endingFlag(); }

int windowWatchRescues() { return rescues(); }

void installWindowWatch() {
    QApplication::setQuitOnLastWindowClosed(false);
    static QPointer<WindowWatch> watch;
    if (!watch) {
        watch = new WindowWatch(qApp);
        qApp->installEventFilter(watch);
    }
}

void installEndGuard() {
    installWindowWatch();
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, [] {
        if (!endingFlag())
            writeLine(QStringLiteral("the program was asked to end by something other than Terminate."));
    });
    std::set_terminate([] {
        QString why = QStringLiteral("an error nobody caught");
        if (std::exception_ptr e = std::current_exception()) {
            try {
                std::rethrow_exception(e);
            } catch (const std::exception& x) {
                why += QStringLiteral(" (%1)").arg(QString::fromLocal8Bit(x.what()));
            } catch (...) {
            }
        }
        writeLine(QStringLiteral("ended by %1.").arg(why));
        std::signal(SIGABRT, SIG_DFL); // the line is written; abort's own would be a second
        std::abort();
    });
    // Only where the signal would end the program unheard: a handler already there (the
    // sanitizers' own) or an ignored signal (nohup) stays as it is.
    for (int sig : kWatchedSignals) {
        struct sigaction now {};
        if (sigaction(sig, nullptr, &now) == 0 && !(now.sa_flags & SA_SIGINFO) && now.sa_handler == SIG_DFL)
            std::signal(sig, onEndingSignal);
    }
}

} // namespace qm
