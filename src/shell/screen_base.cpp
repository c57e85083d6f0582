#include "shell/screen_base.h"
#include "shell/readable_colours.h"
#include "shell/checked_entry.h"
#include "shell/error_screen.h"
#include "shell/form_position.h"
#include "shell/logo_pixels.h"
#include "shell/screen_services.h"
#include <QAbstractButton>
#include <QApplication>
#include <QIcon>
#include <QIconEngine>
#include <QCoreApplication>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMetaObject>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QPainter>
#include <QPainterPath>
#include <QPixmapCache>
#include <QPointer>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>
#include <iterator>

namespace qm {

namespace {
QList<QPointer<QWidget>>& windowsToDelete() {
    static QList<QPointer<QWidget>> list;
    return list;
}

void deleteRemainingWindows() {
    QList<QPointer<QWidget>> windows;
    windows.swap(windowsToDelete());
    for (const QPointer<QWidget>& w : windows)
        delete w.data(); // a window deleted with another one before it has cleared its pointer
}
} // namespace

void deleteWithApplication(QWidget* window) {
    static const bool registered = [] {
        qAddPostRoutine(deleteRemainingWindows);
        return true;
    }();
    Q_UNUSED(registered);
    QList<QPointer<QWidget>>& list = windowsToDelete();
    list.removeAll(nullptr);
    list << window;
}

QepScreen::QepScreen(QWidget* parent) : QWidget(parent, Qt::Window) {
    setAttribute(Qt::WA_DeleteOnClose);
    // Closing deletes a screen later; one still open, or closed as the program ends, goes with it.
    deleteWithApplication(this);
    // No box of any screen keeps a pasted line end for a save to write.
    keepTextBoxesOnOneLine();
    // Selected and placeholder texts read in every box.
    useReadableColours();
}

QepScreen::~QepScreen() = default;

void QepScreen::runLoad() {
    if (m_loaded)
        return;
    m_loaded = true;
    if (m_restoreOnLoad)
        RestoreFormPosition(this);
    // However Save is reached, the box being typed into is checked first, as leaving it checks
    // it. Wired before the load, ahead of what the screen does on the press.
    checkEntriesOnPress(saveButton());
    // Quit and Exit leave without saving, whatever a box holds.
    leaveUnchecked(quitButton());
    leaveUnchecked(exitButton());
    ReselectNotice notice;
    load();
    checkEntriesOnPress(saveButton());
    // A load that told the user to make a missing file and choose the option again, or that met
    // a file this machine may not open as needed, leaves no screen behind it with half its lists.
    if (notice.given() && !m_unloaded)
        CloseFormToMenu(this);
}

// The window took its size before its load filled in its text, or from a stored size that
// another desktop's fonts may make too small: it grows, within the room its screen has, to the
// size its text needs. Where its controls need more than that room, they scroll.
void QepScreen::growToShowText() {
    if (!isWindow() || (windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)))
        return;
    // Shown with the window, the controls have not yet passed their text's size to the layouts.
    const QList<QLayout*> layouts = findChildren<QLayout*>();
    for (QLayout* l : layouts)
        l->invalidate();
    const QSize room = roomOnScreen(this);
    if (!m_scroll) {
        const QSize need = neededSize();
        if (need.width() > room.width() || need.height() > room.height())
            scrollInRoom(room);
    }
    QSize want = sizeHint();
    if (!want.isValid())
        return;
    if (QLayout* l = layout(); l && l->hasHeightForWidth())
        want.setHeight(std::max(want.height(), l->totalHeightForWidth(std::max(width(), want.width()))));
    // A size taken before (a stored one, the design's) stays within the room too, so the window
    // shows whole where it is placed now, not moved once it is on view.
    const QSize grown = size().expandedTo(want).boundedTo(room);
    if (grown != size())
        resize(grown);
    placeWhole(this);
}

