// The after-school bills of a full-size program: 999 children, each with hours on every one of
// the calendar's 185 days, a fee now and then and a few payments, printed as Full Bills (the
// hours by day, seven a line) to a text file and to paper (a PDF file). Every round writes a
// new file.
#include "afterschool/data/after_school_account.h"
#include "afterschool/data/after_school_student.h"
#include "attendance/data/day_date_calendar.h"
#include "base/record_file.h"
#include "billing/data/billing_files.h"
#include "billing/data/packed_date.h"
#include "codelists/data/code_list_file.h"
#include "output/output_layer.h"
#include "reports/billing/billing_accounts.h"
#include "reports/billing/billing_printouts.h"
#include "bench_school.h"
#include "bench_support.h"
#include "test_support.h"
#include <QDir>
#include <QPrinter>
#include <QRandomGenerator>

using namespace qm;

class BenchAfterSchoolPrintouts : public QObject {
    Q_OBJECT
    std::unique_ptr<qm::test::Sandbox> sb;
    // Declared after the sandbox, so it is also destroyed before it.
    std::unique_ptr<AfterSchoolAccounts> accounts;
    QStringList days;
    // Counts on through both rows of the test and is not reset, so no output name comes twice.
    int round = 0;
    const int children = qm::bench::schoolSize(999, 40);

