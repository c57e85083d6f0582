#pragma once
// The three placement passes over a range of students: the singleton and multi-section passes
// read and write each schedule back as it was; the final pass places each student's unplaced
// requests together in sections that do not meet at the same time, preferring less loaded
// ones, and logs what it cannot place.
//
// The final pass's choice is defined by walking the combinations of one candidate section per
// request like an odometer (request 1 turning fastest) and stopping at the first clash-free
// combination whose load is not lower than the best one met. The search here meets the
// clash-free combinations in that same order but skips every branch that cannot complete, so
// it places, refuses and logs exactly as that walk would, in a fraction of the steps.
#include "base/record_file.h"
#include "scheduling/data/placement.h"
#include <QDateTime>
#include <QString>
#include <QVector>
#include <functional>

namespace qm {

enum class PassKind { Singleton, MultiSection, Final };

// A count of combinations wider than 64 bits (14 candidates for 20 requests is about 8e22).
using CombinationCount = unsigned __int128;
QString combinationCountText(CombinationCount n);

// What one run is given.
struct PassSetup {
    QString dataPath;
    QString year;
    int slotCount = 0;    // days x periods of the week
    int first = 1;        // student numbers of the range
    int last = 0;
    int gradeFilter = 0;  // 0: every grade
    QDateTime now = QDateTime::currentDateTime();
};

// How the run talks to its screen; every member may be empty.
struct PassHooks {
    std::function<void(const QString&)> printLine;
    // The gauge at a percentage; the screen lets pending events run.
    std::function<void(double)> gauge;
    // Tested before each student: true stops the run there.
    std::function<bool()> cancelled;
};

// The open files of a run and what the final pass counts.
struct PassFiles {
    RecordFile sections;   // MASTERC.L
    RecordFile slotIndex;  // MASTERP.L, held open, not used
    RecordFile schedules;  // SCHEDULE.L
    CourseSectionTable table;
    int slotCount = 0;
    PassHooks hooks;
    CombinationCount literalCount = 0; // combinations the odometer walk would test
    quint64 visited = 0;               // partial and whole combinations the search looked at
};

struct PassResult {
    int studentsDone = 0;     // read and written
    int lastStudent = 0;      // the last student number done, 0 when none
    bool cancelled = false;
    CombinationCount literalCount = 0;
    quint64 visited = 0;
};

// The work of one pass for one student, given the record read under its lock and the working
// grid; the run writes the record back afterwards.
using StudentWork = std::function<void(PassFiles&, int st, StudentSchedule&, QString& workingGrid)>;

// The heading lines of a pass's log.
QStringList passHeading(PassKind kind, const QDateTime& now);

// Runs a pass over the range. A scheduler file that is missing raises QepError 53 before
// anything is written; the range ends at the last record of SCHEDULE.L. Each student is
// locked, read, worked on and written whole before the next; a cancel takes effect between
// students. work replaces the final pass's own work (the tests' reference walk).
PassResult runPlacementPass(PassKind kind, const PassSetup& setup, const PassHooks& hooks, const StudentWork& work = {});

// The final pass's work for one student.
void FinalPassStudent(PassFiles& files, int st, StudentSchedule& student, QString& workingGrid);

// ----- the search, open for the tests and the benchmark

// One unplaced request: its candidates' meetings within the week as bit masks, and the
// counts of their sections.
struct SearchRow {
    struct Mask {
        quint64 lo = 0, hi = 0;
        bool meets(const Mask& o) const { return (lo & o.lo) || (hi & o.hi); }
        Mask operator|(const Mask& o) const { return {lo | o.lo, hi | o.hi}; }
        bool operator==(const Mask& o) const = default;
    };
    QVector<Mask> masks;
    QVector<int> loads;
};
SearchRow::Mask meetingMask(const QString& meetingGrid, int slotCount);

struct SearchResult {
    bool found = false;          // a clash-free combination to place
    QVector<int> choice;         // per row, the candidate index (from 0)
    CombinationCount literalCount = 0;
    quint64 visited = 0;
};
SearchResult searchCombinations(const QVector<SearchRow>& rows);

} // namespace qm
