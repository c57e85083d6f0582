// The after-school program of the sample school: its files agree with each other (the hours
// files with the day strings, the journals with the accounts' payments, every stored balance
// with the hours), and the office's day on it: the panel, a child added and one transferred,
// a day's hours saved and reopened, an account edited, two payments of one child on one date,
// a negative payment taken as a correction or dropped,
// the student data printout, pack and sort on a copy. With QM_SHOTS_DIR set, each screen is
// also saved there as a picture.
#include "afterschool/after_school_accounts.h"
#include "afterschool/after_school_data_screen.h"
#include "afterschool/after_school_panel.h"
#include "afterschool/data/after_school_account.h"
#include "afterschool/data/hours_day_file.h"
#include "afterschool/hours_entry.h"
#include "afterschool/pack_sort_screen.h"
#include "app/register_all.h"
#include "base/record_file.h"
#include "billing/data/packed_date.h"
#include "billing/data/payment_journal.h"
#include "sample_school_copy.h"
#include "shell/id_file.h"
#include "shell/menu_fixture.h"
#include "shell/paged_grid.h"
#include "shell/pick_list.h"
#include <QComboBox>
#include <QDirIterator>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSet>

using namespace qm;

namespace {
// Does nothing when QM_SHOTS_DIR is unset or empty or when the widget is null, so an ordinary run
// writes no pictures and callers need no check of their own.
void shot(QWidget* w, const QString& name) {
    const QString dir = QString::fromLocal8Bit(qgetenv("QM_SHOTS_DIR"));
    if (dir.isEmpty() || !w)
        return;
    QDir().mkpath(dir);
    // Pending layout and paint events are handled first; otherwise the grab could show the screen
    // as it was before the last keystrokes or clicks.
    QApplication::processEvents();
    w->grab().save(QDir(dir).filePath(name + QStringLiteral(".png")));
}

// The path is relative, so it depends on the working directory being the one that holds the copied
// school.
QString demo(const QString& name) { return QStringLiteral("demodata/") + name; }

// Opens the roster afresh on each call, so a call made after a screen has saved sees what is on
// disk and not what the screen holds. Record numbers start at 1 and the vector at 0: child 3 is
// element 2.
QVector<AfterSchoolStudent> sampleChildren() {
    RecordFile f(demo(QStringLiteral("ASDF.L26")), AfterSchoolStudent::kLength, RecordFile::Mode::ReadOnly);
    QVector<AfterSchoolStudent> out;
    for (int n = 1; n <= f.count(); ++n)
        out << AfterSchoolStudent(f.read(n));
    return out;
}

// Gives null when no such form is found or when it is of another class, because qobject_cast fails
// quietly. The tests call it again after each change of screen instead of keeping the earlier
// pointer.
template <class T>
T* screen(const char* form) {
    return qobject_cast<T*>(ScreenRegistry::find(QLatin1String(form)));
}

// Every file under a folder, by its path there, with its bytes.
QMap<QString, QByteArray> filesUnder(const QString& folder) {
    // A QMap keeps its keys sorted, so the key lists of two snapshots can be compared directly,
    // whatever order the folder is walked in.
    QMap<QString, QByteArray> out;
    const QDir dir(QFileInfo(folder).absoluteFilePath());
    // Hidden files and subfolders are included, so a stray file left anywhere under the folder
    // shows up as a difference between two snapshots.
    QDirIterator it(dir.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile f(it.next());
        // A file that cannot be opened gets a marker text, so it is not mistaken for an empty
        // file.
        out[dir.relativeFilePath(f.fileName())] = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("unreadable");
    }
    return out;
}
} // namespace

// Each test makes its own sandbox and copies the sample school into it, so what one test saves
// never reaches the next, and the tests can run singly or in any order.
class TestAfterSchoolSample : public QObject {
    Q_OBJECT
    FRMQEP* startOnSample(test::Sandbox& sb) {
        test::copySampleSchool(sb.path());
        qep().IdItems = readIdFile(QStringLiteral("QEPDEMO.DAT")).items;
        return test::loadMenu();
    }

private slots:
    // Qt Test runs this once before the first test. The screens must be registered by then, since
    // every later lookup goes through ScreenRegistry.
    void initTestCase() {
        test::mapLineDrawFonts();
        registerAllScreens();
    }
    // Runs after every test and every data row, also when a QVERIFY has returned early with
    // screens still open. ReturnMenu is shared by the whole program, so it is reset here.
    void cleanup() {
        qep().ReturnMenu = 0;
        test::closeAllScreens();
    }

