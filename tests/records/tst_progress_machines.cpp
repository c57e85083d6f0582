// Progress work on two machines at once: Record Attendance beside a grade-entry save, two
// by-class saves of different courses for the same students, and a record held by the other
// machine (error 70, then the retry).
#include "base/record_file.h"
#include "progress_fixture.h"
#include "records/data/progress_class_entry.h"
#include "students/data/report_card_record.h"
#include <QProcess>

using namespace qm;
using namespace qm::test;

namespace {
// Starts a helper program and takes the first line it prints as its word that it has got far
// enough: "loaded", "ready" or "locked". Each test waits for that line before going on, so the
// order of steps between the processes rests on it and not on timing. The wait for output is
// limited to ten seconds.
void startHelper(QProcess& p, const QString& program, const QStringList& args, const QByteArray& said) {
    p.start(program, args);
    QVERIFY(p.waitForStarted());
    QVERIFY(p.waitForReadyRead(10000));
    // The trim drops the line ending, so the comparison holds for both "\n" and "\r\n".
    QCOMPARE(p.readLine().trimmed(), said);
}

// Ends a helper started by startHelper and checks its exit code and closing line. Closing the
// write channel gives the helper end of input after the newline already queued for it. The first
// line was taken by readLine earlier, so readAll holds just what came after it.
void finishHelper(QProcess& p, const QByteArray& result) {
    p.closeWriteChannel();
    QVERIFY(p.waitForFinished(20000));
    QCOMPARE(p.exitCode(), 0);
    QCOMPARE(p.readAll().trimmed(), result);
}

// Gives 14 pupils an 'A' on day 50, and the odd-numbered ones a 'T' on day 51. Pupil 3 therefore
// has one absence and one tardy, and pupil 4 one absence and none. The attendance checks below
// count on these numbers.
void writeDays(const Sandbox& sb) {
    RecordFile sdf(progressPath(sb, QStringLiteral("SDF.L")), 512);
    for (int n = 1; n <= 14; ++n)
        sdf.write(n, studentDataWithDays(QStringLiteral("Pupil"), {{50, 'A'}, {51, n % 2 ? 'T' : ' '}}));
}
} // namespace

// Each test works on a fresh Sandbox, with separate processes playing the other machine on the
// same files. Students are addressed by record number, counted from 1.
class TestProgressMachines : public QObject {
    Q_OBJECT
private slots:
    // Both read before either writes, then both write at once: the marks of the one and the
    // counts and dates of the other all stay.
    void recordAttendanceBesideGradeSave() {
        Sandbox sb;
        writeProgressSchool(sb);
        writeDays(sb);
        const QString roster = progressPath(sb, QStringLiteral("STUDENT.L"));
        QProcess grades, attendance;
        // Loads students 1 to 12 but changes three marks. In "7:2:77" the parts are the student,
        // the slot and the new mark, as the checks at the end of the test show.
        startHelper(grades, QStringLiteral(GRADE_SAVE_HELPER),
                    {roster, QStringLiteral("2"), QStringLiteral("1,2,3,4,5,6,7,8,9,10,11,12"), QStringLiteral("1:2:91"),
                     QStringLiteral("7:2:77"), QStringLiteral("12:2:62")},
                    "loaded");
        startHelper(attendance, QStringLiteral(PROGRESS_HELPER),
                    {QStringLiteral("attendance"), roster, progressPath(sb, QStringLiteral("PRREPORT.L")),
                     progressPath(sb, QStringLiteral("SDF.L")), QStringLiteral("2"), QStringLiteral("11-06-1998")},
                    "ready");
        // Both helpers have reported their data read by now, so whichever writes second holds a
        // copy from before the other's change. Writing whole records back from that copy would
        // undo the first one's work.
        grades.write("\n");
        attendance.write("\n");
        finishHelper(grades, "written 3 conflicts");
        // Attendance covers all 14 pupils from writeDays, two more than the grade helper loaded.
        finishHelper(attendance, "counted 14 stamped 14");
        for (int n = 1; n <= 14; ++n) {
            const ReportCardRecord r(rosterRecordBytes(sb, n));
            // Counts are two characters wide and left-aligned, so one absence reads "1 ".
            QCOMPARE(r.absences(2), QStringLiteral("1 "));
            QCOMPARE(r.tardies(2), n % 2 ? QStringLiteral("1 ") : QStringLiteral("0 "));
            // The first-quarter mark comes from the fixture and belongs to neither helper's
            // change, so it must come through both writes as it was.
            QCOMPARE(r.mark(2, ReportCardRecord::Q1Grade), QStringLiteral(" 88"));
            const ProgressReportRecord p(progressRecordBytes(sb, n));
            QCOMPARE(p.asOfDate(), QStringLiteral("11-06-1998"));
            // The int cast is there because QCOMPARE needs both sides to be of one type, and the
            // total is a 16-bit number.
            QCOMPARE(int(p.tardyTotal()), n % 2 ? 1 : 0);
        }
        QCOMPARE(ReportCardRecord(rosterRecordBytes(sb, 1)).mark(2, ReportCardRecord::Q2Grade), QStringLiteral("91 "));
        QCOMPARE(ReportCardRecord(rosterRecordBytes(sb, 7)).mark(2, ReportCardRecord::Q2Grade), QStringLiteral("77 "));
        QCOMPARE(ReportCardRecord(rosterRecordBytes(sb, 12)).mark(2, ReportCardRecord::Q2Grade), QStringLiteral("62 "));
    }

