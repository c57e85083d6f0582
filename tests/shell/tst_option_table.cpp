// The main menu's options: every option of every tab starts the code and screen it stands for,
// and the dispatcher's own rules (Quick view, the roster, the alumni and bill-message checks,
// the fallback to the older programs, Enter and double-clicks).
#include "menu_fixture.h"
#include "platform/settings_store.h"
#include "shell/dispatcher.h"
#include "shell/option_table.h"
#include "shell/tool_tips.h"
#include <QCheckBox>
#include <QPushButton>
#include <QTabBar>

using namespace qm;
using namespace qm::test;

namespace {
// Every screen the options open, plus the menu's other screens.
QStringList formsOfTheMenu() {
    // Built from the option table itself, so an option added there with a new screen gets its fake
    // without a change here.
    QStringList forms;
    // An option without a screen has a null form, which must be tested before QLatin1String reads
    // it. Many options share a screen, FRMPRN1 for one, and the contains test keeps such a name
    // from being added again.
    for (const MenuOption& o : menuOptions())
        if (o.form && !forms.contains(QLatin1String(o.form)))
            forms << QLatin1String(o.form);
    // FRMprn9 has to be named here because the Quick view tab starts it without any option. Its
    // letter case is the one that the Quick view tests compare with.
    forms << QStringLiteral("FRMprn9") << QStringLiteral("FRMUTBK");
    return forms;
}

// Climbs the parent chain, because an option may sit several containers below its tab page. The
// walk starts at the widget itself, so a widget counts as inside itself. A null container gives
// false, so a tab number outside the tab widget fails the check and does not pass by accident.
bool isInside(QWidget* w, QWidget* container) {
    for (QWidget* p = w; p; p = p->parentWidget())
        if (p == container)
            return true;
    return false;
}
} // namespace

// Runs the real menu and dispatcher against fake screens that record their showing. The usual path
// is: Sandbox, school items, loadMenu, selectTab, a click on an option, then cmdmmst for Start,
// after which shownScreens, the prompt log and the menu's visibility tell what the dispatcher did.
// Code meant to run while a screen loads is put into fakeLoads beforehand. everyOption alone takes
// its menu from m_rows and shares it between rows; the other tests load their own, because they
// depend on fresh ticks or a changed environment.
class TestOptionTable : public QObject {
    Q_OBJECT
private slots:
    // Runs once. The fakes are registered after the program's own screens, because the tests read
    // what the fakes record; where both use one name, the fake is the one that is wanted.
    void initTestCase() {
        mapLineDrawFonts();
        registerShellScreens();
        for (const QString& f : formsOfTheMenu())
            registerFake(f);
    }
    // Runs before each test and each data row. While the rows of one function go on, the shared
    // menu is kept; as soon as another function begins it is let go, so that the next test can
    // build its own sandbox and menu.
    void init() { m_rows.releaseUnlessIn(QTest::currentTestFunction()); }
    // The shared menu must survive between rows, so only the other screens are closed there. A
    // test with a menu of its own has everything closed. This also runs after a failed row, so a
    // screen left open does not reach the next one.
    void cleanup() {
        if (m_rows.sharedIn(QTest::currentTestFunction()))
            closeScreensKeepMenu();
        else
            closeAllScreens();
    }
    // init lets the shared menu go only when another function follows. If the sharing function is
    // the last or the only one run, this is the place where it is released.
    void cleanupTestCase() { m_rows.release(); }

    void everyOption_data();
    void everyOption();
    void defaultTicks_data();
    void defaultTicks();
    void quickViewTabStartsViewWhateverIsTicked();
    void tickOnAnotherSubTabRuns();
    void doubleClickOnSubTabHeaderRuns();
    void doubleClickOnTabHeaderRuns();
    void enterStartsOnlyOnArraysWithEnter_data();
    void enterStartsOnlyOnArraysWithEnter();
    void doubleClickOnOptionRuns();
    void rosterHidesMenuAfterItsLoad();
    void staleVerdictDoesNotWithdrawAlumniScreen();
    void alumniScreenThatGivesUpIsWithdrawn();
    void billMessagesWithoutCycleCloseAtOnce();
    void olderProgramFallback_data();
    void olderProgramFallback();
    void fallbackWithMissingBatchFileKeepsMenu();
    void dosVersionIsNotPartOfThisVersion();
    void screenThatClosesInItsLoadLeavesMenuShown();
    void screenLeftWithoutClosingProcedureBringsMenuBack();

private:
    // The menu and sandbox that the rows of everyOption share, so that the menu is not loaded
    // again for every row of its long table. Because it is shared, a row has to leave the menu
    // visible and must not rely on an empty prompt log.
    RowMenu m_rows;
};

