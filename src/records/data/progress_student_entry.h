#pragma once
// The per-student progress entry's work apart from its widgets: the 288 cells of one record,
// their save (only what was changed on the screen, under the record's lock), a new student's
// record, and the grade names it shows.
#include <QString>
#include <QStringList>

namespace qm {

class RecordFile;

// The 288 entry fields of record n as stored (blanks where the file has no record n).
QStringList studentEntryCells(const RecordFile& progress, int n);
// Writes into record n the cells that differ from what was read (blanks at the ends aside),
// each left-aligned at its field's width, under the record's lock after reading it again; the
// heading, the date and the totals stay as stored. Returns how many fields changed. Raises QepError.
int saveStudentEntries(RecordFile& progress, int n, const QStringList& loaded, const QStringList& cells);
// Writes a new student's record after the file's last one: the number asked for when it still
// is the next one, else the next one at this moment, so two additions never share a number.
// The heading comes from the roster record of that number when there is one, else blanks.
// Returns the number written. Raises QepError.
int saveAddedStudent(RecordFile& progress, const RecordFile& roster, int number, const QStringList& cells);

// The grade names of this screen: as the report cards name them, except that a school other
// than an elementary one has no names past code 8.
QString progressGradeName(int gradeValue, const QString& schoolLevel);

} // namespace qm
