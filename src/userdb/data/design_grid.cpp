/*
 * Moves item boxes over the design grid and converts between its logical units and screen pixels.
 * A step changes a box's top or left by one cell, and the wrap helpers then test the row and
 * column derived from those units, so an offset left by a drop survives until a wrap snaps the box
 * to a cell. CharacterGridMapping scales distances from the first cell, rounding down in both
 * directions. Apart from the boxes, the code turns typed letters into line-drawing characters.
 */
#include "userdb/data/design_grid.h"
#include <algorithm>
#include "base/line_draw.h"

namespace qm {

namespace {
// Rounds towards minus infinity where plain division truncates towards zero: floorDiv(-50, 105) is
// -1, not 0. Positions left of or above an origin therefore fall into the cell before it. b must
// not be 0.
int floorDiv(int a, int b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0); }

void wrapUp(DesignBox& b) {
    if (b.row() < design_grid::kFirstRow)
        b.top = design_grid::boxTop(design_grid::kLastRow);
}
void wrapDown(DesignBox& b) {
    if (b.row() > design_grid::kLastRow)
        b.top = design_grid::boxTop(design_grid::kFirstRow);
}
// The last column depends on the item's size. With size 10 a step left from column 1 gives column
// 0 and lands on 70, and a step right from 70 gives 71 and lands on 1.
void wrapLeft(DesignBox& b) {
    if (b.column() < 1)
        b.left = design_grid::boxLeft(80 - b.size);
}
void wrapRight(DesignBox& b) {
    if (b.column() > 80 - b.size)
        b.left = design_grid::boxLeft(1);
}

void stepBox(DesignBox& b, DesignStep step) {
    switch (step) {
    case DesignStep::Up: b.top -= design_grid::kCellY; break;
    case DesignStep::Down: b.top += design_grid::kCellY; break;
    case DesignStep::Left: b.left -= design_grid::kCellX; break;
    case DesignStep::Right: b.left += design_grid::kCellX; break;
    case DesignStep::None: break;
    }
}
} // namespace

// Adding 500 undoes the shift in boxTop: tops 130 to 339 are all row 3.
int design_grid::rowAt(int top) { return floorDiv(top + 500, kCellY); }
int design_grid::columnAt(int left) { return floorDiv(left, kCellX); }

DesignBox DesignBox::at(int row, int column, int size) {
    return {design_grid::boxTop(row), design_grid::boxLeft(column), size};
}

// All four rules run whatever the step, even None, so a box dropped outside the grid on one axis
// is pulled back by a key for the other.
void keyStep(DesignBox& box, DesignStep step) {
    stepBox(box, step);
    wrapLeft(box);
    wrapRight(box);
    wrapUp(box);
    wrapDown(box);
}

void spinStep(DesignBox& box, DesignStep step) {
    stepBox(box, step);
    switch (step) {
    case DesignStep::Up: wrapUp(box); break;
    case DesignStep::Down: wrapDown(box); break;
    case DesignStep::Left: wrapLeft(box); break;
    case DesignStep::Right: wrapRight(box); break;
    case DesignStep::None: break;
    }
}

void dropBox(DesignBox& box, QPoint pointer, bool onPage) {
    box.left = pointer.x() - (onPage ? design_grid::kPageLeft : 0);
    box.top = pointer.y() - (onPage ? design_grid::kPageTop : 0);
}

QPoint CharacterGridMapping::toPixels(int left, int top) const {
    // The first cell (column 1, row 3) is at left 105 and top 130.
    const qint64 x = qint64(left - design_grid::boxLeft(1)) * m_cellWidth;
    const qint64 y = qint64(top - design_grid::boxTop(design_grid::kFirstRow)) * m_cellHeight;
    // With cells 8 pixels wide, left 60 is 45 units before column 1: -360 / 105 rounds down to 4
    // pixels left of the origin.
    return {m_origin.x() + int(floorDiv(int(x), design_grid::kCellX)), m_origin.y() + int(floorDiv(int(y), design_grid::kCellY))};
}

// Not an exact inverse of toPixels, as both round down: left 60 becomes pixel -4 and comes back as
// 52. Both cell sizes must be nonzero.
QPoint CharacterGridMapping::toLogical(QPoint pixels) const {
    const int x = (pixels.x() - m_origin.x()) * design_grid::kCellX;
    const int y = (pixels.y() - m_origin.y()) * design_grid::kCellY;
    return {design_grid::boxLeft(1) + floorDiv(x, m_cellWidth), design_grid::boxTop(design_grid::kFirstRow) + floorDiv(y, m_cellHeight)};
}

QRect CharacterGridMapping::boxRect(const DesignBox& box) const {
    // An item of size 0 still gets a box one cell wide.
    return {toPixels(box.left, box.top), QSize(std::max(1, box.size) * m_cellWidth, m_cellHeight)};
}

QRect CharacterGridMapping::pageRect() const {
    // 8490 by 3675: the 17 lines of 80 characters and the margin around them.
    return {toPixels(design_grid::kPageLeft, design_grid::kPageTop),
            QSize(8490 * m_cellWidth / design_grid::kCellX, 3675 * m_cellHeight / design_grid::kCellY)};
}

QChar drawLinesCharacter(QChar typed) {
    const char16_t c = typed.unicode();
    // The two offsets make the ranges adjoin: X is 88 + 111 = 199 and a is 97 + 103 = 200.
    if (c >= u'A' && c <= u'X')
        return fromLineDrawByte(static_cast<unsigned char>(c + 111));
    if (c >= u'a' && c <= u'x')
        return fromLineDrawByte(static_cast<unsigned char>(c + 103));
    return typed;
}

QString drawLinesLegend() {
    QString legend;
    const auto pair = [&](QChar letter) {
        legend += u' ';
        legend += letter;
        legend += u' ';
        legend += drawLinesCharacter(letter);
        legend += u' ';
    };
    for (char16_t c = u'A'; c <= u'X'; ++c) {
        pair(QChar(c));
        if (c == u'L' || c == u'X')
            legend += QStringLiteral("\n\n ");
    }
    for (char16_t c = u'a'; c <= u'x'; ++c) {
        pair(QChar(c));
        if (c == u'l')
            legend += QStringLiteral("\n\n ");
    }
    return legend;
}

} // namespace qm
