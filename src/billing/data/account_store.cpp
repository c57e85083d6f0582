#include "billing/data/account_store.h"
#include "base/qep_error.h"
#include "base/record.h"
#include "base/record_file.h"
#include "billing/data/payment_journal.h"

namespace qm {

namespace {
void writeAccountSynced(RecordFile& f, int n, const QByteArray& raw) {
    f.write(n, raw);
    syncRecordFile(f);
}
} // namespace

QByteArray saveAccountEdits(RecordFile& accounts, int n, const AccountShape& shape, const QByteArray& shown,
                            const QByteArray& edited) {
    PatientRecordLock lock(accounts, n);
    const QByteArray merged = mergeAccountEdits(shape, accounts.read(n), shown, edited);
    writeAccountSynced(accounts, n, merged);
    return merged;
}

StudentAccount saveAccountEdits(RecordFile& accounts, int n, const StudentAccount& shown, const StudentAccount& edited) {
    return StudentAccount(saveAccountEdits(accounts, n, StudentAccount::shape(), shown.raw(), edited.raw()));
}

bool addNewAccount(RecordFile& accounts, int n, const AccountShape& shape, const QByteArray& account) {
    PatientRecordLock lock(accounts, n);
    if (accounts.count() != n - 1)
        return false;
    QByteArray a = account;
    a.resize(shape.layout->length(), ' ');
    shape.storeBalance(a);
    writeAccountSynced(accounts, n, a);
    return true;
}

bool addNewAccount(RecordFile& accounts, int n, const StudentAccount& account) {
    return addNewAccount(accounts, n, StudentAccount::shape(), account.raw());
}

PaymentOutcome recordPayment(RecordFile& accounts, const AccountShape& shape, const PaymentRequest& r, const QByteArray& shown,
                             const QByteArray& edited, PaymentProgress& progress, QByteArray* written) {
    PatientRecordLock lock(accounts, r.studentNo);
    QByteArray a;
    try {
        a = mergeAccountEdits(shape, accounts.read(r.studentNo), shown, edited);
    } catch (QepError& e) {
        throw e.atStep(progress.journaled ? 2 : 1);
    }
    const int slot = shape.firstFreeSlot(a);
    if (slot < 0)
        return PaymentOutcome::NoFreeSlot;
    const Cents amount = centsOfText(r.amountText);
    if (amount != 0 && !progress.journaled) {
        try {
            progress.journalEntry = PaymentJournal::append(
                r.journalPath, PaymentEntry::make(QString::number(r.studentNo), r.amountText, r.method, r.comment));
        } catch (QepError& e) {
            throw e.atStep(1);
        }
        progress.journaled = true;
    }
    bytes::setInt16(a, shape.layout->field(shape.paymentDateField(slot)).offset, r.packedDate);
    bytes::setSingle(a, shape.layout->field(shape.paymentAmountField(slot)).offset, singleOfCents(amount));
    shape.storeBalance(a);
    try {
        writeAccountSynced(accounts, r.studentNo, a);
    } catch (QepError& e) {
        throw e.atStep(2);
    }
    progress.accountWritten = true;
    progress.slot = slot;
    if (written)
        *written = a;
    return PaymentOutcome::Recorded;
}

PaymentOutcome recordPayment(RecordFile& accounts, const PaymentRequest& r, const StudentAccount& shown,
                             const StudentAccount& edited, PaymentProgress& progress, StudentAccount* written) {
    QByteArray raw;
    const PaymentOutcome o = recordPayment(accounts, StudentAccount::shape(), r, shown.raw(), edited.raw(), progress, &raw);
    if (written && o == PaymentOutcome::Recorded)
        *written = StudentAccount(raw);
    return o;
}

void zeroAccount(RecordFile& accounts, int n) {
    PatientRecordLock lock(accounts, n);
    StudentAccount a(accounts.read(n));
    a.zero();
    accounts.write(n, a.raw());
}

} // namespace qm
