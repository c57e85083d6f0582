// Print screen 3 with the billing printouts, opened through the registry for each code: the
// panels, list and defaults each code loads, the bill message of a billing period with its
// lock, save (byte for byte, another machine's save, a failed write) and delete, the checks
// before Print, and each tuition code printing on every device; labels keep their document.
#include "billing_print_fixture.h"
#include "output/output_internal.h"
#include "output/output_layer.h"
#include "output/register_output.h"
#include "platform/word_document.h"
#include "print_screen_test.h"
#include "reports/billing/bill_message.h"
#include "reports/frmprn3.h"
#include "reports/register_reports.h"
#include "test_support.h"
#include "word_document_text.h"
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

using namespace qm;
using namespace qm::test;

namespace {
// The one day these tests take as today. initTestCase hands it to the screen, and the 10/14/98
// expected as preset due date and preset payment date comes from it, so changing it means changing
// those expectations too.
QDate billingToday() { return QDate(1998, 10, 14); }

// Opens the screen by its registered name, so registerReportScreens must have run. The result can
// be null: loadFailureAndAfterSchoolCodes expects that for BLPM when the accounts file is missing.
FRMPRN3* openBilling(const QString& code) { return openPrintScreen<FRMPRN3>(QStringLiteral("FRMPRN3"), code); }

// Picks the device first and types the name after it. The device stays chosen, so a later bare
// click on cmdprint goes to a text file again, which printRefusals relies on.
void printToFile(FRMPRN3* w, const QString& name = QStringLiteral("out.txt")) {
    w->optprint[DeviceTextFile]->click();
    w->TXTFNAME->setText(name);
    w->cmdprint->click();
}

// Reads what printToFile made, so both must be given the same name; the typed name lands in the
// sandbox's data folder.
QString printed(Sandbox& sb, const QString& name = QStringLiteral("out.txt")) {
    return QString::fromUtf8(sb.readBytes(QStringLiteral("data/") + name));
}
} // namespace

