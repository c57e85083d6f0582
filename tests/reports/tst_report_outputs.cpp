// The sample school's report cards, transcripts and detention letters as paper and other
// programs show them: printed to PDF on Letter and on A4, no word stands past the printable
// width; and where LibreOffice is installed, the word processor's document of each reads as the
// text file's lines.
#include "office_text.h"
#include "detention/printouts/detention_print_hooks.h"
#include "output/output_internal.h"
#include "output/output_layer.h"
#include "output/register_output.h"
#include "platform/word_document.h"
#include "print_screen_test.h"
#include "reports/frmprn1.h"
#include "reports/frmprn2.h"
#include "reports/frmprn3.h"
#include "reports/register_reports.h"
#include "sample_school_copy.h"
#include "shell/id_file.h"
#include "shell/main_menu.h"
#include "shell/screen_base.h"
#include "test_support.h"
#include <QLineEdit>
#include <QPageSize>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStandardPaths>

using namespace qm;
using namespace qm::test;

namespace {
QDate detentionToday() { return QDate(2026, 11, 6); }

// The output printer made to write a PDF of the given paper size into the sandbox.
QString paperPdf(const Sandbox& sb, int paper) {
    QPrinter& printer = outputPrinter();
    usePdfPaper(printer);
    printer.setPageSize(QPageSize(QPageSize::PageSizeId(paper)));
    const QString pdf = sb.path(QStringLiteral("paper.pdf"));
    printer.setOutputFileName(pdf);
    return pdf;
}

void useSampleSchool(const Sandbox& sb) {
    copySampleSchool(sb.path());
    qep().IdItems = readIdFile(QStringLiteral("QEPDEMO.DAT")).items;
    setFoldersFromItems();
    qep().ReportCardYearCode = qep().CurrentYearCode.str();
}

// Prints one of the three reports of the sample school (a few students of it) on a device; a
// file or document gets the name given.
void printSampleReport(const QString& report, int device, const QString& fileName = {}) {
    QString form;
    PrintScreenFrame* w = nullptr;
    if (report == u"report cards") {
        form = QStringLiteral("FRMPRN2");
        w = openPrintScreen<FRMPRN2>(form, QStringLiteral("PRPR"));
    } else if (report == u"transcripts") {
        form = QStringLiteral("FRMPRN1");
        auto* t = openPrintScreen<FRMPRN1>(form, QStringLiteral("RCPT"));
        t->setClassYear(2027);
        pressButton(t->CMDYR);
        w = t;
    } else {
        form = QStringLiteral("FRMPRN3");
        auto* d = openPrintScreen<FRMPRN3>(form, QStringLiteral("DTPS"));
        d->OptDtSum[2]->click();
        w = d;
    }
    QVERIFY(w);
    w->txtsren[0]->setText(QStringLiteral("1"));
    w->txtsren[1]->setText(report == u"detention letters" ? QStringLiteral("60") : QStringLiteral("3"));
    pressButton(w->optprint[std::size_t(device)]);
    if (!fileName.isEmpty())
        w->TXTFNAME->setText(fileName);
    pressButton(w->cmdprint);
    closePrintScreen(form);
}

struct PdfWords {
    double pageWidth = 0;
    QList<QPair<double, double>> spans; // each word's left and right edge, in points
    QString text;
};

PdfWords pdfWords(const QString& pdf) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    p.waitForFinished(120000);
    const QString html = QString::fromUtf8(p.readAllStandardOutput());
    PdfWords out;
    static const QRegularExpression page(QStringLiteral("<page width=\"([0-9.]+)\""));
    static const QRegularExpression word(QStringLiteral("<word xMin=\"([0-9.]+)\" yMin=\"[0-9.]+\" xMax=\"([0-9.]+)\"[^>]*>([^<]*)</word>"));
    out.pageWidth = page.match(html).captured(1).toDouble();
    for (auto it = word.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        out.spans << qMakePair(m.captured(1).toDouble(), m.captured(2).toDouble());
        out.text += m.captured(3) + u' ';
    }
    return out;
}

QStringList linesOf(QByteArray bytes) {
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    QStringList lines = QString::fromUtf8(bytes).remove(u'\r').split(u'\n');
    while (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}
} // namespace

