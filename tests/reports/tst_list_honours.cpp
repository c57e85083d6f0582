// The honour rolls, failures, tracking sheets and Regents summary: the rules on small rosters
// made for each case, and each summary of the fixture school against its expected file
// (QM_UPDATE_EXPECTED=1 rewrites those; read them before checking them in). FAILURES.L is
// compared byte for byte.
#include "base/record_file.h"
#include "list_fixture.h"
#include "output/output_layer.h"
#include "reports/data/failures_list.h"
#include "reports/lists/honours.h"
#include "test_support.h"

using namespace qm;
using namespace qm::test;

namespace {
using Items = QMap<int, QString>;

// A file that can't be opened gives an empty array, so a missing expected file shows up in
// golden() as a failed comparison against the whole printed text.
QByteArray honoursExpected(const QString& name) {
    QFile f(fixturePath(QStringLiteral("reports/expected/") + name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A roster of students whose quarter 1 marks stand in slots 1.. with courses 2.. (credit 1),
// course 5 having negative credits.
void writeMarksRoster(const QList<QStringList>& marks) {
    // The data folder has to exist before the course list and the roster are written into it.
    QDir().mkpath(kFixtureData);
    // A course's number is its line in this list: Homeroom is 1, English 2, and Gym, at -.5
    // credits, is 5. The longCourseListIsRead case counts on this numbering too when it appends
    // lines.
    writeTextLines(fixtureFile(QStringLiteral("COURSE.L")),
                   {QStringLiteral("Homeroom,Staff,0,,"), QStringLiteral("English,A,1,,"), QStringLiteral("Math,B,1,,"), QStringLiteral("Science,C,1,,"),
                    QStringLiteral("Gym,D,-.5,,"), QStringLiteral("Art,E,1,,"), QStringLiteral("Music,F,1,,"), QStringLiteral("Latin,G,1,,")});
    RecordFile roster(resolveFileName(fixtureFile(QStringLiteral("STUDENT.L"))), ReportCardRecord::kLength);
    // Records are numbered from 1 while the list is indexed from 0, hence the n - 1. The first
    // student becomes "Student A", the second "Student B", which are the names the expected texts
    // hold.
    for (int n = 1; n <= marks.size(); ++n) {
        ReportCardRecord r;
        r.setName(QStringLiteral("Student %1").arg(QChar(u'A' + n - 1)));
        r.setGradeCode(QStringLiteral("3"));
        for (int k = 1; k <= marks[n - 1].size(); ++k) {
            // Slot k takes course k + 1, passing over Homeroom. The fourth mark of a student
            // therefore always falls on course 5, the one with negative credits, and a student can
            // have at most seven marks before the course numbers run past the list.
            r.setCourseNo(k, QString::number(k + 1));
            r.setMark(k, ReportCardRecord::Q1Grade, marks[n - 1][k - 1]);
            // The same mark goes in as the final average, so a case run with quarter 5 (Final)
            // works on the numbers written in its row. Quarters 2 to 4 are not filled.
            r.setMark(k, ReportCardRecord::FinalAverage, marks[n - 1][k - 1]);
        }
        roster.write(n, r.raw());
    }
}

// Call this after CloseOutput(), when the run's text has been written out to the file.
QString printedText(const Sandbox& sb) { return QString::fromUtf8(sb.readBytes(QStringLiteral("data/report.txt"))); }
} // namespace

// QFETCH and addColumn need these types known to the meta-type system. The Items alias is needed
// here because the comma in QMap<int, QString> would split the macro's argument in two.
Q_DECLARE_METATYPE(Items)
Q_DECLARE_METATYPE(QList<QStringList>)

class TestListHonours : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { installLineDrawFontSubstitutions(); }

    // Each rule's acceptance, tags, headings and the tag taken off before a name prints.
    void rules_data() {
        QTest::addColumn<Items>("items");
        QTest::addColumn<QList<QStringList>>("marks");
        QTest::addColumn<int>("quarter");
        QTest::addColumn<bool>("averages");
        QTest::addColumn<QString>("expected");
        // Builds one student's marks from plain literals. Number marks are written three
        // characters wide with a leading blank, as " 95"; an empty string leaves the slot without
        // a mark.
        const auto L = [](std::initializer_list<const char*> l) {
            QStringList out;
            for (const char* m : l)
                out << QString::fromLatin1(m);
            return out;
        };
        // A has two marks below 90 (88 and 70) but just one below 85, so Honors. B has one below
        // 90 (89), so High Honors. C has both 80 and 70 below 85 and is left off.
        QTest::newRow("threshold: one mark below 90 is H, two are R, a second below 85 drops")
            << Items{} << QList<QStringList>{L({" 95", " 88", " 70"}), L({" 92", " 91", " 89"}), L({" 95", " 80", " 70"})} << 1 << false
            << QStringLiteral("\r\nHigh Honors\r\n\r\nStudent B                     \r\nHonors\r\n\r\nStudent A                     \r\n");
        // The 40 is in slot 4, the negative-credit course 5. The two empty slots must be skipped
        // and not read as 0: two marks below 85 would take the student off the roll.
        QTest::newRow("threshold: a negative-credit course and blank marks are not counted")
            << Items{} << QList<QStringList>{L({" 95", "", "", " 40", " 91"})} << 1 << false
            << QStringLiteral("\r\nHigh Honors\r\n\r\nStudent A                     \r\n");
        // A's single 86 keeps High Honors, B is dropped by the 74 alone, and C's 86 and 87 are two
        // marks in the 85 to 89 range, which makes Honors.
        QTest::newRow("threshold KX: a mark below 75 drops, 85 to 89 once is H")
            << Items{{24, QStringLiteral("KX")}, {25, QStringLiteral("KX")}}
            << QList<QStringList>{L({" 95", " 86"}), L({" 95", " 74"}), L({" 86", " 87"})} << 1 << false
            << QStringLiteral("\r\nHigh Honors\r\n\r\nStudent A                     \r\nHonors\r\n\r\nStudent C                     \r\n");
        QTest::newRow("threshold, a scheme item 25 does not list: the one-letter tag alone is taken off")
            << Items{{25, QStringLiteral("AB")}} << QList<QStringList>{L({" 95"})} << 1 << false
            << QStringLiteral("\r\nHigh Honors\r\n\r\nStudent A                     \r\n");
        // The threshold rule puts a one-letter tag before the name, but a two-letter scheme in
        // item 25 takes two characters off, so "Student A" prints as "tudent A". The expected text
        // holds this on purpose; compare the case above, where one character is removed.
        QTest::newRow("threshold under a two-letter scheme of item 25: the name loses its first letter, as the school's files say")
            << Items{{25, QStringLiteral("QV")}} << QList<QStringList>{L({" 95"})} << 1 << false
            << QStringLiteral("\r\nHigh Honors\r\n\r\ntudent A                     \r\n");
        // Under a band rule the accepted names print first in roster order, then again under their
        // headings. A averages 94.5 and C 89.5, which is 1st Honors; B's 69 drops the student
        // despite the 99.
        QTest::newRow("band ZW: all 90 or more, average 94.5 is the principal's list; a 69 drops")
            << Items{{24, QStringLiteral("ZW")}, {25, QStringLiteral("ZW")}, {26, QStringLiteral("ZW")}}
            << QList<QStringList>{L({" 94", " 95"}), L({" 99", " 69"}), L({" 91", " 88"})} << 1 << false
            << QStringLiteral("Student A                     \r\nStudent C                     \r\nPrincipal's List\r\n\r\nStudent A"
                              "                     \r\n1st Honors\r\n\r\nStudent C                     \r\n");
        // The average stands after the name. A whole average keeps its decimal point: 81 and 79
        // give "80.", while 94 and 95 give "94.5".
        QTest::newRow("band ZW with averages")
            << Items{{24, QStringLiteral("ZW")}, {25, QStringLiteral("ZW")}, {26, QStringLiteral("ZW")}}
            << QList<QStringList>{L({" 94", " 95"}), L({" 81", " 79"})} << 1 << true
            << QStringLiteral("Student A                     \r\nStudent B                     \r\nPrincipal's List\r\n\r\nStudent A"
                              "                          94.5\r\n3rd Honors\r\n\r\nStudent B                           80.\r\n");
        // Single marks decide here, not the average: C averages 89, more than B's 87, yet the 79
        // keeps C off the roll.
        QTest::newRow("band YK: every mark 90 or more is highest honors, an 85 band is honors")
            << Items{{24, QStringLiteral("YK")}, {25, QStringLiteral("YK")}, {26, QStringLiteral("YK")}}
            << QList<QStringList>{L({" 90", " 99"}), L({" 86", " 88"}), L({" 79", " 99"})} << 1 << false
            << QStringLiteral("Student A                     \r\nStudent B                     \r\n\r\nHighest Honors\r\n\r\nStudent A"
                              "                     \r\nHonors\r\n\r\nStudent B                     \r\n");
        // Backwards means the lower level comes first: Honors with B's 85, then High Honors with
        // A's 90.5. C, at 70.5, is not printed for a quarter; the next case shows the same marks
        // at Final.
        QTest::newRow("band Z2: grade code and average before the name, the roll printed backwards")
            << Items{{24, QStringLiteral("Z2")}, {25, QStringLiteral("Z2")}, {26, QStringLiteral("Z2")}}
            << QList<QStringList>{L({" 90", " 91"}), L({" 84", " 86"}), L({" 70", " 71"})} << 1 << false
            << QStringLiteral("Student A                     \r\nStudent B                     \r\nHonors\r\n\r\n 85     Student B"
                              "                     \r\n\r\nHigh Honors\r\n\r\n 90.5   Student A                     \r\n");
        // The same 70 and 71 that left a student out in quarter 1 are printed at Final, with the
        // 70.5 average and no heading above.
        QTest::newRow("band Z2 at Final: below the honours a Z entry without a heading")
            << Items{{24, QStringLiteral("Z2")}, {25, QStringLiteral("Z2")}, {26, QStringLiteral("Z2")}}
            << QList<QStringList>{L({" 70", " 71"})} << 5 << false
            << QStringLiteral("Student A                     \r\n 70.5   Student A                     \r\n");
        // The running total is rounded after each mark, halves going to the even number. Two B+
        // make 3.5, rounded to 4, then 7.5, rounded to 8, so C reaches the same level as A. A C+
        // makes 2.5, rounded to 2, then 5.5, rounded to 6, which is too low for B.
        QTest::newRow("grade points QV: 4 then 7.5 to 8 is A; 2.5 to 2 then 5.5 to 6 is none; an F drops")
            << Items{{24, QStringLiteral("QV")}, {25, QStringLiteral("QV")}}
            << QList<QStringList>{L({" A ", " B+"}), L({" C+", " B+"}), L({" B+", " B+"}), L({" A ", "  F"})} << 1 << false
            << QStringLiteral("\r\nHighest Honors\r\n\r\nStudent A                     \r\nStudent C                     \r\n");
        // Nobody on the roll: the page says so and why, in place of an empty file.
        QTest::newRow("grade points QV over numeric marks: the page says the rule counts letters only")
            << Items{{24, QStringLiteral("QV")}, {25, QStringLiteral("QV")}} << QList<QStringList>{L({" 95", " 94"})} << 1 << false
            << QStringLiteral("No student is on the honor roll of quarter 1: the grade-point rule (ID item 24 \"QV\") counts "
                              "letter marks only, and every mark is a number.\r\n");
        // Quarter 5 also checks the wording: the message speaks of "the final averages" where the
        // other cases name a quarter.
        QTest::newRow("threshold with two marks below 85 each: nobody, and why")
            << Items{} << QList<QStringList>{L({" 80", " 70"}), L({" 84", " 95", " 60"})} << 5 << false
            << QStringLiteral("No student is on the honor roll of the final averages: every student has two or more marks below 85.\r\n");
        // Empty marks must be told apart from marks that are too low, so the reason given differs
        // from that of the case above.
        QTest::newRow("band ZW over a roster without marks: the quarter has none")
            << Items{{24, QStringLiteral("ZW")}, {25, QStringLiteral("ZW")}, {26, QStringLiteral("ZW")}}
            << QList<QStringList>{L({"", ""})} << 1 << false
            << QStringLiteral("No student is on the honor roll of quarter 1: the roster holds no marks for quarter 1.\r\n");
        // Item 24 still selects the band rule; only the tags looked up through item 26 are
        // missing. The page stays empty and the explanation goes to a prompt, which rules()
        // checks.
        QTest::newRow("band rule with an item 26 it has no tags for prints no roll")
            << Items{{24, QStringLiteral("ZW")}, {26, QStringLiteral("QQ")}} << QList<QStringList>{L({" 99"})} << 1 << false << QString();
        QTest::newRow("Pre has no marks") << Items{} << QList<QStringList>{L({" 99"})} << 0 << false << QString();
    }
    // Runs one row through PRPH into a text file and compares the whole text, so blank lines,
    // trailing blanks and line ends all count.
    void rules() {
        QFETCH(Items, items);
        QFETCH(QList<QStringList>, marks);
        QFETCH(int, quarter);
        QFETCH(bool, averages);
        QFETCH(QString, expected);
        Sandbox sb;
        setListFixtureItems();
        // The row's items go on after the fixture's, so that they replace the fixture's values and
        // not the other way round.
        applyItems(items);
        writeMarksRoster(marks);
        HonorsOptions o;
        o.quarter = quarter;
        o.printAverages = averages;
        OpenOutput(QStringLiteral("report.txt"), DeviceTextFile, 8.5, 11);
        PRPH(o);
        CloseOutput();
        QCOMPARE(printedText(sb), expected);
        const QStringList said = sb.prompts.texts();
        if (quarter == 0)
            QVERIFY(said.contains(QStringLiteral("\"Pre\" has no marks to summarize. Choose a quarter or Final.")));
        // Rows that don't set item 26 give an empty string here and pass over this check.
        if (items.value(26) == u"QQ")
            QVERIFY(said.first().startsWith(QStringLiteral("The honor roll scheme \"QQ\" of ID item 26 names no honor levels")));
    }

    // The summaries of the fixture school, one expected file each.
    void golden_data() {
        QTest::addColumn<Items>("items");
        // The number is cast to HonorsOptions::Kind in golden(): 0 is the honor roll, 1 failures,
        // 2 tracking and 3 the Regents summary. Reordering that enum would silently run the wrong
        // summary for a row.
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("quarter");
        QTest::addColumn<bool>("filter");
        QTest::addColumn<bool>("extra"); // averages, or the individual Regents results
        QTest::addColumn<QString>("expected");
        QTest::newRow("honors, threshold rule, quarter 1") << Items{} << 0 << 1 << false << false << QStringLiteral("honours_threshold_q1.txt");
        QTest::newRow("honors, KX, quarter 2") << Items{{24, QStringLiteral("KX")}, {25, QStringLiteral("KX")}} << 0 << 2 << false << false
                                                << QStringLiteral("honours_kx_q2.txt");
        QTest::newRow("honors, QV, quarter 2") << Items{{24, QStringLiteral("QV")}, {25, QStringLiteral("QV")}} << 0 << 2 << false << false
                                                << QStringLiteral("honours_qv_q2.txt");
        QTest::newRow("honors, YK, quarter 4") << Items{{24, QStringLiteral("YK")}, {25, QStringLiteral("YK")}, {26, QStringLiteral("YK")}} << 0 << 4
                                                << false << false << QStringLiteral("honours_yk_q4.txt");
        QTest::newRow("honors, ZW with averages, final")
            << Items{{24, QStringLiteral("ZW")}, {25, QStringLiteral("ZW")}, {26, QStringLiteral("ZW")}} << 0 << 5 << false << true
            << QStringLiteral("honours_zw_final.txt");
        QTest::newRow("honors, Z2, final") << Items{{24, QStringLiteral("Z2")}, {25, QStringLiteral("Z2")}, {26, QStringLiteral("Z2")}} << 0 << 5
                                           << false << false << QStringLiteral("honours_z2_final.txt");
        QTest::newRow("honors, unlisted scheme, quarter 3") << Items{{24, QStringLiteral("AB")}, {25, QStringLiteral("AB")}} << 0 << 3 << false
                                                            << false << QStringLiteral("honours_unlisted_q3.txt");
        QTest::newRow("honors, filtered by sex, titled") << Items{} << 0 << 1 << true << false << QStringLiteral("honours_filtered_q1.txt");
        QTest::newRow("failures, quarter 2") << Items{} << 1 << 2 << false << false << QStringLiteral("failures_q2.txt");
        QTest::newRow("tracking") << Items{} << 2 << 1 << false << false << QStringLiteral("tracking.txt");
        QTest::newRow("regents") << Items{} << 3 << 1 << false << false << QStringLiteral("regents.txt");
        QTest::newRow("regents with individual results") << Items{} << 3 << 1 << false << true << QStringLiteral("regents_individual.txt");
    }
    void golden() {
        QFETCH(Items, items);
        QFETCH(int, kind);
        QFETCH(int, quarter);
        QFETCH(bool, filter);
        QFETCH(bool, extra);
        QFETCH(QString, expected);
        Sandbox sb;
        setListFixtureItems();
        applyItems(items);
        writeListFixtureSchool();
        // The tracking summary takes its students from the list a Failures run leaves, so the list
        // is laid down beforehand. The 9 is there to fall outside the range set below.
        if (kind == HonorsOptions::Tracking)
            FailuresList::write(fixtureFile(QStringLiteral("FAILURES.L")), {2, 9, 5, 6});
        HonorsOptions o;
        o.kind = HonorsOptions::Kind(kind);
        o.quarter = quarter;
        o.filter = filter;
        // Title, item and target are filled in for every row, and only the filter flag differs.
        // Item 24 here is the item the filter compares, unrelated to the ID item 24 that selects
        // the honor rule.
        o.title = QStringLiteral("Honor Roll - Young Men");
        o.itemNumber = QStringLiteral("24");
        o.targetValue = QStringLiteral(" M ");
        o.printAverages = extra;
        o.individualResults = extra;
        // The range is in student numbers, not positions in the list: from 2, 9, 5, 6 it leaves 2,
        // 5 and 6, where positions 2 to 6 would have given 9, 5 and 6.
        o.trackStart = QStringLiteral("2");
        o.trackEnd = QStringLiteral("6");
        o.dates = {QStringLiteral("09/15/26"), QStringLiteral("09/29/26"), QStringLiteral("10/13/26"), QStringLiteral("10/27/26"),
                   QStringLiteral("11/10/26"), QStringLiteral("11/24/26")};
        QList<int> shown;
        o.showProgress = [&](int n) { shown << n; };
        OpenOutput(QStringLiteral("report.txt"), DeviceTextFile, 8.5, 11);
        PRPH(o);
        CloseOutput();
        const QByteArray got = sb.readBytes(QStringLiteral("data/report.txt"));
        // The variable only has to be set; even an empty value or 0 rewrites the file. The
        // comparison below then reads back what was just written, so an updating run proves
        // nothing about the output.
        if (qEnvironmentVariableIsSet("QM_UPDATE_EXPECTED")) {
            QFile f(fixturePath(QStringLiteral("reports/expected/") + expected));
            if (f.open(QIODevice::WriteOnly))
                f.write(got);
        }
        QCOMPARE(QString::fromUtf8(got), QString::fromUtf8(honoursExpected(expected)));
        // The list is written as "FAILURES.L" with the year code added to its name on disk. Each
        // number stands on its own line with a leading blank.
        if (kind == HonorsOptions::Failures)
            QCOMPARE(sb.readBytes(QStringLiteral("data/FAILURES.L26")), QByteArray(" 2\r\n"));
        if (kind == HonorsOptions::Tracking)
            QCOMPARE(shown, (QList<int>{2, 5, 6}));
    }

    // The list a Failures run leaves is whole even when the run fails part way: the old list
    // stays until the new one is complete.
    void failuresListIsReplacedWhole() {
        Sandbox sb;
        setListFixtureItems();
        writeListFixtureSchool();
        FailuresList::write(fixtureFile(QStringLiteral("FAILURES.L")), {1, 2, 3});
        // Reading the list back first shows that the old numbers really were there, so the later
        // {2} can only come from the run.
        QCOMPARE(FailuresList::read(fixtureFile(QStringLiteral("FAILURES.L"))), (QList<int>{1, 2, 3}));
        HonorsOptions o;
        o.kind = HonorsOptions::Failures;
        o.quarter = 1;
        OpenOutput(QStringLiteral("report.txt"), DeviceTextFile, 8.5, 11);
        PRPH(o);
        CloseOutput();
        QCOMPARE(FailuresList::read(fixtureFile(QStringLiteral("FAILURES.L"))), (QList<int>{2}));
        // The filter matches any file with FAILURES in its name, so a working copy left beside the
        // finished list would make the count 2.
        QVERIFY(QDir(sb.path(QStringLiteral("data"))).entryList(QDir::Files).filter(QStringLiteral("FAILURES")).size() == 1);
    }

    // More than 500 course lines no longer end the summary.
    void longCourseListIsRead() {
        Sandbox sb;
        setListFixtureItems();
        writeMarksRoster({{QStringLiteral(" 95")}});
        QStringList courses = readTextLines(fixtureFile(QStringLiteral("COURSE.L")));
        // The size is taken before the line is added, so each name carries its own line number:
        // the ninth line is "Elective 9" and course 600 is "Elective 600".
        while (courses.size() < 620)
            courses << QStringLiteral("Elective %1,Staff,1,,").arg(courses.size() + 1);
        writeTextLines(fixtureFile(QStringLiteral("COURSE.L")), courses);
        RecordFile roster(resolveFileName(fixtureFile(QStringLiteral("STUDENT.L"))), ReportCardRecord::kLength);
        ReportCardRecord r(roster.read(1));
        r.setCourseNo(2, QStringLiteral("600"));
        // Slot 1 keeps its 95; the failing 52 goes into the first quarter alone. The options below
        // leave the quarter at its default, so the summary finds this mark only while that default
        // is quarter 1.
        r.setMark(2, ReportCardRecord::Q1Grade, QStringLiteral(" 52"));
        roster.write(1, r.raw());
        // The roster is closed before PRPH runs, so that the summary reads the changed record from
        // the file.
        roster.close();
        HonorsOptions o;
        o.kind = HonorsOptions::Failures;
        OpenOutput(QStringLiteral("report.txt"), DeviceTextFile, 8.5, 11);
        PRPH(o);
        CloseOutput();
        QVERIFY(printedText(sb).contains(QStringLiteral("Elective 600")));
        QVERIFY(sb.prompts.texts().filter(QStringLiteral("Error")).isEmpty());
    }
};

// The class is declared in this source file, so its generated moc code has to be included at the
// end, after the class is complete.
QTEST_MAIN(TestListHonours)
#include "tst_list_honours.moc"
