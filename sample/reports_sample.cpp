// The files the report printouts read beside the roster: the report-card message, the
// detention entries and their summary, made for the students the roster holds.
#include "sample/sample.h"
#include "base/file_names.h"
#include "base/qep_error.h"
#include "base/record_file.h"
#include "base/text_file.h"
#include "detention/data/detention_entry.h"
#include "reports/data/detention_summary.h"
#include "reports/data/report_card_message.h"
#include "students/data/report_card_record.h"
#include <QDate>
#include <QDir>

namespace qm::sample {

namespace {
QString path(const QString& folder, const QString& base) { return QDir(folder).filePath(base + kYear1); }

int lineCount(const QString& file) {
    try {
        return int(readTextLines(file).size());
    } catch (const QepError&) {
        return 0;
    }
}

QString dateOf(const QDate& d) { return d.toString(QStringLiteral("MM/dd/yy")); }
} // namespace

void writeReportData(const QString& dataFolder) {
    QRandomGenerator rng = seeded(5);
    writeReportCardMessage(path(dataFolder, QStringLiteral("RCMESS.L")),
                           QStringLiteral("Parent-teacher conferences are held on Thursday, November 19, from 4 to 8 p.m. "
                                          "Please call the main office to reserve a time with your child's teachers."));

    RecordFile roster(resolveFileName(path(dataFolder, QStringLiteral("STUDENT.L"))), ReportCardRecord::kLength);
    const int students = roster.count();
    const int teachers = std::max(lineCount(path(dataFolder, QStringLiteral("TEACHERS.L"))), 1);

    QStringList current, old;
    const QDate firstDay(2026, 9, 8);
    const QString offenses = QStringLiteral("LTORSXF");
    for (int n = 1; n <= students; ++n) {
        const ReportCardRecord r(roster.read(n));
        if (!r.isFree()) {
            // About one student in six has detentions; some were served, a few folded into one.
            if (!r.isInactive() && rng.bounded(6) == 0) {
                const int count = 1 + int(rng.bounded(3));
                for (int i = 0; i < count; ++i) {
                    const QChar offense = offenses.at(int(rng.bounded(offenses.size())));
                    const QDate when = firstDay.addDays(int(rng.bounded(55)));
                    const int minutes = offense == u'T' ? 15 : 60;
                    const int teacher = 1 + int(rng.bounded(teachers));
                    const QString text = offense == u'T' ? QStringLiteral("late to homeroom") : QStringLiteral("reported by teacher");
                    if (rng.bounded(2) == 0) {
                        current << QStringLiteral("%1,%2,%3,%4,%5,%6").arg(n).arg(offense).arg(minutes).arg(text).arg(teacher).arg(dateOf(when));
                    } else {
                        old << QStringLiteral("%1,%2,%3,%4,%5,%6,%7,%8")
                                   .arg(n).arg(offense).arg(minutes).arg(text).arg(teacher).arg(dateOf(when)).arg(minutes)
                                   .arg(dateOf(when.addDays(2)));
                    }
                }
                if (count == 3 && rng.bounded(2) == 0)
                    old << QStringLiteral("%1,L,0,late for class Consolidated,1,%2,0,%3")
                               .arg(n).arg(dateOf(firstDay.addDays(30))).arg(dateOf(firstDay.addDays(31)));
            }
        }
    }
    current << kDetentionEndLine;
    writeTextLines(path(dataFolder, QStringLiteral("DETNEW.L")), current);
    writeTextLines(path(dataFolder, QStringLiteral("DETOLD.L")), old);
    DetentionSummaryFile::build(path(dataFolder, QStringLiteral("DETRC.L")), students, path(dataFolder, QStringLiteral("DETNEW.L")),
                                path(dataFolder, QStringLiteral("DETOLD.L")), QDate(2026, 11, 6));
}

} // namespace qm::sample
