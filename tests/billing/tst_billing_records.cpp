// Billing's stored formats and computations: packed payment dates and the journal names they
// give, the account and journal entry records byte for byte, money in cents, the locked save,
// payment and zeroing of an account, the codes list and the backup's file list.
#include "base/record_file.h"
#include "billing/data/account_cells.h"
#include "billing/data/account_store.h"
#include "billing/data/billing_backup.h"
#include "billing/data/billing_files.h"
#include "billing/data/packed_date.h"
#include "billing/data/payment_journal.h"
#include "billing/data/student_account.h"
#include "students/data/student_data_record.h"
#include "test_support.h"
#include <QDir>

using namespace qm;

namespace {
// Gives empty bytes when the fixture can't be opened, so a missing file shows up as a failed size
// or hex comparison in the calling test instead of an error here.
QByteArray fixtureBytes(const QString& name) {
    QFile f(test::fixturePath(QStringLiteral("billing/fixtures/") + name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Makes the folders on the way, so a test can name a file in a folder that doesn't exist yet, such
// as BILLS98/PAYMENTS.550 in a new sandbox. The bytes are on disk once f goes out of scope at the
// end.
void writeFileBytes(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    // A failed QVERIFY returns from this helper only; the calling test is marked failed but runs
    // on to its next line.
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Opens the file afresh by its path, so it sees what is stored under that name now. A RecordFile
// opened earlier may still hold an older file that has since been replaced, and
// savesRefuseAReplacedAccountsFile relies on that difference.
QByteArray fileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Account n of a fresh file holding the given accounts.
void writeAccounts(const QString& path, const QVector<StudentAccount>& accounts) {
    RecordFile f(path, StudentAccount::kLength);
    // Record numbers start at 1 and the vector at 0, so accounts[0] becomes the account of student
    // number 1.
    for (int i = 0; i < accounts.size(); ++i)
        f.write(i + 1, accounts[i].raw());
}

// Builds an account with one tuition amount and its payments in the slots from 0 up, all in cents.
// The sixteen slots are the limit for the list.
StudentAccount accountWith(Cents tuition, const QVector<Cents>& payments) {
    StudentAccount a = StudentAccount::newAccount();
    a.setText(StudentAccount::TuitionCode, QStringLiteral("T"));
    a.setAmount(StudentAccount::Tuition, tuition);
    for (int k = 0; k < payments.size(); ++k) {
        // Slot k is dated 09/(2+k)/26, so slot 0 gets 09/02/26 and a sixteenth payment 09/17/26,
        // still a real date. The cast loses nothing, as packed dates run from -10000 to 26524 and
        // fit in 16 bits.
        a.setPaymentDate(k, int16_t(packedFndn(9, 2 + k, 26)));
        a.setPaymentAmount(k, payments[k]);
    }
    // Must come after the amounts, because it stores the balance they give at this moment: tuition
    // 300000 with one payment of 50000 stores 250000. Tests that change an amount afterwards have
    // to store the balance again.
    a.storeBalance();
    return a;
}
} // namespace

// The tests share no fields, and those that write files make their own Sandbox, so they can run
// singly and in any order. Relative names such as "bills\\" resolve inside the current sandbox.
class TestBillingRecords : public QObject {
    Q_OBJECT
private slots:
    // ---- Packed dates ---------------------------------------------------------------------
    void packedDates_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("packed");
        // The range starts at -10000 and counts one per day, so its 36525 days end at 26524 and
        // the number fits a signed 16-bit field.
        QTest::newRow("first day of the range") << "01/01/00" << -10000;
        QTest::newRow("last day of the range") << "12/31/99" << 26524;
        // Year 00 counts as a leap year: 02/29 is 59 days after 01/01, and -10000 + 59 = -9941.
        QTest::newRow("leap day of year 00") << "02/29/00" << -9941;
        // The 97 years before it hold 97 * 365 + 25 leap days = 35430 days, and January to April
        // of 97 another 120, so -10000 + 35550 = 25550.
        QTest::newRow("05/01/97") << "05/01/97" << 25550;
        QTest::newRow("01/15/05") << "01/15/05" << -8159;
        // 8224 is 0x2020, the 16-bit value of two blank characters. It is also the number of a
        // real date, so decoding it has to give that date like any other.
        QTest::newRow("empty-slot mark's date") << "11/23/49" << 8224;
        QTest::newRow("dashes") << "05-01-97" << 25550;
    }
    void packedDates() {
        QFETCH(QString, text);
        QFETCH(int, packed);
        QCOMPARE(fnrn(text), packed);
        // Decoding writes slashes whichever separator was typed, hence the replacement for the row
        // with dashes.
        QCOMPARE(packedFnro(packed), QString(text).replace(u'-', u'/'));
        // Month and day come back with 100 added: 05/01/97 gives 105 and 101. The last two digits
        // therefore keep their leading zero when the number is turned into text.
        QCOMPARE(fnmm(packed), 100 + text.left(2).toInt());
        QCOMPARE(fndd(packed), 100 + text.mid(3, 2).toInt());
    }

    // Every date of the hundred two-digit years encodes to the next number and decodes to itself.
    void everyDateRoundTrips() {
        // Entry 0 is a filler so that the month number indexes the table directly. February stands
        // at 28 and is corrected in the loop.
        static const int days[] = {0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
        int expected = kFirstPackedDate;
        int count = 0;
        for (int yy = 0; yy <= 99; ++yy)
            for (int m = 1; m <= 12; ++m) {
                // Within the two-digit years every fourth one is a leap year, 00 included, with no
                // exception for centuries. That gives 25 leap days in the hundred years.
                const int last = m == 2 && yy % 4 == 0 ? 29 : days[m];
                for (int d = 1; d <= last; ++d) {
                    const QString text = QStringLiteral("%1/%2/%3").arg(m, 2, 10, QChar(u'0')).arg(d, 2, 10, QChar(u'0')).arg(yy, 2, 10, QChar(u'0'));
                    const int p = packedFndn(m, d, yy);
                    // Checks both directions at once: month, day and year to number, text to
                    // number, number to text, and number to year. Comparing with the running
                    // expected value also shows that no number is skipped or used twice, across
                    // month and year ends too.
                    if (p != expected || packedFnro(p) != text || fnrn(text) != p || packedFnry(p) != yy)
                        QFAIL(qPrintable(QStringLiteral("%1 gives %2, expected %3, back %4").arg(text).arg(p).arg(expected).arg(packedFnro(p))));
                    ++expected;
                    ++count;
                }
            }
        // expected has already moved one past the last date, so the range ends one below it. The
        // count is 100 * 365 + 25 = 36525.
        QCOMPARE(expected - 1, kLastPackedDate);
        QCOMPARE(count, 36525);
    }

    void journalNames_data() {
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("name");
        // The extension is the last three characters of the packed date written as a number: 25550
        // gives 550, and -8159 gives 159 without its sign.
        QTest::newRow("05/01/97") << "05/01/97" << "PAYMENTS.550";
        QTest::newRow("01/15/05") << "01/15/05" << "PAYMENTS.159";
        QTest::newRow("01/01/00") << "01/01/00" << "PAYMENTS.000";
        QTest::newRow("a leading zero") << "03/29/30" << "PAYMENTS.045"; // 1045
        // A positive number is written with a blank in front where a negative one has its minus.
        // With fewer than three digits that character falls within the last three, so 45 gives "
        // 45" while 1045 gives "045". Zero gives only two characters, " 0".
        QTest::newRow("small positive: its blank") << "07/03/27" << "PAYMENTS. 45"; // 45
        QTest::newRow("small negative: its sign") << "05/15/27" << "PAYMENTS.-4"; // -4
        QTest::newRow("zero") << "05/19/27" << "PAYMENTS. 0";
    }
    void journalNames() {
        QFETCH(QString, date);
        QFETCH(QString, name);
        QCOMPARE(journalFileName(fnrn(date)), name);
        // The folder part is the billing path followed by BILLS and the two-digit year, so this is
        // the full name under which a day's payments are kept.
        QCOMPARE(PaymentJournal::fileName(QStringLiteral("B\\"), QStringLiteral("97"), fnrn(date)), QStringLiteral("B\\BILLS97\\") + name);
    }
    // Dates a thousand days apart on one side of 01/01/00 share a journal name; the year's
    // folder keeps them apart.
    void thousandDaysApartShareAName() {
        // Each pair lies on one side of packed 0, which is 05/19/27, and has at least four digits.
        // Across 0 the digits run the other way (-400 ends in 400 but 600 in 600), and below 100
        // the blank or sign enters the name, so the rule doesn't hold there.
        for (int p : {-10000, -5000, 1000, 20000})
            QCOMPARE(journalNamePart(p), journalNamePart(p + 1000));
    }

    void typedDates_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QString>("normalized");
        QTest::newRow("short parts") << "5/1/97" << true << "05-01-97";
        QTest::newRow("dashes") << "12-31-99" << true << "12-31-99";
        // A four-digit year is brought down to its last two digits before packing, so 2000 becomes
        // year 00 and falls at the start of the range.
        QTest::newRow("four-digit year") << "1/1/2000" << true << "01-01-00";
        QTest::newRow("leap day of 00") << "02/29/00" << true << "02-29-00";
        // The day is checked against the month and year, not just against 31: 02/29 passes for
        // year 00 and is refused for 01.
        QTest::newRow("no leap day in 01") << "02/29/01" << false << "";
        QTest::newRow("month 13") << "13/01/97" << false << "";
        QTest::newRow("day 0") << "05/00/97" << false << "";
        QTest::newRow("letters") << "ab/cd/ef" << false << "";
        QTest::newRow("two parts") << "05/01" << false << "";
        QTest::newRow("empty") << "" << false << "";
    }
    void typedDates() {
        QFETCH(QString, typed);
        QFETCH(bool, valid);
        QFETCH(QString, normalized);
        bool ok = false;
        // Whether the text was a date is told by ok alone. The returned number means something
        // only when ok is true, since any number in the range, 0 and negatives included, is a real
        // date.
        const int p = packedDateOfTyped(typed, &ok);
        QCOMPARE(ok, valid);
        if (valid) {
            QCOMPARE(normalizedDateText(typed, u'-'), normalized);
            // The typed text and its normalized form must pack to the same number, so a screen may
            // replace what was typed by the normalized text without changing the date.
            QCOMPARE(p, fnrn(normalized));
        }
    }

    void telephones_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("back");
        QTest::newRow("ten digits") << "5550142260" << "(555)014-2260" << "5550142260";
        // Only a field of ten digits gets the brackets and hyphen. Anything else passes through
        // unchanged both ways, its blanks included, so a number already written with a hyphen, or
        // one that is too short, isn't damaged by showing and saving it.
        QTest::newRow("seven with hyphen") << "014-2260  " << "014-2260  " << "014-2260  ";
        QTest::newRow("blank") << "          " << "          " << "          ";
        QTest::newRow("nine digits after a blank") << " 555014226" << " 555014226" << " 555014226";
    }
    void telephones() {
        QFETCH(QString, field);
        QFETCH(QString, shown);
        QFETCH(QString, back);
        QCOMPARE(fnp(field), shown);
        QCOMPARE(fnunp(shown), back);
        // fne takes the separators out of a date, leaving six digits.
        QCOMPARE(fne(QStringLiteral("05/01/97")), QStringLiteral("050197"));
    }

    // ---- The account record ---------------------------------------------------------------
    // The fixture holds every field; reading and writing it are byte-exact both ways.
    void accountFixtureBothWays() {
        const QByteArray fixture = fixtureBytes(QStringLiteral("account.bin"));
        // Checked before the bytes are read as an account, so a missing or cut fixture stops the
        // test here.
        QCOMPARE(fixture.size(), StudentAccount::kLength);
        QVERIFY(StudentAccount::layout().isConsistent());
        QVERIFY(StudentAccount::layout().coversWholeRecord());
        const StudentAccount a(fixture);
        QCOMPARE(a.text(StudentAccount::BillingPlan), QStringLiteral("M"));
        QCOMPARE(a.text(StudentAccount::BillTo), QStringLiteral("2"));
        QCOMPARE(a.amount(StudentAccount::Tuition), Cents(485000));
        const Cents fees[6] = {35000, 18550, -50000, 0, 9525, 6000};
        // One character per fee in slot order. The fourth is a blank code with an amount of 0, and
        // the small g shows that the case of a code is kept.
        const char* codes = "RBg AX";
        for (int k = 0; k < 6; ++k) {
            QCOMPARE(a.text(StudentAccount::feeCodeField(k)), QString(QLatin1Char(codes[k])));
            QCOMPARE(a.amount(StudentAccount::feeAmountField(k)), fees[k]);
        }
        QCOMPARE(a.amount(StudentAccount::PastYearsAmount), Cents(123456));
        QCOMPARE(a.text(StudentAccount::PenaltyCode), QStringLiteral("L"));
        QCOMPARE(a.paymentDate(0), int16_t(fnrn(QStringLiteral("09/02/26"))));
        QCOMPARE(a.paymentAmount(1), Cents(40010));
        QCOMPARE(a.paymentDate(2), kEmptySlotMark);
        // Slot 3 carries the date 01/01/00, whose packed value is negative, so the field has to be
        // read as a signed number.
        QCOMPARE(a.paymentDate(3), int16_t(-10000));
        QCOMPARE(a.paymentAmount(15), Cents(1234));
        // Slot 2 is the first free one although slots 3 and 15 after it are in use. Free slots are
        // found by searching from the front, not by counting the payments.
        QCOMPARE(a.firstFreeSlot(), 2);
        QCOMPARE(a.text(StudentAccount::BillComment).trimmed(), QStringLiteral("Thank you, Ashdown family"));
        QCOMPARE(a.text(StudentAccount::OfficeComment).trimmed(), QStringLiteral("Called 10/14"));
        // 485000 tuition + 19075 fees (the grant of -50000 included) + 123456 from past years +
        // 2500 penalty = 630031. Payments are 40000 + 40010 + 1234 = 81244, which leaves a balance
        // of 548787.
        QCOMPARE(a.total(), Cents(630031));
        QCOMPARE(a.paid(), Cents(81244));
        QCOMPARE(a.storedBalance(), a.balance());

        // Built field by field, the same bytes.
        StudentAccount b = StudentAccount::newAccount();
        b.setText(StudentAccount::BillingPlan, QStringLiteral("M"));
        b.setText(StudentAccount::BillTo, QStringLiteral("2"));
        b.setText(StudentAccount::TuitionCode, QStringLiteral("T"));
        b.setAmount(StudentAccount::Tuition, 485000);
        for (int k = 0; k < 6; ++k) {
            b.setText(StudentAccount::feeCodeField(k), QString(QLatin1Char(codes[k])));
            b.setAmount(StudentAccount::feeAmountField(k), fees[k]);
        }
        b.setText(StudentAccount::PastYearsCode, QStringLiteral("P"));
        b.setAmount(StudentAccount::PastYearsAmount, 123456);
        b.setText(StudentAccount::PenaltyCode, QStringLiteral("L"));
        b.setAmount(StudentAccount::PenaltyAmount, 2500);
        b.setPaymentDate(0, int16_t(fnrn(QStringLiteral("09/02/26"))));
        b.setPaymentAmount(0, 40000);
        b.setPaymentDate(1, int16_t(fnrn(QStringLiteral("10/01/26"))));
        b.setPaymentAmount(1, 40010);
        // Slot 2 is left as newAccount made it, so its empty mark has to come from there for the
        // bytes to match. Slot 3 gets a date and no amount.
        b.setPaymentDate(3, int16_t(fnrn(QStringLiteral("01/01/00"))));
        b.setPaymentDate(15, int16_t(fnrn(QStringLiteral("12/31/99"))));
        b.setPaymentAmount(15, 1234);
        b.setText(StudentAccount::BillComment, QStringLiteral("Thank you, Ashdown family"));
        b.setText(StudentAccount::OfficeComment, QStringLiteral("Called 10/14"));
        // Last of the changes, since the balance is part of the record and the comparison below
        // covers its bytes as well.
        b.storeBalance();
        // Compared as spaced hex so that a failure shows which bytes differ.
        QCOMPARE(b.raw().toHex(' '), fixture.toHex(' '));

        // Through the screen's cells and back, unchanged.
        const QStringList cells = cellsOfAccount(a);
        QCOMPARE(cells.value(account_cells::paymentDateCell(0)), QStringLiteral("09/02/26"));
        // The empty mark must show as no text, not as 11/23/49, the date its number would decode
        // to. On the way back the empty cell has to become the mark again.
        QCOMPARE(cells.value(account_cells::paymentDateCell(2)), QString());
        QCOMPARE(cells.value(4), QStringLiteral("4850"));
        // Cell 8 is the amount of the second fee, 18550 cents, shown without its last zero. Cell
        // 12 below is that of the fourth fee.
        QCOMPARE(cells.value(8), QStringLiteral("185.5"));
        QCOMPARE(cells.value(12), QStringLiteral(" ")); // an amount of 0 is one blank
        QCOMPARE(accountOfCells(cells).raw().toHex(' '), fixture.toHex(' '));
    }

    // An account file of no bytes has no accounts; the first written is number 1.
    void emptyAccountFile() {
        test::Sandbox sb;
        RecordFile f(sb.path(QStringLiteral("SBL.L98")), StudentAccount::kLength);
        QCOMPARE(f.count(), 0);
        // append returns the number of the record it wrote, here the 1 that belongs to the first
        // student.
        QCOMPARE(f.append(StudentAccount::newAccount().raw()), 1);
        QCOMPARE(StudentAccount(f.read(1)).text(StudentAccount::BillTo), QStringLiteral("1"));
        // Slot 15 is the last of the sixteen. A new account needs the mark in its slots, because a
        // packed date of 0 would be a real date, 05/19/27.
        QCOMPARE(StudentAccount(f.read(1)).paymentDate(15), kEmptySlotMark);
    }

    // Money in cents: a tenth added ten times is exactly one, and the stored float gives back its cents.
    void moneyInCents_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<qint64>("cents");
        QTest::addColumn<QString>("shown");
        QTest::newRow("whole") << "1250" << qint64(125000) << "1250";
        QTest::newRow("seven characters") << "1250.00" << qint64(125000) << "1250";
        QTest::newRow("cents") << "19.99" << qint64(1999) << "19.99";
        // Amounts are shown without a leading zero and without closing zeros after the point: 25
        // cents is ".25" and 3750 cents is "37.5".
        QTest::newRow("below one") << ".25" << qint64(25) << ".25";
        QTest::newRow("grant") << "-500" << qint64(-50000) << "-500";
        QTest::newRow("a half") << "37.5" << qint64(3750) << "37.5";
        QTest::newRow("text after the number") << "150 cash" << qint64(15000) << "150";
        // Text that doesn't start with a number counts as 0 and raises no error.
        QTest::newRow("no number") << "abc" << qint64(0) << "0";
    }
    void moneyInCents() {
        QFETCH(QString, typed);
        QFETCH(qint64, cents);
        QFETCH(QString, shown);
        QCOMPARE(centsOfText(typed), cents);
        // The record stores amounts as single-precision floats, which can't hold most cents
        // exactly: 19.99 becomes about 19.9899998. Going back must round to the nearest cent, as
        // cutting off would give 1998.
        QCOMPARE(centsOfSingle(singleOfCents(cents)), cents);
        QCOMPARE(amountText(cents), shown);
    }
    void tenthsSumExactly() {
        QStringList cells;
        for (int c = 0; c < account_cells::kCount; ++c)
            cells << QStringLiteral(" ");
        // Cell 4 is the tuition, here 100 cents. The payments below are 10 cents each, so ten of
        // them cancel it exactly, where adding .1 as a binary fraction would leave a small
        // remainder.
        cells[4] = QStringLiteral("1");
        for (int k = 0; k < 10; ++k)
            cells[account_cells::paymentAmountCell(k)] = QStringLiteral(".1");
        const AccountTotals t = totalsOfCells(cells);
        // The date cells are still blank, so the total paid counts the amounts whether or not
        // their slots have a date.
        QCOMPARE(t.paid, Cents(100));
        QCOMPARE(t.balance, Cents(0));
        QCOMPARE(accountOfCells(cells).storedBalance(), Cents(0));
    }

    // ---- Plans, bill-to, codes ------------------------------------------------------------
    void plansAndBillTo() {
        QCOMPARE(billingPlans().size(), 21);
        QCOMPARE(planLabelOf(QStringLiteral("M")).value_or(QString()), QStringLiteral("12 equal payments"));
        QVERIFY(!planLabelOf(QStringLiteral("B")));
        // The lookup itself is case-sensitive, so a caller has to pass the letter already in
        // capitals.
        QVERIFY(!planLabelOf(QStringLiteral("m"))); // the cell upper-cases what is typed
        StudentDataRecord d;
        d.setText(StudentDataRecord::Parent1Name, QStringLiteral("Ines Achebe"));
        d.setText(StudentDataRecord::Parent1HomePhone, QStringLiteral("5550142260"));
        d.setText(StudentDataRecord::Parent2Name, QStringLiteral("Malik Achebe"));
        QCOMPARE(parentBlockOf(QStringLiteral("1"), d)->value(0), QStringLiteral("Ines Achebe"));
        // The block holds the parent's name at index 0 and the home telephone at index 5, already
        // formatted for display.
        QCOMPARE(parentBlockOf(QStringLiteral("1"), d)->value(5), QStringLiteral("(555)014-2260"));
        QCOMPARE(parentBlockOf(QStringLiteral("2"), d)->value(0), QStringLiteral("Malik Achebe"));
        QCOMPARE(parentBlockOf(QStringLiteral("3"), d)->value(0), QStringLiteral("Both parents billed"));
        // An x and a blank both mean that nobody is billed and still give a block to show. A value
        // outside the known ones, like 7 below, gives no block at all, so a caller has to test for
        // that before using it.
        QCOMPARE(parentBlockOf(QStringLiteral("x"), d)->value(0), QStringLiteral("No Bill"));
        QCOMPARE(parentBlockOf(QStringLiteral(" "), d)->value(0), QStringLiteral("No Bill"));
        QVERIFY(!parentBlockOf(QStringLiteral("7"), d));
    }

    // The codes list takes each comma item; a default amount keeps all seven characters.
    void codeChoices() {
        const QStringList lines{BillingCode{QStringLiteral("B"), QStringLiteral("1250.00"), QStringLiteral("Books")}.lineText(),
                                QStringLiteral("a  12.50Lab, second term"), QStringLiteral("A  99.00Activities")};
        const QVector<CodeChoice> c = codeChoicesOf(lines);
        // Three lines give four entries, as the comma in the description of the second line splits
        // it in two.
        QCOMPARE(c.size(), 4);
        // An entry is cut to eight characters, one for the code and seven for the amount, so the
        // description is left out.
        QCOMPARE(c[0].text, QStringLiteral("B1250.00"));
        QCOMPARE(defaultAmountOf(c, u'B').value_or(QString()), QStringLiteral("1250.00"));
        QCOMPARE(c[2].text, QStringLiteral("second t")); // the text after a comma is an entry of its own
        // The amount sits right-aligned in its seven characters, and the blanks in front are
        // dropped when it is handed out.
        QCOMPARE(defaultAmountOf(c, u'a').value_or(QString()), QStringLiteral("12.50"));
        QCOMPARE(defaultAmountOf(c, u'A').value_or(QString()), QStringLiteral("99.00")); // case counts
        QVERIFY(!defaultAmountOf(c, u'Z'));
        // A line is read as one character of code, seven of amount and at most 70 of description.
        // Anything longer is cut, and a line written from a code is filled to the full 78.
        QCOMPARE(BillingCode::fromLine(QString(90, u'x')).description.size(), 70);
        QCOMPARE(lines[0].size(), 78);
    }

    // Only the sixteen cycles name a message file.
    void billingCycles_data() {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("file");
        QTest::newRow("digit") << "3" << "BILLMES3.L";
        // Only the first character of the answer counts, so "12" means cycle 1.
        QTest::newRow("two characters: the first") << "12" << "BILLMES1.L";
        QTest::newRow("capital") << "F" << "BILLMESF.L";
        QTest::newRow("small letter as its capital") << "b" << "BILLMESB.L";
        QTest::newRow("past F") << "G" << "";
        QTest::newRow("path separator") << "\\x" << "";
        QTest::newRow("dot") << "..\\evil" << "";
        // A leading blank isn't skipped: the first character is the blank, so the answer names no
        // cycle even though a digit follows.
        QTest::newRow("blank") << " 3" << "";
        QTest::newRow("accented") << QStringLiteral("\u00e9") << "";
    }
    void billingCycles() {
        QFETCH(QString, answer);
        QFETCH(QString, file);
        const auto c = billingCycleOf(answer);
        // An answer that is no cycle gives no value, shown here as an empty name. Only one checked
        // digit or letter ever reaches the file name, so the typed text can't lead into another
        // folder.
        QCOMPARE(c ? billMessageBaseName(false, *c) : QString(), file);
    }

    // ---- The journal ----------------------------------------------------------------------
    void journalEntryFixture() {
        const PaymentEntry e = PaymentEntry::make(QStringLiteral("12"), QStringLiteral("150"), u'K', QStringLiteral("Check 2231"));
        QCOMPARE(e.raw().toHex(' '), fixtureBytes(QStringLiteral("entry.bin")).toHex(' '));
        const PaymentEntry back(fixtureBytes(QStringLiteral("entry.bin")));
        // The fields have fixed widths and are filled with blanks on the right: three characters
        // for the student number and eight for the amount. A caller that compares or shows them
        // has to trim them.
        QCOMPARE(back.studentNo(), QStringLiteral("12 "));
        QCOMPARE(back.amountText(), QStringLiteral("150     "));
        QCOMPARE(back.method(), QChar(u'K'));
        QCOMPARE(back.comment().trimmed(), QStringLiteral("Check 2231"));
        // An amount longer than its eight characters is cut on the right without an error, so
        // 123456789 is stored as 12345678. Its length has to be limited before the entry is made.
        QCOMPARE(PaymentEntry::make(QStringLiteral("5"), QStringLiteral("123456789"), u'C', QString()).amountText(),
                 QStringLiteral("12345678"));
    }

    // A journal whose last record was cut short: that record is no entry, and the next
    // append takes its place, whole.
    void tornJournalRecord() {
        test::Sandbox sb;
        const QString path = sb.path(QStringLiteral("BILLS98/PAYMENTS.550"));
        writeFileBytes(path, fixtureBytes(QStringLiteral("journal_torn.bin")));
        // The entries are 80 bytes long. The fixture holds two whole ones, 160 bytes, and the
        // beginning of a third, which isn't counted.
        QCOMPARE(PaymentJournal::read(path).size(), 2);
        const PaymentEntry e = PaymentEntry::make(QStringLiteral("31"), QStringLiteral("20"), u'V', QStringLiteral("Card by telephone"));
        // The new entry gets number 3 and starts at byte 160, over the cut one. Added at the plain
        // end of the file, it would be out of step with the 80-byte records and unreadable.
        QCOMPARE(PaymentJournal::append(path, e), 3);
        const QByteArray all = fileBytes(path);
        // Exactly three records: nothing of the cut one is left after the new entry.
        QCOMPARE(all.size(), 240);
        QCOMPARE(all.mid(160), e.raw());
        QCOMPARE(all.left(160), fixtureBytes(QStringLiteral("journal_torn.bin")).left(160));
        QCOMPARE(PaymentJournal::read(path).last().comment().trimmed(), QStringLiteral("Card by telephone"));
    }

    // The first payment of a year makes the journal folder.
    void appendMakesTheFolder() {
        test::Sandbox sb;
        const QString path = PaymentJournal::fileName(QStringLiteral("bills\\"), QStringLiteral("97"), fnrn(QStringLiteral("05/01/97")));
        // Only the billing folder itself exists beforehand. BILLS97 below it is left for append to
        // make.
        QDir().mkpath(sb.path(QStringLiteral("bills")));
        QCOMPARE(PaymentJournal::append(path, PaymentEntry::make(QStringLiteral("1"), QStringLiteral("5"), u'C', {})), 1);
        QVERIFY(QFileInfo::exists(sb.path(QStringLiteral("bills/BILLS97/PAYMENTS.550"))));
    }

    // ---- Writing under locks --------------------------------------------------------------
    // A save writes only what this screen changed: another machine's payment stays, and the
    // balance is that of the result.
    void saveMergesWithAnotherMachine() {
        test::Sandbox sb;
        const QString path = sb.path(QStringLiteral("SBL.L98"));
        const StudentAccount opened = accountWith(300000, {50000});
        writeAccounts(path, {opened, opened});
        RecordFile f(path, StudentAccount::kLength);
        // Taking the account through the cells and back gives the state the screen started from.
        // The edited account takes the same way, so the two differ only in what was typed, not in
        // how a value was converted.
        const StudentAccount shown = accountOfCells(cellsOfAccount(opened));
        // Meanwhile another machine records a payment into slot 2 of account 2.
        StudentAccount other = opened;
        other.setPaymentDate(1, int16_t(fnrn(QStringLiteral("10/01/26"))));
        other.setPaymentAmount(1, 25000);
        other.storeBalance();
        // Written after this screen took its copy, so record 2 in the file is now newer than
        // shown.
        f.write(2, other.raw());
        // This screen raised the tuition and wrote an office comment.
        QStringList cells = cellsOfAccount(opened);
        cells[4] = QStringLiteral("3100");
        cells[account_cells::OfficeComment] = QStringLiteral("Raised after review");
        // Only fields that differ between shown and the edited account, tuition and office
        // comment, are put into the record as it now stands in the file. Writing the edited
        // account whole would erase the other payment.
        const StudentAccount written = saveAccountEdits(f, 2, shown, accountOfCells(cells));
        const StudentAccount back(f.read(2));
        QCOMPARE(back.raw(), written.raw());
        QCOMPARE(back.amount(StudentAccount::Tuition), Cents(310000));
        QCOMPARE(back.paymentAmount(1), Cents(25000));
        QCOMPARE(back.text(StudentAccount::OfficeComment).trimmed(), QStringLiteral("Raised after review"));
        // Worked out from the merged record: 310000 tuition less the payments of 50000 and 25000
        // leaves 235000, a balance neither machine had on its screen.
        QCOMPARE(back.storedBalance(), Cents(310000 - 75000));
        QCOMPARE(StudentAccount(f.read(1)).raw(), opened.raw()); // the neighbour untouched
    }

    // A new account is written only when the file still ends before it.
    void newAccountNeverOverwrites() {
        test::Sandbox sb;
        const QString path = sb.path(QStringLiteral("SBL.L98"));
        writeAccounts(path, {accountWith(100, {})});
        RecordFile f(path, StudentAccount::kLength);
        StudentAccount mine = StudentAccount::newAccount();
        mine.setText(StudentAccount::BillComment, QStringLiteral("mine"));
        // The file holds one account, so number 2 is the next one and may be written.
        QVERIFY(addNewAccount(f, 2, mine));
        StudentAccount later = StudentAccount::newAccount();
        later.setText(StudentAccount::BillComment, QStringLiteral("made elsewhere first"));
        // Number 2 exists by now, so the call returns false and writes nothing. The caller has to
        // look at the result, as no error is raised.
        QVERIFY(!addNewAccount(f, 2, later));
        QCOMPARE(StudentAccount(f.read(2)).text(StudentAccount::BillComment).trimmed(), QStringLiteral("mine"));
        QCOMPARE(f.count(), 2);
    }

    // A payment goes to the slot free at the time of recording, the journal first; a retry
    // after the account could not be written does not journal again.
    void paymentJournalThenAccount() {
        test::Sandbox sb;
        const QString path = sb.path(QStringLiteral("SBL.L98"));
        const StudentAccount opened = accountWith(300000, {100000});
        writeAccounts(path, {opened});
        const StudentAccount shown = accountOfCells(cellsOfAccount(opened));
        PaymentRequest r;
        r.studentNo = 1;
        r.packedDate = int16_t(fnrn(QStringLiteral("05/01/97")));
        r.amountText = QStringLiteral("150");
        r.comment = QStringLiteral("Check 88");
        r.journalPath = sb.path(QStringLiteral("BILLS97/PAYMENTS.550"));
        // Remembers across calls which steps of this payment are done. The same object must be
        // passed to the retry, since a fresh one would journal the payment a second time.
        PaymentProgress progress;
        {
            // The account cannot be written: the entry stands, the account does not.
            RecordFile readOnly(path, StudentAccount::kLength, RecordFile::Mode::ReadOnly);
            try {
                recordPayment(readOnly, r, shown, shown, progress);
                QFAIL("the write should fail");
            } catch (const QepError& e) {
                // Step 2 is the writing of the account, so the error itself tells that the journal
                // entry was already made.
                QCOMPARE(e.step(), 2);
            }
        }
        QVERIFY(progress.journaled);
        QVERIFY(!progress.accountWritten);
        QCOMPARE(PaymentJournal::read(r.journalPath).size(), 1);
        // The file holds a single record, so its whole content can be read as one account.
        QCOMPARE(StudentAccount(fileBytes(path)).raw(), opened.raw());
        RecordFile f(path, StudentAccount::kLength);
        StudentAccount written;
        QCOMPARE(recordPayment(f, r, shown, shown, progress, &written), PaymentOutcome::Recorded);
        // Still one entry after two calls: the retry saw journaled set and went straight on to the
        // account.
        QCOMPARE(PaymentJournal::read(r.journalPath).size(), 1);
        // Slots count from 0, and slot 0 holds the first payment, so this one goes to slot 1. The
        // balance becomes 300000 - 100000 - 15000 = 185000.
        QCOMPARE(progress.slot, 1);
        QCOMPARE(written.paymentAmount(1), Cents(15000));
        QCOMPARE(written.paymentDate(1), r.packedDate);
        QCOMPARE(written.storedBalance(), Cents(300000 - 115000));
    }

    // An amount of 0 fills no slot's amount and journals nothing; a full account takes nothing.
    void zeroAmountAndFullAccount() {
        test::Sandbox sb;
        const QString path = sb.path(QStringLiteral("SBL.L98"));
        // Sixteen payments of 1000 cents fill every slot of the second account.
        QVector<Cents> sixteen(16, 1000);
        writeAccounts(path, {accountWith(50000, {}), accountWith(50000, sixteen)});
        RecordFile f(path, StudentAccount::kLength);
        PaymentRequest r;
        r.studentNo = 1;
        r.packedDate = int16_t(fnrn(QStringLiteral("05/01/97")));
        r.amountText = QString();
        r.journalPath = sb.path(QStringLiteral("BILLS97/PAYMENTS.550"));
        PaymentProgress p1;
        const StudentAccount shown1 = accountOfCells(cellsOfAccount(StudentAccount(f.read(1))));
        // An empty amount counts as 0. The call still reports Recorded and puts the date into the
        // first free slot, but makes no journal entry.
        QCOMPARE(recordPayment(f, r, shown1, shown1, p1), PaymentOutcome::Recorded);
        QVERIFY(!QFileInfo::exists(r.journalPath));
        QCOMPARE(StudentAccount(f.read(1)).paymentDate(0), r.packedDate);
        // Slot 0 now has a date but no amount and still counts as free, so the next payment would
        // go there.
        QCOMPARE(StudentAccount(f.read(1)).firstFreeSlot(), 0);
        r.studentNo = 2;
        r.amountText = QStringLiteral("10");
        // Each payment needs a progress of its own; p1 belongs to the finished one.
        PaymentProgress p2;
        const QByteArray before = f.read(2);
        const StudentAccount shown2 = accountOfCells(cellsOfAccount(StudentAccount(before)));
        // The free slot is looked for before the journal is written. In the other order a refused
        // payment would leave an entry with no account to match it.
        QCOMPARE(recordPayment(f, r, shown2, shown2, p2), PaymentOutcome::NoFreeSlot);
        QCOMPARE(f.read(2), before);
        QVERIFY(!QFileInfo::exists(r.journalPath));
    }

    // The accounts file replaced whole by another machine (a pack and sort renumbers it) after
    // it was opened here: every save refuses with the file-replaced error, writing neither the
    // new file nor the old copy, nor the journal, and lets the record's lock go.
    void savesRefuseAReplacedAccountsFile_data() {
        QTest::addColumn<QString>("save");
        QTest::newRow("edits") << "edits";
        QTest::newRow("new account") << "new";
        QTest::newRow("payment") << "payment";
        QTest::newRow("payment of 0") << "payment0";
        QTest::newRow("zeroing") << "zero";
    }
    void savesRefuseAReplacedAccountsFile() {
        QFETCH(QString, save);
        test::Sandbox sb;
        const QString path = sb.path(QStringLiteral("SBL.L98"));
        const StudentAccount opened = accountWith(300000, {100000});
        writeAccounts(path, {opened, opened});
        RecordFile f(path, StudentAccount::kLength);
        const QByteArray fileBefore = fileBytes(path);
        // From here on f still has the old file open, while the path leads to the new one. The
        // replacement holds the same bytes, so neither content nor length gives the change away.
        QVERIFY(test::replaceFileByRename(path));
        const StudentAccount shown = accountOfCells(cellsOfAccount(opened));
        QStringList cells = cellsOfAccount(opened);
        cells[4] = QStringLiteral("3100");
        const StudentAccount edited = accountOfCells(cells);
        PaymentRequest r;
        r.studentNo = 2;
        r.packedDate = int16_t(fnrn(QStringLiteral("05/01/97")));
        // A payment of 0 skips the journal but still writes a date into the account, so it needs
        // the same refusal and has a row of its own.
        r.amountText = save == QLatin1String("payment0") ? QString() : QStringLiteral("150");
        r.journalPath = sb.path(QStringLiteral("BILLS97/PAYMENTS.550"));
        PaymentProgress progress;
        try {
            if (save == QLatin1String("edits"))
                saveAccountEdits(f, 2, shown, edited);
            else if (save == QLatin1String("new"))
                addNewAccount(f, 3, StudentAccount::newAccount());
            else if (save == QLatin1String("zero"))
                zeroAccount(f, 2);
            else
                recordPayment(f, r, shown, shown, progress);
            QFAIL("the save wrote into a replaced file");
        } catch (const QepError& e) {
            QCOMPARE(e.number(), 75);
        }
        // The first check reads the new file through its path; the count and the record below are
        // read through f, from the old copy. Both must be as they were.
        QCOMPARE(fileBytes(path), fileBefore);
        QCOMPARE(f.count(), 2);
        QCOMPARE(f.read(2), opened.raw());
        // Record 3 is the number the new account asked for. A lock kept after the error would
        // block that record for other machines.
        QVERIFY(!f.isLocked(2) && !f.isLocked(3));
        QVERIFY(!QFileInfo::exists(r.journalPath));
        // The check for a replaced file comes before the journal entry. Otherwise the journal
        // would hold a payment whose account, after a renumbering, might be another student's.
        QVERIFY(!progress.journaled);
    }

    // ---- Zeroing --------------------------------------------------------------------------
    void zeroingFixture() {
        const StudentAccount before(fixtureBytes(QStringLiteral("zero_before.bin")));
        QCOMPARE(before.balance(), Cents(102500));
        StudentAccount a = before;
        a.zero();
        QCOMPARE(a.raw().toHex(' '), fixtureBytes(QStringLiteral("zero_after.bin")).toHex(' '));
        // After the first run the carried amount is all that the balance consists of, so carrying
        // it again gives the same record. An account zeroed twice therefore loses nothing.
        a.zero(); // a second run leaves it as the first did
        QCOMPARE(a.raw().toHex(' '), fixtureBytes(QStringLiteral("zero_after.bin")).toHex(' '));
    }
    void zeroingCarriesTheBalance_data() {
        QTest::addColumn<qint64>("tuition");
        QTest::addColumn<qint64>("paid");
        QTest::addColumn<qint64>("carried");
        QTest::newRow("paid in full") << qint64(300000) << qint64(300000) << qint64(0);
        // An overpayment is carried as a negative amount, a credit for the next year: 300000 -
        // 350000 = -50000.
        QTest::newRow("overpaid") << qint64(300000) << qint64(350000) << qint64(-50000);
        QTest::newRow("owing") << qint64(300000) << qint64(120050) << qint64(179950);
    }
    void zeroingCarriesTheBalance() {
        QFETCH(qint64, tuition);
        QFETCH(qint64, paid);
        QFETCH(qint64, carried);
        StudentAccount a = accountWith(tuition, {paid});
        a.zero();
        QCOMPARE(a.amount(StudentAccount::PastYearsAmount), Cents(carried));
        QCOMPARE(a.balance(), Cents(carried));
        // The stored balance is set to 0 while the balance worked out from the fields is the
        // carried amount. After zeroing, the two agree only when nothing was carried, so code that
        // needs the amount owed must work it out.
        QCOMPARE(a.storedBalance(), Cents(0));
    }

    // ---- Backup ---------------------------------------------------------------------------
    // Every "PAYMENTS." journal is found, names starting with 0 too, and the files come in
    // their order with the numbers their failures are reported by.
    void backupPlanFindsEveryJournal() {
        test::Sandbox sb;
        // Besides the files to be copied there are two that must stay out: NOTES.TXT, which is no
        // journal, and BILLMES3.L97, which belongs to another year.
        for (const char* name : {"BILLS98/PAYMENTS.000", "BILLS98/PAYMENTS.045", "BILLS98/PAYMENTS.550", "BILLS98/PAYMENTS. 45",
                                 "BILLS98/payments.-4", "BILLS98/NOTES.TXT", "BILLMES3.L98", "BILLMESF.L98", "BILLCOMM.L98",
                                 "SBL.L98", "data/SDF.L98", "data/STUDENT.L98", "BILLMES3.L97"})
            writeFileBytes(sb.path(QLatin1String(name)), QByteArray("x"));
        const QVector<BackupCopy> plan =
            backupPlan(BackupKind::Tuition, QString(), QStringLiteral("data\\"), QStringLiteral("98"), sb.path(QStringLiteral("out")));
        QStringList names;
        QVector<int> lines;
        for (const BackupCopy& c : plan) {
            names << QFileInfo(c.destination).fileName();
            lines << c.line;
            QVERIFY(QFileInfo::exists(c.source));
        }
        // Journals come first in character order, a blank before the digits and capitals before
        // small letters, which puts payments.-4 last although its prefix is matched without regard
        // to case. Message files without a counterpart on disk are simply not in the plan.
        QCOMPARE(names, (QStringList{"PAYMENTS. 45", "PAYMENTS.000", "PAYMENTS.045", "PAYMENTS.550", "payments.-4", "BILLMES3.L98",
                                     "BILLMESF.L98", "BILLCOMM.L98", "SBL.L98", "SDF.L98", "STUDENT.L98"}));
        QCOMPARE(lines, (QVector<int>{47, 47, 47, 47, 47, 56, 56, 64, 71, 78, 85}));
        QVERIFY(!backupOntoItsSource(plan));
        // Here the target is the data folder itself, so SDF.L98 and STUDENT.L98 would be copied
        // onto themselves. The source is given as a relative path and the target as a full one, so
        // the check has to compare the places they lead to, not their text.
        QVERIFY(backupOntoItsSource(
            backupPlan(BackupKind::Tuition, QString(), QStringLiteral("data\\"), QStringLiteral("98"), sb.path(QStringLiteral("data")))));
    }
};

// Runs on a QCoreApplication without a display. A test that makes a widget can't go into this
// program; it needs one started by QTEST_MAIN.
QTEST_GUILESS_MAIN(TestBillingRecords)
#include "tst_billing_records.moc"
