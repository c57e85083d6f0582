// What the commit record adds to the two largest saves over several files of a full school
// (999 students): the five files of the section-set save (courses, matrix, 999 schedules, slots,
// 361 sections), and the calendar save's part that touches files (51 day files moved one day,
// 999 day strings shifted in place, the calendar rewritten). Each is timed written as those saves
// wrote before, one file after another, and through one commit record; the whole saves are
// timed by bench_scheduling and bench_attendance. And what an in-place write costs once the
// program watches the folder (every such write first has the dead sets naming its file finished);
// and a large record file read and staged whole through whole-file copies or in blocks.
#include "bench_support.h"
#include "base/commit_record.h"
#include "base/record_file.h"
#include "base/record_update.h"
#include "base/safe_write.h"
#include "base/text_file.h"
#include "students/data/student_data_record.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

using namespace qm;

namespace {
const int kStudents = qm::bench::schoolSize(999, 40);
// A large alumni file: 32,767 records of 256 bytes, the most the file can hold
// (QM_BENCH_STUDENTS gives another count).
const int kLargeRecords = qm::bench::schoolSize(32767, 500, true);
constexpr int kLargeLength = 256;
constexpr int kDayFiles = 51; // days 51 to 101 move

QList<QByteArray> records(int count, int length, char fill) {
    QList<QByteArray> out;
    for (int i = 0; i < count; ++i)
        out << QByteArray(length, char(fill + i % 20));
    return out;
}

struct SetFile {
    QString name;
    QList<QByteArray> records;
    int length;
};
} // namespace

class BenchCommitRecord : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    QString path(const QString& name) const { return dir.filePath(name); }
    QList<SetFile> m_set;

