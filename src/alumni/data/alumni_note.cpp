/*
 * Fixes where each part of a note lies in its record, which the header's accessors rely on, and
 * supplies the file name and a zeroed buffer.
 */
#include "alumni/data/alumni_note.h"
#include "base/file_names.h"

namespace qm {

const RecordLayout& AlumniNote::layout() {
    // Rows keep the order of enum Field, whose values the accessors pass; the last ends at 229 +
    // 27 = 256, kLength.
    static const RecordLayout l(kLength, {
        {QStringLiteral("Line1"), 0, kLineWidth, FieldKind::Text},
        {QStringLiteral("Line2"), 75, kLineWidth, FieldKind::Text},
        {QStringLiteral("Line3"), 150, kLineWidth, FieldKind::Text},
        {QStringLiteral("AlumnusNo"), 225, 2, FieldKind::Int16},
        {QStringLiteral("CrossRefNo"), 227, 2, FieldKind::Int16},
        {QStringLiteral("Reserved"), kReservedOffset, 27, FieldKind::Text},
    });
    return l;
}

QString AlumniNote::fileName(const QString& alumniPath, const QString& yearCode) {
    return DataFileName(alumniPath, QStringLiteral("ALUMNOTE.L"), yearCode);
}

AlumniNote AlumniNote::empty() { return AlumniNote(QByteArray(kLength, '\0')); }

} // namespace qm
