/*
 * Turns typed definition rows into a structure, reorders an existing one, and rebuilds data
 * records to match. definitionSave fills in the missing positions and reports through origins
 * which old item each new one came from. needsConversion uses those origins to decide whether the
 * stored bytes still fit, and convertRecords uses them to copy each item to its new place. Item
 * numbers and origins count from 1, while the vectors holding them are indexed from 0.
 */
#include "userdb/data/structure_edit.h"
#include <algorithm>
#include <cstring>

namespace qm {

QString DefinitionRow::text() const {
    return description.leftJustified(67, u' ', true) + size.leftJustified(3, u' ', true) + row.leftJustified(2, u' ', true)
           + column.leftJustified(2, u' ', true);
}

// Reading stops at the first character that is not a digit, so "12a" gives 12 and "-5" gives 0.
// The bound on v ends the loop after six significant digits, which keeps the value from
// overflowing.
int definitionFieldValue(const QString& field) {
    int i = 0;
    while (i < field.size() && field[i] == u' ')
        ++i;
    int v = 0;
    for (; i < field.size() && field[i] >= u'0' && field[i] <= u'9' && v < 100000; ++i)
        v = v * 10 + (field[i].unicode() - u'0');
    return v;
}

UserDatabaseStructure definitionSave(const QVector<DefinitionRow>& rows, QVector<int>* origins) {
    // Compared as text with 51 blanks and "!": in effect a description with a character other
    // than a blank among its first 52.
    static const QString key = QString(51, u' ') + u'!';
    int n = 1;
    // Searches from the end, so blank rows between filled ones are kept as items and only the
    // trailing ones are dropped.
    for (int k = int(rows.size()); k >= 1; --k)
        if (QString::compare(rows[k - 1].text(), key, Qt::CaseSensitive) > 0) {
            n = k;
            break;
        }
    QVector<DefinitionRow> items = rows.mid(0, n);
    // With no rows at all this adds one empty row, so items[0] below exists.
    while (items.size() < n)
        items << DefinitionRow{};
    UserDatabaseStructure s;
    const auto filled = [](int v) { return QString::number(v).left(2); };
    if (definitionFieldValue(items[0].row) < 1)
        items[0].row = QStringLiteral("3");
    if (definitionFieldValue(items[0].column) < 1)
        items[0].column = QStringLiteral("1");
    // Runs in order because each item is placed from the one before, whose blanks are already
    // filled. Take sizes 30, 20 and 30 with nothing typed: item 2 goes to column 1 + 30 + 1 = 32;
    // item 3 would start at 53 and reach 83, so it goes to column 1, and its row from 3 to 5.
    for (int i = 1; i < n; ++i) {
        const DefinitionRow& before = items[i - 1];
        DefinitionRow& it = items[i];
        bool wrapped = false;
        if (definitionFieldValue(it.column) < 1) {
            int c = definitionFieldValue(before.column) + definitionFieldValue(before.size) + 1;
            if (c + definitionFieldValue(it.size) > 80) {
                c = 1;
                wrapped = true;
            }
            it.column = filled(c);
        }
        // An item with a typed column never counts as wrapped, so its blank row takes the row
        // before unchanged.
        if (definitionFieldValue(it.row) < 1)
            it.row = filled(definitionFieldValue(before.row) + (wrapped ? 2 : 0));
    }
    if (origins)
        origins->clear();
    for (const DefinitionRow& r : items) {
        UserDatabaseItem item;
        item.description = r.description.left(67);
        // The file's text stays as typed but for its trailing blanks, which the width restores.
        while (item.description.endsWith(u' '))
            item.description.chop(1);
        item.size = definitionFieldValue(r.size);
        item.row = definitionFieldValue(r.row);
        item.column = definitionFieldValue(r.column);
        s.recordLength += item.size;
        s.items << item;
        if (origins)
            *origins << r.origin;
    }
    s.itemCount = int(s.items.size());
    return s;
}

// The record length is summed afresh from the chosen items, so leaving one out shortens the record
// and naming one twice stores it twice.
UserDatabaseStructure reorderedStructure(const UserDatabaseStructure& old, const QVector<int>& numbers) {
    UserDatabaseStructure s;
    for (int k : numbers) {
        const UserDatabaseItem& item = old.items.at(k - 1);
        s.items << item;
        s.recordLength += item.size;
    }
    s.itemCount = int(s.items.size());
    return s;
}

bool needsConversion(const UserDatabaseStructure& old, const UserDatabaseStructure& fresh, const QVector<int>& origins) {
    if (fresh.recordLength != old.recordLength || fresh.items.size() != old.items.size())
        return true;
    // Only order and sizes matter here: a changed description, row or column leaves the records as
    // they are. An origin missing from the list reads as 0 and forces a conversion.
    for (qsizetype i = 0; i < fresh.items.size(); ++i)
        if (origins.value(i) != i + 1 || fresh.items[i].size != old.items[i].size)
            return true;
    return false;
}

QByteArray convertRecords(const QByteArray& data, const UserDatabaseStructure& old, const UserDatabaseStructure& fresh,
                          const QVector<int>& origins) {
    const qint64 oldLength = old.recordLength;
    if (oldLength <= 0 || data.isEmpty())
        return {};
    // Rounds up so that a partial last record counts: 250 bytes at length 100 make 3 records.
    const qint64 records = (qint64(data.size()) + oldLength - 1) / oldLength;
    const QVector<int> oldAt = old.offsets();
    const QVector<int> freshAt = fresh.offsets();
    const qint64 freshLength = std::max(0, fresh.recordLength);
    // Starting from blanks means that new items, widened items and any tail of the record need no
    // writing of their own.
    QByteArray out(records * freshLength, ' ');
    for (qint64 r = 0; r < records; ++r) {
        const qint64 from = r * oldLength;
        char* to = out.data() + r * freshLength;
        for (qsizetype i = 0; i < fresh.items.size(); ++i) {
            const int o = origins.value(i);
            if (o < 1 || o > old.items.size())
                continue;
            // The old item's bytes inside its record; past the file's end they are blanks.
            const qint64 start = from + std::min<qint64>(oldAt[o - 1], oldLength);
            // The smallest limit wins: the old size, the new size, and what is left of the old
            // record, of the file and of the new record. An item going from 10 to 6 copies 6
            // bytes; one going from 10 to 15 copies 10 and keeps 5 blanks. An item lying past a
            // record's end yields 0 or less and is skipped, so no copy runs into a neighbouring
            // record.
            const qint64 take = std::min<qint64>({qint64(old.items[o - 1].size), qint64(fresh.items[i].size),
                                                  oldLength - (start - from), qint64(data.size()) - start,
                                                  freshLength - freshAt[i]});
            if (take > 0)
                std::memcpy(to + freshAt[i], data.constData() + start, std::size_t(take));
        }
    }
    return out;
}

} // namespace qm
