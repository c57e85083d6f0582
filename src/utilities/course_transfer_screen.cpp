/*
 * Pairs the courses of the old list with numbers from the new one and saves the result as the
 * transfer file. m_table holds the entries of all pages, and the cells hold those of the page
 * shown. load() comes first and fills the name lists and m_table. After that a paging key or
 * button copies the cells back with takeBackPage, moves m_page and redraws, in that order. Save
 * copies back as well, checks the whole table, writes it and closes the screen. Rows and courses
 * count from 1, the vectors behind them from 0.
 */
#include "utilities/course_transfer_screen.h"
#include "base/file_names.h"
#include "base/qep_error.h"
#include "base/record_file.h"
#include "base/runtime_numbers.h"
#include "codelists/data/code_list_file.h"
#include "platform/prompts.h"
#include "scheduling/data/scheduler_files.h"
#include "documents/data/docs_save.h"
#include "shell/checked_entry.h"
#include "shell/error_screen.h"
#include "shell/globals.h"
#include "shell/grid_cells.h"
#include "shell/screen_services.h"
#include "shell/tool_tips.h"
#include "shell/widget_helpers.h"
#include "utilities/data/course_transfer_file.h"
#include <QComboBox>
#include <QFileInfo>
#include <QFont>
#include <QEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace qm {

namespace {
const QColor kGreen = cell_colors::Green;
const QColor kMagenta = cell_colors::Magenta;
} // namespace

FRMUTTF::FRMUTTF(QWidget* parent) : QepScreen(parent) {
    setObjectName(QStringLiteral("FRMUTTF"));
    setWindowTitle(QStringLiteral("QEP - Create Transfer File"));
    auto* g = new QGridLayout(this);
    Label1 = namedLabel(this, QStringLiteral("Old #   Old Course Name            New #  New Course Name"), QStringLiteral("Label1"));
    Label1->setFont(QFont(QStringLiteral("DejaVu Sans Mono")));
    g->addWidget(Label1, 0, 0, 1, 4);
    for (int r = 0; r < kRows; ++r) {
        auto* n = namedLabel(this, QString(), QStringLiteral("lbloldn_%1").arg(r + 1));
        n->setMinimumWidth(40);
        auto* na = namedLabel(this, QString(), QStringLiteral("lbloldna_%1").arg(r + 1));
        na->setMinimumWidth(160);
        auto* cell = new QLineEdit(this);
        cell->setObjectName(QStringLiteral("txtbk_%1").arg(r + 1));
        cell->setMaxLength(3);
        cell->setFixedWidth(50);
        setCellBackground(cell, kGreen);
        cell->installEventFilter(this);
        lightSaveOnEdit(this, cell);
        auto* nn = namedLabel(this, QString(), QStringLiteral("lblnewna_%1").arg(r + 1));
        nn->setMinimumWidth(200);
        // A short last page hides rows; the rest of the screen keeps its place.
        for (QWidget* w : {static_cast<QWidget*>(n), static_cast<QWidget*>(na), static_cast<QWidget*>(cell), static_cast<QWidget*>(nn)}) {
            QSizePolicy keep = w->sizePolicy();
            keep.setRetainSizeWhenHidden(true);
            w->setSizePolicy(keep);
        }
        lbloldn.push_back(n);
        lbloldna.push_back(na);
        txtbk.push_back(cell);
        lblnewna.push_back(nn);
        g->addWidget(n, r + 1, 0);
        g->addWidget(na, r + 1, 1);
        g->addWidget(cell, r + 1, 2);
        g->addWidget(nn, r + 1, 3);
        // textChanged also fires for text set by showPage or Apply, so the name follows.
        // textEdited is for the user's own typing, so a page being shown does not meet the refusal
        // in typedInCell.
        connect(cell, &QLineEdit::textChanged, this, [this, r] { lookUp(r + 1); });
        connect(cell, &QLineEdit::textEdited, this, [this, r] { typedInCell(r + 1); });
    }
    cmbt = new QComboBox(this);
    cmbt->setObjectName(QStringLiteral("cmbt"));
    cmbt->setPlaceholderText(QStringLiteral("Courses"));
    lblcono = namedLabel(this, QString(), QStringLiteral("lblcono"));
    lblcono->setMinimumWidth(40);
    SSCapply = namedButton(this, QStringLiteral("SSCapply"), QStringLiteral("&Apply"));
    auto* pick = new QHBoxLayout;
    pick->addWidget(cmbt, 1);
    pick->addWidget(lblcono);
    pick->addWidget(SSCapply);
    g->addLayout(pick, kRows + 1, 0, 1, 4);

    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("sspcontrol"));
    auto* pl = new QHBoxLayout(panel);
    sscsave = namedButton(panel, QStringLiteral("sscsave"), QStringLiteral("&Save"));
    sscquit = namedButton(panel, QStringLiteral("sscquit"), QStringLiteral("&Quit"));
    sscfirst = namedButton(panel, QStringLiteral("sscfirst"), QStringLiteral("&First"));
    ssclast = namedButton(panel, QStringLiteral("ssclast"), QStringLiteral("&Last"));
    SSCBACK = namedButton(panel, QStringLiteral("SSCBACK"), QStringLiteral("&Back"));
    SSCNEXT = namedButton(panel, QStringLiteral("SSCNEXT"), QStringLiteral("&Next"));
    MhState4 = makeInsertModeIndicator(panel);
    MhState4->setObjectName(QStringLiteral("MhState4"));
    QEPPIX = makeLogo(panel);
    installLogo(QEPPIX);
    for (QWidget* w : {static_cast<QWidget*>(sscsave), static_cast<QWidget*>(sscquit), static_cast<QWidget*>(sscfirst),
                       static_cast<QWidget*>(ssclast), static_cast<QWidget*>(SSCBACK), static_cast<QWidget*>(SSCNEXT),
                       static_cast<QWidget*>(MhState4)})
        pl->addWidget(w);
    pl->addStretch();
    pl->addWidget(QEPPIX);
    g->addWidget(panel, kRows + 2, 0, 1, 4);
    g->setColumnStretch(3, 1);

    for (QPushButton* b : {SSCapply, sscsave, sscfirst, ssclast, SSCBACK, SSCNEXT})
        b->setEnabled(false);
    setClosePrompt(ClosePrompt::AskSaveQuit);

    connect(cmbt, QOverload<int>::of(&QComboBox::activated), this, [this](int index) {
        lblcono->setText(QString::number(cmbt->itemData(index).toInt()));
        SSCapply->setEnabled(true);
    });
    connect(SSCapply, &QPushButton::clicked, this, &FRMUTTF::Apply);
    connect(sscsave, &QPushButton::clicked, this, &FRMUTTF::Save);
    connect(sscquit, &QPushButton::clicked, this, &FRMUTTF::Quit);
    connect(SSCBACK, &QPushButton::clicked, this, &FRMUTTF::pageBack);
    connect(SSCNEXT, &QPushButton::clicked, this, &FRMUTTF::pageNext);
    connect(sscfirst, &QPushButton::clicked, this, &FRMUTTF::pageFirst);
    connect(ssclast, &QPushButton::clicked, this, &FRMUTTF::pageLast);
    resize(620, 600);
}

