#pragma once
// FRMUTBK: the total backup. The school's files by category (ten boxes, three presets) to a
// folder or the root of a removable volume; opens with the saves made since the last backup.
#include "shell/screen_base.h"
#include "utilities/data/total_backup.h"
#include <vector>

class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;

namespace qm {

class DestinationPicker;

class FRMUTBK : public QepScreen {
    Q_OBJECT
public:
    explicit FRMUTBK(QWidget* parent = nullptr);

    QFrame* FRACount = nullptr;
    QLabel* LBLCount = nullptr;
    QGroupBox* FRAcheck = nullptr;
    std::vector<QCheckBox*> CHKNO;
    QLabel* Label1 = nullptr;
    std::vector<QRadioButton*> OPTtype;
    QLabel *LBL1 = nullptr, *Label3 = nullptr, *LBLSTEPS = nullptr, *Label2 = nullptr, *lblfiles = nullptr, *lbldone = nullptr;
    QComboBox* Drive1 = nullptr;
    QLineEdit* txtpath = nullptr;
    QPushButton* cmdBrowse = nullptr;
    QProgressBar* Gauge1 = nullptr;
    QPlainTextEdit* PICSKIPPED = nullptr;
    QPushButton *sscsave = nullptr, *sscquit = nullptr;
    QLabel* Image1 = nullptr;

    // The year the screen backs up (the current year when it opened).
    QString BackupYearCode;

    // Adds a removable volume before the folder entry (the load lists those mounted).
    void addVolume(const QString& name, const QString& root);
    // Tests replace the copy of one file.
    void setCopyStep(TotalBackupRun::CopyStep step) { m_copy = std::move(step); }

    void Begin();
    void QuitScreen();
    void applyPreset(int index);
    void driveChange();
    bool running() const { return m_running; }
    BackupOutcome lastOutcome() const { return m_outcome; }

protected:
    void load() override;
    void queryUnload(bool& cancel, int reason) override;

private:
    class Host;
    void runBackup();
    // gone: removed or renamed while the run went, listed under a caution of its own.
    void listNotCopied(const QString& source, bool gone = false);
    DestinationPicker* m_picker = nullptr;
    TotalBackupRun::CopyStep m_copy;
    bool m_running = false;
    bool m_quit = false;
    bool m_leave = false;
    bool m_cautionShown = false;
    bool m_goneCautionShown = false;
    BackupOutcome m_outcome = BackupOutcome::Stopped;
};

// The save-count message the screen opens with; empty for a negative count.
QString saveCountCaption(int count);

} // namespace qm
