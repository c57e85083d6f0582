/*
 * Reads the text of an OpenDocument file into paragraphs of styled runs, appends such paragraphs
 * to an existing content.xml, and makes the entries of an empty document. Reading is one pass:
 * start and end tags feed the StyleSheet until office:text opens, then a paragraph looks up its
 * style there and collects its characters in a ParagraphBuilder. Appending keeps the old XML as
 * text: scanContent finds offsets in it, BodyWriter produces the new markup, and the pieces are
 * spliced in from the back. BodyWriter gathers font faces and styles while it writes paragraphs,
 * so these are fetched after the last paragraph is written.
 */
#include "platform/odf_text.h"
#include <QCoreApplication>
#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGuiApplication>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QXmlStreamReader>
#include <algorithm>

namespace qm::odf {
namespace {

using Paragraph = WordDocument::Paragraph;
using CharStyle = WordDocument::CharStyle;
using Run = WordDocument::Run;
using PageLayout = WordDocument::PageLayout;

// Elements are recognised by namespace URI, not by prefix, because a document may bind whatever
// prefix it likes to these.
const QString kOfficeNs = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:office:1.0");
const QString kStyleNs = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:style:1.0");
const QString kTextNs = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:text:1.0");
const QString kFoNs = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0");
const QString kSvgNs = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0");
const QString kDrawNs = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:drawing:1.0");

// Two decimals at most, with trailing zeros cut: 12.5 gives "12.50" and then "12.5pt". The fixed
// format guarantees a decimal point, so the trimming stops there and 100 becomes "100.00", "100."
// and "100pt", not "1pt".
QString pointsText(double v) {
    QString t = QString::number(v, 'f', 2);
    while (t.endsWith(u'0'))
        t.chop(1);
    if (t.endsWith(u'.'))
        t.chop(1);
    return t + QStringLiteral("pt");
}

// Font families may stand in quotes inside the attribute; without them the name can be compared
// with other families and handed to Qt. The size test leaves a lone quote character as it is.
QString unquoted(QString f) {
    f = f.trimmed();
    if (f.size() >= 2 && (f.front() == u'\'' || f.front() == u'"'))
        f = f.mid(1, f.size() - 2);
    return f;
}

// --- Styles as read -----------------------------------------------------------------------------

struct StyleProps {
    // The style inherited from; an empty name ends the chain that StyleSheet::resolved() walks.
    QString parent;
    // Unset means the style says nothing and inherits. A set false is a statement of its own, so a
    // style that says "normal" weight is not made bold by its parent.
    std::optional<QString> family;
    std::optional<double> points;
    std::optional<bool> bold, italic, breakBefore, breakAfter;
    // An empty list differs from an unset one: it says there are no stops and hides those of the
    // parent.
    std::optional<QList<double>> tabStops;

