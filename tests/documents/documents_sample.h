#pragma once
// The sample school as the documents screens open it: its ID file's folders and year codes.
#include "sample_school_copy.h"
#include "shell/globals.h"
#include "shell/id_file.h"
#include "shell/main_menu.h"

namespace qm::test {

inline void useDocumentsSample(const QString& folder) {
    copySampleSchool(folder);
    qep().IdItems = readIdFile(QStringLiteral("QEPDEMO.DAT")).items;
    setFoldersFromItems();
    qep().DocumentsYearCode = qep().IdItems[3].left(2);
    qep().AlumniYearCode = qep().IdItems[9].left(2);
}

} // namespace qm::test
