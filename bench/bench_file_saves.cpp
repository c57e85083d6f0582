// A save of a new file on its own (no run around it, as a screen saves one file) into a folder
// that holds 10, 1,000 or 10,000 files already, paired with the same bytes written with fsync
// and rename by plain system calls into a folder beside it that holds as many. Each round saves
// a few new files under names of its own; nothing else changes the folder between the saves,
// so the program's listing of a big folder, kept current by its own saves, answers for the name
// and the leftovers, and the cost of a save does not grow with the folder. (A folder that
// another machine changed is read once more at the next save.) The same for a run of new
// numbered documents, each saved on its own, into a folder on a share (bindfs, a FUSE file
// system), paired with the floor on the same share.
#include "bench_support.h"
#include "fuse_share.h"
#include "base/safe_write.h"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace qm;

class BenchFileSaves : public QObject {
    Q_OBJECT

private slots:
    void newFileIntoAFolder_data() {
        QTest::addColumn<int>("files");
        for (int n : bench::isShortRun() ? QList<int>{5, 10, 20} : QList<int>{10, 1000, 10000})
            QTest::addRow("%d files there", n) << n;
    }

    void newFileIntoAFolder() {
        QFETCH(int, files);
        QTemporaryDir dir;
        const QString folder = dir.filePath(QStringLiteral("DOCS")), floorFolder = dir.filePath(QStringLiteral("FLOOR"));
        bench::fillFolder(folder, files, QStringLiteral("LETTER%1.ODT"));
        bench::fillFolder(floorFolder, files, QStringLiteral("LETTER%1.ODT"));
        int round = 0;
        const auto saved = [&](int i) { return folder + QStringLiteral("/NOTES%1_%2.TXT").arg(round).arg(i); };
        const QByteArray what = QByteArray::number(each()) + " new files saved one at a time into a folder of " + QByteArray::number(files)
                                + " against their bytes written with fsync and rename";
        const bench::PairedTimes p = savesPaired(what, floorFolder, [&] { ++round; }, [&](int i) { writeFileWhole(saved(i), bytes()); });
        QCOMPARE(QFileInfo(saved(each())).size(), bytes().size());
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden).size(), files + round * each());
        bench::reportPerItem("a new file saved on its own (files there)", files, each(), p);
    }

    void newDocumentsIntoAFolderOnAShare_data() { newFileIntoAFolder_data(); }

    void newDocumentsIntoAFolderOnAShare() {
        QFETCH(int, files);
        test::FuseShare share(1);
        if (!share.ok())
            QSKIP(qPrintable(share.whyNot()));
        const QString folder = share.machine(1) + QStringLiteral("/DOCS");
        // Filled on the server, as other machines' documents.
        bench::fillFolder(share.folder() + QStringLiteral("/DOCS"), files, QStringLiteral("LETTER%1.ODT"));
        bench::fillFolder(share.folder() + QStringLiteral("/FLOOR"), files, QStringLiteral("LETTER%1.ODT"));
        int n = 1, written = 0;
        const QByteArray what = QByteArray::number(each()) + " new documents saved one at a time into a folder of " + QByteArray::number(files)
                                + " on a share against their bytes written with fsync and rename there";
        const bench::PairedTimes p = savesPaired(what, share.machine(1) + QStringLiteral("/FLOOR"), {}, [&](int) {
            writeNewNumberedFile(folder, QStringLiteral("DOCUMENT"), QStringLiteral(".ODT"), n, bytes());
            ++written;
        });
        QCOMPARE(QFileInfo(folder + QStringLiteral("/DOCUMENT%1.ODT").arg(written)).size(), bytes().size());
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden).size(), files + written);
        bench::reportPerItem("a new document saved on its own on a share (files there)", files, each(), p);
    }

private:
    static int each() { return bench::isShortRun() ? 2 : 20; }
    static QByteArray bytes() { return QByteArray(6000, 'x'); }

    // Each round: each() saves, against their bytes written by plain system calls into the floor's
    // folder beside, which holds as many files.
    static bench::PairedTimes savesPaired(const QByteArray& what, const QString& floorFolder, const std::function<void()>& setUp,
                                          const std::function<void(int i)>& save) {
        bench::settleTheDisk();
        const auto floor = [&](int i) { return floorFolder + QStringLiteral("/NOTES%1.TXT").arg(i); };
        return bench::runPaired(
            what.constData(), bench::pairedRounds(),
            [&] {
                for (int i = 1; i <= each(); ++i)
                    QFile::remove(floor(i));
            },
            [&] {
                for (int i = 1; i <= each(); ++i)
                    QVERIFY(bench::writeFlushedAndRenamed(floor(i), bytes()));
            },
            setUp,
            [&] {
                for (int i = 1; i <= each(); ++i)
                    save(i);
            });
    }
};

QTEST_GUILESS_MAIN(BenchFileSaves)
#include "bench_file_saves.moc"
