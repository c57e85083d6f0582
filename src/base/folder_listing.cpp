#include "base/folder_listing.h"
#include <QDir>
#include <QFile>
#include <QHash>
#include <cstring>
#include <utility>
#include <vector>
#include <dirent.h>
#include <sys/stat.h>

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
    }
    bool contains(const QByteArray& raw) const { return find(raw) >= 0; }
    void remove(const QByteArray& raw) {
        if (const qsizetype i = find(raw); i >= 0)
            m_slots[std::size_t(i)].at = kRemoved;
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
    void grow() {
        std::vector<Slot> old = std::exchange(m_slots, std::vector<Slot>(std::max<std::size_t>(64, m_slots.size() * 2)));
        m_filled = 0;
        for (const Slot& s : old)
            if (s.at != kEmpty && s.at != kRemoved) {
                place(s);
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
};

struct KeptFolder {
    Stamp stamp;
    Entries entries;
    QStringList temporaries; // the entries holding the mark
};

struct Listings {
    QHash<QString, KeptFolder> folders; // by absolute path
};

thread_local int t_scopes = 0;
thread_local Listings* t_listings = nullptr;
thread_local qint64 t_reads = 0;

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

// The kept listing of the folder, read (again) when the folder changed since; null when it
// cannot be read.
KeptFolder* kept(const QString& key) {
    QHash<QString, KeptFolder>& folders = t_listings->folders;
    const Stamp now = stampOf(key);
    auto it = folders.find(key);
    if (it != folders.end() && it->stamp == now)
        return &*it;
    if (it != folders.end())
        folders.erase(it);
    if (!now.ok)
        return nullptr;
    KeptFolder f;
    f.stamp = now; // taken before the reading, so a change while reading shows next time
    const bool read = readFolder(key, [&f](const char* e) {
        const qsizetype n = qsizetype(std::strlen(e));
        f.entries.add(e, n);
        if (holdsMark(e, std::size_t(n)))
            f.temporaries << QFile::decodeName(e);
    });
    return read ? &*folders.insert(key, std::move(f)) : nullptr;
}

// ASCII letters compared without regard to case, whatever the locale.
bool asciiSameButCase(const char* a, const char* b, qsizetype n) {
    for (qsizetype i = 0; i < n; ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z')
            x = char(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z')
            y = char(y - 'A' + 'a');
        if (x != y)
            return false;
    }
    return true;
}

} // namespace

FolderListingScope::FolderListingScope() {
    if (t_scopes++ == 0)
        t_listings = new Listings;
}

FolderListingScope::~FolderListingScope() {
    if (--t_scopes == 0) {
        delete t_listings;
        t_listings = nullptr;
    }
}

QString saveTemporaryMark() { return QStringLiteral(".qmtmp-"); }

QString folderEntryMatching(const QString& folder, const QString& name) {
    if (name.isEmpty())
        return {};
    const QString key = folderKey(folder);
    const QString sought = folded(name);
    QString best;
    const auto consider = [&](const QString& entry) {
        if (best.isEmpty() || entry < best)
            best = entry;
    };
    if (t_listings) {
        if (const KeptFolder* f = kept(key))
            f->entries.forEachMatching(sought, consider);
        return best;
    }
    // Read once, with nothing kept: a name of another length is passed over without decoding.
    const QByteArray wanted = QFile::encodeName(name);
    const bool wantedAscii = isAscii(wanted.constData(), wanted.size());
    readFolder(key, [&](const char* e) {
        const qsizetype n = qsizetype(std::strlen(e));
        if (wantedAscii && isAscii(e, n) && (n != wanted.size() || !asciiSameButCase(e, wanted.constData(), n)))
            return;
        const QString entry = QFile::decodeName(e);
        if (folded(entry) == sought)
            consider(entry);
    });
    return best;
}

QStringList folderEntries(const QString& folder) {
    const QString key = folderKey(folder);
    QStringList out;
    if (t_listings) {
        if (const KeptFolder* f = kept(key))
            f->entries.forEach([&out](const QString& e) { out << e; });
        return out;
    }
    readFolder(key, [&out](const char* e) { out << QFile::decodeName(e); });
    return out;
}

QStringList saveTemporariesIn(const QString& folder, const QString& fileName) {
    const QString key = folderKey(folder);
    const QDir dir(key);
    const QString prefix = fileName + saveTemporaryMark();
    QStringList out;
    if (t_listings) {
        if (const KeptFolder* f = kept(key))
            for (const QString& t : f->temporaries)
                if (t.size() > prefix.size() && t.startsWith(prefix))
                    out << dir.filePath(t);
    } else {
        const QByteArray p = QFile::encodeName(prefix);
        readFolder(key, [&](const char* e) {
            if (std::strncmp(e, p.constData(), std::size_t(p.size())) == 0 && e[p.size()] != 0)
                out << dir.filePath(QFile::decodeName(e));
        });
    }
    out.sort();
    return out;
}

FolderChange::FolderChange(const QString& folder) {
    if (!t_listings)
        return;
    const QString key = folderKey(folder);
    const auto it = t_listings->folders.find(key);
    if (it == t_listings->folders.end())
        return;
    // Changed by another since it was read: read again when next asked.
    if (!(stampOf(key) == it->stamp)) {
        t_listings->folders.erase(it);
        return;
    }
    m_key = key;
}

FolderChange::~FolderChange() {
    if (m_key.isEmpty() || !t_listings)
        return;
    const auto it = t_listings->folders.find(m_key);
    if (it == t_listings->folders.end())
        return;
    const Stamp now = stampOf(m_key);
    if (now.ok)
        it->stamp = now;
    else
        t_listings->folders.erase(it);
}

void FolderChange::added(const QString& name) {
    if (m_key.isEmpty() || !t_listings)
        return;
    const auto it = t_listings->folders.find(m_key);
    if (it == t_listings->folders.end())
        return;
    const QByteArray raw = QFile::encodeName(name);
    if (it->entries.contains(raw))
        return;
    it->entries.add(raw.constData(), raw.size());
    if (name.contains(saveTemporaryMark()))
        it->temporaries << name;
}

void FolderChange::removed(const QString& name) {
    if (m_key.isEmpty() || !t_listings)
        return;
    const auto it = t_listings->folders.find(m_key);
    if (it == t_listings->folders.end())
        return;
    it->entries.remove(QFile::encodeName(name));
    it->temporaries.removeAll(name);
}

qint64 folderReadsSoFar() { return t_reads; }

} // namespace qm
