#pragma once
// The report-card message RCMESS.L of the report-card year: the text of the print screen's
// message box, printed on every card, and its wrapping into at most five printed lines.
#include <QString>
#include <QStringList>

namespace qm {

// DataPath & "RCMESS.L" & year code.
QString reportCardMessageFileName(const QString& dataPath, const QString& yearCode);
// The whole message, its lines joined by "\n"; empty when the file is missing or unreadable.
QString readReportCardMessage(const QString& storedPath);
// Writes the message whole, each line ending CR LF.
void writeReportCardMessage(const QString& storedPath, const QString& message);

// The printed lines of a message: a line longer than 78 characters is cut at its last blank
// in columns 40 to 78 and the rest carried to the next line, for at most five lines.
QStringList wrapMessageLines(const QString& message);

} // namespace qm
