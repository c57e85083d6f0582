/*
 * Runs the rebuilding of a year's class lists from one screen and reports how it ended. The work
 * happens inside a single call on the user interface thread, which reaches the screen through
 * hooks for output, stopping, ordering and write retries. The stop hook also processes events, so
 * the user can close the screen while the run is still on the stack. Hence the run watches the
 * screen through a guarded pointer and rechecks it after each step that can let events in.
 */
#include "students/class_list_screen.h"
#include "base/file_names.h"
#include "platform/prompts.h"
#include "shell/error_screen.h"
#include "shell/globals.h"
#include "shell/progress_panel.h"
#include "shell/screen_services.h"
#include "students/data/class_lists.h"
#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace qm {

FRMEEEL::FRMEEEL(QWidget* parent) : QepScreen(parent) {
    setObjectName(QStringLiteral("FRMEEEL"));
    // queryUnload asks its own question when a run is under way.
    setClosePrompt(ClosePrompt::None);

    Label1 = new QLabel(
        QStringLiteral("Running this routine will destroy all of your current class lists and create new ones that reflect "
                       "any changes that you have made to your student roster of course list.  It can be run at any time but "
                       "should not be executed between the time you print grading sheets and enter the grades."),
        this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setWordWrap(true);

    Frame1 = new QGroupBox(QStringLiteral("Arrange Students in:"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    auto* fl = new QVBoxLayout(Frame1);
    // The position of each caption matters: run() casts the index of the checked button straight
    // to ClassListOrder.
    const char* const captions[3] = {"Student &Number Order", "Alphabetically by &Grade Order", "&Alphabatic Order"};
    for (int i = 0; i < 3; ++i) {
        auto* o = new QRadioButton(QString::fromLatin1(captions[i]), Frame1);
        o->setObjectName(QStringLiteral("optorder_%1").arg(i));
        fl->addWidget(o);
        optorder << o;
    }
    optorder[2]->setChecked(true);

    sscsave = new QPushButton(QStringLiteral("&Start"), this);
    sscsave->setObjectName(QStringLiteral("sscsave"));
    SSCQUIT = new QPushButton(QStringLiteral("&Terminate"), this);
    SSCQUIT->setObjectName(QStringLiteral("SSCQUIT"));
    Image1 = makeLogo(this, QStringLiteral("Image1"));
    installLogo(Image1);

    ptboutput = new ProgressPanel(21, this);
    ptboutput->setObjectName(QStringLiteral("ptboutput"));
    ptboutput->hide();

    auto* buttons = new QVBoxLayout;
    buttons->addWidget(sscsave);
    buttons->addWidget(SSCQUIT);
    buttons->addStretch();
    buttons->addWidget(Image1, 0, Qt::AlignRight);
    auto* top = new QHBoxLayout;
    top->addWidget(Frame1, 1);
    top->addLayout(buttons);
    auto* main = new QVBoxLayout(this);
    main->addWidget(Label1);
    main->addLayout(top);
    main->addWidget(ptboutput, 1);

    connect(sscsave, &QPushButton::clicked, this, &FRMEEEL::run);
    connect(SSCQUIT, &QPushButton::clicked, this, &FRMEEEL::terminate);
    resize(520, 300);
}

void FRMEEEL::load() {
    ProgramState& s = qep();
    // The year is taken once here and used for the whole run, whatever the program state holds
    // later.
    m_year = s.OptionCode == u"UTPS" ? s.CurrentYearCode.str() : s.ReportCardYearCode.str();
    setWindowTitle(QStringLiteral("QEP - Class Lists '") + m_year);
    // An enabled Start button is what queryUnload takes as the sign that no run has begun.
    sscsave->setEnabled(true);
}

void FRMEEEL::terminate() {
    // Set before closing, so that a run still on the stack ends at its next keepGoing check.
    m_stop = true;
    CloseFormToMenu(this);
}

void FRMEEEL::queryUnload(bool& cancel, int reason) {
    // With no run begun, or when something other than the user closes the screen, it closes
    // without a question.
    if (sscsave->isEnabled() || reason != ReasonUser) {
        terminate();
        return;
    }
    // The close request itself is refused; on a Yes, terminate stops the run and closes the screen
    // by its own path.
    cancel = true;
    const int a = prompts().message(QStringLiteral("You are not done.\r\nDo you wish to quit anyway?"), MsgButtons::YesNo,
                                    MsgIcon::Question, QStringLiteral("Quillmere"));
    if (a == MsgYes)
        terminate();
}

// Covers an unload that did not come through terminate, so the run stops then too.
void FRMEEEL::unload() { m_stop = true; }

void FRMEEEL::printLine(const QString& text) {
    ptboutput->appendLine(text);
    // Counts the lines since the panel was last cleared, for the check hook in run().
    ++m_lines;
}

void FRMEEEL::run() {
    // Events are processed during a run, so a second start could otherwise nest inside the first.
    if (m_running)
        return;
    CountSave();
    ptboutput->show();
    sscsave->setEnabled(false);
    m_lines = 0;
    m_running = true;
    m_stop = false;
    // Turns null if the screen is deleted while events are processed; after that no member may be
    // touched.
    QPointer<FRMEEEL> self(this);

    ClassListHooks hooks;
    hooks.print = [this](const QString& t) { printLine(t); };
    hooks.check = [this] {
        // Once 20 lines have been printed the panel is emptied at the next check, which keeps the
        // output to about a panelful.
        if (m_lines > 19) {
            ptboutput->clear();
            m_lines = 0;
        }
    };
    QElapsedTimer sinceEvents;
    sinceEvents.start();
    // This hook captures locals by reference, so it must not be kept beyond this run. It tests
    // self before m_stop because m_stop is gone once the screen is deleted.
    hooks.keepGoing = [&] {
        // Events run often enough for Terminate and the close box to answer at once.
        if (sinceEvents.elapsed() >= 30) {
            QApplication::processEvents();
            sinceEvents.restart();
        }
        return self && !m_stop;
    };
    // The index of the checked button is the order, 0 for student number through 2 for alphabetic,
    // which is also the answer if none is checked.
    hooks.order = [this] {
        for (int i = 0; i < optorder.size(); ++i)
            if (optorder[i]->isChecked())
                return ClassListOrder(i);
        return ClassListOrder::Alphabetic;
    };
    hooks.retryWrite = [](const QepError& e) {
        // The file name is set first because the error screen takes it from the program state.
        // True tells the builder to try the write again.
        qep().CurrentFileName = QFileInfo(nativeSeparators(e.fileName())).fileName();
        return showErrorScreen(e) == VerdictRetry;
    };

    ClassListResult result;
    bool failed = false;
    try {
        result = buildClassLists(qep().DataPath, m_year, hooks.order(), hooks);
    } catch (const QepError& e) {
        // With the screen gone the error is not shown, but the run still counts as failed and
        // result keeps its initial value.
        if (self) {
            // The error screen names the file that is missing or damaged.
            qep().CurrentFileName = QFileInfo(nativeSeparators(e.fileName())).fileName();
            showErrorScreen(e);
        }
        failed = true;
    }
    if (self)
        m_running = false;
    // A stopped run must not go on to reportRun, which writes to the panel. The message helper is
    // static, so it can be called even when the screen has been deleted.
    if (!self || m_stop || isUnloaded()) {
        // Stopped by Terminate or the close box; the screen is already closed.
        if (result.outcome == ClassListResult::Outcome::Stopped)
            tellClassListsKept(QStringLiteral("The routine was stopped before it finished."));
        return;
    }
    reportRun(result, failed);
    // The message boxes in reportRun process events, so the screen may have been closed or deleted
    // meanwhile.
    if (!self || isUnloaded())
        return;
    ptboutput->hide();
    terminate();
}

void FRMEEEL::tellClassListsKept(const QString& why) {
    prompts().message(why + QStringLiteral("\r\nYour class lists were not changed."), MsgButtons::Ok, MsgIcon::Exclamation,
                      QStringLiteral("QEP"));
}

void FRMEEEL::reportRun(const ClassListResult& result, bool failed) {
    using O = ClassListResult::Outcome;
    // Tested before the outcome, because after an exception the result was not filled in by the
    // builder.
    if (failed) {
        printLine(QStringLiteral("ROUTINE TERMINATED"));
        tellClassListsKept(QStringLiteral("The class lists could not be built."));
    } else if (result.outcome == O::Completed) {
        printLine(QStringLiteral("ROUTINE COMPLETED"));
        prompts().message(QStringLiteral("Routine Completed Successfully"), MsgButtons::Ok, MsgIcon::None, QStringLiteral("QEP"));
    } else if (result.outcome == O::PeriodInTeacher) {
        printLine(QStringLiteral("ROUTINE TERMINATED"));
        prompts().message(QStringLiteral("Error--there must be a blank after the period in a teacher's name, ") +
                              result.badTeacherPart + QStringLiteral(", has a problem. Go to Edit Courses and fix it.") +
                              QStringLiteral("\r\nYour class lists were not changed."),
                          MsgButtons::Ok, MsgIcon::None, QStringLiteral("QEP"));
    } else if (result.outcome == O::WriteFailed) {
        // Names the lists that were not written, joined by commas, so the user knows which ones
        // held up the run.
        printLine(QStringLiteral("ROUTINE TERMINATED"));
        tellClassListsKept(QStringLiteral("These class lists could not be written: ") + result.failed.join(QStringLiteral(", ")) +
                           QStringLiteral(".  Please run this routine again."));
    } else {
        printLine(QStringLiteral("ROUTINE TERMINATED"));
        tellClassListsKept(QStringLiteral("The routine was stopped before it finished."));
    }
}

} // namespace qm
