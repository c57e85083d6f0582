/*
 * Runs the grade entry screen: the user picks a teacher, then a course, and edits the students'
 * marks page by page in a grid. ClassRows holds the marks of the whole course while the cells show
 * one page of it; takePageBack copies cells to rows and showPage copies rows to cells, so whatever
 * reads the rows or turns the page calls the first before and the second after. Only save writes
 * marks to the roster. The tick boxes decide which columns are locked, and lockUpdate derives from
 * them the enabled cells and the steps of the Enter key. The screen also starts the attendance
 * run.
 */
#include "students/grade_entry.h"
#include "codelists/data/code_list_file.h"
#include "base/file_names.h"
#include "base/runtime_numbers.h"
#include "base/text_file.h"
#include "platform/prompts.h"
#include "shell/checked_entry.h"
#include "shell/widget_helpers.h"
#include "shell/error_screen.h"
#include "shell/globals.h"
#include "shell/grid_cells.h"
#include "shell/lockable_cell.h"
#include "shell/screen_services.h"
#include "students/data/averages.h"
#include "students/data/quarter_attendance.h"
#include "students/data/report_card_record.h"
#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QFocusEvent>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPaintEvent>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace qm {

namespace {
// Paging reaches entries up to 500 (the last page starts at 495).
constexpr int kLastPageOffset = 495;
constexpr int kReachableEntries = 500;
// Next stays enabled while the offset is below 485. In steps of 15, a press at 480 leads to 495,
// where the button goes off.
constexpr int kNextBelow = kReachableEntries - 15;

// The lock box of a grid column: a quarter's two columns share one.
int boxOfColumn(int column) { return column < 8 ? column / 2 : column - 4; }

// A heading over several grid columns: its words stand each over its own column (or pair of
// columns), wherever the layout puts them, while the label keeps its whole text.
class GradeEntryHeading : public QLabel {
public:
    GradeEntryHeading(const QString& text, const QString& name, QWidget* parent) : QLabel(text, parent) {
        setObjectName(name);
    }
    // Word i is centred over anchors[i] (a pair: the span from the first's left to the second's right).
    void setWords(const QStringList& words, const QVector<QPair<QWidget*, QWidget*>>& anchors) {
        m_words = words;
        m_anchors = anchors;
        update();
    }
    // Replaces the words and keeps the anchors. load() uses it when the settings change a heading
    // after the grid has been built.
    void setWords(const QStringList& words) {
        m_words = words;
        update();
    }
    // A width of 0 keeps the long heading text from stretching the grid columns under it; the
    // layout gives the real width.
    QSize minimumSizeHint() const override { return {0, fontMetrics().height() + 2}; }
    QSize sizeHint() const override { return minimumSizeHint(); }
protected:
    // QLabel's own painting is not called, so the label's text is never drawn; the separate words
    // are.
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setFont(font());
        p.setPen(palette().color(QPalette::WindowText));
        const QFontMetrics fm(font());
        for (int i = 0; i < m_words.size() && i < m_anchors.size(); ++i) {
            QWidget* a = m_anchors[i].first;
            QWidget* b = m_anchors[i].second;
            // A cell is not a child of the heading, so both positions are taken in the window and
            // subtracted. With edges at 100 and 150 and a word 30 wide, the word starts at 110.
            const int left = a->mapTo(window(), QPoint(0, 0)).x() - mapTo(window(), QPoint(0, 0)).x();
            const int right = b->mapTo(window(), QPoint(b->width(), 0)).x() - mapTo(window(), QPoint(0, 0)).x();
            const int w = fm.horizontalAdvance(m_words[i]);
            p.drawText(QPoint((left + right - w) / 2, fm.ascent() + 1), m_words[i]);
        }
    }
private:
    QStringList m_words;
    // Pointers to cells of the same grid area, not owned by the heading.
    QVector<QPair<QWidget*, QWidget*>> m_anchors;
};

ClassRow emptyRow() {
    // Marks and loaded values start out equal, so a filler row carries no change.
    ClassRow r;
    for (int c = 0; c < 12; ++c)
        r.marks[c] = r.loaded[c] = marks::fixed(QString(), c);
    return r;
}
} // namespace

FRMEEEG::FRMEEEG(QWidget* parent) : QepScreen(parent) {
    setObjectName(QStringLiteral("FRMEEEG"));
    setClosePrompt(ClosePrompt::AskSaveExit);
    EnterStep.fill(1);

    auto* main = new QVBoxLayout(this);
    m_gridArea = new QWidget(this);
    m_gridArea->setObjectName(QStringLiteral("gridArea"));
    // The order of building matters: the panel continues the tab order from the last cell, and
    // CellGrid below takes the finished list of cells.
    buildGrid(m_gridArea);
    main->addWidget(m_gridArea, 1);
    buildPanel();
    main->addWidget(sspcontrol);
    buildSelection();

    m_grid = new CellGrid(this, txtbk, cell_colors::Magenta, this);
    // Installed after the grid's own filter, so this screen sees the keys first.
    for (QLineEdit* c : txtbk)
        c->installEventFilter(this);
    SSCNEXT->installEventFilter(this);
    m_gridArea->installEventFilter(this);
    // Entering a cell arms paging by Tab: the next time the focus reaches the Next button from the
    // keyboard, eventFilter turns the page.
    connect(m_grid, &CellGrid::cellFocused, this, [this](int) { TabPaging = QStringLiteral("YES"); });
    resize(860, 640);
}

FRMEEEG::~FRMEEEG() = default;