    // Fills the gaps from the base and leaves what is already set, so it has to be called from the
    // nearest style outwards. The parent name is not taken over, as resolved() follows the chain
    // itself.
    void over(const StyleProps& base) {
        if (!tabStops)
            tabStops = base.tabStops;
        if (!family)
            family = base.family;
        if (!points)
            points = base.points;
        if (!bold)
            bold = base.bold;
        if (!italic)
            italic = base.italic;
        if (!breakBefore)
            breakBefore = base.breakBefore;
        if (!breakAfter)
            breakAfter = base.breakAfter;
    }
    // What is still unset becomes an empty family, 0 points and plain letters; textProperties()
    // leaves an empty family and 0 points out of what it writes.
    CharStyle charStyle() const { return CharStyle{family.value_or(QString()), points.value_or(0), bold.value_or(false), italic.value_or(false)}; }
};

// A length stays unset when its attribute is absent or lengthInPoints() cannot read it;
// StyleSheet::page() decides which ones it can do without.
struct PageLayoutProps {
    std::optional<double> width, height, left, right, top, bottom;
};

// The styles, font faces and pages of styles.xml and content.xml.
class StyleSheet {
public:
    // Reads a style-defining element the reader stands on; false when it is none.
    bool take(QXmlStreamReader& r) {
        // The reader is not moved on. Property elements arrive in later calls, and the m_current
        // members tell which style or layout they belong to, so leave() has to see the matching
        // end tags.
        const QStringView ns = r.namespaceUri();
        const QStringView name = r.name();
        const auto a = r.attributes();
        if (ns != kStyleNs)
            return false;
        if (name == u"font-face") {
            // Styles refer to a face by name, while the rest of the code works with families. A
            // face has to be read before the styles that use it, since the name is looked up as
            // soon as the text properties are read.
            m_faces.insert(a.value(kStyleNs, QStringLiteral("name")).toString(), unquoted(a.value(kSvgNs, QStringLiteral("font-family")).toString()));
        } else if (name == u"style") {
            // The entry in m_styles is made here even when no properties follow, so a style that
            // merely names a parent still passes the chain on.
            m_current = a.value(kStyleNs, QStringLiteral("name")).toString();
            m_inDefault = false;
            m_currentLayout.clear();
            m_styles[m_current].parent = a.value(kStyleNs, QStringLiteral("parent-style-name")).toString();
        } else if (name == u"default-style") {
            // The default for paragraphs is the one kept. For another family both m_current and
            // m_inDefault end up unset, and the properties that follow find no target and are
            // dropped.
            m_current.clear();
            m_inDefault = a.value(kStyleNs, QStringLiteral("family")) == u"paragraph";
            m_currentLayout.clear();
        } else if (name == u"page-layout") {
            m_currentLayout = a.value(kStyleNs, QStringLiteral("name")).toString();
        } else if (name == u"master-page") {
            const QString layout = a.value(kStyleNs, QStringLiteral("page-layout-name")).toString();
            // The first master page counts until one named "Standard" turns up, which wins
            // wherever it stands; pages after it no longer change the choice.
            if (m_masterLayout.isEmpty() || a.value(kStyleNs, QStringLiteral("name")) == u"Standard")
                m_masterLayout = layout;
        } else if (name == u"page-layout-properties" && !m_currentLayout.isEmpty()) {
            PageLayoutProps& p = m_layouts[m_currentLayout];
            auto len = [&](const QString& attr) { return lengthInPoints(a.value(kFoNs, attr)); };
            p.width = len(QStringLiteral("page-width"));
            p.height = len(QStringLiteral("page-height"));
            p.left = len(QStringLiteral("margin-left"));
            p.right = len(QStringLiteral("margin-right"));
            p.top = len(QStringLiteral("margin-top"));
            p.bottom = len(QStringLiteral("margin-bottom"));
        } else if (name == u"tab-stops" || name == u"tab-stop") {
            // The style being read, the paragraph default, or null when the element stands in
            // neither. In the null case the element is still known, so the answer is true, but
            // nothing is recorded.
            StyleProps* s = m_inDefault ? &m_default : m_current.isEmpty() ? nullptr : &m_styles[m_current];
            if (!s)
                return true;
            // The enclosing element starts a fresh list and its children add to it. Stops at 1in
            // and 2in give 72 and 144; an enclosing element without children leaves the empty list
            // that hides inherited stops.
            if (name == u"tab-stops")
                s->tabStops = QList<double>();
            else if (const auto at = lengthInPoints(a.value(kStyleNs, QStringLiteral("position"))); at && s->tabStops)
                s->tabStops->append(*at);
        } else if (name == u"paragraph-properties" || name == u"text-properties") {
            StyleProps* s = m_inDefault ? &m_default : m_current.isEmpty() ? nullptr : &m_styles[m_current];
            if (!s)
                return true;
            // Testing for the attribute first lets "auto" be stored as false, which then overrides
            // a page break set by the parent.
            if (a.hasAttribute(kFoNs, QStringLiteral("break-before")))
                s->breakBefore = a.value(kFoNs, QStringLiteral("break-before")) == u"page";
            if (a.hasAttribute(kFoNs, QStringLiteral("break-after")))
                s->breakAfter = a.value(kFoNs, QStringLiteral("break-after")) == u"page";
            if (a.hasAttribute(kStyleNs, QStringLiteral("font-name"))) {
                const QString face = a.value(kStyleNs, QStringLiteral("font-name")).toString();
                // A face that was not declared is taken to be the family itself. The face name
                // goes before fo:font-family when an element has both.
                s->family = m_faces.value(face, face);
            } else if (a.hasAttribute(kFoNs, QStringLiteral("font-family"))) {
                s->family = unquoted(a.value(kFoNs, QStringLiteral("font-family")).toString());
            }
            if (const auto size = lengthInPoints(a.value(kFoNs, QStringLiteral("font-size"))))
                s->points = *size; // a percentage is left to the parent's size
            if (a.hasAttribute(kFoNs, QStringLiteral("font-weight"))) {
                const QStringView w = a.value(kFoNs, QStringLiteral("font-weight"));
                // Numeric weights count as bold from 600 up: "700" is bold and "400" is not. For a
                // word such as "normal", toInt() gives 0, so it is stored as false.
                s->bold = w == u"bold" || w.toInt() >= 600;
            }
            if (a.hasAttribute(kFoNs, QStringLiteral("font-style")))
                s->italic = a.value(kFoNs, QStringLiteral("font-style")) != u"normal";
        } else {
            return false;
        }
        return true;
    }
    // Closes what take() opened. Without the clearing, properties standing outside a style would
    // be added to the style read last.
    void leave(QXmlStreamReader& r) {
        if (r.namespaceUri() != kStyleNs)
            return;
        if (r.name() == u"style")
            m_current.clear();
        else if (r.name() == u"default-style")
            m_inDefault = false;
        else if (r.name() == u"page-layout")
            m_currentLayout.clear();
    }

    // A style with what it inherits; paragraph styles end at the default paragraph style.
    StyleProps resolved(const QString& name, bool paragraph) const {
        // Starts at the named style and goes up through the parents. As over() fills gaps only,
        // the nearest style to state a property decides it; an unknown name ends the walk with
        // what was found so far.
        StyleProps out;
        QString n = name;
        // The limit of 32 steps ends the walk when styles name each other as parents in a circle.
        for (int depth = 0; !n.isEmpty() && depth < 32; ++depth) {
            const auto it = m_styles.constFind(n);
            if (it == m_styles.cend())
                break;
            out.over(*it);
            n = it->parent;
        }
        // A text style leaves out the default so that its unset properties stay unset;
        // readTextDocument() fills them from the text around the span instead.
        if (paragraph)
            out.over(m_default);
        return out;
    }

    std::optional<PageLayout> page() const {
        // Without a master page whose layout states both width and height there is no page. A
        // margin that is not stated counts as 0.
        const auto it = m_layouts.constFind(m_masterLayout);
        if (it == m_layouts.cend() || !it->width || !it->height)
            return std::nullopt;
        PageLayout p;
        p.paper = QSizeF(*it->width, *it->height);
        p.margins = QMarginsF(it->left.value_or(0), it->top.value_or(0), it->right.value_or(0), it->bottom.value_or(0));
        return p;
    }

private:
    // The face name as key, the family without quotes as value. Like m_styles, it is filled from
    // styles.xml first and then from content.xml when one sheet reads both.
    QHash<QString, QString> m_faces;
    QHash<QString, StyleProps> m_styles;
    StyleProps m_default;
    QHash<QString, PageLayoutProps> m_layouts;
    // The first two follow the element being read and are empty outside it; m_masterLayout is a
    // result, the name of the layout that page() looks up.
    QString m_current, m_currentLayout, m_masterLayout;
    bool m_inDefault = false;
};

// A parse error also makes atEnd() true, so empty or broken XML ends the loop quietly and the
// sheet keeps what was read before it.
void readStyles(const QByteArray& xml, StyleSheet& sheet) {
    QXmlStreamReader r(xml);
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement())
            sheet.take(r);
        else if (r.isEndElement())
            sheet.leave(r);
    }
}

