#pragma once
// A list file held whole in memory by its editor: a fixed number of entries of one record
// length (and, for the locker file, a header record before them). The file is read once when
// the editor opens and written whole by Save; insert and delete move the entries after the
// point by one, so an entry's number is always its position.
#include <QByteArray>
#include <QString>
#include <QVector>
#include <functional>

namespace qm {

class CommitRecord;

// True when the first of the first `length` bytes that is not a blank is above the blank: an
// entry of blanks, or one whose first such byte is a control character, is empty.
bool entryInUse(const QByteArray& raw, int length);

class RecordTable {
public:
    // usedLength: how many leading bytes of an entry the in-use test reads.
    RecordTable(int recordLength, int capacity, int headerRecords, int usedLength);
    virtual ~RecordTable() = default;
    RecordTable(const RecordTable&) = default;
    RecordTable& operator=(const RecordTable&) = default;

    // Reads the file at the stored path. A missing file (or folder) reads as a file of no
    // records and is not created. Entries past the file's end are blank; records past the
    // table's capacity are kept as read, for Save to write back. Raises QepError, also for a
    // file the list's own check finds damaged.
    void load(const QString& storedPath);
    // The same from the file's bytes as read (shownName names the file in a damage report).
    void loadBytes(const QByteArray& bytes, const QString& shownName);
    // The file as read (empty when it was missing).
    const QByteArray& bytesRead() const { return m_read; }
    int recordsRead() const { return m_recordsRead; }
    // Records of the file beyond the header and the table's entries.
    int recordsBeyond() const { return int(m_beyond.size() / m_length); }

    int capacity() const { return m_capacity; }
    int recordLength() const { return m_length; }
    // The entry of the file as read that entry k was when the file was read: k itself until
    // an insert or delete moves it; 0 for an entry inserted since.
    int origin(int k) const { return m_origin.at(k); }

    // Entry k, 1 to capacity, exactly the record length.
    const QByteArray& entry(int k) const { return m_entries.at(k); }
    void setEntry(int k, const QByteArray& raw);
    // Header record h (0 for the first).
    const QByteArray& header(int h = 0) const { return m_headers.at(h); }
    void setHeader(const QByteArray& raw, int h = 0);

    bool isUsed(int k) const { return entryInUse(m_entries.at(k), m_usedLength); }
    // The highest entry in use; 1 when none is.
    int lastUsed() const;
    // A blank entry at a, the entries from a on moving up one. False, and nothing moved, when
    // the last entry is in use: it would fall off the end of the list.
    bool insertAt(int a);
    // Entry a goes, the entries after it moving down one; the last entry becomes blank.
    void removeAt(int a);

    // The file Save writes: the header, then entries 1 to the last in use (blank ones before it
    // included). When the file held records beyond the table, every entry and then those
    // records as read, so none is lost or renumbered.
    QByteArray fileBytes() const;

    // Save: under the file's lock, writes fileBytes() whole through the safe-write layer,
    // unless another machine changed the file since it was read here; then replaceChanged
    // decides (true writes over it). False when nothing was written. What was written becomes
    // what was read, for the next save. Raises QepError (70 while another machine saves it).
    // alsoSave stages the other files of the same save in its set (false gives the save up): the
    // file and they land together or not at all.
    bool save(const QString& storedPath, const QString& shownName, const std::function<bool()>& replaceChanged,
              const std::function<bool(CommitRecord&)>& alsoSave = {});

    // The whole file at the stored path; empty when it is missing. Raises QepError.
    static QByteArray readWhole(const QString& storedPath, int recordLength);

    // After a save that wrote the table elsewhere: what was written is what was read, every
    // entry its own origin.
    void markWritten(const QByteArray& bytes);

protected:
    // Raises QepError when the bytes cannot be this list's file; a list with no rules of its
    // own takes any bytes.
    virtual void checkFile(const QByteArray&, const QString&) const {}

private:
    int m_length;
    int m_capacity;
    int m_usedLength;
    QVector<QByteArray> m_headers;
    QVector<QByteArray> m_entries; // index 0 unused
    QVector<int> m_origin;         // index 0 unused
    QByteArray m_beyond;
    QByteArray m_read;
    int m_recordsRead = 0;
};

} // namespace qm
