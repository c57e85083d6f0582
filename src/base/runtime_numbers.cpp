#include "base/runtime_numbers.h"
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string>

namespace qm {

namespace {
// The digits of a number as numericValue gathered them, read as strtod reads them. Up to 15
// digits with no point or exponent are a whole number that a double holds exactly.
double readGathered(const char* buf, int len, int digitCount, bool wholeOnly) {
    const char* p = buf;
    const char* end = buf + len;
    bool neg = false;
    if (p < end && (*p == '-' || *p == '+'))
        neg = *p++ == '-';
    if (wholeOnly && digitCount <= 15) {
        int64_t whole = 0;
        for (; p < end; ++p)
            whole = whole * 10 + (*p - '0');
        return neg ? -double(whole) : double(whole);
    }
    double v = 0;
    const auto r = std::from_chars(p, end, v);
    if (r.ec != std::errc() || r.ptr != end) // out of range: strtod's own overflow and underflow
        return std::strtod(std::string(buf, std::size_t(len)).c_str(), nullptr);
    return neg ? -v : v;
}
} // namespace

namespace {
bool isNumberBlank(char16_t c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r'; }

// The usual stored number, a whole one ("  7", "-3 ", "A  "): the value when the text holds no
// point or exponent and at most 15 digits, which a double holds exactly; nothing otherwise.
std::optional<double> wholeValue(QStringView t) {
    qsizetype i = 0;
    const qsizetype n = t.size();
    while (i < n && isNumberBlank(t[i].unicode()))
        ++i;
    bool neg = false;
    if (i < n && (t[i] == u'-' || t[i] == u'+')) {
        neg = t[i++] == u'-';
        while (i < n && isNumberBlank(t[i].unicode()))
            ++i;
    }
    int64_t whole = 0;
    int digits = 0;
    for (; i < n; ++i) {
        const char16_t c = t[i].unicode();
        if (c >= u'0' && c <= u'9') {
            if (++digits > 15)
                return std::nullopt;
            whole = whole * 10 + (c - u'0');
        } else if (!isNumberBlank(c)) {
            break;
        }
    }
    if (i < n && (t[i] == u'.' || t[i] == u'E' || t[i] == u'e' || t[i] == u'D' || t[i] == u'd'))
        return std::nullopt;
    if (!digits)
        return 0.0;
    return neg ? -double(whole) : double(whole);
}
} // namespace

double numericValue(QStringView t) {
    if (const auto v = wholeValue(t))
        return *v;
    // The runtime skipped blanks, tabs and line ends anywhere in the number ("1 2" reads 12).
    auto blank = [](QChar c) { return isNumberBlank(c.unicode()); };
    auto digit = [](QChar c) { return c.unicode() >= '0' && c.unicode() <= '9'; };
    qsizetype i = 0;
    const qsizetype n = t.size();
    auto skip = [&] { while (i < n && blank(t[i])) ++i; };
    // Stored numbers are short: a buffer on the stack, a heap one only for a long text.
    std::string longText;
    char small[64];
    int len = 0;
    auto put = [&](char c) {
        if (len < int(sizeof small) - 1) {
            small[len++] = c;
            return;
        }
        if (longText.empty())
            longText.assign(small, std::size_t(len));
        longText.push_back(c);
        ++len;
    };
    skip();
    if (i < n && (t[i] == u'-' || t[i] == u'+')) {
        put(char(t[i++].unicode()));
        skip();
    }
    int digitCount = 0;
    bool point = false;
    for (; i < n; ++i) {
        const QChar c = t[i];
        if (blank(c))
            continue;
        if (digit(c)) {
            put(char(c.unicode()));
            ++digitCount;
        } else if (c == u'.' && !point) {
            put('.');
            point = true;
        } else {
            break;
        }
    }
    if (!digitCount)
        return 0.0;
    bool exponent = false;
    if (i < n && (t[i] == u'E' || t[i] == u'e' || t[i] == u'D' || t[i] == u'd')) {
        qsizetype j = i + 1;
        char exp[8] = {'e'};
        int expLen = 1;
        while (j < n && blank(t[j])) ++j;
        if (j < n && (t[j] == u'-' || t[j] == u'+'))
            exp[expLen++] = char(t[j++].unicode());
        bool expDigits = false;
        for (; j < n && expLen < 8; ++j) {
            if (blank(t[j]))
                continue;
            if (!digit(t[j]))
                break;
            exp[expLen++] = char(t[j].unicode());
            expDigits = true;
        }
        if (expDigits) {
            for (int k = 0; k < expLen; ++k)
                put(exp[k]);
            exponent = true;
        }
    }
    const char* buf = longText.empty() ? small : longText.data();
    const double v = readGathered(buf, len, digitCount, !point && !exponent);
    return std::isfinite(v) ? v : 0.0;
}

double roundHalfEven(double v) {
    if (!std::isfinite(v))
        return 0.0;
    return std::nearbyint(v); // the default rounding mode is to nearest, ties to even
}

namespace {
// The one checked step from a whole-numbered double to an integer type.
template <class Int>
Int clampedWhole(double whole) {
    constexpr double lo = double(std::numeric_limits<Int>::min());
    constexpr double hi = double(std::numeric_limits<Int>::max());
    if (std::isnan(whole))
        return 0;
    if (whole <= lo)
        return std::numeric_limits<Int>::min();
    if (whole >= hi)
        return std::numeric_limits<Int>::max();
    return static_cast<Int>(whole);
}
} // namespace

bool fitsInt16(double v) {
    const double r = roundHalfEven(v);
    return r >= -32768.0 && r <= 32767.0;
}

int16_t toInt16(double v) { return clampedWhole<int16_t>(std::isfinite(v) ? roundHalfEven(v) : v); }
int32_t toInt32(double v) { return clampedWhole<int32_t>(std::isfinite(v) ? roundHalfEven(v) : v); }
int32_t truncateToInt(double v) { return clampedWhole<int32_t>(std::isfinite(v) ? std::trunc(v) : v); }

namespace {
// The runtime's number text into out (room for 32 characters), with the leading blank of a
// number that is not negative when asked; its length.
int numberChars(double v, bool single, bool leadingBlank, char* out) {
    int len = 0;
    if (single)
        v = static_cast<double>(static_cast<float>(v));
    if (!std::isfinite(v)) // nor one beyond single precision's range
        v = 0.0;
    const bool neg = v < 0;
    if (neg)
        out[len++] = '-';
    else if (leadingBlank)
        out[len++] = ' ';
    const double a = std::fabs(v);
    const int digits = single ? 7 : 15;
    // A whole number within the significant digits prints as it is: marks, counts, totals.
    if (a < (single ? 1e7 : 1e15) && a == std::trunc(a))
        return int(std::to_chars(out + len, out + 32, int64_t(a)).ptr - out);
    char sci[32]; // d.dddddde[+-]xxx, the value rounded to its significant digits
    const char* sciEnd = std::to_chars(sci, sci + sizeof sci, a, std::chars_format::scientific, digits - 1).ptr;
    const char* e = std::find(static_cast<const char*>(sci), sciEnd, 'e');
    int exp = 0;
    std::from_chars(e + 1 + (e[1] == '+'), sciEnd, exp);
    char mant[16];
    int m = 0;
    mant[m++] = sci[0];
    for (const char* p = sci + 2; p < e; ++p)
        mant[m++] = *p;
    while (m > 1 && mant[m - 1] == '0')
        --m;
    auto copy = [&](int from, int to) {
        for (int k = from; k < to; ++k)
            out[len++] = mant[k];
    };
    if (exp >= digits || exp < -4) {
        copy(0, 1);
        if (m > 1) {
            out[len++] = '.';
            copy(1, m);
        }
        out[len++] = 'E';
        out[len++] = exp < 0 ? '-' : '+';
        const int x = std::abs(exp);
        if (x < 10)
            out[len++] = '0';
        len = int(std::to_chars(out + len, out + 32, x).ptr - out);
    } else if (exp >= 0) {
        if (m <= exp + 1) {
            copy(0, m);
            for (int k = m; k < exp + 1; ++k)
                out[len++] = '0';
        } else {
            copy(0, exp + 1);
            out[len++] = '.';
            copy(exp + 1, m);
        }
    } else {
        out[len++] = '.';
        for (int k = 0; k < -exp - 1; ++k)
            out[len++] = '0';
        copy(0, m);
    }
    return len;
}
} // namespace

QString plainNumberText(double v, bool single) {
    char out[32];
    return QString::fromLatin1(out, numberChars(v, single, false, out));
}

QString numberText(double v, bool single) {
    char out[32];
    return QString::fromLatin1(out, numberChars(v, single, true, out));
}

int numberTextChars(double v, bool single, bool leadingBlank, char* out) { return numberChars(v, single, leadingBlank, out); }

void appendNumberText(QString& out, double v, bool single, bool leadingBlank) {
    char text[32];
    out.append(QLatin1String(text, numberChars(v, single, leadingBlank, text)));
}

} // namespace qm