void FRMEEEG::buildGrid(QWidget* area) {
    const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    auto* g = new QGridLayout(area);
    g->setHorizontalSpacing(4);
    g->setVerticalSpacing(2);
    // Layout columns: 0 number, 1 name, then the cells with a gap after each quarter's pair.
    auto colOf = [](int c) { return 2 + c + (c < 8 ? c / 2 : 4); };
    constexpr int kFirstRow = 4;
    // colOf leaves these layout columns free: grid columns 0 and 1 go to 2 and 3, column 2 goes to
    // 5, and column 8 goes to 14.
    for (int gap : {4, 7, 10, 13})
        g->setColumnMinimumWidth(gap, 6);

    Label3 = namedLabel(area, QStringLiteral("locked"), QStringLiteral("Label3"));
    Label3->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    g->addWidget(Label3, 0, 1);
    const char* const boxCaptions[8] = {"1st Q", "2nd Q", "3rd Q", "4th Q", "Class A", "Sch Ex", "Reg Ex", "Fin Av"};
    for (int b = 0; b < 8; ++b) {
        auto* cb = new QCheckBox(QString::fromLatin1(boxCaptions[b]), area);
        cb->setObjectName(QStringLiteral("Check1_%1").arg(b));
        // A ticked box means locked, so a column takes no marks until the user unticks its box.
        cb->setChecked(true);
        // A quarter's box stands over its two columns; the last four boxes are staggered over
        // two lines, each box's tick over its own column.
        if (b < 4)
            g->addWidget(cb, 0, colOf(2 * b), 1, 2, Qt::AlignCenter);
        else
            g->addWidget(cb, b % 2 ? 1 : 0, colOf(b + 4), 1, 3, Qt::AlignLeft);
        connect(cb, &QCheckBox::clicked, this, [this] { lockUpdate(); });
        Check1 << cb;
    }
    auto heading = [area](const char* text, const char* name) {
        return new GradeEntryHeading(QString::fromLatin1(text), QString::fromLatin1(name), area);
    };
    Label8 = heading("     1st Qu         2nd Qu        3rd Qu       4th Qu", "Label8");
    Label4 = heading("Class sch Reg Final", "Label4");
    Label2 = heading(" Grs.  E/C    Grs. E/C      Grs. E/C     Grs. E/C", "Label2");
    Label7 = heading(" Abs  Tardy  Abs  Tardy  Abs  Tardy  Abs Tardy", "Label7");
    Label9 = heading("Ave.  Exm Exm  Ave.", "Label9");
    Label10 = namedLabel(area, QStringLiteral("St.#  Student Name"), QStringLiteral("Label10"));
    for (QLabel* l : {Label8, Label4, Label2, Label7, Label9, Label10})
        l->setFont(fixed);
    g->addWidget(Label8, 2, colOf(0), 1, colOf(7) - colOf(0) + 1);
    g->addWidget(Label4, 2, colOf(8), 1, 5);
    g->addWidget(Label10, 3, 0, 1, 2);
    g->addWidget(Label2, 3, colOf(0), 1, colOf(7) - colOf(0) + 1);
    // Shares the layout cells of Label2. openCourse shows one of the two: this one for the
    // homeroom course, whose columns hold absences and tardies, and Label2 for the others.
    g->addWidget(Label7, 3, colOf(0), 1, colOf(7) - colOf(0) + 1);
    g->addWidget(Label9, 3, colOf(8), 1, 5);
    Label7->hide();

    for (int r = 0; r < kRows; ++r) {
        auto* num = namedLabel(area, QString(), QStringLiteral("lblcour_%1").arg(r));
        num->setFont(fixed);
        num->setMinimumWidth(QFontMetrics(fixed).horizontalAdvance(QStringLiteral("0000")));
        num->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        auto* name = namedLabel(area, QString(), QStringLiteral("lblstna_%1").arg(r));
        name->setFont(fixed);
        name->setMinimumWidth(QFontMetrics(fixed).horizontalAdvance(QString(24, u'M')));
        g->addWidget(num, kFirstRow + r, 0);
        g->addWidget(name, kFirstRow + r, 1);
        lblcour << num;
        lblstna << name;
        // Cells are added row by row, so the cell at row r and column c has index r * kCols + c.
        // With twelve columns, cell 27 is row 2, column 3. Paging, locking and the Enter key all
        // rely on this.
        for (int c = 0; c < kCols; ++c) {
            auto* cell = new LockableCell(area);
            cell->setObjectName(QStringLiteral("txtbk_%1").arg(r * kCols + c));
            cell->setFont(fixed);
            cell->setMaxLength(marks::width(c));
            cell->setFixedWidth(QFontMetrics(fixed).horizontalAdvance(QStringLiteral("0000")) + 12);
            // Stays off until lockUpdate finds a student in the row and an unlocked column.
            cell->setEnabled(false);
            // A mark read from the roster shows as it is; "88A" typed would count as 88.
            checkEntryOn(cell, EntryCheck::mark().whenTyped());
            g->addWidget(cell, kFirstRow + r, colOf(c));
            txtbk << cell;
            commasBecomeBackslashes(cell); // as a typed one does
        }
    }
    g->setRowStretch(kFirstRow + kRows, 1);
    g->setColumnStretch(colOf(11) + 1, 1);
    // Each heading word over its own column of the first row.
    auto over = [this](int first, int last) { return qMakePair<QWidget*, QWidget*>(txtbk[first], txtbk[last]); };
    QVector<QPair<QWidget*, QWidget*>> quarters, pairCols, lastCols;
    for (int q = 0; q < 4; ++q)
        quarters << over(2 * q, 2 * q + 1);
    for (int c = 0; c < 8; ++c)
        pairCols << over(c, c);
    for (int c = 8; c < kCols; ++c)
        lastCols << over(c, c);
    auto words = [](const QLabel* l) { return l->text().split(u' ', Qt::SkipEmptyParts); };
    // These headings contain blanks themselves, so they are given as a list; the other labels are
    // split at blanks, one word to a column.
    static_cast<GradeEntryHeading*>(Label8)->setWords({QStringLiteral("1st Qu"), QStringLiteral("2nd Qu"), QStringLiteral("3rd Qu"),
                                                       QStringLiteral("4th Qu")},
                                                      quarters);
    static_cast<GradeEntryHeading*>(Label2)->setWords(words(Label2), pairCols);
    static_cast<GradeEntryHeading*>(Label7)->setWords(words(Label7), pairCols);
    static_cast<GradeEntryHeading*>(Label4)->setWords(words(Label4), lastCols);
    static_cast<GradeEntryHeading*>(Label9)->setWords(words(Label9), lastCols);
    // Cells in index order, then Next.
    for (int i = 1; i < kCells; ++i)
        setTabOrder(txtbk[i - 1], txtbk[i]);
}

