#pragma once
// Alumni photographs: the folder "alumPix" of the alumni folder, each file named by the class
// year of the alumnus's code and the parts of the name split by the code's letters.
#include <QString>

namespace qm {

struct AlumnusNameParts {
    QString first, middle, last;
    bool ok = true; // false: the name could not be split ("ERROR in name"); the parts not taken stay empty
};

// Splits a free-text name (title, first names, middle initial, last name, suffix) by the
// letters the alumni code took from it: characters 6-7 find the first name, 8 the middle
// initial, 4-5 the last name. Exact-case searches; a comma ends the last name.
AlumnusNameParts SplitAlumnusName(const QString& code, const QString& name);

// The photo name without extension: class year, "_" last, "_" first, "_" middle when there is
// one. Empty when the name does not split. Only characters safe in a file name are kept.
QString alumnusPhotoBaseName(const QString& code, const QString& name);

// The alumni photo folder: the alumni folder and "alumPix".
QString alumniPhotoFolder(const QString& alumniPath);

} // namespace qm