// Each test builds its own Sandbox, sets the items, writes the files and only then opens the
// screen, because the screen takes its list, defaults and messages from those files as it opens.
// After that the tests work the screen through its widgets and look at the prompts and files that
// result.
class TestFrmPrn3Billing : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs this once before the first test. Both registrations have to come before any
    // openBilling call, which finds the screen by name.
    void initTestCase() {
        registerOutputScreens();
        registerReportScreens();
        installLineDrawFontSubstitutions();
        WordDocument::setDesktopEnabled(false);
        // Without a fixed day the date checks would hold on one calendar day only.
        FRMPRN3::setToday(&billingToday);
    }
    // Qt Test runs this after every test function and every data row, also when a check failed and
    // left the function early, so no row starts with the screen of the row before. The test's
    // local Sandbox is already gone by then.
    void cleanup() { closePrintScreen(QStringLiteral("FRMPRN3")); }

    // What each code shows when the screen opens.
    void loadPerCode_data() {
        // shown and hidden hold widget object names. max is the whole text of the label, so daily
        // payments, which has no student range, expects "max=-1", while the others expect the 12
        // of the last account.
        QTest::addColumn<QString>("code");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QStringList>("hidden");
        QTest::addColumn<QString>("max");
        QTest::addColumn<QString>("title");
        QTest::newRow("bills") << "BLPB" << QStringList{"picbllab", "PICWHbill", "PICmess", "picbilpe", "chkinsib", "txtdueda", "picstrend"}
                               << QStringList{"chkincnam", "Picnl", "PICPDDat", "PICType"} << "max=12" << "QEP - Print Tuition Bills";
        QTest::newRow("statistics") << "BLPS" << QStringList{"picbllab", "PICmess", "PICType", "chkincnam", "picstrend"}
                                    << QStringList{"optprlab", "chklockm", "cmdmess", "cmddelme", "PICWHbill", "txtdueda"} << "max=12"
                                    << "QEP - Print Tuition Statistics";
        QTest::newRow("daily payments") << "BLPD" << QStringList{"PICPDDat"} << QStringList{"picstrend", "picbllab", "PICmess"} << "max=-1"
                                        << "QEP - Print Daily Payments";
        QTest::newRow("labels") << "BLPL" << QStringList{"picbllab", "Picnl", "chkincnam", "picstrend"}
                                << QStringList{"PICmess", "PICWHbill", "picbilpe"} << "max=12" << "QEP - Print Tuition Labels";
        QTest::newRow("master list") << "BLPM" << QStringList{"picbllab", "picstrend"}
                                     << QStringList{"chkincnam", "PICmess", "PICWHbill", "Picnl"} << "max=12"
                                     << "QEP - Print Tuition Master List";
    }
    void loadPerCode() {
        QFETCH(QString, code);
        QFETCH(QStringList, shown);
        QFETCH(QStringList, hidden);
        QFETCH(QString, max);
        QFETCH(QString, title);
        Sandbox sb;
        setBillingFixtureItems();
        // One item is empty and one holds only blanks, to show that both count as not set: for the
        // codes with a student list, opening the screen must fill in "past years" and
        // "fees/grants", checked below.
        qep().setItem(61, QString());
        qep().setItem(65, QStringLiteral("  "));
        writeBillingFixture();
        FRMPRN3* w = openBilling(code);
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), title);
        // Several widgets can share one object name; for a shown name the first one found decides.
        // isVisibleTo asks whether the widget would be seen if the window were, so the test
        // doesn't depend on the window being on the desktop.
        for (const QString& name : shown) {
            const QList<QWidget*> ws = w->findChildren<QWidget*>(name);
            QVERIFY2(!ws.isEmpty() && ws.first()->isVisibleTo(w), qPrintable(name));
        }
        // Here every widget of the name must be hidden, not just the first, as for the option
        // buttons named optprlab. A name the screen doesn't have at all counts as hidden.
        for (const QString& name : hidden)
            for (QWidget* c : w->findChildren<QWidget*>(name))
                QVERIFY2(!c->isVisibleTo(w), qPrintable(name));
        QCOMPARE(w->lblmax->text(), max);
        QVERIFY(w->cmdprint->isEnabled());
        // Daily payments goes by date and hides the student range, so these checks leave it out.
        // Row 0 of the list is the heading and row n is student n: row 12 is DOE, JANE, the same
        // number the bills print before her name.
        if (code != u"BLPD") {
            QCOMPARE(w->txtsren[1]->text(), QStringLiteral("12"));
            QCOMPARE(w->Cmbs->itemText(0), QStringLiteral("students"));
            QCOMPARE(w->Cmbs->itemText(12), QStringLiteral("DOE, JANE"));
            QCOMPARE(w->lblsr->text(), QStringLiteral("Abbot, Lena"));
            QCOMPARE(qep().item(61), QStringLiteral("past years"));
            QCOMPARE(qep().item(65), QStringLiteral("fees/grants"));
        }
        // Bills open on period 0 with the due date preset to today. The message of that period is
        // already loaded, counted as one line, and read-only until chklockm is clicked.
        if (code == u"BLPB") {
            QCOMPARE(w->optprlab[1]->text(), QStringLiteral("owe on Balance"));
            QCOMPARE(w->txtdueda->text(), QStringLiteral("10/14/98"));
            QVERIFY(w->optblper[0]->isChecked());
            QVERIFY(w->OPTWHO[16]->isChecked());
            QVERIFY(w->txtrcmess->toPlainText().startsWith(QStringLiteral("Thank you for a good year.")));
            QVERIFY(w->txtrcmess->isReadOnly());
            QCOMPARE(w->BillingCodeTable.size(), 5);
            QCOMPARE(w->MessageLineCount, 1);
        } else if (code == u"BLPS") {
            // Statistics uses the message box for the report title instead, so it can be typed in
            // at once and has no lock, save or delete. The second OPTPStyp choice brings out
            // optprlab[2] and gives chkincnam another meaning, shown by its new text.
            QCOMPARE(w->Label1->text(), QStringLiteral("Report title"));
            QVERIFY(!w->txtrcmess->isReadOnly());
            QCOMPARE(w->chkincnam->text(), QStringLiteral("Print nonstandard bills"));
            QVERIFY(w->OPTPStyp[0]->isChecked());
            w->OPTPStyp[1]->click();
            QVERIFY(w->optprlab[2]->isVisibleTo(w));
            QCOMPARE(w->chkincnam->text(), QStringLiteral("Print individual data"));
        } else if (code == u"BLPD") {
            QCOMPARE(w->TXTpdDate->text(), QStringLiteral("10/14/98"));
            QCOMPARE(w->PaymentMethodNames.value(3), QStringLiteral("MC"));
        } else if (code == u"BLPL") {
            // The label choice sets the layout fields straight away, before Print: choice 2 gives
            // 3 labels across of width 32, choice 3 gives 1 across of width 40 and switches
            // SingleLineLabels on, which is stored as -1 and not 1.
            QVERIFY(w->OPTNL[0]->isChecked());
            QCOMPARE(qep().PrintFontSize, 10.0);
            QCOMPARE(qep().ScreenFontSize, 6.0);
            w->OPTNL[2]->click();
            QCOMPARE(w->LabelsAcross, 3);
            QCOMPARE(w->LabelWidth, 32);
            w->OPTNL[3]->click();
            QCOMPARE(w->LabelsAcross, 1);
            QCOMPARE(w->LabelWidth, 40);
            QCOMPARE(w->SingleLineLabels, -1);
        } else if (code == u"BLPM") {
            // The period panel starts hidden and comes into view once the third optprlab choice is
            // clicked.
            QCOMPARE(w->optprlab[0]->text(), QStringLiteral("All"));
            QVERIFY(!w->picbilpe->isVisibleTo(w));
            w->optprlab[2]->click();
            QVERIFY(w->picbilpe->isVisibleTo(w));
        }
    }

    // The accounts file missing: the error screen names it, nothing is created, the screen
    // closes.
    // The after-school codes set up from their own files and print over them.
    void loadFailureAndAfterSchoolCodes() {
        // Only the folders are made, not the files, so the first opening fails for want of the
        // accounts file and not of its folder.
        Sandbox sb;
        setBillingFixtureItems();
        QDir().mkpath(QStringLiteral("data"));
        QDir().mkpath(QStringLiteral("bills"));
        FRMPRN3* w = openBilling(QStringLiteral("BLPM"));
        QVERIFY(!w);
        QVERIFY(!sb.prompts.log.isEmpty());
        QCOMPARE(sb.prompts.log.first().kind, QStringLiteral("error"));
        QVERIFY(sb.prompts.log.first().text.contains(QStringLiteral("SBL.L98")));
        // The failed opening must not leave a new accounts file behind.
        QVERIFY(!QFileInfo::exists(QStringLiteral("bills/SBL.L98")));

        // Writing record 2 makes an accounts file of two 256-byte records, while the student file
        // below gets a single record. The end number of 2 expected in the loop can therefore only
        // come from the accounts.
        RecordFile(QStringLiteral("bills/ASBL.L98"), 256).write(2, QByteArray(256, ' '));
        RecordFile(QStringLiteral("data/ASDF.L98"), 512).write(1, QByteArray("Kestrel, Jun").leftJustified(512, ' '));
        for (const char* code : {"ASPT", "ASPM", "ASPL", "ASPP"}) {
            // The log is emptied for each code, so the prompts looked at below belong to this
            // code's run alone.
            sb.prompts.log.clear();
            w = openBilling(QLatin1String(code));
            QVERIFY(w);
            QVERIFY(w->cmdprint->isEnabled());
            if (QLatin1String(code) != "ASPP") {
                QCOMPARE(w->txtsren[1]->text(), QStringLiteral("2"));
                QCOMPARE(w->Cmbs->itemText(1), QStringLiteral("Kestrel, Jun"));
            }
            // Each code prints to a file of its own name, so a file left by one code can't pass
            // for the output of the next.
            printToFile(w, QLatin1String(code) + QStringLiteral(".txt"));
            QVERIFY(!sb.prompts.texts().contains(QStringLiteral("This report is not available yet.")));
            // The labels' document stays open for the next run.
            QCOMPARE(QFileInfo::exists(QStringLiteral("data/") + QLatin1String(code) + QStringLiteral(".txt")), QLatin1String(code) != "ASPL");
            closePrintScreen(QStringLiteral("FRMPRN3"));
        }
    }

    // The period's message: locked until unlocked, saved whole, deleted only when unlocked.
    void billMessage() {
        // The steps share one screen and build on each other: the lock state, the chosen period
        // and the file left by one step are the starting point of the next.
        Sandbox sb;
        setBillingFixtureItems();
        writeBillingFixture();
        FRMPRN3* w = openBilling(QStringLiteral("BLPB"));
        w->optblper[10]->click();
        QCOMPARE(w->BillingPeriod, 10);
        QCOMPARE(w->txtrcmess->toPlainText(), noMessagePlaceholder());
        // The placeholder text in the box is not a message, so the line count stays 0 although the
        // box isn't empty.
        QCOMPARE(w->MessageLineCount, 0);
        w->optblper[3]->click();
        QCOMPARE(w->txtrcmess->toPlainText(), QStringLiteral("Please call the office with any question about this bill."));
        // The message is still locked here, so this click must change nothing.
        w->cmddelme->click();
        QVERIFY(!w->txtrcmess->toPlainText().isEmpty());

        // Saved unchanged, the file stays byte for byte.
        const QByteArray before = sb.readBytes(QStringLiteral("bills/BILLMES3.L98"));
        w->chklockm->click();
        QVERIFY(w->cmdmess->isEnabled());
        w->cmdmess->click();
        // A good save switches Save off but leaves the lock box as it was, which is why the next
        // step clicks that box twice: once to lock, once to unlock.
        QVERIFY(!w->cmdmess->isEnabled());
        QCOMPARE(sb.readBytes(QStringLiteral("bills/BILLMES3.L98")), before);

        // Edited: the lines as typed, no line end piled up at the end. Save is offered again
        // once the box is unlocked again.
        w->chklockm->click();
        w->chklockm->click();
        w->txtrcmess->setPlainText(QStringLiteral("First line\n  second line  \n\n"));
        w->cmdmess->click();
        // Blanks in front of and behind the text are part of the line and are kept. The empty
        // lines at the end go, and each remaining line ends in CR LF, so two lines are stored from
        // the four in the box.
        QCOMPARE(sb.readBytes(QStringLiteral("bills/BILLMES3.L98")), QByteArray("First line\r\n  second line  \r\n"));
        // Going to period 4 and back makes the screen read the file again, so the next check sees
        // the stored text and not what was left in the box. The final line end doesn't come back
        // as an extra empty line.
        w->optblper[4]->click();
        w->optblper[3]->click();
        QCOMPARE(w->txtrcmess->toPlainText(), QStringLiteral("First line\n  second line  "));
        w->chklockm->click();
        w->cmdmess->click();
        QCOMPARE(sb.readBytes(QStringLiteral("bills/BILLMES3.L98")), QByteArray("First line\r\n  second line  \r\n"));

        // Blanks are no message.
        w->txtrcmess->setPlainText(QStringLiteral("   "));
        // The count follows the text as it changes, without a save in between; three blanks count
        // as no line.
        QCOMPARE(w->MessageLineCount, 0);
        // Unlocked now, the same button that did nothing earlier empties the box.
        w->cmddelme->click();
        QVERIFY(w->txtrcmess->toPlainText().isEmpty());
    }

    // Another machine's save since the screen read the message is not written over unseen; a
    // save that cannot be written keeps the text and the old file.
    void billMessageSavedElsewhere() {
        Sandbox sb;
        setBillingFixtureItems();
        writeBillingFixture();
        FRMPRN3* w = openBilling(QStringLiteral("BLPB"));
        w->optblper[3]->click();
        w->chklockm->click();
        w->txtrcmess->setPlainText(QStringLiteral("Mine"));
        // Writing the file directly, behind the screen's back, plays the part of the other
        // machine. It has to come after period 3 was chosen, since the screen asks only when the
        // file differs from what it read.
        writeTextLines(billingBillsFile(QStringLiteral("BILLMES3.L")), {QStringLiteral("Theirs")});
        // Answers are queued before the click that raises the question.
        sb.prompts.answer(MsgNo);
        w->cmdmess->click();
        QCOMPARE(sb.prompts.texts().last(),
                 QStringLiteral("The message of billing period 3 was changed on another machine since it was read.  Replace it?"));
        // No drops the typed text and shows the file's present message. That message is now the
        // one the screen knows, so the file must be changed once more, to "Theirs again", before
        // the next save asks again.
        QCOMPARE(w->txtrcmess->toPlainText(), QStringLiteral("Theirs"));
        w->txtrcmess->setPlainText(QStringLiteral("Mine"));
        writeTextLines(billingBillsFile(QStringLiteral("BILLMES3.L")), {QStringLiteral("Theirs again")});
        sb.prompts.answer(MsgYes);
        w->cmdmess->click();
        QCOMPARE(sb.readBytes(QStringLiteral("bills/BILLMES3.L98")), QByteArray("Mine\r\n"));

        // The file's place taken by a folder: the error screen says so, text and file stay.
        w->optblper[5]->click();
        // One click is enough to unlock: choosing another period has put the lock back on.
        w->chklockm->click();
        // A folder of that name can't be opened for writing, which makes the save fail on any
        // platform without touching access rights.
        QDir().mkpath(QStringLiteral("bills/BILLMES5.L98"));
        w->txtrcmess->setPlainText(QStringLiteral("Kept"));
        sb.prompts.log.clear();
        w->cmdmess->click();
        QVERIFY(!sb.prompts.log.isEmpty());
        QCOMPARE(sb.prompts.log.first().kind, QStringLiteral("error"));
        QCOMPARE(w->txtrcmess->toPlainText(), QStringLiteral("Kept"));
        // Save stays on after a failed write, unlike after a good one, so the user can try again
        // with the text still in the box.
        QVERIFY(w->cmdmess->isEnabled());
    }

    // What Print refuses: a range beyond the accounts, a date that is no date.
    void printRefusals() {
        Sandbox sb;
        setBillingFixtureItems();
        writeBillingFixture();
        FRMPRN3* w = openBilling(QStringLiteral("BLPM"));
        // The fixture has 12 accounts, so 50 is out of range; the message names the allowed range
        // and no output file may be started.
        w->txtsren[1]->setText(QStringLiteral("50"));
        printToFile(w);
        QCOMPARE(sb.prompts.texts().last(), QStringLiteral("Student number: enter a whole number from 1 to 12."));
        QVERIFY(!QFileInfo::exists(QStringLiteral("data/out.txt")));
        w->Cmbs->setCurrentIndex(0);
        w->optsren[2]->click();
        // Setting the index from code doesn't make Qt emit activated, which it sends for a user's
        // choice, so the test emits it. Row 0 is the heading, not a student: it puts 0 in the
        // start number, and Print must refuse that as well.
        emit w->Cmbs->activated(0);
        QCOMPARE(w->txtsren[0]->text(), QStringLiteral("0"));
        w->cmdprint->click();
        QVERIFY(!QFileInfo::exists(QStringLiteral("data/out.txt")));
        // The screen is closed before it is opened under another code, so that BLPD sets it up
        // afresh.
        closePrintScreen(QStringLiteral("FRMPRN3"));

        // An impossible payment date keeps Print on; pressing it says what is wrong.
        w = openBilling(QStringLiteral("BLPD"));
        QVERIFY(w->findChild<QLabel*>(QStringLiteral("lblpdhint"))->isVisibleTo(w));
        // The first has a one-digit year, the second a month 13. Both are stopped when Print is
        // pressed, not by switching the button off.
        for (const char* wrong : {"1/2/9", "13/02/98"}) {
            w->TXTpdDate->setText(QLatin1String(wrong));
            QVERIFY(w->cmdprint->isEnabled());
            printToFile(w);
            QCOMPARE(sb.prompts.texts().last(),
                     QStringLiteral("CAUTION: The date you enter for the payment date must be in the form MM/DD/YY."));
            QVERIFY(!QFileInfo::exists(QStringLiteral("data/out.txt")));
        }
        // The arrows move by one calendar day and carry over month and year. 3/1/00 going back to
        // 02/29/00 also shows that 00 is read as 2000, since 1900 had no February 29, and that
        // short input comes back in two digits.
        w->TXTpdDate->setText(QStringLiteral("12/31/98"));
        w->SPBDate2Up->click();
        QCOMPARE(w->TXTpdDate->text(), QStringLiteral("01/01/99"));
        w->TXTpdDate->setText(QStringLiteral("3/1/00"));
        w->SPBDate2Down->click();
        QCOMPARE(w->TXTpdDate->text(), QStringLiteral("02/29/00"));
    }

    // Period 0 prints the statements, any other period the bills; the plan filter and the
    // options reach the bills.
    void billsOrStatements() {
        Sandbox sb;
        setBillingFixtureItems();
        writeBillingFixture();
        FRMPRN3* w = openBilling(QStringLiteral("BLPB"));
        // The end number is preset to 12, so a start of 12 leaves the single student DOE, JANE.
        w->txtsren[0]->setText(QStringLiteral("12"));
        printToFile(w, QStringLiteral("statements.txt"));
        QVERIFY(printed(sb, QStringLiteral("statements.txt")).contains(QStringLiteral("TUITION STATEMENT - 1998-1999 SCHOOL YEAR")));
        w->optblper[3]->click();
        w->OPTWHO[9]->click(); // T
        w->optprlab[2]->click();
        // Typed without leading zeros, the due date must be printed as 01/05/99, as the check
        // below expects. That line comes twice in the output for this one student.
        w->txtdueda->setText(QStringLiteral("1/5/99"));
        printToFile(w, QStringLiteral("bills.txt"));
        const QString bills = printed(sb, QStringLiteral("bills.txt"));
        QCOMPARE(bills.count(QStringLiteral("PAYMENT DUE 01/05/99 for >>  [ 12 DOE, JANE]")), 2);
        QVERIFY(!bills.contains(QStringLiteral("Hale")));
    }

    // Labels leave their document open: a second Print goes on in it, the single-line header
    // comes once a document; choosing a device starts a new one.
    void labelsKeepTheirDocument() {
        Sandbox sb;
        setBillingFixtureItems();
        writeBillingFixture();
        FRMPRN3* w = openBilling(QStringLiteral("BLPL"));
        w->OPTNL[3]->click();
        w->optprint[DeviceTextFile]->click();
        w->TXTFNAME->setText(QStringLiteral("labels.txt"));
        w->txtsren[0]->setText(QStringLiteral("1"));
        w->txtsren[1]->setText(QStringLiteral("2"));
        w->cmdprint->click();
        QVERIFY(w->Frame1->isVisibleTo(w));
        QVERIFY(outputRunActive());
        // The number told is the total of the open document, not of the last Print: students 1 and
        // 2 give 2, and student 4 in the second Print makes it 3.
        QVERIFY(sb.prompts.texts().contains(QStringLiteral(" 2 labels printed.")));
        w->txtsren[0]->setText(QStringLiteral("4"));
        w->txtsren[1]->setText(QStringLiteral("4"));
        w->cmdprint->click();
        QVERIFY(sb.prompts.texts().contains(QStringLiteral(" 3 labels printed.")));
        // Choosing a device ends the run, so labels.txt is read only after this click.
        w->optprint[DeviceScreen]->click();
        QVERIFY(!outputRunActive());
        const QString text = printed(sb, QStringLiteral("labels.txt"));
        QCOMPARE(text.count(QStringLiteral("Parent~Address~City~State~Zip")), 1);
        QCOMPARE(text.count(QStringLiteral("Carver, Joan")), 1);
        // The range is still 4 to 4. In the new document the header is printed again and the count
        // starts over at 1.
        w->cmdprint->click();
        QVERIFY(ScreenWindowText().contains(QStringLiteral("Parent~Address~City~State~Zip")));
        QVERIFY(sb.prompts.texts().endsWith(QStringLiteral(" 1 labels printed.")));
    }

    // Every tuition code prints on every device.
    void printsOnEveryDevice_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("device");
        QTest::addColumn<QString>("mark");
        // These names must stand in the order of the device numbers, because the loop below uses d
        // both to pick the name and as the device itself. Five codes on five devices give 25 rows.
        const char* devices[5] = {"page view", "screen", "paper", "file", "word processor"};
        const struct {
            const char* code;
            // Text that the code's printout must contain. It is looked for on the screen, in the
            // text file and in the word processor document; page view and paper are checked in
            // other ways.
            const char* mark;
        } codes[] = {{"BLPB", "TUITION STATEMENT"}, {"BLPS", "Item code & Amount"}, {"BLPD", "TOTALS>"},
                     {"BLPL", "Springfield, IL  12345"}, {"BLPM", "balance"}};
        for (const auto& c : codes)
            for (int d = 0; d < 5; ++d)
                QTest::addRow("%s on %s", c.code, devices[d]) << QString::fromLatin1(c.code) << d << QString::fromLatin1(c.mark);
    }
    void printsOnEveryDevice() {
        QFETCH(QString, code);
        QFETCH(int, device);
        QFETCH(QString, mark);
        Sandbox sb;
        setBillingFixtureItems();
        writeBillingFixture();
        // Labels on paper raise a question before they print, so its answer is queued here.
        if (code == u"BLPL" && device == DevicePaper)
            sb.prompts.answer(MsgYes);
        const QString pdf = sb.path(QStringLiteral("paper.pdf"));
        // Sends the paper output to a PDF in the sandbox, so the test needs no real printer.
        outputPrinter().setOutputFileName(pdf);
        FRMPRN3* w = openBilling(code);
        if (code == u"BLPD")
            w->TXTpdDate->setText(QStringLiteral("10/01/98"));
        w->optprint[std::size_t(device)]->click();
        // A backslash path as a user would type it; the document is expected in data/DOCS. The
        // text file device gets no name here and so shows the default, data/DOCS/QEPOUT.DOC.
        if (device == DeviceWordProcessor)
            w->TXTFNAME->setText(QStringLiteral("DOCS\\REPORT.ODT"));
        w->cmdprint->click();
        QVERIFY(w->Frame1->isVisibleTo(w));
        // Questions and notices are allowed, but an error prompt fails the row and its text
        // becomes the failure message.
        for (const ScriptedPrompts::Asked& a : sb.prompts.log)
            QVERIFY2(a.kind != u"error", qPrintable(a.text));
        // Other codes finish their document within Print. Labels keep it open, so another device
        // is chosen to end the run before the output is read. It must differ from the one under
        // test: page view when that is the screen, the screen otherwise.
        if (code != u"BLPL") {
            QVERIFY(!outputRunActive());
        } else {
            w->optprint[DeviceScreen == device ? DevicePageView : DeviceScreen]->click();
        }
        switch (device) {
        case DevicePageView: QVERIFY(pageViewLoaded()); break;
        case DeviceScreen: QVERIFY(ScreenWindowText().contains(mark)); break;
        // Only the signature at the start of the file is checked, not the printed text.
        case DevicePaper: {
            QFile f(pdf);
            QVERIFY(f.open(QIODevice::ReadOnly));
            QVERIFY(f.read(4) == "%PDF");
            break;
        }
        case DeviceTextFile:
            QVERIFY(QString::fromUtf8(sb.readBytes(QStringLiteral("data/DOCS/QEPOUT.DOC"))).contains(mark));
            break;
        case DeviceWordProcessor: {
            const auto all = wordDocumentText(sb.path(QStringLiteral("data/DOCS/REPORT.ODT")));
            QVERIFY(all.has_value());
            QVERIFY(all->contains(mark));
            break;
        }
        }
    }
};

// The class with Q_OBJECT stands in this source file and not in a header, so the moc output has to
// be included below it.
QTEST_MAIN(TestFrmPrn3Billing)
#include "tst_frmprn3_billing.moc"
