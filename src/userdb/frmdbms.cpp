/*
 * Makes a new structure by picking and reordering the items of an old one: beside each position
 * the user types the number of the old item to go there. edit() reads the structure into m_old and
 * starts NewNumberList with one blank entry for each possible position. The cells show one page of
 * that list, and storePage() has to copy them back before the page turns or the list is read.
 * save() turns the list into item numbers, asks which letter to write to, and converts the data
 * when it is the same letter. Each save that reaches its end, and Quit, returns to the letters
 * through quit().
 */
#include "userdb/frmdbms.h"
#include "base/file_names.h"
#include "platform/prompts.h"
#include "shell/checked_entry.h"
#include "shell/error_screen.h"
#include "shell/globals.h"
#include "shell/grid_cells.h"
#include "shell/screen_services.h"
#include "shell/widget_helpers.h"
#include "userdb/character_page.h"
#include "userdb/data/structure_edit.h"
#include "userdb/data/user_database_store.h"
#include <QApplication>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace qm {

namespace {
QString msCaption(const QString& year) { return QStringLiteral("QEP - Modify Database File Structure '") + year; }
const QColor kMsYellow(255, 255, 0);

// The codes that save() accepts as a file name: the single letters A to Z.
QStringList databaseLetterCodes() {
    QStringList letters;
    for (char16_t c = u'A'; c <= u'Z'; ++c)
        letters << QString(QChar(c));
    return letters;
}
} // namespace

// Builds the rows once, kRows of them, whatever the database. Index r means the same row in txtbk,
// lbloldnu, lbloldlab and lblstud, and showPage() decides which position that row stands for.
FRMDBMS::FRMDBMS(QWidget* parent) : UserDatabaseScreen(QStringLiteral("FRMDBMS"), parent) {
    const QFontMetrics fm(userDatabasePageFont());
    const int charW = fm.horizontalAdvance(QLatin1Char('M'));
    auto* rows = new QGridLayout;
    rows->setVerticalSpacing(1);
    const char* headings[] = {"Old #", "Old Label", "New #", "New Label"};
    for (int c = 0; c < 4; ++c)
        rows->addWidget(namedLabel(this, QLatin1String(headings[c])), 0, c);
    for (int r = 0; r < kRows; ++r) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QStringLiteral("txtbk"));
        e->setProperty("index", r);
        // Matches the three characters kept for each position in NewNumberList.
        e->setMaxLength(3);
        e->setFont(userDatabasePageFont());
        e->setFixedWidth(charW * 4 + 10);
        txtbk << e;
        lbloldnu << namedLabel(this, QString(), QStringLiteral("lbloldnu"));
        lbloldlab << namedLabel(this, QString(), QStringLiteral("lbloldlab"));
        lblstud << namedLabel(this, QString(), QStringLiteral("lblstud"));
        lbloldlab.back()->setMinimumWidth(charW * 40);
        lblstud.back()->setMinimumWidth(charW * 40);
        rows->addWidget(lbloldnu.back(), r + 1, 0);
        rows->addWidget(lbloldlab.back(), r + 1, 1);
        rows->addWidget(e, r + 1, 2);
        rows->addWidget(lblstud.back(), r + 1, 3);
        // The label of the chosen old item follows each change of the box, whether typed or set by
        // the program.
        connect(e, &QLineEdit::textChanged, this, [this, r] { showNewLabel(r); });
    }
    m_cells = new CellGrid(this, txtbk, cell_colors::Green, this);
    // Installed after the CellGrid is made: Qt calls the filter installed last first, so the keys
    // reach this screen before any filter the CellGrid's constructor put on.
    for (QLineEdit* e : txtbk)
        e->installEventFilter(this);
    connect(m_cells, &CellGrid::cellFocused, this, [this](int r) { setCellBackground(txtbk[r], kMsYellow); });

    sscfirst = namedButton(this, QStringLiteral("sscfirst"), QStringLiteral("&First"));
    ssclast = namedButton(this, QStringLiteral("ssclast"), QStringLiteral("&Last"));
    sscback = namedButton(this, QStringLiteral("sscback"), QStringLiteral("&Back"));
    sscnext = namedButton(this, QStringLiteral("sscnext"), QStringLiteral("&Next"));
    makeControlPanel(QStringLiteral("Saves the new structure"), QStringLiteral("Drops the new order"),
                     {sscfirst, ssclast, sscback, sscnext});
    for (QPushButton* b : {sscsave, sscfirst, ssclast, sscback, sscnext})
        leaveUnchecked(b);

    auto* outer = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    left->addLayout(rows);
    left->addStretch();
    outer->addLayout(left, 1);
    outer->addWidget(sspcontrol);

    connect(frminpst->SSCsn, &QPushButton::clicked, this, [this] { edit(); });
    connect(frminpst, &DatabaseLetterFrame::letterDoubleClicked, this, [this](QChar) { edit(); });
    connect(frminpst->SSCExit, &QPushButton::clicked, this, [this] { CloseFormToMenu(this); });
    connect(sscsave, &QPushButton::clicked, this, [this] { save(); });
    connect(sscquit, &QPushButton::clicked, this, [this] { quit(); });
    connect(sscfirst, &QPushButton::clicked, this, [this] { First(); });
    connect(sscnext, &QPushButton::clicked, this, [this] { Next(); });
    connect(sscback, &QPushButton::clicked, this, [this] { Back(); });
    connect(ssclast, &QPushButton::clicked, this, [this] { Last(); });
    setClosePrompt(ClosePrompt::AskSaveExit);
}

