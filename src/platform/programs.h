#pragma once
// Starting the outside programs the menu offers (the older module programs and the like).
// Only a file that is there in the given folder is started, by its full path, with no
// shell and no search path, so no typed or stored text can turn into a command.
#include <QString>

namespace qm {

// Starts folder + name without waiting for it. folder is a stored folder (backslashes,
// any letter case, empty for the current folder); name is looked up without regard to
// letter case. Raises QepError 53 naming the file when it is not there, and 75 when it is
// there but cannot be started.
void runProgramFromFolder(const QString& folder, const QString& name);

// The full path runProgramFromFolder would start; empty when the file is not there.
QString programFilePath(const QString& folder, const QString& name);

// Tells the office that no program on this computer could show the document at path, and
// where the document is kept, so that it can be opened by hand.
void sayDocumentNotOpened(const QString& path);

} // namespace qm
