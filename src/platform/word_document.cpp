#include "platform/word_document.h"
#include "base/qep_error.h"
#include "base/safe_write.h"
#include "platform/odf_text.h"
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QFontDatabase>
#include <QProcess>
#include <QUrl>

namespace qm {
namespace {
bool g_desktop = true;

const QString kContent = QStringLiteral("content.xml");
const QString kStyles = QStringLiteral("styles.xml");

std::optional<QByteArray> fileBytes(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    return f.readAll();
}

// The document a package holds; nothing when it is no text document.
std::optional<odf::TextDocument> readPackage(const QByteArray& package) {
    const auto content = odf::readEntry(package, kContent);
    if (!content)
        return std::nullopt;
    return odf::readTextDocument(*content, odf::readEntry(package, kStyles).value_or(QByteArray()));
}

// An old font name that this system maps to another is written as the installed one.
QString installedFamily(const QString& family) {
    const QStringList installed = QFontDatabase::families();
    if (installed.contains(family, Qt::CaseInsensitive))
        return family;
    for (const QString& s : QFont::substitutes(family))
        for (const QString& f : installed)
            if (f.compare(s, Qt::CaseInsensitive) == 0)
                return f;
    return family;
}

bool isEmpty(const WordDocument::Paragraph& p) { return p.text().isEmpty(); }

// What a save writes: the paragraphs, and whether the last ends with a page break.
struct Body {
    QList<WordDocument::Paragraph> paragraphs;
    bool breakAfter = false;
};
} // namespace

QString WordDocument::Paragraph::text() const {
    QString t;
    for (const Run& r : runs)
        t += r.text;
    return t;
}

WordDocument::CharStyle WordDocument::Paragraph::style() const { return runs.isEmpty() ? CharStyle{} : runs.first().style; }

void WordDocument::Paragraph::append(const QString& text, const CharStyle& look) {
    if (!runs.isEmpty() && runs.last().style == look)
        runs.last().text += text;
    else if (runs.size() == 1 && runs.first().text.isEmpty())
        runs.first() = Run{text, look}; // an empty paragraph takes the look of its first text
    else
        runs << Run{text, look};
}

WordDocument::WordDocument() = default;
WordDocument::~WordDocument() = default;

void WordDocument::setDesktopEnabled(bool on) { g_desktop = on; }

void WordDocument::startEmpty() {
    m_existing.clear();
    m_added.clear();
    m_page.reset();
    m_style = {};
    m_source.clear();
    m_cursorOpen = false;
    m_existingBreakAfter = false;
    m_open = true;
}

void WordDocument::requireOpen() const {
    if (!m_open)
        throw QepError(err::PathFileAccess, m_path, QStringLiteral("No document is open: the file is not a document this program can add to"),
                       QStringLiteral("WordBasic"));
}

WordDocument::Paragraph& WordDocument::cursorParagraph() {
    requireOpen();
    if (!m_cursorOpen) {
        Paragraph p;
        p.runs << Run{QString(), m_style};
        m_added << p;
        m_cursorOpen = true;
    }
    return m_added.last();
}

void WordDocument::appShow() { m_show = true; }

int WordDocument::fileOpen(const QString& path) {
    const QFileInfo fi(path);
    if (!fi.exists())
        return FileNotFound;
    const auto bytes = fileBytes(path);
    const auto doc = bytes ? readPackage(*bytes) : std::nullopt;
    if (!doc)
        return NotReadable;
    startEmpty();
    m_path = fi.absoluteFilePath();
    m_existing = doc->paragraphs;
    m_page = doc->page;
    m_source = m_path;
    return 0;
}

void WordDocument::fileCreate(const QString& path) {
    startEmpty();
    m_path = QFileInfo(path).absoluteFilePath();
    m_page = m_newPage;
}

void WordDocument::fileNewDefault() {
    startEmpty();
    m_path.clear();
    m_page = m_newPage;
}

// What is added always goes after what the document holds.
void WordDocument::endOfDocument() { requireOpen(); }

void WordDocument::font(const QString& family) {
    requireOpen();
    m_style.family = installedFamily(family);
}

void WordDocument::fontSize(double points) {
    requireOpen();
    if (points > 0)
        m_style.points = points;
}

void WordDocument::insert(const QString& text) {
    QString t = text;
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    t.replace(u'\r', u'\n');
    const QStringList parts = t.split(u'\n');
    for (qsizetype i = 0; i < parts.size(); ++i) {
        if (i > 0) {
            cursorParagraph();
            m_cursorOpen = false; // the line end: what follows opens the next paragraph
        }
        if (!parts[i].isEmpty())
            cursorParagraph().append(parts[i], m_style);
    }
    requireOpen();
}

void WordDocument::insertPageBreak() {
    // A break inside a paragraph's text ends it: the text after it opens the next page.
    if (m_cursorOpen && !isEmpty(m_added.last()))
        m_cursorOpen = false;
    cursorParagraph().pageBreakBefore = true;
}

void WordDocument::appendParagraph(const Paragraph& paragraph) {
    requireOpen();
    if (m_cursorOpen && isEmpty(m_added.last()) && !m_added.last().pageBreakBefore)
        m_added.removeLast();
    m_added << paragraph;
    m_cursorOpen = false;
}

void WordDocument::setNewPageLayout(const PageLayout& page) { m_newPage = page; }

double WordDocument::textWidth() const { return (m_page ? *m_page : m_newPage).textWidth(); }

namespace {
// The paragraphs a save adds. The paragraph the cursor stands in is left out while it is
// empty: a run that ends its last line does not add an empty one. A page break it carries ends
// the paragraph before it instead, so the next run starts on a new page and this one has no
// empty page at its end.
Body bodyToWrite(QList<WordDocument::Paragraph> added, bool cursorOpen) {
    Body b;
    if (cursorOpen && !added.isEmpty() && isEmpty(added.last())) {
        const bool pageBreak = added.last().pageBreakBefore;
        if (!pageBreak || added.size() > 1) {
            added.removeLast();
            b.breakAfter = pageBreak;
        }
    }
    b.paragraphs = added;
    return b;
}
} // namespace

bool WordDocument::fileSave() {
    if (!m_open || m_path.isEmpty())
        return false;
    const Body body = bodyToWrite(m_added, m_cursorOpen);
    std::optional<QByteArray> package;
    if (!m_source.isEmpty() && QFileInfo::exists(m_source)) {
        // The document as it is now: what was changed in it since it was opened stays.
        const auto bytes = fileBytes(m_source);
        const auto content = bytes ? odf::readEntry(*bytes, kContent) : std::nullopt;
        if (!content)
            return false;
        const auto newContent = odf::appendParagraphs(*content, odf::readEntry(*bytes, kStyles).value_or(QByteArray()), body.paragraphs,
                                                      body.breakAfter);
        if (!newContent)
            return false;
        package = odf::rewritePackage(*bytes, {{kContent, *newContent}});
    } else {
        odf::Entries entries = odf::newTextDocument(m_page.value_or(m_newPage));
        for (auto& [name, data] : entries) {
            if (name != kContent)
                continue;
            const auto newContent = odf::appendParagraphs(data, {}, body.paragraphs, body.breakAfter);
            if (!newContent)
                return false;
            data = *newContent;
        }
        package = odf::newPackage(entries);
    }
    if (!package)
        return false;
    try {
        QDir().mkpath(QFileInfo(m_path).absolutePath());
        writeFileWhole(m_path, *package);
    } catch (const QepError&) {
        return false;
    }
    // What was written is now the document's; a later save adds only what follows. An empty
    // paragraph the cursor stands in stays the cursor's, its page break already written.
    const bool keepCursor = m_cursorOpen && body.paragraphs.size() < m_added.size();
    Paragraph cursor = keepCursor ? m_added.last() : Paragraph{};
    if (body.breakAfter)
        cursor.pageBreakBefore = false;
    m_existing += body.paragraphs;
    m_existingBreakAfter = body.breakAfter;
    m_added.clear();
    if (keepCursor)
        m_added << cursor;
    m_cursorOpen = keepCursor;
    m_source = m_path;
    m_page = m_page.value_or(m_newPage);
    return true;
}

bool WordDocument::fileSaveAs(const QString& path) {
    // The document it was opened from is extended into the other file.
    m_path = QFileInfo(path).absoluteFilePath();
    return fileSave();
}

void WordDocument::fileClose() {
    m_existing.clear();
    m_added.clear();
    m_open = false;
    m_show = false;
    m_cursorOpen = false;
    m_source.clear();
}

bool WordDocument::isOpen() const { return m_open; }
QString WordDocument::path() const { return m_path; }

QString WordDocument::text() const {
    QStringList lines;
    const Body added = bodyToWrite(m_added, m_cursorOpen);
    for (const Paragraph& p : m_existing)
        lines << (p.pageBreakBefore ? u'\f' + p.text() : p.text());
    bool breakNext = m_existingBreakAfter;
    for (const Paragraph& p : added.paragraphs) {
        lines << ((p.pageBreakBefore || breakNext) ? u'\f' + p.text() : p.text());
        breakNext = false;
    }
    return lines.join(u'\n');
}

namespace {
// The desktop's opener starts whether or not the desktop has a program for the file, and then
// fails out of sight: a document counts as shown only where a program is registered for it.
bool desktopHasTextDocumentProgram() {
    QProcess query;
    query.start(QStringLiteral("xdg-mime"), {QStringLiteral("query"), QStringLiteral("default"),
                                             QStringLiteral("application/vnd.oasis.opendocument.text")});
    if (!query.waitForFinished(10000) || query.exitStatus() != QProcess::NormalExit || query.exitCode() != 0)
        return false;
    return !query.readAllStandardOutput().trimmed().isEmpty();
}
} // namespace

bool WordDocument::showOnDesktop() const {
    if (!m_show || !g_desktop || m_path.isEmpty() || !QFileInfo::exists(m_path))
        return false;
    return desktopHasTextDocumentProgram() && QDesktopServices::openUrl(QUrl::fromLocalFile(m_path));
}

std::optional<QList<WordDocument::Paragraph>> WordDocument::readParagraphs(const QString& path) {
    const auto bytes = fileBytes(path);
    const auto doc = bytes ? readPackage(*bytes) : std::nullopt;
    if (!doc)
        return std::nullopt;
    return doc->paragraphs;
}

} // namespace qm
