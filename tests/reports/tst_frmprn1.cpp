// Print screen 1 opened through the screen registry, as the menu opens it: the set-up of each
// option code, the date panel, the attendance hook, and every list printed from the sample
// school to a text file and to paper.
#include "attendance/data/attendance_print_options.h"
#include "base/text_file.h"
#include "output/output_internal.h"
#include "output/output_layer.h"
#include "output/print_screen_hooks.h"
#include "output/register_output.h"
#include "list_fixture.h"
#include "reports/frmprn1.h"
#include "reports/register_reports.h"
#include "sample/sample.h"
#include "shell/id_file.h"
#include "shell/main_menu.h"
#include "shell/screen_registry.h"
#include "sample_school_copy.h"
#include "print_screen_test.h"
#include "test_support.h"
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>

using namespace qm;
using namespace qm::test;

namespace {
// Ties the registry name to its class, so the tests below pass just an option code and get a typed
// pointer back.
FRMPRN1* openPrintScreen1(const QString& code) { return openPrintScreen<FRMPRN1>(QStringLiteral("FRMPRN1"), code); }

// Does nothing unless QM_SCREENSHOT_DIR is set, so an ordinary run writes no pictures. The checks
// use isVisibleTo, which works on a window that was not shown; the show here serves the picture
// alone.
void keepScreenshot(QWidget* w, const QString& name) {
    const QString keep = qEnvironmentVariable("QM_SCREENSHOT_DIR");
    if (keep.isEmpty())
        return;
    w->show();
    w->grab().save(keep + QStringLiteral("/FRMPRN1_") + name + QStringLiteral(".png"));
}

// The order matters: the id file is read from the copied school, and the folders are worked out
// from the items just read. The year codes follow, because a list prints from the files of its own
// year. Scheduling takes item 4 where the others take the current year.
void openSampleSchool(const Sandbox& sb) {
    copySampleSchool(sb.path());
    qep().IdItems = readIdFile(QStringLiteral("QEPDEMO.DAT")).items;
    setFoldersFromItems();
    ProgramState& s = qep();
    s.ReportCardYearCode = s.CurrentYearCode.str();
    s.SchedulingYearCode = s.item(4); // the menu schedules next year
    s.BooksYearCode = s.CurrentYearCode.str();
    s.AlumniYearCode = s.CurrentYearCode.str();
}
} // namespace

// Each test makes its own Sandbox, writes the school and the items into it, and then opens the
// screen, because the screen reads its lists and picks its panels as it loads. Anything the set-up
// depends on therefore has to be in place before openPrintScreen1. A test then works the controls
// directly and checks the labels, the prompt log or the printed file.
class TestFrmPrn1 : public QObject {
    Q_OBJECT
private slots:
    // Runs once before the tests. The screens are found by name in the registry, so they must be
    // registered before a test can open one.
    void initTestCase() {
        registerOutputScreens();
        registerReportScreens();
        installLineDrawFontSubstitutions();
    }
    // Qt Test calls this after each test or data row, also when a failed check returned early, so
    // a screen left open does not reach the next one. The Sandbox is a local of the test and has
    // already gone by then.
    void cleanup() {
        closePrintScreen(QStringLiteral("FRMPRN1"));
    }

