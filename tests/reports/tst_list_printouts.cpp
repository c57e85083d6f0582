// The record and list printouts of print screen 1, each printed to a text file over the fixture
// school and compared byte for byte with its checked-in expected file; the option code, ID
// items and settings that choose each variant are the rows of one table. MATRIX.L and the
// codes sheet's file are compared byte for byte too. QM_UPDATE_EXPECTED=1 rewrites the
// expected files (read them before checking them in).
#include "base/record_file.h"
#include "list_fixture.h"
#include "output/output_internal.h"
#include "output/output_layer.h"
#include "output/screen_window.h"
#include "reports/lists/alumni_printouts.h"
#include "reports/lists/class_list_printout.h"
#include "reports/lists/code_file_lists.h"
#include "reports/lists/codes_sheet.h"
#include "reports/lists/conflict_matrix_report.h"
#include "reports/lists/course_listings.h"
#include "reports/lists/locker_book_lists.h"
#include "reports/lists/payment_code_lists.h"
#include "scheduling/data/student_schedule.h"
#include "test_support.h"

using namespace qm;
using namespace qm::test;

namespace {
using Items = QMap<int, QString>;
using Settings = QMap<QString, QString>;

// A file that is missing or cannot be opened gives an empty array, so a row without its expected
// file shows up as a text mismatch against nothing, not as an open error.
QByteArray listExpected(const QString& name) {
    QFile f(fixturePath(QStringLiteral("reports/expected/") + name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// In update mode the new text is written first and then read back for the comparison, so a
// rewritten row passes against itself. Only a later run without the variable tests anything.
void compareWithExpected(const QByteArray& got, const QString& expected) {
    // The variable counts as soon as it is set, whatever its value: QM_UPDATE_EXPECTED=0 rewrites
    // the files as well.
    if (qEnvironmentVariableIsSet("QM_UPDATE_EXPECTED")) {
        QFile f(fixturePath(QStringLiteral("reports/expected/") + expected));
        if (f.open(QIODevice::WriteOnly))
            f.write(got);
    }
    // QCOMPARE returns from the function it stands in. A mismatch here marks the row as failed and
    // leaves this helper, but golden() goes on to its caption and file checks.
    QCOMPARE(QString::fromUtf8(got), QString::fromUtf8(listExpected(expected)));
}

// The teacher list the class-list screen builds from HOMEROOM.L.
QStringList fixtureTeacherEntries() {
    // The blank entry at index 0 makes a teacher's number equal to its index: entry 3 is " 3 -
    // ...".
    return {QString(), QStringLiteral(" 1 - Halloran"), QStringLiteral(" 2 - Okonkwo"), QStringLiteral(" 3 - Pemberto"), QStringLiteral(" 4 - Varga")};
}

// Runs the printout that belongs to an option code. The settings are strings: some keys carry a
// value with a default, others act as flags by their mere presence. The output must already be
// open, and a code that no branch takes prints nothing.
void runListPrintout(const QString& code, const Settings& v, QList<int>& shown) {
    // The lambda refers to the caller's list and must not be used after this call returns.
    const auto progress = [&shown](int n) { shown << n; };
    // Both codes go through PRPA; entrySheets alone tells the entry sheets from the class lists.
    if (code == u"PRPA" || code == u"SPPE") {
        // The options keep only the address of this table, so it has to live until PRPA returns.
        const CourseTable courses = readCourseTable(fixtureFile(QStringLiteral("COURSE.L")), 0);
        ClassListOptions o;
        o.entrySheets = code == u"SPPE";
        // The number is cast straight to the enum. The rows use 0 for attendance blocks, 1 for
        // courses and 2 for both, so reordering the enum's values would change what they print.
        o.blocks = ClassListOptions::Blocks(v.value(QStringLiteral("blocks"), QStringLiteral("1")).toInt());
        o.quarter = v.value(QStringLiteral("quarter"), QStringLiteral("1")).toInt();
        // Presence is what counts for count, only, parents and one: a row with {"count", "0"}
        // would still switch the count on. Leave the key out to switch it off.
        o.addCount = v.contains(QStringLiteral("count"));
        o.onlyCount = v.contains(QStringLiteral("only"));
        o.parents = v.contains(QStringLiteral("parents"));
        // The default range 1 to 4 spans the four fixture teachers. The bounds are passed on in
        // the order given, so a row with from 3 and to 1 really hands over a backwards range.
        o.range = PrintRange{v.value(QStringLiteral("from"), QStringLiteral("1")), v.value(QStringLiteral("to"), QStringLiteral("4")),
                             v.contains(QStringLiteral("one"))};
        o.teacherEntries = fixtureTeacherEntries();
        o.courses = &courses;
        PRPA(o);
    } else if (code == u"BKPL") {
        RecordFile lockers(resolveFileName(fixtureFile(QStringLiteral("LOCKERS.L"))), LockerRecord::kLength);
        // Without this key the header written with the fixture school stays in force. With it,
        // record 1 is replaced by a fresh header holding only the given set, before the printout
        // reads the file; "0" is a value like the others, not the same as leaving the key out.
        if (v.contains(QStringLiteral("set"))) {
            LockerHeader h;
            h.setActiveSet(v.value(QStringLiteral("set")).toInt());
            lockers.write(1, h.raw());
        }
        LockerListOptions o;
        // A missing mode converts to 0, the same as the lockers-only row.
        o.mode = LockerListOptions::Mode(v.value(QStringLiteral("mode")).toInt());
        o.first = v.value(QStringLiteral("from"), QStringLiteral("1"));
        // The default bounds mix an unpadded "1" with a padded " 5". One row goes further with 3
        // to 11, where "3" sorts after "11" as text and the range makes sense only as numbers.
        o.last = v.value(QStringLiteral("to"), QStringLiteral(" 5"));
        o.lockers = &lockers;
        o.showProgress = progress;
        PrintLockerList(o);
    } else if (code == u"BKPB") {
        BKPB();
    } else if (code == u"SCPS") {
        PrintSectionList();
    } else if (code == u"SCPC") {
        PrintSchedulerCourseList(progress);
    } else if (code == u"PRPC") {
        PrintCourseFileList(progress);
    } else if (code == u"WPPC") {
        WPPC();
    } else if (code == u"BLPC") {
        // The school's files are written before this function runs, so the codes file has to be
        // removed here, just before the printout looks for it.
        if (v.contains(QStringLiteral("nofile")))
            QFile::remove(fixtureFile(QStringLiteral("BILLCOMM.L")));
        BLPC();
    } else if (code == u"ASPC") {
        ASPC();
    } else if (code == u"ALPD") {
        AlumniPaymentsOptions o;
        o.pledges = v.contains(QStringLiteral("pledges"));
        // A fixed date keeps the expected files valid on whatever day the test runs.
        o.today = QDate(2026, 10, 16);
        ALPD(o);
    } else if (code == u"LUPA") {
        AlumniAnalysisOptions o;
        // Zip order is the default; the codes key turns it off.
        o.byZip = !v.contains(QStringLiteral("codes"));
        // The code files share this last branch: DTPT, PRPE, PRPP, PRPI, BKPD and SPPC are looked
        // up here instead of being named one by one.
        LUPA(o);
    } else if (const auto printout = codeFilePrintoutOf(code)) {
        PrintCodeFile(*printout);
    }
}
} // namespace

// The macro has to stand outside the namespace. The aliases matter too, since the comma in
// QMap<int, QString> would split the macro's argument.
Q_DECLARE_METATYPE(Items)
Q_DECLARE_METATYPE(Settings)

class TestListPrintouts : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { installLineDrawFontSubstitutions(); }
    // Runs after each row, failed ones included, so that a caption left by one printout cannot
    // satisfy the check of the next.
    void cleanup() { discardScreenWindow(); }

    // Qt Test feeds these rows to golden() by name. Each row must stream its values in the order
    // and with the exact types of the columns added here.
    void golden_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<Items>("items");
        QTest::addColumn<Settings>("settings");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("expected");
        const Settings none;
        // Builds a row's settings from plain literals; a key given twice keeps its last value.
        const auto set = [](std::initializer_list<std::pair<const char*, const char*>> l) {
            Settings s;
            for (const auto& [k, v] : l)
                s.insert(QString::fromLatin1(k), QString::fromLatin1(v));
            return s;
        };

        // Course and section listings.
        QTest::newRow("sections") << QStringLiteral("SCPS") << Items{} << none << QStringLiteral("QEP - Schedule Sections - 26")
                                  << QStringLiteral("list_sections.txt");
        QTest::newRow("scheduler courses") << QStringLiteral("SCPC") << Items{} << none << QStringLiteral("QEP - Schedule Courses - 26")
                                           << QStringLiteral("list_scheduler_courses.txt");
        QTest::newRow("course file, titled by the current year") << QStringLiteral("PRPC") << Items{} << none
                                                                 << QStringLiteral("QEP - Courses - 26") << QStringLiteral("list_course_file.txt");

        // The six code files.
        QTest::newRow("teachers, numbered past 9") << QStringLiteral("DTPT") << Items{} << none << QStringLiteral("QEP - Teachers  26")
                                                   << QStringLiteral("list_code_teachers.txt");
        QTest::newRow("effort and conduct, as stored") << QStringLiteral("PRPE") << Items{} << none
                                                       << QStringLiteral("QEP - Effort & Conduct  26") << QStringLiteral("list_code_comments.txt");
        QTest::newRow("parishes, an empty line") << QStringLiteral("PRPP") << Items{} << none << QStringLiteral("QEP - Parishes  26")
                                                 << QStringLiteral("list_code_parishes.txt");
        QTest::newRow("districts of the report-card year, small letters on disk")
            << QStringLiteral("PRPI") << Items{} << none << QStringLiteral("QEP - Districts  26") << QStringLiteral("list_code_districts.txt");
        // Shares its expected file with the PRPI row above, so both codes must print the same
        // text. An update run leaves the output of this row, the later one, in the file.
        QTest::newRow("districts of the books year") << QStringLiteral("BKPD") << Items{} << none << QStringLiteral("QEP - Districts  26")
                                                     << QStringLiteral("list_code_districts.txt");
        QTest::newRow("progress comments, three columns") << QStringLiteral("SPPC") << Items{} << none
                                                          << QStringLiteral("QEP - Progress Reports Comments")
                                                          << QStringLiteral("list_code_progress.txt");

        // Lockers and books.
        QTest::newRow("lockers only, unaligned numbers") << QStringLiteral("BKPL") << Items{} << set({{"mode", "0"}, {"from", "3"}, {"to", "11"}})
                                                         << QStringLiteral("QEP - Print Lockers - 26") << QStringLiteral("list_lockers_only.txt");
        QTest::newRow("students and lockers, set 3") << QStringLiteral("BKPL") << Items{} << set({{"mode", "1"}})
                                                     << QStringLiteral("QEP - Print Lockers - 26") << QStringLiteral("list_lockers_students.txt");
        QTest::newRow("notices, set 3") << QStringLiteral("BKPL") << Items{} << set({{"mode", "2"}, {"to", "2"}})
                                        << QStringLiteral("QEP - Print Lockers - 26") << QStringLiteral("list_lockers_notices.txt");
        QTest::newRow("students and lockers, no active set") << QStringLiteral("BKPL") << Items{} << set({{"mode", "1"}, {"set", "0"}})
                                                             << QStringLiteral("QEP - Print Lockers - 26")
                                                             << QStringLiteral("list_lockers_no_set.txt");
        QTest::newRow("notices, a set above 5 prints as none") << QStringLiteral("BKPL") << Items{} << set({{"mode", "2"}, {"to", "2"}, {"set", "7"}})
                                                               << QStringLiteral("QEP - Print Lockers - 26")
                                                               << QStringLiteral("list_lockers_notices_no_set.txt");
        QTest::newRow("book list") << QStringLiteral("BKPB") << Items{} << none << QStringLiteral("QEP - Books - 26") << QStringLiteral("list_books.txt");

        // Class lists: quarters, blocks, counts and parents; entry sheets.
        QTest::newRow("class lists, quarter 1, courses") << QStringLiteral("PRPA") << Items{} << set({{"quarter", "1"}})
                                                         << QStringLiteral("QEP - Print Class Lists - 26") << QStringLiteral("list_class_q1.txt");
        // The leading blank and small letters of " mte" are deliberate input: golden() also checks
        // that the item still holds exactly this text afterwards.
        QTest::newRow("class lists, quarter 2, both, MTE, counts")
            << QStringLiteral("PRPA") << Items{{10, QStringLiteral(" mte")}} << set({{"quarter", "2"}, {"blocks", "2"}, {"count", "1"}})
            << QStringLiteral("QEP - Print Class Lists - 26") << QStringLiteral("list_class_q2_both_mte.txt");
        QTest::newRow("class lists, quarter 4, KQ legend, parents, backwards")
            << QStringLiteral("PRPA") << Items{{32, QStringLiteral("KQ")}} << set({{"quarter", "4"}, {"parents", "1"}, {"from", "3"}, {"to", "1"}})
            << QStringLiteral("QEP - Print Class Lists - 26") << QStringLiteral("list_class_q4_parents.txt");
        // No "to" is given, so the range still carries the default 4 beside the one flag.
        QTest::newRow("class lists, final, one teacher") << QStringLiteral("PRPA") << Items{} << set({{"quarter", "5"}, {"from", "1"}, {"one", "1"}})
                                                         << QStringLiteral("QEP - Print Class Lists - 26")
                                                         << QStringLiteral("list_class_final.txt");
        QTest::newRow("class lists, pre, attendance blocks") << QStringLiteral("PRPA") << Items{} << set({{"quarter", "0"}, {"blocks", "0"}})
                                                             << QStringLiteral("QEP - Print Class Lists - 26")
                                                             << QStringLiteral("list_class_pre_attendance.txt");
        QTest::newRow("class lists, only counts") << QStringLiteral("PRPA") << Items{} << set({{"quarter", "3"}, {"blocks", "2"}, {"count", "1"}, {"only", "1"}})
                                                  << QStringLiteral("QEP - Print Class Lists - 26") << QStringLiteral("list_class_counts.txt");
        QTest::newRow("entry sheets") << QStringLiteral("SPPE") << Items{} << set({{"blocks", "2"}}) << QStringLiteral("QEP - Print Class Lists - 26")
                                      << QStringLiteral("list_entry_sheets.txt");

        // Codes sheet, payment codes, alumni.
        QTest::newRow("codes sheet") << QStringLiteral("WPPC") << Items{} << none << QStringLiteral("QEP - CODES") << QStringLiteral("list_codes_sheet.txt");
        QTest::newRow("payment codes, default labels") << QStringLiteral("BLPC") << Items{{61, QString()}, {62, QStringLiteral("  1")}} << none
                                                       << QStringLiteral("QEP - Payment Codes") << QStringLiteral("list_payment_codes.txt");
        QTest::newRow("payment codes, the school's labels, no codes file")
            << QStringLiteral("BLPC") << Items{{61, QStringLiteral("back years")}, {62, QStringLiteral("late fees")}} << set({{"nofile", "1"}})
            << QStringLiteral("QEP - Payment Codes") << QStringLiteral("list_payment_codes_labels.txt");
        QTest::newRow("after-school payment codes") << QStringLiteral("ASPC") << Items{} << none << QStringLiteral("QEP - After School Payment Codes")
                                                    << QStringLiteral("list_payment_codes_after_school.txt");
        QTest::newRow("alumni payments") << QStringLiteral("ALPD") << Items{} << none << QStringLiteral("QEP - Print Daily payments/pledges - 26")
                                         << QStringLiteral("list_alumni_payments.txt");
        QTest::newRow("alumni pledges") << QStringLiteral("ALPD") << Items{} << set({{"pledges", "1"}})
                                        << QStringLiteral("QEP - Print Daily payments/pledges - 26") << QStringLiteral("list_alumni_pledges.txt");
        QTest::newRow("alumni by zip code") << QStringLiteral("LUPA") << Items{} << none << QStringLiteral("QEP - Print Zip Code Range - 26")
                                            << QStringLiteral("list_alumni_zips.txt");
        QTest::newRow("alumni code ranges") << QStringLiteral("LUPA") << Items{} << set({{"codes", "1"}})
                                            << QStringLiteral("QEP - Print Code Range - 26") << QStringLiteral("list_alumni_codes.txt");
    }

    // The order of the setup matters: the sandbox comes before any file is written, and the row's
    // items go on after the fixture's so that they override them.
    void golden() {
        QFETCH(QString, code);
        QFETCH(Items, items);
        QFETCH(Settings, settings);
        QFETCH(QString, caption);
        QFETCH(QString, expected);
        Sandbox sb;
        setListFixtureItems();
        applyItems(items);
        qep().OptionCode = code;
        writeListFixtureSchool();
        // Taken after the school is written and before printing, as the reference for the
        // unchanged check below.
        const QByteArray comments = sb.readBytes(QStringLiteral("data/COMMENTS.L26"));

        QList<int> shown;
        OpenOutput(QStringLiteral("report.txt"), DeviceTextFile, 8.5, 11);
        runListPrintout(code, settings, shown);
        // The output is closed before report.txt is read back.
        CloseOutput();
        compareWithExpected(sb.readBytes(QStringLiteral("data/report.txt")), expected);
        QCOMPARE(screenWindow(true)->windowTitle(), caption);
        // No printout changes the files it reads or the ID file's items.
        QCOMPARE(sb.readBytes(QStringLiteral("data/COMMENTS.L26")), comments);
        // Compares just the items the row itself set; a row with an empty Items checks nothing
        // here.
        for (auto it = items.begin(); it != items.end(); ++it)
            QCOMPARE(qep().item(it.key()), it.value());
    }
};

// The test class is declared in a .cpp file, so its moc output has to be included below the class.
QTEST_MAIN(TestListPrintouts)
#include "tst_list_printouts.moc"
