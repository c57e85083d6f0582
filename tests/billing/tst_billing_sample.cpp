// Billing on the sample school, from the main menu and the panel as the office works it: the
// panel coloured by the sample's files, codes and a message saved, an account edited, the
// payments of two students on one date, the accounts zeroed on a copy, a backup to a folder.
// With QM_SHOTS_DIR set, each screen is also saved there as a picture.
#include "app/register_all.h"
#include "base/record_file.h"
#include "billing/accounts_screen.h"
#include "billing/billing_backup_screen.h"
#include "billing/billing_editors.h"
#include "billing/billing_panel.h"
#include "billing/data/packed_date.h"
#include "billing/data/payment_journal.h"
#include "billing/data/student_account.h"
#include "students/data/report_card_record.h"
#include "billing/zero_accounts.h"
#include "sample/sample.h"
#include "sample_school_copy.h"
#include "shell/dispatcher.h"
#include "shell/id_file.h"
#include "shell/menu_fixture.h"
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace qm;

namespace {
// Without QM_SHOTS_DIR, or with a null widget, nothing is written, so an ordinary run leaves no
// pictures and a call needs no check of its own.
void shot(QWidget* w, const QString& name) {
    const QString dir = QString::fromLocal8Bit(qgetenv("QM_SHOTS_DIR"));
    if (dir.isEmpty() || !w)
        return;
    QDir().mkpath(dir);
    // Pending layout and paint events run first, so the picture shows the state the test has just
    // set.
    QApplication::processEvents();
    w->grab().save(QDir(dir).filePath(name + QStringLiteral(".png")));
}

template <class T>
T* screen(const char* form) {
    // The result is null both when no screen is found under the name and when the one found is of
    // another type, so callers check the pointer before using it.
    return qobject_cast<T*>(ScreenRegistry::find(QLatin1String(form)));
}

FRMBILL* billingPanel() { return screen<FRMBILL>("FRMBILL"); }

void clickAndSettle(QPushButton* b) {
    b->click();
    // Events posted by the click's handlers are delivered here, before the caller looks up the
    // next screen or reads a file.
    QApplication::processEvents();
}

QString demo(const QString& name) { return QStringLiteral("demodata/") + name; }

// Read afresh each time: leaving a screen closes every file the program holds open.
StudentAccount sampleAccount(const QString& file, int n) {
    RecordFile f(file, StudentAccount::kLength, RecordFile::Mode::ReadOnly);
    return StudentAccount(f.read(n));
}

} // namespace

// m_menu belongs to the running test: openSampleMenu sets it anew each time, so a test that
// doesn't call openSampleMenu must not use it.
class TestBillingSample : public QObject {
    Q_OBJECT
    FRMQEP* m_menu = nullptr;

    void openSampleMenu(test::Sandbox& sb) {
        test::copySampleSchool(sb.path());
        qep().IdItems = readIdFile(QStringLiteral("QEPDEMO.DAT")).items;
        m_menu = test::loadMenu();
        QVERIFY(m_menu);
        // The tests spell out file names ending in L26 and the folder BILLS26, so they hold only
        // while the sample's current year is 26.
        QCOMPARE(qep().CurrentYearCode.str(), QStringLiteral("26"));
    }
    FRMBILL* openPanel() {
        m_menu->SSCommand2->click(); // the billing tab's panel button
        QApplication::processEvents();
        return billingPanel();
    }

private slots:
    // Runs once before the tests, since they find their screens by name through the registry.
    void initTestCase() { registerAllScreens(); }
    void cleanup() {
        // qep() is shared by all the tests in the program, so ReturnMenu is put back to 0 after
        // each one, also when it failed.
        qep().ReturnMenu = 0;
        test::closeAllScreens();
    }