    void filesAgree() {
        test::Sandbox sb;
        test::copySampleSchool(sb.path());
        const QVector<AfterSchoolStudent> children = sampleChildren();
        for (const AfterSchoolStudent& c : children)
            QVERIFY(!c.isFree());
        // Every hours file agrees with the day strings, both ways.
        int days = 0;
        // Goes through every possible day. A day without a file is skipped and not counted, and
        // its day characters are not looked at.
        for (int day = 1; day <= AfterSchoolStudent::kDayCount; ++day) {
            const auto file = HoursDayFile::read(demo(HoursDayFile::relativeName(QStringLiteral("26"), day)));
            if (!file)
                continue;
            ++days;
            QVERIFY(file->kept.isEmpty());
            // When a child is entered more than once in a day, the later entry overwrites the
            // earlier, so the day string must agree with the last one. Entries without a child
            // number of at least 1 are passed over.
            QMap<int, QChar> last;
            for (const HoursEntry& e : file->entries)
                if (e.child() >= 1)
                    last[e.child()] = e.hoursChar;
            // A child in the file must have the same character in the day string, and a child
            // missing from the file must have '#'. This catches hours present on one side only.
            for (int n = 1; n <= children.size(); ++n) {
                const QChar c = children[n - 1].dayChar(day);
                if (last.contains(n))
                    QCOMPARE(c, last.value(n));
                else
                    QCOMPARE(c, QChar(u'#'));
            }
        }
        QCOMPARE(days, 60);
        // The accounts: every plan, every bill-to, fees, grants and payments; every balance as
        // the hours give it; every journal entry in its child's account.
        RecordFile asbl(demo(QStringLiteral("ASBL.L26")), AfterSchoolAccount::kLength, RecordFile::Mode::ReadOnly);
        // Accounts and children are matched by record number alone: account n belongs to child n,
        // as the balance check below relies on.
        QCOMPARE(asbl.count(), children.size());
        QSet<QString> plans, billTo;
        bool grant = false, fee = false;
        // Payments of one child on one date are added together, so 20.00 and 15.50 would stand as
        // the single sum 3550 cents. The journals are summed under the same key, which makes the
        // two maps comparable.
        QMap<QPair<int, QString>, Cents> paid; // (child, the date's journal): amount
        for (int n = 1; n <= asbl.count(); ++n) {
            const AfterSchoolAccount a(asbl.read(n));
            plans << a.text(AfterSchoolAccount::PaymentPlan);
            billTo << a.text(AfterSchoolAccount::BillTo);
            // Grants and fees share the same fields and differ by sign: a negative amount is a
            // grant, a positive one a fee.
            for (int k = 0; k < AfterSchoolAccount::kFees; ++k) {
                grant = grant || a.amount(AfterSchoolAccount::feeAmountField(k)) < 0;
                fee = fee || a.amount(AfterSchoolAccount::feeAmountField(k)) > 0;
            }
            for (int k = 0; k < AfterSchoolAccount::kPayments; ++k)
                if (a.paymentAmount(k) != 0)
                    paid[{n, journalFileName(a.paymentDate(k))}] += a.paymentAmount(k);
            // The balance is worked out again from the child's day string and must equal the
            // stored one to the cent.
            QCOMPARE(a.storedBalance(), a.balance(tallyHours(children[n - 1].dayString()), 4));
        }
        // Set equality works both ways: each plan listed must occur in some account, and no other
        // value may occur.
        QCOMPARE(plans, (QSet<QString>{" ", "D", "W", "B", "M", "Q", "S", "A", "U"}));
        QCOMPARE(billTo, (QSet<QString>{"0", "1", "2", "3"}));
        QVERIFY(grant && fee);
        // Without this, two empty maps would pass the comparison with the journals.
        QVERIFY(!paid.isEmpty());
        QMap<QPair<int, QString>, Cents> journaled;
        const QDir journals(demo(QStringLiteral("ASBILL26")));
        for (const QString& name : journals.entryList(QDir::Files))
            for (const PaymentEntry& e : PaymentJournal::read(journals.filePath(name)))
                journaled[{e.studentNo().trimmed().toInt(), name}] += centsOfText(e.amountText());
        // Fails on a journal entry with no payment in an account, on a payment with no journal
        // entry, and on sums that differ.
        QCOMPARE(journaled, paid);
    }

