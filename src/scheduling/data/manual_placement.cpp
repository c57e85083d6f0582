/*
 * Places one student's request in a section by hand, or takes it out again, keeping the section
 * record in MASTERC.L and the student record in SCHEDULE.L in step. Each record is read, changed
 * and written back inside its own lock, and the two locks are not held together. Placing writes
 * the section first, because its meeting slots drive the student's grid, and reports conflicts and
 * overload afterwards. Removing asks its questions first, then writes the student and after that
 * the section. The result has its written mark set only once both records are stored.
 */
#include "scheduling/data/manual_placement.h"
#include "base/encoding.h"
#include "base/file_names.h"
#include "base/qep_error.h"
#include "base/record_file.h"
#include "base/runtime_numbers.h"
#include "scheduling/data/placement.h"

namespace qm {

namespace {

QString byHandFile(const ByHandRequest& r, const char* base) {
    return resolveFileName(DataFileName(r.dataPath, QString::fromLatin1(base), r.year));
}

// The slots of the week in the order the screen visits them: day by day, period by period.
QList<int> weekSlots(const ScheduleShape& shape, const MeetingGrid& meets) {
    QList<int> out;
    for (int d = 1; d <= shape.days(); ++d)
        for (int p = 1; p <= shape.periods(); ++p) {
            const int s = shape.slot(d, p).number;
            // Slot numbers outside 1 to kWidth are dropped here, because callers use s - 1 as an
            // index into the grid text.
            if (s >= 1 && s <= ScheduleGrid::kWidth && meets.meets(s))
                out << s;
        }
    return out;
}

// Checks the request, section and student numbers against their ranges before any record is read;
// on failure both callers return with nothing written.
bool validTarget(const ByHandRequest& r, const RecordFile& sections, const RecordFile& schedules) {
    return r.request >= 1 && r.request <= StudentSchedule::kRequests && r.sectionId >= 1 && r.sectionId <= sections.count()
           && r.student >= 1 && r.student <= schedules.count();
}

} // namespace

// Builds the overload text from the section as already updated, so the count shown includes the
// student just placed.
QString overloadMessage(const SectionRecord& s, int student, const QString& name, int sectionId) {
    return s.field(SectionRecord::Scheduled) + u'-' + s.field(SectionRecord::MaximumSize) + QStringLiteral("CLASS OVERLOAD")
           + numberText(student) + u' ' + name + s.courseCode() + QStringLiteral(" c") + s.field(SectionRecord::CourseNumber)
           + QStringLiteral(" ID") + numberText(sectionId);
}

ByHandResult PlaceRequestByHand(const ByHandRequest& r, const ByHandQuestions& ask) {
    ByHandResult res;
    RecordFile sections(byHandFile(r, "MASTERC.L"), SectionRecord::kLength, RecordFile::Mode::ReadWriteExisting);
    RecordFile schedules(byHandFile(r, "SCHEDULE.L"), StudentSchedule::kLength, RecordFile::Mode::ReadWriteExisting);
    if (!validTarget(r, sections, schedules))
        return res;
    MeetingGrid meets;
    {
        WaitingRecordLock lock(sections, r.sectionId);
        SectionRecord s(sections.read(r.sectionId));
        // Kept outside the lock's block because the student's grid below is marked from the same
        // meeting slots.
        meets = s.meetingGrid();
        // The roster takes the student number modulo 1000, so student 1234 is entered as 234;
        // removal uses the same remainder to find the entry.
        s.appendToRoster(r.student % 1000, QChar(placement_mark::Manual), 80, SectionRecord::OverflowMarker::From80);
        // The count already includes the new student, so one is taken off. With a preferred size
        // of 25, the 26th student gives 25 > 25 and no flag, and the 27th gives 26 > 25 and sets
        // it.
        const int before = s.scheduled() - 1;
        // The old count is tested: "q" comes one student later than in the passes.
        if (before > s.preferredSize() && r.courseSectionCount > 1)
            s.setFlag(QChar(placement_mark::MultiPreferredPlus));
        // Tested after the preferred size, so an overload flag replaces the one set just above.
        if (s.scheduled() > s.maximumSize()) {
            res.overloaded = true;
            s.setFlag(s.flag() == QChar(placement_mark::Singleton) && r.courseSectionCount == 1
                          ? QChar(placement_mark::SingletonOverload)
                          : QChar(placement_mark::MultiOverloaded));
        }
        sections.write(r.sectionId, s.raw());
        res.section = s;
    }
    {
        WaitingRecordLock lock(schedules, r.student);
        StudentSchedule st(schedules.read(r.student));
        QString grid = st.scheduleGrid();
        const QChar letter = ScheduleGrid::requestLetter(r.request);
        // Conflicts are collected before the grid is marked; afterwards the request's own letters
        // would look like taken slots. The day by day order is also the order of the messages.
        for (const int s : weekSlots(r.shape, meets))
            if (grid[s - 1] > u' ')
                res.conflictSlots << s;
        // A free slot gets the request's letter and a taken one becomes X, which loses the earlier
        // letter. That is why removal has to ask what to put back.
        for (int s = 1; s <= std::min(r.shape.slotCount(), ScheduleGrid::kWidth); ++s)
            if (meets.meets(s))
                grid[s - 1] = grid[s - 1] > u' ' ? QChar(u'X') : letter;
        st.placeRequest(r.request, r.sectionId,
                        res.conflictSlots.isEmpty() ? QChar(placement_mark::Manual) : QChar(placement_mark::Conflict));
        st.setScheduleGrid(grid);
        // A null text leaves the stored request alone; otherwise it is replaced only when its
        // leading number differs from the course already requested.
        if (!r.requestText.isNull() && leadingNumber(r.requestText) != st.requestedCourse(r.request))
            st.setRequest(r.request, r.requestText);
        schedules.write(r.student, st.raw());
        res.student = st;
    }
    res.written = true;
    // Messages wait until both locks are released, so an open message box does not hold up others
    // who need these records.
    if (ask.message) {
        for (const int s : res.conflictSlots) {
            const Slot at = r.shape.slotAt(s);
            ask.message(QStringLiteral("CONFLICT Day ") + ScheduleShape::dayLetter(at.day) + QStringLiteral(" period")
                        + numberText(at.period));
        }
        if (res.overloaded)
            ask.message(overloadMessage(res.section, r.student, res.student.name(), r.sectionId));
    }
    return res;
}

ByHandResult RemoveRequestByHand(const ByHandRequest& r, const ByHandQuestions& ask) {
    ByHandResult res;
    RecordFile sections(byHandFile(r, "MASTERC.L"), SectionRecord::kLength, RecordFile::Mode::ReadWriteExisting);
    RecordFile schedules(byHandFile(r, "SCHEDULE.L"), StudentSchedule::kLength, RecordFile::Mode::ReadWriteExisting);
    if (!validTarget(r, sections, schedules))
        return res;
    // Read without a lock, since the questions may stay open for long; both records are read again
    // under their locks before they are changed.
    const MeetingGrid meets = SectionRecord(sections.read(r.sectionId)).meetingGrid();
    res.student = StudentSchedule(schedules.read(r.student));
    // Every question first: a cancelled answer leaves both files as they are.
    QList<QPair<int, QChar>> replace; // slot, what goes there
    const QString asRead = res.student.scheduleGrid();
    for (const int s : weekSlots(r.shape, meets)) {
        // A slot without an X needs no question and is simply blanked.
        if (asRead[s - 1] != u'X') {
            replace << qMakePair(s, QChar(u' '));
            continue;
        }
        const Slot at = r.shape.slotAt(s);
        const QString answer = ask.input ? ask.input(QStringLiteral("Day ") + ScheduleShape::dayLetter(at.day)
                                                     + QStringLiteral(" Period") + numberText(at.period)
                                                     + QStringLiteral(" was a conflict.\nWHAT SHOULD I USE TO REPLACE THE X"))
                                         : QString();
        // An empty answer, or no input function at all, ends the removal with neither file
        // written; the result then holds just the student as read.
        if (answer.isEmpty())
            return res;
        const QString t = answer.trimmed();
        // An answer of blanks alone keeps the X; otherwise only its first non-blank character is
        // used.
        replace << qMakePair(s, t.isEmpty() ? QChar(u'X') : storedCapital(t[0]));
    }
    {
        WaitingRecordLock lock(schedules, r.student);
        StudentSchedule st(schedules.read(r.student));
        QString grid = st.scheduleGrid();
        // Only the slots listed above are replaced in the newly read grid, so changes made to
        // other slots while the questions were open survive.
        for (const auto& [s, c] : replace)
            grid[s - 1] = c;
        st.setScheduleGrid(grid);
        st.setAssignment(r.request, Assignment::notScheduled());
        schedules.write(r.student, st.raw());
        res.student = st;
    }
    {
        WaitingRecordLock lock(sections, r.sectionId);
        SectionRecord s(sections.read(r.sectionId));
        // The count stops at zero even if the record already said 0.
        const int n = std::max(0, s.scheduled() - 1);
        s.setScheduled(n);
        // Back within its maximum, a section is no longer overloaded.
        if (n <= s.maximumSize()) {
            // Only the two overload flags are taken back; other flags stay. With a maximum of 30
            // and a preferred size of 25, going from 31 to 30 turns MultiOverloaded into
            // MultiPreferredPlus, since 30 is still above 25.
            if (s.flag() == QChar(placement_mark::SingletonOverload))
                s.setFlag(QChar(placement_mark::Singleton));
            else if (s.flag() == QChar(placement_mark::MultiOverloaded))
                s.setFlag(n > s.preferredSize() ? QChar(placement_mark::MultiPreferredPlus) : QChar(placement_mark::MultiPreferred));
        }
        s.removeFromRoster(r.student % 1000);
        sections.write(r.sectionId, s.raw());
        res.section = s;
    }
    res.written = true;
    return res;
}

} // namespace qm