// The expected values are written out and not taken from menuOptions(), so a slip in the option
// table cannot confirm itself. A change to an option there has to be made here as well. subTab is
// -1 on tabs without inner tabs, an empty form means that no screen may open, and a row's name is
// array, index and tab. Captions are compared as stored, so an ampersand that the user sees stands
// as "&&".
void TestOptionTable::everyOption_data() {
    QTest::addColumn<int>("tab");
    QTest::addColumn<int>("subTab");
    QTest::addColumn<QString>("array");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("form");
    QTest::newRow("OPTQEPAL_0_tab0") << 0 << 0 << QStringLiteral("OPTQEPAL") << 0 << QStringLiteral("EA - Enter/edit Alumni") << QStringLiteral("ALEA") << QStringLiteral("FRMALEA");
    // The first three alumni options open the same screen and differ only in their code, which is
    // why a row checks the code as well as the form.
    QTest::newRow("OPTQEPAL_1_tab0") << 0 << 0 << QStringLiteral("OPTQEPAL") << 1 << QStringLiteral("EP - Enter Payments") << QStringLiteral("ALEP") << QStringLiteral("FRMALEA");
    QTest::newRow("OPTQEPAL_2_tab0") << 0 << 0 << QStringLiteral("OPTQEPAL") << 2 << QStringLiteral("EL - Enter pLedged") << QStringLiteral("ALEL") << QStringLiteral("FRMALEA");
    QTest::newRow("OPTQEPAL_3_tab0") << 0 << 0 << QStringLiteral("OPTQEPAL") << 3 << QStringLiteral("PM - Prt Master list") << QStringLiteral("ALPM") << QStringLiteral("FRMPRN5");
    QTest::newRow("OPTQEPAL_4_tab0") << 0 << 0 << QStringLiteral("OPTQEPAL") << 4 << QStringLiteral("PL - Print Labels") << QStringLiteral("ALPL") << QStringLiteral("FRMPRN5");
    QTest::newRow("OPTQEPAL_5_tab0") << 0 << 0 << QStringLiteral("OPTQEPAL") << 5 << QStringLiteral("PP - Print Pledge cards") << QStringLiteral("ALPP") << QStringLiteral("FRMPRN5");
    QTest::newRow("OPTQEPAL_6_tab0") << 0 << 0 << QStringLiteral("OPTQEPAL") << 6 << QStringLiteral("PB - Print Bills") << QStringLiteral("ALPB") << QStringLiteral("FRMPRN5");
    QTest::newRow("OPTQEPAL_7_tab0") << 0 << 0 << QStringLiteral("OPTQEPAL") << 7 << QStringLiteral("PS - Print Statistics") << QStringLiteral("ALPS") << QStringLiteral("FRMPRN5");
    QTest::newRow("OPTQEPAL_8_tab0") << 0 << 0 << QStringLiteral("OPTQEPAL") << 8 << QStringLiteral("PD - Print Daily payments/pledges") << QStringLiteral("ALPD") << QStringLiteral("FRMPRN1");
    QTest::newRow("OPTQEPAL_9_tab0") << 0 << 0 << QStringLiteral("OPTQEPAL") << 9 << QStringLiteral("EC - Enter/edit Codes") << QStringLiteral("ALEC") << QStringLiteral("FRMQEPPA");
    QTest::newRow("OPTQEPAL_10_tab0") << 0 << 0 << QStringLiteral("OPTQEPAL") << 10 << QStringLiteral("MW - Word Merge") << QStringLiteral("ALWM") << QStringLiteral("FRMALWM");
    QTest::newRow("OPTQEPLU_0_tab0") << 0 << 1 << QStringLiteral("OPTQEPLU") << 0 << QStringLiteral("CA - Create Alpha List") << QStringLiteral("LUCA") << QStringLiteral("FRMLUCA");
    QTest::newRow("OPTQEPLU_1_tab0") << 0 << 1 << QStringLiteral("OPTQEPLU") << 1 << QStringLiteral("CX - Create Crossreferences") << QStringLiteral("LUCX") << QStringLiteral("FRMLUCX");
    QTest::newRow("OPTQEPLU_2_tab0") << 0 << 1 << QStringLiteral("OPTQEPLU") << 2 << QStringLiteral("CZ- Create Zip List") << QStringLiteral("LUCZ") << QStringLiteral("FRMLUCZ");
    QTest::newRow("OPTQEPLU_3_tab0") << 0 << 1 << QStringLiteral("OPTQEPLU") << 3 << QStringLiteral("FC - Fix Caps") << QStringLiteral("LUFC") << QStringLiteral("FRMALUTS");
    QTest::newRow("OPTQEPLU_4_tab0") << 0 << 1 << QStringLiteral("OPTQEPLU") << 4 << QStringLiteral("PS - Pack and Sort") << QStringLiteral("LUPS") << QStringLiteral("FRMLUPS");
    QTest::newRow("OPTQEPLU_5_tab0") << 0 << 1 << QStringLiteral("OPTQEPLU") << 5 << QStringLiteral("MY - Move Year") << QStringLiteral("LUMY") << QStringLiteral("FRMALUTS");
    QTest::newRow("OPTQEPLU_6_tab0") << 0 << 1 << QStringLiteral("OPTQEPLU") << 6 << QStringLiteral("RS - Reset Status") << QStringLiteral("LURS") << QStringLiteral("FRMLURS");
    QTest::newRow("OPTQEPLU_7_tab0") << 0 << 1 << QStringLiteral("OPTQEPLU") << 7 << QStringLiteral("BK - Backup Files") << QStringLiteral("LUBK") << QStringLiteral("FRMLUBK");
    QTest::newRow("OPTQEPLU_8_tab0") << 0 << 1 << QStringLiteral("OPTQEPLU") << 8 << QStringLiteral("RB - Restore / Import / Merge Import") << QStringLiteral("LURB") << QStringLiteral("FRMLURB");
    QTest::newRow("OPTQEPLU_9_tab0") << 0 << 1 << QStringLiteral("OPTQEPLU") << 9 << QStringLiteral("PA - Print Analysis") << QStringLiteral("LUPA") << QStringLiteral("FRMPRN1");
    QTest::newRow("OPTQEPLU_10_tab0") << 0 << 1 << QStringLiteral("OPTQEPLU") << 10 << QStringLiteral("AF - Append File") << QStringLiteral("LUAF") << QStringLiteral("FRMLUAF");
    // An option without a screen. Start must then leave the menu in place and show exactly one
    // prompt, as everyOption checks in its branch for an empty form.
    QTest::newRow("OPTQEPLU_11_tab0") << 0 << 1 << QStringLiteral("OPTQEPLU") << 11 << QStringLiteral("FN - Fix Notes") << QStringLiteral("LUFN") << QStringLiteral("");
    // One array is spread over two tabs: OPTQEPWP 6 to 11 sit here on the alumni tab, 0 to 5 and
    // 12 on tab 11. The index alone therefore does not tell the tab. Both places give the same
    // codes, so index 11 here and index 0 there each start WPED.
    QTest::newRow("OPTQEPWP_11_tab0") << 0 << 0 << QStringLiteral("OPTQEPWP") << 11 << QStringLiteral("ED - Enter/edit Document") << QStringLiteral("WPED") << QStringLiteral("FRMWPED");
    QTest::newRow("OPTQEPWP_10_tab0") << 0 << 0 << QStringLiteral("OPTQEPWP") << 10 << QStringLiteral("EL - Enter/edit dist. List") << QStringLiteral("WPDL") << QStringLiteral("FRMWPDL");
    QTest::newRow("OPTQEPWP_9_tab0") << 0 << 0 << QStringLiteral("OPTQEPWP") << 9 << QStringLiteral("ER - Enter/edit dist. Rule") << QStringLiteral("WPER") << QStringLiteral("FRMWPER");
    QTest::newRow("OPTQEPWP_8_tab0") << 0 << 0 << QStringLiteral("OPTQEPWP") << 8 << QStringLiteral("VF - View codes && Files") << QStringLiteral("WPVF") << QStringLiteral("FRMPRN6");
    QTest::newRow("OPTQEPWP_7_tab0") << 0 << 0 << QStringLiteral("OPTQEPWP") << 7 << QStringLiteral("PC - Print Codes") << QStringLiteral("WPPC") << QStringLiteral("FRMPRN1");
    QTest::newRow("OPTQEPWP_6_tab0") << 0 << 0 << QStringLiteral("OPTQEPWP") << 6 << QStringLiteral("PD - Print Documents") << QStringLiteral("WPPD") << QStringLiteral("FRMPRN6");
    QTest::newRow("OPTQEPAt_0_tab1") << 1 << -1 << QStringLiteral("OPTQEPAt") << 0 << QStringLiteral("ED - Enter/edit Day/date") << QStringLiteral("ATED") << QStringLiteral("FRMATED");
    QTest::newRow("OPTQEPAt_1_tab1") << 1 << -1 << QStringLiteral("OPTQEPAt") << 1 << QStringLiteral("PD - Print Day/date") << QStringLiteral("ATPD") << QStringLiteral("FRMPRN1");
    QTest::newRow("OPTQEPAt_2_tab1") << 1 << -1 << QStringLiteral("OPTQEPAt") << 2 << QStringLiteral("EA - Edit Attendance") << QStringLiteral("ATEA") << QStringLiteral("FRMATEA");
    QTest::newRow("OPTQEPAt_3_tab1") << 1 << -1 << QStringLiteral("OPTQEPAt") << 3 << QStringLiteral("PA - Print Attendance data") << QStringLiteral("ATPA") << QStringLiteral("FRMPRN1");
    // Shares its screen with the student data option of the report card tab, but under its own
    // code, ATES in place of EEED.
    QTest::newRow("OPTQEPAt_4_tab1") << 1 << -1 << QStringLiteral("OPTQEPAt") << 4 << QStringLiteral("ES - Enter/edit Student data") << QStringLiteral("ATES") << QStringLiteral("FRMEEED");
    QTest::newRow("OPTQEPAt_5_tab1") << 1 << -1 << QStringLiteral("OPTQEPAt") << 5 << QStringLiteral("PL - Print Letters or lists") << QStringLiteral("ATPL") << QStringLiteral("FRMPRN3");
    QTest::newRow("OPTQEPAt_6_tab1") << 1 << -1 << QStringLiteral("OPTQEPAt") << 6 << QStringLiteral("PC - Print Cumulative data") << QStringLiteral("ATPC") << QStringLiteral("FRMPRN1");
    // The code does not follow the tab: this attendance option stores PRPD, the same code and
    // screen as OPTQEPPR 7 on tab 8. Do not derive a code from its tab or array.
    QTest::newRow("OPTQEPAt_7_tab1") << 1 << -1 << QStringLiteral("OPTQEPAt") << 7 << QStringLiteral("PS - Print Student data") << QStringLiteral("PRPD") << QStringLiteral("FRMPRN7");
    // The second option without a screen, after LUFN. UTDV on the utilities tab is the third.
    QTest::newRow("OPTQEPAt_8_tab1") << 1 << -1 << QStringLiteral("OPTQEPAt") << 8 << QStringLiteral("EC - Class Att.") << QStringLiteral("ATCL") << QStringLiteral("");
    QTest::newRow("OPTQEPAt_9_tab1") << 1 << -1 << QStringLiteral("OPTQEPAt") << 9 << QStringLiteral("EN - Cal Notes") << QStringLiteral("ATEN") << QStringLiteral("FRMCOMMENTS");
    QTest::newRow("OPTQEPbk_0_tab2") << 2 << -1 << QStringLiteral("OPTQEPbk") << 0 << QStringLiteral("EB - Enter/edit Book list") << QStringLiteral("BKEB") << QStringLiteral("FRMBKEB");
    QTest::newRow("OPTQEPbk_1_tab2") << 2 << -1 << QStringLiteral("OPTQEPbk") << 1 << QStringLiteral("ED - Enter/edit Districts") << QStringLiteral("BKED") << QStringLiteral("FRMQEPPA");
    QTest::newRow("OPTQEPbk_2_tab2") << 2 << -1 << QStringLiteral("OPTQEPbk") << 2 << QStringLiteral("PD - Print Districts") << QStringLiteral("BKPD") << QStringLiteral("FRMPRN1");
    QTest::newRow("OPTQEPbk_3_tab2") << 2 << -1 << QStringLiteral("OPTQEPbk") << 3 << QStringLiteral("PS - Print Schedules / book requests") << QStringLiteral("BKPS") << QStringLiteral("FRMPRN4");
    QTest::newRow("OPTQEPbk_4_tab2") << 2 << -1 << QStringLiteral("OPTQEPbk") << 4 << QStringLiteral("PT - Print district book summary") << QStringLiteral("BKPT") << QStringLiteral("FRMPRN4");
    QTest::newRow("OPTQEPbk_5_tab2") << 2 << -1 << QStringLiteral("OPTQEPbk") << 5 << QStringLiteral("PB - Print Book list") << QStringLiteral("BKPB") << QStringLiteral("FRMPRN1");
    QTest::newRow("OPTQEPbk_6_tab2") << 2 << -1 << QStringLiteral("OPTQEPbk") << 6 << QStringLiteral("EL - Enter/edit Lockers") << QStringLiteral("BKEL") << QStringLiteral("FRMBKEL");
    QTest::newRow("OPTQEPbk_7_tab2") << 2 << -1 << QStringLiteral("OPTQEPbk") << 7 << QStringLiteral("PL - Print Lockers") << QStringLiteral("BKPL") << QStringLiteral("FRMPRN1");
    QTest::newRow("OPTQEPbk_8_tab2") << 2 << -1 << QStringLiteral("OPTQEPbk") << 8 << QStringLiteral("PN - Print Names") << QStringLiteral("BKPN") << QStringLiteral("FRMPRN2");
    QTest::newRow("OPTQEPdt_0_tab3") << 3 << -1 << QStringLiteral("OPTQEPdt") << 0 << QStringLiteral("ET - Enter/edit Teacher file") << QStringLiteral("DTET") << QStringLiteral("FRMQEPPA");
    QTest::newRow("OPTQEPdt_1_tab3") << 3 << -1 << QStringLiteral("OPTQEPdt") << 1 << QStringLiteral("PT - Print Teacher file") << QStringLiteral("DTPT") << QStringLiteral("FRMPRN1");
    QTest::newRow("OPTQEPdt_2_tab3") << 3 << -1 << QStringLiteral("OPTQEPdt") << 2 << QStringLiteral("AE - Add new Entries") << QStringLiteral("DTAE") << QStringLiteral("FRMDETNEW");
    QTest::newRow("OPTQEPdt_3_tab3") << 3 << -1 << QStringLiteral("OPTQEPdt") << 3 << QStringLiteral("EN - Edit New entries") << QStringLiteral("DTEN") << QStringLiteral("FRMDETNEW");
    QTest::newRow("OPTQEPdt_4_tab3") << 3 << -1 << QStringLiteral("OPTQEPdt") << 4 << QStringLiteral("RA - Record Attendance") << QStringLiteral("DTRA") << QStringLiteral("FRMDTRA");
    QTest::newRow("OPTQEPdt_5_tab3") << 3 << -1 << QStringLiteral("OPTQEPdt") << 5 << QStringLiteral("EO - Edit Old entries") << QStringLiteral("DTEO") << QStringLiteral("FRMDTEO");
    QTest::newRow("OPTQEPdt_6_tab3") << 3 << -1 << QStringLiteral("OPTQEPdt") << 6 << QStringLiteral("PN - Print Student Notices") << QStringLiteral("DTPN") << QStringLiteral("FRMPRN3");
    QTest::newRow("OPTQEPdt_7_tab3") << 3 << -1 << QStringLiteral("OPTQEPdt") << 7 << QStringLiteral("PS - Print Summaries") << QStringLiteral("DTPS") << QStringLiteral("FRMPRN3");
    QTest::newRow("OPTQEPBL_0_tab4") << 4 << -1 << QStringLiteral("OPTQEPBL") << 0 << QStringLiteral("EC - Codes") << QStringLiteral("BLEC") << QStringLiteral("FRMBLEC");
    // This screen stays open only if its load leaves a billing cycle in CurrentFileName, so
    // everyOption installs a load that sets one before it presses Start.
    QTest::newRow("OPTQEPBL_1_tab4") << 4 << -1 << QStringLiteral("OPTQEPBL") << 1 << QStringLiteral("EM - E Memos") << QStringLiteral("BLEM") << QStringLiteral("FRMBLEM");
    QTest::newRow("OPTQEPBL_2_tab4") << 4 << -1 << QStringLiteral("OPTQEPBL") << 2 << QStringLiteral("EP - E Payments") << QStringLiteral("BLEP") << QStringLiteral("FRMBLEP");
    QTest::newRow("OPTQEPBL_3_tab4") << 4 << -1 << QStringLiteral("OPTQEPBL") << 3 << QStringLiteral("EI - E Individuals") << QStringLiteral("BLEI") << QStringLiteral("FRMBLEP");
    QTest::newRow("OPTQEPBL_4_tab4") << 4 << -1 << QStringLiteral("OPTQEPBL") << 4 << QStringLiteral("PM - Print Masterlist") << QStringLiteral("BLPM") << QStringLiteral("FRMPRN3");
    QTest::newRow("OPTQEPBL_5_tab4") << 4 << -1 << QStringLiteral("OPTQEPBL") << 5 << QStringLiteral("PL - Print Labels") << QStringLiteral("BLPL") << QStringLiteral("FRMPRN3");
    QTest::newRow("OPTQEPBL_6_tab4") << 4 << -1 << QStringLiteral("OPTQEPBL") << 6 << QStringLiteral("PC - Print payment Codes") << QStringLiteral("BLPC") << QStringLiteral("FRMPRN1");
    QTest::newRow("OPTQEPBL_7_tab4") << 4 << -1 << QStringLiteral("OPTQEPBL") << 7 << QStringLiteral("PB - Print Bills") << QStringLiteral("BLPB") << QStringLiteral("FRMPRN3");
    QTest::newRow("OPTQEPBL_8_tab4") << 4 << -1 << QStringLiteral("OPTQEPBL") << 8 << QStringLiteral("PS - Print Statistics") << QStringLiteral("BLPS") << QStringLiteral("FRMPRN3");
    QTest::newRow("OPTQEPBL_9_tab4") << 4 << -1 << QStringLiteral("OPTQEPBL") << 9 << QStringLiteral("PD - Print Daily payments") << QStringLiteral("BLPD") << QStringLiteral("FRMPRN3");
    QTest::newRow("OPTQEPBL_10_tab4") << 4 << -1 << QStringLiteral("OPTQEPBL") << 10 << QStringLiteral("BB - Backup Billing data") << QStringLiteral("BLBB") << QStringLiteral("FRMBLBB");
    QTest::newRow("OPTQEPBL_11_tab4") << 4 << -1 << QStringLiteral("OPTQEPBL") << 11 << QStringLiteral("ZA - Zero Accounts") << QStringLiteral("BLZA") << QStringLiteral("FRMBLZA");
    // This array is spelled in small letters, unlike its neighbours. The object name is compared
    // letter for letter, so "optqeprc_0" must keep that spelling.
    QTest::newRow("optqeprc_0_tab5") << 5 << -1 << QStringLiteral("optqeprc") << 0 << QStringLiteral("TB - Transfer Base data") << QStringLiteral("RCTB") << QStringLiteral("FRMRCTB");
    QTest::newRow("optqeprc_1_tab5") << 5 << -1 << QStringLiteral("optqeprc") << 1 << QStringLiteral("EB - Enter/edit Base data") << QStringLiteral("RCEB") << QStringLiteral("FRMRCEB");
    QTest::newRow("optqeprc_2_tab5") << 5 << -1 << QStringLiteral("optqeprc") << 2 << QStringLiteral("ET - Enter/edit explanatory text") << QStringLiteral("RCET") << QStringLiteral("FRMRCET");
    QTest::newRow("optqeprc_3_tab5") << 5 << -1 << QStringLiteral("optqeprc") << 3 << QStringLiteral("TG - Transfer Grades") << QStringLiteral("RCTG") << QStringLiteral("FRMRCTG");
    QTest::newRow("optqeprc_4_tab5") << 5 << -1 << QStringLiteral("optqeprc") << 4 << QStringLiteral("ED - Enter/edit Data") << QStringLiteral("RCED") << QStringLiteral("FRMRCED");
    QTest::newRow("optqeprc_5_tab5") << 5 << -1 << QStringLiteral("optqeprc") << 5 << QStringLiteral("SD - Sort Data") << QStringLiteral("RCSD") << QStringLiteral("FRMRCSD");
    QTest::newRow("optqeprc_6_tab5") << 5 << -1 << QStringLiteral("optqeprc") << 6 << QStringLiteral("RC - Rank in Class") << QStringLiteral("RCRC") << QStringLiteral("FRMPRN7");
    QTest::newRow("optqeprc_7_tab5") << 5 << -1 << QStringLiteral("optqeprc") << 7 << QStringLiteral("PT - Print Transcript") << QStringLiteral("RCPT") << QStringLiteral("FRMPRN1");
    // Tab 6 has no rows. It is the Quick view tab, which starts a fixed screen and not an option;
    // defaultTicks and quickViewTabStartsViewWhateverIsTicked cover it.
    QTest::newRow("OPTQEPSP_0_tab7") << 7 << -1 << QStringLiteral("OPTQEPSP") << 0 << QStringLiteral("EC - Enter/edit Comments") << QStringLiteral("SPEC") << QStringLiteral("FRMSPEC1");
    QTest::newRow("OPTQEPSP_1_tab7") << 7 << -1 << QStringLiteral("OPTQEPSP") << 1 << QStringLiteral("ER - Enter/edit Reports") << QStringLiteral("SPER") << QStringLiteral("FRMSPER");
    QTest::newRow("OPTQEPSP_2_tab7") << 7 << -1 << QStringLiteral("OPTQEPSP") << 2 << QStringLiteral("ES - Enter/edit Single student") << QStringLiteral("SPES") << QStringLiteral("FRMSPES");
    QTest::newRow("OPTQEPSP_3_tab7") << 7 << -1 << QStringLiteral("OPTQEPSP") << 3 << QStringLiteral("PP - Print Progress reports") << QStringLiteral("SPPP") << QStringLiteral("FRMPRN2");
    QTest::newRow("OPTQEPSP_4_tab7") << 7 << -1 << QStringLiteral("OPTQEPSP") << 4 << QStringLiteral("PC - Print Comments") << QStringLiteral("SPPC") << QStringLiteral("FRMPRN1");
    QTest::newRow("OPTQEPSP_5_tab7") << 7 << -1 << QStringLiteral("OPTQEPSP") << 5 << QStringLiteral("PE - Print Entry sheets") << QStringLiteral("SPPE") << QStringLiteral("FRMPRN1");
    // The inner tabs of tab 8 are 0 for the OPTQEPDB options, 1 for OPTQEPER and 2 for OPTQEPPR.
    // The rows need not follow that order, since each one selects its own inner tab.
    QTest::newRow("OPTQEPPR_0_tab8") << 8 << 2 << QStringLiteral("OPTQEPPR") << 0 << QStringLiteral("PR - Report card") << QStringLiteral("PRPR") << QStringLiteral("FRMPRN2");
    QTest::newRow("OPTQEPPR_1_tab8") << 8 << 2 << QStringLiteral("OPTQEPPR") << 1 << QStringLiteral("PA - Class lists") << QStringLiteral("PRPA") << QStringLiteral("FRMPRN1");
    QTest::newRow("OPTQEPPR_2_tab8") << 8 << 2 << QStringLiteral("OPTQEPPR") << 2 << QStringLiteral("PC - Courses") << QStringLiteral("PRPC") << QStringLiteral("FRMPRN1");
    QTest::newRow("OPTQEPPR_3_tab8") << 8 << 2 << QStringLiteral("OPTQEPPR") << 3 << QStringLiteral("PL - Permanent record card Labels") << QStringLiteral("PRPL") << QStringLiteral("FRMPRN2");
    QTest::newRow("OPTQEPPR_4_tab8") << 8 << 2 << QStringLiteral("OPTQEPPR") << 4 << QStringLiteral("PH - Honors, Failures, Tracking, Regents") << QStringLiteral("PRPH") << QStringLiteral("FRMPRN1");
    QTest::newRow("OPTQEPPR_5_tab8") << 8 << 2 << QStringLiteral("OPTQEPPR") << 5 << QStringLiteral("PS - Schedules") << QStringLiteral("PRPS") << QStringLiteral("FRMPRN2");
    QTest::newRow("OPTQEPPR_6_tab8") << 8 << 2 << QStringLiteral("OPTQEPPR") << 6 << QStringLiteral("PE - Effort && Conduct") << QStringLiteral("PRPE") << QStringLiteral("FRMPRN1");
    QTest::newRow("OPTQEPPR_7_tab8") << 8 << 2 << QStringLiteral("OPTQEPPR") << 7 << QStringLiteral("PD - Student Data") << QStringLiteral("PRPD") << QStringLiteral("FRMPRN7");
    QTest::newRow("OPTQEPPR_8_tab8") << 8 << 2 << QStringLiteral("OPTQEPPR") << 8 << QStringLiteral("PN - Names") << QStringLiteral("PRPN") << QStringLiteral("FRMPRN2");
    QTest::newRow("OPTQEPPR_9_tab8") << 8 << 2 << QStringLiteral("OPTQEPPR") << 9 << QStringLiteral("PI - Districts") << QStringLiteral("PRPI") << QStringLiteral("FRMPRN1");
    QTest::newRow("OPTQEPPR_10_tab8") << 8 << 2 << QStringLiteral("OPTQEPPR") << 10 << QStringLiteral("PP - Parishes") << QStringLiteral("PRPP") << QStringLiteral("FRMPRN1");
    QTest::newRow("OPTQEPER_0_tab8") << 8 << 1 << QStringLiteral("OPTQEPER") << 0 << QStringLiteral("EL - Class Lists") << QStringLiteral("EEEL") << QStringLiteral("FRMEEEL");
    QTest::newRow("OPTQEPER_1_tab8") << 8 << 1 << QStringLiteral("OPTQEPER") << 1 << QStringLiteral("EC - Courses") << QStringLiteral("EEEC") << QStringLiteral("FRMEEEC");
    QTest::newRow("OPTQEPER_2_tab8") << 8 << 1 << QStringLiteral("OPTQEPER") << 2 << QStringLiteral("ES - Student Data") << QStringLiteral("EEED") << QStringLiteral("FRMEEED");
    QTest::newRow("OPTQEPER_3_tab8") << 8 << 1 << QStringLiteral("OPTQEPER") << 3 << QStringLiteral("EE - Effort && Conduct") << QStringLiteral("EEEE") << QStringLiteral("FRMEEEE");
    QTest::newRow("OPTQEPER_4_tab8") << 8 << 1 << QStringLiteral("OPTQEPER") << 4 << QStringLiteral("EF - Faculty List") << QStringLiteral("EEEF") << QStringLiteral("FRMEEEF");
    // The roster differs in its timing: the menu is still visible while this screen loads. That is
    // checked in rosterHidesMenuAfterItsLoad; here only the end state counts.
    QTest::newRow("OPTQEPER_5_tab8") << 8 << 1 << QStringLiteral("OPTQEPER") << 5 << QStringLiteral("ER - Student Roster") << QStringLiteral("EEER") << QStringLiteral("FRMEEER");
    QTest::newRow("OPTQEPER_6_tab8") << 8 << 1 << QStringLiteral("OPTQEPER") << 6 << QStringLiteral("EG - Grades") << QStringLiteral("EEEG") << QStringLiteral("FRMEEEG");
    QTest::newRow("OPTQEPER_7_tab8") << 8 << 1 << QStringLiteral("OPTQEPER") << 7 << QStringLiteral("EP - Parishes") << QStringLiteral("EEEP") << QStringLiteral("FRMQEPPA");
    // The code EEED appears twice in this array: index 2 opens FRMEEED and index 8 opens FRMQEPPA.
    // The screen must therefore come from the option that was ticked, not from a search by code,
    // which could find the wrong one.
    QTest::newRow("OPTQEPER_8_tab8") << 8 << 1 << QStringLiteral("OPTQEPER") << 8 << QStringLiteral("ED - Districts") << QStringLiteral("EEED") << QStringLiteral("FRMQEPPA");
    QTest::newRow("OPTQEPDB_0_tab8") << 8 << 0 << QStringLiteral("OPTQEPDB") << 0 << QStringLiteral("ES - Enter/edit file Structure") << QStringLiteral("DBES") << QStringLiteral("FRMDBES");
    QTest::newRow("OPTQEPDB_1_tab8") << 8 << 0 << QStringLiteral("OPTQEPDB") << 1 << QStringLiteral("MS - Modify file Structure") << QStringLiteral("DBMS") << QStringLiteral("FRMDBMS");
    QTest::newRow("OPTQEPDB_2_tab8") << 8 << 0 << QStringLiteral("OPTQEPDB") << 2 << QStringLiteral("DR - Design Report") << QStringLiteral("DBDR") << QStringLiteral("FRMDBDR");
    QTest::newRow("OPTQEPDB_3_tab8") << 8 << 0 << QStringLiteral("OPTQEPDB") << 3 << QStringLiteral("ED - Enter/edit Data") << QStringLiteral("DBED") << QStringLiteral("FRMDBED");
    QTest::newRow("OPTQEPDB_4_tab8") << 8 << 0 << QStringLiteral("OPTQEPDB") << 4 << QStringLiteral("PD - Print Data") << QStringLiteral("DBPD") << QStringLiteral("FRMPRN7");
    QTest::newRow("OPTQEPDB_5_tab8") << 8 << 0 << QStringLiteral("OPTQEPDB") << 5 << QStringLiteral("DD - Delete Data") << QStringLiteral("DBDD") << QStringLiteral("FRMDBED");
    QTest::newRow("OPTQEPDB_6_tab8") << 8 << 0 << QStringLiteral("OPTQEPDB") << 6 << QStringLiteral("TD - Transfer Data") << QStringLiteral("DBTD") << QStringLiteral("FRMDBTD");
    QTest::newRow("OPTQEPSC_0_tab9") << 9 << 0 << QStringLiteral("OPTQEPSC") << 0 << QStringLiteral("EC - Enter/edit Courses") << QStringLiteral("SCEC") << QStringLiteral("FRMSCCOU");
    QTest::newRow("OPTQEPSC_1_tab9") << 9 << 0 << QStringLiteral("OPTQEPSC") << 1 << QStringLiteral("PC - Print Courses") << QStringLiteral("SCPC") << QStringLiteral("FRMPRN1");
    QTest::newRow("OPTQEPSC_2_tab9") << 9 << 0 << QStringLiteral("OPTQEPSC") << 2 << QStringLiteral("AR - Add Student Requests") << QStringLiteral("SCAR") << QStringLiteral("FRMSCAR");
    QTest::newRow("OPTQEPSC_3_tab9") << 9 << 0 << QStringLiteral("OPTQEPSC") << 3 << QStringLiteral("PM - Print conflict Matrix") << QStringLiteral("SCPM") << QStringLiteral("FRMPRN1");
    QTest::newRow("OPTQEPSC_4_tab9") << 9 << 0 << QStringLiteral("OPTQEPSC") << 4 << QStringLiteral("AS - Add Sections") << QStringLiteral("SCAS") << QStringLiteral("FRMSCCOU");
    QTest::newRow("OPTQEPSC_5_tab9") << 9 << 0 << QStringLiteral("OPTQEPSC") << 5 << QStringLiteral("ES - Edit Sections") << QStringLiteral("SCES") << QStringLiteral("FRMSCES");
    QTest::newRow("OPTQEPSC_6_tab9") << 9 << 0 << QStringLiteral("OPTQEPSC") << 6 << QStringLiteral("PS - Print Sections") << QStringLiteral("SCPS") << QStringLiteral("FRMPRN1");
    QTest::newRow("OPTQEPSC_7_tab9") << 9 << 0 << QStringLiteral("OPTQEPSC") << 7 << QStringLiteral("ED - Edit Sect. Details") << QStringLiteral("SCED") << QStringLiteral("FRMSCED");
    QTest::newRow("OPTQEPSC_8_tab9") << 9 << 0 << QStringLiteral("OPTQEPSC") << 8 << QStringLiteral("TD - Transfer Data") << QStringLiteral("SCTD") << QStringLiteral("FRMSCTD");
    QTest::newRow("OPTQEPSC_9_tab9") << 9 << 0 << QStringLiteral("OPTQEPSC") << 9 << QStringLiteral("SC - Set Configeration") << QStringLiteral("SCSC") << QStringLiteral("FRMSCSC");
    QTest::newRow("OPTQEPSL_0_tab9") << 9 << 1 << QStringLiteral("OPTQEPSL") << 0 << QStringLiteral("AL - Auto Load") << QStringLiteral("SLAL") << QStringLiteral("FRMSLAL");
    QTest::newRow("OPTQEPSL_1_tab9") << 9 << 1 << QStringLiteral("OPTQEPSL") << 1 << QStringLiteral("RA - Reset All section counters") << QStringLiteral("SLRA") << QStringLiteral("FRMSLRA");
    QTest::newRow("OPTQEPSL_2_tab9") << 9 << 1 << QStringLiteral("OPTQEPSL") << 2 << QStringLiteral("RM - Reset all but Manually entered sections") << QStringLiteral("SLRM") << QStringLiteral("FRMSLRM");
    QTest::newRow("OPTQEPSL_3_tab9") << 9 << 1 << QStringLiteral("OPTQEPSL") << 3 << QStringLiteral("SP - Singleton Pass") << QStringLiteral("SLSP") << QStringLiteral("FRMSLSP");
    QTest::newRow("OPTQEPSL_4_tab9") << 9 << 1 << QStringLiteral("OPTQEPSL") << 4 << QStringLiteral("MP - Multi-section Pass") << QStringLiteral("SLMP") << QStringLiteral("FRMSLMP");
    QTest::newRow("OPTQEPSL_5_tab9") << 9 << 1 << QStringLiteral("OPTQEPSL") << 5 << QStringLiteral("FP - Final Pass") << QStringLiteral("SLFP") << QStringLiteral("FRMSLFP");
    QTest::newRow("OPTQEPSL_6_tab9") << 9 << 1 << QStringLiteral("OPTQEPSL") << 6 << QStringLiteral("ME - Manual Entry") << QStringLiteral("SLME") << QStringLiteral("FRMSTMA");
    // Manual entry opens the same screen as the manual adjustments of the next inner tab, FRMSTMA.
    // Only the code, SLME or STMA, tells the two starts apart.
    QTest::newRow("OPTQEPSL_7_tab9") << 9 << 1 << QStringLiteral("OPTQEPSL") << 7 << QStringLiteral("LP - List Problems") << QStringLiteral("SLLP") << QStringLiteral("FRMPRN4");
    QTest::newRow("OPTQEPST_0_tab9") << 9 << 2 << QStringLiteral("OPTQEPST") << 0 << QStringLiteral("HP - Hunt and Pick") << QStringLiteral("STHP") << QStringLiteral("FRMPRN7");
    QTest::newRow("OPTQEPST_1_tab9") << 9 << 2 << QStringLiteral("OPTQEPST") << 1 << QStringLiteral("FP - Free Periods") << QStringLiteral("STFP") << QStringLiteral("FRMSTFP");
    QTest::newRow("OPTQEPST_2_tab9") << 9 << 2 << QStringLiteral("OPTQEPST") << 2 << QStringLiteral("MC - Multiple Courses") << QStringLiteral("STMC") << QStringLiteral("FRMSTMC");
    QTest::newRow("OPTQEPST_3_tab9") << 9 << 2 << QStringLiteral("OPTQEPST") << 3 << QStringLiteral("CL - Conflict List") << QStringLiteral("STCL") << QStringLiteral("FRMSTCL");
    QTest::newRow("OPTQEPST_4_tab9") << 9 << 2 << QStringLiteral("OPTQEPST") << 4 << QStringLiteral("TW - Three Way Conflicts") << QStringLiteral("STTW") << QStringLiteral("FRMSTTW");
    QTest::newRow("OPTQEPST_5_tab9") << 9 << 2 << QStringLiteral("OPTQEPST") << 5 << QStringLiteral("WW - What meets When") << QStringLiteral("STWW") << QStringLiteral("FRMSTWW");
    QTest::newRow("OPTQEPST_6_tab9") << 9 << 2 << QStringLiteral("OPTQEPST") << 6 << QStringLiteral("MA - Manual Adjustments") << QStringLiteral("STMA") << QStringLiteral("FRMSTMA");
    QTest::newRow("OPTQEPUT_0_tab10") << 10 << -1 << QStringLiteral("OPTQEPUT") << 0 << QStringLiteral("EI - Enter/Edit ID file") << QStringLiteral("UTEI") << QStringLiteral("FRMUTEI");
    QTest::newRow("OPTQEPUT_1_tab10") << 10 << -1 << QStringLiteral("OPTQEPUT") << 1 << QStringLiteral("CY - Change Year") << QStringLiteral("UTCY") << QStringLiteral("FRMUTCY");
    QTest::newRow("OPTQEPUT_2_tab10") << 10 << -1 << QStringLiteral("OPTQEPUT") << 2 << QStringLiteral("PS - Pack and Sort") << QStringLiteral("UTPS") << QStringLiteral("FRMUTPS");
    QTest::newRow("OPTQEPUT_3_tab10") << 10 << -1 << QStringLiteral("OPTQEPUT") << 3 << QStringLiteral("NY - Next Year") << QStringLiteral("UTNY") << QStringLiteral("FRMUTNY");
    // The caption begins with TR but the code is UTTF, so the letters in a caption are no source
    // for the code.
    QTest::newRow("OPTQEPUT_4_tab10") << 10 << -1 << QStringLiteral("OPTQEPUT") << 4 << QStringLiteral("TR - Transfer courses") << QStringLiteral("UTTF") << QStringLiteral("FRMUTTF");
    QTest::newRow("OPTQEPUT_5_tab10") << 10 << -1 << QStringLiteral("OPTQEPUT") << 5 << QStringLiteral("FF - File Fix") << QStringLiteral("UTFF") << QStringLiteral("FRMUTFF1");
    QTest::newRow("OPTQEPUT_6_tab10") << 10 << -1 << QStringLiteral("OPTQEPUT") << 6 << QStringLiteral("DV - use DOS Version") << QStringLiteral("UTDV") << QStringLiteral("");
    QTest::newRow("OPTQEPUT_7_tab10") << 10 << -1 << QStringLiteral("OPTQEPUT") << 7 << QStringLiteral("BK - total BacKup") << QStringLiteral("UTBK") << QStringLiteral("FRMUTBK");
    // Mixed letter case, like FRMMMerge in the last row. Form names are compared exactly.
    QTest::newRow("OPTQEPUT_8_tab10") << 10 << -1 << QStringLiteral("OPTQEPUT") << 8 << QStringLiteral("PX-Pictures") << QStringLiteral("UTPX") << QStringLiteral("FRMPictures");
    QTest::newRow("OPTQEPWP_0_tab11") << 11 << -1 << QStringLiteral("OPTQEPWP") << 0 << QStringLiteral("ED - Enter/edit Document") << QStringLiteral("WPED") << QStringLiteral("FRMWPED");
    QTest::newRow("OPTQEPWP_1_tab11") << 11 << -1 << QStringLiteral("OPTQEPWP") << 1 << QStringLiteral("EL - Enter/edit Distribution List") << QStringLiteral("WPDL") << QStringLiteral("FRMWPDL");
    QTest::newRow("OPTQEPWP_2_tab11") << 11 << -1 << QStringLiteral("OPTQEPWP") << 2 << QStringLiteral("ER - Enter/edit distribution Rule") << QStringLiteral("WPER") << QStringLiteral("FRMWPER");
    QTest::newRow("OPTQEPWP_3_tab11") << 11 << -1 << QStringLiteral("OPTQEPWP") << 3 << QStringLiteral("VF - View codes && Files") << QStringLiteral("WPVF") << QStringLiteral("FRMPRN6");
    QTest::newRow("OPTQEPWP_4_tab11") << 11 << -1 << QStringLiteral("OPTQEPWP") << 4 << QStringLiteral("PC - Print Codes") << QStringLiteral("WPPC") << QStringLiteral("FRMPRN1");
    QTest::newRow("OPTQEPWP_5_tab11") << 11 << -1 << QStringLiteral("OPTQEPWP") << 5 << QStringLiteral("PD - Print Documents") << QStringLiteral("WPPD") << QStringLiteral("FRMPRN6");
    QTest::newRow("OPTQEPWP_12_tab11") << 11 << -1 << QStringLiteral("OPTQEPWP") << 12 << QStringLiteral("MW-Merge with Word Document") << QStringLiteral("WPMW") << QStringLiteral("FRMMMerge");
}

