#pragma once
// FRMSTPRO: the progress-report panel. Its buttons start the progress-report options and the
// roster and code-list options they depend on; each sets its option code, opens its screen and
// closes the panel, which comes back when that screen ends while ReturnMenu is 6.
#include "shell/screen_base.h"

class QLabel;
class QPushButton;

namespace qm {

class FRMSTPRO : public QepScreen {
    Q_OBJECT
public:
    explicit FRMSTPRO(QWidget* parent = nullptr);

    QPushButton *CMDEEER = nullptr, *CMDEEES = nullptr, *CMDEEEL = nullptr, *CMDEEEC = nullptr, *CMDEEEF = nullptr, *CMDEEED = nullptr, *CMDEEEP = nullptr;
    QPushButton *CMDSPEC = nullptr, *CMDSPER = nullptr, *CMDSPES = nullptr, *CMDSPPE = nullptr, *CMDSPPC = nullptr, *CMDSPPP = nullptr;
    QPushButton* CMDRet = nullptr;
    QLabel* Image1 = nullptr;

private:
    void startOption(const QString& code, const QString& form, const QString& caption);
    void returnToMenu();
};

} // namespace qm
