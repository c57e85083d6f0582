#pragma once
// Small scheduling years for the placement tests: courses with their sections in given slots
// of a week, students with requests and placements, written with the program's record classes;
// and a generator of random small schools for comparing the final pass with the plain walk.
#include "base/record_file.h"
#include "scheduling/data/scheduler_files.h"
#include <QFile>
#include <QList>
#include <QRandomGenerator>
#include <QString>

namespace qm::test {

struct PlacementSection {
    QList<int> meets;       // the slots it meets in
    QString maximum = QStringLiteral("30");
    QString preferred = QStringLiteral("25");
    int scheduled = 0;
};
struct PlacementCourse {
    QString code;
    QList<PlacementSection> sections;
};
struct PlacementStudent {
    QString name;
    QString grade = QStringLiteral("9");
    QList<int> requests;                 // course numbers, request 1 first
    QMap<int, QString> assignments;      // request k -> the four characters
    QString grid;                        // the stored grid (blanks when empty)
};

inline void writePlacementRecords(const QString& path, const QList<QByteArray>& records, int length) {
    QFile::remove(path);
    RecordFile f(path, length);
    for (int i = 0; i < records.size(); ++i)
        f.write(i + 1, records[i]);
}

inline SectionRecord placementSection(const QString& code, int course, int number, const PlacementSection& spec) {
    SectionRecord s = SectionRecord::newSection(code, course, number);
    MeetingGrid g;
    for (const int slot : spec.meets)
        g.set(slot, true);
    s.setMeetingGrid(g);
    s.resetPlacements();
    s.setField(SectionRecord::MaximumSize, spec.maximum);
    s.setField(SectionRecord::PreferredSize, spec.preferred);
    s.setScheduled(spec.scheduled);
    s.setField(SectionRecord::Room, QStringLiteral("R%1").arg(number));
    s.setField(SectionRecord::Teacher, QStringLiteral("Teacher %1").arg(code.trimmed()));
    return s;
}

// Writes QEPCL.L, MASTERC.L, MASTERP.L and SCHEDULE.L of year `year` into the folder.
inline void writePlacementYear(const QString& folder, const QList<PlacementCourse>& courses,
                               const QList<PlacementStudent>& students, const QString& year = QStringLiteral("98")) {
    QList<QByteArray> courseRecs, sectionRecs, slotRecs, studentRecs;
    for (int c = 1; c <= courses.size(); ++c) {
        const PlacementCourse& pc = courses[c - 1];
        CourseRecord r;
        r.setField(CourseRecord::Code, pc.code);
        r.setField(CourseRecord::Subject, QStringLiteral("Subject ") + pc.code);
        r.setField(CourseRecord::Credits, QStringLiteral("1"));
        r.setField(CourseRecord::Gradeable, QStringLiteral("Y"));
        r.setField(CourseRecord::Books, QString());
        r.setField(CourseRecord::SectionCount, QString::number(pc.sections.size()));
        r.setFirstSection(int(sectionRecs.size()) + 1);
        courseRecs << r.raw();
        for (int k = 1; k <= pc.sections.size(); ++k)
            sectionRecs << placementSection(pc.code, c, k, pc.sections[k - 1]).raw();
    }
    for (int k = 1; k <= SlotRecord::kSlots; ++k)
        slotRecs << SlotRecord::empty().raw();
    for (const PlacementStudent& ps : students) {
        StudentSchedule s = StudentSchedule::newStudent();
        s.setName(ps.name);
        s.setGrade(ps.grade);
        for (int k = 1; k <= ps.requests.size(); ++k)
            s.setRequest(k, ps.requests[k - 1] ? QString::number(ps.requests[k - 1]) : QString());
        for (auto it = ps.assignments.begin(); it != ps.assignments.end(); ++it)
            s.setAssignment(it.key(), it.value());
        s.setScheduleGrid(ps.grid.leftJustified(120, u' ', true));
        s.setHomeroom(QStringLiteral("1A"));
        studentRecs << s.raw();
    }
    const auto path = [&](const char* base) { return folder + u'/' + QString::fromLatin1(base) + year; };
    writePlacementRecords(path("QEPCL.L"), courseRecs, CourseRecord::kLength);
    writePlacementRecords(path("MASTERC.L"), sectionRecs, SectionRecord::kLength);
    writePlacementRecords(path("MASTERP.L"), slotRecs, SlotRecord::kLength);
    writePlacementRecords(path("SCHEDULE.L"), studentRecs, StudentSchedule::kLength);
}

// A random small school on a week of `weekSlots` slots: core courses of several sections, a few
// one-section courses, a course without sections, sections that meet nowhere or past the week,
// blank and small maximums, students with up to seven requests, some placed by hand.
inline void generateSmallSchool(const QString& folder, quint32 seed, int weekSlots, int studentCount) {
    QRandomGenerator rng(seed);
    QList<PlacementCourse> courses;
    courses << PlacementCourse{QStringLiteral("ATT"), {PlacementSection{{}, QStringLiteral("999"), QStringLiteral("999"), 0}}};
    const int courseCount = 6 + int(rng.bounded(6));
    for (int c = 2; c <= courseCount; ++c) {
        PlacementCourse pc;
        pc.code = QStringLiteral("C%1").arg(c, 2, 10, QLatin1Char('0'));
        const int kind = int(rng.bounded(10));
        const int n = kind == 0 ? 0 : kind < 3 ? 1 : 2 + int(rng.bounded(5));
        for (int k = 0; k < n; ++k) {
            PlacementSection s;
            const int meetings = int(rng.bounded(4));
            for (int m = 0; m < meetings; ++m)
                s.meets << 1 + int(rng.bounded(weekSlots + (rng.bounded(8) == 0 ? 4 : 0)));
            const int shape = int(rng.bounded(12));
            s.maximum = shape == 0 ? QString() : QString::number(2 + rng.bounded(9));
            s.preferred = QString::number(1 + rng.bounded(6));
            s.scheduled = int(rng.bounded(4));
            pc.sections << s;
        }
        courses << pc;
    }
    QList<PlacementStudent> students;
    for (int i = 1; i <= studentCount; ++i) {
        PlacementStudent ps;
        ps.name = QStringLiteral("Student%1, Test").arg(i, 3, 10, QLatin1Char('0'));
        ps.grade = QString(QChar(u'0' + int(rng.bounded(10))));
        ps.grid = QString(120, u' ');
        const int requests = int(rng.bounded(8));
        for (int k = 1; k <= requests; ++k) {
            ps.requests << (rng.bounded(15) == 0 ? 0 : 1 + int(rng.bounded(courseCount + (rng.bounded(20) == 0 ? 3 : 0))));
            const int state = int(rng.bounded(12));
            if (state == 0)
                ps.assignments[k] = QStringLiteral("   n");
            else if (state == 1 && !courses.value(ps.requests.last() - 1).sections.isEmpty()) {
                // A placement by hand into a slot of its own.
                const int slot = 1 + int(rng.bounded(weekSlots));
                ps.assignments[k] = QStringLiteral("  %1m").arg(1 + rng.bounded(3)).right(4);
                ps.grid[slot - 1] = QChar(64 + k);
            }
        }
        students << ps;
    }
    writePlacementYear(folder, courses, students);
}

} // namespace qm::test
