#include "shell/screen_services.h"
#include "base/file_names.h"
#include "base/open_files.h"
#include "platform/prompts.h"
#include "platform/settings_store.h"
#include "shell/globals.h"
#include "shell/screen_base.h"
#include "shell/screen_registry.h"
#include <QAbstractButton>
#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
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
    QAbstractButton* save = screen->unsavedWorkButton();
    if (save && reason == QepScreen::ReasonUser) {
        cancel = true;
        const int answer = prompts().message(QStringLiteral("Do you wish to save your work?"), MsgButtons::YesNoCancel,
                                             MsgIcon::Question, QStringLiteral("Quillmere"), 0);
        if (answer == MsgYes)
            pressButton(save);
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
    askSave(screen, cancel, reason, Pressed::Quit, Pressed::Nothing);
    // With nothing unsaved the user's close still leaves through CloseFormToMenu, so the menu
    // or panel the screen hid comes back.
    if (!cancel && reason == QepScreen::ReasonUser)
        CloseFormToMenu(screen);
}

int16_t nextSaveCount(const QString& stored) {
    bool ok = false;
    const double v = stored.trimmed().toDouble(&ok);
    if (!ok || !(v > 0))
        return 1; // a count that is not a number reads as 0
    if (v >= std::numeric_limits<int16_t>::max())
        return std::numeric_limits<int16_t>::max(); // it stops growing at its largest value
    return int16_t(int(v) + 1);
}

namespace {
const QString kSavesSection = QStringLiteral("Saves");
const QString kSharedCountKey = QStringLiteral("Count");

// The school's own key: the data folder as this machine reaches it (links followed), hashed, as
// settings keys are matched without regard to letter case and may not hold a folder separator.
QString schoolCountKey() {
    const QString stored = qep().DataPath;
    const QFileInfo folder(stored.isEmpty() ? QDir::currentPath() : resolveFileName(stored));
    const QString canonical = folder.canonicalFilePath();
    const QString path = canonical.isEmpty() ? QDir::cleanPath(folder.absoluteFilePath()) : canonical;
    return kSharedCountKey + u'-'
           + QString::fromLatin1(QCryptographicHash::hash(path.toUtf8(), QCryptographicHash::Sha1).toHex().left(16));
}
} // namespace

QString storedSaveCount() {
    const QString own = schoolCountKey();
    if (SettingsStore::contains(SettingsStore::programApplication(), kSavesSection, own))
        return GetSetting(kSavesSection, own);
    return GetSetting(kSavesSection, kSharedCountKey, QStringLiteral("0"));
}

void CountSave() { SaveSetting(kSavesSection, schoolCountKey(), QString::number(nextSaveCount(storedSaveCount()))); }

void restartSaveCount() { SaveSetting(kSavesSection, schoolCountKey(), QStringLiteral("0")); }

void ShowNotesScreen(QWidget* screen) {
    // The menu runs under "Menu" whatever option ran before it came back; its notes say so.
    if (screen && screen->objectName() == u"FRMQEP")
        qep().OptionCode = QStringLiteral("Menu");
    ScreenRegistry::show(QStringLiteral("FRMCOMMENTS"));
}

void ShowControlPanel(QWidget* screen) {
    qep().ControlPanelForm = screen;
    ScreenRegistry::showModal(QStringLiteral("FRMCTRL"));
}

} // namespace qm