    // The office's day, as a new user would go through it.
    void officeDay() {
        test::Sandbox sb;
        FRMQEP* m = startOnSample(sb);
        QVERIFY(m);
        m->openPanel(3);
        auto* panel = screen<FRMASP>("FRMASP");
        QVERIFY(panel && panel->isVisible());
        shot(panel, QStringLiteral("01-panel"));

        // A child added, one transferred.
        panel->CMDASES->click();
        auto* data = screen<FRMASED>("FRMASED");
        QVERIFY(data && data->isVisible());
        // The count before anything is added; the checks after the transfer and after the pack
        // both expect this number plus 2.
        const int children = data->childCount();
        data->txtstnu->setFocus();
        QTest::keyClicks(data->txtstnu, QStringLiteral("2"));
        QTest::keyClick(data->txtstnu, Qt::Key_Return);
        shot(data, QStringLiteral("02-student-data"));
        QVERIFY(!data->txtatt->toPlainText().isEmpty());
        data->sscquit->click();
        data->sscnn->click();
        data->txtbk[0]->setFocus();
        QTest::keyClicks(data->txtbk[0], QStringLiteral("Quill, Arden"));
        data->sscsave->click();
        // The transfer names child 5 as its source, and the new record still has to be saved with
        // sscsave before it counts.
        data->SSCTRNS->click();
        data->TXTfrom->setFocus();
        QTest::keyClicks(data->TXTfrom, QStringLiteral("5"));
        data->SSCTrans->click();
        shot(data, QStringLiteral("03-transfer"));
        data->sscsave->click();
        QCOMPARE(data->childCount(), children + 2);
        data->SSCex->click();

        // A day's hours saved and opened again.
        panel = screen<FRMASP>("FRMASP");
        QVERIFY(panel);
        const DayDateCalendar cal = DayDateCalendar::read(demo(QStringLiteral("DAYCDATE.L26")));
        // The sample has hours files for 60 days; newDay() below confirms that day 61 is not among
        // them.
        const QDate day61 = cal.dateOf(61);
        // Replaces today's date with a null date, so the result does not depend on the day the
        // test is run.
        FRMATEA::setToday([] { return QDate(); });
        panel->CMDASEA->click();
        auto* hours = screen<FRMASEA>("FRMASEA");
        QVERIFY(hours && hours->isVisible());
        hours->TXTDate->setText(day61.toString(QStringLiteral("MM-dd")));
        // Setting the text from code moves no focus, so the step that follows leaving the date
        // field is called directly.
        hours->dateLeft();
        hours->SSCSTART->click();
        QVERIFY(hours->newDay());
        hours->grid()->txtbk[0]->setFocus();
        QTest::keyClicks(hours->grid()->txtbk[0], QStringLiteral("3"));
        hours->grid()->txtbk[1]->setFocus();
        QTest::keyClicks(hours->grid()->txtbk[1], QStringLiteral("2.75"));
        shot(hours, QStringLiteral("04-hours"));
        hours->sscsave->click();
        // Reads the roster from disk: child 3 is element 2, and its character for day 61 must be
        // the one FNU gives for 2.75.
        QCOMPARE(sampleChildren()[2].dayChar(61), *FNU(QStringLiteral("2.75"), 4));
        panel = screen<FRMASP>("FRMASP");
        panel->CMDASEA->click();
        hours = screen<FRMASEA>("FRMASEA");
        hours->TXTDate->setText(day61.toString(QStringLiteral("MM-dd")));
        hours->dateLeft();
        hours->SSCSTART->click();
        // The same date must now be recognised as already saved, and the stored hours must come
        // back as the text that was typed.
        QVERIFY(!hours->newDay());
        QCOMPARE(hours->grid()->txtbk[1]->text(), QStringLiteral("2.75"));
        hours->Quit();

        // An account edited, two payments of one child on one date.
        panel = screen<FRMASP>("FRMASP");
        panel->CMDASEB[0]->click();
        auto* accounts = screen<FRMASEB>("FRMASEB");
        QVERIFY(accounts && accounts->isVisible());
        accounts->txtstnu->setFocus();
        QTest::keyClicks(accounts->txtstnu, QStringLiteral("3"));
        QTest::keyClick(accounts->txtstnu, Qt::Key_Return);
        QVERIFY(accounts->editing());
        accounts->txtbk[69]->setFocus();
        // Selecting the old text first makes the typing replace it instead of adding to it.
        accounts->txtbk[69]->selectAll();
        QTest::keyClicks(accounts->txtbk[69], QStringLiteral("Call about Fridays"));
        shot(accounts, QStringLiteral("05-account"));
        accounts->sscsave->click();
        accounts->SSCExit->click();
        panel = screen<FRMASP>("FRMASP");
        // CMDASEY leads to the same form as CMDASEB[0], this time for entering payments, which
        // begin with a date.
        panel->CMDASEY->click();
        accounts = screen<FRMASEB>("FRMASEB");
        accounts->txtdate->setText(QStringLiteral("12/01/26"));
        accounts->sscbegin->click();
        for (const char* amount : {"20", "15.50"}) {
            accounts->txtstnu->setFocus();
            accounts->txtstnu->selectAll();
            QTest::keyClicks(accounts->txtstnu, QStringLiteral("3"));
            QTest::keyClick(accounts->txtstnu, Qt::Key_Return);
            accounts->TXTAm->setFocus();
            QTest::keyClicks(accounts->TXTAm, QLatin1String(amount));
            // The answer is queued before the click, because the question would come up while the
            // click is still being handled.
            sb.prompts.answer(MsgYes); // should the payment pass the balance
            if (QByteArray(amount) == "20")
                shot(accounts, QStringLiteral("06-payment"));
            accounts->sscrecord->click();
        }
        // Both entries must be in the journal for 12/01/26, which shows that the second payment
        // was added after the first and did not replace it.
        const QVector<PaymentEntry> journal =
            PaymentJournal::read(PaymentJournal::afterSchoolFileName(QStringLiteral("demodata/"), QStringLiteral("26"), packedFndn(12, 1, 26)));
        QCOMPARE(journal.size(), 2);
        accounts->sscqube->click();

        // The student data printout opens on the roster.
        panel = screen<FRMASP>("FRMASP");
        panel->CMDASPS->click();
        QWidget* print = ScreenRegistry::find(QStringLiteral("FRMPRN7"));
        QVERIFY(print && print->isVisible());
        shot(print, QStringLiteral("07-print-student-data"));
        CloseFormToMenu(print);

        // Every child an account, then pack and sort.
        panel = screen<FRMASP>("FRMASP");
        panel->CMDASEB[0]->click();
        accounts = screen<FRMASEB>("FRMASEB");
        // The two children added earlier have no accounts yet, so this runs twice. Each save must
        // raise the account count, or the loop would not end.
        while (accounts->accountCount() < accounts->studentCount()) {
            accounts->sscnn->click();
            accounts->sscsave->click();
        }
        accounts->SSCExit->click();
        panel = screen<FRMASP>("FRMASP");
        panel->CMDASCF->click();
        auto* pack = screen<FRMASCF>("FRMASCF");
        QVERIFY(pack);
        sb.prompts.answer(MsgYes);
        pack->sscsave->click();
        // On failure the message lists the prompts that came up, which usually tells why the pack
        // stopped.
        QVERIFY2(pack->lbldone->isVisible(), qPrintable(sb.prompts.texts().join(u'|')));
        shot(pack, QStringLiteral("08-pack-and-sort"));
        QCOMPARE(sampleChildren().size(), children + 2); // every child kept, the two added too
        pack->sscquit->click();
        panel = screen<FRMASP>("FRMASP");
        QVERIFY(panel && panel->isVisible());
    }

