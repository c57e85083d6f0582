// Print screen 3 with the detention printouts: the panels and lists each summary kind shows,
// the due date's steps, the screen's print matching the report body's golden file, and both
// printouts on every device.
#include "detention/detention_print_fixture.h"
#include "detention/printouts/detention_print_hooks.h"
#include "output/output_layer.h"
#include "output/output_internal.h"
#include "output/register_output.h"
#include "platform/word_document.h"
#include "reports/frmprn3.h"
#include "reports/register_reports.h"
#include "shell/screen_registry.h"
#include "print_screen_test.h"
#include "test_support.h"
#include "word_document_text.h"
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

using namespace qm;
using namespace qm::test;

namespace {
// A fixed date handed to the screen as its today, so the default due date of 10/21/26 checked
// below doesn't change with the machine's clock.
QDate prn3FixedToday() { return QDate(2026, 10, 21); }

// The code picks the mode: DTPS brings up the summary choices, DTPN goes straight to notices with
// the range panel.
FRMPRN3* openPrn3(const QString& code) { return openPrintScreen<FRMPRN3>(QStringLiteral("FRMPRN3"), code); }
} // namespace

// Qt Test runs the private slots as tests, except for initTestCase, cleanup and the _data slots,
// which feed rows to the test of the same name. Each test builds its own Sandbox and fixture
// before opening the screen, so no test relies on files left by another.
class TestFrmPrn3 : public QObject {
    Q_OBJECT
private slots:
    // Runs once, before any test. The registrations and the fixed today last for the whole run, as
    // cleanup doesn't undo them.
    void initTestCase() {
        registerOutputScreens();
        registerReportScreens();
        registerDetentionPrintouts();
        installLineDrawFontSubstitutions();
        WordDocument::setDesktopEnabled(false);
        FRMPRN3::setToday(&prn3FixedToday);
    }
    // Qt Test calls this after each test and each data row, even when a check failed and returned
    // early, so the tests don't close the screen themselves.
    void cleanup() {
        closePrintScreen(QStringLiteral("FRMPRN3"));
    }

