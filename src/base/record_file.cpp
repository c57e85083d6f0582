#include "base/record_file.h"
#include "base/file_lock.h"
#include "base/file_names.h"
#include "base/qep_error.h"
#include <QFile>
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

QByteArray RecordFile::read(int n) const {
    if (m_fd < 0)
        throw QepError(err::BadFileName, m_path);
    if (n < 1)
        throw QepError(63, m_path, QStringLiteral("Bad record number"));
    QByteArray buf(m_len, ' ');
    const off_t pos = off_t(n - 1) * m_len;
    qsizetype got = 0;
    while (got < m_len) {
        const ssize_t r = ::pread(m_fd, buf.data() + got, size_t(m_len - got), pos + got);
        if (r < 0) {
            if (errno == EINTR) continue;
            throw QepError::fromErrno(errno, m_path);
        }
        if (r == 0) break;
        got += r;
    }
    if (got < m_len)
        std::fill(buf.begin() + got, buf.end(), ' ');
    return buf;
}

void RecordFile::write(int n, const QByteArray& record) {
    if (m_fd < 0 || m_readOnly)
        throw QepError(err::BadFileName, m_path);
    if (n < 1)
        throw QepError(63, m_path, QStringLiteral("Bad record number"));
    QByteArray buf = record.left(m_len);
    if (buf.size() < m_len)
        buf.append(QByteArray(m_len - buf.size(), ' '));
    const off_t pos = off_t(n - 1) * m_len;
    qsizetype done = 0;
    while (done < m_len) {
        const ssize_t w = ::pwrite(m_fd, buf.constData() + done, size_t(m_len - done), pos + done);
        if (w < 0) {
            if (errno == EINTR) continue;
            throw QepError::fromErrno(errno, m_path);
        }
        done += w;
    }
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

} // namespace qm
