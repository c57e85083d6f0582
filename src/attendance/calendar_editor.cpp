/*
 * Edits a school year's calendar as a grid of 190 date cells coloured by quarter, with four
 * quarter-end boxes beside it. load() creates the CalendarModel, which holds the dates and quarter
 * ends; until then the event handlers have to allow for a null model. Typing goes from a box into
 * the model, while Insert, Delete and Start change the model first and showCells copies it back to
 * the board. Save refuses dates out of order, collects the quarter texts, lets the model write the
 * files and closes the screen on success. Once m_closing is set, the entry checks stop asking.
 */
#include "attendance/calendar_editor.h"
#include "attendance/data/day_date_calendar.h"
#include "base/serial_dates.h"
#include "platform/prompts.h"
#include "shell/checked_entry.h"
#include "shell/error_screen.h"
#include "shell/form_position.h"
#include "shell/globals.h"
#include "shell/grid_cells.h"
#include "shell/screen_services.h"
#include "shell/widget_helpers.h"
#include "shell/readable_colours.h"
#include <QApplication>
#include <QFocusEvent>
#include <QFontDatabase>
#include <QFrame>
#include <QHash>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>
#include <array>

namespace qm {

namespace {
// 190 cells at ten to a row make 19 rows. The cells past the fourth quarter's end exist but are
// hidden, so that end can be raised without building anything new.
constexpr int kCalendarCells = 190;
constexpr int kPerRow = 10;

const QColor kHighlight(192, 192, 255);
// label is the text colour of the day number, cell the background of the date box.
struct QuarterColours {
    QColor label;
    QColor cell;
};
const QuarterColours kQuarterColours[5] = {
    {QColor(128, 0, 0), QColor(255, 0, 0)},   {QColor(64, 0, 64), QColor(255, 0, 255)},
    {QColor(0, 128, 0), QColor(0, 255, 0)},   {QColor(128, 64, 0), QColor(255, 255, 0)},
    {QColor(255, 0, 0), QColor(255, 192, 192)}, // after the fourth quarter (hidden)
};

// This text and the next differ in their last sentence: this one is shown in a message box with a
// Cancel button, the other in the start frame, whose button says Quit.
const char* kCautionAsk =
    "CAUTION: Your calendar already exists. If you choose to continue, you will be destroying the existing "
    "relationship between your days and dates.  If you have recorded any attendance for the year, your records may "
    "become a nightmare to fix!!!! I suggest you DO NOT PROCEED - click CANCEL now.";
const char* kCautionFrame =
    "CAUTION: Your calendar already exists. If you choose to continue, you will be destroying the existing "
    "relationship between your days and dates.  If you have recorded any attendance for the year, your records may "
    "become a nightmare to fix!!!! I suggest you DO NOT PROCEED - click QUIT now.";
const char* kNoCalendar =
    "A day-date calendar does not exist.  Please enter the DATE that school starts then press the START button.  I "
    "will create a beginning school calendar.  You should delete all known holidays.";

QString dateFormatPrompt(const QString& typed) {
    return QStringLiteral("Error in date format.\nYou entered ") + typed + QStringLiteral(".\nPlease enter as MM/DD");
}

// Scales a font's size by f; false when it can go no smaller and still be read.
bool scaleFont(QFont& font, double f) {
    // A font set in pixels reports a point size of -1, so the size has to be scaled in whichever
    // unit the font uses.
    if (font.pointSizeF() > 0) {
        // The floor of 6 points never enlarges a font: at 10 points a factor of 0.9 gives 9, at
        // 6.5 a factor of 0.8 gives 6, and at 6 the result is not smaller, so the font is left
        // alone and false comes back.
        const double size = std::max(6.0, font.pointSizeF() * f);
        if (size >= font.pointSizeF())
            return false;
        font.setPointSizeF(size);
    } else {
        // Cutting to a whole number makes even a mild factor count: 12 pixels times 0.97 is 11.64,
        // which becomes 11.
        const int size = std::max(8, int(font.pixelSize() * f));
        if (size >= font.pixelSize())
            return false;
        font.setPixelSize(size);
    }
    return true;
}

// The height the days' rows have: the window's room on its screen less the layouts' margins.
int roomForDays(const QWidget* screen, const QLayout* outer, const QLayout* grid) {
    const QMargins a = outer->contentsMargins(), b = grid->contentsMargins();
    return roomOnScreen(screen).height() - a.top() - a.bottom() - b.top() - b.bottom();
}

} // namespace

// Lays out the board, the side column and the hidden start frame, without reading any calendar;
// the boxes stay empty until load(). The fonts have to be settled before the cells are added,
// since each cell's rectangle is computed from the measured sizes.
FRMATED::FRMATED(QWidget* parent) : QepScreen(parent) {
    setObjectName(QStringLiteral("FRMATED"));
    setClosePrompt(ClosePrompt::AskSaveQuit);
    QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    setFont(fixed);
    const int charW = QFontMetrics(fixed).horizontalAdvance(u'W');

    auto* outer = new QHBoxLayout(this);
    auto* gridHost = new QWidget(this);
    auto* grid = new QGridLayout(gridHost);
    // The days are drawn by one board: a day's box is made only when it is reached.
    m_board = new CellBoard(gridHost);
    // Every row of days stands on the screen: where the font's lines are too tall for the
    // screen's height, the days take a smaller size of it.
    QFont dayFont = fixed;
    QFont small = fixed;
    small.setPointSizeF(fixed.pointSizeF() * 0.8);
    // The day numbers are small: bold, their strokes are drawn in their full colour.
    small.setBold(true);
    int boxH = 0;
    QSize numberSize;
    // Captures by reference and overwrites boxH and numberSize, so it must run again after each
    // font change; otherwise the loop below would test old heights.
    const auto measure = [&] {
        boxH = m_board->boxSizeHint(dayFont).height();
        numberSize = m_board->labelSizeHint(small, QString::number(kCalendarCells));
    };
    measure();
    // Rounds up, so that a last row only partly filled would still be counted: (190 + 9) / 10 is
    // 19.
    constexpr int kRows = (kCalendarCells + kPerRow - 1) / kPerRow;
    const int room = roomForDays(this, outer, grid);
    // Text heights do not follow the font size exactly, hence several tries instead of one
    // calculation. Eight tries bound the loop, and it ends sooner when neither font can shrink.
    for (int tries = 0; tries < 8 && kRows * (numberSize.height() + boxH) > room; ++tries) {
        // The 0.97 aims a little under the room. With 570 pixels of room and 19 rows of 36, which
        // need 684, f is about 0.81 and the next try aims at about 553.
        const double f = 0.97 * room / (kRows * (numberSize.height() + boxH));
        // Both fonts are scaled before either result is tested. Put straight into the condition,
        // the second call would be skipped whenever the first had succeeded.
        const bool boxesSmaller = scaleFont(dayFont, f);
        const bool numbersSmaller = scaleFont(small, f);
        if (!boxesSmaller && !numbersSmaller)
            break;
        measure();
    }
    m_board->setFont(dayFont);
    const int boxW = QFontMetrics(dayFont).horizontalAdvance(u'W') * 6 + 8;
    const int colW = std::max(boxW, numberSize.width());
    const int rowH = numberSize.height() + boxH;
    constexpr int kSpacing = 4;
    // k counts from 0 and the day shown from 1: k = 23 lies in column 3 of row 2 and is labelled
    // 24.
    for (int k = 0; k < kCalendarCells; ++k) {
        const int x = (k % kPerRow) * (colW + kSpacing);
        const int y = (k / kPerRow) * rowH;
        // The label goes in before its box, for each day alike. The maker below depends on this
        // order when it turns a board index back into a day.
        const int l = m_board->addCell(CellBoard::Kind::Label, QRect(x, y, colW, numberSize.height()), QStringLiteral("lblbk"));
        m_board->setText(l, QString::number(k + 1));
        m_board->setCellFont(l, small);
        const int e = m_board->addCell(CellBoard::Kind::Box, QRect(x, y + numberSize.height(), boxW, boxH), QStringLiteral("txtbk"));
        m_board->setCellMaxLength(e, 5); // "MM-DD"
        lblbk.append(m_board, l);
        txtbk.append(m_board, e);
    }
    m_board->setMaker([this](int index, QWidget* made) {
        // Two board cells belong to each day, so indexes 46 and 47 both give k = 23.
        const int k = index / 2;
        made->setProperty("index", k);
        // Labels pass through here too; the cast gives null for them and they get nothing beyond
        // the index property.
        auto* e = qobject_cast<QLineEdit*>(made);
        if (!e)
            return;
        e->installEventFilter(this);
        selectWholeOnClick(e);
        // A day's date, checked by the question that asks until it is one, when the day is
        // left and before a save; a date pasted past the box's room is not cut.
        commasBecomeBackslashes(e);
        // The check can report true because checkCell keeps asking until it has a date, and leaves
        // nothing for the caller to refuse.
        checkEntryOn(e, EntryCheck::monthDay(QStringLiteral("Day %1").arg(k + 1)).withOwnCheck([this, k](QLineEdit*) {
            checkCell(k);
            return true;
        }));
        // Typed, pasted or dropped: the day's date changed.
        connect(e, &QLineEdit::textEdited, this, [this, k](const QString& t) {
            // There is no model before load(), and an edit then has nowhere to go.
            if (m_model)
                m_model->cells[k] = t;
            enableSave();
        });
    });
    grid->addWidget(m_board, 0, 0, Qt::AlignLeft | Qt::AlignTop);
    outer->addWidget(gridHost);

    auto* side = new QVBoxLayout;
    side->addWidget(namedLabel(this, QStringLiteral("Day Quarter ENDs"), QStringLiteral("Label1")));
    auto* quarters = new QGridLayout;
    // The empty slot 0 lets the boxes be numbered 1 to 4 like the quarters. quarterEnds is
    // numbered the same way, with 0 in front, but quarterTexts starts at 0, hence the q - 1
    // wherever both are used.
    txtque << nullptr;
    const char* names[4] = {"1st", "2nd", "3rd", "4th"};
    for (int q = 1; q <= 4; ++q) {
        quarters->addWidget(namedLabel(this, QLatin1String(names[q - 1])), q - 1, 0);
        auto* box = new QLineEdit(this);
        box->setObjectName(QStringLiteral("txtque"));
        box->setProperty("index", q);
        box->setFixedWidth(charW * 4 + 10);
        box->installEventFilter(this);
        // textEdited reports the person's typing and not setText, so filling the boxes in load()
        // does not enable Save.
        connect(box, &QLineEdit::textEdited, this, &FRMATED::enableSave);
        // The four ends checked together when one is left, and before a save: a value put
        // right is shown and the save waits for the next press.
        checkEntryOn(box, EntryCheck::text(0, QStringLiteral("%1 quarter end").arg(QLatin1String(names[q - 1])))
                              .withOwnCheck([this](QLineEdit*) { return checkQuarterBoxes(); }));
        quarters->addWidget(box, q - 1, 1);
        txtque << box;
    }
    side->addLayout(quarters);
    side->addSpacing(12);
    sscsave = namedButton(this, QStringLiteral("sscsave"), QStringLiteral("&Save"));
    sscinsert = namedButton(this, QStringLiteral("sscinsert"), QStringLiteral("&Ins"));
    sscdelete = namedButton(this, QStringLiteral("sscdelete"), QStringLiteral("&Del"));
    sscnewc = namedButton(this, QStringLiteral("sscnewc"), QStringLiteral("&New Cal"));
    sscquit = namedButton(this, QStringLiteral("sscquit"), QStringLiteral("&Quit"));
    for (QPushButton* b : {sscsave, sscinsert, sscdelete, sscnewc, sscquit})
        side->addWidget(b);
    // Ins and Del act on the current day, so they wait for cellFocused to set one; Save waits for
    // a change.
    for (QPushButton* b : {sscsave, sscinsert, sscdelete})
        b->setEnabled(false);
    side->addStretch();
    MhState4 = makeInsertModeIndicator(this);
    MhState4->setObjectName(QStringLiteral("MhState4"));
    side->addWidget(MhState4);
    QEPPIX = makeLogo(this);
    installLogo(QEPPIX);
    side->addWidget(QEPPIX, 0, Qt::AlignHCenter);
    outer->addLayout(side);

    // The new-calendar frame lies over the grid until a start date is given.
    FRMstart = new QFrame(this);
    FRMstart->setObjectName(QStringLiteral("FRMstart"));
    FRMstart->setFrameShape(QFrame::Box);
    FRMstart->setLineWidth(2);
    FRMstart->setAutoFillBackground(true);
    auto* fl = new QVBoxLayout(FRMstart);
    auto* top = new QHBoxLayout;
    Image1 = makeLogo(FRMstart, QStringLiteral("Image1"));
    Image1->installEventFilter(this);
    top->addWidget(Image1, 0, Qt::AlignTop);
    Label7 = namedLabel(FRMstart, QLatin1String(kNoCalendar), QStringLiteral("Label7"));
    Label7->setWordWrap(true);
    Label7->setMinimumWidth(charW * 40);
    top->addWidget(Label7, 1);
    fl->addLayout(top);
    auto* row = new QHBoxLayout;
    txtstdat = new QLineEdit(QStringLiteral("MM/DD"), FRMstart);
    txtstdat->setObjectName(QStringLiteral("txtstdat"));
    txtstdat->setFixedWidth(charW * 9 + 10);
    txtstdat->installEventFilter(this);
    cmdstart = namedButton(FRMstart, QStringLiteral("cmdstart"), QStringLiteral("&Start"));
    cmdquit = namedButton(FRMstart, QStringLiteral("cmdquit"), QStringLiteral("&Quit"));
    row->addWidget(txtstdat);
    row->addWidget(cmdstart);
    row->addWidget(cmdquit);
    row->addStretch();
    fl->addLayout(row);
    // NewCalendar shows the frame, either from load() when no calendar could be read or from the
    // New Cal button.
    FRMstart->hide();

    connect(sscsave, &QPushButton::clicked, this, &FRMATED::Save);
    connect(sscinsert, &QPushButton::clicked, this, &FRMATED::Insert);
    connect(sscdelete, &QPushButton::clicked, this, &FRMATED::Delete);
    connect(sscnewc, &QPushButton::clicked, this, &FRMATED::NewCalendar);
    connect(sscquit, &QPushButton::clicked, this, &FRMATED::Quit);
    connect(cmdstart, &QPushButton::clicked, this, &FRMATED::Start);
    connect(cmdquit, &QPushButton::clicked, this, &FRMATED::Quit);
}

FRMATED::~FRMATED() = default;

// Must run before the screen is used, since it creates the model the other methods work on. The
// option code ASEC selects the after-school calendar, any other code the attendance one; the file
// name and the title follow the same choice.
void FRMATED::load() {
    ProgramState& s = qep();
    const bool afterSchool = s.OptionCode == u"ASEC";
    const QString year = s.CurrentYearCode;
    m_model = std::make_unique<CalendarModel>(afterSchool ? CalendarKind::AfterSchool : CalendarKind::Attendance,
                                              s.DataPath, year);
    s.CurrentFileName = afterSchool ? QStringLiteral("DAYCDATE.L") : QStringLiteral("DAYDATE.L");
    setWindowTitle((afterSchool ? QStringLiteral("QEP - After School Day-Date Calendar '")
                                : QStringLiteral("QEP - Day-Date Calendar '"))
                   + year);
    const bool read = m_model->load();
    if (!read) {
        NewCalendar();
        // Four quarters of 45 days give a 180-day year, so days 181 to 190 start hidden. The texts
        // are set with the numbers because the boxes are filled from the texts just below.
        m_model->quarterEnds = {0, 45, 90, 135, 180};
        m_model->quarterTexts = {QStringLiteral("45"), QStringLiteral("90"), QStringLiteral("135"), QStringLiteral("180")};
    }
    for (int q = 1; q <= 4; ++q)
        txtque[q]->setText(m_model->quarterTexts[size_t(q - 1)]);
    showCells();
}

// isHidden is asked, not isVisible, because a frame already shown inside a window that is not yet
// on the screen still needs placing.
void FRMATED::resizeEvent(QResizeEvent* event) {
    QepScreen::resizeEvent(event);
    // A hidden frame is placed when NewCalendar shows it.
    if (!FRMstart->isHidden())
        placeStartFrame();
}

// Leaves a third of the spare room to the left and above: a frame 600 wide in a 900 wide window
// starts at x 100. The lower limit of 0 keeps the top left corner in sight when the frame is
// larger than the window.
void FRMATED::placeStartFrame() {
    FRMstart->adjustSize();
    FRMstart->move(qMax(0, (width() - FRMstart->width()) / 3), qMax(0, (height() - FRMstart->height()) / 3));
}

// Focus leaves the boxes while a screen closes; with this set, that no longer brings up questions
// about dates or quarters.
void FRMATED::unload() { m_closing = true; }

// Copies the model to the board, then recolours, which also decides what is shown. A day the model
// has no entry for gets an empty text.
void FRMATED::showCells() {
    for (int k = 0; k < kCalendarCells; ++k)
        m_board->setText(txtbk.boardIndex(k), m_model->cells.value(k));
    colourGrid();
}

// A quarter runs from the day after the previous end up to and including its own end. With ends at
// 45 and 90, cell 44 is day 45 and has the first colour, cell 45 is day 46 and has the second.
QColor FRMATED::cellColour(int i) const {
    const int day = i + 1;
    for (int q = 1; q <= 4; ++q)
        if (day > m_model->quarterEnds[size_t(q - 1)] && day <= m_model->quarterEnds[size_t(q)])
            return kQuarterColours[q - 1].cell;
    return kQuarterColours[4].cell;
}

// Sets colour, visibility and enabling of all the cells from the model's quarter ends, so it has
// to run after any change to them.
void FRMATED::colourGrid() {
    const int q4 = m_model->quarterEnds[4];
    // One palette per quarter, not one built per cell.
    std::array<QPalette, 5> labelPalettes;
    std::array<QPalette, 5> cellPalettes;
    // Cell 0 supplies the palette for the other roles. It does not matter if it is highlighted at
    // the moment, because the one role that differs is overwritten for each quarter.
    const QPalette labelBase = m_board->cellPalette(lblbk.boardIndex(0));
    const QPalette cellBase = m_board->cellPalette(txtbk.boardIndex(0));
    for (int q = 0; q < 5; ++q) {
        labelPalettes[size_t(q)] = labelBase;
        // Each quarter keeps its hue, darkened where it would not read on the board; with room to
        // spare, since on a small screen the numbers take a small font whose thin strokes are
        // drawn lighter than their colour.
        labelPalettes[size_t(q)].setColor(QPalette::WindowText,
                                          readableOn(kQuarterColours[q].label, labelBase.color(QPalette::Window), 5.5));
        cellPalettes[size_t(q)] = cellBase;
        cellPalettes[size_t(q)].setColor(QPalette::Base, kQuarterColours[q].cell);
    }
    for (int k = 0; k < kCalendarCells; ++k) {
        const int day = k + 1;
        // Stays 4, the colour set for days after the fourth quarter, when no quarter claims the
        // day.
        int q = 4;
        for (int j = 1; j <= 4; ++j)
            if (day > m_model->quarterEnds[size_t(j - 1)] && day <= m_model->quarterEnds[size_t(j)]) {
                q = j - 1;
                break;
            }
        // Hiding does not remove a date: the model keeps it, and Save's order check can still
        // report it.
        const bool shown = day <= q4;
        const int box = txtbk.boardIndex(k);
        const int number = lblbk.boardIndex(k);
        m_board->setCellShown(box, shown);
        m_board->setCellShown(number, shown);
        m_board->setCellEnabled(box, shown);
        // Null means the day's box has not been made yet, so it cannot have the focus either.
        const QWidget* made = m_board->madeWidget(box);
        // The focused day keeps its highlight through a recolouring. For the others a palette is
        // set only where the colour differs, which also clears a highlight left on a day that has
        // lost the focus.
        if (k == m_current && made && made->hasFocus())
            setBoxColour(k, kHighlight);
        else if (m_board->cellPalette(box).color(QPalette::Base) != kQuarterColours[q].cell)
            m_board->setCellPalette(box, cellPalettes[size_t(q)]);
        if (m_board->cellPalette(number).color(QPalette::WindowText) != labelPalettes[size_t(q)].color(QPalette::WindowText))
            m_board->setCellPalette(number, labelPalettes[size_t(q)]);
    }
}

// Nothing turns Save off again once it is on; it stays available until the screen closes.
void FRMATED::enableSave() const { sscsave->setEnabled(true); }

void FRMATED::setBoxColour(int i, const QColor& colour) {
    QPalette p = m_board->cellPalette(txtbk.boardIndex(i));
    p.setColor(QPalette::Base, colour);
    m_board->setCellPalette(txtbk.boardIndex(i), p);
}

// An index outside the grid or a hidden day is ignored and m_current stays as it was, so a caller
// that needs the day made current regardless has to set it itself.
void FRMATED::focusCell(int i) {
    if (i < 0 || i >= kCalendarCells || !m_board->isCellShown(txtbk.boardIndex(i)))
        return;
    txtbk[i]->setFocus(Qt::OtherFocusReason);
    if (QApplication::focusWidget() != txtbk[i])
        cellFocused(i); // a window not yet active still makes the cell current
}

// The day left behind gets its quarter colour back before m_current moves on, as its index is lost
// after that. The whole date is selected, ready for cellKey to decide what a typed key does with
// it.
void FRMATED::cellFocused(int i) {
    if (m_current != i && m_current >= 0 && m_current < kCalendarCells)
        setBoxColour(m_current, cellColour(m_current));
    m_current = i;
    txtbk[i]->selectAll();
    setCellBackground(txtbk[i], kHighlight);
    sscinsert->setEnabled(true);
    sscdelete->setEnabled(true);
}

// Asks until the text passes, testing each answer like the first entry. The question takes the
// focus from the box, which would start the same check again; m_checking makes that second call
// return at once.
void FRMATED::checkCell(int i) {
    if (m_checking || m_closing || !m_model)
        return;
    m_checking = true;
    QString text = txtbk[i]->text();
    for (;;) {
        if (const auto ok = checkedCalendarCell(text, m_model->yearCode())) {
            // The accepted form can differ from what was typed. It goes into the model as well,
            // because setText does not raise the textEdited signal that normally carries an edit
            // there.
            txtbk[i]->setText(*ok);
            m_model->cells[i] = *ok;
            break;
        }
        text = prompts().input(dateFormatPrompt(text), QStringLiteral("QEP"), QString());
    }
    m_checking = false;
}

// The four texts go to the model, are checked together, and come back to the boxes as the model
// left them. On a closing screen the answer is true, so that the check does not hold up the close.
bool FRMATED::checkQuarterBoxes() {
    if (m_closing || !m_model)
        return true;
    for (int q = 1; q <= 4; ++q)
        m_model->quarterTexts[size_t(q - 1)] = txtque[q]->text();
    const bool valid = m_model->checkQuarters();
    for (int q = 1; q <= 4; ++q)
        txtque[q]->setText(m_model->quarterTexts[size_t(q - 1)]);
    if (!valid) {
        for (int b = 0; b < 10; ++b)
            QApplication::beep();
        prompts().message(QStringLiteral("Check quarters"), MsgButtons::Ok, MsgIcon::None, QStringLiteral("QEP"));
    }
    // Runs for a failed check too, so the grid matches whatever ends the model now holds.
    colourGrid();
    return valid;
}

// Handles a key pressed in day box i. True means the key is used up; false passes it on to the
// line edit, possibly after the selection has been prepared for it. Moving to another day takes
// the focus away, and so brings on the date check of the day left.
bool FRMATED::cellKey(int i, QKeyEvent* e) {
    const int q4 = m_model->quarterEnds[4];
    int target = -1;
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        enableSave();
        // From the last shown day Enter goes back to the first: with the fourth quarter ending at
        // 180, cell 179 leads to cell 0.
        target = i + 1 == q4 ? 0 : i + 1;
        break;
    case Qt::Key_Down:
        target = i + 10;
        if (target >= q4) {
            // In a 180-day year cell 175 would go to 185 and wraps to 5. When the year ends at
            // 175, cell 167 would go to 177, gets -3, and the added row makes it 7.
            target = i + 10 - 180;
            if (target < 0)
                target += 10;
        }
        // In a year of 100 days cell 95 comes out at -65, so its column is used directly and gives
        // 5.
        if (target < 0 || target >= q4) // a short year: the same column's first shown day
            target = i % kPerRow < q4 ? i % kPerRow : 0;
        break;
    case Qt::Key_Up:
        target = i - 10;
        if (target < 0) {
            // The reverse wrap: in a 180-day year cell 5 goes up to 175. When the year ends at
            // 175, cell 7 gives 177, which is hidden, and one row less makes it 167.
            target = i + 170;
            if (target >= q4)
                target -= 10;
        }
        if (target < 0 || target >= q4) { // a short year: the same column's last shown day
            // In a year of 95 days cell 7 still gives 167, so the search starts at 7 and adds rows
            // while they are shown, stopping at 87 because 97 would be past the end.
            target = i % kPerRow;
            while (target + kPerRow < q4)
                target += kPerRow;
            if (target >= q4)
                target = q4 - 1;
        }
        break;
    default: break;
    }
    if (target >= 0) {
        focusCell(target);
        return true;
    }
    if (e->key() == Qt::Key_Insert) {
        InsertMode::instance().toggle();
        return true;
    }
    const QString typed = e->text();
    // Keys without text, and control characters such as Tab or Escape, go on untouched and do not
    // enable Save. Backspace is a control character too, but it edits the date, so it is let
    // through.
    if (typed.isEmpty() || typed.at(0).unicode() < 32) {
        if (e->key() != Qt::Key_Backspace)
            return false;
    }
    enableSave();
    QLineEdit* cell = txtbk[i];
    if (InsertMode::instance().isOn() || e->key() == Qt::Key_Backspace) {
        if (cell->hasSelectedText()) {
            // Drops the selection so that the key does not wipe the whole date, and puts the
            // cursor where the selection began. The start is read first because deselect discards
            // it.
            const int start = cell->selectionStart();
            cell->deselect();
            cell->setCursorPosition(start);
        }
    } else if (!cell->hasSelectedText() && cell->cursorPosition() < cell->text().size()) {
        // Overtyping works by selecting the character after the cursor, which the line edit then
        // replaces itself. With the cursor after the 0 of 09-05, typing 8 gives 08-05, and the
        // text stays within its five characters.
        cell->setSelection(cell->cursorPosition(), 1);
    }
    // The backslash goes in here, replacing what is selected, and true keeps the comma from being
    // typed as well.
    if (typed == u",") {
        cell->insert(QStringLiteral("\\"));
        m_model->cells[i] = cell->text();
        return true;
    }
    return false;
}

