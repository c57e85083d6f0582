// The book and problem print screen opened through the screen registry for each of its codes:
// the panels of each code, the district list and composite boxes of the summary, "Clear all",
// the file choice, the include and format panels, no file created by opening, and each code's
// printout from the screen on every device.
#include "books_fixture.h"
#include "output/output_internal.h"
#include "output/output_layer.h"
#include "output/register_output.h"
#include "platform/word_document.h"
#include "reports/frmprn4.h"
#include "reports/register_reports.h"
#include "sample/sample.h"
#include "shell/id_file.h"
#include "shell/main_menu.h"
#include "shell/screen_registry.h"
#include "sample_school_copy.h"
#include "print_screen_test.h"
#include "test_support.h"
#include "word_document_text.h"
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>

using namespace qm;
using namespace qm::test;

namespace {
// Yields null when the screen closes itself while opening, as it does for BKPS without student
// files, so a test that expects such a case must check the pointer before using it.
FRMPRN4* openPrn4(const QString& code) { return openPrintScreen<FRMPRN4>(QStringLiteral("FRMPRN4"), code); }

// Does nothing unless QM_SCREENSHOT_DIR is set, so ordinary runs leave the screen unshown and
// write no pictures.
void keepPrn4Shot(QWidget* w, const QString& name) {
    const QString keep = qEnvironmentVariable("QM_SCREENSHOT_DIR");
    if (keep.isEmpty())
        return;
    w->show();
    // Lets the pending show, layout and paint events run first, so that the grab takes the screen
    // as laid out.
    QCoreApplication::processEvents();
    w->grab().save(keep + u'/' + name + QStringLiteral(".png"));
}
} // namespace

// Each test builds its own Sandbox, sets the items, writes the data files and only then opens the
// screen, because the lists, boxes and panels are filled from those files on opening. Tests press
// the controls as a user would and read the widgets back.
class TestFrmPrn4Screen : public QObject {
    Q_OBJECT
private slots:
    // Runs once before the first test. The screens must be registered here because openPrn4 finds
    // FRMPRN4 by its registry name.
    void initTestCase() {
        registerOutputScreens();
        registerReportScreens();
        installLineDrawFontSubstitutions();
        WordDocument::setDesktopEnabled(false);
    }
    // Runs after every test row, also when a failed check has returned early, so the next row
    // opens a new screen instead of meeting the last one's state.
    void cleanup() {
        closePrintScreen(QStringLiteral("FRMPRN4"));
    }

