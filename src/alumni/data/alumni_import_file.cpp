/*
 * Names the two import files by putting a fixed name straight after the alumni path, and counts
 * alumni records from the file's size without opening it.
 */
#include "alumni/data/alumni_import_file.h"
#include "alumni/data/alumnus_record.h"
#include "base/file_names.h"
#include <QFileInfo>

namespace qm {

QString AlumniImportFile::alumniName(const QString& alumniPath) { return alumniPath + QStringLiteral("ALUMNI.IMP"); }
QString AlumniImportFile::notesName(const QString& alumniPath) { return alumniPath + QStringLiteral("ALUMNOTE.IMP"); }

int AlumniImportFile::count(const QString& alumniPath) {
    const QFileInfo f(resolveFileName(alumniName(alumniPath)));
    // An incomplete last record is not counted, and the cap comes before the cast to int.
    return f.exists() ? int(std::min<qint64>(f.size() / AlumnusRecord::kLength, AlumnusRecord::kMaxRecords)) : 0;
}

} // namespace qm
