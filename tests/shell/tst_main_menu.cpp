// The main menu window: its load (base years, Quick View choices, restricted modes, the
// items it settles), its buttons and panels, Terminate's save-count rule, the tool tips and
// the videos.
#include "access_keys.h"
#include "menu_fixture.h"
#include "shell/control_panel.h"
#include "platform/settings_store.h"
#include "shell/dispatcher.h"
#include "shell/id_file.h"
#include "shell/option_table.h"
#include "shell/tool_tips.h"
#include "shell/videos.h"
#include <QAction>
#include <QCheckBox>
#include <QDesktopServices>
#include <QFileInfo>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QTimer>
#include <QMouseEvent>
#include <QPushButton>
#include <QUrl>

using namespace qm;
using namespace qm::test;

namespace {
// Records the files the desktop is asked to open.
class UrlRecorder : public QObject {
    Q_OBJECT
public:
    // Kept in the order of the requests. The tests also read its size, to see that one click asked
    // for one file and no more.
    QList<QUrl> opened;
public slots:
    // QDesktopServices calls this slot by its name "open", so the name and the single QUrl
    // argument must stay as they are.
    void open(const QUrl& url) { opened << url; }
};

// Counts the times the program was told to end. The list is static because the handler set once in
// initTestCase() and the tests both reach it, and init() empties it before each test.
QStringList& endCalls() {
    static QStringList l;
    return l;
}

// Moves the mouse over a spot of the widget that no child covers, its tab brought to the front.
void moveMouseOver(QWidget* w) {
    // Walks from the widget up to the window. A page of a QTabWidget lies inside an inner stack,
    // so the tab control is the page's grandparent and not its parent. Climbing the whole way
    // brings nested tabs forward too, the sub-tab as well as the tab around it.
    for (QWidget* p = w; p; p = p->parentWidget()) {
        if (auto* tabs = qobject_cast<QTabWidget*>(p->parentWidget() ? p->parentWidget()->parentWidget() : nullptr)) {
            const int i = tabs->indexOf(p);
            if (i >= 0)
                tabs->setCurrentIndex(i);
        }
    }
    // Lets the newly shown page be laid out first, because childAt() goes by the positions of the
    // children.
    QCoreApplication::processEvents();
    QPoint at(2, 2);
    // The search goes over a grid of every second pixel and stops at the first spot that belongs
    // to the widget itself. The inner break ends one row, and the outer condition then sees the
    // free spot and ends the search. If children cover the whole grid, the point stays at (2, 2).
    for (int y = 0; y < w->height() && w->childAt(at); y += 2)
        for (int x = 0; x < w->width(); x += 2)
            if (!w->childAt(QPoint(x, y))) {
                at = QPoint(x, y);
                break;
            }
    // The move is made by hand and sent straight to the widget, so the result does not depend on
    // where the real pointer stands.
    QMouseEvent move(QEvent::MouseMove, QPointF(at), w->mapToGlobal(QPointF(at)), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(w, &move);
}

// The window is not among its own children, so findChild() could not return it and it is handled
// by name. Other names are looked up in their exact letter case, and an unknown one gives null.
QWidget* controlNamed(FRMQEP* m, const QString& name) {
    return name == u"FRMQEP" ? m : m->findChild<QWidget*>(name);
}

// Everything a user or the program can see of the tabs' controls, one line a control.
QStringList tabsState(FRMQEP* m) {
    QStringList lines;
    for (QWidget* w : m->SSTQEP->findChildren<QWidget*>()) {
        // Widgets without a name are mostly Qt's own inner parts, which could not be matched from
        // one window to the next.
        if (w->objectName().isEmpty())
            continue;
        // The parts are strung together in a fixed order. For example, a ticked button captioned
        // 2026 that is enabled and not hidden gives "|2026xes" after its name and class, and then
        // its tip.
        QString line = w->objectName() + u' ' + QLatin1String(w->metaObject()->className());
        if (auto* b = qobject_cast<QAbstractButton*>(w))
            line += u'|' + b->text() + (b->isChecked() ? u'x' : u'-');
        if (auto* t = qobject_cast<QTabWidget*>(w))
            line += QStringLiteral("|tab %1").arg(t->currentIndex());
        // isHidden() is asked and not isVisible(): a control on a tab that lies behind is not
        // visible, yet nobody has hidden it, and the line must not depend on which tab is in
        // front.
        line += w->isEnabled() ? u'e' : u'd';
        line += w->isHidden() ? u'h' : u's';
        // An empty tip and no tip at all are different states. The first clears the label when the
        // mouse comes over the control and the second leaves the label alone, so the two are
        // written differently.
        const QVariant tip = w->property("qmTip");
        line += tip.isValid() ? QStringLiteral("|tip ") + tip.toString() : QStringLiteral("|no tip");
        lines << line;
    }
    // findChildren() follows the order in which the controls were made, and that is just what
    // differs between the two windows compared. Sorting by name takes it out. The current tab is
    // added afterwards, so it stands on the last line.
    lines.sort();
    lines << QStringLiteral("current %1").arg(m->SSTQEP->currentIndex());
    return lines;
}

// Turns one yes-or-no question, passed as a member function, into a digit for each box in the
// order of the list. For item 76 = "RSdp" it gives "111100" for isEnabled and "110000" for
// isChecked.
QString boxesState(const std::vector<QCheckBox*>& boxes, bool (QCheckBox::*test)() const) {
    QString s;
    for (QCheckBox* b : boxes)
        s += (b->*test)() ? u'1' : u'0';
    return s;
}
} // namespace

// Most tests build a Sandbox, set the items the menu will read, and only then load the menu, since
// the load is where the items take effect. The two tip tables instead share one menu over their
// rows through m_rows, and init() and cleanup() look at the name of the running test to decide
// which menus may stay.
class TestMainMenu : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        mapLineDrawFonts();
        registerShellScreens();
        // Fakes answer for the screens that the menu opens, and shownScreens() later tells which
        // of them was shown and under which option code.
        for (const char* f : {"FRMUTBK", "FRMprn9", "FrmDemo", "FRMATT", "FRMBILL", "FRMASP", "FRMBOOK", "FRMSTPRO",
                              "FRMEEEG", "FRMCOMMENTS"})
            registerFake(QLatin1String(f));
        // With this handler, ending the program is only noted down. Otherwise the first Terminate
        // or Exit would take the test run with it.
        setProgramEndHandler([] { endCalls() << QStringLiteral("end"); });
    }
    // Runs before each test and each data row. A menu kept for the rows of an earlier test is let
    // go here, once a test with another name begins.
    void init() {
        endCalls().clear();
        m_rows.releaseUnlessIn(QTest::currentTestFunction());
    }
    // In a test whose rows share a menu, only the other screens are closed and the menu stays for
    // the next row. Elsewhere nothing stays open, so each row loads a menu from its own items.
    void cleanup() {
        if (m_rows.sharedIn(QTest::currentTestFunction()))
            closeScreensKeepMenu();
        else
            closeAllScreens();
    }
    // After the last test no further init() comes to let go of a menu still held.
    void cleanupTestCase() { m_rows.release(); }

    // Qt Test runs these slots in the order they are declared. A slot ending in _data runs before
    // its test and only fills the table of rows.
    void loadSetsTheProgramState();
    void baseYearQuestion_data();
    void baseYearQuestion();
    void baseYearAnswerWritesIdFileInStartFolder();
    void yearCaptions_data();
    void yearCaptions();
    void yearButtonsSetTheirModuleCode();
    void billablePeriods_data();
    void billablePeriods();
    void pictureFileType_data();
    void pictureFileType();
    void windowState_data();
    void windowState();
    void quickViewBoxes_data();
    void quickViewBoxes();
    void restrictedModes_data();
    void restrictedModes();
    void showHelpSetting_data();
    void showHelpSetting();
    void terminateBySaveCount_data();
    void terminateBySaveCount();
    void terminateOnThe15thRemindsFirst();
    void closeBoxRunsTerminate_data();
    void closeBoxRunsTerminate();
    void exitEndsWithoutTerminate();
    void hiddenMenuClosedAsProgramEndsDoesNotTerminate();
    void panelButtons_data();
    void panelButtons();
    void backupButton();
    void quickViewButtonLeavesMenuToItsScreen();
    void helpDemoHidesMenu();
    void helpMenusSayNoHelpInstalled();
    void aboutBox();
    void optionTips_data();
    void optionTips();
    void controlTips_data();
    void controlTips();
    void controlsWithoutTipLeaveIt_data();
    void controlsWithoutTipLeaveIt();
    void closingScreenClearsTip();
    void tipShowsAfterDelayWhenTipsOn();
    void blankAlumniOptionsOutOfView();
    void viewVideo_data();
    void viewVideo();
    void topicButtonPlaysItsVideo();
    void missingVideoIsReported();
    void accessKeys_data();
    void accessKeys();
    void enterPressesTheFocusedButton();
    void logoWorksUnderMenu();
    void onlyTheTabOnViewIsMadeBeforeTheFirstPaint_data();
    void onlyTheTabOnViewIsMadeBeforeTheFirstPaint();
    void tabsMadeLaterMatchTabsMadeBeforeTheLoad_data();
    void tabsMadeLaterMatchTabsMadeBeforeTheLoad();
    void aTabNotMadeYetWorksAtOnce();

private:
    // Holds the menu that optionTips() and controlTips() use again from row to row.
    RowMenu m_rows;
};

void TestMainMenu::loadSetsTheProgramState() {
    Sandbox sb;
    setSchoolItems();
    // The two values are left over on purpose, as if from earlier work, so that the zeros checked
    // below must come from the load.
    qep().ReturnMenu = 3;
    qep().ErrorVerdict = 70;
    // Items 38 and 55 show both rules for folder items: one that begins with a blank means the
    // current folder and gives an empty path, while "bills" gets its closing backslash.
    qep().IdItems[38] = QStringLiteral(" data");
    qep().IdItems[55] = QStringLiteral("bills");
    QVERIFY(QDir().mkpath(sb.path(QStringLiteral("bills")))); // a folder item naming no folder is said at start
    FRMQEP* m = loadMenu();
    QVERIFY(m && m->isVisible());
    ProgramState& s = qep();
    QCOMPARE(m->windowTitle(), QStringLiteral("Quillmere - Larchmont Test Academy"));
    QCOMPARE(s.OptionCode.str(), QStringLiteral("Menu"));
    QCOMPARE(s.ReturnMenu, int16_t(0));
    QCOMPARE(s.ErrorVerdict, int16_t(0));
    QCOMPARE(s.HelpFileName, QStringLiteral("QEPHELP.HLP"));
    QCOMPARE(s.CurrentYearCode.str(), QStringLiteral("26"));
    QCOMPARE(s.DataPath, QString()); // an item beginning with a blank: the current folder
    QCOMPARE(s.BillsPath, QStringLiteral("bills\\"));
    QCOMPARE(s.LineDrawFont, QStringLiteral("Terminal"));
    // The menu opens on tab 1, with the sub-tabs there on their second page.
    QCOMPARE(m->SSTQEP->currentIndex(), 1);
    QCOMPARE(m->SSTab1->currentIndex(), 1);
    QVERIFY(m->SSTQEP->isVisible());
    // The option lies on a tab that is not in front, so isVisible() would be false in any case.
    // Only isHidden() tells whether the load took it out.
    QVERIFY(!m->option(QStringLiteral("OPTQEPUT"), 8)->isHidden());
    // A normal start asks and reports nothing. If something was said after all, its text appears
    // in the failure.
    QVERIFY2(sb.prompts.log.isEmpty(), qPrintable(sb.prompts.texts().join(u'|')));
}

