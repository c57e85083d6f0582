#include "scheduling/what_meets_when_report.h"
#include "base/qep_error.h"
#include "base/record_file.h"
#include "base/runtime_numbers.h"
#include "output/output_layer.h"
#include "scheduling/data/scheduler_files.h"
#include "scheduling/schedule_tool_run.h"

namespace qm {

namespace {
struct MeetingSection {
    QString entry; // course code, section number, " / "
    MeetingGrid grid;
};
const QString kMeetsWhenWrap = QStringLiteral("\r\n") + QString(22, u' ') + u'+';
} // namespace

void WhatMeetsWhenReport(const ScheduleToolRun& run, const QString& firstDay, const QString& lastDay,
                         const QString& firstPeriod, const QString& lastPeriod) {
    // The sections do not change during the run: read once, not once per period.
    QVector<MeetingSection> sections;
    RecordFile file;
    if (openToolFile(file, run, QStringLiteral("MASTERC.L"), SectionRecord::kLength)) {
        const int n = file.count();
        sections.reserve(n);
        for (int k = 1; k <= n; ++k) {
            const SectionRecord s(file.read(k));
            sections.push_back({s.courseCode() + s.sectionNumberText() + QStringLiteral(" / +"), s.meetingGrid()});
        }
        file.close();
    }
    const int sd = toInt16(numericValue(firstDay));
    const int ed = toInt16(numericValue(lastDay));
    const int sp = toInt16(numericValue(firstPeriod));
    const int ep = toInt16(numericValue(lastPeriod));
    const double total = double(std::max(0, ed - sd + 1)) * std::max(0, ep - sp + 1);
    double done = 0;
    for (int d = sd; d <= ed; ++d) {
        if (!run.startPass(d))
            return;
        if (64 + d < 0)
            throw QepError(5, QString(), QStringLiteral("No day letter for day %1").arg(d));
        PrintLine(QStringLiteral("Day ") + QChar(64 + d));
        for (int p = sp; p <= ep; ++p) {
            run.showGauge(100.0 * ++done / total);
            PrintLine(QStringLiteral("      - Period ") + QString::number(p).rightJustified(2, u' ') + QStringLiteral("  | +"));
            const int slot = (d - 1) * run.periods + p;
            int count = 0;
            for (const MeetingSection& s : sections) {
                if (!s.grid.meets(slot))
                    continue;
                PrintLine(s.entry);
                if (++count > 7) {
                    PrintLine(kMeetsWhenWrap);
                    count = 0;
                }
            }
            PrintLine(QString());
        }
        PrintLine(QString());
    }
}

} // namespace qm
