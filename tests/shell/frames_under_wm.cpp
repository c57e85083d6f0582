// Every screen of the menu, opened on the sample school as the office opens it under a real
// window manager, stands with its whole frame on the screen: the title bar a mouse moves it by
// is never above the top edge, no border past another edge. The frame is the one the window
// manager reports for the window (_NET_FRAME_EXTENTS), the place the one the X server gives.
// Run by under_window_manager.sh on a display of its own.
#include "app/register_all.h"
#include "output/output_layer.h"
#include "output/print_screen_frame.h"
#include "sample_school_copy.h"
#include "shell/form_position.h"
#include "shell/id_file.h"
#include "shell/main_menu.h"
#include "shell/menu_fixture.h"
#include "shell/option_table.h"
#include "shell/screen_registry.h"
#include "shell/screen_services.h"
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScreen>
#include <climits>
#include <optional>

using namespace qm;
using namespace qm::test;

namespace {

QString run(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(10000))
        return {};
    return QString::fromLocal8Bit(p.readAllStandardOutput());
}

// The window's place as the X server gives it and its frame as the window manager reports it;
// nothing until the window manager has framed the window and it is on view.
struct XFrame {
    QRect client;
    QMargins extents;
    QRect outer() const { return client.marginsAdded(extents); }
    bool operator==(const XFrame& o) const { return client == o.client && extents == o.extents; }
};

std::optional<XFrame> frameOf(WId id) {
    const QString wid = QString::number(id);
    // "_NET_FRAME_EXTENTS(CARDINAL) = left, right, top, bottom"
    static const QRegularExpression extentsRe(QStringLiteral("=\\s*(\\d+),\\s*(\\d+),\\s*(\\d+),\\s*(\\d+)"));
    const auto e = extentsRe.match(run(QStringLiteral("xprop"), {QStringLiteral("-id"), wid, QStringLiteral("_NET_FRAME_EXTENTS")}));
    if (!e.hasMatch())
        return std::nullopt;
    const QString info = run(QStringLiteral("xwininfo"), {QStringLiteral("-id"), wid});
    if (!info.contains(QLatin1String("IsViewable")))
        return std::nullopt;
    const auto number = [&info](const char* label) {
        const QRegularExpression re(QString::fromLatin1(label) + QStringLiteral(":\\s*(-?\\d+)"));
        const auto m = re.match(info);
        return m.hasMatch() ? m.captured(1).toInt() : INT_MIN;
    };
    const int x = number("Absolute upper-left X"), y = number("Absolute upper-left Y");
    const int w = number("Width"), h = number("Height");
    if (x == INT_MIN || y == INT_MIN || w == INT_MIN || h == INT_MIN)
        return std::nullopt;
    return XFrame{QRect(x, y, w, h),
                  QMargins(e.captured(1).toInt(), e.captured(3).toInt(), e.captured(2).toInt(), e.captured(4).toInt())};
}

QRect screenArea() { return QGuiApplication::primaryScreen()->availableGeometry(); }

// Waits until the window manager has framed the window and the frame has stood whole, in the
// same place, for a while (a window the program moves again just after it shows is seen where
// it ends); false, and what it last saw, when that never comes.
bool waitForWholeFrame(const QPointer<QWidget>& w, std::optional<XFrame>* last) {
    const WId id = w->winId();
    QElapsedTimer t, steady;
    t.start();
    std::optional<XFrame> whole;
    while (t.elapsed() < 8000) {
        QTest::qWait(30);
        if (!w || !w->isVisible()) // closed by its own load or run meanwhile
            return true;
        *last = frameOf(id);
        if (!*last || !screenArea().contains((*last)->outer())) {
            whole.reset();
            continue;
        }
        if (!whole || !(*whole == **last)) {
            whole = *last;
            steady.start();
        } else if (steady.elapsed() >= 250) {
            return true;
        }
    }
    return false;
}