// Each option sits on its tab with its caption, and Start stores its code and shows its screen.
void TestOptionTable::everyOption() {
    QFETCH(int, tab);
    QFETCH(int, subTab);
    QFETCH(QString, array);
    QFETCH(int, index);
    QFETCH(QString, caption);
    QFETCH(QString, code);
    QFETCH(QString, form);
    // The menu handed out may have served earlier rows and still carry their ticks. The row
    // therefore selects its own tab and option, and first checks that the previous row left the
    // menu visible.
    FRMQEP* m = m_rows.get(QTest::currentTestFunction());
    Sandbox& sb = m_rows.sandbox();
    // The log is shared with the rows before. Without this the count of one prompt for an option
    // without a screen would include theirs.
    sb.prompts.log.clear();
    QVERIFY(m && m->isVisible());
    QRadioButton* rb = m->option(array, index);
    // Stops the row before the null pointer is used, and names the missing button, for example
    // OPTQEPAL0.
    QVERIFY2(rb, qPrintable(array + QString::number(index)));
    QCOMPARE(rb->objectName(), QStringLiteral("%1_%2").arg(array).arg(index));
    QCOMPARE(rb->text(), caption);
    QVERIFY(isInside(rb, m->SSTQEP->widget(tab)));
    // Only tabs 0, 8 and 9 have inner tabs, held in SSTab3, SSTab1 and SSTab2. For the others
    // inner stays null and the subTab value of -1 is not used for this check.
    QTabWidget* inner = tab == 0 ? m->SSTab3 : tab == 8 ? m->SSTab1 : tab == 9 ? m->SSTab2 : nullptr;
    if (inner)
        QVERIFY(isInside(rb, inner->widget(subTab)));

    // The tab comes first, because Start looks at the tab on display. A tick made on a tab that is
    // not shown would not decide what runs.
    m->selectTab(tab, subTab);
    rb->click();
    // Makes sure that the click took effect. Otherwise Start could run another ticked option, and
    // the row would fail further down with a misleading form.
    QVERIFY(rb->isChecked());
    // The bill-message screen asks for a billing cycle in its load; here one is chosen.
    fakeLoads()[QStringLiteral("FRMBLEM")] = [](QepScreen*) { qep().CurrentFileName = QStringLiteral("1"); };
    // The dispatch is finished when click() returns, so the checks below need no wait.
    m->cmdmmst->click();

    // LUFN, ATCL and UTDV come this way. The return also matters because there is no screen for
    // the remaining steps to find and close.
    if (form.isEmpty()) {
        QVERIFY(shownScreens().isEmpty());
        QVERIFY(m->isVisible());
        QCOMPARE(sb.prompts.log.size(), 1); // what became of the option is said
        return;
    }
    // Exactly one entry: a screen left over from an earlier row, or opened twice, would fail here
    // before first() is compared.
    QCOMPARE(shownScreens().size(), 1);
    QCOMPARE(shownScreens().first().form, form);
    // The code as the fake screen recorded it, compared apart from the global one below. A
    // dispatcher that stored the code too late would pass the second check but not this one.
    QCOMPARE(shownScreens().first().optionCode, code);
    QCOMPARE(qep().OptionCode.str(), code);
    QVERIFY(!m->isVisible());
    QWidget* screen = ScreenRegistry::find(form);
    QVERIFY(screen && screen->isVisible());
    // Closes the screen the way a real one ends. This tests the way back and also gives the next
    // row the visible menu that it asks for.
    CloseFormToMenu(screen);
    QVERIFY(m->isVisible());
}

