#pragma once
// FRMASCF ("ASCF"): the after-school pack and sort. Begin checks the roster and the accounts,
// then packs, sorts and renumbers the program's files in one run, three bars showing the
// roster and accounts, the payment journals and the hours day files.
#include "shell/screen_base.h"

class QLabel;
class QProgressBar;
class QPushButton;

namespace qm {

class FRMASCF : public QepScreen {
    Q_OBJECT
public:
    explicit FRMASCF(QWidget* parent = nullptr);

    QLabel* lbltext = nullptr;
    QLabel* lbldone = nullptr;
    QProgressBar *Gauge1 = nullptr, *Gauge2 = nullptr, *Gauge3 = nullptr;
    QPushButton *sscsave = nullptr, *sscquit = nullptr;
    QLabel* QEPPIX = nullptr;

    bool running() const { return m_running; }
    void Begin();

protected:
    void queryUnload(bool& cancel, int reason) override;

private:
    bool m_running = false;
};

} // namespace qm
