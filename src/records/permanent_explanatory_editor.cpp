/*
 * Lets the user pick a class year and edit its explanatory text through a column of boxes that
 * show one page of ExplanatoryLines. edit loads the lines of the chosen year; from then on
 * storePage copies the boxes into the lines and showPage copies the lines into the boxes. A step
 * that moves PageOffset or shifts lines calls storePage first, or the typing on show would be
 * lost. save writes the lines under m_key and brings back the year panel, where duplicate writes
 * the same lines for another year. The event filter turns keys, clicks and focus changes into
 * these steps.
 */
#include "records/permanent_explanatory_editor.h"
#include "base/file_names.h"
#include "base/runtime_numbers.h"
#include "base/text_file.h"
#include "platform/prompts.h"
#include "records/data/permanent_explanatory_text.h"
#include "records/data/permanent_record.h"
#include "records/record_card_year_chooser.h"
#include "shell/error_screen.h"
#include "shell/globals.h"
#include "shell/grid_cells.h"
#include "shell/screen_services.h"
#include "shell/widget_helpers.h"
#include <QFocusEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace qm {

namespace {
// Cuts spaces from the right end only, so "  ab  " gives "  ab"; a string of nothing but spaces
// gives an empty one.
QString trimmedRight(const QString& s) {
    qsizetype n = s.size();
    while (n > 0 && s.at(n - 1) == u' ')
        --n;
    return s.left(n);
}
} // namespace