// One paragraph as the format reads it: white space in the character data collapses to one
// blank, and blanks at its start and end are dropped.
class ParagraphBuilder {
public:
    // The paragraph starts with an empty run in its own style, so that a paragraph without
    // characters still carries a look.
    ParagraphBuilder(const CharStyle& style, bool breakBefore, const QList<double>& tabStops) {
        m_p.pageBreakBefore = breakBefore;
        m_p.tabStops = tabStops;
        m_p.runs << Run{QString(), style};
    }
    // The white-space state lives in members because one paragraph's text arrives in several
    // pieces, across spans too: "a " followed by " b" in the next span gives "a b", the second
    // blank being dropped.
    void characters(QStringView text, const CharStyle& style) {
        QString out;
        for (QChar c : text) {
            const bool white = c == u' ' || c == u'\t' || c == u'\r' || c == u'\n';
            if (white) {
                if (m_lastWhite)
                    continue;
                out += u' ';
                m_lastWhite = true;
                // Remembers that the blank came from collapsing, so finish() can drop it if
                // nothing follows.
                ++m_trailing;
            } else {
                out += c;
                m_lastWhite = false;
                m_trailing = 0;
            }
        }
        if (!out.isEmpty())
            m_p.append(out, style);
    }
    // text:s, text:tab: characters that are kept as they are.
    void kept(const QString& text, const CharStyle& style) {
        // A collapsible blank right after a kept character is dropped, as it would be after
        // another blank. Setting the count to 0 shields the kept characters from finish(), and
        // also a collapsed blank before them, which no longer stands at the end.
        m_p.append(text, style);
        m_lastWhite = true;
        m_trailing = 0;
    }
    Paragraph finish() {
        // Cuts the collapsed blank at the end: "end\n" gives "end", while a blank from text:s in
        // the same place stays.
        while (m_trailing > 0 && !m_p.runs.isEmpty()) {
            QString& t = m_p.runs.last().text;
            const int n = std::min<int>(m_trailing, int(t.size()));
            t.chop(n);
            m_trailing -= n;
            // A run left empty by the cut goes too, but not the last one left, as it holds the
            // paragraph's look.
            if (t.isEmpty() && m_p.runs.size() > 1)
                m_p.runs.removeLast();
        }
        return m_p;
    }

private:
    Paragraph m_p;
    bool m_lastWhite = true; // the start counts as white space
    int m_trailing = 0;      // collapsed blanks at the end so far
};

// Elements whose text is no part of the paragraph that holds them.
bool skippedElement(QStringView ns, QStringView name) {
    // Covers everything in the drawing namespace, so the text of a text box does not run into the
    // paragraph it is anchored in. The caller drops the whole subtree below such an element.
    return ns == kDrawNs || (ns == kTextNs && (name == u"note-body" || name == u"ruby-text" || name == u"tracked-changes"))
           || (ns == kOfficeNs && name == u"annotation");
}

// --- Writing ------------------------------------------------------------------------------------

bool fixedPitchFamily(const QString& family) {
    if (family.isEmpty())
        return false;
    // Qt's font database needs a QGuiApplication. In a program without one the cast gives null,
    // and the family name has to decide.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return QFontDatabase::isFixedPitch(family) || QFontInfo(QFont(family)).fixedPitch();
    // By name, "Courier New" and "DejaVu Sans Mono" count as fixed pitch whatever their letter
    // case.
    const QString f = family.toLower();
    return f.contains(u"mono") || f.contains(u"courier") || f.contains(u"fixed");
}

QString escaped(QStringView text) {
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        // Works on UTF-16 units. Both halves of a surrogate pair lie above 0x20 and are neither
        // 0xFFFE nor 0xFFFF, so characters outside the basic plane come through whole.
        if (c == u'&')
            out += QStringLiteral("&amp;");
        else if (c == u'<')
            out += QStringLiteral("&lt;");
        else if (c == u'>')
            out += QStringLiteral("&gt;");
        else if (c.unicode() >= 0x20 && c.unicode() != 0xFFFE && c.unicode() != 0xFFFF)
            out += c; // other control characters have no place in XML
    }
    return out;
}

// Where an element of the content stands in its text: its start tag and its end tag.
struct ElementSpan {
    qsizetype begin = -1;    // "<" of the start tag
    qsizetype startEnd = -1; // after its ">"
    qsizetype endBegin = -1; // "<" of the end tag; -1 for an empty element ("<x/>")
    bool found() const { return begin >= 0; }
    // insertInto() cannot put text before an end tag in this case and has to rewrite the element.
    bool empty() const { return found() && endBegin < 0; }
};

// The offsets are indexes into the very string that was scanned and hold until that string is
// changed. rootStartEnd lies just behind the ">" of the root's start tag.
struct ContentScan {
    QHash<QString, QString> prefixOf; // namespace -> prefix, as the root declares them
    QSet<QString> rootPrefixes;
    qsizetype rootStartEnd = -1;
    ElementSpan scripts, faces, autoStyles, body, text;
};

// A font face as declared: the name styles refer to, the family without quotes, and whether the
// declaration itself says fixed pitch.
struct FaceDecl {
    QString name, family;
    bool fixed = false;
};

// Style and font names used anywhere in a file.
void collectNames(QXmlStreamReader& r, QSet<QString>& styleNames, QList<FaceDecl>& faces) {
    // A style:name on any element other than a font face is recorded, page layouts and master
    // pages included, so a generated name cannot meet one of them. Faces are kept apart with their
    // family because the writer reuses them.
    const auto a = r.attributes();
    if (r.namespaceUri() == kStyleNs && r.name() == u"font-face") {
        faces << FaceDecl{a.value(kStyleNs, QStringLiteral("name")).toString(), unquoted(a.value(kSvgNs, QStringLiteral("font-family")).toString()),
                          a.value(kStyleNs, QStringLiteral("font-pitch")) == u"fixed"};
    } else if (a.hasAttribute(kStyleNs, QStringLiteral("name"))) {
        styleNames.insert(a.value(kStyleNs, QStringLiteral("name")).toString());
    }
}

