/*
 * Lets the user design the page of a school-defined database: text and line characters are typed
 * on a character page, and a box for each item lies over it and is moved by mouse, arrow keys or
 * spin arrows. load offers the defined letters, openDatabase reads the chosen one and builds its
 * boxes, and save writes the page and places back. m_boxes holds each item's place and is what
 * gets saved; the widgets in txtb only show it, so a change to a place is followed by placeBox.
 * Item numbers count from 1 and match txtb, while m_boxes and the structure's items count from 0.
 */
#include "userdb/frmdbdr.h"
#include "base/file_names.h"
#include "platform/prompts.h"
#include "shell/error_screen.h"
#include "shell/globals.h"
#include "shell/screen_services.h"
#include "shell/widget_helpers.h"
#include "userdb/character_page.h"
#include "userdb/data/user_database_store.h"
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRubberBand>
#include <QToolButton>
#include <QVBoxLayout>

namespace qm {

namespace {
QString drCaption(const QString& year) { return QStringLiteral("QEP - Design Report '") + year; }
const QString kEnterText = QStringLiteral("Enter Text");
const QString kDrawLines = QStringLiteral("Draw Lines");
} // namespace

FRMDBDR::FRMDBDR(QWidget* parent) : UserDatabaseScreen(QStringLiteral("FRMDBDR"), parent) {
    canvas = new QWidget(this);
    canvas->setObjectName(QStringLiteral("canvas"));
    txtbk = new CharacterPage(canvas);
    // Room above and below the page for boxes placed outside it.
    const int cw = txtbk->cellWidth(), ch = txtbk->cellHeight();
    // With cells of 10 by 20 pixels the page sits at 20, 60, and the canvas is 40 wider and 240
    // taller than the page.
    txtbk->move(2 * cw, 3 * ch);
    canvas->setFixedSize(txtbk->x() + txtbk->width() + 2 * cw, txtbk->y() + txtbk->height() + 9 * ch);
    // Takes index 0, so that item i's box is txtb[i] and an item number of 0 finds no widget.
    txtb << nullptr;
    // The outline that follows the pointer during a drag; the item's own box stays where it was
    // until the drop.
    m_ghost = new QRubberBand(QRubberBand::Rectangle, canvas);
    m_ghost->hide();

    sspcontrol = new QFrame(this);
    sspcontrol->setObjectName(QStringLiteral("sspcontrol"));
    sspcontrol->setFrameShape(QFrame::StyledPanel);
    auto* bar = new QGridLayout(sspcontrol);
    SSCGR = namedButton(sspcontrol, QStringLiteral("SSCGR"), QStringLiteral("&Lines"), QStringLiteral("Letters draw lines"));
    SSCText = namedButton(sspcontrol, QStringLiteral("SSCText"), QStringLiteral("&Text"), QStringLiteral("Letters are typed as letters"));
    SSCClr = namedButton(sspcontrol, QStringLiteral("SSCClr"), QStringLiteral("&Clear"), QStringLiteral("Blanks the whole page"));
    sscsave = namedButton(sspcontrol, QStringLiteral("sscsave"), QStringLiteral("&Save"), QStringLiteral("Saves the page and the items' places"));
    sscquit = namedButton(sspcontrol, QStringLiteral("sscquit"), QStringLiteral("&Quit"), QStringLiteral("Leaves without saving"));
    bar->addWidget(QEPPIX, 0, 0, 2, 1);
    bar->addWidget(SSCGR, 0, 1);
    bar->addWidget(SSCText, 0, 2);
    bar->addWidget(SSCClr, 0, 3);
    bar->addWidget(sscsave, 1, 1);
    bar->addWidget(sscquit, 1, 2);
    Lblitem = namedLabel(sspcontrol, kEnterText, QStringLiteral("Lblitem"));
    Lblitem->setFrameShape(QFrame::Panel);
    Lblitem->setFrameShadow(QFrame::Sunken);
    Lblitem->setMinimumWidth(cw * 40);
    Lblitem->installEventFilter(this);
    bar->addWidget(Lblitem, 0, 4, 2, 1);
    PicAdj = new QFrame(sspcontrol);
    PicAdj->setObjectName(QStringLiteral("PicAdj"));
    {
        auto* l = new QHBoxLayout(PicAdj);
        l->setContentsMargins(2, 2, 2, 2);
        l->addWidget(namedLabel(PicAdj, QStringLiteral("move field")));
        l->addWidget(makeSpinArrows(PicAdj, QStringLiteral("SpinButton1"), &SpinButton1Up, &SpinButton1Down));
        l->addWidget(makeSpinArrows(PicAdj, QStringLiteral("SpinButton2"), &SpinButton2Left, &SpinButton2Right, Qt::Horizontal));
    }
    PicAdj->hide();
    bar->addWidget(PicAdj, 0, 5, 2, 1);
    bar->setColumnStretch(6, 1);
    lbldes = namedLabel(this, drawLinesLegend(), QStringLiteral("lbldes"));
    lbldes->setFont(userDatabasePageFont());
    lbldes->hide();

    auto* outer = new QVBoxLayout(this);
    outer->addWidget(sspcontrol);
    auto* middle = new QHBoxLayout;
    middle->addWidget(canvas, 0, Qt::AlignTop | Qt::AlignLeft);
    middle->addWidget(lbldes, 0, Qt::AlignTop);
    middle->addStretch();
    outer->addLayout(middle, 1);

    connect(frminpst->SSCsn, &QPushButton::clicked, this, [this] { openDatabase(); });
    connect(frminpst, &DatabaseLetterFrame::letterDoubleClicked, this, [this](QChar) { openDatabase(); });
    connect(frminpst->SSCExit, &QPushButton::clicked, this, [this] { CloseFormToMenu(this); });
    connect(SSCGR, &QPushButton::clicked, this, [this] { setMode(true); });
    connect(SSCText, &QPushButton::clicked, this, [this] { setMode(false); });
    // Clears the characters only: the item boxes keep their places, and typing goes back to text.
    connect(SSCClr, &QPushButton::clicked, this, [this] {
        txtbk->setPage(QString());
        setMode(false);
    });
    connect(sscsave, &QPushButton::clicked, this, [this] { save(); });
    connect(sscquit, &QPushButton::clicked, this, [this] { CloseFormToMenu(this); });
    connect(SpinButton1Up, &QToolButton::clicked, this, [this] { spin(DesignStep::Up); });
    connect(SpinButton1Down, &QToolButton::clicked, this, [this] { spin(DesignStep::Down); });
    connect(SpinButton2Left, &QToolButton::clicked, this, [this] { spin(DesignStep::Left); });
    connect(SpinButton2Right, &QToolButton::clicked, this, [this] { spin(DesignStep::Right); });
    txtbk->installEventFilter(this);
    setClosePrompt(ClosePrompt::AskSaveExit);
}

FRMDBDR::~FRMDBDR() = default;

// Leaves the page and its buttons disabled until openDatabase has read a database, so nothing can
// be typed or saved before there is a structure to save. When the scan finds no defined letter,
// the form closes.
void FRMDBDR::load() {
    m_year = qep().ReportCardYearCode.str();
    if (running(u"DBDR"))
        setWindowTitle(drCaption(m_year));
    setMode(false);
    sscsave->setEnabled(false);
    sscquit->setEnabled(false);
    for (QWidget* w : {static_cast<QWidget*>(txtbk), static_cast<QWidget*>(SSCGR), static_cast<QWidget*>(SSCText),
                       static_cast<QWidget*>(SSCClr)})
        w->setEnabled(false);
    showLetters(true);
    if (scanDatabaseLetters(frminpst->Option1, m_year, kLetterDefined, LetterScan::OnlyDefined).isNull())
        CloseFormToMenu(this);
}

CharacterGridMapping FRMDBDR::mapping() const { return txtbk->mappingIn(canvas); }

// Switches what typing does on the page by setting its typedCharacter hook: drawLinesCharacter
// turns letters into lines, and no hook leaves them as typed. The label's text is more than
// display, since eventFilter reads it to decide which mode a click on it brings.
void FRMDBDR::setMode(bool lines) {
    m_lines = lines;
    Lblitem->setText(lines ? kDrawLines : kEnterText);
    lbldes->setVisible(lines);
    if (lines)
        txtbk->typedCharacter = drawLinesCharacter;
    else
        txtbk->typedCharacter = nullptr;
}

// Reads everything before it changes the screen, so a failed step or a damaged structure leaves
// the letter choice up. CurrentFileName moves from the structure to the page between the reads, to
// name the file in hand if the step fails.
void FRMDBDR::openDatabase() {
    ProgramState& s = qep();
    m_letter = frminpst->letter();
    const QString structureName = UserDatabaseStructure::fileName(s.DataPath, m_letter, m_year);
    const QString pageName = UserDatabaseReport::fileName(s.DataPath, m_letter, m_year);
    QString page;
    s.CurrentFileName = UserDatabaseStructure::shownName(m_letter, m_year);
    if (runStep(1, [&] {
            // The raw bytes are taken before the file is parsed, and likewise for the page. If
            // another machine writes between the two reads, the older bytes no longer match at the
            // save and it is refused; in the opposite order the save would pass and overwrite that
            // machine's change.
            m_structureAsRead = fileBytesNow(structureName);
            m_structure = UserDatabaseStructure::read(structureName);
            s.CurrentFileName = UserDatabaseReport::shownName(m_letter, m_year);
            m_pageAsRead = fileBytesNow(pageName);
            page = UserDatabaseReport::readPage(pageName);
        }) != StepOutcome::Done)
        return;
    if (m_structure.damagedLine) {
        // Saving would rewrite the structure without the items past the damaged line.
        prompts().message(m_structure.damageMessage(UserDatabaseStructure::shownName(m_letter, m_year)), MsgButtons::Ok,
                          MsgIcon::Exclamation, QStringLiteral("QEP"));
        return;
    }
    showLetters(false);
    txtbk->setPage(page);
    setMode(false);
    for (QWidget* w : {static_cast<QWidget*>(txtbk), static_cast<QWidget*>(SSCGR), static_cast<QWidget*>(SSCText),
                       static_cast<QWidget*>(SSCClr), static_cast<QWidget*>(sscsave), static_cast<QWidget*>(sscquit)})
        w->setEnabled(true);
    m_boxes.clear();
    for (int i = 1; i <= m_structure.items.size(); ++i) {
        const UserDatabaseItem& item = m_structure.items[i - 1];
        m_boxes << DesignBox::at(item.row, item.column, item.size);
        auto* e = new QLineEdit(canvas);
        e->setObjectName(QStringLiteral("txtb"));
        e->setProperty("index", i);
        e->setFrame(false);
        e->setTextMargins(0, 0, 0, 0);
        e->setFont(userDatabasePageFont());
        e->setMaxLength(std::max(1, item.size));
        // The box is a handle to move, not a field to fill; boxEvent takes its mouse and key
        // events before the line edit sees them.
        e->setReadOnly(true);
        e->setPlaceholderText(item.description);
        e->setToolTip(item.description);
        e->setStyleSheet(QStringLiteral("QLineEdit { background: #0000ff; color: white; padding: 0; border: 0; }"));
        // The box shows its item's name as a placeholder, which the style sheet draws half
        // transparent: pale blue on the blue, unreadable. Set once the sheet has done its part.
        e->ensurePolished();
        QPalette look = e->palette();
        look.setColor(QPalette::PlaceholderText, Qt::white);
        e->setPalette(look);
        e->installEventFilter(this);
        e->show();
        txtb << e;
    }
    placeBoxes();
    txtbk->setFocus();
}

void FRMDBDR::showEvent(QShowEvent* e) {
    UserDatabaseScreen::showEvent(e);
    placeBoxes();
}

// Shows item's place from m_boxes on the canvas. Number 0 or one past the last box finds no widget
// and does nothing.
void FRMDBDR::placeBox(int item) {
    if (QLineEdit* e = txtb.value(item))
        e->setGeometry(mapping().boxRect(m_boxes[item - 1]));
}

void FRMDBDR::placeBoxes() {
    for (int i = 1; i <= m_boxes.size(); ++i)
        placeBox(i);
}

// Moves the box last pressed with the left mouse button, which need not have the focus any more:
// clicking an arrow may take it away.
void FRMDBDR::spin(DesignStep step) {
    if (m_selected < 1)
        return;
    spinStep(m_boxes[m_selected - 1], step);
    placeBox(m_selected);
}

// Puts the item at the point where the button was released, given in canvas coordinates. The
// item's box has not moved yet, so a release within its old outline finds that box under the
// pointer and changes nothing; a plain click therefore selects an item without shifting it.
void FRMDBDR::dropItem(int item, QPoint canvasPoint) {
    if (item < 1 || item > m_boxes.size())
        return;
    // Outside the canvas the search goes on in the whole form, so that a release over the control
    // bar is recognised as one over a button or label.
    QWidget* under = canvas->rect().contains(canvasPoint) ? canvas->childAt(canvasPoint)
                                                          : childAt(canvas->mapTo(this, canvasPoint));
    const bool onPage = under == txtbk;
    // Another box, a label or a button takes no drop.
    if (!onPage && under != nullptr && under != canvas && under != m_ghost)
        return;
    dropBox(m_boxes[item - 1], mapping().toLogical(canvasPoint), onPage);
    placeBox(item);
}

// Handles one event of item's box. Returning true ends the event here; false lets the line edit
// have it too, as focus changes need.
bool FRMDBDR::boxEvent(int item, QEvent* event) {
    QLineEdit* e = txtb[item];
    switch (event->type()) {
    case QEvent::FocusIn:
        Lblitem->setText(QStringLiteral("Move item ") + m_structure.items[item - 1].description);
        PicAdj->show();
        lbldes->hide();
        return false;
    // The spin arrows stay visible, so that they can still be clicked once the box has lost the
    // focus; they go when the page receives it.
    case QEvent::FocusOut:
        Lblitem->setText(m_lines ? kDrawLines : kEnterText);
        return false;
    case QEvent::MouseButtonPress: {
        auto* me = static_cast<QMouseEvent*>(event);
        if (me->button() != Qt::LeftButton)
            return false;
        m_selected = item;
        m_dragging = item;
        e->setFocus(Qt::MouseFocusReason);
        m_ghost->setGeometry(e->geometry());
        m_ghost->show();
        m_ghost->raise();
        return true;
    }
    case QEvent::MouseMove:
        if (m_dragging == item) {
            // The event's position is relative to the box, but the outline is a child of the
            // canvas. Its upper left corner is put at the pointer.
            const QPoint at = e->mapTo(canvas, static_cast<QMouseEvent*>(event)->position().toPoint());
            m_ghost->setGeometry(QRect(at, e->size()));
        }
        return true;
    case QEvent::MouseButtonRelease:
        if (m_dragging == item) {
            m_ghost->hide();
            m_dragging = 0;
            dropItem(item, e->mapTo(canvas, static_cast<QMouseEvent*>(event)->position().toPoint()));
        }
        return true;
    // The second press of a double click arrives as this event and not as a press, so it starts no
    // drag.
    case QEvent::MouseButtonDblClick: return true;
    case QEvent::KeyPress: {
        auto* ke = static_cast<QKeyEvent*>(event);
        // Tab and Backtab pass through to move the focus between boxes. Other keys end here, and
        // those that are not arrows reach keyStep as None.
        if (ke->key() == Qt::Key_Tab || ke->key() == Qt::Key_Backtab)
            return false;
        DesignStep step = DesignStep::None;
        switch (ke->key()) {
        case Qt::Key_Up: step = DesignStep::Up; break;
        case Qt::Key_Down: step = DesignStep::Down; break;
        case Qt::Key_Left: step = DesignStep::Left; break;
        case Qt::Key_Right: step = DesignStep::Right; break;
        default: break;
        }
        keyStep(m_boxes[item - 1], step);
        placeBox(item);
        return true;
    }
    default: return false;
    }
}

bool FRMDBDR::eventFilter(QObject* watched, QEvent* event) {
    // A click on the label switches between text and lines. While it shows "Move item ..." it
    // matches neither text, so the click is swallowed and the mode stays.
    if (watched == Lblitem && event->type() == QEvent::MouseButtonPress) {
        if (Lblitem->text() == kDrawLines)
            setMode(false);
        else if (Lblitem->text() == kEnterText)
            setMode(true);
        return true;
    }
    if (watched == txtbk && event->type() == QEvent::FocusIn)
        PicAdj->hide();
    if (auto* e = qobject_cast<QLineEdit*>(watched)) {
        // The null at index 0 is no line edit, so item boxes are found from 1 up; a line edit that
        // is not in the list gives -1 and goes to the base class.
        const int i = int(txtb.indexOf(e));
        if (i >= 1)
            return boxEvent(i, event);
    }
    return UserDatabaseScreen::eventFilter(watched, event);
}

void FRMDBDR::save() {
    ProgramState& s = qep();
    CountSave();
    UserDatabaseStructure out = m_structure;
    for (int i = 0; i < out.items.size(); ++i) {
        out.items[i].row = m_boxes[i].row();
        out.items[i].column = m_boxes[i].column();
    }
    StructureSave req;
    req.dataPath = s.DataPath;
    req.letter = m_letter;
    req.yearCode = m_year;
    req.structureAsRead = m_structureAsRead;
    req.structureBytes = out.designerBytes();
    req.page = UserDatabaseReport::linesOf(txtbk->page());
    req.pageAsRead = m_pageAsRead;
    s.CurrentFileName = UserDatabaseStructure::shownName(m_letter, m_year);
    StructureSaveOutcome outcome = StructureSaveOutcome::Saved;
    if (runStep(1, [&] { outcome = saveStructure(req); }) != StepOutcome::Done)
        return;
    // The form stays open with the design on it. The bytes kept from the opening are not
    // refreshed, so another Save is compared with the same old state.
    if (outcome == StructureSaveOutcome::ChangedElsewhere) {
        prompts().message(QStringLiteral("Database ") + m_letter
                              + QStringLiteral("'s structure or page was changed on another machine while you designed it.  "
                                               "Your design was not saved; open the database again to see it as it now stands."),
                          MsgButtons::Ok, MsgIcon::Exclamation, QStringLiteral("QEP"));
        return;
    }
    CloseFormToMenu(this);
}

} // namespace qm
