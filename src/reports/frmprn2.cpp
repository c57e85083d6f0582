/*
 * Builds and runs a print screen whose panels, lists and report all follow the option code held in
 * the program state. Construction creates the panels, several of them hidden; setUp then loads
 * what the code needs and opens a student file through chooseStudentFile, which fills the range
 * list. At print time beforeOutput wraps the message text, and runReport packs the controls, files
 * and tables into one ReportRun for the report function of that code. An event filter on the
 * panels keeps the window's height in step with what is visible.
 */
#include "reports/frmprn2.h"
#include "base/file_names.h"
#include "base/qep_error.h"
#include "base/runtime_numbers.h"
#include "codelists/data/code_list_file.h"
#include "output/output_layer.h"
#include "platform/prompts.h"
#include "records/data/progress_report_record.h"
#include "reports/report_cards/name_list.h"
#include "reports/print_screen_parts.h"
#include "reports/report_cards/progress_reports.h"
#include "reports/report_cards/record_card_labels.h"
#include "reports/data/report_card_message.h"
#include "reports/report_cards/report_cards.h"
#include "reports/student_file_choice.h"
#include "reports/report_cards/student_schedules.h"
#include "shell/error_screen.h"
#include "shell/globals.h"
#include "students/data/report_card_record.h"
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

namespace qm {

namespace {
QString code() { return qep().OptionCode.str(); }
// Besides building the path, this leaves the bare name in CurrentFileName, so a call changes
// shared program state. Base "COURSE.L" with year "24" gives "COURSE.L24" behind DataPath.
QString fileOf(const QString& base, const QString& year) {
    qep().CurrentFileName = base + year;
    return qep().DataPath + qep().CurrentFileName;
}
} // namespace

FRMPRN2::FRMPRN2(QWidget* parent) : PrintScreenFrame(studentRangeFrameConfig(QStringLiteral("Quillmere - PR2"), 2), parent) {
    setObjectName(QStringLiteral("FRMPRN2"));
    txtsren[0]->setText(QStringLiteral("st"));
    txtsren[1]->setText(QStringLiteral("end"));
    lblsrn->setText(QStringLiteral("starting #"));
    lblenn->setText(QStringLiteral("ending #"));
    lblsr->setText(QStringLiteral("starting student"));
    lblen->setText(QStringLiteral("ending student"));
    buildPanels();
}

FRMPRN2::~FRMPRN2() = default;

void FRMPRN2::buildPanels() {
    chkalpha = namedControl(new QCheckBox(tr("Alpha order"), rangePanel), QStringLiteral("chkalpha"));
    chkskip = namedControl(new QCheckBox(tr("skip inactive students"), rangePanel), QStringLiteral("chkskip"));
    chkdet = namedControl(new QCheckBox(tr("include detention summary"), rangePanel), QStringLiteral("chkdet"));
    chkalpha->hide();
    chkdet->hide();
    rangeExtras()->addWidget(chkalpha);
    rangeExtras()->addWidget(chkskip);
    rangeExtras()->addWidget(chkdet);
    // clicked fires for the user's press and not for setChecked, so code can set this box without
    // running the handler.
    connect(chkdet, &QCheckBox::clicked, this, [this] { detentionBoxClicked(); });

    // Given as a callback because the student file is not open yet at this point and
    // chooseStudentFile can replace it later. A closed file counts as 0 students.
    m_detention.studentCount = [this] { return m_studentFile.isOpen() ? m_studentFile.count() : 0; };
    m_detention.build(this);
    // These members repeat pointers owned by the panel object, so they are copied after its build
    // has run.
    picdetsu = m_detention.picdetsu;
    lbldetda = m_detention.lbldetda;
    cmddetsu = m_detention.cmddetsu;
    panelArea()->addWidget(picdetsu);

    picqrs = namedPanel(this, QStringLiteral("picqrs"));
    {
        auto* l = new QHBoxLayout(picqrs);
        for (int i = 0; i < 5; ++i) {
            optQrs[std::size_t(i)] = namedControl(new QRadioButton(QStringLiteral("Qr%1").arg(i + 1), picqrs), QStringLiteral("optQrs"));
            // The caption counts from 1 and the property from 0: "Qr1" carries index 0, and
            // selectedQuarter adds the 1 back.
            optQrs[std::size_t(i)]->setProperty("index", i);
            l->addWidget(optQrs[std::size_t(i)]);
        }
        optQrs[0]->setChecked(true);
        l->addStretch();
    }
    picqrs->hide();
    panelArea()->addWidget(picqrs);

    m_message.build(this);
    PICmess = m_message.PICmess;
    txtrcmess = m_message.txtrcmess;
    chklockm = m_message.chklockm;
    cmdmess = m_message.cmdmess;
    cmddelme = m_message.cmddelme;
    panelArea()->addWidget(PICmess);

    picusef = buildStudentFileChoice(this, optusef, [this](int kind) { chooseStudentFile(kind); });
    panelArea()->addWidget(picusef);

    picschty = namedPanel(this, QStringLiteral("picschty"));
    {
        auto* l = new QHBoxLayout(picschty);
        CHKDist = namedControl(new QCheckBox(tr("Specify district"), picschty), QStringLiteral("CHKDist"));
        cmbd = namedControl(new QComboBox(picschty), QStringLiteral("cmbd"));
        cmbd->setEnabled(false);
        cmbd->setMinimumWidth(200);
        l->addWidget(CHKDist);
        l->addWidget(cmbd, 1);
        // toggled also follows changes made by code, unlike clicked, so the district list stays
        // usable exactly while the box is ticked.
        connect(CHKDist, &QCheckBox::toggled, cmbd, &QComboBox::setEnabled);
    }
    picschty->hide();
    panelArea()->addWidget(picschty);

    // eventFilter compares against this same list, so a new panel that changes the window's height
    // has to be added here to be noticed.
    m_panelsWatched = {picdetsu, picqrs, PICmess, picusef, picschty, FrmFName, rangePanel};
    for (QWidget* p : m_panelsWatched)
        p->installEventFilter(this);
}

// Set-up can show and hide several panels in a row. The first such event queues one fit for the
// next turn of the event loop, and m_fitPending holds back the others until it has run. The event
// still goes on to the base class, so nothing is swallowed here.
bool FRMPRN2::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type t = event->type();
    if ((t == QEvent::ShowToParent || t == QEvent::HideToParent) && m_panelsWatched.contains(static_cast<QWidget*>(watched))
        && !m_fitPending) {
        m_fitPending = true;
        QTimer::singleShot(0, this, [this] { fitToPanels(); });
    }
    return PrintScreenFrame::eventFilter(watched, event);
}

