#pragma once
// The zip list ZIPS.L of an alumni year: line 1 the date it was built; then lines of a
// five-character key followed by five-digit entries (reference number + 10000), at most 23 to
// a line, a key continuing on further lines that repeat it; "NOZIP" gathers the alumni without
// a usable zip; a line "ZIP_3" opens the section keyed by three digits and "**".
#include <QString>
#include <QStringList>

namespace qm {

class ZipList {
public:
    static constexpr int kEntryWidth = 5;
    static constexpr int kKeyWidth = 5;
    static constexpr int kEntriesPerLine = 23;
    static constexpr int kDirectThreshold = 10; // entries that keep a zip in the direct section
    static inline const QString kThreeDigitMark = QStringLiteral("ZIP_3");
    static inline const QString kNoZip = QStringLiteral("NOZIP");

    // AlumniPath & "ZIPS.L" & alumni year code.
    static QString fileName(const QString& alumniPath, const QString& yearCode);

    QString builtOn;   // line 1
    QStringList lines; // the lines after it

    // A missing file raises QepError 53.
    static ZipList read(const QString& storedPath);
    void write(const QString& storedPath) const;

    // The list the zip-list utility builds from the zips of records 1..n (zips[i] is record
    // i + 1's Zip field): zips of ten or more alumni in their own groups in key order, the
    // rest by their first three digits after "ZIP_3".
    static ZipList build(const QStringList& zips, const QString& builtOn);
    // A key is usable when its number value is 1 or more.
    static bool isUsable(const QString& key);
};

} // namespace qm
