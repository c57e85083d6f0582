#pragma once
// The one writer of the "~" exports: data for other programs (a mail merge, a spreadsheet), one
// row a line, its fields separated by "~". Every export writes its rows here, so each row has
// as many fields as its heading, whatever its fields hold: a "~" inside a field would start
// another field and a line end another row, so both are written as a blank.
#include <QString>
#include <QStringList>

namespace qm {

// The line of a row: each field with "~", CR and LF made blanks, the fields joined by "~".
QString exportRow(const QStringList& fields);
// Prints the row as one line of the open output, a "+" at its end included.
void PrintExportRow(const QStringList& fields);
// The heading row, written as one text ("Code~Name~City").
inline void PrintExportHeading(const QString& heading) { PrintExportRow(heading.split(u'~')); }

} // namespace qm
