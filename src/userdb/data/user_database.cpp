/*
 * Reads and writes a user database's three files: the structure, the fixed-length data records and
 * the report page. A structure's first line gives the record length and item count, and its item
 * lines give the sizes from which offsets and cut locate each value in a record. Structures can be
 * written in two text forms, and the same read accepts both. Report lines pass through the
 * line-drawing conversion and are padded or cut to a fixed page, so a page string can be split
 * again by position alone.
 */
#include "userdb/data/user_database.h"
#include "base/encoding.h"
#include "base/file_names.h"
#include "base/line_draw.h"
#include "base/qep_error.h"
#include "base/record_file.h"
#include "base/runtime_numbers.h"
#include "base/safe_write.h"
#include "base/text_file.h"
#include <algorithm>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace qm {

namespace {
// found separates a file that could not be opened from one that is empty, since both give no
// bytes.
QByteArray userDbFileBytes(const QString& storedPath, bool& found) {
    QFile f(openablePath(storedPath));
    found = f.open(QIODevice::ReadOnly);
    return found ? f.readAll() : QByteArray();
}

QList<QByteArray> userDbLines(const QByteArray& bytes) {
    QList<QByteArray> lines = bytes.split('\n');
    // Splitting after a final line break leaves an empty last piece, which is not a line. A last
    // line without a break is kept.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    for (QByteArray& l : lines)
        if (l.endsWith('\r'))
            l.chop(1);
    return lines;
}

// A number field of a structure line: blank (0) or a whole number, blanks around it.
bool userDbNumberField(const QString& field, int& value) {
    // Nine digits at most always fit a 32-bit integer. A decimal such as "1.5" or any stray text
    // fails the match.
    static const QRegularExpression whole(QStringLiteral("^[-+]?[0-9]{1,9}$"));
    const QString t = field.trimmed();
    if (t.isEmpty()) {
        value = 0;
        return true;
    }
    if (!whole.match(t).hasMatch())
        return false;
    value = toInt32(numericValue(t));
    return true;
}

// The leading blank stands where a minus sign would go: 45 gives " 45 " and -3 gives "-3 ".
QString blankedNumber(int n) { return (n < 0 ? QString() : QStringLiteral(" ")) + QString::number(n) + u' '; }

// The definition screen's fields: a number left in its field, cut to the field's width; a size
// of 0 is a size never typed.
QString definitionNumber(int n, int width, bool zeroBlank) {
    return (zeroBlank && n == 0 ? QString() : QString::number(n)).left(width).leftJustified(width, u' ');
}

QByteArray userDbJoin(const QStringList& lines) {
    QByteArray out;
    for (const QString& l : lines)
        out += toStored(l) + "\r\n";
    return out;
}
} // namespace

QString UserDatabaseStructure::fileName(const QString& dataPath, QChar letter, const QString& yearCode) {
    return dataPath + shownName(letter, yearCode);
}

QString UserDatabaseStructure::shownName(QChar letter, const QString& yearCode) {
    return QStringLiteral("SDF-") + letter + QStringLiteral("-FD.L") + yearCode;
}

bool UserDatabaseStructure::isDefined(const QString& dataPath, QChar letter, const QString& yearCode) {
    const QFileInfo fi(resolveFileName(fileName(dataPath, letter, yearCode)));
    // An empty file counts as not defined, although read accepts one and returns a structure
    // without items.
    return fi.isFile() && fi.size() > 0;
}

UserDatabaseStructure UserDatabaseStructure::read(const QString& storedPath, Lines mode) {
    bool found = false;
    const QByteArray bytes = userDbFileBytes(storedPath, found);
    if (!found)
        throw QepError(53, storedPath, QStringLiteral("File not found"));
    const QList<QByteArray> lines = userDbLines(bytes);
    UserDatabaseStructure s;
    if (lines.isEmpty())
        return s;
    QString first = fromStored(lines[0]);
    // The definition form separates the two numbers by blanks and the designer form by a comma.
    // Turning commas into blanks lets one split handle both.
    first.replace(u',', u' ');
    const QStringList nums = first.simplified().split(u' ', Qt::SkipEmptyParts);
    if (nums.size() > 2 || !userDbNumberField(nums.value(0), s.recordLength) || !userDbNumberField(nums.value(1), s.itemCount)) {
        // The record length may already have been stored when the second number fails, so both are
        // reset.
        s.recordLength = s.itemCount = 0;
        s.damagedLine = 1;
        return s;
    }
    // Counted mode stops at the number of items the first line promises; otherwise lines are read
    // to the end of the file. kMaxItems limits both, and the clamp turns a negative count into 0.
    const int wanted = mode == Lines::Counted ? std::clamp(s.itemCount, 0, kMaxItems) : kMaxItems;
    for (int i = 1; i < lines.size() && s.items.size() < wanted; ++i) {
        const QStringList fields = fromStored(lines[i]).split(u',');
        UserDatabaseItem item;
        item.description = fields.value(0).trimmed();
        // Exactly four fields are required. The first bad line ends the reading, keeping the items
        // before it, so items.size() can be smaller than itemCount.
        if (fields.size() != 4 || !userDbNumberField(fields[1], item.size) || !userDbNumberField(fields[2], item.row)
            || !userDbNumberField(fields[3], item.column) || item.size < 0) {
            // Index 0 is the header line, so i + 1 is the line number as counted from 1.
            s.damagedLine = i + 1;
            break;
        }
        s.items << item;
    }
    return s;
}

