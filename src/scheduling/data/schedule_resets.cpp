/*
 * Clears placements in two stages that share one pair of open files. resetSections opens the files
 * and empties every section; the caller then goes through the student records. That order matters
 * to ResetAllButManual, which appends kept placements to the section rosters and needs them empty
 * first, or students would be listed and counted twice.
 */
#include "scheduling/data/schedule_resets.h"
#include "base/file_names.h"
#include "base/record_file.h"
#include "scheduling/data/placement.h"

namespace qm {

namespace {

struct ResetFiles {
    RecordFile sections;
    RecordFile schedules;
};

QString resetFile(const QString& dataPath, const char* base, const QString& year) {
    return resolveFileName(DataFileName(dataPath, QString::fromLatin1(base), year));
}

// Stage 1 of both resets: the course list paces the first 30 per cent, then every section
// loses its placements.
void resetSections(ResetFiles& f, const QString& dataPath, const QString& year, const ResetHooks& hooks) {
    f.sections.open(resetFile(dataPath, "MASTERC.L", year), SectionRecord::kLength, RecordFile::Mode::ReadWriteExisting);
    {
        // Only the record count is used; the inner block closes the file again before the sections
        // are changed.
        RecordFile courses(resetFile(dataPath, "QEPCL.L", year), CourseRecord::kLength, RecordFile::Mode::ReadWriteExisting);
        const int n = courses.count();
        for (int k = 1; k <= n; ++k)
            if (hooks.gauge)
                hooks.gauge(30.0 * k / n);
    }
    // Opened ahead of the loop so that a failure here comes before the first section is changed.
    f.schedules.open(resetFile(dataPath, "SCHEDULE.L", year), StudentSchedule::kLength, RecordFile::Mode::ReadWriteExisting);
    const int count = f.sections.count();
    for (int id = 1; id <= count; ++id) {
        // The lock comes before the read; the other way round, a change saved in between would be
        // overwritten with old data.
        WaitingRecordLock lock(f.sections, id);
        SectionRecord s(f.sections.read(id));
        s.resetPlacements();
        f.sections.write(id, s.raw());
    }
}

} // namespace

void ResetAll(const QString& dataPath, const QString& year, const ResetHooks& hooks) {
    ResetFiles f;
    resetSections(f, dataPath, year, hooks);
    const int s = f.schedules.count();
    for (int k = 1; k <= s; ++k) {
        // The students take the remaining 70 per cent: student 50 of 200 shows 30 + 17.5 = 47.5.
        if (hooks.gauge)
            hooks.gauge(30.0 + 70.0 * k / s);
        WaitingRecordLock lock(f.schedules, k);
        StudentSchedule st(f.schedules.read(k));
        // Assignments and the grid are the only things cleared, so the requests themselves remain
        // for a new scheduling run.
        for (int r = 1; r <= StudentSchedule::kRequests; ++r)
            st.setAssignment(r, Assignment());
        st.setGrid(ScheduleGrid());
        f.schedules.write(k, st.raw());
    }
}

void ResetAllButManual(const QString& dataPath, const QString& year, int slotCount, const ResetHooks& hooks) {
    ResetFiles f;
    resetSections(f, dataPath, year, hooks);
    const int s = f.schedules.count();
    for (int k = 1; k <= s; ++k) {
        if (hooks.gauge)
            hooks.gauge(30.0 + 70.0 * k / s);
        WaitingRecordLock lock(f.schedules, k);
        StudentSchedule st(f.schedules.read(k));
        // Built up from nothing, so slots of dropped placements come out free without having to be
        // found and blanked.
        ScheduleGrid grid;
        for (int r = 1; r <= StudentSchedule::kRequests; ++r) {
            if (st.placementMark(r) != QChar(placement_mark::Manual)) {
                st.setAssignment(r, Assignment());
                continue;
            }
            const int id = st.assignedSection(r);
            // A kept placement whose section the file lacks stays as it is; no record is added.
            if (id < 1 || id > f.sections.count())
                continue;
            // Taken while the student's record is still locked, so the order is student first,
            // then section. The roster change is written before the lock is released at the end of
            // the turn.
            WaitingRecordLock sectionLock(f.sections, id);
            SectionRecord sec(f.sections.read(id));
            // Request 3 puts "C" into the section's slots. The clamp keeps a slot count outside 0
            // to 120 within the grid.
            grid.mark(sec.meetingGrid(), ScheduleGrid::requestLetter(r), std::clamp(slotCount, 0, ScheduleGrid::kWidth));
            // A roster entry has three characters for the number, so student 1005 is entered as 5.
            sec.appendToRoster(k % 1000, QChar(placement_mark::Manual), 80, SectionRecord::OverflowMarker::From80);
            f.sections.write(id, sec.raw());
        }
        st.setGrid(grid);
        f.schedules.write(k, st.raw());
    }
}

} // namespace qm
