/*
 * Ties each print screen's form name to a function that creates it, so nothing is built at
 * registration, and lets the error screen ask print screen 1 for its class year. Run it before a
 * screen is looked up by name.
 */
#include "reports/register_reports.h"
#include "reports/frmprn1.h"
#include "reports/frmprn10.h"
#include "reports/frmprn2.h"
#include "reports/frmprn3.h"
#include "reports/frmprn4.h"
#include "reports/frmprn5.h"
#include "reports/frmprn7.h"
#include "reports/frmprn9.h"
#include "shell/error_screen.h"
#include "shell/screen_registry.h"
#include <QScrollBar>

namespace qm {

void registerReportScreens() {
    ScreenRegistry::add(QStringLiteral("FRMPRN1"), [] { return new FRMPRN1; });
    ScreenRegistry::add(QStringLiteral("FRMPRN2"), [] { return new FRMPRN2; });
    ScreenRegistry::add(QStringLiteral("FRMPRN3"), [] { return new FRMPRN3; });
    ScreenRegistry::add(QStringLiteral("FRMPRN4"), [] { return new FRMPRN4; });
    ScreenRegistry::add(QStringLiteral("FRMPRN5"), [] { return new FRMPRN5; });
    ScreenRegistry::add(QStringLiteral("FRMPRN7"), [] { return new FRMPRN7; });
    ScreenRegistry::add(QStringLiteral("FRMprn9"), [] { return new FRMprn9; });
    ScreenRegistry::add(QStringLiteral("FRMPRN10"), [] { return new FRMPRN10; });
    // The transcripts' missing class year names the year of print screen 1's scroll bar.
    errorScreenHooks().yearScrollValue = [] {
        // The cast gives null when no such screen is found, and the scroll bar may not exist yet;
        // either way the answer falls back to 1998.
        const auto* w = qobject_cast<FRMPRN1*>(ScreenRegistry::find(QStringLiteral("FRMPRN1")));
        return w && w->VSCYr ? w->classYear() : 1998;
    };
}

} // namespace qm
