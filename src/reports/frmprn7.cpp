/*
 * Runs a print screen whose job is picked by a shared option code: student data, after-school
 * data, a user database, hunt and pick, or rank in class. Every panel is built once in the
 * constructor and hidden; setUp then shows the ones the code needs, fills the pick lists and
 * resets the parameter grid. The grid shows ten boxes at a time over a longer list, so the boxes
 * hold the current page and the list holds the rest until a page change or a print joins them. A
 * database must be accepted with Use, and a course with Use, before their reports have anything to
 * print. At print time runReport copies the controls into a run description and hands it to the
 * report for the code.
 */
#include "reports/frmprn7.h"
#include "shell/checked_entry.h"
#include "base/encoding.h"
#include "afterschool/data/after_school_student.h"
#include "base/file_names.h"
#include "base/qep_error.h"
#include "base/runtime_numbers.h"
#include "output/output_layer.h"
#include "platform/prompts.h"
#include "records/data/permanent_record.h"
#include "reports/print_screen_parts.h"
#include "reports/student_data/rank_in_class.h"
#include "scheduling/data/scheduler_files.h"
#include "scheduling/data/student_schedule.h"
#include "shell/colour_key.h"
#include "shell/error_screen.h"
#include "shell/screen_services.h"
#include "shell/globals.h"
#include "shell/grid_cells.h"
#include "students/data/student_data_record.h"
#include "shell/readable_colours.h"
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QResizeEvent>
#include <QSpinBox>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace qm {

namespace {
PrintScreenFrame::Config prn7Config() {
    PrintScreenFrame::Config c;
    c.caption = QStringLiteral("Quillmere - PR7");
    c.activePrintForm = 7;
    c.fontSize = 12;
    c.placeWindowFirst = false;
    c.rangePanelName = QStringLiteral("picstrend");
    c.rangeOptionCaptions = {QStringLiteral("Start"), QStringLiteral("End"), QStringLiteral("One")};
    c.startCaption = QStringLiteral("starting #");
    c.oneCaption = QStringLiteral("starting #");
    c.endCaption = QStringLiteral("ending #");
    c.listCaption = QString();
    c.backName = QStringLiteral("SSCBa");
    c.nextName = QStringLiteral("SSCNe");
    c.endLabelName = QStringLiteral("lblen");
    c.maxLabelName = QStringLiteral("LblMaxS");
    return c;
}

// Read afresh from the shared program state at each call and not remembered by the screen, so
// setUp, the grid handlers and runReport agree only while that code stays the same.
QString prn7Code() { return qep().OptionCode.str(); }

// The screen's title names what it prints.
QString prn7Title(const QString& code) {
    // A code missing from this table is not an error: the loop falls through to the plain title
    // below. setUp adds an apostrophe and the report card year to whichever title comes back.
    static const std::pair<const char16_t*, const char*> titles[] = {
        {u"PRPD", "Print Student Data"},      {u"ASPD", "Print After School Student Data"},
        {u"DBPD", "Print Database Data"},     {u"STHP", "Hunt and Pick"},
        {u"RCRC", "Rank in Class"},
    };
    for (const auto& [c, title] : titles)
        if (code == QStringView(c))
            return QStringLiteral("QEP - ") + QLatin1String(title);
    return QStringLiteral("QEP - Print");
}

// The house's cyan cells, the current item magenta: black text on dark teal could not be read.
const QColor kGridNormal = cell_colors::Cyan;
// The database letters: red when defined, grey when not; the key under Label2 shows both.
const QColor kDbUndefined(128, 128, 128);
const QColor kDbDefined(255, 0, 0);

const QColor kGridFocus = cell_colors::Magenta;

// The number before each name is the item number, the same numbering targetItemChanged tests to
// decide whether a sequence is allowed. setUp shows these lines for student data and after-school
// data; a user database brings its own legend.
const char* const kLegendLines[] = {
    " 0-blank           1-Student # 6       2-Student Name 30       3-Parent #1 Name 30",
    " 4-#1 Address 30   5-#1 City   15      6-#1 State 2            7-#1 Zip 5",
    " 8-#1 Home Ph 10   9-#1 Work Ph 10    10-School District 2    11-Religion 2",
    "12-Parish 2       13-Social Sec. # 11 14-Birth Date 8         15-Parent #2 30",
    "16-#2 Address 30  17-#2 City 15       18-#2 State 2           19-#2 Zip 5",
    "20-#2 Home Ph 10  21-#2 Work Ph 10    22-Emergency Contact 25 23-Emerg. # 10",
    "24-Class 2        25-Sex 1            26-Brothers/Sisters 25  27-Attendance Summary",
    "28-Enrollment Date 8                  29-District name        30-Parish name",
};
} // namespace

// The list must have its 50 entries before the grid is used, because storePage and showPage index
// it directly. That length has to match the numberitems that setUp assigns; raising one without
// the other would index past the end.
FRMPRN7::FRMPRN7(QWidget* parent) : PrintScreenFrame(prn7Config(), parent) {
    setObjectName(QStringLiteral("FRMPRN7"));
    lblsrn->setText(QStringLiteral("starting #"));
    lblenn->setText(QStringLiteral("ending #"));
    lblsr->setText(QStringLiteral("starting student"));
    lblen->setText(QStringLiteral("ending student"));
    for (int i = 0; i < 50; ++i)
        ParameterList << QString();
    buildPanels();
}

FRMPRN7::~FRMPRN7() = default;

