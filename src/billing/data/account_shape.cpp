/*
 * Converts account records to screen cells and back, merges a screen's edits into the record on
 * file, and adds up the amounts. An AccountShape supplies the layout, slot count and balance rule,
 * and AccountGrid maps cells to fields, so nothing here is tied to one kind of account. Both
 * accountOfCells() and mergeAccountEdits() finish by recomputing the balance from the bytes they
 * built.
 */
#include "billing/data/account_shape.h"
#include "base/record.h"
#include "billing/data/packed_date.h"

namespace qm {

namespace {
// Expects a full-length record: take() puts this piece in place of d.width bytes, and a shorter
// one would shift the fields behind it.
QByteArray shapeFieldBytes(const AccountShape& s, const QByteArray& raw, int field) {
    const FieldDef& d = s.layout->field(field);
    return raw.mid(d.offset, d.width);
}

QString shownAmountOf(Cents v) { return v == 0 ? QStringLiteral(" ") : amountText(v); }
} // namespace

Cents AccountShape::amount(const QByteArray& record, int field) const {
    return centsOfSingle(bytes::singleAt(record, layout->field(field).offset));
}

// The lowest free slot wins, so one cleared in the middle is filled before later ones.
int AccountShape::firstFreeSlot(const QByteArray& record) const {
    for (int k = 0; k < slotCount; ++k)
        if (amount(record, paymentAmountField(k)) == 0)
            return k;
    return -1;
}

Cents AccountShape::paid(const QByteArray& record) const {
    Cents sum = 0;
    for (int k = 0; k < slotCount; ++k)
        sum += amount(record, paymentAmountField(k));
    return sum;
}

// Without a balance rule 0 is stored, since calling an empty std::function would throw.
void AccountShape::storeBalance(QByteArray& record) const {
    bytes::setSingle(record, layout->field(balanceField()).offset, singleOfCents(balanceOf ? balanceOf(record) : 0));
}

QByteArray mergeAccountEdits(const AccountShape& s, const QByteArray& current, const QByteArray& shown, const QByteArray& edited) {
    QByteArray raw = current;
    // Pads or cuts the record to the layout's length, so every field offset lies inside it.
    raw.resize(s.layout->length(), ' ');
    auto take = [&](int field) {
        const FieldDef& d = s.layout->field(field);
        raw.replace(d.offset, d.width, shapeFieldBytes(s, edited, field));
    };
    for (int f = 0; f < s.layout->fieldCount(); ++f) {
        if (f == s.balanceField())
            continue;
        if (s.isPaymentField(f)) {
            // Payment fields start at 20 with a date, so odd distances are amounts.
            if ((f - AccountShape::FirstPayment) % 2 == 1)
                continue; // the amount goes with its date
            // If only slot 0's amount differs, field 20 still sees the change in 21 and both are
            // taken; a date never ends up beside another payment's amount.
            const bool changed = shapeFieldBytes(s, shown, f) != shapeFieldBytes(s, edited, f)
                                 || shapeFieldBytes(s, shown, f + 1) != shapeFieldBytes(s, edited, f + 1);
            if (changed) {
                take(f);
                take(f + 1);
            }
            continue;
        }
        if (shapeFieldBytes(s, shown, f) != shapeFieldBytes(s, edited, f))
            take(f);
    }
    s.storeBalance(raw);
    return raw;
}

// With sixteen slots, cell 4 gives field 3, cell 21 field 20, cell 2 field 52 and cell 53 field
// 53. The balance has no cell.
int AccountGrid::fieldOfCell(int cell) const {
    if (cell == Plan)
        return AccountShape::Plan;
    if (cell == BillTo)
        return AccountShape::BillTo;
    if (cell == BillComment)
        return AccountShape::FirstPayment + 2 * slotCount;
    if (cell == officeComment())
        return AccountShape::FirstPayment + 2 * slotCount + 1;
    if (cell >= 3 && cell <= 20) // the pairs run in record order from the tuition code
        return AccountShape::TuitionCode + (cell - 3);
    if (cell >= 21 && cell < 21 + 2 * slotCount)
        return AccountShape::FirstPayment + (cell - 21);
    return -1;
}

int AccountGrid::cellLength(const RecordLayout& layout, int cell) const {
    // Dates and amounts are stored in binary, so their field widths say nothing about the text's
    // length.
    if (isPaymentDateCell(cell))
        return 8;
    if (isAmountCell(cell))
        return 10;
    const int f = fieldOfCell(cell);
    return f < 0 ? 0 : layout.field(f).width;
}

QStringList cellsOfAccount(const AccountShape& s, const QByteArray& record) {
    const AccountGrid g{s.slotCount};
    QStringList cells;
    for (int c = 0; c < g.count(); ++c) {
        const int f = g.fieldOfCell(c);
        const int offset = s.layout->field(f).offset;
        if (g.isPaymentDateCell(c)) {
            const int16_t d = bytes::int16At(record, offset);
            cells << (d == kEmptySlotMark ? QString() : s.blankShortYear ? packedFnroBlankYear(d) : packedFnro(d));
        } else if (g.isAmountCell(c)) {
            cells << shownAmountOf(s.amount(record, f));
        } else {
            QString t = bytes::text(record, offset, s.layout->field(f).width);
            // Stops at one character, so an all-blank field shows as a single blank.
            while (t.size() > 1 && t.endsWith(u' '))
                t.chop(1);
            cells << t;
        }
    }
    return cells;
}

QByteArray accountOfCells(const AccountShape& s, const QStringList& cells) {
    const AccountGrid g{s.slotCount};
    FixedRecord rec(*s.layout);
    for (int c = 0; c < g.count(); ++c) {
        const int f = g.fieldOfCell(c);
        // A list that is too short reads as empty cells.
        const QString t = cells.value(c);
        if (g.isPaymentDateCell(c))
            rec.setInt16(f, t.isEmpty() || t == u" " ? kEmptySlotMark : int16_t(fnrn(t)));
        else if (g.isAmountCell(c))
            rec.setSingle(f, singleOfCents(centsOfText(t)));
        else
            rec.setText(f, t);
    }
    QByteArray raw = rec.raw();
    s.storeBalance(raw);
    return raw;
}

// Fees of 50.00 and -20.00, tuition 100.00 and one payment of 30.00 give charges 50.00, credits
// -20.00, total 130.00 and balance 100.00.
AccountTotals totalsOfCells(const AccountGrid& g, const QStringList& cells, const std::function<Cents(const QString&)>& tuitionOf) {
    AccountTotals t;
    for (int c = 6; c <= 16; c += 2) {
        const Cents fee = centsOfText(cells.value(c));
        (fee > 0 ? t.charges : t.credits) += fee;
        t.feesAndGrants += fee;
    }
    // Cells 18 and 20 enter the total but not the charges, credits or feesAndGrants.
    t.total = t.feesAndGrants + centsOfText(cells.value(18)) + centsOfText(cells.value(20)) + tuitionOf(cells.value(4));
    for (int k = 0; k < g.slotCount; ++k)
        t.paid += centsOfText(cells.value(AccountGrid::paymentAmountCell(k)));
    t.balance = t.total - t.paid;
    return t;
}

} // namespace qm
