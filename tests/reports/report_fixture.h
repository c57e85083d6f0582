/*
 * Supplies the base school that the other report fixtures build on. setFixtureItems fills the
 * shared program state, applyItems changes single items afterwards, and writeFixtureSchool writes
 * the files without touching that state, so a test needs both halves. File names come from
 * fixtureFile, which joins the folder, the base name and the year. Students are known by their
 * record number, 1 to 6, across the roster, progress, schedule and detention data. The detention
 * summary is a separate step, because it is built from two files that writeFixtureSchool leaves
 * behind.
 */
#pragma once
// A small school for the report printouts, written with the program's record classes into the
// sandbox's data folder: six roster records (a full student, one with an unknown course and a
// gap, a free record, an inactive student, a student with all twelve slots, a name in small
// letters), the year's course and comment lists, progress entries, schedules and detentions.
#include "base/file_names.h"
#include "base/record_file.h"
#include "base/text_file.h"
#include "records/data/progress_report_record.h"
#include "detention/data/detention_summary.h"
#include "scheduling/data/student_schedule.h"
#include "shell/globals.h"
#include "students/data/report_card_record.h"
#include <QDate>
#include <QDir>
#include <QMap>

namespace qm::test {

// Ends the name of each fixture file and fills the year codes. Items 3 and 4, NextYearCode and the
// dates in the data are typed out separately and have to be changed along with it.
inline const QString kFixtureYear = QStringLiteral("26");
// A relative folder, so the test must already be running inside its sandbox when the files are
// written.
inline const QString kFixtureData = QStringLiteral("data");

// The ID items every report reads, at their standard values.
inline void setFixtureItems() {
    ProgramState& s = qep();
    // Drops the items an earlier test has set. Other members of the state are not reset, so paths
    // and year codes that are not assigned below keep their old values.
    s.IdItems = {};
    s.setItem(1, QStringLiteral("Larkspur Valley Academy"));
    s.setItem(2, QStringLiteral("LV"));
    s.setItem(3, QStringLiteral("26"));
    s.setItem(4, QStringLiteral("27"));
    s.setItem(7, QStringLiteral("Dr. Imogen Fairweather"));
    s.setItem(10, QStringLiteral("CA"));
    s.setItem(11, QStringLiteral("(555) 010-4477"));
    s.setItem(12, QStringLiteral("72 Orchard Lane"));
    s.setItem(13, QStringLiteral("Brackenridge"));
    s.setItem(14, QStringLiteral("VT"));
    s.setItem(15, QStringLiteral("05733"));
    s.setItem(16, QStringLiteral("Principal"));
    s.setItem(41, QStringLiteral("H"));
    s.setItem(56, QStringLiteral("65"));
    s.setItem(84, QStringLiteral("MTE"));
    s.setItem(85, QStringLiteral("FE "));
    s.ReportCardYearCode = kFixtureYear;
    s.CurrentYearCode = kFixtureYear;
    s.BooksYearCode = kFixtureYear;
    s.SchedulingYearCode = kFixtureYear;
    s.NextYearCode = QStringLiteral("27");
    s.PrintYearCode = kFixtureYear;
    // Ends in a backslash so that a file name can be added directly, whereas fixtureFile joins its
    // parts with a forward slash.
    s.DataPath = kFixtureData + u'\\';
}

// Overwrites the listed items and leaves the others as they are. It has to follow setFixtureItems,
// which would clear them again.
inline void applyItems(const QMap<int, QString>& items) {
    for (auto it = items.begin(); it != items.end(); ++it)
        qep().setItem(it.key(), it.value());
}

// The year follows the base name directly: "COURSE.L" becomes data/COURSE.L26.
inline QString fixtureFile(const QString& base) { return kFixtureData + u'/' + base + kFixtureYear; }

namespace fixture_detail {
// One course slot: course number, then the twelve marks (Q1, EC1, Q2, EC2, Q3, EC3, Q4, EC4, CA, SE, RE, FA).
struct Slot {
    int slot;
    QString course;
    // May hold fewer than twelve marks. They count from Q1, so a mark in the middle needs empty
    // texts in front of it: student 4's three entries are Q1, EC1 and Q2.
    QStringList marks;
};

// Builds the whole record anew and writes it over record n. Slots that are not listed stay as a
// new record has them, which is how a gap between courses arises.
inline void setStudent(RecordFile& f, int n, const QString& name, const QString& hr, const QString& grade,
                       const QStringList& absences, const QStringList& tardies, const QList<Slot>& courseSlots) {
    ReportCardRecord r;
    r.setName(name);
    r.setHomeroom(hr);
    r.setGradeCode(grade);
    for (int q = 1; q <= 4; ++q) {
        // value() returns an empty text past the end of the list, so short lists are allowed:
        // student 2 passes one absence and gets quarters 2 to 4 empty.
        r.setAbsences(q, absences.value(q - 1));
        r.setTardies(q, tardies.value(q - 1));
    }
    for (const Slot& s : courseSlots) {
        r.setCourseNo(s.slot, s.course);
        r.setMarkRow(s.slot, s.marks);
    }
    f.write(n, r.raw());
}
} // namespace fixture_detail

// Writes with fixed record numbers, so the progress loop and the detention rows below depend on
// the students keeping their places. A seventh student also needs the loops that stop at 6
// extended.
inline void writeFixtureSchool() {
    using fixture_detail::Slot;
    // The folder must exist before the first file is written. mkpath also succeeds when it is
    // already there.
    QDir().mkpath(kFixtureData);
    // A course number is the position in this list, starting with homeroom as 1 and ending at 13.
    // Reordering the lines would change the courses of all students. Student 2's course 612 is far
    // above the end.
    writeTextLines(fixtureFile(QStringLiteral("COURSE.L")), {
        QStringLiteral("Homeroom,Mrs. Quillfeather,0,Room 101,"),
        QStringLiteral("English 9,Mr. Halloran,1,Per 1 Room 204,1/2"),
        QStringLiteral("Algebra I,Ms. Okonkwo,1,Per 2 Room 110,3"),
        QStringLiteral("Biology,Dr. Pemberton,1,Per 3 Lab B,4"),
        QStringLiteral("Phys Ed,Coach Varga,-.5,Per 4 Gymnasium,"),
        QStringLiteral("Art,Ms. Lindqvist,.5,Per 5 Studio 12,"),
        QStringLiteral("World History,Mr. Abernethy-Lowe,1,Per 6 Room 301 (Tuesdays in the library annex),5"),
        QStringLiteral("Spanish I,Sra. Montalvo,1,Per 7 Room 215,6"),
        QStringLiteral("Religion,Fr. Okafor,.5,Per 8 Chapel,"),
        QStringLiteral("Chorus,Mr. Bell,.25,After school,"),
        QStringLiteral("Computer Lab,Ms. Reyes,.5,Per 2 Lab C,"),
        QStringLiteral("Study Hall,Staff,0,Per 9 Cafeteria,"),
        QStringLiteral("Health,Nurse Adeyemi,.5,Per 4 Room 9,"),
    });
    writeTextLines(fixtureFile(QStringLiteral("COMMENTS.L")), {
        QStringLiteral("A) Works to the best of his or her ability"),
        QStringLiteral("B) Needs to put in more effort"),
        QStringLiteral("C) Conduct disrupts the class"),
        QStringLiteral(" ) A line without a code letter"),
        QStringLiteral("E) Excellent conduct"),
        QStringLiteral("a) small a is a code of its own"),
    });
    writeTextLines(fixtureFile(QStringLiteral("PROGCOMM.L")), {
        QStringLiteral("Doing well; keep it up."),
        QStringLiteral("Missing homework assignments have lowered the grade this quarter; please check nightly."),
        QStringLiteral("Needs to participate more in class discussion and ask for help when needed."),
        QStringLiteral("Excellent effort."),
    });

    RecordFile roster(resolveFileName(fixtureFile(QStringLiteral("STUDENT.L"))), ReportCardRecord::kLength);
    using fixture_detail::setStudent;
    // Lets the mark rows be written as plain literals. m({}) gives an empty list, while a row of
    // twelve "" gives twelve empty marks, so students 1 and 2 hold homeroom in two different
    // forms.
    const auto m = [](std::initializer_list<const char*> l) {
        QStringList out;
        for (const char* s : l)
            out << QString::fromLatin1(s);
        return out;
    };
    // 1: a full year; a letter mark, a centred digit, a pass/fail course, a course of half a credit.
    setStudent(roster, 1, QStringLiteral("Abernathy, Clara"), QStringLiteral("9A"), QStringLiteral("1"),
               {QStringLiteral("2"), QStringLiteral(" 3"), QString(), QStringLiteral("10")},
               {QStringLiteral("1"), QString(), QStringLiteral("2"), QStringLiteral(" 1")},
               {Slot{1, QStringLiteral("1"), m({"", "", "", "", "", "", "", "", "", "", "", ""})},
                Slot{2, QStringLiteral("2"), m({" 88", "A", " 91", "AB", " 85", "B", " 90", "A", " 89", " 86", " 84", " 88"})},
                Slot{3, QStringLiteral("3"), m({" 72", "B", " 68", "BC", " 75", "C", " 79", "B", " 74", " 70", " 71", " 74"})},
                Slot{4, QStringLiteral("4"), m({"  A", "A", "B+ ", "A", "  B", "E", "A- ", "A", "", "", "", "  A"})},
                Slot{5, QStringLiteral("5"), m({"  8", "", " 70", "", " 95", "", " 92", "", "", "", "", " 80"})},
                Slot{6, QStringLiteral("6"), m({" 95", "E", " 97", "E", " 93", "E", " 99", "E", " 96", "", "", " 96"})}});
    // 2: an unknown course number (above the list), a gap, a failing pass/fail course.
    setStudent(roster, 2, QStringLiteral("Castellano, Diego"), QStringLiteral("10B"), QStringLiteral("2"),
               {QStringLiteral("1")}, {QStringLiteral("4")},
               {Slot{1, QStringLiteral("1"), m({})},
                Slot{3, QStringLiteral("612"), m({" 77", "C", " 80", "C", "", "", "", "", "", "", "", " 79"})},
                Slot{4, QStringLiteral("  7"), m({" 64", "B", " 58", "BC", " 61", "C", " 66", "B", " 62", " 60", " 59", " 62"})},
                Slot{6, QStringLiteral("5"), m({" 50", "", " 55", "", "", "", "", "", "", "", "", " 55"})},
                Slot{8, QStringLiteral("8"), m({" 83", "a", " 85", "A", "", "", "", "", "", "", "", "F  "})}});
    // 3: a free record.
    // 4: an inactive student.
    setStudent(roster, 4, QStringLiteral("Dorsey, Evan @moved"), QStringLiteral("9A"), QStringLiteral("1"), {}, {},
               {Slot{1, QStringLiteral("1"), m({})}, Slot{2, QStringLiteral("2"), m({" 70", "", " 71"})}});
    // 5: twelve courses.
    QList<Slot> all;
    // Final marks by slot. Slots 1 and 11 have none although their quarters are filled, and slot 6
    // has a letter mark among the numbers.
    const char* fa[12] = {"", " 91", " 84", " 77", " 90", "A+ ", " 68", " 88", " 94", " 81", "", " 73"};
    for (int s = 1; s <= 12; ++s)
        all << Slot{s, QString::number(s), m({" 80", "A", " 82", "A", " 84", "B", " 86", "E", " 83", "", "", fa[s - 1]})};
    setStudent(roster, 5, QStringLiteral("Ng, Farrah"), QStringLiteral("11C"), QStringLiteral("A"),
               {QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("1")},
               {QString(), QString(), QString(), QString()}, all);
    // 6: a name in small letters, a grade code that is no digit.
    setStudent(roster, 6, QStringLiteral("adams, bob"), QStringLiteral("9B"), QStringLiteral(" "), {}, {},
               {Slot{1, QStringLiteral("1"), m({})}, Slot{2, QStringLiteral("3"), m({" 65", "", " 64", "", " 63", "", " 66", "", "", "", "", " 65"})}});
    // A new record with nothing set stands for the free place. It has to be written before the
    // progress loop, which reads all six roster records.
    ReportCardRecord blank;
    roster.write(3, blank.raw());

    // Progress entries of quarters 1 and 2.
    RecordFile progress(resolveFileName(fixtureFile(QStringLiteral("PRREPORT.L"))), ProgressReportRecord::kLength);
    for (int n = 1; n <= 6; ++n) {
        // The name is taken from the roster, so this loop must come after the roster writes.
        // Record 3 gets an empty name but still receives entries.
        ProgressReportRecord p = ProgressReportRecord::blankFor(ReportCardRecord(roster.read(n)).name(), QString(), QString());
        p.setAsOfDate(n == 6 ? QString() : QStringLiteral("11-06-2026"));
        // The totals are made from the student number and are not the sum of the roster's
        // quarters: student 1 gets 2 absences here, while the roster quarters hold 2, 3 and 10.
        p.setAbsenceTotal(int16_t(n * 2));
        p.setTardyTotal(int16_t(n % 3));
        for (int k = 1; k <= 12; ++k) {
            const QString status[5] = {QStringLiteral("P"), QStringLiteral("d"), QStringLiteral("F"), QStringLiteral(" "), QStringLiteral("7")};
            const QString rating[6] = {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"), QStringLiteral(" "),
                                       QStringLiteral("5")};
            for (int q = 1; q <= 2; ++q) {
                // Runs from 3 to 20 and picks each value by remainder. For student 1, slot 1,
                // quarter 1 it is 3, which gives a blank status, the ratings 4, blank, 5 and 1,
                // and a last text of 3. Quarter 2 of a slot equals quarter 1 of the next slot, so
                // a printout shifted by one slot can be hard to notice.
                const int i = n + k + q;
                ProgressEntry e{status[i % 5], rating[i % 6], rating[(i + 1) % 6], rating[(i + 2) % 6], rating[(i + 3) % 6],
                                QString::number(i % 5)};
                p.setEntry(k, q, e);
            }
        }
        progress.write(n, p.raw());
    }

    // Schedules: the same students with homerooms of the scheduler.
    RecordFile schedules(resolveFileName(fixtureFile(QStringLiteral("SCHEDULE.L"))), StudentSchedule::kLength);
    const char* names[6] = {"Abernathy, Clara", "Castellano, Diego", "", "Dorsey, Evan @moved", "Ng, Farrah", "adams, bob"};
    for (int n = 1; n <= 6; ++n) {
        // Record 3 is not free here: it has an empty name but also a homeroom and a request.
        // writeBooksFixture later replaces all six records, so these values last only where it is
        // not called.
        StudentSchedule s;
        s.setName(QString::fromLatin1(names[n - 1]));
        s.setHomeroom(QStringLiteral("S%1").arg(n));
        s.setRequest(1, QStringLiteral("2"));
        s.placeRequest(1, 5, u'e');
        schedules.write(n, s.raw());
    }

    // Each row starts with the student number, and the row "end" closes the list, so new
    // detentions go above it.
    writeTextLines(fixtureFile(QStringLiteral("DETNEW.L")), {
        QStringLiteral("1,T,15,late to homeroom,2,10/02/26"),
        QStringLiteral("1,L,60,late for class 3 times,3,10/09/26"),
        QStringLiteral("5,M,120,consolidated,1,10/20/26"),
        QStringLiteral("end,,,,,"),
    });
    // Rows here have two more fields than the new ones, a second number of minutes and a second
    // date. The second row has the same student, letter and first date as the last detention in
    // DETNEW.L, and student 9 lies past the six roster records.
    writeTextLines(fixtureFile(QStringLiteral("DETOLD.L")), {
        QStringLiteral("1,R,60,rude,4,09/21/26,60,09/23/26"),
        QStringLiteral("5,M,0,folded Consolidated,1,10/20/26,30,10/21/26"),
        QStringLiteral("9,F,60,not on the roster,1,10/01/26,60,10/02/26"),
    });
}

inline QString detentionSummaryPath() { return fixtureFile(QStringLiteral("DETRC.L")); }

// Call it after writeFixtureSchool, which writes both detention lists it reads. The 6 matches the
// number of roster records and has to grow with them. The date is fixed, so the result does not
// depend on the day the test runs; it is the same day as the progress reports' date.
inline void buildFixtureDetentionSummary() {
    DetentionSummaryFile::build(detentionSummaryPath(), 6, fixtureFile(QStringLiteral("DETNEW.L")),
                                fixtureFile(QStringLiteral("DETOLD.L")), QDate(2026, 11, 6));
}

} // namespace qm::test