FRMDBMS::~FRMDBMS() = default;

// Switches all letters off and leaves it to the scan to offer those with a structure; false means
// that it found none. quit() calls it again, since a save may have given another letter a
// structure.
bool FRMDBMS::scanLetters() {
    for (QRadioButton* b : frminpst->Option1)
        b->setEnabled(false);
    return !scanDatabaseLetters(frminpst->Option1, m_year, kLetterDefined, LetterScan::OnlyDefined).isNull();
}

void FRMDBMS::load() {
    m_year = qep().ReportCardYearCode.str();
    if (running(u"DBMS"))
        setWindowTitle(msCaption(m_year));
    sscquit->setEnabled(false);
    for (QPushButton* b : {sscsave, sscfirst, ssclast, sscback, sscnext})
        b->setEnabled(false);
    for (int r = 0; r < kRows; ++r) {
        txtbk[r]->setEnabled(false);
        txtbk[r]->clear();
    }
    showLetters(true);
    // With no structure defined there is nothing to modify, so the screen goes straight back to
    // the menu.
    if (!scanLetters())
        CloseFormToMenu(this);
}

// Looks up an old item by its number, counted from 1. Text that is empty or not a number arrives
// here as 0, and gives an empty label just as a number past the last item does.
QString FRMDBMS::oldDescription(int number) const {
    return number >= 1 && number <= m_old.items.size() ? m_old.items[number - 1].description : QString();
}

void FRMDBMS::showNewLabel(int r) { lblstud[r]->setText(oldDescription(txtbk[r]->text().trimmed().toInt())); }

