/*
 * Defines the bytes of a tuition account, the sums taken from them, the yearly zeroing and the
 * texts for billing plans and billed parents. The sums are worked out from the fee, past years,
 * penalty and payment fields on each call, so they follow any change made to those fields. shape()
 * hands the layout and the balance calculation to code that works on raw bytes, and merging goes
 * through it as well. The plan and parent functions only look up text and change no account.
 */
#include "billing/data/student_account.h"
#include "base/runtime_numbers.h"
#include "billing/data/packed_date.h"
#include "students/data/student_data_record.h"

namespace qm {

namespace {
// The fields lie end to end from byte 0 to byte 255, the balance taking the last four. The amounts
// are 4-byte singles, many at odd offsets. Moving or widening one field shifts those after it and
// makes existing account files unreadable.
RecordLayout buildAccountLayout() {
    QVector<FieldDef> f;
    auto add = [&f](const QString& name, int offset, int width, FieldKind kind) { f.push_back({name, offset, width, kind}); };
    add(QStringLiteral("BillingPlan"), 0, 1, FieldKind::Text);
    add(QStringLiteral("BillTo"), 1, 1, FieldKind::Text);
    add(QStringLiteral("TuitionCode"), 2, 1, FieldKind::Text);
    add(QStringLiteral("Tuition"), 3, 4, FieldKind::Single);
    // Each fee takes five bytes, a code and its amount: fee 2 has its code at byte 17 and its
    // amount at bytes 18 to 21. The fees must end where PastYearsCode starts, at 37.
    for (int k = 0; k < StudentAccount::kFees; ++k) {
        add(QStringLiteral("FeeCode%1").arg(k), 7 + 5 * k, 1, FieldKind::Text);
        add(QStringLiteral("FeeAmount%1").arg(k), 8 + 5 * k, 4, FieldKind::Single);
    }
    add(QStringLiteral("PastYearsCode"), 37, 1, FieldKind::Text);
    add(QStringLiteral("PastYearsAmount"), 38, 4, FieldKind::Single);
    add(QStringLiteral("PenaltyCode"), 42, 1, FieldKind::Text);
    add(QStringLiteral("PenaltyAmount"), 43, 4, FieldKind::Single);
    // Each payment takes six bytes, a date and its amount: slot 3 has its date at byte 65 and its
    // amount at bytes 67 to 70. The slots fill the bytes up to BillComment at 143, which is room
    // for sixteen.
    for (int k = 0; k < StudentAccount::kPayments; ++k) {
        add(QStringLiteral("PaymentDate%1").arg(k), 47 + 6 * k, 2, FieldKind::Int16);
        add(QStringLiteral("PaymentAmount%1").arg(k), 49 + 6 * k, 4, FieldKind::Single);
    }
    add(QStringLiteral("BillComment"), 143, 75, FieldKind::Text);
    add(QStringLiteral("OfficeComment"), 218, 34, FieldKind::Text);
    add(QStringLiteral("Balance"), 252, 4, FieldKind::Single);
    return RecordLayout(StudentAccount::kLength, f);
}

// True when the text begins with a number (blanks, then a sign, then a digit or a point and a digit).
bool readsAsNumber(const QString& text) {
    const QString t = text.trimmed();
    qsizetype i = 0;
    if (i < t.size() && (t[i] == u'-' || t[i] == u'+'))
        ++i;
    // Blanks may also stand between the sign and the digits, so "- 5" counts as a number, while
    // "-" or "." alone does not.
    while (i < t.size() && t[i] == u' ')
        ++i;
    if (i < t.size() && t[i] == u'.')
        ++i;
    return i < t.size() && t[i] >= u'0' && t[i] <= u'9';
}
} // namespace

const RecordLayout& StudentAccount::layout() {
    static const RecordLayout l = buildAccountLayout();
    return l;
}

const AccountShape& StudentAccount::shape() {
    // Code that works through the shape finds fees and payments by AccountShape's own field
    // numbers. If the two enumerations drift apart the build stops here, before wrong fields could
    // be written.
    static_assert(int(FirstPayment) == int(AccountShape::FirstPayment) && int(FirstFee) == int(AccountShape::FirstFee));
    // The balance is worked out from the bytes handed in, so byte-level code gets the same result
    // as StudentAccount::balance(). The shape points at the static layout, which outlives it.
    static const AccountShape s{&layout(), kPayments, [](const QByteArray& raw) { return StudentAccount(raw).balance(); }};
    return s;
}

QString StudentAccount::fileName(const QString& billsPath, const QString& yearCode) {
    return billsPath + QStringLiteral("SBL.L") + yearCode;
}

// Bills the first parent, the meaning parentBlockOf gives to "1", and sets the amounts to zero.
StudentAccount StudentAccount::newAccount() {
    StudentAccount a;
    a.setText(BillTo, QStringLiteral("1"));
    for (int f = 0; f < FieldCount; ++f)
        if (isAmountField(f))
            a.setAmount(f, 0);
    // A date of 0 would not do for an empty slot, since 0 is itself a valid packed date.
    for (int k = 0; k < kPayments; ++k)
        a.setPaymentDate(k, kEmptySlotMark);
    return a;
}

// The amount alone decides whether a slot is free: one that holds a date but an amount of 0 is
// given out again. The lowest free slot wins, and -1 means that all are taken.
int StudentAccount::firstFreeSlot() const {
    for (int k = 0; k < kPayments; ++k)
        if (paymentAmount(k) == 0)
            return k;
    return -1;
}

Cents StudentAccount::feesAndGrants() const {
    Cents sum = 0;
    for (int k = 0; k < kFees; ++k)
        sum += amount(feeAmountField(k));
    return sum;
}

// What is charged, before any payment: payments come in through paid(), and the stored Balance
// field is not read.
Cents StudentAccount::total() const {
    return amount(Tuition) + feesAndGrants() + amount(PastYearsAmount) + amount(PenaltyAmount);
}

Cents StudentAccount::paid() const {
    Cents sum = 0;
    for (int k = 0; k < kPayments; ++k)
        sum += paymentAmount(k);
    return sum;
}

// Starts the account afresh with what is still owed carried into past years. The billing plan, the
// bill-to choice and the bill comment are not touched.
void StudentAccount::zero() {
    // Taken before anything is cleared, because the steps below wipe the amounts and payments it
    // rests on.
    const Cents carried = balance();
    for (int f : {int(TuitionCode), int(PastYearsCode), int(PenaltyCode), int(OfficeComment)})
        setText(f, QString());
    for (int k = 0; k < kFees; ++k) {
        setText(feeCodeField(k), QString());
        setAmount(feeAmountField(k), 0);
    }
    setAmount(Tuition, 0);
    setAmount(PenaltyAmount, 0);
    // This replaces the old past years amount instead of adding to it, since the balance already
    // includes that amount. With the other charges and the payments gone, zeroing again carries
    // the same sum.
    setAmount(PastYearsAmount, carried);
    for (int k = 0; k < kPayments; ++k) {
        setPaymentDate(k, kEmptySlotMark);
        setPaymentAmount(k, 0);
    }
    setAmount(Balance, 0);
}

// The three accounts are merged as bytes under the tuition shape, so the field rules are those of
// the byte-level merge.
StudentAccount mergeAccountEdits(const StudentAccount& current, const StudentAccount& shown, const StudentAccount& edited) {
    return StudentAccount(mergeAccountEdits(StudentAccount::shape(), current.raw(), shown.raw(), edited.raw()));
}

// planLabelOf relies on the form of the coded entries: the code as first character, then " - ",
// then the label from the fifth character on.
const QStringList& billingPlans() {
    static const QStringList plans{
        QStringLiteral("no method - full amount due"),
        QStringLiteral("M - 12 equal payments"),
        QStringLiteral("N - 12 pay's T+F+full past yrs, penalties"),
        QStringLiteral("Z - 12 pay's T and credits + rest full"),
        QStringLiteral("T - 10 equal payments"),
        QStringLiteral("W - 10 pay's T+F, full past yrs, penalties"),
        QStringLiteral("Y - 10 equal pay's T, rest full"),
        QStringLiteral("X - 10 pay's T and credits + rest full"),
        QStringLiteral("Q - 4 equal payments"),
        QStringLiteral("R - 4 pay's T+F, full past yrs, penalties"),
        QStringLiteral("L - 4 pay's T and credits + rest full"),
        QStringLiteral("S - 2 equal payments"),
        QStringLiteral("K - 2 pay's T and credits + rest full"),
        QStringLiteral("V - 2 pay's T+F, full past yrs, penalties"),
        QStringLiteral("A - full amount due"),
        QStringLiteral("F - Fees only/full amount due"),
        QStringLiteral("U - Manual entry"),
        QStringLiteral("1 - Pre-payment in full"),
        QStringLiteral("2 - 11 automatic monthly payments from bank account"),
        QStringLiteral("3 - Invoicing"),
        QStringLiteral("4 - Payment by automatic credit card deduction"),
    };
    return plans;
}

// Code M gives "12 equal payments". Case counts, and a code that starts no entry gives no value.
std::optional<QString> planLabelOf(const QString& code) {
    if (code.isEmpty())
        return std::nullopt;
    for (const QString& p : billingPlans())
        if (p.at(0) == code.at(0))
            return p.mid(4);
    return std::nullopt;
}

// Every list returned has seven lines, in the order name, address, city, state, zip, home phone,
// work phone; a notice stands in the first line with six empty ones after it. The two forms read
// billTo differently: "01" is parent 1 when read as a number, but NO BILL on the printout, which
// compares text.
std::optional<QStringList> parentBlockOf(const QString& billTo, const StudentDataRecord& data, ParentBlockForm form) {
    using F = StudentDataRecord::Field;
    if (form == ParentBlockForm::Printout) {
        // The printout takes the fields as the record gives them, without the trimming and
        // telephone formatting of the other form.
        auto stored = [&](std::initializer_list<F> fields) {
            QStringList lines;
            for (F f : fields)
                lines << data.text(f);
            return lines;
        };
        const QString t = billTo.trimmed();
        if (t == u"1")
            return stored({F::Parent1Name, F::Parent1Address, F::Parent1City, F::Parent1State, F::Parent1Zip,
                           F::Parent1HomePhone, F::Parent1WorkPhone});
        if (t == u"2")
            return stored({F::Parent2Name, F::Parent2Address, F::Parent2City, F::Parent2State, F::Parent2Zip,
                           F::Parent2HomePhone, F::Parent2WorkPhone});
        // Whatever is not 1, 2 or 3 ends here, a blank included, so the printout form always gives
        // a value.
        const QString first = t == u"3" ? QStringLiteral("same bill to both parents") : QStringLiteral("NO BILL");
        return QStringList{first, {}, {}, {}, {}, {}, {}};
    }
    // A blank or a letter is settled before the number is read, so numericValue sees only text
    // that begins with one.
    if (!readsAsNumber(billTo))
        return QStringList{QStringLiteral("No Bill"), {}, {}, {}, {}, {}, {}};
    const double n = numericValue(billTo);
    auto parent = [&](F name, F address, F city, F state, F zip, F home, F work) {
        return QStringList{data.text(name).trimmed(),  data.text(address).trimmed(), data.text(city).trimmed(),
                           data.text(state).trimmed(), data.text(zip).trimmed(),     fnp(data.text(home)),
                           fnp(data.text(work))};
    };
    if (n == 0)
        return QStringList{QStringLiteral("No Bill"), {}, {}, {}, {}, {}, {}};
    if (n == 1)
        return parent(F::Parent1Name, F::Parent1Address, F::Parent1City, F::Parent1State, F::Parent1Zip,
                      F::Parent1HomePhone, F::Parent1WorkPhone);
    if (n == 2)
        return parent(F::Parent2Name, F::Parent2Address, F::Parent2City, F::Parent2State, F::Parent2Zip,
                      F::Parent2HomePhone, F::Parent2WorkPhone);
    if (n == 3)
        return QStringList{QStringLiteral("Both parents billed"), {}, {}, {}, {}, {}, {}};
    // A number other than 0 to 3, such as 7, names no parent and gives no value, which the caller
    // can tell from "No Bill".
    return std::nullopt;
}

} // namespace qm
