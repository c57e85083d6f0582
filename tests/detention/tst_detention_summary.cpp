// The detention summary: what it counts, when it counts as recorded, and that a new build
// replaces the file whole.
#include "base/file_names.h"
#include "base/text_file.h"
#include "detention/data/detention_summary.h"
#include "test_support.h"
#include <QDate>

using namespace qm;
using qm::test::Sandbox;

namespace {
// A fixed date, so the tests can compare the text "11/06/26" without depending on the clock.
const QDate kToday(2026, 11, 6);

// Passes relative names, which land in the folder the tests later read through sb.path, so a
// Sandbox has to exist before this is called.
QString build(int students) {
    return DetentionSummaryFile::build(QStringLiteral("DETRC.L26"), students, QStringLiteral("DETNEW.L26"), QStringLiteral("DETOLD.L26"),
                                       kToday);
}
} // namespace

class TestDetentionSummary : public QObject {
    Q_OBJECT
private slots:
    // Student 7 has 30 + 45 = 75 minutes outstanding in two entries, and 60 served in one old
    // entry. Lines of type M count no detention: student 3's 120 outstanding minutes stay out,
    // while the 30 in the seventh field of the old line are still added as served. Numbers 0, -2
    // and 11 lie outside a roster of 10 and are skipped.
    void counts() {
        Sandbox sb;
        writeTextLines(QStringLiteral("DETNEW.L26"), {
            QStringLiteral("7,T,30,late,2,10/01/26"),
            QStringLiteral("7,L,45,late for class,3,10/02/26"),
            QStringLiteral("3,M,120,consolidation,1,10/03/26"),
            QStringLiteral("0,F,60,no student,1,10/03/26"),
            QStringLiteral("-2,F,60,negative,1,10/03/26"),
            QStringLiteral("11,F,60,beyond the roster,1,10/03/26"),
            QStringLiteral("end,,,,,"),
        });
        writeTextLines(QStringLiteral("DETOLD.L26"), {
            QStringLiteral("7,R,60,rude,4,09/21/26,60,09/23/26"),
            QStringLiteral("3,M,0,folded Consolidated,1,10/20/26,30,10/21/26"),
        });
        QCOMPARE(build(10), QStringLiteral("11/06/26"));
        // The file takes 8 bytes per student and 8 more: (10 + 1) * 8 = 88.
        QCOMPARE(QFileInfo(sb.path(QStringLiteral("DETRC.L26"))).size(), qint64(88));
        DetentionSummaryFile f;
        f.open(QStringLiteral("DETRC.L26"), 10);
        QVERIFY(f.isRecorded());
        QCOMPARE(f.summaryDate(), QStringLiteral("11/06/26"));
        QCOMPARE(f.counts(7), (DetentionCounts{2, 75, 1, 60}));
        QCOMPARE(f.counts(3), (DetentionCounts{0, 0, 0, 30}));
        QCOMPARE(f.counts(1), (DetentionCounts{}));
        QCOMPARE(f.counts(11), (DetentionCounts{}));
        f.close();
        // A student added after the build makes the summary unrecorded.
        f.open(QStringLiteral("DETRC.L26"), 11);
        QVERIFY(!f.isRecorded());
        QCOMPARE(f.summaryDate(), QString());
    }

    // A build for a shorter roster replaces the file, so it counts as recorded again.
    void shorterRosterIsRecordedAgain() {
        Sandbox sb;
        writeTextLines(QStringLiteral("DETNEW.L26"), {QStringLiteral("2,T,15,late,2,10/01/26")});
        writeTextLines(QStringLiteral("DETOLD.L26"), {});
        build(120);
        // (120 + 1) * 8 = 968, against (5 + 1) * 8 = 48 below. A second build that merely wrote
        // over the start of the file would leave it at 968 bytes.
        QCOMPARE(QFileInfo(sb.path(QStringLiteral("DETRC.L26"))).size(), qint64(968));
        build(5);
        QCOMPARE(QFileInfo(sb.path(QStringLiteral("DETRC.L26"))).size(), qint64(48));
        DetentionSummaryFile f;
        f.open(QStringLiteral("DETRC.L26"), 5);
        QVERIFY(f.isRecorded());
        QCOMPARE(f.counts(2).Outstanding, int16_t(1));
    }

    // A school without old entries yet (the file is made by the first served detention) still
    // gets its summary.
    void missingDetentionFilesCountNothing() {
        Sandbox sb;
        writeTextLines(QStringLiteral("DETNEW.L26"), {QStringLiteral("1,T,15,late,2,10/01/26"), QStringLiteral("end,,,,,")});
        build(3);
        DetentionSummaryFile f;
        f.open(QStringLiteral("DETRC.L26"), 3);
        QVERIFY(f.isRecorded());
        QCOMPARE(f.counts(1), (DetentionCounts{1, 15, 0, 0}));
    }

    // Three entries of 15000 make 45000, above the 32767 a 16-bit total can hold, while two would
    // still fit at 30000. The build has to finish its totals before it touches DETRC.L26, or the
    // earlier content would be lost.
    void overflowStopsTheBuild() {
        Sandbox sb;
        QStringList lines;
        for (int i = 0; i < 3; ++i)
            lines << QStringLiteral("1,F,15000,long,1,10/01/26");
        writeTextLines(QStringLiteral("DETNEW.L26"), lines);
        writeTextLines(QStringLiteral("DETRC.L26"), {QStringLiteral("previous")});
        try {
            build(2);
            QFAIL("no overflow");
        } catch (const QepError& e) {
            QCOMPARE(e.number(), 6);
        }
        // The previous file is left as it was.
        QCOMPARE(sb.readBytes(QStringLiteral("DETRC.L26")), QByteArray("previous\r\n"));
    }

    // Opening a missing summary creates the file and reports it as unrecorded, so fileExists holds
    // afterwards although nothing was built.
    void unrecordedWhenMissing() {
        Sandbox sb;
        DetentionSummaryFile f;
        f.open(QStringLiteral("DETRC.L26"), 4);
        QVERIFY(!f.isRecorded());
        QVERIFY(fileExists(QStringLiteral("DETRC.L26")));
    }
};

QTEST_MAIN(TestDetentionSummary)
#include "tst_detention_summary.moc"
