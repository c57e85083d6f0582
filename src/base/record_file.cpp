#include "base/record_file.h"
#include "base/commit_record.h"
#include "base/file_names.h"
#include "base/qep_error.h"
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

RecordFile::RecordFile(const QString& path, int recordLength, Mode mode) { open(path, recordLength, mode); }
RecordFile::~RecordFile() { close(); }

void RecordFile::open(const QString& path, int recordLength, Mode mode) {
    close();
    checkOpenableName(path);
    settleBeforeOpen(path);
    m_path = path;
    m_len = recordLength;
    m_readOnly = mode == Mode::ReadOnly;
    const QByteArray native = QFile::encodeName(path);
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
    if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
        ::close(fd);
        throw folder();
    }
    m_fd = fd;
    registerOpen();
}

void RecordFile::close() {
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
    return int(std::min<qint64>(byteLength() / m_len, std::numeric_limits<int>::max()));
}

bool RecordFile::stillAtItsName() const { return m_fd >= 0 && nameLeadsTo(m_fd, QFile::encodeName(m_path)); }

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

void RecordFile::checkAccess(int n, bool writing) const {
    if (m_fd < 0 || (writing && m_readOnly))
        throw QepError(err::BadFileName, m_path);
    if (n < 1)
        throw QepError(63, m_path, QStringLiteral("Bad record number"));
}

QByteArray RecordFile::read(int n) const {
    checkAccess(n, false);
    QByteArray buf(m_len, ' ');
    const qsizetype got = readFully(m_fd, buf.data(), m_len, off_t(n - 1) * m_len, m_path);
    if (got < m_len)
        std::fill(buf.begin() + got, buf.end(), ' ');
    return buf;
}

void RecordFile::write(int n, const QByteArray& record) {
    checkAccess(n, true);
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
    buf.truncate(got - got % m_len);
    return buf;
}

void RecordFile::writeRecords(int first, const QByteArray& records) {
    checkAccess(first, true);
    writeFully(m_fd, records.constData(), records.size() - records.size() % m_len, off_t(first - 1) * m_len, m_path);
}

void RecordFile::writeBytes(int n, int offset, const QByteArray& bytes) {
    checkAccess(n, true);
    if (offset < 0 || offset + bytes.size() > m_len)
        throw QepError(63, m_path, QStringLiteral("Bad record number"));
    writeFully(m_fd, bytes.constData(), bytes.size(), off_t(n - 1) * m_len + offset, m_path);
}

void RecordFile::sync() const {
    if (m_fd >= 0 && ::fdatasync(m_fd) != 0)
        throw QepError::fromErrno(errno, m_path);
}

int RecordFile::append(const QByteArray& record) {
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
    fl.l_start = off_t(n - 1) * m_len;
    fl.l_len = m_len;
    fl.l_pid = 0;
    if (::fcntl(m_fd, F_OFD_SETLK, &fl) != 0) {
        const int e = errno;
        if (e == EACCES || e == EAGAIN)
            throw QepError(err::FileInUse, m_path);
        throw QepError::fromErrno(e, m_path);
    }
}

void RecordFile::lock(int n) {
    // A read-only descriptor cannot take a write lock; readers never lock.
    lockRange(n, m_readOnly ? F_RDLCK : F_WRLCK);
    if (!m_locks.contains(n))
        m_locks.append(n);
}

void RecordFile::unlock(int n) {
    if (m_fd < 0)
        return;
    lockRange(n, F_UNLCK);
    m_locks.removeAll(n);
}

bool RecordFile::isLocked(int n) const { return m_locks.contains(n); }

void lockRecordPatiently(RecordFile& file, int n, int waitMs) {
    QElapsedTimer t;
    t.start();
    for (;;) {
        try {
            file.lock(n);
            return;
        } catch (const QepError& e) {
            if (e.number() != err::FileInUse || t.elapsed() >= waitMs)
                throw;
        }
        QThread::msleep(5);
    }
}

PatientRecordLock::~PatientRecordLock() {
    try {
        if (m_file.isOpen())
            m_file.unlock(m_n);
    } catch (const QepError&) {
        // closing the file lets the lock go anyway
    }
}

} // namespace qm
