#pragma once
// FRMBLZA: the year-end zeroing of every account. Each record is rewritten under its lock:
// charges, credits and payments removed, the balance carried as the past years' charge. A run
// stopped part-way can be run again: an account already zeroed comes out the same.
#include "shell/screen_base.h"

class QLabel;
class QProgressBar;
class QPushButton;

namespace qm {

class FRMBLZA : public QepScreen {
    Q_OBJECT
public:
    explicit FRMBLZA(QWidget* parent = nullptr);

    QLabel *lblwarn = nullptr, *lbldone = nullptr;
    QProgressBar* Gauge1 = nullptr;
    QPushButton *SSCSave = nullptr, *SSCQuit = nullptr;
    QLabel* QEPPIX = nullptr;

    bool running() const { return m_running; }
    // The accounts zeroed by the last run.
    int zeroedCount() const { return m_zeroed; }

    void Begin();
    void QuitScreen();

protected:
    void load() override;
    void queryUnload(bool& cancel, int reason) override;

private:
    QString m_year;
    bool m_running = false;
    bool m_quitAfterRun = false;
    int m_zeroed = 0;
};

} // namespace qm
