/*
 * Builds the form for one person's record and handles its keys, colours and code lookups. The
 * constructor lays out numbered entry boxes, the grade and homeroom boxes, the attendance text,
 * the button bar and a frame for choosing a student. After that eventFilter drives the form: it
 * moves between boxes, shows the district and parish names as their codes are typed, and passes
 * student number and grade typing on to numberTyped and gradeTyped. A pick from the district or
 * parish list waits in lblcono until applyPick copies it into its box. leavePerson empties and
 * switches off the record's fields.
 */
#include "shell/checked_entry.h"
#include "base/encoding.h"
#include "shell/person_data_screen.h"
#include "base/runtime_numbers.h"
#include "shell/grid_cells.h"
#include "shell/pick_list.h"
#include "shell/widget_helpers.h"
#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace qm {

namespace {
// Line edits draw with the Text role and labels with WindowText, so setting both lets one helper
// serve either kind.
void setPersonTextColor(QWidget* w, const QColor& c) {
    QPalette p = w->palette();
    p.setColor(QPalette::Text, c);
    p.setColor(QPalette::WindowText, c);
    w->setPalette(p);
}

struct PersonBoxDef {
    const char* caption;
    const char* tip;
};
// The position in this table is the box number used throughout: 8 is the district, 10 the parish,
// 4 and 16 the states, 23 the sex. Moving an entry means changing the layout calls, isCapitalsBox,
// applyPick, showCodeNames and eventFilter with it.
constexpr PersonBoxDef kPersonBoxes[PersonDataScreen::kBoxes] = {
    {"Student Name (Last, First)", "Last name, First Middle"},
    {" Primary Parent Name", "As you want it on envelopes"},
    {" Address", nullptr},
    {"City", nullptr},
    {"State", nullptr},
    {"Zip Code", nullptr},
    {" Home Phone", nullptr},
    {"Work Phone", nullptr},
    {"District", "District code number (see pull down box)"},
    {"Religion", "RC-Roman Catholic, Lu-Lutheran, etc."},
    {"Parish", "Parish code number (see pull down box)"},
    {"Social Security #", "###-##-####"},
    {"Birth Date", "MM/DD/YY"},
    {"Secondary Parent Name", nullptr},
    {" Address", nullptr},
    {"City", nullptr},
    {"State", nullptr},
    {"Zip Code", nullptr},
    {" Home Phone", nullptr},
    {"Work Phone", nullptr},
    {" Emergency Contact", "Name of person to call in case of an emergency"},
    {"Emerg. Phone", "Em. Contact's telephone number"},
    {"Class", "Year of graduation"},
    {"Sex", nullptr},
    {" Siblings", nullptr},
};
// The boxes turned into capitals when left: the two states and the sex.
bool isCapitalsBox(int box) { return box == 4 || box == 16 || box == 23; }
} // namespace

