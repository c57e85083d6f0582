#pragma once
// Alumni photographs: the folder "alumPix" of the alumni folder, each file named by the class
// year of the alumnus's code and the parts of the name split by the code's letters.
#include <QString>

namespace qm {

struct AlumnusNameParts {
    QString first, middle, last;
    bool ok = true; // false: the name could not be split ("ERROR in name"); the parts not taken stay empty
    // The merge's split only: what stands before the first name and after the last.
    QString title, suffix;
    bool codeFound = true; // false: the code's first-name letters begin no word ("Error in name/code >>")
};

// Splits a free-text name (title, first names, middle initial, last name, suffix) by the
// letters the alumni code took from it: characters 6-7 find the first name, 8 the middle
// initial, 4-5 the last name. Exact-case searches; a comma ends the last name.
AlumnusNameParts SplitAlumnusName(const QString& code, const QString& name);
// The same cuts as the merge's name placeholders take them: the first name must begin a word,
// else the split starts at the name's start and codeFound is false; first, middle and last
// name come capitalized as one word each; title and suffix as held (the suffix runs to the
// end of the name).
AlumnusNameParts SplitAlumnusNameForMerge(const QString& code, const QString& name);
// The first character upper-cased, the others lower-cased.
QString CapitalizeWord(const QString& text);

// The photo name without extension: class year, "_" last, "_" first, "_" middle when there is
// one. Empty when the name does not split. Only characters safe in a file name are kept.
QString alumnusPhotoBaseName(const QString& code, const QString& name);

// The alumni photo folder: the alumni folder and "alumPix".
QString alumniPhotoFolder(const QString& alumniPath);

} // namespace qm
