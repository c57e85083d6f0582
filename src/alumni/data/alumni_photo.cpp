#include "alumni/data/alumni_photo.h"
#include "base/encoding.h"
#include "base/file_names.h"
#include <algorithm>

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

namespace {
// The blank before the middle initial (e), before the last name (l), and the comma or blank
// that ends the last name (r, 0 for none), from where the first name begins (f).
struct Cuts {
    int f, e, l, r;
};
Cuts cutsFrom(int f, const QString& s, const QString& c) {
    Cuts k{f, 0, 0, 0};
    k.e = inStr(f, s, u' ' + c.mid(7, 1));
    if (k.e == 0)
        k.e = inStr(f, s + u' ', QStringLiteral(" "));
    k.l = inStr(f + 1, s, u' ' + c.mid(3, 2));
    if (k.l == 0)
        k.l = k.e;
    k.r = inStr(k.l, s, QStringLiteral(","));
    if (k.r == 0)
        k.r = inStr(k.l + 5, s + QStringLiteral("    "), QStringLiteral(" "));
    return k;
}
} // namespace

QString CapitalizeWord(const QString& t) { return t.isEmpty() ? t : storedCapitals(t.left(1)) + t.mid(1).toLower(); }

AlumnusNameParts SplitAlumnusName(const QString& code, const QString& name) {
    const QString s = name.trimmed();
    const QString c = code.leftJustified(8, u' ');
    AlumnusNameParts r;
    int p = inStr(1, s, c.mid(5, 2));
    if (p == 0)
        p = 1;
    const Cuts k = cutsFrom(p, s, c);
    if (!mid(s, p, k.e - p, r.first) || !mid(s, k.l + 1, k.r - k.l - 1, r.last)) {
        r.ok = false;
        return r;
    }
    if (k.e < k.l && !mid(s, k.e + 1, k.l - k.e - 1, r.middle))
        r.ok = false;
    return r;
}

AlumnusNameParts SplitAlumnusNameForMerge(const QString& code, const QString& name) {
    const QString s = name.trimmed();
    const QString c = code.leftJustified(8, u' ');
    AlumnusNameParts r;
    int f = inStr(1, u' ' + s, u' ' + c.mid(5, 2));
    if (f == 0) {
        f = 1;
        r.codeFound = false;
    }
    const Cuts k = cutsFrom(f, s, c);
    if (f > 1)
        r.title = s.left(f - 2);
    r.first = CapitalizeWord(s.mid(f - 1, std::max(0, k.e - f)));
    if (k.l - k.e >= 1)
        r.middle = CapitalizeWord(s.mid(k.e, k.l - k.e - 1));
    if (k.r - k.l - 1 > 0)
        r.last = CapitalizeWord(s.mid(k.l, k.r - k.l - 1));
    const int suffixAt = inStr(k.l + 2, s + u' ', QStringLiteral(" "));
    r.suffix = s.mid(suffixAt);
    if (r.suffix < QStringLiteral("!"))
        r.suffix.clear();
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
