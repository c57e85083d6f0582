#include "base/commit_record.h"
#include "base/file_names.h"
#include "base/qep_error.h"
#include "base/record_file.h"
#include "base/record_update.h"
#include "base/safe_write.h"
#include <QCryptographicHash>
#include <algorithm>
#include <optional>
#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMap>
#include <QMutex>
#include <QSet>
#include <QThread>
#include <cerrno>
#include <csignal>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qm {

namespace {

const QString kSavesFolder = QStringLiteral(".qmsaves");
const QString kRecordSuffix = QStringLiteral(".set");
const QString kAsideSuffix = QStringLiteral(".aside");
const QString kToldSuffix = QStringLiteral(".told");
const QString kMarkFile = QStringLiteral("folder.id");
const QString kTempMark = QStringLiteral(".qmset-");
// The first version named files by absolute path and kept nothing of what they were.
const QByteArray kHeaderV1 = "QMSET 1\n";
const QByteArray kHeader = "QMSET 2\n";
const QByteArray kCommitTag = "commit\t";
const QByteArray kMarkHeader = "QMFOLDER ";
const QByteArray kNoFile = "-";
constexpr int kReplayLockWaitMs = 2000;
constexpr int kDigestLength = 16;

struct WatchedFolder {
    QString path, canonical;
};

// The records this process holds: its own sets are never settled by its own readers.
QMutex g_ownMutex;
QSet<QString> g_ownRecords;
QList<WatchedFolder> g_watched;
// Sets this process cannot finish (a file it may not write, a folder where a file is named), by
// their record's path: left for a machine that can, each said once (takeSetAsideNotes).
struct StuckSet {
    QString note;
    bool said = false;
};
QHash<QString, StuckSet> g_stuck;
// Notes of sets set aside that this process said without marking them told (it may not).
QSet<QString> g_saidHere;
// Folders whose records this process may not read, by the folder's path: what may be half saved
// there cannot be known, so none of its files is saved here; said once.
QHash<QString, StuckSet> g_unchecked;

} // namespace

// Types the set's own state holds; named, as that state is not local to this file.
namespace commit_detail {

class Descriptor {
public:
    explicit Descriptor(int fd = -1) : m_fd(fd) {}
    ~Descriptor() { reset(); }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return m_fd; }
    int release() {
        const int fd = m_fd;
        m_fd = -1;
        return fd;
    }
    void reset(int fd = -1) {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = fd;
    }
private:
    int m_fd;
};

// One step of a record, as written and as read back.
struct Step {
    enum Kind { Rename, Remove, Bytes } kind = Rename;
    QString from;  // Rename: the temporary file
    QString path;  // the file the step changes
    QByteArray fromName, pathName; // the same as the record names them
    int recordLength = 0, record = 0, offset = 0;
    QByteArray bytes;
    // What the file was when the record was written: identityOf() of a replaced or removed
    // file, digestOf() of the edited bytes. Empty in records of the first version.
    QByteArray expect;
};

} // namespace commit_detail