void FRMEEEG::buildPanel() {
    sspcontrol = new QFrame(this);
    sspcontrol->setObjectName(QStringLiteral("sspcontrol"));
    static_cast<QFrame*>(sspcontrol)->setFrameShape(QFrame::Panel);
    static_cast<QFrame*>(sspcontrol)->setFrameShadow(QFrame::Raised);
    auto* h = new QHBoxLayout(sspcontrol);
    sscsave = namedButton(sspcontrol, QStringLiteral("sscsave"), QStringLiteral("&Save"));
    sscquit = namedButton(sspcontrol, QStringLiteral("sscquit"), QStringLiteral("&Quit"));
    SSCCLSN = namedButton(sspcontrol, QStringLiteral("SSCCLSN"), QStringLiteral("Compute Ave."));
    SSCBACK = namedButton(sspcontrol, QStringLiteral("SSCBACK"), QStringLiteral("&Back"));
    SSCNEXT = namedButton(sspcontrol, QStringLiteral("SSCNEXT"), QStringLiteral("&Next"));
    MhState4 = namedLabel(sspcontrol, InsertMode::label(InsertMode::instance().isOn()), QStringLiteral("MhState4"));
    MhState4->setFrameShape(QFrame::Panel);
    MhState4->setFrameShadow(QFrame::Sunken);
    MhState4->setToolTip(QStringLiteral("The Insert key switches between typing over and inserting."));
    // InsertMode is shared by the whole program. With the label as the connection's context, the
    // connection ends when the label is destroyed.
    connect(&InsertMode::instance(), &InsertMode::changed, MhState4, [this](bool on) { MhState4->setText(InsertMode::label(on)); });
    QEPPIX = makeLogo(sspcontrol, QStringLiteral("QEPPIX"));
    installLogo(QEPPIX);
    QEPPIX->setToolTip(logoTip());
    for (QPushButton* b : {sscsave, sscquit, SSCCLSN, SSCBACK, SSCNEXT}) {
        // openCourse enables the buttons that apply to the course, and quitCourse turns them off
        // again.
        b->setEnabled(false);
        h->addWidget(b);
    }
    h->addStretch();
    h->addWidget(MhState4);
    h->addWidget(QEPPIX);
    // Tab from the last cell lands on Next, which is how tabbing through a page leads on to the
    // following one.
    setTabOrder(txtbk.last(), SSCNEXT);

    connect(sscsave, &QPushButton::clicked, this, &FRMEEEG::save);
    connect(sscquit, &QPushButton::clicked, this, &FRMEEEG::quitCourse);
    leaveUnchecked(sscquit);
    connect(SSCCLSN, &QPushButton::clicked, this, &FRMEEEG::computeAverages);
    connect(SSCNEXT, &QPushButton::clicked, this, &FRMEEEG::nextPage);
    connect(SSCBACK, &QPushButton::clicked, this, &FRMEEEG::previousPage);
}

