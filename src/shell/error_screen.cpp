/*
 * Turns a failed step's error into a message, a wait and a verdict. showErrorScreen collects the
 * option code, file name and retry count from the program state and the hooks, and decideError
 * picks the outcome from them without touching any state. The request then goes through prompts(),
 * and showErrorWindow displays it in one window kept for the whole run. The verdict is both
 * returned, for runStep to repeat, skip or leave the step, and stored in ErrorVerdict. The waits
 * let events run, so other handlers of the program can run before showErrorScreen returns.
 */
#include "shell/error_screen.h"
#include "base/runtime_numbers.h"
#include "platform/prompts.h"
#include "shell/form_position.h"
#include "shell/globals.h"
#include "shell/screen_base.h"
#include <algorithm>
#include <utility>
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QHBoxLayout>
#include <QStyle>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QThread>
#include <QWindow>
#include <QVBoxLayout>

namespace qm {
namespace {
// Shared by errors 380, 438 and 484: two failures of one kind and two of another add up to four. A
// step that later succeeds does not lower it; here only resetErrorRetryCount sets it back.
int g_retryCount = 0;
int g_retryWaitMs = 2000;
const QString kCrLf = QStringLiteral("\r\n");
} // namespace

// One set for the whole program, made at the first call. Each hook stays empty until it is set, so
// a caller tests it before calling it.
ErrorScreenHooks& errorScreenHooks() {
    static ErrorScreenHooks h;
    return h;
}

int errorRetryCount() { return g_retryCount; }
void resetErrorRetryCount() { g_retryCount = 0; }
void setRetryWaitMilliseconds(int ms) { g_retryWaitMs = ms; }

// Source first, description third; the "line" is the step number that runStep put into the error.
QString shortErrorReport(const QepError& e, const QString& optionCode) {
    return e.source().toUpper() + QStringLiteral(" routine ") + optionCode + kCrLf + QStringLiteral("Error - ")
        + numberText(e.number()) + kCrLf + e.description() + kCrLf + QStringLiteral("in line ") + numberText(e.step());
}

QString fullErrorReport(const QepError& e, const QString& optionCode) {
    return e.description() + kCrLf + e.source().toUpper() + kCrLf + QStringLiteral("Routine ") + optionCode + kCrLf
        + QStringLiteral("Error - ") + numberText(e.number()) + kCrLf + QStringLiteral("in line ") + numberText(e.step());
}

// Within a case the tests run from the particular to the general and the first match returns, so
// their order matters. The braces fill text, box title, extra, verdict and asksReselect in that
// order; where the last is left out it stays false and no ReselectNotice is given.
ErrorDecision decideError(const QepError& e, const ErrorContext& c) {
    using X = ErrorDecision::Extra;
    const QString& name = c.fileName;
    const QString& code = c.optionCode;
    const QString error = QStringLiteral("QEP - Error");
    const QString warning = QStringLiteral("QEP - Warning");
    const QString needed = QStringLiteral("The file ") + name
        + QStringLiteral(" does not exist and is needed.  Please create it and reselect this routine.");
    switch (e.number()) {
    case 7: {
        const QString t = QStringLiteral("Print screen filled.  Select Next Block to continue printing.");
        return {t, {}, c.screenWindowEnabled ? X::NextBlockWait : X::None, VerdictRetry};
    }
    // Verdict 88 goes on with the next step only if the step's policy offers a skip; otherwise
    // runStep leaves, as for 99.
    case 52: return {needed, error, X::None, VerdictSkip, true};
    case 53:
        if (code == u"WPPD")
            return {QStringLiteral("The file ") + name + QStringLiteral(" does not exist. You must first create it using WPED."),
                    warning, X::None, VerdictGiveUp};
        if (code == u"WPED" && name == u"codes.doc")
            return {QStringLiteral("The file CODES.DOC does not exist and is used by this routine. Please create it by running option PC printing to a file."),
                    warning, X::None, VerdictWarned};
        if (code == u"BLEI")
            return {QStringLiteral("You must create your Billing codes file.  Run Finance option EC."), warning, X::None, VerdictWarned};
        // No ID file to start from: where it was looked for, which the start-up or the
        // launcher gives as the error's description.
        if ((code == u"open" || code == u"Demo") && name.compare(u"QEPDEMO.DAT", Qt::CaseInsensitive) == 0
            && e.description() != QepError::standardDescription(e.number()))
            return {needed + kCrLf + kCrLf + e.description(), error, X::None, VerdictGiveUp, true};
        // With option code "EEER" a missing file ends here with 80, which runStep returns as
        // Warned if the policy accepts warnings and as Left if not. A code that matches none of
        // these tests gets 99 below.
        if (code.startsWith(u"EE") || code == u"ATES")
            return {QStringLiteral("The file ") + name + QStringLiteral(" does not exist and is used by this routine.  Please remember to create it."),
                    warning, X::None, VerdictWarned};
        return {needed, error, X::None, VerdictGiveUp, true};
    case 70:
        return {QStringLiteral("Someone else is using the file ") + name + QStringLiteral(".  Please stand by."), {}, X::RetryWait,
                VerdictRetry};
    case 76:
        if (code == u"RCPT")
            return {kCrLf + kCrLf + QStringLiteral("The") + numberText(c.yearScrollValue) + QStringLiteral(" data has not been recorded."),
                    error, X::None, VerdictGiveUp};
        return {shortErrorReport(e, code), error, X::None, VerdictGiveUp};
    case 380:
        // The count already includes this failure, so failures one to three give 70 and the fourth
        // gives 99. Without this limit runStep would repeat a step that can't succeed forever.
        return {QStringLiteral("The font ") + c.printFontName + QStringLiteral(" is not installed on your system.  Please install it."),
                error, (c.activePrintForm >= 1 && c.activePrintForm <= 7) ? X::FontDialog : X::None,
                c.retryCount <= 3 ? VerdictRetry : VerdictGiveUp};
    case 438:
    case 484:
        return {shortErrorReport(e, code), error, X::None, c.retryCount <= 3 ? VerdictRetry : VerdictGiveUp};
    default:
        return {fullErrorReport(e, code), error, X::None, VerdictGiveUp};
    }
}

FRMTERR::FRMTERR(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FRMTERR"));
    setWindowTitle(QStringLiteral("QEP - Error"));
    auto* lay = new QVBoxLayout(this);
    // The icon stands beside the text and the buttons under it, so nothing covers the message.
    auto* body = new QHBoxLayout;
    imgIcon = new QLabel(this);
    imgIcon->setObjectName(QStringLiteral("imgIcon"));
    imgIcon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(32, 32));
    imgIcon->setAlignment(Qt::AlignTop);
    imgIcon->hide();
    body->addWidget(imgIcon, 0, Qt::AlignTop);
    Lbl1 = new QLabel(this);
    Lbl1->setObjectName(QStringLiteral("Lbl1"));
    Lbl1->setWordWrap(true);
    Lbl1->setMinimumWidth(360);
    // Lets the user select the message and copy it.
    Lbl1->setTextInteractionFlags(Qt::TextSelectableByMouse);
    body->addWidget(Lbl1, 1);
    lay->addLayout(body);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    cmdCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel->setToolTip(QStringLiteral("Stop waiting for the file and give up this step."));
    cmdCancel->hide();
    buttons->addWidget(cmdCancel);
    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->hide();
    buttons->addWidget(cmdOK);
    lay->addLayout(buttons);
    // The window is as tall as its wrapped text needs and no smaller: a smallest size taken
    // from the label's unwrapped minimum would let a window manager or a drag cut lines off.
    lay->setSizeConstraint(QLayout::SetFixedSize);
    // Cancel only sets a flag and does not close the window; the loop in showAndWait sees it on
    // its next turn.
    connect(cmdCancel, &QPushButton::clicked, this, [this] { m_cancelled = true; });
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);
}

