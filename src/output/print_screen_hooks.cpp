#include "reports/print_screen1_hooks.h"
#include <QHash>

namespace qm {

namespace {
QHash<QString, PrintScreen1Report>& printScreen1Reports() {
    static QHash<QString, PrintScreen1Report> reports;
    return reports;
}
} // namespace

void registerPrintScreen1Report(const QString& name, PrintScreen1Report run) { printScreen1Reports().insert(name, std::move(run)); }

PrintScreen1Report printScreen1Report(const QString& name) { return printScreen1Reports().value(name); }

} // namespace qm
