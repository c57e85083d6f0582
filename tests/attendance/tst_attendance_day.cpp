// A day's attendance list: the order of code groups and names compared byte by byte in the
// stored encoding, and the save that writes the day strings (each record under its lock, no
// other byte changed) and the day file, reports a failure with nothing changed, and lets two
// machines save two days for the same students at once.
#include "attendance/attendance_day.h"
#include "attendance/calendar_model.h"
#include "attendance_fixture.h"
#include "base/safe_write.h"
#include <QProcess>

using namespace qm;
using namespace qm::test;

namespace {
AttendanceRow row(int student, QChar code, const QString& explanation = {}) {
    AttendanceRow r;
    r.number = student ? QString::number(1000 + student) : QStringLiteral("    ");
    r.code = code;
    r.explanation = explanation.leftJustified(30, u' ', true);
    return r;
}

QVector<AttendanceRow> list(const QVector<AttendanceRow>& rows) {
    QVector<AttendanceRow> out = rows;
    out.resize(500);
    return out;
}

// "number code" of each row in use, for comparing orders.
QStringList shown(const QVector<AttendanceRow>& rows) {
    QStringList out;
    for (int i = 0; i < lastRowInUse(rows); ++i)
        out << rows[i].number.trimmed() + rows[i].code;
    return out;
}

// Student records named by the list given (record n = name n), every other byte distinct.
void writeNamedStudents(const QStringList& names) {
    QVector<QByteArray> recs;
    for (int n = 1; n <= names.size(); ++n)
        recs << studentBytes(n, names[n - 1], QString(185, u' '));
    writeStudents(QStringLiteral("SDF.L98"), recs);
}

const QString kDayFile = QStringLiteral("ABS98\\ABSTARDY.12");
} // namespace

class TestAttendanceDay : public QObject {
    Q_OBJECT
private slots:
    // Rows given as "student code" (student 0: no number); the names are those of records
    // 1 to 6, and 900 lies beyond the file.
    void sortOrder_data() {
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QStringList>("sorted");
        QTest::newRow("groups, then the rows without a student")
            << QStringList{"1 S", "2 T", "3 A", "4 X", "0 A"} << QStringList{"1003A", "1001S", "1004X", "1002T", "A"};
        // Marks 127 to 131 in byte order: V, U, B, O, N; the filler (219) after all of them.
        QTest::newRow("marks in byte order")
            << QStringList{"1 N", "2 O", "3 B", "4 U", "5 V", "6 A", "0 S"}
            << QStringList{"1006A", "1005V", "1004U", "1003B", "1002O", "1001N", "S"};
        QTest::newRow("beyond the file sorts with its group's rows without a student")
            << QStringList{"900 T", "0 T", "2 T", "6 A"} << QStringList{"1006A", "1002T", "T", "1900T"};
        QTest::newRow("only N, by name") << QStringList{"3 N", "1 N", "2 N"} << QStringList{"1002N", "1003N", "1001N"};
        QTest::newRow("P between mid-day and tardy") << QStringList{"1 T", "2 P", "3 K"} << QStringList{"1003K", "1002P", "1001T"};
        // Names in bytes: Œ (140) before Ö (214), which Unicode order would turn round.
        QTest::newRow("names as stored bytes") << QStringList{"5 A", "4 A"} << QStringList{"1004A", "1005A"};
    }
    void sortOrder() {
        QFETCH(QStringList, rows);
        QFETCH(QStringList, sorted);
        Sandbox sb;
        writeNamedStudents({QStringLiteral("Smith, Ann"), QStringLiteral("Adams, Bo"), QStringLiteral("Brown, Cy"),
                            QStringLiteral("\u0152ster, Di"), QStringLiteral("\u00D6hman, Ed"), QStringLiteral("Zane, Flo")});
        QVector<AttendanceRow> l;
        for (const QString& r : rows)
            l << row(r.section(u' ', 0, 0).toInt(), r.section(u' ', 1, 1).at(0));
        l = list(l);
        SortAttendanceList(l, QStringLiteral("SDF.L98"));
        QCOMPARE(shown(l), sorted);
        SortAttendanceList(l, QStringLiteral("SDF.L98")); // again: the same order
        QCOMPARE(shown(l), sorted);
    }

