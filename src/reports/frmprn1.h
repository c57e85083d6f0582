#pragma once
// Print screen 1, FRMPRN1: the record and list printouts. It sets itself up for the running
// option code (panels, captions, the lists the code's report reads) and prints that code's
// report: honours and failures, transcripts, class lists and entry sheets, the conflict matrix,
// course, section, code, locker, book and payment-code lists, the codes sheet, the alumni
// payments and analysis, and the attendance reports the attendance library plugs in.
#include "attendance/data/day_date_calendar.h"
#include "base/record_file.h"
#include "output/print_screen_frame.h"
#include "records/data/permanent_record.h"
#include "reports/report_tables.h"
#include <QDate>
#include <array>

class QCheckBox;
class QScrollBar;
class QToolButton;

namespace qm {

class FRMPRN1 : public PrintScreenFrame {
    Q_OBJECT
public:
    explicit FRMPRN1(QWidget* parent = nullptr);
    ~FRMPRN1() override;

    // Honours panel (PRPH).
    QFrame* PicHF = nullptr;
    std::array<QRadioButton*, 4> OptHF{};
    QFrame* PICHonor = nullptr;
    QCheckBox* SSCFilter = nullptr;
    QFrame* PICyes = nullptr;
    QLineEdit* TXTTitle = nullptr;
    QLineEdit* TxtFData = nullptr;
    QLineEdit* TxtNum = nullptr;
    QLineEdit* TxtFEQ = nullptr;
    std::array<QLabel*, 3> Label11{};
    QCheckBox* ChkAve = nullptr;
    QLabel* LblFG = nullptr;
    QLineEdit* TxtFG = nullptr;
    std::array<QLabel*, 6> LblTD{};
    std::array<QLineEdit*, 6> TxtTD{};
    QLabel* LblSN = nullptr;
    QLineEdit* TxtSN = nullptr;
    QLabel* lblend = nullptr;
    QLineEdit* TxtEn = nullptr;
    QCheckBox* CHKInd = nullptr;
    // Quarters.
    QFrame* picqrs = nullptr;
    std::array<QRadioButton*, 6> optQrs{};
    // Transcripts (RCPT).
    QGroupBox* FRMDate = nullptr;
    QLineEdit* txtdueda = nullptr;
    QWidget* SPBDate = nullptr;
    QToolButton* SPBDateUp = nullptr;
    QToolButton* SPBDateDown = nullptr;
    QFrame* PicYr = nullptr;
    QScrollBar* VSCYr = nullptr;
    QLabel* LblYR = nullptr;
    QPushButton* CMDYR = nullptr;
    QFrame* PicRC = nullptr;
    std::array<QRadioButton*, 3> OptRC{};
    QCheckBox* ChkPause = nullptr;
    // Class lists (PRPA, SPPE), inside the range panel.
    std::array<QRadioButton*, 3> OPTACB{};
    QCheckBox* ssconlyct = nullptr;
    QCheckBox* ssccount = nullptr;
    QCheckBox* SSCParent = nullptr;
    // Attendance date panel (ATPA, ASPA).
    QFrame* PicATDate = nullptr;
    QLabel* lbldate = nullptr;
    QLineEdit* txtdate = nullptr;
    QScrollBar* HScDate = nullptr;
    QLabel* LBLday = nullptr;
    std::array<QRadioButton*, 5> OptLstyp{};
    QFrame* SSPClass = nullptr;
    std::array<QRadioButton*, 3> SSOC{};
    QCheckBox* sscpart = nullptr;
    QCheckBox* CHKCalNt = nullptr;
    // Alumni (LUPA, ALPD).
    QFrame* PICAlum = nullptr;
    std::array<QRadioButton*, 2> OptType{};
    // Lockers (BKPL).
    QFrame* piclock = nullptr;
    std::array<QRadioButton*, 3> optlock{};
    QLineEdit* txtstlo = nullptr;
    QLineEdit* txtenlo = nullptr;
    QLabel* lockerMax = nullptr; // "lblmax"
    // Cumulative attendance (ATPC).
    QFrame* PICsum = nullptr;
    std::array<QRadioButton*, 2> OPTTy{};
    QLabel* LBLTDist = nullptr;
    QComboBox* cmbd = nullptr;
    QFrame* PICAT6N = nullptr;
    std::array<QLineEdit*, 2> TXTSNU{};
    std::array<QLineEdit*, 9> txtbk{};
    QCheckBox* ChkSum = nullptr;

    // State the set-up fills and the reports read.
    int SelectedQuarter = 1;
    CourseTable Courses;          // COURSE.L of the class lists
    int LockerCount = 0;
    QString SelectedDate;         // "MM-DD-YYYY"
    QString SelectedSchoolDay;    // the day's number with sign position, set only for a school day
    QString LookupSchoolDay;      // plain digits, "0" for no school day
    int PreviousDayOffset = 0;
    std::array<int, 5> QuarterEnds{};
    int CurrentCell = 0;
    RecordFile& lockerFile() { return m_lockers; }
    PermanentRecordFile& permanentRecordFile() { return m_permanent; }

    // The day the date panel counts from; tests set it.
    static void setToday(const QDate& today);
    static QDate today();

    // The calendar lookup: the school day of a typed date, 0 for none. fnd with announce -1
    // tells a date that is no school day; Fnd2 (the date scroll bar's) moves on to the next
    // school day in the scroll's direction.
    int fnd(int announce, const QString& typed);
    int Fnd2(const QString& typed);

    // The controls' events, as the user works them.
    void chooseSummary(int index);   // OptHF
    void chooseQuarter(int index);   // optQrs
    void useClassYear();             // CMDYR
    // The class year VSCYr stands at, and moving it there.
    int classYear() const;
    void setClassYear(int year);
    void stepTranscriptDate(int direction);
    void dateScrolled(int value);    // HScDate
    void dateTyped();                // txtdate lost focus, double click or Enter
    void chooseListType(int index);  // OptLstyp
    void chooseSortBy(int index);    // SSOC
    void chooseReportType(int index);// OPTTy
    void leaveGridCell(int index);   // txtbk lost focus

protected:
    void setUp() override;
    void runReport() override;
    QString rangeEntryName(int index) const override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildPanels();
    void buildHonoursPanel();
    void buildTranscriptPanels();
    void buildClassListControls();
    void buildAttendancePanels();
    void buildListPanels();
    void setUpClassLists();
    void setUpAttendanceDate();
    void setUpLockers();
    void setUpCumulative();
    void showDayLabel(int day);
    void runPluggedReport(const QString& name);
    void runTranscripts();

    RecordFile m_lockers;
    PermanentRecordFile m_permanent;
    bool m_skipping = false;
};

} // namespace qm