QString UserDatabaseStructure::damageMessage(const QString& shownName) const {
    if (damagedLine == 0)
        return {};
    if (damagedLine == 1)
        return QStringLiteral("%1 is damaged: its first line does not hold the record length and the number of items.")
            .arg(shownName);
    return QStringLiteral("%1 is damaged at line %2: an item line holds a description, a size, a row and a column "
                          "separated by commas.  Only the %3 items before it are read.")
        .arg(shownName)
        .arg(damagedLine)
        .arg(items.size());
}

// Taken from the items themselves; recordLength is what the first line says, and the two can
// differ in a file that was read.
int UserDatabaseStructure::sizeSum() const {
    int sum = 0;
    for (const UserDatabaseItem& i : items)
        sum += i.size;
    return sum;
}

// Each offset is the sum of the sizes before it: sizes 30, 4 and 10 give 0, 30 and 34. A negative
// size counts as 0 so that offsets never run backwards, the same rule cut follows.
QVector<int> UserDatabaseStructure::offsets() const {
    QVector<int> out;
    out.reserve(items.size());
    int at = 0;
    for (const UserDatabaseItem& i : items) {
        out << at;
        at += std::max(0, i.size);
    }
    return out;
}

// Descriptions and screen positions are ignored, since they do not affect where bytes lie in a
// record.
bool UserDatabaseStructure::sameRecordLayout(const UserDatabaseStructure& other) const {
    if (recordLength != other.recordLength || items.size() != other.items.size())
        return false;
    for (qsizetype i = 0; i < items.size(); ++i)
        if (items[i].size != other.items[i].size)
            return false;
    return true;
}

QStringList UserDatabaseStructure::definitionLines() const {
    QStringList lines;
    // The count written is the number of items held, not itemCount, so the header always agrees
    // with the lines that follow.
    lines << (QStringLiteral(" ") + QString::number(recordLength)).leftJustified(14, u' ') + QStringLiteral(" ")
                 + QString::number(items.size()) + u' ';
    for (const UserDatabaseItem& i : items) {
        QString d = i.description;
        // A comma would split the line into a fifth field and make read report damage. The
        // replacement is one-way: read leaves the backslash in the description.
        d.replace(u',', u'\\');
        lines << d.leftJustified(67, u' ', true) + u',' + definitionNumber(i.size, 3, true) + u','
                     + definitionNumber(i.row, 2, false) + u',' + definitionNumber(i.column, 2, false);
    }
    return lines;
}

// Unlike the definition form, nothing is padded or cut to a column width, so long descriptions and
// numbers are written in full.
QStringList UserDatabaseStructure::designerLines() const {
    QStringList lines;
    lines << blankedNumber(recordLength) + u',' + blankedNumber(int(items.size()));
    for (const UserDatabaseItem& i : items) {
        QString d = i.description;
        d.replace(u',', u'\\');
        lines << d + u',' + blankedNumber(i.size) + u',' + blankedNumber(i.row) + u',' + blankedNumber(i.column);
    }
    return lines;
}

QByteArray UserDatabaseStructure::definitionBytes() const { return userDbJoin(definitionLines()); }
QByteArray UserDatabaseStructure::designerBytes() const { return userDbJoin(designerLines()); }

void UserDatabaseStructure::writeDefinitionForm(const QString& storedPath) const {
    writeFileWhole(openablePath(storedPath), definitionBytes());
}

void UserDatabaseStructure::writeDesignerForm(const QString& storedPath) const {
    writeFileWhole(openablePath(storedPath), designerBytes());
}

QString UserDatabaseData::fileName(const QString& dataPath, QChar letter, const QString& yearCode) {
    return dataPath + shownName(letter, yearCode);
}

QString UserDatabaseData::shownName(QChar letter, const QString& yearCode) {
    return QStringLiteral("SDF") + letter + QStringLiteral(".L") + yearCode;
}

int UserDatabaseData::studentCount(qint64 fileLength, int recordLength) {
    // Prevents a division by zero for a structure without a usable record length.
    if (recordLength <= 0)
        return 0;
    // Rounds instead of dropping the remainder: 260 bytes at length 100 count as 3 students, 240
    // as 2. convertRecords rounds up, so it can produce one record more than this count.
    return toInt32(roundHalfEven(double(fileLength) / double(recordLength)));
}