    // A negative after-school payment is a correction: Yes to the question records it (the
    // balance grows, the day's journal gets the line), No leaves every file as it was.
    void negativePayment_data() {
        // Yes is tried on a date with no journal and on one that has a journal already, since the
        // first must create the file and the second append to it.
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("dayWithPayments");
        QTest::newRow("yes, a new day") << int(MsgYes) << false;
        QTest::newRow("yes, a day with payments") << int(MsgYes) << true;
        QTest::newRow("no") << int(MsgNo) << true;
    }
    void negativePayment() {
        QFETCH(int, answer);
        QFETCH(bool, dayWithPayments);
        test::Sandbox sb;
        FRMQEP* m = startOnSample(sb);
        QVERIFY(m);
        // A child who paid before and has a payment box free.
        const QString accountsName = demo(QStringLiteral("ASBL.L26"));
        int child = 0;
        QByteArray before;
        {
            RecordFile asbl(accountsName, AfterSchoolAccount::kLength, RecordFile::Mode::ReadOnly);
            for (int n = 1; n <= asbl.count() && !child; ++n) {
                const AfterSchoolAccount a(asbl.read(n));
                // Boxes are filled from the first on, so an amount in the first box means the
                // child has paid, and zero in the last means a box is free.
                if (a.paymentAmount(0) != 0 && a.paymentAmount(AfterSchoolAccount::kPayments - 1) == 0) {
                    child = n;
                    before = a.raw();
                }
            }
        }
        QVERIFY(child);
        const AfterSchoolAccount was(before);
        // For a day with payments the child's own first payment date is used, so its journal is
        // already there; otherwise 12/01/26 is taken. The check on the journal file below confirms
        // either case.
        const int packed = dayWithPayments ? was.paymentDate(0) : packedFndn(12, 1, 26);
        const QString journalName = QStringLiteral("ASBILL26/") + journalFileName(packed);
        QCOMPARE(QFileInfo::exists(demo(journalName)), dayWithPayments);
        // Taken before any screen opens, so the final comparison covers everything the screens
        // write on the way.
        const QMap<QString, QByteArray> filesBefore = filesUnder(QStringLiteral("demodata"));

        m->openPanel(3);
        auto* panel = screen<FRMASP>("FRMASP");
        QVERIFY(panel);
        panel->CMDASEY->click();
        auto* payments = screen<FRMASEB>("FRMASEB");
        QVERIFY(payments && payments->isVisible());
        payments->txtdate->setText(packedFnro(packed));
        payments->sscbegin->click();
        payments->txtstnu->setFocus();
        payments->txtstnu->selectAll();
        QTest::keyClicks(payments->txtstnu, QString::number(child));
        QTest::keyClick(payments->txtstnu, Qt::Key_Return);
        QVERIFY(payments->editing());
        payments->TXTAm->setFocus();
        QTest::keyClicks(payments->TXTAm, QStringLiteral("-5"));
        sb.prompts.answer(answer);
        payments->sscrecord->click();
        // Comparing the whole list also proves that this was the only question asked.
        QCOMPARE(sb.prompts.texts(), QStringList{"You entered -5 are you sure that\nthat is the correct payment"});

        // Starts from the untouched files and changes just the account file and one journal. After
        // a No it stays as it is, so any write at all makes the test fail.
        QMap<QString, QByteArray> expected = filesBefore;
        if (answer == MsgYes) {
            AfterSchoolAccount now(before);
            int slot = 0;
            // Finds the first free box. It stops within the boxes because the child was picked
            // with the last one empty.
            while (now.paymentAmount(slot) != 0)
                ++slot;
            now.setPaymentDate(slot, int16_t(packed));
            now.setPaymentAmount(slot, -500);
            // A payment lowers the balance, so one of -5.00 raises it by 500 cents: 12000 would
            // become 12500.
            now.setAmount(AfterSchoolAccount::Balance, was.storedBalance() + 500);
            QByteArray& accounts = expected[QStringLiteral("ASBL.L26")];
            // Record n starts at (n - 1) times the record length. The new record is as long as the
            // old, so the other accounts stay where they were.
            accounts.replace(qsizetype(child - 1) * AfterSchoolAccount::kLength, AfterSchoolAccount::kLength, now.raw());
            // The journal keeps the amount as typed.
            const QByteArray line = QByteArray(QString::number(child).leftJustified(3).toLatin1()) + "-5      " + "K"
                                    + QByteArray(66, ' ') + QByteArray(2, '\0');
            // The line is 3 + 8 + 1 + 66 + 2 = 80 bytes. Adding to the map entry appends to an
            // existing journal and creates the entry when the day had none.
            expected[journalName] += line;
            QVERIFY(!payments->editing());
        } else {
            // After a No the child stays open with the amount cleared, and recording is disabled.
            QVERIFY(payments->editing());
            QVERIFY(payments->TXTAm->text().isEmpty());
            QVERIFY(!payments->sscrecord->isEnabled());
        }
        const QMap<QString, QByteArray> filesAfter = filesUnder(QStringLiteral("demodata"));
        // The names are compared first, so a file created or lost is caught before the contents
        // are compared one by one.
        QCOMPARE(filesAfter.keys(), expected.keys());
        for (auto it = expected.cbegin(); it != expected.cend(); ++it)
            QVERIFY2(filesAfter.value(it.key()) == it.value(), qPrintable(it.key()));
        payments->sscqube->click();
    }
};

// Supplies main() with the application object that widgets need. The moc file is included below
// because the test class is declared in this source file and not in a header.
QTEST_MAIN(TestAfterSchoolSample)
#include "tst_after_school_sample.moc"