void FRMPRN2::fitToPanels() {
    // Cleared ahead of the early return, so that a fit skipped for a hidden or maximized window
    // does not block later ones.
    m_fitPending = false;
    if (!isVisible() || isMaximized() || isFullScreen())
        return;
    // Without this the size hints could still describe the panels as they were before the change.
    // The width is kept as it stands.
    layout()->activate();
    resize(width(), std::max(minimumSizeHint().height(), sizeHint().height()));
}

// --- Load -----------------------------------------------------------------------------------

void FRMPRN2::setUp() {
    StudentFileKind = 1;
    ProgramState& s = qep();
    m_tables.GradeNames = reportGradeNames(s.item(41));
    m_tables.PassMark = passMarkOf(s.item(56));
    txtsren[0]->setText(QStringLiteral("1"));
    const QString c = code();
    if (c == u"BKPN") {
        setUpBookPath();
    } else if (c == u"PRPN" || c == u"PRPL" || c == u"PRPR" || c == u"PRPS" || c == u"SPPP") {
        setUpReportCardPath();
        // These codes offer no choice of file: kind 1 is loaded directly and the panel ends up
        // hidden.
        picusef->show();
        chooseStudentFile(1);
        picusef->hide();
    }
    adjustSize();
}

// Opens the books year's student file, preferring kind 1, and offers the choice only when both
// files exist. With neither, it reports that there is no data, leaves the screen and returns false
// before any list is touched.
bool FRMPRN2::setUpBookPath() {
    ProgramState& s = qep();
    PICmess->hide();
    chkskip->show();
    picschty->show();
    const StudentFilesPresent present = probeStudentFiles(s.BooksYearCode.str());
    const bool roster = present.roster;
    const bool schedule = present.schedule;
    if (!roster && !schedule) {
        prompts().message(QStringLiteral("No data is available!"), MsgButtons::Ok, MsgIcon::Critical, QStringLiteral("QEP"));
        exitScreen();
        return false;
    }
    const int kind = roster ? 1 : 2;
    // Kinds count from 1 and buttons from 0: with only the schedule file present, kind is 2 and
    // optusef[1] is checked.
    optusef[std::size_t(kind - 1)]->setChecked(true);
    picusef->setVisible(roster && schedule);
    chooseStudentFile(kind);
    // A missing district list leaves the list empty.
    const QStringList districts = readDistrictLines(s.BooksYearCode.str());
    cmbd->clear();
    if (!districts.isEmpty())
        fillDistrictList(cmbd, districts);
    return true;
}

