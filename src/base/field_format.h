#pragma once
// Fixed-width pieces of report lines: a heading centred in 80 columns, numbers right-aligned
// to a number picture, a text fitted to a text picture, and a ZIP code. Widget-free, so every
// report and its tests use them directly.
//
// Number pictures ("###", "##,###.00", "##0.00", "$##,###.00", "&&&) "): "0" always shows a
// digit, "#" and "&" only a significant one, "," between digit places groups the whole part in threes, "."
// is the decimal point; every other character stands as it is. Digits of the whole part beyond
// the picture's places are all shown, and a negative value starts with "-".
#include <QString>
#include <cstdint>

namespace qm {

// The value formatted with a number picture; an exact half is taken away from zero.
QString FormatNumberPicture(double value, const QString& picture);
// The same for a single-precision value, read as the decimal it was typed as (2.675 stays
// 2.675, not 2.67499...).
QString FormatSinglePicture(float value, const QString& picture);

// The text trimmed and preceded by half of what it lacks of 80 columns (an exact half to the
// even neighbour). A text of more than 80 columns gets no blanks.
QString CenterIn80(const QString& text);

// FormatNumberPicture with the picture "0", "0.0", "0.00" ... (decimals zeros after the point)
// as Latin-1 characters written to out, which has room for kZeroPictureRoom; their count, or -1
// for a value only FormatNumberPicture formats (not finite).
inline constexpr int kZeroPictureRoom = 424;
int zeroPictureChars(double value, int decimals, char* out);

// Right-aligned in as many columns as the picture is long; zero is "0". A number wider than
// the picture is shown whole rather than losing its leading digits.
QString FormatSingleRight(float value, const QString& picture);
// Takes any int: a count past the runtime's 16 bits prints whole rather than stopping a run.
QString FormatIntegerRight(int value, const QString& picture);

// A text fitted to a text picture of "@" places: with a "!" left-aligned in one column fewer
// than the picture is long, else right-aligned (a longer text keeps its last characters).
// The text itself is cut at a NUL and blanked when it begins with a control character.
QString FormatTextField(QString& text, const QString& picture);
inline QString FormatTextField(const QString& text, const QString& picture) {
    QString copy = text;
    return FormatTextField(copy, picture);
}

// FormatTextField's result as its pieces: blanks, a part of the text, blanks. The text itself
// is left as it is.
struct TextFieldPieces {
    qsizetype blanksBefore = 0;
    QStringView text;
    qsizetype blanksAfter = 0;
};
TextFieldPieces textFieldPieces(QStringView text, const QString& picture);
// The same added to the end of out, for lines built in one buffer.
void appendTextField(QString& out, QStringView text, const QString& picture);

// A stored text as a text box shows it: cut at its first zero character.
QString textBoxText(const QString& stored);

// Ten columns: "12345-6789" for a nine-digit code, else the first five characters and blanks.
QString FormatZip(const QString& zip);

} // namespace qm
