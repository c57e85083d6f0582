#pragma once
// The absentee reports of one school day: the daily report of the day file, grouped under
// headings (names, code texts and explanations, or a call list), the after-school program's
// day with each child's hours, and the class absentee report of the class absence file, with
// the day's daily entries when asked, sorted by class, student or code.
#include <QString>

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

// ATPA: the daily absentee report (list types 0 to 2). Files take CurrentYearCode.
void ATPA(const AbsenteeReportOptions& options);
// ATPACL: the class absentee report (list types 3 and 4).
void ATPACL(const AbsenteeReportOptions& options);

} // namespace qm