void FRMEEEG::buildSelection() {
    // Left out of the main layout on purpose: it covers the grid, and placeSelectionFrame gives it
    // its size and place.
    frminpst = new QGroupBox(this);
    frminpst->setObjectName(QStringLiteral("frminpst"));
    // Without a filled background the grid underneath would show through.
    frminpst->setAutoFillBackground(true);
    auto* h = new QHBoxLayout(frminpst);

    auto* left = new QVBoxLayout;
    Label5 = namedLabel(frminpst, QStringLiteral("Select Teacher from list."), QStringLiteral("Label5"));
    flbteas = new QListWidget(frminpst);
    flbteas->setObjectName(QStringLiteral("flbteas"));
    Label1 = namedLabel(frminpst, QString(), QStringLiteral("Label1"));
    SSCsn = namedButton(frminpst, QStringLiteral("SSCsn"), QStringLiteral("&Edit"));
    SSCsn->setEnabled(false);
    SSCARA = namedButton(frminpst, QStringLiteral("SSCARA"), QStringLiteral("Auto-record Attendance"));
    SSCExit = namedButton(frminpst, QStringLiteral("SSCExit"), QStringLiteral("Q&uit"));
    Image1 = makeLogo(frminpst, QStringLiteral("Image1"));
    installLogo(Image1);
    Image1->setToolTip(logoTip());
    left->addWidget(Label5);
    left->addWidget(flbteas, 1);
    left->addWidget(Label1);
    auto* lb = new QHBoxLayout;
    lb->addWidget(SSCsn);
    lb->addWidget(SSCExit);
    lb->addStretch();
    lb->addWidget(Image1);
    left->addLayout(lb);
    left->addWidget(SSCARA);
    h->addLayout(left, 2);

    Frmcour = new QGroupBox(frminpst);
    Frmcour->setObjectName(QStringLiteral("Frmcour"));
    auto* cv = new QVBoxLayout(Frmcour);
    Label6 = namedLabel(Frmcour, QStringLiteral("Select a course"), QStringLiteral("Label6"));
    lstcour = new QListWidget(Frmcour);
    lstcour->setObjectName(QStringLiteral("lstcour"));
    // Each access key of the screen is its own: the course list's Edit is Alt+I.
    sscedits = namedButton(Frmcour, QStringLiteral("sscedits"), QStringLiteral("Ed&it"));
    sscedits->setEnabled(false);
    SSCexitc = namedButton(Frmcour, QStringLiteral("SSCexitc"), QStringLiteral("E&xit"));
    Image2 = makeLogo(Frmcour, QStringLiteral("Image2"));
    installLogo(Image2);
    cv->addWidget(Label6);
    cv->addWidget(lstcour, 1);
    auto* cb = new QHBoxLayout;
    cb->addWidget(sscedits);
    cb->addWidget(SSCexitc);
    cb->addStretch();
    cb->addWidget(Image2);
    cv->addLayout(cb);
    Frmcour->hide();
    h->addWidget(Frmcour, 2);

    FrmautoA = new QGroupBox(QStringLiteral("Record Attendance"), frminpst);
    FrmautoA->setObjectName(QStringLiteral("FrmautoA"));
    auto* av = new QVBoxLayout(FrmautoA);
    const char* const quarters[4] = {"1st Quarter", "2nd Quarter", "3rd Quarter", "4th Quarter"};
    for (int q = 0; q < 4; ++q) {
        auto* o = new QRadioButton(QString::fromLatin1(quarters[q]), FrmautoA);
        o->setObjectName(QStringLiteral("OPTqu_%1").arg(q));
        av->addWidget(o);
        OPTqu << o;
    }
    OPTqu[0]->setChecked(true);
    CMDBegin = namedButton(FrmautoA, QStringLiteral("CMDBegin"), QStringLiteral("Be&gin"));
    cmdexit = namedButton(FrmautoA, QStringLiteral("cmdexit"), QStringLiteral("Exi&t"));
    Gauge1 = new QProgressBar(FrmautoA);
    Gauge1->setObjectName(QStringLiteral("Gauge1"));
    Gauge1->setRange(0, 100);
    Gauge1->hide();
    lbldone = namedLabel(FrmautoA, QStringLiteral("DONE"), QStringLiteral("lbldone"));
    lbldone->setStyleSheet(QStringLiteral("QLabel { color: #b00000; font-weight: bold; }"));
    lbldone->hide();
    auto* ab = new QHBoxLayout;
    ab->addWidget(CMDBegin);
    ab->addWidget(cmdexit);
    av->addLayout(ab);
    av->addWidget(Gauge1);
    av->addWidget(lbldone);
    av->addStretch();
    FrmautoA->hide();
    h->addWidget(FrmautoA, 1);

    connect(flbteas, &QListWidget::itemClicked, this, [this] { chooseTeacher(); });
    // Covers selection by keyboard, which sends no click, while itemClicked covers a click on the
    // row already current. Both can fire for one click; chooseTeacher then just sets the same
    // values twice. Clearing the list reports row -1.
    connect(flbteas, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0)
            chooseTeacher();
    });
    connect(flbteas, &QListWidget::itemDoubleClicked, this, [this] { pressButton(SSCsn); });
    connect(SSCsn, &QPushButton::clicked, this, &FRMEEEG::showCourses);
    connect(lstcour, &QListWidget::itemClicked, this, [this] { sscedits->setEnabled(true); });
    connect(lstcour, &QListWidget::currentRowChanged, this, [this](int row) { sscedits->setEnabled(row >= 0); });
    connect(lstcour, &QListWidget::itemDoubleClicked, this, [this] { openCourse(); });
    connect(sscedits, &QPushButton::clicked, this, &FRMEEEG::openCourse);
    connect(SSCexitc, &QPushButton::clicked, this, &FRMEEEG::closeCourseList);
    connect(SSCARA, &QPushButton::clicked, this, [this] { FrmautoA->show(); });
    connect(SSCExit, &QPushButton::clicked, this, [this] {
        // Set before closing, so that queryUnload can tell that this button was pressed while its
        // question was being answered.
        m_exitPressed = true;
        CloseFormToMenu(this);
    });
    connect(CMDBegin, &QPushButton::clicked, this, &FRMEEEG::beginAttendance);
    connect(cmdexit, &QPushButton::clicked, this, [this] { FrmautoA->hide(); });
}

void FRMEEEG::placeSelectionFrame() {
    // The selection frame lies over the grid while no course is open.
    if (frminpst && m_gridArea) {
        // Both widgets are direct children of this screen, so one's geometry can be used for the
        // other unchanged.
        frminpst->setGeometry(m_gridArea->geometry());
        frminpst->raise();
    }
}

void FRMEEEG::resizeEvent(QResizeEvent* event) {
    QepScreen::resizeEvent(event);
    placeSelectionFrame();
}

int FRMEEEG::currentCell() const { return m_grid->currentIndex(); }

const QString& FRMEEEG::courseSubject(int course) const {
    // The function returns a reference, so the empty answer needs an object that outlives the
    // call.
    static const QString none;
    return course >= 0 && course < CourseSubject.size() ? CourseSubject[course] : none;
}

