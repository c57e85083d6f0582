#pragma once
// What the book list and locker editors share: the whole list held in a table, shown a page at
// a time in a grid of cells (txtbk) with the First, Back, Next and Last buttons; the page is
// stored back into the table before every page change, insert, delete and save; Enter and the
// arrows move between cells and turn the page at its edges; Tab from the last cell onto Next
// turns the page, a click on Next turns it once. Save writes the file and leaves; Quit leaves
// without saving or asking.
#include "shell/screen_base.h"
#include <QColor>
#include <QVector>

class QFocusEvent;
class QFrame;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;

namespace qm {

class CellGrid;
class RecordLayout;
class RecordTable;

class ListEditorScreen : public QepScreen {
    Q_OBJECT
public:
    QVector<QLineEdit*> txtbk;
    QPushButton *sscsave = nullptr, *sscquit = nullptr, *sscinsert = nullptr, *sscdelete = nullptr, *sscfirst = nullptr, *ssclast = nullptr, *SSCBACK = nullptr, *SSCNEXT = nullptr;
    // The button panel at the right of the grid, the logo and the insert-mode indicator in it.
    QFrame* sspcontrol = nullptr;
    QLabel* QEPPIX = nullptr;
    QLabel* lblInsertMode = nullptr;
    // "YES" once a cell had the focus (Tab from a cell onto Next then turns the page), "NO"
    // after a mouse press on Next.
    QString NextOnFocus;

    int pageOffset() const { return m_pageOffset; }
    int rowsPerPage() const { return m_rows; }
    int cellsPerRow() const { return m_columns; }
    int currentCell() const;
    // The list entry shown on a cell's row.
    int entryOfCell(int cell) const { return m_pageOffset + cell / m_columns + 1; }

    void First();
    void Back();
    void Next();
    void Last();
    void Insert();
    void Delete();
    void Save();
    void storePage();
    void showPage();

protected:
    struct Shape {
        int rows = 0;
        int columns = 0;
        QVector<int> cellWidths; // the most characters each column's cell takes
        QColor normal;           // the cells' colour; the focused one is white
        const RecordLayout* layout = nullptr; // field c of an entry is column c
    };
    ListEditorScreen(RecordTable& table, const Shape& shape, QWidget* parent);

    // Enter's target from a cell; at or past the end of the page it is on the next page.
    virtual int enterTarget(int cell) const { return cell + 1; }
    // Insert with the last entry in use: says why nothing is inserted.
    virtual void refuseFullInsert() = 0;
    // Insert and Delete go on only when this gives true.
    virtual bool confirmChange() { return true; }
    // Writes what Save writes; false keeps the screen (nothing or not all was written).
    virtual bool writeFiles() = 0;
    // Screen row r now shows entry k; the page has been shown.
    virtual void rowShown(int, int) {}
    virtual void pageShown() {}
    // A key was let go in a cell.
    virtual void cellKeyReleased(int) {}

    // A cell the focus may go to (its column is not locked).
    bool cellUsable(int cell) const;
    // The first usable cell of a screen row, -1 when its every column is locked.
    int firstUsableCell(int row) const;
    // Makes the cell current as a click would, and gives it the focus.
    void moveToCell(int cell);
    void setCurrentCell(int cell);
    void paintCell(int cell, const QColor& c);
    const QColor& normalColour() const { return m_normal; }
    void enableSave();
    // Stores the page and shows the one at offset, with the paging buttons to match.
    void turnPage(int offset);
    // First without moving the focus.
    void showFirstPage();
    // The page's typed values are acceptable; a refused one is shown and keeps the page.
    bool pageAccepted();
    // A cell losing the focus takes the normal colour again (the locker grid).
    bool paintOnLeave = false;

    // The list's file (stored path), its name on messages ("BOOK.L26"), the title of the
    // screen's messages and what its entries are called ("books").
    QString m_path;
    QString m_shownName;
    QString m_messageTitle;
    QString m_entriesName;
    // Reads the file as load step `step`; on failure the error screen has spoken and the screen
    // leaves (false). A file longer than the list is reported: its entries beyond stay as read.
    bool loadList(int step);
    // The file changed on another machine since it was read: asks whether to write over it.
    bool askReplaceChanged() const;

    RecordTable& m_table;
    CellGrid* m_grid = nullptr;

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool cellKey(int cell, QKeyEvent* e);
    void nextFocused(QFocusEvent* e);
    void afterCellFocus(int cell);
    void setPagingButtons();

    int m_rows;
    int m_columns;
    QColor m_normal;
    const RecordLayout* m_layout;
    int m_pageOffset = 0;
};

} // namespace qm
