#pragma once
// The alumni print screen FRMPRN5: the master list ("ALPM"), labels ("ALPL"), statistics
// ("ALPS"), pledge cards ("ALPP") and bills ("ALPB"). Each code shows the panels its report
// reads; the name search turns a typed name into a reference number; the document stays open
// from one Print to the next until a device is chosen again.
#include "base/record_file.h"
#include "output/print_screen_frame.h"
#include "reports/alumni/alumni_reports.h"
#include <QPageSize>
#include <array>
#include <optional>

class QCheckBox;

namespace qm {

class FRMPRN5 : public PrintScreenFrame {
    Q_OBJECT
public:
    explicit FRMPRN5(QWidget* parent = nullptr);
    ~FRMPRN5() override;

    QFrame* PicInd = nullptr;
    QLabel* Label5 = nullptr;
    QLineEdit* txtstnu = nullptr;
    QLineEdit* txbalum = nullptr;
    QComboBox* CmbAl = nullptr;
    QPushButton* sscfind = nullptr;
    QFrame* PicBlPer = nullptr;
    QLabel* LBLBLPer = nullptr;
    std::array<QRadioButton*, 5> optblper{};
    QFrame* PICmess = nullptr;
    QLabel* Label3 = nullptr;
    QLineEdit* txtrcmess = nullptr;
    QFrame* PicAlum = nullptr;
    QLabel* LBLSN = nullptr;
    std::array<QLineEdit*, 2> TxtSN{};
    std::array<QCheckBox*, 6> ChkALty{};
    QLineEdit* TXTCode = nullptr;
    QFrame* PicStatus = nullptr;
    std::array<QRadioButton*, 2> OptStEQ{};
    QLineEdit* TXTStatus = nullptr;
    QFrame* PicMM = nullptr;
    std::array<QRadioButton*, 2> OPTPlPa{};
    std::array<QLineEdit*, 2> TXTMM{};
    QLabel* Label6 = nullptr;
    QFrame* PICzipph = nullptr;
    std::array<QRadioButton*, 3> optzipph{};
    QFrame* Pictylst = nullptr;
    std::array<QRadioButton*, 4> OptHow{};
    QCheckBox* SSCSL = nullptr;
    QFrame* PicOrder = nullptr;
    QLabel* Label7 = nullptr;
    std::array<QRadioButton*, 2> Optorder{};
    QFrame* PicCrref = nullptr;
    QLabel* LBLCrref = nullptr;
    std::array<QRadioButton*, 3> OptCrRef{};
    QFrame* PicExtra = nullptr;
    QLabel* lbldueda = nullptr;
    QLineEdit* txtdueda = nullptr;
    QFrame* PicZip = nullptr;
    QLabel* LbLzip = nullptr;
    std::array<QRadioButton*, 2> OptZip{};
    QLabel* LblZipSE = nullptr;
    std::array<QLineEdit*, 2> TxTzip{};
    QFrame* PicCNC = nullptr;
    std::array<QRadioButton*, 3> OptCnc{};
    QFrame* PicPS = nullptr;
    QLabel* LblPSTR = nullptr;
    std::array<QRadioButton*, 2> OptPS{};
    QLabel* Label1 = nullptr;
    QLineEdit* TxTPSTC = nullptr;

    // Screen state.
    int AlumniCount = 0;
    std::array<int, 8> PayRangeTable{};
    QStringList AlumniCodeNames;
    AlumniReportState state;

    // The events, as the user causes them.
    void panelRule();
    void findName();
    void directEntryDoubleClick();
    // The job as the controls describe it now.
    AlumniJob job() const;

protected:
    void setUp() override;
    bool readyToPrint() override;
    void beforeOutput() override;
    void runReport() override;
    bool keepOutputOpen() const override;
    void deviceChosen() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildPanels();
    void setSearchEnabled(bool on);
    QString code() const;
    RecordFile m_alumni;
    std::optional<QPageSize> m_paperBefore;
};

} // namespace qm
