/*
 * Reads the content XML of a text document into a tree, replaces placeholders in its paragraphs by
 * text or pictures, multiplies its content, and gives the result back as XML or as paragraphs for
 * printing. parse builds the tree and settles the namespace prefixes on which later name
 * comparisons rest. Searching and replacing share a cached list of paragraphs and their texts,
 * which has to follow each change to the tree: a replacement drops one text, an appended copy
 * extends the list, and removing or wrapping content discards it. appendClean adds what keepClean
 * last stored, so keepClean has to run first, while the placeholders are still unfilled.
 */
#include "platform/odf_merge.h"
#include "platform/odf_package.h"
#include <QHash>
#include <QSet>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

namespace qm::odf {
namespace {

const QString kOfficeUri = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:office:1.0");
const QString kTextUri = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:text:1.0");
const QString kTableUri = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:table:1.0");
const QString kDrawUri = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:drawing:1.0");
const QString kSvgUri = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0");
const QString kXlinkUri = QStringLiteral("http://www.w3.org/1999/xlink");
const QString kStyleUri = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:style:1.0");
const QString kFoUri = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0");

// Fixed notation with two decimals keeps exponents out of the length: 72 gives "72.00pt".
QString mergePointsText(double points) { return QString::number(points, 'f', 2) + QStringLiteral("pt"); }

} // namespace

namespace merge_tree {
// The tree keeps qualified names as written; the prefixes of the document are looked up once.
struct Node {
    bool isText = false;
    QString name;
    // A list and not a hash, so that attributes are written back in the order in which they were
    // read.
    QList<QPair<QString, QString>> attrs;
    QString text;
    std::vector<std::unique_ptr<Node>> kids;
    // Points back without owning; the parent owns this node through kids. insert sets it and take
    // clears it.
    Node* parent = nullptr;

    static std::unique_ptr<Node> element(const QString& name) {
        auto n = std::make_unique<Node>();
        n->name = name;
        return n;
    }
    static std::unique_ptr<Node> textNode(const QString& text) {
        auto n = std::make_unique<Node>();
        n->isText = true;
        n->text = text;
        return n;
    }
    // A missing attribute and an empty one both give an empty string; hasAttr tells them apart.
    QString attr(const QString& n) const {
        for (const auto& a : attrs)
            if (a.first == n)
                return a.second;
        return {};
    }
    bool hasAttr(const QString& n) const {
        for (const auto& a : attrs)
            if (a.first == n)
                return true;
        return false;
    }
    void setAttr(const QString& n, const QString& v) {
        for (auto& a : attrs)
            if (a.first == n) {
                a.second = v;
                return;
            }
        attrs.append({n, v});
    }
    // Takes ownership and returns the bare pointer, which stays good while the node lives, even
    // when its siblings move. The position must lie between 0 and the number of kids.
    Node* insert(qsizetype at, std::unique_ptr<Node> k) {
        k->parent = this;
        Node* raw = k.get();
        kids.insert(kids.begin() + at, std::move(k));
        return raw;
    }
    Node* append(std::unique_ptr<Node> k) { return insert(qsizetype(kids.size()), std::move(k)); }
    qsizetype indexOf(const Node* k) const {
        for (size_t i = 0; i < kids.size(); ++i)
            if (kids[i].get() == k)
                return qsizetype(i);
        return -1;
    }
    // The node must be a direct child, since the index is used without a test for -1. Callers that
    // drop the result thereby destroy the node and what is under it.
    std::unique_ptr<Node> take(const Node* k) {
        const qsizetype i = indexOf(k);
        std::unique_ptr<Node> out = std::move(kids[size_t(i)]);
        kids.erase(kids.begin() + i);
        out->parent = nullptr;
        return out;
    }
    // A deep copy without a parent. Adding the kids through append makes their parent pointers
    // lead into the copy and not into the source.
    std::unique_ptr<Node> clone() const {
        auto n = std::make_unique<Node>();
        n->isText = isText;
        n->name = name;
        n->attrs = attrs;
        n->text = text;
        for (const auto& k : kids)
            n->append(k->clone());
        return n;
    }
};

// One character of a paragraph's text and where it lies: a text node and an offset in it, or
// an element that stands for characters (a run of blanks, a tab, a line break).
struct Pos {
    Node* node;
    int off;
};
} // namespace merge_tree
using merge_tree::Node;
using merge_tree::Pos;

struct MergeBody::Impl {
    // A nameless holder above the root element, so parent chains end here and the root too has a
    // parent.
    Node doc;
    Node* root = nullptr;
    Node* body = nullptr; // office:text
    QHash<QString, QString> prefix; // namespace URI -> prefix
    std::vector<std::unique_ptr<Node>> clean;
    // Counts the appended copies; the original sheet is not included.
    int copies = 0;
    int frames = 0;
    QString pageBreakStyle; // the style that starts each appended copy on a new page
    bool pageBreakIsTable = false;

    // Builds a name with the prefix this document uses for the namespace, such as "text:p". A
    // namespace without a known prefix would give ":p" and match nothing, which is why parse
    // declares the ones needed later.
    QString q(const QString& uri, const char* local) const { return prefix.value(uri) + u':' + QLatin1String(local); }

    // A namespace the body needs gets its usual prefix when the document lacks it.
    void declare(const QString& uri, const QString& usual) {
        if (prefix.contains(uri))
            return;
        QString p = usual;
        // Going through a QHash yields its values, here the prefixes in use. If "table" already
        // stands for another namespace, the new prefix becomes "table2".
        QSet<QString> used(prefix.cbegin(), prefix.cend());
        for (int i = 2; used.contains(p); ++i)
            p = usual + QString::number(i);
        root->setAttr(QStringLiteral("xmlns:") + p, uri);
        prefix.insert(uri, p);
    }

