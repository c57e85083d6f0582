/*
 * Fills a sandbox with courses, sections, student schedules and a conflict matrix, then supplies
 * run settings for the same year code. The records are tied together by course number, which is
 * also a course's place in the course file. Schedules and matrix come from one table of students,
 * so changing a request there changes both. The run carries settings only, so the school has to be
 * written before a tool reads it.
 */
#pragma once
// A small scheduling year "98" for the scheduling tools: sixteen courses, sections of which ten
// meet in the first period of day A, students with known free periods and requests, and the
// conflict matrix their requests make.
#include "scheduler_fixture.h"
#include "scheduling/schedule_tool_run.h"

namespace qm::test {

inline QString toolCourseCodeOf(int c) { return c == 1 ? QStringLiteral("ATT") : QStringLiteral("C%1").arg(c, 2, 10, QLatin1Char('0')); }

// A grid busy everywhere but the given slots.
inline QString gridFreeAt(const QList<int>& free) {
    // Position s - 1 stands for slot s. Five days of eight periods make 40 slots, so slot 9 is day
    // B, period 1; the other 80 positions stay blank.
    QString g(120, u' ');
    for (int s = 1; s <= 40; ++s)
        if (!free.contains(s))
            g[s - 1] = u'A';
    return g;
}

inline void writeToolSchool(const Sandbox& sb) {
    setSchedulingYear();
    QList<QByteArray> courses;
    for (int c = 1; c <= 16; ++c) {
        CourseRecord r;
        r.setField(CourseRecord::Code, toolCourseCodeOf(c));
        r.setField(CourseRecord::Subject, QStringLiteral("Subject %1").arg(c));
        r.setField(CourseRecord::SectionCount, QStringLiteral("1"));
        r.setFirstSection(c);
        courses << r.raw();
    }
    writeRecords(sb.path(QStringLiteral("QEPCL.L98")), courses);

    // Sections 1-10 meet in slot 1 (day A, period 1); 11 in slot 9 (day B, period 1) and 40.
    QList<QByteArray> sections;
    for (int k = 1; k <= 11; ++k) {
        // Section k belongs to course k + 1: courses 2 to 11 share slot 1, and courses 1 and 13 to
        // 16 get no section here.
        SectionRecord s = SectionRecord::newSection(toolCourseCodeOf(k + 1), k + 1, 1);
        MeetingGrid g;
        if (k <= 10) {
            g.set(1, true);
        } else {
            g.set(9, true);
            g.set(40, true);
        }
        s.setMeetingGrid(g);
        sections << s.raw();
    }
    writeRecords(sb.path(QStringLiteral("MASTERC.L98")), sections);

    struct Student {
        QString name;
        QList<int> free;
        QList<int> requests;
    };
    // Diaz is free only in slot 1, where all five of her courses meet, so at most one can fit.
    const QList<Student> students{
        {QStringLiteral("Abbott, Ann"), {3, 13, 14, 40}, {2, 4}},
        {QString(), {}, {}},
        {QStringLiteral("Baker, Bo"), {}, {4, 9}},
        {QStringLiteral("Cole, Cy"), {26, 27}, {2, 4}},
        {QStringLiteral("Diaz, Dee"), {1}, {2, 3, 6, 7, 8}},
        {QStringLiteral("Eng, Eve"), {}, {4, 9}},
        {QStringLiteral("Ford, Fay"), {}, {5, 3, 2}},
        {QStringLiteral("Gray, Gus"), {}, {16, 2, 9, 10, 11, 12, 13, 14, 15}},
    };
    QList<QByteArray> schedules;
    QList<ConflictCounts::Requests> requests;
    for (const Student& st : students) {
        // The nameless entry still takes a record and an all-zero request row, which keeps Baker
        // as student 3 in both.
        StudentSchedule s = st.name.isEmpty() ? StudentSchedule() : StudentSchedule::newStudent();
        ConflictCounts::Requests r{};
        if (!st.name.isEmpty()) {
            s.setName(st.name);
            s.setScheduleGrid(gridFreeAt(st.free));
            for (int k = 0; k < st.requests.size(); ++k) {
                s.setRequest(k + 1, QString::number(st.requests[k]));
                r[std::size_t(k)] = st.requests[k];
            }
        }
        schedules << s.raw();
        requests << r;
    }
    writeRecords(sb.path(QStringLiteral("SCHEDULE.L98")), schedules);
    const ConflictCounts counts = ConflictCounts::count(16, requests);
    writeConflictMatrix(sb.path(QStringLiteral("MATRIX.L98")), counts.rows(QVector<QChar>(17, u'S')));
}

inline ScheduleToolRun toolRunOf(QList<int>* passes = nullptr) {
    ScheduleToolRun r;
    r.dataPath = QString();
    r.yearCode = QStringLiteral("98");
    r.days = 5;
    r.periods = 8;
    // The callback keeps the pointer, so the list must outlive the run.
    if (passes)
        r.beginPass = [passes](int n) {
            *passes << n;
            // The pass number is already listed here, so a pass stopped by PrintAborted at -1
            // still shows.
            return qep().PrintAborted != -1;
        };
    return r;
}

} // namespace qm::test
