#pragma once
// Writing accounts and payments so that two machines lose nothing: every write holds the
// account's record lock, reads the record again and puts back only what this screen changed;
// a payment goes into a slot that is free at that moment, its journal entry first.
#include "billing/data/student_account.h"
#include <QString>

namespace qm {

class RecordFile;

// The store's work on either account file, on the records' bytes (shape.balanceOf gives the
// balance every write stores). The StudentAccount forms below call these.
QByteArray saveAccountEdits(RecordFile& accounts, int n, const AccountShape& shape, const QByteArray& shown,
                            const QByteArray& edited);
bool addNewAccount(RecordFile& accounts, int n, const AccountShape& shape, const QByteArray& account);

// Saves the screen's edits of account n: under the record's lock, the fields changed between
// shown and edited replace those of the account as the file holds it now; the balance is that
// of the result. Gives what was written. Raises QepError (70 when the lock stays held).
StudentAccount saveAccountEdits(RecordFile& accounts, int n, const StudentAccount& shown, const StudentAccount& edited);

// Adds account n, the next one. False, writing nothing, when the file no longer ends at n - 1
// (another machine added that account meanwhile).
bool addNewAccount(RecordFile& accounts, int n, const StudentAccount& account);

// A payment as the payment frame gives it.
struct PaymentRequest {
    int studentNo = 0;
    int16_t packedDate = 0;
    QString amountText; // as typed
    QChar method = u'K';
    QString comment;
    QString journalPath; // the day's journal
};

// What of a payment stands: kept by the screen across retries of one Record, so a retry after
// the journal entry was written never writes it again.
struct PaymentProgress {
    bool journaled = false;
    int journalEntry = 0;
    bool accountWritten = false;
    int slot = -1; // 0-based slot the payment went into
};

enum class PaymentOutcome { Recorded, NoFreeSlot };

// Records a payment into account n under its lock: the screen's edits are merged as a save
// merges them; a slot free in the result is chosen (none: nothing is written); the journal
// entry is appended (not for an amount of 0, nor again once progress says it stands); the
// slot gets the date and the amount; the account is written with its new balance. A failure
// raises QepError with step 1 (the journal: nothing written) or 2 (the account: the journal
// entry stands, the account does not).
PaymentOutcome recordPayment(RecordFile& accounts, const PaymentRequest& request, const StudentAccount& shown,
                             const StudentAccount& edited, PaymentProgress& progress, StudentAccount* written = nullptr);

PaymentOutcome recordPayment(RecordFile& accounts, const AccountShape& shape, const PaymentRequest& request,
                             const QByteArray& shown, const QByteArray& edited, PaymentProgress& progress,
                             QByteArray* written = nullptr);

// Zeroes account n under its lock. The record is written whole but not flushed: a run flushes
// the file once at its end (syncRecordFile), since running it again gives the same accounts.
void zeroAccount(RecordFile& accounts, int n);

} // namespace qm