void TestMainMenu::baseYearQuestion_data() {
    QTest::addColumn<QString>("year1");
    QTest::addColumn<QString>("year2");
    // An answer of 0 means that none is queued, so the question takes its default.
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<QString>("expected1");
    QTest::addColumn<QString>("expected2");
    QTest::addColumn<bool>("rewritten");
    QTest::newRow("at the base years: no question") << "26" << "27" << 0 << false << "26" << "27" << false;
    QTest::newRow("answer No: nothing changes") << "25" << "26" << int(MsgNo) << true << "25" << "26" << false;
    QTest::newRow("answer Yes: back to the base years") << "25" << "26" << int(MsgYes) << true << "26" << "27" << true;
    // Both years are compared with the base years: 26 matches, but 28 instead of 27 is enough to
    // bring up the question.
    QTest::newRow("only year 2 differs") << "26" << "28" << int(MsgYes) << true << "26" << "27" << true;
    QTest::newRow("no answer: No is the default") << "27" << "28" << 0 << true << "27" << "28" << false;
}

void TestMainMenu::baseYearQuestion() {
    QFETCH(QString, year1);
    QFETCH(QString, year2);
    QFETCH(int, answer);
    QFETCH(bool, asked);
    QFETCH(QString, expected1);
    QFETCH(QString, expected2);
    QFETCH(bool, rewritten);
    Sandbox sb;
    setSchoolItems();
    qep().IdItems[3] = year1;
    qep().IdItems[4] = year2;
    // The alumni year comes from item 9 and has no part in the question. A value of its own shows
    // that neither answer touches it.
    qep().IdItems[9] = QStringLiteral("19");
    // The file has to be there before the load, and its bytes are kept so that an answer of No can
    // be shown to leave it alone.
    writeIdFile(sb.path(QStringLiteral("QEP.DAT")), qep().IdItems);
    const QByteArray before = sb.readBytes(QStringLiteral("QEP.DAT"));
    if (answer)
        sb.prompts.answer(answer);
    FRMQEP* m = loadMenu();
    // The number of prompts is checked in the quiet rows as well, so a question too many fails
    // there.
    QCOMPARE(sb.prompts.log.size(), asked ? 1 : 0);
    if (asked) {
        QCOMPARE(sb.prompts.log.first().title, QStringLiteral("QEP - Initialization"));
        QCOMPARE(sb.prompts.log.first().text,
                 QStringLiteral("Your base years are '26 - '27\nYou are currently set to '%1 - '%2\n"
                                "Would you like to return to your base years?")
                     .arg(year1, year2));
    }
    QCOMPARE(qep().IdItems[3], expected1);
    QCOMPARE(qep().IdItems[4], expected2);
    const IdFileContents onDisk = readIdFile(sb.path(QStringLiteral("QEP.DAT")));
    QCOMPARE(onDisk.linesRead, 150);
    // After Yes the file holds the base years, and otherwise the years it was written with, even
    // though the same values are also in the running program.
    QCOMPARE(onDisk.items[3], rewritten ? expected1 : year1);
    QCOMPARE(onDisk.items[4], rewritten ? expected2 : year2);
    // Comparing bytes is stricter than comparing items: a rewrite that changed only the line ends
    // or the spacing would show up too.
    if (!rewritten)
        QCOMPARE(sb.readBytes(QStringLiteral("QEP.DAT")), before);
    // The one ID file is rewritten, whatever the letter case of the name written.
    const QStringList idFiles = QDir(sb.path()).entryList({QStringLiteral("qep.dat")}, QDir::Files);
    // The filter takes any letter case, so a second file named qep.dat beside QEP.DAT would be
    // listed as well and fail the comparison.
    QCOMPARE(idFiles, QStringList{QStringLiteral("QEP.DAT")});
    // The captions and all four module years follow the items as they now stand.
    ProgramState& s = qep();
    QCOMPARE(m->optrcyr1->text(), QStringLiteral("20") + expected1);
    QCOMPARE(m->Optscyr2->text(), QStringLiteral("20") + expected2);
    QCOMPARE(s.ReportCardYearCode.str(), expected1);
    QCOMPARE(s.BooksYearCode.str(), expected1);
    QCOMPARE(s.DocumentsYearCode.str(), expected1);
    // Scheduling follows the second year because the menu opens with Optscyr2 ticked, while the
    // other three modules start on the first year.
    QCOMPARE(s.SchedulingYearCode.str(), expected2);
    QCOMPARE(s.CurrentYearCode.str(), expected1);
    QCOMPARE(s.AlumniYearCode.str(), QStringLiteral("19"));
}

void TestMainMenu::baseYearAnswerWritesIdFileInStartFolder() {
    Sandbox sb;
    setSchoolItems(); // the sample school's items, no QEP.DAT of the school's own
    // Year 24 differs from the base year 26, which brings up the question. The Yes then has no
    // file to change and has to create one from the running items.
    qep().IdItems[3] = QStringLiteral("24");
    sb.prompts.answer(int(MsgYes));
    loadMenu();
    QVERIFY(QFile::exists(sb.path(QStringLiteral("qep.dat"))));
    QCOMPARE(readIdFile(sb.path(QStringLiteral("qep.dat"))).items[3], QStringLiteral("26"));
}

void TestMainMenu::yearCaptions_data() {
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("caption");
    // The century turns between 70 and 71: "70" reads 2070 and "71" reads 1971. An item that is no
    // number counts as low and simply gets "20" in front.
    QTest::newRow("98") << "98" << "1998";
    QTest::newRow("05") << "05" << "2005";
    QTest::newRow("70") << "70" << "2070";
    QTest::newRow("71") << "71" << "1971";
    QTest::newRow("no number") << "ab" << "20ab";
}

void TestMainMenu::yearCaptions() {
    QFETCH(QString, item);
    QFETCH(QString, caption);
    Sandbox sb;
    setSchoolItems();
    auto& it = qep().IdItems;
    // The current and base years are given the same text, so the load finds no difference and asks
    // nothing.
    it[3] = it[46] = item;
    it[4] = it[47] = QStringLiteral("71");
    FRMQEP* m = loadMenu();
    // The four modules have buttons of their own but show the same two years, so the whole set of
    // captions is checked.
    for (QRadioButton* b : {m->OPTBKYR1, m->optrcyr1, m->optscyr1, m->OPTWPYR1})
        QCOMPARE(b->text(), caption);
    for (QRadioButton* b : {m->OPTBKYR2, m->optrcyr2, m->Optscyr2, m->OPTWPYR2})
        QCOMPARE(b->text(), QStringLiteral("1971"));
}

void TestMainMenu::yearButtonsSetTheirModuleCode() {
    Sandbox sb;
    setSchoolItems();
    FRMQEP* m = loadMenu();
    ProgramState& s = qep();
    // As the menu opens, only the schedules take the second year.
    QVERIFY(m->optrcyr1->isChecked() && m->OPTBKYR1->isChecked() && m->OPTWPYR1->isChecked());
    QVERIFY(m->Optscyr2->isChecked());
    // A click changes the code of its own module only, as the books code still standing at 26
    // shows.
    m->optrcyr2->click();
    QCOMPARE(s.ReportCardYearCode.str(), QStringLiteral("27"));
    QCOMPARE(s.BooksYearCode.str(), QStringLiteral("26"));
    m->optscyr1->click();
    QCOMPARE(s.SchedulingYearCode.str(), QStringLiteral("26"));
    m->OPTBKYR2->click();
    m->OPTWPYR2->click();
    QCOMPARE(s.BooksYearCode.str(), QStringLiteral("27"));
    QCOMPARE(s.DocumentsYearCode.str(), QStringLiteral("27"));
    // A panel that recomputes the codes reads the buttons as they stand.
    s.ReportCardYearCode = QStringLiteral("xx");
    // The code is spoiled first, so the 27 checked next can only have been worked out anew from
    // the ticked button.
    setModuleYearCodesFromMenu();
    QCOMPARE(s.ReportCardYearCode.str(), QStringLiteral("27"));
    QCOMPARE(s.SchedulingYearCode.str(), QStringLiteral("26"));
}

// Whatever does not come to a number above zero is replaced by 4 in the item itself, so code that
// reads item 59 later finds a usable number.
void TestMainMenu::billablePeriods_data() {
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("expected");
    QTest::newRow("empty") << "" << "4";
    QTest::newRow("0") << "0" << "4";
    QTest::newRow("-2") << "-2" << "4";
    QTest::newRow("letters") << "ab" << "4";
    QTest::newRow("3") << "3" << "3";
}

void TestMainMenu::billablePeriods() {
    QFETCH(QString, item);
    QFETCH(QString, expected);
    Sandbox sb;
    setSchoolItems();
    qep().IdItems[59] = item;
    loadMenu();
    QCOMPARE(qep().IdItems[59], expected);
}

// The blank rows mark a limit: up to three blanks count as no entry and give JPG, but four blanks
// are kept as they stand. A plain trim in the load would change that last row. Letter case is kept
// too, as "gif" shows.
void TestMainMenu::pictureFileType_data() {
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("expected");
    QTest::newRow("empty") << "" << "JPG";
    QTest::newRow("one blank") << " " << "JPG";
    QTest::newRow("three blanks") << "   " << "JPG";
    QTest::newRow("gif") << "gif" << "gif";
    QTest::newRow("four blanks") << "    " << "    ";
}

void TestMainMenu::pictureFileType() {
    QFETCH(QString, item);
    QFETCH(QString, expected);
    Sandbox sb;
    setSchoolItems();
    qep().IdItems[81] = item;
    loadMenu();
    QCOMPARE(qep().PictureFileType, expected);
}

// The item uses 0 for normal, 1 for minimized and 2 for maximized. An empty or unknown value such
// as 7 falls back to normal.
void TestMainMenu::windowState_data() {
    QTest::addColumn<QString>("item");
    QTest::addColumn<int>("state");
    QTest::newRow("empty") << "" << int(Qt::WindowNoState);
    QTest::newRow("0") << "0" << int(Qt::WindowNoState);
    QTest::newRow("2") << "2" << int(Qt::WindowMaximized);
    QTest::newRow("1") << "1" << int(Qt::WindowMinimized);
    QTest::newRow("out of range: normal") << "7" << int(Qt::WindowNoState);
}

