/*
 * Sets up a complete after-school program in the current folder, so that report tests can print
 * from real files. The settings go into the shared program state, and the calendar, roster,
 * accounts, billing codes, messages and one payment journal go under data and bills. Small helpers
 * fill a record in memory, and its raw bytes are then written under the child's number, which is
 * the same in the roster and in the accounts. The paths are relative, so a test must be in its own
 * folder before it calls afterSchoolSchool.
 */
#pragma once
// A small after-school program for its printouts, written with the program's record classes
// (year "98", four billable periods an hour, a calendar of weekdays from 09-01-1998):
//   1 plan W, first parent, 1.25, 2.5 and 10.25 hours, one payment
//   2 plan M, second parent, siblings, 14 days of 2 hours, fees, a grant, past years, penalty
//   3 never written
//   4 plan D, both parents, 8 days of 1 hour, six payments
//   5 plan U, first parent, 2 days
//   6 plan W, first parent, inactive ("@"), hours
//   7 plan W, bill-to "0"
//   8 plan W, first parent, no hours, a fee paid in full, a comment on the bill
#include "afterschool/data/after_school_account.h"
#include "afterschool/data/after_school_student.h"
#include "attendance/data/day_date_calendar.h"
#include "base/record_file.h"
#include "base/text_file.h"
#include "billing/data/billing_files.h"
#include "billing/data/packed_date.h"
#include "billing/data/payment_journal.h"
#include "shell/globals.h"
#include <QDate>
#include <QDir>