// Creates the controls for all the codes and wires their signals, leaving each code's panels
// hidden. Nothing here depends on the option code; what does is done in setUp.
void FRMPRN7::buildPanels() {
    ChkSkip = namedControl(new QCheckBox(tr("Skip inactives"), rangePanel), QStringLiteral("ChkSkip"));
    rangeExtras()->addWidget(ChkSkip);
    auto* order = new QHBoxLayout;
    OptLT[0] = namedControl(new QRadioButton(tr("Numeric order"), rangePanel), QStringLiteral("OptLT"));
    OptLT[1] = namedControl(new QRadioButton(tr("Alpha order"), rangePanel), QStringLiteral("OptLT"));
    // A group of their own: the range options share the panel.
    auto* orderGroup = new QButtonGroup(rangePanel);
    orderGroup->addButton(OptLT[0]);
    orderGroup->addButton(OptLT[1]);
    OptLT[0]->setChecked(true);
    optsren[0]->setChecked(true);
    order->addWidget(OptLT[0]);
    order->addWidget(OptLT[1]);
    rangeExtras()->addLayout(order);

    // The database choice covers the screen for "DBPD" until "&Use": not in a layout, it lies
    // over everything below the menu.
    FRMDBPD = namedControl(new QGroupBox(this), QStringLiteral("FRMDBPD"));
    // A child widget paints no background of its own by default, so without this the panels lying
    // underneath would show through the database choice.
    FRMDBPD->setAutoFillBackground(true);
    {
        auto* l = new QGridLayout(FRMDBPD);
        Image1 = makeLogo(FRMDBPD, QStringLiteral("Image1"));
        Image1->setToolTip(logoTip());
        Image1->setContextMenuPolicy(Qt::DefaultContextMenu);
        Image1->installEventFilter(this);
        l->addWidget(Image1, 0, 0, 2, 1, Qt::AlignTop);
        l->addWidget(namedControl(new QLabel(tr("Select the database you wish to use."), FRMDBPD), QStringLiteral("Label5")), 0, 1);
        auto* g = new QGridLayout;
        // Lays the letters out nine to a row: Q has i = 16, so it goes to row 16 / 9 = 1, column
        // 16 % 9 = 7. The index property carries the same number to the double-click branch of
        // eventFilter.
        for (int i = 0; i < 26; ++i) {
            Option1[std::size_t(i)] = namedControl(new QRadioButton(QStringLiteral("&") + QChar(65 + i), FRMDBPD), QStringLiteral("Option1"));
            Option1[std::size_t(i)]->setProperty("index", i);
            g->addWidget(Option1[std::size_t(i)], i / 9, i % 9);
            // The clicked signal comes from the user's action and not from setChecked, so the
            // check on the first button below does not set the letter; setUp does that.
            connect(Option1[std::size_t(i)], &QRadioButton::clicked, this, [this, i] { DatabaseLetter = QChar(65 + i); });
            Option1[std::size_t(i)]->installEventFilter(this);
        }
        Option1[0]->setChecked(true);
        l->addLayout(g, 1, 1);
        auto* keyBox = new QVBoxLayout;
        keyBox->setSpacing(1);
        Label2 = namedControl(new QLabel(QStringLiteral("             Not Defined            Defined"), FRMDBPD), QStringLiteral("Label2"));
        dbColourKey = new ColourKey(Label2, {{QStringLiteral("Not Defined"), kDbUndefined}, {QStringLiteral("Defined"), kDbDefined}}, FRMDBPD);
        keyBox->addWidget(Label2);
        keyBox->addWidget(dbColourKey);
        l->addLayout(keyBox, 2, 1);
        auto* row = new QHBoxLayout;
        SSCED = namedControl(new QPushButton(tr("&Use"), FRMDBPD), QStringLiteral("SSCED"));
        SSCExit = namedControl(new QPushButton(tr("&Quit"), FRMDBPD), QStringLiteral("SSCExit"));
        row->addWidget(SSCED);
        row->addWidget(SSCExit);
        row->addStretch();
        l->addLayout(row, 3, 1);
        l->setRowStretch(4, 1);
        l->setColumnStretch(2, 1);
        connect(SSCED, &QPushButton::clicked, this, [this] { useDatabase(); });
        connect(SSCExit, &QPushButton::clicked, this, [this] { CloseFormToMenu(this); });
    }
    FRMDBPD->hide();

    PicPRPD = namedPanel(this, QStringLiteral("PicPRPD"));
    auto* prpd = new QVBoxLayout(PicPRPD);
    PICType = namedPanel(PicPRPD, QStringLiteral("PICType"));
    {
        auto* l = new QHBoxLayout(PICType);
        const char* captions[4] = {"Free form", "Designed", "Mailing Labels", "Attendance Register"};
        for (int i = 0; i < 4; ++i) {
            OPTPStyp[std::size_t(i)] = namedControl(new QRadioButton(tr(captions[i]), PICType), QStringLiteral("OPTPStyp"));
            OPTPStyp[std::size_t(i)]->setProperty("index", i);
            l->addWidget(OPTPStyp[std::size_t(i)]);
            connect(OPTPStyp[std::size_t(i)], &QRadioButton::clicked, this, [this, i] { printTypeClicked(i); });
        }
        // Checking a button in code does not run printTypeClicked, so the panels must already suit
        // Designed: the grid and the labels row start hidden and SL starts visible.
        OPTPStyp[1]->setChecked(true);
        SSCSL = namedControl(new QCheckBox(QStringLiteral("SL"), PICType), QStringLiteral("SSCSL"));
        l->addWidget(SSCSL);
        // PicNL is created a few lines further on; the lambda reads the member when SL is clicked,
        // by which time it exists. The rule is the one in printTypeClicked: the labels row shows
        // for mailing labels without SL.
        connect(SSCSL, &QCheckBox::clicked, this, [this] { PicNL->setVisible(!SSCSL->isChecked() && OPTPStyp[2]->isChecked()); });
    }
    prpd->addWidget(PICType);
    PicNL = namedPanel(PicPRPD, QStringLiteral("PicNL"));
    {
        auto* l = new QHBoxLayout(PicNL);
        for (int i = 0; i < 3; ++i) {
            OptNl[std::size_t(i)] = namedControl(new QRadioButton(QString::number(i + 1), PicNL), QStringLiteral("OptNl"));
            l->addWidget(OptNl[std::size_t(i)]);
            // Three labels across are narrowed to 32 characters each, 96 in all, while one or two
            // keep 40, so two take 80. The two values belong together and are handed to the report
            // as a pair.
            connect(OptNl[std::size_t(i)], &QRadioButton::clicked, this, [this, i] {
                LabelWidth = i == 2 ? 32 : 40;
                LabelsAcross = i + 1;
            });
        }
        l->addWidget(namedControl(new QLabel(tr("Labels across page"), PicNL), QStringLiteral("Label6")));
        l->addStretch();
    }
    PicNL->hide();
    prpd->addWidget(PicNL);
    auto* target = new QHBoxLayout;
    LblTIN = namedControl(new QLabel(tr("Target Item #"), PicPRPD), QStringLiteral("LblTIN"));
    TxtTIN = namedControl(new QLineEdit(PicPRPD), QStringLiteral("TxtTIN"));
    TxtTIN->setFixedWidth(40);
    // An item number: letters read as 0, no target, and every student would print.
    checkEntryOn(TxtTIN, EntryCheck::whole(0, 99, tr("Target Item #")));
    LbLTV = namedControl(new QLabel(tr("Target="), PicPRPD), QStringLiteral("LbLTV"));
    TXTTV = namedControl(new QLineEdit(PicPRPD), QStringLiteral("TXTTV"));
    TXTTV->setFixedWidth(73);
    LblSN = namedControl(new QLabel(tr("Start End"), PicPRPD), QStringLiteral("LblSN"));
    for (int i = 0; i < 2; ++i) {
        TxtTSN[std::size_t(i)] = namedControl(new QLineEdit(PicPRPD), QStringLiteral("TxtTSN"));
        TxtTSN[std::size_t(i)]->setFixedWidth(56);
    }
    ChkSn = namedControl(new QCheckBox(tr("include seq #"), PicPRPD), QStringLiteral("ChkSn"));
    for (QWidget* w : std::initializer_list<QWidget*>{LblTIN, TxtTIN, LbLTV, TXTTV, LblSN, TxtTSN[0], TxtTSN[1], ChkSn})
        target->addWidget(w);
    target->addStretch();
    prpd->addLayout(target);
    // These start hidden to match an empty target item. targetItemChanged reveals the value box
    // once an item is typed, and targetValueChanged reveals the sequence controls.
    for (QWidget* w : std::initializer_list<QWidget*>{LbLTV, TXTTV, LblSN, TxtTSN[0], TxtTSN[1], ChkSn})
        w->hide();
    connect(TxtTIN, &QLineEdit::textChanged, this, [this] { targetItemChanged(); });
    connect(TXTTV, &QLineEdit::textChanged, this, [this] { targetValueChanged(); });
    PicPRPD->hide();
    panelArea()->addWidget(PicPRPD);

    // The hunt-and-pick panel.
    PicSLHP = namedPanel(this, QStringLiteral("PicSLHP"));
    {
        auto* l = new QGridLayout(PicSLHP);
        LblDir = namedControl(new QLabel(tr("BEGIN BY SELECTING A COURSE"), PicSLHP), QStringLiteral("LblDir"));
        l->addWidget(LblDir, 0, 0, 1, 5);
        l->addWidget(namedControl(new QLabel(tr("Course"), PicSLHP), QStringLiteral("Label3")), 1, 0);
        txtstnu = namedControl(new QLineEdit(PicSLHP), QStringLiteral("txtstnu"));
        txtstnu->setMaxLength(3);
        txtstnu->setFixedWidth(48);
        l->addWidget(txtstnu, 1, 1);
        sscb = namedControl(new QPushButton(tr("&Back"), PicSLHP), QStringLiteral("sscb"));
        sscN = namedControl(new QPushButton(tr("&Next"), PicSLHP), QStringLiteral("sscN"));
        SSCsn = namedControl(new QPushButton(tr("Use"), PicSLHP), QStringLiteral("SSCsn"));
        SSCsn->setEnabled(false);
        l->addWidget(sscb, 1, 2);
        l->addWidget(sscN, 1, 3);
        l->addWidget(SSCsn, 1, 4);
        Cmbc = namedControl(new QComboBox(PicSLHP), QStringLiteral("Cmbc"));
        Cmbc->setPlaceholderText(tr("Course Name"));
        Cmbc->setMinimumWidth(220);
        l->addWidget(Cmbc, 2, 0, 1, 4);
        l->addWidget(namedControl(new QLabel(QStringLiteral("max=999"), PicSLHP), QStringLiteral("lblmax")), 2, 4);
        l->addWidget(namedControl(new QLabel(tr("Use students who are"), PicSLHP), QStringLiteral("Label1")), 3, 0, 1, 2);
        const char* who[3] = {"Scheduled", "Not Scheduled", "Both"};
        for (int i = 0; i < 3; ++i) {
            OptWho[std::size_t(i)] = namedControl(new QRadioButton(tr(who[i]), PicSLHP), QStringLiteral("OptWho"));
            l->addWidget(OptWho[std::size_t(i)], 3, 2 + i);
            // Once a course number has been entered, Use is enabled and a change of rule selects
            // the students again at once, so the summary on screen and the selection to be printed
            // follow the chosen button.
            connect(OptWho[std::size_t(i)], &QRadioButton::clicked, this, [this] {
                if (SSCsn->isEnabled())
                    useCourse();
            });
        }
        // Matches the fallback in huntRule, which answers NotScheduled when neither of the other
        // two buttons is checked.
        OptWho[1]->setChecked(true);
        // The item data is the course's record number. Setting the text triggers the handler
        // below, so a pick from the list and a typed number take the same path from there on.
        connect(Cmbc, &QComboBox::activated, this, [this](int i) {
            if (i >= 0)
                txtstnu->setText(numberText(Cmbc->itemData(i).toInt()));
        });
        // Row n of the list is course n because setUp puts a blank at row 0, so typing 12 selects
        // the twelfth course. A number outside the list gives -1, which clears the choice. The
        // blocker keeps this move from being reported as a change of the list.
        connect(txtstnu, &QLineEdit::textChanged, this, [this] {
            SSCsn->setEnabled(true);
            const QSignalBlocker block(Cmbc);
            const int i = toInt16(numericValue(txtstnu->text()));
            Cmbc->setCurrentIndex(i >= 0 && i < Cmbc->count() ? i : -1);
        });
        // Stops at the last course. With a blank and 30 courses the count is 31: 28 becomes 29, 29
        // becomes 30, and 30 stays 30 because anything from count - 2 upward goes to count - 1.
        connect(sscN, &QPushButton::clicked, this, [this] {
            const int v = toInt16(numericValue(txtstnu->text()));
            txtstnu->setText(v >= Cmbc->count() - 2 ? numberText(Cmbc->count() - 1) : numberText(v + 1));
        });
        // Stops at course 1 so the blank row 0 is not reached: 3 becomes 2, while 2, 1 and an
        // empty box all give 1.
        connect(sscb, &QPushButton::clicked, this, [this] {
            const int v = toInt16(numericValue(txtstnu->text()));
            txtstnu->setText(v <= 2 ? QStringLiteral("1") : numberText(v - 1));
        });
        connect(SSCsn, &QPushButton::clicked, this, [this] { useCourse(); });
    }
    PicSLHP->hide();
    panelArea()->addWidget(PicSLHP);

    // The parameter grid.
    PicDP = namedPanel(this, QStringLiteral("PicDP"));
    {
        auto* l = new QGridLayout(PicDP);
        for (int j = 0; j < 10; ++j) {
            auto* lab = namedControl(new QLabel(QString::number(j + 1), PicDP), QStringLiteral("lblpar"));
            auto* box = namedControl(new QLineEdit(PicDP), QStringLiteral("txtpar"));
            box->setProperty("index", j);
            box->setFixedWidth(44);
            setCellBackground(box, kGridNormal);
            lblpar << lab;
            txtpar << box;
            commasBecomeBackslashes(box); // as a typed one does
            l->addWidget(lab, 0, j);
            l->addWidget(box, 1, j);
            // Fires for typing and for text set in code alike, so showPage blocks the box's
            // signals while it swaps pages.
            connect(box, &QLineEdit::textChanged, this, [this] { gridChanged(); });
        }
        m_cells = new CellGrid(this, txtpar, kGridNormal, this);
        // Keeps the highlight with the focus when the user clicks or tabs into a box. curitem is a
        // position on the page, 0 to 9, and not an item number; the item is sn + curitem + 1. The
        // old box is repainted before curitem moves, or two boxes would stay highlighted.
        connect(m_cells, &CellGrid::cellFocused, this, [this](int j) {
            setCellBackground(txtpar[curitem], kGridNormal);
            curitem = j;
            setCellBackground(txtpar[j], kGridFocus);
        });
        for (QLineEdit* box : txtpar)
            box->installEventFilter(this); // after the grid's own filter, so it runs first
        LblPD = namedControl(new QLabel(tr("period day (eg 2A)"), PicDP), QStringLiteral("LblPD"));
        // The paging buttons in a row of their own, so the boxes above keep even columns.
        auto* paging = new QHBoxLayout;
        paging->addWidget(LblPD);
        paging->addStretch();
        sscfirst = namedControl(new QPushButton(tr("&First"), PicDP), QStringLiteral("sscfirst"));
        sscback = namedControl(new QPushButton(tr("&Back"), PicDP), QStringLiteral("sscback"));
        sscnext = namedControl(new QPushButton(tr("&Next"), PicDP), QStringLiteral("sscnext"));
        ssclast = namedControl(new QPushButton(tr("&Last"), PicDP), QStringLiteral("ssclast"));
        sscback->setEnabled(false);
        for (QPushButton* b : {sscfirst, sscback, sscnext, ssclast})
            paging->addWidget(b);
        l->addLayout(paging, 2, 0, 1, 10);
        connect(sscfirst, &QPushButton::clicked, this, [this] { pageFirst(); });
        connect(sscback, &QPushButton::clicked, this, [this] { pageBack(); });
        connect(sscnext, &QPushButton::clicked, this, [this] { pageNext(); });
        connect(ssclast, &QPushButton::clicked, this, [this] { pageLast(); });
    }
    PicDP->hide();
    panelArea()->addWidget(PicDP);

    TxtOut = namedControl(new QPlainTextEdit(this), QStringLiteral("TxtOut"));
    TxtOut->setFont(QFont(QStringLiteral("Terminal"), 9));
    // Wrapping would break the legend's long lines and lose the columns its entries are lined up
    // in.
    TxtOut->setLineWrapMode(QPlainTextEdit::NoWrap);
    TxtOut->setMinimumSize(640, 150);
    TxtOut->hide();
    panelArea()->addWidget(TxtOut);
    LblPause = namedControl(new QLabel(tr("Please be patient. I must first learn the order."), this), QStringLiteral("LblPause"));
    LblPause->hide();
    panelArea()->addWidget(LblPause);

    // The rank-in-class panel.
    PicRCRC = namedPanel(this, QStringLiteral("PicRCRC"));
    {
        auto* l = new QGridLayout(PicRCRC);
        const char* what[3] = {"Print", "Compute", "Compute and Print"};
        for (int i = 0; i < 3; ++i) {
            OptRCPC[std::size_t(i)] = namedControl(new QRadioButton(tr(what[i]), PicRCRC), QStringLiteral("OptRCPC"));
            l->addWidget(OptRCPC[std::size_t(i)], 0, i);
            // Compute, at index 1, is the one choice that hides Frame1; the two that print show it
            // again.
            connect(OptRCPC[std::size_t(i)], &QRadioButton::clicked, this, [this, i] { Frame1->setVisible(i != 1); });
        }
        OptRCPC[0]->setChecked(true);
        // Radio buttons under one parent are mutually exclusive unless grouped. Year, order and
        // action each get a group so that one button of each can be checked at the same time.
        auto* years = new QButtonGroup(PicRCRC);
        auto* orders = new QButtonGroup(PicRCRC);
        OptRCyr[0] = namedControl(new QRadioButton(tr("Junior year"), PicRCRC), QStringLiteral("OptRCyr"));
        OptRCyr[1] = namedControl(new QRadioButton(tr("Senior year"), PicRCRC), QStringLiteral("OptRCyr"));
        OptRCOr[0] = namedControl(new QRadioButton(tr("Name order"), PicRCRC), QStringLiteral("OptRCOr"));
        OptRCOr[1] = namedControl(new QRadioButton(tr("Rank order"), PicRCRC), QStringLiteral("OptRCOr"));
        for (int i = 0; i < 2; ++i) {
            years->addButton(OptRCyr[std::size_t(i)]);
            orders->addButton(OptRCOr[std::size_t(i)]);
            l->addWidget(OptRCyr[std::size_t(i)], 1, i);
            l->addWidget(OptRCOr[std::size_t(i)], 2, i);
        }
        auto* whatGroup = new QButtonGroup(PicRCRC);
        for (QRadioButton* b : OptRCPC)
            whatGroup->addButton(b);
        // These checks come after the grouping on purpose of order: made earlier, while all the
        // buttons still excluded one another, they would have cleared the Print choice set above.
        OptRCyr[1]->setChecked(true);
        OptRCOr[0]->setChecked(true);
        lblbegyr = namedControl(new QLabel(PicRCRC), QStringLiteral("lblbegyr"));
        // The class year steps one at a time, by its arrows, the arrow keys or the wheel, and
        // takes no year outside the range shown below it; a year may be typed too.
        HSCYEAR = namedControl(new QSpinBox(PicRCRC), QStringLiteral("HSCYEAR"));
        // With keyboard tracking off, a typed year is reported when the entry is finished and not
        // digit by digit, so the 2 or 20 on the way to 2030 is not announced as a value.
        HSCYEAR->setKeyboardTracking(false);
        HSCYEAR->setAccelerated(false);
        HSCYEAR->setToolTip(tr("The class (year of graduation) to rank"));
        l->addWidget(namedControl(new QLabel(tr("Class of"), PicRCRC), QStringLiteral("lblclassof")), 3, 0, Qt::AlignRight);
        l->addWidget(HSCYEAR, 3, 1);
        l->addWidget(lblbegyr, 4, 0, 1, 3, Qt::AlignHCenter);
    }
    PicRCRC->hide();
    panelArea()->addWidget(PicRCRC);
}

