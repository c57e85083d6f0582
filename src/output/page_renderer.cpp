/*
 * Turns print calls into positioned draw calls on a sink, keeping a running position in points
 * that printing moves on. Font metrics and the stretch are worked out on first need and kept;
 * changing the sink, font name, size or columns drops both, so the next measurement starts afresh.
 * A frame shifts the origin and leaves out what would pass its foot, though the position still
 * advances. Wrapping only measures and splits: it starts from the current position, so it has to
 * be asked before the text is printed.
 */
#include "output/page_renderer.h"
#include <QFontInfo>
#include <QImage>
#include <QPaintDevice>
#include <QRectF>
#include <algorithm>
#include <cmath>

namespace qm {

PageSink::~PageSink() = default;
void PageSink::drawImage(const QRectF&, const QImage&) {}
QPointF PageSink::sheetOrigin() const { return {}; }

void PageRenderer::setFrame(const QRectF& frame) {
    // Any empty rectangle becomes the null one, whose corner is (0, 0): drawing adds that corner
    // even without a frame.
    m_frame = frame.isEmpty() ? QRectF() : frame;
    m_x = 0;
    m_y = 0;
    m_rowHeight = 0;
}

void PageRenderer::setSink(PageSink* sink) {
    m_sink = sink;
    m_metrics.reset();
    m_stretch = 0;
}

void PageRenderer::setFontName(const QString& family) {
    if (family == m_family)
        return;
    m_family = family;
    m_metrics.reset();
    m_stretch = 0;
}

void PageRenderer::setFontSize(double points) {
    if (points <= 0 || points == m_size)
        return;
    m_size = points;
    m_metrics.reset();
    m_stretch = 0;
}

void PageRenderer::setColumns(int columns) {
    columns = std::max(columns, int(kReportColumns));
    if (columns == m_columns)
        return;
    m_columns = columns;
    m_metrics.reset();
    m_stretch = 0;
}

int PageRenderer::stretch() const {
    if (m_stretch > 0)
        return m_stretch;
    // Set before measuring, and measured with metrics of its own: metrics() comes back here
    // through font() and would keep the font at its full width.
    m_stretch = 100;
    QFont f(m_family);
    f.setPointSizeF(m_size);
    const double limit = m_sink ? m_sink->printableWidth() : 0;
    const bool labelRows = m_columns > kReportColumns;
    if (limit <= 0 || (!labelRows && !QFontInfo(f).fixedPitch()))
        return m_stretch;
    const QPaintDevice* d = m_sink->metricsDevice();
    const QString columns(m_columns, u'0');
    auto width = [&](int stretch) {
        f.setStretch(stretch);
        return QFontMetricsF(f, d).horizontalAdvance(columns) * 72.0 / (d ? d->logicalDpiX() : 72);
    };
    const double full = width(100);
    if (full <= limit)
        return m_stretch;
    // Narrowed, not made smaller: the glyphs keep their height, so box lines still meet.
    // A report is kept readable; a row of labels must fit, or its end would wrap into a
    // neighbour's label.
    const int least = labelRows ? 1 : 50;
    // A first guess by proportion: 540 points for a full width of 600 gives 90. A font's width
    // need not follow its stretch exactly, so the loop then measures and takes off one percent at
    // a time.
    int stretch = std::max(1, int(std::floor(100 * limit / full)));
    while (stretch > least && width(stretch) > limit)
        --stretch;
    m_stretch = stretch;
    return m_stretch;
}

QFont PageRenderer::font() const {
    QFont f(m_family);
    f.setPointSizeF(m_size);
    if (stretch() != 100)
        f.setStretch(stretch());
    return f;
}

const QFontMetricsF& PageRenderer::metrics() const {
    if (!m_metrics) {
        const QPaintDevice* d = m_sink ? m_sink->metricsDevice() : nullptr;
        m_dpi = d ? d->logicalDpiY() : 72;
        m_metrics.emplace(font(), d);
    }
    return *m_metrics;
}

double PageRenderer::toPoints(double units) const {
    // Called for its side effect: m_dpi is set only when the metrics are built, and has to belong
    // to the same device.
    metrics();
    return units * 72.0 / m_dpi;
}

double PageRenderer::lineHeight() const { return toPoints(metrics().lineSpacing()); }
double PageRenderer::averageCharWidth() const { return toPoints(metrics().averageCharWidth()); }
double PageRenderer::textWidth(const QString& text) const { return toPoints(metrics().horizontalAdvance(text)); }

void PageRenderer::print(const QString& text, bool end) {
    if (!text.isEmpty()) {
        // The 0.01 absorbs rounding: with 12-point lines, a frame 72 high still takes the sixth
        // line, at 60.
        if (m_sink && (!inFrame() || m_y + lineHeight() <= m_frame.height() + 0.01))
            m_sink->drawText(m_frame.topLeft() + QPointF(m_x, m_y), text, font());
        m_x += textWidth(text);
    }
    if (end)
        lineEnd();
}

void PageRenderer::lineEnd() {
    // A picture of 40 points on a line with a step of 24 moves the next line down by 40.
    m_y += std::max(m_rowHeight, m_lineStep > 0 ? m_lineStep : lineHeight());
    m_x = 0;
    m_rowHeight = 0;
}

void PageRenderer::printPicture(const QImage& image, const QSizeF& points) {
    if (m_sink && (!inFrame() || m_y + points.height() <= m_frame.height() + 0.01))
        m_sink->drawImage(QRectF(m_frame.topLeft() + QPointF(m_x, m_y), points), image);
    m_x += points.width();
    m_rowHeight = std::max(m_rowHeight, points.height());
}

void PageRenderer::tabTo(int column) {
    const double target = qMax(0, column - 1) * averageCharWidth();
    // The tolerance keeps a position that has reached the column, but for rounding, on its line.
    if (m_x > target + 1e-6)
        lineEnd();
    m_x = target;
}

QStringList PageRenderer::wrapped(const QString& text) const {
    const double limit = inFrame() ? m_frame.width() : m_sink ? m_sink->printableWidth() : 0;
    auto fits = [&](double x, const QString& t) {
        qsizetype n = t.size();
        while (n > 0 && t[n - 1] == u' ')
            --n;
        return x + textWidth(t.left(n)) <= limit + 0.01;
    };
    if (limit <= 0 || fits(m_x, text))
        return {text};
    qsizetype lead = 0;
    while (lead < text.size() && text[lead] == u' ')
        ++lead;
    QString indent = text.left(lead);
    // An indent of more than half the width is dropped, so further lines keep at least half for
    // their text.
    if (textWidth(indent) > limit / 2)
        indent.clear();
    QStringList out;
    QString rest = text;
    double x = m_x;
    qsizetype keep = lead; // blanks at the start that are the line's own indent
    while (!fits(x, rest)) {
        qsizetype n = 0; // the characters that fit
        while (n < rest.size() && x + textWidth(rest.left(n + 1)) <= limit + 0.01)
            ++n;
        if (n == 0 && x > 0) {
            out << QString(); // nothing fits after what the line holds: on to the next line
            x = 0;
            continue;
        }
        // At least one character is taken, even one wider than the line.
        n = std::max<qsizetype>(n, 1);
        // The search includes the first character that does not fit, so a word ending right at the
        // edge stays whole: with five fitting, "ab cd ef" gives "ab cd" and "ef"; with four, "ab"
        // and "cd ef". A blank inside the indent is no place to break.
        const qsizetype blank = rest.lastIndexOf(u' ', n);
        qsizetype cut = n, next = n;
        if (blank > keep && blank <= n) {
            cut = blank;
            next = blank;
            while (cut > keep && rest[cut - 1] == u' ')
                --cut;
            while (next < rest.size() && rest[next] == u' ')
                ++next;
        }
        out << rest.left(cut);
        rest = indent + rest.mid(next);
        keep = indent.size();
        x = 0;
    }
    out << rest;
    return out;
}

void PageRenderer::newPage() {
    if (m_sink)
        m_sink->newPage();
    home();
}

} // namespace qm
