#pragma once
// The two-half detention notices: one per run of a student's consecutive current entries in the
// number range, five to a page.
#include "detention/printouts/detention_summaries.h"

namespace qm {

void DTPN(const DetentionPrintRun& run);

} // namespace qm
