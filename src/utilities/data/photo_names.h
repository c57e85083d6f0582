#pragma once
// What the pictures screen does to files and lists, without widgets: the lines of its name
// list, the photo names of students and alumni, and Apply Name's rename or copy into the
// photo folder.
#include <QString>
#include <functional>

namespace qm {

// A name-list line: "~ n blank" for a free record (a name below "@"), else the trimmed name.
QString photoNameListLine(int n, const QString& storedName);

// The photo file names, extension included; empty when the name gives none (no comma for a
// student, a name that does not split for an alumnus).
QString studentPhotoName(const QString& classField, const QString& studentName, const QString& pictureType);
QString alumnusPhotoName(const QString& code, const QString& name, const QString& pictureType);

// Whether two folders are one (letter case aside, as the photo folders are compared).
bool sameFolder(const QString& a, const QString& b);

enum class ApplyOutcome { Nothing, Renamed, Copied, KeptExisting, Refused };

// Apply Name: the file `current` of `folder` gets the name `proposed` in `photoFolder`: a rename
// when it already lies there, else a copy (the source stays). When a photo of that name exists,
// askReplace(its path) decides: true deletes it first, false keeps both files as they are.
// Names with folder parts are refused: nothing leaves the photo folder.
ApplyOutcome applyPhotoName(const QString& folder, const QString& current, const QString& photoFolder, const QString& proposed,
                            const std::function<bool(const QString& existing)>& askReplace);

} // namespace qm
