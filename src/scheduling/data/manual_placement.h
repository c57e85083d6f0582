#pragma once
// Placing one request of a student into a chosen section by hand, and taking it out again.
// Nothing is refused: a clash is reported and marked "c" (the grid shows "X" there), a full
// section is reported and flagged. Each record is changed under its lock from what it holds at
// that moment, so two machines placing different students into one section both count.
#include "scheduling/data/scheduler_files.h"
#include <QList>
#include <QString>
#include <functional>

namespace qm {

struct ByHandRequest {
    QString dataPath;
    QString year;
    ScheduleShape shape;      // the slots visited day by day, period by period
    int student = 0;
    int request = 0;          // k, 1..20
    int sectionId = 0;
    int courseSectionCount = 0; // sections of the section's course
    // Placing: the request's course as the screen shows it, stored with the placement when it
    // differs from the file's, so that a later save does not take the course for a change.
    QString requestText;
};

struct ByHandQuestions {
    std::function<void(const QString&)> message;
    // An input box titled "QEP" proposing one blank; Cancel gives the empty text.
    std::function<QString(const QString&)> input;
};

struct ByHandResult {
    bool written = false;       // false: a removal cancelled, or no such section or student
    StudentSchedule student;    // the student's record as written (or as read)
    SectionRecord section;      // the section as written
    QList<int> conflictSlots;   // slots that clashed while placing
    bool overloaded = false;
};

// Places the request: Assignment "m" (or "c" after a clash), the letter or "X" in the grid,
// a roster entry with "m" ("  PLUS OTHERS *" from position 80 when full), the count plus one,
// the flag "q" from the second student past the preferred size of a course of several
// sections, "o" or "r" past the maximum. The messages follow the writes.
ByHandResult PlaceRequestByHand(const ByHandRequest& r, const ByHandQuestions& ask);
// Takes the request out: each "X" in the section's slots is asked about first (an empty
// answer abandons the removal with nothing written); then the slots freed, "   n", the count
// minus one, the roster's gap closed, and a flag of overload relaxed once the count is back
// within the maximum ("o" to "s", "r" to "q", or "p" within the preferred size).
ByHandResult RemoveRequestByHand(const ByHandRequest& r, const ByHandQuestions& ask);

// The overload message of a placement by hand.
QString overloadMessage(const SectionRecord& s, int student, const QString& name, int sectionId);

} // namespace qm
