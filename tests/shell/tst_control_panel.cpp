// The control panel and the logo that opens it.
#include "base/key_derivation.h"
#include "shell/control_panel.h"
#include "shell/form_position.h"
#include "shell/logo_pixels.h"
#include "shell/screen_base.h"
#include "shell/screen_registry.h"
#include "shell/screen_services.h"
#include "test_support.h"
#include <QBuffer>
#include <QCheckBox>
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTimer>

using namespace qm;

namespace {
// Names of the stub screens in the order they were shown. The registry's factories create the
// stubs, so a test holds no pointer to them and reads this list instead; init() empties it before
// each test and each data row.
QStringList g_shown;
// A screen that records its showing and, shown modally, closes again at once.
class Stub : public QWidget {
public:
    explicit Stub(const QString& name) : m_name(name) {}
protected:
    // Runs at each showing, so a stub shown twice is listed twice.
    void showEvent(QShowEvent*) override {
        g_shown << m_name;
        // The hide is queued rather than done here, so that the show in progress finishes first
        // and a caller waiting on the modal window is then released. With this as the timer's
        // context, the call is dropped if the stub is destroyed before it fires.
        if (isModal())
            QTimer::singleShot(0, this, [this] { hide(); });
    }
private:
    QString m_name;
};

// Carries out the pending deleteLater calls at once. No event loop runs between the statements of
// a test, so a closed panel would otherwise still be registered, and its destruction not yet done,
// when the next check looks.
void flushDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

// Opens the panel without blocking. The target goes into the shared state before the show, so it
// is in place from the moment the panel is created; nullptr serves the tests that move no screen.
// The cast gives null if the registry returns some other class.
FRMCTRL* openPanel(QWidget* target) {
    qep().ControlPanelForm = target;
    return qobject_cast<FRMCTRL*>(ScreenRegistry::show(QStringLiteral("FRMCTRL")));
}

// Joins the contents of the files directly in the settings folder; subfolders are not entered and
// a file that cannot be opened adds nothing. The tests compare the result before and after an
// action, or search it for text that must not have been written.
QByteArray allSettingsBytes() {
    QByteArray all;
    QDirIterator it(SettingsStore::folder(), QDir::Files);
    while (it.hasNext()) {
        QFile f(it.next());
        if (f.open(QIODevice::ReadOnly))
            all += f.readAll();
    }
    return all;
}

// The smallest screen that has a logo, so that logo() can try the clicks and the menu without
// loading one of the program's real screens.
class LogoScreen : public QepScreen {
public:
    LogoScreen() { installLogo(makeLogo(this)); }
};
} // namespace

// Qt Test runs the private slots in the order declared, with init() and cleanup() around each test
// and each data row. The tests share the screen registry, g_shown and the state behind qep(), so a
// test sets the values it depends on itself, after creating its Sandbox.
class TestControlPanel : public QObject {
    Q_OBJECT
private slots:
    // The factories are registered once for the whole run. The panel is the real class, while the
    // two screens it or the logo can open are stubs, so their showing can be checked without their
    // own behaviour.
    void initTestCase() {
        ScreenRegistry::add(QStringLiteral("FRMCTRL"), [] { return new FRMCTRL; });
        for (const char* name : {"FRMUTEI", "FRMCOMMENTS"}) {
            const QString n = QString::fromLatin1(name);
            // The name is captured by value because the factory runs long after this loop has
            // ended.
            ScreenRegistry::add(n, [n] { return new Stub(n); });
        }
    }
    void init() { g_shown.clear(); }
    // Runs even when a failed check has left the test early. It removes screens still loaded, such
    // as the panel that lock() leaves hidden, so that the next test gets a newly built one; find
    // gives null for a screen not loaded, and deleting null does nothing.
    void cleanup() {
        for (const char* name : {"FRMCTRL", "FRMUTEI", "FRMCOMMENTS"})
            delete ScreenRegistry::find(QString::fromLatin1(name));
        flushDeletes();
    }

