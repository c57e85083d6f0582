/*
 * Sets up the shared accounts screen for the after-school program by handing one configuration to
 * the base constructor. The configuration is built on the first call and shared from then on. Its
 * two callbacks start from a raw roster record, tally the hours in its day string, and derive the
 * account's shape and the tuition from the same tally.
 */
#include "afterschool/after_school_accounts.h"
#include "afterschool/data/after_school_account.h"
#include "billing/data/billing_files.h"
#include "billing/data/payment_journal.h"
#include "shell/globals.h"

namespace qm {

namespace {
HoursTally hoursOfRoster(const QByteArray& roster) { return tallyHours(AfterSchoolStudent(roster).dayString()); }
int currentPeriodsPerHour() { return periodsPerHourOf(qep().item(59)); }
} // namespace

const AccountScreenConfig& FRMASEB::afterSchoolConfig() {
    static const AccountScreenConfig c = [] {
        AccountScreenConfig a;
        a.accountsCode = QStringLiteral("ASEB");
        a.paymentsCode = QStringLiteral("ASEP");
        a.accountsCaption = QStringLiteral("QEP - After School Individual Accounts '");
        a.paymentsCaption = QStringLiteral("QEP - Enter After School Payments '");
        a.accountsBase = QStringLiteral("ASBL.L");
        a.rosterBase = QStringLiteral("ASDF.L");
        a.codesBase = billing_files::AfterSchoolCodes;
        a.layout = &AfterSchoolAccount::layout();
        a.slotCount = AfterSchoolAccount::kPayments;
        a.plans = afterSchoolPlans();
        a.planLabel = afterSchoolPlanLabelOf;
        a.firstPlanIsNone = true;
        // The periods per hour are read inside the callback, not stored with the configuration, so
        // a changed setting counts from the next calculation although the configuration is built
        // once.
        a.shapeFor = [](const QByteArray& roster) {
            return AfterSchoolAccount::shape(hoursOfRoster(roster), currentPeriodsPerHour());
        };
        a.tuitionOf = [](const QByteArray& roster, const QString& rate) {
            return hourlyTuition(hoursOfRoster(roster), currentPeriodsPerHour(), centsOfText(rate));
        };
        a.hourlyTuition = true;
        a.pair17Heading = QStringLiteral("Penalty Code");
        a.pair19Heading = QStringLiteral("Past Yrs. Code");
        a.pastYearsCell = 20;
        a.journalPath = PaymentJournal::afterSchoolFileName;
        a.addStudentForm = QStringLiteral("FRMASED");
        a.addStudentCode = QStringLiteral("ASES");
        a.addStudentCaption = QStringLiteral("Enter/Edit Student Data");
        return a;
    }();
    return c;
}

// The configuration is a function's static, so it exists before the base is constructed and
// outlives the screen.
FRMASEB::FRMASEB(QWidget* parent) : FRMBLEP(afterSchoolConfig(), QStringLiteral("FRMASEB"), parent) {}

} // namespace qm
