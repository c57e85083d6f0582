// The calendar save: inserted and deleted days carry the day files (and class absence files)
// and every student's day string with their dates, every other byte as it was; collisions
// are refused before anything moves; a deleted day's own file is set aside only when the
// person agrees; a failure part-way puts the year back as it was; the after-school calendar
// moves its own files and roster only. Also the editor's quarter ends and its edit log.
#include "afterschool/data/after_school_student.h"
#include "attendance/calendar_model.h"
#include "attendance_fixture.h"
#include "base/text_file.h"
#include <QProcess>

using namespace qm;
using namespace qm::test;

namespace {
using DayMap = QMap<int, int>; // file number -> the day it was written for

// The day string after the edits, position by position.
QString expectedDays(QString days, const QStringList& edits) {
    // Edits apply in list order, each to the string the one before it left, so a number counts in
    // the calendar as already edited. "I30" then "D12" leaves the blank of the insert at position
    // 29.
    for (const QString& e : edits) {
        const int s = e.mid(1).toInt();
        // The day string has 185 positions, so an edit beyond them leaves it alone; the rows with
        // "D187" and "I186" rely on this.
        if (s > 185)
            continue;
        QString next;
        // Positions count from 1 as the days do, and the string from 0. For "I5", position 5 is a
        // blank, position 6 takes old day 5, and old day 185 drops off the end. For "D5", position
        // 5 takes old day 6 and position 185 becomes a blank.
        for (int k = 1; k <= 185; ++k) {
            if (e[0] == u'I')
                next += k < s ? days[k - 1] : k == s ? QChar(u' ') : days[k - 2];
            else
                next += k < s ? days[k - 1] : k < 185 ? days[k] : QChar(u' ');
        }
        days = next;
    }
    return days;
}

// The map for files that have not moved: each number still holds the day it was written for.
DayMap identity(const QList<int>& days) {
    DayMap m;
    for (int d : days)
        m.insert(d, d);
    return m;
}

// Both ends are included, so range(1, 4) gives 1, 2, 3, 4; a start above the end gives an empty
// list.
QList<int> range(int from, int to) {
    QList<int> l;
    for (int d = from; d <= to; ++d)
        l << d;
    return l;
}

// A school year 98 with three students (the second a free record) and day files.
struct Year {
    // Members are built in the order declared, so the sandbox exists before the records and the
    // model, and is destroyed after them.
    Sandbox sb;
    QVector<QByteArray> records;
    CalendarModel model{CalendarKind::Attendance, QString(), kYear};

    // The model is loaded last because the calendar it reads has to be on disk by then.
    explicit Year(const QList<int>& dayFiles, const QList<int>& classFiles = {}) {
        DayDateCalendar cal = weekdayCalendar();
        cal.write(QStringLiteral("DAYDATE.L98"));
        records = {studentBytes(1, QStringLiteral("Abbott, Rue"), patternDays(1)),
                   studentBytes(2, QString(), QString(185, u' ')),
                   studentBytes(3, QStringLiteral("Zeller, Ida \xC9"), patternDays(7))};
        writeStudents(QStringLiteral("SDF.L98"), records);
        writeDayFiles(sb.path(QStringLiteral("ABS98")), QStringLiteral("ABSTARDY."), dayFiles);
        writeDayFiles(sb.path(QStringLiteral("ABS98")), QStringLiteral("ClassAbs."), classFiles);
        model.load();
    }
    // Edits are written as "I" or "D" with a day counted from 1, while the model counts cells from
    // 0: "D12" deletes cell 11.
    void edit(const QStringList& edits) {
        for (const QString& e : edits) {
            const int cell = e.mid(1).toInt() - 1;
            QVERIFY(e[0] == u'I' ? model.insertDay(cell) : model.deleteDay(cell));
        }
    }
    DayMap files(const QString& prefix = QStringLiteral("ABSTARDY.")) const {
        return dayFilesIn(sb.path(QStringLiteral("ABS98")), prefix);
    }
    // Every byte of every record: the day strings as expected, the rest as written.
    void checkRecords(const QStringList& edits) const {
        // Records are numbered from 1 in the file and from 0 in the list. The free record 2 is
        // checked like the others, so its blank day string has to stay blank.
        for (int n = 1; n <= records.size(); ++n) {
            const QByteArray now = readRecord(QStringLiteral("SDF.L98"), n);
            const QByteArray was = records[n - 1];
            // The day string takes 185 bytes from offset 322, so 507 is the first byte after it.
            // The bytes on either side are compared raw, which would show a name re-encoded on the
            // way, such as the one with \xC9 in record 3.
            QCOMPARE(now.left(322), was.left(322));
            QCOMPARE(now.mid(507), was.mid(507));
            const QString days = fromStored(was.mid(322, 185));
            QCOMPARE(fromStored(now.mid(322, 185)), expectedDays(days, edits));
        }
    }
    QByteArray calendarBytes() const { return sb.readBytes(QStringLiteral("DAYDATE.L98")); }
};
} // namespace

