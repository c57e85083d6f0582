/*
 * Reads, writes and locks fixed-length records through one file descriptor, turning record number
 * n into byte offset (n - 1) * length. Opening resolves the name, takes the descriptor and then
 * judges the contents against the registered shapes, so shapes must be registered before the files
 * they describe are opened. Public writes check access first, then settle earlier saves of that
 * name, and only then touch the file. The two static tables, of shapes and of passed checks, are
 * shared by all record files in the process.
 */
#include "base/record_file.h"
#include "base/commit_record.h"
#include "base/control_bytes.h"
#include "base/file_names.h"
#include "base/qep_error.h"
#include "base/record.h"
#include "base/record_update.h"
#include "base/text_file.h"
#include <QHash>
#include "base/safe_write.h"
#include <QElapsedTimer>
#include <QFile>
#include <QThread>
#include <QFileInfo>
#include <cerrno>
#include <algorithm>
#include <limits>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qm {

RecordFile::RecordFile(const QString& storedPath, int recordLength, Mode mode) { open(storedPath, recordLength, mode); }
RecordFile::~RecordFile() { close(); }

void RecordFile::open(const QString& storedPath, int recordLength, Mode mode) {
    // Opening again on the same object first drops the earlier descriptor together with its locks.
    close();
    // Resolved here, not by each caller: the ID file's folder items are stored names
    // ("demodata\\"), and a caller that forgot the resolver failed only on them.
    const QString path = openablePath(storedPath);
    m_path = path;
    m_len = recordLength;
    m_readOnly = mode == Mode::ReadOnly;
    const QByteArray native = QFile::encodeName(path);
    // Only ReadWrite carries O_CREAT, so the other two modes fail on a missing file and leave none
    // behind.
    const int flags = m_readOnly ? O_RDONLY : mode == Mode::ReadWriteExisting ? O_RDWR : (O_RDWR | O_CREAT);
    int fd;
    do {
        fd = ::open(native.constData(), flags | O_CLOEXEC, 0666);
    } while (fd < 0 && errno == EINTR);
    const auto folder = [&path] {
        return QepError(err::PathFileAccess, path, QStringLiteral("%1 is a folder, not a file").arg(QFileInfo(path).fileName()));
    };
    if (fd < 0)
        throw errno == EISDIR ? folder() : QepError::fromErrno(errno, path);
    struct stat st {};
    // Opening a folder for writing fails with EISDIR above, but a read-only open of one succeeds
    // and has to be caught here.
    if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
        ::close(fd);
        throw folder();
    }
    // The members are set before the shape check because that check reads through this same object
    // with read().
    m_fd = fd;
    registerOpen();
    try {
        checkRecordFileShape(*this);
    } catch (...) {
        // When the constructor called open(), a throw means the destructor never runs, so the
        // descriptor and the registration must be given back here.
        close();
        throw;
    }
}

void RecordFile::close() {
    // The guard makes a second close() harmless and pairs each unregisterOpen() with one
    // registerOpen().
    if (m_fd >= 0) {
        ::close(m_fd); // releases every lock of this open file description
        m_fd = -1;
        m_locks.clear();
        unregisterOpen();
    }
}

int RecordFile::count() const {
    if (m_fd < 0 || m_len <= 0)
        return 0;
    // The division drops a part record: 1050 bytes in records of 100 give 10. The limit is applied
    // in 64 bits, before the narrowing to int.
    return int(std::min<qint64>(byteLength() / m_len, std::numeric_limits<int>::max()));
}

bool RecordFile::stillAtItsName() const { return m_fd >= 0 && nameLeadsTo(m_fd, QFile::encodeName(m_path)); }

// Asks the system afresh on each call, so growth made by another process shows in count() at once.
qint64 RecordFile::byteLength() const {
    if (m_fd < 0)
        return 0;
    struct stat st {};
    if (::fstat(m_fd, &st) != 0)
        throw QepError::fromErrno(errno, m_path);
    return qint64(st.st_size);
}

int RecordFile::countAtMost(int maxRecords) const {
    const int n = count();
    if (n > maxRecords)
        throw QepError(err::InvalidFileFormat, m_path,
                       QStringLiteral("%1 holds %2 records, more than the %3 it can have: the file is damaged")
                           .arg(QFileInfo(m_path).fileName())
                           .arg(n)
                           .arg(maxRecords));
    return n;
}

