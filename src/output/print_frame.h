#pragma once
// Printing into a rectangle of the sheet, as a word processor fills a table cell of a fixed size
// (a label on its stock): the one call the page view and paper share for it.
#include <QImage>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <optional>

namespace qm {

struct FramePiece {
    QString text;  // "\n" ends a line
    QImage picture;
    QSizeF points; // a picture's size; empty for text
};

// Where the print position stands on the sheet, in points from its top-left corner; nothing
// unless the run prints to the page view or paper.
std::optional<QPointF> OutputSheetPosition();

// The pieces placed in a rectangle of the sheet (points from its top-left corner): lines wrap at
// its width, pictures stand inline, and whatever would pass its foot is left out. The page view
// and paper draw it alike; the devices of text get its text as lines. The print position then
// goes on at the left edge below the rectangle (or stays, when it is lower already).
void PrintInFrame(const QRectF& onSheet, const QList<FramePiece>& pieces);

} // namespace qm