class TestCalendarSave : public QObject {
    Q_OBJECT
private slots:
    // The "after" column maps each file number on disk after the save to the day its contents were
    // written for, so it catches a wrong file under a right name as well as a missing one.
    void renamesAndShifts_data() {
        QTest::addColumn<QList<int>>("files");
        QTest::addColumn<QStringList>("edits");
        QTest::addColumn<DayMap>("after");
        // Files 1 to 9 stay; the file of day 11 becomes number 10, and so on to day 20, which
        // becomes 19.
        DayMap del10 = identity(range(1, 9));
        for (int d = 11; d <= 20; ++d)
            del10.insert(d - 1, d);
        QTest::newRow("delete 10, no file of its own") << (range(1, 9) + range(11, 20)) << QStringList{"D10"} << del10;
        // File 5 moves to 6 and file 20 to 21, which leaves no file numbered 5.
        DayMap ins5 = identity(range(1, 4));
        for (int d = 5; d <= 20; ++d)
            ins5.insert(d + 1, d);
        QTest::newRow("insert 5") << range(1, 20) << QStringList{"I5"} << ins5;
        QTest::newRow("insert 1") << range(1, 3) << QStringList{"I1"} << DayMap{{2, 1}, {3, 2}, {4, 3}};
        QTest::newRow("delete 1") << range(2, 4) << QStringList{"D1"} << DayMap{{1, 2}, {2, 3}, {3, 4}};
        // Two edits that partly cancel out: the files of days 13 to 29 come down by one, while
        // those of days 30 to 40 go up for the insert and down again for the delete. Number 29
        // ends without a file.
        DayMap two = identity(range(1, 11) + range(30, 40));
        for (int d = 13; d <= 29; ++d)
            two.insert(d - 1, d);
        QTest::newRow("insert 30 then delete 12") << (range(1, 11) + range(13, 40)) << QStringList{"I30", "D12"} << two;
        // No file moves, but the day strings still change at positions 40 and 41, which
        // checkRecords follows.
        QTest::newRow("past the last file") << range(1, 20) << QStringList{"D40", "I41"} << identity(range(1, 20));
        // The calendar has 190 cells, so the model accepts these edits although the day strings
        // end at 185.
        QTest::newRow("past day 185") << range(1, 20) << QStringList{"D187", "I186"} << identity(range(1, 20));
        QTest::newRow("no edit") << range(1, 5) << QStringList{} << identity(range(1, 5));
    }
    void renamesAndShifts() {
        QFETCH(QList<int>, files);
        QFETCH(QStringList, edits);
        QFETCH(DayMap, after);
        Year y(files);
        y.edit(edits);
        const CalendarSaveResult r = y.model.save();
        QVERIFY2(r.saved, qPrintable(r.failure));
        QCOMPARE(y.files(), after);
        y.checkRecords(edits);
        const QByteArray cal = y.calendarBytes();
        // One line of quarter ends and 190 day lines, each closed by CR LF.
        QCOMPARE(cal.count("\r\n"), 191);
        QCOMPARE(splitStoredLines(cal), y.model.fileLines());
    }

