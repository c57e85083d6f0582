/*
 * Turns a stored tuition or after-school account into one common set of fields, then works out its
 * totals, the amount due and whom to bill. Both read methods follow the same path: decode the
 * account record, fetch the student record of the same number, settle the tuition charge, then
 * total. The totals need that charge first, and the due amount needs both the fields and the
 * totals. Amounts stay in whole cents throughout, and a reader's files are opened once, in its
 * constructor.
 */
#include "reports/billing/billing_accounts.h"
#include "afterschool/data/after_school_account.h"
#include "base/file_names.h"
#include "reports/student_data/student_data_run.h"
#include "billing/data/packed_date.h"
#include "billing/data/student_account.h"
#include "shell/globals.h"
#include "students/data/student_data_record.h"
#include <cmath>

namespace qm {

namespace {
// Both account files hold the same fields beside their plan and rate.
template <class A>
AccountFields accountFieldsOf(const A& a, int planField, int tuitionField) {
    // Only the plan and rate positions come in as arguments; the other positions are taken from
    // the record class itself, so both classes must offer the same names.
    AccountFields f;
    f.plan = a.text(planField);
    f.billTo = a.text(A::BillTo);
    f.billComment = a.text(A::BillComment);
    f.tuitionCode = a.text(A::TuitionCode);
    f.tuition = a.amount(tuitionField);
    for (int k = 0; k < A::kFees; ++k) {
        f.feeCodes[std::size_t(k)] = a.text(A::feeCodeField(k));
        f.fees[std::size_t(k)] = a.amount(A::feeAmountField(k));
    }
    f.pastYearsCode = a.text(A::PastYearsCode);
    f.pastYears = a.amount(A::PastYearsAmount);
    f.penaltyCode = a.text(A::PenaltyCode);
    f.penalty = a.amount(A::PenaltyAmount);
    // Date and amount are appended together, empty slots included, so index k means the same
    // payment in both lists.
    for (int k = 0; k < A::kPayments; ++k) {
        f.paymentDates << a.paymentDate(k);
        f.payments << a.paymentAmount(k);
    }
    f.officeComment = a.text(A::OfficeComment);
    f.storedBalance = a.storedBalance();
    return f;
}
} // namespace

AccountFields CVBB(const StudentAccount& a) { return accountFieldsOf(a, StudentAccount::BillingPlan, StudentAccount::Tuition); }

AccountFields CVABB(const AfterSchoolAccount& a) {
    return accountFieldsOf(a, AfterSchoolAccount::PaymentPlan, AfterSchoolAccount::HourlyRate);
}

// A fee above 0 adds to charges, anything else to credits, which therefore stays at or below 0 and
// is added, not subtracted. With fees of 5000 and -2000 and a charge of 100000, feesAndGrants is
// 3000 and total 103000; payments of 40000 leave a balance of 63000. The stored balance plays no
// part.
AccountTotals accountTotalsOf(const AccountFields& f, Cents tuitionCharge) {
    AccountTotals t;
    for (Cents fee : f.fees) {
        if (fee > 0)
            t.charges += fee;
        else
            t.credits += fee;
    }
    t.feesAndGrants = t.charges + t.credits;
    t.total = tuitionCharge + f.pastYears + f.penalty + t.feesAndGrants;
    for (Cents p : f.payments)
        t.paid += p;
    t.balance = t.total - t.paid;
    return t;
}

// Only the first character counts, and case matters: an empty plan or a lower-case letter gets one
// payment. The result is never 0, so AmountDueThisCycle can divide by it.
int paymentCountOfPlan(const QString& plan) {
    const QChar p = plan.isEmpty() ? QChar(u' ') : plan.at(0);
    if (QStringView(u"MNZ").contains(p))
        return 12;
    if (QStringView(u"TWXY").contains(p))
        return 10;
    if (QStringView(u"QRL").contains(p))
        return 4;
    if (QStringView(u"SVK").contains(p))
        return 2;
    return 1;
}

// Plan "M" in period 3 has 12 - 3 = 9 payments not yet due. With a total of 120000, 90000 is held
// back, and after 20000 paid 10000 is due.
Cents AmountDueThisCycle(const AccountFields& f, const AccountTotals& t, int billingPeriod) {
    const int count = paymentCountOfPlan(f.plan);
    // Period 0 needs its own case, since the subtraction would hold back every payment. A period
    // past the last payment, such as 6 on a plan of 4, is raised from -2 to 0.
    const int notYetDue = billingPeriod == 0 ? 0 : std::max(0, count - billingPeriod);
    const QChar p = f.plan.isEmpty() ? QChar(u' ') : f.plan.at(0);
    // The letter groups decide what may wait. Whatever is left out of the spread, such as past
    // years and penalty under "N", is due in full at once; an unlisted letter spreads nothing.
    Cents spread = 0;
    if (QStringView(u"MTQS").contains(p))
        spread = t.total;
    else if (QStringView(u"NWRV").contains(p))
        spread = f.tuition + t.feesAndGrants;
    else if (QStringView(u"ZXLK").contains(p))
        spread = f.tuition + t.credits;
    else if (p == u'Y')
        spread = f.tuition;
    // The share of the payments not yet due, rounded once to the cent.
    const Cents heldBack = Cents(std::llround(double(spread) * notYetDue / count));
    return std::max<Cents>(0, t.total - heldBack - t.paid);
}

int billToCode(const QString& billTo) {
    const QString t = billTo.trimmed();
    if (t == u"1")
        return 1;
    if (t == u"2")
        return 2;
    if (t == u"3")
        return 3;
    return 0;
}

QList<int> billToCopies(const QString& billTo) {
    const int code = billToCode(billTo);
    if (code == 0)
        return {};
    return code == 3 ? QList<int>{1, 2} : QList<int>{code};
}

void BuildStudentFields(const QByteArray& studentRecord, StudentFields& fields) { cvsdata(studentRecord, fields); }

QStringList BuildBillToLines(const QString& billTo, const QByteArray& studentRecord) {
    return *parentBlockOf(billTo, StudentDataRecord(studentRecord), ParentBlockForm::Printout);
}

// The mark is tested before decoding, so an empty slot is not run through the date conversion.
QString paymentDateText(int16_t packed) { return packed == kEmptySlotMark ? QString() : packedFnro(packed); }

BillingAccounts::~BillingAccounts() = default;

// The accounts file is opened first, following the member order in the class, so it is the one
// reported when both are missing.
TuitionAccounts::TuitionAccounts(const QString& billsPath, const QString& dataPath, const QString& yearCode)
    : m_accounts(openablePath(StudentAccount::fileName(billsPath, yearCode)), StudentAccount::kLength, RecordFile::Mode::ReadOnly),
      m_data(openablePath(StudentDataRecord::fileName(dataPath, yearCode)), StudentDataRecord::kLength, RecordFile::Mode::ReadOnly) {}

int TuitionAccounts::count() const { return m_accounts.countAtMost(StudentAccount::kMaxStudents); }

BillingAccount TuitionAccounts::read(int n) const {
    BillingAccount b;
    b.number = n;
    b.fields = CVBB(StudentAccount(m_accounts.read(n)));
    b.studentRecord = m_data.read(n);
    BuildStudentFields(b.studentRecord, b.student);
    b.tuitionCharge = b.fields.tuition;
    b.totals = accountTotalsOf(b.fields, b.tuitionCharge);
    return b;
}

// The files are opened in the body, not the initializer list, because each name must be set just
// before its own open.
AfterSchoolAccounts::AfterSchoolAccounts(const QString& billsPath, const QString& dataPath, const QString& yearCode, int periodsPerHour)
    : m_periodsPerHour(periodsPerHour) {
    // The error screen names the file being opened.
    qep().CurrentFileName = QStringLiteral("ASBL.L") + yearCode;
    m_accounts.open(openablePath(AfterSchoolAccount::fileName(billsPath, yearCode)), AfterSchoolAccount::kLength, RecordFile::Mode::ReadOnly);
    qep().CurrentFileName = QStringLiteral("ASDF.L") + yearCode;
    m_roster.open(openablePath(AfterSchoolStudent::fileName(dataPath, yearCode)), AfterSchoolStudent::kLength, RecordFile::Mode::ReadOnly);
}

int AfterSchoolAccounts::count() const { return m_accounts.countAtMost(AfterSchoolStudent::kMaxChildren); }

BillingAccount AfterSchoolAccounts::read(int n) const {
    BillingAccount b;
    b.number = n;
    const AfterSchoolAccount account(m_accounts.read(n));
    b.fields = CVABB(account);
    b.studentRecord = m_roster.read(n);
    cvasd(b.studentRecord, b.student);
    // The hours come from the roster record, so it must be read before the charge; fields.tuition
    // keeps the hourly rate.
    b.hours = tallyHours(AfterSchoolStudent(b.studentRecord).dayString());
    b.tuitionCharge = hourlyTuition(b.hours, m_periodsPerHour, b.fields.tuition);
    b.totals = accountTotalsOf(b.fields, b.tuitionCharge);
    return b;
}

} // namespace qm
