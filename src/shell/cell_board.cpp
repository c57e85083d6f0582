#include "shell/cell_board.h"
#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPaintEvent>
#include <QStyle>
#include <QStyleOptionFrame>

namespace qm {

namespace {
// The colour group a widget in this state paints with.
QPalette::ColorGroup groupFor(const QWidget* board, bool enabled) {
    if (!enabled || !board->isEnabled())
        return QPalette::Disabled;
    return board->isActiveWindow() ? QPalette::Active : QPalette::Inactive;
}
} // namespace

CellBoard::CellBoard(QWidget* parent) : QWidget(parent) {
    // In the focus chain so that Tab from the widget before it reaches the first box; it never
    // keeps the focus itself.
    setFocusPolicy(Qt::TabFocus);
    setMouseTracking(true);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

CellBoard::~CellBoard() = default;

int CellBoard::addCell(Kind kind, const QRect& r, const QString& name) {
    Cell c;
    c.kind = kind;
    c.rect = r;
    c.name = name;
    m_cells.push_back(std::move(c));
    m_bounds = m_bounds.united(r);
    updateGeometry();
    return int(m_cells.size()) - 1;
}

QWidget* CellBoard::widget(int k) {
    Cell& c = cell(k);
    if (c.made)
        return c.made;
    QWidget* w = nullptr;
    if (c.kind == Kind::Box) {
        auto* e = new QLineEdit(this);
        e->setMaxLength(c.maxLength);
        e->setText(c.text);
        w = e;
    } else {
        w = new QLabel(c.text, this);
    }
    if (c.alignment) {
        if (c.kind == Kind::Box)
            static_cast<QLineEdit*>(w)->setAlignment(c.alignment);
        else
            static_cast<QLabel*>(w)->setAlignment(c.alignment);
    }
    c.made = w;
    m_madeIndex.insert(w, k);
    w->setObjectName(c.name);
    if (c.ownFont)
        w->setFont(c.font);
    if (c.ownPalette)
        w->setPalette(c.palette);
    w->setEnabled(c.enabled);
    if (c.filled)
        w->setAutoFillBackground(true);
    w->setGeometry(c.rect);
    if (c.kind == Kind::Box) {
        w->installEventFilter(this);
        QWidget* before = this;
        for (int j = k - 1; j >= 0; --j)
            if (cell(j).made && cell(j).kind == Kind::Box) {
                before = cell(j).made;
                break;
            }
        QWidget::setTabOrder(before, w);
    }
    if (m_maker)
        m_maker(k, w);
    w->setVisible(c.shown);
    update(c.rect);
    return w;
}

int CellBoard::indexOf(const QObject* w) const {
    const int k = m_madeIndex.value(w, -1);
    return k >= 0 && cell(k).made == w ? k : -1;
}

QString CellBoard::text(int k) const {
    const Cell& c = cell(k);
    if (!c.made)
        return c.text;
    if (c.kind == Kind::Box)
        return static_cast<QLineEdit*>(c.made.data())->text();
    return static_cast<QLabel*>(c.made.data())->text();
}

void CellBoard::setText(int k, const QString& text) {
    Cell& c = cell(k);
    if (c.made) {
        if (c.kind == Kind::Box)
            static_cast<QLineEdit*>(c.made.data())->setText(text);
        else
            static_cast<QLabel*>(c.made.data())->setText(text);
        return;
    }
    const QString now = c.kind == Kind::Box ? text.left(c.maxLength) : text;
    if (now == c.text)
        return;
    c.text = now;
    if (c.shown)
        update(c.rect);
}

QPalette CellBoard::cellPalette(int k) const {
    const Cell& c = cell(k);
    if (c.made)
        return c.made->palette();
    return c.ownPalette ? c.palette.resolve(palette()) : palette();
}

void CellBoard::setCellPalette(int k, const QPalette& pal) {
    Cell& c = cell(k);
    if (c.made) {
        c.made->setPalette(pal);
        return;
    }
    c.palette = pal;
    c.ownPalette = true;
    if (c.shown)
        update(c.rect);
}

void CellBoard::setCellFont(int k, const QFont& font) {
    Cell& c = cell(k);
    if (c.made) {
        c.made->setFont(font);
        return;
    }
    c.font = font;
    c.ownFont = true;
    if (c.shown)
        update(c.rect);
}

bool CellBoard::isCellShown(int k) const {
    const Cell& c = cell(k);
    return c.made ? !c.made->isHidden() : c.shown;
}

void CellBoard::setCellShown(int k, bool shown) {
    Cell& c = cell(k);
    if (c.made) {
        c.shown = shown;
        c.made->setVisible(shown);
        return;
    }
    if (c.shown == shown)
        return;
    c.shown = shown;
    update(c.rect);
}

bool CellBoard::isCellEnabled(int k) const {
    const Cell& c = cell(k);
    return c.made ? c.made->isEnabledTo(this) : c.enabled;
}

void CellBoard::setCellEnabled(int k, bool enabled) {
    Cell& c = cell(k);
    if (c.made) {
        c.enabled = enabled;
        c.made->setEnabled(enabled);
        return;
    }
    if (c.enabled == enabled)
        return;
    c.enabled = enabled;
    if (c.shown)
        update(c.rect);
}

void CellBoard::setCellMaxLength(int k, int length) {
    Cell& c = cell(k);
    c.maxLength = length;
    if (c.made)
        static_cast<QLineEdit*>(c.made.data())->setMaxLength(length);
    else
        c.text.truncate(length);
}

void CellBoard::setCellAlignment(int k, Qt::Alignment alignment) {
    Cell& c = cell(k);
    c.alignment = alignment;
    if (c.made) {
        if (c.kind == Kind::Box)
            static_cast<QLineEdit*>(c.made.data())->setAlignment(alignment);
        else
            static_cast<QLabel*>(c.made.data())->setAlignment(alignment);
    } else if (c.shown) {
        update(c.rect);
    }
}

void CellBoard::setCellFilled(int k, bool filled) {
    Cell& c = cell(k);
    c.filled = filled;
    if (c.made)
        c.made->setAutoFillBackground(filled);
    else if (c.shown)
        update(c.rect);
}

QSize CellBoard::boxSizeHint(const QFont& font) const {
    QLineEdit probe;
    probe.setStyle(style());
    probe.setFont(font.resolve(this->font()));
    return probe.sizeHint();
}

QSize CellBoard::labelSizeHint(const QFont& font, const QString& text) const {
    QLabel probe(text);
    probe.setStyle(style());
    probe.setFont(font.resolve(this->font()));
    return probe.sizeHint();
}

QSize CellBoard::sizeHint() const { return m_cells.empty() ? QSize(0, 0) : QSize(m_bounds.right() + 1, m_bounds.bottom() + 1); }

int CellBoard::cellAt(const QPoint& p) const {
    for (int k = 0; k < count(); ++k)
        if (cell(k).shown && cell(k).rect.contains(p))
            return k;
    return -1;
}

bool CellBoard::takesFocus(int k) const {
    const Cell& c = cell(k);
    return c.kind == Kind::Box && isCellShown(k) && isCellEnabled(k);
}

// The look of the line edit the cell becomes: its panel from the style, its text where the
// line edit places an unfocused text (after its margins, centred in height, the start of a
// text too long for it scrolled out of view as the cursor at its end leaves it).
void CellBoard::paintBox(QPainter& p, const Cell& c) {
    const bool enabled = c.enabled && isEnabled();
    QPalette pal = c.ownPalette ? c.palette.resolve(palette()) : palette();
    pal.setCurrentColorGroup(groupFor(this, c.enabled));
    const QFont font = c.ownFont ? c.font.resolve(this->font()) : this->font();

    QStyleOptionFrame opt;
    opt.initFrom(this);
    opt.rect = QRect(QPoint(0, 0), c.rect.size());
    opt.palette = pal;
    opt.state &= ~(QStyle::State_HasFocus | QStyle::State_MouseOver | QStyle::State_Enabled);
    if (enabled)
        opt.state |= QStyle::State_Enabled;
    opt.state |= QStyle::State_Sunken;
    opt.lineWidth = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, this);
    opt.midLineWidth = 0;
    opt.features = QStyleOptionFrame::None;
    p.drawPixmap(c.rect.topLeft(), boxPanel(c.rect.size(), pal, enabled));
    if (c.text.isEmpty())
        return;

    const QRect r = style()->subElementRect(QStyle::SE_LineEditContents, &opt, this).translated(c.rect.topLeft());
    const QFontMetrics fm(font);
    const int fmHeight = std::max(fm.boundingRect(c.text).height(), fm.height());
    constexpr int kHorizontalMargin = 2; // the line edit's own margins about its text
    const int top = r.y() + (r.height() - fmHeight + 1) / 2;
    const QRect line(r.x() + kHorizontalMargin, top, r.width() - 2 * kHorizontalMargin, fmHeight);
    const QFontMetricsF fmf(font);
    const int natural = qRound(fmf.horizontalAdvance(c.text));
    const int used = natural + 1;
    int scroll = 0;
    if (used <= line.width()) {
        const Qt::Alignment across = QStyle::visualAlignment(layoutDirection(), c.alignment) & Qt::AlignHorizontal_Mask;
        if (across & Qt::AlignRight)
            scroll = used - line.width() + 1;
        else if (across & Qt::AlignHCenter)
            scroll = (used - line.width()) / 2;
    } else if (natural >= line.width()) {
        scroll = natural - line.width() + 1;
    }
    p.save();
    p.setClipRect(r);
    p.setFont(font);
    p.setPen(pal.text().color());
    p.drawText(QPointF(line.x() - scroll, line.y() + fmf.ascent()), c.text);
    p.restore();
}

void CellBoard::paintLabel(QPainter& p, const Cell& c) {
    QPalette pal = c.ownPalette ? c.palette.resolve(palette()) : palette();
    pal.setCurrentColorGroup(groupFor(this, c.enabled));
    p.save();
    if (c.filled)
        p.fillRect(c.rect, pal.brush(QPalette::Window));
    p.setFont(c.ownFont ? c.font.resolve(font()) : font());
    const Qt::Alignment align = c.alignment ? c.alignment : Qt::AlignLeft | Qt::AlignVCenter;
    const int flags = int(QStyle::visualAlignment(Qt::LeftToRight, align)) | Qt::TextForceLeftToRight;
    style()->drawItemText(&p, c.rect, flags, pal, c.enabled && isEnabled(), c.text, QPalette::WindowText);
    p.restore();
}

// The style's panel of a line edit, drawn once for each size and set of colours: most boxes
// of a board share a handful.
const QPixmap& CellBoard::boxPanel(const QSize& size, const QPalette& pal, bool enabled) {
    QString key = QStringLiteral("%1x%2:%3:%4:").arg(size.width()).arg(size.height()).arg(int(enabled)).arg(int(isActiveWindow()));
    for (QPalette::ColorRole role : {QPalette::Base, QPalette::Window, QPalette::Button, QPalette::Light, QPalette::Midlight,
                                     QPalette::Dark, QPalette::Mid, QPalette::Shadow, QPalette::Highlight})
        key += QString::number(pal.color(role).rgba(), 16) + u',';
    auto it = m_panels.find(key);
    if (it != m_panels.end())
        return *it;
    const qreal dpr = devicePixelRatioF();
    QPixmap pm(size * dpr);
    pm.setDevicePixelRatio(dpr);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    QStyleOptionFrame opt;
    opt.initFrom(this);
    opt.rect = QRect(QPoint(0, 0), size);
    opt.palette = pal;
    opt.state &= ~(QStyle::State_HasFocus | QStyle::State_MouseOver | QStyle::State_Enabled);
    if (enabled)
        opt.state |= QStyle::State_Enabled;
    opt.state |= QStyle::State_Sunken;
    opt.lineWidth = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, this);
    opt.midLineWidth = 0;
    opt.features = QStyleOptionFrame::None;
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &opt, &p, this);
    p.end();
    return *m_panels.insert(key, pm);
}

