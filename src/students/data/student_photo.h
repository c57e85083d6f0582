#pragma once
// Where a student's photograph lies: the folder "pictures" under the data folder, the file
// named by class, last name and first names. The name comes from typed text, so only
// characters safe in a file name are kept and the file can lie nowhere but in that folder.
#include <QString>

namespace qm {

// The name without folder or extension: class, "_", last name, "_", first names; blanks
// become "_", periods go, and anything unsafe in a file name is dropped. Empty for a name
// without a comma.
QString studentPhotoBaseName(const QString& classField, const QString& studentName);
// The extension of photograph files: the one given when it is a plain name, else "JPG".
QString pictureExtension(const QString& pictureFileType);
// dataPath & "pictures\" & base & "." & extension; empty when the base name is empty.
QString studentPhotoFile(const QString& dataPath, const QString& baseName, const QString& pictureFileType);
// The default picture shown when a student has none.
QString defaultPhotoFile(const QString& dataPath);

} // namespace qm
