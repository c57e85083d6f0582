#pragma once
// TRANSL.L: which of next year's scheduler courses takes the place of each of this year's
// report-card courses. Text, line k for old course k: exactly three characters, the new course
// number left-aligned and blank-filled (three blanks: none given), CR LF after each line. The
// file ends with the last entry that is not blank.
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace qm {

class CourseTransferFile {
public:
    static constexpr int kLimit = 500;
    static constexpr int kWidth = 3;
    // DataPath & "TRANSL.L" & year code.
    static QString fileName(const QString& dataPath, const QString& yearCode);

    // An entry as stored: cut or blank-filled on the right to three characters.
    static QString entry(const QString& text);

    // The screen's reading: one comma field per entry, at most 500, each made an entry.
    // QepError 53 when the file is missing.
    static QStringList readEntries(const QString& storedPath);
    // The roll-over's reading: whole lines, at most 500, each made an entry. QepError 53 when
    // the file is missing.
    static QStringList readLines(const QString& storedPath);

    // How many lines a save writes: the highest entry number, not above oldCourses, whose entry
    // is not blank; 1 when there is none.
    static int lastEntry(const QStringList& entries, int oldCourses);
    // The file's bytes for entries 1..lastEntry (entry k is entries[k - 1]).
    static QByteArray bytes(const QStringList& entries, int oldCourses);
    // Rewrites the file whole through the safe-write layer. Raises QepError.
    static void write(const QString& storedPath, const QStringList& entries, int oldCourses);
};

} // namespace qm
