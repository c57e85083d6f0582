/*
 * Keeps a class year's closing text as lines of one fixed width. Reading yields exactly 25 lines
 * whatever is stored, so a caller can index them without checking. lineCount takes such a list and
 * gives the count for write, which fits each line to the width again before storing it.
 */
#include "records/data/permanent_explanatory_text.h"
#include "base/file_names.h"
#include "base/qep_error.h"
#include "base/text_file.h"
#include "records/data/permanent_record.h"
#include <QFileInfo>

namespace qm {

QString ExplanatoryTextFile::storedName(const QString& dataPath, const QString& key) {
    return PermanentRecordFile::folder(dataPath, key) + QStringLiteral("PERMRECT.") + key;
}

QString ExplanatoryTextFile::fitLine(const QString& line) {
    return line.size() >= kWidth ? line.left(kWidth) : line + QString(kWidth - line.size(), u' ');
}

QStringList ExplanatoryTextFile::read(const QString& storedPath) {
    QStringList lines;
    if (fileExists(storedPath)) {
        const QStringList stored = readTextLines(storedPath);
        for (int i = 0; i < stored.size() && i < kLines; ++i)
            lines << fitLine(stored[i]);
    }
    while (lines.size() < kLines)
        lines << QString(kWidth, u' ');
    return lines;
}

bool ExplanatoryTextFile::isText(const QString& line) {
    for (QChar c : line)
        if (c != u' ')
            return true;
    return false;
}

int ExplanatoryTextFile::lineCount(const QStringList& lines) {
    for (int i = int(std::min<qsizetype>(lines.size(), kLines)); i >= 1; --i)
        if (isText(lines[i - 1]))
            return i;
    return 1;
}

void ExplanatoryTextFile::write(const QString& dataPath, const QString& key, const QStringList& lines, int count) {
    PermanentRecordFile::makeFolder(dataPath, key);
    QStringList out;
    for (int i = 0; i < count && i < kLines; ++i)
        out << fitLine(lines.value(i));
    // A count of 0 or less still stores one blank line, so the file is not left empty.
    if (out.isEmpty())
        out << fitLine(QString());
    writeTextLines(resolveFileName(storedName(dataPath, key)), out);
}

} // namespace qm
