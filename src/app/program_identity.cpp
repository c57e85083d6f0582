#include "app/program_identity.h"
#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QWidget>

namespace qm {

namespace {
// Every window of the program carries the same class, so each also says what it is in its
// role: the screen's form name, or the kind of box ("QMessageBox", "QInputDialog"). A window
// manager's rule, or a check of what is on view, can then tell one window from another.
class WindowRoles : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && watched->isWidgetType()) {
            auto* w = static_cast<QWidget*>(watched);
            if (w->isWindow() && w->windowRole().isEmpty())
                w->setWindowRole(windowRoleOf(w));
        }
        return false;
    }
};
} // namespace

QString desktopEntryId() { return QStringLiteral(QM_DESKTOP_ID); }

QString windowRoleOf(const QWidget* window) {
    return window->objectName().isEmpty() ? QString::fromLatin1(window->metaObject()->className()) : window->objectName();
}

void setProgramIdentity() {
    QGuiApplication::setApplicationName(QStringLiteral("Quillmere"));
    QGuiApplication::setOrganizationName(QStringLiteral("Quillmere"));
    QGuiApplication::setDesktopFileName(desktopEntryId());
    static QPointer<WindowRoles> roles;
    if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance()); app && !roles) {
        roles = new WindowRoles(app);
        app->installEventFilter(roles);
    }
}

} // namespace qm
