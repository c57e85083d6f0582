#pragma once
// The word processor's stand-in: an OpenDocument text file (.odt), read and extended
// in-process. It offers the commands the output device and the merge use (open, create, go to
// the end, font, insert, page break) and a paragraph interface for the screens that build
// documents themselves.
//
// What a run writes is added after what the document holds, as paragraphs of its own: the
// package is rewritten with its content.xml extended (the new paragraphs, the styles and font
// declarations they need) and every other entry copied byte for byte, so a document made in
// another word processor keeps its styles, tables and pictures. The file is read again when it
// is saved, so changes made to it meanwhile are kept too.
//
// Paragraphs keep their blanks as typed (leading and repeated blanks are written the way the
// format keeps them) and their tabs; a fixed-pitch font is declared as one, so a machine that
// lacks it substitutes another fixed-pitch font. A new document gets the page it is given.
//
// A document can also be filled: opened whole into memory (its file is never written), text in
// it replaced wherever it stands, whatever its letter case and however its runs split it,
// pictures put inline, label sheets copied and trimmed, and the result saved as a new file.
#include <QImage>
#include <QList>
#include <QMarginsF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <memory>
#include <optional>

namespace qm {

namespace odf {
class MergeBody;
}

class WordDocument {
public:
    // Error numbers of fileOpen, as the old word processor gave them.
    static constexpr int FileNotFound = 78; // the document does not exist: create it
    static constexpr int NotReadable = 75;  // it exists but cannot be read as a text document
    static constexpr int NotAPicture = 1286; // a picture file that holds no picture

    // How a run of text looks. An empty family or a size of 0 leaves the document's own.
    struct CharStyle {
        QString family;
        double points = 0;
        bool bold = false;
        bool italic = false;
        bool operator==(const CharStyle&) const = default;
    };
    struct Run {
        QString text; // tabs stay tabs; no line ends
        CharStyle style;
    };
    struct Paragraph {
        QList<Run> runs;
        bool pageBreakBefore = false;
        // Where its tabs go, in points from its start, ascending (none: the document's own).
        QList<double> tabStops;
        QString text() const;
        // The look of its first run (or the one it was made with, when it is empty).
        CharStyle style() const;
        // Adds text in a look: to the last run when it has that look.
        void append(const QString& text, const CharStyle& look);
    };
    // A page in points: the paper and its margins.
    struct PageLayout {
        QSizeF paper{612, 792};
        QMarginsF margins{18, 18, 18, 18};
        double textWidth() const { return paper.width() - margins.left() - margins.right(); }
    };

    WordDocument();
    ~WordDocument();
    WordDocument(const WordDocument&) = delete;
    WordDocument& operator=(const WordDocument&) = delete;

    // --- The commands ---------------------------------------------------------------------
    void appShow();                          // show the document on the desktop once it is saved
    int fileOpen(const QString& path);       // 0 when opened; FileNotFound; NotReadable
    void fileCreate(const QString& path);    // a new, empty document of that name
    // A new, empty document to be saved as prefix + n + suffix in the folder, n the first number
    // whose name is free there; its first save claims the name (or the next free one, where
    // another machine took it meanwhile): path() tells it.
    void fileCreateNumbered(const QString& folder, const QString& prefix = QStringLiteral("DOCUMENT"),
                            const QString& suffix = QStringLiteral(".ODT"));
    void fileNewDefault();                   // a new document without a name
    void endOfDocument();                    // QepError when no document is open
    void font(const QString& family);        // the font of what follows
    void fontSize(double points);
    void insert(const QString& text);        // CR LF (or LF) ends a paragraph; tab stays a tab
    void insertPageBreak();
    // A tab stop of the paragraph being written, in points from its start.
    void addTabStop(double points);
    // The look of what is inserted next.
    const CharStyle& currentStyle() const { return m_style; }
    // Writes the document to its file; false when it cannot be written or has no name.
    bool fileSave();
    bool fileSaveAs(const QString& path);
    void fileClose();                        // drops what was added without saving

    // --- Paragraphs -----------------------------------------------------------------------
    // Adds a whole paragraph after what the document holds (and after the commands' text).
    void appendParagraph(const Paragraph& paragraph);
    // The page a new document is made with (fileCreate, fileNewDefault).
    void setNewPageLayout(const PageLayout& page);
    // The width between the margins of the open document's page, in points (a document with no
    // page of its own: the one new documents get).
    double textWidth() const;

    bool isOpen() const;
    QString path() const;
    // The text: paragraphs joined by "\n"; a paragraph that starts a page begins with "\f".
    QString text() const;
    // Shows the saved document with the desktop's word processor (when appShow was given).
    bool showOnDesktop() const;
    // Tests turn the desktop off, so that no program is started.
    static void setDesktopEnabled(bool on);

