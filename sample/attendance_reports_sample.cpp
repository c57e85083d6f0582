#include "sample/sample.h"
#include "attendance/data/class_absence_file.h"
#include "base/record_file.h"
#include "base/text_file.h"
#include "shell/notes_screens.h"
#include "students/data/report_card_record.h"
#include "students/data/student_data_record.h"
#include <QDateTime>
#include <QDir>

namespace qm::sample {

namespace {
// The days the sample's day strings are coded on.
constexpr int kReportDaysCoded = 100;

void recountQuarters(ReportCardRecord& rc, const QString& days) {
    for (int q = 1; q <= 2; ++q) {
        int absent = 0, tardy = 0;
        for (int d = (q - 1) * 45; d < q * 45; ++d) {
            const QChar c = days[d];
            if (QStringLiteral("ASIFWULR").contains(c))
                ++absent;
            else if (c == u'T' || c == u'G')
                ++tardy;
        }
        rc.setAbsences(q, QString::number(absent));
        rc.setTardies(q, QString::number(tardy));
    }
}

// A day string with a move on one day: the days before a first entry and after a final exit
// hold nothing, as no attendance is taken for a student who is not enrolled.
QString withMove(QString days, int day, QChar code, bool clearBefore, bool clearAfter, int until = 185) {
    if (clearBefore)
        for (int d = 1; d < day; ++d)
            days[d - 1] = u' ';
    if (clearAfter)
        for (int d = day + 1; d <= until; ++d)
            days[d - 1] = u' ';
    days[day - 1] = code;
    return days;
}
} // namespace

void adjustStudentsForAttendanceReports(const QString& dataFolder) {
    const QDir dir(dataFolder);
    RecordFile roster(dir.filePath(ReportCardRecord::fileName(QString(), kYear1)), ReportCardRecord::kLength);
    RecordFile data(dir.filePath(StudentDataRecord::fileName(QString(), kYear1)), StudentDataRecord::kLength);
    // The school takes a few pupils of the middle grades in its annex, some from out of state,
    // and a handful of families live across the state line.
    const QString middleGrades[] = {QStringLiteral("7"), QStringLiteral("8"), QStringLiteral("6"), QStringLiteral("5"),
                                    QStringLiteral("D"), QStringLiteral("7"), QStringLiteral("8"), QStringLiteral("6")};
    const QString otherStates[] = {QStringLiteral("NJ"), QStringLiteral("CT"), QStringLiteral("PA")};
    int freshmen = 0, annex = 0, active = 0;
    QList<int> movers;
    for (int n = 1; n <= data.count(); ++n) {
        ReportCardRecord rc(roster.read(n));
        StudentDataRecord sd(data.read(n));
        if (rc.isFree() || rc.gradeValue() == 0 || rc.name().contains(u'@'))
            continue;
        ++active;
        if (rc.gradeValue() == 1 && ++freshmen % 13 == 0 && annex < int(std::size(middleGrades))) {
            rc.setGradeCode(middleGrades[annex]);
            if (annex % 2 == 0)
                sd.setText(StudentDataRecord::Parent1State, otherStates[annex % 3]);
            ++annex;
        } else if (active % 11 == 0) {
            sd.setText(StudentDataRecord::Parent1State, otherStates[active % 3]);
        }
        if (active % 53 == 7)
            movers << n;
        roster.write(n, rc.raw());
        data.write(n, sd.raw());
    }
    // Entries and exits: a transfer, a drop-out, an expulsion, a new student and one who left
    // and came back.
    for (int i = 0; i < movers.size() && i < 5; ++i) {
        const int n = movers[i];
        ReportCardRecord rc(roster.read(n));
        StudentDataRecord sd(data.read(n));
        QString days = sd.dayString();
        switch (i) {
        case 0: days = withMove(days, 60, u'N', false, true); break;
        case 1: days = withMove(days, 75, u'O', false, true); break;
        case 2: days = withMove(days, 88, u'P', false, true); break;
        case 3: days = withMove(days, 30, u'B', true, false); break;
        default:
            days = withMove(days, 40, u'N', false, true, 49);
            days = withMove(days, 50, u'B', false, false);
            break;
        }
        sd.setDayString(days.left(kReportDaysCoded).leftJustified(StudentDataRecord::kDayCount, u' '));
        recountQuarters(rc, sd.dayString());
        roster.write(n, rc.raw());
        data.write(n, sd.raw());
    }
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
