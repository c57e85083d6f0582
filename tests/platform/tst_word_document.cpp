// The word processor's document: what it writes read by the format's own rules (blanks, the
// package's first entry), a document made in another word processor extended with every other
// entry kept byte for byte, and the document as it is at the save being the one extended.
#include "base/folder_listing.h"
#include "base/safe_write.h"
#include "platform/odf_package.h"
#include "platform/word_document.h"
#include "test_support.h"
#include "word_document_text.h"
#include <QRandomGenerator>
#include <QRegularExpression>
#include <cmath>
#include <optional>

using namespace qm;
using qm::test::Sandbox;

namespace {
QByteArray entry(const QByteArray& package, const QString& name) { return odf::readEntry(package, name).value_or(QByteArray()); }

// The body of content.xml: what stands between the start and end tags of office:text.
QString bodyXml(const QByteArray& contentXml) {
    const QString xml = QString::fromUtf8(contentXml);
    const qsizetype open = xml.indexOf(QStringLiteral("<office:text"));
    const qsizetype start = xml.indexOf(u'>', open) + 1;
    return xml.mid(start, xml.lastIndexOf(QStringLiteral("</office:text>")) - start);
}

QStringList texts(const QList<WordDocument::Paragraph>& paragraphs) {
    QStringList out;
    for (const auto& p : paragraphs)
        out << p.text();
    return out;
}

// The first local header of a zip: the entry's name, its compression method and the length of
// its extra field.
struct FirstEntry {
    QByteArray name;
    int method = -1;
    int extra = -1;
};
FirstEntry firstEntry(const QByteArray& zip) {
    if (zip.size() < 30 || !zip.startsWith("PK\x03\x04"))
        return {};
    auto u16 = [&](int at) { return int(uchar(zip[at])) | int(uchar(zip[at + 1])) << 8; };
    return {zip.mid(30, u16(26)), u16(8), u16(28)};
}

// Entries of every kind a package holds: nothing, a little text, a long text that compresses
// well and bytes that do not compress, the last two longer than the zip writer's buffer.
QByteArray noise(qsizetype size) {
    QByteArray bytes(size, '\0');
    QRandomGenerator rng(62);
    for (char& c : bytes)
        c = char(rng.bounded(256));
    return bytes;
}
QByteArray longText() {
    QByteArray text;
    for (int i = 0; text.size() < 200000; ++i)
        text += "<text:p text:style-name=\"P" + QByteArray::number(i % 7) + "\">Line " + QByteArray::number(i) + "</text:p>\n";
    return text;
}
odf::Entries entriesOfEveryKind() {
    return {{QStringLiteral("mimetype"), QByteArrayLiteral("application/vnd.oasis.opendocument.text")},
            {QStringLiteral("content.xml"), longText()},
            {QStringLiteral("empty.xml"), QByteArray()},
            {QStringLiteral("meta.xml"), QByteArrayLiteral("<office:document-meta/>")},
            {QStringLiteral("Pictures/noise.bin"), noise(70000)}};
}
} // namespace

