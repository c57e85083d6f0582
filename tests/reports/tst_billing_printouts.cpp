// The billing printouts printed to a text file over the small billing school and compared byte
// for byte with their checked-in expected files (QM_UPDATE_EXPECTED=1 rewrites them: read them
// before checking them in); the reports and their options are the rows of one table. Beside it:
// the bill of a family billed to both parents line for line, the instalment rule, the message
// rules, the plan "U" question, labels on paper, and the accounts read to the cent.
#include "billing_print_fixture.h"
#include "output/output_internal.h"
#include "output/output_layer.h"
#include "reports/billing/bill_message.h"
#include "reports/billing/billing_accounts.h"
#include "reports/billing/billing_printouts.h"
#include "test_support.h"
#include <QPrinter>

using namespace qm;
using namespace qm::test;

namespace {
// The values also travel as int through a test data column and are cast back. runReport() has a
// case for each of them and no default, so a new report needs a case there too.
enum class Report { Bills, Statements, Budget, Balance, Daily, Labels, Master };

// One printout's whole set of choices. The defaults run accounts 1 to 12 for period 3 without a
// message. Fields that a report has no use for are ignored: date and format matter to the daily
// payments, across and singleLine to the labels.
struct BillOptions {
    Report report = Report::Bills;
    QString start = QStringLiteral("1"), end = QStringLiteral("12");
    bool one = false;
    int who = 0;
    QString plan = QStringLiteral("E");
    bool names = false;
    bool siblings = false;
    int period = 3;
    QString due = QStringLiteral("10/15/98");
    QString message; // "-" for the period's message file
    QString item58;
    int format = 0;
    QString date = QStringLiteral("10/01/98");
    int across = 1;
    bool singleLine = false;
    // Replies to the questions a run asks, in order. printToFile() queues them; runReport() does
    // not, so the tests that call it directly queue their own.
    QVariantList answers;
};

QByteArray billingExpected(const QString& name) {
    QFile f(fixturePath(QStringLiteral("reports/expected/billing/") + name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Needs a live Sandbox. The items come first because they set up the program the files are written
// for; the missing-file test calls that half alone to get a program without its files.
void billingSchool() {
    setBillingFixtureItems();
    writeBillingFixture();
}

// Turns the row's choices into the structure the reports take. The result keeps a pointer to the
// accounts, which must therefore outlive it; runReport() holds both as locals, the accounts
// declared first.
BillingRun billingRun(const TuitionAccounts& accounts, const BillOptions& o) {
    BillingRun run;
    run.accounts = &accounts;
    run.range = PrintRange{o.start, o.end, o.one};
    run.who = o.who;
    run.planFilter = o.plan;
    run.includeNames = o.names;
    run.includeSiblings = o.siblings;
    run.billingPeriod = o.period;
    run.dueDate = o.due;
    run.codes = readBillingCodes(billingBillsFile(QStringLiteral("BILLCOMM.L")));
    if (o.message == u"-") {
        // The period number is an index into the cycle characters, and the character found there
        // helps to form the message file's name, so the period must lie within that table. An
        // unreadable file counts as a message without lines.
        const QChar cycle = billing_files::Cycles.at(o.period);
        run.message = billMessageBoxText(readBillMessage(billMessageFileName(qep().BillsPath, cycle, QStringLiteral("98"))).value_or(QStringList()));
    } else {
        run.message = o.message;
    }
    return run;
}

// Runs one report into output the caller has already opened. The accounts are opened anew on each
// call and item 58 is set even when empty, which clears a value left by an earlier run. The device
// is passed on to the labels alone; the caller's state keeps their counts between runs.
void runReport(const BillOptions& o, BillingLabelState& state, int device = DeviceTextFile) {
    qep().setItem(58, o.item58);
    const TuitionAccounts accounts(qep().BillsPath, qep().DataPath, QStringLiteral("98"));
    const BillingRun run = billingRun(accounts, o);
    switch (o.report) {
    case Report::Bills: BLPB(run); break;
    case Report::Statements: BLPB2(run); break;
    case Report::Budget:
    // One routine prints both statistics; the flag is true for the budget and false for the
    // balances.
    case Report::Balance: printBillingStatistics(run, o.report == Report::Budget, billingBillsFile(QStringLiteral("BILLCOMM.L"))); break;
    case Report::Daily: {
        DailyPaymentsRun d;
        d.accounts = &accounts;
        d.dateText = o.date;
        // The journal is found from the date and the year together, so a date in January 1999
        // still leads to a journal of billing year 98.
        d.journalPath = dailyJournalPath(BillingProgram::Tuition, qep().BillsPath, QStringLiteral("98"), o.date);
        d.format = o.format;
        printDailyPayments(d);
        break;
    }
    case Report::Labels: {
        BillingLabelsRun l;
        l.base = run;
        l.across = o.across;
        // Three labels side by side get 32 columns each, 96 in all; one or two get 40 each, so two
        // take 80.
        l.width = o.across == 3 ? 32 : 40;
        l.singleLine = o.singleLine;
        l.device = device;
        l.state = &state;
        printBillingLabels(l);
        break;
    }
    case Report::Master: printMasterList(run); break;
    }
}

// Queues the answers first, since the questions come up during the run, and closes the output
// before the file is read. The label state is local, so a text-file run starts with no labels
// counted.
QByteArray printToFile(Sandbox& sb, const BillOptions& o) {
    for (const QVariant& a : o.answers)
        sb.prompts.answer(a);
    BillingLabelState state;
    OpenOutput(QStringLiteral("report.txt"), DeviceTextFile, 8.5, 11);
    runReport(o, state);
    CloseOutput();
    return sb.readBytes(QStringLiteral("data/report.txt"));
}

// Splits at CR LF and cuts trailing blanks, while leading blanks stay because they hold the
// columns. Text that ends in a line end gives one more, empty, item: "a  " and "b", both ended,
// become "a", "b" and "".
QStringList trimmedLines(const QString& text) {
    QStringList out;
    for (QString l : text.split(QStringLiteral("\r\n"))) {
        while (l.endsWith(u' '))
            l.chop(1);
        out << l;
    }
    return out;
}
} // namespace

Q_DECLARE_METATYPE(BillOptions)

class TestBillingPrintouts : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        installLineDrawFontSubstitutions();
        // Paper here stands for a printer's: the PDF file it writes is looked at instead.
        setPdfPaperTakenForPrinter(true);
    }

    // Adding a row stores a copy of o, so later changes do not reach rows already added. Where o
    // is not reset to BillOptions() first, the next row inherits what the one before it set; mind
    // this when moving or inserting rows.
    void golden_data() {
        QTest::addColumn<BillOptions>("o");
        QTest::addColumn<QString>("expected");
        BillOptions o;
        o.message = QStringLiteral("-");
        // The reply to the amount question that comes up for the plan "U" account while everyone's
        // bills are printed.
        o.answers = {QStringLiteral("175.5")};
        QTest::newRow("bills, period 3, everyone, plan U typed") << o << QStringLiteral("bills_period3.txt");
        o = BillOptions();
        o.period = 1;
        o.who = 2;
        o.message = QString(20, u'x') + QStringLiteral(" a message typed in one run of words with no line ends at all, long enough to wrap twice over on the bill");
        QTest::newRow("bills owing this cycle, period 1, long message") << o << QStringLiteral("bills_owe_cycle.txt");
        o = BillOptions();
        o.who = 1;
        o.plan = QStringLiteral("M");
        o.siblings = true;
        o.item58 = QStringLiteral("W");
        o.message = QStringLiteral("Line one of the message\nand line two, with a plus at the end+");
        QTest::newRow("bills owing on the balance, plan M, window envelope") << o << QStringLiteral("bills_owe_balance.txt");
        o = BillOptions();
        o.plan = QString();
        QTest::newRow("bills with no plan chosen") << o << QStringLiteral("bills_no_plan.txt");
        o = BillOptions();
        o.report = Report::Statements;
        o.period = 0;
        o.message = QStringLiteral("-");
        o.siblings = true;
        QTest::newRow("statements") << o << QStringLiteral("statements.txt");
        // Still the statements of period 0 from the row above; the choice of who, the siblings and
        // the message are what change.
        o.who = 1;
        o.siblings = false;
        o.message = QString(60, u'y') + QStringLiteral("\nwrapped at a blank, line ends counted as typed, ") + QString(30, u'z');
        QTest::newRow("statements owing on the balance") << o << QStringLiteral("statements_owing.txt");
        o = BillOptions();
        o.report = Report::Budget;
        o.message = QStringLiteral("Budget 1998-99");
        QTest::newRow("budget statistics") << o << QStringLiteral("stats_budget.txt");
        o.names = true;
        QTest::newRow("budget statistics, nonstandard bills") << o << QStringLiteral("stats_budget_names.txt");
        o = BillOptions();
        o.report = Report::Balance;
        o.message = QStringLiteral("Balances\nOctober 1998");
        QTest::newRow("balance statistics, totals only") << o << QStringLiteral("stats_balance.txt");
        o.names = true;
        // The range runs from the higher number to the lower, which prints the accounts in
        // descending order.
        o.start = QStringLiteral("12");
        o.end = QStringLiteral("5");
        QTest::newRow("balance statistics, a line a student, downwards") << o << QStringLiteral("stats_balance_names.txt");
        o = BillOptions();
        o.report = Report::Daily;
        for (int f = 0; f < 3; ++f) {
            o.format = f;
            QTest::addRow("daily payments, format %d", f) << o << QStringLiteral("daily_%1.txt").arg(f);
        }
        o.date = QStringLiteral("1/2/99");
        o.format = 2;
        QTest::newRow("daily payments, a day without payments") << o << QStringLiteral("daily_empty.txt");
        o = BillOptions();
        o.report = Report::Labels;
        for (int across = 1; across <= 3; ++across) {
            o.across = across;
            // Names are switched on for the two-across labels alone, so the three rows cover both
            // settings.
            o.names = across == 2;
            QTest::addRow("labels %d across", across) << o << QStringLiteral("labels_%1.txt").arg(across);
        }
        o = BillOptions();
        o.report = Report::Labels;
        o.singleLine = true;
        o.names = true;
        QTest::newRow("labels as a single-line list") << o << QStringLiteral("labels_single_line.txt");
        o.names = false;
        o.who = 1;
        QTest::newRow("labels of those owing, single line") << o << QStringLiteral("labels_owing.txt");
        o = BillOptions();
        o.report = Report::Master;
        o.period = 0;
        QTest::newRow("master list, all") << o << QStringLiteral("master_all.txt");
        o.who = 2;
        o.period = 2;
        QTest::newRow("master list, delinquent by period 2") << o << QStringLiteral("master_delinquent.txt");
    }
    void golden() {
        QFETCH(BillOptions, o);
        QFETCH(QString, expected);
        Sandbox sb;
        billingSchool();
        const QByteArray got = printToFile(sb, o);
        // When rewriting, the row ends after the write and compares nothing, so such a run says
        // nothing about whether the output was right. A file that cannot be written fails the row.
        if (qEnvironmentVariableIsSet("QM_UPDATE_EXPECTED")) {
            QFile f(fixturePath(QStringLiteral("reports/expected/billing/") + expected));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(got);
            return;
        }
        QCOMPARE(QString::fromUtf8(got), QString::fromUtf8(billingExpected(expected)));
    }

    // A family billed to both parents: two pages, the first to the first parent, the second to
    // the second, both with the notes; the first page exactly as the office's own sample bill.
    void billToBothParents() {
        Sandbox sb;
        billingSchool();
        BillOptions o;
        o.start = o.end = QStringLiteral("12");
        o.siblings = true;
        o.message = QStringLiteral("Please call the office with any question about this bill.");
        const QStringList lines = trimmedLines(QString::fromUtf8(printToFile(sb, o)));
        // The sample page is kept with plain line feeds and trimmedLines() splits at CR LF, so the
        // line ends are converted first; without that the whole page would be a single line.
        const QStringList page = trimmedLines(QString::fromUtf8(billingExpected(QStringLiteral("bill_both_parents_page.txt"))).replace(u'\n', QStringLiteral("\r\n")));
        // The last item is left out on both sides, being the empty one after the final line end. A
        // page of 60 ended lines splits into 61 items, so 60 are compared and the second page
        // starts at item 60.
        QCOMPARE(lines.mid(0, page.size() - 1), page.mid(0, page.size() - 1));
        const QStringList second = lines.mid(page.size() - 1);
        // The list's contains() wants a whole line to match, so this fixes the columns of the
        // address on the left and of the note on the right, not merely their words.
        QVERIFY(second.contains(QStringLiteral("            DOE, MARTHA                           bills are being sent to both")));
        QVERIFY(second.contains(QStringLiteral("            12 Cedar~Court                        parents.  Please make payment")));
    }

    // The amount due of a billing period by the plan's instalment rule.
    void amountDueThisCycle_data() {
        QTest::addColumn<QString>("plan");
        QTest::addColumn<int>("period");
        QTest::addColumn<qint64>("tuition");
        QTest::addColumn<qint64>("fees");
        QTest::addColumn<qint64>("pastYears");
        QTest::addColumn<qint64>("paid");
        QTest::addColumn<qint64>("due");
        // Amounts are in cents. Plan M has twelve instalments: 120000 / 12 = 10000 a period, so
        // 30000 is due by period 3, less the 20000 paid, which leaves 10000.
        QTest::newRow("M period 3") << "M" << 3 << qint64(120000) << qint64(0) << qint64(0) << qint64(20000) << qint64(10000);
        QTest::newRow("M period 12: all") << "M" << 12 << qint64(120000) << qint64(0) << qint64(0) << qint64(20000) << qint64(100000);
        QTest::newRow("M period 1, one paid") << "M" << 1 << qint64(120000) << qint64(0) << qint64(0) << qint64(10000) << qint64(0);
        QTest::newRow("M period 2, one paid") << "M" << 2 << qint64(120000) << qint64(0) << qint64(0) << qint64(10000) << qint64(10000);
        // Ten instalments over tuition and fees: 350000 * 4 / 10 = 140000, and the 25000 of past
        // years is added whole, which makes 165000.
        QTest::newRow("W period 4: past years in full") << "W" << 4 << qint64(300000) << qint64(50000) << qint64(25000) << qint64(0) << qint64(165000);
        // 100000 * 2 / 12 is 16666.67 and becomes 16667. Rounding a single instalment first would
        // give 8333 twice, or 16666, so the multiplication has to come before the rounding.
        QTest::newRow("thirds round once, half away") << "M" << 2 << qint64(100000) << qint64(0) << qint64(0) << qint64(0) << qint64(16667);
        QTest::newRow("one payment of twelve") << "M" << 1 << qint64(100000) << qint64(0) << qint64(0) << qint64(0) << qint64(8333);
        // Grants are negative fees: 120000 - 24000 = 96000, half of it by period 6 is 48000, and
        // the past years' 6000 makes 54000.
        QTest::newRow("Z spreads tuition less grants") << "Z" << 6 << qint64(120000) << qint64(-24000) << qint64(6000) << qint64(0) << qint64(54000);
        // The fees are due in full from the start: half the tuition, 50000, and all 10000 of the
        // fees make 60000.
        QTest::newRow("Y spreads the tuition alone") << "Y" << 5 << qint64(100000) << qint64(10000) << qint64(0) << qint64(0) << qint64(60000);
        // The instalments due stop at the plan's ten even in period 12: the full 100000 less 30000
        // paid leaves 70000. Twelve tenths would ask for 90000.
        QTest::newRow("period C past a 10-payment plan") << "T" << 12 << qint64(100000) << qint64(0) << qint64(0) << qint64(30000) << qint64(70000);
        QTest::newRow("U holds nothing back") << "U" << 2 << qint64(100000) << qint64(0) << qint64(0) << qint64(0) << qint64(100000);
        QTest::newRow("a digit plan holds nothing back") << "2" << 1 << qint64(100000) << qint64(0) << qint64(0) << qint64(0) << qint64(100000);
        QTest::newRow("period 0: the balance") << "Q" << 0 << qint64(100000) << qint64(0) << qint64(0) << qint64(25000) << qint64(75000);
        // 100000 less 110000 paid would be -10000; the amount due stops at zero and never turns
        // into a credit.
        QTest::newRow("overpaid: nothing") << "A" << 3 << qint64(100000) << qint64(0) << qint64(0) << qint64(110000) << qint64(0);
    }
    void amountDueThisCycle() {
        QFETCH(QString, plan);
        QFETCH(int, period);
        QFETCH(qint64, tuition);
        QFETCH(qint64, fees);
        QFETCH(qint64, pastYears);
        QFETCH(qint64, paid);
        QFETCH(qint64, due);
        AccountFields f;
        f.plan = plan;
        f.tuition = tuition;
        f.fees[0] = fees;
        f.pastYears = pastYears;
        f.payments = {paid};
        f.paymentDates = {0};
        // The rule takes the fields and the totals made from them, so both must come from the same
        // account or the amount paid and the balance would not fit the plan.
        QCOMPARE(AmountDueThisCycle(f, accountTotalsOf(f, f.tuition), period), Cents(due));
    }

    // The message as the bills and the statements cut it: at the lines as typed, a long one at
    // its last blank by column 78.
    void messageLines_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("lines");
        const QString words = QStringLiteral("Tuition is due on the first of the month; payments received after the tenth carry a charge.");
        QTest::newRow("short, line ends kept") << "One\ntwo" << QStringList{"One", "two"};
        // "tenth" ends at column 75 and the next blank after that one is at column 82, beyond 78,
        // so the cut falls at index 75. That blank is dropped, which is why the second line starts
        // at 76.
        QTest::newRow("long, at the last blank by 78") << words << QStringList{words.left(75), words.mid(76)};
        const QString early = QStringLiteral("Short line\n") + words;
        QTest::newRow("a line end early breaks there") << early << QStringList{"Short line", words.left(75), words.mid(76)};
        const QString typed = QStringLiteral("Thank you for your support of Harrowgate Hill this year.  Please keep\n"
                                             "this statement with your tax records.");
        QTest::newRow("two typed lines stay two") << typed << typed.split(u'\n');
        // A run of 90 characters without a blank has no place to break and comes out whole, though
        // longer than 78.
        const QString noBlank = QString(90, u'x');
        QTest::newRow("no blank from 40 to 78") << noBlank << QStringList{noBlank};
    }
    void messageLines() {
        QFETCH(QString, text);
        QFETCH(QStringList, lines);
        QCOMPARE(billMessagePrintLines(text), lines);
    }

