#pragma once
// The day journals of payments: one file per payment date in the year's journal folder
// (BILLS and the year code in the bills folder; the after-school program keeps the same format
// in ASBILL and the year code), named "PAYMENTS." and three characters of the packed date.
// 80-byte entries, only ever appended; the file holds nothing else.
#include "base/record.h"
#include <QString>
#include <QVector>

namespace qm {

class RecordFile;

class PaymentEntry : public TypedRecord<PaymentEntry> {
public:
    using TypedRecord::TypedRecord;
    static constexpr int kLength = 80;
    enum : int { StudentNo, Amount, Method, Comment, Reserved };
    static const RecordLayout& layout();

    // An entry as recording builds it: the texts cut to their widths, the reserved bytes zero.
    static PaymentEntry make(const QString& studentNo, const QString& amount, QChar method, const QString& comment);

    QString studentNo() const { return m_rec.text(StudentNo); }
    QString amountText() const { return m_rec.text(Amount); }
    QChar method() const { return m_rec.text(Method).at(0); }
    QString comment() const { return m_rec.text(Comment); }
};

class PaymentJournal {
public:
    // The year's journal folder: the bills folder, "BILLS" and the year code.
    static QString folderName(const QString& billsPath, const QString& yearCode);
    // The day's journal in that folder.
    static QString fileName(const QString& billsPath, const QString& yearCode, int packedDate);
    // The after-school program's journals: the folder "ASBILL" and the year code, the same names.
    static QString afterSchoolFolderName(const QString& billsPath, const QString& yearCode);
    static QString afterSchoolFileName(const QString& billsPath, const QString& yearCode, int packedDate);

    // Appends the entry as the journal's next record, under the journal's append lock so that
    // two machines never give two entries one number; a torn record at the end (a write cut
    // short) is no entry and is written over. The folder is made when missing. The entry is on
    // disk when this returns. Gives the entry's number. Raises QepError (70: the lock is held
    // elsewhere for longer than a moment; 75: the journal was replaced whole while the lock was
    // awaited, nothing written).
    static int append(const QString& storedPath, const PaymentEntry& entry);
    // The first half of append, for a save that writes the entry with other changes: opens the
    // journal into file (the folder made when missing), takes the append lock and gives the
    // number the next entry takes. The lock goes when the file is closed.
    static int openForAppend(const QString& storedPath, RecordFile& file);
    // The whole entries of a journal; a missing journal has none.
    static QVector<PaymentEntry> read(const QString& storedPath);
};

// Puts what was written to the file on the disk.
void syncRecordFile(const RecordFile& file);

} // namespace qm
