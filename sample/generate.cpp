/*
 * Builds the whole sample school in one pass: it makes the data folder, then runs the writers in a
 * fixed order. The order matters because later writers read earlier results; the permanent
 * records, for one, need the ID file, the course list and the student records.
 */
#include "sample/sample.h"
#include <QDir>

namespace qm::sample {

void generateSampleSchool(const QString& startFolder) {
    const QString data = QDir(startFolder).filePath(kDataFolderName);
    QDir().mkpath(data);
    writeIdFiles(startFolder);
    writeCodeLists(data);
    writeStudents(data);
    adjustStudentsForAttendanceReports(data);
    writeClassListsAndMarks(data);
    writePermanentRecords(data);
    gradeAttendanceAnnex(data);
    writeAttendance(data);
    writeAttendanceReports(data);
    writeDetention(data);
    writeReportData(data);
    writeProgressReports(data);
    writeScheduling(data);
    writeCourseTransfer(data);
    writeBooks(data);
    writeAfterSchoolProgram(data);
    writeUserDatabases(data);
    writeBilling(data);
    writeAlumni(data);
    writeAlumniImport(data);
    writePictures(data, data);
    writeDocuments(data);
}

} // namespace qm::sample