void TestMainMenu::windowState() {
    QFETCH(QString, item);
    QFETCH(int, state);
    Sandbox sb;
    setSchoolItems();
    qep().IdItems[74] = item;
    FRMQEP* m = loadMenu();
    // The window state can carry other flags as well, such as the one for the active window, so
    // only the two that the item controls are compared.
    QCOMPARE(int(m->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized)), state);
}

// Each digit stands for one box. A capital letter offers its box ticked and a small one offers it
// unticked. When both are given, as in "Rr", the box stays unticked. A blank item offers Data
// alone, whereas an item of unknown letters offers nothing.
void TestMainMenu::quickViewBoxes_data() {
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("enabled"); // Report Card, Schedule, Data, Progress Report, Billing, Detention
    QTest::addColumn<QString>("ticked");
    QTest::newRow("empty: data alone, ticked") << "" << "001000" << "001000";
    QTest::newRow("one blank: the same") << " " << "001000" << "001000";
    QTest::newRow("R, S, d, p") << "RSdp" << "111100" << "110000";
    QTest::newRow("R and r: offered unticked") << "Rr" << "100000" << "000000";
    QTest::newRow("all capitals") << "BDPRST" << "111111" << "111111";
    QTest::newRow("all small") << "bdprst" << "111111" << "000000";
    QTest::newRow("other letters only") << "xyz" << "000000" << "000000";
    QTest::newRow("sample school") << "RSDpbt" << "111111" << "111000";
}

void TestMainMenu::quickViewBoxes() {
    QFETCH(QString, item);
    QFETCH(QString, enabled);
    QFETCH(QString, ticked);
    Sandbox sb;
    setSchoolItems();
    qep().IdItems[76] = item;
    FRMQEP* m = loadMenu();
    // The size comes first because the digit strings below mean something only if there are six
    // boxes in the expected order.
    QCOMPARE(m->SSCincl.size(), size_t(6));
    QCOMPARE(boxesState(m->SSCincl, &QCheckBox::isEnabled), enabled);
    QCOMPARE(boxesState(m->SSCincl, &QCheckBox::isChecked), ticked);
}

// Only the capitals D and A restrict the menu, and they may stand anywhere in the item, as "xAy"
// shows. With both present detention wins, so "AD" opens tab 3.
void TestMainMenu::restrictedModes_data() {
    QTest::addColumn<QString>("item");
    QTest::addColumn<int>("tab");
    QTest::addColumn<bool>("restricted");
    QTest::addColumn<bool>("documentsInView");
    QTest::newRow("none") << "" << 1 << false << false;
    QTest::newRow("D: detention only") << "D" << 3 << true << false;
    QTest::newRow("A: alumni only") << "A" << 0 << true << true;
    QTest::newRow("D and A: detention") << "AD" << 3 << true << false;
    QTest::newRow("small d: none") << "d" << 1 << false << false;
    QTest::newRow("small a: none") << "a" << 1 << false << false;
    QTest::newRow("A among others") << "xAy" << 0 << true << true;
}

void TestMainMenu::restrictedModes() {
    QFETCH(QString, item);
    QFETCH(int, tab);
    QFETCH(bool, restricted);
    QFETCH(bool, documentsInView);
    Sandbox sb;
    setSchoolItems();
    qep().IdItems[80] = item;
    FRMQEP* m = loadMenu();
    QCOMPARE(m->SSTQEP->currentIndex(), tab);
    QCOMPARE(m->tabHeader->isHidden(), restricted);
    QCOMPARE(m->CHKHelp->isHidden(), restricted);
    // The document options on the alumni tab come into view only in the alumni mode, where the
    // documents module itself cannot be reached.
    QCOMPARE(m->alumniDocuments->isHidden(), !documentsInView);
    for (int t = 0; t < kMenuTabCount; ++t) {
        // The tabs of the tab control are disabled as well as the header buttons, because the
        // control has its own keys for changing tabs and these do not pass through the buttons.
        QCOMPARE(m->SSTQEP->isTabEnabled(t), !restricted || t == tab);
        QCOMPARE(m->tabButtons[size_t(t)]->isEnabled(), !restricted);
    }
    // The access keys of the tab headers, and Ctrl+Tab, reach another module only when not restricted.
    QApplication::setActiveWindow(m);
    QVERIFY(QTest::qWaitForWindowActive(m));
    // Picks a tab that is not the current one: tab 1 when the alumni tab is in front, and
    // otherwise tab 0. Alt+L leads to tab 0 and Alt+A to tab 1.
    const int other = tab == 0 ? 1 : 0;
    QTest::keyClick(m, other == 0 ? Qt::Key_L : Qt::Key_A, Qt::AltModifier);
    if (restricted) {
        // An access key works with a short delay. Checked at once, the tab would still be the old
        // one even if the key were about to change it, so the test waits before it says that
        // nothing happened.
        QTest::qWait(300);
        QCOMPARE(m->SSTQEP->currentIndex(), tab);
    } else {
        QTRY_COMPARE(m->SSTQEP->currentIndex(), other);
    }
    if (restricted) {
        // Ctrl+Tab goes to the tab control itself, which would move on to the next enabled tab if
        // there were one.
        QTest::keyClick(m->SSTQEP, Qt::Key_Tab, Qt::ControlModifier);
        QCOMPARE(m->SSTQEP->currentIndex(), tab);
    }
}

void TestMainMenu::showHelpSetting_data() {
    // The dash cannot be mistaken for a stored value in these rows, and it serves below as the
    // default that shows the setting is still missing.
    QTest::addColumn<QString>("stored"); // "-" for no setting
    QTest::addColumn<bool>("ticked");
    QTest::newRow("no setting: ticked") << "-" << true;
    QTest::newRow("True") << "True" << true;
    QTest::newRow("False") << "False" << false;
    QTest::newRow("0") << "0" << false;
    QTest::newRow("not a truth value: ticked") << "maybe" << true;
}

void TestMainMenu::showHelpSetting() {
    QFETCH(QString, stored);
    QFETCH(bool, ticked);
    Sandbox sb;
    setSchoolItems();
    if (stored != u"-")
        SaveSetting(QStringLiteral("Controls"), QStringLiteral("Show_Help"), stored);
    FRMQEP* m = loadMenu();
    QCOMPARE(m->CHKHelp->isChecked(), ticked);
    // These are the controls that the help box governs. Each of them must follow it, both at the
    // load and after a click.
    const QList<QWidget*> helps{m->SSCMM, m->SSCATSM, m->SSCATOV, m->SSCATHB, m->SSPBL3, m->SSPBK3, m->SSPSP3,
                                m->SSPUT2, m->SSPWP3, m->SSCCtrl, m->SSPQV1, m->SSCUTOV};
    for (QWidget* w : helps)
        QCOMPARE(w->isHidden(), !ticked);
    QVERIFY(m->SSPRC3->isHidden()); // the permanent-record panel never shows
    QVERIFY(!m->Command1->isHidden()); // "After School Program" is no help control
    // One click reverses the box, so the expected state in the second loop is the opposite of the
    // one in the first.
    m->CHKHelp->click();
    for (QWidget* w : helps)
        QCOMPARE(w->isHidden(), ticked);
    QVERIFY(m->SSPRC3->isHidden());
    // The box changes this run only.
    QCOMPARE(GetSetting(QStringLiteral("Controls"), QStringLiteral("Show_Help"), QStringLiteral("-")), stored);
}

// The limit lies between 25 and 26: above 25 saves Terminate opens the backup instead of ending. A
// visit to the backup, marked by -1, lifts the rule. Text that is no number, or a count too large
// for 16 bits such as 70000, is treated as no count and ends the program.
void TestMainMenu::terminateBySaveCount_data() {
    QTest::addColumn<QString>("count"); // "-" for no setting
    QTest::addColumn<int>("backupDone");
    QTest::addColumn<bool>("ends");
    QTest::newRow("25 ends") << "25" << 0 << true;
    QTest::newRow("26 opens the backup") << "26" << 0 << false;
    QTest::newRow("no count ends") << "-" << 0 << true;
    QTest::newRow("40 after a backup visit ends") << "40" << -1 << true;
    QTest::newRow("40 opens the backup") << "40" << 0 << false;
    QTest::newRow("not a number ends") << "many" << 0 << true;
    QTest::newRow("beyond 16 bits ends") << "70000" << 0 << true;
}

void TestMainMenu::terminateBySaveCount() {
    QFETCH(QString, count);
    QFETCH(int, backupDone);
    QFETCH(bool, ends);
    Sandbox sb;
    setSchoolItems();
    if (count != u"-")
        SaveSetting(QStringLiteral("Saves"), QStringLiteral("Count"), count);
    // Set before the load, so the row with 40 saves also shows that loading the menu leaves the
    // mark in place.
    qep().BackupDone = int16_t(backupDone);
    FRMQEP* m = loadMenu();
    // The pointer turns null if the menu is deleted, which makes it possible to ask below whether
    // the menu still exists without touching freed memory.
    QPointer<FRMQEP> guard(m);
    // The date is passed in, so the outcome does not depend on the day of the test run. The 10th
    // keeps the reminder of the 15th out of it.
    m->terminate(QDate(2026, 3, 10));
    QCOMPARE(endCalls().size(), ends ? 1 : 0);
    QWidget* backup = ScreenRegistry::find(QStringLiteral("FRMUTBK"));
    if (ends) {
        QVERIFY(!ScreenRegistry::find(QStringLiteral("FRMQEP"))); // the menu was unloaded
        QVERIFY(!backup);
        QCOMPARE(qep().OptionCode.str(), QStringLiteral("Menu"));
    } else {
        QVERIFY(backup && backup->isVisible());
        // The menu is only hidden here and not unloaded, since the backup screen returns to this
        // same window.
        QVERIFY(guard && !guard->isVisible());
        QCOMPARE(qep().OptionCode.str(), QStringLiteral("UTBK"));
        // The backup screen brings the menu back; a later Terminate tests again.
        CloseFormToMenu(backup);
        QVERIFY(guard->isVisible());
    }
}

void TestMainMenu::terminateOnThe15thRemindsFirst() {
    Sandbox sb;
    setSchoolItems();
    // A count of 30 is over the limit, so the backup has to follow the reminder and the order of
    // the two can be seen.
    SaveSetting(QStringLiteral("Saves"), QStringLiteral("Count"), QStringLiteral("30"));
    FRMQEP* m = loadMenu();
    m->terminate(QDate(2026, 5, 15));
    QVERIFY(!sb.prompts.log.isEmpty());
    QCOMPARE(sb.prompts.log.first().title, QStringLiteral("QEP"));
    QVERIFY(ScreenRegistry::find(QStringLiteral("FRMUTBK")));
    // The reminder is a message and not a screen, so the backup is the only screen shown.
    QCOMPARE(shownScreens().size(), 1);
}

void TestMainMenu::closeBoxRunsTerminate_data() {
    QTest::addColumn<QString>("count");
    QTest::addColumn<bool>("ends");
    QTest::newRow("25") << "25" << true;
    QTest::newRow("26") << "26" << false;
}

