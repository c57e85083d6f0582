#include "students/register_students.h"
#include "shell/screen_registry.h"
#include "students/class_list_screen.h"

namespace qm {

void registerStudentScreens() {
    ScreenRegistry::add(QStringLiteral("FRMEEEL"), [] { return new FRMEEEL; });
}

} // namespace qm
