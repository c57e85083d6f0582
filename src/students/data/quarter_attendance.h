#pragma once
// Quarter attendance totals: the coded days of one quarter in each student's day string
// (SDF.L) counted into that quarter's absences and tardies of the roster record.
#include "base/qep_error.h"
#include "students/data/student_data_record.h"
#include <QString>
#include <QVector>
#include <functional>

namespace qm {

class RecordFile;

struct DayCounts {
    int absences = 0;
    int tardies = 0;
};

// The box shown before a run.
QString attendanceCodesNotice(bool tardyCountsG);
// tardyCountsG: ID item 79 in capitals is "G" (excused tardies count too).
bool tardyCountsG(const QString& item79);
// Counts school days first..last (from 1) of a day string; days past its end have no code.
DayCounts countQuarter(const QString& dayString, int firstDay, int lastDay, bool tardyCountsG);

constexpr int kStudentDataLength = StudentDataRecord::kLength;

// The five quarter ends of the calendar's first line (DAYDATE.L + year). A missing file
// raises 53; a first line of fewer than five numbers raises 62.
QVector<int> readQuarterEnds(const QString& dataPath, const QString& yearCode);

struct QuarterRunHooks {
    // Before student b of n; false stops the run.
    std::function<bool(int b, int n)> progress;
    // After a failed lock, read or write of a record: true tries it again, false stops.
    std::function<bool(const QepError&)> retry;
};

struct QuarterRunResult {
    int counted = 0;      // records written
    bool stopped = false; // stopped before the last record
};

// Counts quarter (1..4) for every roster record, each record locked from before its read
// until after its write. sdfPath is the student data file; a missing file means no codes.
QuarterRunResult recordQuarterAttendance(RecordFile& roster, const QString& sdfPath, const QVector<int>& quarterEnds,
                                         int quarter, bool tardyCountsG, const QuarterRunHooks& hooks = {});

} // namespace qm
