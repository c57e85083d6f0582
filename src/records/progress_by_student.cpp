/*
 * Opens one student's progress record for editing, picked by number or from the list, or starts a
 * record for a new one, and writes the cells back on save. A chooser panel covers the grid while
 * no student is open; opening one hides it and enables the cells and the Save/Quit panel, and
 * quitting reverses this. The roster file supplies names, homeroom, attendance and course numbers,
 * while the progress file holds the cell values under the same record number. The number being
 * edited, the adding flag and the cell texts as loaded link opening to saving, so they must be set
 * before a save runs. The cells themselves are built late, on the first student opened.
 */
#include "records/progress_by_student.h"
#include "base/file_names.h"
#include "base/runtime_numbers.h"
#include "codelists/data/code_list_file.h"
#include "records/data/progress_class_entry.h"
#include "records/data/progress_report_record.h"
#include "records/data/progress_student_entry.h"
#include "shell/error_screen.h"
#include "shell/globals.h"
#include "shell/grid_cells.h"
#include "shell/screen_services.h"
#include "shell/pick_list.h"
#include "shell/student_list.h"
#include "shell/widget_helpers.h"
#include "students/data/report_card_record.h"
#include <QComboBox>
#include <QFontDatabase>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

namespace qm {

namespace {
const char* const kStudentQuarterHeads[4] = {"1st Quarter", "2nd Quarter", "3rd Quarter", "4th Quarter"};
const char* const kStudentColumnHeads[6] = {"St", "At", "Cl", "Qu", "Ho", "Com"};

QLabel* studentValueLabel(QWidget* parent, const QString& name, int minChars) {
    auto* l = namedLabel(parent, QString(), name);
    l->setFrameShape(QFrame::Panel);
    l->setFrameShadow(QFrame::Sunken);
    // The width is reserved for the expected number of characters plus 8 pixels for the frame, so
    // a label that is still empty keeps its place in the row.
    l->setMinimumWidth(l->fontMetrics().horizontalAdvance(QString(minChars, u'M')) + 8);
    return l;
}

// The grid layout's column of cell column c (0..23): a gap column after each quarter's six.
int cellLayoutColumn(int c) {
    // Columns 0 to 2 hold course number, teacher and subject. Cell column 5 lands in layout column
    // 8 and cell column 6 in 10, which leaves 9 as the gap between the first two quarters; cell
    // column 23 lands in 29.
    constexpr int kFirstCellColumn = 3;
    return kFirstCellColumn + c + c / 6;
}
} // namespace

// The cell holder gets a function instead of widgets, and makeCells runs at the first real use of
// txtbk. That function needs the area and layout set by buildGrid and the widgets of the chooser
// and the panel, so nothing in this constructor may touch txtbk before those are built.
FRMSPES::FRMSPES(QWidget* parent) : QepScreen(parent), txtbk([this] { return makeCells(); }) {
    setObjectName(QStringLiteral("FRMSPES"));
    setClosePrompt(ClosePrompt::AskSaveExit);
    // Set before the parts are built, because they size their fields and labels from this screen's
    // font metrics.
    setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));

    auto* main = new QVBoxLayout(this);
    main->addLayout(buildTop(this));
    auto* stack = new QGridLayout;
    main->addLayout(stack, 1);
    stack->addWidget(buildGrid(this), 0, 0);
    buildChooser(this);
    // The chooser stands over the grid while no student is open.
    stack->addWidget(frminpst, 0, 0);
    frminpst->raise();
    buildPanel();
    main->addWidget(sspcontrol);
    resize(980, 620);
}

FRMSPES::~FRMSPES() = default;

