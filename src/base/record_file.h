#pragma once
// A random-access file of fixed-length records: record n (from 1) is entity n, no header,
// the count is the number of whole records. Record locks are open-file-description byte-range
// locks on the record's bytes, so they hold between processes and machines on a share.
#include "base/open_files.h"
#include <QByteArray>
#include <QString>
#include <functional>
#include <memory>

namespace qm {

class RecordFile : public ClosableFile {
public:
    // ReadWrite creates a missing file; ReadWriteExisting leaves a missing file missing (QepError
    // 53), for screens that must not create a file merely by being opened.
    enum class Mode { ReadWrite, ReadOnly, ReadWriteExisting };

    RecordFile() = default;
    RecordFile(const QString& storedPath, int recordLength, Mode mode = Mode::ReadWrite);
    ~RecordFile() override;
    RecordFile(const RecordFile&) = delete;
    RecordFile& operator=(const RecordFile&) = delete;

    // Opens the file, creating it empty in ReadWrite mode when missing. The name is a stored one
    // (resolveFileName); path() gives it resolved. A name holding a control character is refused
    // before anything is opened (52). Throws QepError.
    void open(const QString& storedPath, int recordLength, Mode mode = Mode::ReadWrite);
    void close() override;
    bool isOpen() const { return m_fd >= 0; }
    const QString& path() const { return m_path; }
    int recordLength() const { return m_len; }
    // The file's name still leads to the file held open: no save renamed a new one over it.
    bool stillAtItsName() const;
    // The file's length in bytes.
    qint64 byteLength() const;

    // Whole records only: a trailing partial record is not an entity.
    int count() const;
    // The same, or QepError 321 naming the file when it holds more than maxRecords: a file
    // that large is damaged, and reading it through record by record would take minutes.
    int countAtMost(int maxRecords) const;
    // Record n; past the end (or a short last record) reads as blanks, as a never-written record.
    QByteArray read(int n) const;
    void write(int n, const QByteArray& record);
    // count records from first on in one read (what lies past the end is left out), and a run
    // of whole records written from first on in one write: for files read or moved in bulk.
    QByteArray readRecords(int first, int count) const;
    void writeRecords(int first, const QByteArray& records);
    // Every whole record from the first on, blockRecords at a time through one buffer the run
    // reuses, so that a file of any size is never held whole: each gets the block (whole records)
    // and the number of its first record, and returns false to stop.
    void readInBlocks(const std::function<bool(QByteArrayView block, int first)>& each, int blockRecords = 256) const;
    // Records 1..last in order, as read() gives them, through block reads: a school's roster read
    // a record at a time costs a system call for each student.
    void readEach(int last, const std::function<void(int n, const QByteArray& record)>& each) const;
    // Writes record count + 1 and returns its number.
    int append(const QByteArray& record);
    // Bytes of record n from offset within it, the rest of the record untouched.
    void writeBytes(int n, int offset, const QByteArray& bytes);
    // Record n's bytes from offset as stored: fewer, or none, where the file ends first.
    QByteArray bytesAt(int n, int offset, int length) const;
    // Puts what was written to the file on the disk.
    void sync() const;

    // Locks record n for writing; a lock held elsewhere raises QepError 70 at once.
    void lock(int n);
    void unlock(int n);
    bool isLocked(int n) const;

    // Every write above first has the dead saves that name the file finished (settleBeforeWrite),
    // so that none is later finished over what it writes; when one replaced the file, it raises
    // QepError 75 (refuseReplacedFile) and writes nothing.

private:
    friend class CommitRecord;
    // writeBytes for a commit set, which settled the folders itself before its record.
    void writeBytesOfSet(int n, int offset, const QByteArray& bytes);
    void beforeWrite();
    void lockRange(int n, short type);
    void checkAccess(int n, bool writing) const;
    int m_fd = -1;
    int m_len = 0;
    bool m_readOnly = false;
    QString m_path;
    QList<int> m_locks;
};

class RecordLayout;

// What the readers know of each of the program's record files, so that opening a damaged one
// raises QepError 321 naming it before a screen shows it or a save rewrites anything: a part
// record at its end, a text field holding control bytes (fields named "Reserved" or "Spare",
// which keep whatever they held, aside), or another number of records than a file of a fixed
// size has. Each record class registers its file once.
struct RecordFileShape {
    QString stem;            // "STUDENT.L": the stem and a year code of up to two characters
    bool anyEnding = false;  // "PERMREC.": the stem and any ending
    const RecordLayout* layout = nullptr;
    int exactRecords = 0;    // 0: any number
    bool partTailAllowed = false; // a short last record is allowed (written over by the next, or
                                  // read with blanks after its end)
};
void registerRecordFileShape(const RecordFileShape& shape);
// The check itself, for the file open in `file` (done by open(); a file whose size and time are
// those it had when it last passed is not read again).
void checkRecordFileShape(const RecordFile& file);
// Throws the damaged-file error naming `shown` where bytes [from, from + width) of record n (the
// whole record for a width below 0) hold a control byte: no text the program wrote.
void checkRecordText(const QByteArray& record, int n, const QString& shown, int from = 0, int width = -1);
// A record file's bytes as they stand (a part record at the end too), judged as open() judges
// the file: for a run that rewrites it whole, so that a damaged file stops the run rather than
// coming out renumbered and looking sound.
QByteArray readCheckedRecordBytes(const QString& storedPath);

// Takes record n's lock, waiting up to waitMs for a lock held elsewhere to go; raises QepError
// 70 after that, as a lock that stays held does.
void lockRecordPatiently(RecordFile& file, int n, int waitMs = 1000);

// Holds a record lock for a scope; the destructor releases it on every path.
class RecordLock {
public:
    RecordLock(RecordFile& file, int n) : m_file(file), m_n(n) { m_file.lock(n); }
    ~RecordLock() { if (m_file.isOpen()) m_file.unlock(m_n); }
    RecordLock(const RecordLock&) = delete;
    RecordLock& operator=(const RecordLock&) = delete;
private:
    RecordFile& m_file;
    int m_n;
};

// The same, taken patiently (lockRecordPatiently). A file's append lock is such a lock on a
// record number that never holds data: every writer that adds at the end holds it while it
// finds the end and writes there.
class PatientRecordLock {
public:
    PatientRecordLock(RecordFile& file, int n, int waitMs = 1000) : m_file(file), m_n(n) { lockRecordPatiently(file, n, waitMs); }
    ~PatientRecordLock();
    PatientRecordLock(const PatientRecordLock&) = delete;
    PatientRecordLock& operator=(const PatientRecordLock&) = delete;
private:
    RecordFile& m_file;
    int m_n;
};

} // namespace qm
