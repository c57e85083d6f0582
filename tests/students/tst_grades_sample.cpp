// The sample school's marks and class lists, written from whatever roster the sample has.
#include "base/runtime_numbers.h"
#include "sample/sample.h"
#include "students/data/class_lists.h"
#include "test_support.h"
#include "tst_grade_fixture.h"

using namespace qm;
using namespace qm::test;

namespace {
using F = ReportCardRecord::MarkField;

// Builds 30 pupils, records 1 to 15 in 9A and 16 to 30 in 9B, with courses 1, 2, 3 and 10 in slots
// 1 to 4. The counts and slot numbers checked below rest on this arrangement, so a change here
// moves them too.
void writeSmallSchool(const QString& data) {
    QVector<Student> roster;
    for (int n = 1; n <= 30; ++n)
        roster << Student{QStringLiteral("Pupil%1, Kim").arg(n, 2, 10, QChar(u'0')), n <= 15 ? QStringLiteral("9A") : QStringLiteral("9B"),
                          QStringLiteral("1"), {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("10")}};
    // Index 29 is record 30. The @ in the name makes this pupil inactive, which leaves 29 active
    // pupils, 14 of them in 9B.
    roster[29].name = QStringLiteral("Left@, School");
    writeRoster(data + QStringLiteral("/STUDENT.L26"), roster);
    // A course's number is its place in this list, so the five blank lines are needed to bring Art
    // to number 10.
    writeLines(data + QStringLiteral("/COURSE.L26"),
               {QStringLiteral("Attendance,,,,"), QStringLiteral("English 9,MS. ORTIZ,1,,"), QStringLiteral("Algebra I,MR. PELL,1,,"),
                QStringLiteral("Biology,MR. PELL,1,,"), QStringLiteral(",,,,"), QStringLiteral(",,,,"), QStringLiteral(",,,,"),
                QStringLiteral(",,,,"), QStringLiteral(",,,,"), QStringLiteral("Art,MS. ORTIZ,1,,")});
    writeLines(data + QStringLiteral("/HOMEROOM.L26"), {QStringLiteral("9A ,ORTIZ"), QStringLiteral("9B ,PELL")});
    writeLines(data + QStringLiteral("/COMMENTS.L26"), {QStringLiteral("G-good effort"), QStringLiteral("C-courteous")});
}
} // namespace

class TestGradesSample : public QObject {
    Q_OBJECT
private slots:
    void marksEveryCourseSlot() {
        Sandbox sb;
        const QString data = sb.path(QStringLiteral("demodata"));
        writeSmallSchool(data);
        // A slot that already has marks keeps them and gets a mid-term and its averages.
        {
            // Record numbers start at 1, so this is the second pupil, whose slot 3 holds course 3.
            // The inner braces close the file before the generator runs.
            RecordFile f(data + QStringLiteral("/STUDENT.L26"), ReportCardRecord::kLength);
            ReportCardRecord r(f.read(2));
            r.setMark(3, F::Q1Grade, QStringLiteral("99"));
            f.write(2, r.raw());
        }
        sample::writeClassListsAndMarks(data);
        const QString roster = data + QStringLiteral("/STUDENT.L26");
        const ReportCardRecord one = readStudent(roster, 1);
        QCOMPARE(one.markRow(1).join(QString()).trimmed(), QString()); // the homeroom slot has no marks
        for (int slot : {2, 3}) {
            for (F f : {F::Q1Grade, F::Q2Grade, F::Q3Grade, F::Q4Grade, F::ClassAverage, F::SchoolExam, F::FinalAverage})
                QVERIFY2(numericValue(one.mark(slot, f)) >= 55, qPrintable(one.mark(slot, f)));
            // G and C are the letters that begin the two lines written to COMMENTS.L26.
            QVERIFY(QStringLiteral("GC").contains(one.mark(slot, F::Q1EffortConduct).at(0)));
        }
        QVERIFY(!one.mark(3, F::RegentsExam).trimmed().isEmpty()); // course 3 has a Regents exam
        QVERIFY(one.mark(2, F::RegentsExam).trimmed().isEmpty());
        QVERIFY(QString(one.mark(4, F::Q1Grade)).front().isLetter()); // course 10 is marked with letters
        QVERIFY(one.mark(4, F::FinalAverage).startsWith(u' '));
        const ReportCardRecord two = readStudent(roster, 2);
        // The mark is padded to the field's three characters. Q2 and the school exam stay blank
        // because the slot already had a mark, yet both averages are filled in.
        QCOMPARE(two.mark(3, F::Q1Grade), QStringLiteral("99 "));
        QCOMPARE(two.mark(3, F::Q2Grade), QStringLiteral("   "));
        QCOMPARE(two.mark(3, F::SchoolExam), QStringLiteral("   "));
        QVERIFY(numericValue(two.mark(3, F::ClassAverage)) >= 55);
        QVERIFY(numericValue(two.mark(3, F::FinalAverage)) >= 55);
        QVERIFY(readStudent(roster, 30).mark(2, F::Q1Grade).trimmed().isEmpty()); // inactive: left alone

        QCOMPARE(classListFiles(data + u'/', QStringLiteral("26")), (QStringList{"ORTIZ.G26", "PELL.G26", "TEACHER.G26"})); // blank course lines: TEACHER
        const QStringList ortiz = readTextLines(data + QStringLiteral("/ORTIZ.G26"));
        QCOMPARE(ortiz.first(), QStringLiteral(" 1 "));
        QCOMPARE(ortiz.count(QStringLiteral(" 0 ")), 3); // homeroom, English, Art
        // Besides its pupils each of the three lists takes two lines. Homeroom 9A has 15 pupils,
        // English and Art have the 29 active ones, so the file has 6 + 73 = 79 lines.
        QCOMPARE(ortiz.size(), 3 * 2 + 15 + 29 + 29);
    }

    // Two folders get the same input and must end up with the same bytes, so a mark that depended
    // on the clock, the folder or an unseeded random number would show up here.
    void sameSchoolEveryTime() {
        Sandbox sb;
        writeSmallSchool(sb.path(QStringLiteral("a")));
        writeSmallSchool(sb.path(QStringLiteral("b")));
        sample::writeClassListsAndMarks(sb.path(QStringLiteral("a")));
        sample::writeClassListsAndMarks(sb.path(QStringLiteral("b")));
        QCOMPARE(sb.readBytes(QStringLiteral("a/STUDENT.L26")), sb.readBytes(QStringLiteral("b/STUDENT.L26")));
        QCOMPARE(sb.readBytes(QStringLiteral("a/PELL.G26")), sb.readBytes(QStringLiteral("b/PELL.G26")));
    }

    void noRosterNothingWritten() {
        Sandbox sb;
        // The folder has to exist first. In a missing folder the listing would be empty too, and
        // the check would prove nothing.
        QDir().mkpath(sb.path(QStringLiteral("empty")));
        sample::writeClassListsAndMarks(sb.path(QStringLiteral("empty")));
        QVERIFY(QDir(sb.path(QStringLiteral("empty"))).entryList(QDir::Files).isEmpty());
    }
};

QTEST_MAIN(TestGradesSample)
#include "tst_grades_sample.moc"
