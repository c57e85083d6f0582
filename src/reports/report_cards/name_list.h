#pragma once
// The names list ("PRPN", and "BKPN" for the books module): one line per student of the range
// with the number, the name and the homeroom, in number order or alphabetically.
#include "reports/report_run.h"
#include <QList>

namespace qm {

// The student numbers in the order of the list: 1..count, or by name in capitals (free
// records last, equal names in number order) when alphaOrder is set.
QList<int> nameListOrder(RecordFile& studentFile, bool alphaOrder);
void PRPN(ReportRun& run);

} // namespace qm