// Serves the logo, the start date, the quarter ends and the day boxes, tried in that order. Events
// not used up go to the base class, so the widgets still get their normal handling.
bool FRMATED::eventFilter(QObject* watched, QEvent* event) {
    // The cells see every event of their showing and painting; only these are acted on.
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::KeyPress:
    case QEvent::FocusIn: break;
    default: return QepScreen::eventFilter(watched, event);
    }
    if (watched == Image1 && event->type() == QEvent::MouseButtonPress) {
        // Shift is masked out and makes no difference. Ctrl and Alt together equal neither single
        // modifier, so that click opens the notes screen.
        const auto mods = static_cast<QMouseEvent*>(event)->modifiers() & (Qt::ControlModifier | Qt::AltModifier);
        if (mods == Qt::ControlModifier)
            ShowControlPanel(this);
        else if (mods == Qt::AltModifier)
            PrintFormImage(this);
        else
            ShowNotesScreen(this);
        return true;
    }
    if (auto* box = qobject_cast<QLineEdit*>(watched)) {
        if (watched == txtstdat) {
            if (event->type() == QEvent::KeyPress) {
                const int k = static_cast<QKeyEvent*>(event)->key();
                if (k == Qt::Key_Return || k == Qt::Key_Enter) {
                    Start();
                    return true;
                }
            }
            return QepScreen::eventFilter(watched, event);
        }
        const int q = int(txtque.indexOf(box));
        if (q >= 1) {
            if (event->type() == QEvent::KeyPress) {
                auto* ke = static_cast<QKeyEvent*>(event);
                if (ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter) {
                    // Enter checks and recolours at once while the focus stays in the box.
                    checkQuarterBoxes();
                    return true;
                }
                if (!ke->text().isEmpty())
                    enableSave();
            }
            return QepScreen::eventFilter(watched, event);
        }
        const int i = int(txtbk.indexOf(box));
        if (i >= 0 && m_model) {
            switch (event->type()) {
            // A focus event is noted and then still passed on; a key press ends here with
            // cellKey's answer.
            case QEvent::FocusIn: cellFocused(i); break;
            case QEvent::KeyPress: return cellKey(i, static_cast<QKeyEvent*>(event));
            default: break;
            }
        }
    }
    return QepScreen::eventFilter(watched, event);
}

