// The screens of the alumni reports, the alumni merge, documents, total backup and pictures, each
// started as the office starts it: on the sample school, its option ticked on the real main menu
// and Begin pressed. The screen shows and the menu never says the option is not there.
#include "app/register_all.h"
#include "sample_menu_start.h"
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
        Sandbox sb;
        QWidget* screen = startFromSampleMenu(sb.path(), code);
        QVERIFY2(screen, qPrintable(sb.prompts.texts().join(u'\n')));
        QCOMPARE(qep().OptionCode.str(), code);
        QVERIFY2(sb.prompts.texts().filter(QStringLiteral("not available")).isEmpty(), qPrintable(sb.prompts.texts().join(u'\n')));
        QVERIFY2(sb.prompts.texts().filter(QStringLiteral("not part of this version")).isEmpty(),
                 qPrintable(sb.prompts.texts().join(u'\n')));
    }
};

QTEST_MAIN(TestMenuScreens)
#include "tst_menu_screens.moc"
