// Every screen of the menu, opened on the sample school as the office opens it under a real
// window manager, stands with its whole frame in the work area (the screen less a task bar):
// the title bar a mouse moves it by is never above the top edge, no border past another edge,
// and every control it has can be reached, in view or by scrolling. The frame is the one the
// window manager reports for the window (_NET_FRAME_EXTENTS), the place and the work area the
// ones the X server gives, in its own pixels whatever the program's scale.
// Run by under_window_manager.sh on a display of its own.
#include "app/register_all.h"
#include "output/output_layer.h"
#include "output/print_screen_frame.h"
#include "sample_school_copy.h"
#include "shell/form_position.h"
#include "shell/id_file.h"
#include "shell/main_menu.h"
#include "shell/menu_fixture.h"
#include "shell/option_table.h"
#include "shell/screen_registry.h"
#include "shell/screen_services.h"
#include "shell/shell_prompts.h"
#include "report_choices.h"
#include <QDialog>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <qguiapplication_platform.h>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QMenuBar>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QThread>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <climits>
#include <cstdlib>
#include <memory>
#include <optional>
#include <xcb/xcb.h>

using namespace qm;
using namespace qm::test;

namespace {

QString run(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(10000))
        return {};
    return QString::fromLocal8Bit(p.readAllStandardOutput());
}

// The window's place as the X server gives it and its frame as the window manager reports it;
// nothing until the window manager has framed the window and it is on view.
struct XFrame {
    QRect client;
    QMargins extents;
    QRect outer() const { return client.marginsAdded(extents); }
    bool operator==(const XFrame& o) const { return client == o.client && extents == o.extents; }
};

template <typename T>
using XReply = std::unique_ptr<T, decltype(&std::free)>;
template <typename T>
XReply<T> xReply(T* r) { return XReply<T>(r, &std::free); }

xcb_connection_t* xConnection() {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

xcb_atom_t xAtom(xcb_connection_t* c, const char* name) {
    auto r = xReply(xcb_intern_atom_reply(c, xcb_intern_atom(c, 1, uint16_t(qstrlen(name)), name), nullptr));
    return r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
}

// Asked of the X server straight, as xprop and xwininfo would: a poll is made every few
// milliseconds for every window, and a tool started each time would cost more than the screen.
std::optional<XFrame> frameOf(WId id) {
    xcb_connection_t* c = xConnection();
    if (!c)
        return std::nullopt;
    const auto window = xcb_window_t(id);
    static const xcb_atom_t extentsAtom = xAtom(c, "_NET_FRAME_EXTENTS");
    if (extentsAtom == XCB_ATOM_NONE)
        return std::nullopt;
    auto prop = xReply(xcb_get_property_reply(
        c, xcb_get_property(c, 0, window, extentsAtom, XCB_ATOM_CARDINAL, 0, 4), nullptr));
    if (!prop || prop->format != 32 || xcb_get_property_value_length(prop.get()) != 16)
        return std::nullopt;
    const auto* e = static_cast<const uint32_t*>(xcb_get_property_value(prop.get())); // left, right, top, bottom
    auto attrs = xReply(xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, window), nullptr));
    if (!attrs || attrs->map_state != XCB_MAP_STATE_VIEWABLE)
        return std::nullopt;
    auto geometry = xReply(xcb_get_geometry_reply(c, xcb_get_geometry(c, window), nullptr));
    if (!geometry)
        return std::nullopt;
    auto at = xReply(xcb_translate_coordinates_reply(c, xcb_translate_coordinates(c, window, geometry->root, 0, 0), nullptr));
    if (!at)
        return std::nullopt;
    return XFrame{QRect(at->dst_x, at->dst_y, geometry->width, geometry->height),
                  QMargins(int(e[0]), int(e[2]), int(e[1]), int(e[3]))};
}

// The window manager's work area of the first desktop (the screen less the task bar), in the X
// server's pixels; the screen's whole area where the window manager gives none.
QRect screenArea() {
    static QRect area = [] {
        if (xcb_connection_t* c = xConnection()) {
            xcb_screen_t* root = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
            auto prop = xReply(xcb_get_property_reply(
                c, xcb_get_property(c, 0, root->root, xAtom(c, "_NET_WORKAREA"), XCB_ATOM_CARDINAL, 0, 4), nullptr));
            if (prop && prop->format == 32 && xcb_get_property_value_length(prop.get()) == 16) {
                const auto* a = static_cast<const uint32_t*>(xcb_get_property_value(prop.get()));
                return QRect(int(a[0]), int(a[1]), int(a[2]), int(a[3]));
            }
            return QRect(0, 0, root->width_in_pixels, root->height_in_pixels);
        }
        return QRect();
    }();
    return area;
}