    // --- Filling a document ---------------------------------------------------------------
    // Opens a document to be filled: 0, FileNotFound or NotReadable (an old binary document
    // too). The file is only read.
    int openToFill(const QString& path);
    // Letter case is not significant; a text split over runs of one paragraph is found.
    bool fillContains(const QString& text) const;
    // The first occurrence from the start, or every one; what replaces it takes the look of
    // where it began. Returns how many were replaced.
    int fillReplace(const QString& text, const QString& value, bool every);
    // An inline picture from the file, sized in points, or at its own size when none is given.
    // NotAPicture when the file holds no picture (nothing is replaced), else 0; replaced counts.
    int fillReplaceWithPicture(const QString& text, const QString& pictureFile, std::optional<QSizeF> points, bool every,
                               int* replaced = nullptr);
    void fillKeepClean();    // the document as it is now, kept to be appended again
    void fillAppendClean();  // a copy of what was kept at the end
    // Removes every table cell holding the text; rows and tables left empty go too.
    int fillDeleteCellsHolding(const QString& text);
    // The document's paragraphs become every cell of a table: a sheet of labels, each label of
    // the same size, the sheet filling the page between its margins.
    void fillMakeLabelSheet(int rows, int columns);
    // Writes the filled document as a new file (through a temporary file); false when it
    // cannot be written.
    bool fillSaveAs(const QString& path);
    // Writes it as a new "DOCUMENTn.ODT" in the folder, claiming the first free name from n on
    // (n is left at its number); its path, or empty when it cannot be written.
    QString fillSaveAsNewDocument(const QString& folder, int& n);
    // An old binary word-processor document (by its first bytes or its ".doc" name).
    static bool isOldBinaryDocument(const QString& path);
    // "DOCUMENTn.ODT" in the folder, the first n whose file does not exist yet in any letter case.
    static QString newDocumentName(const QString& folder);
    // The same, trying from n on; n is left at the number given, so a run that writes many
    // documents does not look at its own again.
    static QString newDocumentName(const QString& folder, int& n);

    // The body paragraphs of an OpenDocument text file as the format reads them (white space
    // collapsed, "text:s" and "text:tab" expanded), with the look of each run; nothing when it
    // is not one.
    static std::optional<QList<Paragraph>> readParagraphs(const QString& path);

    // A document as a printout shows it: each paragraph (table cells' too) as pieces of text,
    // a line break as "\n", and the pictures it holds at their size in points; a picture whose
    // bytes are missing or unreadable is a null image of that size. Nothing when it is no text
    // document.
    struct PrintPiece {
        QString text;
        QImage picture;
        QSizeF points; // of the picture
        bool isPicture() const { return !points.isEmpty(); }
    };
    struct PrintParagraph {
        QList<PrintPiece> pieces;
        bool pageBreakBefore = false;
        // In a table of a fixed size (a label sheet): the table (from 0, in document order),
        // its cell in points from the table's top-left corner, the cell's padding and the
        // table's indent from the left margin. Table -1: the paragraph flows.
        int table = -1;
        QRectF cell;
        QMarginsF padding;
        double tableIndent = 0;
    };
    static std::optional<QList<PrintParagraph>> readForPrinting(const QString& path);
    // The page of a text document's standard master page; nothing when it gives none.
    static std::optional<PageLayout> readPageLayout(const QString& path);

private:
    void startEmpty();
    Paragraph& cursorParagraph();
    void requireOpen() const;

    QList<Paragraph> m_existing; // what the document held when it was opened
    QList<Paragraph> m_added;    // what was added since; the last is the cursor's paragraph
    PageLayout m_newPage;
    std::optional<PageLayout> m_page; // the open document's own page
    CharStyle m_style;           // the look of what is inserted next
    QString m_path;
    QString m_source;            // the file the document extends; empty for a new one
    bool m_open = false;
    bool m_show = false;
    bool m_cursorOpen = false;   // the last added paragraph takes what is inserted next
    bool m_existingBreakAfter = false; // the document's text ends with a page break
    struct Numbered {
        QString folder, prefix, suffix;
        int n = 1;
    };
    std::optional<Numbered> m_numbered; // a new document whose name its first save claims
    bool m_claimName = false;           // a new document under a name given: its first save claims it
    std::optional<QByteArray> fillPackage() const;
    struct Fill;
    Fill& fill() const; // QepError when no document is open to be filled
    std::unique_ptr<Fill> m_fill; // the document being filled
};

} // namespace qm