// --- Load -----------------------------------------------------------------------------------

void FRMPRN7::setUp() {
    // Brings the screen back to its starting state and then opens it up for one option code. The
    // resets come first because the branches and the closing showPage rely on them.
    ProgramState& s = qep();
    OutputOpen = 0;
    state = StudentDataScreenState();
    // Each entry is emptied in place; clearing the list itself would drop its 50 slots and leave
    // showPage nothing to index.
    for (QString& p : ParameterList)
        p.clear();
    const QString c = prn7Code();
    const QString year = s.ReportCardYearCode.str();
    setWindowTitle(prn7Title(c) + QStringLiteral(" '") + year);
    rangePanel->hide();
    sn = 0;
    curitem = 1;
    numberitems = 50;
    lb = 1;
    if (c == u"DBPD") {
        // Only letters with a structure for this year can be chosen. Colour shows the same thing,
        // red for defined and grey for not.
        for (int i = 0; i < 26; ++i) {
            const bool defined = UserDatabaseStructure::isDefined(s.DataPath, QChar(65 + i), year);
            Option1[std::size_t(i)]->setEnabled(defined);
            Option1[std::size_t(i)]->setStyleSheet(readableTextStyle(Option1[std::size_t(i)], defined ? kDbDefined : kDbUndefined));
        }
        FRMDBPD->show();
        PicPRPD->show();
        rangePanel->show();
        TxtOut->show();
        OPTPStyp[2]->hide();
        // The register would print the free form: it is not offered here.
        OPTPStyp[3]->hide();
        // The first button is checked from the start, so the letter begins at A even when A has no
        // structure. useDatabase tests the letter again and turns such a choice down.
        DatabaseLetter = u'A';
        LblPD->setText(QStringLiteral("+=across -=down"));
        buildStudentList(QStringLiteral("SDF.L"));
    } else if (c == u"PRPD" || c == u"ASPD") {
        const bool as = c == u"ASPD";
        if (as)
            OPTPStyp[3]->hide();
        // The index is the class number, with 0 for faculty. When item 41 is E, 15 names fill
        // slots 1 to 15, so 9 is Freshman; otherwise eight names fill 1 to 8 and Freshman is 1.
        // Classes 5 to 8 read Fifth to Eighth in both lists. Unfilled slots stay empty strings, so
        // 17 must remain larger than the longer list.
        GradeTitles = QStringList(17);
        GradeTitles[0] = QStringLiteral("Faculty");
        const QStringList names = s.item(41) == u"E"
                                      ? QStringList{QStringLiteral("First"), QStringLiteral("Second"), QStringLiteral("Third"),
                                                    QStringLiteral("Fourth"), QStringLiteral("Fifth"), QStringLiteral("Sixth"),
                                                    QStringLiteral("Seventh"), QStringLiteral("Eighth"), QStringLiteral("Freshman"),
                                                    QStringLiteral("Sophomore"), QStringLiteral("Junior"), QStringLiteral("Senior"),
                                                    QStringLiteral("Kindergarden"), QStringLiteral("Pre-K"), QStringLiteral("Nursery")}
                                      : QStringList{QStringLiteral("Freshman"), QStringLiteral("Sophomore"), QStringLiteral("Junior"),
                                                    QStringLiteral("Senior"), QStringLiteral("Fifth"), QStringLiteral("Sixth"),
                                                    QStringLiteral("Seventh"), QStringLiteral("Eighth")};
        for (int i = 0; i < names.size(); ++i)
            GradeTitles[i + 1] = names[i];
        // Checking the button does not emit clicked, so the width and count that go with one label
        // across are set by hand here.
        OptNl[0]->setChecked(true);
        LabelWidth = 40;
        LabelsAcross = 1;
        PicPRPD->show();
        rangePanel->show();
        TxtOut->show();
        if (as) {
            // After-school data is listed in numeric order only. The button is checked before the
            // pair is hidden because runReport still reads it: Alpha order unchecked means
            // alphaOrder is false.
            OptLT[0]->setChecked(true);
            OptLT[0]->hide();
            OptLT[1]->hide();
        }
        LblPD->setText(QStringLiteral("+=across -=down"));
        QStringList legend;
        for (const char* l : kLegendLines)
            legend << QString::fromLatin1(l);
        if (as)
            legend << QStringLiteral("28-Grade          29-Homeroom");
        TxtOut->setPlainText(legend.join(QStringLiteral("\n")));
        buildStudentList(as ? QStringLiteral("ASDF.L") : QStringLiteral("SDF.L"));
    } else if (c == u"STHP") {
        optprint[1]->setChecked(true);
        // Stays disabled until a period and day are typed; gridChanged enables it when the first
        // box holds something.
        cmdprint->setEnabled(false);
        PicSLHP->show();
        m_shape = ScheduleShape::fromItems(s.item(22), s.item(23));
        Cmbc->clear();
        // The blank keeps row numbers equal to record numbers, as the course number box, Back,
        // Next and runReport all assume. It also means the number of courses is the count less
        // one.
        Cmbc->addItem(QString(), 0);
        runStep(1, [&] {
            s.CurrentFileName = QStringLiteral("QEPCL.L") + s.SchedulingYearCode.str();
            RecordFile courses(resolveFileName(CourseRecord::fileName(s.DataPath, s.SchedulingYearCode.str())), CourseRecord::kLength, RecordFile::Mode::ReadOnly);
            const int n = courses.count();
            for (int l = 1; l <= n; ++l) {
                const CourseRecord r(courses.read(l));
                Cmbc->addItem(r.code().trimmed() + QStringLiteral(" - ") + r.subject().trimmed(), l);
            }
        });
        // The number names a course of the list: one past it would hunt for nobody.
        checkEntryOn(txtstnu, EntryCheck::whole(1, std::max(1, int(Cmbc->count()) - 1), QStringLiteral("Course")).required());
    } else if (c == u"RCRC") {
        cmdprint->setText(tr("&Begin"));
        PicRCRC->show();
        // Two-digit years below 81 belong to the 2000s and the rest to the 1900s: 26 becomes 2026,
        // 80 becomes 2080 and 81 becomes 1981.
        const int y = toInt16(numericValue(s.ReportCardYearCode.str()));
        const int current = y < 81 ? 2000 + y : 1900 + y;
        // The range must be set before the value. A spin box clips its value to the range, which
        // is 0 to 99 by default, so a class year set first would turn into 99. For a current year
        // of 2026 the range runs from 1980 to 2034.
        HSCYEAR->setRange(1980, current + 8);
        const int classYear = ClassYearKey::firstYearWithRecords(s.DataPath, s.item(2), current, 1980, current + 8);
        HSCYEAR->setValue(classYear);
        lblbegyr->setText(tr("from %1 to %2").arg(1980).arg(current + 8));
    }
    // Draws the first page from the emptied list and sets the paging buttons, so it has to follow
    // the assignments to sn, numberitems and lb.
    showPage();
    adjustSize();
    // Done after adjustSize because the frame is in no layout and takes its size from the finished
    // window.
    if (c == u"DBPD")
        placeDatabaseFrame();
}

