// The accounts screen as the office works it: choosing students, editing and saving an
// account (merged under its lock with what another machine wrote), new accounts, default
// amounts, plans, dates and the parent block; then the payments of a day, each into a free
// slot and the day's journal.
#include "app/register_all.h"
#include "base/record_file.h"
#include "billing/accounts_screen.h"
#include "billing/data/account_cells.h"
#include "billing/data/billing_files.h"
#include "billing/data/packed_date.h"
#include "billing/data/payment_journal.h"
#include "billing/data/student_account.h"
#include "shell/screen_registry.h"
#include "students/data/student_data_record.h"
#include "test_support.h"
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

using namespace qm;
namespace ac = account_cells;

namespace {
const char* const kNames[] = {"Achebe, Ines",   "Barrow, Tomas",  "Calloway, Esme", "Delacroix, Ivo", "Ellery, Mabel",
                              "Farrow, Rohan",  "Galloway, Iris", "Hathaway, Nico", "Ibarra, Selma",  "Jardine, Oskar",
                              "Keating, Noor",  "Larkin, Amos",   "Mallory, Vera",  "Novak, Tobin",   "Oakley, Paloma"};

// A school of the given students; the first accounts of them, student n's tuition n * 1000 and
// its payments; student numbers in blanks left blank.
struct School {
    QString year = QStringLiteral("98");
    int students = 5;
    int accounts = 3;
    QVector<int> blank;
    QMap<int, QVector<Cents>> payments;
};

void writeSchoolFiles(const School& s) {
    RecordFile data(QStringLiteral("SDF.L") + s.year, StudentDataRecord::kLength);
    for (int n = 1; n <= s.students; ++n) {
        StudentDataRecord r;
        if (!s.blank.contains(n)) {
            r.setText(StudentDataRecord::StudentName, QLatin1String(kNames[(n - 1) % 15]));
            r.setText(StudentDataRecord::Parent1Name, QStringLiteral("Parent One %1").arg(n));
            r.setText(StudentDataRecord::Parent1Address, QStringLiteral("%1 Orchard Ln").arg(n));
            r.setText(StudentDataRecord::Parent1City, QStringLiteral("Coldwater"));
            r.setText(StudentDataRecord::Parent1State, QStringLiteral("NY"));
            r.setText(StudentDataRecord::Parent1Zip, QStringLiteral("12984"));
            r.setText(StudentDataRecord::Parent1HomePhone, QStringLiteral("5550140%1").arg(100 + n));
            r.setText(StudentDataRecord::Parent2Name, QStringLiteral("Parent Two %1").arg(n));
            r.setText(StudentDataRecord::Siblings, QStringLiteral("sister of %1").arg(n));
            r.setText(StudentDataRecord::Class, QStringLiteral("10"));
        }
        data.write(n, r.raw());
    }
    RecordFile accounts(QStringLiteral("SBL.L") + s.year, StudentAccount::kLength);
    for (int n = 1; n <= s.accounts; ++n) {
        StudentAccount a = StudentAccount::newAccount();
        a.setText(StudentAccount::BillingPlan, QStringLiteral("T"));
        a.setText(StudentAccount::TuitionCode, QStringLiteral("T"));
        a.setAmount(StudentAccount::Tuition, Cents(n) * 100000);
        const QVector<Cents> p = s.payments.value(n);
        for (int k = 0; k < p.size(); ++k) {
            a.setPaymentDate(k, int16_t(packedFndn(9, 1 + k, 96)));
            a.setPaymentAmount(k, p[k]);
        }
        a.storeBalance();
        accounts.write(n, a.raw());
    }
    QFile codes(QStringLiteral("BILLCOMM.L") + s.year);
    QVERIFY(codes.open(QIODevice::WriteOnly));
    for (const BillingCode& c : {BillingCode{"T", "4850.00", "Tuition"}, BillingCode{"B", "1250.00", "Books"},
                                 BillingCode{"b", "  12.50", "small b"}, BillingCode{"G", "-500.00", "Grant"}})
        codes.write(c.lineText().toLatin1() + "\r\n");
}

StudentAccount accountOnFile(int n, const QString& year = QStringLiteral("98")) {
    RecordFile f(QStringLiteral("SBL.L") + year, StudentAccount::kLength, RecordFile::Mode::ReadOnly);
    return StudentAccount(f.read(n));
}
int accountsOnFile() {
    RecordFile f(QStringLiteral("SBL.L98"), StudentAccount::kLength, RecordFile::Mode::ReadOnly);
    return f.count();
}
} // namespace