// The frame each window had when it first came on view in its latest showing, seen before the
// program could move it: a window placed only after it shows is seen to jump.
class FirstFrames : public QObject {
public:
    std::optional<XFrame> of(const QWidget* w) const {
        const QWindow* win = w->windowHandle();
        return win ? m_first.value(win) : std::nullopt;
    }

protected:
    // An application's filter runs before the program's own filters on the window.
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::Show:
            if (auto* w = qobject_cast<QWidget*>(watched); w && w->isWindow() && w->windowHandle())
                m_first.remove(w->windowHandle());
            break;
        case QEvent::Expose:
        case QEvent::Move:
        case QEvent::Resize:
            if (auto* win = qobject_cast<QWindow*>(watched); win && win->isTopLevel() && !m_first.value(win))
                if (const auto f = frameOf(win->winId()))
                    m_first.insert(win, f);
            break;
        default: break;
        }
        return false;
    }

private:
    QHash<const QWindow*, std::optional<XFrame>> m_first;
};

FirstFrames& firstFrames() {
    static FirstFrames* f = [] {
        auto* frames = new FirstFrames;
        qApp->installEventFilter(frames);
        return frames;
    }();
    return *f;
}

// Returns once the window manager has handled everything the program asked of it so far: it
// answers a request for an unmapped window's frame extents in turn, after every map, move and
// raise asked before. False where it never answers.
bool syncWithWindowManager() {
    xcb_connection_t* c = xConnection();
    if (!c)
        return false;
    xcb_screen_t* root = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    static const xcb_atom_t request = xAtom(c, "_NET_REQUEST_FRAME_EXTENTS");
    static const xcb_atom_t extents = xAtom(c, "_NET_FRAME_EXTENTS");
    static const xcb_window_t probe = [c, root] {
        const xcb_window_t w = xcb_generate_id(c);
        xcb_create_window(c, XCB_COPY_FROM_PARENT, w, root->root, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, root->root_visual,
                          0, nullptr);
        return w;
    }();
    xcb_delete_property(c, probe, extents);
    xcb_client_message_event_t ask{};
    ask.response_type = XCB_CLIENT_MESSAGE;
    ask.format = 32;
    ask.window = probe;
    ask.type = request;
    xcb_send_event(c, 0, root->root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&ask));
    xcb_flush(c);
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 3000) {
        auto prop = xReply(xcb_get_property_reply(c, xcb_get_property(c, 0, probe, extents, XCB_ATOM_CARDINAL, 0, 4), nullptr));
        if (prop && prop->value_len == 4)
            return true;
        QThread::usleep(300);
    }
    return false;
}

// The window manager has handled what the program asked, and the program what the window
// manager answered (a window it moves on hearing its frame moves now).
void settle() {
    QTest::qWait(10);
    syncWithWindowManager();
    QTest::qWait(20);
}

// Waits until the window manager has framed the window and the frame stands whole, in the same
// place, over a round of both sides answering each other (a window the program moves again
// just after it shows is seen where it ends); false, and what it last saw, when that never
// comes.
bool waitForWholeFrame(const QPointer<QWidget>& w, std::optional<XFrame>* last) {
    const WId id = w->winId();
    QElapsedTimer t;
    t.start();
    std::optional<XFrame> whole;
    while (t.elapsed() < 8000) {
        settle();
        if (!w || !w->isVisible()) // closed by its own load or run meanwhile
            return true;
        *last = frameOf(id);
        if (!*last || !screenArea().contains((*last)->outer())) {
            whole.reset();
            continue;
        }
        if (whole && *whole == **last)
            return true;
        whole = *last;
    }
    return false;
}

QString describe(const std::optional<XFrame>& f) {
    if (!f)
        return QStringLiteral("never framed");
    const QRect o = f->outer();
    return QStringLiteral("frame %1,%2 %3x%4 (window %5,%6, extents %7 %8 %9 %10)")
        .arg(o.x()).arg(o.y()).arg(o.width()).arg(o.height())
        .arg(f->client.x()).arg(f->client.y())
        .arg(f->extents.left()).arg(f->extents.right()).arg(f->extents.top()).arg(f->extents.bottom());
}

// What the user works: buttons, menus, scroll bars and whatever takes the focus; a scroll area
// is what holds controls. A control's own parts (a combo box's line) go with it.
bool isControl(const QWidget* w) {
    if (qobject_cast<const QScrollArea*>(w))
        return false;
    return qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QMenuBar*>(w) || qobject_cast<const QScrollBar*>(w)
        || w->focusPolicy() != Qt::NoFocus;
}

