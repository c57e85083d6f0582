// Billing on a full school (999 students, every one with an account): opening the accounts
// screen, one payment recorded under its locks (account and journal), zeroing 999 accounts.
#include "bench_support.h"
#include "app/register_all.h"
#include "base/commit_record.h"
#include "base/record_file.h"
#include "billing/accounts_screen.h"
#include "billing/data/account_cells.h"
#include "billing/data/account_store.h"
#include "billing/data/billing_files.h"
#include "billing/data/packed_date.h"
#include "billing/data/payment_journal.h"
#include "billing/data/student_account.h"
#include "codelists/data/code_list_file.h"
#include "platform/prompts.h"
#include "platform/settings_store.h"
#include "shell/globals.h"
#include "shell/screen_registry.h"
#include "students/data/student_data_record.h"
#include <QComboBox>
#include <QDir>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

using namespace qm;

namespace {
const int kStudents = bench::schoolSize(999, 40);

void writeBillingSchool(const QString& folder) {
    QRandomGenerator rng(2026);
    static const char* const last[] = {"Abbot", "Brand", "Carver", "Dunmore", "Ellery", "Fitch", "Garrow", "Hale",
                                       "Ingram", "Jessop", "Kerr", "Lyle", "Marsh", "Noble", "Orme", "Pike"};
    QFile::remove(folder + QStringLiteral("SDF.L98"));
    QFile::remove(folder + QStringLiteral("SBL.L98"));
    RecordFile data(folder + QStringLiteral("SDF.L98"), StudentDataRecord::kLength);
    RecordFile accounts(folder + QStringLiteral("SBL.L98"), StudentAccount::kLength);
    for (int n = 1; n <= kStudents; ++n) {
        StudentDataRecord d;
        d.setText(StudentDataRecord::StudentName, QStringLiteral("%1, Student %2").arg(QLatin1String(last[rng.bounded(16)])).arg(n));
        d.setText(StudentDataRecord::Parent1Name, QStringLiteral("Parent %1").arg(n));
        data.append(d.raw());
        StudentAccount a = StudentAccount::newAccount();
        a.setText(StudentAccount::BillingPlan, QStringLiteral("M"));
        a.setText(StudentAccount::TuitionCode, QStringLiteral("T"));
        a.setAmount(StudentAccount::Tuition, 485000);
        for (int k = 0; k < 4; ++k) {
            a.setPaymentDate(k, int16_t(packedFndn(9 + k, 1, 26)));
            a.setPaymentAmount(k, 40000 + rng.bounded(100));
        }
        a.storeBalance();
        accounts.append(a.raw());
    }
    QStringList codes;
    for (const char* c : {"T4850.00", "R 350.00", "B 185.00", "G-500.00"})
        codes << BillingCode::fromLine(QLatin1String(c) + QStringLiteral("Charge")).lineText();
    CodeListFile::writeLines(folder + QStringLiteral("BILLCOMM.L98"), codes);
}
} // namespace

class BenchBilling : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    ScriptedPrompts* m_prompts = nullptr;
    QString folder() const { return dir.path() + u'/'; }

private slots:
    void initTestCase() {
        QVERIFY(dir.isValid());
        SettingsStore::setFolder(folder() + QStringLiteral(".settings"));
        m_prompts = new ScriptedPrompts;
        registerAllScreens();
        writeBillingSchool(folder());
        ProgramState& s = qep();
        s.BillsPath = folder();
        s.DataPath = folder();
        s.CurrentYearCode = QStringLiteral("98");
        // As the program does from start-up: every write first settles the saves a dead
        // process left in the folder.
        watchSaveFolder(folder());
    }
    void cleanupTestCase() {
        clearWatchedSaveFolders();
        delete m_prompts;
        SettingsStore::setFolder(QString());
    }

    // Loading the screen: the codes, both files, the sorted list of every student.
    void openAccountsScreen() {
        QBENCHMARK {
            qep().OptionCode = QStringLiteral("BLEI");
            auto* w = qobject_cast<FRMBLEP*>(ScreenRegistry::load(QStringLiteral("FRMBLEP")));
            QVERIFY(w);
            QCOMPARE(w->accountCount(), kStudents);
            QCOMPARE(w->Cmbs->count(), kStudents + 1);
            // Gone without its Exit, which would bring up the main menu.
            delete w;
        }
    }

    // One payment: the account's lock, the journal's lock, the entry and the account written
    // and flushed to the disk.
    void recordOnePayment() {
        RecordFile accounts(folder() + QStringLiteral("SBL.L98"), StudentAccount::kLength);
        // Every run starts with free payment slots: repeated runs (-median) would fill them.
        for (int n = 1; n <= accounts.count(); ++n)
            zeroAccount(accounts, n);
        PaymentRequest r;
        r.packedDate = int16_t(fnrn(QStringLiteral("05/01/97")));
        r.amountText = QStringLiteral("0.01");
        r.journalPath = folder() + QStringLiteral("BILLS98/PAYMENTS.550");
        int n = 0;
        QBENCHMARK {
            r.studentNo = 1 + (n++ % kStudents);
            const StudentAccount shown = accountOfCells(cellsOfAccount(StudentAccount(accounts.read(r.studentNo))));
            PaymentProgress progress;
            QCOMPARE(recordPayment(accounts, r, shown, shown, progress), PaymentOutcome::Recorded);
        }
    }

    // Zeroing every account, each under its lock, the file flushed at the end.
    void zeroAllAccounts() {
        QBENCHMARK {
            RecordFile accounts(folder() + QStringLiteral("SBL.L98"), StudentAccount::kLength);
            for (int n = 1; n <= accounts.count(); ++n)
                zeroAccount(accounts, n);
            syncRecordFile(accounts);
        }
    }
};

QTEST_MAIN(BenchBilling)
#include "bench_billing.moc"