QString FRMUTTF::transferFileName() const {
    // Written under next year's code, where the roll-over and file fix look for it.
    return CourseTransferFile::fileName(qep().DataPath, qep().IdItems[4].trimmed());
}

// Opens the new list under the scheduling year, then the old one under the report card year. If
// either fails, the screen closes to the menu before m_table is touched.
void FRMUTTF::load() {
    ProgramState& s = qep();
    m_page = 0;
    m_row = 1;
    m_hadFocus = false;
    setWindowTitle(QStringLiteral("QEP - Create Transfer File '") + s.ReportCardYearCode.str());
    // Which list is read: a missing one is named by the option that makes it.
    QString makes = QStringLiteral("You must first run routine EC of Schedules.");
    try {
        const QString newList = CourseRecord::fileName(s.DataPath, s.SchedulingYearCode);
        s.CurrentFileName = QFileInfo(nativeSeparators(newList)).fileName();
        // Only read here: a missing list is said, never made empty.
        RecordFile file(resolveFileName(newList), CourseRecord::kLength, RecordFile::Mode::ReadOnly);
        cmbt->clear();
        // Position 0 is blank, so a course number indexes m_newNames and the combo entries
        // directly.
        m_newNames = QStringList{QString()};
        cmbt->addItem(QString(), 0);
        const int n = file.count();
        for (int k = 1; k <= n; ++k) {
            const CourseRecord c(file.read(k));
            const QString text = c.code().trimmed() + QStringLiteral(" - ") + c.subject().trimmed();
            cmbt->addItem(text, k);
            m_newNames << text;
        }
        cmbt->setCurrentIndex(-1);
        m_newCount = n;
        // From here a file not found is the old list, so the message must name the routine that
        // makes that one.
        makes = QStringLiteral("You must first run routine EC of Report cards - Edit.");
        const QString oldList = CourseList::fileName(s.DataPath, s.ReportCardYearCode);
        s.CurrentFileName = QFileInfo(nativeSeparators(oldList)).fileName();
        const QVector<CourseLine> courses = CourseList::read(oldList);
        m_oldNames.clear();
        for (const CourseLine& c : courses) {
            // m_table has kLimit places; courses beyond that are left out, which keeps m_oldCount
            // within it.
            if (m_oldNames.size() >= CourseTransferFile::kLimit)
                break;
            m_oldNames << c.subject.trimmed();
        }
        m_oldCount = int(m_oldNames.size());
    } catch (const QepError& e) {
        // Without both lists there is nothing to pair: say why and go back to the menu.
        if (e.number() == err::FileNotFound)
            prompts().message(makes, MsgButtons::Ok, MsgIcon::None, QStringLiteral("QEP"));
        else
            prompts().message(QStringLiteral("Error=") + numberText(e.number()) + QStringLiteral("\r\n") + e.fileName()
                                  + QStringLiteral("\r\n") + e.description(),
                              MsgButtons::Ok, MsgIcon::Critical, QStringLiteral("QEP"));
        CloseFormToMenu(this);
        return;
    }
    // A cell names a course of the new list: anything else would be a wrong translation in the
    // roll-over.
    // Typed entries are checked as they are typed and left; Save checks every entry.
    for (QLineEdit* cell : txtbk)
        checkEntryOn(cell, cellCheck().whenTyped());
    leaveUnchecked(sscquit);
    m_table = QStringList(CourseTransferFile::kLimit, QStringLiteral("   "));
    // Read before the entries, so that a file replaced between the two reads still differs from
    // m_opened when Save compares.
    m_opened = storedBytes(transferFileName());
    try {
        const QStringList read = CourseTransferFile::readEntries(transferFileName());
        for (int k = 0; k < read.size(); ++k)
            m_table[k] = read.at(k);
    } catch (const QepError&) {
        // A transfer file not made yet, or unreadable: every entry starts blank.
    }
    // Set after the file is read, so old course 1 maps to 1 whatever the file says.
    m_table[0] = CourseTransferFile::entry(QStringLiteral("1"));
    showPage();
    sscfirst->setEnabled(true);
    ssclast->setEnabled(true);
    SSCNEXT->setEnabled(m_oldCount > kRows);
    sscsave->setEnabled(false);
    sscquit->setFocus();
}

