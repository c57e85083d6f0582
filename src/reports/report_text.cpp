#include "reports/report_text.h"
#include "base/runtime_numbers.h"
#include <cmath>

namespace qm {

QString CenterIn80(const QString& text) {
    const QString t = text.trimmed();
    const int count = int(roundHalfEven((80.0 - double(t.size())) / 2.0));
    return QString(std::max(count, 0), u' ') + t;
}

QString FormatIntegerRight(int value, const QString& picture) {
    QString digits = QString::number(std::abs(value));
    if (value < 0)
        digits.prepend(u'-');
    // Digit places take the number from the right; the rest of the picture follows it.
    qsizetype lastPlace = -1;
    for (qsizetype i = 0; i < picture.size(); ++i)
        if (picture[i] == u'#' || picture[i] == u'&')
            lastPlace = i;
    const QString formatted = digits + picture.mid(lastPlace + 1);
    return lastChars(QString(picture.size(), u' ') + formatted, int(picture.size()));
}

QString FormatTextField(QString& text, const QString& picture) {
    const qsizetype nul = text.indexOf(QChar(0));
    if (nul >= 0)
        text.truncate(nul);
    if (QString::compare(text, QStringLiteral(" "), Qt::CaseSensitive) < 0)
        text = QString(text.size(), u' ');
    if (picture.contains(u'!'))
        return leftIn(text, int(picture.size()) - 1);
    const int n = int(picture.size());
    return text.size() >= n ? text.right(n) : QString(n - text.size(), u' ') + text;
}

QString leftIn(const QString& text, int n) {
    if (n <= 0)
        return {};
    return text.size() >= n ? text.left(n) : text + QString(n - text.size(), u' ');
}

QString rightIn(const QString& text, int n) {
    return text.size() >= n ? text : QString(n - text.size(), u' ') + text;
}

QString lastChars(const QString& text, int n) { return text.size() <= n ? text : text.right(n); }

QString repeated(QChar c, int n) { return QString(std::max(n, 0), c); }

double roundHalfAway(double v, int decimals) {
    const double scale = std::pow(10.0, decimals);
    const double r = std::floor(std::fabs(v) * scale + 0.5) / scale;
    return v < 0 ? -r : r;
}

namespace {
QString fixed(double v, int decimals) {
    return QString::number(roundHalfAway(v, decimals), 'f', decimals);
}
} // namespace

QString formatHashes(double v, int decimals) {
    QString s = fixed(v, decimals);
    const bool neg = s.startsWith(u'-');
    if (neg)
        s.remove(0, 1);
    if (s.startsWith(u'0'))
        s.remove(0, 1); // "0.50" -> ".50", "0" -> ""
    if (neg && s.isEmpty())
        return {};
    return neg ? u'-' + s : s;
}

QString formatZeroPicture(double v, int decimals) {
    QString s = fixed(v, decimals);
    if (s.startsWith(u'-') && QString(s).remove(u'-').remove(u'0').remove(u'.').isEmpty())
        s.remove(0, 1); // no "-0"
    return s;
}

} // namespace qm