namespace {
// Reads up to size bytes at pos; gives how many there were.
qsizetype readFully(int fd, char* buf, qsizetype size, off_t pos, const QString& path) {
    // pread takes its own position and leaves the descriptor's offset alone. It may give fewer
    // bytes than asked, so the loop goes on until the buffer is full or the file ends.
    qsizetype got = 0;
    while (got < size) {
        const ssize_t r = ::pread(fd, buf + got, size_t(size - got), pos + got);
        if (r < 0) {
            if (errno == EINTR) continue;
            throw QepError::fromErrno(errno, path);
        }
        if (r == 0) break;
        got += r;
    }
    return got;
}

// Carries on after a short write. An error midway throws with the earlier bytes already in the
// file.
void writeFully(int fd, const char* data, qsizetype size, off_t pos, const QString& path) {
    qsizetype done = 0;
    while (done < size) {
        const ssize_t w = ::pwrite(fd, data + done, size_t(size - done), pos + done);
        if (w < 0) {
            if (errno == EINTR) continue;
            throw QepError::fromErrno(errno, path);
        }
        done += w;
    }
}
} // namespace

// There is no upper limit on n here: reads past the end come back blank or short, and writes there
// extend the file.
void RecordFile::checkAccess(int n, bool writing) const {
    if (m_fd < 0 || (writing && m_readOnly))
        throw QepError(err::BadFileName, m_path);
    if (n < 1)
        throw QepError(63, m_path, QStringLiteral("Bad record number"));
}

QByteArray RecordFile::read(int n) const {
    checkAccess(n, false);
    QByteArray buf(m_len, ' ');
    // The cast comes before the multiplication so that the offset is worked out in off_t, not int.
    // Record 3 of length 100 starts at byte 200.
    const qsizetype got = readFully(m_fd, buf.data(), m_len, off_t(n - 1) * m_len, m_path);
    if (got < m_len)
        std::fill(buf.begin() + got, buf.end(), ' ');
    return buf;
}

void RecordFile::beforeWrite() {
    if (settleBeforeWrite(m_path))
        refuseReplacedFile(*this);
}

void RecordFile::write(int n, const QByteArray& record) {
    checkAccess(n, true);
    beforeWrite();
    // Exactly m_len bytes are written: a longer record is cut, and one of 7 bytes in a file of 10
    // gets 3 blanks, so no neighbour is touched and no old tail remains.
    QByteArray buf = record.left(m_len);
    if (buf.size() < m_len)
        buf.append(QByteArray(m_len - buf.size(), ' '));
    writeFully(m_fd, buf.constData(), m_len, off_t(n - 1) * m_len, m_path);
}

QByteArray RecordFile::readRecords(int first, int count) const {
    checkAccess(first, false);
    if (count <= 0)
        return {};
    QByteArray buf(qsizetype(count) * m_len, Qt::Uninitialized);
    const qsizetype got = readFully(m_fd, buf.data(), buf.size(), off_t(first - 1) * m_len, m_path);
    // With 10 records of 100 bytes and 50 stray bytes, asking for 4 from record 9 reads 250 bytes
    // and keeps 200. This also cuts off the part of the buffer that was never filled.
    buf.truncate(got - got % m_len);
    return buf;
}

void RecordFile::readInBlocks(const std::function<bool(QByteArrayView, int)>& each, int blockRecords) const {
    checkAccess(1, false);
    // Counted once, so records added during the run are not visited.
    const int n = count();
    QByteArray buf(qsizetype(std::max(blockRecords, 1)) * m_len, Qt::Uninitialized);
    for (int first = 1; first <= n;) {
        // The last block is shorter: 600 records in blocks of 256 start at 1, 257 and 513, the
        // last holding 88.
        const qsizetype want = std::min<qsizetype>(buf.size(), qsizetype(n - first + 1) * m_len);
        const qsizetype got = readFully(m_fd, buf.data(), want, off_t(first - 1) * m_len, m_path);
        const qsizetype whole = got - got % m_len;
        // No whole record here means the file shrank since it was counted; stopping avoids an
        // endless loop. The view given to the callback points into the reused buffer and must not
        // be kept after it returns.
        if (whole == 0 || !each(QByteArrayView(buf.constData(), whole), first))
            return;
        first += int(whole / m_len);
    }
}

void RecordFile::readEach(int last, const std::function<void(int, const QByteArray&)>& each) const {
    if (last <= 0)
        return;
    int next = 1;
    readInBlocks([&](QByteArrayView block, int) {
        for (qsizetype at = 0; at < block.size() && next <= last; at += m_len, ++next)
            each(next, block.sliced(at, m_len).toByteArray());
        return next <= last;
    });
    // If last is 12 and the file has 10 whole records, the blocks give 1 to 10 and read() gives 11
    // and 12, padded with blanks.
    for (; next <= last; ++next) // a part record, or past the end
        each(next, read(next));
}

