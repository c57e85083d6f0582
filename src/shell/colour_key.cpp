/*
 * Paints a patch of colour under chosen words of a label, measuring the label's current text and
 * font at each paint, so the label must live as long as this widget is painted.
 */
#include "shell/colour_key.h"
#include <QLabel>
#include <QPainter>

namespace qm {

ColourKey::ColourKey(QLabel* caption, QList<QPair<QString, QColor>> patches, QWidget* parent)
    : QWidget(parent), m_caption(caption), m_patches(std::move(patches)) {
    setFixedHeight(14);
}

QSize ColourKey::sizeHint() const { return {m_caption->sizeHint().width(), 14}; }

void ColourKey::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QFontMetrics fm(m_caption->font());
    const QString text = m_caption->text();
    qsizetype from = 0;
    for (const auto& [word, colour] : m_patches) {
        const qsizetype at = text.indexOf(word, from);
        if (at < 0)
            continue;
        // A word listed twice finds its second place this way; a missing word leaves the start
        // alone.
        from = at + word.size();
        const int x = fm.horizontalAdvance(text.left(at));
        p.fillRect(QRect(x, 1, fm.horizontalAdvance(word), height() - 2), colour);
        p.setPen(Qt::black);
        p.drawRect(QRect(x, 1, fm.horizontalAdvance(word) - 1, height() - 3));
    }
}

} // namespace qm
