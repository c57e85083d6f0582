#pragma once
// Kill runs of multi-file saves: a child process runs one save and is killed at the n-th step
// its commit record (or the save itself) passes (QM_KILL_AT_STEP, see saveStepReached), for
// n = 1, 2, ... until a run ends by itself. After each kill the folder is opened as the next
// start opens it, and must then hold exactly what it held before the save or exactly what a
// save that was not killed leaves. With `elsewhere`, the killed folder is moved to another path
// before it is opened (as another machine reaches the share under its own mount point), and the
// files the save changes are put back at the old path as they were before it: nothing may touch
// them, nor add any file there. With `share`, the save runs on one machine of the share and the
// folder is opened by another, each through its own mount.
#include "base/commit_record.h"
#include "fuse_share.h"
#include <QCryptographicHash>
#include <QDirIterator>
#include <QMap>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <functional>

namespace qm::test {

// Every file under the folder by its relative name, with a digest of its bytes; the folders of
// commit records are left out (an empty one, or one holding the folder's mark, stays behind).
inline QMap<QString, QByteArray> folderContents(const QString& folder) {
    QMap<QString, QByteArray> out;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString rel = QDir(folder).relativeFilePath(path);
        if (rel.startsWith(QStringLiteral(".qmsaves/")) || rel.contains(QStringLiteral("/.qmsaves/")))
            continue;
        QFile f(path);
        out.insert(rel, f.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha1)
                                                    : QByteArray("unreadable"));
    }
    return out;
}

struct KillRunFigures {
    int kills = 0;   // runs killed before their end
    int before = 0;  // folders wholly as before the save
    int after = 0;   // folders wholly as after it
    int mixed = 0;   // anything else
    int finishedByOpen = 0; // opens that said they finished a save
    int outsideTouched = 0; // runs where the copy at the old path changed (elsewhere)
    QStringList mixedFiles; // for the failure message: the files that differed
    QString summary() const {
        return QStringLiteral("%1 kills: %2 before, %3 after, %4 mixed (%5 finished on the next open)%6")
            .arg(kills).arg(before).arg(after).arg(mixed).arg(finishedByOpen)
            .arg(outsideTouched ? QStringLiteral(", the old path touched %1 times").arg(outsideTouched) : QString());
    }
};

struct KillRun {
    QString program;                                         // the child that runs the save
    std::function<QStringList(const QString& folder)> args;  // its arguments for a folder
    std::function<void(const QString& folder)> prepare;      // fills a fresh folder
    QString root = {};                                       // the folder settled on open, under the folder
    // At most this many kills, spread evenly over the save's steps (the child prints "steps N"
    // when it was not killed); QM_KILL_RUN_KILLS in the environment overrides it.
    int maxKills = 40;
    // Settles the folder as the next open does; true when it said a save was finished.
    std::function<bool(const QString& folder)> open = {};
    bool elsewhere = false;
    const FuseShare* share = nullptr; // two machines
};

namespace detail {
inline QStringList differing(const QMap<QString, QByteArray>& a, const QMap<QString, QByteArray>& b) {
    QStringList out;
    for (auto it = a.cbegin(); it != a.cend(); ++it)
        if (b.value(it.key()) != it.value())
            out << it.key();
    for (auto it = b.cbegin(); it != b.cend(); ++it)
        if (!a.contains(it.key()))
            out << it.key();
    return out;
}

// Runs the child on the folder, killed at step n (0: not at all). True when it was killed.
inline bool runChild(const KillRun& run, const QString& folder, int n, QString* output = nullptr) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QM_KILL_AT_STEP"), QString::number(n));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(folder);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(run.program, run.args(folder));
    if (!p.waitForStarted(20000) || !p.waitForFinished(300000))
        qFatal("the save child did not run: %s", qPrintable(run.program));
    if (output)
        *output = QString::fromLocal8Bit(p.readAll());
    return p.exitStatus() == QProcess::CrashExit;
}

