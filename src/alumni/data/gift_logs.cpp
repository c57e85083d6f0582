#include "alumni/data/gift_logs.h"
#include "base/file_names.h"
#include "base/runtime_numbers.h"
#include "base/text_file.h"

namespace qm {

QString GiftLog::baseName(Kind kind) {
    return kind == Payments ? QStringLiteral("PAYMENTS.L") : QStringLiteral("PLEDGES.L");
}

QString GiftLog::fileName(Kind kind, const QString& alumniPath, const QString& yearCode) {
    return DataFileName(alumniPath, baseName(kind), yearCode);
}

QVector<GiftLogEntry> GiftLog::read(const QString& storedPath) {
    QVector<GiftLogEntry> out;
    for (const QString& line : readTextLines(storedPath)) {
        if (line.trimmed().isEmpty())
            continue;
        const QStringList f = splitInputFields(line);
        GiftLogEntry e;
        e.reference = toInt32(numericValue(f.value(0)));
        e.code = f.value(1);
        e.name = f.value(2);
        e.amount = f.value(3);
        e.date = f.value(4);
        out << e;
    }
    return out;
}

QString GiftLog::lineText(const GiftLogEntry& e) {
    const QChar q = u'"';
    return QString::number(e.reference) + u',' + q + e.code + q + u',' + q + e.name + q + u',' + q + e.amount + q + u','
         + e.date;
}

void GiftLog::append(const QString& storedPath, const QVector<GiftLogEntry>& entries) {
    QStringList lines;
    for (const GiftLogEntry& e : entries)
        lines << lineText(e);
    appendTextLines(storedPath, lines);
}

} // namespace qm