bool isPartOfControl(const QWidget* w) {
    for (const QWidget* p = w->parentWidget(); p && !p->isWindow(); p = p->parentWidget())
        if (isControl(p))
            return true;
    return false;
}

// The scroll area whose viewport this is, if any.
const QScrollArea* scrollAreaOfViewport(const QWidget* w) {
    const auto* area = w ? qobject_cast<const QScrollArea*>(w->parentWidget()) : nullptr;
    return area && area->viewport() == w ? area : nullptr;
}

// The control's rectangle in its window as far as it can be brought into view: whole inside
// each parent (but for a border's width: a box may hide its own border under its parent's
// edge), where a scroll area's viewport holds it when its scroll bars reach it (and the
// viewport then stands whole in its own parents); nothing where a parent cuts it off.
std::optional<QRect> reachableRect(const QWidget* control) {
    constexpr int kBorder = 2;
    QRect r = control->rect();
    for (const QWidget* w = control; !w->isWindow(); w = w->parentWidget()) {
        const QWidget* parent = w->parentWidget();
        if (const QScrollArea* area = scrollAreaOfViewport(parent)) {
            // r is in the scrolled widget's coordinates.
            const QScrollBar* h = area->horizontalScrollBar();
            const QScrollBar* v = area->verticalScrollBar();
            const QRect inView = parent->rect().translated(h->value(), v->value());
            const QRect reach(0, 0, parent->width() + h->maximum(), parent->height() + v->maximum());
            if (!reach.adjusted(-kBorder, -kBorder, kBorder, kBorder).contains(r))
                return std::nullopt;
            const bool across = r.left() < inView.left() || r.right() > inView.right();
            const bool down = r.top() < inView.top() || r.bottom() > inView.bottom();
            if ((across && !h->isVisible()) || (down && !v->isVisible()))
                return std::nullopt;
            r = parent->rect();
            continue;
        }
        r.translate(w->pos());
        if (!parent->rect().adjusted(-kBorder, -kBorder, kBorder, kBorder).contains(r))
            return std::nullopt;
    }
    return r;
}

// The controls of a window the user can work: enabled and on view, each whole (a control's own
// parts go with it).
QList<QWidget*> enabledControls(QWidget* window) {
    QList<QWidget*> out;
    for (QWidget* c : window->findChildren<QWidget*>())
        if (c->isVisible() && c->isEnabled() && c->window() == window && isControl(c) && !isPartOfControl(c) && !c->size().isEmpty())
            out << c;
    return out;
}

// A rectangle of a window, in the X server's pixels, the window's own place being `client`.
QRectF nativeRect(const QWidget* window, const QRect& inWindow, const QRect& client) {
    const qreal dpr = window->devicePixelRatio();
    return QRectF(QPointF(client.topLeft()) + QPointF(inWindow.topLeft()) * dpr, QSizeF(inWindow.size()) * dpr);
}

QString describeControl(QWidget* c) {
    const QRect in(c->mapTo(c->window(), QPoint(0, 0)), c->size());
    return QStringLiteral("%1 \"%2\" at %3,%4 %5x%6")
        .arg(c->objectName().isEmpty() ? QString::fromLatin1(c->metaObject()->className()) : c->objectName())
        .arg(qobject_cast<QAbstractButton*>(c) ? qobject_cast<QAbstractButton*>(c)->text() : QString())
        .arg(in.x()).arg(in.y()).arg(in.width()).arg(in.height());
}

// The enabled controls of a window that cannot be reached: cut off by a parent, or standing
// out of the work area. The window's own place is the one the X server gives.
QStringList controlsOutOfReach(QWidget* window, const QRect& client) {
    const QRectF area = QRectF(screenArea()).adjusted(-0.5, -0.5, 0.5, 0.5);
    QStringList out;
    for (QWidget* c : enabledControls(window)) {
        const std::optional<QRect> r = reachableRect(c);
        if (!r)
            out << describeControl(c) + QStringLiteral(" cut off by its parents");
        else if (!area.contains(nativeRect(window, *r, client)))
            out << describeControl(c) + QStringLiteral(" out of the work area");
    }
    return out;
}

