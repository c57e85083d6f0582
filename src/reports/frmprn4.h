#pragma once
// The book and problem print screen FRMPRN4: schedules with lockers and book requests
// ("BKPS"), the district book summary ("BKPT") and the list of incompletes and problems
// ("SLLP"). It shows the panels of the option code and runs the code's printout.
#include "base/record_file.h"
#include "output/print_screen_frame.h"
#include <array>

class QCheckBox;

namespace qm {

class FRMPRN4 : public PrintScreenFrame {
    Q_OBJECT
public:
    explicit FRMPRN4(QWidget* parent = nullptr);
    ~FRMPRN4() override;

    static constexpr int kDistrictBoxes = 48;

    QCheckBox* chkskip = nullptr;
    QCheckBox* chkdet = nullptr;        // BKPT: "Use composite of districts"
    QCheckBox* CHKPUB = nullptr;        // "Sort by publisher"
    QFrame* picusef = nullptr;
    std::array<QRadioButton*, 2> optusef{};
    QFrame* picschty = nullptr;
    QCheckBox* CHKDist = nullptr;
    QComboBox* cmbd = nullptr;
    QFrame* picPS = nullptr;
    std::array<QRadioButton*, 2> optschty{}; // Full, Quick
    QFrame* PICSLB = nullptr;
    QCheckBox* CHKSched = nullptr;
    QCheckBox* CHKlock = nullptr;
    QCheckBox* CHKBooks = nullptr;
    QFrame* PICTG = nullptr;
    std::array<QRadioButton*, 2> OPTTG{};    // Text format, Graphic format
    QFrame* PICDist = nullptr;
    std::array<QCheckBox*, kDistrictBoxes + 1> CHKMD{}; // 1..48
    QPushButton* cmdCLMD = nullptr;
    QFrame* PicSCIP = nullptr;
    std::array<QRadioButton*, 2> OptIP{};    // Incompletes, Problems

    int StudentFileKind = 0;  // 1 STUDENT.L, 2 SCHEDULE.L
    int StudentCount = 0;
    const std::array<QString, 16>& gradeNames() const { return m_gradeNames; }
    const QVector<int>& firstSectionTable() const { return m_firstSections; }

    // The file choice: "report card" (1) or "schedule" (2).
    void chooseStudentFile(int kind);
    void compositeClicked();
    void clearDistrictBoxes();
    void schedulesClicked();
    void layoutClicked();

protected:
    void setUp() override;
    void runReport() override;
    QString rangeEntryName(int index) const override;

private:
    void buildPanels();
    bool scheduleFileChosen() const { return optusef[1]->isChecked(); }
    RecordFile m_studentFile;
    std::array<QString, 16> m_gradeNames;
    QVector<int> m_firstSections;
    QStringList m_districtLines;
};

} // namespace qm
