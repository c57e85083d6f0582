// Quarter attendance totals: counting a quarter of the day string, writing only that
// quarter's two fields, the calendar's first line, and a record locked elsewhere.
#include "base/record_file.h"
#include "students/data/quarter_attendance.h"
#include "test_support.h"
#include "tst_grade_fixture.h"
#include <QProcess>

using namespace qm;
using namespace qm::test;

namespace {
// A student data record with the day string given (day 1 first).
QByteArray dataRecord(const QString& name, const QString& days) {
    // The record starts as blanks, the name goes in at byte 0 and the day string at byte 322. Each
    // replace puts in as many bytes as it takes out, so the record keeps its length, and days past
    // 185 are cut off.
    QByteArray r(kStudentDataLength, ' ');
    r.replace(0, name.size(), name.toLatin1());
    r.replace(322, std::min<int>(int(days.size()), 185), days.left(185).toLatin1());
    return r;
}

// Days are numbered from 1 while the string is indexed from 0, so {3, 'A'} sets s[2]. Days not
// listed stay blank, and a day must lie between 1 and 185.
QString daysWith(std::initializer_list<std::pair<int, char>> codes) {
    QString s(185, u' ');
    for (auto [day, code] : codes)
        s[day - 1] = QChar::fromLatin1(code);
    return s;
}

void writeData(const QString& path, const QVector<QByteArray>& records) {
    // Records are appended, so an old file has to go first or its records would stay in front of
    // the new ones.
    QFile::remove(path);
    RecordFile f(path, kStudentDataLength);
    for (const QByteArray& r : records)
        f.append(r);
}
} // namespace

// A slot with a _data partner runs once for each row of that partner's table. The cases that need
// files make their own Sandbox, so no case depends on what another left on disk.
class TestQuarterAttendance : public QObject {
    Q_OBJECT
private slots:
    void counting_data() {
        QTest::addColumn<QString>("days");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("last");
        QTest::addColumn<bool>("g");
        QTest::addColumn<int>("absences");
        QTest::addColumn<int>("tardies");
        // Within days 1 to 45 the A and the lower-case r are two absences. T is one tardy, and G
        // makes it two when G is counted, which is the only difference between the first two rows.
        const QString example = daysWith({{3, 'A'}, {10, 'r'}, {20, 'T'}, {30, 'G'}});
        QTest::newRow("G counts") << example << 1 << 45 << true << 2 << 2;
        QTest::newRow("G does not count") << example << 1 << 45 << false << 2 << 1;
        QTest::newRow("other quarter") << example << 46 << 90 << true << 0 << 0;
        // The eight codes are given in mixed case, and all eight must count, so case plays no
        // part.
        QTest::newRow("every absence code") << daysWith({{1, 'A'}, {2, 'i'}, {3, 'F'}, {4, 'w'}, {5, 'U'}, {6, 's'}, {7, 'L'}, {8, 'R'}})
                                            << 1 << 45 << false << 8 << 0;
        QTest::newRow("codes that count as neither") << daysWith({{1, 'E'}, {2, 'X'}, {3, 'Z'}, {4, 'N'}}) << 1 << 45 << true << 0 << 0;
        // Both ends of the range belong to the quarter: day 1 gives the tardy and day 185 the
        // absence.
        QTest::newRow("first and last day") << daysWith({{1, 't'}, {185, 'S'}}) << 1 << 185 << false << 1 << 1;
        // The range runs to day 200 but the string stops at 185. Counting must end with the string
        // and still take in its last day.
        QTest::newRow("past the string") << daysWith({{185, 'A'}}) << 136 << 200 << false << 1 << 0;
        // An empty day string stands for a student without a data record and gives zeros, not an
        // error.
        QTest::newRow("no data record") << QString() << 1 << 45 << true << 0 << 0;
    }
    void counting() {
        QFETCH(QString, days);
        QFETCH(int, first);
        QFETCH(int, last);
        QFETCH(bool, g);
        QFETCH(int, absences);
        QFETCH(int, tardies);
        const DayCounts c = countQuarter(days, first, last, g);
        QCOMPARE(c.absences, absences);
        QCOMPARE(c.tardies, tardies);
    }

    void noticeAndTardyCode() {
        // The answer is taken without regard to case, so a small g turns the G count on as well.
        QVERIFY(tardyCountsG(QStringLiteral("g")));
        QVERIFY(!tardyCountsG(QStringLiteral("T")));
        QCOMPARE(attendanceCodesNotice(false), QStringLiteral("AIFWUSLR codes will count as absences, T will count as tardies"));
        QCOMPARE(attendanceCodesNotice(true), QStringLiteral("AIFWUSLR codes will count as absences, TG codes will count as tardies"));
    }

