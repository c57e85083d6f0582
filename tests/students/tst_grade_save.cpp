// Saving grades: only the open course's mark row (or the homeroom counts) is replaced, only
// rows changed here are written, a row changed on another machine is not overwritten without
// asking and then only in the cells changed here, a row left after "No" is written by the next
// save, locks held elsewhere are waited for or given up without leaving a lock behind, and two
// processes saving other rows or other columns of one course lose nothing.
#include "base/record_file.h"
#include "base/safe_write.h"
#include "students/data/grade_save.h"
#include "test_support.h"
#include "tst_grade_fixture.h"
#include <QProcess>
#include <memory>

using namespace qm;
using namespace qm::test;

namespace {
using F = ReportCardRecord::MarkField;

// Five students of course 4 (slot 2; student 3 also in slot 5; student 5 not at all).
QString writeCourse(const Sandbox& sb) {
    const QString path = sb.path(QStringLiteral("STUDENT.L98"));
    QVector<Student> roster;
    // Student 3 has the course as "4" in slot 2 and as " 4" in slot 5, so finding it means looking
    // past the leading blank and choosing between two slots.
    for (int i = 1; i <= 5; ++i)
        roster << Student{QStringLiteral("Student %1").arg(i), QStringLiteral("7A"), QStringLiteral("1"),
                          {QStringLiteral("2"), i == 5 ? QStringLiteral("6") : QStringLiteral("4"), QStringLiteral("7"), QString(),
                           i == 3 ? QStringLiteral(" 4") : QString()}};
    writeRoster(path, roster);
    RecordFile f(path, ReportCardRecord::kLength);
    // A second pass fills in what Student has no field for. The 77 in slot 1 shows up a save that
    // hits the wrong mark row, and 80 plus the student number in slot 2 (81 for student 1, 85 for
    // student 5) shows up a mix-up of records.
    for (int n = 1; n <= 5; ++n) {
        QByteArray raw = f.read(n);
        raw[45] = 'x'; // the reserved bytes and the locker survive every save
        raw[301] = 'y';
        // The record is built from the patched bytes, so the raw() written below carries them
        // along with the fields set here.
        ReportCardRecord r(raw);
        r.setLockerNo(QStringLiteral("L%1").arg(n));
        r.setMark(1, F::Q1Grade, QStringLiteral("77"));
        r.setMark(2, F::Q1Grade, QStringLiteral("8%1").arg(n));
        r.setMark(2, F::Q4EffortConduct, QStringLiteral("GC"));
        r.setAbsences(1, QStringLiteral("3"));
        r.setTardies(4, QStringLiteral("12"));
        f.write(n, r.raw());
    }
    return path;
}

// The handle closes on return, so the rows are a snapshot. They carry what was read as well as the
// cells a test then edits, which is how a later save can tell a change made here from one made
// elsewhere.
QVector<ClassRow> load(const QString& path, int course, const QVector<int>& students) {
    RecordFile f(path, ReportCardRecord::kLength);
    return loadCourseRows(f, students, course);
}

// Opens the file anew for each call, so a test compares what is on disk and not what its own open
// handle holds.
QByteArray rawOf(const QString& path, int n) { return readStudent(path, n).raw(); }

// Changes one mark of a record as another machine's save would.
void otherMachineSets(const QString& path, int n, int slot, F field, const QString& v) {
    // Works through its own handle, closed on return. Rows loaded earlier learn nothing of the
    // change; the save has to find it by reading the record again.
    RecordFile f(path, ReportCardRecord::kLength);
    ReportCardRecord r(f.read(n));
    r.setMark(slot, field, v);
    f.write(n, r.raw());
}
} // namespace