QString describe(const std::optional<XFrame>& f) {
    if (!f)
        return QStringLiteral("never framed");
    const QRect o = f->outer();
    return QStringLiteral("frame %1,%2 %3x%4 (window %5,%6, extents %7 %8 %9 %10)")
        .arg(o.x()).arg(o.y()).arg(o.width()).arg(o.height())
        .arg(f->client.x()).arg(f->client.y())
        .arg(f->extents.left()).arg(f->extents.right()).arg(f->extents.top()).arg(f->extents.bottom());
}

// Every window of the program on view: the screen, the menu, an output window beside it.
QStringList framesNotWhole(const QString& what) {
    QList<QPointer<QWidget>> windows;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->windowType() == Qt::Window)
            windows << w;
    QStringList out;
    for (const QPointer<QWidget>& w : windows) {
        std::optional<XFrame> last;
        if (w && w->isVisible() && !waitForWholeFrame(w, &last))
            out << QStringLiteral("%1 %2: %3").arg(what, w ? w->objectName() : QString(), describe(last));
    }
    return out;
}

// A panel's buttons that open a screen: not those that leave it or show help.
QStringList panelButtons(QWidget* panel) {
    static const QRegularExpression leave(QStringLiteral("exit|quit|help|video|menu|term|return"),
                                          QRegularExpression::CaseInsensitiveOption);
    QStringList names;
    for (QPushButton* b : panel->findChildren<QPushButton*>())
        if (b->isVisible() && b->isEnabled() && !b->objectName().isEmpty() && !leave.match(b->objectName()).hasMatch()
            && !leave.match(b->text()).hasMatch())
            names << b->objectName();
    names.removeDuplicates();
    return names;
}

} // namespace