    // A box of blanks, the placeholder and nothing are no message; what was read saves back whole.
    void messageText() {
        QVERIFY(!isBillMessage(QString()));
        QVERIFY(!isBillMessage(QStringLiteral("   \n  ")));
        QVERIFY(!isBillMessage(noMessagePlaceholder()));
        QVERIFY(isBillMessage(QStringLiteral("  x")));
        const QStringList lines{QStringLiteral("First line  "), QString(), QStringLiteral("  third")};
        // Trailing blanks, leading blanks and an empty line in the middle must all survive the way
        // into the box and back.
        QCOMPARE(billMessageLinesOf(billMessageBoxText(lines)), lines);
        // Empty lines at the end are dropped, unlike those in the middle. The parentheses keep the
        // macro from taking the comma in the braces for one between its own arguments.
        QCOMPARE(billMessageLinesOf(QStringLiteral("a\nb\n\n\n")), (QStringList{"a", "b"}));
    }

    // Plan "U": the question shows the account; an answer the amount check refuses is asked
    // again.
    void manualAmountQuestion() {
        Sandbox sb;
        billingSchool();
        BillOptions o;
        o.start = o.end = QStringLiteral("5");
        // Three replies for two askings: 12.345 has a third decimal and is refused, MsgOk closes
        // the notice about it, and 99.50 answers the question when it comes again.
        o.answers = {QStringLiteral("12.345"), MsgOk, QStringLiteral("99.50")};
        const QString text = QString::fromUtf8(printToFile(sb, o));
        QVERIFY(text.contains(QStringLiteral("with your check for    $99.50")));
        const QStringList asked = sb.prompts.texts();
        // The full text must turn up twice, once for each asking, with the same figures: 2,000.00
        // tuition and 25.00 penalties make 2,025.00, and with nothing paid the balance is the
        // same.
        QCOMPARE(asked.count(QStringLiteral("Dunmore, Pip - Dunmore, Hugh\n\n2,000.00 tuition\n.00 fees/grants     .00 past years     25.00 penalties\n"
                                            "2,025.00 total     .00 paid\n\n2,025.00 balance\n\nEnter amount due")),
                 2);
        QCOMPARE(sb.prompts.log.first().title, QStringLiteral("QEP - manual entry"));
    }

