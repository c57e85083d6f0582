#include "platform/help.h"
#include "platform/prompts.h"

namespace qm {

void showHelp(QWidget*, const QString&, HelpCommand) {
    // The help file the program names is in another platform's format; until help content of
    // our own is installed, say so.
    prompts().message(QStringLiteral("No help file is installed."), MsgButtons::Ok, MsgIcon::Information,
                      QStringLiteral("Quillmere"));
}

} // namespace qm
