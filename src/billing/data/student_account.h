#pragma once
// The tuition account of one student (SBL.L, 256 bytes, record n = student n): plan, bill-to,
// the coded charges and credits with their single-precision amounts, sixteen payment slots of
// a packed date and an amount, two comments and the balance as last written.
#include "base/record.h"
#include "billing/data/account_shape.h"
#include "base/money.h"
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

namespace qm {

class StudentDataRecord;

class StudentAccount : public TypedRecord<StudentAccount> {
public:
    using TypedRecord::TypedRecord;
    static constexpr int kLength = 256;
    static constexpr int kFees = 6;
    static constexpr int kPayments = 16;
    static constexpr int kMaxStudents = 999;

    // Field indices of the layout, in record order.
    enum : int {
        BillingPlan = 0,
        BillTo = 1,
        TuitionCode = 2,
        Tuition = 3,
        FirstFee = 4, // FeeCode[k] = FirstFee + 2k, FeeAmount[k] = FirstFee + 2k + 1
        PastYearsCode = FirstFee + 2 * kFees,
        PastYearsAmount,
        PenaltyCode,
        PenaltyAmount,
        FirstPayment, // PaymentDate[k] = FirstPayment + 2k, PaymentAmount[k] = FirstPayment + 2k + 1
        BillComment = FirstPayment + 2 * kPayments,
        OfficeComment,
        Balance,
        FieldCount
    };
    static int feeCodeField(int k) { return FirstFee + 2 * k; }
    static int feeAmountField(int k) { return FirstFee + 2 * k + 1; }
    static int paymentDateField(int k) { return FirstPayment + 2 * k; }
    static int paymentAmountField(int k) { return FirstPayment + 2 * k + 1; }
    static bool isAmountField(int f) { return layout().field(f).kind == FieldKind::Single; }

    static const RecordLayout& layout();
    // The layout as the account store and the accounts grid see it; the balance is the total
    // of the stored amounts less what was paid.
    static const AccountShape& shape();
    // BillsPath, "SBL.L" and the year code.
    static QString fileName(const QString& billsPath, const QString& yearCode);
    // The account a new student starts with: no plan, bill-to "1", nothing charged or paid,
    // every payment slot empty.
    static StudentAccount newAccount();

    QString text(int field) const { return m_rec.text(field); }
    void setText(int field, const QString& v) { m_rec.setText(field, v); }
    Cents amount(int field) const { return centsOfSingle(m_rec.single(field)); }
    void setAmount(int field, Cents c) { m_rec.setSingle(field, singleOfCents(c)); }

    int16_t paymentDate(int k) const { return m_rec.int16(paymentDateField(k)); }
    void setPaymentDate(int k, int16_t packed) { m_rec.setInt16(paymentDateField(k), packed); }
    Cents paymentAmount(int k) const { return amount(paymentAmountField(k)); }
    void setPaymentAmount(int k, Cents c) { setAmount(paymentAmountField(k), c); }
    // A slot is free when its amount is 0, whatever its date holds. -1 when none is.
    int firstFreeSlot() const;

    // Totals from the stored amounts.
    Cents feesAndGrants() const;
    Cents total() const;
    Cents paid() const;
    Cents balance() const { return total() - paid(); }
    Cents storedBalance() const { return amount(Balance); }
    void storeBalance() { setAmount(Balance, balance()); }

    // The year-end clearing: plan, bill-to and bill comment stay; the balance becomes the past
    // years' charge; everything else is emptied.
    void zero();
};

// Takes into the account read from the file (current) the fields that this screen changed
// between what it showed (shown) and what it has now (edited); the rest stays as current
// holds it. A payment slot's date and amount go together. The balance is that of the result.
StudentAccount mergeAccountEdits(const StudentAccount& current, const StudentAccount& shown, const StudentAccount& edited);

// The billing plans, in the order of the plan list; a plan's code is its first character.
const QStringList& billingPlans();
// The plan label of a code: the entry's text from its fifth character; empty optional when no
// entry starts with the code.
std::optional<QString> planLabelOf(const QString& code);

// The seven lines of the parent block for a bill-to text (name, address, city, state, ZIP, home
// and work telephone). On the accounts screen: parent 1 or 2 of the student data record,
// trimmed, telephones through fnp; "Both parents billed"; "No Bill" (also for a text that reads
// as no number); no value for any other number, which leaves the block as it was. On the
// billing printouts: the fields at their stored widths, "same bill to both parents", and
// "NO BILL" for anything but 1 to 3, so no account prints the lines of the one before.
enum class ParentBlockForm { Screen, Printout };
std::optional<QStringList> parentBlockOf(const QString& billTo, const StudentDataRecord& data,
                                         ParentBlockForm form = ParentBlockForm::Screen);

// The payment methods of the journal, in the order of the screen's option buttons.
inline const QString kPaymentMethods = QStringLiteral("KCMVO");

} // namespace qm