FRMRCET::FRMRCET(QWidget* parent) : QepScreen(parent) {
    setObjectName(QStringLiteral("FRMRCET"));
    setWindowTitle(QStringLiteral("Quillmere"));
    setClosePrompt(ClosePrompt::AskSave);
    auto* outer = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;

    FRMopen = new QFrame(this);
    FRMopen->setObjectName(QStringLiteral("FRMopen"));
    FRMopen->setFrameShape(QFrame::Panel);
    FRMopen->setFrameShadow(QFrame::Raised);
    auto* year = new QGridLayout(FRMopen);
    chooser = new ClassYearChooser(FRMopen);
    Image1 = makeLogo(FRMopen, QStringLiteral("Image1"));
    CMDedit = namedButton(FRMopen, QStringLiteral("CMDedit"), QStringLiteral("&Edit"));
    CMDQUIT = namedButton(FRMopen, QStringLiteral("CMDQUIT"), QStringLiteral("&Quit"));
    cmdsave = namedButton(FRMopen, QStringLiteral("cmdsave"), QStringLiteral("&Save"), QStringLiteral("Saves the text for the year chosen"));
    lblsave = namedLabel(FRMopen, QString(), QStringLiteral("lblsave"));
    lblsave->setWordWrap(true);
    year->addWidget(Image1, 0, 0, 2, 1);
    year->addWidget(chooser, 0, 1, 1, 3);
    year->addWidget(lblsave, 1, 1, 1, 3);
    year->addWidget(CMDedit, 2, 1);
    year->addWidget(cmdsave, 2, 2);
    year->addWidget(CMDQUIT, 2, 3);
    left->addWidget(FRMopen);

    auto* text = new QVBoxLayout;
    lblpage = namedLabel(this, QString(), QStringLiteral("lblpage"));
    lblpage->setAlignment(Qt::AlignRight);
    text->addWidget(lblpage);
    const QFontMetrics fm(font());
    for (int i = 0; i < PageSize; ++i) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QStringLiteral("txtbk"));
        e->setProperty("index", i);
        e->setMaxLength(76);
        e->setMinimumWidth(fm.horizontalAdvance(QString(72, u'n')));
        e->installEventFilter(this);
        lightSaveOnEdit(this, e);
        txtbk << e;
        selectWholeOnClick(e);
        text->addWidget(e);
        if (i == 4) {
            Label4 = namedLabel(this, QStringLiteral("Explanatory Text"), QStringLiteral("Label4"));
            Label4->setAlignment(Qt::AlignCenter);
            text->addWidget(Label4);
        }
    }
    // Tab follows the order of the lines, and setTabOrder works on pairs, so the loop stops one
    // short of the last box.
    for (int i = 0; i + 1 < PageSize; ++i)
        setTabOrder(txtbk[i], txtbk[i + 1]);
    Label1 = namedLabel(this,
                        QStringLiteral("The text you enter here will appear at the end of your transcripts.  Each year can have "
                                       "unique text or you can save the same text for multiple years.  [Note:  You should print "
                                       "out a few transcripts to check that you do not exceed the length of the page.]"),
                        QStringLiteral("Label1"));
    Label1->setWordWrap(true);
    text->addWidget(Label1);
    text->addStretch();
    left->addLayout(text);
    outer->addLayout(left, 1);

    sspcontrol = new QFrame(this);
    sspcontrol->setObjectName(QStringLiteral("sspcontrol"));
    sspcontrol->setFrameShape(QFrame::StyledPanel);
    auto* bar = new QVBoxLayout(sspcontrol);
    QEPPIX = makeLogo(sspcontrol, QStringLiteral("QEPPIX"));
    bar->addWidget(QEPPIX);
    sscfirst = namedButton(sspcontrol, QStringLiteral("sscfirst"), QStringLiteral("&First"));
    sscback = namedButton(sspcontrol, QStringLiteral("sscback"), QStringLiteral("&Back"));
    sscnext = namedButton(sspcontrol, QStringLiteral("sscnext"), QStringLiteral("&Next"));
    ssclast = namedButton(sspcontrol, QStringLiteral("ssclast"), QStringLiteral("&Last"));
    sscinsert = namedButton(sspcontrol, QStringLiteral("sscinsert"), QStringLiteral("&Insert"), QStringLiteral("Inserts a blank line"));
    sscdelete = namedButton(sspcontrol, QStringLiteral("sscdelete"), QStringLiteral("&Delete"), QStringLiteral("Deletes the line"));
    sscquit = namedButton(sspcontrol, QStringLiteral("sscquit"), QStringLiteral("&Quit"), QStringLiteral("Return to main menu"));
    sscsave = namedButton(sspcontrol, QStringLiteral("sscsave"), QStringLiteral("&Save"), QStringLiteral("Saves the text"));
    for (QPushButton* b : {sscnext, sscback, sscfirst, ssclast, sscinsert, sscdelete, sscsave, sscquit})
        bar->addWidget(b);
    bar->addStretch();
    MhState4 = makeInsertModeIndicator(sspcontrol);
    MhState4->setObjectName(QStringLiteral("MhState4"));
    bar->addWidget(MhState4);
    outer->addWidget(sspcontrol);
    // Tab out of the last box lands on sscnext, whose focus event the filter turns into a page
    // step; this link is what makes Tab run on from page to page.
    setTabOrder(txtbk.last(), sscnext);
    installLogo(QEPPIX);
    // Both logos act alike; the base class watches one, this screen the other.
    Image1->installEventFilter(this);
    Image1->setToolTip(logoTip());
    sscnext->installEventFilter(this);

    connect(CMDedit, &QPushButton::clicked, this, &FRMRCET::edit);
    connect(CMDQUIT, &QPushButton::clicked, this, [this] { CloseFormToMenu(this); });
    connect(sscquit, &QPushButton::clicked, this, [this] { CloseFormToMenu(this); });
    connect(cmdsave, &QPushButton::clicked, this, &FRMRCET::duplicate);
    connect(sscsave, &QPushButton::clicked, this, &FRMRCET::save);
    connect(sscnext, &QPushButton::clicked, this, &FRMRCET::stepNext);
    connect(sscback, &QPushButton::clicked, this, &FRMRCET::stepBack);
    connect(sscfirst, &QPushButton::clicked, this, &FRMRCET::stepFirst);
    connect(ssclast, &QPushButton::clicked, this, &FRMRCET::stepLast);
    connect(sscinsert, &QPushButton::clicked, this, &FRMRCET::insertLine);
    connect(sscdelete, &QPushButton::clicked, this, &FRMRCET::deleteLine);
    // Filled here so that code indexing up to LineLimit - 1 finds an entry even before edit has
    // read a file.
    for (int i = 0; i < LineLimit; ++i)
        ExplanatoryLines << QString(ExplanatoryTextFile::kWidth, u' ');
}