QGridLayout* FRMSPES::buildTop(QWidget* parent) {
    auto* g = new QGridLayout;
    g->setHorizontalSpacing(8);
    auto head = [&](const QString& text, int col, int span = 1) { g->addWidget(namedLabel(parent, text), 0, col, 1, span); };
    head(QStringLiteral(" S#   Student Name"), 0, 2);
    head(QStringLiteral(" Hr."), 2);
    head(QStringLiteral("Grade"), 3);
    head(QStringLiteral("Attendance as of"), 4);
    lblstn = studentValueLabel(parent, QStringLiteral("lblstn"), 4);
    lblname = studentValueLabel(parent, QStringLiteral("lblname"), 24);
    LblHR = studentValueLabel(parent, QStringLiteral("LblHR"), 3);
    lblgrade = studentValueLabel(parent, QStringLiteral("lblgrade"), 10);
    lbldat = studentValueLabel(parent, QStringLiteral("lbldat"), 10);
    g->addWidget(lblstn, 1, 0);
    g->addWidget(lblname, 1, 1);
    g->addWidget(LblHR, 1, 2);
    g->addWidget(lblgrade, 1, 3);
    g->addWidget(lbldat, 1, 4);
    for (int i = 0; i < 8; ++i) {
        // Two labels for each quarter: i = 2 is the second quarter's absences and i = 3 its
        // tardies. edit fills lblat in the same order.
        const int q = i / 2;
        const QString text = i % 2 ? QStringLiteral("Tardy") : (q == 0 ? QStringLiteral("Asb.") : QStringLiteral("Abs."));
        head(text, 5 + i);
        auto* l = studentValueLabel(parent, QStringLiteral("lblat_%1").arg(i), 2);
        l->setAlignment(Qt::AlignCenter);
        g->addWidget(l, 1, 5 + i);
        lblat << l;
    }
    // Columns 5 to 12 hold the eight attendance labels, so the first free column takes the spare
    // width and the labels stay together at the left.
    g->setColumnStretch(13, 1);
    return g;
}

QWidget* FRMSPES::buildGrid(QWidget* parent) {
    auto* area = new QWidget(parent);
    area->setObjectName(QStringLiteral("gridArea"));
    const QFontMetrics fm(font());
    auto* g = new QGridLayout(area);
    g->setHorizontalSpacing(3);
    g->setVerticalSpacing(2);
    // The heading " C #  Teacher   Course", one part over each column.
    g->addWidget(namedLabel(area, QStringLiteral(" C #")), 1, 0);
    g->addWidget(namedLabel(area, QStringLiteral("Teacher")), 1, 1);
    g->addWidget(namedLabel(area, QStringLiteral("Course")), 1, 2);
    for (int q = 0; q < 4; ++q) {
        auto* l = namedLabel(area, QLatin1String(kStudentQuarterHeads[q]));
        l->setAlignment(Qt::AlignCenter);
        g->addWidget(l, 0, cellLayoutColumn(6 * q), 1, 6);
        if (q < 3)
            g->setColumnMinimumWidth(cellLayoutColumn(6 * q + 5) + 1, 8);
    }
    for (int c = 0; c < kCellsPerRow; ++c) {
        auto* l = namedLabel(area, QLatin1String(kStudentColumnHeads[c % 6]));
        l->setAlignment(Qt::AlignCenter);
        g->addWidget(l, 1, cellLayoutColumn(c));
    }
    for (int k = 0; k < 12; ++k) {
        auto* cn = namedLabel(area, QString(), QStringLiteral("lblcn_%1").arg(k));
        cn->setMinimumWidth(fm.horizontalAdvance(QStringLiteral("000")) + 4);
        g->addWidget(cn, 2 + k, 0);
        lblcn << cn;
    }
    // One list holds both texts of the twelve slots: 0 to 11 are the subjects and 12 to 23 the
    // teachers. Slot k = 3 therefore shows lblcour[15] as teacher and lblcour[3] as subject. edit
    // relies on the same split.
    for (int i = 0; i < 24; ++i) {
        auto* l = namedLabel(area, QString(), QStringLiteral("lblcour_%1").arg(i));
        l->setMinimumWidth(fm.horizontalAdvance(QString(i < 12 ? 12 : 14, u'M')));
        lblcour << l;
    }
    for (int k = 0; k < 12; ++k) {
        g->addWidget(lblcour[k + 12], 2 + k, 1); // teacher
        g->addWidget(lblcour[k], 2 + k, 2);      // subject
    }
    // Rows 2 to 13 hold the twelve course slots; row 14 and the column after the last cell take
    // the spare space, so the grid keeps its size when the window grows.
    g->setRowStretch(14, 1);
    g->setColumnStretch(cellLayoutColumn(23) + 1, 1);
    // Kept for makeCells, which adds the entry fields to this area later.
    m_cellArea = area;
    m_cellLayout = g;
    return area;
}