// Every window of the program on view: the screen, the menu, an output window beside it.
QStringList framesNotWhole(const QString& what) {
    QList<QPointer<QWidget>> windows;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->windowType() == Qt::Window)
            windows << w;
    QStringList out;
    for (const QPointer<QWidget>& w : windows) {
        std::optional<XFrame> last;
        if (!w || !w->isVisible())
            continue;
        if (!waitForWholeFrame(w, &last)) {
            out << QStringLiteral("%1 %2: %3").arg(what, w ? w->objectName() : QString(), describe(last));
            continue;
        }
        if (!w || !w->isVisible() || !last)
            continue;
        // The desktop as it stands, for a person to look at.
        if (const QString keep = qEnvironmentVariable("QM_SCREENSHOT_DIR"); !keep.isEmpty())
            QGuiApplication::primaryScreen()->grabWindow(0).save(
                keep + u'/' + QString(what + u' ' + w->objectName()).replace(QRegularExpression(QStringLiteral("[ /]")), QStringLiteral("_"))
                + QStringLiteral(".png"));
        if (const auto first = firstFrames().of(w); first && !screenArea().contains(first->outer()))
            out << QStringLiteral("%1 %2: first shown with its %3, then moved").arg(what, w->objectName(), describe(first));
        const QStringList cut = controlsOutOfReach(w, last->client);
        if (!cut.isEmpty())
            out << QStringLiteral("%1 %2: %3 of its controls out of reach: %4")
                       .arg(what, w->objectName())
                       .arg(cut.size())
                       .arg(cut.mid(0, 4).join(QStringLiteral("; ")));
    }
    return out;
}

// The program's windows from the bottom of the window manager's stack to its top.
QList<xcb_window_t> stackingOrder() {
    QList<xcb_window_t> order;
    xcb_connection_t* c = xConnection();
    if (!c)
        return order;
    xcb_screen_t* root = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    auto prop = xReply(xcb_get_property_reply(
        c, xcb_get_property(c, 0, root->root, xAtom(c, "_NET_CLIENT_LIST_STACKING"), XCB_ATOM_WINDOW, 0, 1024), nullptr));
    if (!prop || prop->format != 32)
        return order;
    const auto* ids = static_cast<const xcb_window_t*>(xcb_get_property_value(prop.get()));
    for (int i = 0; i < xcb_get_property_value_length(prop.get()) / 4; ++i)
        order << ids[i];
    return order;
}

// The output windows on view: the page view, the on-screen text window.
QList<QWidget*> outputWindowsOnView() {
    QList<QWidget*> out;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && (w->objectName() == u"FRMSCR" || w->objectName() == u"FRMPV"))
            out << w;
    return out;
}

bool standsAbove(const QWidget* upper, const QWidget* lower) {
    const QList<xcb_window_t> order = stackingOrder();
    const qsizetype u = order.indexOf(xcb_window_t(upper->winId())), l = order.indexOf(xcb_window_t(lower->winId()));
    return u >= 0 && l >= 0 && u > l;
}

// An output window (the page view, the on-screen text window) that stands over part of the
// print screen it serves is above it, never under it.
QStringList outputWindowsUnder(const QString& what, QWidget* screen) {
    QStringList out;
    if (!qobject_cast<PrintScreenFrame*>(screen) || !screen->isVisible())
        return out;
    const auto screenFrame = frameOf(screen->winId());
    for (QWidget* w : outputWindowsOnView()) {
        const auto frame = frameOf(w->winId());
        if (!frame || !screenFrame || !frame->outer().intersects(screenFrame->outer()))
            continue;
        if (!standsAbove(w, screen))
            out << QStringLiteral("%1 %2: under %3 (%4 and %5)")
                       .arg(what, w->objectName(), screen->objectName(), describe(frame), describe(screenFrame));
    }
    return out;
}

// Before anything is printed, no output window on view stands over a control of its print
// screen: the user fills in the print screen first.
QStringList controlsUnderOutputWindows(const QString& what, QWidget* screen) {
    QStringList out;
    const auto client = frameOf(screen->winId());
    for (QWidget* w : outputWindowsOnView()) {
        const auto frame = frameOf(w->winId());
        if (!frame || !client)
            continue;
        for (QWidget* c : enabledControls(screen)) {
            const QRect shown = c->visibleRegion().boundingRect();
            if (!shown.isEmpty()
                && QRectF(frame->outer()).intersects(nativeRect(screen, QRect(c->mapTo(screen, shown.topLeft()), shown.size()), client->client)))
                out << QStringLiteral("%1: %2 over %3 before anything is printed").arg(what, w->objectName(), describeControl(c));
        }
    }
    return out;
}