class TestReportOutputs : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        registerOutputScreens();
        registerReportScreens();
        registerDetentionPrintouts(); // the letters plug into print screen 3 from detention
        installLineDrawFontSubstitutions();
        WordDocument::setDesktopEnabled(false);
        FRMPRN1::setToday(QDate(2026, 12, 14));
        FRMPRN3::setToday(&detentionToday);
    }
    void cleanup() { usePdfPaper(outputPrinter()); }

    // On either paper every word stands within the margins the printer keeps, and a letter's
    // longest line comes out whole.
    void noLinePastThePrintableWidth_data() {
        QTest::addColumn<QString>("report");
        QTest::addColumn<int>("paper");
        for (const char* report : {"report cards", "transcripts", "detention letters"}) {
            QTest::addRow("%s on Letter", report) << QString::fromLatin1(report) << int(QPageSize::Letter);
            QTest::addRow("%s on A4", report) << QString::fromLatin1(report) << int(QPageSize::A4);
        }
    }
    void noLinePastThePrintableWidth() {
        QFETCH(QString, report);
        QFETCH(int, paper);
        Sandbox sb;
        useSampleSchool(sb);
        const QString pdf = paperPdf(sb, paper);
        printSampleReport(report, DevicePaper);

        const PdfWords words = pdfWords(pdf);
        const double margin = kPaperMarginInches * 72;
        QVERIFY(std::abs(words.pageWidth - QPageSize(QPageSize::PageSizeId(paper)).size(QPageSize::Point).width()) < 1);
        QVERIFY(words.spans.size() > 100);
        for (const auto& [left, right] : words.spans) {
            QVERIFY2(left >= margin - 0.5, qPrintable(QString::number(left)));
            QVERIFY2(right <= words.pageWidth - margin + 0.5, qPrintable(QString::number(right)));
        }
        if (report == u"detention letters") {
            const int letters = int(words.text.count(QStringLiteral("Respectfully yours,")));
            QVERIFY(letters > 0);
            QCOMPARE(int(words.text.count(QStringLiteral("at school."))), letters);
        }
    }

    // A transcript's two sides take two sheets, as in the word processor's document: the font
    // takes the size at which its 80 columns fit, where narrowing it kept the taller lines of
    // the size set and pushed a side's last lines onto a sheet of their own.
    void transcriptSidesEachFitOneSheet_data() {
        QTest::addColumn<int>("paper");
        QTest::newRow("Letter") << int(QPageSize::Letter);
        QTest::newRow("A4") << int(QPageSize::A4);
    }
    void transcriptSidesEachFitOneSheet() {
        QFETCH(int, paper);
        Sandbox sb;
        useSampleSchool(sb);
        const QString pdf = paperPdf(sb, paper);
        printSampleReport(QStringLiteral("transcripts"), DevicePaper);
        QProcess info;
        info.start(QStringLiteral("pdfinfo"), {pdf});
        QVERIFY(info.waitForFinished(60000));
        const QString pages = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(QString::fromUtf8(info.readAllStandardOutput())).captured(1);
        QCOMPARE(pages, QStringLiteral("6"));
    }

    // LibreOffice reads each report's document as the lines of its text file: every blank at
    // a line's start and inside it stands where the report put it.
    void documentsReadAsTheTextFile() {
        const QString office = QStandardPaths::findExecutable(QStringLiteral("soffice"));
        if (office.isEmpty())
            QSKIP("LibreOffice (soffice) is not installed: the documents are not read by it here.");
        Sandbox sb;
        useSampleSchool(sb);
        const QStringList reports{QStringLiteral("report cards"), QStringLiteral("transcripts"), QStringLiteral("detention letters")};
        QStringList documents;
        for (qsizetype i = 0; i < reports.size(); ++i) {
            printSampleReport(reports[i], DeviceTextFile, QStringLiteral("report%1.txt").arg(i));
            printSampleReport(reports[i], DeviceWordProcessor, QStringLiteral("report%1.odt").arg(i));
            documents << sb.path(QStringLiteral("demodata/report%1.odt").arg(i));
        }
        QVERIFY(convertToText(office, sb.path(QStringLiteral("lo-profile")), sb.path(QStringLiteral("lo")), documents, 280000));
        for (qsizetype i = 0; i < reports.size(); ++i) {
            const QStringList expected = linesOf(sb.readBytes(QStringLiteral("demodata/report%1.txt").arg(i)));
            const QStringList read = linesOf(sb.readBytes(QStringLiteral("lo/report%1.txt").arg(i)));
            QVERIFY2(expected.size() > 20, qPrintable(reports[i]));
            QCOMPARE(read, expected);
        }
    }
};

QTEST_MAIN(TestReportOutputs)
#include "tst_report_outputs.moc"
