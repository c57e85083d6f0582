// The program's saves over several files, each killed at steps spread over its whole run on a
// copy of the sample school: once the data folder is opened again it holds exactly what it held
// before the save or exactly what the save leaves.
#include "kill_run.h"
#include "sample_school_copy.h"
#include <QTest>

using namespace qm;
using namespace qm::test;

class TestKillRuns : public QObject {
    Q_OBJECT
private slots:
    void saveIsWholeAfterAKill_data() {
        QTest::addColumn<QString>("save");
        for (const char* s : {"section-update", "section-build", "calendar-insert", "calendar-delete", "detention-add",
                              "detention-served", "payment", "day-save", "locker-save"})
            QTest::newRow(s) << QString::fromLatin1(s);
    }
    void saveIsWholeAfterAKill() {
        QFETCH(QString, save);
        killEach(save);
    }
    // A test function of its own: the watchdog's time is per function, not per row.
    void classListsWholeAfterAKill() { killEach(QStringLiteral("class-lists")); }

    // Opened by another machine, which reaches the share under its own path: the saves over
    // several files that change a structure, and the roll-over.
    void saveIsWholeWhenOpenedElsewhere_data() {
        QTest::addColumn<QString>("save");
        QTest::newRow("structure") << QStringLiteral("structure");
        QTest::newRow("roll-over") << QStringLiteral("roll-over");
    }
    void saveIsWholeWhenOpenedElsewhere() {
        QFETCH(QString, save);
        killEach(save, true);
    }

private:
    static void killEach(const QString& save, bool elsewhere = false) {
        KillRun run;
        run.program = QStringLiteral(SAVE_RUNNER);
        run.args = [save](const QString& folder) { return QStringList{save, folder}; };
        run.prepare = [](const QString& folder) { copySampleSchool(folder); };
        run.root = sample::kDataFolderName;
        // Fewer kills where the folder is moved: those runs look at one thing more.
        run.maxKills = elsewhere ? 5 : 12;
        run.elsewhere = elsewhere;
        const KillRunFigures fig = killAtEveryStep(run);
        qInfo("%s: %s", qPrintable(save), qPrintable(fig.summary()));
        QVERIFY2(fig.mixed == 0 && fig.outsideTouched == 0, qPrintable(fig.mixedFiles.join(u'\n')));
        QVERIFY(fig.before > 0);
        QVERIFY(fig.after > 0);
    }
};

QTEST_GUILESS_MAIN(TestKillRuns)
#include "tst_kill_runs.moc"
