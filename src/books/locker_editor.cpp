/*
 * Edits lockers ten to a page, each with a student number, a lock number and five combinations.
 * load has to run after construction: it reads the student names, then the lockers, installs the
 * entry checks and turns on the paging buttons. A new student number, typed or put in by Apply,
 * goes to movedHere, which asks before taking the student out of another locker. The shown page
 * may hold typing not yet stored, so that search reads those rows from the cells and the rest from
 * m_lockers. writeFiles saves through saveLockers and answers its questions with message boxes.
 */
#include "books/locker_editor.h"
#include "base/runtime_numbers.h"
#include "books/data/locker_save.h"
#include "platform/prompts.h"
#include "shell/checked_entry.h"
#include "shell/error_screen.h"
#include "shell/form_position.h"
#include "shell/globals.h"
#include "shell/grid_cells.h"
#include "shell/screen_services.h"
#include "shell/student_list.h"
#include "shell/widget_helpers.h"
#include "base/file_names.h"
#include "base/record_file.h"
#include "shell/student_list.h"
#include "students/data/report_card_record.h"
#include "students/data/student_data_record.h"
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace qm {

namespace {
constexpr int kLockerRows = 10;
constexpr int kLockerColumns = 7;
// The student number takes three digits: the roster's numbers go to 999.
const int kLockerCellWidths[kLockerColumns] = {3, 4, 8, 8, 8, 8, 8};
const char* const kLockNames[kLockerColumns] = {"St #", "Lo #", "Co 1", "Co 2", "Co 3", "Co 4", "Co 5"};
const QString kLockersTitle = QStringLiteral("QEP - Lockers");
// Apply's move-on stops short of the table's last lockers, as the list always has.
constexpr int kMoveOnBelow = 1498;
} // namespace

// Counts the cells from a column to Enter's next stop: first an unlocked column to its right, then
// one in the next row from the left, else the same column one row down. With columns 0 and 2
// unlocked, column 0 gives 2, and column 2 gives 7 - 2 + 0 = 5, which is column 0 of the next row.
// A column missing from the vector counts as locked.
int lockerEnterStep(const QVector<bool>& unlocked, int column) {
    for (int d = column + 1; d < kLockerColumns; ++d)
        if (unlocked.value(d))
            return d - column;
    for (int f = 0; f < column; ++f)
        if (unlocked.value(f))
            return kLockerColumns - column + f;
    return kLockerColumns;
}

// m_lockers is passed before it is constructed, which holds only as long as the base constructor
// does no more than bind it. The base has already made the cells when this body runs; here they
// are sized and placed among the labels.
FRMBKEL::FRMBKEL(QWidget* parent)
    : ListEditorScreen(m_lockers,
                       {kLockerRows, kLockerColumns,
                        QVector<int>(std::begin(kLockerCellWidths), std::end(kLockerCellWidths)), cell_colors::Green,
                        &LockerRecord::layout()},
                       parent) {
    setObjectName(QStringLiteral("FRMBKEL"));
    setClosePrompt(ClosePrompt::AskSaveQuit);
    paintOnLeave = true;
    m_messageTitle = kLockersTitle;
    m_entriesName = QStringLiteral("lockers");
    m_enterStep = QVector<int>(kLockerColumns, kLockerColumns);

    const int charWidth = QFontMetrics(font()).averageCharWidth();
    // Two spare characters and 8 pixels: with an average width of 6, a 3-character cell gets 6 * 5
    // + 8 = 38.
    auto widthOf = [charWidth](int chars) { return charWidth * (chars + 2) + 8; };
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(4);
    grid->setVerticalSpacing(2);
    auto* caption = namedLabel(this,
                               QStringLiteral("St.#  Student Name                                      Lock #                            "
                                              "Combinations 1 - 5"),
                               QStringLiteral("Label4"));
    grid->addWidget(caption, 0, 1, 1, 8);
    grid->addWidget(namedLabel(this, QStringLiteral("locked"), QStringLiteral("Label1")), 1, 0);
    // Grid columns: the locker's number, the student cell, the name, the lock, five combinations.
    const int gridColumn[kLockerColumns] = {1, 3, 4, 5, 6, 7, 8};
    for (int c = 0; c < kLockerColumns; ++c) {
        auto* box = new QCheckBox(QLatin1String(kLockNames[c]), this);
        box->setObjectName(QStringLiteral("Check1"));
        box->setProperty("index", c);
        // A ticked box locks its column, so only the student numbers are open at first. setChecked
        // does not send clicked, so applyColumnLocks does not run from here.
        box->setChecked(c > 0);
        Check1 << box;
        grid->addWidget(box, 1, gridColumn[c]);
        connect(box, &QCheckBox::clicked, this, &FRMBKEL::applyColumnLocks);
    }
    for (int r = 0; r < kLockerRows; ++r) {
        QLabel* number = namedLabel(this, QString(), QStringLiteral("lbllocker"));
        number->setProperty("index", r);
        number->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        lbllocker << number;
        grid->addWidget(number, r + 2, 0);
        QLabel* name = namedLabel(this, QString(), QStringLiteral("lblstud"));
        name->setProperty("index", r);
        name->setMinimumWidth(widthOf(30));
        lblstud << name;
        grid->addWidget(name, r + 2, 2);
        for (int c = 0; c < kLockerColumns; ++c) {
            QLineEdit* cell = txtbk[r * kLockerColumns + c];
            cell->setFixedWidth(widthOf(kLockerCellWidths[c]));
            grid->addWidget(cell, r + 2, gridColumn[c]);
        }
    }
    grid->setColumnStretch(2, 1);

    auto* students = new QHBoxLayout;
    students->addWidget(new QLabel(QStringLiteral("Students"), this));
    Cmbs = new QComboBox(this);
    Cmbs->setObjectName(QStringLiteral("Cmbs"));
    Cmbs->setMinimumWidth(widthOf(30));
    // As wide as a name field, not as the longest of a school's names: measuring them all was
    // most of the screen's opening.
    Cmbs->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    students->addWidget(Cmbs);
    lblsn = namedLabel(this, QString(), QStringLiteral("lblsn"));
    lblsn->setMinimumWidth(widthOf(4));
    lblsn->setFrameShape(QFrame::Panel);
    lblsn->setFrameShadow(QFrame::Sunken);
    students->addWidget(lblsn);
    SSCsn = namedButton(this, QStringLiteral("SSCsn"), QStringLiteral("&Apply"));
    students->addWidget(SSCsn);
    students->addSpacing(24);
    SSCCLSN = namedButton(this, QStringLiteral("SSCCLSN"), QStringLiteral("Clear St. #'s"));
    students->addWidget(SSCCLSN);
    students->addSpacing(24);
    students->addWidget(namedLabel(this, QStringLiteral("Active set"), QStringLiteral("Label2")));
    Label3 = namedLabel(this, QStringLiteral("1"), QStringLiteral("Label3"));
    Label3->setMinimumWidth(widthOf(2));
    Label3->setAlignment(Qt::AlignCenter);
    Label3->setFrameShape(QFrame::Box);
    Label3->setCursor(Qt::PointingHandCursor);
    Label3->setToolTip(QStringLiteral("Click for the next combination set."));
    Label3->installEventFilter(this);
    students->addWidget(Label3);
    students->addStretch(1);
    lblpage = namedLabel(this, QString(), QStringLiteral("lblpage"));
    students->addWidget(lblpage);

    auto* left = new QVBoxLayout;
    left->addLayout(grid);
    left->addSpacing(8);
    left->addLayout(students);
    left->addStretch(1);
    auto* all = new QHBoxLayout(this);
    all->addLayout(left, 1);
    all->addWidget(sspcontrol);
    // On a small or scaled screen the names' column gives way, so every other column and the
    // buttons stay in view: a long name is cut at the right rather than the screen.
    if (const int over = all->totalMinimumSize().width() - roomOnScreen(this).width(); over > 0)
        for (QLabel* name : lblstud)
            name->setMinimumWidth(std::max(widthOf(12), widthOf(30) - over));

    QWidget* previous = sscsave;
    for (QWidget* w : std::initializer_list<QWidget*>{Cmbs, SSCsn, SSCCLSN}) {
        QWidget::setTabOrder(previous, w);
        previous = w;
    }
    for (QCheckBox* box : Check1) {
        QWidget::setTabOrder(previous, box);
        previous = box;
    }
    leaveUnchecked(SSCsn);
    leaveUnchecked(SSCCLSN);

    connect(Cmbs, qOverload<int>(&QComboBox::activated), this,
            [this](int i) { lblsn->setText(QString::number(Cmbs->itemData(i).toInt())); });
    connect(SSCsn, &QPushButton::clicked, this, &FRMBKEL::Apply);
    for (int r = 0; r < kLockerRows; ++r)
        connect(txtbk[r * kLockerColumns], &QLineEdit::editingFinished, this, [this, r] { studentTyped(r); });
    connect(SSCCLSN, &QPushButton::clicked, this, &FRMBKEL::clearStudents);
}

// The roster comes before the lockers, because its length is the highest student number the entry
// checks take and showPage needs its names. A failure in either step closes the screen and returns
// before the buttons are turned on.
void FRMBKEL::load() {
    ProgramState& st = qep();
    const QString year = st.BooksYearCode.str();
    m_shownName = QStringLiteral("LOCKERS.L") + year;
    setWindowTitle(QStringLiteral("QEP - Lockers '") + year);
    m_path = LockerRecord::fileName(st.DataPath, year);
    m_rosterPath = ReportCardRecord::fileName(st.DataPath, year);
    m_dataPath = st.DataPath;
    QStringList names;
    st.CurrentFileName = QStringLiteral("STUDENT.L") + year;
    if (runStep(3, [&] { names = readRosterNames(m_rosterPath); }) != StepOutcome::Done) {
        CloseFormToMenu(this);
        return;
    }
    m_rosterCount = int(names.size());
    m_names = names;
    fillStudentList(Cmbs, names);
    FitComboDropWidth(this, Cmbs);
    if (!loadList(4))
        return;
    for (int r = 0; r < kLockerRows; ++r) {
        checkEntryOn(txtbk[r * kLockerColumns],
                     EntryCheck::whole(0, m_rosterCount, QStringLiteral("Student number")).whenTyped());
        checkEntryOn(txtbk[r * kLockerColumns + 1], EntryCheck::whole(0, 9999, QStringLiteral("Lock number")).whenTyped());
    }
    // A header without an active set gets one from nextActiveSet, which also turns Save on before
    // anything is typed.
    Label3->setText(m_lockers.headerRecord().activeSetText().trimmed());
    if (Label3->text().isEmpty())
        nextActiveSet();
    // showPage, not turnPage: turnPage would first store the still empty cells over the lockers
    // just read.
    showPage();
    applyColumnLocks();
    for (QPushButton* b : {sscfirst, ssclast, SSCNEXT, SSCsn, SSCCLSN})
        b->setEnabled(true);
    sscquit->setFocus();
}

QString FRMBKEL::studentName(int number) const {
    // The list holds record n's name once, carrying n: no search of it needed.
    return number >= 1 && number <= m_names.size() ? m_names[number - 1] : QString();
}

void FRMBKEL::rowShown(int row, int locker) {
    lbllocker[row]->setText(QString::number(locker));
    lblstud[row]->setText(studentName(toInt32(numericValue(txtbk[row * kLockerColumns]->text()))));
}

void FRMBKEL::pageShown() { lblpage->setText(QStringLiteral("Pg ") + QString::number(pageOffset() / kLockerRows + 1)); }

void FRMBKEL::cellKeyReleased(int cell) {
    // The name follows the number while it is typed.
    if (cell % kLockerColumns == 0)
        lblstud[cell / kLockerColumns]->setText(studentName(toInt32(numericValue(txtbk[cell]->text()))));
}

// Has to follow each change of the boxes, as it sets both which cells are open and how far Enter
// goes. With only the student column open, column 0's step is 7 and Enter runs straight down the
// student numbers.
void FRMBKEL::applyColumnLocks() {
    QVector<bool> unlocked;
    for (QCheckBox* box : Check1)
        unlocked << !box->isChecked();
    for (int i = 0; i < txtbk.size(); ++i)
        txtbk[i]->setEnabled(unlocked[i % kLockerColumns]);
    for (int c = 0; c < kLockerColumns; ++c)
        m_enterStep[c] = lockerEnterStep(unlocked, c);
}

// Cell 63, the student cell of the last row, with a step of 7 gives 70: past the page, so cellKey
// turns it and goes to cell 0.
int FRMBKEL::enterTarget(int cell) const { return cell + m_enterStep[cell % kLockerColumns]; }

void FRMBKEL::refuseFullInsert() {
    prompts().message(QStringLiteral("CAUTION - you cannot insert since\r\n locker %1 is in use.").arg(LockerRecord::kMaxLockers),
                      MsgButtons::Ok, MsgIcon::Critical, kLockersTitle);
}

// Runs on a click on Label3 and from load. The set belongs to the file's header, not to a cell, so
// no textEdited would turn Save on.
void FRMBKEL::nextActiveSet() {
    Label3->setText(QString::number(m_lockers.cycleActiveSet()));
    enableSave();
}

// Does nothing unless a student cell is current. movedHere is asked before the cell changes, so a
// No leaves the number that was there. setText does not send textEdited, so Save is turned on by
// hand.
void FRMBKEL::Apply() {
    const int cell = currentCell();
    if (cell % kLockerColumns != 0 || !pageAccepted())
        return;
    if (!movedHere(toInt32(numericValue(lblsn->text())), entryOfCell(cell)))
        return;
    txtbk[cell]->setText(lblsn->text());
    lblstud[cell / kLockerColumns]->setText(studentName(toInt32(numericValue(lblsn->text()))));
    moveOnAfterApply();
    enableSave();
}

void FRMBKEL::moveOnAfterApply() {
    // Row by row to the next locker without a student, turning the page when needed.
    int row = currentCell() / kLockerColumns;
    // Each pass restores the colour of the cell being left. From row 9 the count reaches 10, so
    // the page turns, which also stores the number just applied, and row 0 is tried next. The walk
    // ends at the first empty student cell, when Next is off, or at the limit; on the last page it
    // does not start, and the same cell stays current.
    while (SSCNEXT->isEnabled() && pageOffset() + row < kMoveOnBelow) {
        paintCell(row * kLockerColumns, normalColour());
        if (++row >= kLockerRows) {
            turnPage(pageOffset() + kLockerRows);
            row = 0;
        }
        if (txtbk[row * kLockerColumns]->text().trimmed().isEmpty())
            break;
    }
    // The cell is made current and painted as if focused, but setFocus is not called: the next
    // Apply works on this locker without a click in the grid.
    setCurrentCell(row * kLockerColumns);
    paintCell(row * kLockerColumns, cell_colors::Focused);
}

// Gives the other lockers that hold this student, lowest first; k itself is left out. A student of
// 0 or less stands for no student, and searching for it would match empty lockers.
QList<int> FRMBKEL::lockersHolding(int student, int k) const {
    QList<int> out;
    if (student <= 0)
        return out;
    for (int x = 1; x <= LockerRecord::kMaxLockers; ++x) {
        if (x == k)
            continue;
        // With offset 20, locker 23 is row 2. Rows on the page are read from the cells, since a
        // number typed there may not be in the table yet.
        const int row = x - pageOffset() - 1;
        const bool shown = row >= 0 && row < kLockerRows;
        const int holder = shown ? toInt32(numericValue(txtbk[row * kLockerColumns]->text())) : m_lockers.locker(x).student();
        if (holder == student)
            out << x;
    }
    return out;
}

QChar FRMBKEL::sexOf(int student) const {
    try {
        RecordFile sdf(openablePath(StudentDataRecord::fileName(m_dataPath, qep().BooksYearCode.str())),
                       StudentDataRecord::kLength, RecordFile::Mode::ReadOnly);
        if (student <= sdf.count())
            if (const QString sex = StudentDataRecord(sdf.read(student)).text(StudentDataRecord::Sex).trimmed(); !sex.isEmpty())
            return sex.at(0);
    } catch (const QepError&) {
        // No student data: the question says "them".
    }
    return {};
}

// True means that k may have the student. The first answer other than Yes ends it with false;
// lockers emptied after an earlier Yes stay empty. For a student in lockers 5 and 9, Yes then No
// empties 5 only.
bool FRMBKEL::movedHere(int student, int k) {
    for (int from : lockersHolding(student, k)) {
        if (prompts().message(lockerMoveQuestion(studentName(student), sexOf(student), from, k), MsgButtons::YesNo,
                              MsgIcon::Question, kLockersTitle, 1)
            != MsgYes)
            return false;
        const int row = from - pageOffset() - 1;
        // A shown locker is cleared in its cell, because the next storePage would write the old
        // number back over a change made in the table.
        if (row >= 0 && row < kLockerRows) {
            txtbk[row * kLockerColumns]->clear();
            lblstud[row]->clear();
        } else {
            LockerRecord l = m_lockers.locker(from);
            l.setStudentNo(QString());
            m_lockers.setLocker(from, l);
        }
        enableSave();
    }
    return true;
}

// The number to fall back on comes from the table, which keeps the old one until the page is
// stored, so a refused move can put it back. Retyping the number already stored asks nothing.
void FRMBKEL::studentTyped(int row) {
    QLineEdit* cell = txtbk[row * kLockerColumns];
    const int k = pageOffset() + row + 1;
    const QString before = m_lockers.locker(k).studentNo().trimmed();
    const int student = toInt32(numericValue(cell->text()));
    // A number the entry check refuses is its affair.
    if (student <= 0 || student > m_rosterCount || student == toInt32(numericValue(before)))
        return;
    if (movedHere(student, k))
        return;
    cell->setText(before);
    lblstud[row]->setText(studentName(toInt32(numericValue(before))));
}

void FRMBKEL::clearStudents() {
    if (prompts().message(QStringLiteral("Are you sure you want\nto delete all students?"), MsgButtons::YesNo, MsgIcon::Question,
                          kLockersTitle, 1) != MsgYes)
        return;
    m_lockers.clearStudents();
    // The cells are cleared as well as the table: showFirstPage stores the page before it turns,
    // and would put the shown numbers back.
    for (int r = 0; r < kLockerRows; ++r)
        txtbk[r * kLockerColumns]->clear();
    showFirstPage();
    applyColumnLocks();
    enableSave();
}

bool FRMBKEL::writeFiles() {
    qep().CurrentFileName = m_shownName;
    LockerSaveHooks hooks;
    hooks.saveIntoChanged = [this](int conflicts) {
        QString text = m_shownName + QStringLiteral(" was changed on another machine since this list was opened.  Save your "
                                                    "changes into it?  The lockers you did not change keep what the other "
                                                    "machine saved");
        text += conflicts == 0 ? QStringLiteral(".")
                               : QStringLiteral("; %1 you both changed take yours.")
                                     .arg(conflicts == 1 ? QStringLiteral("1 locker") : QStringLiteral("%1 lockers").arg(conflicts));
        return prompts().message(text, MsgButtons::YesNo, MsgIcon::Question, kLockersTitle, 1) == MsgYes;
    };
    hooks.moveStudent = [this](int student, int from, int to) {
        return prompts().message(lockerMoveQuestion(studentName(student), sexOf(student), from, to), MsgButtons::YesNo,
                                 MsgIcon::Question, kLockersTitle, 1)
               == MsgYes;
    };
    // The roster's record in use elsewhere: its name on the error screen, and its retry.
    const QString roster = QStringLiteral("STUDENT.L") + qep().BooksYearCode.str();
    hooks.retry = [roster](const QepError& e) {
        qep().CurrentFileName = roster;
        return showErrorScreen(e) == VerdictRetry;
    };
    LockerSaveResult result;
    if (runStep(5, [&] { result = saveLockers(m_lockers, m_path, m_shownName, m_rosterPath, hooks); }) != StepOutcome::Done)
        return false;
    // A save that wrote something but was stopped gives false, so Save keeps the screen open.
    return result.written && !result.stopped;
}

// A label has no button-like click signal, so the press is caught here. Everything else must go on
// to the base, whose handling of cell keys and of Next comes through this same override.
bool FRMBKEL::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Label3 && event->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        nextActiveSet();
        return true;
    }
    return ListEditorScreen::eventFilter(watched, event);
}

} // namespace qm
