#include "documents/documents_screens.h"
#include "base/qep_error.h"
#include "documents/data/document_lines.h"
#include "shell/globals.h"

namespace qm {

QString codesSheetText(bool* found) {
    QString text = QStringLiteral("        THIS DOCUMENT CONTAINS THE CONTROL CHARACTERS AND VARIABLE CODES.");
    bool ok = true;
    try {
        for (const QString& line : readDocumentText(docs_names::path(qep().DataPath, QStringLiteral("codes.doc"))))
            text += QStringLiteral("\n ") + line;
    } catch (const QepError&) {
        ok = false;
    }
    if (found)
        *found = ok;
    return text;
}

} // namespace qm
