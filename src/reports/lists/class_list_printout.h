#pragma once
// Each teacher's class lists as the class-list builder wrote them: per homeroom and per course
// the students, with the marks of the earlier quarters and blank boxes for the chosen one
// ("PRPA"), or six blank progress columns ("SPPE"); optionally counts and parents.
#include "output/print_range.h"
#include "reports/report_tables.h"
#include <QStringList>

namespace qm {

class RecordFile;

struct ClassListOptions {
    bool entrySheets = false;            // "SPPE"
    enum Blocks { Attendance, Courses, Both };
    Blocks blocks = Courses;             // OPTACB
    int quarter = 1;                     // 1..4, 5 "Final", 0 "Pre"
    bool addCount = false;
    bool onlyCount = false;
    bool parents = false;
    PrintRange range;                    // positions in the teacher list
    QStringList teacherEntries;          // the list: entry 0 empty, entry k "k - teacher"
    const CourseTable* courses = nullptr;
};

// The teacher of list entry text "  3 - Bellamy": the text after its first "-" and one more
// character, cut to 8 characters and trimmed.
QString classListTeacherOf(const QString& entry);

void PRPA(const ClassListOptions& options);
// The two lines of student n's first parent, from the open student data file.
void Parent(RecordFile& studentData, int n);

} // namespace qm
