// Saves over several files: killed at any step, the folder is wholly before or wholly after
// once it is opened again; a set another process is still saving is never touched; every step
// of a finished record can run again with the same result. And the merge that keeps another
// machine's lines when a screen writes back a file it read.
#include "base/commit_record.h"
#include "base/line_merge.h"
#include "base/qep_error.h"
#include "base/record_file.h"
#include "base/text_file.h"
#include "kill_run.h"
#include "test_support.h"
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <sys/stat.h>

using namespace qm;
using namespace qm::test;

class TestCommitRecord : public QObject {
    Q_OBJECT

    static void put(const QString& path, const QByteArray& b) {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(b);
    }
    static QByteArray get(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(missing)");
    }
    // The folder commit_child saves into.
    static void prepare(const QString& folder) {
        const QDir d(folder);
        put(d.filePath(QStringLiteral("A.L98")), "old A\r\n");
        put(d.filePath(QStringLiteral("sub/B.L98")), "old B");
        put(d.filePath(QStringLiteral("sub/C.12")), "day twelve");
        put(d.filePath(QStringLiteral("sub/C.13")), "day thirteen");
        put(d.filePath(QStringLiteral("E.L98")), "going");
        put(d.filePath(QStringLiteral("F.L98")), "record1-record2-record3-");
    }
    static KillRun childRun() {
        KillRun run;
        run.program = QStringLiteral(COMMIT_CHILD);
        run.args = [](const QString& folder) { return QStringList{QStringLiteral("save"), folder}; };
        run.prepare = &prepare;
        return run;
    }
    // Runs the child killed at step n (0: not killed); true when it was killed.
    static bool runChild(const QString& mode, const QString& folder, int n) {
        KillRun run = childRun();
        run.args = [mode](const QString& f) { return QStringList{mode, f}; };
        return detail::runChild(run, folder, n);
    }
    // A folder holding a whole record whose steps have not run: the child killed right after it.
    static int stepOfWholeRecord(const QString& folder) {
        // Steps: record made (1), two new files (2, 3), two links (4, 5), record whole (6).
        const int n = 6;
        runChild(QStringLiteral("save"), folder, n);
        return n;
    }

private slots:
    void cleanup() { clearWatchedSaveFolders(); }

    void aSaveLeavesEveryFileAsStaged() {
        QTemporaryDir dir;
        prepare(dir.path());
        QVERIFY(!runChild(QStringLiteral("save"), dir.path(), 0));
        const QDir d(dir.path());
        QCOMPARE(get(d.filePath(QStringLiteral("A.L98"))), QByteArray("new A\r\n"));
        QCOMPARE(get(d.filePath(QStringLiteral("sub/B.L98"))), QByteArray("b1\0\0b2\0\0", 8));
        QCOMPARE(get(d.filePath(QStringLiteral("sub/C.14"))), QByteArray("day thirteen"));
        QCOMPARE(get(d.filePath(QStringLiteral("sub/C.13"))), QByteArray("day twelve"));
        QVERIFY(!QFile::exists(d.filePath(QStringLiteral("sub/C.12"))));
        QVERIFY(!QFile::exists(d.filePath(QStringLiteral("E.L98"))));
        QCOMPARE(get(d.filePath(QStringLiteral("F.L98"))), QByteArray("record1-recxyz2-record3-past end"));
        QVERIFY(QDir(d.filePath(QStringLiteral(".qmsaves"))).isEmpty());
        QCOMPARE(folderContents(dir.path()).size(), 5);
    }

    void aKillAtAnyStepLeavesBeforeOrAfter() {
        const KillRunFigures fig = killAtEveryStep(childRun());
        qInfo("%s", qPrintable(fig.summary()));
        QVERIFY2(fig.mixed == 0, qPrintable(fig.mixedFiles.join(u'\n')));
        QVERIFY(fig.before > 0);
        QVERIFY(fig.after > 0);
        QCOMPARE(fig.finishedByOpen, fig.after - 1); // the last kill is after the record went
    }

    // Another user of a shared folder gets what the umask gives, never a world-writable file.
    void permissionsFollowTheUmaskOrTheReplacedFile() {
        QTemporaryDir dir;
        const mode_t was = ::umask(022);
        const QString kept = dir.filePath(QStringLiteral("KEPT.L98"));
        put(kept, "old");
        QVERIFY(::chmod(QFile::encodeName(kept).constData(), 0600) == 0);
        {
            CommitRecord set(dir.path());
            set.writeFile(dir.filePath(QStringLiteral("NEW.L98")), "new");
            set.writeFile(kept, "replaced");
            set.commit();
        }
        ::umask(was);
        struct stat st {};
        QVERIFY(::stat(QFile::encodeName(dir.filePath(QStringLiteral("NEW.L98"))).constData(), &st) == 0);
        QCOMPARE(st.st_mode & 0777, mode_t(0644));
        QVERIFY(::stat(QFile::encodeName(kept).constData(), &st) == 0);
        QCOMPARE(st.st_mode & 0777, mode_t(0600));
        QCOMPARE(get(kept), QByteArray("replaced"));
    }