FRMRCET::~FRMRCET() = default;

// Puts the screen in its state before a year is chosen: the boxes and the side buttons are off
// until edit turns them on, and the duplicate button with its message stays hidden until a save.
void FRMRCET::load() {
    PageOffset = 0;
    for (QPushButton* b : {sscfirst, sscback, sscnext, ssclast, sscinsert, sscdelete, sscquit, sscsave})
        b->setEnabled(false);
    for (QLineEdit* e : txtbk) {
        e->clear();
        e->setEnabled(false);
    }
    cmdsave->setVisible(false);
    lblsave->setVisible(false);
    const ProgramState& st = qep();
    // Under another option code the title and the chooser's default year are left as they are.
    if (st.OptionCode.str() != u"RCET")
        return;
    setWindowTitle(QStringLiteral("QEP - Permanent Record Cards Explanatory Text '") + st.CurrentYearCode.str());
    chooser->setDefaultFromYearCode(st.CurrentYearCode.str());
}

// Checks the key built from the chooser and item 2 before storing it. m_year and m_key change only
// on success, so a refused choice leaves the former year in force for save.
bool FRMRCET::chooseYear() {
    const QString key = chooser->key(qep().item(2));
    // The key becomes part of a folder and file name, so it must be three characters that
    // isSafeNamePart accepts.
    if (key.size() != 3 || !isSafeNamePart(key)) {
        prompts().message(QStringLiteral("The school code cannot name a class year's folder; check the school code of the ID file."),
                          MsgButtons::Ok, MsgIcon::Exclamation, QStringLiteral("QEP"));
        return false;
    }
    m_year = chooser->yearText().right(2);
    m_key = key;
    return true;
}

// Opens the chosen year's text on its first page. The year panel is hidden while the text is
// edited and comes back after a save.
void FRMRCET::edit() {
    if (!chooseYear())
        return;
    FRMopen->setVisible(false);
    for (QLineEdit* e : txtbk)
        e->setEnabled(true);
    sscquit->setEnabled(true);
    const QString dataPath = qep().DataPath;
    // Blanked before the read, so a step that fails before assigning the lines leaves 25 blank
    // ones to show.
    for (QString& l : ExplanatoryLines)
        l = QString(ExplanatoryTextFile::kWidth, u' ');
    bool anyRead = false;
    qep().CurrentFileName = QStringLiteral("PERMRECT.") + m_key;
    runStep(4, [&] {
        PermanentRecordFile::makeFolder(dataPath, m_key);
        const QString name = ExplanatoryTextFile::storedName(dataPath, m_key);
        // True only if the file exists and holds at least one line; it decides whether First and
        // Last are offered at once.
        anyRead = fileExists(name) && !readTextLines(name).isEmpty();
        // The list returned must have LineLimit entries, because showPage and storePage index it
        // without a check of its size.
        ExplanatoryLines = ExplanatoryTextFile::read(name);
    });
    PageOffset = 0;
    showPage();
    if (anyRead) {
        sscfirst->setEnabled(true);
        ssclast->setEnabled(true);
    }
    sscnext->setEnabled(true);
    // Taking the focus runs focusCell(0), which turns Insert and Delete on.
    txtbk[0]->setFocus();
}

// Number of boxes that have a line behind them: 10 at offsets 0 and 10, but min(10, 25 - 20) = 5
// at offset 20. Loops over the lines stop here to stay inside the list.
int FRMRCET::visibleCells() const { return std::min(PageSize, LineLimit - PageOffset); }

// Must run while PageOffset still names the page on show, or the text would land on another page's
// lines. fitLine takes each box's text to the form the list holds. Boxes past visibleCells are
// skipped, as they keep old text from a fuller page.
void FRMRCET::storePage() {
    for (int i = 0; i < visibleCells(); ++i)
        ExplanatoryLines[PageOffset + i] = ExplanatoryTextFile::fitLine(txtbk[i]->text());
}

