/*
 * Declares a screen made of three panels, of which showArea leaves one visible. begin sets up
 * m_file, m_key and m_count for a class year, and the individual sort, the list and the stepping
 * buttons work from these until the next begin. The flags at the end keep event handlers and
 * running sorts from getting in each other's way.
 */
#pragma once
// FRMRCSD, "SD - Sort Data": puts a class year's permanent records back in order, the record
// file into name order or the individual records of one student or a range into line order.
#include "records/data/permanent_record.h"
#include "shell/screen_base.h"

class QFrame;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;

namespace qm {

class ClassYearChooser;
class RecordCardStudentList;

class FRMRCSD : public QepScreen {
    Q_OBJECT
public:
    explicit FRMRCSD(QWidget* parent = nullptr);
    ~FRMRCSD() override;

    QFrame* FRMopen = nullptr;
    ClassYearChooser* chooser = nullptr;
    QRadioButton* OPTSORTN = nullptr;
    QRadioButton* OPTSORTI = nullptr;
    QPushButton* cmdbegin = nullptr;
    QPushButton* CMDQUIT = nullptr;
    QFrame* frminpst = nullptr;
    RecordCardStudentList* Cmbs = nullptr;
    QLabel* lblmax = nullptr;
    // Indexed by what a pick sets: 0 the start, 1 the end, 2 both.
    QRadioButton* OPTStart[3];
    QLineEdit* txtstnu = nullptr;
    QLineEdit* TXTENDST = nullptr;
    QPushButton* SSCsn = nullptr;
    QPushButton* SSCBACK = nullptr;
    QPushButton* SSCNEXT = nullptr;
    QPushButton* SSCExit = nullptr;
    QFrame* frmprogress = nullptr;
    QProgressBar* Gauge1 = nullptr;
    QLabel* LBLDO = nullptr;
    QLabel* lbldone = nullptr;
    QPushButton* CMDCont = nullptr;
    QPushButton* CMDMMTER = nullptr;

    int recordCount() const { return m_count; }
    int rangeEnd() const { return m_rangeEnd; }
    QString classYearKey() const { return m_key; }

protected:
    void load() override;
    void queryUnload(bool& cancel, int reason) override;
    void unload() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void begin();
    void sortNames();
    void sortRecords();
    void pick(int position);
    void startTyped();
    void stepOne(int delta);
    void showArea(QFrame* area);
    static int boxNumber(const QLineEdit* box);

    PermanentRecordFile m_file;
    QString m_key;
    int m_count = 0;
    // Last record to sort; begin sets it to m_count and a positive end box replaces it.
    int m_rangeEnd = 0;
    // False from a drop-down of the list until the next pick or typed number.
    bool m_listFlag = false;
    // Set once by unload and not cleared again, so a running sort ends.
    bool m_stopping = false;
    bool m_filling = false;
};

} // namespace qm
