#pragma once
// The locker table LOCKERS.L: 48-byte records; record 1 is the header naming the active
// combination set, locker k is record k + 1 (at most 1500 lockers).
#include "base/record.h"
#include "books/data/record_table.h"
#include <QMap>

namespace qm {

class LockerRecord : public TypedRecord<LockerRecord> {
public:
    using TypedRecord::TypedRecord;
    static constexpr int kLength = 48;
    static constexpr int kMaxLockers = 1500;
    static constexpr int kCombinations = 5;

    static const RecordLayout& layout();
    // DataPath & "LOCKERS.L" & year code.
    static QString fileName(const QString& dataPath, const QString& yearCode);
    // The file's record number of locker k.
    static int recordOfLocker(int k) { return k + 1; }

    QString studentNo() const;
    void setStudentNo(const QString& v);
    // The holder's roster number, 0 when the locker is free.
    int student() const;
    QString lockNo() const;
    void setLockNo(const QString& v);
    // Combination n (1 to 5); blank outside that range.
    QString combination(int n) const;
    void setCombination(int n, const QString& v);

    // Used when the first of its 48 characters that is not a blank is above the blank.
    bool isUsed() const;
};

// Record 1 of the locker file.
class LockerHeader : public TypedRecord<LockerHeader> {
public:
    using TypedRecord::TypedRecord;
    static const RecordLayout& layout();
    QString activeSetText() const;
    void setActiveSet(int set);
    // The active combination set, 1 to 5; 0 when the header holds anything else (no
    // combination is then active).
    int activeSet() const;
};

// What makes bytes no locker file: the file ends inside a record, or a record holds a control
// character (zero bytes, as a file with gaps holds them, are no fault). Empty when the bytes are a locker file; otherwise the reason, for "LOCKERS.L26
// <reason>: the file is damaged". Files of more lockers than the table holds are the table's
// affair.
QString lockerFileDamage(const QByteArray& bytes);

// The locker file as its editor holds it: the header and lockers 1 to 1500.
class LockerTable : public RecordTable {
public:
    LockerTable() : RecordTable(LockerRecord::kLength, LockerRecord::kMaxLockers, 1, LockerRecord::kLength) {}
    LockerRecord locker(int k) const { return LockerRecord(entry(k)); }
    void setLocker(int k, const LockerRecord& l) { setEntry(k, l.raw()); }
    LockerHeader headerRecord() const { return LockerHeader(header()); }

    // The set after the one the header names: 1 after 5, and after anything that is not a
    // set (blank, 0, 7). Stored in the header; its other bytes stay.
    int cycleActiveSet();
    // Every locker's student number blanked; lock numbers and combinations stay.
    void clearStudents();
    // The students the lockers name (numbers above 0), each with the highest locker that
    // names them: the number their roster record is to hold.
    QMap<int, int> holders() const;
    // Every locker naming the student, in order.
    QList<int> lockersOf(int student) const;

protected:
    void checkFile(const QByteArray& bytes, const QString& shownName) const override;
};

} // namespace qm