void FRMRCET::showPage() {
    // Leading blanks are part of the text; only the padding at the end is left off.
    for (int i = 0; i < PageSize; ++i) {
        const bool shown = i < visibleCells();
        txtbk[i]->setVisible(shown);
        if (shown)
            txtbk[i]->setText(trimmedRight(ExplanatoryLines[PageOffset + i]));
    }
    // Offsets 0, 10 and 20 give pages 1, 2 and 3.
    lblpage->setText(QStringLiteral("Page ") + numberText(PageOffset / PageSize + 1));
}

// Brings the buttons and boxes into line with a PageOffset that has just changed; the caller has
// already stored the old page.
void FRMRCET::afterStep() {
    // Next is on at offsets 0 and 10 and off at 20, since 20 is not below 25 - 10. stepNext has no
    // upper check of its own and relies on this.
    sscnext->setEnabled(PageOffset < LineLimit - PageSize);
    sscback->setEnabled(PageOffset > 0);
    // Only ever turned on here: after a load from an empty file First is off until a later page
    // has been reached.
    if (PageOffset > 0)
        sscfirst->setEnabled(true);
    showPage();
}

// Keeps the cursor in the same box of the new page where that box exists.
void FRMRCET::stepNext() {
    storePage();
    PageOffset += PageSize;
    afterStep();
    // The last page is shorter: from box 7 at offset 10 the step to offset 20 leaves 5 boxes, so
    // the cursor goes to box 4. The box left behind is recoloured here because focusCell will
    // repaint only the new CurrentCell.
    if (CurrentCell >= visibleCells()) {
        setCellBackground(txtbk[CurrentCell], cell_colors::Green);
        CurrentCell = visibleCells() - 1;
    }
    txtbk[CurrentCell]->setFocus();
}

// Needs no check of CurrentCell, since the page before a given one is a full page of ten boxes.
void FRMRCET::stepBack() {
    storePage();
    PageOffset = std::max(0, PageOffset - PageSize);
    afterStep();
    txtbk[CurrentCell]->setFocus();
}

void FRMRCET::stepFirst() {
    storePage();
    PageOffset = 0;
    afterStep();
    // Both stay off until focusCell runs for the box that takes the focus.
    sscdelete->setEnabled(false);
    sscinsert->setEnabled(false);
    clickCell(0);
    txtbk[0]->setFocus();
    CurrentCell = 0;
}

void FRMRCET::stepLast() {
    storePage();
    TextLineCount = ExplanatoryTextFile::lineCount(ExplanatoryLines);
    // Integer division rounds down to a page start: 23 lines give 22 / 10 * 10 = 20, and the
    // target box below is 23 - 20 - 1 = 2. The count must be at least 1, as 0 would make the
    // target -1.
    PageOffset = (TextLineCount - 1) / PageSize * PageSize;
    afterStep();
    if (CurrentCell >= visibleCells()) {
        setCellBackground(txtbk[CurrentCell], cell_colors::Green);
        CurrentCell = visibleCells() - 1;
    }
    const int target = TextLineCount - PageOffset - 1;
    clickCell(target);
    txtbk[target]->setFocus();
    CurrentCell = target;
}

// Opens a blank line at the cursor and moves the lines from there on down by one.
void FRMRCET::insertLine() {
    const int f = PageOffset + CurrentCell + 1;
    if (f >= LineLimit)
        return;
    storePage();
    TextLineCount = ExplanatoryTextFile::lineCount(ExplanatoryLines);
    // The last line would drop off the end: refused rather than losing its text.
    if (ExplanatoryTextFile::isText(ExplanatoryLines[LineLimit - 1])) {
        prompts().message(QStringLiteral("CAUTION - you cannot insert since\r\n your file is filled."), MsgButtons::Ok,
                          MsgIcon::Critical, QStringLiteral("QEP - Edit"));
        txtbk[CurrentCell]->setFocus();
        return;
    }
    // Runs from the end upward so that each line is copied before it is overwritten. With f = 13,
    // indexes 12 to 23 move to 13 to 24 and index 12 is then blanked.
    for (int k = LineLimit; k > f; --k)
        ExplanatoryLines[k - 1] = ExplanatoryLines[k - 2];
    ExplanatoryLines[f - 1] = QString(ExplanatoryTextFile::kWidth, u' ');
    showPage();
    txtbk[CurrentCell]->setFocus();
    sscsave->setEnabled(true);
}

