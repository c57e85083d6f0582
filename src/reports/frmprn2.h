#pragma once
// The report-card print screen FRMPRN2: report cards ("PRPR"), schedules ("PRPS"), permanent
// record card labels ("PRPL"), names ("PRPN", and "BKPN" from the books module) and progress
// reports ("SPPP"). It shows the panels the option code needs, reads the code's lists, and
// prints the code's report over a range of students.
#include "base/record_file.h"
#include "output/print_screen_frame.h"
#include "reports/report_card_panels.h"
#include "reports/report_run.h"
#include "reports/report_tables.h"

class QCheckBox;
class QPlainTextEdit;

namespace qm {

class FRMPRN2 : public PrintScreenFrame {
    Q_OBJECT
public:
    explicit FRMPRN2(QWidget* parent = nullptr);
    ~FRMPRN2() override;

    QCheckBox* chkalpha = nullptr;
    QCheckBox* chkskip = nullptr;
    QCheckBox* chkdet = nullptr;
    QFrame* picdetsu = nullptr;
    QLabel* lbldetda = nullptr;
    QPushButton* cmddetsu = nullptr;
    QFrame* picqrs = nullptr;
    std::array<QRadioButton*, 5> optQrs{};
    QFrame* PICmess = nullptr;
    QPlainTextEdit* txtrcmess = nullptr;
    QCheckBox* chklockm = nullptr;
    QPushButton* cmdmess = nullptr;
    QPushButton* cmddelme = nullptr;
    QFrame* picusef = nullptr;
    std::array<QRadioButton*, 2> optusef{};
    QFrame* picschty = nullptr;
    QCheckBox* CHKDist = nullptr;
    QComboBox* cmbd = nullptr;

    int StudentFileKind = 1;  // 1 STUDENT.L, 2 SCHEDULE.L
    int StudentCount = 0;
    const ReportTables& tables() const { return m_tables; }
    QStringList messageLines() const { return m_messageLines; }

    // The file choice: opens the report-card or the schedule file and lists its students.
    void chooseStudentFile(int kind);
    // "include detention summary" and "create new summary".
    void detentionBoxClicked();
    void createDetentionSummary();
    void saveMessage();
    void deleteMessage();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void setUp() override;
    void beforeOutput() override;
    void runReport() override;
    QString rangeEntryName(int index) const override;

private:
    void buildPanels();
    // The window's height follows the panels on view: it grows for one and shrinks back.
    void fitToPanels();
    QList<QWidget*> m_panelsWatched;
    bool m_fitPending = false;
    bool setUpBookPath();
    void setUpReportCardPath();
    ReportRun makeRun();
    int selectedQuarter() const;

    RecordFile m_studentFile;
    RecordFile m_progressFile;
    DetentionSummaryPanel m_detention;
    ReportMessagePanel m_message;
    ReportTables m_tables;
    QStringList m_messageLines;
};

} // namespace qm
