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

    QRadioButton* OPTCour;
    QRadioButton* OPTStud;
    QPushButton* SSCSave;
    QPushButton* SSCQuit;
    QProgressBar* Gauge1;
    QLabel* lblname;
    QLabel* lbldone;
    QFrame* frmdiffer;
    QLabel* lblrc;
    QLabel* lblsc;
    QPushButton* CMDCONT;
    QPushButton* CMDSKIP;
    QPushButton* CMDSTOP;
    QFrame* sspcontrol;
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