    bool isParagraph(const Node* n) const {
        return !n->isText && (n->name == q(kTextUri, "p") || n->name == q(kTextUri, "h"));
    }

    // Lists a paragraph before those nested in it and goes on inside it, because a frame in a
    // paragraph can hold paragraphs of its own. The starting node itself is not listed.
    void paragraphsUnder(Node* n, std::vector<Node*>& out) const {
        for (auto& k : n->kids) {
            if (k->isText)
                continue;
            if (isParagraph(k.get()))
                out.push_back(k.get());
            paragraphsUnder(k.get(), out);
        }
    }
    // The paragraphs in document order and their texts, kept between searches: a label
    // document is searched from its start for every label. Replacing changes one paragraph's
    // text; appending adds paragraphs at the end; removing cells starts the list again.
    mutable std::vector<Node*> paraList;
    // Must be set to false before nodes holding paragraphs are removed or moved; the next call of
    // paragraphs() then rebuilds the list.
    mutable bool paraListValid = false;
    mutable QHash<const Node*, QString> textCache;
    // No paragraph before this one holds a "{": what is put in for a placeholder goes where the
    // placeholder was, never before it.
    mutable size_t braceHint = 0;

    const std::vector<Node*>& paragraphs() const {
        if (!paraListValid) {
            paraList.clear();
            paragraphsUnder(body, paraList);
            // The cache is keyed by node address, and a new node may get the address of a
            // destroyed one, so old texts must go with the old list.
            textCache.clear();
            braceHint = 0;
            paraListValid = true;
        }
        return paraList;
    }
    // The reference points into the cache and holds until the cache next changes.
    const QString& paragraphText(Node* p) const {
        auto it = textCache.find(p);
        if (it == textCache.end()) {
            QString s;
            std::vector<Pos> pos;
            collect(p, s, pos);
            it = textCache.insert(p, s);
        }
        return *it;
    }
    // Where a search for the text may begin.
    size_t searchStart(const QString& text) const {
        // Fetched first, because a rebuild of the list also sets braceHint back to 0.
        const auto& list = paragraphs();
        if (!text.startsWith(u'{'))
            return 0;
        // The hint moves forward past paragraphs without a brace and keeps its place between
        // calls, so a long run of labels does not scan the filled ones again.
        while (braceHint < list.size() && !paragraphText(list[braceHint]).contains(u'{'))
            ++braceHint;
        return braceHint;
    }

    // The text of a paragraph as a reader sees its characters (white space as blanks), without
    // the paragraphs nested in it, notes and comments.
    void collect(Node* n, QString& s, std::vector<Pos>& pos) const {
        // Adds one entry to pos for each character added to s. When both start empty, an index
        // found in s is therefore also an index in pos, even where a placeholder is split over
        // several spans.
        for (auto& kp : n->kids) {
            Node* k = kp.get();
            if (k->isText) {
                for (int i = 0; i < k->text.size(); ++i) {
                    const QChar c = k->text.at(i);
                    s += c.isSpace() ? QChar(u' ') : c;
                    pos.push_back({k, i});
                }
            } else if (isParagraph(k) || k->name == q(kTextUri, "note") || k->name == q(kOfficeUri, "annotation")) {
                continue;
            } else if (k->name == q(kTextUri, "s")) {
                // A blank element without a count stands for one blank, and a count of zero or one
                // that is not a number is also taken as one. A run of three gives three entries
                // that share one node.
                const int c = k->hasAttr(q(kTextUri, "c")) ? std::max(1, k->attr(q(kTextUri, "c")).toInt()) : 1;
                for (int i = 0; i < c; ++i) {
                    s += u' ';
                    pos.push_back({k, i});
                }
            } else if (k->name == q(kTextUri, "tab")) {
                s += u'\t';
                pos.push_back({k, 0});
            } else if (k->name == q(kTextUri, "line-break")) {
                s += u'\n';
                pos.push_back({k, 0});
            } else {
                // Other elements, such as spans and links, add no characters of their own; their
                // content reads as part of the paragraph.
                collect(k, s, pos);
            }
        }
    }

    // Every text the body holds, paragraph by paragraph.
    QString textUnder(Node* n) const {
        QString all;
        std::vector<Node*> ps;
        if (isParagraph(n))
            ps.push_back(n);
        paragraphsUnder(n, ps);
        for (Node* p : ps) {
            std::vector<Pos> pos;
            collect(p, all, pos);
            // The line end keeps a text without line breaks from matching across two paragraphs.
            all += u'\n';
        }
        return all;
    }

