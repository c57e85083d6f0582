#pragma once
// The sample school: a deterministic, invented school written with the program's own record
// classes. Each subsystem adds its files through its own writer below.
#include <QString>
#include <QRandomGenerator>

namespace qm::sample {

// The sample school's year codes: the school year that begins in 2026.
inline const QString kYear1 = QStringLiteral("26");
inline const QString kYear2 = QStringLiteral("27");
inline const QString kDataFolderName = QStringLiteral("demodata");

// A generator with a fixed seed per part, so each part's data stays the same when another
// part changes.
inline QRandomGenerator seeded(quint32 part) { return QRandomGenerator(0x51A11E00u + part); }

// Writes QEPDEMO.DAT into the start folder and into its data folder.
void writeIdFiles(const QString& startFolder);
// The sample's ID file alone, as the program is installed with it: the template of a new
// school's own.
void writeSampleIdFile(const QString& path);
// Each subsystem's files, into the data folder.
void writeCodeLists(const QString& dataFolder);
void writeStudents(const QString& dataFolder);
void writeAttendance(const QString& dataFolder);
// What the attendance reports need besides: grades and states of every kind, entries and exits
// (right after writeStudents, so every file built from the students agrees with them), then the
// class absence files and a calendar note (after writeAttendance).
void adjustStudentsForAttendanceReports(const QString& dataFolder);
// The annex pupils' grades in the roster, once the permanent records of the high school are written.
void gradeAttendanceAnnex(const QString& dataFolder);
void writeAttendanceReports(const QString& dataFolder);
// Marks for the roster's course slots and the class lists built from the roster (after writeStudents).
void writeClassListsAndMarks(const QString& dataFolder);
// The permanent records of the class years: records, individual records with past years' grade
// boxes and activity, exam and note lines, explanatory texts (after writeClassListsAndMarks).
void writePermanentRecords(const QString& dataFolder);
// The detention files of the current year (after the roster, teachers and attendance days).
void writeDetention(const QString& dataFolder);
// The report printouts' files: message and the detention summary (after writeDetention).
void writeReportData(const QString& dataFolder);
// The progress file of the current year (after the class lists).
void writeProgressReports(const QString& dataFolder);

// Tuition billing: codes, cycle messages, the students' accounts and the journals of their payments.
void writeBilling(const QString& dataFolder);

// The scheduler's files: the scheduling year's whole set, then the report-card year's finished
// schedule with its courses and sections (after writeStudents).
void writeScheduling(const QString& dataFolder);

// The course transfer file that leads this year's courses to next year's (after writeScheduling).
void writeCourseTransfer(const QString& dataFolder);

// The after-school program: its calendar, children, hours files, accounts and payment journals
// (after writeStudents and the attendance calendar).
void writeAfterSchoolProgram(const QString& dataFolder);
// Two of the school's own databases with designed pages (after writeStudents).
void writeUserDatabases(const QString& dataFolder);
// The books year: the book list and a locker for each of the roster's locker numbers.
void writeBooks(const QString& dataFolder);
// The alumni files of the alumni year: the alumni, the day's payment and pledge logs and the
// zip list (into the alumni folder).
void writeAlumni(const QString& alumniFolder);
// The import files of the alumni folder, to be merged into the alumni year (after writeAlumni).
void writeAlumniImport(const QString& alumniFolder);
// Photographs of some students and alumni, and the default picture (after writeStudents and
// writeAlumni).
void writePictures(const QString& dataFolder, const QString& alumniFolder);

// The documents folder: letters, a roster, labels, lists and rules (after the files they merge).
void writeDocuments(const QString& dataFolder);

// Everything, in order.
void generateSampleSchool(const QString& startFolder);

} // namespace qm::sample
