// The dates the program writes for itself, on a desktop in another language (the environment's,
// German or French Canadian; CTest runs this test under both): each is "MM/DD/YY", so a date
// box's arrows read back what they wrote and move it on.
#include "app/register_all.h"
#include "detention/detention_attendance_screen.h"
#include "detention/detention_entry_screen.h"
#include "reports/frmprn10.h"
#include "reports/frmprn3.h"
#include "sample_school_copy.h"
#include "scheduling/data/placement_passes.h"
#include "shell/id_file.h"
#include "shell/menu_fixture.h"
#include "shell/screen_registry.h"
#include <QLineEdit>
#include <QLocale>
#include <QToolButton>

using namespace qm;
using namespace qm::test;

namespace {
QDate fixedToday() { return QDate(2026, 5, 4); }
} // namespace

class TestForeignDates : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        // Without the environment's language this test would show nothing.
        QCOMPARE(QLocale::system().name(), qEnvironmentVariable("QM_EXPECTED_LOCALE"));
        QVERIFY(QLocale::system().toString(fixedToday(), QLocale::ShortFormat) != QStringLiteral("05/04/26"));
        registerAllScreens();
        mapLineDrawFonts();
        FRMDETNEW::setToday(&fixedToday);
        FRMDTRA::setToday(&fixedToday);
        FRMPRN3::setToday(&fixedToday);
        FRMPRN10::setToday(&fixedToday);
    }
    // The screens close while the sandbox's prompts still answer for them.
    void init() { m_sandbox = std::make_unique<Sandbox>(); }
    void cleanup() {
        closeAllScreens();
        m_sandbox.reset();
    }

    void dateArrowsReadBackWhatTheyWrite_data() {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("box");
        QTest::newRow("detention entries") << "FRMDETNEW" << "DTAE" << "TXTDate";
        QTest::newRow("detention attendance") << "FRMDTRA" << "DTRA" << "TXTDate";
        QTest::newRow("detention notices") << "FRMPRN3" << "DTPN" << "txtdueda";
        QTest::newRow("after-school bills") << "FRMPRN10" << "ASPB" << "txtdueda";
    }
    void dateArrowsReadBackWhatTheyWrite() {
        QFETCH(QString, form);
        QFETCH(QString, code);
        QFETCH(QString, box);
        copySampleSchool(m_sandbox->path());
        qep().IdItems = readIdFile(QStringLiteral("QEPDEMO.DAT")).items;
        qep().ReportCardYearCode = yearCodeOf(qep().IdItems[3]); // the year the after-school printouts read
        setFoldersFromItems();
        qep().OptionCode = code;
        QWidget* screen = ScreenRegistry::load(form);
        QVERIFY2(screen, qPrintable(m_sandbox->prompts.texts().join(u'|')));
        auto* date = screen->findChild<QLineEdit*>(box);
        auto* up = screen->findChild<QToolButton*>(QStringLiteral("SPBDateUp"));
        auto* down = screen->findChild<QToolButton*>(QStringLiteral("SPBDateDown"));
        QVERIFY(date && up && down);
        // An empty box takes today's date; the next press reads it and moves it on.
        date->clear();
        up->click();
        QCOMPARE(date->text(), QStringLiteral("05/04/26"));
        keepScreenShot(screen, QStringLiteral("%1_%2_%3").arg(form, code, QLocale::system().name()));
        up->click();
        QCOMPARE(date->text(), QStringLiteral("05/05/26"));
        down->click();
        down->click();
        QCOMPARE(date->text(), QStringLiteral("05/03/26"));
    }

    void passHeadingStamp() {
        const QDateTime at(QDate(2026, 12, 15), QTime(14, 3, 5));
        QCOMPARE(passHeading(PassKind::Singleton, at), (QStringList{"SINGLETON PASS  12/15/26  14:03:05", QString()}));
    }

private:
    std::unique_ptr<Sandbox> m_sandbox;
};

QTEST_MAIN(TestForeignDates)
#include "tst_foreign_dates.moc"
