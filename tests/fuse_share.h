#pragma once
// A share as an office's machines mount it, for tests and benchmarks: a folder of the test's own
// shown through bindfs (a FUSE file system) at a mount of its own for each machine, with the
// locks taken through a mount passed down to the folder (where every machine sees them) or kept
// to the mount (as on a share that passes none between machines). Each mount shows every change
// at once, as a share without a cache of names and stamps does. Where this machine has no FUSE,
// no bindfs or may not mount, whyNot() says so and the test skips by name.
#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <sys/vfs.h>

namespace qm::test {

class FuseShare {
public:
    enum class Locks { Passed, NotPassed };
    enum class Access { ReadWrite, ReadOnly }; // how the machines mount it

    explicit FuseShare(int machines, Locks locks = Locks::Passed, Access access = Access::ReadWrite) {
        const QString bindfs = QStandardPaths::findExecutable(QStringLiteral("bindfs"));
        if (!QFileInfo::exists(QStringLiteral("/dev/fuse"))) {
            m_whyNot = QStringLiteral("no FUSE on this machine (/dev/fuse is missing)");
            return;
        }
        if (bindfs.isEmpty()) {
            m_whyNot = QStringLiteral("no bindfs on this machine (scripts/deps installs it)");
            return;
        }
        // Open to every user: a second user of the share reaches its folder.
        QFile::setPermissions(m_dir.path(), QFile::Permissions(0x7777));
        QDir().mkpath(folder());
        QFile::setPermissions(folder(), QFile::Permissions(0x7755));
        for (int i = 1; i <= machines; ++i) {
            const QString point = m_dir.filePath(QStringLiteral("machine%1").arg(i));
            QDir().mkpath(point);
            QStringList args{QStringLiteral("-o"), QStringLiteral("attr_timeout=0,entry_timeout=0,negative_timeout=0")};
            if (access == Access::ReadOnly)
                args << QStringLiteral("-o") << QStringLiteral("ro");
            if (locks == Locks::Passed)
                args << QStringLiteral("--multithreaded") << QStringLiteral("--enable-lock-forwarding");
            args << folder() << point;
            QProcess mount;
            mount.setProcessChannelMode(QProcess::MergedChannels);
            mount.start(bindfs, args);
            struct statfs fs {};
            if (!mount.waitForFinished(20000) || mount.exitCode() != 0
                || ::statfs(QFile::encodeName(point).constData(), &fs) != 0 || fs.f_type != 0x65735546) {
                m_whyNot = QStringLiteral("FUSE cannot be mounted here: %1").arg(QString::fromLocal8Bit(mount.readAll()).trimmed());
                return;
            }
            m_mounts << point;
        }
    }
    ~FuseShare() {
        for (const QString& point : std::as_const(m_mounts))
            QProcess::execute(QStringLiteral("fusermount3"), {QStringLiteral("-u"), QStringLiteral("-z"), point});
    }
    FuseShare(const FuseShare&) = delete;
    FuseShare& operator=(const FuseShare&) = delete;

    bool ok() const { return m_whyNot.isEmpty(); }
    QString whyNot() const { return m_whyNot; }
    // The folder as the server holds it.
    QString folder() const { return m_dir.filePath(QStringLiteral("share")); }
    // The same folder as machine i (from 1) reaches it.
    QString machine(int i) const { return m_mounts.value(i - 1); }

private:
    QTemporaryDir m_dir;
    QStringList m_mounts;
    QString m_whyNot;
};

} // namespace qm::test