// Adds to the names and faces the caller already has, which lets the ones from styles.xml count as
// well. Gives nothing for broken XML, for another root element, or when office:text is absent.
std::optional<ContentScan> scanContent(const QString& xml, QSet<QString>& styleNames, QList<FaceDecl>& faces) {
    ContentScan scan;
    QXmlStreamReader r(xml);
    int depth = 0;
    QList<ElementSpan*> open; // the span each open element fills, or null
    while (!r.atEnd()) {
        r.readNext();
        // After a token is read, the offset stands right behind it, which for a tag is behind its
        // ">". Reading from the QString rather than from the UTF-8 bytes lets the offset serve as
        // an index into xml.
        const qsizetype end = r.characterOffset();
        if (r.isStartElement()) {
            ++depth;
            collectNames(r, styleNames, faces);
            // A raw "<" is not allowed inside an attribute value, so the nearest one to the left
            // opens this very tag.
            const qsizetype begin = xml.lastIndexOf(u'<', end - 1);
            ElementSpan* span = nullptr;
            const QStringView ns = r.namespaceUri();
            const QStringView name = r.name();
            if (depth == 1) {
                if (ns != kOfficeNs || name != u"document-content")
                    return std::nullopt;
                // Declarations on the root are in force throughout the document, so the new markup
                // can use these prefixes wherever it is placed.
                for (const auto& d : r.namespaceDeclarations()) {
                    scan.prefixOf.insert(d.namespaceUri().toString(), d.prefix().toString());
                    scan.rootPrefixes.insert(d.prefix().toString());
                }
                scan.rootStartEnd = end;
            } else if (depth == 2 && ns == kOfficeNs) {
                span = name == u"scripts" ? &scan.scripts
                       : name == u"font-face-decls" ? &scan.faces
                       : name == u"automatic-styles" ? &scan.autoStyles
                       : name == u"body" ? &scan.body
                                         : nullptr;
            } else if (depth == 3 && ns == kOfficeNs && name == u"text" && open.size() >= 2 && open[1] == &scan.body) {
                span = &scan.text;
            }
            if (span) {
                span->begin = begin;
                span->startEnd = end;
            }
            // Null goes on the list too: every start tag adds one item, so the takeLast() at an
            // end tag gets the span of its own element.
            open << span;
        } else if (r.isEndElement()) {
            --depth;
            // For an element written as one closed tag, the reader reports the end at the same
            // offset as the start. The comparison then fails, and endBegin stays -1 to mark it as
            // empty.
            if (ElementSpan* span = open.takeLast(); span && end > span->startEnd)
                span->endBegin = xml.lastIndexOf(u'<', end - 1);
        }
    }
    if (r.hasError() || !scan.text.found())
        return std::nullopt;
    return scan;
}

// The text of new elements, placed into an element: before its end tag, or into an empty one.
struct Insertion {
    // Where the text goes, how many characters from there it replaces (0 for a pure insertion),
    // and the text itself.
    qsizetype at = 0;
    qsizetype replace = 0;
    QString text;
};

// The qname becomes the end tag when an empty element is opened up, so it has to match the name in
// the existing start tag.
void insertInto(const QString& xml, const ElementSpan& span, const QString& qname, const QString& text, QList<Insertion>& out) {
    if (text.isEmpty())
        return;
    if (!span.empty()) {
        out << Insertion{span.endBegin, 0, text};
        return;
    }
    // The empty element is replaced as a whole: its start tag is kept with all its attributes but
    // without the closing slash, then come the text and a new end tag.
    QString tag = xml.mid(span.begin, span.startEnd - span.begin);
    tag.chop(2); // "/>"
    while (tag.endsWith(u' ') || tag.endsWith(u'\t') || tag.endsWith(u'\n') || tag.endsWith(u'\r'))
        tag.chop(1);
    out << Insertion{span.begin, span.startEnd - span.begin, tag + u'>' + text + QStringLiteral("</") + qname + u'>'};
}

class BodyWriter {
public:
    BodyWriter(const ContentScan& scan, QSet<QString> styleNames, QList<FaceDecl> faces)
        : m_styleNames(std::move(styleNames)), m_faces(std::move(faces)) {
        // The five namespaces the generated markup uses. One the root declares keeps the
        // document's own prefix; another gets its usual prefix and a declaration, which
        // appendParagraphs() puts into the root tag.
        const QList<QPair<QString, QString>> wanted{{kOfficeNs, QStringLiteral("office")}, {kStyleNs, QStringLiteral("style")},
                                                    {kTextNs, QStringLiteral("text")},     {kFoNs, QStringLiteral("fo")},
                                                    {kSvgNs, QStringLiteral("svg")}};
        QSet<QString> taken = scan.rootPrefixes;
        for (const auto& [ns, usual] : wanted) {
            if (scan.prefixOf.contains(ns)) {
                m_prefix.insert(ns, scan.prefixOf.value(ns));
                continue;
            }
            QString p = usual;
            // When the document uses the usual prefix for something else, a number is added: with
            // "fo" taken, "fo1" is tried, then "fo2".
            for (int i = 1; taken.contains(p); ++i)
                p = usual + QString::number(i);
            taken.insert(p);
            m_prefix.insert(ns, p);
            m_declarations += QStringLiteral(" xmlns:%1=\"%2\"").arg(p, ns);
        }
    }

    QString q(const QString& ns, const char* local) const { return m_prefix.value(ns) + u':' + QLatin1String(local); }
    const QString& declarations() const { return m_declarations; }
    const QString& newFaces() const { return m_newFaces; }
    const QString& newStyles() const { return m_newStyles; }

