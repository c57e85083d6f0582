#include "billing/data/account_cells.h"
#include "billing/data/packed_date.h"
#include "billing/data/student_account.h"

namespace qm {

namespace account_cells {
int fieldOfCell(int cell) {
    using A = StudentAccount;
    if (cell == Plan)
        return A::BillingPlan;
    if (cell == BillTo)
        return A::BillTo;
    if (cell == BillComment)
        return A::BillComment;
    if (cell == OfficeComment)
        return A::OfficeComment;
    if (cell >= 3 && cell <= 20) // the pairs run in record order from the tuition code
        return A::TuitionCode + (cell - 3);
    if (cell >= 21 && cell <= 52)
        return A::FirstPayment + (cell - 21);
    return -1;
}

int cellLength(int cell) {
    if (isPaymentDateCell(cell))
        return 8;
    if (isAmountCell(cell))
        return 10;
    const int f = fieldOfCell(cell);
    return f < 0 ? 0 : StudentAccount::layout().field(f).width;
}
} // namespace account_cells

QStringList cellsOfAccount(const StudentAccount& a) {
    using namespace account_cells;
    QStringList cells;
    for (int c = 0; c < kCount; ++c) {
        const int f = fieldOfCell(c);
        if (isPaymentDateCell(c)) {
            const int16_t d = a.paymentDate((c - 21) / 2);
            cells << (d == kEmptySlotMark ? QString() : packedFnro(d));
        } else if (isAmountCell(c)) {
            const Cents v = a.amount(f);
            cells << (v == 0 ? QStringLiteral(" ") : amountText(v));
        } else {
            QString t = a.text(f);
            while (t.size() > 1 && t.endsWith(u' '))
                t.chop(1);
            cells << t;
        }
    }
    return cells;
}

StudentAccount accountOfCells(const QStringList& cells) {
    using namespace account_cells;
    StudentAccount a;
    for (int c = 0; c < kCount; ++c) {
        const int f = fieldOfCell(c);
        const QString t = cells.value(c);
        if (isPaymentDateCell(c)) {
            const int k = (c - 21) / 2;
            a.setPaymentDate(k, t.isEmpty() || t == u" " ? kEmptySlotMark : int16_t(fnrn(t)));
        } else if (isAmountCell(c)) {
            a.setAmount(f, centsOfText(t));
        } else {
            a.setText(f, t);
        }
    }
    a.storeBalance();
    return a;
}

AccountTotals totalsOfCells(const QStringList& cells) {
    AccountTotals t;
    for (int c = 6; c <= 16; c += 2) {
        const Cents fee = centsOfText(cells.value(c));
        (fee > 0 ? t.charges : t.credits) += fee;
        t.feesAndGrants += fee;
    }
    t.total = t.feesAndGrants + centsOfText(cells.value(18)) + centsOfText(cells.value(20)) + centsOfText(cells.value(4));
    for (int c = 22; c <= 52; c += 2)
        t.paid += centsOfText(cells.value(c));
    t.balance = t.total - t.paid;
    return t;
}

} // namespace qm
