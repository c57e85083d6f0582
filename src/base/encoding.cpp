/*
 * Converts text between QString and Windows-1252 bytes, one byte per character. Both directions
 * share the one table of the bytes 0x80 to 0x9F: reading indexes it, writing searches it
 * backwards. Whether a character can be stored, or its capital used, is decided by sending it
 * through both and seeing whether it comes back unchanged.
 */
#include "base/encoding.h"
#include <algorithm>

namespace qm {
namespace {
// Windows-1252 bytes 0x80..0x9F; 0 marks the five bytes it leaves undefined (kept as C1 controls).
constexpr char16_t kHigh[32] = {
    0x20AC, 0, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0, 0x017D, 0,
    0, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0, 0x017E, 0x0178};
}

QChar fromStoredChar(unsigned char b) {
    // Without the zero test an undefined byte such as 0x81 would read as U+0000; instead it falls
    // through and stays U+0081.
    if (b >= 0x80 && b < 0xA0 && kHigh[b - 0x80])
        return QChar(kHigh[b - 0x80]);
    return QChar(char16_t(b));
}

QString fromStored(const char* data, qsizetype size) {
    QString out(size, Qt::Uninitialized);
    QChar* d = out.data();
    for (qsizetype i = 0; i < size; ++i)
        d[i] = fromStoredChar(static_cast<unsigned char>(data[i]));
    return out;
}

char toStoredChar(QChar c) {
    const char16_t u = c.unicode();
    if (u < 0x80 || (u >= 0xA0 && u < 0x100))
        return static_cast<char>(u);
    if (u >= 0x80 && u < 0xA0) {
        // A C1 control survives only where Windows-1252 leaves the byte undefined.
        return kHigh[u - 0x80] == 0 ? static_cast<char>(u) : '?';
    }
    // The table's zeros cannot match here, since U+0000 has returned above. U+0178 is found at i =
    // 31 and gives 0x9F.
    for (int i = 0; i < 32; ++i)
        if (kHigh[i] == u)
            return static_cast<char>(0x80 + i);
    return '?';
}

QChar storedCapital(QChar c) {
    const QChar up = c.toUpper();
    // A capital the encoding lacks comes back as "?", which differs from it, so c is kept. "ÿ"
    // becomes U+0178, which survives as 0x9F.
    return up != c && fromStoredChar(static_cast<unsigned char>(toStoredChar(up))) == up ? up : c;
}

QString storedCapitals(const QString& text) {
    QString out = text;
    for (QChar& c : out)
        c = storedCapital(c);
    return out;
}

QString trimBlanks(const QString& text) {
    qsizetype from = 0, to = text.size();
    while (from < to && text[from] == u' ')
        ++from;
    // For a text all of blanks, from has reached the end, so this loop stops at once and the
    // result is empty.
    while (to > from && text[to - 1] == u' ')
        --to;
    return text.mid(from, to - from);
}

namespace {
// Below the combining marks every text is composed already: the common case costs one pass.
bool mayCompose(const QString& text) {
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.unicode() >= 0x300; });
}
} // namespace

QString composedText(const QString& text) {
    return mayCompose(text) ? text.normalized(QString::NormalizationForm_C) : text;
}

bool isStorable(char32_t c) {
    // Must come before the cut to 16 bits, which would turn U+10041 into "A".
    if (c > 0xFFFF)
        return false;
    const QChar q{char16_t(c)};
    // A real "?" passes, as it comes back as itself.
    return fromStoredChar(static_cast<unsigned char>(toStoredChar(q))) == q;
}

QStringList unstorableCharacters(const QString& text) {
    QStringList out;
    const QString composed = composedText(text);
    // UCS-4 joins surrogate pairs, so an emoji is listed as one character, not two halves.
    for (char32_t c : composed.toUcs4())
        if (!isStorable(c)) {
            const QString one = QString::fromUcs4(&c, 1);
            if (!out.contains(one))
                out << one;
        }
    return out;
}

QString storablePart(const QString& text) {
    const QString composed = composedText(text);
    QString out;
    out.reserve(composed.size());
    // isStorable refuses all above 0xFFFF, so the narrowing below loses nothing.
    for (char32_t c : composed.toUcs4())
        if (isStorable(c))
            out += QChar(char16_t(c));
    return out;
}

QByteArray toStored(const QString& text) {
    const QString composed = composedText(text);
    QByteArray out(text.size(), ' ');
    for (qsizetype i = 0; i < composed.size(); ++i)
        out[i] = toStoredChar(composed.at(i));
    return out;
}

} // namespace qm