// Rows in use on the current page. If kRows were 15, 40 old courses with m_page 30 would give 10,
// and with m_page 0 the full 15.
int FRMUTTF::shownRows() const { return qBound(0, m_oldCount - m_page, kRows); }

void FRMUTTF::showPage() {
    m_showing = true;
    for (int r = 1; r <= kRows; ++r) {
        const int k = m_page + r;
        const bool shown = k <= m_oldCount;
        for (QWidget* w : {static_cast<QWidget*>(lbloldn[r - 1]), static_cast<QWidget*>(lbloldna[r - 1]),
                           static_cast<QWidget*>(txtbk[r - 1]), static_cast<QWidget*>(lblnewna[r - 1])})
            w->setVisible(shown);
        // A hidden row keeps its former text; takeBackPage stops at shownRows() and so does not
        // store it.
        if (!shown)
            continue;
        lbloldn[r - 1]->setText(QString::number(k));
        lbloldna[r - 1]->setText(m_oldNames.at(k - 1));
        txtbk[r - 1]->setText(m_table.at(k - 1).trimmed());
        // setText emits no textChanged when the text is the same as before, so the name is looked
        // up here as well.
        lookUp(r);
    }
    // Old course 1 is the homeroom: on the first page its cell takes no typing.
    txtbk[0]->setReadOnly(m_page == 0);
    m_showing = false;
}

void FRMUTTF::lookUp(int row) {
    const int n = int(numericValue(txtbk[row - 1]->text()));
    lblnewna[row - 1]->setText(n >= 0 && n < m_newNames.size() ? m_newNames.at(n) : QString());
}

// Must run before m_page moves, since the page gives the place in m_table: with m_page 30, row 2
// goes to index 31, old course 32. The other order would store these cells over another page's
// entries.
void FRMUTTF::takeBackPage() {
    for (int r = 1; r <= shownRows(); ++r)
        m_table[m_page + r - 1] = CourseTransferFile::entry(txtbk[r - 1]->text());
}

int FRMUTTF::lastFilledEntry() const { return CourseTransferFile::lastEntry(m_table, m_oldCount); }