// Blocks in exec() until the dialog is closed.
void FRMTERR::showAndAcknowledge(const QString& text, const QString& title) {
    Lbl1->setText(QString(text).replace(kCrLf, QStringLiteral("\n")));
    setWindowTitle(title);
    imgIcon->show();
    cmdCancel->hide();
    cmdOK->show();
    cmdOK->setDefault(true);
    cmdOK->setFocus();
    place();
    exec();
    // The same window serves the waits, which set neither icon, OK button nor title, so all three
    // go back to their waiting state here.
    imgIcon->hide();
    cmdOK->hide();
    setWindowTitle(QStringLiteral("QEP - Error"));
}

void FRMTERR::place() {
    // Below and to the right of the centre of the window it stands over (3000 and 1500 twips at
    // 15 twips a pixel, less over a window too small for that): the window that raised it, or
    // the screen where none is on view. It stays above that window and whole on the screen.
    adjustSize();
    QWidget* owner = questionOwner(this);
    QRect over;
    if (owner)
        over = outerFrame(owner);
    else if (QScreen* s = QApplication::primaryScreen())
        over = s->availableGeometry();
    const QSize outer = outerFrame(this).size();
    // A quarter of the width or height, up to 200 and 100 pixels: over a window 600 by 300 the
    // offset is 150 and 75.
    const QPoint offset(std::min(200, over.width() / 4), std::min(100, over.height() / 4));
    placeFrameAt(this, over.center() - QPoint(outer.width() / 2, outer.height() / 2) + offset);
    if (owner && owner->windowHandle()) {
        // A window never shown has no native window yet, and windowHandle() would be null on the
        // next line.
        create();
        windowHandle()->setTransientParent(owner->windowHandle());
    }
}

