#pragma once
// The attendance letters and lists: the students whose counts over a range of school days pass
// the limits the office sets, each given a letter to the parents or a line of a list.
#include "attendance/data/attendance_print_options.h"
#include <cstdint>

namespace qm {

class StudentDataRecord;

// The counts of one student over the day range.
struct AttendanceTally {
    int16_t Absences = 0, Tardies = 0, Truancies = 0, ExcusedMidDay = 0;
    int16_t ClassCuts = 0, ClassTardies = 0, ClassDepartures = 0;
};

// ATPL. Files take ID item 3's year code; the letter is chosen by ID item 35.
void ATPL(const AttendanceLettersOptions& options);

} // namespace qm