    // The class lists' teacher list and course table, read at load.
    void classListsSetUp() {
        Sandbox sb;
        setListFixtureItems();
        writeListFixtureSchool();
        FRMPRN1* w = openPrintScreen1(QStringLiteral("PRPA"));
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), QStringLiteral("Quillmere - PR1"));
        QVERIFY(w->rangePanel->isVisibleTo(w));
        QVERIFY(w->picqrs->isVisibleTo(w));
        QVERIFY(w->ssccount->isVisibleTo(w) && w->ssconlyct->isVisibleTo(w) && w->SSCParent->isVisibleTo(w));
        const int homerooms = int(readTextLines(fixtureFile(QStringLiteral("HOMEROOM.L"))).size());
        // One row more than there are homerooms, because row 0 is blank; homeroom n therefore
        // stands at row n.
        QCOMPARE(w->Cmbs->count(), homerooms + 1);
        QCOMPARE(w->Cmbs->itemText(0), QString());
        QCOMPARE(w->txtsren[0]->text(), QStringLiteral("1"));
        // The last number is put in with a leading blank. With 5 homerooms the box holds " 5" and
        // the label reads "max= 5".
        QCOMPARE(w->txtsren[1]->text(), QStringLiteral(" %1").arg(homerooms));
        QCOMPARE(w->lblmax->text(), QStringLiteral("max= %1").arg(homerooms));
        QVERIFY(w->Courses.count > 0);
        QCOMPARE(w->SelectedQuarter, 1);
        // The button at index 5 sets the quarter to 0, so SelectedQuarter cannot be taken for a
        // button index.
        pressButton(w->optQrs[5]);
        QCOMPARE(w->SelectedQuarter, 0);
        // "only count" ticks "add count" too.
        w->ssconlyct->click();
        QVERIFY(w->ssccount->isChecked());
        keepScreenshot(w, QStringLiteral("PRPA_fixture"));

        // The panels are chosen at load, so another code needs a fresh screen. The old pointer
        // must not be used after this and is replaced on the next line.
        ScreenRegistry::unload(QStringLiteral("FRMPRN1"));
        w = openPrintScreen1(QStringLiteral("SPPE"));
        QVERIFY(!w->picqrs->isVisibleTo(w) && !w->SSCParent->isVisibleTo(w) && !w->ssccount->isVisibleTo(w));
    }

    // Goes through four codes in one test, unloading the screen between them so that each code
    // gets its own load. It checks the presets as well as the panels, since a user may print
    // without touching them.
    void captionsAndPanelsByCode() {
        Sandbox sb;
        setListFixtureItems();
        writeListFixtureSchool();
        FRMPRN1* w = openPrintScreen1(QStringLiteral("ALPD"));
        QVERIFY(w->PICAlum->isVisibleTo(w));
        QCOMPARE(w->OptType[0]->text(), QStringLiteral("Payments"));
        QCOMPARE(w->OptType[1]->text(), QStringLiteral("Pledges"));
        QVERIFY(w->OptType[1]->isChecked());
        ScreenRegistry::unload(QStringLiteral("FRMPRN1"));

        w = openPrintScreen1(QStringLiteral("PRPH"));
        QVERIFY(w->PicHF->isVisibleTo(w) && w->OptHF[0]->isChecked());
        QVERIFY(!w->TxtFG->isVisibleTo(w));
        // Moving from option 0 to option 1 takes the honour panel away and brings up the TxtFG
        // box, preset to 64.
        pressButton(w->OptHF[1]);
        QVERIFY(w->TxtFG->isVisibleTo(w) && !w->PICHonor->isVisibleTo(w));
        QCOMPARE(w->TxtFG->text(), QStringLiteral("64"));
        pressButton(w->OptHF[3]);
        QVERIFY(!w->picqrs->isVisibleTo(w) && w->CHKInd->isVisibleTo(w));
        QCOMPARE(w->TxtEn->text(), QStringLiteral("6"));
        keepScreenshot(w, QStringLiteral("PRPH_regents"));
        ScreenRegistry::unload(QStringLiteral("FRMPRN1"));

        w = openPrintScreen1(QStringLiteral("WPPC"));
        // The box shows the name as the program stores it, with backslashes, so it is compared
        // with DataPath as it stands and not with a resolved path.
        QCOMPARE(w->TXTFNAME->text(), qep().DataPath + QStringLiteral("DOCS\\CODES.DOC"));
        ScreenRegistry::unload(QStringLiteral("FRMPRN1"));

        w = openPrintScreen1(QStringLiteral("ATPC"));
        QVERIFY(w->PICsum->isVisibleTo(w) && w->ChkSum->isVisibleTo(w) && !w->PICAT6N->isVisibleTo(w));
        // The second type swaps the summary controls for the PICAT6N panel; both sides of the swap
        // are checked.
        pressButton(w->OPTTy[1]);
        QVERIFY(w->PICAT6N->isVisibleTo(w) && !w->cmbd->isVisibleTo(w) && !w->ChkSum->isVisibleTo(w));
        QCOMPARE(w->TXTSNU[0]->text(), QStringLiteral("1"));
    }

    // The date panel on a school day and on a weekend; the attendance Print through the hook.
    void attendanceDatePanelAndHook() {
        Sandbox sb;
        setListFixtureItems();
        writeListFixtureSchool();
        DayDateCalendar calendar; // every weekday from the first day of school
        // Weekends add no entry, so the loop runs over more days than it stores and stops when the
        // list is full. It starts on Tuesday the 8th: the 8th to the 11th are days 1 to 4, and
        // Monday the 14th is day 5.
        for (QDate d(2026, 9, 8); calendar.dates.size() < DayDateCalendar::kDaysInFile; d = d.addDays(1))
            if (d.dayOfWeek() <= 5)
                calendar.dates << d.toString(QStringLiteral("MM-dd-yyyy"));
        calendar.write(resolveFileName(fixtureFile(QStringLiteral("DAYDATE.L"))));
        // Must come before the screen opens, which takes its starting date from here.
        FRMPRN1::setToday(QDate(2026, 9, 14)); // a Monday, school day 5
        FRMPRN1* w = openPrintScreen1(QStringLiteral("ATPA"));
        QVERIFY(w->PicATDate->isVisibleTo(w));
        QCOMPARE(w->LBLday->text(), QStringLiteral("09-14-2026 is day 5"));
        QVERIFY(w->cmdprint->isEnabled());
        QCOMPARE(w->LookupSchoolDay, QStringLiteral("5"));
        // Scrolling back onto Sunday moves on to Friday.
        w->HScDate->setValue(-1);
        // The scroll value counts days from today, Monday the 14th: -1 is Sunday the 13th, and
        // stepping back past Saturday gives -3, Friday the 11th.
        QCOMPARE(w->HScDate->value(), -3);
        QCOMPARE(w->LBLday->text(), QStringLiteral("09-11-2026 is day 4"));
        keepScreenshot(w, QStringLiteral("ATPA"));
        // Nothing plugged in: Print says so and prints nothing.
        registerPrintScreenReport<AbsenteeReportOptions>(QStringLiteral("ATPA"), {});
        pressButton(w->optprint[DeviceTextFile]);
        w->TXTFNAME->setText(QStringLiteral("att.txt"));
        pressButton(w->cmdprint);
        QVERIFY(sb.prompts.texts().contains(QStringLiteral("This report is not available yet.")));
        // Plugged in: Print runs it with the screen's date.
        QString seen;
        // The lambda writes to a local of this test, so the hook has to be taken out again before
        // the test returns.
        registerPrintScreenReport<AbsenteeReportOptions>(QStringLiteral("ATPA"), [&seen](AbsenteeReportOptions& o) {
            seen = o.reportDate;
            PrintLine(QStringLiteral("plugged"));
        });
        QVERIFY(w->cmdprint->isEnabled());
        w->TXTFNAME->setText(QStringLiteral("att2.txt"));
        pressButton(w->cmdprint);
        // The report gets the date the scroll bar moved to, not today's date.
        QCOMPARE(seen, QStringLiteral("09-11-2026"));
        // An empty function unplugs the report again; otherwise the registry would keep a
        // reference to the local string.
        registerPrintScreenReport<AbsenteeReportOptions>(QStringLiteral("ATPA"), {});
        ScreenRegistry::unload(QStringLiteral("FRMPRN1"));

        // Opened on a Saturday: no message, Print disabled.
        sb.prompts.log.clear();
        // Saturday the 12th has no entry in the calendar written above. The log was emptied first,
        // so the check below sees just the messages of this opening.
        FRMPRN1::setToday(QDate(2026, 9, 12));
        w = openPrintScreen1(QStringLiteral("ATPA"));
        QCOMPARE(w->LBLday->text(), QStringLiteral("PLEASE ENTER DATE."));
        QVERIFY(!w->cmdprint->isEnabled());
        QVERIFY(sb.prompts.log.isEmpty());
        // A typed date that is no school day says so.
        w->txtdate->setText(QStringLiteral("09-13"));
        // Setting the text from code does not count as finished typing, so the handler is called
        // here. The typed "09-13" gains the year and becomes 09-13-2026, a Sunday.
        w->dateTyped();
        QVERIFY(sb.prompts.texts().value(0).startsWith(QStringLiteral("NO MATCH 09-13-2026")));
        // The date is static and outlives the screen, so the Saturday is withdrawn before later
        // tests open it.
        FRMPRN1::setToday(QDate());
    }

    // Every list code of the menu on the sample school, to a text file; a few to paper.
    void sampleSchoolPrintsEveryList_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("device");
        // The code doubles as the row name, so a single list can be run by itself from the command
        // line.
        for (const char* c : {"PRPH", "PRPA", "SPPE", "SCPC", "SCPM", "SCPS", "DTPT", "BLPC", "ASPC", "SPPC", "PRPI", "PRPP", "PRPE",
                              "PRPC", "WPPC", "LUPA", "ALPD"})
            QTest::newRow(c) << QString::fromLatin1(c) << int(DeviceTextFile);
        QTest::newRow("PRPH on paper") << QStringLiteral("PRPH") << int(DevicePaper);
        QTest::newRow("SCPM on paper") << QStringLiteral("SCPM") << int(DevicePaper);
        QTest::newRow("PRPA on the screen") << QStringLiteral("PRPA") << int(DeviceScreen);
    }
    void sampleSchoolPrintsEveryList() {
        QFETCH(QString, code);
        QFETCH(int, device);
        Sandbox sb;
        openSampleSchool(sb);
        const QString pdf = sb.path(QStringLiteral("paper.pdf"));
        // Sends the shared printer to a PDF file inside the sandbox, so the paper rows need no
        // real printer.
        outputPrinter().setOutputFileName(pdf);
        FRMPRN1* w = openPrintScreen1(code);
        QVERIFY(w);
        keepScreenshot(w, code);
        // The device numbers are also the indexes of the option buttons.
        pressButton(w->optprint[std::size_t(device)]);
        if (device == DeviceTextFile)
            w->TXTFNAME->setText(QStringLiteral("sample.txt"));
        if (code == u"PRPH")
            pressButton(w->OptHF[3]); // the Regents summary
        // These two codes stop at number 3, which keeps the run short; the other codes keep the
        // range the screen proposes.
        if (code == u"PRPA" || code == u"SPPE")
            w->txtsren[1]->setText(QStringLiteral("3"));
        QVERIFY(w->cmdprint->isEnabled());
        pressButton(w->cmdprint);
        if (device == DeviceTextFile) {
            // The bare name typed above lands in the data folder. QString::replace changes the
            // string it is called on, so a copy is made first and DataPath keeps its backslashes.
            const QByteArray text = sb.readBytes(QString(qep().DataPath).replace(u'\\', u'/') + QStringLiteral("sample.txt"));
            QVERIFY2(text.size() > 100, qPrintable(sb.prompts.texts().join(u'|')));
            const QString keep = qEnvironmentVariable("QM_SCREENSHOT_DIR");
            if (!keep.isEmpty()) {
                QFile f(keep + QStringLiteral("/sample_") + code + QStringLiteral(".txt"));
                if (f.open(QIODevice::WriteOnly))
                    f.write(text);
            }
        } else if (device == DevicePaper) {
            QFile f(pdf);
            QVERIFY(f.open(QIODevice::ReadOnly));
            QVERIFY(f.read(4) == "%PDF");
            const QString keep = qEnvironmentVariable("QM_SCREENSHOT_DIR");
            if (!keep.isEmpty()) {
                // QFile::copy does not overwrite, so the copy of an earlier run is removed first.
                QFile::remove(keep + QStringLiteral("/") + code + QStringLiteral(".pdf"));
                QFile::copy(pdf, keep + QStringLiteral("/") + code + QStringLiteral(".pdf"));
            }
        } else {
            QVERIFY(ScreenWindowText().size() > 100);
        }
    }

    // The sample school's honour roll of quarter 1 names its best students (it printed an
    // empty file while students averaged 93 to 95).
    void sampleHonourRollNamesStudents() {
        Sandbox sb;
        openSampleSchool(sb);
        FRMPRN1* w = openPrintScreen1(QStringLiteral("PRPH"));
        QVERIFY(w && w->OptHF[0]->isChecked());
        pressButton(w->optprint[std::size_t(DeviceTextFile)]);
        w->TXTFNAME->setText(QStringLiteral("honours.txt"));
        pressButton(w->cmdprint);
        const QString text = QString::fromUtf8(sb.readBytes(QString(qep().DataPath).replace(u'\\', u'/') + QStringLiteral("honours.txt")));
        // Either heading will do, since which one appears depends on the averages; a failure shows
        // the start of the file.
        QVERIFY2(text.contains(QStringLiteral("Principal's List")) || text.contains(QStringLiteral("1st Honors")), qPrintable(text.left(300)));
        QVERIFY(text.count(QStringLiteral("\r\n")) > 20);
    }
};

// Supplies main with the application object the widgets need. The moc file is included after it
// because the Q_OBJECT class is declared in this source file.
QTEST_MAIN(TestFrmPrn1)
#include "tst_frmprn1.moc"
