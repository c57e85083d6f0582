#pragma once
// Text files: stored in Windows-1252; lines end CR LF when written; a reader accepts CR LF or
// LF and a missing final line end. A file rewritten whole goes through a temporary file and a
// rename, so a failed write leaves the old file whole.
#include "base/open_files.h"
#include "base/qep_error.h"
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace qm {

// Splits stored bytes into lines (CR LF or LF; a missing final line end is fine).
QStringList splitStoredLines(const QByteArray& data);
// The bytes of a text file holding the lines: each stored and followed by CR LF.
QByteArray storedTextBytes(const QStringList& lines);
// A file's bytes as they stand (record files and text alike); a file that cannot be opened or
// read raises its QepError.
QByteArray readStoredBytes(const QString& storedPath);
// Reads every line of a file; a missing file raises QepError 53, one that is not text (it holds
// control bytes other than tab, form feed and line ends) the damaged-file error.
QStringList readTextLines(const QString& storedPath);
// The same for a file only this program writes, whose every line ends with its line end: one
// that stops inside a line was cut short, and is damaged.
QStringList readWholeTextLines(const QString& storedPath);
// The damaged-file error (QepError 321) naming the file and saying what is wrong with it.
QepError damagedFile(const QString& storedPath, const QString& why);
// Raises it for bytes that are not those of a text file.
void checkStoredText(const QByteArray& data, const QString& storedPath);
// A text file's bytes as they stand, once checkStoredText has passed them: for a run that
// rewrites the file whole.
QByteArray readCheckedTextBytes(const QString& storedPath);
// Rewrites the file whole: each line followed by CR LF. With keepOld, the previous version
// is kept under the same name with the extension ".OLD".
void writeTextLines(const QString& storedPath, const QStringList& lines, bool keepOld = false);
// Appends lines (each followed by CR LF), creating the file when missing.
void appendTextLines(const QString& storedPath, const QStringList& lines);
// The same for a file that several machines append to (a running log): under the file's whole
// lock, taken patiently (QepError 70 when it stays held), the lines go whole to the end as it is
// then and are on the disk when this returns; a failed write leaves no part of them.
void appendTextLinesLocked(const QString& storedPath, const QStringList& lines);

// The fields of one line read as comma-separated input: blanks around a field are dropped, a
// field in double quotes keeps its commas, a line of nothing gives one empty field.
QStringList splitInputFields(const QString& line);

// Sequential reading of the stored text files: line by line, or field by
// field across lines; reading past the end raises QepError 62.
class TextReader : public ClosableFile {
public:
    TextReader() = default;
    explicit TextReader(const QString& storedPath) { open(storedPath); }
    ~TextReader() override;
    void open(const QString& storedPath);
    void close() override;
    bool isOpen() const { return m_open; }
    bool atEnd() const;
    QString readLine();
    QString readField();
    int lineCount() const { return int(m_lines.size()); }

private:
    QString m_path;
    QStringList m_lines;
    int m_next = 0;
    QStringList m_pendingFields;
    bool m_open = false;
};

} // namespace qm
