#include "base/commit_record.h"
#include "base/file_names.h"
#include "base/qep_error.h"
#include "base/record_file.h"
#include "base/record_update.h"
#include "base/safe_write.h"
#include <QCryptographicHash>
#include <algorithm>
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
const QByteArray kHeader = "QMSET 1\n";
const QByteArray kCommitTag = "commit\t";
constexpr int kReplayLockWaitMs = 2000;

// The records this process holds: its own sets are never settled by its own readers.
QMutex g_ownMutex;
QSet<QString> g_ownRecords;
QStringList g_watched;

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
    int recordLength = 0, record = 0, offset = 0;
    QByteArray bytes;
};

} // namespace commit_detail

namespace {
using commit_detail::Descriptor;
using commit_detail::Step;

QByteArray nativeOf(const QString& path) { return QFile::encodeName(path); }

QepError failureOf(int e, const QString& path) {
    return e == ENOSPC || e == EDQUOT ? QepError(err::DiskFull, path) : QepError::fromErrno(e, path);
}

void writeAllTo(int fd, const QByteArray& data, const QString& shown, off_t at = -1) {
    qsizetype done = 0;
    while (done < data.size()) {
        const ssize_t w = at < 0 ? ::write(fd, data.constData() + done, size_t(data.size() - done))
                                 : ::pwrite(fd, data.constData() + done, size_t(data.size() - done), at + done);
        if (w < 0) {
            if (errno == EINTR)
                continue;
            throw failureOf(errno, shown);
        }
        done += w;
    }
}

void flushFolder(const QString& folder) {
    Descriptor d(::open(nativeOf(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    // Some shares cannot flush a folder; the file flushes before it still hold.
    if (d.get() >= 0)
        ::fsync(d.get());
}

QByteArray pathField(const QString& path) { return nativeOf(path).toPercentEncoding("/"); }
QString pathOfField(const QByteArray& f) { return QFile::decodeName(QByteArray::fromPercentEncoding(f)); }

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
    case Step::Rename: return "step\trename\t" + pathField(s.from) + '\t' + pathField(s.path) + '\n';
    case Step::Remove: return "step\tremove\t" + pathField(s.path) + '\n';
    case Step::Bytes:
        return "step\tbytes\t" + pathField(s.path) + '\t' + QByteArray::number(s.recordLength) + '\t' + QByteArray::number(s.record)
            + '\t' + QByteArray::number(s.offset) + '\t' + s.bytes.toHex() + '\n';
    }
    return {};
}

struct ParsedRecord {
    bool whole = false;
    QStringList temps;
    QVector<Step> steps;
};

ParsedRecord parseRecord(const QByteArray& data) {
    ParsedRecord p;
    if (!data.startsWith(kHeader))
        return p;
    qsizetype pos = 0;
    while (pos < data.size()) {
        const qsizetype end = data.indexOf('\n', pos);
        if (end < 0)
            break; // a line cut short: the record is not whole
        const QByteArray line = data.mid(pos, end - pos);
        const QList<QByteArray> f = line.split('\t');
        if (line.startsWith(kCommitTag)) {
            const QByteArray sum = QCryptographicHash::hash(data.left(pos), QCryptographicHash::Sha1).toHex();
            p.whole = f.size() == 2 && f[1] == sum && end + 1 == data.size();
            break;
        }
        if (f.size() == 2 && f[0] == "temp") {
            p.temps << pathOfField(f[1]);
        } else if (f.size() >= 3 && f[0] == "step") {
            Step s;
            if (f[1] == "rename" && f.size() == 4) {
                s.kind = Step::Rename;
                s.from = pathOfField(f[2]);
                s.path = pathOfField(f[3]);
            } else if (f[1] == "remove" && f.size() == 3) {
                s.kind = Step::Remove;
                s.path = pathOfField(f[2]);
            } else if (f[1] == "bytes" && f.size() == 7) {
                s.kind = Step::Bytes;
                s.path = pathOfField(f[2]);
                s.recordLength = f[3].toInt();
                s.record = f[4].toInt();
                s.offset = f[5].toInt();
                s.bytes = QByteArray::fromHex(f[6]);
            }
            p.steps << s;
        }
        pos = end + 1;
    }
    return p;
}

void runRename(const Step& s) {
    // Already run when the temporary file is gone: it only ever leaves by this rename.
    if (::rename(nativeOf(s.from).constData(), nativeOf(s.path).constData()) != 0 && errno != ENOENT)
        throw failureOf(errno, s.path);
}

void runRemove(const Step& s) {
    if (::unlink(nativeOf(s.path).constData()) != 0 && errno != ENOENT)
        throw failureOf(errno, s.path);
}

bool lockBytes(int fd, off_t start, off_t length) {
    struct flock fl {};
    fl.l_type = F_WRLCK;
    fl.l_whence = SEEK_SET;
    fl.l_start = start;
    fl.l_len = length;
    return ::fcntl(fd, F_OFD_SETLK, &fl) == 0;
}

// A dead writer's in-place steps, each record under its lock as a live writer holds it.
void replayBytes(const QVector<Step>& steps) {
    QHash<QString, int> fds;
    auto closeAll = [&] {
        for (int fd : std::as_const(fds))
            ::close(fd);
    };
    try {
        for (const Step& s : steps) {
            if (s.kind != Step::Bytes)
                continue;
            int fd = fds.value(s.path, -1);
            if (fd < 0) {
                fd = ::open(nativeOf(s.path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
                if (fd < 0)
                    throw failureOf(errno, s.path);
                fds.insert(s.path, fd);
            }
            const off_t start = off_t(s.record - 1) * s.recordLength;
            QElapsedTimer t;
            t.start();
            while (!lockBytes(fd, start, s.recordLength)) {
                if (t.elapsed() > kReplayLockWaitMs)
                    throw QepError(err::FileInUse, s.path);
                QThread::msleep(5);
            }
            writeAllTo(fd, s.bytes, s.path, start + s.offset);
        }
        for (auto it = fds.cbegin(); it != fds.cend(); ++it)
            if (::fdatasync(it.value()) != 0)
                throw failureOf(errno, it.key());
    } catch (...) {
        closeAll();
        throw;
    }
    closeAll();
}

void runSteps(const QVector<Step>& steps, bool replaying) {
    for (const Step& s : steps) {
        if (s.kind == Step::Rename)
            runRename(s);
        else if (s.kind == Step::Remove)
            runRemove(s);
        else
            continue;
        saveStepReached();
    }
    if (replaying)
        replayBytes(steps);
}

QString savesFolderOf(const QString& root) {
    return QDir(root.isEmpty() ? QDir::currentPath() : resolveFileName(root)).filePath(kSavesFolder);
}

QString absoluteFolder(const QString& root) {
    return QDir::cleanPath(QDir(root.isEmpty() ? QDir::currentPath() : resolveFileName(root)).absolutePath());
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

    QString root;
    QString id;
    QString recordPath;
    Descriptor record;
    QByteArray written; // what the record holds so far
    QMap<QString, Source> finalState;
    QStringList temps;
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

    void appendToRecord(const QByteArray& line) {
        writeAllTo(record.get(), line, recordPath);
        written += line;
    }

    // A temporary name beside target, listed in the record before the file is made.
    QString newTemp(const QString& target) {
        const QString t = target + QStringLiteral(".qmset-") + id + u'-' + QString::number(++tempCount);
        appendToRecord("temp\t" + pathField(t) + '\n');
        temps << t;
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

CommitRecord::CommitRecord(const QString& rootFolder) : d(std::make_unique<Impl>()) {
    d->root = rootFolder;
    settleInterruptedSaves(rootFolder);
    const QString folder = savesFolderOf(rootFolder);
    checkOpenableName(folder);
    if (!QFileInfo(folder).isDir()) {
        if (!QDir().mkpath(folder))
            throw QepError(err::PathFileAccess, folder);
        flushFolder(QFileInfo(folder).absolutePath());
    }
    for (int attempt = 0; d->record.get() < 0; ++attempt) {
        if (attempt == 100)
            throw QepError(err::PathFileAccess, folder);
        d->id = randomFileTag();
        d->recordPath = QDir(folder).filePath(d->id + kRecordSuffix);
        const QByteArray native = nativeOf(d->recordPath);
        const int fd = ::open(native.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0) {
            if (errno == EEXIST || errno == EINTR)
                continue;
            throw failureOf(errno, d->recordPath);
        }
        // Another process settling the folder may have taken the new, empty record for a
        // dead one in the moment before the lock: then another name is tried.
        if (lockWholeFile(fd) && nameHoldsFile(fd, native))
            d->record.reset(fd);
        else
            ::close(fd);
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

void CommitRecord::writeFile(const QString& path, const QByteArray& data) {
    checkOpenableName(path);
    const QFileInfo fi(path);
    if (fi.isDir())
        throw QepError(err::PathFileAccess, path, QStringLiteral("%1 is a folder, not a file").arg(fi.fileName()));
    // A link is followed, so the file it leads to is the one replaced.
    const QString target = fi.isSymLink() && !fi.canonicalFilePath().isEmpty() ? fi.canonicalFilePath() : fi.absoluteFilePath();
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
    writeAllTo(fd.get(), data, path);
    // The disk starts on it now; commit() waits for the whole set at once, so a set of many
    // files is not flushed one file after another.
    ::sync_file_range(fd.get(), 0, 0, SYNC_FILE_RANGE_WRITE);
    std::shared_ptr<Descriptor> held;
    if (d->unflushed.size() < Impl::kHeldOpen) {
        held = std::make_shared<Descriptor>(fd.get());
        fd.release();
    }
    d->unflushed.append({temp, path, std::move(held)});
    d->finalState.insert(target, {Impl::Source::Temp, temp});
    saveStepReached();
}

void CommitRecord::writeRecords(const QString& path, const QList<QByteArray>& records, int recordLength) {
    QByteArray all;
    all.reserve(qsizetype(records.size()) * recordLength);
    for (const QByteArray& r : records) {
        all += r.left(recordLength);
        if (r.size() < recordLength)
            all += QByteArray(recordLength - r.size(), '\0');
    }
    writeFile(path, all);
}

void CommitRecord::moveFile(const QString& fromPath, const QString& toPath) {
    checkOpenableName(toPath);
    // Every name in the record is absolute: another process, in another folder, may finish it.
    const QString from = QFileInfo(fromPath).absoluteFilePath(), to = QFileInfo(toPath).absoluteFilePath();
    Impl::Source s = d->finalState.value(from, {Impl::Source::Original, from});
    if (s.kind == Impl::Source::Removed || (s.kind == Impl::Source::Original && !QFileInfo::exists(s.path)))
        throw QepError(err::FileNotFound, from);
    d->finalState.insert(to, s);
    d->finalState.insert(from, {Impl::Source::Removed, {}});
}

void CommitRecord::removeFile(const QString& path) {
    d->finalState.insert(QFileInfo(path).absoluteFilePath(), {Impl::Source::Removed, {}});
}

void CommitRecord::writeBytes(RecordFile& file, int n, int offset, const QByteArray& bytes) {
    if (!file.isOpen() || n < 1 || offset < 0 || offset + bytes.size() > file.recordLength())
        throw QepError(63, file.path(), QStringLiteral("Bad record number"));
    Step s;
    s.kind = Step::Bytes;
    s.path = QFileInfo(file.path()).absoluteFilePath();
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
        if (s.kind == Impl::Source::Removed) {
            st.kind = Step::Remove;
        } else if (s.kind == Impl::Source::Temp) {
            st.kind = Step::Rename;
            st.from = s.path;
        } else if (s.path == target) {
            continue; // moved away and back: unchanged
        } else {
            st.kind = Step::Rename;
            st.from = d->newTemp(target);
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
        for (const Impl::Edit& e : d->edits)
            steps << e.step;

        // 3. The record, whole, on the disk with its folder.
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
        runSteps(steps, false);
        QSet<RecordFile*> edited;
        for (const Impl::Edit& e : d->edits) {
            e.file->writeBytes(e.step.record, e.step.offset, e.step.bytes);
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
    SettleReport report;
    const QString folder = savesFolderOf(rootFolder);
    DIR* dir = ::opendir(nativeOf(folder).constData());
    if (!dir)
        return report;
    QStringList names;
    while (const dirent* e = ::readdir(dir)) {
        const QString name = QFile::decodeName(e->d_name);
        if (name.endsWith(kRecordSuffix))
            names << QDir(folder).filePath(name);
    }
    ::closedir(dir);
    names.sort();
    const QString waitForAbsolute = waitFor.isEmpty() ? QString() : QFileInfo(waitFor).absoluteFilePath();

    for (const QString& path : std::as_const(names)) {
        {
            QMutexLocker l(&g_ownMutex);
            if (g_ownRecords.contains(path))
                continue;
        }
        const QByteArray native = nativeOf(path);
        Descriptor fd(::open(native.constData(), O_RDWR | O_CLOEXEC | O_NOFOLLOW));
        if (fd.get() < 0)
            continue; // finished meanwhile
        auto readAll = [&] {
            QByteArray data;
            char buf[65536];
            off_t at = 0;
            for (;;) {
                const ssize_t r = ::pread(fd.get(), buf, sizeof buf, at);
                if (r < 0 && errno == EINTR)
                    continue;
                if (r <= 0)
                    break;
                data.append(buf, r);
                at += r;
            }
            return data;
        };
        if (!lockWholeFile(fd.get())) {
            // Being saved elsewhere. Once its steps have begun, a file it names is waited for.
            if (!waitForAbsolute.isEmpty()) {
                const ParsedRecord p = parseRecord(readAll());
                if (p.whole)
                    for (const Step& s : p.steps)
                        if (s.path == waitForAbsolute)
                            throw QepError(err::FileInUse, waitFor);
            }
            ++report.busy;
            continue;
        }
        if (!nameHoldsFile(fd.get(), native))
            continue;
        const ParsedRecord p = parseRecord(readAll());
        if (p.whole) {
            runSteps(p.steps, true);
            // A staged file the set did not use in the end (staged, then moved over).
            for (const QString& t : p.temps)
                ::unlink(nativeOf(t).constData());
            for (const Step& s : p.steps)
                if (!report.finished.contains(s.path))
                    report.finished << s.path;
        } else {
            for (const QString& t : p.temps)
                ::unlink(nativeOf(t).constData());
            ++report.undone;
        }
        ::unlink(native.constData());
    }
    return report;
}

void watchSaveFolder(const QString& rootFolder) {
    const QString f = absoluteFolder(rootFolder);
    QMutexLocker l(&g_ownMutex);
    if (!g_watched.contains(f))
        g_watched << f;
}

void clearWatchedSaveFolders() {
    QMutexLocker l(&g_ownMutex);
    g_watched.clear();
}

void settleBeforeOpen(const QString& path) {
    QStringList watched;
    {
        QMutexLocker l(&g_ownMutex);
        if (g_watched.isEmpty())
            return;
        watched = g_watched;
    }
    const QString absolute = QFileInfo(path).absoluteFilePath();
    for (const QString& root : std::as_const(watched))
        if (absolute.startsWith(root + u'/'))
            settleInterruptedSaves(root, path);
}

} // namespace qm
