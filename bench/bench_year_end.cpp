// The year-end runs over a 999-student school. Pack and sort of year 98 with every file family
// it renumbers: free records among the students, student data, schedules, progress reports,
// accounts and 20 payment journals, two user databases (one shorter than the roster), both
// detention files, 185 attendance days, lockers and class lists. The roll-over of the same
// number of students into the next year: graduates to the alumni file, the lockers and book
// list copied, a user database carried in the new order, all in one commit.
#include "bench_support.h"
#include "base/commit_record.h"
#include "utilities/data/next_year.h"
#include "utilities/data/pack_and_sort.h"
#include "utilities/next_year_fixture.h"
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

using namespace qm;
using namespace qm::test;

namespace {
const int kStudents = bench::schoolSize(999, 40);
const int kRecords = bench::isShortRun() ? kStudents + 3 : 1000; // the rest are free records
const int kDays = bench::isShortRun() ? 5 : 185;
const int kNumbered = std::min(kRecords, 999); // the numbers other files hold: three digits

const char* const kLast[] = {"Adams", "Baker", "Cole", "Dorn", "Ellis", "Fitch", "Grant", "Hale", "Irwin", "Jude",
                             "Kerr", "Lowe", "Marsh", "Nash", "Oakes", "Pryce", "Quinn", "Rowe", "Stone", "Tate"};
const char* const kFirst[] = {"Ada", "Ben", "Cara", "Dev", "Eve", "Finn", "Gia", "Hugo", "Ivy", "Jon", "Kim", "Lee"};

// Record n's name: kStudents students spread over the roster, free records between them.
bool isFreeRecord(int n) { return kRecords > kStudents && n % (kRecords / (kRecords - kStudents) + 1) == 0 && n > 1; }

QByteArray studentName(QRandomGenerator& rng) {
    return QByteArray(kLast[rng.bounded(20)]) + ", " + kFirst[rng.bounded(12)] + ' ' + char('A' + rng.bounded(26));
}

void writeSchoolToPack(const QString& folder) {
    QRandomGenerator rng(98);
    QByteArray roster, sdf, schedules, progress, accounts, dbA, dbB, lockers = tagged("HDR", 1, 48, 'h');
    int students = 0;
    for (int n = 1; n <= kRecords; ++n) {
        ReportCardRecord rc;
        if (!isFreeRecord(n) && students < kStudents) {
            ++students;
            rc.setName(QString::fromLatin1((n % 97 == 5 ? "@" : "") + studentName(rng)));
            rc.setGradeCode(QString(QLatin1Char("9ABC"[rng.bounded(4)])));
            rc.setCourseNo(1, QString::number(1 + rng.bounded(60)));
        }
        roster += rc.raw();
        sdf += tagged("sdf", n, 512, 'd');
        schedules += tagged("sched", n, 512, 's');
        progress += tagged("prog", n, 384, 'p');
        accounts += packAccount(n);
        dbA += tagged("A", n, 40, 'a');
        if (n <= kRecords / 2)
            dbB += tagged("B", n, 12, 'b');
        lockers += QByteArray::number(n).leftJustified(4, ' ') + tagged("L", n, 44, 'l');
    }
    writeFixtureFile(folder, QStringLiteral("STUDENT.L98"), roster);
    writeFixtureFile(folder, QStringLiteral("SDF.L98"), sdf);
    writeFixtureFile(folder, QStringLiteral("SCHEDULE.L98"), schedules);
    writeFixtureFile(folder, QStringLiteral("PRREPORT.L98"), progress);
    writeFixtureFile(folder, QStringLiteral("bills/SBL.L98"), accounts);
    for (int j = 1; j <= 20; ++j) {
        QByteArray journal;
        for (int e = 0; e < 50; ++e)
            journal += packEntry(QByteArray::number(1 + rng.bounded(kNumbered)).constData(), "25.00");
        writeFixtureFile(folder, QStringLiteral("bills/BILLS98/PAYMENTS.%1").arg(j, 3, 10, QLatin1Char('0')), journal);
    }
    writeDatabaseStructure(folder, 'A', 40);
    writeFixtureFile(folder, QStringLiteral("SDFA.L98"), dbA);
    writeDatabaseStructure(folder, 'B', 12);
    writeFixtureFile(folder, QStringLiteral("SDFB.L98"), dbB);
    QByteArray detNew, detOld;
    for (int i = 0; i < 600; ++i)
        detNew += QByteArray::number(1 + rng.bounded(kNumbered)) + ",A,30,Talking in class,2,09/10/97\r\n";
    for (int i = 0; i < 400; ++i)
        detOld += QByteArray::number(1 + rng.bounded(kNumbered)) + ",B,15,Late,1,09/03/97,15,09/04/97\r\n";
    writeFixtureFile(folder, QStringLiteral("DETNEW.L98"), detNew + "end,,,,,\r\n");
    writeFixtureFile(folder, QStringLiteral("DETOLD.L98"), detOld);
    for (int d = 1; d <= kDays; ++d) {
        QByteArray day;
        for (int i = 0; i < 25; ++i)
            day += QByteArray::number(1000 + 1 + rng.bounded(kNumbered)) + "A\r\n";
        writeFixtureFile(folder, QStringLiteral("ABS98/ABSTARDY.%1").arg(d), day);
    }
    writeFixtureFile(folder, QStringLiteral("LOCKERS.L98"), lockers);
    for (int t = 1; t <= 30; ++t)
        writeFixtureFile(folder, QStringLiteral("TEACH%1.G98").arg(t), "2\r\n5\r\n1\r\n0\r\n");
}

// Year 26 of a high school: grades 1 to 4 (a quarter graduate), a user database of 40
// characters a student, the lockers and the book list to copy.
void writeSchoolToRollOver(const QString& folder) {
    QRandomGenerator rng(26);
    QByteArray roster, data, db, lockers = QByteArray(48, 'H');
    for (int n = 1; n <= kStudents; ++n) {
        Student s{studentName(rng), QByteArray(1, char('1' + n % 4)), {{1, "  1"}, {2, " 12"}}, "12 elm street", "Brookvale",
                  "NY", "10001", "555-1234", n % 2 ? "M" : "F"};
        roster += rosterRecord(s);
        data += dataRecord(s);
        db += tagged("A", n, 40, 'a');
        lockers += QByteArray::number(n).leftJustified(4, ' ') + tagged("L", n, 44, 'l');
    }
    writeFixtureFile(folder, QStringLiteral("STUDENT.L26"), roster);
    writeFixtureFile(folder, QStringLiteral("SDF.L26"), data);
    writeFixtureFile(folder, QStringLiteral("ALUMNI.L26"), QByteArray());
    writeFixtureFile(folder, QStringLiteral("SDF-A-FD.L26"), "40,1\r\nItem,40,3,1\r\n");
    writeFixtureFile(folder, QStringLiteral("SDF-A-RD.L26"), "page\r\n");
    writeFixtureFile(folder, QStringLiteral("SDFA.L26"), db);
    writeFixtureFile(folder, QStringLiteral("LOCKERS.L26"), lockers);
    writeFixtureFile(folder, QStringLiteral("BOOK.L26"), QByteArray(200 * 128, 'o'));
}
} // namespace

