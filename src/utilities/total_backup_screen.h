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

    QFrame* FRACount;
    QLabel* LBLCount;
    QGroupBox* FRAcheck;
    std::vector<QCheckBox*> CHKNO;
    QLabel* Label1;
    std::vector<QRadioButton*> OPTtype;
    QLabel *LBL1, *Label3, *LBLSTEPS, *Label2, *lblfiles, *lbldone;
    QComboBox* Drive1;
    QLineEdit* txtpath;
    QPushButton* cmdBrowse;
    QProgressBar* Gauge1;
    QPlainTextEdit* PICSKIPPED;
    QPushButton *sscsave, *sscquit;
    QLabel* Image1;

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
    void listNotCopied(const QString& source);
    DestinationPicker* m_picker = nullptr;
    TotalBackupRun::CopyStep m_copy;
    bool m_running = false;
    bool m_quit = false;
    bool m_leave = false;
    bool m_cautionShown = false;
    BackupOutcome m_outcome = BackupOutcome::Stopped;
};

// The save-count message the screen opens with; empty for a negative count.
QString saveCountCaption(int count);

} // namespace qm
