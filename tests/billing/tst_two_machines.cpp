// Two machines at once on one student's account: payments recorded by both are each
// journaled once and each in a slot of its own, with the balance right to the cent; an
// account saved on one while the other records payments loses neither.
#include "base/record_file.h"
#include "billing/data/packed_date.h"
#include "billing/data/payment_journal.h"
#include "billing/data/student_account.h"
#include "test_support.h"
#include <QProcess>
#include <QSet>

using namespace qm;

namespace {
// Returns without waiting for the program to end, which lets a test start the second machine while
// the first is at work. Merging the channels puts error output into the text finish() returns, so
// a stray message spoils the comparison with "done".
void startMachine(QProcess& p, const QStringList& args) {
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral(BILLING_MACHINE), args);
}
QString finish(QProcess& p) {
    // The wait is limited to two minutes, so machines that block each other end in a failed
    // comparison showing "timeout" instead of a test that hangs.
    if (!p.waitForFinished(120000))
        return QStringLiteral("timeout");
    return QString::fromLocal8Bit(p.readAll()).trimmed();
}
} // namespace

class TestTwoMachines : public QObject {
    Q_OBJECT
private slots:
    void paymentsFromTwoMachines() {
        test::Sandbox sb;
        const QString accounts = sb.path(QStringLiteral("SBL.L98"));
        {
            // The inner block ends this file object's life before the other programs open the same
            // accounts.
            RecordFile f(accounts, StudentAccount::kLength);
            StudentAccount a = StudentAccount::newAccount();
            a.setAmount(StudentAccount::Tuition, 500000);
            a.storeBalance();
            f.write(1, a.raw());
            f.write(2, a.raw());
        }
        const QString journal = sb.path(QStringLiteral("BILLS98/PAYMENTS.550"));
        QProcess one, two;
        // Seven payments of 10 and seven of 7.25 go to record 1, on one date and in one journal.
        // Both programs start before either is waited for, so their writes can overlap.
        startMachine(one, {"pay", accounts, journal, "1", "05/01/97", "10", "7"});
        startMachine(two, {"pay", accounts, journal, "1", "05/01/97", "7.25", "7"});
        QCOMPARE(finish(one), QStringLiteral("done"));
        QCOMPARE(finish(two), QStringLiteral("done"));

        const QVector<PaymentEntry> entries = PaymentJournal::read(journal);
        QCOMPARE(entries.size(), 14);
        QSet<QString> comments;
        for (const PaymentEntry& e : entries)
            comments.insert(e.comment().trimmed());
        // Fourteen different comments among fourteen entries rule out a repeated entry that hides
        // a lost one, which the size alone would not show.
        QCOMPARE(comments.size(), 14); // no entry twice, none lost
        RecordFile f(accounts, StudentAccount::kLength, RecordFile::Mode::ReadOnly);
        const StudentAccount a(f.read(1));
        int tens = 0, sevens = 0;
        for (int k = 0; k < StudentAccount::kPayments; ++k) {
            tens += a.paymentAmount(k) == 1000 ? 1 : 0;
            sevens += a.paymentAmount(k) == 725 ? 1 : 0;
            // The first fourteen slots must all carry the date, so the payments fill the account
            // from the start without a gap.
            if (k < 14)
                QCOMPARE(a.paymentDate(k), int16_t(fnrn(QStringLiteral("05/01/97"))));
        }
        QCOMPARE(tens, 7);
        QCOMPARE(sevens, 7);
        QCOMPARE(a.paid(), Cents(7 * 1000 + 7 * 725));
        // Seven times 1000 plus seven times 725 is 12075 cents, leaving 487925 of the 500000.
        QCOMPARE(a.storedBalance(), Cents(500000 - 12075));
        QCOMPARE(StudentAccount(f.read(2)).paid(), Cents(0)); // the neighbour untouched
    }

    void saveWhileTheOtherRecords() {
        test::Sandbox sb;
        const QString accounts = sb.path(QStringLiteral("SBL.L98"));
        {
            RecordFile f(accounts, StudentAccount::kLength);
            StudentAccount a = StudentAccount::newAccount();
            a.setAmount(StudentAccount::Tuition, 400000);
            a.storeBalance();
            f.write(1, a.raw());
        }
        const QString journal = sb.path(QStringLiteral("BILLS98/PAYMENTS.550"));
        QProcess office, cashier;
        // The office saves the account 25 times while the cashier records nine payments of 125.50
        // on it.
        startMachine(office, {"save", accounts, "1", "4000", "25"});
        startMachine(cashier, {"pay", accounts, journal, "1", "05/01/97", "125.5", "9"});
        QCOMPARE(finish(office), QStringLiteral("done"));
        QCOMPARE(finish(cashier), QStringLiteral("done"));
        RecordFile f(accounts, StudentAccount::kLength, RecordFile::Mode::ReadOnly);
        const StudentAccount a(f.read(1));
        QCOMPARE(a.amount(StudentAccount::Tuition), Cents(400000 + 25)); // the office's last save
        QCOMPARE(a.paid(), Cents(9 * 12550));                           // every payment
        // The balance needs both machines' work: 400025 less 112950 is 287075. A save made from an
        // old copy of the record would drop payments, and a payment made from one would bring back
        // an earlier tuition.
        QCOMPARE(a.storedBalance(), Cents(400025 - 9 * 12550));
        QCOMPARE(PaymentJournal::read(journal).size(), 9);
    }
};

// No widgets are used here, so the test runs without a graphical application.
QTEST_GUILESS_MAIN(TestTwoMachines)
#include "tst_two_machines.moc"