// Stretches the database choice over everything below the menu, growing the window if the frame
// would not fit. With a hint of 500 by 300 and a menu of 25, a window of 450 by 280 becomes 500 by
// 325 and the frame gets 500 by 300. The resize can call this method again through resizeEvent;
// that inner call finds the window large enough and does not resize further. isVisibleTo answers
// correctly even before the window itself is on screen.
void FRMPRN7::placeDatabaseFrame() {
    if (!FRMDBPD->isVisibleTo(this))
        return;
    const int top = menuBar && menuBar->isVisibleTo(this) ? menuBar->height() : 0;
    const QSize need = FRMDBPD->sizeHint();
    if (width() < need.width() || height() < top + need.height())
        resize(std::max(width(), need.width()), std::max(height(), top + need.height()));
    FRMDBPD->setGeometry(0, top, width(), std::max(0, height() - top));
    FRMDBPD->raise();
}

// No layout moves the database frame, so it is fitted again after each resize. FRMDBPD must exist
// before a resize event arrives, since placeDatabaseFrame uses it unchecked.
void FRMPRN7::resizeEvent(QResizeEvent* event) {
    PrintScreenFrame::resizeEvent(event);
    placeDatabaseFrame();
}

// Opens the year's student file and rebuilds the name list from it, for example SDF.L with year 26
// gives SDF.L26. The file is left open because runReport passes it to the reports. Row 0 is blank
// so that row n is record n. With 250 records the range becomes 1 to 250; with none, or when the
// file does not open, it becomes 0 to 0.
void FRMPRN7::buildStudentList(const QString& base) {
    ProgramState& s = qep();
    m_studentFile.close();
    s.CurrentFileName = base + s.ReportCardYearCode.str();
    runStep(1, [&] { m_studentFile.open(resolveFileName(s.DataPath + s.CurrentFileName), StudentDataRecord::kLength, RecordFile::Mode::ReadOnly); });
    Cmbs->clear();
    Cmbs->addItem(QString());
    StudentCount = m_studentFile.isOpen() ? m_studentFile.count() : 0;
    RecordCount = StudentCount;
    for (int n = 1; n <= StudentCount; ++n) {
        const QString name = StudentDataRecord(m_studentFile.read(n)).studentName();
        // The at sign comes just before A in character order, so an empty name or one starting
        // with a space or digit sorts below it and is listed as blank, such as ~12 blank for
        // record 12. Such records still take a row, or every later number would be off by one.
        if (QString::compare(name, QStringLiteral("@"), Qt::CaseSensitive) < 0)
            Cmbs->addItem(u'~' + numberText(n) + QStringLiteral(" blank"), n);
        else
            Cmbs->addItem(name.trimmed(), n);
    }
    lblmax->setText(QStringLiteral("max=") + QString::number(Cmbs->count() - 1));
    txtsren[0]->setText(Cmbs->count() < 2 ? QStringLiteral("0") : QStringLiteral("1"));
    txtsren[1]->setText(QString::number(Cmbs->count() - 1));
    refreshRangeNames();
}

