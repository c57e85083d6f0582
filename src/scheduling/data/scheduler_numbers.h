#pragma once
// Numbers in the scheduler's text fields. They are stored in three forms, and read back by
// taking the leading digits after the blanks, so that "  5e" reads 5 and "   n" reads 0.
#include <QString>
#include <QStringView>

namespace qm {

// The leading digits of a field after its leading blanks, with an optional sign; a blank
// field, zero bytes or a field that starts with a letter reads 0.
int leadingNumber(QStringView field);
inline int leadingNumber(const QString& field) { return leadingNumber(QStringView(field)); }

// As typed: left-justified ("2  " in 3).
QString typedNumber(int value, int width);
// Right-aligned: leading blanks fill the field ("  7" in 3).
QString rightAlignedNumber(int value, int width);
// The number with its leading blank (a minus sign instead when negative), cut to the field's
// last characters and left-justified: " 5 ", " 12", "117" in 3; " 5", "12" in 2.
QString blankLedNumber(int value, int width);

// A field as a screen shows it: cut at the first zero byte, leading and trailing blanks removed.
QString shownField(const QString& field);
// True when the text compares below a field of blanks of its width (it holds a zero byte or
// another control character before any character above the blank).
bool belowBlanks(const QString& field);

} // namespace qm
