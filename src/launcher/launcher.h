#pragma once
// The help and demonstration launcher FrmDemo: opened at start-up when the school has no
// ID file of its own; chooses between the school's own data and the sample school.
#include "shell/screen_base.h"

class QPushButton;

namespace qm {

class FrmDemo : public QepScreen {
    Q_OBJECT
public:
    explicit FrmDemo(QWidget* parent = nullptr);
    QPushButton* SSPUseOD;
    QPushButton* SSPUseSD;
    QPushButton* SSPExit;

    // "Use own data": false when the choice ended without switching.
    bool useOwnData();
    // "Use Sample Data".
    bool useSampleData();
    void exitProgram();

protected:
    void load() override;
    void queryUnload(bool& cancel, int reason) override;
};

// The sample school's ID file: "QEPDEMO.DAT" in the folder "demodata" of the start folder.
QString sampleIdFilePath(const QString& startFolder);

void registerLauncherScreens();

} // namespace qm