// What Start runs on each tab before the user has ticked anything. The default is often not the
// first option: attendance opens on ATEA, its index 2, and the permanent record on RCPT, its last.
// A changed default in the menu belongs here too.
void TestOptionTable::defaultTicks_data() {
    QTest::addColumn<int>("tab");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("form");
    // WPED on tab 0 can only come from OPTQEPWP 11, as index 0 of that array sits on tab 11. The
    // tab's default is thus not one of the alumni options.
    QTest::newRow("alumni: the document option out of view") << 0 << QStringLiteral("WPED") << QStringLiteral("FRMWPED");
    QTest::newRow("attendance") << 1 << QStringLiteral("ATEA") << QStringLiteral("FRMATEA");
    QTest::newRow("books") << 2 << QStringLiteral("BKPS") << QStringLiteral("FRMPRN4");
    QTest::newRow("detention") << 3 << QStringLiteral("DTAE") << QStringLiteral("FRMDETNEW");
    QTest::newRow("finance") << 4 << QStringLiteral("BLEP") << QStringLiteral("FRMBLEP");
    QTest::newRow("permanent record") << 5 << QStringLiteral("RCPT") << QStringLiteral("FRMPRN1");
    // There is no tick behind this row. The tab itself supplies both the code VIEW and the form.
    QTest::newRow("quick view") << 6 << QStringLiteral("VIEW") << QStringLiteral("FRMprn9");
    QTest::newRow("progress reports") << 7 << QStringLiteral("SPPP") << QStringLiteral("FRMPRN2");
    QTest::newRow("report cards") << 8 << QStringLiteral("PRPR") << QStringLiteral("FRMPRN2");
    QTest::newRow("schedules") << 9 << QStringLiteral("SCAR") << QStringLiteral("FRMSCAR");
    QTest::newRow("utilities") << 10 << QStringLiteral("UTCY") << QStringLiteral("FRMUTCY");
    QTest::newRow("word processing") << 11 << QStringLiteral("WPED") << QStringLiteral("FRMWPED");
}

