#pragma once
// FRMBLEP, the students' tuition accounts. "BLEI": a student's whole account is edited in a
// grid of 54 cells and saved. "BLEP": a payment date is chosen once, then each payer's
// payment goes into a free slot of the account and into the day's journal. The after-school
// accounts screen is the same screen in a second configuration.
#include "base/record_file.h"
#include "billing/data/account_shape.h"
#include "billing/data/account_store.h"
#include "billing/data/billing_files.h"
#include "shell/screen_base.h"
#include "students/data/student_data_record.h"
#include <QVector>
#include <functional>
#include <optional>

class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;

namespace qm {

class CellGrid;

// What tells the two account screens apart. The roster record handed to the functions is the
// student's data record or the child's after-school record, whose leading fields (names,
// parents, class, siblings, day string) lie alike.
struct AccountScreenConfig {
    QString accountsCode, paymentsCode;       // "BLEI" and "BLEP"
    QString accountsCaption, paymentsCaption; // followed by the year code
    QString accountsBase, rosterBase, codesBase; // "SBL.L", "SDF.L", "BILLCOMM.L"
    const RecordLayout* layout = nullptr;
    int slotCount = 16;
    QStringList plans;
    std::function<std::optional<QString>(const QString& code)> planLabel;
    // The list's first entry names no plan: Apply of it empties the plan cell.
    bool firstPlanIsNone = false;
    std::function<AccountShape(const QByteArray& roster)> shapeFor;
    // The tuition charged for the text of cell 4 (the tuition, or the hourly rate).
    std::function<Cents(const QByteArray& roster, const QString& cell4)> tuitionOf;
    bool hourlyTuition = false; // the rate's heading, the tuition label
    QString pair17Heading, pair19Heading;
    int pastYearsCell = 18; // the past years' amount (the penalty's is the other of 18 and 20)
    std::function<QString(const QString& billsPath, const QString& yearCode, int packedDate)> journalPath;
    // The student data screen "&Add new student" hands over to.
    QString addStudentForm, addStudentCode, addStudentCaption;
};

class FRMBLEP : public QepScreen {
    Q_OBJECT
public:
    explicit FRMBLEP(QWidget* parent = nullptr);
    ~FRMBLEP() override;
    // The tuition accounts' configuration.
    static const AccountScreenConfig& tuitionConfig();

    // Choosing a student.
    QGroupBox* frminpst = nullptr;
    QComboBox* Cmbs = nullptr;
    QLineEdit* txtstnu = nullptr;
    QPushButton *SSCsn = nullptr, *SSCNEXT = nullptr, *SSCBACK = nullptr, *sscnn = nullptr, *SSCExit = nullptr;
    QLabel* lblmax = nullptr;
    // The student shown.
    QLabel *lblstn = nullptr, *lblstna = nullptr, *lblsib = nullptr, *lblcl = nullptr;
    QVector<QLineEdit*> txtbk;  // 54 cells
    QVector<QLabel*> lblparent; // 1..7 (element 0 unused)
    QLabel *lblfg = nullptr, *lbltot = nullptr, *lblpd = nullptr, *lblbal = nullptr, *lblblpl = nullptr;
    QLabel *lblpy = nullptr, *lblpen = nullptr; // the past years and penalties under their headings
    QLabel* LBLTuit = nullptr;        // the hourly tuition (after-school)
    QComboBox *cmbp = nullptr, *cmbd = nullptr;
    QLabel* lblcono = nullptr;
    QPushButton* SSCapply = nullptr;
    QFrame* sspcontrol = nullptr;
    QPushButton *sscsave = nullptr, *sscquit = nullptr;
    QLabel* QEPPIX = nullptr;
    // Payments ("BLEP").
    QGroupBox* FRMDATE = nullptr;
    QLineEdit* txtdate = nullptr;
    QWidget* SPBDate = nullptr;
    QToolButton *SPBDateUp = nullptr, *SPBDateDown = nullptr;
    QPushButton *sscbegin = nullptr, *sscqube = nullptr;
    QGroupBox* frmpay = nullptr;
    QLineEdit *TXTAm = nullptr, *TXTComm = nullptr;
    QVector<QRadioButton*> Option1;
    QPushButton *sscrecord = nullptr, *sscpayqu = nullptr, *sscfuled = nullptr;

    const AccountScreenConfig& config() const { return m_cfg; }
    const AccountGrid& grid() const { return m_cells; }
    QString mode() const { return m_mode; }
    int accountCount() const { return m_accounts; }
    int studentCount() const { return m_students; }
    int listPosition() const { return m_listPosition; }
    bool editing() const { return m_editing; }
    // The cells' texts.
    QStringList cellTexts() const;
    // The journal the payments of the chosen date go to (empty before Begin).
    QString journalPath() const { return m_journalPath; }
    // The slot (0-based) the shown account offers for the payment, -1 when none.
    int offeredSlot() const { return m_offeredSlot; }

    // The operations, as their buttons run them.
    void Edit();
    void Save();
    void Quit();
    void AddNewStudent();
    void Apply();
    void StepList(int delta);
    void SpinDate(int days);
    void Begin();
    void Record();
    void PaymentQuit();
    void FullEdit();

protected:
    FRMBLEP(const AccountScreenConfig& config, const QString& formName, QWidget* parent);
    void load() override;
    void queryUnload(bool& cancel, int reason) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildSelection();
    void buildGrid(QWidget* area);
    void buildPayments();
    bool loadFiles();
    void fillStudentList();
    // The accounts the file holds now, the count the number box's check and "max=" use.
    void countAccounts();
    void pickEntry(int index);
    void numberTyped(const QString& text);
    void showStudentInfo(int n);
    int labelNumber() const;
    void setCells(const QStringList& texts);
    void setCellsWritable(bool writable, bool enabled);
    void refreshParentBlock();
    void refreshPlanLabel(bool colourOnly = false);
    void refreshTotals();
    void defaultAmount(int codeCell);
    // A payment's date put in its form, asked for again until it is one; false when the question
    // was cancelled and the cell emptied.
    bool checkDateCell(int cell);
    void showForPayment();
    void updateEditEnabled();
    void exitScreen();
    bool runAccountStep(int step, const std::function<void()>& f);
    AccountShape shape() const { return m_cfg.shapeFor(m_data.raw()); }
    QByteArray editedAccount() const { return accountOfCells(shape(), cellTexts()); }
    bool isAccountsMode() const { return m_mode == m_cfg.accountsCode; }
    void rereadRoster(int n);

    AccountScreenConfig m_cfg;
    AccountGrid m_cells;
    QString m_mode;
    QString m_year;
    RecordFile m_accountsFile;
    RecordFile m_dataFile;
    int m_accounts = 0;
    int m_students = 0;
    int m_listFilledWith = 0;
    int m_listPosition = 0;
    bool m_listDropped = false;
    bool m_editing = false;
    bool m_adding = false;
    bool m_handingOver = false;
    bool m_inDateCheck = false;
    bool m_codesLoaded = false;
    StudentDataRecord m_data;
    QByteArray m_shown; // what the cells showed when the account was opened
    QVector<CodeChoice> m_codes;
    CellGrid* m_grid = nullptr;
    // Payments.
    int m_packedDate = 0;
    QString m_journalPath;
    int m_offeredSlot = -1;
    PaymentProgress m_progress;
};

} // namespace qm
