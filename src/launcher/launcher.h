#pragma once
// The help and demonstration launcher FrmDemo: opened at start-up when the school has no ID
// file of its own, and from the menu's Help/Demo. Its panels lead to the manual, the help, the
// tutorial videos, the sample school and the school's own data, and install or remove the
// sample school and the videos.
#include "shell/screen_base.h"
#include <functional>
#include <vector>

class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace qm {

class FrmDemo : public QepScreen {
    Q_OBJECT
public:
    explicit FrmDemo(QWidget* parent = nullptr);
    QPushButton *SSPDOS = nullptr, *SSPVideo = nullptr, *SSPCDOS = nullptr, *SSPSampD = nullptr, *SSPUnins = nullptr,
                *SSPViewM = nullptr, *SSPUseSD = nullptr, *SSPViewV = nullptr, *SSPViewH = nullptr, *SSPUseOD = nullptr,
                *SSPExit = nullptr, *SSCommand1 = nullptr;
    QLabel* Image1 = nullptr;
    // The manual panel.
    QFrame* SSPManual = nullptr;
    QLabel* Label1 = nullptr;
    std::vector<QRadioButton*> OPTManual;
    QPushButton *Command1 = nullptr, *Command2 = nullptr;
    // The uninstall frame.
    QGroupBox* SSFUnins = nullptr;
    std::vector<QCheckBox*> Check1;
    QPushButton *SSCQunin = nullptr, *SSCUnins = nullptr;
    QLabel *Image2 = nullptr, *Label2 = nullptr;

    // "Use own data": false when the choice ended without switching.
    bool useOwnData();
    // "Use Sample Data".
    bool useSampleData();
    void exitProgram();
    void viewManual();
    void manualContinue();
    void manualExit();
    void viewHelp();
    void viewVideos();
    void welcome();
    void installSampleData();
    void installVideos();
    void dosVersion(QPushButton* panel);
    void toggleUninstall();
    void uninstallQuit();
    void uninstallBegin();
    // Whether the sample school's ID file is where "Use Sample Data" reads it.
    static bool sampleSchoolInstalled();

    // The tag of the panel clicked last; kept while the launcher is only closed (View Videos).
    static QString& LastPanelTag();
    // Whether a panel has its pressed look (yellow, or red once a switch was chosen).
    static bool pressed(const QPushButton* panel);

protected:
    void load() override;
    void queryUnload(bool& cancel, int reason) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPushButton* panel(const char* name, const char* caption, int left, int top, const QColor& colour, const char* tip,
                       const char* tag = "");
    void press(QPushButton* panel);
    void toggleLook(QPushButton* panel);
    // Waits for a file or folder of the media folder; empty after Cancel ("Routine Aborted").
    QString waitForMedia(const QString& relative);
    void sampleCheck();
    void versionReminder();
    void showMainMenuAndClose();
};

// The sample school's ID file: "QEPDEMO.DAT" in the folder "demodata" of the start folder.
QString sampleIdFilePath(const QString& startFolder);
// The program's media folder, in place of its CD: the setting "Where"/"CD" when it names a
// folder, else the folder "media" of the start folder.
QString launcherMediaFolder();
// How documents and videos are opened: the desktop's opener; tests replace it.
void setLauncherOpener(std::function<bool(const QString& path)> opener);

void registerLauncherScreens();

} // namespace qm
