// Whole-file rewrites: a save killed at any moment leaves the old file or the new one, and the
// temporary file it leaves behind goes at the next save of that file, unless a live writer
// still holds it. A set of files written together changes only when every file is written.
#include "base/file_copy.h"
#include "base/file_names.h"
#include "base/folder_listing.h"
#include "base/qep_error.h"
#include "base/safe_write.h"
#include "base/text_file.h"
#include "fuse_share.h"
#include <QDateTime>
#include <QDir>
#include <QProcess>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <linux/capability.h>
#include <optional>
#include <sys/stat.h>
#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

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

    // A save (or a copy) on its own reads a small folder once, for the new file's name and its
    // leftovers both, and a big one once for as long as only this program's saves change it; a run that
    // writes many new files reads each folder once, however many files the folder holds or the
    // run writes; the leftover there was when the run began still goes, and a file the run wrote
    // is found under another letter case without reading the folder again.
    void eachFolderIsReadOnceWhileOnlyOurSavesChangeIt() {
        QTemporaryDir dir;
        const QString full = dir.filePath(QStringLiteral("DOCS")), small = dir.filePath(QStringLiteral("NOTES")),
                      empty = dir.filePath(QStringLiteral("LETTERS"));
        QVERIFY(QDir().mkpath(full) && QDir().mkpath(small) && QDir().mkpath(empty));
        for (int i = 1; i <= 300; ++i)
            writeAllOf(full + QStringLiteral("/OLD%1.ODT").arg(i), "x");
        writeAllOf(small + QStringLiteral("/OLD.TXT"), "x");
        writeAllOf(full + QStringLiteral("/NEW7.ODT.qmtmp-deadbeef"), "half a fi");
        writeAllOf(full + QStringLiteral("/LONE.ODT.qmtmp-deadbeef"), "half a fi");
        qint64 before = folderReadsSoFar();
        writeFileWhole(full + QStringLiteral("/LONE.ODT"), "new");
        QCOMPARE(folderReadsSoFar() - before, 1);
        for (int i = 1; i <= 5; ++i)
            writeFileWhole(full + QStringLiteral("/ALONE%1.ODT").arg(i), "new");
        copyThroughTemporary(full + QStringLiteral("/OLD1.ODT"), full + QStringLiteral("/COPY.ODT"));
        writeFileWhole(full + QStringLiteral("/lone.odt"), "again");
        QCOMPARE(folderReadsSoFar() - before, 1);
        QCOMPARE(readAllOf(full + QStringLiteral("/LONE.ODT")), QByteArray("again"));
        writeFileWhole(small + QStringLiteral("/A.TXT"), "new");
        writeFileWhole(small + QStringLiteral("/B.TXT"), "new");
        QCOMPARE(folderReadsSoFar() - before, 3);
        // Another machine's change, a clock tick or more after this program's last.
        QTest::qSleep(30);
        QVERIFY(QFile::remove(full + QStringLiteral("/LONE.ODT")));
        before = folderReadsSoFar();
        {
            const FolderListingScope run;
            for (int i = 1; i <= 40; ++i) {
                writeFileWhole(full + QStringLiteral("/NEW%1.ODT").arg(i), "letter");
                writeFileWhole(empty + QStringLiteral("/NEW%1.ODT").arg(i), "letter");
            }
            writeFileWhole(full + QStringLiteral("/new3.odt"), "again");
            // The leftover the run took away is gone from what the run keeps, too.
            QCOMPARE(resolveFileName(full + QStringLiteral("/new7.odt.QMTMP-DEADBEEF")), full + QStringLiteral("/new7.odt.QMTMP-DEADBEEF"));
        }
        QCOMPARE(folderReadsSoFar() - before, 2);
        QVERIFY(leftoverTemporaryFiles(full + QStringLiteral("/LONE.ODT")).isEmpty());
        QCOMPARE(QDir(full).entryList(QDir::Files | QDir::Hidden).size(), 346);
        QCOMPARE(readAllOf(full + QStringLiteral("/COPY.ODT")), QByteArray("x"));
        QCOMPARE(QDir(empty).entryList(QDir::Files | QDir::Hidden).size(), 40);
        QCOMPARE(readAllOf(full + QStringLiteral("/NEW3.ODT")), QByteArray("again"));
    }

    // Another machine writes a file the program is about to write, under another letter case,
    // and a save of it there is killed: the program's save goes into that file, never beside it,
    // and takes the leftover away, whenever the other machine did it, in a small folder and in
    // one big enough for its listing to be kept between runs.
    void aKeptListingSeesOtherMachinesChanges_data() {
        QTest::addColumn<int>("files");
        QTest::addColumn<int>("when");
        for (const int files : {0, 300}) {
            const char* folder = files ? "big folder" : "small folder";
            QTest::addRow("%s, before the run", folder) << files << 0;
            QTest::addRow("%s, after the run read the folder", folder) << files << 1;
            QTest::addRow("%s, after one of the run's own saves", folder) << files << 2;
            QTest::addRow("%s, between two runs", folder) << files << 3;
            QTest::addRow("%s, between two saves on their own", folder) << files << 4;
        }
    }
    void aKeptListingSeesOtherMachinesChanges() {
        QFETCH(int, files);
        QFETCH(int, when);
        QTemporaryDir dir;
        const QString docs = dir.filePath(QStringLiteral("DOCS"));
        QVERIFY(QDir().mkpath(docs));
        for (int i = 1; i <= files; ++i)
            writeAllOf(docs + QStringLiteral("/OLD%1.ODT").arg(i), "x");
        const auto otherMachine = [&] {
            // It comes a clock tick or more after this program's last change to the folder.
            QTest::qSleep(30);
            writeAllOf(docs + QStringLiteral("/document9.odt"), "theirs");
            writeAllOf(docs + QStringLiteral("/document9.odt.qmtmp-deadbeef"), "half a fi");
        };
        if (when == 0)
            otherMachine();
        std::optional<FolderListingScope> run;
        if (when != 4)
            run.emplace();
        if (when == 1) {
            QVERIFY(!fileExists(docs + QStringLiteral("/DOCUMENT2.ODT")));
            otherMachine();
        }
        writeFileWhole(docs + QStringLiteral("/DOCUMENT1.ODT"), "ours 1");
        if (when == 2 || when == 4)
            otherMachine();
        if (when == 3) {
            run.reset();
            otherMachine();
            run.emplace();
        }
        writeFileWhole(docs + QStringLiteral("/DOCUMENT9.ODT"), "ours 9");
        run.reset();
        QStringList names = QDir(docs).entryList(QDir::Files | QDir::Hidden, QDir::Name);
        names.removeIf([](const QString& n) { return n.startsWith(u"OLD"); });
        QCOMPARE(names, (QStringList{QStringLiteral("DOCUMENT1.ODT"), QStringLiteral("document9.odt")}));
        QCOMPARE(readAllOf(docs + QStringLiteral("/document9.odt")), QByteArray("ours 9"));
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

    // A new file claims its name: a name taken before the save or while it runs (another
    // machine's file made in the moment before the new one takes the name, in this letter case or
    // another) is never replaced; a numbered new file then takes the next free number. Each way
    // of claiming is tried, as on a disk that lacks the ones before it (a FAT disk has neither a
    // rename that refuses to replace nor hard links).
    void aNewFileNeverReplacesAnotherMachinesFile_data() {
        QTest::addColumn<int>("skipped");
        QTest::addColumn<QString>("theirs");
        for (int skipped : {0, 1, 2})
            for (const char* theirs : {"DOCUMENT2.ODT", "document2.odt"})
                QTest::addRow("claimed by way %d, theirs %s", skipped + 1, theirs) << skipped << QString::fromLatin1(theirs);
    }
    void aNewFileNeverReplacesAnotherMachinesFile() {
        QFETCH(int, skipped);
        QFETCH(QString, theirs);
        skipNameClaimWaysForTests(skipped);
        const auto restore = qScopeGuard([] {
            skipNameClaimWaysForTests(0);
            setBeforeNamingHookForTests({});
        });
        QTemporaryDir dir;
        const QString docs = dir.filePath(QStringLiteral("DOCS"));
        QVERIFY(QDir().mkpath(docs));
        for (int i = 1; i <= 300; ++i)
            writeAllOf(docs + QStringLiteral("/OLD%1.ODT").arg(i), "x");
        writeAllOf(docs + QStringLiteral("/DOCUMENT1.ODT"), "first");
        QVERIFY(!writeNewFile(docs + QStringLiteral("/document1.odt"), "mine"));
        QVERIFY(!writeNewFile(docs + QStringLiteral("/DOCUMENT1.ODT"), "mine"));
        QCOMPARE(readAllOf(docs + QStringLiteral("/DOCUMENT1.ODT")), QByteArray("first"));
        // Another machine makes the free name while this save is about to take it.
        struct Other {
            QString path;
            bool done = false;
        } other{docs + u'/' + theirs};
        setBeforeNamingHookForTests([&other](const QString&) {
            if (!other.done)
                QCOMPARE(QProcess::execute(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("printf theirs > '%1'").arg(other.path)}), 0);
            other.done = true;
        });
        int n = 1;
        QCOMPARE(writeNewNumberedFile(docs, QStringLiteral("DOCUMENT"), QStringLiteral(".ODT"), n, "mine"), docs + QStringLiteral("/DOCUMENT3.ODT"));
        QCOMPARE(n, 3);
        QCOMPARE(readAllOf(other.path), QByteArray("theirs"));
        QCOMPARE(readAllOf(docs + QStringLiteral("/DOCUMENT3.ODT")), QByteArray("mine"));
        QCOMPARE(QDir(docs).entryList({QStringLiteral("document2.odt")}, QDir::Files | QDir::Hidden), QStringList{theirs});
        QCOMPARE(QDir(docs).entryList(QDir::Files | QDir::Hidden).size(), 303);
        setBeforeNamingHookForTests({});
        QVERIFY(writeNewFile(docs + QStringLiteral("/NOTES.TXT"), "new"));
        QCOMPARE(readAllOf(docs + QStringLiteral("/NOTES.TXT")), QByteArray("new"));
        for (const QString& name : {QStringLiteral("/PRINT.PDF"), QStringLiteral("/print.pdf")}) {
            PendingWrite printout(docs + name, PendingWrite::Streamed{});
            QCOMPARE(printout.write("%PDF", 4), 4);
            QCOMPARE(printout.claim(), name == u"/PRINT.PDF" ? docs + name : QString());
        }
        QCOMPARE(QDir(docs).entryList(QDir::Files | QDir::Hidden).size(), 305);
    }

    // A new file's path, as the writer is told it, is the file made, whatever the letter case of
    // the folder it was asked in; by each way of claiming the name.
    void aClaimSaysTheNameItTook_data() {
        QTest::addColumn<int>("skipped");
        for (int skipped : {0, 1, 2})
            QTest::addRow("claimed by way %d", skipped + 1) << skipped;
    }
    void aClaimSaysTheNameItTook() {
        QFETCH(int, skipped);
        skipNameClaimWaysForTests(skipped);
        const auto restore = qScopeGuard([] { skipNameClaimWaysForTests(0); });
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("DOCS")));
        int n = 1;
        const QString made = writeNewNumberedFile(dir.filePath(QStringLiteral("docs")), QStringLiteral("DOCUMENT"), QStringLiteral(".ODT"), n, "new");
        QCOMPARE(made, dir.filePath(QStringLiteral("DOCS/DOCUMENT1.ODT")));
        QString taken;
        QVERIFY(writeNewFile(dir.filePath(QStringLiteral("docs/Letter.odt")), "new", &taken));
        QCOMPARE(taken, dir.filePath(QStringLiteral("DOCS/Letter.odt")));
        QCOMPARE(readAllOf(taken), QByteArray("new"));
    }

    // What a save cut short by a kill leaves beside a file goes with the next save of it: a
    // second name of the file (a claim's link whose temporary name was not yet removed), even
    // while a writer holds it; the bytes of a claim stopped between making the name and filling
    // it, which then fill it; the leftover of a rewrite before the next line added to the file.
    // An empty file beside an ordinary save's leftover is no claim's and stays as it is.
    void whatASaveCutShortLeftGoesAtTheNextSave() {
        QTemporaryDir dir;
        const QString docs = dir.filePath(QStringLiteral("DOCS"));
        QVERIFY(QDir().mkpath(docs));
        const QString linked = docs + QStringLiteral("/DOCUMENT4.ODT");
        writeAllOf(linked, "document four");
        QCOMPARE(::link(QFile::encodeName(linked).constData(), QFile::encodeName(linked + QStringLiteral(".qmtmp-k7c2q9xa")).constData()), 0);
        QProcess holder;
        holder.start(QStringLiteral(LOCK_HOLDER), {linked + QStringLiteral(".qmtmp-k7c2q9xa"), QStringLiteral("1"), QStringLiteral("1")});
        QVERIFY(holder.waitForStarted() && holder.waitForReadyRead(10000));
        QCOMPARE(holder.readLine().trimmed(), QByteArray("locked"));
        writeFileWhole(linked, "document four, saved again");
        QVERIFY(leftoverTemporaryFiles(linked).isEmpty());
        holder.write("\n");
        holder.closeWriteChannel();
        QVERIFY(holder.waitForFinished(10000));

        const QString placeholder = docs + QStringLiteral("/DOCUMENT5.ODT");
        writeAllOf(placeholder, "");
        writeAllOf(placeholder + QStringLiteral(".qmtmp-claim-p3s8d1ke"), "document five");
        const QString userEmpty = docs + QStringLiteral("/EMPTY.TXT");
        writeAllOf(userEmpty, "");
        writeAllOf(userEmpty + QStringLiteral(".qmtmp-r2d2c3po"), "a rewrite never put in place");
        QVERIFY(!writeNewFile(placeholder, "another document five"));
        QCOMPARE(readAllOf(placeholder), QByteArray("document five"));
        settleCutShortSaves(userEmpty);
        QCOMPARE(readAllOf(userEmpty), QByteArray());

        const QString log = dir.filePath(QStringLiteral("payments.l26"));
        writeAllOf(log, "");
        writeAllOf(log + QStringLiteral(".qmtmp-f1e2d3c4"), "the old log, a new copy never put in place");
        QFile leftover(log + QStringLiteral(".qmtmp-f1e2d3c4"));
        QVERIFY(leftover.open(QIODevice::ReadWrite));
        QVERIFY(leftover.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime));
        leftover.close();
        appendTextLinesLocked(log, {QStringLiteral("1,\"A1\",\"Ann\",\"25\",10/01/26")});
        QVERIFY(leftoverTemporaryFiles(log).isEmpty());
    }

    // Another process adds a file in another letter case while this program's save changes the
    // same big folder (its listing kept): the file is found by the next save of that name, which
    // goes into it, and by the next new numbered file, which passes its number; on a disk of
    // this machine and on a share, where the system tells no change (imitated, and a FUSE share
    // where the other machine has a mount of its own).
    void aFileMadeDuringOurOwnSaveIsFound_data() {
        QTest::addColumn<bool>("numbered");
        QTest::addColumn<int>("where");
        for (const int where : {kOwnDisk, kImitatedShare, kFuseShare}) {
            const char* place = where == kOwnDisk ? "own disk" : where == kImitatedShare ? "share" : "FUSE share";
            QTest::addRow("a save of its name, %s", place) << false << where;
            QTest::addRow("a new numbered file, %s", place) << true << where;
        }
    }
    void aFileMadeDuringOurOwnSaveIsFound() {
        QFETCH(bool, numbered);
        QFETCH(int, where);
        skipFolderWatchesForTests(where == kImitatedShare);
        const auto restore = qScopeGuard([] {
            setBeforeNamingHookForTests({});
            skipFolderWatchesForTests(false);
        });
        QTemporaryDir dir;
        std::optional<test::FuseShare> share;
        if (where == kFuseShare) {
            share.emplace(2);
            if (!share->ok())
                QSKIP(qPrintable(share->whyNot()));
        }
        const QString docs = share ? share->machine(1) + QStringLiteral("/DOCS") : dir.filePath(QStringLiteral("DOCS"));
        QVERIFY(QDir().mkpath(docs));
        for (int i = 1; i <= 300; ++i)
            writeAllOf(docs + QStringLiteral("/OLD%1.ODT").arg(i), "x");
        for (int i = 1; i <= 8; ++i)
            writeAllOf(docs + QStringLiteral("/DOCUMENT%1.ODT").arg(i), "ours");
        writeFileWhole(docs + QStringLiteral("/FIRST.ODT"), "kept"); // the listing is kept from here
        const QString theirs = (share ? share->machine(2) + QStringLiteral("/DOCS") : docs) + QStringLiteral("/document9.odt");
        setBeforeNamingHookForTests([&theirs](const QString&) {
            QCOMPARE(QProcess::execute(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("printf theirs > '%1'").arg(theirs)}), 0);
        });
        writeFileWhole(docs + QStringLiteral("/NOTES.ODT"), "ours");
        setBeforeNamingHookForTests({});
        if (numbered) {
            int n = 1;
            QCOMPARE(writeNewNumberedFile(docs, QStringLiteral("DOCUMENT"), QStringLiteral(".ODT"), n, "new"), docs + QStringLiteral("/DOCUMENT10.ODT"));
            QCOMPARE(readAllOf(theirs), QByteArray("theirs"));
        } else {
            writeFileWhole(docs + QStringLiteral("/DOCUMENT9.ODT"), "ours again");
            QCOMPARE(readAllOf(theirs), QByteArray("ours again"));
        }
        QCOMPARE(QDir(docs).entryList({QStringLiteral("document9.odt")}, QDir::Files | QDir::Hidden), QStringList{QStringLiteral("document9.odt")});
    }

    // A run of saves on a share, new numbered documents and files saved whole, into a folder of
    // 300 files: the folder is read once, not at each save, as long as only this program's saves
    // change it; another machine's document then has it read once more, and its number is
    // passed. On a share imitated and on a FUSE share, each machine with a mount of its own.
    void aRunOfSavesOnAShareReadsTheFolderOnce_data() {
        QTest::addColumn<bool>("fuse");
        QTest::newRow("share") << false;
        QTest::newRow("FUSE share") << true;
    }
    void aRunOfSavesOnAShareReadsTheFolderOnce() {
        QFETCH(bool, fuse);
        skipFolderWatchesForTests(!fuse);
        const auto restore = qScopeGuard([] { skipFolderWatchesForTests(false); });
        QTemporaryDir dir;
        std::optional<test::FuseShare> share;
        if (fuse) {
            share.emplace(2);
            if (!share->ok())
                QSKIP(qPrintable(share->whyNot()));
        }
        const QString docs = fuse ? share->machine(1) + QStringLiteral("/DOCS") : dir.filePath(QStringLiteral("DOCS"));
        const QString otherMachine = fuse ? share->machine(2) + QStringLiteral("/DOCS") : docs;
        QVERIFY(QDir().mkpath(docs));
        for (int i = 1; i <= 300; ++i)
            writeAllOf(docs + QStringLiteral("/OLD%1.ODT").arg(i), "x");
        // The run begins a moment after another machine last changed the folder. Its first saves
        // may read the folder again, where the share's clock is not known before them or the
        // folder's last change is too recent to trust; then no save reads it.
        QTest::qSleep(100);
        qint64 before = folderReadsSoFar();
        writeFileWhole(docs + QStringLiteral("/FIRST.ODT"), "first");
        int n = 1;
        for (int i = 1; i <= 20; ++i) {
            QCOMPARE(writeNewNumberedFile(docs, QStringLiteral("DOCUMENT"), QStringLiteral(".ODT"), n, "letter"),
                     docs + QStringLiteral("/DOCUMENT%1.ODT").arg(i));
            writeFileWhole(docs + QStringLiteral("/NOTES%1.TXT").arg(i), "notes");
        }
        QVERIFY2(folderReadsSoFar() - before <= 4, qPrintable(QStringLiteral("%1 readings for 41 saves").arg(folderReadsSoFar() - before)));
        writeAllOf(otherMachine + QStringLiteral("/document21.odt"), "theirs");
        QTest::qSleep(100);
        before = folderReadsSoFar();
        QCOMPARE(writeNewNumberedFile(docs, QStringLiteral("DOCUMENT"), QStringLiteral(".ODT"), n, "letter"), docs + QStringLiteral("/DOCUMENT22.ODT"));
        writeFileWhole(docs + QStringLiteral("/LAST.TXT"), "notes");
        QCOMPARE(folderReadsSoFar() - before, 1);
        QCOMPARE(readAllOf(docs + QStringLiteral("/document21.odt")), QByteArray("theirs"));
        QCOMPARE(QDir(docs).entryList(QDir::Files | QDir::Hidden).size(), 300 + 1 + 40 + 3);
    }

    // A temporary file beside a file, on a share where another machine reaches it through a
    // mount of its own: a live save's, whose lock this machine may not see, is never taken for a
    // leftover; a killed save's goes once it is older than any save takes, by the share's clock.
    void aLiveSaveOnAnotherMachineKeepsItsTemporary_data() {
        QTest::addColumn<bool>("locksPassed");
        QTest::addColumn<bool>("held");
        QTest::addColumn<bool>("old");
        QTest::addColumn<bool>("goes");
        QTest::newRow("locks passed, a live save's") << true << true << false << false;
        QTest::newRow("no locks passed, a live save's") << false << true << false << false;
        QTest::newRow("no locks passed, a killed save's just now") << false << false << false << false;
        QTest::newRow("no locks passed, a killed save's long ago") << false << false << true << true;
        QTest::newRow("locks passed, a killed save's long ago") << true << false << true << true;
    }
    void aLiveSaveOnAnotherMachineKeepsItsTemporary() {
        QFETCH(bool, locksPassed);
        QFETCH(bool, held);
        QFETCH(bool, old);
        QFETCH(bool, goes);
        test::FuseShare share(2, locksPassed ? test::FuseShare::Locks::Passed : test::FuseShare::Locks::NotPassed);
        if (!share.ok())
            QSKIP(qPrintable(share.whyNot()));
        writeAllOf(share.folder() + QStringLiteral("/COURSE.L98"), "old");
        const QString temp = QStringLiteral("/COURSE.L98.qmtmp-livewrit");
        writeAllOf(share.folder() + temp, "being writ");
        if (old) {
            const timespec times[2] = {{0, UTIME_OMIT}, {::time(nullptr) - 20 * 60, 0}};
            QVERIFY(::utimensat(AT_FDCWD, QFile::encodeName(share.folder() + temp).constData(), times, 0) == 0);
        }
        QProcess holder;
        if (held) {
            holder.start(QStringLiteral(LOCK_HOLDER), {share.machine(2) + temp, QStringLiteral("1"), QStringLiteral("1")});
            QVERIFY(holder.waitForReadyRead(10000));
            QCOMPARE(holder.readLine().trimmed(), QByteArray("locked"));
        }
        // This machine's first save on the share learns its clock.
        writeFileWhole(share.machine(1) + QStringLiteral("/NOTES.TXT"), "notes");
        writeFileWhole(share.machine(1) + QStringLiteral("/COURSE.L98"), "new");
        QCOMPARE(readAllOf(share.folder() + QStringLiteral("/COURSE.L98")), QByteArray("new"));
        QCOMPARE(!QFile::exists(share.folder() + temp), goes);
        if (held) {
            holder.write("\n");
            holder.closeWriteChannel();
            QVERIFY(holder.waitForFinished(10000));
        }
    }

    // On a share whose stamps tick in whole seconds and whose clock is not this machine's: a
    // listing read in the second of the folder's last change, by the share's clock, is read
    // again, so another machine's file made later in that second is found, whichever way the
    // clocks differ.
    void aListingReadInTheSecondOfAChangeIsReadAgain_data() {
        QTest::addColumn<int>("clockAheadMs");
        QTest::newRow("the share's clock 5 s behind") << 5000;
        QTest::newRow("the share's clock 3.5 s behind") << 3500;
        QTest::newRow("the share's clock 5 s ahead") << -5000;
    }
    void aListingReadInTheSecondOfAChangeIsReadAgain() {
        QFETCH(int, clockAheadMs);
        WholeSecondDisk disk;
        if (!disk.ok())
            QSKIP(qPrintable(disk.whyNot()));
        skipFolderWatchesForTests(true);
        setClockAheadForTests(clockAheadMs);
        const auto restore = qScopeGuard([] {
            skipFolderWatchesForTests(false);
            setClockAheadForTests(0);
        });
        const QString docs = disk.path() + QStringLiteral("/DOCS");
        QVERIFY(QDir().mkpath(docs));
        for (int i = 1; i <= 300; ++i)
            writeAllOf(docs + QStringLiteral("/OLD%1.ODT").arg(i), "x");
        for (int attempt = 0;; ++attempt) {
            QVERIFY2(attempt < 5, "the steps never fitted in one second");
            const FolderListingScope run;
            writeFileWhole(docs + QStringLiteral("/FIRST.ODT"), "ours");
            // Another machine's change just after a second begins; this machine reads the
            // folder, and the other makes a file, all in that second.
            const qint64 second = startOfNextSecond();
            writeAllOf(docs + QStringLiteral("/OTHER%1.ODT").arg(attempt), "theirs");
            QVERIFY(!fileExists(docs + QStringLiteral("/DOCUMENT2.ODT")));
            writeAllOf(docs + QStringLiteral("/Document9.Odt"), "theirs");
            if (::time(nullptr) != second) {
                QVERIFY(QFile::remove(docs + QStringLiteral("/Document9.Odt")));
                continue;
            }
            writeFileWhole(docs + QStringLiteral("/DOCUMENT9.ODT"), "ours 9");
            break;
        }
        QCOMPARE(QDir(docs).entryList({QStringLiteral("document9.odt")}, QDir::Files), QStringList{QStringLiteral("Document9.Odt")});
        QCOMPARE(readAllOf(docs + QStringLiteral("/Document9.Odt")), QByteArray("ours 9"));
    }

    // A folder this user may write in but not list: a new numbered file still takes the first
    // number whose name is free, once.
    void aFolderThatCannotBeListedTakesANewFile() {
        QTemporaryDir dir;
        const QString docs = dir.filePath(QStringLiteral("DOCS"));
        QVERIFY(QDir().mkpath(docs));
        writeAllOf(docs + QStringLiteral("/DOCUMENT1.ODT"), "first");
        QVERIFY(::chmod(QFile::encodeName(docs).constData(), 0333) == 0);
        QString path;
        int n = 1;
        {
            const FolderChecksAsUser asUser;
            path = writeNewNumberedFile(docs, QStringLiteral("DOCUMENT"), QStringLiteral(".ODT"), n, "new");
        }
        QVERIFY(::chmod(QFile::encodeName(docs).constData(), 0755) == 0);
        QCOMPARE(path, docs + QStringLiteral("/DOCUMENT2.ODT"));
        QCOMPARE(readAllOf(path), QByteArray("new"));
        QCOMPARE(QDir(docs).entryList(QDir::Files | QDir::Hidden).size(), 2);
    }

    // The listings kept between runs (a few big folders) and those a run keeps each hold one
    // watch of the system's; a listing that goes, or whose folder goes, lets its watch go, so a
    // program that runs all day holds no more watches than listings.
    void keptListingsHoldNoMoreWatchesThanListings() {
        QTemporaryDir dir;
        const auto folderOf = [&dir](int i) { return dir.filePath(QStringLiteral("F%1").arg(i)); };
        for (int i = 1; i <= 12; ++i) {
            QVERIFY(QDir().mkpath(folderOf(i)));
            for (int k = 1; k <= 260; ++k)
                writeAllOf(folderOf(i) + QStringLiteral("/OLD%1.ODT").arg(k), "x");
        }
        const int before = systemWatches();
        for (int i = 1; i <= 12; ++i)
            writeFileWhole(folderOf(i) + QStringLiteral("/NEW.ODT"), "new");
        QCOMPARE(systemWatches() - before, 8);
        {
            const FolderListingScope run;
            for (int i = 1; i <= 12; ++i)
                writeFileWhole(folderOf(i) + QStringLiteral("/NEW.ODT"), "again");
            QCOMPARE(systemWatches() - before, 12);
        }
        QCOMPARE(systemWatches() - before, 8);
        for (int i = 1; i <= 12; ++i)
            QVERIFY(QDir(folderOf(i)).removeRecursively());
        QVERIFY(resolveFileName(folderOf(1) + QStringLiteral("/NEW.ODT")).endsWith(QStringLiteral("/F1/NEW.ODT")));
        QCOMPARE(systemWatches() - before, 0);
    }