// Looks a student number up as a row of the list. A number outside the list gives an empty name
// and not an error.
QString FRMPRN7::rangeEntryName(int index) const {
    return index >= 0 && index < Cmbs->count() ? Cmbs->itemText(index) : QString();
}

// --- Panels ---------------------------------------------------------------------------------

int FRMPRN7::printType() const {
    // The button's position is the print type that the reports receive, so the order of the
    // captions in buildPanels must not change on its own. With nothing checked the answer is
    // Designed.
    for (int i = 0; i < 4; ++i)
        if (OPTPStyp[std::size_t(i)]->isChecked())
            return i;
    return DesignedType;
}

// Free form is the type that takes its items from the grid, so the grid shows for it alone. Labels
// across matters for mailing labels without SL, and SL itself is offered for Designed and Mailing
// Labels.
void FRMPRN7::printTypeClicked(int i) {
    PicDP->setVisible(i == 0);
    PicNL->setVisible(i == 2 && !SSCSL->isChecked());
    SSCSL->setVisible(i == 1 || i == 2);
}

// For student data the item decides whether a sequence may be asked for. Other codes keep the
// SequenceAllowed they already have, which useDatabase sets to Y. The value box is shown or hidden
// before targetValueChanged runs, because that method tests its visibility.
void FRMPRN7::targetItemChanged() {
    if (prn7Code() == u"PRPD") {
        const double v = numericValue(TxtTIN->text());
        // In the legend these are the two zips, the school district, the parish and the class.
        // Item 10 therefore offers S for a sequence, while item 11 does not.
        SequenceAllowed = v == 7 || v == 10 || v == 12 || v == 19 || v == 24 ? QStringLiteral("Y") : QStringLiteral("N");
    }
    LbLTV->setText(SequenceAllowed == u"Y" ? tr("Target= (S=seq.)") : tr("Target="));
    const bool shown = !TxtTIN->text().isEmpty();
    LbLTV->setVisible(shown);
    TXTTV->setVisible(shown);
    targetValueChanged();
}

