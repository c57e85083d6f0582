// The five scheduling tools opened through the screen registry under their option codes: their
// opening state, a print on every device, Cancel part-way, a run that fails on a missing
// conflict matrix (its message, no "printed" claim, nothing created), and the course lookup of
// the multiple-courses screen that never fails.
#include "output/output_internal.h"
#include "output/output_layer.h"
#include "output/page_view.h"
#include "output/register_output.h"
#include "output/screen_window.h"
#include "platform/word_document.h"
#include "scheduling/register_scheduling.h"
#include "scheduling/schedule_tool_screens.h"
#include "sample/sample.h"
#include "sample_school_copy.h"
#include "shell/id_file.h"
#include "shell/main_menu.h"
#include "shell/screen_registry.h"
#include "tool_fixture.h"
#include "word_document_text.h"
#include <QLabel>
#include <QPrinter>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>

using namespace qm;
using namespace qm::test;

namespace {
// The option code is set before the load, so the screen opens with it already in place. The result
// is null when the registry gives back something that is not a SchedulerPrintScreen, so a caller
// tests it before use or relies on the form name being one of the five tools.
SchedulerPrintScreen* openTool(const QString& form, const QString& code) {
    qep().OptionCode = code;
    return qobject_cast<SchedulerPrintScreen*>(ScreenRegistry::load(form));
}

// Pictures are kept only when QM_SCREENSHOT_DIR is set, and that folder must already exist because
// saving a pixmap creates none. The widget is shown and the pending events run first, so the grab
// catches a laid-out form.
void keepShot(QWidget* w, const QString& name) {
    const QString keep = qEnvironmentVariable("QM_SCREENSHOT_DIR");
    if (keep.isEmpty())
        return;
    w->show();
    QCoreApplication::processEvents();
    w->grab().save(keep + u'/' + name + QStringLiteral(".png"));
}
} // namespace

