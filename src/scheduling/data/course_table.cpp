/*
 * Keeps the course list in memory as 500 numbered records, fills it from file records, and turns a
 * record into seven trimmed cell texts and back. Insert and delete shift whole records inside
 * entries 1 to 200, so records loaded above 200 stay where they are. The static helpers work out
 * last year's code and build ready-made records for a new list; nothing here touches a file.
 */
#include "scheduling/data/course_table.h"

namespace qm {

CourseListTable::CourseListTable() : m_entries(kCapacity) {}

void CourseListTable::load(const QList<QByteArray>& records) {
    // A fresh vector keeps entries of an earlier, longer list from surviving behind the new
    // records.
    m_entries = QVector<CourseRecord>(kCapacity);
    m_loaded = int(std::min<qsizetype>(records.size(), kCapacity));
    for (int i = 0; i < m_loaded; ++i)
        m_entries[i] = CourseRecord(records[i]);
}

bool CourseListTable::isUsed(int n) const {
    // 78 is the sum of the seven column widths: 4 + 12 + 5 + 1 + 50 + 3 + 3.
    const QByteArray head = entry(n).raw().left(78);
    // Without the cast, characters above 127 would be negative where char is signed and count as
    // empty.
    for (const char c : head)
        if (static_cast<unsigned char>(c) > ' ')
            return true;
    return false;
}

int CourseListTable::lastUsed() const {
    for (int n = kShown; n >= 1; --n)
        if (isUsed(n))
            return n;
    return 1;
}

int CourseListTable::lastForSave() const {
    for (int n = kShown; n >= 1; --n)
        if (entry(n).isUsed())
            return n;
    return 1;
}

QStringList CourseListTable::cellTexts(int n) const {
    QStringList out;
    for (int col = 0; col < kCellsPerRow; ++col)
        out << shownField(entry(n).field(CourseRecord::Field(col)));
    return out;
}

void CourseListTable::storeCells(int n, const QStringList& cells) {
    // A cell that still shows its field keeps the field's own bytes (" 2" is not made "2 ").
    for (int col = 0; col < kCellsPerRow; ++col) {
        const auto f = CourseRecord::Field(col);
        // A list shorter than seven gives an empty text for each missing column, which clears a
        // field that shows something.
        if (cells.value(col) != shownField(entry(n).field(f)))
            entry(n).setField(f, cells.value(col));
    }
}

namespace {
CourseRecord blankCourse() {
    CourseRecord c;
    for (int col = 0; col < CourseListTable::kCellsPerRow; ++col)
        c.setField(CourseRecord::Field(col), QString());
    return c;
}
} // namespace

bool CourseListTable::insertAt(int a) {
    if (isUsed(kShown))
        return false;
    // Runs from the top down, so each entry is copied before it is overwritten.
    for (int n = kShown; n > a; --n)
        entry(n) = entry(n - 1);
    entry(a) = blankCourse();
    return true;
}

void CourseListTable::deleteAt(int a) {
    // Runs upward for the same reason: entry n + 1 must still be unchanged when it is copied.
    for (int n = a; n < kShown; ++n)
        entry(n) = entry(n + 1);
    entry(kShown) = blankCourse();
}

QString CourseListTable::lastYearCode(const QString& item3, const QString& item4, const QString& schedulingYear) {
    if (item4.left(2).leftJustified(2) == schedulingYear.left(2).leftJustified(2))
        return item3.left(2).leftJustified(2);
    // Adding 2000 keeps the number positive: "00" becomes 1999 and gives "99", where a plain 0 - 1
    // would give "-1".
    const int year = leadingNumber(item3) + 2000 - 1;
    return QString::number(year).right(2).rightJustified(2, u'0');
}

CourseRecord CourseListTable::attendanceCourse() {
    CourseRecord c;
    c.setField(CourseRecord::Code, QStringLiteral("ATT"));
    c.setField(CourseRecord::Subject, QStringLiteral("Attendance"));
    c.setField(CourseRecord::Credits, QStringLiteral("0"));
    c.setField(CourseRecord::Gradeable, QStringLiteral("Y"));
    c.setField(CourseRecord::SectionCount, QStringLiteral("1"));
    c.setField(CourseRecord::FirstSection, QStringLiteral("1"));
    return c;
}

CourseRecord CourseListTable::fromCourseLine(const QString& subject, const QString& credits, const QString& books) {
    CourseRecord c;
    c.setField(CourseRecord::Code, QString());
    c.setField(CourseRecord::Subject, subject);
    c.setField(CourseRecord::Credits, credits.left(4));
    c.setField(CourseRecord::Gradeable, QStringLiteral("Y"));
    c.setField(CourseRecord::Books, books.left(20));
    c.setField(CourseRecord::SectionCount, QStringLiteral("1"));
    c.setField(CourseRecord::FirstSection, QString());
    return c;
}

} // namespace qm
