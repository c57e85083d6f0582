// Recording detention attendance: the pass over DETNEW.L as a table of cases (both files'
// lines and the result box), and the save on files with its missing-file case.
#include "base/text_file.h"
#include "detention/data/detention_attendance.h"
#include "test_support.h"

using namespace qm;
using namespace qm::test;

namespace {
// Turns "student:minutes" into a row: "1:60" gives "1" and "60", and "4:" gives "4" with empty
// minutes.
QVector<ServedRow> servedRows(const QStringList& specs) {
    QVector<ServedRow> out;
    for (const QString& s : specs)
        out.push_back({s.section(u':', 0, 0), s.section(u':', 1, 1)});
    return out;
}
// The name contains a comma on purpose of the checks: it must reach the question and the report
// whole.
QString studentNameForTest(int s) { return QStringLiteral("Pupil%1, Pat").arg(s); }
} // namespace

// Most cases run applyDetentionAttendance on lists in memory, where both files' lines and the
// report can be compared directly. The last two run SaveDetentionAttendance on real files, to
// check what it reads, writes and leaves behind.
class TestDetentionAttendance : public QObject {
    Q_OBJECT
private slots:
    void pass_data() {
        // The first four columns go in: "student:minutes" rows, the entries, the penalty switch
        // and the answers to its questions. The rest is expected: the new DETNEW.L and the lines
        // for DETOLD.L, the minutes each row has left over, pieces of the report and the number of
        // questions.
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<bool>("penalty");
        QTest::addColumn<QStringList>("answers");
        QTest::addColumn<QStringList>("newLines");
        QTest::addColumn<QStringList>("oldLines");
        QTest::addColumn<QStringList>("rowMinutes");
        QTest::addColumn<QStringList>("reportHas");
        QTest::addColumn<int>("questions");

        const QStringList one{"1,L,60,late,3,09/01/26", "end,,,,,"};
        QTest::newRow("served exactly what the entry owes")
            << QStringList{"1:60"} << one << false << QStringList{} << QStringList{"end,,,,,"}
            << QStringList{"1,L, 60 ,late, 3 ,09/01/26,60 ,10/21/26"} << QStringList{"0"} << QStringList{"Operation Completed."} << 0;
        // 60 owed less 30 served leaves 30. The history line still shows the 60 that was owed,
        // followed by the 30 served.
        QTest::newRow("served half: the rest is owed")
            << QStringList{"1:30"} << one << false << QStringList{} << QStringList{"1,L, 30 ,late, 3 ,09/01/26", "end,,,,,"}
            << QStringList{"1,L, 60 ,late, 3 ,09/01/26,30 ,10/21/26"} << QStringList{"0"} << QStringList{} << 0;
        // 100 served against 60 leaves 40 over. The entry is settled, and its history line shows
        // the whole 100.
        QTest::newRow("over-served: the history carries all, the note the surplus")
            << QStringList{"1:100"} << one << false << QStringList{} << QStringList{"end,,,,,"}
            << QStringList{"1,L, 60 ,late, 3 ,09/01/26,100,10/21/26"} << QStringList{" 40"}
            << QStringList{"student #1  \nwent to  40 minutes over what was due."} << 0;
        // Minutes are used up in the order of the entries: 60 settle the first, and the remaining
        // 30 halve the second.
        QTest::newRow("90 against two 60s: 60 and 30, the second owes 30")
            << QStringList{"1:90"} << QStringList{"1,L,60,a,3,09/01/26", "1,F,60,b,2,09/02/26"} << false << QStringList{}
            << QStringList{"1,F, 30 ,b, 2 ,09/02/26", "end,,,,,"}
            << QStringList{"1,L, 60 ,a, 3 ,09/01/26,60 ,10/21/26", "1,F, 60 ,b, 2 ,09/02/26,30 ,10/21/26"} << QStringList{"0"}
            << QStringList{} << 0;
        // The first entry takes 60 and the last one takes all that is left, 190, of which 190 - 60
        // = 130 is surplus.
        QTest::newRow("a surplus of 100 or more carries three digits")
            << QStringList{"1:250"} << QStringList{"1,L,60,a,3,09/01/26", "1,F,60,b,2,09/02/26"} << false << QStringList{}
            << QStringList{"end,,,,,"}
            << QStringList{"1,L, 60 ,a, 3 ,09/01/26,60 ,10/21/26", "1,F, 60 ,b, 2 ,09/02/26,190,10/21/26"} << QStringList{"130"}
            << QStringList{"went to 130 minutes over"} << 0;
        QTest::newRow("listed with nothing owed: the note reports it all")
            << QStringList{"2:45"} << one << false << QStringList{} << QStringList{"1,L,60,late,3,09/01/26", "end,,,,,"}
            << QStringList{} << QStringList{"45 "} << QStringList{"Pupil2, Pat\nstudent #2  \nwent to 45  minutes over"} << 0;
        // Being listed is enough to spare a student the penalty question, even with 0 or blank
        // minutes and the switch on. The input has no closing line, and one is added.
        QTest::newRow("listed with 0 minutes: entries unchanged, no question")
            << QStringList{"1:0", "4:"} << QStringList{"1,L,60,a,3,09/01/26", "4,L,60,b,3,09/01/26", "1,F,15,c,2,09/02/26"} << true
            << QStringList{} << QStringList{"1,L,60,a,3,09/01/26", "4,L,60,b,3,09/01/26", "1,F,15,c,2,09/02/26", "end,,,,,"}
            << QStringList{} << QStringList{"0", "0"} << QStringList{} << 0;
        QTest::newRow("penalty switch off: unlisted written back, nothing asked")
            << QStringList{"1:60"} << QStringList{"2,L,60,a,3,09/01/26", "1,L,60,late,3,09/01/26"} << false << QStringList{}
            << QStringList{"2,L,60,a,3,09/01/26", "end,,,,,"} << QStringList{"1,L, 60 ,late, 3 ,09/01/26,60 ,10/21/26"}
            << QStringList{"0"} << QStringList{} << 0;
        // Student 2 is asked about once for the first two entries and again after student 3 comes
        // between. Of the answers only "45" makes a penalty; "0" and an empty one add nothing. The
        // penalty entry goes in right after the first entry of its run, before the student's
        // second one.
        QTest::newRow("penalty: asked once for consecutive entries, again when split")
            << QStringList{"1:60"}
            << QStringList{"2,L,60,a,3,09/01/26", "2,F,60,b,3,09/01/26", "3,L,60,c,3,09/01/26", "2,T,15,d,1,09/03/26", "1,L,60,late,3,09/01/26"}
            << true << QStringList{"45", "0", ""}
            << QStringList{"2,L,60,a,3,09/01/26", "2,A, 45,,2,10/21/26", "2,F,60,b,3,09/01/26", "3,L,60,c,3,09/01/26",
                           "2,T,15,d,1,09/03/26", "end,,,,,"}
            << QStringList{"1,L, 60 ,late, 3 ,09/01/26,60 ,10/21/26"} << QStringList{"0"}
            << QStringList{"\n 2 - Pupil2, Pat - 45"} << 3;
        // The first row's 30 leaves 30 owed, so the second history line starts from 30, and 40
        // served against it is 10 over.
        QTest::newRow("one student on two rows: applied in order, written back once")
            << QStringList{"1:30", "1:40"} << one << false << QStringList{} << QStringList{"end,,,,,"}
            << QStringList{"1,L, 60 ,late, 3 ,09/01/26,30 ,10/21/26", "1,L, 30 ,late, 3 ,09/01/26,40 ,10/21/26"}
            << QStringList{"0", " 10"} << QStringList{"went to  10 minutes over"} << 0;
        // 60 - 10 = 50, then 50 - 20 = 30: two history lines, but a single entry written back with
        // the final rest.
        QTest::newRow("one student on two rows, both short: owed once with the rest")
            << QStringList{"1:10", "1:20"} << one << false << QStringList{} << QStringList{"1,L, 30 ,late, 3 ,09/01/26", "end,,,,,"}
            << QStringList{"1,L, 60 ,late, 3 ,09/01/26,10 ,10/21/26", "1,L, 50 ,late, 3 ,09/01/26,20 ,10/21/26"}
            << QStringList{"0", "0"} << QStringList{} << 0;
        // Neither "0" nor "x" gives a student number, so their minutes stay with the rows and the
        // entry is untouched.
        QTest::newRow("a row reading 0 matches nothing; no closing line still ends with it")
            << QStringList{"0:30", "x:20"} << QStringList{"1,L,60,late,3,09/01/26"} << false << QStringList{}
            << QStringList{"1,L,60,late,3,09/01/26", "end,,,,,"} << QStringList{} << QStringList{"30 ", "20 "} << QStringList{} << 0;
        // Entries the rows do not touch are written back byte for byte, in whatever layout
        // the screen that wrote them used.
        QTest::newRow("untouched entries keep their layout")
            << QStringList{"1:30"}
            << QStringList{"451,C,60  ,copied homework                  ,13 ,10/09/26  ", "1,L,60,late,3,09/01/26", "210,M, 180 ,, 1 ,09/30/26"}
            << false << QStringList{}
            << QStringList{"451,C,60  ,copied homework                  ,13 ,10/09/26  ", "1,L, 30 ,late, 3 ,09/01/26",
                           "210,M, 180 ,, 1 ,09/30/26", "end,,,,,"}
            << QStringList{"1,L, 60 ,late, 3 ,09/01/26,30 ,10/21/26"} << QStringList{"0"} << QStringList{} << 0;
    }
    void pass() {
        QFETCH(QStringList, rows);
        QFETCH(QStringList, entries);
        QFETCH(bool, penalty);
        QFETCH(QStringList, answers);
        QFETCH(QStringList, newLines);
        QFETCH(QStringList, oldLines);
        QFETCH(QStringList, rowMinutes);
        QFETCH(QStringList, reportHas);
        QFETCH(int, questions);
        QStringList asked;
        const DetentionAttendanceOutcome out = applyDetentionAttendance(
            servedRows(rows), entries, "10/21/26", penalty, &studentNameForTest, [&](const QString& prompt) {
                // The question is logged before its answer is looked up, so the first one takes
                // answers[0]. When the answers run out, value gives an empty string.
                asked << prompt;
                return answers.value(int(asked.size()) - 1);
            });
        QCOMPARE(out.newLines, newLines);
        QCOMPARE(out.oldLines, oldLines);
        QStringList trimmedMinutes;
        for (const ServedRow& r : out.rows)
            trimmedMinutes << r.Minutes;
        // Padding is trimmed on both sides, so this checks the number and not its layout; the line
        // comparisons above are exact.
        for (int i = 0; i < rowMinutes.size(); ++i)
            QCOMPARE(trimmedMinutes.value(i).trimmed(), rowMinutes[i].trimmed());
        for (const QString& part : reportHas)
            QVERIFY2(out.report.contains(part), qPrintable(out.report));
        QCOMPARE(int(asked.size()), questions);
        // Fits tables whose first question concerns student 2, the number being set in three
        // places. A new row that asks about another student first needs this text changed.
        if (questions)
            QCOMPARE(asked.first(), QStringLiteral("Pupil2, Pat\nstudent #  2\ndid not come to detention.\nAssign penalty?"));
    }

