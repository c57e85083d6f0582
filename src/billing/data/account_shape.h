#pragma once
// What the two account files have in common, the tuition accounts (SBL.L) and the after-school
// accounts (ASBL.L): plan, bill-to and tuition code, the tuition amount or hourly rate, six
// fee pairs, the two pairs at bytes 37 and 42, the payment slots (a packed date and an amount
// each), the bill and office comments and the balance, in that field order. They differ in
// the number of slots, the widths of the comments and how the balance follows from the rest.
#include "base/money.h"
#include <QByteArray>
#include <QStringList>
#include <functional>

namespace qm {

class RecordLayout;

struct AccountShape {
    // The field indices both layouts share.
    enum : int { Plan = 0, BillTo = 1, TuitionCode = 2, Tuition = 3, FirstFee = 4, FirstPayment = 20 };
    static constexpr int kFees = 6;

    const RecordLayout* layout = nullptr;
    int slotCount = 0;
    // The balance the record's amounts give (the after-school tuition needs the child's hours).
    std::function<Cents(const QByteArray& record)> balanceOf;
    // The after-school screens write a year below 10 as a blank and one digit.
    bool blankShortYear = false;

    int paymentDateField(int k) const { return FirstPayment + 2 * k; }
    int paymentAmountField(int k) const { return FirstPayment + 2 * k + 1; }
    int billCommentField() const { return FirstPayment + 2 * slotCount; }
    int officeCommentField() const { return billCommentField() + 1; }
    int balanceField() const { return billCommentField() + 2; }
    bool isPaymentField(int f) const { return f >= FirstPayment && f < billCommentField(); }

    // A slot is free when its amount is 0, whatever its date holds; -1 when none is.
    int firstFreeSlot(const QByteArray& record) const;
    Cents amount(const QByteArray& record, int field) const;
    Cents paid(const QByteArray& record) const;
    // Sets the balance field to balanceOf.
    void storeBalance(QByteArray& record) const;
};

// Takes into the record read from the file (current) the fields that this screen changed
// between what it showed (shown) and what it has now (edited); the rest stays as current
// holds it. A payment slot's date and amount go together. The balance is that of the result.
QByteArray mergeAccountEdits(const AccountShape& shape, const QByteArray& current, const QByteArray& shown,
                             const QByteArray& edited);

// The account screens' grid: cell 0 the plan, 1 the bill-to, 2 the bill comment, 3 to 20 the
// fields from the tuition code on in record order (code and amount pairs), then each payment
// slot's date and amount cells, and last the office comment.
struct AccountGrid {
    int slotCount = 16;
    int count() const { return 22 + 2 * slotCount; }
    static constexpr int Plan = 0;
    static constexpr int BillTo = 1;
    static constexpr int BillComment = 2;
    int officeComment() const { return 21 + 2 * slotCount; }
    // Pair b (2 to 10): code cell 2b - 1 and amount cell 2b.
    static constexpr int firstPair = 2;
    static constexpr int lastPair = 10;
    static int paymentDateCell(int k) { return 21 + 2 * k; }
    static int paymentAmountCell(int k) { return 22 + 2 * k; }
    bool isPaymentDateCell(int c) const { return c >= 21 && c < 21 + 2 * slotCount && c % 2 == 1; }
    static bool isCodeCell(int c) { return c >= 3 && c <= 19 && c % 2 == 1; }
    bool isAmountCell(int c) const { return c >= 4 && c <= 20 + 2 * slotCount && c % 2 == 0; }
    // The account field a cell shows, -1 for none.
    int fieldOfCell(int cell) const;
    // The widest text a cell takes.
    int cellLength(const RecordLayout& layout, int cell) const;
};

// The cells as an account shows: amounts in the screens' form, 0 as one blank; dates as
// "MM/DD/YY", the empty-slot mark as nothing.
QStringList cellsOfAccount(const AccountShape& shape, const QByteArray& record);
// The record the cells hold: texts cut to their fields, amounts in cents, a payment date empty
// or one blank stored as the empty-slot mark, any other through fnrn. The balance is stored.
QByteArray accountOfCells(const AccountShape& shape, const QStringList& cells);

// The totals of an account, as the accounts screens and the billing printouts show them.
struct AccountTotals {
    Cents charges = 0;       // the fees above 0
    Cents credits = 0;       // the grants: the fees below 0, a negative sum
    Cents feesAndGrants = 0;
    Cents total = 0;
    Cents paid = 0;
    Cents balance = 0;
};
// The totals the screen shows, each cell counting as the number it begins with; tuitionOf
// turns the text of cell 4 (the tuition, or the hourly rate) into the tuition charged.
AccountTotals totalsOfCells(const AccountGrid& grid, const QStringList& cells,
                            const std::function<Cents(const QString& cell4)>& tuitionOf);

} // namespace qm
