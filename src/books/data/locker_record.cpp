/*
 * Reads and writes the fields of the locker file's two record kinds and works on the whole table
 * of lockers through them. The accessors address fields by their position in the layouts, and the
 * table methods take a record out as a copy, change it and store it back. Student numbers tie
 * lockers to the roster: the search methods scan the lockers in ascending order and leave out
 * numbers of 0 or less. A byte check guards the table against files that cannot be locker files.
 */
#include "books/data/locker_record.h"
#include "base/control_bytes.h"
#include "base/file_names.h"
#include "base/runtime_numbers.h"
#include "base/text_file.h"
#include "books/data/record_table.h"

namespace qm {

const RecordLayout& LockerRecord::layout() {
    // Combination n is field 1 + n, so the five must stay together after LockNo. They fill the
    // record: 8 + 5 * 8 = 48.
    static const RecordLayout l(kLength, {
        {QStringLiteral("StudentNo"), 0, 4, FieldKind::Text},
        {QStringLiteral("LockNo"), 4, 4, FieldKind::Text},
        {QStringLiteral("Combination1"), 8, 8, FieldKind::Text},
        {QStringLiteral("Combination2"), 16, 8, FieldKind::Text},
        {QStringLiteral("Combination3"), 24, 8, FieldKind::Text},
        {QStringLiteral("Combination4"), 32, 8, FieldKind::Text},
        {QStringLiteral("Combination5"), 40, 8, FieldKind::Text},
    });
    return l;
}

QString LockerRecord::fileName(const QString& dataPath, const QString& yearCode) {
    return DataFileName(dataPath, QStringLiteral("LOCKERS.L"), yearCode);
}

QString LockerRecord::studentNo() const { return m_rec.text(0); }
void LockerRecord::setStudentNo(const QString& v) { m_rec.setText(0, v); }
int LockerRecord::student() const { return toInt32(numericValue(studentNo())); }
QString LockerRecord::lockNo() const { return m_rec.text(1); }
void LockerRecord::setLockNo(const QString& v) { m_rec.setText(1, v); }

QString LockerRecord::combination(int n) const {
    // Combination 3 is field 4. The range check keeps 0 from reading LockNo.
    return n >= 1 && n <= kCombinations ? m_rec.text(1 + n) : QString();
}

void LockerRecord::setCombination(int n, const QString& v) {
    if (n >= 1 && n <= kCombinations)
        m_rec.setText(1 + n, v);
}

bool LockerRecord::isUsed() const { return entryInUse(raw(), kLength); }

QString lockerFileDamage(const QByteArray& bytes) {
    constexpr int len = LockerRecord::kLength;
    // An empty file passes, so a missing one, read as no bytes, loads as a blank table.
    if (bytes.size() % len != 0)
        return QStringLiteral("ends inside a record");
    const int records = int(bytes.size() / len);
    for (int r = 0; r < records; ++r) {
        const QByteArray rec = bytes.mid(qsizetype(r) * len, len);
        // The header keeps only the active set; the rest of it is not the program's to judge.
        const int checked = r == 0 ? 4 : len;
        for (int i = 0; i < checked; ++i) {
            // The number reported is the file's record, one above the locker's: locker 9 is record
            // 10.
            if (isControlByte(uchar(rec.at(i))))
                return QStringLiteral("holds a character that is not text in record %1").arg(r + 1);
        }
    }
    return {};
}

const RecordLayout& LockerHeader::layout() {
    static const RecordLayout l(LockerRecord::kLength, {
        {QStringLiteral("ActiveSet"), 0, 4, FieldKind::Text},
        {QStringLiteral("Unused"), 4, 44, FieldKind::Text},
    });
    return l;
}

QString LockerHeader::activeSetText() const { return m_rec.text(0); }
void LockerHeader::setActiveSet(int set) { m_rec.setText(0, QString::number(set)); }

int LockerHeader::activeSet() const {
    const QString t = activeSetText().trimmed();
    // Exactly one digit from 1 to 5 counts, blanks around it aside; "12" gives 0.
    if (t.size() != 1 || t[0] < u'1' || t[0] > u'5')
        return 0;
    return t[0].digitValue();
}

int LockerTable::cycleActiveSet() {
    LockerHeader h = headerRecord();
    const int now = toInt32(numericValue(h.activeSetText()));
    // 3 becomes 4; 5, 0 and 7 become 1.
    const int n = now >= 1 && now < LockerRecord::kCombinations ? now + 1 : 1;
    h.setActiveSet(n);
    setHeader(h.raw());
    return n;
}

void LockerTable::clearStudents() {
    for (int k = 1; k <= capacity(); ++k) {
        LockerRecord l = locker(k);
        // The record is a copy, so the change reaches the table only through setLocker.
        l.setStudentNo(QString());
        setLocker(k, l);
    }
}

QList<int> LockerTable::lockersOf(int student) const {
    QList<int> out;
    for (int k = 1; k <= capacity(); ++k)
        if (student > 0 && locker(k).student() == student)
            out << k;
    return out;
}

void LockerTable::checkFile(const QByteArray& bytes, const QString& shownName) const {
    // Throwing here stops a load before the table has changed, and a save before it writes.
    if (const QString why = lockerFileDamage(bytes); !why.isEmpty())
        throw damagedFile(shownName, why);
}

QMap<int, int> LockerTable::holders() const {
    QMap<int, int> h;
    for (int k = 1; k <= capacity(); ++k) {
        const int s = locker(k).student();
        // Later lockers overwrite earlier ones: a student named by lockers 3 and 9 ends up with 9.
        if (s > 0)
            h[s] = k;
    }
    return h;
}

} // namespace qm
