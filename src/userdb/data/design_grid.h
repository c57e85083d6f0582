#pragma once
// The design grid that the report designer and the data-entry screen share. An item stands at a
// row and a column: row r is page line r - 2 (rows 3 to 19), column c character c (1 to 80).
// Boxes are placed in logical units of 1/105 of a character cell across and 1/210 down, the
// units the stored rows and columns were computed in: an item at row r, column c has its box's
// top at 210 r - 500 and its left edge at 105 c, and a box turns back into the grid by the whole
// parts of (top + 500) / 210 and left / 105. The page itself has its top-left corner at (60, 90).
#include <QPoint>
#include <QRect>
#include <QString>

namespace qm {

namespace design_grid {
constexpr int kCellX = 105;
constexpr int kCellY = 210;
constexpr int kPageLeft = 60;
constexpr int kPageTop = 90;
constexpr int kFirstRow = 3;
constexpr int kLastRow = 19;

inline int boxTop(int row) { return kCellY * row - 500; }
inline int boxLeft(int column) { return kCellX * column; }
int rowAt(int top);
int columnAt(int left);
} // namespace design_grid

// A box in logical units.
struct DesignBox {
    int top = 0;
    int left = 0;
    int size = 0;
    static DesignBox at(int row, int column, int size);
    int row() const { return design_grid::rowAt(top); }
    int column() const { return design_grid::columnAt(left); }
    bool operator==(const DesignBox&) const = default;
};

enum class DesignStep { Up, Down, Left, Right, None };

// A key pressed in an item box: an arrow steps one cell, then every wrap rule brings the box
// inside rows 3 to 19 and columns 1 to 80 - size (a column left of 1 becomes 80 - size, one
// right of it 1, a row above 3 becomes 19, one below 19 becomes 3).
void keyStep(DesignBox& box, DesignStep step);
// A spin button's step: one cell, then only the wrap rule of its own direction.
void spinStep(DesignBox& box, DesignStep step);
// A drop: on the page the box's corner takes the pointer measured from the page's corner; on
// the window's background it takes the pointer itself. Not bounded, not snapped.
void dropBox(DesignBox& box, QPoint pointer, bool onPage);

// The logical units on the screen: the page's character cells are cellWidth x cellHeight pixels
// and its first character cell has its top-left corner at textOrigin.
class CharacterGridMapping {
public:
    CharacterGridMapping() = default;
    CharacterGridMapping(QPoint textOrigin, int cellWidth, int cellHeight)
        : m_origin(textOrigin), m_cellWidth(cellWidth), m_cellHeight(cellHeight) {}
    QPoint toPixels(int left, int top) const;
    QPoint toLogical(QPoint pixels) const;
    QRect boxRect(const DesignBox& box) const;
    // The page's own rectangle (17 lines of 80 characters and the margin around them).
    QRect pageRect() const;
    int cellWidth() const { return m_cellWidth; }
    int cellHeight() const { return m_cellHeight; }

private:
    QPoint m_origin;
    int m_cellWidth = 8;
    int m_cellHeight = 16;
};

// "Draw Lines": A to X give the bytes 176 to 199, a to x 200 to 223, as the characters the
// line-drawing font drew; every other key stays as typed.
QChar drawLinesCharacter(QChar typed);
// The legend of the letters and what they draw, four rows with an empty line between them.
QString drawLinesLegend();

} // namespace qm
