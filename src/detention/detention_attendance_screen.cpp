/*
 * Lets the user list students with the minutes they served on a date and applies that list to the
 * detention files once. Loading fills the student list first, because the name lookups and the
 * allowed range of student numbers depend on it. Typing in the grid or applying a picked student
 * turns Save on; the save checks every row, hands them to the data layer and shows its report.
 * After a successful save m_saved keeps Save off and the grid is locked, since a second run would
 * take the same minutes again.
 */
#include "detention/detention_attendance_screen.h"
#include "base/runtime_numbers.h"
#include "base/serial_dates.h"
#include "detention/data/detention_entry.h"
#include "detention/data/detention_save.h"
#include "detention/detention_lists.h"
#include "platform/prompts.h"
#include "shell/error_screen.h"
#include "shell/globals.h"
#include "shell/grid_cells.h"
#include "shell/paged_grid.h"
#include "shell/screen_services.h"
#include "shell/widget_helpers.h"
#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace qm {

namespace {
QDate (*g_detentionAttendanceToday)() = &QDate::currentDate;
const QString kNoGoHeading = QStringLiteral("Non attendance penalty imposed for:\n");
} // namespace

// A null pointer brings back the real date, so a caller that replaced it can undo that without
// knowing the default.
void FRMDTRA::setToday(QDate (*today)()) { g_detentionAttendanceToday = today ? today : &QDate::currentDate; }

