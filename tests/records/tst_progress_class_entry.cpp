// The by-class progress work apart from its screen: the rows of a course, the Enter steps over
// every set of locked quarters, the saves of a course and of the homeroom (byte-exact), the
// as-of answer, and Record Attendance over codes and quarters.
#include "base/record_file.h"
#include "progress_fixture.h"
#include "records/data/progress_class_entry.h"
#include "students/data/report_card_record.h"
#include <QDate>

using namespace qm;
using namespace qm::test;

namespace {
struct OpenSchool {
    RecordFile roster, progress;
    explicit OpenSchool(const Sandbox& sb)
        : roster(progressPath(sb, QStringLiteral("STUDENT.L")), ReportCardRecord::kLength),
          progress(progressPath(sb, QStringLiteral("PRREPORT.L")), ProgressReportRecord::kLength) {}
};

QStringList entryCells(const ProgressEntry& e) {
    QStringList out;
    const QString t = e.text();
    for (int f = 0; f < 6; ++f)
        out << t.mid(f, f == 5 ? 2 : 1);
    return out;
}

// "1,-,7,1": the step of each quarter's last column, "-" for a locked quarter.
QString lastColumnSteps(const std::array<int, kProgressGridColumns>& steps, const std::array<bool, 4>& locked, int width) {
    QStringList out;
    for (int q = 0; q < 4; ++q)
        out << (locked[q] ? QStringLiteral("-") : QString::number(steps[width * q + width - 1]));
    return out.join(u',');
}
} // namespace

class TestProgressClassEntry : public QObject {
    Q_OBJECT
private slots:
    void courseRows() {
        Sandbox sb;
        writeProgressSchool(sb);
        OpenSchool s(sb);
        const QVector<ProgressClassRow> rows = loadClassRows(s.roster, s.progress, {1, 13, 14, 20, 0}, 2);
        QCOMPARE(rows.size(), 5);
        QCOMPARE(rows[0].StudentNo, int16_t(1));
        QCOMPARE(rows[0].CourseSlot, int16_t(2));
        QCOMPARE(rows[0].Name.trimmed(), QStringLiteral("Pupil01, Ann"));
        QCOMPARE(rows[0].Cells.mid(0, 6), entryCells(sampleProgressEntry(1, 2)));
        QCOMPARE(rows[0].Cells.mid(6), QStringList({" ", " ", " ", " ", " ", "  ", " ", " ", " ", " ", " ", "  ", " ", " ", " ",
                                                    " ", " ", "  "}));
        QVERIFY(rows[0].Editable);
        // 13 lacks the course: shown, blank, takes nothing.
        QCOMPARE(rows[1].CourseSlot, int16_t(0));
        QVERIFY(!rows[1].Editable);
        QCOMPARE(rows[1].Cells.join(QString()).trimmed(), QString());
        // 14 has it in slots 2 and 5: the later slot's entries.
        QCOMPARE(rows[2].CourseSlot, int16_t(5));
        QCOMPARE(rows[2].Cells.mid(0, 6), QStringList({"F", "4", "4", "4", "4", "9 "}));
        // Numbers past the roster or below 1 take nothing either.
        QVERIFY(!rows[3].Editable);
        QVERIFY(!rows[4].Editable);

        const QVector<ProgressClassRow> home = loadClassRows(s.roster, s.progress, {1, 2}, 1);
        QCOMPARE(home[0].Cells, QStringList({" 3", "  ", "  ", "1 ", "  ", "  ", "  ", "  "}));
        QCOMPARE(home[1].Cells[0], QStringLiteral("2 "));
        QVERIFY(home[0].Editable);
    }