class BenchYearEnd : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    QString folder() const { return dir.path() + QStringLiteral("/school/"); }

private slots:
    void initTestCase() { QVERIFY(dir.isValid()); }
    // Every run starts from the same school.
    // The program watches its data, bills and alumni folders from start-up, so that every write
    // first settles the saves a dead process left there.
    void init() {
        QDir(folder()).removeRecursively();
        QDir().mkpath(folder());
        watchSaveFolder(folder());
        watchSaveFolder(folder() + QStringLiteral("bills/"));
    }
    void cleanup() { clearWatchedSaveFolders(); }

    void packAndSortOf999Students() {
        writeSchoolToPack(folder());
        PackAndSortResult r;
        QBENCHMARK_ONCE {
            r = packAndSortYear(folder(), folder() + QStringLiteral("bills/"), QStringLiteral("98"));
        }
        QVERIFY2(r.done(), qPrintable(r.failure));
        QCOMPARE(r.rosterCount, kRecords);
        QCOMPARE(r.kept, kStudents);
        QCOMPARE(QFileInfo(folder() + QStringLiteral("STUDENT.L98")).size(), qint64(kStudents) * 512);
        QCOMPARE(QFileInfo(folder() + QStringLiteral("SDFA.L98")).size(), qint64(kStudents) * 40);
        QVERIFY(QFileInfo::exists(folder() + QStringLiteral("STUDENT.OLD")));
        QVERIFY(!QFileInfo::exists(folder() + QStringLiteral("TEACH1.G98")));
    }

    void rollOverOf999Students() {
        writeSchoolToRollOver(folder());
        NextYearSetup s;
        s.dataPath = s.alumniPath = folder();
        s.oldYear = s.alumniYear = QStringLiteral("26");
        s.newYear = QStringLiteral("27");
        s.schoolCode = QStringLiteral("QX");
        s.alumni = true;
        NextYearHooks h;
        h.askCopy = [](const QString& q) { return q.contains(u"LOCKERS.L") || q.contains(u"BOOK.L"); };
        NextYearResult r;
        QBENCHMARK_ONCE {
            r = NextYearRun(s, h).run();
        }
        QCOMPARE(int(r.outcome), int(NextYearResult::Outcome::Completed));
        const int graduates = (kStudents + 1) / 4; // grade 4: n % 4 == 3
        QCOMPARE(r.graduates, graduates);
        QCOMPARE(r.written, kStudents - graduates);
        QCOMPARE(r.copied, (QStringList{"BOOK.L", "LOCKERS.L"}));
        QCOMPARE(r.databases, QStringList{"A"});
        QCOMPARE(QFileInfo(folder() + QStringLiteral("STUDENT.L27")).size(), qint64(r.written) * 512);
        QCOMPARE(QFileInfo(folder() + QStringLiteral("SDFA.L27")).size(), qint64(r.written) * 40);
        QCOMPARE(QFileInfo(folder() + QStringLiteral("ALUMNI.L26")).size(), qint64(graduates) * 256);
    }
};

QTEST_GUILESS_MAIN(BenchYearEnd)
#include "bench_year_end.moc"
