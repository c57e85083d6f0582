/*
 * Runs one of two transfers, courses or students, and reports on it while it goes.
 * ReportCardTransfer does the work and calls back into this screen to move the gauge, ask before
 * marks are replaced, and settle a mismatch between the two student files. Those callbacks let
 * events through in the middle of a run, so the screen may be closed before the transfer returns;
 * the QPointer named self is how the code finds out. DifferAnswer and m_wait link the waiting
 * callback with the buttons and with unload.
 */
#include "scheduling/transfer_screen.h"
#include "base/file_names.h"
#include "platform/prompts.h"
#include "scheduling/data/report_card_transfer.h"
#include "scheduling/scheduler_screen_parts.h"
#include "shell/error_screen.h"
#include "shell/globals.h"
#include "shell/screen_services.h"
#include "shell/widget_helpers.h"
#include <QApplication>
#include <QEventLoop>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace qm {

namespace {
// Shown when the user declines to overwrite the course file, and when a student transfer is
// declined, stopped or not finished.
const QString kCancelled = QStringLiteral("Routine Cancelled--Transfer not completed.");
}

FRMSCTD::FRMSCTD(QWidget* parent) : QepScreen(parent) {
    setObjectName(QStringLiteral("FRMSCTD"));
    setClosePrompt(ClosePrompt::None);

    OPTCour = new QRadioButton(QStringLiteral("Transfer &Courses"), this);
    OPTCour->setObjectName(QStringLiteral("OPTCour"));
    OPTStud = new QRadioButton(QStringLiteral("Transfer &Students"), this);
    OPTStud->setObjectName(QStringLiteral("OPTStud"));
    OPTCour->setChecked(true);
    Gauge1 = new QProgressBar(this);
    Gauge1->setObjectName(QStringLiteral("Gauge1"));
    Gauge1->setRange(0, 100);
    Gauge1->setValue(0);
    lblname = namedLabel(this, QString(), QStringLiteral("lblname"));
    lbldone = namedLabel(this, QString(), QStringLiteral("lbldone"));
    lbldone->setStyleSheet(QStringLiteral("font-weight: bold;"));

    frmdiffer = new QFrame(this);
    frmdiffer->setObjectName(QStringLiteral("frmdiffer"));
    frmdiffer->setFrameShape(QFrame::Box);
    auto* fd = new QGridLayout(frmdiffer);
    QLabel* warning = namedLabel(frmdiffer, QStringLiteral("WARNING!!! Students differ."), QStringLiteral("lblwarning"));
    warning->setStyleSheet(QStringLiteral("color: #b00000; font-weight: bold;"));
    fd->addWidget(warning, 0, 0, 1, 3);
    fd->addWidget(namedLabel(frmdiffer, QStringLiteral("Report Card")), 1, 0);
    fd->addWidget(namedLabel(frmdiffer, QStringLiteral("Schedule")), 1, 1, 1, 2);
    lblrc = namedLabel(frmdiffer, QString(), QStringLiteral("lblrc"));
    lblsc = namedLabel(frmdiffer, QString(), QStringLiteral("lblsc"));
    lblrc->setMinimumWidth(220);
    lblsc->setMinimumWidth(220);
    fd->addWidget(lblrc, 2, 0);
    fd->addWidget(lblsc, 2, 1, 1, 2);
    CMDCONT = namedButton(frmdiffer, QStringLiteral("CMDCONT"), QStringLiteral("&Continue"));
    CMDSKIP = namedButton(frmdiffer, QStringLiteral("CMDSKIP"), QStringLiteral("&Ignore all"));
    CMDSTOP = namedButton(frmdiffer, QStringLiteral("CMDSTOP"), QStringLiteral("&Stop"));
    fd->addWidget(CMDCONT, 3, 0);
    fd->addWidget(CMDSKIP, 3, 1);
    fd->addWidget(CMDSTOP, 3, 2);
    // Stays hidden until the differ callback has two names to show; answer hides it again.
    frmdiffer->hide();

    sspcontrol = makeControlPanel(this);
    auto* bar = static_cast<QHBoxLayout*>(sspcontrol->layout());
    SSCSave = namedButton(sspcontrol, QStringLiteral("SSCSave"), QStringLiteral("&Save"));
    SSCQuit = namedButton(sspcontrol, QStringLiteral("SSCQuit"), QStringLiteral("&Quit"));
    bar->addWidget(SSCSave);
    bar->addWidget(SSCQuit);
    bar->addStretch();

    auto* options = new QHBoxLayout;
    options->addWidget(OPTCour);
    options->addWidget(OPTStud);
    options->addStretch();
    auto* main = new QVBoxLayout(this);
    main->addLayout(options);
    main->addWidget(Gauge1);
    main->addWidget(lblname);
    main->addWidget(lbldone);
    main->addWidget(frmdiffer);
    main->addStretch();
    main->addWidget(sspcontrol);

    connect(SSCSave, &QPushButton::clicked, this, &FRMSCTD::Save);
    connect(SSCQuit, &QPushButton::clicked, this, &FRMSCTD::Quit);
    connect(CMDCONT, &QPushButton::clicked, this, [this] { answer(QStringLiteral("C")); });
    connect(CMDSKIP, &QPushButton::clicked, this, [this] { answer(QStringLiteral("I")); });
    connect(CMDSTOP, &QPushButton::clicked, this, [this] { answer(QStringLiteral("S")); });
    resize(520, 300);
}