// Qt Test runs each private slot as a test of its own, once per row of the matching _data slot if
// there is one. Each test makes its own Sandbox and files, so none depends on the order they run
// in. A failed QCOMPARE or QVERIFY returns from the slot at once, and the steps after it do not
// run.
class TestGradeSave : public QObject {
    Q_OBJECT
private slots:
    // A cell's place in marks is its column: 0, 2 and 4 are the Q1, Q2 and Q3 grades and 7 is
    // Q4EffortConduct. Grades come back padded to three characters, effort and conduct to two.
    void loadShowsTheCourseSlot() {
        Sandbox sb;
        const QString path = writeCourse(sb);
        const QVector<ClassRow> rows = load(path, 4, {1, 3, 5});
        QCOMPARE(int(rows[0].slotNo), 2);
        QCOMPARE(rows[0].marks[0], QStringLiteral("81 "));
        QCOMPARE(rows[0].marks[7], QStringLiteral("GC"));
        QCOMPARE(int(rows[1].slotNo), 5); // the later of two slots
        QCOMPARE(rows[1].marks[0], QStringLiteral("   "));
        // Slot 0 means that the student doesn't take the course. The cells are then filled to
        // their width with character 0xF8, and a save goes by that marker in the first cell.
        QCOMPARE(int(rows[2].slotNo), 0);
        QCOMPARE(rows[2].marks[0], QString(3, QChar(0xF8)));
        QCOMPARE(rows[2].marks[7], QString(2, QChar(0xF8)));
        // Course 1 is the homeroom: the same columns show counts in place of marks. Absences n
        // sits in column 2(n-1) and tardies n in the one after it, so absences 1 is column 0 and
        // tardies 4 is column 7. Column 8 has no count and stays blank.
        const QVector<ClassRow> home = load(path, 1, {1});
        QCOMPARE(home[0].marks[0], QStringLiteral("3  "));
        QCOMPARE(home[0].marks[7], QStringLiteral("12"));
        QCOMPARE(home[0].marks[8], QStringLiteral("   "));
    }

    void saveReplacesOnlyTheCourseRow() {
        Sandbox sb;
        const QString path = writeCourse(sb);
        const QByteArray before = rawOf(path, 1);
        QVector<ClassRow> rows = load(path, 4, {1});
        // Two characters go in, but the cell is three bytes wide: the save must keep the leading
        // blank and pad on the right, giving " 9 ".
        rows[0].marks[0] = QStringLiteral(" 9");
        rows[0].marks[11] = QStringLiteral("A+");
        RecordFile f(path, ReportCardRecord::kLength);
        const GradeSaveResult r = saveCourseRows(f, 4, rows);
        QCOMPARE(r.written, 1);
        const QByteArray after = rawOf(path, 1);
        // Within the 35 bytes looked at here, column 0 takes bytes 0 to 2 of the row and column 11
        // takes bytes 32 to 34.
        const int row = ReportCardRecord::markRowOffset(2);
        QCOMPARE(after.mid(row, 3), QByteArray(" 9 "));
        QCOMPARE(after.mid(row + 32, 3), QByteArray("A+ "));
        // Walks the whole 512-byte record and skips just the two edited cells. A neighbouring
        // cell, another slot's row, the locker or a reserved byte that moved fails with its
        // position.
        for (int i = 0; i < 512; ++i)
            if (i < row || (i >= row + 3 && i < row + 32) || i >= row + 35)
                QVERIFY2(after[i] == before[i], qPrintable(QStringLiteral("byte %1 changed").arg(i)));
        // Asked of the handle that did the save, while it is still open: closing it first would
        // prove nothing about the lock being given back.
        QVERIFY(!f.isLocked(1));
    }

    void laterSlotIsWritten() {
        Sandbox sb;
        const QString path = writeCourse(sb);
        QVector<ClassRow> rows = load(path, 4, {3});
        // The row was loaded from slot 5, the later of the two that hold course 4, and the save
        // has to go back to that same slot.
        rows[0].marks[0] = QStringLiteral("90");
        RecordFile f(path, ReportCardRecord::kLength);
        saveCourseRows(f, 4, rows);
        const ReportCardRecord r = readStudent(path, 3);
        QCOMPARE(r.mark(5, F::Q1Grade), QStringLiteral("90 "));
        QCOMPARE(r.mark(2, F::Q1Grade), QStringLiteral("83 ")); // the earlier slot keeps its marks
    }

