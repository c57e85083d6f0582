// Two machines at once on one child: payments recorded by both on one date each land in a slot
// of their own and once in the day's journal, with the balance right to the cent; the parents
// saved on one while the other saves the child's hours lose neither.
#include "afterschool/data/after_school_account.h"
#include "afterschool/data/after_school_student.h"
#include "base/record_file.h"
#include "billing/data/packed_date.h"
#include "billing/data/payment_journal.h"
#include "test_support.h"
#include <QDir>
#include <QProcess>
#include <QSet>

using namespace qm;

namespace {
// start() returns at once, so the second program is launched while the first is running. The
// merged channels put error output into the text that is compared with done.
void startMachine(QProcess& p, const QStringList& args) {
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral(AFTERSCHOOL_MACHINE), args);
}
// Waits up to two minutes and gives the program's whole output, or timeout, so that a failed
// comparison shows what the program said.
QString finish(QProcess& p) {
    if (!p.waitForFinished(120000))
        return QStringLiteral("timeout");
    return QString::fromLocal8Bit(p.readAll()).trimmed();
}
} // namespace

// The two machines are real processes, because the locks must hold between programs and not just
// between handles within one.
class TestAfterSchoolTwoMachines : public QObject {
    Q_OBJECT
private slots:
    void paymentsOnOneDate() {
        test::Sandbox sb;
        const QString roster = sb.path(QStringLiteral("ASDF.L98")), accounts = sb.path(QStringLiteral("ASBL.L98"));
        {
            // The files are written inside a block, so the handles are gone before the machines
            // start.
            RecordFile r(roster, AfterSchoolStudent::kLength);
            AfterSchoolStudent child = AfterSchoolStudent::newChild();
            child.setText(AfterSchoolStudent::StudentName, QStringLiteral("Abbott, Mara"));
            for (int d = 1; d <= 10; ++d)
                child.setDayChar(d, u'\''); // ten hours
            r.write(1, child.raw());
            // The second child and account are never paid into; they show at the end that the
            // payments stayed in their own record.
            r.write(2, child.raw());
            RecordFile a(accounts, AfterSchoolAccount::kLength);
            AfterSchoolAccount acc = AfterSchoolAccount::newAccount();
            // 1000 cents, that is 10.00 an hour; an apostrophe is code 39, one hour, on each of
            // ten days.
            acc.setAmount(AfterSchoolAccount::HourlyRate, 1000);
            a.write(1, acc.raw());
            a.write(2, acc.raw());
        }
        const QString journal = sb.path(QStringLiteral("ASBILL98/PAYMENTS.550"));
        QProcess one, two;
        // Each program records six payments for child 1. The amounts differ, 1.00 and 2.50, so the
        // slots show afterwards whose payment landed where.
        startMachine(one, {"pay", accounts, roster, journal, "1", "05/01/97", "1", "6"});
        startMachine(two, {"pay", accounts, roster, journal, "1", "05/01/97", "2.5", "6"});
        QCOMPARE(finish(one), QStringLiteral("done"));
        QCOMPARE(finish(two), QStringLiteral("done"));

        const QVector<PaymentEntry> entries = PaymentJournal::read(journal);
        QCOMPARE(entries.size(), 12);
        QSet<QString> comments;
        for (const PaymentEntry& e : entries) {
            // The comments are expected to differ from entry to entry, so twelve entries with
            // twelve comments rule out a doubled one that hides a lost one.
            comments.insert(e.comment().trimmed());
            QCOMPARE(e.studentNo(), QStringLiteral("1  "));
        }
        QCOMPARE(comments.size(), 12); // no entry twice, none lost
        RecordFile f(accounts, AfterSchoolAccount::kLength, RecordFile::Mode::ReadOnly);
        const AfterSchoolAccount a(f.read(1));
        int ones = 0, halves = 0;
        for (int k = 0; k < 12; ++k) {
            // Which program got which slot is left open, as that depends on timing; six of each
            // amount are required.
            ones += a.paymentAmount(k) == 100 ? 1 : 0;
            halves += a.paymentAmount(k) == 250 ? 1 : 0;
            QCOMPARE(a.paymentDate(k), int16_t(fnrn(QStringLiteral("05/01/97"))));
        }
        QCOMPARE(ones, 6);
        QCOMPARE(halves, 6);
        // Twelve payments fill slots 0 to 11 without a gap, so slot 12 is still empty.
        QCOMPARE(a.paymentAmount(12), Cents(0));
        // Ten hours at 10.00 less what was paid.
        QCOMPARE(a.storedBalance(), Cents(10000 - 6 * 100 - 6 * 250));
        QCOMPARE(AfterSchoolAccount(f.read(2)).paid(), Cents(0));
    }

    void parentsWhileHoursSaved() {
        test::Sandbox sb;
        const QString roster = sb.path(QStringLiteral("ASDF.L98"));
        {
            RecordFile r(roster, AfterSchoolStudent::kLength);
            // Three children, of whom the middle one is worked on, so a write to the wrong record
            // would hit a neighbour.
            for (int n = 1; n <= 3; ++n) {
                AfterSchoolStudent child = AfterSchoolStudent::newChild();
                child.setText(AfterSchoolStudent::StudentName, QStringLiteral("Child %1").arg(n));
                r.write(n, child.raw());
            }
        }
        QDir().mkpath(sb.path(QStringLiteral("ASP98")));
        const QString day = sb.path(QStringLiteral("ASP98/ASPHOURS.5"));
        QProcess office, program;
        // Both programs save child 2 twenty times, one the parents and the other the hours of day
        // 5, so that their saves fall between each other.
        startMachine(office, {"parents", roster, "2", "20"});
        startMachine(program, {"hours", roster, day, "2", "5", "20"});
        QCOMPARE(finish(office), QStringLiteral("done"));
        QCOMPARE(finish(program), QStringLiteral("done"));
        RecordFile f(roster, AfterSchoolStudent::kLength, RecordFile::Mode::ReadOnly);
        const AfterSchoolStudent child(f.read(2));
        // The edits are numbered, and the last one has to be what remains.
        QCOMPARE(child.text(AfterSchoolStudent::Parent1Name).trimmed(), QStringLiteral("Parent edit 20"));
        // Five hours: the last save's.
        QCOMPARE(hoursCharCode(child.dayChar(5)), 55);
        // One line after twenty saves: the child's entry is replaced, not added again. The 7 after
        // the bar is the character with code 55, the same one the roster holds.
        QCOMPARE(sb.readBytes(QStringLiteral("ASP98/ASPHOURS.5")), QByteArray("1002|7\r\n"));
        QCOMPARE(AfterSchoolStudent(f.read(1)).dayChar(5), QChar(u'#'));
    }
};

QTEST_MAIN(TestAfterSchoolTwoMachines)
#include "tst_after_school_two_machines.moc"
