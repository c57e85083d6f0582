#pragma once
// What both detention entry editors are: a paged grid of entries, each screen row with the
// student, offense and teacher names its numbers stand for, and beside it the three lists
// whose pick Apply puts into the current entry.
#include "shell/cell_board.h"
#include "shell/screen_base.h"
#include <QVector>
#include <array>
#include <vector>

class QComboBox;
class QFrame;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace qm {

class PagedGrid;
struct EntryCheck;

class DetentionEntryBase : public QepScreen {
    Q_OBJECT
public:
    DetentionEntryBase(int cellsPerRow, QWidget* parent);

    PagedGrid* grid() const { return m_grid; }
    // Drawn on the grid's board; a row's label is made when the user types into that row.
    BoardCells<QLabel> lblstud, lbloff, lblteach;
    QComboBox* Cmbs = nullptr;
    QComboBox* CMBT = nullptr;
    QComboBox* cmbO = nullptr;
    QLabel* lblsn = nullptr;
    QPushButton* SSCsn = nullptr;
    QPushButton* sscsave = nullptr;
    QPushButton* sscquit = nullptr;
    QLabel* QEPPIX = nullptr;

    // nst: the student list's position of a student number.
    int nst(int student) const;
    // Puts the picked student, teacher or offense into the current entry.
    void Apply();

protected:
    // The grid's area, one board drawing its headings and names, the grid's cells placed on it
    // as a grid layout of its columns would place them; then the two heading lines over the
    // grid, the last heads spanning `lastSpan` columns.
    CellBoard* makeGridBoard(const QString& minutesHead, const QString& dateHead, int lastSpan);
    // The offense letter filter, the entries in use, the names following typed numbers and Save
    // coming on with an edit.
    void wireGrid();
    // Sizes the grid's cells (`cellChars` characters each) in the fixed font, moves them onto
    // the board and makes each screen row's three name labels there.
    void sizeCellsAndMakeNames(const int* cellChars, int nameChars);
    // Where a cell or a name goes in the grid of rows and columns; a row left empty between
    // entries keeps `height`. arrangeGrid then places them all.
    void placeCell(int cell, int row, int column, int columnSpan = 1);
    void placeName(const BoardCells<QLabel>& names, int screenRow, int row, int column);
    void setGapRow(int row, int height);
    void arrangeGrid();
    // A name shown (made or not), its column widened when the name needs it.
    void setName(const BoardCells<QLabel>& names, int screenRow, const QString& text);
    QString nameText(const BoardCells<QLabel>& names, int screenRow) const;
    // The three lists, then the picked item with Apply, into `side`.
    void addPickLists(QVBoxLayout* side, int pickedWidth, const QString& applyTip);
    void fitPickLists();
    // Tab from the page's last cell goes through the lists and Apply before Next (which turns
    // the page and comes back to the first cell), so the keyboard reaches them.
    void tabThroughPickLists();
    // The control bar under the grid, "sspcontrol": the logo, then Save and Quit made and laid
    // out in the order given (their tab order); `layout` takes what the screen adds after them.
    QFrame* makeControlBar(bool quitFirst, QHBoxLayout** layout = nullptr);
    // The checks of the six fields every entry begins with, for the lists as loaded; cells
    // check only what is typed into them, so entries read from the file show as they are.
    QVector<EntryCheck> entryChecks() const;
    void checkCells(const QVector<EntryCheck>& checks);
    // Every entry in use, the pages not on view too: the first refused field is named with its
    // entry and shown; false then. An entry as the file held it (one of asRead) passes as read.
    bool entriesAcceptable(const QVector<EntryCheck>& checks, const QVector<QStringList>& asRead = {});
    // The names of a screen row's student, offense and teacher from the entry's fields.
    void showRowNames(int screenRow, const QStringList& fields);
    // Widens the name columns, before the first page is shown, for the names of every entry on
    // every page: the columns then stay put as the pages turn.
    void reserveNameColumns();
    // After a save merged another machine's changes: the entries of this screen left out
    // because that machine had served or changed the entries they changed.
    static void tellNotApplied(const QString& shownFile, const QStringList& lines);

    PagedGrid* m_grid = nullptr;
    int StudentCount = 0;

private:
    void showTypedName(int cell);
    // An entry's student, offense and teacher names, as its row shows them.
    std::array<QString, 3> rowNames(const QStringList& fields) const;
    // The width a label column asks for: its widest name, and what it has been widened to.
    std::vector<int> labelColumnWidths() const;
    void pick(QComboBox* list, int index);
    void placeLabel(int boardIndex, int row, int column, int columnSpan, int minWidth);
    int labelWidth(const QString& text) const;

    struct GridItem {
        QLineEdit* box = nullptr; // or a label of the board
        int label = -1;
        int row = 0, column = 0, columnSpan = 1;
        int minWidth = 0;
        int textWidth = 0;
    };
    std::vector<GridItem> m_items;
    std::vector<std::pair<int, int>> m_gapRows;
    std::vector<int> m_columnWidths; // the label columns' widths as last arranged
    std::vector<int> m_columnFloor;  // a label column never narrows below these
    CellBoard* m_board = nullptr;
    int m_nameWidth = 0;
    int m_cellsPerRow;
};

} // namespace qm