// Returns true when the time runs out and leaves the window on view for the caller to hide. With
// ms at 0 the loop is not entered at all.
bool FRMTERR::showAndWait(const QString& text, int ms, bool cancellable) {
    Lbl1->setText(QString(text).replace(kCrLf, QStringLiteral("\n")));
    cmdCancel->setVisible(cancellable);
    // Clears a Cancel left from an earlier wait, which would end this one at once.
    m_cancelled = false;
    place();
    show();
    raise();
    QElapsedTimer t;
    t.start();
    while (!m_cancelled && t.elapsed() < ms) {
        QApplication::processEvents(QEventLoop::AllEvents, 50);
        if (ms > 0)
            QThread::msleep(10);
    }
    return !m_cancelled;
}

namespace {
// Null when there is no QApplication, since a widget can't be made without one. The QPointer turns
// null when the window is deleted, so no dangling pointer is returned.
FRMTERR* window() {
    static QPointer<FRMTERR> w;
    if (!w && qobject_cast<QApplication*>(QCoreApplication::instance())) {
        w = new FRMTERR;
        deleteWithApplication(w); // made once for the run; it goes with it
    }
    return w;
}

// The error screen's display through the prompts: the window shows the text, the box (when
// there is one) and the waits; a scripted prompt answers in tests.
class ShellErrorPrompt {
public:
    static bool show(const ErrorScreenRequest& req) { return prompts().errorScreen(req); }
};
} // namespace

namespace {
// Head of a chain of living notices, linked through m_outer; null when none lives.
ReselectNotice*& innermostNotice() {
    static ReselectNotice* n = nullptr;
    return n;
}
} // namespace

// Puts this notice at the head and keeps the former head to restore. Notices must therefore go in
// the reverse order of their making, as local variables do.
ReselectNotice::ReselectNotice() : m_outer(std::exchange(innermostNotice(), this)) {}
ReselectNotice::~ReselectNotice() { innermostNotice() = m_outer; }
void ReselectNotice::give() {
    if (ReselectNotice* n = innermostNotice())
        n->m_given = true;
}

