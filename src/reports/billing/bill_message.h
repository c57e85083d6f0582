#pragma once
// The bill message of a billing cycle as the billing print screen shows, saves and prints it:
// the file's lines in one text (lines joined by line ends), saved back line for line, and cut
// into print lines by the bill's rule or the statement's.
#include <QChar>
#include <QString>
#include <QStringList>
#include <optional>

namespace qm {

// What the message box shows when the cycle has no message file.
QString noMessagePlaceholder();
// The bills folder's message file of a cycle ("0"-"9", "A"-"F") and year.
QString billMessageFileName(const QString& billsPath, QChar cycle, const QString& yearCode);
// The lines of the message file (at most 50), or no value when there is none.
std::optional<QStringList> readBillMessage(const QString& storedPath);
// The message box's text for the lines read.
QString billMessageBoxText(const QStringList& lines);
// True when the box holds a message: any character but a blank, and not the placeholder.
bool isBillMessage(const QString& boxText);
// The lines the box's text is saved as: the line ends at its end are dropped, so saving what
// was read writes the same file.
QStringList billMessageLinesOf(const QString& boxText);

// The message as the bills and the statements print it: a line ends at a line end within its
// first 77 columns, else at the last blank of columns 40 to 78; a text with neither is printed
// as it stands.
QStringList billMessagePrintLines(const QString& boxText);

// The message file of a cycle as a screen read it, so that a save can tell another machine's.
struct BillMessageAsRead {
    QChar cycle = u'0';
    bool exists = false;
    QStringList lines;
};
enum class BillMessageSave { Saved, Reload, NotSaved };
// Save of the message box as the cycle's whole file at path, through the safe write (a failed
// write keeps the old file and is reported). A file that another machine changed since it was
// read is replaced only when the user says so; No asks the caller to reload it.
BillMessageSave saveBillMessageBox(const QString& path, QChar cycle, const QString& boxText, BillMessageAsRead& asRead);

} // namespace qm
