#pragma once
// The ID file (QEP.DAT): exactly 150 lines, line n = item n. One reader and one writer serve
// every place that reads or rewrites it.
#include "shell/globals.h"
#include <QString>
#include <QStringList>
#include <array>

namespace qm {

using IdItemArray = std::array<QString, kIdItemCount + 1>;

struct IdFileContents {
    IdItemArray items;   // element 0 unused; items past the end of a short file are empty
    int linesRead = 0;   // lines present, at most 150
};

// Reads the first 150 lines; a missing file raises QepError 53. A short file is read as far
// as it goes (linesRead tells how far).
IdFileContents readIdFile(const QString& name);
// Rewrites the file whole: items 1 to 150, each followed by CR LF, through a temporary file
// and a rename, so a failed write leaves the old file as it was.
void writeIdFile(const QString& name, const IdItemArray& items);
// The bytes writeIdFile writes, for a save that writes the file in a set with others.
QByteArray idFileBytes(const IdItemArray& items);
// The ID file the program runs on: the sample school's own while it runs on the sample.
QString idFileInUse(const QString& whenNone = QStringLiteral("QEP.DAT"));
// Rewrites the ID file in use (or the one named) from the program's IdItems.
void writeProgramIdFile(const QString& name = {});

// What start-up reports about the items it builds file names from: a year-code item (3, 4, 9,
// 46, 47) that is not two digits, and a data folder (item 38) that does not exist, seen from
// the start folder. One text per fault, naming the item; empty when all is well.
QStringList idItemProblems(const IdItemArray& items, const QString& fileName, const QString& startFolder);

// A new school's own items, made from the sample school's ("Use own data"): the school's level,
// the name "My School" and the program folder for its four folders (items 37, 38, 53, 55). The
// items naming the sample's code, address, staff, titles and numbers are left blank for the
// school to fill, and a folder item that points into one of the sample's folders (its documents)
// points to the same place in the school's folder instead.
void makeNewSchoolItems(IdItemArray& items, const QString& level, const QString& programFolder);

// The program folder a new school's items take from the one the settings hold (the last ID file
// saved by this user, which may be another school's): taken only when it is the start folder or
// a folder inside it that exists. Otherwise the item is empty, which is the start folder itself,
// and `refused` says which folder was not taken and why.
struct NewSchoolFolder {
    QString item;
    QString refused;
};
NewSchoolFolder newSchoolFolder(const QString& stored, const QString& startFolder);

// Start-up's normalisation of the exam labels (items 84 and 85).
void normaliseExamLabels(IdItemArray& items);

// The first two characters of an item as a year code, blank-padded.
QString yearCodeOf(const QString& item);
// "19" when the number the code begins with is greater than 70, else "20"; followed by the code.
QString yearCaption(const QString& code);
// The change of school year's rule: 1900 + a code greater than 80, else 2000 + the code.
int fullYearBy80(const QString& code);

} // namespace qm