// Start on each tab as the menu opens, with nothing chosen by the user.
void TestOptionTable::defaultTicks() {
    QFETCH(int, tab);
    QFETCH(QString, code);
    QFETCH(QString, form);
    Sandbox sb;
    setSchoolItems();
    // A fresh menu for each row, unlike everyOption: the shared one would bring ticks from earlier
    // clicks, and the defaults could no longer be seen.
    FRMQEP* m = loadMenu();
    // Without an inner tab named, as this test is about the tick and not about the part of the tab
    // on display.
    m->selectTab(tab);
    m->cmdmmst->click();
    QCOMPARE(shownScreens().size(), 1);
    QCOMPARE(shownScreens().first().form, form);
    QCOMPARE(shownScreens().first().optionCode, code);
    QVERIFY(!m->isVisible());
}

void TestOptionTable::quickViewTabStartsViewWhateverIsTicked() {
    Sandbox sb;
    setSchoolItems();
    FRMQEP* m = loadMenu();
    // Ticks the grades option on tab 8 first. If the dispatcher looked at that tick, it would open
    // FRMEEEG under EEEG and not the view.
    m->option(QStringLiteral("OPTQEPER"), 6)->click();
    setToolTipLabel(QStringLiteral("a tip"));
    m->selectTab(kQuickViewTab);
    m->cmdmmst->click();
    QCOMPARE(shownScreens().size(), 1);
    QCOMPARE(shownScreens().first().form, QStringLiteral("FRMprn9"));
    // The code has to be replaced as well as the screen chosen. A screen that reads OptionCode
    // would otherwise act for another option.
    QCOMPARE(qep().OptionCode.str(), QStringLiteral("VIEW"));
    QVERIFY(!m->isVisible());
    QCOMPARE(toolTipWindow().label(), QStringLiteral("a tip")); // the Quick view start leaves the tip
}

