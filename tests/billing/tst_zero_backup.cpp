// Zero accounts and the billing backup: the run over every account under its locks, a run
// stopped part-way and run again, the close question that never starts it; the backup of
// every file (journal names starting with 0 too), the source folder refused, a failing copy
// reported without a success, the removable volume that is not mounted.
#include "app/register_all.h"
#include "base/record_file.h"
#include "billing/billing_backup_screen.h"
#include "billing/data/packed_date.h"
#include "billing/data/student_account.h"
#include "billing/zero_accounts.h"
#include "shell/screen_registry.h"
#include "shell/screen_services.h"
#include "test_support.h"
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

using namespace qm;

namespace {
QByteArray zeroFixture(const char* name) {
    QFile f(test::fixturePath(QStringLiteral("billing/fixtures/") + QLatin1String(name)));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// n accounts: the fixture's first, then each with its own charges and payments.
QVector<StudentAccount> sampleAccounts(int n) {
    QVector<StudentAccount> out;
    // The first account comes from stored bytes because zero_after.bin holds its expected result.
    // That gives zeroEveryAccount one check that does not lean on StudentAccount::zero() itself.
    out << StudentAccount(zeroFixture("zero_before.bin"));
    // Counting from 2 keeps i equal to the record number the account gets in writeAccountFile. The
    // fixture is already in the list, so an n below 2 still gives one account.
    for (int i = 2; i <= n; ++i) {
        StudentAccount a = StudentAccount::newAccount();
        a.setText(StudentAccount::BillingPlan, QStringLiteral("M"));
        a.setText(StudentAccount::TuitionCode, QStringLiteral("T"));
        // The amount depends on i (100274 for account 2, 100411 for account 3), so a record
        // written in another's place fails the byte comparison.
        a.setAmount(StudentAccount::Tuition, 100000 + i * 137);
        a.setText(StudentAccount::feeCodeField(0), QStringLiteral("R"));
        a.setAmount(StudentAccount::feeAmountField(0), 3500);
        // The remainder spreads the accounts over zero to four payments: account 5 has none,
        // account 9 has four. As k stops at 3, the first argument of packedFndn stays between 9
        // and 12.
        for (int k = 0; k < i % 5; ++k) {
            a.setPaymentDate(k, int16_t(packedFndn(9 + k, 1, 26)));
            a.setPaymentAmount(k, 20000 + k * 99);
        }
        a.setText(StudentAccount::OfficeComment, QStringLiteral("note %1").arg(i));
        // Called after the charges and payments are set, so that it works on the finished amounts.
        a.storeBalance();
        out << a;
    }
    return out;
}

// The folder is created first, since a new sandbox need not have one. Records count from 1 and the
// vector from 0, so accounts[149] becomes record 150; the stopped-run test depends on that shift.
void writeAccountFile(const QString& path, const QVector<StudentAccount>& accounts) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    RecordFile f(path, StudentAccount::kLength);
    for (int i = 0; i < accounts.size(); ++i)
        f.write(i + 1, accounts[i].raw());
}

// Returns the records in file order, with account n at index n - 1. It opens the file read-only,
// and stoppedRunRunsAgain also calls it while another process still holds the lock on a record.
QVector<QByteArray> accountBytes(const QString& path) {
    RecordFile f(path, StudentAccount::kLength, RecordFile::Mode::ReadOnly);
    QVector<QByteArray> out;
    for (int i = 1; i <= f.count(); ++i)
        out << f.read(i);
    return out;
}

// Zeroes a copy, so the caller's account keeps its old bytes and can still serve as the "before"
// side of a comparison.
QByteArray zeroedOnce(const StudentAccount& a) {
    StudentAccount z = a;
    z.zero();
    return z.raw();
}

// Opening for writing drops the old contents, which lets backupToAFolder call this a second time
// to give a source file newer bytes.
void writeSourceFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(bytes);
}

// The marker text keeps a file that cannot be opened distinct from one that is empty, and names
// the trouble in the failed comparison.
QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Paths are relative to the sandbox. The tuition backup drops the folders, so the file names here
// must stay unique across them. "PAYMENTS.045" and "PAYMENTS. 45" are two separate files, and both
// must be copied.
const QStringList kTuitionFiles{"bills/BILLS98/PAYMENTS.000", "bills/BILLS98/PAYMENTS.045", "bills/BILLS98/PAYMENTS. 45",
                                "bills/BILLS98/PAYMENTS.550", "bills/BILLMES1.L98",        "bills/BILLMESF.L98",
                                "bills/BILLCOMM.L98",         "bills/SBL.L98",             "data/SDF.L98",
                                "data/STUDENT.L98"};
} // namespace

