#include "base/file_names.h"
#include "base/commit_record.h"
#include "base/folder_listing.h"
#include "base/qep_error.h"
#include <QDir>
#include <QFileInfo>

namespace qm {

QString nativeSeparators(const QString& storedPath) {
    QString p = storedPath;
    p.replace(u'\\', u'/');
    return p;
}

QString resolveFileName(const QString& storedPath) {
    const QString p = nativeSeparators(storedPath);
    if (p.isEmpty())
        return p;
    if (QFileInfo::exists(p))
        return p;
    const bool absolute = p.startsWith(u'/');
    const QStringList parts = p.split(u'/', Qt::KeepEmptyParts);
    QString cur = absolute ? QStringLiteral("/") : QString();
    bool lookup = true;
    for (int i = 0; i < parts.size(); ++i) {
        const QString& part = parts[i];
        if (part.isEmpty() || part == u"." || part == u"..") {
            if (!part.isEmpty())
                cur += part + (i + 1 < parts.size() ? QStringLiteral("/") : QString());
            continue;
        }
        QString chosen = part;
        if (lookup) {
            const QDir dir(cur.isEmpty() ? QStringLiteral(".") : cur);
            if (!QFileInfo::exists(dir.filePath(part))) {
                const QString entry = folderEntryMatching(dir.path(), part);
                if (entry.isEmpty())
                    lookup = false; // the rest cannot exist
                else
                    chosen = entry;
            }
        }
        cur += chosen;
        if (i + 1 < parts.size())
            cur += u'/';
    }
    return cur;
}

bool fileExists(const QString& storedPath) {
    const QFileInfo fi(resolveFileName(storedPath));
    return fi.exists() && fi.isFile();
}

QString withTrailingSeparator(const QString& folder) {
    if (folder.endsWith(u'\\') || folder.endsWith(u'/'))
        return folder;
    // A native path keeps its own separator; a stored one gets the backslash.
    if (folder.contains(u'/') && !folder.contains(u'\\'))
        return folder + u'/';
    return folder + u'\\';
}

QString folderFromItem(const QString& item) {
    // Character-code comparison with "!": an empty item or one beginning with a blank is not greater.
    if (QString::compare(item, QStringLiteral("!"), Qt::CaseSensitive) <= 0)
        return {};
    const QString t = item.trimmed();
    if (t.isEmpty())
        return {};
    return withTrailingSeparator(t);
}

QString DataFileName(const QString& folder, const QString& baseName, const QString& yearCode) {
    return folder + baseName + yearCode;
}

bool isAbsoluteName(const QString& storedPath) {
    return QDir::isAbsolutePath(nativeSeparators(storedPath));
}

QString safeFileNamePart(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (QChar c : text)
        if (c.isLetterOrNumber() || c == u' ' || c == u'-' || c == u'_')
            out += c;
    return out;
}

QString bareFileName(const QString& typed) {
    const QString t = typed.trimmed();
    if (t.isEmpty() || t == u"." || t == u".." || t.contains(u'/') || t.contains(u'\\') || t.contains(u':')
        || t.contains(QChar(0)))
        return {};
    return t;
}

bool hasControlCharacter(const QString& path) {
    for (QChar c : path)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            return true;
    return false;
}

void checkOpenableName(const QString& path) {
    if (hasControlCharacter(path))
        throw QepError(err::BadFileName, path);
}

QString openablePath(const QString& storedPath) {
    checkOpenableName(storedPath);
    QString path = resolveFileName(storedPath);
    settleBeforeOpen(path);
    return path;
}

bool isProgramDataFileName(const QString& name) {
    const QStringList parts = nativeSeparators(name.trimmed()).split(u'/', Qt::SkipEmptyParts);
    if (parts.isEmpty())
        return false;
    const QString last = parts.last().trimmed().toUpper();
    const QString folder = parts.size() > 1 ? parts[parts.size() - 2].trimmed().toUpper() : QString();
    if (last == u"QEP.DAT" || last == u"QEPDEMO.DAT" || last == u"COMMENTS.QEP" || last == u"ALUMNI.IMP"
        || last == u"ALUMNOTE.IMP")
        return true;
    // The saves' own records, whatever the name.
    for (qsizetype i = 0; i + 1 < parts.size(); ++i)
        if (parts[i].trimmed().compare(QStringLiteral(".qmsaves"), Qt::CaseInsensitive) == 0)
            return true;
    // Saves' temporary files.
    if (last.contains(QStringLiteral(".QMTMP-")) || last.contains(QStringLiteral(".QMSET-")))
        return true;
    const qsizetype dot = last.lastIndexOf(u'.');
    if (dot <= 0)
        return false;
    // Day files, class absence files, hours files, payment journals and permanent records
    // (with the ".DEL" of a day set aside), whatever follows their first dot.
    static const QStringList stems = {QStringLiteral("ABSTARDY"), QStringLiteral("CLASSABS"), QStringLiteral("ASPHOURS"),
                                      QStringLiteral("PAYMENTS"), QStringLiteral("PERMREC")};
    if (stems.contains(last.left(last.indexOf(u'.'))))
        return true;
    const QString ext = last.mid(dot + 1);
    // A previous version kept by a save, and a class year's records (extension: its folder).
    if (ext == u"OLD" || (!folder.isEmpty() && ext == folder))
        return true;
    if (ext.isEmpty() || ext.size() > 3 || (ext[0] != u'L' && ext[0] != u'G'))
        return false;
    // The year code after the letter: digits (or the blanks of a short code), or nothing.
    for (qsizetype i = 1; i < ext.size(); ++i)
        if (!ext[i].isDigit() && ext[i] != u' ')
            return false;
    return true;
}

} // namespace qm
