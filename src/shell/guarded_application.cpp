/*
 * Delivers events inside a try block, so that an exception leaving a handler becomes a message on
 * screen and the event loop goes on.
 */
#include "shell/guarded_application.h"
#include "base/qep_error.h"
#include "platform/prompts.h"
#include "shell/error_screen.h"
#include <exception>

namespace qm {

bool GuardedApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const QepError& e) {
        showErrorScreen(e);
    } catch (const std::exception& e) {
        prompts().message(QStringLiteral("The program met an error it did not expect (%1); what was being done was not finished.")
                              .arg(QString::fromLocal8Bit(e.what())),
                          MsgButtons::Ok, MsgIcon::Critical, QStringLiteral("Quillmere"));
    }
    // Reached only after a catch; the event counts as not handled.
    return false;
}

} // namespace qm
