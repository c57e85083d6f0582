/*
 * Reads and writes distribution lists by position: gaps between entries survive as empty lines,
 * while blank entries at the end are dropped.
 */
#include "documents/data/distribution_list.h"
#include "base/text_file.h"

namespace qm {

QStringList DistributionList::read(const QStringList& lines, int maxEntries) {
    QStringList entries;
    for (const QString& line : lines) {
        for (const QString& v : splitInputFields(line)) {
            if (entries.size() >= maxEntries)
                return entries;
            entries << v;
        }
    }
    return entries;
}

// A plain text comparison: an empty entry or one of blanks sorts below the limit, while "12" sorts
// above it, since digits come after the blank.
bool DistributionList::isBlankEntry(const QString& entry) { return entry <= QString(51, u' ') + u'!'; }

QStringList DistributionList::lines(const QStringList& entries) {
    qsizetype last = 0;
    for (qsizetype i = 0; i < entries.size(); ++i)
        if (!isBlankEntry(entries[i]))
            last = i + 1;
    if (last == 0)
        return {QString()};
    QStringList out;
    for (qsizetype i = 0; i < last; ++i)
        out << (isBlankEntry(entries[i]) ? QString() : entries[i]);
    return out;
}

} // namespace qm
