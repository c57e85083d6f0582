// Leaving a screen: the close questions, the return to the menu or panel, the save counter;
// the panels' file test.
#include "base/open_files.h"
#include "base/text_file.h"
#include "shell/panel_probe.h"
#include "shell/screen_base.h"
#include "shell/screen_registry.h"
#include "shell/screen_services.h"
#include "test_support.h"
#include <QFrame>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

using namespace qm;

namespace {

// A screen with the three buttons the close questions press; each records that it ran.
class ProbeScreen : public QepScreen {
public:
    // With saveLeaves set, Save also leaves the screen. yesWithSaveThatLeaves uses this to have
    // the screen leave while its own close question is still being answered.
    explicit ProbeScreen(ClosePrompt prompt, bool saveLeaves = false) {
        setClosePrompt(prompt);
        auto* lay = new QVBoxLayout(this);
        sscsave = new QPushButton(QStringLiteral("&Save"), this);
        sscsave->setObjectName(QStringLiteral("sscsave"));
        sscquit = new QPushButton(QStringLiteral("&Quit"), this);
        sscquit->setObjectName(QStringLiteral("sscquit"));
        SSCExit = new QPushButton(QStringLiteral("E&xit"), this);
        SSCExit->setObjectName(QStringLiteral("SSCExit"));
        for (auto* b : {sscsave, sscquit, SSCExit})
            lay->addWidget(b);
        // An enabled Save stands for unsaved work, so the screen starts with nothing to save until
        // a test enables the button.
        sscsave->setEnabled(false);
        connect(sscsave, &QPushButton::clicked, this, [this, saveLeaves] {
            pressed << QStringLiteral("save");
            CountSave();
            // Marks the work as saved before the screen may leave. closePrompts reads this state
            // after a Yes to tell it from a Cancel.
            sscsave->setEnabled(false);
            if (saveLeaves)
                CloseFormToMenu(this);
        });
        connect(sscquit, &QPushButton::clicked, this, [this] {
            pressed << QStringLiteral("quit");
            CloseFormToMenu(this);
        });
        connect(SSCExit, &QPushButton::clicked, this, [this] {
            pressed << QStringLiteral("exit");
            CloseFormToMenu(this);
        });
    }
    QPushButton* sscsave;
    QPushButton* sscquit;
    QPushButton* SSCExit;
    // Static because the tests read it after the screen has been deleted. It is shared by all
    // ProbeScreens, so init() empties it before each row.
    static inline QStringList pressed;
};

// The menu and panels: plain windows that record their showing.
QStringList g_shown;
class MenuStub : public QWidget {
public:
    explicit MenuStub(const QString& name) : m_name(name) {}
protected:
    // Adds one entry per showing, so comparing g_shown with a one-name list checks both which
    // window came up and that it came up just once.
    void showEvent(QShowEvent*) override { g_shown << m_name; }
private:
    QString m_name;
};

// Delivers the deletions queued by deleteLater at once instead of waiting for control to return to
// an event loop. The QPointer checks that follow a close depend on it: without it a closed screen
// could still look alive.
void flushDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

} // namespace

