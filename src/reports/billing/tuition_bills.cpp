// Tuition bills (a return portion and a portion to keep) and the school-year statements.
#include "afterschool/data/after_school_student.h"
#include "base/field_format.h"
#include "base/runtime_numbers.h"
#include "base/serial_dates.h"
#include "billing/data/packed_date.h"
#include "output/output_layer.h"
#include "platform/prompts.h"
#include "reports/billing/bill_message.h"
#include "reports/billing/billing_accounts.h"
#include "reports/billing/billing_print.h"
#include "reports/billing/billing_printouts.h"
#include "shell/checked_entry.h"
#include "shell/globals.h"

namespace qm {

namespace {
using billing_print::printLiteral;

// Bills and statements go to the accounts the options choose, in this order of tests.
bool billSelected(const BillingRun& run, const BillingAccount& a, Cents due) {
    // This test comes before the options, so an account whose bill-to code is 0 gets no page
    // whatever the office chose.
    if (billToCode(a.fields.billTo) == 0)
        return false;
    // Amounts are whole cents, so a balance of exactly one cent is still left out and 2 cents is
    // the least that counts as owing.
    if (run.who == 1 && a.totals.balance <= 1)
        return false;
    // "E" lets every plan through. Any other filter is compared with the first character of the
    // plan, and an empty filter selects no account at all.
    if (run.planFilter != u"E" && (run.planFilter.isEmpty() || a.fields.plan.left(1) != run.planFilter))
        return false;
    // This looks at what the cycle asks for, not at the balance, so an account that still owes can
    // be passed over in a period with nothing due. For plan "U" the office's own answer plays no
    // part here: it is asked for later, while the page prints.
    if (run.who == 2 && due <= 1)
        return false;
    return true;
}

// The picture counts in dollars, so the cents are divided by 100 first: 123456 goes in as 1234.56.
// The result is used in the prompt text alone; sums are kept in cents.
QString plainMoney(Cents c) { return FormatNumberPicture(double(c) / 100.0, QStringLiteral("##,###.00")); }

// Plan "U": the office types what this bill asks for; an empty answer or Cancel is nothing.
Cents askAmountDue(const BillingAccount& a, const QStringList& billTo, BillingProgram program) {
    const ProgramState& s = qep();
    const AccountFields& f = a.fields;
    // The after-school bill names the amounts with fixed words, while the tuition bill uses the
    // labels kept in the program's items 65, 61 and 62.
    const bool afterSchool = program == BillingProgram::AfterSchool;
    const QString fees = afterSchool ? QStringLiteral("fees/grants") : s.item(65);
    const QString past = afterSchool ? QStringLiteral("past amn't") : s.item(61);
    const QString penalty = afterSchool ? QStringLiteral("penalties") : s.item(62);
    // The prompt shows every figure the office needs to decide: tuition, fees, past years,
    // penalty, total, paid and balance. The first addressee line stands beside the name so that
    // the two copies for both parents can be told apart.
    const QString prompt = a.name().trimmed() + QStringLiteral(" - ") + billTo.value(0).trimmed() + QStringLiteral("\n\n")
                           + plainMoney(a.tuitionCharge) + QStringLiteral(" tuition\n") + plainMoney(a.totals.feesAndGrants) + u' '
                           + fees + QStringLiteral("     ") + plainMoney(f.pastYears) + u' ' + past + QStringLiteral("     ")
                           + plainMoney(f.penalty) + u' ' + penalty + u'\n' + plainMoney(a.totals.total)
                           + QStringLiteral(" total     ") + plainMoney(a.totals.paid) + QStringLiteral(" paid\n\n")
                           + plainMoney(a.totals.balance) + QStringLiteral(" balance\n\n") + QStringLiteral("Enter amount due");
    // Negative amounts are within the range, so a credit can be typed as well as a charge.
    const EntryCheck check = EntryCheck::money(-99999.99, 99999.99, QStringLiteral("Amount due"));
    // The question comes back until the answer is either blank or passes both the range check and
    // the parsing. There is no limit on the number of tries.
    for (;;) {
        const QString answer = prompts().input(prompt, QStringLiteral("QEP - manual entry"));
        if (answer.trimmed().isEmpty())
            return 0;
        qint64 cents = 0;
        if (acceptEntry(answer, check) && parseEntryNumber(answer, 2, cents))
            return cents;
    }
}

// The plan's sentence on the statement.
QString planSentence(const QString& plan) {
    // The sentences are wrapped as Latin-1 text when they are returned, so keep new ones free of
    // characters outside that set.
    static const std::pair<const char16_t*, const char*> sentences[] = {
        {u"M", "You will make 12 equal payments"},
        {u"N", "You will make 12 equal payments for tuition and fees but full payment of past years and penalties"},
        {u"Z", "You will make 12 equal payments of tuition and credits all other items will be paid in full."},
        {u"T", "You will make 10 equal payments"},
        {u"W", "You will make 10 equal payments for tuition and fees but full payment of past years and penalties"},
        {u"Y", "You will make 10 equal payments of tuition all other items will be paid in full."},
        {u"X", "You will make 10 equal payments of tuition and credits all other items will be paid in full."},
        {u"Q", "You will make 4 equal payments"},
        {u"R", "You will make 4 equal payments for tuition and fees but full past years and penalties."},
        {u"L", "You will make 4 equal payments of tuition and credits but the rest will be paid in full."},
        {u"S", "You will make 2 equal payments."},
        {u"K", "You will make 2 payments of tuition and credits but the rest will be paid in full."},
        {u"V", "You will make 2 payments of tuition and fees but past years and penalties will be paid in full."},
        {u"A", "You will pay the full amount due in a single payment."},
        {u"F", "This statement is for fees only - full amount due."},
        {u"U", "You will be billed manually."},
        {u"1", "You have chosen option 1 - pre-payment in full."},
        {u"2", "You have chosen option 2 - 11 automatic monthly payments from bank account."},
        {u"3", "You have chosen option 3 - Invoicing."},
        {u"4", "You have chosen option 4 - Payment by automatic credit card deduction."},
    };
    // The whole plan text must equal the code, unlike the plan filter, which looks at the first
    // character only. A plan such as "M2" would pass the filter "M" but find no sentence here.
    for (const auto& [code, sentence] : sentences)
        if (plan == QStringView(code))
            return QLatin1String(sentence);
    // Reached for an empty plan and for any code that is not in the table.
    return QStringLiteral("Warning - no method of payment selected - full amount due.");
}

// The statement's amounts: right-aligned in the picture's width; 0 reads ".00" as every other
// amount of the page does.
QString statementAmount(Cents c, const QString& picture) { return moneyIn(c, picture, int(picture.size())); }

// The three lines of the addressee beside which both parents' notes stand, and the notes.
QStringList addressBlock(const QStringList& to, int billCopy, bool statement) {
    // A copy number of 0 means a single bill; 1 and 2 are the two pages for both parents, and only
    // those carry the notes.
    const bool both = billCopy > 0;
    const QString indent(12, u' ');
    // Pads the address line to 50 columns so that the notes line up under each other. A longer
    // address line is not cut; its note simply starts further right.
    auto note = [&](const QString& line, const QString& text) {
        return both ? line.leftJustified(50, u' ') + text : line;
    };
    // Four lines come back in either case. For a single bill the first one is empty, so whatever
    // follows the address keeps its row on the page. An addressee with fewer than five parts is no
    // problem, since value() gives an empty text for a missing one.
    return {both ? QString(50, u' ') + QStringLiteral("Per your request, identical") : QString(),
            note(indent + to.value(0), QStringLiteral("bills are being sent to both")),
            note(indent + to.value(1), statement ? QStringLiteral("parents. Please make payment") : QStringLiteral("parents.  Please make payment")),
            note(indent + to.value(2).trimmed() + QStringLiteral(", ") + to.value(3) + QStringLiteral("  ") + to.value(4),
                 QStringLiteral("as is appropriate."))};
}

void printMessage(const QStringList& lines) {
    for (const QString& l : lines)
        printLiteral(l);
}

// Closes the tuition bill and the after-school bill; the statement ends without it.
void printFooter() {
    const ProgramState& s = qep();
    printLiteral(CenterIn80(s.item(1).trimmed() + u'/' + s.item(12).trimmed() + u'/' + s.item(13).trimmed() + QStringLiteral(", ")
                            + s.item(14) + u' ' + s.item(15)));
    printLiteral(CenterIn80(s.item(11)));
}

// Prints one whole page for one addressee: the portion to return, the tear line, then the portion
// to keep. The charges table is built once and printed in both portions, so the two cannot differ.
// The page is ended here, so the caller only has to call this once for each copy.
void printBillPage(const BillingRun& run, const BillingAccount& a, int billCopy, const QString& billTo, const QString& dueText) {
    const ProgramState& s = qep();
    const AccountFields& f = a.fields;
    for (const QString& l : schoolHeading())
        printLiteral(l);
    PrintLine(QString());
    printLiteral(QStringLiteral("PAYMENT DUE ") + dueText + QStringLiteral(" for >>  [") + numberText(a.number) + u' '
                 + a.name().trimmed() + (run.includeSiblings ? QStringLiteral(", ") + a.siblings().trimmed() : QString()) + u']');
    const QStringList table = chargesTable(a);
    for (const QString& l : table)
        printLiteral(l, true);
    // Plan "F" without tuition does without two blank lines: the one after the table in the upper
    // portion and the one before it in the lower portion.
    const bool feesOnly = f.plan == u"F" && f.tuition == 0;
    if (!feesOnly)
        PrintLine(QString());
    // The parts are kept in a list of their own because the address block and the plan "U" prompt
    // both need them.
    const QStringList to = BuildBillToLines(billTo, a.studentRecord);
    for (const QString& l : addressBlock(to, billCopy, false))
        printLiteral(l);
    PrintLine(QString());
    // For plan "U" the prompt appears here, with the heading and the address already sent to the
    // output. It is asked once per page, so an account with bills to both parents is asked twice
    // and each page can carry its own amount.
    const Cents due = f.plan == u"U" ? askAmountDue(a, to, BillingProgram::Tuition) : AmountDueThisCycle(f, a.totals, run.billingPeriod);
    printLiteral(QStringLiteral("Please return this portion to the address above, with your check for ")
                     + moneyIn(due, QStringLiteral("$##,###.00"), 9),
                 true);
    printLiteral(QStringLiteral("made payable to ") + s.item(1).trimmed() + u'.', true);
    PrintLine(QStringLiteral("- - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - -"));
    PrintLine(QString(22, u' ') + QStringLiteral("Keep this portion for your records."));
    PrintLine(QString());
    printLiteral(f.billComment);
    PrintLine(QString());
    if (billCopy > 0) {
        PrintLine(QStringLiteral("Per your request, identical bills are being sent to both parents.  Please make"));
        PrintLine(QStringLiteral("payment as is appropriate."));
    }
    // The message of the run goes only into the portion the family keeps, and brings its own blank
    // line, so a run without one leaves no gap.
    if (isBillMessage(run.message)) {
        PrintLine(QString());
        printMessage(billMessagePrintLines(run.message));
    }
    if (!feesOnly)
        PrintLine(QString());
    for (const QString& l : table)
        printLiteral(l, true);
    // The details are left out together with their heading when there is neither a fee total nor a
    // payment total to explain.
    if (a.totals.feesAndGrants != 0 || a.totals.paid != 0) {
        PrintLine(QStringLiteral("Details as follows:"));
        PrintLine(QString());
        if (a.totals.feesAndGrants != 0) {
            printLiteral(s.item(65).trimmed() + u':');
            for (std::size_t k = 0; k < f.fees.size(); ++k) {
                // A slot is unused only when its code is blank and its amount is 0. A code with no
                // amount still prints, and so does an amount without a code.
                if (f.feeCodes[k] <= QStringLiteral(" ") && f.fees[k] == 0)
                    continue;
                printLiteral(QString(5, u' ') + moneyIn(f.fees[k], QStringLiteral("##,###.00 "), 10)
                             + codeDescription(run.codes, f.feeCodes[k]));
            }
            PrintLine(QString());
        }
        if (a.totals.paid != 0) {
            // The label fills the first cell of the row: 9 letters, 10 blanks and the bar make 20
            // columns, the same as a payment cell of 1 + 8 + 1 + 9 + 1. That is why the count
            // starts at 1.
            QString line = QStringLiteral("payments:") + QString(10, u' ') + u'│';
            int columns = 1;
            for (qsizetype k = 0; k < f.payments.size(); ++k) {
                if (f.payments[k] == 0)
                    continue;
                // The date is padded or cut to exactly 8 characters; a longer one would push the
                // bars out of line.
                line += u' ' + paymentDateText(f.paymentDates[k]).leftJustified(8, u' ', true) + u' '
                        + moneyIn(f.payments[k], QStringLiteral("##,###.00"), 9) + u'│';
                // Four cells of 20 columns fill an 80-column line. The first row therefore holds
                // the label and three payments, and each later row holds four payments from the
                // left margin.
                if (++columns == 4) {
                    printLiteral(line, true);
                    line.clear();
                    columns = 0;
                }
            }
            printLiteral(line, true);
        }
    }
    PrintLine(QString());
    printFooter();
    NewOutputPage();
}

// Prints the year's account as one page: addressee, plan sentence, charges, credits, payments and
// balance. Fees and grants are mixed in the account's slots, so they are first divided into two
// lists by sign and only then printed, charges before credits.
void printStatement(const BillingRun& run, const BillingAccount& a, int billCopy, const QString& billTo) {
    const ProgramState& s = qep();
    const AccountFields& f = a.fields;
    for (const QString& l : schoolHeading())
        printLiteral(l);
    PrintLine(QString());
    // The years with their century (a school year of the 1990s is not one of the 2090s).
    printLiteral(CenterIn80(QStringLiteral("TUITION STATEMENT - ") + FirstCalendarYear(s.item(3)) + u'-' + FirstCalendarYear(s.item(4))
                            + QStringLiteral(" SCHOOL YEAR")));
    PrintLine(QString());
    printLiteral(QStringLiteral("for >>  ") + numberText(a.number) + u' ' + a.name().trimmed()
                 + (run.includeSiblings ? QStringLiteral(", ") + a.siblings().trimmed() : QString()));
    PrintLine(QString());
    // The last argument picks the statement's wording of the note, which differs from the bill's
    // in its spacing.
    for (const QString& l : addressBlock(BuildBillToLines(billTo, a.studentRecord), billCopy, true))
        printLiteral(l);
    PrintLine(QString());
    PrintLine(QStringLiteral("Details as follows:"));
    PrintLine(QString());
    printLiteral(planSentence(f.plan));
    PrintLine(QString());

    // The blank at the end of this picture separates the amount from the text after it. The width
    // is taken from the picture's length, so the two pictures give 10 and 9 columns.
    const QString amount10 = QStringLiteral("##,###.00 ");
    const QString amount9 = QStringLiteral("##,###.00");
    const QString indent(13, u' ');
    auto describe = [&](const QString& code) { return codeDescription(run.codes, code); };
    // Picks the text for past years and penalty: the account's own code comes first, then the
    // label in the program's items, and the fixed wording only when both are blank.
    auto extraLabel = [&](const QString& code, int item, const QString& fallback) {
        if (code > QStringLiteral(" "))
            return describe(code);
        return s.item(item) > QStringLiteral(" ") ? s.item(item) : fallback;
    };
    // Every amount of the account is on one of the lines, so the totals add up to the balance:
    // charges are what is above 0, credits what is below.
    struct Entry {
        Cents amount;
        QString text;
    };
    QList<Entry> charges, credits;
    // Despite its name this puts nothing in order. It drops zero amounts and appends the others by
    // sign, so each list keeps the order of the calls below: past years, penalty, then the fee
    // slots.
    auto sort = [&](Cents amount, const QString& text) {
        if (amount > 0)
            charges.append({amount, text});
        else if (amount < 0)
            credits.append({amount, text});
    };
    sort(f.pastYears, extraLabel(f.pastYearsCode, 61, QStringLiteral("amount due from past years.")));
    sort(f.penalty, extraLabel(f.penaltyCode, 62, QStringLiteral("penalties")));
    for (std::size_t k = 0; k < f.fees.size(); ++k)
        sort(f.fees[k], describe(f.feeCodes[k]));

    // Tuition is printed by its own line and is not in the list, so the sum has to start from it.
    // With tuition 120000, a fee of 5000 and a grant of -20000, Total Charges reads 1,250.00 and
    // Total Credits 200.00.
    Cents printedCharges = a.tuitionCharge;
    // This line carries the "Charges:" label, so it prints even without tuition; then only the
    // description follows the label.
    printLiteral(QStringLiteral("Charges:     ") + (a.tuitionCharge > 0 ? statementAmount(a.tuitionCharge, amount10) : QString())
                 + describe(f.tuitionCode));
    for (const Entry& e : charges) {
        printedCharges += e.amount;
        printLiteral(indent + statementAmount(e.amount, amount10) + e.text);
    }
    // The blanks and the label together make 65 columns on each of the four total lines (49 + 16
    // here, 52 + 13 for Total Paid, 51 + 14 for Balance Due). Changing a label means changing its
    // blanks too, or the amounts no longer stand under each other.
    printLiteral(QString(49, u' ') + QStringLiteral("Total Charges:  ") + statementAmount(printedCharges, amount9));
    PrintLine(QString());
    if (!credits.isEmpty()) {
        Cents printedCredits = 0;
        // The label is as wide as the 13-column indent. It stands before the first entry only, and
        // the prefix then changes to the indent, which keeps the amounts in one column.
        QString prefix = QStringLiteral("Credits:     ");
        for (const Entry& e : credits) {
            // Credits are stored below 0, so subtracting them builds a positive total, and the
            // sign is turned for the printed line as well.
            printedCredits -= e.amount;
            printLiteral(prefix + statementAmount(-e.amount, amount10) + e.text);
            prefix = indent;
        }
        printLiteral(QString(49, u' ') + QStringLiteral("Total Credits:  ") + statementAmount(printedCredits, amount9));
        PrintLine(QString());
    }
    if (a.totals.paid != 0) {
        QString prefix = QStringLiteral("Payments:    ");
        for (qsizetype k = 0; k < f.payments.size(); ++k) {
            if (f.payments[k] == 0)
                continue;
            printLiteral(prefix + statementAmount(f.payments[k], amount9) + QStringLiteral(" paid on ")
                             + paymentDateText(f.paymentDates[k]).leftJustified(8, u' ', true),
                         true);
            prefix = indent;
        }
        printLiteral(QString(52, u' ') + QStringLiteral("Total Paid:  ") + statementAmount(a.totals.paid, amount9));
    }
    // The balance comes from the account's totals and is not added up from the printed lines, so a
    // new kind of amount must also be given a line above or the page will not add up.
    printLiteral(QString(51, u' ') + QStringLiteral("Balance Due:  ") + statementAmount(a.totals.balance, amount9));
    PrintLine(QString());
    if (isBillMessage(run.message)) {
        PrintLine(QString());
        printMessage(billMessagePrintLines(run.message));
    }
    NewOutputPage();
}

// --- The after-school bills -------------------------------------------------------------------

// Bills go to children the office bills: a named, active child with a parent to bill.
bool billableChild(const BillingAccount& a) {
    // All three conditions must hold: a bill-to code other than 0, a student record that is in
    // use, and no "@" anywhere in the name.
    return billToCode(a.fields.billTo) != 0 && !AfterSchoolStudent(a.studentRecord).isFree() && !a.name().contains(u'@');
}

// The after-school counterpart of billSelected. Here one cent of balance is enough to count as
// owing, and the amount due in the cycle is not looked at.
bool afterSchoolSelected(const BillingRun& run, const BillingAccount& a) {
    if (!billableChild(a))
        return false;
    if (run.planFilter != u"E" && (run.planFilter.isEmpty() || a.fields.plan.left(1) != run.planFilter))
        return false;
    // Owing: what is left after the payments (plan "U" is asked only for the bills it gets).
    return run.who != 1 || a.totals.balance > 0;
}

void printAfterSchoolHours(const BillingRun& run, const BillingAccount& a) {
    // One character stands for each day, and its distance from "#" is the number of periods
    // attended.
    const QString days = a.student[26];
    QString line = QStringLiteral(" │");
    int entries = 0;
    // Stops at the shorter of the day limit and the stored text, so a short text just means fewer
    // days.
    for (int d = 1; d <= AfterSchoolStudent::kDayCount && d <= days.size(); ++d) {
        const QChar c = days.at(d - 1);
        // "#" stands for zero periods, so that character and anything below it is a day without
        // attendance and gets no cell.
        if (hoursCharCode(c) <= hoursCharCode(u'#'))
            continue;
        line += billing_print::lettersIn(run.dayDates.value(d - 1), 5) + u':' + hoursInCell(c, run.periodsPerHour, 4) + u'│';
        // A cell is laid out as 5 + 1 + 4 + 1 = 11 columns. Seven of them and the two columns of
        // the opening bar make 79, so an eighth would not fit an 80-column line.
        if (++entries % 7 == 0) {
            printLiteral(line, true);
            line = QStringLiteral(" │");
        }
    }
    printLiteral(line, true);
    PrintLine(QString());
    // On an after-school account the tuition field holds the hourly rate, not a yearly amount.
    printLiteral(QString(18, u' ') + QStringLiteral("Days attended") + numberText(a.hours.days) + QStringLiteral("  Hours")
                 + numberText(a.hours.hours(run.periodsPerHour), false) + QStringLiteral("  Rate per hour $")
                 + moneyIn(a.fields.tuition, QStringLiteral("##.00"), 5));
    PrintLine(QString());
}

void printAfterSchoolDetails(const BillingRun& run, const BillingAccount& a) {
    const AccountFields& f = a.fields;
    if (a.totals.feesAndGrants != 0) {
        PrintLine(QStringLiteral("Fees/Grants:"));
        for (std::size_t k = 0; k < f.fees.size(); ++k) {
            if (f.feeCodes[k] <= QStringLiteral(" ") && f.fees[k] == 0)
                continue;
            printLiteral(moneyIn(f.fees[k], QStringLiteral("#,###.00 "), 9) + codeDescription(run.codes, f.feeCodes[k]));
        }
        PrintLine(QString());
    }
    if (a.totals.paid != 0) {
        PrintLine(QStringLiteral("Payments:"));
        QString line;
        int printed = 0;
        for (qsizetype k = 0; k < f.payments.size(); ++k) {
            if (f.payments[k] == 0)
                continue;
            // The opening bar is added only when a payment is there to follow it. The line
            // therefore stays empty after a full row, and the test after the loop then prints
            // nothing more.
            if (line.isEmpty())
                line = QStringLiteral(" │");
            // Only the first 5 characters of the date are kept. With the amount and the bar a cell
            // takes 15 columns, so five cells and the opening bar make 77.
            line += u' ' + paymentDateText(f.paymentDates[k]).left(5).rightJustified(5, u' ')
                    + moneyIn(f.payments[k], QStringLiteral("#,###.00"), 8) + u'│';
            if (++printed % 5 == 0) {
                printLiteral(line, true);
                line.clear();
            }
        }
        if (!line.isEmpty())
            printLiteral(line, true);
        PrintLine(QString());
    }
}

// Builds the after-school page in the same two portions as the tuition bill, with the amount in a
// box and the hours attended among the details. A quick bill ends at the tear line.
void printAfterSchoolBill(const BillingRun& run, const BillingAccount& a, int billCopy, int billTo, const QString& dueText) {
    const ProgramState& s = qep();
    const AccountFields& f = a.fields;
    // Item 60 is an extra line above the school heading, printed only when it holds more than
    // blanks.
    if (s.item(60) > QStringLiteral("!"))
        printLiteral(CenterIn80(s.item(60)));
    for (const QString& l : schoolHeading())
        printLiteral(l);
    PrintLine(QString());
    printLiteral(QStringLiteral("PAYMENT DUE ") + dueText + QStringLiteral(" for >>  [") + numberText(a.number) + u' ' + a.name().trimmed()
                 + (run.includeSiblings ? QStringLiteral(", ") + a.siblings().trimmed() : QString()) + u']');
    const QStringList table = chargesTable(a, BillingProgram::AfterSchool);
    for (const QString& l : table)
        printLiteral(l, true);
    PrintLine(QString());
    const QStringList to = BuildBillToLines(QString::number(billTo), a.studentRecord);
    for (const QString& l : addressBlock(to, billCopy, false))
        printLiteral(l);
    PrintLine(QString());
    // Plan "U": this copy's stub carries what the office answers for it.
    const Cents due = f.plan == u"U" ? askAmountDue(a, to, BillingProgram::AfterSchool) : std::max<Cents>(0, a.totals.balance);
    // The text is padded to 68 columns on all three lines so that the 11-column box closes
    // properly at column 79. The amount must stay 9 wide to fit between its sides. Outside plan
    // "U" it is never below 0, so a credit balance asks for nothing.
    const int stub = 68;
    printLiteral(QString(stub, u' ') + QStringLiteral("┌─────────┐"), true);
    printLiteral(QStringLiteral("Please return this portion to the address above, with your check for").leftJustified(stub, u' ') + u'│'
                     + moneyIn(due, QStringLiteral("##,###.00"), 9) + u'│',
                 true);
    printLiteral((QStringLiteral("made payable to ") + s.item(1).trimmed() + u'.').leftJustified(stub, u' ') + QStringLiteral("└─────────┘"),
                 true);
    QString tear;
    // 39 pairs and the closing blank give 79 columns, the width of the box line above.
    for (int i = 0; i < 39; ++i)
        tear += QStringLiteral(" -");
    printLiteral(tear + u' ', true);
    // Returns before the page is ended, so a quick bill leaves the current page open at this
    // point.
    if (run.quickBill)
        return;
    PrintLine(QString(24, u' ') + QStringLiteral("Keep this portion for your records."));
    if (billCopy > 0) {
        PrintLine(QStringLiteral("Per your request, identical bills are being sent to both parents.  Please make"));
        PrintLine(QStringLiteral("payment as is appropriate."));
    }
    if (isBillMessage(run.message)) {
        PrintLine(QString());
        printMessage(billMessagePrintLines(run.message));
    }
    // A line goes out either way, empty when there is no comment, so the table below keeps its
    // distance.
    printLiteral(f.billComment > QStringLiteral("!") ? f.billComment : QString());
    for (const QString& l : table)
        printLiteral(l, true);
    PrintLine(QString());
    PrintLine(QStringLiteral("Details as follows:"));
    PrintLine(QString());
    printAfterSchoolHours(run, a);
    printAfterSchoolDetails(run, a);
    printFooter();
    NewOutputPage();
}

// The range of the run: each account that qualifies gets its page or two. An error on one
// student is retried, skipped or given up for that student alone.
template <class PrintPage>
void forEachBill(const BillingRun& run, PrintPage printPage) {
    SetScreenWindowCaption(QStringLiteral("QEP - Bills - ") + qep().item(3));
    // The callback handles one account number at a time, and returning early from it only passes
    // over that account.
    billing_print::forEachOfRange(run, [&](int n) {
        const BillingAccount a = run.accounts->read(n);
        if (!billSelected(run, a, AmountDueThisCycle(a.fields, a.totals, run.billingPeriod)))
            return;
        // BillCopy is 0 for a single bill, 1 and 2 for the two of both parents.
        const QList<int> copies = billToCopies(a.fields.billTo);
        // The copy number also tells whom to address. Copies 1 and 2 give two pages with notes,
        // addressed to "1" and "2"; a list holding only 2 gives one page with copy 0, addressed to
        // "2".
        for (int copy : copies)
            printPage(a, copies.size() > 1 ? copy : 0, QString::number(copy));
    });
}
} // namespace

// The due date is brought to its printed form once, before the range starts, so every bill of the
// run shows the same text.
void BLPB(const BillingRun& run) {
    const QString dueText = normalizedDateText(run.dueDate, u'/');
    forEachBill(run, [&](const BillingAccount& a, int copy, const QString& billTo) { printBillPage(run, a, copy, billTo, dueText); });
}

// Runs its own loop instead of forEachBill because the accounts are chosen by afterSchoolSelected
// and the caption shows another year text.
void ASPB(const BillingRun& run) {
    const QString dueText = normalizedDateText(run.dueDate, u'/');
    SetScreenWindowCaption(QStringLiteral("QEP - Bills - ") + qep().ReportCardYearCode.str());
    billing_print::forEachOfRange(run, [&](int n) {
        const BillingAccount a = run.accounts->read(n);
        if (!afterSchoolSelected(run, a))
            return;
        const QList<int> copies = billToCopies(a.fields.billTo);
        for (int copy : copies)
            printAfterSchoolBill(run, a, copies.size() > 1 ? copy : 0, copy, dueText);
    });
}

// Writes the hours with as many decimals, up to three, as the width allows. With 4 periods to the
// hour, 3 periods give 0.750, then .75, padded to " .75" at width 4. With 3 to the hour, 5 periods
// give 1.667, which is too wide, and then 1.67.
QString hoursInCell(QChar hoursChar, int periodsPerHour, int width) {
    const int periods = hoursCharCode(hoursChar) - hoursCharCode(u'#');
    // A character below "#" or a zero rate gives an empty text without padding; the rate test also
    // prevents a division by zero.
    if (periods < 0 || periodsPerHour <= 0)
        return {};
    const double hours = double(periods) / periodsPerHour;
    QString t;
    for (int decimals = 3; decimals >= 0; --decimals) {
        t = QString::number(hours, 'f', decimals);
        // Zeros are taken off only behind a decimal point; otherwise 10 hours would shrink to 1.
        if (t.contains(u'.')) {
            while (t.endsWith(u'0'))
                t.chop(1);
            if (t.endsWith(u'.'))
                t.chop(1);
        }
        // The leading zero goes to save a column. Zero hours have already become a plain "0" by
        // now and keep it.
        if (t.startsWith(QStringLiteral("0.")))
            t.remove(0, 1);
        if (t.size() <= width)
            break;
    }
    // A number too wide even without decimals comes back whole, wider than asked, rather than cut
    // to a wrong value.
    return t.rightJustified(width, u' ');
}

// Statements go to the accounts that the same options would select for bills, but the run's due
// date is not printed on them.
void BLPB2(const BillingRun& run) {
    forEachBill(run, [&](const BillingAccount& a, int copy, const QString& billTo) { printStatement(run, a, copy, billTo); });
}

} // namespace qm
