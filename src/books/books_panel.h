#pragma once
// FRMBOOK: the books panel, a flow chart of the book and locker work. Its areas are red while a
// step's files are missing and turn green once they exist; the printout buttons open once
// their files are there. Every button opens its screen and leaves the panel, which comes back
// when that screen closes.
#include "shell/sub_menu_panel.h"
#include <QVector>

class QFrame;
class QLabel;
class QPainter;
class QPushButton;

namespace qm {

class FRMBOOK : public SubMenuPanel {
    Q_OBJECT
public:
    explicit FRMBOOK(QWidget* parent = nullptr);

    QPushButton *CMDBKEL, *CMDBKEB, *CMDBKED, *CMDSCEC, *CMDEEEC, *CMDSCAR, *CMDEEED, *CMDEEER, *CMDBKPL, *CMDBKPB, *CMDBKPD,
        *CMDBKPN, *CMDPS, *CMDBKPTPT, *CMDRet;
    // Shape1 .. Shape12 (element 0 unused).
    QVector<QFrame*> Shape;
    QLabel* Image1 = nullptr;

    void chkcolor() override;

private:
    QPushButton* stepButton(const char* name, const QString& caption, const QString& code, const QString& form, QRect at);
    void drawChart(QPainter& p) const;
};

} // namespace qm