void TestMainMenu::closeBoxRunsTerminate() {
    QFETCH(QString, count);
    QFETCH(bool, ends);
    Sandbox sb;
    setSchoolItems();
    // The two counts lie on either side of the limit, as for Terminate, to show that the close box
    // goes by the same rule.
    SaveSetting(QStringLiteral("Saves"), QStringLiteral("Count"), count);
    FRMQEP* m = loadMenu();
    m->close(); // as the close box does
    QCOMPARE(endCalls().size(), ends ? 1 : 0);
    // The window is gone in both rows. This differs from calling terminate() directly, where a
    // count over the limit keeps the menu hidden in the background.
    QVERIFY(!ScreenRegistry::find(QStringLiteral("FRMQEP"))); // never cancelled
    if (!ends) {
        QWidget* backup = ScreenRegistry::find(QStringLiteral("FRMUTBK"));
        QVERIFY(backup && backup->isVisible());
        // Leaving the backup screen loads the menu afresh.
        CloseFormToMenu(backup);
        // The old window no longer exists, so menu() must find a new one, loaded when the backup
        // screen closed.
        QVERIFY(menu() && menu()->isVisible());
        QCOMPARE(qep().OptionCode.str(), QStringLiteral("Menu"));
    }
}

void TestMainMenu::exitEndsWithoutTerminate() {
    Sandbox sb;
    setSchoolItems();
    // With 99 saves Terminate would go to the backup. Exit pays no heed to the count, and since it
    // ends without unloading, the menu is still in the registry afterwards.
    SaveSetting(QStringLiteral("Saves"), QStringLiteral("Count"), QStringLiteral("99"));
    FRMQEP* m = loadMenu();
    m->mnuexit->trigger();
    QCOMPARE(endCalls().size(), 1);
    QVERIFY(ScreenRegistry::find(QStringLiteral("FRMQEP"))); // no unload ran
    QVERIFY(!ScreenRegistry::find(QStringLiteral("FRMUTBK")));
}

// The platform closes every window, hidden ones too, as the program ends (the launcher's Exit):
// that is no click on the menu's close box.
void TestMainMenu::hiddenMenuClosedAsProgramEndsDoesNotTerminate() {
    Sandbox sb;
    setSchoolItems();
    SaveSetting(QStringLiteral("Saves"), QStringLiteral("Count"), QStringLiteral("30"));
    FRMQEP* m = loadMenu();
    // Hiding first is what sets this apart from a click on the close box: the same close() on a
    // visible menu with 30 saves would open the backup.
    m->hide();
    m->close();
    QVERIFY(endCalls().isEmpty());
    QVERIFY(!ScreenRegistry::find(QStringLiteral("FRMUTBK")));
    QVERIFY(sb.prompts.log.isEmpty());
}

// Each panel has its own number in ReturnMenu, which stays set while the panel is current and
// tells a closing screen where to go back to.
void TestMainMenu::panelButtons_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("tab");
    QTest::addColumn<int>("returnMenu");
    QTest::addColumn<QString>("panel");
    QTest::newRow("attendance") << "SSCATSM" << 1 << 1 << "FRMATT";
    QTest::newRow("billing") << "SSCommand2" << 4 << 2 << "FRMBILL";
    QTest::newRow("after school") << "Command1" << 10 << 3 << "FRMASP";
    QTest::newRow("books") << "SSCBKSM" << 2 << 4 << "FRMBOOK";
    QTest::newRow("progress reports") << "SSCSPSM" << 7 << 6 << "FRMSTPRO";
}

void TestMainMenu::panelButtons() {
    QFETCH(QString, button);
    QFETCH(int, tab);
    QFETCH(int, returnMenu);
    QFETCH(QString, panel);
    Sandbox sb;
    setSchoolItems();
    FRMQEP* m = loadMenu();
    // The button must be on the tab in front, both to exist for findChild() and to be visible as
    // for a user.
    m->selectTab(tab);
    auto* b = m->findChild<QPushButton*>(button);
    QVERIFY(b && b->isVisible());
    b->click();
    QCOMPARE(qep().ReturnMenu, int16_t(returnMenu));
    QCOMPARE(shownScreens().size(), 1);
    QCOMPARE(shownScreens().first().form, panel);
    QVERIFY(m->isVisible()); // the panel hides the menu in its own load, where it does
    // A screen closing while the panel is current returns to the panel.
    QWidget* p = ScreenRegistry::find(panel);
    // With the panel hidden first, its being visible at the end can only come from
    // CloseFormToMenu().
    p->hide();
    // The grades screen stands for any screen opened from the panel. What matters is that the menu
    // number is still set when it closes.
    ScreenRegistry::show(QStringLiteral("FRMEEEG"));
    CloseFormToMenu(ScreenRegistry::find(QStringLiteral("FRMEEEG")));
    QVERIFY(p->isVisible());
}

void TestMainMenu::backupButton() {
    Sandbox sb;
    setSchoolItems();
    FRMQEP* m = loadMenu();
    // A tip is put up by hand, so that the empty label at the end proves it was cleared on leaving
    // the menu.
    setToolTipLabel(QStringLiteral("a tip"));
    m->CMDBackup->click();
    QCOMPARE(shownScreens().size(), 1);
    QCOMPARE(shownScreens().first().form, QStringLiteral("FRMUTBK"));
    // The button gives the same option code that Terminate gives when it sends the user to the
    // backup.
    QCOMPARE(shownScreens().first().optionCode, QStringLiteral("UTBK"));
    QVERIFY(!m->isVisible());
    QCOMPARE(toolTipWindow().label(), QString());
}

void TestMainMenu::quickViewButtonLeavesMenuToItsScreen() {
    Sandbox sb;
    setSchoolItems();
    FRMQEP* m = loadMenu();
    m->selectTab(3);
    m->cmdqv->click();
    QCOMPARE(shownScreens().size(), 1);
    QCOMPARE(shownScreens().first().form, QStringLiteral("FRMprn9"));
    QCOMPARE(shownScreens().first().optionCode, QStringLiteral("VIEW"));
    // Unlike the backup button, this one leaves the menu visible. Hiding it is up to the screen
    // that opens, and the fake does not do so.
    QVERIFY(m->isVisible());
}

void TestMainMenu::helpDemoHidesMenu() {
    Sandbox sb;
    setSchoolItems();
    FRMQEP* m = loadMenu();
    m->CMDHELP->click();
    QCOMPARE(shownScreens().size(), 1);
    QCOMPARE(shownScreens().first().form, QStringLiteral("FrmDemo"));
    // The button hides the menu itself, without waiting for the demo screen to do it.
    QVERIFY(!m->isVisible());
}

void TestMainMenu::helpMenusSayNoHelpInstalled() {
    Sandbox sb;
    setSchoolItems();
    FRMQEP* m = loadMenu();
    for (QAction* a : {m->mnucontents, m->mnuindex, m->mnuhow})
        a->trigger();
    // One message for each of the three entries, with the same text, and the menu stays where it
    // was.
    QCOMPARE(sb.prompts.texts(), QStringList(3, QStringLiteral("No help file is installed.")));
    QVERIFY(m->isVisible());
}

void TestMainMenu::aboutBox() {
    // The text is worked out from a path alone, so neither a menu nor a sandbox is needed.
    const QString text = FRMQEP::aboutText(QCoreApplication::applicationFilePath());
    const QStringList lines = text.split(u'\n');
    QCOMPARE(lines.first(), QStringLiteral("Quillmere (QEP)"));
    QCOMPARE(lines.at(1), QString());
    // Lines are counted from the end here, because the text in between is not fixed by this test.
    QCOMPARE(lines.at(lines.size() - 2), QStringLiteral("this version is"));
    // The program file's whole date, its year in four digits; no other platform named.
    const QDate built = QFileInfo(QCoreApplication::applicationFilePath()).lastModified().date();
    QVERIFY(lines.last().startsWith(QStringLiteral("Version ")));
    // The layout of the date is left open. Only a four-digit year and the day have to be found in
    // the line.
    QVERIFY2(lines.last().contains(QString::number(built.year())), qPrintable(lines.last()));
    QVERIFY2(lines.last().contains(QString::number(built.day())), qPrintable(lines.last()));
    for (const char* other : {"Win32", "Windows", "DOS"})
        QVERIFY(!text.contains(QLatin1String(other)));
    // A file that does not exist has no date, so the line ends after "Version " with its blank,
    // and no made-up date appears.
    QCOMPARE(FRMQEP::aboutText(QStringLiteral("/no/such/program")).split(u'\n').last(), QStringLiteral("Version "));
}

