// The after-school program of a full school: 999 children (one in twenty cleared), an account
// each with payments, 185 hours files of 300 children each and a year of payment journals.
// Pack and sort over all of it, and a new day's hours of 500 rows saved.
#include "afterschool/data/after_school_account.h"
#include "afterschool/data/after_school_student.h"
#include "afterschool/data/hours_day_file.h"
#include "afterschool/data/pack_sort.h"
#include "afterschool/hours_entry.h"
#include "attendance/attendance_day.h"
#include "base/record_file.h"
#include "base/safe_write.h"
#include "billing/data/packed_date.h"
#include "billing/data/payment_journal.h"
#include "bench_support.h"
#include <QDir>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

using namespace qm;

namespace {
// Each size has a full value and a smaller one for a short run. The checks below work from these
// constants, so a changed size needs no change there.
const int kChildren = bench::schoolSize(999, 120);
const int kDays = bench::schoolSize(185, 8);
const int kChildrenPerDay = bench::schoolSize(300, 40);
const int kJournalDays = bench::schoolSize(200, 8);
const int kDayRows = bench::schoolSize(500, 100); // under kChildren in a short run: no child twice

// Rebuilds the whole program from nothing. File names are appended straight to the folder, so it
// must end with a slash.
void writeAfterSchoolProgram(const QString& folder) {
    // A fixed seed gives the same names, hours and journals at each call, so timings can be
    // compared. An added draw shifts all the draws after it.
    QRandomGenerator rng(2027);
    static const char* const last[] = {"Abbot", "Brand", "Carver", "Dunmore", "Ellery", "Fitch", "Garrow", "Hale",
                                       "Ingram", "Jessop", "Kerr", "Lyle", "Marsh", "Noble", "Orme", "Pike"};
    // What an earlier test packed or saved is removed here, and the two mkpath calls then make the
    // school folder again along with its subfolders.
    QDir(folder).removeRecursively();
    QDir().mkpath(folder + QStringLiteral("ASP98"));
    QDir().mkpath(folder + QStringLiteral("ASBILL98"));
    QList<QByteArray> roster, accounts;
    for (int n = 1; n <= kChildren; ++n) {
        AfterSchoolStudent a = AfterSchoolStudent::newChild();
        // Numbers divisible by 20 stay as newChild() made them: 49 of 999, which packAndSort()
        // expects to be dropped.
        if (n % 20 != 0)
            a.setText(AfterSchoolStudent::StudentName,
                      QStringLiteral("%1, Child %2").arg(QLatin1String(last[rng.bounded(16)])).arg(rng.bounded(1000)));
        // Child and account are appended in the same pass, so entry n of both files belongs to the
        // same child.
        roster << a.raw();
        AfterSchoolAccount acc = AfterSchoolAccount::newAccount();
        acc.setAmount(AfterSchoolAccount::HourlyRate, 550);
        for (int k = 0; k < 10; ++k) {
            acc.setPaymentDate(k, int16_t(packedFndn(9, 1 + k, 26)));
            acc.setPaymentAmount(k, 2500);
        }
        accounts << acc.raw();
    }
    writeRecordsAtomically(folder + QStringLiteral("ASDF.L98"), roster, AfterSchoolStudent::kLength);
    writeRecordsAtomically(folder + QStringLiteral("ASBL.L98"), accounts, AfterSchoolAccount::kLength);
    for (int day = 1; day <= kDays; ++day) {
        QVector<HoursEntry> entries;
        // Children are drawn with replacement, so one child can stand twice in a day. Rows 0, 7,
        // 14 and so on carry a note, 43 of 300.
        for (int i = 0; i < kChildrenPerDay; ++i)
            entries << HoursEntry::of(1 + rng.bounded(kChildren), u'(', i % 7 == 0 ? QStringLiteral("picked up late") : QString());
        writeFileWhole(HoursDayFile::fileName(folder, QStringLiteral("98"), day).replace(u'\\', u'/'), HoursDayFile::bytesOf(entries));
    }
    for (int d = 0; d < kJournalDays; ++d) {
        QByteArray journal;
        for (int i = 0; i < 15; ++i)
            journal += PaymentEntry::make(QString::number(1 + rng.bounded(kChildren)), QStringLiteral("25.00"), u'K', {}).raw();
        // Adding d to the packed date gives each journal a name of its own. Two equal names would
        // overwrite a file and break the journal count in packAndSort().
        writeFileWhole(folder + QStringLiteral("ASBILL98/") + journalFileName(packedFndn(9, 1, 26) + d), journal);
    }
}
} // namespace

class BenchAfterSchool : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    // A folder below the temporary one, because the writer removes it whole and the temporary
    // folder has to outlast that.
    QString folder() const { return dir.path() + QStringLiteral("/school/"); }

private slots:
    // QtTest runs nothing more if this fails. That matters because an invalid QTemporaryDir has an
    // empty path, and init() would then remove a folder at the root of the disk.
    void initTestCase() { QVERIFY(dir.isValid()); }
    // Every run packs the same unpacked program.
    void init() { writeAfterSchoolProgram(folder()); }

    void packAndSort() {
        PackSortResult r;
        // Timed once, as a second pass would find the program already packed.
        QBENCHMARK_ONCE {
            r = packAndSortAfterSchool(folder(), folder(), QStringLiteral("98"));
        }
        QVERIFY2(r.done(), qPrintable(r.failure));
        // 999 - 49 = 950 children in a full run, 120 - 6 = 114 in a short one.
        QCOMPARE(r.kept, kChildren - kChildren / 20);
        QCOMPARE(r.dayFiles, kDays);
        QCOMPARE(r.journals, kJournalDays);
    }

    // A new day of 500 rows: sorted by the children's names, 500 day strings set under their
    // locks, the hours file written.
    void hoursSaveOf500Rows() {
        QVector<AttendanceRow> rows(kDayRows);
        const QString day = HoursDayFile::fileName(folder(), QStringLiteral("98"), kDays).replace(u'\\', u'/');
        // init() has written this day too, so it is removed to let the first round save a new
        // file.
        QFile::remove(day);
        int round = 0;
        QBENCHMARK {
            const QChar hours = (round++ % 2) ? u'(' : u','; // a change every round
            for (int k = 1; k <= kDayRows; ++k) {
                rows[k - 1] = AttendanceRow();
                // 7 shares no factor with 999 or 120, so the remainders don't repeat within the
                // rows: k = 1 gives 1008, and k = 143 gives 1001 % 999 = 2, so 1003. Another
                // school size must keep this.
                rows[k - 1].number = QString::number(1000 + (k * 7) % kChildren + 1);
                rows[k - 1].code = hours;
            }
            const DaySaveResult r =
                SaveDayList(rows, kDays, true, folder() + QStringLiteral("ASDF.L98"), day, hoursDayKind());
            QVERIFY2(r.saved, qPrintable(r.failure));
        }
        QVERIFY(QFileInfo(day).size() > 0);
    }
};

QTEST_MAIN(BenchAfterSchool)
#include "bench_afterschool.moc"
