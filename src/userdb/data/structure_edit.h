#pragma once
// Building a new structure for a database and carrying its data along: the definition screen's
// table of typed items with the automatic layout of its save, the modification screen's
// reordering, and the conversion of the data file's records to the new structure.
#include "userdb/data/user_database.h"
#include <QByteArray>
#include <QString>
#include <QVector>

namespace qm {

// One row of the definition screen's table, as typed: description (67), size (3), row (2) and
// column (2) characters, and the item of the structure as read that the row came from (1-based;
// 0 for a row inserted or typed into an empty place).
struct DefinitionRow {
    QString description, size, row, column;
    int origin = 0;
    // The 74 characters the screen compares.
    QString text() const;
};

// The value of a typed field: its leading digits after any leading blanks, 0 when none.
int definitionFieldValue(const QString& field);

// The definition screen's save: the last row written (the last whose description has a
// character other than a blank within its first 52 positions; 1 when none), the record length
// as the sum of the sizes up to it, and the rows and columns not typed filled in: item 1 at row
// 3, column 1; each next item one blank column after the one before, on its row, or at column
// 1 two rows lower when it would pass column 80. Typed rows and columns stay as typed.
// rows[0] is item 1. origins receives each written item's origin.
UserDatabaseStructure definitionSave(const QVector<DefinitionRow>& rows, QVector<int>* origins = nullptr);

// The modification screen's save: item i of the new structure is old item numbers[i] (1-based).
// Every number must lie in 1..old.items.size().
UserDatabaseStructure reorderedStructure(const UserDatabaseStructure& old, const QVector<int>& numbers);

// Whether records written under old must be rebuilt for fresh, item i of fresh being old item
// origins[i] (0 for a new item).
bool needsConversion(const UserDatabaseStructure& old, const UserDatabaseStructure& fresh, const QVector<int>& origins);
// The data file rebuilt record by record: each item takes the bytes of its old item, cut or
// blank-padded to its new size, and a new item is blank. A short last record is taken as if
// blank-padded, so nothing it holds is lost.
QByteArray convertRecords(const QByteArray& data, const UserDatabaseStructure& old, const UserDatabaseStructure& fresh,
                          const QVector<int>& origins);

} // namespace qm