    void enterSteps_data() {
        QTest::addColumn<QString>("open");
        QTest::addColumn<QString>("progressSteps");
        QTest::addColumn<QString>("attendanceSteps");
        QTest::addColumn<int>("firstOpen");
        QTest::newRow("none") << "" << "-,-,-,-" << "-,-,-,-" << -1;
        QTest::newRow("1234") << "1234" << "1,1,1,1" << "1,1,1,1" << 0;
        QTest::newRow("1") << "1" << "19,-,-,-" << "7,-,-,-" << 0;
        QTest::newRow("2") << "2" << "-,19,-,-" << "-,7,-,-" << 1;
        QTest::newRow("3") << "3" << "-,-,19,-" << "-,-,7,-" << 2;
        QTest::newRow("4") << "4" << "-,-,-,19" << "-,-,-,7" << 3;
        QTest::newRow("12") << "12" << "1,13,-,-" << "1,5,-,-" << 0;
        QTest::newRow("13") << "13" << "7,-,7,-" << "3,-,3,-" << 0;
        QTest::newRow("14") << "14" << "13,-,-,1" << "5,-,-,1" << 0;
        QTest::newRow("23") << "23" << "-,1,13,-" << "-,1,5,-" << 1;
        QTest::newRow("24") << "24" << "-,7,-,7" << "-,3,-,3" << 1;
        QTest::newRow("34") << "34" << "-,-,1,13" << "-,-,1,5" << 2;
        QTest::newRow("123") << "123" << "1,1,7,-" << "1,1,3,-" << 0;
        QTest::newRow("124") << "124" << "1,7,-,1" << "1,3,-,1" << 0;
        QTest::newRow("134") << "134" << "7,-,1,1" << "3,-,1,1" << 0;
        QTest::newRow("234") << "234" << "-,1,1,7" << "-,1,1,3" << 1;
    }
    void enterSteps() {
        QFETCH(QString, open);
        QFETCH(QString, progressSteps);
        QFETCH(QString, attendanceSteps);
        QFETCH(int, firstOpen);
        std::array<bool, 4> locked{};
        for (int q = 0; q < 4; ++q)
            locked[q] = !open.contains(QChar(u'1' + q));
        for (bool homeroom : {false, true}) {
            const int width = homeroom ? 2 : 6;
            const int columns = 4 * width;
            std::array<int, kProgressGridColumns> steps;
            steps.fill(99);
            QCOMPARE(fillEnterSteps(steps, locked, homeroom), firstOpen);
            QCOMPARE(lastColumnSteps(steps, locked, width), homeroom ? attendanceSteps : progressSteps);
            QVector<int> openColumns;
            for (int c = 0; c < columns; ++c) {
                if (locked[c / width]) {
                    QCOMPARE(steps[c], 99); // a locked quarter keeps its steps
                    continue;
                }
                openColumns << c;
                if (c % width != width - 1)
                    QCOMPARE(steps[c], 1);
            }
            // Enter from the first open cell walks every open cell of two rows in reading order.
            if (openColumns.isEmpty())
                continue;
            QVector<int> walked;
            for (int cell = openColumns.first(); cell < 2 * columns; cell += steps[cell % columns])
                walked << cell;
            QVector<int> expected = openColumns;
            for (int c : openColumns)
                expected << columns + c;
            QCOMPARE(walked, expected);
        }
    }

