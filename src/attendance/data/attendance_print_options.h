#pragma once
// What the attendance printouts are handed by the print screens they print from: each
// screen reads its controls into these, and the printout plugged in under the option code
// runs on them.
#include <QDate>
#include <QString>
#include <array>
#include <functional>

namespace qm {

struct AbsenteeReportOptions {
    bool afterSchool = false;  // "ASPA": the program's day, its hours file and roster
    QString reportDate;        // "MM-DD-YYYY"
    int reportDay = 0;         // its school day
    // The list type: 0 name only, 1 with explanation (hours + note), 2 call list, 3 Class, 4 Both.
    int listType = 0;
    // The class report's order: 0 class, 1 student, 2 code; "+Parent" with the student order.
    int sortBy = 0;
    bool withParent = false;
};

struct CalendarPrintoutOptions {
    bool afterSchool = false;          // DAYCDATE.L, never notes
    bool includeNotes = false;         // "Include Calendar Notes"
    QDate today = QDate::currentDate(); // the footer's date
    std::array<int, 5>* quarterEnds = nullptr; // filled with the calendar's quarter ends
};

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

struct AttendanceLettersOptions {
    QString firstStudent = QStringLiteral("1"); // the student range as typed
    QString lastStudent;
    int dayRange = 1;                  // 0 custom, 1..4 the quarter
    QString firstDay, lastDay;         // the custom range as typed
    bool lessThan = false;             // "Less than" (always a list), else "Greater than"
    bool letters = true;               // "Parential Letter", else "List"
    bool classData = false;            // "include class data"
    std::array<QString, 8> limits;     // the eight limit boxes as typed
    QDate today = QDate::currentDate(); // the letters' date
    std::function<void(int student)> showProgress;
};

} // namespace qm