    // The look in p.style() goes into the paragraph style, so a run needs a span only where it
    // differs from that.
    QString paragraph(const Paragraph& p, bool breakAfter) {
        const CharStyle first = p.style();
        QString out = u'<' + q(kTextNs, "p") + u' ' + q(kTextNs, "style-name") + QStringLiteral("=\"")
                      + paragraphStyle(first, p.pageBreakBefore, breakAfter, p.tabStops) + QStringLiteral("\">");
        // The runs are joined, with runOf giving the run of each character, because whether a
        // blank survives depends on its neighbours even across a run border.
        QString all;
        QList<int> runOf;
        for (int i = 0; i < p.runs.size(); ++i) {
            all += p.runs[i].text;
            // Adds the run's index once per character; an empty run adds nothing and so gets no
            // span.
            runOf.insert(runOf.size(), p.runs[i].text.size(), i);
        }
        int openRun = -1; // the run whose span is open
        for (qsizetype k = 0; k < all.size();) {
            const int run = runOf[k];
            // At a run border the old span is closed before the new one opens, so spans stand side
            // by side and are not nested.
            if (run != openRun) {
                if (openRun >= 0 && !(p.runs[openRun].style == first))
                    out += QStringLiteral("</") + q(kTextNs, "span") + u'>';
                openRun = run;
                if (!(p.runs[run].style == first))
                    out += u'<' + q(kTextNs, "span") + u' ' + q(kTextNs, "style-name") + QStringLiteral("=\"") + textStyle(p.runs[run].style)
                           + QStringLiteral("\">");
            }
            const QChar c = all[k];
            // Positions before the start and past the end count as white, which makes a blank
            // there one that the format would drop.
            auto white = [&](qsizetype i) { return i < 0 || i >= all.size() || all[i] == u' ' || all[i] == u'\t'; };
            if (c == u'\t') {
                out += u'<' + q(kTextNs, "tab") + QStringLiteral("/>");
                ++k;
            } else if (c == u' ' && !(white(k - 1) || white(k + 1))) {
                out += u' '; // a single blank between two characters is kept by every reader
                ++k;
            } else if (c == u' ') {
                // Blanks the format would drop (at the start or end, or beside another blank or a
                // tab) are written as counted blanks.
                qsizetype n = 0;
                // Counting stops at the run border so that blanks stay inside their own span. For
                // "a " followed by a run " b", each blank is written as a counted one in its run.
                while (k + n < all.size() && all[k + n] == u' ' && runOf[k + n] == run)
                    ++n;
                out += u'<' + q(kTextNs, "s");
                // The format takes a count of 1 when the attribute is left out.
                if (n > 1)
                    out += u' ' + q(kTextNs, "c") + QStringLiteral("=\"") + QString::number(n) + u'"';
                out += QStringLiteral("/>");
                k += n;
            } else {
                qsizetype n = 0;
                // The character at k is neither blank nor tab and belongs to this run, so n is at
                // least 1 and the outer loop moves on.
                while (k + n < all.size() && runOf[k + n] == run && all[k + n] != u' ' && all[k + n] != u'\t')
                    ++n;
                out += escaped(QStringView(all).mid(k, n));
                k += n;
            }
        }
        // The loop closes a span when the next run begins, so the one around the last run is still
        // open here.
        if (openRun >= 0 && !(p.runs[openRun].style == first))
            out += QStringLiteral("</") + q(kTextNs, "span") + u'>';
        return out + QStringLiteral("</") + q(kTextNs, "p") + u'>';
    }

private:
    // One counter serves both stems, so names may run QP1, QT2, QP3. A name already used in the
    // document is passed over, and the one chosen is recorded as used.
    QString freshName(const QString& stem) {
        for (;;) {
            const QString n = stem + QString::number(++m_counter);
            if (!m_styleNames.contains(n)) {
                m_styleNames.insert(n);
                return n;
            }
        }
    }

    // The font face that names the family (declared fixed-pitch when it is one).
    QString face(const QString& family) {
        const bool fixed = fixedPitchFamily(family);
        // Reuses a declared face of the same family in any letter case. For a fixed-pitch family,
        // a face not declared as fixed is passed by, and a new one with the pitch stated is made.
        for (const FaceDecl& f : m_faces)
            if (f.family.compare(family, Qt::CaseInsensitive) == 0 && (f.fixed || !fixed))
                return f.name;
        QString name = family;
        // Face names have to be unique too: if "Courier New" is taken by an unsuitable
        // declaration, the new face is named "Courier New 1".
        auto used = [&](const QString& n) { return std::any_of(m_faces.cbegin(), m_faces.cend(), [&](const FaceDecl& f) { return f.name == n; }); };
        for (int i = 1; used(name); ++i)
            name = family + u' ' + QString::number(i);
        // Added to the known faces as well, so the next style with this family finds it and the
        // declaration is written once.
        m_faces << FaceDecl{name, family, fixed};
        m_newFaces += u'<' + q(kStyleNs, "font-face") + u' ' + q(kStyleNs, "name") + QStringLiteral("=\"") + escaped(name) + QStringLiteral("\" ")
                      + q(kSvgNs, "font-family") + QStringLiteral("=\"'") + escaped(family) + QStringLiteral("'\"");
        if (fixed)
            m_newFaces += u' ' + q(kStyleNs, "font-family-generic") + QStringLiteral("=\"modern\" ") + q(kStyleNs, "font-pitch")
                          + QStringLiteral("=\"fixed\"");
        else
            m_newFaces += u' ' + q(kStyleNs, "font-pitch") + QStringLiteral("=\"variable\"");
        m_newFaces += QStringLiteral("/>");
        return name;
    }