void FRMEEEG::load() {
    ProgramState& s = qep();
    // Three settings rename columns that a school uses for other exams. Each one changes the tick
    // box over the column and the heading word.
    const bool mte10 = s.item(10).trimmed().toUpper() == u"MTE";
    const bool mte84 = s.item(84).trimmed().toUpper() == u"MTE";
    const bool fe85 = s.item(85).trimmed().toUpper() == u"FE";
    QStringList parts;
    if (mte10)
        Check1[4]->setText(QStringLiteral("MidTEx"));
    parts << (mte10 ? QStringLiteral("Mid T ") : QStringLiteral("Class "));
    if (mte84)
        Check1[5]->setText(QStringLiteral("MidTEx"));
    parts << (mte84 ? QStringLiteral("MidT ") : QStringLiteral("sch "));
    if (fe85)
        Check1[6]->setText(QStringLiteral("Fin Ex"));
    parts << (fe85 ? QStringLiteral("Fin ") : QStringLiteral("Reg "));
    parts << QStringLiteral("Final");
    Label4->setText(parts.join(QString()));
    // The drawn words are set apart from the label's text, because "Mid T" belongs over one column
    // and splitting at blanks would make two words of it.
    QStringList columnWords;
    for (const QString& part : parts)
        columnWords << part.trimmed();
    static_cast<GradeEntryHeading*>(Label4)->setWords(columnWords);
    if (mte10) {
        Label9->setText(QStringLiteral("Exm  Exm Exm  Ave."));
        static_cast<GradeEntryHeading*>(Label9)->setWords(Label9->text().split(u' ', Qt::SkipEmptyParts));
    }

    m_year = s.ReportCardYearCode.str();
    s.CurrentFileName = QStringLiteral("COURSE.L") + m_year;
    setWindowTitle(QStringLiteral("QEP - Grade Entry '") + m_year);
    flbteas->clear();
    flbteas->addItems(classListFiles(s.DataPath, m_year));

    m_roster.close();
    readCourseNames();
    const QString roster = ReportCardRecord::fileName(s.DataPath, m_year);
    // Set before the step, so the name in the program state is that of the file being opened while
    // the step runs.
    s.CurrentFileName = QStringLiteral("STUDENT.L") + m_year;
    const StepOutcome opened =
        runStep(9, [&] { m_roster.open(openablePath(roster), ReportCardRecord::kLength, RecordFile::Mode::ReadWriteExisting); });
    if (opened != StepOutcome::Done) {
        // Without the roster there is nothing to show or save.
        CloseFormToMenu(this);
        return;
    }
    placeSelectionFrame();
}

void FRMEEEG::readCourseNames() {
    ProgramState& s = qep();
    // The empty entry at index 0 lets course n stand at index n. If the read fails, these lists
    // hold nothing else, and courseSubject gives empty names.
    CourseSubject = {QString()};
    CourseTeacher = {QString()};
    const QString name = s.DataPath + QStringLiteral("course.l") + m_year;
    // A missing course list is warned about; the screen goes on without course names.
    runStep(8, [&] {
        // Five items a course; a last line short of items is no course. A damaged list (far
        // more lines than any) is reported rather than read.
        const QStringList fields = readCommaFields(CodeListFile::readLines(name));
        // Twelve items give two courses; the two left over are dropped. The order in the file is
        // what numbers the courses.
        for (qsizetype at = 0; at + 5 <= fields.size(); at += 5) {
            CourseSubject << fields[at];
            CourseTeacher << fields[at + 1];
        }
    }, StepPolicy{false, true});
}

void FRMEEEG::queryUnload(bool& cancel, int reason) {
    // Cleared first, so that a press from an earlier attempt to close does not count as an answer
    // to this question.
    m_exitPressed = false;
    AskSaveOnCloseExit(this, cancel, reason);
    if (m_exitPressed)
        cancel = false; // the answer pressed Exit: the screen leaves
}

void FRMEEEG::unload() {
    // Tells an attendance run in progress to stop. Its progress hook lets events through, so the
    // screen can be closed in the middle of a run.
    m_closing = true;
    m_roster.close();
}

void FRMEEEG::chooseTeacher() {
    QListWidgetItem* item = flbteas->currentItem();
    if (!item)
        return;
    ListOwner = classListOwner(item->text());
    Label1->setText(QStringLiteral("Your selection: ") + ListOwner);
    // Opening a course points CurrentFileName at the roster, so the teacher's file is kept here.
    m_teacherFileName = item->text().toUpper();
    qep().CurrentFileName = m_teacherFileName;
    SSCsn->setEnabled(true);
}

void FRMEEEG::showCourses() {
    if (ListOwner.isEmpty())
        return;
    Frmcour->setTitle(ListOwner + QStringLiteral("'s Courses"));
    Frmcour->show();
    // Emptied before reading, so that a failed read shows no courses of the teacher chosen before.
    m_teacherFile = {};
    qep().CurrentFileName = m_teacherFileName;
    const QString name = qep().DataPath + m_teacherFileName;
    runStep(2, [&] { m_teacherFile = readClassListFile(name); });
    lstcour->clear();
    // Row j of the list is block j of the file; openCourse finds the course by that position, so
    // no block may be skipped or sorted here.
    for (const ClassListBlock& b : m_teacherFile.blocks)
        lstcour->addItem(courseSubject(b.course));
    sscedits->setEnabled(false);
}

void FRMEEEG::closeCourseList() {
    Frmcour->hide();
    setWindowTitle(QStringLiteral("QEP - Grade Entry '") + m_year);
    frminpst->show();
    sscedits->setEnabled(false);
}

bool FRMEEEG::columnLocked(int column) const {
    // This test comes first: in the homeroom course these columns are locked even when their boxes
    // are unticked.
    if (SelectedCourse == 1 && column >= 8)
        return true; // the homeroom course has no columns past the attendance counts
    return Check1[boxOfColumn(column)]->isChecked();
}

