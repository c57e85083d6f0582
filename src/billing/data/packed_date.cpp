#include "billing/data/packed_date.h"
#include "base/runtime_numbers.h"
#include "base/serial_dates.h"
#include <QStringList>

namespace qm {

namespace {
constexpr int kPackedOffset = 10000;

QString packedTwoDigits(int v) { return QString::number(100 + v).right(2); }

int leadingNumber(const QString& t) { return toInt32(numericValue(t)); }

int daysInPackedMonth(int m, int yy) {
    static constexpr int days[13] = {0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && isLeapYearNumber(yy) ? 29 : days[m];
}

// Month, day and two-digit year of a typed date, or false.
bool splitTypedDate(const QString& text, int& m, int& d, int& yy) {
    const QString t = text.trimmed();
    const QChar sep = t.contains(u'/') ? u'/' : u'-';
    QStringList parts = t.split(sep);
    if (parts.size() == 3)
        parts[2] = parts[2].trimmed(); // "09/15/ 3", the after-school screens' short year
    if (parts.size() != 3)
        return false;
    for (const QString& p : parts) {
        if (p.isEmpty() || p.size() > 4)
            return false;
        for (QChar c : p)
            if (c < u'0' || c > u'9')
                return false;
    }
    if (parts[0].size() > 2 || parts[1].size() > 2 || parts[2].size() == 3)
        return false;
    m = parts[0].toInt();
    d = parts[1].toInt();
    yy = parts[2].right(2).toInt();
    return m >= 1 && m <= 12 && d >= 1 && d <= daysInPackedMonth(m, yy);
}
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

QString fnunp(const QString& shown) {
    if (shown.size() == 13)
        return shown.mid(1, 3) + shown.mid(5, 3) + shown.mid(9, 4);
    if (shown.size() <= 10)
        return shown;
    return shown.mid(1, 3) + shown.mid(5);
}

QString journalNamePart(int packed) { return numberText(packed).right(3); }

QString journalFileName(int packed) { return QStringLiteral("PAYMENTS.") + journalNamePart(packed); }

int packedDateOfTyped(const QString& text, bool* ok) {
    int m = 0, d = 0, yy = 0;
    const bool valid = splitTypedDate(text, m, d, yy);
    if (ok)
        *ok = valid;
    return valid ? packedFndn(m, d, yy) : 0;
}

QString normalizedDateText(const QString& text, QChar separator) {
    int m = 0, d = 0, yy = 0;
    if (!splitTypedDate(text, m, d, yy))
        return text;
    return packedTwoDigits(m) + separator + packedTwoDigits(d) + separator + packedTwoDigits(yy);
}

} // namespace qm
