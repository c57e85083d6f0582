#pragma once
// Putting the schedule back into an unplaced state: every section's count, lists and flag,
// and every student's Assignments and grid; the reset of all but manual placements then
// enters each placement made by hand again, in student order.
#include <QString>
#include <functional>

namespace qm {

struct ResetHooks {
    // The gauge at a percentage; the screen lets pending events run.
    std::function<void(double)> gauge;
};

// Raises QepError 53 for a missing scheduler file before anything is written. Each record is
// rewritten under its lock from what it holds at that moment.
void ResetAll(const QString& dataPath, const QString& year, const ResetHooks& hooks = {});
// slotCount: days x periods, the slots the rebuilt grids are marked in.
void ResetAllButManual(const QString& dataPath, const QString& year, int slotCount, const ResetHooks& hooks = {});

} // namespace qm
