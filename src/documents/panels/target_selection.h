#pragma once
// The target choice the documents print screen and the mail merge share: the four target
// types, the list or rule panel (its caption, name box and file list) and the grid of five
// conditions with the sequence boxes. Each screen places the controls and words its grid as
// it always has; what the controls do is here once.
#include <QList>
#include <QString>
#include <array>
#include <functional>

class QBoxLayout;
class QCheckBox;
class QFrame;
class QGridLayout;
class QLabel;
class QLineEdit;
class QListWidget;
class QRadioButton;
class QWidget;

namespace qm {

struct RuleCondition;

class TargetSelection {
public:
    virtual ~TargetSelection();

    std::array<QRadioButton*, 4> OPTtys{};
    QFrame* picrl = nullptr;
    QLabel* LbLTyp = nullptr;
    QLineEdit* txtrl = nullptr;
    QListWidget* FilRL = nullptr;
    QFrame* Pictarget = nullptr;
    std::array<QLineEdit*, 20> TxtTar{};
    std::array<QLineEdit*, 2> TXTTarN{};
    std::array<QLabel*, 2> lbltarn{};
    QCheckBox* chkseq = nullptr;

protected:
    // How a screen names, heads and sizes its grid.
    struct GridLook {
        QString objectName;
        QString targetHead;
        std::array<int, 4> widths{}; // the widest a cell may be, by column
        bool oneCharacterRelJoin = false;
        int sequenceCheckSpan = 4;   // the columns "insert sequence #" spans
    };

    // "No target" (checked), "Use Target Code", "Use Distribution List", "Use Distribution
    // Rule", added to the row; a click calls clicked(index).
    void buildTargetTypes(QWidget* parent, QBoxLayout* row, const std::function<void(int)>& clicked);
    // The panel picrl, hidden: its caption, the name box and the file list; a file clicked
    // calls picked(name).
    void buildListRulePanel(QWidget* parent, const QString& caption, const std::function<void(const QString&)>& picked);
    // The grid frame Pictarget, hidden: the heads in row 0, the twenty cells in rows 1 to 5
    // (the first join "L"), the sequence boxes in row 7 and their check box in row 8. The
    // screen adds its legend to the layout returned.
    QGridLayout* buildTargetGrid(QWidget* parent, const GridLook& look);

    // Shows the panels of a target type: the grid and the codes sheet for "Use Target Code",
    // the list or rule panel, emptied and captioned, for a list or a rule. The screen fills the
    // file list.
    void showTargetType(int index, QWidget* codes);
    // Called whenever a grid cell changes: only the first row while its join is "L", and the
    // sequence boxes when that row's target is "SEQ".
    virtual void refreshGrid();
    // A rule's conditions in the grid's rows, the rest cleared; five at the most.
    void putConditions(const QList<RuleCondition>& conditions);
};

} // namespace qm