    // Equal names go by number, then code and explanation; rows after the last student stay.
    void equalNamesAndRowsAfterTheLast() {
        Sandbox sb;
        writeNamedStudents({QStringLiteral("Twin, Al"), QStringLiteral("Twin, Al")});
        QVector<AttendanceRow> l = list({row(2, u'A', QStringLiteral("b")), row(1, u'S'), row(1, u'A', QStringLiteral("z")),
                                         row(1, u'A', QStringLiteral("a")), row(0, u' '), row(0, u'A', QStringLiteral("tail"))});
        l[3].numberAsRead = QStringLiteral("1001");
        SortAttendanceList(l, QStringLiteral("SDF.L98"));
        QCOMPARE(l[0].explanation.trimmed(), QStringLiteral("a"));
        QCOMPARE(l[0].numberAsRead, QStringLiteral("1001")); // the number as read travels with its row
        QCOMPARE(l[1].explanation.trimmed(), QStringLiteral("z"));
        QCOMPARE(l[2].code, QChar(u'S'));
        QCOMPARE(l[3].number, QStringLiteral("1002"));
        QCOMPARE(l[5].explanation.trimmed(), QStringLiteral("tail"));
    }

    void sortKeyBytes() {
        AttendanceRow r = row(23, u'U', QStringLiteral("x"));
        const QByteArray key = attendanceSortKey(r, QByteArray("Name"));
        QCOMPARE(key.size(), 1 + 30 + 1 + 4 + 1 + 30 + 4);
        QCOMPARE(static_cast<unsigned char>(key[0]), 128);
        QCOMPARE(key.mid(31, 6), QByteArray("/1023U"));
        QCOMPARE(NameFiller(), QByteArray(3, char(219)) + QByteArray(27, ' '));
        QVERIFY(SortClassMark(u'A').isEmpty());
        QCOMPARE(SortClassMark(u'n'), QByteArray(1, char(131)));
    }

    // A new day: sorted before it is written, the codes in the day strings, no other byte changed.
    void newDaySave() {
        Sandbox sb;
        QVector<QByteArray> recs;
        for (int n = 1; n <= 30; ++n)
            recs << studentBytes(n, QStringLiteral("Student %1").arg(100 - n), patternDays(n));
        writeStudents(QStringLiteral("SDF.L98"), recs);
        QDir().mkdir(QStringLiteral("ABS98"));
        QVector<AttendanceRow> l = list({row(7, u'T'), row(23, u'A', QStringLiteral("bus, then dentist"))});
        const DaySaveResult r = SaveDayAttendance(l, 12, true, QStringLiteral("SDF.L98"), kDayFile);
        QVERIFY2(r.saved, qPrintable(r.failure));
        QCOMPARE(sb.readBytes(QStringLiteral("ABS98/ABSTARDY.12")), QByteArray("1023Abus, then dentist\r\n1007T\r\n"));
        for (int n = 1; n <= 30; ++n) {
            QByteArray want = recs[n - 1];
            if (n == 7)
                want[322 + 11] = 'T';
            if (n == 23)
                want[322 + 11] = 'A';
            QCOMPARE(readRecord(QStringLiteral("SDF.L98"), n), want);
        }
    }

    void existingDaySaves_data() {
        QTest::addColumn<QString>("change"); // what is done to the row of student 23
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("day23");
        QTest::addColumn<QString>("day24");
        QTest::newRow("number 23 changed to 24") << "number" << QByteArray("1024A\r\n1005S\r\n") << " " << "A";
        QTest::newRow("code taken away") << "code" << QByteArray("1023 \r\n1005S\r\n") << " " << "-";
        QTest::newRow("row emptied") << "empty" << QByteArray("1005S\r\n") << " " << "-";
        QTest::newRow("listed again with T") << "twice" << QByteArray("1023A\r\n1005S\r\n1023T\r\n") << "T" << "-";
    }
    void existingDaySaves() {
        QFETCH(QString, change);
        QFETCH(QByteArray, file);
        QFETCH(QString, day23);
        QFETCH(QString, day24);
        Sandbox sb;
        QVector<QByteArray> recs;
        for (int n = 1; n <= 30; ++n) {
            QString days(185, u'-');
            if (n == 23)
                days[11] = u'A';
            if (n == 5)
                days[11] = u'S';
            recs << studentBytes(n, QStringLiteral("Pupil %1").arg(n), days);
        }
        writeStudents(QStringLiteral("SDF.L98"), recs);
        sb.writeBytes(QStringLiteral("ABS98/ABSTARDY.12"), "1023A\r\n1005S\r\n");
        QVector<AttendanceRow> l = list(rowsOfDayFile(*AttendanceDayFile::read(kDayFile)));
        if (change == u"number")
            l[0].number = QStringLiteral("1024");
        else if (change == u"code")
            l[0].code = u' ';
        else if (change == u"empty")
            l[0].number = QStringLiteral("1000");
        else
            l[2] = row(23, u'T');
        const DaySaveResult r = SaveDayAttendance(l, 12, false, QStringLiteral("SDF.L98"), kDayFile);
        QVERIFY2(r.saved, qPrintable(r.failure));
        QCOMPARE(sb.readBytes(QStringLiteral("ABS98/ABSTARDY.12")), file);
        QCOMPARE(QString(fromStored(readRecord(QStringLiteral("SDF.L98"), 23).mid(322 + 11, 1))), day23);
        QCOMPARE(QString(fromStored(readRecord(QStringLiteral("SDF.L98"), 24).mid(322 + 11, 1))), day24);
        QCOMPARE(readRecord(QStringLiteral("SDF.L98"), 5), recs[4]);
        // Apart from the day's character, records 23 and 24 are as they were.
        for (int n : {23, 24}) {
            QByteArray now = readRecord(QStringLiteral("SDF.L98"), n);
            now[322 + 11] = recs[n - 1][322 + 11];
            QCOMPARE(now, recs[n - 1]);
        }
    }