// The schedule shape is taken from the program items only under this option code, and both
// transfers are built with it.
void FRMSCTD::load() {
    const ProgramState& g = qep();
    if (g.OptionCode == u"SCTD") {
        m_shape = ScheduleShape::fromItems(g.item(22), g.item(23));
        setWindowTitle(schedulerCaption(QStringLiteral("Scheduler - Transfer Routine ")));
    }
}

// m_wait is set only while the differ callback is waiting. Answering for the user ends that nested
// loop, which would otherwise wait for a button on a closed screen.
void FRMSCTD::unload() {
    // A close while the frame waits stops the run.
    if (m_wait)
        answer(QStringLiteral("S"));
}

// The answer is stored before the loop is told to quit, because the callback reads it as soon as
// exec returns.
void FRMSCTD::answer(const QString& a) {
    DifferAnswer = a;
    frmdiffer->hide();
    if (m_wait)
        m_wait->quit();
}

void FRMSCTD::Save() {
    CountSave();
    lbldone->hide();
    // The progress callbacks process events, so a second click would otherwise start another
    // transfer inside the running one.
    SSCSave->setEnabled(false);
    if (OPTCour->isChecked())
        transferCourses();
    else
        transferStudents();
    SSCSave->setEnabled(true);
}

void FRMSCTD::transferCourses() {
    const ProgramState& g = qep();
    ReportCardTransfer transfer(g.DataPath, g.SchedulingYearCode, m_shape);
    // The question comes up only if there is a file to lose, and any reply other than Yes leaves
    // it as it is.
    if (QFileInfo::exists(transfer.courseFileName())
        && prompts().message(QStringLiteral("CAUTION:  The course file exists.  Do you want to overwrite it?"), MsgButtons::YesNo,
                             MsgIcon::Question, QStringLiteral("QEP"))
               != MsgYes) {
        lbldone->setText(kCancelled);
        lbldone->show();
        return;
    }
    // Becomes null if the screen is deleted while events are processed. The callback tests it
    // before touching a widget, since the transfer itself may still be running.
    QPointer<FRMSCTD> self(this);
    qep().CurrentFileName = QStringLiteral("COURSE.L");
    runStep(1, [&] {
        const QStringList lines = transfer.courseLines([&](int a, int count, const QString& subject) {
            if (!self)
                return;
            // Percent done in whole numbers: item 30 of 120 gives 25. A count of 0 shows a full
            // gauge and avoids dividing by zero.
            Gauge1->setValue(count > 0 ? a * 100 / count : 100);
            if (!subject.isEmpty())
                lblname->setText(subject);
            // The transfer runs on the GUI thread, so without this the gauge and name would not
            // repaint until it ended.
            QApplication::processEvents();
        });
        transfer.writeCourseFile(lines);
    });
    if (!self)
        return;
    lbldone->setText(QStringLiteral("Courses Transferred"));
    lbldone->show();
}

