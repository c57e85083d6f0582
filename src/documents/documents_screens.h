#pragma once
// What the documents screens share: the codes sheet shown beside the document and rule editors
// and on the print screen.
#include <QString>

namespace qm {

// The heading line and, each after one blank, the lines of DataPath & "docs\codes.doc"; the
// heading alone when the sheet is missing or unreadable (found says which).
QString codesSheetText(bool* found = nullptr);

} // namespace qm