FRMDTRA::FRMDTRA(QWidget* parent) : QepScreen(parent) {
    setObjectName(QStringLiteral("FRMDTRA"));
    setClosePrompt(ClosePrompt::AskSave);
    const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    const int charW = QFontMetrics(fixed).horizontalAdvance(u'W');

    m_grid = new PagedGrid(this, {Rows, RowsPerPage, {3, 3}, {}, cell_colors::Green});
    m_grid->pagePrefix = QStringLiteral("pg. ");
    m_grid->homeEndPaging = true;
    m_grid->keyboardFocusColor = cell_colors::Magenta;
    connect(m_grid, &PagedGrid::rowShown, this, &FRMDTRA::rowShown);
    // Even cells hold student numbers and odd ones minutes, so only a key in an even cell looks up
    // a name: cell 6 belongs to screen row 3.
    connect(m_grid, &PagedGrid::keyReleased, this, [this](int cell, QKeyEvent*) {
        if (cell % CellsPerRow == 0)
            lblstud[cell / CellsPerRow]->setText(nameOf(toInt32(numericValue(m_grid->txtbk[cell]->text()))));
    });
    connect(m_grid, &PagedGrid::edited, this, [this] {
        // The rows' minutes were consumed by the save: it is not run twice.
        if (!m_saved)
            sscsave->setEnabled(true);
    });

    auto* outer = new QVBoxLayout(this);
    auto* dateRow = new QHBoxLayout;
    dateRow->addWidget(namedLabel(this, QStringLiteral("Record attendance for:")));
    TXTDate = new QLineEdit(this);
    TXTDate->setObjectName(QStringLiteral("TXTDate"));
    TXTDate->setFixedWidth(charW * 10 + 12);
    TXTDate->setStyleSheet(QStringLiteral("QLineEdit { background: #ffff80; }"));
    dateRow->addWidget(TXTDate);
    SPBDateUp = new QToolButton(this);
    SPBDateUp->setObjectName(QStringLiteral("SPBDateUp"));
    SPBDateUp->setArrowType(Qt::UpArrow);
    SPBDateDown = new QToolButton(this);
    SPBDateDown->setObjectName(QStringLiteral("SPBDateDown"));
    SPBDateDown->setArrowType(Qt::DownArrow);
    dateRow->addWidget(SPBDateUp);
    dateRow->addWidget(SPBDateDown);
    CHKSkipP = new QCheckBox(QStringLiteral("Add penalty for nonattendance"), this);
    CHKSkipP->setObjectName(QStringLiteral("CHKSkipP"));
    dateRow->addSpacing(20);
    dateRow->addWidget(CHKSkipP);
    dateRow->addStretch();
    outer->addLayout(dateRow);

    auto* middle = new QHBoxLayout;
    auto* gridArea = new QWidget(this);
    auto* g = new QGridLayout(gridArea);
    g->setVerticalSpacing(1);
    g->addWidget(namedLabel(gridArea, QStringLiteral(" St #   Min's")), 0, 0, 1, 2);
    // Screen row r owns cells 2r and 2r + 1 and the label at index r. The handlers compute cells
    // and labels from this layout, so the three must be added in step.
    for (int r = 0; r < RowsPerPage; ++r) {
        QLineEdit* s = m_grid->txtbk[2 * r];
        QLineEdit* m = m_grid->txtbk[2 * r + 1];
        for (QLineEdit* e : {s, m}) {
            e->setFont(fixed);
            e->setFixedWidth(charW * 4 + 12);
        }
        auto* name = namedLabel(gridArea, QString(), QStringLiteral("lblstud"));
        name->setProperty("index", r);
        name->setMinimumWidth(charW * 26);
        lblstud << name;
        g->addWidget(s, 1 + r, 0);
        g->addWidget(m, 1 + r, 1);
        g->addWidget(name, 1 + r, 2);
    }
    middle->addWidget(gridArea);
    auto* side = new QVBoxLayout;
    cmbs = new QComboBox(this);
    cmbs->setObjectName(QStringLiteral("cmbs"));
    cmbs->setPlaceholderText(QStringLiteral("Students"));
    cmbs->setMinimumContentsLength(26);
    // As wide as a name field, not as the longest of a school's names: measuring them all was
    // most of the screen's opening.
    cmbs->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    side->addWidget(cmbs);
    auto* applyRow = new QHBoxLayout;
    lblsn = namedLabel(this, QString(), QStringLiteral("lblsn"));
    lblsn->setMinimumWidth(charW * 8);
    lblsn->setFrameShape(QFrame::Panel);
    lblsn->setFrameShadow(QFrame::Sunken);
    SSCsn = namedButton(this, QStringLiteral("SSCsn"), QStringLiteral("&Apply"));
    applyRow->addWidget(lblsn);
    applyRow->addWidget(SSCsn);
    side->addLayout(applyRow);
    side->addWidget(m_grid->lblpage);
    TXTnogo = new QPlainTextEdit(this);
    TXTnogo->setObjectName(QStringLiteral("TXTnogo"));
    TXTnogo->setReadOnly(true);
    TXTnogo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    TXTnogo->setStyleSheet(QStringLiteral("QPlainTextEdit { background: #ff6060; }"));
    TXTnogo->setMinimumWidth(charW * 34);
    // Stays hidden until SaveDetentionAttendance shows it with its heading.
    TXTnogo->hide();
    side->addWidget(TXTnogo, 1);
    side->addStretch();
    middle->addLayout(side);
    outer->addLayout(middle);

    auto* panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("sspcontrol"));
    panel->setFrameShape(QFrame::StyledPanel);
    auto* bar = new QHBoxLayout(panel);
    QEPPIX = makeLogo(panel);
    installLogo(QEPPIX);
    bar->addWidget(QEPPIX);
    sscsave = namedButton(panel, QStringLiteral("sscsave"), QStringLiteral("&Save"));
    sscquit = namedButton(panel, QStringLiteral("sscquit"), QStringLiteral("&Quit"));
    // The grid creates the paging, insert and delete buttons, but they are laid out here beside
    // the screen's own, which makes the panel their parent widget.
    for (QPushButton* b : {m_grid->sscfirst, m_grid->SSCBACK, m_grid->SSCNEXT, m_grid->ssclast, m_grid->sscinsert,
                           m_grid->sscdelete, sscsave, sscquit})
        bar->addWidget(b);
    m_grid->SSCBACK->setObjectName(QStringLiteral("sscback"));
    m_grid->SSCNEXT->setObjectName(QStringLiteral("sscnext"));
    bar->addStretch();
    MhState4 = makeInsertModeIndicator(panel);
    MhState4->setObjectName(QStringLiteral("MhState4"));
    bar->addWidget(MhState4);
    outer->addWidget(panel);

    // Nothing has been entered yet; the grid's edited signal or Apply turns it on.
    sscsave->setEnabled(false);
    SSCsn->setEnabled(false);
    connect(SSCsn, &QPushButton::clicked, this, &FRMDTRA::Apply);
    connect(sscsave, &QPushButton::clicked, this, &FRMDTRA::SaveDetentionAttendance);
    connect(sscquit, &QPushButton::clicked, this, &FRMDTRA::Quit);
    // Only notes the choice in lblsn as "S" and the number; the grid changes when Apply is
    // pressed. The student number comes from the item's data, not from its position in the list.
    connect(cmbs, qOverload<int>(&QComboBox::activated), this, [this](int i) {
        if (i >= 0)
            lblsn->setText(QStringLiteral("S") + numberText(cmbs->itemData(i).toInt()));
    });
    // Text that is not a date gives a negative serial number, and either arrow then puts in today
    // instead of stepping. The two connections below copy this lambda, so it may outlive the
    // constructor.
    auto stepDate = [this](int days) {
        const int serial = serialOfDateText(TXTDate->text());
        TXTDate->setText(serial < 0 ? dateText(g_detentionAttendanceToday()) : fnro(serial + days));
    };
    connect(SPBDateUp, &QToolButton::clicked, this, [stepDate] { stepDate(1); });
    connect(SPBDateDown, &QToolButton::clicked, this, [stepDate] { stepDate(-1); });
}