// Records are numbered from 1. A missing file, or a record past its end, is no error here: the
// result is a record of blanks, and a short one is padded.
QString UserDatabaseData::readRecord(const QString& storedPath, int n, int recordLength) {
    if (recordLength <= 0 || n < 1)
        return {};
    QFile f(resolveFileName(storedPath));
    QByteArray bytes;
    // Widening before the multiplication keeps the position right in files larger than a 32-bit
    // offset can reach.
    if (f.open(QIODevice::ReadOnly) && f.seek(qint64(n - 1) * recordLength))
        bytes = f.read(recordLength);
    return fromStored(bytes.constData(), bytes.size()).leftJustified(recordLength, u' ');
}

QByteArray UserDatabaseData::readChecked(const QString& storedPath, int recordLength) {
    const QByteArray bytes = readStoredBytes(storedPath);
    // Without this guard a length of 0 would never advance the loop. Such a length skips the
    // checks, and the bytes are returned all the same.
    if (recordLength > 0)
        for (qsizetype at = 0, n = 1; at < bytes.size(); at += recordLength, ++n)
            checkRecordText(bytes.mid(at, recordLength), int(n), storedPath);
    return bytes;
}

void UserDatabaseData::writeAll(const QString& storedPath, const QStringList& records, int recordLength) {
    QByteArray bytes;
    for (const QString& r : records)
        bytes += toStored(r.leftJustified(recordLength, u' ', true));
    writeFileWhole(resolveFileName(storedPath), bytes);
}

// Gives one value per item, each at full width even when the record is too short. With sizes 5 and
// 3, "Anna 12" gives "Anna " and "12 ".
QStringList UserDatabaseData::cut(const QString& record, const QVector<UserDatabaseItem>& items) {
    QStringList values;
    int at = 0;
    for (const UserDatabaseItem& i : items) {
        const int size = std::max(0, i.size);
        values << record.mid(at, size).leftJustified(size, u' ');
        at += size;
    }
    return values;
}

void UserDatabaseData::putItem(QByteArray& record, int offset, int size, const QString& value) {
    // Limits the write to what the record still holds: an item of size 10 at offset 95 of a
    // 100-byte record has room for 5. An item starting beyond the end changes nothing.
    const int room = std::min<int>(size, int(record.size()) - offset);
    if (offset < 0 || room <= 0)
        return;
    // Padding to the full size first blanks out whatever a shorter value would leave behind, and
    // cutting to room afterwards keeps the record from growing.
    record.replace(offset, room, toStored(value.leftJustified(size, u' ', true)).left(room));
}

QString UserDatabaseReport::fileName(const QString& dataPath, QChar letter, const QString& yearCode) {
    return dataPath + shownName(letter, yearCode);
}

QString UserDatabaseReport::shownName(QChar letter, const QString& yearCode) {
    return QStringLiteral("SDF-") + letter + QStringLiteral("-RD.L") + yearCode;
}

QStringList UserDatabaseReport::read(const QString& storedPath) {
    bool found = false;
    const QByteArray bytes = userDbFileBytes(storedPath, found);
    QStringList lines;
    // A report that cannot be opened gives an empty list, where reading a structure throws;
    // readPage then turns that list into a blank page.
    if (!found)
        return lines;
    for (const QByteArray& l : userDbLines(bytes)) {
        // Lines beyond the page's height are ignored.
        if (lines.size() == kLines)
            break;
        lines << fromLineDrawBytes(l);
    }
    return lines;
}

// Missing lines become blanks and long ones are cut, so the page is always kLines times kWidth
// characters with no breaks. linesOf depends on this when it cuts by position.
QString UserDatabaseReport::pageOf(const QStringList& lines) {
    QString page;
    page.reserve(kPageLength);
    for (int k = 0; k < kLines; ++k)
        page += lines.value(k).leftJustified(kWidth, u' ', true);
    return page;
}

// Always returns kLines lines, padding with blanks where the page is too short.
QStringList UserDatabaseReport::linesOf(const QString& page) {
    QStringList lines;
    for (int k = 0; k < kLines; ++k)
        lines << page.mid(k * kWidth, kWidth).leftJustified(kWidth, u' ');
    return lines;
}

QString UserDatabaseReport::readPage(const QString& storedPath) { return pageOf(read(storedPath)); }

// Applies the same padding and cutting as pageOf, so the file gets a full page however few lines
// are passed in.
QByteArray UserDatabaseReport::bytesOf(const QStringList& lines) {
    QByteArray out;
    for (int k = 0; k < kLines; ++k)
        out += toLineDrawBytes(lines.value(k).leftJustified(kWidth, u' ', true)) + "\r\n";
    return out;
}

void UserDatabaseReport::write(const QString& storedPath, const QStringList& lines) {
    writeFileWhole(openablePath(storedPath), bytesOf(lines));
}

} // namespace qm
