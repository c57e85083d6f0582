#pragma once
// The one test of a file of alumni or of alumni notes, made by every run that takes such a file
// in or writes over one (restore, import, merge, append, pack and sort, the editor, the
// roll-over) before anything is replaced. A file is damaged when its length stops inside a
// record or passes the 32767 records their two-byte numbers reach, when a text field holds a
// control byte or text after a zero byte (a field is text, or zero bytes as never written), or
// when it holds nothing but zero bytes.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <functional>

class QFile;

namespace qm {

enum class AlumniFileKind { Alumni, Notes };

// Why the bytes are no such file; empty when they are one.
QString alumniFileProblem(const QByteArray& bytes, AlumniFileKind kind);
// Raises the damaged-file error (QepError 321) naming `shown` for bytes that are no such file.
void checkAlumniBytes(const QByteArray& bytes, AlumniFileKind kind, const QString& shown);
// The same for a file on disk (a stored name): its length is judged before a byte is read, so an
// oversized file is refused at once. A missing file passes.
void checkAlumniFile(const QString& storedPath, AlumniFileKind kind);
// Both files of an alumni year, the alumni and the notes, before a run moves or copies them.
void checkAlumniYear(const QString& alumniPath, const QString& yearCode);
// The bytes of such a file, read only once its length can be right, and checked as read; errors
// name it as `shown` (by default its stored name). A missing file raises QepError 53.
QByteArray readAlumniFile(const QString& storedPath, AlumniFileKind kind, const QString& shown = {});
// The same through one block the run reuses, so that a large file is never held whole: each
// block of whole records is checked before `each` gets it with the number of its first record.
// A fault is raised as soon as it is read (a file of nothing but zero bytes after the last
// block), so the caller replaces nothing before this returns. The file may be open already
// (then it is read from where it stands, and left open).
using AlumniBlock = std::function<void(QByteArrayView block, int first)>;
void readAlumniFileInBlocks(const QString& storedPath, AlumniFileKind kind, const AlumniBlock& each, const QString& shown = {});
void readAlumniFileInBlocks(QFile& file, AlumniFileKind kind, const AlumniBlock& each, const QString& shown);

} // namespace qm
