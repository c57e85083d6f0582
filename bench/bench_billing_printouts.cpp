// The tuition printouts of a full-size school (999 students, every one with an account, a few
// fees, a grant now and then and several payments): the bills of a billing period, the
// school-year statements and the master list, each to a text file and to paper (a PDF file).
// Every round writes a new file.
#include "base/record_file.h"
#include "billing/data/billing_files.h"
#include "billing/data/packed_date.h"
#include "billing/data/student_account.h"
#include "codelists/data/code_list_file.h"
#include "output/output_layer.h"
#include "reports/billing/billing_accounts.h"
#include "reports/billing/billing_printouts.h"
#include "students/data/student_data_record.h"
#include "bench_school.h"
#include "bench_support.h"
#include "test_support.h"
#include <QDir>
#include <QPrinter>
#include <QRandomGenerator>

using namespace qm;

namespace {
// The data rows carry these values as plain ints 0 to 2, and printouts() casts them back, so their
// order must match the names array in printouts_data().
enum class Printout { Bills, Statements, MasterList };
// One count sets the records written, the range printed and the totals checked, so a smaller
// school needs no other change.
const int kStudents = bench::schoolSize(999, 25);
}

// initTestCase() writes the school once and loads its accounts; each data row then prints from
// those same accounts through print(), so the rows differ only in printout and device.
class BenchBillingPrintouts : public QObject {
    Q_OBJECT
    std::unique_ptr<qm::test::Sandbox> sb;
    // Lent to each BillingRun as a raw pointer, so it has to outlive every print() call.
    std::unique_ptr<TuitionAccounts> accounts;
    // Never set back between rows or repeated rounds, which keeps every file name new.
    int round = 0;

    // Builds a fresh run, opens the output, prints one printout and closes again, so a timed round
    // covers the code list read and the finishing of the file as well as the pages.
    void print(Printout p, int device) {
        BillingRun run;
        run.accounts = accounts.get();
        run.range = PrintRange{QStringLiteral("1"), QString::number(kStudents), false};
        // Statements run with period 0; the bills and the master list share period 4.
        run.billingPeriod = p == Printout::Statements ? 0 : 4;
        run.dueDate = QStringLiteral("12/01/26");
        run.message = QStringLiteral("Payments received after the tenth of the month carry the late payment charge shown on your bill. "
                                     "Questions: call the business office.");
        run.codes = readBillingCodes(QStringLiteral("bills/BILLCOMM.L26"));
        qep().OptionCode = QStringLiteral("BLPB");
        // The PDF name is set before OpenOutput() because a QPrinter takes no new file name while
        // it is printing. On paper the counter rises twice: from 0, the PDF is billing1.pdf and
        // the name passed to OpenOutput() is billing2.txt.
        if (device == DevicePaper)
            outputPrinter().setOutputFileName(sb->path(QStringLiteral("billing%1.pdf").arg(++round)));
        OpenOutput(QStringLiteral("billing%1.txt").arg(++round), device, 8.5, 11);
        SetOutputFontName(QStringLiteral("MS LineDraw"));
        SetOutputFontSize(12);
        switch (p) {
        case Printout::Bills: BLPB(run); break;
        case Printout::Statements: BLPB2(run); break;
        case Printout::MasterList: printMasterList(run); break;
        }
        CloseOutput();
    }

private slots:
    void initTestCase() {
        installLineDrawFontSubstitutions();
        sb = std::make_unique<qm::test::Sandbox>();
        ProgramState& s = qep();
        bench::setSchoolAddressItems(s);
        s.setItem(3, QStringLiteral("26"));
        s.setItem(4, QStringLiteral("27"));
        s.setItem(61, QStringLiteral("past years"));
        s.setItem(62, QStringLiteral("penalties"));
        s.setItem(65, QStringLiteral("fees/grants"));
        s.DataPath = QStringLiteral("data\\");
        s.BillsPath = QStringLiteral("bills\\");
        QDir().mkpath(QStringLiteral("data/DOCS"));
        QDir().mkpath(QStringLiteral("bills"));
        QStringList codes;
        // Each line is a code letter, an amount seven characters wide and the description, so
        // shorter amounts are padded with blanks. Passing them through BillingCode stores them in
        // the form the class itself writes.
        for (const char* c : {"T4850.00Tuition, first child", "R 350.00Registration fee", "B 185.00Books and materials",
                              "G-500.00Parish scholarship", "L  25.00Late payment charge"})
            codes << BillingCode::fromLine(QLatin1String(c)).lineText();
        CodeListFile::writeLines(QStringLiteral("bills/BILLCOMM.L26"), codes);
        // The fixed seed gives the same school on every run, so timings can be compared.
        QRandomGenerator g(39);
        const char* const last[] = {"Ashdown", "Brill", "Corvane", "Dallow", "Ember", "Fitch", "Garrow", "Hale"};
        // Twenty plan codes; the bounded(20) that picks one below must follow the length of this
        // string.
        const char* const plans = "MNZTWYXQRLSKVAFU1234";
        {
            // Record n of both files belongs to student n. The inner block destroys both file
            // objects before TuitionAccounts is built on the same folders.
            RecordFile data(QStringLiteral("data/SDF.L26"), StudentDataRecord::kLength);
            RecordFile file(QStringLiteral("bills/SBL.L26"), StudentAccount::kLength);
            for (int n = 1; n <= kStudents; ++n) {
                using F = StudentDataRecord::Field;
                StudentDataRecord d;
                // The ", Pupil " in each name is the mark that printouts() counts in the text
                // files.
                d.setText(F::StudentName, QStringLiteral("%1, Pupil %2").arg(QLatin1String(last[g.bounded(8)])).arg(n));
                d.setText(F::Siblings, g.bounded(3) == 0 ? QStringLiteral("ONE BROTHER") : QString());
                d.setText(F::Parent1Name, QStringLiteral("Parent %1").arg(n));
                d.setText(F::Parent1Address, QStringLiteral("%1 Orchard Lane").arg(n));
                d.setText(F::Parent1City, QStringLiteral("Fernhollow"));
                d.setText(F::Parent1State, QStringLiteral("VT"));
                d.setText(F::Parent1Zip, QStringLiteral("05701"));
                d.setText(F::Parent2Name, QStringLiteral("Other parent %1").arg(n));
                d.setText(F::Class, QStringLiteral("29"));
                data.write(n, d.raw());
                StudentAccount a = StudentAccount::newAccount();
                a.setText(StudentAccount::BillingPlan, QString(QLatin1Char(plans[g.bounded(20)])));
                a.setText(StudentAccount::BillTo, QString::number(1 + g.bounded(3)));
                a.setText(StudentAccount::TuitionCode, QStringLiteral("T"));
                // Amounts are whole cents: 485000 is the 4850.00 of code T in the list above, and
                // the grant's -50000 is the -500.00 of code G.
                a.setAmount(StudentAccount::Tuition, 485000);
                a.setText(StudentAccount::feeCodeField(0), QStringLiteral("R"));
                a.setAmount(StudentAccount::feeAmountField(0), 35000);
                a.setText(StudentAccount::feeCodeField(1), QStringLiteral("B"));
                a.setAmount(StudentAccount::feeAmountField(1), 18500);
                if (g.bounded(5) == 0) {
                    a.setText(StudentAccount::feeCodeField(2), QStringLiteral("G"));
                    a.setAmount(StudentAccount::feeAmountField(2), -50000);
                }
                // The limit is drawn anew at each pass, so there is at least one payment and at
                // most six, with low counts more likely. Months run 9 to 12 and then start over: k
                // = 4 gives September 5.
                for (int k = 0; k < 1 + g.bounded(6); ++k) {
                    a.setPaymentDate(k, int16_t(packedFndn(9 + k % 4, 1 + k, 26)));
                    a.setPaymentAmount(k, 40000 + g.bounded(100));
                }
                // Comes after the tuition, fees and payments are set, so that the stored balance
                // can take them in.
                a.storeBalance();
                file.write(n, a.raw());
            }
        }
        // Built only now, when the files of year 26 are complete.
        accounts = std::make_unique<TuitionAccounts>(s.BillsPath, s.DataPath, QStringLiteral("26"));
        QPrinter& p = outputPrinter();
        p.setOutputFormat(QPrinter::PdfFormat);
    }
    // The accounts go before the sandbox whose school they were loaded from.
    void cleanupTestCase() {
        accounts.reset();
        sb.reset();
    }

