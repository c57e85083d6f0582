// The report-card print screen opened through the screen registry, as the dispatcher opens it:
// its panels for each option code, every report printed on every device, the range panel, the
// message, the detention summary panel, cancelling and leaving.
#include "base/record_file.h"
#include "output/output_internal.h"
#include "output/output_layer.h"
#include "output/page_view.h"
#include "output/register_output.h"
#include "platform/word_document.h"
#include "report_fixture.h"
#include "reports/frmprn2.h"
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
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include "platform/settings_store.h"

using namespace qm;
using namespace qm::test;

namespace {
// Returns null when the screen closes itself while loading, as it does when a file it needs is
// missing; two tests below rely on that.
FRMPRN2* openScreen(const QString& code) { return openPrintScreen<FRMPRN2>(QStringLiteral("FRMPRN2"), code); }

// Takes a path relative to the sandbox and decodes the bytes as UTF-8. Line ends are left alone,
// so the exact comparisons below have to spell out "\r\n".
QString fileText(const Sandbox& sb, const QString& name) { return QString::fromUtf8(sb.readBytes(name)); }
} // namespace

// Each test builds a small fixture school or a copy of the sample school in its own Sandbox, opens
// the screen for an option code, and works its controls as a user would. Items and data files come
// first, because the screen reads them at load and decides then which panels to show. The results
// are read back from the labels, the prompt log, the shared output state and the files in the
// sandbox. The printer and the program state are shared by the whole run, so a test sets what it
// depends on itself.
class TestFrmPrn2 : public QObject {
    Q_OBJECT
private slots:
    // Runs once. The screens have to be in the registry before a test can open them, and the
    // desktop is switched off so that a finished document does not start a word processor.
    void initTestCase() {
        registerOutputScreens();
        registerReportScreens();
        installLineDrawFontSubstitutions();
        WordDocument::setDesktopEnabled(false);
    }
    // Also runs after the tests that leave through the exit button, so it has to cope with a
    // screen that is already closed.
    void cleanup() {
        closePrintScreen(QStringLiteral("FRMPRN2"));
    }