    // The class absence files of a day move with its attendance file.
    void classAbsenceFilesMoveToo() {
        // Day 9 has a class absence file but no attendance file, so it shows that the class files
        // move without a partner. Day 1 has no file, so its deletion leaves nothing to set aside.
        Year y(range(2, 5), {2, 4, 9});
        y.edit({"D1"});
        const CalendarSaveResult r = y.model.save();
        QVERIFY2(r.saved, qPrintable(r.failure));
        QCOMPARE(y.files(), (DayMap{{1, 2}, {2, 3}, {3, 4}, {4, 5}}));
        QCOMPARE(y.files(QStringLiteral("ClassAbs.")), (DayMap{{1, 2}, {3, 4}, {8, 9}}));
    }

    // A new calendar keeps day files and day strings as they are.
    void newCalendarMovesNothing() {
        Year y(range(1, 20));
        y.model.setNewCalendarStarted(true);
        y.model.startNewCalendar(fndn(98, 9, 8));
        // Day 3 has a file of its own, and the save still goes through with no hook given, because
        // these edits do not touch the day files.
        y.edit({"I5", "D3"});
        QVERIFY(y.model.save().saved);
        QCOMPARE(y.files(), identity(range(1, 20)));
        y.checkRecords({});
        QCOMPARE(splitStoredLines(y.calendarBytes()).value(1), QStringLiteral("09-08-1998"));
    }

    // A file left past day 185 by an earlier insert stands in the way: nothing changes.
    void collisionIsRefused() {
        // Inserting day 100 would turn file 185 into 186, a number already taken.
        Year y(range(180, 186));
        const QByteArray calendar = y.calendarBytes();
        y.edit({"I100"});
        const CalendarSaveResult r = y.model.save();
        QVERIFY(!r.saved);
        QVERIFY2(r.failure.contains(QStringLiteral("ABS98\\ABSTARDY.186")), qPrintable(r.failure));
        QVERIFY(r.failure.contains(QStringLiteral("Nothing was changed")));
        QCOMPARE(y.files(), identity(range(180, 186)));
        y.checkRecords({});
        QCOMPARE(y.calendarBytes(), calendar);
    }

    void deletedDayWithItsOwnFile_data() {
        QTest::addColumn<bool>("agree");
        QTest::newRow("set aside") << true;
        QTest::newRow("declined") << false;
    }
    // One body serves both answers. With the name ending in .DEL already in use, the file of day
    // 12 has to be offered the next free one, .DEL2.
    void deletedDayWithItsOwnFile() {
        QFETCH(bool, agree);
        Year y(range(10, 14));
        y.sb.writeBytes(QStringLiteral("ABS98/ABSTARDY.12.DEL"), "1001A\r\n"); // set aside before
        const QByteArray calendar = y.calendarBytes();
        y.edit({"D12"});
        // All arguments of a call go into one flat list, so a single comparison also proves that
        // the hook was called just once.
        QStringList asked;
        CalendarSaveHooks hooks;
        hooks.setAsideDeletedDay = [&](int day, const QString& md, const QStringList& files, const QStringList& aside) {
            asked << QString::number(day) << md << files << aside;
            return agree;
        };
        const CalendarSaveResult r = y.model.save(hooks);
        // The calendar starts on 09-01-1998, a Tuesday, and counts weekdays: days 1 to 4 end on
        // 09-04, days 5 to 9 on 09-11, and day 12 falls on 09-16.
        QCOMPARE(asked, (QStringList{"12", "09-16", "ABS98\\ABSTARDY.12", "ABS98\\ABSTARDY.12.DEL2"}));
        QCOMPARE(r.saved, agree);
        // A refusal by the person is reported as cancelled.
        QCOMPARE(r.cancelled, !agree);
        if (agree) {
            // Number 12 now holds the file written for day 13; the one written for day 12 is no
            // longer among the day files.
            QCOMPARE(y.files(), (DayMap{{10, 10}, {11, 11}, {12, 13}, {13, 14}}));
            QVERIFY(QFile::exists(y.sb.path(QStringLiteral("ABS98/ABSTARDY.12.DEL2"))));
            y.checkRecords({"D12"});
        } else {
            QCOMPARE(y.files(), identity(range(10, 14)));
            y.checkRecords({});
            QCOMPARE(y.calendarBytes(), calendar);
        }
    }

