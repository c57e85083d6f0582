// The alumni print screen on the sample school exactly as the generator writes it (its ID file's
// alumni folder is "demodata\", relative and backslashed), started from the main menu: each of
// its reports prints to a text file with the sample's alumni in it, and the find-by-name box
// finds an alumnus, with no error screen and no missing file on the way.
#include "alumni/data/alpha_list.h"
#include "app/register_all.h"
#include "output/output_layer.h"
#include "print_screen_test.h"
#include "reports/frmprn5.h"
#include "sample_menu_start.h"
#include "shell/menu_fixture.h"
#include "test_support.h"
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using namespace qm;
using namespace qm::test;

namespace {
// Nothing went wrong on the way: no error screen, no file reported missing.
QString troubleIn(const ScriptedPrompts& prompts) {
    for (const ScriptedPrompts::Asked& a : prompts.log)
        if (a.kind == u"error" || a.text.contains(QStringLiteral("does not exist")) || a.text.contains(QStringLiteral("not found")))
            return a.kind + QStringLiteral(": ") + a.text;
    return {};
}
} // namespace

class TestFrmPrn5Sample : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        registerAllScreens();
        installLineDrawFontSubstitutions();
    }
    void cleanup() {
        closePrintScreen(QStringLiteral("FRMPRN5"));
        closeAllScreens();
    }

    void printsOnTheSample_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("shows"); // a line only the sample's alumni give
        QTest::newRow("master list") << "ALPM" << "  640:  ";
        QTest::newRow("labels") << "ALPL" << "NY  ";
        QTest::newRow("pledge cards") << "ALPP" << "thru '";
        QTest::newRow("reminder bills") << "ALPB" << "reminder, is appreciated.";
        QTest::newRow("statistics") << "ALPS" << "Undisclosed";
    }
    void printsOnTheSample() {
        QFETCH(QString, code);
        QFETCH(QString, shows);
        Sandbox sb;
        auto* w = qobject_cast<FRMPRN5*>(startFromSampleMenu(sb.path(), code));
        QVERIFY2(w, qPrintable(sb.prompts.texts().join(u'\n')));
        QCOMPARE(qep().AlumniPath, QStringLiteral("demodata\\"));
        QVERIFY2(troubleIn(sb.prompts).isEmpty(), qPrintable(troubleIn(sb.prompts)));
        QVERIFY(w->TxtSN[1]->text().toInt() > 600 || code == u"ALPS");
        w->optprint[3]->click();
        w->TXTFNAME->setText(sb.path(QStringLiteral("out.txt")));
        w->cmdprint->click();
        QVERIFY2(troubleIn(sb.prompts).isEmpty(), qPrintable(troubleIn(sb.prompts)));
        const QString text = QString::fromUtf8(sb.readBytes(QStringLiteral("out.txt")));
        qInfo("%s: %lld bytes", qPrintable(code), qint64(sb.readBytes(QStringLiteral("out.txt")).size()));
        QVERIFY2(text.contains(shows), qPrintable(text.left(1200)));
    }

    // The name box finds an alumnus through the sample's alpha list.
    void findsByNameOnTheSample() {
        Sandbox sb;
        auto* w = qobject_cast<FRMPRN5*>(startFromSampleMenu(sb.path(), QStringLiteral("ALPM")));
        QVERIFY(w);
        const QVector<AlphaEntry> list = AlphaList::read(AlphaList::fileName(qep().AlumniPath, qep().AlumniYearCode.str()));
        QVERIFY(list.size() > 600);
        const QString last = list.at(list.size() / 2).key().section(u' ', 0, 0);
        w->txbalum->setText(last);
        w->sscfind->click();
        QVERIFY2(troubleIn(sb.prompts).isEmpty(), qPrintable(troubleIn(sb.prompts)));
        QVERIFY(w->CmbAl->count() > 0);
        QVERIFY(w->CmbAl->itemText(0).contains(last));
    }
};

QTEST_MAIN(TestFrmPrn5Sample)
#include "tst_frmprn5_sample.moc"
