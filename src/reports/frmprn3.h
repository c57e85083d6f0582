#pragma once
// Print screen 3, FRMPRN3: it shapes itself for the option code it is opened with. The
// detention printouts ("DTPS" summaries, letters and teacher analysis; "DTPN" notices) are set
// up here; the other codes of this screen add their own set-up beside them.
#include "output/print_screen_frame.h"
#include "detention/data/detention_print_run.h"
#include <array>

class QCheckBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QToolButton;

namespace qm {

class FRMPRN3 : public PrintScreenFrame {
    Q_OBJECT
public:
    explicit FRMPRN3(QWidget* parent = nullptr);
    ~FRMPRN3() override;

    // The detention summary kinds.
    QFrame* PICDtSum = nullptr;
    std::array<QRadioButton*, 4> OptDtSum{};
    // The minimums of the letters (boxes 4 to 7 belong to the attendance letters).
    QFrame* PicDTMin = nullptr;
    std::array<QLineEdit*, 8> TxtDtSum{};
    std::array<QLabel*, 8> LabDTSum{};
    // The date students should report (notices).
    QLabel* lbldueda = nullptr;
    QLineEdit* txtdueda = nullptr;
    QWidget* SPBDate = nullptr;
    QToolButton* SPBDateUp = nullptr;
    QToolButton* SPBDateDown = nullptr;

    // The attendance letters and lists (ATPL).
    QFrame* PicATPL = nullptr;
    std::array<QRadioButton*, 5> OptPLSE{};  // 0 Custom, 1..4 the quarters
    QFrame* PicSE = nullptr;
    std::array<QLineEdit*, 2> TxtSE{};       // starting and ending day of a custom range
    std::array<QRadioButton*, 2> Optrange{}; // 0 Less than, 1 Greater than
    QFrame* PICType = nullptr;
    std::array<QRadioButton*, 2> OPTPStyp{}; // 0 letter, 1 list
    QCheckBox* chkicd = nullptr;

    int StudentCount = 0;

    // The summary kind's click: the panels it needs and the list of students or teachers.
    void summaryKindClicked(int kind);
    // The due date's spin buttons: one calendar day on or back.
    void stepDueDate(int days);
    // What the detention printouts are handed by Print.
    DetentionPrintRun detentionRun() const;

    // The ATPL controls' clicks.
    void rangeModeClicked(int index);  // Optrange
    void dayRangeClicked(int index);   // OptPLSE
    void classDataClicked();           // chkicd

    // "Today" for the dates the screen fills in (tests fix it).
    static void setToday(QDate (*today)());

protected:
    void setUp() override;
    void runReport() override;
    QString rangeEntryName(int index) const override;

private:
    void buildPanels();
    void setUpDetentionNotices();
    void setUpDetentionSummaries();
    void buildAttendancePanel();
    void setUpAttendanceLetters();
    void printAttendanceLetters();
    void fillStudentList(bool markFree);
    void fillTeacherList();
    void finishList();
};

} // namespace qm
