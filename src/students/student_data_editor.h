#pragma once
// The student data editor FRMEEED: one student's StudentDataRecord at a time, picked by name,
// by number or by stepping; 25 field boxes, district and parish pick lists, the enrollment
// date; a changed name is carried into the roster. For the open student it shows the coded
// school days, an attendance summary and, when asked, the photograph.
#include "base/record_file.h"
#include "shell/person_data_screen.h"
#include "students/data/student_data_record.h"
#include <QVector>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace qm {

class CellGrid;
class StudentPickList;

class FRMEEED : public PersonDataScreen {
    Q_OBJECT
public:
    explicit FRMEEED(QWidget* parent = nullptr);
    ~FRMEEED() override;

    QLineEdit* MEBenrdt = nullptr;
    QCheckBox* CHKPix = nullptr;

    int recordCount() const { return m_count; }
    QString yearCode() const { return m_year; }
    const StudentDataRecord& record() const { return m_data; }
    const QStringList& dayDates() const { return m_dayDates; }

protected:
    void load() override;
    void unload() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool isEditing() const override { return m_editing; }
    void numberTyped() override;
    void gradeTyped() override;

private:
    void pick(int position, bool keepNumberBox);
    void step(int delta);
    void openStudent();
    void addStudent();
    void save();
    void quitStudent();
    void showAttendance();
    void showPhoto();
    // The enrollment date's check: false (the date gone, the caution said) when it is none.
    bool dateBoxLeft();
    bool writeData(int& n, const StudentDataRecord& edited, bool added);
    bool carryNameToRoster(int n, const QString& name);

    RecordFile m_file;
    QString m_year;
    int m_count = 0;
    int m_rosterCount = 0;
    int m_current = 0;
    bool m_editing = false;
    bool m_added = false;     // a student was added in this screen's life
    bool m_addedOpen = false; // the open record is one "&Add new student" made
    bool m_listOpened = true;
    bool m_inDateCheck = false;
    bool m_nameToCarry = false; // the roster still lacks the name saved into the data record
    StudentDataRecord m_data;
    QStringList m_dayDates;
    QStringList m_gradeNames;
};

} // namespace qm
