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
#include <QDate>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTimer>
#include <QVBoxLayout>

namespace qm {

namespace {
QString code() { return qep().OptionCode.str(); }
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
    connect(chkdet, &QCheckBox::clicked, this, [this] { detentionBoxClicked(); });

    picdetsu = namedPanel(this, QStringLiteral("picdetsu"));
    {
        auto* l = new QHBoxLayout(picdetsu);
        l->addWidget(new QLabel(tr("Detention summary as of:"), picdetsu));
        lbldetda = namedControl(new QLabel(QStringLiteral("* Not Recorded *"), picdetsu), QStringLiteral("lbldetda"));
        lbldetda->setAutoFillBackground(true);
        l->addWidget(lbldetda);
        cmddetsu = namedControl(new QPushButton(tr("create new summary"), picdetsu), QStringLiteral("cmddetsu"));
        l->addWidget(cmddetsu);
        connect(cmddetsu, &QPushButton::clicked, this, [this] { createDetentionSummary(); });
    }
    picdetsu->hide();
    panelArea()->addWidget(picdetsu);

    picqrs = namedPanel(this, QStringLiteral("picqrs"));
    {
        auto* l = new QHBoxLayout(picqrs);
        for (int i = 0; i < 5; ++i) {
            optQrs[std::size_t(i)] = namedControl(new QRadioButton(QStringLiteral("Qr%1").arg(i + 1), picqrs), QStringLiteral("optQrs"));
            optQrs[std::size_t(i)]->setProperty("index", i);
            l->addWidget(optQrs[std::size_t(i)]);
        }
        optQrs[0]->setChecked(true);
        l->addStretch();
    }
    picqrs->hide();
    panelArea()->addWidget(picqrs);

    PICmess = namedPanel(this, QStringLiteral("PICmess"));
    {
        auto* l = new QVBoxLayout(PICmess);
        // Two lines of their own: a wrapped label gives the layout no height to keep, and the
        // box below then slid over the lock row.
        auto* caption = new QLabel(tr("The following message will appear on ALL reports:\n(Edit it as appropriate.)"), PICmess);
        l->addWidget(caption);
        txtrcmess = namedControl(new QPlainTextEdit(PICmess), QStringLiteral("txtrcmess"));
        txtrcmess->setFixedHeight(72);
        l->addWidget(txtrcmess);
        auto* row = new QHBoxLayout;
        chklockm = namedControl(new QCheckBox(tr("message locked"), PICmess), QStringLiteral("chklockm"));
        chklockm->setChecked(true);
        txtrcmess->setReadOnly(true);
        cmdmess = namedControl(new QPushButton(tr("save message"), PICmess), QStringLiteral("cmdmess"));
        cmddelme = namedControl(new QPushButton(tr("delete message"), PICmess), QStringLiteral("cmddelme"));
        row->addWidget(chklockm);
        row->addStretch();
        row->addWidget(cmdmess);
        row->addWidget(cmddelme);
        l->addLayout(row);
        connect(chklockm, &QCheckBox::toggled, txtrcmess, &QPlainTextEdit::setReadOnly);
        connect(cmdmess, &QPushButton::clicked, this, [this] { saveMessage(); });
        connect(cmddelme, &QPushButton::clicked, this, [this] { deleteMessage(); });
        // The message box holds at most 255 characters.
        connect(txtrcmess, &QPlainTextEdit::textChanged, this, [this] {
            const QString t = txtrcmess->toPlainText();
            if (t.size() > 255) {
                const QSignalBlocker block(txtrcmess);
                txtrcmess->setPlainText(t.left(255));
                txtrcmess->moveCursor(QTextCursor::End);
            }
        });
    }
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
        connect(CHKDist, &QCheckBox::toggled, cmbd, &QComboBox::setEnabled);
    }
    picschty->hide();
    panelArea()->addWidget(picschty);

    m_panelsWatched = {picdetsu, picqrs, PICmess, picusef, picschty, FrmFName, rangePanel};
    for (QWidget* p : m_panelsWatched)
        p->installEventFilter(this);
}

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
    m_fitPending = false;
    if (!isVisible() || isMaximized() || isFullScreen())
        return;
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
        picusef->show();
        chooseStudentFile(1);
        picusef->hide();
    }
    adjustSize();
}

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
                m_progressFile.open(resolveFileName(fileOf(QStringLiteral("PRREPORT.L"), year)), ProgressReportRecord::kLength,
                                    RecordFile::Mode::ReadOnly);
            }) == StepOutcome::Left)
            return;
        m_tables.SchoolCityLine = s.item(13).trimmed() + QStringLiteral(", ") + s.item(14).trimmed() + u' ' + s.item(15);
    }
    if (c == u"PRPS")
        return;
    s.CurrentFileName = QStringLiteral("STUDENT.L") + year;
    if (!fileExists(s.DataPath + s.CurrentFileName) || c != u"PRPR")
        return;
    optQrs[4]->setEnabled(false);
    picqrs->show();
    chkdet->show();
    // The whole message, every line of it.
    txtrcmess->setPlainText(readReportCardMessage(fileOf(QStringLiteral("RCMESS.L"), year)));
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
    m_studentFile.close();
    // The report-card codes, the progress reports included, read the report-card year's roster.
    const bool reportCardYear = code().startsWith(QStringLiteral("PR")) || code() == u"SPPP";
    s.PrintYearCode = reportCardYear ? s.ReportCardYearCode.str() : s.BooksYearCode.str();
    StudentFileKind = kind;
    const QString base = studentFileBase(kind);
    if (runStep(17, [&] { openStudentFileForReading(m_studentFile, fileOf(base, s.PrintYearCode.str())); }) != StepOutcome::Done)
        return;
    StudentCount = m_studentFile.count();
    RecordCount = StudentCount;
    txtsren[1]->setText(QString::number(StudentCount));
    fillStudentList(Cmbs, m_studentFile, kind);
    lblmax->setText(QStringLiteral("max=") + QString::number(Cmbs->count() - 1));
    refreshRangeNames();
    chkalpha->show();
}

