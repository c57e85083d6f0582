#pragma once
// The body of a text document held as a tree in memory, for filling placeholders: text found
// in any letter case across the runs it is split into, replaced keeping the look of where it
// began, inline pictures, and the label-sheet steps (copy the clean body, append it again,
// remove table cells). The tree is written back as content.xml.
#include <QByteArray>
#include <QList>
#include <QMarginsF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <memory>
#include <optional>

namespace qm::odf {

class MergeBody {
public:
    // Nothing when the XML is not the content of a text document.
    static std::unique_ptr<MergeBody> parse(const QByteArray& contentXml);
    ~MergeBody();

    // Letter case is not significant; the text may run over several runs of one paragraph.
    bool contains(const QString& text) const;
    // Replaces the first occurrence in the document, or every one (the search going on after
    // what was put in); returns how many.
    int replace(const QString& text, const QString& value, bool every);
    // Replaces with an inline picture: the package entry named, its size in points.
    int replaceWithFrame(const QString& text, const QString& entryName, QSizeF points, bool every);

    void keepClean();        // the body as it is now, to append later
    void appendClean();      // a copy of it at the end of the body
    // Removes each table cell holding the text (rows and tables left empty go too); the count.
    int removeCellsHolding(const QString& text);
    // The body's paragraphs become the content of every cell of a rows by columns table; with a
    // label size (points), the cells take exactly that size.
    void wrapInTable(int rows, int columns, const QString& tableName, QSizeF label = {});

    QByteArray write() const;

    // The body as a printout lays it out: each paragraph in document order (table cells' too),
    // its text and its pictures in the order they stand.
    struct PrintPiece {
        QString text;         // a line break stays "\n"
        QString pictureEntry; // a picture: its package entry, and its size in points
        QSizeF points;
    };
    struct PrintParagraph {
        QList<PrintPiece> pieces;
        bool pageBreakBefore = false; // its own style, or that of the table it opens, starts a page
        // In a table of a fixed size (every row of an exact height, every column of a set
        // width), as label stock is: the table (counted from 0 in document order), the cell's
        // rectangle in points from the table's top-left corner, the cell's padding and the
        // table's indent from the left margin. Table -1: the paragraph flows.
        int table = -1;
        QRectF cell;
        QMarginsF padding;
        double tableIndent = 0;
    };
    QList<PrintParagraph> printParagraphs() const;

private:
    MergeBody();
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace qm::odf