void FRMEEEG::openCourse() {
    const int j = lstcour->currentRow();
    if (j < 0 || j >= m_teacherFile.blocks.size())
        return;
    const ClassListBlock& block = m_teacherFile.blocks[j];
    // Set before the rest, because lockUpdate asks columnLocked, which looks at the course. A
    // failed load sets it back to 0.
    SelectedCourse = block.course;
    const bool homeroom = SelectedCourse == 1;
    Label7->setVisible(homeroom);
    Label4->setVisible(!homeroom);
    Label2->setVisible(!homeroom);
    Label9->setVisible(!homeroom);
    for (int b = 4; b < 8; ++b)
        Check1[b]->setVisible(!homeroom);
    for (int r = 0; r < kRows; ++r)
        for (int c = 8; c < kCols; ++c)
            txtbk[r * kCols + c]->setVisible(!homeroom);
    SSCCLSN->setEnabled(!homeroom);
    setWindowTitle(QStringLiteral("QEP - Grade Entry '") + m_year + QStringLiteral(" -- ") + courseSubject(SelectedCourse) +
                   QStringLiteral(" / ") + (SelectedCourse < CourseTeacher.size() ? CourseTeacher[SelectedCourse] : QString()));
    Frmcour->hide();
    frminpst->hide();

    // Loaded into a local list, so that a failed read does not disturb ClassRows.
    QVector<ClassRow> rows;
    qep().CurrentFileName = QStringLiteral("STUDENT.L") + m_year;
    if (runStep(4, [&] { rows = loadCourseRows(m_roster, block.students, SelectedCourse); }) != StepOutcome::Done) {
        SelectedCourse = 0;
        frminpst->show();
        return;
    }
    m_classSize = int(rows.size());
    ClassRows = rows;
    // Filler rows let takePageBack and showPage index any page that Next can reach. m_classSize
    // remembers where the real students end.
    while (ClassRows.size() < kLastPageOffset + kRows)
        ClassRows << emptyRow();
    PageOffset = 0;
    for (int r = 0; r < kRows; ++r) {
        const bool filled = r < m_classSize;
        lblcour[r]->setText(filled ? QString::number(ClassRows[r].studentNo) : QString());
        lblstna[r]->setText(filled ? ClassRows[r].name.trimmed() : QString());
        for (int c = 0; c < kCols; ++c)
            txtbk[r * kCols + c]->setText(filled ? ClassRows[r].marks[c].trimmed() : QString());
    }
    m_grid->resetTextColors();
    for (QLineEdit* c : txtbk) {
        QFont f = c->font();
        f.setBold(false);
        c->setFont(f);
    }
    // Comes after the number labels are filled, since lockUpdate reads them to tell which rows
    // have a student.
    lockUpdate();
    SSCNEXT->setEnabled(m_classSize > kRows);
    SSCBACK->setEnabled(false);
    sscquit->setEnabled(true);
    sscsave->setEnabled(true);
}

// Brings the visible cells back into ClassRows. It must run before PageOffset changes, or the
// marks would land on other students. The cells show trimmed text, and marks::fixed restores the
// stored width.
void FRMEEEG::takePageBack() {
    for (int r = 0; r < kRows; ++r) {
        const int e = PageOffset + r + 1;
        if (e > ClassRows.size())
            break;
        for (int c = 0; c < kCols; ++c)
            ClassRows[e - 1].marks[c] = marks::fixed(txtbk[r * kCols + c]->text(), c);
    }
}

void FRMEEEG::showPage() {
    for (int r = 0; r < kRows; ++r) {
        if (PageOffset + r > kReachableEntries)
            continue;
        const int e = PageOffset + r + 1;
        if (e > ClassRows.size())
            continue;
        const ClassRow& row = ClassRows[e - 1];
        // Filler rows have no student number; their label stays blank, which lockUpdate takes as a
        // row without a student.
        lblcour[r]->setText(row.studentNo < 1 ? QString() : QString::number(row.studentNo));
        lblstna[r]->setText(row.name.trimmed());
        for (int c = 0; c < kCols; ++c)
            txtbk[r * kCols + c]->setText(row.marks[c].trimmed());
    }
}

// Recomputes which cells accept input and how far Enter moves from each column. It runs when a
// course is opened or left and when a box is clicked. AnyCellEnabled keeps the overall result for
// the paging methods.
void FRMEEEG::lockUpdate() {
    AnyCellEnabled = false;
    for (int r = 0; r < kRows; ++r) {
        const bool student = numericValue(lblcour[r]->text()) != 0;
        for (int c = 0; c < kCols; ++c) {
            const bool on = student && !columnLocked(c);
            txtbk[r * kCols + c]->setEnabled(on);
            AnyCellEnabled = AnyCellEnabled || on;
        }
    }
    for (int c = 0; c < kCols; ++c) {
        if (columnLocked(c))
            continue; // a locked column keeps its step
        // From a quarter's first column, Enter goes to the second one beside it. Both hang on the
        // same box, so the neighbour is unlocked too.
        if (c < 8 && c % 2 == 0) {
            EnterStep[c] = 1;
            continue;
        }
        // Looks to the right for the next unlocked column, wrapping into the next row. With just
        // the first quarter unlocked, column 1 finds column 0 at distance 11, so cell 1 leads to
        // cell 12. With just column 8 unlocked the distance is 12, straight down.
        for (int d = 1; d <= kCols; ++d)
            if (!columnLocked((c + d) % kCols)) {
                EnterStep[c] = d;
                break;
            }
    }
}

void FRMEEEG::nextPage() {
    // A refused mark stays on its page: an Alt key leaves the focus in its cell.
    if (!checkEntriesOf(this))
        return;
    // The cells still show the old page here, so they are copied back before the offset moves.
    takePageBack();
    PageOffset += kRows;
    SSCNEXT->setEnabled(PageOffset < kNextBelow);
    SSCBACK->setEnabled(PageOffset > 0);
    showPage();
    // The entry position stays at the same place on the new page, provided that cell can take
    // input.
    const int cur = currentCell();
    if (AnyCellEnabled && cur > 0 && txtbk[cur]->isEnabled())
        txtbk[cur]->setFocus(Qt::OtherFocusReason);
}

void FRMEEEG::previousPage() {
    if (!checkEntriesOf(this))
        return;
    takePageBack();
    PageOffset = std::max(0, PageOffset - kRows);
    SSCNEXT->setEnabled(PageOffset < kNextBelow);
    SSCBACK->setEnabled(PageOffset > 0);
    showPage();
    const int cur = currentCell();
    if (AnyCellEnabled && txtbk[cur]->isEnabled())
        txtbk[cur]->setFocus(Qt::OtherFocusReason);
}

void FRMEEEG::moveTo(int t) {
    // A target that is off the page, disabled or hidden is refused, and the focus stays where it
    // is.
    if (t < 0 || t >= kCells || !txtbk[t]->isEnabled() || !txtbk[t]->isVisible())
        return;
    // Called while currentCell() still names the cell being left; the index moves on only
    // afterwards.
    LeaveCell(this, txtbk, cell_colors::Magenta, t, currentCell(), false);
    txtbk[t]->setFocus(Qt::OtherFocusReason);
    m_grid->setCurrentIndex(t);
}

