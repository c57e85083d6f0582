#include "base/runtime_numbers.h"
#include <cmath>
#include <cstdio>
#include <limits>

namespace qm {

double numericValue(QStringView t) {
    // The runtime skipped blanks, tabs and line ends anywhere in the number ("1 2" reads 12).
    auto blank = [](QChar c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r'; };
    auto digit = [](QChar c) { return c.unicode() >= '0' && c.unicode() <= '9'; };
    qsizetype i = 0;
    const qsizetype n = t.size();
    auto skip = [&] { while (i < n && blank(t[i])) ++i; };
    QByteArray buf;
    skip();
    if (i < n && (t[i] == u'-' || t[i] == u'+')) {
        buf.append(char(t[i++].unicode()));
        skip();
    }
    bool digits = false;
    bool point = false;
    for (; i < n; ++i) {
        const QChar c = t[i];
        if (blank(c))
            continue;
        if (digit(c)) {
            buf.append(char(c.unicode()));
            digits = true;
        } else if (c == u'.' && !point) {
            buf.append('.');
            point = true;
        } else {
            break;
        }
    }
    if (!digits)
        return 0.0;
    if (i < n && (t[i] == u'E' || t[i] == u'e' || t[i] == u'D' || t[i] == u'd')) {
        qsizetype j = i + 1;
        QByteArray exp("e");
        while (j < n && blank(t[j])) ++j;
        if (j < n && (t[j] == u'-' || t[j] == u'+'))
            exp.append(char(t[j++].unicode()));
        bool expDigits = false;
        for (; j < n && exp.size() < 8; ++j) {
            if (blank(t[j]))
                continue;
            if (!digit(t[j]))
                break;
            exp.append(char(t[j].unicode()));
            expDigits = true;
        }
        if (expDigits)
            buf.append(exp);
    }
    const double v = std::strtod(buf.constData(), nullptr);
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

QString plainNumberText(double v, bool single) {
    if (!std::isfinite(v))
        return QStringLiteral("0");
    if (single)
        v = static_cast<double>(static_cast<float>(v));
    if (v == 0.0)
        return QStringLiteral("0");
    const int digits = single ? 7 : 15;
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*e", digits - 1, v);
    // buf: [-]d.dddddde[+-]xx
    QString s = QString::fromLatin1(buf);
    const bool neg = s.startsWith(u'-');
    if (neg) s.remove(0, 1);
    const qsizetype ePos = s.indexOf(u'e');
    QString mant = s.left(ePos);
    const int exp = s.mid(ePos + 1).toInt();
    mant.remove(u'.');
    while (mant.size() > 1 && mant.endsWith(u'0'))
        mant.chop(1);
    QString out;
    if (exp >= digits || exp < -4) {
        // Exponent form: d.dddE+xx
        out = mant.left(1);
        if (mant.size() > 1)
            out += u'.' + mant.mid(1);
        out += (exp < 0 ? QStringLiteral("E-") : QStringLiteral("E+"))
            + QString::number(std::abs(exp)).rightJustified(2, u'0');
    } else if (exp >= 0) {
        if (mant.size() <= exp + 1)
            out = mant + QString(exp + 1 - mant.size(), u'0');
        else
            out = mant.left(exp + 1) + u'.' + mant.mid(exp + 1);
    } else {
        out = u'.' + QString(-exp - 1, u'0') + mant;
    }
    return neg ? u'-' + out : out;
}

QString numberText(double v, bool single) {
    const QString p = plainNumberText(v, single);
    return p.startsWith(u'-') ? p : u' ' + p;
}

} // namespace qm
