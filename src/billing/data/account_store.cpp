#include "billing/data/account_store.h"
#include "base/commit_record.h"
#include "base/qep_error.h"
#include "base/record_file.h"
#include "billing/data/payment_journal.h"
#include <QFileInfo>
#include <memory>

namespace qm {

namespace {
// Holds record n's lock for a scope, waiting a moment for another machine's.
class AccountLock {
public:
    AccountLock(RecordFile& f, int n) : m_file(f), m_n(n) { lockRecordPatiently(f, n); }
    ~AccountLock() {
        try {
            if (m_file.isOpen())
                m_file.unlock(m_n);
        } catch (const QepError&) {
            // closing the file lets the lock go anyway
        }
    }
    AccountLock(const AccountLock&) = delete;
    AccountLock& operator=(const AccountLock&) = delete;

private:
    RecordFile& m_file;
    int m_n;
};

void writeAccountSynced(RecordFile& f, int n, const StudentAccount& a) {
    f.write(n, a.raw());
    syncRecordFile(f);
}
} // namespace

StudentAccount saveAccountEdits(RecordFile& accounts, int n, const StudentAccount& shown, const StudentAccount& edited) {
    AccountLock lock(accounts, n);
    const StudentAccount current(accounts.read(n));
    const StudentAccount merged = mergeAccountEdits(current, shown, edited);
    writeAccountSynced(accounts, n, merged);
    return merged;
}

bool addNewAccount(RecordFile& accounts, int n, const StudentAccount& account) {
    AccountLock lock(accounts, n);
    if (accounts.count() != n - 1)
        return false;
    StudentAccount a = account;
    a.storeBalance();
    writeAccountSynced(accounts, n, a);
    return true;
}

PaymentOutcome recordPayment(RecordFile& accounts, const PaymentRequest& r, const StudentAccount& shown,
                             const StudentAccount& edited, PaymentProgress& progress, StudentAccount* written) {
    AccountLock lock(accounts, r.studentNo);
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
    a.setPaymentDate(slot, r.packedDate);
    a.setPaymentAmount(slot, amount);
    a.storeBalance();
    if (amount != 0 && !progress.journaled) {
        // The journal entry and the account together: a crash leaves both or neither.
        std::unique_ptr<CommitRecord> set;
        try {
            RecordFile journal;
            const int n = PaymentJournal::openForAppend(r.journalPath, journal);
            set = std::make_unique<CommitRecord>(QFileInfo(accounts.path()).absolutePath());
            set->writeBytes(journal, n, 0, PaymentEntry::make(QString::number(r.studentNo), r.amountText, r.method, r.comment).raw());
            set->writeBytes(accounts, r.studentNo, 0, a.raw());
            set->commit();
            progress.journalEntry = n;
        } catch (QepError& e) {
            // Once its record is whole the set is finished by the next open; a retry then
            // writes the account alone, with the same bytes.
            if (set && set->recorded())
                progress.journaled = true;
            throw e.atStep(progress.journaled ? 2 : 1);
        }
        progress.journaled = true;
    } else {
        try {
            writeAccountSynced(accounts, r.studentNo, a);
        } catch (QepError& e) {
            throw e.atStep(2);
        }
    }
    progress.accountWritten = true;
    progress.slot = slot;
    if (written)
        *written = a;
    return PaymentOutcome::Recorded;
}

void zeroAccount(RecordFile& accounts, int n) {
    AccountLock lock(accounts, n);
    StudentAccount a(accounts.read(n));
    a.zero();
    accounts.write(n, a.raw());
}

} // namespace qm