void RecordFile::writeRecords(int first, const QByteArray& records) {
    checkAccess(first, true);
    beforeWrite();
    // Bytes after the last whole record are left out: 250 bytes at length 100 write 200.
    writeFully(m_fd, records.constData(), records.size() - records.size() % m_len, off_t(first - 1) * m_len, m_path);
}

void RecordFile::writeBytes(int n, int offset, const QByteArray& bytes) {
    checkAccess(n, true);
    beforeWrite();
    writeBytesOfSet(n, offset, bytes);
}

void RecordFile::writeBytesOfSet(int n, int offset, const QByteArray& bytes) {
    checkAccess(n, true);
    // Bytes running over the record's end would land in the next record: offset 95 with 6 bytes is
    // refused at length 100.
    if (offset < 0 || offset + bytes.size() > m_len)
        throw QepError(63, m_path, QStringLiteral("Bad record number"));
    writeFully(m_fd, bytes.constData(), bytes.size(), off_t(n - 1) * m_len + offset, m_path);
}

QByteArray RecordFile::bytesAt(int n, int offset, int length) const {
    checkAccess(n, false);
    QByteArray buf(length, Qt::Uninitialized);
    // Unlike read(), nothing is padded, so a caller can tell stored blanks from the end of the
    // file.
    buf.truncate(readFully(m_fd, buf.data(), length, off_t(n - 1) * m_len + offset, m_path));
    return buf;
}

void RecordFile::sync() const {
    if (m_fd >= 0 && ::fdatasync(m_fd) != 0)
        throw QepError::fromErrno(errno, m_path);
}

int RecordFile::append(const QByteArray& record) {
    // Counting and writing are two steps, so writers that share the file need a common lock around
    // both. A part record at the end is not counted and is written over: 250 bytes at length 100
    // make the new record number 3, at byte 200.
    const int n = count() + 1;
    write(n, record);
    return n;
}

void RecordFile::lockRange(int n, short type) {
    if (m_fd < 0)
        throw QepError(err::BadFileName, m_path);
    struct flock fl {};
    fl.l_type = type;
    fl.l_whence = SEEK_SET;
    // The range may lie past the end of the file, which lets a record number without data serve as
    // a lock.
    fl.l_start = off_t(n - 1) * m_len;
    fl.l_len = m_len;
    // Open-file-description locks require a zero pid; otherwise the call fails with EINVAL.
    fl.l_pid = 0;
    if (::fcntl(m_fd, F_OFD_SETLK, &fl) != 0) {
        const int e = errno;
        // The call does not wait, and either code means a conflicting lock is held elsewhere.
        // lockRecordPatiently() retries on this error number alone.
        if (e == EACCES || e == EAGAIN)
            throw QepError(err::FileInUse, m_path);
        throw QepError::fromErrno(e, m_path);
    }
}

void RecordFile::lock(int n) {
    // A read-only descriptor cannot take a write lock; readers never lock.
    lockRange(n, m_readOnly ? F_RDLCK : F_WRLCK);
    // Locking the same record twice through one descriptor succeeds and is listed once, so locks
    // do not nest: a single unlock() frees the record.
    if (!m_locks.contains(n))
        m_locks.append(n);
}

void RecordFile::unlock(int n) {
    if (m_fd < 0)
        return;
    lockRange(n, F_UNLCK);
    m_locks.removeAll(n);
}

// Knows only the locks taken through this object, not those of other holders.
bool RecordFile::isLocked(int n) const { return m_locks.contains(n); }

namespace {
QVector<RecordFileShape>& shapes() {
    // Built on first use, so a shape can be registered during static initialization in whatever
    // order that runs.
    static QVector<RecordFileShape> s;
    return s;
}

struct PassedCheck {
    // No real file has size -1, so the default value returned for an unknown path never matches.
    qint64 size = -1;
    qint64 mtime = 0;
    quint64 inode = 0;
    bool operator==(const PassedCheck&) const = default;
};
QHash<QString, PassedCheck>& passedChecks() {
    static QHash<QString, PassedCheck> h;
    return h;
}

// No file of the program holds more; a larger one would take minutes to read through.
constexpr int kMostRecords = 100000;

// The first registered match wins. With stem "STUDENT.L", "student.l25" fits, but "student.lock"
// leaves three characters and does not unless anyEnding is set. The pointer leads into the table,
// and a later registration may move it.
const RecordFileShape* shapeOf(const QString& path) {
    const QString name = QFileInfo(path).fileName().toUpper();
    for (const RecordFileShape& s : shapes()) {
        if (!name.startsWith(s.stem))
            continue;
        if (s.anyEnding || name.size() - s.stem.size() <= 2)
            return &s;
    }
    return nullptr;
}

} // namespace