    // The flags say which panels a code shows: the message, the quarters, the detention box, the
    // choice of file and the district. Report cards and progress reports share one pattern, book
    // names have their own, and the other three show none of the five.
    void panelsByCode_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("message");
        QTest::addColumn<bool>("quarters");
        QTest::addColumn<bool>("detention");
        QTest::addColumn<bool>("fileChoice");
        QTest::addColumn<bool>("district");
        QTest::newRow("report cards") << QStringLiteral("PRPR") << true << true << true << false << false;
        QTest::newRow("progress reports") << QStringLiteral("SPPP") << true << true << true << false << false;
        QTest::newRow("schedules") << QStringLiteral("PRPS") << false << false << false << false << false;
        QTest::newRow("labels") << QStringLiteral("PRPL") << false << false << false << false << false;
        QTest::newRow("names") << QStringLiteral("PRPN") << false << false << false << false << false;
        QTest::newRow("book names") << QStringLiteral("BKPN") << false << false << false << true << true;
    }
    void panelsByCode() {
        QFETCH(QString, code);
        QFETCH(bool, message);
        QFETCH(bool, quarters);
        QFETCH(bool, detention);
        QFETCH(bool, fileChoice);
        QFETCH(bool, district);
        Sandbox sb;
        setFixtureItems();
        writeFixtureSchool();
        // The blanks around North are deliberate: the list further down must show the name
        // trimmed.
        writeTextLines(fixtureFile(QStringLiteral("DISTRICT.L")), {QStringLiteral(" North "), QStringLiteral("South")});
        FRMPRN2* w = openScreen(code);
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), QStringLiteral("Quillmere - PR2"));
        // Opening the screen also records its number in the program state, which is 2 for this
        // form.
        QCOMPARE(qep().ActivePrintForm, int16_t(2));
        QCOMPARE(w->TXTFNAME->text(), QStringLiteral("data/DOCS/QEPOUT.DOC"));
        // Index 1 is the screen, the device set before the user chooses one.
        QVERIFY(w->optprint[1]->isChecked());
        // Without a printer (as here) the paper button prints to a PDF file.
        QCOMPARE(w->optprint[2]->text(), PrinterDeviceName().left(15));
        // isVisibleTo asks whether the panel would show if the window did, so the window itself
        // need not be opened.
        QCOMPARE(w->PICmess->isVisibleTo(w), message);
        QCOMPARE(w->picqrs->isVisibleTo(w), quarters);
        QCOMPARE(w->chkdet->isVisibleTo(w), detention);
        QCOMPARE(w->picusef->isVisibleTo(w), fileChoice);
        QCOMPARE(w->picschty->isVisibleTo(w), district);
        QVERIFY(w->chkalpha->isVisibleTo(w));
        QVERIFY(w->chkskip->isVisibleTo(w));
        // Where the quarters are offered, the button at index 4 is shown but cannot be pressed.
        if (quarters)
            QVERIFY(!w->optQrs[4]->isEnabled());
        // The count takes in records without a student: record 3 of this roster is blank and still
        // counts towards the 6.
        QCOMPARE(w->StudentCount, 6);
        QCOMPARE(w->lblmax->text(), QStringLiteral("max=6"));
        QCOMPARE(w->txtsren[0]->text(), QStringLiteral("1"));
        QCOMPARE(w->txtsren[1]->text(), QStringLiteral("6"));
        QCOMPARE(w->Cmbs->itemText(0), QStringLiteral("students"));
        // Report cards open with the message locked against typing. Progress reports have neither
        // the lock nor the save button, and their message can be typed at once.
        if (code == u"PRPR")
            QVERIFY(w->chklockm->isChecked() && w->txtrcmess->isReadOnly());
        if (code == u"SPPP")
            QVERIFY(!w->chklockm->isVisibleTo(w) && !w->cmdmess->isVisibleTo(w) && !w->txtrcmess->isReadOnly());
        if (district) {
            // Two districts give three rows, because an extra row stands ahead of them. The first
            // real district, at row 1, is the one selected.
            QCOMPARE(w->cmbd->count(), 3);
            QCOMPARE(w->cmbd->itemText(1), QStringLiteral("North"));
            QCOMPARE(w->cmbd->currentIndex(), 1);
        }
        // The fixture's year is 26, so the following year is 27.
        QCOMPARE(qep().NextYearCode.str(), QStringLiteral("27"));
        const QString keep = qEnvironmentVariable("QM_SCREENSHOT_DIR");
        if (!keep.isEmpty()) {
            w->show();
            w->grab().save(keep + QStringLiteral("/FRMPRN2_") + code + QStringLiteral(".png"));
        }
    }

    // Every report of the screen on every device.
    void printsOnEveryDevice_data() {
        // The mark is a piece of text that the report must contain wherever the output can be read
        // back as text.
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("device");
        QTest::addColumn<QString>("mark");
        const QList<QPair<QString, QString>> reports = {{QStringLiteral("PRPR"), QStringLiteral("Grades / Effort & Conduct")},
                                                        {QStringLiteral("SPPP"), QStringLiteral("Progress Report")},
                                                        {QStringLiteral("PRPS"), QStringLiteral("Time & Place")},
                                                        {QStringLiteral("PRPL"), QStringLiteral("Absent")},
                                                        {QStringLiteral("PRPN"), QStringLiteral("1) Abernathy, Clara")}};
        const char* devices[5] = {"page view", "screen", "paper", "file", "word processor"};
        // The inner index is the device number itself, so the names above must stay in device
        // order. Five reports on five devices make 25 rows.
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
        writeFixtureSchool();
        const QString pdf = sb.path(QStringLiteral("paper.pdf"));
        // Set for each row, though just the paper row uses it, so that no row can reach a real
        // printer or a file name left by an earlier test.
        outputPrinter().setOutputFileName(pdf);
        FRMPRN2* w = openScreen(code);
        QVERIFY(w);
        pressButton(w->optprint[std::size_t(device)]);
        // Choosing the text file keeps the name the screen proposed at load; the file is looked
        // for under that name below.
        if (device == DeviceTextFile)
            QCOMPARE(w->TXTFNAME->text(), QStringLiteral("data/DOCS/QEPOUT.DOC"));
        if (device == DeviceWordProcessor)
            w->TXTFNAME->setText(QStringLiteral("DOCS\\REPORT.ODT"));
        // Ends the range at 2 so that students 1 and 2 are printed. The progress label then still
        // shows 2, the last number printed, after the run.
        w->txtsren[1]->setText(QStringLiteral("2"));
        pressButton(w->cmdprint);
        QVERIFY(w->Frame1->isVisibleTo(w));
        QCOMPARE(w->lblprnum->text(), QStringLiteral("PRINTING\n 2"));
        switch (device) {
        case DevicePageView:
            // Two students must give two pages or more, except for names and labels. Their bound
            // is 0, so for them the check that the page view is loaded is the one that counts.
            QVERIFY(outputState().PageCount >= (code == u"PRPN" || code == u"PRPL" ? 0 : 2));
            QVERIFY(pageViewLoaded());
            break;
        case DeviceScreen:
            QVERIFY(ScreenWindowText().contains(mark));
            break;
        case DevicePaper: {
            QFile f(pdf);
            QVERIFY(f.open(QIODevice::ReadOnly));
            QVERIFY(f.read(4) == "%PDF");
            // The signature alone would pass for a document with nothing in it, so the size is
            // checked too.
            QVERIFY(f.size() > 1000);
            break;
        }
        case DeviceTextFile:
            QVERIFY(fileText(sb, QStringLiteral("data/DOCS/QEPOUT.DOC")).contains(mark));
            // The user is told about the file as well: one prompt or more must report it.
            QVERIFY(printedToFileCount(sb.prompts.texts()) > 0);
            break;
        case DeviceWordProcessor: {
            const auto all = wordDocumentText(sb.path(QStringLiteral("data/DOCS/REPORT.ODT")));
            // The text is empty-handed when the document cannot be read, and QVERIFY returns here
            // before the next line dereferences it.
            QVERIFY(all.has_value());
            QVERIFY2(all->contains(mark), qPrintable(all->left(400)));
            // No word processor opens it here: the message names the document saved.
            QVERIFY(sb.prompts.texts().last().endsWith(QStringLiteral("It is saved as ")
                                                       + QDir::toNativeSeparators(sb.path(QStringLiteral("data/DOCS/REPORT.ODT"))) + u'.'));
            break;
        }
        }
    }

    // The screen prints what the report body prints: the report cards of the golden file.
    void screenPrintMatchesGoldenFile() {
        // Compares a whole printed file with a stored one, so a single changed blank or line end
        // fails it. The items, the quarter, the message and the detention date all reach the text
        // and have to stay as the stored file was made.
        Sandbox sb;
        setFixtureItems();
        applyItems({{31, QStringLiteral("1")}, {32, QStringLiteral("WX")}, {39, QStringLiteral("Y")}, {52, QStringLiteral("1")}});
        writeFixtureSchool();
        // Has to come before the screen opens and before the detention box is ticked, which shows
        // the date of the recorded summary.
        buildFixtureDetentionSummary();
        FRMPRN2* w = openScreen(QStringLiteral("PRPR"));
        QVERIFY(w);
        pressButton(w->optprint[DeviceTextFile]);
        w->TXTFNAME->setText(QStringLiteral("cards.txt"));
        // The buttons count from 0, so index 3 is the fourth quarter, the q4 of the stored file's
        // name.
        pressButton(w->optQrs[3]);
        w->chklockm->setChecked(false);
        w->txtrcmess->setPlainText(QStringLiteral("Report cards are sent home on the last Friday of each quarter. Please sign the envelope and "
                                                  "return it with your child; conferences may be arranged through the main office by telephone."));
        w->chkdet->setChecked(true);
        // setChecked does not send the clicked signal, so the handler is called by hand. Without
        // it the box would be ticked but the panel and its date would not be brought up.
        w->detentionBoxClicked();
        QCOMPARE(w->lbldetda->text(), QStringLiteral("11/06/26"));
        pressButton(w->cmdprint);
        QFile expected(fixturePath(QStringLiteral("reports/expected/report_cards_q4_standard.txt")));
        QVERIFY(expected.open(QIODevice::ReadOnly));
        QCOMPARE(fileText(sb, QStringLiteral("data/cards.txt")), QString::fromUtf8(expected.readAll()));
    }

    // One card to paper: a PDF of one page per card. QM_SCREENSHOT_DIR keeps a copy to look at.
    void reportCardOnPaper() {
        Sandbox sb;
        setFixtureItems();
        applyItems({{31, QStringLiteral("1")}, {32, QStringLiteral("WX")}, {39, QStringLiteral("Y")}, {52, QStringLiteral("1")}});
        writeFixtureSchool();
        buildFixtureDetentionSummary();
        const QString pdf = sb.path(QStringLiteral("card.pdf"));
        // A name ending in .pdf makes QPrinter write a PDF file, which is then read from the
        // sandbox.
        outputPrinter().setOutputFileName(pdf);
        FRMPRN2* w = openScreen(QStringLiteral("PRPR"));
        QVERIFY(w);
        pressButton(w->optprint[DevicePaper]);
        pressButton(w->optQrs[3]);
        w->chklockm->setChecked(false);
        w->txtrcmess->setPlainText(QStringLiteral("Conferences are held on Thursday, November 19. Please call the office for a time."));
        w->chkdet->setChecked(true);
        w->detentionBoxClicked();
        // Students 1 and 2 are in the range, which starts at 1 by default.
        w->txtsren[1]->setText(QStringLiteral("2"));
        pressButton(w->cmdprint);
        QFile f(pdf);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        // Just the signature is checked; the layout is for a person to look at in the copy kept
        // below.
        QVERIFY(bytes.startsWith("%PDF"));
        const QString keep = qEnvironmentVariable("QM_SCREENSHOT_DIR");
        if (!keep.isEmpty()) {
            // QFile::copy fails when the target exists, so an older copy has to go first.
            QFile::remove(keep + QStringLiteral("/report_card.pdf"));
            QFile::copy(pdf, keep + QStringLiteral("/report_card.pdf"));
        }
    }

    // The sample school prints something real in every report: cards with detention lines and
    // the message, progress reports with their entries, schedules, labels and names.
    void sampleSchoolPrintsEveryReport_data() {
        // Each row lists text that must turn up among the first 40 students of the sample school.
        // The strings keep their leading blanks, which are part of the printed layout.
        QTest::addColumn<QString>("code");
        QTest::addColumn<QStringList>("marks");
        QTest::newRow("report cards") << QStringLiteral("PRPR")
                                      << QStringList{QStringLiteral("Detention Summary"), QStringLiteral("Parent-teacher conferences")};
        QTest::newRow("progress reports") << QStringLiteral("SPPP") << QStringList{QStringLiteral("Report as of 11-06-2026"),
                                                                                QStringLiteral(" Progress")};
        QTest::newRow("schedules") << QStringLiteral("PRPS") << QStringList{QStringLiteral("'26/'27 Schedule")};
        QTest::newRow("labels") << QStringLiteral("PRPL") << QStringList{QStringLiteral("│ Absent ")};
        QTest::newRow("names") << QStringLiteral("PRPN") << QStringList{QStringLiteral("  1) ")};
        QTest::newRow("book names") << QStringLiteral("BKPN") << QStringList{QStringLiteral("  1) ")};
    }
    void sampleSchoolPrintsEveryReport() {
        QFETCH(QString, code);
        QFETCH(QStringList, marks);
        Sandbox sb;
        // Copy, items, folders: the id file is read out of the copy, and the folders follow from
        // the items it holds. The year codes are set last, before the screen picks its files by
        // them.
        copySampleSchool(sb.path());
        qep().IdItems = readIdFile(QStringLiteral("QEPDEMO.DAT")).items;
        setFoldersFromItems();
        ProgramState& s = qep();
        s.ReportCardYearCode = s.CurrentYearCode.str();
        s.BooksYearCode = s.CurrentYearCode.str();
        FRMPRN2* w = openScreen(code);
        QVERIFY(w);
        // Guards against a sample school that did not load: an empty roster would open the screen
        // too.
        QVERIFY(w->StudentCount > 100);
        pressButton(w->optprint[DeviceTextFile]);
        w->TXTFNAME->setText(QStringLiteral("sample.txt"));
        // Forty students are enough to meet the marks without printing the whole school.
        w->txtsren[1]->setText(QStringLiteral("40"));
        if (code == u"PRPR") {
            w->chkdet->setChecked(true);
            w->detentionBoxClicked();
            // The sample school comes with a recorded summary, so the date is there without
            // pressing the button that records one.
            QCOMPARE(w->lbldetda->text(), QStringLiteral("11/06/26"));
        }
        if (code == u"SPPP")
            pressButton(w->optQrs[1]);
        pressButton(w->cmdprint);
        // The bare file name went to the data folder named by the sample's own items, not to the
        // fixture's data folder.
        const QString text = fileText(sb, QStringLiteral("demodata/sample.txt"));
        for (const QString& m : marks)
            QVERIFY2(text.contains(m), qPrintable(m));
        const QString keep = qEnvironmentVariable("QM_SCREENSHOT_DIR");
        if (!keep.isEmpty()) {
            QFile::remove(keep + QStringLiteral("/sample_") + code + QStringLiteral(".txt"));
            QFile::copy(sb.path(QStringLiteral("demodata/sample.txt")), keep + QStringLiteral("/sample_") + code + QStringLiteral(".txt"));
        }
    }

    // With a data folder but no roster, the screen makes an empty roster file and opens on it.
    // Book names behave differently and refuse to open, as a later test shows.
    void missingRosterIsCreatedEmpty() {
        Sandbox sb;
        setFixtureItems();
        QDir().mkpath(kFixtureData);
        FRMPRN2* w = openScreen(QStringLiteral("PRPR"));
        QVERIFY(w);
        QVERIFY(QFileInfo::exists(sb.path(QStringLiteral("data/STUDENT.L26"))));
        QCOMPARE(QFileInfo(sb.path(QStringLiteral("data/STUDENT.L26"))).size(), qint64(0));
        // The one row left is the heading "students"; no student stands below it.
        QCOMPARE(w->Cmbs->count(), 1);
        QCOMPARE(w->lblmax->text(), QStringLiteral("max=0"));
        // The range becomes 1 to 0, which is empty, so the print loop has nothing to go through.
        QCOMPARE(w->txtsren[1]->text(), QStringLiteral("0"));
        QVERIFY(!w->picqrs->isVisibleTo(w));
        // Printing an empty roster prints nothing and ends normally.
        pressButton(w->optprint[DeviceTextFile]);
        pressButton(w->cmdprint);
        QVERIFY(w->Frame1->isVisibleTo(w));
    }

    // The print screen only reads: a missing progress file is reported, never made; the
    // screen that needs it closes.
    void missingProgressFileIsNotCreated_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("reported");
        QTest::newRow("progress reports") << QStringLiteral("SPPP") << true;
        QTest::newRow("report cards") << QStringLiteral("PRPR") << false;
    }
    void missingProgressFileIsNotCreated() {
        QFETCH(QString, code);
        QFETCH(bool, reported);
        Sandbox sb;
        setFixtureItems();
        writeFixtureSchool();
        // The removal is checked, since the test would prove nothing if the fixture had not
        // written the file.
        QVERIFY(QFile::remove(sb.path(QStringLiteral("data/PRREPORT.L26"))));
        // Read before the screen opens, to compare afterwards byte for byte.
        const QByteArray roster = sb.readBytes(QStringLiteral("data/STUDENT.L26"));
        FRMPRN2* w = openScreen(code);
        // A null screen is expected just where the file is needed: progress reports close, report
        // cards open.
        QCOMPARE(!w, reported);
        QVERIFY(!QFileInfo::exists(sb.path(QStringLiteral("data/PRREPORT.L26"))));
        bool errorShown = false;
        // Looks through the whole log for an error that names the file, so that another message
        // neither hides it nor passes for it.
        for (const auto& a : sb.prompts.log)
            errorShown = errorShown || (a.kind == u"error" && a.text.contains(QStringLiteral("PRREPORT.L26")));
        QCOMPARE(errorShown, reported);
        // The report cards' roster list is there all the same, and the roster untouched.
        if (w)
            QCOMPARE(w->StudentCount, 6);
        QCOMPARE(sb.readBytes(QStringLiteral("data/STUDENT.L26")), roster);
    }

    // Neither the roster nor the schedule exists. The screen says so and closes, and it must leave
    // both files unmade.
    void bookNamesWithoutData() {
        Sandbox sb;
        setFixtureItems();
        QDir().mkpath(kFixtureData);
        QVERIFY(!openScreen(QStringLiteral("BKPN")));
        QVERIFY(sb.prompts.texts().contains(QStringLiteral("No data is available!")));
        QVERIFY(!QFileInfo::exists(sb.path(QStringLiteral("data/STUDENT.L26"))));
        QVERIFY(!QFileInfo::exists(sb.path(QStringLiteral("data/SCHEDULE.L26"))));
    }

    void bookNamesFromTheScheduleFile() {
        Sandbox sb;
        setFixtureItems();
        writeFixtureSchool();
        FRMPRN2* w = openScreen(QStringLiteral("BKPN"));
        QVERIFY(w);
        QVERIFY(w->optusef[0]->isChecked());
        pressButton(w->optusef[1]);
        // The kind is the button's index plus one, so the second button gives 2, the schedule
        // file.
        QCOMPARE(w->StudentFileKind, 2);
        // A schedule record shows its name, also a free one.
        QCOMPARE(w->Cmbs->itemText(3), QString());
        pressButton(w->optprint[DeviceTextFile]);
        w->TXTFNAME->setText(QStringLiteral("names.txt"));
        w->txtsren[1]->setText(QStringLiteral("2"));
        pressButton(w->cmdprint);
        // The comparison fixes the columns: the number is right-aligned in three places, the name
        // is padded, and the last column is filled to three characters, which leaves a blank after
        // S1.
        QCOMPARE(fileText(sb, QStringLiteral("data/names.txt")),
                 QStringLiteral("  1) Abernathy, Clara               S1 \r\n  2) Castellano, Diego              S2 \r\n"));
    }

    void rangePanel() {
        Sandbox sb;
        setFixtureItems();
        writeFixtureSchool();
        FRMPRN2* w = openScreen(QStringLiteral("PRPN"));
        QVERIFY(w);
        // A free roster record is listed with its number instead of being left out, so the row of
        // a student still equals the record number.
        QCOMPARE(w->Cmbs->itemText(3), QStringLiteral("~ 3 blank"));
        QCOMPARE(w->lblsr->text(), QStringLiteral("Abernathy, Clara"));
        // The second label names the last student, since the range covers the whole roster at
        // first.
        QCOMPARE(w->lblen->text(), QStringLiteral("adams, bob"));
        // Index 2 is the choice "One": the second box gives way to the next and back buttons, and
        // the first box holds the number to print.
        pressButton(w->optsren[2]);
        QCOMPARE(w->lblsrn->text(), QStringLiteral("print #"));
        QVERIFY(w->SSCNext->isVisibleTo(w) && !w->txtsren[1]->isVisibleTo(w));
        // Three steps from 1 lead to 4, so the blank record 3 is stopped at like the others.
        for (int i = 0; i < 3; ++i)
            pressButton(w->SSCNext);
        QCOMPARE(w->txtsren[0]->text(), QStringLiteral("4"));
        w->txtsren[0]->setText(QStringLiteral("6"));
        // At the last student the button stays put: 6 remains 6. Going back from 1 is held in the
        // same way below.
        pressButton(w->SSCNext);
        QCOMPARE(w->txtsren[0]->text(), QStringLiteral("6"));
        w->txtsren[0]->setText(QStringLiteral("1"));
        pressButton(w->SSCBack);
        QCOMPARE(w->txtsren[0]->text(), QStringLiteral("1"));
        // A pick with "One" fills both boxes.
        w->Cmbs->setCurrentIndex(5);
        // Choosing a row from code does not send activated, which Qt keeps for the user's own
        // choice, so the test sends it.
        emit w->Cmbs->activated(5);
        QCOMPARE(w->txtsren[0]->text(), QStringLiteral("5"));
        QCOMPARE(w->txtsren[1]->text(), QStringLiteral("5"));
        pressButton(w->optsren[1]);
        QCOMPARE(w->lblsrn->text(), QStringLiteral("starting #"));
        // In this mode a pick goes to the second box and leaves the first at 5. The list was last
        // set to row 5, so the 2 must come from the signal's argument. A start beyond the end is
        // left as it is.
        emit w->Cmbs->activated(2);
        QCOMPARE(w->txtsren[0]->text(), QStringLiteral("5"));
        QCOMPARE(w->txtsren[1]->text(), QStringLiteral("2"));
        QCOMPARE(w->lblen->text(), QStringLiteral("Castellano, Diego"));
        // No student has this number, so the name is cleared and the last one does not linger
        // beside it.
        w->txtsren[1]->setText(QStringLiteral("999"));
        QCOMPARE(w->lblen->text(), QString());
        // Three characters are typed; a count the screen puts in stays whole.
        w->txtsren[1]->clear();
        // Real key presses are needed here, because the check on typing does not act on text set
        // from code.
        QTest::keyClicks(w->txtsren[1], QStringLiteral("1234"));
        QCOMPARE(w->txtsren[1]->text(), QStringLiteral("123"));
        // Letters are refused as typed: "x99" read as 0 and printed student 1 alone.
        w->txtsren[1]->clear();
        QTest::keyClicks(w->txtsren[1], QStringLiteral("x99"));
        QCOMPARE(w->txtsren[1]->text(), QStringLiteral("99"));
        // Four characters set from code stay whole. A maximum length on the box would cut them to
        // three, since QLineEdit applies it to setText as well, so the limit must work on typing
        // alone.
        w->txtsren[1]->setText(QStringLiteral(" 108"));
        QCOMPARE(w->txtsren[1]->text(), QStringLiteral(" 108"));
        w->txtsren[1]->setText(QStringLiteral("999"));
        // A range beyond the roster prints the students it holds.
        pressButton(w->optprint[DeviceTextFile]);
        w->TXTFNAME->setText(QStringLiteral("names.txt"));
        w->txtsren[0]->setText(QStringLiteral("5"));
        pressButton(w->cmdprint);
        // With 5 to 999 asked for and six records held, students 5 and 6 come out, numbered by
        // their place in the roster and not from 1.
        QCOMPARE(fileText(sb, QStringLiteral("data/names.txt")),
                 QStringLiteral("  5) Ng, Farrah                     11C\r\n  6) adams, bob                     9B \r\n"));
    }

    // The message is saved whole and read back whole.
    void messageSavedAndReadWhole() {
        Sandbox sb;
        setFixtureItems();
        writeFixtureSchool();
        FRMPRN2* w = openScreen(QStringLiteral("PRPR"));
        QVERIFY(w);
        QCOMPARE(w->txtrcmess->toPlainText(), QString());
        // Read-only stops the user's typing, not text set from code, so the message can be filled
        // while it is locked. That gives the delete button something to refuse.
        w->txtrcmess->setPlainText(QStringLiteral("Locked text"));
        pressButton(w->cmddelme);
        QCOMPARE(w->txtrcmess->toPlainText(), QStringLiteral("Locked text"));
        w->chklockm->setChecked(false);
        QVERIFY(!w->txtrcmess->isReadOnly());
        pressButton(w->cmddelme);
        QCOMPARE(w->txtrcmess->toPlainText(), QString());
        const QString message = QStringLiteral("Conferences are on Thursday.\nPlease call the office for a time.");
        w->txtrcmess->setPlainText(message);
        pressButton(w->cmdmess);
        // The line break in the box becomes "\r\n" in the file and the last line gets one too.
        // Reading it back must drop that last one, or the message would grow by an empty line with
        // each save.
        QCOMPARE(sb.readBytes(QStringLiteral("data/RCMESS.L26")),
                 QByteArray("Conferences are on Thursday.\r\nPlease call the office for a time.\r\n"));
        pressButton(w->cmdexit);
        QVERIFY(!ScreenRegistry::find(QStringLiteral("FRMPRN2")));
        // The screen was closed by its exit button, so this one is new and its message can come
        // from the file alone.
        w = openScreen(QStringLiteral("PRPR"));
        QVERIFY(w);
        QCOMPARE(w->txtrcmess->toPlainText(), message);
        w->txtrcmess->setPlainText(QString(300, u'x'));
        // Text over the limit is cut, also when it is set from code: 300 characters leave 255.
        QCOMPARE(w->txtrcmess->toPlainText().size(), 255);
    }

    // The progress reports print the names of the roster of their own (report-card) year.
    void progressReportsUseTheReportCardYear() {
        Sandbox sb;
        setFixtureItems();
        writeFixtureSchool();
        // Makes the books year differ from the report-card year, so that reading the wrong roster
        // would show.
        qep().BooksYearCode = QStringLiteral("27");
        {
            // The block closes this file before the screen opens. Record 1 holds another name than
            // record 1 of the year 26 roster, so the printed name tells which of the two was read.
            RecordFile other(resolveFileName(QStringLiteral("data/STUDENT.L27")), 512);
            ReportCardRecord r;
            r.setName(QStringLiteral("Somebody Else"));
            other.write(1, r.raw());
        }
        FRMPRN2* w = openScreen(QStringLiteral("SPPP"));
        QVERIFY(w);
        QCOMPARE(qep().PrintYearCode.str(), QStringLiteral("26"));
        pressButton(w->optprint[DeviceTextFile]);
        w->TXTFNAME->setText(QStringLiteral("progress.txt"));
        // Prints a single student, number 1, the record that differs between the two rosters.
        pressButton(w->optsren[2]);
        pressButton(w->cmdprint);
        const QString text = fileText(sb, QStringLiteral("data/progress.txt"));
        QVERIFY(text.contains(QStringLiteral("Abernathy, Clara")));
        QVERIFY(!text.contains(QStringLiteral("Somebody Else")));
    }

    void detentionPanel() {
        Sandbox sb;
        setFixtureItems();
        // The kind of detention record is read from this item, so it is set before the screen
        // opens. No summary is built here, unlike in the tests above, and the panel has to say so.
        qep().setItem(52, QStringLiteral("1"));
        writeFixtureSchool();
        FRMPRN2* w = openScreen(QStringLiteral("PRPR"));
        QVERIFY(w);
        w->chkdet->setChecked(true);
        w->detentionBoxClicked();
        QVERIFY(w->picdetsu->isVisibleTo(w));
        QCOMPARE(w->lbldetda->text(), QStringLiteral("* Not Recorded *"));
        // Printing with a summary not recorded leaves the detention lines out.
        pressButton(w->optprint[DeviceTextFile]);
        w->TXTFNAME->setText(QStringLiteral("before.txt"));
        pressButton(w->optsren[2]);
        pressButton(w->cmdprint);
        QVERIFY(fileText(sb, QStringLiteral("data/before.txt")).contains(QStringLiteral("Abernathy")));
        QVERIFY(!fileText(sb, QStringLiteral("data/before.txt")).contains(QStringLiteral("Detention Summary")));
        // Records the summary now. The label takes today's date from the real clock, and the
        // button stays usable so that it can be recorded again.
        pressButton(w->cmddetsu);
        QCOMPARE(w->lbldetda->text(), QDate::currentDate().toString(QStringLiteral("MM/dd/yy")));
        QVERIFY(w->cmddetsu->isEnabled());
        QCOMPARE(QFileInfo(sb.path(QStringLiteral("data/DETRC.L26"))).size(), qint64(56));
        // A second file name keeps the two printouts apart; the same student is printed before and
        // after recording.
        w->TXTFNAME->setText(QStringLiteral("after.txt"));
        pressButton(w->cmdprint);
        // The first student has two detentions outstanding in the fixture, so the count in the
        // line is checked and not just its heading.
        QVERIFY(fileText(sb, QStringLiteral("data/after.txt")).contains(QStringLiteral("Detentions outstanding   2")));
        w->chkdet->setChecked(false);
        w->detentionBoxClicked();
        QVERIFY(!w->picdetsu->isVisibleTo(w));
    }

    // With the detention panel and the word processor's name frame on view nothing lies over
    // the message box, its lock row or its buttons; the window shrinks back as they hide.
    void panelsNeverOverlap() {
        Sandbox sb;
        setFixtureItems();
        qep().setItem(52, QStringLiteral("1"));
        writeFixtureSchool();
        FRMPRN2* w = openScreen(QStringLiteral("PRPR"));
        QVERIFY(w);
        // Sizes and positions are settled by the layout once the window is on view, so this test
        // has to show it where most others do not.
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        QApplication::processEvents();
        // Taken before the extra panels appear; the window has to return to exactly this height at
        // the end.
        const int plainHeight = w->height();
        w->chkdet->setChecked(true);
        w->detentionBoxClicked();
        // The name frame belongs to the word processor choice, which together with the detention
        // panel makes the window as full as this test needs.
        pressButton(w->optprint[DeviceWordProcessor]);
        QApplication::processEvents();
        QVERIFY(w->picdetsu->isVisible());
        QVERIFY(w->FrmFName->isVisible());
        if (const QString dir = qEnvironmentVariable("QM_SCREENSHOTS"); !dir.isEmpty())
            w->grab().save(QDir(dir).filePath(QStringLiteral("frmprn2_detention_word.png")));
        // Every control on view has at least its own height, and no two of them meet.
        QList<QWidget*> shown;
        for (QWidget* c : w->findChildren<QWidget*>()) {
            if (!c->isVisible() || c->isWindow())
                continue;
            // A control squeezed below this height would cut off its own text. A plain widget
            // without a layout gives -1 here and passes.
            QVERIFY2(c->height() >= c->minimumSizeHint().height(), qPrintable(c->objectName() + u' ' + c->metaObject()->className()));
            shown << c;
        }
        // The casts give the list a single element type. Four message controls against four panels
        // make 16 pairs.
        for (QWidget* a : {static_cast<QWidget*>(w->txtrcmess), static_cast<QWidget*>(w->chklockm), static_cast<QWidget*>(w->cmdmess),
                           static_cast<QWidget*>(w->cmddelme)})
            for (QWidget* b : std::initializer_list<QWidget*>{w->picdetsu, w->picqrs, w->FrmFName, w->rangePanel}) {
                // The controls can have different parents, so their corners are brought into the
                // window's coordinates before they are compared. Rectangles that merely touch do
                // not intersect.
                const QRect ra(a->mapTo(w, QPoint(0, 0)), a->size());
                const QRect rb(b->mapTo(w, QPoint(0, 0)), b->size());
                QVERIFY2(!ra.intersects(rb), qPrintable(a->objectName() + QStringLiteral(" meets ") + b->objectName()));
            }
        const QRect text(w->txtrcmess->mapTo(w, QPoint(0, 0)), w->txtrcmess->size());
        for (QWidget* b : {static_cast<QWidget*>(w->chklockm), static_cast<QWidget*>(w->cmdmess)})
            QVERIFY(!text.intersects(QRect(b->mapTo(w, QPoint(0, 0)), b->size())));
        w->chkdet->setChecked(false);
        w->detentionBoxClicked();
        // Leaving the word processor hides its name frame, as unticking the box hid the detention
        // panel.
        pressButton(w->optprint[DevicePaper]);
        // The window shrinks through the event loop, so the height is tried repeatedly until it
        // fits or the time runs out.
        QTRY_COMPARE(w->height(), plainHeight);
    }

    // Two paper printouts without a printer: two files, each named in its message; the first
    // is never replaced by the second.
    void twoPaperPrintoutsKeepBoth() {
        Sandbox sb;
        setFixtureItems();
        writeFixtureSchool();
        usePdfPaper(outputPrinter());
        // The printer is shared, and earlier tests leave a file name on it. With the name cleared,
        // the program has to choose one itself, which is what this test is about.
        outputPrinter().setOutputFileName(QString());
        FRMPRN2* w = openScreen(QStringLiteral("PRPN"));
        QVERIFY(w);
        pressButton(w->optprint[DevicePaper]);
        pressButton(w->cmdprint);
        const QString first = sb.path(QStringLiteral("data/DOCS/QEPPRINT.PDF"));
        QVERIFY(QFileInfo::exists(first));
        // Kept from before the second run, to show that the first file is not written again.
        const QByteArray firstBytes = sb.readBytes(QStringLiteral("data/DOCS/QEPPRINT.PDF"));
        pressButton(w->cmdprint);
        // The second name gets "-2" before its extension, because the plain name is taken.
        const QString second = sb.path(QStringLiteral("data/DOCS/QEPPRINT-2.PDF"));
        QVERIFY(QFileInfo::exists(second));
        QCOMPARE(sb.readBytes(QStringLiteral("data/DOCS/QEPPRINT.PDF")), firstBytes);
        // The printer setup shows the full name, which its dialog keeps in the start folder.
        QCOMPARE(outputPrinter().outputFileName(), second);
        QStringList said;
        for (const QString& t : sb.prompts.texts())
            if (t.startsWith(QStringLiteral("Document printed")))
                said << t;
        // Compares the full list, so a missing message, an extra one or the wrong order fails. The
        // outer brackets keep the macro from splitting the braces at their commas.
        QCOMPARE(said, (QStringList{QStringLiteral("Document printed to the file ") + QDir::toNativeSeparators(first) + u'.',
                                    QStringLiteral("Document printed to the file ") + QDir::toNativeSeparators(second) + u'.'}));
    }

    // The output windows open beside the print screen, not over its buttons.
    void outputWindowsBesideTheScreen() {
        Sandbox sb;
        setFixtureItems();
        writeFixtureSchool();
        // The screen places itself when it is shown, so the setting has to be saved first.
        SaveSetting(QStringLiteral("Controls"), QStringLiteral("Where"), QStringLiteral("0")); // upper left
        // Shows the screen through the registry as a real window, since its place on the desktop
        // is what counts here. The option code must be set before it loads, and the cast gives
        // null if another screen comes back.
        auto* w = qobject_cast<FRMPRN2*>([] {
            qep().OptionCode = QStringLiteral("PRPN");
            return ScreenRegistry::show(QStringLiteral("FRMPRN2"));
        }());
        QVERIFY(w);
        QVERIFY(QTest::qWaitForWindowExposed(w));
        w->resize(360, w->height()); // room beside it on the screen
        pressButton(w->optprint[DevicePageView]);
        // Nothing is printed in this test: choosing the page view is enough to bring up its
        // window.
        QWidget* view = pageViewWindow(false);
        QVERIFY(view);
        QVERIFY(view && view->isVisible());
        const QRect area = w->screen()->availableGeometry();
        // The two windows can stand side by side just where the desktop is wide enough for both
        // frames. On a narrower one this check is passed over, but the corner must still lie on
        // the desktop.
        if (w->frameGeometry().width() + view->frameGeometry().width() <= area.width())
            QVERIFY2(!view->frameGeometry().intersects(w->frameGeometry()),
                     qPrintable(QStringLiteral("%1,%2 over %3,%4").arg(view->x()).arg(view->y()).arg(w->x()).arg(w->width())));
        QVERIFY(area.contains(view->frameGeometry().topLeft()));
    }

    // With the value 3 in item 52 the panel opens as usual, but the summary file must not appear,
    // not even an empty one.
    void detentionTypeThreeOpensNoFile() {
        Sandbox sb;
        setFixtureItems();
        qep().setItem(52, QStringLiteral("3"));
        writeFixtureSchool();
        FRMPRN2* w = openScreen(QStringLiteral("PRPR"));
        QVERIFY(w);
        w->chkdet->setChecked(true);
        w->detentionBoxClicked();
        QVERIFY(w->picdetsu->isVisibleTo(w));
        QVERIFY(!QFileInfo::exists(sb.path(QStringLiteral("data/DETRC.L26"))));
    }

    // Cancel at the page view's page end stops the run before the next student.
    void pageViewCancelStopsTheRun() {
        Sandbox sb;
        setFixtureItems();
        writeFixtureSchool();
        FRMPRN2* w = openScreen(QStringLiteral("PRPS"));
        QVERIFY(w);
        pressButton(w->optprint[DevicePageView]);
        // The press below returns after the whole run, so the answer has to be queued beforehand
        // for the question at the end of page 1.
        sb.prompts.answer(MsgCancel);
        pressButton(w->cmdprint);
        QCOMPARE(outputState().PageCount, int16_t(1));
        // The label stops at 1 although the range runs to 6, which shows that student 2 was not
        // started.
        QCOMPARE(w->lblprnum->text(), QStringLiteral("PRINTING\n 1"));
        QVERIFY(w->Frame1->isVisibleTo(w));
    }

    void cancelPrintingButton() {
        Sandbox sb;
        setFixtureItems();
        writeFixtureSchool();
        FRMPRN2* w = openScreen(QStringLiteral("PRPN"));
        QVERIFY(w);
        // Pressed with no run going on: it still raises the abort flag, which is -1 when set, and
        // tells the user.
        pressButton(w->CMDCANPR);
        QCOMPARE(qep().PrintAborted, int16_t(-1));
        QVERIFY(sb.prompts.texts().contains(QStringLiteral("Printout terminated.")));
    }

    void exitDeletesTheAlphaListAndCloses() {
        Sandbox sb;
        setFixtureItems();
        writeFixtureSchool();
        // Written under the short name, and found below with the year added as ALPHADAT.L26.
        writeTextLines(fixtureFile(QStringLiteral("ALPHADAT.L")), {QStringLiteral("001")});
        FRMPRN2* w = openScreen(QStringLiteral("PRPL"));
        QVERIFY(w);
        pressButton(w->cmdexit);
        // The registry no longer knows the screen, so the pointer above must not be used from here
        // on.
        QVERIFY(!ScreenRegistry::find(QStringLiteral("FRMPRN2")));
        QVERIFY(!QFileInfo::exists(sb.path(QStringLiteral("data/ALPHADAT.L26"))));
    }
};

// The application object made here is needed for the widgets. The moc file follows because the
// test class is declared in this source file.
QTEST_MAIN(TestFrmPrn2)
#include "tst_frmprn2.moc"
