// 10,000 report lines through the output layer to the text file (paired with one plain write of
// the same bytes), paper printed to PDF and the on-screen window, and what an event run after
// every line would cost. Each side removes its file before it writes; a round that writes other
// bytes, or that meets any question but the run's closing message, fails. A page-long report to
// a new document in the documents folder when the folder holds 250, 1,000 and 4,000 documents
// (no word processor shows it), paired with the same document's bytes written with fsync and
// rename by plain system calls.
#include "bench_support.h"
#include "output/output_internal.h"
#include "output/output_layer.h"
#include "output/register_output.h"
#include "platform/word_document.h"
#include "shell/globals.h"
#include "test_support.h"
#include <QCoreApplication>
#include <QPrinter>

using namespace qm;

namespace {
const int kLines = qm::bench::schoolSize(10000, 300);

// A row of a class list with its box lines, as a long report prints it.
QString reportLine(int i) {
    return QStringLiteral("│%1│ Student %2 │ %3 │ %4 │")
        .arg(i, 5)
        .arg(i % 999, 3, 10, QLatin1Char('0'))
        .arg(QStringLiteral("7A"))
        .arg(60 + i % 40, 4);
}

void runReport(int device, const QString& name, int lines = kLines) {
    OpenOutput(name, device, 8.5, 11);
    SetOutputFontName(QStringLiteral("MS LineDraw"));
    SetOutputFontSize(12);
    for (int i = 0; i < lines; ++i) {
        PrintLine(reportLine(i));
        if (i % 60 == 59)
            NewOutputPage();
    }
    CloseOutput();
}
} // namespace

class BenchOutput : public QObject {
    Q_OBJECT
    std::unique_ptr<qm::test::Sandbox> sb;
    QByteArray report; // the text file of one run

    bool onlyAsked(const QString& closing) const {
        for (const auto& a : sb->prompts.log)
            if (!a.text.startsWith(closing))
                return false;
        return !sb->prompts.log.isEmpty();
    }

private slots:
    void initTestCase() {
        registerOutputScreens();
        installLineDrawFontSubstitutions();
        sb = std::make_unique<qm::test::Sandbox>();
        runReport(DeviceTextFile, QStringLiteral("reference.txt"));
        report = sb->readBytes(QStringLiteral("reference.txt"));
        QVERIFY(report.size() > kLines * 20);
        sb->prompts.log.clear();
    }

    void eventRunPerLine() {
        QBENCHMARK {
            for (int i = 0; i < kLines; ++i)
                QCoreApplication::processEvents();
        }
    }

    // The floor is the same bytes in one write to a new file.
    void textFileAgainstPlainWrite() {
        sb->prompts.log.clear();
        const QString plain = sb->path(QStringLiteral("plain.txt")), text = sb->path(QStringLiteral("bench.txt"));
        bench::runPaired("report lines to a text file against one plain write", bench::pairedRounds(), [&] {
            QFile::remove(plain);
            QFile f(plain);
            QVERIFY(f.open(QIODevice::WriteOnly));
            QCOMPARE(f.write(report), report.size());
        }, [&] {
            QFile::remove(text);
            runReport(DeviceTextFile, QStringLiteral("bench.txt"));
        });
        QCOMPARE(QFileInfo(plain).size(), report.size());
        QCOMPARE(sb->readBytes(QStringLiteral("bench.txt")), report);
        QVERIFY2(onlyAsked(QStringLiteral("Document printed to file")), qPrintable(sb->prompts.log.value(0).text));
    }

    void reportToTheDocumentsFolder_data() {
        QTest::addColumn<int>("documents");
        for (int n : bench::growthSizes())
            QTest::addRow("%d documents there", n) << n;
    }

    // With no name given, the report goes to the first DOCUMENTn.ODT free in the folder; each
    // round's report stays there, as an office's do, and nothing else changes the folder. The
    // floor writes into a folder beside it that holds as many documents.
    void reportToTheDocumentsFolder() {
        QFETCH(int, documents);
        WordDocument::setDesktopEnabled(false);
        qep().DataPath = QStringLiteral("data\\");
        const QString docs = sb->path(QStringLiteral("data/DOCS")), floorFolder = sb->path(QStringLiteral("FLOOR"));
        QDir(docs).removeRecursively();
        QDir(floorFolder).removeRecursively();
        bench::fillFolder(docs, documents, QStringLiteral("DOCUMENT%1.ODT"));
        bench::fillFolder(floorFolder, documents, QStringLiteral("DOCUMENT%1.ODT"));
        bench::settleTheDisk();
        const QString floor = floorFolder + QStringLiteral("/DOCUMENT%1.ODT").arg(documents + 1);
        runReport(DeviceWordProcessor, QString(), 50);
        const QByteArray document = sb->readBytes(QStringLiteral("data/DOCS/DOCUMENT%1.ODT").arg(documents + 1));
        QVERIFY(document.startsWith("PK"));
        sb->prompts.log.clear();
        const QByteArray what = "a page to a new document in a folder of " + QByteArray::number(documents)
                                + " documents against its bytes written with fsync and rename";
        int reports = 1;
        const bench::PairedTimes p = bench::runPaired(
            what.constData(), bench::pairedRounds(), [&] { QFile::remove(floor); },
            [&] { QVERIFY(bench::writeFlushedAndRenamed(floor, document)); }, {},
            [&] {
                runReport(DeviceWordProcessor, QString(), 50);
                ++reports;
            });
        QVERIFY(QFileInfo::exists(docs + QStringLiteral("/DOCUMENT%1.ODT").arg(documents + reports)));
        QCOMPARE(QDir(docs).entryList(QDir::Files | QDir::Hidden).size(), documents + reports);
        bench::reportPerItem("a report to the documents folder (documents there)", documents, 1, p);
    }

    void paperToPdf() {
        sb->prompts.log.clear();
        QPrinter& p = outputPrinter();
        p.setOutputFormat(QPrinter::PdfFormat);
        const QString pdf = sb->path(QStringLiteral("bench.pdf"));
        p.setOutputFileName(pdf);
        QFile::remove(pdf);
        QBENCHMARK { runReport(DevicePaper, QString()); }
        QVERIFY(outputState().PageCount >= kLines / 60);
        const QString printed = bench::printedPdf(sb->prompts.texts());
        QVERIFY2(!printed.isEmpty(), qPrintable(sb->prompts.log.value(0).text));
        QVERIFY(QFileInfo(printed).size() > kLines * 5);
    }

    void screenWindow() {
        sb->prompts.log.clear();
        QBENCHMARK {
            ShowScreenWindow();
            ClearScreenWindow();
            runReport(DeviceScreen, QString());
        }
        QCOMPARE(ScreenWindowText().count(u'\n'), kLines + kLines / 60);
        QVERIFY2(sb->prompts.log.isEmpty(), qPrintable(sb->prompts.texts().join(u'|')));
    }

    void cleanupTestCase() { sb.reset(); }
};

QTEST_MAIN(BenchOutput)
#include "bench_output.moc"
