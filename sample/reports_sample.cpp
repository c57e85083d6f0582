// The files the report printouts read beside the roster: the report-card message and the
// detention summary, counted from the detention files the detention part wrote.
#include "sample/sample.h"
#include "base/file_names.h"
#include "base/record_file.h"
#include "detention/data/detention_summary.h"
#include "reports/data/failures_list.h"
#include "reports/data/report_card_message.h"
#include "base/runtime_numbers.h"
#include "students/data/report_card_record.h"
#include <QDate>
#include <QDir>

namespace qm::sample {

namespace {
QString path(const QString& folder, const QString& base) { return QDir(folder).filePath(base + kYear1); }
} // namespace

void writeReportData(const QString& dataFolder) {
    writeReportCardMessage(path(dataFolder, QStringLiteral("RCMESS.L")),
                           QStringLiteral("Parent-teacher conferences are held on Thursday, November 19, from 4 to 8 p.m. "
                                          "Please call the main office to reserve a time with your child's teachers."));

    RecordFile roster(resolveFileName(path(dataFolder, QStringLiteral("STUDENT.L"))), ReportCardRecord::kLength);
    const int students = roster.count();
    DetentionSummaryFile::build(path(dataFolder, QStringLiteral("DETRC.L")), students, path(dataFolder, QStringLiteral("DETNEW.L")),
                                path(dataFolder, QStringLiteral("DETOLD.L")), QDate(2026, 11, 6));

    // The last failures run: the students with more than one first-quarter mark below 70.
    QList<int> failing;
    for (int i = 1; i <= students; ++i) {
        const ReportCardRecord r(roster.read(i));
        if (r.isFree())
            continue;
        int below = 0;
        for (int slot = 2; slot <= ReportCardRecord::kSlots; ++slot) {
            const QString mark = r.mark(slot, ReportCardRecord::Q1Grade).trimmed();
            if (!mark.isEmpty() && mark.at(0).isDigit() && numericValue(mark) < 70)
                ++below;
        }
        if (below > 1)
            failing << i;
    }
    FailuresList::write(path(dataFolder, QStringLiteral("FAILURES.L")), failing);
}

} // namespace qm::sample