// The steps to kill at: all of 1..total, or `kills` of them spread evenly with both ends.
inline QList<int> stepsToKill(int total, int kills) {
    QList<int> out;
    if (total <= kills || kills < 2) {
        for (int n = 1; n <= total; ++n)
            out << n;
        return out;
    }
    for (int i = 0; i < kills; ++i) {
        const int n = 1 + int(qint64(i) * (total - 1) / (kills - 1));
        if (out.isEmpty() || out.last() != n)
            out << n;
    }
    return out;
}
} // namespace detail

// Runs the kill run. A child that cannot run or crashes unkilled ends the test program.
inline KillRunFigures killAtEveryStep(const KillRun& run) {
    KillRunFigures fig;
    QTemporaryDir beforeDir, afterDir;
    run.prepare(beforeDir.path());
    run.prepare(afterDir.path());
    const QMap<QString, QByteArray> before = folderContents(beforeDir.path());
    QString out;
    if (detail::runChild(run, afterDir.path(), 0, &out))
        qFatal("the save crashed without being killed: %s", qPrintable(out));
    const QMap<QString, QByteArray> after = folderContents(afterDir.path());
    const qsizetype at = out.lastIndexOf(QStringLiteral("steps "));
    const int total = at < 0 ? 0 : out.mid(at + 6).trimmed().toInt();
    if (before == after || total == 0)
        qFatal("the save changed nothing or gave no steps: %s", qPrintable(out));
    const int kills = qEnvironmentVariableIsSet("QM_KILL_RUN_KILLS") ? qEnvironmentVariableIntValue("QM_KILL_RUN_KILLS") : run.maxKills;

    for (const int n : detail::stepsToKill(total, kills)) {
        QTemporaryDir parent;
        const QString school = QStringLiteral("/kill%1/school").arg(n);
        const QString killed = run.share ? run.share->machine(1) + school : parent.filePath(QStringLiteral("school"));
        QDir().mkpath(killed);
        run.prepare(killed);
        if (!detail::runChild(run, killed, n, &out))
            qFatal("the save was not killed at step %d of %d: %s", n, total, qPrintable(out));
        ++fig.kills;
        QString opened = run.share ? run.share->machine(2) + school : killed;
        QMap<QString, QByteArray> decoy;
        if (run.elsewhere) {
            opened = parent.filePath(QStringLiteral("mounted elsewhere/school"));
            QDir().mkpath(QFileInfo(opened).absolutePath());
            if (!QDir().rename(killed, opened))
                qFatal("the killed folder could not be moved");
            for (const QString& rel : detail::differing(before, after)) {
                if (!before.contains(rel))
                    continue;
                QDir().mkpath(QFileInfo(QDir(killed).filePath(rel)).absolutePath());
                QFile::copy(QDir(beforeDir.path()).filePath(rel), QDir(killed).filePath(rel));
            }
            QDir().mkpath(killed);
            decoy = folderContents(killed);
        }
        bool said = false;
        if (run.open) {
            said = run.open(opened);
        } else {
            const SettleReport r = settleInterruptedSaves(run.root.isEmpty() ? opened : QDir(opened).filePath(run.root));
            said = !r.finished.isEmpty();
        }
        fig.finishedByOpen += said ? 1 : 0;
        if (run.elsewhere && folderContents(killed) != decoy) {
            ++fig.outsideTouched;
            fig.mixedFiles << QStringLiteral("step %1: the old path was touched").arg(n);
        }
        const QMap<QString, QByteArray> now = folderContents(opened);
        if (now == before) {
            ++fig.before;
        } else if (now == after) {
            ++fig.after;
        } else {
            ++fig.mixed;
            fig.mixedFiles << QStringLiteral("step %1: %2").arg(n).arg(detail::differing(now, after).join(u' '));
        }
    }
    return fig;
}

} // namespace qm::test
