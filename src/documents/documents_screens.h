#pragma once
// What the documents screens share: the codes sheet shown beside the document and rule editors
// and on the print screen.
#include <QString>

class QPlainTextEdit;

namespace qm {

// Shows the heading line and, each after one blank, the lines of DataPath & "docs\codes.doc"
// in a box, each line whole, the box scrolling sideways; the heading alone when the sheet is
// missing or unreadable (found says which).
void showCodesSheet(QPlainTextEdit* box, bool* found = nullptr);

} // namespace qm