    void calendarFirstLine() {
        Sandbox sb;
        // QFAIL returns from the test, so the catch block is reached only when the call really
        // throws. The first case has no calendar file in the folder.
        try {
            readQuarterEnds(sb.path() + u'/', QStringLiteral("98"));
            QFAIL("no calendar");
        } catch (const QepError& e) {
            QCOMPARE(e.number(), 53);
        }
        // The line has three numbers where a full one has five: a start of 0 and the last day of
        // each of the four quarters.
        writeLines(sb.path(QStringLiteral("DAYDATE.L98")), {QStringLiteral("0,45,90"), QStringLiteral("09-01-1998")});
        try {
            readQuarterEnds(sb.path() + u'/', QStringLiteral("98"));
            QFAIL("short first line");
        } catch (const QepError& e) {
            QCOMPARE(e.number(), 321);
            QVERIFY(e.description().contains(QStringLiteral("DAYDATE.L98")));
        }
        // The upper-case file must go first, so that the lower-case name is the only calendar left
        // to find. The blank before 44 checks that numbers are read with blanks around them.
        QFile::remove(sb.path(QStringLiteral("DAYDATE.L98")));
        writeLines(sb.path(QStringLiteral("daydate.l98")), {QStringLiteral("0, 44,88,133,181")});
        QCOMPARE(readQuarterEnds(sb.path() + u'/', QStringLiteral("98")), (QVector<int>{0, 44, 88, 133, 181}));
    }

    void runWritesOnlyTheQuarter() {
        Sandbox sb;
        const QString roster = sb.path(QStringLiteral("STUDENT.L98"));
        // The four records are two ordinary students, a free number and an inactive name. The run
        // has to count all four.
        writeRoster(roster, {{QStringLiteral("One"), {}, {}, {QStringLiteral("2")}},
                             {QStringLiteral("Two"), {}, {}, {}},
                             {QString(), {}, {}, {}},
                             {QStringLiteral("Four@"), {}, {}, {}}});
        {
            // Every quarter gets its own values, 91 to 94 for absences and 81 to 84 for tardies,
            // so that a write into the wrong quarter can be seen. The braces close the file before
            // the run opens it again.
            RecordFile f(roster, ReportCardRecord::kLength);
            for (int n = 1; n <= 4; ++n) {
                ReportCardRecord r(f.read(n));
                for (int q = 1; q <= 4; ++q) {
                    r.setAbsences(q, QStringLiteral("9%1").arg(q));
                    r.setTardies(q, QStringLiteral("8%1").arg(q));
                }
                r.setMark(1, ReportCardRecord::Q1Grade, QStringLiteral("85"));
                f.write(n, r.raw());
            }
        }
        // Three data records: the fourth student has none.
        const QString sdf = sb.path(QStringLiteral("SDF.L98"));
        // Twelve absences on days 46 to 57 make a count of two digits, which fills the field with
        // no blank after it.
        QString many(185, u' ');
        for (int d = 46; d < 46 + 12; ++d)
            many[d - 1] = u'A';
        // With quarter ends 0, 45, 90 the second quarter is days 46 to 90. Student One has T on
        // day 50 and S on day 60, one tardy and one absence, while the A on day 10 falls in the
        // first quarter. The third record's G on day 47 counts because the run is told to count G.
        writeData(sdf, {dataRecord(QStringLiteral("One"), daysWith({{50, 'T'}, {60, 'S'}, {10, 'A'}})),
                        dataRecord(QStringLiteral("Two"), many), dataRecord(QString(), daysWith({{47, 'G'}}))});
        const QByteArray before = readStudent(roster, 1).raw();
        int steps = 0;
        QuarterRunHooks hooks;
        // The hook counts its calls, and the check below expects one for each of the four roster
        // records.
        hooks.progress = [&](int b, int n) {
            ++steps;
            return b <= n;
        };
        RecordFile f(roster, ReportCardRecord::kLength);
        const QuarterRunResult r = recordQuarterAttendance(f, sdf, {0, 45, 90, 135, 180}, 2, true, hooks);
        QCOMPARE(r.counted, 4);
        QCOMPARE(steps, 4);
        const ReportCardRecord one = readStudent(roster, 1);
        QCOMPARE(one.absences(2), QStringLiteral("1 "));
        QCOMPARE(one.tardies(2), QStringLiteral("1 "));
        QCOMPARE(readStudent(roster, 2).absences(2), QStringLiteral("12"));
        QCOMPARE(readStudent(roster, 3).tardies(2), QStringLiteral("1 ")); // a free number is counted too
        // Without a data record the old 92 and 82 are replaced by zeros; they are not left
        // standing.
        QCOMPARE(readStudent(roster, 4).absences(2), QStringLiteral("0 "));
        QCOMPARE(readStudent(roster, 4).tardies(2), QStringLiteral("0 "));
        // Only the quarter's two fields changed.
        QByteArray expected = before;
        // Bytes 35 and 295 begin the second quarter's absences and tardies, two bytes each.
        // Comparing the whole record shows that the mark and the other quarters' counts were not
        // touched.
        expected.replace(35, 2, "1 ");
        expected.replace(295, 2, "1 ");
        QCOMPARE(one.raw(), expected);
    }