void FRMRCET::deleteLine() {
    const int f = PageOffset + CurrentCell + 1;
    storePage();
    for (int k = f; k < LineLimit; ++k)
        ExplanatoryLines[k - 1] = ExplanatoryLines[k];
    ExplanatoryLines[LineLimit - 1] = QString(ExplanatoryTextFile::kWidth, u' ');
    showPage();
    txtbk[CurrentCell]->setFocus();
    sscsave->setEnabled(true);
}

// Names the year held in m_year, so chooseYear has to have run for the year just written.
void FRMRCET::setMessage() {
    lblsave->setText(QStringLiteral("You have saved this text for ") + m_year
                     + QStringLiteral(".  Select another year if you wish to duplicate this text."));
    // The colour is a runtime colour value: blue, green and red bytes from the top.
    const int v = std::max(0, m_messageColor);
    // Red is the lowest byte: the starting value 65280 gives (0, 255, 0), and after one duplicate
    // 65180 gives (156, 254, 0).
    QPalette p = lblsave->palette();
    p.setColor(QPalette::WindowText, QColor(v & 0xFF, (v >> 8) & 0xFF, (v >> 16) & 0xFF));
    lblsave->setPalette(p);
}

// Writes the lines under m_key, then turns the screen over to duplicating. A step that does not
// end as Done returns early and leaves the panel hidden, so the user stays in the text.
void FRMRCET::save() {
    CountSave();
    storePage();
    TextLineCount = ExplanatoryTextFile::lineCount(ExplanatoryLines);
    qep().CurrentFileName = QStringLiteral("PERMRECT.") + m_key;
    if (runStep(5, [&] { ExplanatoryTextFile::write(qep().DataPath, m_key, ExplanatoryLines, TextLineCount); })
        != StepOutcome::Done)
        return;
    FRMopen->setVisible(true);
    // With Edit hidden, choosing another year on the panel can only write the present text there,
    // not read that year's text over it.
    CMDedit->setVisible(false);
    cmdsave->setVisible(true);
    chooser->lblopen->setVisible(false);
    lblsave->setVisible(true);
    setMessage();
}

// Writes the text in hand for the year now chosen. chooseYear replaces m_key, so a later press of
// the side bar's Save goes to this year too.
void FRMRCET::duplicate() {
    if (!chooseYear())
        return;
    // The page on show is part of the text written.
    storePage();
    TextLineCount = ExplanatoryTextFile::lineCount(ExplanatoryLines);
    qep().CurrentFileName = QStringLiteral("PERMRECT.") + m_key;
    if (runStep(6, [&] { ExplanatoryTextFile::write(qep().DataPath, m_key, ExplanatoryLines, TextLineCount); })
        != StepOutcome::Done)
        return;
    // Shifts the message colour, so a further duplicate shows even when the wording is the same;
    // setMessage stops the value at 0.
    m_messageColor -= 100;
    setMessage();
}

void FRMRCET::clickCell(int i) { LeaveCell(this, txtbk, cell_colors::Cyan, i, CurrentCell, false); }

// Runs whenever a box gains the focus, by whatever route, and makes it the current cell.
void FRMRCET::focusCell(int i) {
    // The old box has to be repainted before CurrentCell moves on.
    setCellBackground(txtbk[CurrentCell], cell_colors::Cyan);
    CurrentCell = i;
    txtbk[i]->selectAll();
    setCellBackground(txtbk[i], cell_colors::Focused);
    sscdelete->setEnabled(true);
    sscinsert->setEnabled(PageOffset + i + 1 < LineLimit);
    // Lets the next focus on sscnext turn the page; the filter sets it to NO for a mouse press.
    CellFocusMark = QStringLiteral("YES");
}

