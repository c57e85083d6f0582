#pragma once
// The change of school year FRMUTCY: a scroll bar picks the school year, Save writes the year
// items of the ID file (and the base years on a permanent change) and brings the main menu's
// Year buttons and the module year codes along.
#include "shell/id_file.h"
#include "shell/screen_base.h"

class QLabel;
class QPushButton;
class QRadioButton;
class QScrollBar;

namespace qm {

// The two-digit code of a four-digit year ("1999" gives "99", "2000" gives "00").
QString yearCodeOfYear(int year);

// Brings the main menu along after the year items changed: captions its Year buttons with the
// two texts given, and sets each module year code from its pair (item 3 when the first button
// is selected, else item 4). oldFirstCode is item 3 as it was, which tells a module's choice
// when the menu has no Year buttons.
void applyYearsToMainMenu(const QString& firstCaption, const QString& secondCaption, const QString& oldFirstCode);
// Sets the main menu's caption: "Quillmere - " and the school's name.
void applyMenuCaption();

// The ID items a save writes: items 3 and 4 from the year v, and 46 and 47 as well when the
// change is permanent.
void setSchoolYearItems(IdItemArray& items, int year, bool permanent);

class FRMUTCY : public QepScreen {
    Q_OBJECT
public:
    explicit FRMUTCY(QWidget* parent = nullptr);
    QScrollBar* HSCYEAR = nullptr;
    QLabel* lblyear = nullptr;
    QRadioButton* Option1 = nullptr; // permanent
    QRadioButton* Option2 = nullptr; // temporary
    QLabel* lblwarn = nullptr;
    QWidget* sspcontrol = nullptr;
    QPushButton* sscsave = nullptr;
    QPushButton* sscquit = nullptr;

protected:
    void load() override;

private:
    void yearChanged();
    void save();
};

} // namespace qm
