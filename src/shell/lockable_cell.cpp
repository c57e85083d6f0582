/*
 * Draws the locked look by hand while the widget is disabled, and leaves an enabled cell to
 * QLineEdit.
 */
#include "shell/lockable_cell.h"
#include "shell/grid_cells.h"
#include <QPainter>

namespace qm {

void LockableCell::paintEvent(QPaintEvent* event) {
    if (isEnabled()) {
        QLineEdit::paintEvent(event);
        return;
    }
    QPainter p(this);
    // One pixel less each way: drawRect would put the right and bottom lines outside the cell.
    const QRect r = rect().adjusted(0, 0, -1, -1);
    p.fillRect(r, cell_colors::LockedBase);
    p.fillRect(r, QBrush(QColor(0, 0, 0, 36), Qt::BDiagPattern));
    p.setPen(QColor(150, 150, 150));
    p.drawRect(r);
    p.setPen(cell_colors::LockedText);
    p.setFont(font());
    p.drawText(r.adjusted(4, 0, -2, 0), int(alignment() & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter, text());
}

} // namespace qm
