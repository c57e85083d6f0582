#include "output/page_renderer.h"
#include <QPaintDevice>

namespace qm {

PageSink::~PageSink() = default;

void PageRenderer::setSink(PageSink* sink) {
    m_sink = sink;
    m_metrics.reset();
}

void PageRenderer::setFontName(const QString& family) {
    if (family == m_family)
        return;
    m_family = family;
    m_metrics.reset();
}

void PageRenderer::setFontSize(double points) {
    if (points <= 0 || points == m_size)
        return;
    m_size = points;
    m_metrics.reset();
}

QFont PageRenderer::font() const {
    QFont f(m_family);
    f.setPointSizeF(m_size);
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
    metrics();
    return units * 72.0 / m_dpi;
}

double PageRenderer::lineHeight() const { return toPoints(metrics().lineSpacing()); }
double PageRenderer::averageCharWidth() const { return toPoints(metrics().averageCharWidth()); }
double PageRenderer::textWidth(const QString& text) const { return toPoints(metrics().horizontalAdvance(text)); }

void PageRenderer::print(const QString& text, bool end) {
    if (!text.isEmpty()) {
        if (m_sink)
            m_sink->drawText(QPointF(m_x, m_y), text, font());
        m_x += textWidth(text);
    }
    if (end)
        lineEnd();
}

void PageRenderer::lineEnd() {
    m_y += lineHeight();
    m_x = 0;
}

void PageRenderer::tabTo(int column) {
    const double target = qMax(0, column - 1) * averageCharWidth();
    if (m_x > target + 1e-6)
        lineEnd();
    m_x = target;
}

void PageRenderer::newPage() {
    if (m_sink)
        m_sink->newPage();
    home();
}

} // namespace qm
