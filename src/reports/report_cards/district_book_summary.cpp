// For each district of a range, or one composite of districts, the copies of each book the
// school's students from there need, one five-line box per book.
#include "base/field_format.h"
#include "base/file_names.h"
#include "base/record_file.h"
#include "base/runtime_numbers.h"
#include "books/data/book_record.h"
#include "codelists/data/code_list_file.h"
#include "output/output_layer.h"
#include "platform/prompts.h"
#include "reports/report_cards/book_printouts.h"
#include "reports/report_card_fields.h"
#include "scheduling/data/scheduler_files.h"
#include "shell/globals.h"
#include "students/data/student_data_record.h"
#include <QMap>
#include <algorithm>

namespace qm {

namespace {
// The names table has one entry per district number up to this limit, plus entry 0 for the
// composite, so its valid indexes run from 0 to 48.
constexpr int kSummaryDistricts = 48;

// Besides returning the full path, this leaves the bare file name in CurrentFileName of the shared
// program state, replacing the name set by the call before.
QString summaryFile(const QString& base) {
    ProgramState& g = qep();
    g.CurrentFileName = base + g.BooksYearCode.str();
    return g.DataPath + g.CurrentFileName;
}

// Opens a books-year file for reading; a missing one stays closed and reads as empty.
void openSummaryFile(RecordFile& f, const QString& base, int length) {
    // Closing first means that a missing file leaves f closed, not still attached to a file it
    // held earlier.
    f.close();
    const QString stored = summaryFile(base);
    if (fileExists(stored))
        f.open(resolveFileName(stored), length, RecordFile::Mode::ReadOnly);
}

// A closed file counts as zero records, so a loop bounded by this count does not reach read() when
// the file is missing.
int summaryCount(const RecordFile& f) { return f.isOpen() ? f.count() : 0; }

// The book numbers of one course's "#/#/#" text, every one of them.
QList<int> courseBookNumbers(const QString& books) {
    // "12/0/7" gives 12, 0 and 7. Zeros stay in the list for the caller to drop, and a number
    // written twice comes out twice, which later counts as two copies per student.
    QList<int> out;
    for (const QString& piece : books.split(u'/'))
        out << toInt16(numericValue(piece));
    return out;
}

// The field texts go in unpadded, so the borders line up only if the record delivers fixed widths,
// for example 18 characters of subject, 33 of title and 4 of edition in the top row. The copies
// stand on the middle line, in a column seven wide: a blank, the five places of the mask, a blank.
void printBookBox(const BookRecord& b, int copies) {
    PrintLineFixedPitch(QStringLiteral("┌────────────────────┬─────────────────────────────────────┬───────┬───────┐"));
    PrintLineFixedPitch(QStringLiteral("│ ") + b.subject() + QStringLiteral(" │ ") + b.title() + QStringLiteral("   │ ") + b.edition()
                        + QStringLiteral("  │       │"));
    PrintLineFixedPitch(QStringLiteral("├────────────────┬───┴──────────────────┬──────────────────┼───────┤ ")
                        + FormatTextField(numberText(copies), QStringLiteral("#,###")) + QStringLiteral(" │"));
    PrintLineFixedPitch(QStringLiteral("│ ") + b.catalogReference() + QStringLiteral(" │ ") + b.author() + QStringLiteral(" │ ")
                        + b.publisher() + QStringLiteral(" │ ") + b.price() + QStringLiteral(" │       │"));
    PrintLineFixedPitch(QStringLiteral("└────────────────┴──────────────────────┴──────────────────┴───────┴───────┘"));
}
} // namespace

// Works in two stages per district: first it counts how many of the district's students take each
// course, then it turns those counts into copies through each course's book list. The course lists
// and the book order are prepared once, before the loop, because they are the same for every
// district.
void DistrictBookSummary(const DistrictSummaryRun& run) {
    ProgramState& g = qep();
    const QString year = g.BooksYearCode.str();
    SetScreenWindowCaption(QStringLiteral("QEP - District Summary - ") + year);

    // Each course's book list, from the course list of the chosen student file.
    QVector<QString> courseBooks(1);
    if (run.studentFileKind == 1) {
        reportStep(2, [&] {
            const QStringList lines = CodeListFile::readLines(summaryFile(QStringLiteral("COURSE.L")));
            // Cutting the list back to the unused entry 0 keeps index and course number equal, and
            // running the step again would not append the courses twice.
            courseBooks.resize(1);
            for (const QStringList& item : readCommaItems(lines, CourseLine::kFields))
                courseBooks << item.value(4);
        });
    } else {
        RecordFile courses;
        openSummaryFile(courses, QStringLiteral("QEPCL.L"), CourseRecord::kLength);
        for (int n = 1; n <= summaryCount(courses); ++n)
            courseBooks << CourseRecord(courses.read(n)).books();
    }
    const int courseCount = int(courseBooks.size()) - 1;

    RecordFile books;
    openSummaryFile(books, QStringLiteral("BOOK.L"), BookRecord::kLength);
    const int bookCount = summaryCount(books);
    // Holds book numbers, not positions: records are numbered from 1, so position p starts out as
    // book p + 1.
    QVector<int> order(bookCount);
    for (int p = 0; p < bookCount; ++p)
        order[p] = p + 1;
    if (run.sortByPublisher) {
        // Blank publishers first, then by character code; a publisher's books in number order.
        QVector<QString> keys(bookCount + 1);
        // The keys are read once up front so that the comparisons need no file access. Five
        // characters decide, so publishers alike in those five are mixed together in book number
        // order.
        for (int n = 1; n <= bookCount; ++n)
            keys[n] = BookRecord(books.read(n)).publisher().left(5);
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return keys[a] < keys[b]; });
    }

    QVector<QString> names(kSummaryDistricts + 1);
    // The composite runs as district 0, which makes this the name in its heading. Numbers beyond
    // the end of the district list keep an empty name.
    names[0] = QStringLiteral("Multiple");
    for (int i = 1; i <= kSummaryDistricts && i <= run.districtNames.size(); ++i)
        names[i] = run.districtNames[i - 1];

    RecordFile students;
    openSummaryFile(students, run.studentFileKind == 2 ? QStringLiteral("SCHEDULE.L") : QStringLiteral("STUDENT.L"), 512);
    // Both layouts put their courses in fields 4 and up: 4 to 15 for twelve slots, 4 to 23 for
    // twenty.
    const int slotCount = run.studentFileKind == 2 ? 20 : 12;

    QList<int> districts;
    if (run.composite)
        districts << 0;
    else
        districts = run.range.numbers();

    RecordFile data;
    openSummaryFile(data, QStringLiteral("SDF.L"), StudentDataRecord::kLength);
    const int studentCount = summaryCount(data);
    for (const int d : districts) {
        // The abort flag is tested between districts, so a district already begun is counted and
        // printed to its end.
        if (g.PrintAborted == -1)
            return;
        if (run.showProgress)
            run.showProgress(d);
        // Lines 49 and 50 of the district list have no place in the summary's table.
        if (d < 0 || d > kSummaryDistricts)
            continue;
        QMap<int, int> courseStudents;
        for (int s = 1; s <= studentCount; ++s) {
            const StudentDataRecord sdf(data.read(s));
            if (run.skipInactive && sdf.studentName().contains(u'@'))
                continue;
            const int k = toInt16(numericValue(sdf.text(StudentDataRecord::DistrictNo)));
            // A composite takes a student whose district is in the chosen list; otherwise the
            // student's district must equal the one being printed.
            if (run.composite ? !run.compositeDistricts.contains(k) : k != d)
                continue;
            // Record s must be the same student in both files. Without a student file a blank
            // record stands in, which has no courses to count.
            const QByteArray raw = students.isOpen() ? students.read(s) : QByteArray(512, ' ');
            ReportCardFields f;
            if (run.studentFileKind == 2) {
                const StudentSchedule sch(raw);
                f[1] = sch.name();
                for (int j = 1; j <= 20; ++j)
                    f[3 + j] = sch.request(j);
            } else {
                CVSTUD(raw, f);
            }
            // A mismatch only warns: the student is still counted, with the district from one file
            // and the courses from the other.
            if (f[1] != sdf.studentName())
                prompts().message(QStringLiteral("Record ") + numberText(s)
                                      + QStringLiteral(" does not match.  Check student name in both SDF and (STUDENT or SCHEDULE) "
                                                       "files by using  ED, ER (in ZUZAR) or AR (in RIDIZ) routines"),
                                  MsgButtons::Ok, MsgIcon::Exclamation, QStringLiteral("QEP"));
            for (int j = 1; j <= slotCount; ++j) {
                const int c = toInt16(numericValue(f[j + 3]));
                if (c != 0)
                    ++courseStudents[c];
            }
        }

        // If course 5 has 30 students and books "12/7", and course 9 has 20 students and book
        // "12", book 12 needs 50 copies and book 7 needs 30.
        QMap<int, int> copies;
        for (auto it = courseStudents.cbegin(); it != courseStudents.cend(); ++it) {
            // Course numbers come from the student records and may lie outside the course list,
            // where indexing courseBooks would fail.
            if (it.key() < 1 || it.key() > courseCount)
                continue;
            for (const int b : courseBookNumbers(courseBooks[it.key()]))
                if (b != 0)
                    copies[b] += it.value();
        }

        PrintLine(CenterIn80(g.item(1)));
        PrintLine(CenterIn80(bookYearTitle(year, QStringLiteral("District Book Summary"))));
        PrintLine(QString());
        // Padding to 69 puts "Totals" at column 70, where the count in each box begins.
        PrintLine((names[d] + QStringLiteral(" District")).leftJustified(69, u' ') + QStringLiteral("Totals"));
        PrintLine(QString());
        int onPage = 0;
        for (int p = 0; p < bookCount; ++p) {
            const int b = order[p];
            // value() gives 0 for a book nobody needs, without adding it to the map. Since the
            // loop walks the book file, a number that file does not hold prints no box.
            const int n = copies.value(b);
            if (n != 0) {
                printBookBox(BookRecord(books.read(b)), n);
                ++onPage;
            }
            // Ten boxes under the heading, eleven on each page after.
            if (onPage == 10) {
                NewOutputPage();
                // Starting from -1, eleven more boxes bring the counter back to 10. The reset also
                // keeps following books without copies from starting another page.
                onPage = -1;
            }
        }
        NewOutputPage();
    }
}

} // namespace qm