void FRMPRN7::targetValueChanged() {
    // An S in either case, with or without spaces around it, asks for a sequence, but only where
    // one is allowed. Elsewhere S is just a value to match, and the start, end and sequence number
    // controls stay hidden. The value box shrinks to 25 to make room for them.
    const bool seq = TXTTV->text().trimmed().toUpper() == u"S" && SequenceAllowed == u"Y" && TXTTV->isVisibleTo(this);
    for (QWidget* w : std::initializer_list<QWidget*>{LblSN, TxtTSN[0], TxtTSN[1], ChkSn})
        w->setVisible(seq);
    TXTTV->setFixedWidth(seq ? 25 : 73);
}

// --- Parameter grid -------------------------------------------------------------------------

void FRMPRN7::storePage() {
    // Copies the boxes into the list at the current offset. It has to run before sn changes, or
    // this page's text would be written over another page's items.
    for (int j = 0; j < 10; ++j)
        if (sn + j < numberitems)
            ParameterList[sn + j] = txtpar[j]->text();
}

void FRMPRN7::showPage() {
    // Fills the boxes from the list at offset sn and hides those past the last item. Text in the
    // boxes that has not been stored is lost here, which is why the paging methods call storePage
    // first.
    for (int j = 0; j < 10; ++j) {
        const bool on = sn + j + 1 <= numberitems;
        txtpar[j]->setVisible(on);
        lblpar[j]->setVisible(on);
        // With lb at 1 the headings are item numbers, so a page at sn = 20 reads 21 to 30. Any
        // other value gives letters counted from A, where the same first box would read U.
        lblpar[j]->setText(lb == 1 ? QString::number(sn + j + 1) : QString(QChar(sn + j + 65)));
        // Loading a page is not typing: without the blocker each box would run gridChanged while
        // the page is half filled.
        const QSignalBlocker b(txtpar[j]);
        txtpar[j]->setText(on ? ParameterList[sn + j] : QString());
    }
    // With 50 items Next stays enabled up to sn = 30 and goes off at 40, the last page. The
    // keyboard handling tests these two buttons to learn whether a page exists in that direction.
    sscnext->setEnabled(sn < numberitems - 10);
    sscback->setEnabled(sn > 0);
    if (sn > 0)
        sscfirst->setEnabled(true);
}

// Takes a position on the page, 0 to 9, and moves colour, curitem and keyboard focus together. The
// old box is restored first, while curitem still points to it.
void FRMPRN7::highlight(int box) {
    setCellBackground(txtpar[curitem], kGridNormal);
    curitem = box;
    setCellBackground(txtpar[box], kGridFocus);
    txtpar[box]->setFocus();
}

