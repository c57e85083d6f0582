// The screens of the alumni reports, the alumni merge, documents, total backup and pictures, each
// started as the office starts it: on the sample school, its option ticked on the real main menu
// and Begin pressed. The screen shows and the menu never says the option is not there.
#include "app/register_all.h"
#include "sample_school_copy.h"
#include "shell/id_file.h"
#include "shell/main_menu.h"
#include "shell/menu_fixture.h"
#include "shell/option_table.h"
#include "shell/screen_registry.h"
#include "shell/screen_services.h"
#include <QPushButton>
#include <QRadioButton>

using namespace qm;
using namespace qm::test;

class TestMenuScreens : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        registerAllScreens();
        mapLineDrawFonts();
    }
    void cleanup() { closeAllScreens(); }

    void optionOpensItsScreen_data() {
        QTest::addColumn<QString>("code");
        for (const char* c : {"ALPM", "ALPL", "ALPP", "ALPB", "ALPS", "LURB", "WPED", "WPDL", "WPER", "WPVF", "WPPD",
                              "UTBK", "UTPX"})
            QTest::newRow(c) << QString::fromLatin1(c);
    }
    void optionOpensItsScreen() {
        QFETCH(QString, code);
        const MenuOption* row = nullptr;
        // The documents' options stand on two tabs (the alumni tab shows them only to an office
        // restricted to alumni); the documents tab's own row is the last.
        for (const MenuOption& o : menuOptions())
            if (code == QLatin1String(o.code) && o.form)
                row = &o;
        QVERIFY(row);
        Sandbox sb;
        copySampleSchool(sb.path());
        qep().IdItems = readIdFile(QStringLiteral("QEPDEMO.DAT")).items;
        setFoldersFromItems();
        FRMQEP* m = loadMenu();
        QVERIFY(m);
        m->selectTab(row->tab, row->subTab);
        QRadioButton* option = m->option(QLatin1String(row->array), row->index);
        QVERIFY(option && option->isVisible());
        option->click();
        m->cmdmmst->click();
        QApplication::processEvents();
        QWidget* screen = ScreenRegistry::find(QLatin1String(row->form));
        QVERIFY2(screen && screen->isVisible(), qPrintable(sb.prompts.texts().join(u'\n')));
        QCOMPARE(qep().OptionCode.str(), code);
        QVERIFY2(sb.prompts.texts().filter(QStringLiteral("not available")).isEmpty(), qPrintable(sb.prompts.texts().join(u'\n')));
        QVERIFY2(sb.prompts.texts().filter(QStringLiteral("not part of this version")).isEmpty(),
                 qPrintable(sb.prompts.texts().join(u'\n')));
    }
};

QTEST_MAIN(TestMenuScreens)
#include "tst_menu_screens.moc"
