#pragma once
// What every test shares: its own data folder in a temporary directory made the start folder,
// its own settings folder, a fresh program state, and scripted answers to every question.
#include "platform/prompts.h"
#include "platform/settings_store.h"
#include "shell/error_screen.h"
#include "shell/globals.h"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QColor>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <cstdio>

namespace qm::test {

class Sandbox {
public:
    Sandbox() : m_oldCwd(QDir::currentPath()) {
        QVERIFY_SANDBOX(m_dir.isValid());
        resetProgramState();
        resetErrorRetryCount();
        setRetryWaitMilliseconds(0);
        SettingsStore::setFolder(m_dir.filePath(QStringLiteral(".settings")));
        QDir::setCurrent(m_dir.path());
        qep().StartFolder = m_dir.path();
    }
    ~Sandbox() {
        QDir::setCurrent(m_oldCwd);
        SettingsStore::setFolder(QString());
    }
    QString path(const QString& name = {}) const { return name.isEmpty() ? m_dir.path() : m_dir.filePath(name); }
    void writeBytes(const QString& name, const QByteArray& bytes) const {
        QFile f(path(name));
        QDir().mkpath(QFileInfo(f).absolutePath());
        if (f.open(QIODevice::WriteOnly))
            f.write(bytes);
    }
    QByteArray readBytes(const QString& name) const {
        QFile f(path(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    ScriptedPrompts prompts;

private:
    static void QVERIFY_SANDBOX(bool ok) { if (!ok) qFatal("no temporary folder"); }
    QTemporaryDir m_dir;
    QString m_oldCwd;
};

// The folder of checked-in fixtures and expected files.
inline QString fixturePath(const QString& relative) {
    return QString::fromLocal8Bit(qgetenv("QM_SOURCE_DIR")) + QStringLiteral("/tests/") + relative;
}

// A screen's picture, kept in the folder QM_SCREENSHOT_DIR names (nothing when it is not set).
inline void keepScreenShot(QWidget* w, const QString& name) {
    const QString keep = qEnvironmentVariable("QM_SCREENSHOT_DIR");
    if (keep.isEmpty())
        return;
    w->show();
    QCoreApplication::processEvents();
    w->grab().save(keep + u'/' + name + QStringLiteral(".png"));
}

// The contrast of two colours as the web's accessibility guide measures it, from 1 (none) to
// 21 (black on white); text reads from 4.5 on.
inline double contrastRatio(const QColor& a, const QColor& b) {
    const auto luminance = [](const QColor& c) {
        const auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
    };
    const double x = luminance(a), y = luminance(b);
    return (std::max(x, y) + 0.05) / (std::min(x, y) + 0.05);
}

// Another machine rewrites a file whole, as a pack and sort does: a new copy of its bytes is
// renamed over its name, so a file held open here is left holding the old copy.
inline bool replaceFileByRename(const QString& path) {
    QFile old(path);
    if (!old.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = old.readAll();
    const QString fresh = path + QStringLiteral(".new");
    QFile f(fresh);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        return false;
    f.close();
    return std::rename(QFile::encodeName(fresh).constData(), QFile::encodeName(path).constData()) == 0;
}

// The text file's message at a run's end, which names the file: "Document printed to file
// /path/QEPOUT.DOC."; how many of the texts are one.
inline bool saysPrintedToFile(const QString& text) { return text.startsWith(QLatin1String("Document printed to file")); }
inline int printedToFileCount(const QStringList& texts) { return int(std::count_if(texts.begin(), texts.end(), saysPrintedToFile)); }

} // namespace qm::test
