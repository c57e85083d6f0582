#include "alumni/data/alumni_photo.h"
#include "base/file_names.h"

namespace qm {

namespace {
// 1-based search from a 1-based start; 0 when not found or the start lies past the end.
int inStr(int start, const QString& s, const QString& what) {
    if (start < 1 || start > s.size() + (what.isEmpty() ? 1 : 0))
        return 0;
    const qsizetype at = s.indexOf(what, start - 1, Qt::CaseSensitive);
    return at < 0 ? 0 : int(at) + 1;
}

// Characters p .. p+len-1 (1-based); false for a negative length.
bool mid(const QString& s, int p, int len, QString& out) {
    if (len < 0 || p < 1)
        return false;
    out = s.mid(p - 1, len);
    return true;
}

// A name part in a file name: nothing that could name a folder or bend the path.
QString safePart(const QString& text) {
    QString out;
    for (QChar c : text)
        if (c.isLetterOrNumber() || QStringLiteral(" ._-'&").contains(c))
            out += c;
    return out;
}
} // namespace

AlumnusNameParts SplitAlumnusName(const QString& code, const QString& name) {
    const QString s = name.trimmed();
    const QString c = code.leftJustified(8, u' ');
    AlumnusNameParts r;
    int p = inStr(1, s, c.mid(5, 2));
    if (p == 0)
        p = 1;
    int m = inStr(p, s, u' ' + c.mid(7, 1));
    if (m == 0)
        m = inStr(p, s + u' ', QStringLiteral(" "));
    int l = inStr(p + 1, s, u' ' + c.mid(3, 2));
    if (l == 0)
        l = m;
    int e = inStr(l, s, QStringLiteral(","));
    if (e == 0)
        e = inStr(l + 5, s + QStringLiteral("    "), QStringLiteral(" "));
    if (!mid(s, p, m - p, r.first) || !mid(s, l + 1, e - l - 1, r.last)) {
        r.ok = false;
        return r;
    }
    if (m < l && !mid(s, m + 1, l - m - 1, r.middle))
        r.ok = false;
    return r;
}

QString alumnusPhotoBaseName(const QString& code, const QString& name) {
    const AlumnusNameParts parts = SplitAlumnusName(code, name);
    if (!parts.ok)
        return {};
    QString base = code.mid(1, 2) + u'_' + parts.last + u'_' + parts.first;
    if (parts.middle > QStringLiteral(" "))
        base += u'_' + parts.middle;
    return safePart(base);
}

QString alumniPhotoFolder(const QString& alumniPath) { return resolveFileName(alumniPath + QStringLiteral("alumPix")); }

} // namespace qm
