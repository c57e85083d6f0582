#pragma once
// Pack and sort of one school year: the free records leave the roster and every student gets a
// new number in order of grade and name; every per-student file of the year follows (student
// data, schedules, progress reports, accounts, payment journals, the user databases, the
// detention files, the attendance day files, the lockers) and the year's class lists go, to be
// built again under the new numbers.
//
// The run is one set of the commit record: every new file is written beside its old one first
// and only when all are complete do they replace the old ones, the roster, student data,
// schedule and progress-report files keeping their previous versions as ".OLD". A failure before
// that leaves every file as it was; a kill at any moment leaves them wholly before or wholly
// after once the folder is next opened. Every file the run rewrites stays locked against the
// saves of other machines (which meet "in use" and retry) from before it is read until it is
// replaced.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>
#include <cstdint>
#include <functional>

namespace qm {

class QepError;

// The four-digit year an option button shows for a year code: 1900 + the code's value when it
// is above 80, else 2000 + it.
int packYearCaption(const QString& yearCode);

// A roster record's name keeps its student unless its first byte lies below "@" (a free record).
// "@" itself marks an inactive student, who stays.
bool keptStudent(const QByteArray& rosterRecord);

// SortKey: the grade code ("0" for an inactive student), the first 20 bytes of the name as
// stored and the old number's text with its leading blank (" 12").
QByteArray SortKey(const QByteArray& rosterRecord, int oldNumber);
// Sorts keys by their bytes with an insertion sort: a key moves only past greater ones, so
// equal keys keep their order.
void sortKeysByByte(QVector<QByteArray>& keys);
// The old number a key carries (the digits after its 21st byte).
int oldNumberOfKey(const QByteArray& key);

// The new number of each old student number 0 to 1000 (0: dropped, or no student), and the
// old number of each new one.
class RenumberTable {
public:
    static constexpr int kMaxOld = 1000;
    static constexpr int kMaxKept = 999;
    // From the sorted keys: the key at position X (from 1) gives its old number the number X.
    static RenumberTable fromSortedKeys(const QVector<QByteArray>& keys);
    int newOf(int oldNumber) const { return oldNumber >= 0 && oldNumber <= kMaxOld ? m_new[oldNumber] : 0; }
    int oldOf(int newNumber) const { return m_old.value(newNumber - 1); }
    int kept() const { return int(m_old.size()); }
    // Index = old number, as the after-school journal renumbering takes it.
    QVector<int> newNumbers() const;

private:
    QVector<int16_t> m_new = QVector<int16_t>(kMaxOld + 1, 0);
    QVector<int> m_old;
};

// The forms a new number is written back in (the payment journals take the after-school pack
// and sort's renumberJournal: " 7 ", " 12", "123").
// Detention lines: as the number prints, a blank either side (" 7 ").
QByteArray detentionNumberForm(int newNumber);
// Attendance day lines: the number plus 1000, four digits.
QByteArray attendanceNumberForm(int newNumber);
// Lockers: the digits left-aligned in four characters; four blanks for none.
QByteArray lockerNumberForm(int newNumber);

// The renumbered bytes of each text or record file. Lines are written with CR LF.
// Detention lines whose student has no new number (the closing "end,,,,," line among them) go.
QByteArray renumberDetentionFile(const QByteArray& bytes, const RenumberTable& table);
// Day-file lines whose student (characters 2-4) has no new number go.
QByteArray renumberAttendanceDay(const QByteArray& bytes, const RenumberTable& table);
// Every locker after the header record gets its holder's new number, or is freed.
QByteArray renumberLockers(const QByteArray& bytes, const RenumberTable& table);
// Record X of the result is record Old(X) of the source (blanks past its end), X = 1 to kept.
QByteArray reorderRecords(const QByteArray& bytes, int recordLength, const RenumberTable& table);

struct PackAndSortResult {
    enum class Stop {
        None,              // packed and sorted
        NoRoster,          // STUDENT.L missing
        StudentDataDiffers,
        AccountsDiffer,
        RosterTooLong,     // more than 1000 records, or more than 999 students kept
        DatabaseTooLong,   // a user database holds more students than the roster
        Failed,            // a file could not be read, locked or written, or its screens would name it
                           // as damaged: nothing was changed
    };
    Stop stop = Stop::None;
    int rosterCount = 0;
    int kept = 0;
    QChar databaseLetter; // DatabaseTooLong
    QString failedFile;   // Failed: the file's name as the folder shows it
    QString failure;      // Failed: what went wrong, for the person
    bool done() const { return stop == Stop::None; }
};

struct PackAndSortHooks {
    // The gauge's value (1 to 10, 12, 13) as the run reaches it.
    std::function<void(int gauge)> progress;
    // A file another machine holds: true tries again.
    std::function<bool(const QepError&)> retry;
};

// dataPath and billsPath end with their separator or are empty (the current folder).
PackAndSortResult packAndSortYear(const QString& dataPath, const QString& billsPath, const QString& yearCode,
                                  const PackAndSortHooks& hooks = {});

} // namespace qm
