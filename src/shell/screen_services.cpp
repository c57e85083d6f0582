#include "shell/screen_services.h"
#include "base/open_files.h"
#include "base/runtime_numbers.h"
#include "platform/prompts.h"
#include "platform/settings_store.h"
#include "shell/globals.h"
#include "shell/screen_base.h"
#include "shell/screen_registry.h"
#include <QAbstractButton>
#include <QApplication>
#include <QPointer>
#include <limits>

namespace qm {
namespace {
void (*g_toolTipClear)() = nullptr;
}

void clearToolTipLabel() {
    if (g_toolTipClear)
        g_toolTipClear();
}
void setToolTipLabelHandler(void (*handler)()) { g_toolTipClear = handler; }

const char* returnMenuForm(int returnMenu) {
    switch (returnMenu) {
    case 1: return "FRMATT";
    case 2: return "FRMBILL";
    case 3: return "FRMASP";
    case 4: return "FRMBOOK";
    case 6: return "FRMSTPRO";
    default: return "FRMQEP";
    }
}

void ShowReturnMenu() {
    const QString form = QLatin1String(returnMenuForm(qep().ReturnMenu));
    // A panel that is not there (or closes during its load) must not leave the user with no window.
    if (form != u"FRMQEP" && ScreenRegistry::show(form))
        return;
    if (QWidget* menu = ScreenRegistry::show(QStringLiteral("FRMQEP"))) {
        if (menu->isMinimized())
            menu->showNormal();
    }
}

void CloseFormToMenu(QWidget* screen) {
    open_files::closeAll();
    clearToolTipLabel();
    if (auto* s = qobject_cast<QepScreen*>(screen))
        s->closeFromCode();
    else if (screen)
        screen->close();
    ShowReturnMenu();
}

namespace {
enum class Pressed { Exit, Quit, Nothing };

void askSave(QepScreen* screen, bool& cancel, int reason, Pressed onNo, Pressed noQuestion) {
    clearToolTipLabel();
    auto press = [screen](Pressed p) {
        if (p == Pressed::Exit)
            pressButton(screen->exitButton());
        else if (p == Pressed::Quit)
            pressButton(screen->quitButton());
    };
    if (screen->hasUnsavedWork() && reason == QepScreen::ReasonUser) {
        cancel = true;
        const int answer = prompts().message(QStringLiteral("Do you wish to save your work?"), MsgButtons::YesNoCancel,
                                             MsgIcon::Question, QStringLiteral("Quillmere"), 0);
        if (answer == MsgYes)
            pressButton(screen->saveButton());
        else if (answer == MsgNo)
            press(onNo);
        return;
    }
    press(noQuestion);
}
} // namespace

void AskSaveOnClose(QepScreen* screen, bool& cancel, int reason) {
    askSave(screen, cancel, reason, Pressed::Quit, Pressed::Quit);
}

void AskSaveOnCloseExit(QepScreen* screen, bool& cancel, int reason) {
    askSave(screen, cancel, reason, Pressed::Exit, Pressed::Exit);
}

void AskSaveOnCloseQuit(QepScreen* screen, bool& cancel, int reason) {
    // With nothing unsaved the close goes on; it still leaves through CloseFormToMenu so the
    // menu or panel comes back.
    askSave(screen, cancel, reason, Pressed::Quit, Pressed::Nothing);
    if (!cancel && reason == QepScreen::ReasonUser) {
        open_files::closeAll();
        QMetaObject::invokeMethod(qApp, [] { ShowReturnMenu(); }, Qt::QueuedConnection);
    }
}

void CountSave() {
    const QString stored = GetSetting(QStringLiteral("Saves"), QStringLiteral("Count"), QStringLiteral("0"));
    bool ok = false;
    int n = stored.trimmed().toInt(&ok);
    if (!ok || n < 0)
        n = 0; // a count that is not a number reads as 0
    if (n < std::numeric_limits<int16_t>::max())
        ++n; // it stops growing at its largest value
    SaveSetting(QStringLiteral("Saves"), QStringLiteral("Count"), QString::number(n));
}

void ShowNotesScreen(QWidget* screen) {
    Q_UNUSED(screen);
    if (ScreenRegistry::has(QStringLiteral("FRMCOMMENTS")))
        ScreenRegistry::showModal(QStringLiteral("FRMCOMMENTS"));
}

void ShowControlPanel(QWidget* screen) {
    qep().ControlPanelForm = screen;
    if (ScreenRegistry::has(QStringLiteral("FRMCTRL")))
        ScreenRegistry::showModal(QStringLiteral("FRMCTRL"));
}

} // namespace qm
