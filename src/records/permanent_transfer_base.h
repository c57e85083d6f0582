#pragma once
// FRMRCTB, "TB - Transfer Base data": copies each student's base data from the student data file
// into the permanent record of the student's class year, making the record and its individual
// record for a new student; where a record holds other values the differences panel asks which
// to keep.
#include "records/data/permanent_transfers.h"
#include "records/permanent_transfer_controls.h"
#include <QVector>

class QButtonGroup;
class QCheckBox;
class QEventLoop;
class QFrame;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;

namespace qm {

class FRMRCTB : public PermanentTransferScreen {
    Q_OBJECT
public:
    explicit FRMRCTB(QWidget* parent = nullptr);
    ~FRMRCTB() override;

    QLabel* Label4 = nullptr;
    QVector<QFrame*> SSPDiff;
    QVector<QRadioButton*> optsdf;

protected:
    void load() override;
    void queryUnload(bool& cancel, int reason) override;
    void unload() override;

private:
    void run();
    BaseChoice askDifferences(const BaseDifferences& d);
    void showDifferences(bool on);
    void pickAll(bool recordSide);
    void endWait();

    bool m_quitRemaining = false;
    bool m_pickEventsOn = true;
    QVector<QButtonGroup*> m_rowGroups;
};

} // namespace qm
