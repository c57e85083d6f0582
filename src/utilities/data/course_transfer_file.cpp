/*
 * Turns the text of TRANSL.L into a list of three-character entries and back into bytes. Both
 * readers and bytes() pass each text through entry(), so a course number has one stored form
 * whichever way it came in. The line count of a save comes from lastEntry().
 */
#include "utilities/data/course_transfer_file.h"
#include "base/encoding.h"
#include "base/file_names.h"
#include "base/safe_write.h"
#include "base/text_file.h"
#include "codelists/data/code_list_file.h"

namespace qm {

QString CourseTransferFile::fileName(const QString& dataPath, const QString& yearCode) {
    return DataFileName(dataPath, QStringLiteral("TRANSL.L"), yearCode);
}

QString CourseTransferFile::entry(const QString& text) { return fitText(text, kWidth); }

QStringList CourseTransferFile::readEntries(const QString& storedPath) {
    QStringList fields = readCommaFields(readTextLines(storedPath));
    QStringList out;
    for (qsizetype i = 0; i < fields.size() && out.size() < kLimit; ++i)
        out << entry(fields.at(i));
    return out;
}

QStringList CourseTransferFile::readLines(const QString& storedPath) {
    const QStringList lines = readTextLines(storedPath);
    QStringList out;
    for (qsizetype i = 0; i < lines.size() && out.size() < kLimit; ++i)
        out << entry(lines.at(i));
    return out;
}

// Counts down, so blanks between filled entries stay. With oldCourses 4 and entries 101, blank,
// 205, blank it returns 3.
int CourseTransferFile::lastEntry(const QStringList& entries, int oldCourses) {
    const int top = int(qMin<qsizetype>(qMin(oldCourses, kLimit), entries.size()));
    for (int k = top; k >= 1; --k)
        if (!entries.at(k - 1).trimmed().isEmpty())
            return k;
    return 1;
}

QByteArray CourseTransferFile::bytes(const QStringList& entries, int oldCourses) {
    const int last = lastEntry(entries, oldCourses);
    QStringList lines;
    // value() gives an empty string past the end, so an empty list still yields one line of three
    // blanks.
    for (int k = 1; k <= last; ++k)
        lines << entry(entries.value(k - 1));
    return storedTextBytes(lines);
}

void CourseTransferFile::write(const QString& storedPath, const QStringList& entries, int oldCourses) {
    writeFileWhole(resolveFileName(storedPath), bytes(entries, oldCourses));
}

} // namespace qm
