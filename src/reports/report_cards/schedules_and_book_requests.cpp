// What the school sends home at the start of a year: each student's schedule (a table, a grid
// of the week or a quick block) with the locker and its combination and a parent's signature,
// and the textbook loan application listing every book of the student's courses.
#include "base/field_format.h"
#include "base/file_names.h"
#include "base/record_file.h"
#include "base/runtime_numbers.h"
#include "books/data/book_record.h"
#include "books/data/locker_record.h"
#include "codelists/data/code_list_file.h"
#include "output/output_layer.h"
#include "reports/report_cards/book_printouts.h"
#include "reports/report_card_fields.h"
#include "reports/report_tables.h"
#include "reports/report_text.h"
#include "scheduling/data/scheduler_files.h"
#include "shell/globals.h"
#include "students/data/report_card_record.h"
#include "students/data/student_data_record.h"

namespace qm {

namespace {
// Course and section tables; index 0 and any number the files do not hold read empty.
struct BookRequestTables {
    // One cap serves both kinds of file: records past 500 are not loaded, so a course or section
    // number above it reads empty through at().
    static constexpr int kLimit = 500;
    // Each list starts with one empty element, so the record appended n-th lands at index n
    // without any shift. Subjects and books go by course number. Teachers, places and rooms go by
    // section number for the schedule file, but by course number for the course list.
    QVector<QString> subjects{QString()}, books{QString()};
    QVector<QString> teachers{QString()}, timePlace{QString()}, rooms{QString()};
    static QString at(const QVector<QString>& t, int n) { return n >= 1 && n < t.size() ? t[n] : QString(); }
};

// Besides building the path, this leaves the name in CurrentFileName, so after several calls the
// global names the last file asked for. With year code "98", "BOOK.L" becomes "BOOK.L98" under
// DataPath.
QString requestsFile(const QString& base) {
    ProgramState& g = qep();
    g.CurrentFileName = base + g.BooksYearCode.str();
    return g.DataPath + g.CurrentFileName;
}

// Closing first means that a missing file leaves f closed rather than still on an earlier file.
// Nothing is reported here; callers have to test isOpen().
void openRequestsFile(RecordFile& f, const QString& base, int length) {
    f.close();
    const QString stored = requestsFile(base);
    if (fileExists(stored))
        f.open(resolveFileName(stored), length, RecordFile::Mode::ReadOnly);
}

// A closed file or a number outside 1..count() gives a record of spaces of the full length, so
// callers can build a record object and print blank fields without a separate case for a missing
// record.
QByteArray requestsRecord(const RecordFile& f, int n, int length) {
    return f.isOpen() && n >= 1 && n <= f.count() ? f.read(n) : QByteArray(length, ' ');
}

// Three columns give the picture "!@@@".
QString textPicture(int columns) { return u'!' + QString(columns, u'@'); }

// Fills the tables from the course and section files. The two are numbered independently, so a
// student's request finds the subject and books while the assigned section finds the teacher, time
// and room. A file that is not there leaves its lists with just the empty element 0.
void readScheduleTables(BookRequestTables& t, int days, int periods) {
    RecordFile courses;
    openRequestsFile(courses, QStringLiteral("QEPCL.L"), CourseRecord::kLength);
    const int nc = courses.isOpen() ? std::min(courses.count(), BookRequestTables::kLimit) : 0;
    for (int n = 1; n <= nc; ++n) {
        const CourseRecord c(courses.read(n));
        t.subjects << c.subject();
        t.books << c.books();
    }
    RecordFile sections;
    openRequestsFile(sections, QStringLiteral("MASTERC.L"), SectionRecord::kLength);
    const int ns = sections.isOpen() ? std::min(sections.count(), BookRequestTables::kLimit) : 0;
    for (int n = 1; n <= ns; ++n) {
        const SectionRecord s(sections.read(n));
        QString when;
        const MeetingGrid grid = s.meetingGrid();
        for (int d = 1; d <= days; ++d)
            for (int p = 1; p <= periods; ++p) {
                // The grid is one run of cells, day after day. With 8 periods, day 2 period 3 is
                // slot (2 - 1) * 8 + 3 = 11.
                const int slot = (d - 1) * periods + p;
                // The width test must come first: days and periods come from settings and their
                // product can exceed the grid's width. A '0' cell is a period in which the section
                // does not meet.
                if (slot > MeetingGrid::kWidth || grid.at(slot) == u'0')
                    continue;
                // A one-day timetable needs no day, so period 3 reads "Period3/"; otherwise day 2
                // period 3 reads "D2P3/".
                when += days < 2 ? QStringLiteral("Period") + numberText(p) + u'/' : QStringLiteral("D%1P%2/").arg(d).arg(p);
            }
        t.teachers << s.teacher();
        t.rooms << s.room();
        // The meeting times are cut to 33 characters before the room is added. With "R " that
        // makes 35, which leaves six of the table's 41 columns for the room even when a section
        // meets very often.
        t.timePlace << when.left(33) + QStringLiteral("R ") + s.room();
    }
}

// Fills the same tables from the comma-separated course list, where line n is course n. Teacher
// and time belong to the course itself here, so all four lists filled go by course number and
// rooms keeps just its empty element. Item 2 is passed over because these pages print no credits.
void readCourseListTables(BookRequestTables& t) {
    reportStep(6, [&] {
        const QStringList lines = CodeListFile::readLines(requestsFile(QStringLiteral("COURSE.L")));
        const QVector<QStringList> items = readCommaItems(lines, CourseLine::kFields, BookRequestTables::kLimit);
        for (const QStringList& item : items) {
            t.subjects << item.value(0);
            t.teachers << item.value(1);
            t.timePlace << item.value(3);
            t.books << item.value(4);
        }
    });
}

// Ends the page as well, so anything meant for the schedule page, such as the locker line, has to
// be printed before this call.
void printSignature() {
    PrintLine(QString());
    PrintLine(QString());
    PrintLine(QString());
    PrintLine(QString(15, u' ') + QString(10, u'─') + QString(4, u' ') + QString(35, u'─'));
    PrintLine(QStringLiteral("               Date           Parent or Guardian Signature"));
    NewOutputPage();
}

// One student in the form the printing functions share, whichever file the record came from: f[1]
// is the name, f[2] the homeroom, f[3] the grade code and f[4] onward the course numbers. The
// schedule member is filled for the schedule file alone and otherwise stays default-constructed.
struct StudentPage {
    int number = 0;
    ReportCardFields f;
    StudentSchedule schedule; // the schedule file's record
    QString grade;
};

// Prints the boxed course table, one ruled row per course slot in use. The rule is printed ahead
// of each row, so a student without courses gets the heading and the bottom edge with nothing
// between.
void printTable(const BookRequestsRun& run, const BookRequestTables& t, const StudentPage& st, int slotCount) {
    const ReportCardFields& f = st.f;
    PrintLine(QString());
    PrintLineFixedPitch(u'┌' + repeated(u'─', 40) + QStringLiteral("┬───────────────┬") + repeated(u'─', 19) + u'┐');
    PrintLineFixedPitch(QStringLiteral("│ ") + f[1] + QStringLiteral("         │ HomeRoom ") + FormatTextField(f[2], textPicture(3))
                        + QStringLiteral("  │ ") + FormatTextField(st.grade, textPicture(12)) + QStringLiteral("      │"));
    PrintLineFixedPitch(u'├' + repeated(u'─', 40) + QStringLiteral("┴───────────────┴") + repeated(u'─', 19) + u'┤');
    PrintLineFixedPitch(QStringLiteral("│  #    Course       Teacher        Time & Place                             │"));
    // Slot 1 sits in f[4], so 12 slots run from f[4] to f[15] and 20 slots to f[23].
    for (int k = 4; k <= 3 + slotCount; ++k) {
        const int c = toInt16(numericValue(f[k]));
        if (c == 0)
            continue;
        QString teacher, when;
        // Kind 2 is the schedule file, whose teacher and time tables go by section. The subject
        // below is still looked up by the course number c in both cases.
        if (run.studentFileKind == 2) {
            // f[k] holds request k - 3, so f[4] pairs with the section assigned to request 1.
            const int x = st.schedule.assignedSection(k - 3);
            teacher = BookRequestTables::at(t.teachers, x);
            when = BookRequestTables::at(t.timePlace, x);
        } else {
            teacher = BookRequestTables::at(t.teachers, c);
            when = BookRequestTables::at(t.timePlace, c);
        }
        PrintLineFixedPitch(QStringLiteral("├─────┼────────────┼──────────────┼────────────────────────────────────────-─┤"));
        PrintLineFixedPitch(QStringLiteral("│ ") + FormatTextField(f[k], textPicture(3)) + QStringLiteral(" │")
                            + FormatTextField(BookRequestTables::at(t.subjects, c), textPicture(12)) + u'│'
                            + FormatTextField(teacher, textPicture(14)) + QStringLiteral("│ ") + FormatTextField(when, textPicture(41))
                            + u'│');
    }
    PrintLineFixedPitch(QStringLiteral("└─────┴────────────┴──────────────┴") + repeated(u'─', 42) + u'┘');
}

// Prints the compact block, which takes no page of its own. Course pieces end in '+' and the empty
// line after the loop closes the run, so that line is needed even when the student has no courses.
void printQuick(const BookRequestTables& t, const StudentPage& st, int slotCount) {
    const ReportCardFields& f = st.f;
    PrintLineFixedPitch(FormatIntegerRight(st.number, QStringLiteral("###) ")) + u'+');
    PrintLineFixedPitch(f[1] + QStringLiteral(" Hr.") + f[2] + QStringLiteral(" - ") + st.grade);
    for (int k = 4; k <= 3 + slotCount; ++k) {
        const int c = toInt16(numericValue(f[k]));
        if (c == 0)
            continue;
        PrintLineFixedPitch(FormatTextField(f[k], textPicture(3)) + QStringLiteral(" - ")
                            + FormatTextField(BookRequestTables::at(t.subjects, c), textPicture(12)) + QStringLiteral("  +"));
    }
    PrintLine(QString());
    PrintLine(QString());
}

// Draws the week as a grid of days by periods, followed by a lettered list of the requests. Each
// grid row is sent in pieces that end in '+', and just the piece that finishes the row goes
// without it; keep to that when adding a column. It needs a schedule record, since the cells and
// assigned sections come from there.
void printWeek(const BookRequestTables& t, const StudentPage& st, int days, int periods) {
    const ReportCardFields& f = st.f;
    const QString grid = st.schedule.scheduleGrid();
    PrintLine(QString());
    PrintLine(QString());
    PrintLine(numberText(st.number) + QStringLiteral("   ") + f[1] + QStringLiteral("  ") + st.grade + QStringLiteral("  Hr. ") + f[2]);
    PrintLine(QStringLiteral("     +"));
    for (int p = 1; p <= periods; ++p)
        PrintLineFixedPitch(QStringLiteral("┬──+"));
    PrintLineFixedPitch(QStringLiteral("┐"));
    for (int d = 1; d <= days; ++d) {
        // Days are lettered from code 65, so day 1 is A and day 2 is B.
        PrintLineFixedPitch(QChar(64 + d) + QStringLiteral("    +"));
        for (int p = 1; p <= periods; ++p) {
            // Slots count from 1 and the string from 0: with 8 periods, day 2 period 1 is slot 9
            // at index 8. A slot beyond the stored grid prints as a blank cell, which keeps the
            // box whole.
            const int slot = (d - 1) * periods + p;
            const QString cell = slot <= grid.size() ? QString(grid.at(slot - 1)) : QStringLiteral(" ");
            PrintLineFixedPitch(u'│' + FormatTextField(cell, QStringLiteral("@@")) + u'+');
        }
        PrintLineFixedPitch(QStringLiteral("│"));
        PrintLineFixedPitch(QStringLiteral("     +"));
        for (int p = 1; p <= periods; ++p)
            PrintLineFixedPitch(QStringLiteral("┼──+"));
        PrintLineFixedPitch(QStringLiteral("┤"));
    }
    PrintLineFixedPitch(QStringLiteral("     +"));
    for (int p = 1; p <= periods; ++p)
        PrintLineFixedPitch(FormatIntegerRight(p, QStringLiteral(" ##")) + u'+');
    PrintLine(QString());
    PrintLine(QString());
    for (int j = 1; j <= StudentSchedule::kRequests; ++j) {
        const int c = toInt16(numericValue(f[3 + j]));
        if (c == 0)
            continue;
        // The course number gives the subject, while teacher and room hang on the section this
        // student was placed in.
        const int x = st.schedule.assignedSection(j);
        // The letter follows the request's position and not the printed line: if request 2 is
        // empty, the list goes from A to C.
        PrintLine(QChar(64 + j) + u'-' + BookRequestTables::at(t.subjects, c) + QStringLiteral(" - ")
                  + BookRequestTables::at(t.teachers, x) + QStringLiteral(" - Room ") + BookRequestTables::at(t.rooms, x));
    }
}

const char* const kLoanTerms[] = {
    "Application is hereby made for the loan of the textbooks listed above.  I",
    "understand that all books loaned are to be maintained in good condition, and",
    "that if excessively damaged or lost, the child must pay for such damage or loss.",
    "I also understand that, upon request, the books will be returned to the school",
    "district, or if my child should transfer to another school, the books will be",
    "returned immediately to the above named district.",
};
const char* const kCertificate[] = {
    "I certify that the books listed above will be used for at least one semester",
    "in the course of study taken by this student who is registered in the",
    "non-public school indicated above.",
};

// Prints the loan application as a page of its own: the parent's address and district, the box of
// books, then the loan terms and the school's certificate, each with a signature rule. The student
// file supplies the courses, and the data file, read under the same student number, supplies the
// address.
void printBookPage(const BookRequestsRun& run, const BookRequestTables& t, const StudentPage& st, int slotCount,
                   const RecordFile& data, const RecordFile& books) {
    ProgramState& g = qep();
    const QString year = g.BooksYearCode.str();
    PrintLine(CenterIn80(g.item(1)));
    PrintLine(CenterIn80(bookYearTitle(year, QStringLiteral("Schedule"))));
    const StudentDataRecord sdf(requestsRecord(data, st.number, StudentDataRecord::kLength));
    using F = StudentDataRecord;
    PrintLine(QString());
    PrintLine(sdf.text(F::Parent1Name) + QStringLiteral("   ") + sdf.studentName());
    PrintLine(sdf.text(F::Parent1Address) + u'+');
    // The address piece above ends in '+', so both branches send a line to follow it; without the
    // empty one the city would take that place.
    if (g.item(51) == u"Y")
        PrintLine(QStringLiteral("   Home:") + sdf.text(F::Parent1HomePhone) + QStringLiteral(" Work:") + sdf.text(F::Parent1WorkPhone)
                  + QStringLiteral(" / ") + sdf.text(F::Parent2WorkPhone));
    else
        PrintLine(QString());
    // Districts are numbered from 1 while the list starts at 0, so district 3 is element 2. A
    // number outside the list prints no name, and the line is still printed.
    const int district = toInt16(numericValue(sdf.text(F::DistrictNo)));
    const QString districtName = district >= 1 && district <= run.districtNames.size() ? run.districtNames[district - 1].trimmed() : QString();
    PrintLine(sdf.text(F::Parent1City).trimmed() + QStringLiteral(", ") + sdf.text(F::Parent1State) + QStringLiteral("  ")
              + sdf.text(F::Parent1Zip) + QString(17, u' ') + districtName + QStringLiteral(" School District    (") + st.grade + u')');

    // Each slot adds one entry, and an unused slot or unknown course adds an empty string.
    // studentBookList turns these texts into the book numbers to print.
    QStringList courseBooks;
    for (int k = 4; k <= 3 + slotCount; ++k)
        courseBooks << BookRequestTables::at(t.books, toInt16(numericValue(st.f[k])));
    const QList<int> list = studentBookList(courseBooks);
    PrintLineFixedPitch(repeated(u'─', 78));
    PrintLineFixedPitch(QStringLiteral("┌────┬─────────────────────┬────────────────────────────────────┬───────┬────┐"));
    // The separating rule is drawn before each printed book except the first. The flag changes
    // after the check for unknown numbers, so a skipped book leaves no stray rule at the top.
    bool first = true;
    const int bookCount = books.isOpen() ? books.count() : 0;
    for (const int b : list) {
        // A number the book list does not hold has nothing to print.
        if (b < 1 || b > bookCount)
            continue;
        const BookRecord book(books.read(b));
        if (!first)
            PrintLineFixedPitch(QStringLiteral("├────┼────────────────┴────┬─────────────────┴──────────────────┼───────┼────┤"));
        first = false;
        PrintLineFixedPitch(QStringLiteral("│    │ ") + FormatTextField(book.subject(), textPicture(19)) + QStringLiteral(" │ ")
                            + FormatTextField(book.title(), textPicture(33)) + QStringLiteral("  │ ")
                            + FormatTextField(book.edition(), textPicture(5)) + QStringLiteral(" │    │"));
        PrintLineFixedPitch(QStringLiteral("│    │ ") + FormatTextField(book.catalogReference(), textPicture(14)) + QStringLiteral(" │ ")
                            + FormatTextField(book.author(), textPicture(20)) + QStringLiteral(" │ ")
                            + FormatTextField(book.publisher(), textPicture(16)) + QStringLiteral(" │ ")
                            + FormatTextField(book.price(), textPicture(5)) + QStringLiteral(" │    │"));
    }
    PrintLineFixedPitch(QStringLiteral("└────┴────────────────┴──────────────────────┴──────────────────┴───────┴────┘"));
    PrintLine(QString());
    for (const char* line : kLoanTerms)
        PrintLine(QString::fromLatin1(line));
    // Shared by the two signatures, so a change of its widths moves both.
    const QString rule = QString(14, u' ') + QString(10, u'─') + QString(5, u' ') + QString(35, u'─');
    PrintLine(QString());
    PrintLine(QString());
    PrintLine(rule);
    PrintLine(QStringLiteral("                Date          Parent or Guardian Signature"));
    PrintLine(QString());
    for (const char* line : kCertificate)
        PrintLine(QString::fromLatin1(line));
    PrintLine(QString());
    PrintLine(QString());
    PrintLine(rule);
    PrintLine(QStringLiteral("               Date           Official Non-Public School"));
    NewOutputPage();
}
} // namespace

// Runs the whole print: opens the files for the books year, loads the look-up tables once, then
// takes the students of the range one by one. For each it prints the schedule in the chosen
// layout, the book page, or both.
void PrintSchedulesAndBookRequests(const BookRequestsRun& run) {
    ProgramState& g = qep();
    const QString year = g.BooksYearCode.str();
    SetScreenWindowCaption(QStringLiteral("QEP - Schedules & Book Requests - ") + year);
    const bool scheduleFile = run.studentFileKind == 2;
    RecordFile students;
    // Both student files are opened with the same 512-byte record length; the kind decides later
    // how a record is unpacked.
    openRequestsFile(students, scheduleFile ? QStringLiteral("SCHEDULE.L") : QStringLiteral("STUDENT.L"), 512);
    // The quick block never brings book pages with it: they need the full print as well as their
    // own option.
    const bool books = run.full && run.books;
    // Must agree with the number of course fields filled for each student below: 20 requests in a
    // schedule record, 12 courses in a roster record.
    const int slotCount = scheduleFile ? 20 : 12;
    const int days = toInt16(numericValue(g.item(22)));
    const int periods = toInt16(numericValue(g.item(23)));

    BookRequestTables t;
    if (scheduleFile)
        readScheduleTables(t, days, periods);
    else
        readCourseListTables(t);

    // The locker of a student is the roster's, whichever file the schedule comes from.
    RecordFile lockers, roster;
    // Stays 0 when the locker file is absent or has no header record, and the locker line then
    // leaves out the combination.
    int activeSet = 0;
    const bool lockerLine = run.full && run.lockers && run.schedules;
    if (lockerLine) {
        openRequestsFile(lockers, QStringLiteral("LOCKERS.L"), LockerRecord::kLength);
        if (lockers.isOpen() && lockers.count() >= 1)
            activeSet = LockerHeader(lockers.read(1)).activeSet();
        // In the other case the student record already is the roster record, so a second handle is
        // not needed.
        if (scheduleFile)
            openRequestsFile(roster, QStringLiteral("STUDENT.L"), ReportCardRecord::kLength);
    }
    RecordFile bookFile, data;
    openRequestsFile(bookFile, QStringLiteral("BOOK.L"), BookRecord::kLength);
    // Opened whatever is printed, because the district choice below reads it even when no book
    // pages are wanted.
    openRequestsFile(data, QStringLiteral("SDF.L"), StudentDataRecord::kLength);
    // The week grid exists in schedule records alone, so with the roster the option falls back to
    // the table.
    const bool graphic = scheduleFile && run.full && run.graphic;

    for (const int s : run.range.numbers()) {
        // Tested between students, so a stop lets the current student's pages finish and then
        // skips all the rest.
        if (g.PrintAborted == -1)
            return;
        if (run.showProgress)
            run.showProgress(s);
        if (!students.isOpen() || s < 1 || s > students.count())
            continue;
        // A return inside this step leaves just the current student, and the loop goes on with the
        // next number.
        reportStep(s, [&] {
            StudentPage st;
            st.number = s;
            const QByteArray raw = students.read(s);
            if (scheduleFile) {
                st.schedule = StudentSchedule(raw);
                st.f[1] = st.schedule.name();
                st.f[2] = st.schedule.homeroom();
                st.f[3] = st.schedule.grade();
                for (int j = 1; j <= 20; ++j)
                    st.f[3 + j] = st.schedule.request(j);
            } else {
                CVSTUD(raw, st.f);
            }
            // An '@' anywhere in the name field marks an inactive student.
            if (run.skipInactive && st.f[1].contains(u'@'))
                return;
            // The district is kept in the student data file and not in the student record. A
            // student without a data record is compared on a blank district number.
            if (run.specifyDistrict) {
                const StudentDataRecord sdf(requestsRecord(data, s, StudentDataRecord::kLength));
                if (toInt16(numericValue(sdf.text(StudentDataRecord::DistrictNo))) != run.district)
                    return;
            }
            // gradeIndex stays within 0 to 15: code "D" gives 13, and a blank or unreadable code
            // gives 0.
            st.grade = run.gradeNames[std::size_t(gradeIndex(st.f[3]))];
            if (run.schedules) {
                if (run.full) {
                    PrintLine(CenterIn80(g.item(1)));
                    PrintLine(CenterIn80(bookYearTitle(year, QStringLiteral("Schedule"))));
                }
                if (graphic) {
                    printWeek(t, st, days, periods);
                    printSignature();
                } else if (run.full) {
                    printTable(run, t, st, slotCount);
                    if (lockerLine) {
                        // Both sources are read under the student number s, so the roster and the
                        // schedule file must number students alike.
                        const ReportCardRecord rc(scheduleFile ? requestsRecord(roster, s, ReportCardRecord::kLength) : raw);
                        const int k = toInt16(numericValue(rc.lockerNo()));
                        // A blank locker number, a missing locker file and a locker beyond its
                        // last record all end in the same "no locker" line.
                        if (k > 0 && lockers.isOpen() && lockers.count() >= LockerRecord::recordOfLocker(k)) {
                            const LockerRecord locker(lockers.read(LockerRecord::recordOfLocker(k)));
                            // No active set, no combination: never the lock number in its place.
                            PrintLine(QStringLiteral("     Locker: ") + locker.lockNo() + QStringLiteral("   ")
                                      + (activeSet >= 1 ? locker.combination(activeSet) : QString()) + u'+');
                        } else {
                            PrintLine(QStringLiteral("     No locker has been assigned."));
                        }
                    }
                    printSignature();
                } else {
                    printQuick(t, st, slotCount);
                }
            }
            // Comes after the schedule, whose full layouts have already ended their page, so the
            // application starts on a new one.
            if (books)
                printBookPage(run, t, st, slotCount, data, bookFile);
        });
    }
}

} // namespace qm