// Adjusts the panels and reads the lookup files by code. SPPP takes courses, progress comments and
// the progress file; PRPR takes courses, report-card comments and the saved message. A step that
// returns Left ends this method there, with the later tables not read.
void FRMPRN2::setUpReportCardPath() {
    ProgramState& s = qep();
    const QString c = code();
    const QString year = s.ReportCardYearCode.str();
    s.NextYearCode = nextYearCodeOf(year);
    if (c == u"PRPS" || c == u"PRPL" || c == u"PRPN")
        PICmess->hide();
    if (c == u"PRPN")
        chkalpha->show();
    if (c == u"SPPP") {
        // Only four quarters can be picked here; makeRun caps the number at 4 as well.
        optQrs[4]->setEnabled(false);
        chklockm->setChecked(false);
        chklockm->hide();
        cmdmess->hide();
        picqrs->show();
        chkdet->show();
        if (runStep(13, [&] { m_tables.Courses = readCourseTable(fileOf(QStringLiteral("COURSE.L"), year)); }) == StepOutcome::Left)
            return;
        if (runStep(13, [&] { m_tables.CommentLines = readCommentLines(fileOf(QStringLiteral("PROGCOMM.L"), year)); })
            == StepOutcome::Left)
            return;
        // Read only: a missing progress file is the error screen's 53, never a new empty file.
        if (runStep(13, [&] {
                m_progressFile.close();
                // makeRun hands this file on only while it is open, so codes that skip this block
                // pass a null pointer instead.
                m_progressFile.open(resolveFileName(fileOf(QStringLiteral("PRREPORT.L"), year)), ProgressReportRecord::kLength,
                                    RecordFile::Mode::ReadOnly);
            }) == StepOutcome::Left)
            return;
        // Items 13 and 14 are trimmed but item 15 is joined as stored: "Town ", "ST " and "12345"
        // give "Town, ST 12345".
        m_tables.SchoolCityLine = s.item(13).trimmed() + QStringLiteral(", ") + s.item(14).trimmed() + u' ' + s.item(15);
    }
    if (c == u"PRPS")
        return;
    // SPPP, PRPL and PRPN pass here too and have the name set, but only PRPR with an existing
    // student file gets beyond the next test.
    s.CurrentFileName = QStringLiteral("STUDENT.L") + year;
    if (!fileExists(s.DataPath + s.CurrentFileName) || c != u"PRPR")
        return;
    optQrs[4]->setEnabled(false);
    picqrs->show();
    chkdet->show();
    // The whole message, every line of it.
    m_message.load();
    m_tables.EffortConductWidths = {0, 3, 3, 3, 2};
    if (runStep(16, [&] { m_tables.Courses = readCourseTable(fileOf(QStringLiteral("COURSE.L"), year)); }) == StepOutcome::Left)
        return;
    if (runStep(16, [&] { m_tables.CommentLines = readCommentLines(fileOf(QStringLiteral("COMMENTS.L"), year)); })
        == StepOutcome::Left)
        return;
    m_tables.LetterGradeList = kLetterGradeList;
}

// --- File choice and range list ------------------------------------------------------------