    // Numbers past the student file are written but touch no record; rows without a number go.
    void numbersPastTheFileAndEmptyRows() {
        Sandbox sb;
        writeNamedStudents({QStringLiteral("Only, One")});
        const QByteArray before = sb.readBytes(QStringLiteral("SDF.L98"));
        QDir().mkdir(QStringLiteral("ABS98"));
        QVector<AttendanceRow> l = list({row(500, u'A'), row(0, u'S', QStringLiteral("no number")), row(0, u' ')});
        l[2].number = QStringLiteral("1000");
        QVERIFY(SaveDayAttendance(l, 3, false, QStringLiteral("SDF.L98"), kDayFile).saved);
        QCOMPARE(sb.readBytes(QStringLiteral("ABS98/ABSTARDY.12")), QByteArray("1500A\r\n"));
        QCOMPARE(sb.readBytes(QStringLiteral("SDF.L98")), before);
    }

    // Nobody coded: the day is recorded all the same, as an empty file.
    void emptyListRecordsTheDay() {
        Sandbox sb;
        writeNamedStudents({QStringLiteral("Only, One")});
        QDir().mkdir(QStringLiteral("ABS98"));
        QVector<AttendanceRow> l = list({});
        QVERIFY(SaveDayAttendance(l, 12, true, QStringLiteral("SDF.L98"), kDayFile).saved);
        QVERIFY(AttendanceDayFile::exists(kDayFile));
        QCOMPARE(sb.readBytes(QStringLiteral("ABS98/ABSTARDY.12")), QByteArray());
    }

    // The day file cannot be written: the day strings are put back and the old file stands.
    void failedFileWritePutsTheDayStringsBack() {
        Sandbox sb;
        writeNamedStudents({QStringLiteral("One, A"), QStringLiteral("Two, B")});
        const QByteArray before = sb.readBytes(QStringLiteral("SDF.L98"));
        QDir().mkpath(QStringLiteral("ABS98/ABSTARDY.12")); // a folder where the file goes
        QVector<AttendanceRow> l = list({row(1, u'A'), row(2, u'T')});
        const DaySaveResult r = SaveDayAttendance(l, 12, true, QStringLiteral("SDF.L98"), kDayFile);
        QVERIFY(!r.saved);
        QVERIFY2(r.failure.contains(QStringLiteral("ABSTARDY.12")), qPrintable(r.failure));
        QCOMPARE(sb.readBytes(QStringLiteral("SDF.L98")), before);
        QCOMPARE(shown(l), (QStringList{"1001A", "1002T"})); // the list is kept for another try
    }

    void lockedRecord_data() {
        QTest::addColumn<bool>("wait");
        QTest::newRow("retried") << true;
        QTest::newRow("given up") << false;
    }
    void lockedRecord() {
        QFETCH(bool, wait);
        Sandbox sb;
        writeNamedStudents({QStringLiteral("One, A"), QStringLiteral("Two, B"), QStringLiteral("Three, C")});
        const QByteArray before = sb.readBytes(QStringLiteral("SDF.L98"));
        QDir().mkdir(QStringLiteral("ABS98"));
        QProcess holder;
        holder.start(QStringLiteral(LOCK_HOLDER), {sb.path(QStringLiteral("SDF.L98")), "512", "3"});
        QVERIFY(holder.waitForStarted());
        QVERIFY(holder.waitForReadyRead(10000));
        QCOMPARE(holder.readLine().trimmed(), QByteArray("locked"));
        auto release = [&] {
            holder.write("\n");
            holder.closeWriteChannel();
            holder.waitForFinished(10000);
        };
        QList<int> errors;
        DaySaveHooks hooks;
        hooks.retry = [&](const QepError& e) {
            errors << e.number();
            if (wait)
                release();
            return wait;
        };
        QVector<AttendanceRow> l = list({row(1, u'A'), row(3, u'T')});
        const DaySaveResult r = SaveDayAttendance(l, 12, true, QStringLiteral("SDF.L98"), kDayFile, hooks);
        QCOMPARE(errors, QList<int>{70});
        QCOMPARE(r.saved, wait);
        if (wait) {
            QCOMPARE(readRecord(QStringLiteral("SDF.L98"), 3).at(322 + 11), 'T');
        } else {
            QVERIFY(!AttendanceDayFile::exists(kDayFile));
            QCOMPARE(sb.readBytes(QStringLiteral("SDF.L98")), before); // student 1's code put back
            release();
        }
    }