    // The sample's journals hold exactly the payments its accounts hold, date by date.
    void sampleJournalsMatchTheAccounts() {
        test::Sandbox sb;
        test::copySampleSchool(sb.path());
        RecordFile accounts(sb.path(demo(QStringLiteral("SBL.L26"))), StudentAccount::kLength, RecordFile::Mode::ReadOnly);
        RecordFile data(sb.path(demo(QStringLiteral("SDF.L26"))), 512, RecordFile::Mode::ReadOnly);
        RecordFile roster(sb.path(demo(QStringLiteral("STUDENT.L26"))), ReportCardRecord::kLength, RecordFile::Mode::ReadOnly);
        // A lower bound on the sample's size keeps the loop below from passing on an empty or
        // cut-off file.
        QVERIFY(accounts.count() > 300);
        // Every record of the roster has its account, so pack and sort can run on the sample.
        QCOMPARE(accounts.count(), data.count());
        QCOMPARE(accounts.count(), roster.count());
        // Both maps are keyed by student number and packed date and add up cents. Two payments by
        // one student on one date, say 100.00 and 50.00, are therefore compared as the single sum
        // 15000, whichever order they were stored in.
        QMap<QPair<int, int>, Cents> fromAccounts, fromJournals;
        int withPlan = 0, withGrant = 0, faculty = 0, freed = 0;
        // Record numbers start at 1 and are also the student numbers, which is why n can be
        // matched with the number written in a journal entry.
        for (int n = 1; n <= accounts.count(); ++n) {
            const StudentAccount a(accounts.read(n));
            QCOMPARE(a.storedBalance(), a.balance());
            const ReportCardRecord rc(roster.read(n));
            // A freed record is excluded before its grade is looked at, so no record is counted
            // both as faculty and as freed. The subtraction in the plan check below depends on
            // that.
            const bool isFaculty = !rc.isFree() && rc.gradeValue() == 0;
            faculty += isFaculty ? 1 : 0;
            freed += rc.isFree() ? 1 : 0;
            // The faculty's records and the numbers freed before the year began have accounts
            // with nothing billed, and no bill goes out for them.
            if (isFaculty || rc.isFree()) {
                QCOMPARE(a.total(), Cents(0));
                QCOMPARE(a.text(StudentAccount::BillTo), QStringLiteral("0"));
            }
            withPlan += a.text(StudentAccount::BillingPlan).trimmed().isEmpty() ? 0 : 1;
            // Each negative fee counts, not each student: an account with two negative fees adds 2
            // to withGrant.
            for (int k = 0; k < StudentAccount::kFees; ++k)
                withGrant += a.amount(StudentAccount::feeAmountField(k)) < 0 ? 1 : 0;
            // A slot with amount 0 is taken as empty. Without the skip it would add a key with sum
            // 0 that no journal has, and the maps would differ.
            for (int k = 0; k < StudentAccount::kPayments; ++k)
                if (a.paymentAmount(k) != 0)
                    fromAccounts[{n, a.paymentDate(k)}] += a.paymentAmount(k);
        }
        QVERIFY(faculty > 0);
        QVERIFY(freed > 0);
        // Everyone who is neither faculty nor freed must have a billing plan, and nobody else may:
        // of 320 accounts with 15 faculty and 5 freed, exactly 300.
        QCOMPARE(withPlan, accounts.count() - faculty - freed);
        QVERIFY(withGrant > 10);
        const QDir journals(sb.path(demo(QStringLiteral("BILLS26"))));
        const QStringList names = journals.entryList(QDir::Files);
        QVERIFY(names.size() >= 5);
        // Journals are found by trying each packed number in the range and skipping those without
        // a file. Account payments dated outside the range would have no counterpart in
        // fromJournals and fail the comparison, so the range must cover all the sample's payments.
        for (int packed = fnrn(QStringLiteral("08/01/26")); packed <= fnrn(QStringLiteral("03/01/27")); ++packed) {
            const QString path = journals.filePath(journalFileName(packed));
            if (!QFileInfo::exists(path))
                continue;
            for (const PaymentEntry& e : PaymentJournal::read(path))
                fromJournals[{e.studentNo().trimmed().toInt(), packed}] += centsOfText(e.amountText());
        }
        // Equal maps need the same keys as well as the same sums, so a payment found on only one
        // side fails here.
        QCOMPARE(fromJournals, fromAccounts);
    }