// Call with m_page already set: both buttons are judged by it, and the keys in cellKey rely on
// them as the limits of paging.
void FRMUTTF::afterPaging() {
    SSCNEXT->setEnabled(m_page + kRows < m_oldCount);
    SSCBACK->setEnabled(m_page > 0);
    showPage();
}

// Makes a row current, normally by setting the focus and leaving m_row and the colours to FocusIn
// in eventFilter. A row outside the page is ignored, so callers may pass 0.
void FRMUTTF::focusRow(int row) {
    if (row < 1 || row > shownRows())
        return;
    // After paging, the same cell may still have the focus, and setFocus would then bring no
    // FocusIn.
    if (txtbk[row - 1]->hasFocus()) {
        // Already there: the cell still becomes the current one in magenta.
        setCellBackground(txtbk[m_row - 1], kGreen);
        // Moved after the old cell has turned green, because m_row is what names that cell.
        m_row = row;
        txtbk[row - 1]->selectAll();
        setCellBackground(txtbk[row - 1], kMagenta);
        return;
    }
    txtbk[row - 1]->setFocus(Qt::OtherFocusReason);
    if (!txtbk[row - 1]->hasFocus()) {
        // A window without the focus (offscreen) still moves its current row.
        setCellBackground(txtbk[m_row - 1], kGreen);
        m_row = row;
        m_hadFocus = true;
        setCellBackground(txtbk[row - 1], kMagenta);
    }
}

void FRMUTTF::pageBack() {
    takeBackPage();
    m_page = qMax(0, m_page - kRows);
    afterPaging();
    focusRow(m_row);
}

// Has no upper bound of its own: SSCNEXT is disabled on the last page, and cellKey asks it before
// calling. The row is kept where the new page has it, so row 12 becomes 10 on a page of 10.
void FRMUTTF::pageNext() {
    takeBackPage();
    m_page += kRows;
    afterPaging();
    focusRow(qMin(m_row, shownRows()));
}

void FRMUTTF::pageFirst() {
    takeBackPage();
    m_page = 0;
    afterPaging();
    focusRow(1);
}

void FRMUTTF::pageLast() {
    // The cells are copied back first so that an entry just typed counts as filled.
    takeBackPage();
    const int last = lastFilledEntry();
    // With last 32 and 15 rows to a page, 15 * (31 / 15) is 30 and the row is 2. Subtracting 1
    // keeps a last entry of 30 at m_page 15, row 15; without it m_page would be 30 and the row 0.
    m_page = kRows * ((last - 1) / kRows);
    afterPaging();
    if (m_page > 0)
        sscfirst->setEnabled(true);
    focusRow(last - m_page);
}

// Writes the picked number into the current row or, when no cell has had the focus since load(),
// into the first blank row of the page. m_table gets it with the next takeBackPage.
void FRMUTTF::Apply() {
    const QString number = lblcono->text().trimmed();
    int row = 0;
    if (m_hadFocus) {
        row = m_row;
    } else {
        for (int r = 1; r <= shownRows() && !row; ++r)
            if (txtbk[r - 1]->text().trimmed().isEmpty())
                row = r;
    }
    if (row)
        txtbk[row - 1]->setText(number.left(3));
    sscsave->setEnabled(true);
}

EntryCheck FRMUTTF::cellCheck(const QString& field) const {
    return EntryCheck::whole(0, m_newCount, field.isEmpty() ? QStringLiteral("New #") : field);
}

void FRMUTTF::typedInCell(int row) {
    // A number past the new list is said as it is typed, not first when the cell is left.
    QLineEdit* cell = txtbk[row - 1];
    qint64 value = 0;
    // With 120 new courses, 12 may stand but 125 is refused at its third digit. Further digits
    // only make a number larger, so a refusal here cannot cut off the start of a valid one.
    if (!parseEntryNumber(cell->text().trimmed(), 0, value) || value <= m_newCount)
        return;
    acceptEntry(cell->text(), cellCheck());
    // clear() emits textChanged and not textEdited, so the name goes blank and this method is not
    // entered again.
    cell->clear();
}

// Checks the table, not the cells, so entries on pages out of sight count too; takeBackPage must
// have run. The refused row is the old course number, 0 for none, and its page is found with the
// same arithmetic as in pageLast.
bool FRMUTTF::allCellsAcceptable() {
    QVector<QStringList> rows;
    for (int k = 1; k <= m_oldCount; ++k)
        rows << QStringList{m_table.at(k - 1)};
    const RefusedField refused = firstRefusedField(rows, {cellCheck()});
    if (refused.row == 0)
        return true;
    acceptEntry(m_table.at(refused.row - 1), cellCheck(QStringLiteral("New # of old course %1").arg(refused.row)));
    m_page = kRows * ((refused.row - 1) / kRows);
    afterPaging();
    focusRow(refused.row - m_page);
    // focusRow selects the text when the cell has or gets the focus; this covers the window
    // without it.
    txtbk[refused.row - m_page - 1]->selectAll();
    return false;
}