    // A day is saved by the date it was chosen by: while a calendar save holds the calendar the
    // day waits (and gives up when told to), and once the days moved it is refused, nothing
    // changed; chosen again, it lands on the date's new day.
    void daySaveFollowsTheCalendar() {
        Sandbox sb;
        writeNamedStudents({QStringLiteral("One, A"), QStringLiteral("Two, B"), QStringLiteral("Three, C")});
        weekdayCalendar().write(QStringLiteral("DAYDATE.L98"));
        QDir().mkdir(QStringLiteral("ABS98"));
        const QString date = weekdayCalendar().dates[11];
        DaySaveHooks hooks;
        hooks.calendarPath = QStringLiteral("DAYDATE.L98");
        hooks.dayDate = date;
        QVector<AttendanceRow> l = list({row(2, u'A')});
        {
            // The calendar save of another machine (another open file description here).
            const auto held = lockWholeCalendar(QStringLiteral("DAYDATE.L98"));
            QList<int> errors;
            hooks.retry = [&](const QepError& e) {
                errors << e.number();
                return false;
            };
            QVERIFY(!SaveDayAttendance(l, 12, true, QStringLiteral("SDF.L98"), kDayFile, hooks).saved);
            QCOMPARE(errors, QList<int>{70});
        }
        hooks.retry = {};
        CalendarModel calendar(CalendarKind::Attendance, QString(), kYear);
        QVERIFY(calendar.load());
        QVERIFY(calendar.insertDay(3));
        QVERIFY(calendar.save().saved);
        const QByteArray students = sb.readBytes(QStringLiteral("SDF.L98"));
        const DaySaveResult moved = SaveDayAttendance(l, 12, true, QStringLiteral("SDF.L98"), kDayFile, hooks);
        QVERIFY(!moved.saved);
        QVERIFY(moved.calendarChanged);
        QVERIFY(!AttendanceDayFile::exists(kDayFile));
        QCOMPARE(sb.readBytes(QStringLiteral("SDF.L98")), students);
        QVERIFY(SaveDayAttendance(l, 13, true, QStringLiteral("SDF.L98"), QStringLiteral("ABS98\\ABSTARDY.13"), hooks).saved);
        QCOMPARE(readRecord(QStringLiteral("SDF.L98"), 2).at(322 + 12), 'A');
    }

    // Two machines save two days for the same 300 students at the same moment: both days'
    // codes reach every day string.
    void twoMachinesTwoDays() {
        Sandbox sb;
        QVector<QByteArray> recs;
        for (int n = 1; n <= 300; ++n)
            recs << studentBytes(n, QStringLiteral("Student %1").arg(n), QString(185, u' '));
        writeStudents(QStringLiteral("SDF.L98"), recs);
        QDir().mkdir(QStringLiteral("ABS98"));
        QProcess a, b;
        a.start(QStringLiteral(DAY_SAVE_HELPER), {sb.path(), "98", "20", "A", "300"});
        b.start(QStringLiteral(DAY_SAVE_HELPER), {sb.path(), "98", "21", "T", "300"});
        QVERIFY(a.waitForFinished(120000));
        QVERIFY(b.waitForFinished(120000));
        QVERIFY2(a.exitCode() == 0, a.readAllStandardOutput().constData());
        QVERIFY2(b.exitCode() == 0, b.readAllStandardOutput().constData());
        for (int n = 1; n <= 300; ++n) {
            const QByteArray rec = readRecord(QStringLiteral("SDF.L98"), n);
            QCOMPARE(rec.mid(322 + 19, 2), QByteArray("AT"));
            QByteArray rest = rec;
            rest[322 + 19] = ' ';
            rest[322 + 20] = ' ';
            QCOMPARE(rest, recs[n - 1]);
        }
        QCOMPARE(sb.readBytes(QStringLiteral("ABS98/ABSTARDY.20")).count("\r\n"), 300);
    }
};

QTEST_MAIN(TestAttendanceDay)
#include "tst_attendance_day.moc"
