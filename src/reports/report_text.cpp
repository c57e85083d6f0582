/*
 * Pads, cuts and formats short texts for report columns. The append pair writes into the caller's
 * string, and the two number helpers only build a picture that FormatNumberPicture then applies.
 */
#include "reports/report_text.h"

namespace qm {

QString leftIn(const QString& text, int n) {
    if (n <= 0)
        return {};
    return text.size() >= n ? text.left(n) : text + QString(n - text.size(), u' ');
}

QString rightIn(const QString& text, int n) {
    // A zero or negative n returns the text unchanged, because any size is at least n.
    return text.size() >= n ? text : QString(n - text.size(), u' ') + text;
}

void appendLeftIn(QString& out, QStringView text, int n) {
    if (n <= 0)
        return;
    const qsizetype take = std::min<qsizetype>(text.size(), n);
    out.append(text.left(take));
    // take is at most n, so this resize only adds blanks.
    out.resize(out.size() + (n - take), u' ');
}

void appendRightIn(QString& out, QStringView text, int n) {
    if (text.size() < n)
        out.resize(out.size() + (n - text.size()), u' ');
    out.append(text);
}

QString lastChars(const QString& text, int n) { return text.size() <= n ? text : text.right(n); }

QString repeated(QChar c, int n) { return QString(std::max(n, 0), c); }

QString formatHashes(double v, int decimals) {
    // Two decimals give the picture "#.00", none gives "#".
    return FormatNumberPicture(v, decimals > 0 ? QStringLiteral("#.") + QString(decimals, u'0') : QStringLiteral("#"));
}

QString formatZeroPicture(double v, int decimals) {
    return FormatNumberPicture(v, decimals > 0 ? QStringLiteral("0.") + QString(decimals, u'0') : QStringLiteral("0"));
}

} // namespace qm
