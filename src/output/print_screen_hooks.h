#pragma once
// Printouts that belong to another subsystem but print from a shared print screen: that
// subsystem plugs each run in here by name ("ATPA", "DTPS", ...), and the screen's Print hands
// the run what the screen's controls hold, as the options type of the subsystem's data library.
// Until something is plugged in, Print says the report is not available yet.
#include <QString>
#include <any>
#include <functional>

namespace qm {

template <class Run>
using PrintScreenReport = std::function<void(Run& run)>;

namespace print_screen_hooks {
void plug(const QString& name, std::any run);
const std::any* plugged(const QString& name);
void sayNotAvailable();
} // namespace print_screen_hooks

template <class Run>
void registerPrintScreenReport(const QString& name, PrintScreenReport<Run> run) {
    print_screen_hooks::plug(name, run ? std::any(std::move(run)) : std::any());
}

// The run plugged in under the name for this options type; empty when none.
template <class Run>
PrintScreenReport<Run> printScreenReport(const QString& name) {
    const std::any* run = print_screen_hooks::plugged(name);
    const auto* f = run ? std::any_cast<PrintScreenReport<Run>>(run) : nullptr;
    return f ? *f : PrintScreenReport<Run>();
}

// Print of a plugged-in report: runs it with the options, or says it is not available yet.
template <class Run>
void runPrintScreenReport(const QString& name, Run& options) {
    if (const PrintScreenReport<Run> run = printScreenReport<Run>(name))
        run(options);
    else
        print_screen_hooks::sayNotAvailable();
}

} // namespace qm