    // Accounts read to the cent, bill-to lines never taken from the account before.
    void accountsRead() {
        Sandbox sb;
        billingSchool();
        const TuitionAccounts accounts(qep().BillsPath, qep().DataPath, QStringLiteral("98"));
        QCOMPARE(accounts.count(), 12);
        const BillingAccount a = accounts.read(9);
        QCOMPARE(a.fields.tuition, Cents(12345678));
        // 123,456.78 less two payments of 10,000.00 leaves 103,456.78, exact to the cent because
        // the amounts are whole cents.
        QCOMPARE(a.totals.balance, Cents(12345678 - 1000000 - 1000000));
        QCOMPARE(accounts.read(6).fields.billTo, QStringLiteral("7"));
        QCOMPARE(BuildBillToLines(QStringLiteral("7"), accounts.read(12).studentRecord).value(0), QStringLiteral("NO BILL"));
        // The bill-to lines come back as seven items even when one alone has text, so a caller can
        // rely on the count.
        QCOMPARE(BuildBillToLines(QStringLiteral("3"), accounts.read(12).studentRecord),
                 (QStringList{"same bill to both parents", {}, {}, {}, {}, {}, {}}));
        QCOMPARE(BuildBillToLines(QStringLiteral("2"), accounts.read(12).studentRecord).value(0), QStringLiteral("DOE, MARTHA").leftJustified(30));
        // A record never written is zero bytes: no bill-to, nothing owed.
        const BillingAccount blank = accounts.read(3);
        QCOMPARE(billToCode(blank.fields.billTo), 0);
        QCOMPARE(blank.totals.total, Cents(0));
        // Number 40 lies past the twelve accounts; reading it gives an account without charges,
        // not an error.
        QCOMPARE(accounts.read(40).totals.total, Cents(0));
        // An amount too wide for its field is shown as asterisks over the full width: -10000.00
        // needs 9 characters and has 8.
        QCOMPARE(moneyIn(-1000000, QStringLiteral("#####.00"), 8), QStringLiteral("********"));
        // With its sign and comma $10,000.00 takes 10 characters, one more than the field's 9.
        QCOMPARE(moneyIn(1000000, QStringLiteral("$##,###.00"), 9), QStringLiteral("*********"));
        // Zero has no digit before the point, and the dollar sign moves up against it.
        QCOMPARE(moneyIn(0, QStringLiteral("$##,###.00"), 9), QStringLiteral("     $.00"));
    }

