#pragma once
// The program's help. The help menus and help buttons call this one place; until help
// content is installed it says so.
#include <QString>

class QWidget;

namespace qm {

enum class HelpCommand { Contents, Index, HowToUse };

// Opens the help for the file and command, or reports that no help is installed.
void showHelp(QWidget* parent, const QString& helpFile, HelpCommand command);

} // namespace qm