    void aSetDroppedBeforeCommitChangesNothing() {
        QTemporaryDir dir;
        prepare(dir.path());
        const auto before = folderContents(dir.path());
        {
            CommitRecord set(dir.path());
            set.writeFile(dir.filePath(QStringLiteral("A.L98")), "never");
            set.moveFile(dir.filePath(QStringLiteral("sub/C.12")), dir.filePath(QStringLiteral("sub/C.20")));
        }
        QCOMPARE(folderContents(dir.path()), before);
        QVERIFY(QDir(dir.filePath(QStringLiteral(".qmsaves"))).isEmpty());
    }

    void aMoveOfAMissingFileIsRefusedAtOnce() {
        QTemporaryDir dir;
        CommitRecord set(dir.path());
        try {
            set.moveFile(dir.filePath(QStringLiteral("nothing.1")), dir.filePath(QStringLiteral("nothing.2")));
            QFAIL("moved a missing file");
        } catch (const QepError& e) {
            QCOMPARE(e.number(), int(err::FileNotFound));
        }
    }

    // A file moved on through a name that never existed before the set (as days shift twice).
    void aMovedFileMovesOnFromItsNewName() {
        QTemporaryDir dir;
        QFile f(dir.filePath(QStringLiteral("D.40")));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("day forty");
        f.close();
        CommitRecord set(dir.path());
        set.moveFile(dir.filePath(QStringLiteral("D.40")), dir.filePath(QStringLiteral("D.41")));
        set.moveFile(dir.filePath(QStringLiteral("D.41")), dir.filePath(QStringLiteral("D.39")));
        set.commit();
        QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("D.40"))));
        QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("D.41"))));
        QFile moved(dir.filePath(QStringLiteral("D.39")));
        QVERIFY(moved.open(QIODevice::ReadOnly));
        QCOMPARE(moved.readAll(), QByteArray("day forty"));
    }

    // Settling may itself be killed at any of its steps; settling again gives the same folder.
    void aSettleKilledAtAnyStepIsFinishedByTheNext() {
        QTemporaryDir afterDir;
        prepare(afterDir.path());
        runChild(QStringLiteral("save"), afterDir.path(), 0);
        const auto after = folderContents(afterDir.path());
        int kills = 0;
        for (int n = 1; n < 50; ++n) {
            QTemporaryDir dir;
            prepare(dir.path());
            stepOfWholeRecord(dir.path());
            if (!runChild(QStringLiteral("settle"), dir.path(), n))
                break;
            ++kills;
            const SettleReport r = settleInterruptedSaves(dir.path());
            QVERIFY(!r.finished.isEmpty());
            QCOMPARE(folderContents(dir.path()), after);
        }
        QVERIFY(kills >= 3);
    }

    void aSetStillBeingSavedIsLeftAlone() {
        QTemporaryDir dir;
        prepare(dir.path());
        stepOfWholeRecord(dir.path());
        const QStringList records = QDir(dir.filePath(QStringLiteral(".qmsaves"))).entryList(QDir::Files | QDir::Hidden);
        QCOMPARE(records.size(), 1);
        const auto stopped = folderContents(dir.path());

        // Another machine holds the record: as if its save were still running.
        QProcess holder;
        holder.start(QStringLiteral(LOCK_HOLDER), {dir.filePath(QStringLiteral(".qmsaves/") + records[0]), QStringLiteral("1"),
                                                   QStringLiteral("1")});
        QVERIFY(holder.waitForStarted());
        QVERIFY(holder.waitForReadyRead(10000));
        QCOMPARE(holder.readLine().trimmed(), QByteArray("locked"));

        const SettleReport busy = settleInterruptedSaves(dir.path());
        QCOMPARE(busy.busy, 1);
        QVERIFY(busy.finished.isEmpty());
        QCOMPARE(folderContents(dir.path()), stopped);
        // A reader of a file the set is changing waits; one of another file does not.
        watchSaveFolder(dir.path());
        try {
            readTextLines(dir.filePath(QStringLiteral("A.L98")));
            QFAIL("read a file another machine is saving");
        } catch (const QepError& e) {
            QCOMPARE(e.number(), int(err::FileInUse));
        }
        put(dir.filePath(QStringLiteral("other.txt")), "x\r\n");
        QCOMPARE(readTextLines(dir.filePath(QStringLiteral("other.txt"))), QStringList{QStringLiteral("x")});

        holder.write("\n");
        holder.closeWriteChannel();
        QVERIFY(holder.waitForFinished(10000));
        // The holder gone, the next reader finishes the set before it reads.
        QCOMPARE(readTextLines(dir.filePath(QStringLiteral("A.L98"))), QStringList{QStringLiteral("new A")});
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("E.L98"))));
    }

    void aRecordLockedElsewhereStopsTheSetBeforeAnythingChanges() {
        QTemporaryDir dir;
        prepare(dir.path());
        const auto before = folderContents(dir.path());
        QProcess holder;
        holder.start(QStringLiteral(LOCK_HOLDER), {dir.filePath(QStringLiteral("F.L98")), QStringLiteral("8"), QStringLiteral("2")});
        QVERIFY(holder.waitForStarted());
        QVERIFY(holder.waitForReadyRead(10000));
        QString out;
        QVERIFY(!runChild(QStringLiteral("save"), dir.path(), 0));
        QCOMPARE(folderContents(dir.path()), before);
        QVERIFY(QDir(dir.filePath(QStringLiteral(".qmsaves"))).isEmpty());
        holder.write("\n");
        holder.closeWriteChannel();
        QVERIFY(holder.waitForFinished(10000));
    }

    // Lines as letters: "abc" is the list a, b, c. A capital is an edit of its small letter.
    void mergeKeepsBothMachinesWork_data() {
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("mine");
        QTest::addColumn<QString>("theirs");
        QTest::addColumn<QString>("merged");
        QTest::addColumn<QString>("notApplied");
        QTest::newRow("nobody else saved") << "abc" << "aBc" << "abc" << "aBc" << "";
        QTest::newRow("they added, I edited") << "abc" << "aBc" << "abcde" << "aBcde" << "";
        QTest::newRow("they served one, I edited another") << "abcd" << "aBcd" << "abd" << "aBd" << "";
        QTest::newRow("they served the one I edited") << "abcd" << "aBcd" << "acd" << "acd" << "B";
        QTest::newRow("they changed the one I edited") << "abc" << "aBc" << "aXc" << "acX" << "B";
        QTest::newRow("we both removed one") << "abc" << "ac" << "ac" << "ac" << "";
        QTest::newRow("I inserted, they appended") << "ab" << "axb" << "aby" << "axby" << "";
        QTest::newRow("I removed, they added") << "abc" << "c" << "abcz" << "cz" << "";
        QTest::newRow("duplicates: they served one of two") << "aab" << "aaB" << "ab" << "aB" << "";
        QTest::newRow("a new file on both") << "" << "ab" << "cd" << "abcd" << "";
    }
    void mergeKeepsBothMachinesWork() {
        QFETCH(QString, base);
        QFETCH(QString, mine);
        QFETCH(QString, theirs);
        QFETCH(QString, merged);
        QFETCH(QString, notApplied);
        auto lines = [](const QString& s) {
            QStringList l;
            for (QChar c : s)
                l << QString(c);
            return l;
        };
        const LineMerge m = mergeLines(lines(base), lines(mine), lines(theirs));
        QCOMPARE(m.lines.join(QString()), merged);
        QCOMPARE(m.notApplied.join(QString()), notApplied);
        QCOMPARE(m.othersChanged, base != theirs);
    }

    // The caller's own lock on a record stays the caller's after the set.
    void aRecordTheCallerHoldsStaysLocked() {
        QTemporaryDir dir;
        prepare(dir.path());
        RecordFile f(dir.filePath(QStringLiteral("F.L98")), 8);
        f.lock(1);
        {
            CommitRecord set(dir.path());
            set.writeBytes(f, 1, 0, "ABC");
            set.writeBytes(f, 3, 0, "DEF");
            set.commit();
        }
        QVERIFY(f.isLocked(1));
        QVERIFY(!f.isLocked(3));
        QCOMPARE(get(dir.filePath(QStringLiteral("F.L98"))), QByteArray("ABCord1-record2-DEFord3-"));
    }

    // A record file another machine replaced whole after it was opened here: the bytes would go
    // into the old copy, so the set stops before anything changes, its locks let go.
    void aFileReplacedWholeTakesNoBytes_data() {
        QTest::addColumn<bool>("callerHoldsTheLock");
        QTest::newRow("the set takes the lock") << false;
        QTest::newRow("the caller holds it") << true;
    }
    void aFileReplacedWholeTakesNoBytes() {
        QFETCH(bool, callerHoldsTheLock);
        QTemporaryDir dir;
        prepare(dir.path());
        const QString path = dir.filePath(QStringLiteral("F.L98"));
        RecordFile f(path, 8);
        if (callerHoldsTheLock)
            f.lock(1);
        QVERIFY(replaceFileByRename(path));
        const auto before = folderContents(dir.path());
        try {
            CommitRecord set(dir.path());
            set.writeFile(dir.filePath(QStringLiteral("A.L98")), "new A\r\n");
            set.writeBytes(f, 1, 0, "ABC");
            set.commit();
            QFAIL("the set wrote into a replaced file");
        } catch (const QepError& e) {
            QCOMPARE(e.number(), 75);
        }
        QCOMPARE(folderContents(dir.path()), before);
        QCOMPARE(get(path), QByteArray("record1-record2-record3-"));
        QCOMPARE(f.read(1), QByteArray("record1-")); // nor into the old copy
        QCOMPARE(f.isLocked(1), callerHoldsTheLock);
    }
};

QTEST_GUILESS_MAIN(TestCommitRecord)
#include "tst_commit_record.moc"