class TestFramesUnderWm : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        if (QGuiApplication::platformName() != u"xcb"
            || run(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")}).indexOf(u'#') < 0)
            QSKIP("no X display with a window manager (run by under_window_manager.sh)");
        registerAllScreens();
        mapLineDrawFonts();
    }
    void init() {
        m_sandbox = std::make_unique<Sandbox>();
        copySampleSchool(m_sandbox->path());
        qep().IdItems = readIdFile(QStringLiteral("QEPDEMO.DAT")).items;
        setFoldersFromItems();
        SaveSetting(QStringLiteral("Controls"), QStringLiteral("Save_Settings"), QStringLiteral("True"));
    }
    void cleanup() {
        closeAllScreens();
        m_sandbox.reset();
    }

    // Each option's screen opened at the upper left, as a new office opens it, then reopened
    // where its stored place has a top of 0, as an earlier version stored the place of a
    // window whose title bar it had put above the screen.
    void menuScreensFramesWhole() {
        FRMQEP* m = loadMenu();
        QVERIFY(m);
        QStringList seen, notWhole;
        for (const MenuOption& o : menuOptions()) {
            const QString code = QString::fromLatin1(o.code);
            if (!o.form || seen.contains(code))
                continue;
            const auto open = [&]() -> QWidget* {
                m->selectTab(o.tab, o.subTab);
                QRadioButton* option = m->option(QLatin1String(o.array), o.index);
                if (!option || !option->isVisible())
                    return nullptr;
                option->click();
                m->cmdmmst->click();
                QCoreApplication::processEvents();
                QWidget* screen = ScreenRegistry::find(QLatin1String(o.form));
                return screen && screen->isVisible() ? screen : nullptr;
            };
            SaveSetting(QStringLiteral("Controls"), QStringLiteral("Where"), QStringLiteral("0"));
            QWidget* screen = open();
            if (!screen) {
                closeScreensKeepMenu();
                continue;
            }
            seen << code;
            notWhole << framesNotWhole(code);
            closeScreensKeepMenu();

            const auto stored = parsePositionValue(GetSetting(QStringLiteral("QFUsrPos"), code, QString()));
            if (!stored)
                continue;
            SaveSetting(QStringLiteral("Controls"), QStringLiteral("Where"), QStringLiteral("2"));
            SaveSetting(QStringLiteral("QFUsrPos"), code,
                        positionValue(QRect(40 * kTwipsPerPixel, 0, stored->width(), stored->height())));
            if (open())
                notWhole << framesNotWhole(code + QStringLiteral(" (stored top 0)"));
            closeScreensKeepMenu();
        }
        // Nearly every option opens its screen on the sample school.
        QVERIFY2(seen.size() > 60, qPrintable(seen.join(u' ')));
        report(notWhole);
    }

    // The panels a tab's button opens (attendance, books, billing, progress reports, after
    // school), and every screen a panel's buttons open.
    void panelScreensFramesWhole() {
        FRMQEP* m = loadMenu();
        QVERIFY(m);
        SaveSetting(QStringLiteral("Controls"), QStringLiteral("Where"), QStringLiteral("0"));
        const struct {
            int tab;
            const char* button;
            int panel;
        } panels[] = {{1, "SSCATSM", 1}, {2, "SSCBKSM", 4}, {4, "SSCommand2", 2}, {7, "SSCSPSM", 6}, {10, "Command1", 3}};
        QStringList notWhole;
        int opened = 0;
        for (const auto& p : panels) {
            const QString form = QLatin1String(returnMenuForm(p.panel));
            const auto open = [&]() -> QWidget* {
                m->selectTab(p.tab, -1);
                auto* b = m->findChild<QPushButton*>(QLatin1String(p.button));
                if (!b || !b->isVisible())
                    return nullptr;
                b->click();
                QCoreApplication::processEvents();
                QWidget* panel = ScreenRegistry::find(form);
                return panel && panel->isVisible() ? panel : nullptr;
            };
            QWidget* panel = open();
            QVERIFY2(panel, qPrintable(form));
            notWhole << framesNotWhole(form);
            const QStringList buttons = panelButtons(panel);
            closeScreensKeepMenu();
            for (const QString& name : buttons) {
                panel = open();
                auto* b = panel ? panel->findChild<QPushButton*>(name) : nullptr;
                if (b && b->isVisible() && b->isEnabled()) {
                    b->click();
                    QCoreApplication::processEvents();
                    ++opened;
                    notWhole << framesNotWhole(form + u'/' + name + u' ' + qep().OptionCode.str());
                }
                closeScreensKeepMenu();
            }
        }
        QVERIFY2(opened > 30, qPrintable(QString::number(opened)));
        report(notWhole);
    }

    // Quick View from the menu's button, and the window it shows its report in beside it.
    void quickViewAndItsReportFramesWhole() {
        FRMQEP* m = loadMenu();
        QVERIFY(m);
        m->findChild<QPushButton*>(QStringLiteral("cmdqv"))->click();
        QCoreApplication::processEvents();
        auto* view = qobject_cast<PrintScreenFrame*>(ScreenRegistry::find(QStringLiteral("FRMprn9")));
        QVERIFY(view && view->isVisible());
        QStringList notWhole = framesNotWhole(QStringLiteral("VIEW"));
        pressButton(view->optprint[DeviceScreen]);
        pressButton(view->cmdprint);
        QCoreApplication::processEvents();
        QStringList windows;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->windowType() == Qt::Window)
                windows << w->objectName();
        QVERIFY2(windows.size() >= 2, qPrintable(windows.join(u' '))); // the report's window shows
        notWhole << framesNotWhole(QStringLiteral("VIEW printed to the screen"));
        report(notWhole);
    }

    // The demonstrations' menu, which the launcher opens.
    void demonstrationsMenuFrameWhole() {
        QWidget* demo = ScreenRegistry::show(QStringLiteral("FRMDEMOM"));
        QVERIFY(demo);
        report(framesNotWhole(QStringLiteral("demonstrations")));
    }

private:
    static void report(const QStringList& notWhole) {
        const QRect a = screenArea();
        for (const QString& line : notWhole)
            qWarning("%s", qPrintable(line));
        QVERIFY2(notWhole.isEmpty(),
                 qPrintable(QStringLiteral("%1 frames not whole on %2x%3").arg(notWhole.size()).arg(a.width()).arg(a.height())));
    }

    std::unique_ptr<Sandbox> m_sandbox;
};

QTEST_MAIN(TestFramesUnderWm)
#include "frames_under_wm.moc"