    void homeroomCountsAreCut() {
        Sandbox sb;
        const QString path = writeCourse(sb);
        QVector<ClassRow> rows = load(path, 1, {2});
        // Counts are stored in two characters, so "123" is cut to "12" and "5" is padded to "5 ".
        // Columns 2 and 3 are absences 2 and tardies 2.
        rows[0].marks[2] = QStringLiteral("123");
        rows[0].marks[3] = QStringLiteral("5");
        RecordFile f(path, ReportCardRecord::kLength);
        QCOMPARE(saveCourseRows(f, 1, rows).written, 1);
        const ReportCardRecord r = readStudent(path, 2);
        QCOMPARE(r.absences(2), QStringLiteral("12"));
        QCOMPARE(r.tardies(2), QStringLiteral("5 "));
        // The counts not edited, and the marks of an ordinary course in the same record, must come
        // through a homeroom save as they were.
        QCOMPARE(r.absences(1), QStringLiteral("3 "));
        QCOMPARE(r.tardies(4), QStringLiteral("12"));
        QCOMPARE(r.mark(2, F::Q1Grade), QStringLiteral("82 "));
    }

    void notTakenAndUnchangedRowsAreLeft() {
        Sandbox sb;
        const QString path = writeCourse(sb);
        // One row for each way to be passed over: student 1 is changed only elsewhere, student 2
        // only in trailing blanks ("82" against the loaded "82 "), and student 5 doesn't take the
        // course.
        QVector<ClassRow> rows = load(path, 4, {1, 2, 5});
        rows[2].marks[3] = QStringLiteral("99"); // typed over the marker but not in the first cell
        rows[1].marks[0] = QStringLiteral("82"); // only the blanks differ from " 82"-style text
        // Another machine saves student 1 meanwhile; this machine changed nothing there.
        otherMachineSets(path, 1, 2, F::Q2Grade, QStringLiteral("70"));
        const QByteArray one = rawOf(path, 1), two = rawOf(path, 2), five = rawOf(path, 5);
        RecordFile f(path, ReportCardRecord::kLength);
        const GradeSaveResult r = saveCourseRows(f, 4, rows);
        QCOMPARE(r.written, 0);
        // Students 1 and 2 count as unchanged. A change made elsewhere to a row left alone here is
        // no conflict, so it needs no question and must not be undone by writing the old values
        // back.
        QCOMPARE(r.unchanged, 2);
        // Column 3 of student 5 was edited, but the first cell still holds the marker, so the row
        // counts as not taken and the 99 is dropped.
        QCOMPARE(r.notTaken, 1);
        QCOMPARE(rawOf(path, 1), one);
        QCOMPARE(rawOf(path, 2), two);
        QCOMPARE(rawOf(path, 5), five);
    }

    void changeMadeElsewhereIsNotOverwrittenWithoutAsking_data() {
        QTest::addColumn<bool>("overwrite");
        QTest::newRow("kept") << false;
        QTest::newRow("replaced") << true;
    }
    void changeMadeElsewhereIsNotOverwrittenWithoutAsking() {
        QFETCH(bool, overwrite);
        Sandbox sb;
        const QString path = writeCourse(sb);
        QVector<ClassRow> rows = load(path, 4, {1, 2});
        // Both machines change the same cell of student 1, column 2 being Q2Grade. Student 2 is
        // changed only here, so that row must be written whatever the answer is.
        rows[0].marks[2] = QStringLiteral("95");
        rows[1].marks[2] = QStringLiteral("96");
        otherMachineSets(path, 1, 2, F::Q2Grade, QStringLiteral("70"));
        QVector<int> asked;
        GradeSaveHooks hooks;
        // Called with the students whose rows changed on both sides. Keeping the list lets the
        // test check that student 2 is not asked about.
        hooks.overwriteConflicts = [&](const QVector<int>& p) {
            asked = p;
            return overwrite;
        };
        RecordFile f(path, ReportCardRecord::kLength);
        const GradeSaveResult r = saveCourseRows(f, 4, rows, hooks);
        QCOMPARE(asked, QVector<int>{1});
        QCOMPARE(readStudent(path, 1).mark(2, F::Q2Grade), overwrite ? QStringLiteral("95 ") : QStringLiteral("70 "));
        QCOMPARE(readStudent(path, 2).mark(2, F::Q2Grade), QStringLiteral("96 "));
        QCOMPARE(r.written, overwrite ? 2 : 1);
        // A conflict answered with "Yes" is an ordinary written row; only those refused are listed
        // in conflicts.
        QCOMPARE(r.conflicts, overwrite ? QVector<int>{} : QVector<int>{1});
    }