// The least size the screen's controls take: its layout's, or where it places its controls
// itself, the rectangle they cover; never less than its own minimum.
QSize QepScreen::neededSize() const {
    QSize need = minimumSize();
    if (layout()) {
        need = need.expandedTo(layoutNeed());
    } else {
        const QRect covered = childrenRect();
        if (covered.isValid())
            need = need.expandedTo(QSize(covered.right() + 1, covered.bottom() + 1));
    }
    return need;
}

// The least size the layout gives, with the height its wrapped text needs at the window's width.
QSize QepScreen::layoutNeed() const {
    QLayout* l = layout();
    QSize need = l->totalMinimumSize();
    if (l->hasHeightForWidth())
        need.setHeight(std::max(need.height(), l->totalHeightForWidth(std::max(width(), need.width()))));
    return need;
}

// The screen's controls move into a scroll area the size of the window, which takes the room
// there is: a screen made for a larger desktop stays usable on a small screen, at a large scale
// or above a task bar. The controls keep their places and their order for Tab, and a control
// that takes the focus is scrolled into view.
void QepScreen::scrollInRoom(const QSize& room) {
    const QSize need = neededSize();
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("qmScreenScroll"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setFocusPolicy(Qt::NoFocus);
    m_scroll->setWidgetResizable(true);
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("qmScreenContent"));
    // Within the window from the start, so the controls keep their place in its focus chain.
    m_scroll->setWidget(content);
    QLayout* own = layout();
    if (own)
        content->setLayout(own); // takes the layout and the widgets in it
    const QObjectList kids = children();
    for (QObject* child : kids) {
        auto* w = qobject_cast<QWidget*>(child);
        if (!w || w->isWindow() || w == m_scroll)
            continue;
        const QRect at = w->geometry();
        // A control never shown yet counts as hidden; only one hidden on purpose stays so.
        const bool hidden = w->isHidden() && w->testAttribute(Qt::WA_WState_ExplicitShowHide);
        w->setParent(content);
        w->setGeometry(at);
        w->setVisible(!hidden);
    }
    content->setMinimumSize(need);
    // The window's own least size was its controls'; the scroll area now takes what room there is.
    m_ownMinimum = QSize();
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_scroll);
    m_scroll->show(); // now, on a window already on view, not at the next turn of the event loop
    QSize want = content->sizeHint().expandedTo(need);
    if (want.height() > room.height())
        want.rwidth() += m_scroll->verticalScrollBar()->sizeHint().width();
    if (want.width() > room.width())
        want.rheight() += m_scroll->horizontalScrollBar()->sizeHint().height();
    resize(want.boundedTo(room));
    connect(qApp, &QApplication::focusChanged, m_scroll, [this](QWidget*, QWidget* now) {
        if (now && m_scroll->widget() && m_scroll->widget()->isAncestorOf(now))
            m_scroll->ensureWidgetVisible(now, 4, 4);
    });
}

void QepScreen::closeFromCode() {
    if (m_unloaded)
        return;
    if (m_inQuery) {
        // Qt ignores a close asked for inside a close event; the running query finishes it.
        m_closeRequested = true;
        return;
    }
    m_reason = ReasonCode;
    close();
    m_reason = ReasonUser;
}

void QepScreen::setPositionKey(const QString& key) { setProperty("qmPositionKey", key); }

QString QepScreen::positionKey() const { return property("qmPositionKey").toString(); }

