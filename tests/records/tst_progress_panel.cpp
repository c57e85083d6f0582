// The progress-report panel on the sample school: the main menu's "Show Me", every button's
// option code and screen and the return to the panel when that screen ends, the two print
// options not built yet, "Return to Master Menu" and the panel's close box.
#include "app/register_all.h"
#include "progress_fixture.h"
#include "records/progress_panel.h"
#include "sample/sample.h"
#include "sample_school_copy.h"
#include "shell/id_file.h"
#include "shell/main_menu.h"
#include "shell/menu_fixture.h"
#include "shell/screen_registry.h"
#include "shell/screen_services.h"
#include <QPushButton>

using namespace qm;
using namespace qm::test;

namespace {
bool shown(const char* form) {
    QWidget* w = ScreenRegistry::find(QLatin1String(form));
    return w && w->isVisible();
}

FRMSTPRO* panel() { return qobject_cast<FRMSTPRO*>(ScreenRegistry::find(QStringLiteral("FRMSTPRO"))); }

// The sample school and its main menu, the panel opened by the progress tab's "Show Me".
FRMSTPRO* openFromMenu(Sandbox& sb) {
    copySampleSchool(sb.path());
    qep().IdItems = readIdFile(QStringLiteral("QEPDEMO.DAT")).items;
    setFoldersFromItems();
    FRMQEP* m = loadMenu();
    if (!m)
        return nullptr;
    m->selectTab(7);
    m->SSCSPSM->click();
    return panel();
}
} // namespace

class TestProgressPanel : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        registerAllScreens();
        mapLineDrawFonts();
    }
    void cleanup() { closeAllScreens(); }

    void showMeOpensThePanel() {
        Sandbox sb;
        FRMSTPRO* p = openFromMenu(sb);
        QVERIFY(p);
        QVERIFY(p->isVisible());
        QCOMPARE(p->windowTitle(), QStringLiteral("Quillmere"));
        QCOMPARE(qep().ReturnMenu, int16_t(6));
        QVERIFY(shown("FRMQEP")); // the panel leaves the menu on view
        p->resize(800, 540);
        progressShot(p, QStringLiteral("progress_panel"));
    }

    // Each button sets its code and opens its screen, the panel closes, and the screen's
    // ending brings the panel back.
    void everyButton() {
        Sandbox sb;
        QVERIFY(openFromMenu(sb));
        const struct {
            const char* button;
            const char* code;
            const char* form;
        } table[] = {
            {"CMDEEER", "EEER", "FRMEEER"}, {"CMDEEES", "EEED", "FRMEEED"}, {"CMDEEEL", "EEEL", "FRMEEEL"},
            {"CMDEEEC", "EEEC", "FRMEEEC"}, {"CMDEEEF", "EEEF", "FRMEEEF"}, {"CMDEEED", "EEED", "FRMQEPPA"},
            {"CMDEEEP", "EEEP", "FRMQEPPA"}, {"CMDSPEC", "SPEC", "FRMSPEC1"}, {"CMDSPER", "SPER", "FRMSPER"},
            {"CMDSPES", "SPES", "FRMSPES"}, {"CMDSPPP", "SPPP", "FRMPRN2"},
        };
        for (const auto& row : table) {
            const QByteArray what = QByteArray(row.button) + " " + row.form;
            FRMSTPRO* p = panel();
            QVERIFY2(p && p->isVisible(), what);
            auto* b = p->findChild<QPushButton*>(QLatin1String(row.button));
            QVERIFY2(b, what);
            b->click();
            QCOMPARE(qep().OptionCode.str(), QLatin1String(row.code));
            QVERIFY2(shown(row.form), what);
            QVERIFY2(!panel(), what);
            CloseFormToMenu(ScreenRegistry::find(QLatin1String(row.form)));
            QVERIFY2(panel() && panel()->isVisible(), what);
            QCOMPARE(qep().ReturnMenu, int16_t(6));
        }
    }

    // "Print Entry Sheets" and "Print Comments" open print screen 1 for their option.
    void printScreenOpensForEachOption() {
        for (const QString& code : {QStringLiteral("SPPE"), QStringLiteral("SPPC")}) {
            Sandbox sb;
            FRMSTPRO* p = openFromMenu(sb);
            QVERIFY(p);
            (code == u"SPPE" ? p->CMDSPPE : p->CMDSPPC)->click();
            QApplication::processEvents();
            QWidget* w = ScreenRegistry::find(QStringLiteral("FRMPRN1"));
            QVERIFY(w && w->isVisible());
            QCOMPARE(qep().OptionCode.str(), code);
            QVERIFY(sb.prompts.texts().filter(QStringLiteral("not available yet")).isEmpty());
            ScreenRegistry::unload(QStringLiteral("FRMPRN1"));
        }
    }

    // Back to the main menu: a screen started afterwards returns to the menu.
    void returnToMasterMenu() {
        Sandbox sb;
        FRMSTPRO* p = openFromMenu(sb);
        QVERIFY(p);
        p->CMDRet->click();
        QCOMPARE(qep().ReturnMenu, int16_t(0));
        QVERIFY(!panel());
        QVERIFY(shown("FRMQEP"));
        qep().OptionCode = QStringLiteral("SPES");
        CloseFormToMenu(ScreenRegistry::show(QStringLiteral("FRMSPES")));
        QVERIFY(!panel());
        QVERIFY(shown("FRMQEP"));
    }

    // The close box only closes the panel: ReturnMenu stays 6, so a screen started from the
    // main menu comes back to the panel.
    void closeBox() {
        Sandbox sb;
        FRMSTPRO* p = openFromMenu(sb);
        QVERIFY(p);
        p->close();
        QVERIFY(!panel());
        QCOMPARE(qep().ReturnMenu, int16_t(6));
        qep().OptionCode = QStringLiteral("SPER");
        QWidget* w = ScreenRegistry::show(QStringLiteral("FRMSPER"));
        QVERIFY(w);
        pressButton(w->findChild<QPushButton*>(QStringLiteral("SSCExit")));
        QVERIFY(panel() && panel()->isVisible());
    }
};

QTEST_MAIN(TestProgressPanel)
#include "tst_progress_panel.moc"
