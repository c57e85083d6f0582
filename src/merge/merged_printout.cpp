/*
 * Prints a merged document through the output layer, on the page view or on paper. The output is
 * opened first with the document's paper size and font, then the body is printed into it, and the
 * caller closes it, so several bodies can share one open job. The body walks the paragraphs in
 * order: text outside tables flows line by line, while the paragraphs of a table cell are gathered
 * and drawn in a frame at a computed place. PrintAborted at -1 ends the walk.
 */
#include "merge/merge_screen.h"
#include "output/output_layer.h"
#include "output/print_frame.h"
#include "platform/word_document.h"
#include "shell/globals.h"
#include <QFont>
#include <QFontInfo>

namespace qm {

namespace {
// Paragraphs of one cell are joined by a newline piece, so "A" and "B" become "A", newline, "B",
// with no newline after the last.
QList<FramePiece> framePieces(const QList<WordDocument::PrintParagraph>& cell) {
    QList<FramePiece> out;
    for (qsizetype i = 0; i < cell.size(); ++i) {
        if (i > 0)
            out << FramePiece{QStringLiteral("\n"), {}, {}};
        for (const WordDocument::PrintPiece& piece : cell[i].pieces) {
            if (piece.isPicture())
                out << FramePiece{{}, piece.picture, piece.points};
            else
                out << FramePiece{QString(piece.text).replace(u'\t', QStringLiteral("    ")), {}, {}};
        }
    }
    return out;
}

// Every piece leaves its line open, and the final empty PrintLine closes it. "a\nb" thus prints
// "a+", an empty line end, "b+" and the closing one; a paragraph without pieces gives one blank
// line.
void printFlowing(const WordDocument::PrintParagraph& p) {
    for (const WordDocument::PrintPiece& piece : p.pieces) {
        if (piece.isPicture()) {
            PrintPicture(piece.picture, piece.points);
            continue;
        }
        QString text = piece.text;
        text.replace(u'\t', QStringLiteral("    ")); // the page draws no tab stops
        const QStringList lines = text.split(u'\n');
        for (qsizetype i = 0; i < lines.size(); ++i) {
            if (i > 0)
                PrintLine(QString());
            // "+" keeps the line open for what follows, whatever the text ends with.
            if (!lines[i].isEmpty())
                PrintLine(lines[i] + u'+');
        }
    }
    PrintLine(QString());
}

// The font of the document's first text, or the one the desktop draws in its place, as the
// word processor shows it.
QFont documentFont(const QString& path) {
    // This look stands when the document cannot be read or has no visible text, and fills in for a
    // missing family or a size of zero.
    WordDocument::CharStyle look{QStringLiteral("Times New Roman"), 12, false, false};
    const auto firstText = [&](const QList<WordDocument::Paragraph>& paragraphs) -> std::optional<WordDocument::CharStyle> {
        for (const WordDocument::Paragraph& p : paragraphs)
            for (const WordDocument::Run& r : p.runs)
                if (!r.text.trimmed().isEmpty())
                    return r.style;
        return std::nullopt;
    };
    if (const auto paragraphs = WordDocument::readParagraphs(path))
        if (const auto style = firstText(*paragraphs)) {
            if (!style->family.isEmpty())
                look.family = style->family;
            if (style->points > 0)
                look.points = style->points;
        }
    QFont font(look.family);
    font.setPointSizeF(look.points);
    font.setFamily(QFontInfo(font).family());
    return font;
}

// A picture counts as content, so a paragraph holding only a picture is still printed after a
// table.
bool isBlank(const WordDocument::PrintParagraph& p) {
    for (const WordDocument::PrintPiece& piece : p.pieces)
        if (piece.isPicture() || !piece.text.trimmed().isEmpty())
            return false;
    return true;
}
} // namespace

void openMergedOutput(const QString& path, int device) {
    const WordDocument::PageLayout page = WordDocument::readPageLayout(path).value_or(WordDocument::PageLayout{});
    if (device == DevicePageView)
        ClearPageView();
    // Paper sizes are in points and the output takes inches: 612 by 792 opens as 8.5 by 11.
    OpenOutput(QString(), device, page.paper.width() / 72, page.paper.height() / 72);
    const QFont font = documentFont(path);
    SetOutputFontName(font.family());
    SetOutputFontSize(font.pointSizeF());
}

void printMergedBody(const QString& path) {
    const auto paragraphs = WordDocument::readForPrinting(path);
    const WordDocument::PageLayout page = WordDocument::readPageLayout(path).value_or(WordDocument::PageLayout{});
    if (paragraphs) {
        const QList<WordDocument::PrintParagraph>& all = *paragraphs;
        const double foot = page.paper.height() - page.margins.bottom();
        bool pageFresh = true;  // nothing printed on this page yet
        bool afterTable = false;
        int table = -1;
        double tableTop = 0;    // where the table's first row (on this page) stands on the sheet
        double rowsAbove = 0;   // the height of its rows on earlier pages
        // The index moves inside the body, because one pass may consume several paragraphs of a
        // cell.
        for (qsizetype i = 0; i < all.size() && qep().PrintAborted != -1;) {
            const WordDocument::PrintParagraph& p = all[i];
            if (p.pageBreakBefore) {
                NewOutputPage();
                pageFresh = true;
                if (qep().PrintAborted == -1)
                    break;
            }
            if (p.table < 0) {
                // The paragraph a document needs after a table takes no line of its own.
                if (!(afterTable && isBlank(p)))
                    printFlowing(p);
                // Only the first paragraph after a table can be dropped; a second blank one prints
                // as a line.
                afterTable = false;
                pageFresh = false;
                ++i;
                continue;
            }
            if (p.table != table) {
                table = p.table;
                rowsAbove = 0;
                const auto at = OutputSheetPosition();
                tableTop = pageFresh || !at ? page.margins.top() : at->y();
            }
            // A row that would pass the page's foot goes on at the top of the next page.
            if (tableTop + p.cell.bottom() - rowsAbove > foot + 0.01 && p.cell.top() > rowsAbove) {
                NewOutputPage();
                if (qep().PrintAborted == -1)
                    break;
                tableTop = page.margins.top();
                rowsAbove = p.cell.top();
            }
            QList<WordDocument::PrintParagraph> cell{p};
            // Paragraphs belong to the same cell when table and rectangle match. The loop leaves
            // the index on the first paragraph beyond the cell.
            for (++i; i < all.size() && all[i].table == p.table && all[i].cell == p.cell && !all[i].pageBreakBefore; ++i)
                cell << all[i];
            const QRectF place = p.cell.translated(page.margins.left() + p.tableIndent, tableTop - rowsAbove).marginsRemoved(p.padding);
            PrintInFrame(place, framePieces(cell));
            pageFresh = false;
            afterTable = true;
        }
    }
}

void printMergedDocument(const QString& path, int device) {
    openMergedOutput(path, device);
    printMergedBody(path);
    CloseOutput();
}

} // namespace qm
