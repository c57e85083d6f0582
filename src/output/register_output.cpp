/*
 * Hands the screen registry, the choice dialogs, the error screen and the main menu the lambdas
 * through which they reach the output windows. These run later, when their callers need them, so
 * the window hooks look their window up at that moment instead of keeping a pointer.
 */
#include "output/register_output.h"
#include "output/file_exists_prompt.h"
#include "output/output_internal.h"
#include "output/output_layer.h"
#include "output/page_view.h"
#include "output/screen_window.h"
#include "platform/prompts.h"
#include "shell/error_screen.h"
#include "shell/main_menu.h"
#include "shell/screen_registry.h"
#include <QAction>

namespace qm {

void registerOutputScreens() {
    installLineDrawFontSubstitutions();
    ScreenRegistry::add(QStringLiteral("FRMPV"), [] { return static_cast<QWidget*>(pageViewWindow(true)); });
    ScreenRegistry::add(QStringLiteral("FRMSCR"), [] { return static_cast<QWidget*>(screenWindow(true)); });
    setChoiceDialog(QStringLiteral("FRMQEPFP"), [](const QString& text, const QString& title, const QStringList&) {
        return askFileExists(text, title);
    });
    ErrorScreenHooks& h = errorScreenHooks();
    h.screenWindowEnabled = [] {
        // screenWindow(false) can give null, and a missing window then counts as not enabled.
        const FRMSCR* w = screenWindow(false);
        return w && w->isEnabled();
    };
    h.showNextBlock = [] {
        if (FRMSCR* w = screenWindow(false))
            w->showNextBlock();
    };
    h.chooseOutputFont = [](int printForm) {
        // The number becomes part of a registry name, so 3 looks up FRMPRN3.
        const QString form = printForm == 1 ? QStringLiteral("FRMPRN1") : QStringLiteral("FRMPRN%1").arg(printForm);
        ChooseOutputFont(ScreenRegistry::find(form));
    };
    MainMenuHooks& menu = mainMenuHooks();
    menu.chooseOutputFont = [](QWidget* w) { ChooseOutputFont(w); };
    menu.printerSetup = [](QWidget* w) { PrinterSetupDialog(w); };
}

} // namespace qm
