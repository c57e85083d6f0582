#pragma once
// The text of a written word-processor document, a paragraph a line; nothing when it cannot be read.
// A package's bytes with the times of its entries blanked, to compare two writes of one document.
#include "platform/word_document.h"
#include <QByteArray>
#include <QString>
#include <optional>

namespace qm::test {

inline std::optional<QString> wordDocumentText(const QString& path) {
    const auto paragraphs = WordDocument::readParagraphs(path);
    if (!paragraphs)
        return std::nullopt;
    QString all;
    for (const auto& p : *paragraphs)
        all += p.text() + u'\n';
    return all;
}

// The zip's bytes with each entry's modification time and date (in its local header and in the
// central directory) set to zero; nothing when the archive's directory cannot be walked.
inline std::optional<QByteArray> zipWithoutTimes(QByteArray zip) {
    const auto u16 = [&](qsizetype at) { return quint32(uchar(zip[at])) | quint32(uchar(zip[at + 1])) << 8; };
    const auto u32 = [&](qsizetype at) { return u16(at) | u16(at + 2) << 16; };
    const auto blank = [&](qsizetype at) { zip.replace(at, 4, QByteArray(4, '\0')); };
    const qsizetype end = zip.size() - 22; // the end record, no comment
    if (end < 0 || u32(end) != 0x06054b50u)
        return std::nullopt;
    qsizetype at = u32(end + 16);
    for (quint32 n = u16(end + 10); n > 0; --n) {
        if (at + 46 > end || u32(at) != 0x02014b50u)
            return std::nullopt;
        const qsizetype local = u32(at + 42);
        if (local + 30 > end || u32(local) != 0x04034b50u)
            return std::nullopt;
        blank(at + 12);
        blank(local + 10);
        at += 46 + u16(at + 28) + u16(at + 30) + u16(at + 32);
    }
    return zip;
}

} // namespace qm::test
