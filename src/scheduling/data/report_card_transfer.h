#pragma once
// The finished schedule into the report-card files: COURSE.L gets one line per section (line n
// is section n, so the report cards' course n is SectionId n), and each student's roster
// record gets the schedule's name, homeroom and grade and, as its twelve course numbers, the
// sections of the student's placed requests for gradeable courses.
#include "scheduling/data/scheduler_files.h"
#include "students/data/report_card_record.h"
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace qm {

class ReportCardTransfer {
public:
    ReportCardTransfer(QString dataPath, QString yearCode, ScheduleShape shape);

    // When a section meets: "Period 2 Period 5 " for a one-day week, else "A 3 C 3 ".
    static QString meetingText(const MeetingGrid& grid, const ScheduleShape& shape);
    // One line of COURSE.L: subject (12), teacher (14), credits (5), meeting text and books
    // (50), with their blanks, joined by commas. A field the course-list reader would split or
    // cut (a comma, or a leading double quote) is written in double quotes, its own double
    // quotes turned into apostrophes.
    static QString courseLine(const QString& subject, const QString& teacher, const QString& credits, const QString& meeting,
                              const QString& books);

    // The lines of COURSE.L for the section set; a section without a course gives four commas.
    // progress(a, count, subject) runs for every section.
    QStringList courseLines(const std::function<void(int, int, const QString&)>& progress = {}) const;
    QString courseFileName() const;
    void writeCourseFile(const QStringList& lines) const;

    // The answer to a name that differs between the roster and the schedule.
    enum class Differ { Continue, IgnoreAll, Stop };
    struct StudentHooks {
        // Once, before anything is written, when roster records to be rewritten hold marks,
        // absences or tardies; false stops the run.
        std::function<bool()> confirmOverwrite;
        // The report-card name (empty when the roster has no such record) and the schedule's.
        std::function<Differ(const QString& reportCard, const QString& schedule)> differ;
        // Student g of m, with the report-card name as read.
        std::function<void(int g, int m, const QString& name)> progress;
    };
    enum class Result { Done, Stopped, Declined };
    // The student run. Each roster record is rewritten under its record lock from a fresh read;
    // its locker number stays. A schedule record without a student is never written.
    Result transferStudents(const StudentHooks& hooks);
    // The students who had more than twelve gradeable placements (only twelve were written).
    const QStringList& overTwelve() const { return m_overTwelve; }
    int written() const { return m_written; }

    // The record a transfer writes for student g: from the roster record as it stands now.
    static ReportCardRecord transferred(const StudentSchedule& schedule, const ReportCardRecord& current, bool namesAgree,
                                        const QList<CourseRecord>& courses, bool* moreThanTwelve = nullptr);
    // Marks, absences or tardies in a roster record.
    static bool holdsMarks(const ReportCardRecord& r);

private:
    QString m_dataPath, m_year;
    ScheduleShape m_shape;
    QStringList m_overTwelve;
    int m_written = 0;
};

} // namespace qm
