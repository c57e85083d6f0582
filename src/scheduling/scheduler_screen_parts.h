#pragma once
// What the set-up screens share: the button panel with the logo, the grid cell's reaction to a
// typed character, and the year-bound caption.
#include "shell/grid_cells.h"
#include <QString>

class QFrame;
class QKeyEvent;
class QLineEdit;
class QPushButton;
class QWidget;

namespace qm {

class QepScreen;

// "QEP - " title "'" and the scheduling year code.
QString schedulerCaption(const QString& title);

// The panel sspcontrol holding the screen's logo QEPPIX (installed as the logo) at its left.
QFrame* makeControlPanel(QepScreen* screen);

// The character a key press types into a cell (8 Backspace, 13 Enter, 32 and above
// printable), 0 for keys that type nothing.
int typedCharacter(const QKeyEvent* e);
// Readies a cell for a typed character: unless Insert is on or the key is Backspace, the
// character under the caret is selected so that the key overtypes it.
void prepareOvertype(QLineEdit* cell, int code);
// White while it has the focus (its whole text selected), its own colour back when left.
void highlightWhenFocused(QLineEdit* box);
// The keys every paged set-up grid treats alike: Insert switches the insert mode; without Ctrl
// or Alt, the arrows, page keys, Home and End move as in every paged grid. True when the key
// was one of them.
bool pagedGridKey(const PagedCells& grid, int cell, const QKeyEvent* e);
// The cells of a screen with the buttons sscback and sscnext and the steps First, Back, Next
// and Last.
template <class Screen>
PagedCells pagedCellsOf(Screen* screen, int rows, int columns, void (Screen::*moveTo)(int)) {
    return {.rows = rows, .columns = columns, .back = screen->sscback, .next = screen->sscnext,
            .moveTo = [screen, moveTo](int cell) { (screen->*moveTo)(cell); },
            .backPage = [screen] { screen->Back(); },
            .nextPage = [screen] { screen->Next(); },
            .firstPage = [screen] { screen->First(); },
            .lastPage = [screen] { screen->Last(); }};
}

// A comma has no place in the comma-separated files these fields reach: it becomes a
// backslash where the caret stands. True when the key was a comma.
bool replaceComma(QLineEdit* cell, int code);

} // namespace qm

#include <QLineEdit>
#include <functional>

namespace qm {

// A text cell that runs a step of its screen once it has taken the focus (after the line
// edit's own handling, which would otherwise undo a selection the screen makes).
class SchedulerCell : public QLineEdit {
public:
    using QLineEdit::QLineEdit;
    std::function<void(Qt::FocusReason)> afterFocusIn;
protected:
    void focusInEvent(QFocusEvent* e) override;
};

} // namespace qm
