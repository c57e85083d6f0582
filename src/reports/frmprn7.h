#pragma once
// The student data print screen FRMPRN7: student data ("PRPD", and "ASPD" from the after-school
// roster), the school's own databases ("DBPD"), hunt and pick ("STHP") and rank in class
// ("RCRC"). Each code shows its own panels over the shared print frame; the ten-box parameter
// grid pages through fifty entries.
#include "base/record_file.h"
#include "output/print_screen_frame.h"
#include "reports/student_data/hunt_and_pick.h"
#include "reports/student_data/student_data_run.h"
#include "reports/student_data/user_database_print.h"
#include <QVector>
#include <optional>

class QCheckBox;
class QPlainTextEdit;
class QSpinBox;

namespace qm {

class CellGrid;

class FRMPRN7 : public PrintScreenFrame {
    Q_OBJECT
public:
    explicit FRMPRN7(QWidget* parent = nullptr);
    ~FRMPRN7() override;

    QFrame* PicPRPD = nullptr;
    QFrame* PICType = nullptr;
    std::array<QRadioButton*, 4> OPTPStyp{};
    QCheckBox* SSCSL = nullptr;
    QFrame* PicNL = nullptr;
    std::array<QRadioButton*, 3> OptNl{};
    QCheckBox* ChkSkip = nullptr;
    std::array<QRadioButton*, 2> OptLT{};
    QLabel* LblTIN = nullptr;
    QLineEdit* TxtTIN = nullptr;
    QLabel* LbLTV = nullptr;
    QLineEdit* TXTTV = nullptr;
    QLabel* LblSN = nullptr;
    std::array<QLineEdit*, 2> TxtTSN{};
    QCheckBox* ChkSn = nullptr;
    QPlainTextEdit* TxtOut = nullptr;
    QFrame* PicDP = nullptr;
    QVector<QLineEdit*> txtpar;
    QVector<QLabel*> lblpar;
    QLabel* LblPD = nullptr;
    QPushButton *sscfirst = nullptr, *sscback = nullptr, *sscnext = nullptr, *ssclast = nullptr;
    QFrame* PicSLHP = nullptr;
    QLabel* LblDir = nullptr;
    QComboBox* Cmbc = nullptr;
    QLineEdit* txtstnu = nullptr;
    QPushButton *sscb = nullptr, *sscN = nullptr, *SSCsn = nullptr;
    std::array<QRadioButton*, 3> OptWho{};
    QGroupBox* FRMDBPD = nullptr;
    QLabel* Image1 = nullptr;  // the frame's own logo: the frame lies over QEPPIX
    QLabel* Label2 = nullptr;
    QWidget* dbColourKey = nullptr;
    std::array<QRadioButton*, 26> Option1{};
    QPushButton* SSCED = nullptr;
    QPushButton* SSCExit = nullptr;
    QFrame* PicRCRC = nullptr;
    std::array<QRadioButton*, 3> OptRCPC{};
    std::array<QRadioButton*, 2> OptRCyr{};
    std::array<QRadioButton*, 2> OptRCOr{};
    QSpinBox* HSCYEAR = nullptr; // the class year
    QLabel* lblbegyr = nullptr; // the years it offers
    QLabel* LblPause = nullptr;

    // Screen state.
    QStringList ParameterList; // entries 1..50 at index 0..49
    int sn = 0;
    int curitem = 0;
    int numberitems = 50;
    int lb = 1;
    QString SequenceAllowed;
    QChar DatabaseLetter = u'A';
    int StudentCount = 0;
    int LabelWidth = 40;
    int LabelsAcross = 1;
    QStringList GradeTitles;
    StudentDataScreenState state;
    const std::optional<UserDatabasePrint>& database() const { return m_database; }

    // The grid's paging buttons and the control handlers, as the user presses them.
    void pageFirst();
    void pageBack();
    void pageNext();
    void pageLast();
    void useDatabase();
    void useCourse();
    int printType() const;
    // The fifty entries with the shown page's boxes as they stand.
    QStringList currentParameters() const;

protected:
    void setUp() override;
    void runReport() override;
    bool readyToPrint() override;
    bool keepOutputOpen() const override;
    void deviceChosen() override;
    QString rangeEntryName(int index) const override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // The database frame lies over the whole screen below the menu until "&Use".
    void placeDatabaseFrame();
    void buildPanels();
    void buildStudentList(const QString& base);
    void printTypeClicked(int i);
    void targetItemChanged();
    void targetValueChanged();
    void storePage();
    void showPage();
    void highlight(int box);
    void gridChanged();
    HuntRule huntRule() const;

    RecordFile m_studentFile;
    RecordFile m_scheduleFile;
    std::optional<UserDatabasePrint> m_database;
    HuntSelection m_selection;
    ScheduleShape m_shape;
    bool m_courseUsed = false;
    CellGrid* m_cells = nullptr;
};

} // namespace qm
