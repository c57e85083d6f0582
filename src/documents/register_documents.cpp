/*
 * Ties each document screen's name to a function that makes a new screen when called, so
 * registering builds no screen; the name is the key for asking for one later.
 */
#include "documents/register_documents.h"
#include "documents/frmprn6.h"
#include "documents/frmwper.h"
#include "documents/frmwpdl.h"
#include "documents/frmwped.h"
#include "shell/screen_registry.h"

namespace qm {

void registerDocumentScreens() {
    ScreenRegistry::add(QStringLiteral("FRMPRN6"), [] { return new FRMPRN6; });
    ScreenRegistry::add(QStringLiteral("FRMWPER"), [] { return new FRMWPER; });
    ScreenRegistry::add(QStringLiteral("FRMWPDL"), [] { return new FRMWPDL; });
    ScreenRegistry::add(QStringLiteral("FRMWPED"), [] { return new FRMWPED; });
}

} // namespace qm
