#pragma once
// The school calendar printed quarter by quarter, five days a line, with the attendance
// calendar notes when asked for; the after-school program's calendar by the same report.
#include <QDate>
#include <array>

namespace qm {

struct CalendarPrintoutOptions {
    bool afterSchool = false;          // DAYCDATE.L, never notes
    bool includeNotes = false;         // "Include Calendar Notes"
    QDate today = QDate::currentDate(); // the footer's date
    std::array<int, 5>* quarterEnds = nullptr; // filled with the calendar's quarter ends
};

// ATPD. Files take CurrentYearCode; the notes file ReportCardYearCode.
void ATPD(const CalendarPrintoutOptions& options);

} // namespace qm