    void opensWithTheSettings() {
        test::Sandbox sb;
        SaveSetting(QStringLiteral("Controls"), QStringLiteral("Where"), QStringLiteral("1"));
        // The key is in lower case here, while closingWritesSettings reads it back as "Tips"; the
        // panel has to find the setting under this spelling too.
        SaveSetting(QStringLiteral("Controls"), QStringLiteral("tips"), QStringLiteral("True"));
        SaveSetting(QStringLiteral("Controls"), QStringLiteral("Show_Help"), QStringLiteral("True"));
        SaveSetting(QStringLiteral("Where"), QStringLiteral("CD"), QStringLiteral("e:"));
        FRMCTRL* p = openPanel(nullptr);
        QCOMPARE(p->windowTitle(), QStringLiteral("Quillmere - Control Panel"));
        QVERIFY(p->OptWhere[1]->isChecked());
        QVERIFY(p->SSCTips->isChecked());
        QVERIFY(p->sschelp->isChecked());
        // Save_Settings was not stored above, so this checks its default.
        QVERIFY(!p->SSCSavSt->isChecked());
        // The stored "e:" is shown as the letter alone, in upper case.
        QCOMPARE(p->TXTcd->text(), QStringLiteral("E"));
        QVERIFY(p->TXTcd->isReadOnly());
        QCOMPARE(p->SSCCDLOC->text(), QStringLiteral("Change CD location"));
    }

    // However it closes, the panel writes the choices the user changed.
    void closingWritesSettings() {
        test::Sandbox sb;
        FRMCTRL* p = openPanel(nullptr);
        QVERIFY(p->OptWhere[0]->isChecked()); // no settings: upper left
        QVERIFY(p->sschelp->isChecked());     // help shows until it is turned off
        p->OptWhere[2]->setChecked(true);
        p->SSCSavSt->setChecked(true);
        // A real click, unlike setChecked, also emits clicked(), as a user's action would. The
        // tips have to change while the panel is still open, which the check of ToolTipsOn before
        // close() proves.
        p->SSCTips->click();
        p->sschelp->setChecked(false);
        QVERIFY(qep().ToolTipsOn); // at once
        p->close();
        // Closing also deletes the panel, so p must not be used from here on. The settings are
        // read after the deletion, whichever of the two steps wrote them.
        flushDeletes();
        // The stored value is the index of the chosen button: OptWhere[2] gives "2".
        QCOMPARE(GetSetting(QStringLiteral("Controls"), QStringLiteral("Where")), QStringLiteral("2"));
        QCOMPARE(GetSetting(QStringLiteral("Controls"), QStringLiteral("Save_Settings")), QStringLiteral("True"));
        QCOMPARE(GetSetting(QStringLiteral("Controls"), QStringLiteral("Tips")), QStringLiteral("True"));
        QCOMPARE(GetSetting(QStringLiteral("Controls"), QStringLiteral("Show_Help")), QStringLiteral("False"));
    }

    // The panel shows the values in force; opened and closed unchanged it changes nothing, so
    // the menu's help buttons and the tips are as they were at the next start.
    void closingUnchangedChangesNothing_data() {
        QTest::addColumn<QStringList>("stored"); // key=value under "Controls"
        QTest::addColumn<bool>("tipsOn");          // ToolTipsOn of the run
        QTest::newRow("nothing stored") << QStringList{} << false;
        QTest::newRow("nothing stored, tips on in the run") << QStringList{} << true;
        QTest::newRow("all stored") << QStringList{"Where=1", "Tips=True", "Save_Settings=True", "Show_Help=False"} << true;
        QTest::newRow("unreadable values") << QStringList{"Where=x", "Show_Help=maybe"} << false;
    }
    // Comparing raw bytes catches a rewrite that reading the values back would miss. In the row
    // with "Where=x" the panel must show something valid, yet putting that value in place of the
    // "x" would fail the test.
    void closingUnchangedChangesNothing() {
        QFETCH(QStringList, stored);
        QFETCH(bool, tipsOn);
        test::Sandbox sb;
        // The part before the first equals sign is the key and all that follows is the value:
        // "Where=1" stores "1" under "Where".
        for (const QString& kv : stored)
            SaveSetting(QStringLiteral("Controls"), kv.section(u'=', 0, 0), kv.section(u'=', 1));
        qep().ToolTipsOn = tipsOn;
        const QByteArray before = allSettingsBytes();
        FRMCTRL* p = openPanel(nullptr);
        // With nothing stored the defaults can be checked: help is on, and the tips box follows
        // ToolTipsOn of the run instead of a fixed value.
        if (stored.isEmpty()) {
            QVERIFY(p->sschelp->isChecked());
            QCOMPARE(p->SSCTips->isChecked(), tipsOn);
        }
        QTest::mouseClick(p->SSCEXIT, Qt::LeftButton);
        flushDeletes();
        QCOMPARE(allSettingsBytes(), before);
        QCOMPARE(qep().ToolTipsOn, tipsOn);
    }

