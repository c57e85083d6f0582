#pragma once
// FRMSTMA: one student's schedule at a time. Under "STMA" (manual adjustments) the name, grade,
// homeroom, requests and grid letters can be corrected and saved; under "SLME" (manual entry)
// a request is placed into or taken out of a section by hand, and the target search steps to
// the students whose schedules still need attention.
#include "scheduling/data/placement.h"
#include "scheduling/data/schedule_shape.h"
#include "scheduling/data/student_schedule.h"
#include "shell/cell_board.h"
#include "shell/screen_base.h"
#include <QList>
#include <QVector>
#include <array>
#include <vector>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace qm {

// The grid's cells by slot. The week's cells are drawn by the grid's board and become line
// edits only where the user goes; a slot off the week is made, hidden, the first time anything
// asks for it.
class ScheduleCells {
public:
    QLineEdit* operator[](std::size_t i) const;
    bool isMade(std::size_t i) const;
    // The cell's text and colours, without making its box.
    QString text(std::size_t i) const;
    void setText(std::size_t i, const QString& text);
    void setColours(std::size_t i, const QColor& base, const QColor& text);

private:
    friend class FRMSTMA;
    QWidget* m_owner = nullptr;
    CellBoard* m_board = nullptr;
    std::array<int, 120> m_onBoard{}; // the board's index of the slot's cell, or -1
    std::vector<int> m_slotOf;        // the slot of each board cell, or -1
    mutable std::array<QLineEdit*, 120> m_cells{};
};

// One part of the twenty requests' rows (index 0 unused): each row is drawn by a board of its
// own, and element k is the real widget, made at the first asking.
template <class W>
class RequestCells {
public:
    W* operator[](std::size_t k) const { return static_cast<W*>((*m_boards)[k]->widget(m_cell)); }

private:
    friend class FRMSTMA;
    const std::array<CellBoard*, 21>* m_boards = nullptr;
    int m_cell = 0;
};

class FRMSTMA : public QepScreen {
    Q_OBJECT
public:
    explicit FRMSTMA(QWidget* parent = nullptr);

    // The chooser.
    QLineEdit* TXTstnu = nullptr;
    QComboBox* CMBS = nullptr;
    QLabel* lblstn = nullptr;
    QPushButton* SSCBack = nullptr;
    QPushButton* SSCNext = nullptr;
    QPushButton* SSCSN = nullptr;
    QPushButton* sscnn = nullptr;
    QPushButton* sscsave = nullptr;
    QPushButton* sscquit = nullptr;
    QLabel* LBLMS = nullptr;
    // The student.
    QLineEdit* TXTStudent = nullptr;
    QLineEdit* TXTGRADE = nullptr;
    QLabel* LBLGRADE = nullptr;
    QLineEdit* TXTHR = nullptr;
    // Requests 1..20 (index 0 unused).
    RequestCells<QLineEdit> txtcn;
    RequestCells<QLabel> LBLCn;
    RequestCells<QLineEdit> TxtSN;
    RequestCells<QLabel> LbLSN;
    // Grid cells 0..119 and day labels 0..14.
    ScheduleCells TXTDP;
    BoardCells<QLabel> lblday;
    QLabel* lblper = nullptr;
    QLabel* Label11 = nullptr;
    QLabel* Label9 = nullptr;
    // Look-ups.
    QLineEdit* TXTCNN = nullptr;
    QComboBox* CMBC = nullptr;
    QLabel* LbLMC = nullptr;
    QLineEdit* txtsecn = nullptr;
    QComboBox* CMBT = nullptr;
    QLabel* lblmax = nullptr;
    // Manual entry.
    QFrame* PicME = nullptr;
    QComboBox* CMBCS = nullptr;
    QPushButton* SSCSCHED = nullptr;
    QLabel* LBLCour = nullptr;
    QFrame* PICSLME = nullptr;
    std::array<QRadioButton*, 3> Opttype{};
    QPushButton* SSC2bk = nullptr;
    QPushButton* SSC2ed = nullptr;
    QPushButton* SSC2NE = nullptr;
    QPlainTextEdit* TXTSTUDS = nullptr;

    bool manualEntry() const { return m_manualEntry; }
    int currentStudent() const { return m_current; }
    int chosenRequest() const { return m_request; }
    int chosenSection() const { return m_section; }
    int studentCount() const { return m_studentCount; }
    // The grade names of the grade-name table (0..15).
    QString gradeName(const QString& grade) const;

    // The operations, as the buttons run them.
    void ShowStudentSchedule();
    void stepStudent(int delta);           // SSCBack / SSCNext
    void FindTargetSchedule(bool next);     // SSC2bk / SSC2NE
    void ChooseRequest(int k);
    void ChooseSection(int listIndex);
    void ScheduleRequestByHand();
    void SaveStudentSchedule();
    void newStudent();
    void exitScreen();

protected:
    void load() override;
    void queryUnload(bool& cancel, int reason) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildScreen();
    void loadFiles();
    void numberTyped();
    void nameChosen(int index);
    void requestChanged(int k);
    void sectionBoxChanged(int k);
    void showRecord(const StudentSchedule& s);
    void showUnscheduled(const StudentSchedule& s);
    void colourCells(const QString& colour, const MeetingGrid* meets = nullptr, const QString& meetColour = {});
    void colourRows();
    void clearChoice();
    void clearStudent();
    void showSectionInfo(const SectionRecord& s, bool withHeading);
    bool isTarget(const StudentSchedule& s) const;
    QString sectionName(int id) const;
    SectionRecord readSection(int id) const;
    void enableSteps(int number);
    // A request row's part (its cell on the row's board) without making its widget: a text set
    // runs what the box's change runs, unless quietly; colours and the lock carry to the box.
    enum RequestPart { CourseBox = 0, CourseName = 1, SectionBox = 2, SectionName = 3 };
    QString requestText(int k, RequestPart part) const;
    void setRequestText(int k, RequestPart part, const QString& text);
    void setRequestTextQuietly(int k, RequestPart part, const QString& text);
    void setRequestColour(int k, RequestPart part, QPalette::ColorRole role, const QColor& colour);
    void setRequestLocked(int k, bool locked);

    std::array<CellBoard*, 21> m_requestRows{};
    std::array<bool, 21> m_requestLocked{};

    bool m_manualEntry = false;
    ScheduleShape m_shape;
    QString m_year;
    QVector<CourseSectionTable::Entry> m_courses; // 0..200
    QStringList m_sectionNames;                    // index 1..: "ENG1s2"
    int m_courseCount = 0;
    int m_studentCount = 0;
    int m_loadedCount = 0;
    QStringList m_gradeNames;
    int m_current = 0;
    bool m_isNew = false;
    StudentSchedule m_buffer;
    StudentSchedule m_asRead;
    int m_request = 0;
    int m_section = 0;
    int m_firstSection = 0;
    SectionRecord m_sectionBuffer;
};

} // namespace qm
