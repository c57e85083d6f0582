#pragma once
// FRMATT: the attendance panel. A flow chart of the files a school year needs before daily
// attendance (calendar, parishes, districts, student data), red until they exist, and the
// buttons of every attendance task, the day-to-day ones enabled once all four files exist.
#include "shell/sub_menu_panel.h"

class QFrame;
class QLabel;
class QPushButton;

namespace qm {

class FRMATT : public SubMenuPanel {
    Q_OBJECT
public:
    explicit FRMATT(QWidget* parent = nullptr);

    QPushButton *CMDATED, *CMDATPD, *CMDEEEP, *CMDEEED, *CMDATES, *CMDATEA, *CMDATPA, *CMDATPC, *CMDATPL, *CMDPRPD,
        *CMDRet;
    QFrame *Shape1 = nullptr, *Shape2 = nullptr, *Shape3 = nullptr, *Shape4 = nullptr, *Shape5 = nullptr, *Shape6 = nullptr;
    QLabel* Image1 = nullptr;

    // Colours the boxes by the files that exist and enables the buttons that need them.
    void chkcolor() override;
    // A box's colour as shown.
    static QColor boxColour(const QFrame* box);

protected:
    void paintEvent(class QPaintEvent* event) override;
};

} // namespace qm
