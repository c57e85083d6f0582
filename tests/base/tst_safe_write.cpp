// Whole-file rewrites: a save killed at any moment leaves the old file or the new one, and the
// temporary file it leaves behind goes at the next save of that file, unless a live writer
// still holds it. A set of files written together changes only when every file is written.
#include "base/qep_error.h"
#include "base/safe_write.h"
#include "base/text_file.h"
#include <QDir>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>

using namespace qm;

class TestSafeWrite : public QObject {
    Q_OBJECT
    static QByteArray readAllOf(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    static void writeAllOf(const QString& path, const QByteArray& b) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(b);
    }
    static QByteArray crLfLines(const QString& text, int n) {
        QByteArray out;
        for (int i = 0; i < n; ++i)
            out += QStringLiteral("%1, line %2\r\n").arg(text).arg(i).toLatin1();
        return out;
    }

private slots:
    void leftoverOfAKilledSaveGoesAtTheNextSave() {
        QTemporaryDir dir;
        const QString p = dir.filePath(QStringLiteral("COURSE.L98"));
        writeAllOf(p, "old\r\n");
        // One leftover of a save that was killed, one of a save still writing on another machine.
        const QString dead = p + QStringLiteral(".qmtmp-deadbeef");
        const QString live = p + QStringLiteral(".qmtmp-livewrit");
        writeAllOf(dead, "half a fi");
        writeAllOf(live, "being writ");
        QProcess holder;
        holder.start(QStringLiteral(LOCK_HOLDER), {live, QStringLiteral("1"), QStringLiteral("1")});
        QVERIFY(holder.waitForStarted());
        QVERIFY(holder.waitForReadyRead(10000));
        QCOMPARE(holder.readLine().trimmed(), QByteArray("locked"));
        QCOMPARE(leftoverTemporaryFiles(p).size(), 2);

        writeTextLines(p, {QStringLiteral("new")});
        QCOMPARE(readAllOf(p), QByteArray("new\r\n"));
        QCOMPARE(leftoverTemporaryFiles(p), QStringList{live});
        // Another file's leftovers are not this save's business.
        writeAllOf(dir.filePath(QStringLiteral("HOMEROOM.L98.qmtmp-deadbeef")), "x");
        writeTextLines(p, {QStringLiteral("newer")});
        QVERIFY(QFile::exists(dir.filePath(QStringLiteral("HOMEROOM.L98.qmtmp-deadbeef"))));

        holder.write("\n");
        holder.closeWriteChannel();
        QVERIFY(holder.waitForFinished(10000));
        writeTextLines(p, {QStringLiteral("newest")});
        QVERIFY(leftoverTemporaryFiles(p).isEmpty());
    }

    void killedSavesLeaveOldOrNewFile() {
        QTemporaryDir dir;
        const QString p = dir.filePath(QStringLiteral("TEACHERS.L98"));
        const QByteArray first = crLfLines(QStringLiteral("first version"), 2000);
        const QByteArray second = crLfLines(QStringLiteral("second version"), 3000);
        constexpr int kKills = 40;
        int leftAfterKill = 0;
        for (int k = 0; k < kKills; ++k) {
            QProcess saver;
            saver.start(QStringLiteral(SAVE_LOOP), {p});
            QVERIFY(saver.waitForStarted());
            QVERIFY(saver.waitForReadyRead(20000));
            QTest::qSleep(QRandomGenerator::global()->bounded(40));
            ::kill(pid_t(saver.processId()), SIGKILL);
            QVERIFY(saver.waitForFinished(10000));
            const QByteArray now = readAllOf(p);
            QVERIFY2(now == first || now == second, qPrintable(QStringLiteral("kill %1 left %2 bytes").arg(k).arg(now.size())));
            leftAfterKill += int(leftoverTemporaryFiles(p).size());
        }
        qInfo("%d kills of a saving process: the file was whole after each, %d temporary files left behind", kKills,
              leftAfterKill);
        writeTextLines(p, {QStringLiteral("after")});
        QVERIFY(leftoverTemporaryFiles(p).isEmpty());
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("TEACHERS.L98")});
    }

    void setChangesOnlyWhenEveryFileIsWritten() {
        QTemporaryDir dir;
        const QString a = dir.filePath(QStringLiteral("ADAMS.G98")), b = dir.filePath(QStringLiteral("BELL.G98"));
        writeAllOf(a, "old a");
        QVERIFY(QDir().mkpath(b)); // a folder where the second file belongs
        {
            PendingWrite first(a, "new a");
            QCOMPARE(readAllOf(a), QByteArray("old a")); // not yet
            try {
                PendingWrite second(b, "new b");
                QFAIL("a folder taken for a file");
            } catch (const QepError& e) {
                QCOMPARE(e.number(), 75);
                QVERIFY(e.description().contains(QStringLiteral("BELL.G98")));
            }
        } // dropped without commit
        QCOMPARE(readAllOf(a), QByteArray("old a"));
        QVERIFY(leftoverTemporaryFiles(a).isEmpty());
        PendingWrite again(a, "new a");
        again.commit();
        QCOMPARE(readAllOf(a), QByteArray("new a"));
    }

    void permissionsOfTheOldFileStay() {
        QTemporaryDir dir;
        const QString p = dir.filePath(QStringLiteral("QEP.DAT"));
        writeAllOf(p, "x");
        QFile::setPermissions(p, QFile::ReadOwner | QFile::WriteOwner);
        writeFileWhole(p, "y");
        QCOMPARE(QFile::permissions(p) & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());
        QCOMPARE(readAllOf(p), QByteArray("y"));
    }
};

QTEST_MAIN(TestSafeWrite)
#include "tst_safe_write.moc"
