#include "shell/screen_base.h"
#include "shell/form_position.h"
#include "shell/screen_services.h"
#include <QAbstractButton>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMetaObject>
#include <QMouseEvent>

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
    m_reason = ReasonCode;
    close();
    m_reason = ReasonUser;
}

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
    const int reason = (event->spontaneous() && m_reason == ReasonUser) ? ReasonUser : m_reason;
    if (!m_inQuery) {
        // The close query runs once per close; a close that a pressed button asks for while
        // it runs goes straight through.
        m_inQuery = true;
        bool cancel = false;
        queryUnload(cancel, reason);
        m_inQuery = false;
        if (m_unloaded) {
            event->ignore(); // a pressed button already closed the screen
            return;
        }
        if (cancel) {
            event->ignore();
            return;
        }
    }
    m_unloaded = true;
    unload();
    if (m_keepsPosition)
        SaveFormPosition(this);
    event->accept();
}

void QepScreen::installLogo(QWidget* logo) {
    m_logo = logo;
    logo->installEventFilter(this);
    logo->setContextMenuPolicy(Qt::DefaultContextMenu);
    logo->setToolTip(tr("Click: notes.  Ctrl+click: control panel.  Alt+click: print this screen."));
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

void pressButton(QAbstractButton* button) {
    if (!button)
        return;
    if (button->isEnabled())
        button->click();
    else
        QMetaObject::invokeMethod(button, "clicked", Qt::DirectConnection, Q_ARG(bool, false));
}

} // namespace qm
