#include "shell/form_position.h"
#include "platform/settings_store.h"
#include "shell/globals.h"
#include <QApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QScreen>
#include <QPointer>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <climits>
#include <cmath>

namespace qm {
namespace {
QRect toTwips(const QRect& px) {
    return {px.x() * kTwipsPerPixel, px.y() * kTwipsPerPixel, px.width() * kTwipsPerPixel, px.height() * kTwipsPerPixel};
}
QRect toPixels(const QRect& tw) {
    return {tw.x() / kTwipsPerPixel, tw.y() / kTwipsPerPixel, tw.width() / kTwipsPerPixel, tw.height() / kTwipsPerPixel};
}
QRect frameRect(const QWidget* w) { return QRect(framePosition(w), w->size()); }

// The screen's work area in the program's pixels. At a scale such as 125% its edge falls inside
// a pixel of the program's, which would take the desktop's last pixel and one more: that pixel
// is left out.
QRect usableArea(const QScreen* s) {
    QRect area = s->availableGeometry();
    const qreal ratio = s->devicePixelRatio();
    if (ratio != std::floor(ratio))
        area.adjust(0, 0, -1, -1);
    return area;
}

QRect availableArea() {
    QRect all;
    for (QScreen* s : QGuiApplication::screens())
        all = all.united(usableArea(s));
    if (all.isEmpty())
        all = QRect(0, 0, 1024, 768);
    return all;
}

QRect primaryArea() {
    if (QScreen* s = QGuiApplication::primaryScreen())
        return usableArea(s);
    return {0, 0, 1024, 768};
}

const QString kOriginal = QStringLiteral("QFOriPos");
const QString kUser = QStringLiteral("QFUsrPos");
const QString kMaximized = QStringLiteral("Maximized");

// The largest frame the window manager has given a window of the program, side by side: a
// window not framed yet takes it. A window of a fixed size can have a thinner frame than one the
// user can size, so the largest keeps any window whole.
QMargins& lastFrame() {
    static QMargins frame;
    return frame;
}

void noteFrame(const QMargins& m) {
    QMargins& f = lastFrame();
    f = QMargins(std::max(f.left(), m.left()), std::max(f.top(), m.top()), std::max(f.right(), m.right()),
                 std::max(f.bottom(), m.bottom()));
}

// True once the window manager has told the window its frame; a window it has not framed yet
// (or no window manager at all) has none. Before the window manager has taken the window in,
// Qt can report a frame that is only the difference of two sizes, with no title bar or border
// before the window's corner: that is not a frame.
bool frameKnown(const QWidget* w) {
    const QWindow* win = w->windowHandle();
    if (!win || !win->handle())
        return false;
    const QMargins m = win->frameMargins();
    return m.left() > 0 || m.top() > 0;
}

// True while the window is on view and the window manager has told its frame.
bool framedOnView(const QWidget* w) { return w->isVisible() && frameKnown(w); }

// The frame of a window on view, as the window manager has told it; none before.
QMargins marginsOf(const QWidget* w) { return framedOnView(w) ? w->windowHandle()->frameMargins() : QMargins(); }

// A title bar and a border, for a window of a desktop whose frames are not known yet.
constexpr QMargins kAssumedFrame(4, 32, 4, 8);

// The frame a window not framed yet will have: another window's, else, under a window manager,
// a title bar and a border; none where windows have no frame.
QMargins expectedFrame(const QWidget* w) {
    const QMargins m = windowFrameMargins(w);
    if (!m.isNull() || QGuiApplication::platformName() != u"xcb")
        return m;
    return kAssumedFrame;
}

// The frame a window's place is counted with: the one the window manager has told it, else the
// one it will have.
QMargins placingFrame(const QWidget* w) { return framedOnView(w) ? marginsOf(w) : expectedFrame(w); }

// Puts the frame's top-left corner at p, by setting the window's own corner with the frame
// added. Qt's own count of the frame is not relied on: it fixes whether a window's place counts
// its frame when it makes the window, so a frame's corner handed to a window made before its
// first move would be taken as the window's own, its title bar above the screen's edge until it
// is moved back; and it counts the frame a window had when it was last on view, which a window
// shown again lacks until the window manager frames it anew.
void moveFrameTo(QWidget* w, QPoint p) {
    if (!w->isVisible() && !w->testAttribute(Qt::WA_Resized))
        w->adjustSize(); // the size it would show with
    const QMargins m = placingFrame(w);
    const QPoint own = p + QPoint(m.left(), m.top());
    w->setGeometry(QRect(own, w->size()));
    w->setProperty("qmFrameCorner", p);
    w->setProperty("qmOwnCorner", own);
}

} // namespace

QPoint framePosition(const QWidget* w) {
    if (framedOnView(w)) {
        const QMargins m = marginsOf(w);
        return w->geometry().topLeft() - QPoint(m.left(), m.top());
    }
    const QVariant corner = w->property("qmFrameCorner");
    if (corner.isValid() && w->property("qmOwnCorner").toPoint() == w->geometry().topLeft())
        return corner.toPoint();
    return w->pos();
}

QRect outerFrame(const QWidget* w) { return QRect(framePosition(w), w->size().grownBy(windowFrameMargins(w))); }

namespace {
bool keepsItsState(const QWidget* w) {
    return w->windowState() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen);
}

void place(QWidget* w, const QRect& pixels) {
    const QRect r = clampToScreens(pixels, windowFrameMargins(w));
    // A maximised or minimised window keeps its state: a new size would end it.
    if (!keepsItsState(w))
        w->resize(r.size());
    moveFrameTo(w, r.topLeft());
}

// Watches a window under a window manager, which frames a window only once it is on the
// screen. Once the frame is known, a window whose frame stands off the screens is moved so it
// stands whole. A size the window takes before Qt has heard where the window manager put it goes out
// with the place Qt had before, and puts the window back there a moment later, so the watch
// lasts a short while after the frame is known; after that the user's own moves are left
// alone until the window shows again.
class FrameKeeper : public QObject {
public:
    explicit FrameKeeper(QWidget* w) : QObject(w), m_widget(w) {
        setObjectName(QStringLiteral("qmFrameKeeper"));
        w->installEventFilter(this);
        watchWindow();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == m_widget) {
            if (event->type() == QEvent::Show) {
                m_armed = true;
                m_framed.invalidate();
                m_moves = 0;
                m_lastOff = QRect();
                watchWindow();
            }
            return false;
        }
        if (watched != m_window)
            return false;
        switch (event->type()) {
        case QEvent::Expose:
        case QEvent::Move:
        case QEvent::Resize:
            // Only once the window is on the screen: before, its place and frame can be passing.
            if (m_armed && m_window->isExposed() && frameKnown(m_widget))
                check();
            break;
        default: break;
        }
        return false;
    }

private:
    static constexpr int kWatchMs = 2000;

