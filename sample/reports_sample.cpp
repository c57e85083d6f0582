// The files the report printouts read beside the roster: the report-card message, the
// detention entries and their summary and the progress entries, made for the students the
// roster holds.
#include "sample/sample.h"
#include "base/file_names.h"
#include "base/qep_error.h"
#include "base/record_file.h"
#include "base/text_file.h"
#include "detention/data/detention_entry.h"
#include "records/data/progress_report_record.h"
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
    const int comments = lineCount(path(dataFolder, QStringLiteral("PROGCOMM.L")));
    const int teachers = std::max(lineCount(path(dataFolder, QStringLiteral("TEACHERS.L"))), 1);

    RecordFile progress(resolveFileName(path(dataFolder, QStringLiteral("PRREPORT.L"))), ProgressReportRecord::kLength);
    QStringList current, old;
    const QDate firstDay(2026, 9, 8);
    const QString offenses = QStringLiteral("LTORSXF");
    for (int n = 1; n <= students; ++n) {
        const ReportCardRecord r(roster.read(n));
        ProgressReportRecord p = ProgressReportRecord::blankFor(r.name(), r.homeroom(), r.gradeCode());
        if (!r.isFree()) {
            p.setAsOfDate(QStringLiteral("11-06-2026"));
            int absences = 0, tardies = 0;
            for (int q = 1; q <= 4; ++q) {
                absences += r.absences(q).trimmed().toInt();
                tardies += r.tardies(q).trimmed().toInt();
            }
            p.setAbsenceTotal(int16_t(absences));
            p.setTardyTotal(int16_t(tardies));
            for (int s = 1; s <= ReportCardRecord::kSlots; ++s) {
                const QString course = r.courseNo(s).trimmed();
                if (course.isEmpty() || course == u"0")
                    continue;
                if (course == u"1")
                    continue; // the homeroom gets no progress entry
                for (int q = 1; q <= 2; ++q) {
                    const int mood = int(rng.bounded(10));
                    ProgressEntry e;
                    e.Status = mood < 6 ? QStringLiteral("P") : mood < 9 ? QStringLiteral("D") : QStringLiteral("F");
                    const int base = mood < 6 ? 1 : mood < 9 ? 2 : 3;
                    e.AttitudeAttention = QString::number(std::min(4, base + int(rng.bounded(2))));
                    e.ClassParticipation = QString::number(std::min(4, base + int(rng.bounded(2))));
                    e.QuizzesTests = QString::number(std::min(4, base + int(rng.bounded(2))));
                    e.Homework = rng.bounded(5) == 0 ? QStringLiteral(" ") : QString::number(std::min(4, base + int(rng.bounded(2))));
                    if (comments > 0 && rng.bounded(3) != 0)
                        e.CommentNo = QString::number(1 + int(rng.bounded(comments)));
                    p.setEntry(s, q, e);
                }
            }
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
        progress.write(n, p.raw());
    }
    current << kDetentionEndLine;
    writeTextLines(path(dataFolder, QStringLiteral("DETNEW.L")), current);
    writeTextLines(path(dataFolder, QStringLiteral("DETOLD.L")), old);
    DetentionSummaryFile::build(path(dataFolder, QStringLiteral("DETRC.L")), students, path(dataFolder, QStringLiteral("DETNEW.L")),
                                path(dataFolder, QStringLiteral("DETOLD.L")), QDate(2026, 11, 6));
}

} // namespace qm::sample
