// The Quick View: every report it runs printed to a text file over the fixture school and
// compared byte for byte with its checked-in expected file (the variants are the rows of one
// table; QM_UPDATE_EXPECTED=1 rewrites the files), the files it writes, and the screen opened
// as the menu opens it, from the menu's own Quick View button.
#include "base/record_file.h"
#include "billing/data/packed_date.h"
#include "billing/data/student_account.h"
#include "output/output_internal.h"
#include "output/output_layer.h"
#include "output/register_output.h"
#include "output/screen_window.h"
#include "platform/word_document.h"
#include "print_screen_test.h"
#include "report_fixture.h"
#include "reports/data/report_card_message.h"
#include "reports/frmprn9.h"
#include "reports/quick_view.h"
#include "reports/register_reports.h"
#include "reports/student_data/student_data_run.h"
#include "shell/main_menu.h"
#include "shell/register_screens.h"
#include "student_data_fixture.h"
#include "test_support.h"
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

using namespace qm;
using namespace qm::test;

namespace {
using Items = QMap<int, QString>;

// One row's settings. golden_data reuses a single object for several rows, so a value set for one
// row carries into the next until `o = QvOptions()` brings these defaults back.
struct QvOptions {
    QString boxes = QStringLiteral("RSDPBT"); // the menu's letters of the ticked boxes
    QString start = QStringLiteral("1");
    QString end = QStringLiteral("6");
    // With this on, runToText passes `start` as both ends of the range and `end` is ignored: the
    // defaults then print student 1 alone, not 1 to 6.
    bool one = false;
    bool skip = false;
    bool alpha = false;
    bool detention = false;
    // When off, runToText neither builds nor opens the detention summary, so the run gets a null
    // summary and the text "* Not Recorded *" for its date.
    bool buildSummary = true;
    int billing = 0;
    QString message;
};

// Accounts of the report-card year: a balance owed, a stale stored balance on a paid account,
// a credit, a party code outside 1 to 3, an inactive student.
void writeQuickViewAccounts() {
    QDir().mkpath(QStringLiteral("bills"));
    RecordFile accounts(QStringLiteral("bills/SBL.L26"), StudentAccount::kLength);
    // Amounts are in cents, so 120000 is 1,200.00. The stored balance is a separate argument and
    // isn't worked out from tuition and payment, which lets a record hold one that disagrees with
    // them. With nothing paid, payment slot 0 stays as newAccount left it.
    const auto account = [](const QString& billTo, Cents tuition, Cents paid, Cents storedBalance) {
        StudentAccount a = StudentAccount::newAccount();
        a.setText(StudentAccount::BillingPlan, QStringLiteral("M"));
        a.setText(StudentAccount::BillTo, billTo);
        a.setText(StudentAccount::TuitionCode, QStringLiteral("A"));
        a.setAmount(StudentAccount::Tuition, tuition);
        if (paid != 0) {
            a.setPaymentDate(0, int16_t(fnrn(QStringLiteral("09/01/26"))));
            a.setPaymentAmount(0, paid);
        }
        a.setAmount(StudentAccount::Balance, storedBalance);
        return a.raw();
    };
    // The stored balance agrees with the rest: 120000 - 10000 = 110000 still owed.
    accounts.write(1, account(QStringLiteral("1"), 120000, 10000, 110000));
    // Paid in full, 50000 - 50000 = 0, yet 20000 is stored. A selection that went by the stored
    // balance would take this account as owing; one that computes the balance would not.
    accounts.write(2, account(QStringLiteral("2"), 50000, 50000, 20000));
    // An account with no plan, party or amount set here, so that numbers 1 to 6 each have a
    // record.
    accounts.write(3, StudentAccount::newAccount().raw());
    accounts.write(4, account(QStringLiteral("1"), 90000, 0, 90000));
    // Paid over the tuition: 40000 - 45000 = -5000, a credit held as a negative balance.
    accounts.write(5, account(QStringLiteral("3"), 40000, 45000, -5000));
    accounts.write(6, account(QStringLiteral("7"), 30000, 0, 30000));
}

void writeQuickViewSchool() {
    writeFixtureSchool();
    writeStudentDataSchool();
    writeQuickViewAccounts();
    writeTextLines(fixtureFile(QStringLiteral("TEACHERS.L")),
                   {QStringLiteral("Mr. Halloran"), QStringLiteral("Ms. Okonkwo"), QStringLiteral("Dr. Pemberton, Science"),
                    QStringLiteral("Coach Varga")});
    // The golden rows and the alpha-order test never go through showMenu, which sets ID item 55,
    // so the bills folder is set here as well.
    qep().BillsPath = QStringLiteral("bills\\");
}

// 173 characters without a line break of its own, so the breaks seen in print come from
// wrapMessageLines.
QString longMessage() {
    return QStringLiteral("Quick View printouts are for the office only. Please return this copy to the main office after the "
                          "conference so that it can be filed with the student's folder for the year.");
}

// A missing or unreadable file gives empty bytes, so a run that printed something then fails the
// comparison instead of passing unnoticed.
QByteArray expectedBytes(const QString& name) {
    QFile f(fixturePath(QStringLiteral("reports/expected/quick_view/") + name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void compareWithExpected(const QByteArray& got, const QString& name) {
    // Only the variable's presence counts, not its value: setting it to 0 rewrites the files too.
    // The comparison below still runs, against the file just written.
    if (qEnvironmentVariableIsSet("QM_UPDATE_EXPECTED")) {
        // The file object lives only inside this block, so it is closed and its bytes flushed
        // before expectedBytes opens the same path again.
        QFile f(fixturePath(QStringLiteral("reports/expected/quick_view/") + name));
        if (f.open(QIODevice::WriteOnly))
            f.write(got);
    }
    // A failing QCOMPARE returns from this helper only, not from the test that called it, so
    // nothing that depends on the match may follow the call.
    QCOMPARE(QString::fromUtf8(got), QString::fromUtf8(expectedBytes(name)));
}

// The run as the screen fills it, printed to data/qv.txt.
QByteArray runToText(const QvOptions& o) {
    const QString year = qep().ReportCardYearCode.str();
    RecordFile roster(resolveFileName(fixtureFile(QStringLiteral("STUDENT.L"))), 512, RecordFile::Mode::ReadOnly);
    RecordFile progress(resolveFileName(fixtureFile(QStringLiteral("PRREPORT.L"))), 384, RecordFile::Mode::ReadOnly);
    RecordFile data(resolveFileName(fixtureFile(QStringLiteral("SDF.L"))), 512, RecordFile::Mode::ReadOnly);
    // Declared outside the block that opens it, because the run keeps a pointer to it until the
    // printing is done.
    DetentionSummaryFile summary;
    if (o.buildSummary) {
        buildFixtureDetentionSummary();
        summary.open(detentionSummaryPath(), roster.count());
    }
    ReportTables tables;
    tables.GradeNames = reportGradeNames(qep().item(41));
    tables.PassMark = passMarkOf(qep().item(56));
    tables.Courses = readCourseTable(fixtureFile(QStringLiteral("COURSE.L")));
    tables.CommentLines = readCommentLines(fixtureFile(QStringLiteral("COMMENTS.L")));
    // Copied once the grade names, pass mark and courses are in, so progress reports share those
    // with the cards and differ only in their comment lines. A table filled in after this copy
    // would be absent from the progress reports.
    ReportTables progressTables = tables;
    progressTables.CommentLines = readCommentLines(fixtureFile(QStringLiteral("PROGCOMM.L")));

    // The run and its parts hold plain pointers to the record files, tables, summary and screen
    // state of this function. Those locals must stay alive and in place until runQuickView
    // returns.
    QuickViewRun run;
    ReportRun& r = run.roster;
    r.studentFile = &roster;
    r.range = PrintRange{o.start, o.one ? o.start : o.end, o.one};
    r.skipInactive = o.skip;
    r.quarter = 4;
    r.messageLines = wrapMessageLines(o.message);
    r.includeDetention = o.detention;
    // The pointer and the date text go together: a summary that isn't recorded gives null here and
    // the "not recorded" wording on the next line.
    r.detention = summary.isRecorded() ? &summary : nullptr;
    r.detentionDate = summary.isRecorded() ? summary.summaryDate() : QStringLiteral("* Not Recorded *");
    r.progressFile = &progress;
    r.tables = &tables;
    run.progressTables = &progressTables;
    // The position of a letter is the index of its box: R is 0, S 1, D 2, P 3, B 4 and T 5. Boxes
    // "RS" therefore tick 0 and 1. The match is case-sensitive, so a small letter ticks nothing.
    const QString letters = QStringLiteral("RSDPBT");
    for (int k = 0; k < 6; ++k)
        run.boxes[std::size_t(k)] = o.boxes.contains(letters[k]);
    run.billingSelection = o.billing;
    StudentDataScreenState state;
    StudentDataRun sd;
    sd.studentFile = &data;
    sd.alphaOrder = o.alpha;
    sd.state = &state;
    run.studentData = &sd;
    Q_UNUSED(year);

    OpenOutput(QStringLiteral("qv.txt"), DeviceTextFile, 8.5, 11);
    runQuickView(run);
    // The output has to be closed before the file is read back, or text still buffered could be
    // missing from the result.
    CloseOutput();
    QFile f(QStringLiteral("data/qv.txt"));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Opens the screen without pressing the menu's button, handing over the option code that the
// button would set.
FRMprn9* openScreen() { return openPrintScreen<FRMprn9>(QStringLiteral("FRMprn9"), QStringLiteral("VIEW")); }

// The real main menu, its Quick View boxes set from ID item 76.
FRMQEP* showMenu(const QString& item76) {
    // The items go in before the menu is shown, since it takes its boxes from them as it loads. In
    // item 76 a capital letter ticks its box and a small one leaves it clear: "RsdpbT" ticks the
    // first and the last.
    qep().setItem(76, item76);
    qep().setItem(38, kFixtureData);
    qep().setItem(55, QStringLiteral("bills"));
    qep().setItem(46, QStringLiteral("26"));
    qep().setItem(47, QStringLiteral("27"));
    auto* menu = qobject_cast<FRMQEP*>(ScreenRegistry::show(QStringLiteral("FRMQEP")));
    if (menu)
        menu->ensureAllPagesBuilt(); // the tabs not on view are made after the first paint
    return menu;
}

// The screen as the menu's Quick View button opens it.
FRMprn9* openFromMenu(FRMQEP* menu) {
    // A null menu is passed on as a null screen, so the caller's one QVERIFY on the screen covers
    // both.
    if (!menu)
        return nullptr;
    // click() runs the button's handler before it returns, so the registry can be asked for the
    // screen straight away.
    menu->findChild<QPushButton*>(QStringLiteral("cmdqv"))->click();
    return qobject_cast<FRMprn9*>(ScreenRegistry::find(QStringLiteral("FRMprn9")));
}

void closeMenu() {
    // The Quick View goes before the menu that opened it, because closing it brings the menu back.
    ScreenRegistry::unload(QStringLiteral("FRMprn9"));
    ScreenRegistry::unload(QStringLiteral("FRMQEP"));
    discardScreenWindow();
    discardPageView();
    // Objects given to deleteLater are destroyed only when such events are delivered. Sending them
    // here keeps widgets of one test from living on into the next.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
} // namespace

// Lets QTest columns and QFETCH carry these two types. The macro has to stand outside any
// namespace, and it needs the alias because the comma in QMap<int, QString> would split its
// argument.
Q_DECLARE_METATYPE(Items)
Q_DECLARE_METATYPE(QvOptions)

class TestQuickView : public QObject {
    Q_OBJECT
private slots:
    // Runs once, before the first test. ScreenRegistry::show finds screens by name, so they must
    // be registered before a test opens the menu.
    void initTestCase() {
        registerShellScreens();
        registerOutputScreens();
        registerReportScreens();
        installLineDrawFontSubstitutions();
        WordDocument::setDesktopEnabled(false);
    }
    // QTest calls this after each test and after each row of golden, also when a check failed and
    // returned early, so no screen is left open for the next one.
    void cleanup() { closeMenu(); }

    void golden_data();
    void golden();
    void alphaOrderListWrittenWhole();
    void screenFromMenuButton();
    void screenRunsTheTickedBoxesFromTheReportCardYear();
    void outputWindowIsNamedForQuickView();
    void rangeOutsideRosterRefused();
    void messageSavedWhole();
    void detentionSummaryBuiltWhole();
    void loadErrorClosesOnlyTheScreen();
};

// Each row holds the ID items that differ from the fixture's, the run's options and the expected
// file. The options are copied into the row when streamed, so changing `o` afterwards leaves
// earlier rows as they were.
void TestQuickView::golden_data() {
    QTest::addColumn<Items>("items");
    QTest::addColumn<QvOptions>("options");
    QTest::addColumn<QString>("expected");

    QvOptions o;
    o.one = true;
    o.detention = true;
    o.message = longMessage();
    QTest::newRow("all six reports, One, framed by the name")
        << Items{{39, QStringLiteral("Y")}, {52, QStringLiteral("1")}} << o << QStringLiteral("all_one.txt");

    o = QvOptions();
    o.boxes = QStringLiteral("RS");
    o.end = QStringLiteral("2");
    QTest::newRow("a range: every card before the first schedule, no framing")
        << Items{} << o << QStringLiteral("range_cards_then_schedules.txt");

    // The report card's variants.
    o = QvOptions();
    o.boxes = QStringLiteral("R");
    o.end = QStringLiteral("2");
    o.detention = true;
    QTest::newRow("card: ZW labels, QV averaging and total credits, QV legend, YK pass/fail, one detention line")
        << Items{{27, QStringLiteral("ZW")}, {30, QStringLiteral("QV")}, {31, QStringLiteral("QV")}, {32, QStringLiteral("QV")},
                 {34, QStringLiteral("YK")}, {52, QStringLiteral("2")}}
        << o << QStringLiteral("card_zw_qv.txt");
    // Not reset: the R box and the detention setting still hold from the row above. A start of 5
    // with an end of 1 makes the range run downwards.
    o.start = QStringLiteral("5");
    o.end = QStringLiteral("1");
    o.skip = true;
    QTest::newRow("card: KX averages, YK weights, one decimal, KQ legend, detention line only, backwards, skipping")
        << Items{{27, QStringLiteral("KX")}, {30, QStringLiteral("YK")}, {31, QStringLiteral("1")}, {32, QStringLiteral("KQ")},
                 {52, QStringLiteral("3")}, {10, QStringLiteral("MTE")}}
        << o << QStringLiteral("card_kx_yk.txt");
    o = QvOptions();
    o.boxes = QStringLiteral("R");
    o.start = QStringLiteral("1");
    o.one = true;
    o.detention = true;
    o.buildSummary = false;
    QTest::newRow("card: WX legend, two decimals, numbers, summary not recorded")
        << Items{{31, QStringLiteral("2")}, {32, QStringLiteral("WX")}, {39, QStringLiteral("Y")}, {52, QStringLiteral("1")}}
        << o << QStringLiteral("card_summary_not_recorded.txt");
    // One is still on from the row above, so only student 5 is printed.
    o.detention = false;
    o.buildSummary = true;
    o.start = QStringLiteral("5");
    QTest::newRow("card: detention off, YK legend, a grade code without a name keeps the columns")
        << Items{{32, QStringLiteral("YK")}} << o << QStringLiteral("card_detention_off.txt");

    o = QvOptions();
    o.boxes = QStringLiteral("P");
    o.skip = true;
    QTest::newRow("progress: coded, framed and not (slot 12), inactive skipped")
        << Items{} << o << QStringLiteral("progress_coded.txt");
    o.skip = false;
    o.end = QStringLiteral("5");
    QTest::newRow("progress: full layout") << Items{{45, QStringLiteral("F")}} << o << QStringLiteral("progress_full.txt");

    o = QvOptions();
    o.boxes = QStringLiteral("D");
    // An end past the six students of the roster. The screen refuses numbers outside 1 to 6, but
    // runToText fills the run directly, without that check.
    o.end = QStringLiteral("7");
    o.skip = true;
    QTest::newRow("data sheets: numeric order, skipping the inactive") << Items{} << o << QStringLiteral("data_numeric.txt");
    o.alpha = true;
    QTest::newRow("data sheets: alpha order") << Items{} << o << QStringLiteral("data_alpha.txt");
    // The start box holds a student number, not a place in the sorted list. With the order 6, 5,
    // 4, 1, 2, 3, the second place would be student 5, while this row prints student 2.
    o.one = true;
    o.start = QStringLiteral("2");
    QTest::newRow("data sheets: alpha order, One prints the student of the box") << Items{} << o << QStringLiteral("data_alpha_one.txt");

    o = QvOptions();
    o.boxes = QStringLiteral("B");
    QTest::newRow("billing: every billable account") << Items{} << o << QStringLiteral("billing_all.txt");
    o.billing = 1;
    QTest::newRow("billing: owe $'s on the computed balance") << Items{} << o << QStringLiteral("billing_owing.txt");
    // Compared with the same file as the row above: over these accounts, selections 1 and 2 must
    // print the same.
    o.billing = 2;
    QTest::newRow("billing: deliquent") << Items{} << o << QStringLiteral("billing_owing.txt");

    o = QvOptions();
    o.boxes = QStringLiteral("T");
    o.end = QStringLiteral("1");
    QTest::newRow("detention log: a student with entries") << Items{} << o << QStringLiteral("detention_with.txt");
    o.start = QStringLiteral("2");
    o.end = QStringLiteral("9");
    QTest::newRow("detention log: without entries, only the range's first student")
        << Items{} << o << QStringLiteral("detention_without.txt");
}

void TestQuickView::golden() {
    QFETCH(Items, items);
    QFETCH(QvOptions, options);
    QFETCH(QString, expected);
    Sandbox sb;
    // The fixture's items come first and the row's over them; the other way round, the fixture
    // would wipe out the variant under test.
    setFixtureItems();
    applyItems(items);
    // No menu is opened here, so the option code its Quick View button sets has to be given by
    // hand.
    qep().OptionCode = QStringLiteral("VIEW");
    writeQuickViewSchool();
    compareWithExpected(runToText(options), expected);
}

// An alpha-order run leaves ALPHADAT.L whole: every student of the roster once, three digits a
// line, in the order of the names (the free record last).
void TestQuickView::alphaOrderListWrittenWhole() {
    Sandbox sb;
    setFixtureItems();
    writeQuickViewSchool();
    QvOptions o;
    o.boxes = QStringLiteral("D");
    o.alpha = true;
    runToText(o);
    // Five bytes a line, three digits and CR LF, so six students make 30 bytes. The numbers are
    // record numbers: the free record is number 3.
    QCOMPARE(sb.readBytes(QStringLiteral("data/ALPHADAT.L26")), QByteArray("006\r\n005\r\n004\r\n001\r\n002\r\n003\r\n"));
}

// The menu's Quick View button opens the screen through the registry; the menu hides and
// comes back when the screen closes.
void TestQuickView::screenFromMenuButton() {
    Sandbox sb;
    setFixtureItems();
    writeQuickViewSchool();
    FRMQEP* menu = showMenu(QStringLiteral("RSDPBT"));
    QVERIFY(menu);
    auto* button = menu->findChild<QPushButton*>(QStringLiteral("cmdqv"));
    QVERIFY(button);
    button->click();
    auto* w = qobject_cast<FRMprn9*>(ScreenRegistry::find(QStringLiteral("FRMprn9")));
    QVERIFY(w && w->isVisible());
    QVERIFY(!menu->isVisible());
    QCOMPARE(qep().OptionCode.str(), QStringLiteral("VIEW"));
    QVERIFY(w->optsren[2]->isChecked());
    // isVisibleTo asks whether the box would show if the screen did, so the answer depends on the
    // box's own setting and not on the window's state.
    QVERIFY(!w->chkskip->isVisibleTo(w));
    QVERIFY(w->chkdet->isVisibleTo(w));
    QCOMPARE(w->StudentCount, 6);
    QCOMPARE(w->Cmbs->itemText(1), QStringLiteral("Abernathy, Clara"));
    keepScreenShot(w, QStringLiteral("FRMprn9"));
    w->cmdexit->click();
    QCoreApplication::processEvents();
    QVERIFY(menu->isVisible());
}

// Only the boxes offered and ticked run, from the report-card year's files even when the
// menu's Year buttons set the books year apart; a run is read from the boxes as they are now.
void TestQuickView::screenRunsTheTickedBoxesFromTheReportCardYear() {
    Sandbox sb;
    setFixtureItems();
    writeQuickViewSchool();
    // Decoys in the other year's files. The student and the teacher both have "Wrong" in their
    // names, so one check for that word further down catches a read from either file.
    RecordFile other(QStringLiteral("data/STUDENT.L25"), 512);
    ReportCardRecord stranger;
    stranger.setName(QStringLiteral("Otheryear, Wrong"));
    other.write(1, stranger.raw());
    writeTextLines(QStringLiteral("data/TEACHERS.L25"), {QStringLiteral("Wrong Teacher")});
    FRMQEP* menu = showMenu(QStringLiteral("RsdpbT"));
    QVERIFY(menu);
    // The Year buttons set apart: the books and the current year are another.
    qep().BooksYearCode = QStringLiteral("25");
    qep().CurrentYearCode = QStringLiteral("25");
    auto* w = openFromMenu(menu);
    QVERIFY(w);
    QCOMPARE(w->ticked(), (std::array<bool, 6>{true, false, false, false, false, true}));
    QCOMPARE(w->Cmbs->itemText(1), QStringLiteral("Abernathy, Clara"));
    pressButton(w->optprint[DeviceTextFile]);
    w->TXTFNAME->setText(QStringLiteral("qv.txt"));
    pressButton(w->cmdprint);
    const QString text = QString::fromUtf8(sb.readBytes(QStringLiteral("data/qv.txt")));
    QVERIFY(text.contains(QStringLiteral("^^^^^ END OF DATA FOR Abernathy, Clara ^^^^^")));
    QVERIFY(text.contains(QStringLiteral("Grades / Effort & Conduct")));
    QVERIFY(text.contains(QStringLiteral("Detention Log")));
    QVERIFY(text.contains(QStringLiteral("Coach Varga")));
    QVERIFY(!text.contains(QStringLiteral("Wrong")));
    QVERIFY(!text.contains(QStringLiteral("Schedule")));
    // The run must hand the screen back in a usable state; the second run below starts from this
    // same window.
    QVERIFY(w->Frame1->isVisible() && w->cmdexit->isEnabled() && w->rangePanel->isEnabled());

    // Boxes changed on the menu between two runs: the next run follows them, with the files
    // a newly ticked report needs.
    menu->findChild<QCheckBox*>(QStringLiteral("SSCincl_5"))->setChecked(false);
    menu->findChild<QCheckBox*>(QStringLiteral("SSCincl_3"))->setChecked(true);
    // A new file name keeps the two runs apart, so the missing detention log can't be confused
    // with text from the first run.
    w->TXTFNAME->setText(QStringLiteral("qv2.txt"));
    pressButton(w->cmdprint);
    const QString second = QString::fromUtf8(sb.readBytes(QStringLiteral("data/qv2.txt")));
    QVERIFY(!second.contains(QStringLiteral("Detention Log")));
    QVERIFY(second.contains(QStringLiteral("Quarter 2 Progress Report")));
    QVERIFY(second.contains(QStringLiteral("Doing well; keep it up.")));
}

// The on-screen window shows the whole run under the Quick View's name, not under the name of
// the last report in it.
void TestQuickView::outputWindowIsNamedForQuickView() {
    Sandbox sb;
    setFixtureItems();
    writeQuickViewSchool();
    FRMQEP* menu = showMenu(QStringLiteral("RsdpbT"));
    QVERIFY(menu);
    auto* w = openFromMenu(menu);
    QVERIFY(w);
    pressButton(w->optprint[DeviceScreen]);
    pressButton(w->cmdprint);
    // The detention log is the last report of this run, so a title taken from the last report
    // would show up in the next check.
    QVERIFY(ScreenWindowText().contains(QStringLiteral("Detention Log")));
    QCOMPARE(screenWindow(false)->windowTitle(), QStringLiteral("QEP - Quick View - ") + qep().ReportCardYearCode.str());
}

void TestQuickView::rangeOutsideRosterRefused() {
    Sandbox sb;
    setFixtureItems();
    writeQuickViewSchool();
    FRMQEP* menu = showMenu(QStringLiteral("R"));
    QVERIFY(menu);
    auto* w = openFromMenu(menu);
    QVERIFY(w);
    pressButton(w->optprint[DeviceTextFile]);
    w->TXTFNAME->setText(QStringLiteral("qv.txt"));
    // The nearest numbers outside 1 to 6 on either side; each press must bring one prompt.
    for (const char* start : {"0", "7"}) {
        w->txtsren[0]->setText(QLatin1String(start));
        pressButton(w->cmdprint);
    }
    pressButton(w->optsren[0]);
    // A good start with an end past the roster brings the third prompt, so the end is checked as
    // well as the start.
    w->txtsren[0]->setText(QStringLiteral("2"));
    w->txtsren[1]->setText(QStringLiteral("9"));
    pressButton(w->cmdprint);
    QCOMPARE(sb.prompts.texts().count(QStringLiteral("Please choose student numbers from 1 to 6.")), 3);
    // Refusal has to come before the output is opened: not even an empty file may be left.
    QVERIFY(!QFile::exists(QStringLiteral("data/qv.txt")));
}

// "save message" replaces RCMESS.L whole; "delete message" on a locked message does nothing.
void TestQuickView::messageSavedWhole() {
    Sandbox sb;
    setFixtureItems();
    writeQuickViewSchool();
    writeTextLines(fixtureFile(QStringLiteral("RCMESS.L")), {QStringLiteral("Old first line"), QStringLiteral("old second line")});
    QVERIFY(showMenu(QStringLiteral("R")));
    FRMprn9* w = openScreen();
    QVERIFY(w);
    QCOMPARE(w->txtrcmess->toPlainText(), QStringLiteral("Old first line\nold second line"));
    // The message is locked when the screen opens, so this click must leave the text alone until
    // chklockm is cleared below.
    w->cmddelme->click();
    QCOMPARE(w->txtrcmess->toPlainText(), QStringLiteral("Old first line\nold second line"));
    w->chklockm->setChecked(false);
    w->txtrcmess->setPlainText(QStringLiteral("Conferences are on Thursday."));
    w->cmdmess->click();
    // One line replaces two. Had the new text been written over the old file in place, the tail of
    // the old message would still follow it.
    QCOMPARE(sb.readBytes(QStringLiteral("data/RCMESS.L26")), QByteArray("Conferences are on Thursday.\r\n"));
}

// The summary's build replaces DETRC.L whole, also after the roster shrank; looking up its date
// creates nothing.
void TestQuickView::detentionSummaryBuiltWhole() {
    Sandbox sb;
    setFixtureItems();
    writeQuickViewSchool();
    FRMQEP* menu = showMenu(QStringLiteral("R"));
    QVERIFY(menu);
    auto* w = openFromMenu(menu);
    QVERIFY(w);
    w->chkdet->click();
    QVERIFY(w->picdetsu->isVisibleTo(w));
    QCOMPARE(w->lbldetda->text(), QStringLiteral("* Not Recorded *"));
    QVERIFY(!QFile::exists(QStringLiteral("data/DETRC.L26")));
    w->cmddetsu->click();
    const QString today = QDate::currentDate().toString(QStringLiteral("MM/dd/yy"));
    QCOMPARE(w->lbldetda->text(), today);
    // Builds the 8 bytes of one student's record: four 16-bit numbers, low byte first. record(2,
    // 75, 1, 60) gives 02 00 4B 00 01 00 3C 00 in hex.
    const auto record = [](int a, int b, int c, int d) {
        QByteArray r;
        for (int v : {a, b, c, d})
            r += char(v & 0xff), r += char((v >> 8) & 0xff);
        return r;
    };
    const QByteArray zero = record(0, 0, 0, 0);
    // One record per student in roster order, then the date as eight characters: 6 * 8 + 8 = 56
    // bytes. Students without detention still get a zero record, since a record's place is what
    // ties it to its student.
    QCOMPARE(sb.readBytes(QStringLiteral("data/DETRC.L26")),
             record(2, 75, 1, 60) + zero + zero + zero + record(0, 0, 0, 30) + zero + today.toLatin1());

    // The roster shrinks to four: the next build leaves four records and the date.
    closeMenu();
    // Records are 512 bytes, so 2048 bytes keep the first four students. The screens are closed
    // first, so the reopened one counts the roster afresh.
    QFile::resize(QStringLiteral("data/STUDENT.L26"), 4 * 512);
    menu = showMenu(QStringLiteral("R"));
    w = openFromMenu(menu);
    QVERIFY(w);
    w->chkdet->click();
    // The file on disk is still laid out for six students, so for a roster of four it must not
    // pass as recorded.
    QCOMPARE(w->lbldetda->text(), QStringLiteral("* Not Recorded *"));
    w->cmddetsu->click();
    // 4 * 8 + 8 = 40 bytes, shorter than the 56 before, so this also proves that nothing of the
    // old file remains after the date.
    QCOMPARE(sb.readBytes(QStringLiteral("data/DETRC.L26")), record(2, 75, 1, 60) + zero + zero + zero + today.toLatin1());
}

// A code list the ticked reports need that is missing or empty is named, and only the screen
// closes: the menu comes back.
void TestQuickView::loadErrorClosesOnlyTheScreen() {
    Sandbox sb;
    setFixtureItems();
    writeQuickViewSchool();
    writeTextLines(fixtureFile(QStringLiteral("COMMENTS.L")), {});
    // Listed after the comment file was emptied and before the menu opens, so a difference at the
    // end can only come from opening the screens.
    const QStringList before = QDir(QStringLiteral("data")).entryList(QDir::Files);
    FRMQEP* menu = showMenu(QStringLiteral("R"));
    QVERIFY(menu);
    menu->findChild<QPushButton*>(QStringLiteral("cmdqv"))->click();
    QCoreApplication::processEvents();
    QVERIFY(sb.prompts.texts().join(u'\n').contains(QStringLiteral("COMMENTS.L26 is empty")));
    auto* w = ScreenRegistry::find(QStringLiteral("FRMprn9"));
    // Both outcomes count as closed: the screen gone from the registry, or still there but hidden.
    QVERIFY(!w || !w->isVisible());
    QVERIFY(menu->isVisible());
    // Opened read-only: nothing was made.
    QCOMPARE(QDir(QStringLiteral("data")).entryList(QDir::Files), before);
}

// Supplies main() with the application object the widgets need. The moc include after it is
// required because a class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(TestQuickView)
#include "tst_quick_view.moc"
