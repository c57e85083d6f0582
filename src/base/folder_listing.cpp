#include "base/folder_listing.h"
#include <QDir>
#include <QFile>
#include <QHash>
#include <algorithm>
#include <atomic>
#include <cstring>
#include <iterator>
#include <utility>
#include <vector>
#include <cerrno>
#include <ctime>
#include <dirent.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

namespace qm {
namespace {

// What changes whenever an entry of the folder is added, removed or renamed.
struct Stamp {
    bool ok = false;
    dev_t dev = 0;
    ino_t ino = 0;
    timespec modified {}, changed {};
    bool operator==(const Stamp& o) const {
        return ok && o.ok && dev == o.dev && ino == o.ino && modified.tv_sec == o.modified.tv_sec
               && modified.tv_nsec == o.modified.tv_nsec && changed.tv_sec == o.changed.tv_sec && changed.tv_nsec == o.changed.tv_nsec;
    }
};

Stamp stampOf(const QString& folder) {
    struct stat st {};
    if (::stat(QFile::encodeName(folder).constData(), &st) != 0 || !S_ISDIR(st.st_mode))
        return {};
    return {true, st.st_dev, st.st_ino, st.st_mtim, st.st_ctim};
}

bool isAscii(const char* s, qsizetype n) {
    for (qsizetype i = 0; i < n; ++i)
        if (static_cast<unsigned char>(s[i]) >= 0x80)
            return false;
    return true;
}

// The name without regard to letter case: a plain name's ASCII letters lowered, any other the
// case folding of the whole name.
QString folded(const QString& name) {
    QString out(name.size(), Qt::Uninitialized);
    QChar* o = out.data();
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char16_t c = name[i].unicode();
        if (c >= 0x80)
            return name.toCaseFolded();
        o[i] = QChar(c >= u'A' && c <= u'Z' ? char16_t(c - u'A' + u'a') : c);
    }
    return out;
}

constexpr quint32 kHashStart = 2166136261u, kHashStep = 16777619u;

quint32 hashOfFolded(const QString& foldedName) {
    quint32 h = kHashStart;
    for (const QChar c : foldedName)
        h = (h ^ c.unicode()) * kHashStep;
    return h;
}

// hashOfFolded(folded(the decoded name)), a plain name folded on the way without decoding.
quint32 hashOfName(const char* s, qsizetype n) {
    if (!isAscii(s, n))
        return hashOfFolded(folded(QFile::decodeName(QByteArray(s, n))));
    quint32 h = kHashStart;
    for (qsizetype i = 0; i < n; ++i) {
        const char c = s[i];
        h = (h ^ quint32(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c)) * kHashStep;
    }
    return h;
}

// A folder's entries: their names in one block and a table from the hash of each name's case
// folding to the name, so that reading a large folder takes no allocation for each entry.
class Entries {
public:
    void add(const char* name, qsizetype n) {
        if ((m_filled + 1) * 2 > qsizetype(m_slots.size()))
            grow();
        const quint32 at = quint32(m_names.size()) + 1;
        m_names.append(name, n);
        m_names.append('\0');
        place({hashOfName(name, n), at});
        ++m_filled;
        ++m_live;
    }
    qsizetype size() const { return m_live; }
    bool contains(const QByteArray& raw) const { return find(raw) >= 0; }
    bool remove(const QByteArray& raw) {
        const qsizetype i = find(raw);
        if (i < 0)
            return false;
        m_slots[std::size_t(i)].at = kRemoved;
        --m_live;
        return true;
    }
    // Each entry whose case folding is the sought one.
    template <typename Fn>
    void forEachMatching(const QString& foldedName, Fn fn) const {
        if (m_slots.empty())
            return;
        const quint32 h = hashOfFolded(foldedName);
        const std::size_t mask = m_slots.size() - 1;
        for (std::size_t i = h & mask; m_slots[i].at != kEmpty; i = (i + 1) & mask) {
            if (m_slots[i].hash != h || m_slots[i].at == kRemoved)
                continue;
            const QString entry = QFile::decodeName(nameAt(m_slots[i].at));
            if (folded(entry) == foldedName)
                fn(entry);
        }
    }
    template <typename Fn>
    void forEach(Fn fn) const {
        for (const Slot& s : m_slots)
            if (s.at != kEmpty && s.at != kRemoved)
                fn(QFile::decodeName(nameAt(s.at)));
    }

private:
    struct Slot {
        quint32 hash = 0;
        quint32 at = 0; // offset of the name in m_names plus one
    };
    static constexpr quint32 kEmpty = 0, kRemoved = 0xFFFFFFFFu;
    const char* nameAt(quint32 at) const { return m_names.constData() + at - 1; }
    void place(Slot s) {
        const std::size_t mask = m_slots.size() - 1;
        std::size_t i = s.hash & mask;
        while (m_slots[i].at != kEmpty)
            i = (i + 1) & mask;
        m_slots[i] = s;
    }
    // The table doubles when the names fill a quarter of it or more, and otherwise is only
    // cleared of the removed ones; the names block is built anew, so a listing kept current
    // through many saves does not keep the names of the temporary files they took away.
    void grow() {
        const std::size_t now = m_slots.size();
        const std::size_t size = std::max<std::size_t>(64, std::size_t(m_live) * 4 >= now ? now * 2 : now);
        std::vector<Slot> old = std::exchange(m_slots, std::vector<Slot>(size));
        const QByteArray names = std::exchange(m_names, QByteArray());
        m_names.reserve(names.size());
        m_filled = 0;
        for (const Slot& s : old)
            if (s.at != kEmpty && s.at != kRemoved) {
                const char* name = names.constData() + s.at - 1;
                const quint32 at = quint32(m_names.size()) + 1;
                m_names.append(name, qsizetype(std::strlen(name)) + 1);
                place({s.hash, at});
                ++m_filled;
            }
    }
    qsizetype find(const QByteArray& raw) const {
        if (m_slots.empty())
            return -1;
        const quint32 h = hashOfName(raw.constData(), raw.size());
        const std::size_t mask = m_slots.size() - 1;
        for (std::size_t i = h & mask; m_slots[i].at != kEmpty; i = (i + 1) & mask)
            if (m_slots[i].hash == h && m_slots[i].at != kRemoved && raw == nameAt(m_slots[i].at))
                return qsizetype(i);
        return -1;
    }
    QByteArray m_names;        // each name ended by a NUL
    std::vector<Slot> m_slots; // a power of two, at most half filled
    qsizetype m_filled = 0;    // slots taken, removed ones included
    qsizetype m_live = 0;      // names in the folder
};

// The numbers n of the entries named prefix + n + suffix (n from 1, without leading zeros, in
// any letter case) and the least number none has, kept as entries come and go.
struct NumberedNames {
    QString prefix, suffix; // folded
    QHash<int, int> used;   // number, how many entries have it
    int lowestFree = 1;

