// A mounted drive that does not answer (a share whose server sleeps) never holds up a screen
// that offers the drives: each backup screen, and Terminate's reminder, opens while the drive
// still does not answer, and its list names the drive as not answering; the look before each
// copy onto a volume does not wait for it either; once it answers it can be chosen.
//
// The drive is a file system of the test's own (hang_fs) whose server the test stops. It is
// mounted in a mount namespace of the test's own, under a /mnt of its own: no other program on
// the machine sees it (a stopped server holds up whoever asks it anything), and it goes when
// the test does, whatever becomes of the test. Without the right to mount, or without FUSE,
// the test says which is missing and skips.
#include "app/register_all.h"
#include "sample_school_copy.h"
#include "shell/destination_picker.h"
#include "shell/globals.h"
#include "shell/id_file.h"
#include "shell/main_menu.h"
#include "shell/screen_registry.h"
#include "test_support.h"
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QProcess>
#include <QStandardItemModel>
#include <QStorageInfo>
#include <QAbstractItemView>
#include <cerrno>
#include <condition_variable>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <sched.h>
#include <sys/mount.h>
#include <thread>
#include <unistd.h>

using namespace qm;

namespace {

const QString kAnswering = QStringLiteral("/mnt/GOOD");
const QString kAsleep = QStringLiteral("/mnt/OLD STICK"); // the blank is escaped in the mount table
// How long a screen may take before the test wakes the drive itself: far beyond any look at the
// drives, so a screen past it was waiting for the drive.
constexpr int kHeldUpMs = 8000;

QString g_noMounts; // why the test cannot mount, or empty

bool writeFile(const char* path, const QByteArray& text) {
    const int fd = ::open(path, O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = ::write(fd, text.constData(), size_t(text.size())) == text.size();
    ::close(fd);
    return ok;
}

QString failed(const char* what) { return QString::fromLatin1(what) + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(errno)); }

// Mounts of the test's own, made before the program has a second thread (which the kernel
// requires). Root takes a mount namespace; anyone else a user namespace too, as its root.
QString enterOwnMounts() {
    if (::unshare(CLONE_NEWNS) != 0) {
        const uid_t uid = ::getuid();
        const gid_t gid = ::getgid();
        if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
            return failed("no mount namespace of its own");
        if (!writeFile("/proc/self/setgroups", "deny") || !writeFile("/proc/self/uid_map", "0 " + QByteArray::number(uid) + " 1")
            || !writeFile("/proc/self/gid_map", "0 " + QByteArray::number(gid) + " 1"))
            return failed("no user namespace of its own");
    }
    // Nothing mounted here may reach the machine's own mounts.
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        return failed("cannot keep its mounts to itself");
    if (::mount("qmtest", "/mnt", "tmpfs", MS_NOSUID | MS_NODEV, "size=1m,mode=755") != 0)
        return failed("cannot mount a /mnt of its own");
    return {};
}

// Wakes the drive (kills its server: every request then fails at once) when a screen has not
// opened in time, so that a screen that waits for it ends as a failure, not a hang.
class Watchdog {
public:
    explicit Watchdog(qint64 server) : m_thread([this, server] {
        std::unique_lock lock(m_lock);
        if (!m_wake.wait_for(lock, std::chrono::milliseconds(kHeldUpMs), [this] { return m_done; })) {
            m_fired = true;
            ::kill(pid_t(server), SIGKILL);
        }
    }) {}
    ~Watchdog() { stop(); }
    // True when the screen opened before the watchdog had to wake the drive.
    bool stop() {
        {
            const std::lock_guard lock(m_lock);
            m_done = true;
        }
        m_wake.notify_all();
        if (m_thread.joinable())
            m_thread.join();
        return !m_fired;
    }

private:
    std::mutex m_lock;
    std::condition_variable m_wake;
    bool m_done = false;
    bool m_fired = false;
    std::thread m_thread;
};

} // namespace