void TestOptionTable::tickOnAnotherSubTabRuns() {
    Sandbox sb;
    setSchoolItems();
    FRMQEP* m = loadMenu();
    // Print is on display for the click, then Edit is brought up with its own options unticked.
    // The ticks count for the whole of tab 8, so Start must find OPTQEPPR 5 and store PRPS
    // although its inner tab is hidden.
    m->selectTab(8, 2);
    m->option(QStringLiteral("OPTQEPPR"), 5)->click();
    m->selectTab(8, 1); // "Edit" displayed, the "Print" option ticked
    m->cmdmmst->click();
    QCOMPARE(shownScreens().size(), 1);
    QCOMPARE(shownScreens().first().optionCode, QStringLiteral("PRPS"));
}

void TestOptionTable::doubleClickOnSubTabHeaderRuns() {
    Sandbox sb;
    setSchoolItems();
    FRMQEP* m = loadMenu();
    m->selectTab(8, 2);
    // The option sits on inner tab 2 and the double click goes to the header of inner tab 0. The
    // header starts what is ticked on the outer tab, here PRPN, and not something from the page it
    // brings up.
    m->option(QStringLiteral("OPTQEPPR"), 8)->click();
    QTabBar* bar = m->SSTab1->tabBar();
    QCoreApplication::processEvents(); // lays out the tab just shown
    // The single click turns the page and the double click starts the option. The checks below ask
    // for both effects: index 0 on display, and one screen opened, not two.
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(0).center());
    QTest::mouseDClick(bar, Qt::LeftButton, {}, bar->tabRect(0).center());
    QCOMPARE(m->SSTab1->currentIndex(), 0);
    QCOMPARE(shownScreens().size(), 1);
    QCOMPARE(shownScreens().first().optionCode, QStringLiteral("PRPN"));
}

