#pragma once
// The main menu FRMQEP: twelve tabs of options, one per module, the Year buttons of four of
// them, the Quick View report choices, the command buttons and help buttons, and the menu bar.
#include "shell/option_table.h"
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
    ~FRMQEP() override;

    // The tab control with one tab per module, and the inner tab controls of tabs 0, 8, 9.
    QTabWidget* SSTQEP = nullptr;
    QTabWidget* SSTab1 = nullptr; // report cards: "Data", "Edit", "Print"
    QTabWidget* SSTab2 = nullptr; // schedules: "Schedule", "Load", "Tools"
    QTabWidget* SSTab3 = nullptr; // alumni: "Alumni", "Utilities"
    // The header of SSTQEP: four rows of three tab buttons.
    QWidget* tabHeader = nullptr;
    std::vector<QPushButton*> tabButtons;

    // The option arrays, indexed as their elements are numbered (absent elements are null).
    std::vector<QRadioButton*> OPTQEPAL, OPTQEPLU, OPTQEPAt, OPTQEPbk, OPTQEPdt, OPTQEPBL, optqeprc, OPTQEPSP,
        OPTQEPPR, OPTQEPER, OPTQEPDB, OPTQEPSC, OPTQEPSL, OPTQEPST, OPTQEPUT, OPTQEPWP;
    // The frames of the option arrays.
    QGroupBox *Frame1 = nullptr, *Frame2 = nullptr, *Frame3 = nullptr, *Frame4 = nullptr, *Frame6 = nullptr, *Frame7 = nullptr, *Frame8 = nullptr, *Frame11 = nullptr;
    // The document options shown on the alumni sub-tab in the alumni-only mode.
    QWidget* alumniDocuments = nullptr;

    // Year frames and their buttons.
    QGroupBox *FRMBKyr = nullptr, *FRMRCYR = nullptr, *Frame12 = nullptr, *FRMWPYR = nullptr;
    QRadioButton *OPTBKYR1 = nullptr, *OPTBKYR2 = nullptr, *optrcyr1 = nullptr, *optrcyr2 = nullptr, *optscyr1 = nullptr, *Optscyr2 = nullptr, *OPTWPYR1 = nullptr, *OPTWPYR2 = nullptr;

    // Quick View.
    QGroupBox* Frame5 = nullptr;
    std::vector<QCheckBox*> SSCincl;

    // Command buttons.
    QPushButton *cmdmmst = nullptr, *CMDMMTER = nullptr, *CMDHELP = nullptr, *cmdVVid = nullptr, *CMDBackup = nullptr, *cmdqv = nullptr, *Command1 = nullptr;
    QCheckBox* CHKHelp = nullptr;
    QLabel* Image1 = nullptr;

    // Help controls: buttons and panels.
    QPushButton *SSCMM = nullptr, *SSCCtrl = nullptr, *SSCATSM = nullptr, *SSCATOV = nullptr, *SSCATHB = nullptr, *SSCUTOV = nullptr;
    QFrame *SSPBK3 = nullptr, *SSPBL3 = nullptr, *SSPRC3 = nullptr, *SSPQV1 = nullptr, *SSPSP3 = nullptr, *SSPUT2 = nullptr, *SSPWP3 = nullptr;
    QPushButton *SSCBKSM = nullptr, *SSCBKOV = nullptr, *SSCBKHB = nullptr, *SSCommand2 = nullptr, *SSCRCOV = nullptr,
                *SSCRCHB = nullptr, *SSCommand3 = nullptr, *SSCSPSM = nullptr, *SSCSPOV = nullptr, *SSCSPHB = nullptr,
                *SSCASP = nullptr, *SSCWPOV = nullptr, *SSCWPLR = nullptr, *ssclabs = nullptr;

    // The menu bar.
    QMenuBar* menuBar = nullptr;
    QMenu *mnuFile = nullptr, *mnuhelp = nullptr;
    QAction *mnuprintersetup = nullptr, *mnuexit = nullptr, *mnufonts = nullptr, *mnucontents = nullptr, *mnuindex = nullptr, *mnuhow = nullptr, *mnuabout = nullptr;

    // A tab's controls are made when the tab is first selected, or just after the menu's first
    // paint for the rest: until then the members of its controls are null. A page is built at
    // most once; ensureAllPagesBuilt builds every page not built yet.
    void ensurePageBuilt(int tab);
    void ensureAllPagesBuilt();
    bool isPageBuilt(int tab) const;

    // The array named (case as the menu names it), its tabs built; an empty vector for an
    // unknown name.
    std::vector<QRadioButton*>& optionArray(const QString& name);
    QRadioButton* option(const QString& array, int index);
    // The current sub-tab of the tab's inner tab control, -1 when it has none.
    int currentSubTab(int tab) const;
    // The option of the tab found ticked, testing in the dispatcher's order; null when none.
    const MenuOption* tickedOption(int tab) const;
    // Selects a tab (and sub-tab) as a click on its header would.
    void selectTab(int tab, int subTab = -1);

    // Null while the pair's tab is not built.
    QRadioButton* firstYearButton(YearPair pair) const;
    QRadioButton* secondYearButton(YearPair pair) const;
    // Whether the pair's first year is the one chosen (the layout's choice before its tab is built).
    bool yearFirstSelected(YearPair pair) const;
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
    void buildPage(int tab);
    void wirePage(int tab);
    void buildButtons();
    void buildMenuBar();
    void attachTips();
    void wireDispatch(QWidget* w, bool enter);
    std::vector<QRadioButton*>& arrayMember(const QString& name);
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
    std::array<bool, kMenuTabCount> m_built{};
    // What the load sets on controls of tabs not built yet; a tab's build takes it from here.
    std::array<bool, 4> m_yearFirst{true, true, false, true}; // by YearPair
    QString m_yearCaptions[2];
    struct QuickViewBox {
        bool enabled = false, checked = false;
    };
    std::array<QuickViewBox, 6> m_quickView{};
    bool m_picturesShown = false;
    bool m_reportCardsOnEdit = false;
};

} // namespace qm
