// Reading and unpacking every record of a full-size roster (999 students).
#include "bench_support.h"
#include "base/record_file.h"
#include "students/data/report_card_record.h"
#include <QTemporaryDir>
#include <QTest>

using namespace qm;

namespace {
// Used for writing and again for the expected field total, so the two cannot drift apart.
const int kStudents = qm::bench::schoolSize(999, 40);
} // namespace

class BenchRecords : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    QString path;
private slots:
    // The file is a local and goes out of scope before the benchmark opens the same path for
    // reading.
    void initTestCase() {
        path = dir.filePath(QStringLiteral("STUDENT.L26"));
        RecordFile f(path, ReportCardRecord::kLength);
        for (int n = 1; n <= kStudents; ++n) {
            ReportCardRecord r;
            r.setName(QStringLiteral("Student %1, Sample").arg(n));
            r.setHomeroom(QStringLiteral("%1").arg(100 + n % 20));
            r.setGradeCode(QString::number(1 + n % 4));
            // Marks stay between 70 and 99: student 1, course 1, first mark gives 70 + 2 = 72.
            for (int s = 1; s <= 12; ++s) {
                r.setCourseNo(s, QString::number(s * 3));
                for (int m = 0; m < 12; ++m)
                    r.setMark(s, ReportCardRecord::MarkField(m), QString::number(70 + (n + s + m) % 30));
            }
            f.write(n, r.raw());
        }
    }

    // Opening the file is part of the timed work. Summing the unpacked sizes uses each result, and
    // the total matches only if no record is missing and the fields add up to kFieldCount per
    // record.
    void readAndUnpackRoster() {
        QBENCHMARK {
            RecordFile f(path, ReportCardRecord::kLength, RecordFile::Mode::ReadOnly);
            const int count = f.count();
            qsizetype total = 0;
            for (int n = 1; n <= count; ++n) {
                const ReportCardRecord r(f.read(n));
                total += r.record().unpack().size();
            }
            QCOMPARE(total, qsizetype(kStudents) * ReportCardRecord::kFieldCount);
        }
    }
};

// No window or font is needed, so a core application is enough.
QTEST_GUILESS_MAIN(BenchRecords)
#include "bench_records.moc"
