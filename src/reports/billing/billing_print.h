#pragma once
// Line pieces the billing printouts share among themselves.
#include <QList>
#include <QString>

namespace qm::billing_print {

// Prints the line as it stands, a "+" at its end included.
void printLiteral(const QString& line, bool fixedPitch = false);
// A rule of line-drawing characters: the left end, runs of "─" joined in turn by the joins
// (the last join repeats), the right end.
QString rule(QChar left, const QList<int>& runs, const QString& joins, QChar right);
// Padded with blanks or cut to width.
QString lettersIn(const QString& text, int width);

} // namespace qm::billing_print
