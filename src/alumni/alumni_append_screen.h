#pragma once
// FRMLUAF ("LUAF"): another alumni file appended to the current one, in steps: where the file
// is, which file, what it holds and which of its records, then the transfer.
#include "shell/screen_base.h"
#include <array>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace qm {

class DestinationPicker;

class FRMLUAF : public QepScreen {
    Q_OBJECT
public:
    explicit FRMLUAF(QWidget* parent = nullptr);
    QLabel *Label1 = nullptr, *LBLALUMF = nullptr, *LBLTarget = nullptr, *LBLwarn = nullptr, *LBLRange = nullptr, *lblmax = nullptr, *lblsr = nullptr, *lblen = nullptr, *Image1 = nullptr;
    DestinationPicker* picker = nullptr;
    QListWidget* File1 = nullptr;
    QPushButton *CMDBegin = nullptr, *CMDCont = nullptr, *CMDEXIT = nullptr;
    QGroupBox* Frame1 = nullptr;
    std::array<QRadioButton*, 3> optsren{};
    std::array<QLineEdit*, 2> txtsren{};
    QComboBox* Cmbs = nullptr;

    // The folder whose files are listed.
    QString folder() const;
    void listFiles();
    void fileChosen();
    void begin();
    void transfer();
    void rangeOption(int k);

protected:
    void load() override;
    void queryUnload(bool& cancel, int reason) override;

private:
    void rangeChanged();
    QString currentName() const;
    QString m_year, m_chosen;
    int m_chosenCount = 0;
};

} // namespace qm