    // The nodes a value becomes: text, with blanks the format would collapse kept as blank
    // runs, tabs and line breaks as their elements.
    std::vector<std::unique_ptr<Node>> valueNodes(const QString& value, int& chars) const {
        std::vector<std::unique_ptr<Node>> out;
        QString run;
        auto flush = [&] {
            if (!run.isEmpty())
                out.push_back(Node::textNode(run));
            run.clear();
        };
        // Ends up as the number of characters collect() will later report for these nodes, which
        // replaceWith needs to step over them.
        chars = int(value.size());
        for (int i = 0; i < value.size();) {
            const QChar c = value.at(i);
            if (c == u' ') {
                int j = i;
                while (j < value.size() && value.at(j) == u' ')
                    ++j;
                const int n = j - i;
                // A single blank with characters on both sides survives as plain text. Runs, and a
                // blank at either end of the value, become a blank element: "a  b" gives "a", an
                // element with count 2, and "b".
                if (n == 1 && i > 0 && j < value.size()) {
                    run += c;
                } else {
                    flush();
                    auto s = Node::element(q(kTextUri, "s"));
                    if (n > 1)
                        s->setAttr(q(kTextUri, "c"), QString::number(n));
                    out.push_back(std::move(s));
                }
                i = j;
                continue;
            }
            if (c == u'\t' || c == u'\n') {
                flush();
                out.push_back(Node::element(q(kTextUri, c == u'\t' ? "tab" : "line-break")));
            } else if (c != u'\r') {
                run += c;
            } else {
                // Carriage returns are dropped, so "a\r\nb" becomes text, a line break and text,
                // with chars going from 4 to 3.
                --chars;
            }
            ++i;
        }
        flush();
        return out;
    }

    // Puts the nodes in place of characters idx .. idx+len-1 of the paragraph; they go where
    // the first character stood, so they take its look.
    void replaceAt(std::vector<Pos> pos, int idx, int len, std::vector<std::unique_ptr<Node>> nodes) {
        // Works in three steps: split the text node where the match starts, insert the new nodes
        // at the split, then delete the matched characters one by one. The positions are taken by
        // value because the split changes them.
        const Pos first = pos[size_t(idx)];
        Node* parent = first.node->parent;
        qsizetype at = parent->indexOf(first.node);
        if (first.node->isText) {
            Node* t = first.node;
            // For "Dear {n}!" the left node keeps "Dear " and the right one gets "{n}!". The
            // offsets 5, 6 and 7 of the match become 0, 1 and 2 in the right node, which ends as
            // "!".
            Node* right = parent->insert(at + 1, Node::textNode(t->text.mid(first.off)));
            t->text.truncate(first.off);
            for (int k = idx; k < idx + len; ++k)
                if (pos[size_t(k)].node == t)
                    pos[size_t(k)] = {right, pos[size_t(k)].off - first.off};
            at += 1;
        }
        // After a split, at lies between the two halves; if the match starts with an element, the
        // nodes go in before that element.
        for (auto& n : nodes)
            parent->insert(at++, std::move(n));
        // Runs backwards so that deleting a character does not shift the offsets still to be used
        // in the same text node.
        for (int k = idx + len - 1; k >= idx; --k) {
            const Pos p = pos[size_t(k)];
            if (p.node->isText) {
                p.node->text.remove(p.off, 1);
                continue;
            }
            const QString c = q(kTextUri, "c");
            // Several positions can share one blank run, so a run loses one from its count per
            // matched character and is removed with its last. Tabs and line breaks count as one.
            const int count = p.node->name == q(kTextUri, "s") && p.node->hasAttr(c) ? p.node->attr(c).toInt() : 1;
            if (count > 1)
                p.node->setAttr(c, QString::number(count - 1));
            else
                p.node->parent->take(p.node);
        }
    }

    // Replaces the first match, or each one if every is set, and returns how many it replaced.
    // make is called anew per match because its nodes move into the tree; it also reports how many
    // characters they stand for.
    int replaceWith(const QString& text, bool every, const std::function<std::vector<std::unique_ptr<Node>>(int&)>& make) {
        // An empty text would match at every position.
        if (text.isEmpty())
            return 0;
        int count = 0;
        const auto& list = paragraphs();
        for (size_t i = searchStart(text); i < list.size(); ++i) {
            Node* para = list[i];
            // The cached text rules out most paragraphs cheaply; positions are gathered just for
            // those with a match.
            if (!paragraphText(para).contains(text, Qt::CaseInsensitive))
                continue;
            int from = 0;
            for (;;) {
                QString s;
                std::vector<Pos> pos;
                // Gathered again after each replacement, since the earlier positions refer to
                // nodes that have been split, shortened or removed.
                collect(para, s, pos);
                const qsizetype idx = s.indexOf(text, from, Qt::CaseInsensitive);
                if (idx < 0)
                    break;
                int chars = 0;
                auto nodes = make(chars);
                replaceAt(std::move(pos), int(idx), int(text.size()), std::move(nodes));
                textCache.remove(para);
                ++count;
                if (!every)
                    return count;
                // Continues behind the inserted value, so a value that contains the searched text
                // is not replaced again. A match at 4 with a value of 6 characters resumes at 10.
                from = int(idx) + chars;
            }
        }
        return count;
    }

    // Tells what belongs on the page from declarations, forms and calculation settings, which stay
    // single when the content is copied or wrapped.
    bool isContent(const Node* n) const {
        if (n->isText)
            return false;
        return !n->name.endsWith(QLatin1String("-decls")) && n->name != q(kOfficeUri, "forms")
               && n->name != q(kTableUri, "calculation-settings");
    }

    // Gives tables and drawing objects in a copy names of their own: "Table1" becomes "Table1_2"
    // in the first appended copy.
    void renameCopies(Node* n, int copy) const {
        if (n->isText)
            return;
        for (const QString& a : {q(kTableUri, "name"), q(kDrawUri, "name")})
            if (n->hasAttr(a))
                n->setAttr(a, n->attr(a) + u'_' + QString::number(copy));
        for (auto& k : n->kids)
            renameCopies(k.get(), copy);
    }