    int numberOf(const QString& foldedEntry) const {
        const qsizetype digits = foldedEntry.size() - prefix.size() - suffix.size();
        if (digits < 1 || digits > 9 || !foldedEntry.startsWith(prefix) || !foldedEntry.endsWith(suffix)
            || foldedEntry[prefix.size()] == u'0')
            return 0;
        int n = 0;
        for (qsizetype i = prefix.size(); i < prefix.size() + digits; ++i) {
            const char16_t c = foldedEntry[i].unicode();
            if (c < u'0' || c > u'9')
                return 0;
            n = n * 10 + (c - u'0');
        }
        return n;
    }
    void added(const QString& foldedEntry) {
        if (const int n = numberOf(foldedEntry); n > 0 && used[n]++ == 0)
            while (used.contains(lowestFree))
                ++lowestFree;
    }
    void removed(const QString& foldedEntry) {
        const int n = numberOf(foldedEntry);
        const auto it = used.find(n);
        if (n <= 0 || it == used.end() || --*it > 0)
            return;
        used.erase(it);
        lowestFree = std::min(lowestFree, n);
    }
    int firstFreeFrom(int from) const {
        int n = std::max(from, lowestFree);
        while (used.contains(n))
            ++n;
        return n;
    }
};

struct KeptFolder {
    Stamp stamp;
    int watch = -1;         // the system tells every change to it (see Watcher)
    qint64 readAtMs = 0;    // when it was read, by the clock the folder's stamps come from
    // Kept current through this program's own changes on a share, its stamp the one the last of
    // them gave (see FolderChange): trusted while the stamp stays.
    bool ours = false;
    bool clockKnown = false; // the clock of its stamps: this machine's, or a share's learned
    Entries entries;
    QStringList temporaries; // the entries holding the mark
    std::vector<NumberedNames> numbered;
    quint64 lastAsked = 0; // the number of the question that last used it
};

// Between runs a listing is kept only where a reading costs something, and for a few folders:
// a small folder is read again at each question, as cheaply as its listing would be checked.
constexpr qsizetype kWorthKeeping = 256;
constexpr int kKeptBetweenRuns = 8;

struct Listings {
    QHash<QString, KeptFolder> folders; // by absolute path
    quint64 questions = 0;
};

thread_local int t_scopes = 0;
thread_local Listings t_listings;
thread_local qint64 t_reads = 0;

// A folder's stamp cannot show a change made between this program's look at it and its own
// change, nor one in the same tick of the file system's clock as another. On a disk of this
// machine the system tells each change to a watched folder (inotify), whoever made it, so a
// kept listing takes the stamp after its own change only when every change told since was its
// own. A folder of a share (where another machine's changes are not told) or one that cannot be
// watched is read again after each of the program's own changes, and a listing read within
// the stamps' granularity of its change is read again when next asked.
struct Watcher {
    int fd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    QHash<int, QString> folderOf;      // by watch
    QHash<QString, QStringList> ours;  // names this program's changes in progress touch, by folder
    QHash<QString, int> changing;      // changes in progress, by folder
    ~Watcher() {
        if (fd >= 0)
            ::close(fd);
    }
};
thread_local Watcher t_watcher;

// Disks of this machine, whose changes the system tells whoever makes them.
bool isLocalDisk(const QString& folder) {
    struct statfs fs {};
    if (::statfs(QFile::encodeName(folder).constData(), &fs) != 0)
        return false;
    switch (static_cast<unsigned long>(fs.f_type)) {
    case 0xEF53:     // ext2, ext3, ext4
    case 0x58465342: // xfs
    case 0x9123683E: // btrfs
    case 0x01021994: // tmpfs
    case 0x858458F6: // ramfs
    case 0x4D44:     // FAT
    case 0x2011BAB0: // exFAT
    case 0x7366746E: // NTFS
    case 0x5346544E: // NTFS
    case 0xF2F52010: // f2fs
    case 0x794C7630: // overlay
    case 0x2FC12FC1: // zfs
    case 0xCAFE4A11: // bcachefs
        return true;
    default:
        return false;
    }
}

std::atomic<bool> g_watchesSkipped{false};

// The folder as it is at its path now (a folder put in place of another gets a watch of its
// own; the same folder keeps its watch); -1 where changes are not told.
int watchFolder(const QString& key) {
    Watcher& w = t_watcher;
    if (w.fd < 0 || g_watchesSkipped.load() || !isLocalDisk(key))
        return -1;
    const int wd = ::inotify_add_watch(w.fd, QFile::encodeName(key).constData(),
                                       IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR);
    if (wd >= 0)
        w.folderOf.insert(wd, key);
    return wd;
}

// A watch no kept listing uses any more goes, so a long run holds no more watches than
// listings.
void releaseWatch(int wd) {
    if (wd < 0)
        return;
    const QHash<QString, KeptFolder>& folders = t_listings.folders;
    if (std::any_of(folders.cbegin(), folders.cend(), [wd](const KeptFolder& f) { return f.watch == wd; }))
        return;
    ::inotify_rm_watch(t_watcher.fd, wd);
    t_watcher.folderOf.remove(wd);
}

void forget(QHash<QString, KeptFolder>::iterator it) {
    const int wd = it->watch;
    t_listings.folders.erase(it);
    releaseWatch(wd);
}

template <typename Pred>
void forgetWatched(Pred which) {
    QHash<QString, KeptFolder>& folders = t_listings.folders;
    for (auto it = folders.begin(); it != folders.end();) {
        if (it->watch < 0 || !which(it->watch)) {
            ++it;
            continue;
        }
        forget(it);
        it = folders.begin();
    }
}

// Reads the changes told so far: a listing that another's change touched is forgotten; one
// that only this program's changes touched stays.
void takeToldChanges() {
    Watcher& w = t_watcher;
    if (w.fd < 0 || w.folderOf.isEmpty())
        return;
    alignas(inotify_event) char buf[16384];
    for (;;) {
        const ssize_t n = ::read(w.fd, buf, sizeof buf);
        if (n <= 0)
            return;
        for (ssize_t at = 0; at < n;) {
            const auto* e = reinterpret_cast<const inotify_event*>(buf + at);
            at += ssize_t(sizeof(inotify_event) + e->len);
            if (e->mask & IN_Q_OVERFLOW) {
                forgetWatched([](int) { return true; });
                continue;
            }
            const QString key = w.folderOf.value(e->wd);
            if (key.isEmpty())
                continue;
            const auto mine = w.ours.find(key);
            if (!(e->mask & IN_IGNORED) && e->len > 0 && mine != w.ours.end() && mine->removeOne(QFile::decodeName(QByteArray(e->name))))
                continue;
            const int wd = e->wd;
            forgetWatched([wd](int watch) { return watch == wd; });
        }
    }
}

qint64 msOf(const timespec& t) { return qint64(t.tv_sec) * 1000 + t.tv_nsec / 1000000; }

std::atomic<qint64> g_clockAheadMs{0};

qint64 clockNowMs() {
    timespec t {};
    ::clock_gettime(CLOCK_REALTIME, &t);
    return msOf(t) + g_clockAheadMs.load();
}

// A share's stamps come from the server's clock, which may differ from this machine's by
// seconds. What that clock reads is learned from the stamp the share gives each file this
// program makes there: the least it can read now is this machine's clock plus the difference
// last seen (the stamp was given before it was looked at, and a whole-second share cuts it down).
// Until this program has made a file on that file system, this machine's clock stands in.
thread_local QHash<dev_t, qint64> t_shareAheadMs;

// The folders' stamps this program's own last change to each gave them (see FolderChange).
thread_local QHash<QString, Stamp> t_ownStamps;

void learnShareClock(dev_t dev, const timespec& given, qint64 seenAtMs) { t_shareAheadMs.insert(dev, msOf(given) - seenAtMs); }

qint64 shareNowMs(dev_t dev) { return clockNowMs() + t_shareAheadMs.value(dev, 0); }

// Stamps in whole seconds: two changes in one second leave one stamp.
bool wholeSeconds(const timespec& a, const timespec& b) { return a.tv_nsec == 0 && b.tv_nsec == 0; }

// A listing of a folder that is not watched, read within a tick of the folder's last change by
// the share's clock, may miss a change made later in that tick, which leaves the same stamp. A
// share's clock may tick in whole seconds (FAT's in two); finer stamps come from a clock that
// ticks in a hundredth of a second or less (a server's timer). Until the share's clock is known,
// this machine's may differ from it by seconds.
constexpr qint64 kRacyMs = 3000, kRacyFineMs = 50;

bool isRacy(const KeptFolder& f) {
    if (f.watch >= 0 || f.ours)
        return false;
    const bool coarse = wholeSeconds(f.stamp.modified, f.stamp.changed) || !(f.clockKnown || t_shareAheadMs.contains(f.stamp.dev));
    return f.readAtMs - std::max(msOf(f.stamp.modified), msOf(f.stamp.changed)) < (coarse ? kRacyMs : kRacyFineMs);
}

// A folder's stamp that its change of one entry gave it: no later than the entry's own stamp
// from that change but by a tick of the clock, as a system that gives a stamp someone has
// looked at a finer time than a new file's takes.
constexpr qint64 kTickNs = 10'000'000;
bool givenWith(const timespec& folder, const timespec& entry) {
    return (qint64(folder.tv_sec) - entry.tv_sec) * 1'000'000'000 + (folder.tv_nsec - entry.tv_nsec) <= kTickNs;
}

bool holdsMark(const char* e, std::size_t n) { return ::memmem(e, n, ".qmtmp-", 7) != nullptr; }

QString folderKey(const QString& folder) { return QDir::cleanPath(QDir(folder.isEmpty() ? QStringLiteral(".") : folder).absolutePath()); }

// Calls fn with each entry's name as the system gives it; false when the folder cannot be read.
template <typename Fn>
bool readFolder(const QString& folder, Fn fn) {
    ++t_reads;
    DIR* d = ::opendir(QFile::encodeName(folder).constData());
    if (!d)
        return false;
    while (const dirent* e = ::readdir(d)) {
        const char* n = e->d_name;
        if (n[0] == '.' && (n[1] == 0 || (n[1] == '.' && n[2] == 0)))
            continue;
        fn(n);
    }
    ::closedir(d);
    return true;
}

// Outside a run: the small folders' listings go, and the big ones but the last few asked.
void forgetBetweenRuns() {
    if (t_scopes > 0)
        return;
    QHash<QString, KeptFolder>& folders = t_listings.folders;
    for (auto it = folders.begin(); it != folders.end();) {
        if (it->entries.size() >= kWorthKeeping) {
            ++it;
            continue;
        }
        forget(it);
        it = folders.begin();
    }
    while (folders.size() > kKeptBetweenRuns)
        forget(std::min_element(folders.begin(), folders.end(),
                                [](const KeptFolder& a, const KeptFolder& b) { return a.lastAsked < b.lastAsked; }));
}

// The listing of the folder, kept or read (again) when the folder changed since; null when it
// cannot be read. Valid until forgetBetweenRuns().
KeptFolder* kept(const QString& key) {
    QHash<QString, KeptFolder>& folders = t_listings.folders;
    takeToldChanges();
    const Stamp now = stampOf(key);
    auto it = folders.find(key);
    if (it != folders.end() && it->stamp == now && !isRacy(*it)) {
        it->lastAsked = ++t_listings.questions;
        return &*it;
    }
    const int oldWatch = it != folders.end() ? it->watch : -1;
    if (it != folders.end())
        folders.erase(it);
    KeptFolder f;
    // Watched before the reading, and the stamp taken before it, so a change while reading
    // shows next time.
    f.watch = now.ok ? watchFolder(key) : -1;
    if (oldWatch != f.watch)
        releaseWatch(oldWatch);
    if (!now.ok)
        return nullptr;
    f.stamp = now;
    f.readAtMs = shareNowMs(now.dev);
    f.clockKnown = f.watch >= 0 || t_shareAheadMs.contains(now.dev) || isLocalDisk(key);
    f.ours = f.watch < 0 && t_ownStamps.value(key) == now;
    f.lastAsked = ++t_listings.questions;
    const bool read = readFolder(key, [&f](const char* e) {
        const qsizetype n = qsizetype(std::strlen(e));
        f.entries.add(e, n);
        if (holdsMark(e, std::size_t(n)))
            f.temporaries << QFile::decodeName(e);
    });
    if (!read) {
        releaseWatch(f.watch);
        return nullptr;
    }
    return &*folders.insert(key, std::move(f));
}

void addEntry(KeptFolder& f, const QString& name) {
    const QByteArray raw = QFile::encodeName(name);
    if (f.entries.contains(raw))
        return;
    f.entries.add(raw.constData(), raw.size());
    if (name.contains(saveTemporaryMark()))
        f.temporaries << name;
    for (NumberedNames& n : f.numbered)
        n.added(folded(name));
}

// A listing kept through this program's own changes on a share cannot show another machine's
// change made in the moment of one of them. The spellings a new file is given (the name as
// asked, in capitals as this program names files, in small letters as most others do) are
// looked up on the share itself where the listing lacks the name.
void lookUpSpellings(KeptFolder& f, const QString& key, const QString& name) {
    if (!f.ours || f.entries.contains(QFile::encodeName(name)))
        return;
    QStringList spellings{name};
    for (const QString& s : {name.toUpper(), name.toLower()})
        if (!spellings.contains(s))
            spellings << s;
    for (const QString& s : std::as_const(spellings)) {
        struct stat st {};
        if (!f.entries.contains(QFile::encodeName(s)) && ::lstat(QFile::encodeName(key + u'/' + s).constData(), &st) == 0)
            addEntry(f, s);
    }
}

} // namespace