class TestWordDocument : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { WordDocument::setDesktopEnabled(false); }

    // Blanks the format drops (leading, trailing, repeated, beside a tab) are written so that a
    // reader keeps them; the text comes back as it was typed.
    void blanksAsTheFormatReadsThem_data() {
        QTest::addColumn<QString>("line");
        QTest::newRow("one leading blank") << QStringLiteral(" │ 1 │ A │");
        QTest::newRow("two leading blanks") << QStringLiteral("  x");
        QTest::newRow("a single blank inside") << QStringLiteral("a b");
        QTest::newRow("blanks inside") << QStringLiteral("a   b");
        QTest::newRow("blanks at the end") << QStringLiteral("a  ");
        QTest::newRow("only blanks") << QStringLiteral("   ");
        QTest::newRow("blanks beside a tab") << QStringLiteral("a \t b\t");
        QTest::newRow("markup characters") << QStringLiteral("<a> & \"b\"");
    }
    void blanksAsTheFormatReadsThem() {
        QFETCH(QString, line);
        Sandbox sb;
        WordDocument doc;
        doc.fileCreate(sb.path(QStringLiteral("blanks.odt")));
        doc.font(QStringLiteral("DejaVu Sans Mono"));
        doc.insert(QStringLiteral("before\r\n") + line + QStringLiteral("\r\nafter\r\n"));
        QVERIFY(doc.fileSave());
        const QString body = bodyXml(entry(sb.readBytes(QStringLiteral("blanks.odt")), QStringLiteral("content.xml")));
        // No literal blank where the format would drop it: after a paragraph's start, at its
        // end, after another blank, beside a tab.
        for (const char* dropped : {"<text:p[^>]*> ", " </text:p>", "  ", " <text:tab", "<text:tab/> ", "<text:s[^>]*/> "})
            QVERIFY2(!body.contains(QRegularExpression(QString::fromLatin1(dropped))), dropped);
        const auto read = WordDocument::readParagraphs(sb.path(QStringLiteral("blanks.odt")));
        QVERIFY(read.has_value());
        QCOMPARE(texts(*read), (QStringList{QStringLiteral("before"), line, QStringLiteral("after")}));
    }

    // A new document under a name given is never put over a file another machine made under
    // that name (in any letter case) after this one found the name free; its later saves, of
    // a file now its own, replace it.
    void aNewDocumentNeverReplacesAnothersFile_data() {
        QTest::addColumn<QString>("other");
        QTest::newRow("same name") << "letter.odt";
        QTest::newRow("other letter case") << "LETTER.ODT";
    }
    void aNewDocumentNeverReplacesAnothersFile() {
        QFETCH(QString, other);
        Sandbox sb;
        WordDocument doc;
        doc.fileCreate(sb.path(QStringLiteral("letter.odt")));
        doc.insert(QStringLiteral("ours"));
        sb.writeBytes(other, "another machine's");
        QVERIFY(!doc.fileSave());
        QCOMPARE(sb.readBytes(other), QByteArray("another machine's"));

        WordDocument mine;
        mine.fileCreate(sb.path(QStringLiteral("mine.odt")));
        mine.insert(QStringLiteral("first"));
        QVERIFY(mine.fileSave());
        mine.insert(QStringLiteral("second"));
        QVERIFY(mine.fileSave());
    }

    // A new document is called by the name of the file its save made, in that letter case, so
    // whatever is handed the name next (the print or open step of a merge) finds it: under a
    // name given and under the next number, asked in a folder spelled otherwise.
    void aNewDocumentIsCalledByTheFileMade_data() {
        QTest::addColumn<bool>("numbered");
        QTest::newRow("name given") << false;
        QTest::newRow("next number") << true;
    }
    void aNewDocumentIsCalledByTheFileMade() {
        QFETCH(bool, numbered);
        Sandbox sb;
        QVERIFY(QDir(sb.path()).mkpath(QStringLiteral("DOCS")));
        WordDocument doc;
        if (numbered)
            doc.fileCreateNumbered(sb.path(QStringLiteral("docs")));
        else
            doc.fileCreate(sb.path(QStringLiteral("docs/letter.odt")));
        doc.insert(QStringLiteral("ours"));
        QVERIFY(doc.fileSave());
        QCOMPARE(doc.path(), sb.path(numbered ? QStringLiteral("DOCS/DOCUMENT1.ODT") : QStringLiteral("DOCS/letter.odt")));
        QCOMPARE(QDir(sb.path(QStringLiteral("DOCS"))).entryList(QDir::Files), QStringList{QFileInfo(doc.path()).fileName()});
    }

    // The package a reader opens first: "mimetype", uncompressed, without an extra field.
    void mimetypeComesFirstAndStored() {
        Sandbox sb;
        WordDocument doc;
        doc.fileCreate(sb.path(QStringLiteral("new.odt")));
        doc.insert(QStringLiteral("x"));
        QVERIFY(doc.fileSave());
        const QByteArray zip = sb.readBytes(QStringLiteral("new.odt"));
        const FirstEntry first = firstEntry(zip);
        QCOMPARE(first.name, QByteArray("mimetype"));
        QCOMPARE(first.method, 0);
        QCOMPARE(first.extra, 0);
        QCOMPARE(zip.mid(38, 39), QByteArray("application/vnd.oasis.opendocument.text"));
        const QString manifest = QString::fromUtf8(entry(zip, QStringLiteral("META-INF/manifest.xml")));
        const QStringList names = odf::entryNames(zip).value_or(QStringList());
        QVERIFY(names.size() >= 4);
        for (const auto& name : names)
            if (name != u"mimetype" && name != u"META-INF/manifest.xml")
                QVERIFY2(manifest.contains(QStringLiteral("full-path=\"") + name + u'"'), qPrintable(name));
    }

    // A document made in another word processor (a heading, bold and italic words, a table):
    // the report's paragraphs come after its own, every other entry stays byte for byte, and
    // its own body is untouched.
    void extendsADocumentMadeElsewhere() {
        Sandbox sb;
        QVERIFY(QFile::copy(test::fixturePath(QStringLiteral("platform/fixtures/made_elsewhere.odt")), sb.path(QStringLiteral("trip.odt"))));
        const QByteArray before = sb.readBytes(QStringLiteral("trip.odt"));
        const auto own = WordDocument::readParagraphs(sb.path(QStringLiteral("trip.odt")));
        QVERIFY(own.has_value());
        QCOMPARE(own->first().text(), QStringLiteral("Field trip to the harbour"));
        QCOMPARE(own->at(1).text(), QStringLiteral("Dear parents, the seventh grade visits the harbour on Friday, May 8."));
        QVERIFY(own->at(1).runs.at(1).style.bold && own->at(1).runs.at(3).style.italic);

        WordDocument doc;
        QCOMPARE(doc.fileOpen(sb.path(QStringLiteral("trip.odt"))), 0);
        QVERIFY(std::abs(doc.textWidth() - 481.9) < 0.5); // A4 with 2 cm margins
        doc.endOfDocument();
        doc.font(QStringLiteral("DejaVu Sans Mono"));
        doc.fontSize(10);
        doc.insert(QStringLiteral("SIGNED SLIP\r\n │ Ada Quill │\r\n"));
        doc.insertPageBreak();
        QVERIFY(doc.fileSave());

        const QByteArray after = sb.readBytes(QStringLiteral("trip.odt"));
        const QStringList names = *odf::entryNames(before);
        QCOMPARE(names.size(), 15);
        QCOMPARE(*odf::entryNames(after), names);
        for (const QString& name : names)
            if (name != u"content.xml")
                QVERIFY2(entry(after, name) == entry(before, name), qPrintable(name));
        QCOMPARE(firstEntry(after).name, QByteArray("mimetype"));
        QCOMPARE(firstEntry(after).method, 0);
        const QString oldBody = bodyXml(entry(before, QStringLiteral("content.xml")));
        const QString newBody = bodyXml(entry(after, QStringLiteral("content.xml")));
        QVERIFY(oldBody.contains(QStringLiteral("<table:table ")));
        QVERIFY(newBody.startsWith(oldBody));

        const auto read = WordDocument::readParagraphs(sb.path(QStringLiteral("trip.odt")));
        QVERIFY(read.has_value());
        QCOMPARE(texts(*read), texts(*own) + QStringList({QStringLiteral("SIGNED SLIP"), QStringLiteral(" │ Ada Quill │")}));
        QVERIFY(!read->at(own->size()).pageBreakBefore); // the report follows on the same page
        QCOMPARE(read->last().style().family, QStringLiteral("DejaVu Sans Mono"));
        QCOMPARE(read->last().style().points, 10.0);
    }

    // The document is read again when it is saved: what was done to it meanwhile stays, and a
    // second save adds only what came after the first.
    void extendsTheDocumentAsItIsAtTheSave() {
        Sandbox sb;
        WordDocument doc;
        doc.fileCreate(sb.path(QStringLiteral("d.odt")));
        doc.insert(QStringLiteral("one\r\n"));
        QVERIFY(doc.fileSave());
        WordDocument other;
        QCOMPARE(other.fileOpen(sb.path(QStringLiteral("d.odt"))), 0);
        other.insert(QStringLiteral("edited elsewhere\r\n"));
        QVERIFY(other.fileSave());
        doc.insert(QStringLiteral("two\r\n"));
        QVERIFY(doc.fileSave());
        QVERIFY(doc.fileSave());
        const auto read = WordDocument::readParagraphs(sb.path(QStringLiteral("d.odt")));
        QVERIFY(read.has_value());
        QCOMPARE(texts(*read), (QStringList{QStringLiteral("one"), QStringLiteral("edited elsewhere"), QStringLiteral("two")}));
    }

    // A length in the document's page and in a label sheet's cells reads alike, in every unit
    // the format writes and the "inch" of older documents.
    void lengthsReadAlikeByPageAndLabelSheet_data() {
        QTest::addColumn<QString>("length");
        QTest::addColumn<double>("points");
        QTest::newRow("inch of older documents") << QStringLiteral("1.2inch") << 86.4;
        QTest::newRow("in") << QStringLiteral("1.2in") << 86.4;
        QTest::newRow("cm") << QStringLiteral("2.54cm") << 72.0;
        QTest::newRow("mm") << QStringLiteral("25.4mm") << 72.0;
        QTest::newRow("pc") << QStringLiteral("6pc") << 72.0;
        QTest::newRow("px") << QStringLiteral("96px") << 72.0;
        QTest::newRow("pt") << QStringLiteral("72pt") << 72.0;
        QTest::newRow("no unit") << QStringLiteral("72") << 72.0;
    }
    void lengthsReadAlikeByPageAndLabelSheet() {
        QFETCH(QString, length);
        QFETCH(double, points);
        const QString ns = QStringLiteral(
            "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\" "
            "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
            "xmlns:fo=\"urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0\"");
        const QString styles = QStringLiteral(
            "<office:document-styles %1><office:automatic-styles><style:page-layout style:name=\"pm\"><style:page-layout-properties "
            "fo:page-width=\"612pt\" fo:page-height=\"792pt\" fo:margin-left=\"%2\"/></style:page-layout></office:automatic-styles>"
            "<office:master-styles><style:master-page style:name=\"Standard\" style:page-layout-name=\"pm\"/></office:master-styles>"
            "</office:document-styles>").arg(ns, length);
        const QString content = QStringLiteral(
            "<office:document-content %1><office:automatic-styles>"
            "<style:style style:name=\"C\" style:family=\"table-column\"><style:table-column-properties style:column-width=\"%2\"/></style:style>"
            "<style:style style:name=\"R\" style:family=\"table-row\"><style:table-row-properties style:row-height=\"%2\"/></style:style>"
            "</office:automatic-styles><office:body><office:text><table:table><table:table-column table:style-name=\"C\"/>"
            "<table:table-row table:style-name=\"R\"><table:table-cell><text:p>label</text:p></table:table-cell></table:table-row>"
            "</table:table></office:text></office:body></office:document-content>").arg(ns, length);
        Sandbox sb;
        sb.writeBytes(QStringLiteral("sheet.odt"), *odf::newPackage({{QStringLiteral("mimetype"), "application/vnd.oasis.opendocument.text"},
                                                                     {QStringLiteral("content.xml"), content.toUtf8()},
                                                                     {QStringLiteral("styles.xml"), styles.toUtf8()}}));
        const auto page = WordDocument::readPageLayout(sb.path(QStringLiteral("sheet.odt")));
        const auto printed = WordDocument::readForPrinting(sb.path(QStringLiteral("sheet.odt")));
        QVERIFY(page && printed && printed->size() == 1);
        QCOMPARE(printed->first().table, 0);
        QVERIFY2(std::abs(page->margins.left() - points) < 1e-9, qPrintable(QString::number(page->margins.left())));
        QVERIFY2(std::abs(printed->first().cell.width() - points) < 1e-9, qPrintable(QString::number(printed->first().cell.width())));
        QVERIFY(std::abs(printed->first().cell.height() - points) < 1e-9);
    }

    // A file that is not a text document is reported and left alone.
    // A package is written byte for byte as the files the program has always written (the
    // times of its entries aside): a new one, and one made elsewhere with entries replaced
    // and added.
    void packagesKeepTheirBytes_data() {
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QByteArray>("written");
        QTest::newRow("new package") << "platform/fixtures/every_kind.zip" << odf::newPackage(entriesOfEveryKind()).value_or(QByteArray());
        QFile elsewhere(test::fixturePath(QStringLiteral("platform/fixtures/made_elsewhere.odt")));
        QVERIFY(elsewhere.open(QIODevice::ReadOnly));
        const odf::Entries replaced{{QStringLiteral("content.xml"), longText()}, {QStringLiteral("Pictures/noise.bin"), noise(1000)}};
        QTest::newRow("rewritten package") << "platform/fixtures/made_elsewhere_rewritten.odt"
                                           << odf::rewritePackage(elsewhere.readAll(), replaced).value_or(QByteArray());
    }
    void packagesKeepTheirBytes() {
        QFETCH(QString, expected);
        QFETCH(QByteArray, written);
        QFile f(test::fixturePath(expected));
        QVERIFY(f.open(QIODevice::ReadOnly));
        const auto want = test::zipWithoutTimes(f.readAll());
        const auto got = test::zipWithoutTimes(written);
        QVERIFY(want && got);
        QVERIFY(*got == *want);
        QCOMPARE(odf::readEntry(written, QStringLiteral("content.xml")), longText());
    }

    void notATextDocument_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("no zip") << QByteArray("\xd0\xcf\x11\xe0 binary");
        const QByteArray sheet = "<?xml version=\"1.0\"?><office:document-content "
                                 "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\">"
                                 "<office:body><office:spreadsheet/></office:body></office:document-content>";
        QTest::newRow("a spreadsheet") << *odf::newPackage({{QStringLiteral("mimetype"), "application/vnd.oasis.opendocument.spreadsheet"},
                                                             {QStringLiteral("content.xml"), sheet}});
    }
    void notATextDocument() {
        QFETCH(QByteArray, bytes);
        Sandbox sb;
        sb.writeBytes(QStringLiteral("x.odt"), bytes);
        WordDocument doc;
        QCOMPARE(doc.fileOpen(sb.path(QStringLiteral("x.odt"))), int(WordDocument::NotReadable));
        QVERIFY(!WordDocument::readParagraphs(sb.path(QStringLiteral("x.odt"))).has_value());
        QCOMPARE(sb.readBytes(QStringLiteral("x.odt")), bytes);
    }

    // A new document takes the first number no file holds in any letter case, from the number
    // a run has reached; the documents there stay as they were.
    void newDocumentTakesTheFirstFreeNumber_data() {
        QTest::addColumn<QStringList>("there");
        QTest::addColumn<int>("from");
        QTest::addColumn<QString>("expected");
        QStringList nine;
        for (int i = 1; i <= 9; ++i)
            nine << QStringLiteral("DOCUMENT%1.ODT").arg(i);
        QTest::newRow("empty folder") << QStringList() << 1 << "DOCUMENT1.ODT";
        QTest::newRow("another system's spelling") << QStringList{"document1.odt", "Document2.Odt"} << 1 << "DOCUMENT3.ODT";
        QTest::newRow("a gap among many") << nine + QStringList{"document11.odt", "DOCUMENT12.ODT"} << 1 << "DOCUMENT10.ODT";
        QTest::newRow("many in another spelling") << nine + QStringList{"document10.odt", "Document11.ODT", "DOCUMENT13.ODT"} << 1
                                                  << "DOCUMENT12.ODT";
        QTest::newRow("from where a run is") << nine + QStringList{"document10.odt", "DOCUMENT12.ODT"} << 11 << "DOCUMENT11.ODT";
        QTest::newRow("other files are no documents") << nine + QStringList{"DOCUMENT10.ODT.qmtmp-x", "DOCUMENT10.TXT", "DOCUMENT010.ODT"}
                                                      << 1 << "DOCUMENT10.ODT";
    }
    void newDocumentTakesTheFirstFreeNumber() {
        QFETCH(QStringList, there);
        QFETCH(int, from);
        QFETCH(QString, expected);
        Sandbox sb;
        for (const QString& name : there)
            sb.writeBytes(QStringLiteral("DOCS/") + name, "kept");
        QDir().mkpath(sb.path(QStringLiteral("DOCS")));
        // Alone, and in a run that keeps the folder's listing.
        for (const bool run : {false, true}) {
            std::optional<FolderListingScope> listings;
            if (run)
                listings.emplace();
            int n = from;
            QCOMPARE(QFileInfo(WordDocument::newDocumentName(sb.path(QStringLiteral("DOCS")), n)).fileName(), expected);
            QCOMPARE(n, expected.mid(8).section(u'.', 0, 0).toInt());
            if (from == 1)
                QCOMPARE(QFileInfo(WordDocument::newDocumentName(sb.path(QStringLiteral("DOCS")))).fileName(), expected);
        }
    }

    // A folder of 300 documents and another system's document302.odt: new documents one after
    // another, each on its own as reports take them, read the folder once and take the free
    // numbers in turn; a document another machine takes away leaves its number to the next.
    void newDocumentsInABigFolderReadItOnce() {
        Sandbox sb;
        const QString docs = sb.path(QStringLiteral("DOCS"));
        for (int i = 1; i <= 300; ++i)
            sb.writeBytes(QStringLiteral("DOCS/DOCUMENT%1.ODT").arg(i), "kept");
        sb.writeBytes(QStringLiteral("DOCS/document302.odt"), "theirs");
        const qint64 before = folderReadsSoFar();
        QStringList taken;
        for (int i = 0; i < 3; ++i) {
            const QString path = WordDocument::newDocumentName(docs);
            writeFileWhole(path, "new");
            taken << QFileInfo(path).fileName();
        }
        QCOMPARE(taken, (QStringList{QStringLiteral("DOCUMENT301.ODT"), QStringLiteral("DOCUMENT303.ODT"), QStringLiteral("DOCUMENT304.ODT")}));
        QCOMPARE(folderReadsSoFar() - before, 1);
        QTest::qSleep(30); // a clock tick or more after this program's last change
        QVERIFY(QFile::remove(sb.path(QStringLiteral("DOCS/DOCUMENT7.ODT"))));
        QCOMPARE(QFileInfo(WordDocument::newDocumentName(docs)).fileName(), QStringLiteral("DOCUMENT7.ODT"));
        QCOMPARE(folderReadsSoFar() - before, 2);
        QCOMPARE(sb.readBytes(QStringLiteral("DOCS/document302.odt")), QByteArray("theirs"));
    }
};

QTEST_MAIN(TestWordDocument)
#include "tst_word_document.moc"
