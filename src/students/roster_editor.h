#pragma once
// The student roster editor FRMEEER: a student chosen by number or from the alphabetical list
// is shown as one grid of 167 cells (name, homeroom, grade code, twelve course slots with their
// marks, quarter absences and tardies), typed over, given courses from the course list, and
// written back; "&Add new student" appends one.
#include "base/record_file.h"
#include "shell/cell_board.h"
#include "shell/checked_entry.h"
#include "shell/pick_list.h"
#include "shell/screen_base.h"
#include "students/data/report_card_record.h"
#include <QComboBox>
#include <QVector>
#include <optional>
#include <utility>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

namespace qm {

class CellGrid;

class FRMEEER : public QepScreen {
    Q_OBJECT
public:
    explicit FRMEEER(QWidget* parent = nullptr);
    ~FRMEEER() override;

    QFrame* frminpst = nullptr;
    QLineEdit* txtstnu = nullptr;
    StudentPickList* cmbs = nullptr;
    QPushButton* SSCBack = nullptr;
    QPushButton* SSCNext = nullptr;
    QPushButton* SSCsn = nullptr;
    QPushButton* sscnn = nullptr;
    QPushButton* SSCExit = nullptr;
    QLabel* lblmax = nullptr;
    // The name, homeroom, grade code and the quarter counts are boxes of their own; the course
    // slots' numbers and marks and the course labels are drawn on one board, each made a real
    // box or label only when it is asked for, clicked or reached with the keyboard.
    BoardCells<QLineEdit> txtbk;
    BoardCells<QLabel> lblcour;
    QLabel* lblgrade = nullptr;
    QLabel* lblstn = nullptr;
    QComboBox* cmbt = nullptr;
    QLabel* lblcono = nullptr;
    QPushButton* SSCapply = nullptr;
    QFrame* sspcontrol = nullptr;
    QPushButton* sscsave = nullptr;
    QPushButton* sscquit = nullptr;
    QLabel* QEPPIX = nullptr;
    QLabel* MhState4 = nullptr;
    QLabel* Label13 = nullptr;

    int recordCount() const { return m_count; }
    bool newStudentMode() const { return m_newMode; }
    const ReportCardRecord& buffer() const { return m_buffer; }
    // The position in cmbs of the student with this number, 0 when none.
    int nst(int number) const;

protected:
    void load() override;
    void unload() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void pick(int position);
    void numberTyped();
    void step(int delta);
    void openStudent();
    void newStudent();
    void placeCourse();
    void save();
    void quitStudent();
    void showSlotLabels(int slot, int course);
    void moveNext(int cell);
    void setUpCell(int cell, QLineEdit* e);
    void resetTextColors();
    void placeGrid();
    QString cellText(int cell) const;
    void setCellText(int cell, const QString& text);
    void setCellEnabled(int cell, bool enabled);
    void setSlotLabel(int label, const QString& text);
    bool writeStudent(int& n, const ReportCardRecord& edited, const ReportCardRecord& before, bool isNew);

    RecordFile m_file;
    QString m_year;
    int m_count = 0;
    int m_current = 0;
    bool m_newMode = false;
    bool m_follow = true;
    bool m_cellFocused = false; // some cell had the focus since the student was opened
    int m_editedCell = -1;      // the cell whose text the last key changed
    ReportCardRecord m_buffer;
    QStringList m_gradeNames;
    CellBoard* m_board = nullptr;
    CellGrid* m_grid = nullptr;
    QVector<QLineEdit*> m_made; // by cell, null while a board cell is not made
    QVector<int> m_heads;       // the board's heading labels, first the one over the course slots
    std::optional<EntryCheck> m_courseCheck;
};

} // namespace qm