// Returns true when the key has been used up, which keeps it from the line edit.
bool FRMRCET::cellKey(int i, QKeyEvent* e) {
    // A target past the boxes on show wraps to the first. CurrentCell is set by hand as well,
    // because a box that already has the focus gets no new focus event.
    auto moveTo = [&](int target) {
        if (target >= visibleCells())
            target = 0;
        clickCell(target);
        txtbk[target]->setFocus();
        CurrentCell = target;
    };
    // Down leaves the last line shown for the first; the grid's own Down does not wrap.
    const PagedCells page{.rows = PageSize, .columns = 1, .back = sscback, .next = sscnext,
                          .moveTo = moveTo,
                          .backPage = [this] { stepBack(); },
                          .nextPage = [this] { stepNext(); },
                          .firstPage = [this] { stepFirst(); },
                          .lastPage = [this] { stepLast(); }};
    if (e->key() != Qt::Key_Down && pagedCellKey(page, i, e->key()))
        return true;
    switch (e->key()) {
    case Qt::Key_Insert:
        InsertMode::instance().toggle();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter offers Save even when nothing was changed, then moves on as Down does.
        sscsave->setEnabled(true);
        [[fallthrough]];
    case Qt::Key_Down:
        // Three outcomes: the next box; from box 9 the first box of the next page; or, on the
        // short last page, from box 4 back to box 0.
        if (i + 1 < visibleCells())
            moveTo(i + 1);
        else if (i == PageSize - 1 && sscnext->isEnabled()) {
            stepNext();
            moveTo(0);
        } else if (i + 1 >= visibleCells() && i + 1 < PageSize)
            moveTo(0);
        return true;
    default:
        break;
    }
    // Zero means there is no character to check, and the line edit handles the key itself.
    int code = keyPressCode(e);
    if (code == 0)
        return false;
    CellKeyPress(this, txtbk, i, code, CurrentCell);
    // The code was not zero before the call, so zero now means that CellKeyPress has used the key
    // up.
    return code == 0;
}

bool FRMRCET::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Image1 && event->type() == QEvent::MouseButtonPress) {
        auto* me = static_cast<QMouseEvent*>(event);
        const auto mods = me->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
        if (me->button() != Qt::LeftButton)
            return false;
        // The modifiers must match exactly; a left press with Shift, or with two of them together,
        // is swallowed without effect.
        if (mods == Qt::ControlModifier)
            ShowControlPanel(this);
        else if (mods == Qt::AltModifier)
            PrintFormImage(this);
        else if (mods == Qt::NoModifier)
            ShowNotesScreen(this);
        return true;
    }
    // Focus on sscnext serves as the sign that the user tabbed past the last box, so it must be
    // told apart from focus given by a click.
    if (watched == sscnext) {
        if (event->type() == QEvent::MouseButtonPress)
            CellFocusMark = QStringLiteral("NO");
        if (event->type() == QEvent::FocusIn) {
            // The focus a mouse press gives comes before the press itself reaches this filter.
            if (static_cast<QFocusEvent*>(event)->reason() == Qt::MouseFocusReason)
                CellFocusMark = QStringLiteral("NO");
            // After a mouse press the clicked signal calls stepNext, and stepping here as well
            // would turn two pages.
            if (CellFocusMark == u"YES" && sscnext->isEnabled())
                stepNext();
            // This runs focusCell(0), which sets the mark to YES again; that is why the press
            // arriving afterwards has to set NO once more.
            txtbk[0]->setFocus();
        }
        return QepScreen::eventFilter(watched, event);
    }
    auto* cell = qobject_cast<QLineEdit*>(watched);
    const int i = cell ? int(txtbk.indexOf(cell)) : -1;
    if (i >= 0) {
        switch (event->type()) {
        case QEvent::FocusIn:
            focusCell(i);
            break;
        case QEvent::MouseButtonRelease:
            clickCell(i); // after the focus rule, as a click follows the focus it gives
            break;
        case QEvent::KeyPress:
            if (cellKey(i, static_cast<QKeyEvent*>(event)))
                return true;
            break;
        default:
            break;
        }
    }
    return QepScreen::eventFilter(watched, event);
}

} // namespace qm
