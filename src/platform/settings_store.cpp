/*
 * Reads and writes small text settings through one QSettings object per application, opened on
 * first use and kept until the folder changes. Each access goes through store() for the object and
 * fullKey() for the stored spelling of section and key, and then works on that full key. Changes
 * are synced at once, so the file is current after each save or removal. The folder and the open
 * objects are statics shared by all callers, without a lock.
 */
#include "platform/settings_store.h"
#include "base/runtime_numbers.h"
#include <QDir>
#include <QSettings>
#include <QStandardPaths>
#include <memory>
#include <map>

namespace qm {
namespace {
QString& folderRef() {
    static QString f;
    return f;
}

// Keyed by the upper-case application name, so "qep32" and "QEP32" share one object; the spelling
// used first names the file.
std::map<QString, std::unique_ptr<QSettings>>& stores() {
    static std::map<QString, std::unique_ptr<QSettings>> s;
    return s;
}

// The reference holds until setFolder() clears the map, so it must not be kept across that call.
QSettings& store(const QString& application) {
    const QString key = application.toUpper();
    auto& all = stores();
    auto it = all.find(key);
    if (it == all.end()) {
        QDir().mkpath(SettingsStore::folder());
        auto s = std::make_unique<QSettings>(QDir(SettingsStore::folder()).filePath(application + QStringLiteral(".ini")),
                                             QSettings::IniFormat);
        it = all.emplace(key, std::move(s)).first;
    }
    return *it->second;
}

// The stored spelling of a section or key that matches without regard to letter case.
QString matchName(const QStringList& names, const QString& wanted) {
    for (const QString& n : names)
        if (n.compare(wanted, Qt::CaseInsensitive) == 0)
            return n;
    return wanted;
}

// QSettings may tell letter case apart, depending on the platform, so the names are matched here:
// with "Screens/Left" stored, "screens" and "LEFT" give "Screens/Left". A name not yet stored
// keeps the caller's spelling. Each beginGroup() needs its endGroup(), since the key returned is
// resolved from the root.
QString fullKey(QSettings& s, const QString& section, const QString& key) {
    s.beginGroup(QString());
    const QString sec = matchName(s.childGroups(), section);
    s.endGroup();
    s.beginGroup(sec);
    const QString k = matchName(s.childKeys(), key);
    s.endGroup();
    return sec + u'/' + k;
}
} // namespace

// The open objects belong to files in the old folder; they are written out and dropped so that the
// next access opens files in the new one. An empty folder brings back the default.
void SettingsStore::setFolder(const QString& folder) {
    for (auto& [k, s] : stores())
        s->sync();
    stores().clear();
    folderRef() = folder;
}

QString SettingsStore::folder() {
    if (folderRef().isEmpty())
        folderRef() = QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)).filePath(QStringLiteral("Quillmere"));
    return folderRef();
}

QString SettingsStore::get(const QString& application, const QString& section, const QString& key, const QString& def) {
    QSettings& s = store(application);
    const QVariant v = s.value(fullKey(s, section, key));
    // Only a key that is not stored gives the default; a stored empty text is returned as it is.
    return v.isValid() ? v.toString() : def;
}

void SettingsStore::save(const QString& application, const QString& section, const QString& key, const QString& value) {
    QSettings& s = store(application);
    const QString k = fullKey(s, section, key);
    // Every screen's load saves its position as it stands: the same value leaves the file alone.
    const QVariant now = s.value(k);
    if (now.isValid() && now.toString() == value)
        return;
    s.setValue(k, value);
    s.sync();
}

void SettingsStore::remove(const QString& application, const QString& section, const QString& key) {
    QSettings& s = store(application);
    const QString k = fullKey(s, section, key);
    if (!s.contains(k))
        return;
    s.remove(k);
    s.sync();
}

bool SettingsStore::contains(const QString& application, const QString& section, const QString& key) {
    QSettings& s = store(application);
    return s.contains(fullKey(s, section, key));
}

QString GetSetting(const QString& section, const QString& key, const QString& def) {
    return SettingsStore::get(SettingsStore::programApplication(), section, key, def);
}

void SaveSetting(const QString& section, const QString& key, const QString& value) {
    SettingsStore::save(SettingsStore::programApplication(), section, key, value);
}

// Spaces around the text and letter case do not count: " TRUE " is true, "-1" is true, "0.0" is
// false. Other text, the empty one included, returns false with ok set to false, so a caller that
// must tell the two apart has to pass ok.
bool parseTruth(const QString& text, bool* ok) {
    const QString t = text.trimmed();
    if (ok) *ok = true;
    if (t.compare(QStringLiteral("True"), Qt::CaseInsensitive) == 0) return true;
    if (t.compare(QStringLiteral("False"), Qt::CaseInsensitive) == 0) return false;
    bool isNum = false;
    const double v = t.toDouble(&isNum);
    if (isNum) return v != 0.0;
    if (ok) *ok = false;
    return false;
}

} // namespace qm
