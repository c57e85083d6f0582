#pragma once
// One ruled line per record of the year's course and section files: the scheduler's sections
// with their meeting times, the scheduler's courses, and the report-card course list.
#include <functional>

namespace qm {

using ListProgress = std::function<void(int)>; // "PRINTING" and the record reached

void PrintSectionList();
void PrintSchedulerCourseList(const ListProgress& showProgress);
void PrintCourseFileList(const ListProgress& showProgress);

} // namespace qm
