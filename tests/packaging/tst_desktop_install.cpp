// `cmake --install` of the desktop's part: the entry that starts the installed program in the
// configured start folder, and the logo as icon files, under a prefix with a blank in it.
#include "app/program_identity.h"
#include "shell/screen_base.h"
#include "test_support.h"
#include <QGuiApplication>
#include <QImage>
#include <QMessageBox>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

using namespace qm;
using namespace qm::test;

namespace {

// With QM_SOURCE_DIR unset the path starts at the root, so the script run by writeEntry() would
// not be found and its exit code tells.
QString sourceFile(const QString& relative) { return qEnvironmentVariable("QM_SOURCE_DIR") + u'/' + relative; }

// The keys of an entry's [Desktop Entry] group.
QMap<QString, QString> entryKeys(const QString& path) {
    QMap<QString, QString> keys;
    QFile f(path);
    // An unreadable or absent file gives an empty map, which entryStartsTheInstalledProgram()
    // reports with the path it tried.
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return keys;
    bool inGroup = false;
    for (const QString& line : QString::fromUtf8(f.readAll()).split(u'\n')) {
        // Each header line switches the group on or off, so a key of the same name in a later
        // group cannot replace one of the main group. A value keeps its own equals signs: "Exec=/a
        // --x=1" gives the key "Exec" and the value "/a --x=1".
        if (line.startsWith(u'['))
            inGroup = line == u"[Desktop Entry]";
        else if (inGroup && line.contains(u'='))
            keys.insert(line.section(u'=', 0, 0), line.section(u'=', 1));
    }
    return keys;
}

// The code stays -1 when the program did not start, ran past the time limit or crashed, so a check
// for 0 fails in all three cases.
struct Run {
    int code = -1;
    QString output;
};

Run run(const QString& program, const QStringList& args) {
    QProcess p;
    // Error text lands in the same output as the rest; relativeStartFolderRefused() looks for the
    // script's message there.
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, args);
    Run r;
    if (p.waitForFinished(120000) && p.exitStatus() == QProcess::NormalExit)
        r.code = p.exitCode();
    r.output = QString::fromLocal8Bit(p.readAll());
    return r;
}

// The entry the script writes for a program and a start folder.
Run writeEntry(const QString& output, const QString& program, const QString& startFolder) {
    // CMake takes the definitions only when they stand before -P. The arguments go over as a list
    // without a shell, so blanks, quotes and dollar signs in a program path arrive unchanged.
    return run(QStringLiteral(QM_CMAKE_COMMAND),
               {QStringLiteral("-DQM_TEMPLATE=") + sourceFile(QStringLiteral("packaging/quillmere.desktop.in")),
                QStringLiteral("-DQM_OUTPUT=") + output, QStringLiteral("-DQM_PROGRAM=") + program,
                QStringLiteral("-DQM_DESKTOP_ID=") + desktopEntryId(), QStringLiteral("-DQM_START_FOLDER=") + startFolder,
                QStringLiteral("-P"), sourceFile(QStringLiteral("packaging/desktop_entry.cmake"))});
}

} // namespace

