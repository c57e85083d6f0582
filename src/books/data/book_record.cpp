/*
 * Lays out the 128-byte book record, builds its file name for a year and tells whether a record
 * holds a book.
 */
#include "books/data/book_record.h"
#include "base/file_names.h"
#include "books/data/record_table.h"

namespace qm {

const RecordLayout& BookRecord::layout() {
    // The order must match the Field enum, whose values index this list. The seven fields end at
    // 96 + 14 = 110, which is kFieldBytes.
    static const RecordLayout l(kLength, {
        {QStringLiteral("Subject"), 0, 18, FieldKind::Text},
        {QStringLiteral("Title"), 18, 33, FieldKind::Text},
        {QStringLiteral("Author"), 51, 20, FieldKind::Text},
        {QStringLiteral("Publisher"), 71, 16, FieldKind::Text},
        {QStringLiteral("Edition"), 87, 4, FieldKind::Text},
        {QStringLiteral("Price"), 91, 5, FieldKind::Text},
        {QStringLiteral("CatalogReference"), 96, 14, FieldKind::Text},
        {QStringLiteral("Spare"), 110, 18, FieldKind::Text},
    });
    return l;
}

QString BookRecord::fileName(const QString& dataPath, const QString& yearCode) {
    return DataFileName(dataPath, QStringLiteral("BOOK.L"), yearCode);
}

// Text in Spare alone leaves the record empty.
bool BookRecord::isInUse() const { return entryInUse(raw(), kFieldBytes); }

} // namespace qm