    QString textProperties(const CharStyle& s) {
        QString props;
        auto attr = [&](const QString& ns, const char* local, const QString& value) {
            props += u' ' + q(ns, local) + QStringLiteral("=\"") + escaped(value) + u'"';
        };
        // Box-drawing and other symbols may be laid out in the Asian or complex font: all three
        // get the same.
        if (!s.family.isEmpty()) {
            // This call may add a declaration to m_newFaces, which is why the faces are complete
            // only when all styles have been made.
            const QString f = face(s.family);
            attr(kStyleNs, "font-name", f);
            attr(kStyleNs, "font-name-asian", f);
            attr(kStyleNs, "font-name-complex", f);
        }
        if (s.points > 0) {
            attr(kFoNs, "font-size", pointsText(s.points));
            attr(kStyleNs, "font-size-asian", pointsText(s.points));
            attr(kStyleNs, "font-size-complex", pointsText(s.points));
        }
        if (s.bold) {
            attr(kFoNs, "font-weight", QStringLiteral("bold"));
            attr(kStyleNs, "font-weight-asian", QStringLiteral("bold"));
            attr(kStyleNs, "font-weight-complex", QStringLiteral("bold"));
        }
        if (s.italic) {
            attr(kFoNs, "font-style", QStringLiteral("italic"));
            attr(kStyleNs, "font-style-asian", QStringLiteral("italic"));
            attr(kStyleNs, "font-style-complex", QStringLiteral("italic"));
        }
        // A look that sets nothing yields no element at all.
        return props.isEmpty() ? QString() : u'<' + q(kStyleNs, "text-properties") + props + QStringLiteral("/>");
    }

    // Identifies a look in both style caches: bold Courier New at 10 points gives "Courier
    // New|10|b-".
    static QString key(const CharStyle& s) {
        return s.family + u'|' + QString::number(s.points) + u'|' + QChar(s.bold ? u'b' : u'-') + QChar(s.italic ? u'i' : u'-');
    }

    // Gives the name of the style for this combination, making it at first use. Report lines that
    // look alike thus share one style instead of adding one per paragraph.
    QString paragraphStyle(const CharStyle& s, bool breakBefore, bool breakAfter, const QList<double>& tabStops) {
        QString stops;
        for (double at : tabStops)
            stops += u'<' + q(kStyleNs, "tab-stop") + u' ' + q(kStyleNs, "position") + QStringLiteral("=\"") + pointsText(at)
                     + QStringLiteral("\"/>");
        // Extends the look's key by the two breaks and the markup of the tab stops. Bold 10 point
        // Courier New with a break before and no stops gives "Courier New|10|b-B-". A further
        // property of the style has to enter this key, or paragraphs that differ in it would share
        // a style.
        const QString k = key(s) + QChar(breakBefore ? u'B' : u'-') + QChar(breakAfter ? u'A' : u'-') + stops;
        if (const auto it = m_paragraphStyles.constFind(k); it != m_paragraphStyles.cend())
            return *it;
        const QString name = freshName(QStringLiteral("QP"));
        m_paragraphStyles.insert(k, name);
        // Report lines stand at the page's left edge, one under the other, as printed.
        QString props;
        for (const char* m : {"margin-left", "margin-right", "margin-top", "margin-bottom", "text-indent"})
            props += u' ' + q(kFoNs, m) + QStringLiteral("=\"0pt\"");
        props += u' ' + q(kFoNs, "line-height") + QStringLiteral("=\"100%\" ") + q(kFoNs, "text-align") + QStringLiteral("=\"start\"");
        if (breakBefore)
            props += u' ' + q(kFoNs, "break-before") + QStringLiteral("=\"page\"");
        if (breakAfter)
            props += u' ' + q(kFoNs, "break-after") + QStringLiteral("=\"page\"");
        // With tab stops the element needs content and an end tag; without them it is closed at
        // once.
        const QString properties = u'<' + q(kStyleNs, "paragraph-properties") + props
                                   + (stops.isEmpty() ? QStringLiteral("/>")
                                                      : QStringLiteral("><") + q(kStyleNs, "tab-stops") + u'>' + stops + QStringLiteral("</")
                                                            + q(kStyleNs, "tab-stops") + QStringLiteral("></") + q(kStyleNs, "paragraph-properties")
                                                            + u'>');
        m_newStyles += u'<' + q(kStyleNs, "style") + u' ' + q(kStyleNs, "name") + QStringLiteral("=\"") + name + QStringLiteral("\" ")
                       + q(kStyleNs, "family") + QStringLiteral("=\"paragraph\">") + properties + textProperties(s) + QStringLiteral("</")
                       + q(kStyleNs, "style") + u'>';
        return name;
    }

    QString textStyle(const CharStyle& s) {
        const QString k = key(s);
        // A cache apart from the paragraph styles: the same look may be needed in both families,
        // and a span cannot use a style of the paragraph family.
        if (const auto it = m_textStyles.constFind(k); it != m_textStyles.cend())
            return *it;
        const QString name = freshName(QStringLiteral("QT"));
        m_textStyles.insert(k, name);
        m_newStyles += u'<' + q(kStyleNs, "style") + u' ' + q(kStyleNs, "name") + QStringLiteral("=\"") + name + QStringLiteral("\" ")
                       + q(kStyleNs, "family") + QStringLiteral("=\"text\">") + textProperties(s) + QStringLiteral("</") + q(kStyleNs, "style")
                       + u'>';
        return name;
    }

    QHash<QString, QString> m_prefix;
    QString m_declarations;
    // Names taken in the document, together with those freshName() has given out.
    QSet<QString> m_styleNames;
    QList<FaceDecl> m_faces;
    // From a look's key to the name of the style made for it.
    QHash<QString, QString> m_paragraphStyles, m_textStyles;
    QString m_newFaces, m_newStyles;
    int m_counter = 0;
};

// The markup in newTextDocument() is written with these literal prefixes, so a change here has to
// be made there as well.
const char* const kDocumentNamespaces =
    "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
    "xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\" "
    "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" "
    "xmlns:fo=\"urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0\" "
    "xmlns:svg=\"urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0\"";

} // namespace

