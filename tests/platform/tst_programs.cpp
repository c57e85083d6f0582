// Starting the outside programs: only a file that is there in the given folder runs, by its
// full path; anything else is the "file not found" of the error protocol.
#include "base/qep_error.h"
#include "platform/programs.h"
#include "test_support.h"
#include <QFile>

using namespace qm;
using namespace qm::test;

namespace {
// Writes a shell script that, when run, puts its argument count into a file named by marker in the
// script's own folder. It finds that folder through $0, so the marker shows which file ran,
// whatever the current directory is. Missing folders on the way are made first, because opening a
// file for writing does not create them.
void writeMarkerProgram(const QString& path, const QString& marker) {
    QFile f(path);
    QDir().mkpath(QFileInfo(path).absolutePath());
    if (f.open(QIODevice::WriteOnly)) {
        f.write("#!/bin/sh\necho \"$#\" > \"$(dirname \"$0\")/" + marker.toUtf8() + "\"\n");
        f.close();
    }
    // The execute bit is what lets the script start as a program, since a newly written file does
    // not get it.
    f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}
} // namespace

class TestPrograms : public QObject {
    Q_OBJECT
private slots:
    void runsTheProgramOfTheFolder_data() {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("onDisk");
        QTest::addColumn<QString>("asked");
        QTest::newRow("same name") << "prog" << "prog/QEPAT.EXE" << "QEPAT.EXE";
        QTest::newRow("other letter case") << "prog" << "prog/qepat.exe" << "QEPAT.EXE";
        // Differs from the disk in two ways at once: the capital P and the trailing backslash,
        // against a folder called prog.
        QTest::newRow("stored folder with a backslash") << "Prog\\" << "prog/QEPMM.EXE" << "QEPMM.EXE";
        QTest::newRow("empty folder: the current one") << "" << "tw2.bat" << "tw2.bat";
    }
    void runsTheProgramOfTheFolder() {
        QFETCH(QString, folder);
        QFETCH(QString, onDisk);
        QFETCH(QString, asked);
        Sandbox sb;
        writeMarkerProgram(sb.path(onDisk), QStringLiteral("ran.txt"));
        runProgramFromFolder(folder, asked);
        const QString marker = QFileInfo(sb.path(onDisk)).absolutePath() + QStringLiteral("/ran.txt");
        QTRY_VERIFY(QFile::exists(marker));
        // The shell creates the marker before echo fills it, so it can exist and still be empty.
        // Each call reads the file afresh, which lets the comparison below retry until the 0 is
        // there.
        auto content = [&marker] {
            QFile f(marker);
            return f.open(QIODevice::ReadOnly) ? f.readAll().trimmed() : QByteArray();
        };
        QTRY_COMPARE(content(), QByteArray("0")); // started with no arguments
    }

    void refusesWhatIsNotAProgramOfTheFolder_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("missing") << "QEPBK.EXE";
        QTest::newRow("on the search path only") << "sh";
        QTest::newRow("a folder part") << "../outside.sh";
        QTest::newRow("a backslash part") << "sub\\inner.sh";
        QTest::newRow("a folder of that name") << "video";
        QTest::newRow("empty") << "";
    }
    void refusesWhatIsNotAProgramOfTheFolder() {
        QFETCH(QString, name);
        Sandbox sb;
        QDir(sb.path()).mkpath(QStringLiteral("prog/video"));
        // Both scripts exist and can run where "../outside.sh" and "sub\inner.sh" lead from prog,
        // so those rows test the refusal of a folder part, not a missing file.
        writeMarkerProgram(sb.path(QStringLiteral("outside.sh")), QStringLiteral("outside.txt"));
        writeMarkerProgram(sb.path(QStringLiteral("prog/sub/inner.sh")), QStringLiteral("inner.txt"));
        try {
            runProgramFromFolder(QStringLiteral("prog"), name);
            QFAIL("started");
        } catch (const QepError& e) {
            QCOMPARE(e.number(), int(err::FileNotFound));
            QCOMPARE(e.fileName(), name);
        }
        // A program started by mistake would run beside the test, so its marker gets a moment to
        // appear before its absence is checked.
        QTest::qWait(50);
        QVERIFY(!QFile::exists(sb.path(QStringLiteral("outside.txt"))));
        QVERIFY(!QFile::exists(sb.path(QStringLiteral("prog/sub/inner.txt"))));
    }

    void aFileThatCannotRunIsReported() {
        Sandbox sb;
        sb.writeBytes(QStringLiteral("QEPDT.EXE"), "not a program");
        try {
            runProgramFromFolder(QString(), QStringLiteral("QEPDT.EXE"));
            QFAIL("started");
        } catch (const QepError& e) {
            // The file is there, so its failure to start must carry some number other than the one
            // for a missing file.
            QVERIFY(e.number() != err::FileNotFound);
            QCOMPARE(e.fileName(), QStringLiteral("QEPDT.EXE"));
        }
    }
};

QTEST_MAIN(TestPrograms)
#include "tst_programs.moc"
