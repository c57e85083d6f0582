// The billing panel: its boxes coloured and its buttons enabled by the files that exist, its
// buttons opening their screens (which return to it), and the ways back to the main menu.
#include "app/register_all.h"
#include "billing/billing_panel.h"
#include "billing/data/student_account.h"
#include "shell/menu_fixture.h"
#include <QPushButton>
#include <QRadioButton>

using namespace qm;

namespace {
const QColor kRed(255, 0, 0), kYellow(255, 255, 0), kGreen(0, 255, 0);

// A list holds one blank line; a file of records (the roster, the accounts) holds none.
void touch(const QString& path) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    const bool records = path.contains(QLatin1String("SDF.L")) || path.contains(QLatin1String("SBL.L"));
    if (f.open(QIODevice::WriteOnly) && !records)
        f.write(" ");
}

FRMBILL* panel() { return qobject_cast<FRMBILL*>(ScreenRegistry::find(QStringLiteral("FRMBILL"))); }
bool shown(const char* form) {
    QWidget* w = ScreenRegistry::find(QLatin1String(form));
    return w && w->isVisible();
}
} // namespace

class TestBillingPanel : public QObject {
    Q_OBJECT
    // The menu with the sample-like items: data in the start folder, bills in "bills".
    FRMQEP* openMenu() {
        test::setSchoolItems();
        qep().IdItems[55] = QStringLiteral("bills");
        FRMQEP* m = test::loadMenu();
        return m;
    }

private slots:
    void initTestCase() { registerAllScreens(); }
    void cleanup() {
        // Closing a panel's screens from here would only bring the panel back.
        qep().ReturnMenu = 0;
        test::closeAllScreens();
    }

    void chkcolor_data() {
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QString>("colours"); // Shape1..Shape9: R, Y, G
        QTest::addColumn<QString>("enabled"); // BLPC BLEI BLEP BLPD BLPB BLPL BLPM BLPS
        const QString codes = "bills/BILLCOMM.L26", parishes = "PARISHES.L26", districts = "DISTRICT.L26", sdf = "SDF.L26",
                      accounts = "bills/SBL.L26";
        QTest::newRow("nothing") << QStringList{} << "RRRRRYRYR" << "00000000";
        QTest::newRow("all but the codes") << QStringList{parishes, districts, sdf, accounts} << "RGGGRYRYR" << "00000000";
        QTest::newRow("the four, no accounts") << QStringList{codes, parishes, districts, sdf} << "GGGGRYGYR" << "11000000";
        QTest::newRow("the four and the accounts") << QStringList{codes, parishes, districts, sdf, accounts} << "GGGGGYGYY"
                                                   << "11111111";
        QTest::newRow("accounts in the data folder only") << QStringList{codes, parishes, districts, sdf, "SBL.L26"}
                                                          << "GGGGRYGYR" << "11000000";
        QTest::newRow("another year's files") << QStringList{"bills/BILLCOMM.L27", "PARISHES.L27", "DISTRICT.L27", "SDF.L27"}
                                              << "RRRRRYRYR" << "00000000";
    }
    void chkcolor() {
        QFETCH(QStringList, files);
        QFETCH(QString, colours);
        QFETCH(QString, enabled);
        test::Sandbox sb;
        for (const QString& f : files)
            touch(sb.path(f));
        FRMQEP* m = openMenu();
        // The other modules on their second year: the billing files still carry item 3.
        m->optrcyr2->setChecked(true);
        m->openPanel(2);
        FRMBILL* p = panel();
        QVERIFY(p && p->isVisible());
        QVERIFY(!m->isVisible());
        QCOMPARE(p->windowTitle(), QStringLiteral("Quillmere - BILLING"));
        QCOMPARE(qep().ReportCardYearCode.str(), QStringLiteral("27"));
        QString got;
        for (int n = 1; n <= 9; ++n) {
            const QColor c = p->shapeColor(n);
            got += c == kRed ? u'R' : c == kYellow ? u'Y' : c == kGreen ? u'G' : u'?';
        }
        QCOMPARE(got, colours);
        QString on;
        for (QPushButton* b : {p->CMDBLPC, p->CMDBLEI, p->CMDBLEP, p->CMDBLPD, p->CMDBLPB, p->CMDBLPL, p->CMDBLPM, p->CMDBLPS})
            on += b->isEnabled() ? u'1' : u'0';
        QCOMPARE(on, enabled);
        for (QPushButton* b : {p->CMDBLEC, p->CMDEEEP, p->CMDEEED, p->CMDATES, p->CMDBLEM, p->CMDBLZA, p->CMDBLBB, p->CMDRet})
            QVERIFY(b->isEnabled());
        QVERIFY(p->CMDBLEI->font().bold() && p->CMDBLEP->font().bold() && p->CMDBLPB->font().bold());
    }