    // A course save writes only the changed cells of the slot holding the course, each student
    // under the lock after reading the record again; students with nothing typed stay unwritten.
    void courseSaveChangesOnlyTheSlot() {
        Sandbox sb;
        writeProgressSchool(sb);
        OpenSchool s(sb);
        QVector<ProgressClassRow> rows = loadClassRows(s.roster, s.progress, {1, 2, 3, 13, 14}, 2);
        rows[0].Cells[0] = QStringLiteral("F");      // quarter 1 status
        rows[0].Cells[11] = QStringLiteral("12");    // quarter 2 comment
        rows[2].Cells[6] = QStringLiteral(" ");      // quarter 1 cell unchanged, blank-padded the same
        rows[4].Cells[12] = QStringLiteral("P");     // 14: slot 5, quarter 3 status
        // Meanwhile another machine saves Biology for student 1.
        {
            ProgressReportRecord other(s.progress.read(1));
            other.setEntry(3, 4, ProgressEntry{QStringLiteral("D"), {}, {}, {}, {}, QStringLiteral("3")});
            s.progress.write(1, other.raw());
        }
        QByteArray before[15];
        for (int n = 1; n <= 14; ++n)
            before[n] = progressRecordBytes(sb, n);
        const QByteArray roster = sb.readBytes(QStringLiteral("data/STUDENT.L98"));

        const ProgressSaveResult r = saveCourseEntries(s.roster, s.progress, 2, rows);
        QCOMPARE(r.written, 2);
        QCOMPARE(r.unchanged, 2);
        QVERIFY(!r.stopped);
        QByteArray one = before[1];
        one[ProgressReportRecord::entryOffset(2, 1)] = 'F';
        one.replace(ProgressReportRecord::entryOffset(2, 2) + 5, 2, "12");
        QCOMPARE(progressRecordBytes(sb, 1), one);
        QCOMPARE(progressRecordBytes(sb, 1).mid(ProgressReportRecord::entryOffset(3, 4), 7), QByteArray("D    3 "));
        QByteArray fourteen = before[14];
        fourteen[ProgressReportRecord::entryOffset(5, 3)] = 'P';
        QCOMPARE(progressRecordBytes(sb, 14), fourteen);
        for (int n : {2, 3, 13})
            QCOMPARE(progressRecordBytes(sb, n), before[n]);
        QCOMPARE(sb.readBytes(QStringLiteral("data/STUDENT.L98")), roster);
        // Saved rows take their cells as read: a second save writes nothing.
        QCOMPARE(saveCourseEntries(s.roster, s.progress, 2, rows).written, 0);
    }

    // A student whose roster no longer holds the course keeps his record as it stands.
    void courseSaveAfterTheRosterChanged() {
        Sandbox sb;
        writeProgressSchool(sb);
        OpenSchool s(sb);
        QVector<ProgressClassRow> rows = loadClassRows(s.roster, s.progress, {1, 2}, 2);
        rows[0].Cells[0] = QStringLiteral("X");
        rows[1].Cells[0] = QStringLiteral("X");
        ReportCardRecord moved(s.roster.read(2));
        moved.setCourseNo(2, QStringLiteral("4"));
        s.roster.write(2, moved.raw());
        const QByteArray two = progressRecordBytes(sb, 2);
        const ProgressSaveResult r = saveCourseEntries(s.roster, s.progress, 2, rows);
        QCOMPARE(r.written, 1);
        QCOMPARE(r.noSlot, QVector<int>{2});
        QCOMPARE(progressRecordBytes(sb, 2), two);
    }

    // The homeroom save: only the changed counts go into the roster, under the lock after
    // reading again (so marks and counts saved meanwhile elsewhere stay); every student of the
    // block gets the as-of date and the year's totals.
    void homeroomSave() {
        Sandbox sb;
        writeProgressSchool(sb);
        OpenSchool s(sb);
        QVector<ProgressClassRow> rows = loadClassRows(s.roster, s.progress, {1, 2, 3}, 1);
        rows[1].Cells[4] = QStringLiteral("4 "); // student 2, quarter 3 absences
        rows[1].Cells[7] = QStringLiteral("12"); // student 2, quarter 4 tardies
        {
            ReportCardRecord other(s.roster.read(2));
            other.setMark(2, ReportCardRecord::Q2Grade, QStringLiteral(" 91"));
            other.setTardies(2, QStringLiteral("7"));
            s.roster.write(2, other.raw());
        }
        QByteArray rosterBefore[4], progressBefore[4];
        for (int n = 1; n <= 3; ++n) {
            rosterBefore[n] = rosterRecordBytes(sb, n);
            progressBefore[n] = progressRecordBytes(sb, n);
        }
        const ProgressSaveResult r = saveHomeroomCounts(s.roster, s.progress, rows, QStringLiteral("10-15-1998"));
        QCOMPARE(r.written, 3);
        QByteArray two = rosterBefore[2];
        two.replace(37, 2, "4 ");
        two.replace(299, 2, "12");
        QCOMPARE(rosterRecordBytes(sb, 2), two);
        QCOMPARE(rosterRecordBytes(sb, 1), rosterBefore[1]);
        QCOMPARE(rosterRecordBytes(sb, 3), rosterBefore[3]);
        // Totals: student 2 has absences 2 + 4, tardies 7 + 12.
        const int totals[4][2] = {{0, 0}, {3, 1}, {6, 19}, {3, 1}};
        for (int n = 1; n <= 3; ++n) {
            QByteArray expected = progressBefore[n];
            expected.replace(34, 10, "10-15-1998");
            expected[380] = char(totals[n][0]);
            expected[381] = 0;
            expected[382] = char(totals[n][1]);
            expected[383] = 0;
            QCOMPARE(progressRecordBytes(sb, n), expected);
        }
    }

