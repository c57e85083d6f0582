// The files the record and list printouts read and write, byte for byte: the alumni records,
// gift logs and zip list read from checked-in fixture files, FAILURES.L, the student data view,
// and the conflict matrix's printout and the MATRIX.L it leaves.
#include "base/record_file.h"
#include "list_fixture.h"
#include "output/output_layer.h"
#include "reports/lists/conflict_matrix_report.h"
#include "reports/data/conflict_matrix.h"
#include "reports/data/failures_list.h"
#include "reports/student_data_fields.h"
#include "test_support.h"

using namespace qm;
using namespace qm::test;

namespace {
QString recordsFixture(const QString& name) { return fixturePath(QStringLiteral("reports/fixtures/") + name); }

// The matrix's scheduler: fifteen courses and the requests of five student records.
void writeMatrixScheduler(const QList<QList<int>>& requests, int courses = 15) {
    QDir().mkpath(kFixtureData);
    RecordFile list(resolveFileName(fixtureFile(QStringLiteral("QEPCL.L"))), CourseRecord::kLength);
    for (int c = 1; c <= courses; ++c) {
        CourseRecord r;
        r.setField(CourseRecord::Code, c == 1 ? QStringLiteral("HR") : QStringLiteral("C%1").arg(c));
        r.setField(CourseRecord::SectionCount, c == 2 ? QStringLiteral("1") : c == 3 ? QStringLiteral("  3") : c == 4 ? QStringLiteral("0") : QString());
        list.write(c, r.raw());
    }
    RecordFile schedules(resolveFileName(fixtureFile(QStringLiteral("SCHEDULE.L"))), StudentSchedule::kLength);
    for (int s = 1; s <= requests.size(); ++s) {
        StudentSchedule r;
        for (int k = 1; k <= requests[s - 1].size(); ++k)
            r.setRequest(k, QString::number(requests[s - 1][k - 1]));
        schedules.write(s, r.raw());
    }
}

QByteArray expectedMatrixFile() {
    // Rows of 255 marks and the section type: course 1 is marked for the student records,
    // courses 2 and 3 for each other (and 4 with 2), 3 with 20 beyond the last course.
    QByteArray all;
    for (int i = 1; i <= 15; ++i) {
        QByteArray row(255, ' ');
        auto mark = [&row](int j) { row[j - 1] = 'X'; };
        if (i == 1)
            mark(1);
        if (i == 2) {
            mark(2), mark(3), mark(4);
        }
        if (i == 3) {
            mark(2), mark(3), mark(20);
        }
        if (i == 4) {
            mark(2), mark(4);
        }
        row += i == 2 ? 'S' : i == 3 ? 'M' : '-';
        all += row;
    }
    return all;
}
} // namespace

