#pragma once
// The year's mark summaries from the roster: the honour roll, the list of failing marks (which
// also writes FAILURES.L), the tracking sheets of the students on that list and the summary of
// Regents examinations.
#include <QString>
#include <array>
#include <functional>

namespace qm {

struct HonorsOptions {
    enum Kind { Honors, Failures, Tracking, Regents };
    Kind kind = Honors;
    int quarter = 1;              // 1..4, 5 "Final", 0 "Pre"
    bool filter = false;          // "Filter Students"
    QString title;                // "Honor Role Title"
    QString dataFile = QStringLiteral("Base");
    QString itemNumber;           // "Target item #"
    QString targetValue;          // "Target value"
    bool printAverages = false;
    QString highestFailing = QStringLiteral("64");
    QString trackStart = QStringLiteral("1");
    QString trackEnd;
    std::array<QString, 6> dates;
    bool individualResults = false;
    std::function<void(int)> showProgress;            // "PRINTING" and the student number
    std::function<void(const QString&)> showAccepted; // a name the grade-point rule accepted
};

// PRPH: the summary the options choose, over the report-card year's files in DataPath.
void PRPH(const HonorsOptions& options);

} // namespace qm
