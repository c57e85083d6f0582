#include "base/field_format.h"
#include "base/runtime_numbers.h"
#include <array>
#include <charconv>
#include <cmath>

namespace qm {
namespace {

// "&" is an optional place like "#" ("&&&) " right-aligns a number before its ") ").
bool isDigitPlace(QChar c) { return c == u'0' || c == u'#' || c == u'&'; }

// The shortest decimal text that reads back as the value, without sign or exponent.
template <class T>
QString shortestDecimal(T value) {
    std::array<char, 400> buf{};
    const auto r = std::to_chars(buf.data(), buf.data() + buf.size(), value, std::chars_format::fixed);
    if (r.ec != std::errc())
        return QStringLiteral("0");
    return QString::fromLatin1(buf.data(), int(r.ptr - buf.data()));
}

// Splits a plain decimal ("1234.5") into whole and fraction digits rounded to `decimals`
// places, an exact half away from zero. The whole part has no leading zeros ("" for zero).
void roundDecimal(const QString& text, int decimals, QString& whole, QString& fraction) {
    const qsizetype dot = text.indexOf(u'.');
    whole = dot < 0 ? text : text.left(dot);
    fraction = dot < 0 ? QString() : text.mid(dot + 1);
    bool carry = false;
    if (fraction.size() > decimals) {
        carry = fraction.at(decimals) >= u'5';
        fraction.truncate(decimals);
    }
    while (fraction.size() < decimals)
        fraction += u'0';
    QString digits = whole + fraction;
    for (qsizetype i = digits.size() - 1; carry && i >= 0; --i) {
        if (digits[i] == u'9') {
            digits[i] = u'0';
        } else {
            digits[i] = QChar(digits[i].unicode() + 1);
            carry = false;
        }
    }
    if (carry)
        digits.prepend(u'1');
    whole = digits.left(digits.size() - decimals);
    fraction = digits.right(decimals);
    qsizetype lead = 0;
    while (lead < whole.size() && whole[lead] == u'0')
        ++lead;
    whole.remove(0, lead);
}

QString groupThousands(const QString& digits) {
    QString out;
    const qsizetype n = digits.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0)
            out += u',';
        out += digits[i];
    }
    return out;
}

QString formatDecimal(const QString& magnitude, bool negative, const QString& picture) {
    const qsizetype dot = picture.indexOf(u'.');
    const QString wholePic = dot < 0 ? picture : picture.left(dot);
    const QString fracPic = dot < 0 ? QString() : picture.mid(dot + 1);

    qsizetype firstPlace = -1, lastPlace = -1;
    for (qsizetype i = 0; i < wholePic.size(); ++i)
        if (isDigitPlace(wholePic[i])) {
            if (firstPlace < 0)
                firstPlace = i;
            lastPlace = i;
        }

    // The digit region of the whole part, with the grouping commas taken out of it.
    QString region;
    bool grouping = false;
    if (firstPlace >= 0)
        for (qsizetype i = firstPlace; i <= lastPlace; ++i) {
            if (wholePic[i] == u',')
                grouping = true;
            else
                region += wholePic[i];
        }
    const QString prefix = firstPlace >= 0 ? wholePic.left(firstPlace) : wholePic;
    const QString suffix = firstPlace >= 0 ? wholePic.mid(lastPlace + 1) : QString();

    int decimals = 0;
    for (QChar c : fracPic)
        if (isDigitPlace(c))
            ++decimals;

    QString whole, fraction;
    roundDecimal(magnitude, decimals, whole, fraction);

    // Forced digits: every place from the first "0" on.
    const qsizetype firstZero = region.indexOf(u'0');
    int forced = 0;
    if (firstZero >= 0)
        for (qsizetype i = firstZero; i < region.size(); ++i)
            if (isDigitPlace(region[i]))
                ++forced;
    while (whole.size() < forced)
        whole.prepend(u'0');

    bool literalsInRegion = false;
    for (QChar c : region)
        if (!isDigitPlace(c))
            literalsInRegion = true;

    QString wholeOut;
    if (!literalsInRegion) {
        wholeOut = grouping ? groupThousands(whole) : whole;
    } else {
        // Digits fill the places from the right, literals stand where they are, and any digits
        // left over go in front.
        qsizetype next = whole.size() - 1;
        for (qsizetype i = region.size() - 1; i >= 0; --i) {
            if (isDigitPlace(region[i])) {
                if (next >= 0)
                    wholeOut.prepend(whole[next--]);
            } else {
                wholeOut.prepend(region[i]);
            }
        }
        if (next >= 0)
            wholeOut.prepend(whole.left(next + 1));
    }

    QString fracOut;
    if (dot >= 0) {
        // Each place takes its digit; "#" places at the end drop their zeros.
        struct Place {
            qsizetype at;
            bool optional;
        };
        QList<Place> places;
        qsizetype d = 0;
        for (QChar c : fracPic) {
            if (isDigitPlace(c)) {
                places.append({fracOut.size(), c != u'0'});
                fracOut += fraction[d++];
            } else {
                fracOut += c;
            }
        }
        for (qsizetype i = places.size() - 1; i >= 0 && places[i].optional && fracOut[places[i].at] == u'0'; --i)
            fracOut.remove(places[i].at, 1);
    }

    bool anyDigit = false;
    for (QChar c : whole + fraction)
        if (c != u'0')
            anyDigit = true;
    QString out = prefix + wholeOut + suffix;
    if (dot >= 0)
        out += u'.' + fracOut;
    if (negative && anyDigit)
        out.prepend(u'-');
    return out;
}