    // A missing file is named by the error the screen shows; nothing is created.
    void missingFilesAreNotCreated() {
        Sandbox sb;
        setBillingFixtureItems();
        // The folder is made so that the file is what is missing, not the path to it.
        QDir().mkpath(QStringLiteral("bills"));
        try {
            TuitionAccounts accounts(qep().BillsPath, qep().DataPath, QStringLiteral("98"));
            QFAIL("opened a missing file");
        } catch (const QepError& e) {
            QCOMPARE(e.number(), 53);
        }
        QVERIFY(!QFileInfo::exists(QStringLiteral("bills/SBL.L98")));
    }

    // Labels on paper: ten rows a sheet one inch apart, the count and eject question; No keeps
    // the sheet and the next run goes on filling it.
    void labelsOnPaper_data() {
        QTest::addColumn<bool>("eject");
        QTest::newRow("eject") << true;
        QTest::newRow("keep the sheet") << false;
    }
    void labelsOnPaper() {
        QFETCH(bool, eject);
        Sandbox sb;
        billingSchool();
        // Twenty-three more accounts, each billed to its first parent.
        {
            // Both files are opened inside a block of their own, so they are closed again before
            // the report opens the accounts.
            RecordFile accounts(QStringLiteral("bills/SBL.L98"), StudentAccount::kLength);
            RecordFile data(QStringLiteral("data/SDF.L98"), StudentDataRecord::kLength);
            for (int n = 13; n <= 35; ++n) {
                StudentAccount a = billing_fixture::account(u'M', QStringLiteral("1"), 10000);
                accounts.write(n, a.raw());
                StudentDataRecord d;
                d.setText(StudentDataRecord::StudentName, QStringLiteral("Pupil %1").arg(n));
                d.setText(StudentDataRecord::Parent1Name, QStringLiteral("Parent %1").arg(n));
                data.write(n, d.raw());
            }
        }
        QPrinter& p = outputPrinter();
        // The printer is shared by the whole program, so the format and the file name must be set
        // before OpenOutput() starts the run on it.
        p.setOutputFormat(QPrinter::PdfFormat);
        const QString pdf = sb.path(QStringLiteral("labels.pdf"));
        p.setOutputFileName(pdf);
        BillOptions o;
        o.report = Report::Labels;
        o.end = QStringLiteral("35");
        BillingLabelState state;
        sb.prompts.answer(eject ? MsgYes : MsgNo);
        OpenOutput(QString(), DevicePaper, 8.5, 11);
        SetOutputFontSize(10);
        runReport(o, state, DevicePaper);
        // Accounts 1, 2, 4, 5, 8, 9, 10, 12 (two labels) and 13 to 35: 32 labels, 32 rows.
        QCOMPARE(state.LabelsPrinted, 32);
        QCOMPARE(state.placedRowTops.size(), 32);
        // Tops are in points, 72 to the inch, and start over after ten rows. Row 9 lies 648 below
        // the first, row 10 is back at the top of a new sheet, and row 31 is the second on the
        // fourth sheet.
        for (int r = 0; r < 32; ++r)
            QCOMPARE(state.placedRowTops[r], state.placedRowTops[0] + (r % 10) * 72);
        const QString question = QStringLiteral(" 32 labels printed.\nDo you wish to eject\nthe page from your printer?");
        QVERIFY(sb.prompts.texts().contains(question));
        QCOMPARE(sb.prompts.log.at(sb.prompts.texts().indexOf(question)).title, QStringLiteral("QEP - Bills"));
        // Keeping the sheet leaves the output run open, and that is what lets the next run print
        // on the same page.
        QCOMPARE(outputRunActive(), !eject);
        // 32 rows fill three sheets of ten and leave 2 on the fourth; ejecting sets the count back
        // to 0.
        QCOMPARE(state.LabelRowsOnPage, eject ? 0 : 2);
        if (!eject) {
            const double firstTop = state.placedRowTops[0];
            o.start = o.end = QStringLiteral("1");
            sb.prompts.answer(MsgYes);
            // Clears the recorded positions alone. The label count and the rows on the page stay,
            // so the next label is number 33 and lands in the third row, 2 * 72 = 144 below the
            // first.
            state.placedRowTops.clear();
            runReport(o, state, DevicePaper);
            QCOMPARE(state.placedRowTops, QList<double>{firstTop + 2 * 72});
            QVERIFY(sb.prompts.texts().contains(QStringLiteral(" 33 labels printed.\nDo you wish to eject\nthe page from your printer?")));
            QVERIFY(!outputRunActive());
        }
        QFile f(pdf);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        // Four sheets either way, since label 33 shares the fourth. The line end in the pattern
        // keeps the "/Type /Pages" entry out of the count. The file is complete only when the run
        // has ended, so the kept sheet is ejected above first.
        QCOMPARE(bytes.count("/Type /Page\n") + bytes.count("/Type /Page\r"), qsizetype(4));
        if (qEnvironmentVariableIsSet("QM_SHOTS_DIR") && eject)
            QFile::copy(pdf, qEnvironmentVariable("QM_SHOTS_DIR") + QStringLiteral("/billing_labels.pdf"));
    }

