#pragma once
// FRMLUBK ("LUBK"): the alumni file and its notes backed up to a folder, or cut into a set of
// removable volumes, one slice each, the user swapping them at Continue.
#include "shell/screen_base.h"
#include <array>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;

namespace qm {

class DestinationPicker;

class FRMLUBK : public QepScreen {
    Q_OBJECT
public:
    explicit FRMLUBK(QWidget* parent = nullptr);
    DestinationPicker* picker = nullptr;
    QLabel *LBLSTEPS = nullptr, *Label3 = nullptr, *lblnodis = nullptr, *Label1 = nullptr, *Label2 = nullptr, *Label4 = nullptr, *LBLNotes = nullptr, *lbldone = nullptr, *Image1 = nullptr;
    QLineEdit* txtdisno = nullptr;
    std::array<QRadioButton*, 4> Option1{};
    QPushButton *SSCSave = nullptr, *SSCQuit = nullptr, *SSCommand1 = nullptr;
    QProgressBar* Gauge1 = nullptr;

    int disksInSet() const { return m_disks; }
    bool running() const { return m_running; }
    void start();
    void quit();
    void pressContinue();
    // Shows the steps of the chosen destination.
    void driveRule();

protected:
    void load() override;
    void queryUnload(bool& cancel, int reason) override;

private:
    void capacityChosen(int units);
    QString placeDisk(int disk);
    void endRun(bool done);
    QString m_year;
    qint64 m_length = 0;
    int m_units = 4;
    int m_disks = 0;
    bool m_running = false;
    bool m_continue = false;
    bool m_quit = false;
};

} // namespace qm