    // The calendar cannot be written after the files moved and the strings shifted: all of it
    // goes back.
    void failureAtTheEndUndoesEverything() {
        // Day 5 has no file, so the save can go on without asking. The two edits move files 6, 7
        // and 8 down to 5, 6 and 7, while file 9 and those after it end under their old numbers.
        const QList<int> days = range(1, 4) + range(6, 20);
        Year y(days, {3});
        y.edit({"D5", "I8"});
        // The model has already read the calendar, so taking the file away now affects only the
        // write.
        QFile::remove(QStringLiteral("DAYDATE.L98"));
        QDir().mkdir(QStringLiteral("DAYDATE.L98")); // no file can replace a folder
        const CalendarSaveResult r = y.model.save();
        QVERIFY(!r.saved);
        QVERIFY2(r.failure.contains(QStringLiteral("DAYDATE.L98")), qPrintable(r.failure));
        QVERIFY(r.failure.contains(QStringLiteral("Nothing was changed")));
        QCOMPARE(y.files(), identity(days));
        QCOMPARE(y.files(QStringLiteral("ClassAbs.")), identity({3}));
        y.checkRecords({});
    }

    // Another machine holds a student's record: retried when asked; given up, all goes back.
    void lockedRecord_data() {
        QTest::addColumn<bool>("wait");
        QTest::newRow("retried") << true;
        QTest::newRow("given up") << false;
    }
    void lockedRecord() {
        QFETCH(bool, wait);
        // Day 2 has no file, so the only question the save can raise here is about the lock.
        const QList<int> days = QList<int>{1} + range(3, 10);
        Year y(days);
        y.edit({"D2"});
        QProcess holder;
        holder.start(QStringLiteral(LOCK_HOLDER), {y.sb.path(QStringLiteral("SDF.L98")), "512", "3"});
        QVERIFY(holder.waitForStarted());
        // The save must not start before the other process has the record; the line it prints is
        // the signal.
        QVERIFY(holder.waitForReadyRead(10000));
        QCOMPARE(holder.readLine().trimmed(), QByteArray("locked"));
        QList<int> errors;
        CalendarSaveHooks hooks;
        hooks.retry = [&](const QepError& e) {
            errors << e.number();
            if (!wait)
                return false;
            // A newline makes the holder let go. Waiting for it to finish before answering true
            // means the retry finds the record free.
            holder.write("\n");
            holder.closeWriteChannel();
            holder.waitForFinished(10000);
            return true;
        };
        const CalendarSaveResult r = y.model.save(hooks);
        // Exactly one error in both rows: the retry succeeds the first time, and a refusal is not
        // asked again.
        QCOMPARE(errors, QList<int>{70});
        QCOMPARE(r.saved, wait);
        if (wait) {
            y.checkRecords({"D2"});
            QCOMPARE(y.files().value(1), 1);
            QCOMPARE(y.files().value(2), 3);
        } else {
            QVERIFY2(r.failure.contains(QStringLiteral("record 3 of SDF.L98")), qPrintable(r.failure));
            y.checkRecords({}); // record 1 shifted, then put back
            QCOMPARE(y.files(), identity(days));
            // The checks above ran with record 3 still held; the holder is released only now.
            holder.write("\n");
            holder.closeWriteChannel();
            holder.waitForFinished(10000);
        }
    }