// Has no check of its own that another page exists; the disabled Next button and the test in
// eventFilter keep it from running off the end.
void FRMPRN7::pageNext() {
    storePage();
    sn += 10;
    // Matters when the last page is short. With 45 items and sn = 40, position 7 would be index
    // 47, past 44, so curitem drops to 45 - 40 - 1 = 4. With 50 items each page is full and the
    // position is kept.
    if (curitem + sn > numberitems - 1) {
        setCellBackground(txtpar[curitem], kGridNormal);
        curitem = numberitems - sn - 1;
    }
    showPage();
    highlight(std::clamp(curitem, 0, 9));
}

void FRMPRN7::pageBack() {
    storePage();
    // Never goes below 0, so the list index stays valid. curitem is not changed, so the cursor
    // lands in the same column of the earlier page.
    sn = std::max(0, sn - 10);
    showPage();
    highlight(std::clamp(curitem, 0, 9));
}

void FRMPRN7::pageFirst() {
    storePage();
    sn = 0;
    showPage();
    highlight(0);
}

// Goes to the last filled item. Storing first lets text just typed on this page count.
void FRMPRN7::pageLast() {
    storePage();
    int last = 1;
    for (int k = 1; k <= numberitems; ++k)
        if (QString::compare(ParameterList[k - 1], QStringLiteral(" !"), Qt::CaseSensitive) > 0)
            last = k;
    // Integer division finds the page start: for last = 23, 22 / 10 * 10 = 20 and box 2 is
    // highlighted; for last = 30 the page is again 20 and the box is 9.
    sn = (last - 1) / 10 * 10;
    showPage();
    highlight(last - sn - 1);
}

void FRMPRN7::gridChanged() {
    if (prn7Code() == u"STHP") {
        // Day letters are capitals whatever the keyboard's Caps Lock says.
        for (QLineEdit* box : txtpar) {
            // Only boxes that really change are rewritten. The blocker stops the new text from
            // calling this method again, and the cursor is put back because setText moves it to
            // the end, which would disturb typing in the middle of an entry.
            const QString up = storedCapitals(box->text());
            if (up != box->text()) {
                const int at = box->cursorPosition();
                const QSignalBlocker b(box);
                box->setText(up);
                box->setCursorPosition(at);
            }
        }
    }
    // Printing needs something in the first box. Empty text, one space and two spaces do not sort
    // above two spaces, so they leave the button disabled; 2A enables it.
    cmdprint->setEnabled(QString::compare(txtpar[0]->text(), QStringLiteral("  "), Qt::CaseSensitive) > 0);
}

// Returns a copy of the list with the visible page laid over it, so a report sees text that no
// page change has stored yet. The list itself is left as it was.
QStringList FRMPRN7::currentParameters() const {
    QStringList p = ParameterList;
    for (int j = 0; j < 10; ++j)
        if (sn + j < numberitems)
            p[sn + j] = txtpar[j]->text();
    return p;
}

bool FRMPRN7::eventFilter(QObject* watched, QEvent* event) {
    // The cast gives null for anything that is not a line edit, and a line edit outside the grid
    // is not found either; both give -1 and skip the key handling. Returning true below means the
    // box itself does not get the key.
    const int j = txtpar.indexOf(qobject_cast<QLineEdit*>(watched));
    if (j >= 0 && event->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(event);
        switch (k->key()) {
        case Qt::Key_Down:
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (j < 9)
                highlight(txtpar[j + 1]->isVisible() ? j + 1 : 0);
            else if (sscnext->isEnabled()) {
                // pageNext keeps the column, which here would be the last box, so the highlight is
                // then moved to the first one and Down carries on with the next item.
                pageNext();
                highlight(0);
            }
            return true;
        case Qt::Key_Up:
            if (j > 0)
                highlight(j - 1);
            else if (sscback->isEnabled()) {
                // The mirror of Down: going up from the first box continues at the last box of the
                // page before.
                pageBack();
                highlight(9);
            }
            return true;
        // Home and End page through the whole grid here instead of moving the caret within the
        // box.
        case Qt::Key_Home: pageFirst(); return true;
        case Qt::Key_End: pageLast(); return true;
        case Qt::Key_PageUp:
            if (sscback->isEnabled())
                pageBack();
            return true;
        case Qt::Key_PageDown:
            if (sscnext->isEnabled())
                pageNext();
            return true;
        case Qt::Key_Comma: {
            // A comma would split the entry where it is stored: it goes in as a backslash.
            auto* box = txtpar[j];
            if (!InsertMode::instance().isOn() && !box->hasSelectedText() && box->cursorPosition() < box->text().size())
                box->setSelection(box->cursorPosition(), 1);
            box->insert(QStringLiteral("\\"));
            return true;
        }
        default:
            // Typing a visible character anywhere but in the first box makes First and Last
            // available. Spaces and control keys do not count, and the key is not consumed here.
            if (j > 0 && !k->text().isEmpty() && k->text().at(0).unicode() > 32) {
                ssclast->setEnabled(true);
                sscfirst->setEnabled(true);
            }
            break;
        }
    }
    // The frame's logo answers as the screen's own.
    if (watched == Image1)
        return PrintScreenFrame::eventFilter(QEPPIX, event);
    if (event->type() == QEvent::MouseButtonDblClick) {
        // A double click on a letter is the same as choosing it and pressing Use. The letter is
        // taken from the index property, so it does not depend on the clicked handler having run;
        // disabled letters are passed over.
        for (QRadioButton* b : Option1)
            if (watched == b && b->isEnabled()) {
                DatabaseLetter = QChar(65 + b->property("index").toInt());
                useDatabase();
                return true;
            }
    }
    return PrintScreenFrame::eventFilter(watched, event);
}

// --- Databases and hunt and pick ------------------------------------------------------------

void FRMPRN7::useDatabase() {
    ProgramState& s = qep();
    const QString year = s.ReportCardYearCode.str();
    // Still needed although undefined letters are disabled, because the starting letter A may
    // itself be undefined. The choice stays on screen so another letter can be picked.
    if (!UserDatabaseStructure::isDefined(s.DataPath, DatabaseLetter, year)) {
        prompts().message(QStringLiteral("Database ") + DatabaseLetter + QStringLiteral(" is not defined."), MsgButtons::Ok,
                          MsgIcon::Exclamation, QStringLiteral("QEP"));
        return;
    }
    const StepOutcome o = runStep(1, [&] { m_database = UserDatabasePrint::use(s.DataPath, DatabaseLetter, year); });
    if (o != StepOutcome::Done) {
        // Drops any database from an earlier choice, so a failed load cannot leave runReport
        // printing the old one.
        m_database.reset();
        return;
    }
    // Set before targetItemChanged runs at the end, which reads it to word the target label and
    // decide on the sequence controls.
    SequenceAllowed = QStringLiteral("Y");
    // Uncovers the range, target and text panels that setUp had already shown beneath the frame.
    FRMDBPD->hide();
    TxtOut->setPlainText(m_database->legend);
    buildStudentList(QStringLiteral("SDF.L"));
    targetItemChanged();
}