FolderListingScope::FolderListingScope() { ++t_scopes; }

FolderListingScope::~FolderListingScope() {
    --t_scopes;
    forgetBetweenRuns();
}

QString saveTemporaryMark() { return QStringLiteral(".qmtmp-"); }

bool folderOnLocalDisk(const QString& folder) { return isLocalDisk(folderKey(folder)); }

std::optional<qint64> folderClockNowMs(const QString& folder) {
    const QString key = folderKey(folder);
    if (isLocalDisk(key))
        return clockNowMs();
    const Stamp s = stampOf(key);
    if (!s.ok || !t_shareAheadMs.contains(s.dev))
        return std::nullopt;
    return shareNowMs(s.dev);
}

void skipFolderWatchesForTests(bool skip) { g_watchesSkipped.store(skip); }

void setClockAheadForTests(qint64 ms) { g_clockAheadMs.store(ms); }

QString folderEntryMatching(const QString& folder, const QString& name) {
    if (name.isEmpty())
        return {};
    QString best;
    const QString key = folderKey(folder);
    if (KeptFolder* f = kept(key)) {
        lookUpSpellings(*f, key, name);
        f->entries.forEachMatching(folded(name), [&best](const QString& entry) {
            if (best.isEmpty() || entry < best)
                best = entry;
        });
    }
    forgetBetweenRuns();
    return best;
}