    // Each step's screen opens with its code and, closing, brings the panel back.
    void stepsReturnToThePanel_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("code");
        QTest::newRow("codes") << "CMDBLEC" << "FRMBLEC" << "BLEC";
        QTest::newRow("parishes") << "CMDEEEP" << "FRMQEPPA" << "EEEP";
        QTest::newRow("districts") << "CMDEEED" << "FRMQEPPA" << "EEED";
        QTest::newRow("student data") << "CMDATES" << "FRMEEED" << "EEED";
        QTest::newRow("accounts") << "CMDBLEI" << "FRMBLEP" << "BLEI";
        QTest::newRow("zero accounts") << "CMDBLZA" << "FRMBLZA" << "BLZA";
        QTest::newRow("backup") << "CMDBLBB" << "FRMBLBB" << "BLBB";
    }
    void stepsReturnToThePanel() {
        QFETCH(QString, button);
        QFETCH(QString, form);
        QFETCH(QString, code);
        test::Sandbox sb;
        for (const char* f : {"bills/BILLCOMM.L26", "PARISHES.L26", "DISTRICT.L26", "SDF.L26"})
            touch(sb.path(QLatin1String(f)));
        openMenu()->openPanel(2);
        panel()->findChild<QPushButton*>(button)->click();
        QApplication::processEvents();
        QVERIFY2(shown(form.toLatin1().constData()), qPrintable(form));
        QCOMPARE(qep().OptionCode.str(), code);
        QCOMPARE(qep().ReturnMenu, int16_t(2));
        QVERIFY(!panel());
        // The screen's own way out: every screen here leaves through CloseFormToMenu.
        CloseFormToMenu(ScreenRegistry::find(form));
        QApplication::processEvents();
        QVERIFY(panel() && panel()->isVisible());
        QVERIFY(!test::menu()->isVisible());
    }

    // An empty billing cycle leaves the messages editor closed and the panel on view.
    void memoWithoutCycle() {
        test::Sandbox sb;
        openMenu()->openPanel(2);
        sb.prompts.answer(QString());
        panel()->CMDBLEM->click();
        QApplication::processEvents();
        QVERIFY(!ScreenRegistry::find(QStringLiteral("FRMBLEM")));
        QVERIFY(panel() && panel()->isVisible());
    }

    // The printouts are not built yet: the panel says so and stays; master list and
    // statistics ask for their screen with their codes, as the menu does.
    void printoutsNotAvailableYet_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("code");
        QTest::newRow("payment codes") << "CMDBLPC" << "Print Payment Codes" << "BLPC";
        QTest::newRow("bills") << "CMDBLPB" << "Print Bills" << "BLPB";
        QTest::newRow("labels") << "CMDBLPL" << "Print Labels" << "BLPL";
        QTest::newRow("daily payments") << "CMDBLPD" << "Print Daily Payments" << "BLPD";
        QTest::newRow("master list") << "CMDBLPM" << "Print Master List" << "BLPM";
        QTest::newRow("statistics") << "CMDBLPS" << "Print Statistics" << "BLPS";
    }
    void printoutsNotAvailableYet() {
        QFETCH(QString, button);
        QFETCH(QString, caption);
        QFETCH(QString, code);
        test::Sandbox sb;
        for (const char* f : {"bills/BILLCOMM.L26", "PARISHES.L26", "DISTRICT.L26", "SDF.L26", "bills/SBL.L26"})
            touch(sb.path(QLatin1String(f)));
        openMenu()->openPanel(2);
        QPushButton* b = panel()->findChild<QPushButton*>(button);
        QVERIFY(b->isEnabled());
        b->click();
        QApplication::processEvents();
        if (code == u"BLPC") {
            // The payment codes print from print screen 1.
            QWidget* w = ScreenRegistry::find(QStringLiteral("FRMPRN1"));
            QVERIFY(w && w->isVisible());
            QCOMPARE(qep().OptionCode.str(), code);
            QVERIFY(sb.prompts.texts().isEmpty());
            ScreenRegistry::unload(QStringLiteral("FRMPRN1"));
            return;
        }
        if (ScreenRegistry::has(QStringLiteral("FRMPRN3")))
            QSKIP("the billing print screen is built now");
        QCOMPARE(sb.prompts.texts(), QStringList{QStringLiteral("\"%1\" is not available yet.").arg(caption)});
        QCOMPARE(qep().OptionCode.str(), code);
        QVERIFY(panel() && panel()->isVisible());
    }

    // Return and the close box both go back to the main menu, leaving ReturnMenu 0; a screen
    // opened later from the menu returns to the menu.
    void backToTheMenu_data() {
        QTest::addColumn<bool>("closeBox");
        QTest::newRow("Return to Master Menu") << false;
        QTest::newRow("close box") << true;
    }
    void backToTheMenu() {
        QFETCH(bool, closeBox);
        test::Sandbox sb;
        FRMQEP* m = openMenu();
        m->openPanel(2);
        if (closeBox)
            panel()->close();
        else
            panel()->CMDRet->click();
        QApplication::processEvents();
        QVERIFY(!panel());
        QVERIFY(m->isVisible());
        QCOMPARE(qep().ReturnMenu, int16_t(0));
    }
};

QTEST_MAIN(TestBillingPanel)
#include "tst_billing_panel.moc"
