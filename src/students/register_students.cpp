#include "students/register_students.h"
#include "shell/screen_registry.h"
#include "students/class_list_screen.h"
#include "students/grade_entry.h"

namespace qm {

void registerStudentScreens() {
    ScreenRegistry::add(QStringLiteral("FRMEEEL"), [] { return new FRMEEEL; });
    ScreenRegistry::add(QStringLiteral("FRMEEEG"), [] { return new FRMEEEG; });
}

} // namespace qm