void FRMPRN2::chooseStudentFile(int kind) {
    ProgramState& s = qep();
    // Closed first, so that a failed open does not leave the former choice's records in use under
    // the new kind.
    m_studentFile.close();
    // The report-card codes, the progress reports included, read the report-card year's roster.
    const bool reportCardYear = code().startsWith(QStringLiteral("PR")) || code() == u"SPPP";
    // SPPP needs its own test because it does not begin with "PR". BKPN fails both tests and takes
    // the books year.
    s.PrintYearCode = reportCardYear ? s.ReportCardYearCode.str() : s.BooksYearCode.str();
    StudentFileKind = kind;
    const QString base = studentFileBase(kind);
    // The counts, the ending number and the list are renewed only after a successful open; on
    // another outcome they keep their former values.
    if (runStep(17, [&] { openStudentFileForReading(m_studentFile, fileOf(base, s.PrintYearCode.str())); }) != StepOutcome::Done)
        return;
    StudentCount = m_studentFile.count();
    RecordCount = StudentCount;
    txtsren[1]->setText(QString::number(StudentCount));
    fillStudentList(Cmbs, m_studentFile, kind);
    // One less than the entries, which leaves entry 0 out of the numbering: a list of 251 shows
    // max=250.
    lblmax->setText(QStringLiteral("max=") + QString::number(Cmbs->count() - 1));
    refreshRangeNames();
    chkalpha->show();
}

// A negative number or one past the list's end gives an empty name.
QString FRMPRN2::rangeEntryName(int index) const {
    return index >= 0 && index < Cmbs->count() ? Cmbs->itemText(index) : QString();
}

// --- Message and detention summary ----------------------------------------------------------

void FRMPRN2::saveMessage() { m_message.save(); }

void FRMPRN2::deleteMessage() { m_message.clear(); }

void FRMPRN2::detentionBoxClicked() { m_detention.boxClicked(chkdet->isChecked()); }

void FRMPRN2::createDetentionSummary() { m_detention.create(); }

// --- Print ----------------------------------------------------------------------------------

int FRMPRN2::selectedQuarter() const {
    // Gives 1 to 5 from the checked button's position, and 1 when none is checked.
    for (int i = 0; i < 5; ++i)
        if (optQrs[std::size_t(i)]->isChecked())
            return i + 1;
    return 1;
}

// Has to run before runReport, because makeRun copies m_messageLines and would otherwise carry the
// lines of an earlier print.
void FRMPRN2::beforeOutput() { m_messageLines = wrapMessageLines(txtrcmess->toPlainText()); }

// Takes the controls' values as they stand now, but only points to the files and tables, and its
// progress callback captures the screen. The run must therefore not outlive the screen.
ReportRun FRMPRN2::makeRun() {
    ReportRun run;
    run.studentFile = &m_studentFile;
    run.studentFileKind = StudentFileKind;
    run.range = range();
    run.skipInactive = chkskip->isChecked();
    run.alphaOrder = chkalpha->isChecked();
    // Button 5 becomes quarter 4, so a report receives 1 to 4.
    run.quarter = std::min(selectedQuarter(), 4);
    run.message = txtrcmess->toPlainText();
    run.messageLines = m_messageLines;
    run.includeDetention = chkdet->isChecked();
    run.detention = m_detention.recorded();
    run.detentionDate = m_detention.dateCaption();
    run.progressFile = m_progressFile.isOpen() ? &m_progressFile : nullptr;
    run.tables = &m_tables;
    run.showProgress = [this](int n) { showProgress(n); };
    return run;
}

void FRMPRN2::runReport() {
    ProgramState& s = qep();
    const QString c = code();
    if (c == u"BKPN") {
        // BKPN opens its file afresh for each print, while the other codes go on with the one
        // chooseStudentFile opened. The member is reopened in place, so the pointer in the run
        // stays valid.
        const QString base = StudentFileKind == 2 ? QStringLiteral("SCHEDULE.L") : QStringLiteral("STUDENT.L");
        reportStep(7, [&] {
            m_studentFile.close();
            openStudentFileForReading(m_studentFile, fileOf(base, s.BooksYearCode.str()));
        });
    }
    // PRPN and BKPN share one report and differ in the year and file already opened. A code not
    // listed below prints nothing.
    ReportRun run = makeRun();
    if (c == u"SPPP")
        SPPP(run);
    else if (c == u"PRPS")
        PrintStudentSchedules(run);
    else if (c == u"PRPL")
        PrintRecordCardLabels(run);
    else if (c == u"PRPN" || c == u"BKPN")
        PRPN(run);
    else if (c == u"PRPR")
        PrintReportCards(run);
}

} // namespace qm