QString FRMPRN2::rangeEntryName(int index) const {
    return index >= 0 && index < Cmbs->count() ? Cmbs->itemText(index) : QString();
}

// --- Message and detention summary ----------------------------------------------------------

void FRMPRN2::saveMessage() {
    runStep(1, [&] {
        writeReportCardMessage(fileOf(QStringLiteral("RCMESS.L"), qep().ReportCardYearCode.str()), txtrcmess->toPlainText());
    });
}

void FRMPRN2::deleteMessage() {
    if (!chklockm->isChecked())
        txtrcmess->clear();
}

void FRMPRN2::setDetentionLabel(const QString& text, const QString& colour) {
    lbldetda->setText(text);
    if (!colour.isEmpty())
        lbldetda->setStyleSheet(QStringLiteral("QLabel { background: %1; }").arg(colour));
}

void FRMPRN2::detentionBoxClicked() {
    if (!chkdet->isChecked()) {
        picdetsu->hide();
        return;
    }
    picdetsu->show();
    if (qep().item(52) == u"3")
        return;
    m_detention.close();
    const QString path = fileOf(QStringLiteral("DETRC.L"), qep().ReportCardYearCode.str());
    if (runStep(1, [&] { m_detention.open(path, m_studentFile.count()); }) != StepOutcome::Done) {
        setDetentionLabel(QStringLiteral("* Not Recorded *"));
        return;
    }
    setDetentionLabel(m_detention.isRecorded() ? m_detention.summaryDate() : QStringLiteral("* Not Recorded *"));
    if (lbldetda->text().contains(u'*'))
        m_detention.close();
}

void FRMPRN2::createDetentionSummary() {
    ProgramState& s = qep();
    cmddetsu->setEnabled(false);
    setDetentionLabel(lbldetda->text(), QStringLiteral("red"));
    m_detention.close();
    const QString year = s.ReportCardYearCode.str();
    const int n = m_studentFile.count();
    QString date;
    const StepOutcome o = runStep(3, [&] {
        date = DetentionSummaryFile::build(s.DataPath + QStringLiteral("DETRC.L") + year, n,
                                           s.DataPath + QStringLiteral("DETNEW.L") + year,
                                           s.DataPath + QStringLiteral("DETOLD.L") + year, QDate::currentDate(),
                                           [](const QString& file) { qep().CurrentFileName = file; });
        m_detention.open(fileOf(QStringLiteral("DETRC.L"), year), n);
    });
    if (o != StepOutcome::Done)
        return; // the button stays disabled and the label red until the screen is reopened
    setDetentionLabel(m_detention.isRecorded() ? m_detention.summaryDate() : date, QStringLiteral("lightgreen"));
    cmddetsu->setEnabled(true);
}

// --- Print ----------------------------------------------------------------------------------

int FRMPRN2::selectedQuarter() const {
    for (int i = 0; i < 5; ++i)
        if (optQrs[std::size_t(i)]->isChecked())
            return i + 1;
    return 1;
}

void FRMPRN2::beforeOutput() { m_messageLines = wrapMessageLines(txtrcmess->toPlainText()); }

ReportRun FRMPRN2::makeRun() {
    ReportRun run;
    run.studentFile = &m_studentFile;
    run.studentFileKind = StudentFileKind;
    run.range = range();
    run.skipInactive = chkskip->isChecked();
    run.alphaOrder = chkalpha->isChecked();
    run.quarter = std::min(selectedQuarter(), 4);
    run.message = txtrcmess->toPlainText();
    run.messageLines = m_messageLines;
    run.includeDetention = chkdet->isChecked();
    run.detention = m_detention.isOpen() && m_detention.isRecorded() ? &m_detention : nullptr;
    run.detentionDate = lbldetda->text();
    run.progressFile = m_progressFile.isOpen() ? &m_progressFile : nullptr;
    run.tables = &m_tables;
    run.showProgress = [this](int n) { showProgress(n); };
    return run;
}

void FRMPRN2::runReport() {
    ProgramState& s = qep();
    const QString c = code();
    if (c == u"BKPN") {
        const QString base = StudentFileKind == 2 ? QStringLiteral("SCHEDULE.L") : QStringLiteral("STUDENT.L");
        reportStep(7, [&] {
            m_studentFile.close();
            openStudentFileForReading(m_studentFile, fileOf(base, s.BooksYearCode.str()));
        });
    }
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
