#pragma once
// A grid cell that a lock (a ticked column or quarter box) disables: drawn grey and hatched with
// its text dimmed, so a locked cell never looks like an open one. Enabled, it is a plain box.
#include <QLineEdit>

namespace qm {

class LockableCell : public QLineEdit {
public:
    using QLineEdit::QLineEdit;

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace qm