PersonDataScreen::PersonDataScreen(const QString& formName, const std::array<int, kBoxes>& widths, const QColor& restColor,
                                   QWidget* parent)
    : QepScreen(parent), m_rest(restColor) {
    setObjectName(formName);
    setClosePrompt(ClosePrompt::AskSaveExit);
    const QFontMetrics fm(font());
    const int charW = fm.horizontalAdvance(QLatin1Char('M'));

    auto* outer = new QVBoxLayout(this);
    auto* head = new QHBoxLayout;
    head->addStretch();
    head->addWidget(namedLabel(this, QStringLiteral("St. #")));
    lblstn = namedLabel(this, QString(), QStringLiteral("lblstn"));
    // One line high: the number of the record shown, not a box that takes the screen's spare room.
    lblstn->setFixedSize(charW * 4, fm.height() + 6);
    lblstn->setFrameShape(QFrame::Panel);
    lblstn->setFrameShadow(QFrame::Sunken);
    head->addWidget(lblstn);
    outer->addLayout(head);

    txtbk.resize(kBoxes);
    for (int i = 0; i < kBoxes; ++i) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QStringLiteral("txtbk"));
        e->setProperty("index", i);
        e->setMaxLength(widths[i]);
        // The length is held between 3 and 26 characters, then taken at three quarters of an M
        // plus 14 pixels for the frame. With an M of 10 pixels, a box of 2 characters gets 30 * 3
        // / 4 + 14 = 36 pixels and one of 40 gets 260 * 3 / 4 + 14 = 209.
        e->setFixedWidth(charW * std::min(std::max(widths[i], 3), 26) * 3 / 4 + 14);
        if (kPersonBoxes[i].tip)
            e->setToolTip(QLatin1String(kPersonBoxes[i].tip));
        // Free text stops at the box's end, and every box reaches a "~" export; the screens check
        // their numbers and dates over this.
        checkEntryOn(e, EntryCheck::text(widths[i], QLatin1String(kPersonBoxes[i].caption).trimmed()).exportedField().whenTyped());
        txtbk[i] = e;
    }
    m_form = new QGridLayout;
    m_form->setHorizontalSpacing(6);
    m_form->setVerticalSpacing(4);
    // The caption takes column col and the box starts in the next one, over span columns: box 13,
    // put at row 1, column 5 with span 3, has its caption in column 5 and itself in 6 to 8.
    auto put = [&](int box, int row, int col, int span = 1) {
        m_form->addWidget(namedLabel(this, QLatin1String(kPersonBoxes[box].caption)), row, col);
        m_form->addWidget(txtbk[box], row, col + 1, 1, span);
    };
    put(0, 0, 0, 3);
    put(1, 1, 0, 3);
    put(13, 1, 5, 3);
    put(2, 2, 0, 3);
    put(14, 2, 5, 3);
    put(3, 3, 0);
    put(4, 3, 2);
    put(15, 3, 5);
    put(16, 3, 7);
    put(5, 4, 0);
    put(17, 4, 5);
    put(6, 5, 0);
    put(7, 5, 2);
    put(18, 5, 5);
    put(19, 5, 7);
    put(8, 6, 0);
    lbldistrict = namedLabel(this, QString(), QStringLiteral("lbldistrict"));
    m_form->addWidget(lbldistrict, 6, 2, 1, 2);
    put(9, 6, 5);
    put(10, 6, 7);
    lblparish = namedLabel(this, QString(), QStringLiteral("lblparish"));
    // The parish name goes one row below its box, as box 10 already fills the last column of row
    // 6; the district name has room beside box 8.
    m_form->addWidget(lblparish, 7, 7, 1, 2);
    put(11, 7, 0);
    put(12, 7, 2);
    put(20, 8, 0, 3);
    put(21, 8, 5);
    put(22, 9, 0);
    put(23, 9, 2);
    put(24, 10, 0, 3);

    // District and parish lists, and the grade and homeroom.
    cmbd = new QComboBox(this);
    cmbd->setObjectName(QStringLiteral("cmbd"));
    cmbd->setPlaceholderText(QStringLiteral("Districts"));
    cmbd->setMinimumContentsLength(20);
    cmbp = new QComboBox(this);
    cmbp->setObjectName(QStringLiteral("cmbp"));
    cmbp->setPlaceholderText(QStringLiteral("Parishes"));
    cmbp->setMinimumContentsLength(20);
    lblcono = namedLabel(this, QString(), QStringLiteral("lblcono"));
    lblcono->setMinimumWidth(charW * 6);
    SSCapply = namedButton(this, QStringLiteral("SSCapply"), QStringLiteral("&Apply"));
    m_form->addWidget(cmbd, 11, 0, 1, 2);
    m_form->addWidget(cmbp, 11, 2, 1, 2);
    m_form->addWidget(lblcono, 11, 4);
    m_form->addWidget(SSCapply, 11, 5);
    txthr = new QLineEdit(this);
    txthr->setObjectName(QStringLiteral("txthr"));
    txthr->setMaxLength(3);
    txthr->setToolTip(QStringLiteral("homeroom"));
    txthr->setFixedWidth(charW * 3 + 14);
    txtgr = new QLineEdit(this);
    txtgr->setObjectName(QStringLiteral("txtgr"));
    txtgr->setMaxLength(1);
    txtgr->setFixedWidth(charW * 2 + 14);
    checkEntryOn(txthr, EntryCheck::text(3, QStringLiteral("HR.")).exportedField());
    // With the length limit of 1, the box holds a single code from this list or nothing.
    checkEntryOn(txtgr, EntryCheck::code(QStringLiteral("0 1 2 3 4 5 6 7 8 9 A B C D E F").split(u' '),
                                         QStringLiteral("a grade code from 0 to F"), QStringLiteral("Grade")));
    lblgrade = namedLabel(this, QString(), QStringLiteral("lblgrade"));
    // Kept so that showGradeBoxes can hide the captions together with their boxes.
    m_gradeCaptions = {namedLabel(this, QStringLiteral("HR.")), namedLabel(this, QStringLiteral("Grade"))};
    m_form->addWidget(m_gradeCaptions[0], 10, 5);
    m_form->addWidget(txthr, 10, 6);
    m_form->addWidget(m_gradeCaptions[1], 10, 7);
    auto* gradeRow = new QHBoxLayout;
    gradeRow->addWidget(txtgr);
    gradeRow->addWidget(lblgrade);
    m_form->addLayout(gradeRow, 10, 8);
    outer->addLayout(m_form);

    // The attendance list and summary.
    auto* att = new QHBoxLayout;
    txtatt = new QPlainTextEdit(this);
    txtatt->setObjectName(QStringLiteral("txtatt"));
    txtatt->setReadOnly(true);
    txtatt->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QFont terminal(QStringLiteral("Terminal"));
    // The hint asks Qt for a typewriter face where no Terminal font is installed.
    terminal.setStyleHint(QFont::TypeWriter);
    terminal.setBold(false);
    txtatt->setFont(terminal);
    txtatt->setFixedHeight(fm.height() * 5);
    att->addWidget(txtatt, 1);
    m_attSide = new QVBoxLayout;
    lblattsm = namedLabel(this, QString(), QStringLiteral("lblattsm"));
    m_attSide->addWidget(lblattsm);
    att->addLayout(m_attSide);
    outer->addLayout(att);
    outer->addStretch(1);

    sspcontrol = new QFrame(this);
    sspcontrol->setObjectName(QStringLiteral("sspcontrol"));
    sspcontrol->setFrameShape(QFrame::StyledPanel);
    auto* bar = new QHBoxLayout(sspcontrol);
    QEPPIX = makeLogo(sspcontrol, QStringLiteral("QEPPIX"));
    installLogo(QEPPIX);
    bar->addWidget(QEPPIX);
    sscsave = namedButton(sspcontrol, QStringLiteral("sscsave"), QStringLiteral("&Save"), QStringLiteral("Saves changes and exits"));
    sscquit = namedButton(sspcontrol, QStringLiteral("sscquit"), QStringLiteral("&Quit"), QStringLiteral("Exits without changes"));
    bar->addWidget(sscsave);
    bar->addWidget(sscquit);
    bar->addStretch();
    MhState4 = namedLabel(sspcontrol, InsertMode::label(InsertMode::instance().isOn()), QStringLiteral("MhState4"));
    MhState4->setFrameShape(QFrame::Panel);
    MhState4->setFrameShadow(QFrame::Sunken);
    MhState4->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // InsertMode is shared and can change while this screen is open. The label is the connection's
    // receiver, so the connection ends when the label is destroyed.
    connect(&InsertMode::instance(), &InsertMode::changed, MhState4, [this](bool on) { MhState4->setText(InsertMode::label(on)); });
    bar->addWidget(MhState4);
    outer->addWidget(sspcontrol);

    // The choosing frame lies over the middle of the screen while no record is open.
    frminpst = new QFrame(this);
    frminpst->setObjectName(QStringLiteral("frminpst"));
    frminpst->setFrameShape(QFrame::Panel);
    frminpst->setFrameShadow(QFrame::Raised);
    frminpst->setAutoFillBackground(true);
    auto* sel = new QGridLayout(frminpst);
    sel->addWidget(namedLabel(frminpst, QStringLiteral(" S #        Student Name"), QStringLiteral("Label5")), 0, 0, 1, 3);
    txtstnu = new QLineEdit(frminpst);
    txtstnu->setObjectName(QStringLiteral("txtstnu"));
    txtstnu->setMaxLength(3);
    checkEntryOn(txtstnu, EntryCheck::whole(0, 999)); // letters refused as typed
    txtstnu->setToolTip(QStringLiteral("Student's ID number"));
    txtstnu->setFixedWidth(charW * 4 + 10);
    Cmbs = new StudentPickList(frminpst);
    Cmbs->setObjectName(QStringLiteral("Cmbs"));
    Cmbs->setPlaceholderText(QStringLiteral("Students"));
    Cmbs->setToolTip(QStringLiteral("Click down arrow for list"));
    Cmbs->setMinimumContentsLength(30);
    sel->addWidget(txtstnu, 1, 0);
    sel->addWidget(Cmbs, 1, 1, 1, 2);
    SSCsn = namedButton(frminpst, QStringLiteral("SSCsn"), QStringLiteral("&Edit"), QStringLiteral("Edit student record"));
    SSCNEXT = namedButton(frminpst, QStringLiteral("SSCNEXT"), QStringLiteral("&Next"), QStringLiteral("Next student"));
    SSCBACK = namedButton(frminpst, QStringLiteral("SSCBACK"), QStringLiteral("&Back"), QStringLiteral("Previous student"));
    sscnn = namedButton(frminpst, QStringLiteral("sscnn"), QStringLiteral("&Add new student"),
                        QStringLiteral("Creates a new student record"));
    SSCExit = namedButton(frminpst, QStringLiteral("SSCExit"), QStringLiteral("&Quit"), QStringLiteral("Return to main menu"));
    auto* selButtons = new QHBoxLayout;
    for (QPushButton* b : {SSCBACK, SSCNEXT, SSCsn, sscnn, SSCExit})
        selButtons->addWidget(b);
    sel->addLayout(selButtons, 2, 0, 1, 3);
    lblmax = namedLabel(frminpst, QStringLiteral("max="), QStringLiteral("lblmax"));
    sel->addWidget(lblmax, 3, 0, 1, 3);
    frminpst->adjustSize();

    // Tab follows the box numbers, as moveNext does, and not the places on the grid: after the
    // birth date (12, row 7) comes the secondary parent (13, row 1).
    for (int i = 0; i + 1 < txtbk.size(); ++i)
        setTabOrder(txtbk[i], txtbk[i + 1]);
    m_grid = new CellGrid(this, txtbk, m_rest, this);
    // Qt runs the filter installed last first, so this one, set after checkEntryOn and the
    // CellGrid, sees a box's events ahead of filters put on it before.
    for (QLineEdit* e : txtbk)
        e->installEventFilter(this);
    // The casts give the list one element type; the mixed pointer types would not deduce
    // otherwise.
    for (QWidget* w : {static_cast<QWidget*>(txtstnu), static_cast<QWidget*>(txtgr), static_cast<QWidget*>(txthr),
                       static_cast<QWidget*>(sscquit)})
        w->installEventFilter(this);
    // These two boxes are not handed to the CellGrid, so their colours are set here and in
    // eventFilter.
    for (QLineEdit* e : {txtgr, txthr})
        setCellBackground(e, m_rest);
    // The activated signal comes from a choice by the user, not from setCurrentIndex, so filling
    // the list leaves lblcono alone. The text written here is what applyPick reads back: a letter
    // for the list, then the number from the fifth character on.
    connect(cmbd, qOverload<int>(&QComboBox::activated), this, [this](int i) {
        lblcono->setText(QStringLiteral("D - ") + numberText(cmbd->itemData(i).toInt()));
        SSCapply->setEnabled(true);
    });
    connect(cmbp, qOverload<int>(&QComboBox::activated), this, [this](int i) {
        lblcono->setText(QStringLiteral("P - ") + numberText(cmbp->itemData(i).toInt()));
        SSCapply->setEnabled(true);
    });
    connect(SSCapply, &QPushButton::clicked, this, &PersonDataScreen::applyPick);
    // Stays after the creation of frminpst, which resizeEvent uses without a null check.
    resize(900, 620);
}

