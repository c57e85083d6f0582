#pragma once
// FRMSLAL: loads the whole schedule in one run by driving the reset of all but manual
// placements and the three passes on their own screens, one after the other, and leaves the
// user in manual entry. It calls each screen's Begin or Start itself; no keystroke is sent.
#include "scheduling/scheduler_print_screen.h"

class QCheckBox;
class QLineEdit;

namespace qm {

class FRMSLAL : public SchedulerPrintScreen {
    Q_OBJECT
public:
    FRMSLAL();

    QLabel* Label1 = nullptr;
    QLineEdit* txtyr = nullptr;
    QCheckBox* CHKPause = nullptr;
    // Says why a chain stopped before its end.
    QLabel* lblstate = nullptr;

    // The screens driven so far, in order (for the tests and the screen's own checks).
    const QStringList& stepsRun() const { return m_steps; }

protected:
    void openScreen() override;
    void run() override;

private:
    void pause();
    void stopChain(const QString& lastForm);
    void handOver();
    QStringList m_steps;
};

} // namespace qm
