#include "sample/sample.h"
#include "attendance/attendance_day.h"
#include "attendance/data/attendance_day_file.h"
#include "attendance/data/day_date_calendar.h"
#include "base/record_file.h"
#include "base/text_file.h"
#include "shell/notes_screens.h"
#include "students/data/student_data_record.h"
#include <QDir>

namespace qm::sample {

namespace {
// The snow day of 26 January: school closed, and the day deleted from the calendar.
const QDate kSnowDay(2027, 1, 26);
// Days with attendance recorded: the days the student records hold codes for, then two days
// on which every student was present.
constexpr int kAttendanceDaysCoded = 100;
constexpr int kAttendanceDaysTaken = 102;

// The school year 2026-27: classes begin after Labor Day; the holidays and breaks are left out.
DayDateCalendar schoolCalendar() {
    const QDate start(2026, 9, 8);
    const QList<QPair<QDate, QDate>> off = {
        {QDate(2026, 10, 12), QDate(2026, 10, 12)}, {QDate(2026, 11, 11), QDate(2026, 11, 11)},
        {QDate(2026, 11, 25), QDate(2026, 11, 27)}, {QDate(2026, 12, 23), QDate(2027, 1, 1)},
        {QDate(2027, 1, 18), QDate(2027, 1, 18)},   {kSnowDay, kSnowDay},
        {QDate(2027, 2, 15), QDate(2027, 2, 19)},   {QDate(2027, 3, 26), QDate(2027, 3, 26)},
        {QDate(2027, 4, 19), QDate(2027, 4, 23)},   {QDate(2027, 5, 31), QDate(2027, 5, 31)},
    };
    auto isOff = [&](const QDate& d) {
        for (const auto& p : off)
            if (d >= p.first && d <= p.second)
                return true;
        return d.dayOfWeek() > 5;
    };
    DayDateCalendar cal;
    for (QDate d = start; cal.dates.size() < DayDateCalendar::kDaysInFile; d = d.addDays(1))
        if (!isOff(d))
            cal.dates << d.toString(QStringLiteral("MM-dd-yyyy"));
    cal.quarterEnds = {0, 45, 90, 135, 180};
    return cal;
}

// What the office wrote beside some codes.
QString explanationFor(QChar code, QRandomGenerator& g) {
    static const QHash<QChar, QStringList> texts = {
        {u'A', {QStringLiteral("family trip"), QStringLiteral("no call from home"), QStringLiteral("car trouble")}},
        {u'S', {QStringLiteral("flu"), QStringLiteral("fever, note from mother"), QStringLiteral("stomach bug"),
                QStringLiteral("strep throat")}},
        {u'T', {QStringLiteral("overslept"), QStringLiteral("missed the bus")}},
        {u'L', {QStringLiteral("funeral"), QStringLiteral("court appearance")}},
        {u'G', {QStringLiteral("bus 14 late"), QStringLiteral("doctor's note")}},
        {u'E', {QStringLiteral("college visit"), QStringLiteral("state science fair")}},
        {u'X', {QStringLiteral("dentist at 1:30"), QStringLiteral("orthodontist")}},
        {u'I', {QStringLiteral("parent did not call")}},
        {u'F', {QStringLiteral("family emergency")}},
    };
    const QStringList options = texts.value(code);
    if (options.isEmpty() || g.bounded(100) >= 40)
        return {};
    QString text = options[g.bounded(int(options.size()))];
    return text.replace(u',', u'\\'); // the grid keeps commas out of day files
}
} // namespace

void writeAttendance(const QString& dataFolder) {
    const QDir dir(dataFolder);
    const QString data = dataFolder + u'/';
    schoolCalendar().write(DayDateCalendar::fileName(data, kYear1));
    QDir().mkpath(DayDateCalendar::attendanceFolder(data, kYear1));

    // One day file per day taken, holding what the day strings hold, in the order the
    // screen's first save of a day gives.
    QRandomGenerator g = seeded(11);
    const QString sdfPath = StudentDataRecord::fileName(data, kYear1);
    RecordFile sdf(sdfPath, StudentDataRecord::kLength, RecordFile::Mode::ReadOnly);
    QVector<QString> days(sdf.count() + 1);
    for (int n = 1; n <= sdf.count(); ++n)
        days[n] = StudentDataRecord(sdf.read(n)).dayString();
    for (int day = 1; day <= kAttendanceDaysTaken; ++day) {
        QVector<AttendanceRow> rows(500);
        int used = 0;
        for (int n = 1; n <= sdf.count() && day <= kAttendanceDaysCoded && used < 500; ++n) {
            const QChar code = day <= days[n].size() ? days[n].at(day - 1) : QChar(u' ');
            if (code == u' ')
                continue;
            AttendanceRow& r = rows[used++];
            r.number = QString::number(1000 + n);
            r.code = code;
            r.explanation = explanationFor(code, g).leftJustified(30, u' ', true);
        }
        SortAttendanceList(rows, sdfPath);
        QVector<AttendanceEntry> entries;
        for (int i = 0; i < used; ++i)
            entries << AttendanceEntry{rows[i].number, rows[i].code, rows[i].explanation};
        AttendanceDayFile::write(AttendanceDayFile::fileName(data, kYear1, day), entries);
    }

    // Why the snow day is missing from the calendar.
    const QStringList note =
        noteEntryLines(NotesKind::Attendance, QString(), QStringLiteral("ATEA"), QDateTime(QDate(2027, 1, 27), QTime(7, 52)),
                       QStringLiteral("School closed Tuesday 01-26-2027: snow storm, roads closed by the county.\n"
                                      "Day deleted from the calendar; no attendance taken.  Buses ran again Wednesday."));
    appendTextLines(dir.filePath(attendanceNotesFileName(kYear1)), note);
}

} // namespace qm::sample
