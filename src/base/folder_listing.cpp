#include "base/folder_listing.h"
#include <QDir>
#include <QFile>
#include <QHash>
#include <QMultiHash>
#include <cstring>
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

struct KeptFolder {
    Stamp stamp;
    QMultiHash<QString, QString> byFolded; // case-folded entry, entry
    QStringList temporaries;               // the entries holding the mark
};

struct Listings {
    QHash<QString, KeptFolder> folders; // by absolute path
};

thread_local int t_scopes = 0;
thread_local Listings* t_listings = nullptr;
thread_local qint64 t_reads = 0;

// What a save's one reading of its folder saw of the temporary files there.
struct SaveReading {
    QString key;
    Stamp stamp;
    QStringList temporaries;
};
thread_local int t_saves = 0;
thread_local SaveReading* t_saveReading = nullptr;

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
        const QString name = QFile::decodeName(e);
        f.byFolded.insert(name.toCaseFolded(), name);
        if (name.contains(saveTemporaryMark()))
            f.temporaries << name;
    });
    return read ? &*folders.insert(key, std::move(f)) : nullptr;
}

bool isAscii(const char* s, qsizetype n) {
    for (qsizetype i = 0; i < n; ++i)
        if (static_cast<unsigned char>(s[i]) >= 0x80)
            return false;
    return true;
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

OneFolderReadPerSave::OneFolderReadPerSave() {
    if (t_saves++ == 0)
        t_saveReading = new SaveReading;
}

OneFolderReadPerSave::~OneFolderReadPerSave() {
    if (--t_saves == 0) {
        delete t_saveReading;
        t_saveReading = nullptr;
    }
}

QString saveTemporaryMark() { return QStringLiteral(".qmtmp-"); }

QString folderEntryMatching(const QString& folder, const QString& name) {
    if (name.isEmpty())
        return {};
    const QString key = folderKey(folder);
    const QString folded = name.toCaseFolded();
    QString best;
    const auto consider = [&](const QString& entry) {
        if (best.isEmpty() || entry < best)
            best = entry;
    };
    if (t_listings) {
        if (const KeptFolder* f = kept(key))
            for (auto [it, end] = f->byFolded.equal_range(folded); it != end; ++it)
                consider(*it);
        return best;
    }
    // Read once, with nothing kept: a name of another length is passed over without decoding.
    const QByteArray wanted = QFile::encodeName(name);
    const bool wantedAscii = isAscii(wanted.constData(), wanted.size());
    SaveReading* seen = nullptr;
    if (t_saves > 0) {
        t_saveReading->key = key;
        t_saveReading->stamp = stampOf(key);
        t_saveReading->temporaries.clear();
        seen = t_saveReading;
    }
    const bool read = readFolder(key, [&](const char* e) {
        const qsizetype n = qsizetype(std::strlen(e));
        if (seen && holdsMark(e, std::size_t(n)))
            seen->temporaries << QFile::decodeName(e);
        if (wantedAscii && isAscii(e, n) && (n != wanted.size() || !asciiSameButCase(e, wanted.constData(), n)))
            return;
        const QString entry = QFile::decodeName(e);
        if (entry.toCaseFolded() == folded)
            consider(entry);
    });
    if (seen && !read)
        seen->key.clear();
    return best;
}

QStringList folderEntries(const QString& folder) {
    const QString key = folderKey(folder);
    QStringList out;
    if (t_listings) {
        if (const KeptFolder* f = kept(key))
            out = f->byFolded.values();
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
    } else if (t_saves > 0 && t_saveReading->key == key && t_saveReading->stamp == stampOf(key)) {
        for (const QString& t : t_saveReading->temporaries)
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
    const QString folded = name.toCaseFolded();
    for (auto [e, end] = it->byFolded.equal_range(folded); e != end; ++e)
        if (*e == name)
            return;
    it->byFolded.insert(folded, name);
    if (name.contains(saveTemporaryMark()))
        it->temporaries << name;
}

void FolderChange::removed(const QString& name) {
    if (m_key.isEmpty() || !t_listings)
        return;
    const auto it = t_listings->folders.find(m_key);
    if (it == t_listings->folders.end())
        return;
    it->byFolded.remove(name.toCaseFolded(), name);
    it->temporaries.removeAll(name);
}

qint64 folderReadsSoFar() { return t_reads; }

} // namespace qm