QStringList folderEntriesMatching(const QString& folder, const QString& name) {
    QStringList out;
    if (name.isEmpty())
        return out;
    const QString key = folderKey(folder);
    if (KeptFolder* f = kept(key)) {
        lookUpSpellings(*f, key, name);
        f->entries.forEachMatching(folded(name), [&out](const QString& entry) { out << entry; });
    }
    forgetBetweenRuns();
    out.sort();
    return out;
}

QStringList saveTemporariesIn(const QString& folder, const QString& fileName) {
    const QString key = folderKey(folder);
    const QDir dir(key);
    const QString prefix = fileName + saveTemporaryMark();
    QStringList out;
    if (const KeptFolder* f = kept(key))
        for (const QString& t : f->temporaries)
            if (t.size() > prefix.size() && t.startsWith(prefix))
                out << dir.filePath(t);
    forgetBetweenRuns();
    out.sort();
    return out;
}

int firstFreeNumberedName(const QString& folder, const QString& prefix, const QString& suffix, int from) {
    from = std::max(1, from);
    KeptFolder* f = kept(folderKey(folder));
    if (!f)
        return from;
    const QString p = folded(prefix), x = folded(suffix);
    auto it = std::find_if(f->numbered.begin(), f->numbered.end(), [&](const NumberedNames& n) { return n.prefix == p && n.suffix == x; });
    if (it == f->numbered.end()) {
        NumberedNames made{p, x, {}, 1};
        f->entries.forEach([&made](const QString& e) { made.added(folded(e)); });
        f->numbered.push_back(std::move(made));
        it = f->numbered.end() - 1;
    }
    const int n = it->firstFreeFrom(from);
    forgetBetweenRuns();
    return n;
}

