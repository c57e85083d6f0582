#pragma once
// What the student print screens build alike: the frame set for a range of students and the
// named controls and panels they place in it.
#include "output/print_screen_frame.h"
#include <QString>

class QCheckBox;
class QFrame;
class QPlainTextEdit;
class QPushButton;
class QWidget;

namespace qm {

// The frame with its range panel "picstrend" over the student list: "Start", "End" and "One",
// "starting #", "ending #" and "print #"; the window placed last.
PrintScreenFrame::Config studentRangeFrameConfig(const QString& caption, int activePrintForm);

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
};

} // namespace qm
