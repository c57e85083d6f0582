#include "shell/grid_cells.h"
#include "base/encoding.h"
#include "shell/checked_entry.h"
#include "shell/globals.h"
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPalette>
#include <QPushButton>

namespace qm {

InsertMode& InsertMode::instance() {
    static InsertMode m;
    return m;
}

void InsertMode::set(bool on) {
    if (on == m_on)
        return;
    m_on = on;
    emit changed(on);
}

void setCellBackground(QLineEdit* cell, const QColor& color) {
    if (!cell)
        return;
    QPalette p = cell->palette();
    p.setColor(QPalette::Base, color);
    cell->setPalette(p);
}

QColor cellBackground(const QLineEdit* cell) { return cell ? cell->palette().color(QPalette::Base) : QColor(); }

void setCellTextColor(QLineEdit* cell, const QColor& color) {
    QPalette p = cell->palette();
    p.setColor(QPalette::Text, color);
    cell->setPalette(p);
}

void markTypedCell(QLineEdit* cell) {
    if (!cell)
        return;
    setCellTextColor(cell, cell_colors::Typed);
    QFont f = cell->font();
    f.setBold(true);
    cell->setFont(f);
}

bool isTypedCell(const QLineEdit* cell) { return cell && cell->palette().color(QPalette::Text) == cell_colors::Typed; }

void clearTypedMark(QLineEdit* cell) {
    if (!cell)
        return;
    setCellTextColor(cell, QApplication::palette().color(QPalette::Text));
    QFont f = cell->font();
    f.setBold(false);
    cell->setFont(f);
}

static QAbstractButton* namedButton(QWidget* screen, const char* name) {
    if (!screen)
        return nullptr;
    for (QAbstractButton* b : screen->findChildren<QAbstractButton*>())
        if (b->objectName().compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
            return b;
    return nullptr;
}

namespace {
// Lives as a child of its cell, so the rule goes with the cell.
class ClickSelect : public QObject {
public:
    explicit ClickSelect(QLineEdit* cell) : QObject(cell), m_cell(cell) {
        setObjectName(QStringLiteral("qmClickSelect"));
        cell->installEventFilter(this);
    }
    void arm() { m_armed = true; }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        switch (event->type()) {
        case QEvent::FocusIn:
            m_armed = static_cast<QFocusEvent*>(event)->reason() == Qt::MouseFocusReason;
            break;
        case QEvent::MouseButtonPress:
            // A click into the box that has the focus selects as a click into any other box does;
            // one into a box already wholly selected puts the caret where it points, to edit there.
            if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton && !m_armed && m_cell->hasFocus()
                && !(m_cell->hasSelectedText() && m_cell->selectedText() == m_cell->text()))
                m_armed = true;
            break;
        case QEvent::MouseButtonRelease:
            if (m_armed && !m_cell->hasSelectedText())
                m_cell->selectAll();
            m_armed = false;
            break;
        case QEvent::FocusOut: m_armed = false; break;
        default: break;
        }
        return false;
    }

private:
    QLineEdit* m_cell;
    bool m_armed = false;
};

ClickSelect* clickSelectOf(QLineEdit* cell) {
    return cell->findChild<ClickSelect*>(QStringLiteral("qmClickSelect"), Qt::FindDirectChildrenOnly);
}
} // namespace

namespace {
// Only a box that takes what is typed turns white: white tells where the keys go.
bool editable(const QLineEdit* box) { return box && box->isEnabled() && !box->isReadOnly(); }
} // namespace

void MoveCellFocus(QWidget*, const QVector<QLineEdit*>& cells, int newIndex, int& currentIndex, bool& focusFlag,
                   const QColor& normal) {
    setCellBackground(cells.value(currentIndex), normal);
    currentIndex = newIndex;
    focusFlag = true;
    QLineEdit* cell = cells.value(newIndex);
    if (!cell)
        return;
    // Trimming is not the user's edit: a value typed and not yet accepted stays marked typed.
    putOwnForm(cell, trimBlanks(cell->text()));
    cell->setSelection(0, int(cell->text().size()));
    if (editable(cell))
        setCellBackground(cell, cell_colors::Focused);
}

