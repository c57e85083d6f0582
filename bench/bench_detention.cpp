// Detention on a full school (999 students): the add-entries save of a full screen of 500
// entries into a 3,000-line DETNEW.L that a replace-all save left in screen order, and the
// detention letters over all 999 students.
#include "bench_support.h"
#include "base/record_file.h"
#include "base/text_file.h"
#include "detention/data/detention_entry.h"
#include "detention/data/detention_save.h"
#include "output/output_layer.h"
#include "detention/printouts/detention_summaries.h"
#include "shell/globals.h"
#include "students/data/report_card_record.h"
#include "students/data/student_data_record.h"
#include "test_support.h"
#include <QRandomGenerator>
#include <QTest>
#include <memory>

using namespace qm;

namespace {
const int kBenchStudents = bench::schoolSize(999, 40);
// The entries of DETNEW.L, those added by one save, those of DETOLD.L.
const int kScreenEntries = bench::schoolSize(3000, 60), kAddedEntries = bench::schoolSize(500, 20),
          kOldEntries = bench::schoolSize(2000, 40);

// Writes the roster, the student data, the old entries and the teachers to the folder, but hands
// the current entries back in screenOrder, because each test writes DETNEW.L26 itself.
void writeBenchSchool(const QString& folder, QStringList& screenOrder) {
    QRandomGenerator rng(2026);
    RecordFile roster(folder + QStringLiteral("STUDENT.L26"), ReportCardRecord::kLength);
    RecordFile data(folder + QStringLiteral("SDF.L26"), StudentDataRecord::kLength);
    for (int n = 1; n <= kBenchStudents; ++n) {
        ReportCardRecord r;
        // The number is padded to three digits (Student007), so up to 999 students sort by name in
        // the same order as by number.
        r.setName(QStringLiteral("Student%1, Kim").arg(n, 3, 10, QLatin1Char('0')));
        r.setHomeroom(QStringLiteral("%1%2").arg(6 + n % 3).arg(QChar(u'A' + n % 4)));
        roster.write(n, r.raw());
        StudentDataRecord d;
        d.setText(StudentDataRecord::StudentName, r.name());
        d.setText(StudentDataRecord::Parent1Name, QStringLiteral("Parent of %1").arg(n));
        d.setText(StudentDataRecord::Parent1Address, QStringLiteral("%1 Elm Street").arg(n));
        d.setText(StudentDataRecord::Parent1City, QStringLiteral("Brackenridge"));
        data.write(n, d.raw());
    }
    // Screen order: the entries as typed, students in no order.
    for (int i = 0; i < kScreenEntries; ++i)
        screenOrder << QStringLiteral("%1,L,60,late for class,%2,09/%3/26")
                           .arg(1 + int(rng.bounded(kBenchStudents)))
                           .arg(1 + i % 20)
                           .arg(10 + i % 18);
    // The end line must follow the last entry, so it is added after the loop.
    screenOrder << kDetentionEndLine;
    QStringList old;
    // Students are taken in turn and wrap round: with 999 of them, entry 999 falls to student 1
    // again.
    for (int i = 0; i < kOldEntries; ++i)
        old << QStringLiteral("%1,F,60,fight,2,09/10/26,%2,09/12/26").arg(1 + i % kBenchStudents).arg(30 + i % 40);
    writeTextLines(folder + QStringLiteral("DETOLD.L26"), old);
    writeTextLines(folder + QStringLiteral("TEACHERS.L26"), {QStringLiteral("Office"), QStringLiteral("Mr. Penrose")});
}
} // namespace

// Both tests share one folder and one starting list. Each writes DETNEW.L26 afresh before timing,
// so neither depends on what the other left there.
class BenchDetention : public QObject {
    Q_OBJECT
    std::unique_ptr<qm::test::Sandbox> sb;
    // Filled once by initTestCase() and only read afterwards.
    QStringList screenOrder;
    int round = 0; // every round's letters go to a new file
    QString folder() const { return sb->path() + u'/'; }

private slots:
    void initTestCase() {
        sb = std::make_unique<qm::test::Sandbox>();
        writeBenchSchool(folder(), screenOrder);
    }

    // Times one save of the added entries, then checks that each of them reached the file and that
    // the file grew.
    void addEntriesSave() {
        QVector<QStringList> added;
        // Steps of 37 spread the entries over the roster. As 999 is 27 times 37, the full school's
        // entries go round 27 students: k = 0 gives student 1, k = 26 gives 963, and k = 27 gives
        // 1 again. The text "late bus" occurs in no starting entry, which lets the check below
        // count the added ones alone.
        for (int k = 0; k < kAddedEntries; ++k)
            added << fitFields({QString::number(1 + (k * 37) % kBenchStudents), "T", "15", "late bus", "1", "10/19/26"});
        // Every run saves into the same starting file, written before the timing starts.
        const QString detnew = folder() + QStringLiteral("DETNEW.L26");
        writeTextLines(detnew, screenOrder);
        const qint64 before = QFileInfo(detnew).size();
        AddEntriesResult r;
        // Timed once only: a second pass would save into a file that already holds the added
        // entries, and the count below would no longer fit.
        QBENCHMARK_ONCE {
            r = SaveAddedEntries(folder(), QStringLiteral("26"), added, 99, QStringLiteral("10/20/26"));
        }
        QVERIFY(r.saved);
        QCOMPARE(readTextLines(detnew).filter(QStringLiteral("late bus")).size(), kAddedEntries);
        QVERIFY(QFileInfo(detnew).size() > before);
    }

    void lettersOver999Students() {
        // Puts the starting entries back, since addEntriesSave() leaves a longer file when it has
        // run first.
        writeTextLines(folder() + QStringLiteral("DETNEW.L26"), screenOrder);
        ProgramState& s = qep();
        s.setItem(1, QStringLiteral("Larkspur Valley Academy"));
        s.setItem(42, QStringLiteral("Ms. Arkwright"));
        DetentionPrintRun run;
        run.dataPath = folder();
        run.yearCode = QStringLiteral("26");
        run.kind = 2;
        run.range.startText = QStringLiteral("1");
        run.range.endText = QString::number(kBenchStudents);
        // The run settings are reused by every pass, while the abort flag is cleared and a new
        // file opened each time. The check afterwards reads the first pass's file, letters1.txt.
        QBENCHMARK {
            s.PrintAborted = 0;
            OpenOutput(folder() + QStringLiteral("letters%1.txt").arg(++round), DeviceTextFile, 8.5, 11);
            DTPS(run);
            CloseOutput();
        }
        // 999 letters of 38 lines, and nothing asked but the run's closing message.
        QVERIFY(sb->readBytes(QStringLiteral("letters1.txt")).count("Respectfully yours,") == kBenchStudents);
        // Nothing in this class clears the log, so it covers all passes, and a prompt left by
        // addEntriesSave() would fail here too.
        for (const auto& a : sb->prompts.log)
            QVERIFY2(test::saysPrintedToFile(a.text), qPrintable(a.text));
    }
};

QTEST_MAIN(BenchDetention)
#include "bench_detention.moc"
