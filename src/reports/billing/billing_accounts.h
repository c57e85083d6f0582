#pragma once
// The accounts as every billing printout reads them: an account decoded (CVBB), the student
// data record of the same number with its fields (BuildStudentFields) and the lines of the
// party billed (BuildBillToLines), the totals in whole cents and the amount due in a billing
// period by the plan's instalment rule. The after-school printouts plug their own accounts in
// through BillingAccounts.
#include "afterschool/data/after_school_student.h"
#include "base/record_file.h"
#include "billing/data/account_cells.h"
#include "base/money.h"
#include "reports/student_data_fields.h"
#include <QString>
#include <QStringList>
#include <QVector>
#include <array>
#include <cstdint>

namespace qm {

class AfterSchoolAccount;
class StudentAccount;

// An account decoded for the printouts (CVBB; the after-school account's CVABB fills the same).
struct AccountFields {
    QString plan;          // the billing plan letter (after school: the payment plan)
    QString billTo;        // "1", "2", "3" or anything else as stored
    QString billComment;   // as stored, padding kept (75 characters; after school 41)
    QString tuitionCode;
    Cents tuition = 0;     // after school: the hourly rate
    std::array<QString, 6> feeCodes;
    std::array<Cents, 6> fees{}; // a grant is below 0
    QString pastYearsCode;
    Cents pastYears = 0;
    QString penaltyCode;
    Cents penalty = 0;
    QVector<int16_t> paymentDates; // packed dates, the empty-slot mark for none; 16 or 24 slots
    QVector<Cents> payments;       // 0 in an empty slot
    QString officeComment; // as stored (34 characters; after school 20)
    Cents storedBalance = 0; // the balance the accounts screen last saved
};
AccountFields CVBB(const StudentAccount& account);
// The after-school account decoded the same way: the hourly rate in place of the tuition, 24
// payment slots.
AccountFields CVABB(const AfterSchoolAccount& account);

// The totals of a decoded account; tuitionCharge is what the tuition part counts (the tuition,
// or after school the rate times the hours).
AccountTotals accountTotalsOf(const AccountFields& f, Cents tuitionCharge);

// The payments of a plan in a year: 12, 10, 4 or 2 for the spread plans, 1 for every other.
int paymentCountOfPlan(const QString& plan);
// What is due by billing period p (0 to 15): everything not spread, with the plan's payments
// that have fallen due, less all that was paid; never below 0. Period 0 holds nothing back.
// The spread part of the payments not yet due is rounded once, half away from zero.
Cents AmountDueThisCycle(const AccountFields& f, const AccountTotals& t, int billingPeriod);

// 1, 2 or 3 when the bill-to names whom to bill; 0 for any other text.
int billToCode(const QString& billTo);
// Whom each bill, label or statement of an account goes to: the parent named, or the first and
// then the second parent for both; nobody for a bill-to that names no one.
QList<int> billToCopies(const QString& billTo);

// The student data record's fields as stored, entries 1 to 26 (the printouts read the name,
// both parents, the class and the siblings).
using StudentFields = StudentDataFields;
void BuildStudentFields(const QByteArray& studentRecord, StudentFields& fields);
// The seven lines of the party billed for a bill-to (name, address, city, state, ZIP, home and
// work telephone), fields at their stored widths; "same bill to both parents" for 3 and "NO
// BILL" for anything but 1 to 3.
QStringList BuildBillToLines(const QString& billTo, const QByteArray& studentRecord);

// The payment slot's date as "MM/DD/YY", empty for the empty-slot mark.
QString paymentDateText(int16_t packed);

// One account of a run with the student data record of the same number.
struct BillingAccount {
    int number = 0;
    AccountFields fields;
    QByteArray studentRecord;
    StudentFields student;
    Cents tuitionCharge = 0;
    AccountTotals totals;
    HoursTally hours; // after school: the days attended and their hours, from the day string
    QString name() const { return student[1]; }
    QString siblings() const { return student[25]; }
    // An "@" anywhere in the name marks an inactive student.
    bool inactive() const { return student[1].contains(u'@'); }
};

// The accounts file and the student data file of a printout (files 1 and 2).
class BillingAccounts {
public:
    virtual ~BillingAccounts();
    // Whole records of the accounts file.
    virtual int count() const = 0;
    // Account n with its student; a number past the end of a file reads as a blank record.
    virtual BillingAccount read(int n) const = 0;
};

// SBL.L and SDF.L of a year, both opened read-only for the life of the object.
class TuitionAccounts : public BillingAccounts {
public:
    // QepError 53 naming the file that is missing.
    TuitionAccounts(const QString& billsPath, const QString& dataPath, const QString& yearCode);
    int count() const override;
    BillingAccount read(int n) const override;
    // The student data file's record n, for the screen's list of names.
    QByteArray studentRecord(int n) const { return m_data.read(n); }
    int studentCount() const { return m_data.count(); }

private:
    RecordFile m_accounts;
    RecordFile m_data;
};

// ASBL.L and ASDF.L of a year, both opened read-only: the child's tuition is its hours, counted
// from the stored day string, times the hourly rate, rounded once to the cent.
class AfterSchoolAccounts : public BillingAccounts {
public:
    // QepError 53 naming the file that is missing; nothing is created.
    AfterSchoolAccounts(const QString& billsPath, const QString& dataPath, const QString& yearCode, int periodsPerHour);
    int count() const override;
    BillingAccount read(int n) const override;
    QByteArray childRecord(int n) const { return m_roster.read(n); }

private:
    RecordFile m_accounts;
    RecordFile m_roster;
    int m_periodsPerHour;
};

} // namespace qm
