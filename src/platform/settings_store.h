#pragma once
// The per-user settings store: small text values by application, section and key, kept in
// an INI file per application. Sections and keys match without regard to letter case.
#include <QString>

namespace qm {

class SettingsStore {
public:
    // The program's own application name for its settings.
    static QString programApplication() { return QStringLiteral("QEP32"); }

    // Where the INI files live; tests point this at a folder of their own.
    static void setFolder(const QString& folder);
    static QString folder();

    static QString get(const QString& application, const QString& section, const QString& key,
                       const QString& defaultValue = {});
    static void save(const QString& application, const QString& section, const QString& key,
                     const QString& value);
    static void remove(const QString& application, const QString& section, const QString& key);
    static bool contains(const QString& application, const QString& section, const QString& key);
};

// The program's own settings (application "QEP32").
QString GetSetting(const QString& section, const QString& key, const QString& defaultValue = {});
void SaveSetting(const QString& section, const QString& key, const QString& value);

// Yes/no values are stored as "True" or "False"; a number reads as yes when it is not 0.
// ok is false when the text is no truth value at all.
bool parseTruth(const QString& text, bool* ok = nullptr);
inline QString truthText(bool v) { return v ? QStringLiteral("True") : QStringLiteral("False"); }

} // namespace qm
