/*
 * Rebuilds the links between alumni records that name each other's codes. The run reads the
 * records once, clears old numbers, gathers a line for each record that names a linked code and
 * writes those lines to the list file. The pairing then works on the lines in memory and touches
 * no file; the run writes the numbers it gives and reports pairs and unmatched lines through the
 * hooks.
 */
#include "alumni/data/cross_references.h"
#include "base/file_names.h"
#include "base/record_file.h"
#include "base/safe_write.h"
#include "base/text_file.h"
#include <QFileInfo>

namespace qm {

QString CrossRefLine::text() const {
    return u' ' + QString::number(recordNo) + QStringLiteral(" ,") + code.leftJustified(8, u' ', true) + u','
         + crossRefCode.leftJustified(8, u' ', true);
}

std::optional<CrossRefLine> CrossRefLine::parse(const QString& line) {
    const QStringList f = line.split(u',');
    // A comma inside a code makes a fourth field, and the line is refused.
    if (f.size() != 3)
        return std::nullopt;
    bool ok = false;
    CrossRefLine l;
    l.recordNo = f[0].trimmed().toInt(&ok);
    if (!ok)
        return std::nullopt;
    l.code = f[1];
    l.crossRefCode = f[2];
    return l;
}

CrossRefPairing pairCrossReferences(const QVector<CrossRefLine>& lines) {
    CrossRefPairing out;
    // The first line of each (code, linked code): the partner a line finds reading from the top.
    QHash<QPair<QString, QString>, int> first;
    for (int k = int(lines.size()) - 1; k >= 0; --k)
        first[{lines[k].code, lines[k].crossRefCode}] = k;
    for (int k = 0; k < lines.size(); ++k) {
        const auto at = first.constFind({lines[k].crossRefCode, lines[k].code});
        if (at == first.cend()) {
            out.unmatched << k;
            continue;
        }
        const int i = lines[k].recordNo, j = lines[*at].recordNo;
        out.pairs.push_back({i, j});
        // Later pairs overwrite earlier ones. If record 1 has code B naming A, and records 3 and 7
        // both have code A naming B, the pairs are 1-3, 3-1 and 7-1: record 1 ends with 7, while 3
        // and 7 both hold 1.
        out.links[i] = j;
        out.links[j] = i;
    }
    return out;
}

CrossReferences::CrossReferences(const QString& alumniPath, const QString& yearCode)
    : m_alumni(AlumnusRecord::fileName(alumniPath, yearCode)), m_list(fileName(alumniPath, yearCode)) {}

QString CrossReferences::fileName(const QString& alumniPath, const QString& yearCode) {
    return DataFileName(alumniPath, QStringLiteral("CROSSREF.L"), yearCode);
}

QString CrossReferences::noMatchLine(const CrossRefLine& l) {
    return QStringLiteral("NO CROSS MATCH ") + QString::number(l.recordNo) + u' ' + l.code.trimmed() + QStringLiteral(" - ")
         + l.crossRefCode.trimmed();
}

RunEnd CrossReferences::run() {
    const QString path = resolveFileName(m_alumni);
    std::unique_ptr<RecordFile> file;
    QVector<AlumnusRecord> records;
    // A missing alumni file is an empty one; nothing is made for it.
    if (QFileInfo::exists(path)) {
        file = std::make_unique<RecordFile>(path, AlumnusRecord::kLength, RecordFile::Mode::ReadWriteExisting);
        records = readAlumni(*file);
    }
    const int n = int(records.size());
    QVector<CrossRefLine> lines;
    QStringList text;
    for (int i = 1; i <= n; ++i) {
        if (!hooks.go(i, n)) {
            // The records before this one already have their numbers cleared and get no new links;
            // the list keeps the lines gathered so far.
            writeTextLines(m_list, text);
            return RunEnd::Cancelled;
        }
        const AlumnusRecord& r = records[i - 1];
        if (r.crossRefNo() != 0)
            hooks.guarded([&] { updateAlumnusNumber(*file, i, AlumnusRecord::CrossRefNo, 0); });
        const QString cross = r.text(AlumnusRecord::CrossRefCode);
        // The empty test comes first because front() needs at least one character.
        if (cross.isEmpty() || cross.front() < u'A')
            continue;
        lines.push_back({i, r.code(), cross});
        text << lines.back().text();
    }
    writeTextLines(m_list, text);
    // The pairing as the list read twice gives it; each record is then written once with the
    // number it ends with.
    const CrossRefPairing p = pairCrossReferences(lines);
    // The hash has no fixed order, which does no harm as each record is a key once. Without an
    // alumni file there are no links, so file is not used while null.
    for (auto it = p.links.cbegin(); it != p.links.cend(); ++it) {
        const int rec = it.key(), link = it.value();
        hooks.guarded([&] { updateAlumnusNumber(*file, rec, AlumnusRecord::CrossRefNo, link); });
    }
    // Each line finds its own partner, so two records naming each other are reported twice, once
    // from each side.
    for (const auto& [i, j] : p.pairs) {
        const AlumnusRecord& r = records[i - 1];
        hooks.say(QStringLiteral("* ") + QString::number(i) + u' ' + r.code().trimmed() + QStringLiteral(" <> ")
                  + r.text(AlumnusRecord::CrossRefCode).trimmed());
    }
    for (int k : p.unmatched) {
        hooks.line(noMatchLine(lines[k]));
        hooks.line(QString());
    }
    hooks.say(QStringLiteral("Your crossreferences are created."));
    return RunEnd::Done;
}

} // namespace qm
