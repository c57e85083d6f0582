#pragma once
// The control panel FRMCTRL: placement settings, tips and help, moving the screen it was
// opened from, the CD drive letter, and the administrator's way into the ID-file editor while
// the menu runs in a restricted mode.
#include "shell/screen_base.h"

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace qm {

// The administrator code of the lock. Kept in the settings ("Controls": "AdminSalt",
// "AdminRounds" and "AdminHash") as a key derived slowly from the code and a random salt; until
// one is set, the built-in default applies, itself kept only as such a key. A code kept the
// older quick way is still accepted once and then kept the slow way. Without the derivation's
// library no code matches, and setting one keeps the code there was (false).
bool administratorCodeMatches(const QString& answer);
bool setAdministratorCode(const QString& code);

// The CD drive setting as the panel stores it: "E:" for one letter, else the empty text.
QString cdDriveSetting(const QString& typed);

class FRMCTRL : public QepScreen {
    Q_OBJECT
public:
    explicit FRMCTRL(QWidget* parent = nullptr);

    QGroupBox* Frame1 = nullptr;
    QRadioButton* OptWhere[3];
    QCheckBox* SSCSavSt = nullptr;
    QCheckBox* SSCTips = nullptr;
    QCheckBox* sschelp = nullptr;
    QPushButton* SSCMax = nullptr;
    QPushButton* SSCCForm = nullptr;
    QPushButton* SSCMovTL = nullptr;
    QPushButton* SSCReset = nullptr;
    QPushButton* SSCSavCr = nullptr;
    QPushButton* SSCEXIT = nullptr;
    QLabel* Label1 = nullptr;
    QLineEdit* TXTcd = nullptr;
    QPushButton* SSCCDLOC = nullptr;
    QLabel* Image1 = nullptr;
    QPushButton* cmdlock = nullptr;

protected:
    void load() override;
    void unload() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void cdChanged();
    void cdButton();
    void lock();
    void setCdLocked(bool locked);

    // The values the panel opened with.
    struct Shown {
        int where = 0;
        bool tips = false;
        bool saveSettings = false;
        bool showHelp = true;
    } m_opened;
};

} // namespace qm
