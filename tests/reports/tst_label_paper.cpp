// The sample school's label printouts on Letter and A4 paper, printed through their print
// screens: every row of labels stands whole on its line as the text file of the same run has
// it, within the printable width, where a line wider than the paper once wrapped to the left
// margin and put a zip code into the next row's first label.
#include "app/register_all.h"
#include "output/output_internal.h"
#include "output/output_layer.h"
#include "print_screen_test.h"
#include "reports/frmprn3.h"
#include "reports/frmprn5.h"
#include "reports/frmprn7.h"
#include "sample_school_copy.h"
#include "shell/id_file.h"
#include "shell/main_menu.h"
#include "pdf_lines.h"
#include "test_support.h"
#include <QLineEdit>
#include <QPageSize>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <functional>

using namespace qm;
using namespace qm::test;

namespace {
void sampleSchool(const Sandbox& sb) {
    copySampleSchool(sb.path());
    qep().IdItems = readIdFile(QStringLiteral("QEPDEMO.DAT")).items;
    setFoldersFromItems();
    qep().ReportCardYearCode = qep().CurrentYearCode.str();
    qep().AlumniYearCode = qep().IdItems[9].left(2);
}

// A label printout: its print screen, option code, and the choices of the run.
struct Printout {
    QString form, code;
    std::function<void(PrintScreenFrame*)> choose;
};

Printout printout(const QString& name) {
    if (name.startsWith(u"alumni")) {
        const int across = name.contains(u'3') ? 2 : 1;
        return {QStringLiteral("FRMPRN5"), QStringLiteral("ALPL"), [across](PrintScreenFrame* f) {
                    auto* w = static_cast<FRMPRN5*>(f);
                    w->optblper[std::size_t(across)]->click();
                }};
    }
    if (name.startsWith(u"student"))
        return {QStringLiteral("FRMPRN7"), QStringLiteral("PRPD"), [](PrintScreenFrame* f) {
                    auto* w = static_cast<FRMPRN7*>(f);
                    w->OPTPStyp[2]->click();
                    w->OptNl[2]->click();
                    w->txtsren[1]->setText(QStringLiteral("60"));
                }};
    return {QStringLiteral("FRMPRN3"), QStringLiteral("BLPL"), [](PrintScreenFrame* f) {
                auto* w = static_cast<FRMPRN3*>(f);
                w->OPTNL[2]->click();
                w->txtsren[1]->setText(QStringLiteral("60"));
            }};
}

// One run of the printout on the device, its output ended after it.
void run(const Printout& p, int device, const QString& file = {}) {
    auto* w = openPrintScreen<PrintScreenFrame>(p.form, p.code);
    QVERIFY(w);
    p.choose(w);
    w->optprint[std::size_t(device)]->click();
    if (!file.isEmpty())
        w->TXTFNAME->setText(file);
    w->cmdprint->click();
    // Label runs keep their output open for the next run; the user's leaving ends it.
    if (outputRunActive())
        CloseOutput();
    closePrintScreen(p.form);
}

// The text file's lines that print something, each with its blanks run together.
QStringList printedLines(QByteArray bytes) {
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    QStringList out;
    for (const QString& line : QString::fromUtf8(bytes).split(QStringLiteral("\r\n")))
        if (!line.simplified().isEmpty())
            out << line.simplified();
    return out;
}
} // namespace

class TestLabelPaper : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        registerAllScreens();
        installLineDrawFontSubstitutions();
    }
    void cleanup() { usePdfPaper(outputPrinter()); }

    void rowsStandWholeOnTheirLines_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("paper");
        for (const char* name : {"alumni 3 across", "alumni 2 across", "student data 3 across", "tuition 3 across"}) {
            QTest::addRow("%s on Letter", name) << QString::fromLatin1(name) << int(QPageSize::Letter);
            QTest::addRow("%s on A4", name) << QString::fromLatin1(name) << int(QPageSize::A4);
        }
    }
    void rowsStandWholeOnTheirLines() {
        QFETCH(QString, name);
        QFETCH(int, paper);
        Sandbox sb;
        sampleSchool(sb);
        const Printout p = printout(name);
        run(p, DeviceTextFile, sb.path(QStringLiteral("labels.txt")));
        QPrinter& printer = outputPrinter();
        usePdfPaper(printer);
        printer.setPageSize(QPageSize(QPageSize::PageSizeId(paper)));
        printer.setOutputFileName(sb.path(QStringLiteral("labels.pdf")));
        run(p, DevicePaper);
        for (const ScriptedPrompts::Asked& a : sb.prompts.log)
            QVERIFY2(a.kind != u"error", qPrintable(a.text));

        double pageWidth = 0;
        const QList<PdfLine> shown = pdfLines(printer.outputFileName(), &pageWidth);
        QStringList got;
        double widest = 0;
        for (const PdfLine& l : shown) {
            got << l.text;
            widest = std::max(widest, l.right);
            QVERIFY2(l.left >= kPaperMarginInches * 72 - 0.5, qPrintable(l.text));
        }
        const QStringList expected = printedLines(sb.readBytes(QStringLiteral("labels.txt")));
        QVERIFY(expected.size() > 20);
        QCOMPARE(got, expected);
        QVERIFY2(widest <= pageWidth - kPaperMarginInches * 72 + 0.5, qPrintable(QString::number(widest)));
        qInfo("widest label line ends at %.1f pt; the printable width runs from %.1f to %.1f", widest, kPaperMarginInches * 72,
              pageWidth - kPaperMarginInches * 72);
    }
};

QTEST_MAIN(TestLabelPaper)
#include "tst_label_paper.moc"
