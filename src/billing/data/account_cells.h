#pragma once
// The 54 cells of the tuition accounts screen and the account they show: plan, bill-to and bill
// comment, the ten code-and-amount pairs from the tuition to the penalty, sixteen payment
// date-and-amount pairs and the office comment (the account grid with sixteen slots).
#include "billing/data/account_shape.h"
#include <QStringList>

namespace qm {

class StudentAccount;

namespace account_cells {
inline constexpr AccountGrid kGrid{16};
constexpr int kCount = 54;
constexpr int Plan = AccountGrid::Plan;
constexpr int BillTo = AccountGrid::BillTo;
constexpr int BillComment = AccountGrid::BillComment;
constexpr int OfficeComment = 53;
constexpr int firstPair = AccountGrid::firstPair;
constexpr int lastPair = AccountGrid::lastPair;
inline int paymentDateCell(int k) { return AccountGrid::paymentDateCell(k); }
inline int paymentAmountCell(int k) { return AccountGrid::paymentAmountCell(k); }
inline bool isPaymentDateCell(int c) { return kGrid.isPaymentDateCell(c); }
inline bool isCodeCell(int c) { return AccountGrid::isCodeCell(c); }
inline bool isAmountCell(int c) { return kGrid.isAmountCell(c); }
int fieldOfCell(int cell);
int cellLength(int cell);
} // namespace account_cells

QStringList cellsOfAccount(const StudentAccount& account);
StudentAccount accountOfCells(const QStringList& cells);
// The tuition account's totals: the tuition cell counts as it reads.
AccountTotals totalsOfCells(const QStringList& cells);

} // namespace qm
