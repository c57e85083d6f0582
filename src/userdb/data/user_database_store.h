#pragma once
// The work on a database's files that several machines may do at once. A student's record is
// rewritten under its record lock, read afresh, with only what this machine changed put in;
// the file held open must still be the one at its name, and the structure on disk the one the
// screen laid its items out by. Lengthening, structure and page saves and conversions hold the
// whole-file lock of the data file, which no record lock can share. A conversion commits the
// structure before the data and lets go of the lock only after both, so a record lock taken on
// the file at its name always sees the structure its records were written by.
#include "base/record_file.h"
#include "userdb/data/user_database.h"
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>
#include <optional>

namespace qm {

class UserDatabaseRecords {
public:
    enum class Outcome { Done, StructureChanged };

    // Opens SDFx.L, created empty when missing, for the structure the screen loaded.
    void open(const QString& dataPath, QChar letter, const QString& yearCode, const UserDatabaseStructure& loaded);
    void close() { m_file.close(); }
    bool isOpen() const { return m_file.isOpen(); }
    qint64 byteLength() const { return m_file.byteLength(); }
    // The file's students: its length over the record length, halves to even.
    int studentCount() const;
    const UserDatabaseStructure& structure() const { return m_structure; }
    QChar letter() const { return m_letter; }
    RecordFile& file() { return m_file; }

    // Student n's items, each its size in characters (blanks past the file's end). A record
    // holding a control byte (a line end, a tab) was written by no screen of the program: it is
    // named (QepError 321), never shown, and no write below puts it back, nor copies from it.
    QStringList items(int n);
    // Saves student n: the items whose text differs between before (as shown when read) and
    // after (as edited) are written over the record as it is now.
    Outcome saveChanged(int n, const QStringList& before, const QStringList& after);
    // The fill and the deletion of entries: each marked item of student n takes its value; with
    // blanksOnly only where the item holds nothing but blanks. checkStructure compares the
    // structure on disk first (a run does so at its first student).
    Outcome fill(int n, const QVector<bool>& marked, const QStringList& values, bool blanksOnly, bool checkStructure);
    // The transfer: bytes at offset (cut or blank-padded to size) into student n's record.
    Outcome putBytes(int n, int offset, int size, const QByteArray& bytes, bool checkStructure);
    // Raw bytes of student n's record from offset, size of them (blanks past the end).
    QByteArray bytesAt(int n, int offset, int size);
    // Blanks from the file's end up to target bytes, under the whole-file lock; nothing when the
    // file is that long already. progress gets the bytes written so far; returning false stops.
    qint64 lengthenTo(qint64 target, const std::function<bool(qint64)>& progress = {});

private:
    void checkText(const QByteArray& record, int n) const;
    Outcome update(int n, bool checkStructure, const std::function<void(QByteArray&)>& change);
    bool structureStillLoaded() const;
    void reopen();

    RecordFile m_file;
    UserDatabaseStructure m_structure;
    QVector<int> m_offsets;
    QString m_dataPath, m_yearCode, m_path;
    QChar m_letter;
};

// A database's file emptied by the delete screen is removed, under the data file's lock when
// it is the data file. A missing file is nothing to remove.
void removeDatabaseFile(const QString& storedPath, const QString& shownName, bool lockFirst);

// A save of a database's structure, with its page or its data converted along.
struct StructureSave {
    QString dataPath;
    QChar letter;
    QString yearCode;
    // The structure file as the screen read it, or found it when the user chose to replace it
    // (empty for a letter that had none): a file that differs now was changed on another
    // machine and nothing is written. A letter that had none takes the name as a new file does,
    // so a structure another machine makes meanwhile is never replaced.
    QByteArray structureAsRead;
    QByteArray structureBytes;
    // The page, and the report file as read, for the designer.
    std::optional<QStringList> page;
    QByteArray pageAsRead;
    // Conversion of the data: the structure read, the new one and each new item's old item.
    bool convert = false;
    UserDatabaseStructure oldStructure, newStructure;
    QVector<int> origins;
};
enum class StructureSaveOutcome { Saved, ChangedElsewhere };
StructureSaveOutcome saveStructure(const StructureSave& save);
// The bytes of a file as they stand (empty for a missing file).
QByteArray fileBytesNow(const QString& storedPath);

} // namespace qm
