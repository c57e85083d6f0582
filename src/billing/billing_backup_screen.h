#pragma once
// FRMBLBB: the billing files of the year copied to a removable volume (its root) or to a
// folder. "BLBB" copies the tuition files with the roster and student data; "ASBB" the
// after-school files with their roster.
#include "shell/destination_picker.h"
#include "shell/screen_base.h"
#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace qm {

class FRMBLBB : public QepScreen {
    Q_OBJECT
public:
    explicit FRMBLBB(QWidget* parent = nullptr);

    QLabel *LBL1 = nullptr, *Label3 = nullptr, *LBLSTEPS = nullptr, *Label2 = nullptr, *lblfiles = nullptr, *lbldone = nullptr;
    QComboBox* Drive1 = nullptr;
    QLineEdit* txtpath = nullptr;
    QPushButton *cmdBrowse = nullptr, *SSCSave = nullptr, *SSCQuit = nullptr;
    QProgressBar* Gauge1 = nullptr;
    QLabel* QEPPIX = nullptr;

    // The entry of the folder on this computer; removable volumes come before it.
    static QString folderEntryText() { return DestinationPicker::folderEntryText(); }
    // Whether a removable volume is mounted at its root; tests replace it.
    static void setVolumeCheck(std::function<bool(const QString& root)> check);
    // Adds a removable volume to the list (the load adds those mounted under /media, /run/media
    // and /mnt).
    void addVolume(const QString& name, const QString& root);

    void Save();
    void QuitScreen();
    // Shows the controls of the chosen destination.
    void driveRule();
    bool running() const { return m_running; }
    // True when the last run copied every file it found.
    bool succeeded() const { return m_succeeded; }

protected:
    void load() override;
    void queryUnload(bool& cancel, int reason) override;

private:
    bool volumeChosen() const;
    void endRun();
    DestinationPicker* m_picker = nullptr;
    QString m_year;
    bool m_afterSchool = false;
    bool m_running = false;
    bool m_quit = false;
    bool m_succeeded = false;
};

} // namespace qm