PersonDataScreen::~PersonDataScreen() = default;

void PersonDataScreen::resizeEvent(QResizeEvent* e) {
    QepScreen::resizeEvent(e);
    frminpst->adjustSize();
    // Centred across, with the bottom edge at half the screen's height. On a screen of 900 by 620,
    // a frame of 400 by 150 goes to x = 250, y = 160 and ends at 310.
    frminpst->move((width() - frminpst->width()) / 2, height() / 2 - frminpst->height());
    frminpst->raise();
}

void PersonDataScreen::showGradeBoxes(bool on) {
    m_gradeBoxes = on;
    // Shown, they take what is typed: leaving a record turns them off, and every new one shows
    // them afresh.
    for (QWidget* w : {static_cast<QWidget*>(txtgr), static_cast<QWidget*>(txthr), static_cast<QWidget*>(lblgrade)}) {
        w->setVisible(on);
        w->setEnabled(on);
    }
    for (QLabel* l : m_gradeCaptions)
        l->setVisible(on);
}

// Takes the current box out of its focus colour, then lets leaveRecord empty and switch off the
// fields. The name labels and the caller's extra widgets are only in the list to empty, not in the
// one to switch off. With no current cell, value() gives a null pointer, which setRestColor
// ignores.
void PersonDataScreen::leavePerson(QWidget* chooser, const QList<QWidget*>& alsoEmptied) {
    setRestColor(txtbk.value(m_grid->currentIndex()));
    QList<QWidget*> off(txtbk.begin(), txtbk.end());
    off << txtgr << txthr;
    QList<QWidget*> emptied = off;
    emptied << lblgrade << lbldistrict << lblparish << lblcono << lblattsm << alsoEmptied;
    leaveRecord(chooser, emptied, off);
    if (txtatt)
        txtatt->clear();
}