// Each test builds its own sandbox and school, but the registry, the output windows and qep() are
// shared by the whole process. A test that opens another kind of window must have it dropped in
// cleanup().
class TestToolScreens : public QObject {
    Q_OBJECT
private slots:
    // Runs once before the first test: openTool() can load a form only after it is registered.
    // With the desktop switched off the word processor rows still read back a real tool.odt.
    void initTestCase() {
        registerOutputScreens();
        registerSchedulingScreens();
        installLineDrawFontSubstitutions();
        WordDocument::setDesktopEnabled(false);
    }
    // Runs after every data row. All five forms are unloaded, whichever one the row opened, and
    // both output windows go too; otherwise pageViewLoaded() could be true because of an earlier
    // row.
    void cleanup() {
        for (const char* f : {"FRMSTFP", "FRMSTWW", "FRMSTMC", "FRMSTCL", "FRMSTTW"})
            ScreenRegistry::unload(QString::fromLatin1(f));
        discardScreenWindow();
        discardPageView();
        // Objects released with deleteLater() wait for an event loop that the tests do not run
        // between rows, so their deletion is forced here.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void opening_data() {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("caption");
        QTest::newRow("free periods") << "FRMSTFP" << "STFP" << "QEP - Scheduling Tools - Find Free Periods '98";
        QTest::newRow("meets when") << "FRMSTWW" << "STWW" << "QEP - Scheduling Tools - What Meets When '98";
        QTest::newRow("multiple") << "FRMSTMC" << "STMC" << "QEP - Scheduling Tools - Multiple Courses '98";
        QTest::newRow("conflict list") << "FRMSTCL" << "STCL" << "QEP - Scheduling Tools - Conlict List '98";
        QTest::newRow("three way") << "FRMSTTW" << "STTW" << "QEP - Scheduling Tools - Three Way Conflicts '98";
    }
    void opening() {
        QFETCH(QString, form);
        QFETCH(QString, code);
        QFETCH(QString, caption);
        Sandbox sb;
        writeToolSchool(sb);
        SchedulerPrintScreen* w = openTool(form, code);
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), caption);
        QVERIFY(w->optprint[1]->isChecked());
        QVERIFY(w->lbldone->isHidden());
        QVERIFY(w->cmdprint->isEnabled());
        // Only the forms with a student range have this box; for the others the lookup gives null
        // and the check is skipped. The range opens on the whole tool school, students 1 to 8.
        if (auto* end = w->findChild<QLineEdit*>(QStringLiteral("txtend"))) {
            QCOMPARE(w->findChild<QLineEdit*>(QStringLiteral("txtst"))->text(), QStringLiteral("1"));
            QCOMPARE(end->text(), QStringLiteral("8"));
            QCOMPARE(w->findChild<QLabel*>(QStringLiteral("lblend"))->text(), QStringLiteral("End with Student (max=8):  "));
        }
        // The two day boxes, then the two period boxes, open on the full week: the same 1, 5, 1, 8
        // that the report test passes for its whole-week listing.
        if (code == u"STWW") {
            const QStringList boxes{"txtsd", "txted", "txtsp", "txtep"};
            const QStringList want{"1", "5", "1", "8"};
            for (int i = 0; i < 4; ++i)
                QCOMPARE(w->findChild<QLineEdit*>(boxes[i])->text(), want[i]);
        }
        keepShot(w, form);
    }

    void printsOnEveryDevice_data() {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("device");
        QTest::addColumn<QString>("mark");
        // The third entry is a piece of text the tool must print for the tool school. Crossed with
        // the devices below, the five tools give 25 rows.
        const QList<QStringList> tools{{"FRMSTFP", "STFP", "Abbott, Ann"},
                                       {"FRMSTWW", "STWW", " - Period  1  | C02  1 / "},
                                       {"FRMSTMC", "STMC", "The following students want these courses:"},
                                       {"FRMSTCL", "STCL", "C02  >>> C03 -C04 -"},
                                       {"FRMSTTW", "STTW", "C02 /C03   >>>   5C06  - "}};
        const char* devices[5] = {"page view", "screen", "paper", "file", "word processor"};
        // The number d serves both as the index of the option button and as the Device constant in
        // the switch, so the names above must stay in that order or the row labels mislead.
        for (const QStringList& t : tools)
            for (int d = 0; d < 5; ++d)
                QTest::addRow("%s on %s", qPrintable(t[1]), devices[d]) << t[0] << t[1] << d << t[2];
    }
    void printsOnEveryDevice() {
        QFETCH(QString, form);
        QFETCH(QString, code);
        QFETCH(int, device);
        QFETCH(QString, mark);
        Sandbox sb;
        writeToolSchool(sb);
        const QString pdf = sb.path(QStringLiteral("paper.pdf"));
        // A PDF file name makes the printer write a file instead of reaching for a real one. It is
        // set anew for each row because the path lies in that row's sandbox.
        outputPrinter().setOutputFileName(pdf);
        SchedulerPrintScreen* w = openTool(form, code);
        QVERIFY(w);
        pressButton(w->optprint[std::size_t(device)]);
        if (device == DeviceTextFile)
            w->TXTFNAME->setText(QStringLiteral("tool.txt"));
        if (device == DeviceWordProcessor)
            w->TXTFNAME->setText(QStringLiteral("tool.odt"));
        pressButton(w->cmdprint);
        QVERIFY(w->runCompleted());
        QVERIFY(!w->lbldone->isHidden());
        QVERIFY(!w->cmdprint->isEnabled());
        // The form itself is never shown here, so isVisible() would be false whatever the frame's
        // state. isVisibleTo(w) asks whether the frame would appear if the form did.
        QVERIFY(w->Frame1->isVisibleTo(w));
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
            // Only the file signature is checked: text inside a PDF may be compressed or encoded,
            // so the mark could not be searched for in the raw bytes.
            QVERIFY(f.read(4) == "%PDF");
            break;
        }
        case DeviceTextFile:
            QVERIFY(QString::fromUtf8(sb.readBytes(QStringLiteral("tool.txt"))).contains(mark));
            QVERIFY(printedToFileCount(sb.prompts.texts()) > 0);
            break;
        case DeviceWordProcessor: {
            const auto all = wordDocumentText(sb.path(QStringLiteral("tool.odt")));
            QVERIFY(all.has_value());
            // Outer blanks of the mark are dropped for this device, as in the three-way mark that
            // ends in "- ", while the runs of blanks inside it must still match.
            QVERIFY2(all->contains(mark.trimmed()), qPrintable(all->left(300)));
            break;
        }
        }
    }

    void cancelPartWayStopsBetweenStudents() {
        Sandbox sb;
        writeToolSchool(sb);
        // The answer is queued before the print button is pressed, because the whole run, prompts
        // included, is over by the time pressButton() returns.
        sb.prompts.answer(1);
        auto* w = static_cast<FRMSTFP*>(openTool(QStringLiteral("FRMSTFP"), QStringLiteral("STFP")));
        pressButton(w->optprint[DeviceTextFile]);
        w->TXTFNAME->setText(QStringLiteral("tool.txt"));
        // Cancel Printing pressed while student 3 prints: the run ends before student 4.
        connect(w->Gauge1, &QProgressBar::valueChanged, w, [w] {
            // The gauge's signal is the way into the running loop, and the label tells which
            // student is current. The flag test keeps a later gauge change, with 3 still on the
            // label, from cancelling a second time.
            if (w->lblprnum->text() == QStringLiteral("Processing\n 3") && qep().PrintAborted != -1)
                w->cancelPrinting();
        });
        pressButton(w->cmdprint);
        // A cancelled run does not count as completed, yet what was printed stays: the file holds
        // student 3 and no line for student 4, and the prompts report both the termination and the
        // file.
        QVERIFY(!w->runCompleted());
        QVERIFY(w->lbldone->isHidden());
        const QString text = QString::fromUtf8(sb.readBytes(QStringLiteral("tool.txt")));
        QVERIFY(text.contains(QStringLiteral("  3) Baker, Bo")));
        QVERIFY(!text.contains(QStringLiteral("  4) ")));
        QVERIFY(sb.prompts.texts().contains(QStringLiteral("Printout terminated.")));
        QVERIFY(printedToFileCount(sb.prompts.texts()) > 0);
    }

    // No matrix for the year: the screen says what to run first, and no output opens.
    void missingMatrixEndsWithItsMessage_data() {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("device");
        QTest::newRow("conflict list, file") << "FRMSTCL" << "STCL" << int(DeviceTextFile);
        QTest::newRow("three way, file") << "FRMSTTW" << "STTW" << int(DeviceTextFile);
        QTest::newRow("conflict list, preview") << "FRMSTCL" << "STCL" << int(DevicePageView);
    }
    // The reports throw a file-not-found error naming MATRIX.L98; here the screen has to turn it
    // into a single message and return to a usable form.
    void missingMatrixEndsWithItsMessage() {
        QFETCH(QString, form);
        QFETCH(QString, code);
        QFETCH(int, device);
        Sandbox sb;
        writeToolSchool(sb);
        QFile::remove(sb.path(QStringLiteral("MATRIX.L98")));
        SchedulerPrintScreen* w = openTool(form, code);
        pressButton(w->optprint[size_t(device)]);
        w->TXTFNAME->setText(QStringLiteral("tool.txt"));
        pressButton(w->cmdprint);
        QVERIFY(!outputRunActive());
        // The page view may exist as long as it holds no lines. It is asked for only once it is
        // known to be loaded.
        QVERIFY(!pageViewLoaded() || pageViewWindow(false)->picpv->lineTexts().isEmpty());
        QVERIFY(!w->runCompleted());
        QVERIFY(w->lbldone->isHidden());
        QVERIFY(w->Frame1->isVisibleTo(w));
        // What to run first, and nothing of a file not found nor of a printout.
        QCOMPARE(sb.prompts.texts(), QStringList{"You must first print your Conflict Matrix (PM)"});
        QVERIFY(!QFile::exists(sb.path(QStringLiteral("MATRIX.L98"))));
        // The text file may be absent or empty; either way nothing was printed to it.
        QVERIFY(!QFile::exists(sb.path(QStringLiteral("tool.txt"))) || sb.readBytes(QStringLiteral("tool.txt")).isEmpty());
    }

    // The sample school's scheduling year as a new user meets it: every tool prints.
    void sampleSchool_data() {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("mark");
        QTest::newRow("free periods") << "FRMSTFP" << "STFP" << "  1) ";
        QTest::newRow("meets when") << "FRMSTWW" << "STWW" << "Day E";
        QTest::newRow("multiple") << "FRMSTMC" << "STMC" << "  1) ";
        QTest::newRow("conflict list") << "FRMSTCL" << "STCL" << " >>> ";
        QTest::newRow("three way") << "FRMSTTW" << "STTW" << "  >>> ";
    }
    void sampleSchool() {
        QFETCH(QString, form);
        QFETCH(QString, code);
        QFETCH(QString, mark);
        Sandbox sb;
        copySampleSchool(sb.path());
        // The order matters: the id file comes from the copied school, the folders are set from
        // its items, and the year code is the first two characters of item 4. All of it must be in
        // place before the form opens.
        qep().IdItems = readIdFile(QStringLiteral("QEPDEMO.DAT")).items;
        setFoldersFromItems();
        qep().SchedulingYearCode = qep().IdItems[4].left(2);
        SchedulerPrintScreen* w = openTool(form, code);
        QVERIFY(w);
        // With no course typed the report takes every student, so one course is entered; free
        // periods stops at student 20.
        if (code == u"STMC")
            static_cast<FRMSTMC*>(w)->txtcn[0]->setText(QStringLiteral("2"));
        if (code == u"STFP")
            static_cast<FRMSTFP*>(w)->txtend->setText(QStringLiteral("20"));
        // No device is chosen, so the run goes to the one checked on opening, optprint[1], which
        // is the screen. That is why the mark is sought in the screen window's text.
        pressButton(w->cmdprint);
        QVERIFY(w->runCompleted());
        QVERIFY2(ScreenWindowText().contains(mark), qPrintable(ScreenWindowText().left(200)));
        const QString keep = qEnvironmentVariable("QM_SCREENSHOT_DIR");
        if (!keep.isEmpty()) {
            keepShot(w, QStringLiteral("sample_") + form);
            if (QWidget* scr = screenWindow(false)) {
                scr->resize(900, 640);
                scr->show();
                QCoreApplication::processEvents();
                scr->grab().save(keep + QStringLiteral("/sample_") + form + QStringLiteral("_output.png"));
            }
        }
    }

    void courseLookupNeverFails() {
        Sandbox sb;
        writeToolSchool(sb);
        auto* w = static_cast<FRMSTMC*>(openTool(QStringLiteral("FRMSTMC"), QStringLiteral("STMC")));
        // Numbers are rounded, so 2.6 finds course 3. The list ends at 16: 17 and 99999 lie past
        // it, and zero, a negative number or a letter also gives an empty label. The names keep
        // their trailing blank.
        const QList<QPair<QString, QString>> cases{{"3", "C03 "}, {"2.6", "C03 "}, {"0", ""},     {"x", ""},
                                                   {"17", ""},    {"99999", ""},  {"-4", ""},    {"16", "C16 "}};
        for (const auto& c : cases) {
            w->txtcn[0]->setText(c.first);
            QCOMPARE(w->lblcn[0]->text(), c.second);
        }
        // After a run the course list is closed: the lookup shows nothing rather than failing.
        pressButton(w->cmdprint);
        // The same 3 that found "C03 " before the run is typed into a second box, whose label has
        // held no course yet.
        w->txtcn[1]->setText(QStringLiteral("3"));
        QCOMPARE(w->lblcn[1]->text(), QString());
    }
};

// Supplies main() with an application object, which widgets need. The moc include after it is
// required because the Q_OBJECT class is defined in a source file.
QTEST_MAIN(TestToolScreens)
#include "tst_tool_screens.moc"