    // The after-school calendar moves the hours files and the after-school roster only.
    void afterSchoolCalendar() {
        Year y(range(1, 8));
        DayDateCalendar cal = weekdayCalendar();
        cal.write(QStringLiteral("DAYCDATE.L98"));
        // Day 3 has no hours file, so deleting it needs no consent.
        writeDayFiles(y.sb.path(QStringLiteral("ASP98")), QStringLiteral("ASPHOURS."), QList<int>{1, 2} + range(4, 8));
        AfterSchoolStudent child = AfterSchoolStudent::newChild();
        child.setText(AfterSchoolStudent::StudentName, QStringLiteral("Quint, Ona"));
        // Eight distinct leading characters and 177 fillers make the full 185. The mixed start
        // lets a shift by one show.
        child.setDayString(QStringLiteral("'(($#  K") + QString(177, u'#'));
        child.setText(AfterSchoolStudent::GradeCode, QStringLiteral("D"));
        child.setText(AfterSchoolStudent::Homeroom, QStringLiteral("K1"));
        writeStudents(QStringLiteral("ASDF.L98"), {child.raw()});
        CalendarModel m(CalendarKind::AfterSchool, QString(), kYear);
        QVERIFY(m.load());
        QCOMPARE(m.calendarName(), QStringLiteral("DAYCDATE.L98"));
        // Cell 2 is day 3.
        QVERIFY(m.deleteDay(2));
        const CalendarSaveResult r = m.save();
        QVERIFY2(r.saved, qPrintable(r.failure));
        QCOMPARE(dayFilesIn(y.sb.path(QStringLiteral("ASP98")), QStringLiteral("ASPHOURS.")),
                 (DayMap{{1, 1}, {2, 2}, {3, 4}, {4, 5}, {5, 6}, {6, 7}, {7, 8}}));
        const QByteArray now = readRecord(QStringLiteral("ASDF.L98"), 1);
        QCOMPARE(now.left(322), child.raw().left(322));
        QCOMPARE(now.mid(507), child.raw().mid(507));
        // The third character is gone, the rest moved up one place, and the first filler came into
        // position 8.
        QCOMPARE(now.mid(322, 8), QByteArray("'($#  K#"));
        // Offset 184 within the string is day 185, which the delete leaves blank.
        QCOMPARE(now.mid(322 + 184, 1), QByteArray(" "));
        QCOMPARE(y.files(), identity(range(1, 8)));
        y.checkRecords({});
    }

    // The 25 pairs of insert and delete fill the log with 50 entries. After that both kinds of
    // edit are refused and the log does not grow.
    void editLogHoldsFifty() {
        CalendarModel m(CalendarKind::Attendance, QString(), kYear);
        for (int i = 0; i < 25; ++i) {
            QVERIFY(m.insertDay(i));
            QVERIFY(m.deleteDay(i));
        }
        QVERIFY(m.logFull());
        QVERIFY(!m.insertDay(3));
        QVERIFY(!m.deleteDay(3));
        QCOMPARE(m.editLog().size(), 50);
    }

    void insertAndDeleteCells() {
        test::Sandbox sb;
        weekdayCalendar().write(QStringLiteral("DAYDATE.L98"));
        CalendarModel m(CalendarKind::Attendance, QString(), kYear);
        QVERIFY(m.load());
        QCOMPARE(m.cells.value(0), QStringLiteral("09-01"));
        // Kept to show which date the insert pushes out: the list stays at 190 cells, so the last
        // one falls off.
        const QString last = m.cells.last();
        QVERIFY(m.insertDay(0));
        QCOMPARE(m.cells.value(0), QString());
        QCOMPARE(m.cells.value(1), QStringLiteral("09-01"));
        QCOMPARE(m.cells.size(), 190);
        QVERIFY(!m.cells.contains(last));
        QVERIFY(m.deleteDay(0));
        QVERIFY(m.deleteDay(0)); // 09-01 goes; the 190th cell gets the next weekday
        QCOMPARE(m.cells.value(0), QStringLiteral("09-02"));
        QCOMPARE(m.cells.size(), 190);
        QCOMPARE(m.editLog().size(), 3);
        // The entry for a deletion keeps the date that was removed, here that of the third edit.
        QCOMPARE(m.editLog().at(2).monthDay, QStringLiteral("09-01"));
    }

