#pragma once
// Print screen 3, FRMPRN3: it shapes itself for the option code it is opened with. The
// detention printouts ("DTPS" summaries, letters and teacher analysis; "DTPN" notices) are set
// up here; the billing printouts (bills, statements, statistics, daily payments, labels and
// master lists) in frmprn3_billing.cpp; the other codes of this screen add their own beside them.
#include "billing/data/billing_files.h"
#include "output/print_screen_frame.h"
#include "reports/print_screen_parts.h"
#include "detention/data/detention_print_run.h"
#include "reports/billing/billing_printouts.h"
#include <array>
#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;
class QToolButton;

namespace qm {

struct EntryCheck;

class BillingAccounts;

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

    // --- The billing printouts: their controls are made when one of them is set up ---
    // Who is billed: the accounts of the range, names, siblings, the billing period, labels across.
    QFrame* picbllab = nullptr;
    std::array<QRadioButton*, 3> optprlab{};
    QCheckBox* chkincnam = nullptr;
    QCheckBox* chkinsib = nullptr;
    QFrame* picbilpe = nullptr;
    std::array<QRadioButton*, 16> optblper{}; // "0" to "9", "A" to "F"
    QFrame* Picnl = nullptr;
    std::array<QRadioButton*, 4> OPTNL{};     // "1", "2", "3", "Single line"
    // The plan filter of the bills.
    QFrame* PICWHbill = nullptr;
    std::array<QRadioButton*, 17> OPTWHO{};
    // The bill message (the report title of the statistics).
    QFrame* PICmess = nullptr;
    QLabel* Label1 = nullptr;
    QPlainTextEdit* txtrcmess = nullptr;
    QPushButton* cmdspck = nullptr;
    QCheckBox* chklockm = nullptr;
    QPushButton* cmdmess = nullptr;
    QPushButton* cmddelme = nullptr;
    // The payment date and format of the daily payments.
    QFrame* PICPDDat = nullptr;
    QLineEdit* TXTpdDate = nullptr;
    QWidget* SPBDate2 = nullptr;
    QToolButton* SPBDate2Up = nullptr;
    QToolButton* SPBDate2Down = nullptr;
    std::array<QRadioButton*, 3> OPTtype{};   // "Full list", "Bank tape", "Amount summary"

    int AccountCount = 0;
    int BillingPeriod = 0;
    QVector<BillingCode> BillingCodeTable;
    int MessageLineCount = 0;                 // 1 while the message box holds a message
    QStringList PaymentMethodNames;
    int LabelsAcross = 1;
    int LabelWidth = 40;
    int SingleLineLabels = 0;                 // -1 for the single-line list
    BillingLabelState labelState;

    // The billing controls' clicks.
    void billingPeriodClicked(int index);   // optblper
    void whoClicked(int index);             // optprlab
    void formTypeClicked(int index);        // OPTPStyp
    void labelsAcrossClicked(int index);    // OPTNL
    void messageLockClicked();              // chklockm
    void saveMessage();                     // cmdmess
    void deleteMessage();                   // cmddelme
    void checkMessageSpelling();            // cmdspck
    void stepPaymentDate(int days);         // SPBDate2
    // What the billing printouts are handed by Print.
    BillingRun billingRun() const;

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
    static QDate today();

protected:
    void setUp() override;
    void runReport() override;
    QString rangeEntryName(int index) const override;
    bool readyToPrint() override;
    bool keepOutputOpen() const override;
    void deviceChosen() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildPanels();
    void setUpDetentionNotices();
    static EntryCheck detentionReportDateCheck();
    void setUpDetentionSummaries();
    void buildAttendancePanel();
    void setUpAttendanceLetters();
    void printAttendanceLetters();
    void fillStudentList(bool markFree);
    void fillTeacherList();
    void finishList();

    void buildBillingPanels();
    // The billing controls, made at the first set-up of a billing printout.
    void makeBillingPanelsFor(const QString& code);
    bool isBillingCode() const;
    void setUpBilling(const QString& code);
    void openBillingFiles(bool afterSchool, bool fillList);
    void loadBillMessage(QChar cycle);
    void printBilling(const QString& code);
    void stepDate(QLineEdit* box, int days);
    std::unique_ptr<BillingAccounts> m_accounts;
    BillMessageAsRead m_message;  // the message file as this screen read it
    BillMessagePanel messagePanel() const { return {chklockm, txtrcmess, cmddelme, cmdmess}; }
    bool m_billingLoadFailed = false;
};

} // namespace qm