std::optional<TextDocument> readTextDocument(const QByteArray& contentXml, const QByteArray& stylesXml) {
    // One sheet takes styles.xml first and then the automatic styles at the head of content.xml,
    // whose parents are usually found in styles.xml. A fault in styles.xml does not fail the
    // reading; one in content.xml does.
    StyleSheet sheet;
    readStyles(stylesXml, sheet);
    TextDocument doc;
    QXmlStreamReader r(contentXml);
    // breakAfterThis belongs to the paragraph being read; at its end it moves to breakNext,
    // because a break after one paragraph is reported as a break before the next.
    bool inText = false, sawText = false, breakNext = false, breakAfterThis = false;
    // Depths rather than flags: paragraphs can contain further ones, and a skipped element ends
    // only when all those opened inside it have closed.
    int paragraphDepth = 0, skipDepth = 0;
    std::optional<ParagraphBuilder> builder;
    QList<CharStyle> looks; // the look of the innermost open span
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement()) {
            const QStringView ns = r.namespaceUri();
            const QStringView name = r.name();
            const auto a = r.attributes();
            if (!inText) {
                // The sheet gets the elements up to and including the start of office:text; from
                // there on elements are treated as content.
                sheet.take(r);
                if (ns == kOfficeNs && name == u"text")
                    inText = sawText = true;
                continue;
            }
            // Inside a skipped element each start tag adds one, whatever it is, so that the end
            // tags can count back to 0.
            if (skipDepth > 0 || skippedElement(ns, name)) {
                ++skipDepth;
                continue;
            }
            // Elements of other namespaces are passed over but their children are still visited,
            // so the paragraphs in table cells are read in document order.
            if (ns != kTextNs)
                continue;
            if (name == u"p" || name == u"h") {
                // The outermost paragraph alone makes a builder; the text of one nested in it
                // joins the same paragraph.
                if (paragraphDepth++ == 0) {
                    const StyleProps s = sheet.resolved(a.value(kTextNs, QStringLiteral("style-name")).toString(), true);
                    builder.emplace(s.charStyle(), s.breakBefore.value_or(false) || breakNext, s.tabStops.value_or(QList<double>()));
                    breakAfterThis = s.breakAfter.value_or(false);
                    looks = {s.charStyle()};
                } else {
                    // Repeats the current look so that the end tag of the nested paragraph has an
                    // entry of its own to remove.
                    looks << looks.last();
                }
            } else if (paragraphDepth > 0 && name == u"span") {
                StyleProps s = sheet.resolved(a.value(kTextNs, QStringLiteral("style-name")).toString(), false);
                const CharStyle base = looks.last();
                // What the span's style leaves unset comes from the text around it: a style that
                // says just "bold", inside a 12 point paragraph, gives bold at 12 points.
                CharStyle c = s.charStyle();
                if (!s.family)
                    c.family = base.family;
                if (!s.points)
                    c.points = base.points;
                if (!s.bold)
                    c.bold = base.bold;
                if (!s.italic)
                    c.italic = base.italic;
                looks << c;
            } else if (paragraphDepth > 0 && name == u"s") {
                // Without a count it is one blank. A count that is no number reads as 0 and is
                // raised to 1, as is a negative one.
                const int n = a.hasAttribute(kTextNs, QStringLiteral("c")) ? a.value(kTextNs, QStringLiteral("c")).toInt() : 1;
                builder->kept(QString(std::max(1, n), u' '), looks.last());
            } else if (paragraphDepth > 0 && name == u"tab") {
                builder->kept(QStringLiteral("\t"), looks.last());
            } else if (paragraphDepth > 0 && name == u"line-break") {
                // A line break becomes a blank that is kept, so the paragraph remains a single
                // line of text.
                builder->kept(QStringLiteral(" "), looks.last());
            }
        } else if (r.isEndElement()) {
            const QStringView ns = r.namespaceUri();
            const QStringView name = r.name();
            if (!inText) {
                sheet.leave(r);
                continue;
            }
            if (skipDepth > 0) {
                --skipDepth;
                continue;
            }
            if (ns == kOfficeNs && name == u"text") {
                inText = false;
            } else if (ns == kTextNs && (name == u"p" || name == u"h") && paragraphDepth > 0) {
                if (--paragraphDepth == 0) {
                    doc.paragraphs << builder->finish();
                    builder.reset();
                    // Set at the end of each paragraph, so a break reaches the next paragraph and
                    // no further; after the last one it has no effect.
                    breakNext = breakAfterThis;
                } else if (looks.size() > 1) {
                    looks.removeLast();
                }
            } else if (ns == kTextNs && name == u"span" && paragraphDepth > 0 && looks.size() > 1) {
                looks.removeLast();
            }
        } else if (r.isCharacters() && paragraphDepth > 0 && skipDepth == 0 && builder) {
            builder->characters(r.text(), looks.last());
        }
    }
    // An error ends the loop like the end of the document does, so it has to be asked for here; a
    // half-read document is not returned.
    if (r.hasError() || !sawText)
        return std::nullopt;
    doc.page = sheet.page();
    return doc;
}

