/*
 * Puts the three placement passes on screen: one shared base builds the controls, prepares the
 * student range and runs the pass, while the derived classes supply only a setup, a pass kind and
 * four texts. Opening the screen works out the slot count and sizes the range from the schedule
 * file; running it turns the boxes into a PassSetup and hands that to runPlacementPass with hooks
 * for printing, progress and cancelling. The slot count is kept from opening to running, so
 * openScreen has to come first.
 */
#include "scheduling/placement_pass_screens.h"
#include "base/file_names.h"
#include "base/qep_error.h"
#include "base/runtime_numbers.h"
#include "output/output_layer.h"
#include "shell/error_screen.h"
#include "shell/globals.h"
#include "shell/screen_registry.h"
#include "shell/checked_entry.h"
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QVBoxLayout>
#include <cmath>

namespace qm {

namespace {
QLabel* passLabel(QWidget* parent, const QString& name, const QString& text) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    l->setWordWrap(true);
    return l;
}
QLineEdit* passBox(QWidget* parent, const QString& name, const QString& text, int width) {
    auto* e = new QLineEdit(text, parent);
    e->setObjectName(name);
    e->setFixedWidth(width);
    return e;
}
} // namespace

// The 999 in the label and in the end box only holds the place until openScreen puts in the real
// student count. The panel goes in at index 0 of the base screen's area, ahead of what is already
// there.
PlacementPassScreen::PlacementPassScreen(const Setup& setup, PassKind kind, const Texts& texts)
    : SchedulerPrintScreen(setup), m_kind(kind), m_texts(texts) {
    auto* panel = new QWidget(this);
    auto* grid = new QGridLayout(panel);
    Label3 = passLabel(panel, QStringLiteral("Label3"), QStringLiteral("There are 999 Students.  Start with number: "));
    txtstart = passBox(panel, QStringLiteral("txtstart"), QStringLiteral("1"), 60);
    Label2 = passLabel(panel, QStringLiteral("Label2"), QStringLiteral("End with: "));
    txtendnu = passBox(panel, QStringLiteral("txtendnu"), QStringLiteral("999"), 60);
    Label1 = passLabel(panel, QStringLiteral("Label1"), QStringLiteral("To schedule a specific year, enter it here"));
    txtyr = passBox(panel, QStringLiteral("txtyr"), QString(), 40);
    // Unlike the two range boxes, which openScreen marks as required, the grade box has only its
    // range of 0 to 99 checked.
    checkEntryOn(txtyr, EntryCheck::whole(0, 99, QStringLiteral("Year")));
    grid->addWidget(Label3, 0, 0);
    grid->addWidget(txtstart, 0, 1);
    grid->addWidget(Label2, 1, 0, Qt::AlignRight);
    grid->addWidget(txtendnu, 1, 1);
    grid->addWidget(Label1, 2, 0);
    grid->addWidget(txtyr, 2, 1);
    LBLBEGIN = passLabel(panel, QStringLiteral("LBLBEGIN"), texts.begin);
    LBLDO = passLabel(panel, QStringLiteral("LBLDO"), texts.doing);
    for (QLabel* l : {LBLBEGIN, LBLDO}) {
        l->setAlignment(Qt::AlignCenter);
        l->setStyleSheet(QStringLiteral("QLabel { font-weight: bold; font-size: 12pt; }"));
    }
    grid->addWidget(LBLBEGIN, 3, 0, 1, 2);
    grid->addWidget(LBLDO, 4, 0, 1, 2);
    panelArea()->insertWidget(0, panel);
    lbldone->setText(texts.done);
    lbldone->setStyleSheet(QStringLiteral("QLabel { font-weight: bold; font-size: 12pt; }"));
    resize(620, 380);
}

// Returns the screen to its state before a run: gauge at 0, progress and completion labels hidden,
// range boxes filled from the file. This also undoes the hiding done by run(), so the same screen
// can be opened again.
void PlacementPassScreen::openScreen() {
    ProgramState& s = qep();
    // Days times periods, as the configuration screen stores them in items 22 and 23: 5 days of 8
    // periods give 40 slots. Both factors are widened to int first, so the product is not held to
    // 16 bits.
    m_slotCount = int(toInt16(numericValue(s.item(22)))) * int(toInt16(numericValue(s.item(23))));
    Gauge1->setValue(0);
    LBLDO->hide();
    lbldone->hide();
    const QString schedules = resolveFileName(DataFileName(s.DataPath, QStringLiteral("SCHEDULE.L"), yearCode()));
    const QFileInfo info(schedules);
    // Without the schedule file there is no count to offer, so the method ends before the range
    // boxes get their limits.
    if (!info.isFile()) {
        // The design texts stay; the run reports the missing file again.
        s.CurrentFileName = schedules;
        showErrorScreen(QepError(err::FileNotFound, schedules));
        return;
    }
    // Records have a fixed length, so the file size gives the number of students; the whole-number
    // division leaves out an incomplete record at the end.
    const QString count = QString::number(info.size() / StudentSchedule::kLength);
    Label3->setText(QStringLiteral("There are ") + count + QStringLiteral(" Students.  Start with number: "));
    txtstart->setText(QStringLiteral("1"));
    txtendnu->setText(count);
    // Typed numbers become record numbers: checked where they are typed.
    const qint64 n = std::max<qint64>(1, info.size() / StudentSchedule::kLength);
    // The upper limit is at least 1, because with an empty file a range of 1 to 0 would admit no
    // number.
    checkEntryOn(txtstart, EntryCheck::whole(1, n, QStringLiteral("Start with")).required());
    checkEntryOn(txtendnu, EntryCheck::whole(1, n, QStringLiteral("End with")).required());
    for (QWidget* w : std::initializer_list<QWidget*>{Label3, Label2, txtendnu, txtstart, LBLBEGIN})
        w->show();
}

