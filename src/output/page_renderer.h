#pragma once
// One page renderer for paper and the page view: a print position in points from the top left
// of the printable area, the font metrics of the device, line ends by the font's line height and
// character columns by its average character width. A fixed-pitch font is drawn narrowed just
// enough for a report's 80 columns (or a row of labels' columns) to fit the printable width,
// whatever the paper; its size, and so its line height, stay as set.
#include <QFont>
#include <QFontMetricsF>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <optional>

class QImage;
class QPaintDevice;

namespace qm {

// Where the renderer's text goes.
class PageSink {
public:
    virtual ~PageSink();
    // The device whose font metrics lay the page out.
    virtual const QPaintDevice* metricsDevice() const = 0;
    // Draws text with the top of its line at pos (points).
    virtual void drawText(const QPointF& pos, const QString& text, const QFont& font) = 0;
    virtual void newPage() = 0;
    // Draws a picture into the rectangle (points); a device that shows only text leaves it out.
    virtual void drawImage(const QRectF& rect, const QImage& image);
    // The width a line may take, in points.
    virtual double printableWidth() const = 0;
    // Where the sink's top-left corner lies on the sheet, in points (a printer's unprintable edge).
    virtual QPointF sheetOrigin() const;
};

class PageRenderer {
public:
    // The width of the reports' lines, in characters.
    static constexpr int kReportColumns = 80;

    // The characters a line may hold (rows of labels side by side: more than a report's): a
    // fixed-pitch font, or any font for such rows, narrows until that many fit the width.
    void setColumns(int columns);
    int columns() const { return m_columns; }

    void setSink(PageSink* sink);
    PageSink* sink() const { return m_sink; }

    void setFontName(const QString& family);
    void setFontSize(double points);
    QString fontName() const { return m_family; }
    double fontSize() const { return m_size; }
    QFont font() const;

    // Print position in points.
    double x() const { return m_x; }
    double y() const { return m_y; }
    void setY(double y) { m_y = y; }
    void home() { m_x = 0; m_y = 0; m_rowHeight = 0; }

    // Prints text at the position; a line end moves to the start of the next line.
    void print(const QString& text, bool lineEnd);
    void lineEnd();
    // An inline picture at the print position, its top at the line's top: the print position
    // moves past it and the line grows to its height.
    void printPicture(const QImage& image, const QSizeF& points);
    // Character column (1 = the left edge); a position already beyond it goes to the next line.
    void tabTo(int column);
    void newPage();
    // The text as the lines it takes within the printable width: the first from the print
    // position, the others from the left edge, indented by the text's own leading blanks and
    // broken after a word where one ends in reach. A text that fits (blanks at its end aside)
    // is one line.
    QStringList wrapped(const QString& text) const;

    // A frame inside the page (in the sink's points): until it is cleared (an empty rectangle),
    // the print position counts from its top-left corner, lines wrap at its width and whatever
    // would pass its foot is left out.
    void setFrame(const QRectF& frame);
    bool inFrame() const { return !m_frame.isEmpty(); }

    double lineHeight() const;
    // Preprinted forms laid out in lines of the old printers: a fixed step between lines
    // (points); 0 steps by the font's line height.
    void setLineStep(double points) { m_lineStep = points; }
    double lineStep() const { return m_lineStep; }
    double averageCharWidth() const;
    double textWidth(const QString& text) const;

private:
    const QFontMetricsF& metrics() const;
    double toPoints(double deviceUnits) const;
    int stretch() const; // percent
    PageSink* m_sink = nullptr;
    int m_columns = kReportColumns;
    QString m_family = QStringLiteral("Arial");
    double m_size = 10;
    double m_lineStep = 0;
    double m_x = 0;
    double m_y = 0;
    double m_rowHeight = 0; // the tallest picture on the open line
    QRectF m_frame;
    mutable std::optional<QFontMetricsF> m_metrics;
    mutable double m_dpi = 72;
    mutable int m_stretch = 0; // 0: not yet worked out for this font and sink
};

} // namespace qm
