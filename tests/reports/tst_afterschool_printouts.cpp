// The after-school printouts: the bills and entry forms printed to a text file over the small
// after-school program and compared byte for byte with their checked-in expected files
// (QM_UPDATE_EXPECTED=1 rewrites them: read them before checking them in), the variants being
// the rows of one table; plan "U" asked once a copy; the hours cell, today's program day and the
// packed dates as tables; and print screen 10 opened through the registry for both codes: its
// load, missing files, message, refusals and a run from Start.
#include "afterschool_print_fixture.h"
#include "billing/data/packed_date.h"
#include "output/output_layer.h"
#include "output/register_output.h"
#include "platform/word_document.h"
#include "print_screen_test.h"
#include "reports/billing/bill_message.h"
#include "reports/billing/billing_accounts.h"
#include "reports/billing/billing_printouts.h"
#include "reports/frmprn10.h"
#include "reports/register_reports.h"
#include "reports/school_day_lookup.h"
#include "base/text_file.h"
#include "test_support.h"
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

using namespace qm;
using namespace qm::test;

namespace {
// A fixed date keeps the results independent of the day the tests run. The due date 09/05/98 and
// the first entry form day, 5, both follow from it.
QDate fixtureToday() { return QDate(1998, 9, 5); } // a Saturday: the next program day is 09-07

// One row of settings for runBodies(). The defaults print full bills for children 1 to 8, so a
// test sets only what it varies. The answers are queued for the prompts in the order in which they
// will be asked.
struct AspOptions {
    bool entryForms = false;
    QString start = QStringLiteral("1"), end = QStringLiteral("8");
    bool one = false;
    bool quick = false;
    int who = 0;
    QString plan = QStringLiteral("E");
    bool siblings = false;
    QString message = QStringLiteral("-"); // "-" for period 0's message file
    bool skipInactive = false;
    QVariantList answers;
};

// A file that cannot be opened gives empty bytes, so a row without its expected file fails in the
// comparison unless the printout is empty too.
QByteArray expectedFile(const QString& name) {
    QFile f(fixturePath(QStringLiteral("reports/expected/afterschool/") + name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void runBodies(const AspOptions& o) {
    // The billing run keeps a pointer to this object and the name callback a reference, so it has
    // to live until ASPE() or ASPB() returns.
    const AfterSchoolAccounts accounts(qep().BillsPath, qep().DataPath, QStringLiteral("98"), 4);
    if (o.entryForms) {
        EntryFormRun run;
        run.range = PrintRange{o.start, o.end, o.one};
        run.skipInactive = o.skipInactive;
        // The five dates vary in form: two regular ones, a blank, one without a leading zero and
        // one that is too long for month and day.
        run.dates = {QStringLiteral("09/07"), QStringLiteral("09/08"), QString(), QStringLiteral("9/10"), QStringLiteral("2009/11")};
        run.nameOf = [&](int n) { return AfterSchoolStudent(accounts.childRecord(n)).studentName(); };
        ASPE(run);
        return;
    }
    BillingRun run;
    run.program = BillingProgram::AfterSchool;
    run.accounts = &accounts;
    run.range = PrintRange{o.start, o.end, o.one};
    run.who = o.who;
    run.planFilter = o.plan;
    run.includeSiblings = o.siblings;
    run.dueDate = QStringLiteral("9/30/98");
    run.quickBill = o.quick;
    run.codes = readBillingCodes(QStringLiteral("bills/ASBILCOM.L98"));
    run.dayDates = afterSchoolFixtureDays();
    // "-" loads the message file of period 0, which has to exist because the result is used
    // unchecked. An empty string is passed on as it is and means no message.
    run.message = o.message == u"-" ? billMessageBoxText(*readBillMessage(QStringLiteral("bills/ASBILME0.L98"))) : o.message;
    ASPB(run);
}

// Runs the printout without the screen. The answers are queued before the run that asks for them,
// and the file is read only after CloseOutput() has ended the job.
QString printToFile(Sandbox& sb, const AspOptions& o) {
    for (const QVariant& a : o.answers)
        sb.prompts.answer(a);
    // Several tests print more than once in one sandbox. Removing the last report makes sure that
    // the text returned comes from this run.
    QFile::remove(QStringLiteral("data/report.txt"));
    OpenOutput(QStringLiteral("report.txt"), DeviceTextFile, 8.5, 11);
    runBodies(o);
    CloseOutput();
    return QString::fromUtf8(sb.readBytes(QStringLiteral("data/report.txt")));
}

FRMPRN10* openPrn10(const QString& code) { return openPrintScreen<FRMPRN10>(QStringLiteral("FRMPRN10"), code); }

// Goes the way a user does: choose the text file device, name the file, press Start. When Start
// refuses, no file is written and the result is empty, which startRefusals() relies on.
QString startToFile(Sandbox& sb, FRMPRN10* w, const QString& name = QStringLiteral("out.txt")) {
    w->optprint[DeviceTextFile]->click();
    w->TXTFNAME->setText(name);
    w->cmdprint->click();
    return QString::fromUtf8(sb.readBytes(QStringLiteral("data/") + name));
}
} // namespace

// Lets QTest::addColumn() and QFETCH carry the struct. The macro specialises a Qt template, so it
// has to stand at global scope, after the unnamed namespace is closed.
Q_DECLARE_METATYPE(AspOptions)

class TestAfterSchoolPrintouts : public QObject {
    Q_OBJECT
private slots:
    // Runs once before the tests. The screens have to be registered before one can be opened by
    // name, and the replaced date function holds for each FRMPRN10 opened afterwards.
    void initTestCase() {
        registerOutputScreens();
        registerReportScreens();
        installLineDrawFontSubstitutions();
        WordDocument::setDesktopEnabled(false);
        FRMPRN10::setToday(&fixtureToday);
    }
    // Qt Test calls this after each test function and each data row, also when a check has failed
    // and returned early, so no open screen reaches the next row. Many tests never open it.
    void cleanup() { closePrintScreen(QStringLiteral("FRMPRN10")); }

    // --- The printouts -------------------------------------------------------------------------

    void golden_data() {
        QTest::addColumn<AspOptions>("o");
        QTest::addColumn<QString>("expected");
        AspOptions o;
        o.answers = {QStringLiteral("12.50")};
        QTest::newRow("full bills, everyone, plan U answered") << o << QStringLiteral("bills_full.txt");
        // The options are not reset here, so this row keeps the range and plan of the first and
        // adds to them. Only the answer is replaced.
        o.quick = true;
        o.siblings = true;
        o.answers = {QStringLiteral("7")};
        QTest::newRow("quick bills with siblings, both parents both copies") << o << QStringLiteral("bills_quick.txt");
        o = AspOptions();
        o.who = 1;
        // A null string as the answer stands for a cancelled input box, unlike a typed amount such
        // as 12.50 in the first row.
        o.answers = {QString()};
        o.message = QStringLiteral("After-school fees are due at the start of each month; a late charge is added to any account unpaid by the tenth.");
        QTest::newRow("owing only, long message wrapped, U cancelled") << o << QStringLiteral("bills_owing.txt");
        o = AspOptions();
        o.plan = QStringLiteral("W");
        o.message = QString();
        QTest::newRow("plan W only, no message") << o << QStringLiteral("bills_plan_w.txt");
        o = AspOptions();
        o.entryForms = true;
        QTest::newRow("entry forms 1 to 8") << o << QStringLiteral("entry_up.txt");
        // entryForms is still on from the row before. A start above the end makes the run go down:
        // 7, 6, 5.
        o.start = QStringLiteral("7");
        o.end = QStringLiteral("5");
        o.skipInactive = true;
        QTest::newRow("entry forms 7 down to 5, inactive skipped") << o << QStringLiteral("entry_down_skip.txt");
    }
    void golden() {
        QFETCH(AspOptions, o);
        QFETCH(QString, expected);
        Sandbox sb;
        afterSchoolSchool();
        const QString got = printToFile(sb, o);
        // In this mode the output replaces the expected file in the fixture folder and the row
        // ends without a comparison, so a pass says nothing about whether the output is right.
        if (qEnvironmentVariableIsSet("QM_UPDATE_EXPECTED")) {
            QDir().mkpath(fixturePath(QStringLiteral("reports/expected/afterschool")));
            QFile f(fixturePath(QStringLiteral("reports/expected/afterschool/") + expected));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(got.toUtf8());
            return;
        }
        QCOMPARE(got, QString::fromUtf8(expectedFile(expected)));
    }

    // The after-school variants of print screen 3's printouts, over the same accounts.
    void screen3Variants_data() {
        // "who" and "names" go unchanged into the BillingRun, and what they select depends on the
        // report, as the row titles show. The daily payments are built from a structure of their
        // own, so both are without effect there.
        QTest::addColumn<QString>("report");
        QTest::addColumn<int>("who");
        QTest::addColumn<bool>("names");
        QTest::addColumn<QString>("expected");
        // Plain literals can be streamed into the QString columns because Qt Test turns a const
        // char* into a QString.
        QTest::newRow("statistics, budget") << "budget" << 0 << false << "stats_budget.txt";
        QTest::newRow("statistics, budget, nonstandard bills") << "budget" << 0 << true << "stats_budget_names.txt";
        QTest::newRow("statistics, balance, a line a child") << "balance" << 0 << true << "stats_balance.txt";
        QTest::newRow("statistics, balance, owing only") << "balance" << 1 << true << "stats_balance_owing.txt";
        QTest::newRow("daily payments") << "daily" << 0 << false << "daily.txt";
        QTest::newRow("labels, all billable") << "labels" << 0 << true << "labels.txt";
        QTest::newRow("labels, deliquent: owing hours and all") << "labels" << 2 << false << "labels_owing.txt";
        QTest::newRow("master list") << "master" << 0 << false << "master.txt";
        QTest::newRow("master list, owing") << "master" << 1 << false << "master_owing.txt";
    }
    void screen3Variants() {
        QFETCH(QString, report);
        QFETCH(int, who);
        QFETCH(bool, names);
        QFETCH(QString, expected);
        Sandbox sb;
        afterSchoolSchool();
        const AfterSchoolAccounts accounts(qep().BillsPath, qep().DataPath, QStringLiteral("98"), 4);
        // Shared by the statistics, the labels and the master list. One set of values serves them
        // all, so a change here can alter several expected files at once.
        BillingRun run;
        run.program = BillingProgram::AfterSchool;
        run.accounts = &accounts;
        run.range = PrintRange{QStringLiteral("1"), QStringLiteral("8"), false};
        run.who = who;
        run.includeNames = names;
        run.message = QStringLiteral("After-school statistics");
        run.billingPeriod = 3;
        OpenOutput(QStringLiteral("report.txt"), DeviceTextFile, 8.5, 11);
        if (report == u"budget" || report == u"balance") {
            // One function prints both kinds of statistics; the comparison yields true for the
            // budget and false for the balance.
            printBillingStatistics(run, report == u"budget", QStringLiteral("bills/ASBILCOM.L98"));
        } else if (report == u"daily") {
            // The journal to read is worked out from the program, the year and the date, so the
            // fixture needs a journal for 09/15/98.
            DailyPaymentsRun d;
            d.program = BillingProgram::AfterSchool;
            d.accounts = &accounts;
            d.dateText = QStringLiteral("09/15/98");
            d.journalPath = dailyJournalPath(d.program, qep().BillsPath, QStringLiteral("98"), d.dateText);
            printDailyPayments(d);
        } else if (report == u"labels") {
            BillingLabelState state;
            BillingLabelsRun l;
            l.base = run;
            l.device = DeviceTextFile;
            l.state = &state;
            printBillingLabels(l);
        } else {
            // Takes whatever is not named above, so a misspelt report name in the table would
            // print the master list.
            printMasterList(run);
        }
        CloseOutput();
        const QString got = QString::fromUtf8(sb.readBytes(QStringLiteral("data/report.txt")));
        // The folder is not created here. golden() creates it and runs earlier, because Qt Test
        // calls the slots in the order of their declaration; with this test run alone the folder
        // has to be there already.
        if (qEnvironmentVariableIsSet("QM_UPDATE_EXPECTED")) {
            QFile f(fixturePath(QStringLiteral("reports/expected/afterschool/") + expected));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(got.toUtf8());
            return;
        }
        QCOMPARE(got, QString::fromUtf8(expectedFile(expected)));
    }

    // Print screen 3 opened for each after-school code prints from its own files.
    void screen3Codes_data() {
        // "line" is a piece of text typical of the code's printout. Finding it anywhere in the
        // file shows that the code led to the right report and to after-school data.
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("line");
        QTest::newRow("ASPT") << "ASPT" << "Item code & Amount";
        QTest::newRow("ASPP") << "ASPP" << "After School Payments for ";
        QTest::newRow("ASPL") << "ASPL" << "Carver, Joan";
        QTest::newRow("ASPM") << "ASPM" << "Abbot, Lena";
    }
    void screen3Codes() {
        QFETCH(QString, code);
        QFETCH(QString, line);
        Sandbox sb;
        afterSchoolSchool();
        auto* w = openPrintScreen<PrintScreenFrame>(QStringLiteral("FRMPRN3"), code);
        QVERIFY(w);
        // Start is enabled only if the screen loaded its files, so this check separates a load
        // failure from a printing failure.
        QVERIFY(w->cmdprint->isEnabled());
        w->optprint[DeviceTextFile]->click();
        w->TXTFNAME->setText(QStringLiteral("out.txt"));
        w->cmdprint->click();
        if (code == u"ASPL")
            w->exitScreen(); // the labels' document ends with the screen
        QVERIFY(QString::fromUtf8(sb.readBytes(QStringLiteral("data/out.txt"))).contains(line));
        // cleanup() closes only FRMPRN10, so this screen has to be closed here before the next row
        // opens it with another code.
        closePrintScreen(QStringLiteral("FRMPRN3"));
    }

    // No bill for a filter that names no plan, and none for children the office does not bill.
    void nothingToBill() {
        Sandbox sb;
        afterSchoolSchool();
        AspOptions o;
        // An empty filter replaces the default "E". The words PAYMENT DUE stand on a bill, so
        // their absence shows that none was printed.
        o.plan = QString();
        QVERIFY(!printToFile(sb, o).contains(QStringLiteral("PAYMENT DUE")));
        o = AspOptions();
        o.start = QStringLiteral("3");
        o.end = QStringLiteral("3");
        QVERIFY(!printToFile(sb, o).contains(QStringLiteral("PAYMENT DUE")));
        // The number is passed as the failure message too, so a failing check says which child was
        // billed.
        for (const char* n : {"6", "7"}) {
            o.start = o.end = QLatin1String(n);
            QVERIFY2(!printToFile(sb, o).contains(QStringLiteral("PAYMENT DUE")), n);
        }
    }

    // Plan "U" billed to both parents: the filter runs first, each copy asks once and its stub
    // prints that copy's answer.
    void manualAmountPerCopy() {
        Sandbox sb;
        afterSchoolSchool();
        {
            // Only the plan of account 4 changes, since the record is read first and written back
            // whole. The inner block ends the life of the file object before the printout opens
            // the same accounts.
            RecordFile accounts(QStringLiteral("bills/ASBL.L98"), AfterSchoolAccount::kLength);
            AfterSchoolAccount a(accounts.read(4));
            a.setText(AfterSchoolAccount::PaymentPlan, QStringLiteral("U"));
            accounts.write(4, a.raw());
        }
        AspOptions o;
        o.start = o.end = QStringLiteral("4");
        // The account is on plan U and the filter asks for W. No bill and no input box together
        // show that the filter comes before the question about the amount.
        o.plan = QStringLiteral("W");
        QCOMPARE(printToFile(sb, o).count(QStringLiteral("PAYMENT DUE")), 0);
        // Picks the input boxes out of the log, leaving out errors and other messages. The log is
        // read anew at each call, so the same helper serves before and after the second run.
        auto inputs = [&] {
            QStringList asked;
            for (const ScriptedPrompts::Asked& a : sb.prompts.log)
                if (a.kind == u"input")
                    asked << a.text;
            return asked;
        };
        QVERIFY(inputs().isEmpty());
        o.plan = QStringLiteral("U");
        o.quick = true;
        // Two answers for two copies. They are used in order, 11 for the first copy and 22.5 for
        // the second, and the test then looks for them as 11.00 and 22.50.
        o.answers = {QStringLiteral("11"), QStringLiteral("22.5")};
        const QString text = printToFile(sb, o);
        QCOMPARE(inputs().size(), 2);
        // The figures have to agree with the fixture's account: 40.00 in total less 30.00 paid
        // leaves the balance of 10.00. Amounts below one print without a leading zero, as .00.
        QCOMPARE(inputs().first(), QStringLiteral("Carver, Nell - Carver, Joan\n\n40.00 tuition\n.00 fees/grants     .00 past amn't     .00 penalties\n"
                                                           "40.00 total     30.00 paid\n\n10.00 balance\n\nEnter amount due"));
        const qsizetype first = text.indexOf(QStringLiteral("│    11.00│"));
        QVERIFY(first > 0);
        // A text that is not found gives -1, which is not above the first position, so this one
        // check covers both the presence of the second amount and its place after the first.
        QVERIFY(text.indexOf(QStringLiteral("│    22.50│")) > first);
        QVERIFY(text.contains(QStringLiteral("Carver, Dell")));
    }

    // The hours of a day fit their four columns whole: rounded, never cut on the left.
    void hoursInCell_data() {
        QTest::addColumn<QString>("hours");
        QTest::addColumn<int>("perHour");
        QTest::addColumn<QString>("cell");
        // The cells are four characters wide and filled from the left with blanks. 0.25 loses its
        // leading zero and becomes " .25", while 10.25 would need five characters and is rounded
        // to 10.3.
        QTest::newRow("zero") << "0" << 4 << "   0";
        QTest::newRow("a quarter") << "0.25" << 4 << " .25";
        QTest::newRow("one and a quarter") << "1.25" << 4 << "1.25";
        QTest::newRow("two and a half") << "2.5" << 4 << " 2.5";
        QTest::newRow("ten and a quarter rounded") << "10.25" << 4 << "10.3";
        QTest::newRow("ten and three quarters rounded") << "10.75" << 4 << "10.8";
        // With 3 units an hour 0.3333 is stored as one third, which comes back as .333, the three
        // decimals that fit behind the point.
        QTest::newRow("thirds") << "0.3333" << 3 << ".333";
        QTest::newRow("forty") << "40" << 4 << "  40";
        QTest::newRow("two hundred whole hours") << "200" << 1 << " 200";
    }
    void hoursInCell() {
        QFETCH(QString, hours);
        QFETCH(int, perHour);
        QFETCH(QString, cell);
        // The qm:: is needed because this slot has the same name and hides the function inside the
        // class. FNU()'s result is used unchecked, so each row needs hours that it can convert.
        QCOMPARE(qm::hoursInCell(*FNU(hours, perHour), perHour, 4), cell);
        // A blank day character means no hours and gives an empty string, where zero hours give "
        // 0".
        QCOMPARE(qm::hoursInCell(u' ', perHour, 4), QString());
    }

    // Today's program day: today's line, else the next listed day within a year.
    void findday_data() {
        // The expected day is the number of the line, counted from 1, not an index into the list.
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QDate>("today");
        QTest::addColumn<int>("day");
        const QStringList days = afterSchoolFixtureDays();
        QTest::newRow("today listed") << days << QDate(1998, 9, 3) << 3;
        QTest::newRow("a weekend: the Monday after") << days << QDate(1998, 9, 5) << 5;
        QTest::newRow("before the first day") << days << QDate(1998, 8, 20) << 1;
        QTest::newRow("near the end") << days << QDate::fromString(days.last(), QStringLiteral("MM-dd-yyyy")) << 190;
        QTest::newRow("the last line of a date wins") << QStringList{"09-01-1998", "09-02-1998", "09-02-1998"} << QDate(1998, 9, 2) << 3;
        QTest::newRow("29 February listed, a leap year") << QStringList{"02-28-2000", "02-29-2000", "03-01-2000"} << QDate(2000, 2, 29) << 2;
        QTest::newRow("29 February written, another year") << QStringList{"02-28-1999", "02-29-1999", "03-01-1999"} << QDate(1999, 2, 28) << 1;
        QTest::newRow("after the calendar: next year's day") << QStringList{"09-01-1998", "09-02-1998"} << QDate(1999, 6, 1) << 1;
        // Lines that hold no date still give a usable day: the result falls back to 1.
        QTest::newRow("no date at all") << QStringList{"x", "y"} << QDate(1999, 6, 1) << 1;
    }
    void findday() {
        QFETCH(QStringList, lines);
        QFETCH(QDate, today);
        QFETCH(int, day);
        QCOMPARE(Findday(lines, today), day);
    }

    // Every date of the hundred two-digit years goes to its packed value and back unchanged, in
    // order, the leap day of every fourth year (00 included) among them.
    void packedDatesOfTheCentury() {
        // One below the first value, so that the comparison with previous + 1 also pins 1 January
        // 00 to kFirstPackedDate. Each later date has to follow without a gap or a repeat.
        int previous = kFirstPackedDate - 1;
        for (int yy = 0; yy <= 99; ++yy) {
            // The years 2000 and 2001 only supply the days of a leap year and a common year, while
            // yy goes in separately. With 25 leap years and 75 common ones the loops cover 36525
            // dates.
            for (QDate d(yy % 4 == 0 ? 2000 : 2001, 1, 1); d.year() == (yy % 4 == 0 ? 2000 : 2001); d = d.addDays(1)) {
                const int p = packedFndn(d.month(), d.day(), yy);
                QCOMPARE(p, previous + 1);
                previous = p;
                // The year is padded to two digits, so yy 7 gives 07. The same text is checked
                // against the unpacked value and then packed again.
                const QString text = d.toString(QStringLiteral("MM/dd/")) + QString::number(yy).rightJustified(2, u'0');
                QCOMPARE(packedFnro(p), text);
                QCOMPARE(packedFnry(p), yy);
                QCOMPARE(packedFnrj(p), d.dayOfYear());
                // fnmm() gives the month plus 100, so September is 109.
                QCOMPARE(fnmm(p), d.month() + 100);
                QCOMPARE(fnrn(text), p);
            }
        }
        // Reached after the last day of year 99, this shows that the range ends exactly at its
        // constant as well as starting there.
        QCOMPARE(previous, kLastPackedDate);
    }

    // --- Print screen 10 -----------------------------------------------------------------------

    void loadBills() {
        Sandbox sb;
        afterSchoolSchool();
        FRMPRN10* w = openPrn10(QStringLiteral("ASPB"));
        QVERIFY(w);
        QVERIFY(sb.prompts.log.isEmpty());
        QCOMPARE(w->windowTitle(), QStringLiteral("QEP - Print After School Bills '98"));
        QCOMPARE(w->cmdprint->text(), QStringLiteral("&Start"));
        QVERIFY(w->cmdprint->isEnabled());
        QCOMPARE(w->ChildCount, 8);
        QCOMPARE(w->txtsren[1]->text(), QStringLiteral("8"));
        // One item more than the eight children.
        QCOMPARE(w->Cmbs->count(), 9);
        QCOMPARE(w->Cmbs->itemText(2), QStringLiteral("Brand, Toby"));
        QCOMPARE(w->lblmax->text(), QStringLiteral("max=8"));
        // Comes from the fixed date that initTestCase() installs. The up button then moves it on
        // by one day.
        QCOMPARE(w->txtdueda->text(), QStringLiteral("09/05/98"));
        QCOMPARE(w->BillingCodeTable.size(), 4);
        QCOMPARE(w->txtrcmess->toPlainText(), QStringLiteral("Thank you for a good year in the after-school program.\nQuestions: call the office."));
        QCOMPARE(w->MessageLineCount, 2);
        QVERIFY(w->txtrcmess->isReadOnly());
        QVERIFY(!w->PICWHbill->isHidden());
        QVERIFY(w->OPTWHO[16]->isChecked());
        QVERIFY(w->OPTPStyp[0]->isChecked());
        // These are the controls of the entry forms. The two codes share one screen, and
        // loadEntryForms() checks the opposite choice.
        QVERIFY(w->PICDates->isHidden());
        QVERIFY(w->chkincnam->isHidden());
        w->SPBDateUp->click();
        QCOMPARE(w->txtdueda->text(), QStringLiteral("09/06/98"));
        w->txtdueda->setText(QStringLiteral("soon"));
        // With text that is no date there is no day to count back from. The test asks only that
        // the button replaces the text, not by which date.
        w->SPBDateDown->click();
        QVERIFY(w->txtdueda->text() != QStringLiteral("soon"));
    }

    // Bills with no child: Start says so in the screen's own words, whatever the range holds.
    void billsWithoutChildren() {
        Sandbox sb;
        afterSchoolSchool();
        // The accounts file is emptied, not removed, so the screen still opens and counts no
        // children. missingFiles() covers the case where the file is gone.
        sb.writeBytes(QStringLiteral("bills/ASBL.L98"), QByteArray());
        FRMPRN10* w = openPrn10(QStringLiteral("ASPB"));
        QVERIFY(w);
        QCOMPARE(w->ChildCount, 0);
        w->optprint[3]->click();
        w->TXTFNAME->setText(QStringLiteral("out.txt"));
        w->cmdprint->click();
        // The whole list of prompts is compared, so a second message, at the load or at Start,
        // would fail the test.
        QCOMPARE(sb.prompts.texts(), QStringList{QStringLiteral("There are no children to print.")});
    }

    void loadEntryForms() {
        Sandbox sb;
        afterSchoolSchool();
        FRMPRN10* w = openPrn10(QStringLiteral("ASPE"));
        QVERIFY(w);
        QVERIFY(sb.prompts.log.isEmpty());
        QVERIFY(!w->PICDates->isHidden());
        QVERIFY(!w->CHKSKIN->isHidden());
        QVERIFY(w->PICWHbill->isHidden());
        QVERIFY(w->picbllab->isHidden());
        // The fixed Saturday leads to program day 5, and the five boxes hold that day and the next
        // four, 09/07 to 09/11.
        QCOMPARE(w->lblstday->text(), QStringLiteral("5"));
        QCOMPARE(w->TXTDate[0]->text(), QStringLiteral("09/07"));
        QCOMPARE(w->TXTDate[4]->text(), QStringLiteral("09/11"));
        // From day 5 it takes 185 clicks to reach 190. The remaining 15 show that the number stops
        // at the last day.
        for (int i = 0; i < 200; ++i)
            w->SPBATTUp->click();
        QCOMPARE(w->lblstday->text(), QStringLiteral("190"));
        // Box 0 holds day 190, so the boxes after it have no day left and stay empty. From 188
        // three boxes are filled and the fourth, at index 3, is empty.
        QVERIFY(w->TXTDate[1]->text().isEmpty());
        w->SPBATTDown->click();
        w->SPBATTDown->click();
        QCOMPARE(w->lblstday->text(), QStringLiteral("188"));
        QVERIFY(!w->TXTDate[2]->text().isEmpty());
        QVERIFY(w->TXTDate[3]->text().isEmpty());
    }

    // A missing file is named on the error screen, the print screen closes, and nothing is
    // created.
    void missingFiles_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("missing");
        QTest::newRow("bills without accounts") << "ASPB" << "bills/ASBL.L98";
        QTest::newRow("bills without the roster") << "ASPB" << "data/ASDF.L98";
        QTest::newRow("bills without the calendar") << "ASPB" << "data/DAYCDATE.L98";
        QTest::newRow("entry forms without the calendar") << "ASPE" << "data/DAYCDATE.L98";
        QTest::newRow("entry forms without accounts") << "ASPE" << "bills/ASBL.L98";
    }
    void missingFiles() {
        QFETCH(QString, code);
        QFETCH(QString, missing);
        Sandbox sb;
        afterSchoolSchool();
        // The removal has to succeed, which also proves that the fixture wrote the file and that
        // its absence is what the screen meets.
        QVERIFY(QFile::remove(missing));
        QVERIFY(!openPrn10(code));
        QVERIFY(!sb.prompts.log.isEmpty());
        QCOMPARE(sb.prompts.log.first().kind, QStringLiteral("error"));
        QVERIFY(sb.prompts.log.first().text.contains(QFileInfo(missing).fileName(), Qt::CaseInsensitive));
        QVERIFY(!ScreenRegistry::find(QStringLiteral("FRMPRN10")));
        // Opening a file for reading and writing could create it. This check makes sure that a
        // failed load leaves the folder as it was.
        QVERIFY(!QFileInfo::exists(missing));
    }

    // The period's message: read and saved unchanged, byte for byte; blanks are no message.
    void message() {
        Sandbox sb;
        afterSchoolSchool();
        FRMPRN10* w = openPrn10(QStringLiteral("ASPB"));
        // Taken before the first save, for the byte comparison. It would show a changed line end
        // or an added last line, which the text box does not.
        const QByteArray before = sb.readBytes(QStringLiteral("bills/ASBILME0.L98"));
        w->chklockm->click();
        QVERIFY(w->cmdmess->isEnabled());
        w->cmdmess->click();
        QVERIFY(!w->cmdmess->isEnabled());
        QCOMPARE(sb.readBytes(QStringLiteral("bills/ASBILME0.L98")), before);

        w->optblper[10]->click();
        // Period 10 has no message file in the fixture, so the box shows the placeholder, which
        // does not count as lines. Changing the period also sets the lock again, so it has to be
        // released before typing.
        QCOMPARE(w->BillingPeriod, 10);
        QCOMPARE(w->txtrcmess->toPlainText(), noMessagePlaceholder());
        QCOMPARE(w->MessageLineCount, 0);
        QVERIFY(w->chklockm->isChecked());
        w->chklockm->click();
        w->txtrcmess->setPlainText(QStringLiteral("Period A\n  second  \n\n"));
        // The empty lines at the end are not counted, while the blanks around "second" are kept.
        // The file gets CR LF after both lines.
        QCOMPARE(w->MessageLineCount, 2);
        w->cmdmess->click();
        QCOMPARE(sb.readBytes(QStringLiteral("bills/ASBILMEA.L98")), QByteArray("Period A\r\n  second  \r\n"));
        // Going to another period and back makes the screen load the message again, so the next
        // check of period 10 shows what was saved.
        w->optblper[3]->click();
        QCOMPARE(w->txtrcmess->toPlainText(), QStringLiteral("Please pay by the due date."));
        w->optblper[10]->click();
        QCOMPARE(w->txtrcmess->toPlainText(), QStringLiteral("Period A\n  second  "));
        w->chklockm->click();
        w->txtrcmess->setPlainText(QStringLiteral("   "));
        // A line of blanks counts as no message although the box is not empty. The delete button
        // then clears the box itself.
        QCOMPARE(w->MessageLineCount, 0);
        w->cmddelme->click();
        QVERIFY(w->txtrcmess->toPlainText().isEmpty());
    }

    // Start refuses a range outside the children and a due date that is no date, before any output.
    void startRefusals_data() {
        // An empty "said" means that some prompt has to appear but its wording is not checked. The
        // first two rows have a valid due date, so only the child number can be the cause.
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("due");
        QTest::addColumn<QString>("said");
        QTest::newRow("past the last child") << "9" << "09/30/98" << "Child number: enter a whole number from 1 to 8.";
        QTest::newRow("child 0") << "0" << "09/30/98" << "Child number: enter a whole number from 1 to 8.";
        QTest::newRow("no due date") << "1" << "someday" << "";
    }
    void startRefusals() {
        QFETCH(QString, start);
        QFETCH(QString, due);
        QFETCH(QString, said);
        Sandbox sb;
        afterSchoolSchool();
        FRMPRN10* w = openPrn10(QStringLiteral("ASPB"));
        w->txtsren[0]->setText(start);
        w->txtdueda->setText(due);
        // Clears the log so that the prompts found afterwards come from Start and not from opening
        // the screen.
        sb.prompts.log.clear();
        QVERIFY(startToFile(sb, w).isEmpty());
        QVERIFY(!sb.prompts.log.isEmpty());
        if (!said.isEmpty())
            QCOMPARE(sb.prompts.texts().last(), said);
        // The frame with the devices is still shown, so the user can correct the entry and press
        // Start again.
        QVERIFY(!w->Frame1->isHidden());
    }

    // A calendar longer than the program's days still bills; a calendar gone by Start is named on
    // the error screen, and the job is closed and the devices offered again.
    void startWithOddCalendars() {
        Sandbox sb;
        afterSchoolSchool();
        QStringList lines = readTextLines(QStringLiteral("data/DAYCDATE.L98"));
        // Twenty lines are added behind the fixture's 190 days. They must neither stop the load
        // nor disturb the cells of the regular days.
        for (int i = 0; i < 20; ++i)
            lines << QStringLiteral("12-31-1999");
        writeTextLines(QStringLiteral("data/DAYCDATE.L98"), lines);
        FRMPRN10* w = openPrn10(QStringLiteral("ASPB"));
        QVERIFY(sb.prompts.log.isEmpty());
        w->optsren[2]->click();
        w->txtsren[0]->setText(QStringLiteral("2"));
        // Each cell holds a date and the hours in four columns, so two hours print as "   2".
        QVERIFY(startToFile(sb, w).contains(QStringLiteral(" │09-10:   2│09-11:   2│")));

        // The screen is already open, so only a new reading of the calendar at Start can notice
        // that the file is gone.
        QVERIFY(QFile::remove(QStringLiteral("data/DAYCDATE.L98")));
        sb.prompts.log.clear();
        sb.prompts.answer(QStringLiteral("D")); // the file exists: start over
        startToFile(sb, w);
        // The prompt about the existing file is in the log too, so the whole log is searched for
        // an error that names the calendar.
        bool errorShown = false;
        for (const ScriptedPrompts::Asked& a : sb.prompts.log)
            errorShown = errorShown || (a.kind == u"error" && a.text.contains(QStringLiteral("DAYCDATE.L98")));
        QVERIFY(errorShown);
        // Without an end to the job after the error, the output would still count as running and
        // block the next Start.
        QVERIFY(!outputRunActive());
        QVERIFY(!w->Frame1->isHidden());
        QVERIFY(w->cmdprint->isEnabled());
    }

    // Start runs the code's printout over the screen's settings, then the job is closed and the
    // devices are offered again, however it ended.
    void startPrints() {
        Sandbox sb;
        afterSchoolSchool();
        FRMPRN10* w = openPrn10(QStringLiteral("ASPB"));
        w->OPTPStyp[1]->click();
        // The index stands for a plan letter. The range stays at its default, so the plan alone
        // cuts the eight children down to the two bills counted below.
        w->OPTWHO[12]->click(); // "W"
        w->chkinsib->click();
        QString text = startToFile(sb, w);
        QCOMPARE(text.count(QStringLiteral("PAYMENT DUE 09/05/98 for >>  [")), 2);
        QVERIFY(text.contains(QStringLiteral("[ 1 Abbot, Lena, ]")));
        QVERIFY(!text.contains(QStringLiteral("Details as follows:")));
        QVERIFY(!outputRunActive());
        QVERIFY(!w->Frame1->isHidden());
        // Both codes use the same screen name, so the bills screen has to be closed before the
        // screen can load for the entry forms.
        closePrintScreen(QStringLiteral("FRMPRN10"));

        w = openPrn10(QStringLiteral("ASPE"));
        w->optsren[2]->click();
        w->txtsren[0]->setText(QStringLiteral("6"));
        w->CHKSKIN->click();
        text = startToFile(sb, w, QStringLiteral("entry.txt"));
        // Child 6 is inactive and is left out, so only three lines that are not empty remain. The
        // run with the box cleared shows what the child's row looks like.
        QCOMPARE(text.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts).size(), 3);
        // A second click clears the box again. The file of the first run is still there, so the
        // question about it needs its answer queued before Start.
        w->CHKSKIN->click();
        sb.prompts.answer(QStringLiteral("D")); // the file exists: start over
        text = startToFile(sb, w, QStringLiteral("entry.txt"));
        QVERIFY(text.contains(QStringLiteral("  6 Ellery, Jo @")));
        QVERIFY(!outputRunActive());
    }
};

// The generated main() creates the application object first, which the widgets of the print
// screens need. The .moc file has to be included because the Q_OBJECT class is declared in this
// source file.
QTEST_MAIN(TestAfterSchoolPrintouts)
#include "tst_afterschool_printouts.moc"