void CellBoard::paintEvent(QPaintEvent* event) {
    QPainter p(this);
    const QRect area = event->rect();
    for (const Cell& c : m_cells) {
        if (c.made || !c.shown || !c.rect.intersects(area))
            continue;
        if (c.kind == Kind::Box)
            paintBox(p, c);
        else
            paintLabel(p, c);
    }
}

void CellBoard::mousePressEvent(QMouseEvent* event) {
    const int k = cellAt(event->position().toPoint());
    if (k < 0 || !takesFocus(k)) {
        QWidget::mousePressEvent(event);
        return;
    }
    QWidget* w = widget(k);
    w->setFocus(Qt::MouseFocusReason);
    // The press the box would have had: it places the cursor, or selects as the box's screen
    // has it do.
    QMouseEvent press(event->type(), w->mapFrom(this, event->position()), event->scenePosition(), event->globalPosition(),
                      event->button(), event->buttons(), event->modifiers(), event->pointingDevice());
    QCoreApplication::sendEvent(w, &press);
    m_pressed = w;
}

void CellBoard::mouseMoveEvent(QMouseEvent* event) {
    if (m_pressed && (event->buttons() & Qt::LeftButton)) {
        QMouseEvent move(event->type(), m_pressed->mapFrom(this, event->position()), event->scenePosition(),
                         event->globalPosition(), event->button(), event->buttons(), event->modifiers(), event->pointingDevice());
        QCoreApplication::sendEvent(m_pressed, &move);
        return;
    }
    const int k = cellAt(event->position().toPoint());
    if (k >= 0 && cell(k).kind == Kind::Box)
        setCursor(Qt::IBeamCursor);
    else
        unsetCursor();
}

