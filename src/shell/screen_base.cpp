#include "shell/screen_base.h"
#include "shell/form_position.h"
#include "shell/screen_services.h"
#include <QAbstractButton>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMetaObject>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

namespace qm {

QepScreen::QepScreen(QWidget* parent) : QWidget(parent, Qt::Window) {
    setAttribute(Qt::WA_DeleteOnClose);
}

QepScreen::~QepScreen() = default;

void QepScreen::runLoad() {
    if (m_loaded)
        return;
    m_loaded = true;
    if (m_restoreOnLoad)
        RestoreFormPosition(this);
    load();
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

bool QepScreen::hasUnsavedWork() const {
    const QAbstractButton* s = saveButton();
    return s && s->isEnabled();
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

QPixmap logoPixmap(int size) {
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 56.0, size / 56.0);
    p.setBrush(QColor(0, 0, 160));
    p.setPen(QPen(QColor(255, 215, 0), 3));
    p.drawRoundedRect(QRectF(2, 2, 52, 52), 10, 10);
    QFont f = p.font();
    f.setBold(true);
    f.setPixelSize(34);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRect(0, 0, 56, 56), Qt::AlignCenter, QStringLiteral("Q"));
    return pm;
}

QLabel* makeLogo(QWidget* parent, const QString& name) {
    auto* logo = new QLabel(parent);
    logo->setObjectName(name);
    const QPixmap pm = logoPixmap(56);
    logo->setPixmap(pm);
    logo->setFixedSize(pm.size());
    logo->setCursor(Qt::PointingHandCursor);
    return logo;
}

void pressButton(QAbstractButton* button) {
    if (!button)
        return;
    if (button->isEnabled())
        button->click();
    else
        QMetaObject::invokeMethod(button, "clicked", Qt::DirectConnection, Q_ARG(bool, false));
}

} // namespace qm