    // Another machine saved one cell of a row; this screen changed another. "Yes" writes only
    // the cell changed here: the other machine's cell stays, not the value shown here.
    void yesReplacesOnlyTheCellsChangedHere() {
        Sandbox sb;
        const QString path = writeCourse(sb);
        QVector<ClassRow> rows = load(path, 4, {1, 2});
        // Column 4, Q3Grade, is changed here while Q2Grade and Q4EffortConduct change elsewhere.
        // No cell is changed twice, yet the row as a whole is in conflict, so the hook is still
        // called.
        rows[0].marks[4] = QStringLiteral("B+");
        otherMachineSets(path, 1, 2, F::Q2Grade, QStringLiteral("70"));
        otherMachineSets(path, 1, 2, F::Q4EffortConduct, QStringLiteral("XY"));
        GradeSaveHooks hooks;
        hooks.overwriteConflicts = [](const QVector<int>&) { return true; };
        RecordFile f(path, ReportCardRecord::kLength);
        const GradeSaveResult r = saveCourseRows(f, 4, rows, hooks);
        // Only student 1 counts: student 2 was loaded but not edited.
        QCOMPARE(r.written, 1);
        QVERIFY(r.conflicts.isEmpty());
        const ReportCardRecord rec = readStudent(path, 1);
        QCOMPARE(rec.mark(2, F::Q3Grade), QStringLiteral("B+ "));
        QCOMPARE(rec.mark(2, F::Q2Grade), QStringLiteral("70 "));
        QCOMPARE(rec.mark(2, F::Q4EffortConduct), QStringLiteral("XY"));
        QCOMPARE(rec.mark(2, F::Q1Grade), QStringLiteral("81 "));
        QCOMPARE(rows[0].marks[2], QStringLiteral("70 ")); // the row shows what was written
    }

    // After "No" the row shows what the other machine saved with the change made here kept,
    // and the next save writes that change (it used to meet the same question forever).
    void afterNoTheNextSaveWrites() {
        Sandbox sb;
        const QString path = writeCourse(sb);
        QVector<ClassRow> rows = load(path, 4, {1, 2});
        // Student 2 is edited too but not touched elsewhere, which shows that a "No" for one row
        // does not hold back the others.
        rows[0].marks[4] = QStringLiteral("B+");
        rows[1].marks[4] = QStringLiteral("C");
        otherMachineSets(path, 1, 2, F::Q2Grade, QStringLiteral("70"));
        int asked = 0;
        GradeSaveHooks hooks;
        hooks.overwriteConflicts = [&](const QVector<int>&) {
            ++asked;
            return false;
        };
        RecordFile f(path, ReportCardRecord::kLength);
        const GradeSaveResult first = saveCourseRows(f, 4, rows, hooks);
        QCOMPARE(first.conflicts, QVector<int>{1});
        QCOMPARE(first.written, 1);
        QCOMPARE(readStudent(path, 1).mark(2, F::Q3Grade), QStringLiteral("   "));
        QCOMPARE(rows[0].marks[2], QStringLiteral("70 "));
        QCOMPARE(rows[0].marks[4], QStringLiteral("B+"));
        // The refused row takes the record now on disk as its new starting point, with the local
        // edit on top, so it still counts as changed. The written row starts afresh from what was
        // saved and no longer does.
        QVERIFY(rowChanged(rows[0], 4));
        QVERIFY(!rowChanged(rows[1], 4));

        const GradeSaveResult second = saveCourseRows(f, 4, rows, hooks);
        // Still 1 after the second save: the first answer already brought in the other machine's
        // 70, so nothing on disk differs from the new starting point and there is nothing to ask.
        QCOMPARE(asked, 1);
        QCOMPARE(second.written, 1);
        QVERIFY(second.conflicts.isEmpty());
        QCOMPARE(readStudent(path, 1).mark(2, F::Q3Grade), QStringLiteral("B+ "));
        QCOMPARE(readStudent(path, 1).mark(2, F::Q2Grade), QStringLiteral("70 "));
    }