// A place of the print screen that no output window hides, in the X server's pixels: the middle
// of a box, as a person clicks into one to change a number, else a place no control takes.
std::optional<QPoint> placeToClick(QWidget* screen) {
    const auto client = frameOf(screen->winId());
    if (!client)
        return std::nullopt;
    QList<QRect> hidden;
    for (QWidget* w : outputWindowsOnView())
        if (const auto f = frameOf(w->winId()))
            hidden << f->outer();
    const auto free = [&](QPoint local) -> std::optional<QPoint> {
        const QPoint n = nativeRect(screen, QRect(local, QSize(1, 1)), client->client).topLeft().toPoint();
        if (!client->client.contains(n) || !screenArea().contains(n))
            return std::nullopt;
        for (const QRect& r : hidden)
            if (r.contains(n))
                return std::nullopt;
        return n;
    };
    for (QLineEdit* e : screen->findChildren<QLineEdit*>()) {
        const QRect shown = e->visibleRegion().boundingRect();
        if (e->isVisible() && e->isEnabled() && e->window() == screen && !shown.isEmpty())
            if (const auto n = free(e->mapTo(screen, shown.center())))
                return n;
    }
    for (int y = 6; y < screen->height(); y += 6)
        for (int x = 6; x < screen->width(); x += 6) {
            const QWidget* at = screen->childAt(x, y);
            if (at && (isControl(at) || isPartOfControl(at)))
                continue;
            if (const auto n = free(QPoint(x, y)))
                return n;
        }
    // Covered but for its title bar: the title bar, as a person clicks a window to bring it up.
    const QRect outer = client->outer();
    for (int x = outer.left() + outer.width() / 3; x < outer.right(); x += 8) {
        const QPoint n(x, outer.top() + client->extents.top() / 2);
        if (screenArea().contains(n) && std::none_of(hidden.begin(), hidden.end(), [n](const QRect& r) { return r.contains(n); }))
            return n;
    }
    return std::nullopt;
}

// A click through the X server, as a person's: the window manager sees it, and most raise the
// window clicked and give it the focus.
bool clickAt(QPoint native) {
    QProcess p;
    // The server takes the move and the click in turn (a move "--sync" would wait for ever where
    // the pointer stands there already).
    p.start(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QString::number(native.x()), QString::number(native.y()),
                                        QStringLiteral("click"), QStringLiteral("1")});
    return p.waitForFinished(10000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// Print pressed; the run is stopped at its first line, as Cancel would stop it: what is looked at
// is where its window stands.
void printBriefly(PrintScreenFrame* p) {
    QTimer::singleShot(0, p, [] { qep().PrintAborted = -1; });
    p->cmdprint->click();
    QCoreApplication::processEvents();
}

// Printed from twice to the window on the screen, with a click into the print screen between
// the prints, as a person changes a number or a tick there: after each print the output window
// stands above the print screen, whatever the click raised. Before the first print, an output
// window on view covers none of its controls.
QStringList printTwiceWithAClickBetween(const QString& what, PrintScreenFrame* p, int* printed) {
    QStringList out = controlsUnderOutputWindows(what, p);
    if (p->selectedDevice() != DeviceScreen && p->selectedDevice() != DevicePageView)
        p->optprint[DeviceScreen]->click();
    chooseWhatTheSampleOffers(qep().OptionCode.str(), p);
    const QPointer<PrintScreenFrame> screen(p);
    for (int round = 1; round <= 2 && screen && screen->isVisible(); ++round) {
        if (!screen->cmdprint->isEnabled())
            break; // a screen that prints once per opening
        if (round == 2) {
            const auto at = placeToClick(screen);
            if (!at || !clickAt(*at)) {
                out << QStringLiteral("%1: no place of it to click into").arg(what);
                break;
            }
            QElapsedTimer t;
            t.start();
            while (QApplication::activeWindow() != screen && t.elapsed() < 3000)
                QTest::qWait(10);
            settle();
        }
        printBriefly(screen);
        const QList<QWidget*> windows = outputWindowsOnView();
        if (windows.isEmpty() || !screen)
            break; // nothing printed: a report that needs what the sample has not
        for (QWidget* w : windows) {
            std::optional<XFrame> frame;
            if (!waitForWholeFrame(w, &frame))
                out << QStringLiteral("%1 print %2: %3 %4").arg(what).arg(round).arg(w->objectName(), describe(frame));
            else if (!standsAbove(w, screen))
                out << QStringLiteral("%1 print %2: %3 under the print screen").arg(what).arg(round).arg(w->objectName());
        }
        if (round == 2)
            ++*printed;
    }
    return out;
}

// A panel's colour legend, which no key reaches, stands in view as the panel opens, or where
// the keys that take the focus through the panel's controls scroll it into view: no further out
// than those controls reach.
QStringList legendOutOfKeysReach(const QString& what, QWidget* panel) {
    const QWidget* content = panel->findChild<QWidget*>(QStringLiteral("qmScreenContent"));
    const QWidget* origin = content ? content : panel;
    QRect reach;
    for (QWidget* c : enabledControls(panel))
        if (origin->isAncestorOf(c))
            reach |= QRect(c->mapTo(origin, QPoint(0, 0)), c->size());
    reach.adjust(-4, -4, 4, 4); // as far as a control taking the focus is scrolled into view
    QStringList out;
    for (QLabel* l : panel->findChildren<QLabel*>(QRegularExpression(QStringLiteral("^lbl")))) {
        if (!l->isVisible() || l->text().isEmpty() || l->visibleRegion() == QRegion(l->rect()))
            continue;
        const QRect at(l->mapTo(origin, QPoint(0, 0)), l->size());
        if (!reach.contains(at))
            out << QStringLiteral("%1: %2 \"%3\" at %4,%5 %6x%7 out of view, past what the keys reach")
                       .arg(what, l->objectName(), l->text())
                       .arg(at.x()).arg(at.y()).arg(at.width()).arg(at.height());
    }
    return out;
}

// A panel's buttons that open a screen: not those that leave it or show help.
QStringList panelButtons(QWidget* panel) {
    static const QRegularExpression leave(QStringLiteral("exit|quit|help|video|menu|term|return"),
                                          QRegularExpression::CaseInsensitiveOption);
    QStringList names;
    for (QPushButton* b : panel->findChildren<QPushButton*>())
        if (b->isVisible() && b->isEnabled() && !b->objectName().isEmpty() && !leave.match(b->objectName()).hasMatch()
            && !leave.match(b->text()).hasMatch())
            names << b->objectName();
    names.removeDuplicates();
    return names;
}

} // namespace

