#pragma once
// The XML of an OpenDocument text document: its body read as paragraphs, paragraphs appended
// to an existing content.xml (with the styles and font declarations they need, the rest of
// the file left as it is), and the entries of a new, empty document.
#include "platform/odf_package.h"
#include "platform/word_document.h"

namespace qm::odf {

struct TextDocument {
    QList<WordDocument::Paragraph> paragraphs;
    std::optional<WordDocument::PageLayout> page; // the page of its standard master page
};

// content.xml and styles.xml of a text document read; nothing when content.xml is not the
// content of a text document.
std::optional<TextDocument> readTextDocument(const QByteArray& contentXml, const QByteArray& stylesXml);

// content.xml with the paragraphs added at the end of the body; breakAfterLast ends the last of
// them with a page break. Style and font names already used in either file are not reused for
// something else. Nothing when content.xml is not the content of a text document.
std::optional<QByteArray> appendParagraphs(const QByteArray& contentXml, const QByteArray& stylesXml,
                                           const QList<WordDocument::Paragraph>& paragraphs, bool breakAfterLast);

// The entries of a new text document with an empty body and the given page.
Entries newTextDocument(const WordDocument::PageLayout& page);

} // namespace qm::odf
