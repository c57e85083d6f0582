/*
 * Holds a record file in memory as headers, numbered entries and whatever lies beyond them, and
 * writes it back whole. Loading checks the bytes first, then cuts them into those three parts and
 * keeps them unchanged as the measure of what the file was. Inserting and deleting shift entries
 * together with their origins, so each entry can still be traced to its place in the file. Saving
 * reads the file again under its lock and compares it with the kept bytes, and a successful write
 * makes the written bytes the new measure.
 */
#include "books/data/record_table.h"
#include "base/commit_record.h"
#include "base/file_names.h"
#include "base/qep_error.h"
#include "base/safe_write.h"
#include <QFile>
#include <QFileInfo>

namespace qm {

namespace {
// A file this long is no list the program wrote: reading it through would only fill memory.
constexpr qint64 kMostRecords = 32767;
} // namespace

bool entryInUse(const QByteArray& raw, int length) {
    // The smaller length keeps the loop inside a record shorter than asked for.
    const int n = std::min<int>(length, int(raw.size()));
    for (int i = 0; i < n; ++i) {
        // Unsigned, so that accented letters above 127 count as text and not as negative values
        // below the blank.
        const auto c = static_cast<unsigned char>(raw.at(i));
        if (c != ' ')
            return c > ' ';
    }
    return false;
}

RecordTable::RecordTable(int recordLength, int capacity, int headerRecords, int usedLength)
    : m_length(recordLength), m_capacity(capacity), m_usedLength(usedLength),
      m_headers(headerRecords, QByteArray(recordLength, ' ')), m_entries(capacity + 1, QByteArray(recordLength, ' ')),
      m_origin(capacity + 1) {
    for (int k = 0; k <= capacity; ++k)
        m_origin[k] = k;
}

QByteArray RecordTable::readWhole(const QString& storedPath, int recordLength) {
    const QString path = openablePath(storedPath);
    const QFileInfo info(path);
    if (info.isDir())
        throw QepError(err::PathFileAccess, path, QStringLiteral("%1 is a folder, not a file").arg(info.fileName()));
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        // A file that exists but will not open is an error; taking it for missing would show an
        // empty list.
        if (info.exists())
            throw QepError::fromFile(f);
        return {};
    }
    if (f.size() > kMostRecords * recordLength)
        throw QepError(err::InvalidFileFormat, path,
                       QStringLiteral("%1 is far longer than any list it can hold: the file is damaged").arg(info.fileName()));
    QByteArray bytes = f.readAll();
    // readAll returns what it got even when reading fails midway, so the error has to be asked
    // for.
    if (f.error() != QFileDevice::NoError)
        throw QepError::fromFile(f);
    return bytes;
}

void RecordTable::load(const QString& storedPath) {
    const QString path = openablePath(storedPath);
    loadBytes(readWhole(storedPath, m_length), path.section(u'/', -1));
}

void RecordTable::loadBytes(const QByteArray& read, const QString& shownName) {
    // Before any member changes: when the check throws, the table keeps its former contents.
    checkFile(read, shownName);
    QByteArray bytes = read;
    m_read = bytes;
    for (int k = 0; k <= m_capacity; ++k)
        m_origin[k] = k;
    // A short last record is a record too, blank-filled, so Save loses none of its bytes.
    m_recordsRead = int((bytes.size() + m_length - 1) / m_length);
    bytes.append(QByteArray(qsizetype(m_recordsRead) * m_length - bytes.size(), ' '));
    auto record = [&](int r) { return bytes.mid(qsizetype(r) * m_length, m_length); };
    // r runs on through the headers and the entries, so what follows it at the end is the part
    // beyond the table.
    int r = 0;
    for (QByteArray& h : m_headers)
        h = r < m_recordsRead ? record(r++) : QByteArray(m_length, ' ');
    for (int k = 1; k <= m_capacity; ++k)
        m_entries[k] = r < m_recordsRead ? record(r++) : QByteArray(m_length, ' ');
    m_beyond = bytes.mid(qsizetype(r) * m_length);
}

// Cut or blank-filled to the exact record length, since fileBytes joins the entries without
// separators and a wrong length would shift all later records.
void RecordTable::setEntry(int k, const QByteArray& raw) { m_entries[k] = raw.left(m_length).leftJustified(m_length, ' '); }

void RecordTable::setHeader(const QByteArray& raw, int h) { m_headers[h] = raw.left(m_length).leftJustified(m_length, ' '); }

int RecordTable::lastUsed() const {
    for (int k = m_capacity; k >= 1; --k)
        if (isUsed(k))
            return k;
    return 1;
}

bool RecordTable::insertAt(int a) {
    if (a < 1 || a > m_capacity || isUsed(m_capacity))
        return false;
    // From the top down, so each entry is copied before it is overwritten.
    for (int k = m_capacity; k > a; --k) {
        m_entries[k] = m_entries[k - 1];
        m_origin[k] = m_origin[k - 1];
    }
    m_entries[a] = QByteArray(m_length, ' ');
    m_origin[a] = 0;
    return true;
}

void RecordTable::removeAt(int a) {
    if (a < 1 || a > m_capacity)
        return;
    // From a upwards, the reverse of insertAt, for the same reason.
    for (int k = a; k < m_capacity; ++k) {
        m_entries[k] = m_entries[k + 1];
        m_origin[k] = m_origin[k + 1];
    }
    m_entries[m_capacity] = QByteArray(m_length, ' ');
    // The blank last entry comes from no place in the file, as with an inserted one.
    m_origin[m_capacity] = 0;
}

void RecordTable::markWritten(const QByteArray& bytes) {
    m_read = bytes;
    for (int k = 0; k <= m_capacity; ++k)
        m_origin[k] = k;
}

QByteArray RecordTable::fileBytes() const {
    // Records beyond the table keep their numbers only if every entry before them is written,
    // blank ones too. Otherwise an empty table still writes one blank entry, as lastUsed is at
    // least 1.
    const int last = m_beyond.isEmpty() ? lastUsed() : m_capacity;
    QByteArray out;
    out.reserve(qsizetype(m_headers.size() + last) * m_length + m_beyond.size());
    for (const QByteArray& h : m_headers)
        out += h;
    for (int k = 1; k <= last; ++k)
        out += m_entries[k];
    out += m_beyond;
    return out;
}

bool RecordTable::save(const QString& storedPath, const QString& shownName, const std::function<bool()>& replaceChanged,
                       const std::function<bool(CommitRecord&)>& alsoSave) {
    const QByteArray bytes = fileBytes();
    FileLock lock(storedPath, shownName);
    // Read under the lock, so no other holder of it can save between this comparison and the
    // write.
    const QByteArray now = readWhole(storedPath, m_length);
    checkFile(now, shownName);
    // Without a replaceChanged callback a changed file is left alone.
    if (now != m_read && !(replaceChanged && replaceChanged()))
        return false;
    if (alsoSave) {
        const QString path = QFileInfo(openablePath(storedPath)).absoluteFilePath();
        CommitRecord set(QFileInfo(path).absolutePath());
        set.writeFile(path, bytes);
        // Returning before the commit leaves m_read as it was, so the next save compares with the
        // same bytes.
        if (!alsoSave(set))
            return false;
        set.commit();
    } else {
        writeFileWhole(openablePath(storedPath), bytes);
    }
    // Reached only when the write did not throw.
    markWritten(bytes);
    return true;
}

} // namespace qm