    void asOfAnswer_data() {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("taken");
        QTest::addColumn<bool>("tooLong");
        QTest::newRow("empty or Cancel") << "" << "10-05-1998" << false;
        QTest::newRow("one blank") << " " << "10-05-1998" << false;
        QTest::newRow("short date") << "10/02/98" << "10/02/98  " << false;
        QTest::newRow("ten characters") << "anything!!" << "anything!!" << false;
        QTest::newRow("leading blanks") << "  9/30" << "  9/30    " << false;
        QTest::newRow("eleven characters") << "10/02/1998x" << "" << true;
    }
    void asOfAnswer() {
        QFETCH(QString, answer);
        QFETCH(QString, taken);
        QFETCH(bool, tooLong);
        bool refused = false;
        QCOMPARE(asOfDateFromAnswer(answer, QDate(1998, 10, 5), &refused), taken);
        QCOMPARE(refused, tooLong);
    }

    // Record Attendance counts the quarter's days of each day string into the roster (A a I i F f
    // W w U u S s L l r R absences, T t tardies, G nothing) and dates the progress record.
    void recordAttendance_data() {
        QTest::addColumn<QString>("ends");
        QTest::addColumn<int>("quarter");
        QTest::addColumn<QString>("codes"); // day:code pairs
        QTest::addColumn<QString>("absences");
        QTest::addColumn<QString>("tardies");
        const QString ends = QStringLiteral("0,45,90,135,180");
        QTest::newRow("A a L t") << ends << 2 << "50:A 60:a 70:L 80:t" << "3 " << "1 ";
        QTest::newRow("nothing coded") << ends << 1 << "" << "0 " << "0 ";
        QTest::newRow("G is no tardy") << ends << 1 << "1:G 2:g 3:T" << "0 " << "1 ";
        QTest::newRow("every absence code") << ends << 3
                                            << "91:A 92:a 93:I 94:i 95:F 96:f 97:W 98:w 99:U 100:u 101:S 102:s 103:L 104:l 105:r 106:R"
                                            << "16" << "0 ";
        QTest::newRow("neither absence nor tardy") << ends << 1 << "1:E 2:X 3:Z 4:N 5:P" << "0 " << "0 ";
        QTest::newRow("quarter bounds") << ends << 2 << "45:A 46:T 90:a 91:A" << "1 " << "1 ";
        QTest::newRow("last quarter ends at 180") << ends << 4 << "136:A 180:t 181:A 185:T" << "1 " << "1 ";
        QTest::newRow("a hundred or more is 99") << "0,130,140,150,160" << 1 << "all" << "99" << "0 ";
    }
    void recordAttendance() {
        QFETCH(QString, ends);
        QFETCH(int, quarter);
        QFETCH(QString, codes);
        QFETCH(QString, absences);
        QFETCH(QString, tardies);
        Sandbox sb;
        writeProgressSchool(sb);
        QByteArray days(512, ' ');
        if (codes == u"all") {
            for (int d = 1; d <= 185; ++d)
                days[322 + d - 1] = 'A';
        } else {
            for (const QString& pair : codes.split(u' ', Qt::SkipEmptyParts))
                days[322 + pair.section(u':', 0, 0).toInt() - 1] = pair.section(u':', 1, 1).at(0).toLatin1();
        }
        {
            RecordFile sdf(progressPath(sb, QStringLiteral("SDF.L")), 512);
            sdf.write(1, days);
            for (int n = 2; n <= 14; ++n)
                sdf.write(n, QByteArray(512, ' '));
        }
        OpenSchool s(sb);
        // The other quarters' counts, set apart so a stray write shows.
        {
            ReportCardRecord r(s.roster.read(1));
            for (int q = 1; q <= 4; ++q) {
                r.setAbsences(q, QStringLiteral("8%1").arg(q));
                r.setTardies(q, QStringLiteral("7%1").arg(q));
            }
            s.roster.write(1, r.raw());
        }
        const QByteArray rosterBefore = rosterRecordBytes(sb, 1);
        const QByteArray progressBefore = progressRecordBytes(sb, 1);
        QVector<int> quarterEnds;
        for (const QString& e : ends.split(u','))
            quarterEnds << e.toInt();
        const ProgressAttendanceResult r = recordProgressAttendance(s.roster, s.progress, progressPath(sb, QStringLiteral("SDF.L")),
                                                                    quarterEnds, quarter, QStringLiteral("11-06-1998"));
        QCOMPARE(r.counted, 14);
        QCOMPARE(r.stamped, 14);
        QByteArray roster = rosterBefore;
        roster.replace(33 + 2 * (quarter - 1), 2, absences.toLatin1());
        roster.replace(293 + 2 * (quarter - 1), 2, tardies.toLatin1());
        QCOMPARE(rosterRecordBytes(sb, 1), roster);
        const ReportCardRecord after(roster);
        int absenceTotal = 0, tardyTotal = 0;
        for (int q = 1; q <= 4; ++q) {
            absenceTotal += after.absences(q).trimmed().toInt();
            tardyTotal += after.tardies(q).trimmed().toInt();
        }
        QByteArray progress = progressBefore;
        progress.replace(34, 10, "11-06-1998");
        progress[380] = char(absenceTotal & 0xFF);
        progress[381] = char(absenceTotal >> 8);
        progress[382] = char(tardyTotal & 0xFF);
        progress[383] = char(tardyTotal >> 8);
        QCOMPARE(progressRecordBytes(sb, 1), progress);
    }

    // Every roster record is counted, free ones included, and a progress file shorter than the
    // roster is completed before the dates go in.
    void recordAttendanceCompletesTheFile() {
        Sandbox sb;
        writeProgressSchool(sb, false);
        {
            RecordFile roster(progressPath(sb, QStringLiteral("STUDENT.L")), ReportCardRecord::kLength);
            roster.write(15, ReportCardRecord().raw());
        }
        OpenSchool s(sb);
        const ProgressAttendanceResult r = recordProgressAttendance(s.roster, s.progress, progressPath(sb, QStringLiteral("SDF.L")),
                                                                    {0, 45, 90, 135, 180}, 1, QStringLiteral("11-06-1998"));
        QCOMPARE(r.counted, 15);
        QCOMPARE(r.stamped, 15);
        QCOMPARE(s.progress.count(), 15);
        QCOMPARE(ProgressReportRecord(s.progress.read(15)).asOfDate(), QStringLiteral("11-06-1998"));
        QCOMPARE(ReportCardRecord(s.roster.read(15)).absences(1), QStringLiteral("0 "));
    }
};

QTEST_MAIN(TestProgressClassEntry)
#include "tst_progress_class_entry.moc"
