#pragma once
// Permanent record card labels ("PRPL"): one label per student with the year's marks per
// course, the credits earned, the year's average and credit total and the absences and
// tardies. ID items 2, 27, 28 and 34 choose the client-school variants.
#include "reports/report_run.h"

namespace qm {

// Lines of every label, whatever the number of course rows.
inline constexpr int kLabelHeightWithAverage = 19;
void PrintRecordCardLabels(ReportRun& run);

} // namespace qm
