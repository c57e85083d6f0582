#pragma once
// Rank in class: the cumulative averages of a graduating class from each student's individual
// record, ranked (ties share a rank) and stored in the permanent records; the list in name or
// rank order.
#include <QString>

namespace qm {

struct RankInClassRun {
    QString classYear;    // the four digits shown on the panel
    bool senior = false;  // "Senior year", else "Junior year"
    int action = 0;       // 0 "Print", 1 "Compute", 2 "Compute and Print"
    bool rankOrder = false;
};

// Standing numbers as stored: a leading blank and the digits, left-aligned in the field; a
// number too wide for that keeps its digits whole (100 in a 3-character field is "100").
QString standingText(int n, int width);
void PrintRankInClass(const RankInClassRun& run);

} // namespace qm
