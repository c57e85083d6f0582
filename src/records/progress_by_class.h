#pragma once
// FRMSPER: progress reports by class. A teacher's class-list file, then one of its courses;
// the course's students ten a page with the four quarters of status, ratings and comment number
// of the slot holding the course, or for the homeroom course the quarter absences and tardies;
// the save; and Record Attendance, which counts a quarter into the roster and dates every
// progress record.
#include "base/record_file.h"
#include "records/data/progress_class_entry.h"
#include "shell/screen_base.h"
#include "students/data/class_lists.h"
#include <QVector>
#include <array>

class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QRadioButton;

namespace qm {

class FRMSPER : public QepScreen {
    Q_OBJECT
public:
    static constexpr int kPageSize = 10;
    static constexpr int kRowLimit = 500;
    static constexpr int kAttendanceFirstCell = 400;
    static constexpr int kCellSlots = 480; // txtbk 0..239 and 400..479; the rest are null

    explicit FRMSPER(QWidget* parent = nullptr);
    ~FRMSPER() override;

    // The selection frame, with the Courses frame and the Record Attendance panel in it.
    QGroupBox* frminpst = nullptr;
    QListWidget* flbteas = nullptr;
    QLabel* Label5 = nullptr; // "Select Teacher from list.", then the selection
    QPushButton* SSCsn = nullptr;
    QPushButton* SSCExit = nullptr;
    QPushButton* SSCARA = nullptr;
    QLabel* Image1 = nullptr;
    QGroupBox* Frmcour = nullptr;
    QLabel* Label6 = nullptr;
    QListWidget* lstcour = nullptr;
    QPushButton* sscedits = nullptr;
    QPushButton* SSCexitc = nullptr;
    QLabel* Image2 = nullptr;
    QGroupBox* FrmautoA = nullptr;
    QVector<QRadioButton*> OPTqu;
    QPushButton* cmdbegin = nullptr;
    QPushButton* cmdexit = nullptr;
    QProgressBar* Gauge1 = nullptr;
    // The two grids and the row labels.
    QFrame* SSPGrade = nullptr;
    QFrame* SSPABS = nullptr;
    QVector<QLineEdit*> txtbk;
    QVector<QLabel*> lblcour;
    QVector<QLabel*> lblstna;
    // The control panel.
    QFrame* sspcontrol = nullptr;
    QVector<QCheckBox*> Check1;
    QLabel* Label3 = nullptr; // "locked"
    QPushButton* sscquit = nullptr;
    QPushButton* sscsave = nullptr;
    QPushButton* SSCBACK = nullptr;
    QPushButton* SSCNEXT = nullptr;
    QLabel* MhState4 = nullptr;
    QLabel* QEPPIX = nullptr;

    // State tests and the screen's parts look at.
    const QString& yearCode() const { return m_year; }
    int rosterCount() const { return RosterCount; }
    const QString& chosenTeacher() const { return ChosenTeacher; }
    int currentCourse() const { return CurrentCourse; }
    int courseSize() const { return m_courseSize; }
    int pageOffset() const { return PageOffset; }
    int firstCellIndex() const { return FirstCellIndex; }
    int cellsPerRow() const { return CellsPerRow; }
    int enterStep(int column) const { return EnterStep[column]; }
    int firstOpenQuarter() const { return FirstOpenQuarter; }
    int currentCell() const { return CurrentCell; }
    bool cellFocusMark() const { return CellFocusMark; }
    const QString& attendanceAsOfDate() const { return AttendanceAsOfDate; }
    // Grid row r (from 1) of the course on show.
    const ProgressClassRow& gridRow(int r) const { return m_rows[r - 1]; }
    QString courseSubject(int course) const;

    // The page steps and the quarter locks, as the buttons and boxes run them.
    void StoreShownPage();
    void ShowPage();
    void QuarterLocks();

protected:
    void load() override;
    void queryUnload(bool& cancel, int reason) override;
    void unload() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildSelection(QWidget* parent);
    QWidget* buildGrid(QWidget* parent);
    void fillGridPanel(QFrame* panel, bool homeroom);
    void makeCells(bool homeroom);
    void buildPanel();
    void readCourses();
    bool openFiles();
    void chooseTeacher();
    void readClassList();
    void closeCourseList();
    void LoadCourse();
    void askAsOfDate();
    void pageStep(bool forward);
    void nextFocusRule(bool mouse);
    void applyCellStates();
    void moveTo(int target);
    bool cellKey(int index, QKeyEvent* event);
    void cellFocusIn(int index);
    void save();
    void quitCourse();
    void beginAttendance();
    bool cellOnShow(int index) const;
    QLineEdit* cellAt(int screenRow, int column) const;
    QString caption() const;

    QString m_year;
    int RosterCount = 0;
    QVector<QString> CourseSubjects, CourseTeachers;
    QString ChosenTeacher;
    ClassListFileContents m_classList;
    int CurrentCourse = 0;
    int m_courseSize = 0;
    QVector<ProgressClassRow> m_rows;
    int PageOffset = 0;
    int FirstCellIndex = 0;
    int CellsPerRow = 24;
    std::array<int, kProgressGridColumns> EnterStep{};
    int FirstOpenQuarter = -1;
    int CurrentCell = 0;
    bool CellFocusMark = false;
    QString AttendanceAsOfDate;
    bool AsOfDateAsked = false;
    RecordFile m_roster;   // STUDENT.L, file 1
    RecordFile m_progress; // PRREPORT.L, file 3
    bool m_closing = false;
    bool m_exitPressed = false;
    bool m_running = false;
    bool m_quietFocus = false; // buttons change state: the focus they hand on is no Tab
};

} // namespace qm