void registerRecordFileShape(const RecordFileShape& shape) {
    RecordFileShape s = shape;
    s.stem = s.stem.toUpper();
    shapes().append(s);
}

namespace {
// The shape's checks on a file of `size` bytes whose record r (from 1) `record` gives.
void checkShape(const RecordFileShape& shape, const QString& path, qint64 size, const std::function<QByteArray(int)>& record) {
    const int len = shape.layout->length();
    if (size % len != 0 && !shape.partTailAllowed)
        throw damagedFile(path, QStringLiteral("ends inside a record (%1 bytes, records of %2)").arg(size).arg(len));
    // Kept in 64 bits until the limit below has passed, which makes the later cast to int
    // lossless.
    const qint64 n = size / len;
    if (n > kMostRecords)
        throw damagedFile(path, QStringLiteral("holds %1 records, more than any file of the program").arg(n));
    // An empty file passes even where a fixed count is set, because ReadWrite creates a missing
    // file empty just before this check.
    if (shape.exactRecords > 0 && n != shape.exactRecords && n != 0)
        throw damagedFile(path, QStringLiteral("holds %1 records instead of %2").arg(n).arg(shape.exactRecords));
    QVector<FieldDef> textFields;
    for (const FieldDef& f : shape.layout->fields())
        if ((f.kind == FieldKind::Text || f.kind == FieldKind::Number) && !f.name.startsWith(QStringLiteral("Reserved"))
            && !f.name.startsWith(QStringLiteral("Spare")))
            textFields << f;
    for (int r = 1; r <= int(n); ++r) {
        const QByteArray rec = record(r);
        for (const FieldDef& f : std::as_const(textFields))
            checkRecordText(rec, r, path, f.offset, f.width);
    }
}
} // namespace

void checkRecordFileShape(const RecordFile& file) {
    const RecordFileShape* shape = shapeOf(file.path());
    if (!shape || !shape->layout)
        return;
    // Size and time are taken before the records are read, so a change made during the reading
    // leaves a stamp that differs at the next open.
    struct stat st {};
    const QByteArray native = QFile::encodeName(file.path());
    if (::stat(native.constData(), &st) != 0)
        return;
    // The inode tells apart a new file renamed over the old one, even at equal size and time.
    const PassedCheck now{qint64(st.st_size), qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec, quint64(st.st_ino)};
    const QString key = QFileInfo(file.path()).absoluteFilePath();
    if (passedChecks().value(key) == now)
        return;
    checkShape(*shape, file.path(), now.size, [&file](int r) { return file.read(r); });
    // Reached only when nothing threw, so a damaged file is judged again at each open.
    passedChecks().insert(key, now);
}

QByteArray readCheckedRecordBytes(const QString& storedPath) {
    const QString path = openablePath(storedPath);
    const QByteArray bytes = readStoredBytes(path);
    if (const RecordFileShape* shape = shapeOf(path); shape && shape->layout) {
        const int len = shape->layout->length();
        // Judges the very bytes that are returned, and does so on each call without consulting the
        // passed checks.
        checkShape(*shape, path, bytes.size(), [&](int r) { return bytes.mid(qsizetype(r - 1) * len, len); });
    }
    return bytes;
}

void checkRecordText(const QByteArray& record, int n, const QString& shown, int from, int width) {
    // Stops at the record's real end: from 20 with width 10 in a record of 25 bytes looks at bytes
    // 20 to 24.
    const qsizetype end = width < 0 ? record.size() : std::min<qsizetype>(record.size(), qsizetype(from) + width);
    for (qsizetype i = from; i < end; ++i) {
        // char may be signed, so the cast keeps bytes from 128 up from turning negative.
        if (isControlByte(uchar(record[i])))
            throw damagedFile(shown, QStringLiteral("holds bytes that are no text in record %1").arg(n));
    }
}

void lockRecordPatiently(RecordFile& file, int n, int waitMs) {
    QElapsedTimer t;
    t.start();
    for (;;) {
        try {
            file.lock(n);
            return;
        } catch (const QepError& e) {
            // The lock is tried before the time is looked at, so a wait of 0 still makes one
            // attempt. Errors other than a held lock are passed on at once.
            if (e.number() != err::FileInUse || t.elapsed() >= waitMs)
                throw;
        }
        QThread::msleep(5);
    }
}

PatientRecordLock::~PatientRecordLock() {
    // An exception leaving a destructor would end the program, so a failed unlock is swallowed
    // here.
    try {
        if (m_file.isOpen())
            m_file.unlock(m_n);
    } catch (const QepError&) {
        // closing the file lets the lock go anyway
    }
}

} // namespace qm