void CellBoard::mouseReleaseEvent(QMouseEvent* event) {
    if (!m_pressed) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    QPointer<QWidget> target = m_pressed;
    m_pressed = nullptr;
    QMouseEvent release(event->type(), target->mapFrom(this, event->position()), event->scenePosition(), event->globalPosition(),
                        event->button(), event->buttons(), event->modifiers(), event->pointingDevice());
    QCoreApplication::sendEvent(target, &release);
}

void CellBoard::focusInEvent(QFocusEvent* event) {
    const bool back = event->reason() == Qt::BacktabFocusReason;
    for (int j = back ? count() - 1 : 0; j >= 0 && j < count(); j += back ? -1 : 1)
        if (takesFocus(j)) {
            focusBox(j, event->reason());
            return;
        }
    focusOutside(!back);
}

void CellBoard::focusBox(int k, Qt::FocusReason reason) { widget(k)->setFocus(reason); }

// Tab from the last box, or Backtab from the first, to the widget beyond the board.
void CellBoard::focusOutside(bool next) {
    QWidget* w = this;
    for (;;) {
        w = next ? w->nextInFocusChain() : w->previousInFocusChain();
        if (!w || w == this)
            return;
        if (isAncestorOf(w) || w->window() != window())
            continue;
        if ((w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && w->isVisible() && w->isEnabled()) {
            w->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return;
        }
    }
}

void CellBoard::changeEvent(QEvent* event) {
    switch (event->type()) {
    case QEvent::StyleChange:
    case QEvent::PaletteChange:
    case QEvent::FontChange:
    case QEvent::EnabledChange:
    case QEvent::ActivationChange:
        m_panels.clear();
        update();
        break;
    default: break;
    }
    QWidget::changeEvent(event);
}

bool CellBoard::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    const auto* ke = static_cast<QKeyEvent*>(event);
    if (ke->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
        return false;
    const bool back = ke->key() == Qt::Key_Backtab || (ke->key() == Qt::Key_Tab && (ke->modifiers() & Qt::ShiftModifier));
    if (!back && ke->key() != Qt::Key_Tab)
        return false;
    const int k = indexOf(watched);
    if (k < 0)
        return false;
    // The boxes' order on the board is their tab order, made or not.
    for (int j = k + (back ? -1 : 1); j >= 0 && j < count(); j += back ? -1 : 1)
        if (takesFocus(j)) {
            focusBox(j, back ? Qt::BacktabFocusReason : Qt::TabFocusReason);
            return true;
        }
    focusOutside(!back);
    return true;
}

} // namespace qm