    void watchWindow() {
        QWindow* win = m_widget->windowHandle();
        if (win == m_window)
            return;
        if (m_window)
            m_window->removeEventFilter(this);
        m_window = win;
        if (m_window)
            m_window->installEventFilter(this);
    }
    // The window's geometry is where the window system last put it; the widget's follows once
    // the move arrives.
    void check() {
        if (!m_framed.isValid())
            m_framed.start();
        if (keepsItsState(m_widget) || !m_widget->isVisible() || m_framed.elapsed() > kWatchMs) {
            m_armed = false;
            return;
        }
        const QMargins frame = m_window->frameMargins();
        noteFrame(frame);
        const QPoint corner(frame.left(), frame.top());
        const QRect client = m_window->geometry();
        const QRect own(client.topLeft() - corner, client.size());
        // Never smaller than the window's own least size: a window larger than the screens
        // keeps its top-left corner, title bar, on them.
        QRect r = clampToScreens(own, frame);
        r.setSize(r.size().expandedTo(m_widget->minimumSize()));
        if (r == own) {
            m_lastOff = QRect();
            return;
        }
        // The place last corrected, still waiting for the move asked for.
        if (client == m_lastOff)
            return;
        // A window that cannot stand whole (larger than the screens less its frame, at its
        // smallest) is not chased.
        if (++m_moves > 4) {
            m_armed = false;
            return;
        }
        m_lastOff = client;
        m_window->setGeometry(QRect(r.topLeft() + corner, r.size()));
    }

    QWidget* m_widget;
    QPointer<QWindow> m_window;
    bool m_armed = true;
    QElapsedTimer m_framed; // since the frame was first known in this showing
    int m_moves = 0;
    QRect m_lastOff;
};
} // namespace