    // With no records to go through, the run ends normally: a count of zero is not reported as a
    // stop.
    void emptyRosterCountsNothing() {
        Sandbox sb;
        RecordFile f(sb.path(QStringLiteral("STUDENT.L98")), ReportCardRecord::kLength);
        const QuarterRunResult r = recordQuarterAttendance(f, sb.path(QStringLiteral("SDF.L98")), {0, 45, 90, 135, 180}, 1, false);
        QCOMPARE(r.counted, 0);
        QVERIFY(!r.stopped);
    }

    // A roster rewritten whole on another machine after it was opened here: the run writes no
    // count into the old copy it holds, and says so.
    void rosterReplacedWholeIsNotWrittenInto() {
        Sandbox sb;
        const QString roster = sb.path(QStringLiteral("STUDENT.L98"));
        writeRoster(roster, {{QStringLiteral("One"), {}, {}, {}}, {QStringLiteral("Two"), {}, {}, {}}});
        // The file must be opened before the rename. This handle then still refers to the old
        // copy, while the path leads to the new one.
        RecordFile f(roster, ReportCardRecord::kLength);
        QVERIFY(replaceFileByRename(roster));
        const QByteArray before = sb.readBytes(QStringLiteral("STUDENT.L98"));
        QList<int> errors;
        QuarterRunHooks hooks;
        // Returning false gives up. The list must hold a single 75, so the run asks once and does
        // not go on to the second student.
        hooks.retry = [&](const QepError& e) {
            errors << e.number();
            return false;
        };
        const QuarterRunResult r = recordQuarterAttendance(f, sb.path(QStringLiteral("SDF.L98")), {0, 45, 90, 135, 180}, 1, false, hooks);
        QCOMPARE(errors, QList<int>{75});
        QVERIFY(r.stopped);
        QCOMPARE(r.counted, 0);
        // The old copy is read through the handle and the new one through the path. Both must
        // still have their first bytes, and the lock on record 1 must have been given back.
        QCOMPARE(f.read(1), before.left(ReportCardRecord::kLength));
        QCOMPARE(sb.readBytes(QStringLiteral("STUDENT.L98")), before);
        QVERIFY(!f.isLocked(1));
    }

    void lockedRecord_data() {
        QTest::addColumn<bool>("wait");
        QTest::newRow("waits") << true;
        QTest::newRow("given up") << false;
    }
    void lockedRecord() {
        QFETCH(bool, wait);
        Sandbox sb;
        const QString roster = sb.path(QStringLiteral("STUDENT.L98"));
        writeRoster(roster, {{QStringLiteral("One"), {}, {}, {}}, {QStringLiteral("Two"), {}, {}, {}}, {QStringLiteral("Three"), {}, {}, {}}});
        QProcess holder;
        // A separate process holds the lock, so the run meets it as it would meet another
        // program's. The arguments are the file, the record length and the record number.
        holder.start(QStringLiteral(LOCK_HOLDER), {roster, QStringLiteral("512"), QStringLiteral("2")});
        QVERIFY(holder.waitForStarted());
        // The run may start only after the holder has reported its lock. Otherwise it could get
        // past record 2 before the lock was there.
        QVERIFY(holder.waitForReadyRead(10000));
        QCOMPARE(holder.readLine().trimmed(), QByteArray("locked"));
        QList<int> errors;
        QuarterRunHooks hooks;
        hooks.retry = [&](const QepError& e) {
            errors << e.number();
            if (!wait)
                return false;
            // The newline and the closed channel tell the holder to end. Waiting for its exit
            // before returning true makes sure the lock is gone when the run tries again.
            holder.write("\n");
            holder.closeWriteChannel();
            holder.waitForFinished(10000);
            return true;
        };
        RecordFile f(roster, ReportCardRecord::kLength);
        const QuarterRunResult r = recordQuarterAttendance(f, sb.path(QStringLiteral("SDF.L98")), {0, 45, 90, 135, 180}, 1, false, hooks);
        // One error in both rows: after waiting, the second try succeeds, and after giving up
        // there is no second try.
        QCOMPARE(errors, QList<int>{70});
        QCOMPARE(r.stopped, !wait);
        // Giving up at record 2 leaves only record 1 counted, and record 3 keeps its blank fields.
        // After waiting, all three are counted, with zeros because there is no data file.
        QCOMPARE(r.counted, wait ? 3 : 1);
        QCOMPARE(readStudent(roster, 3).absences(1), wait ? QStringLiteral("0 ") : QStringLiteral("  "));
        for (int n = 1; n <= 3; ++n)
            QVERIFY(!f.isLocked(n));
        // When the run gave up, the hook did not end the holder, so it is ended here, before its
        // QProcess object is destroyed.
        if (!wait) {
            holder.write("\n");
            holder.closeWriteChannel();
            QVERIFY(holder.waitForFinished(10000));
        }
    }
};

QTEST_MAIN(TestQuarterAttendance)
#include "tst_quarter_attendance.moc"
