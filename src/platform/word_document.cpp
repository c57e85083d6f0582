#include "platform/word_document.h"
#include "base/qep_error.h"
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QFontDatabase>
#include <QHash>
#include <QProcess>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentWriter>
#include <QUrl>
#include <QXmlStreamReader>

namespace qm {
namespace {
bool g_desktop = true;

// content.xml of the document's zip; unzip is one of the program's packages.
std::optional<QByteArray> contentXml(const QString& path) {
    QProcess unzip;
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), path, QStringLiteral("content.xml")});
    if (!unzip.waitForStarted(5000))
        return std::nullopt;
    unzip.closeWriteChannel();
    if (!unzip.waitForFinished(30000) || unzip.exitStatus() != QProcess::NormalExit || unzip.exitCode() != 0)
        return std::nullopt;
    QByteArray xml = unzip.readAllStandardOutput();
    if (xml.isEmpty())
        return std::nullopt;
    return xml;
}

struct StyleInfo {
    QString fontFamily;
    bool pageBreakBefore = false;
};

const QString kText = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:text:1.0");
const QString kStyle = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:style:1.0");
const QString kFo = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0");
const QString kSvg = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0");
const QString kOffice = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:office:1.0");
} // namespace

namespace {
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

void setFamily(QTextCharFormat& f, const QString& family) {
    // The document writer reads the family from the older property.
    f.setProperty(QTextFormat::OldFontFamily, QStringList{family});
    f.setFontFamilies({family});
}
} // namespace

WordDocument::WordDocument() = default;
WordDocument::~WordDocument() = default;

void WordDocument::setDesktopEnabled(bool on) { g_desktop = on; }

void WordDocument::startEmpty() {
    m_cursor.reset();
    m_doc = std::make_unique<QTextDocument>();
    m_doc->setUndoRedoEnabled(false);
    m_cursor = std::make_unique<QTextCursor>(m_doc.get());
    m_pageBreakPending = false;
    m_open = true;
}

QTextCursor& WordDocument::cursor() {
    if (!m_open)
        throw QepError(err::PathFileAccess, m_path, QStringLiteral("No document is open: the file is not a document this program can add to"),
                       QStringLiteral("WordBasic"));
    return *m_cursor;
}

void WordDocument::appShow() { m_show = true; }

int WordDocument::fileOpen(const QString& path) {
    const QFileInfo fi(path);
    if (!fi.exists())
        return FileNotFound;
    const auto paragraphs = readParagraphs(path);
    if (!paragraphs)
        return NotReadable;
    startEmpty();
    m_path = fi.absoluteFilePath();
    QTextCursor& c = *m_cursor;
    bool first = true;
    for (const Paragraph& p : *paragraphs) {
        QTextBlockFormat bf;
        if (p.pageBreakBefore)
            bf.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
        QTextCharFormat cf;
        if (!p.fontFamily.isEmpty())
            setFamily(cf, p.fontFamily);
        if (first) {
            c.setBlockFormat(bf);
            c.setBlockCharFormat(cf);
            first = false;
        } else {
            c.insertBlock(bf, cf);
        }
        c.insertText(p.text, cf);
    }
    return 0;
}

void WordDocument::fileCreate(const QString& path) {
    startEmpty();
    m_path = QFileInfo(path).absoluteFilePath();
}

void WordDocument::fileNewDefault() {
    startEmpty();
    m_path.clear();
}

void WordDocument::endOfDocument() { cursor().movePosition(QTextCursor::End); }

void WordDocument::font(const QString& family) {
    QTextCharFormat f;
    setFamily(f, installedFamily(family));
    f.setFontFixedPitch(true);
    cursor().mergeCharFormat(f);
}

void WordDocument::fontSize(double points) {
    if (points <= 0)
        return;
    QTextCharFormat f;
    f.setFontPointSize(points);
    cursor().mergeCharFormat(f);
}

void WordDocument::insert(const QString& text) {
    QTextCursor& c = cursor();
    const QTextCharFormat cf = c.charFormat();
    QString t = text;
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    t.replace(u'\r', u'\n');
    const QStringList parts = t.split(u'\n');
    for (qsizetype i = 0; i < parts.size(); ++i) {
        if (i > 0) {
            QTextBlockFormat bf;
            if (m_pageBreakPending)
                bf.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
            m_pageBreakPending = false;
            c.insertBlock(bf, cf);
        }
        if (!parts[i].isEmpty()) {
            if (m_pageBreakPending && c.block().length() > 1) {
                QTextBlockFormat bf;
                bf.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
                c.insertBlock(bf, cf);
                m_pageBreakPending = false;
            } else if (m_pageBreakPending) {
                QTextBlockFormat bf = c.blockFormat();
                bf.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
                c.setBlockFormat(bf);
                m_pageBreakPending = false;
            }
            c.insertText(parts[i], cf);
        }
    }
}

void WordDocument::insertPageBreak() {
    QTextCursor& c = cursor();
    // The break belongs to the paragraph that the next text opens; an empty paragraph at the
    // cursor is that paragraph already.
    if (c.block().length() <= 1 && c.block().position() > 0) {
        QTextBlockFormat bf = c.blockFormat();
        bf.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
        c.setBlockFormat(bf);
    } else {
        m_pageBreakPending = true;
    }
}

