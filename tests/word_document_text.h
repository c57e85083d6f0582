#pragma once
// The text of a written word-processor document, a paragraph a line; nothing when it cannot be read.
#include "platform/word_document.h"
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

} // namespace qm::test
