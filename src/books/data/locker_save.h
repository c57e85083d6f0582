#pragma once
// The locker editor's student list and Save: the locker file written whole, then the locker
// number of each student the lockers name written into the student's roster record under its
// lock (read afresh, only that field changed), so a grade saved meanwhile on another machine
// stays. A student whom a locker named when the editor opened and none names now loses the
// number the roster still holds for that locker.
#include "base/qep_error.h"
#include <QMap>
#include <QString>
#include <functional>

namespace qm {

class LockerTable;

struct LockerSaveHooks {
    // The locker file changed on another machine since the editor read it: true writes over it.
    std::function<bool()> replaceChanged;
    // A roster record could not be locked, read or written: true tries it again, false stops.
    std::function<bool(const QepError&)> retry;
};

struct LockerSaveResult {
    bool written = false;  // the locker file was written
    int rosterWritten = 0; // roster records whose locker number changed
    int blanked = 0;       // of them, former holders whose number was blanked
    bool stopped = false;  // a roster failure given up on: later records were not written
};

// Writes the table to the locker file and the locker numbers to the roster. holdersAtOpen is
// table.holders() as the editor opened. Nothing reaches the roster when the locker file is not
// written. A failure of the locker file raises QepError and leaves the old file as it was.
LockerSaveResult saveLockers(LockerTable& table, const QString& lockersPath, const QString& shownName,
                             const QString& rosterPath, const QMap<int, int>& holdersAtOpen, const LockerSaveHooks& hooks);

// The roster part alone: each holder's record gets its locker number (left-aligned digits), each
// former holder whose record still holds its old number gets blanks. Numbers beyond the roster
// are passed over, and records that already hold what they should are not written.
LockerSaveResult writeLockerNumbers(const QString& rosterPath, const QMap<int, int>& holders,
                                    const QMap<int, int>& holdersAtOpen, const LockerSaveHooks& hooks);

} // namespace qm
