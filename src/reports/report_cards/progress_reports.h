#pragma once
// Progress reports ("SPPP"): a letter to the parents of one student about one quarter, with a
// grid of the student's courses giving the status, four ratings and a comment of each, in the
// full layout (words in a ruled grid, ID item 45 "F") or the coded layout (codes and a legend).
#include "reports/report_run.h"
#include <QString>

namespace qm {

// The status as a table index: blank 0, P 1, D 2, F 3 (either case), a digit itself; a value
// outside the table reads as 0.
int progressStatusNumber(const QString& status);
// A rating as a table index 0..4 (1 excellent .. 4 poor); a value outside the table reads as 0.
int progressRatingNumber(const QString& rating);

// The Quick View's progress report: the latest quarter with ratings or comments, no letter,
// no school heading, no page of its own.
enum class ProgressLayout { PrintScreen, QuickView };

void SPPP(ReportRun& run, ProgressLayout layout = ProgressLayout::PrintScreen);

} // namespace qm
