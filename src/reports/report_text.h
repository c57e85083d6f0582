#pragma once
// Text helpers of the printed reports: the small alignment rules the report texts repeat, over
// the field formatters every report shares.
#include "base/field_format.h"
#include <QString>

namespace qm {

// Padded with blanks or cut to n characters.
QString leftIn(const QString& text, int n);
// Preceded by blanks to n characters; a longer text is kept whole.
QString rightIn(const QString& text, int n);
// The last n characters (the whole text when shorter).
QString lastChars(const QString& text, int n);
QString repeated(QChar c, int n);
// leftIn and rightIn added to the end of a line being built, without a string of their own.
void appendLeftIn(QString& out, QStringView text, int n);
void appendRightIn(QString& out, QStringView text, int n);

// The "#" pictures ("###", "###.0", "##.00"): no digit for a whole part of 0, then the point
// and the decimals.
QString formatHashes(double v, int decimals);
// The "0" pictures ("##0", "##0.0", "##0.00"): at least one digit before the point.
QString formatZeroPicture(double v, int decimals);

} // namespace qm
