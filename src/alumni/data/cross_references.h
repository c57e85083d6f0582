#pragma once
// The cross-reference utility's run: every record's link number cleared, the records that name
// a linked alumnus listed in CROSSREF.L, then each pair whose codes name each other linked both
// ways. The partner of a line is the first line in file order that names it back (the line
// itself when a record names its own code); when several records pair with one record, that
// record keeps the last of them.
#include "alumni/data/alumni_run.h"
#include <QHash>
#include <QString>
#include <QVector>
#include <optional>

namespace qm {

// One line of CROSSREF.L: " 12 ,A71OLMAT,A70OLPE " (the number with a blank either side, the
// two codes at their full eight characters).
struct CrossRefLine {
    int recordNo = 0;
    QString code;
    QString crossRefCode;
    QString text() const;
    // Three comma-separated fields; nullopt for any other line.
    static std::optional<CrossRefLine> parse(const QString& line);
};

struct CrossRefPairing {
    QVector<QPair<int, int>> pairs; // (line's record, partner's record), in file order
    QVector<int> unmatched;         // indexes of the lines with no partner
    QHash<int, int> links;          // each linked record's number as the pairing leaves it
};
CrossRefPairing pairCrossReferences(const QVector<CrossRefLine>& lines);

class CrossReferences {
public:
    CrossReferences(const QString& alumniPath, const QString& yearCode);
    static QString fileName(const QString& alumniPath, const QString& yearCode);
    AlumniRunHooks hooks;
    // Raises QepError for a file that cannot be read or written.
    RunEnd run();
    // "NO CROSS MATCH" with the record number and the two codes.
    static QString noMatchLine(const CrossRefLine& l);

private:
    QString m_alumni, m_list;
};

} // namespace qm
