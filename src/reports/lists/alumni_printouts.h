#pragma once
// The alumni fund-raising printouts: the day's payment or pledge log with its totals, and the
// analysis of the alumni by ZIP code or by the ranges of reference numbers that share the
// first three characters of the alumni code.
#include <QDate>

namespace qm {

struct AlumniPaymentsOptions {
    bool pledges = true; // "Payments" (0) or "Pledges" (1)
    QDate today = QDate::currentDate();
};
void ALPD(const AlumniPaymentsOptions& options);

struct AlumniAnalysisOptions {
    bool byZip = true;   // "code range" (0) or "# of each zip code" (1)
};
void LUPA(const AlumniAnalysisOptions& options);

} // namespace qm