    // Two machines, each typing its own quarter's column of one course for every student and
    // saving, round after round, answering the question each way. No cell may be lost.
    void twoMachinesEachOwningOneColumn_data() {
        QTest::addColumn<QString>("answer");
        QTest::newRow("answered Yes") << QStringLiteral("yes");
        QTest::newRow("answered No, then saved again") << QStringLiteral("no");
    }
    void twoMachinesEachOwningOneColumn() {
        QFETCH(QString, answer);
        Sandbox sb;
        const QString path = sb.path(QStringLiteral("STUDENT.L98"));
        QVector<Student> roster;
        // Each student has course 4 alone, in slot 1, so the final check below reads slot 1 and
        // not slot 2 as in the other tests.
        for (int i = 1; i <= 10; ++i)
            roster << Student{QStringLiteral("Student %1").arg(i), QStringLiteral("7A"), QStringLiteral("1"), {QStringLiteral("4")}};
        writeRoster(path, roster);
        const QString students = QStringLiteral("1,2,3,4,5,6,7,8,9,10");
        constexpr int kRounds = 300;
        QProcess a, b;
        // The arguments after the students are the column to type in, the number of rounds and the
        // answer to a conflict. The first process owns column 0, Q1Grade, and the second column 2,
        // Q2Grade, so the two share rows but never a cell.
        a.start(QStringLiteral(GRADE_SAVE_HELPER), {QStringLiteral("stress"), path, QStringLiteral("4"), students, QStringLiteral("0"),
                                                    QString::number(kRounds), answer});
        b.start(QStringLiteral(GRADE_SAVE_HELPER), {QStringLiteral("stress"), path, QStringLiteral("4"), students, QStringLiteral("2"),
                                                    QString::number(kRounds), answer});
        long saves = 0, lost = 0, conflicts = 0, pending = 0;
        QStringList last, reports;
        // Both processes are already running here; the loop only collects them in turn. The order
        // matters: it puts the first process's last value in last[0] and the second's in last[1],
        // which the check on disk relies on.
        for (QProcess* p : {&a, &b}) {
            QVERIFY(p->waitForStarted());
            QVERIFY(p->waitForFinished(240000));
            // The report is read by position, labels and values taking turns, so line breaks and
            // double blanks have to be folded before the split. Otherwise the numbers would not
            // sit at 3, 5, 7 and 11.
            const QString report = QString::fromLatin1(p->readAllStandardOutput()).simplified();
            const QStringList out = report.split(u' ');
            QCOMPARE(p->exitCode(), 0);
            QCOMPARE(out.value(0), QStringLiteral("rounds"));
            saves += out.value(3).toLong();
            conflicts += out.value(5).toLong();
            lost += out.value(7).toLong();
            last << out.value(9);
            pending += out.value(11).toLong();
            reports << report;
        }
        // What is on disk at the end: each column holds its owner's last value.
        for (int n = 1; n <= 10; ++n) {
            const ReportCardRecord r = readStudent(path, n);
            // Pairs each column with the index of its owner in last. The cell is trimmed first
            // because the record pads it to three characters.
            for (const auto& [column, owner] : {std::pair{F::Q1Grade, 0}, std::pair{F::Q2Grade, 1}}) {
                const QString seen = r.mark(1, column).trimmed();
                if (seen != last[owner]) {
                    ++lost;
                    reports << QStringLiteral("at the end student %1 column %2 holds %3").arg(n).arg(int(column)).arg(seen);
                }
            }
        }
        qInfo("two processes, %d rounds each, answered %s: %ld row saves, %ld rows asked about, %ld lost cells, %ld rows left unsaved",
              kRounds, qPrintable(answer), saves, conflicts, lost, pending);
        // The full reports are printed before the checks below, since a failed QCOMPARE leaves the
        // test at once.
        if (lost || pending)
            for (const QString& r : std::as_const(reports))
                qInfo("%s", qPrintable(r));
        QCOMPARE(pending, 0L);
        QCOMPARE(lost, 0L);
        // Guards against a run that loses nothing because it saved nothing: 2 processes, 300
        // rounds and 10 students make at least 6000 row saves.
        QVERIFY(saves >= 2L * kRounds * 10);
    }

