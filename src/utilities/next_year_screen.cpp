/*
 * Moves a school to its next year: the screen collects the options, finds out whether the new year
 * already has files, asks for confirmation and hands the work to NextYearRun. load() measures the
 * new year's files into m_flags and the two counts, and the check box handlers use these for the
 * destroy-or-append frame. Begin() takes the choices through setupFromScreen() and gives the run
 * hooks for the gauge and the questions. Since the gauge hook processes events during the run,
 * m_running blocks a second Begin and turns Quit or a close into a request, m_quit, carried out
 * afterwards.
 */
#include "utilities/next_year_screen.h"
#include "base/file_names.h"
#include "base/runtime_numbers.h"
#include "platform/prompts.h"
#include "shell/error_screen.h"
#include "shell/globals.h"
#include "shell/screen_services.h"
#include "shell/tool_tips.h"
#include "shell/widget_helpers.h"
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>

namespace qm {

namespace {
// The first character of an entry is the grade code that setupFromScreen() takes, so "C=Sr" gives
// C. The order counts as well, because load() selects a row by its number.
const char* const kGrades[] = {"C=Sr", "B=Jr", "A=So", "9=Fr", "8", "7", "6", "5",
                               "4",    "3",    "2",    "1",    "D=Kg", "E=Nu", "F=Pk"};

// Returns -1 for a missing file, which keeps it apart from a file that exists with 0 bytes.
qint64 sizeOf(const QString& storedPath) {
    const QFileInfo f(resolveFileName(storedPath));
    return f.exists() ? f.size() : -1;
}
} // namespace

// The sentence is left open because the radio buttons under it finish it with "Destroy it" or
// "Append to it". Begin() adds its own ending when it uses the same text in a message.
QString FRMUTNY::questionText(const QString& newYear, int count) {
    return QStringLiteral("The L") + newYear + QStringLiteral(" file exists and has ") + numberText(count)
           + QStringLiteral(" students. Should I");
}

FRMUTNY::FRMUTNY(QWidget* parent) : QepScreen(parent) {
    setObjectName(QStringLiteral("FRMUTNY"));
    setWindowTitle(QStringLiteral("QEP - Next Year"));
    auto* g = new QGridLayout(this);
    Label1 = namedLabel(this,
                        QStringLiteral("This routine will move your students and data up one year and add your graduates "
                                       "to the alumni file."),
                        QStringLiteral("Label1"));
    Label1->setWordWrap(true);
    Label2 = namedLabel(this, QString(), QStringLiteral("Label2"));
    Label2->setWordWrap(true);
    CHKSTDA = new QCheckBox(QStringLiteral("move students and data up"), this);
    CHKSTDA->setObjectName(QStringLiteral("CHKSTDA"));
    CHKSTDA->setChecked(true);
    CHKALUM = new QCheckBox(QStringLiteral("add graduated to alumni file"), this);
    CHKALUM->setObjectName(QStringLiteral("CHKALUM"));
    CHKSched = new QCheckBox(QStringLiteral("I will be using the scheduler"), this);
    CHKSched->setObjectName(QStringLiteral("CHKSched"));
    LBLGR = namedLabel(this, QStringLiteral("What is your highest year (6,8,C, etc.)"), QStringLiteral("LBLGR"));
    LBLGR->setWordWrap(true);
    Lstgr = new QListWidget(this);
    Lstgr->setObjectName(QStringLiteral("Lstgr"));
    for (const char* e : kGrades)
        Lstgr->addItem(QLatin1String(e));
    Lstgr->setMaximumWidth(110);
    LBLGR->hide();
    Lstgr->hide();

    PicDESAp = new QFrame(this);
    PicDESAp->setObjectName(QStringLiteral("PicDESAp"));
    PicDESAp->setFrameShape(QFrame::Box);
    auto* pl = new QVBoxLayout(PicDESAp);
    LbLDESAP = namedLabel(PicDESAp, QString(), QStringLiteral("LbLDESAP"));
    LbLDESAP->setWordWrap(true);
    pl->addWidget(LbLDESAP);
    // The index has a meaning: setupFromScreen() reads button 0 as destroy. Neither button starts
    // checked, so Begin() can insist on a deliberate choice.
    auto* group = new QButtonGroup(this);
    const char* const choices[] = {"Destroy it", "Append to it"};
    for (int i = 0; i < 2; ++i) {
        auto* r = new QRadioButton(QLatin1String(choices[i]), PicDESAp);
        r->setObjectName(QStringLiteral("OPTDESAP_%1").arg(i));
        group->addButton(r, i);
        OPTDESAP.push_back(r);
        pl->addWidget(r);
    }
    PicDESAp->hide();

    Gauge1 = new QProgressBar(this);
    Gauge1->setObjectName(QStringLiteral("Gauge1"));
    // The gauge hook passes the run's value straight to setValue(), and QProgressBar ignores
    // values outside its range, so this range must cover the steps that the run reports.
    Gauge1->setRange(0, 7);
    Gauge1->setValue(0);

    sspcontrol = new QWidget(this);
    sspcontrol->setObjectName(QStringLiteral("sspcontrol"));
    auto* bl = new QHBoxLayout(sspcontrol);
    sscsave = namedButton(sspcontrol, QStringLiteral("sscsave"), QStringLiteral("&Begin"));
    sscquit = namedButton(sspcontrol, QStringLiteral("sscquit"), QStringLiteral("&Quit"),
                          QStringLiteral("Clicking here will return you to the Master Menu."));
    QEPPIX = makeLogo(sspcontrol);
    installLogo(QEPPIX);
    bl->addWidget(sscsave);
    bl->addWidget(sscquit);
    bl->addStretch();
    bl->addWidget(QEPPIX);

    auto* options = new QVBoxLayout;
    options->addWidget(CHKSTDA);
    options->addWidget(CHKALUM);
    options->addWidget(CHKSched);
    options->addStretch();
    g->addWidget(Label1, 0, 0, 1, 3);
    g->addWidget(Label2, 1, 0, 1, 3);
    g->addLayout(options, 2, 0);
    auto* grades = new QVBoxLayout;
    grades->addWidget(LBLGR);
    grades->addWidget(Lstgr);
    g->addLayout(grades, 2, 1);
    g->addWidget(PicDESAp, 2, 2);
    g->addWidget(Gauge1, 3, 0, 1, 3);
    g->addWidget(sspcontrol, 4, 0, 1, 3);
    g->setColumnStretch(2, 1);
    resize(600, 360);

    // clicked follows a user's action but not setChecked(). A handler that ticks another box from
    // code must therefore call that box's handler itself where its effects are needed, as
    // chkalumClick() does.
    connect(CHKSTDA, &QCheckBox::clicked, this, &FRMUTNY::chkstdaClick);
    connect(CHKALUM, &QCheckBox::clicked, this, &FRMUTNY::chkalumClick);
    connect(CHKSched, &QCheckBox::clicked, this, &FRMUTNY::chkschedClick);
    connect(sscsave, &QPushButton::clicked, this, &FRMUTNY::Begin);
    connect(sscquit, &QPushButton::clicked, this, &FRMUTNY::Quit);
}

void FRMUTNY::load() {
    ProgramState& s = qep();
    setWindowTitle(QStringLiteral("QEP - Next Year '") + s.ReportCardYearCode.str());
    // Only an elementary school is asked for its highest grade. Row 4 of kGrades, the "8", is the
    // preselected answer.
    if (s.IdItems[41] == QStringLiteral("E")) {
        LBLGR->show();
        Lstgr->show();
        Lstgr->setCurrentRow(4);
    }
    Label2->setText(QStringLiteral("Current year is ") + s.IdItems[3] + QStringLiteral(". The new year will be ")
                    + s.IdItems[4] + QStringLiteral("."));
    m_flags = m_scheduleCount = m_rosterCount = 0;
    if (const qint64 n = sizeOf(DataFileName(s.DataPath, QStringLiteral("SCHEDULE.L"), s.IdItems[4])); n >= 0) {
        m_flags = 1;
        // Records are 512 bytes long and the division drops a partial one: 51,200 bytes count as
        // 100 records, and 51,300 still as 100. A file shorter than 512 bytes sets its flag but
        // counts 0.
        m_scheduleCount = int(n / 512);
    }
    if (const qint64 n = sizeOf(DataFileName(s.DataPath, QStringLiteral("STUDENT.L"), s.IdItems[4])); n >= 0) {
        m_flags += 2;
        m_rosterCount = int(n / 512);
    }
    LbLDESAP->setText(questionText(s.IdItems[4], m_rosterCount));
    // Called by hand so that the frame's visibility follows the flags just worked out.
    chkstdaClick();
    // Enter presses the focused button: the roll-over must not sit under it.
    sscquit->setFocus();
}

// Keeps at least one of the two jobs ticked: clearing the move ticks the alumni box, and
// chkalumClick() does the reverse.
void FRMUTNY::chkstdaClick() {
    if (!CHKSTDA->isChecked()) {
        CHKALUM->setChecked(true);
        CHKSched->hide();
    } else {
        CHKSched->show();
    }
    PicDESAp->setVisible(CHKSTDA->isChecked() && !CHKSched->isChecked() && m_flags != 0);
}

void FRMUTNY::chkalumClick() {
    if (!CHKALUM->isChecked()) {
        CHKSTDA->setChecked(true);
        chkstdaClick();
    }
}

// The scheduler's students are counted from SCHEDULE.L, the others from STUDENT.L, so the number
// in the question changes with the box.
void FRMUTNY::chkschedClick() {
    LbLDESAP->setText(questionText(qep().IdItems[4], CHKSched->isChecked() ? m_scheduleCount : m_rosterCount));
}

// Gathers the year settings and the widget states in one structure before Begin() asks for
// confirmation, so the question and the run rest on the same choices.
NextYearSetup FRMUTNY::setupFromScreen() const {
    const ProgramState& s = qep();
    NextYearSetup n;
    n.dataPath = s.DataPath;
    n.alumniPath = s.AlumniPath;
    n.oldYear = s.IdItems[3];
    n.newYear = s.IdItems[4];
    n.alumniYear = s.IdItems[9];
    n.schoolCode = s.IdItems[2];
    n.elementary = s.IdItems[41] == QStringLiteral("E");
    // This value stands unless the school is elementary and a row is selected. Then the row's
    // first character replaces it, for example D from "D=Kg".
    n.highest = u'4';
    if (n.elementary && Lstgr->currentItem())
        n.highest = Lstgr->currentItem()->text().at(0);
    // A hidden box counts with its value.
    n.move = CHKSTDA->isChecked();
    n.alumni = CHKALUM->isChecked();
    n.scheduler = CHKSched->isChecked();
    // While no choice has been made this is false, which means append.
    n.destroy = OPTDESAP[0]->isChecked();
    return n;
}

void FRMUTNY::Begin() {
    if (m_running || !sscsave->isEnabled())
        return;
    // The choice is demanded only while the frame shows, since a user cannot answer a hidden
    // question.
    if (PicDESAp->isVisible() && !OPTDESAP[0]->isChecked() && !OPTDESAP[1]->isChecked()) {
        prompts().message(LbLDESAP->text() + QStringLiteral(" destroy it or append to it? Choose one before you begin."),
                          MsgButtons::Ok, MsgIcon::Exclamation, QStringLiteral("QEP - Next Year"));
        OPTDESAP[0]->setFocus();
        return;
    }
    const NextYearSetup setup = setupFromScreen();
    QString question;
    if (setup.move && setup.destroy) {
        const QString target = setup.scheduler ? QStringLiteral("SCHEDULE.L") : QStringLiteral("STUDENT.L");
        // The stronger warning needs at least one whole record in the target file. With a missing
        // or shorter file there is no record to lose, and the general question below is asked
        // instead.
        if (sizeOf(DataFileName(setup.dataPath, target, setup.newYear)) >= 512)
            question = QStringLiteral("Every record of ") + target + setup.newYear + QStringLiteral(" and SDF.L")
                       + setup.newYear + QStringLiteral(" will be destroyed.  Do you want to go on?");
    }
    // With years 24 and 25 and both jobs ticked, this reads "Move your students and data up from
    // '24 to '25 and add the graduates to the alumni file?" followed by the backup warning.
    if (question.isEmpty())
        question = (setup.move ? QStringLiteral("Move your students and data up from '") + setup.oldYear
                                     + QStringLiteral(" to '") + setup.newYear
                                     + (setup.alumni ? QStringLiteral(" and add the graduates to the alumni file") : QString())
                               : QStringLiteral("Add the graduates of '") + setup.oldYear
                                     + QStringLiteral(" to the alumni file"))
                   + QStringLiteral("?  This cannot be undone: back up your files first.");
    // A run over every record asks once more, with No the default.
    if (prompts().message(question, MsgButtons::YesNo, MsgIcon::Exclamation, QStringLiteral("QEP - Next Year"), 1) != MsgYes)
        return;
    CountSave();
    NextYearHooks hooks;
    // A QPointer turns null when its object is deleted, so the gauge hook can test for the screen
    // before it touches the bar.
    QPointer<FRMUTNY> self(this);
    hooks.gauge = [self](int v) {
        if (self)
            self->Gauge1->setValue(v);
        // Lets the bar repaint during the run, but also delivers clicks and close requests, which
        // is why Begin(), Quit() and queryUnload() look at m_running.
        QApplication::processEvents();
    };
    hooks.askCopy = [](const QString& question) {
        return prompts().message(question, MsgButtons::YesNo, MsgIcon::Question, QStringLiteral("QEP")) == MsgYes;
    };
    hooks.retry = [](const QepError& e) { return showErrorScreen(e) == VerdictRetry; };
    RunGuard guard(this);
    m_running = true;
    // Each pass builds a new NextYearRun from the same setup, so no state of the failed object
    // reaches the retry. A failure without an error, or an answer other than Retry, ends the loop
    // with that result.
    for (;;) {
        NextYearRun run(setup, hooks);
        m_result = run.run();
        // Nothing is written when the students cannot all be processed, so a retry starts afresh.
        if (m_result.outcome == NextYearResult::Outcome::Failed && m_result.error
            && showErrorScreen(*m_result.error) == VerdictRetry)
            continue;
        break;
    }
    m_running = false;
    if (!self)
        return;
    switch (m_result.outcome) {
    case NextYearResult::Outcome::NoTransferFile:
        prompts().message(QStringLiteral("It does not appear that you created\r\nthe course transfer file (option TR).\r\n"
                                         "Since it is needed, please pick option TR"),
                          MsgButtons::Ok, MsgIcon::Critical, QStringLiteral("QEP"));
        Quit();
        return;
    // The Begin button stays enabled here, so the user can start another attempt.
    case NextYearResult::Outcome::Failed:
        break;
    case NextYearResult::Outcome::Completed:
    case NextYearResult::Outcome::Stopped:
        // The students are in the new year: a second run would add them all again.
        sscsave->setEnabled(false);
        break;
    }
    // Carries out a Quit or close that came in during the run. m_running is false by now, so
    // Quit() really leaves.
    if (m_quit)
        Quit();
}

// During a run this only notes the wish; Begin() calls it again when the run is over.
void FRMUTNY::Quit() {
    if (m_running) {
        m_quit = true;
        return;
    }
    CloseFormToMenu(this);
}

// A close during the run is cancelled and remembered, whatever its reason. At other times cancel
// is left as it came.
void FRMUTNY::queryUnload(bool& cancel, int reason) {
    clearToolTipLabel();
    if (m_running) {
        cancel = true;
        m_quit = true;
        return;
    }
    // The close box acts as Quit.
    if (reason == ReasonUser)
        CloseFormToMenu(this);
}

} // namespace qm
