#pragma once
// FRMUTNY: the next-year roll-over. The options, the highest grade of an elementary school and
// what to do with a new year that already has students; Begin runs NextYearRun.
#include "shell/screen_base.h"
#include "utilities/data/next_year.h"
#include <vector>

class QCheckBox;
class QFrame;
class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;
class QRadioButton;

namespace qm {

class FRMUTNY : public QepScreen {
    Q_OBJECT
public:
    explicit FRMUTNY(QWidget* parent = nullptr);

    QLabel *Label1 = nullptr, *Label2 = nullptr;
    QCheckBox *CHKSTDA = nullptr, *CHKALUM = nullptr, *CHKSched = nullptr;
    QLabel* LBLGR = nullptr;
    QListWidget* Lstgr = nullptr;
    QFrame* PicDESAp = nullptr;
    QLabel* LbLDESAP = nullptr;
    std::vector<QRadioButton*> OPTDESAP;
    QProgressBar* Gauge1 = nullptr;
    QPushButton *sscsave = nullptr, *sscquit = nullptr;
    QWidget* sspcontrol = nullptr;
    QLabel* QEPPIX = nullptr;

    // The new-year file flags (1 SCHEDULE.L, 2 STUDENT.L of the new year) and the two counts.
    int newYearFlags() const { return m_flags; }
    int scheduleCount() const { return m_scheduleCount; }
    int rosterCount() const { return m_rosterCount; }
    // The question over the Destroy and Append choice, with a count of students.
    static QString questionText(const QString& newYear, int count);
    const NextYearResult& lastResult() const { return m_result; }

    void Begin();
    void Quit();
    void chkstdaClick();
    void chkalumClick();
    void chkschedClick();

protected:
    void load() override;
    void queryUnload(bool& cancel, int reason) override;

private:
    NextYearSetup setupFromScreen() const;
    int m_flags = 0;
    int m_scheduleCount = 0;
    int m_rosterCount = 0;
    bool m_running = false;
    bool m_quit = false;
    NextYearResult m_result;
};

} // namespace qm