class TestScreenServices : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        for (const char* name : {"FRMQEP", "FRMATT", "FRMBILL", "FRMASP", "FRMBOOK", "FRMSTPRO"}) {
            const QString n = QString::fromLatin1(name);
            // The factory runs long after the loop has moved on, so it holds its own copy of the
            // name.
            ScreenRegistry::add(n, [n] { return new MenuStub(n); });
        }
    }
    // Qt Test calls this before each data row, not just each test function, so no row sees the
    // presses or showings of the one before.
    void init() {
        ProbeScreen::pressed.clear();
        g_shown.clear();
    }
    // Removes the stubs a row brought up. A stub left visible would get no new show event when
    // shown again, and the next row would miss it in g_shown. Deleting the null that find() gives
    // for a form not made does nothing.
    void cleanup() {
        for (const char* name : {"FRMQEP", "FRMATT", "FRMBILL", "FRMASP", "FRMBOOK", "FRMSTPRO"})
            delete ScreenRegistry::find(QString::fromLatin1(name));
        flushDeletes();
    }

    // Each prompt by each answer, closed by the user (close box) or by the program.
    void closePrompts_data() {
        QTest::addColumn<int>("prompt");
        QTest::addColumn<bool>("dirty");
        QTest::addColumn<bool>("byUser");
        // 0 means that no question is expected; closePrompts then queues no answer.
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<QStringList>("pressed");
        QTest::addColumn<bool>("closed");
        QTest::addColumn<bool>("menuShown");
        // The prompts travel as int, so the enum needs no metatype for the data table;
        // closePrompts casts them back.
        const int save = int(QepScreen::ClosePrompt::AskSave), exit = int(QepScreen::ClosePrompt::AskSaveExit),
                  quit = int(QepScreen::ClosePrompt::AskSaveQuit);
        const QStringList none, s{"save"}, q{"quit"}, e{"exit"};

        // Yes presses Save and cancels the close: the work is saved, but the screen stays open and
        // no menu appears.
        QTest::newRow("save: yes") << save << true << true << int(MsgYes) << true << s << false << false;
        // No presses the leaving button, and it is that button's handler that brings the menu
        // back.
        QTest::newRow("save: no") << save << true << true << int(MsgNo) << true << q << true << true;
        QTest::newRow("save: cancel") << save << true << true << int(MsgCancel) << true << none << false << false;
        // With nothing unsaved no question comes, yet the leaving button is still pressed, so the
        // user ends up at the menu.
        QTest::newRow("save: nothing unsaved") << save << false << true << 0 << false << q << true << true;
        // A close by the program never asks, even with unsaved work; it goes straight to the
        // leaving button.
        QTest::newRow("save: closed by code") << save << true << false << 0 << false << q << true << true;

        // The same five cases as for AskSave, but the button pressed for leaving is Exit instead
        // of Quit.
        QTest::newRow("exit: yes") << exit << true << true << int(MsgYes) << true << s << false << false;
        QTest::newRow("exit: no") << exit << true << true << int(MsgNo) << true << e << true << true;
        QTest::newRow("exit: cancel") << exit << true << true << int(MsgCancel) << true << none << false << false;
        QTest::newRow("exit: nothing unsaved") << exit << false << true << 0 << false << e << true << true;
        QTest::newRow("exit: closed by code") << exit << true << false << 0 << false << e << true << true;

        // This prompt presses Quit only after a No. When there is no question it presses nothing,
        // and the last two rows differ in whether the menu comes back.
        QTest::newRow("quit: yes") << quit << true << true << int(MsgYes) << true << s << false << false;
        QTest::newRow("quit: no") << quit << true << true << int(MsgNo) << true << q << true << true;
        QTest::newRow("quit: cancel") << quit << true << true << int(MsgCancel) << true << none << false << false;
        // Nothing to save: the close box still brings the menu back.
        QTest::newRow("quit: nothing unsaved") << quit << false << true << 0 << false << none << true << true;
        // The program closed the screen itself, so neither a button nor the menu is involved: the
        // caller decides what shows next.
        QTest::newRow("quit: closed by code") << quit << true << false << 0 << false << none << true << false;
    }
    void closePrompts() {
        QFETCH(int, prompt);
        QFETCH(bool, dirty);
        QFETCH(bool, byUser);
        QFETCH(int, answer);
        QFETCH(bool, asked);
        QFETCH(QStringList, pressed);
        QFETCH(bool, closed);
        QFETCH(bool, menuShown);
        test::Sandbox sb;
        if (answer)
            sb.prompts.answer(answer);
        // The QPointer turns null when the screen is deleted, which is how the test tells a closed
        // screen from one that stayed open.
        QPointer<ProbeScreen> w = new ProbeScreen(QepScreen::ClosePrompt(prompt));
        w->show();
        w->sscsave->setEnabled(dirty);
        if (byUser)
            w->close();
        else
            w->closeFromCode();
        flushDeletes();

        // The log's size also catches a question asked twice, for instance once for the close box
        // and again when the button's handler closes the screen.
        QCOMPARE(sb.prompts.log.size(), asked ? 1 : 0);
        if (asked) {
            QCOMPARE(sb.prompts.log[0].text, QStringLiteral("Do you wish to save your work?"));
            QCOMPARE(sb.prompts.log[0].title, QStringLiteral("Quillmere"));
        }
        QCOMPARE(ProbeScreen::pressed, pressed);
        QCOMPARE(w.isNull(), closed);
        QCOMPARE(g_shown.contains(QStringLiteral("FRMQEP")), menuShown);
        if (!closed) {
            // Cancel keeps the unsaved work flagged; Yes saved it.
            QCOMPARE(w->sscsave->isEnabled(), answer == int(MsgCancel));
            QVERIFY(w->isVisible());
            // The row left the screen open, and cleanup() deletes only the menu stubs.
            delete w;
        }
    }

    // A Save that itself leaves the screen closes it although the question cancelled the close.
    void yesWithSaveThatLeaves() {
        test::Sandbox sb;
        sb.prompts.answer(int(MsgYes));
        QPointer<ProbeScreen> w = new ProbeScreen(QepScreen::ClosePrompt::AskSaveExit, true);
        w->show();
        w->sscsave->setEnabled(true);
        // The close asks, Yes clicks Save, and Save's handler calls CloseFormToMenu while this
        // first close is still under way.
        w->close();
        flushDeletes();
        QVERIFY(w.isNull());
        // One press and one showing: leaving through Save must neither press Exit as well nor
        // bring the menu up a second time.
        QCOMPARE(ProbeScreen::pressed, QStringList{"save"});
        QCOMPARE(g_shown, QStringList{"FRMQEP"});
    }

    // Leaving closes every open file.
    void leavingClosesFiles() {
        test::Sandbox sb;
        sb.writeBytes(QStringLiteral("A.TXT"), "x\r\n");
        TextReader r(QStringLiteral("A.TXT"));
        QVERIFY(r.isOpen());
        QPointer<ProbeScreen> w = new ProbeScreen(QepScreen::ClosePrompt::AskSave);
        w->show();
        // Clicks Quit directly, so the path tested is CloseFormToMenu without any question.
        QTest::mouseClick(w->sscquit, Qt::LeftButton);
        flushDeletes();
        QVERIFY(w.isNull());
        // The reader is still in scope here, so its file was closed by leaving the screen and not
        // by its destructor.
        QVERIFY(!r.isOpen());
        QCOMPARE(open_files::count(), 0);
    }

    // 0 is the main menu and 1 to 4 and 6 are panels; the numbers without a panel, here 5, 7 and
    // -1, lead to the main menu too.
    void returnMenu_data() {
        QTest::addColumn<int>("returnMenu");
        QTest::addColumn<QString>("form");
        QTest::newRow("0") << 0 << "FRMQEP";
        QTest::newRow("1") << 1 << "FRMATT";
        QTest::newRow("2") << 2 << "FRMBILL";
        QTest::newRow("3") << 3 << "FRMASP";
        QTest::newRow("4") << 4 << "FRMBOOK";
        QTest::newRow("5") << 5 << "FRMQEP";
        QTest::newRow("6") << 6 << "FRMSTPRO";
        QTest::newRow("7") << 7 << "FRMQEP";
        QTest::newRow("-1") << -1 << "FRMQEP";
    }
    void returnMenu() {
        QFETCH(int, returnMenu);
        QFETCH(QString, form);
        test::Sandbox sb;
        // Set before the click, since leaving the screen is what reads it.
        qep().ReturnMenu = int16_t(returnMenu);
        QPointer<ProbeScreen> w = new ProbeScreen(QepScreen::ClosePrompt::AskSave);
        w->show();
        QTest::mouseClick(w->sscquit, Qt::LeftButton);
        flushDeletes();
        QVERIFY(w.isNull());
        QCOMPARE(g_shown, QStringList{form});
    }

    // A panel that is not registered still leaves the user with the main menu.
    void missingPanelFallsBackToMenu() {
        test::Sandbox sb;
        qep().ReturnMenu = 1;
        const QString form = QStringLiteral("FRMATT");
        // Takes the place of the factory from initTestCase. One that makes nothing stands in for a
        // panel that is not registered.
        ScreenRegistry::add(form, [] { return nullptr; });
        ShowReturnMenu();
        QCOMPARE(g_shown, QStringList{"FRMQEP"});
        // Puts the stub back for tests that run later, because initTestCase registers the forms
        // only once per run.
        ScreenRegistry::add(form, [form] { return new MenuStub(form); });
    }

    void saveCounter_data() {
        QTest::addColumn<QString>("stored"); // "<none>" for no setting yet
        QTest::addColumn<QString>("after");
        // Holds only if each sandbox starts without a stored count, since the Yes rows of
        // closePrompts have already called CountSave.
        QTest::newRow("first save") << "<none>" << "1";
        QTest::newRow("counts on") << "25" << "26";
        // A blank or unreadable count is taken as 0, so this save makes it 1.
        QTest::newRow("blank") << "" << "1";
        QTest::newRow("not a number") << "lots" << "1";
        QTest::newRow("padded") << " 7 " << "8";
        // The count stops at 32767, the largest 16-bit signed value, instead of wrapping to a
        // negative number. A stored 40000 is brought down to the same limit.
        QTest::newRow("largest stays") << "32767" << "32767";
        QTest::newRow("beyond 16 bits") << "40000" << "32767";
        QTest::newRow("just below largest") << "32766" << "32767";
        // A negative count starts again from 0: -3 gives 1, not -2.
        QTest::newRow("negative") << "-3" << "1";
    }
    void saveCounter() {
        QFETCH(QString, stored);
        QFETCH(QString, after);
        test::Sandbox sb;
        // Keeps "no setting" apart from the blank row, which does store an empty string.
        if (stored != u"<none>")
            SaveSetting(QStringLiteral("Saves"), QStringLiteral("Count"), stored);
        CountSave();
        QCOMPARE(storedSaveCount(), after);
    }

    // A file counts as missing only when it is not there; one that cannot be read is there.
    void panelFilePresent_data() {
        // A trailing slash makes a folder, a trailing " unreadable" takes away the file's
        // permissions, and an empty text makes nothing.
        QTest::addColumn<QString>("make");  // what the data folder holds
        QTest::addColumn<QString>("probe"); // the stored path probed
        QTest::addColumn<bool>("present");
        QTest::newRow("there") << "LOCKERS.L26" << "LOCKERS.L26" << true;
        QTest::newRow("not there") << "" << "LOCKERS.L26" << false;
        QTest::newRow("another year") << "LOCKERS.L27" << "LOCKERS.L26" << false;
        // Stored names match whatever their letter case, also on a file system that tells the
        // cases apart.
        QTest::newRow("other letter case") << "lockers.l26" << "LOCKERS.L26" << true;
        QTest::newRow("in a folder, stored with a backslash") << "bills/SBL.L26" << "bills\\SBL.L26" << true;
        QTest::newRow("folder missing") << "" << "bills\\SBL.L26" << false;
        QTest::newRow("unreadable") << "BOOK.L26 unreadable" << "BOOK.L26" << true;
        QTest::newRow("a folder of that name") << "BOOK.L26/" << "BOOK.L26" << true;
    }
    void panelFilePresent() {
        QFETCH(QString, make);
        QFETCH(QString, probe);
        QFETCH(bool, present);
        test::Sandbox sb;
        // Cuts off the marker: "BOOK.L26 unreadable" gives "BOOK.L26", and a text without a space
        // stays whole.
        const QString name = make.section(u' ', 0, 0);
        if (name.endsWith(u'/'))
            QDir().mkpath(sb.path(name));
        else if (!name.isEmpty())
            sb.writeBytes(name, "x");
        if (make.endsWith(u"unreadable"))
            QFile::setPermissions(sb.path(name), QFileDevice::Permissions());
        // The qm:: is needed: inside this class the plain name would find the test slot, which
        // hides the function.
        QCOMPARE(qm::panelFilePresent(sb.path() + u'/' + probe), present);
        // The probe notes the name without its folder, whether or not the file is there:
        // "bills\SBL.L26" leaves "SBL.L26".
        QCOMPARE(qep().CurrentFileName, probe.section(u'\\', -1));
    }

    // Each effect needs all its marks; a mark may come from any of its files; nothing is
    // turned back to red or disabled.
    void panelEffects() {
        test::Sandbox sb;
        // Only the second of the two students files exists, so that mark must come from SDF.L27
        // after SDF.L26 is not found.
        sb.writeBytes(QStringLiteral("SDF.L27"), "x");
        sb.writeBytes(QStringLiteral("BOOK.L26"), "x");
        QWidget panel;
        QFrame* one = makePanelArea(&panel, QStringLiteral("Shape1"));
        QFrame* both = makePanelArea(&panel, QStringLiteral("Shape2"));
        // Starts yellow so that a reset to red would show, as would a wrongly applied green.
        QFrame* needsMissing = makePanelArea(&panel, QStringLiteral("Shape3"), panel_colours::Yellow);
        // Declared after their parent so that they are destroyed first and leave its child list.
        // The other way round, the panel would try to delete buttons that live on the stack.
        QPushButton on(&panel), off(&panel), already(&panel);
        on.setEnabled(false);
        off.setEnabled(false);
        const QSet<QString> marks =
            qm::chkcolor({{sb.path(QStringLiteral("SDF.L26")), QStringLiteral("students")},
                          {sb.path(QStringLiteral("SDF.L27")), QStringLiteral("students")},
                          {sb.path(QStringLiteral("BOOK.L26")), QStringLiteral("books")},
                          {sb.path(QStringLiteral("DISTRICT.L26")), QStringLiteral("districts")}},
                         {{{QStringLiteral("students")}, {one}, panel_colours::Green, {}},
                          {{QStringLiteral("books"), QStringLiteral("students")}, {both}, panel_colours::Yellow, {&on}},
                          {{QStringLiteral("books"), QStringLiteral("districts")}, {needsMissing}, panel_colours::Green,
                           {&off, &already}}});
        // No district file exists, so "districts" is missing from the marks, and the third effect,
        // which needs it along with "books", must not happen.
        QCOMPARE(marks, (QSet<QString>{QStringLiteral("students"), QStringLiteral("books")}));
        QCOMPARE(areaColour(one), panel_colours::Green);
        QCOMPARE(areaColour(both), panel_colours::Yellow);
        QCOMPARE(areaColour(needsMissing), panel_colours::Yellow);
        QVERIFY(on.isEnabled());
        QVERIFY(!off.isEnabled());
        // It was enabled from the start and belongs to the effect that failed, which must leave it
        // as it was.
        QVERIFY(already.isEnabled());
        // The last file probed names itself, as every probe does.
        QCOMPARE(qep().CurrentFileName, QStringLiteral("DISTRICT.L26"));
    }
};

// Creates the QApplication that the widgets need, then runs the private slots as tests.
QTEST_MAIN(TestScreenServices)
#include "tst_screen_services.moc"