    // The panel moves, centres, maximises, resets and saves the screen beneath.
    void movesTheScreen() {
        test::Sandbox sb;
        // The option code is the key under "QFUsrPos" for the position, both when the panel saves
        // it and when RestoreFormPosition reads it for the second window below.
        qep().OptionCode = QStringLiteral("EEEG");
        QWidget target;
        target.resize(300, 200);
        RestoreFormPosition(&target); // its own position as loaded: 0, 0, 300 x 200
        target.show();
        // Moved and resized away from the loaded position, so that the later reset has both a
        // place and a size to undo.
        target.move(40, 50);
        target.resize(320, 210);
        FRMCTRL* p = openPanel(&target);
        QTest::mouseClick(p->SSCMovTL, Qt::LeftButton);
        QCOMPARE(target.pos(), QPoint(0, 0));
        QTest::mouseClick(p->SSCCForm, Qt::LeftButton);
        const QRect area = target.screen()->availableGeometry();
        // pos() is the corner of the frame, not of the contents, so centring has to use the
        // frame's size. In an area 1000 wide starting at 0, a frame 320 wide goes to (1000 - 320)
        // / 2 = 340.
        const QSize frame = target.frameGeometry().size(); // the window with its frame
        QCOMPARE(target.pos(), QPoint(area.x() + (area.width() - frame.width()) / 2, area.y() + (area.height() - frame.height()) / 2));
        QTest::mouseClick(p->SSCReset, Qt::LeftButton);
        QCOMPARE(target.pos(), QPoint(0, 0));
        QCOMPARE(target.size(), QSize(300, 200));
        // The size is still the 300 x 200 of the reset, which is what the saved value below
        // contains.
        target.move(60, 30);
        // Save stores the position now, whatever "Save_Settings" says, and closes the panel.
        QTest::mouseClick(p->SSCSavCr, Qt::LeftButton);
        flushDeletes();
        QVERIFY(!ScreenRegistry::find(QStringLiteral("FRMCTRL")));
        // Positions are stored at 15 units to the pixel: 60, 30, 300 and 200 become 900, 450, 4500
        // and 3000.
        QCOMPARE(GetSetting(QStringLiteral("QFUsrPos"), QStringLiteral("EEEG")), positionValue(QRect(900, 450, 4500, 3000)));
        QWidget reopened;
        reopened.resize(300, 200);
        // With "Where" at 2 the saved position is used; with no such setting the window would go
        // to the upper left, as target did when first restored.
        SaveSetting(QStringLiteral("Controls"), QStringLiteral("Where"), QStringLiteral("2"));
        RestoreFormPosition(&reopened);
        QCOMPARE(framePosition(&reopened), QPoint(60, 30));

        // Saving closed and deleted the first panel, so a new one is opened for the maximise
        // button.
        p = openPanel(&target);
        QTest::mouseClick(p->SSCMax, Qt::LeftButton);
        QVERIFY(target.isMaximized());
    }

