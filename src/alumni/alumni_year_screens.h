#pragma once
// The alumni year-end screens: FRMALUTS (capitals "LUFC" and the move to the next year "LUMY")
// and FRMLUPS (pack and sort "LUPS"). A run cannot be cut off: Quit and the close box wait for
// it and then leave.
#include "shell/screen_base.h"

class QLabel;
class QProgressBar;
class QPushButton;

namespace qm {

class FRMALUTS : public QepScreen {
    Q_OBJECT
public:
    explicit FRMALUTS(QWidget* parent = nullptr);
    QLabel* lbldirect = nullptr;
    QLabel* lblwarn = nullptr;
    QLabel* lbldone = nullptr;
    QProgressBar* Gauge1 = nullptr;
    QPushButton* sscsave = nullptr;
    QPushButton* sscquit = nullptr;
    QLabel* Image1 = nullptr;
    QString yearCode() const { return m_year; }

    void begin();
    void quit();

protected:
    void load() override;
    void queryUnload(bool& cancel, int reason) override;

private:
    // The second question of a run over every record, No the default.
    bool sureToRun();
    void moveYear();
    void fixCaps();
    QString m_year;
    bool m_running = false;
    bool m_leaveAfter = false;
    bool m_done = false; // the run finished: the year is moved or the capitals fixed
};

class FRMLUPS : public QepScreen {
    Q_OBJECT
public:
    explicit FRMLUPS(QWidget* parent = nullptr);
    QPushButton* cmdmmst = nullptr;
    QPushButton* CMDMMTER = nullptr;
    QLabel* lblwarn = nullptr;
    QProgressBar* Gauge1 = nullptr;
    QProgressBar* Gauge2 = nullptr;
    QLabel* lblbt = nullptr;
    QLabel* lbltp = nullptr;
    QLabel* lbldone = nullptr;
    QLabel* Image1 = nullptr;

    void start();
    void quit();

protected:
    void load() override;
    void queryUnload(bool& cancel, int reason) override;

private:
    void showRunning(bool on);
    QString m_year;
    bool m_running = false;
    bool m_leaveAfter = false;
};

void registerAlumniYearScreens();

} // namespace qm
