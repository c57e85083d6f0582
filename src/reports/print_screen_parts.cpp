/*
 * Gives the print screens their named frames and the behaviour of the bill message box. The
 * panel's methods change the widgets it points to, while what was last read or written stays in
 * the caller's BillMessageAsRead: showRead fills it and saveClicked updates it.
 */
#include "reports/print_screen_parts.h"
#include <QPushButton>
#include <QPlainTextEdit>
#include <QCheckBox>
#include <QFrame>

namespace qm {

QFrame* namedPanel(QWidget* parent, const QString& name) {
    auto* f = new QFrame(parent);
    f->setObjectName(name);
    f->setFrameShape(QFrame::StyledPanel);
    return f;
}

void BillMessagePanel::lockClicked() const {
    const bool locked = lock->isChecked();
    box->setReadOnly(locked);
    remove->setEnabled(!locked);
    if (!locked)
        save->setEnabled(true);
}

void BillMessagePanel::deleteClicked() const {
    if (!lock->isChecked())
        box->clear();
}

void BillMessagePanel::showRead(const std::optional<QStringList>& lines, BillMessageAsRead& asRead) const {
    asRead.lines = lines.value_or(QStringList());
    asRead.exists = lines.has_value();
    box->setPlainText(lines ? billMessageBoxText(*lines) : noMessagePlaceholder());
}

bool BillMessagePanel::saveClicked(const QString& path, QChar cycle, BillMessageAsRead& asRead) const {
    // The save gets a copy, so the caller's state changes only on Saved; after another outcome it
    // still describes the earlier read.
    BillMessageAsRead now = asRead;
    const BillMessageSave saved = saveBillMessageBox(path, cycle, box->toPlainText(), now);
    if (saved == BillMessageSave::Saved) {
        asRead = now;
        save->setEnabled(false);
    }
    return saved == BillMessageSave::Reload;
}

} // namespace qm