    void cdDrive() {
        test::Sandbox sb;
        FRMCTRL* p = openPanel(nullptr);
        QCOMPARE(p->TXTcd->text(), QStringLiteral(" ")); // nothing stored: a blank
        // One button does both jobs: the first click unlocks the field and changes the caption,
        // the second stores the letter and locks the field again.
        QTest::mouseClick(p->SSCCDLOC, Qt::LeftButton);
        QVERIFY(!p->TXTcd->isReadOnly());
        p->TXTcd->setText(QStringLiteral("f"));
        // The field turns its text into upper case as it changes, before anything is saved.
        QCOMPARE(p->TXTcd->text(), QStringLiteral("F"));
        QCOMPARE(p->SSCCDLOC->text(), QStringLiteral("Save CD location"));
        QTest::mouseClick(p->SSCCDLOC, Qt::LeftButton);
        QVERIFY(p->TXTcd->isReadOnly());
        QCOMPARE(p->SSCCDLOC->text(), QStringLiteral("Change CD location"));
        // The colon that the field leaves out is put back for storing: "F" becomes "F:".
        QCOMPARE(GetSetting(QStringLiteral("Where"), QStringLiteral("CD")), QStringLiteral("F:"));

        QTest::mouseClick(p->SSCCDLOC, Qt::LeftButton);
        p->TXTcd->setText(QStringLiteral(" "));
        QTest::mouseClick(p->SSCCDLOC, Qt::LeftButton);
        // The default "unset" tells an empty stored value from a missing key: saving a blank must
        // store an empty string, not leave "F:" in place or remove the key.
        QCOMPARE(GetSetting(QStringLiteral("Where"), QStringLiteral("CD"), QStringLiteral("unset")), QString());
        // More than one letter is no drive, so the result is empty rather than the first letter.
        QCOMPARE(cdDriveSetting(QStringLiteral("ab")), QString());
    }

    void lock_data() {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<bool>("opens");
        // The right code is ready here, but without a restriction the lock neither asks for it nor
        // opens.
        QTest::newRow("not restricted") << "" << "Wendo" << false << false;
        QTest::newRow("alumni only, right code") << "A" << "Wendo" << true << true;
        QTest::newRow("detention only, right code") << "D" << "Wendo" << true << true;
        QTest::newRow("wrong letter case") << "A" << "wendo" << true << false;
        QTest::newRow("empty answer") << "D" << "" << true << false;
    }
    void lock() {
        QFETCH(QString, mode);
        QFETCH(QString, answer);
        QFETCH(bool, asked);
        QFETCH(bool, opens);
        test::Sandbox sb;
        qep().IdItems[80] = mode;
        qep().OptionCode = QStringLiteral("ALEA");
        FRMCTRL* p = openPanel(nullptr);
        // Queued before the click, because the prompt is answered inside the click's handler and
        // mouseClick returns after that. In the unrestricted row the answer is left unused.
        sb.prompts.answer(answer);
        QTest::mouseClick(p->cmdlock, Qt::LeftButton);
        QCOMPARE(sb.prompts.log.size(), asked ? 1 : 0);
        if (asked) {
            QCOMPARE(sb.prompts.log[0].text, QStringLiteral("Enter code"));
            QCOMPARE(sb.prompts.log[0].title, QStringLiteral("QEP"));
        }
        QCOMPARE(g_shown.contains(QStringLiteral("FRMUTEI")), opens);
        // The option code changes together with the screen: a refused code must leave "ALEA" as it
        // was.
        QCOMPARE(QString(qep().OptionCode), opens ? QStringLiteral("UTEI") : QStringLiteral("ALEA"));
        QCOMPARE(p->isVisible(), !opens);
        QCOMPARE(ScreenRegistry::find(QStringLiteral("FRMCTRL")), p); // hidden, still loaded
    }

