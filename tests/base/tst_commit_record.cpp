// Saves over several files: killed at any step, the folder is wholly before or wholly after
// once it is opened again; a set another process is still saving is never touched; every step
// of a finished record can run again with the same result. And the merge that keeps another
// machine's lines when a screen writes back a file it read.
#include "base/commit_record.h"
#include "base/line_merge.h"
#include "base/qep_error.h"
#include "base/record_file.h"
#include "base/record_update.h"
#include "base/text_file.h"
#include "fuse_share.h"
#include "kill_run.h"
#include "test_support.h"
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QScopeGuard>
#include <csignal>
#include <optional>
#include <sys/resource.h>
#include <sys/stat.h>

using namespace qm;
using namespace qm::test;

class TestCommitRecord : public QObject {
    Q_OBJECT
    enum { kNothingUnreadable, kFolderUnreadable, kRecordUnreadable };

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
    static QStringList recordsIn(const QString& folder, const QString& suffix) {
        return QDir(QDir(folder).filePath(QStringLiteral(".qmsaves"))).entryList({u'*' + suffix}, QDir::Files | QDir::Hidden);
    }
    // A record as a save writes it, its lines given; with a wrong check sum when asked.
    static QByteArray recordOf(const QByteArray& header, const QList<QByteArray>& lines, bool rightSum = true) {
        QByteArray r = header + '\n';
        for (const QByteArray& l : lines)
            r += l + '\n';
        QByteArray sum = QCryptographicHash::hash(r, QCryptographicHash::Sha1).toHex();
        if (!rightSum)
            sum[0] = sum[0] == '0' ? '1' : '0';
        return r + "commit\t" + sum + '\n';
    }
    // A folder with a data folder and a bills folder beside it, as commit_child "two" saves into.
    static void prepareTwoFolders(const QString& folder) {
        const QDir d(folder);
        put(d.filePath(QStringLiteral("data/SBL.L98")), "acct 1--acct 2--acct 3--");
        put(d.filePath(QStringLiteral("bills/PAYMENTS.4")), "1 5.00\r\n");
    }
    static bool settleTwoFolders(const QString& folder, SettleReport* out = nullptr) {
        watchSaveFolder(QDir(folder).filePath(QStringLiteral("data")));
        watchSaveFolder(QDir(folder).filePath(QStringLiteral("bills")));
        const SettleReport r = settleInterruptedSaves(QDir(folder).filePath(QStringLiteral("data")));
        clearWatchedSaveFolders();
        if (out)
            *out = r;
        return !r.finished.isEmpty();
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

    // Opened where it was saved, or under another path (another machine's mount point, a
    // folder moved): the same folder either way, and nothing at the old path is touched. On a
    // FUSE share, saved by one machine and opened by another, each through its own mount, which
    // passes its locks to the other or passes none.
    void aKillAtAnyStepLeavesBeforeOrAfter_data() {
        QTest::addColumn<bool>("elsewhere");
        QTest::addColumn<int>("share");
        QTest::newRow("opened where it was saved") << false << 0;
        QTest::newRow("opened under another path") << true << 0;
        QTest::newRow("opened by another machine of a FUSE share passing locks") << false << 1;
        QTest::newRow("opened by another machine of a FUSE share passing none") << false << 2;
    }
    void aKillAtAnyStepLeavesBeforeOrAfter() {
        QFETCH(bool, elsewhere);
        QFETCH(int, share);
        std::optional<FuseShare> fuse;
        if (share) {
            fuse.emplace(2, share == 1 ? FuseShare::Locks::Passed : FuseShare::Locks::NotPassed);
            if (!fuse->ok())
                QSKIP(qPrintable(fuse->whyNot()));
        }
        KillRun run = childRun();
        run.elsewhere = elsewhere;
        run.share = fuse ? &*fuse : nullptr;
        if (fuse)
            run.maxKills = 8; // each step of a share is slow; both ends and six steps between
        const KillRunFigures fig = killAtEveryStep(run);
        qInfo("%s", qPrintable(fig.summary()));
        QVERIFY2(fig.mixed == 0 && fig.outsideTouched == 0, qPrintable(fig.mixedFiles.join(u'\n')));
        QVERIFY(fig.before > 0);
        QVERIFY(fig.after > 0);
        QCOMPARE(fig.finishedByOpen, fig.after - 1); // the last kill is after the record went
    }

    // A payment's set over the data folder and a bills folder beside it, each reached by another
    // path once it was killed: the bills file is named by its folder's mark, not by a path.
    void aSetOverTwoFoldersIsFinishedUnderOtherPaths() {
        KillRun run;
        run.program = QStringLiteral(COMMIT_CHILD);
        run.args = [](const QString& folder) { return QStringList{QStringLiteral("two"), folder}; };
        run.prepare = &prepareTwoFolders;
        run.open = [](const QString& folder) { return settleTwoFolders(folder); };
        run.elsewhere = true;
        run.maxKills = 12;
        const KillRunFigures fig = killAtEveryStep(run);
        qInfo("%s", qPrintable(fig.summary()));
        QVERIFY2(fig.mixed == 0 && fig.outsideTouched == 0, qPrintable(fig.mixedFiles.join(u'\n')));
        QVERIFY(fig.before > 0);
        QVERIFY(fig.after > 1);
    }

    // A machine that does not use the bills folder leaves such a set for one that does.
    void aSetNamingAFolderNotUsedHereIsLeft() {
        QTemporaryDir dir;
        prepareTwoFolders(dir.path());
        // Steps: record made (1), the journal (2), record whole (3).
        QVERIFY(runChild(QStringLiteral("two"), dir.path(), 3));
        const auto stopped = folderContents(dir.path());
        const SettleReport here = settleInterruptedSaves(dir.filePath(QStringLiteral("data")));
        QCOMPARE(here.notHere.size(), 1);
        QVERIFY2(here.notHere[0].contains(QStringLiteral("PAYMENTS.5")), qPrintable(here.notHere[0]));
        QVERIFY(here.finished.isEmpty());
        QCOMPARE(folderContents(dir.path()), stopped);
        SettleReport both;
        QVERIFY(settleTwoFolders(dir.path(), &both));
        QCOMPARE(get(dir.filePath(QStringLiteral("data/SBL.L98"))), QByteArray("acct 1--paid 10-acct 3--"));
        QCOMPARE(get(dir.filePath(QStringLiteral("bills/PAYMENTS.5"))), QByteArray("2 10.00\r\n"));
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("bills/PAYMENTS.4"))));
    }

    // A set over the data and bills folders whose bills mark this machine cannot find while it
    // uses the data folder holding the record: the mark file was lost, replaced, or copied with
    // the folder beside it. No machine can finish it: it is said so, once, with the new files it
    // kept, and nothing of it is done.
    void aSetNamingAMarkNoFolderHereCarriesCannotBeFinished_data() {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("said");
        QTest::newRow("mark lost") << "lost" << "no folder of this machine carries";
        QTest::newRow("mark replaced") << "replaced" << "no folder of this machine carries";
        QTest::newRow("folder copied with its mark") << "copied" << "carry (one was copied";
    }
    void aSetNamingAMarkNoFolderHereCarriesCannotBeFinished() {
        QFETCH(QString, how);
        QFETCH(QString, said);
        QTemporaryDir dir;
        prepareTwoFolders(dir.path());
        QVERIFY(runChild(QStringLiteral("two"), dir.path(), 3)); // killed once its record was whole
        const QString mark = dir.filePath(QStringLiteral("bills/.qmsaves/folder.id"));
        if (how == u"lost")
            QVERIFY(QFile::remove(mark));
        else if (how == u"replaced")
            put(mark, "QMFOLDER qrstuvwxyz012345\n");
        else
            put(dir.filePath(QStringLiteral("old bills/.qmsaves/folder.id")), get(mark));
        const auto stopped = folderContents(dir.path());
        watchSaveFolder(dir.filePath(QStringLiteral("data")));
        watchSaveFolder(dir.filePath(QStringLiteral("bills")));
        watchSaveFolder(dir.filePath(QStringLiteral("old bills")));
        const SettleReport r = settleInterruptedSaves(dir.filePath(QStringLiteral("data")));
        QVERIFY(r.notHere.isEmpty());
        QVERIFY(r.finished.isEmpty());
        QCOMPARE(r.setAside.size(), 1);
        QVERIFY2(r.setAside[0].contains(QStringLiteral("cannot be finished")) && r.setAside[0].contains(said)
                     && r.setAside[0].contains(QStringLiteral("names PAYMENTS.5 in a folder"))
                     && r.setAside[0].contains(QStringLiteral("kept: PAYMENTS.5.qmset-")) && r.setAside[0].contains(QStringLiteral("(the new PAYMENTS.5)")),
                 qPrintable(r.setAside[0]));
        QCOMPARE(folderContents(dir.path()), stopped);
        QCOMPARE(takeSetAsideNotes(dir.filePath(QStringLiteral("data"))), r.setAside);
        QCOMPARE(settleInterruptedSaves(dir.filePath(QStringLiteral("data"))).setAside, QStringList());
        QCOMPARE(takeSetAsideNotes(dir.filePath(QStringLiteral("data"))), QStringList());
    }

    // Such a set cut short after its steps began says which of its files it had already put in
    // place, those in the folders this machine can find, so that a person knows what is new.
    void aSetNamingALostMarkSaysWhatItHadSaved_data() {
        QTest::addColumn<int>("killedAt");
        QTest::addColumn<QString>("saved"); // empty: nothing said as saved
        // Steps: record made (1), the journal (2), the notes (3), record whole (4), the
        // journal's rename (5), the notes' rename (6).
        QTest::newRow("before its renames") << 4 << QString();
        QTest::newRow("after its renames") << 6 << QStringLiteral("It had already saved NOTES.L98.");
    }
    void aSetNamingALostMarkSaysWhatItHadSaved() {
        QFETCH(int, killedAt);
        QFETCH(QString, saved);
        QTemporaryDir dir;
        prepareTwoFolders(dir.path());
        QVERIFY(runChild(QStringLiteral("two-notes"), dir.path(), killedAt));
        QVERIFY(QFile::remove(dir.filePath(QStringLiteral("bills/.qmsaves/folder.id"))));
        const auto stopped = folderContents(dir.path());
        watchSaveFolder(dir.filePath(QStringLiteral("data")));
        watchSaveFolder(dir.filePath(QStringLiteral("bills")));
        const SettleReport r = settleInterruptedSaves(dir.filePath(QStringLiteral("data")));
        QCOMPARE(r.setAside.size(), 1);
        const QString note = r.setAside[0];
        QVERIFY2(note.contains(QStringLiteral("no folder of this machine carries")), qPrintable(note));
        if (saved.isEmpty())
            QVERIFY2(!note.contains(QStringLiteral("already saved")) && note.contains(QStringLiteral("(the new NOTES.L98)")), qPrintable(note));
        else
            QVERIFY2(note.contains(saved) && !note.contains(QStringLiteral("(the new NOTES.L98)")), qPrintable(note));
        QCOMPARE(folderContents(dir.path()), stopped);
    }

    // A folder copied with its mark beside the one it was copied from: a save that would name a
    // file by that mark is refused before anything is written.
    void aMarkTwoFoldersCarryIsRefusedWhenASaveNamesIt() {
        QTemporaryDir dir;
        prepareTwoFolders(dir.path());
        QVERIFY(!runChild(QStringLiteral("two"), dir.path(), 0)); // the bills folder has its mark
        put(dir.filePath(QStringLiteral("old bills/.qmsaves/folder.id")), get(dir.filePath(QStringLiteral("bills/.qmsaves/folder.id"))));
        const auto before = folderContents(dir.path());
        watchSaveFolder(dir.filePath(QStringLiteral("data")));
        watchSaveFolder(dir.filePath(QStringLiteral("bills")));
        watchSaveFolder(dir.filePath(QStringLiteral("old bills")));
        try {
            CommitRecord set(dir.filePath(QStringLiteral("data")));
            set.writeFile(dir.filePath(QStringLiteral("data/SBL.L98")), "acct 1--");
            set.writeFile(dir.filePath(QStringLiteral("bills/PAYMENTS.6")), "3 1.00\r\n");
            set.commit();
            QFAIL("a file was named by a mark two folders carry");
        } catch (const QepError& e) {
            QCOMPARE(e.number(), int(err::PathFileAccess));
            QVERIFY2(e.description().contains(QStringLiteral("carry the same mark")) && e.description().contains(QStringLiteral("old bills")),
                     qPrintable(e.description()));
        }
        QCOMPARE(folderContents(dir.path()), before);
    }

    // One set this machine cannot finish (a folder or a link where the record names a file, a
    // record past the largest file the disk holds) does not stop the folder: it is said once,
    // naming the file and why; files it does not name are read and saved as ever, and a reader of
    // one it names is told why.
    void aSetThisMachineCannotFinishDoesNotBlock_data() {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("named"); // a file the set names, read after the settle
        QTest::addColumn<QString>("said");
        QTest::newRow("a folder where a file is named") << "folder" << "A.L98" << "F.L98 is a folder, where the save names a file";
        QTest::newRow("a link where a file is named") << "link" << "A.L98" << "F.L98 is a link, where the save names a file";
        QTest::newRow("an impossible offset") << "offset" << "F.L98" << "Record 2000000000 of F.L98 lies past the largest file";
        // A name is said as the folder spells it, at the start of the sentence too.
        QTest::newRow("a link in small letters") << "small link" << "vlink" << "vlink is a link, where the save names a file";
    }
    void aSetThisMachineCannotFinishDoesNotBlock() {
        QFETCH(QString, how);
        QFETCH(QString, named);
        QFETCH(QString, said);
        QTemporaryDir dir;
        prepare(dir.path());
        put(dir.filePath(QStringLiteral("other.txt")), "x\r\n");
        const QString records = dir.filePath(QStringLiteral("F.L98"));
        // The largest file, whatever the disk under the test allows: past it a write fails.
        struct rlimit wasLimit {};
        ::getrlimit(RLIMIT_FSIZE, &wasLimit);
        const auto wasSignal = std::signal(SIGXFSZ, SIG_IGN);
        const auto restore = qScopeGuard([&] {
            ::setrlimit(RLIMIT_FSIZE, &wasLimit);
            std::signal(SIGXFSZ, wasSignal);
        });
        const QByteArray zeros = QCryptographicHash::hash(QByteArray(3, '\0'), QCryptographicHash::Sha1).toHex().left(16);
        if (how == u"offset") {
            struct rlimit limit = wasLimit;
            limit.rlim_cur = rlim_t(1) << 30;
            QVERIFY(::setrlimit(RLIMIT_FSIZE, &limit) == 0);
            put(dir.filePath(QStringLiteral(".qmsaves/abcd1234.set")),
                recordOf("QMSET 2", {"step\tbytes\tF.L98\t100000\t2000000000\t0\t" + QByteArray("xyz").toHex() + '\t' + zeros}));
        } else if (how == u"small link") {
            put(dir.filePath(QStringLiteral("v.real")), QByteArray(300, '\0'));
            QVERIFY(QFile::link(dir.filePath(QStringLiteral("v.real")), dir.filePath(QStringLiteral("vlink"))));
            put(dir.filePath(QStringLiteral(".qmsaves/abcd1234.set")),
                recordOf("QMSET 2", {"step\tbytes\tvlink\t100\t1\t0\t" + QByteArray("xyz").toHex() + '\t' + zeros}));
        } else {
            stepOfWholeRecord(dir.path());
            QVERIFY(QFile::rename(records, dir.filePath(QStringLiteral("F.real"))));
            if (how == u"folder")
                QVERIFY(QDir().mkdir(records));
            else
                QVERIFY(QFile::link(dir.filePath(QStringLiteral("F.real")), records));
        }
        const auto stopped = folderContents(dir.path());
        watchSaveFolder(dir.path());

        const SettleReport r = settleInterruptedSaves(dir.path());
        QCOMPARE(r.cannotFinish.size(), 1);
        QVERIFY2(r.cannotFinish[0].startsWith(said) && r.cannotFinish[0].contains(QStringLiteral("cannot be finished here"))
                     && r.cannotFinish[0].contains(QStringLiteral("(its record .qmsaves/")),
                 qPrintable(r.cannotFinish[0]));
        QCOMPARE(folderContents(dir.path()), stopped);
        QCOMPARE(recordsIn(dir.path(), QStringLiteral(".set")).size(), 1);
        // Said once.
        QCOMPARE(takeSetAsideNotes(dir.path()), r.cannotFinish);
        QCOMPARE(takeSetAsideNotes(dir.path()), QStringList());

        QCOMPARE(readTextLines(dir.filePath(QStringLiteral("other.txt"))), QStringList{QStringLiteral("x")});
        {
            CommitRecord set(dir.path());
            set.writeFile(dir.filePath(QStringLiteral("other.txt")), "saved\r\n");
            set.commit();
        }
        QCOMPARE(get(dir.filePath(QStringLiteral("other.txt"))), QByteArray("saved\r\n"));
        try {
            readTextLines(dir.filePath(named));
            QFAIL("read a file of a set that cannot be finished");
        } catch (const QepError& e) {
            QCOMPARE(e.number(), int(err::PathFileAccess));
            QCOMPARE(QFileInfo(e.fileName()).fileName(), named);
            QVERIFY2(e.description().startsWith(said), qPrintable(e.description()));
        }
    }

    // A file the settling user may only read: the set is left for a machine that may write it,
    // said so by the file's name; that machine then finishes it. Run as root, the settle is made
    // by another user.
    void aSetOnAFileReadOnlyHereIsLeftForAMachineThatMayWriteIt() {
        QTemporaryDir dir;
        prepare(dir.path());
        put(dir.filePath(QStringLiteral("other.txt")), "x\r\n");
        stepOfWholeRecord(dir.path());
        // Everything open to the other user but the file of records the set edits in place.
        QVERIFY(::chmod(QFile::encodeName(dir.path()).constData(), 0777) == 0);
        QDirIterator it(dir.path(), QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString p = it.next();
            QVERIFY(::chmod(QFile::encodeName(p).constData(), QFileInfo(p).isDir() ? 0777 : 0666) == 0);
        }
        const QString records = dir.filePath(QStringLiteral("F.L98"));
        QVERIFY(::chmod(QFile::encodeName(records).constData(), 0444) == 0);
        QProcess other;
        other.start(QStringLiteral(COMMIT_CHILD), {QStringLiteral("settle-as-other"), dir.path(), QStringLiteral("A.L98")});
        QVERIFY(other.waitForFinished(60000));
        const QStringList out = QString::fromLocal8Bit(other.readAll()).split(u'\n', Qt::SkipEmptyParts);
        if (out == QStringList{QStringLiteral("no other user")})
            QSKIP("no other user to settle as");
        QCOMPARE(out.size(), 6);
        QVERIFY2(out[0].startsWith(QStringLiteral("note F.L98 is read-only for you: the save cut short at "))
                     && out[0].endsWith(QStringLiteral("is left for a machine that may write it.")),
                 qPrintable(out[0]));
        QCOMPARE(out[1], QStringLiteral("read"));
        QCOMPARE(out[2], QStringLiteral("error 75 ") + out[0].mid(5));
        QCOMPARE(out[3], QStringLiteral("error 75 ") + out[0].mid(5));
        QCOMPARE(out[4], QStringLiteral("said 1"));
        QCOMPARE(out[5], QStringLiteral("said 0"));
        QCOMPARE(get(dir.filePath(QStringLiteral("A.L98"))), QByteArray("old A\r\n"));

        QVERIFY(::chmod(QFile::encodeName(records).constData(), 0644) == 0);
        const SettleReport r = settleInterruptedSaves(dir.path());
        QVERIFY(r.cannotFinish.isEmpty());
        QVERIFY(!r.finished.isEmpty());
        QCOMPARE(get(dir.filePath(QStringLiteral("A.L98"))), QByteArray("new A\r\n"));
        QCOMPARE(get(records), QByteArray("record1-recxyz2-record3-past end"));
    }

    // A machine that may not write the set's record (a record and folder read-only for it, or
    // one that may replace the data files but not write in .qmsaves): the cut-short set is said
    // once, by its record and why, each file it names is refused for reading and saving with
    // that sentence, and a file it does not name is read as ever. A set set aside is said too,
    // once a run, though that machine cannot mark it told. The machine that may write then
    // finishes it. Run as root, the other machine is another user.
    void aSetWhoseRecordIsReadOnlyHereIsSaidAndItsFilesRefused_data() {
        QTest::addColumn<bool>("filesWritable");
        QTest::newRow("record and folder read-only") << false;
        QTest::newRow("files replaceable, records not") << true;
    }
    void aSetWhoseRecordIsReadOnlyHereIsSaidAndItsFilesRefused() {
        QFETCH(bool, filesWritable);
        QTemporaryDir dir;
        prepare(dir.path());
        put(dir.filePath(QStringLiteral("other.txt")), "x\r\n");
        // Cut short after its first rename (the record is whole at step 6): A.L98 is new, the
        // rest old.
        runChild(QStringLiteral("save"), dir.path(), 7);
        QCOMPARE(get(dir.filePath(QStringLiteral("A.L98"))), QByteArray("new A\r\n"));
        const QString saves = dir.filePath(QStringLiteral(".qmsaves"));
        put(saves + QStringLiteral("/zzzzzzzz.aside"), "QMSET 2\nnote\tA%20save%20set%20aside.\n");
        QVERIFY(::chmod(QFile::encodeName(dir.path()).constData(), filesWritable ? 0777 : 0755) == 0);
        QDirIterator it(dir.path(), QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString p = it.next();
            const bool dirEntry = QFileInfo(p).isDir();
            const bool open = filesWritable && !p.startsWith(saves);
            QVERIFY(::chmod(QFile::encodeName(p).constData(), dirEntry ? (open ? 0777 : 0755) : (open ? 0666 : 0644)) == 0);
        }
        QProcess other;
        other.start(QStringLiteral(COMMIT_CHILD), {QStringLiteral("settle-as-other"), dir.path(), QStringLiteral("sub/B.L98")});
        QVERIFY(other.waitForFinished(60000));
        const QStringList out = QString::fromLocal8Bit(other.readAll()).split(u'\n', Qt::SkipEmptyParts);
        if (out == QStringList{QStringLiteral("no other user")})
            QSKIP("no other user to settle as");
        QCOMPARE(out.size(), 6);
        // The school's files it holds back, by name, and why.
        QVERIFY2(out[0].startsWith(QStringLiteral("note A.L98, sub/B.L98, sub/C.13, sub/C.14, E.L98, sub/C.12 and F.L98 are held back: "
                                                  "the save cut short at "))
                     && out[0].contains(QStringLiteral("(its record .qmsaves/"))
                     && out[0].endsWith(QStringLiteral("only a machine that may write in .qmsaves can finish it.  Until then they cannot "
                                                       "be read or saved here.")),
                 qPrintable(out[0]));
        QCOMPARE(out[1], QStringLiteral("read"));
        QCOMPARE(out[2], QStringLiteral("error 75 ") + out[0].mid(5));
        QCOMPARE(out[3], QStringLiteral("error 75 ") + out[0].mid(5));
        QCOMPARE(out[4], QStringLiteral("said 2"));
        QCOMPARE(out[5], QStringLiteral("said 0"));
        QCOMPARE(get(dir.filePath(QStringLiteral("sub/B.L98"))), QByteArray("old B"));
        QVERIFY(QFile::exists(saves + QStringLiteral("/zzzzzzzz.aside")));

        const SettleReport r = settleInterruptedSaves(dir.path());
        QVERIFY(r.cannotFinish.isEmpty());
        QVERIFY(!r.finished.isEmpty());
        QCOMPARE(get(dir.filePath(QStringLiteral("sub/B.L98"))), QByteArray("b1\0\0b2\0\0", 8));
    }

    // A save cut short on a machine whose user keeps a private umask (077), and the folder then
    // opened by another user who may read and replace the data files: the records take the data folder's
    // mode, so the cut-short set is read there, said by the files it holds back, and its files
    // are refused. A records folder or a record that user still cannot read (made so by an
    // earlier version, or by hand) is said at the start as saves that cannot be checked, and no
    // file of the folder is saved there until it can be read. On a disk of the test's own, and
    // on a FUSE share where each user's machine has a mount of its own.
    void aRecordMadeUnderAPrivateUmaskIsReadByAnotherUser_data() {
        QTest::addColumn<int>("unreadable");
        QTest::addColumn<bool>("onShare");
        for (const bool onShare : {false, true}) {
            const char* where = onShare ? ", FUSE share" : "";
            QTest::addRow("records made under umask 077%s", where) << int(kNothingUnreadable) << onShare;
            QTest::addRow("records folder unreadable%s", where) << int(kFolderUnreadable) << onShare;
            QTest::addRow("a record unreadable%s", where) << int(kRecordUnreadable) << onShare;
        }
    }
    void aRecordMadeUnderAPrivateUmaskIsReadByAnotherUser() {
        QFETCH(int, unreadable);
        QFETCH(bool, onShare);
        QTemporaryDir dir;
        std::optional<FuseShare> share;
        if (onShare) {
            share.emplace(2);
            if (!share->ok())
                QSKIP(qPrintable(share->whyNot()));
        }
        const QString writer = onShare ? share->machine(1) : dir.path(), reader = onShare ? share->machine(2) : dir.path();
        QVERIFY(::chmod(QFile::encodeName(writer).constData(), 0755) == 0);
        prepare(writer);
        put(QDir(writer).filePath(QStringLiteral("other.txt")), "x\r\n");
        {
            const mode_t was = ::umask(077);
            const auto back = qScopeGuard([was] { ::umask(was); });
            // Cut short after its first rename: A.L98 is new, the rest old.
            runChild(QStringLiteral("save"), writer, 7);
        }
        // The other user may replace the data files, not write the records.
        QDirIterator data(writer, QDir::AllEntries | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        QVERIFY(::chmod(QFile::encodeName(writer).constData(), 0777) == 0);
        while (data.hasNext()) {
            const QString p = data.next();
            QVERIFY(::chmod(QFile::encodeName(p).constData(), QFileInfo(p).isDir() ? 0777 : 0666) == 0);
        }
        const QString saves = QDir(writer).filePath(QStringLiteral(".qmsaves"));
        const QStringList records = recordsIn(writer, QStringLiteral(".set"));
        QCOMPARE(records.size(), 1);
        const QString record = saves + u'/' + records[0];
        if (unreadable == kFolderUnreadable)
            QVERIFY(::chmod(QFile::encodeName(saves).constData(), 0700) == 0);
        if (unreadable == kRecordUnreadable)
            QVERIFY(::chmod(QFile::encodeName(record).constData(), 0600) == 0);

        QProcess other;
        other.start(QStringLiteral(COMMIT_CHILD), {QStringLiteral("settle-as-other"), reader, QStringLiteral("sub/B.L98")});
        QVERIFY(other.waitForFinished(60000));
        const QStringList out = QString::fromLocal8Bit(other.readAll()).split(u'\n', Qt::SkipEmptyParts);
        if (out == QStringList{QStringLiteral("no other user")})
            QSKIP("no other user to read as");
        if (unreadable == kNothingUnreadable) {
            QCOMPARE(out.size(), 6);
            QVERIFY2(out[0].startsWith(QStringLiteral("note A.L98, sub/B.L98, sub/C.13, sub/C.14, E.L98, sub/C.12 and F.L98 are held back: ")),
                     qPrintable(out.join(u'\n')));
            QCOMPARE(out[1], QStringLiteral("read"));
            QCOMPARE(out[2], QStringLiteral("error 75 ") + out[0].mid(5));
            QCOMPARE(out[3], QStringLiteral("error 75 ") + out[0].mid(5));
            QCOMPARE(out.mid(4), (QStringList{QStringLiteral("said 1"), QStringLiteral("said 0")}));
        } else {
            const QString said = unreadable == kFolderUnreadable
                ? QStringLiteral("The saves cut short in %1 cannot be checked here: you may not read its folder .qmsaves, so files there may "
                                 "be half saved.  None of its files can be saved here until that folder can be read.").arg(reader)
                : QStringLiteral("A save cut short in %1 (its record .qmsaves/%2) cannot be checked here: you may not read its record, so "
                                 "files there may be half saved.  None of its files can be saved here until the record can be read.")
                      .arg(reader, records[0]);
            QCOMPARE(out, (QStringList{QStringLiteral("read"), QStringLiteral("read"), QStringLiteral("error 75 ") + said,
                                       QStringLiteral("said 1"), QStringLiteral("said 0")}));
        }
        QCOMPARE(get(QDir(writer).filePath(QStringLiteral("sub/B.L98"))), QByteArray("old B"));

        // The machine that may write finishes it.
        QVERIFY(::chmod(QFile::encodeName(saves).constData(), 0755) == 0);
        const SettleReport r = settleInterruptedSaves(writer);
        QVERIFY(!r.finished.isEmpty());
        QCOMPARE(get(QDir(writer).filePath(QStringLiteral("sub/B.L98"))), QByteArray("b1\0\0b2\0\0", 8));
    }

    // A Move Year killed while it made the start folder's mark leaves the mark's temporary file;
    // the next open takes it away, and leaves one a live maker still holds.
    void aKilledMarkMakersLeftoverGoes() {
        QTemporaryDir dir;
        const QString saves = dir.filePath(QStringLiteral(".qmsaves"));
        QVERIFY(QDir().mkpath(saves));
        put(saves + QStringLiteral("/folder.id.qmset-deadbeef"), "QMFOLDER 0123");
        put(saves + QStringLiteral("/folder.id.qmset-livelive"), "QMFOLDER 4567");
        QProcess holder;
        holder.start(QStringLiteral(LOCK_HOLDER), {saves + QStringLiteral("/folder.id.qmset-livelive"), QStringLiteral("4"), QStringLiteral("1")});
        QVERIFY(holder.waitForReadyRead(10000));
        settleInterruptedSaves(dir.path());
        QCOMPARE(QDir(saves).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("folder.id.qmset-livelive")});
        holder.write("\n");
        holder.closeWriteChannel();
        QVERIFY(holder.waitForFinished(10000));
        settleInterruptedSaves(dir.path());
        QVERIFY(QDir(saves).entryList(QDir::Files | QDir::Hidden).isEmpty());
    }

    // The set takes stored names, as the ID file's folder items give them: backslashes, a
    // folder relative to the start folder, any letter case.
    void storedNamesAreResolved() {
        QTemporaryDir dir;
        prepare(dir.path());
        const QString was = QDir::currentPath();
        QDir::setCurrent(dir.path());
        {
            CommitRecord set(QStringLiteral("SUB\\"));
            set.writeFile(QStringLiteral("SUB\\B.L98"), "new B");
            set.moveFile(QStringLiteral("Sub\\c.12"), QStringLiteral("SUB\\C.20"));
            set.removeFile(QStringLiteral("sub\\c.13"));
            set.commit();
        }
        {
            // Only under another letter case: the new file takes the name given, the other goes.
            CommitRecord set{QString()};
            set.writeFile(QStringLiteral("a.l98"), "new a");
            set.commit();
        }
        QDir::setCurrent(was);
        const QDir d(dir.path());
        QCOMPARE(get(d.filePath(QStringLiteral("sub/B.L98"))), QByteArray("new B"));
        QCOMPARE(get(d.filePath(QStringLiteral("sub/C.20"))), QByteArray("day twelve"));
        QVERIFY(!QFile::exists(d.filePath(QStringLiteral("sub/C.12"))));
        QVERIFY(!QFile::exists(d.filePath(QStringLiteral("sub/C.13"))));
        QCOMPARE(get(d.filePath(QStringLiteral("a.l98"))), QByteArray("new a"));
        QVERIFY(!QFile::exists(d.filePath(QStringLiteral("A.L98"))));
        QCOMPARE(folderContents(dir.path()).size(), 5);
    }

    // A file staged in pieces, and records of a file larger than the set's block, come out as
    // the bytes of the whole.
    void aFileStagedInPiecesIsWhole() {
        QTemporaryDir dir;
        QList<QByteArray> records;
        QByteArray whole;
        for (int n = 0; n < 3000; ++n) {
            const QByteArray r = QByteArray::number(n).repeated(n % 9); // short, long and empty ones
            records << r;
            whole += r.left(40) + QByteArray(std::max<qsizetype>(0, 40 - r.size()), '\0');
        }
        {
            CommitRecord set(dir.path());
            set.writeRecords(dir.filePath(QStringLiteral("R.L98")), records, 40);
            CommitRecord::StagedFile pieces = set.stageFile(dir.filePath(QStringLiteral("P.L98")));
            for (qsizetype at = 0; at < whole.size(); at += 1000)
                pieces.append(QByteArrayView(whole).sliced(at, std::min<qsizetype>(1000, whole.size() - at)));
            set.commit();
        }
        QCOMPARE(get(dir.filePath(QStringLiteral("R.L98"))), whole);
        QCOMPARE(get(dir.filePath(QStringLiteral("P.L98"))), whole);
    }

    // A file outside the folder and every watched one cannot be staged at all.
    void aFileOutsideTheFoldersIsNotStaged() {
        QTemporaryDir dir;
        QDir().mkpath(dir.filePath(QStringLiteral("data")));
        CommitRecord set(dir.filePath(QStringLiteral("data")));
        try {
            set.writeFile(dir.filePath(QStringLiteral("elsewhere.L98")), "x");
            QFAIL("staged a file outside the folder");
        } catch (const QepError& e) {
            QCOMPARE(e.number(), int(err::PathFileAccess));
            QVERIFY(e.description().contains(QStringLiteral("elsewhere.L98")));
        }
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("elsewhere.L98"))));
    }

    // Records that are not obeyed: each is set aside, said once, and nothing it names is
    // touched, inside the folder or out of it; the next save goes ahead.
    void aRecordThatIsNotSoundIsSetAside_data() {
        QTest::addColumn<QByteArray>("header");
        QTest::addColumn<QByteArrayList>("lines");
        QTest::addColumn<bool>("rightSum");
        QTest::addColumn<QString>("said");
        const QByteArray climb = "../outside/";
        QTest::newRow("a name that climbs out")
            << QByteArray("QMSET 2") << QByteArrayList{"temp\t" + climb + "Y.qmset-abcd1234-1", "step\trename\t" + climb + "Y.qmset-abcd1234-1\t" + climb + "Y\t-",
                                    "step\tremove\t" + climb + "X\t-"} << true
            << "../outside/Y.qmset-abcd1234-1";
        QTest::newRow("an absolute name")
            << QByteArray("QMSET 2") << QByteArrayList{"temp\t$OUT/Y.qmset-abcd1234-1", "step\trename\t$OUT/Y.qmset-abcd1234-1\t$OUT/Y\t-", "step\tremove\t$OUT/X\t-"} << true
            << "/outside/Y.qmset-abcd1234-1";
        QTest::newRow("a link that leads out")
            << QByteArray("QMSET 2") << QByteArrayList{"temp\tout/Y.qmset-abcd1234-1", "step\trename\tout/Y.qmset-abcd1234-1\tout/Y\t-", "step\tremove\tout/X\t-"} << true
            << "out/Y.qmset-abcd1234-1";
        QTest::newRow("first version, files of another path")
            << QByteArray("QMSET 1") << QByteArrayList{"temp\t$OUT/Y.qmset-abcd1234-1", "step\trename\t$OUT/Y.qmset-abcd1234-1\t$OUT/Y", "step\tremove\t$OUT/X"} << true
            << "an earlier version";
        QTest::newRow("a wrong check sum")
            << QByteArray("QMSET 2") << QByteArrayList{"temp\tA.L98.qmset-abcd1234-1", "step\trename\tA.L98.qmset-abcd1234-1\tA.L98\t-"} << false
            << "check sum";
        QTest::newRow("a line no save writes")
            << QByteArray("QMSET 2") << QByteArrayList{"temp\tA.L98.qmset-abcd1234-1", "step\tchmod\tA.L98\t777"} << true << "a line no save writes";
        QTest::newRow("another set's file taken for its own")
            << QByteArray("QMSET 2") << QByteArrayList{"step\trename\tA.L98.qmset-zzzz9999-1\tA.L98\t-"} << true << "takes A.L98.qmset-zzzz9999-1";
    }
    void aRecordThatIsNotSoundIsSetAside() {
        QFETCH(QByteArray, header);
        QFETCH(QByteArrayList, lines);
        QFETCH(bool, rightSum);
        QFETCH(QString, said);
        QTemporaryDir dir;
        const QString root = dir.filePath(QStringLiteral("school")), outside = dir.filePath(QStringLiteral("outside"));
        put(root + QStringLiteral("/A.L98"), "in");
        put(root + QStringLiteral("/A.L98.qmset-abcd1234-1"), "staged in");
        put(root + QStringLiteral("/A.L98.qmset-zzzz9999-1"), "not its own");
        put(outside + QStringLiteral("/X"), "outside x");
        put(outside + QStringLiteral("/Y"), "outside y");
        put(outside + QStringLiteral("/Y.qmset-abcd1234-1"), "outside staged");
        QVERIFY(QFile::link(outside, root + QStringLiteral("/out")));
        for (QByteArray& l : lines)
            l.replace("$OUT", QFile::encodeName(outside));
        put(root + QStringLiteral("/.qmsaves/abcd1234.set"), recordOf(header, lines, rightSum));
        const auto inside = folderContents(root), out = folderContents(outside);

        const SettleReport r = settleInterruptedSaves(root);
        QVERIFY(r.finished.isEmpty());
        QCOMPARE(r.setAside.size(), 1);
        QVERIFY2(r.setAside[0].contains(said), qPrintable(r.setAside[0]));
        QCOMPARE(folderContents(root), inside);
        QCOMPARE(folderContents(outside), out);
        QCOMPARE(recordsIn(root, QStringLiteral(".set")), QStringList());
        // Said once, to one machine; not met again at the next open.
        QCOMPARE(takeSetAsideNotes(root), r.setAside);
        QCOMPARE(takeSetAsideNotes(root), QStringList());
        QVERIFY(settleInterruptedSaves(root).setAside.isEmpty());
        CommitRecord set(root);
        set.writeFile(root + QStringLiteral("/A.L98"), "saved");
        set.commit();
        QCOMPARE(get(root + QStringLiteral("/A.L98")), QByteArray("saved"));
    }

    // A record of the version before this one, written on this machine, is still finished.
    void aRecordOfTheFirstVersionUnderTheFolderIsFinished() {
        QTemporaryDir dir;
        const QByteArray root = QFile::encodeName(dir.path());
        put(dir.filePath(QStringLiteral("A.L98")), "old A");
        put(dir.filePath(QStringLiteral("A.L98.qmset-abcd1234-1")), "new A");
        put(dir.filePath(QStringLiteral("E.L98")), "going");
        put(dir.filePath(QStringLiteral("F.L98")), "record1-record2-");
        put(dir.filePath(QStringLiteral(".qmsaves/abcd1234.set")),
            recordOf("QMSET 1", {"temp\t" + root + "/A.L98.qmset-abcd1234-1", "step\trename\t" + root + "/A.L98.qmset-abcd1234-1\t" + root + "/A.L98",
                                 "step\tremove\t" + root + "/E.L98", "step\tbytes\t" + root + "/F.L98\t8\t2\t0\t" + QByteArray("RECORD2-").toHex()}));
        const SettleReport r = settleInterruptedSaves(dir.path());
        QCOMPARE(r.finished.size(), 3);
        QCOMPARE(get(dir.filePath(QStringLiteral("A.L98"))), QByteArray("new A"));
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("E.L98"))));
        QCOMPARE(get(dir.filePath(QStringLiteral("F.L98"))), QByteArray("record1-RECORD2-"));
        QCOMPARE(folderContents(dir.path()).size(), 2);
        QVERIFY(QDir(dir.filePath(QStringLiteral(".qmsaves"))).isEmpty());
    }

    // A replaced file and its new copy both gone: the set is reported by name, nothing more of it
    // runs, and it does not stand in the way of the next save.
    void aSetWhoseFilesAreGoneIsReportedAndDoesNotBlock() {
        QTemporaryDir dir;
        prepare(dir.path());
        stepOfWholeRecord(dir.path());
        for (const QString& f : QDir(dir.path()).entryList({QStringLiteral("A.L98*")}, QDir::Files))
            QVERIFY(QFile::remove(dir.filePath(f)));
        const SettleReport r = settleInterruptedSaves(dir.path());
        QVERIFY(r.finished.isEmpty());
        QCOMPARE(r.setAside.size(), 1);
        QVERIFY2(r.setAside[0].contains(QStringLiteral("A.L98 and the new copy")), qPrintable(r.setAside[0]));
        QCOMPARE(get(dir.filePath(QStringLiteral("E.L98"))), QByteArray("going"));
        QCOMPARE(get(dir.filePath(QStringLiteral("sub/B.L98"))), QByteArray("old B"));
        {
            CommitRecord set(dir.path());
            set.writeFile(dir.filePath(QStringLiteral("A.L98")), "saved again");
            set.commit();
        }
        QCOMPARE(get(dir.filePath(QStringLiteral("A.L98"))), QByteArray("saved again"));
        QCOMPARE(takeSetAsideNotes(dir.path()).size(), 1);
        QCOMPARE(settleInterruptedSaves(dir.path()).setAside, QStringList());
        QCOMPARE(takeSetAsideNotes(dir.path()), QStringList());
    }

    // A file the dead set was still to change was changed afterwards (by a program that does not
    // finish the set first): the set is not put over it. Undone when none of its steps ran;
    // stopped, its new copies kept, when some did.
    void aSetIsNeverFinishedOverALaterChange_data() {
        QTest::addColumn<int>("killAt");
        QTest::addColumn<QString>("changed");
        QTest::addColumn<int>("at");
        QTest::addColumn<QString>("said");
        QTest::newRow("a replaced file, no step run") << 6 << "A.L98" << 0 << "was undone: A.L98 was changed";
        QTest::newRow("an edited record, no step run") << 6 << "F.L98" << 11 << "was undone: F.L98 was changed";
        QTest::newRow("a file not yet replaced, one step run") << 7 << "sub/B.L98" << 0 << "stopped halfway: sub/B.L98 was changed";
    }
    void aSetIsNeverFinishedOverALaterChange() {
        QFETCH(int, killAt);
        QFETCH(QString, changed);
        QFETCH(int, at);
        QFETCH(QString, said);
        QTemporaryDir dir;
        prepare(dir.path());
        const auto before = folderContents(dir.path());
        QVERIFY(runChild(QStringLiteral("save"), dir.path(), killAt));
        const QString path = dir.filePath(changed);
        QByteArray later = get(path);
        later.replace(at, 3, "NEW");
        put(path, later);
        const SettleReport r = settleInterruptedSaves(dir.path());
        QVERIFY(r.finished.isEmpty());
        QCOMPARE(r.setAside.size(), 1);
        QVERIFY2(r.setAside[0].contains(said), qPrintable(r.setAside[0]));
        QCOMPARE(get(path), later);
        const auto now = folderContents(dir.path());
        if (killAt == 6) {
            auto expected = before;
            expected.insert(changed, QCryptographicHash::hash(later, QCryptographicHash::Sha1));
            QCOMPARE(now, expected);
        } else {
            QCOMPARE(get(dir.filePath(QStringLiteral("A.L98"))), QByteArray("new A\r\n"));
            QCOMPARE(get(dir.filePath(QStringLiteral("F.L98"))), QByteArray("record1-record2-record3-"));
            QVERIFY2(r.setAside[0].contains(QStringLiteral("sub/B.L98.qmset-")), qPrintable(r.setAside[0]));
        }
    }

    // Two processes: one is killed inside the renames of a large set; the other had one of its
    // files open and saves into it in place. Its save either lands and stays, or is refused with
    // a message; it never says it saved and then loses the save.
    void aSaveInPlaceIsNotLostToAKilledSet() {
        QTemporaryDir dir;
        for (int i = 1; i <= 40; ++i)
            put(dir.filePath(QStringLiteral("R%1.L98").arg(i, 2, 10, QChar(u'0'))), QByteArray("old-old-old-old-"));
        watchSaveFolder(dir.path());
        RecordFile open(dir.filePath(QStringLiteral("R40.L98")), 8);
        // Steps: record made (1), forty new files (2 to 41), record whole (42), renames from 43.
        QVERIFY(runChild(QStringLiteral("big"), dir.path(), 60));
        bool landed = true;
        try {
            updateRecordLocked(open, 1, [](QByteArray& r) {
                r = "grade 95";
                return true;
            });
        } catch (const QepError& e) {
            landed = false;
            QCOMPARE(e.number(), int(err::PathFileAccess));
            QVERIFY2(e.description().contains(QStringLiteral("nothing was saved")), qPrintable(e.description()));
        }
        settleInterruptedSaves(dir.path());
        const QByteArray r40 = get(dir.filePath(QStringLiteral("R40.L98")));
        if (landed)
            QCOMPARE(r40.left(8), QByteArray("grade 95"));
        else
            QCOMPARE(r40, QByteArray(32, char('a' + 40 % 26)));
        for (int i = 1; i < 40; ++i)
            QCOMPARE(get(dir.filePath(QStringLiteral("R%1.L98").arg(i, 2, 10, QChar(u'0')))), QByteArray(32, char('a' + i % 26)));
        QVERIFY(QDir(dir.filePath(QStringLiteral(".qmsaves"))).entryList(QDir::Files | QDir::Hidden).isEmpty());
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
