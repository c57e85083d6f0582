#pragma once
// FRMSLRA and FRMSLRM: the two resets, started by Begin without a question. FRMSLRM is also the
// auto load's first step; driven so, its Quit closes it without bringing a menu back.
#include "shell/screen_base.h"

class QLabel;
class QProgressBar;
class QPushButton;

namespace qm {

class ScheduleResetScreen : public QepScreen {
    Q_OBJECT
public:
    struct Texts {
        QString optionCode, caption, begin, done;
        bool keepManual = false;
    };
    explicit ScheduleResetScreen(const Texts& texts, QWidget* parent = nullptr);

    QLabel* Image1 = nullptr;
    QLabel* LBLBEGIN = nullptr;
    QLabel* LBLDO = nullptr;
    QLabel* lbldone = nullptr;
    QPushButton* cmdmmst = nullptr;
    QPushButton* CMDMMTER = nullptr;
    QProgressBar* Gauge1 = nullptr;

    // Begin: runs the reset to its end; false when an error ended it.
    bool begin();
    void quit();
    bool running() const { return m_running; }

protected:
    void load() override;
    void queryUnload(bool& cancel, int reason) override;

private:
    Texts m_texts;
    QString m_year;
    int m_slotCount = 0;
    bool m_running = false;
};

class FRMSLRA : public ScheduleResetScreen {
    Q_OBJECT
public:
    FRMSLRA();
};
class FRMSLRM : public ScheduleResetScreen {
    Q_OBJECT
public:
    FRMSLRM();
};

} // namespace qm
