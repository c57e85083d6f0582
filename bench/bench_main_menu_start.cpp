// Start-up to the end of the main menu's first paint on the sample school, the splash delay 0,
// paired with an empty window of the menu's size to the end of its first paint: each a whole
// process from its start to the painted window, as a user waits for it (the two programs are
// start_to_menu.cpp and empty_window.cpp). A start that asks any question fails.
#include "bench_support.h"
#include "sample/sample.h"
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <optional>

class BenchMainMenuStart : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    QProcessEnvironment env;
    QString menuSize;

    static QString program(const char* name) { return QCoreApplication::applicationDirPath() + u'/' + QLatin1String(name); }

    // Runs the program to its end; its output, or nothing when it did not end with code 0.
    std::optional<QByteArray> run(const QString& path, const QStringList& args) {
        QProcess p;
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(dir.path());
        p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p.start(path, args);
        if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
            return std::nullopt;
        return p.readAllStandardOutput().trimmed();
    }

private slots:
    void initTestCase() {
        QVERIFY(dir.isValid());
        qm::sample::generateSampleSchool(dir.path());
        QVERIFY(QFile::copy(dir.filePath(QStringLiteral("QEPDEMO.DAT")), dir.filePath(QStringLiteral("QEP.DAT"))));
        env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QM_SPLASH_MS"), QStringLiteral("0"));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("config")));
        if (!env.contains(QStringLiteral("QT_QPA_PLATFORM")))
            env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        // The first start writes the settings a later one finds, as on the school's machine.
        const auto out = run(program("qm_start_to_menu"), {});
        QVERIFY2(out, "the start-up did not reach the menu's first paint");
        menuSize = QString::fromLatin1(*out);
        QVERIFY(menuSize.contains(u'x'));
    }

    void startUpAgainstEmptyWindow() {
        qm::bench::runPaired("start-up to the menu painted against an empty window", qm::bench::pairedRounds(), [&] {
            QVERIFY2(run(program("qm_empty_window"), {menuSize}), "the empty window did not paint");
        }, [&] {
            const auto out = run(program("qm_start_to_menu"), {});
            QVERIFY2(out, "the start-up did not reach the menu's first paint");
            QCOMPARE(QString::fromLatin1(*out), menuSize);
        });
    }
};

QTEST_GUILESS_MAIN(BenchMainMenuStart)
#include "bench_main_menu_start.moc"
