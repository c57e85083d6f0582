#pragma once
// FRMSPES: one student's whole progress report, twelve course slots by four quarters of status,
// four ratings and comment number, in one grid of 288 cells, beside the student's homeroom,
// grade, attendance counts and as-of date and each slot's course, teacher and subject.
#include "base/record_file.h"
#include "records/late_cells.h"
#include "shell/screen_base.h"
#include <QStringList>
#include <QVector>

class QComboBox;
class QFrame;
class QGridLayout;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;

namespace qm {

class CellGrid;

class FRMSPES : public QepScreen {
    Q_OBJECT
public:
    static constexpr int kCells = 288;
    static constexpr int kCellsPerRow = 24;

    explicit FRMSPES(QWidget* parent = nullptr);
    ~FRMSPES() override;

    // The chooser frame.
    QFrame* frminpst = nullptr;
    QComboBox* Cmbs = nullptr;
    QLineEdit* txtstnu = nullptr;
    QPushButton* SSCsn = nullptr;
    QPushButton* sscnn = nullptr;
    QPushButton* SSCExit = nullptr;
    // The control panel.
    QFrame* sspcontrol = nullptr;
    QPushButton* sscsave = nullptr;
    QPushButton* sscquit = nullptr;
    QLabel* QEPPIX = nullptr;
    QLabel* MhState4 = nullptr;
    // The grid and the labels. The cells are made when a student is first opened, or at any
    // earlier read of txtbk.
    LateCells txtbk;
    QLabel* lblstn = nullptr;
    QLabel* lblname = nullptr;
    QLabel* LblHR = nullptr;
    QLabel* lblgrade = nullptr;
    QLabel* lbldat = nullptr;
    QVector<QLabel*> lblat;   // 0..7
    QVector<QLabel*> lblcn;   // 0..11
    QVector<QLabel*> lblcour; // 0..11 subjects, 12..23 teachers

    int rosterCount() const { return RosterCount; }
    int currentCell() const;
    const QString& yearCode() const { return m_year; }
    // The list position of student number n (1..RosterCount), 0 when none.
    int nst(int n) const;

protected:
    void load() override;
    void queryUnload(bool& cancel, int reason) override;
    void unload() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QGridLayout* buildTop(QWidget* parent);
    QWidget* buildGrid(QWidget* parent);
    QVector<QLineEdit*> makeCells();
    void buildChooser(QWidget* parent);
    void buildPanel();
    void readCourses();
    void fillStudentList();
    void chooseEntry(int position);
    void chooseByNumber(const QString& text);
    void edit();
    void addNewStudent();
    void startEditing();
    void save();
    void quit();
    bool cellKey(int index, QKeyEvent* event);
    void moveTo(int target);

    QString m_year;
    int RosterCount = 0;
    QVector<QString> CourseSubjects, CourseTeachers;
    CellGrid* m_grid = nullptr;
    QWidget* m_cellArea = nullptr;
    QGridLayout* m_cellLayout = nullptr;
    RecordFile m_roster;   // file 1
    RecordFile m_progress; // file 2
    QStringList m_loaded;  // the cells as read by Edit (blanks after Add)
    int m_editing = 0;     // the record number on show
    bool m_adding = false;
    bool m_exitPressed = false;
};

} // namespace qm
