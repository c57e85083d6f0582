#include "students/register_students.h"

namespace qm {

void registerStudentScreens() {}

} // namespace qm
