#pragma once
// FRMSLSP, FRMSLMP and FRMSLFP: the three placement passes on the scheduler print screen, each
// with its student range, grade box, labels and gauge; the log goes to the chosen device.
#include "scheduling/data/placement_passes.h"
#include "scheduling/scheduler_print_screen.h"

class QLineEdit;

namespace qm {

class PlacementPassScreen : public SchedulerPrintScreen {
    Q_OBJECT
public:
    struct Texts {
        QString begin, doing, done, cancelled;
    };
    PlacementPassScreen(const Setup& setup, PassKind kind, const Texts& texts);

    QLabel* Label3 = nullptr;
    QLineEdit* txtstart = nullptr;
    QLabel* Label2 = nullptr;
    QLineEdit* txtendnu = nullptr;
    QLabel* Label1 = nullptr;
    QLineEdit* txtyr = nullptr;
    QLabel* LBLBEGIN = nullptr;
    QLabel* LBLDO = nullptr;

    // What the last run did.
    const PassResult& lastResult() const { return m_result; }

protected:
    void openScreen() override;
    void run() override;

private:
    PassKind m_kind;
    Texts m_texts;
    int m_slotCount = 0;
    PassResult m_result;
};

class FRMSLSP : public PlacementPassScreen {
    Q_OBJECT
public:
    explicit FRMSLSP();
};
class FRMSLMP : public PlacementPassScreen {
    Q_OBJECT
public:
    explicit FRMSLMP();
};
class FRMSLFP : public PlacementPassScreen {
    Q_OBJECT
public:
    explicit FRMSLFP();
};

} // namespace qm