// Returns true when the key has been dealt with and must not reach the cell. Paging and movement
// keys are tried first through pagedCellKey, then Enter and the comma; other keys are left to the
// line edit.
bool FRMEEEG::cellKey(int i, QKeyEvent* ke) {
    QLineEdit* cell = txtbk[i];
    const PagedCells page{.rows = kRows, .columns = kCols, .back = SSCBACK, .next = SSCNEXT,
                          .moveTo = [this](int t) { moveTo(t); },
                          .backPage = [this] { previousPage(); },
                          .nextPage = [this] { nextPage(); },
                          .firstPage = nullptr, // Home and End stay the cell's own
                          .lastPage = nullptr};
    if (pagedCellKey(page, i, ke->key()))
        return true;
    switch (ke->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: {
        // The column's step comes from lockUpdate. A target past the last cell continues on the
        // next page: with 180 cells, cell 179 and a step of 1 give 180, which becomes cell 0
        // there. Where Next is disabled the key is swallowed and nothing moves.
        int t = i + EnterStep[i % kCols];
        if (t >= kCells) {
            if (!SSCNEXT->isEnabled())
                return true;
            nextPage();
            t -= kCells;
        }
        moveTo(t);
        return true;
    }
    default: break;
    }
    if (ke->text() == u",") {
        // No stored mark holds a comma: readers of these files split on it.
        int code = '\\';
        CellKeyPress(this, txtbk, i, code, currentCell());
        // insert() replaces selected text and keeps to the cell's maximum length, just as typing
        // does.
        cell->insert(QStringLiteral("\\"));
        return true;
    }
    return false;
}

bool FRMEEEG::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_gridArea && (event->type() == QEvent::Resize || event->type() == QEvent::Move)) {
        placeSelectionFrame();
        return false;
    }
    if (watched == SSCNEXT && event->type() == QEvent::FocusIn) {
        // A mouse click turns the page through the button's own signal. Without this the arrival
        // of the focus would turn it once more.
        if (static_cast<QFocusEvent*>(event)->reason() == Qt::MouseFocusReason)
            TabPaging = QStringLiteral("NO");
        if (TabPaging == u"YES" && SSCNEXT->isEnabled())
            nextPage();
        // Puts the focus on the first cell that takes input, so that tabbing goes on from the top
        // of the page. If none does, the focus remains on the button.
        for (int i = 0; i <= 12; ++i)
            if (txtbk[i]->isEnabled() && txtbk[i]->isVisible()) {
                txtbk[i]->setFocus(Qt::OtherFocusReason);
                break;
            }
        return false;
    }
    auto* cell = qobject_cast<QLineEdit*>(watched);
    // Other watched objects give -1 and pass straight to the base class.
    const int i = cell ? int(txtbk.indexOf(cell)) : -1;
    if (i >= 0) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            // A locked cell takes no click: it neither turns white nor becomes the current cell.
            if (!cell->isEnabled())
                return true;
            break;
        case QEvent::KeyPress:
            if (cellKey(i, static_cast<QKeyEvent*>(event)))
                return true;
            break;
        case QEvent::KeyRelease:
            // Tested on release, because at the key press the character is not in the cell yet.
            if (cellFilledUp(cell, static_cast<QKeyEvent*>(event))) {
                // Handed straight to cellKey and not sent through the event queue, so a full cell
                // moves on by the same steps as a typed Enter.
                QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
                cellKey(i, &enter);
                movedOnByItself();
                return true;
            }
            break;
        case QEvent::FocusOut: setCellBackground(cell, cell_colors::Magenta); break;
        default: break;
        }
    }
    return QepScreen::eventFilter(watched, event);
}

void FRMEEEG::quitCourse() {
    // The number labels are cleared before lockUpdate, which then finds no student in any row and
    // disables the whole grid.
    for (int r = 0; r < kRows; ++r) {
        lblstna[r]->clear();
        lblcour[r]->clear();
    }
    for (QLineEdit* c : txtbk)
        c->clear();
    lockUpdate(); // rows of no student: no cell takes a key
    PageOffset = 0;
    // The teacher list names no course.
    setWindowTitle(QStringLiteral("QEP - Grade Entry '") + m_year);
    frminpst->show();
    placeSelectionFrame();
    for (QPushButton* b : {sscquit, sscsave, SSCCLSN, SSCBACK, SSCNEXT})
        b->setEnabled(false);
    // The marks are dropped without being written. save() comes here after writing; the Quit
    // button comes here directly.
    ClassRows.clear();
    m_classSize = 0;
    sscedits->setEnabled(false);
}

void FRMEEEG::save() {
    if (!checkEntriesOf(this))
        return;
    CountSave();
    takePageBack();
    // Only the real students go to the save; the filler rows behind them stay out.
    QVector<ClassRow> rows = ClassRows.mid(0, m_classSize);
    ProgramState& s = qep();
    s.CurrentFileName = QStringLiteral("STUDENT.L") + m_year;
    auto describe = [&rows](const QVector<int>& positions) {
        QStringList who;
        // Positions count from 1, as the save reports them, hence the p - 1.
        for (int p : positions)
            who << QStringLiteral("#%1 %2").arg(rows[p - 1].studentNo).arg(rows[p - 1].name.trimmed());
        return who.join(QStringLiteral(", "));
    };
    GradeSaveHooks hooks;
    hooks.retry = [](const QepError& e) { return showErrorScreen(e) == VerdictRetry; };
    hooks.overwriteConflicts = [&](const QVector<int>& positions) {
        const QString text = QStringLiteral("Since you opened this course, its marks were saved on another machine for: ") +
                             describe(positions) + QStringLiteral(".\r\nReplace those marks with the marks on this screen?");
        return prompts().message(text, MsgButtons::YesNo, MsgIcon::Question, QStringLiteral("Quillmere"), 1) == MsgYes;
    };
    const GradeSaveResult result = saveCourseRows(m_roster, SelectedCourse, rows, hooks);
    // Taken back before any of the returns below, so that a course that stays open goes on with
    // the rows as the save left them.
    for (int i = 0; i < rows.size(); ++i)
        ClassRows[i] = rows[i];
    if (result.stopped)
        return; // the course stays open with its marks; what was written stays written
    // Students without a slot are reported first, and the course can still close afterwards.
    // Conflicts keep it open.
    if (!result.noSlot.isEmpty())
        prompts().message(QStringLiteral("These students no longer have this course in their records; their marks were not saved: ") +
                              describe(result.noSlot) + u'.',
                          MsgButtons::Ok, MsgIcon::Exclamation, QStringLiteral("QEP"));
    if (!result.conflicts.isEmpty()) {
        keepCourseAfterConflicts(describe(result.conflicts));
        return;
    }
    quitCourse();
}

