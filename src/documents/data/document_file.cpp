/*
 * Turns the editor's text into what a save writes and keeps the short list of recent documents.
 * savedLines trims first, then bytes encodes its result.
 */
#include "documents/data/document_file.h"
#include "base/text_file.h"

namespace qm {

QStringList DocumentFile::savedLines(const QStringList& shown) {
    qsizetype last = -1;
    for (qsizetype i = shown.size() - 1; i >= 0; --i)
        if (!shown[i].trimmed().isEmpty()) {
            last = i;
            break;
        }
    QStringList out;
    // With no text at all the blank lines keep their number, and an empty document still gives
    // one.
    if (last < 0)
        return QStringList(qMax<qsizetype>(1, shown.size()), QString());
    for (qsizetype i = 0; i <= last; ++i)
        out << shown[i].trimmed();
    return out;
}

QByteArray DocumentFile::bytes(const QStringList& lines, bool utf8) {
    if (!utf8)
        return storedTextBytes(lines);
    QByteArray out;
    for (const QString& l : lines)
        out += l.toUtf8() + "\r\n";
    return out;
}

// Saving C with A, B, C, D on the list gives C, A, B, D; saving a new E gives E, A, B, C.
QStringList DocumentFile::recentAfterSave(const QStringList& recent, const QString& name) {
    QStringList out{name};
    for (const QString& r : recent) {
        if (r == name)
            break;
        if (out.size() < 4)
            out << r;
    }
    // Entries after the one equal to the name stay where they were.
    const qsizetype at = recent.indexOf(name);
    for (qsizetype i = at + 1; at >= 0 && i < recent.size() && out.size() < 4; ++i)
        out << recent[i];
    return out;
}

} // namespace qm