    void panelsByCode_data() {
        QTest::addColumn<QString>("code");
        // The five flags stand for rangePanel, picschty, picPS, PicSCIP and the pair chkdet and
        // CHKPUB, in that order.
        QTest::addColumn<bool>("range");
        QTest::addColumn<bool>("districtPanel");
        QTest::addColumn<bool>("schedulePanel");
        QTest::addColumn<bool>("modePanel");
        QTest::addColumn<bool>("composite");
        QTest::newRow("BKPS") << "BKPS" << true << true << true << false << false;
        QTest::newRow("BKPT") << "BKPT" << true << false << false << false << true;
        QTest::newRow("SLLP") << "SLLP" << false << false << false << true << false;
    }
    void panelsByCode() {
        QFETCH(QString, code);
        QFETCH(bool, range);
        QFETCH(bool, districtPanel);
        QFETCH(bool, schedulePanel);
        QFETCH(bool, modePanel);
        QFETCH(bool, composite);
        Sandbox sb;
        setFixtureItems();
        writeBooksFixture();
        FRMPRN4* w = openPrn4(code);
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), QStringLiteral("Quillmere - PR4"));
        QCOMPARE(qep().ActivePrintForm, 4);
        // isVisibleTo(w) tells whether the widget would be seen if the screen were shown, so these
        // checks work although the screen is not shown yet.
        QCOMPARE(w->rangePanel->isVisibleTo(w), range);
        QCOMPARE(w->picschty->isVisibleTo(w), districtPanel);
        QCOMPARE(w->picPS->isVisibleTo(w), schedulePanel);
        QCOMPARE(w->PicSCIP->isVisibleTo(w), modePanel);
        QCOMPARE(w->chkdet->isVisibleTo(w), composite);
        QCOMPARE(w->CHKPUB->isVisibleTo(w), composite);
        // Both student files exist: the choice is offered, "report card" chosen.
        QCOMPARE(w->picusef->isVisibleTo(w), code != u"SLLP");
        if (code == u"SLLP") {
            QVERIFY(w->OptIP[1]->isChecked());
            // The table is used from index 1, so mid(1) drops slot 0 before the seven sections are
            // compared.
            QCOMPARE(w->firstSectionTable().mid(1), (QVector<int>{1, 2, 3, 4, 5, 6, 7}));
        }
        if (code == u"BKPS") {
            QCOMPARE(w->cmbd->count(), 4);
            QCOMPARE(w->cmbd->itemText(2), QStringLiteral("South Fork UFSD"));
            // The range list holds one entry more than the highest number: 7 entries for max=6
            // here, and 4 for max=3 under BKPT.
            QCOMPARE(w->Cmbs->count(), 7);
            QCOMPARE(w->lblmax->text(), QStringLiteral("max=6"));
            // isHidden reads the panel's own flag, whatever its parents do, so this fails if the
            // panel itself was left on.
            QVERIFY(w->PICTG->isHidden()); // the report-card file: no graphic week
        }
        if (code == u"BKPT") {
            QCOMPARE(w->Cmbs->count(), 4);
            QCOMPARE(w->lblmax->text(), QStringLiteral("max=3"));
            // The end of the range starts at the highest number, so an untouched BKPT screen runs
            // through all three districts.
            QCOMPARE(w->txtsren[1]->text(), QStringLiteral("3"));
            QCOMPARE(w->lblsr->text(), QStringLiteral("North Ridge CSD"));
            // Visibility is asked relative to PICDist, since that panel stays hidden until chkdet
            // is pressed and every box would count as hidden relative to the screen. With three
            // districts, box 3 is visible and box 4 is not.
            for (int n = 1; n <= FRMPRN4::kDistrictBoxes; ++n)
                QCOMPARE(w->CHKMD[std::size_t(n)]->isVisibleTo(w->PICDist), n <= 3);
            // A box caption is two spaces and the first eight characters of the name: "South Fork
            // UFSD" gives "South Fo".
            QCOMPARE(w->CHKMD[2]->text(), QStringLiteral("  South Fo"));
        }
        keepPrn4Shot(w, QStringLiteral("FRMPRN4_") + code);
    }

    void compositeAndClearAll() {
        Sandbox sb;
        setFixtureItems();
        writeBooksFixture();
        QStringList lines;
        for (int n = 1; n <= 50; ++n)
            lines << QStringLiteral("District number %1").arg(n);
        // The long list must replace the fixture's file before the screen opens, because the boxes
        // and the range list are filled then. Of the 50 names 48 are taken, which with the one
        // extra entry makes the 49 counted below.
        writeTextLines(fixtureFile(QStringLiteral("DISTRICT.L")), lines);
        FRMPRN4* w = openPrn4(QStringLiteral("BKPT"));
        // Lines 49 and 50 have no box and no place in the range list.
        QCOMPARE(w->Cmbs->count(), 49);
        // The composite choice swaps the controls: the district boxes appear, and the range
        // fields, their list and the maximum go away.
        pressButton(w->chkdet);
        QVERIFY(w->PICDist->isVisibleTo(w));
        QVERIFY(!w->txtsren[0]->isVisibleTo(w) && !w->Cmbs->isVisibleTo(w) && !w->lblmax->isVisibleTo(w));
        // One low and one high box are ticked, so a "Clear all" that stopped after the first few
        // would be caught.
        w->CHKMD[3]->setChecked(true);
        w->CHKMD[45]->setChecked(true);
        pressButton(w->cmdCLMD);
        QVERIFY(!w->CHKMD[3]->isChecked());
        QVERIFY(!w->CHKMD[45]->isChecked());
        keepPrn4Shot(w, QStringLiteral("FRMPRN4_BKPT_composite"));
        // The second press unticks chkdet, which must bring back each range control and not just
        // hide the boxes.
        pressButton(w->chkdet);
        QVERIFY(!w->PICDist->isVisibleTo(w));
        QVERIFY(w->txtsren[1]->isVisibleTo(w) && w->SSCNext->isVisibleTo(w) && w->lblmax->isVisibleTo(w));
        QVERIFY(w->txtsren[0]->isVisibleTo(w) && w->Cmbs->isVisibleTo(w));
    }

    void scheduleOptions() {
        Sandbox sb;
        setFixtureItems();
        writeBooksFixture();
        FRMPRN4* w = openPrn4(QStringLiteral("BKPS"));
        pressButton(w->optusef[1]);
        // The buttons count from 0 but the kind counts from 1, so optusef[1] gives 2, the schedule
        // file. The graphic week choice is offered for that file only.
        QCOMPARE(w->StudentFileKind, 2);
        QVERIFY(w->PICTG->isVisibleTo(w));
        pressButton(w->optschty[1]);
        QVERIFY(!w->PICTG->isVisibleTo(w) && !w->PICSLB->isVisibleTo(w));
        pressButton(w->optschty[0]);
        QVERIFY(w->PICTG->isVisibleTo(w) && w->PICSLB->isVisibleTo(w));
        // Each press toggles the box: the first takes the week and lock choices away, the second
        // must restore both.
        pressButton(w->CHKSched);
        QVERIFY(!w->PICTG->isVisibleTo(w) && !w->CHKlock->isVisibleTo(w));
        pressButton(w->CHKSched);
        QVERIFY(w->PICTG->isVisibleTo(w) && w->CHKlock->isVisibleTo(w));
        pressButton(w->OPTTG[1]);
        keepPrn4Shot(w, QStringLiteral("FRMPRN4_BKPS_schedule"));
    }

    void openingCreatesNoFile_data() {
        QTest::addColumn<QString>("code");
        // Holds one or more file names separated by commas. An empty "told" in the next column
        // means the screen is expected to open without a message.
        QTest::addColumn<QString>("missing");
        QTest::addColumn<QString>("told");
        QTest::newRow("BKPS without student files") << "BKPS" << "STUDENT.L,SCHEDULE.L" << "No data is available!";
        QTest::newRow("SLLP without a course list") << "SLLP" << "QEPCL.L" << "";
        QTest::newRow("BKPT without districts") << "BKPT" << "DISTRICT.L" << "";
    }
    void openingCreatesNoFile() {
        QFETCH(QString, code);
        QFETCH(QString, missing);
        QFETCH(QString, told);
        Sandbox sb;
        setFixtureItems();
        writeBooksFixture();
        // The files are removed after the fixture has written them and before the screen opens, so
        // any found later were made by opening it.
        for (const QString& f : missing.split(u','))
            QFile::remove(fixtureFile(f));
        FRMPRN4* w = openPrn4(code);
        // Without student files the screen says so and closes.
        QCOMPARE(w != nullptr, told.isEmpty());
        for (const QString& f : missing.split(u','))
            QVERIFY2(!QFile::exists(fixtureFile(f)), qPrintable(f));
        // contains compares whole prompts, so "told" must be the complete message. When it is
        // empty, the check is that no blank prompt was logged.
        QCOMPARE(sb.prompts.texts().contains(told), !told.isEmpty());
        if (code == u"SLLP")
            QVERIFY(w && w->firstSectionTable().mid(1).isEmpty());
    }

    void printsOnEveryDevice_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("device");
        QTest::addColumn<QString>("mark");
        const QList<QPair<QString, QString>> reports{{QStringLiteral("BKPS"), QStringLiteral("HomeRoom")},
                                                     {QStringLiteral("BKPT"), QStringLiteral("North Ridge CSD District")},
                                                     {QStringLiteral("SLLP"), QStringLiteral("No more target schedules found")}};
        // The order must follow the Device constants, because the index d serves both as the
        // device value and as the index into optprint. Three reports on five devices give 15 rows.
        const char* devices[5] = {"page view", "screen", "paper", "file", "word processor"};
        for (const auto& r : reports)
            for (int d = 0; d < 5; ++d)
                QTest::addRow("%s on %s", qPrintable(r.first), devices[d]) << r.first << d << r.second;
    }
    void printsOnEveryDevice() {
        QFETCH(QString, code);
        QFETCH(int, device);
        QFETCH(QString, mark);
        Sandbox sb;
        setFixtureItems();
        writeBooksFixture();
        const QString pdf = sb.path(QStringLiteral("paper.pdf"));
        // Sends the paper job to a PDF in the sandbox instead of a real printer. It is set for
        // every row, but only the paper row reads the file.
        outputPrinter().setOutputFileName(pdf);
        FRMPRN4* w = openPrn4(code);
        pressButton(w->optprint[std::size_t(device)]);
        if (device == DeviceTextFile)
            w->TXTFNAME->setText(QStringLiteral("books.txt"));
        if (device == DeviceWordProcessor)
            w->TXTFNAME->setText(QStringLiteral("books.odt"));
        if (code == u"BKPS")
            w->CHKBooks->setChecked(true);
        pressButton(w->cmdprint);
        QVERIFY(w->Frame1->isVisibleTo(w));
        // The mark is looked for where the text can be read back: screen, text file and word
        // document. Page view is checked for having loaded, and paper for the "%PDF" signature at
        // the start of the file.
        switch (device) {
        case DevicePageView:
            QVERIFY(pageViewLoaded());
            break;
        case DeviceScreen:
            QVERIFY2(ScreenWindowText().contains(mark), qPrintable(ScreenWindowText().left(300)));
            break;
        case DevicePaper: {
            QFile f(pdf);
            QVERIFY(f.open(QIODevice::ReadOnly));
            QVERIFY(f.read(4) == "%PDF");
            const QString keep = qEnvironmentVariable("QM_SCREENSHOT_DIR");
            if (!keep.isEmpty())
                QFile::copy(pdf, keep + QStringLiteral("/FRMPRN4_") + code + QStringLiteral(".pdf"));
            break;
        }
        case DeviceTextFile:
            QVERIFY(QString::fromUtf8(sb.readBytes(QStringLiteral("data/books.txt"))).contains(mark));
            QVERIFY(printedToFileCount(sb.prompts.texts()) > 0);
            break;
        case DeviceWordProcessor: {
            const auto all = wordDocumentText(sb.path(QStringLiteral("data/books.odt")));
            QVERIFY(all.has_value());
            QVERIFY2(all->contains(mark), qPrintable(all->left(300)));
            break;
        }
        }
    }

    // The sample school as a new user meets it: each printout from the screen.
    void sampleSchool_data() {
        QTest::addColumn<QString>("code");
        // 1 keeps the report-card file the screen starts with, 2 presses the schedule file button,
        // and 0 is for SLLP, which offers no file choice.
        QTest::addColumn<int>("file");
        QTest::addColumn<bool>("graphic");
        QTest::addColumn<QStringList>("marks");
        QTest::newRow("schedules, report card") << "BKPS" << 1 << false << QStringList{"HomeRoom", "Locker: ", "Thornbury Press"};
        QTest::newRow("schedules, schedule file, week") << "BKPS" << 2 << true << QStringList{"┬──┬──", "- Room ", "Application is hereby"};
        QTest::newRow("district summary") << "BKPT" << 1 << false << QStringList{"District Book Summary", "Totals"};
        QTest::newRow("problems") << "SLLP" << 0 << false << QStringList{"No more target schedules found"};
    }
    void sampleSchool() {
        QFETCH(QString, code);
        QFETCH(int, file);
        QFETCH(bool, graphic);
        QFETCH(QStringList, marks);
        Sandbox sb;
        copySampleSchool(sb.path());
        // The items must be read from the sample's ID file before the folders are set from them,
        // and both must be done before the screen opens and looks for its data.
        qep().IdItems = readIdFile(QStringLiteral("QEPDEMO.DAT")).items;
        setFoldersFromItems();
        ProgramState& s = qep();
        s.BooksYearCode = s.CurrentYearCode.str();
        s.SchedulingYearCode = QStringLiteral("27");
        FRMPRN4* w = openPrn4(code);
        QVERIFY(w);
        // The file is chosen before the graphic week, because the week's panel appears only once
        // the schedule file is selected.
        if (file == 2)
            pressButton(w->optusef[1]);
        if (graphic)
            pressButton(w->OPTTG[1]);
        if (code == u"BKPS") {
            w->CHKlock->setChecked(true);
            w->CHKBooks->setChecked(true);
            // Ends the range at 12 instead of the highest number, which keeps the sample's
            // printout short.
            w->txtsren[1]->setText(QStringLiteral("12"));
        }
        pressButton(w->optprint[DeviceTextFile]);
        w->TXTFNAME->setText(QStringLiteral("sample.txt"));
        pressButton(w->cmdprint);
        // The bare file name typed on the screen lands in the sample's own data folder, demodata,
        // not in the sandbox root.
        const QString text = QString::fromUtf8(sb.readBytes(QStringLiteral("demodata/sample.txt")));
        for (const QString& m : marks)
            QVERIFY2(text.contains(m), qPrintable(m));
        const QString keep = qEnvironmentVariable("QM_SCREENSHOT_DIR");
        if (!keep.isEmpty()) {
            // The file number keeps the two BKPS rows apart: they become sample_BKPS1.txt and
            // sample_BKPS2.txt.
            const QString name = keep + QStringLiteral("/sample_") + code + QString::number(file) + QStringLiteral(".txt");
            // QFile::copy refuses to overwrite, so the copy of an earlier run has to go first.
            QFile::remove(name);
            QFile::copy(sb.path(QStringLiteral("demodata/sample.txt")), name);
            keepPrn4Shot(w, QStringLiteral("sample_FRMPRN4_") + code + QString::number(file));
        }
    }

    // The graphic week and the book page of the schedule file on paper.
    void graphicWeekOnPaper() {
        Sandbox sb;
        setFixtureItems();
        writeBooksFixture();
        const QString pdf = sb.path(QStringLiteral("week.pdf"));
        outputPrinter().setOutputFileName(pdf);
        FRMPRN4* w = openPrn4(QStringLiteral("BKPS"));
        // As in sampleSchool, the schedule file comes first, since the week choice depends on it.
        pressButton(w->optusef[1]);
        pressButton(w->OPTTG[1]);
        w->CHKBooks->setChecked(true);
        w->txtsren[1]->setText(QStringLiteral("2"));
        pressButton(w->optprint[DevicePaper]);
        pressButton(w->cmdprint);
        QFile f(pdf);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // This proves that a PDF was produced, not what is drawn on it; the copy kept below is
        // there for looking at the pages.
        QVERIFY(f.read(4) == "%PDF");
        const QString keep = qEnvironmentVariable("QM_SCREENSHOT_DIR");
        if (!keep.isEmpty())
            QFile::copy(pdf, keep + QStringLiteral("/FRMPRN4_BKPS_graphic.pdf"));
    }
};

QTEST_MAIN(TestFrmPrn4Screen)
#include "tst_frmprn4_screen.moc"
