#pragma once
// Text helpers of the printed reports: the field formatters the report lines are built with
// (centring in 80 columns, the picture formats of the original runtime) and the small
// alignment rules the report texts repeat.
#include <QString>

namespace qm {

// The trimmed text preceded by (80 - length) / 2 blanks, the count rounded half to even.
// A text too long to centre is printed from column 0.
QString CenterIn80(const QString& text);
// A 16-bit value right-aligned in as many columns as the picture has characters; "#" and "&"
// places take the digits from the right, other characters of the picture follow as written
// ("&&&) " gives "  5) " for 5). The value 0 shows as a single "0".
QString FormatIntegerRight(int value, const QString& picture);
// Cuts the text before a character of code 0 and turns a text that sorts below a blank into
// blanks (both in the caller's variable); then with "!" in the picture left-aligns it in the
// picture's length minus 1, else right-aligns it in the picture's length keeping the
// rightmost characters of a longer text.
QString FormatTextField(QString& text, const QString& picture);
inline QString FormatTextField(const QString& text, const QString& picture) {
    QString copy = text;
    return FormatTextField(copy, picture);
}

// Padded with blanks or cut to n characters.
QString leftIn(const QString& text, int n);
// Preceded by blanks to n characters; a longer text is kept whole.
QString rightIn(const QString& text, int n);
// The last n characters (the whole text when shorter).
QString lastChars(const QString& text, int n);
QString repeated(QChar c, int n);

// Rounds half away from zero to the given decimals.
double roundHalfAway(double v, int decimals);
// The "#" pictures ("###", "###.0", "##.00"): no digit for a whole part of 0, then the point
// and the decimals.
QString formatHashes(double v, int decimals);
// The "0" pictures ("##0", "##0.0", "##0.00"): at least one digit before the point.
QString formatZeroPicture(double v, int decimals);

} // namespace qm