private:
    enum { kOwnDisk, kImitatedShare, kFuseShare };

    // Sleeps until a second of the clock has just begun; that second.
    static qint64 startOfNextSecond() {
        timespec t {};
        ::clock_gettime(CLOCK_REALTIME, &t);
        QTest::qSleep(int(1000 - t.tv_nsec / 1000000) + 20);
        return ::time(nullptr);
    }

    // A disk whose stamps tick in whole seconds (ext4 with small inodes), mounted from an image
    // of the test's own: root only.
    class WholeSecondDisk {
    public:
        WholeSecondDisk() {
            const QString image = m_dir.filePath(QStringLiteral("disk.img")), point = path();
            QFile f(image);
            if (::geteuid() != 0 || !f.open(QIODevice::WriteOnly) || !f.resize(16 << 20) || !QDir().mkpath(point)) {
                m_whyNot = QStringLiteral("only root mounts a disk image here");
                return;
            }
            f.close();
            if (QProcess::execute(QStringLiteral("mkfs.ext4"), {QStringLiteral("-q"), QStringLiteral("-F"), QStringLiteral("-I"), QStringLiteral("128"), image}) != 0
                || QProcess::execute(QStringLiteral("mount"), {QStringLiteral("-o"), QStringLiteral("loop"), image, point}) != 0) {
                m_whyNot = QStringLiteral("no disk image with whole-second stamps can be mounted here");
                return;
            }
            m_mounted = true;
        }
        ~WholeSecondDisk() {
            if (m_mounted)
                QProcess::execute(QStringLiteral("umount"), {QStringLiteral("-l"), path()});
        }
        bool ok() const { return m_mounted; }
        QString whyNot() const { return m_whyNot; }
        QString path() const { return m_dir.filePath(QStringLiteral("disk")); }

    private:
        QTemporaryDir m_dir;
        QString m_whyNot;
        bool m_mounted = false;
    };

    // While it lives, this thread is held to folders' permissions as a user is (the root user
    // who runs the tests may list any folder).
    struct FolderChecksAsUser {
        __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
        __user_cap_data_struct saved[2] {};
        FolderChecksAsUser() {
            ::syscall(SYS_capget, &header, saved);
            __user_cap_data_struct lowered[2] = {saved[0], saved[1]};
            lowered[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
            ::syscall(SYS_capset, &header, lowered);
        }
        ~FolderChecksAsUser() { ::syscall(SYS_capset, &header, saved); }
    };
    // The folders this process has the system watch, as /proc tells each descriptor's.
    static int systemWatches() {
        int n = 0;
        const QDir fds(QStringLiteral("/proc/self/fdinfo"));
        for (const QString& fd : fds.entryList(QDir::Files)) {
            QFile info(fds.filePath(fd));
            if (info.open(QIODevice::ReadOnly))
                for (const QByteArray& line : info.readAll().split('\n'))
                    n += line.startsWith("inotify wd:") ? 1 : 0;
        }
        return n;
    }
};

QTEST_MAIN(TestSafeWrite)
#include "tst_safe_write.moc"
