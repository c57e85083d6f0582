#pragma once
// The after-school account of one child (ASBL.L in the bills folder, 256 bytes, record n =
// child n): plan, bill-to, tuition code and hourly rate, six fees or grants, the penalty and the
// charge from past years, 24 payment slots of a packed date and an amount, a comment printed
// on the bill, an office comment and the balance. The tuition is never stored: it is the
// child's hours (from the roster's day string) times the hourly rate.
#include "afterschool/data/after_school_student.h"
#include "base/record.h"
#include "billing/data/account_shape.h"
#include "base/money.h"
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

namespace qm {

class AfterSchoolAccount : public TypedRecord<AfterSchoolAccount> {
public:
    using TypedRecord::TypedRecord;
    static constexpr int kLength = 256;
    static constexpr int kFees = 6;
    static constexpr int kPayments = 24;

    enum : int {
        PaymentPlan = 0,
        BillTo = 1,
        TuitionCode = 2,
        HourlyRate = 3,
        FirstFee = 4, // FeeCode[k] = FirstFee + 2k, FeeAmount[k] = FirstFee + 2k + 1
        PenaltyCode = FirstFee + 2 * kFees,
        PenaltyAmount,
        PastYearsCode,
        PastYearsAmount,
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

    static const RecordLayout& layout();
    // BillsPath, "ASBL.L" and the year code.
    static QString fileName(const QString& billsPath, const QString& yearCode);
    // The layout as the account store and the grid see it, the tuition being the hours given
    // times the rate.
    static AccountShape shape(HoursTally hours, int periodsPerHour);
    // A new account: no plan, the primary parent billed, nothing charged or paid, every
    // payment slot empty.
    static AfterSchoolAccount newAccount();

    QString text(int field) const { return m_rec.text(field); }
    void setText(int field, const QString& v) { m_rec.setText(field, v); }
    Cents amount(int field) const { return centsOfSingle(m_rec.single(field)); }
    void setAmount(int field, Cents c) { m_rec.setSingle(field, singleOfCents(c)); }
    int16_t paymentDate(int k) const { return m_rec.int16(paymentDateField(k)); }
    void setPaymentDate(int k, int16_t packed) { m_rec.setInt16(paymentDateField(k), packed); }
    Cents paymentAmount(int k) const { return amount(paymentAmountField(k)); }
    void setPaymentAmount(int k, Cents c) { setAmount(paymentAmountField(k), c); }
    // The first slot whose amount is 0, -1 when every slot holds a payment.
    int firstFreeSlot() const;

    // dollars: the totals, with the tuition of the hours given.
    Cents feesAndGrants() const;
    Cents total(HoursTally hours, int periodsPerHour) const;
    Cents paid() const;
    Cents balance(HoursTally hours, int periodsPerHour) const { return total(hours, periodsPerHour) - paid(); }
    Cents storedBalance() const { return amount(Balance); }
};

// The tuition of hours at an hourly rate, to the nearest cent.
Cents hourlyTuition(HoursTally hours, int periodsPerHour, Cents rate);

// The plan list of the after-school accounts, in its order; a plan's code is its first
// character (the first entry has none).
const QStringList& afterSchoolPlans();
// The plan name of a code ("Daily" for "D"); nothing when no entry starts with it.
std::optional<QString> afterSchoolPlanLabelOf(const QString& code);

} // namespace qm
