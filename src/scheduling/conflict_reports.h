#pragma once
// The two reports over the conflict matrix: every pair of courses some student requests
// together (the conflict list), and for each such pair the students who request both with
// every further co-requested course (three-way conflicts).
namespace qm {

struct ScheduleToolRun;

// A missing conflict matrix is the run's error, before any output.
void ConflictListReport(const ScheduleToolRun& run);
void ThreeWayConflictsReport(const ScheduleToolRun& run);

} // namespace qm
