#pragma once
// What the book printouts' print screens share about their students: which student files of
// the books year exist, the list of the chosen file's students in the range panel, and the
// district list.
#include <QString>
#include <QStringList>
#include <array>
#include <functional>

class QComboBox;
class QFrame;
class QRadioButton;
class QWidget;

namespace qm {

class RecordFile;

struct StudentFilesPresent {
    bool roster = false;   // STUDENT.L
    bool schedule = false; // SCHEDULE.L
};
// Tests both files of the year without creating either.
StudentFilesPresent probeStudentFiles(const QString& yearCode);

// The hidden panel picusef: "Use the" "report card" or "schedule" "file", the options optusef
// (the report card chosen); a click on one chooses kind 1 or 2.
QFrame* buildStudentFileChoice(QWidget* parent, std::array<QRadioButton*, 2>& optusef, const std::function<void(int kind)>& choose);

// "STUDENT.L" for kind 1, "SCHEDULE.L" for kind 2.
QString studentFileBase(int kind);

// Opens a student file of 512-byte records for the print screens: read only when it exists; a
// missing one is made empty, which the report-card print screen's file choice relies on.
void openStudentFileForReading(RecordFile& file, const QString& storedPath);

// The students of the open file: "students" first, then one entry per record whose item data is
// its number; a free roster record shows as "~ n blank", a schedule record always by its name.
void fillStudentList(QComboBox* list, const RecordFile& file, int kind);

// The lines of DISTRICT.L of the year; none when the list is missing or unreadable.
QStringList readDistrictLines(const QString& yearCode);
// An empty first entry, then each line trimmed with its line number as item data (at most
// `limit` lines, 0 all); entry 1 selected.
void fillDistrictList(QComboBox* list, const QStringList& lines, int limit = 0);

} // namespace qm
