#pragma once
// Distribution lists: record numbers one a line, as typed, in the user's order; a gap keeps its
// place as an empty line. ".LSS" lists name students, ".LSA" alumni.
#include <QString>
#include <QStringList>

namespace qm {

class DistributionList {
public:
    static constexpr int kEditorEntries = 500;
    static constexpr int kJobEntries = 999;

    // Values separated by commas or line ends, at most maxEntries; an empty line is an empty entry.
    static QStringList read(const QStringList& lines, int maxEntries);
    // The lines of entries 1 to the last that is not blank; one empty line when all are blank.
    static QStringList lines(const QStringList& entries);
    // Blank: sorts at or below 51 blanks and "!".
    static bool isBlankEntry(const QString& entry);
    // The extension of a list of students or of alumni.
    static QString extension(bool alumni) { return alumni ? QStringLiteral(".LSA") : QStringLiteral(".LSS"); }
};

} // namespace qm
