#include "shell/id_file.h"
#include "base/runtime_numbers.h"
#include "base/text_file.h"

namespace qm {

IdFileContents readIdFile(const QString& name) {
    const QStringList lines = readTextLines(name);
    IdFileContents c;
    c.linesRead = int(std::min<qsizetype>(lines.size(), kIdItemCount));
    for (int n = 1; n <= c.linesRead; ++n)
        c.items[n] = lines[n - 1];
    return c;
}

void writeIdFile(const QString& name, const IdItemArray& items) {
    QStringList lines;
    lines.reserve(kIdItemCount);
    for (int n = 1; n <= kIdItemCount; ++n)
        lines << items[n];
    writeTextLines(name, lines);
}

void writeProgramIdFile(const QString& name) { writeIdFile(name, qep().IdItems); }

void normaliseExamLabels(IdItemArray& items) {
    if (items[84] != u"MTE")
        items[84] = QStringLiteral("SE ");
    items[85] = items[85].startsWith(u"FE") ? QStringLiteral("FE ") : QStringLiteral("RE ");
}

QString yearCodeOf(const QString& item) {
    QString c = item.left(2);
    while (c.size() < 2)
        c += u' ';
    return c;
}

QString yearCaption(const QString& code) {
    return (numericValue(code) > 70 ? QStringLiteral("19") : QStringLiteral("20")) + code;
}

int fullYearBy80(const QString& code) {
    const int v = int(numericValue(code));
    return v > 80 ? 1900 + v : 2000 + v;
}

} // namespace qm
