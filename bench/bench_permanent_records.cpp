// The permanent records of a full school (999 students over four class years, the largest of
// 300; QM_BENCH_STUDENTS grows it): the transfer of base data into new records and again into existing ones, the transfer of
// grades again and into new boxes, and the name sort of the largest class year.
#include "bench_support.h"
#include "base/record_file.h"
#include "base/text_file.h"
#include "records/data/permanent_record.h"
#include "records/data/permanent_sorts.h"
#include "records/data/permanent_transfers.h"
#include "students/data/report_card_record.h"
#include "students/data/student_data_record.h"
#include <QDir>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

using namespace qm;

namespace {
const int kStudents = bench::schoolSize(999, 40, true);
// The largest class year (300 of 999) comes first; the other three share the rest.
const int kLargestYear = kStudents * 300 / 999;
// Rounded up so the grade worked out in writeSchool never passes 3 for these students. With 40
// students the largest year has 12 and this is 10, so student 40 gets 1 + 27 / 10 = 3; rounded
// down to 9 it would give 4 and swell the largest year.
const int kOtherYears = (kStudents - kLargestYear + 2) / 3;
const QString kYear = QStringLiteral("98");

// Joins length random syllables and capitalises the first letter. The length must be at least 1,
// since s[0] is changed in place, and the bound of 24 must match the number of entries in parts.
QString syllableName(QRandomGenerator& rng, int length) {
    static const char* const parts[] = {"ab", "ber", "cal", "dor", "el", "fen", "gar", "hol", "is", "jen", "kel", "lor",
                                        "mar", "nor", "ol", "pen", "quin", "ros", "sal", "tor", "ul", "ven", "wil", "yar"};
    QString s;
    for (int i = 0; i < length; ++i)
        s += QLatin1String(parts[rng.bounded(24)]);
    s[0] = s[0].toUpper();
    return s;
}

// Writes the student data, roster, course and parish files that both transfers read. The fixed
// seed repeats the same school on each run of a build, so timings stay comparable. Record n of SDF
// and of STUDENT is the same student under the same name.
void writeSchool(const QString& folder) {
    QRandomGenerator rng(1998);
    RecordFile sdf(folder + QStringLiteral("SDF.L98"), StudentDataRecord::kLength);
    RecordFile roster(folder + QStringLiteral("STUDENT.L98"), ReportCardRecord::kLength);
    for (int n = 1; n <= kStudents; ++n) {
        // At 999 students, 1 to 300 get grade 4, 301 to 533 grade 1, 534 to 766 grade 2 and 767 to
        // 999 grade 3.
        const int grade = n <= kLargestYear ? 4 : 1 + (n - kLargestYear - 1) / kOtherYears;
        // The number at the end keeps names distinct even when two students draw the same
        // syllables.
        const QString name = syllableName(rng, 2) + QStringLiteral(", ") + syllableName(rng, 1) + QStringLiteral(" %1").arg(n);
        StudentDataRecord d;
        using S = StudentDataRecord;
        d.setText(S::StudentName, name);
        d.setText(S::Parent1Name, QStringLiteral("Parent of %1").arg(n));
        d.setText(S::Parent1Address, QStringLiteral("%1 Orchard Ln").arg(n));
        d.setText(S::Parent1City, QStringLiteral("Millbrook Falls"));
        d.setText(S::Parent1State, QStringLiteral("NY"));
        d.setText(S::Parent1Zip, QStringLiteral("12984"));
        d.setText(S::Parent1HomePhone, QStringLiteral("5185550142"));
        d.setText(S::ParishNo, QString::number(1 + n % 3));
        d.setText(S::BirthDate, QStringLiteral("04/12/80"));
        // The two-digit leaving year: grade 4 gives 99, grade 3 gives 100 cut to 00, grade 1 gives
        // 02. The name sort relies on 99 being the largest year.
        d.setText(S::Class, QString::number(99 + 4 - grade).right(2));
        d.setText(S::Sex, n % 2 ? QStringLiteral("F") : QStringLiteral("M"));
        sdf.write(n, d.raw());
        ReportCardRecord r;
        r.setName(name);
        r.setGradeCode(QString::number(grade));
        r.setAbsences(1, QString::number(rng.bounded(5)));
        // Slot 1 is the homeroom, course 1, and carries no mark. Slots 2 to 10 draw from courses 2
        // to 61, the ones listed below, with a final average of 60 to 99 padded to three
        // characters.
        for (int s = 1; s <= 10; ++s) {
            r.setCourseNo(s, QString::number(s == 1 ? 1 : 2 + rng.bounded(60)));
            if (s > 1)
                r.setMark(s, ReportCardRecord::FinalAverage, QString::number(60 + rng.bounded(40)).rightJustified(3));
        }
        roster.write(n, r.raw());
    }
    // The homeroom line comes first so that line c of the file describes course c. Courses whose
    // number divides by 7 carry .5 in place of 1.
    QStringList courses{QStringLiteral("Homeroom,,0,,")};
    for (int c = 2; c <= 61; ++c)
        courses << QStringLiteral("Course %1,TEACH%2,%3,,").arg(c).arg(c % 40).arg(c % 7 ? QStringLiteral("1") : QStringLiteral(".5"));
    writeTextLines(folder + QStringLiteral("COURSE.L98"), courses);
    writeTextLines(folder + QStringLiteral("PARISHES.L98"), {QStringLiteral("St. Brendan"), QStringLiteral("Holy Rosary"), QStringLiteral("St. Agnes")});
}

BaseTransferOptions baseOptions(const QString& folder) {
    BaseTransferOptions o;
    o.dataPath = folder;
    o.yearCode = kYear;
    o.schoolCode = QStringLiteral("SM");
    o.first = 1;
    o.last = kStudents;
    return o;
}

GradeTransferOptions gradeOptions(const QString& folder) {
    GradeTransferOptions o;
    o.dataPath = folder;
    o.yearCode = kYear;
    o.box.schoolCode = QStringLiteral("SM");
    o.box.decimals = QStringLiteral("2 ");
    o.box.yearCode = kYear;
    o.first = 1;
    o.last = kStudents;
    return o;
}
} // namespace

