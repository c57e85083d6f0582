#pragma once
// The edits of one section (its meeting grid, sizes, room and teacher) and of a student's
// requests, as the set-up screens save them. Several machines save these records at once:
// each save takes the record's lock, reads it again and writes only what its user changed, so
// that a placement or a grid another machine saved meanwhile stays.
#include "scheduling/data/scheduler_files.h"
#include "reports/data/conflict_matrix.h"
#include <QList>
#include <QString>
#include <QStringList>

namespace qm {

// ----- the meeting grid screen

// The section list's entry of section i: " 12-ENG9 c 2 s 1", the fields as stored.
QString sectionListEntry(int id, const SectionRecord& s);
// The identification line of an open section.
QString sectionInfoLine(int id, const SectionRecord& s, const CourseRecord& c);
// "PERIOD   1      2 ..." cut so that it shows the numbers 1 to periods.
QString periodHeader(int periods);
// One line per slot of the week: "A 1 > " and the slot's entries.
QString slotListText(const QList<SlotRecord>& slotList, const ScheduleShape& shape);
// One character per slot 1..n: "." or the section type ("S" or "M", "-") of a course the
// open course shares requesting students with, that meets there. Every section of every
// other course marked "X" in the open course's row counts; "S" wins.
QString slotMarks(const SectionRecord& open, const QList<SectionRecord>& sections, const QList<ConflictRow>& matrix, int n);

// The four details of a section as the screens hold them.
struct SectionDetails {
    QString preferred, maximum, room, teacher;
    static SectionDetails of(const SectionRecord& s);
    // Written into the record left-aligned and blank-padded (3, 3, 4 and 14 characters).
    void storeInto(SectionRecord& s) const;
    // Only the fields that differ from before.
    void storeChangedInto(SectionRecord& s, const SectionDetails& before) const;
    bool operator==(const SectionDetails&) const = default;
};

struct GridSaveResult {
    bool saved = false;           // false: the file has no such section
    QList<int> fullSlots;         // slots whose record had no room for the section's entry
};
// The meeting grid screen's save of section id: the slots 1..n the user changed since the
// section was read (asRead against edited) are applied to the record as it stands now, and
// the slot file gains or loses the section's entry where its meeting changes; slots past n
// become blanks. The details are written where the user changed them.
GridSaveResult saveSectionGrid(const QString& dataPath, const QString& year, int id, const MeetingGrid& asRead,
                               const MeetingGrid& edited, int n, const SectionDetails& detailsRead,
                               const SectionDetails& detailsEdited);

// ----- the section details screen

struct DetailsRow {
    QString label; // subject " -" section number; empty for no course
    SectionDetails values;
};
// Every section's row, in record order.
QList<DetailsRow> readDetailsRows(const QString& dataPath, const QString& year);
// Writes the rows 1..lastRow whose values differ from those read, each under its record's lock
// and only into its changed fields; rows past the file's last section are never written.
// Returns how many records were written.
int saveDetailsRows(const QString& dataPath, const QString& year, const QList<SectionDetails>& asRead,
                    const QList<SectionDetails>& edited, int lastRow);

// ----- the requests screen

// Courses requested more than once (values above 0), in request order.
QList<int> repeatedRequests(const StudentSchedule& s);
struct RequestSaveResult {
    int student = 0;              // the number written (a new student's may move on)
    QList<int> givenUp;           // requests whose placement was given up
};
// The requests screen's save of student n: the name, grade, homeroom and requests the user
// changed (asRead against edited) go into the record as it stands now; a request whose course
// changed gives up its placement, its letters, its roster entry and its place in the count.
// A new student whose number another machine took meanwhile gets the next free number.
RequestSaveResult saveStudentRequests(const QString& dataPath, const QString& year, int n, const StudentSchedule& asRead,
                                      const StudentSchedule& edited, bool isNew);

// ----- the conflict matrix from the scheduler's files

struct ConflictBuild {
    ConflictCounts counts;
    QStringList codes;          // course 1..N as stored
    QVector<QChar> sectionTypes;
};
// Counts the requests of SCHEDULE.L over the courses of QEPCL.L and rewrites MATRIX.L.
ConflictBuild rebuildConflictMatrix(const QString& dataPath, const QString& year);

} // namespace qm