namespace qm::test {

// Clears the items first, so that none set by an earlier test in the same process shows up in a
// printout. The two paths name the folders that writeAfterSchoolPrintFixture fills.
inline void setAfterSchoolFixtureItems() {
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
    s.CurrentYearCode = QStringLiteral("98");
    s.ReportCardYearCode = QStringLiteral("98");
    s.DataPath = QStringLiteral("data\\");
    s.BillsPath = QStringLiteral("bills\\");
}

// The program days: the weekdays from 09-01-1998, "MM-DD-YYYY".
inline QStringList afterSchoolFixtureDays(int count = DayDateCalendar::kDaysInFile) {
    QStringList days;
    // Steps through the dates and keeps Monday to Friday (dayOfWeek 1 to 5), until count days are
    // found. 09-01-1998 is a Tuesday, so day 4 is Friday 09-04 and day 5 is Monday 09-07. Holidays
    // are not left out. The day numbers used below rest on this.
    for (QDate d(1998, 9, 1); days.size() < count; d = d.addDays(1))
        if (d.dayOfWeek() <= 5)
            days << d.toString(QStringLiteral("MM-dd-yyyy"));
    return days;
}

namespace afterschool_fixture {
// The number n goes into the address lines, so that a printout shows whose address it took: child
// 2 gets house number 20 for the first parent and 2 for the second.
inline AfterSchoolStudent child(const QString& name, const QString& parent1, const QString& parent2, int n) {
    using F = AfterSchoolStudent;
    F c = F::newChild();
    c.setText(F::StudentName, name);
    c.setText(F::Parent1Name, parent1);
    c.setText(F::Parent1Address, QStringLiteral("%1 Birch Lane").arg(n * 10));
    c.setText(F::Parent1City, QStringLiteral("Springfield"));
    c.setText(F::Parent1State, QStringLiteral("IL"));
    c.setText(F::Parent1Zip, QStringLiteral("12345"));
    c.setText(F::Parent2Name, parent2);
    // Without a second parent the fields of that address stay as newChild leaves them.
    if (!parent2.isEmpty()) {
        c.setText(F::Parent2Address, QStringLiteral("%1 Cedar Court").arg(n));
        c.setText(F::Parent2City, QStringLiteral("Shelbyville"));
        c.setText(F::Parent2State, QStringLiteral("IN"));
        c.setText(F::Parent2Zip, QStringLiteral("46176"));
    }
    return c;
}
// A day's hours are kept as one character, which FNU makes from the text. Its result is
// dereferenced without a check, so hoursText must be one that FNU can turn into a character. At
// four periods an hour, 1.25 hours are 5 periods and 10.25 are 41.
inline void hours(AfterSchoolStudent& c, int day, const char* hoursText) { c.setDayChar(day, *FNU(QLatin1String(hoursText), 4)); }
// The rate is in cents, so 400 is 4.00 an hour.
inline AfterSchoolAccount account(QChar plan, const QString& billTo, Cents rate) {
    using A = AfterSchoolAccount;
    A a = A::newAccount();
    a.setText(A::PaymentPlan, QString(plan));
    a.setText(A::BillTo, billTo);
    a.setText(A::TuitionCode, QStringLiteral("H"));
    a.setAmount(A::HourlyRate, rate);
    return a;
}
// Slots count from 0. A grant is entered as a fee with a negative amount.
inline void fee(AfterSchoolAccount& a, int k, const QString& code, Cents amount) {
    a.setText(AfterSchoolAccount::feeCodeField(k), code);
    a.setAmount(AfterSchoolAccount::feeAmountField(k), amount);
}
// The date is text as MM/DD/YY, which fnrn turns into the number that the account stores in 16
// bits.
inline void pay(AfterSchoolAccount& a, int k, const char* date, Cents amount) {
    a.setPaymentDate(k, int16_t(fnrn(QLatin1String(date))));
    a.setPaymentAmount(k, amount);
}
} // namespace afterschool_fixture

// The variables c and a are used again for one child after another. This works because child() and
// account() return a whole new record, so nothing carries over from the child before.
inline void writeAfterSchoolPrintFixture() {
    using namespace afterschool_fixture;
    using A = AfterSchoolAccount;
    QDir().mkpath(QStringLiteral("data"));
    QDir().mkpath(QStringLiteral("bills"));
    DayDateCalendar calendar;
    calendar.dates = afterSchoolFixtureDays();
    calendar.write(QStringLiteral("data/DAYCDATE.L98"));

    RecordFile roster(QStringLiteral("data/ASDF.L98"), AfterSchoolStudent::kLength);
    RecordFile accounts(QStringLiteral("bills/ASBL.L98"), A::kLength);

    AfterSchoolStudent c = child(QStringLiteral("Abbot, Lena"), QStringLiteral("Abbot, Ruth"), QStringLiteral("Abbot, Carl"), 1);
    // Day 2 stays without hours, which leaves a gap between days 1 and 3. The 14 hours come to
    // 56.00 at 4.00 an hour, against one payment of 10.00.
    hours(c, 1, "1.25");
    hours(c, 3, "2.5");
    hours(c, 4, "10.25");
    roster.write(1, c.raw());
    A a = account(u'W', QStringLiteral("1"), 400);
    pay(a, 0, "09/15/98", 1000);
    accounts.write(1, a.raw());

    c = child(QStringLiteral("Brand, Toby"), QStringLiteral("Brand, Maura"), QStringLiteral("Brand, Elias"), 2);
    c.setText(AfterSchoolStudent::Siblings, QStringLiteral("BRAND, ELSIE"));
    // Days 1 to 14 run from 09-01 to 09-18 and make 28 hours, or 98.00 at 3.50. The fee, grant,
    // past years and penalty below add 15.00 - 5.00 + 20.00 + 2.50 = 32.50.
    for (int day = 1; day <= 14; ++day)
        hours(c, day, "2");
    roster.write(2, c.raw());
    a = account(u'M', QStringLiteral("2"), 350);
    fee(a, 0, QStringLiteral("B"), 1500);
    fee(a, 1, QStringLiteral("G"), -500);
    a.setText(A::PastYearsCode, QStringLiteral("P"));
    a.setAmount(A::PastYearsAmount, 2000);
    a.setText(A::PenaltyCode, QStringLiteral("L"));
    a.setAmount(A::PenaltyAmount, 250);
    accounts.write(2, a.raw());

    c = child(QStringLiteral("Carver, Nell"), QStringLiteral("Carver, Joan"), QStringLiteral("Carver, Dell"), 4);
    for (int day = 2; day <= 9; ++day)
        hours(c, day, "1");
    roster.write(4, c.raw());
    a = account(u'D', QStringLiteral("3"), 500);
    // The payments fall on six of the eight days attended; 09/07 and 09/11 have none. So 30.00 is
    // paid against 8 hours at 5.00, which is 40.00.
    const char* const dates[6] = {"09/02/98", "09/03/98", "09/04/98", "09/08/98", "09/09/98", "09/10/98"};
    for (int k = 0; k < 6; ++k)
        pay(a, k, dates[k], 500);
    accounts.write(4, a.raw());

    c = child(QStringLiteral("Dunmore, Pip"), QStringLiteral("Dunmore, Hugh"), QString(), 5);
    hours(c, 5, "3");
    hours(c, 6, "3");
    roster.write(5, c.raw());
    accounts.write(5, account(u'U', QStringLiteral("1"), 400).raw());

    c = child(QStringLiteral("Ellery, Jo @"), QStringLiteral("Ellery, Sam"), QString(), 6);
    hours(c, 1, "1");
    roster.write(6, c.raw());
    accounts.write(6, account(u'W', QStringLiteral("1"), 400).raw());

    c = child(QStringLiteral("Fitch, Ada"), QStringLiteral("Fitch, Lorne"), QString(), 7);
    hours(c, 1, "1");
    roster.write(7, c.raw());
    accounts.write(7, account(u'W', QStringLiteral("0"), 400).raw());

    c = child(QStringLiteral("Garrow, Wynn"), QStringLiteral("Garrow, Bea"), QString(), 8);
    roster.write(8, c.raw());
    a = account(u'W', QStringLiteral("1"), 400);
    // The fee and the payment are equal and there are no hours, so charges and payments cancel
    // out.
    fee(a, 0, QStringLiteral("B"), 1500);
    pay(a, 0, "09/01/98", 1500);
    a.setText(A::BillComment, QStringLiteral("Registration paid, thank you."));
    accounts.write(8, a.raw());

    // In these lines the code takes one character, the amount the next seven, and the description
    // follows. P leaves the amount blank. Passing them through BillingCode writes them in the form
    // the class itself gives.
    QStringList codes;
    for (const char* line : {"B  15.00Activity fee", "G  -5.00Sibling grant", "L   2.50Late pick-up", "P       From last year"})
        codes << BillingCode::fromLine(QLatin1String(line)).lineText();
    writeTextLines(QStringLiteral("bills/ASBILCOM.L98"), codes);
    writeTextLines(QStringLiteral("bills/ASBILME0.L98"),
                   {QStringLiteral("Thank you for a good year in the after-school program."), QStringLiteral("Questions: call the office.")});
    writeTextLines(QStringLiteral("bills/ASBILME3.L98"), {QStringLiteral("Please pay by the due date.")});

    QDir().mkpath(QStringLiteral("bills/ASBILL98"));
    // The file name comes from the day through fnrn, as the payment dates do, so this is the
    // journal of 09/15/98.
    RecordFile journal(QStringLiteral("bills/ASBILL98/") + journalFileName(fnrn(QStringLiteral("09/15/98"))), PaymentEntry::kLength);
    // Amounts are given here as text in whole units, not in cents: "10" is the payment of 1000
    // that account 1 holds for this day. The entries for 4 and 2 have no such payment in their
    // accounts.
    journal.append(PaymentEntry::make(QStringLiteral("1"), QStringLiteral("10"), u'K', QStringLiteral("Check 220")).raw());
    journal.append(PaymentEntry::make(QStringLiteral("4"), QStringLiteral("5.00"), u'C', QString()).raw());
    journal.append(PaymentEntry::make(QStringLiteral("2"), QStringLiteral("20"), u'V', QStringLiteral("Card")).raw());
}

inline void afterSchoolSchool() {
    setAfterSchoolFixtureItems();
    writeAfterSchoolPrintFixture();
}

} // namespace qm::test
