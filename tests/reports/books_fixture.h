/*
 * Lays the books year over the base school: one call to writeBooksFixture writes the base files
 * through writeFixtureSchool, then adds or replaces what the books reports read. The records refer
 * to each other by number. A student has the same number in the roster, the student data and the
 * schedules, and a course shares its number, 1 to 7, with its one section and its row of meeting
 * slots. Plain values stand beside padded numbers, repeated books and numbers past the end of a
 * list, so changing one value can alter what several reports print.
 */
#pragma once
// The books year of the report fixture school ("26"): a district list, a book list, lockers
// (set 2 active), the student data with districts and parents, and the finished schedule the
// schedule file holds (courses with "#/#/#" books, one section per course, placements with the
// flags and marks the problems list looks for).
#include "books/data/book_record.h"
#include "books/data/locker_record.h"
#include "report_fixture.h"
#include "scheduling/data/scheduler_files.h"
#include "students/data/student_data_record.h"

namespace qm::test {

// The set number goes into the locker header as plain text with no range check, so a test can pass
// a blank or an unknown set. Nothing else in the fixture depends on it.
struct BooksFixtureOptions {
    QString activeSet = QStringLiteral("2");
};

// Changes the shared program state as well as the files. Call setFixtureItems before this, not
// after, because it empties the item list and would drop items 22, 23 and 51 again. The base
// school has to be written first: the locker step edits roster records that must already exist,
// and the schedules written last replace the base ones.
inline void writeBooksFixture(const BooksFixtureOptions& o = {}) {
    writeFixtureSchool();
    applyItems({{22, QStringLiteral("5")}, {23, QStringLiteral("8")}, {51, QStringLiteral("Y")}});
    // Student data refers to these names by position, so a new district belongs at the end. The
    // second name keeps its leading blanks.
    writeTextLines(fixtureFile(QStringLiteral("DISTRICT.L")),
                   {QStringLiteral("North Ridge CSD"), QStringLiteral("  South Fork UFSD"), QStringLiteral("East Lake CSD")});

    struct Book {
        const char *subject, *title, *author, *publisher, *edition, *price, *catalog;
    };
    const Book books[] = {
        {"English", "Voices of Story 9", "M. Okafor", "Thornbury Press", "3rd", "54.95", "TP-0391-9"},
        {"English", "The Lantern Keeper", "E. Quist", "Thornbury Press", "", "12.95", "TP-N-1187"},
        {"Mathematics", "Algebra Foundations", "C. Vasquez", "Meridian", "5th", "72.25", "ML-ALG-105"},
        {"Science", "Living Systems", "T. Marchetti", "", "6th", "74.95", "HS-B-610"},
        {"Social Studies", "World Story, Volume 1", "A. Delacroix", "ardent & Sons", "4th", "63.75", "TP-0551-1"},
        {"Languages", "Puentes 1", "L. Barranco", "Ardent & Sons", "3rd", "71.00", "AS-SP1-3"},
        {"Languages", "Puentes 1 Cuaderno", "L. Barranco", "Ardent & Sons", "3rd", "16.50", "AS-SP1-3C"},
    };
    {
        RecordFile f(resolveFileName(fixtureFile(QStringLiteral("BOOK.L"))), BookRecord::kLength);
        // Books are numbered from 1 by the record they go to, since n is raised before each write;
        // the Science title becomes book 4. The courses below name books by these numbers, so a
        // row inserted in the middle would shift their books.
        int n = 0;
        for (const Book& b : books) {
            BookRecord r;
            r.setField(BookRecord::Subject, QString::fromUtf8(b.subject));
            r.setField(BookRecord::Title, QString::fromUtf8(b.title));
            r.setField(BookRecord::Author, QString::fromUtf8(b.author));
            r.setField(BookRecord::Publisher, QString::fromUtf8(b.publisher));
            r.setField(BookRecord::Edition, QString::fromUtf8(b.edition));
            r.setField(BookRecord::Price, QString::fromUtf8(b.price));
            r.setField(BookRecord::CatalogReference, QString::fromUtf8(b.catalog));
            f.write(++n, r.raw());
        }
    }
    // Lockers: student 2 holds locker 1, student 1 locker 2; student 5's locker 9 is past the file.
    {
        // The header fills record 1 and is padded with blanks to a whole record. leftJustified
        // does not cut a longer text, so activeSet must fit in one record.
        QByteArray header = o.activeSet.toLatin1().leftJustified(LockerRecord::kLength, ' ');
        RecordFile f(resolveFileName(fixtureFile(QStringLiteral("LOCKERS.L"))), LockerRecord::kLength);
        f.write(1, header);
        for (int k = 1; k <= 3; ++k) {
            LockerRecord l;
            l.setStudentNo(k == 1 ? QStringLiteral("2") : k == 2 ? QStringLiteral("1") : QString());
            l.setLockNo(QStringLiteral("L-1%1").arg(k));
            // The outer parts follow the set c and the middle part follows the locker k: locker 2
            // has 3-12-23 as its third combination.
            for (int c = 1; c <= 5; ++c)
                l.setCombination(c, QStringLiteral("%1-%2-%3").arg(c).arg(10 + k).arg(20 + c));
            // Record 1 is the header, so locker k lies in record k + 1.
            f.write(k + 1, l.raw());
        }
        RecordFile roster(resolveFileName(fixtureFile(QStringLiteral("STUDENT.L"))), ReportCardRecord::kLength);
        const QList<QPair<int, QString>> lockerOf{{1, QStringLiteral("2")}, {2, QStringLiteral("1")}, {5, QStringLiteral("9")}};
        for (const auto& p : lockerOf) {
            // Starts from the stored record so that the names and marks of the base school
            // survive; a fresh record here would wipe them.
            ReportCardRecord r(roster.read(p.first));
            r.setLockerNo(p.second);
            roster.write(p.first, r.raw());
        }
    }
    // Student data: districts 1, 2, (free), 1, 1, 3; student 6's name differs from the roster's.
    {
        using F = StudentDataRecord;
        RecordFile f(resolveFileName(fixtureFile(QStringLiteral("SDF.L"))), StudentDataRecord::kLength);
        const char* names[6] = {"Abernathy, Clara", "Castellano, Diego", "", "Dorsey, Evan @moved", "Ng, Farrah", "Adams, Bob"};
        // Student 5 has the same district as students 1 and 4, but with a leading blank, so
        // comparing the raw texts would not match them.
        const char* districts[6] = {"1", "2", "", "1", " 1", "3"};
        for (int n = 1; n <= 6; ++n) {
            StudentDataRecord r;
            r.setText(F::StudentName, QString::fromLatin1(names[n - 1]));
            // Record 3 is still written, with an empty name and none of these fields, which keeps
            // students 4 to 6 at their roster numbers.
            if (n != 3) {
                r.setText(F::Parent1Name, QStringLiteral("Parent of %1").arg(n));
                r.setText(F::Parent1Address, QStringLiteral("%1 Quarry Road").arg(10 * n));
                r.setText(F::Parent1City, QStringLiteral(" Brackenridge "));
                r.setText(F::Parent1State, QStringLiteral("VT"));
                r.setText(F::Parent1Zip, QStringLiteral("05733"));
                r.setText(F::Parent1HomePhone, QStringLiteral("5550100%1").arg(n));
                r.setText(F::Parent1WorkPhone, QStringLiteral("5550200%1").arg(n));
                r.setText(F::Parent2WorkPhone, QStringLiteral("5550300%1").arg(n));
                r.setText(F::DistrictNo, QString::fromLatin1(districts[n - 1]));
            }
            f.write(n, r.raw());
        }
    }
    // The scheduler's year: seven courses, one section each; flags o (2), _ (4), r (5), p else.
    {
        // Numbers of books in BOOK.L, which holds seven. Course 4 pads its number, course 5 names
        // book 4 twice, and both books of course 7 lie past the end of the list.
        const char* books7[7] = {"", "1/2", "3", " 7", "4/5/4", "6/7", "12/15"};
        const char flags[7] = {'p', 'o', 'p', '_', 'r', 'p', 'p'};
        // Meeting slots by course, counted from 1. The same rows fill the section grids and,
        // further down, the students' grids, so the two agree. Course 1 never meets.
        const QList<QList<int>> meets{{}, {1, 9}, {2, 10}, {5}, {6}, {3}, {4, 12}};
        RecordFile courses(resolveFileName(fixtureFile(QStringLiteral("QEPCL.L"))), CourseRecord::kLength);
        RecordFile sections(resolveFileName(fixtureFile(QStringLiteral("MASTERC.L"))), SectionRecord::kLength);
        for (int c = 1; c <= 7; ++c) {
            CourseRecord r;
            const QString code = c == 1 ? QStringLiteral("ATT") : QStringLiteral("C%1").arg(c, 2, 10, QLatin1Char('0'));
            r.setField(CourseRecord::Code, code);
            r.setField(CourseRecord::Subject, c == 1 ? QStringLiteral("Attendance") : QStringLiteral("Course %1").arg(c));
            r.setField(CourseRecord::Credits, QStringLiteral("1"));
            r.setField(CourseRecord::Books, QString::fromLatin1(books7[c - 1]));
            r.setField(CourseRecord::SectionCount, QStringLiteral("1"));
            // With one section per course, section record c belongs to course c. The grid step
            // below relies on this when it uses a section number as an index into meets.
            r.setFirstSection(c);
            courses.write(c, r.raw());
            SectionRecord s = SectionRecord::newSection(code, c, 1);
            MeetingGrid g;
            for (const int slot : meets[c - 1])
                g.set(slot, true);
            s.setMeetingGrid(g);
            s.setField(SectionRecord::Room, QStringLiteral("R%1").arg(100 + c));
            s.setField(SectionRecord::Teacher, QStringLiteral("Teacher %1").arg(c));
            s.resetPlacements();
            s.setFlag(QChar::fromLatin1(flags[c - 1]));
            sections.write(c, s.raw());
        }
        struct Request {
            QString course;
            QString assignment;
        };
        // An assignment is a section number in three columns and then a mark, or four blanks.
        // Student 6 asks for courses 9, 250 and 0, none of which is among the seven.
        const QList<QList<Request>> requests{
            {{"1", "  1e"}, {"3", "  3e"}, {"6", "  6e"}},
            {{"2", "  2e"}, {"3", "    "}},
            {},
            {{"3", "  3c"}},
            {{"4", "  4e"}, {"7", "  7m"}},
            {{"9", "   n"}, {"250", "    "}, {"0", "    "}, {"6", "  6e"}},
        };
        const char* names[6] = {"Abernathy, Clara", "Castellano, Diego", "", "Dorsey, Evan @moved", "Ng, Farrah", "adams, bob"};
        RecordFile schedules(resolveFileName(fixtureFile(QStringLiteral("SCHEDULE.L"))), StudentSchedule::kLength);
        for (int n = 1; n <= 6; ++n) {
            StudentSchedule s = n == 3 ? StudentSchedule() : StudentSchedule::newStudent();
            if (n != 3) {
                s.setName(QString::fromLatin1(names[n - 1]));
                s.setGrade(n == 5 ? QStringLiteral("A") : QStringLiteral("1"));
                s.setHomeroom(QStringLiteral("S%1").arg(n));
            }
            // The grid is changed in a copy and stored after the loop. The highest slot in meets
            // is 12, so the text must have at least 12 characters.
            QString grid = s.scheduleGrid();
            for (int k = 1; k <= requests[n - 1].size(); ++k) {
                const Request& r = requests[n - 1][k - 1];
                s.setRequest(k, r.course);
                s.setAssignment(k, r.assignment);
                const int sec = leadingNumber(r.assignment);
                // The range check keeps the index into meets valid when an assignment has no
                // usable section. For student 5, request 2 in section 7 puts its letter into slots
                // 4 and 12.
                if (sec >= 1 && sec <= 7)
                    for (const int slot : meets[sec - 1])
                        grid[slot - 1] = StudentSchedule::requestLetter(k);
            }
            if (n != 3)
                s.setScheduleGrid(grid);
            schedules.write(n, s.raw());
        }
    }
}

} // namespace qm::test