// Returns the focus to the start date when the window becomes active while the start frame is up.
// Activation can come before load(), hence the test for a model.
void FRMATED::changeEvent(QEvent* event) {
    QepScreen::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && m_model && m_model->newCalendarStarted()
        && FRMstart->isVisible())
        txtstdat->setFocus();
}

// The limit is tested first, so a full log leaves the calendar unchanged. The focus goes back to
// the current day afterwards, since pressing the button can have taken it away.
void FRMATED::Insert() {
    if (m_model->logFull()) {
        prompts().message(QStringLiteral("No more than 50 days can be inserted or deleted at one time.  Please save the "
                                         "calendar, then go on."),
                          MsgButtons::Ok, MsgIcon::Exclamation, QStringLiteral("QEP"));
        return;
    }
    m_model->insertDay(m_current);
    showCells();
    focusCell(m_current);
    enableSave();
}

void FRMATED::Delete() {
    if (m_model->logFull()) {
        prompts().message(QStringLiteral("No more than 50 days can be inserted or deleted at one time.  Please save the "
                                         "calendar, then go on."),
                          MsgButtons::Ok, MsgIcon::Exclamation, QStringLiteral("QEP"));
        return;
    }
    m_model->deleteDay(m_current);
    showCells();
    focusCell(m_current);
    enableSave();
}

