#include "documents/register_documents.h"
#include "documents/frmprn6.h"
#include "shell/screen_registry.h"

namespace qm {

void registerDocumentScreens() {
    ScreenRegistry::add(QStringLiteral("FRMPRN6"), [] { return new FRMPRN6; });
}

} // namespace qm
