#pragma once
// FRMSTMA: one student's schedule at a time. Under "STMA" (manual adjustments) the name, grade,
// homeroom, requests and grid letters can be corrected and saved; under "SLME" (manual entry)
// a request is placed into or taken out of a section by hand, and the target search steps to
// the students whose schedules still need attention.
#include "scheduling/data/placement.h"
#include "scheduling/data/schedule_shape.h"
#include "scheduling/data/student_schedule.h"
#include "shell/screen_base.h"
#include <QList>
#include <QVector>
#include <array>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace qm {

// The grid's cells by slot. A school's week uses few of the 120 slots, so a cell is made the
// first time anything asks for it; the rest never cost a box.
class ScheduleCells {
public:
    QLineEdit* operator[](std::size_t i) const;
    bool isMade(std::size_t i) const { return m_cells[i] != nullptr; }

private:
    friend class FRMSTMA;
    QWidget* m_owner = nullptr;
    mutable std::array<QLineEdit*, 120> m_cells{};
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
    std::array<QLineEdit*, 21> txtcn{};
    std::array<QLabel*, 21> LBLCn{};
    std::array<QLineEdit*, 21> TxtSN{};
    std::array<QLabel*, 21> LbLSN{};
    // Grid cells 0..119 and day labels 0..14.
    ScheduleCells TXTDP;
    std::array<QLabel*, 15> lblday{};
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