// QtTest runs the cases in the order they are declared, and they share one folder. The repeated
// base transfer, the grade transfers and the name sort use permanent records that an earlier case
// left there, so moving a case changes what the next one measures.
class BenchPermanentRecords : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    // Ends in a slash because file and folder names are appended to it directly.
    QString folder() const { return dir.path() + u'/'; }

private slots:
    void initTestCase() {
        QVERIFY(dir.isValid());
        writeSchool(folder());
    }

    void transferBaseDataIntoNewRecords() {
        PermanentTransferSummary s;
        // Each run starts from a school without permanent records.
        for (const QString& key : QDir(folder()).entryList({QStringLiteral("S*")}, QDir::Dirs))
            QVERIFY(QDir(folder() + key).removeRecursively());
        // Timed once per call, because a second pass would meet the records just made and created
        // would no longer equal the number of students.
        QBENCHMARK_ONCE {
            s = runBaseTransfer(baseOptions(folder()), {});
        }
        QCOMPARE(s.created, kStudents);
        QCOMPARE(s.skipped, 0);
        // Every new record's individual record was put in place, and no save was left over.
        int files = 0;
        // One file in each class folder is not a student's own and is taken off: with four
        // folders, 1,003 files count as 999. Hidden files are included, so a leftover one would
        // upset the total.
        for (const QString& key : QDir(folder()).entryList({QStringLiteral("S*")}, QDir::Dirs))
            files += int(QDir(folder() + key).entryList(QDir::Files | QDir::Hidden).size()) - 1;
        QCOMPARE(files, kStudents);
        QVERIFY(QDir(folder() + QStringLiteral(".qmsaves")).isEmpty());
    }

    void transferBaseDataAgain() {
        PermanentTransferSummary s;
        QBENCHMARK { s = runBaseTransfer(baseOptions(folder()), {}); }
        QCOMPARE(s.written, kStudents);
        QCOMPARE(s.created, 0);
    }

    void transferGrades() {
        PermanentTransferSummary s;
        QBENCHMARK { s = runGradeTransfer(gradeOptions(folder()), {}); }
        QCOMPARE(s.written, kStudents);
    }

    // The grade transfer into boxes not filled yet, as the year's first run meets them: every
    // round (the warm-up one too) starts from new records made outside the timed block.
    void transferGradesIntoNewBoxes() {
        for (const QString& key : QDir(folder()).entryList({QStringLiteral("S*")}, QDir::Dirs))
            QVERIFY(QDir(folder() + key).removeRecursively());
        // Checked before timing, so the grade transfer is measured over the full number of
        // records. These fresh records are also what the name sort later reads.
        QCOMPARE(runBaseTransfer(baseOptions(folder()), {}).created, kStudents);
        PermanentTransferSummary s;
        QBENCHMARK_ONCE {
            s = runGradeTransfer(gradeOptions(folder()), {});
        }
        QCOMPARE(s.written, kStudents);
        QVERIFY(QDir(folder() + QStringLiteral(".qmsaves")).isEmpty());
    }

    void nameSortOfTheLargestClassYear() {
        // The year that writeSchool gives to grade 4, hence kLargestYear names are expected back.
        const QString key = ClassYearKey::fromStudent(QStringLiteral("SM"), QStringLiteral("99"));
        NameSortResult r;
        QBENCHMARK { r = sortStudentNames(folder(), key); }
        QCOMPARE(r.kept, kLargestYear);
    }
};

QTEST_MAIN(BenchPermanentRecords)
#include "bench_permanent_records.moc"
