// Each report of the report-card print screen printed to a text file over the fixture school
// and compared byte for byte with its checked-in expected file; the ID items, quarters and
// options that choose the variants are the rows of one table. QM_UPDATE_EXPECTED=1 rewrites
// the expected files (read them before checking them in).
#include "base/field_format.h"
#include "base/record_file.h"
#include "output/output_layer.h"
#include "report_fixture.h"
#include "detention/data/detention_summary.h"
#include "reports/data/report_card_message.h"
#include "reports/report_cards/name_list.h"
#include "reports/report_cards/progress_reports.h"
#include "reports/report_cards/record_card_labels.h"
#include "reports/report_cards/report_cards.h"
#include "reports/report_cards/student_schedules.h"
#include "test_support.h"

using namespace qm;
using namespace qm::test;

namespace {
using Items = QMap<int, QString>;

// One row's choices for a run. The defaults stand for students 1 to 6, quarter 4, STUDENT.L as the
// roster and a detention summary on file, so a row states just what differs from them.
struct Options {
    QString start = QStringLiteral("1");
    QString end = QStringLiteral("6");
    bool one = false;
    bool skip = false;
    bool alpha = false;
    int quarter = 4;
    QString message;
    bool detention = false;
    bool buildSummary = true;
    int fileKind = 1;
};

// One unbroken string of more than 180 characters, so any line breaks in the printed message come
// from wrapMessageLines and not from the text itself.
QString longMessage() {
    return QStringLiteral("Report cards are sent home on the last Friday of each quarter. Please sign the envelope and return it "
                          "with your child; conferences may be arranged through the main office by telephone.");
}

// A file that can't be opened gives empty bytes and no message; golden() relies on its own check
// that the printed text isn't empty, so a missing expected file can't pass as a match.
QByteArray expectedBytes(const QString& name) {
    QFile f(fixturePath(QStringLiteral("reports/expected/") + name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Opening for writing empties the old file first. If the open fails nothing is written, and the
// comparison that follows in golden() still runs against whatever is on disk.
void updateExpected(const QString& name, const QByteArray& bytes) {
    QFile f(fixturePath(QStringLiteral("reports/expected/") + name));
    if (f.open(QIODevice::WriteOnly))
        f.write(bytes);
}
} // namespace

// QFETCH and addColumn need both types known to the meta-type system. The alias Items is required
// here: the comma in QMap<int, QString> would split the macro's argument in two. The macros must
// also stand outside the namespace.
Q_DECLARE_METATYPE(Items)
Q_DECLARE_METATYPE(Options)

class TestReportBodies : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { installLineDrawFontSubstitutions(); }

    // Each row gives the option code that selects the report, the ID items laid over the fixture's
    // own, the run's options and the expected file's name. The row takes a copy of o, so changing
    // o afterwards leaves earlier rows as they were.
    void golden_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<Items>("items");
        QTest::addColumn<Options>("options");
        QTest::addColumn<QString>("expected");

        Options o;
        o.message = longMessage();
        o.detention = true;
        QTest::newRow("report cards, quarter 4, standard rules, WX legend, numbers, detention counts")
            << QStringLiteral("PRPR") << Items{{31, QStringLiteral("1")}, {32, QStringLiteral("WX")}, {39, QStringLiteral("Y")}, {52, QStringLiteral("1")}}
            << o << QStringLiteral("report_cards_q4_standard.txt");

        // Starting again from a fresh Options keeps the previous row's message and flags from
        // leaking into this one.
        o = Options();
        o.quarter = 2;
        o.detention = true;
        o.start = QStringLiteral("1");
        o.end = QStringLiteral("2");
        // This message brings its own line break, where the first row's has none, so
        // wrapMessageLines is tried on both kinds.
        o.message = QStringLiteral("Short message.\nSecond line of the message.");
        QTest::newRow("report cards, quarter 2, QV heading, grade points, credit total, one detention line")
            << QStringLiteral("PRPR")
            << Items{{29, QStringLiteral("QV")}, {30, QStringLiteral("QV")}, {31, QStringLiteral("QV")}, {32, QStringLiteral("QV")},
                     {52, QStringLiteral("2")}}
            << o << QStringLiteral("report_cards_q2_qv.txt");

        o = Options();
        o.quarter = 1;
        o.detention = true;
        // The start lies above the end, so the range is given in descending order, 5 down to 1.
        o.start = QStringLiteral("5");
        o.end = QStringLiteral("1");
        o.skip = true;
        QTest::newRow("report cards, quarter 1, ZW and YK schemes, backwards, inactive skipped, blank detention line")
            << QStringLiteral("PRPR")
            << Items{{10, QStringLiteral("MT")}, {27, QStringLiteral("ZW")}, {30, QStringLiteral("YK")}, {31, QStringLiteral("2")},
                     {32, QStringLiteral("YK")}, {34, QStringLiteral("YK")}, {52, QStringLiteral("3")}}
            << o << QStringLiteral("report_cards_q1_zw_yk.txt");

        o = Options();
        o.quarter = 4;
        o.detention = true;
        // With detention still asked for but no summary built, golden() is meant to pass a null
        // summary and the text "* Not Recorded *" for its date.
        o.buildSummary = false;
        o.start = QStringLiteral("2");
        // The end stays at its default of 6, so the expected file also shows that the one-student
        // flag, and not the range 2 to 6, decides what is printed.
        o.one = true;
        QTest::newRow("report cards, KX averages, KQ legend, summary not recorded, one student")
            << QStringLiteral("PRPR")
            << Items{{27, QStringLiteral("KX")}, {29, QStringLiteral("qv")}, {31, QString()}, {32, QStringLiteral("KQ")}, {41, QStringLiteral("E")}}
            << o << QStringLiteral("report_cards_kx_kq.txt");

        o = Options();
        o.quarter = 4;
        o.start = QStringLiteral("5");
        o.one = true;
        QTest::newRow("report cards, ZW credits counted in the QV total at quarter 4")
            << QStringLiteral("PRPR") << Items{{27, QStringLiteral("ZW")}, {31, QStringLiteral("QV")}} << o
            << QStringLiteral("report_cards_zw_total.txt");

        o = Options();
        o.quarter = 1;
        // The blanks at both ends are deliberate input: the message is handed on untrimmed, both
        // whole and through wrapMessageLines.
        o.message = QStringLiteral("  Please review this report with your child.  ");
        QTest::newRow("progress reports, full layout, quarter 1")
            << QStringLiteral("SPPP") << Items{{45, QStringLiteral("F")}} << o << QStringLiteral("progress_full_q1.txt");

        o = Options();
        o.quarter = 2;
        o.skip = true;
        o.message = QStringLiteral("!");
        // Item 45 holds the same letter as in the row before but in lower case, and that case
        // difference is what selects the coded layout over the full one.
        QTest::newRow("progress reports, coded layout, quarter 2, inactive skipped")
            << QStringLiteral("SPPP") << Items{{45, QStringLiteral("f")}} << o << QStringLiteral("progress_coded_q2.txt");

        o = Options();
        QTest::newRow("schedules") << QStringLiteral("PRPS") << Items{} << o << QStringLiteral("schedules.txt");

        // The five label rows share this one o and differ only in their ID items, so a change to
        // the range here alters what all five expected files must hold.
        o = Options();
        o.start = QStringLiteral("1");
        o.end = QStringLiteral("5");
        QTest::newRow("labels, credit-weighted average with two decimals")
            << QStringLiteral("PRPL") << Items{{28, QStringLiteral("2 ")}} << o << QStringLiteral("labels_standard.txt");
        QTest::newRow("labels, ZW header and weights, one decimal")
            << QStringLiteral("PRPL") << Items{{27, QStringLiteral("ZW")}, {28, QStringLiteral("ZW")}} << o << QStringLiteral("labels_zw.txt");
        QTest::newRow("labels, KX class average and plain mean, no decimals")
            << QStringLiteral("PRPL") << Items{{2, QStringLiteral("KX")}, {27, QStringLiteral("KX")}, {28, QStringLiteral("KX")}} << o
            << QStringLiteral("labels_kx.txt");
        QTest::newRow("labels, QV credit total only, pass/fail kept by YK")
            << QStringLiteral("PRPL") << Items{{28, QStringLiteral("QV")}, {34, QStringLiteral("YK")}} << o << QStringLiteral("labels_qv.txt");
        QTest::newRow("labels, no average line") << QStringLiteral("PRPL") << Items{{28, QStringLiteral("0")}} << o
                                                 << QStringLiteral("labels_no_average.txt");

        o = Options();
        QTest::newRow("names, number order") << QStringLiteral("PRPN") << Items{} << o << QStringLiteral("names_number.txt");
        // Here o is added to and not reset, so this row keeps the range 1 to 6 of the number-order
        // row and differs from it by these two flags.
        o.alpha = true;
        o.skip = true;
        QTest::newRow("names, alphabetical, inactive skipped") << QStringLiteral("PRPN") << Items{} << o << QStringLiteral("names_alpha.txt");
        o = Options();
        o.start = QStringLiteral("4");
        o.end = QStringLiteral("2");
        // Kind 2 makes golden() open SCHEDULE.L as the roster. The row's code, BKPN, matches none
        // of the named branches there and so reaches PRPN through the last else.
        o.fileKind = 2;
        QTest::newRow("names from the schedule file, backwards") << QStringLiteral("BKPN") << Items{} << o
                                                                 << QStringLiteral("names_schedule.txt");
    }

    // Sets up the fixture, fills a ReportRun from the row, prints through the report's own entry
    // point and compares the file. The setup order matters, since later steps read the items and
    // files that earlier ones put in place.
    void golden() {
        QFETCH(QString, code);
        QFETCH(Items, items);
        QFETCH(Options, options);
        QFETCH(QString, expected);
        // Declared first so that it is destroyed last, after the record files and the summary
        // opened below.
        Sandbox sb;
        setFixtureItems();
        // The row's items must be in place before the tables are built: the row that sets item 41
        // to "E", for one, changes what reportGradeNames is given.
        applyItems(items);
        qep().OptionCode = code;
        writeFixtureSchool();

        // The choice of file has to agree with run.studentFileKind below; both come from
        // options.fileKind.
        RecordFile students(resolveFileName(fixtureFile(options.fileKind == 2 ? QStringLiteral("SCHEDULE.L") : QStringLiteral("STUDENT.L"))),
                            512);
        RecordFile progress(resolveFileName(fixtureFile(QStringLiteral("PRREPORT.L"))), 384);
        DetentionSummaryFile summary;
        // The summary has to be built before it is opened. The open itself happens in either case,
        // and isRecorded() then tells the two cases apart.
        if (options.buildSummary)
            buildFixtureDetentionSummary();
        summary.open(detentionSummaryPath(), students.count());

        ReportTables tables;
        tables.GradeNames = reportGradeNames(qep().item(41));
        tables.PassMark = passMarkOf(qep().item(56));
        // Report cards and progress reports both need the course table but take their comment
        // lines from different files. Schedules, labels and names go without either and get only
        // the grade names and the pass mark.
        if (code == u"PRPR") {
            tables.Courses = readCourseTable(fixtureFile(QStringLiteral("COURSE.L")));
            tables.CommentLines = readCommentLines(fixtureFile(QStringLiteral("COMMENTS.L")));
        } else if (code == u"SPPP") {
            tables.Courses = readCourseTable(fixtureFile(QStringLiteral("COURSE.L")));
            tables.CommentLines = readCommentLines(fixtureFile(QStringLiteral("PROGCOMM.L")));
            tables.SchoolCityLine = QStringLiteral("Brackenridge, VT 05733");
        }

        ReportRun run;
        // The run holds plain pointers to the roster, the progress file, the summary and the
        // tables, so these locals must stay alive until the report has returned.
        run.studentFile = &students;
        run.studentFileKind = options.fileKind;
        run.range = PrintRange{options.start, options.end, options.one};
        run.skipInactive = options.skip;
        run.alphaOrder = options.alpha;
        run.quarter = options.quarter;
        run.message = options.message;
        // The lines are derived from the same text as run.message; change one and the other has to
        // follow.
        run.messageLines = wrapMessageLines(options.message);
        run.includeDetention = options.detention;
        run.detention = summary.isRecorded() ? &summary : nullptr;
        run.detentionDate = summary.isRecorded() ? summary.summaryDate() : QStringLiteral("* Not Recorded *");
        run.progressFile = &progress;
        run.tables = &tables;
        QList<int> shown;
        // Collects the numbers reported during the run, so the check after printing can tell that
        // the report got as far as handling a student.
        run.showProgress = [&](int n) { shown << n; };

        OpenOutput(QStringLiteral("report.txt"), DeviceTextFile, 8.5, 11);
        if (code == u"PRPR")
            PrintReportCards(run);
        else if (code == u"SPPP")
            SPPP(run);
        else if (code == u"PRPS")
            PrintStudentSchedules(run);
        else if (code == u"PRPL")
            PrintRecordCardLabels(run);
        else
            PRPN(run);
        // The output has to be closed before the file is read back below.
        CloseOutput();
        QVERIFY(!shown.isEmpty());
        QCOMPARE(printedToFileCount(sb.prompts.texts()), 1);

        const QByteArray got = sb.readBytes(QStringLiteral("data/report.txt"));
        QVERIFY(!got.isEmpty());
        // Only the variable's presence counts, so setting it to 0 rewrites the files too. The
        // rewrite comes before the comparison, which then reads back what was just written.
        if (qEnvironmentVariableIsSet("QM_UPDATE_EXPECTED"))
            updateExpected(expected, got);
        // Both sides are decoded to strings so that a failure shows readable text.
        QCOMPARE(QString::fromUtf8(got), QString::fromUtf8(expectedBytes(expected)));
    }

    // A run reuses what does not change from card to card (the school's heading among it);
    // an ID item changed while the run goes on shows on the next card, as it did before.
    void reportCardHeadingFollowsTheItems() {
        Sandbox sb;
        setFixtureItems();
        qep().OptionCode = QStringLiteral("PRPR");
        writeFixtureSchool();
        RecordFile students(resolveFileName(fixtureFile(QStringLiteral("STUDENT.L"))), 512);
        ReportTables tables;
        tables.GradeNames = reportGradeNames(qep().item(41));
        tables.PassMark = passMarkOf(qep().item(56));
        tables.Courses = readCourseTable(fixtureFile(QStringLiteral("COURSE.L")));
        tables.CommentLines = readCommentLines(fixtureFile(QStringLiteral("COMMENTS.L")));
        ReportRun run;
        run.studentFile = &students;
        run.range = PrintRange{QStringLiteral("1"), QStringLiteral("4"), false};
        run.quarter = 4;
        run.tables = &tables;
        // The name changes when the progress number reaches 3. With the range 1 to 4, cards 1 and
        // 2 should carry the old heading and cards 3 and 4 the new one, hence the two counts of 2
        // below.
        run.showProgress = [](int n) {
            if (n == 3)
                qep().setItem(1, QStringLiteral("Brackenridge Union School"));
        };
        OpenOutput(QStringLiteral("report.txt"), DeviceTextFile, 8.5, 11);
        PrintReportCards(run);
        CloseOutput();
        const QString got = QString::fromUtf8(sb.readBytes(QStringLiteral("data/report.txt")));
        // Counting the centred name together with its line end matches the heading line and not a
        // mention of the school elsewhere in running text.
        QCOMPARE(got.count(CenterIn80(QStringLiteral("Larkspur Valley Academy")) + QStringLiteral("\r\n")), 2);
        QCOMPARE(got.count(CenterIn80(QStringLiteral("Brackenridge Union School")) + QStringLiteral("\r\n")), 2);
        // The search for the old name starts at the first new one, which the count above has shown
        // to exist, so this proves the order: no old heading after the change.
        QVERIFY(got.indexOf(u"Larkspur Valley Academy", got.indexOf(u"Brackenridge Union School")) < 0);
    }

    // A range that runs past the roster's whole records (a short record left at its end among
    // them) prints the cards of the records it holds and passes over the rest without a word.
    void reportCardsPassOverNumbersPastTheRoster() {
        Sandbox sb;
        setFixtureItems();
        qep().OptionCode = QStringLiteral("PRPR");
        writeFixtureSchool();
        const QString roster = resolveFileName(fixtureFile(QStringLiteral("STUDENT.L")));
        ReportTables tables;
        tables.GradeNames = reportGradeNames(qep().item(41));
        tables.PassMark = passMarkOf(qep().item(56));
        tables.Courses = readCourseTable(fixtureFile(QStringLiteral("COURSE.L")));
        tables.CommentLines = readCommentLines(fixtureFile(QStringLiteral("COMMENTS.L")));
        // Kept outside the lambda because the second call's range is worked out from the count
        // that the first call leaves here.
        int whole = 0;
        // Opens the roster anew on each call, so the second print sees the file as it stands after
        // the append, and no RecordFile from the first is left over while the file is changed.
        const auto print = [&](const QString& name, int last) {
            RecordFile students(roster, 512);
            whole = students.count();
            ReportRun run;
            run.studentFile = &students;
            run.range = PrintRange{QStringLiteral("1"), QString::number(last), false};
            run.quarter = 4;
            run.tables = &tables;
            OpenOutput(name, DeviceTextFile, 8.5, 11);
            PrintReportCards(run);
            CloseOutput();
            return sb.readBytes(QStringLiteral("data/") + name);
        };
        const QByteArray within = print(QStringLiteral("within.txt"), RecordFile(roster, 512).count());
        {
            // The inner block ends the life of this QFile, which closes it and flushes the bytes
            // before the roster is opened again.
            QFile f(roster);
            QVERIFY(f.open(QIODevice::Append));
            // 100 bytes are fewer than the 512 of a record, so the roster gains a short tail and
            // no further whole record.
            QCOMPARE(f.write(QByteArray(100, 'Z')), 100);
        }
        // The argument is evaluated before the call resets whole, so it uses the count from before
        // the append: a roster of 6 would be asked for 1 to 9.
        const QByteArray past = print(QStringLiteral("past.txt"), whole + 3);
        // Guards the comparison below, which two empty or cardless files would also satisfy.
        QVERIFY(within.contains("Report Card"));
        QCOMPARE(past, within);
        // One entry for each of the two prints, and the next check finds both to be the
        // printed-to-file notice, so the numbers past the roster raised no prompt of their own.
        QCOMPARE(sb.prompts.log.size(), 2);
        QCOMPARE(printedToFileCount(sb.prompts.texts()), 2);
    }
};

// Supplies the program's main. The class is declared in a .cpp file, so moc's output has to be
// included after it.
QTEST_MAIN(TestReportBodies)
#include "tst_report_bodies.moc"
