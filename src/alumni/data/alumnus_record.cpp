/*
 * Maps the 256-byte alumni record to named fields and turns it into the editor's texts and back.
 * The Field numbers index the layout's list, so reading, writing and the widths depend on both
 * standing in the same order. The two year functions at the end work from a code or a year alone
 * and touch no record.
 */
#include "alumni/data/alumnus_record.h"
#include "base/field_format.h"
#include "base/file_names.h"
#include "base/runtime_numbers.h"
#include "base/serial_dates.h"

namespace qm {

const RecordLayout& AlumnusRecord::layout() {
    // Built once, on first use. Each offset is the one before plus its width, and the last, 254 +
    // 2, ends at kLength, so widening a field moves every later offset and existing files no
    // longer fit.
    static const RecordLayout l(kLength, {
        {QStringLiteral("Code"), 0, 8, FieldKind::Text},
        {QStringLiteral("Name"), 8, 30, FieldKind::Text},
        {QStringLiteral("Address1"), 38, 25, FieldKind::Text},
        {QStringLiteral("Address2"), 63, 25, FieldKind::Text},
        {QStringLiteral("City"), 88, 20, FieldKind::Text},
        {QStringLiteral("State"), 108, 2, FieldKind::Text},
        {QStringLiteral("Zip"), 110, 9, FieldKind::Text},
        {QStringLiteral("HomeAreaCode"), 119, 3, FieldKind::Text},
        {QStringLiteral("HomePhone"), 122, 7, FieldKind::Text},
        {QStringLiteral("WorkAreaCode"), 129, 3, FieldKind::Text},
        {QStringLiteral("WorkPhone"), 132, 7, FieldKind::Text},
        {QStringLiteral("WorkExtension"), 139, 4, FieldKind::Text},
        {QStringLiteral("Employer"), 143, 20, FieldKind::Text},
        {QStringLiteral("Position"), 163, 20, FieldKind::Text},
        {QStringLiteral("MaidenOrSpouse"), 183, 20, FieldKind::Text},
        {QStringLiteral("CrossRefCode"), 203, 8, FieldKind::Text},
        {QStringLiteral("Sex"), 211, 1, FieldKind::Text},
        {QStringLiteral("MatchingGift"), 212, 1, FieldKind::Text},
        {QStringLiteral("Status"), 213, 3, FieldKind::Text},
        {QStringLiteral("NoteNo"), 216, 2, FieldKind::Int16},
        {QStringLiteral("GivingEarlier"), 218, 6, FieldKind::Text},
        {QStringLiteral("Giving3YearsBack"), 224, 6, FieldKind::Text},
        {QStringLiteral("Giving2YearsBack"), 230, 6, FieldKind::Text},
        {QStringLiteral("Giving1YearBack"), 236, 6, FieldKind::Text},
        {QStringLiteral("Pledge"), 242, 6, FieldKind::Text},
        {QStringLiteral("Payment"), 248, 6, FieldKind::Text},
        {QStringLiteral("CrossRefNo"), 254, 2, FieldKind::Int16},
    });
    return l;
}

QString AlumnusRecord::fileName(const QString& alumniPath, const QString& yearCode) {
    return DataFileName(alumniPath, QStringLiteral("ALUMNI.L"), yearCode);
}

int AlumnusRecord::width(Field f) { return layout().field(int(f)).width; }

bool AlumnusRecord::isFree() const {
    // A digit sorts below "A" too, so a record whose code begins with one counts as free, just as
    // a blank one does.
    return QString::compare(code(), QStringLiteral("A"), Qt::CaseSensitive) < 0;
}

QStringList AlumnusRecord::cellTexts() const {
    QStringList cells = m_rec.unpack();
    for (QString& c : cells)
        c = textBoxText(c);
    return cells;
}

void AlumnusRecord::setFromCells(const QStringList& cells) {
    // A shorter list leaves the remaining fields unchanged, and cells past the 27th are ignored.
    for (int i = 0; i < kFieldCount && i < cells.size(); ++i) {
        if (i == NoteNo || i == CrossRefNo)
            m_rec.setInt16(i, toInt16(numericValue(cells[i])));
        else
            m_rec.setText(i, cells[i]);
    }
}

QString alumniClassYear(const QString& code, const QDate& today) { return classYearText(code.mid(1, 2), today); }

QString alumniYearLabel(const QString& yearCode, int back) {
    // Adding 100 keeps the remainder from going negative: year 00 with back 1 gives 99, and year
    // 05 with back 0 gives 105 % 100 = 5, padded to '05.
    const int y = (toInt32(numericValue(yearCode)) + 100 - back) % 100;
    return u'\'' + QString::number(y).rightJustified(2, u'0');
}

} // namespace qm
