#include "base/safe_write.h"
#include "base/commit_record.h"
#include "base/file_names.h"
#include "base/folder_listing.h"
#include "base/qep_error.h"
#include <QDir>
#include <QElapsedTimer>
#include <QThread>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace qm {
namespace {

class OpenFd {
public:
    explicit OpenFd(int fd) : m_fd(fd) {}
    ~OpenFd() {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    OpenFd(const OpenFd&) = delete;
    OpenFd& operator=(const OpenFd&) = delete;
    int get() const { return m_fd; }
private:
    int m_fd;
};

QepError writeError(int e, const QString& path) {
    return e == ENOSPC || e == EDQUOT ? QepError(err::DiskFull, path) : QepError::fromErrno(e, path);
}

std::atomic<int> g_skippedClaimWays{0};
std::function<void(const QString&)> g_beforeNaming;

void beforeNaming(const QByteArray& target) {
    if (g_beforeNaming)
        g_beforeNaming(QFile::decodeName(target));
}

// A way of claiming a name this file system does not offer: the next is tried.
bool notOffered(int e) { return e == EINVAL || e == ENOSYS || e == EOPNOTSUPP || e == ENOTSUP || e == EPERM || e == EXDEV || e == EMLINK; }

// Between a save's temporary mark and its tag: a claim's temporary, its bytes whole and flushed,
// about to take the name where an empty file now stands (the placeholder way below).
const QString kClaimTag = QStringLiteral("claim-");

QString baseName(const QByteArray& native) { return QFileInfo(QFile::decodeName(native)).fileName(); }

// Puts the new file `temp` (open as fd) under `target` only while no file has that name: a
// rename that refuses to replace, else a hard link (the temporary name then goes), else an empty
// file made only when the name is free, which the new file then replaces. For that last way the
// temporary first takes a claim's name, so that a claim cut short after the empty file is made
// is known and finished by the next save or listing (finishInterruptedClaims); `temp` follows
// it. 0, EEXIST when the name was taken, or the errno of the failure. The folder's kept listing
// is told each change. A link leaves the temporary name to the caller, to take away once the
// file is closed.
// On a share the rename is not tried: a share's client may check the name itself and then
// have the server rename over whatever another machine put there meanwhile, where a link and
// an exclusive create are refused by the server.
int claimName(int fd, QByteArray& temp, const QByteArray& target, FolderChange& change) {
    const QString targetName = baseName(target);
    const int skip = g_skippedClaimWays.load();
    if (skip < 1 && folderOnLocalDisk(QFileInfo(QFile::decodeName(target)).absolutePath())) {
        if (::renameat2(AT_FDCWD, temp.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) == 0) {
            change.removed(baseName(temp));
            change.added(targetName);
            return 0;
        }
        if (!notOffered(errno))
            return errno;
    }
    if (skip < 2) {
        if (::link(temp.constData(), target.constData()) == 0) {
            change.added(targetName);
            return 0;
        }
        if (!notOffered(errno))
            return errno;
    }
    const QByteArray claimTemp = target + QFile::encodeName(saveTemporaryMark() + kClaimTag + randomFileTag());
    if (::rename(temp.constData(), claimTemp.constData()) != 0)
        return errno;
    change.removed(baseName(temp));
    change.added(baseName(claimTemp));
    temp = claimTemp;
    // Another's finishInterruptedClaims may put these very bytes under the name at any moment.
    const auto ours = [&] {
        if (!nameHoldsFile(fd, target))
            return false;
        change.removed(baseName(temp));
        return true;
    };
    OpenFd placeholder(::open(target.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666));
    if (placeholder.get() < 0)
        return errno;
    change.added(targetName);
    // Replaced only while the name still leads to the empty file made here.
    if (!nameHoldsFile(placeholder.get(), target))
        return ours() ? 0 : EEXIST;
    if (::rename(temp.constData(), target.constData()) != 0) {
        const int e = errno;
        if (ours())
            return 0;
        if (nameHoldsFile(placeholder.get(), target) && ::unlink(target.constData()) == 0)
            change.removed(targetName);
        return e;
    }
    change.removed(baseName(temp));
    return 0;
}

// The temporary name a link left on a claimed file goes once the file is closed: a share told to
// remove an open file's name hides it and removes it at the close, a change of the folder after
// the save's that would have it read again. `other` is the file's other name.
void removeLinkedTemporary(const QByteArray& temp, const QByteArray& other) {
    struct stat st {};
    if (temp.isEmpty() || ::lstat(temp.constData(), &st) != 0)
        return;
    const QFileInfo fi(QFile::decodeName(temp));
    FolderChange change(fi.absolutePath());
    if (::unlink(temp.constData()) == 0) {
        change.removed(fi.fileName());
        if (!other.isEmpty())
            change.stampedWith(baseName(other));
    }
}

// A file of no name, open as fd, takes the name only while no file has it: a link made through
// the system's view of the open file, which fails when the name is taken.
int claimUnnamed(int fd, const QByteArray& target, FolderChange& change) {
    const QByteArray self = "/proc/self/fd/" + QByteArray::number(fd);
    if (::linkat(AT_FDCWD, self.constData(), AT_FDCWD, target.constData(), AT_SYMLINK_FOLLOW) != 0)
        return errno;
    change.added(baseName(target));
    return 0;
}

// After a name was claimed on a disk that tells letter cases apart: another may have made it in
// another case meanwhile. Then the file made here takes a temporary name again (`temp`), and
// true: the name is the other's. A folder that may not be listed shows no other.
bool takenInAnotherCase(int fd, const QByteArray& native, QByteArray& temp) {
    const QFileInfo fi(QFile::decodeName(native));
    const QStringList same = folderEntriesMatching(fi.absolutePath(), fi.fileName());
    if (std::all_of(same.cbegin(), same.cend(), [&fi](const QString& e) { return e == fi.fileName(); }))
        return false;
    FolderChange change(fi.absolutePath());
    const QByteArray back = native + QFile::encodeName(saveTemporaryMark() + randomFileTag());
    if (nameHoldsFile(fd, native)) {
        if (::rename(native.constData(), back.constData()) == 0) {
            change.removed(fi.fileName());
            change.added(baseName(back));
            temp = back;
        } else if (::unlink(native.constData()) == 0) {
            change.removed(fi.fileName());
        }
    }
    return true;
}

} // namespace

bool lockFileMadeHere(int fd, const QByteArray& nativeName) {
    if (lockWholeFile(fd) && nameHoldsFile(fd, nativeName))
        return true;
    // Another process's search for leftovers held its lock for a moment (it stays, on a share,
    // until it is old) or took it away.
    if (nameHoldsFile(fd, nativeName)) {
        const QFileInfo fi(QFile::decodeName(nativeName));
        FolderChange change(fi.absolutePath());
        if (::unlink(nativeName.constData()) == 0)
            change.removed(fi.fileName());
    }
    return false;
}

bool nameHoldsFile(int fd, const QByteArray& name) {
    struct stat a {}, b {};
    return ::fstat(fd, &a) == 0 && ::lstat(name.constData(), &b) == 0 && a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

QString randomFileTag() {
    static const char letters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    QString s;
    for (int i = 0; i < 8; ++i)
        s += QLatin1Char(letters[QRandomGenerator::global()->bounded(int(sizeof letters - 1))]);
    return s;
}

bool lockWholeFile(int fd) {
    struct flock fl {};
    fl.l_type = F_WRLCK;
    fl.l_whence = SEEK_SET;
    fl.l_start = 0;
    fl.l_len = 0;
    return ::fcntl(fd, F_OFD_SETLK, &fl) == 0;
}

bool nameLeadsTo(int fd, const QByteArray& nativeName) {
    struct stat a {}, b {};
    return ::fstat(fd, &a) == 0 && ::stat(nativeName.constData(), &b) == 0 && a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

namespace {

// A field of /proc/self/mountinfo, its escapes (a space as \040) undone.
QString mountField(const QByteArray& f) {
    QByteArray out;
    for (qsizetype i = 0; i < f.size(); ++i) {
        if (f[i] == '\\' && i + 3 < f.size() && f.mid(i + 1, 3).toInt(nullptr, 8) > 0) {
            out += char(f.mid(i + 1, 3).toInt(nullptr, 8));
            i += 3;
        } else {
            out += f[i];
        }
    }
    return QFile::decodeName(out);
}

struct Mount {
    QString point, type, source, options;
};

// The mount the path lies on: the one with the longest mount point that holds it.
Mount mountOf(const QString& path) {
    Mount best;
    QFile f(QStringLiteral("/proc/self/mountinfo"));
    if (!f.open(QIODevice::ReadOnly))
        return best;
    for (const QByteArray& line : f.readAll().split('\n')) {
        // id parent major:minor root point options [optional...] - type source super-options
        const QList<QByteArray> fields = line.split(' ');
        const qsizetype dash = fields.indexOf("-");
        if (fields.size() < 5 || dash < 0 || dash + 3 >= fields.size())
            continue;
        const QString point = mountField(fields[4]);
        const bool holds = point == u"/" || path == point || path.startsWith(point + u'/');
        if (holds && point.size() >= best.point.size())
            best = {point, QString::fromLatin1(fields[dash + 1]), mountField(fields[dash + 2]), QString::fromLatin1(fields[dash + 3])};
    }
    return best;
}

// A file of the folder to take a shared lock on for a moment: the first plain file in it.
QString someFileIn(const QString& folder) {
    DIR* d = ::opendir(QFile::encodeName(folder).constData());
    if (!d)
        return {};
    QString found;
    while (const dirent* e = ::readdir(d)) {
        struct stat st {};
        const QString path = folder + u'/' + QFile::decodeName(e->d_name);
        if (::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISREG(st.st_mode)) {
            found = path;
            break;
        }
    }
    ::closedir(d);
    return found;
}

// Whether a read lock taken on the file through one path is seen through the other.
bool lockSeenThrough(const QString& taken, const QString& other) {
    OpenFd a(::open(QFile::encodeName(taken).constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
    OpenFd b(::open(QFile::encodeName(other).constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
    if (a.get() < 0 || b.get() < 0)
        return true;
    struct flock fl {};
    fl.l_type = F_RDLCK;
    fl.l_whence = SEEK_SET;
    if (::fcntl(a.get(), F_OFD_SETLK, &fl) != 0)
        return true;
    struct flock probe {};
    probe.l_type = F_WRLCK;
    probe.l_whence = SEEK_SET;
    return ::fcntl(b.get(), F_OFD_GETLK, &probe) != 0 || probe.l_type != F_UNLCK;
}

} // namespace

QString locksNotPassedNote(const QString& folder) {
    const QString path = QFileInfo(folder).canonicalFilePath();
    if (path.isEmpty() || folderOnLocalDisk(path))
        return {};
    const Mount m = mountOf(path);
    const QStringList options = m.options.split(u',');
    QString how;
    if (m.type == u"fuse.sshfs") {
        how = QStringLiteral("an SSH file system passes no locks");
    } else if (m.type.startsWith(u"nfs")
               && (options.contains(u"nolock") || options.contains(u"local_lock=all") || options.contains(u"local_lock=posix"))) {
        how = QStringLiteral("it is mounted with local locks only");
    } else if ((m.type == u"cifs" || m.type == u"smb3") && options.contains(u"nobrl")) {
        how = QStringLiteral("it is mounted without byte-range locks (nobrl)");
    } else if (m.type.startsWith(u"fuse") && QDir::isAbsolutePath(m.source) && QFileInfo(m.source).isDir()) {
        // A folder shown through another (a bind of a folder): a lock taken through the share
        // must be seen on the folder it shows, where the other machines' locks are.
        const QString file = someFileIn(path);
        const QString under = m.source + path.mid(m.point.size()) + file.mid(path.size());
        if (!file.isEmpty() && QFileInfo(under).isFile() && !lockSeenThrough(file, under))
            how = QStringLiteral("a lock taken through %1 is not seen on %2").arg(m.point, m.source);
    }
    if (how.isEmpty())
        return {};
    return QStringLiteral("The folder %1 lies on a share that does not pass file locks between machines (%2).  Two machines may then "
                          "change the same records at once and one's change can be lost.  Have the share mounted with byte-range locks "
                          "that every machine sees (NFS version 4, or SMB3 with them on).")
        .arg(QDir::toNativeSeparators(folder), how);
}

FileLock::FileLock(const QString& storedPath, const QString& shownName, Kind kind, Missing missing, int waitMs, Range range) {
    const QString path = openablePath(storedPath);
    const QByteArray native = QFile::encodeName(path);
    QElapsedTimer t;
    t.start();
    for (;;) {
        const int flags = (kind == Kind::Shared ? O_RDONLY : O_RDWR) | O_CLOEXEC | (missing == Missing::Create ? O_CREAT : 0);
        const int fd = ::open(native.constData(), flags, 0666);
        if (fd < 0) {
            const int e = errno;
            if (e == ENOENT && missing == Missing::IfPresent)
                return;
            throw e == ENOENT ? QepError(err::FileNotFound, shownName) : QepError::fromErrno(e, shownName);
        }
        struct flock fl {};
        fl.l_type = kind == Kind::Shared ? F_RDLCK : F_WRLCK;
        fl.l_whence = SEEK_SET;
        fl.l_start = off_t(range.start);
        fl.l_len = off_t(range.length);
        if (::fcntl(fd, F_OFD_SETLK, &fl) == 0) {
            // A save that replaced the file while this one waited leaves the old file locked
            // here: the name now leads to the new one, which is locked afresh.
            if (nameLeadsTo(fd, native)) {
                m_fd = fd;
                return;
            }
            ::close(fd);
            continue;
        }
        ::close(fd);
        if (t.elapsed() >= waitMs)
            throw QepError(err::FileInUse, shownName);
        QThread::msleep(10);
    }
}

FileLock::~FileLock() {
    if (m_fd >= 0)
        ::close(m_fd);
}

QStringList leftoverTemporaryFiles(const QString& path) {
    const QFileInfo fi(path);
    return saveTemporariesIn(fi.absolutePath(), fi.fileName());
}

namespace {
// Longer than any save leaves its temporary file unchanged: a save writes it, flushes it and
// renames it in one go.
constexpr qint64 kAbandonedAfterMs = 10 * 60 * 1000;
} // namespace

bool abandonedTemporary(int fd, const QByteArray& nativeName) {
    // A writer that is still at work holds its lock; one that was killed holds none.
    if (!lockWholeFile(fd) || !nameHoldsFile(fd, nativeName))
        return false;
    const QString folder = QFileInfo(QFile::decodeName(nativeName)).absolutePath();
    if (folderOnLocalDisk(folder))
        return true;
    // Where the share's clock is not known yet, the leftover waits for a later save. A writer
    // changes its temporary's time with every write.
    const std::optional<qint64> now = folderClockNowMs(folder);
    struct stat st {};
    if (!now || ::fstat(fd, &st) != 0)
        return false;
    return *now - (qint64(st.st_mtim.tv_sec) * 1000 + st.st_mtim.tv_nsec / 1000000) > kAbandonedAfterMs;
}

int removeLeftoverTemporaryFiles(const QString& path) {
    int removed = 0;
    for (const QString& p : leftoverTemporaryFiles(path)) {
        const QByteArray native = QFile::encodeName(p);
        OpenFd fd(::open(native.constData(), O_RDWR | O_CLOEXEC | O_NOFOLLOW));
        if (fd.get() < 0 || !abandonedTemporary(fd.get(), native))
            continue;
        const QFileInfo fi(p);
        FolderChange change(fi.absolutePath());
        if (::unlink(native.constData()) == 0) {
            change.removed(fi.fileName());
            ++removed;
        }
    }
    return removed;
}

std::optional<FileIdentity> fileIdentityOf(const QString& nativePath) {
    const QByteArray n = QFile::encodeName(nativePath);
    struct stat st {};
    if (::stat(n.constData(), &st) != 0 && ::lstat(n.constData(), &st) != 0)
        return std::nullopt;
    return FileIdentity{quint64(st.st_dev), quint64(st.st_ino)};
}

bool finishInterruptedClaims(const QString& path) {
    const QFileInfo fi(path);
    const QByteArray target = QFile::encodeName(fi.absoluteFilePath());
    const QString claimPrefix = fi.fileName() + saveTemporaryMark() + kClaimTag;
    bool finished = false;
    for (const QString& t : saveTemporariesIn(fi.absolutePath(), fi.fileName())) {
        const QByteArray temp = QFile::encodeName(t);
        struct stat ts {}, ns {};
        if (::lstat(temp.constData(), &ts) != 0 || !S_ISREG(ts.st_mode) || ::lstat(target.constData(), &ns) != 0)
            continue;
        FolderChange change(fi.absolutePath());
        if (ns.st_dev == ts.st_dev && ns.st_ino == ts.st_ino) {
            // A claim that linked its file to the name and was stopped before its temporary
            // name went: the name holds the file, the other name is only a second one.
            if (::unlink(temp.constData()) == 0)
                change.removed(QFileInfo(t).fileName());
            continue;
        }
        if (!S_ISREG(ns.st_mode) || ns.st_size != 0 || !QFileInfo(t).fileName().startsWith(claimPrefix))
            continue;
        // A claim still at work holds its lock; once it is held here, the empty file is the
        // claim's that was stopped, and its bytes take the name.
        const OpenFd fd(::open(temp.constData(), O_RDWR | O_CLOEXEC | O_NOFOLLOW));
        if (fd.get() < 0 || !lockWholeFile(fd.get()) || !nameHoldsFile(fd.get(), temp))
            continue;
        if (::lstat(target.constData(), &ns) != 0 || !S_ISREG(ns.st_mode) || ns.st_size != 0)
            continue;
        if (::rename(temp.constData(), target.constData()) == 0) {
            change.removed(QFileInfo(t).fileName());
            finished = true;
        }
    }
    return finished;
}

void settleCutShortSaves(const QString& path) {
    finishInterruptedClaims(path);
    removeLeftoverTemporaryFiles(path);
}

PendingWrite::PendingWrite(const QString& storedPath, const QByteArray& data) : m_path(storedPath) {
    open();
    put(data.constData(), data.size());
    flush();
}

PendingWrite::PendingWrite(const QString& storedPath, QFile& source) : m_path(storedPath) {
    open();
    char buf[1 << 16];
    for (qint64 n; (n = source.read(buf, sizeof buf)) != 0;) {
        if (n < 0) {
            discard();
            throw QepError::fromFile(source);
        }
        put(buf, n);
    }
    flush();
}

PendingWrite::PendingWrite(const QString& storedPath, Streamed) : m_path(storedPath) { open(true); }

void PendingWrite::open(bool streamed) {
    const QString& storedPath = m_path;
    // The name's lookup and the search for leftovers read the folder once between them.
    const FolderListingScope once;
    checkOpenableName(storedPath);
    const QString path = resolveFileName(storedPath);
    m_resolved = path;
    settleBeforeWrite(path);
    const QFileInfo fi(path);
    if (fi.isDir())
        throw QepError(err::PathFileAccess, path, QStringLiteral("%1 is a folder, not a file").arg(fi.fileName()));
    // A link is followed, so the file it leads to is the one replaced.
    const QString target = fi.isSymLink() && !fi.canonicalFilePath().isEmpty() ? fi.canonicalFilePath() : path;
    m_target = QFile::encodeName(target);
    settleCutShortSaves(target);

    // A long writer's file has no name until it is put in place, where the disk allows (a FAT
    // disk or a share does not) and the system shows open files by number, through which it
    // then gets one.
    if (streamed && g_skippedClaimWays.load() < 2 && ::access("/proc/self/fd", X_OK) == 0) {
        const QByteArray folder = QFile::encodeName(QFileInfo(target).absolutePath());
        const int f = ::open(folder.constData(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0666);
        if (f >= 0) {
            lockWholeFile(f);
            m_fd = f;
            return;
        }
    }
    for (int attempt = 0; m_fd < 0; ++attempt) {
        if (attempt == 100)
            throw QepError(err::PathFileAccess, path);
        const QString temp = target + saveTemporaryMark() + randomFileTag();
        m_temp = QFile::encodeName(temp);
        int f;
        int openError = 0;
        {
            const QFileInfo made(temp);
            FolderChange change(made.absolutePath());
            f = ::open(m_temp.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            if (f >= 0)
                change.added(made.fileName());
            else
                openError = errno;
        }
        if (f < 0) {
            if (openError == EEXIST || openError == EINTR)
                continue;
            throw QepError::fromErrno(openError, path);
        }
        if (lockFileMadeHere(f, m_temp))
            m_fd = f;
        else
            ::close(f);
    }
}

qint64 PendingWrite::write(const char* data, qint64 size) {
    if (m_fd < 0) {
        errno = EBADF;
        return -1;
    }
    m_flushed = false;
    qint64 done = 0;
    while (done < size) {
        const ssize_t w = ::write(m_fd, data + done, size_t(size - done));
        if (w < 0 && errno == EINTR)
            continue;
        if (w <= 0)
            return done > 0 ? done : -1;
        done += w;
    }
    return done;
}

void PendingWrite::put(const char* data, qint64 size) {
    qint64 done = 0;
    while (done < size) {
        const ssize_t w = ::write(m_fd, data + done, size_t(size - done));
        if (w < 0) {
            if (errno == EINTR)
                continue;
            const int e = errno;
            discard();
            throw writeError(e, m_resolved);
        }
        done += w;
    }
}

void PendingWrite::flush() {
    if (m_flushed)
        return;
    struct stat old {};
    if (::stat(m_target.constData(), &old) == 0)
        ::fchmod(m_fd, old.st_mode & 07777);
    if (::fsync(m_fd) != 0) {
        const int e = errno;
        discard();
        throw writeError(e, m_resolved);
    }
    m_flushed = true;
}

PendingWrite::~PendingWrite() { discard(); }

void PendingWrite::discard() {
    if (m_fd < 0)
        return;
    if (!m_temp.isEmpty()) {
        const QFileInfo fi(QFile::decodeName(m_temp));
        FolderChange change(fi.absolutePath());
        if (::unlink(m_temp.constData()) == 0)
            change.removed(fi.fileName());
    }
    ::close(m_fd);
    m_fd = -1;
}

void PendingWrite::nameTemporary() {
    if (!m_temp.isEmpty())
        return;
    const QFileInfo target(QFile::decodeName(m_target));
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QByteArray temp = m_target + QFile::encodeName(saveTemporaryMark() + randomFileTag());
        FolderChange change(target.absolutePath());
        const int e = claimUnnamed(m_fd, temp, change);
        if (e == 0) {
            m_temp = temp;
            return;
        }
        if (e != EEXIST) {
            discard();
            throw writeError(e, m_path);
        }
    }
    discard();
    throw QepError(err::PathFileAccess, m_path);
}

QString PendingWrite::writablePath() {
    if (m_fd < 0)
        throw QepError(err::PathFileAccess, m_path);
    return m_temp.isEmpty() ? QStringLiteral("/proc/self/fd/%1").arg(m_fd) : QFile::decodeName(m_temp);
}

void PendingWrite::commit() {
    if (m_fd < 0)
        throw QepError(err::PathFileAccess, m_path);
    flush();
    nameTemporary();
    const QFileInfo temp(QFile::decodeName(m_temp));
    int failed = 0;
    {
        FolderChange change(temp.absolutePath());
        beforeNaming(m_target);
        if (::rename(m_temp.constData(), m_target.constData()) == 0) {
            change.removed(temp.fileName());
            change.added(QFileInfo(QFile::decodeName(m_target)).fileName());
        } else {
            failed = errno;
        }
    }
    if (failed != 0) {
        discard();
        throw writeError(failed, m_path);
    }
    ::close(m_fd); // the lock goes with it, after the rename
    m_fd = -1;
}

bool PendingWrite::commitOver(const QString& existing, const FileIdentity& replaced) {
    const QFileInfo fi(existing);
    const QString target = fi.isSymLink() && !fi.canonicalFilePath().isEmpty() ? fi.canonicalFilePath() : existing;
    const std::optional<FileIdentity> now = fileIdentityOf(target);
    if (!now)
        return !claim().isEmpty();
    if (*now != replaced)
        return false;
    m_target = QFile::encodeName(target);
    commit();
    return true;
}

QString PendingWrite::claim(const QString& storedPath) {
    if (m_fd < 0)
        throw QepError(err::PathFileAccess, m_path);
    const QString asked = storedPath.isEmpty() ? m_path : storedPath;
    checkOpenableName(asked);
    const FolderListingScope once;
    const QString found = resolveFileName(asked);
    const QFileInfo fi(found);
    if (fi.exists() || fi.isSymLink()) {
        finishInterruptedClaims(found);
        return {};
    }
    // A new file takes the name as asked, in the folder as found.
    m_target = QFile::encodeName(fi.absolutePath() + u'/' + QFileInfo(nativeSeparators(asked)).fileName());
    flush();
    int failed = 0;
    {
        FolderChange change(fi.absolutePath());
        beforeNaming(m_target);
        failed = m_temp.isEmpty() ? claimUnnamed(m_fd, m_target, change) : claimName(m_fd, m_temp, m_target, change);
    }
    if (failed == EEXIST)
        return {};
    if (failed != 0) {
        discard();
        throw writeError(failed, asked);
    }
    const QByteArray linked = std::exchange(m_temp, {});
    if (takenInAnotherCase(m_fd, m_target, m_temp)) {
        removeLinkedTemporary(linked, m_temp);
        if (m_temp.isEmpty() || !nameHoldsFile(m_fd, m_temp)) {
            m_temp.clear();
            ::close(m_fd);
            m_fd = -1;
        }
        return {};
    }
    ::close(m_fd); // the lock goes with it, once the name is the new file's
    m_fd = -1;
    removeLinkedTemporary(linked, m_target);
    return QFile::decodeName(m_target);
}

void writeFileWhole(const QString& path, const QByteArray& data) { PendingWrite(path, data).commit(); }

namespace {
// The name leads to a file in some letter case (or a link): a claim of a cut-short save that
// stands there is finished first.
bool nameTaken(const QString& path) {
    checkOpenableName(path);
    const QString found = resolveFileName(path);
    const QFileInfo fi(found);
    if (!fi.exists() && !fi.isSymLink())
        return false;
    finishInterruptedClaims(found);
    return true;
}
} // namespace

bool writeNewFile(const QString& path, const QByteArray& data, QString* taken) {
    const FolderListingScope once;
    if (nameTaken(path))
        return false;
    const QString made = PendingWrite(path, data).claim(path);
    if (taken)
        *taken = made;
    return !made.isEmpty();
}

QString writeNewNumberedFile(const QString& folder, const QString& prefix, const QString& suffix, int& n, const QByteArray& data) {
    const QDir dir(folder);
    for (n = std::max(1, n);; ++n) {
        n = firstFreeNumberedName(dir.path(), prefix, suffix, n);
        QString made;
        if (writeNewFile(dir.filePath(prefix + QString::number(n) + suffix), data, &made))
            return made;
    }
}

bool writeUnderChosenName(const QString& path, const QByteArray& data, const std::function<bool(const QString&)>& replace) {
    PendingWrite w(path, data);
    for (int quiet = 0; quiet < 100;) {
        const QString found = resolveFileName(path);
        const std::optional<FileIdentity> there = fileIdentityOf(found);
        if (!there) {
            if (!w.claim(path).isEmpty())
                return true;
            ++quiet; // taken meanwhile: asked about at the next turn
            continue;
        }
        if (!replace(found))
            return false;
        quiet = 0;
        if (w.commitOver(found, *there))
            return true;
    }
    throw QepError(err::PathFileAccess, path);
}

void skipNameClaimWaysForTests(int ways) { g_skippedClaimWays.store(ways); }

void setBeforeNamingHookForTests(std::function<void(const QString& path)> hook) { g_beforeNaming = std::move(hook); }

void writeRecordsAtomically(const QString& path, const QList<QByteArray>& records, int recordLength) {
    QByteArray all;
    all.reserve(qsizetype(records.size()) * recordLength);
    for (const QByteArray& r : records) {
        all += r.left(recordLength);
        if (r.size() < recordLength)
            all += QByteArray(recordLength - r.size(), '\0');
    }
    writeFileWhole(path, all);
}

} // namespace qm