QString positionValue(const QRect& t) {
    const int values[4] = {std::max(t.x(), 0), std::max(t.y(), 0), std::max(t.width(), 0), std::max(t.height(), 0)};
    qsizetype digits = 5;
    for (int v : values)
        digits = std::max(digits, QString::number(v).size());
    QString out;
    for (int v : values)
        out += QString::number(v).rightJustified(digits, u'0');
    return out;
}

std::optional<QRect> parsePositionValue(const QString& value) {
    QString v = value;
    v.remove(u'-');
    if (v.size() < 20 || v.size() % 4 != 0)
        return std::nullopt;
    for (QChar c : v)
        if (c < u'0' || c > u'9')
            return std::nullopt;
    const qsizetype w = v.size() / 4;
    int n[4];
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        const qlonglong x = v.mid(i * w, w).toLongLong(&ok);
        n[i] = ok ? int(std::min<qlonglong>(x, INT_MAX)) : INT_MAX;
    }
    return QRect(n[0], n[1], n[2], n[3]);
}

QRect clampToScreens(const QRect& px) { return clampToScreens(px, QMargins()); }

QRect clampToScreens(const QRect& px, const QMargins& frame) {
    const QRect area = availableArea();
    const int extraW = frame.left() + frame.right();
    const int extraH = frame.top() + frame.bottom();
    const int maxW = std::max(1, area.width() - extraW);
    const int maxH = std::max(1, area.height() - extraH);
    QRect r = px;
    r.setWidth(std::clamp(r.width(), std::min(50, maxW), maxW));
    r.setHeight(std::clamp(r.height(), std::min(50, maxH), maxH));
    r.moveLeft(std::clamp(r.left(), area.left(), area.right() - r.width() - extraW + 1));
    r.moveTop(std::clamp(r.top(), area.top(), area.bottom() - r.height() - extraH + 1));
    return r;
}

QMargins windowFrameMargins(const QWidget* window) {
    if (window && window->isVisible()) {
        const QMargins own = marginsOf(window);
        if (!own.isNull()) {
            noteFrame(own);
            return own;
        }
    }
    for (const QWidget* t : QApplication::topLevelWidgets()) {
        if (t == window || !t->isVisible() || t->windowType() != Qt::Window)
            continue;
        noteFrame(marginsOf(t));
    }
    return lastFrame();
}

QSize roomOnScreen(const QWidget* window) {
    QScreen* s = window && window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    const QRect area = s ? usableArea(s) : QRect(0, 0, 1024, 768);
    QMargins frame = windowFrameMargins(window);
    if (frame.isNull())
        frame = kAssumedFrame;
    return area.size().shrunkBy(frame).expandedTo(QSize(1, 1));
}

bool codeKeepsPosition(const QString& code) {
    return QString::compare(code, QStringLiteral("A"), Qt::CaseSensitive) >= 0;
}

QString positionKeyFor(const QWidget* w) {
    const QString own = w ? w->property("qmPositionKey").toString() : QString();
    return own.isEmpty() ? QString(qep().OptionCode) : own;
}

int placementChoice() {
    const QString text = GetSetting(QStringLiteral("Controls"), QStringLiteral("Where"), QStringLiteral("0")).trimmed();
    if (text.isEmpty())
        return 0;
    bool ok = false;
    const double v = text.toDouble(&ok);
    if (ok && v == 0)
        return 0;
    if (ok && v == 1)
        return 1;
    return 2;
}

void keepFrameOnScreen(QWidget* w) {
    if (w && w->isWindow() && !w->findChild<QObject*>(QStringLiteral("qmFrameKeeper"), Qt::FindDirectChildrenOnly))
        new FrameKeeper(w);
}

void placeWhole(QWidget* w) {
    if (!w || !w->isWindow() || keepsItsState(w))
        return;
    const QRect own(framePosition(w), w->size());
    if (clampToScreens(own, windowFrameMargins(w)) != own)
        place(w, own);
}

void placeFrameAt(QWidget* w, QPoint p) {
    if (w && w->isWindow() && !keepsItsState(w))
        place(w, QRect(p, w->size()));
}