void PersonDataScreen::setRestColor(QLineEdit* box) {
    if (box)
        setCellBackground(box, m_rest);
}

void PersonDataScreen::setNamesColor(const QColor& c) {
    setPersonTextColor(lbldistrict, c);
    setPersonTextColor(lblparish, c);
}

// Item 0 is the blank entry made by fillCodeList, so the search starts at 1. A number of zero or
// less, or one not in the list, gives an empty text.
QString PersonDataScreen::listName(QComboBox* list, int number) const {
    for (int i = 1; i < list->count(); ++i)
        if (list->itemData(i).toInt() == number && number > 0)
            return list->itemText(i);
    return {};
}

// A line's place in the list is its code: the first line gets 1, the third gets 3. A blank line
// must therefore stay in `lines`, or the codes after it would shift. Names are cut to 25
// characters, and index -1 leaves nothing chosen, so the placeholder shows.
void PersonDataScreen::fillCodeList(QComboBox* list, const QStringList& lines) {
    list->clear();
    list->addItem(QString(), 0);
    for (int k = 0; k < lines.size(); ++k)
        list->addItem(lines[k].trimmed().left(25), k + 1);
    list->setCurrentIndex(-1);
}

// Reads the codes from the boxes and the names from the lists, so both must be filled first. A
// code without a name leaves a single blank in the label.
void PersonDataScreen::showCodeNames() {
    lbldistrict->setText(QStringLiteral(" ") + listName(cmbd, toInt16(numericValue(txtbk[8]->text()))));
    lblparish->setText(QStringLiteral(" ") + listName(cmbp, toInt16(numericValue(txtbk[10]->text()))));
}

