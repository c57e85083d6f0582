#pragma once
// FRMEEEG: grade entry by class. A teacher's class-list file, then one of its courses; the
// marks of that course (or, for the homeroom, the quarter absences and tardies) of fifteen
// students a page; class averages; the save under record locks; and the quarter attendance
// totals ("Record Attendance").
#include "base/record_file.h"
#include "shell/screen_base.h"
#include "students/data/class_lists.h"
#include "students/data/grade_save.h"
#include <QColor>
#include <QVector>
#include <array>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QRadioButton;

namespace qm {

class CellGrid;

class FRMEEEG : public QepScreen {
    Q_OBJECT
public:
    static constexpr int kRows = 15;
    static constexpr int kCols = 12;
    static constexpr int kCells = kRows * kCols;

    explicit FRMEEEG(QWidget* parent = nullptr);
    ~FRMEEEG() override;

    // The selection frame.
    QGroupBox* frminpst = nullptr;
    QListWidget* flbteas = nullptr;
    QLabel* Label5 = nullptr;
    QLabel* Label1 = nullptr;
    QPushButton* SSCsn = nullptr;
    QPushButton* SSCARA = nullptr;
    QPushButton* SSCExit = nullptr;
    QLabel* Image1 = nullptr;
    QGroupBox* Frmcour = nullptr;
    QListWidget* lstcour = nullptr;
    QLabel* Label6 = nullptr;
    QPushButton* sscedits = nullptr;
    QPushButton* SSCexitc = nullptr;
    QLabel* Image2 = nullptr;
    // "Record Attendance".
    QGroupBox* FrmautoA = nullptr;
    QVector<QRadioButton*> OPTqu;
    QPushButton* CMDBegin = nullptr;
    QPushButton* cmdexit = nullptr;
    QProgressBar* Gauge1 = nullptr;
    QLabel* lbldone = nullptr;
    // The grid.
    QVector<QLineEdit*> txtbk;
    QVector<QLabel*> lblcour;
    QVector<QLabel*> lblstna;
    QVector<QCheckBox*> Check1;
    QLabel *Label10 = nullptr, *Label8 = nullptr, *Label2 = nullptr, *Label7 = nullptr, *Label4 = nullptr, *Label9 = nullptr, *Label3 = nullptr;
    // The panel.
    QWidget* sspcontrol = nullptr;
    QPushButton* sscsave = nullptr;
    QPushButton* sscquit = nullptr;
    QPushButton* SSCCLSN = nullptr;
    QPushButton* SSCBACK = nullptr;
    QPushButton* SSCNEXT = nullptr;
    QLabel* QEPPIX = nullptr;
    QLabel* MhState4 = nullptr;

    // State other parts of the screen and tests look at.
    const QString& yearCode() const { return m_year; }
    const QString& listOwner() const { return ListOwner; }
    int selectedCourse() const { return SelectedCourse; }
    int classSize() const { return m_classSize; }
    int pageOffset() const { return PageOffset; }
    int currentCell() const;
    int enterStep(int column) const { return EnterStep[column]; }
    bool anyCellEnabled() const { return AnyCellEnabled; }
    const QString& courseSubject(int course) const;
    // Entry p (from 1) of the open course.
    const ClassRow& classRow(int p) const { return ClassRows[p - 1]; }

    // The page steps: cells into ClassRows, ClassRows onto the page.
    void takePageBack();
    void showPage();
    void lockUpdate();

protected:
    void load() override;
    void queryUnload(bool& cancel, int reason) override;
    void unload() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildSelection();
    void buildGrid(QWidget* area);
    void buildPanel();
    void readCourseNames();
    void chooseTeacher();
    void showCourses();
    void closeCourseList();
    void openCourse();
    void quitCourse();
    void save();
    void keepCourseAfterConflicts(const QString& who);
    void computeAverages();
    void nextPage();
    void previousPage();
    void moveTo(int target);
    bool cellKey(int index, QKeyEvent* event);
    void beginAttendance();
    bool columnLocked(int column) const;
    void placeSelectionFrame();

    QWidget* m_gridArea = nullptr;
    CellGrid* m_grid = nullptr;
    QString m_year;
    QVector<QString> CourseSubject, CourseTeacher;
    QString ListOwner;
    QString m_teacherFileName; // the chosen class-list file, in capitals
    ClassListFileContents m_teacherFile;
    int SelectedCourse = 0;
    int m_classSize = 0;
    QVector<ClassRow> ClassRows;
    int PageOffset = 0;
    std::array<int, kCols> EnterStep{};
    bool AnyCellEnabled = false;
    QString TabPaging = QStringLiteral("NO");
    RecordFile m_roster; // file 1, open for the screen's life
    bool m_closing = false;
    bool m_exitPressed = false;
};

} // namespace qm
