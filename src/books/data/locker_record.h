#pragma once
// The locker table LOCKERS.L: 48-byte records; record 1 is the header naming the active
// combination set, locker k is record k + 1 (at most 1500 lockers).
#include "base/record.h"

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

} // namespace qm
