#pragma once
// FRMLURB ("LURB"): a backup set restored as the alumni year's files or imported as the import
// files, from a folder or from a set of removable volumes placed one after another; or the
// import files merged into the alumni year, pair by pair, the user choosing where they differ.
#include "alumni/data/alpha_list.h"
#include "shell/screen_base.h"
#include <array>
#include <memory>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QPlainTextEdit;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;

namespace qm {

class AlumniMerge;
class AlumniRestore;
struct MergePair;
class DestinationPicker;

class FRMLURB : public QepScreen {
    Q_OBJECT
public:
    explicit FRMLURB(QWidget* parent = nullptr);
    ~FRMLURB() override;
    QFrame *PicStart = nullptr, *piccont = nullptr;
    QLabel *Label4 = nullptr, *LBL1 = nullptr, *Label3 = nullptr, *LBLSTEPS = nullptr, *Label1 = nullptr, *Lbldrive = nullptr, *lblpath = nullptr, *Image1 = nullptr;
    std::array<QRadioButton*, 3> Option1{};
    DestinationPicker* picker = nullptr;
    QLineEdit* txtdisno = nullptr;
    QPushButton *cmdmmst = nullptr, *CMDMMTER = nullptr, *SSCommand1 = nullptr;
    QProgressBar* Gauge1 = nullptr;
    // The merge: its range panel with the name search, the auto choice, the comparison and the
    // two decision buttons.
    QFrame* PicInd = nullptr;
    QLabel *Label5 = nullptr, *Label6 = nullptr, *Label7 = nullptr, *Label8 = nullptr, *Lblmax = nullptr;
    QLineEdit *TXTALST = nullptr, *TxtALEN = nullptr, *txtstnu = nullptr, *txbalum = nullptr;
    QPushButton* sscfind = nullptr;
    QComboBox* CmbAl = nullptr;
    QCheckBox* ChkAutofix = nullptr;
    QPlainTextEdit* TXTMERGE = nullptr;
    std::array<QPushButton*, 2> CmdKeep{};

    void start();
    void continueWithDisk();
    void quit();
    void driveRule();
    void choiceRule();
    void keep(int index);
    void findImported();
    // The merge run, when one was started.
    AlumniMerge* merge() const { return m_merge.get(); }

protected:
    void load() override;
    void queryUnload(bool& cancel, int reason) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void folderRestore();
    void diskRestore();
    void buildMerge();
    void startMerge();
    void runMerge();
    void showPair(const MergePair& pair);
    void saveMerge(bool askToRemove);
    void endWaitingMerge();
    void wholeImportSearch(const QString& text);
    QString m_year;
    std::unique_ptr<AlumniRestore> m_restore;
    std::unique_ptr<AlumniMerge> m_merge;
    bool m_otherAlumnusSaid = false; // the merge said once that the files are numbered apart
    // The name/code message of the search's key check: once while the screen is open.
    AlphaMessageGate m_gate;
};

} // namespace qm
