#pragma once
// The students of a range who requested every one of up to twenty chosen courses.
#include <QString>
#include <QStringList>

namespace qm {

class RecordFile;
struct ScheduleToolRun;

// The code of course number `value` (rounded) in the open QEPCL.L; empty for a number the
// list does not hold, or when the list is not open.
QString courseCodeLookup(const RecordFile* courses, double value);

// The twenty course boxes as typed, and the range boxes.
void MultipleCoursesReport(const ScheduleToolRun& run, const QStringList& courseBoxes, const QString& startText,
                           const QString& endText);

} // namespace qm
