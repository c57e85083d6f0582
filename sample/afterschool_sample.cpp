// The after-school program of the sample school: its calendar, its children (one of whom left
// the program early), the hours of the first sixty program days in the day files and the day
// strings alike, an account for every child (the roster and the accounts are packed and sorted
// together), and the journals of the payments made so far.
#include "afterschool/data/after_school_account.h"
#include "afterschool/data/after_school_student.h"
#include "afterschool/data/hours_day_file.h"
#include "attendance/data/day_date_calendar.h"
#include "base/file_names.h"
#include "base/record_file.h"
#include "base/safe_write.h"
#include "base/text_file.h"
#include "billing/data/packed_date.h"
#include "billing/data/payment_journal.h"
#include "billing/data/student_account.h"
#include "sample/sample.h"
#include "students/data/student_data_record.h"
#include <QDir>
#include <QFileInfo>
#include <QMap>
#include <algorithm>

namespace qm::sample {

namespace {
constexpr int kProgramChildren = 36;
constexpr int kDaysRecorded = 60;
constexpr int kLeftChild = 12; // left the program after day 20; still on the roster, by name
constexpr int kLeftAfterDay = 20;
constexpr int kPeriodsPerHour = 4;    // ID item 59 of the sample

const char* const kHoursNotes[] = {"picked up at 5:30", "late pick-up", "left early, dentist", "homework club",
                                   "grandmother picked up", "stayed for art"};

struct AfterSchoolPayDay {
    int m, d, yy;
};
const AfterSchoolPayDay kAfterSchoolPayDays[] = {{9, 30, 26}, {10, 30, 26}, {11, 25, 26}};

void writeHoursDays(const QString& data, QVector<AfterSchoolStudent>& children) {
    QRandomGenerator g = seeded(1902);
    QDir().mkpath(resolveFileName(DayDateCalendar::afterSchoolFolder(data, kYear1)));
    for (int day = 1; day <= kDaysRecorded; ++day) {
        QVector<HoursEntry> entries;
        for (int n = 1; n <= children.size(); ++n) {
            if (n == kLeftChild && day > kLeftAfterDay)
                continue;
            if (g.bounded(4) == 0)
                continue; // not there that day
            // Now and then a child is entered with no hours (signed in, fetched at once).
            const double hours = g.bounded(25) == 0 ? 0 : 0.25 * (4 + g.bounded(10));
            const QChar c = *FNU(QString::number(hours), kPeriodsPerHour);
            const QString note = g.bounded(6) == 0 ? QLatin1String(kHoursNotes[g.bounded(6)]) : QString();
            entries << HoursEntry::of(n, c, note);
            children[n - 1].setDayChar(day, c);
        }
        // Saved in the order of the children's names, as the entry screen sorts a new day.
        std::stable_sort(entries.begin(), entries.end(), [&](const HoursEntry& a, const HoursEntry& b) {
            return children[a.child() - 1].studentName() < children[b.child() - 1].studentName();
        });
        // A day opened again later was saved with its whole first page, empty rows included.
        if (day == 5)
            while (entries.size() % 10 != 0)
                entries << HoursEntry::of(0, u'#');
        writeFileWhole(resolveFileName(HoursDayFile::fileName(data, kYear1, day)), HoursDayFile::bytesOf(entries));
    }
}

void writeAccounts(const QString& data, const QVector<AfterSchoolStudent>& children) {
    QRandomGenerator g = seeded(1903);
    const QStringList plans = QStringList{QStringLiteral(" ")} + QStringLiteral("D W B M Q S A U").split(u' ');
    RecordFile file(resolveFileName(AfterSchoolAccount::fileName(data, kYear1)), AfterSchoolAccount::kLength);
    QMap<int, QVector<PaymentEntry>> journals;
    int secondParents = 0;
    for (int n = 1; n <= children.size(); ++n) {
        using A = AfterSchoolAccount;
        A a = A::newAccount();
        a.setText(A::PaymentPlan, plans[n % plans.size()]);
        // Only a family with a second parent on file is billed to that parent or to both.
        const bool secondParent = !children[n - 1].text(AfterSchoolStudent::Parent2Name).trimmed().isEmpty();
        QString billTo = QStringLiteral("1");
        if (n % 10 == 9)
            billTo = QStringLiteral("0");
        else if (secondParent && ++secondParents % 3 != 0)
            billTo = secondParents % 3 == 1 ? QStringLiteral("2") : QStringLiteral("3");
        a.setText(A::BillTo, billTo);
        a.setText(A::TuitionCode, QStringLiteral("D"));
        a.setAmount(A::HourlyRate, n % 4 == 0 ? 475 : 550);
        int fee = 0;
        if (n % 3 == 0) {
            a.setText(A::feeCodeField(fee), QStringLiteral("E"));
            a.setAmount(A::feeAmountField(fee++), 4000);
        }
        if (n % 5 == 0) {
            a.setText(A::feeCodeField(fee), QStringLiteral("G"));
            a.setAmount(A::feeAmountField(fee++), -2500); // a grant
        }
        if (n % 7 == 0) {
            a.setText(A::PenaltyCode, QStringLiteral("M"));
            a.setAmount(A::PenaltyAmount, 1500);
        }
        if (n % 11 == 0) {
            a.setText(A::PastYearsCode, QStringLiteral("P"));
            a.setAmount(A::PastYearsAmount, 6000 + 500 * g.bounded(10));
        }
        if (n % 6 == 0)
            a.setText(A::BillComment, QStringLiteral("Thank you for your prompt payment."));
        if (n % 8 == 0)
            a.setText(A::OfficeComment, QStringLiteral("Pays by the month"));
        const HoursTally hours = tallyHours(children[n - 1].dayString());
        // The payments so far: one each month for most families; one family paid twice one day.
        int slot = 0;
        for (const AfterSchoolPayDay& day : kAfterSchoolPayDays) {
            if (g.bounded(5) == 0)
                continue;
            const int packed = packedFndn(day.m, day.d, day.yy);
            const int times = n == 4 && day.m == 10 ? 2 : 1;
            for (int t = 0; t < times; ++t) {
                const Cents amount = Cents(100) * (40 + 10 * g.bounded(8));
                a.setPaymentDate(slot, int16_t(packed));
                a.setPaymentAmount(slot++, amount);
                const QChar method = kPaymentMethods.at(g.bounded(5));
                const QString comment = method == u'K' ? QStringLiteral("Check %1").arg(200 + g.bounded(800)) : QString();
                journals[packed].push_back(PaymentEntry::make(QString::number(n), amountText(amount), method, comment));
            }
        }
        a.setAmount(A::Balance, a.balance(hours, kPeriodsPerHour));
        file.write(n, a.raw());
    }
    for (auto it = journals.constBegin(); it != journals.constEnd(); ++it) {
        const QString path = resolveFileName(PaymentJournal::afterSchoolFileName(data, kYear1, it.key()));
        QDir().mkpath(QFileInfo(path).absolutePath());
        RecordFile journal(path, PaymentEntry::kLength);
        for (const PaymentEntry& e : it.value())
            journal.append(e.raw());
    }
}
} // namespace

void writeAfterSchoolProgram(const QString& dataFolder) {
    const QString data = dataFolder + u'/';
    // The program runs on the school's days: its calendar is the school's.
    const QStringList calendar = readTextLines(data + QStringLiteral("DAYDATE.L") + kYear1);
    writeTextLines(data + QStringLiteral("DAYCDATE.L") + kYear1, calendar);
    QRandomGenerator g = seeded(1901);
    RecordFile sdf(resolveFileName(StudentDataRecord::fileName(data, kYear1)), StudentDataRecord::kLength);
    QVector<AfterSchoolStudent> children;
    const int students = sdf.count();
    for (int n = 1; n <= students && children.size() < kProgramChildren; n += 7) {
        const StudentDataRecord s(sdf.read(n));
        if (s.isFree() || s.studentName().contains(u'@'))
            continue;
        AfterSchoolStudent a = AfterSchoolStudent::newChild();
        // The first 26 fields lie where the student data record has them.
        for (int f = 0; f < 25; ++f)
            a.setText(AfterSchoolStudent::Field(f), s.text(StudentDataRecord::Field(f)));
        a.setText(AfterSchoolStudent::GradeCode, QString::number(1 + g.bounded(8)));
        a.setText(AfterSchoolStudent::Homeroom, QStringLiteral("AS") + QString::number(1 + g.bounded(3)));
        children << a;
    }
    writeHoursDays(data, children);
    RecordFile asdf(resolveFileName(AfterSchoolStudent::fileName(data, kYear1)), AfterSchoolStudent::kLength);
    for (int n = 1; n <= children.size(); ++n)
        asdf.write(n, children[n - 1].raw());
    writeAccounts(data, children);
}

} // namespace qm::sample