FRMDTRA::~FRMDTRA() = default;

void FRMDTRA::load() {
    ProgramState& s = qep();
    m_grid->setPageTop(0);
    // Set before anything else uses it: the window title, the roster read here and the later save
    // all take the year from this member.
    YearCode = s.CurrentYearCode.str();
    setWindowTitle(QStringLiteral("QEP - Record Attendance '") + YearCode);
    TXTDate->setText(g_detentionAttendanceToday().toString(QStringLiteral("MM/dd/yy")));
    // Named before the roster is read, so that a failure in the step below is reported against the
    // right file.
    s.CurrentFileName = QStringLiteral("STUDENT.L") + YearCode;
    runStep(4, [&] { StudentCount = fillRosterList(cmbs, s.DataPath, YearCode); });
    // Minutes typed with a letter, or a date the calendar lacks, went into the history as typed.
    const QVector<EntryCheck> checks = rowChecks();
    // The remainder picks the check by column: even cells get the student number check and odd
    // cells the minutes check. The checks are made after the roster is read because their upper
    // limit is StudentCount.
    for (int cell = 0; cell < m_grid->cellCount(); ++cell)
        checkEntryOn(m_grid->txtbk[cell], checks[cell % CellsPerRow]);
    checkEntryOn(TXTDate, EntryCheck::date().required());
    leaveUnchecked(sscquit);
    m_grid->clearRows();
    m_grid->showPage();
    m_grid->updatePageLabel();
    m_grid->SSCNEXT->setEnabled(true);
    // First and Last work from the start, as on the other grids.
    m_grid->sscfirst->setEnabled(true);
    m_grid->ssclast->setEnabled(true);
    FitComboDropWidth(this, cmbs);
}

void FRMDTRA::unload() { m_grid->clearRows(); }

// Looks in the filled combo box instead of the file, so it depends on load having run its roster
// step.
QString FRMDTRA::nameOf(int student) const { return rosterName(cmbs, student); }

// The grid's rows store only the number and the minutes. The name has to be looked up again
// whenever a row comes into view, or the label would keep the name from the previous page.
void FRMDTRA::rowShown(int screenRow, int row) {
    lblstud[screenRow]->setText(nameOf(toInt32(numericValue(m_grid->row(row)[0]))));
}

// Puts the picked student into the row that holds the current cell, and does nothing while no pick
// is noted. Setting the text from code releases no key, so the name is looked up here as well.
void FRMDTRA::Apply() {
    const QString pending = lblsn->text();
    if (!pending.startsWith(u'S'))
        return;
    const int r = m_grid->currentCell() / CellsPerRow;
    // Skips the "S" and the one character that numberText puts before the digits: "S 12" gives
    // "12".
    m_grid->txtbk[2 * r]->setText(pending.mid(2));
    lblstud[r]->setText(nameOf(toInt32(numericValue(pending.mid(2)))));
    if (!m_saved)
        sscsave->setEnabled(true);
}

// One check per column, in column order; load and entriesAcceptable both rely on that order. With
// an empty roster the limit is held at 1, so the range never runs from 1 down to 0.
QVector<EntryCheck> FRMDTRA::rowChecks() const {
    return {EntryCheck::whole(1, std::max(1, StudentCount), QStringLiteral("St #")),
            EntryCheck::whole(0, 999, QStringLiteral("Min's"))};
}