    // A bill and a master list on paper: the box lines are drawn in the line-drawing font.
    void billAndMasterListToPaper_data() {
        QTest::addColumn<int>("report");
        QTest::newRow("bill") << int(Report::Bills);
        QTest::newRow("master list") << int(Report::Master);
    }
    void billAndMasterListToPaper() {
        QFETCH(int, report);
        Sandbox sb;
        billingSchool();
        QPrinter& p = outputPrinter();
        p.setOutputFormat(QPrinter::PdfFormat);
        const QString pdf = sb.path(QStringLiteral("paper.pdf"));
        p.setOutputFileName(pdf);
        BillOptions o;
        o.report = Report(report);
        o.start = o.end = QStringLiteral("12");
        o.message = QStringLiteral("Please call the office with any question about this bill.");
        BillingLabelState state;
        OpenOutput(QString(), DevicePaper, 8.5, 11);
        // The font is chosen after the output is open. The substitutions installed in
        // initTestCase() replace this name, and the check on the PDF's bytes below looks for the
        // font that took its place.
        SetOutputFontName(QStringLiteral("MS LineDraw"));
        SetOutputFontSize(12);
        runReport(o, state, DevicePaper);
        // The PDF is finished when the run closes, so this must come before it is read. The label
        // test needs no such call, as its eject answer ends the run.
        CloseOutput();
        QFile f(pdf);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        // Account 12 is billed to both parents and so gives two bill pages, while its master list
        // takes one.
        QCOMPARE(bytes.count("/Type /Page\n") + bytes.count("/Type /Page\r"), qsizetype(report == int(Report::Bills) ? 2 : 1));
        QVERIFY(bytes.contains("DejaVuSansMono"));
        if (qEnvironmentVariableIsSet("QM_SHOTS_DIR"))
            QFile::copy(pdf, qEnvironmentVariable("QM_SHOTS_DIR") + (report == int(Report::Bills) ? QStringLiteral("/billing_bill.pdf")
                                                                                                   : QStringLiteral("/billing_master.pdf")));
    }
};

QTEST_MAIN(TestBillingPrintouts)
#include "tst_billing_printouts.moc"
