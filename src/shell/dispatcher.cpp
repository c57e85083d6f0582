#include "shell/dispatcher.h"
#include "base/qep_error.h"
#include "platform/programs.h"
#include "platform/prompts.h"
#include "shell/error_screen.h"
#include "shell/globals.h"
#include "shell/main_menu.h"
#include "shell/option_table.h"
#include "shell/screen_registry.h"
#include "shell/screen_services.h"
#include "shell/tool_tips.h"
#include <QApplication>
#include <QPointer>
#include <QTabWidget>
#include <QWidget>

namespace qm {
namespace {

QString shownCaption(const QString& caption) {
    QString c = caption;
    c.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    c.remove(u'&');
    c.replace(QChar(1), u'&');
    return c;
}

void notInThisVersion(const QString& caption) {
    prompts().message(QStringLiteral("\"%1\" is not part of this version of Quillmere.").arg(shownCaption(caption)),
                      MsgButtons::Ok, MsgIcon::Information, QStringLiteral("Quillmere"));
}

// A path that ends with no screen on view brings back the panel or menu to return to.
void keepAWindow() {
    if (!anyScreenShown())
        ShowReturnMenu();
}

// Once a screen the menu opened has gone, something must be on view; checked when the events
// of its going have settled, so a screen that hides itself to open the next one is no loss.
void checkLater() {
    QMetaObject::invokeMethod(qApp, [] { keepAWindow(); }, Qt::QueuedConnection);
}

class ReturnWatcher : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        // A minimised window reports a spontaneous hide; it is still there.
        if (event->type() == QEvent::Hide && !event->spontaneous())
            checkLater();
        return QObject::eventFilter(watched, event);
    }
};

ReturnWatcher& returnWatcher() {
    static ReturnWatcher* w = new ReturnWatcher(qApp);
    return *w;
}

} // namespace

void watchForReturn(QWidget* screen) {
    if (!screen || screen->property("qmReturnWatched").toBool())
        return;
    screen->setProperty("qmReturnWatched", true);
    screen->installEventFilter(&returnWatcher());
    QObject::connect(screen, &QObject::destroyed, qApp, [] { checkLater(); });
}

void sayNotAvailableYet(const QString& caption) {
    prompts().message(QStringLiteral("\"%1\" is not available yet.").arg(shownCaption(caption)), MsgButtons::Ok,
                      MsgIcon::Information, QStringLiteral("Quillmere"));
}

bool anyScreenShown() {
    const auto tops = QApplication::topLevelWidgets();
    for (QWidget* w : tops) {
        if (!w->isVisible() || qobject_cast<FRMToolTip*>(w))
            continue;
        const Qt::WindowType type = w->windowType();
        if (type == Qt::ToolTip || type == Qt::Popup || type == Qt::Desktop)
            continue;
        return true;
    }
    return false;
}

bool startMenuProgram(const QString& name) {
    ProgramState& s = qep();
    s.CurrentFileName = name;
    try {
        runProgramFromFolder(s.ProgramPath, name);
        return true;
    } catch (QepError& e) {
        showErrorScreen(e);
        return false;
    }
}

QWidget* showOptionScreen(const QString& form, const QString& caption) {
    if (!ScreenRegistry::has(form)) {
        sayNotAvailableYet(caption);
        return nullptr;
    }
    QWidget* w = ScreenRegistry::show(form);
    watchForReturn(w);
    return w;
}

void runOptionDispatcher(FRMQEP& menu) {
    ProgramState& s = qep();
    QPointer<FRMQEP> guard(&menu);
    s.ErrorVerdict = 0;
    const int tab = menu.SSTQEP->currentIndex();
    QPointer<QWidget> shown;

    if (tab == kQuickViewTab) {
        const QString form = QStringLiteral("FRMprn9");
        if (!ScreenRegistry::has(form)) {
            sayNotAvailableYet(QStringLiteral("Quick View"));
            return;
        }
        menu.hide();
        s.OptionCode = QStringLiteral("VIEW");
        shown = ScreenRegistry::show(form);
        watchForReturn(shown);
        keepAWindow();
        return;
    }

    const MenuOption* o = menu.tickedOption(tab);
    if (!o) {
        // Nothing of the tab ticked: the module's older program, the menu waiting in the task bar.
        const QString older = olderProgramFor(tab, menu.currentSubTab(tab));
        bool started = startMenuProgram(QStringLiteral("tw2.bat"));
        if (started && !older.isEmpty())
            started = startMenuProgram(older);
        if (guard && started)
            menu.showMinimized();
        keepAWindow();
        return;
    }

    const QString code = QLatin1String(o->code);
    const QString caption = QLatin1String(o->caption);
    // No screen serves it here: among these is "DV", whose program belongs to another platform.
    if (!o->form) {
        notInThisVersion(caption);
        return;
    }
    if (o->form && !ScreenRegistry::has(QLatin1String(o->form))) {
        sayNotAvailableYet(caption);
        return;
    }

    // The roster's load runs while the menu is still on view; it hides once the roster is up.
    const bool hideAfterLoad = code == u"EEER";
    if (!hideAfterLoad)
        menu.hide();
    s.OptionCode = code;

    const QString form = QLatin1String(o->form);
    shown = ScreenRegistry::show(form);
    watchForReturn(shown);

    if (code == u"ALEA" && s.ErrorVerdict == VerdictGiveUp) {
        // The alumni screen gave up during its load: withdraw it; its close brings the menu back.
        ScreenRegistry::unload(form);
        keepAWindow();
        return;
    }
    if (code == u"BLEM" && s.CurrentFileName.isEmpty()) {
        // No billing cycle was chosen.
        if (shown)
            CloseFormToMenu(shown);
        keepAWindow();
        return;
    }

    // A screen that closed itself during its load has already brought the menu back.
    if (shown && shown->isVisible() && guard) {
        menu.hide();
        clearToolTipLabel();
    }
    keepAWindow();
}

} // namespace qm
