#pragma once
// The main menu FRMQEP: twelve tabs of options, one per module, the Year buttons of four of
// them, the Quick View report choices, the command buttons and help buttons, and the menu bar.
#include "shell/screen_base.h"
#include <QDate>
#include <array>
#include <functional>
#include <vector>

class QAbstractButton;
class QAction;
class QButtonGroup;
class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QMenu;
class QMenuBar;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace qm {

struct MenuOption;

// The folders and year codes the main menu's load sets from the ID items.
void setFoldersFromItems();
// At start: each folder item (data, bills, alumni) must name a folder that is there, or the
// person is told; saves cut short in them are finished (and said so), and every later open of
// a file under them finishes any first.
void checkFoldersAtStart();
// Module year codes from the Year buttons: first button selected takes item 3, else item 4.
QString moduleYearCode(bool firstButtonSelected);
// Sets the four module year codes from the loaded main menu's Year buttons (the layout's
// choice when the menu is not loaded): what the panels' loads and the year changes do.
void setModuleYearCodesFromMenu();
// Captions the loaded main menu and its Year buttons from the items (after a change of year
// or of the ID file).
void refreshMainMenuCaptions();
// Everything the menu's load derives from the ID items, again, on a menu already loaded (a
// switch of the ID file in use); nothing when the menu is not loaded, whose load will do it.
void reloadMainMenuFromIdItems();

// How the program ends at once (Terminate's end, "e&Xit"); tests replace it.
void setProgramEndHandler(std::function<void()> handler);
void endProgram();

// Menu actions served by the output layer, which sets them when it registers.
struct MainMenuHooks {
    std::function<void(QWidget*)> chooseOutputFont; // "F&onts"
    std::function<void(QWidget*)> printerSetup;     // "&Printer Setup"
};
MainMenuHooks& mainMenuHooks();

// The four pairs of Year buttons.
enum class YearPair { Books, ReportCards, Schedules, Documents };

class FRMQEP : public QepScreen {
    Q_OBJECT
public:
    explicit FRMQEP(QWidget* parent = nullptr);

    // The tab control with one tab per module, and the inner tab controls of tabs 0, 8, 9.
    QTabWidget* SSTQEP;
    QTabWidget* SSTab1; // report cards: "Data", "Edit", "Print"
    QTabWidget* SSTab2; // schedules: "Schedule", "Load", "Tools"
    QTabWidget* SSTab3; // alumni: "Alumni", "Utilities"
    // The header of SSTQEP: four rows of three tab buttons.
    QWidget* tabHeader;
    std::vector<QPushButton*> tabButtons;

    // The option arrays, indexed as their elements are numbered (absent elements are null).
    std::vector<QRadioButton*> OPTQEPAL, OPTQEPLU, OPTQEPAt, OPTQEPbk, OPTQEPdt, OPTQEPBL, optqeprc, OPTQEPSP,
        OPTQEPPR, OPTQEPER, OPTQEPDB, OPTQEPSC, OPTQEPSL, OPTQEPST, OPTQEPUT, OPTQEPWP;
    // The frames of the option arrays.
    QGroupBox *Frame1, *Frame2, *Frame3, *Frame4, *Frame6, *Frame7, *Frame8, *Frame11;
    // The document options shown on the alumni sub-tab in the alumni-only mode.
    QWidget* alumniDocuments;

    // Year frames and their buttons.
    QGroupBox *FRMBKyr, *FRMRCYR, *Frame12, *FRMWPYR;
    QRadioButton *OPTBKYR1, *OPTBKYR2, *optrcyr1, *optrcyr2, *optscyr1, *Optscyr2, *OPTWPYR1, *OPTWPYR2;

    // Quick View.
    QGroupBox* Frame5;
    std::vector<QCheckBox*> SSCincl;

    // Command buttons.
    QPushButton *cmdmmst, *CMDMMTER, *CMDHELP, *cmdVVid, *CMDBackup, *cmdqv, *Command1;
    QCheckBox* CHKHelp;
    QLabel* Image1;

    // Help controls: buttons and panels.
    QPushButton *SSCMM, *SSCCtrl, *SSCATSM, *SSCATOV, *SSCATHB, *SSCUTOV;
    QFrame *SSPBK3, *SSPBL3, *SSPRC3, *SSPQV1, *SSPSP3, *SSPUT2, *SSPWP3;
    QPushButton *SSCBKSM, *SSCBKOV, *SSCBKHB, *SSCommand2, *SSCRCOV, *SSCRCHB, *SSCommand3, *SSCSPSM, *SSCSPOV,
        *SSCSPHB, *SSCASP, *SSCWPOV, *SSCWPLR, *ssclabs;

    // The menu bar.
    QMenuBar* menuBar;
    QMenu *mnuFile, *mnuhelp;
    QAction *mnuprintersetup, *mnuexit, *mnufonts, *mnucontents, *mnuindex, *mnuhow, *mnuabout;

    // The array named (case as the menu names it); an empty vector for an unknown name.
    std::vector<QRadioButton*>& optionArray(const QString& name);
    QRadioButton* option(const QString& array, int index);
    // The current sub-tab of the tab's inner tab control, -1 when it has none.
    int currentSubTab(int tab) const;
    // The option of the tab found ticked, testing in the dispatcher's order; null when none.
    const MenuOption* tickedOption(int tab) const;
    // Selects a tab (and sub-tab) as a click on its header would.
    void selectTab(int tab, int subTab = -1);

    QRadioButton* firstYearButton(YearPair pair) const;
    QRadioButton* secondYearButton(YearPair pair) const;
    void captionYearButtons();
    // The load's work from the ID items: folders, year codes, picture type, captions, Quick
    // View and the restricted mode.
    void reloadFromIdItems();

    // Shows or hides the help controls by "Show Help".
    void ApplyHelpButtons();
    // The Click actions of Part buttons.
    void terminate(const QDate& today = QDate::currentDate());
    void backup();
    void helpDemo();
    void quickView();
    void openPanel(int returnMenu);
    void viewVideo();
    void about();

    // The About box's text.
    static QString aboutText(const QString& executablePath);

protected:
    void load() override;
    void queryUnload(bool& cancel, int reason) override;
    void unload() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildTabs();
    void buildButtons();
    void buildMenuBar();
    void attachTips();
    void wireDispatch(QWidget* w, bool enter);
    QWidget* makeOptionFrame(QWidget* parent, int tab, int subTab, const char* array);
    QGroupBox* makeYearFrame(QWidget* parent, const char* frameName, const char* first, const char* second,
                             QRadioButton*& b1, QRadioButton*& b2, YearPair pair, bool secondSelected);
    QFrame* makePanel(QWidget* parent, const char* name);
    QPushButton* makeHelpButton(QWidget* parent, const char* name, const QString& caption);
    QPushButton* makeCornerButton(QPushButton* host, const char* name);
    void setYearCodeOf(YearPair pair);
    void applyQuickView();
    void applyRestrictedMode();
    void askBaseYears();

    std::vector<QButtonGroup*> m_groups;
    std::vector<QRadioButton*> m_empty;
    QButtonGroup* m_tabButtonGroup = nullptr;
};

} // namespace qm
