// The book and problem printouts printed to a text file over the fixture school's books year
// and compared byte for byte with their checked-in expected files (tests/reports/expected/books;
// QM_UPDATE_EXPECTED=1 rewrites them: read them before checking them in). The variants are
// the rows of one table per printout.
#include "base/runtime_numbers.h"
#include "books_fixture.h"
#include "output/output_layer.h"
#include "reports/report_cards/book_printouts.h"
#include "test_support.h"

using namespace qm;
using namespace qm::test;

namespace {
// A file that can't be opened gives an empty array, so a printout with any text in it then fails
// the comparison.
QByteArray booksExpected(const QString& name) {
    QFile f(fixturePath(QStringLiteral("reports/expected/books/") + name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Reads data/books.txt, the name each test passes to OpenOutput, and needs CloseOutput to have
// run. A failed QCOMPARE leaves only this helper and not the test that called it, so the tests
// call it as their last step.
void compareWithExpected(const Sandbox& sb, const QString& expected) {
    const QByteArray got = sb.readBytes(QStringLiteral("data/books.txt"));
    // Being set is enough, whatever the value: QM_UPDATE_EXPECTED=0 rewrites the files too. The
    // rewrite comes before the comparison, so the run then compares the printout with itself.
    if (qEnvironmentVariableIsSet("QM_UPDATE_EXPECTED")) {
        QFile f(fixturePath(QStringLiteral("reports/expected/books/") + expected));
        if (f.open(QIODevice::WriteOnly))
            f.write(got);
    }
    QCOMPARE(QString::fromUtf8(got), QString::fromUtf8(booksExpected(expected)));
}

QStringList fixtureDistricts() { return {QStringLiteral("North Ridge CSD"), QStringLiteral("South Fork UFSD"), QStringLiteral("East Lake CSD")}; }

// One row of the table: the run handed to the printout and two settings that don't travel in it.
// activeSet goes into the fixture files and item51 into the program's items, so both must be in
// place before printing.
struct RequestsCase {
    BookRequestsRun run;
    QString activeSet = QStringLiteral("2");
    QString item51 = QStringLiteral("Y");
};
} // namespace

// addColumn and QFETCH carry values in a QVariant, which needs these types declared. The macro has
// to stand outside any namespace and after the full definition of the type.
Q_DECLARE_METATYPE(RequestsCase)
Q_DECLARE_METATYPE(DistrictSummaryRun)

class TestFrmPrn4Reports : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { installLineDrawFontSubstitutions(); }

    void schedulesAndBookRequests_data() {
        QTest::addColumn<RequestsCase>("c");
        QTest::addColumn<QString>("expected");
        // The common starting point: a full printout with schedules, lockers and books. Each row
        // copies it and changes just what its name says. Kind 1 is the report-card file and kind 2
        // the schedule file; the range ends are text, as the run takes them.
        const auto base = [](int kind, const QString& start, const QString& end) {
            RequestsCase c;
            c.run.studentFileKind = kind;
            c.run.range = PrintRange{start, end, false};
            c.run.schedules = true;
            c.run.lockers = true;
            c.run.books = true;
            c.run.districtNames = fixtureDistricts();
            c.run.gradeNames = bookGradeNames(QStringLiteral("H"));
            return c;
        };
        QTest::newRow("full, report card, lockers and books") << base(1, "1", "6") << "requests_full_report_card.txt";
        QTest::newRow("full, schedule file, roster lockers") << base(2, "1", "6") << "requests_full_schedule.txt";
        RequestsCase graphic = base(2, "1", "2");
        graphic.run.graphic = true;
        graphic.run.books = false;
        QTest::newRow("graphic week") << graphic << "requests_graphic.txt";
        // The graphic week is asked for together with the report-card file, a pair that has its
        // own expected printout.
        RequestsCase graphicRoster = base(1, "1", "1");
        graphicRoster.run.graphic = true;
        graphicRoster.run.books = false;
        QTest::newRow("graphic left set with the report-card file") << graphicRoster << "requests_graphic_report_card.txt";
        // A start above the end is valid and runs downwards: 6 to 1 begins with student 6.
        RequestsCase quick = base(1, "6", "1");
        quick.run.full = false;
        QTest::newRow("quick, downwards, no books") << quick << "requests_quick_down.txt";
        RequestsCase quickSchedule = base(2, "1", "6");
        quickSchedule.run.full = false;
        quickSchedule.run.graphic = true;
        QTest::newRow("quick, schedule file") << quickSchedule << "requests_quick_schedule.txt";
        // range.one is set while the end stays at 6, so the row shows that just the student of the
        // start number, 2, is printed.
        RequestsCase one = base(1, "2", "6");
        one.run.range.one = true;
        one.run.books = false;
        QTest::newRow("one student") << one << "requests_one.txt";
        RequestsCase district = base(1, "1", "6");
        district.run.specifyDistrict = true;
        district.run.district = 1;
        district.run.skipInactive = true;
        district.run.books = false;
        QTest::newRow("district 1, inactive skipped") << district << "requests_district.txt";
        RequestsCase booksOnly = base(2, "5", "6");
        booksOnly.run.schedules = false;
        booksOnly.item51 = QStringLiteral("N");
        QTest::newRow("books only, no phones") << booksOnly << "requests_books_only.txt";
        // Set "0" means that no combination set is active, in place of the usual "2".
        RequestsCase noSet = base(1, "1", "2");
        noSet.run.books = false;
        noSet.activeSet = QStringLiteral("0");
        QTest::newRow("no active combination set") << noSet << "requests_no_active_set.txt";
        // Nothing is printed, yet the progress callback must still be called, since the test reads
        // the first number shown in this row as well.
        RequestsCase nothing = base(1, "1", "6");
        nothing.run.schedules = false;
        nothing.run.books = false;
        QTest::newRow("neither schedules nor books") << nothing << "empty.txt";
    }
    void schedulesAndBookRequests() {
        QFETCH(RequestsCase, c);
        QFETCH(QString, expected);
        Sandbox sb;
        setFixtureItems();
        writeBooksFixture({c.activeSet});
        // Comes after setFixtureItems, so that the value of this row is the one that counts.
        applyItems({{51, c.item51}});
        QList<int> shown;
        // The callback holds a reference to the local list, so it is valid only while this
        // function runs.
        c.run.showProgress = [&](int n) { shown << n; };
        OpenOutput(QStringLiteral("books.txt"), DeviceTextFile, 8.5, 11);
        PrintSchedulesAndBookRequests(c.run);
        CloseOutput();
        // The first number shown must be the start of the range, also when running down: for "6"
        // to "1" it is 6. The start is text and is turned into a number before comparing.
        QCOMPARE(shown.first(), int(toInt16(numericValue(c.run.range.startText))));
        compareWithExpected(sb, expected);
    }

    void districtSummary_data() {
        QTest::addColumn<DistrictSummaryRun>("run");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<int>("mismatches");
        // Each row begins as a plain summary over a range of district numbers. The mismatches
        // column tells how many times the user must be told that record 6 does not match.
        const auto base = [](int kind, const QString& start, const QString& end) {
            DistrictSummaryRun r;
            r.studentFileKind = kind;
            r.range = PrintRange{start, end, false};
            r.districtNames = fixtureDistricts();
            return r;
        };
        QTest::newRow("districts 1 to 3, report card") << base(1, "1", "3") << "summary_up.txt" << 1;
        QTest::newRow("districts 3 to 1, schedule file") << base(2, "3", "1") << "summary_down_schedule.txt" << 1;
        DistrictSummaryRun one = base(1, "1", "3");
        one.range.one = true;
        one.skipInactive = true;
        QTest::newRow("one district, inactive skipped") << one << "summary_one.txt" << 0;
        // A composite takes its districts from its own list, here 1 and 3, although the range
        // names district 1 alone. The row further down leaves that list empty with the same range
        // and stands for a composite of nothing.
        DistrictSummaryRun composite = base(2, "1", "1");
        composite.composite = true;
        composite.compositeDistricts = {1, 3};
        composite.sortByPublisher = true;
        QTest::newRow("composite by publisher") << composite << "summary_composite.txt" << 1;
        DistrictSummaryRun none = base(1, "1", "1");
        none.composite = true;
        QTest::newRow("composite of nothing") << none << "summary_composite_empty.txt" << 0;
        // District numbers that don't exist give an empty printout and no message, not an error.
        QTest::newRow("beyond the table") << base(1, "49", "50") << "empty.txt" << 0;
    }
    void districtSummary() {
        QFETCH(DistrictSummaryRun, run);
        QFETCH(QString, expected);
        QFETCH(int, mismatches);
        Sandbox sb;
        setFixtureItems();
        writeBooksFixture();
        OpenOutput(QStringLiteral("books.txt"), DeviceTextFile, 8.5, 11);
        DistrictBookSummary(run);
        CloseOutput();
        // The message may come once for the whole run: going through districts 1 to 3 still
        // expects a count of 1, not one for each district.
        int told = 0;
        for (const QString& t : sb.prompts.texts())
            told += t.startsWith(QStringLiteral("Record  6 does not match."));
        QCOMPARE(told, mismatches);
        compareWithExpected(sb, expected);
    }

    // Ten boxes fill the first page, eleven each further page.
    void summaryPages() {
        Sandbox sb;
        setFixtureItems();
        writeBooksFixture();
        // Course 2 (taken by every student of district 1) names 22 books: 7 known, 15 beyond the list.
        RecordFile courses(resolveFileName(fixtureFile(QStringLiteral("QEPCL.L"))), CourseRecord::kLength);
        // r is used for both writes: record 3 becomes a copy of course 2 in everything but its
        // books. Record 2 names books 1 to 7 and record 3 books 8 to 21, together 21 numbers, as
        // many as a first page of ten boxes and a second of eleven hold.
        CourseRecord r(courses.read(2));
        r.setField(CourseRecord::Books, QStringLiteral("1/2/3/4/5/6/7"));
        courses.write(2, r.raw());
        RecordFile bookFile(resolveFileName(fixtureFile(QStringLiteral("BOOK.L"))), BookRecord::kLength);
        // Fills the new book records with copies of the first seven: 8 takes 1 + 8 % 7 = 2, 13
        // takes 7 and 14 takes 1. The source number stays within 1 to 7, so no record written in
        // this loop is read back.
        for (int b = 8; b <= 21; ++b)
            bookFile.write(b, bookFile.read(1 + b % 7));
        r.setField(CourseRecord::Books, QStringLiteral("8/9/10/11/12/13/14/15/16/17/18/19/20/21"));
        courses.write(3, r.raw());
        DistrictSummaryRun run;
        run.studentFileKind = 2;
        run.range = PrintRange{QStringLiteral("1"), QStringLiteral("1"), false};
        run.districtNames = fixtureDistricts();
        OpenOutput(QStringLiteral("books.txt"), DeviceTextFile, 8.5, 11);
        DistrictBookSummary(run);
        CloseOutput();
        compareWithExpected(sb, QStringLiteral("summary_pages.txt"));
    }

    void problemsList_data() {
        // removed names a data file to delete once the fixture is written; left empty, all files
        // stay.
        QTest::addColumn<bool>("problems");
        QTest::addColumn<QString>("removed");
        QTest::addColumn<QString>("expected");
        QTest::newRow("problems") << true << "" << "problems.txt";
        QTest::newRow("incompletes") << false << "" << "incompletes.txt";
        QTest::newRow("no schedules") << true << "SCHEDULE.L" << "problems_no_schedules.txt";
        QTest::newRow("no sections") << true << "MASTERC.L" << "problems_no_sections.txt";
    }
    void problemsList() {
        QFETCH(bool, problems);
        QFETCH(QString, removed);
        QFETCH(QString, expected);
        Sandbox sb;
        setFixtureItems();
        writeBooksFixture();
        if (!removed.isEmpty())
            QFile::remove(fixtureFile(removed));
        ProblemsListRun run;
        run.problems = problems;
        // Read after the removal, so the row without MASTERC.L also covers building this table
        // with its file missing.
        run.firstSections = readFirstSectionTable(qep().DataPath, kFixtureYear);
        OpenOutput(QStringLiteral("books.txt"), DeviceTextFile, 8.5, 11);
        ListIncompletesAndProblems(run);
        CloseOutput();
        // Printing must do without the file and not create it again on the way.
        if (!removed.isEmpty())
            QVERIFY(!QFile::exists(fixtureFile(removed)));
        compareWithExpected(sb, expected);
    }

    // Cancel Printing pressed while student 2 prints: student 3 is not started.
    void schedulesStopBetweenStudents() {
        Sandbox sb;
        setFixtureItems();
        writeBooksFixture();
        BookRequestsRun run;
        run.range = PrintRange{QStringLiteral("1"), QStringLiteral("6"), false};
        run.gradeNames = bookGradeNames(QStringLiteral("H"));
        QList<int> shown;
        run.showProgress = [&](int n) {
            shown << n;
            // Pressing Cancel is played by setting the flag from within the callback, in the
            // middle of the run. -1 is the value for on.
            if (n == 2)
                qep().PrintAborted = -1;
        };
        OpenOutput(QStringLiteral("books.txt"), DeviceTextFile, 8.5, 11);
        PrintSchedulesAndBookRequests(run);
        CloseOutput();
        // The callback was not called for student 3, so the flag was looked at before the next
        // student began. What was printed before the stop stays in the file.
        QCOMPARE(shown, (QList<int>{1, 2}));
        const QString text = QString::fromUtf8(sb.readBytes(QStringLiteral("data/books.txt")));
        QVERIFY(text.contains(QStringLiteral("Castellano, Diego")));
    }

    void problemsListStopsOnCancel() {
        Sandbox sb;
        setFixtureItems();
        writeBooksFixture();
        ProblemsListRun run;
        run.firstSections = readFirstSectionTable(qep().DataPath, kFixtureYear);
        OpenOutput(QStringLiteral("books.txt"), DeviceTextFile, 8.5, 11);
        // Set after OpenOutput and before the listing, so the listing finds it on from the start.
        // It lists nobody but still prints its closing line.
        qep().PrintAborted = -1;
        ListIncompletesAndProblems(run);
        CloseOutput();
        QCOMPARE(QString::fromUtf8(sb.readBytes(QStringLiteral("data/books.txt"))), QStringLiteral("No more target schedules found\r\n"));
    }

    void bookList_data() {
        // Every expected list keeps the order of the courses and ends in two zeros, however many
        // courses there are.
        QTest::addColumn<QStringList>("courseBooks");
        QTest::addColumn<QList<int>>("books");
        QTest::newRow("two courses") << QStringList{"12/15", "3"} << QList<int>{12, 15, 3, 0, 0};
        // A course text that starts with a blank gives no books, but the course after it is still
        // read.
        QTest::newRow("leading blank adds nothing") << QStringList{" 7", "4"} << QList<int>{4, 0, 0};
        // Reading stops at two blanks in a row, so the 9 behind them is dropped.
        QTest::newRow("cut at the double blank") << QStringList{"4/5  9"} << QList<int>{4, 5, 0, 0};
        // A book used by two courses is listed for each of them; nothing is merged.
        QTest::newRow("shared book twice") << QStringList{"6", "6"} << QList<int>{6, 6, 0, 0};
        QTest::newRow("none") << QStringList{"", ""} << QList<int>{0, 0};
        QStringList many;
        QList<int> all;
        // Twenty courses of three books, 100/200/300 up to 119/219/319, must give all 60 numbers
        // with no upper limit cutting the list.
        for (int c = 0; c < 20; ++c) {
            many << QStringLiteral("%1/%2/%3").arg(100 + c).arg(200 + c).arg(300 + c);
            all << 100 + c << 200 + c << 300 + c;
        }
        QTest::newRow("twenty courses keep every book") << many << (all + QList<int>{0, 0});
    }
    void bookList() {
        QFETCH(QStringList, courseBooks);
        QFETCH(QList<int>, books);
        QCOMPARE(studentBookList(courseBooks), books);
    }

    // The same grade number names different grades in the two tables: 10 is Sophomore for "E" and
    // empty for "H", whose Freshman is 1. The blanks that fill up a name are part of it and are
    // compared as well.
    void gradeNamesAndYearTitle() {
        const auto high = bookGradeNames(QStringLiteral("H"));
        const auto elementary = bookGradeNames(QStringLiteral("E"));
        QCOMPARE(high[1], QStringLiteral("Freshman "));
        QCOMPARE(high[10], QString());
        QCOMPARE(elementary[10], QStringLiteral("Sophomore"));
        QCOMPARE(elementary[15], QStringLiteral("N       "));
        QCOMPARE(elementary[1], QStringLiteral("First    "));
        // The title joins the given year and the one after it, in two digits each, so 99 must go
        // over to 00 and not to 100.
        QCOMPARE(bookYearTitle(QStringLiteral("99"), QStringLiteral("Schedule")), QStringLiteral("'99/'00 Schedule"));
        QCOMPARE(bookYearTitle(QStringLiteral("98"), QStringLiteral("Schedule")), QStringLiteral("'98/'99 Schedule"));
    }
};

// This test class, too, is declared in a source file, so its moc output is included after it.
QTEST_MAIN(TestFrmPrn4Reports)
#include "tst_frmprn4_reports.moc"
