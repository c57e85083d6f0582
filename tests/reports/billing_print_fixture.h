/*
 * Sets up a school with its billing files in the current folder, each account made to bring out a
 * different case on the printouts. The student data and the accounts are separate files joined by
 * record number, so number n in one belongs to number n in the other. An account is filled in
 * memory, then its balance is stored and its bytes are written. A test is meant to have both the
 * settings of setBillingFixtureItems and the files of writeBillingFixture, which agree on year 98
 * and on the data and bills folders.
 */
#pragma once
// A small school for the billing printouts, written with the program's record classes: twelve
// student data records and their accounts (year "98", the bills folder apart from the data
// folder), the year's billing codes, two bill messages and one day's payment journal.
//   1 plan M, first parent, one payment          7 plan Y, an inactive student ("@")
//   2 plan W, second parent, fees, past years    8 plan Q, seven payments (one undated), overpaid
//   3 never written                              9 plan T, amounts too wide for their cells
//   4 plan F, no tuition, one fee                10 plan M, balance stored before its payments
//   5 plan U, first parent                       11 plan S, bill-to "0"
//   6 plan A, bill-to "7"                        12 plan T, both parents (the bill of the manual)
#include "base/file_names.h"
#include "base/record_file.h"
#include "base/text_file.h"
#include "billing/data/billing_files.h"
#include "billing/data/packed_date.h"
#include "billing/data/payment_journal.h"
#include "billing/data/student_account.h"
#include "shell/globals.h"
#include "students/data/student_data_record.h"
#include <QDir>

