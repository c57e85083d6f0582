#pragma once
// Line pieces the billing printouts share among themselves.
#include <QList>
#include <QString>
#include <functional>

namespace qm {
struct BillingRun;
}

namespace qm::billing_print {

// The student numbers of the run's range in order: a cancel stops the run before the next, the
// counter shows each, and the work on one student is one step that an error retries, skips or
// gives up alone. False when the run was cancelled.
bool forEachOfRange(const BillingRun& run, const std::function<void(int)>& work);

// Prints the line as it stands, a "+" at its end included.
void printLiteral(const QString& line, bool fixedPitch = false);
// A rule of line-drawing characters: the left end, runs of "─" joined in turn by the joins
// (the last join repeats), the right end.
QString rule(QChar left, const QList<int>& runs, const QString& joins, QChar right);
// Padded with blanks or cut to width.
QString lettersIn(const QString& text, int width);

} // namespace qm::billing_print
