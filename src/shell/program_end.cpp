#include "shell/program_end.h"
#include "shell/screen_registry.h"
#include "shell/screen_services.h"
#include <QApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <csignal>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <exception>
#include <dlfcn.h>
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
        // While the start-up runs, its questions and warnings may be the only windows; it
        // shows the launcher or the menu itself.
        if (endingFlag() || aWindowIsOnView() || ScreenRegistry::find(QStringLiteral("qepopen")))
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

// Every signal whose own action ends the program, each with what it means to the office.
struct EndingSignal {
    int sig;
    const char* said;
};
constexpr EndingSignal kEndingSignals[] = {
    {SIGTERM, "SIGTERM, asked to end"},
    {SIGHUP, "SIGHUP, its terminal or session closed"},
    {SIGINT, "SIGINT, interrupted"},
    {SIGQUIT, "SIGQUIT, asked to quit at once (Ctrl+\\ in its terminal)"},
    {SIGSEGV, "SIGSEGV, a fault in the program"},
    {SIGBUS, "SIGBUS, a fault in the program"},
    {SIGFPE, "SIGFPE, a fault in the program"},
    {SIGILL, "SIGILL, a fault in the program"},
    {SIGABRT, "SIGABRT, the program stopped itself"},
    {SIGTRAP, "SIGTRAP, a fault in the program"},
    {SIGSYS, "SIGSYS, a fault in the program"},
    {SIGPIPE, "SIGPIPE, it wrote to a pipe or connection that nobody reads any more"},
    {SIGUSR1, "SIGUSR1, sent by another program"},
    {SIGUSR2, "SIGUSR2, sent by another program"},
    {SIGALRM, "SIGALRM, a timer ran out"},
    {SIGVTALRM, "SIGVTALRM, a timer ran out"},
    {SIGPROF, "SIGPROF, a timer ran out"},
    {SIGXCPU, "SIGXCPU, it used up the processor time it is allowed"},
    {SIGXFSZ, "SIGXFSZ, a file grew past the size it is allowed"},
    {SIGIO, "SIGIO, input or output became possible on a file it had not asked to be told of"},
    {SIGPWR, "SIGPWR, the power is failing"},
    {SIGSTKFLT, "SIGSTKFLT, a fault in the program"},
};

// Only what is safe inside a signal handler: fixed texts and write(); then the signal's own
// action, so a fault still leaves its core and its line in the system's log.
void writeSafely(const char* text) {
    ssize_t ignored = ::write(STDERR_FILENO, text, std::strlen(text));
    (void)ignored;
}

extern "C" void onEndingSignal(int sig) {
    writeSafely("Quillmere: ended by signal ");
    const char* said = nullptr;
    for (const EndingSignal& e : kEndingSignals)
        if (e.sig == sig)
            said = e.said;
    if (said) {
        writeSafely(said);
    } else {
        // A real-time signal: its number.
        char number[12];
        char* digits = number + sizeof number;
        *--digits = 0;
        unsigned v = unsigned(sig);
        do {
            *--digits = char('0' + v % 10);
            v /= 10;
        } while (v > 0);
        writeSafely(digits);
        writeSafely(", sent by another program");
    }
    writeSafely("\n");
    std::signal(sig, SIG_DFL);
    std::raise(sig);
}

// Whether the program's connection to its X display has broken (the X server ended or could no
// longer be reached): the platform then ends the program by exit() itself, past every end of
// its own. Asked of the connection library the platform loaded, so nothing else is linked.
bool displayConnectionBroken() {
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    auto* x11 = app ? app->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    void* library = connection ? ::dlopen("libxcb.so.1", RTLD_LAZY | RTLD_NOLOAD) : nullptr;
    if (!library)
        return false;
    using HasError = int (*)(xcb_connection_t*);
    const auto hasError = reinterpret_cast<HasError>(::dlsym(library, "xcb_connection_has_error"));
    const bool broken = hasError && hasError(connection) != 0;
    ::dlclose(library);
    return broken;
}

bool& eventLoopEnded() {
    static bool ended = false;
    return ended;
}

// An exit() that came through none of the program's own ends.
extern "C" void onExitCall() {
    if (endingFlag() || eventLoopEnded())
        return;
    writeLine(displayConnectionBroken()
                  ? QStringLiteral("the connection to its display was lost (the X server ended or cannot be reached); the program ends.")
                  : QStringLiteral("ended by a library's call to exit, not by Terminate."));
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
        eventLoopEnded() = true;
        if (!endingFlag())
            writeLine(QStringLiteral("the program was asked to end by something other than Terminate."));
    });
    std::atexit(onExitCall);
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
    auto watch = [](int sig) {
        struct sigaction now {};
        if (sigaction(sig, nullptr, &now) == 0 && !(now.sa_flags & SA_SIGINFO) && now.sa_handler == SIG_DFL)
            std::signal(sig, onEndingSignal);
    };
    for (const EndingSignal& e : kEndingSignals)
        watch(e.sig);
    for (int sig = SIGRTMIN; sig <= SIGRTMAX; ++sig)
        watch(sig);
}

} // namespace qm