// Opens the chosen letter at its first page with all New # boxes blank. If the reading fails it
// returns at once, before the rows are filled or the letters hidden.
void FRMDBMS::edit() {
    ProgramState& s = qep();
    m_offset = 0;
    m_current = frminpst->letter();
    s.CurrentFileName = UserDatabaseStructure::shownName(m_current, m_year);
    if (running(u"DBMS"))
        setWindowTitle(msCaption(m_year) + QStringLiteral("  -  ") + s.CurrentFileName);
    const QString name = UserDatabaseStructure::fileName(s.DataPath, m_current, m_year);
    if (runStep(1, [&] {
            // The bytes are kept beside the structure made from them, and go with a save to the
            // same letter so that a change made elsewhere in the meantime is noticed.
            m_asRead = fileBytesNow(name);
            m_old = UserDatabaseStructure::read(name);
        }) != StepOutcome::Done)
        return;
    if (m_old.damagedLine)
        prompts().message(m_old.damageMessage(s.CurrentFileName), MsgButtons::Ok, MsgIcon::Exclamation, QStringLiteral("QEP"));
    // The count stated in the file is held between 0 and kMaxItems, the length of NewNumberList,
    // because positions up to m_count index that list.
    m_count = std::clamp(m_old.itemCount, 0, UserDatabaseStructure::kMaxItems);
    // With a damaged line the stated count may be more than was read, so the items at hand are
    // counted.
    if (m_old.damagedLine)
        m_count = int(m_old.items.size());
    // A short structure makes a short page, and the rows left over stay hidden. An empty one makes
    // this 0, which is why Next(), Last() and save() test it before they page or divide by it.
    m_rowsPerPage = std::min(kRows, m_count);
    NewNumberList = QStringList(UserDatabaseStructure::kMaxItems, QString(3, u' '));
    // Every New # names an item this screen read; the check says so where it is typed.
    for (QLineEdit* e : txtbk) {
        // The upper limit is at least 1, so that a structure without items still gives a range
        // whose ends are in order.
        EntryCheck check = EntryCheck::whole(1, std::max<qint64>(1, m_old.items.size()), QStringLiteral("New #"));
        check.emptyWhenRefused = true;
        checkEntryOn(e, check);
    }
    showPage();
    showLetters(false);
    sscquit->setEnabled(true);
    sscfirst->setEnabled(m_count > 1);
    setPaging();
    for (QLineEdit* e : txtbk)
        e->setEnabled(true);
    sscsave->setEnabled(false);
    if (m_rowsPerPage > 0) {
        m_cells->setCurrentIndex(0);
        txtbk[0]->setFocus();
    }
}

// Copies the page into the list, each entry padded to three characters: "7" is stored as "7" and
// two spaces. It must run while m_offset still belongs to the page shown, or the numbers would
// land at other positions.
void FRMDBMS::storePage() {
    for (int r = 0; r < m_rowsPerPage; ++r) {
        const int k = m_offset + r + 1;
        // The last page may be short: with 12 positions, 5 to a page and m_offset at 10, only rows
        // 0 and 1 are stored, as positions 11 and 12.
        if (k <= m_count)
            NewNumberList[k - 1] = txtbk[r]->text().left(3).leftJustified(3, u' ');
    }
}

// Fills the rows from the list, starting at position m_offset + 1, and hides rows with no
// position. It overwrites the boxes, so typed text not yet stored is lost.
void FRMDBMS::showPage() {
    for (int r = 0; r < kRows; ++r) {
        const int k = m_offset + r + 1;
        const bool shown = r < m_rowsPerPage && k <= m_count;
        for (QWidget* w : {static_cast<QWidget*>(txtbk[r]), static_cast<QWidget*>(lbloldnu[r]),
                           static_cast<QWidget*>(lbloldlab[r]), static_cast<QWidget*>(lblstud[r])})
            w->setVisible(shown);
        if (!shown)
            continue;
        txtbk[r]->setText(NewNumberList[k - 1].trimmed());
        lbloldnu[r]->setText(QString::number(k));
        lbloldlab[r]->setText(oldDescription(k));
        // setText() sends textChanged only when the text differs, so the label is set here as
        // well.
        showNewLabel(r);
    }
    m_cells->resetTextColors();
}

// Next stays on while positions remain below the page. With 12 positions, 5 to a page, offset 5 is
// less than 7 and Next is on; at offset 10 it is off.
void FRMDBMS::setPaging() {
    sscnext->setEnabled(m_offset < m_count - m_rowsPerPage);
    sscback->setEnabled(m_offset > 0);
}

