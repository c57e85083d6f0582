/*
 * Converts between integers and the fixed-width, blank-padded text fields of the scheduler's
 * records, and tests such fields for zero bytes and control characters.
 */
#include "scheduling/data/scheduler_numbers.h"
#include "base/encoding.h"

namespace qm {

int leadingNumber(QStringView f) {
    qsizetype i = 0;
    while (i < f.size() && f[i] == u' ')
        ++i;
    bool negative = false;
    if (i < f.size() && (f[i] == u'-' || f[i] == u'+')) {
        negative = f[i] == u'-';
        ++i;
    }
    long long v = 0;
    for (; i < f.size() && f[i] >= u'0' && f[i] <= u'9'; ++i) {
        v = v * 10 + (f[i].unicode() - u'0');
        if (v > 1000000000)
            break; // no field of the scheduler is this wide
    }
    return int(negative ? -v : v);
}

// The last argument also cuts a longer number at its end: 1234 in 3 becomes "123", where the two
// forms below keep the last characters, "234".
QString typedNumber(int value, int width) { return QString::number(value).leftJustified(width, u' ', true); }

QString rightAlignedNumber(int value, int width) {
    const QString t = QString::number(value);
    return t.size() >= width ? t.right(width) : t.rightJustified(width, u' ');
}

QString blankLedNumber(int value, int width) {
    const QString t = (value < 0 ? QString() : QStringLiteral(" ")) + QString::number(value);
    return t.size() >= width ? t.right(width) : t.leftJustified(width, u' ');
}

QString shownField(const QString& field) {
    const qsizetype nul = field.indexOf(QChar(0));
    return trimBlanks(nul < 0 ? field : field.left(nul));
}

bool belowBlanks(const QString& field) {
    for (const QChar c : field) {
        if (c == u' ')
            continue;
        // The first character that is not a blank decides, so "  5" followed by a zero byte is not
        // below blanks.
        return c.unicode() < u' ';
    }
    return false;
}

} // namespace qm