void TestOptionTable::doubleClickOnTabHeaderRuns() {
    Sandbox sb;
    setSchoolItems();
    FRMQEP* m = loadMenu();
    // The outer tabs are turned by push buttons and not by a tab bar, so the double click has to
    // be handled on the button itself.
    QPushButton* header = m->tabButtons[3];
    QTest::mouseClick(header, Qt::LeftButton);
    QCOMPARE(m->SSTQEP->currentIndex(), 3);
    QTest::mouseDClick(header, Qt::LeftButton);
    QCOMPARE(shownScreens().size(), 1);
    // Nothing was ticked by hand, so this is the detention tab's default, the same as in
    // defaultTicks_data.
    QCOMPARE(shownScreens().first().optionCode, QStringLiteral("DTAE"));
}

// Enter is a rule of the array, not of the tab. On tab 8 OPTQEPER starts and its neighbours
// OPTQEPPR and OPTQEPDB do not; on tab 9 OPTQEPSL starts and OPTQEPST does not. A new array needs
// its own row with the behaviour chosen for it.
void TestOptionTable::enterStartsOnlyOnArraysWithEnter_data() {
    QTest::addColumn<int>("tab");
    QTest::addColumn<int>("subTab");
    QTest::addColumn<QString>("array");
    QTest::addColumn<int>("index");
    QTest::addColumn<bool>("starts");
    QTest::newRow("OPTQEPER") << 8 << 1 << QStringLiteral("OPTQEPER") << 6 << true;
    QTest::newRow("OPTQEPPR") << 8 << 2 << QStringLiteral("OPTQEPPR") << 1 << false;
    QTest::newRow("OPTQEPDB") << 8 << 0 << QStringLiteral("OPTQEPDB") << 1 << false;
    QTest::newRow("optqeprc") << 5 << -1 << QStringLiteral("optqeprc") << 2 << false;
    QTest::newRow("OPTQEPST") << 9 << 2 << QStringLiteral("OPTQEPST") << 3 << false;
    QTest::newRow("OPTQEPSL") << 9 << 1 << QStringLiteral("OPTQEPSL") << 3 << true;
    QTest::newRow("OPTQEPAt") << 1 << -1 << QStringLiteral("OPTQEPAt") << 0 << true;
}

void TestOptionTable::enterStartsOnlyOnArraysWithEnter() {
    QFETCH(int, tab);
    QFETCH(int, subTab);
    QFETCH(QString, array);
    QFETCH(int, index);
    QFETCH(bool, starts);
    Sandbox sb;
    setSchoolItems();
    FRMQEP* m = loadMenu();
    m->selectTab(tab, subTab);
    QRadioButton* rb = m->option(array, index);
    rb->click();
    // The key goes to the option button, not to the Start button, so what is tested is the
    // option's own handling of Enter.
    QTest::keyClick(rb, Qt::Key_Return);
    QCOMPARE(shownScreens().size(), starts ? 1 : 0);
    // The menu must be gone exactly when a screen was started. This catches a menu that is hidden
    // although Enter did nothing.
    QCOMPARE(m->isVisible(), !starts);
}

void TestOptionTable::doubleClickOnOptionRuns() {
    Sandbox sb;
    setSchoolItems();
    FRMQEP* m = loadMenu();
    m->selectTab(8, 2);
    QRadioButton* rb = m->option(QStringLiteral("OPTQEPPR"), 3);
    // Eight pixels from the left edge lies on the round mark or the start of the caption. A radio
    // button takes clicks on its mark and text only, so the middle of a wide button with a short
    // caption could miss.
    QTest::mouseClick(rb, Qt::LeftButton, {}, QPoint(8, rb->height() / 2));
    QTest::mouseDClick(rb, Qt::LeftButton, {}, QPoint(8, rb->height() / 2));
    // A click and then a double click on the same option give one start. The single click must
    // only tick it.
    QCOMPARE(shownScreens().size(), 1);
    QCOMPARE(shownScreens().first().optionCode, QStringLiteral("PRPL"));
}

void TestOptionTable::rosterHidesMenuAfterItsLoad() {
    Sandbox sb;
    setSchoolItems();
    FRMQEP* m = loadMenu();
    m->selectTab(8, 1);
    // Index 5 is the student roster, EEER, the option whose screen is loaded while the menu still
    // stands.
    m->option(QStringLiteral("OPTQEPER"), 5)->click();
    m->cmdmmst->click();
    QCOMPARE(shownScreens().size(), 1);
    // The fake notes whether the menu was visible at the time of its load. The state afterwards
    // would not show the order, since the menu is hidden in the end for the roster as for the
    // others.
    QVERIFY(shownScreens().first().menuVisibleDuringLoad);
    QVERIFY(!m->isVisible());
    // Any other option hides the menu before its screen loads.
    CloseFormToMenu(ScreenRegistry::find(QStringLiteral("FRMEEER")));
    // The neighbouring grades option serves as the counterexample, so the test also fails if the
    // roster's exception is spread to other options. last() is read because the roster's showing
    // comes earlier in the list.
    m->option(QStringLiteral("OPTQEPER"), 6)->click();
    m->cmdmmst->click();
    QVERIFY(!shownScreens().last().menuVisibleDuringLoad);
}

void TestOptionTable::staleVerdictDoesNotWithdrawAlumniScreen() {
    Sandbox sb;
    setSchoolItems();
    FRMQEP* m = loadMenu();
    // A verdict left over from something earlier, set after the menu has loaded and before Start.
    // Only a verdict given during the alumni screen's own load may withdraw it, so this one must
    // have no effect.
    qep().ErrorVerdict = 99;
    m->selectTab(0, 0);
    m->option(QStringLiteral("OPTQEPAL"), 0)->click();
    m->cmdmmst->click();
    QWidget* alumni = ScreenRegistry::find(QStringLiteral("FRMALEA"));
    QVERIFY(alumni && alumni->isVisible());
    QVERIFY(!m->isVisible());
}

void TestOptionTable::alumniScreenThatGivesUpIsWithdrawn() {
    Sandbox sb;
    setSchoolItems();
    // The same value as in the test above, but raised inside the load. The two tests together fix
    // the moment at which the verdict counts.
    fakeLoads()[QStringLiteral("FRMALEA")] = [](QepScreen*) { qep().ErrorVerdict = 99; };
    FRMQEP* m = loadMenu();
    m->selectTab(0, 0);
    m->option(QStringLiteral("OPTQEPAL"), 0)->click();
    setToolTipLabel(QStringLiteral("a tip"));
    m->cmdmmst->click();
    // The screen was really opened and recorded before it was taken away again. The next checks
    // show that it has left the registry and that the menu is back.
    QCOMPARE(shownScreens().size(), 1);
    QVERIFY(!ScreenRegistry::find(QStringLiteral("FRMALEA")));
    QVERIFY(m->isVisible());
    // The code stays on the option that was tried. Unlike the start of an older program, a
    // withdrawn screen does not set it back to "Menu".
    QCOMPARE(qep().OptionCode.str(), QStringLiteral("ALEA"));
}

void TestOptionTable::billMessagesWithoutCycleCloseAtOnce() {
    Sandbox sb;
    setSchoolItems();
    // An empty CurrentFileName after the load means that no billing cycle was chosen. The load
    // runs inside Start, so the hook has to be in place before the click.
    fakeLoads()[QStringLiteral("FRMBLEM")] = [](QepScreen*) { qep().CurrentFileName.clear(); };
    FRMQEP* m = loadMenu();
    m->selectTab(4);
    m->option(QStringLiteral("OPTQEPBL"), 1)->click();
    m->cmdmmst->click();
    QVERIFY(!ScreenRegistry::find(QStringLiteral("FRMBLEM")));
    QVERIFY(m->isVisible());
    // With a cycle chosen the screen stays.
    fakeLoads()[QStringLiteral("FRMBLEM")] = [](QepScreen*) { qep().CurrentFileName = QStringLiteral("1"); };
    // The option is still ticked from the first try, so Start alone is enough. It also shows that
    // a withdrawn screen can be opened again from the same menu.
    m->cmdmmst->click();
    QWidget* blem = ScreenRegistry::find(QStringLiteral("FRMBLEM"));
    QVERIFY(blem && blem->isVisible());
    QVERIFY(!m->isVisible());
}

