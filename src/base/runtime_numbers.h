#pragma once
// The arithmetic that stored files and printed reports rely on:
// the lenient reading of numbers stored as text, the number-to-text form with its leading
// blank, and half-to-even conversion to 16-bit integers.
#include <QString>
#include <QStringView>
#include <cstdint>

namespace qm {

// Numeric value of a text: a sign, digits, one decimal point and an exponent read as far as
// they go, blanks anywhere skipped; 0 when no number begins the text.
double numericValue(QStringView text);
inline double numericValue(const QString& text) { return numericValue(QStringView(text)); }

// Half-to-even rounding to a whole number, as the runtime converted to integers.
double roundHalfEven(double v);
// The conversions of a number to an integer; every place that turns a stored or typed number
// into an integer goes through one of them, never through a bare cast, which is undefined for
// a value out of range ("9e94", "1e300"). Values beyond the range saturate (the runtime raised
// an overflow) and a value that is not a number gives 0.
// Half-to-even, as the runtime assigned to its integers:
int16_t toInt16(double v);
int32_t toInt32(double v);
// Toward zero, for the places that cut the fraction off:
int32_t truncateToInt(double v);
bool fitsInt16(double v);

// Number-to-text of the runtime: a leading blank for zero and positive numbers, a minus
// sign otherwise, no leading zero before the decimal point, at most 7 significant digits
// for single precision and 15 for double, exponent form beyond that range.
QString numberText(double v, bool singlePrecision = true);
inline QString numberText(int v) { return (v < 0 ? QString() : QStringLiteral(" ")) + QString::number(v); }
// The same without the leading blank (the runtime's trimmed form).
QString plainNumberText(double v, bool singlePrecision = true);
// Either form added to the end of out, for lines built in one buffer.
void appendNumberText(QString& out, double v, bool singlePrecision = true, bool leadingBlank = true);
// Either form as Latin-1 characters written to out, which has room for 32; their count.
int numberTextChars(double v, bool singlePrecision, bool leadingBlank, char* out);

} // namespace qm
