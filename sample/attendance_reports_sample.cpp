#include "sample/sample.h"
#include "attendance/data/class_absence_file.h"
#include "base/record_file.h"
#include "base/text_file.h"
#include "shell/notes_screens.h"
#include "students/data/report_card_record.h"
#include "students/data/student_data_record.h"
#include <QDateTime>
#include <QDir>
#include <QSet>

namespace qm::sample {

namespace {
// The days the sample's day strings are coded on.
constexpr int kReportDaysCoded = 100;

// True when the day string holds nothing on days first..last.
bool blankDays(const QString& days, int first, int last) {
    for (int d = first; d <= last; ++d)
        if (days[d - 1] != u' ')
            return false;
    return true;
}

struct SampleMove {
    int day;
    QChar code;
    int blankFrom, blankTo; // days that must hold nothing, as no attendance is taken then
};
} // namespace

// The school takes a few pupils of the middle grades in its annex (every thirteenth freshman
// of the roster as written), some from out of state, and a handful of families live across the
// state line.
namespace {
const QString kAnnexGrades[] = {QStringLiteral("7"), QStringLiteral("8"), QStringLiteral("6"), QStringLiteral("5"),
                                QStringLiteral("D"), QStringLiteral("7"), QStringLiteral("8"), QStringLiteral("6")};

// Calls f(n, annex index or -1, active count) for every active student of the roster.
template <class F>
void forAnnexStudents(RecordFile& roster, F&& f) {
    int freshmen = 0, annex = 0, active = 0;
    for (int n = 1; n <= roster.count(); ++n) {
        const ReportCardRecord rc(roster.read(n));
        if (rc.isFree() || rc.gradeValue() == 0 || rc.name().contains(u'@'))
            continue;
        ++active;
        const bool inAnnex = rc.gradeValue() == 1 && ++freshmen % 13 == 0 && annex < int(std::size(kAnnexGrades));
        f(n, inAnnex ? annex++ : -1, active);
    }
}
} // namespace

void adjustStudentsForAttendanceReports(const QString& dataFolder) {
    const QDir dir(dataFolder);
    RecordFile roster(dir.filePath(ReportCardRecord::fileName(QString(), kYear1)), ReportCardRecord::kLength);
    RecordFile data(dir.filePath(StudentDataRecord::fileName(QString(), kYear1)), StudentDataRecord::kLength);
    const QString otherStates[] = {QStringLiteral("NJ"), QStringLiteral("CT"), QStringLiteral("PA")};
    forAnnexStudents(roster, [&](int n, int annex, int active) {
        StudentDataRecord sd(data.read(n));
        if (annex >= 0 ? annex % 2 == 0 : active % 11 == 0) {
            sd.setText(StudentDataRecord::Parent1State, otherStates[(annex >= 0 ? annex : active) % 3]);
            data.write(n, sd.raw());
        }
    });
    // Entries and exits: a transfer, a drop-out, an expulsion, a new student and one who left
    // and came back, each given to a student with no codes on the days it leaves empty, so the
    // roster's quarter counts stay as they are.
    const SampleMove moves[] = {{60, u'N', 61, kReportDaysCoded}, {75, u'O', 76, kReportDaysCoded}, {88, u'P', 89, kReportDaysCoded},
                                {30, u'B', 1, 30}, {40, u'N', 40, 49}, {50, u'B', 50, 50}};
    QSet<int> moved;
    for (size_t i = 0; i < std::size(moves); ++i) {
        const SampleMove& m = moves[i];
        const bool returning = m.code == u'B' && m.day == 50; // the student who left on day 40
        for (int n = returning ? 1 : 1 + 37 * int(i); n <= data.count(); ++n) {
            const ReportCardRecord rc(roster.read(n));
            StudentDataRecord sd(data.read(n));
            if (rc.isFree() || rc.gradeValue() == 0 || rc.name().contains(u'@') || (moved.contains(n) != returning)
                || !blankDays(sd.dayString(), m.blankFrom, m.blankTo))
                continue;
            if (returning && sd.dayCode(40) != u'N')
                continue;
            sd.setDayCode(m.day, m.code);
            data.write(n, sd.raw());
            moved.insert(n);
            break;
        }
    }
}

void gradeAttendanceAnnex(const QString& dataFolder) {
    RecordFile roster(QDir(dataFolder).filePath(ReportCardRecord::fileName(QString(), kYear1)), ReportCardRecord::kLength);
    forAnnexStudents(roster, [&](int n, int annex, int) {
        if (annex < 0)
            return;
        ReportCardRecord rc(roster.read(n));
        rc.setGradeCode(kAnnexGrades[annex]);
        roster.write(n, rc.raw());
    });
}

void writeAttendanceReports(const QString& dataFolder) {
    const QDir dir(dataFolder);
    const QString data = dataFolder + u'/';
    QRandomGenerator g = seeded(22);
    RecordFile roster(dir.filePath(ReportCardRecord::fileName(QString(), kYear1)), ReportCardRecord::kLength, RecordFile::Mode::ReadOnly);
    RecordFile sdf(dir.filePath(StudentDataRecord::fileName(QString(), kYear1)), StudentDataRecord::kLength, RecordFile::Mode::ReadOnly);
    QVector<QVector<ClassAbsenceEntry>> byDay(kReportDaysCoded + 1);
    static const QStringList kNotes = {QStringLiteral("left with the nurse"), QStringLiteral("note from home"),
                                       QStringLiteral("in the guidance office"), QStringLiteral("band practice, excused"),
                                       QStringLiteral("no pass")};
    for (int n = 1; n <= sdf.count(); ++n) {
        const StudentDataRecord sd(sdf.read(n));
        const ReportCardRecord rc(roster.read(n));
        QStringList courses;
        for (int slot = 2; slot <= ReportCardRecord::kSlots; ++slot)
            if (rc.courseNo(slot).trimmed().toInt() > 1)
                courses << rc.courseNo(slot).trimmed();
        if (courses.isEmpty())
            continue;
        for (int d = 1; d <= kReportDaysCoded; ++d) {
            const QChar c = sd.dayCode(d);
            if (c == u' ' || g.bounded(100) >= 30)
                continue;
            // Late in the morning shows as late for a class; out part of the day as leaving one.
            QChar code;
            if (c == u'T' || c == u'G')
                code = g.bounded(2) ? u'4' : u'3';
            else if (c == u'X' || c == u'K')
                code = g.bounded(2) ? u'6' : u'5';
            else
                code = QChar(u'1' + g.bounded(6));
            const QString note = g.bounded(3) == 0 ? kNotes[g.bounded(int(kNotes.size()))] : QString();
            byDay[d] << ClassAbsenceEntry::of(courses[g.bounded(int(courses.size()))], QString::number(n), QString(code), note);
        }
    }
    for (int d = 1; d <= kReportDaysCoded; ++d)
        if (!byDay[d].isEmpty())
            ClassAbsenceFile::write(ClassAbsenceFile::fileName(data, kYear1, d), byDay[d]);

    const QStringList note = noteEntryLines(
        NotesKind::Attendance, QString(), QStringLiteral("ATPD"), QDateTime(QDate(2026, 11, 9), QTime(8, 5)),
        QStringLiteral("Parent conferences Thursday 11-12-2026 and Friday 11-13-2026: dismissal at noon.\n"
                       "Attendance is taken in homeroom only on both days."));
    appendTextLines(dir.filePath(attendanceNotesFileName(kYear1)), note);
}

} // namespace qm::sample