HuntRule FRMPRN7::huntRule() const {
    return OptWho[0]->isChecked() ? HuntRule::Scheduled : OptWho[2]->isChecked() ? HuntRule::Both : HuntRule::NotScheduled;
}

// Selects the students for the entered course and rule and shows the summary. It runs on Use and
// again on each change of rule, so it must cope with being repeated. An entry that fails its check
// changes nothing.
void FRMPRN7::useCourse() {
    if (!checkEntriesOf(PicSLHP))
        return;
    ProgramState& s = qep();
    LblDir->setText(tr("Now enter Period/Day(s) then click Print"));
    PicDP->show();
    TxtOut->show();
    const StepOutcome o = runStep(1, [&] {
        s.CurrentFileName = QStringLiteral("SCHEDULE.L") + s.SchedulingYearCode.str();
        // Closed first because an earlier Use may have left it open. After this it stays open,
        // since PrintHuntAndPick reads the same file at print time.
        m_scheduleFile.close();
        m_scheduleFile.open(resolveFileName(StudentSchedule::fileName(s.DataPath, s.SchedulingYearCode.str())), StudentSchedule::kLength, RecordFile::Mode::ReadOnly);
        m_selection = selectHuntStudents(m_scheduleFile, int(numericValue(txtstnu->text())), huntRule(), m_shape);
    });
    if (o != StepOutcome::Done)
        return;
    // Reached only when the file was read and the selection made; until then runReport prints
    // nothing for hunt and pick.
    m_courseUsed = true;
    TxtOut->setPlainText(huntSummary(txtstnu->text(), huntRule(), m_selection, m_shape).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    highlight(0);
}

// --- Print ----------------------------------------------------------------------------------

bool FRMPRN7::keepOutputOpen() const { return prn7Code() == u"PRPD" || (printType() == MailingLabelsType && OPTPStyp[2]->isVisible()); }

// The label count and the pending export header last from one Print to the next while the output
// stays open. A newly chosen device starts a new output, so both start over here.
void FRMPRN7::deviceChosen() {
    state.LabelsPrinted = 0;
    state.ExportHeaderPending = true;
}

// Builds the run description from the controls as they stand at this moment and passes it to the
// report for the option code. A code not listed prints nothing.
void FRMPRN7::runReport() {
    ProgramState& s = qep();
    SetOutputFontSize(state.PFontSize);
    const QString c = prn7Code();
    const auto progress = [this](int i) { showProgress(i); };
    // Swaps the text panel for the please-wait label while a report works out the order, and back
    // again when it is done.
    const auto pause = [this](bool on) {
        TxtOut->setVisible(!on);
        LblPause->setVisible(on);
    };
    if (c == u"PRPD" || c == u"ASPD") {
        StudentDataRun run;
        run.studentFile = &m_studentFile;
        run.afterSchool = c == u"ASPD";
        run.printType = printType();
        run.exportLine = SSCSL->isChecked();
        run.range = range();
        run.skipInactive = ChkSkip->isChecked();
        run.alphaOrder = OptLT[1]->isChecked();
        run.targetItemText = TxtTIN->text();
        run.targetText = TXTTV->text();
        run.sequenceStartText = TxtTSN[0]->text();
        run.sequenceEndText = TxtTSN[1]->text();
        run.includeSequenceNumber = ChkSn->isChecked();
        run.sequenceAllowed = SequenceAllowed == u"Y";
        run.parameters = currentParameters();
        run.labelsAcross = LabelsAcross;
        run.labelWidth = LabelWidth;
        run.device = printerflag;
        run.gradeTitles = GradeTitles;
        // The report gets the screen's own state and not a fresh one, which is how label counting
        // and the export header carry over between prints.
        run.state = &state;
        run.showProgress = progress;
        run.showPause = pause;
        PrintStudentData(run);
    } else if (c == u"DBPD") {
        // Holds no database until Use has succeeded, and the pointer taken below needs one.
        if (!m_database) {
            prompts().message(QStringLiteral("Choose a database and click Use first."), MsgButtons::Ok, MsgIcon::Exclamation,
                              QStringLiteral("QEP"));
            return;
        }
        UserDatabaseRun run;
        run.studentFile = &m_studentFile;
        run.db = &*m_database;
        run.range = range();
        // One yes or no is enough for a user database, because setUp hides the label and register
        // choices and leaves Free form and Designed.
        run.designed = printType() == DesignedType;
        run.skipInactive = ChkSkip->isChecked();
        run.alphaOrder = OptLT[1]->isChecked();
        run.targetItemText = TxtTIN->text();
        run.targetText = TXTTV->text();
        run.sequenceStartText = TxtTSN[0]->text();
        run.sequenceEndText = TxtTSN[1]->text();
        run.includeSequenceNumber = ChkSn->isChecked();
        run.parameters = currentParameters();
        run.showProgress = progress;
        run.showPause = pause;
        PrintUserDatabase(run);
    } else if (c == u"STHP") {
        if (!m_courseUsed)
            return;
        // The number is checked against the list before the course name is looked up; outside it
        // the report gets an empty name and still receives the typed number.
        const int i = toInt16(numericValue(txtstnu->text()));
        PrintHuntAndPick(m_scheduleFile, m_selection, currentParameters(), txtstnu->text(),
                         i >= 0 && i < Cmbc->count() ? Cmbc->itemText(i) : QString(), m_shape);
    } else if (c == u"RCRC") {
        RankInClassRun run;
        run.classYear = QString::number(HSCYEAR->value());
        run.senior = OptRCyr[1]->isChecked();
        // Translates the buttons to the report's action: 0 to print, 1 to compute, 2 to compute
        // and print. Print is also the answer if no button is checked.
        run.action = OptRCPC[1]->isChecked() ? 1 : OptRCPC[2]->isChecked() ? 2 : 0;
        run.rankOrder = OptRCOr[1]->isChecked();
        PrintRankInClass(run);
    }
    (void)s;
}

// Rank in class is the one code that can be turned down here. The year tested comes from the same
// spin box that runReport reads, so the year checked is the year ranked.
bool FRMPRN7::readyToPrint() {
    const ProgramState& s = qep();
    // Looking at a class year creates nothing, and a year without records is said so.
    if (s.OptionCode.str() == u"RCRC" && !ClassYearKey::hasRecords(s.DataPath, s.item(2), HSCYEAR->value())) {
        prompts().message(ClassYearKey::noRecordsMessage(QString::number(HSCYEAR->value())), MsgButtons::Ok, MsgIcon::Exclamation,
                          QStringLiteral("QEP"));
        return false;
    }
    return true;
}

} // namespace qm