// Shows the frame but replaces no dates: the old calendar remains in the model until Start has a
// valid date. Any answer other than OK to the caution leaves without showing the frame.
void FRMATED::NewCalendar() {
    QString message = QLatin1String(kNoCalendar);
    if (m_model->calendarExists()) {
        const int answer = prompts().message(QLatin1String(kCautionAsk), MsgButtons::OkCancel, MsgIcon::Critical,
                                             QStringLiteral("QEP"), 1);
        if (answer != MsgOk)
            return;
        message = QLatin1String(kCautionFrame);
    }
    Label7->setText(message);
    placeStartFrame();
    FRMstart->show();
    FRMstart->raise();
    m_model->setNewCalendarStarted(true);
    txtstdat->setText(QStringLiteral("MM/DD"));
    txtstdat->selectAll();
    txtstdat->setFocus();
}

// An empty text, whether in the box or as an answer, gives up and leaves the calendar as it was.
// Otherwise a negative serial means the text is no date, and the question is put again until one
// is found.
void FRMATED::Start() {
    FRMstart->hide();
    QString text = txtstdat->text();
    int serial = -1;
    for (;;) {
        if (text.isEmpty())
            return;
        serial = newCalendarStartSerial(text, m_model->yearCode());
        if (serial >= 0)
            break;
        text = prompts().input(dateFormatPrompt(text), QStringLiteral("QEP"), QString());
        txtstdat->setText(text);
    }
    txtstdat->setText(fnro(serial));
    m_model->startNewCalendar(serial);
    showCells();
    enableSave();
}

