/*
 * Binds the general account grid and record conversions to the tuition accounts by supplying
 * StudentAccount's layout and shape and the sixteen-slot grid.
 */
#include "billing/data/account_cells.h"
#include "billing/data/student_account.h"

namespace qm {

namespace account_cells {
int fieldOfCell(int cell) { return kGrid.fieldOfCell(cell); }
int cellLength(int cell) { return kGrid.cellLength(StudentAccount::layout(), cell); }
} // namespace account_cells

// The inner call picks the overload taking a shape and raw bytes, so this does not recurse.
QStringList cellsOfAccount(const StudentAccount& a) { return cellsOfAccount(StudentAccount::shape(), a.raw()); }

StudentAccount accountOfCells(const QStringList& cells) { return StudentAccount(accountOfCells(StudentAccount::shape(), cells)); }

AccountTotals totalsOfCells(const QStringList& cells) {
    return totalsOfCells(account_cells::kGrid, cells, [](const QString& t) { return centsOfText(t); });
}

} // namespace qm