    void courseMovedAwayIsNotWritten() {
        Sandbox sb;
        const QString path = writeCourse(sb);
        QVector<ClassRow> rows = load(path, 4, {1});
        rows[0].marks[0] = QStringLiteral("60");
        {
            // The block closes this handle before the record is read again and the save opens its
            // own.
            RecordFile f(path, ReportCardRecord::kLength);
            ReportCardRecord r(f.read(1));
            r.setCourseNo(2, QStringLiteral("9")); // the roster editor gave the slot another course
            f.write(1, r.raw());
        }
        // Taken after the slot was changed, so the comparison shows that the save itself added
        // nothing. The slot remembered from loading is not enough: it now belongs to course 9, and
        // the 60 would land in that course's marks.
        const QByteArray before = rawOf(path, 1);
        RecordFile f(path, ReportCardRecord::kLength);
        const GradeSaveResult r = saveCourseRows(f, 4, rows);
        QCOMPARE(r.noSlot, QVector<int>{1});
        QCOMPARE(rawOf(path, 1), before);
    }

    // Another machine rewrote the roster whole (a pack and sort renumbers it) after this screen
    // read the course, before the save or while the save waited for that run's lock: nothing goes
    // into the old copy held open here, and the rows stay pending for the file opened again.
    void rosterReplacedWholeIsNotWrittenInto_data() {
        QTest::addColumn<bool>("whileWaiting");
        QTest::newRow("replaced before the save") << false;
        QTest::newRow("replaced while the save waited") << true;
    }
    void rosterReplacedWholeIsNotWrittenInto() {
        QFETCH(bool, whileWaiting);
        Sandbox sb;
        const QString path = writeCourse(sb);
        QVector<ClassRow> rows = load(path, 4, {1, 2});
        rows[0].marks[2] = QStringLiteral("95");
        rows[1].marks[2] = QStringLiteral("96");
        const QByteArray before = sb.readBytes(QStringLiteral("STUDENT.L98"));
        // Opened before the replacement, so this handle keeps pointing at the old copy even after
        // the path leads to the new one.
        RecordFile f(path, ReportCardRecord::kLength);
        // The other machine's run holds the whole file's lock until its new copy is in place.
        std::unique_ptr<FileLock> run;
        if (whileWaiting)
            run = std::make_unique<FileLock>(path, QStringLiteral("STUDENT.L98"));
        else
            QVERIFY(replaceFileByRename(path));
        QList<int> errors;
        GradeSaveHooks hooks;
        // Error 70 is the lock held by the other run, error 75 the finding that the file was
        // replaced. On 70 the new copy goes in place first and the lock is released after, as a
        // real run would do; swapping the two would let the save in while the old file still
        // stood. Any other error ends the save.
        hooks.retry = [&](const QepError& e) {
            errors << e.number();
            if (e.number() != 70)
                return false;
            replaceFileByRename(path);
            run.reset();
            return true;
        };
        const GradeSaveResult r = saveCourseRows(f, 4, rows, hooks);
        // With waiting, the retry after 70 gets the lock and only then meets 75, so the check for
        // a replaced file has to come after the lock is held. The parentheses keep the comma in
        // {70, 75} from splitting the macro's arguments.
        QCOMPARE(errors, whileWaiting ? QList<int>({70, 75}) : QList<int>{75});
        QVERIFY(r.stopped);
        QCOMPARE(r.written, 0);
        QCOMPARE(f.read(1), before.left(ReportCardRecord::kLength)); // the old copy
        QCOMPARE(sb.readBytes(QStringLiteral("STUDENT.L98")), before);
        // Both edits must survive the stopped save, or the second save below would have nothing to
        // write.
        QVERIFY(rowChanged(rows[0], 4) && rowChanged(rows[1], 4));
        QVERIFY(!f.isLocked(1));

        // Opening the same object again moves it to the new file, and the same rows can then be
        // saved with no reload.
        f.open(path, ReportCardRecord::kLength);
        QCOMPARE(saveCourseRows(f, 4, rows).written, 2);
        QCOMPARE(readStudent(path, 1).mark(2, F::Q2Grade), QStringLiteral("95 "));
        QCOMPARE(readStudent(path, 2).mark(2, F::Q2Grade), QStringLiteral("96 "));
    }

