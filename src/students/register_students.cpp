/*
 * Registers a maker under each student screen's name; registering builds no widgets, since each
 * `new` runs only when its maker is called.
 */
#include "students/register_students.h"
#include "shell/screen_registry.h"
#include "students/roster_editor.h"
#include "students/student_data_editor.h"

namespace qm {

void registerStudentScreens() {
    ScreenRegistry::add(QStringLiteral("FRMEEER"), [] { return new FRMEEER; });
    ScreenRegistry::add(QStringLiteral("FRMEEED"), [] { return new FRMEEED; });
}

} // namespace qm