    // load() fails in both cases, and calendarExists() tells them apart. The quarter ends from the
    // short file, 40 to 160, are not taken over; the defaults stay.
    void missingOrShortCalendar() {
        test::Sandbox sb;
        CalendarModel m(CalendarKind::Attendance, QString(), kYear);
        QVERIFY(!m.load());
        QVERIFY(!m.calendarExists());
        QCOMPARE(m.quarterEnds, (std::array<int, 5>{0, 45, 90, 135, 180}));
        sb.writeBytes(QStringLiteral("DAYDATE.L98"), " 0 ,40,80,120,160\r\n09-01-1998\r\n");
        QVERIFY(!m.load());
        QVERIFY(m.calendarExists());
        QCOMPARE(m.quarterEnds, (std::array<int, 5>{0, 45, 90, 135, 180}));
    }

    // An end must be above the one before it and at most 185; otherwise it becomes the one before
    // plus one. The first is measured against 0, so both 0 and 200 become 1. Any such change makes
    // the check return false.
    void quarterChecks_data() {
        QTest::addColumn<QStringList>("typed");
        QTest::addColumn<QStringList>("kept");
        QTest::addColumn<bool>("valid");
        QTest::newRow("usual") << QStringList{"45", "90", "135", "180"} << QStringList{"45", "90", "135", "180"} << true;
        QTest::newRow("first 0") << QStringList{"0", "90", "135", "180"} << QStringList{"1", "90", "135", "180"} << false;
        QTest::newRow("first 200") << QStringList{"200", "90", "135", "180"} << QStringList{"1", "90", "135", "180"} << false;
        // 40 is not above 45 and becomes 46; 135 is above 46 and stays; 186 is past 185 and
        // becomes 136.
        QTest::newRow("out of order") << QStringList{"45", "40", "135", "186"} << QStringList{"45", "46", "135", "136"} << false;
        QTest::newRow("185 is the last") << QStringList{"45", "90", "135", "185"} << QStringList{"45", "90", "135", "185"} << true;
    }
    void quarterChecks() {
        QFETCH(QStringList, typed);
        QFETCH(QStringList, kept);
        QFETCH(bool, valid);
        CalendarModel m(CalendarKind::Attendance, QString(), kYear);
        for (int k = 0; k < 4; ++k)
            m.quarterTexts[size_t(k)] = typed[k];
        QCOMPARE(m.checkQuarters(), valid);
        for (int k = 0; k < 4; ++k)
            QCOMPARE(m.quarterTexts[size_t(k)], kept[k]);
        // quarterEnds has a leading 0, so quarter 4 is at index 4 there but at index 3 in
        // quarterTexts. The number has to follow the corrected text even when the check fails.
        QCOMPARE(m.quarterEnds[4], kept[3].toInt());
    }

    // Deleting day 46 leaves quarter 1 its 45 days; later quarter ends come down by one.
    void quarterEndsAfterADeletedDay_data() {
        QTest::addColumn<int>("deleted");
        QTest::addColumn<QList<int>>("ends");
        QTest::newRow("day 46") << 46 << QList<int>{45, 89, 134, 179};
        QTest::newRow("day 45, the last of quarter 1") << 45 << QList<int>{44, 89, 134, 179};
        QTest::newRow("day 181, after the last quarter") << 181 << QList<int>{45, 90, 135, 180};
    }
    void quarterEndsAfterADeletedDay() {
        QFETCH(int, deleted);
        QFETCH(QList<int>, ends);
        CalendarModel m(CalendarKind::Attendance, QString(), kYear);
        // An end on or after the deleted day drops by one, starting from the defaults 45, 90, 135
        // and 180. Deleting day 45 therefore shortens quarter 1 to 44, and deleting day 181
        // changes nothing.
        m.lowerQuarterEndsFrom(deleted);
        // Numbers and texts are both checked, since the model keeps each end in two forms that
        // have to agree.
        for (int k = 1; k <= 4; ++k) {
            QCOMPARE(m.quarterEnds[size_t(k)], ends[k - 1]);
            QCOMPARE(m.quarterTexts[size_t(k - 1)], QString::number(ends[k - 1]));
        }
    }
};

QTEST_MAIN(TestCalendarSave)
#include "tst_calendar_save.moc"
