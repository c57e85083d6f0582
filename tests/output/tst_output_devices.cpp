// Paper (printed to PDF and read back with pdftotext), the page view, the word processor's
// document, the device choice on a print screen, the font and printer dialogs, and leaving a
// print screen.
#include "output/output_internal.h"
#include "output/output_layer.h"
#include "output/page_view.h"
#include "output/register_output.h"
#include "output/screen_window.h"
#include "platform/odf_package.h"
#include "platform/word_document.h"
#include "print_screen_fixture.h"
#include "test_support.h"
#include <QAction>
#include <QFontDialog>
#include <memory>
#include <QPlainTextEdit>
#include <QPageSize>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTimer>
#include <cmath>

using namespace qm;
using qm::test::Sandbox;
using qm::test::TestPrintScreen;

namespace {
QString run(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(60000))
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The pages of a PDF as pdftotext reads them, each a list of its non-empty lines.
QList<QStringList> pdfPages(const QString& pdf) {
    const QString text = run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    QList<QStringList> pages;
    QStringList parts = text.split(u'\f');
    if (!parts.isEmpty() && parts.last().trimmed().isEmpty())
        parts.removeLast();
    for (const QString& part : parts) {
        QStringList lines;
        for (const QString& l : part.split(u'\n'))
            if (!l.trimmed().isEmpty())
                lines << l.trimmed();
        pages << lines;
    }
    return pages;
}

// The left edge, in points, of the leftmost word on the first page.
double pdfLeftmostWord(const QString& pdf) {
    const QString html = run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), QStringLiteral("-l"), QStringLiteral("1"), pdf, QStringLiteral("-")});
    static const QRegularExpression word(QStringLiteral("<word xMin=\"([0-9.]+)\""));
    double least = 1e9;
    for (auto it = word.globalMatch(html); it.hasNext();)
        least = std::min(least, it.next().captured(1).toDouble());
    return least;
}

// The messages of the run that say where paper output went.
QStringList paperMessages(const qm::ScriptedPrompts& p) {
    QStringList out;
    for (const QString& t : p.texts())
        if (t.startsWith(QStringLiteral("Document printed")))
            out << t;
    return out;
}

int pdfPageCount(const QString& pdf) {
    const QString info = run(QStringLiteral("pdfinfo"), {pdf});
    for (const QString& l : info.split(u'\n'))
        if (l.startsWith(QStringLiteral("Pages:")))
            return l.mid(6).trimmed().toInt();
    return -1;
}

// Paper becomes a PDF file of letter size with half-inch margins.
void printToPdf(const QString& path) {
    QPrinter& p = outputPrinter();
    p.setOutputFormat(QPrinter::PdfFormat);
    p.setOutputFileName(path);
    p.setPageSize(QPageSize(QPageSize::Letter));
    p.setPageMargins(QMarginsF(0.5, 0.5, 0.5, 0.5), QPageLayout::Inch);
}

// The line height, in points, of a font on the printer.
double lineHeight(const QString& family, double size) {
    QFont f(family);
    f.setPointSizeF(size);
    return QFontMetricsF(f, &outputPrinter()).lineSpacing() * 72.0 / outputPrinter().resolution();
}

class WordOff {
public:
    WordOff() { WordDocument::setDesktopEnabled(false); }
};
} // namespace

