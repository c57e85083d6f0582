#pragma once
// The locker editor's Save: under the locker file's lock, the file as it is now is checked and,
// when another machine saved it since the editor read it, this editor's changes are merged into
// it (the lockers it did not change keep the other machine's holders). No student is left in
// two lockers. The locker file and the locker numbers of the roster records go in one set, each
// record read afresh under its lock with only its locker field changed, so the two files always
// agree and a grade saved meanwhile on another machine stays. A student whom a locker named and
// none names now loses the number the roster still holds for that locker.
#include "base/qep_error.h"
#include <QMap>
#include <QString>
#include <functional>

namespace qm {

class LockerTable;

struct LockerSaveHooks {
    // The locker file changed on another machine since the editor read it. conflicts: lockers
    // that both machines changed, which take this editor's entry. True saves into it.
    std::function<bool(int conflicts)> saveIntoChanged;
    // The student would hold lockers `from` and `to`: true moves them to `to`, false keeps them
    // in `from`. Unset moves them.
    std::function<bool(int student, int from, int to)> moveStudent;
    // A roster record could not be locked, read or written: true tries it again, false stops.
    std::function<bool(const QepError&)> retry;
};

struct LockerSaveResult {
    bool written = false;  // the locker file was written
    bool merged = false;   // with another machine's changes
    int rosterWritten = 0; // roster records whose locker number changed
    int blanked = 0;       // of them, former holders whose number was blanked
    bool stopped = false;  // a roster failure given up on: nothing was written
};

// Writes the table to the locker file and the locker numbers to the roster. Nothing reaches
// the roster when the locker file is not written, and the locker file is not written when a
// roster record is given up on. On success the table holds what was written. A failure (a
// damaged locker file among them) raises QepError and leaves both files as they were.
LockerSaveResult saveLockers(LockerTable& table, const QString& lockersPath, const QString& shownName,
                             const QString& rosterPath, const LockerSaveHooks& hooks);

// The merge alone: mine (the editor's table, its entries knowing where they were when the file
// was read) over now (the file as it is), atOpen being the file as the editor read it. conflicts
// gets the lockers both changed, those this editor deleted included.
LockerTable mergeLockers(const LockerTable& mine, const LockerTable& atOpen, const LockerTable& now, int* conflicts);

// Leaves no student in two lockers of table, asking move(student, from, to) for each: `to` is the
// locker this editor gave the student (mine and atOpen tell), else the highest. A No gives `to`
// back what it held when the file was read.
void settleDoubleHolders(LockerTable& table, const LockerTable& mine, const LockerTable& atOpen,
                         const std::function<bool(int student, int from, int to)>& move);

// The roster part alone: each holder's record gets its locker number (left-aligned digits), each
// former holder whose record still holds its old number gets blanks. Numbers beyond the roster
// are passed over, and records that already hold what they should are not written.
LockerSaveResult writeLockerNumbers(const QString& rosterPath, const QMap<int, int>& holders,
                                    const QMap<int, int>& formerHolders, const LockerSaveHooks& hooks);

// "Abbott, Ines already has locker 3: move her to 9?": her or him by the student's sex ("F",
// "M"), a neutral word for anything else.
QString lockerMoveQuestion(const QString& name, QChar sex, int from, int to);

} // namespace qm
