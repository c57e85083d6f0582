// The alumni print screen opened through the registry for each of its codes, with the real
// zip-list builder: the panels each code shows and the rule of the selection boxes, the name
// search over the small year's alpha list, a double-click on the number printing one alumnus,
// the document kept from one Print to the next until a device click, and zip-order labels
// through the builder and back. QM_SCREENSHOT_DIR keeps a picture of each code's screen.
#include "alumni_report_fixture.h"
#include "app/register_all.h"
#include "output/output_internal.h"
#include "output/output_layer.h"
#include "output/screen_window.h"
#include "print_screen_test.h"
#include "reports/frmprn5.h"
#include "shell/screen_registry.h"
#include "test_support.h"
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPageSize>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

using namespace qm;
using namespace qm::test;

namespace {
FRMPRN5* openPrn5(const QString& code) { return openPrintScreen<FRMPRN5>(QStringLiteral("FRMPRN5"), code); }

// The widget's own visibility flag (the screen is not shown in these tests).
bool shown(const QWidget* w) { return !w->isHidden(); }
} // namespace

class TestFrmPrn5 : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        registerAllScreens();
        installLineDrawFontSubstitutions();
    }
    void cleanup() {
        closePrintScreen(QStringLiteral("FRMLUCZ"));
        closePrintScreen(QStringLiteral("FRMPRN5"));
    }

    void panelsByCode_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QStringList>("visible");
        QTest::addColumn<QStringList>("hidden");
        QTest::addColumn<QString>("title");
        QTest::newRow("ALPM") << QStringLiteral("ALPM") << QStringList{"Pictylst", "PicOrder", "PICmess", "PicCrref", "PicInd", "PicAlum"}
                              << QStringList{"PicBlPer", "PicPS", "PicZip", "PicCNC", "SSCSL"} << "QEP - Print Alumni Master List '26";
        QTest::newRow("ALPL") << QStringLiteral("ALPL") << QStringList{"PicBlPer", "PicZip", "PicCrref", "PicAlum"}
                              << QStringList{"Pictylst", "PICmess", "PicPS", "lbldueda"} << "QEP - Print Alumni Labels '26";
        QTest::newRow("ALPS") << QStringLiteral("ALPS") << QStringList{"PicPS", "PICmess"}
                              << QStringList{"PicAlum", "PicExtra", "PicInd"} << "QEP - Print Alumni Statistics '26";
        QTest::newRow("ALPP") << QStringLiteral("ALPP") << QStringList{"PicCrref", "PicCNC", "PicAlum"}
                              << QStringList{"PicMM", "PicBlPer", "Pictylst", "PICzipph"} << "QEP - Print Alumni Pledge Cards '26";
        QTest::newRow("ALPB") << QStringLiteral("ALPB") << QStringList{"PicBlPer", "lbldueda", "txtdueda", "PicCrref"}
                              << QStringList{"Pictylst", "PicZip", "PicCNC"} << "QEP - Print Alumni Bills '26";
    }
    void panelsByCode() {
        QFETCH(QString, code);
        QFETCH(QStringList, visible);
        QFETCH(QStringList, hidden);
        QFETCH(QString, title);
        Sandbox sb;
        writeAlumniFixture(sb);
        FRMPRN5* w = openPrn5(code);
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), title);
        QCOMPARE(int(qep().ActivePrintForm), 5);
        for (const QString& n : visible)
            QVERIFY2(shown(w->findChild<QWidget*>(n)), qPrintable(n));
        for (const QString& n : hidden)
            QVERIFY2(!shown(w->findChild<QWidget*>(n)), qPrintable(n));
        QCOMPARE(w->TxtSN[1]->text(), QStringLiteral("10"));
        if (code == u"ALPL") {
            QCOMPARE(w->LBLBLPer->text(), QStringLiteral("Labels across"));
            QCOMPARE(w->optblper[3]->text(), QStringLiteral("S"));
            QVERIFY(shown(w->optblper[4]));
            QVERIFY(!shown(w->OptCrRef[2]));
            QCOMPARE(qep().PrintFontName, QStringLiteral("Courier New"));
        }
        if (code == u"ALPB")
            QVERIFY(!shown(w->OptCrRef[1]));
        if (code == u"ALPP") {
            QCOMPARE(w->ChkALty[2]->text(), QStringLiteral("has way to contact"));
            QCOMPARE(w->AlumniCodeNames.value(2), QStringLiteral("Board member"));
        }
        keepScreenShot(w, QStringLiteral("frmprn5_") + code);
    }

    // The selection boxes' panels, and "Direct entry only" hiding the rest.
    void panelRule() {
        Sandbox sb;
        writeAlumniFixture(sb);
        FRMPRN5* w = openPrn5(QStringLiteral("ALPM"));
        w->ChkALty[1]->click();
        QVERIFY(shown(w->TXTCode));
        w->ChkALty[3]->click();
        QVERIFY(shown(w->PicMM));
        QVERIFY(shown(w->PicCNC));
        w->ChkALty[4]->click();
        QVERIFY(shown(w->PicStatus));
        w->ChkALty[5]->click();
        for (QWidget* x : {static_cast<QWidget*>(w->PICmess), static_cast<QWidget*>(w->Pictylst), static_cast<QWidget*>(w->PicCrref),
                           static_cast<QWidget*>(w->TXTCode), static_cast<QWidget*>(w->PicMM), static_cast<QWidget*>(w->TxtSN[0])})
            QVERIFY(!shown(x));
        QVERIFY(!shown(w->ChkALty[0]));
        w->ChkALty[5]->click();
        QVERIFY(shown(w->Pictylst));
        QVERIFY(shown(w->ChkALty[0]));
        w->OptHow[0]->click();
        QVERIFY(shown(w->SSCSL));
        closePrintScreen(QStringLiteral("FRMPRN5"));
        // Pledge cards: "has way to contact" opens the zip/phone choice; "Non-C's" forces Ignore.
        w = openPrn5(QStringLiteral("ALPP"));
        w->ChkALty[2]->click();
        QVERIFY(shown(w->PICzipph));
        w->OptCrRef[2]->setChecked(true);
        w->OptCnc[1]->click();
        QVERIFY(w->OptCrRef[0]->isChecked());
        QVERIFY(!shown(w->PicCrref));
    }

    // The search: several matches, a stale entry listed with its message, no match then the
    // whole-file search, an empty name listing every alumnus.
    void nameSearch() {
        Sandbox sb;
        writeAlumniFixture(sb);
        FRMPRN5* w = openPrn5(QStringLiteral("ALPM"));
        w->txbalum->setText(QStringLiteral("olsen"));
        w->sscfind->click();
        QCOMPARE(w->CmbAl->count(), 2);
        QCOMPARE(w->CmbAl->itemText(0), QStringLiteral("MS MARY T OLSEN"));
        QVERIFY(w->CmbAl->isEnabled());
        w->CmbAl->setCurrentIndex(1);
        emit w->CmbAl->activated(1);
        QCOMPARE(w->txtstnu->text(), QStringLiteral("2"));
        // "JANE" is stale: the record's key is "DOE JANE".
        sb.prompts.log.clear();
        w->txbalum->setText(QStringLiteral("JA"));
        w->sscfind->click();
        QCOMPARE(w->CmbAl->count(), 1);
        QVERIFY(sb.prompts.texts().contains(QStringLiteral("ERROR - You must run the CA (Create Alphabetic List Routine).  "
                                                           "There have been  changes since it was last created.")));
        // No match: the whole-file search asks about each hit; No to the first, Yes to the next.
        sb.prompts.log.clear();
        sb.prompts.answer(MsgYes);
        sb.prompts.answer(MsgNo);
        sb.prompts.answer(MsgYes);
        w->txbalum->setText(QStringLiteral("PETER"));
        w->sscfind->click();
        QCOMPARE(w->CmbAl->count(), 0);
        const QStringList asked = sb.prompts.texts();
        QCOMPARE(asked.value(0), QStringLiteral("No match--Do you wish to do a total file search?\nIt may take several minutes. (YN)"));
        QCOMPARE(asked.value(1), QStringLiteral("MS MARY T OLSEN (ASHBURY [PETER]) ( 1), is this the right name?"));
        QCOMPARE(asked.value(2), QStringLiteral("MR PETER OLSEN ([MARY]) ( 2), is this the right name?"));
        QCOMPARE(asked.size(), 3);
        // Nothing found at all.
        sb.prompts.log.clear();
        sb.prompts.answer(MsgYes);
        w->txbalum->setText(QStringLiteral("ZEBEDEE"));
        w->sscfind->click();
        QCOMPARE(sb.prompts.texts().last(), QStringLiteral("NO MATCH"));
        // An empty name lists them all, in the list's order.
        w->txbalum->clear();
        w->sscfind->click();
        QCOMPARE(w->CmbAl->count(), 9);
        QCOMPARE(w->CmbAl->itemText(0), QStringLiteral("MR PETER A BROWN, JR"));
    }

    // A double-click on the number ticks direct entry and prints that alumnus at once.
    void directEntryDoubleClick() {
        Sandbox sb;
        writeAlumniFixture(sb);
        FRMPRN5* w = openPrn5(QStringLiteral("ALPM"));
        w->optprint[3]->click();
        w->TXTFNAME->setText(sb.path(QStringLiteral("one.txt")));
        w->txtstnu->setText(QStringLiteral("3"));
        QTest::mouseDClick(w->txtstnu, Qt::LeftButton);
        QVERIFY(w->ChkALty[5]->isChecked());
        QVERIFY(!shown(w->Pictylst));
        const QString out = QString::fromUtf8(sb.readBytes(QStringLiteral("one.txt")));
        QVERIFY(out.contains(QStringLiteral("MR PETER A BROWN, JR")));
        QVERIFY(out.contains(QStringLiteral("| status D  ")));
        QVERIFY(!out.contains(QStringLiteral("OLSEN")));
        QVERIFY(w->cmdprint->isEnabled());
        QVERIFY(w->sscfind->isEnabled());
    }

    // Two master-list exports on one device print one header; a device click starts afresh.
    void exportHeaderAcrossJobs() {
        Sandbox sb;
        writeAlumniFixture(sb);
        FRMPRN5* w = openPrn5(QStringLiteral("ALPM"));
        w->optprint[1]->click();
        w->OptHow[0]->click();
        w->SSCSL->setChecked(true);
        w->TxtSN[1]->setText(QStringLiteral("1"));
        w->print();
        w->print();
        QCOMPARE(ScreenWindowText().count(QStringLiteral("Code~Last Name~")), 1);
        QCOMPARE(ScreenWindowText().count(QStringLiteral("A71OLMAT~OLSEN~")), 2);
        QVERIFY(!w->state.ExportHeaderPending);
        w->optprint[1]->click();
        QVERIFY(w->state.ExportHeaderPending);
        w->print();
        QCOMPARE(ScreenWindowText().count(QStringLiteral("Code~Last Name~")), 2);
    }

    // Zip-order labels: Yes to a new list writes the marker and shows the real builder modally;
    // its Exit comes back to this screen, whose next job prints from the new list.
    void zipListBuilderAndBack() {
        Sandbox sb;
        writeAlumniFixture(sb);
        FRMPRN5* w = openPrn5(QStringLiteral("ALPL"));
        w->optprint[1]->click();
        w->OptZip[0]->click();
        QVERIFY(shown(w->TxTzip[0]));
        sb.prompts.answer(MsgYes);
        bool builderSeen = false;
        QTimer::singleShot(0, [&] {
            auto* luc = qobject_cast<PrintScreenFrame*>(ScreenRegistry::find(QStringLiteral("FRMLUCZ")));
            builderSeen = luc && luc->isVisible() && luc->isModal();
            if (luc) {
                QCOMPARE(luc->windowTitle(), QStringLiteral("QEP - Alumni - Create Zip Code List '26"));
                luc->exitScreen();
            }
        });
        w->print();
        QVERIFY(builderSeen);
        QCOMPARE(sb.readBytes(QStringLiteral("QEP") + QChar(200)), QByteArray("CZ\r\n"));
        QVERIFY(!ScreenRegistry::find(QStringLiteral("FRMLUCZ")));
        QCOMPARE(ScreenRegistry::find(QStringLiteral("FRMPRN5")), static_cast<QWidget*>(w));
        QCOMPARE(int(qep().ActivePrintForm), 5);
        // The next job reads the list again: No to a new one, the labels in zip order.
        sb.prompts.answer(MsgNo);
        w->print();
        const QString text = ScreenWindowText();
        QVERIFY(text.indexOf(QStringLiteral("JANE DOE")) < text.indexOf(QStringLiteral("MS MARY T OLSEN")));
        QVERIFY(text.contains(QStringLiteral("          12984")));
        QVERIFY(sb.prompts.texts().last().endsWith(QStringLiteral(" labels printed.")));
    }

    // Wide cards with item 66 "W" on paper: the printer takes the fanfold stock for the job, the
    // cards run on without page breaks of their own, and the paper goes back when the screen closes.
    void wideCardsOnFanfold() {
        Sandbox sb;
        writeAlumniFixture(sb);
        qep().setItem(66, QStringLiteral("W"));
        QPrinter& p = outputPrinter();
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setPageSize(QPageSize(QPageSize::Letter));
        const QString pdf = sb.path(QStringLiteral("cards.pdf"));
        p.setOutputFileName(pdf);
        FRMPRN5* w = openPrn5(QStringLiteral("ALPP"));
        w->optprint[2]->click();
        p.setOutputFileName(pdf);
        w->print();
        QCOMPARE(p.pageLayout().pageSize().id(), QPageSize::FanFoldUS);
        // Eight cards of about twenty lines run on over the sheets of the fold; none is lost.
        QCOMPARE(outputState().PageCount, 2);
        QVERIFY(QFileInfo(pdf).size() > 0);
        const QString keep = qEnvironmentVariable("QM_SCREENSHOT_DIR");
        if (!keep.isEmpty())
            QFile::copy(pdf, keep + QStringLiteral("/alumni_wide_fanfold.pdf"));
        closePrintScreen(QStringLiteral("FRMPRN5"));
        QCOMPARE(p.pageLayout().pageSize().id(), QPageSize::Letter);
    }

    // Every code prints to the screen window from the registry-opened screen.
    void eachCodePrints_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("seen");
        QTest::newRow("ALPM") << QStringLiteral("ALPM") << QStringLiteral("QEP - Print Master List - 26") << QStringLiteral("OLSEN");
        QTest::newRow("ALPL") << QStringLiteral("ALPL") << QStringLiteral("QEP - Print Labels - 26") << QStringLiteral("14 MAPLE ST");
        QTest::newRow("ALPS") << QStringLiteral("ALPS") << QStringLiteral("QEP - Print Statistics - 26") << QStringLiteral("Total #");
        QTest::newRow("ALPP") << QStringLiteral("ALPP") << QStringLiteral("QEP - Print Pledge Cards - 26") << QStringLiteral("OLSEN");
        QTest::newRow("ALPB") << QStringLiteral("ALPB") << QStringLiteral("QEP - Print Bills - 26") << QStringLiteral("$100");
    }
    void eachCodePrints() {
        QFETCH(QString, code);
        QFETCH(QString, caption);
        QFETCH(QString, seen);
        Sandbox sb;
        writeAlumniFixture(sb);
        FRMPRN5* w = openPrn5(code);
        w->optprint[1]->click();
        w->print();
        QVERIFY(ScreenWindowText().contains(seen));
        QCOMPARE(screenWindow(false)->windowTitle(), caption);
    }
};

QTEST_MAIN(TestFrmPrn5)
#include "tst_frmprn5.moc"