void FRMDBMS::focusRow(int r) {
    // A row that is out of range or hidden falls back to the first. isVisibleTo() asks about the
    // row within this screen, so the answer holds even while the screen itself is not on show.
    if (r < 0 || r >= kRows || !txtbk[r]->isVisibleTo(this))
        r = 0;
    // LeaveCell() is given the row being left, so it comes before the current index is changed.
    LeaveCell(this, txtbk, cell_colors::Green, r, m_cells->currentIndex(), false);
    m_cells->setCurrentIndex(r);
    txtbk[r]->setFocus(Qt::OtherFocusReason);
}

// Brings the current row back onto a short page. With 12 positions, offset 10 and row 4, 14 is
// past 11, so the row becomes 12 - 10 - 1 = 1.
void FRMDBMS::adjustCurrent() {
    if (m_offset + m_cells->currentIndex() > m_count - 1) {
        setCellBackground(txtbk[m_cells->currentIndex()], cell_colors::LightRed);
        m_cells->setCurrentIndex(std::max(0, m_count - m_offset - 1));
    }
}

void FRMDBMS::First() {
    storePage();
    m_offset = 0;
    setPaging();
    showPage();
    setCellBackground(txtbk[m_cells->currentIndex()], cell_colors::LightRed);
    focusRow(0);
}

// Turns one page on and keeps the row where it can. It does not test for the end itself: the
// button and the keys both go by sscnext being enabled, which setPaging() renews at each turn.
void FRMDBMS::Next() {
    if (m_rowsPerPage <= 0)
        return;
    storePage();
    m_offset += m_rowsPerPage;
    setPaging();
    showPage();
    adjustCurrent();
    focusRow(m_cells->currentIndex());
}

// Goes back one page but not before the first position. An earlier page is a full one, so the
// current row needs no adjusting as in Next().
void FRMDBMS::Back() {
    storePage();
    m_offset = std::max(0, m_offset - m_rowsPerPage);
    setPaging();
    showPage();
    focusRow(m_cells->currentIndex());
}

// Finds the highest position with a number, going by the list, so the page must be stored first.
// When nothing is typed it gives 1, which sends Last() to the first page.
int FRMDBMS::lastTyped() const {
    for (int k = m_count; k >= 1; --k)
        if (!NewNumberList[k - 1].trimmed().isEmpty())
            return k;
    return 1;
}

// Goes to the last position the user has filled in, which may be well before the last item of the
// structure.
void FRMDBMS::Last() {
    if (m_rowsPerPage <= 0)
        return;
    storePage();
    const int last = lastTyped();
    // Integer division finds the start of the page. With 5 rows to a page and position 12 the last
    // typed, 5 * (11 / 5) gives offset 10, and the row is 12 - 10 - 1 = 1.
    m_offset = m_rowsPerPage * ((last - 1) / m_rowsPerPage);
    setPaging();
    if (m_offset >= 1)
        sscfirst->setEnabled(true);
    showPage();
    adjustCurrent();
    m_cells->setCurrentIndex(last - m_offset - 1);
    focusRow(last - m_offset - 1);
}

// Last is turned on once a box holding a number above 0 loses the focus, since only then is there
// a filled position to go to.
void FRMDBMS::cellLeft(int r) {
    if (txtbk[r]->text().trimmed().toInt() > 0)
        ssclast->setEnabled(true);
    setCellBackground(txtbk[r], cell_colors::Green);
}

