#include "documents/register_documents.h"
#include "shell/screen_registry.h"

namespace qm {

void registerDocumentScreens() {}

} // namespace qm
