#include "documents/documents_screens.h"
#include "base/qep_error.h"
#include "documents/data/document_lines.h"
#include "shell/globals.h"
#include <QPlainTextEdit>

namespace qm {

namespace {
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
} // namespace

void showCodesSheet(QPlainTextEdit* box, bool* found) {
    // The sheet is a table drawn with line characters: a line wrapped at the box's edge would
    // cut each of its rows in two.
    box->setLineWrapMode(QPlainTextEdit::NoWrap);
    box->setPlainText(codesSheetText(found));
}

} // namespace qm