void lightSaveOnEdit(QWidget* screen, QLineEdit* cell, bool typedLook) {
    QPointer<QWidget> on = screen;
    QObject::connect(cell, &QLineEdit::textEdited, cell, [on, cell, typedLook] {
        if (QAbstractButton* save = namedButton(on, "sscsave"))
            save->setEnabled(true);
        if (typedLook)
            markTypedCell(cell);
    });
}

void CellKeyPress(QWidget* screen, const QVector<QLineEdit*>& cells, int index, int& keyCode, int currentIndex) {
    if (QAbstractButton* save = namedButton(screen, "sscsave"))
        save->setEnabled(true);
    if (QLineEdit* cur = cells.value(currentIndex)) {
        if (!InsertMode::instance().isOn() && keyCode != 8) {
            if (!cur->hasSelectedText()) {
                const int pos = cur->cursorPosition();
                if (pos < cur->text().size())
                    cur->setSelection(pos, 1);
            }
        } else if (cur->hasSelectedText()) {
            const int start = cur->selectionStart();
            cur->deselect();
            cur->setCursorPosition(start);
        }
    }
    if (keyCode == 13)
        keyCode = 0;
    if (keyCode > 13 || keyCode == 8)
        markTypedCell(cells.value(index));
}

void LeaveCell(QWidget* screen, const QVector<QLineEdit*>& cells, const QColor& normal, int clickedIndex, int currentIndex,
               bool recordButtonFlag) {
    QLineEdit* clicked = cells.value(clickedIndex);
    // A click on a disabled cell moves no focus: the keys stay with the box that has it.
    if (clicked && !clicked->isEnabled())
        return;
    setCellBackground(cells.value(currentIndex), normal);
    if (editable(clicked))
        setCellBackground(clicked, cell_colors::Focused);
    // A screen that places its own cells takes the click rule from its first click on, which
    // the rule did not see come: that click selects, whether it gave the focus or found it there.
    if (clicked && !clickSelectOf(clicked)) {
        selectWholeOnClick(cells);
        if (clicked->hasFocus())
            clickSelectOf(clicked)->arm();
    }
    if (recordButtonFlag)
        if (QAbstractButton* sn = namedButton(screen, "SSCsn"))
            sn->setEnabled(true);
}


void selectWholeOnClick(QLineEdit* cell) {
    if (cell && !clickSelectOf(cell))
        new ClickSelect(cell);
}

void selectWholeOnClick(const QVector<QLineEdit*>& cells) {
    for (QLineEdit* c : cells)
        selectWholeOnClick(c);
}

void HighlightActiveField(QLineEdit* box) {
    if (!box)
        return;
    qep().SavedFieldColor = cellBackground(box).rgb();
    box->selectAll();
    if (editable(box))
        setCellBackground(box, cell_colors::Focused);
}

void HighlightActiveField() {
    HighlightActiveField(qobject_cast<QLineEdit*>(QApplication::focusWidget()));
}

void RestoreFieldColor(QLineEdit* box) { setCellBackground(box, QColor::fromRgb(qep().SavedFieldColor)); }

QLabel* makeInsertModeIndicator(QWidget* parent) {
    auto* label = new QLabel(InsertMode::label(InsertMode::instance().isOn()), parent);
    label->setObjectName(QStringLiteral("lblInsertMode"));
    label->setToolTip(QObject::tr("Typing inserts (INS) or overtypes (OVR); the Insert key switches."));
    label->setFrameShape(QFrame::Panel);
    label->setFrameShadow(QFrame::Sunken);
    label->setAlignment(Qt::AlignCenter);
    label->setMinimumWidth(label->fontMetrics().horizontalAdvance(QStringLiteral("OVR")) + 12);
    QObject::connect(&InsertMode::instance(), &InsertMode::changed, label,
                     [label](bool on) { label->setText(InsertMode::label(on)); });
    return label;
}

