#pragma once
// An OpenDocument package (a zip archive) read and rewritten in memory with QuaZip. A rewrite
// replaces or adds the entries it is given and copies every other entry as it is stored, its
// compressed bytes unchanged; "mimetype" always comes first and uncompressed, as readers of
// the format expect.
#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <optional>

namespace qm::odf {

using Entries = QList<QPair<QString, QByteArray>>;

// The names of the package's entries in stored order; nothing when it is no zip archive.
std::optional<QStringList> entryNames(const QByteArray& package);
// The uncompressed bytes of one entry; nothing when the package or the entry cannot be read.
std::optional<QByteArray> readEntry(const QByteArray& package, const QString& name);
// A package of the entries in the order given ("mimetype" is moved first).
std::optional<QByteArray> newPackage(const Entries& entries);
// The package with the given entries replaced where it has them and added at its end where it
// has not; nothing when the package cannot be read or written.
std::optional<QByteArray> rewritePackage(const QByteArray& package, const Entries& replaced);

// A length as the format writes it ("40pt", "1.2in", "2.5cm", "20mm", "1pc", "96px", and the
// "inch" of older documents) in points; a bare number is points. Nothing when it is none.
std::optional<double> lengthInPoints(QStringView value);

} // namespace qm::odf