    // One complete bill run, from the settings to the closed output. Reading the codes and
    // finishing the file are therefore part of the time taken.
    void print(int device) {
        BillingRun run;
        run.program = BillingProgram::AfterSchool;
        run.accounts = accounts.get();
        run.range = PrintRange{QStringLiteral("1"), QString::number(children), false};
        run.dueDate = QStringLiteral("12/01/26");
        run.message = QStringLiteral("After-school care is billed by the hours recorded each afternoon. Thank you for your prompt payment.");
        run.codes = readBillingCodes(QStringLiteral("bills/ASBILCOM.L26"));
        run.dayDates = days;
        run.periodsPerHour = 4;
        // The printer needs its file name before the output is opened. A paper round takes two
        // numbers, for example asp7.pdf here and asp8.txt in the call below.
        if (device == DevicePaper)
            outputPrinter().setOutputFileName(sb->path(QStringLiteral("asp%1.pdf").arg(++round)));
        OpenOutput(QStringLiteral("asp%1.txt").arg(++round), device, 8.5, 11);
        SetOutputFontName(QStringLiteral("MS LineDraw"));
        SetOutputFontSize(12);
        ASPB(run);
        CloseOutput();
    }

private slots:
    void initTestCase() {
        installLineDrawFontSubstitutions();
        // Comes before the folders and files below, whose paths are relative to the current
        // folder. print() reads the codes by the same relative path.
        sb = std::make_unique<qm::test::Sandbox>();
        ProgramState& s = qep();
        bench::setSchoolAddressItems(s);
        s.setItem(3, QStringLiteral("26"));
        s.setItem(59, QStringLiteral("4"));
        s.DataPath = QStringLiteral("data\\");
        s.BillsPath = QStringLiteral("bills\\");
        QDir().mkpath(QStringLiteral("data/DOCS"));
        QDir().mkpath(QStringLiteral("bills"));
        QStringList codes;
        // The accounts below charge E in their fee line, while G and M are just listed. Passing
        // each line through BillingCode writes it in the form the class itself gives.
        for (const char* c : {"E  40.00Enrichment fee", "G -25.00Sibling grant", "M  15.00Late pick-up"})
            codes << BillingCode::fromLine(QLatin1String(c)).lineText();
        CodeListFile::writeLines(QStringLiteral("bills/ASBILCOM.L26"), codes);
        // The loop ends on the number of days collected, not on a date. Saturdays and Sundays are
        // passed over and holidays are not: after Friday 09-04-2026 comes Monday 09-07-2026.
        for (QDate d(2026, 9, 1); days.size() < DayDateCalendar::kDaysInFile; d = d.addDays(1))
            if (d.dayOfWeek() <= 5)
                days << d.toString(QStringLiteral("MM-dd-yyyy"));
        // The fixed seed bills the same hours and payments in each run of the benchmark.
        QRandomGenerator g(42);
        const char* const last[] = {"Ashdown", "Brill", "Corvane", "Dallow", "Ember", "Fitch", "Garrow", "Hale"};
        {
            // Both record files live in this inner block, so they are closed before
            // AfterSchoolAccounts is built on them.
            RecordFile roster(QStringLiteral("data/ASDF.L26"), AfterSchoolStudent::kLength);
            RecordFile file(QStringLiteral("bills/ASBL.L26"), AfterSchoolAccount::kLength);
            // Record numbers start at 1, and n is used for the child and the account alike, which
            // is what ties the two together.
            for (int n = 1; n <= children; ++n) {
                using F = AfterSchoolStudent;
                F c = F::newChild();
                c.setText(F::StudentName, QStringLiteral("%1, Child %2").arg(QLatin1String(last[g.bounded(8)])).arg(n));
                c.setText(F::Parent1Name, QStringLiteral("Parent %1").arg(n));
                c.setText(F::Parent1Address, QStringLiteral("%1 Orchard Lane").arg(n));
                c.setText(F::Parent1City, QStringLiteral("Fernhollow"));
                c.setText(F::Parent1State, QStringLiteral("VT"));
                c.setText(F::Parent1Zip, QStringLiteral("05701"));
                c.setText(F::Parent2Name, QStringLiteral("Other parent %1").arg(n));
                // Each day gets a character with a code from 39 to 50. No day is left as
                // newChild() set it, so the hours by day are printed at full length.
                for (int day = 1; day <= AfterSchoolStudent::kDayCount; ++day)
                    c.setDayChar(day, QChar(35 + 4 + g.bounded(12)));
                roster.write(n, c.raw());
                using A = AfterSchoolAccount;
                A a = A::newAccount();
                a.setText(A::PaymentPlan, QStringLiteral("M"));
                a.setText(A::BillTo, QString::number(1 + g.bounded(3)));
                a.setAmount(A::HourlyRate, 550);
                a.setText(A::feeCodeField(0), QStringLiteral("E"));
                // The same amount as the 40.00 of code E in the list above, in hundredths.
                a.setAmount(A::feeAmountField(0), 4000);
                // The limit is drawn again at each check, not once per child. k = 0 passes
                // whatever is drawn and k = 8 can't, since the limit is at most 1 + 7, so an
                // account has 1 to 8 payments, with the high counts rare.
                for (int k = 0; k < 1 + g.bounded(8); ++k) {
                    // The month goes round from 9 to 12 while the day rises: 9/1, 10/2, 11/3,
                    // 12/4, then 9/5. Payments after the fourth are thus not in date order.
                    a.setPaymentDate(k, int16_t(packedFndn(9 + k % 4, 1 + k, 26)));
                    a.setPaymentAmount(k, 20000 + g.bounded(100));
                }
                file.write(n, a.raw());
            }
        }
        accounts = std::make_unique<AfterSchoolAccounts>(s.BillsPath, s.DataPath, QStringLiteral("26"), 4);
        // Set once for the whole class. print() changes just the file name.
        outputPrinter().setOutputFormat(QPrinter::PdfFormat);
    }
    void cleanupTestCase() {
        // The accounts go before the sandbox that holds the files they were built on.
        accounts.reset();
        sb.reset();
    }

    void fullBills_data() {
        QTest::addColumn<int>("device");
        QTest::newRow("to a text file") << int(DeviceTextFile);
        QTest::newRow("to paper") << int(DevicePaper);
    }
    void fullBills() {
        QFETCH(int, device);
        // QtTest may repeat the body as often as it needs for a steady time, which is why print()
        // has to find a new name itself.
        QBENCHMARK {
            print(device);
        }
    }
};

QTEST_MAIN(BenchAfterSchoolPrintouts)
#include "bench_afterschool_printouts.moc"