    void lockHeldElsewhere_data() {
        QTest::addColumn<bool>("wait");
        QTest::newRow("waits and saves") << true;
        QTest::newRow("given up") << false;
    }
    void lockHeldElsewhere() {
        QFETCH(bool, wait);
        Sandbox sb;
        const QString path = writeCourse(sb);
        QVector<ClassRow> rows = load(path, 4, {1, 2, 3});
        for (ClassRow& r : rows)
            r.marks[4] = QStringLiteral("88");
        QProcess holder;
        // The helper keeps the record of student 2 locked until it gets a line, so the lock falls
        // in the middle of the three rows to save.
        holder.start(QStringLiteral(LOCK_HOLDER), {path, QStringLiteral("512"), QStringLiteral("2")});
        QVERIFY(holder.waitForStarted());
        // The save may start only after the helper reports its lock; otherwise it could slip
        // through before there is anything to wait for.
        QVERIFY(holder.waitForReadyRead(10000));
        QCOMPARE(holder.readLine().trimmed(), QByteArray("locked"));

        QList<int> errors;
        GradeSaveHooks hooks;
        hooks.retry = [&](const QepError& e) {
            errors << e.number();
            if (!wait)
                return false;
            holder.write("\n"); // the other machine finishes its save
            holder.closeWriteChannel();
            holder.waitForFinished(10000);
            return true;
        };
        RecordFile f(path, ReportCardRecord::kLength);
        const GradeSaveResult r = saveCourseRows(f, 4, rows, hooks);
        QCOMPARE(errors, QList<int>{70});
        QCOMPARE(r.stopped, !wait);
        // Rows are saved in order. Giving up at student 2 leaves student 1 written and student 3
        // untried, hence 1; waiting gets all 3 through.
        QCOMPARE(r.written, wait ? 3 : 1);
        QCOMPARE(readStudent(path, 3).mark(5, F::Q3Grade), wait ? QStringLiteral("88 ") : QStringLiteral("   "));
        // Giving up must not leave any of the three locked, neither the row that was refused nor
        // the one saved before it.
        for (int n = 1; n <= 3; ++n)
            QVERIFY(!f.isLocked(n));
        if (!wait) {
            holder.write("\n");
            holder.closeWriteChannel();
            QVERIFY(holder.waitForFinished(10000));
            // A second save writes only what is still pending.
            const GradeSaveResult again = saveCourseRows(f, 4, rows);
            // Student 1 was written by the first save and counts as unchanged now, so just
            // students 2 and 3 remain.
            QCOMPARE(again.written, 2);
            QVERIFY(again.conflicts.isEmpty());
        }
    }

