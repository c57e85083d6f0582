// File fix of a 3,000-line detention file with a damaged line in every ten: PASS 1, then every
// PASS 2 block (167 lines of 6 items) saved in turn until the file is whole again.
#include "bench_support.h"
#include "base/text_file.h"
#include "test_support.h"
#include "utilities/data/file_fix.h"
#include <QTest>

using namespace qm;

namespace {
const int kLines = bench::schoolSize(3000, 60);

QStringList damagedDetention() {
    QStringList lines;
    for (int i = 1; i <= kLines; ++i) {
        if (i % 10 == 3)
            lines << QStringLiteral("%1,L,30,talking in class,2").arg(i % 999 + 1);
        else if (i % 10 == 7)
            lines << QStringLiteral("%1,T,45,late,3,09/22/26,extra").arg(i % 999 + 1);
        else
            lines << QStringLiteral("%1,L,60,late to class,1,09/%2/26").arg(i % 999 + 1).arg(i % 28 + 1, 2, 10, QLatin1Char('0'));
    }
    lines << QStringLiteral("end,,,,,");
    return lines;
}
} // namespace

class BenchFileFix : public QObject {
    Q_OBJECT
private slots:
    void fileFixOfADetentionFile() {
        test::Sandbox sb;
        const QString path = sb.path(QStringLiteral("DETNEW.L26"));
        const QStringList lines = damagedDetention();
        int blocks = 0;
        QBENCHMARK {
            writeTextLines(path, lines);
            FileFixRun::Setup s;
            s.folder = sb.path() + u'/';
            s.fileName = QStringLiteral("DETNEW.L26");
            s.expectedCommas = 5;
            s.items = fileFixTable()[10].items;
            int printed = 0;
            FileFixRun run(s, [&](const QString&) { ++printed; });
            QCOMPARE(run.start(), FileFixRun::Start::Ready);
            blocks = 1;
            while (run.saveBlock())
                ++blocks;
            QVERIFY(printed > kLines / 10);
        }
        // Every line holds its five commas now, and the working files are gone.
        const QStringList after = readTextLines(path);
        QVERIFY(after.size() > lines.size());
        for (const QString& l : after)
            QCOMPARE(int(l.count(u',')), 5);
        QCOMPARE(blocks, (int(after.size()) + 166) / 167);
        QCOMPARE(QDir(sb.path()).entryList(QDir::Files).size(), 1);
    }
};

QTEST_GUILESS_MAIN(BenchFileFix)
#include "bench_file_fix.moc"