// An order error stops the save before anything is handed to the model for writing. The days in
// the result count from 1, and a day of 0 means the order is good, hence the day - 1 when reading
// cells.
void FRMATED::Save() {
    // A day dated before the day above it would put attendance on the wrong date.
    if (const auto [day, above] = m_model->firstDayOutOfOrder(); day > 0) {
        // The last three values go in by a single arg call, so a percent sign in a typed date is
        // not taken for a placeholder. A result might read: Day 12 (09-20) is not after day 11
        // (09-21).
        QString text = QStringLiteral("Day %1 (%2) is not after day %3 (%4): the school days go in date order.  "
                                      "Correct the date, or delete or insert a day.")
                           .arg(day)
                           .arg(m_model->cells.value(day - 1), QString::number(above), m_model->cells.value(above - 1));
        // A day past the fourth quarter's end is not shown: the box that shows it takes the focus.
        const int shown = m_model->quarterEnds[4];
        if (day > shown)
            text += QStringLiteral("  Day %1 is past the 4th quarter's end (%2) and not shown: raise the 4th quarter's end to %1 "
                                   "to correct it.")
                        .arg(day)
                        .arg(shown);
        prompts().message(text, MsgButtons::Ok, MsgIcon::Exclamation, QStringLiteral("QEP"));
        if (day > shown)
            txtque[4]->setFocus(Qt::OtherFocusReason);
        else
            focusCell(day - 1);
        return;
    }
    CountSave();
    // Typing in a quarter box does not reach the model by itself, so the texts are fetched here.
    for (int q = 1; q <= 4; ++q)
        m_model->quarterTexts[size_t(q - 1)] = txtque[q]->text();
    CalendarSaveHooks hooks;
    // files and aside run in parallel, file i being kept under name i. Only Yes returns true; any
    // other answer refuses.
    hooks.setAsideDeletedDay = [](int day, const QString& monthDay, const QStringList& files, const QStringList& aside) {
        QString text = QStringLiteral("Attendance was recorded on day %1 (%2), which you deleted:\n").arg(day).arg(monthDay);
        for (int i = 0; i < files.size(); ++i)
            text += QStringLiteral("\n%1 will be kept as %2").arg(files[i], aside.value(i));
        text += QStringLiteral("\n\nSet these files aside and save the calendar?");
        return prompts().message(text, MsgButtons::YesNo, MsgIcon::Question, QStringLiteral("QEP"), 1) == MsgYes;
    };
    hooks.retry = [](const QepError& e) { return showErrorScreen(e) == VerdictRetry; };
    qep().CurrentFileName = m_model->calendarName();
    const CalendarSaveResult r = m_model->save(hooks);
    // The screen stays open with its edits after a failed save. An empty failure text means there
    // is nothing to tell the person.
    if (!r.saved) {
        if (!r.failure.isEmpty())
            prompts().message(r.failure, MsgButtons::Ok, MsgIcon::Exclamation, QStringLiteral("QEP"));
        return;
    }
    // Set before closing, so that the loss of focus does not start a date or quarter check.
    m_closing = true;
    if (m_driven)
        closeFromCode();
    else
        CloseFormToMenu(this);
}

