#pragma once
// The after-school pack and sort: the roster and the accounts rewritten without the free
// records, in the order of the children's names, and every file that names a child by number
// (the payment journals, the hours day files) renumbered to match. The run is one set of the
// commit record: a kill at any moment leaves the files wholly as they were or wholly packed;
// the previous roster and accounts stay as ".OLD" copies. The roster and the accounts stay
// locked for the run, so another machine's save of a child meets "in use" and retries.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>

namespace qm {

class AfterSchoolStudent;
class QepError;

struct PackSortFiles {
    QString roster, rosterOld;     // the data folder's ASDF.L + year, ASDF.OLD
    QString accounts, accountsOld; // the bills folder's ASBL.L + year, ASBL.OLD
    QString journalFolder;         // the bills folder's ASBILL + year
    QString hoursFolder;           // the data folder's ASP + year
    static PackSortFiles of(const QString& dataPath, const QString& billsPath, const QString& yearCode);
};

// The children kept, by their old numbers in their new order: every record that is not free,
// by the first 20 characters of the name and then the old number's text (" 12" before " 5"),
// in capitals, compared by the stored bytes. Nothing but a free record is dropped.
QVector<int> packSortOrder(const QVector<AfterSchoolStudent>& roster);
// The new number of each old one (index 0 unused), 0 for a child that is dropped.
QVector<int> newNumbersOf(const QVector<int>& order, int rosterCount);

// A journal's bytes with every entry's child renumbered: a dropped child, or a number that
// names none, becomes 0. Bytes after the last whole entry are kept as they are.
QByteArray renumberJournal(const QByteArray& journal, const QVector<int>& newNumber);
// An hours day file's bytes with every key renumbered; lines of dropped children and empty
// rows go; lines that are no entries are kept as they are.
QByteArray renumberHoursDay(const QByteArray& day, const QVector<int>& newNumber);

struct PackSortResult {
    enum class Stop { None, NoRoster, NoAccounts, CountsDiffer, TooManyChildren, Failed };
    Stop stop = Stop::None;
    int rosterCount = 0;
    int accountsCount = 0;
    int kept = 0;
    int journals = 0;
    int dayFiles = 0;
    QString failure; // what failed, for the person; nothing was changed
    bool done() const { return stop == Stop::None; }
};

struct PackSortHooks {
    // gauge 1 (roster and accounts), 2 (journals), 3 (day files); percent 0 to 100.
    std::function<void(int gauge, int percent)> progress;
    // A record locked by another machine: true tries again.
    std::function<bool(const QepError&)> retry;
};

PackSortResult packAndSortAfterSchool(const QString& dataPath, const QString& billsPath, const QString& yearCode,
                                      const PackSortHooks& hooks = {});

} // namespace qm
