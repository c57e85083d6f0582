#include "platform/word_document.h"
#include "base/file_names.h"
#include "base/folder_listing.h"
#include "base/qep_error.h"
#include "base/safe_write.h"
#include "platform/odf_merge.h"
#include "platform/odf_text.h"
#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QFontDatabase>
#include <QHash>
#include <QProcess>
#include <QUrl>
#include <algorithm>
#include <cmath>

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


void WordDocument::setDesktopEnabled(bool on) { g_desktop = on; }

void WordDocument::startEmpty() {
    m_existing.clear();
    m_added.clear();
    m_page.reset();
    m_style = {};
    m_source.clear();
    m_numbered.reset();
    m_claimName = false;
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
    m_claimName = true;
}

void WordDocument::fileCreateNumbered(const QString& folder, const QString& prefix, const QString& suffix) {
    const QDir dir(folder);
    Numbered numbered{dir.path(), prefix, suffix, firstFreeNumberedName(dir.path(), prefix, suffix, 1)};
    fileCreate(dir.filePath(prefix + QString::number(numbered.n) + suffix));
    m_numbered = numbered;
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

void WordDocument::addTabStop(double points) {
    QList<double>& stops = cursorParagraph().tabStops;
    const auto at = std::lower_bound(stops.begin(), stops.end(), points);
    if (at == stops.end() || std::abs(*at - points) > 0.005)
        stops.insert(at, points);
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
        // A folder there in another letter case is the one meant, not one to be made beside it.
        QDir().mkpath(resolveFileName(QFileInfo(m_path).absolutePath()));
        if (m_numbered) {
            m_path = QFileInfo(writeNewNumberedFile(m_numbered->folder, m_numbered->prefix, m_numbered->suffix, m_numbered->n, *package))
                         .absoluteFilePath();
            m_numbered.reset();
        } else if (m_claimName) {
            // Another machine may have made a file of that name since: it is never replaced.
            QString made;
            if (!writeNewFile(m_path, *package, &made))
                return false;
            m_path = QFileInfo(made).absoluteFilePath();
            m_claimName = false;
        } else {
            writeFileWhole(m_path, *package);
        }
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
    m_numbered.reset();
    m_claimName = false;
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

std::optional<QList<WordDocument::PrintParagraph>> WordDocument::readForPrinting(const QString& path) {
    const auto bytes = fileBytes(path);
    if (!bytes || bytes->startsWith(QByteArray("\xD0\xCF\x11\xE0", 4)))
        return std::nullopt;
    const auto content = odf::readEntry(*bytes, kContent);
    const auto body = content ? odf::MergeBody::parse(*content) : nullptr;
    if (!body)
        return std::nullopt;
    QHash<QString, QImage> images; // a picture used by many labels is read once
    QList<PrintParagraph> out;
    for (const auto& source : body->printParagraphs()) {
        PrintParagraph para;
        para.pageBreakBefore = source.pageBreakBefore;
        para.table = source.table;
        para.cell = source.cell;
        para.padding = source.padding;
        para.tableIndent = source.tableIndent;
        for (const auto& piece : source.pieces) {
            if (piece.pictureEntry.isEmpty()) {
                para.pieces << PrintPiece{piece.text, {}, {}};
                continue;
            }
            if (piece.points.isEmpty())
                continue;
            auto it = images.find(piece.pictureEntry);
            if (it == images.end()) {
                QImage image;
                if (const auto data = odf::readEntry(*bytes, piece.pictureEntry))
                    image.loadFromData(*data);
                it = images.insert(piece.pictureEntry, image);
            }
            para.pieces << PrintPiece{{}, *it, piece.points};
        }
        out << para;
    }
    return out;
}

std::optional<WordDocument::PageLayout> WordDocument::readPageLayout(const QString& path) {
    const auto bytes = fileBytes(path);
    const auto doc = bytes ? readPackage(*bytes) : std::nullopt;
    return doc ? doc->page : std::nullopt;
}

// --- Filling a document -------------------------------------------------------------------

struct WordDocument::Fill {
    QByteArray package;                      // the document's file as read
    std::unique_ptr<odf::MergeBody> body;
    QHash<QString, QString> pictureEntries;  // picture file -> its entry in the package
    odf::Entries newEntries;                 // the pictures' bytes
    QStringList manifestLines;
};

WordDocument::WordDocument() = default;
WordDocument::~WordDocument() = default;

namespace {
const QByteArray kOleMagic("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);

} // namespace

WordDocument::Fill& WordDocument::fill() const {
    if (!m_fill)
        throw QepError(err::PathFileAccess, m_path, QStringLiteral("No document is open to be filled"), QStringLiteral("WordBasic"));
    return *m_fill;
}

namespace {
QString mediaType(const QByteArray& format) {
    const QByteArray f = format.toLower();
    if (f == "jpg" || f == "jpeg")
        return QStringLiteral("image/jpeg");
    if (f == "svg")
        return QStringLiteral("image/svg+xml");
    return QStringLiteral("image/") + QString::fromLatin1(f);
}

// The size a picture has in its file, in points; its resolution, or 96 dots an inch.
QSizeF ownSize(const QImage& image) {
    // Files store dots per metre; the whole dots per inch they were written from.
    auto dpi = [](int dotsPerMeter) { return dotsPerMeter > 40 ? double(qRound(dotsPerMeter * 0.0254)) : 96.0; };
    return QSizeF(image.width() * 72.0 / dpi(image.dotsPerMeterX()), image.height() * 72.0 / dpi(image.dotsPerMeterY()));
}
} // namespace

bool WordDocument::isOldBinaryDocument(const QString& path) {
    if (QFileInfo(path).suffix().compare(QLatin1String("doc"), Qt::CaseInsensitive) == 0)
        return true;
    QFile f(path);
    return f.open(QIODevice::ReadOnly) && f.read(8) == kOleMagic;
}

QString WordDocument::newDocumentName(const QString& folder) {
    int n = 1;
    return newDocumentName(folder, n);
}

QString WordDocument::newDocumentName(const QString& folder, int& n) {
    const QDir dir(folder);
    const auto nameOf = [&dir](int k) { return dir.filePath(QStringLiteral("DOCUMENT%1.ODT").arg(k)); };
    // The folder's listing gives the first number free in any letter case (another system's
    // "document3.odt" is the same document, never to be written over) without a look at each
    // document there; the file itself is asked about, in case the listing missed a document
    // another machine wrote a moment ago.
    for (n = std::max(1, n);; ++n) {
        n = firstFreeNumberedName(dir.path(), QStringLiteral("DOCUMENT"), QStringLiteral(".ODT"), n);
        if (!QFileInfo::exists(resolveFileName(nameOf(n))))
            return nameOf(n);
    }
}

int WordDocument::openToFill(const QString& path) {
    m_fill.reset();
    if (!QFileInfo(path).isFile())
        return FileNotFound;
    const auto bytes = fileBytes(path);
    if (!bytes || bytes->startsWith(kOleMagic))
        return NotReadable;
    const auto content = odf::readEntry(*bytes, kContent);
    auto body = content ? odf::MergeBody::parse(*content) : nullptr;
    if (!body)
        return NotReadable;
    m_fill = std::make_unique<Fill>();
    m_fill->package = *bytes;
    m_fill->body = std::move(body);
    m_path = QFileInfo(path).absoluteFilePath();
    return 0;
}

bool WordDocument::fillContains(const QString& text) const { return fill().body->contains(text); }

int WordDocument::fillReplace(const QString& text, const QString& value, bool every) {
    return fill().body->replace(text, value, every);
}

int WordDocument::fillReplaceWithPicture(const QString& text, const QString& pictureFile, std::optional<QSizeF> points, bool every,
                                         int* replaced) {
    Fill& f = fill();
    if (replaced)
        *replaced = 0;
    QFile file(pictureFile);
    if (!file.open(QIODevice::ReadOnly))
        return NotAPicture;
    const QByteArray bytes = file.readAll();
    QBuffer buffer;
    buffer.setData(bytes);
    QImageReader reader(&buffer);
    const QByteArray format = reader.format();
    const QImage image = reader.read();
    if (image.isNull() || format.isEmpty())
        return NotAPicture;
    QString entry = f.pictureEntries.value(pictureFile);
    if (entry.isEmpty()) {
        entry = QStringLiteral("Pictures/merged%1.%2").arg(f.pictureEntries.size() + 1).arg(QString::fromLatin1(format.toLower()));
        f.pictureEntries.insert(pictureFile, entry);
        f.newEntries.append({entry, bytes});
        f.manifestLines << QStringLiteral("<manifest:file-entry manifest:full-path=\"%1\" manifest:media-type=\"%2\"/>").arg(entry, mediaType(format));
    }
    const int n = f.body->replaceWithFrame(text, entry, points.value_or(ownSize(image)), every);
    if (replaced)
        *replaced = n;
    return 0;
}

void WordDocument::fillKeepClean() { fill().body->keepClean(); }
void WordDocument::fillAppendClean() { fill().body->appendClean(); }
int WordDocument::fillDeleteCellsHolding(const QString& text) { return fill().body->removeCellsHolding(text); }
void WordDocument::fillMakeLabelSheet(int rows, int columns) {
    // The labels share the page between its margins; a little is left at the foot for the
    // paragraph that follows the table, so one sheet is one page.
    QSizeF label;
    const auto doc = readPackage(fill().package);
    if (doc && doc->page && rows > 0 && columns > 0) {
        const WordDocument::PageLayout& page = *doc->page;
        const double height = page.paper.height() - page.margins.top() - page.margins.bottom() - 6;
        if (page.textWidth() > 0 && height > 0)
            label = QSizeF(page.textWidth() / columns, std::floor(height / rows * 100) / 100);
    }
    fill().body->wrapInTable(rows, columns, QStringLiteral("Labels"), label);
}

std::optional<QByteArray> WordDocument::fillPackage() const {
    Fill& f = fill();
    odf::Entries entries{{kContent, f.body->write()}};
    entries += f.newEntries;
    if (!f.manifestLines.isEmpty()) {
        const QString manifestName = QStringLiteral("META-INF/manifest.xml");
        if (const auto manifest = odf::readEntry(f.package, manifestName)) {
            QString m = QString::fromUtf8(*manifest);
            const qsizetype end = m.lastIndexOf(QLatin1String("</manifest:manifest>"));
            if (end >= 0) {
                m.insert(end, f.manifestLines.join(u'\n') + u'\n');
                entries.append({manifestName, m.toUtf8()});
            }
        }
    }
    return odf::rewritePackage(f.package, entries);
}

bool WordDocument::fillSaveAs(const QString& path) {
    const auto package = fillPackage();
    if (!package)
        return false;
    try {
        QDir().mkpath(resolveFileName(QFileInfo(path).absolutePath()));
        writeFileWhole(path, *package);
    } catch (const QepError&) {
        return false;
    }
    return true;
}

QString WordDocument::fillSaveAsNewDocument(const QString& folder, int& n) {
    const auto package = fillPackage();
    if (!package)
        return {};
    try {
        QDir().mkpath(resolveFileName(folder));
        return writeNewNumberedFile(folder, QStringLiteral("DOCUMENT"), QStringLiteral(".ODT"), n, *package);
    } catch (const QepError&) {
        return {};
    }
}

} // namespace qm