void FRMSCTD::transferStudents() {
    const ProgramState& g = qep();
    ReportCardTransfer transfer(g.DataPath, g.SchedulingYearCode, m_shape);
    QPointer<FRMSCTD> self(this);
    DifferAnswer = QStringLiteral("N");
    ReportCardTransfer::StudentHooks hooks;
    hooks.confirmOverwrite = [] {
        return prompts().message(QStringLiteral("CAUTION:  Students in the report card file already have marks, absences or "
                                                "tardies.  Transferring replaces them with blanks.  Do you want to continue?"),
                                 MsgButtons::YesNo, MsgIcon::Question, QStringLiteral("QEP"))
               == MsgYes;
    };
    hooks.progress = [&](int gNumber, int m, const QString& name) {
        if (!self)
            return;
        Gauge1->setValue(m > 0 ? gNumber * 100 / m : 100);
        lblname->setText(name.trimmed());
        QApplication::processEvents();
    };
    // Shows both names and holds the transfer inside this call until a button or a close answers.
    // If the screen is already gone there is nobody to ask, so the run is stopped.
    hooks.differ = [&](const QString& reportCard, const QString& schedule) {
        if (!self)
            return ReportCardTransfer::Differ::Stop;
        lblrc->setText(reportCard.trimmed());
        lblsc->setText(schedule.trimmed());
        // Empty means not answered yet; an answer left from an earlier mismatch would otherwise be
        // taken for this one.
        DifferAnswer.clear();
        frmdiffer->show();
        QEventLoop loop;
        m_wait = &loop;
        // A quit sent before exec starts has no effect on it, so the loop is entered only while
        // there is still no answer.
        if (DifferAnswer.isEmpty())
            loop.exec();
        // The loop is a local variable, so the pointer to it must not outlive this call; a later
        // answer would reach a destroyed object. The pointer is itself a member, hence the test of
        // self first.
        if (self)
            m_wait = nullptr;
        if (!self || DifferAnswer == u"S")
            return ReportCardTransfer::Differ::Stop;
        return DifferAnswer == u"I" ? ReportCardTransfer::Differ::IgnoreAll : ReportCardTransfer::Differ::Continue;
    };
    ReportCardTransfer::Result result = ReportCardTransfer::Result::Done;
    qep().CurrentFileName = QStringLiteral("STUDENT.L");
    const StepOutcome step = runStep(2, [&] { result = transfer.transferStudents(hooks); });
    if (!self)
        return;
    // Both values are needed: result starts as Done and keeps that value when the step breaks off
    // before assigning it.
    if (step != StepOutcome::Done || result != ReportCardTransfer::Result::Done) {
        lbldone->setText(kCancelled);
        lbldone->show();
        return;
    }
    lbldone->setText(QStringLiteral("Students Transferred."));
    lbldone->show();
    // These students do not make the run a failure: the done label is already up, and the message
    // names them so their remaining courses can be looked after.
    if (!transfer.overTwelve().isEmpty())
        prompts().message(QStringLiteral("These students have more than twelve placed gradeable courses; only the first twelve "
                                         "were transferred: ")
                              + transfer.overTwelve().join(QStringLiteral("; ")) + u'.',
                          MsgButtons::Ok, MsgIcon::Exclamation, QStringLiteral("QEP"));
}

void FRMSCTD::Quit() { CloseFormToMenu(this); }

} // namespace qm