static QAbstractButton* buttonNamed(const QWidget* w, const char* name) {
    const auto list = w->findChildren<QAbstractButton*>();
    for (QAbstractButton* b : list)
        if (b->objectName().compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
            return b;
    return nullptr;
}

QAbstractButton* QepScreen::saveButton() const { return buttonNamed(this, "sscsave"); }
QAbstractButton* QepScreen::quitButton() const { return buttonNamed(this, "sscquit"); }
QAbstractButton* QepScreen::exitButton() const { return buttonNamed(this, "SSCExit"); }

QAbstractButton* QepScreen::unsavedWorkButton() const {
    QAbstractButton* s = saveButton();
    return s && s->isEnabled() ? s : nullptr;
}

void QepScreen::queryUnload(bool& cancel, int reason) {
    switch (m_prompt) {
    case ClosePrompt::None: break;
    case ClosePrompt::AskSave: AskSaveOnClose(this, cancel, reason); break;
    case ClosePrompt::AskSaveExit: AskSaveOnCloseExit(this, cancel, reason); break;
    case ClosePrompt::AskSaveQuit: AskSaveOnCloseQuit(this, cancel, reason); break;
    }
}

void QepScreen::closeEvent(QCloseEvent* event) {
    if (m_unloaded) {
        event->accept();
        return;
    }
    if (!m_inQuery) {
        // The close query runs once per close; a close that a pressed button asks for while
        // it runs goes through when the query ends.
        m_inQuery = true;
        m_closeRequested = false;
        bool cancel = false;
        queryUnload(cancel, m_reason);
        m_inQuery = false;
        if (cancel && !m_closeRequested) {
            event->ignore();
            return;
        }
    }
    m_unloaded = true;
    unload();
    if (m_keepsPosition && isVisible()) // a screen its load closed again was never placed
        SaveFormPosition(this);
    event->accept();
}

bool QepScreen::event(QEvent* event) {
    // Shown for the first time, its controls shown and measured, the window is not yet on the
    // screen: it takes the size its text needs there.
    if (event->type() == QEvent::Show && !m_shownOnce) {
        m_shownOnce = true;
        growToShowText();
    }
    const bool handled = QWidget::event(event);
    if (event->type() == QEvent::LayoutRequest || event->type() == QEvent::Resize)
        keepTextWhole();
    return handled;
}

// A window's size set from its design, or the minimum its layout gives it (which leaves out the
// height wrapped text needs at the window's width), can be smaller than its text in a font wider
// than the one the screen was drawn with: the window's minimum takes in what its text needs.
void QepScreen::keepTextWhole() {
    if (!isWindow() || !layout() || m_scroll)
        return;
    const QSize need = layoutNeed();
    // Grown on view past the room its screen has (a panel shown, a longer text): its controls scroll.
    if (m_shownOnce && isVisible() && !(windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))) {
        const QSize room = roomOnScreen(this);
        if (need.width() > room.width() || need.height() > room.height()) {
            scrollInRoom(room);
            placeWhole(this);
            return;
        }
    }
    if (!m_ownMinimum.isValid()) {
        if (need.width() <= minimumWidth() && need.height() <= minimumHeight())
            return;
        m_ownMinimum = minimumSize();
    }
    const QSize target = need.expandedTo(m_ownMinimum);
    if (target != minimumSize())
        setMinimumSize(target);
    if (target == m_ownMinimum)
        m_ownMinimum = QSize();
}

void QepScreen::keyPressEvent(QKeyEvent* event) {
    // Enter presses the focused button, as on every desktop; a button outside a dialog leaves
    // Enter to its window.
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        auto* button = qobject_cast<QPushButton*>(focusWidget());
        if (button && button->isEnabled() && button->isVisible() && button->window() == this) {
            event->accept();
            button->click();
            return;
        }
    }
    QWidget::keyPressEvent(event);
}

void QepScreen::installLogo(QWidget* logo) {
    m_logo = logo;
    logo->installEventFilter(this);
    logo->setContextMenuPolicy(Qt::DefaultContextMenu);
    logo->setToolTip(logoTip());
}