    // The code is a setting kept as a salted hash; the clear text is stored nowhere.
    void administratorCode() {
        test::Sandbox sb;
        // Nothing is stored in a new sandbox, so this is the default code.
        QVERIFY(administratorCodeMatches(QStringLiteral("Wendo")));
        // The answer is compared as typed; a trailing space is not trimmed away.
        QVERIFY(!administratorCodeMatches(QStringLiteral("Wendo ")));
        setAdministratorCode(QStringLiteral("Larkspur-7"));
        QVERIFY(administratorCodeMatches(QStringLiteral("Larkspur-7")));
        QVERIFY(!administratorCodeMatches(QStringLiteral("Wendo")));
        const QString salt1 = GetSetting(QStringLiteral("Controls"), QStringLiteral("AdminSalt"));
        const QString hash1 = GetSetting(QStringLiteral("Controls"), QStringLiteral("AdminHash"));
        // Both values are hex text, two digits to the byte: 32 characters are a salt of 16 bytes,
        // 64 are a hash of 32 bytes.
        QCOMPARE(salt1.size(), 32);
        QCOMPARE(hash1.size(), 64);
        // Setting the same code again must still change both values, since a new salt gives a new
        // hash.
        setAdministratorCode(QStringLiteral("Larkspur-7"));
        QVERIFY(GetSetting(QStringLiteral("Controls"), QStringLiteral("AdminSalt")) != salt1); // a fresh salt
        QVERIFY(GetSetting(QStringLiteral("Controls"), QStringLiteral("AdminHash")) != hash1);
        QVERIFY(!allSettingsBytes().contains("Larkspur"));
    }

    // What the settings keep is a slowly derived key: a copy of them gives no quick way of
    // trying codes. A code kept the older, quick way still opens the lock once, and is then
    // kept the slow way.
    void administratorCodeIsKeptAsASlowKey() {
        test::Sandbox sb;
        setAdministratorCode(QStringLiteral("Larkspur-7"));
        const int rounds = GetSetting(QStringLiteral("Controls"), QStringLiteral("AdminRounds")).toInt();
        QVERIFY(rounds >= 700000);
        // The derivation takes the salt's 16 raw bytes, not its hex text, so the setting is
        // decoded first. The expected key is then worked out from the stored salt and rounds
        // alone, which fixes the stored format.
        const QByteArray salt = QByteArray::fromHex(GetSetting(QStringLiteral("Controls"), QStringLiteral("AdminSalt")).toLatin1());
        QCOMPARE(GetSetting(QStringLiteral("Controls"), QStringLiteral("AdminHash")).toLatin1(),
                 pbkdf2Sha256("Larkspur-7", salt, rounds, 32).toHex());

        // An empty round count marks the older format: one SHA-256 over the salt followed by the
        // code. The three settings are written by hand here to build such an entry.
        SaveSetting(QStringLiteral("Controls"), QStringLiteral("AdminRounds"), QString());
        const QByteArray oldSalt = QByteArray::fromHex("00112233445566778899aabbccddeeff");
        SaveSetting(QStringLiteral("Controls"), QStringLiteral("AdminSalt"), QString::fromLatin1(oldSalt.toHex()));
        SaveSetting(QStringLiteral("Controls"), QStringLiteral("AdminHash"),
                    QString::fromLatin1(QCryptographicHash::hash(oldSalt + "Quince", QCryptographicHash::Sha256).toHex()));
        QVERIFY(!administratorCodeMatches(QStringLiteral("Larkspur-7")));
        QVERIFY(administratorCodeMatches(QStringLiteral("Quince")));
        // The match just before rewrote the entry with the present round count, so the next check
        // of the same code goes through the slow derivation.
        QCOMPARE(GetSetting(QStringLiteral("Controls"), QStringLiteral("AdminRounds")).toInt(), rounds);
        QVERIFY(administratorCodeMatches(QStringLiteral("Quince")));
        QVERIFY(!administratorCodeMatches(QStringLiteral("quince")));

        // A code kept with the fewer rounds of before opens the lock and is kept anew.
        SaveSetting(QStringLiteral("Controls"), QStringLiteral("AdminRounds"), QStringLiteral("310000"));
        SaveSetting(QStringLiteral("Controls"), QStringLiteral("AdminSalt"), QString::fromLatin1(oldSalt.toHex()));
        SaveSetting(QStringLiteral("Controls"), QStringLiteral("AdminHash"), QString::fromLatin1(pbkdf2Sha256("Quince", oldSalt, 310000, 32).toHex()));
        // The wrong code has to be tried first, as a right one rewrites the entry. The count still
        // at 310000 shows that a failed try upgrades nothing.
        QVERIFY(!administratorCodeMatches(QStringLiteral("quince")));
        QCOMPARE(GetSetting(QStringLiteral("Controls"), QStringLiteral("AdminRounds")), QStringLiteral("310000"));
        QVERIFY(administratorCodeMatches(QStringLiteral("Quince")));
        QCOMPARE(GetSetting(QStringLiteral("Controls"), QStringLiteral("AdminRounds")).toInt(), rounds);
        // The upgrade derives the key anew from a new salt; it does not merely raise the count
        // beside the old one.
        QVERIFY(GetSetting(QStringLiteral("Controls"), QStringLiteral("AdminSalt")) != QString::fromLatin1(oldSalt.toHex()));
        QVERIFY(administratorCodeMatches(QStringLiteral("Quince")));
    }

