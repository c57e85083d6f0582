#include "students/register_students.h"
#include "shell/screen_registry.h"
#include "students/roster_editor.h"
#include "students/student_data_editor.h"
#include "students/class_list_screen.h"
#include "students/grade_entry.h"

namespace qm {

void registerStudentScreens() {
    ScreenRegistry::add(QStringLiteral("FRMEEER"), [] { return new FRMEEER; });
    ScreenRegistry::add(QStringLiteral("FRMEEED"), [] { return new FRMEEED; });
    ScreenRegistry::add(QStringLiteral("FRMEEEL"), [] { return new FRMEEEL; });
    ScreenRegistry::add(QStringLiteral("FRMEEEG"), [] { return new FRMEEEG; });
}

} // namespace qm
