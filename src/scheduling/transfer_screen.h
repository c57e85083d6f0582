#pragma once
// FRMSCTD: the finished schedule into the report-card files, courses (one course-list line
// per section) or students (each student's sections as the roster's courses).
#include "scheduling/data/schedule_shape.h"
#include "shell/screen_base.h"

class QFrame;
class QLabel;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QEventLoop;

namespace qm {

class FRMSCTD : public QepScreen {
    Q_OBJECT
public:
    explicit FRMSCTD(QWidget* parent = nullptr);

    QRadioButton* OPTCour = nullptr;
    QRadioButton* OPTStud = nullptr;
    QPushButton* SSCSave = nullptr;
    QPushButton* SSCQuit = nullptr;
    QProgressBar* Gauge1 = nullptr;
    QLabel* lblname = nullptr;
    QLabel* lbldone = nullptr;
    QFrame* frmdiffer = nullptr;
    QLabel* lblrc = nullptr;
    QLabel* lblsc = nullptr;
    QPushButton* CMDCONT = nullptr;
    QPushButton* CMDSKIP = nullptr;
    QPushButton* CMDSTOP = nullptr;
    QFrame* sspcontrol = nullptr;
    // "N" as a student run starts, empty while the frame waits, then "C", "I" or "S".
    QString DifferAnswer;

    void Save();
    void Quit();

protected:
    void load() override;
    void unload() override;

private:
    void transferCourses();
    void transferStudents();
    void answer(const QString& a);

    ScheduleShape m_shape;
    QEventLoop* m_wait = nullptr;
};

} // namespace qm
