/*
 * Converts between typed or shown dates and billing's packed day numbers, and formats the
 * telephone fields. The conversions shift by one offset and leave the calendar work to the base
 * date functions; the text forms are built from the year and the day of the year, from which month
 * and day follow. The journal names are also derived here, so the writer and the readers of a
 * journal agree on them.
 */
#include "billing/data/packed_date.h"
#include "base/runtime_numbers.h"
#include "base/serial_dates.h"
#include <QStringList>

namespace qm {

namespace {
// Brings the serial day into a signed 16-bit field: 12/31/99 is serial day 36524, above the limit
// of 32767, but packs to 26524.
constexpr int kPackedOffset = 10000;

// Adding 100 keeps the leading zero: 7 becomes 107 and then "07".
QString packedTwoDigits(int v) { return QString::number(100 + v).right(2); }

int leadingNumber(const QString& t) { return toInt32(numericValue(t)); }

} // namespace

int packedFndn(int m, int d, int yy) { return fndn(yy, m, d) - kPackedOffset; }

int fnrn(const QString& text) {
    return packedFndn(leadingNumber(text.mid(0, 2)), leadingNumber(text.mid(3, 2)), leadingNumber(text.right(2)));
}

int packedFnry(int packed) { return fnry(packed + kPackedOffset); }
int packedFnrj(int packed) { return fnrj(packed + kPackedOffset); }

QString packedFnro(int packed) {
    const int yy = packedFnry(packed);
    const int j = packedFnrj(packed);
    const int m = fnrm(j, yy);
    return packedTwoDigits(m) + u'/' + packedTwoDigits(fnrd(yy, m, j)) + u'/' + packedTwoDigits(yy);
}

QString packedFnroBlankYear(int packed) {
    const QString t = packedFnro(packed);
    const int yy = packedFnry(packed);
    return yy >= 0 && yy < 10 ? t.left(6) + u' ' + QString::number(yy) : t;
}

int fnmm(int packed) { return fnrm(packedFnrj(packed), packedFnry(packed)) + 100; }

int fndd(int packed) {
    const int yy = packedFnry(packed);
    const int j = packedFnrj(packed);
    return fnrd(yy, fnrm(j, yy), j) + 100;
}

QString fne(const QString& mmddyy) {
    const qsizetype slash = mmddyy.indexOf(u'/');
    return mmddyy.left(2) + mmddyy.mid(slash + 1, 2) + mmddyy.right(2);
}

QString fnp(const QString& phone) {
    if (phone.trimmed().size() != 10)
        return phone;
    return u'(' + phone.mid(0, 3) + u')' + phone.mid(3, 3) + u'-' + phone.mid(6, 4);
}

// In the 13-character form the digits start at positions 1, 5 and 9, between the brackets and the
// dash. Up to ten characters are taken as not formatted and come back unchanged.
QString fnunp(const QString& shown) {
    if (shown.size() == 13)
        return shown.mid(1, 3) + shown.mid(5, 3) + shown.mid(9, 4);
    if (shown.size() <= 10)
        return shown;
    return shown.mid(1, 3) + shown.mid(5);
}

// For example -8647 gives "647".
QString journalNamePart(int packed) { return numberText(packed).right(3); }

QString journalFileName(int packed) { return QStringLiteral("PAYMENTS.") + journalNamePart(packed); }

int packedDateOfTyped(const QString& text, bool* ok) {
    int m = 0, d = 0, yy = 0;
    const bool valid = typedDateParts(text, m, d, yy);
    if (ok)
        *ok = valid;
    return valid ? packedFndn(m, d, yy) : 0;
}

QString normalizedDateText(const QString& text, QChar separator) {
    int m = 0, d = 0, yy = 0;
    if (!typedDateParts(text, m, d, yy))
        return text;
    return packedTwoDigits(m) + separator + packedTwoDigits(d) + separator + packedTwoDigits(yy);
}

} // namespace qm