namespace {
using commit_detail::Descriptor;
using commit_detail::Step;

QByteArray nativeOf(const QString& path) { return QFile::encodeName(path); }

QepError failureOf(int e, const QString& path) {
    return e == ENOSPC || e == EDQUOT ? QepError(err::DiskFull, path) : QepError::fromErrno(e, path);
}

// 0, or the errno of the write that failed.
int writeAll(int fd, const QByteArray& data, off_t at = -1) {
    qsizetype done = 0;
    while (done < data.size()) {
        const ssize_t w = at < 0 ? ::write(fd, data.constData() + done, size_t(data.size() - done))
                                 : ::pwrite(fd, data.constData() + done, size_t(data.size() - done), at + done);
        if (w < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        done += w;
    }
    return 0;
}

void writeAllTo(int fd, const QByteArray& data, const QString& shown, off_t at = -1) {
    if (const int e = writeAll(fd, data, at))
        throw failureOf(e, shown);
}

QByteArray readAllFrom(int fd) {
    QByteArray data;
    char buf[65536];
    off_t at = 0;
    for (;;) {
        const ssize_t r = ::pread(fd, buf, sizeof buf, at);
        if (r < 0 && errno == EINTR)
            continue;
        if (r <= 0)
            break;
        data.append(buf, r);
        at += r;
    }
    return data;
}

void flushFolder(const QString& folder) {
    Descriptor d(::open(nativeOf(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    // Some shares cannot flush a folder; the file flushes before it still hold.
    if (d.get() >= 0)
        ::fsync(d.get());
}

QByteArray pathField(const QString& path) { return nativeOf(path).toPercentEncoding("/"); }
QString pathOfField(const QByteArray& f) { return QFile::decodeName(QByteArray::fromPercentEncoding(f)); }

// A file as every machine sees it on a share: its length and the time it last changed (a
// rename keeps the time; a write or a replacement changes it).
QByteArray identityOf(const QString& path) {
    struct stat st {};
    if (::lstat(nativeOf(path).constData(), &st) != 0)
        return kNoFile;
    return QByteArray::number(qint64(st.st_size)) + '.' + QByteArray::number(qint64(st.st_mtim.tv_sec)) + '.'
        + QByteArray::number(qint64(st.st_mtim.tv_nsec));
}

// Bytes read from a file where a record's range may lie past its end: what is missing reads
// as the zeros it will hold once the file grows.
QByteArray paddedTo(QByteArray bytes, qsizetype length) {
    if (bytes.size() < length)
        bytes.append(QByteArray(length - bytes.size(), '\0'));
    return bytes;
}

QByteArray digestOf(const QByteArray& bytes) {
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex().left(kDigestLength);
}

QByteArray readRange(int fd, off_t at, qsizetype length, const QString& shown) {
    QByteArray buf(length, Qt::Uninitialized);
    qsizetype got = 0;
    while (got < length) {
        const ssize_t r = ::pread(fd, buf.data() + got, size_t(length - got), at + got);
        if (r < 0) {
            if (errno == EINTR)
                continue;
            throw failureOf(errno, shown);
        }
        if (r == 0)
            break;
        got += r;
    }
    buf.truncate(got);
    return buf;
}

// Copies a file's bytes and permissions into a new file; for moves where a link cannot be made.
void copyInto(const QString& from, const QString& to) {
    Descriptor in(::open(nativeOf(from).constData(), O_RDONLY | O_CLOEXEC));
    if (in.get() < 0)
        throw failureOf(errno, from);
    struct stat st {};
    ::fstat(in.get(), &st);
    Descriptor out(::open(nativeOf(to).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, st.st_mode & 07777));
    if (out.get() < 0)
        throw failureOf(errno, to);
    char buf[65536];
    for (;;) {
        const ssize_t r = ::read(in.get(), buf, sizeof buf);
        if (r < 0) {
            if (errno == EINTR)
                continue;
            throw failureOf(errno, from);
        }
        if (r == 0)
            break;
        writeAllTo(out.get(), QByteArray::fromRawData(buf, r), to);
    }
    if (::fsync(out.get()) != 0)
        throw failureOf(errno, to);
}

QByteArray stepLine(const Step& s) {
    switch (s.kind) {
    case Step::Rename: return "step\trename\t" + s.fromName + '\t' + s.pathName + '\t' + s.expect + '\n';
    case Step::Remove: return "step\tremove\t" + s.pathName + '\t' + s.expect + '\n';
    case Step::Bytes:
        return "step\tbytes\t" + s.pathName + '\t' + QByteArray::number(s.recordLength) + '\t' + QByteArray::number(s.record)
            + '\t' + QByteArray::number(s.offset) + '\t' + s.bytes.toHex() + '\t' + s.expect + '\n';
    }
    return {};
}

struct ParsedRecord {
    int version = 0;  // 0: cut before its first line was whole
    bool whole = false;
    QString fault;    // why it is no record a save wrote, or was damaged since
    QList<QByteArray> temps;
    QVector<Step> steps;
};

bool isHex(const QByteArray& b) {
    if (b.size() % 2 != 0)
        return false;
    for (char c : b)
        if (!std::isxdigit(uchar(c)))
            return false;
    return true;
}

bool toNumber(const QByteArray& b, int least, int& out) {
    bool ok = false;
    out = b.toInt(&ok);
    return ok && out >= least;
}

// One step line's fields after "step"; false when they are not those a save writes.
bool parseStep(const QList<QByteArray>& f, bool v2, Step& s) {
    const QByteArray& kind = f[1];
    if (kind == "rename" && f.size() == (v2 ? 5 : 4)) {
        s.kind = Step::Rename;
        s.fromName = f[2];
        s.pathName = f[3];
        s.expect = v2 ? f[4] : QByteArray();
    } else if (kind == "remove" && f.size() == (v2 ? 4 : 3)) {
        s.kind = Step::Remove;
        s.pathName = f[2];
        s.expect = v2 ? f[3] : QByteArray();
    } else if (kind == "bytes" && f.size() == (v2 ? 8 : 7)) {
        s.kind = Step::Bytes;
        s.pathName = f[2];
        if (!toNumber(f[3], 1, s.recordLength) || !toNumber(f[4], 1, s.record) || !toNumber(f[5], 0, s.offset) || !isHex(f[6]))
            return false;
        s.bytes = QByteArray::fromHex(f[6]);
        if (s.offset + s.bytes.size() > s.recordLength)
            return false;
        s.expect = v2 ? f[7] : QByteArray();
        if (v2 && (s.expect.size() != kDigestLength || !isHex(s.expect)))
            return false;
    } else {
        return false;
    }
    return !s.pathName.isEmpty() && (s.kind != Step::Rename || !s.fromName.isEmpty()) && (!v2 || !s.expect.isEmpty());
}

ParsedRecord parseRecord(const QByteArray& data) {
    ParsedRecord p;
    const bool v2 = data.startsWith(kHeader);
    if (!v2 && !data.startsWith(kHeaderV1)) {
        // Cut while its first line was written: a set that had not begun.
        if (!kHeader.startsWith(data) && !kHeaderV1.startsWith(data))
            p.fault = QStringLiteral("it is no record of a save");
        return p;
    }
    p.version = v2 ? 2 : 1;
    qsizetype pos = kHeader.size();
    while (pos < data.size()) {
        const qsizetype end = data.indexOf('\n', pos);
        if (end < 0)
            break; // a line cut short: the record is not whole
        const QByteArray line = data.mid(pos, end - pos);
        const QList<QByteArray> f = line.split('\t');
        if (f[0] == "commit") {
            const QByteArray sum = QCryptographicHash::hash(data.left(pos), QCryptographicHash::Sha1).toHex();
            if (f.size() != 2 || f[1] != sum)
                p.fault = QStringLiteral("its check sum is wrong");
            else if (end + 1 != data.size())
                p.fault = QStringLiteral("it goes on past its end");
            else
                p.whole = true;
            return p;
        }
        Step s;
        if (f.size() == 2 && f[0] == "temp" && !f[1].isEmpty())
            p.temps << f[1];
        else if (f.size() >= 3 && f[0] == "step" && parseStep(f, v2, s))
            p.steps << s;
        else {
            p.fault = QStringLiteral("it holds a line no save writes");
            return p;
        }
        pos = end + 1;
    }
    return p;
}

// A read lock on the whole file, for a reader that may not write it; false while a writer
// holds it.
bool lockBytesShared(int fd) {
    struct flock fl {};
    fl.l_type = F_RDLCK;
    fl.l_whence = SEEK_SET;
    return ::fcntl(fd, F_OFD_SETLK, &fl) == 0;
}

bool lockBytes(int fd, off_t start, off_t length) {
    struct flock fl {};
    fl.l_type = F_WRLCK;
    fl.l_whence = SEEK_SET;
    fl.l_start = start;
    fl.l_len = length;
    return ::fcntl(fd, F_OFD_SETLK, &fl) == 0;
}

QString absoluteFolder(const QString& root) {
    return QDir::cleanPath(QDir(root.isEmpty() ? QDir::currentPath() : resolveFileName(root)).absolutePath());
}

QString savesFolderOf(const QString& root) { return absoluteFolder(root) + u'/' + kSavesFolder; }

// Every user who may read the folder must read its records, whatever the umask of the machine
// that saved first: the records folder takes the folder's own mode (less a sticky bit, which would
// keep one user from taking away another's finished record), a record or mark file the same
// without the search bits. A share that keeps no modes refuses; that changes nothing.
mode_t modeOfFolder(const QString& folder) {
    struct stat st {};
    return ::stat(nativeOf(folder).constData(), &st) == 0 ? st.st_mode & 02777 : mode_t(0755);
}
void takeFolderMode(int fd, const QString& folder) { ::fchmod(fd, modeOfFolder(folder) & 0666); }

// The folder's ".qmsaves", made when missing; raises QepError 75 when it cannot be made.
void makeSavesFolder(const QString& folder) {
    const QString saves = QDir(folder).filePath(kSavesFolder);
    if (QFileInfo(saves).isDir())
        return;
    if (::mkdir(nativeOf(saves).constData(), 0700) != 0) {
        if (errno == EEXIST && QFileInfo(saves).isDir())
            return;
        if (errno == EACCES || errno == EPERM || errno == EROFS)
            throw QepError(err::PathFileAccess, saves,
                           QStringLiteral("The save cannot be made: its record's folder %1 cannot be made, as %2 is read-only for you")
                               .arg(QDir::toNativeSeparators(saves), QDir::toNativeSeparators(folder)));
        throw QepError(err::PathFileAccess, saves);
    }
    ::chmod(nativeOf(saves).constData(), modeOfFolder(folder));
    flushFolder(folder);
}

QString canonicalOr(const QString& path) {
    const QString c = QFileInfo(path).canonicalFilePath();
    return c.isEmpty() ? QDir::cleanPath(path) : c;
}

// The part of path below folder; a null text when it lies elsewhere.
QString below(const QString& folder, const QString& path) {
    if (folder == u"/")
        return path.size() > 1 && path.startsWith(u'/') ? path.mid(1) : QString();
    if (path.size() > folder.size() + 1 && path.startsWith(folder) && path[folder.size()] == u'/')
        return path.mid(folder.size() + 1);
    return {};
}

// A name under a folder that stays in it: no empty part, no ".", no "..", not absolute.
bool staysInFolder(const QString& rel) {
    if (rel.isEmpty() || rel.startsWith(u'/') || hasControlCharacter(rel))
        return false;
    for (const QStringView part : QStringView(rel).split(u'/'))
        if (part.isEmpty() || part == u"." || part == u"..")
            return false;
    return true;
}

// The folder's mark (see the header), read, or made when missing and make is set.
QString markOf(const QString& folder, bool make) {
    const QString saves = QDir(folder).filePath(kSavesFolder);
    const QString file = saves + u'/' + kMarkFile;
    const auto read = [&file]() -> QString {
        QFile f(file);
        if (!f.open(QIODevice::ReadOnly))
            return {};
        const QByteArray b = f.read(64);
        const QByteArray tag = b.mid(kMarkHeader.size()).trimmed();
        return b.startsWith(kMarkHeader) && b.endsWith('\n') && tag.size() == 16 ? QString::fromLatin1(tag) : QString();
    };
    QString mark = read();
    if (!mark.isEmpty() || !make)
        return mark;
    makeSavesFolder(folder);
    // Made whole under another name and linked in, so two machines never keep two marks.
    // Locked while it is made, so that an open of the folder takes away only one a killed
    // maker left.
    const QString temp = file + kTempMark + randomFileTag();
    Descriptor fd(::open(nativeOf(temp).constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
    if (fd.get() < 0)
        throw failureOf(errno, file);
    lockWholeFile(fd.get());
    takeFolderMode(fd.get(), folder);
    writeAllTo(fd.get(), kMarkHeader + (randomFileTag() + randomFileTag()).toLatin1() + '\n', file);
    ::fsync(fd.get());
    const bool linked = ::link(nativeOf(temp).constData(), nativeOf(file).constData()) == 0 || errno == EEXIST;
    const int linkError = errno;
    if (!linked && ::rename(nativeOf(temp).constData(), nativeOf(file).constData()) != 0) {
        ::unlink(nativeOf(temp).constData());
        throw failureOf(linkError, file);
    }
    ::unlink(nativeOf(temp).constData());
    flushFolder(saves);
    mark = read();
    if (mark.isEmpty())
        throw QepError(err::PathFileAccess, file);
    return mark;
}

QList<WatchedFolder> watchedNow() {
    QMutexLocker l(&g_ownMutex);
    return g_watched;
}

bool isWatched(const WatchedFolder& f) {
    for (const WatchedFolder& w : watchedNow())
        if (w.canonical == f.canonical)
            return true;
    return false;
}

// Where this machine finds the files one record names, and whether each stays in its folder.
class RecordNames {
public:
    RecordNames(const WatchedFolder& root, const QString& id, int version) : m_root(root), m_id(id), m_version(version) {}

    enum class Fault { None, Outside, NotHere, SharedMark, NotItsOwn };
    // The path of a recorded name; empty, with the fault, when it is not to be touched.
    QString pathOf(const QByteArray& field, Fault& fault, QString& shown) {
        fault = Fault::None;
        WatchedFolder base = m_root;
        QString rel;
        if (m_version == 1) {
            const QString absolute = QDir::cleanPath(pathOfField(field));
            shown = absolute;
            rel = below(m_root.path, absolute);
        } else {
            QByteArray encoded = field;
            const qsizetype colon = field.indexOf(':');
            if (colon >= 0) {
                m_lastMark = QString::fromLatin1(field.left(colon));
                const std::optional<WatchedFolder> other = folderMarked(m_lastMark);
                encoded = field.mid(colon + 1);
                shown = pathOfField(encoded);
                if (!other) {
                    fault = m_ambiguous.contains(m_lastMark) ? Fault::SharedMark : Fault::NotHere;
                    return {};
                }
                base = *other;
            }
            rel = pathOfField(encoded);
            shown = rel;
        }
        if (!staysInFolder(rel) || !dirStaysIn(base, base.path + u'/' + rel)) {
            fault = Fault::Outside;
            return {};
        }
        return base.path + u'/' + rel;
    }
    // A temporary file of this record: its name is that of its target and the record's tag.
    bool isTempOf(const QString& temp, const QString& target) const {
        const QString prefix = target + kTempMark + m_id + u'-';
        if (!temp.startsWith(prefix) || temp.size() == prefix.size())
            return false;
        for (qsizetype i = prefix.size(); i < temp.size(); ++i)
            if (!temp[i].isDigit())
                return false;
        return true;
    }
    bool isTemp(const QString& temp) const {
        const qsizetype at = temp.lastIndexOf(kTempMark + m_id + u'-');
        return at > 0 && isTempOf(temp, temp.left(at));
    }
    // The name a person knows the file by: its path under the folder.
    QString shownName(const QString& path) const {
        const QString rel = below(m_root.path, path);
        return rel.isNull() ? path : rel;
    }
    // The folders that carry the mark of the last name read by its folder's mark.
    QStringList foldersOfLastMark() const {
        QStringList out;
        for (const WatchedFolder& w : m_carriers.value(m_lastMark))
            out << w.path;
        return out;
    }

private:
    // A folder of the path that exists must lie in the base folder, links followed.
    bool dirStaysIn(const WatchedFolder& base, const QString& path) {
        const QString dir = QFileInfo(path).absolutePath();
        auto it = m_dirs.constFind(dir);
        if (it == m_dirs.cend()) {
            bool inside = true;
            if (QFileInfo::exists(dir)) {
                const QString c = canonicalOr(dir);
                inside = c == base.canonical || !below(base.canonical, c).isNull();
            }
            it = m_dirs.insert(dir, inside);
        }
        return *it;
    }
    std::optional<WatchedFolder> folderMarked(const QString& mark) {
        if (!m_marksRead) {
            m_marksRead = true;
            QList<WatchedFolder> candidates = watchedNow();
            candidates.prepend(m_root);
            for (const WatchedFolder& w : std::as_const(candidates)) {
                const QString m = markOf(w.path, false);
                if (m.isEmpty())
                    continue;
                // Two folders with one mark (a copy of a folder beside it): neither is guessed.
                auto found = m_marks.constFind(m);
                if (found != m_marks.cend() && found->canonical != w.canonical)
                    m_ambiguous.insert(m);
                if (found == m_marks.cend() || found->canonical != w.canonical)
                    m_carriers[m] << w;
                m_marks.insert(m, w);
            }
        }
        if (m_ambiguous.contains(mark) || !m_marks.contains(mark))
            return std::nullopt;
        return m_marks.value(mark);
    }

    WatchedFolder m_root;
    QString m_id;
    int m_version;
    QHash<QString, bool> m_dirs;
    bool m_marksRead = false;
    QHash<QString, WatchedFolder> m_marks;
    QHash<QString, QList<WatchedFolder>> m_carriers;
    QSet<QString> m_ambiguous;
    QString m_lastMark;
};

WatchedFolder folderAt(const QString& root) {
    const QString path = absoluteFolder(root);
    return {path, canonicalOr(path)};
}

void runRename(const Step& s) {
    if (::rename(nativeOf(s.from).constData(), nativeOf(s.path).constData()) != 0)
        throw failureOf(errno, s.path);
}

void runRemove(const Step& s) {
    if (::unlink(nativeOf(s.path).constData()) != 0 && errno != ENOENT)
        throw failureOf(errno, s.path);
}

// The steps of a live set, in order: every temporary file is there, every target as recorded.
void runSteps(const QVector<Step>& steps) {
    for (const Step& s : steps) {
        if (s.kind == Step::Rename)
            runRename(s);
        else if (s.kind == Step::Remove)
            runRemove(s);
        else
            continue;
        saveStepReached();
    }
}

// Where one step of a dead set stands.
enum class StepState { ToRun, Ran, Changed, Gone };

// The files a dead set edits in place, open and with the records of its steps locked as a live
// writer locks them, for as long as the settle looks at them and writes.
class EditedFiles {
public:
    ~EditedFiles() {
        for (int fd : std::as_const(m_fds))
            ::close(fd);
    }
    // -1 when the file is missing.
    int open(const QString& path) {
        auto it = m_fds.constFind(path);
        if (it != m_fds.cend())
            return *it;
        int fd;
        do {
            fd = ::open(nativeOf(path).constData(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
        } while (fd < 0 && errno == EINTR);
        if (fd < 0) {
            if (errno != ENOENT)
                throw failureOf(errno, path);
            return -1;
        }
        m_fds.insert(path, fd);
        return fd;
    }
    void lock(int fd, const Step& s) {
        const off_t start = off_t(s.record - 1) * s.recordLength;
        QElapsedTimer t;
        t.start();
        while (!lockBytes(fd, start, s.recordLength)) {
            if (t.elapsed() > kReplayLockWaitMs)
                throw QepError(err::FileInUse, s.path);
            QThread::msleep(5);
        }
    }
    void sync() {
        for (auto it = m_fds.cbegin(); it != m_fds.cend(); ++it)
            if (::fdatasync(it.value()) != 0)
                throw failureOf(errno, it.key());
    }

private:
    QHash<QString, int> m_fds;
};

// A dead set's step as it stands on the disk (bytes steps: under their record's lock).
StepState stateOf(const Step& s, EditedFiles& edited) {
    switch (s.kind) {
    case Step::Rename: {
        struct stat st {};
        if (::lstat(nativeOf(s.from).constData(), &st) != 0)
            // The temporary file only ever leaves by this rename: gone with its target, the
            // set cannot be finished.
            return identityOf(s.path) == kNoFile ? StepState::Gone : StepState::Ran;
        return s.expect.isEmpty() || identityOf(s.path) == s.expect ? StepState::ToRun : StepState::Changed;
    }
    case Step::Remove: {
        const QByteArray now = identityOf(s.path);
        if (now == kNoFile)
            return StepState::Ran;
        return s.expect.isEmpty() || now == s.expect ? StepState::ToRun : StepState::Changed;
    }
    case Step::Bytes: {
        const int fd = edited.open(s.path);
        if (fd < 0)
            return StepState::Gone;
        edited.lock(fd, s);
        const QByteArray now = paddedTo(readRange(fd, off_t(s.record - 1) * s.recordLength + s.offset, s.bytes.size(), s.path), s.bytes.size());
        if (now == s.bytes)
            return StepState::Ran;
        return s.expect.isEmpty() || digestOf(now) == s.expect ? StepState::ToRun : StepState::Changed;
    }
    }
    return StepState::Gone;
}

void setAside(int fd, const QString& recordPath, const QString& note, SettleReport& report) {
    struct stat st {};
    if (::fstat(fd, &st) == 0)
        writeAllTo(fd, "note\t" + note.toUtf8().toPercentEncoding(" ") + '\n', recordPath, st.st_size);
    ::fsync(fd);
    const QFileInfo fi(recordPath);
    const QString aside = fi.dir().filePath(fi.completeBaseName() + kAsideSuffix);
    if (::rename(nativeOf(recordPath).constData(), nativeOf(aside).constData()) != 0)
        throw failureOf(errno, recordPath);
    flushFolder(fi.absolutePath());
    report.setAside << note;
}

QString listed(const QStringList& names) {
    QStringList l = names;
    l.removeDuplicates();
    if (l.size() <= 1)
        return l.join(QString());
    return l.mid(0, l.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" and ") + l.last();
}

// Settles one record of a dead set, held under its lock (see the header).
void settleRecord(int fd, const QString& recordPath, const WatchedFolder& root, SettleReport& report) {
    const QString id = QFileInfo(recordPath).completeBaseName();
    const QString shownRecord = kSavesFolder + u'/' + QFileInfo(recordPath).fileName();
    const ParsedRecord p = parseRecord(readAllFrom(fd));
    const QString cutShort = QStringLiteral("A save that was cut short (its record %1) ").arg(shownRecord);
    if (!p.fault.isEmpty()) {
        setAside(fd, recordPath, cutShort + QStringLiteral("was not finished: %1.  Nothing of it was done here.").arg(p.fault), report);
        return;
    }
    RecordNames names(root, id, p.version);
    QStringList temps;
    QVector<Step> steps = p.steps;
    RecordNames::Fault fault = RecordNames::Fault::None;
    QString shown;
    // The new copies it made, each with the file it was to become: what a person finishing it
    // by hand needs.
    // And the files it had already put in place when it was cut short.
    QStringList placed;
    auto newCopies = [&] {
        QStringList out;
        for (const Step& s : p.steps) {
            if (s.kind != Step::Rename)
                continue;
            RecordNames::Fault f;
            QString from, to;
            const QString fromPath = names.pathOf(s.fromName, f, from);
            const QString toPath = names.pathOf(s.pathName, f, to);
            if (!toPath.isEmpty())
                to = names.shownName(toPath);
            if (!fromPath.isEmpty()) {
                if (!QFileInfo::exists(fromPath)) {
                    if (!toPath.isEmpty() && QFileInfo::exists(toPath))
                        placed << to;
                    continue;
                }
                from = names.shownName(fromPath);
            }
            out << QStringLiteral("%1 (the new %2)").arg(from, to);
        }
        return out;
    };
    auto refuse = [&] {
        if (fault == RecordNames::Fault::NotHere && !isWatched(root)) {
            report.notHere << cutShort + QStringLiteral("names %1 in a folder this machine does not use; it is left for a machine that "
                                                         "uses that folder.").arg(shown);
        } else if (fault == RecordNames::Fault::NotHere || fault == RecordNames::Fault::SharedMark) {
            // Its own folder is one of this machine's, so the mark's folder is not elsewhere: its
            // mark was lost, replaced or copied, and no machine can finish the set.
            if (const qsizetype at = shown.indexOf(kTempMark + id + u'-'); at > 0)
                shown.truncate(at); // the file the new copy was for
            const QString why = fault == RecordNames::Fault::NotHere
                ? QStringLiteral("names %1 in a folder by a mark that no folder of this machine carries (that folder's mark "
                                 "file %2/%3 was lost, replaced or copied)").arg(shown, kSavesFolder, kMarkFile)
                : QStringLiteral("names %1 in a folder by a mark that both %2 carry (one was copied with its %3 folder)")
                      .arg(shown, listed(names.foldersOfLastMark()), kSavesFolder);
            const QStringList copies = newCopies();
            setAside(fd, recordPath, cutShort + QStringLiteral("cannot be finished: it %1.  Nothing of it was done here.").arg(why)
                                         + (placed.isEmpty() ? QString() : QStringLiteral("  It had already saved %1.").arg(listed(placed)))
                                         + (copies.isEmpty() ? QString() : QStringLiteral("  Its new files are kept: %1.").arg(listed(copies))),
                     report);
        } else if (fault == RecordNames::Fault::NotItsOwn) {
            setAside(fd, recordPath, cutShort + QStringLiteral("takes %1 for a file of its own, which it is not; it was not finished and "
                                                               "nothing was changed.").arg(shown), report);
        } else if (p.version == 1) {
            setAside(fd, recordPath, cutShort + QStringLiteral("was written by an earlier version under another path (%1); it was not "
                                                               "finished here and nothing was changed.").arg(shown), report);
        } else {
            setAside(fd, recordPath, cutShort + QStringLiteral("names %1, which is not in the folder %2; it was not finished and nothing "
                                                               "outside the folder was touched.").arg(shown, root.path), report);
        }
    };
    for (const QByteArray& t : p.temps) {
        const QString path = names.pathOf(t, fault, shown);
        if (path.isEmpty() || !names.isTemp(path)) {
            if (!path.isEmpty())
                fault = RecordNames::Fault::NotItsOwn;
            return refuse();
        }
        temps << path;
    }
    for (Step& s : steps) {
        s.path = names.pathOf(s.pathName, fault, shown);
        if (s.path.isEmpty())
            return refuse();
        if (s.kind == Step::Rename) {
            s.from = names.pathOf(s.fromName, fault, shown);
            if (s.from.isEmpty())
                return refuse();
            if (!names.isTempOf(s.from, s.path)) {
                fault = RecordNames::Fault::NotItsOwn;
                return refuse();
            }
        }
    }
    if (!p.whole) {
        for (const QString& t : std::as_const(temps))
            ::unlink(nativeOf(t).constData());
        ::unlink(nativeOf(recordPath).constData());
        ++report.undone;
        return;
    }

    EditedFiles edited;
    QVector<StepState> states;
    QStringList gone, changed, ran;
    for (const Step& s : std::as_const(steps)) {
        states << stateOf(s, edited);
        const QString name = names.shownName(s.path);
        if (states.last() == StepState::Gone)
            gone << name;
        else if (states.last() == StepState::Changed)
            changed << name;
        else if (states.last() == StepState::Ran)
            ran << name;
    }
    QStringList kept;
    for (const QString& t : std::as_const(temps))
        if (QFileInfo::exists(t))
            kept << names.shownName(t);
    const QString keptSaid = kept.isEmpty() ? QString()
                                            : QStringLiteral("  The new copies it had made are kept as %1.").arg(listed(kept));
    if (!gone.isEmpty()) {
        setAside(fd, recordPath, cutShort + QStringLiteral("cannot be finished: %1 and the new copy it was to get are both missing.")
                                                .arg(listed(gone)) + keptSaid, report);
        return;
    }
    if (!changed.isEmpty()) {
        // A later save is never overwritten by an older one.
        if (ran.isEmpty()) {
            for (const QString& t : std::as_const(temps))
                ::unlink(nativeOf(t).constData());
            setAside(fd, recordPath, cutShort + QStringLiteral("was undone: %1 was changed after it was recorded, and the save is not "
                                                               "put over that change.").arg(listed(changed)), report);
        } else {
            setAside(fd, recordPath, cutShort + QStringLiteral("was stopped halfway: %1 was changed after it was recorded; %2 had "
                                                               "already been saved.").arg(listed(changed), listed(ran)) + keptSaid,
                     report);
        }
        return;
    }

    for (qsizetype i = 0; i < steps.size(); ++i) {
        const Step& s = steps[i];
        if (s.kind == Step::Bytes || states[i] != StepState::ToRun)
            continue;
        if (s.kind == Step::Rename)
            runRename(s);
        else
            runRemove(s);
        saveStepReached();
    }
    for (qsizetype i = 0; i < steps.size(); ++i) {
        const Step& s = steps[i];
        if (s.kind != Step::Bytes || states[i] != StepState::ToRun)
            continue;
        if (const int e = writeAll(edited.open(s.path), s.bytes, off_t(s.record - 1) * s.recordLength + s.offset)) {
            if (e == EFBIG || e == EINVAL || e == EOVERFLOW)
                throw QepError(err::DeviceIo, s.path, QStringLiteral("record %1 of %2 lies past the largest file the disk can hold")
                                                          .arg(s.record).arg(names.shownName(s.path)));
            throw failureOf(e, s.path);
        }
    }
    edited.sync();
    // A staged file the set did not use in the end (staged, then moved over).
    for (const QString& t : std::as_const(temps))
        ::unlink(nativeOf(t).constData());
    for (const Step& s : std::as_const(steps))
        if (!report.finished.contains(s.path))
            report.finished << s.path;
    ::unlink(nativeOf(recordPath).constData());
}

// What makes a reader or a writer wait for a set still being saved elsewhere that names its file.
enum class WaitRule { AnyStep, Replacing };

// Whether a whole record names the file (absolute; none when empty): by any step, or by a step
// that replaces it.
bool recordNames(int fd, const QString& recordPath, const WatchedFolder& root, const QString& absolute, WaitRule rule) {
    if (absolute.isEmpty())
        return false;
    const ParsedRecord p = parseRecord(readAllFrom(fd));
    if (!p.whole || !p.fault.isEmpty())
        return false;
    RecordNames names(root, QFileInfo(recordPath).completeBaseName(), p.version);
    RecordNames::Fault fault;
    QString shown;
    for (const Step& s : p.steps)
        if ((rule == WaitRule::AnyStep || s.kind != Step::Bytes) && names.pathOf(s.pathName, fault, shown) == absolute)
            return true;
    return false;
}

// When the record of a set was last written: "at 10:32", or "on 05/12/26 at 10:32".
QString whenCutShort(int recordFd) {
    struct stat st {};
    const QDateTime at = ::fstat(recordFd, &st) == 0 ? QDateTime::fromSecsSinceEpoch(st.st_mtim.tv_sec) : QDateTime::currentDateTime();
    const QString time = at.toString(QStringLiteral("HH:mm"));
    return at.date() == QDate::currentDate() ? QStringLiteral("at %1").arg(time)
                                             : QStringLiteral("on %1 at %2").arg(at.toString(QStringLiteral("MM/dd/yy")), time);
}

// Why this machine cannot finish a set, in a sentence that names the file and the record.
QString cannotFinishNote(const QepError& e, int fd, const QString& recordPath, const WatchedFolder& root) {
    const QString path = e.fileName();
    QString shown = below(root.path, path);
    if (shown.isNull())
        for (const WatchedFolder& w : watchedNow())
            if (const QString rel = below(w.path, path); !rel.isNull())
                shown = rel;
    if (shown.isNull())
        shown = QFileInfo(path).fileName();
    const QByteArray native = nativeOf(path);
    const auto readOnly = [](const QByteArray& n) { return ::access(n.constData(), W_OK) != 0 && (errno == EACCES || errno == EPERM || errno == EROFS); };
    struct stat st {};
    const bool exists = ::lstat(native.constData(), &st) == 0;
    QString why, left = QStringLiteral("cannot be finished here and is left as it is");
    if (exists && S_ISDIR(st.st_mode)) {
        why = QStringLiteral("%1 is a folder, where the save names a file").arg(shown);
    } else if (exists && S_ISLNK(st.st_mode)) {
        why = QStringLiteral("%1 is a link, where the save names a file").arg(shown);
    } else if (exists && readOnly(native)) {
        why = QStringLiteral("%1 is read-only for you").arg(shown);
        left = QStringLiteral("is left for a machine that may write it");
    } else if (readOnly(nativeOf(QFileInfo(path).absolutePath()))) {
        why = QStringLiteral("The folder of %1 is read-only for you").arg(shown);
        left = QStringLiteral("is left for a machine that may write it");
    } else if (e.number() == err::DiskFull) {
        why = QStringLiteral("The disk of %1 is full").arg(shown);
        left = QStringLiteral("is left until the disk has room");
    } else if (e.description() != QepError::standardDescription(e.number())) {
        why = e.description();
    } else {
        why = QStringLiteral("%1 cannot be written (%2)").arg(shown, e.description());
    }
    // A sentence begins with a capital, unless it begins with the file's name as the folder spells it.
    if (!why.startsWith(shown))
        why[0] = why[0].toUpper();
    return QStringLiteral("%1: the save cut short %2 (its record %3/%4) %5.")
        .arg(why, whenCutShort(fd), kSavesFolder, QFileInfo(recordPath).fileName(), left);
}

// Why a set whose record this machine may not write holds back its files, naming them.
QString heldBackNote(const ParsedRecord& p, int fd, const QString& recordPath, const WatchedFolder& root) {
    RecordNames names(root, QFileInfo(recordPath).completeBaseName(), p.version);
    QStringList files;
    for (const Step& s : p.steps) {
        RecordNames::Fault fault;
        QString shown;
        const QString path = names.pathOf(s.pathName, fault, shown);
        files << (path.isEmpty() ? shown : names.shownName(path));
    }
    files.removeDuplicates();
    const bool one = files.size() == 1;
    return QStringLiteral("%1 %2 held back: the save cut short %3 (its record %4/%5) was changing %6 and only a machine that may "
                          "write in %4 can finish it.  Until then %7 cannot be read or saved here.")
        .arg(listed(files), one ? QStringLiteral("is") : QStringLiteral("are"), whenCutShort(fd), kSavesFolder,
             QFileInfo(recordPath).fileName(), one ? QStringLiteral("it") : QStringLiteral("them"),
             one ? QStringLiteral("it") : QStringLiteral("they"));
}

// Why the saves of a folder cannot be checked by this machine.
QString uncheckedNote(const WatchedFolder& root, const QString& recordPath) {
    const QString folder = QDir::toNativeSeparators(root.path);
    if (recordPath.isEmpty())
        return QStringLiteral("The saves cut short in %1 cannot be checked here: you may not read its folder %2, so files there may be "
                              "half saved.  None of its files can be saved here until that folder can be read.")
            .arg(folder, kSavesFolder);
    return QStringLiteral("A save cut short in %1 (its record %2/%3) cannot be checked here: you may not read its record, so files "
                          "there may be half saved.  None of its files can be saved here until the record can be read.")
        .arg(folder, kSavesFolder, QFileInfo(recordPath).fileName());
}

// Keeps what this pass found of the folder's records that cannot be read (nothing: none).
void noteUnchecked(const WatchedFolder& root, const QString& note) {
    QMutexLocker l(&g_ownMutex);
    if (note.isEmpty())
        g_unchecked.remove(root.path);
    else if (g_unchecked.value(root.path).note != note)
        g_unchecked.insert(root.path, {note, false});
}

// A file of a folder whose records this machine cannot read is not saved: QepError 75 naming it.
void refuseUnchecked(const QString& root, const QString& path) {
    QString note;
    {
        QMutexLocker l(&g_ownMutex);
        note = g_unchecked.value(root).note;
    }
    if (!note.isEmpty())
        throw QepError(err::PathFileAccess, path, note);
}

SettleReport settleRecords(const WatchedFolder& root, const QString& waitFor, WaitRule rule, QString& unchecked) {
    SettleReport report;
    const QString folder = root.path + u'/' + kSavesFolder;
    DIR* dir = ::opendir(nativeOf(folder).constData());
    if (!dir) {
        if (errno == EACCES || errno == EPERM)
            unchecked = uncheckedNote(root, {});
        return report;
    }
    QStringList names, markTemps;
    while (const dirent* e = ::readdir(dir)) {
        const QString name = QFile::decodeName(e->d_name);
        if (name.endsWith(kRecordSuffix))
            names << folder + u'/' + name;
        else if (name.startsWith(kMarkFile + kTempMark))
            markTemps << folder + u'/' + name;
    }
    ::closedir(dir);
    // A mark a killed maker left half made (a live maker holds its lock).
    for (const QString& t : std::as_const(markTemps)) {
        const QByteArray native = nativeOf(t);
        const Descriptor fd(::open(native.constData(), O_RDWR | O_CLOEXEC | O_NOFOLLOW));
        if (fd.get() >= 0 && abandonedTemporary(fd.get(), native))
            ::unlink(native.constData());
    }
    if (names.isEmpty())
        return report;
    names.sort();
    const QString waitForAbsolute = waitFor.isEmpty() ? QString() : QDir::cleanPath(QFileInfo(waitFor).absoluteFilePath());

    for (const QString& path : std::as_const(names)) {
        {
            QMutexLocker l(&g_ownMutex);
            if (g_ownRecords.contains(path))
                continue;
        }
        const QByteArray native = nativeOf(path);
        // A set this machine is left with: said once, and a file it names refused with why.
        const auto cannotFinish = [&](const QString& note, int fd) {
            {
                QMutexLocker l(&g_ownMutex);
                g_stuck[path].note = note;
            }
            if (recordNames(fd, path, root, waitForAbsolute, WaitRule::AnyStep))
                throw QepError(err::PathFileAccess, waitFor, note);
            report.cannotFinish << note;
        };
        Descriptor fd(::open(native.constData(), O_RDWR | O_CLOEXEC | O_NOFOLLOW));
        if (fd.get() < 0 && (errno == EACCES || errno == EPERM || errno == EROFS)) {
            // A record this machine may only read: a whole one is a set it cannot finish, whose
            // files stand half saved until a machine that may write finishes it.
            const Descriptor reader(::open(native.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
            if (reader.get() < 0) {
                if ((errno == EACCES || errno == EPERM) && unchecked.isEmpty())
                    unchecked = uncheckedNote(root, path);
                continue;
            }
            if (!lockBytesShared(reader.get())) {
                if (recordNames(reader.get(), path, root, waitForAbsolute, rule))
                    throw QepError(err::FileInUse, waitFor);
                ++report.busy;
                continue;
            }
            const ParsedRecord p = parseRecord(readAllFrom(reader.get()));
            if (p.whole && p.fault.isEmpty())
                cannotFinish(heldBackNote(p, reader.get(), path, root), reader.get());
            continue;
        }
        if (fd.get() < 0)
            continue; // finished meanwhile
        if (!lockWholeFile(fd.get())) {
            // Being saved elsewhere. Once its steps have begun, a file it names is waited for.
            if (recordNames(fd.get(), path, root, waitForAbsolute, rule))
                throw QepError(err::FileInUse, waitFor);
            ++report.busy;
            continue;
        }
        if (!nameHoldsFile(fd.get(), native))
            continue;
        try {
            settleRecord(fd.get(), path, root, report);
        } catch (const QepError& e) {
            // A record it edits held by another machine for long: as a set still being saved.
            if (e.number() == err::FileInUse) {
                if (recordNames(fd.get(), path, root, waitForAbsolute, rule))
                    throw QepError(err::FileInUse, waitFor);
                ++report.busy;
                continue;
            }
            // One set this machine cannot finish is left, as one for another machine's folder
            // is: the files it does not name are read and saved as ever; those it names say why.
            cannotFinish(cannotFinishNote(e, fd.get(), path, root), fd.get());
            continue;
        }
        QMutexLocker l(&g_ownMutex);
        g_stuck.remove(path);
    }
    return report;
}

SettleReport settleFolder(const WatchedFolder& root, const QString& waitFor, WaitRule rule) {
    QString unchecked;
    const SettleReport report = settleRecords(root, waitFor, rule, unchecked);
    noteUnchecked(root, unchecked);
    return report;
}

bool liesInWatched(const QList<WatchedFolder>& watched, const QString& absolute) {
    for (const WatchedFolder& w : watched)
        if (!below(w.path, absolute).isNull() || !below(w.canonical, absolute).isNull())
            return true;
    return false;
}

} // namespace

namespace {
int g_stepsReached = 0;
}

void saveStepReached() {
    static const int killAt = qEnvironmentVariableIntValue("QM_KILL_AT_STEP");
    if (++g_stepsReached == killAt)
        ::raise(SIGKILL);
}

int saveStepsReached() { return g_stepsReached; }

// ---------------------------------------------------------------------------------------------

struct CommitRecord::Impl {
    struct Source {
        enum Kind { Original, Temp, Removed } kind = Original;
        QString path; // the original file, or the temporary file
    };
    struct Edit {
        RecordFile* file;
        Step step;
    };

    WatchedFolder root;
    QString id;
    QString recordPath;
    Descriptor record;
    QByteArray written; // what the record holds so far
    QMap<QString, Source> finalState;
    QStringList temps;
    QHash<QString, QByteArray> tempNames;
    // New files written but not yet flushed: the temporary file, the file it becomes, and the
    // temporary file's descriptor while the set keeps it open (up to kHeldOpen of them).
    struct Unflushed {
        QString temp, path;
        std::shared_ptr<Descriptor> fd;
    };
    static constexpr int kHeldOpen = 128;
    QList<Unflushed> unflushed;
    QVector<Edit> edits;
    bool committed = false;
    int tempCount = 0;
    QHash<QString, QString> canonicalDirs; // a folder of the set's files, links followed
    QSet<QString> checkedMarks;            // folders whose mark no other folder carries

    // The name the record gives a file (see the header); 75 for a file outside every folder.
    QByteArray nameOf(const QString& path) {
        const QFileInfo fi(path);
        const QString dir = fi.absolutePath();
        auto it = canonicalDirs.constFind(dir);
        if (it == canonicalDirs.cend())
            it = canonicalDirs.insert(dir, canonicalOr(dir));
        const QString full = *it + u'/' + fi.fileName();
        const QString rel = below(root.canonical, full);
        if (!rel.isNull())
            return pathField(rel);
        // A file of another folder the program keeps saves for: the innermost that holds it.
        const WatchedFolder* best = nullptr;
        const QList<WatchedFolder> watched = watchedNow();
        for (const WatchedFolder& w : watched)
            if (!below(w.canonical, full).isNull() && (!best || w.canonical.size() > best->canonical.size()))
                best = &w;
        if (!best)
            throw QepError(err::PathFileAccess, path,
                           QStringLiteral("%1 is not in the folder %2, where this save keeps its record; nothing was saved")
                               .arg(fi.fileName(), root.path));
        const QString mark = markOf(best->path, true);
        refuseSharedMark(*best, mark, watched, path);
        return mark.toLatin1() + ':' + pathField(below(best->canonical, full));
    }

    // A folder copied with its ".qmsaves" carries the mark of the one it was copied from: a
    // record naming a file by it could be finished in either, so none is written.
    void refuseSharedMark(const WatchedFolder& folder, const QString& mark, const QList<WatchedFolder>& watched, const QString& path) {
        if (checkedMarks.contains(folder.canonical))
            return;
        QList<WatchedFolder> others = watched;
        others.prepend(root);
        for (const WatchedFolder& w : std::as_const(others))
            if (w.canonical != folder.canonical && markOf(w.path, false) == mark)
                throw QepError(err::PathFileAccess, path,
                               QStringLiteral("The folders %1 and %2 carry the same mark (%3/%4): one was copied with its %3 folder.  "
                                              "Nothing was saved.  Remove the file %4 from the %3 folder of the copy.")
                                   .arg(folder.path, w.path, kSavesFolder, kMarkFile));
        checkedMarks.insert(folder.canonical);
    }

    void appendToRecord(const QByteArray& line) {
        writeAllTo(record.get(), line, recordPath);
        written += line;
    }

    // A temporary name beside target, listed in the record before the file is made.
    QString newTemp(const QString& target, QByteArray* name = nullptr) {
        const QString t = target + kTempMark + id + u'-' + QString::number(++tempCount);
        const QByteArray n = nameOf(t);
        appendToRecord("temp\t" + n + '\n');
        temps << t;
        tempNames.insert(t, n);
        if (name)
            *name = n;
        return t;
    }

    // Puts every new file on the disk, through the descriptor the set kept where it did. A set of
    // many files asks for the whole file system at once (one flush of the disk's cache instead
    // of one a file; on a busy disk each costs a wait), falling back to file by file when it
    // cannot. Flushing file by file from several threads was tried: on a machine busy with other
    // work, waking the threads cost more than the flushes they shared.
    static constexpr int kFlushTogetherFrom = 16;
    static bool onOneFileSystem(const QList<Unflushed>& files) {
        dev_t first = 0;
        for (qsizetype i = 0; i < files.size(); ++i) {
            struct stat st {};
            const bool known = files[i].fd ? ::fstat(files[i].fd->get(), &st) == 0 : ::stat(nativeOf(files[i].temp).constData(), &st) == 0;
            if (!known || (i > 0 && st.st_dev != first))
                return false;
            first = st.st_dev;
        }
        return true;
    }
    static void flushFiles(const QList<Unflushed>& files) {
        if (files.size() >= kFlushTogetherFrom && files.first().fd && onOneFileSystem(files)
            && ::syncfs(files.first().fd->get()) == 0)
            return;
        for (const Unflushed& u : files) {
            Descriptor opened;
            int fd = u.fd ? u.fd->get() : -1;
            if (fd < 0) {
                opened.reset(::open(nativeOf(u.temp).constData(), O_RDONLY | O_CLOEXEC));
                fd = opened.get();
            }
            if (fd < 0 || ::fsync(fd) != 0)
                throw failureOf(errno, u.path);
        }
    }

    // The same for the files edited in place, once their steps ran.
    static void syncEdited(const QSet<RecordFile*>& edited) {
        if (edited.size() >= kFlushTogetherFrom) {
            dev_t first = 0;
            bool one = true;
            for (RecordFile* f : edited) {
                struct stat st {};
                if (::stat(nativeOf(f->path()).constData(), &st) != 0 || (first != 0 && st.st_dev != first)) {
                    one = false;
                    break;
                }
                first = st.st_dev;
            }
            Descriptor any(one ? ::open(nativeOf((*edited.cbegin())->path()).constData(), O_RDONLY | O_CLOEXEC) : -1);
            if (any.get() >= 0 && ::syncfs(any.get()) == 0)
                return;
        }
        for (RecordFile* f : edited)
            f->sync();
    }

    // Edits of one record whose bytes overlap become one, the later bytes over the earlier: each
    // step then says alone what its bytes were before.
    static QVector<Edit> withoutOverlaps(const QVector<Edit>& edits) {
        QVector<Edit> out;
        QVector<bool> absorbed;
        QHash<QPair<const RecordFile*, int>, QList<qsizetype>> byRecord;
        for (const Edit& e : edits) {
            Edit cur = e;
            QList<qsizetype>& same = byRecord[{e.file, e.step.record}];
            qsizetype at = -1;
            for (qsizetype i : std::as_const(same)) {
                const Step& o = out[i].step;
                if (absorbed[i] || o.offset >= cur.step.offset + cur.step.bytes.size() || cur.step.offset >= o.offset + o.bytes.size())
                    continue;
                const int start = std::min(o.offset, cur.step.offset);
                QByteArray merged(std::max(o.offset + o.bytes.size(), cur.step.offset + cur.step.bytes.size()) - start, '\0');
                merged.replace(o.offset - start, o.bytes.size(), o.bytes);
                merged.replace(cur.step.offset - start, cur.step.bytes.size(), cur.step.bytes);
                cur.step.offset = start;
                cur.step.bytes = merged;
                if (at < 0)
                    at = i;
                else
                    absorbed[i] = true;
            }
            if (at >= 0) {
                out[at] = cur;
            } else {
                same << out.size();
                out << cur;
                absorbed << false;
            }
        }
        QVector<Edit> kept;
        for (qsizetype i = 0; i < out.size(); ++i)
            if (!absorbed[i])
                kept << out[i];
        return kept;
    }

    void removeTemps() {
        for (const QString& t : std::as_const(temps))
            ::unlink(nativeOf(t).constData());
        temps.clear();
    }

    void dropRecord() {
        if (record.get() < 0)
            return;
        ::unlink(nativeOf(recordPath).constData());
        record.reset();
        QMutexLocker l(&g_ownMutex);
        g_ownRecords.remove(recordPath);
    }
};

namespace {
// Before a set changes files, the dead sets of its folder and of the other watched folders
// (whose records may name files of this one) are finished.
void settleAllBefore(const WatchedFolder& root) {
    settleFolder(root, {}, WaitRule::AnyStep);
    for (const WatchedFolder& w : watchedNow())
        if (w.canonical != root.canonical)
            settleFolder(w, {}, WaitRule::AnyStep);
}
} // namespace

CommitRecord::CommitRecord(const QString& rootFolder) : d(std::make_unique<Impl>()) {
    checkOpenableName(rootFolder);
    d->root = folderAt(rootFolder);
    settleAllBefore(d->root);
    refuseUnchecked(d->root.path, d->root.path);
    const QString folder = d->root.path + u'/' + kSavesFolder;
    if (!QFileInfo(folder).isDir()) {
        makeSavesFolder(d->root.path);
        d->root = folderAt(rootFolder); // made just now: its path with links followed
    }
    for (int attempt = 0; d->record.get() < 0; ++attempt) {
        if (attempt == 100)
            throw QepError(err::PathFileAccess, folder);
        d->id = randomFileTag();
        d->recordPath = folder + u'/' + d->id + kRecordSuffix;
        const QByteArray native = nativeOf(d->recordPath);
        const int fd = ::open(native.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0) {
            if (errno == EEXIST || errno == EINTR)
                continue;
            if (errno == EACCES || errno == EPERM || errno == EROFS)
                throw QepError(err::PathFileAccess, folder,
                               QStringLiteral("The save cannot be made: its record cannot be written in %1, which is read-only for you")
                                   .arg(QDir::toNativeSeparators(folder)));
            throw failureOf(errno, d->recordPath);
        }
        // Another process settling the folder may have held the new, empty record or taken it
        // for a dead one in the moment before the lock: then another name is tried.
        if (lockFileMadeHere(fd, native)) {
            d->record.reset(fd);
            takeFolderMode(fd, d->root.path);
        } else {
            ::close(fd);
        }
    }
    {
        QMutexLocker l(&g_ownMutex);
        g_ownRecords.insert(d->recordPath);
    }
    d->appendToRecord(kHeader);
    saveStepReached();
}

CommitRecord::~CommitRecord() {
    if (!d->committed) {
        d->removeTemps();
        d->dropRecord();
    } else if (d->record.get() >= 0) {
        // Its steps failed on the way: the record stays for the next open, this process's too.
        d->record.reset();
        QMutexLocker l(&g_ownMutex);
        g_ownRecords.remove(d->recordPath);
    }
}

namespace {
QString absoluteOf(const QString& storedPath) {
    checkOpenableName(storedPath);
    return QDir::cleanPath(QFileInfo(resolveFileName(storedPath)).absoluteFilePath());
}
} // namespace

CommitRecord::StagedFile CommitRecord::stageFile(const QString& storedPath) {
    QString path = absoluteOf(storedPath);
    // A file there only under another letter case (a folder copied from a system that ignores
    // it): the new one takes the name given, and the other goes with the same set.
    const QString given = QFileInfo(nativeSeparators(storedPath)).fileName();
    if (!given.isEmpty() && QFileInfo(path).fileName() != given) {
        d->finalState.insert(path, {Impl::Source::Removed, {}});
        path = QFileInfo(path).absolutePath() + u'/' + given;
    }
    const QFileInfo fi(path);
    if (fi.isDir())
        throw QepError(err::PathFileAccess, path, QStringLiteral("%1 is a folder, not a file").arg(fi.fileName()));
    // A link is followed, so the file it leads to is the one replaced.
    const QString target = fi.isSymLink() && !fi.canonicalFilePath().isEmpty() ? fi.canonicalFilePath() : path;
    const QString temp = d->newTemp(target);
    struct stat old {};
    const bool replacing = ::stat(nativeOf(target).constData(), &old) == 0;
    Descriptor fd(::open(nativeOf(temp).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
    if (fd.get() < 0)
        throw failureOf(errno, path);
    // A replaced file keeps its permissions; a new one takes the user's umask like any other.
    // Most already have the permissions the file had: changing them again costs the disk a
    // write of the file's details for nothing.
    struct stat made {};
    if (replacing && (::fstat(fd.get(), &made) != 0 || (made.st_mode & 07777) != (old.st_mode & 07777)))
        ::fchmod(fd.get(), old.st_mode & 07777);
    // Held open for the appends; commit() flushes it through this descriptor.
    auto held = std::make_shared<Descriptor>(fd.release());
    d->unflushed.append({temp, path, held});
    d->finalState.insert(target, {Impl::Source::Temp, temp});
    return StagedFile(held->get(), path);
}

void CommitRecord::StagedFile::append(QByteArrayView bytes) {
    writeAllTo(m_fd, QByteArray::fromRawData(bytes.data(), bytes.size()), m_shown);
}

void CommitRecord::writeFile(const QString& storedPath, const QByteArray& data) {
    StagedFile file = stageFile(storedPath);
    file.append(data);
    // The disk starts on it now; commit() waits for the whole set at once, so a set of many
    // files is not flushed one file after another.
    ::sync_file_range(file.m_fd, 0, 0, SYNC_FILE_RANGE_WRITE);
    if (d->unflushed.size() > Impl::kHeldOpen)
        d->unflushed.last().fd.reset(); // flushed by its name then
    saveStepReached();
}

void CommitRecord::writeRecords(const QString& storedPath, const QList<QByteArray>& records, int recordLength) {
    // Through one block, not a copy of the whole file: a large file's copy would be mapped,
    // faulted in and handed back to the system on every run.
    constexpr qsizetype kBlock = 64 * 1024;
    StagedFile file = stageFile(storedPath);
    QByteArray block;
    block.reserve(kBlock + recordLength);
    for (const QByteArray& r : records) {
        block += QByteArrayView(r).first(std::min<qsizetype>(r.size(), recordLength));
        if (r.size() < recordLength)
            block.append(recordLength - r.size(), '\0');
        if (block.size() >= kBlock) {
            file.append(block);
            block.truncate(0);
        }
    }
    file.append(block);
    ::sync_file_range(file.m_fd, 0, 0, SYNC_FILE_RANGE_WRITE);
    if (d->unflushed.size() > Impl::kHeldOpen)
        d->unflushed.last().fd.reset();
    saveStepReached();
}

void CommitRecord::moveFile(const QString& storedFrom, const QString& storedTo) {
    const QString from = absoluteOf(storedFrom), to = absoluteOf(storedTo);
    Impl::Source s = d->finalState.value(from, {Impl::Source::Original, from});
    if (s.kind == Impl::Source::Removed || (s.kind == Impl::Source::Original && !QFileInfo::exists(s.path)))
        throw QepError(err::FileNotFound, from);
    d->finalState.insert(to, s);
    d->finalState.insert(from, {Impl::Source::Removed, {}});
}

void CommitRecord::removeFile(const QString& storedPath) {
    d->finalState.insert(absoluteOf(storedPath), {Impl::Source::Removed, {}});
}

void CommitRecord::writeBytes(RecordFile& file, int n, int offset, const QByteArray& bytes) {
    if (!file.isOpen() || n < 1 || offset < 0 || offset + bytes.size() > file.recordLength())
        throw QepError(63, file.path(), QStringLiteral("Bad record number"));
    Step s;
    s.kind = Step::Bytes;
    s.path = QDir::cleanPath(QFileInfo(file.path()).absoluteFilePath());
    s.recordLength = file.recordLength();
    s.record = n;
    s.offset = offset;
    s.bytes = bytes;
    d->edits.append({&file, s});
}

bool CommitRecord::recorded() const { return d->committed; }

int CommitRecord::stepCount() const { return int(d->finalState.size() + d->edits.size()); }


void CommitRecord::commit() {
    if (d->committed || d->record.get() < 0)
        throw QepError(err::PathFileAccess, d->recordPath);

    // 1. Every new file, made beside its place and flushed.
    QVector<Step> steps;
    for (auto it = d->finalState.cbegin(); it != d->finalState.cend(); ++it) {
        const QString& target = it.key();
        const Impl::Source& s = it.value();
        Step st;
        st.path = target;
        st.pathName = d->nameOf(target);
        if (s.kind == Impl::Source::Removed) {
            st.kind = Step::Remove;
        } else if (s.kind == Impl::Source::Temp) {
            st.kind = Step::Rename;
            st.from = s.path;
            st.fromName = d->tempNames.value(s.path);
        } else if (s.path == target) {
            continue; // moved away and back: unchanged
        } else {
            st.kind = Step::Rename;
            st.from = d->newTemp(target, &st.fromName);
            // A second name for the same file costs nothing; shares without links get a copy.
            if (::link(nativeOf(s.path).constData(), nativeOf(st.from).constData()) != 0)
                copyInto(s.path, st.from);
            saveStepReached();
        }
        steps << st;
    }
    Impl::flushFiles(d->unflushed);
    d->unflushed.clear();
    // Renames before removals: a file moved away is removed only once its new name stands.
    std::stable_partition(steps.begin(), steps.end(), [](const Step& s) { return s.kind == Step::Rename; });
    d->edits = Impl::withoutOverlaps(d->edits);

    // 2. Every record edited in place, locked through its own file.
    struct Held {
        RecordFile* file;
        int n;
    };
    QVector<Held> locked;
    auto unlockAll = [&] {
        for (const Held& h : locked) {
            try {
                if (h.file->isOpen())
                    h.file->unlock(h.n);
            } catch (const QepError&) {
                // closing the file lets the lock go anyway
            }
        }
        locked.clear();
    };
    try {
        if (!d->edits.isEmpty())
            settleAllBefore(d->root);
        for (const Impl::Edit& e : d->edits) {
            if (e.file->isLocked(e.step.record))
                continue;
            try {
                lockRecordPatiently(*e.file, e.step.record);
            } catch (const QepError& x) {
                throw QepError(x.number(), x.fileName(),
                               QStringLiteral("record %1 of %2 is in use").arg(e.step.record).arg(QFileInfo(e.file->path()).fileName()));
            }
            locked.append({e.file, e.step.record});
        }
        // A file another machine replaced whole while this set waited (or while a screen held
        // it open) would take these bytes into the old copy, which no one reads.
        QSet<const RecordFile*> checked;
        for (const Impl::Edit& e : d->edits)
            if (!checked.contains(e.file)) {
                refuseReplacedFile(*e.file);
                checked.insert(e.file);
            }
        // 3. The record, whole, on the disk with its folder; with what each file was, so that
        // no one finishes the set over a later save.
        for (Step& s : steps)
            s.expect = identityOf(s.path);
        for (Impl::Edit& e : d->edits) {
            Step& s = e.step;
            s.pathName = d->nameOf(s.path);
            s.expect = digestOf(paddedTo(e.file->bytesAt(s.record, s.offset, int(s.bytes.size())), s.bytes.size()));
            steps << s;
        }
        QByteArray body;
        for (const Step& s : steps)
            body += stepLine(s);
        d->appendToRecord(body);
        d->appendToRecord(kCommitTag + QCryptographicHash::hash(d->written, QCryptographicHash::Sha1).toHex() + '\n');
        if (::fdatasync(d->record.get()) != 0)
            throw failureOf(errno, d->recordPath);
        flushFolder(QFileInfo(d->recordPath).absolutePath());
    } catch (...) {
        unlockAll();
        throw;
    }
    d->committed = true;
    saveStepReached();

    // 4. The steps; from here on a failure leaves the record for the next open to finish.
    try {
        runSteps(steps);
        QSet<RecordFile*> edited;
        for (const Impl::Edit& e : d->edits) {
            e.file->writeBytesOfSet(e.step.record, e.step.offset, e.step.bytes);
            edited.insert(e.file);
            saveStepReached();
        }
        Impl::syncEdited(edited);
    } catch (...) {
        unlockAll();
        throw;
    }
    // Those the steps did not rename: staged, then moved over.
    QSet<QString> renamed;
    for (const Step& s : std::as_const(steps))
        if (s.kind == Step::Rename)
            renamed.insert(s.from);
    d->temps.removeIf([&](const QString& t) { return renamed.contains(t); });
    d->removeTemps();
    d->dropRecord();
    unlockAll();
    saveStepReached();
}

// ---------------------------------------------------------------------------------------------

SettleReport settleInterruptedSaves(const QString& rootFolder, const QString& waitFor) {
    return settleFolder(folderAt(rootFolder), waitFor, WaitRule::AnyStep);
}

QStringList takeSetAsideNotes(const QString& rootFolder) {
    QStringList notes;
    const QString folder = savesFolderOf(rootFolder);
    QStringList names;
    if (DIR* dir = ::opendir(nativeOf(folder).constData())) {
        while (const dirent* e = ::readdir(dir)) {
            const QString name = QFile::decodeName(e->d_name);
            if (name.endsWith(kAsideSuffix))
                names << name;
        }
        ::closedir(dir);
    }
    names.sort();
    for (const QString& name : std::as_const(names)) {
        // Taken by renaming: of two machines starting at once, one says it.
        const QString aside = folder + u'/' + name;
        QString told = folder + u'/' + name.chopped(kAsideSuffix.size()) + kToldSuffix;
        if (::rename(nativeOf(aside).constData(), nativeOf(told).constData()) != 0) {
            if (errno != EACCES && errno != EPERM && errno != EROFS)
                continue;
            // A machine that may not mark it told says it once a run, as each such machine does.
            QMutexLocker l(&g_ownMutex);
            if (g_saidHere.contains(aside))
                continue;
            g_saidHere.insert(aside);
            told = aside;
        }
        QFile f(told);
        if (!f.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray& line : f.readAll().split('\n'))
            if (line.startsWith("note\t"))
                notes << QString::fromUtf8(QByteArray::fromPercentEncoding(line.mid(5)));
    }
    // Those this machine cannot finish, and records it cannot read: said once by each machine
    // that meets them.
    QMutexLocker l(&g_ownMutex);
    if (const auto it = g_unchecked.find(folderAt(rootFolder).path); it != g_unchecked.end() && !it->said) {
        notes << it->note;
        it->said = true;
    }
    for (auto it = g_stuck.begin(); it != g_stuck.end();) {
        if (!QFileInfo::exists(it.key())) {
            it = g_stuck.erase(it);
            continue;
        }
        if (!it->said && QFileInfo(it.key()).absolutePath() == folder) {
            notes << it->note;
            it->said = true;
        }
        ++it;
    }
    return notes;
}

void watchSaveFolder(const QString& rootFolder) {
    const WatchedFolder f = folderAt(rootFolder);
    QMutexLocker l(&g_ownMutex);
    for (const WatchedFolder& w : std::as_const(g_watched))
        if (w.path == f.path)
            return;
    g_watched << f;
}

void clearWatchedSaveFolders() {
    QMutexLocker l(&g_ownMutex);
    g_watched.clear();
}

void settleBeforeOpen(const QString& path) {
    const QList<WatchedFolder> watched = watchedNow();
    if (watched.isEmpty() || !liesInWatched(watched, QDir::cleanPath(QFileInfo(path).absoluteFilePath())))
        return;
    for (const WatchedFolder& w : watched)
        settleFolder(w, path, WaitRule::AnyStep);
}

bool settleBeforeWrite(const QString& path) {
    const QList<WatchedFolder> watched = watchedNow();
    if (watched.isEmpty())
        return false;
    const QString absolute = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    if (!liesInWatched(watched, absolute))
        return false;
    QElapsedTimer t;
    t.start();
    for (;;) {
        try {
            bool finished = false;
            for (const WatchedFolder& w : watched)
                finished = !settleFolder(w, absolute, WaitRule::Replacing).finished.isEmpty() || finished;
            for (const WatchedFolder& w : watched)
                if (!below(w.path, absolute).isNull() || !below(w.canonical, absolute).isNull())
                    refuseUnchecked(w.path, path);
            return finished;
        } catch (const QepError& e) {
            // A set that replaces the file is being saved elsewhere: it is given a moment.
            if (e.number() != err::FileInUse || t.elapsed() > kReplayLockWaitMs)
                throw QepError(e.number(), path, e.description());
        }
        QThread::msleep(10);
    }
}

} // namespace qm
