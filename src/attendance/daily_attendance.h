#pragma once
// FRMATEA: daily attendance. A date the calendar knows as a school day, a warning when the
// day before has no attendance (with the offer to delete it from the calendar), then the
// day's list of up to 500 students with their codes and explanations, ten to a page, picked
// from the student and reason lists, sorted and saved into the day file and the day strings.
#include "attendance/attendance_day.h"
#include "attendance/data/day_date_calendar.h"
#include "shell/screen_base.h"
#include <QDate>
#include <QStringList>
#include <QVector>
#include <optional>

class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace qm {

class PagedGrid;
class StudentPickList;

class FRMATEA : public QepScreen {
    Q_OBJECT
public:
    static constexpr int ListCapacity = 500;
    static constexpr int RowsPerPage = 10;
    static constexpr int CellsPerRow = 3;

    explicit FRMATEA(QWidget* parent = nullptr);
    ~FRMATEA() override;

    // The date stage.
    QGroupBox* FRMDate = nullptr;
    QLineEdit* TXTDate = nullptr;
    QWidget* SPBDate = nullptr; // the spin button: SPBDateUp and SPBDateDown inside
    QToolButton* SPBDateUp = nullptr;
    QToolButton* SPBDateDown = nullptr;
    QPushButton* SSCExit = nullptr;
    QPushButton* SSCSTART = nullptr;
    QLabel* lbldate = nullptr;
    QLabel* LBLday = nullptr;
    QGroupBox* FRMWarn = nullptr;
    QLabel* lblwarn = nullptr;
    QPushButton* SSCEDcal = nullptr;
    QPushButton* SSCignore = nullptr;
    // The grid and its lists.
    PagedGrid* grid() const { return m_grid; }
    QVector<QLabel*> lblstud; // per screen row
    QVector<QLabel*> lbloff;
    QVector<QLabel*> Lblnu; // beneath the number cells (index 3r)
    QVector<QLabel*> LblBK; // beneath the explanation cells (index 3r + 2)
    QVector<QCheckBox*> Check1;
    QComboBox* Cmbs = nullptr;
    QComboBox* cmbO = nullptr;
    QLabel* lblsn = nullptr;
    QPushButton* SSCsn = nullptr;
    QPushButton* SSCNote = nullptr;
    QPushButton* SSCSORT = nullptr;
    QPushButton* sscquit = nullptr;
    QPushButton* sscsave = nullptr;
    QLabel* QEPPIX = nullptr;
    QLabel* MhState4 = nullptr;

    // The screen state the Parts name.
    const QString& yearCode() const { return YearCode; }
    const QString& chosenDate() const { return ChosenDate; }
    const QString& dayText() const { return DayText; }
    bool newDay() const { return NewDay; }
    int studentCount() const { return StudentCount; }
    bool spinForward() const { return SpinForward; }

    // fnd of these screens (not the date family's): the school day of a typed month and day,
    // 0 when the calendar does not list it; sets ChosenDate and the day label.
    int lookUpSchoolDay(const QString& typed, bool showMessage);
    // fnd3: steps the date in the spin direction, a year of steps at most, to a school day.
    int stepToSchoolDay(const QString& typed);
    void spinDown();
    void spinUp();
    void dateLeft(); // the date box's lost-focus action

    void Start();
    void Ignore();
    void DeleteCalendarDay();
    void BuildAttendanceList();
    void Apply();
    void Sort();
    void Save();
    void Quit();
    // A click on a check box of the locks (also the locks' first application).
    void applyLocks();

    // The rows as the list holds them (the page shown stored first).
    QVector<AttendanceRow> rows();

    // The day's "today" (tests fix it).
    static void setToday(QDate (*today)());

    // What tells daily attendance and the after-school hours entry apart: their option codes,
    // captions and headings, and the second column (a code letter, or hours).
    struct DayListConfig {
        QString code = QStringLiteral("ATEA");
        QString editorCode = QStringLiteral("ATED");
        QString caption = QStringLiteral("QEP - Attendance '");
        QString dateCaption = QStringLiteral("Attendance - Date '");
        QStringList headings{QStringLiteral(" Student #"), QStringLiteral("Reason"), QStringLiteral(" Explanation")};
        QStringList locks{QStringLiteral("Student Number"), QStringLiteral("Reason"), QStringLiteral("Explanation")};
        int secondWidth = 1; // the second column's cell
        bool reasons = true; // the reason list and each code's meaning beside it
        // Where a date missing from the calendar is put right, as the date's message says.
        QString calendarOption = QStringLiteral("Select ED");
    };

protected:
    FRMATEA(const DayListConfig& config, const QString& formName, QWidget* parent);
    const DayListConfig& config() const { return m_cfg; }

    // The kind's files: the calendar, the roster, a day's file (relative to the data folder)
    // and the year's folder of day files; the names the error screen shows.
    virtual QString calendarName() const;
    virtual QString calendarPath() const;
    virtual QString rosterName() const;
    virtual QString rosterPath() const;
    virtual QString dayFileName(int day) const;
    virtual QString dayFolder() const;
    // A day's rows as read, nothing for a day without a file. Raises QepError.
    virtual std::optional<QVector<AttendanceRow>> readDayRows(const QString& path);
    virtual void sortRows(QVector<AttendanceRow>& rows);
    virtual DaySaveResult saveRows(QVector<AttendanceRow>& rows, const DaySaveHooks& hooks);
    // The second column: its cell's text as the field, the field as its cell shows it, and
    // what a typed character becomes (empty: refused).
    virtual QString storeSecond(const QString& cellText) const;
    virtual QString showSecond(const QString& field) const;
    virtual QString filterSecond(const QString& typed) const;
    virtual QString warningText(int previous) const;
    // After a day was deleted from the calendar.
    virtual void dayDeleted();
    int chosenDay() const { return ChosenDay; }
    // The day's file, relative to the data folder.
    const QString& dayFile() const { return m_dayFile; }

    void load() override;
    void unload() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void setDayLabel(const QString& text);
    void showDay(int day);
    void setRows(const QVector<AttendanceRow>& rows);
    void rowShown(int screenRow, int row);
    void keyReleasedInCell(int cell, class QKeyEvent* e);
    void cellLeft(int cell);
    int nst(int number) const;
    QString studentNameOf(int number) const;
    void pick(QComboBox* list, int index);
    void placeFrames();
    bool readCalendar();
    void leave();

    DayListConfig m_cfg;
    StudentPickList* m_pickList = nullptr; // Cmbs
    PagedGrid* m_grid = nullptr;
    QWidget* m_gridArea = nullptr;
    QString YearCode;
    QString ChosenDate;
    QString DayText;
    int ChosenDay = 0;
    bool SpinForward = true;
    bool NewDay = false;
    int LinesRead = 0;
    int StudentCount = 0;
    QString m_dayFile; // relative to the data folder
    QVector<AttendanceRow> m_readRows; // the day file as read, for the save's merge
    QVector<QString> NumberAsRead; // index k - 1 for row k
    DayDateCalendar m_calendar;
    bool m_dateLeftRunning = false;
};

} // namespace qm