    // Without the key derivation's library the lock fails closed: no code opens it (not the
    // default, not an empty answer against a damaged key), setting a code keeps the one there
    // was, and the lock says why instead of asking.
    void lockFailsClosedWithoutTheKeyLibrary() {
        test::Sandbox sb;
        setAdministratorCode(QStringLiteral("Larkspur-7"));
        // The refusal outlasts this test, and a failed check returns from the function at once.
        // The destructor lifts it on either way out, so the tests that follow can derive keys
        // again.
        struct Restore {
            ~Restore() { setKeyDerivationRefused(false); }
        } restore;
        setKeyDerivationRefused(true);
        // Taken after the code was set, so the comparison shows that the refused change left the
        // existing salt, hash and rounds alone.
        const QByteArray before = allSettingsBytes();
        QVERIFY(!administratorCodeMatches(QStringLiteral("Larkspur-7")));
        QVERIFY(!setAdministratorCode(QStringLiteral("Quince")));
        QCOMPARE(allSettingsBytes(), before);
        // "zz" holds no hex digits and decodes to an empty array. A failed derivation that also
        // gave no bytes would compare equal to it, so neither an empty answer nor the stored text
        // itself may open the lock.
        SaveSetting(QStringLiteral("Controls"), QStringLiteral("AdminHash"), QStringLiteral("zz")); // reads as no bytes
        QVERIFY(!administratorCodeMatches(QString()));
        QVERIFY(!administratorCodeMatches(QStringLiteral("zz")));
        // Emptying all three settings brings back the state with no code set, where the default
        // applies. It is refused too while keys cannot be derived, and accepted at the end of the
        // test once they can.
        for (const QString& key : {QStringLiteral("AdminSalt"), QStringLiteral("AdminHash"), QStringLiteral("AdminRounds")})
            SaveSetting(QStringLiteral("Controls"), key, QString());
        QVERIFY(!administratorCodeMatches(QStringLiteral("Wendo")));

        // The restricted mode is needed here, since without it the lock does nothing even when
        // keys can be derived.
        qep().IdItems[80] = QStringLiteral("A");
        qep().OptionCode = QStringLiteral("ALEA");
        FRMCTRL* p = openPanel(nullptr);
        QTest::mouseClick(p->cmdlock, Qt::LeftButton);
        QCOMPARE(sb.prompts.log.size(), 1);
        // The one entry in the log is a message and not a request for a code, so nobody is asked
        // for an answer that could not be checked.
        QCOMPARE(sb.prompts.log[0].kind, QStringLiteral("message"));
        QVERIFY(sb.prompts.log[0].text.contains(QStringLiteral("cannot be checked")));
        QVERIFY(!g_shown.contains(QStringLiteral("FRMUTEI")));
        QCOMPARE(QString(qep().OptionCode), QStringLiteral("ALEA"));

        setKeyDerivationRefused(false);
        QVERIFY(administratorCodeMatches(QStringLiteral("Wendo")));
    }

    // ShowControlPanel shows the panel modally and returns when it closes.
    void showModal() {
        test::Sandbox sb;
        QWidget target;
        // Queued beforehand, because ShowControlPanel does not return while the panel is open. The
        // timer fires in the event loop that runs meanwhile, and its click on the exit button is
        // what lets the call below return.
        QTimer::singleShot(0, [] {
            if (auto* p = qobject_cast<FRMCTRL*>(ScreenRegistry::find(QStringLiteral("FRMCTRL")))) {
                QVERIFY(p->isModal());
                QTest::mouseClick(p->SSCEXIT, Qt::LeftButton);
            }
        });
        ShowControlPanel(&target);
        // The target is still recorded after the panel has closed.
        QCOMPARE(qep().ControlPanelForm.data(), &target);
        flushDeletes();
        QVERIFY(!ScreenRegistry::find(QStringLiteral("FRMCTRL")));
    }

