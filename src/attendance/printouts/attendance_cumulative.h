#pragma once
// The cumulative attendance report of a whole school year: per month the absences, tardies and
// truancies of the day strings with the unexcused class events of the class absence files, and
// the AT-6N register and attendance summary by grade group and residence.
#include <QString>
#include <array>
#include <functional>

namespace qm {

struct CumulativeAttendanceOptions {
    bool at6n = false;                 // "AT-6N", else "Months"
    // Months.
    int district = 0;                  // list position of the chosen district, 0 for all
    QString districtName;              // its entry as the list shows it
    bool summaryOnly = false;
    std::function<void(int remaining)> showProgress;
    // AT-6N: the grid, row g (K-6, 7-8, 9-12) at 3g first day "MM-DD", 3g + 1 last day,
    // 3g + 2 conference and exam days; and the student range as typed.
    std::array<QString, 9> grid;
    QString firstStudent = QStringLiteral("1");
    QString lastStudent;
    // Filled with the calendar's quarter ends, as the print screen keeps them.
    std::array<int, 5>* quarterEnds = nullptr;
};

// ATPC: the month report or the AT-6N summary. Files take ID item 3's year code.
void ATPC(CumulativeAttendanceOptions& options);

// The AT-6N grid with its empty cells filled from the other rows.
std::array<QString, 9> filledAt6nGrid(std::array<QString, 9> grid);

} // namespace qm