void TestOptionTable::olderProgramFallback_data() {
    QTest::addColumn<int>("tab");
    QTest::addColumn<int>("subTab");
    QTest::addColumn<QString>("program");
    QTest::newRow("report cards, Print") << 8 << 2 << QStringLiteral("QEPPR.EXE");
    QTest::newRow("report cards, Edit") << 8 << 1 << QStringLiteral("ZUZAR.EXE");
    QTest::newRow("schedules, Load") << 9 << 1 << QStringLiteral("QEPSL.EXE");
    QTest::newRow("alumni, Utilities") << 0 << 1 << QStringLiteral("QEPLU.EXE");
    QTest::newRow("attendance") << 1 << -1 << QStringLiteral("QEPAT.EXE");
    QTest::newRow("utilities") << 10 << -1 << QStringLiteral("QEPMM.EXE");
}

// Nothing of the tab ticked: the batch file, then the module's older program, the menu minimised.
void TestOptionTable::olderProgramFallback() {
    QFETCH(int, tab);
    QFETCH(int, subTab);
    QFETCH(QString, program);
    Sandbox sb;
    setSchoolItems();
    // Item 37 holds the program folder. It must be set after setSchoolItems and before loadMenu,
    // because the menu's load turns it into ProgramPath: "prog" becomes "prog\" with the closing
    // backslash that is checked below.
    qep().IdItems[37] = QStringLiteral("prog");
    writeMarkerProgram(sb.path(QStringLiteral("prog/tw2.bat")), QStringLiteral("tw2.ran"));
    // The program is found whatever the letter case of its name on disk.
    writeMarkerProgram(sb.path(QStringLiteral("prog/") + program.toLower()), QStringLiteral("older.ran"));
    FRMQEP* m = loadMenu();
    QCOMPARE(qep().ProgramPath, QStringLiteral("prog\\"));
    m->selectTab(tab, subTab);
    // The tick is looked up and not assumed, since the default differs from tab to tab and may lie
    // on another inner tab. For the schedules row, page 1 is on display while the default SCAR is
    // on page 0.
    const MenuOption* ticked = m->tickedOption(tab);
    QVERIFY(ticked);
    // A radio button in an exclusive group cannot be unticked by clicking it, so the helper clears
    // the group. The fallback is reached only when tickedOption finds nothing on the tab.
    untickGroupOf(m->option(QLatin1String(ticked->array), ticked->index));
    QVERIFY(!m->tickedOption(tab));
    m->cmdmmst->click();
    // The programs run as processes of their own and may still be busy when click() returns, so
    // their marks are waited for and not checked at once.
    QTRY_VERIFY(QFile::exists(sb.path(QStringLiteral("prog/tw2.ran"))));
    QTRY_VERIFY(QFile::exists(sb.path(QStringLiteral("prog/older.ran"))));
    // Minimised, not hidden as it is for a screen. No screen of this program is open to bring a
    // hidden menu back when the older program ends.
    QVERIFY(m->isMinimized());
    // No option was started, so the code has to name the menu and not one of the tab's options.
    QCOMPARE(qep().OptionCode.str(), QStringLiteral("Menu"));
    QVERIFY(shownScreens().isEmpty());
}

void TestOptionTable::fallbackWithMissingBatchFileKeepsMenu() {
    Sandbox sb;
    setSchoolItems();
    // The older program is there and could run; only tw2.bat is missing. If its mark appears, the
    // dispatcher went on after the failed first step.
    writeMarkerProgram(sb.path(QStringLiteral("QEPPR.EXE")), QStringLiteral("older.ran"));
    FRMQEP* m = loadMenu();
    m->selectTab(8, 2);
    // Option 0 is the tick that this tab opens with, PRPR in defaultTicks_data. Clearing its group
    // leaves nothing ticked and opens the way to the fallback.
    untickGroupOf(m->option(QStringLiteral("OPTQEPPR"), 0));
    m->cmdmmst->click();
    QCOMPARE(sb.prompts.log.size(), 1);
    QCOMPARE(sb.prompts.log.first().kind, QStringLiteral("error"));
    // The message has to name the file that is missing, so that the user can tell it from a
    // failure of the older program.
    QVERIFY(sb.prompts.log.first().text.contains(QStringLiteral("tw2.bat")));
    // The absence of a file cannot be waited for, so a fixed pause gives a program started by
    // mistake the time to leave its mark.
    QTest::qWait(100);
    QVERIFY(!QFile::exists(sb.path(QStringLiteral("older.ran"))));
    QVERIFY(m->isVisible());
    QVERIFY(!m->isMinimized());
}

// "DV" names another platform's program: the clear box of the options this version lacks,
// never a missing-file error, and never a program of that name run from the program folder.
void TestOptionTable::dosVersionIsNotPartOfThisVersion() {
    Sandbox sb;
    setSchoolItems();
    // QEPMM.EXE is the program that the fallback runs for this tab when nothing is ticked. Placing
    // it here makes a wrong turn into the fallback visible through its mark.
    writeMarkerProgram(sb.path(QStringLiteral("QEPMM.EXE")), QStringLiteral("mm.ran"));
    FRMQEP* m = loadMenu();
    m->selectTab(10);
    m->option(QStringLiteral("OPTQEPUT"), 6)->click();
    m->cmdmmst->click();
    QCOMPARE(sb.prompts.log.size(), 1);
    // A plain message, where the missing batch file above gives an error. The text is built around
    // the option's own caption, so a change to the caption changes this sentence as well.
    QCOMPARE(sb.prompts.log.first().kind, QStringLiteral("message"));
    QCOMPARE(sb.prompts.log.first().text, QStringLiteral("\"DV - use DOS Version\" is not part of this version of Quillmere."));
    QTest::qWait(100);
    QVERIFY(!QFile::exists(sb.path(QStringLiteral("mm.ran"))));
    QVERIFY(m->isVisible());
    QVERIFY(!m->isMinimized());
    // An option that cannot start leaves no code behind: UTDV must not stay in OptionCode while
    // the menu is in front.
    QCOMPARE(qep().OptionCode.str(), QStringLiteral("Menu"));
}

void TestOptionTable::screenThatClosesInItsLoadLeavesMenuShown() {
    Sandbox sb;
    setSchoolItems();
    // The screen ends itself during its load, while the dispatcher is still in the middle of the
    // start. The menu was already hidden by then, so the close brings it back, and the rest of the
    // start must not hide it again.
    fakeLoads()[QStringLiteral("FRMEEEG")] = [](QepScreen* s) { CloseFormToMenu(s); };
    FRMQEP* m = loadMenu();
    m->selectTab(8, 1);
    m->option(QStringLiteral("OPTQEPER"), 6)->click();
    m->cmdmmst->click();
    // The showing is recorded even though the screen closed itself, so the visible menu is the
    // result of a start and a return, not of a start that never happened.
    QCOMPARE(shownScreens().size(), 1);
    QVERIFY(m->isVisible());
}

// A screen that goes without CloseFormToMenu (as the auto-load screen's Exit does) must not
// leave the program with no window.
void TestOptionTable::screenLeftWithoutClosingProcedureBringsMenuBack() {
    Sandbox sb;
    setSchoolItems();
    FRMQEP* m = loadMenu();
    m->selectTab(9, 1);
    m->option(QStringLiteral("OPTQEPSL"), 0)->click();
    m->cmdmmst->click();
    QWidget* autoLoad = ScreenRegistry::find(QStringLiteral("FRMSLAL"));
    QVERIFY(autoLoad && autoLoad->isVisible());
    QVERIFY(!m->isVisible());
    // Only hidden, with no call of CloseFormToMenu. The dispatcher has to notice by itself that no
    // screen is left.
    autoLoad->hide();
    // The menu may come back a little after hide() returns, so the check is repeated until it
    // holds or the time runs out.
    QTRY_VERIFY(m->isVisible());
    // A screen that hides itself while it opens the next leaves that one in front.
    m->option(QStringLiteral("OPTQEPSL"), 1)->click();
    m->cmdmmst->click();
    QWidget* reset = ScreenRegistry::find(QStringLiteral("FRMSLRA"));
    // The next screen is shown before the first one hides, so at no moment is there a lack of
    // windows. In the other order this would be the case tested above, and the menu would be right
    // to return.
    QWidget* next = ScreenRegistry::show(QStringLiteral("FRMSLRM"));
    reset->hide();
    // Time for a delayed return of the menu to happen. Without the pause the last check could pass
    // merely because it came too early.
    QTest::qWait(50);
    QVERIFY(next->isVisible());
    QVERIFY(!m->isVisible());
}

// The variant that builds a full QApplication, which the menu and the fake screens need as
// widgets.
QTEST_MAIN(TestOptionTable)
#include "tst_option_table.moc"
