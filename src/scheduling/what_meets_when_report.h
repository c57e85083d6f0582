#pragma once
// What meets when: for each day and period of a chosen part of the week, every section that
// meets then.
#include <QString>

namespace qm {

struct ScheduleToolRun;

// The first and last day and period as the four boxes hold them (numbers from 1).
void WhatMeetsWhenReport(const ScheduleToolRun& run, const QString& firstDay, const QString& lastDay,
                         const QString& firstPeriod, const QString& lastPeriod);

} // namespace qm
