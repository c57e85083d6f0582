#include "userdb/data/user_database.h"
#include "base/encoding.h"
#include "base/file_names.h"
#include "base/line_draw.h"
#include "base/qep_error.h"
#include "base/runtime_numbers.h"
#include "base/safe_write.h"
#include <QFile>

namespace qm {

namespace {
QByteArray userDbFileBytes(const QString& storedPath, bool& found) {
    QFile f(resolveFileName(storedPath));
    found = f.open(QIODevice::ReadOnly);
    return found ? f.readAll() : QByteArray();
}

QList<QByteArray> userDbLines(const QByteArray& bytes) {
    QList<QByteArray> lines = bytes.split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    for (QByteArray& l : lines)
        if (l.endsWith('\r'))
            l.chop(1);
    return lines;
}

int userDbNumber(const QString& field) { return int(numericValue(field.trimmed())); }

QString blankedNumber(int n) { return (n < 0 ? QString() : QStringLiteral(" ")) + QString::number(n) + u' '; }

QByteArray userDbJoin(const QStringList& lines) {
    QByteArray out;
    for (const QString& l : lines)
        out += toStored(l) + "\r\n";
    return out;
}
} // namespace

QString UserDatabaseStructure::fileName(const QString& dataPath, QChar letter, const QString& yearCode) {
    return dataPath + QStringLiteral("SDF-") + letter + QStringLiteral("-FD.L") + yearCode;
}

UserDatabaseStructure UserDatabaseStructure::read(const QString& storedPath) {
    bool found = false;
    const QByteArray bytes = userDbFileBytes(storedPath, found);
    if (!found)
        throw QepError(53, storedPath, QStringLiteral("File not found"));
    const QList<QByteArray> lines = userDbLines(bytes);
    UserDatabaseStructure s;
    if (lines.isEmpty())
        return s;
    QString first = fromStored(lines[0].constData(), lines[0].size());
    first.replace(u',', u' ');
    const QStringList nums = first.simplified().split(u' ', Qt::SkipEmptyParts);
    s.recordLength = nums.size() > 0 ? userDbNumber(nums[0]) : 0;
    s.itemCount = nums.size() > 1 ? userDbNumber(nums[1]) : 0;
    for (int i = 1; i < lines.size() && s.items.size() < std::max(0, s.itemCount); ++i) {
        const QStringList fields = fromStored(lines[i].constData(), lines[i].size()).split(u',');
        UserDatabaseItem item;
        item.description = fields.value(0).trimmed();
        item.size = userDbNumber(fields.value(1));
        item.row = userDbNumber(fields.value(2));
        item.column = userDbNumber(fields.value(3));
        s.items << item;
    }
    return s;
}

int UserDatabaseStructure::sizeSum() const {
    int sum = 0;
    for (const UserDatabaseItem& i : items)
        sum += i.size;
    return sum;
}

QStringList UserDatabaseStructure::definitionLines() const {
    QStringList lines;
    lines << (QStringLiteral(" ") + QString::number(recordLength)).leftJustified(14, u' ') + QStringLiteral(" ")
                 + QString::number(items.size()) + u' ';
    for (const UserDatabaseItem& i : items) {
        QString d = i.description;
        d.replace(u',', u'\\');
        lines << d.leftJustified(67, u' ', true) + u',' + QString::number(i.size).leftJustified(3, u' ') + u','
                     + QString::number(i.row).leftJustified(2, u' ') + u',' + QString::number(i.column).leftJustified(2, u' ');
    }
    return lines;
}

QStringList UserDatabaseStructure::designerLines() const {
    QStringList lines;
    lines << (QStringLiteral(" ") + QString::number(recordLength)).leftJustified(14, u' ') + QStringLiteral(" ")
                 + QString::number(items.size()) + u' ';
    for (const UserDatabaseItem& i : items) {
        QString d = i.description;
        d.replace(u',', u'\\');
        lines << d + u',' + blankedNumber(i.size) + u',' + blankedNumber(i.row) + u',' + blankedNumber(i.column);
    }
    return lines;
}

void UserDatabaseStructure::writeDefinitionForm(const QString& storedPath) const {
    writeFileWhole(resolveFileName(storedPath), userDbJoin(definitionLines()));
}

void UserDatabaseStructure::writeDesignerForm(const QString& storedPath) const {
    writeFileWhole(resolveFileName(storedPath), userDbJoin(designerLines()));
}

QString UserDatabaseData::fileName(const QString& dataPath, QChar letter, const QString& yearCode) {
    return dataPath + QStringLiteral("SDF") + letter + QStringLiteral(".L") + yearCode;
}

QString UserDatabaseData::readRecord(const QString& storedPath, int n, int recordLength) {
    if (recordLength <= 0 || n < 1)
        return {};
    QFile f(resolveFileName(storedPath));
    QByteArray bytes;
    // Positions are 32-bit: 999 students of a long record stay inside the file's range.
    if (f.open(QIODevice::ReadOnly) && f.seek(qint64(n - 1) * recordLength))
        bytes = f.read(recordLength);
    return fromStored(bytes.constData(), bytes.size()).leftJustified(recordLength, u' ');
}

void UserDatabaseData::writeAll(const QString& storedPath, const QStringList& records, int recordLength) {
    QByteArray bytes;
    for (const QString& r : records)
        bytes += toStored(r.leftJustified(recordLength, u' ', true));
    writeFileWhole(resolveFileName(storedPath), bytes);
}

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

QString UserDatabaseReport::fileName(const QString& dataPath, QChar letter, const QString& yearCode) {
    return dataPath + QStringLiteral("SDF-") + letter + QStringLiteral("-RD.L") + yearCode;
}

QStringList UserDatabaseReport::read(const QString& storedPath) {
    bool found = false;
    const QByteArray bytes = userDbFileBytes(storedPath, found);
    QStringList lines;
    if (!found)
        return lines;
    for (const QByteArray& l : userDbLines(bytes)) {
        if (lines.size() == kLines)
            break;
        lines << fromLineDrawBytes(l);
    }
    return lines;
}

void UserDatabaseReport::write(const QString& storedPath, const QStringList& lines) {
    QByteArray out;
    for (int k = 0; k < kLines; ++k)
        out += toLineDrawBytes(lines.value(k).leftJustified(kWidth, u' ', true)) + "\r\n";
    writeFileWhole(resolveFileName(storedPath), out);
}

} // namespace qm
