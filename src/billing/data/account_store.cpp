#include "billing/data/account_store.h"
#include "base/qep_error.h"
#include "base/record_file.h"
#include "billing/data/payment_journal.h"

namespace qm {

namespace {
void writeAccountSynced(RecordFile& f, int n, const StudentAccount& a) {
    f.write(n, a.raw());
    syncRecordFile(f);
}
} // namespace

StudentAccount saveAccountEdits(RecordFile& accounts, int n, const StudentAccount& shown, const StudentAccount& edited) {
    PatientRecordLock lock(accounts, n);
    const StudentAccount current(accounts.read(n));
    const StudentAccount merged = mergeAccountEdits(current, shown, edited);
    writeAccountSynced(accounts, n, merged);
    return merged;
}

bool addNewAccount(RecordFile& accounts, int n, const StudentAccount& account) {
    PatientRecordLock lock(accounts, n);
    if (accounts.count() != n - 1)
        return false;
    StudentAccount a = account;
    a.storeBalance();
    writeAccountSynced(accounts, n, a);
    return true;
}

PaymentOutcome recordPayment(RecordFile& accounts, const PaymentRequest& r, const StudentAccount& shown,
                             const StudentAccount& edited, PaymentProgress& progress, StudentAccount* written) {
    PatientRecordLock lock(accounts, r.studentNo);
    StudentAccount a;
    try {
        a = mergeAccountEdits(StudentAccount(accounts.read(r.studentNo)), shown, edited);
    } catch (QepError& e) {
        throw e.atStep(progress.journaled ? 2 : 1);
    }
    const int slot = a.firstFreeSlot();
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
    a.setPaymentDate(slot, r.packedDate);
    a.setPaymentAmount(slot, amount);
    a.storeBalance();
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

void zeroAccount(RecordFile& accounts, int n) {
    PatientRecordLock lock(accounts, n);
    StudentAccount a(accounts.read(n));
    a.zero();
    accounts.write(n, a.raw());
}

} // namespace qm
