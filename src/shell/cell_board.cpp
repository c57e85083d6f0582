#include "shell/cell_board.h"
#include <QApplication>
#include <QContextMenuEvent>
#include <QFrame>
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
    // Boxes made later stand in the focus chain between the board and this end mark, so that
    // Backtab from the widget after the board reaches its last box, not the last one made.
    m_end = new QWidget(this);
    m_end->setObjectName(QStringLiteral("qmBoardEnd"));
    m_end->setFocusPolicy(Qt::TabFocus);
    m_end->resize(0, 0);
    m_end->installEventFilter(this);
}

CellBoard::~CellBoard() = default;

int CellBoard::addCell(Kind kind, const QRect& r, const QString& name) {
    Cell c;
    c.kind = kind;
    c.rect = r;
    c.name = name;
    m_cells.push_back(std::move(c));
    if (!m_boundsStale)
        m_bounds = m_bounds.united(r);
    updateGeometry();
    return int(m_cells.size()) - 1;
}

void CellBoard::setCellRect(int k, const QRect& r) {
    Cell& c = cell(k);
    if (c.rect == r)
        return;
    update(c.rect);
    c.rect = r;
    if (c.made)
        c.made->setGeometry(r);
    m_boundsStale = true; // found again when asked: a screen may move all its cells at once
    updateGeometry();
    update(r);
}