    // The office's day: from the menu to the panel and through each billing screen.
    void theOfficesDay() {
        test::Sandbox sb;
        openSampleMenu(sb);
        FRMBILL* p = openPanel();
        QVERIFY(p && p->isVisible());
        QVERIFY(!m_menu->isVisible());
        for (int n : {1, 2, 3, 4, 5, 7})
            QCOMPARE(p->shapeColor(n), QColor(0, 255, 0));
        QCOMPARE(p->shapeColor(9), QColor(255, 255, 0));
        QVERIFY(p->CMDBLEP->isEnabled() && p->CMDBLPB->isEnabled());
        shot(p, QStringLiteral("FRMBILL"));

        // The codes: a description changed and saved; back on the panel.
        clickAndSettle(p->CMDBLEC);
        auto* codes = screen<FRMBLEC>("FRMBLEC");
        QVERIFY(codes && codes->isVisible());
        QCOMPARE(codes->txtbk[0]->text(), QStringLiteral("T"));
        shot(codes, QStringLiteral("FRMBLEC"));
        // The field takes the focus, and the resulting events run, before any key is sent, as when
        // the office clicks into it and types.
        codes->txtbk[2]->setFocus();
        QApplication::processEvents();
        QTest::keyClicks(codes->txtbk[2], QStringLiteral("Tuition, one child"));
        clickAndSettle(codes->sscsave);
        // The typed comma stands in the file as a backslash, and the new description follows the
        // amount directly, with nothing of the old text before it.
        QVERIFY(sb.readBytes(demo(QStringLiteral("BILLCOMM.L26"))).startsWith("T4850.00Tuition\\ one child"));
        p = billingPanel();
        QVERIFY(p && p->isVisible());

        // A message for cycle 3.
        sb.prompts.answer(QStringLiteral("3"));
        clickAndSettle(p->CMDBLEM);
        auto* memo = screen<FRMBLEM>("FRMBLEM");
        QVERIFY(memo && memo->isVisible());
        memo->txtbk[0]->setFocus();
        QApplication::processEvents();
        QTest::keyClicks(memo->txtbk[0], QStringLiteral("Third-quarter bills: payment due by March 10, please."));
        shot(memo, QStringLiteral("FRMBLEM"));
        clickAndSettle(memo->sscsave);
        QVERIFY(sb.readBytes(demo(QStringLiteral("BILLMES3.L26"))).startsWith("Third-quarter bills"));
        p = billingPanel();
        QVERIFY(p);

        // An account edited.
        clickAndSettle(p->CMDBLEI);
        auto* acc = screen<FRMBLEP>("FRMBLEP");
        QVERIFY(acc && acc->isVisible());
        QVERIFY(acc->Cmbs->count() > 300);
        shot(acc, QStringLiteral("FRMBLEP_choosing"));
        acc->txtstnu->setText(QStringLiteral("7"));
        // setText does not emit textEdited, which Qt keeps for edits by the user, so the signal is
        // sent by hand to let the screen react as it would to typing.
        emit acc->txtstnu->textEdited(QStringLiteral("7"));
        acc->SSCsn->click();
        QVERIFY(acc->editing());
        const QString name = acc->lblstna->text();
        QVERIFY(!name.isEmpty());
        acc->txtbk[53]->setFocus();
        QApplication::processEvents();
        QTest::keyClicks(acc->txtbk[53], QStringLiteral("Asked for a payment plan change"));
        shot(acc, QStringLiteral("FRMBLEP_BLEI"));
        clickAndSettle(acc->sscsave);
        const QString accounts = sb.path(demo(QStringLiteral("SBL.L26")));
        // The comment is checked in the file rather than on the screen, which proves that box 53
        // was saved to record 7.
        QCOMPARE(sampleAccount(accounts, 7).text(StudentAccount::OfficeComment).trimmed(),
                 QStringLiteral("Asked for a payment plan change"));
        clickAndSettle(acc->SSCExit);
        p = billingPanel();
        QVERIFY(p && p->isVisible());

        // Payments of two students on one date.
        clickAndSettle(p->CMDBLEP);
        // The same form serves both buttons: opened from CMDBLEI it went straight to choosing a
        // student, while here a date is entered and begun first.
        acc = screen<FRMBLEP>("FRMBLEP");
        QVERIFY(acc && acc->isVisible());
        acc->txtdate->setText(QStringLiteral("03/02/27"));
        shot(acc, QStringLiteral("FRMBLEP_date"));
        acc->sscbegin->click();
        const QString journal = sb.path(demo(QStringLiteral("BILLS26/")) + journalFileName(fnrn(QStringLiteral("03/02/27"))));
        // Beginning a date creates no journal yet, and none was there before, so the entries
        // counted after the loop are only those recorded in it.
        QVERIFY(!QFileInfo::exists(journal));
        const Cents before12 = sampleAccount(accounts, 12).storedBalance();
        int paid = 0;
        for (int n : {12, 40}) {
            acc->txtstnu->setText(QString::number(n));
            emit acc->txtstnu->textEdited(acc->txtstnu->text());
            acc->SSCsn->click();
            QVERIFY(acc->frmpay->title().startsWith(QStringLiteral("Payment #")));
            acc->TXTAm->setText(QStringLiteral("1"));
            acc->TXTComm->setText(QStringLiteral("Check %1").arg(300 + n));
            if (n == 12)
                shot(acc, QStringLiteral("FRMBLEP_BLEP"));
            // Each recording asks for a yes, so one answer is queued per payment, before its
            // click.
            sb.prompts.answer(MsgYes);
            acc->sscrecord->click();
            ++paid;
        }
        QCOMPARE(PaymentJournal::read(journal).size(), paid);
        // The amount typed as 1 is one dollar, so the balance falls by 100 cents.
        QCOMPARE(sampleAccount(accounts, 12).storedBalance(), before12 - 100);
        clickAndSettle(acc->SSCExit);
        p = billingPanel();
        QVERIFY(p);

        // A backup to a folder.
        clickAndSettle(p->CMDBLBB);
        auto* backup = screen<FRMBLBB>("FRMBLBB");
        QVERIFY(backup && backup->isVisible());
        backup->txtpath->setText(sb.path(QStringLiteral("backup")));
        backup->SSCSave->click();
        QVERIFY(backup->succeeded());
        shot(backup, QStringLiteral("FRMBLBB"));
        QCOMPARE(sb.readBytes(QStringLiteral("backup/SBL.L26")), sb.readBytes(demo(QStringLiteral("SBL.L26"))));
        // Every file of the journal folder must have its PAYMENTS file in the backup, including
        // the journal for 03/02/27 created above.
        QCOMPARE(QDir(sb.path(QStringLiteral("backup"))).entryList({QStringLiteral("PAYMENTS.*")}, QDir::Files).size(),
                 QDir(sb.path(demo(QStringLiteral("BILLS26")))).entryList(QDir::Files).size());
        clickAndSettle(backup->SSCQuit);
        p = billingPanel();
        QVERIFY(p);

        // Zeroing, on a copy of the bills folder.
        QDir().mkpath(sb.path(QStringLiteral("copy")));
        QVERIFY(QFile::copy(sb.path(demo(QStringLiteral("SBL.L26"))), sb.path(QStringLiteral("copy/SBL.L26"))));
        // The path is switched before the zeroing screen opens, so the zeroing works on the copy
        // and the original stays as it was for the comparison below.
        qep().BillsPath = QStringLiteral("copy\\");
        clickAndSettle(p->CMDBLZA);
        auto* zero = screen<FRMBLZA>("FRMBLZA");
        QVERIFY(zero && zero->isVisible());
        shot(zero, QStringLiteral("FRMBLZA_ready"));
        sb.prompts.answer(MsgYes);
        zero->SSCSave->click();
        QVERIFY(zero->lbldone->isVisible());
        shot(zero, QStringLiteral("FRMBLZA_done"));
        RecordFile copy(sb.path(QStringLiteral("copy/SBL.L26")), StudentAccount::kLength, RecordFile::Mode::ReadOnly);
        RecordFile original(accounts, StudentAccount::kLength, RecordFile::Mode::ReadOnly);
        QCOMPARE(copy.count(), original.count());
        for (int n = 1; n <= copy.count(); ++n) {
            const StudentAccount before(original.read(n)), after(copy.read(n));
            // What was owed moves to the past years' amount: a balance of 25000 cents before must
            // appear there after, with payments and stored balance both at 0.
            QCOMPARE(after.amount(StudentAccount::PastYearsAmount), before.balance());
            QCOMPARE(after.paid(), Cents(0));
            QCOMPARE(after.storedBalance(), Cents(0));
        }
        // Both files are closed before the screen is left, since leaving closes every file the
        // program holds open.
        copy.close();
        original.close();
        clickAndSettle(zero->SSCQuit);
        p = billingPanel();
        QVERIFY(p && p->isVisible());

        // And back to the menu.
        clickAndSettle(p->CMDRet);
        QVERIFY(m_menu->isVisible());
        QVERIFY(!billingPanel());
    }

