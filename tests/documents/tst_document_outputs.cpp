// The sample school's documents (print screen 6) as the programs a school opens them with: each
// printed to the text file and to the word processor, whose document holds the text file's
// lines (running text as paragraphs, a list's line and a row of labels each a paragraph of its
// own, the labels' columns on tab stops); where LibreOffice is installed, its text of each
// document is the text file's. The labels on Letter and A4 paper: no row wraps.
#include "office_text.h"
#include "app/register_all.h"
#include "documents/frmprn6.h"
#include "output/output_internal.h"
#include "output/output_layer.h"
#include "platform/word_document.h"
#include "documents_sample.h"
#include "sample_school_copy.h"
#include "shell/id_file.h"
#include "shell/main_menu.h"
#include "shell/screen_registry.h"
#include "pdf_lines.h"
#include "test_support.h"
#include <QFontMetricsF>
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
void sampleSchool(Sandbox& sb) { useDocumentsSample(sb.path()); }

// A document of the sample and what it needs: the records it runs over, the answers it asks
// for, and the width its running text is wrapped at (RM=, 77 unless it says otherwise).
struct SampleDocument {
    QString name;
    QString last = QStringLiteral("6");
    QStringList answers;
    int width = 77;
};

QList<SampleDocument> sampleDocuments() {
    return {{QStringLiteral("LETTER.DOC"), QStringLiteral("3"), {}, 78},
            {QStringLiteral("TUITION.DOC"), QStringLiteral("3"), {}, 77},
            {QStringLiteral("ALUMNI.DOC"), QStringLiteral("3"), {}, 77},
            {QStringLiteral("ROSTER.DOC"), QStringLiteral("40"), {}, 77},
            {QStringLiteral("LABELS.DOC"), QStringLiteral("7"), {}, 77},
            {QStringLiteral("BUSNOTE.DOC"), QStringLiteral("3"), {QStringLiteral("A")}, 77},
            {QStringLiteral("WORKING.DOC"), QStringLiteral("1"), {}, 77}};
}