class TestDriveNotAnswering : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        if (!g_noMounts.isEmpty())
            QSKIP(qPrintable(g_noMounts));
        registerAllScreens();
        setProgramEndHandler([] {});
        QVERIFY(QDir().mkpath(kAnswering) && QDir().mkpath(kAsleep));
        QVERIFY2(::mount("qmgood", kAnswering.toLocal8Bit().constData(), "tmpfs", MS_NOSUID | MS_NODEV, "size=1m") == 0,
                 qPrintable(failed("tmpfs")));
        m_server.setProgram(QStringLiteral(HANG_FS));
        m_server.setArguments({kAsleep});
        m_server.start();
        const bool mounted = m_server.waitForStarted() && m_server.waitForReadyRead(10000) && m_server.readLine().startsWith("mounted");
        if (!mounted)
            QSKIP(qPrintable(QStringLiteral("no FUSE on this machine: ") + QString::fromLocal8Bit(m_server.readAllStandardError()).trimmed()));
        // It answers while its server runs.
        QVERIFY(QStorageInfo(kAsleep).isValid());
        QCOMPARE(QStorageInfo(kAsleep).rootPath(), kAsleep);
        QCOMPARE(::kill(pid_t(m_server.processId()), SIGSTOP), 0);
    }
    void cleanupTestCase() { release(); }
    void cleanup() {
        for (const char* f : {"FRMUTBK", "FRMBLBB", "FRMLUBK", "FRMLURB", "FRMLUAF", "FRMQEP"})
            ScreenRegistry::unload(QLatin1String(f));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Every screen that offers the drives, as the office opens it.
    void screensOpenAndNameTheDrive_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("driveList");
        QTest::newRow("BB - Backup Billing data") << "BLBB" << "FRMBLBB" << "Drive1";
        QTest::newRow("alumni BK - Backup Files") << "LUBK" << "FRMLUBK" << "Drive1";
        QTest::newRow("alumni RB - Restore / Import") << "LURB" << "FRMLURB" << "Drive";
        QTest::newRow("alumni AF - Append File") << "LUAF" << "FRMLUAF" << "Drive1";
        QTest::newRow("BK - total BacKup") << "UTBK" << "FRMUTBK" << "Drive1";
        QTest::newRow("Terminate's backup reminder") << "" << "FRMUTBK" << "Drive1";
    }
    void screensOpenAndNameTheDrive() {
        QFETCH(QString, code);
        QFETCH(QString, form);
        QFETCH(QString, driveList);
        test::Sandbox sb;
        test::copySampleSchool(sb.path());
        ProgramState& s = qep();
        s.IdItems = readIdFile(QStringLiteral("QEPDEMO.DAT")).items;
        setFoldersFromItems();
        FRMQEP* menu = nullptr;
        if (code.isEmpty()) {
            SaveSetting(QStringLiteral("Saves"), QStringLiteral("Count"), QStringLiteral("30"));
            menu = qobject_cast<FRMQEP*>(ScreenRegistry::show(QStringLiteral("FRMQEP")));
            QVERIFY(menu);
        }

        QElapsedTimer opening;
        opening.start();
        Watchdog watchdog(m_server.processId());
        QWidget* w = nullptr;
        if (menu) {
            menu->terminate(QDate(2026, 3, 10));
            w = ScreenRegistry::find(form);
        } else {
            s.OptionCode = code;
            w = ScreenRegistry::show(form);
        }
        const qint64 ms = opening.elapsed();
        const bool inTime = watchdog.stop();
        qInfo("%s opened in %lld ms with a drive that does not answer", qPrintable(form), qlonglong(ms));
        QVERIFY2(inTime, qPrintable(QStringLiteral("%1 waited for the drive: it opened only when the drive was woken after %2 ms")
                                        .arg(form)
                                        .arg(ms)));
        QVERIFY(w && w->isVisible());

        auto* list = w->findChild<QComboBox*>(driveList);
        QVERIFY(list);
        QStringList items;
        for (int i = 0; i < list->count(); ++i)
            items << list->itemText(i);
        QCOMPARE(items, (QStringList{kAnswering, kAsleep + QStringLiteral(" (not answering)"), DestinationPicker::folderEntryText()}));
        auto* model = qobject_cast<QStandardItemModel*>(list->model());
        QVERIFY(model);
        QVERIFY(model->item(0)->isEnabled());
        QVERIFY2(!model->item(1)->isEnabled(), "a drive that does not answer cannot be chosen");
        QCOMPARE(list->currentText(), DestinationPicker::folderEntryText());
        if (QTest::currentDataTag() == QByteArrayLiteral("BK - total BacKup")) {
            list->showPopup();
            QApplication::processEvents();
            test::keepScreenShot(list->view()->window(), QStringLiteral("drive_not_answering_list"));
            list->hidePopup();
            test::keepScreenShot(w, QStringLiteral("drive_not_answering_total_backup"));
        }
    }

    // The look before each copy onto a volume: one that does not answer is not ready, at once.
    void readyCheckDoesNotWait() {
        Watchdog watchdog(m_server.processId());
        const bool asleepReady = DestinationPicker::volumeReady(kAsleep);
        QVERIFY2(watchdog.stop(), "the ready check waited for the drive");
        QVERIFY(!asleepReady);
        QVERIFY(DestinationPicker::volumeReady(kAnswering));
    }

    // The drive answers again while the screen is open: it can be chosen, by its own name.
    void driveThatAnswersLaterCanBeChosen() {
        test::Sandbox sb;
        qep().CurrentYearCode = QStringLiteral("26");
        auto* w = ScreenRegistry::show(QStringLiteral("FRMUTBK"));
        QVERIFY(w);
        auto* list = w->findChild<QComboBox*>(QStringLiteral("Drive1"));
        QVERIFY(list);
        QCOMPARE(list->itemText(1), kAsleep + QStringLiteral(" (not answering)"));
        QCOMPARE(::kill(pid_t(m_server.processId()), SIGCONT), 0);
        QTRY_COMPARE_WITH_TIMEOUT(list->itemText(1), kAsleep, 10000);
        QVERIFY(qobject_cast<QStandardItemModel*>(list->model())->item(1)->isEnabled());
        list->setCurrentIndex(1);
        auto* prompt = w->findChild<QLabel*>(QStringLiteral("Label2"));
        QVERIFY(prompt && prompt->isVisible());
        QCOMPARE(prompt->text(), QStringLiteral("Place disk in drive ") + kAsleep + QStringLiteral(" then press Begin to proceed."));
    }

private:
    // The drive's server killed (a stopped one too), which fails every request still waiting;
    // then the mounts go.
    void release() {
        if (m_server.state() != QProcess::NotRunning) {
            ::kill(pid_t(m_server.processId()), SIGKILL);
            m_server.waitForFinished(10000);
        }
        for (const QString& m : {kAsleep, kAnswering})
            ::umount2(m.toLocal8Bit().constData(), MNT_DETACH);
    }
    QProcess m_server;
};

int main(int argc, char** argv) {
    g_noMounts = enterOwnMounts();
    QApplication app(argc, argv);
    app.setAttribute(Qt::AA_Use96Dpi, true);
    TestDriveNotAnswering test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_drive_not_answering.moc"