// Works in two passes: first the fields on the screen, then the rows of all pages, because a
// refused value may sit on a page that is not showing.
bool FRMDTRA::entriesAcceptable() {
    if (!checkEntriesOf(this))
        return false;
    const QVector<ServedRow> rows = filledRows();
    QVector<QStringList> texts;
    for (const ServedRow& r : rows)
        texts << QStringList{r.StudentNumber, r.Minutes};
    const RefusedField refused = firstRefusedField(texts, rowChecks());
    // Rows are numbered from 1 here, so 0 means that no field was refused.
    if (refused.row == 0)
        return true;
    prompts().message(QStringLiteral("Row %1: ").arg(refused.row) + refused.message, MsgButtons::Ok, MsgIcon::Exclamation,
                      QStringLiteral("Quillmere"));
    const int k = refused.row;
    // The integer division rounds down to the first row of the page. If a page held 10 rows, row
    // 23 would give a page top of 20 and screen row 2, so the focus goes to cell 4 plus the
    // refused field.
    m_grid->setPageTop((k - 1) / RowsPerPage * RowsPerPage);
    m_grid->showPage();
    m_grid->updatePageLabel();
    m_grid->focusCell((k - 1) % RowsPerPage * CellsPerRow + refused.field);
    return false;
}

QVector<ServedRow> FRMDTRA::filledRows() {
    // What is typed on the visible page reaches the rows only through this call; without it the
    // latest entries would be missing from the list.
    m_grid->storePage();
    const int last = m_grid->lastUsedRow();
    QVector<ServedRow> out;
    // Blank rows in between are kept, so element k - 1 is always grid row k. The save's write-back
    // of minutes depends on that match.
    for (int k = 1; k <= last; ++k)
        out.push_back({m_grid->row(k)[0], m_grid->row(k)[1]});
    return out;
}

void FRMDTRA::SaveDetentionAttendance() {
    if (!entriesAcceptable())
        return;
    ProgramState& s = qep();
    CountSave();
    // Turned off before the work starts. If the step fails, m_saved is still false, so the next
    // edit turns Save on again.
    sscsave->setEnabled(false);
    m_grid->sscinsert->setEnabled(false);
    m_grid->sscdelete->setEnabled(false);
    m_grid->insertDeleteOnFocus = false;
    const QVector<ServedRow> rows = filledRows();
    TXTnogo->setPlainText(kNoGoHeading);
    TXTnogo->show();
    // A readable date is rewritten in the form fnro gives; text that cannot be read as a date is
    // passed on as typed.
    const int serial = serialOfDateText(TXTDate->text());
    const QString date = serial < 0 ? TXTDate->text() : fnro(serial);
    DetentionAttendanceOutcome out;
    s.CurrentFileName = detentionShownName(YearCode);
    // Handed to the save so that it can put a question to the user without knowing about the
    // screen.
    const auto ask = [](const QString& prompt) { return prompts().input(prompt, QStringLiteral("QEP"), QStringLiteral("60")); };
    // The qm:: is needed: inside the class the plain name means this method, which hides the free
    // function. Anything but Done returns before m_saved is set, so the list stays open for
    // typing.
    if (runStep(4, [&] { out = qm::SaveDetentionAttendance(s.DataPath, YearCode, rows, date, CHKSkipP->isChecked(), ask); })
        != StepOutcome::Done)
        return;
    // Set before the grid is changed below, so an edited signal raised by those changes cannot
    // turn Save back on.
    m_saved = true;
    // The rows' minutes were consumed: the list takes no more typing, and Save stays off.
    for (int i = 0; i < m_grid->cellCount(); ++i)
        m_grid->setCellLocked(i, true);
    SSCsn->setEnabled(false);
    cmbs->setEnabled(false);
    // The rows keep what the save could not apply.
    for (int k = 1; k <= out.rows.size(); ++k)
        m_grid->setField(k, 1, out.rows[k - 1].Minutes);
    // Shows the minutes just stored in the rows, which are those left over from the save.
    m_grid->showPage();
    TXTnogo->setPlainText(TXTnogo->toPlainText() + out.report);
}

void FRMDTRA::Quit() {
    CloseFormToMenu(this);
    m_grid->clearRows();
}

} // namespace qm
