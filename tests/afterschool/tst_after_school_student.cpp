// The after-school roster record: its layout beside the student data record's, free records,
// a new child's day string, and the hours character with its two conversions.
#include "afterschool/data/after_school_student.h"
#include "students/data/student_data_record.h"
#include "test_support.h"

using namespace qm;

// Works on records in memory alone; no roster file is opened. The numbers here are the file
// format, so a change to one of them means that rosters already written are read wrongly.
class TestAfterSchoolStudent : public QObject {
    Q_OBJECT
private slots:
    void layoutMatchesStudentData() {
        const RecordLayout& l = AfterSchoolStudent::layout();
        QString problem;
        QVERIFY2(l.isConsistent(&problem), qPrintable(problem));
        // No byte may lie outside a field, which keeps the record at exactly 512 bytes.
        QVERIFY(l.coversWholeRecord());
        QCOMPARE(l.fieldCount(), 29);
        // The first 26 fields lie exactly as the student data record's.
        for (int f = 0; f <= int(AfterSchoolStudent::DayString); ++f) {
            QCOMPARE(l.field(f).offset, StudentDataRecord::layout().field(f).offset);
            QCOMPARE(l.field(f).width, StudentDataRecord::layout().field(f).width);
            QCOMPARE(l.field(f).name, StudentDataRecord::layout().field(f).name);
        }
        // The offsets follow from the widths: 322 + 185 days = 507, one character of grade gives
        // 508, three of homeroom give 511, and the last byte ends the record at 512.
        QCOMPARE(AfterSchoolStudent::offset(AfterSchoolStudent::DayString), 322);
        QCOMPARE(AfterSchoolStudent::offset(AfterSchoolStudent::GradeCode), 507);
        QCOMPARE(AfterSchoolStudent::offset(AfterSchoolStudent::Homeroom), 508);
        QCOMPARE(AfterSchoolStudent::offset(AfterSchoolStudent::Reserved), 511);
        QCOMPARE(AfterSchoolStudent::fileName(QStringLiteral("d/"), QStringLiteral("98")), QStringLiteral("d/ASDF.L98"));
        // The day's number is the file's ending, and the folder carries the year.
        QCOMPARE(HoursDayFile::fileName(QString(), QStringLiteral("98"), 102), QStringLiteral("ASP98\\ASPHOURS.102"));
    }

    void freeRecords_data() {
        // The first character decides, with the border at the at sign: blank (32) and 7 (55) come
        // before it and are free, while the at sign (64) and letters are names.
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("free");
        QTest::newRow("blank") << QString(30, u' ') << true;
        QTest::newRow("digit") << "7 Pines" << true;
        QTest::newRow("at sign") << "@Home" << false;
        QTest::newRow("letter") << "Abbott, Rue" << false;
    }
    void freeRecords() {
        QFETCH(QString, name);
        QFETCH(bool, free);
        AfterSchoolStudent a;
        a.setText(AfterSchoolStudent::StudentName, name);
        QCOMPARE(a.isFree(), free);
    }

    void newChildHasZeroHoursEveryDay() {
        const AfterSchoolStudent a = AfterSchoolStudent::newChild();
        QCOMPARE(a.dayString(), QString(185, u'#'));
        QCOMPARE(a.raw().size(), 512);
        QCOMPARE(a.raw().mid(322, 185), QByteArray(185, '#'));
        AfterSchoolStudent b = a;
        b.setDayChar(3, u'(');
        QCOMPARE(b.dayChar(3), QChar(u'('));
        // Days count from 1, so day 3 lies at 322 + 3 - 1 = 324.
        QCOMPARE(b.raw().at(324), '(');
    }

    void hoursCharacters_data() {
        // The code is 35 plus four for each hour, so 2.5 hours give 35 + 10 = 45.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("shown");
        QTest::newRow("nothing") << "" << 35 << " 0";
        QTest::newRow("0") << "0" << 35 << " 0";
        QTest::newRow("quarter") << "0.25" << 36 << " .25";
        QTest::newRow("half") << ".5" << 37 << " .5";
        QTest::newRow("1") << "1" << 39 << " 1";
        // The rounding comes after the 35 is added: 39.5 goes to the even 40, and 1.375 gives
        // 40.5, which goes to 40 too. Rounding the quarters first would give 39 for 1.125.
        QTest::newRow("1.125 half to even") << "1.125" << 40 << "1.25";
        QTest::newRow("1.375 half to even") << "1.375" << 40 << "1.25";
        QTest::newRow("1.3") << "1.3" << 40 << "1.25";
        QTest::newRow("2.5") << "2.5" << 45 << " 2.5";
        QTest::newRow("9.75") << "9.75" << 74 << "9.75";
        QTest::newRow("10") << "10" << 75 << " 10";
        // The text is the last four characters, so 10.25 loses its leading 1 here although the
        // code holds it in full.
        QTest::newRow("10.25 cut") << "10.25" << 76 << "0.25";
        QTest::newRow("55") << "55" << 255 << " 55";
        QTest::newRow("leading blanks") << "  2.5 hrs" << 45 << " 2.5";
        // Reading stops at the second point, as it does at the letters in the row above, and what
        // came before counts.
        QTest::newRow("second point") << "1.5.5" << 41 << " 1.5";
    }
    void hoursCharacters() {
        QFETCH(QString, typed);
        QFETCH(int, code);
        QFETCH(QString, shown);
        const auto c = FNU(typed, 4);
        QVERIFY(c);
        QCOMPARE(hoursCharCode(*c), code);
        QCOMPARE(FNV(*c, 4), shown);
    }

    void hoursBeyondTheCharacter() {
        // 55.25 would need 35 + 221 = 256, one more than a byte holds, so there is no character
        // for it.
        QVERIFY(!FNU(QStringLiteral("55.25"), 4));
        // A blank is code 32, below the 35 of zero hours: it shows as nothing and counts as 0.
        QCOMPARE(FNV(u' ', 4), QString());
        QCOMPARE(hoursOf(u' ', 4), 0.0);
        QCOMPARE(hoursOf(u'(', 4), 1.25);
    }
};

QTEST_MAIN(TestAfterSchoolStudent)
#include "tst_after_school_student.moc"