bool WordDocument::fileSave() {
    if (!m_open || m_path.isEmpty())
        return false;
    QDir().mkpath(QFileInfo(m_path).absolutePath());
    QTextDocumentWriter w(m_path, QByteArrayLiteral("ODF"));
    if (!w.write(m_doc.get()))
        return false;
    return true;
}

bool WordDocument::fileSaveAs(const QString& path) {
    m_path = QFileInfo(path).absoluteFilePath();
    return fileSave();
}

void WordDocument::fileClose() {
    m_cursor.reset();
    m_doc.reset();
    m_open = false;
    m_show = false;
    m_pageBreakPending = false;
}

bool WordDocument::isOpen() const { return m_open; }
QString WordDocument::path() const { return m_path; }
QTextDocument* WordDocument::document() const { return m_doc.get(); }

QString WordDocument::text() const {
    if (!m_doc)
        return {};
    QStringList lines;
    for (QTextBlock b = m_doc->begin(); b.isValid(); b = b.next()) {
        QString t = b.text();
        if (b.blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore)
            t.prepend(u'\f');
        lines << t;
    }
    return lines.join(u'\n');
}

bool WordDocument::showOnDesktop() const {
    if (!m_show || !g_desktop || m_path.isEmpty() || !QFileInfo::exists(m_path))
        return false;
    return QDesktopServices::openUrl(QUrl::fromLocalFile(m_path));
}

std::optional<QList<WordDocument::Paragraph>> WordDocument::readParagraphs(const QString& path) {
    const auto xml = contentXml(path);
    if (!xml)
        return std::nullopt;
    QHash<QString, QString> fontFaces; // style:font-name -> family
    QHash<QString, StyleInfo> styles;
    QList<Paragraph> out;
    QXmlStreamReader r(*xml);
    QString currentStyle;
    bool inText = false;
    bool sawBody = false;
    int paragraphDepth = 0;
    Paragraph para;
    QStringList spanFonts;
    auto unquote = [](QString f) {
        f = f.trimmed();
        if (f.size() >= 2 && (f.front() == u'\'' || f.front() == u'"'))
            f = f.mid(1, f.size() - 2);
        return f;
    };
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement()) {
            const auto ns = r.namespaceUri();
            const auto name = r.name();
            const auto a = r.attributes();
            if (ns == kStyle && name == u"font-face") {
                fontFaces.insert(a.value(kStyle, QStringLiteral("name")).toString(),
                                 unquote(a.value(kSvg, QStringLiteral("font-family")).toString()));
            } else if (ns == kStyle && name == u"style") {
                currentStyle = a.value(kStyle, QStringLiteral("name")).toString();
                StyleInfo& s = styles[currentStyle];
                const QString parent = a.value(kStyle, QStringLiteral("parent-style-name")).toString();
                if (!parent.isEmpty() && styles.contains(parent))
                    s = styles.value(parent);
            } else if (ns == kStyle && (name == u"paragraph-properties" || name == u"text-properties")) {
                if (!currentStyle.isEmpty()) {
                    StyleInfo& s = styles[currentStyle];
                    if (a.value(kFo, QStringLiteral("break-before")) == u"page")
                        s.pageBreakBefore = true;
                    const QString family = a.value(kFo, QStringLiteral("font-family")).toString();
                    const QString fontName = a.value(kStyle, QStringLiteral("font-name")).toString();
                    if (!family.isEmpty())
                        s.fontFamily = unquote(family);
                    else if (!fontName.isEmpty())
                        s.fontFamily = fontFaces.value(fontName, fontName);
                }
            } else if (ns == kOffice && name == u"text") {
                inText = true;
                sawBody = true;
            } else if (inText && ns == kText && (name == u"p" || name == u"h")) {
                if (paragraphDepth++ == 0) {
                    para = Paragraph{};
                    const StyleInfo s = styles.value(a.value(kText, QStringLiteral("style-name")).toString());
                    para.pageBreakBefore = s.pageBreakBefore;
                    para.fontFamily = s.fontFamily;
                    spanFonts.clear();
                }
            } else if (paragraphDepth > 0 && ns == kText) {
                if (name == u"s") {
                    const int c = a.hasAttribute(kText, QStringLiteral("c")) ? a.value(kText, QStringLiteral("c")).toInt() : 1;
                    para.text += QString(qMax(1, c), u' ');
                } else if (name == u"tab") {
                    para.text += u'\t';
                } else if (name == u"line-break") {
                    para.text += u' ';
                } else if (name == u"span") {
                    const StyleInfo s = styles.value(a.value(kText, QStringLiteral("style-name")).toString());
                    if (!s.fontFamily.isEmpty())
                        spanFonts << s.fontFamily;
                }
            }
        } else if (r.isEndElement()) {
            if (r.namespaceUri() == kStyle && r.name() == u"style")
                currentStyle.clear();
            else if (r.namespaceUri() == kOffice && r.name() == u"text")
                inText = false;
            else if (paragraphDepth > 0 && r.namespaceUri() == kText && (r.name() == u"p" || r.name() == u"h")) {
                if (--paragraphDepth == 0) {
                    if (para.fontFamily.isEmpty() && !spanFonts.isEmpty())
                        para.fontFamily = spanFonts.first();
                    out << para;
                }
            }
        } else if (r.isCharacters() && paragraphDepth > 0) {
            para.text += r.text();
        }
    }
    if (r.hasError() || !sawBody)
        return std::nullopt;
    return out;
}

} // namespace qm
