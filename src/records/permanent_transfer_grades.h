#pragma once
// FRMRCTG, "TG - Transfer Grades": draws each student's marks of the year as a grade box into the
// individual record at the place of the student's high-school year; where the record holds other
// text at a line of the box, the old and the new box are shown side by side and the user goes on
// or skips the student.
#include "records/data/permanent_transfers.h"
#include "records/permanent_transfer_controls.h"

class QCheckBox;
class QEventLoop;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;

namespace qm {

class FRMRCTG : public PermanentTransferScreen {
    Q_OBJECT
public:
    explicit FRMRCTG(QWidget* parent = nullptr);
    ~FRMRCTG() override;

    QLabel* LblprNu = nullptr;
    QLabel* Label4 = nullptr;
    QPlainTextEdit* TXTdif = nullptr;

protected:
    void load() override;
    void queryUnload(bool& cancel, int reason) override;
    void unload() override;

private:
    void run();
    GradeBoxAnswer ask(const GradeBoxQuestion& q);
    void showDifferences(bool on);

    int m_passMark = 65;
};

} // namespace qm