void PlacementPassScreen::run() {
    ProgramState& s = qep();
    LBLBEGIN->hide();
    LBLDO->show();
    for (QWidget* w : std::initializer_list<QWidget*>{txtstart, txtendnu, Label2, Label3})
        w->hide();
    // Driven by the auto load, the grade comes from the auto load's own box.
    QString grade = txtyr->text();
    // The pass's own box stays the source if the auto load screen or its box cannot be found. The
    // lookup goes by registered name and object name, so renaming either one silently brings that
    // fallback into use.
    if (drivenByAutoLoad())
        if (QWidget* al = ScreenRegistry::find(QStringLiteral("FRMSLAL")))
            if (auto* box = al->findChild<QLineEdit*>(QStringLiteral("txtyr")))
                grade = box->text();
    PassSetup setup;
    setup.dataPath = s.DataPath;
    setup.year = yearCode();
    setup.slotCount = m_slotCount;
    // The three numbers are rounded with halves to even, so 10.5 counts as 10 and 11.5 as 12.
    setup.gradeFilter = int(roundHalfEven(numericValue(grade)));
    setup.first = int(roundHalfEven(numericValue(txtstart->text())));
    setup.last = int(roundHalfEven(numericValue(txtendnu->text())));
    PassHooks hooks;
    // The pass reaches the printer, the gauge and the cancel state only through these hooks. The
    // cancel hook reads PrintAborted afresh at each call, so an abort made while the pass is
    // running is seen.
    hooks.printLine = [](const QString& line) { PrintLine(line); };
    hooks.gauge = [this](double p) { showGauge(p); };
    hooks.cancelled = [] { return qep().PrintAborted == -1; };
    // The result is kept in the member because lastResult() hands it out after the run; its
    // cancelled flag also picks the closing text.
    m_result = runPlacementPass(m_kind, setup, hooks);
    LBLDO->hide();
    lbldone->setText(m_result.cancelled ? m_texts.cancelled : m_texts.done);
    lbldone->show();
}

// The texts follow the order of the Texts struct: begin, doing, done, cancelled. They are matched
// by position, so swapping two of them would compile and show the wrong message.
FRMSLSP::FRMSLSP()
    : PlacementPassScreen({QStringLiteral("FRMSLSP"), QStringLiteral("SLSP"), QStringLiteral("QEP - Singleton Pass '"), Kind::Pass,
                           false, false, true},
                          PassKind::Singleton,
                          {QStringLiteral("This routine will schedule courses that only have a single section."),
                           QStringLiteral("Singleton Pass in Progress"), QStringLiteral("Singleton Pass Completed."),
                           QStringLiteral("Singleton Pass cancelled.")}) {}

FRMSLMP::FRMSLMP()
    : PlacementPassScreen({QStringLiteral("FRMSLMP"), QStringLiteral("SLMP"), QStringLiteral("QEP - Multi-Sectioned Pass '"),
                           Kind::Pass, false, true, true},
                          PassKind::MultiSection,
                          {QStringLiteral("This routine will schedule students that have single choices for multiple sectioned courses."),
                           QStringLiteral("Multi-Sectioned Pass"), QStringLiteral("Multi-Sectioned Pass Completed."),
                           QStringLiteral("Multi-Sectioned Pass cancelled.")}) {}

FRMSLFP::FRMSLFP()
    : PlacementPassScreen({QStringLiteral("FRMSLFP"), QStringLiteral("SLFP"), QStringLiteral("QEP - Final Pass '"), Kind::Pass,
                           false, true, true},
                          PassKind::Final,
                          {QStringLiteral("This routine will schedule students that have multi-choice-multiple sectioned courses."),
                           QStringLiteral("Final Pass"), QStringLiteral("Final Pass Completed."),
                           QStringLiteral("Final Pass cancelled.")}) {}

} // namespace qm