int showErrorScreen(const QepError& e) {
    ProgramState& s = qep();
    s.ErrorVerdict = 0;
    const int n = e.number();
    // Counted before the decision, because decideError compares a count that includes this
    // failure.
    if (n == 380 || n == 438 || n == 484)
        ++g_retryCount;
    ErrorContext ctx;
    ctx.optionCode = s.OptionCode;
    // The program's current file name wins over the one in the error, which serves only when the
    // former is empty.
    ctx.fileName = s.CurrentFileName.isEmpty() ? e.fileName() : s.CurrentFileName;
    ctx.printFontName = s.PrintFontName;
    ctx.activePrintForm = s.ActivePrintForm;
    ctx.retryCount = g_retryCount;
    auto& hooks = errorScreenHooks();
    ctx.screenWindowEnabled = hooks.screenWindowEnabled ? hooks.screenWindowEnabled() : false;
    // Without the hook the context keeps its default year.
    if (hooks.yearScrollValue)
        ctx.yearScrollValue = hooks.yearScrollValue();
    const ErrorDecision d = decideError(e, ctx);
    if (d.asksReselect)
        ReselectNotice::give();

    ErrorScreenRequest req;
    req.text = d.text;
    req.boxTitle = d.boxTitle;
    using X = ErrorDecision::Extra;
    int verdict = d.verdict;
    if (d.extra == X::RetryWait) {
        req.wait = ErrorScreenRequest::Wait::Retry;
        if (!ShellErrorPrompt::show(req))
            verdict = VerdictGiveUp; // the user gave up waiting for the file
    } else if (d.extra == X::NextBlockWait) {
        req.wait = ErrorScreenRequest::Wait::NextBlock;
        if (hooks.showNextBlock)
            hooks.showNextBlock();
        // -1 means paused. From 0 this sets -1, and the window then waits until other code changes
        // it; if it was already -1 it becomes 0 and the wait ends at once.
        s.OutputPaused = s.OutputPaused == -1 ? 0 : -1;
        if (!ShellErrorPrompt::show(req))
            verdict = VerdictGiveUp;
    } else {
        ShellErrorPrompt::show(req);
        // Runs after the message has been shown and before the verdict is returned, so a font
        // chosen here is in place when runStep repeats the step.
        if (d.extra == X::FontDialog && hooks.chooseOutputFont)
            hooks.chooseOutputFont(s.ActivePrintForm);
    }
    s.ErrorVerdict = int16_t(verdict);
    // decideError has no case of its own for this error, so asksReselect is false and the notice
    // is given here instead.
    if (n == err::PathFileAccess && verdict == VerdictGiveUp)
        ReselectNotice::give();
    return verdict;
}

// The window implementation of the error screen's display, installed by the shell's prompts.
bool showErrorWindow(const ErrorScreenRequest& req) {
    FRMTERR* w = window();
    // With no window to show, the wait counts as not cancelled and the verdict stands.
    if (!w)
        return true;
    bool ok = true;
    switch (req.wait) {
    case ErrorScreenRequest::Wait::Retry:
        // Running out of time gives true, so the verdict stays 70 and runStep tries the file
        // again. A file that stays in use brings the wait back, without a limit on the number,
        // until the user cancels.
        ok = w->showAndWait(req.text, g_retryWaitMs, true);
        break;
    case ErrorScreenRequest::Wait::NextBlock: {
        w->Lbl1->setText(QString(req.text).replace(kCrLf, QStringLiteral("\n")));
        w->cmdCancel->setVisible(true);
        w->place();
        w->show();
        bool cancelled = false;
        auto conn = QObject::connect(w->cmdCancel, &QPushButton::clicked, [&] { cancelled = true; });
        // No time limit here: it ends when a handler run by these events changes OutputPaused, or
        // on Cancel.
        while (qep().OutputPaused == -1 && !cancelled)
            QApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
        // The lambda holds a reference to the local flag, and the button outlives this call; left
        // connected, a later click would write to a variable that is gone.
        QObject::disconnect(conn);
        ok = !cancelled;
        break;
    }
    case ErrorScreenRequest::Wait::None:
        if (!req.boxTitle.isEmpty()) {
            // One window: the whole message, its title and one OK (no second, empty box over it).
            w->showAndAcknowledge(req.text, req.boxTitle);
            break;
        }
        // No title means nothing to acknowledge: events run once so the text can be drawn, and the
        // window is hidden below without waiting.
        w->Lbl1->setText(QString(req.text).replace(kCrLf, QStringLiteral("\n")));
        w->cmdCancel->hide();
        w->place();
        w->show();
        QApplication::processEvents();
        break;
    }
    w->hide();
    return ok;
}

} // namespace qm