// Handles the moving keys for the New # boxes. Returning true keeps a key from the box itself; all
// else goes on to the base class.
bool FRMDBMS::eventFilter(QObject* watched, QEvent* event) {
    auto* cell = qobject_cast<QLineEdit*>(watched);
    // An object that is no line edit casts to null, which is not in the list, so it gives -1 and
    // is passed on like any foreign box.
    const int r = int(txtbk.indexOf(cell));
    if (r < 0)
        return UserDatabaseScreen::eventFilter(watched, event);
    // The event is not swallowed: it goes on below, so the box still learns that it lost the
    // focus.
    if (event->type() == QEvent::FocusOut) {
        cellLeft(r);
    } else if (event->type() == QEvent::KeyPress) {
        auto* ke = static_cast<QKeyEvent*>(event);
        const int lastRow = m_rowsPerPage - 1;
        switch (ke->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Down:
            if (r >= lastRow) {
                if (sscnext->isEnabled()) {
                    Next();
                    // Next() keeps the row it was on, here the last; moving down should carry on
                    // at the top of the new page.
                    focusRow(0);
                }
            } else if (txtbk[r + 1]->isVisibleTo(this) || ke->key() != Qt::Key_Return) {
                focusRow(r + 1);
            }
            // Enter passes over a hidden row to the next one: past the last shown row is nothing.
            return true;
        case Qt::Key_Up:
            if (r == 0) {
                if (sscback->isEnabled()) {
                    Back();
                    // Back() would stay on the first row; moving up carries on from the bottom of
                    // the page before.
                    focusRow(lastRow);
                }
            } else {
                focusRow(r - 1);
            }
            return true;
        case Qt::Key_Home: First(); return true;
        case Qt::Key_End: Last(); return true;
        case Qt::Key_PageUp:
            if (sscback->isEnabled())
                Back();
            return true;
        case Qt::Key_PageDown:
            if (sscnext->isEnabled())
                Next();
            return true;
        default: break;
        }
    }
    return UserDatabaseScreen::eventFilter(watched, event);
}