private slots:
    void initTestCase() {
        QVERIFY(dir.isValid());
        m_set = {{QStringLiteral("QEPCL.L98"), records(121, 128, 'A'), 128},
                 {QStringLiteral("MATRIX.L98"), records(121, 256, 'a'), 256},
                 {QStringLiteral("SCHEDULE.L98"), records(kStudents, 512, 'B'), 512},
                 {QStringLiteral("MASTERP.L98"), records(120, 256, 'b'), 256},
                 {QStringLiteral("MASTERC.L98"), records(361, 512, 'C'), 512}};
        for (const SetFile& f : m_set)
            writeRecordsAtomically(path(f.name), f.records, f.length);
        QList<QByteArray> students;
        for (int n = 1; n <= kStudents; ++n) {
            StudentDataRecord r;
            r.setText(StudentDataRecord::StudentName, QStringLiteral("Student %1").arg(n));
            r.setDayString(QString(185, u'A'));
            students << r.raw();
        }
        writeRecordsAtomically(path(QStringLiteral("SDF.L98")), students, StudentDataRecord::kLength);
        QDir().mkpath(path(QStringLiteral("ABS98")));
        for (int d = 51; d < 51 + kDayFiles; ++d)
            writeTextLines(path(QStringLiteral("ABS98/ABSTARDY.%1").arg(d)), {QStringLiteral("%1A").arg(1000 + d)});
        writeTextLines(path(QStringLiteral("DAYDATE.L98")), QStringList(191, QStringLiteral("09-01-1998")));
    }

    void sectionSetFiles_data() {
        QTest::addColumn<bool>("record");
        QTest::newRow("one file after another") << false;
        QTest::newRow("one commit record") << true;
    }
    void sectionSetFiles() {
        QFETCH(bool, record);
        QBENCHMARK {
            if (record) {
                CommitRecord set(dir.path());
                for (const SetFile& f : std::as_const(m_set))
                    set.writeRecords(path(f.name), f.records, f.length);
                set.commit();
            } else {
                for (const SetFile& f : std::as_const(m_set))
                    writeRecordsAtomically(path(f.name), f.records, f.length);
            }
        }
    }

    void calendarFiles_data() {
        QTest::addColumn<bool>("record");
        QTest::newRow("one file after another") << false;
        QTest::newRow("one commit record") << true;
    }
    // Each round moves the day files one day on, or back, and rewrites every day string's field.
    void calendarFiles() {
        QFETCH(bool, record);
        RecordFile sdf(path(QStringLiteral("SDF.L98")), StudentDataRecord::kLength);
        const FieldDef days = StudentDataRecord::layout().field(StudentDataRecord::DayString);
        const QDir abs(path(QStringLiteral("ABS98")));
        QBENCHMARK {
            // From the files as they lie: QtTest may run this function again after any round.
            const bool up = QFileInfo::exists(abs.filePath(QStringLiteral("ABSTARDY.51")));
            const char mark = up ? 'B' : 'A';
            auto from = [&](int i) { return abs.filePath(QStringLiteral("ABSTARDY.%1").arg(up ? 100 - i + 1 : 52 + i)); };
            auto to = [&](int i) { return abs.filePath(QStringLiteral("ABSTARDY.%1").arg(up ? 100 - i + 2 : 51 + i)); };
            const QStringList calendar(191, up ? QStringLiteral("09-02-1998") : QStringLiteral("09-01-1998"));
            if (record) {
                CommitRecord set(dir.path());
                for (int i = 0; i < kDayFiles; ++i)
                    set.moveFile(from(i), to(i));
                for (int n = 1; n <= kStudents; ++n)
                    set.writeBytes(sdf, n, days.offset, QByteArray(days.width, mark));
                set.writeFile(path(QStringLiteral("DAYDATE.L98")), storedTextBytes(calendar));
                set.commit();
            } else {
                for (int i = 0; i < kDayFiles; ++i)
                    QFile::rename(from(i), to(i));
                for (int n = 1; n <= kStudents; ++n)
                    updateRecordLocked(sdf, n, [&](QByteArray& rec) {
                        rec.replace(days.offset, days.width, QByteArray(days.width, mark));
                        return true;
                    });
                writeTextLines(path(QStringLiteral("DAYDATE.L98")), calendar);
            }
        }
    }

    // Every student's record of the student data file rewritten in place under its lock, as grade
    // entry and the payments write theirs, with the folder watched as the program watches it or not.
    void inPlaceWrites_data() {
        QTest::addColumn<bool>("watched");
        QTest::newRow("folder not watched") << false;
        QTest::newRow("folder watched") << true;
    }
    void inPlaceWrites() {
        QFETCH(bool, watched);
        if (watched)
            watchSaveFolder(dir.path());
        RecordFile sdf(path(QStringLiteral("SDF.L98")), StudentDataRecord::kLength);
        QBENCHMARK {
            for (int n = 1; n <= kStudents; ++n)
                updateRecordLocked(sdf, n, [](QByteArray& rec) {
                    rec[0] = rec[0] == 'S' ? 's' : 'S';
                    return true;
                });
        }
        clearWatchedSaveFolders();
    }

    // The large file read, a field of every record changed, and the result staged as a new file
    // (the set dropped, not committed: this measures the buffers, not the disk's flush). As the
    // jobs did, through the whole file read at once, a copy per record and one joined buffer; and
    // through one block reused for the run.
    void largeRecordFile_data() {
        QTest::addColumn<bool>("blocks");
        QTest::newRow("whole-file copies") << false;
        QTest::newRow("in blocks") << true;
    }
    void largeRecordFile() {
        QFETCH(bool, blocks);
        const QString source = path(QStringLiteral("LARGE.L98"));
        if (QFileInfo(source).size() != qint64(kLargeRecords) * kLargeLength)
            writeRecordsAtomically(source, records(kLargeRecords, kLargeLength, 'a'), kLargeLength);
        const RecordFile file(source, kLargeLength, RecordFile::Mode::ReadOnly);
        QBENCHMARK {
            CommitRecord set(dir.path());
            const QString target = path(QStringLiteral("LARGE.L99"));
            if (!blocks) {
                const QByteArray all = file.readRecords(1, file.count());
                QList<QByteArray> out;
                out.reserve(file.count());
                for (int i = 0; i < file.count(); ++i) {
                    QByteArray r = all.mid(qsizetype(i) * kLargeLength, kLargeLength);
                    r[0] = 'Z';
                    out << r;
                }
                QByteArray joined;
                joined.reserve(qsizetype(out.size()) * kLargeLength);
                for (const QByteArray& r : std::as_const(out))
                    joined += r;
                set.writeFile(target, joined);
            } else {
                CommitRecord::StagedFile staged = set.stageFile(target);
                QByteArray out;
                file.readInBlocks([&](QByteArrayView block, int) {
                    out.truncate(0);
                    out.append(block.data(), block.size());
                    for (qsizetype at = 0; at < out.size(); at += kLargeLength)
                        out[at] = 'Z';
                    staged.append(out);
                    return true;
                });
            }
        }
    }
};

QTEST_MAIN(BenchCommitRecord)
#include "bench_commit_record.moc"
