#pragma once
// FRMSCAR: one student's course requests (up to 20 course numbers) with the name, grade and
// homeroom the scheduler keeps, and new students added to the schedule file.
#include "scheduling/data/scheduler_files.h"
#include "shell/screen_base.h"
#include <QStringList>
#include <QVector>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

namespace qm {

class StudentPickList;

class FRMSCAR : public QepScreen {
    Q_OBJECT
public:
    explicit FRMSCAR(QWidget* parent = nullptr);

    QFrame* frminpst = nullptr;
    QComboBox* Cmbs = nullptr;
    QLineEdit* txtstnu = nullptr;
    QPushButton* SSCsn = nullptr;
    QPushButton* sscnn = nullptr;
    QPushButton* SSCExit = nullptr;
    QLabel* lblstn = nullptr;
    QLineEdit* txtname = nullptr;
    QLineEdit* txtgrade = nullptr;
    QLabel* lblgrade = nullptr;
    QLineEdit* txthr = nullptr;
    QVector<QLineEdit*> txtbk; // the 20 request cells
    QVector<QLabel*> lblcour;
    QComboBox* CMBT = nullptr;
    QLabel* lblcono = nullptr;
    QPushButton* SSCapply = nullptr;
    QFrame* sspcontrol = nullptr;
    QPushButton* sscsave = nullptr;
    QPushButton* sscquit = nullptr;

    // The grade names of this screen: 0 "Faculty", then by school level.
    static QString gradeNameOf(int value, const QString& schoolLevel);

    bool isEditing() const;
    int currentCell() const { return m_current; }
    int studentRecords() const { return m_records; }

    void Edit();
    void AddNewStudent();
    void Apply();
    void Save();
    void Quit();
    void Exit();

protected:
    void load() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    StudentPickList* m_pickList = nullptr; // Cmbs
    void buildStudentList();
    void addStudentEntry(const QString& name, int number);
    void enterEditing(bool on);
    QString courseEntry(int number) const;
    void showCourseLabel(int cell);
    void moveToCell(int cell);
    void colorCell(int cell, bool current);

    QStringList m_courseEntries; // entry c - 1 is course c
    QString m_schoolLevel;
    int m_records = 0;
    int m_current = 0;
    bool m_cellFocus = false;
    bool m_nameChanged = false;
    bool m_new = false;
    bool m_filling = false;
    StudentSchedule m_open;
};

} // namespace qm
