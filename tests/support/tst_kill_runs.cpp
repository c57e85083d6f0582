// The program's saves over several files, each killed at steps spread over its whole run on a
// copy of the sample school: once the data folder is opened again it holds exactly what it held
// before the save or exactly what the save leaves.
#include "kill_run.h"
#include "sample_school_copy.h"
#include "utilities/data/file_fix.h"
#include <QProcess>
#include <QTest>

using namespace qm;
using namespace qm::test;

namespace {
void copyFolder(const QString& from, const QString& to) {
    QDirIterator it(from, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString source = it.next();
        const QString target = QDir(to).filePath(QDir(from).relativeFilePath(source));
        QDir().mkpath(QFileInfo(target).absolutePath());
        QFile::remove(target);
        if (!QFile::copy(source, target))
            qFatal("cannot copy %s", qPrintable(source));
    }
}
} // namespace

class TestKillRuns : public QObject {
    Q_OBJECT
private slots:
    void saveIsWholeAfterAKill_data() {
        QTest::addColumn<QString>("save");
        for (const char* s : {"section-update", "section-build", "calendar-insert", "calendar-delete", "detention-add",
                              "detention-served", "payment", "payment-new-day", "after-school-payment-new-day", "day-save",
                              "locker-save", "locker-merge", "file-fix-course", "file-fix-detention"})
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
        run.prepare = [save](const QString& folder) {
            if (save != u"locker-merge") {
                copySampleSchool(folder);
                return;
            }
            // The locker editor read the file before another machine saved it: that save is
            // made once, and its folder copied for every run.
            static QTemporaryDir other;
            static const bool saved = [] {
                copySampleSchool(other.path());
                return QProcess::execute(QStringLiteral(SAVE_RUNNER), {QStringLiteral("locker-other"), other.path()}) == 0;
            }();
            if (!saved)
                qFatal("the other machine's locker save failed");
            copyFolder(other.path(), folder);
        };
        run.root = sample::kDataFolderName;
        if (save.startsWith(QStringLiteral("file-fix"))) {
            // The next file fix of the list deals with the working files of a run cut short.
            run.open = [save](const QString& folder) {
                const QString data = QDir(folder).filePath(sample::kDataFolderName) + u'/';
                const bool finished = !settleInterruptedSaves(data).finished.isEmpty();
                const int row = save.endsWith(QStringLiteral("course")) ? 0 : 10;
                settleFileFixLeftovers(data, fileFixTable().at(std::size_t(row)).baseName + sample::kYear1);
                return finished;
            };
        }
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