// Checks and stores the page, gathers the item numbers, settles the letter to write to, then
// saves. Each early return leaves the typed numbers in place.
void FRMDBMS::save() {
    if (!checkEntriesOf(this))
        return;
    ProgramState& s = qep();
    CountSave();
    storePage();
    // Finds the last position in use. With nothing typed n stays 1, so the loop below stops at
    // position 1 and reports it as empty.
    int n = 1;
    for (int k = m_count; k >= 1; --k)
        if (!NewNumberList[k - 1].trimmed().isEmpty()) {
            n = k;
            break;
        }
    // A position without an item number cannot take an item: the structure would not say what
    // its size is.
    QVector<int> numbers;
    // Gaps are refused: with numbers at positions 1, 2 and 4, the message names position 3. A
    // number typed twice is not refused, and an old item typed nowhere is not in the list.
    for (int k = 1; k <= n; ++k) {
        const QString t = NewNumberList.value(k - 1).trimmed();
        bool ok = false;
        const int v = t.toInt(&ok);
        if (!ok || v < 1 || v > m_old.items.size()) {
            prompts().message(QStringLiteral("Position %1 has no item number.  Type the number of an old item, from 1 to %2, "
                                             "for every position up to the last one you use.")
                                  .arg(k)
                                  .arg(m_old.items.size()),
                              MsgButtons::Ok, MsgIcon::Exclamation, QStringLiteral("QEP"));
            if (m_rowsPerPage > 0) {
                // Turns to the page of the refused position: with 5 rows to a page, position 8
                // gives offset 5 and row 2.
                m_offset = m_rowsPerPage * ((k - 1) / m_rowsPerPage);
                setPaging();
                showPage();
                focusRow(k - m_offset - 1);
            }
            return;
        }
        numbers << v;
    }
    QChar target = m_current;
    // Asks until there is a letter to write to: the current one, one without a structure file, or
    // one the user agrees to replace. An empty answer stands for the current letter.
    for (;;) {
        QString answer = prompts()
                             .input(QStringLiteral("Current file name is, \n") + m_current
                                        + QStringLiteral("\nEnter new file name or press\nEnter to select current name."),
                                    QStringLiteral("QEP"))
                             .trimmed()
                             .toUpper();
        if (answer.isEmpty())
            answer = QString(m_current);
        // A name that is not one letter would write a file no screen offers, or one outside
        // the data folder.
        if (!acceptEntry(answer, EntryCheck::code(databaseLetterCodes(), QStringLiteral("a database letter from A to Z"))))
            continue;
        target = answer.at(0);
        if (target == m_current || !fileExists(UserDatabaseStructure::fileName(s.DataPath, target, m_year)))
            break;
        if (askReplace(answer))
            break;
    }
    StructureSave req;
    req.dataPath = s.DataPath;
    req.letter = target;
    req.yearCode = m_year;
    // The numbers stand in the new order: 3, 1, 2 puts old item 3 first.
    req.newStructure = reorderedStructure(m_old, numbers);
    req.structureBytes = req.newStructure.definitionBytes();
    const QString targetName = UserDatabaseStructure::fileName(s.DataPath, target, m_year);
    // Only under the current letter is there data laid out by m_old, so the conversion is asked
    // for here alone. The origins are the typed numbers themselves, saying which old item each new
    // one comes from.
    if (target == m_current) {
        req.structureAsRead = m_asRead;
        req.convert = true;
        req.oldStructure = m_old;
        req.origins = numbers;
    } else {
        // Replaced as the user found it, or made new where there was none.
        req.structureAsRead = fileBytesNow(targetName);
    }
    s.CurrentFileName = UserDatabaseStructure::shownName(target, m_year);
    StructureSaveOutcome outcome = StructureSaveOutcome::Saved;
    // Tries again only for another letter whose file appeared or changed after it was looked at,
    // and only if the user agrees to replace it; the bytes are then read anew for the next try.
    // For the current letter a change ends the loop, since the numbers were chosen from items that
    // may no longer be there.
    for (;;) {
        if (runStep(1, [&] { outcome = saveStructure(req); }) != StepOutcome::Done)
            return;
        // Another letter, made or changed on another machine since it was looked at: asked
        // about as one found there.
        if (outcome != StructureSaveOutcome::ChangedElsewhere || target == m_current || !fileExists(targetName)
            || !askReplace(QString(target)))
            break;
        req.structureAsRead = fileBytesNow(targetName);
    }
    if (outcome == StructureSaveOutcome::ChangedElsewhere)
        prompts().message(s.CurrentFileName + QStringLiteral(" was changed on another machine while you worked on it.  "
                                                             "Your changes were not saved; choose it again to see it as it now stands."),
                          MsgButtons::Ok, MsgIcon::Exclamation, QStringLiteral("QEP"));
    // Reached whether or not the structure was written. Choosing the letter again reads it afresh.
    quit();
}

// Asked before the save when the chosen letter has a structure, and again if one turns up during
// it. Anything but Yes keeps the file.
bool FRMDBMS::askReplace(const QString& letter) {
    return prompts().message(QStringLiteral("The file ") + letter + QStringLiteral(" already exists. Are you sure you want to replace it?"),
                             MsgButtons::YesNo, MsgIcon::Critical, QStringLiteral("QEP"), 1)
           == MsgYes;
}

// Returns to the letters and drops the typed numbers without a question; it also closes each save
// that was carried through.
void FRMDBMS::quit() {
    showLetters(true);
    sscquit->setEnabled(false);
    sscsave->setEnabled(false);
    for (int r = 0; r < kRows; ++r) {
        txtbk[r]->setEnabled(false);
        txtbk[r]->clear();
        lbloldnu[r]->clear();
        lbloldlab[r]->clear();
        lblstud[r]->clear();
    }
    m_old = UserDatabaseStructure();
    NewNumberList.clear();
    // The count goes to 0 along with the list, because storePage(), showPage() and lastTyped() use
    // it as their limit when they index the list, which is now empty.
    m_count = 0;
    scanLetters();
}

} // namespace qm
