#pragma once
// The five scheduling tools: free periods (STFP), what meets when (STWW), multiple courses
// (STMC), the conflict list (STCL) and three-way conflicts (STTW), each a scheduler print
// screen with its own selections; their reports live beside them.
#include "base/record_file.h"
#include "scheduling/schedule_tool_run.h"
#include "scheduling/scheduler_print_screen.h"
#include <array>

class QLineEdit;
class QFrame;

namespace qm {

// What the tools share: the run handed to the report, the gauge shown and the counter.
class ScheduleToolScreen : public SchedulerPrintScreen {
    Q_OBJECT
public:
    using SchedulerPrintScreen::SchedulerPrintScreen;

protected:
    ScheduleToolRun toolRun();
    // The panel "Picture2" holding the screen's own boxes.
    QFrame* addPicture2();
    // A caption label and its box in a row of the panel.
    QLineEdit* addBox(QFrame* panel, const QString& boxName, QLabel*& label, const QString& labelName,
                      const QString& caption, int row);
    // The year's conflict matrix is there; otherwise says how it is made, and nothing starts.
    bool conflictMatrixThere();
};

class FRMSTFP : public ScheduleToolScreen {
    Q_OBJECT
public:
    explicit FRMSTFP(QWidget* parent = nullptr);
    QFrame* Picture2 = nullptr;
    QLineEdit* txtst = nullptr;
    QLineEdit* txtend = nullptr;
    QLabel* lblst = nullptr;
    QLabel* lblend = nullptr;

protected:
    void openScreen() override;
    void run() override;

private:
    RecordFile m_schedules;
};

class FRMSTWW : public ScheduleToolScreen {
    Q_OBJECT
public:
    explicit FRMSTWW(QWidget* parent = nullptr);
    QFrame* Picture2 = nullptr;
    QLineEdit* txtsd = nullptr;
    QLineEdit* txted = nullptr;
    QLineEdit* txtsp = nullptr;
    QLineEdit* txtep = nullptr;

protected:
    void openScreen() override;
    void run() override;
};

class FRMSTMC : public ScheduleToolScreen {
    Q_OBJECT
public:
    explicit FRMSTMC(QWidget* parent = nullptr);
    QLabel* Label1 = nullptr;
    std::array<QLineEdit*, 20> txtcn{};
    std::array<QLabel*, 20> lblcn{};
    QFrame* Picture2 = nullptr;
    QLineEdit* txtst = nullptr;
    QLineEdit* txtend = nullptr;
    QLabel* lblst = nullptr;
    QLabel* lblend = nullptr;

    // A course box changed: its label shows the code of the course typed.
    void courseBoxChanged(int index);

protected:
    void openScreen() override;
    void run() override;

private:
    RecordFile m_schedules;
    RecordFile m_courses;
};

class FRMSTCL : public ScheduleToolScreen {
    Q_OBJECT
public:
    explicit FRMSTCL(QWidget* parent = nullptr);

protected:
    bool readyToPrint() override { return conflictMatrixThere(); }
    void run() override;
};

class FRMSTTW : public ScheduleToolScreen {
    Q_OBJECT
public:
    explicit FRMSTTW(QWidget* parent = nullptr);

protected:
    bool readyToPrint() override { return conflictMatrixThere(); }
    void run() override;
};

} // namespace qm