void CellBoard::setExtent(const QSize& size) {
    if (size == m_extent)
        return;
    m_extent = size;
    updateGeometry();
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
        auto* l = new QLabel(c.text, this);
        if (c.frameStyle)
            l->setFrameStyle(c.frameStyle);
        w = l;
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
        chainBoxes();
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

void CellBoard::setCellFrameStyle(int k, int frameStyle) {
    Cell& c = cell(k);
    c.frameStyle = frameStyle;
    if (c.made) {
        if (auto* l = qobject_cast<QLabel*>(c.made.data()))
            l->setFrameStyle(frameStyle);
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

QSize CellBoard::sizeHint() const {
    if (m_boundsStale) {
        m_bounds = QRect();
        for (const Cell& each : m_cells)
            m_bounds = m_bounds.united(each.rect);
        m_boundsStale = false;
    }
    const QSize cells = m_cells.empty() ? QSize(0, 0) : QSize(m_bounds.right() + 1, m_bounds.bottom() + 1);
    return cells.expandedTo(m_extent);
}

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
    CachedPanelStyle::shared()->drawPrimitive(QStyle::PE_PanelLineEdit, &opt, &p, this);
    if (c.text.isEmpty())
        return;

    const QRect r = style()->subElementRect(QStyle::SE_LineEditContents, &opt, this);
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

// The frame's width as a label of this frame style has it under the board's style.
int CellBoard::labelFrameWidth(int frameStyle) {
    auto it = m_frameWidths.find(frameStyle);
    if (it == m_frameWidths.end()) {
        QLabel probe;
        probe.setStyle(style());
        probe.setFrameStyle(frameStyle);
        it = m_frameWidths.insert(frameStyle, probe.frameWidth());
    }
    return *it;
}

void CellBoard::paintLabel(QPainter& p, const Cell& c) {
    QPalette pal = c.ownPalette ? c.palette.resolve(palette()) : palette();
    pal.setCurrentColorGroup(groupFor(this, c.enabled));
    p.save();
    if (c.filled)
        p.fillRect(QRect(QPoint(0, 0), c.rect.size()), pal.brush(QPalette::Window));
    const QFont font = c.ownFont ? c.font.resolve(this->font()) : this->font();
    p.setFont(font);
    const Qt::Alignment align = QStyle::visualAlignment(Qt::LeftToRight, c.alignment ? c.alignment : Qt::AlignLeft | Qt::AlignVCenter);
    QRect r(QPoint(0, 0), c.rect.size());
    if (c.frameStyle) {
        // As the label draws it: the frame, then the text inside it, indented by half an "x"
        // from the side it is aligned to.
        QStyleOptionFrame opt;
        opt.initFrom(this);
        opt.rect = r;
        opt.palette = pal;
        opt.state &= ~(QStyle::State_HasFocus | QStyle::State_MouseOver | QStyle::State_Enabled);
        if (c.enabled && isEnabled())
            opt.state |= QStyle::State_Enabled;
        const int shape = c.frameStyle & QFrame::Shape_Mask;
        const int shadow = c.frameStyle & QFrame::Shadow_Mask;
        opt.frameShape = QFrame::Shape(shape);
        const int fw = labelFrameWidth(c.frameStyle);
        opt.lineWidth = shape == QFrame::Box || shape == QFrame::HLine || shape == QFrame::VLine || shape == QFrame::StyledPanel ||
                                shape == QFrame::Panel
                            ? 1
                            : fw;
        opt.midLineWidth = 0;
        if (shadow == QFrame::Sunken)
            opt.state |= QStyle::State_Sunken;
        else if (shadow == QFrame::Raised)
            opt.state |= QStyle::State_Raised;
        {
            // A label's frame is drawn in whole device pixels from the one its place rounds to.
            const QTransform t = p.deviceTransform();
            p.save();
            if (t.type() == QTransform::TxScale)
                p.translate((qRound(t.dx()) - t.dx()) / t.m11(), (qRound(t.dy()) - t.dy()) / t.m22());
            style()->drawControl(QStyle::CE_ShapedFrame, &opt, &p, this);
            p.restore();
        }
        r.adjust(fw, fw, -fw, -fw);
        if (fw > 0) {
            const int indent = QFontMetrics(font).horizontalAdvance(QLatin1Char('x')) / 2;
            if (align & Qt::AlignLeft)
                r.setLeft(r.left() + indent);
            else if (align & Qt::AlignRight)
                r.setRight(r.right() - indent);
            if (align & Qt::AlignTop)
                r.setTop(r.top() + indent);
            else if (align & Qt::AlignBottom)
                r.setBottom(r.bottom() - indent);
        }
    }
    const int flags = int(align) | Qt::TextForceLeftToRight;
    style()->drawItemText(&p, r, flags, pal, c.enabled && isEnabled(), c.text, QPalette::WindowText);
    p.restore();
}

// The device pixels a widget paints from the painter's origin on: Qt clips a child to its
// rectangle scaled, each edge rounded on its own (so the rounded size depends on where the
// widget stands).
static QRectF paintedArea(const QTransform& t, const QSize& size) {
    const QPointF from(qRound(t.dx()), qRound(t.dy()));
    const QPointF to(qRound(t.dx() + t.m11() * size.width()), qRound(t.dy() + t.m22() * size.height()));
    return t.inverted().mapRect(QRectF(from, to));
}

void CellBoard::paintEvent(QPaintEvent* event) {
    QPainter p(this);
    const QRect area = event->rect();
    const bool scaled = p.deviceTransform().type() == QTransform::TxScale;
    for (const Cell& c : m_cells) {
        if (c.made || !c.shown || !c.rect.intersects(area))
            continue;
        // Each cell is drawn from its own origin, as its widget paints: the style rounds a frame
        // to device pixels from the origin, and at 125% or 150% a frame drawn from the board's
        // would land a device pixel off. The clip keeps what is drawn across a pixel boundary
        // inside the pixels the widget covers.
        p.save();
        p.translate(c.rect.topLeft());
        if (scaled)
            p.setClipRect(paintedArea(p.deviceTransform(), c.rect.size()), Qt::IntersectClip);
        if (c.kind == Kind::Box)
            paintBox(p, c);
        else
            paintLabel(p, c);
        p.restore();
    }
}

void CellBoard::mousePressEvent(QMouseEvent* event) {
    // A box pressed before may never have had its release: a message its press raised took it.
    m_pressed = nullptr;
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

// The right-click's menu, which follows its press to the board: the box's own (Cut, Copy,
// Paste), the box made by the press as a click makes it.
void CellBoard::contextMenuEvent(QContextMenuEvent* event) {
    const int k = cellAt(event->pos());
    if (k < 0 || !takesFocus(k)) {
        QWidget::contextMenuEvent(event);
        return;
    }
    QWidget* w = widget(k);
    QContextMenuEvent menu(event->reason(), w->mapFrom(this, event->pos()), event->globalPos(), event->modifiers());
    QCoreApplication::sendEvent(w, &menu);
    event->setAccepted(menu.isAccepted());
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

// The made boxes in the focus chain right after the board, in their order, then the end mark:
// again at each box made and at showing, as the screen may have moved the board in the chain.
void CellBoard::chainBoxes() {
    QWidget* before = this;
    for (const Cell& c : m_cells)
        if (c.made && c.kind == Kind::Box) {
            QWidget::setTabOrder(before, c.made);
            before = c.made;
        }
    QWidget::setTabOrder(before, m_end);
}

void CellBoard::showEvent(QShowEvent* event) {
    chainBoxes();
    QWidget::showEvent(event);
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
        if (event->type() == QEvent::StyleChange)
            m_frameWidths.clear();
        update();
        break;
    default: break;
    }
    QWidget::changeEvent(event);
}

bool CellBoard::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_end) {
        if (event->type() == QEvent::FocusIn) {
            if (static_cast<QFocusEvent*>(event)->reason() == Qt::BacktabFocusReason)
                focusInEvent(static_cast<QFocusEvent*>(event));
            else
                focusOutside(true);
        }
        return false;
    }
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

size_t qHash(const CachedPanelStyle::PanelKey& k, size_t seed) {
    return qHashMulti(seed, k.size.width(), k.size.height(), k.state, k.direction, k.lineWidth, k.midLineWidth, k.features,
                      k.dpr, qHashRange(k.colours.begin(), k.colours.end()));
}

CachedPanelStyle* CachedPanelStyle::shared() {
    // Kept to the end of the program: widgets may still use it as the application goes.
    static CachedPanelStyle* style = new CachedPanelStyle(QApplication::style()->name());
    return style;
}

void CachedPanelStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                                     const QWidget* widget) const {
    const auto* frame = qstyleoption_cast<const QStyleOptionFrame*>(option);
    if (element != PE_PanelLineEdit || !frame || painter->deviceTransform().type() > QTransform::TxTranslate
        || option->rect.isEmpty()) {
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        return;
    }
    PanelKey key;
    key.size = option->rect.size();
    key.state = int(option->state);
    key.direction = int(option->direction);
    key.lineWidth = frame->lineWidth;
    key.midLineWidth = frame->midLineWidth;
    key.features = int(frame->features);
    key.dpr = painter->device() ? painter->device()->devicePixelRatio() : 1.0;
    constexpr QPalette::ColorRole kRoles[] = {QPalette::Base,     QPalette::Window, QPalette::Button, QPalette::Light,
                                              QPalette::Midlight, QPalette::Dark,   QPalette::Mid,    QPalette::Shadow,
                                              QPalette::Highlight, QPalette::Text};
    static_assert(std::size(kRoles) == std::tuple_size_v<decltype(key.colours)>);
    for (size_t i = 0; i < key.colours.size(); ++i)
        key.colours[i] = option->palette.color(kRoles[i]).rgba();
    auto it = m_panels.constFind(key);
    if (it == m_panels.cend()) {
        if (m_panels.size() >= 256) // a bound for a program that meets many sizes and colours
            m_panels.clear();
        QPixmap pm(key.size * key.dpr);
        pm.setDevicePixelRatio(key.dpr);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        QStyleOptionFrame at(*frame);
        at.rect = QRect(QPoint(0, 0), key.size);
        QProxyStyle::drawPrimitive(element, &at, &p, widget);
        p.end();
        it = m_panels.insert(key, pm);
    }
    painter->drawPixmap(option->rect.topLeft(), *it);
}

} // namespace qm