class TestOutputDevices : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        registerOutputScreens();
        qm::test::useLineDrawFonts();
        static WordOff off;
        outputDialogs().chooseFont = [](const QFont&, bool, QWidget*) { return std::optional<QFont>(); };
        outputDialogs().printerSetup = [](QWidget*) { return false; };
    }
    void cleanup() {
        discardScreenWindow();
        discardPageView();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The page-full test comes before each line: a page holds the lines that begin below the
    // limit; PrintLine starts a page at the top offset, PrintLineFixedPitch at the very top.
    void paperPagesFollowThePageFullRule_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("fixedPitch");
        QTest::addColumn<double>("size");
        QTest::addColumn<double>("stepSize"); // the size whose line height each line advances by
        QTest::addColumn<double>("limit");
        QTest::addColumn<bool>("topOffset");
        QTest::newRow("12 point report") << "PRPR" << false << 12.0 << 12.0 << 0.985 << true;
        QTest::newRow("10 point report") << "PRPR" << false << 10.0 << 10.0 << 0.985 << true;
        QTest::newRow("12 point under ATPS steps 11.5") << "ATPS" << false << 12.0 << 11.5 << 0.985 << true;
        QTest::newRow("14 point under BKPL keeps its own") << "BKPL" << false << 14.0 << 14.0 << 0.985 << true;
        QTest::newRow("fixed pitch 12 keeps 12") << "PRPR" << true << 12.0 << 12.0 << 0.98 << false;
        QTest::newRow("fixed pitch 10 steps 11.5") << "PRPR" << true << 10.0 << 11.5 << 0.98 << false;
    }
    void paperPagesFollowThePageFullRule() {
        QFETCH(QString, code);
        QFETCH(bool, fixedPitch);
        QFETCH(double, size);
        QFETCH(double, stepSize);
        QFETCH(double, limit);
        QFETCH(bool, topOffset);
        Sandbox sb;
        qep().OptionCode = code;
        const QString pdf = sb.path(QStringLiteral("paper.pdf"));
        printToPdf(pdf);
        const int total = 130;
        OpenOutput(QString(), DevicePaper, 8.5, 11);
        SetOutputFontName(QStringLiteral("MS LineDraw"));
        SetOutputFontSize(size);
        for (int i = 1; i <= total; ++i) {
            const QString line = QStringLiteral("LINE %1").arg(i, 3, 10, QLatin1Char('0'));
            fixedPitch ? PrintLineFixedPitch(line) : PrintLine(line);
        }
        CloseOutput();

        const double printable = 720; // 11 inches less two half-inch margins
        const double top = topOffset ? (792 - printable) / 2 + 0.2 : 0;
        const double step = lineHeight(QStringLiteral("MS LineDraw"), stepSize);
        const int perPage = int(std::ceil((limit * printable - top) / step - 1e-9));
        const int pages = (total + perPage - 1) / perPage;
        QCOMPARE(pdfPageCount(pdf), pages);
        const QList<QStringList> text = pdfPages(pdf);
        QCOMPARE(text.size(), pages);
        int next = 1;
        for (int p = 0; p < pages; ++p) {
            const int n = std::min(perPage, total - next + 1);
            QCOMPARE(text[p].size(), n);
            QCOMPARE(text[p].first(), QStringLiteral("LINE %1").arg(next, 3, 10, QLatin1Char('0')));
            next += n;
        }
        QCOMPARE(paperMessages(sb.prompts), QStringList{QStringLiteral("Document printed to the file ") + QDir::toNativeSeparators(pdf) + u'.'});
    }

    // The wide pledge cards on fanfold get no page-full break of the layer's own; a line past
    // the sheet's end goes on the next sheet of the fold, so none is lost off the paper.
    void widePledgeCardsGetNoAutomaticPageBreak() {
        Sandbox sb;
        qep().OptionCode = QStringLiteral("ALPP");
        qep().setItem(66, QStringLiteral("W"));
        const QString pdf = sb.path(QStringLiteral("wide.pdf"));
        printToPdf(pdf);
        OpenOutput(QString(), DevicePaper, 15, 11);
        SetOutputFontName(QStringLiteral("MS LineDraw"));
        SetOutputFontSize(12);
        for (int i = 0; i < 120; ++i)
            PrintLine(QStringLiteral("CARD LINE"));
        CloseOutput();
        QCOMPARE(pdfPageCount(pdf), 3);
    }

    // The print screen's run to paper: one page per student, the box table intact, and no blank
    // page after the last page end.
    void paperRunOfThePrintScreen() {
        Sandbox sb;
        const QString pdf = sb.path(QStringLiteral("report.pdf"));
        printToPdf(pdf);
        TestPrintScreen screen;
        screen.report = [] { qm::test::sampleReport(3); };
        screen.choose(DevicePaper);
        QVERIFY(!screenWindow(false) || !screenWindow(false)->isVisible());
        screen.cmdprint->click();
        QCOMPARE(pdfPageCount(pdf), 3);
        const QList<QStringList> pages = pdfPages(pdf);
        QCOMPARE(pages[1].first(), QStringLiteral("REPORT CARD - Bruno Fennick"));
        // pdftotext guesses the blanks between words from the whole page: a row is compared with
        // its blanks run together.
        QStringList rows;
        for (const QString& line : pages[0])
            rows << line.simplified();
        QVERIFY(rows.contains(QStringLiteral("│English │ 60 │")));
        QVERIFY(pages[0].contains(QStringLiteral("┌──────────┬──────┐")));
        QVERIFY(QRegularExpression(QStringLiteral("^Homeroom: +7A$")).match(pages[0].last()).hasMatch());
        // The run ended on a page end; it printed, so it says so once, and leaving says nothing more.
        QCOMPARE(paperMessages(sb.prompts).size(), 1);
        ClosePrintForm(&screen);
        QCOMPARE(paperMessages(sb.prompts).size(), 1);
    }

    void paperRunThatEndsOnAPageEndPrintsNoBlankPage() {
        Sandbox sb;
        printToPdf(sb.path(QStringLiteral("empty.pdf")));
        OpenOutput(QString(), DevicePaper, 8.5, 11);
        PrintLine(QStringLiteral("one"));
        NewOutputPage();
        CloseOutput();
        QCOMPARE(paperMessages(sb.prompts).size(), 1);
        QCOMPARE(pdfPageCount(sb.path(QStringLiteral("empty.pdf"))), 1);
    }

    // The page view: each page stops with its message; OK clears the view, Cancel stops the run.
    void pageViewPages() {
        Sandbox sb;
        TestPrintScreen screen;
        screen.report = [] { qm::test::sampleReport(3); };
        screen.choose(DevicePageView);
        QVERIFY(!screenWindow(false)->isVisible());
        sb.prompts.answer(MsgOk);
        sb.prompts.answer(MsgCancel);
        screen.cmdprint->click();
        QVERIFY(pageViewWindow(false)->isVisible());
        QCOMPARE(sb.prompts.texts().mid(0, 2),
                 (QStringList{QStringLiteral("Page 1 completed. Select OK to continue."), QStringLiteral("Page 2 completed. Select OK to continue.")}));
        QCOMPARE(qep().PrintAborted, int16_t(-1));
        // Cancel leaves the second page on view; the report stopped before a third.
        const QStringList shown = pageViewWindow(false)->picpv->lineTexts();
        QCOMPARE(shown.first(), QStringLiteral("REPORT CARD - Bruno Fennick"));
        QCOMPARE(shown.last(), QStringLiteral("Homeroom: 7A"));
        QCOMPARE(outputState().PageCount, int16_t(2));
        // The box keeps the page's proportions.
        const PicPv* pic = pageViewWindow(false)->picpv;
        QVERIFY(std::abs(double(pic->height()) / pic->width() - 11.0 / 8.5) < 0.02);
        QVERIFY(!pageViewWindow(false)->mnunext->isEnabled());
    }

    // The page view's Print, to a PDF file, is a printout of its own under the next free name,
    // said as every printout is: the file the last run printed to stays as it was.
    void pageViewPrintNeverReplacesAnotherPrintout() {
        Sandbox sb;
        const QString pdf = sb.path(QStringLiteral("report.pdf"));
        printToPdf(pdf);
        TestPrintScreen screen;
        screen.report = [] { qm::test::sampleReport(1); };
        screen.choose(DevicePaper);
        screen.cmdprint->click();
        const QByteArray printed = sb.readBytes(QStringLiteral("report.pdf"));
        QCOMPARE(pdfPageCount(pdf), 1);
        screen.choose(DevicePageView);
        screen.cmdprint->click();
        sb.prompts.log.clear();
        pageViewWindow(false)->mnuprint->trigger();
        QCOMPARE(sb.readBytes(QStringLiteral("report.pdf")), printed);
        const QString next = sb.path(QStringLiteral("report-2.pdf"));
        QCOMPARE(pdfPageCount(next), 1);
        QCOMPARE(paperMessages(sb.prompts), QStringList{QStringLiteral("Document printed to the file ") + QDir::toNativeSeparators(next) + u'.'});
        ClosePrintForm(&screen);
    }

    // The page view stays 1.3 times as high as it is wide.
    void pageViewKeepsItsProportions() {
        Sandbox sb;
        ShowPageView();
        FRMPV* pv = pageViewWindow(false);
        pv->resize(400, 100);
        QApplication::processEvents();
        QCOMPARE(pv->height(), 520);
        QVERIFY(pv->picpv->width() <= 400);
    }

    void pageViewEnablesNextPageBelowSixInches() {
        Sandbox sb;
        OpenOutput(QString(), DevicePageView, 8.5, 11);
        SetOutputFontName(QStringLiteral("MS LineDraw"));
        SetOutputFontSize(12);
        FRMPV* pv = pageViewWindow(false);
        int lines = 0;
        while (!pv->mnunext->isEnabled() && lines < 200) {
            PrintLine(QStringLiteral("line"));
            ++lines;
        }
        const double step = 6 * 72.0 / lines;
        // Enabled by the first line that begins more than six inches down.
        QVERIFY(lines * step >= 6 * 72.0);
        QVERIFY2(lines > 30 && lines < 45, qPrintable(QStringLiteral("%1 lines, ratio %2").arg(lines).arg(outputState().ViewRatio)));
        CloseOutput();
        QVERIFY(pv->mnunext->isEnabled());
    }

    // A line wider than the page goes on on the next line, never past the edge: after its last
    // word that fits, indented as the line is; a line without blanks at the edge. Blanks alone
    // past the edge move nothing.
    void pageViewWrapsLinesWiderThanThePage_data() {
        QTest::addColumn<QString>("line");
        QTest::addColumn<int>("lines");
        QTest::addColumn<int>("indent");
        QTest::addColumn<bool>("atABlank");
        QTest::newRow("a letter's line") << QStringLiteral("          Mr. Aldous Fenwick, Principal, or Mrs. Odile Marchetti, Dean of "
                                                           "Discipline, at school.")
                                         << 2 << 10 << true;
        QTest::newRow("a rule") << QString(100, QChar(0x2500)) << 2 << 0 << false;
        QTest::newRow("blanks past the edge") << QStringLiteral("total") + QString(100, u' ') << 1 << 0 << false;
    }
    void pageViewWrapsLinesWiderThanThePage() {
        QFETCH(QString, line);
        QFETCH(int, lines);
        QFETCH(int, indent);
        QFETCH(bool, atABlank);
        Sandbox sb;
        OpenOutput(QString(), DevicePageView, 8.5, 11);
        SetOutputFontName(QStringLiteral("MS LineDraw"));
        SetOutputFontSize(12);
        PrintLine(line);
        PrintLine(QStringLiteral("next"));
        CloseOutput();
        const QStringList shown = pageViewWindow(false)->picpv->lineTexts();
        QCOMPARE(shown.size(), lines + 1);
        QCOMPARE(shown.last(), QStringLiteral("next"));
        if (lines == 2) {
            QCOMPARE(shown[1].left(indent), QString(indent, u' '));
            const QString rest = shown[1].mid(indent);
            QVERIFY(!rest.startsWith(u' ') && !shown[0].endsWith(u' '));
            QCOMPARE(atABlank ? shown[0] + u' ' + rest : shown[0] + rest, line);
        }
    }

    void pageViewStartsInTheLineDrawFontAfterArial() {
        Sandbox sb;
        qep().LineDrawFont = QStringLiteral("Terminal");
        systemPrinter().setFontName(QStringLiteral("Arial"));
        OpenOutput(QString(), DevicePageView, 8.5, 11);
        PrintLine(QStringLiteral("x"));
        CloseOutput();
        QCOMPARE(pageViewWindow(false)->picpv->lineTexts(), QStringList{QStringLiteral("x")});
    }

    // The word processor's document: created, added to on the next run, page breaks kept.
    void wordDocumentRuns() {
        Sandbox sb;
        qep().DataPath = QStringLiteral("data\\");
        TestPrintScreen screen;
        screen.report = [] { qm::test::sampleReport(2, 1); };
        screen.choose(DeviceWordProcessor);
        QCOMPARE(screen.TXTFNAME->text(), QStringLiteral("data/DOCS/DOCUMENT1.ODT")); // the name a run will use
        screen.TXTFNAME->setText(QStringLiteral("cards.odt"));
        screen.cmdprint->click();
        // No word processor shows it here: the message says so and where the document is.
        const QString saved = QStringLiteral("The document could not be opened: no word processor was found to show it.\r\nIt is saved as ")
                              + QDir::toNativeSeparators(sb.path(QStringLiteral("data/cards.odt"))) + u'.';
        QCOMPARE(sb.prompts.texts().count(saved), 1);
        QVERIFY(!sb.prompts.texts().contains(QStringLiteral("Document printed to WORD")));
        const auto first = WordDocument::readParagraphs(sb.path(QStringLiteral("data/cards.odt")));
        QVERIFY(first.has_value());
        QCOMPARE(first->at(0).text(), QStringLiteral("REPORT CARD - Ada Quill"));
        QCOMPARE(first->at(1).text(), QStringLiteral("┌──────────┬──────┐"));
        QCOMPARE(first->at(6).text(), QStringLiteral("Homeroom:\t7A"));
        QCOMPARE(first->at(8).text(), QStringLiteral("REPORT CARD - Bruno Fennick"));
        QVERIFY(first->at(8).pageBreakBefore);
        QVERIFY(!first->at(1).pageBreakBefore);
        QCOMPARE(first->at(0).style().family, QStringLiteral("DejaVu Sans Mono"));

        screen.cmdprint->click(); // a second run adds to the document
        const auto second = WordDocument::readParagraphs(sb.path(QStringLiteral("data/cards.odt")));
        QVERIFY(second.has_value());
        QStringList texts;
        for (const auto& p : *second)
            texts << p.text();
        QCOMPARE(texts.count(QStringLiteral("REPORT CARD - Ada Quill")), 2);
        QCOMPARE(second->at(16).text(), QStringLiteral("REPORT CARD - Ada Quill"));
        QVERIFY(second->at(16).pageBreakBefore);
        ClosePrintForm(&screen);
        QCOMPARE(sb.prompts.texts().count(saved), 2);
    }

    // A run to a file names the screen window without building it (nothing shows it); the
    // window takes the name when it is first shown, and a discarded window forgets it. A run
    // on the screen builds the window with its name.
    void fileRunsBuildNoScreenWindow_data() {
        QTest::addColumn<int>("device");
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("built");
        QTest::addRow("text file") << int(DeviceTextFile) << "cards.txt" << false;
        QTest::addRow("word processor") << int(DeviceWordProcessor) << "cards.odt" << false;
        QTest::addRow("screen") << int(DeviceScreen) << QString() << true;
    }
    void fileRunsBuildNoScreenWindow() {
        QFETCH(int, device);
        QFETCH(QString, file);
        QFETCH(bool, built);
        Sandbox sb;
        QVERIFY(!screenWindowLoaded());
        OpenOutput(file, device, 8.5, 11);
        SetScreenWindowCaption(QStringLiteral("QEP - Report Cards - 26"));
        PrintLine(QStringLiteral("Ada Quill"));
        CloseOutput();
        QCOMPARE(screenWindowLoaded(), built);
        ShowScreenWindow();
        QCOMPARE(screenWindow(false)->windowTitle(), QStringLiteral("QEP - Report Cards - 26"));
        QCOMPARE(ScreenWindowText().contains(u"Ada Quill"), built);

        discardScreenWindow();
        SetScreenWindowCaption(QStringLiteral("forgotten"));
        discardScreenWindow();
        QVERIFY(screenWindow(true)->windowTitle() != u"forgotten");
    }

    // A new document gets the printer's paper with the margins a printer keeps, and the report's
    // font declared fixed-pitch (so another machine puts a fixed-pitch font in its place) at a
    // size at which 80 columns fit between the margins.
    void wordDocumentPageAndFont_data() {
        QTest::addColumn<int>("paper");
        QTest::addColumn<double>("width");
        QTest::newRow("Letter") << int(QPageSize::Letter) << 612.0;
        QTest::newRow("A4") << int(QPageSize::A4) << 595.28;
    }
    void wordDocumentPageAndFont() {
        QFETCH(int, paper);
        QFETCH(double, width);
        Sandbox sb;
        auto restore = qScopeGuard([] { usePdfPaper(outputPrinter()); });
        usePdfPaper(outputPrinter());
        outputPrinter().setPageSize(QPageSize(QPageSize::PageSizeId(paper)));
        qep().PrintFontSize = 12;
        OpenOutput(QStringLiteral("cards.odt"), DeviceWordProcessor, 8.5, 11);
        SetOutputFontName(QStringLiteral("MS LineDraw"));
        SetOutputFontSize(12);
        PrintLine(QString(80, QChar(0x2500)));
        CloseOutput();
        const QByteArray zip = sb.readBytes(QStringLiteral("cards.odt"));
        const QString styles = QRegularExpression(QStringLiteral("<style:page-layout-properties [^>]*>"))
                                   .match(QString::fromUtf8(odf::readEntry(zip, QStringLiteral("styles.xml")).value_or(QByteArray())))
                                   .captured(0);
        const QString content = QString::fromUtf8(odf::readEntry(zip, QStringLiteral("content.xml")).value_or(QByteArray()));
        const auto number = [](const QString& xml, const QString& attribute) {
            return QRegularExpression(attribute + QStringLiteral("=\"([0-9.]+)pt\"")).match(xml).captured(1).toDouble();
        };
        QVERIFY(std::abs(number(styles, QStringLiteral("fo:page-width")) - width) < 0.5);
        QCOMPARE(number(styles, QStringLiteral("fo:page-height")) > width, true);
        for (const char* side : {"fo:margin-left", "fo:margin-right", "fo:margin-top", "fo:margin-bottom"})
            QCOMPARE(number(styles, QString::fromLatin1(side)), 18.0);
        QVERIFY(content.contains(QStringLiteral("svg:font-family=\"'DejaVu Sans Mono'\" style:font-family-generic=\"modern\" "
                                                "style:font-pitch=\"fixed\"")));
        const double size = number(content, QStringLiteral("fo:font-size"));
        QVERIFY2(size >= 11 && 80 * 0.6021 * size <= width - 36, qPrintable(QString::number(size)));
    }

    void wordWithoutNameMakesANewDocument() {
        Sandbox sb;
        qep().DataPath = QStringLiteral("data\\");
        for (int i = 1; i <= 2; ++i) {
            OpenOutput(QString(), DeviceWordProcessor, 8.5, 11);
            PrintLine(QStringLiteral("run %1").arg(i));
            CloseOutput();
        }
        QVERIFY(WordDocument::readParagraphs(sb.path(QStringLiteral("data/DOCS/DOCUMENT1.ODT"))).has_value());
        const auto second = WordDocument::readParagraphs(sb.path(QStringLiteral("data/DOCS/DOCUMENT2.ODT")));
        QVERIFY(second.has_value());
        QCOMPARE(second->first().text(), QStringLiteral("run 2"));
    }

    void documentPrintingBringsItsOwnLineEnds() {
        Sandbox sb;
        qep().OptionCode = QStringLiteral("WPPD");
        OpenOutput(QStringLiteral("letter.odt"), DeviceWordProcessor, 8.5, 11);
        PrintLine(QStringLiteral("Dear parents,\r\n"));
        PrintLine(QStringLiteral("the school "));
        PrintLine(QStringLiteral("closes early."));
        CloseOutput();
        const auto doc = WordDocument::readParagraphs(sb.path(QStringLiteral("letter.odt")));
        QVERIFY(doc.has_value());
        QCOMPARE(doc->at(0).text(), QStringLiteral("Dear parents,"));
        QCOMPARE(doc->at(1).text(), QStringLiteral("the school closes early."));
    }

    // A file that exists but is no document is never overwritten.
    void wordKeepsAFileItCannotRead() {
        Sandbox sb;
        sb.writeBytes(QStringLiteral("old.doc"), "\xd0\xcf\x11\xe0 binary");
        bool raised = false;
        try {
            OpenOutput(QStringLiteral("old.doc"), DeviceWordProcessor, 8.5, 11);
        } catch (const QepError&) {
            raised = true;
        }
        QVERIFY(raised);
        PrintLine(QStringLiteral("dropped"));
        CloseOutput();
        QCOMPARE(sb.readBytes(QStringLiteral("old.doc")), QByteArray("\xd0\xcf\x11\xe0 binary"));
        QVERIFY(!sb.prompts.texts().contains(QStringLiteral("Document printed to WORD")));
    }

    // The device choice shows and hides the windows and the file-name frame.
    void deviceChoice_data() {
        QTest::addColumn<int>("device");
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("pageView");
        QTest::addColumn<bool>("screenWindow");
        QTest::addColumn<bool>("fileFrame");
        QTest::addColumn<QString>("fileName");
        QTest::newRow("page view") << 0 << "PRPR" << true << false << false << "typed";
        QTest::newRow("screen") << 1 << "PRPR" << false << true << false << "typed";
        QTest::newRow("paper") << 2 << "PRPR" << false << false << false << "typed";
        // Offered with the separator of this system.
        QTest::newRow("file") << 3 << "PRPR" << false << false << true << "D:/DOCS/QEPOUT.DOC";
        QTest::newRow("file under WPPC") << 3 << "WPPC" << false << false << true << "D:/DOCS/CODES.DOC";
        QTest::newRow("WORD") << 4 << "PRPR" << false << false << true << "D:/DOCS/DOCUMENT1.ODT";
    }
    void deviceChoice() {
        QFETCH(int, device);
        QFETCH(QString, code);
        QFETCH(bool, pageView);
        QFETCH(bool, screenWindow);
        QFETCH(bool, fileFrame);
        QFETCH(QString, fileName);
        Sandbox sb;
        qep().DataPath = QStringLiteral("D:\\");
        qep().OptionCode = code;
        TestPrintScreen screen;
        screen.TXTFNAME->setText(QStringLiteral("typed"));
        screen.optprint[2]->setText(QStringLiteral("paper"));
        screen.choose(device);
        // An empty page view with no room beside the screen waits for the run, off the controls.
        const FRMPV* pv = pageViewWindow(false);
        if (pageView)
            QVERIFY(pv && (!pv->isVisible() || !pv->frameGeometry().intersects(screen.frameGeometry())));
        else
            QVERIFY(!pv || !pv->isVisible());
        QCOMPARE(qm::screenWindow(false) && qm::screenWindow(false)->isVisible(), screenWindow);
        QCOMPARE(screen.FrmFName->isVisibleTo(&screen), fileFrame);
        QCOMPARE(screen.TXTFNAME->text(), fileName);
        QCOMPARE(screen.optprint[2]->text(), PrinterDeviceName().left(15));
    }

    // Without a printer the PDF keeps the margin a printer keeps, so nothing is clipped at the
    // left when it is printed on paper later.
    void pdfPaperKeepsALeftMargin() {
        Sandbox sb;
        const QString pdf = sb.path(QStringLiteral("margin.pdf"));
        usePdfPaper(outputPrinter());
        outputPrinter().setOutputFileName(pdf);
        OpenOutput(QString(), DevicePaper, 8.5, 11);
        SetOutputFontName(QStringLiteral("MS LineDraw"));
        SetOutputFontSize(12);
        PrintLine(QStringLiteral("Edge of the page"));
        CloseOutput();
        const double left = pdfLeftmostWord(pdf);
        QVERIFY2(left >= 18 - 0.5 && left < 72, qPrintable(QString::number(left))); // a quarter inch
    }

    // The printer-font dialog opens on the stored font's installed family, upright.
    void fontDialogOpensUpright_data() {
        QTest::addColumn<QString>("stored");
        QTest::newRow("line-draw name") << "MS LineDraw";
        QTest::newRow("installed family") << "DejaVu Sans Mono";
    }
    void fontDialogOpensUpright() {
        QFETCH(QString, stored);
        QFont initial(stored);
        initial.setPointSizeF(12);
        std::unique_ptr<QFontDialog> dialog(makeOutputFontDialog(initial, true, nullptr));
        const QFont shown = dialog->currentFont();
        QCOMPARE(shown.family(), QStringLiteral("DejaVu Sans Mono"));
        QVERIFY2(shown.style() == QFont::StyleNormal, qPrintable(shown.styleName()));
        QVERIFY(!shown.styleName().contains(QStringLiteral("Oblique")) && !shown.styleName().contains(QStringLiteral("Italic")));
        QCOMPARE(shown.pointSizeF(), 12.0);
    }

    // The word processor's name box shows the document the run writes; after a run to a new
    // document it shows the next one.
    void wordNameBoxShowsTheNameUsed() {
        Sandbox sb;
        qep().DataPath = QStringLiteral("data\\");
        TestPrintScreen screen;
        screen.report = [] { qm::test::sampleReport(1, 1); };
        screen.choose(DeviceWordProcessor);
        QCOMPARE(screen.TXTFNAME->text(), QStringLiteral("data/DOCS/DOCUMENT1.ODT"));
        screen.cmdprint->click();
        QVERIFY(WordDocument::readParagraphs(sb.path(QStringLiteral("data/DOCS/DOCUMENT1.ODT"))).has_value());
        QCOMPARE(screen.TXTFNAME->text(), QStringLiteral("data/DOCS/DOCUMENT2.ODT"));
        screen.TXTFNAME->setText(QStringLiteral("mine.odt")); // a typed name stays
        screen.cmdprint->click();
        QCOMPARE(screen.TXTFNAME->text(), QStringLiteral("mine.odt"));
    }

    // The name box offers the next new document, and another machine makes a document of that
    // name (in that letter case or another) before Print: the run still makes a new document,
    // under the next free number, and the other's document stays as it was.
    void wordNameBoxOfferTakenMeanwhileGivesTheNextNumber_data() {
        QTest::addColumn<QString>("theirs");
        QTest::newRow("same letter case") << "DOCUMENT1.ODT";
        QTest::newRow("other letter case") << "document1.odt";
    }
    void wordNameBoxOfferTakenMeanwhileGivesTheNextNumber() {
        QFETCH(QString, theirs);
        Sandbox sb;
        qep().DataPath = QStringLiteral("data\\");
        TestPrintScreen screen;
        screen.report = [] { qm::test::sampleReport(1, 1); };
        screen.choose(DeviceWordProcessor);
        QCOMPARE(screen.TXTFNAME->text(), QStringLiteral("data/DOCS/DOCUMENT1.ODT"));
        OpenOutput(QStringLiteral("other.odt"), DeviceWordProcessor, 8.5, 11);
        PrintLine(QStringLiteral("their letter"));
        CloseOutput();
        QVERIFY(QDir().mkpath(sb.path(QStringLiteral("data/DOCS"))));
        QVERIFY(QFile::copy(sb.path(QStringLiteral("data/other.odt")), sb.path(QStringLiteral("data/DOCS/") + theirs)));
        const QByteArray before = sb.readBytes(QStringLiteral("data/DOCS/") + theirs);
        screen.cmdprint->click();
        QCOMPARE(sb.readBytes(QStringLiteral("data/DOCS/") + theirs), before);
        const auto ours = WordDocument::readParagraphs(sb.path(QStringLiteral("data/DOCS/DOCUMENT2.ODT")));
        QVERIFY(ours.has_value());
        QCOMPARE(ours->at(0).text(), QStringLiteral("REPORT CARD - Ada Quill"));
        QCOMPARE(QDir(sb.path(QStringLiteral("data/DOCS"))).entryList(QDir::Files | QDir::Hidden).size(), 2);
        QCOMPARE(screen.TXTFNAME->text(), QStringLiteral("data/DOCS/DOCUMENT3.ODT"));
    }

    // The font dialog's choice becomes the print font and goes to the device of the last run;
    // a cancelled dialog applies the preset again.
    void chooseOutputFont() {
        Sandbox sb;
        qep().PrintFontName = QStringLiteral("MS LineDraw");
        qep().PrintFontSize = 12;
        QFont asked;
        bool fixedOnly = false;
        outputDialogs().chooseFont = [&](const QFont& initial, bool fixed, QWidget*) {
            asked = initial;
            fixedOnly = fixed;
            QFont f(QStringLiteral("DejaVu Sans Mono"));
            f.setPointSizeF(10);
            return std::optional<QFont>(f);
        };
        OpenOutput(QString(), DeviceScreen, 8.5, 11);
        ChooseOutputFont(nullptr);
        QCOMPARE(asked.family(), QStringLiteral("MS LineDraw"));
        QCOMPARE(asked.pointSizeF(), 12.0);
        QVERIFY(fixedOnly);
        QCOMPARE(qep().PrintFontName, QStringLiteral("DejaVu Sans Mono"));
        QCOMPARE(qep().PrintFontSize, 10.0);
        QCOMPARE(screenWindow(false)->scrtext->font().pointSizeF(), 10.0);
        outputDialogs().chooseFont = [](const QFont&, bool, QWidget*) { return std::optional<QFont>(); };
        ChooseOutputFont(nullptr);
        QCOMPARE(qep().PrintFontName, QStringLiteral("DejaVu Sans Mono"));
        QCOMPARE(qep().PrintFontSize, 10.0);
        CloseOutput();
    }

    void printerSetupRenewsThePaperCaption() {
        Sandbox sb;
        TestPrintScreen screen;
        const QString pdf = sb.path(QStringLiteral("setup.pdf"));
        outputDialogs().printerSetup = [pdf](QWidget*) {
            outputPrinter().setOutputFormat(QPrinter::PdfFormat);
            outputPrinter().setOutputFileName(pdf);
            return true;
        };
        screen.optprint[2]->setText(QStringLiteral("paper"));
        PrinterSetupForForm(&screen);
        QCOMPARE(screen.optprint[2]->text(), QStringLiteral("PDF file"));
        outputDialogs().printerSetup = [](QWidget*) { return false; };
    }

    // Leaving the screen discards the output window of the chosen device only, and deletes the
    // alpha-order list.
    void closePrintForm_data() {
        QTest::addColumn<int>("device");
        QTest::newRow("screen") << 1;
        QTest::newRow("page view") << 0;
        QTest::newRow("file") << 3;
    }
    void closePrintForm() {
        QFETCH(int, device);
        Sandbox sb;
        qep().DataPath = QStringLiteral("data\\");
        qep().ReportCardYearCode = QStringLiteral("98");
        sb.writeBytes(QStringLiteral("data/ALPHADAT.L98"), "x");
        auto* screen = new TestPrintScreen;
        QPointer<QWidget> guard(screen);
        ShowPageView();
        ShowScreenWindow();
        QPointer<FRMPV> pv = pageViewWindow(false);
        QPointer<FRMSCR> scr = screenWindow(false);
        screen->optprint[size_t(device)]->setChecked(true);
        screen->setAttribute(Qt::WA_DeleteOnClose);
        ClosePrintForm(screen);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!guard);
        QCOMPARE(pv.isNull(), device == 0);
        QCOMPARE(scr.isNull(), device == 1);
        QVERIFY(!QFile::exists(sb.path(QStringLiteral("data/ALPHADAT.L98"))));
        QCOMPARE(qep().CurrentFileName, QStringLiteral("ALPHADAT.L98"));
    }

    // Exit while a report runs stops the report first and closes the screen after it returned.
    void exitDuringARunWaitsForTheReport() {
        Sandbox sb;
        const int slice = eventSliceMilliseconds();
        setEventSliceMilliseconds(0); // the exit is pressed between two given lines
        auto restore = qScopeGuard([slice] { setEventSliceMilliseconds(slice); });
        auto* screen = new TestPrintScreen;
        screen->setAttribute(Qt::WA_DeleteOnClose);
        QPointer<QWidget> guard(screen);
        int printed = 0;
        screen->report = [&printed, screen] {
            for (int i = 0; i < 1000 && qep().PrintAborted != -1; ++i) {
                if (i == 3)
                    QTimer::singleShot(0, screen, [screen] { ClosePrintForm(screen); });
                PrintLine(QStringLiteral("line"));
                ++printed;
            }
        };
        screen->cmdprint->click();
        QVERIFY(printed < 10);
        QVERIFY(guard); // still there while the job finished
        QTRY_VERIFY(!guard);
    }
};

QTEST_MAIN(TestOutputDevices)
#include "tst_output_devices.moc"