void FRMATED::Quit() {
    m_closing = true;
    CloseFormToMenu(this);
}

// Deletes one day, counted from 1, and saves in the same call, as if done by hand. True means the
// calendar was saved, which also closes the screen; on false it can still be open with the
// deletion unsaved.
bool FRMATED::deleteDayAndSave(int day) {
    if (!m_model || day < 1 || day > kCalendarCells)
        return false;
    focusCell(day - 1);
    // focusCell ignores a hidden day, so the current day is set here as well; without it the
    // deletion could hit another day.
    m_current = day - 1;
    if (!m_model->deleteDay(m_current)) {
        prompts().message(QStringLiteral("No more than 50 days can be inserted or deleted at one time.  Please save the "
                                         "calendar, then go on."),
                          MsgButtons::Ok, MsgIcon::Exclamation, QStringLiteral("QEP"));
        return false;
    }
    // The lowered ends have to be put into the boxes before Save, because Save reads the quarter
    // texts from there and would otherwise bring the old ones back.
    m_model->lowerQuarterEndsFrom(day);
    for (int q = 1; q <= 4; ++q)
        txtque[q]->setText(m_model->quarterTexts[size_t(q - 1)]);
    showCells();
    enableSave();
    m_driven = true;
    // Save closes the screen on success and may thereby destroy it. After the call no member may
    // be touched unless the guard still holds; a screen that is gone counts as saved.
    QPointer<FRMATED> guard(this);
    Save();
    const bool saved = !guard || isUnloaded();
    // A screen that survived is in the person's hands again, and its next successful save should
    // go back to the menu.
    if (guard)
        m_driven = false;
    return saved;
}

} // namespace qm
