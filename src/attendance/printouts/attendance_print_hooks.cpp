#include "reports/attendance_print_hooks.h"
#include "reports/attendance_absentees.h"
#include "reports/attendance_calendar_printout.h"
#include "reports/attendance_cumulative.h"
#include "reports/frmprn1.h"
#include "reports/print_screen1_hooks.h"
#include "shell/globals.h"
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>

namespace qm {

namespace {
int checkedIndexOf(const auto& buttons) {
    for (size_t i = 0; i < buttons.size(); ++i)
        if (buttons[i] && buttons[i]->isChecked())
            return int(i);
    return 0;
}

AbsenteeReportOptions absenteeOptionsOf(const FRMPRN1& w) {
    AbsenteeReportOptions o;
    o.afterSchool = qep().OptionCode != u"ATPA";
    o.reportDate = w.SelectedDate;
    o.reportDay = w.SelectedSchoolDay.trimmed().toInt();
    o.listType = checkedIndexOf(w.OptLstyp);
    o.sortBy = checkedIndexOf(w.SSOC);
    o.withParent = w.sscpart->isEnabled() && w.sscpart->isChecked();
    return o;
}
} // namespace

void registerAttendancePrintouts() {
    registerPrintScreen1Report(QStringLiteral("ATPC"), [](FRMPRN1& w) {
        CumulativeAttendanceOptions o;
        o.at6n = w.OPTTy[1]->isChecked();
        o.district = std::max(w.cmbd->currentIndex(), 0);
        o.districtName = w.cmbd->currentText();
        o.summaryOnly = !w.ChkSum->isHidden() && w.ChkSum->isChecked();
        for (size_t i = 0; i < o.grid.size(); ++i)
            o.grid[i] = w.txtbk[i]->text();
        o.firstStudent = w.TXTSNU[0]->text();
        o.lastStudent = w.TXTSNU[1]->text();
        o.showProgress = [&w](int remaining) { w.showProgress(remaining); };
        o.quarterEnds = &w.QuarterEnds;
        ATPC(o);
    });
    registerPrintScreen1Report(QStringLiteral("ATPD"), [](FRMPRN1& w) {
        CalendarPrintoutOptions o;
        o.afterSchool = qep().OptionCode != u"ATPD";
        o.includeNotes = !o.afterSchool && w.CHKCalNt->isChecked();
        o.quarterEnds = &w.QuarterEnds;
        ATPD(o);
    });
    registerPrintScreen1Report(QStringLiteral("ATPA"), [](FRMPRN1& w) { ATPA(absenteeOptionsOf(w)); });
    registerPrintScreen1Report(QStringLiteral("ATPACL"), [](FRMPRN1& w) { ATPACL(absenteeOptionsOf(w)); });
}

} // namespace qm
