/*
 * Builds one print screen that serves three option codes and hands its choices to the report
 * routine of the current code. The constructor creates the panels for all three codes; setUp then
 * reads the code from the shared program state, shows the panels it needs and loads the lists. For
 * book requests and the district summary, setUp also calls chooseStudentFile, which sets the range
 * limits, and the click handlers keep dependent panels in step. runReport reads the option code
 * again before filling a run structure, so the code has to stay the same between load and print.
 */
#include "reports/frmprn4.h"
#include "base/file_names.h"
#include "base/runtime_numbers.h"
#include "output/output_layer.h"
#include "platform/prompts.h"
#include "reports/report_cards/book_printouts.h"
#include "reports/print_screen_parts.h"
#include "reports/student_file_choice.h"
#include "shell/error_screen.h"
#include "shell/globals.h"
#include "students/data/report_card_record.h"
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace qm {

namespace {
// Reads the shared state at each call instead of keeping a copy, so a changed option code takes
// effect at the next call.
QString prn4Code() { return qep().OptionCode.str(); }
} // namespace

FRMPRN4::FRMPRN4(QWidget* parent) : PrintScreenFrame(studentRangeFrameConfig(QStringLiteral("Quillmere - PR4"), 4), parent) {
    setObjectName(QStringLiteral("FRMPRN4"));
    // These texts are placeholders: setUp puts 1 in the first box and chooseStudentFile puts the
    // highest entry in the second.
    txtsren[0]->setText(QStringLiteral("st"));
    txtsren[1]->setText(QStringLiteral("end"));
    lblsr->setText(QStringLiteral("starting student"));
    lblen->setText(QStringLiteral("ending student"));
    buildPanels();
}

FRMPRN4::~FRMPRN4() = default;

// Creates the controls for all option codes at once, whichever code is active. The handlers and
// runReport can therefore use any of these pointers without a null test, even for panels that stay
// hidden.
void FRMPRN4::buildPanels() {
    chkskip = namedControl(new QCheckBox(tr("skip inactive students"), rangePanel), QStringLiteral("chkskip"));
    chkdet = namedControl(new QCheckBox(tr("include detention summary"), rangePanel), QStringLiteral("chkdet"));
    CHKPUB = namedControl(new QCheckBox(tr("Sort by publisher"), rangePanel), QStringLiteral("CHKPUB"));
    chkdet->hide();
    CHKPUB->hide();
    rangeExtras()->addWidget(chkskip);
    rangeExtras()->addWidget(CHKPUB);
    rangeExtras()->addWidget(chkdet);
    connect(chkdet, &QCheckBox::clicked, this, [this] { compositeClicked(); });

    picusef = buildStudentFileChoice(this, optusef, [this](int kind) { chooseStudentFile(kind); });
    panelArea()->addWidget(picusef);

    picschty = namedPanel(this, QStringLiteral("picschty"));
    {
        auto* l = new QVBoxLayout(picschty);
        auto* row = new QHBoxLayout;
        CHKDist = namedControl(new QCheckBox(tr("Specify district"), picschty), QStringLiteral("CHKDist"));
        cmbd = namedControl(new QComboBox(picschty), QStringLiteral("cmbd"));
        cmbd->setEnabled(false);
        cmbd->setMinimumWidth(200);
        row->addWidget(CHKDist);
        row->addWidget(cmbd, 1);
        l->addLayout(row);
        // Uses toggled, not clicked, so the list also follows a change made by code. Both start
        // off: the box unticked and the list disabled.
        connect(CHKDist, &QCheckBox::toggled, cmbd, &QComboBox::setEnabled);

        picPS = namedPanel(picschty, QStringLiteral("picPS"));
        auto* ps = new QHBoxLayout(picPS);
        auto* layoutBox = new QVBoxLayout;
        optschty[0] = namedControl(new QRadioButton(tr("Full"), picPS), QStringLiteral("optschty"));
        optschty[1] = namedControl(new QRadioButton(tr("Quick"), picPS), QStringLiteral("optschty"));
        for (int i = 0; i < 2; ++i) {
            optschty[std::size_t(i)]->setProperty("index", i);
            layoutBox->addWidget(optschty[std::size_t(i)]);
            connect(optschty[std::size_t(i)], &QRadioButton::clicked, this, [this] { layoutClicked(); });
        }
        // This runs before PICSLB and PICTG exist. It is harmless because setChecked does not emit
        // clicked, so layoutClicked is not called; with toggled in the connection above, it would
        // use null panels.
        optschty[0]->setChecked(true);
        ps->addLayout(layoutBox);
        PICSLB = namedPanel(picPS, QStringLiteral("PICSLB"));
        auto* inc = new QVBoxLayout(PICSLB);
        inc->addWidget(new QLabel(tr("Include:"), PICSLB));
        CHKSched = namedControl(new QCheckBox(tr("Schedules"), PICSLB), QStringLiteral("CHKSched"));
        CHKlock = namedControl(new QCheckBox(tr("Lockers"), PICSLB), QStringLiteral("CHKlock"));
        CHKBooks = namedControl(new QCheckBox(tr("Books"), PICSLB), QStringLiteral("CHKBooks"));
        CHKSched->setChecked(true);
        inc->addWidget(CHKSched);
        inc->addWidget(CHKlock);
        inc->addWidget(CHKBooks);
        connect(CHKSched, &QCheckBox::clicked, this, [this] { schedulesClicked(); });
        ps->addWidget(PICSLB);
        // The format buttons get a panel of their own because Qt makes radio buttons exclusive
        // among siblings of one parent. Placed directly in picPS they would form one group with
        // Full and Quick.
        PICTG = namedPanel(picPS, QStringLiteral("PICTG"));
        auto* tg = new QVBoxLayout(PICTG);
        OPTTG[0] = namedControl(new QRadioButton(tr("Text format"), PICTG), QStringLiteral("OPTTG"));
        OPTTG[1] = namedControl(new QRadioButton(tr("Graphic format"), PICTG), QStringLiteral("OPTTG"));
        for (int i = 0; i < 2; ++i) {
            OPTTG[std::size_t(i)]->setProperty("index", i);
            tg->addWidget(OPTTG[std::size_t(i)]);
        }
        OPTTG[0]->setChecked(true);
        ps->addWidget(PICTG);
        // setUp shows this again for BKPS. It sits inside picschty, so hiding that outer panel
        // hides it as well.
        picPS->hide();
        l->addWidget(picPS);
    }
    panelArea()->addWidget(picschty);

    PICDist = namedPanel(this, QStringLiteral("PICDist"));
    {
        auto* g = new QGridLayout(PICDist);
        g->addWidget(new QLabel(tr("Select districts to be included in composite"), PICDist), 0, 0, 1, 6);
        // Boxes are numbered from 1 and slot 0 of CHKMD stays null, so loops over the array have
        // to start at 1. They stay hidden until setUp has a district name for them.
        for (int n = 1; n <= kDistrictBoxes; ++n) {
            auto* box = namedControl(new QCheckBox(PICDist), QStringLiteral("CHKMD"));
            box->setProperty("index", n);
            box->hide();
            CHKMD[std::size_t(n)] = box;
            // Six columns of eight: boxes 1 to 8 fill the first column.
            g->addWidget(box, 1 + (n - 1) % 8, (n - 1) / 8);
        }
        cmdCLMD = namedControl(new QPushButton(tr("Clear all"), PICDist), QStringLiteral("cmdCLMD"));
        // Box 48 lands in row 1 + 47 % 8 = 8, column 47 / 8 = 5, so row 9 puts the button directly
        // below the last box.
        g->addWidget(cmdCLMD, 9, 5);
        connect(cmdCLMD, &QPushButton::clicked, this, [this] { clearDistrictBoxes(); });
    }
    PICDist->hide();
    panelArea()->addWidget(PICDist);

    PicSCIP = namedPanel(this, QStringLiteral("PicSCIP"));
    {
        auto* l = new QHBoxLayout(PicSCIP);
        l->addWidget(new QLabel(tr("Do you want"), PicSCIP));
        OptIP[0] = namedControl(new QRadioButton(tr("Incompletes"), PicSCIP), QStringLiteral("OptIP"));
        OptIP[1] = namedControl(new QRadioButton(tr("Problems"), PicSCIP), QStringLiteral("OptIP"));
        for (int i = 0; i < 2; ++i) {
            OptIP[std::size_t(i)]->setProperty("index", i);
            l->addWidget(OptIP[std::size_t(i)]);
        }
        OptIP[1]->setChecked(true);
        l->addStretch();
    }
    PicSCIP->hide();
    panelArea()->addWidget(PicSCIP);
}

// --- Load -----------------------------------------------------------------------------------

void FRMPRN4::setUp() {
    // Picks the panels by option code. The incompletes list leaves early because it needs no
    // student file or range; a code that is none of the three keeps the panels as buildPanels left
    // them.
    ProgramState& s = qep();
    m_gradeNames = bookGradeNames(s.item(41));
    txtsren[0]->setText(QStringLiteral("1"));
    const QString c = prn4Code();
    if (c == u"SLLP") {
        picschty->hide();
        PicSCIP->show();
        rangePanel->hide();
        // A missing course list leaves every course without a first section; nothing is created.
        m_firstSections = readFirstSectionTable(s.DataPath, s.SchedulingYearCode.str());
        adjustSize();
        return;
    }
    if (c != u"BKPS" && c != u"BKPT")
        return;
    picschty->show();
    chkskip->show();
    if (c == u"BKPT") {
        lblsr->setText(QStringLiteral("Starting District"));
        lblen->setText(QStringLiteral("Ending District"));
        chkdet->setText(tr("Use composite of districts"));
        chkdet->show();
        CHKPUB->show();
        picschty->hide();
    } else {
        picPS->show();
    }
    // With neither file there is nothing to print, so the screen closes and the return keeps the
    // rest of the load from running on missing data.
    const StudentFilesPresent present = probeStudentFiles(s.BooksYearCode.str());
    if (!present.roster && !present.schedule) {
        prompts().message(QStringLiteral("No data is available!"), MsgButtons::Ok, MsgIcon::Critical, QStringLiteral("QEP"));
        exitScreen();
        return;
    }
    // The report card file wins when both exist. The kind is 1 or 2 while the buttons are indexed
    // 0 or 1, hence kind - 1. The choice panel appears only if there is something to choose.
    const int kind = present.roster ? 1 : 2;
    optusef[std::size_t(kind - 1)]->setChecked(true);
    picusef->setVisible(present.roster && present.schedule);

    // The district lists have to be filled before chooseStudentFile below, which for BKPT takes
    // its maximum from the number of entries in Cmbs.
    m_districtLines = readDistrictLines(s.BooksYearCode.str());
    if (c == u"BKPS") {
        if (!m_districtLines.isEmpty())
            fillDistrictList(cmbd, m_districtLines);
    } else {
        // The summary's table holds 48 districts: lines 49 and 50 are not offered.
        fillDistrictList(Cmbs, m_districtLines, kDistrictBoxes);
        // Box n shows line n - 1, so box 1 shows the first district, cut to ten characters. With
        // 12 districts, boxes 13 to 48 stay hidden and unticked, and runReport passes over them.
        for (int n = 1; n <= kDistrictBoxes && n <= m_districtLines.size(); ++n) {
            CHKMD[std::size_t(n)]->setText(m_districtLines[n - 1].left(10));
            CHKMD[std::size_t(n)]->show();
        }
        // Selects entry 1 when there is one, since entry 0 is not counted as a district; the
        // maximum below is likewise count - 1.
        Cmbs->setCurrentIndex(Cmbs->count() > 1 ? 1 : 0);
    }
    chooseStudentFile(kind);
    adjustSize();
}

// --- File choice, panels ----------------------------------------------------------------------

void FRMPRN4::chooseStudentFile(int kind) {
    // Runs at load and again at each change of file. It sets the kind that runReport passes on,
    // then brings the list, the maximum and the end of the range into line with it.
    ProgramState& s = qep();
    const bool bkpt = prn4Code() == u"BKPT";
    optusef[std::size_t(kind - 1)]->setChecked(true);
    StudentFileKind = kind;
    if (kind == 1) {
        PICTG->hide();
    } else {
        // Graphic format is offered under three conditions together: schedule file, Schedules
        // ticked and Full layout. schedulesClicked and layoutClicked test the same three, so a
        // change to the rule belongs in all three places.
        PICTG->setVisible(CHKSched->isChecked() && optschty[0]->isChecked());
    }
    if (!bkpt) {
        // Closes the file of the earlier choice first. If the new one does not exist,
        // m_studentFile then stays closed and the count below becomes 0 instead of describing the
        // old file.
        m_studentFile.close();
        s.CurrentFileName = studentFileBase(kind) + s.BooksYearCode.str();
        const QString stored = s.DataPath + s.CurrentFileName;
        // The screen offers only files that exist; it creates none.
        if (fileExists(stored))
            runStep(1, [&] { m_studentFile.open(resolveFileName(stored), ReportCardRecord::kLength, RecordFile::Mode::ReadOnly); });
        StudentCount = m_studentFile.isOpen() ? m_studentFile.count() : 0;
        RecordCount = StudentCount;
        fillStudentList(Cmbs, m_studentFile, kind);
    } else {
        // For BKPT the range runs over districts, not students: 13 entries in Cmbs give a
        // RecordCount of 12. No student file is opened here and StudentCount is left as it was.
        RecordCount = Cmbs->count() - 1;
    }
    lblmax->setText(QStringLiteral("max=") + QString::number(Cmbs->count() - 1));
    // Overwrites whatever end the user had typed, because the old number may lie beyond the new
    // list.
    txtsren[1]->setText(QString::number(Cmbs->count() - 1));
    refreshRangeNames();
}

// The index is a position in Cmbs with entry 0 included. An index below 0, or equal to count() or
// more, gives an empty name.
QString FRMPRN4::rangeEntryName(int index) const {
    return index >= 0 && index < Cmbs->count() ? Cmbs->itemText(index) : QString();
}

void FRMPRN4::compositeClicked() {
    const bool composite = chkdet->isChecked();
    PICDist->setVisible(composite);
    // Hides the range controls one by one instead of hiding rangePanel, because chkdet is a child
    // of that panel and would vanish with it, leaving no way back from the composite.
    for (QWidget* w : std::initializer_list<QWidget*>{Cmbs, optsren[0], optsren[1], optsren[2], SSCBack, SSCNext, lblsr, lblen, lblsrn,
                                                      lblenn, lblmax, txtsren[0], txtsren[1]})
        w->setVisible(!composite);
}

void FRMPRN4::clearDistrictBoxes() {
    // Every box, the last eight included.
    for (int n = 1; n <= kDistrictBoxes; ++n)
        CHKMD[std::size_t(n)]->setChecked(false);
}

void FRMPRN4::schedulesClicked() {
    // Lockers are offered only together with schedules. Hiding CHKlock does not change its tick,
    // so it comes back as the user left it.
    const bool on = CHKSched->isChecked();
    CHKlock->setVisible(on);
    PICTG->setVisible(on && scheduleFileChosen() && optschty[0]->isChecked());
}

void FRMPRN4::layoutClicked() {
    // Quick hides the whole Include panel along with the format choice; going back to Full shows
    // the format again only if the schedule file and Schedules still call for it.
    const bool full = optschty[0]->isChecked();
    PICSLB->setVisible(full);
    PICTG->setVisible(full && scheduleFileChosen() && CHKSched->isChecked());
}

// --- Print ----------------------------------------------------------------------------------

void FRMPRN4::runReport() {
    const QString c = prn4Code();
    const auto progress = [this](int n) { showProgress(n); };
    if (c == u"SLLP") {
        ProblemsListRun run;
        run.problems = OptIP[1]->isChecked();
        run.firstSections = m_firstSections;
        ListIncompletesAndProblems(run);
    } else if (c == u"BKPT") {
        DistrictSummaryRun run;
        run.studentFileKind = StudentFileKind;
        run.range = range();
        run.composite = chkdet->isChecked();
        // Collects the box numbers, from 1 and ascending: ticking the second and fifth boxes gives
        // 2 and 5, whose names stand at positions 1 and 4 of districtNames.
        for (int n = 1; n <= kDistrictBoxes; ++n)
            if (CHKMD[std::size_t(n)]->isChecked())
                run.compositeDistricts << n;
        run.skipInactive = chkskip->isChecked();
        run.sortByPublisher = CHKPUB->isChecked();
        run.districtNames = m_districtLines;
        // Trims the names in the run's own list; m_districtLines keeps its lines as read. The BKPS
        // branch passes them untrimmed.
        for (QString& name : run.districtNames)
            name = name.trimmed();
        run.showProgress = progress;
        DistrictBookSummary(run);
    } else if (c == u"BKPS") {
        BookRequestsRun run;
        run.studentFileKind = StudentFileKind;
        run.range = range();
        run.skipInactive = chkskip->isChecked();
        run.full = optschty[0]->isChecked();
        // This has to come before run.books is read below, so that a Quick run never asks for
        // books. The tick is cleared on the screen itself and stays cleared when the user returns
        // to Full.
        if (!run.full)
            CHKBooks->setChecked(false);
        run.graphic = OPTTG[1]->isChecked();
        run.schedules = CHKSched->isChecked();
        run.lockers = CHKlock->isChecked();
        run.books = CHKBooks->isChecked();
        run.specifyDistrict = CHKDist->isChecked();
        // An empty list has currentIndex -1, which happens when no district lines were read; the
        // run then gets 0 instead of a negative number.
        run.district = cmbd->currentIndex() < 0 ? 0 : cmbd->currentIndex();
        run.districtNames = m_districtLines;
        run.gradeNames = m_gradeNames;
        run.showProgress = progress;
        PrintSchedulesAndBookRequests(run);
    }
}

} // namespace qm
