/*
 * Prints the ticked student reports in one pass, for a single student or a range. setUp hides the
 * menu, loads the tables and files that the ticked boxes call for, and fills the student list from
 * the roster. At print time readyToPrint checks the range, beforeOutput reads the boxes again and
 * loads what a new tick needs, and runReport hands the open files and tables to runQuickView. The
 * boxes kept in m_boxes decide both what is loaded and what is run, so they are set before either
 * step.
 */
#include "reports/frmprn9.h"
#include "base/file_names.h"
#include "base/qep_error.h"
#include "output/output_layer.h"
#include "platform/prompts.h"
#include "records/data/progress_report_record.h"
#include "reports/data/report_card_message.h"
#include "reports/print_screen_parts.h"
#include "reports/quick_view.h"
#include "reports/student_file_choice.h"
#include "shell/error_screen.h"
#include "shell/globals.h"
#include "shell/screen_registry.h"
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace qm {

namespace {
// Every file of the screen is of the report-card year.
QString qv9File(const QString& base) {
    // Leaves the name without its folder in CurrentFileName, where the 53 errors below pick it up,
    // so a call has this effect even when its result is dropped. Base SDF.L with year code 24
    // gives SDF.L24.
    ProgramState& s = qep();
    s.CurrentFileName = base + s.ReportCardYearCode.str();
    return s.DataPath + s.CurrentFileName;
}

// A code list the reports need: a missing one raises 53 and an empty one 62, naming it.
QStringList qv9CodeList(const QString& base, const std::function<QStringList(const QString&)>& read) {
    const QString path = qv9File(base);
    const QStringList lines = read(path);
    if (lines.isEmpty())
        throw emptyCodeListError();
    return lines;
}
} // namespace

// The base class is constructed before this class's own members exist, so a lambda fills a local
// Config and returns it in time for the frame's constructor.
FRMprn9::FRMprn9(QWidget* parent) : PrintScreenFrame([] {
        PrintScreenFrame::Config c = studentRangeFrameConfig(QStringLiteral("Quillmere - Quick View"), 2);
        c.disablePrintWhileRunning = true;
        c.closeOutputOnAbandon = true;
        return c;
    }(), parent) {
    setObjectName(QStringLiteral("FRMprn9"));
    lblsrn->setText(QStringLiteral("print #"));
    lblenn->setText(QStringLiteral("ending #"));
    buildPanels();
}

FRMprn9::~FRMprn9() = default;

void FRMprn9::buildPanels() {
    chkskip = namedControl(new QCheckBox(tr("skip inactive students"), rangePanel), QStringLiteral("chkskip"));
    chkdet = namedControl(new QCheckBox(tr("include detention summary"), rangePanel), QStringLiteral("chkdet"));
    chkdet->hide();
    rangeExtras()->addWidget(chkskip);
    rangeExtras()->addWidget(chkdet);
    // "skip inactive students" is for a range: "One" hides and clears it.
    connect(optsren[2], &QRadioButton::toggled, this, [this](bool one) {
        chkskip->setVisible(!one);
        if (one)
            chkskip->setChecked(false);
    });

    // The roster is opened only after the panels are built, so the count is asked for through a
    // callback at the time of use; a closed file counts as 0 students.
    m_detention.studentCount = [this] { return m_studentFile.isOpen() ? m_studentFile.count() : 0; };
    m_detention.build(this);
    picdetsu = m_detention.picdetsu;
    lbldetda = m_detention.lbldetda;
    cmddetsu = m_detention.cmddetsu;
    panelArea()->addWidget(picdetsu);
    // Qt emits clicked for the user's own click and not for setChecked, so a change made by code
    // does not reach boxClicked.
    connect(chkdet, &QCheckBox::clicked, this, [this](bool on) { m_detention.boxClicked(on); });

    m_message.build(this);
    PICmess = m_message.PICmess;
    txtrcmess = m_message.txtrcmess;
    chklockm = m_message.chklockm;
    cmdmess = m_message.cmdmess;
    cmddelme = m_message.cmddelme;
    panelArea()->addWidget(PICmess);

    Frame3 = namedControl(new QGroupBox(this), QStringLiteral("Frame3"));
    {
        auto* l = new QHBoxLayout(Frame3);
        const char* captions[2] = {"Numeric order", "Alpha order"};
        for (int i = 0; i < 2; ++i) {
            OptLT[std::size_t(i)] = namedControl(new QRadioButton(tr(captions[i]), Frame3), QStringLiteral("OptLT"));
            // Both buttons carry the same object name, so the index property tells them apart.
            // Their shared parent Frame3 makes them exclusive, independently of the billing
            // buttons in picbllab.
            OptLT[std::size_t(i)]->setProperty("index", i);
            l->addWidget(OptLT[std::size_t(i)]);
        }
        OptLT[0]->setChecked(true);
        LblPause = namedControl(new QLabel(tr("Please be patient. I must first learn the order."), Frame3), QStringLiteral("LblPause"));
        LblPause->hide();
        l->addWidget(LblPause);
        l->addStretch();
    }
    panelArea()->addWidget(Frame3);

    picbllab = namedPanel(this, QStringLiteral("picbllab"));
    {
        auto* l = new QHBoxLayout(picbllab);
        const char* captions[3] = {"include all billable", "owe $'s", "deliquent"};
        for (int i = 0; i < 3; ++i) {
            optprlab[std::size_t(i)] = namedControl(new QRadioButton(tr(captions[i]), picbllab), QStringLiteral("optprlab"));
            optprlab[std::size_t(i)]->setProperty("index", i);
            l->addWidget(optprlab[std::size_t(i)]);
        }
        optprlab[0]->setChecked(true);
        l->addStretch();
    }
    picbllab->hide();
    panelArea()->addWidget(picbllab);
}

// Looks up each box by its object name, SSCincl_0 to SSCincl_5. A box that is not found reads as
// off, and so do all six when the menu is not registered.
std::array<bool, 6> FRMprn9::ticked() const {
    std::array<bool, 6> boxes{};
    QWidget* menu = ScreenRegistry::find(QStringLiteral("FRMQEP"));
    if (!menu)
        return boxes;
    for (int k = 0; k < 6; ++k) {
        const auto* box = menu->findChild<QCheckBox*>(QStringLiteral("SSCincl_%1").arg(k));
        boxes[std::size_t(k)] = box && box->isEnabled() && box->isChecked();
    }
    return boxes;
}

// --- Load -----------------------------------------------------------------------------------

void FRMprn9::setUp() {
    ProgramState& s = qep();
    // Hidden, not closed: the menu's Quick View boxes are read at every run.
    if (QWidget* menu = ScreenRegistry::find(QStringLiteral("FRMQEP")))
        menu->hide();
    m_boxes = ticked();
    // Comes before fillStudentList, which sets the ending number according to the chosen option.
    selectRangeOption(2);
    m_tables.GradeNames = reportGradeNames(s.item(41));
    m_tables.PassMark = passMarkOf(s.item(56));
    m_tables.SchoolCityLine = s.item(13).trimmed() + QStringLiteral(", ") + s.item(14).trimmed() + u' ' + s.item(15);
    txtsren[0]->setText(QStringLiteral("1"));
    // A load error closes this screen only; the menu comes back.
    if (!loadTables()) {
        // Queued, so the screen closes from the event loop once setUp has returned, not while it
        // is still running.
        QMetaObject::invokeMethod(this, [this] { exitScreen(); }, Qt::QueuedConnection);
        return;
    }
    fillStudentList();
    adjustSize();
}

// Runs from setUp and again from beforeOutput, so it closes a file before opening it anew. It
// loads by m_boxes, which the caller must have set first. The first step that fails ends it with
// false, and what earlier steps loaded stays.
bool FRMprn9::loadTables() {
    ProgramState& s = qep();
    const auto step = [](int n, const std::function<void()>& f) { return runStep(n, f) == StepOutcome::Done; };
    // The data sheets and the billing data read SDF.L; without one they say so when they run.
    m_dataFile.close();
    if (fileExists(qv9File(QStringLiteral("SDF.L"))))
        if (!step(7, [&] { m_dataFile.open(resolveFileName(qv9File(QStringLiteral("SDF.L"))), 512, RecordFile::Mode::ReadOnly); }))
            return false;
    if (m_boxes[QvProgress]) {
        if (!step(8, [&] { m_progressTables.CommentLines = qv9CodeList(QStringLiteral("PROGCOMM.L"), readCommentLines); }))
            return false;
        if (!step(8, [&] {
                m_progressFile.close();
                const QString path = qv9File(QStringLiteral("PRREPORT.L"));
                if (!fileExists(path))
                    throw QepError(53, s.CurrentFileName);
                m_progressFile.open(resolveFileName(path), ProgressReportRecord::kLength, RecordFile::Mode::ReadOnly);
            }))
            return false;
    }
    // Without a roster the answer is still true: setUp then goes on to fillStudentList, which
    // raises 53 for this same file.
    if (!fileExists(qv9File(QStringLiteral("STUDENT.L"))))
        return true;
    chkdet->show();
    // The message box keeps what was typed into it after the load.
    if (m_boxes[QvReportCard] && !m_messageRead) {
        m_message.load();
        m_messageRead = true;
    }
    if (m_boxes[QvReportCard] || m_boxes[QvSchedule] || m_boxes[QvProgress]) {
        if (!step(13, [&] {
                m_tables.Courses = readCourseTable(qv9File(QStringLiteral("COURSE.L")));
                if (m_tables.Courses.count == 0)
                    throw emptyCodeListError();
            }))
            return false;
        if (!step(13, [&] { m_tables.CommentLines = qv9CodeList(QStringLiteral("COMMENTS.L"), readCommentLines); }))
            return false;
    }
    // The progress report shares the grade names, pass mark, city line and courses. Copying the
    // whole table would also overwrite its own comment lines, so these are set aside first and put
    // back.
    QStringList progressComments = m_progressTables.CommentLines;
    m_progressTables = m_tables;
    m_progressTables.CommentLines = progressComments;
    return true;
}

void FRMprn9::fillStudentList() {
    ProgramState& s = qep();
    m_studentFile.close();
    const QString path = qv9File(QStringLiteral("STUDENT.L"));
    // Read only: a missing roster is named by the error screen, never made.
    if (runStep(14, [&] {
            if (!fileExists(path))
                throw QepError(53, s.CurrentFileName);
            openStudentFileForReading(m_studentFile, path);
        }) != StepOutcome::Done) {
        QMetaObject::invokeMethod(this, [this] { exitScreen(); }, Qt::QueuedConnection);
        return;
    }
    StudentCount = m_studentFile.count();
    RecordCount = StudentCount;
    txtsren[1]->setText(QString::number(StudentCount));
    // For a single student the ending number repeats the start: with 250 students and a start of 1
    // it is set to 250 and then to 1.
    if (optsren[2]->isChecked())
        txtsren[1]->setText(txtsren[0]->text());
    // The qm:: is needed because inside the class the plain name finds the member function of the
    // same name.
    qm::fillStudentList(Cmbs, m_studentFile, 1);
    lblmax->setText(QStringLiteral("max=") + QString::number(StudentCount));
    refreshRangeNames();
}

QString FRMprn9::rangeEntryName(int index) const {
    return index >= 0 && index < Cmbs->count() ? Cmbs->itemText(index) : QString();
}

// --- Print ----------------------------------------------------------------------------------

bool FRMprn9::readyToPrint() {
    const PrintRange r = range();
    const auto inRoster = [this](int n) { return n >= 1 && n <= StudentCount; };
    if (inRoster(r.first()) && (r.one || inRoster(r.last())))
        return true;
    prompts().message(QStringLiteral("Please choose student numbers from 1 to %1.").arg(StudentCount), MsgButtons::Ok,
                      MsgIcon::Exclamation, QStringLiteral("QEP"));
    return false;
}

void FRMprn9::beforeOutput() {
    // A box ticked on the menu since the load gets its files and tables now.
    const std::array<bool, 6> now = ticked();
    bool more = false;
    // Only a box that was off and is now on asks for a reload; a cleared one just drops out of the
    // run. m_boxes takes the new state before loadTables, which reads it.
    for (std::size_t k = 0; k < now.size(); ++k)
        more = more || (now[k] && !m_boxes[k]);
    m_boxes = now;
    if (more)
        loadTables();
    m_messageLines = wrapMessageLines(txtrcmess->toPlainText());
}

void FRMprn9::setRunning(bool running) {
    cmdexit->setEnabled(!running);
    rangePanel->setEnabled(!running);
}

void FRMprn9::runReport() {
    // The range and Exit wait for the run, however it ends.
    struct Running {
        FRMprn9* w;
        explicit Running(FRMprn9* screen) : w(screen) { w->setRunning(true); }
        // The destructor also runs when an exception leaves runReport, so Exit and the range are
        // enabled again in that case too.
        ~Running() { w->setRunning(false); }
    } running(this);

    QuickViewRun run;
    ReportRun& r = run.roster;
    // The run holds pointers to this screen's files and tables, not copies, so these must stay in
    // place until runQuickView returns.
    r.studentFile = &m_studentFile;
    r.range = range();
    r.skipInactive = chkskip->isChecked();
    r.quarter = 4;
    r.message = txtrcmess->toPlainText();
    r.messageLines = m_messageLines;
    r.includeDetention = chkdet->isChecked();
    r.detention = m_detention.recorded();
    r.detentionDate = m_detention.dateCaption();
    r.progressFile = m_progressFile.isOpen() ? &m_progressFile : nullptr;
    r.tables = &m_tables;
    r.showProgress = [this](int n) { showProgress(n); };
    run.progressTables = &m_progressTables;
    run.boxes = m_boxes;
    // The billing choices first appear with a run that includes billing. That run finds button 0
    // checked by buildPanels and so uses selection 0; buttons 1 and 2 give selections 1 and 2.
    if (m_boxes[QvBilling])
        picbllab->show();
    run.billingSelection = optprlab[1]->isChecked() ? 1 : optprlab[2]->isChecked() ? 2 : 0;

    StudentDataRun data;
    data.studentFile = &m_dataFile;
    data.alphaOrder = OptLT[1]->isChecked();
    // This state is a member of the screen and lasts from one run to the next, unlike data itself.
    data.state = &m_dataState;
    data.showPause = [this](bool on) { LblPause->setVisible(on); };
    if (m_boxes[QvStudentData] && !m_dataFile.isOpen()) {
        reportStep(7, [&] {
            // Called only to set CurrentFileName, which the error on the next line names.
            qv9File(QStringLiteral("SDF.L"));
            throw QepError(53, qep().CurrentFileName);
        });
        // Clears the box in the run's own copy, so the other reports can still print and m_boxes
        // keeps the tick.
        run.boxes[QvStudentData] = false;
    }
    run.studentData = &data;
    runQuickView(run);
}

} // namespace qm
