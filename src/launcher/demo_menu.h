#pragma once
// The demonstrations menu FRMDEMOM: a copy of the main menu for learning the program. Its
// options only explain themselves in the demonstration tip; the small button beside each
// plays that option's tutorial video; Terminate goes back to the launcher.
#include "shell/screen_base.h"
#include <QString>
#include <span>
#include <vector>

class QButtonGroup;
class QCheckBox;
class QLabel;
class QMenuBar;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace qm {

struct DemoOption {
    int tab;
    int subTab; // -1 on a tab without sub-tabs
    QString array;
    int index;
    QString caption;
    QString videoTopic;  // empty: its button does nothing
    QString videoButton; // the button's name
    QString explanation; // empty: a click shows nothing
};

// The menu's options in its order: the main menu's captions and tips, but where this menu
// spells them otherwise.
std::span<const DemoOption> demoMenuOptions();
// The explanation a click on the array's member shows; empty when it shows nothing.
QString demoExplanation(const QString& array, int index);

class FRMDEMOM : public QepScreen {
    Q_OBJECT
public:
    explicit FRMDEMOM(QWidget* parent = nullptr);

    QTabWidget* SSTQEP = nullptr;
    QTabWidget* SSTab1 = nullptr; // report cards
    QTabWidget* SSTab2 = nullptr; // schedules
    QTabWidget* SSTab3 = nullptr; // alumni
    QPushButton *cmdmmst = nullptr, *CMDMMTER = nullptr, *CMDBackup = nullptr, *CMDHELP = nullptr, *SSCMM = nullptr, *SSCCtrl = nullptr, *SSCommand1 = nullptr;
    QLabel* Image1 = nullptr;
    QMenuBar* menuBar = nullptr;
    std::vector<QCheckBox*> SSCincl;

    // The option of an array, by its index; null when the menu has none.
    QRadioButton* option(const QString& array, int index) const;
    // Every button that plays a video, with its topic.
    std::vector<std::pair<QPushButton*, QString>> videoButtons() const { return m_videoButtons; }

    void terminate();

protected:
    void load() override;
    void queryUnload(bool& cancel, int reason) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* makePage(int tab, int subTab);
    QPushButton* videoButton(QWidget* parent, const QString& name, const QString& caption, const QString& topic);
    void explain(const QString& text);

    std::vector<QButtonGroup*> m_groups;
    std::vector<std::pair<QPushButton*, QString>> m_videoButtons;
};

} // namespace qm
