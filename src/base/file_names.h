#pragma once
// Names of data files: the folder rule, DataFileName, and the lookup of an existing file
// whatever its letter case (data folders copied from other systems carry any case).
#include <QString>

namespace qm {

// A stored name joins folder and file with backslashes; on this system they separate folders.
QString nativeSeparators(const QString& storedPath);

// The path to open for a stored name: backslashes become folder separators and each part of
// an existing path is matched without regard to letter case. Parts that do not exist keep
// the spelling given, so a new file takes the program's own spelling.
QString resolveFileName(const QString& storedPath);
bool fileExists(const QString& storedPath);

// The folder rule of the ID file's folder items: an item that compares greater than "!"
// gives the trimmed item with a trailing backslash; anything else the empty text (the
// current folder).
QString folderFromItem(const QString& item);
// Appends a backslash unless the text already ends with one (or with '/'); a native path that
// uses only '/' gets '/'.
QString withTrailingSeparator(const QString& folder);

// A per-year data file: folder, base name, then the two-character year code after the
// extension ("STUDENT.L" + "98" gives STUDENT.L98).
QString DataFileName(const QString& folder, const QString& baseName, const QString& yearCode);

// The absolute-path test that replaces the old "contains a colon" test.
bool isAbsoluteName(const QString& storedPath);

// Keeps only characters that are safe in a file name (letters, digits, blank, '-', '_');
// used where a name is built from a person's name or other typed text.
QString safeFileNamePart(const QString& text);
// A bare file name typed by the user: no folder parts, no "..". Empty when not acceptable.
QString bareFileName(const QString& typed);

// Every file the program opens passes here first: a name holding a NUL byte or another control
// character would be cut or bent where it reaches the system (a damaged ID file item then named
// another file), so it raises QepError 52 before anything is opened or created.
bool hasControlCharacter(const QString& path);
void checkOpenableName(const QString& path);
// resolveFileName for a path about to be opened: checked first, then resolved.
QString openablePath(const QString& storedPath);

// True when the name (any letter case, in any folder) is one the program keeps its own data
// under: the ID files (QEP.DAT, QEPDEMO.DAT), the per-year record files, code lists and calendar
// (".L" and the year code: STUDENT.L98, COURSE.L98, DAYDATE.L98), the class lists (".G" and the
// year code), the day, class absence and hours files, the payment journals, the permanent
// records (PERMREC and the records whose extension is their folder's name), the comments notes,
// kept ".OLD" versions, the alumni import files (ALUMNI.IMP, ALUMNOTE.IMP), the saves' temporary
// files and anything in the saves' record folder. Names typed for notes or report output
// must not be these.
bool isProgramDataFileName(const QString& name);

} // namespace qm