// Each test builds its own sandbox and files, opens the screen by its form name, and queues the
// answers before the click that will ask for them. It then checks the prompts, the widgets and the
// bytes on disk. The settings and the screen registry are shared between tests, so cleanup() must
// undo what a test leaves there.
class TestZeroBackup : public QObject {
    Q_OBJECT
    template <class T>
    T* open(const char* form, const QString& code) {
        // The settings are written before the screen is shown, and all four on each call, so a
        // screen never opens on the values of an earlier test.
        qep().BillsPath = QStringLiteral("bills\\");
        qep().DataPath = QStringLiteral("data\\");
        qep().CurrentYearCode = QStringLiteral("98");
        // One form can serve several options: FRMBLBB backs up the tuition files under BLBB and
        // the after-school files under ASBB.
        qep().OptionCode = code;
        // The cast gives null when the shown screen is not a T, so the form name and the template
        // argument must be changed together.
        return qobject_cast<T*>(ScreenRegistry::show(QLatin1String(form)));
    }
    // Each file holds its own path, so a copy tells which source it came from: backup/SBL.L98 must
    // read "bills/SBL.L98 contents".
    void writeTuitionSources(test::Sandbox& sb) {
        for (const QString& f : kTuitionFiles)
            writeSourceFile(sb.path(f), f.toLatin1() + " contents");
    }

private slots:
    // Runs once before the first test; open() finds screens by name and needs them registered by
    // then.
    void initTestCase() { registerAllScreens(); }
    // Qt Test runs this after each test function or data row, also after a failed check has
    // returned early and left a screen open.
    void cleanup() {
        qep().ReturnMenu = 0;
        for (const char* f : {"FRMBLZA", "FRMBLBB"})
            ScreenRegistry::unload(QLatin1String(f));
        // The volume check is static and outlives the screen; without this, the answer fixed by
        // removableVolume would carry over into later tests.
        FRMBLBB::setVolumeCheck({});
        // Objects handed to deleteLater are destroyed now, so that none of them lives on into the
        // next test.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // ---- Zero accounts --------------------------------------------------------------------
    void zeroEveryAccount() {
        test::Sandbox sb;
        const QVector<StudentAccount> before = sampleAccounts(300);
        writeAccountFile(sb.path(QStringLiteral("bills/SBL.L98")), before);
        auto* w = open<FRMBLZA>("FRMBLZA", QStringLiteral("BLZA"));
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), QStringLiteral("QEP - Finance: Zero Accounts '98"));
        QVERIFY(w->lblwarn->isVisible());
        QVERIFY(w->lblwarn->text().startsWith(QStringLiteral("CAUTION!!! This routine is irreversible.")));
        int doneEarly = 0;
        // Watches the run from inside, as the click below returns only when it is over. A gauge
        // value under 100 while the done label already shows counts as a success announced too
        // early.
        connect(w->Gauge1, &QProgressBar::valueChanged, this, [&](int v) {
            if (v < 100 && w->lbldone->isVisible())
                ++doneEarly;
        });
        // The answer has to be queued first: the click asks the question and carries out the whole
        // run before it returns.
        sb.prompts.answer(MsgYes);
        w->SSCSave->click();
        QCOMPARE(sb.prompts.texts().value(0), QStringLiteral("Zero all 300 accounts of '98? This cannot be undone."));
        QCOMPARE(doneEarly, 0);
        QCOMPARE(w->Gauge1->value(), 100);
        QVERIFY(w->lbldone->isVisible());
        QVERIFY(!w->SSCSave->isEnabled());
        QCOMPARE(w->zeroedCount(), 300);
        const QVector<QByteArray> after = accountBytes(sb.path(QStringLiteral("bills/SBL.L98")));
        QCOMPARE(after.size(), 300);
        // Compares with stored bytes first; hex with spaces makes a differing byte easy to find in
        // the failure output.
        QCOMPARE(after[0].toHex(' '), zeroFixture("zero_after.bin").toHex(' '));
        for (int i = 0; i < 300; ++i)
            QCOMPARE(after[i], zeroedOnce(before[i]));
    }

    // A run stopped at a record locked elsewhere leaves the rest as they were; run again,
    // the accounts are what one whole run gives.
    void stoppedRunRunsAgain() {
        test::Sandbox sb;
        const QString path = sb.path(QStringLiteral("bills/SBL.L98"));
        const QVector<StudentAccount> before = sampleAccounts(300);
        writeAccountFile(path, before);
        // The lock is held by a separate process, as it would be by another machine. The last
        // argument is the record to hold, account 150.
        QProcess holder;
        holder.start(QStringLiteral(LOCK_HOLDER), {path, QStringLiteral("256"), QStringLiteral("150")});
        QVERIFY(holder.waitForStarted());
        // A started process may not have its lock yet. Waiting for its first output keeps the run
        // from passing account 150 before the record is held.
        QVERIFY(holder.waitForReadyRead(10000));
        auto* w = open<FRMBLZA>("FRMBLZA", QStringLiteral("BLZA"));
        // Answers are used in the order queued: Yes starts the run, and the second one meets the
        // question about the locked record.
        sb.prompts.answer(MsgYes);
        sb.prompts.answer(false); // the wait for the locked record is given up
        w->SSCSave->click();
        QCOMPARE(sb.prompts.texts().value(1), QStringLiteral("Someone else is using the file SBL.L98.  Please stand by."));
        QVERIFY(sb.prompts.texts().value(2).startsWith(QStringLiteral("Zeroing stopped at account 150")));
        QVERIFY(!w->lbldone->isVisible());
        QVector<QByteArray> part = accountBytes(path);
        // Index 148 is account 149, the last one zeroed. Index 149 is the locked account 150,
        // which must be unchanged like those after it.
        for (int i = 0; i < 300; ++i)
            QCOMPARE(part[i], i < 149 ? zeroedOnce(before[i]) : before[i].raw());
        // The holder has to let go and end before the second run starts, or that run would meet
        // the same lock.
        holder.write("\n");
        holder.closeWriteChannel();
        QVERIFY(holder.waitForFinished(10000));
        CloseFormToMenu(w);
        QApplication::processEvents();
        auto* again = open<FRMBLZA>("FRMBLZA", QStringLiteral("BLZA"));
        sb.prompts.answer(MsgYes);
        again->SSCSave->click();
        QVERIFY(again->lbldone->isVisible());
        const QVector<QByteArray> after = accountBytes(path);
        // Accounts 1 to 149 go through both runs and must still equal a single zeroing, so
        // repeating the run may not alter an account already done.
        for (int i = 0; i < 300; ++i)
            QCOMPARE(after[i], zeroedOnce(before[i]));
    }

    // The screen opens on Quit, so Enter leaves; Begin asks once more, No the default, and
    // anything but Yes leaves every account as it was.
    void oneKeyNeverZeroes_data() {
        // A QVariant column allows a row without an answer: the invalid value means that nothing
        // is queued.
        QTest::addColumn<QVariant>("answer");
        QTest::newRow("enter on the question") << QVariant();
        QTest::newRow("no") << QVariant(int(MsgNo));
    }
    void oneKeyNeverZeroes() {
        QFETCH(QVariant, answer);
        test::Sandbox sb;
        const QVector<StudentAccount> before = sampleAccounts(5);
        writeAccountFile(sb.path(QStringLiteral("bills/SBL.L98")), before);
        auto* w = open<FRMBLZA>("FRMBLZA", QStringLiteral("BLZA"));
        w->activateWindow();
        // Qt reports a focus widget only for an active window, so the focus check below would fail
        // without this wait.
        QVERIFY(QTest::qWaitForWindowActive(w));
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w->SSCQuit));
        QTest::keyClick(w->SSCQuit, Qt::Key_Return);
        QApplication::processEvents();
        QVERIFY(sb.prompts.log.isEmpty());
        // The first screen is unloaded and its pending deletion carried out, so that the next
        // open() starts with a fresh one.
        ScreenRegistry::unload(QStringLiteral("FRMBLZA"));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        w = open<FRMBLZA>("FRMBLZA", QStringLiteral("BLZA"));
        // With nothing queued, the question gets the sandbox's own default reply, which must not
        // count as Yes.
        if (answer.isValid())
            sb.prompts.answer(answer);
        w->SSCSave->click();
        QCOMPARE(sb.prompts.texts(), QStringList{"Zero all 5 accounts of '98? This cannot be undone."});
        QCOMPARE(sb.prompts.log.value(0).title, QStringLiteral("QEP - Warning"));
        QVERIFY(!w->lbldone->isVisible());
        QVERIFY(w->SSCSave->isEnabled());
        const QVector<QByteArray> after = accountBytes(sb.path(QStringLiteral("bills/SBL.L98")));
        for (int i = 0; i < 5; ++i)
            QCOMPARE(after[i], before[i].raw());
    }

    // The close question never starts the run: Yes and Cancel stay, No leaves.
    void closeQuestionNeverZeroes_data() {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("stays");
        QTest::newRow("yes") << int(MsgYes) << true;
        QTest::newRow("cancel") << int(MsgCancel) << true;
        QTest::newRow("no") << int(MsgNo) << false;
    }
    void closeQuestionNeverZeroes() {
        QFETCH(int, answer);
        QFETCH(bool, stays);
        test::Sandbox sb;
        const QVector<StudentAccount> before = sampleAccounts(5);
        writeAccountFile(sb.path(QStringLiteral("bills/SBL.L98")), before);
        auto* w = open<FRMBLZA>("FRMBLZA", QStringLiteral("BLZA"));
        sb.prompts.answer(answer);
        w->close();
        // Lets the closing finish before the registry is asked whether the screen is still there.
        QApplication::processEvents();
        QCOMPARE(sb.prompts.texts(), QStringList{"Do you wish to save your work?"});
        QCOMPARE(bool(ScreenRegistry::find(QStringLiteral("FRMBLZA"))), stays);
        const QVector<QByteArray> after = accountBytes(sb.path(QStringLiteral("bills/SBL.L98")));
        for (int i = 0; i < 5; ++i)
            QCOMPARE(after[i], before[i].raw());
    }

    // Quit pressed while the run goes on waits for its end, then leaves.
    void quitWaitsForTheRun() {
        test::Sandbox sb;
        const QVector<StudentAccount> before = sampleAccounts(200);
        writeAccountFile(sb.path(QStringLiteral("bills/SBL.L98")), before);
        auto* w = open<FRMBLZA>("FRMBLZA", QStringLiteral("BLZA"));
        QPointer<FRMBLZA> guard(w);
        // The timer can fire only when events are processed, which happens inside the click below
        // while the accounts are being zeroed; the check on running() confirms it. Both ways of
        // leaving are then tried in mid-run.
        QTimer::singleShot(0, w, [w] {
            QVERIFY(w->running());
            w->SSCQuit->click();
            w->close(); // the close box too
        });
        sb.prompts.answer(MsgYes);
        w->SSCSave->click();
        QApplication::processEvents();
        QVERIFY(!ScreenRegistry::find(QStringLiteral("FRMBLZA")));
        const QVector<QByteArray> after = accountBytes(sb.path(QStringLiteral("bills/SBL.L98")));
        // The whole file is checked, since a run cut short by Quit would leave the later accounts
        // with their old bytes.
        for (int i = 0; i < 200; ++i)
            QCOMPARE(after[i], zeroedOnce(before[i]));
    }

    // No account file: it is made empty and the run is done at once.
    // Nothing to zero: the missing account file is named, and not made.
    void noAccountFile() {
        test::Sandbox sb;
        // The folder exists, so the account file is the only thing missing.
        QDir().mkpath(sb.path(QStringLiteral("bills")));
        auto* w = open<FRMBLZA>("FRMBLZA", QStringLiteral("BLZA"));
        sb.prompts.answer(MsgYes);
        w->SSCSave->click();
        QVERIFY(!w->lbldone->isVisible());
        QVERIFY(!QFileInfo::exists(sb.path(QStringLiteral("bills/SBL.L98"))));
        // The prompts are joined because the test asks only that one of them names the file, not
        // which one.
        QVERIFY2(sb.prompts.texts().join(u'|').contains(QStringLiteral("SBL.L98")), qPrintable(sb.prompts.texts().join(u'|')));
    }

    // ---- Backup ---------------------------------------------------------------------------
    void backupToAFolder() {
        test::Sandbox sb;
        writeTuitionSources(sb);
        auto* w = open<FRMBLBB>("FRMBLBB", QStringLiteral("BLBB"));
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), QStringLiteral("QEP - Backup Finance '98"));
        // The folder entry is selected on opening, so the path box and its steps show. Choosing a
        // volume, as removableVolume does, hides them.
        QCOMPARE(w->Drive1->currentText(), FRMBLBB::folderEntryText());
        QVERIFY(w->txtpath->isVisible() && w->LBLSTEPS->isVisible() && !w->Label2->isVisible());
        // Nothing in the test creates this folder; the backup has to make it.
        w->txtpath->setText(sb.path(QStringLiteral("backup")));
        w->SSCSave->click();
        QVERIFY(w->succeeded());
        QVERIFY(w->lbldone->isVisible());
        QCOMPARE(w->lbldone->text(), QStringLiteral("Your Billing Files have been backed-up"));
        QVERIFY(!w->SSCSave->isEnabled());
        QCOMPARE(w->Gauge1->value(), 100);
        QVERIFY(sb.prompts.log.isEmpty());
        for (const QString& f : kTuitionFiles)
            QCOMPARE(readAll(sb.path(QStringLiteral("backup/") + QFileInfo(f).fileName())), f.toLatin1() + " contents");
        // Again, to the same place: every file replaced without a question.
        CloseFormToMenu(w);
        QApplication::processEvents();
        // One source changes between the two backups, so the old copy left in place would be
        // noticed.
        writeSourceFile(sb.path(QStringLiteral("bills/SBL.L98")), "newer accounts");
        auto* again = open<FRMBLBB>("FRMBLBB", QStringLiteral("BLBB"));
        again->txtpath->setText(sb.path(QStringLiteral("backup")));
        again->SSCSave->click();
        QVERIFY(again->succeeded());
        QCOMPARE(readAll(sb.path(QStringLiteral("backup/SBL.L98"))), QByteArray("newer accounts"));
        QVERIFY(sb.prompts.log.isEmpty());
    }

    // The folder the files are in is no backup: refused, nothing written, Save offered again.
    void sourceFolderRefused() {
        test::Sandbox sb;
        writeTuitionSources(sb);
        auto* w = open<FRMBLBB>("FRMBLBB", QStringLiteral("BLBB"));
        w->txtpath->setText(sb.path(QStringLiteral("bills")));
        w->SSCSave->click();
        QCOMPARE(sb.prompts.texts(), QStringList{"The billing files are in that folder already.\nPlease choose another folder for the backup."});
        QVERIFY(!w->succeeded());
        QVERIFY(!w->lbldone->isVisible());
        QVERIFY(w->SSCSave->isEnabled());
        // The sources must still hold their own text, which shows that the refusal came before any
        // of them was overwritten.
        for (const QString& f : kTuitionFiles)
            QCOMPARE(readAll(sb.path(f)), f.toLatin1() + " contents");
    }

    // A copy that fails shows its error and the run ends without the success message; the
    // files copied before it stay.
    void failingCopy() {
        test::Sandbox sb;
        writeTuitionSources(sb);
        QDir().mkpath(sb.path(QStringLiteral("backup/SBL.L98"))); // a folder where the accounts' copy must go
        auto* w = open<FRMBLBB>("FRMBLBB", QStringLiteral("BLBB"));
        w->txtpath->setText(sb.path(QStringLiteral("backup")));
        sb.prompts.answer(MsgOk);
        w->SSCSave->click();
        // Exactly one prompt means the run ended at the first failed copy and did not go on to
        // report others.
        QCOMPARE(sb.prompts.log.size(), 1);
        QVERIFY2(sb.prompts.texts().value(0).startsWith(QStringLiteral("Error=")), qPrintable(sb.prompts.texts().value(0)));
        QVERIFY(sb.prompts.texts().value(0).contains(QStringLiteral(" Line=71")));
        QVERIFY(!w->succeeded());
        QVERIFY(!w->lbldone->isVisible());
        QVERIFY(!w->lblfiles->isVisible());
        // The gauge reaches 100 after a failure too, so it says only that the run is over;
        // succeeded() and the done label tell how it went.
        QCOMPARE(w->Gauge1->value(), 100);
        // BILLCOMM.L98 is copied before SBL.L98 and SDF.L98 after it, so the first must be there
        // and the second must not. A change in the copying order would break this pair of checks.
        QCOMPARE(readAll(sb.path(QStringLiteral("backup/BILLCOMM.L98"))), QByteArray("bills/BILLCOMM.L98 contents"));
        QVERIFY(!QFileInfo::exists(sb.path(QStringLiteral("backup/SDF.L98"))));
    }

    // The after-school files: their journals go into the year's ASBILL folder.
    void afterSchoolBackup() {
        test::Sandbox sb;
        const QStringList files{"bills/ASBILL98/PAYMENTS.000", "bills/ASBILL98/PAYMENTS.612", "bills/ASBILME1.L98",
                                "bills/ASBILCOM.L98", "bills/ASBL.L98", "data/ASDF.L98"};
        for (const QString& f : files)
            writeSourceFile(sb.path(f), f.toLatin1());
        // A tuition file lies beside the after-school ones to show that the option picks its own
        // set and not the whole folder.
        writeSourceFile(sb.path(QStringLiteral("bills/SBL.L98")), "tuition, not copied here");
        auto* w = open<FRMBLBB>("FRMBLBB", QStringLiteral("ASBB"));
        QCOMPARE(w->windowTitle(), QStringLiteral("QEP - Backup After School Finance '98"));
        w->txtpath->setText(sb.path(QStringLiteral("backup")));
        w->SSCSave->click();
        QVERIFY(w->succeeded());
        // Unlike the tuition journals, which land directly in the backup folder, these keep their
        // ASBILL98 folder.
        QCOMPARE(readAll(sb.path(QStringLiteral("backup/ASBILL98/PAYMENTS.000"))), QByteArray("bills/ASBILL98/PAYMENTS.000"));
        QCOMPARE(readAll(sb.path(QStringLiteral("backup/ASBILL98/PAYMENTS.612"))), QByteArray("bills/ASBILL98/PAYMENTS.612"));
        for (const char* f : {"ASBILME1.L98", "ASBILCOM.L98", "ASBL.L98", "ASDF.L98"})
            QVERIFY(QFileInfo::exists(sb.path(QStringLiteral("backup/") + QLatin1String(f))));
        QVERIFY(!QFileInfo::exists(sb.path(QStringLiteral("backup/SBL.L98"))));
    }

    // A removable volume: the files go to its root; one not mounted is "not ready", and
    // Cancel leaves the screen.
    void removableVolume_data() {
        QTest::addColumn<bool>("mounted");
        QTest::newRow("mounted") << true;
        QTest::newRow("not mounted") << false;
    }
    void removableVolume() {
        QFETCH(bool, mounted);
        test::Sandbox sb;
        writeTuitionSources(sb);
        const QString root = sb.path(QStringLiteral("usb"));
        QDir().mkpath(root);
        // The check ignores the path it is given and returns the row's value, so the test needs no
        // real removable drive.
        FRMBLBB::setVolumeCheck([mounted](const QString&) { return mounted; });
        auto* w = open<FRMBLBB>("FRMBLBB", QStringLiteral("BLBB"));
        w->addVolume(QStringLiteral("USBSTICK"), root);
        w->Drive1->setCurrentIndex(0);
        // The entry's text is read back from the list, because the messages checked below must
        // quote it exactly.
        const QString entry = w->Drive1->currentText();
        QVERIFY(!w->txtpath->isVisible());
        QVERIFY(!w->LBLSTEPS->isVisible());
        QCOMPARE(w->Label2->text(), QStringLiteral("Place disk in drive ") + entry + QStringLiteral(" then press Start to proceed."));
        // Queued for both rows, but only the unmounted one uses it; the mounted row checks that
        // nothing was asked.
        sb.prompts.answer(MsgCancel);
        w->SSCSave->click();
        QApplication::processEvents();
        if (mounted) {
            QVERIFY(w->succeeded());
            QVERIFY(sb.prompts.log.isEmpty());
            QCOMPARE(readAll(root + QStringLiteral("/PAYMENTS.045")), QByteArray("bills/BILLS98/PAYMENTS.045 contents"));
            QCOMPARE(readAll(root + QStringLiteral("/STUDENT.L98")), QByteArray("data/STUDENT.L98 contents"));
        } else {
            QCOMPARE(sb.prompts.texts(), QStringList{QStringLiteral("Drive ") + entry + QStringLiteral(" is not ready.  Check drive and press OK")});
            QVERIFY(!ScreenRegistry::find(QStringLiteral("FRMBLBB")));
            // The folder exists in this row too, so its being empty shows that the volume check
            // stopped the backup, not a failed copy.
            QCOMPARE(QDir(root).entryList(QDir::Files), QStringList());
        }
    }
};

// Supplies the main function with a QApplication, which the widgets need before the first screen
// opens.
QTEST_MAIN(TestZeroBackup)
#include "tst_zero_backup.moc"
