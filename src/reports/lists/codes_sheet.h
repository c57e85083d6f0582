#pragma once
// The codes sheet: a reference card of the control codes a document may carry and of every
// merge variable document printing fills in, with its letter, number, meaning and width.
// Printed to its default file it becomes the codes file the document editors show.
#include <QStringList>

namespace qm {

// The 117 lines of 79 characters.
QStringList codesSheetLines();
void WPPC();

} // namespace qm
