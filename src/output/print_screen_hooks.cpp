/*
 * Keeps one process-wide table from name to type-erased run: plug replaces any earlier entry, and
 * plugged returns a pointer into the table, null for an unknown name or an empty value, good until
 * the table next changes.
 */
#include "output/print_screen_hooks.h"
#include "platform/prompts.h"
#include <QHash>

namespace qm::print_screen_hooks {

namespace {
QHash<QString, std::any>& pluggedReports() {
    static QHash<QString, std::any> reports;
    return reports;
}
} // namespace

void plug(const QString& name, std::any run) { pluggedReports().insert(name, std::move(run)); }

const std::any* plugged(const QString& name) {
    const auto it = pluggedReports().constFind(name);
    return it == pluggedReports().cend() || !it->has_value() ? nullptr : &*it;
}

void sayNotAvailable() {
    prompts().message(QStringLiteral("This report is not available yet."), MsgButtons::Ok, MsgIcon::Information, QStringLiteral("QEP"));
}

} // namespace qm::print_screen_hooks