FolderChange::FolderChange(const QString& folder) : m_folder(folder) {
    if (t_listings.folders.isEmpty())
        return;
    const QString key = folderKey(folder);
    if (!t_listings.folders.contains(key))
        return;
    takeToldChanges();
    const auto it = t_listings.folders.find(key);
    if (it == t_listings.folders.end())
        return;
    // Changed by another since it was read, or read too soon after a change to show all of it:
    // read again when next asked.
    if (!(stampOf(key) == it->stamp) || isRacy(*it)) {
        forget(it);
        return;
    }
    m_key = key;
    ++t_watcher.changing[key];
}

FolderChange::~FolderChange() {
    const bool tracked = !m_key.isEmpty();
    if (tracked) {
        takeToldChanges();
        if (--t_watcher.changing[m_key] == 0) {
            t_watcher.changing.remove(m_key);
            t_watcher.ours.remove(m_key);
        }
    }
    const auto it = tracked ? t_listings.folders.find(m_key) : t_listings.folders.end();
    if (tracked && it == t_listings.folders.end())
        return;
    const QString key = tracked ? m_key : folderKey(m_folder);
    if (!tracked && (m_lastAdded.isEmpty() || (isLocalDisk(key) && !g_watchesSkipped.load())))
        return;
    // A watched folder shows that no one else changed it meanwhile. On a share the folder's
    // stamp shows it as far as stamps can: a stamp no later than the one the share gave the file
    // of this program's last change there is that change's, not another's made after it. Where
    // the stamps are whole seconds another's change in the same second would leave the same
    // stamp, and the folder is read again. A listing read later while the folder still has that
    // stamp is as current.
    const Stamp now = stampOf(key);
    if (tracked && now.ok && it->watch >= 0) {
        it->stamp = now;
        return;
    }
    bool own = false;
    struct stat made {};
    if (now.ok && !m_lastAdded.isEmpty() && ::lstat(QFile::encodeName(key + u'/' + m_lastAdded).constData(), &made) == 0) {
        learnShareClock(now.dev, made.st_ctim, clockNowMs());
        own = !wholeSeconds(now.modified, made.st_ctim) && givenWith(now.modified, made.st_ctim) && givenWith(now.changed, made.st_ctim);
    }
    if (own)
        t_ownStamps.insert(key, now);
    else
        t_ownStamps.remove(key);
    if (!tracked)
        return;
    if (own) {
        it->stamp = now;
        it->ours = true;
        return;
    }
    forget(it);
}

void FolderChange::added(const QString& name) {
    m_lastAdded = name;
    if (m_key.isEmpty())
        return;
    const auto it = t_listings.folders.find(m_key);
    if (it == t_listings.folders.end())
        return;
    t_watcher.ours[m_key] << name;
    addEntry(*it, name);
}

void FolderChange::removed(const QString& name) {
    if (m_key.isEmpty())
        return;
    const auto it = t_listings.folders.find(m_key);
    if (it == t_listings.folders.end())
        return;
    t_watcher.ours[m_key] << name;
    if (!it->entries.remove(QFile::encodeName(name)))
        return;
    it->temporaries.removeAll(name);
    for (NumberedNames& n : it->numbered)
        n.removed(folded(name));
}

qint64 folderReadsSoFar() { return t_reads; }

} // namespace qm