namespace {
void fitDropWidthNow(QComboBox* combo) {
    const QFontMetrics fm(combo->font());
    int widest = 10;
    for (int i = 0; i < combo->count(); ++i)
        widest = std::max(widest, fm.horizontalAdvance(combo->itemText(i)));
    combo->view()->setMinimumWidth(widest + 25);
}

// A list is measured at the first press of a mouse button or a key on it, before it can drop
// down, not while its screen opens: each entry measured is text laid out, a thousand of them
// were most of some screens' opening, and even a screen's short lists cost a tenth of its own.
class DropWidthOnFirstUse : public QObject {
public:
    static constexpr const char* kName = "dropWidthOnFirstUse";
    explicit DropWidthOnFirstUse(QComboBox* combo) : QObject(combo), m_combo(combo) {
        setObjectName(QLatin1String(kName));
        combo->installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::MouseButtonPress || e->type() == QEvent::KeyPress) {
            m_combo->removeEventFilter(this);
            fitDropWidthNow(m_combo);
            deleteLater();
        }
        return false;
    }

private:
    QComboBox* m_combo;
};
} // namespace

void FitComboDropWidth(QWidget*, QComboBox* combo) {
    if (!combo)
        return;
    // Found by name: the class has no meta-object of its own to be cast to.
    if (!combo->findChild<QObject*>(QLatin1String(DropWidthOnFirstUse::kName), Qt::FindDirectChildrenOnly))
        new DropWidthOnFirstUse(combo);
}

int keyPressCode(const QKeyEvent* ke) {
    const int key = ke->key();
    if (key == Qt::Key_Backspace)
        return 8;
    if (key == Qt::Key_Return || key == Qt::Key_Enter)
        return 13;
    if (key == Qt::Key_Escape)
        return 27;
    if (key == Qt::Key_Tab || key == Qt::Key_Backtab)
        return 0; // Tab moves the focus and delivers no character
    if ((ke->modifiers() & Qt::ControlModifier) && key >= Qt::Key_A && key <= Qt::Key_Z)
        return key - Qt::Key_A + 1;
    // An access key whose button is off: no character.
    if (isAccessKeyPress(ke))
        return 0;
    const QString text = ke->text();
    if (text.isEmpty())
        return 0;
    const int c = text.at(0).unicode();
    return c == 127 ? 0 : c; // Delete works as it does, unseen by the grid
}

CellGrid::CellGrid(QWidget* screen, QVector<QLineEdit*> cells, QColor normal, QObject* parent)
    : QObject(parent ? parent : screen), m_screen(screen), m_cells(std::move(cells)), m_normal(normal) {
    for (QLineEdit* c : m_cells)
        if (c)
            takeCell(c);
}

void CellGrid::addCell(int index, QLineEdit* cell) {
    if (index < 0 || index >= m_cells.size() || !cell || m_cells[index] == cell)
        return;
    m_cells[index] = cell;
    takeCell(cell);
}

void CellGrid::takeCell(QLineEdit* cell) {
    cell->installEventFilter(this);
    setCellBackground(cell, m_normal);
    selectWholeOnClick(cell);
    // Any change after the trim, typed or set by the screen, is the cell's text from then on.
    connect(cell, &QLineEdit::textChanged, this, [this, cell] {
        if (m_trimmed.cell == cell)
            m_trimmed = {};
    });
    lightSaveOnEdit(m_screen, cell);
}

// The focus trims a cell's text for typing; a cell left as it was given its text back, so a
// save writes the bytes it read (" 82" stays " 82", not "82 ").
void CellGrid::untrim(QLineEdit* cell) {
    if (!cell || m_trimmed.cell != cell)
        return;
    const QString text = m_trimmed.text;
    m_trimmed = {};
    putOwnForm(cell, text);
}

void CellGrid::resetTextColors() {
    for (QLineEdit* c : m_cells)
        clearTypedMark(c);
}