QString rightAligned(const QString& formatted, qsizetype width) {
    if (formatted.size() >= width)
        return formatted;
    return QString(width - formatted.size(), u' ') + formatted;
}

// The decimals of a picture "0", "0.0", "0.00" ... (a forced digit, the point and forced
// decimals, nothing else), or -1 for any other picture.
int plainZeroDecimals(const QString& picture) {
    if (picture.isEmpty() || picture.front() != u'0')
        return -1;
    if (picture.size() == 1)
        return 0;
    if (picture[1] != u'.')
        return -1;
    for (qsizetype i = 2; i < picture.size(); ++i)
        if (picture[i] != u'0')
            return -1;
    return picture.size() - 2 <= 16 ? int(picture.size() - 2) : -1; // room in plainZeroPicture's buffers
}

// What formatDecimal makes of such a picture, built in one buffer: the shortest decimal of the
// magnitude rounded at the decimals with a half away from zero, at least one whole digit, and a
// minus only when a digit that is not 0 is left.
int plainZeroChars(double value, int decimals, char* out) {
    // An average or a total far from a rounding half: the magnitude scaled to the places rounds
    // as its shortest decimal does, since the two differ by far less than the distance to the half.
    if (decimals <= 3) {
        static constexpr double kScale[] = {1, 10, 100, 1000};
        const double scaled = std::fabs(value) * kScale[decimals];
        const double whole = std::floor(scaled);
        if (scaled < 1e9 && std::fabs(scaled - whole - 0.5) > 1e-5) {
            auto q = static_cast<std::uint64_t>(whole) + (scaled - whole > 0.5 ? 1 : 0);
            char digits[24];
            int n = 0;
            do {
                digits[n++] = char('0' + q % 10);
                q /= 10;
            } while (q > 0);
            const bool nonZero = n > 1 || digits[0] != '0';
            while (n < decimals + 1)
                digits[n++] = '0'; // at least one whole digit before the point
            int len = 0;
            if (value < 0 && nonZero)
                out[len++] = '-';
            for (int i = n - 1; i >= 0; --i) {
                if (i == decimals - 1)
                    out[len++] = '.';
                out[len++] = digits[i];
            }
            return len;
        }
    }
    std::array<char, 400> buf;
    const auto r = std::to_chars(buf.data(), buf.data() + buf.size(), std::fabs(value), std::chars_format::fixed);
    if (r.ec != std::errc())
        return -1;
    std::array<char, 420> digits{}; // set, though the compiler cannot tell
    int n = 0, dot = -1;
    for (const char* p = buf.data(); p < r.ptr; ++p) {
        if (*p == '.')
            dot = n;
        else
            digits[std::size_t(n++)] = *p;
    }
    if (dot < 0)
        dot = n;
    bool carry = false;
    if (n - dot > decimals) {
        carry = digits[std::size_t(dot + decimals)] >= '5';
        n = dot + decimals;
    }
    while (n - dot < decimals)
        digits[std::size_t(n++)] = '0';
    for (int i = n - 1; carry && i >= 0; --i) {
        if (digits[std::size_t(i)] == '9') {
            digits[std::size_t(i)] = '0';
        } else {
            ++digits[std::size_t(i)];
            carry = false;
        }
    }
    char* const text = out;
    std::size_t len = 0;
    bool anyDigit = carry;
    for (int i = 0; i < n; ++i)
        anyDigit = anyDigit || digits[std::size_t(i)] != '0';
    if (value < 0 && anyDigit)
        text[len++] = '-';
    // A carry out of all nines stands before their zeros; otherwise leading zeros go.
    int lead = 0;
    if (carry)
        text[len++] = '1';
    else
        while (lead < dot && digits[std::size_t(lead)] == '0')
            ++lead;
    if (lead == dot && !carry)
        text[len++] = '0'; // the forced digit
    for (int i = lead; i < dot; ++i)
        text[len++] = digits[std::size_t(i)];
    if (decimals > 0) {
        text[len++] = '.';
        for (int i = dot; i < n; ++i)
            text[len++] = digits[std::size_t(i)];
    }
    return int(len);
}

