// Start-up from the school's ID file to the main menu: the splash is made, placed and shown only
// when it has a delay to be seen for.
#include "app/register_all.h"
#include "menu_fixture.h"
#include "shell/id_file.h"
#include "shell/start_up.h"
#include <QLabel>
#include <sys/stat.h>

using namespace qm;
using namespace qm::test;

namespace {
// The settings file's inode: a rewrite puts a new file in its place.
ino_t inodeOf(const QString& path) {
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_ino : 0;
}

bool startProgram(const QString& folder) {
    setSchoolItems();
    writeProgramIdFile(QStringLiteral("QEP.DAT"));
    resetProgramState();
    qep().StartFolder = folder;
    auto* open = qobject_cast<qepopen*>(ScreenRegistry::load(QStringLiteral("qepopen")));
    return open && open->start() && menuVisible();
}

// Notes each showing of the start-up window and whether its version label was there.
class SplashWatcher : public QObject {
public:
    int shown = 0;
    bool hadLabel = false;
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::Show && o->objectName() == u"qepopen") {
            ++shown;
            hadLabel = static_cast<qepopen*>(o)->Label1 != nullptr;
        }
        return false;
    }
};
} // namespace

class TestStartUp : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        registerAllScreens();
        mapLineDrawFonts();
    }
    void cleanup() {
        qunsetenv("QM_SPLASH_MS");
        closeAllScreens();
    }

    void splashOnlyWithADelay_data() {
        QTest::addColumn<QByteArray>("delay");
        QTest::addColumn<bool>("splash");
        QTest::newRow("no delay") << QByteArray("0") << false;
        QTest::newRow("a delay") << QByteArray("1") << true;
    }
    void splashOnlyWithADelay() {
        QFETCH(QByteArray, delay);
        QFETCH(bool, splash);
        Sandbox sb;
        setSchoolItems();
        writeProgramIdFile(QStringLiteral("QEP.DAT"));
        resetProgramState();
        qep().StartFolder = sb.path();
        qputenv("QM_SPLASH_MS", delay);
        SplashWatcher watcher;
        qApp->installEventFilter(&watcher);
        auto* open = qobject_cast<qepopen*>(ScreenRegistry::load(QStringLiteral("qepopen")));
        QVERIFY(open);
        const bool started = open->start();
        qApp->removeEventFilter(&watcher);
        QVERIFY(started);
        QVERIFY(menuVisible());
        // The desktop shows the program's logo for its windows, at the sizes task bars use.
        const QWidget* menu = ScreenRegistry::find(QStringLiteral("FRMQEP"));
        QVERIFY(menu);
        QVERIFY(menu->windowIcon().availableSizes().contains(QSize(32, 32)));
        QVERIFY(menu->windowIcon().availableSizes().contains(QSize(16, 16)));
        QCOMPARE(qep().IdItems[1], QStringLiteral("Larchmont Test Academy"));
        QVERIFY(!ScreenRegistry::find(QStringLiteral("qepopen"))); // the menu closed it
        QCOMPARE(watcher.shown, splash ? 1 : 0);
        QCOMPARE(watcher.hadLabel, splash);
        // Only a splash that was placed leaves its position; the menu's is always kept.
        const QString app = SettingsStore::programApplication();
        QCOMPARE(SettingsStore::contains(app, QStringLiteral("QFOriPos"), QStringLiteral("open")), splash);
        QVERIFY(SettingsStore::contains(app, QStringLiteral("QFOriPos"), QStringLiteral("Menu")));
        QVERIFY(sb.prompts.log.isEmpty());
    }

    // A start that changes no setting leaves the settings file as it found it.
    void secondStartLeavesTheSettingsFile() {
        Sandbox sb;
        QVERIFY(startProgram(sb.path()));
        closeAllScreens();
        const QString ini = QDir(SettingsStore::folder()).filePath(SettingsStore::programApplication() + QStringLiteral(".ini"));
        const ino_t first = inodeOf(ini);
        QVERIFY(first != 0);
        QVERIFY(startProgram(sb.path()));
        QCOMPARE(inodeOf(ini), first);
        // A changed value is still written.
        SaveSetting(QStringLiteral("Controls"), QStringLiteral("Where"), QStringLiteral("1"));
        QVERIFY(inodeOf(ini) != first);
        QCOMPARE(GetSetting(QStringLiteral("Controls"), QStringLiteral("Where")), QStringLiteral("1"));
        QVERIFY(sb.prompts.log.isEmpty());
    }
};

QTEST_MAIN(TestStartUp)
#include "tst_start_up.moc"