    // The logo: click for notes, Ctrl-click for the panel, and a context menu offering all three.
    void logo() {
        test::Sandbox sb;
        auto* screen = new LogoScreen;
        screen->show();
        QWidget* logo = screen->logo();
        QCOMPARE(logo->objectName(), QStringLiteral("QEPPIX"));
        QCOMPARE(logo->toolTip(), QStringLiteral("Click for notes, hold CTRL and click for Controls or hold ALT and click to print this form."));
        QTest::mouseClick(logo, Qt::LeftButton);
        // Comparing the whole list proves that one click showed the notes once and no other stub.
        QCOMPARE(g_shown, QStringList{"FRMCOMMENTS"});
        // The stub hides itself only when modal, so here it stays loaded and can still be found.
        QVERIFY(!ScreenRegistry::find(QStringLiteral("FRMCOMMENTS"))->isModal()); // modeless from a logo
        // Ctrl-click opens the panel modally and so holds up mouseClick; the closing has to be
        // queued before the click.
        QTimer::singleShot(0, [] {
            if (QWidget* p = ScreenRegistry::find(QStringLiteral("FRMCTRL")))
                p->close();
        });
        QTest::mouseClick(logo, Qt::LeftButton, Qt::ControlModifier);
        QCOMPARE(qep().ControlPanelForm.data(), screen);

        QStringList actions;
        // The menu holds up sendEvent in the same way. The timer notes the entries and closes the
        // menu while it is up, and capturing the local list by reference works because the event
        // returns after that.
        QTimer::singleShot(0, [&actions] {
            if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
                for (QAction* a : menu->actions())
                    actions << a->text();
                menu->close();
            }
        });
        // Built and sent by hand, since simulated mouse clicks from Qt Test do not produce a
        // context menu event. It carries the same point in the logo's and in the screen's
        // coordinates.
        QContextMenuEvent ev(QContextMenuEvent::Mouse, QPoint(5, 5), logo->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(logo, &ev);
        // A wrong count ends the test here, so the indexing below stays in range.
        QCOMPARE(actions.size(), 3);
        QVERIFY(actions[0].contains(QStringLiteral("Notes")));
        QVERIFY(actions[1].contains(QStringLiteral("Control")));
        QVERIFY(actions[2].contains(QStringLiteral("Print")));
        delete screen;
    }

    // The windows' icon draws the logo when a size is asked for: the sizes it has are the
    // logo's own pictures, a size between them or past the largest is the next one scaled.
    void logoIconSizes_data() {
        QTest::addColumn<int>("asked");
        QTest::addColumn<int>("side");
        QTest::addColumn<bool>("ownPicture");
        QTest::newRow("16") << 16 << 16 << true;
        QTest::newRow("48") << 48 << 48 << true;
        QTest::newRow("256") << 256 << 256 << true;
        QTest::newRow("between") << 40 << 40 << false;
        // An icon does not enlarge its pictures: asked for 300, it returns the 256 one unscaled,
        // so this row also counts as an own picture.
        QTest::newRow("past the largest") << 300 << 256 << true;
    }
    void logoIconSizes() {
        QFETCH(int, asked);
        QFETCH(int, side);
        QFETCH(bool, ownPicture);
        const QIcon icon = logoIcon();
        // Checked in both directions: 16, 48 and 256 must be listed among the sizes, and 40 must
        // not.
        QVERIFY(icon.availableSizes().contains(QSize(side, side)) == ownPicture);
        // Both sides of the later comparison are brought to one pixel format, so that a difference
        // in format alone cannot fail it.
        const QImage img = icon.pixmap(QSize(asked, asked)).toImage().convertToFormat(QImage::Format_ARGB32);
        QCOMPARE(img.size(), QSize(side, side));
        QCOMPARE(qAlpha(img.pixel(side / 2, side / 2)), 255); // drawn, not an empty picture
        if (ownPicture)
            QCOMPARE(img, logoPixmap(side).toImage().convertToFormat(QImage::Format_ARGB32));
    }