QString plainZeroPicture(double value, int decimals) {
    std::array<char, kZeroPictureRoom> text;
    const int len = plainZeroChars(value, decimals, text.data());
    return len < 0 ? QString() : QString::fromLatin1(text.data(), len);
}

} // namespace

int zeroPictureChars(double value, int decimals, char* out) {
    if (!std::isfinite(value) || decimals < 0 || decimals > 16)
        return -1;
    return plainZeroChars(value, decimals, out);
}

QString FormatNumberPicture(double value, const QString& picture) {
    if (!std::isfinite(value))
        return QString::number(value);
    // Averages and totals print through the plain pictures, once or more a line.
    if (const int decimals = plainZeroDecimals(picture); decimals >= 0)
        if (QString out = plainZeroPicture(value, decimals); !out.isNull())
            return out;
    return formatDecimal(shortestDecimal(std::fabs(value)), value < 0, picture);
}

QString FormatSinglePicture(float value, const QString& picture) {
    if (!std::isfinite(value))
        return QString::number(double(value));
    return formatDecimal(shortestDecimal(std::fabs(value)), value < 0, picture);
}

QString CenterIn80(const QString& text) {
    const QString t = text.trimmed();
    const double half = roundHalfEven((80.0 - double(t.size())) / 2.0);
    const int blanks = half > 0 ? int(half) : 0;
    return QString(blanks, u' ') + t;
}

static QString zeroInWidth(qsizetype width) {
    const QString z = QString(20, u' ') + u'0';
    return z.right(std::min<qsizetype>(width, z.size()));
}

QString FormatSingleRight(float value, const QString& picture) {
    if (value == 0.0f)
        return zeroInWidth(picture.size());
    return rightAligned(FormatSinglePicture(value, picture), picture.size());
}

QString FormatIntegerRight(int value, const QString& picture) {
    if (value == 0)
        return zeroInWidth(picture.size());
    return rightAligned(FormatNumberPicture(double(value), picture), picture.size());
}

QString textBoxText(const QString& stored) {
    const qsizetype nul = stored.indexOf(QChar(0));
    return nul < 0 ? stored : stored.left(nul);
}

QString FormatTextField(QString& text, const QString& picture) {
    text = textBoxText(text);
    if (text < QStringLiteral(" "))
        text = QString(text.size(), u' ');
    QString out;
    appendTextField(out, text, picture);
    return out;
}

TextFieldPieces textFieldPieces(QStringView text, const QString& picture) {
    const qsizetype nul = text.indexOf(QChar(0));
    if (nul >= 0)
        text = text.left(nul);
    // A text that begins with a control character shows as blanks: all the field is blank.
    const bool blank = text.isEmpty() || text.front() < u' ';
    const qsizetype width = picture.size();
    const bool left = picture.contains(u'!');
    const qsizetype places = left ? std::max<qsizetype>(width - 1, 0) : width;
    if (blank)
        return {places, {}, 0};
    if (left) {
        const qsizetype take = std::min(text.size(), places);
        return {0, text.left(take), places - take};
    }
    if (text.size() >= width)
        return {0, text.right(width), 0};
    return {width - text.size(), text, 0};
}

void appendTextField(QString& out, QStringView text, const QString& picture) {
    const TextFieldPieces p = textFieldPieces(text, picture);
    out.resize(out.size() + p.blanksBefore, u' ');
    out.append(p.text);
    out.resize(out.size() + p.blanksAfter, u' ');
}

QString FormatZip(const QString& zip) {
    // A code typed with its dash is already in shape; a second dash would garble it.
    if (zip.trimmed().size() > 5 && zip.mid(5, 1) == u"-")
        return (zip + QString(10, u' ')).left(10);
    if (zip.trimmed().size() > 5)
        return zip.left(5) + u'-' + zip.mid(5, 4);
    return (zip + QString(5, u' ')).left(5) + QString(5, u' ');
}

} // namespace qm