void FRMUTTF::Save() {
    CountSave();
    // The cells are checked as they stand, and then the table after takeBackPage, so a refused
    // entry stops the save before the file is touched.
    if (!checkEntriesOf(this))
        return;
    takeBackPage();
    if (!allCellsAcceptable())
        return;
    const QString shown = QFileInfo(nativeSeparators(transferFileName())).fileName();
    qep().CurrentFileName = shown;
    // The step can end as Done with nothing written, when the user declines to replace the file;
    // saved tells the two apart.
    bool saved = false;
    // Under the file's lock: a transfer file saved on another machine since this one read it is
    // replaced only when the user says so.
    if (runStep(1, [&] {
            saved = saveDocsFile(transferFileName(), shown, CourseTransferFile::bytes(m_table, m_oldCount), m_opened,
                                 [](const QString& q) {
                                     return prompts().message(q, MsgButtons::YesNo, MsgIcon::Question, QStringLiteral("QEP")) == MsgYes;
                                 });
        }) != StepOutcome::Done
        || !saved)
        return; // the screen stays, its work unsaved
    sscsave->setEnabled(false);
    Quit();
}

void FRMUTTF::Quit() { CloseFormToMenu(this); }

void FRMUTTF::queryUnload(bool& cancel, int reason) {
    // The close box acts as Quit: with unsaved work it asks first; either way the menu returns.
    AskSaveOnCloseQuit(this, cancel, reason);
}

// True means the key is used up and the line edit does not see it; Home, End and the page keys
// therefore turn pages and do not move the caret.
bool FRMUTTF::cellKey(int row, QKeyEvent* e) {
    switch (e->key()) {
    case Qt::Key_Insert:
        InsertMode::instance().toggle();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Down: {
        if (e->key() != Qt::Key_Down)
            sscsave->setEnabled(true); // Enter reaches the cell as a character
        // pageNext keeps the row it came from, so the move to the new page's first row has to
        // follow it.
        if (row == kRows) {
            if (SSCNEXT->isEnabled()) {
                pageNext();
                focusRow(1);
            }
        } else if (row + 1 <= shownRows()) {
            focusRow(row + 1);
        }
        return true;
    }
    case Qt::Key_Up:
        if (row == 1) {
            if (SSCBACK->isEnabled()) {
                pageBack();
                focusRow(kRows);
            }
        } else {
            focusRow(row - 1);
        }
        return true;
    case Qt::Key_Home:
        pageFirst();
        return true;
    case Qt::Key_End:
        pageLast();
        return true;
    case Qt::Key_PageUp:
        if (SSCBACK->isEnabled())
            pageBack();
        return true;
    case Qt::Key_PageDown:
        if (SSCNEXT->isEnabled())
            pageNext();
        return true;
    default: break;
    }
    // 0 stands for a key that brings no character here; it goes on to the line edit and does not
    // light Save.
    int code = keyPressCode(e);
    if (code == 0)
        return false;
    QLineEdit* cell = txtbk[row - 1];
    sscsave->setEnabled(true);
    if (cell->isReadOnly())
        return false;
    CellKeyPress(this, txtbk, row - 1, code, row - 1);
    return code == 0;
}

bool FRMUTTF::eventFilter(QObject* watched, QEvent* event) {
    auto* cell = qobject_cast<QLineEdit*>(watched);
    const int index = cell ? int(txtbk.indexOf(cell)) : -1;
    if (index < 0)
        return QepScreen::eventFilter(watched, event);
    const int row = index + 1;
    switch (event->type()) {
    case QEvent::FocusIn:
        // FocusIn is where m_row and the colours normally change, whether the focus came by mouse,
        // Tab or focusRow.
        m_hadFocus = true;
        if (m_row != row)
            setCellBackground(txtbk[m_row - 1], kGreen);
        m_row = row;
        cell->selectAll();
        setCellBackground(cell, kMagenta);
        break;
    case QEvent::MouseButtonPress:
        LeaveCell(this, txtbk, kGreen, index, m_row - 1, false);
        m_row = row;
        break;
    case QEvent::KeyPress:
        if (cellKey(row, static_cast<QKeyEvent*>(event)))
            return true;
        break;
    default: break;
    }
    return QepScreen::eventFilter(watched, event);
}

} // namespace qm
