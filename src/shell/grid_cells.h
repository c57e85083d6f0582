#pragma once
// Grid cells: the text boxes (txtbk) of the editing screens. The focused cell turns white with
// its text trimmed and selected (a cell left unchanged gets its text back as it was); typing
// overtypes unless Insert is on; Enter does nothing; a typed-into cell's text turns bold dark
// blue; any key enables Save.
#include <QColor>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVector>
#include <functional>

class QAbstractButton;
class QComboBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace qm {

namespace cell_colors {
inline const QColor Cyan(0, 255, 255);
inline const QColor Green(0, 255, 0);
inline const QColor LightRed(255, 192, 192);
inline const QColor Magenta(255, 0, 255);
inline const QColor DarkCyan(0, 128, 128);
inline const QColor Focused(255, 255, 255);
// The one look of a typed-into cell on every grid: bold dark blue reads on the cyan, magenta
// and green cells and on the white focused one (red on magenta or green did not).
inline const QColor Typed(0, 0, 139);
// A locked cell (LockableCell): grey and hatched, its text a dark grey that still reads on the
// hatch's lines (5:1; the lighter grey it had read 3.2:1 there).
inline const QColor LockedBase(216, 216, 216);
inline const QColor LockedText(64, 64, 64);
} // namespace cell_colors

// Linux gives no readable Insert-key state, so the program keeps one flag that the Insert key
// toggles in any grid cell; screens show it through InsertMode::instance()'s signal.
class InsertMode : public QObject {
    Q_OBJECT
public:
    static InsertMode& instance();
    bool isOn() const { return m_on; }
    void set(bool on);
    void toggle() { set(!m_on); }
    static QString label(bool on) { return on ? QStringLiteral("INS") : QStringLiteral("OVR"); }
signals:
    void changed(bool on);
private:
    bool m_on = false;
};

void setCellBackground(QLineEdit* cell, const QColor& color);
QColor cellBackground(const QLineEdit* cell);
void setCellTextColor(QLineEdit* cell, const QColor& color);
// The typed-into look (cell_colors::Typed, bold), its test, and back to the plain text.
void markTypedCell(QLineEdit* cell);
bool isTypedCell(const QLineEdit* cell);
void clearTypedMark(QLineEdit* cell);

// The three grid procedures; cells is the screen's txtbk array.
void MoveCellFocus(QWidget* screen, const QVector<QLineEdit*>& cells, int newIndex, int& currentIndex, bool& focusFlag,
                   const QColor& normal);
// Any edit of the cell, a paste by the mouse or a drop as well as a key, turns Save on and, with
// typedLook, gives the cell the typed-into look, as CellKeyPress does for a key.
void lightSaveOnEdit(QWidget* screen, QLineEdit* cell, bool typedLook = true);
// keyCode is the character code (8 Backspace, 13 Enter, 1..26 Ctrl+letter, 32+ printable);
// set to 0 when the key is discarded.
void CellKeyPress(QWidget* screen, const QVector<QLineEdit*>& cells, int index, int& keyCode, int currentIndex);
// Also gives the cells the click rule of selectWholeOnClick below, from the first click on.
void LeaveCell(QWidget* screen, const QVector<QLineEdit*>& cells, const QColor& normal, int clickedIndex, int currentIndex,
               bool recordButtonFlag);

// A small label showing "INS" or "OVR" that follows the insert mode; grid screens put it in
// their status area so the user sees which mode typing is in.
QLabel* makeInsertModeIndicator(QWidget* parent);

// A click that gives a filled cell the focus selects its whole text, as Tab and Enter do, so
// typing replaces it rather than overtyping from the click point; a drag keeps what it
// selected. Every grid's cells take it (CellGrid does it for its own).
void selectWholeOnClick(QLineEdit* cell);
void selectWholeOnClick(const QVector<QLineEdit*>& cells);

// Single text boxes: white while focused, their colour back when left.
void HighlightActiveField(QLineEdit* box);
// The same for the text box that has the focus on the active screen.
void HighlightActiveField();
void RestoreFieldColor(QLineEdit* box);

// Widens the combo box's drop-down list to its widest entry plus 25 pixels (at least 35), at
// the first press of a mouse button or a key on it.
void FitComboDropWidth(QWidget* screen, QComboBox* combo);

// The character code a key press delivers to the grid procedures (8 Backspace, 13 Enter,
// 27 Escape, 1 to 26 Ctrl with a letter, 32 and above printable); 0 for keys that deliver none.
int keyPressCode(const QKeyEvent* event);

// A grid shown a page at a time: `rows` rows of `columns` cells from txtbk index `first` on,
// and the buttons that turn its pages.
struct PagedCells {
    int first = 0;
    int rows = 0;
    int columns = 0;
    const QPushButton* back = nullptr;
    const QPushButton* next = nullptr;
    std::function<void(int cell)> moveTo;
    std::function<void()> backPage, nextPage;
    std::function<void()> firstPage, lastPage; // Home and End, where the grid has them
};
// Down and Up move a row, at the page's edge turning the page while its button is on and
// keeping the column; Page Up and Page Down turn the page while its button is on; Home and End
// go to the first and the last page. True when the key was one of them.
bool pagedCellKey(const PagedCells& grid, int cell, int key);
// A key let go in a cell filled to its greatest length (neither a modifier nor a repeat, with
// nothing selected): beeps and gives true, for the cell to move on as Enter does. A box of free
// text (checked as text: a name, an address) gives false: typing stops at its end and the cut
// is said when it is left, so the rest of a long name never lands in the next box.
bool cellFilledUp(const QLineEdit* cell, const QKeyEvent* release);
// Called once a full cell has moved the focus on by itself: a typist used to boxes that stop
// presses Tab to leave the one just filled, and that Tab, the first key in the box the focus
// went to, is taken as done instead of skipping that box too.
void movedOnByItself();

// Wires a txtbk array to the procedures above: focus-in runs MoveCellFocus, a key press
// CellKeyPress, a click LeaveCell; the Insert key toggles the program-wide insert mode.
class CellGrid : public QObject {
    Q_OBJECT
public:
    // A cell may be null until the screen makes it, then given with addCell.
    CellGrid(QWidget* screen, QVector<QLineEdit*> cells, QColor normal, QObject* parent = nullptr);
    void addCell(int index, QLineEdit* cell);
    const QVector<QLineEdit*>& cells() const { return m_cells; }
    int currentIndex() const { return m_current; }
    void setCurrentIndex(int i) { m_current = i; }
    bool focusFlag() const { return m_focus; }
    void setRecordButtonFlag(bool on) { m_recordButton = on; }
    // Cells typed into turn red; a reload puts the normal text colour back.
    void resetTextColors();
signals:
    void cellFocused(int index);
    void cellEdited(int index);
protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
private:
    void takeCell(QLineEdit* cell);
    void untrim(QLineEdit* cell);
    QWidget* m_screen = nullptr;
    struct Trimmed {
        QPointer<QLineEdit> cell;
        QString text; // the cell's text before the focus trimmed it
    } m_trimmed;
    QPointer<QAbstractButton> m_save;
    QVector<QLineEdit*> m_cells;
    QColor m_normal;
    int m_current = 0;
    bool m_focus = false;
    bool m_recordButton = false;
};

} // namespace qm
