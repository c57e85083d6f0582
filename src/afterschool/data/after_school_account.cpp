/*
 * Maps a child's after-school account onto a 256-byte record and works out what is owed. The
 * charges are the fees, the penalty, the past years' amount and a tuition computed from the hours
 * passed in; the payment slots are subtracted from them. Because the tuition is computed anew,
 * callers must supply a current hours tally. The layout is built once and shared by the accessors,
 * the account shape and the file registration at program start.
 */
#include "afterschool/data/after_school_account.h"
#include "base/record_file.h"
#include "billing/data/packed_date.h"
#include <cmath>

namespace qm {

namespace {
// Fields are added in the order of the enum in the header, since that enum indexes this list;
// moving one here without the other would make accessors read the wrong bytes. The offsets leave
// no gaps: fee 5 has its code at 32 and its amount at 33 to 36, and the penalty code follows at
// 37. Payment 23 starts at 185 and ends at 190, just before the bill comment at 191.
RecordLayout buildAfterSchoolAccountLayout() {
    QVector<FieldDef> f;
    auto add = [&f](const QString& name, int offset, int width, FieldKind kind) { f.push_back({name, offset, width, kind}); };
    add(QStringLiteral("PaymentPlan"), 0, 1, FieldKind::Text);
    add(QStringLiteral("BillTo"), 1, 1, FieldKind::Text);
    add(QStringLiteral("TuitionCode"), 2, 1, FieldKind::Text);
    add(QStringLiteral("HourlyRate"), 3, 4, FieldKind::Single);
    for (int k = 0; k < AfterSchoolAccount::kFees; ++k) {
        add(QStringLiteral("FeeCode%1").arg(k), 7 + 5 * k, 1, FieldKind::Text);
        add(QStringLiteral("FeeAmount%1").arg(k), 8 + 5 * k, 4, FieldKind::Single);
    }
    add(QStringLiteral("PenaltyCode"), 37, 1, FieldKind::Text);
    add(QStringLiteral("PenaltyAmount"), 38, 4, FieldKind::Single);
    add(QStringLiteral("PastYearsCode"), 42, 1, FieldKind::Text);
    add(QStringLiteral("PastYearsAmount"), 43, 4, FieldKind::Single);
    for (int k = 0; k < AfterSchoolAccount::kPayments; ++k) {
        add(QStringLiteral("PaymentDate%1").arg(k), 47 + 6 * k, 2, FieldKind::Int16);
        add(QStringLiteral("PaymentAmount%1").arg(k), 49 + 6 * k, 4, FieldKind::Single);
    }
    add(QStringLiteral("BillComment"), 191, 41, FieldKind::Text);
    add(QStringLiteral("OfficeComment"), 232, 20, FieldKind::Text);
    add(QStringLiteral("Balance"), 252, 4, FieldKind::Single);
    return RecordLayout(AfterSchoolAccount::kLength, f);
}
} // namespace

const RecordLayout& AfterSchoolAccount::layout() {
    static const RecordLayout l = buildAfterSchoolAccountLayout();
    return l;
}

QString AfterSchoolAccount::fileName(const QString& billsPath, const QString& yearCode) {
    return billsPath + QStringLiteral("ASBL.L") + yearCode;
}

AccountShape AfterSchoolAccount::shape(HoursTally hours, int periodsPerHour) {
    // Stops the build if the field numbers here drift from those the shared account shape assumes.
    static_assert(int(FirstPayment) == int(AccountShape::FirstPayment) && int(FirstFee) == int(AccountShape::FirstFee));
    AccountShape s;
    s.layout = &layout();
    s.slotCount = kPayments;
    s.blankShortYear = true;
    // The hours are captured by value, so a shape keeps the tally it was made with. After the
    // child's days change, a new shape is needed for a correct balance.
    s.balanceOf = [hours, periodsPerHour](const QByteArray& raw) { return AfterSchoolAccount(raw).balance(hours, periodsPerHour); };
    return s;
}

AfterSchoolAccount AfterSchoolAccount::newAccount() {
    AfterSchoolAccount a;
    a.setText(BillTo, QStringLiteral("1"));
    for (int f = 0; f < FieldCount; ++f)
        if (layout().field(f).kind == FieldKind::Single)
            a.setAmount(f, 0);
    for (int k = 0; k < kPayments; ++k)
        a.setPaymentDate(k, kEmptySlotMark);
    return a;
}

// A slot counts as free by its amount alone, whatever its date holds. A zero amount between two
// payments is therefore offered before the slots after them.
int AfterSchoolAccount::firstFreeSlot() const {
    for (int k = 0; k < kPayments; ++k)
        if (paymentAmount(k) == 0)
            return k;
    return -1;
}

Cents AfterSchoolAccount::feesAndGrants() const {
    Cents sum = 0;
    for (int k = 0; k < kFees; ++k)
        sum += amount(feeAmountField(k));
    return sum;
}

// Multiplies before dividing and rounds once: 10 periods at 4 an hour and 500 cents give 1250
// cents. An hour length of zero or less yields no tuition rather than a division by zero.
Cents hourlyTuition(HoursTally hours, int periodsPerHour, Cents rate) {
    if (periodsPerHour <= 0)
        return 0;
    return Cents(std::llround(double(hours.periods) * double(rate) / periodsPerHour));
}

Cents AfterSchoolAccount::total(HoursTally hours, int periodsPerHour) const {
    return feesAndGrants() + amount(PenaltyAmount) + amount(PastYearsAmount)
           + hourlyTuition(hours, periodsPerHour, amount(HourlyRate));
}

Cents AfterSchoolAccount::paid() const {
    Cents sum = 0;
    for (int k = 0; k < kPayments; ++k)
        sum += paymentAmount(k);
    return sum;
}

const QStringList& afterSchoolPlans() {
    static const QStringList plans{
        QStringLiteral("no method - full amount due"), QStringLiteral("D - Daily"),     QStringLiteral("W - Weekly"),
        QStringLiteral("B - Bi-weekly"),               QStringLiteral("M - Monthly"),   QStringLiteral("Q - Quarterly"),
        QStringLiteral("S - Semi-annually"),           QStringLiteral("A - Annually"),  QStringLiteral("U - Manual entry"),
    };
    return plans;
}

// Compares the first character, with case, and cuts off the four characters of the prefix, so "S"
// gives "Semi-annually". New entries must keep the "X - " form.
std::optional<QString> afterSchoolPlanLabelOf(const QString& code) {
    if (code.isEmpty())
        return std::nullopt;
    for (const QString& p : afterSchoolPlans())
        if (p.at(0) == code.at(0))
            return p.mid(4);
    return std::nullopt;
}

namespace {
// Runs during static initialisation. layout() builds its table on first call, so it is ready even
// this early.
const bool registeredAccountShape = [] {
    registerRecordFileShape({QStringLiteral("ASBL.L"), false, &AfterSchoolAccount::layout()});
    return true;
}();
} // namespace

} // namespace qm