// A row is named after its control, so a failure tells at once which tip is wrong. The tips are
// compared whole, down to double blanks, so a tip changed in the program has to be changed here as
// well.
void TestMainMenu::optionTips_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("tip");
    QTest::newRow("OPTQEPAL_0") << QStringLiteral("OPTQEPAL_0") << QStringLiteral("Create or edit an individual alum's record.");
    QTest::newRow("OPTQEPAL_1") << QStringLiteral("OPTQEPAL_1") << QStringLiteral("Always enter and edit payments using this option.  [To edit a saved payment, back it out by entering a negative payment then enter correct amount.]");
    QTest::newRow("OPTQEPAL_2") << QStringLiteral("OPTQEPAL_2") << QStringLiteral("Pledges should be entered using this routine.");
    QTest::newRow("OPTQEPAL_3") << QStringLiteral("OPTQEPAL_3") << QStringLiteral("Printed Master Lists are important records--in case the worst happens!!!");
    QTest::newRow("OPTQEPAL_4") << QStringLiteral("OPTQEPAL_4") << QStringLiteral("Mailing labels.");
    QTest::newRow("OPTQEPAL_5") << QStringLiteral("OPTQEPAL_5") << QStringLiteral("There are two styles of pledge cards--wide stock and 8.5 X 11.");
    QTest::newRow("OPTQEPAL_6") << QStringLiteral("OPTQEPAL_6") << QStringLiteral("Pledge card is bill 1.");
    QTest::newRow("OPTQEPAL_7") << QStringLiteral("OPTQEPAL_7") << QStringLiteral("Concise summary of pledges and payments.");
    QTest::newRow("OPTQEPAL_8") << QStringLiteral("OPTQEPAL_8") << QStringLiteral("You should print a copy of your daily payments and pledges as a permanent record.");
    QTest::newRow("OPTQEPAL_9") << QStringLiteral("OPTQEPAL_9") << QStringLiteral("Codes are the alumni classifications (ie P for parent).");
    // Options 10 and 11 of this array carry no tip and are found in the table of controls that
    // leave the label alone.
    QTest::newRow("OPTQEPLU_0") << QStringLiteral("OPTQEPLU_0") << QStringLiteral("Creates a single alphabetic of all entries.");
    QTest::newRow("OPTQEPLU_1") << QStringLiteral("OPTQEPLU_1") << QStringLiteral("Matches up linked/crossreferenced entries.");
    QTest::newRow("OPTQEPLU_2") << QStringLiteral("OPTQEPLU_2") << QStringLiteral("Creates a list of all entries in zip code order.  This enables you to meet bulk mail regulations.");
    QTest::newRow("OPTQEPLU_3") << QStringLiteral("OPTQEPLU_3") << QStringLiteral("Capitalizes all letters except those in the status box.");
    QTest::newRow("OPTQEPLU_4") << QStringLiteral("OPTQEPLU_4") << QStringLiteral("Removes deleted entries and organizes data alphabetically by classification.  Since this routine will assign new numbers to your entries it should only be used after your alumni year is over.");
    QTest::newRow("OPTQEPLU_5") << QStringLiteral("OPTQEPLU_5") << QStringLiteral("Sets up your data for the next alumni year.  (Archives payments and removes all pledges.)");
    QTest::newRow("OPTQEPLU_6") << QStringLiteral("OPTQEPLU_6") << QStringLiteral("This routine can both list all statuses used and allow you to change them.");
    QTest::newRow("OPTQEPLU_7") << QStringLiteral("OPTQEPLU_7") << QStringLiteral("It is very important that you backup your data--often.  Computers do lose data!  If you do not have a current backup how will you rebuild your alumni file if it is corrupted???");
    QTest::newRow("OPTQEPLU_8") << QStringLiteral("OPTQEPLU_8") << QStringLiteral("Besides restoring a backup, this routine allows you to merge two 'different' copies of your alumni data.");
    QTest::newRow("OPTQEPLU_9") << QStringLiteral("OPTQEPLU_9") << QStringLiteral("Will show you how many alumni live in each zip code and the locations of your sub classifications.");
    // The letter case in these names matters: "OPTQEPAt" and "OPTQEPbk" are found only as spelled
    // here, although other arrays are written in capitals.
    QTest::newRow("OPTQEPAt_0") << QStringLiteral("OPTQEPAt_0") << QStringLiteral("Option ED is used to create/edit your school attendance calendar.");
    QTest::newRow("OPTQEPAt_1") << QStringLiteral("OPTQEPAt_1") << QStringLiteral("Option PD will print your school attendance calendar.");
    QTest::newRow("OPTQEPAt_2") << QStringLiteral("OPTQEPAt_2") << QStringLiteral("Option EA should be used on a daily basis to keep track of your attendance.");
    QTest::newRow("OPTQEPAt_3") << QStringLiteral("OPTQEPAt_3") << QStringLiteral("Once you have entered today's attendance, use this option to print the results.");
    QTest::newRow("OPTQEPAt_4") << QStringLiteral("OPTQEPAt_4") << QStringLiteral("This routine is identical to ES in Edit Report Card and is used to modify a student's data.");
    QTest::newRow("OPTQEPAt_5") << QStringLiteral("OPTQEPAt_5") << QStringLiteral("Letters to Parents re attendance, Perfect Attendance lists, etc..");
    QTest::newRow("OPTQEPAt_6") << QStringLiteral("OPTQEPAt_6") << QStringLiteral("Monthly district reports, end of year summary.");
    QTest::newRow("OPTQEPAt_7") << QStringLiteral("OPTQEPAt_7") << QStringLiteral("Same as printing student data from Print Report Cards.");
    QTest::newRow("OPTQEPAt_8") << QStringLiteral("OPTQEPAt_8") << QStringLiteral("NEW--This option enables you to keep track of class attendance.");
    QTest::newRow("OPTQEPAt_9") << QStringLiteral("OPTQEPAt_9") << QStringLiteral("NEW--Under the new State regulations you must keep a record of when school was closed due to weather or building emergencies. You can do so here. You may use this routine to record when students enroll or leave school.");
    QTest::newRow("OPTQEPbk_0") << QStringLiteral("OPTQEPbk_0") << QStringLiteral("Enter/edit title, author, etc. for all books that are provided by the public school district.");
    QTest::newRow("OPTQEPbk_1") << QStringLiteral("OPTQEPbk_1") << QStringLiteral("This is the same list of school districts used by other routines.");
    QTest::newRow("OPTQEPbk_2") << QStringLiteral("OPTQEPbk_2") << QStringLiteral("This is the same list that is printed in the Report Card section.");
    QTest::newRow("OPTQEPbk_3") << QStringLiteral("OPTQEPbk_3") << QStringLiteral("Prints student schedules and forms for parents to sign to obtain textbooks.");
    QTest::newRow("OPTQEPbk_4") << QStringLiteral("OPTQEPbk_4") << QStringLiteral("Prints summaries of all books needed by students from specified district(s).");
    QTest::newRow("OPTQEPbk_5") << QStringLiteral("OPTQEPbk_5") << QStringLiteral("List of all books created by routine EB.");
    QTest::newRow("OPTQEPbk_6") << QStringLiteral("OPTQEPbk_6") << QStringLiteral("Enter/edit locker number, combinations or key codes, and match students to lockers.");
    QTest::newRow("OPTQEPbk_7") << QStringLiteral("OPTQEPbk_7") << QStringLiteral("Prints summary information and individual notices for students.");
    QTest::newRow("OPTQEPbk_8") << QStringLiteral("OPTQEPbk_8") << QStringLiteral("Prints student number, name and homeroom--same as in Report Card Routine.");
    QTest::newRow("OPTQEPdt_0") << QStringLiteral("OPTQEPdt_0") << QStringLiteral("This file should include the names of all those who can assign detention.");
    QTest::newRow("OPTQEPdt_1") << QStringLiteral("OPTQEPdt_1") << QStringLiteral("Prints a list of those who are authorized to assign detection.");
    QTest::newRow("OPTQEPdt_2") << QStringLiteral("OPTQEPdt_2") << QStringLiteral("Enter new infractions.");
    QTest::newRow("OPTQEPdt_3") << QStringLiteral("OPTQEPdt_3") << QStringLiteral("Edit infraction entry before the student attends detention.");
    QTest::newRow("OPTQEPdt_4") << QStringLiteral("OPTQEPdt_4") << QStringLiteral("Record the student's addendance at detention.");
    QTest::newRow("OPTQEPdt_5") << QStringLiteral("OPTQEPdt_5") << QStringLiteral("Edit infraction entry after the student has satisfied the detention requirement.");
    QTest::newRow("OPTQEPdt_6") << QStringLiteral("OPTQEPdt_6") << QStringLiteral("Print out student notifications of detention.");
    QTest::newRow("OPTQEPdt_7") << QStringLiteral("OPTQEPdt_7") << QStringLiteral("Print past or current offenses, letters to parents or teacher summary.");
    QTest::newRow("OPTQEPBL_0") << QStringLiteral("OPTQEPBL_0") << QStringLiteral("Create/Edit Tuition, Fee, Grant, etc. codes and default amounts.");
    QTest::newRow("OPTQEPBL_1") << QStringLiteral("OPTQEPBL_1") << QStringLiteral("Create/Edit Memos that will appear on Bills.");
    QTest::newRow("OPTQEPBL_2") << QStringLiteral("OPTQEPBL_2") << QStringLiteral("You should always use this routine to work with payments.  Errors should be corrected by backing out the error with a negative entry then addint the correct amount.  In this way, you will maintain a record trail.");
    QTest::newRow("OPTQEPBL_3") << QStringLiteral("OPTQEPBL_3") << QStringLiteral("This is where you set up accounts.  For families with multiple students, all amounts should be applied to one student.  The others in the family should then be classified as unbillable.");
    QTest::newRow("OPTQEPBL_4") << QStringLiteral("OPTQEPBL_4") << QStringLiteral("It is always a good idea to keep a paper copy of your data in a safe place.");
    QTest::newRow("OPTQEPBL_5") << QStringLiteral("OPTQEPBL_5") << QStringLiteral("These mailing labels are for the 'billable' parent. The labels produced by PD in the Print Report Card Routine are for the primary parent.");
    QTest::newRow("OPTQEPBL_6") << QStringLiteral("OPTQEPBL_6") << QStringLiteral("There are the pre defined payment options.");
    QTest::newRow("OPTQEPBL_7") << QStringLiteral("OPTQEPBL_7") << QStringLiteral("Use this option to print out bills.");
    QTest::newRow("OPTQEPBL_8") << QStringLiteral("OPTQEPBL_8") << QStringLiteral("Budget and balance information.");
    QTest::newRow("OPTQEPBL_9") << QStringLiteral("OPTQEPBL_9") << QStringLiteral("You should print this record, each day you enter payments, in order to maintain a hard copy record of payments.  It also provides a print-out that can be used with your bank deposit.");
    QTest::newRow("OPTQEPBL_10") << QStringLiteral("OPTQEPBL_10") << QStringLiteral("You should backup your Billing data regularly to diskettes and put the disks in a safe place, (away from your computer.)");
    QTest::newRow("OPTQEPBL_11") << QStringLiteral("OPTQEPBL_11") << QStringLiteral("You will probably never have a reason to use this routine.");
    // This array is named in small letters throughout, unlike its neighbours, and the lookup by
    // object name follows that.
    QTest::newRow("optqeprc_0") << QStringLiteral("optqeprc_0") << QStringLiteral("Transfers student demographic data to the permanent record file.");
    QTest::newRow("optqeprc_1") << QStringLiteral("optqeprc_1") << QStringLiteral("Allows you to modify a student's demographic data after it has been transferred to the permanent record card.");
    QTest::newRow("optqeprc_2") << QStringLiteral("optqeprc_2") << QStringLiteral("Use this routine to explain your grades, honors etc.");
    QTest::newRow("optqeprc_3") << QStringLiteral("optqeprc_3") << QStringLiteral("Transfers student final report cards to the permanent record card.");
    QTest::newRow("optqeprc_4") << QStringLiteral("optqeprc_4") << QStringLiteral("Here you can manually add/edit additional data items.");
    QTest::newRow("optqeprc_5") << QStringLiteral("optqeprc_5") << QStringLiteral("Cleans up the order of information recorded on permanent record cards, it these are out of order.");
    QTest::newRow("optqeprc_6") << QStringLiteral("optqeprc_6") << QStringLiteral("Computes and records both junior and senior ranks.");
    QTest::newRow("optqeprc_7") << QStringLiteral("optqeprc_7") << QStringLiteral("Print/view record cards.");
    QTest::newRow("OPTQEPDB_0") << QStringLiteral("OPTQEPDB_0") << QStringLiteral("To create you own data file, you must name each item and designate its maximum length--here.");
    QTest::newRow("OPTQEPDB_1") << QStringLiteral("OPTQEPDB_1") << QStringLiteral("Once you have created the form of your data file, if you need to change the size of an item or add items you use this routine.");
    QTest::newRow("OPTQEPDB_2") << QStringLiteral("OPTQEPDB_2") << QStringLiteral("The report you create here is used by ED to make your data entry understandable and by PD as the default (designed) method of output.");
    QTest::newRow("OPTQEPDB_3") << QStringLiteral("OPTQEPDB_3") << QStringLiteral("This is where you actually add/edit information to your data file.");
    QTest::newRow("OPTQEPDB_4") << QStringLiteral("OPTQEPDB_4") << QStringLiteral("Although you can use the word processor for fancy reports, this is the simplest place to print data from you data file.");
    QTest::newRow("OPTQEPDB_5") << QStringLiteral("OPTQEPDB_5") << QStringLiteral("Delete items from a data file.  This routine can also delete the whole file.");
    QTest::newRow("OPTQEPDB_6") << QStringLiteral("OPTQEPDB_6") << QStringLiteral("This routine enables you to transfer data from one date file to another.");
    QTest::newRow("OPTQEPER_0") << QStringLiteral("OPTQEPER_0") << QStringLiteral("Once you have created your courses (EC) and assigned courses to students (ER) this routine will build your classes.");
    QTest::newRow("OPTQEPER_1") << QStringLiteral("OPTQEPER_1") << QStringLiteral("Enter/edit course name, assign a teacher, room and time and designate books.");
    QTest::newRow("OPTQEPER_2") << QStringLiteral("OPTQEPER_2") << QStringLiteral("Enter/edit student demographic data--needed for most of the routines (You can start to build your school here or in routine ER.");
    QTest::newRow("OPTQEPER_3") << QStringLiteral("OPTQEPER_3") << QStringLiteral("Assign code and text to your report card's effort/conduct statements.");
    QTest::newRow("OPTQEPER_4") << QStringLiteral("OPTQEPER_4") << QStringLiteral("Enter/edit the names of all those with homerooms or the teach courses.");
    QTest::newRow("OPTQEPER_5") << QStringLiteral("OPTQEPER_5") << QStringLiteral("This is the students report card--contains name, grade, homeroom and courses.");
    QTest::newRow("OPTQEPER_6") << QStringLiteral("OPTQEPER_6") << QStringLiteral("Grade entry routine");
    QTest::newRow("OPTQEPER_7") << QStringLiteral("OPTQEPER_7") << QStringLiteral("Enter/edit parishes");
    QTest::newRow("OPTQEPER_8") << QStringLiteral("OPTQEPER_8") << QStringLiteral("Enter/edit public school districts.");
    QTest::newRow("OPTQEPPR_0") << QStringLiteral("OPTQEPPR_0") << QStringLiteral("This routine prints Report Card(s).");
    QTest::newRow("OPTQEPPR_1") << QStringLiteral("OPTQEPPR_1") << QStringLiteral("This routine prints class lists.  These are your grade entry and verification sheets.");
    QTest::newRow("OPTQEPPR_2") << QStringLiteral("OPTQEPPR_2") << QStringLiteral("This routine prints your course data.");
    QTest::newRow("OPTQEPPR_3") << QStringLiteral("OPTQEPPR_3") << QStringLiteral("This routine prints a compressed version of the 4th report card for use on your permanent record cards.  (This is for use if you are NOT using the electronic permanent record cards created by QEP.)");
    QTest::newRow("OPTQEPPR_4") << QStringLiteral("OPTQEPPR_4") << QStringLiteral("Calculates and prints honor roles, failure lists, failure tracking forms and Regents report.");
    QTest::newRow("OPTQEPPR_5") << QStringLiteral("OPTQEPPR_5") << QStringLiteral("this routine only prints student schedules. A more comprehensive version is available in the Books Module--routine (PS).");
    QTest::newRow("OPTQEPPR_6") << QStringLiteral("OPTQEPPR_6") << QStringLiteral("This routine prints the effort and conduct statements that you created using routine EE.");
    QTest::newRow("OPTQEPPR_7") << QStringLiteral("OPTQEPPR_7") << QStringLiteral("This routine prints out the student demographic data.  Especially parential mailing labels. These labels are to the primary parent. The labels produced under Finance are to the billable parent(s).");
    QTest::newRow("OPTQEPPR_8") << QStringLiteral("OPTQEPPR_8") << QStringLiteral("This routine prints student: number, name and homeroom.");
    QTest::newRow("OPTQEPPR_9") << QStringLiteral("OPTQEPPR_9") << QStringLiteral("This routine prints the list of districts you created using ED");
    QTest::newRow("OPTQEPPR_10") << QStringLiteral("OPTQEPPR_10") << QStringLiteral("This routine prints the list of parishes you created using EP.");
    // The array goes on to options 7 and 8, which have no tip and are tested with the others of
    // that kind.
    QTest::newRow("OPTQEPUT_0") << QStringLiteral("OPTQEPUT_0") << QStringLiteral("The ID file controls QEP's personality.  It Makes QEP unique to your school.");
    QTest::newRow("OPTQEPUT_1") << QStringLiteral("OPTQEPUT_1") << QStringLiteral("This routine enables you to both temporally and 'permanently' change the years you can access.");
    QTest::newRow("OPTQEPUT_2") << QStringLiteral("OPTQEPUT_2") << QStringLiteral("Pack and Sort removes deleted entries and puts your school in alphabetic order by class.  It changes student numbers so use it with care.");
    QTest::newRow("OPTQEPUT_3") << QStringLiteral("OPTQEPUT_3") << QStringLiteral("This routine moves your students up one grade.  It can also move graduates to the alumni file.");
    QTest::newRow("OPTQEPUT_4") << QStringLiteral("OPTQEPUT_4") << QStringLiteral("This routine is used by NY (Next Year) to move students from their current courses to the next sequential course.");
    QTest::newRow("OPTQEPUT_5") << QStringLiteral("OPTQEPUT_5") << QStringLiteral("This utility can be used if certain files are corrupted.");
    QTest::newRow("OPTQEPUT_6") << QStringLiteral("OPTQEPUT_6") << QStringLiteral("This routine calls the DOS version of QEP.");
    // Only the first six document options have tips. Options 6 and 11 are tested without one in
    // the alumni mode, and option 12 in the ordinary menu.
    QTest::newRow("OPTQEPWP_0") << QStringLiteral("OPTQEPWP_0") << QStringLiteral("With this routine you can create or modify documents that merge with QEP's data.");
    QTest::newRow("OPTQEPWP_1") << QStringLiteral("OPTQEPWP_1") << QStringLiteral("A distribution list is a file containing the student numbers of those that should be included when a document is printed.");
    QTest::newRow("OPTQEPWP_2") << QStringLiteral("OPTQEPWP_2") << QStringLiteral("A distribution rule selects those the should be included when you print a document based on some condition(s).");
    QTest::newRow("OPTQEPWP_3") << QStringLiteral("OPTQEPWP_3") << QStringLiteral("In addition to showing you the codes that define your data, this routine will display your documents as entered, i.e. with codes.");
    QTest::newRow("OPTQEPWP_4") << QStringLiteral("OPTQEPWP_4") << QStringLiteral("If the data codes are not available under VF, print them to the designated file using this routine.");
    QTest::newRow("OPTQEPWP_5") << QStringLiteral("OPTQEPWP_5") << QStringLiteral("This routine merges your document with QEP's data.");
}