// Copies the waiting pick into its box. For "D - 12" the letter leads to the district, mid(4)
// skips "D - ", and 12 goes into box 8. The name label is set here as well, because setText sends
// no key release and eventFilter would not refresh it. With lblcono empty nothing changes and Save
// stays as it was.
void PersonDataScreen::applyPick() {
    const QString t = lblcono->text();
    const int number = toInt16(numericValue(t.mid(4)));
    if (t.startsWith(u'D')) {
        lbldistrict->setText(listName(cmbd, number));
        setPersonTextColor(lbldistrict, cell_colors::Typed);
        txtbk[8]->setText(QString::number(number));
        markTypedCell(txtbk[8]);
    } else if (t.startsWith(u'P')) {
        lblparish->setText(listName(cmbp, number));
        setPersonTextColor(lblparish, cell_colors::Typed);
        txtbk[10]->setText(QString::number(number));
        markTypedCell(txtbk[10]);
    } else {
        return;
    }
    if (isEditing())
        sscsave->setEnabled(true);
}

// The last box wraps round to box 0. The Tab reason makes QLineEdit select the whole text, so
// typing replaces what was there.
void PersonDataScreen::moveNext(int box) {
    const int next = box >= txtbk.size() - 1 ? 0 : box + 1;
    txtbk[next]->setFocus(Qt::TabFocusReason);
}