bool CellGrid::eventFilter(QObject* watched, QEvent* event) {
    auto* cell = qobject_cast<QLineEdit*>(watched);
    const int index = int(m_cells.indexOf(cell));
    if (index < 0)
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::FocusIn: {
        const QString before = cell->text();
        MoveCellFocus(m_screen, m_cells, index, m_current, m_focus, m_normal);
        // (A blank text trimmed to nothing is saved as the same blanks.)
        if (cell->text() != before && !cell->text().isEmpty())
            m_trimmed = {cell, before};
        // A Save pressed while the cell still has the focus (its access key) saves it untrimmed.
        if (!m_save)
            if ((m_save = namedButton(m_screen, "sscsave")))
                connect(m_save, &QAbstractButton::pressed, this, [this] { untrim(m_trimmed.cell); });
        emit cellFocused(index);
        break;
    }
    case QEvent::FocusOut:
        // A menu over the cell acts on its text as it is.
        if (static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason && !cell->hasFocus())
            untrim(cell);
        break;
    case QEvent::MouseButtonPress:
        LeaveCell(m_screen, m_cells, m_normal, index, m_current, m_recordButton);
        break;
    case QEvent::KeyPress: {
        auto* ke = static_cast<QKeyEvent*>(event);
        if (ke->key() == Qt::Key_Insert) {
            InsertMode::instance().toggle();
            return true;
        }
        int code = keyPressCode(ke);
        if (code == 0)
            break; // arrows, Delete and the like pass as they are
        // A locked cell changes nothing: a key meant for it is refused aloud, and no button of
        // unsaved work lights up.
        if (cell->isReadOnly()) {
            if (code != 8 && code < 32)
                break; // Enter and the Control keys (a copy) as they are
            QApplication::beep();
            return true;
        }
        CellKeyPress(m_screen, m_cells, index, code, m_current);
        if (code == 0)
            return true;
        emit cellEdited(index);
        break;
    }
    default: break;
    }
    return QObject::eventFilter(watched, event);
}

bool pagedCellKey(const PagedCells& grid, int cell, int key) {
    const int onPage = grid.rows * grid.columns;
    switch (key) {
    case Qt::Key_Down: {
        const int t = cell - grid.first + grid.columns;
        if (t < onPage) {
            grid.moveTo(grid.first + t);
        } else if (grid.next->isEnabled()) {
            grid.nextPage();
            grid.moveTo(grid.first + t - onPage);
        }
        return true;
    }
    case Qt::Key_Up: {
        const int t = cell - grid.first - grid.columns;
        if (t >= 0) {
            grid.moveTo(grid.first + t);
        } else if (grid.back->isEnabled()) {
            grid.backPage();
            grid.moveTo(grid.first + t + onPage);
        }
        return true;
    }
    case Qt::Key_PageUp:
        if (grid.back->isEnabled())
            grid.backPage();
        return true;
    case Qt::Key_PageDown:
        if (grid.next->isEnabled())
            grid.nextPage();
        return true;
    case Qt::Key_Home:
        if (!grid.firstPage)
            return false;
        grid.firstPage();
        return true;
    case Qt::Key_End:
        if (!grid.lastPage)
            return false;
        grid.lastPage();
        return true;
    default: return false;
    }
}

namespace {
bool isModifierKey(int k) { return k == Qt::Key_Shift || k == Qt::Key_Control || k == Qt::Key_Alt || k == Qt::Key_Meta; }

class TabAfterMove : public QObject {
public:
    static constexpr const char* kName = "qmTabAfterMove";
    explicit TabAfterMove(QWidget* box) : QObject(box) {
        setObjectName(QLatin1String(kName));
        box->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        bool taken = false;
        switch (event->type()) {
        case QEvent::KeyPress: {
            const auto* ke = static_cast<QKeyEvent*>(event);
            const int k = ke->key();
            if (isModifierKey(k))
                return false;
            taken = k == Qt::Key_Tab && !(ke->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier));
            break;
        }
        case QEvent::FocusOut:
        case QEvent::MouseButtonPress: break;
        default: return false;
        }
        parent()->removeEventFilter(this);
        setObjectName(QString());
        deleteLater();
        return taken;
    }
};
} // namespace

void movedOnByItself() {
    QWidget* box = QApplication::focusWidget();
    if (box && !box->findChild<QObject*>(QLatin1String(TabAfterMove::kName), Qt::FindDirectChildrenOnly))
        new TabAfterMove(box);
}

bool cellFilledUp(const QLineEdit* cell, const QKeyEvent* release) {
    if (release->isAutoRepeat() || isModifierKey(release->key()) || cell->hasSelectedText() || cell->cursorPosition() < cell->maxLength())
        return false;
    if (holdsFreeText(cell))
        return false;
    QApplication::beep();
    return true;
}

} // namespace qm