    // Lists an outer cell before the cells nested in it; removeCellsHolding relies on that order.
    void cellsUnder(Node* n, std::vector<Node*>& out) const {
        for (auto& k : n->kids) {
            if (k->isText)
                continue;
            if (k->name == q(kTableUri, "table-cell"))
                out.push_back(k.get());
            cellsUnder(k.get(), out);
        }
    }
    bool hasDescendant(const Node* n, const QString& name) const {
        for (const auto& k : n->kids)
            if (!k->isText && (k->name == name || hasDescendant(k.get(), name)))
                return true;
        return false;
    }
    // Covered cells count too, so a row that lies wholly under cells spanning from above is not
    // taken for empty.
    bool hasCell(const Node* row) const {
        for (const auto& k : row->kids)
            if (!k->isText && (k->name == q(kTableUri, "table-cell") || k->name == q(kTableUri, "covered-table-cell")))
                return true;
        return false;
    }
    // Lists an element before its own descendants, so callers that delete from the result go
    // through it backwards.
    void collectByName(Node* n, const QString& name, std::vector<Node*>& out) const {
        for (auto& k : n->kids) {
            if (k->isText)
                continue;
            if (k->name == name)
                out.push_back(k.get());
            collectByName(k.get(), name, out);
        }
    }

    // The document's automatic styles, made when it has none.
    Node* automaticStyles() {
        std::vector<Node*> found;
        collectByName(root, q(kOfficeUri, "automatic-styles"), found);
        if (!found.empty())
            return found.front();
        // A new styles element goes in front of the body, where the format expects it.
        qsizetype at = 0;
        for (size_t i = 0; i < root->kids.size(); ++i)
            if (!root->kids[i]->isText && root->kids[i]->name == q(kOfficeUri, "body"))
                at = qsizetype(i);
        return root->insert(at, Node::element(q(kOfficeUri, "automatic-styles")));
    }
    Node* automaticStyle(const QString& name) {
        for (auto& k : automaticStyles()->kids)
            if (!k->isText && k->attr(q(kStyleUri, "name")) == name)
                return k.get();
        return nullptr;
    }
    // Numbers the name until it is free, as in "QmSheetStart" and then "QmSheetStart2". Names are
    // compared without regard to the style family.
    QString freeStyleName(const QString& base) {
        QString name = base;
        for (int i = 2; automaticStyle(name); ++i)
            name = base + QString::number(i);
        return name;
    }
    // A style of the family with the properties; a node's own automatic style is copied so it
    // keeps its look, a common one becomes the parent.
    QString styleWith(const Node* user, const char* family, const char* propertiesElement,
                      const QList<QPair<QString, QString>>& properties, const QString& baseName) {
        const QString familyAttr = q(kStyleUri, "family");
        // With an empty local name q gives just the prefix and colon, so this asks whether the
        // element is from the table namespace, which decides where its style name is kept.
        const bool table = user && user->name.startsWith(q(kTableUri, ""));
        const QString own = user ? user->attr(q(table ? kTableUri : kTextUri, "style-name")) : QString();
        std::unique_ptr<Node> style;
        // The clone leaves the original style alone, as other elements may use it. A name not
        // found among the automatic styles is taken to be a common style and becomes the parent.
        if (const Node* existing = own.isEmpty() ? nullptr : automaticStyle(own))
            style = existing->clone();
        else {
            style = Node::element(q(kStyleUri, "style"));
            style->setAttr(familyAttr, QLatin1String(family));
            if (!own.isEmpty())
                style->setAttr(q(kStyleUri, "parent-style-name"), own);
        }
        const QString name = freeStyleName(baseName);
        style->setAttr(q(kStyleUri, "name"), name);
        Node* props = nullptr;
        // An existing properties element is extended, so its other settings stay and just the
        // given ones are overwritten.
        for (auto& k : style->kids)
            if (!k->isText && k->name == q(kStyleUri, propertiesElement))
                props = k.get();
        if (!props)
            props = style->append(Node::element(q(kStyleUri, propertiesElement)));
        for (const auto& [attr, value] : properties)
            props->setAttr(attr, value);
        automaticStyles()->append(std::move(style));
        return name;
    }

