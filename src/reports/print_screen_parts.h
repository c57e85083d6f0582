#pragma once
// What the student print screens build alike: the named controls and panels they place in the
// frame, and the bill message's panel.
#include "output/print_screen_frame.h"
#include "reports/billing/bill_message.h"
#include <QStringList>
#include <optional>
#include <QString>

class QCheckBox;
class QFrame;
class QPlainTextEdit;
class QPushButton;
class QWidget;

namespace qm {

template <class W>
W* namedControl(W* w, const QString& name) {
    w->setObjectName(name);
    return w;
}

// A framed panel carrying the screen's name for it.
QFrame* namedPanel(QWidget* parent, const QString& name);

// The bill message's panel: locked, the box is read-only and Delete is off; unlocked, Delete and
// Save are on. Delete clears only an unlocked box.
struct BillMessagePanel {
    QCheckBox* lock = nullptr;
    QPlainTextEdit* box = nullptr;
    QPushButton* remove = nullptr;
    QPushButton* save = nullptr;
    void lockClicked() const;
    void deleteClicked() const;
    // Shows the cycle's message file as read (none: the placeholder) and keeps it as read.
    void showRead(const std::optional<QStringList>& lines, BillMessageAsRead& asRead) const;
    // Saves the box as the cycle's message file at path, keeping what it wrote as read; true when
    // the screen must read the file again (another machine's message kept).
    bool saveClicked(const QString& path, QChar cycle, BillMessageAsRead& asRead) const;
};

} // namespace qm