    void summaryKinds() {
        Sandbox sb;
        setDetentionFixtureItems();
        writeDetentionFixture();
        FRMPRN3* w = openPrn3(QStringLiteral("DTPS"));
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), QStringLiteral("QEP - Print Detention Summaries"));
        // isVisibleTo(w) asks whether the widget would show if w were shown, so these checks don't
        // depend on the window being on screen.
        QVERIFY(w->PICDtSum->isVisibleTo(w));
        QVERIFY(!w->rangePanel->isVisibleTo(w));
        QVERIFY(w->OptDtSum[0]->isChecked());
        QVERIFY(!w->PicDTMin->isVisibleTo(w));

        w->OptDtSum[2]->click();
        QVERIFY(w->rangePanel->isVisibleTo(w));
        QVERIFY(w->PicDTMin->isVisibleTo(w));
        QVERIFY(w->optsren[0]->isVisibleTo(w));
        // Entry 0 holds the list's heading, so entry 3 is student 3, whose missing name shows as
        // "~ 3 blank".
        QCOMPARE(w->Cmbs->itemText(0), QStringLiteral("students"));
        QCOMPARE(w->Cmbs->itemText(3), QStringLiteral("~ 3 blank"));
        QCOMPARE(w->Cmbs->itemText(4), QStringLiteral("castellan, rhea"));
        QCOMPARE(w->txtsren[1]->text(), QStringLiteral("7"));
        QCOMPARE(w->lblmax->text(), QStringLiteral("max=7"));

        // Clicked on the same open screen, so this also proves that the widgets shown for kind 2
        // are hidden again and the list is refilled with teachers.
        w->OptDtSum[3]->click();
        QVERIFY(w->optsren[2]->isChecked());
        QVERIFY(!w->optsren[0]->isVisibleTo(w));
        QVERIFY(!w->PicDTMin->isVisibleTo(w));
        QCOMPARE(w->Cmbs->itemText(0), QStringLiteral("Teachers"));
        QCOMPARE(w->Cmbs->itemText(3), QStringLiteral("Ms. Quill"));
        QCOMPARE(w->Cmbs->itemText(4), QStringLiteral("Latin"));
        QCOMPARE(w->lblmax->text(), QStringLiteral("max=7"));
    }

    void noticesSetUpAndDueDate() {
        Sandbox sb;
        setDetentionFixtureItems();
        writeDetentionFixture();
        FRMPRN3* w = openPrn3(QStringLiteral("DTPN"));
        QVERIFY(w->rangePanel->isVisibleTo(w));
        QVERIFY(!w->PICDtSum->isVisibleTo(w));
        QCOMPARE(w->lbldueda->text(), QStringLiteral("Date students should report"));
        QCOMPARE(w->txtdueda->text(), QStringLiteral("10/21/26"));
        QCOMPARE(w->txtsren[1]->text(), QStringLiteral("7"));
        QCOMPARE(qep().PrintFontSize, 11.5);
        // Stepping up from the last day of the year must carry into month, day and two-digit year:
        // 12/31/26 becomes 01/01/27.
        w->txtdueda->setText(QStringLiteral("12/31/26"));
        w->SPBDateUp->click();
        QCOMPARE(w->txtdueda->text(), QStringLiteral("01/01/27"));
        // 2027 is not a leap year, so one day back from 03/01/27 is 02/28/27.
        w->txtdueda->setText(QStringLiteral("03/01/27"));
        w->SPBDateDown->click();
        QCOMPARE(w->txtdueda->text(), QStringLiteral("02/28/27"));
    }

    void screenPrintMatchesGoldenFile_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("expected");
        // Kind -1 means no summary choice is clicked, since the notices screen hides that panel.
        QTest::newRow("notices") << "DTPN" << -1 << "detention_notices.txt";
        QTest::newRow("current offenses") << "DTPS" << 0 << "detention_current.txt";
    }
    void screenPrintMatchesGoldenFile() {
        QFETCH(QString, code);
        QFETCH(int, kind);
        QFETCH(QString, expected);
        Sandbox sb;
        setDetentionFixtureItems();
        writeDetentionFixture();
        FRMPRN3* w = openPrn3(code);
        // The guard matters: -1 cast to size_t would be a huge index.
        if (kind >= 0)
            w->OptDtSum[std::size_t(kind)]->click();
        // Differs from the default 10/21/26, so the print runs with a typed date.
        w->txtdueda->setText(QStringLiteral("10/23/26"));
        w->optprint[DeviceTextFile]->click();
        w->TXTFNAME->setText(QStringLiteral("out.txt"));
        pressButton(w->cmdprint);
        QFile f(fixturePath(QStringLiteral("detention/expected/") + expected));
        QVERIFY(f.open(QIODevice::ReadOnly));
        // Compares raw bytes, and neither side is opened in text mode here, so spacing and line
        // endings must match too.
        QCOMPARE(sb.readBytes(QStringLiteral("data/out.txt")), f.readAll());
    }

    void printsOnEveryDevice_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("device");
        QTest::addColumn<QString>("mark");
        const char* devices[5] = {"page view", "screen", "paper", "file", "word processor"};
        // d serves as both the name's index and the device number, so the names must keep the
        // order of the Device constants. Two codes on five devices give ten rows.
        for (int d = 0; d < 5; ++d) {
            QTest::addRow("notices on %s", devices[d]) << "DTPN" << d << "Report to detention on";
            QTest::addRow("letters on %s", devices[d]) << "DTPS" << d << "Respectfully yours,";
        }
    }
    void printsOnEveryDevice() {
        QFETCH(QString, code);
        QFETCH(int, device);
        QFETCH(QString, mark);
        Sandbox sb;
        setDetentionFixtureItems();
        writeDetentionFixture();
        const QString pdf = sb.path(QStringLiteral("paper.pdf"));
        // QPrinter switches to PDF output for a name ending in .pdf, so the paper row needs no
        // real printer. It must be set before the print starts.
        outputPrinter().setOutputFileName(pdf);
        FRMPRN3* w = openPrn3(code);
        // Kind 2 prints the letters, whose closing line is the mark looked for.
        if (code == u"DTPS")
            w->OptDtSum[2]->click();
        w->optprint[std::size_t(device)]->click();
        // Only this device gets a typed name. The text file row keeps the screen's default, which
        // ends up as DOCS/QEPOUT.DOC under data. The backslash path typed here is likewise found
        // at data/DOCS/REPORT.ODT.
        if (device == DeviceWordProcessor)
            w->TXTFNAME->setText(QStringLiteral("DOCS\\REPORT.ODT"));
        pressButton(w->cmdprint);
        QVERIFY(w->Frame1->isVisibleTo(w));
        // Page view and paper are checked only for a page count and a PDF header; the other three
        // devices must contain the mark.
        switch (device) {
        case DevicePageView: QVERIFY(outputState().PageCount >= 1); break;
        case DeviceScreen: QVERIFY(ScreenWindowText().contains(mark)); break;
        case DevicePaper: {
            QFile f(pdf);
            QVERIFY(f.open(QIODevice::ReadOnly));
            QVERIFY(f.read(4) == "%PDF");
            break;
        }
        case DeviceTextFile:
            QVERIFY(QString::fromUtf8(sb.readBytes(QStringLiteral("data/DOCS/QEPOUT.DOC"))).contains(mark));
            break;
        case DeviceWordProcessor: {
            const auto all = wordDocumentText(sb.path(QStringLiteral("data/DOCS/REPORT.ODT")));
            // QVERIFY returns from the test on failure, so the empty optional is never
            // dereferenced below.
            QVERIFY(all.has_value());
            QVERIFY(all->contains(mark));
            break;
        }
        }
    }
};

QTEST_MAIN(TestFrmPrn3)
#include "tst_frmprn3.moc"
