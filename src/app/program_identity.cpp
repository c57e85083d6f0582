#include "app/program_identity.h"
#include <QGuiApplication>

namespace qm {

QString desktopEntryId() { return QStringLiteral(QM_DESKTOP_ID); }

void setProgramIdentity() {
    QGuiApplication::setApplicationName(QStringLiteral("Quillmere"));
    QGuiApplication::setOrganizationName(QStringLiteral("Quillmere"));
    QGuiApplication::setDesktopFileName(desktopEntryId());
}

} // namespace qm