namespace qm::test {

// Starts from empty items, so that no setting of an earlier test gets into a printout. Items 61,
// 62 and 65 hold wording in place of numbers or school details.
inline void setBillingFixtureItems() {
    ProgramState& s = qep();
    s.IdItems = {};
    s.setItem(1, QStringLiteral("Oakdale School"));
    s.setItem(3, QStringLiteral("98"));
    s.setItem(4, QStringLiteral("99"));
    s.setItem(11, QStringLiteral("(555) 555-0199"));
    s.setItem(12, QStringLiteral("100 Main Street"));
    s.setItem(13, QStringLiteral("Springfield"));
    s.setItem(14, QStringLiteral("IL"));
    s.setItem(15, QStringLiteral("12345"));
    s.setItem(59, QStringLiteral("4"));
    s.setItem(61, QStringLiteral("past years"));
    s.setItem(62, QStringLiteral("penalties"));
    s.setItem(65, QStringLiteral("fees/grants"));
    s.CurrentYearCode = QStringLiteral("98");
    s.ReportCardYearCode = QStringLiteral("98");
    s.DataPath = QStringLiteral("data\\");
    s.BillsPath = QStringLiteral("bills\\");
}

// Takes the name up to the year and adds the year: "SDF.L" becomes data/SDF.L98. The year is fixed
// here and has to match CurrentYearCode above.
inline QString billingDataFile(const QString& base) { return QStringLiteral("data/") + base + QStringLiteral("98"); }
// The same for the bills folder: "BILLCOMM.L" becomes bills/BILLCOMM.L98.
inline QString billingBillsFile(const QString& base) { return QStringLiteral("bills/") + base + QStringLiteral("98"); }

namespace billing_fixture {
// The names of one student's family. A missing name is an empty string, not a null pointer,
// because the writer looks at the first character of parent2.
struct Family {
    const char* name;
    const char* siblings;
    const char* parent1;
    const char* parent2;
};
// Amounts are in cents. With a tuition of 0 neither the code nor the amount is set, so the account
// has no tuition line at all rather than one of 0.00.
inline StudentAccount account(QChar plan, const QString& billTo, Cents tuition) {
    StudentAccount a = StudentAccount::newAccount();
    a.setText(StudentAccount::BillingPlan, QString(plan));
    a.setText(StudentAccount::BillTo, billTo);
    if (tuition != 0) {
        a.setText(StudentAccount::TuitionCode, QStringLiteral("A"));
        a.setAmount(StudentAccount::Tuition, tuition);
    }
    return a;
}
// Slots count from 0, the code may be empty, and a grant is a negative amount.
inline void fee(StudentAccount& a, int k, const QString& code, Cents amount) {
    a.setText(StudentAccount::feeCodeField(k), code);
    a.setAmount(StudentAccount::feeAmountField(k), amount);
}
// An empty date stores the mark of an empty slot in place of a date, but the amount is stored all
// the same. That makes a payment without a date, as account 8 has.
inline void pay(StudentAccount& a, int k, const QString& date, Cents amount) {
    a.setPaymentDate(k, date.isEmpty() ? kEmptySlotMark : int16_t(fnrn(date)));
    a.setPaymentAmount(k, amount);
}
} // namespace billing_fixture

inline void writeBillingFixture() {
    using namespace billing_fixture;
    QDir().mkpath(QStringLiteral("data"));
    // mkpath makes the missing folders on the way, so this creates bills as well as BILLS98, the
    // folder of the journals.
    QDir().mkpath(QStringLiteral("bills/BILLS98"));
    // The place in this table gives the record number less one. The empty third row keeps the
    // later rows at their numbers, though nothing is written for it.
    const Family families[12] = {
        {"Abbot, Lena", "", "Abbot, Ruth", "Abbot, Carl"},
        {"Brand, Toby", "BRAND, ELSIE", "Brand, Maura", "Brand, Elias"},
        {"", "", "", ""},
        {"Carver, Nell", "", "Carver, Joan", ""},
        {"Dunmore, Pip", "", "Dunmore, Hugh", ""},
        {"Ellery, Jo", "", "Ellery, Sam", "Ellery, Ann"},
        {"Fitch, Ada @", "", "Fitch, Lorne", ""},
        {"Garrow, Wynn", "", "Garrow, Bea", "Garrow, Tam"},
        {"Hale, Quentin Augustus", "HALE, IVO", "Hale, Margaret", ""},
        {"Ingram, Sol", "", "Ingram, Fay", ""},
        {"Jessop, Kit", "", "Jessop, Lyn", ""},
        {"DOE, JANE", "JOHN, MARY", "DOE, JOHN", "DOE, MARTHA"},
    };
    RecordFile data(QStringLiteral("data/SDF.L98"), StudentDataRecord::kLength);
    for (int n = 1; n <= 12; ++n) {
        if (n == 3)
            continue; // never written
        const Family& f = families[n - 1];
        using F = StudentDataRecord::Field;
        // A new record for each student, so that a second parent's fields cannot carry over to a
        // student who has none.
        StudentDataRecord d;
        d.setText(F::StudentName, QString::fromLatin1(f.name));
        d.setText(F::Siblings, QString::fromLatin1(f.siblings));
        d.setText(F::Parent1Name, QString::fromLatin1(f.parent1));
        // The number shows in the address, so a printout tells whose it took: student 2 has house
        // number 20. Student 12 has an address apart from this pattern, and student 9 a longer
        // city.
        d.setText(F::Parent1Address, n == 12 ? QStringLiteral("12 Oak Street") : QStringLiteral("%1 Birch Lane").arg(n * 10));
        d.setText(F::Parent1City, n == 9 ? QStringLiteral("Fernhollow Falls") : QStringLiteral("Springfield"));
        d.setText(F::Parent1State, QStringLiteral("IL"));
        d.setText(F::Parent1Zip, QStringLiteral("12345"));
        // The number is padded to three digits, which makes ten digits without separators: student
        // 7 gets 5550101007. The different middle digits tell home, work and second parent apart.
        d.setText(F::Parent1HomePhone, QStringLiteral("5550101%1").arg(n, 3, 10, QLatin1Char('0')));
        d.setText(F::Parent1WorkPhone, QStringLiteral("5550202%1").arg(n, 3, 10, QLatin1Char('0')));
        d.setText(F::Parent2Name, QString::fromLatin1(f.parent2));
        // True when the name has at least one character, which holds for students 1, 2, 6, 8 and
        // 12. The others keep their second address blank.
        if (*f.parent2) {
            d.setText(F::Parent2Address, QStringLiteral("%1 Cedar~Court").arg(n));
            d.setText(F::Parent2City, QStringLiteral("Shelbyville"));
            d.setText(F::Parent2State, QStringLiteral("IN"));
            d.setText(F::Parent2Zip, QStringLiteral("46176"));
            d.setText(F::Parent2HomePhone, QStringLiteral("5550303%1").arg(n, 3, 10, QLatin1Char('0')));
        }
        // Odd numbers get class 03 and even ones 97, so both classes are spread through the file.
        d.setText(F::Class, n % 2 ? QStringLiteral("03") : QStringLiteral("97"));
        data.write(n, d.raw());
    }

    RecordFile accounts(QStringLiteral("bills/SBL.L98"), StudentAccount::kLength);
    StudentAccount a = account(u'M', QStringLiteral("1"), 120000);
    pay(a, 0, QStringLiteral("09/01/98"), 10000);
    // The balance is stored from what the account holds at this moment, so the call comes after
    // the charges and payments: 1200.00 - 100.00 = 1100.00 here.
    a.storeBalance();
    accounts.write(1, a.raw());

    // Three kinds of charge add up: 3000.00 + 500.00 + 250.00 = 3750.00.
    a = account(u'W', QStringLiteral("2"), 300000);
    fee(a, 0, QStringLiteral("B"), 50000);
    a.setText(StudentAccount::PastYearsCode, QStringLiteral("P"));
    a.setAmount(StudentAccount::PastYearsAmount, 25000);
    a.storeBalance();
    accounts.write(2, a.raw());

    // The tuition of 0 leaves the fee of 150.00 as the whole charge.
    a = account(u'F', QStringLiteral("1"), 0);
    fee(a, 0, QStringLiteral("B"), 15000);
    a.storeBalance();
    accounts.write(4, a.raw());

    a = account(u'U', QStringLiteral("1"), 200000);
    a.setText(StudentAccount::PenaltyCode, QStringLiteral("L"));
    a.setAmount(StudentAccount::PenaltyAmount, 2500);
    a.storeBalance();
    accounts.write(5, a.raw());

    a = account(u'A', QStringLiteral("7"), 100000);
    a.storeBalance();
    accounts.write(6, a.raw());

    a = account(u'Y', QStringLiteral("1"), 100000);
    a.storeBalance();
    accounts.write(7, a.raw());

    // The charges are 1000.00 + 40.00 - 200.00 = 840.00 and the seven payments 1050.00, which is
    // 210.00 too much. Even without the undated one the account is 60.00 over.
    a = account(u'Q', QStringLiteral("2"), 100000);
    fee(a, 0, QString(), 4000); // a fee without a code
    fee(a, 1, QStringLiteral("G"), -20000);
    const char* const dates[7] = {"08/15/98", "09/01/98", "", "09/15/98", "10/01/98", "10/15/98", "11/01/98"};
    for (int k = 0; k < 7; ++k)
        pay(a, k, QLatin1String(dates[k]), 15000);
    a.storeBalance();
    accounts.write(8, a.raw());

    // The tuition is 123456.78; less a grant and a payment of 10000.00 each, 103456.78 remains.
    // The comment is padded with dots to 74 characters and ends in a plus sign as the 75th, so a
    // cut-off end is easy to see.
    a = account(u'T', QStringLiteral("1"), 12345678);
    fee(a, 0, QStringLiteral("G"), -1000000);
    pay(a, 0, QStringLiteral("09/01/98"), 1000000);
    a.setText(StudentAccount::BillComment, QStringLiteral("Balance due in full by June; call Mrs. Hale").leftJustified(74, u'.') + u'+');
    a.storeBalance();
    accounts.write(9, a.raw());

    // The order matters: the stored balance stays at 600.00, while tuition and payment come to
    // 0.00. With storeBalance after pay the two would agree, and the case would be lost.
    a = account(u'M', QStringLiteral("1"), 60000);
    a.storeBalance(); // saved before the payment below was recorded
    pay(a, 0, QStringLiteral("10/01/98"), 60000);
    accounts.write(10, a.raw());

    a = account(u'S', QStringLiteral("0"), 80000);
    a.storeBalance();
    accounts.write(11, a.raw());

    // The charges are 3000.00 + 150.00 - 200.00 + 100.00 = 3050.00, and two payments of 300.00
    // leave 2450.00.
    a = account(u'T', QStringLiteral("3"), 300000);
    fee(a, 0, QStringLiteral("B"), 15000);
    fee(a, 1, QStringLiteral("G"), -20000);
    a.setText(StudentAccount::PastYearsCode, QStringLiteral("P"));
    a.setAmount(StudentAccount::PastYearsAmount, 10000);
    pay(a, 0, QStringLiteral("09/01/98"), 30000);
    pay(a, 1, QStringLiteral("10/01/98"), 30000);
    a.setText(StudentAccount::BillComment, QStringLiteral("Thank you."));
    a.setText(StudentAccount::OfficeComment, QStringLiteral("Both parents asked for a bill"));
    a.storeBalance();
    accounts.write(12, a.raw());

    // The code takes one character, the amount the next seven, then comes the description. An
    // account keeps its own amounts: number 2 has 500.00 under B, while the list says 150.00.
    QStringList codes;
    for (const char* c : {"A3000.00Tuition - grade 5", "B 150.00Book fee", "G-200.00Sibling grant", "L  25.00Late payment charge",
                          "P       Balance from past years"})
        codes << BillingCode::fromLine(QLatin1String(c)).lineText();
    writeTextLines(billingBillsFile(QStringLiteral("BILLCOMM.L")), codes);
    writeTextLines(billingBillsFile(QStringLiteral("BILLMES0.L")),
                   {QStringLiteral("Thank you for a good year.  Please keep this statement for your records."),
                    QStringLiteral("Questions: call the business office.")});
    writeTextLines(billingBillsFile(QStringLiteral("BILLMES3.L")), {QStringLiteral("Please call the office with any question about this bill.")});

    // One day's journal, in an order that is not that of the student numbers. Amounts are text in
    // whole units. The entries for 12, 10 and 8 match payments of 10/01/98 in their accounts; the
    // one for 2 has no counterpart there.
    RecordFile journal(QStringLiteral("bills/BILLS98/") + journalFileName(fnrn(QStringLiteral("10/01/98"))), PaymentEntry::kLength);
    journal.append(PaymentEntry::make(QStringLiteral("12"), QStringLiteral("300"), u'K', QStringLiteral("Check 1041")).raw());
    journal.append(PaymentEntry::make(QStringLiteral("10"), QStringLiteral("600.00"), u'C', QStringLiteral("At the office+")).raw());
    journal.append(PaymentEntry::make(QStringLiteral("8"), QStringLiteral("150"), u'M', QString()).raw());
    journal.append(PaymentEntry::make(QStringLiteral("2"), QStringLiteral("125000"), u'V', QStringLiteral("Card by telephone")).raw());
    // The last student record is 12, so 99 finds no name or account. The two entries below vary
    // the input: a small k as the kind, one decimal place, and an amount that is no number.
    journal.append(PaymentEntry::make(QStringLiteral("99"), QStringLiteral("20"), u'O', QStringLiteral("No such student")).raw());
    journal.append(PaymentEntry::make(QStringLiteral("6"), QStringLiteral("35.5"), u'k', QStringLiteral("Small k")).raw());
    journal.append(PaymentEntry::make(QStringLiteral("1"), QStringLiteral("n/a"), u'K', QStringLiteral("Amount not a number")).raw());
}

} // namespace qm::test
