// Whole-file rewrites: a save killed at any moment leaves the old file or the new one, and the
// temporary file it leaves behind goes at the next save of that file, unless a live writer
// still holds it. A set of files written together changes only when every file is written.
#include "base/file_copy.h"
#include "base/file_names.h"
#include "base/folder_listing.h"
#include "base/qep_error.h"
#include "base/safe_write.h"
#include "base/text_file.h"
#include <QDir>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <optional>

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
};

QTEST_MAIN(TestSafeWrite)
#include "tst_safe_write.moc"
