// The attendance day file ABSTARDY.n: its lines as written and read back, the reading rule
// every reader shares, existence as "attendance taken", the 500-line limit, and the codes.
#include "attendance/data/attendance_day_file.h"
#include "base/qep_error.h"
#include "test_support.h"

using namespace qm;

class TestAttendanceDayFile : public QObject {
    Q_OBJECT
private slots:
    void linesAsWritten_data() {
        QTest::addColumn<int>("student");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("explanation");
        QTest::addColumn<QString>("line");
        QTest::newRow("sick with flu") << 5 << "S" << "flu" << "1005Sflu";
        QTest::newRow("tardy, no text") << 999 << "T" << "" << "1999T";
        QTest::newRow("note, no code") << 12 << " " << "note" << "1012 note";
        QTest::newRow("outer blanks dropped") << 23 << "A" << "  bus late  " << "1023Abus late";
        QTest::newRow("30 characters") << 7 << "E" << "123456789012345678901234567890" << "1007E123456789012345678901234567890";
    }
    void linesAsWritten() {
        QFETCH(int, student);
        QFETCH(QString, code);
        QFETCH(QString, explanation);
        QFETCH(QString, line);
        const AttendanceEntry e = AttendanceEntry::of(student, code.at(0), explanation);
        QCOMPARE(e.line(), line);
        const AttendanceEntry back = AttendanceEntry::parse(line);
        QCOMPARE(back.student(), student);
        QCOMPARE(back.code, code.at(0));
        QCOMPARE(back.explanation, explanation.trimmed().leftJustified(30, u' '));
    }

    void readingRule_data() {
        QTest::addColumn<QString>("line");
        QTest::addColumn<int>("student");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("explanation");
        QTest::newRow("short line") << "1023" << 23 << " " << "";
        QTest::newRow("number only 1000") << "1000A" << 0 << "A" << "";
        QTest::newRow("no number") << "abcdS" << 0 << "S" << "";
        QTest::newRow("comma ends the line") << "1040Efield trip, museum" << 40 << "E" << "field trip";
        QTest::newRow("leading blanks skipped") << "   1041Tlate" << 41 << "T" << "late";
        QTest::newRow("past column 35 ignored") << "1042A" + QString(30, u'x') + "yyy" << 42 << "A" << QString(30, u'x');
    }
    void readingRule() {
        QFETCH(QString, line);
        QFETCH(int, student);
        QFETCH(QString, code);
        QFETCH(QString, explanation);
        const AttendanceEntry e = AttendanceEntry::parse(line);
        QCOMPARE(e.student(), student);
        QCOMPARE(e.code, code.at(0));
        QCOMPARE(e.explanation.trimmed(), explanation);
        QCOMPARE(e.explanation.size(), 30);
    }

    // A day file read and written back keeps its bytes.
    void fixtureRoundTrip() {
        test::Sandbox sb;
        QFile f(test::fixturePath(QStringLiteral("attendance/fixtures/ABSTARDY.7")));
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        sb.writeBytes(QStringLiteral("abs98/abstardy.7"), bytes);
        const QString name = AttendanceDayFile::fileName(QString(), QStringLiteral("98"), 7);
        QCOMPARE(name, QStringLiteral("ABS98\\ABSTARDY.7"));
        const auto entries = AttendanceDayFile::read(name);
        QVERIFY(entries);
        QCOMPARE(entries->size(), 5);
        QCOMPARE(entries->at(3).student(), 23);
        QCOMPARE(entries->at(4).code, QChar(u'T')); // listed twice: both lines stand
        AttendanceDayFile::write(QStringLiteral("ABS98\\ABSTARDY.8"), *entries);
        QCOMPARE(sb.readBytes(QStringLiteral("abs98/ABSTARDY.8")), bytes); // the folder keeps its spelling
    }

    void existenceMeansTaken() {
        test::Sandbox sb;
        const QString name = AttendanceDayFile::fileName(QString(), QStringLiteral("98"), 3);
        QVERIFY(!AttendanceDayFile::exists(name));
        QVERIFY(!AttendanceDayFile::read(name)); // no folder either
        QDir().mkpath(sb.path(QStringLiteral("ABS98")));
        QVERIFY(!AttendanceDayFile::read(name));
        AttendanceDayFile::write(name, {});
        QVERIFY(AttendanceDayFile::exists(name));
        QCOMPARE(sb.readBytes(QStringLiteral("ABS98/ABSTARDY.3")), QByteArray());
        const auto empty = AttendanceDayFile::read(name);
        QVERIFY(empty);
        QVERIFY(empty->isEmpty());
    }

    void keepsTheFirst500Lines() {
        test::Sandbox sb;
        QByteArray bytes;
        for (int i = 1; i <= 501; ++i)
            bytes += QByteArray::number(1000 + i) + "A\r\n";
        sb.writeBytes(QStringLiteral("ABS98/ABSTARDY.1"), bytes);
        const auto entries = AttendanceDayFile::read(QStringLiteral("ABS98\\ABSTARDY.1"));
        QCOMPARE(entries->size(), 500);
        QCOMPARE(entries->back().student(), 500);
    }

    // Something that is there but cannot be read is an error, never an empty day.
    void unreadableIsAnError() {
        test::Sandbox sb;
        QDir().mkpath(sb.path(QStringLiteral("ABS98/ABSTARDY.4")));
        try {
            AttendanceDayFile::read(QStringLiteral("ABS98\\ABSTARDY.4"));
            QFAIL("read a folder");
        } catch (const QepError& e) {
            QVERIFY(e.number() != 53);
        }
    }

    void codes_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("meaning");
        QTest::newRow("A") << "A" << 1 << "absent";
        QTest::newRow("s lower") << "s" << 14 << "sick";
        QTest::newRow("Z") << "Z" << 21 << "excused early departure";
        QTest::newRow("C is no code") << "C" << 0 << "";
        QTest::newRow("blank") << " " << 0 << "";
        QTest::newRow("empty") << "" << 0 << "";
    }
    void codes() {
        QFETCH(QString, code);
        QFETCH(int, position);
        QFETCH(QString, meaning);
        QCOMPARE(attendanceCodePosition(code), position);
        QCOMPARE(attendanceCodeMeaning(code.isEmpty() ? QChar(u' ') : code.at(0)), meaning);
        QCOMPARE(attendanceCodeTexts().size(), 21);
    }
};

QTEST_MAIN(TestAttendanceDayFile)
#include "tst_attendance_day_file.moc"
