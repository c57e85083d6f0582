/*
 * Fills the billing part of the sample data folder: code lists, bill messages, one account per
 * student data record and a payment journal for each deposit day that received money. The constant
 * tables are written first. The loop over student numbers then reads the student data and roster
 * records, sets the charges, derives payments from the resulting total and saves the account under
 * the same number. Payments are also gathered by day and written as journals at the end, so both
 * places carry the same figures. The student data and roster files must be written before this
 * runs.
 */
#include "sample/sample.h"
#include "base/record_file.h"
#include "billing/data/billing_files.h"
#include "billing/data/packed_date.h"
#include "billing/data/payment_journal.h"
#include "billing/data/student_account.h"
#include "codelists/data/code_list_file.h"
#include "students/data/report_card_record.h"
#include "students/data/student_data_record.h"
#include <QDir>
#include <QFileInfo>
#include <QDate>
#include <QMap>

namespace qm::sample {

namespace {
// Amounts stay as text because the same string goes into the code list line and, through amountOf,
// becomes the cents charged to an account. A blank amount marks a balance that differs from one
// account to the next.
struct SampleCode {
    const char* code;
    const char* amount;
    const char* description;
};
// Row order matters: writeBilling picks tuition from rows 0 and 1 and fees from rows 2 to 5, 7 and
// 8 by index. A row inserted in the middle would charge the wrong code, so new ones belong at the
// end.
const SampleCode kTuitionCodes[] = {
    {"T", "4850.00", "Tuition, first child of the family"},
    {"U", "4200.00", "Tuition, brother or sister of an enrolled student"},
    {"R", " 350.00", "Registration fee"},
    {"B", " 185.00", "Books and materials"},
    {"S", " 120.00", "Science laboratory fee"},
    {"A", "  95.00", "Activities and clubs"},
    {"X", "  60.00", "Technology fee"},
    {"G", "-500.00", "Parish scholarship (grant)"},
    {"H", "-250.00", "Harrowgate Fund need-based grant"},
    {"P", "       ", "Balance carried from past years"},
    {"L", "  25.00", "Late payment charge"},
};
const SampleCode kAfterSchoolCodes[] = {
    {"D", "   5.50", "After-school care, per hour"},
    {"W", "  80.00", "Weekly rate, five afternoons"},
    {"M", "  15.00", "Late pick-up, per quarter hour"},
    {"E", "  40.00", "Enrichment club materials"},
    {"G", " -25.00", "Sibling grant"},
    {"P", "       ", "Balance from past years"},
};

// One string is one line of the message; the digit in the array name is the cycle character it is
// saved under in writeBilling.
const char* const kCycle0[] = {
    "Thank you for your support of Harrowgate Hill this year.  Please keep",
    "this statement with your tax records.",
};
const char* const kCycle1[] = {
    "Tuition for the 2026-27 school year is billed in the plan you chose at",
    "registration.  Payments may be made at the front office by check or cash,",
    "or by card over the telephone during office hours.",
    "",
    "Checks payable to Harrowgate Hill High School.  Please write the student's",
    "name on the memo line.",
};
const char* const kCycle2[] = {
    "A reminder: payments received after the 10th of the month carry the late",
    "payment charge shown on your bill.",
    "",
    "Families with a question about their balance may call the business office",
    "at (555) 014-2260, Monday to Friday, 8:00 to 3:30.",
};
const char* const kAfterSchool0[] = {
    "Thank you for a good year in the after-school program.  The hours of",
    "each day your child attended are listed below; please call the office",
    "at (555) 014-2260 with any question.",
};
const char* const kAfterSchool2[] = {
    "The after-school program closes at 6:00.  Pick-ups after closing time",
    "are charged as a late pick-up on the next bill.",
};
const char* const kAfterSchool1[] = {
    "After-school care is billed by the hours recorded each afternoon.",
    "Thank you for your prompt payment.",
};

struct Plan {
    QChar code;
    // Divides the account total, so it must be at least 1. The value 1 is treated apart: the whole
    // total is paid at once.
    int installments;
};
// Every plan the accounts screen offers, the common ones more often.
const Plan kPlans[] = {{u'M', 12}, {u'T', 10}, {u'T', 10}, {u'Q', 4}, {u'S', 2}, {u'A', 1}, {u'1', 1}, {u'2', 11}, {u'M', 12},
                       {u'N', 12}, {u'Z', 12}, {u'W', 10}, {u'Y', 10}, {u'X', 10}, {u'R', 4}, {u'L', 4}, {u'K', 2},
                       {u'V', 2}, {u'F', 1}, {u'U', 1}, {u'3', 1}, {u'4', 1}};

// The office's deposit days of the year so far.
struct PayDay {
    // The year has two digits; 2000 is added where a QDate is built, so 26 means 2026.
    int m, d, yy;
};
// Keep these in date order. Filtering by enrollment date preserves the order, and payment k is
// placed on the k-th remaining day.
const PayDay kPayDays[] = {{9, 2, 26}, {10, 1, 26}, {11, 2, 26}, {12, 1, 26}, {1, 4, 27}, {2, 1, 27}};
constexpr int kPayDayCount = int(sizeof kPayDays / sizeof kPayDays[0]);

void writeCodes(const QString& path, const SampleCode* codes, int n) {
    QStringList lines;
    for (int i = 0; i < n; ++i)
        lines << BillingCode{QLatin1String(codes[i].code), QLatin1String(codes[i].amount), QLatin1String(codes[i].description)}
                     .lineText();
    CodeListFile::writeLines(path, lines);
}

// The array is taken by reference so that its length is deduced. Lines are padded with blanks to
// the fixed message length and longer ones are cut, so an empty string becomes a full line of
// blanks.
template <size_t N>
void writeMessage(const QString& path, const char* const (&lines)[N]) {
    QStringList out;
    for (const char* l : lines)
        out << QString::fromLatin1(l).leftJustified(billing_files::kMessageLineLength, u' ', true);
    CodeListFile::writeLines(path, out);
}

Cents amountOf(const SampleCode& c) { return centsOfText(QLatin1String(c.amount)); }
} // namespace

void writeBilling(const QString& dataFolder) {
    // The random choices below share this generator, so adding, removing or moving a draw changes
    // what later accounts receive.
    QRandomGenerator g = seeded(24);
    const QDir dir(dataFolder);
    const QString yy = kYear1;
    writeCodes(dir.filePath(billing_files::TuitionCodes + yy), kTuitionCodes, int(std::size(kTuitionCodes)));
    writeCodes(dir.filePath(billing_files::AfterSchoolCodes + yy), kAfterSchoolCodes, int(std::size(kAfterSchoolCodes)));
    writeMessage(dir.filePath(billMessageBaseName(false, u'0') + yy), kCycle0);
    writeMessage(dir.filePath(billMessageBaseName(false, u'1') + yy), kCycle1);
    writeMessage(dir.filePath(billMessageBaseName(false, u'2') + yy), kCycle2);
    writeMessage(dir.filePath(billMessageBaseName(true, u'0') + yy), kAfterSchool0);
    writeMessage(dir.filePath(billMessageBaseName(true, u'1') + yy), kAfterSchool1);
    writeMessage(dir.filePath(billMessageBaseName(true, u'2') + yy), kAfterSchool2);

    RecordFile data(dir.filePath(StudentDataRecord::fileName(QString(), yy)), StudentDataRecord::kLength,
                    RecordFile::Mode::ReadOnly);
    RecordFile roster(dir.filePath(ReportCardRecord::fileName(QString(), yy)), ReportCardRecord::kLength,
                      RecordFile::Mode::ReadOnly);
    // Every record of the roster has its account, as the office sets one up on enrolment.
    const int accounts = data.count();
    RecordFile file(dir.filePath(StudentAccount::fileName(QString(), yy)), StudentAccount::kLength);
    // Keyed by packed date and filled across students, so each day's journal is opened once, with
    // its entries in student number order.
    QMap<int, QVector<PaymentEntry>> journals; // by payment day
    const char* const comments[] = {"", "", "Mailed", "Paid at the office", "Card by telephone"};
    for (int n = 1; n <= accounts; ++n) {
        // Record n of the student data, the roster and the account file is the same student;
        // numbering starts at 1.
        const StudentDataRecord sd(data.read(n));
        StudentAccount a = StudentAccount::newAccount();
        const ReportCardRecord rc(roster.read(n));
        // These records leave the loop before any random draw, so they do not shift the choices
        // made for the students after them.
        if (rc.isFree() || rc.gradeValue() == 0) {
            // A number freed before the year began, or a faculty member's record: an account
            // with nothing billed and no bill sent, since no parent is on file.
            a.setText(StudentAccount::BillTo, QStringLiteral("0"));
            file.write(n, a.raw());
            continue;
        }
        // A student enrolled during the year pays from the first deposit day after enrolling.
        const QString enrolled = enrollmentToShown(sd.text(StudentDataRecord::EnrollmentDate));
        // Six characters are read as month, day, year: 101526 becomes October 15, 2026, which
        // leaves the four deposit days from November 2 on. Any other length gives an invalid date,
        // and then no deposit day is dropped.
        const QDate since = enrolled.size() == 6 ? QDate(2000 + enrolled.mid(4, 2).toInt(), enrolled.left(2).toInt(), enrolled.mid(2, 2).toInt())
                                                 : QDate();
        QVector<PayDay> payDays;
        for (const PayDay& day : kPayDays)
            if (!since.isValid() || QDate(2000 + day.yy, day.m, day.d) >= since)
                payDays << day;
        const Plan plan = kPlans[g.bounded(int(std::size(kPlans)))];
        a.setText(StudentAccount::BillingPlan, QString(plan.code));
        // Of the 20 values, 0 to 14 bill to "1", 15 to 17 to "2" and 18 and 19 to "3". The draw
        // happens even without a second parent, when the answer is "1" regardless.
        const int who = g.bounded(20);
        // Only a family with a second parent on file is billed to that parent or to both.
        const bool secondParent = !sd.text(StudentDataRecord::Parent2Name).trimmed().isEmpty();
        a.setText(StudentAccount::BillTo, who < 15 || !secondParent ? QStringLiteral("1") : who < 18 ? QStringLiteral("2") : QStringLiteral("3"));
        // The coin is tossed only when the siblings field is filled in; about half of those
        // students get the lower tuition of row 1.
        const bool sibling = !sd.text(StudentDataRecord::Siblings).trimmed().isEmpty() && g.bounded(2) == 0;
        const SampleCode& tuition = kTuitionCodes[sibling ? 1 : 0];
        // A fees-only account owes no tuition.
        if (plan.code != u'F') {
            a.setText(StudentAccount::TuitionCode, QLatin1String(tuition.code));
            a.setAmount(StudentAccount::Tuition, amountOf(tuition));
        }
        // Next free fee slot, advanced by addFee so that the fees sit together without gaps. At
        // most five are used: two fixed, two optional and one grant.
        int fee = 0;
        auto addFee = [&](int code) {
            a.setText(StudentAccount::feeCodeField(fee), QLatin1String(kTuitionCodes[code].code));
            a.setAmount(StudentAccount::feeAmountField(fee), amountOf(kTuitionCodes[code]));
            ++fee;
        };
        addFee(2);
        addFee(3);
        if (g.bounded(3) == 0)
            addFee(4);
        if (g.bounded(2) == 0)
            addFee(5);
        // The else keeps the two grants exclusive: an account gets one of them or neither.
        if (g.bounded(8) == 0)
            addFee(7);
        else if (g.bounded(10) == 0)
            addFee(8);
        if (g.bounded(12) == 0) {
            a.setText(StudentAccount::PastYearsCode, QStringLiteral("P"));
            // Whole dollars from 50.00 to 449.00, held in cents.
            a.setAmount(StudentAccount::PastYearsAmount, Cents(100) * (50 + g.bounded(400)));
        }
        if (g.bounded(15) == 0) {
            a.setText(StudentAccount::PenaltyCode, QStringLiteral("L"));
            // The late charge of row L, 25.00, in cents. It is repeated here by hand, so a change
            // in the table must be made here too.
            a.setAmount(StudentAccount::PenaltyAmount, 2500);
        }
        if (g.bounded(6) == 0)
            a.setText(StudentAccount::BillComment, QStringLiteral("Thank you for your continued support of Harrowgate Hill."));
        if (g.bounded(10) == 0)
            a.setText(StudentAccount::OfficeComment, QStringLiteral("Called 10/14 about balance"));

        // Payments so far: the plan's installments on the deposit days, some families behind.
        const Cents total = a.total();
        // Rounded down to whole dollars: 5385.00 over 10 installments is 538.50, paid as 538.00.
        // The cents dropped are not added to a later payment.
        const Cents installment = (total / plan.installments / 100) * 100;
        // A plan of 12 is capped at the 6 deposit days and a plan of 4 stays at 4, then both are
        // limited to the days left after enrollment. With no day left this is 0, so payDays is not
        // indexed below.
        const int due = std::min(int(payDays.size()), plan.installments == 1 ? 1 : std::min(kPayDayCount, plan.installments));
        // One family in five is one or two payments behind, but not below zero: 4 due and 2 behind
        // gives 2 made.
        const int made = std::max(0, due - (g.bounded(5) == 0 ? 1 + g.bounded(2) : 0));
        for (int k = 0; k < made; ++k) {
            const PayDay& day = payDays[plan.installments == 1 ? 0 : k];
            const int packed = packedFndn(day.m, day.d, day.yy);
            const Cents amount = plan.installments == 1 ? total : installment;
            a.setPaymentDate(k, int16_t(packed));
            a.setPaymentAmount(k, amount);
            // The first method comes up about 68 percent of the time: 6 draws in 10 take it
            // directly and the rest choose evenly among five. kPaymentMethods must therefore hold
            // at least five characters.
            const QChar method = kPaymentMethods.at(g.bounded(10) < 6 ? 0 : g.bounded(5));
            QString comment = QLatin1String(comments[g.bounded(int(std::size(comments)))]);
            // A check number from 1000 to 9999 replaces the comment drawn above.
            if (method == u'K')
                comment = QStringLiteral("Check %1").arg(1000 + g.bounded(9000));
            journals[packed].push_back(PaymentEntry::make(QString::number(n), amountText(amount), method, comment));
        }
        // Must follow the charges and payments and precede the write, or the saved record would
        // lack the stored balance.
        a.storeBalance();
        file.write(n, a.raw());
    }
    for (auto it = journals.constBegin(); it != journals.constEnd(); ++it) {
        const QString path = dir.filePath(PaymentJournal::folderName(QString(), yy) + u'/' + journalFileName(it.key()));
        // The journal folder has to exist before the record file inside it is opened.
        QDir().mkpath(QFileInfo(path).absolutePath());
        RecordFile journal(path, PaymentEntry::kLength);
        for (const PaymentEntry& e : it.value())
            journal.append(e.raw());
    }
}

} // namespace qm::sample
