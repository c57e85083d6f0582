/*
 * Decides whether a student can join a section and carries the placement out on the section file.
 * SectionFits tests a section already read; PlaceRequest then locks the section through
 * WaitingRecordLock, reads it again and writes it back, so a count another machine changed in
 * between is not lost. The student record and the working grid change in memory only, and the
 * caller has to write them.
 */
#include "scheduling/data/placement.h"
#include "base/record_update.h"
#include <QThread>

namespace qm {

namespace {
int g_lockWaitMs = 5000;
} // namespace

CourseSectionTable CourseSectionTable::fromCourses(const QList<CourseRecord>& courses) {
    CourseSectionTable t;
    // Course c sits at list index c - 1, and entry 0 keeps its empty default. A list past
    // kMaxCourses is cut here without an error, while read raises one.
    for (int c = 1; c <= courses.size() && c <= CourseRecord::kMaxCourses; ++c) {
        const CourseRecord& r = courses[c - 1];
        t.m_entries[c] = {r.firstSection(), r.sectionCount(), r.code()};
    }
    return t;
}

bool SectionFits(const SectionRecord& section, const QString& workingGrid) {
    if (section.scheduled() >= section.maximumSize())
        return false;
    const QString meets = section.field(SectionRecord::MeetingGridField);
    bool any = false;
    for (int p = 0; p < meets.size(); ++p) {
        if (meets[p] != u'1')
            continue;
        any = true;
        // Anything above a blank counts as taken; a blank or a control character counts as free.
        if (p < workingGrid.size() && workingGrid[p] > u' ')
            return false;
    }
    return any;
}

int gradeCodeValue(const QString& grade) {
    if (grade.isEmpty())
        return 0;
    const QChar c = grade[0];
    if (c >= u'0' && c <= u'9')
        return c.unicode() - u'0';
    if (c >= u'A' && c <= u'F')
        return c.unicode() - u'A' + 10;
    if (c >= u'a' && c <= u'f')
        return c.unicode() - u'a' + 10;
    return 0;
}

bool gradeSelected(int gradeFilter, const QString& grade) {
    return gradeFilter <= 0 || gradeCodeValue(grade) == gradeFilter;
}

WaitingRecordLock::WaitingRecordLock(RecordFile& file, int n) : m_file(file), m_n(n) {
    // Another machine holds a record only while it rewrites it.
    for (int waited = 0;; waited += 10) {
        try {
            m_file.lock(n);
            break;
        } catch (const QepError& e) {
            // With the wait at 5000 the lock is tried at 0, 10 and so on up to 5000 before
            // FileInUse goes out; any other error goes out at once.
            if (e.number() != err::FileInUse || waited >= g_lockWaitMs)
                throw;
        }
        QThread::msleep(10);
    }
    // Every holder of this lock writes the record: into a copy another machine has since
    // replaced whole (a pack and sort renumbers it), the write would be lost.
    if (!m_file.stillAtItsName()) {
        // A constructor that throws gets no destructor call, so the lock has to be given back
        // here.
        m_file.unlock(n);
        refuseReplacedFile(m_file);
    }
}

WaitingRecordLock::~WaitingRecordLock() {
    if (m_file.isOpen())
        m_file.unlock(m_n);
}

void WaitingRecordLock::setWaitMilliseconds(int ms) { g_lockWaitMs = ms; }

bool PlaceRequest(RecordFile& sections, int st, int q, int sectionId, QChar mark, StudentSchedule& student,
                  QString& workingGrid) {
    if (sectionId < 1 || sectionId > sections.count()) {
        student.setAssignment(q, Assignment::notScheduled());
        return false;
    }
    WaitingRecordLock lock(sections, sectionId);
    SectionRecord s(sections.read(sectionId));
    // The count does not include this student yet: with a preferred size of 25, a count of 24
    // gives MultiPreferred and 25 gives MultiPreferredPlus.
    const QChar flag = s.scheduled() + 1 > s.preferredSize() ? QChar(placement_mark::MultiPreferredPlus)
                                                              : QChar(placement_mark::MultiPreferred);
    if (s.scheduled() > s.maximumSize()) {
        student.setAssignment(q, Assignment::notScheduled());
        return false;
    }
    s.appendToRoster(st % 1000, mark, 80, SectionRecord::OverflowMarker::From81);
    student.placeRequest(q, sectionId, mark);
    s.setFlag(flag);
    const QString meets = s.field(SectionRecord::MeetingGridField);
    const QChar letter = ScheduleGrid::requestLetter(q);
    for (int p = 0; p < workingGrid.size() && p < meets.size(); ++p)
        if (meets[p] == u'1')
            workingGrid[p] = letter;
    sections.write(sectionId, s.raw());
    return true;
}

} // namespace qm
