#pragma once
// The zip list ZIPS.L of an alumni year: line 1 the date it was built; then lines of a
// five-character key followed by five-digit entries (reference number + 10000), at most 23 to
// a line, a key continuing on further lines that repeat it; "NOZIP" gathers the alumni without
// a usable zip; a line "ZIP_3" opens the section keyed by three digits and "**".
#include "alumni/data/alumni_run.h"
#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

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
    // The same, reporting each pass to the hooks: a Cancel in any pass gives no list.
    static std::optional<ZipList> build(const QStringList& zips, const QString& builtOn, const AlumniRunHooks& hooks);
    // Line 1 as the builds write it.
    static QString dateText(const QDate& day);
    // A key is usable when its number value is 1 or more.
    static bool isUsable(const QString& key);
};

// The zip-list utility's run over an alumni year: the list of alumni without a usable zip (when
// asked), then ZIPS.L built and written whole, so a Cancel or a failure leaves the earlier list.
class ZipListBuild {
public:
    ZipListBuild(const QString& alumniPath, const QString& yearCode);
    AlumniRunHooks hooks;
    bool listNoZips = true;
    // The designation texts, "A" first.
    QStringList designations;
    QDate today = QDate::currentDate();

    // Raises QepError for a file that cannot be read or written.
    RunEnd run();
    // A line of the no-zip list for record n; empty when the record has a usable zip, is
    // deceased or has no designation letter.
    QString noZipLine(int n, const AlumnusRecord& r) const;

private:
    QString m_alumni, m_zips;
};

} // namespace qm
