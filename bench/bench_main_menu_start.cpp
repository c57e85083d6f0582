// Start-up to a visible main menu on the sample school, the splash delay set to nothing.
#include "app/register_all.h"
#include "sample/sample.h"
#include "shell/globals.h"
#include "shell/main_menu.h"
#include "shell/screen_registry.h"
#include "shell/start_up.h"
#include "test_support.h"
#include <QFile>
#include <QTest>

using namespace qm;

class BenchMainMenuStart : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        qputenv("QM_SPLASH_MS", "0");
        for (const char* name : {"MS LineDraw", "Terminal"})
            QFont::insertSubstitutions(QString::fromLatin1(name), {QStringLiteral("DejaVu Sans Mono")});
        registerAllScreens();
    }

    void startUpToMenu() {
        test::Sandbox sb;
        sample::generateSampleSchool(sb.path());
        QFile::copy(sb.path(QStringLiteral("QEPDEMO.DAT")), sb.path(QStringLiteral("QEP.DAT")));
        QBENCHMARK {
            auto* open = qobject_cast<qepopen*>(ScreenRegistry::load(QStringLiteral("qepopen")));
            QVERIFY(open && open->start());
            QWidget* menu = ScreenRegistry::find(QStringLiteral("FRMQEP"));
            QVERIFY(menu && menu->isVisible());
            static_cast<FRMQEP*>(menu)->closeFromCode();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
};

QTEST_MAIN(BenchMainMenuStart)
#include "bench_main_menu_start.moc"