class TestListRecords : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { installLineDrawFontSubstitutions(); }

    void alumnusRecordFromFixture() {
        RecordFile f(recordsFixture(QStringLiteral("ALUMNI.L26")), AlumnusRecord::kLength, RecordFile::Mode::ReadOnly);
        QCOMPARE(f.count(), 2);
        const AlumnusRecord a(f.read(1));
        QCOMPARE(a.code(), QStringLiteral("A71MUMAT"));
        QCOMPARE(a.name(), QStringLiteral("MS MARIA T MÜLLER").leftJustified(30));
        QCOMPARE(a.text(AlumnusRecord::Address2), QStringLiteral("APT 4").leftJustified(25));
        QCOMPARE(a.zip(), QStringLiteral("129845501"));
        QCOMPARE(a.text(AlumnusRecord::CrossRefCode), QStringLiteral("A70MUKA "));
        QCOMPARE(a.noteNo(), 3);
        QCOMPARE(a.text(AlumnusRecord::Pledge), QStringLiteral("?     "));
        QCOMPARE(a.text(AlumnusRecord::Payment), QStringLiteral("125.50"));
        QCOMPARE(a.crossRefNo(), 2);
        QVERIFY(!a.isFree());
        const AlumnusRecord b(f.read(2));
        QVERIFY(b.isFree());
        QCOMPARE(b.crossRefNo(), -1);
        QCOMPARE(b.text(AlumnusRecord::Status), QStringLiteral("D  "));
        QString problem;
        QVERIFY2(AlumnusRecord::layout().isConsistent(&problem), qPrintable(problem));
        QVERIFY(AlumnusRecord::layout().coversWholeRecord());
        // Written back unchanged.
        QCOMPARE(AlumnusRecord(a.raw()).raw(), f.read(1));
    }

    void giftLogFromFixture() {
        const QVector<GiftLogEntry> e = GiftLog::read(recordsFixture(QStringLiteral("PAYMENTS.L26")));
        QCOMPARE(e.size(), 3); // the line without text is no entry; the last line has no line end
        QCOMPARE(e[0].reference, 3);
        QCOMPARE(e[0].code, QStringLiteral("A71MUMAT"));
        QCOMPARE(e[0].name, QStringLiteral("MS MARIA T MÜLLER").leftJustified(30));
        QCOMPARE(e[0].amount, QStringLiteral("125.50"));
        QCOMPARE(e[0].date, QStringLiteral("10/14/2026"));
        QCOMPARE(e[1].code, QString());
        QCOMPARE(e[1].amount, QStringLiteral("-25"));
        QCOMPARE(e[2].name, QStringLiteral("MS JOAN MARCH, ESQ")); // a comma inside the quotes
        QCOMPARE(GiftLog::lineText(e[0]), QStringLiteral("3,\"A71MUMAT\",\"MS MARIA T MÜLLER             \",\"125.50\",10/14/2026"));
        QVERIFY_THROWS_EXCEPTION(QepError, GiftLog::read(recordsFixture(QStringLiteral("PLEDGES.L26"))));
    }

    void zipListFromFixture() {
        const ZipList z = ZipList::read(recordsFixture(QStringLiteral("ZIPS.L26")));
        QCOMPARE(z.builtOn, QStringLiteral("10/30/2026"));
        QCOMPARE(z.lines, (QStringList{QStringLiteral("051011000210003"), QStringLiteral("NOZIP10004"), QStringLiteral("ZIP_3"),
                                       QStringLiteral("129**10005")}));
    }

    // The list the zip-list utility builds: a zip of ten or more alumni keeps its group, a zip
    // of more than 23 continues on a second line, the rest go by three digits after "ZIP_3".
    void zipListBuild() {
        QStringList zips;
        for (int i = 0; i < 25; ++i)
            zips << QStringLiteral("05733");
        zips << QStringLiteral("12984") << QString() << QStringLiteral("12981") << QStringLiteral("05101") << QStringLiteral("12984-1");
        const ZipList z = ZipList::build(zips, QStringLiteral("10/30/2026"));
        QString first = QStringLiteral("05733");
        for (int r = 1; r <= 23; ++r)
            first += QString::number(10000 + r);
        QCOMPARE(z.lines.size(), 6);
        QCOMPARE(z.lines[0], first);
        QCOMPARE(z.lines[1], QStringLiteral("057331002410025"));
        QCOMPARE(z.lines[2], QStringLiteral("ZIP_3"));
        QCOMPARE(z.lines[3], QStringLiteral("051**10029"));
        // One line per zip under its three-digit prefix, in character order; the blank zip is dropped.
        QCOMPARE(z.lines[4], QStringLiteral("129**1002610030"));
        QCOMPARE(z.lines[5], QStringLiteral("129**10028"));
    }

    void failuresListFromFixture() {
        QCOMPARE(FailuresList::read(recordsFixture(QStringLiteral("FAILURES.L26"))), (QList<int>{12, 7, 9, 300}));
        Sandbox sb;
        QDir().mkpath(QStringLiteral("data"));
        FailuresList::write(QStringLiteral("data/FAILURES.L26"), {2, 15, 300});
        QCOMPARE(sb.readBytes(QStringLiteral("data/FAILURES.L26")), QByteArray(" 2\r\n 15\r\n 300\r\n"));
        FailuresList::write(QStringLiteral("data/FAILURES.L26"), {});
        QCOMPARE(sb.readBytes(QStringLiteral("data/FAILURES.L26")), QByteArray());
    }

    // cvsdata copies the 26 fields as stored, record order, the day string last.
    void studentDataFields() {
        StudentDataRecord d;
        d.setText(StudentDataRecord::StudentName, QStringLiteral("Ng, Farrah"));
        d.setText(StudentDataRecord::BirthDate, QStringLiteral("01/09/09"));
        d.setText(StudentDataRecord::Sex, QStringLiteral("F"));
        d.setText(StudentDataRecord::DayString, QStringLiteral("AT"));
        d.setText(StudentDataRecord::EnrollmentDate, QStringLiteral("90926"));
        StudentDataFields f;
        f[0] = QStringLiteral("untouched");
        cvsdata(d.raw(), f);
        QCOMPARE(f[0], QStringLiteral("untouched"));
        QCOMPARE(f[1], QStringLiteral("Ng, Farrah").leftJustified(30));
        QCOMPARE(f[13], QStringLiteral("01/09/09"));
        QCOMPARE(f[24], QStringLiteral("F"));
        QCOMPARE(f[26].size(), 185);
        QVERIFY(f[26].startsWith(QStringLiteral("AT ")));
        const int widths[27] = {0, 30, 30, 30, 15, 2, 5, 10, 10, 2, 2, 2, 11, 8, 30, 30, 15, 2, 5, 10, 10, 25, 10, 2, 1, 25, 185};
        for (int i = 1; i <= 26; ++i)
            QCOMPARE(f[i].size(), widths[i]);
        // A free record unpacks to blanks.
        StudentDataFields blank;
        cvsdata(QByteArray(512, ' '), blank);
        QCOMPARE(blank[2], QString(30, u' '));
    }

    // The printed blocks and the MATRIX.L the run leaves, whole and byte for byte.
    void conflictMatrix() {
        Sandbox sb;
        setListFixtureItems();
        writeMatrixScheduler({{2, 3}, {2, 3}, {4, 4, 2}, {}, {20, 3}});
        qep().OptionCode = QStringLiteral("SCPM");
        OpenOutput(QStringLiteral("report.txt"), DeviceTextFile, 8.5, 11);
        PrintConflictMatrix();
        CloseOutput();
        const QByteArray got = sb.readBytes(QStringLiteral("data/report.txt"));
        const QString expectedName = QStringLiteral("list_conflict_matrix.txt");
        if (qEnvironmentVariableIsSet("QM_UPDATE_EXPECTED")) {
            QFile f(fixturePath(QStringLiteral("reports/expected/") + expectedName));
            if (f.open(QIODevice::WriteOnly))
                f.write(got);
        }
        QFile expected(fixturePath(QStringLiteral("reports/expected/") + expectedName));
        QVERIFY(expected.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(got), QString::fromUtf8(expected.readAll()));
        QCOMPARE(sb.readBytes(QStringLiteral("data/MATRIX.L26")), expectedMatrixFile());
        QCOMPARE(qep().CurrentFileName, QStringLiteral("MATRIX.L26"));
    }

    // A request the matrix cannot hold ends the build before MATRIX.L changes; counts past 16
    // bits print whole.
    void conflictMatrixFailuresAndLargeCounts() {
        Sandbox sb;
        setListFixtureItems();
        writeMatrixScheduler({{2, 3}});
        sb.writeBytes(QStringLiteral("data/MATRIX.L26"), QByteArray("previous matrix"));
        RecordFile schedules(resolveFileName(fixtureFile(QStringLiteral("SCHEDULE.L"))), StudentSchedule::kLength);
        StudentSchedule bad;
        bad.setRequest(1, QStringLiteral("251"));
        schedules.write(2, bad.raw());
        OpenOutput(QStringLiteral("report.txt"), DeviceTextFile, 8.5, 11);
        QVERIFY_THROWS_EXCEPTION(QepError, PrintConflictMatrix());
        CloseOutput();
        QCOMPARE(sb.readBytes(QStringLiteral("data/MATRIX.L26")), QByteArray("previous matrix"));

        // 33000 students requesting courses 2 and 3.
        StudentSchedule two;
        two.setRequest(1, QStringLiteral("2"));
        two.setRequest(2, QStringLiteral("3"));
        QByteArray many;
        for (int s = 0; s < 33000; ++s)
            many += two.raw();
        schedules.close();
        sb.writeBytes(QStringLiteral("data/SCHEDULE.L26"), many);
        OpenOutput(QStringLiteral("big.txt"), DeviceTextFile, 8.5, 11);
        PrintConflictMatrix();
        CloseOutput();
        const QString text = QString::fromUtf8(sb.readBytes(QStringLiteral("data/big.txt")));
        QVERIFY2(text.contains(QStringLiteral("  2 C2  |   .  33000  33000    . ")), qPrintable(text.left(900)));
        QCOMPARE(sb.readBytes(QStringLiteral("data/MATRIX.L26")).size(), 15 * 256);
    }
};

QTEST_MAIN(TestListRecords)
#include "tst_list_records.moc"
