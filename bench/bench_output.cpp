// 10,000 report lines through the output layer to the text file (beside one plain write of the
// same bytes), paper printed to PDF and the on-screen window, and what an event run after every
// line would cost. Every text-file round writes a new file; a round that writes nothing, or that
// meets any question but the run's closing message, fails.
#include "output/output_internal.h"
#include "output/output_layer.h"
#include "output/register_output.h"
#include "test_support.h"
#include <QCoreApplication>
#include <QPrinter>

using namespace qm;

namespace {
constexpr int kLines = 10000;

// A row of a class list with its box lines, as a long report prints it.
QString reportLine(int i) {
    return QStringLiteral("│%1│ Student %2 │ %3 │ %4 │")
        .arg(i, 5)
        .arg(i % 999, 3, 10, QLatin1Char('0'))
        .arg(QStringLiteral("7A"))
        .arg(60 + i % 40, 4);
}

void runReport(int device, const QString& name) {
    OpenOutput(name, device, 8.5, 11);
    SetOutputFontName(QStringLiteral("MS LineDraw"));
    SetOutputFontSize(12);
    for (int i = 0; i < kLines; ++i) {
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
    int round = 0;     // every round's file is new, however often a case is run

    QString nextName(const char* stem) { return QStringLiteral("%1%2.txt").arg(QLatin1String(stem)).arg(++round); }
    // Every message the run showed begins as its closing message does (a PDF's names its file).
    bool onlyAsked(const QString& closing) const {
        for (const auto& a : sb->prompts.log)
            if (!a.text.startsWith(closing))
                return false;
        return true;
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

    // The floor: the same bytes in one write to a new file.
    void plainWrite() {
        const int first = round + 1;
        QBENCHMARK {
            QFile f(sb->path(nextName("plain")));
            QVERIFY(f.open(QIODevice::WriteOnly));
            QCOMPARE(f.write(report), report.size());
        }
        for (int r = first; r <= round; ++r)
            QCOMPARE(QFileInfo(sb->path(QStringLiteral("plain%1.txt").arg(r))).size(), report.size());
    }

    void textFile() {
        sb->prompts.log.clear();
        const int first = round + 1;
        QBENCHMARK {
            runReport(DeviceTextFile, nextName("bench"));
        }
        for (int r = first; r <= round; ++r)
            QCOMPARE(QFileInfo(sb->path(QStringLiteral("bench%1.txt").arg(r))).size(), report.size());
        QCOMPARE(sb->readBytes(QStringLiteral("bench%1.txt").arg(round)), report);
        QVERIFY(!sb->prompts.log.isEmpty());
        QVERIFY2(onlyAsked(QStringLiteral("Document printed to file")), qPrintable(sb->prompts.log.first().text));
    }

    void paperToPdf() {
        sb->prompts.log.clear();
        QPrinter& p = outputPrinter();
        p.setOutputFormat(QPrinter::PdfFormat);
        const QString pdf = sb->path(QStringLiteral("bench.pdf"));
        p.setOutputFileName(pdf);
        QFile::remove(pdf);
        QBENCHMARK { runReport(DevicePaper, QString()); }
        QVERIFY(QFileInfo(pdf).size() > 10000);
        QVERIFY(!sb->prompts.log.isEmpty());
        QVERIFY2(onlyAsked(QStringLiteral("Document printed to the file ")), qPrintable(sb->prompts.log.first().text));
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
