#pragma once
// The main menu FRMQEP.
#include "shell/screen_base.h"

class QLabel;

namespace qm {

// The folders and year codes the main menu's load sets from the ID items.
void setFoldersFromItems();
// Module year codes from the Year buttons: first button selected takes item 3, else item 4.
QString moduleYearCode(bool firstButtonSelected);

class FRMQEP : public QepScreen {
    Q_OBJECT
public:
    explicit FRMQEP(QWidget* parent = nullptr);
    QLabel* lblSchool;

protected:
    void load() override;
    void queryUnload(bool& cancel, int reason) override;
    void unload() override;
};

} // namespace qm