// Sorts events by the widget they come from: student number, Quit, grade and homeroom, then the
// numbered boxes. Returning true swallows an event; whatever is not swallowed still goes to
// QepScreen, so a new branch must end the same way.
bool PersonDataScreen::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (watched == txtstnu) {
        if (type == QEvent::KeyPress) {
            auto* ke = static_cast<QKeyEvent*>(event);
            if (ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter) {
                pressButton(SSCsn);
                // Swallowed so that the Enter which pressed Edit is not handled again by the line
                // edit.
                return true;
            }
        } else if (type == QEvent::KeyRelease) {
            // Enter has shown the record and moved the focus on: its release is no typing.
            auto* ke = static_cast<QKeyEvent*>(event);
            if (!ke->isAutoRepeat() && ke->key() != Qt::Key_Return && ke->key() != Qt::Key_Enter)
                numberTyped();
        } else if (type == QEvent::MouseButtonDblClick) {
            pressButton(SSCsn);
            return true;
        }
        return QepScreen::eventFilter(watched, event);
    }
    if (watched == sscquit) {
        // Moving off Quit with a record open turns Save on, even if nothing was typed.
        if (type == QEvent::FocusOut && isEditing())
            sscsave->setEnabled(true);
        return QepScreen::eventFilter(watched, event);
    }
    if (watched == txtgr || watched == txthr) {
        auto* box = static_cast<QLineEdit*>(watched);
        if (type == QEvent::FocusIn) {
            setCellBackground(box, cell_colors::Focused);
            box->selectAll();
        } else if (type == QEvent::FocusOut) {
            setRestColor(box);
        } else if (type == QEvent::KeyRelease && box == txtgr) {
            // Done on release, when the box already holds the typed character.
            gradeTyped();
        }
        return QepScreen::eventFilter(watched, event);
    }
    auto* cellEdit = qobject_cast<QLineEdit*>(watched);
    const int box = cellEdit ? int(txtbk.indexOf(cellEdit)) : -1;
    if (box < 0)
        return QepScreen::eventFilter(watched, event);
    switch (type) {
    case QEvent::FocusOut:
        // Capitals are made on leaving the box, so the text does not change under the user while
        // typing.
        if (isCapitalsBox(box))
            putOwnForm(cellEdit, storedCapitals(cellEdit->text()));
        setRestColor(cellEdit);
        break;
    case QEvent::KeyPress: {
        auto* ke = static_cast<QKeyEvent*>(event);
        // Ctrl and Alt combinations skip the moves below and go on to QepScreen.
        if (ke->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
            break;
        // Enter moves on but is not swallowed, so QepScreen still sees it. Up and Down are
        // swallowed and do nothing in these boxes.
        if (ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter)
            moveNext(box);
        else if (ke->key() == Qt::Key_Up || ke->key() == Qt::Key_Down)
            return true;
        break;
    }
    case QEvent::KeyRelease: {
        auto* ke = static_cast<QKeyEvent*>(event);
        // A key held down sends repeated releases; only the real one at the end refreshes the name
        // or moves on.
        if (ke->isAutoRepeat())
            break;
        if (box == 8)
            lbldistrict->setText(QStringLiteral(" ") + listName(cmbd, toInt16(numericValue(cellEdit->text()))));
        else if (box == 10)
            lblparish->setText(QStringLiteral(" ") + listName(cmbp, toInt16(numericValue(cellEdit->text()))));
        // If the focus has already left this box, moveNext would pull it away from where it went.
        if (cellEdit->hasFocus() && cellFilledUp(cellEdit, ke)) {
            moveNext(box);
            movedOnByItself();
        }
        break;
    }
    default: break;
    }
    return QepScreen::eventFilter(watched, event);
}

} // namespace qm
