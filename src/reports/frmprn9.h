#pragma once
// The Quick View screen FRMprn9 ("VIEW"): for one student or a range, the reports ticked on the
// main menu's Quick View boxes in one printout; it also keeps the report message and builds
// the detention summary.
#include "base/record_file.h"
#include "output/print_screen_frame.h"
#include "reports/report_card_panels.h"
#include "reports/report_tables.h"
#include "reports/student_data/student_data_run.h"
#include <array>

class QCheckBox;
class QPlainTextEdit;

namespace qm {

class FRMprn9 : public PrintScreenFrame {
    Q_OBJECT
public:
    explicit FRMprn9(QWidget* parent = nullptr);
    ~FRMprn9() override;

    QCheckBox* chkskip = nullptr;
    QCheckBox* chkdet = nullptr;
    QFrame* picdetsu = nullptr;
    QLabel* lbldetda = nullptr;
    QPushButton* cmddetsu = nullptr;
    QFrame* PICmess = nullptr;
    QPlainTextEdit* txtrcmess = nullptr;
    QCheckBox* chklockm = nullptr;
    QPushButton* cmdmess = nullptr;
    QPushButton* cmddelme = nullptr;
    QGroupBox* Frame3 = nullptr;
    std::array<QRadioButton*, 2> OptLT{};
    QFrame* picbllab = nullptr;
    std::array<QRadioButton*, 3> optprlab{};
    QLabel* LblPause = nullptr;

    int StudentCount = 0;
    // Each of the menu's six boxes that is offered and ticked, as the menu holds them now.
    std::array<bool, 6> ticked() const;

protected:
    void setUp() override;
    bool readyToPrint() override;
    void beforeOutput() override;
    void runReport() override;
    QString rangeEntryName(int index) const override;

private:
    void buildPanels();
    bool loadTables();
    void fillStudentList();
    void setRunning(bool running);

    RecordFile m_studentFile;
    RecordFile m_progressFile;
    RecordFile m_dataFile;
    ReportMessagePanel m_message;
    DetentionSummaryPanel m_detention;
    ReportTables m_tables;         // the report card's and the schedule's (COMMENTS.L)
    ReportTables m_progressTables; // the progress report's (PROGCOMM.L)
    QStringList m_messageLines;
    StudentDataScreenState m_dataState;
    std::array<bool, 6> m_boxes{};
    bool m_messageRead = false;
};

} // namespace qm