    void printouts_data() {
        QTest::addColumn<int>("printout");
        QTest::addColumn<int>("device");
        const char* names[3] = {"bills", "statements", "master list"};
        for (int p = 0; p < 3; ++p) {
            QTest::addRow("%s to a text file", names[p]) << p << int(DeviceTextFile);
            QTest::addRow("%s to paper", names[p]) << p << int(DevicePaper);
        }
    }
    void printouts() {
        QFETCH(int, printout);
        QFETCH(int, device);
        // The body may run many times; clearing the log each time leaves only the last round's
        // messages for the checks below.
        QBENCHMARK {
            sb->prompts.log.clear();
            print(Printout(printout), device);
        }
        // Every student's account is on it.
        if (device == DevicePaper) {
            QVERIFY(outputState().PageCount >= 1);
            // Bills ask the amount due of some accounts on the way; the last message closes the run.
            const QString printed = bench::printedPdf({sb->prompts.texts().value(sb->prompts.texts().size() - 1)});
            // value() gives an empty text when nothing was logged, so a failure here can still be
            // reported.
            QVERIFY2(!printed.isEmpty(), qPrintable(sb->prompts.log.value(0).text));
            // A loose floor of 20 bytes a student: 19,980 bytes for 999.
            QVERIFY(QFileInfo(printed).size() > kStudents * 20);
        } else {
            QFile f(outputState().OutputFileName);
            QVERIFY(f.open(QIODevice::ReadOnly));
            const QByteArray text = f.readAll();
            // Either name will do, since a printout may show the student or the parent. The count
            // is case-sensitive, so "Other parent 5" does not add to "Parent ".
            QVERIFY2(text.count(", Pupil ") >= kStudents || text.count("Parent ") >= kStudents, text.left(400).constData());
        }
    }
};

QTEST_MAIN(BenchBillingPrintouts)
#include "bench_billing_printouts.moc"