    // Algebra and Biology saved at once for the same six students: both courses' entries stand.
    void twoCourseSavesAtOnce() {
        Sandbox sb;
        writeProgressSchool(sb);
        const QString roster = progressPath(sb, QStringLiteral("STUDENT.L"));
        const QString progress = progressPath(sb, QStringLiteral("PRREPORT.L"));
        // Seven places for six students, so that the student number is the index; place 0 stays
        // unused.
        QByteArray before[7];
        for (int n = 1; n <= 6; ++n)
            before[n] = progressRecordBytes(sb, n);
        QStringList algebra{QStringLiteral("course"), roster, progress, QStringLiteral("2"), QStringLiteral("1,2,3,4,5,6")};
        QStringList biology{QStringLiteral("course"), roster, progress, QStringLiteral("3"), QStringLiteral("1,2,3,4,5,6")};
        for (int n = 1; n <= 6; ++n) {
            // Each change reads student:cell:text. A quarter has six cells, so cell 12 is the
            // status of quarter 3 and cell 17 its comment number. For student 1 the second text is
            // "1:17:41", which is comment 41.
            algebra << QStringLiteral("%1:12:D").arg(n) << QStringLiteral("%1:17:4%2").arg(n).arg(n);
            // Cells 6 and 18 are the status of quarters 2 and 4.
            biology << QStringLiteral("%1:6:F").arg(n) << QStringLiteral("%1:18:P").arg(n);
        }
        QProcess a, b;
        startHelper(a, QStringLiteral(PROGRESS_HELPER), algebra, "loaded");
        startHelper(b, QStringLiteral(PROGRESS_HELPER), biology, "loaded");
        a.write("\n");
        b.write("\n");
        finishHelper(a, "written 6");
        finishHelper(b, "written 6");
        for (int n = 1; n <= 6; ++n) {
            // The expected record is the old one with just the four changed fields put in, and all
            // its bytes are compared. Anything lost from the other course, or written outside
            // these fields, fails the test.
            QByteArray expected = before[n];
            expected[ProgressReportRecord::entryOffset(2, 3)] = 'D';
            // The comment number starts five bytes into the quarter's entry and takes two: for
            // slot 2, quarter 3 the entry is at 86 and the comment at 91.
            expected.replace(ProgressReportRecord::entryOffset(2, 3) + 5, 2, QStringLiteral("4%1").arg(n).toLatin1());
            expected[ProgressReportRecord::entryOffset(3, 2)] = 'F';
            expected[ProgressReportRecord::entryOffset(3, 4)] = 'P';
            QCOMPARE(progressRecordBytes(sb, n), expected);
        }
    }