class TestFramesUnderWm : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        if (QGuiApplication::platformName() != u"xcb"
            || run(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")}).indexOf(u'#') < 0)
            QSKIP("no X display with a window manager (run by under_window_manager.sh)");
        registerAllScreens();
        mapLineDrawFonts();
        firstFrames();
    }
    void init() {
        m_sandbox = std::make_unique<Sandbox>();
        copySampleSchool(m_sandbox->path());
        qep().IdItems = readIdFile(QStringLiteral("QEPDEMO.DAT")).items;
        setFoldersFromItems();
        SaveSetting(QStringLiteral("Controls"), QStringLiteral("Save_Settings"), QStringLiteral("True"));
    }
    void cleanup() {
        closeAllScreens();
        m_sandbox.reset();
    }

    // Each option's screen opened at the upper left, as a new office opens it, then reopened
    // where its stored place has a top of 0, as an earlier version stored the place of a
    // window whose title bar it had put above the screen, and a left past the screen's right
    // edge, as a wider desktop stores it. A print screen is printed from twice, with a click
    // into it between.
    void menuScreensFramesWhole() {
        FRMQEP* m = menuOnView();
        QVERIFY(m);
        QStringList seen, notWhole;
        int printed = 0;
        for (const MenuOption& o : menuOptions()) {
            const QString code = QString::fromLatin1(o.code);
            if (!o.form || seen.contains(code))
                continue;
            if (qEnvironmentVariableIsSet("QM_ONLY") && !qEnvironmentVariable("QM_ONLY").split(u',').contains(code))
                continue;
            const auto open = [&]() -> QWidget* {
                m->selectTab(o.tab, o.subTab);
                QRadioButton* option = m->option(QLatin1String(o.array), o.index);
                if (!option || !option->isVisible())
                    return nullptr;
                option->click();
                m->cmdmmst->click();
                QCoreApplication::processEvents();
                QWidget* screen = ScreenRegistry::find(QLatin1String(o.form));
                return screen && screen->isVisible() ? screen : nullptr;
            };
            SaveSetting(QStringLiteral("Controls"), QStringLiteral("Where"), QStringLiteral("0"));
            QWidget* screen = open();
            if (!screen) {
                closeScreensKeepMenu();
                continue;
            }
            seen << code;
            notWhole << framesNotWhole(code) << outputWindowsUnder(code, screen);
            if (auto* p = qobject_cast<PrintScreenFrame*>(screen))
                notWhole << printTwiceWithAClickBetween(code, p, &printed);
            closeScreensKeepMenu();

            const auto stored = parsePositionValue(GetSetting(QStringLiteral("QFUsrPos"), code, QString()));
            if (!stored)
                continue;
            SaveSetting(QStringLiteral("Controls"), QStringLiteral("Where"), QStringLiteral("2"));
            SaveSetting(QStringLiteral("QFUsrPos"), code,
                        positionValue(QRect(3000 * kTwipsPerPixel, 0, stored->width(), stored->height())));
            if (open())
                notWhole << framesNotWhole(code + QStringLiteral(" (stored off the screen, top 0)"));
            closeScreensKeepMenu();
        }
        // Nearly every option opens its screen on the sample school, and nearly every print
        // screen prints its report.
        QVERIFY2(seen.size() > 60 || qEnvironmentVariableIsSet("QM_ONLY"), qPrintable(seen.join(u' ')));
        QVERIFY2(printed > 30 || qEnvironmentVariableIsSet("QM_ONLY"), qPrintable(QString::number(printed)));
        report(notWhole);
    }

    // The panels a tab's button opens (attendance, books, billing, progress reports, after
    // school), and every screen a panel's buttons open; a print screen among them is printed
    // from twice, with a click into it between.
    void panelScreensFramesWhole() {
        FRMQEP* m = menuOnView();
        QVERIFY(m);
        SaveSetting(QStringLiteral("Controls"), QStringLiteral("Where"), QStringLiteral("0"));
        const struct {
            int tab;
            const char* button;
            int panel;
        } panels[] = {{1, "SSCATSM", 1}, {2, "SSCBKSM", 4}, {4, "SSCommand2", 2}, {7, "SSCSPSM", 6}, {10, "Command1", 3}};
        QStringList notWhole;
        int opened = 0, printed = 0;
        for (const auto& p : panels) {
            const QString form = QLatin1String(returnMenuForm(p.panel));
            const auto open = [&]() -> QWidget* {
                m->selectTab(p.tab, -1);
                auto* b = m->findChild<QPushButton*>(QLatin1String(p.button));
                if (!b || !b->isVisible())
                    return nullptr;
                b->click();
                QCoreApplication::processEvents();
                QWidget* panel = ScreenRegistry::find(form);
                return panel && panel->isVisible() ? panel : nullptr;
            };
            QWidget* panel = open();
            QVERIFY2(panel, qPrintable(form));
            notWhole << framesNotWhole(form);
            notWhole << legendOutOfKeysReach(form, panel);
            const QStringList buttons = panelButtons(panel);
            closeScreensKeepMenu();
            for (const QString& name : buttons) {
                panel = open();
                auto* b = panel ? panel->findChild<QPushButton*>(name) : nullptr;
                if (b && b->isVisible() && b->isEnabled()) {
                    b->click();
                    QCoreApplication::processEvents();
                    ++opened;
                    const QString what = form + u'/' + name + u' ' + qep().OptionCode.str();
                    notWhole << framesNotWhole(what);
                    for (QWidget* w : QApplication::topLevelWidgets())
                        if (auto* p = qobject_cast<PrintScreenFrame*>(w); p && p->isVisible()) {
                            notWhole << printTwiceWithAClickBetween(what, p, &printed);
                            break;
                        }
                }
                closeScreensKeepMenu();
            }
        }
        QVERIFY2(opened > 30, qPrintable(QString::number(opened)));
        QVERIFY2(printed > 10, qPrintable(QString::number(printed)));
        report(notWhole);
    }

    // Quick View from the menu's button, and the window it shows its report in beside it, printed
    // to twice with a click into Quick View between.
    void quickViewAndItsReportFramesWhole() {
        FRMQEP* m = menuOnView();
        QVERIFY(m);
        m->findChild<QPushButton*>(QStringLiteral("cmdqv"))->click();
        QCoreApplication::processEvents();
        auto* view = qobject_cast<PrintScreenFrame*>(ScreenRegistry::find(QStringLiteral("FRMprn9")));
        QVERIFY(view && view->isVisible());
        QStringList notWhole = framesNotWhole(QStringLiteral("VIEW"));
        int printed = 0;
        notWhole << printTwiceWithAClickBetween(QStringLiteral("VIEW"), view, &printed);
        QCOMPARE(printed, 1);
        QStringList windows;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->windowType() == Qt::Window)
                windows << w->objectName();
        QVERIFY2(windows.size() >= 2, qPrintable(windows.join(u' '))); // the report's window shows
        notWhole << framesNotWhole(QStringLiteral("VIEW printed to the screen"))
                 << outputWindowsUnder(QStringLiteral("VIEW printed to the screen"), view);
        report(notWhole);
    }

    // A message box and the error screen stand over the window that raised them, wherever it
    // stands, and also when no window of the program is active at that moment (a wait's
    // message while the user works elsewhere): not about the middle of the screen.
    void questionsStandOverTheirWindow_data() {
        QTest::addColumn<bool>("lowerRight");
        QTest::addColumn<bool>("active");
        QTest::newRow("upper left") << false << true;
        QTest::newRow("lower right") << true << true;
        QTest::newRow("upper left, no window active") << false << false;
        QTest::newRow("lower right, no window active") << true << false;
    }
    void questionsStandOverTheirWindow() {
        QFETCH(bool, lowerRight);
        QFETCH(bool, active);
        ShellPrompts windows;
        setPrompts(&windows);
        const auto restore = qScopeGuard([] { setPrompts(nullptr); });
        QWidget raiser;
        raiser.setObjectName(QStringLiteral("raiser"));
        raiser.setWindowTitle(QStringLiteral("raiser"));
        new QLineEdit(&raiser);
        raiser.resize(320, 200);
        const QRect logical = QGuiApplication::primaryScreen()->availableGeometry();
        placeFrameAt(&raiser, lowerRight ? logical.bottomRight() : logical.topLeft());
        raiser.show();
        std::optional<XFrame> at;
        QVERIFY2(waitForWholeFrame(&raiser, &at) && at, qPrintable(describe(at)));
        raiser.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&raiser));
        // Another program's window, which takes the focus as when the user clicks it.
        xcb_connection_t* c = xConnection();
        const xcb_window_t other = xcb_generate_id(c);
        const auto closeOther = qScopeGuard([c, other, active] {
            if (!active) {
                xcb_destroy_window(c, other);
                xcb_flush(c);
            }
        });
        if (!active) {
            xcb_screen_t* root = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
            xcb_create_window(c, XCB_COPY_FROM_PARENT, other, root->root, 500, 300, 200, 100, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                              root->root_visual, 0, nullptr);
            xcb_map_window(c, other);
            xcb_flush(c);
            QTRY_VERIFY(frameOf(WId(other)));
            xcb_set_input_focus(c, XCB_INPUT_FOCUS_POINTER_ROOT, other, XCB_CURRENT_TIME);
            xcb_flush(c);
            QTRY_VERIFY(!QApplication::activeWindow());
        }
        const QRect owner = at->outer();

        // Each kind of question in turn: where its window stands once framed, then answered.
        const auto standsOver = [&](const char* name, const std::function<void()>& ask) {
            std::optional<XFrame> seen;
            QTimer::singleShot(0, [&] {
                QPointer<QWidget> question;
                QTRY_VERIFY((question = qobject_cast<QWidget*>(QApplication::activeModalWidget())));
                waitForWholeFrame(question, &seen);
                if (auto* box = qobject_cast<QDialog*>(question.data()))
                    box->done(0);
            });
            ask();
            QVERIFY2(seen, name);
            QVERIFY2(owner.contains(seen->outer().center()),
                     qPrintable(QStringLiteral("%1 %2 over the window's frame %3,%4 %5x%6")
                                    .arg(QLatin1String(name), describe(seen))
                                    .arg(owner.x()).arg(owner.y()).arg(owner.width()).arg(owner.height())));
        };
        standsOver("message box", [] { prompts().message(QStringLiteral("A message of some words.")); });
        standsOver("error screen", [] {
            prompts().errorScreen({QStringLiteral("The file X does not exist and is needed."), QStringLiteral("QEP - Error")});
        });
    }

    // The launcher, as a new office first sees it: whole in the work area, shown where it then
    // stands, and every one of its panels in view, none behind a scroll bar.
    void launcherFrameWhole() {
        QWidget* launcher = ScreenRegistry::show(QStringLiteral("FrmDemo"));
        QVERIFY(launcher);
        QStringList notWhole = framesNotWhole(QStringLiteral("launcher"));
        for (QPushButton* b : launcher->findChildren<QPushButton*>())
            if (b->isVisible() && b->visibleRegion() != QRegion(b->rect()))
                notWhole << QStringLiteral("launcher: %1 not wholly in view").arg(describeControl(b));
        report(notWhole);
    }

    // The demonstrations' menu, which the launcher opens.
    void demonstrationsMenuFrameWhole() {
        QWidget* demo = ScreenRegistry::show(QStringLiteral("FRMDEMOM"));
        QVERIFY(demo);
        report(framesNotWhole(QStringLiteral("demonstrations")));
    }

private:
    // The menu, framed by the window manager before an option is chosen, as a person sees it
    // before choosing.
    static FRMQEP* menuOnView() {
        FRMQEP* m = loadMenu();
        std::optional<XFrame> framed;
        return m && waitForWholeFrame(m, &framed) ? m : nullptr;
    }

    static void report(const QStringList& notWhole) {
        const QRect a = screenArea();
        for (const QString& line : notWhole)
            qWarning("%s", qPrintable(line));
        QVERIFY2(notWhole.isEmpty(),
                 qPrintable(QStringLiteral("%1 windows not whole or not usable in a work area of %2x%3")
                                .arg(notWhole.size()).arg(a.width()).arg(a.height())));
    }

    std::unique_ptr<Sandbox> m_sandbox;
};

QTEST_MAIN(TestFramesUnderWm)
#include "frames_under_wm.moc"
