#pragma once
// The order of the class absentee report's list: by student name, then (stably) by course or
// by attendance code, so that names stay in order within each course or code.
#include <QString>
#include <QVector>

namespace qm {

class RecordFile;

struct AbsenteeEntry {
    QString Course;      // 3: the course number, "1" for an entry of the daily attendance file
    QString Student;     // 3
    QString Code;        // 1: "1".."6", or a letter for a daily entry
    QString Explanation; // 30
};
// Entry 1 is element 0.
using AbsenteeList = QVector<AbsenteeEntry>;

// SortNam: by the first 30 characters of each student's record in the open student data file,
// compared by character code; an entry without a course sorts after every name.
void SortNam(AbsenteeList& list, const RecordFile& studentData);
// SortCls: by the number value of the course ("course") or of the code ("code"); any other
// word leaves the order as it is.
void SortCls(AbsenteeList& list, const QString& keyWord);

} // namespace qm
