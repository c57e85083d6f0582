/*
 * Builds the selection panels of the five scheduling tools and starts their reports. The common
 * frame calls openScreen() to fill in defaults, then run(), which hands the report a bundle of
 * paths, week shape and callbacks together with the raw text of the boxes. Checking that text is
 * left to the report. The two conflict tools have no boxes; instead they refuse to start until the
 * year's conflict matrix exists.
 */
#include "scheduling/schedule_tool_screens.h"
#include "base/file_names.h"
#include "base/runtime_numbers.h"
#include "output/output_layer.h"
#include "platform/prompts.h"
#include "reports/data/conflict_matrix.h"
#include "scheduling/conflict_reports.h"
#include "scheduling/data/scheduler_files.h"
#include "scheduling/free_periods_report.h"
#include "scheduling/multiple_courses_report.h"
#include "scheduling/what_meets_when_report.h"
#include "shell/globals.h"
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QRadioButton>
#include <QVBoxLayout>

namespace qm {

namespace {
SchedulerPrintScreen::Setup toolSetup(const char* form, const char* code, const char* caption, bool fontsMenuOfItsOwn = false) {
    SchedulerPrintScreen::Setup s;
    s.form = QString::fromLatin1(form);
    s.optionCode = QString::fromLatin1(code);
    s.captionText = QString::fromLatin1(caption);
    s.kind = SchedulerPrintScreen::Kind::Tool;
    s.fontsMenuOfItsOwn = fontsMenuOfItsOwn;
    return s;
}

// The record count of a scheduler file of the screen's year, without creating a missing one.
int toolFileCount(RecordFile& file, const ScheduleToolRun& run, const QString& base, int length) {
    // On success the file stays open in the caller's object; a missing file counts as 0 records.
    return openToolFile(file, run, base, length) ? file.count() : 0;
}

QString endCaption(int count) { return QStringLiteral("End with Student (max=") + QString::number(count) + QStringLiteral("):  "); }
} // namespace

// --- Shared ------------------------------------------------------------------------------------

ScheduleToolRun ScheduleToolScreen::toolRun() {
    // Built afresh for each use: the year and week shape are those read when the screen opened,
    // while the data path is the current one. The callbacks hold a pointer to this screen, so the
    // bundle must not outlive it.
    ScheduleToolRun r;
    r.dataPath = qep().DataPath;
    r.yearCode = yearCode();
    r.days = scheduleDays();
    r.periods = periodsPerDay();
    r.beginPass = [this](int n) { return beginLoopPass(n); };
    r.gauge = [this](double p) { showGauge(p); };
    return r;
}

// Inserted at position 0, which puts the panel above the gauge and done label that the base
// constructor has already added. The grid layout attaches itself to the frame, ready for addBox().
QFrame* ScheduleToolScreen::addPicture2() {
    auto* f = new QFrame(this);
    f->setObjectName(QStringLiteral("Picture2"));
    f->setFrameShape(QFrame::StyledPanel);
    new QGridLayout(f);
    panelArea()->insertWidget(0, f);
    return f;
}

QLineEdit* ScheduleToolScreen::addBox(QFrame* panel, const QString& boxName, QLabel*& label, const QString& labelName,
                                      const QString& caption, int row) {
    // The cast is unchecked, so the panel must carry a QGridLayout, as the one from addPicture2()
    // does.
    auto* grid = static_cast<QGridLayout*>(panel->layout());
    label = new QLabel(caption, panel);
    label->setObjectName(labelName);
    auto* box = new QLineEdit(panel);
    box->setObjectName(boxName);
    box->setFixedWidth(64);
    grid->addWidget(label, row, 0);
    grid->addWidget(box, row, 1);
    return box;
}

bool ScheduleToolScreen::conflictMatrixThere() {
    // Building the path also makes the matrix the current file name, whether or not it is found.
    if (fileExists(toolRun().filePath(QStringLiteral("MATRIX.L"))))
        return true;
    prompts().message(ConflictRow::printItFirstText(), MsgButtons::Ok, MsgIcon::None, QString());
    return false;
}

// --- Free periods ------------------------------------------------------------------------------

FRMSTFP::FRMSTFP(QWidget* parent)
    : ScheduleToolScreen(toolSetup("FRMSTFP", "STFP", "QEP - Scheduling Tools - Find Free Periods '", true), parent) {
    Picture2 = addPicture2();
    txtst = addBox(Picture2, QStringLiteral("txtst"), lblst, QStringLiteral("lblst"), QStringLiteral("Start with Student:"), 0);
    // The 9999 in the label only stands until openScreen() replaces it with the real record count.
    txtend = addBox(Picture2, QStringLiteral("txtend"), lblend, QStringLiteral("lblend"),
                    QStringLiteral("End with Student (max.=9999):"), 1);
    txtst->setText(QStringLiteral("1"));
}

// The default range is the whole file: 350 records give 1 to 350 and "max=350" in the label. With
// no schedule file the end box shows 0.
void FRMSTFP::openScreen() {
    const int count = toolFileCount(m_schedules, toolRun(), QStringLiteral("SCHEDULE.L"), StudentSchedule::kLength);
    txtst->setText(QStringLiteral("1"));
    lblend->setText(endCaption(count));
    txtend->setText(QString::number(count));
    lbldone->hide();
    cmdprint->setEnabled(true);
}

void FRMSTFP::run() { FreePeriodsReport(toolRun(), txtst->text(), txtend->text()); }

// --- What meets when ---------------------------------------------------------------------------

FRMSTWW::FRMSTWW(QWidget* parent)
    : ScheduleToolScreen(toolSetup("FRMSTWW", "STWW", "QEP - Scheduling Tools - What Meets When '"), parent) {
    Picture2 = addPicture2();
    // One variable receives the four labels in turn, since nothing needs them later; the panel
    // owns them as their parent.
    QLabel* l = nullptr;
    txtsd = addBox(Picture2, QStringLiteral("txtsd"), l, QStringLiteral("lblsd"), QStringLiteral("Starting Day:"), 0);
    txted = addBox(Picture2, QStringLiteral("txted"), l, QStringLiteral("lbled"), QStringLiteral("Ending Day:"), 1);
    txtsp = addBox(Picture2, QStringLiteral("txtsp"), l, QStringLiteral("lblsp"), QStringLiteral("Starting Period:"), 2);
    txtep = addBox(Picture2, QStringLiteral("txtep"), l, QStringLiteral("lblep"), QStringLiteral("Ending Period:"), 3);
}

// Defaults to the whole week, from day 1 and period 1 to the shape read just before by setUp(),
// which is why that reading must come first.
void FRMSTWW::openScreen() {
    txtsd->setText(QStringLiteral("1"));
    txted->setText(QString::number(scheduleDays()));
    txtsp->setText(QStringLiteral("1"));
    txtep->setText(QString::number(periodsPerDay()));
    lbldone->hide();
    optprint[1]->setChecked(true);
    // Sets the device itself to match the button checked above, so the choice shown and the
    // output's destination agree.
    SelectOutputDevice(this, 1);
}

void FRMSTWW::run() {
    Gauge1->show();
    WhatMeetsWhenReport(toolRun(), txtsd->text(), txted->text(), txtsp->text(), txtep->text());
    // After a cancel the gauge stays visible where it stopped. An error thrown by the report skips
    // this line too and goes on to runReport().
    if (qep().PrintAborted != -1)
        Gauge1->hide();
}

// --- Multiple courses --------------------------------------------------------------------------

FRMSTMC::FRMSTMC(QWidget* parent)
    : ScheduleToolScreen(toolSetup("FRMSTMC", "STMC", "QEP - Scheduling Tools - Multiple Courses '"), parent) {
    auto* courses = new QFrame(this);
    courses->setObjectName(QStringLiteral("fracn"));
    auto* grid = new QGridLayout(courses);
    Label1 = new QLabel(QStringLiteral("Enter The Course numbers you wish to check:"), courses);
    Label1->setObjectName(QStringLiteral("Label1"));
    grid->addWidget(Label1, 0, 0, 1, 8);
    for (int i = 0; i < 20; ++i) {
        auto* box = new QLineEdit(courses);
        box->setObjectName(QStringLiteral("txtcn"));
        // The twenty boxes share one object name, as do their labels; this property tells them
        // apart.
        box->setProperty("index", i);
        box->setFixedWidth(44);
        auto* code = new QLabel(courses);
        code->setObjectName(QStringLiteral("lblcn"));
        code->setProperty("index", i);
        code->setMinimumWidth(40);
        txtcn[std::size_t(i)] = box;
        lblcn[std::size_t(i)] = code;
        // Fills downwards, five to a column, each box followed by its code label. Box 7 lands in
        // row 3, column 2, with its label in column 3; row 0 belongs to the heading, which spans
        // the eight columns.
        const int row = 1 + (i % 5) * 1, col = (i / 5) * 2;
        grid->addWidget(box, row, col);
        grid->addWidget(code, row, col + 1);
        connect(box, &QLineEdit::textChanged, this, [this, i] { courseBoxChanged(i); });
    }
    panelArea()->insertWidget(0, courses);
    Picture2 = addPicture2();
    // addPicture2() has just put the student panel on top, so it is taken out and placed again
    // below the course boxes.
    panelArea()->removeWidget(Picture2);
    panelArea()->insertWidget(1, Picture2);
    txtst = addBox(Picture2, QStringLiteral("txtst"), lblst, QStringLiteral("lblst"), QStringLiteral("Start with Student:"), 0);
    txtend = addBox(Picture2, QStringLiteral("txtend"), lblend, QStringLiteral("lblend"),
                    QStringLiteral("End with Student (max.=9999):"), 1);
    txtst->setText(QStringLiteral("1"));
}

void FRMSTMC::openScreen() {
    const ScheduleToolRun r = toolRun();
    const int count = toolFileCount(m_schedules, r, QStringLiteral("SCHEDULE.L"), StudentSchedule::kLength);
    txtst->setText(QStringLiteral("1"));
    lblend->setText(endCaption(count));
    txtend->setText(QString::number(count));
    // Kept open after this method, because courseBoxChanged() looks codes up in it while the user
    // types. The result is ignored: a missing course list does not stop the screen from opening.
    openToolFile(m_courses, r, QStringLiteral("QEPCL.L"), CourseRecord::kLength);
    lbldone->hide();
}

// Runs at every change of the text, so half-typed numbers are looked up as well: typing 12 first
// shows course 1, then course 12. Empty text, zero and negative numbers clear the label.
void FRMSTMC::courseBoxChanged(int index) {
    const double v = numericValue(txtcn[std::size_t(index)]->text());
    lblcn[std::size_t(index)]->setText(v > 0 ? courseCodeLookup(&m_courses, v) : QString());
}

// Passes the twenty texts in box order, blanks included, so a text's position in the list matches
// its box index.
void FRMSTMC::run() {
    QStringList boxes;
    for (QLineEdit* box : txtcn)
        boxes << box->text();
    MultipleCoursesReport(toolRun(), boxes, txtst->text(), txtend->text());
}

// --- Conflict list and three-way conflicts -----------------------------------------------------

FRMSTCL::FRMSTCL(QWidget* parent)
    : ScheduleToolScreen(toolSetup("FRMSTCL", "STCL", "QEP - Scheduling Tools - Conlict List '"), parent) {}

// Needs no selections; readyToPrint() has already made sure that the matrix file is there.
void FRMSTCL::run() { ConflictListReport(toolRun()); }

FRMSTTW::FRMSTTW(QWidget* parent)
    : ScheduleToolScreen(toolSetup("FRMSTTW", "STTW", "QEP - Scheduling Tools - Three Way Conflicts '"), parent) {}

// Started under the same matrix check as the conflict list.
void FRMSTTW::run() { ThreeWayConflictsReport(toolRun()); }

} // namespace qm