void TestMainMenu::optionTips() {
    QFETCH(QString, control);
    QFETCH(QString, tip);
    // All rows use one menu, so a row may change only what the next one sets again: the tab in
    // front and the tip label.
    FRMQEP* m = m_rows.get(QTest::currentTestFunction());
    QWidget* w = controlNamed(m, control);
    QVERIFY2(w, qPrintable(control));
    // The label starts from a known text, so a tip left by the row before cannot pass for this
    // one. For a row that expects an empty tip, the control must really have cleared "before".
    setToolTipLabel(QStringLiteral("before"));
    moveMouseOver(w);
    QCOMPARE(toolTipWindow().label(), tip);
    // The label is read a second time as a Qt property, and both ways must give the same text.
    QCOMPARE(toolTipWindow().property("label").toString(), tip);
}

void TestMainMenu::controlTips_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("tip");
    // The year buttons and the frames around them share this text, so it is written once.
    const QString year = QStringLiteral("Select starting year for the school year you wish to use.");
    QTest::newRow("CMDBackup") << "CMDBackup"
                               << "Click here to make a copy of your QEP files. It is very important that you make one "
                                  "or more copies in case you have a problem with your computer.";
    QTest::newRow("CMDHELP") << "CMDHELP" << "Click here for assistance with Quillmere.";
    QTest::newRow("cmdmmst") << "cmdmmst"
                             << "Select option above then either double click it or click here to run the selected routine.";
    QTest::newRow("CMDMMTER") << "CMDMMTER" << "Click here to leave Quillmere.";
    QTest::newRow("cmdVVid") << "cmdVVid" << "Clicking here will show you a video of the checked option.";
    QTest::newRow("Image1") << "Image1"
                            << "Click for notes, hold CTRL and click for Controls or hold ALT and click to print this form.";
    QTest::newRow("SSCATSM") << "SSCATSM" << "Click here to get a flowchart view of attendance.";
    QTest::newRow("SSCBKSM") << "SSCBKSM" << "Click here to get a flowchart view of books.";
    // The tip speaks of item 76, the same item that quickViewBoxes() sets to choose the boxes.
    QTest::newRow("Frame5") << "Frame5" << "These options are controlled by the 76th item in your user id file.";
    for (const char* n : {"FRMRCYR", "FRMBKyr", "Frame12", "optrcyr1", "optrcyr2", "OPTBKYR1", "OPTBKYR2", "optscyr1",
                          "Optscyr2", "OPTWPYR1", "OPTWPYR2"})
        QTest::newRow(n) << QString::fromLatin1(n) << year;
    // The window, the tab controls, their pages and several frames have an empty tip. Moving from
    // an option onto the space around it therefore clears the label, which is not the same as
    // having no tip.
    for (const char* n : {"FRMQEP", "SSTQEP", "SSTab1", "SSTab2", "SSTab3", "Frame1", "Frame2", "Frame3", "Frame4",
                          "Frame6", "Frame7", "Frame8", "Frame11", "SSTQEP_page4", "SSTab1_page0", "SSTQEP_tab2"})
        QTest::newRow(n) << QString::fromLatin1(n) << QString();
}

// Only the table differs. During this call currentTestFunction() still gives "controlTips", so the
// shared menu is kept under this test's name and not under that of optionTips().
void TestMainMenu::controlTips() { optionTips(); }

void TestMainMenu::controlsWithoutTipLeaveIt_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("mode"); // item 80
    // These controls have no tip at all, not even an empty one. They are met in the ordinary menu,
    // hence the empty mode.
    for (const char* n : {"OPTQEPAL_10", "OPTQEPLU_10", "OPTQEPLU_11", "OPTQEPUT_7", "OPTQEPUT_8", "OPTQEPWP_12",
                          "OPTQEPSP_0", "OPTQEPSC_0", "OPTQEPSL_2", "OPTQEPST_6", "FRMWPYR", "SSCincl_2", "cmdqv",
                          "CHKHelp"})
        QTest::newRow(n) << QString::fromLatin1(n) << QString();
    // The document options of the alumni tab are in view in the alumni-only mode.
    QTest::newRow("OPTQEPWP_6") << "OPTQEPWP_6" << "A";
    QTest::newRow("OPTQEPWP_11") << "OPTQEPWP_11" << "A";
}