void RestoreFormPosition(QWidget* w) {
    keepFrameOnScreen(w);
    const QString code = positionKeyFor(w);
    if (!codeKeepsPosition(code))
        return;
    // Not shown yet: take the size it will show with, so its own position is the real one.
    if (!w->isVisible() && !w->testAttribute(Qt::WA_Resized))
        w->adjustSize();
    // Its own place, moved only where the window or its frame would stand off the screen.
    if (const QRect own(framePosition(w), w->size()); clampToScreens(own, windowFrameMargins(w)) != own)
        place(w, own);
    SaveSetting(kOriginal, code, positionValue(toTwips(frameRect(w))));
    const QString user = GetSetting(kUser, code, QString());
    if (user == kMaximized) {
        w->setWindowState(w->windowState() | Qt::WindowMaximized);
        return;
    }
    const int where = placementChoice();
    bool tipsOk = false;
    const bool tips = parseTruth(GetSetting(QStringLiteral("Controls"), QStringLiteral("tips"), truthText(qep().ToolTipsOn)), &tipsOk);
    if (tipsOk)
        qep().ToolTipsOn = tips;
    if (where == 0)
        place(w, QRect(0, 0, w->width(), w->height()));
    const auto stored = parsePositionValue(user);
    if (!stored)
        return;
    const QRect px = toPixels(*stored);
    if (where == 0) {
        place(w, QRect(0, 0, px.width(), px.height()));
    } else if (where == 1) {
        // Centred by the window's size as it loaded, then given the stored size.
        const QRect area = primaryArea();
        place(w, QRect(area.x() + (area.width() - w->width()) / 2, area.y() + (area.height() - w->height()) / 2, px.width(),
                       px.height()));
    } else {
        place(w, px);
    }
}

void StoreFormPosition(QWidget* w) {
    const QString code = positionKeyFor(w);
    if (!codeKeepsPosition(code))
        return;
    QString value;
    if (w->isMaximized()) {
        value = kMaximized;
    } else {
        if (w->x() < 0 || w->y() < 0 || w->isMinimized()) {
            w->setWindowState(Qt::WindowNoState);
            w->move(0, 0);
        }
        value = positionValue(toTwips(frameRect(w)));
    }
    SaveSetting(kUser, code, value);
}

void SaveFormPosition(QWidget* w) {
    const bool save =
        parseTruth(GetSetting(QStringLiteral("Controls"), QStringLiteral("Save_Settings"), QStringLiteral("False")));
    if (!save)
        return;
    StoreFormPosition(w);
}

bool placeBeside(QWidget* window, const QWidget* owner) {
    if (!window || !owner)
        return true;
    keepFrameOnScreen(window);
    // A window larger than the room its frame leaves takes that room before it shows, rather
    // than be narrowed once it is on view.
    const QSize room = roomOnScreen(window);
    if (!keepsItsState(window) && (window->width() > room.width() || window->height() > room.height()))
        window->resize(window->size().boundedTo(room));
    // Both as their frames stand, or will once shown: a window not framed yet takes the frame
    // another window of the program has, and its place is already its frame's.
    const QRect o = outerFrame(owner);
    const QSize size = outerFrame(window).size();
    QRect area;
    if (QScreen* s = owner->screen())
        area = usableArea(s);
    if (area.isEmpty())
        area = availableArea();
    auto clampIn = [&area, &size](QPoint p) {
        p.setX(std::clamp(p.x(), area.left(), std::max(area.left(), area.right() - size.width() + 1)));
        p.setY(std::clamp(p.y(), area.top(), std::max(area.top(), area.bottom() - size.height() + 1)));
        return p;
    };
    const QPoint candidates[4] = {
        {o.right() + 1, o.top()},
        {o.left() - size.width(), o.top()},
        {o.left(), o.bottom() + 1},
        {o.left(), o.top() - size.height()},
    };
    QPoint best;
    qint64 leastCover = -1;
    for (const QPoint& c : candidates) {
        const QPoint p = clampIn(c);
        const QRect r(p, size);
        const QRect cover = r.intersected(o);
        const qint64 covered = cover.isEmpty() ? 0 : qint64(cover.width()) * cover.height();
        if (covered == 0 && area.contains(r)) {
            moveFrameTo(window, p);
            return true;
        }
        if (leastCover < 0 || covered < leastCover) {
            leastCover = covered;
            best = p;
        }
    }
    moveFrameTo(window, best);
    return false;
}

void ResetFormPosition(QWidget* w) {
    const QString code = positionKeyFor(w);
    if (!codeKeepsPosition(code))
        return;
    const auto stored = parsePositionValue(GetSetting(kOriginal, code, QString()));
    if (!stored)
        return;
    place(w, toPixels(*stored));
}

} // namespace qm