// Prints the document through print screen 6 to the device, into the file named (in the data
// folder).
void printDocument(Sandbox& sb, const SampleDocument& d, int device, const QString& file) {
    qep().OptionCode = QStringLiteral("WPPD");
    auto* w = qobject_cast<FRMPRN6*>(ScreenRegistry::show(QStringLiteral("FRMPRN6")));
    QVERIFY(w);
    w->txtFLNA->setText(d.name);
    w->SSCCont->click();
    w->txtsren[0]->setText(QStringLiteral("1"));
    w->txtsren[1]->setText(d.last);
    w->TxtSN[0]->setText(QStringLiteral("1"));
    w->TxtSN[1]->setText(d.last);
    w->optprint[std::size_t(device)]->click();
    if (!file.isEmpty())
        w->TXTFNAME->setText(file);
    for (const QString& a : d.answers)
        sb.prompts.answer(a);
    w->cmdprint->click();
    ScreenRegistry::unload(QStringLiteral("FRMPRN6"));
    discardScreenWindow();
    discardPageView();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

QStringList linesOf(QByteArray bytes) {
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    QStringList lines = QString::fromUtf8(bytes).remove(u'\r').split(u'\n');
    while (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

QString trimmedRight(QString s) {
    while (!s.isEmpty() && s.back().isSpace())
        s.chop(1);
    return s;
}

// A paragraph as a word processor lays it out: its text, and the character columns of its tab
// stops.
struct ShownParagraph {
    QString text;
    QList<int> stops;
};

// The document's paragraphs, each tab stop as the column of the paragraph's font it stands at.
QList<ShownParagraph> documentParagraphs(const QString& path) {
    QList<ShownParagraph> out;
    const auto paragraphs = WordDocument::readParagraphs(path);
    if (!paragraphs)
        return out;
    for (const WordDocument::Paragraph& p : *paragraphs) {
        ShownParagraph s{p.text(), {}};
        QFont f(p.style().family);
        f.setPixelSize(1000);
        const double column = QFontMetricsF(f).horizontalAdvance(u'0') / 1000.0 * p.style().points;
        for (double at : p.tabStops)
            s.stops << (column > 0 ? qRound(at / column) : -1);
        out << s;
    }
    return out;
}

// The paragraph's text with each tab filled with blanks to its next stop.
QString laidOut(const ShownParagraph& p) {
    QString out;
    for (QChar c : p.text) {
        if (c != u'\t') {
            out += c;
            continue;
        }
        const auto next = std::find_if(p.stops.cbegin(), p.stops.cend(), [&](int stop) { return stop > out.size(); });
        out = next == p.stops.cend() ? out + u'\t' : out.leftJustified(*next, u' ');
    }
    return out;
}

// How many of the text file's lines the paragraphs do not show as the file has them. A paragraph
// of running text stands for the lines the width wrapped: the first as it is, each next one
// after a blank and without its margin.
int differingLines(const QStringList& file, const QList<ShownParagraph>& shown, int width) {
    const auto firstWord = [](const QString& line) { return line.trimmed().section(u' ', 0, 0); };
    // A line the width ended: the next one's first word would not have fitted on it.
    const auto wrapped = [&](const QString& line, const QString& next) {
        return trimmedRight(line).size() + 1 + firstWord(next).size() >= width - 1;
    };
    int differ = 0;
    qsizetype t = 0;
    for (const ShownParagraph& p : shown) {
        const QString want = trimmedRight(laidOut(p));
        if (t >= file.size()) {
            ++differ;
            continue;
        }
        QString got = trimmedRight(file[t++]);
        while (got != want && t < file.size() && want.startsWith(got + u' ') && wrapped(file[t - 1], file[t]))
            got += u' ' + file[t++].trimmed();
        if (got != want) {
            ++differ;
            qWarning().noquote() << "file:  " << got << "\nshown: " << want;
        }
    }
    return differ + int(file.size() - t);
}

} // namespace

class TestDocumentOutputs : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        WordDocument::setDesktopEnabled(false);
        registerAllScreens();
        installLineDrawFontSubstitutions();
    }
    void cleanup() { usePdfPaper(outputPrinter()); }

    // The word processor's document of each of the sample's documents holds the text file's
    // lines: a list's lines and the rows of labels each a paragraph, the labels at the columns
    // the text file puts them.
    void wordDocumentHoldsTheTextFilesLines_data() {
        QTest::addColumn<int>("index");
        const QList<SampleDocument> all = sampleDocuments();
        for (int i = 0; i < all.size(); ++i)
            QTest::newRow(qPrintable(all[i].name)) << i;
    }
    void wordDocumentHoldsTheTextFilesLines() {
        QFETCH(int, index);
        const SampleDocument d = sampleDocuments().at(index);
        Sandbox sb;
        sampleSchool(sb);
        printDocument(sb, d, DeviceTextFile, QStringLiteral("DOCS\\OUT.TXT"));
        printDocument(sb, d, DeviceWordProcessor, QStringLiteral("DOCS\\OUT.ODT"));
        const QStringList file = linesOf(sb.readBytes(QStringLiteral("demodata/DOCS/OUT.TXT")));
        const QList<ShownParagraph> shown = documentParagraphs(sb.path(QStringLiteral("demodata/DOCS/OUT.ODT")));
        QVERIFY2(file.size() > 0 && !shown.isEmpty(), qPrintable(sb.prompts.texts().join(u'|')));
        QCOMPARE(differingLines(file, shown, d.width), 0);
        if (d.name == u"ROSTER.DOC")
            QVERIFY(shown.size() > 40);
        if (d.name == u"LABELS.DOC") {
            QVERIFY(std::any_of(shown.cbegin(), shown.cend(), [](const ShownParagraph& p) { return p.stops == QList<int>{30, 59, 88}; }));
        }
    }

    // LibreOffice reads each document as the text file's lines.
    void libreOfficeReadsEachDocumentAsTheTextFile() {
        const QString office = QStandardPaths::findExecutable(QStringLiteral("soffice"));
        if (office.isEmpty())
            QSKIP("LibreOffice (soffice) is not installed: the documents are not read by it here.");
        Sandbox sb;
        sampleSchool(sb);
        const QList<SampleDocument> all = sampleDocuments();
        QStringList documents;
        for (int i = 0; i < all.size(); ++i) {
            printDocument(sb, all[i], DeviceTextFile, QStringLiteral("DOCS\\OUT%1.TXT").arg(i));
            printDocument(sb, all[i], DeviceWordProcessor, QStringLiteral("DOCS\\OUT%1.ODT").arg(i));
            documents << sb.path(QStringLiteral("demodata/DOCS/OUT%1.ODT").arg(i));
        }
        QVERIFY(convertToText(office, sb.path(QStringLiteral("lo-profile")), sb.path(QStringLiteral("lo")), documents, 600000));
        for (int i = 0; i < all.size(); ++i) {
            const QStringList file = linesOf(sb.readBytes(QStringLiteral("demodata/DOCS/OUT%1.TXT").arg(i)));
            const QStringList read = linesOf(sb.readBytes(QStringLiteral("lo/OUT%1.txt").arg(i)));
            QList<ShownParagraph> shown = documentParagraphs(documents[i]);
            while (!shown.isEmpty() && shown.last().text.isEmpty())
                shown.removeLast();
            QCOMPARE(read.size(), shown.size());
            for (qsizetype k = 0; k < read.size(); ++k) {
                QCOMPARE(trimmedRight(read[k]), trimmedRight(shown[k].text));
                shown[k].text = read[k];
            }
            QVERIFY2(differingLines(file, shown, all[i].width) == 0, qPrintable(all[i].name));
        }
    }

    // On Letter and A4 every row of labels stands whole on its line, within the printable width.
    void labelsOnPaperNeverWrap_data() {
        QTest::addColumn<int>("paper");
        QTest::newRow("Letter") << int(QPageSize::Letter);
        QTest::newRow("A4") << int(QPageSize::A4);
    }
    void labelsOnPaperNeverWrap() {
        QFETCH(int, paper);
        Sandbox sb;
        sampleSchool(sb);
        SampleDocument labels = sampleDocuments().at(4);
        labels.last = QStringLiteral("30");
        printDocument(sb, labels, DeviceTextFile, QStringLiteral("DOCS\\LABELS.TXT"));
        QPrinter& printer = outputPrinter();
        usePdfPaper(printer);
        printer.setPageSize(QPageSize(QPageSize::PageSizeId(paper)));
        printer.setOutputFileName(sb.path(QStringLiteral("labels.pdf")));
        printDocument(sb, labels, DevicePaper, QString());
        double pageWidth = 0;
        const QList<PdfLine> shown = pdfLines(printer.outputFileName(), &pageWidth);
        QStringList expected;
        for (const QString& line : linesOf(sb.readBytes(QStringLiteral("demodata/DOCS/LABELS.TXT"))))
            if (!line.simplified().isEmpty())
                expected << line.simplified();
        QStringList got;
        double widest = 0;
        for (const PdfLine& l : shown) {
            got << l.text;
            widest = std::max(widest, l.right);
            QVERIFY2(l.left >= kPaperMarginInches * 72 - 0.5, qPrintable(l.text));
        }
        QCOMPARE(got, expected);
        QVERIFY2(widest <= pageWidth - kPaperMarginInches * 72 + 0.5, qPrintable(QString::number(widest)));
        qInfo("widest label line ends at %.1f pt of a printable %.1f to %.1f", widest, kPaperMarginInches * 72,
              pageWidth - kPaperMarginInches * 72);
    }
};

QTEST_MAIN(TestDocumentOutputs)
#include "tst_document_outputs.moc"