void FRMEEEG::keepCourseAfterConflicts(const QString& who) {
    // The rows now hold the other machine's marks with this screen's own changes laid over
    // them: the course stays open so the user sees them, and a second Save writes the changes.
    showPage();
    m_grid->resetTextColors();
    prompts().message(QStringLiteral("The marks saved on the other machine now show for: ") + who +
                          QStringLiteral(", with your own changes kept.\r\nSave again to write your changes, or Quit to leave "
                                         "those students as they are."),
                      MsgButtons::Ok, MsgIcon::Information, QStringLiteral("QEP"));
}

void FRMEEEG::computeAverages() {
    if (!checkEntriesOf(this))
        return;
    // Averages are worked out for the whole class, not just the visible page, so the cells must be
    // in ClassRows first. Results go into the rows and reach the roster at the next Save.
    takePageBack();
    const ProgramState& s = qep();
    const AverageRules rules{s.item(34), s.item(10), s.item(36)};
    // A message box runs its own event loop, in which this screen can be destroyed. The guarded
    // pointer then turns null, and no member may be touched any more.
    QPointer<FRMEEEG> self(this);
    for (int p = 1; p <= m_classSize; ++p) {
        const QStringList messages = computeStudentAverages(ClassRows[p - 1].marks, p, rules);
        for (const QString& m : messages)
            prompts().message(m, MsgButtons::Ok, MsgIcon::Information, QStringLiteral("QEP"));
        if (!self)
            return;
    }
    showPage();
}

// Checks that the roster and the calendar can be read, then counts the chosen quarter for every
// student. Nothing is written before both are ready.
void FRMEEEG::beginAttendance() {
    ProgramState& s = qep();
    const bool g = tardyCountsG(s.item(79));
    prompts().message(attendanceCodesNotice(g), MsgButtons::Ok, MsgIcon::Information, QStringLiteral("QEP - warning"));
    // Off during the run, since the progress hook processes events and a second click would start
    // another run inside this one.
    CMDBegin->setEnabled(false);
    const QString rosterName = ReportCardRecord::fileName(s.DataPath, m_year);
    s.CurrentFileName = QStringLiteral("STUDENT.L") + m_year;
    // Opened afresh, so that the run works on the file that now stands at the path.
    m_roster.close();
    QVector<int> ends;
    bool ready = runStep(3, [&] { m_roster.open(openablePath(rosterName), ReportCardRecord::kLength, RecordFile::Mode::ReadWriteExisting); }) == StepOutcome::Done;
    if (ready) {
        s.CurrentFileName = QStringLiteral("DAYDATE.L") + m_year;
        ready = runStep(4, [&] { ends = readQuarterEnds(s.DataPath, m_year); }) == StepOutcome::Done;
    }
    if (!ready) {
        CMDBegin->setEnabled(true); // nothing was counted; the run can be tried again
        return;
    }
    int quarter = 1;
    // Button q stands for quarter q + 1.
    for (int q = 0; q < OPTqu.size(); ++q)
        if (OPTqu[q]->isChecked())
            quarter = q + 1;
    cmdexit->setEnabled(false);
    Gauge1->setValue(0);
    Gauge1->show();

    QPointer<FRMEEEG> self(this);
    QElapsedTimer sinceEvents;
    sinceEvents.start();
    QuarterRunHooks hooks;
    hooks.progress = [&](int b, int n) {
        // Tested before the gauge is touched, and again after events were processed, because the
        // screen may have closed in between. Returning false ends the run before the next record
        // is read.
        if (!self || m_closing)
            return false;
        // Whole percent, rounded down: record 37 of 250 shows 14.
        Gauge1->setValue(n > 0 ? b * 100 / n : 100);
        // Events are let through every 30 milliseconds at most, which keeps the window alive
        // without slowing down each record.
        if (sinceEvents.elapsed() >= 30) {
            QApplication::processEvents();
            sinceEvents.restart();
        }
        return self && !m_closing;
    };
    hooks.retry = [&](const QepError& e) {
        s.CurrentFileName = QStringLiteral("STUDENT.L") + m_year;
        return showErrorScreen(e) == VerdictRetry;
    };
    const QString sdf = s.DataPath + QStringLiteral("SDF.L") + m_year;
    QuarterRunResult result;
    try {
        result = recordQuarterAttendance(m_roster, sdf, ends, quarter, g, hooks);
    } catch (const QepError& e) {
        if (self)
            showErrorScreen(e);
        result.stopped = true;
    }
    if (!self || m_closing)
        return;
    Gauge1->hide();
    cmdexit->setEnabled(true);
    if (result.stopped) {
        // A stopped run can be started again. It begins at the first record, and since totals are
        // replaced, not added to, students already done are not counted double.
        CMDBegin->setEnabled(true);
        return;
    }
    lbldone->show();
}

} // namespace qm
