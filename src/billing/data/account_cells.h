#pragma once
// The 54 cells of the accounts screen and the account they show: plan, bill-to and bill
// comment, the ten code-and-amount pairs from the tuition to the penalty, sixteen payment
// date-and-amount pairs and the office comment.
#include "base/money.h"
#include <QStringList>

namespace qm {

class StudentAccount;

namespace account_cells {
constexpr int kCount = 54;
constexpr int Plan = 0;
constexpr int BillTo = 1;
constexpr int BillComment = 2;
constexpr int OfficeComment = 53;
// Pair b (2 to 10): code cell 2b - 1 and amount cell 2b, from the tuition (b = 2) through the
// six fees and grants and the past years (9) to the penalty (10).
constexpr int firstPair = 2;
constexpr int lastPair = 10;
// Payment slot k (0 to 15): date cell 21 + 2k, amount cell 22 + 2k.
inline int paymentDateCell(int k) { return 21 + 2 * k; }
inline int paymentAmountCell(int k) { return 22 + 2 * k; }
inline bool isPaymentDateCell(int c) { return c >= 21 && c <= 51 && c % 2 == 1; }
inline bool isCodeCell(int c) { return c >= 3 && c <= 19 && c % 2 == 1; }
inline bool isAmountCell(int c) { return c >= 4 && c <= 52 && c % 2 == 0; }
// The account field a cell shows.
int fieldOfCell(int cell);
// The widest text a cell takes.
int cellLength(int cell);
} // namespace account_cells

// The cells as an account shows: amounts in the screens' form, 0 as one blank; dates as
// "MM/DD/YY", the empty-slot mark as nothing.
QStringList cellsOfAccount(const StudentAccount& account);
// The account the cells hold: texts cut to their fields, amounts in cents, a payment date
// empty or one blank stored as the empty-slot mark, any other through fnrn. The balance is
// that of these amounts.
StudentAccount accountOfCells(const QStringList& cells);

struct AccountTotals {
    Cents feesAndGrants = 0;
    Cents total = 0;
    Cents paid = 0;
    Cents balance = 0;
};
// The totals the screen shows, each cell counting as the number it begins with.
AccountTotals totalsOfCells(const QStringList& cells);

} // namespace qm