    // Names carry their prefixes already, and the namespace declarations go out as ordinary
    // attributes, as parse took them in.
    void write(QXmlStreamWriter& w, const Node* n) const {
        if (n->isText) {
            w.writeCharacters(n->text);
            return;
        }
        w.writeStartElement(n->name);
        for (const auto& a : n->attrs)
            w.writeAttribute(a.first, a.second);
        for (const auto& k : n->kids)
            write(w, k.get());
        w.writeEndElement();
    }
};

MergeBody::MergeBody() : d(std::make_unique<Impl>()) {}
// Defined here because destroying the pointer to Impl needs the complete type.
MergeBody::~MergeBody() = default;

std::unique_ptr<MergeBody> MergeBody::parse(const QByteArray& contentXml) {
    std::unique_ptr<MergeBody> b(new MergeBody);
    Impl& m = *b->d;
    QXmlStreamReader r(contentXml);
    // With namespace processing off, the xmlns declarations arrive as attributes and are kept in
    // the tree, so they can be written back.
    r.setNamespaceProcessing(false);
    Node* cur = &m.doc;
    while (!r.atEnd()) {
        switch (r.readNext()) {
        case QXmlStreamReader::StartElement: {
            auto n = Node::element(r.qualifiedName().toString());
            for (const auto& a : r.attributes())
                n->attrs.append({a.qualifiedName().toString(), a.value().toString()});
            cur = cur->append(std::move(n));
            break;
        }
        case QXmlStreamReader::EndElement:
            cur = cur->parent;
            break;
        case QXmlStreamReader::Characters:
            // Characters outside the root element, such as line ends after the declaration, are
            // dropped.
            if (cur != &m.doc)
                cur->append(Node::textNode(r.text().toString()));
            break;
        // Comments and processing instructions are not taken into the tree.
        default:
            break;
        }
    }
    // The loop also ends on malformed or cut-off XML, so the error has to be asked for before the
    // tree is used.
    if (r.hasError())
        return nullptr;
    for (auto& k : m.doc.kids)
        if (!k->isText)
            m.root = k.get();
    if (!m.root)
        return nullptr;
    // Reads the prefixes declared on the root element: "xmlns:text" gives "text" once its first 6
    // characters are cut.
    for (const auto& a : m.root->attrs)
        if (a.first.startsWith(QLatin1String("xmlns:")))
            m.prefix.insert(a.second, a.first.mid(6));
    // Without these two namespaces neither the body nor its paragraphs could be recognised by
    // name.
    if (!m.prefix.contains(kOfficeUri) || !m.prefix.contains(kTextUri))
        return nullptr;
    std::vector<Node*> texts;
    m.collectByName(m.root, m.q(kOfficeUri, "text"), texts);
    if (texts.empty())
        return nullptr;
    m.body = texts.front();
    // Done once here, so that later code can build names in these namespaces without testing for a
    // prefix.
    m.declare(kTableUri, QStringLiteral("table"));
    m.declare(kDrawUri, QStringLiteral("draw"));
    m.declare(kSvgUri, QStringLiteral("svg"));
    m.declare(kXlinkUri, QStringLiteral("xlink"));
    m.declare(kStyleUri, QStringLiteral("style"));
    m.declare(kFoUri, QStringLiteral("fo"));
    return b;
}

// Ignores case and looks at one paragraph at a time, so a placeholder is found even when
// formatting splits it into several nodes.
bool MergeBody::contains(const QString& text) const {
    const auto& list = d->paragraphs();
    for (size_t i = d->searchStart(text); i < list.size(); ++i)
        if (d->paragraphText(list[i]).contains(text, Qt::CaseInsensitive))
            return true;
    return false;
}

int MergeBody::replace(const QString& text, const QString& value, bool every) {
    return d->replaceWith(text, every, [&](int& chars) { return d->valueNodes(value, chars); });
}

int MergeBody::replaceWithFrame(const QString& text, const QString& entryName, QSizeF points, bool every) {
    return d->replaceWith(text, every, [&](int& chars) {
        // The frame adds no characters to the paragraph's text, so the search goes on right where
        // the placeholder stood.
        chars = 0;
        auto frame = Node::element(d->q(kDrawUri, "frame"));
        // The counter belongs to the document and rises with each frame, so the frames made here
        // get different names over several calls.
        frame->setAttr(d->q(kDrawUri, "name"), QStringLiteral("Merged picture %1").arg(++d->frames));
        // Anchored as a character, the picture sits in the line in place of the placeholder and
        // moves with the text.
        frame->setAttr(d->q(kTextUri, "anchor-type"), QStringLiteral("as-char"));
        frame->setAttr(d->q(kSvgUri, "width"), QString::number(points.width(), 'g', 6) + QStringLiteral("pt"));
        frame->setAttr(d->q(kSvgUri, "height"), QString::number(points.height(), 'g', 6) + QStringLiteral("pt"));
        frame->setAttr(d->q(kDrawUri, "z-index"), QStringLiteral("0"));
        auto image = Node::element(d->q(kDrawUri, "image"));
        // This writes just the reference to the package entry; the picture data is not handled
        // here.
        image->setAttr(d->q(kXlinkUri, "href"), entryName);
        image->setAttr(d->q(kXlinkUri, "type"), QStringLiteral("simple"));
        image->setAttr(d->q(kXlinkUri, "show"), QStringLiteral("embed"));
        image->setAttr(d->q(kXlinkUri, "actuate"), QStringLiteral("onLoad"));
        frame->append(std::move(image));
        std::vector<std::unique_ptr<Node>> out;
        out.push_back(std::move(frame));
        return out;
    });
}

// Stores detached copies of the content as it is now, replacing what was kept before. Later
// replacements in the body do not reach them.
void MergeBody::keepClean() {
    d->clean.clear();
    for (const auto& k : d->body->kids)
        if (d->isContent(k.get()))
            d->clean.push_back(k->clone());
}

void MergeBody::appendClean() {
    ++d->copies;
    bool first = true;
    for (const auto& k : d->clean) {
        auto c = k->clone();
        // The original counts as copy 1, so the first appended one is numbered 2.
        d->renameCopies(c.get(), d->copies + 1);
        // Each copy of a sheet starts a page of its own, as a new sheet of label stock does.
        if (std::exchange(first, false)) {
            // The page break hangs on the copy's first element, and just tables, paragraphs and
            // headings can take it here; with another kind first, no break is added.
            const bool table = c->name == d->q(kTableUri, "table");
            if (table || d->isParagraph(c.get())) {
                // The style is made once and shared by later copies. It is made again if the kind
                // of first element changes, since a table style does not suit a paragraph.
                if (d->pageBreakStyle.isEmpty() || table != d->pageBreakIsTable) {
                    d->pageBreakStyle = d->styleWith(c.get(), table ? "table" : "paragraph", table ? "table-properties" : "paragraph-properties",
                                                     {{d->q(kFoUri, "break-before"), QStringLiteral("page")}}, QStringLiteral("QmSheetStart"));
                    d->pageBreakIsTable = table;
                }
                c->setAttr(d->q(table ? kTableUri : kTextUri, "style-name"), d->pageBreakStyle);
            }
        }
        Node* added = d->body->append(std::move(c));
        // Extends the list instead of discarding it, because the nodes already listed have not
        // moved. The added node is entered separately, as paragraphsUnder leaves out its starting
        // node.
        if (d->paraListValid) {
            if (d->isParagraph(added))
                d->paraList.push_back(added);
            d->paragraphsUnder(added, d->paraList);
        }
    }
}

// Removes the cells whose text holds the given one, then rows left without cells and tables left
// without rows. On a sheet of 2 rows by 3 columns with the text in the last 4 cells, the first row
// keeps 2 cells, the second row goes, and the result is 4.
int MergeBody::removeCellsHolding(const QString& text) {
    std::vector<Node*> cells;
    d->cellsUnder(d->body, cells);
    std::vector<Node*> marked;
    for (Node* c : cells) {
        bool inMarked = false;
        // A cell inside a marked one is destroyed along with it, so marking it too would leave a
        // dangling pointer. As an outer cell's text includes that of its nested tables, the
        // outermost cell is the one marked.
        for (Node* a = c->parent; a && !inMarked; a = a->parent)
            inMarked = std::find(marked.begin(), marked.end(), a) != marked.end();
        if (!inMarked && d->textUnder(c).contains(text, Qt::CaseInsensitive))
            marked.push_back(c);
    }
    // The list holds bare pointers to paragraphs that are about to be destroyed.
    d->paraListValid = false;
    for (Node* c : marked)
        c->parent->take(c);
    if (marked.empty())
        return 0;
    std::vector<Node*> rows;
    d->collectByName(d->body, d->q(kTableUri, "table-row"), rows);
    // Backwards, so a nested row is handled before the outer row that owns it; the other way
    // round, the list could still name rows already destroyed.
    for (auto it = rows.rbegin(); it != rows.rend(); ++it)
        if (!d->hasCell(*it))
            (*it)->parent->take(*it);
    // Collected after the rows are gone, so that tables destroyed with them are not in the list.
    std::vector<Node*> tables;
    d->collectByName(d->body, d->q(kTableUri, "table"), tables);
    for (auto it = tables.rbegin(); it != tables.rend(); ++it)
        if (!d->hasDescendant(*it, d->q(kTableUri, "table-row")))
            (*it)->parent->take(*it);
    return int(marked.size());
}

// Moves the body's content into a label and fills a table of rows by columns with copies of it.
// Declarations and the like stay in front of the table.
void MergeBody::wrapInTable(int rows, int columns, const QString& tableName, QSizeF labelSize) {
    d->paraListValid = false;
    std::vector<std::unique_ptr<Node>> label;
    // The index moves on just past nodes that stay, since taking one brings the next into its
    // place.
    for (size_t i = 0; i < d->body->kids.size();) {
        if (d->isContent(d->body->kids[i].get()))
            label.push_back(d->body->take(d->body->kids[i].get()));
        else
            ++i;
    }
    // Labels of a fixed size: rows of an exact height and columns of a fixed width, so a sheet
    // lines up with the stock whatever its labels hold.
    QString tableStyle, columnStyle, rowStyle, cellStyle, endStyle;
    // With an empty size the style names stay empty, and styled() then leaves the elements without
    // a style.
    if (!labelSize.isEmpty()) {
        // The table is as wide as its columns together: 3 labels of 200 points give "600.00pt".
        tableStyle = d->styleWith(nullptr, "table", "table-properties",
                                  {{d->q(kStyleUri, "width"), mergePointsText(labelSize.width() * columns)}, {d->q(kTableUri, "align"), QStringLiteral("left")}},
                                  tableName);
        columnStyle = d->styleWith(nullptr, "table-column", "table-column-properties",
                                   {{d->q(kStyleUri, "column-width"), mergePointsText(labelSize.width())}}, tableName + QStringLiteral(".A"));
        rowStyle = d->styleWith(nullptr, "table-row", "table-row-properties", {{d->q(kStyleUri, "row-height"), mergePointsText(labelSize.height())}},
                                tableName + QStringLiteral(".1"));
        cellStyle = d->styleWith(nullptr, "table-cell", "table-cell-properties",
                                 {{d->q(kFoUri, "padding"), QStringLiteral("6pt")}, {d->q(kFoUri, "border"), QStringLiteral("none")}},
                                 tableName + QStringLiteral(".A1"));
        // The paragraph a document needs after its last table is made too small to push the
        // sheet's last row over the page.
        endStyle = d->styleWith(nullptr, "paragraph", "paragraph-properties",
                                {{d->q(kFoUri, "margin-top"), QStringLiteral("0pt")}, {d->q(kFoUri, "margin-bottom"), QStringLiteral("0pt")},
                                 {d->q(kFoUri, "line-height"), QStringLiteral("1pt")}},
                                tableName + QStringLiteral("End"));
        // The font size belongs in a text properties element beside the paragraph properties that
        // styleWith made. The style was built from nothing, so it has no such element yet.
        auto text = Node::element(d->q(kStyleUri, "text-properties"));
        text->setAttr(d->q(kFoUri, "font-size"), QStringLiteral("1pt"));
        d->automaticStyle(endStyle)->append(std::move(text));
    }
    auto styled = [&](std::unique_ptr<Node> n, const QString& style) {
        if (!style.isEmpty())
            n->setAttr(d->q(kTableUri, "style-name"), style);
        return n;
    };
    auto table = styled(Node::element(d->q(kTableUri, "table")), tableStyle);
    table->setAttr(d->q(kTableUri, "name"), tableName);
    auto column = styled(Node::element(d->q(kTableUri, "table-column")), columnStyle);
    // One column element stands for the whole row of equal columns.
    column->setAttr(d->q(kTableUri, "number-columns-repeated"), QString::number(columns));
    table->append(std::move(column));
    for (int r = 0; r < rows; ++r) {
        auto row = styled(Node::element(d->q(kTableUri, "table-row")), rowStyle);
        for (int c = 0; c < columns; ++c) {
            auto cell = styled(Node::element(d->q(kTableUri, "table-cell")), cellStyle);
            cell->setAttr(d->q(kOfficeUri, "value-type"), QStringLiteral("string"));
            for (const auto& p : label)
                cell->append(p->clone());
            // With no content to copy, the cell still gets an empty paragraph.
            if (label.empty())
                cell->append(Node::element(d->q(kTextUri, "p")));
            row->append(std::move(cell));
        }
        table->append(std::move(row));
    }
    d->body->append(std::move(table));
    auto end = Node::element(d->q(kTextUri, "p"));
    if (!endStyle.isEmpty())
        end->setAttr(d->q(kTextUri, "style-name"), endStyle);
    d->body->append(std::move(end));
}

namespace {
// A missing or unreadable length becomes 0, which the table code below takes as having no fixed
// size.
double odfLengthPoints(const QString& length) { return lengthInPoints(length).value_or(0); }
} // namespace

// Works in three passes: find the styles that start a page, work out where the cells of fixed-size
// tables lie, then turn each paragraph into text and picture pieces and attach the place of its
// cell.
QList<MergeBody::PrintParagraph> MergeBody::printParagraphs() const {
    const Impl& m = *d;
    QList<PrintParagraph> out;
    // The automatic styles that start a page.
    QSet<QString> breaking;
    {
        std::vector<Node*> styles;
        m.collectByName(m.root, m.q(kStyleUri, "style"), styles);
        for (Node* s : styles)
            for (const auto& k : s->kids)
                if (!k->isText && k->name.endsWith(QLatin1String("-properties")) && k->attr(m.q(kFoUri, "break-before")) == u"page")
                    breaking.insert(s->attr(m.q(kStyleUri, "name")));
    }
    // The tables of a fixed size and where each of their cells lies.
    struct Placed {
        int index = 0;
        // In points, measured from the table's top left corner; the indent is kept apart from it.
        QRectF rect;
        QMarginsF padding;
        double indent = 0;
    };
    QHash<const Node*, Placed> cells;
    {
        QHash<QString, QHash<QString, QString>> props; // style name -> its properties
        std::vector<Node*> styles;
        m.collectByName(m.root, m.q(kStyleUri, "style"), styles);
        for (Node* s : styles)
            for (const auto& k : s->kids)
                if (!k->isText && k->name.endsWith(QLatin1String("-properties")))
                    for (const auto& a : k->attrs)
                        props[s->attr(m.q(kStyleUri, "name"))].insert(a.first, a.second);
        // Looks a property up in the element's own style; parent styles are not followed, and a
        // missing style or property gives an empty string.
        auto prop = [&](const Node* n, const QString& styleAttr, const QString& uri, const char* local) {
            return props.value(n->attr(styleAttr)).value(m.q(uri, local));
        };
        const QString tableStyle = m.q(kTableUri, "style-name");
        // A missing, zero or unreadable repeat or span counts as 1.
        auto count = [&](const Node* n, const char* local) { return std::max(1, n->attr(m.q(kTableUri, local)).toInt()); };
        std::vector<Node*> tables;
        m.collectByName(m.body, m.q(kTableUri, "table"), tables);
        int index = 0;
        for (Node* table : tables) {
            // Nested tables get no places of their own; their paragraphs are placed by the outer
            // cell.
            bool nested = false;
            for (const Node* a = table->parent; a && !nested; a = a->parent)
                nested = a->name == m.q(kTableUri, "table");
            if (nested)
                continue;
            // Taken before the size is tested, so tables without a fixed size use up a number too
            // and the indexes can have gaps.
            const int tableIndex = index++;
            QList<double> widths, heights;
            struct CellAt {
                const Node* cell;
                int row, column, rows, columns;
            };
            QList<CellAt> at;
            // One column without a width or one row without a height is enough to leave the whole
            // table unplaced.
            bool fixed = true;
            // Columns and rows may stand in groups; a nested table's are its own.
            std::function<void(const Node*)> gather = [&](const Node* n) {
                for (const auto& kp : n->kids) {
                    const Node* k = kp.get();
                    if (k->isText || k->name == m.q(kTableUri, "table"))
                        continue;
                    if (k->name == m.q(kTableUri, "table-column")) {
                        const double w = odfLengthPoints(prop(k, tableStyle, kStyleUri, "column-width"));
                        fixed = fixed && w > 0;
                        for (int i = count(k, "number-columns-repeated"); i > 0; --i)
                            widths << w;
                    } else if (k->name == m.q(kTableUri, "table-row")) {
                        const double h = odfLengthPoints(prop(k, tableStyle, kStyleUri, "row-height"));
                        fixed = fixed && h > 0;
                        for (int i = count(k, "number-rows-repeated"); i > 0; --i) {
                            int column = 0;
                            for (const auto& cp : k->kids) {
                                // A covered cell moves the column count on, so the cells after it
                                // land correctly, but gets no place itself.
                                const bool covered = cp->name == m.q(kTableUri, "covered-table-cell");
                                if (cp->isText || (cp->name != m.q(kTableUri, "table-cell") && !covered))
                                    continue;
                                for (int j = count(cp.get(), "number-columns-repeated"); j > 0; --j) {
                                    if (!covered)
                                        at << CellAt{cp.get(), int(heights.size()), column, count(cp.get(), "number-rows-spanned"),
                                                     count(cp.get(), "number-columns-spanned")};
                                    ++column;
                                }
                            }
                            // Added after the row's cells, so that the size of heights is this
                            // row's index while they are gathered.
                            heights << h;
                        }
                    } else {
                        // Descends into grouping elements such as header rows, adding to the same
                        // widths and heights.
                        gather(k);
                    }
                }
            };
            gather(table);
            if (!fixed || widths.isEmpty() || heights.isEmpty())
                continue;
            // Adds up n entries from a start and stops at the end of the list, so a span reaching
            // past the table is cut. With widths 100, 150 and 200, a cell in column 1 spanning 2
            // starts at 100 and is 350 wide.
            auto sum = [](const QList<double>& l, int from, int n) {
                double t = 0;
                for (int i = std::max(0, from); i < std::min<int>(int(l.size()), from + n); ++i)
                    t += l[i];
                return t;
            };
            const double indent = std::max(0.0, odfLengthPoints(prop(table, tableStyle, kFoUri, "margin-left")));
            for (const CellAt& c : at) {
                const QString all = prop(c.cell, tableStyle, kFoUri, "padding");
                // A padding given for one side takes precedence over the common one.
                auto pad = [&](const char* side) {
                    const QString own = prop(c.cell, tableStyle, kFoUri, side);
                    return odfLengthPoints(own.isEmpty() ? all : own);
                };
                cells.insert(c.cell, Placed{tableIndex,
                                            QRectF(sum(widths, 0, c.column), sum(heights, 0, c.row), sum(widths, c.column, c.columns),
                                                   sum(heights, c.row, c.rows)),
                                            QMarginsF(pad("padding-left"), pad("padding-top"), pad("padding-right"), pad("padding-bottom")),
                                            indent});
            }
        }
    }
    QSet<const Node*> tablesSeen;
    std::function<void(const Node*, QList<PrintPiece>&)> walk = [&](const Node* n, QList<PrintPiece>& pieces) {
        // Text joins the piece before it unless that is a picture, so a line split over many spans
        // still gives one piece.
        auto addText = [&](const QString& t) {
            if (!pieces.isEmpty() && pieces.last().pictureEntry.isEmpty())
                pieces.last().text += t;
            else
                pieces.append(PrintPiece{t, {}, {}});
        };
        for (const auto& kp : n->kids) {
            const Node* k = kp.get();
            if (k->isText) {
                QString t = k->text;
                for (QChar& c : t)
                    if (c.isSpace())
                        c = u' ';
                addText(t);
            } else if (m.isParagraph(k) || k->name == m.q(kTextUri, "note") || k->name == m.q(kOfficeUri, "annotation")) {
                // Nested paragraphs have entries of their own in the list walked below, so taking
                // them here would print them twice.
                continue;
            } else if (k->name == m.q(kTextUri, "s")) {
                const QString c = m.q(kTextUri, "c");
                addText(QString(k->hasAttr(c) ? std::max(1, k->attr(c).toInt()) : 1, u' '));
            } else if (k->name == m.q(kTextUri, "tab")) {
                addText(QStringLiteral("\t"));
            } else if (k->name == m.q(kTextUri, "line-break")) {
                addText(QStringLiteral("\n"));
            } else if (k->name == m.q(kDrawUri, "frame")) {
                const QSizeF size(odfLengthPoints(k->attr(m.q(kSvgUri, "width"))), odfLengthPoints(k->attr(m.q(kSvgUri, "height"))));
                // The first image in the frame is used; a frame without one adds no piece.
                for (const auto& img : k->kids)
                    if (!img->isText && img->name == m.q(kDrawUri, "image")) {
                        pieces.append(PrintPiece{{}, img->attr(m.q(kXlinkUri, "href")), size});
                        break;
                    }
            } else {
                walk(k, pieces);
            }
        }
    };
    for (Node* p : m.paragraphs()) {
        PrintParagraph para;
        walk(p, para.pieces);
        para.pageBreakBefore = breaking.contains(p->attr(m.q(kTextUri, "style-name")));
        // Climbs to the nearest table around the paragraph, or to null outside tables.
        const Node* table = p->parent;
        while (table && table->name != m.q(kTableUri, "table"))
            table = table->parent;
        // A table's page break is passed to the first paragraph met in it, so the later ones do
        // not start pages as well.
        if (table && !tablesSeen.contains(table)) {
            tablesSeen.insert(table);
            para.pageBreakBefore = para.pageBreakBefore || breaking.contains(table->attr(m.q(kTableUri, "style-name")));
        }
        // The outermost cell holding it places it.
        for (const Node* a = p->parent; a; a = a->parent)
            if (const auto it = cells.constFind(a); it != cells.cend()) {
                // The climb goes on after a hit, so a cell further out overwrites one found
                // before. Without a hit the paragraph keeps its default placement.
                para.table = it->index;
                para.cell = it->rect;
                para.padding = it->padding;
                para.tableIndent = it->indent;
            }
        // Paragraphs without pieces are listed too, so blank lines are not lost.
        out << para;
    }
    return out;
}

// Writes a fresh XML declaration and then the tree from its root element, so it needs a body that
// parse has filled.
QByteArray MergeBody::write() const {
    QByteArray out;
    QXmlStreamWriter w(&out);
    w.writeStartDocument();
    d->write(w, d->root);
    w.writeEndDocument();
    return out;
}

} // namespace qm::odf
