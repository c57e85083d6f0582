#pragma once
// The attendance letters and lists: the students whose counts over a range of school days pass
// the limits the office sets, each given a letter to the parents or a line of a list.
#include <QDate>
#include <QString>
#include <array>
#include <cstdint>
#include <functional>

namespace qm {

class StudentDataRecord;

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

// The counts of one student over the day range.
struct AttendanceTally {
    int16_t Absences = 0, Tardies = 0, Truancies = 0, ExcusedMidDay = 0;
    int16_t ClassCuts = 0, ClassTardies = 0, ClassDepartures = 0;
};

// ATPL. Files take ID item 3's year code; the letter is chosen by ID item 35.
void ATPL(const AttendanceLettersOptions& options);

} // namespace qm
