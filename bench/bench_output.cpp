// 10,000 report lines through the output layer to the text file, paper printed to PDF and the
// on-screen window, and the cost of the event run every line makes.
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
private slots:
    void initTestCase() {
        registerOutputScreens();
        installLineDrawFontSubstitutions();
    }

    void eventRunPerLine() {
        QBENCHMARK {
            for (int i = 0; i < kLines; ++i)
                QCoreApplication::processEvents();
        }
    }

    void textFile() {
        qm::test::Sandbox sb;
        QBENCHMARK {
            sb.prompts.answer(1); // start the file over on every round
            runReport(DeviceTextFile, QStringLiteral("bench.txt"));
        }
    }

    void paperToPdf() {
        qm::test::Sandbox sb;
        QPrinter& p = outputPrinter();
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(sb.path(QStringLiteral("bench.pdf")));
        QBENCHMARK { runReport(DevicePaper, QString()); }
    }

    void screenWindow() {
        qm::test::Sandbox sb;
        QBENCHMARK {
            ShowScreenWindow();
            ClearScreenWindow();
            runReport(DeviceScreen, QString());
        }
    }
};

QTEST_MAIN(BenchOutput)
#include "bench_output.moc"
