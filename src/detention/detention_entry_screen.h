#pragma once
// FRMDETNEW: detention entries. "DTEN" edits every current entry of DETNEW.L and saves them
// whole; "DTAE" takes new entries (typed, picked from the lists, or given to the tardy students
// of an attendance day) and merges them into DETNEW.L, consolidating students with too many.
#include "attendance/data/day_date_calendar.h"
#include "detention/detention_entry_base.h"
#include <QDate>
#include <QVector>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace qm {

class PagedGrid;

class FRMDETNEW : public DetentionEntryBase {
    Q_OBJECT
public:
    static constexpr int ListCapacity = 500;
    static constexpr int RowsPerPage = 5;
    static constexpr int CellsPerRow = 6;

    explicit FRMDETNEW(QWidget* parent = nullptr);
    ~FRMDETNEW() override;

    QLabel* MhState4 = nullptr;
    // The detention date ("DTAE").
    QGroupBox* FRMDate = nullptr;
    QLineEdit* TXTDate = nullptr;
    QToolButton* SPBDateUp = nullptr;
    QToolButton* SPBDateDown = nullptr;
    QPushButton* SSCSTART = nullptr;
    QPushButton* SSCExit = nullptr;
    // The attendance day of the tardiness entries.
    QPushButton* cmddet = nullptr;
    QGroupBox* FrmAttDt = nullptr;
    QLineEdit* Text2 = nullptr;
    QToolButton* SPBAttDtUp = nullptr;
    QToolButton* SPBAttDtDown = nullptr;
    QPushButton* SSCAttSt = nullptr;
    QPushButton* SSCAttEx = nullptr;
    QLabel* LblAttDt = nullptr;
    QLabel* LBLday = nullptr;
    // Consolidation.
    QCheckBox* ChkCons = nullptr;
    QLineEdit* TxtMax = nullptr;
    QToolButton* SPBmaxUp = nullptr;
    QToolButton* SPBmaxDown = nullptr;

    const QString& selectedSchoolDay() const { return SelectedSchoolDay; }
    const QString& selectedDate() const { return SelectedDate; }
    int studentCount() const { return StudentCount; }
    // Entries of DETNEW.L beyond what the screen holds, kept for the save.
    const QVector<QStringList>& entriesBeyondScreen() const { return m_beyond; }

    // fnd: the school day of a typed month and day (0 when the calendar does not list it).
    int fnd(bool showMessage, const QString& text);
    void Start();
    static EntryCheck detentionDateCheck();
    void attendanceDateDown();
    void attendanceDateUp();
    void startAssignment();
    // AssignTardyDetentions: an entry for every student coded T on SelectedSchoolDay.
    bool AssignTardyDetentions();
    void consolidateClicked();
    void maximumStep(int by);
    void SaveDetentionEntries();
    void Quit();
    // The slot texts, the page on view stored first.
    QVector<QStringList> slotsInUse();

    static void setToday(QDate (*today)());

protected:
    void load() override;
    void unload() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void rowShown(int screenRow, int row);
    void cellLeft(int cell);
    void showFoundDay(int day);
    int steppingSearch(const QString& monthDay);
    void placeFrames();

    QString YearCode;
    QString SelectedDate;
    QString SelectedSchoolDay;
    int SpinDirection = 255;
    DayDateCalendar m_calendar;
    QVector<QStringList> m_beyond;
    QVector<QStringList> m_readSlots; // DETNEW.L as read, for the save's merge
    bool m_adding = false;
};

} // namespace qm