    // The menu's billing options open the same screens and come back to the menu.
    void fromTheMenu_data() {
        // The option column is the index within the OPTQEPBL buttons. Two of them lead to FRMBLEP,
        // so the form name alone doesn't identify a row.
        QTest::addColumn<int>("option");
        QTest::addColumn<QString>("form");
        QTest::newRow("EC - Codes") << 0 << "FRMBLEC";
        QTest::newRow("EP - E Payments") << 2 << "FRMBLEP";
        QTest::newRow("EI - E Individuals") << 3 << "FRMBLEP";
        QTest::newRow("BB - Backup Billing data") << 10 << "FRMBLBB";
        QTest::newRow("ZA - Zero Accounts") << 11 << "FRMBLZA";
    }
    void fromTheMenu() {
        QFETCH(int, option);
        QFETCH(QString, form);
        test::Sandbox sb;
        openSampleMenu(sb);
        m_menu->selectTab(4);
        // The option is checked before dispatching, because the dispatcher is handed only the menu
        // and has to find the choice there.
        m_menu->option(QStringLiteral("OPTQEPBL"), option)->setChecked(true);
        runOptionDispatcher(*m_menu);
        QApplication::processEvents();
        QWidget* w = ScreenRegistry::find(form);
        QVERIFY(w && w->isVisible());
        QVERIFY(!m_menu->isVisible());
        CloseFormToMenu(w);
        QApplication::processEvents();
        QVERIFY(m_menu->isVisible());
    }
};

// The screens are widgets, so the test needs the full application object that QTEST_MAIN creates.
QTEST_MAIN(TestBillingSample)
#include "tst_billing_sample.moc"
