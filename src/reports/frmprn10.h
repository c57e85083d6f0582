#pragma once
// Print screen 10, FRMPRN10: the after-school program's entry forms ("ASPE") and bills
// ("ASPB"), over the year's after-school accounts and roster, both opened read-only.
#include "billing/data/billing_files.h"
#include "output/print_screen_frame.h"
#include "reports/print_screen_parts.h"
#include <QDate>
#include <QStringList>
#include <QVector>
#include <array>
#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;
class QToolButton;

namespace qm {

class AfterSchoolAccounts;
struct BillingRun;

class FRMPRN10 : public PrintScreenFrame {
    Q_OBJECT
public:
    explicit FRMPRN10(QWidget* parent = nullptr);
    ~FRMPRN10() override;

    // The entry form's five dates from the starting school day.
    QFrame* PICDates = nullptr;
    std::array<QLineEdit*, 5> TXTDate{};
    QLabel* lblstday = nullptr;
    QWidget* SPBATT = nullptr;
    QToolButton* SPBATTUp = nullptr;
    QToolButton* SPBATTDown = nullptr;
    QCheckBox* CHKSKIN = nullptr;

    // The bills: due date, layout, plan filter, message and options.
    QLabel* lbldueda = nullptr;
    QLineEdit* txtdueda = nullptr;
    QWidget* SPBDate = nullptr;
    QToolButton* SPBDateUp = nullptr;
    QToolButton* SPBDateDown = nullptr;
    QFrame* PICType = nullptr;
    std::array<QRadioButton*, 2> OPTPStyp{};   // "Full Bill", "Quick Bill"
    QFrame* PICWHbill = nullptr;
    std::array<QRadioButton*, 17> OPTWHO{};    // plan letters, then "E - everyone"
    QFrame* PICmess = nullptr;
    QPlainTextEdit* txtrcmess = nullptr;
    QPushButton* cmdspck = nullptr;
    QPushButton* cmddelme = nullptr;
    QPushButton* cmdmess = nullptr;
    QCheckBox* chklockm = nullptr;
    QFrame* picbllab = nullptr;
    QFrame* Picnl = nullptr;
    std::array<QRadioButton*, 3> OPTNL{};
    QFrame* picbilpe = nullptr;
    std::array<QRadioButton*, 16> optblper{};  // "0" to "9", "A" to "F"
    std::array<QRadioButton*, 2> optprlab{};   // "all billable", "owes $'s"
    QCheckBox* chkincnam = nullptr;
    QCheckBox* chkinsib = nullptr;

    int ChildCount = 0;
    QStringList CalendarDates;      // the after-school calendar's lines of days 1 on
    int BillingPeriod = 0;
    QVector<BillingCode> BillingCodeTable;
    QStringList MessageLines;       // the message box's text as lines
    int MessageLineCount = 0;       // 0 when the box holds no message

    // The controls' handlers.
    void stepStartingDay(int days);      // SPBATT
    void stepDueDate(int days);          // SPBDate
    void billingPeriodClicked(int index);
    void messageLockClicked();
    void deleteMessage();
    void saveMessage();
    void checkMessageSpelling();

    // "Today" for the dates the screen fills in (tests fix it).
    static void setToday(QDate (*today)());
    static QDate today();

protected:
    void setUp() override;
    bool readyToPrint() override;
    void runReport() override;
    QString rangeEntryName(int index) const override;

private:
    void buildPanels();
    void buildBillPanels();
    void setUpBills();
    void setUpEntryForms();
    void openChildFiles();
    void loadMessage(QChar cycle);
    void messageChanged();
    void showStartingDay(int day);
    BillingRun billRun() const;
    std::unique_ptr<AfterSchoolAccounts> m_accounts;
    bool m_loadFailed = false;
    BillMessageAsRead m_message;  // the message file as this screen read it
    BillMessagePanel messagePanel() const { return {chklockm, txtrcmess, cmddelme, cmdmess}; }
};

} // namespace qm
