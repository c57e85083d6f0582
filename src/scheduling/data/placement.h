#pragma once
// Placing a request into a section, as the placement passes do it: the fit test, the course
// table the passes look sections up in, the placement itself, and the record locks that let
// another machine save requests or place by hand while a pass runs.
#include "base/qep_error.h"
#include "base/record_file.h"
#include "scheduling/data/scheduler_files.h"
#include <QString>
#include <QVector>

namespace qm {

// The first section and the section count of each course 0..200, with its code; course 0 and
// numbers past the list hold no section.
class CourseSectionTable {
public:
    struct Entry {
        int first = 0;
        int count = 0;
        QString code = QString(4, u' ');
    };
    CourseSectionTable() : m_entries(CourseRecord::kMaxCourses + 1) {}
    // Reads the whole course list; a list longer than 200 courses raises error 9 (the tables
    // hold 200). progress(c, count) runs before each record.
    template <class Progress>
    static CourseSectionTable read(const RecordFile& courses, Progress progress);
    static CourseSectionTable fromCourses(const QList<CourseRecord>& courses);
    Entry entry(int course) const {
        return course >= 0 && course < m_entries.size() ? m_entries[course] : Entry{};
    }
    void set(int course, const Entry& e) { m_entries[course] = e; }

private:
    QVector<Entry> m_entries;
};

// Whether the section can take the student: its count is below its maximum, it meets at least
// once, and no slot it meets in within the working grid (one character per slot of the week)
// is taken. Meetings past the week are ignored.
bool SectionFits(const SectionRecord& section, const QString& workingGrid);

// The grade filter of a pass: the grade code read as a hexadecimal digit, so that letter-coded
// grades can be chosen ("A" is 10); anything else reads 0.
int gradeCodeValue(const QString& grade);
// A filter of 0 selects everybody.
bool gradeSelected(int gradeFilter, const QString& grade);

// Takes record n's lock, waiting a little for another machine that holds it for a moment;
// raises QepError 70 when it stays held.
class WaitingRecordLock {
public:
    WaitingRecordLock(RecordFile& file, int n);
    ~WaitingRecordLock();
    WaitingRecordLock(const WaitingRecordLock&) = delete;
    WaitingRecordLock& operator=(const WaitingRecordLock&) = delete;
    // How long a lock is waited for before 70; tests shorten it.
    static void setWaitMilliseconds(int ms);

private:
    RecordFile& m_file;
    int m_n;
};

// Places request q of student st into the section with the pass's roster mark: under the
// section's lock, the section is read afresh; a section past its maximum (or one the file
// lacks) refuses, which leaves "   n" in the Assignment and the section unchanged. Otherwise
// the student is listed (" PLUS OTHERS *" from position 81 when the lists are full), the
// flag becomes "p", or "q" past the preferred size, the count rises, the Assignment names the
// section and the working grid takes the request's letter where the section meets.
bool PlaceRequest(RecordFile& sections, int st, int q, int sectionId, QChar mark, StudentSchedule& student,
                  QString& workingGrid);

template <class Progress>
CourseSectionTable CourseSectionTable::read(const RecordFile& courses, Progress progress) {
    CourseSectionTable t;
    const int count = courses.count();
    for (int c = 1; c <= count; ++c) {
        if (c > CourseRecord::kMaxCourses)
            throw QepError(9, courses.path(), QStringLiteral("Subscript out of range"));
        progress(c, count);
        const CourseRecord r(courses.read(c));
        t.m_entries[c] = {r.firstSection(), r.sectionCount(), r.code()};
    }
    return t;
}

} // namespace qm