    void twoMachinesSaveOtherRowsOfOneCourse() {
        Sandbox sb;
        const QString path = writeCourse(sb);
        const QString students = QStringLiteral("1,2,3,4");
        QProcess a, b;
        // Each edit is given as student:column:value, so "3:0:93" types 93 in the Q1 grade of
        // student 3. The two processes load the same four students but edit odd and even ones.
        a.start(QStringLiteral(GRADE_SAVE_HELPER), {path, QStringLiteral("4"), students, QStringLiteral("1:0:91"), QStringLiteral("3:0:93")});
        b.start(QStringLiteral(GRADE_SAVE_HELPER), {path, QStringLiteral("4"), students, QStringLiteral("2:0:92"), QStringLiteral("4:0:94")});
        for (QProcess* p : {&a, &b}) {
            QVERIFY(p->waitForStarted());
            QVERIFY(p->waitForReadyRead(10000));
            QCOMPARE(p->readLine().trimmed(), QByteArray("loaded"));
        }
        // Both read the course before either saves, then both save at once.
        a.write("\n");
        b.write("\n");
        for (QProcess* p : {&a, &b}) {
            p->closeWriteChannel();
            QVERIFY(p->waitForFinished(20000));
            QCOMPARE(p->exitCode(), 0);
            // The list of conflicts after the word is empty: rows saved by the other process were
            // not edited here and raise no question.
            QCOMPARE(p->readAll().trimmed(), QByteArray("written 2 conflicts"));
        }
        QCOMPARE(readStudent(path, 1).mark(2, F::Q1Grade), QStringLiteral("91 "));
        QCOMPARE(readStudent(path, 2).mark(2, F::Q1Grade), QStringLiteral("92 "));
        // Student 3 again goes to slot 5, the later slot of the course.
        QCOMPARE(readStudent(path, 3).mark(5, F::Q1Grade), QStringLiteral("93 "));
        QCOMPARE(readStudent(path, 4).mark(2, F::Q1Grade), QStringLiteral("94 "));
    }

    void twoMachinesChangeOneRow() {
        Sandbox sb;
        const QString path = writeCourse(sb);
        QProcess a, b;
        a.start(QStringLiteral(GRADE_SAVE_HELPER), {path, QStringLiteral("4"), QStringLiteral("1,2"), QStringLiteral("1:0:60")});
        b.start(QStringLiteral(GRADE_SAVE_HELPER), {path, QStringLiteral("4"), QStringLiteral("1,2"), QStringLiteral("1:0:70"),
                                                    QStringLiteral("2:0:72")});
        for (QProcess* p : {&a, &b}) {
            QVERIFY(p->waitForStarted());
            QVERIFY(p->waitForReadyRead(10000));
            // Takes the "loaded" line out of the output, so that the readAll below sees the result
            // line alone.
            p->readLine();
        }
        // The first process saves and ends before the second is told to go on. Both loaded student
        // 1 beforehand, so the second is sure to meet the conflict, whatever the timing.
        a.write("\n");
        a.closeWriteChannel();
        QVERIFY(a.waitForFinished(20000));
        b.write("\n");
        b.closeWriteChannel();
        QVERIFY(b.waitForFinished(20000));
        // One row written, student 2, and then the number of the student in conflict, 1. The 60
        // saved first stays and the 70 is held back.
        QCOMPARE(b.readAll().trimmed(), QByteArray("written 1 conflicts 1"));
        QCOMPARE(readStudent(path, 1).mark(2, F::Q1Grade), QStringLiteral("60 "));
        QCOMPARE(readStudent(path, 2).mark(2, F::Q1Grade), QStringLiteral("72 "));
    }
};

// The class is declared in this source file and not in a header, so its meta-object code has to be
// included here, below the full class, for the program to link.
QTEST_MAIN(TestGradeSave)
#include "tst_grade_save.moc"