    // A record held by the other machine: the save meets error 70, and its retry goes through
    // once the other machine lets go.
    void heldLockAndRetry_data() {
        QTest::addColumn<bool>("attendance");
        QTest::newRow("course save, progress record held") << false;
        QTest::newRow("Record Attendance, roster record held") << true;
    }
    void heldLockAndRetry() {
        QFETCH(bool, attendance);
        Sandbox sb;
        writeProgressSchool(sb);
        writeDays(sb);
        // The lock goes on the file the tested operation writes: the roster for attendance, the
        // progress file for a course save.
        const QString held = progressPath(sb, attendance ? QStringLiteral("STUDENT.L") : QStringLiteral("PRREPORT.L"));
        QProcess holder;
        // The arguments are the file, its record length and the record to hold, number 3. The lock
        // must be in place before the save starts, or no error would arise.
        startHelper(holder, QStringLiteral(LOCK_HOLDER), {held, attendance ? QStringLiteral("512") : QStringLiteral("384"), QStringLiteral("3")},
                    "locked");
        RecordFile roster(progressPath(sb, QStringLiteral("STUDENT.L")), ReportCardRecord::kLength);
        RecordFile progress(progressPath(sb, QStringLiteral("PRREPORT.L")), ProgressReportRecord::kLength);
        QList<int> errors;
        // Called when a record can't be had. It must wait for the holder to end before it returns
        // true, since true means try again at once and the lock has to be gone by then.
        auto retry = [&](const QepError& e) {
            errors << e.number();
            holder.write("\n"); // the other machine finishes
            holder.closeWriteChannel();
            holder.waitForFinished(10000);
            return true;
        };
        if (attendance) {
            // Days 50 and 51 lie between the bounds 45 and 90, so they count for quarter 2.
            const ProgressAttendanceResult r = recordProgressAttendance(roster, progress, progressPath(sb, QStringLiteral("SDF.L")),
                                                                        {0, 45, 90, 135, 180}, 2, QStringLiteral("11-06-1998"), {{}, retry});
            QCOMPARE(r.counted, 14);
            QCOMPARE(r.stamped, 14);
            // Student 3 is the one that was held, so this count shows that the retry wrote the
            // record and didn't skip it.
            QCOMPARE(ReportCardRecord(rosterRecordBytes(sb, 3)).absences(2), QStringLiteral("1 "));
        } else {
            // The held record 3 is the middle one of the three, so the save has a row to write
            // before it and one after it.
            QVector<ProgressClassRow> rows = loadClassRows(roster, progress, {2, 3, 4}, 2);
            for (ProgressClassRow& row : rows)
                row.Cells[0] = QStringLiteral("X");
            const ProgressSaveResult r = saveCourseEntries(roster, progress, 2, rows, {retry});
            QCOMPARE(r.written, 3);
            QVERIFY(!r.stopped);
            QCOMPARE(ProgressReportRecord(progressRecordBytes(sb, 3)).entry(2, 1).Status, QStringLiteral("X"));
        }
        // One entry means the callback ran once: the first retry was enough.
        QCOMPARE(errors, QList<int>{70});
    }

    // Giving up at the held record stops the save there: what was written before stays.
    void heldLockGivenUp() {
        Sandbox sb;
        writeProgressSchool(sb);
        QProcess holder;
        startHelper(holder, QStringLiteral(LOCK_HOLDER), {progressPath(sb, QStringLiteral("PRREPORT.L")), QStringLiteral("384"), QStringLiteral("3")},
                    "locked");
        RecordFile roster(progressPath(sb, QStringLiteral("STUDENT.L")), ReportCardRecord::kLength);
        RecordFile progress(progressPath(sb, QStringLiteral("PRREPORT.L")), ProgressReportRecord::kLength);
        QVector<ProgressClassRow> rows = loadClassRows(roster, progress, {2, 3, 4}, 2);
        for (ProgressClassRow& row : rows)
            row.Cells[0] = QStringLiteral("X");
        // Returning false gives up. The holder gets its newline after this call, so record 3 stays
        // locked for the whole save.
        const ProgressSaveResult r = saveCourseEntries(roster, progress, 2, rows, {[](const QepError&) { return false; }});
        holder.write("\n");
        holder.closeWriteChannel();
        // The holder must be gone before the last save below, which has no retry callback and has
        // to write record 3.
        QVERIFY(holder.waitForFinished(10000));
        QVERIFY(r.stopped);
        // Student 2 was written, student 3 was held, and student 4 was never reached, so its entry
        // still equals the fixture's.
        QCOMPARE(r.written, 1);
        QCOMPARE(ProgressReportRecord(progressRecordBytes(sb, 2)).entry(2, 1).Status, QStringLiteral("X"));
        QCOMPARE(ProgressReportRecord(progressRecordBytes(sb, 4)).entry(2, 1).Status, sampleProgressEntry(4, 2).Status);
        // The rows not written are still pending for the next save.
        QCOMPARE(saveCourseEntries(roster, progress, 2, rows).written, 2);
    }
};

// The moc include below is needed because the Q_OBJECT class is declared in a source file and not
// in a header.
QTEST_MAIN(TestProgressMachines)
#include "tst_progress_machines.moc"