class TestDesktopInstall : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        QVERIFY(m_scratch.isValid());
        m_prefix = m_scratch.filePath(QStringLiteral("school office"));
        // Installs once for the whole class, into the prefix the later tests read. Only the
        // "desktop" component is asked for, so the tests compare the program's path as text and
        // never start it. A failure here keeps the other tests from running.
        const Run r = run(QStringLiteral(QM_CMAKE_COMMAND), {QStringLiteral("--install"), qEnvironmentVariable("QM_TEST_BINARY_DIR"),
                                                             QStringLiteral("--prefix"), m_prefix, QStringLiteral("--component"),
                                                             QStringLiteral("desktop")});
        QVERIFY2(r.code == 0, qPrintable(r.output));
    }

    // The entry starts the installed program, and the program's windows name that entry.
    void entryStartsTheInstalledProgram() {
        // Must come before the path is built: the file is looked up under the name the running
        // program gives its windows, so a mismatch shows as a missing entry.
        setProgramIdentity();
        const QString path = m_prefix + QStringLiteral("/share/applications/") + QGuiApplication::desktopFileName() + QStringLiteral(".desktop");
        const QMap<QString, QString> e = entryKeys(path);
        QVERIFY2(!e.isEmpty(), qPrintable(path));
        QCOMPARE(e.value(QStringLiteral("Type")), QStringLiteral("Application"));
        // The blank in the prefix is why the whole path stands in quotes.
        QCOMPARE(e.value(QStringLiteral("Exec")), u'"' + m_prefix + QStringLiteral("/bin/quillmere\""));
        QCOMPARE(e.value(QStringLiteral("Icon")), desktopEntryId());
        QCOMPARE(e.value(QStringLiteral("StartupWMClass")), QGuiApplication::applicationName());
        QCOMPARE(e.value(QStringLiteral("Path")), QStringLiteral(QM_CONFIGURED_START_FOLDER));
    }

    // Every window of the program has the same class; its role tells which it is: a screen by
    // its form's name, a box by its kind, whatever its title says.
    void windowsSayWhatTheyAre() {
        setProgramIdentity();
        QWidget screen(nullptr, Qt::Window);
        screen.setObjectName(QStringLiteral("FRMQEP"));
        screen.setWindowTitle(QStringLiteral("QEP"));
        QMessageBox box(QMessageBox::Warning, QStringLiteral("QEP"), QStringLiteral("Error 53"));
        box.setModal(false);
        // Both windows have the title "QEP", so the roles compared below cannot come from it.
        // show() returns at once, also for the box.
        for (QWidget* w : {static_cast<QWidget*>(&screen), static_cast<QWidget*>(&box)})
            w->show();
        QCOMPARE(screen.windowRole(), QStringLiteral("FRMQEP"));
        QCOMPARE(box.windowRole(), QStringLiteral("QMessageBox"));
    }

    void iconsAreTheWindowsLogo_data() {
        QTest::addColumn<int>("side");
        for (int side : {16, 22, 24, 32, 48, 64, 128, 256})
            QTest::addRow("%d", side) << side;
    }
    void iconsAreTheWindowsLogo() {
        QFETCH(int, side);
        // Side 48 gives ".../48x48/apps/". A missing icon loads as a null image and fails the size
        // check.
        const QImage icon(QStringLiteral("%1/share/icons/hicolor/%2x%2/apps/%3.png").arg(m_prefix).arg(side).arg(desktopEntryId()));
        QCOMPARE(icon.size(), QSize(side, side));
        const QImage logo = logoPixmap(side).toImage();
        // Both sides are brought to one pixel format first, as a loaded PNG and a pixmap's image
        // may differ in format with the same pixels.
        QCOMPARE(icon.convertToFormat(QImage::Format_ARGB32), logo.convertToFormat(QImage::Format_ARGB32));
    }

    void startFolder_data() {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("exec");
        QTest::addColumn<QString>("path"); // null: no Path line
        QTest::newRow("the desktop's choice") << "/usr/local/bin/quillmere" << "" << "/usr/local/bin/quillmere" << QString();
        QTest::newRow("the school's share") << "/usr/bin/quillmere" << "/srv/school data" << "/usr/bin/quillmere"
                                            << "/srv/school data";
        // Two layers of escaping: quoting puts a backslash before $ and ", then the entry's string
        // rules double that backslash. So a$b is written as a\\$b in the file, and entryKeys()
        // returns it undecoded.
        QTest::newRow("a program path to quote") << "/opt/a$b \"q\"/quillmere" << "/srv/q"
                                                 << "\"/opt/a\\\\$b \\\\\"q\\\\\"/quillmere\"" << "/srv/q";
    }
    void startFolder() {
        QFETCH(QString, program);
        QFETCH(QString, folder);
        QFETCH(QString, exec);
        QFETCH(QString, path);
        const QString out = m_scratch.filePath(QStringLiteral("written.desktop"));
        const Run r = writeEntry(out, program, folder);
        QVERIFY2(r.code == 0, qPrintable(r.output));
        const QMap<QString, QString> e = entryKeys(out);
        QCOMPARE(e.value(QStringLiteral("Exec")), exec);
        // Checked apart from the value, since a missing key and an empty "Path=" line compare
        // equal as strings.
        QCOMPARE(e.contains(QStringLiteral("Path")), !path.isNull());
        QCOMPARE(e.value(QStringLiteral("Path")), path);
        validate(out);
    }

    void relativeStartFolderRefused() {
        const Run r = writeEntry(m_scratch.filePath(QStringLiteral("refused.desktop")), QStringLiteral("/usr/bin/quillmere"),
                                 QStringLiteral("school"));
        QVERIFY(r.code != 0);
        // The message is checked too, because a script that failed for another reason would also
        // give a nonzero code.
        QVERIFY2(r.output.contains(QStringLiteral("QM_START_FOLDER must be an absolute folder")), qPrintable(r.output));
        QVERIFY(!QFile::exists(m_scratch.filePath(QStringLiteral("refused.desktop"))));
    }

    void installedEntryValidates() {
        // validate() returns silently without the tool; skipping here makes the gap visible in the
        // results.
        if (validator().isEmpty())
            QSKIP("desktop-file-validate is not installed");
        validate(m_prefix + QStringLiteral("/share/applications/") + desktopEntryId() + QStringLiteral(".desktop"));
    }

private:
    static QString validator() { return QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate")); }
    // The freedesktop validator's verdict, where the machine has it.
    void validate(const QString& entry) {
        if (validator().isEmpty())
            return;
        const Run r = run(validator(), {entry});
        // The output must be empty as well, since the validator can print warnings and still exit
        // with 0. A failure leaves only this helper, so callers invoke it last.
        QVERIFY2(r.code == 0 && r.output.trimmed().isEmpty(), qPrintable(r.output));
    }

    QTemporaryDir m_scratch;
    QString m_prefix;
};

QTEST_MAIN(TestDesktopInstall)
#include "tst_desktop_install.moc"
