/*
 * Paints the tail of a run's output by hand, in a fixed-width font. appendLine and clear change
 * the stored lines and ask for a repaint, and paintEvent works out afresh which of them fit the
 * current height. Capacity, size hints and painting all measure by the font's line spacing, so
 * they must keep using the same metrics.
 */
#include "shell/progress_panel.h"
#include <QFontDatabase>
#include <QPainter>

namespace qm {

// Zero or a negative count becomes 1, so capacity() is at least 1 and a line just appended is
// never dropped.
ProgressPanel::ProgressPanel(int lines, QWidget* parent) : QFrame(parent), m_designLines(std::max(1, lines)) {
    setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    setBackgroundRole(QPalette::Base);
    setForegroundRole(QPalette::Text);
    setAutoFillBackground(true);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

int ProgressPanel::capacity() const {
    const int step = std::max(1, fontMetrics().lineSpacing());
    return std::max(m_designLines, contentsRect().height() / step);
}

void ProgressPanel::appendLine(const QString& text) {
    m_lines.append(text);
    const int keep = capacity();
    // A loop, since a panel made lower since the last append may have several lines too many.
    while (m_lines.size() > keep)
        m_lines.removeFirst();
    update(); // painted once when events next run, however many lines came before
}

void ProgressPanel::clear() {
    m_lines.clear();
    update();
}

QSize ProgressPanel::sizeHint() const {
    const QFontMetrics fm = fontMetrics();
    const int frame = 2 * frameWidth();
    // The 8 and 4 match the insets in paintEvent: 10 lines of 16 pixels leave exactly 160 to paint
    // in.
    return {fm.horizontalAdvance(QLatin1Char('x')) * 60 + frame + 8, fm.lineSpacing() * m_designLines + frame + 4};
}

QSize ProgressPanel::minimumSizeHint() const {
    return {fontMetrics().horizontalAdvance(QLatin1Char('x')) * 20, sizeHint().height()};
}

void ProgressPanel::paintEvent(QPaintEvent* event) {
    QFrame::paintEvent(event);
    QPainter p(this);
    const QRect area = contentsRect().adjusted(4, 2, -4, -2);
    p.setClipRect(area);
    const QFontMetrics fm = fontMetrics();
    // From the top, the last lines printed that fit.
    const int fit = std::max(1, area.height() / std::max(1, fm.lineSpacing()));
    // With 10 lines kept and room for 6, painting starts at index 4.
    const qsizetype first = std::max<qsizetype>(0, m_lines.size() - fit);
    // drawText takes the baseline, not the top of the letters.
    int y = area.top() + fm.ascent();
    for (qsizetype i = first; i < m_lines.size(); ++i, y += fm.lineSpacing())
        p.drawText(area.left(), y, m_lines.at(i));
}

} // namespace qm