std::optional<QByteArray> appendParagraphs(const QByteArray& contentXml, const QByteArray& stylesXml, const QList<Paragraph>& paragraphs,
                                           bool breakAfterLast) {
    QSet<QString> styleNames;
    QList<FaceDecl> faces;
    {
        // Names used in styles.xml count as taken too, so a generated style cannot be confused
        // with one defined there.
        QXmlStreamReader r(stylesXml);
        while (!r.atEnd())
            if (r.readNext() == QXmlStreamReader::StartElement)
                collectNames(r, styleNames, faces);
    }
    const QString xml = QString::fromUtf8(contentXml);
    // Scanned before the test for an empty list, so content that cannot be used gives nothing even
    // when there is nothing to append. With valid content and no paragraphs, the bytes go back
    // unchanged.
    const auto scan = scanContent(xml, styleNames, faces);
    if (!scan)
        return std::nullopt;
    if (paragraphs.isEmpty())
        return contentXml;
    BodyWriter w(*scan, styleNames, faces);
    QString body;
    // All paragraphs are written before the faces and styles are asked for below, as writing them
    // is what creates those.
    for (qsizetype i = 0; i < paragraphs.size(); ++i)
        body += w.paragraph(paragraphs[i], breakAfterLast && i == paragraphs.size() - 1);

    QList<Insertion> ins;
    // One before rootStartEnd is the ">" of the root's start tag, so the declarations land inside
    // the tag. Each begins with a blank; when the root declares all the namespaces, the text is
    // empty and changes nothing.
    ins << Insertion{scan->rootStartEnd - 1, 0, w.declarations()};
    // The document's children stand in this order: scripts, font faces, automatic styles, body.
    const qsizetype beforeStyles = scan->autoStyles.found() ? scan->autoStyles.begin : scan->body.begin;
    if (!w.newFaces().isEmpty()) {
        if (scan->faces.found())
            insertInto(xml, scan->faces, w.q(kOfficeNs, "font-face-decls"), w.newFaces(), ins);
        else
            ins << Insertion{beforeStyles, 0,
                             u'<' + w.q(kOfficeNs, "font-face-decls") + u'>' + w.newFaces() + QStringLiteral("</") + w.q(kOfficeNs, "font-face-decls") + u'>'};
    }
    // At least one paragraph has been written, so there is at least one new style to place here.
    if (scan->autoStyles.found())
        insertInto(xml, scan->autoStyles, w.q(kOfficeNs, "automatic-styles"), w.newStyles(), ins);
    else
        ins << Insertion{scan->body.begin, 0,
                         u'<' + w.q(kOfficeNs, "automatic-styles") + u'>' + w.newStyles() + QStringLiteral("</") + w.q(kOfficeNs, "automatic-styles") + u'>'};
    insertInto(xml, scan->text, w.q(kOfficeNs, "text"), body, ins);

    // Placed from the end, so each offset still stands where it was found; of two insertions at
    // one place, the one listed first ends up in front.
    std::reverse(ins.begin(), ins.end());
    // When neither faces nor styles exist in the document, both blocks aim at the start of the
    // body. Reversing puts the styles first and the stable sort keeps them so; the faces then go
    // in at the same offset and push the styles behind them, the order the format wants.
    std::stable_sort(ins.begin(), ins.end(), [](const Insertion& a, const Insertion& b) { return a.at > b.at; });
    QString out = xml;
    for (const Insertion& i : ins)
        out.replace(i.at, i.replace, i.text);
    return out.toUtf8();
}

// The automatic styles and the text are written as empty elements; the first appendParagraphs()
// opens them up through insertInto().
Entries newTextDocument(const PageLayout& page) {
    const QString ns = QString::fromLatin1(kDocumentNamespaces);
    const QString content = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<office:document-content ") + ns
                            + QStringLiteral(" office:version=\"1.2\"><office:automatic-styles/><office:body><office:text/></office:body>"
                                             "</office:document-content>\n");
    // The master page named "Standard" points to layout pm1, which is how StyleSheet::page() finds
    // this size again when the document is read. Paper wider than high is marked landscape; square
    // paper counts as portrait.
    const QString styles =
        QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<office:document-styles ") + ns
        + QStringLiteral(" office:version=\"1.2\"><office:styles><style:default-style style:family=\"paragraph\">"
                         "<style:paragraph-properties fo:margin-top=\"0pt\" fo:margin-bottom=\"0pt\"/></style:default-style>"
                         "<style:style style:name=\"Standard\" style:family=\"paragraph\" style:class=\"text\"/></office:styles>"
                         "<office:automatic-styles><style:page-layout style:name=\"pm1\"><style:page-layout-properties ")
        + QStringLiteral("fo:page-width=\"%1\" fo:page-height=\"%2\" style:print-orientation=\"%3\" fo:margin-top=\"%4\" "
                         "fo:margin-bottom=\"%5\" fo:margin-left=\"%6\" fo:margin-right=\"%7\"/>")
              .arg(pointsText(page.paper.width()), pointsText(page.paper.height()),
                   page.paper.width() > page.paper.height() ? QStringLiteral("landscape") : QStringLiteral("portrait"),
                   pointsText(page.margins.top()), pointsText(page.margins.bottom()), pointsText(page.margins.left()),
                   pointsText(page.margins.right()))
        + QStringLiteral("</style:page-layout></office:automatic-styles><office:master-styles>"
                         "<style:master-page style:name=\"Standard\" style:page-layout-name=\"pm1\"/></office:master-styles>"
                         "</office:document-styles>\n");
    const QString meta = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<office:document-meta "
                                        "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
                                        "xmlns:meta=\"urn:oasis:names:tc:opendocument:xmlns:meta:1.0\" office:version=\"1.2\">"
                                        "<office:meta><meta:generator>Quillmere</meta:generator></office:meta></office:document-meta>\n");
    // Lists the package itself and its three XML parts, so a further entry returned below needs a
    // line here too.
    const QString manifest =
        QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<manifest:manifest "
                       "xmlns:manifest=\"urn:oasis:names:tc:opendocument:xmlns:manifest:1.0\" manifest:version=\"1.2\">\n"
                       " <manifest:file-entry manifest:full-path=\"/\" manifest:version=\"1.2\" "
                       "manifest:media-type=\"application/vnd.oasis.opendocument.text\"/>\n"
                       " <manifest:file-entry manifest:full-path=\"content.xml\" manifest:media-type=\"text/xml\"/>\n"
                       " <manifest:file-entry manifest:full-path=\"styles.xml\" manifest:media-type=\"text/xml\"/>\n"
                       " <manifest:file-entry manifest:full-path=\"meta.xml\" manifest:media-type=\"text/xml\"/>\n"
                       "</manifest:manifest>\n");
    // "mimetype" stands first, where readers of the format look for it; its text has to agree with
    // the media type of "/" in the manifest.
    return {{QStringLiteral("mimetype"), QByteArrayLiteral("application/vnd.oasis.opendocument.text")},
            {QStringLiteral("content.xml"), content.toUtf8()},
            {QStringLiteral("styles.xml"), styles.toUtf8()},
            {QStringLiteral("meta.xml"), meta.toUtf8()},
            {QStringLiteral("META-INF/manifest.xml"), manifest.toUtf8()}};
}

} // namespace qm::odf
