#include "alumni/register_alumni.h"
#include "alumni/alumni_editor.h"
#include "shell/screen_registry.h"

namespace qm {

void registerAlumniScreens() {
    ScreenRegistry::add(QStringLiteral("FRMALEA"), [] { return new FRMALEA; });
}

} // namespace qm