bool QepScreen::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_logo) {
        if (event->type() == QEvent::MouseButtonPress) {
            auto* me = static_cast<QMouseEvent*>(event);
            if (me->button() == Qt::RightButton)
                return false; // the context menu
            const auto mods = me->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
            if (mods == Qt::ControlModifier)
                ShowControlPanel(this);
            else if (mods == Qt::AltModifier)
                PrintFormImage(this);
            else if (mods == Qt::NoModifier)
                ShowNotesScreen(this);
            return true;
        }
        if (event->type() == QEvent::ContextMenu) {
            // Many desktops take Alt+click for moving windows, so the menu offers all three.
            QMenu menu(this);
            menu.addAction(tr("&Notes"), this, [this] { ShowNotesScreen(this); });
            menu.addAction(tr("&Control Panel"), this, [this] { ShowControlPanel(this); });
            menu.addAction(tr("&Print Screen Image"), this, [this] { PrintFormImage(this); });
            menu.exec(static_cast<QContextMenuEvent*>(event)->globalPos());
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

QString logoTip() {
    return QStringLiteral("Click for notes, hold CTRL and click for Controls or hold ALT and click to print this form.");
}

namespace {
QPixmap drawLogo(int size, qreal dpr) {
    QPixmap pm(QSize(size, size) * dpr);
    pm.setDevicePixelRatio(dpr);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r(1, 1, size - 2, size - 2);
    p.setPen(QPen(QColor(255, 210, 74), 2));
    p.setBrush(Qt::white);
    p.drawRoundedRect(r, 8, 8);
    QFont f(QStringLiteral("Serif"));
    f.setPixelSize(int(size * 0.62));
    f.setBold(true);
    p.setFont(f);
    p.setPen(QColor(0, 0, 200));
    p.drawText(r.adjusted(0, 0, -size * 0.12, 0), Qt::AlignCenter, QStringLiteral("Q"));
    QPainterPath quill;
    quill.moveTo(size * 0.30, size * 0.86);
    quill.cubicTo(size * 0.50, size * 0.55, size * 0.70, size * 0.30, size * 0.90, size * 0.10);
    quill.cubicTo(size * 0.82, size * 0.36, size * 0.66, size * 0.56, size * 0.40, size * 0.78);
    quill.closeSubpath();
    p.setPen(QPen(QColor(120, 70, 0), 1));
    p.setBrush(QColor(255, 190, 40));
    p.drawPath(quill);
    return pm;
}
} // namespace

namespace {
constexpr int kLargestLogo = 256;

// The logo at its largest size, which the smaller sizes are scaled from: drawing it in a size of
// its own loads the lettering's font in that size. At a device pixel ratio of 1 it comes ready
// made, as the drawing gives it, so showing the logo loads no font at all.
QPixmap largestLogo(qreal dpr) {
    const QString key = QStringLiteral("qm_logo_drawn_%1").arg(dpr);
    QPixmap pm;
    if (!QPixmapCache::find(key, &pm)) {
        if (dpr == 1.0)
            pm.loadFromData(kBakedLogoPng, uint(kBakedLogoPngSize), "PNG");
        if (pm.isNull())
            pm = drawLogo(kLargestLogo, dpr);
        QPixmapCache::insert(key, pm);
    }
    return pm;
}

QPixmap logoFrom(const QPixmap& largest, int size, qreal dpr) {
    if (size >= kLargestLogo)
        return size == kLargestLogo ? largest : drawLogo(size, dpr);
    QPixmap pm = largest.scaled(QSize(size, size) * dpr, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    pm.setDevicePixelRatio(dpr);
    return pm;
}
} // namespace

QPixmap drawnLogoPixmap(int size) {
    const qreal dpr = qApp ? qApp->devicePixelRatio() : 1.0;
    return logoFrom(drawLogo(kLargestLogo, dpr), size, dpr);
}

QPixmap logoPixmap(int size) {
    const qreal dpr = qApp ? qApp->devicePixelRatio() : 1.0;
    const QString key = QStringLiteral("qm_logo_%1_%2").arg(size).arg(dpr);
    QPixmap pm;
    if (QPixmapCache::find(key, &pm))
        return pm;
    // The menu's logo is on the first paint of every start: its pixels are at hand.
    if (size == kBakedLogoSide && dpr == 1.0)
        pm = QPixmap::fromImage(QImage(reinterpret_cast<const uchar*>(kBakedLogoPixels), kBakedLogoSide, kBakedLogoSide,
                                       kBakedLogoSide * 4, QImage::Format_ARGB32_Premultiplied));
    else
        pm = logoFrom(largestLogo(dpr), size, dpr);
    QPixmapCache::insert(key, pm);
    return pm;
}

namespace {
constexpr int kLogoIconSizes[] = {16, 24, 32, 48, 64, 128, 256};

// Each size is drawn when the desktop first asks for it: most never are, and none is needed
// before the first window is on the screen.
class LogoIconEngine : public QIconEngine {
public:
    QIconEngine* clone() const override { return new LogoIconEngine; }
    QString key() const override { return QStringLiteral("qm_logo"); }
    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override {
        QList<QSize> sizes;
        for (int s : kLogoIconSizes)
            sizes.append(QSize(s, s));
        return sizes;
    }
    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override {
        const int side = std::min({size.width(), size.height(), kLogoIconSizes[std::size(kLogoIconSizes) - 1]});
        return QSize(side, side);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode, QIcon::State) override {
        const int side = actualSize(size, QIcon::Normal, QIcon::Off).width();
        if (side < 1)
            return {};
        int drawn = kLogoIconSizes[std::size(kLogoIconSizes) - 1];
        for (int s : kLogoIconSizes)
            if (s >= side) {
                drawn = s;
                break;
            }
        QPixmap pm = logoPixmap(drawn);
        pm.setDevicePixelRatio(1.0);
        if (pm.width() != side)
            pm = pm.scaled(side, side, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        return pm;
    }
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
        const qreal dpr = painter->device() ? painter->device()->devicePixelRatio() : 1.0;
        QPixmap pm = pixmap(rect.size() * dpr, mode, state);
        pm.setDevicePixelRatio(dpr);
        painter->drawPixmap(rect, pm);
    }
};
} // namespace

QIcon logoIcon() { return QIcon(new LogoIconEngine); }

QLabel* makeLogo(QWidget* parent, const QString& name) {
    auto* logo = new QLabel(parent);
    logo->setObjectName(name);
    const QPixmap pm = logoPixmap(56);
    logo->setPixmap(pm);
    logo->setFixedSize(pm.size());
    logo->setCursor(Qt::PointingHandCursor);
    return logo;
}

RunGuard::RunGuard(QepScreen* screen) : m_screen(screen), m_deleteOnClose(screen->testAttribute(Qt::WA_DeleteOnClose)) {
    screen->setAttribute(Qt::WA_DeleteOnClose, false);
}

RunGuard::~RunGuard() {
    if (!m_screen)
        return;
    m_screen->setAttribute(Qt::WA_DeleteOnClose, m_deleteOnClose);
    if (m_screen->isUnloaded() && m_deleteOnClose)
        m_screen->deleteLater();
}

void QepScreen::leaveRecord(QWidget* chooser, const QList<QWidget*>& emptied, const QList<QWidget*>& off) {
    if (chooser && chooser->isVisible() && chooser->isEnabled())
        chooser->setFocus(Qt::OtherFocusReason);
    else if (QWidget* f = focusWidget(); chooser && f && isAncestorOf(f))
        f->clearFocus();
    for (QWidget* w : emptied) {
        if (auto* e = qobject_cast<QLineEdit*>(w))
            e->clear();
        else if (auto* l = qobject_cast<QLabel*>(w))
            l->clear();
    }
    for (QWidget* w : off)
        if (w)
            w->setEnabled(false);
}

void pressButton(QAbstractButton* button) {
    if (!button)
        return;
    if (button->isEnabled()) {
        button->click();
        return;
    }
    // A Quit pressed from code while it is off leaves unchecked all the same.
    const bool leaving = leavesUnchecked(button);
    QPointer<QWidget> window = button->window();
    if (leaving)
        setLeavingUnchecked(window, true);
    QMetaObject::invokeMethod(button, "clicked", Qt::DirectConnection, Q_ARG(bool, false));
    if (leaving && window)
        setLeavingUnchecked(window, false);
}

} // namespace qm