    void historyAddsUpToServed() {
        // Whatever the entries, a row's history lines add up to the minutes it served.
        const QStringList entries{"5,L,60,a,1,09/01/26", "5,F,25,b,1,09/02/26", "6,L,60,c,1,09/01/26", "5,T,15,d,1,09/03/26"};
        // Student 5 owes 60 + 25 + 15 = 100 in three entries, with student 6's in between. The
        // values cover a part of the first, exact sums after one, two and three entries, one
        // minute short, and too many: 140 splits into 60, 25 and 55.
        for (int served : {10, 60, 85, 99, 100, 140, 400}) {
            const DetentionAttendanceOutcome out = applyDetentionAttendance(servedRows({QStringLiteral("5:%1").arg(served)}), entries,
                                                                            "10/21/26", false, &studentNameForTest, {});
            int sum = 0;
            for (const QString& l : out.oldLines)
                sum += l.split(u',')[6].trimmed().toInt();
            QCOMPARE(sum, served);
        }
    }

    void saveOnFiles() {
        Sandbox sb;
        writeTextLines(sb.path(QStringLiteral("DETNEW.L26")), {"1,L,60,late,3,09/01/26", "2,T,15,bus,1,09/02/26", "end,,,,,"});
        writeTextLines(sb.path(QStringLiteral("DETOLD.L26")), {"3,F,60,fight,2,09/01/26,60,09/05/26"});
        // The folder is passed with its closing slash. Student 1 is settled and moves to the end
        // of DETOLD; student 2 is not listed, so the answer "30" adds a penalty after that entry
        // and before the closing line.
        const DetentionAttendanceOutcome out =
            SaveDetentionAttendance(sb.path() + u'/', "26", servedRows({"1:60"}), "10/21/26", true, [](const QString&) { return QString("30"); });
        QCOMPARE(sb.readBytes(QStringLiteral("DETNEW.L26")),
                 QByteArray("2,T,15,bus,1,09/02/26\r\n2,A, 30,,2,10/21/26\r\nend,,,,,\r\n"));
        QCOMPARE(sb.readBytes(QStringLiteral("DETOLD.L26")),
                 QByteArray("3,F,60,fight,2,09/01/26,60,09/05/26\r\n1,L, 60 ,late, 3 ,09/01/26,60 ,10/21/26\r\n"));
        QVERIFY(out.report.endsWith(QStringLiteral("Operation Completed.\nCLICK QUIT to EXIT!")));
        // Hidden names are listed too, so any working or lock file left in the folder would fail
        // this.
        QCOMPARE(QDir(sb.path()).entryList(QDir::Files | QDir::Hidden), (QStringList{"DETNEW.L26", "DETOLD.L26"}));
    }

    // The save must stop before it touches either file: it reports error 53 with the bare file
    // name, creates no DETNEW.L26 and leaves the history byte for byte as it was.
    void missingEntryFileChangesNothing() {
        Sandbox sb;
        writeTextLines(sb.path(QStringLiteral("DETOLD.L26")), {"3,F,60,fight,2,09/01/26,60,09/05/26"});
        const QByteArray before = sb.readBytes(QStringLiteral("DETOLD.L26"));
        try {
            SaveDetentionAttendance(sb.path() + u'/', "26", servedRows({"3:60"}), "10/21/26", false, {});
            QFAIL("saved without an entry file");
        } catch (const QepError& e) {
            QCOMPARE(e.number(), 53);
            QCOMPARE(e.fileName(), QStringLiteral("DETNEW.L26"));
        }
        QVERIFY(!QFile::exists(sb.path(QStringLiteral("DETNEW.L26"))));
        QCOMPARE(sb.readBytes(QStringLiteral("DETOLD.L26")), before);
    }
};

// Runs on a QCoreApplication, as nothing here opens a window.
QTEST_GUILESS_MAIN(TestDetentionAttendance)
#include "tst_detention_attendance.moc"
