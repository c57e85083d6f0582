/*
 * Gathers the registration of the screens of all the program's subsystems into one call, which
 * runs them one after another.
 */
#include "app/register_all.h"
#include "afterschool/register_afterschool.h"
#include "alumni/register_alumni.h"
#include "attendance/register_attendance.h"
#include "billing/register_billing.h"
#include "books/register_books.h"
#include "codelists/register_codelists.h"
#include "detention/register_detention.h"
#include "documents/register_documents.h"
#include "launcher/launcher.h"
#include "merge/register_merge.h"
#include "output/register_output.h"
#include "records/progress_register.h"
#include "records/register_records.h"
#include "reports/register_reports.h"
#include "scheduling/register_scheduling.h"
#include "shell/register_screens.h"
#include "students/register_students.h"
#include "userdb/register_userdb.h"
#include "utilities/register_utilities.h"

namespace qm {

// The start of the program calls this before it loads its first screen, "qepopen", by name, so the
// names must be in the registry by then. A new subsystem's registration function has to be
// included and called here, or its screens are not registered at start-up.
void registerAllScreens() {
    registerShellScreens();
    registerOutputScreens();
    registerCodeListScreens();
    registerAttendanceScreens();
    registerStudentScreens();
    registerRecordScreens();
    registerReportScreens();
    registerDetentionScreens();
    registerProgressScreens();
    registerBillingScreens();
    registerAfterSchoolScreens();
    registerDocumentScreens();
    registerSchedulingScreens();
    registerLauncherScreens();
    registerBookScreens();
    registerUserDatabaseScreens();
    registerAlumniScreens();
    registerUtilityScreens();
    registerMergeScreens();
}

} // namespace qm