class TestAccountsScreen : public QObject {
    Q_OBJECT
    FRMBLEP* open(const QString& mode, const QString& year = QStringLiteral("98")) {
        qep().BillsPath.clear();
        qep().DataPath.clear();
        qep().CurrentYearCode = year;
        qep().OptionCode = mode;
        auto* w = qobject_cast<FRMBLEP*>(ScreenRegistry::show(QStringLiteral("FRMBLEP")));
        if (w) {
            QApplication::setActiveWindow(w);
            [[maybe_unused]] bool active = QTest::qWaitForWindowActive(w);
        }
        return w;
    }
    static void choose(FRMBLEP* w, int n) {
        w->txtstnu->setText(QString::number(n));
        emit w->txtstnu->textEdited(w->txtstnu->text());
        w->SSCsn->click();
    }
    static void typeInto(QLineEdit* cell, const QString& text) {
        cell->setFocus();
        QApplication::processEvents();
        QTest::keyClicks(cell, text);
    }
    static void leave(FRMBLEP* w) {
        w->txtbk[ac::OfficeComment]->setFocus();
        QApplication::processEvents();
    }

private slots:
    void initTestCase() { registerAllScreens(); }
    void cleanup() {
        qep().ReturnMenu = 0;
        for (const char* f : {"FRMBLEP", "FRMEEED", "FRMQEP"})
            ScreenRegistry::unload(QLatin1String(f));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Three accounts of five students: the list, the blank student, and the account of the
    // next student added and saved.
    void listAndNewAccount() {
        test::Sandbox sb;
        School s;
        s.blank = {2};
        writeSchoolFiles(s);
        FRMBLEP* w = open(QStringLiteral("BLEI"));
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), QStringLiteral("QEP - Individual Accounts '98"));
        QVERIFY(!w->FRMDATE->isVisible());
        QCOMPARE(w->lblmax->text(), QStringLiteral("max=3"));
        QStringList entries;
        for (int i = 0; i < w->Cmbs->count(); ++i)
            entries << w->Cmbs->itemText(i) + u'=' + QString::number(w->Cmbs->itemData(i).toInt());
        QCOMPARE(entries, (QStringList{"=0", "Achebe, Ines=1", "Calloway, Esme=3", "~ 2 blank=2"}));
        QCOMPARE(w->cmbd->count(), 5);
        QCOMPARE(w->cmbp->count(), 21);
        // The blank student's account can be edited.
        w->Cmbs->setCurrentIndex(3);
        emit w->Cmbs->activated(3);
        QCOMPARE(w->lblstn->text(), QStringLiteral(" 2"));
        QVERIFY(w->SSCsn->isEnabled());
        w->SSCsn->click();
        QVERIFY(w->editing());
        QCOMPARE(w->txtbk[4]->text(), QStringLiteral("2000"));
        w->sscquit->click();
        // Add new student: number 4, bill-to 1, parent 1 of student 4.
        w->sscnn->click();
        QCOMPARE(w->lblstn->text(), QStringLiteral(" 4"));
        QCOMPARE(w->txtbk[ac::BillTo]->text(), QStringLiteral("1"));
        QCOMPARE(w->lblstna->text(), QStringLiteral("Delacroix, Ivo"));
        QCOMPARE(w->lblparent[1]->text(), QStringLiteral("Parent One 4"));
        QCOMPARE(w->lblparent[6]->text(), QStringLiteral("(555)014-0104"));
        QVERIFY(w->sscsave->isEnabled());
        typeInto(w->txtbk[3], QStringLiteral("T"));
        QCOMPARE(w->txtbk[4]->text(), QStringLiteral("4850.00"));
        w->sscsave->click();
        QCOMPARE(accountsOnFile(), 4);
        QCOMPARE(w->lblmax->text(), QStringLiteral("max=4"));
        const StudentAccount a = accountOnFile(4);
        QCOMPARE(a.text(StudentAccount::BillTo), QStringLiteral("1"));
        QCOMPARE(a.amount(StudentAccount::Tuition), Cents(485000));
        QCOMPARE(a.storedBalance(), Cents(485000));
        QCOMPARE(a.paymentDate(0), kEmptySlotMark);
        // The new account is listed and opens by its number, as the count shown says.
        QVERIFY(w->Cmbs->findText(QStringLiteral("Delacroix, Ivo")) > 0);
        w->txtstnu->setFocus();
        w->txtstnu->selectAll();
        QTest::keyClicks(w->txtstnu, QStringLiteral("4"));
        QVERIFY(w->SSCsn->isEnabled());
        w->SSCsn->setFocus(Qt::MouseFocusReason);
        w->SSCsn->click();
        QCOMPARE(sb.prompts.texts(), QStringList());
        QVERIFY(w->editing());
        QCOMPARE(w->lblstna->text(), QStringLiteral("Delacroix, Ivo"));
    }

    // The comments take what their fields hold; a longer text is cut and the cut is said.
    void commentsSayTheirCut_data() {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("box");
        QTest::addColumn<int>("length");
        QTest::addColumn<QString>("name");
        QTest::newRow("bill comment") << "BLEI" << "txtbk_2" << 75 << "Comment";
        QTest::newRow("office comment") << "BLEI" << "txtbk_53" << 34 << "Office comment";
        QTest::newRow("payment comment") << "BLEP" << "TXTComm" << 66 << "Comment";
    }
    void commentsSayTheirCut() {
        QFETCH(QString, mode);
        QFETCH(QString, box);
        QFETCH(int, length);
        QFETCH(QString, name);
        test::Sandbox sb;
        writeSchoolFiles(School{});
        FRMBLEP* w = open(mode);
        if (mode == u"BLEP") {
            w->txtdate->setText(QStringLiteral("09/15/97"));
            w->sscbegin->click();
        }
        choose(w, 1);
        auto* e = w->findChild<QLineEdit*>(box);
        QVERIFY(e);
        const QString typed = QStringLiteral("Paid by check 2231 at the office window on Friday, the rest due in May or June of 1998");
        QVERIFY(typed.size() > length);
        e->setFocus();
        e->selectAll();
        QTest::keyClicks(e, typed);
        QCOMPARE(e->text(), typed.left(length));
        QVERIFY(sb.prompts.log.isEmpty());
        test::keepScreenShot(w, QStringLiteral("accounts_comment_") + QString(QTest::currentDataTag()).replace(u' ', u'_'));
        (mode == u"BLEP" ? w->TXTAm : w->txtbk[ac::Plan])->setFocus();
        QCOMPARE(sb.prompts.texts(),
                 QStringList{QStringLiteral("%1: this box holds at most %2 characters; \"%3\" is kept.")
                                 .arg(name)
                                 .arg(length)
                                 .arg(typed.left(length))});
    }

    // While a payment is taken the account's cells are locked: a key in a clicked cell is
    // refused and lights no button of unsaved work.
    void lockedCellTakesNoKey() {
        test::Sandbox sb;
        writeSchoolFiles(School{});
        FRMBLEP* w = open(QStringLiteral("BLEP"));
        w->txtdate->setText(QStringLiteral("09/15/97"));
        w->sscbegin->click();
        choose(w, 1);
        QLineEdit* tuition = w->txtbk[4];
        const QString before = tuition->text();
        QTest::mouseClick(tuition, Qt::LeftButton);
        QTest::keyClicks(tuition, QStringLiteral("75"));
        QTest::keyClick(tuition, Qt::Key_Backspace);
        QCOMPARE(tuition->text(), before);
        QVERIFY(!w->sscsave->isEnabled());
    }

    // A missing codes file is reported: a warning for accounts, whose screen opens with the codes
    // list empty, not even its empty entry; the missing-file error for payments, whose screen
    // closes.
    void missingCodesFile_data() {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("text");
        QTest::newRow("accounts") << "BLEI" << "You must create your Billing codes file.  Run Finance option EC.";
        QTest::newRow("payments") << "BLEP"
                                  << "The file BILLCOMM.L98 does not exist and is needed.  Please create it and reselect this routine.";
    }
    void missingCodesFile() {
        QFETCH(QString, mode);
        QFETCH(QString, text);
        test::Sandbox sb;
        School s;
        writeSchoolFiles(s);
        QFile::remove(QStringLiteral("BILLCOMM.L98"));
        FRMBLEP* w = open(mode);
        QCOMPARE(sb.prompts.texts(), QStringList{text});
        if (mode == u"BLEP") {
            QVERIFY(!w);
            return;
        }
        QVERIFY(w && w->isVisible());
        QCOMPARE(w->cmbd->count(), 0);
        QCOMPARE(w->cmbp->count(), 21);
    }

    // With an account for every student, Add new student hands over to the student data
    // screen, or stays on Cancel.
    void everyStudentHasAnAccount_data() {
        QTest::addColumn<int>("answer");
        QTest::newRow("cancel") << int(MsgCancel);
        QTest::newRow("ok") << int(MsgOk);
    }
    void everyStudentHasAnAccount() {
        QFETCH(int, answer);
        test::Sandbox sb;
        School s;
        s.accounts = 5;
        writeSchoolFiles(s);
        FRMBLEP* w = open(QStringLiteral("BLEI"));
        sb.prompts.answer(answer);
        w->sscnn->click();
        QApplication::processEvents();
        QCOMPARE(sb.prompts.texts().value(0), QStringLiteral("All of your current students have accounts.\nYou must first add the "
                                                            "new student's parential information\nbefore you can set up an account."));
        if (answer == MsgCancel) {
            QVERIFY(ScreenRegistry::find(QStringLiteral("FRMBLEP")));
            QVERIFY(!ScreenRegistry::find(QStringLiteral("FRMEEED")));
        } else {
            QVERIFY(!ScreenRegistry::find(QStringLiteral("FRMBLEP")));
            QWidget* data = ScreenRegistry::find(QStringLiteral("FRMEEED"));
            QVERIFY(data && data->isVisible());
            QCOMPARE(qep().OptionCode.str(), QStringLiteral("EEED"));
        }
    }

    // Next after the last goes to 1, Back before 1 to the last; typing the last number shows
    // its name without moving the list position.
    void stepping() {
        test::Sandbox sb;
        School s;
        writeSchoolFiles(s);
        FRMBLEP* w = open(QStringLiteral("BLEI"));
        w->Cmbs->setCurrentIndex(2);
        emit w->Cmbs->activated(2); // Barrow, student 2
        QCOMPARE(w->listPosition(), 2);
        w->txtstnu->setText(QStringLiteral("3"));
        emit w->txtstnu->textEdited(QStringLiteral("3"));
        QCOMPARE(w->lblstna->text(), QStringLiteral("Calloway, Esme"));
        QCOMPARE(w->listPosition(), 2);
        w->SSCNEXT->click();
        QCOMPARE(w->lblstn->text(), QStringLiteral(" 3"));
        w->sscquit->click();
        w->SSCNEXT->click();
        QCOMPARE(w->lblstn->text(), QStringLiteral(" 1"));
        w->sscquit->click();
        w->SSCBACK->click();
        QCOMPARE(w->lblstn->text(), QStringLiteral(" 3"));
        QVERIFY(w->editing());
        w->sscquit->click();
        w->txtstnu->setText(QStringLiteral("4"));
        emit w->txtstnu->textEdited(QStringLiteral("4"));
        QVERIFY(!w->SSCsn->isEnabled()); // past the last account
    }

    // The number box takes as many digits as the last account's number has: a long run of
    // digits neither widens the window nor names an account; a number past the last is said.
    void numberBoxHoldsAnAccountNumber() {
        test::Sandbox sb;
        School s;
        writeSchoolFiles(s);
        FRMBLEP* w = open(QStringLiteral("BLEP"));
        QVERIFY(w);
        QCoreApplication::processEvents();
        const int width = w->width();
        w->txtstnu->setFocus();
        QTest::keyClicks(w->txtstnu, QStringLiteral("2000000000000000000000000000000"));
        QCoreApplication::processEvents();
        QCOMPARE(w->txtstnu->text(), QStringLiteral("2"));
        QCOMPARE(w->lblstna->text(), QStringLiteral("Barrow, Tomas"));
        QCOMPARE(w->width(), width);
        QVERIFY(sb.prompts.texts().isEmpty());
        w->txtstnu->clear();
        QTest::keyClicks(w->txtstnu, QStringLiteral("7"));
        QCOMPARE(sb.prompts.texts(), QStringList{QStringLiteral("Student number: enter a whole number from 1 to 3.")});
        QCOMPARE(w->txtstnu->text(), QString());
        QVERIFY(!w->SSCsn->isEnabled());
    }

    // A code's default amount, all seven characters, only into an amount that reads 0; Apply
    // does the same for the chosen code into the pair of the current cell.
    void defaultAmounts() {
        test::Sandbox sb;
        School s;
        writeSchoolFiles(s);
        FRMBLEP* w = open(QStringLiteral("BLEI"));
        choose(w, 1);
        typeInto(w->txtbk[9], QStringLiteral("B"));
        QCOMPARE(w->txtbk[10]->text(), QStringLiteral("1250.00"));
        typeInto(w->txtbk[12], QStringLiteral("50"));
        typeInto(w->txtbk[11], QStringLiteral("B"));
        QCOMPARE(w->txtbk[12]->text(), QStringLiteral("50"));
        typeInto(w->txtbk[13], QStringLiteral("b"));
        QCOMPARE(w->txtbk[14]->text(), QStringLiteral("12.50")); // codes are case-sensitive
        // Apply with the focus in cell 6 (the first fee's amount): pair 3.
        w->txtbk[6]->setFocus();
        QApplication::processEvents();
        w->cmbd->setCurrentIndex(4);
        emit w->cmbd->activated(4);
        QCOMPARE(w->lblcono->text(), QStringLiteral("C - G"));
        w->SSCapply->click();
        QCOMPARE(w->txtbk[5]->text(), QStringLiteral("G"));
        QCOMPARE(w->txtbk[6]->text(), QStringLiteral("-500.00"));
        leave(w);
        QCOMPARE(w->lblfg->text(), QStringLiteral("812.5")); // 1250 + 50 + 12.50 - 500
        QCOMPARE(w->lbltot->text(), QStringLiteral("1812.5"));
        // Apply a plan.
        w->cmbp->setCurrentIndex(8);
        emit w->cmbp->activated(8);
        w->SSCapply->click();
        QCOMPARE(w->txtbk[ac::Plan]->text(), QStringLiteral("Q"));
        QCOMPARE(w->lblblpl->text(), QStringLiteral("4 equal payments"));
    }

    // "abc" over the tuition amount never reaches the account: letters are refused as typed,
    // and text that is no amount (pasted) stops Save with the message; nothing is written.
    void amountThatIsNoNumber() {
        test::Sandbox sb;
        School s;
        writeSchoolFiles(s);
        const QByteArray before = sb.readBytes(QStringLiteral("SBL.L98"));
        FRMBLEP* w = open(QStringLiteral("BLEI"));
        choose(w, 1);
        QLineEdit* tuition = w->txtbk[10];
        tuition->setFocus();
        tuition->selectAll();
        QTest::keyClicks(tuition, QStringLiteral("abc"));
        QVERIFY(!tuition->text().contains(u'a'));
        tuition->setText(QStringLiteral("abc"));
        tuition->setModified(true);
        w->sscsave->click();
        QCOMPARE(sb.prompts.texts().value(0), QStringLiteral("Enter an amount from -99999.99 to 99999.99."));
        QCOMPARE(sb.readBytes(QStringLiteral("SBL.L98")), before);
    }

    // The plan cell is upper-cased; an unknown plan keeps the label; bill-to 3 and 7.
    void planAndBillTo() {
        test::Sandbox sb;
        School s;
        writeSchoolFiles(s);
        FRMBLEP* w = open(QStringLiteral("BLEI"));
        choose(w, 2);
        QCOMPARE(w->lblblpl->text(), QStringLiteral("10 equal payments"));
        w->txtbk[ac::Plan]->setFocus();
        QApplication::processEvents();
        QTest::keyClicks(w->txtbk[ac::Plan], QStringLiteral("m"));
        QCOMPARE(w->txtbk[ac::Plan]->text(), QStringLiteral("M"));
        QCOMPARE(w->lblblpl->text(), QStringLiteral("12 equal payments"));
        w->txtbk[ac::Plan]->selectAll();
        QTest::keyClicks(w->txtbk[ac::Plan], QStringLiteral("B"));
        QCOMPARE(w->lblblpl->text(), QStringLiteral("12 equal payments"));
        {
            // Its hue, as dark as it needs to read on the window.
            w->lblblpl->ensurePolished();
            const QColor said = w->lblblpl->palette().color(QPalette::WindowText);
            QVERIFY2(said.hue() == 240 && said.saturation() > 200
                         && test::contrastRatio(said, w->lblblpl->palette().color(QPalette::Window)) >= 4.5,
                     qPrintable(said.name()));
        }
        w->txtbk[ac::Plan]->clear();
        QTest::keyClick(w->txtbk[ac::Plan], Qt::Key_Backspace);
        QCOMPARE(w->lblblpl->text(), QStringLiteral("NO BILLING PLAN SELECTED"));
        QLineEdit* billTo = w->txtbk[ac::BillTo];
        typeInto(billTo, QStringLiteral("3"));
        QCOMPARE(w->lblparent[1]->text(), QStringLiteral("Both parents billed"));
        billTo->selectAll();
        QTest::keyClicks(billTo, QStringLiteral("7"));
        QCOMPARE(billTo->text(), QStringLiteral("7"));
        QCOMPARE(w->lblparent[1]->text(), QStringLiteral("Both parents billed"));
        billTo->selectAll();
        QTest::keyClicks(billTo, QStringLiteral("2"));
        QCOMPARE(w->lblparent[1]->text(), QStringLiteral("Parent Two 2"));
    }

    // A payment date must read as a date: asked again until it does or is emptied; 11/23/49
    // is refused, as it would read back as an empty slot.
    void paymentDateCells_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("answers");
        QTest::addColumn<QString>("kept");
        QTest::addColumn<int>("questions");
        QTest::newRow("short form") << "5/1/97" << QStringList{} << "05-01-97" << 0;
        QTest::newRow("month 13, then right") << "13/01/97" << QStringList{"12/01/97"} << "12-01-97" << 1;
        QTest::newRow("the empty-slot mark's date") << "11/23/49" << QStringList{"x", "11/24/49"} << "11-24-49" << 2;
        QTest::newRow("emptied") << "99/99/99" << QStringList{""} << "" << 1;
    }
    void paymentDateCells() {
        QFETCH(QString, typed);
        QFETCH(QStringList, answers);
        QFETCH(QString, kept);
        QFETCH(int, questions);
        test::Sandbox sb;
        School s;
        writeSchoolFiles(s);
        FRMBLEP* w = open(QStringLiteral("BLEI"));
        choose(w, 1);
        for (const QString& a : answers)
            sb.prompts.answer(a);
        QLineEdit* date = w->txtbk[ac::paymentDateCell(3)];
        date->setFocus();
        QApplication::processEvents();
        date->setText(typed);
        leave(w);
        QCOMPARE(date->text(), kept);
        QCOMPARE(sb.prompts.log.size(), questions);
        if (questions)
            QCOMPARE(sb.prompts.texts().value(0), QStringLiteral("Error in date format,\nplease reenter (MM/DD/YY)"));
    }

    // Save writes the changed fields into the account as the file holds it now; a lock held
    // elsewhere goes to the error screen, and the work stays for another Save.
    void saveMergesUnderTheLock() {
        test::Sandbox sb;
        School s;
        s.payments[2] = {50000};
        writeSchoolFiles(s);
        FRMBLEP* w = open(QStringLiteral("BLEI"));
        choose(w, 2);
        typeInto(w->txtbk[4], QStringLiteral("2100"));
        typeInto(w->txtbk[ac::BillComment], QStringLiteral("Thank you"));
        leave(w);
        QCOMPARE(w->lblbal->text(), QStringLiteral("1600"));
        {
            // Meanwhile another machine records a payment into the second slot.
            RecordFile f(QStringLiteral("SBL.L98"), StudentAccount::kLength);
            StudentAccount a(f.read(2));
            a.setPaymentDate(1, int16_t(fnrn(QStringLiteral("10/01/96"))));
            a.setPaymentAmount(1, 30000);
            a.storeBalance();
            f.write(2, a.raw());
        }
        QProcess holder;
        holder.start(QStringLiteral(LOCK_HOLDER), {sb.path(QStringLiteral("SBL.L98")), QStringLiteral("256"), QStringLiteral("2")});
        QVERIFY(holder.waitForStarted());
        QVERIFY(holder.waitForReadyRead(10000));
        sb.prompts.answer(false); // the wait is given up
        w->sscsave->click();
        QCOMPARE(sb.prompts.texts(), QStringList{"Someone else is using the file SBL.L98.  Please stand by."});
        QVERIFY(w->editing());
        QVERIFY(w->sscsave->isEnabled());
        QCOMPARE(accountOnFile(2).amount(StudentAccount::Tuition), Cents(200000));
        holder.write("\n");
        holder.closeWriteChannel();
        QVERIFY(holder.waitForFinished(10000));
        w->sscsave->click();
        QVERIFY(!w->editing());
        const StudentAccount a = accountOnFile(2);
        QCOMPARE(a.amount(StudentAccount::Tuition), Cents(210000));
        QCOMPARE(a.text(StudentAccount::BillComment).trimmed(), QStringLiteral("Thank you"));
        QCOMPARE(a.paymentAmount(0), Cents(50000));
        QCOMPARE(a.paymentAmount(1), Cents(30000));
        QCOMPARE(a.storedBalance(), Cents(210000 - 80000));
    }

    // The accounts file replaced whole by another machine (a pack and sort) while the account
    // was open: the save says so and writes nothing; the typing stays on the screen.
    void saveIntoAReplacedFileIsRefused() {
        test::Sandbox sb;
        School s;
        writeSchoolFiles(s);
        FRMBLEP* w = open(QStringLiteral("BLEI"));
        choose(w, 2);
        typeInto(w->txtbk[4], QStringLiteral("2100"));
        typeInto(w->txtbk[ac::BillComment], QStringLiteral("Thank you"));
        leave(w);
        const QByteArray before = sb.readBytes(QStringLiteral("SBL.L98"));
        QVERIFY(test::replaceFileByRename(sb.path(QStringLiteral("SBL.L98"))));
        sb.prompts.answer(false); // the error is not retried
        w->sscsave->click();
        QVERIFY(!sb.prompts.log.isEmpty());
        QVERIFY2(sb.prompts.log.last().text.contains(QStringLiteral("rewritten by another machine")),
                 qPrintable(sb.prompts.log.last().text));
        test::keepScreenShot(w, QStringLiteral("accounts_file_replaced"));
        QCOMPARE(sb.readBytes(QStringLiteral("SBL.L98")), before);
        QVERIFY(w->editing());
        QVERIFY(w->sscsave->isEnabled());
        QCOMPARE(w->txtbk[4]->text().trimmed(), QStringLiteral("2100"));
        QCOMPARE(w->txtbk[ac::BillComment]->text().trimmed(), QStringLiteral("Thank you"));
    }

    // The close box with unsaved work asks; Yes saves and stays, No leaves.
    void closeQuestion() {
        test::Sandbox sb;
        School s;
        writeSchoolFiles(s);
        FRMBLEP* w = open(QStringLiteral("BLEI"));
        choose(w, 1);
        typeInto(w->txtbk[ac::OfficeComment], QStringLiteral("called"));
        sb.prompts.answer(MsgYes);
        w->close();
        QApplication::processEvents();
        QVERIFY(ScreenRegistry::find(QStringLiteral("FRMBLEP")));
        QCOMPARE(accountOnFile(1).text(StudentAccount::OfficeComment).trimmed(), QStringLiteral("called"));
        w->close();
        QApplication::processEvents();
        QVERIFY(!ScreenRegistry::find(QStringLiteral("FRMBLEP")));
    }

    // ---- Payments -------------------------------------------------------------------------
    // Payment date 05/01/97, student 12 with two payments: slot 3 is offered, the account
    // drops by 150 and the day's journal gets the entry.
    void recordAPayment() {
        test::Sandbox sb;
        School s;
        s.year = QStringLiteral("97");
        s.students = 14;
        s.accounts = 14;
        s.payments[12] = {100000, 50000};
        writeSchoolFiles(s);
        FRMBLEP* w = open(QStringLiteral("BLEP"), QStringLiteral("97"));
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), QStringLiteral("QEP - Enter Payments '97"));
        QVERIFY(w->FRMDATE->isVisible());
        QVERIFY(!w->frminpst->isVisible());
        w->txtdate->setText(QStringLiteral("5/1/97"));
        w->sscbegin->click();
        QCOMPARE(w->txtdate->text(), QStringLiteral("05/01/97"));
        QVERIFY(!w->FRMDATE->isVisible());
        QVERIFY(w->frminpst->isVisible());
        QCOMPARE(w->journalPath(), QStringLiteral("BILLS97\\PAYMENTS.550"));
        choose(w, 12);
        QCOMPARE(w->frmpay->title(), QStringLiteral("Payment # 3 made on 05/01/97"));
        QVERIFY(w->txtbk[4]->isReadOnly());
        QTest::keyClicks(w->TXTAm, QStringLiteral("150"));
        QVERIFY(w->sscrecord->isEnabled());
        w->TXTComm->setText(QStringLiteral("Check 2231"));
        w->sscrecord->click();
        QVERIFY(sb.prompts.log.isEmpty());
        const StudentAccount a = accountOnFile(12, QStringLiteral("97"));
        QCOMPARE(a.paymentDate(2), int16_t(fnrn(QStringLiteral("05/01/97"))));
        QCOMPARE(a.paymentAmount(2), Cents(15000));
        QCOMPARE(a.storedBalance(), Cents(1200000 - 165000));
        QFile fixture(test::fixturePath(QStringLiteral("billing/fixtures/entry.bin")));
        QVERIFY(fixture.open(QIODevice::ReadOnly));
        QCOMPARE(sb.readBytes(QStringLiteral("BILLS97/PAYMENTS.550")), fixture.readAll());
        // Back to choosing, ready for the next payer; another student on the same day.
        QVERIFY(!w->editing());
        QVERIFY(w->TXTAm->text().isEmpty());
        QVERIFY(w->Option1[0]->isChecked());
        choose(w, 5);
        QCOMPARE(w->frmpay->title(), QStringLiteral("Payment # 1 made on 05/01/97"));
        w->TXTAm->setText(QStringLiteral("75.25"));
        w->Option1[1]->setChecked(true);
        w->sscrecord->click();
        const QVector<PaymentEntry> journal = PaymentJournal::read(QStringLiteral("BILLS97/PAYMENTS.550"));
        QCOMPARE(journal.size(), 2);
        QCOMPARE(journal[1].studentNo(), QStringLiteral("5  "));
        QCOMPARE(journal[1].method(), QChar(u'C'));
        QCOMPARE(accountOnFile(5, QStringLiteral("97")).paymentAmount(0), Cents(7525));
    }

    // An amount above the balance (or below 0) asks first; No empties it.
    void paymentAboveTheBalance_data() {
        QTest::addColumn<int>("answer");
        QTest::addColumn<qint64>("balance");
        QTest::newRow("no") << int(MsgNo) << qint64(50000);
        QTest::newRow("yes") << int(MsgYes) << qint64(-49900);
    }
    void paymentAboveTheBalance() {
        QFETCH(int, answer);
        QFETCH(qint64, balance);
        test::Sandbox sb;
        School s;
        s.payments[1] = {50000};
        writeSchoolFiles(s);
        FRMBLEP* w = open(QStringLiteral("BLEP"));
        w->txtdate->setText(QStringLiteral("09/15/97"));
        w->sscbegin->click();
        choose(w, 1);
        QCOMPARE(w->lblbal->text(), QStringLiteral("500"));
        w->TXTAm->setText(QStringLiteral("999"));
        sb.prompts.answer(answer);
        w->sscrecord->click();
        QCOMPARE(sb.prompts.texts(), QStringList{"You entered 999 are you sure that\nthat is the correct payment"});
        QCOMPARE(accountOnFile(1).storedBalance(), Cents(balance));
        if (answer == MsgNo) {
            QVERIFY(w->editing());
            QVERIFY(w->TXTAm->text().isEmpty());
            QVERIFY(!w->sscrecord->isEnabled());
            QVERIFY(!QFileInfo::exists(w->journalPath()));
        }
    }

    // An account with every slot in use offers none; after Full edit frees one, Record finds it.
    void fullAccountAndFullEdit() {
        test::Sandbox sb;
        School s;
        s.accounts = 1;
        s.payments[1] = QVector<Cents>(16, 1000);
        writeSchoolFiles(s);
        FRMBLEP* w = open(QStringLiteral("BLEP"));
        w->txtdate->setText(QStringLiteral("09/15/97"));
        w->sscbegin->click();
        choose(w, 1);
        QCOMPARE(sb.prompts.texts(), QStringList{"No payment box available.\nSelect Full Edit to manually consolidate entries."});
        QCOMPARE(w->offeredSlot(), -1);
        w->sscfuled->click();
        QVERIFY(!w->txtbk[ac::paymentAmountCell(0)]->isReadOnly());
        // Two payments consolidated into the first slot; the second slot freed.
        w->txtbk[ac::paymentAmountCell(0)]->setText(QStringLiteral("20"));
        w->txtbk[ac::paymentAmountCell(1)]->setText(QStringLiteral(" "));
        w->TXTAm->setText(QStringLiteral("5"));
        w->sscrecord->click();
        const StudentAccount a = accountOnFile(1);
        QCOMPARE(a.paymentAmount(0), Cents(2000));
        QCOMPARE(a.paymentAmount(1), Cents(500));
        QCOMPARE(a.paymentDate(1), int16_t(fnrn(QStringLiteral("09/15/97"))));
        QCOMPARE(a.paid(), Cents(16 * 1000 + 500));
    }

    // Save after Full edit stores the edit and leaves paying as Record does: the payment frame
    // stays no longer open while choosing (its Quit shared Alt+Q with the screen's Quit, so
    // neither answered the key).
    void saveAfterFullEditEndsThePayment() {
        test::Sandbox sb;
        School s;
        s.payments[1] = {50000};
        writeSchoolFiles(s);
        FRMBLEP* w = open(QStringLiteral("BLEP"));
        w->txtdate->setText(QStringLiteral("09/15/97"));
        w->sscbegin->click();
        choose(w, 1);
        w->sscfuled->click();
        QLineEdit* tuition = w->txtbk[4]; // the tuition amount
        tuition->selectAll();
        typeInto(tuition, QStringLiteral("4100"));
        QVERIFY(w->sscsave->isEnabled());
        w->sscsave->click();
        QCOMPARE(accountOnFile(1).amount(StudentAccount::Tuition), Cents(410000));
        QVERIFY(!w->editing());
        QVERIFY(w->frminpst->isVisible());
        for (QWidget* c : std::initializer_list<QWidget*>{w->sscrecord, w->sscpayqu, w->sscfuled, w->TXTAm, w->TXTComm})
            QVERIFY2(!c->isEnabled(), qPrintable(c->objectName()));
        QCOMPARE(w->frmpay->title(), QStringLiteral("Payment"));
        QVERIFY(sb.prompts.log.isEmpty());
    }

    // The date box: the spin button steps and wraps the hundred years; Begin refuses what is
    // no date and the empty-slot mark's date.
    void paymentDateBox() {
        test::Sandbox sb;
        School s;
        writeSchoolFiles(s);
        FRMBLEP* w = open(QStringLiteral("BLEP"));
        QCOMPARE(w->txtdate->text(), QDate::currentDate().toString(QStringLiteral("MM/dd/yy")));
        w->txtdate->setText(QStringLiteral("12/31/99"));
        w->SPBDateUp->click();
        QCOMPARE(w->txtdate->text(), QStringLiteral("01/01/00"));
        w->SPBDateDown->click();
        w->SPBDateDown->click();
        QCOMPARE(w->txtdate->text(), QStringLiteral("12/30/99"));
        w->txtdate->setText(QStringLiteral("someday"));
        w->sscbegin->click();
        QCOMPARE(w->txtdate->text(), QStringLiteral("MM/DD/YY"));
        QVERIFY(w->FRMDATE->isVisible());
        w->txtdate->setText(QStringLiteral("11/23/49"));
        w->sscbegin->click();
        QVERIFY(w->FRMDATE->isVisible());
        QCOMPARE(sb.prompts.log.size(), 1);
        w->txtdate->setText(QStringLiteral("1/1/00"));
        w->sscbegin->click();
        QVERIFY(!w->FRMDATE->isVisible());
        QCOMPARE(w->journalPath(), QStringLiteral("BILLS98\\PAYMENTS.000"));
    }

    // A journal that cannot be written: nothing is recorded, and the office is told so.
    void journalFailureRecordsNothing() {
        test::Sandbox sb;
        School s;
        writeSchoolFiles(s);
        sb.writeBytes(QStringLiteral("BILLS98"), "not a folder");
        FRMBLEP* w = open(QStringLiteral("BLEP"));
        w->txtdate->setText(QStringLiteral("09/15/97"));
        w->sscbegin->click();
        choose(w, 1);
        const QByteArray before = accountOnFile(1).raw();
        w->TXTAm->setText(QStringLiteral("10"));
        w->sscrecord->click();
        QVERIFY(sb.prompts.texts().last().startsWith(QStringLiteral("Nothing was recorded")));
        QCOMPARE(accountOnFile(1).raw(), before);
        QVERIFY(w->editing());
    }
};

QTEST_MAIN(TestAccountsScreen)
#include "tst_accounts_screen.moc"
