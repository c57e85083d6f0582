#pragma once
// The main menu's vocabulary: every option of every tab with its caption, the code the
// dispatcher stores in OptionCode, the screen that serves it, its video topic and its tip.
// The rows of a tab stand in the order the dispatcher tests them.
#include <QString>
#include <span>
#include <vector>

class QRadioButton;
class QWidget;

namespace qm {

struct MenuOption {
    int tab;                // tab of SSTQEP, 0 to 11
    int subTab;             // sub-tab of the tab's inner tab control; -1 when it has none
    const char* array;      // the option array ("OPTQEPAL")
    int index;              // element of that array
    const char* caption;
    const char* code;       // stored in OptionCode
    const char* form;       // the screen; nullptr when no screen serves the code
    bool tickedInLayout;    // the one option of its group ticked when the menu opens
    const char* videoTopic; // nullptr: "View video" never looks at this option
    const char* tip;        // nullptr: moving over it leaves the tip as it was
};

// The option groups' tabs: 0 to 5 and 7 to 11 (tab 6, Quick view, holds no option).
constexpr int kMenuTabCount = 12;
constexpr int kQuickViewTab = 6;

std::span<const MenuOption> menuOptions();
// The rows of one tab, in the dispatcher's order of testing.
std::span<const MenuOption> optionsOfTab(int tab);
// The row of an array element on a tab (OPTQEPWP lies on two tabs); null when none.
const MenuOption* findMenuOption(const QString& array, int index, int tab = -1);

// Whether Enter on an option of the array starts it.
bool arrayStartsOnEnter(const QString& array);
// The names of the sixteen option arrays.
std::span<const char* const> optionArrayNames();

// The module's older stand-alone program the dispatcher falls back to when nothing of the
// tab is ticked; empty for the Quick view tab.
QString olderProgramFor(int tab, int subTab);

// Members first to last of an option array that the layout keeps out of view: caption " ",
// named `<array>_<index>`, on no page of the container, so no click reaches them.
std::vector<QRadioButton*> makeUnseenOptions(QWidget* container, const QString& array, int first, int last);

} // namespace qm
