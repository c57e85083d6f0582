#pragma once
// What every print screen's run shares: the range of record numbers as the range boxes hold
// it, the way a report gives up, and the guarded step each printed record is.
#include <QList>
#include <QString>
#include <functional>

namespace qm {

// The range as typed: both ends included, downwards when the end is below the start; "One"
// prints the start alone.
struct PrintRange {
    QString startText = QStringLiteral("1");
    QString endText = QStringLiteral("1");
    bool one = false;

    int first() const;
    int last() const;
    int step() const { return last() < first() ? -1 : 1; }
    // The numbers of the range in printing order.
    QList<int> numbers() const;
};

// Thrown by a report when the user gave up on an error: the printout is abandoned.
struct ReportAbandoned {};

// Runs one guarded step of a report: the error screen decides; retry runs it again, skip
// goes on after it, anything else abandons the printout (ReportAbandoned).
void reportStep(int step, const std::function<void()>& f);

} // namespace qm
