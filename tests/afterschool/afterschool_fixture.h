/*
 * Writes the starting state for a screen test: the shared program state is set to year 98 first,
 * then the data files go out under names ending in 98. Those names carry no folder, so a test has
 * to be in its own folder before it calls writeAfterSchoolFixture, and opens its screen
 * afterwards. The fixture struct decides which children, students and accounts are written and
 * whether the billing codes are. A record's number is its place in its list, counted from 1, and
 * the program and the school number their records separately.
 */
#pragma once
// A small after-school program for the screen tests, in the test's own folder (data and bills
// in the start folder, year 98): the code lists, the program's calendar, the roster (one child
// with hours on seven days), the school's students with their grades and homerooms, the
// accounts of the first children and the billing codes.
#include "afterschool/data/after_school_account.h"
#include "afterschool/data/after_school_student.h"
#include "attendance/data/day_date_calendar.h"
#include "base/record_file.h"
#include "base/text_file.h"
#include "billing/data/billing_files.h"
#include "shell/globals.h"
#include "students/data/report_card_record.h"
#include "students/data/student_data_record.h"
#include <QDate>
#include <QStringList>

namespace qm::test {

struct AfterSchoolFixture {
    QStringList children{QStringLiteral("Abbott, Mara"), QStringLiteral("Baird, Theo"), QStringLiteral("Chen, Lily")};
    // Abbott, Mara is record 2 here but record 1 in children, so matching the two files has to go
    // by name, not by number. The empty last name gives a record 4 without a student.
    QStringList schoolStudents{QStringLiteral("Dunn, Ava"), QStringLiteral("Abbott, Mara"), QStringLiteral("Egan, Finn"),
                               QString()};
    // One fewer than the children, so Chen, Lily is on the roster as record 3 without an account
    // being written for her.
    int accounts = 2;
    bool codes = true;
};

// Counts forward from day 1 on each call; a day below 1 also gives day 1's date, because the loop
// does not run.
inline QString afterSchoolDate(int day) {
    // Day 1 is Tuesday 1 September 1998, in the school year of the year code 98; weekdays only.
    QDate d(1998, 9, 1);
    for (int k = 1; k < day; ++k) {
        d = d.addDays(1);
        // Qt numbers Saturday 6 and Sunday 7. Day 4 is Friday the 4th, so day 5 steps to the 5th,
        // then past the 6th to Monday the 7th.
        while (d.dayOfWeek() > 5)
            d = d.addDays(1);
    }
    return d.toString(QStringLiteral("MM-dd-yyyy"));
}

inline void setAfterSchoolItems() {
    ProgramState& s = qep();
    // The state outlives a single test, so items set earlier are emptied before the ones below are
    // filled in.
    for (QString& it : s.IdItems)
        it.clear();
    s.IdItems[1] = QStringLiteral("Larchmont Test Academy");
    s.IdItems[3] = QStringLiteral("98");
    s.IdItems[4] = QStringLiteral("99");
    s.IdItems[9] = QStringLiteral("98");
    s.IdItems[46] = QStringLiteral("98"); // the base years: the menu asks nothing
    s.IdItems[47] = QStringLiteral("99");
    s.IdItems[74] = QStringLiteral("0");
    s.IdItems[41] = QStringLiteral("E");
    s.IdItems[59] = QStringLiteral("4");
    s.CurrentYearCode = QStringLiteral("98");
    s.ReportCardYearCode = QStringLiteral("98");
    s.DataPath.clear();
    s.BillsPath.clear();
}

// Child 2's hours: 1, 2.5 and 1.25 hours on days 1 to 3 and 10.25 hours on day 7.
inline QString secondChildDays() {
    // A character stores 35 plus four times the hours: '#' (35) is none, '-' (45) is 2.5 and 'L'
    // (76) is 10.25. Index 0 is day 1, so day 7 sits at index 6.
    QString days(AfterSchoolStudent::kDayCount, u'#');
    days[0] = u'\'';
    days[1] = u'-';
    days[2] = u'(';
    days[6] = u'L';
    return days;
}

inline void writeAfterSchoolFixture(const AfterSchoolFixture& f = {}) {
    setAfterSchoolItems();
    writeTextLines(QStringLiteral("DISTRICT.L98"), {QStringLiteral("Northfield"), QStringLiteral("Riverside"), QStringLiteral("Hilltop")});
    writeTextLines(QStringLiteral("PARISHES.L98"), {QStringLiteral("St. Anselm"), QStringLiteral("Holy Cross")});
    DayDateCalendar cal;
    for (int d = 1; d <= DayDateCalendar::kDaysInFile; ++d)
        cal.dates << afterSchoolDate(d);
    // The list starts at index 0, so day 5, 09-07-1998, is at index 4.
    cal.write(QStringLiteral("DAYCDATE.L98"));
    {
        RecordFile asdf(QStringLiteral("ASDF.L98"), AfterSchoolStudent::kLength);
        for (int n = 1; n <= f.children.size(); ++n) {
            AfterSchoolStudent a = AfterSchoolStudent::newChild();
            a.setText(AfterSchoolStudent::StudentName, f.children[n - 1]);
            a.setText(AfterSchoolStudent::Parent1Name, QStringLiteral("Parent One %1").arg(n));
            a.setText(AfterSchoolStudent::Parent1Address, QStringLiteral("%1 Orchard Ln").arg(n));
            a.setText(AfterSchoolStudent::Parent2Name, QStringLiteral("Parent Two %1").arg(n));
            a.setText(AfterSchoolStudent::Parent2City, QStringLiteral("Coldwater"));
            a.setText(AfterSchoolStudent::DistrictNo, QStringLiteral("2"));
            a.setText(AfterSchoolStudent::ParishNo, QStringLiteral("1"));
            a.setText(AfterSchoolStudent::Siblings, QStringLiteral("sibling of %1").arg(n));
            a.setText(AfterSchoolStudent::Class, QStringLiteral("05"));
            a.setText(AfterSchoolStudent::GradeCode, QStringLiteral("3"));
            a.setText(AfterSchoolStudent::Homeroom, QStringLiteral("A%1").arg(n));
            if (n == 2)
                a.setDayString(secondChildDays());
            // The hours files name this child 1000 + n, so 1002 there is record 2 here.
            asdf.write(n, a.raw());
        }
    }
    {
        RecordFile sdf(QStringLiteral("SDF.L98"), StudentDataRecord::kLength);
        RecordFile roster(QStringLiteral("STUDENT.L98"), ReportCardRecord::kLength);
        for (int n = 1; n <= f.schoolStudents.size(); ++n) {
            StudentDataRecord s;
            s.setText(StudentDataRecord::StudentName, f.schoolStudents[n - 1]);
            // A nameless record skips these fields but is still written to both files with a day
            // string, homeroom and grade, which keeps their record numbers in step.
            if (!f.schoolStudents[n - 1].isEmpty()) {
                s.setText(StudentDataRecord::Parent1Name, QStringLiteral("School Parent %1").arg(n));
                s.setText(StudentDataRecord::Parent1City, QStringLiteral("Eastbrook"));
                s.setText(StudentDataRecord::DistrictNo, QStringLiteral("3"));
                s.setText(StudentDataRecord::EnrollmentDate, QStringLiteral("90198"));
            }
            s.setDayString(QString(StudentDataRecord::kDayCount, u'A'));
            sdf.write(n, s.raw());
            ReportCardRecord r;
            r.setName(f.schoolStudents[n - 1]);
            r.setHomeroom(QStringLiteral("1%1B").arg(n));
            // Base 16 keeps the grade to one character: student 1 gives 10, written A, and student
            // 4 gives 13, written D. A seventh student would give 16, written as the two
            // characters 10.
            r.setGradeCode(QStringLiteral("%1").arg(n + 9, 0, 16).toUpper());
            roster.write(n, r.raw());
        }
    }
    {
        RecordFile asbl(QStringLiteral("ASBL.L98"), AfterSchoolAccount::kLength);
        // Account n belongs to roster record n, so a count above the number of children writes
        // accounts without a child.
        for (int n = 1; n <= f.accounts; ++n) {
            AfterSchoolAccount a = AfterSchoolAccount::newAccount();
            a.setText(AfterSchoolAccount::PaymentPlan, QStringLiteral("M"));
            a.setText(AfterSchoolAccount::TuitionCode, QStringLiteral("D"));
            a.setAmount(AfterSchoolAccount::HourlyRate, 400);
            asbl.write(n, a.raw());
        }
    }
    // With codes off, the accounts above still carry tuition code D. The codes E and e differ only
    // in case, so a lookup that ignores case would confuse their amounts, 40.00 and 2.50.
    if (f.codes)
        writeTextLines(billing_files::AfterSchoolCodes + QStringLiteral("98"),
                       {BillingCode{QStringLiteral("D"), QStringLiteral("   4.00"), QStringLiteral("Daily rate")}.lineText(),
                        BillingCode{QStringLiteral("E"), QStringLiteral("  40.00"), QStringLiteral("Enrichment")}.lineText(),
                        BillingCode{QStringLiteral("e"), QStringLiteral("   2.50"), QStringLiteral("small e")}.lineText()});
}

} // namespace qm::test