    // The logo's ready-made pictures (the menu's size, and the largest that the others are
    // scaled from) must be the drawing, pixel for pixel, or a change to the drawing has left them
    // behind. QM_WRITE_LOGO_PIXELS=<src/shell> writes them again.
    void readyMadeLogoIsTheDrawing() {
        // Premultiplied 32-bit pixels are both what is compared and what is written out, so the
        // rows can be read as QRgb values below.
        auto premultiplied = [](const QPixmap& pm) { return pm.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied); };
        const QImage menuSize = premultiplied(drawnLogoPixmap(kBakedLogoSide));
        const QImage largest = premultiplied(drawnLogoPixmap(256));
        QCOMPARE(menuSize.size(), QSize(kBakedLogoSide, kBakedLogoSide));
        // With the variable set, the test writes the source file from the present drawing instead
        // of checking it; unset or empty, this branch is skipped.
        if (const QString folder = qEnvironmentVariable("QM_WRITE_LOGO_PIXELS"); !folder.isEmpty()) {
            QByteArray png;
            QBuffer buffer(&png);
            QVERIFY(buffer.open(QIODevice::WriteOnly) && largest.save(&buffer, "PNG"));
            QString text = QStringLiteral("#include \"shell/logo_pixels.h\"\n\n// Written by the shell's control-panel test from "
                                          "drawnLogoPixmap.\nnamespace qm {\nconst std::uint32_t "
                                          "kBakedLogoPixels[kBakedLogoSide * kBakedLogoSide] = {\n");
            for (int y = 0; y < menuSize.height(); ++y) {
                const auto* row = reinterpret_cast<const QRgb*>(menuSize.constScanLine(y));
                // Each pixel becomes eight hex digits padded with zeros, and a new line follows
                // every eighth one, after x = 7, 15 and so on.
                for (int x = 0; x < menuSize.width(); ++x)
                    text += QStringLiteral("0x%1,").arg(row[x], 8, 16, QLatin1Char('0')) + (x % 8 == 7 ? u'\n' : u' ');
            }
            text += QStringLiteral("};\n\nconst unsigned char kBakedLogoPng[] = {\n");
            // The cast to uchar keeps bytes from 0x80 up positive: 0x89, the first byte of a PNG,
            // would be -119 as a signed char and print wrongly. Lines end after 16 bytes and after
            // the last one.
            for (qsizetype i = 0; i < png.size(); ++i)
                text += QStringLiteral("0x%1,").arg(uchar(png[i]), 2, 16, QLatin1Char('0'))
                        + (i % 16 == 15 || i + 1 == png.size() ? u'\n' : u' ');
            text += QStringLiteral("};\nconst std::size_t kBakedLogoPngSize = sizeof kBakedLogoPng;\n} // namespace qm\n");
            QFile out(QDir(folder).filePath(QStringLiteral("logo_pixels.cpp")));
            QVERIFY(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
            out.write(text.toLatin1());
            // The arrays in the running program are still the old ones, so the comparisons below
            // would say nothing about the file just written.
            QSKIP("logo_pixels.cpp written: build again and run this test");
        }
        // logoPixmap is the way the program gets its logo, while drawnLogoPixmap makes the picture
        // afresh; equality here shows that the stored pixels are up to date.
        QCOMPARE(premultiplied(logoPixmap(kBakedLogoSide)), menuSize);
        QCOMPARE(premultiplied(logoPixmap(256)), largest);
        // A size scaled from the largest.
        QCOMPARE(premultiplied(logoPixmap(48)), premultiplied(drawnLogoPixmap(48)));
        QCOMPARE(qAlpha(menuSize.pixel(kBakedLogoSide / 2, kBakedLogoSide / 2)), 255); // a picture, not an empty one
    }
};

// Supplies main(), which creates the application object the widgets need and runs the slots. The
// generated file included after it is needed because a class with Q_OBJECT is defined in this
// source file and not in a header.
QTEST_MAIN(TestControlPanel)
#include "tst_control_panel.moc"
