// The detention files, made the way the office makes them: offenses typed in September and
// saved by the add-entries save, tardiness entries from the sample's attendance days, a
// detention session recorded with its penalties, then October's entries added and consolidated.
#include "sample/sample.h"
#include "attendance/data/attendance_day_file.h"
#include "attendance/data/day_date_calendar.h"
#include "base/file_names.h"
#include "base/qep_error.h"
#include "base/text_file.h"
#include "detention/data/detention_attendance.h"
#include "detention/data/detention_entry.h"
#include "detention/data/detention_save.h"
#include "detention/data/tardy_detentions.h"
#include "students/data/report_card_record.h"
#include <QDate>
#include <QDir>

namespace qm::sample {

namespace {
QString detentionSamplePath(const QString& folder, const QString& base) { return QDir(folder).filePath(base + kYear1); }

QStringList sampleEntry(int student, QChar offense, int minutes, const QString& text, int teacher, const QDate& when) {
    return fitFields({QString::number(student), QString(offense), QString::number(minutes), text, QString::number(teacher),
                      when.toString(QStringLiteral("MM/dd/yy"))});
}
} // namespace

void writeDetention(const QString& dataFolder) {
    QRandomGenerator rng = seeded(12);
    const QVector<DetentionRosterEntry> roster = readDetentionRoster(detentionSamplePath(dataFolder, QStringLiteral("STUDENT.L")));
    int teachers = 1;
    try {
        teachers = std::max(1, int(readTextLines(detentionSamplePath(dataFolder, QStringLiteral("TEACHERS.L"))).size()));
    } catch (const QepError&) {
    }
    auto active = [&](int n) { return roster[n - 1].name >= QStringLiteral("A") && !roster[n - 1].name.contains(u'@'); };
    const QString offenses = QStringLiteral("LORSXFCB");
    const QStringList reasons{"talking during assembly", "no gym uniform", "rude to substitute", "sent out of math",
                              "ignored hall monitor", "scuffle at lunch", "copied homework", "by office"};

    // September: offenses typed on the add-entries screen.
    QVector<QStringList> september;
    for (int n = 1; n <= roster.size(); ++n) {
        if (!active(n) || rng.bounded(5) != 0)
            continue;
        const int count = 1 + int(rng.bounded(rng.bounded(4) == 0 ? 5 : 2));
        for (int i = 0; i < count; ++i) {
            const int k = int(rng.bounded(offenses.size()));
            const QChar letter = offenses.at(k);
            september << sampleEntry(n, letter, letter == u'B' ? 60 : (rng.bounded(3) == 0 ? 30 : 60), reasons[k],
                                     1 + int(rng.bounded(teachers)), QDate(2026, 9, 8).addDays(int(rng.bounded(20))));
        }
    }
    // Tardiness: the tardy students of the first attendance days that were taken.
    const QString calendarPath = DayDateCalendar::fileName(dataFolder + u'/', kYear1);
    if (fileExists(calendarPath)) {
        const DayDateCalendar calendar = DayDateCalendar::read(calendarPath);
        for (int day = 1; day <= 12 && day <= calendar.dates.size(); ++day) {
            const auto tardy = tardyStudents(AttendanceDayFile::fileName(dataFolder + u'/', kYear1, day));
            if (!tardy)
                continue;
            const QString date = tardyEntryDate(calendar.dates[day - 1]);
            for (const TardyDetention& t : *tardy)
                september << fitFields({QString::number(t.student), "T", "15", t.text, "1", date});
        }
    }
    AddEntriesOutcome saved = mergeAndConsolidate(september, {}, roster, 3, QStringLiteral("09/30/26"));
    QStringList history = saved.oldLines;

    // October 2: a detention session. About half the students owing time came; a few stayed
    // longer than they owed; those who stayed away were given the 60-minute penalty.
    QVector<ServedRow> rows;
    QList<int> owing;
    for (const QString& line : saved.newLines) {
        const int s = DetentionEntry::fromLine(line).StudentNo;
        if (owing.isEmpty() || owing.last() != s)
            owing << s;
    }
    for (int s : owing)
        if (rng.bounded(2) == 0)
            rows.push_back({QString::number(s), QString::number(rng.bounded(4) == 0 ? 90 : (rng.bounded(2) ? 60 : 30))});
    int asked = 0;
    const DetentionAttendanceOutcome session = applyDetentionAttendance(
        rows, saved.newLines, QStringLiteral("10/02/26"), true,
        [&](int s) { return s >= 1 && s <= roster.size() ? roster[s - 1].name.trimmed() : QString(); },
        [&](const QString&) { return ++asked % 3 == 0 ? QStringLiteral("60") : QString(); });
    history += session.oldLines;

    // October: more offenses, added and consolidated to at most three entries a student.
    QVector<QStringList> october;
    for (int n = 1; n <= roster.size(); ++n) {
        if (!active(n) || rng.bounded(9) != 0)
            continue;
        const int k = int(rng.bounded(offenses.size()));
        october << sampleEntry(n, offenses.at(k), 60, reasons[k], 1 + int(rng.bounded(teachers)),
                               QDate(2026, 10, 5).addDays(int(rng.bounded(10))));
    }
    const AddEntriesOutcome final = mergeAndConsolidate(october, session.newLines, roster, 3, QStringLiteral("10/16/26"));
    history += final.oldLines;
    // Closed by the end line, as the entry screen's and the detention attendance's saves leave it.
    writeTextLines(detentionSamplePath(dataFolder, QStringLiteral("DETNEW.L")), final.newLines + QStringList{kDetentionEndLine});
    writeTextLines(detentionSamplePath(dataFolder, QStringLiteral("DETOLD.L")), history);
}

} // namespace qm::sample
