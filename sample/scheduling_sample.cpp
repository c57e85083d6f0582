// The scheduler's files. The report-card year has the finished schedule its roster's courses
// came from (its student lists, book requests and lockers read it); the scheduling year the menu opens on (the next school year) has a whole set: the course
// list, sections meeting on the week of 5 days of 8 periods with their sizes, rooms and
// teachers, the slot index, every student's requests and the conflict matrix. The sections
// are laid out from the requests so that nearly every request can be placed; the year is then
// placed by the program's own reset, a few placements by hand and the three passes.
#include "sample/sample.h"
#include "base/record_file.h"
#include "base/safe_write.h"
#include "codelists/data/code_list_file.h"
#include "scheduling/data/course_table.h"
#include "scheduling/data/manual_placement.h"
#include "scheduling/data/placement_passes.h"
#include "scheduling/data/schedule_resets.h"
#include "scheduling/data/scheduler_files.h"
#include "scheduling/data/section_edits.h"
#include "students/data/report_card_record.h"
#include <QDir>
#include <QHash>
#include <QRegularExpression>
#include <QSet>

namespace qm::sample {

namespace {
QString yearFile(const QString& folder, const QString& base, const QString& year) { return QDir(folder).filePath(base + year); }

template <class Record>
QList<QByteArray> rawRecords(const QList<Record>& list) {
    QList<QByteArray> out;
    for (const Record& r : list)
        out << r.raw();
    return out;
}

// A year's course list, sections, the slot index they give, and the students' schedules.
void writeScheduleSet(const QString& dataFolder, const QString& year, const QList<CourseRecord>& courses,
                      const QList<SectionRecord>& sections, const QList<StudentSchedule>& students) {
    QList<SlotRecord> slotList(SlotRecord::kSlots, SlotRecord::empty());
    for (const SectionRecord& s : sections)
        for (const int k : s.meetingGrid().meetingSlots())
            slotList[k - 1].addEntry(s.slotEntry());
    writeRecordsAtomically(yearFile(dataFolder, QStringLiteral("QEPCL.L"), year), rawRecords(courses), CourseRecord::kLength);
    writeRecordsAtomically(yearFile(dataFolder, QStringLiteral("MASTERC.L"), year), rawRecords(sections), SectionRecord::kLength);
    writeRecordsAtomically(yearFile(dataFolder, QStringLiteral("MASTERP.L"), year), rawRecords(slotList), SlotRecord::kLength);
    writeRecordsAtomically(yearFile(dataFolder, QStringLiteral("SCHEDULE.L"), year), rawRecords(students), StudentSchedule::kLength);
}

// Four-letter codes of the sample's courses, by subject.
QString courseCode(const QString& subject) {
    static const QHash<QString, QString> codes{
        {QStringLiteral("English 9"), QStringLiteral("EN9")},     {QStringLiteral("English 10"), QStringLiteral("EN10")},
        {QStringLiteral("English 11"), QStringLiteral("EN11")},   {QStringLiteral("English 12"), QStringLiteral("EN12")},
        {QStringLiteral("AP English"), QStringLiteral("APEN")},   {QStringLiteral("Algebra I"), QStringLiteral("ALG1")},
        {QStringLiteral("Geometry"), QStringLiteral("GEOM")},     {QStringLiteral("Algebra II"), QStringLiteral("ALG2")},
        {QStringLiteral("Pre-Calculus"), QStringLiteral("PCAL")}, {QStringLiteral("Calculus"), QStringLiteral("CALC")},
        {QStringLiteral("Statistics"), QStringLiteral("STAT")},   {QStringLiteral("Earth Sci"), QStringLiteral("ESCI")},
        {QStringLiteral("Biology"), QStringLiteral("BIO")},       {QStringLiteral("Chemistry"), QStringLiteral("CHEM")},
        {QStringLiteral("Physics"), QStringLiteral("PHYS")},      {QStringLiteral("Env Science"), QStringLiteral("ENVS")},
        {QStringLiteral("AP Biology"), QStringLiteral("APBI")},   {QStringLiteral("Global Hist9"), QStringLiteral("GH9")},
        {QStringLiteral("GlobalHist10"), QStringLiteral("GH10")}, {QStringLiteral("US History"), QStringLiteral("USH")},
        {QStringLiteral("Govt/Econ"), QStringLiteral("GOVT")},    {QStringLiteral("Religion 9"), QStringLiteral("REL9")},
        {QStringLiteral("Religion 10"), QStringLiteral("RE10")},  {QStringLiteral("Religion 11"), QStringLiteral("RE11")},
        {QStringLiteral("Religion 12"), QStringLiteral("RE12")},  {QStringLiteral("Spanish I"), QStringLiteral("SPA1")},
        {QStringLiteral("Spanish II"), QStringLiteral("SPA2")},   {QStringLiteral("Spanish III"), QStringLiteral("SPA3")},
        {QStringLiteral("French I"), QStringLiteral("FRE1")},     {QStringLiteral("French II"), QStringLiteral("FRE2")},
        {QStringLiteral("Latin I"), QStringLiteral("LAT1")},      {QStringLiteral("Phys Ed 9"), QStringLiteral("PE9")},
        {QStringLiteral("Phys Ed 10"), QStringLiteral("PE10")},   {QStringLiteral("Phys Ed 11"), QStringLiteral("PE11")},
        {QStringLiteral("Phys Ed 12"), QStringLiteral("PE12")},   {QStringLiteral("Health"), QStringLiteral("HLTH")},
        {QStringLiteral("Studio Art"), QStringLiteral("ART")},    {QStringLiteral("Chorus"), QStringLiteral("CHOR")},
        {QStringLiteral("Band"), QStringLiteral("BAND")},         {QStringLiteral("Computer Sci"), QStringLiteral("CSCI")},
        {QStringLiteral("Journalism"), QStringLiteral("JOUR")},   {QStringLiteral("Accounting"), QStringLiteral("ACCT")},
        {QStringLiteral("Psychology"), QStringLiteral("PSYC")},   {QStringLiteral("Drama"), QStringLiteral("DRAM")},
        {QStringLiteral("Study Hall"), QStringLiteral("STDY")},
    };
    return codes.value(subject, subject.left(4).toUpper());
}

// A course of half a credit meets on days A, C and E or on days B and D, so two of them
// share a period.
enum class Days { All, Odd, Even };
int dayMask(Days d) { return d == Days::All ? 0x1F : d == Days::Odd ? 0x15 : 0x0A; }

struct PlannedSection {
    int course = 0;
    int period = 0;
    Days days = Days::All;
    int enrolled = 0;
};

constexpr int kPeriods = 8;
constexpr int kPreferred = 24;
constexpr int kMaximum = 28;

// The report-card year's students with the roster's courses as their requests.
QList<StudentSchedule> reportCardYearRequests(const QString& dataFolder) {
    RecordFile roster(yearFile(dataFolder, QStringLiteral("STUDENT.L"), kYear1), ReportCardRecord::kLength);
    QList<StudentSchedule> students;
    for (int n = 1; n <= roster.count(); ++n) {
        const ReportCardRecord r(roster.read(n));
        StudentSchedule s = StudentSchedule::newStudent();
        s.setName(r.name());
        s.setGrade(r.gradeCode());
        s.setHomeroom(r.homeroom());
        if (!r.isFree()) {
            int request = 0;
            for (int slot = 1; slot <= ReportCardRecord::kSlots; ++slot) {
                const QString course = r.courseNo(slot).trimmed();
                if (!course.isEmpty() && course != u"0")
                    s.setRequest(++request, course);
            }
        }
        students << s;
    }
    return students;
}

// The report-card year's finished schedule, the one its roster's courses came from, so that
// schedules, lockers and book requests print from either student file: one section per course
// line meeting in the period its schedule text names on every day, every request placed. The
// course records take the scheduling year's codes and credits.
void writeReportCardYearSchedule(const QString& dataFolder, QList<StudentSchedule> students) {
    const QString year = kYear1;
    const QVector<CourseLine> lines = CourseList::read(yearFile(dataFolder, QStringLiteral("COURSE.L"), year));
    const QList<QByteArray> nextCourses = readAllRecords(yearFile(dataFolder, QStringLiteral("QEPCL.L"), kYear2), CourseRecord::kLength);
    const int days = 5, periods = 8;
    static const QRegularExpression perRx(QStringLiteral("Per (\\d)"));
    QList<CourseRecord> courses;
    QList<SectionRecord> sections;
    for (int c = 1; c <= lines.size(); ++c) {
        const CourseLine& l = lines[c - 1];
        CourseRecord r = c <= nextCourses.size() ? CourseRecord(nextCourses[c - 1]) : CourseRecord();
        r.setField(CourseRecord::Subject, l.subject.trimmed());
        r.setField(CourseRecord::Books, l.books.trimmed());
        r.setField(CourseRecord::SectionCount, QStringLiteral("1"));
        r.setFirstSection(c);
        courses << r;
        SectionRecord s = SectionRecord::newSection(r.code(), c, 1);
        const QRegularExpressionMatch m = perRx.match(l.schedule);
        if (m.hasMatch()) {
            MeetingGrid grid;
            for (int d = 1; d <= days; ++d)
                grid.set((d - 1) * periods + m.captured(1).toInt(), true);
            s.setMeetingGrid(grid);
        }
        s.setField(SectionRecord::Room, c == 1 ? QStringLiteral("HR") : QString::number(100 + c));
        s.setField(SectionRecord::Teacher, c == 1 ? QStringLiteral("Office") : l.teacher.trimmed());
        s.resetPlacements();
        sections << s;
    }

    for (int n = 1; n <= students.size(); ++n) {
        StudentSchedule& s = students[n - 1];
        QString grid = s.scheduleGrid();
        for (int k = 1; k <= StudentSchedule::kRequests; ++k) {
            const int c = s.requestedCourse(k);
            if (c < 1 || c > sections.size())
                continue;
            SectionRecord& section = sections[c - 1];
            s.placeRequest(k, c, placement_mark::MultiChoices);
            // Two courses in one period: the week shows the first.
            for (const int slot : section.meetingGrid().meetingSlots(days * periods))
                if (grid.at(slot - 1) == u' ')
                    grid[slot - 1] = ScheduleGrid::requestLetter(k);
            section.appendToRoster(n, placement_mark::MultiChoices);
        }
        s.setScheduleGrid(grid);
    }
    for (SectionRecord& s : sections) {
        s.setField(SectionRecord::PreferredSize, QString::number(std::max(24, s.scheduled())));
        s.setField(SectionRecord::MaximumSize, QString::number(std::max(28, s.scheduled() + 4)));
        s.setFlag(placement_mark::MultiPreferred);
    }

    writeScheduleSet(dataFolder, year, courses, sections, students);
}
} // namespace

namespace {
// The year placed as the office would: a reset, a few placements by hand (one clash, one
// section past its maximum), the three passes, then a few late requests no section can take.
void placeSchedulingYear(const QString& folder, const QString& year, const QList<CourseRecord>& courses) {
    const ScheduleShape shape(5, kPeriods);
    ResetAll(folder, year);
    RecordFile sections(folder + QStringLiteral("MASTERC.L") + year, SectionRecord::kLength);
    RecordFile schedules(folder + QStringLiteral("SCHEDULE.L") + year, StudentSchedule::kLength);
    const auto byHand = [&](int student, int k, int id) {
        ByHandRequest r;
        r.dataPath = folder;
        r.year = year;
        r.shape = shape;
        r.student = student;
        r.request = k;
        r.sectionId = id;
        const int c = SectionRecord(sections.read(id)).courseNumber();
        r.courseSectionCount = c >= 1 && c <= courses.size() ? courses[c - 1].sectionCount() : 0;
        PlaceRequestByHand(r, {});
    };
    const auto sectionsOf = [&](int c) {
        QList<int> ids;
        if (c >= 1 && c <= courses.size())
            for (int i = 0; i < courses[c - 1].sectionCount(); ++i)
                ids << courses[c - 1].firstSection() + i;
        return ids;
    };
    // Clean placements by hand for students 3 and 8, and a clash: a student's second course
    // put by hand into a section meeting when the first does.
    for (const int n : {3, 8}) {
        const StudentSchedule s(schedules.read(n));
        if (!sectionsOf(s.requestedCourse(2)).isEmpty())
            byHand(n, 2, sectionsOf(s.requestedCourse(2)).first());
    }
    bool clashed = false;
    for (int n = 12; n <= schedules.count() && !clashed; ++n) {
        const StudentSchedule s(schedules.read(n));
        const QList<int> first = sectionsOf(s.requestedCourse(2)), second = sectionsOf(s.requestedCourse(3));
        for (const int a : first) {
            const MeetingGrid ga = SectionRecord(sections.read(a)).meetingGrid();
            for (const int b : second) {
                ScheduleGrid g;
                g.mark(ga, u'B', 40);
                if (b != a && !g.fits(SectionRecord(sections.read(b)).meetingGrid())) {
                    byHand(n, 2, a);
                    byHand(n, 3, b);
                    clashed = true;
                    break;
                }
            }
            if (clashed)
                break;
        }
    }
    // A section of a course of several sections kept small, then given one student too many.
    int small = 0;
    QList<QPair<int, int>> wanting; // student, request
    for (int c = 2; c <= courses.size() && !small; ++c) {
        if (courses[c - 1].sectionCount() < 2)
            continue;
        wanting.clear();
        for (int n = 20; n <= schedules.count() && wanting.size() < 3; ++n) {
            const StudentSchedule s(schedules.read(n));
            for (int k = 1; k <= StudentSchedule::kRequests; ++k)
                if (s.requestedCourse(k) == c && s.assignedSection(k) == 0) {
                    wanting << qMakePair(n, k);
                    break;
                }
        }
        if (wanting.size() == 3)
            small = courses[c - 1].firstSection();
    }
    if (small) {
        SectionRecord s(sections.read(small));
        s.setField(SectionRecord::PreferredSize, QStringLiteral("2"));
        s.setField(SectionRecord::MaximumSize, QStringLiteral("2"));
        sections.write(small, s.raw());
        for (const auto& [n, k] : wanting)
            byHand(n, k, small);
    }

    PassSetup setup;
    setup.dataPath = folder;
    setup.year = year;
    setup.slotCount = shape.slotCount();
    setup.first = 1;
    setup.last = schedules.count();
    for (const PassKind kind : {PassKind::Singleton, PassKind::MultiSection, PassKind::Final})
        runPlacementPass(kind, setup, {});

    // Late requests: a one-section course meeting when the student is already busy.
    int late = 0;
    for (int n = 30; n <= schedules.count() && late < 4; n += 7) {
        StudentSchedule s(schedules.read(n));
        int free = 0;
        for (int k = StudentSchedule::kRequests; k >= 1; --k)
            if (s.requestedCourse(k) == 0)
                free = k;
        if (free == 0 || s.isFree())
            continue;
        for (int c = 2; c <= courses.size(); ++c) {
            if (courses[c - 1].sectionCount() != 1)
                continue;
            bool asked = false;
            for (int k = 1; k <= StudentSchedule::kRequests; ++k)
                asked = asked || s.requestedCourse(k) == c;
            if (asked || s.grid().fits(SectionRecord(sections.read(courses[c - 1].firstSection())).meetingGrid()))
                continue;
            s.setRequest(free, QString::number(c));
            schedules.write(n, s.raw());
            setup.first = setup.last = n;
            runPlacementPass(PassKind::Final, setup, {});
            ++late;
            break;
        }
    }
}
} // namespace

void writeScheduling(const QString& dataFolder) {
    const QList<StudentSchedule> reportCardYear = reportCardYearRequests(dataFolder);

    // The scheduling year's courses: last year's code list, the homeroom turned attendance.
    const QString year = kYear2;
    const QVector<CourseLine> lines = CourseList::read(yearFile(dataFolder, QStringLiteral("COURSE.L"), kYear1));
    QList<CourseRecord> courses;
    for (int c = 1; c <= lines.size(); ++c) {
        const CourseLine& l = lines[c - 1];
        CourseRecord r = c == 1 ? CourseListTable::attendanceCourse() : CourseListTable::fromCourseLine(l.subject, l.credits, l.books);
        if (c > 1)
            r.setField(CourseRecord::Code, courseCode(l.subject.trimmed()));
        courses << r;
    }

    // Next year's requests: each student asks for the courses of the roster.
    RecordFile roster(yearFile(dataFolder, QStringLiteral("STUDENT.L"), kYear1), ReportCardRecord::kLength);
    QList<StudentSchedule> students;
    for (int n = 1; n <= roster.count(); ++n) {
        const ReportCardRecord r(roster.read(n));
        StudentSchedule s = StudentSchedule::newStudent();
        if (r.isFree()) {
            students << StudentSchedule(); // a freed number: no student
            continue;
        }
        s.setName(r.name());
        s.setGrade(r.gradeCode());
        s.setHomeroom(r.homeroom());
        int request = 0;
        for (int slot = 1; slot <= ReportCardRecord::kSlots; ++slot) {
            const int course = leadingNumber(r.courseNo(slot));
            if (course > 0 && course <= courses.size())
                s.setRequest(++request, QString::number(course));
        }
        students << s;
    }

    // Sections laid out from the requests: each student's courses go to distinct periods,
    // into a section of the course already there with room, else a new one.
    QVector<int> demand(int(courses.size()) + 1, 0);
    for (const StudentSchedule& s : students)
        for (int k = 1; k <= StudentSchedule::kRequests; ++k)
            if (s.requestedCourse(k) > 0)
                ++demand[s.requestedCourse(k)];
    QList<PlannedSection> planned;
    QVector<int> periodLoad(kPeriods + 1, 0);
    auto isHalf = [&](int c) { return courses[c - 1].credits().trimmed() == u".5"; };
    QList<QPair<int, int>> unplanned; // student index, course
    for (int si = 0; si < students.size(); ++si) {
        const StudentSchedule& s = students[si];
        QList<int> wanted;
        for (int k = 1; k <= StudentSchedule::kRequests; ++k)
            if (s.requestedCourse(k) > 1)
                wanted << s.requestedCourse(k);
        std::sort(wanted.begin(), wanted.end(), [&](int a, int b) { return demand[a] < demand[b] || (demand[a] == demand[b] && a < b); });
        QVector<int> used(kPeriods + 1, 0); // days taken in each period
        for (const int c : wanted) {
            int best = -1;
            for (int i = 0; i < planned.size(); ++i) {
                const PlannedSection& p = planned[i];
                if (p.course != c || p.enrolled >= kPreferred || (used[p.period] & dayMask(p.days)))
                    continue;
                if (best < 0 || planned[best].enrolled < p.enrolled)
                    best = i;
            }
            if (best < 0) {
                PlannedSection p;
                p.course = c;
                for (const Days d : isHalf(c) ? QList<Days>{Days::Odd, Days::Even} : QList<Days>{Days::All}) {
                    for (int period = 1; period <= kPeriods; ++period) {
                        if (used[period] & dayMask(d))
                            continue;
                        if (p.period == 0 || periodLoad[period] < periodLoad[p.period]) {
                            p.period = period;
                            p.days = d;
                        }
                    }
                }
                if (p.period == 0) {
                    unplanned << qMakePair(si, c); // a ninth full course: no week holds it
                    continue;
                }
                ++periodLoad[p.period];
                planned << p;
                best = int(planned.size()) - 1;
            }
            ++planned[best].enrolled;
            used[planned[best].period] |= dayMask(planned[best].days);
        }
    }
    // A request no week can hold would leave its student wholly unplaced by the final pass;
    // the office drops it before scheduling.
    for (const auto& [si, c] : unplanned) {
        StudentSchedule& s = students[si];
        QStringList kept;
        for (int k = 1; k <= StudentSchedule::kRequests; ++k)
            if (s.requestedCourse(k) > 0 && s.requestedCourse(k) != c)
                kept << s.request(k);
        for (int k = 1; k <= StudentSchedule::kRequests; ++k)
            s.setRequest(k, kept.value(k - 1));
    }
    std::stable_sort(planned.begin(), planned.end(), [](const PlannedSection& a, const PlannedSection& b) {
        return a.course < b.course || (a.course == b.course && a.period < b.period);
    });

    // The section set in course order, reset for the first placement.
    QList<SectionRecord> sections;
    QVector<int> roomsInPeriod(kPeriods + 1, 0);
    for (int c = 1; c <= courses.size(); ++c) {
        CourseRecord& course = courses[c - 1];
        course.setFirstSection(int(sections.size()) + 1);
        QList<PlannedSection> own;
        for (const PlannedSection& p : planned)
            if (p.course == c)
                own << p;
        if (c == 1) {
            SectionRecord s = SectionRecord::newSection(course.code(), 1, 1);
            // Attendance takes no period: it meets past the week, so every student fits it.
            MeetingGrid g;
            g.set(SlotRecord::kSlots, true);
            s.setMeetingGrid(g);
            s.setField(SectionRecord::PreferredSize, QStringLiteral("999"));
            s.setField(SectionRecord::MaximumSize, QStringLiteral("999"));
            s.setField(SectionRecord::Room, QStringLiteral("HR"));
            s.setField(SectionRecord::Teacher, QStringLiteral("Office"));
            s.resetPlacements();
            sections << s;
            course.setField(CourseRecord::SectionCount, QStringLiteral("1"));
            continue;
        }
        course.setField(CourseRecord::SectionCount, QString::number(own.size()));
        const QString teacher = lines[c - 1].teacher.trimmed();
        QSet<int> teacherPeriods;
        for (int i = 0; i < own.size(); ++i) {
            const PlannedSection& p = own[i];
            SectionRecord s = SectionRecord::newSection(course.code(), c, i + 1);
            MeetingGrid g;
            for (int d = 1; d <= 5; ++d)
                if (dayMask(p.days) & (1 << (d - 1)))
                    g.set((d - 1) * kPeriods + p.period, true);
            s.setMeetingGrid(g);
            s.setField(SectionRecord::PreferredSize, QString::number(kPreferred));
            s.setField(SectionRecord::MaximumSize, QString::number(kMaximum));
            s.setField(SectionRecord::Room, QString::number(100 + ++roomsInPeriod[p.period]));
            s.setField(SectionRecord::Teacher, teacherPeriods.contains(p.period) || teacher.isEmpty() ? QStringLiteral("Staff") : teacher);
            teacherPeriods.insert(p.period);
            s.resetPlacements();
            sections << s;
        }
    }

    writeScheduleSet(dataFolder, year, courses, sections, students);
    rebuildConflictMatrix(QDir(dataFolder).path() + u'/', year);
    placeSchedulingYear(QDir(dataFolder).path() + u'/', year, courses);

    // The report-card year last: its course records take the placed scheduling year's.
    writeReportCardYearSchedule(dataFolder, reportCardYear);
}

} // namespace qm::sample
