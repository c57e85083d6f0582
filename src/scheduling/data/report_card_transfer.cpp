/*
 * Turns a finished schedule into two outputs: text lines built from the section and course lists,
 * and roster records rebuilt from the students' schedules. Sections, courses and schedules are
 * read whole at the start of a run, while the roster is read and written record by record.
 * courseLines returns its lines and leaves the writing to writeCourseFile. transferStudents
 * consults its hooks, has transferred build each record, and keeps the count and the over-twelve
 * names in members that its next call clears.
 */
#include "scheduling/data/report_card_transfer.h"
#include "base/file_names.h"
#include "base/record_file.h"
#include "base/runtime_numbers.h"
#include "base/text_file.h"
#include "codelists/data/code_list_file.h"
#include "base/record_update.h"

namespace qm {

namespace {
QString transferFile(const QString& dataPath, const QString& base, const QString& year) {
    return resolveFileName(DataFileName(dataPath, base, year));
}

// Zero bytes and other control characters have no place in a text file.
QString lineField(QString f) {
    for (QChar& c : f)
        if (c.unicode() < u' ')
            c = u' ';
    if (!f.contains(u',') && !f.trimmed().startsWith(u'"'))
        return f;
    // An inner double quote would end the quoted field early, so it has to go before the outer
    // pair is added.
    f.replace(u'"', u'\'');
    return u'"' + f + u'"';
}

QByteArray blankBytes(int n) { return QByteArray(n, ' '); }
} // namespace

ReportCardTransfer::ReportCardTransfer(QString dataPath, QString yearCode, ScheduleShape shape)
    : m_dataPath(std::move(dataPath)), m_year(std::move(yearCode)), m_shape(shape) {}

// Walks the periods of day 1, then of day 2 and so on: with 3 days of 8 periods, a grid with "1"
// at slots 3 and 19 gives "A 3 C 3 ". Slots above 120 read as not meeting, so a larger shape adds
// no text for them.
QString ReportCardTransfer::meetingText(const MeetingGrid& grid, const ScheduleShape& shape) {
    QString out;
    for (int d = 1; d <= shape.days(); ++d) {
        for (int p = 1; p <= shape.periods(); ++p) {
            if (!grid.meets(shape.slot(d, p).number))
                continue;
            out += (shape.days() < 2 ? QStringLiteral("Period") : QString(ScheduleShape::dayLetter(d))) + numberText(p) + u' ';
        }
    }
    return out;
}

QString ReportCardTransfer::courseLine(const QString& subject, const QString& teacher, const QString& credits,
                                       const QString& meeting, const QString& books) {
    return lineField(subject) + u',' + lineField(teacher) + u',' + lineField(credits) + u',' + lineField(meeting) + u','
           + lineField(books);
}

QString ReportCardTransfer::courseFileName() const { return transferFile(m_dataPath, QStringLiteral("COURSE.L"), m_year); }

QStringList ReportCardTransfer::courseLines(const std::function<void(int, int, const QString&)>& progress) const {
    const QList<QByteArray> sections = readAllRecords(transferFile(m_dataPath, QStringLiteral("MASTERC.L"), m_year), SectionRecord::kLength);
    const QList<QByteArray> courses = readAllRecords(transferFile(m_dataPath, QStringLiteral("QEPCL.L"), m_year), CourseRecord::kLength);
    QStringList lines;
    const int count = int(sections.size());
    for (int a = 1; a <= count; ++a) {
        const SectionRecord s(sections[a - 1]);
        const int c = s.courseNumber();
        // Leaving the section out would move every later section up one line and break the match
        // between line and section number.
        if (c <= 0) {
            lines << QStringLiteral(",,,,");
            if (progress)
                progress(a, count, QString());
            continue;
        }
        // A course number past the end of the course list is no error: the line keeps its teacher
        // and meeting text, and the other fields come from a default CourseRecord.
        const CourseRecord course = c <= courses.size() ? CourseRecord(courses[c - 1]) : CourseRecord();
        lines << courseLine(course.subject(), s.teacher(), course.credits(), meetingText(s.meetingGrid(), m_shape), course.books());
        if (progress)
            progress(a, count, course.subject());
    }
    return lines;
}

void ReportCardTransfer::writeCourseFile(const QStringList& lines) const { writeTextLines(courseFileName(), lines); }

// Looks at raw bytes, counted from 0, and treats blank and zero alike as empty. Bytes 0 to 32 and
// 256 to 292 are not examined. The locker is skipped because transferred() carries it over, so it
// is not among the data a rewrite would lose.
bool ReportCardTransfer::holdsMarks(const ReportCardRecord& r) {
    const QByteArray& raw = r.raw();
    auto filled = [&](int from, int to) { // bytes from..to, locker excepted
        for (int b = from; b <= to && b < raw.size(); ++b) {
            if (b >= 41 && b <= 44)
                continue;
            const auto c = static_cast<unsigned char>(raw[b]);
            if (c != ' ' && c != 0)
                return true;
        }
        return false;
    };
    return filled(33, 255) || filled(293, 511);
}

// Starts from a blank record, so whatever is not copied or set here is gone from the result, marks
// included; that is why transferStudents asks before it overwrites.
ReportCardRecord ReportCardTransfer::transferred(const StudentSchedule& schedule, const ReportCardRecord& current, bool namesAgree,
                                                 const QList<CourseRecord>& courses, bool* moreThanTwelve) {
    QByteArray raw = blankBytes(ReportCardRecord::kLength);
    // Needs current to reach byte 44: fewer than four bytes put in here would shorten the record
    // and shift what follows.
    raw.replace(41, 4, current.raw().mid(41, 4)); // the locker belongs to the books office
    ReportCardRecord r(raw);
    r.setName(schedule.name());
    // When the names disagree the roster's homeroom may belong to another student, so it is not
    // used as a substitute.
    const QString fallback = namesAgree ? current.homeroom() : QStringLiteral("   ");
    // The comparison goes by character code: " 12" sorts above three blanks and is taken, while a
    // blank homeroom, or one starting with a zero character, gives way to the fallback.
    r.setHomeroom(QString::compare(schedule.homeroom(), QStringLiteral("   "), Qt::CaseSensitive) > 0 ? schedule.homeroom() : fallback);
    r.setGradeCode(schedule.grade());
    int n = 0;
    bool over = false;
    for (int k = 1; k <= StudentSchedule::kRequests; ++k) {
        const int c = schedule.requestedCourse(k);
        if (c == 0)
            continue;
        const bool gradeable = c >= 1 && c <= courses.size() && courses[c - 1].isGradeable();
        if (schedule.assignedSection(k) == 0 || !gradeable)
            continue;
        // Counts on past the last slot, so the thirteenth gradeable placement sets the flag
        // without being written.
        if (++n > ReportCardRecord::kSlots) {
            over = true;
            continue;
        }
        // The first three characters are the section number without its mark: "117m" gives "117".
        // Slots fill without gaps, so placements of requests 1, 4 and 6 land in slots 1, 2 and 3.
        r.setCourseNo(n, schedule.assignment(k).left(3));
    }
    if (moreThanTwelve)
        *moreThanTwelve = over;
    return r;
}

ReportCardTransfer::Result ReportCardTransfer::transferStudents(const StudentHooks& hooks) {
    m_overTwelve.clear();
    m_written = 0;
    const QList<QByteArray> schedules =
        readAllRecords(transferFile(m_dataPath, QStringLiteral("SCHEDULE.L"), m_year), StudentSchedule::kLength);
    QList<CourseRecord> courses;
    for (const QByteArray& c : readAllRecords(transferFile(m_dataPath, QStringLiteral("QEPCL.L"), m_year), CourseRecord::kLength))
        courses << CourseRecord(c);
    RecordFile roster(transferFile(m_dataPath, QStringLiteral("STUDENT.L"), m_year), ReportCardRecord::kLength);
    const int m = int(schedules.size());

    int rosterCount = roster.count();
    bool marks = false;
    // Looks only at records the run would rewrite: those within both files whose schedule is not
    // free. The search ends at the first one with marks.
    for (int g = 1; g <= std::min(m, rosterCount) && !marks; ++g)
        marks = !StudentSchedule(schedules[g - 1]).isFree() && holdsMarks(ReportCardRecord(roster.read(g)));
    if (marks && hooks.confirmOverwrite && !hooks.confirmOverwrite())
        return Result::Declined;

    bool ignoreAll = false;
    for (int g = 1; g <= m; ++g) {
        const StudentSchedule schedule(schedules[g - 1]);
        // Counted again for each student, because the roster may have grown since the last turn.
        rosterCount = roster.count();
        const bool exists = g <= rosterCount;
        const ReportCardRecord asRead(exists ? roster.read(g) : blankBytes(ReportCardRecord::kLength));
        const QString shownName = exists ? asRead.name() : QString();
        if (hooks.progress)
            hooks.progress(g, m, shownName);
        if (schedule.isFree())
            continue; // an empty schedule record carries nothing to transfer
        // Compares the first 30 bytes exactly, so a difference in case or spacing counts as a
        // different name. A student without a roster record never agrees and goes to the differ
        // hook with an empty name.
        const bool agree = exists && asRead.raw().left(30) == schedule.raw().left(30);
        if (!agree && !ignoreAll && hooks.differ) {
            const Differ answer = hooks.differ(shownName, schedule.name());
            // Students before this one stay written; written() tells how many.
            if (answer == Differ::Stop)
                return Result::Stopped;
            // Continue and IgnoreAll both go on to write this student; IgnoreAll also silences the
            // later questions, though agree stays false for those students.
            ignoreAll = answer == Differ::IgnoreAll;
        }
        bool over = false;
        // The differ hook may have waited for an answer since asRead was taken, so the locker and
        // homeroom come from the record as read under the lock.
        updateRecordLocked(roster, g, [&](QByteArray& fresh) {
            const ReportCardRecord current(g <= roster.count() ? fresh : blankBytes(ReportCardRecord::kLength));
            fresh = transferred(schedule, current, agree, courses, &over).raw();
            return true;
        });
        ++m_written;
        if (over)
            m_overTwelve << schedule.name().trimmed();
    }
    return Result::Done;
}

} // namespace qm
