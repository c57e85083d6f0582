#pragma once
// A class year's explanatory text, printed at the end of its transcripts: PERMRECT.<key> in the
// class year's folder, at most 25 lines of 70 characters, each written at its full width.
#include <QString>
#include <QStringList>

namespace qm {

class ExplanatoryTextFile {
public:
    static constexpr int kLines = 25;
    static constexpr int kWidth = 70;

    // DataPath & key & "\PERMRECT." & key
    static QString storedName(const QString& dataPath, const QString& key);
    // The 25 lines of the file, each cut or blank-filled to 70 characters; a missing file gives
    // blank lines, and lines past the 25th are not read.
    static QStringList read(const QString& storedPath);
    // A line counts as text when it holds anything but blanks.
    static bool isText(const QString& line);
    // The number of lines to write: the last line that counts as text, at least 1.
    static int lineCount(const QStringList& lines);
    // Writes lines 1 to count, 70 characters each, through a temporary file and a rename. The
    // class year's folder is made when it is missing.
    static void write(const QString& dataPath, const QString& key, const QStringList& lines, int count);
    // A line at the file's width.
    static QString fitLine(const QString& line);
};

} // namespace qm
