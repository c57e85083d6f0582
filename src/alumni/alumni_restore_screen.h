#pragma once
// FRMLURB ("LURB"): a backup set restored as the alumni year's files or imported as the import
// files, from a folder or from a set of removable volumes placed one after another.
#include "shell/screen_base.h"
#include <array>
#include <memory>

class QFrame;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;

namespace qm {

class AlumniRestore;
class DestinationPicker;

class FRMLURB : public QepScreen {
    Q_OBJECT
public:
    explicit FRMLURB(QWidget* parent = nullptr);
    ~FRMLURB() override;
    QFrame *PicStart, *piccont;
    QLabel *Label4, *LBL1, *Label3, *LBLSTEPS, *Label1, *Lbldrive, *lblpath, *Image1;
    std::array<QRadioButton*, 3> Option1{};
    DestinationPicker* picker = nullptr;
    QLineEdit* txtdisno;
    QPushButton *cmdmmst, *CMDMMTER, *SSCommand1;
    QProgressBar* Gauge1;

    void start();
    void continueWithDisk();
    void quit();
    void driveRule();

protected:
    void load() override;
    void queryUnload(bool& cancel, int reason) override;

private:
    void folderRestore();
    void diskRestore();
    QString m_year;
    std::unique_ptr<AlumniRestore> m_restore;
};

} // namespace qm