// Moving from an option with a tip to one without leaves the tip in place.
void TestMainMenu::controlsWithoutTipLeaveIt() {
    QFETCH(QString, control);
    QFETCH(QString, mode);
    Sandbox sb;
    setSchoolItems();
    // The mode is read as the menu loads, so each row needs a menu of its own and cannot share one
    // like the tip tables above.
    qep().IdItems[80] = mode;
    FRMQEP* m = loadMenu();
    // An option with a known tip is visited first, so the label holds a text that the second
    // control could wrongly clear or replace.
    moveMouseOver(m->findChild<QWidget*>(QStringLiteral("OPTQEPAL_0")));
    QWidget* w = controlNamed(m, control);
    QVERIFY(w);
    moveMouseOver(w);
    QCOMPARE(toolTipWindow().label(), QStringLiteral("Create or edit an individual alum's record."));
}

void TestMainMenu::closingScreenClearsTip() {
    Sandbox sb;
    setSchoolItems();
    loadMenu();
    QWidget* s = ScreenRegistry::show(QStringLiteral("FRMEEEG"));
    // The tip is set after the screen has opened, so only the closing can have emptied the label.
    setToolTipLabel(QStringLiteral("a tip"));
    CloseFormToMenu(s);
    QCOMPARE(toolTipWindow().label(), QString());
}

void TestMainMenu::tipShowsAfterDelayWhenTipsOn() {
    Sandbox sb;
    FRMToolTip& tip = toolTipWindow();
    QCOMPARE(tip.TMRTOOLTIP->interval(), 700);
    qep().ToolTipsOn = true;
    // The window is shared with the other tests. Emptying the label first makes sure that the next
    // text is a change and starts the delay.
    tip.setLabel(QString());
    tip.setLabel(QStringLiteral("Grade entry routine"));
    // Right after the text is set nothing may show yet, as the 700 milliseconds have not passed.
    QVERIFY(!tip.isVisible());
    QTRY_VERIFY_WITH_TIMEOUT(tip.isVisible(), 3000);
    QCOMPARE(tip.PICToolTip->text(), QStringLiteral("Grade entry routine"));
    // Clearing the label takes the tip away at once, without a delay.
    tip.setLabel(QString());
    QVERIFY(!tip.isVisible());
    // With tips turned off nothing shows.
    qep().ToolTipsOn = false;
    tip.setLabel(QStringLiteral("Enter/edit parishes"));
    // One second is longer than the delay of 700 milliseconds, so a tip that was still going to
    // show would have shown by now.
    QTest::qWait(1000);
    QVERIFY(!tip.isVisible());
    // The tip window outlives this test, so the label is left empty for the next one.
    tip.setLabel(QString());
}

// Blank alumni options lie inside the alumni tab's sub-tabs, on none of their pages; ticking
// one is never taken for an option of the tab.
void TestMainMenu::blankAlumniOptionsOutOfView() {
    Sandbox sb;
    setSchoolItems();
    FRMQEP* m = loadMenu();
    // One option is ticked on each of two tabs. The entries found for them are kept to compare
    // with after each blank option has been ticked.
    m->option(QStringLiteral("OPTQEPAL"), 3)->setChecked(true);
    m->option(QStringLiteral("OPTQEPSC"), 1)->setChecked(true);
    const MenuOption* alumni = m->tickedOption(0);
    const MenuOption* schedules = m->tickedOption(9);
    QVERIFY(alumni && schedules);
    struct Blank {
        int index;
        QTabWidget* inner;
    };
    // The rows take the ends of both ranges and one index between: 120 and 139 belong to SSTab2,
    // and 150, 165 and 179 to SSTab3.
    for (const Blank& blank : {Blank{120, m->SSTab2}, Blank{139, m->SSTab2}, Blank{150, m->SSTab3}, Blank{165, m->SSTab3},
                               Blank{179, m->SSTab3}}) {
        auto* b = m->findChild<QRadioButton*>(QStringLiteral("OPTQEPAL_%1").arg(blank.index));
        QVERIFY(b);
        QCOMPARE(b->text(), QStringLiteral(" "));
        // The parent is the inner tab control itself and not one of its pages. This keeps the
        // button out of view whichever page is in front, and Qt does not untick the real options,
        // since only radio buttons with the same parent exclude one another.
        QCOMPARE(b->parentWidget(), blank.inner);
        for (int i = 0; i < blank.inner->count(); ++i)
            QVERIFY(!blank.inner->widget(i)->isAncestorOf(b));
        QVERIFY(!b->isVisible());
        b->setChecked(true);
        // The pointers are compared, so the very same option must be found again, not just one
        // with the same text.
        QCOMPARE(m->tickedOption(0), alumni);
        QCOMPARE(m->tickedOption(9), schedules);
    }
    // These indexes lie just outside the two ranges, so a range made one too long at either end is
    // caught.
    for (int absent : {119, 140, 149, 180})
        QVERIFY(!m->findChild<QRadioButton*>(QStringLiteral("OPTQEPAL_%1").arg(absent)));
}

// Many options play the video named by their tab and code, such as EEEG. Others borrow one made
// for another tab: printing districts under books and printing courses under schedules both play
// ATPD. A subTab of -1 is used for the tabs opened without choosing a sub-tab.
void TestMainMenu::viewVideo_data() {
    QTest::addColumn<int>("tab");
    QTest::addColumn<int>("subTab");
    QTest::addColumn<QString>("array");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("topic"); // empty: nothing plays
    QTest::newRow("own code") << 8 << 1 << "OPTQEPER" << 6 << "EEEG";
    QTest::newRow("student data on attendance") << 1 << -1 << "OPTQEPAt" << 7 << "PRPS";
    QTest::newRow("class attendance") << 1 << -1 << "OPTQEPAt" << 8 << "ATEC";
    QTest::newRow("print districts, books") << 2 << -1 << "OPTQEPbk" << 2 << "ATPD";
    QTest::newRow("print courses, schedules") << 9 << 0 << "OPTQEPSC" << 1 << "ATPD";
    QTest::newRow("districts, report cards") << 8 << 1 << "OPTQEPER" << 8 << "BKED";
    QTest::newRow("merge with document") << 11 << -1 << "OPTQEPWP" << 12 << "WPWP";
    QTest::newRow("transfer courses") << 10 << -1 << "OPTQEPUT" << 4 << "UTTF";
    // Options without a topic of their own look under their code.
    QTest::newRow("alumni word merge: its code") << 0 << 0 << "OPTQEPAL" << 10 << "ALWM";
    QTest::newRow("fix notes: its code") << 0 << 1 << "OPTQEPLU" << 11 << "LUFN";
    QTest::newRow("pictures: its code") << 10 << -1 << "OPTQEPUT" << 8 << "UTPX";
    // The tab decides before the option does: grades is ticked on its own tab, yet with tab 6 in
    // front the video is VIEW.
    QTest::newRow("quick view tab") << 6 << -1 << "OPTQEPER" << 6 << "VIEW";
}

void TestMainMenu::viewVideo() {
    QFETCH(int, tab);
    QFETCH(int, subTab);
    QFETCH(QString, array);
    QFETCH(int, index);
    QFETCH(QString, topic);
    Sandbox sb;
    setSchoolItems();
    if (!topic.isEmpty())
        sb.writeBytes(QStringLiteral("video/") + topic + QStringLiteral(".mp4"), "video");
    UrlRecorder rec;
    // File addresses now go to the recorder, so no player starts on the machine that runs the
    // tests.
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &rec, "open");
    FRMQEP* m = loadMenu();
    // The option is ticked before the tab is chosen. In the quick view row the two do not belong
    // together, and the tab chosen last has to count.
    m->option(array, index)->click();
    m->selectTab(tab, subTab);
    m->cmdVVid->click();
    // The recorder is local to this test, so the handler is taken off as soon as the click is
    // done.
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    QVERIFY(sb.prompts.log.isEmpty());
    if (topic.isEmpty()) {
        QVERIFY(rec.opened.isEmpty());
        return;
    }
    QCOMPARE(rec.opened.size(), 1);
    // Only the file name is compared, because the folder in front of it changes with the sandbox.
    QCOMPARE(QFileInfo(rec.opened.first().toLocalFile()).fileName(), topic + QStringLiteral(".mp4"));
    QVERIFY(m->isVisible()); // a video plays beside the menu
}

void TestMainMenu::topicButtonPlaysItsVideo() {
    Sandbox sb;
    setSchoolItems();
    sb.writeBytes(QStringLiteral("video/wpletrs.webm"), "video"); // any letter case
    UrlRecorder rec;
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &rec, "open");
    FRMQEP* m = loadMenu();
    m->selectTab(11);
    // The button has a fixed topic of its own, so no option needs to be ticked. The file found
    // also shows that .webm serves as well as .mp4.
    m->SSCWPLR->click();
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    QCOMPARE(rec.opened.size(), 1);
    QCOMPARE(QFileInfo(rec.opened.first().toLocalFile()).fileName(), QStringLiteral("wpletrs.webm"));
}

void TestMainMenu::missingVideoIsReported() {
    Sandbox sb;
    setSchoolItems();
    // No video is written into this sandbox. The recorder is there to show that a missing file is
    // not passed on to the desktop.
    UrlRecorder rec;
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &rec, "open");
    FRMQEP* m = loadMenu();
    m->selectTab(1);
    m->SSCATOV->click();
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    QVERIFY(rec.opened.isEmpty());
    QCOMPARE(sb.prompts.log.size(), 1);
    QCOMPARE(sb.prompts.log.first().title, QStringLiteral("QEP"));
    // Only the start of the message is fixed, so the advice that follows may be reworded without
    // touching the test.
    QVERIFY(sb.prompts.log.first().text.startsWith(QStringLiteral("The video ATOV is not available.")));
    QVERIFY(m->isVisible());

    // The alumni tab as it opens ticks a document option with no topic of its own: "View video"
    // still says which video is missing rather than doing nothing.
    m->selectTab(0, 0);
    m->cmdVVid->click();
    QCOMPARE(sb.prompts.log.size(), 2);
    // The name in the message is made from the option's tab and code, which is what remains when
    // no topic is set.
    QVERIFY(sb.prompts.log.last().text.startsWith(QStringLiteral("The video WPED is not available.")));
}

// Each underlined letter of the menu belongs to one control and does what that control shows.
void TestMainMenu::accessKeys_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("tab");     // the tab it brings forward, -1: none
    QTest::addColumn<QString>("form"); // the screen it opens, empty: none
    // Start runs the ticked option, and since the test ticks the grades option first, the screen
    // expected here is the grades screen.
    QTest::newRow("Alt+S: Start") << int(Qt::Key_S) << -1 << "FRMEEEG";
    QTest::newRow("Alt+C: Schedules") << int(Qt::Key_C) << 9 << "";
    QTest::newRow("Alt+B: Books") << int(Qt::Key_B) << 2 << "";
    QTest::newRow("Alt+K: Backup") << int(Qt::Key_K) << -1 << "FRMUTBK";
    QTest::newRow("Alt+N: Finance") << int(Qt::Key_N) << 4 << "";
    QTest::newRow("Alt+M: Help/Demo") << int(Qt::Key_M) << -1 << "FrmDemo";
}