QVector<QLineEdit*> FRMSPES::makeCells() {
    const QFontMetrics fm(font());
    QVector<QLineEdit*> cells;
    cells.reserve(kCells);
    for (int i = 0; i < kCells; ++i) {
        auto* cell = new QLineEdit(m_cellArea);
        cell->setObjectName(QStringLiteral("txtbk_%1").arg(i));
        // The field kinds repeat every six cells, so i % 6 picks the width while the row and
        // column come from the cells in a row. Cell 30 is in the second row, cell column 6, and
        // goes to layout row 3, column 10. Any code that walks the cells must keep this numbering,
        // as the record's values are matched by position.
        const int width = ProgressReportRecord::entryFieldWidth(i % 6);
        cell->setMaxLength(width);
        cell->setFixedWidth(fm.horizontalAdvance(QString(width, u'W')) + 12);
        cell->setAlignment(Qt::AlignCenter);
        // Cells start disabled and are enabled by startEditing, so nothing can be typed while the
        // chooser is up.
        cell->setEnabled(false);
        m_cellLayout->addWidget(cell, 2 + i / kCellsPerRow, cellLayoutColumn(i % kCellsPerRow));
        cells << cell;
    }
    for (int i = 1; i < kCells; ++i)
        setTabOrder(cells[i - 1], cells[i]);
    // Made after the chooser and the panel, the cells still come first in the Tab order,
    // whichever place Qt gives children made late.
    QWidget* previous = cells.last();
    for (QWidget* w : std::initializer_list<QWidget*>{txtstnu, Cmbs, SSCsn, sscnn, SSCExit, sscsave, sscquit}) {
        setTabOrder(previous, w);
        previous = w;
    }
    // The grid helper exists from here on; until then currentCell answers 0.
    m_grid = new CellGrid(this, cells, cell_colors::Green, this);
    m_grid->setRecordButtonFlag(true);
    // Installed after the grid's own filter, so this screen sees the keys first.
    for (QLineEdit* c : cells) {
        c->installEventFilter(this);
        // textEdited is emitted for the user's typing and not for setText or clear, so loading a
        // student or blanking the cells leaves Save disabled.
        connect(c, &QLineEdit::textEdited, this, [this] { sscsave->setEnabled(true); });
    }
    connect(m_grid, &CellGrid::cellFocused, this, [this](int i) { setCellBackground(txtbk[i], cell_colors::Magenta); });
    if (m_cellArea->isVisible()) {
        // A layout on view would show and place them only at the event loop's next turn.
        for (QLineEdit* c : cells)
            c->show();
        m_cellLayout->activate();
        layout()->activate();
    }
    return cells;
}

