#pragma once
// The detention printouts of print screen 3, apart from the screen: the summaries, letters and
// teacher analysis (DTPS) and the student notices (DTPN). A run is handed what the screen's
// controls hold; the bodies read the year's files and print through the output layer.
#include "detention/data/detention_print_run.h"
#include <QList>
#include <QString>
#include <QStringList>

namespace qm {

// The letters' wording of a number of minutes ("1 hour and 30 minutes").
QString MinutesPhrase(int minutes);
// The offence names of the printouts, slot 1..14 as FNO gives it; "" for 0 or beyond.
QString OffenseName(int slot);

// The summaries, letters and teacher analysis; honours PrintAborted before each line of the
// current offenses, before the past offenses and before each letter.
void DTPS(const DetentionPrintRun& run);

// The column pieces both printouts share.
namespace detention_print {
QString detentionLeft(const QString& text, int width);  // left-aligned, cut at a NUL
QString detentionRight(const QString& text, int width);
QString detentionDigits(int value, int width);          // a whole number right-aligned, 0 as "0"
// The lines of DETNEW.L up to its closing line (or its end), each split into its fields.
QList<QStringList> detentionCurrentLines(const QString& storedPath, bool* closingLineSeen = nullptr);
// DETOLD.L's lines, each split into its eight fields (missing ones empty).
QList<QStringList> oldEntryLines(const QString& storedPath);
// Line k of the teachers file is teacher k (element 0 empty); a comma ends a name.
QStringList teacherNames(const QString& storedPath);
// A past offence: its name whole on a line of its own, then minutes, text, teacher, the date
// committed, minutes fulfilled and the date attended, 76 columns.
QStringList pastOffenseLines(const QStringList& fields, const QStringList& teachers);
} // namespace detention_print

} // namespace qm
