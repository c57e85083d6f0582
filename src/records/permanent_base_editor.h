#pragma once
// FRMRCEB, "EB - Enter/edit Base data": all 48 fields of one student's permanent record on one
// page of cells; Save writes the fields changed here under the record's lock, and a changed Code
// takes the student's individual record file with it.
#include "records/data/permanent_record.h"
#include "shell/screen_base.h"
#include <QVector>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

namespace qm {

class ClassYearChooser;
class RecordCardStudentList;

class FRMRCEB : public QepScreen {
    Q_OBJECT
public:
    explicit FRMRCEB(QWidget* parent = nullptr);
    ~FRMRCEB() override;

    QFrame* FRMopen = nullptr;
    ClassYearChooser* chooser = nullptr;
    QPushButton* CMDedit = nullptr;
    QPushButton* CMDQUIT = nullptr;
    QLabel* Image1 = nullptr;
    QFrame* frminpst = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* lblmax = nullptr;
    RecordCardStudentList* Cmbs = nullptr;
    QLineEdit* txtstnu = nullptr;
    QPushButton* SSCsn = nullptr;
    QPushButton* SSCBack = nullptr;
    QPushButton* SSCNext = nullptr;
    QPushButton* SSCExit = nullptr;
    QLabel* Image2 = nullptr;
    QVector<QLineEdit*> txtbk;
    QLabel* lblstn = nullptr;
    QLabel* LBLDesc = nullptr;
    QFrame* sspcontrol = nullptr;
    QPushButton* sscsave = nullptr;
    QPushButton* sscquit = nullptr;
    QLabel* QEPPIX = nullptr;
    QLabel* MhState4 = nullptr;

    int recordCount() const { return m_count; }
    int currentRecord() const { return m_current; }
    QString classYearKey() const { return m_key; }

protected:
    void load() override;
    void queryUnload(bool& cancel, int reason) override;
    void unload() override;
    void resizeEvent(QResizeEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void openYear();
    void takeEntry(int position);
    void numberTyped();
    void step(int delta);
    void openRecord();
    void save();
    void dropRecord();
    void showYearPanel();
    void placePanels();
    void focusCell(int i);
    void clickCell(int i);
    void moveTo(int i);
    bool cellKey(int i, QKeyEvent* e);
    bool writeRecord(const PermanentRecord& edited);

    PermanentRecordFile m_file;
    PermanentRecord m_read; // the record as opened
    QString m_key;
    int m_count = 0;
    int m_current = 0;
    int m_cell = 0;
    bool m_typedFlag = false;
    bool m_open = false;
    QVector<int> m_typedLimits;
};

} // namespace qm