void FRMSPES::buildChooser(QWidget* parent) {
    frminpst = new QFrame(parent);
    frminpst->setObjectName(QStringLiteral("frminpst"));
    frminpst->setFrameShape(QFrame::StyledPanel);
    frminpst->setAutoFillBackground(true);
    auto* outer = new QVBoxLayout(frminpst);
    auto* box = new QGridLayout;
    outer->addStretch(1);
    auto* center = new QHBoxLayout;
    center->addStretch(1);
    center->addLayout(box);
    center->addStretch(1);
    outer->addLayout(center);
    outer->addStretch(2);
    box->addWidget(namedLabel(frminpst, QStringLiteral(" S #        Student Name")), 0, 0, 1, 2);
    txtstnu = new QLineEdit(frminpst);
    txtstnu->setObjectName(QStringLiteral("txtstnu"));
    txtstnu->setMaxLength(3);
    txtstnu->setFixedWidth(fontMetrics().horizontalAdvance(QStringLiteral("0000")) + 12);
    Cmbs = new QComboBox(frminpst);
    Cmbs->setObjectName(QStringLiteral("Cmbs"));
    Cmbs->setPlaceholderText(QStringLiteral("Students"));
    Cmbs->setMinimumWidth(fontMetrics().horizontalAdvance(QString(30, u'M')));
    // As wide as a name field, not as the longest of a school's names: measuring them all was
    // most of the screen's opening.
    Cmbs->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    box->addWidget(txtstnu, 1, 0);
    box->addWidget(Cmbs, 1, 1);
    SSCsn = namedButton(frminpst, QStringLiteral("SSCsn"), QStringLiteral("&Edit"));
    // Enabled by chooseEntry once a choice has been made.
    SSCsn->setEnabled(false);
    sscnn = namedButton(frminpst, QStringLiteral("sscnn"), QStringLiteral("&Add new student"));
    SSCExit = namedButton(frminpst, QStringLiteral("SSCExit"), QStringLiteral("&Quit"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(SSCsn);
    buttons->addWidget(sscnn);
    buttons->addWidget(SSCExit);
    buttons->addStretch();
    box->addLayout(buttons, 2, 0, 1, 2);

    Cmbs->installEventFilter(this);
    txtstnu->installEventFilter(this);
    // activated comes from the user's choice and not from setCurrentIndex, so chooseByNumber can
    // move the list without setting this off a second time.
    connect(Cmbs, qOverload<int>(&QComboBox::activated), this, &FRMSPES::chooseEntry);
    connect(txtstnu, &QLineEdit::textChanged, this, &FRMSPES::chooseByNumber);
    connect(SSCsn, &QPushButton::clicked, this, &FRMSPES::edit);
    connect(sscnn, &QPushButton::clicked, this, &FRMSPES::addNewStudent);
    connect(SSCExit, &QPushButton::clicked, this, [this] {
        // Tells queryUnload that the screen was asked to leave through this button, also when the
        // closing question is what pressed it.
        m_exitPressed = true;
        CloseFormToMenu(this);
    });
}

void FRMSPES::buildPanel() {
    sspcontrol = new QFrame(this);
    sspcontrol->setObjectName(QStringLiteral("sspcontrol"));
    sspcontrol->setFrameShape(QFrame::Panel);
    sspcontrol->setFrameShadow(QFrame::Raised);
    auto* h = new QHBoxLayout(sspcontrol);
    sscsave = namedButton(sspcontrol, QStringLiteral("sscsave"), QStringLiteral("&Save"));
    sscquit = namedButton(sspcontrol, QStringLiteral("sscquit"), QStringLiteral("&Quit"));
    sscsave->setEnabled(false);
    h->addWidget(sscsave);
    h->addWidget(sscquit);
    h->addStretch();
    MhState4 = namedLabel(sspcontrol, InsertMode::label(InsertMode::instance().isOn()), QStringLiteral("MhState4"));
    MhState4->setFrameShape(QFrame::Panel);
    MhState4->setFrameShadow(QFrame::Sunken);
    MhState4->setToolTip(QStringLiteral("The Insert key switches between typing over and inserting."));
    // The insert mode is shared by the program, so the label is set from its present state above
    // and follows later changes here. With the label as context object the connection ends when
    // the label is destroyed.
    connect(&InsertMode::instance(), &InsertMode::changed, MhState4, [this](bool on) { MhState4->setText(InsertMode::label(on)); });
    h->addWidget(MhState4);
    QEPPIX = makeLogo(sspcontrol, QStringLiteral("QEPPIX"));
    installLogo(QEPPIX);
    h->addWidget(QEPPIX);
    // Off until a student is open; startEditing turns it on and quit turns it off again.
    sspcontrol->setEnabled(false);
    connect(sscsave, &QPushButton::clicked, this, &FRMSPES::save);
    connect(sscquit, &QPushButton::clicked, this, &FRMSPES::quit);
}

// Before the first student is opened there is no grid helper, and the answer is 0.
int FRMSPES::currentCell() const { return m_grid ? m_grid->currentIndex() : 0; }

void FRMSPES::load() {
    ProgramState& s = qep();
    m_year = s.CurrentYearCode.str();
    s.CurrentFileName = QStringLiteral("PRREPORT.L");
    setWindowTitle(QStringLiteral("QEP - Student Progress Report '") + m_year);
    readCourses();
    s.CurrentFileName = QStringLiteral("STUDENT.L") + m_year;
    // The roster has to open first: its count and names fill the chooser below. If a step fails,
    // the screen closes to the menu and the later files are not opened.
    if (runStep(5, [&] { m_roster.open(resolveFileName(ReportCardRecord::fileName(s.DataPath, m_year)), ReportCardRecord::kLength, RecordFile::Mode::ReadWriteExisting); })
        != StepOutcome::Done) {
        CloseFormToMenu(this);
        return;
    }
    RosterCount = m_roster.count();
    if (runStep(6, [&] { fillStudentList(); }) != StepOutcome::Done) {
        CloseFormToMenu(this);
        return;
    }
    s.CurrentFileName = QStringLiteral("PRREPORT.L") + m_year;
    if (runStep(7, [&] { m_progress.open(resolveFileName(ProgressReportRecord::fileName(s.DataPath, m_year)), ProgressReportRecord::kLength, RecordFile::Mode::ReadWriteExisting); })
        != StepOutcome::Done) {
        CloseFormToMenu(this);
        return;
    }
}

void FRMSPES::readCourses() {
    ProgramState& s = qep();
    // An empty entry at position 0 makes course number n the index n, so the first line of the
    // course list is course 1 and a slot with number 0 shows no name.
    CourseSubjects = {QString()};
    CourseTeachers = {QString()};
    // Without the course list the screen goes on, its slots without names.
    runStep(4, [&] {
        for (const CourseLine& c : CourseList::read(s.DataPath + QStringLiteral("COURSE.L") + m_year)) {
            CourseSubjects << c.subject.trimmed();
            CourseTeachers << c.teacher.trimmed();
        }
    }, StepPolicy{false, true});
}

void FRMSPES::fillStudentList() {
    QVector<std::pair<QString, int>> entries;
    entries.reserve(RosterCount);
    m_roster.readEach(RosterCount, [&](int n, const QByteArray& raw) {
        const ReportCardRecord r(raw);
        // The record number travels with the name, so the list's order need not be the roster's.
        // Free records are listed too, with a text of their own in place of a name.
        entries.append({r.isFree() ? freeRecordListText(n) : r.name().trimmed(), n});
    });
    // The qualifier is needed: inside this member function the plain name would find the member
    // itself and not the list helper.
    qm::fillStudentList(Cmbs, std::move(entries)); // "Students" until one is chosen
}

int FRMSPES::nst(int n) const {
    // Gives the list position of record n, or 0 when it is not found. The search starts at 1, so
    // position 0 can stand for no match, and it stops at the shorter of roster and list; an empty
    // list runs no step.
    const int last = std::min(RosterCount, Cmbs->count() - 1);
    for (int i = 1; i <= last; ++i)
        if (Cmbs->itemData(i).toInt() == n)
            return i;
    return 0;
}

void FRMSPES::chooseEntry(int position) {
    // The record number comes from the entry's data and not from its position. It goes into
    // lblstn, which edit reads back to know which student to open.
    const int n = Cmbs->itemData(position).toInt();
    lblstn->setText(numberText(n));
    lblname->setText(Cmbs->itemText(nst(n)));
    SSCsn->setEnabled(true);
}

void FRMSPES::chooseByNumber(const QString& text) {
    lblstn->setText(text);
    // Runs at each change of the typed text, so a number of several digits is looked up after each
    // digit: typing 12 first selects record 1, then record 12.
    const int position = nst(int(toInt16(numericValue(text))));
    Cmbs->setCurrentIndex(position);
    // Called directly because setCurrentIndex does not emit activated.
    chooseEntry(position);
}

void FRMSPES::startEditing() {
    // Binding this reference makes the cells on the first call. The grid helper used at the end is
    // created by that same step, so this line must stay first.
    const QVector<QLineEdit*>& cells = txtbk; // made here for the first student opened
    frminpst->hide();
    sspcontrol->setEnabled(true);
    // The panel as a whole is enabled, but Save waits for the first typing or Enter in a cell.
    sscsave->setEnabled(false);
    for (QLineEdit* c : cells)
        c->setEnabled(true);
    m_grid->resetTextColors();
}

void FRMSPES::edit() {
    // The label is the source of the number, whether it was set from the list or from the typed
    // text. The range check matters because Enter or a double click in the number field comes here
    // without passing the Edit button.
    const int n = int(toInt16(numericValue(lblstn->text())));
    if (n < 1 || n > RosterCount)
        return; // no student chosen
    ProgramState& s = qep();
    s.CurrentFileName = QStringLiteral("PRREPORT.L") + m_year;
    // A student the by-class screen has not seen yet gets the blank records the file lacks.
    if (n > m_progress.count() && runStep(3, [&] { extendProgressFile(m_progress, m_roster); }) != StepOutcome::Done)
        return;
    ReportCardRecord roster;
    ProgressReportRecord progress;
    // Both records are read before any state changes, so a failed read leaves the chooser up and
    // no student marked as being edited.
    if (runStep(3, [&] {
            roster.setRaw(m_roster.read(n));
            progress.setRaw(m_progress.read(n));
        }) != StepOutcome::Done)
        return;
    m_editing = n;
    m_adding = false;
    startEditing();
    LblHR->setText(roster.homeroom());
    lbldat->setText(progress.asOfDate());
    lblgrade->setText(progressGradeName(roster.gradeValue(), s.item(41)));
    for (int q = 1; q <= 4; ++q) {
        // For quarter 2 the absences go to label 2 and the tardies to label 3, the order in which
        // buildTop made them.
        lblat[2 * (q - 1)]->setText(roster.absences(q));
        lblat[2 * (q - 1) + 1]->setText(roster.tardies(q));
    }
    // The texts as loaded are kept so that save can hand them over beside the edited ones. The
    // list is cut to the cells this grid shows.
    m_loaded = progress.convtozc().mid(0, kCells);
    for (int i = 0; i < kCells; ++i)
        txtbk[i]->setText(m_loaded[i]);
    for (int k = 1; k <= 12; ++k) {
        const QString number = roster.courseNo(k);
        // The number is checked against both lists before use: when the course list could not be
        // read they hold just the empty entry 0, and the slot then shows its number without names.
        const int course = int(toInt16(numericValue(number)));
        lblcn[k - 1]->setText(number);
        lblcour[k - 1]->setText(course >= 0 && course < CourseSubjects.size() ? CourseSubjects[course] : QString());
        lblcour[k + 11]->setText(course >= 0 && course < CourseTeachers.size() ? CourseTeachers[course] : QString());
    }
}

void FRMSPES::addNewStudent() {
    ProgramState& s = qep();
    s.CurrentFileName = QStringLiteral("PRREPORT.L") + m_year;
    int n = 0;
    // The number after the file's last record now, so a second addition takes the next one.
    if (runStep(4, [&] { n = m_progress.count() + 1; }) != StepOutcome::Done)
        return;
    // This number is provisional: nothing is written yet, and save takes over the number that the
    // adding step returns. With 120 records in the file it is 121.
    m_editing = n;
    m_adding = true;
    lblstn->setText(QString::number(n));
    for (QLabel* l : {lblname, LblHR, lblgrade, lbldat})
        l->clear();
    for (QLabel* l : lblat)
        l->clear();
    for (QLabel* l : lblcour)
        l->clear();
    for (QLabel* l : lblcn)
        l->clear();
    startEditing();
    m_loaded.clear();
    for (int i = 0; i < kCells; ++i) {
        txtbk[i]->clear();
        // A new student has no loaded texts, so the starting state is blanks of each field's
        // width, one entry per cell, in the same order as the cells.
        m_loaded << QString(ProgressReportRecord::entryFieldWidth(i % 6), u' ');
    }
}

void FRMSPES::save() {
    // Zero means that no student is open; quit sets it back to that.
    if (m_editing < 1)
        return;
    CountSave();
    setCellBackground(txtbk.value(currentCell()), cell_colors::Green);
    QStringList cells;
    // Each text is fitted to its field's width before it goes to the file step, in the cell order
    // that m_loaded also has.
    for (int i = 0; i < kCells; ++i)
        cells << fitClassCell(txtbk[i]->text(), ProgressReportRecord::entryFieldWidth(i % 6));
    ProgramState& s = qep();
    s.CurrentFileName = QStringLiteral("PRREPORT.L") + m_year;
    const StepOutcome saved = runStep(6, [&] {
        if (m_adding) {
            // The returned number replaces the provisional one and is shown. The adding flag is
            // cleared after the call returns, so a failed addition is still an addition when Save
            // is pressed again.
            m_editing = saveAddedStudent(m_progress, m_roster, m_editing, cells);
            m_adding = false;
            lblstn->setText(QString::number(m_editing));
        } else {
            // For an existing student both the loaded and the present texts are passed, which is
            // why m_loaded must match the record opened by edit.
            saveStudentEntries(m_progress, m_editing, m_loaded, cells);
        }
        m_loaded = cells;
    });
    if (saved != StepOutcome::Done)
        return; // the student stays open with what was typed
    // After a good save the screen goes back to the chooser by the same path as the Quit button.
    quit();
}

void FRMSPES::quit() {
    // The chooser must be visible before its number field can take the focus in the next line.
    frminpst->show();
    txtstnu->setFocus(Qt::OtherFocusReason); // before the focused Save goes off
    sspcontrol->setEnabled(false);
    setCellBackground(txtbk.value(currentCell()), cell_colors::Green);
    for (QLineEdit* c : txtbk)
        c->setEnabled(false);
    // Turned off on its own as well as with the panel, since enabling the panel for the next
    // student would otherwise bring it back enabled.
    sscsave->setEnabled(false);
    m_adding = false;
    m_editing = 0;
}

void FRMSPES::queryUnload(bool& cancel, int reason) {
    // Cleared before the question, so that an earlier press does not count; if the answer presses
    // Quit while the question runs, the flag comes back true and the close goes ahead.
    m_exitPressed = false;
    AskSaveOnCloseExit(this, cancel, reason);
    if (m_exitPressed)
        cancel = false; // the answer pressed Quit: the screen leaves
}

void FRMSPES::unload() {
    m_roster.close();
    m_progress.close();
}

void FRMSPES::moveTo(int t) {
    // Runs before the index moves to t, while currentCell() still names the cell being left.
    LeaveCell(this, txtbk, cell_colors::Green, t, currentCell(), true);
    txtbk[t]->setFocus(Qt::OtherFocusReason);
    m_grid->setCurrentIndex(t);
}

bool FRMSPES::cellKey(int i, QKeyEvent* ke) {
    switch (ke->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter counts as work on the cell even when nothing was typed, so the student can be
        // saved.
        sscsave->setEnabled(true);
        // The remainder wraps the walk: Enter in the last cell goes to cell 0. Returning true
        // keeps the key from the field and from the grid helper's own filter.
        moveTo((i + 1) % kCells);
        return true;
    case Qt::Key_Up:
    case Qt::Key_Down:
        // The keys' layout is one row of all the cells: a row up or down is the same cell.
        moveTo(i);
        return true;
    default: return false;
    }
}

bool FRMSPES::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Cmbs && event->type() == QEvent::FocusIn) {
        // Clearing a typed number emits textChanged, so chooseByNumber runs on the empty text and
        // sets the list and the labels again before the user picks from the list. The event itself
        // is passed on, so the list still gets its focus.
        if (!txtstnu->text().isEmpty())
            txtstnu->clear();
        return false;
    }
    if (watched == txtstnu) {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                // Enter opens the student at once, as the Edit button does; a double click below
                // does the same. The events are consumed so that the field does not act on them
                // too.
                edit();
                return true;
            }
        } else if (event->type() == QEvent::MouseButtonDblClick) {
            edit();
            return true;
        }
        return false;
    }
    auto* cell = qobject_cast<QLineEdit*>(watched);
    // The made() test comes first so that an event arriving before any student is opened does not
    // build all the cells. A watched object that is no cell gives -1 and goes to the base class.
    const int i = cell && txtbk.made() ? int(txtbk.all().indexOf(cell)) : -1;
    if (i >= 0 && event->type() == QEvent::KeyPress && cellKey(i, static_cast<QKeyEvent*>(event)))
        return true;
    return QepScreen::eventFilter(watched, event);
}

} // namespace qm