void TestMainMenu::accessKeys() {
    QFETCH(int, key);
    QFETCH(int, tab);
    QFETCH(QString, form);
    Sandbox sb;
    setSchoolItems();
    FRMQEP* m = loadMenu();
    // Clashes are looked for first: when two controls share a letter, Qt only moves the focus
    // between them and presses neither, so the rows would fail for a reason that is hard to see.
    QVERIFY2(clashingAccessKeys(m).isEmpty(), qPrintable(clashingAccessKeys(m)));
    // Tab 8 is not the target of any row, so a tab reached by its key is a real change. The option
    // ticked on it gives Start something to run.
    m->selectTab(8, 1);
    m->option(QStringLiteral("OPTQEPER"), 6)->click(); // EG - Grades
    m->activateWindow();
    // Access keys work only in the active window, so the test may not go on before the menu is
    // active.
    QVERIFY(QTest::qWaitForWindowActive(m));
    QTest::keyClick(m, Qt::Key(key), Qt::AltModifier);
    // A button's access key presses it after its short pressed look.
    if (tab >= 0)
        QTRY_COMPARE(m->SSTQEP->currentIndex(), tab);
    if (form.isEmpty()) {
        // A screen opened by mistake could come a moment late, so the test waits a little before
        // it counts none.
        QTest::qWait(200);
        QCOMPARE(shownScreens().size(), 0);
    } else {
        // The button presses itself only after its short pressed look, so the screen is waited for
        // and not expected at once.
        QTRY_COMPARE(shownScreens().size(), 1);
        QCOMPARE(shownScreens().first().form, form);
    }
}

void TestMainMenu::enterPressesTheFocusedButton() {
    Sandbox sb;
    setSchoolItems();
    FRMQEP* m = loadMenu();
    m->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m));
    // The focus is set as if by the Tab key. A push button outside a dialog normally answers to
    // the space bar and not to Enter, so the menu has to see to this itself.
    m->tabButtons[4]->setFocus(Qt::TabFocusReason);
    QTest::keyClick(m->tabButtons[4], Qt::Key_Return);
    QCOMPARE(m->SSTQEP->currentIndex(), 4);
    m->CMDBackup->setFocus(Qt::TabFocusReason);
    // The Enter key of the number pad has its own key code and comes with a modifier, so it is
    // tested apart from Return.
    QTest::keyClick(m->CMDBackup, Qt::Key_Enter, Qt::KeypadModifier);
    QCOMPARE(shownScreens().size(), 1);
    QCOMPARE(shownScreens().first().form, QStringLiteral("FRMUTBK"));
}

// Back from an option the menu runs under "Menu": a note from its logo is headed so, and the
// control panel's Save keeps the menu's own position, not the last option's.
void TestMainMenu::logoWorksUnderMenu() {
    Sandbox sb;
    setSchoolItems();
    FRMQEP* m = loadMenu();
    qep().OptionCode = QStringLiteral("PRPR"); // as the last option left it
    // A plain click opens the notes. The code must be back to "Menu" by the time they open, or the
    // note would be filed under the last option.
    QTest::mouseClick(m->Image1, Qt::LeftButton);
    QCOMPARE(shownScreens().size(), 1);
    QCOMPARE(shownScreens().first().form, QStringLiteral("FRMCOMMENTS"));
    QCOMPARE(shownScreens().first().optionCode, QStringLiteral("Menu"));

    // The first click has already put the code back, so it is spoiled again to test the control
    // panel by itself.
    qep().OptionCode = QStringLiteral("PRPR");
    m->resize(700, 500);
    // The checks right after the click need Save to be pressed already, so the press is queued
    // beforehand and happens while the click is being handled. If no panel is found, nothing is
    // pressed and the checks below fail.
    QTimer::singleShot(0, [] {
        if (auto* p = qobject_cast<FRMCTRL*>(ScreenRegistry::find(QStringLiteral("FRMCTRL"))))
            p->SSCSavCr->click();
    });
    QTest::mouseClick(m->Image1, Qt::LeftButton, Qt::ControlModifier);
    // Nothing may be stored under the last option's code. The default "none" comes back when there
    // is no such entry.
    QCOMPARE(GetSetting(QStringLiteral("QFUsrPos"), QStringLiteral("PRPR"), QStringLiteral("none")), QStringLiteral("none"));
    const QString stored = GetSetting(QStringLiteral("QFUsrPos"), QStringLiteral("Menu"), QStringLiteral("none"));
    // Checked on its own first, so a position that was not stored at all is told apart from one
    // with a wrong width. At 700 pixels the width is 700 x 15 = 10500, which fits the five
    // characters read next.
    QVERIFY(stored != u"none");
    QCOMPARE(stored.mid(10, 5).toInt(), m->width() * 15); // the menu's width, in twips
}

// The first paint waits for no tab but the one on view; the rest are made once it is on the screen.
void TestMainMenu::onlyTheTabOnViewIsMadeBeforeTheFirstPaint_data() {
    // In the restricted modes another tab comes to the front, and that one must be made first in
    // place of tab 1.
    QTest::addColumn<QString>("restriction"); // ID item 80
    QTest::addColumn<int>("tab");
    QTest::newRow("every module") << "" << 1;
    QTest::newRow("detention only") << "D" << 3;
    QTest::newRow("alumni only") << "A" << 0;
}

void TestMainMenu::onlyTheTabOnViewIsMadeBeforeTheFirstPaint() {
    QFETCH(QString, restriction);
    QFETCH(int, tab);
    Sandbox sb;
    setSchoolItems();
    qep().IdItems[80] = restriction;
    // Between this call and the loop below no events are processed, so the loop sees the menu as
    // it stands before the remaining tabs are made.
    auto* m = qobject_cast<FRMQEP*>(ScreenRegistry::show(QStringLiteral("FRMQEP")));
    QVERIFY(m);
    for (int t = 0; t < kMenuTabCount; ++t)
        QCOMPARE(m->isPageBuilt(t), t == tab);
    QCOMPARE(m->SSTQEP->currentIndex(), tab);
    const MenuOption& first = optionsOfTab(tab)[0];
    // The option is taken from the table of the tab and must be visible already: a page marked as
    // built but still empty would not do.
    QRadioButton* shown = m->option(QLatin1String(first.array), first.index);
    QVERIFY(shown && shown->isVisible());
    // Waiting only for the last tab and then checking the whole set at once means that the last
    // tab may not be finished before any of the others.
    QTRY_VERIFY(m->isPageBuilt(kMenuTabCount - 1));
    for (int t = 0; t < kMenuTabCount; ++t)
        QVERIFY(m->isPageBuilt(t));
}

// Whether a tab's controls were made before the load or after it, the user finds the same
// window: what the load set on them (year captions and choice, Quick View boxes, help
// controls, the pictures option, the report cards' sub-tab, the restricted mode) and their tips.
void TestMainMenu::tabsMadeLaterMatchTabsMadeBeforeTheLoad_data() {
    QTest::addColumn<QString>("restriction");
    QTest::addColumn<QString>("showHelp");
    QTest::newRow("every module, help shown") << "" << "True";
    QTest::newRow("every module, help hidden") << "" << "False";
    QTest::newRow("alumni only") << "A" << "True";
}

void TestMainMenu::tabsMadeLaterMatchTabsMadeBeforeTheLoad() {
    QFETCH(QString, restriction);
    QFETCH(QString, showHelp);
    QStringList states[2];
    // The first pass makes the pages before the window is shown, and the second lets them come
    // afterwards. Items and settings are set up alike for both, so any difference comes from the
    // order alone.
    for (const bool madeFirst : {true, false}) {
        Sandbox sb;
        setSchoolItems();
        qep().IdItems[80] = restriction;
        SaveSetting(QStringLiteral("Controls"), QStringLiteral("Show_Help"), showHelp);
        // load() gives the window without showing it, which leaves room for making the pages
        // first.
        auto* m = qobject_cast<FRMQEP*>(ScreenRegistry::load(QStringLiteral("FRMQEP")));
        QVERIFY(m);
        if (madeFirst)
            m->ensureAllPagesBuilt();
        m->show();
        if (!madeFirst)
            QTRY_VERIFY(m->isPageBuilt(kMenuTabCount - 1));
        // A check against a known caption in both passes. Without it, two windows that both lack
        // their year captions would still count as equal.
        QCOMPARE(m->OPTBKYR1->text(), yearCaption(QStringLiteral("26")));
        states[madeFirst ? 0 : 1] = tabsState(m);
        // The menu is closed inside the loop, while this pass's sandbox still exists, so the
        // second pass starts with a menu of its own.
        closeAllScreens();
    }
    // The lists are sorted, so the first difference reported points to the control by its name.
    QCOMPARE(states[1], states[0]);
}

// A tab header's access key presses its button: the tab's controls are made before it comes
// on view, and its buttons and options work at once.
void TestMainMenu::aTabNotMadeYetWorksAtOnce() {
    Sandbox sb;
    setSchoolItems();
    auto* m = qobject_cast<FRMQEP*>(ScreenRegistry::show(QStringLiteral("FRMQEP")));
    // Makes sure the tabs are really still missing. Had they been made by now, the rest of the
    // test would pass without showing anything.
    QVERIFY(m && !m->isPageBuilt(2) && !m->isPageBuilt(9));
    m->tabButtons[2]->click();
    QCOMPARE(m->SSTQEP->currentIndex(), 2);
    QVERIFY(m->OPTQEPbk[0] && m->OPTQEPbk[0]->isVisible());
    // The button is asked for right after the click, with no waiting in between, so the page must
    // have been made as part of the tab change.
    QVERIFY(m->SSCBKSM->isVisible());
    m->SSCBKSM->click();
    QCOMPARE(shownScreens().size(), 1);
    QCOMPARE(shownScreens().first().form, QStringLiteral("FRMBOOK"));
    closeScreensKeepMenu();
    // An option looked up by its array is made with its tab.
    QRadioButton* edit = m->option(QStringLiteral("OPTQEPSC"), 2);
    // Looking up an option is enough to have its tab made, though the tab itself is not brought
    // forward by that.
    QVERIFY(edit && m->isPageBuilt(9));
    QCOMPARE(edit->objectName(), QStringLiteral("OPTQEPSC_2"));
    m->selectTab(9, 0);
    // The option found before the tab was shown is the same button the user then sees, and not one
    // made a second time.
    QVERIFY(edit->isVisible());
    // A tab brought forward by its tab control (Ctrl+Tab) shows its controls at once too.
    QVERIFY(!m->isPageBuilt(5));
    // This goes past the header buttons and selectTab(), as the tab control's own keys do, so the
    // page has to be made in answer to the tab change itself. Events processed earlier in this
    // test could have made tab 5 already, which is why it is checked first.
    m->SSTQEP->setCurrentIndex(5);
    QVERIFY(m->isPageBuilt(5));
    QVERIFY(m->optqeprc[0] && m->optqeprc[0]->isVisible());
}

// The moc output included below serves the recorder as well as the test class, since both are
// declared in this source with Q_OBJECT.
QTEST_MAIN(TestMainMenu)
#include "tst_main_menu.moc"
