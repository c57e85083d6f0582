// The other machine of the two-machine tests, as a process of its own:
//   place <folder> <year> <student> <request> <section>  places the request by hand
//   grid <folder> <year> <section> <slot> <teacher>      saves the section's grid with one more
//                                                         slot and a new teacher
#include "base/file_names.h"
#include "base/record_file.h"
#include "scheduling/data/scheduler_files.h"
#include "scheduling/data/section_edits.h"
#include "base/record_update.h"
#include <QCoreApplication>
#include <QStringList>
#include <cstdio>

using namespace qm;

// Makes one edit to the scheduling files and reports through the exit code: 2 for too few
// arguments or an unknown command, 1 for a grid that was not saved, 0 otherwise. Placing runs two
// locked record updates, section then student; the grid edit hands saveSectionGrid the values as
// read beside the changed ones.
int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const QStringList a = app.arguments();
    // Both commands read up to a[6], and a[0] is the program itself, so six arguments must follow
    // it.
    if (a.size() < 7)
        return 2;
    const QString folder = a[2], year = a[3];
    if (a[1] == u"place") {
        const int student = a[4].toInt(), k = a[5].toInt(), id = a[6].toInt();
        RecordFile sections(DataFileName(folder, QStringLiteral("MASTERC.L"), year), SectionRecord::kLength);
        RecordFile schedules(DataFileName(folder, QStringLiteral("SCHEDULE.L"), year), StudentSchedule::kLength);
        MeetingGrid meets;
        // Goes before the student's update because the callback also fills meets, the slots marked
        // in the student's grid below.
        updateRecordLocked(sections, id, [&](QByteArray& raw) {
            SectionRecord s(raw);
            meets = s.meetingGrid();
            s.appendToRoster(student, u'm');
            raw = s.raw();
            return true;
        });
        updateRecordLocked(schedules, student, [&](QByteArray& raw) {
            StudentSchedule s(raw);
            s.placeRequest(k, id, u'm');
            ScheduleGrid g = s.grid();
            g.mark(meets, ScheduleGrid::requestLetter(k));
            s.setGrid(g);
            raw = s.raw();
            return true;
        });
        return 0;
    }
    if (a[1] == u"grid") {
        const int id = a[4].toInt(), slot = a[5].toInt();
        RecordFile sections(DataFileName(folder, QStringLiteral("MASTERC.L"), year), SectionRecord::kLength);
        const SectionRecord s(sections.read(id));
        // The save gets the folder and year, not this RecordFile, so the file is closed first.
        sections.close();
        MeetingGrid edited = s.meetingGrid();
        edited.set(slot, true);
        // Kept unchanged as the state before the edit; details differs from it at most in the
        // teacher.
        const SectionDetails read = SectionDetails::of(s);
        SectionDetails details = read;
        details.teacher = a[6];
        const GridSaveResult r = saveSectionGrid(folder, year, id, s.meetingGrid(), edited, 40, read, details);
        return r.saved ? 0 : 1;
    }
    std::fprintf(stderr, "unknown command\n");
    return 2;
}
