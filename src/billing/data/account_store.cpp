#include "billing/data/account_store.h"
#include "base/commit_record.h"
#include "base/file_names.h"
#include "base/qep_error.h"
#include "base/record.h"
#include "base/record_file.h"
#include "base/record_update.h"
#include "base/safe_write.h"
#include "billing/data/payment_journal.h"
#include <QDir>
#include <QFileInfo>
#include <memory>

namespace qm {

// Every save below checks, under the record's lock, that the accounts file is still the one held
// open: a pack and sort or a restore on another machine replaces it whole.
namespace {
// A byte far past any accounts file's records, locked by the payment that makes a day's journal.
constexpr qint64 kNewJournalLock = 0x7FFFFF00;

void writeAccountSynced(RecordFile& f, int n, const QByteArray& raw) {
    f.write(n, raw);
    syncRecordFile(f);
}
} // namespace

QByteArray saveAccountEdits(RecordFile& accounts, int n, const AccountShape& shape, const QByteArray& shown,
                            const QByteArray& edited) {
    PatientRecordLock lock(accounts, n);
    refuseReplacedFile(accounts);
    const QByteArray merged = mergeAccountEdits(shape, accounts.read(n), shown, edited);
    writeAccountSynced(accounts, n, merged);
    return merged;
}

StudentAccount saveAccountEdits(RecordFile& accounts, int n, const StudentAccount& shown, const StudentAccount& edited) {
    return StudentAccount(saveAccountEdits(accounts, n, StudentAccount::shape(), shown.raw(), edited.raw()));
}

bool addNewAccount(RecordFile& accounts, int n, const AccountShape& shape, const QByteArray& account) {
    PatientRecordLock lock(accounts, n);
    refuseReplacedFile(accounts);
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
        refuseReplacedFile(accounts);
        a = mergeAccountEdits(shape, accounts.read(r.studentNo), shown, edited);
    } catch (QepError& e) {
        throw e.atStep(progress.journaled ? 2 : 1);
    }
    const int slot = shape.firstFreeSlot(a);
    if (slot < 0)
        return PaymentOutcome::NoFreeSlot;
    const Cents amount = centsOfText(r.amountText);
    bytes::setInt16(a, shape.layout->field(shape.paymentDateField(slot)).offset, r.packedDate);
    bytes::setSingle(a, shape.layout->field(shape.paymentAmountField(slot)).offset, singleOfCents(amount));
    shape.storeBalance(a);
    if (amount != 0 && !progress.journaled) {
        // The journal entry and the account together: a crash leaves both or neither.
        std::unique_ptr<CommitRecord> set;
        try {
            const PaymentEntry entry = PaymentEntry::make(QString::number(r.studentNo), r.amountText, r.method, r.comment);
            const QString root = QFileInfo(accounts.path()).absolutePath();
            RecordFile journal;
            std::unique_ptr<FileLock> newDay;
            int n = 0;
            if (!QFileInfo::exists(resolveFileName(r.journalPath))) {
                // The day's first payment makes its journal inside the set, so a crash leaves no
                // empty journal; this lock of the accounts file's keeps a second machine from
                // making it too.
                newDay = std::make_unique<FileLock>(accounts.path(), QFileInfo(accounts.path()).fileName(),
                                                    FileLock::Kind::Exclusive, FileLock::Missing::MustExist, 1000,
                                                    FileLockRange{kNewJournalLock, 1});
            }
            if (newDay && !QFileInfo::exists(resolveFileName(r.journalPath))) {
                const QString path = QFileInfo(resolveFileName(r.journalPath)).absoluteFilePath();
                if (!QDir().mkpath(QFileInfo(path).absolutePath()))
                    throw QepError(err::PathNotFound, r.journalPath);
                set = std::make_unique<CommitRecord>(root);
                set->writeFile(path, entry.raw());
                n = 1;
            } else {
                n = PaymentJournal::openForAppend(r.journalPath, journal);
                set = std::make_unique<CommitRecord>(root);
                set->writeBytes(journal, n, 0, entry.raw());
            }
            set->writeBytes(accounts, r.studentNo, 0, a);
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
    refuseReplacedFile(accounts);
    StudentAccount a(accounts.read(n));
    a.zero();
    accounts.write(n, a.raw());
}

} // namespace qm
