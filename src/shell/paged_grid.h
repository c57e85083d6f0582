#pragma once
// The paged entry grid: a table of fixed-width text rows in memory, shown a page at a time in
// a grid of cells (txtbk). The page is stored back into the table before every paging,
// insert, delete, sort and save; First, Back, Next and Last move the page; the Next button
// also turns the page when the keyboard reaches it from the last cell; Enter and the arrows
// move between cells and turn the page at its edges. Screens place the cells and buttons it
// makes and say, through the hooks, how a cell's text becomes a field and back.
#include <QColor>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>

class QEvent;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace qm {

class CellGrid;

class PagedGrid : public QObject {
    Q_OBJECT
public:
    struct Shape {
        int capacity = 500;     // rows 1..capacity can be paged to and saved
        int rowsPerPage = 10;
        QVector<int> cellWidths; // the greatest length of each cell of a screen row
        QVector<int> fieldWidths; // the width of each stored field (default: the cell widths)
        QColor cellColor;
    };

    PagedGrid(QWidget* screen, Shape shape);
    ~PagedGrid() override;

    // The controls, named as the screens name them, for the screen to place.
    QVector<QLineEdit*> txtbk;
    QPushButton* sscfirst = nullptr;
    QPushButton* SSCBACK = nullptr;
    QPushButton* SSCNEXT = nullptr;
    QPushButton* ssclast = nullptr;
    QPushButton* sscinsert = nullptr;
    QPushButton* sscdelete = nullptr;
    QLabel* lblpage = nullptr;

    int capacity() const { return m_shape.capacity; }
    int rowsPerPage() const { return m_shape.rowsPerPage; }
    int cellsPerRow() const { return int(m_shape.cellWidths.size()); }
    int cellCount() const { return int(txtbk.size()); }
    CellGrid* cellGrid() const { return m_cells; }

    // Row k (1..capacity) of the table: one text per field, each exactly its width.
    const QStringList& row(int k) const;
    void setField(int k, int field, const QString& value);
    void clearRow(int k);
    void clearRows();
    // Every row; the order may be changed as long as no row is added or removed (sorting).
    QVector<QStringList>& rows() { return m_rows; }

    int pageTop() const { return m_pageTop; }
    void setPageTop(int top) { m_pageTop = top; }
    int currentCell() const;
    void setCurrentCell(int i);
    // The table row of a cell on the page shown (pageTop + screen row + 1).
    int rowOfCell(int cell) const { return m_pageTop + cell / cellsPerRow() + 1; }
    int currentRow() const { return rowOfCell(currentCell()); }

    // "YES" while a keyboard move onto Next turns the page; "NO" after a mouse press on it.
    QString NextOnFocus;

    // How the screen reads and shows its fields. Defaults: the cell's text cut or
    // blank-padded to the field's width; the field without its outer blanks.
    std::function<QString(int field, const QString& cellText)> storeField;
    std::function<QString(int field, const QString& fieldText)> showField;
    // A cell that still shows what showPage put in it (and is not empty) keeps its stored field
    // as it is: nothing is read back from a text that only shows the field.
    bool keepsShownFields = false;
    // True when a row holds an entry (default: any field not blank).
    std::function<bool(int row)> rowInUse;
    // What a typed printable character becomes in a cell; an empty text refuses it with a beep.
    std::function<QString(int cell, const QString& typed)> filterTyped;

    // Insert and Delete come on with a cell's focus (Insert only while no entry would fall off
    // the end of the table).
    bool insertDeleteOnFocus = true;
    // Home runs First and End runs Last.
    bool homeEndPaging = false;
    // A cell filled to its greatest length moves on as Enter does, with a beep; a cell checked
    // as free text stops at its end instead.
    bool advanceWhenFull = false;
    // The page label: this text and the page number with its leading blank.
    QString pagePrefix;
    // The colour of a cell focused from the keyboard (a click makes it white), and the colour
    // First leaves on the cell that was current; invalid: white and the cell colour.
    QColor keyboardFocusColor;
    QColor leftCellColor;

    // The highest row in use, 1 when none is.
    int lastUsedRow() const;

    void storePage();
    void showPage();
    void First();
    void Back();
    void Next();
    void Last();
    // Turns to the page of row k and focuses the row's cell of that field (a refused value).
    void goToField(int k, int field);
    void Insert();
    void Delete();
    void updatePageLabel();

    // A locked cell is disabled and lets clicks through to whatever lies beneath it.
    void setCellLocked(int cell, bool locked);
    bool isCellLocked(int cell) const;
    // Clicks, focuses and makes current cell i, or the next enabled cell after it.
    void focusCell(int cell);
    // The first enabled cell from i on, stepping by step (+1 or -1) and wrapping; -1 if none.
    int enabledCellFrom(int cell, int step) const;
    // Enter's move from a cell: the next cell, turning the page after the last one.
    void moveOn(int cell);

signals:
    // A screen row was filled from table row k (refresh its labels).
    void rowShown(int screenRow, int row);
    void cellFocused(int cell);
    void cellLeft(int cell);
    // A key was released in a cell, after the cell took it.
    void keyReleased(int cell, QKeyEvent* event);
    // The table or a cell changed through the grid (enable Save).
    void edited();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QStringList blankRow() const;
    bool cellKeyPress(int cell, QKeyEvent* event);
    void afterFocus(int cell);
    void setPagingButtons();
    QString fieldOf(int field, const QString& cellText) const;
    void colorCell(int cell, const QColor& c);

    QWidget* m_screen = nullptr;
    Shape m_shape;
    CellGrid* m_cells = nullptr;
    QVector<QStringList> m_rows; // index 0 unused
    int m_pageTop = 0;
    bool m_mouseFocus = false;
};

} // namespace qm
