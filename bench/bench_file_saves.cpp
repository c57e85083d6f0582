// A save of a new file on its own (no run around it, as a screen saves one file) into a folder
// that holds 10, 1,000 or 10,000 files already, paired with the same bytes written with fsync
// and rename by plain system calls into the same folder. Each round saves a few new files; the
// set-up removes the round before's. Such a save reads its folder once (for a file there under
// another letter case, and for the leftovers of killed saves), and no reading is trusted from
// one save to the next, so its cost grows with the folder by that one reading: the row is shown,
// not held to the growth rule that the runs of many files are held to.
#include "bench_support.h"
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
        const QString folder = dir.filePath(QStringLiteral("DOCS"));
        bench::fillFolder(folder, files, QStringLiteral("LETTER%1.ODT"));
        const int each = bench::isShortRun() ? 2 : 20;
        const QByteArray bytes = QByteArray(6000, 'x');
        const auto saved = [&](int i) { return folder + QStringLiteral("/NOTES%1.TXT").arg(i); };
        const auto floor = [&](int i) { return folder + QStringLiteral("/FLOOR%1.TXT").arg(i); };
        const QByteArray what = QByteArray::number(each) + " new files saved one at a time into a folder of " + QByteArray::number(files)
                                + " against their bytes written with fsync and rename";
        const bench::PairedTimes p = bench::runPaired(
            what.constData(), bench::pairedRounds(),
            [&] {
                for (int i = 1; i <= each; ++i)
                    QFile::remove(floor(i));
            },
            [&] {
                for (int i = 1; i <= each; ++i)
                    QVERIFY(bench::writeFlushedAndRenamed(floor(i), bytes));
            },
            [&] {
                for (int i = 1; i <= each; ++i)
                    QFile::remove(saved(i));
            },
            [&] {
                for (int i = 1; i <= each; ++i)
                    writeFileWhole(saved(i), bytes);
            });
        QCOMPARE(QFileInfo(saved(each)).size(), bytes.size());
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden).size(), files + 2 * each);
        bench::reportPerItem("a new file saved on its own (files there)", files, each, p, false);
    }
};

QTEST_GUILESS_MAIN(BenchFileSaves)
#include "bench_file_saves.moc"
