#pragma once
// Tool tips: every control with a tip hands its text to the one tool-tip window FRMToolTip
// through its property "label" as the mouse moves over it; background controls hand it the
// empty text. The window shows a text that stays put for 700 ms, while the user's tips
// setting (ToolTipsOn) is on.
#include <QString>
#include <QWidget>
#include <span>

class QLabel;
class QTimer;

namespace qm {

class FRMToolTip : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString label READ label WRITE setLabel)
public:
    explicit FRMToolTip(QWidget* parent = nullptr);
    QString label() const { return m_label; }
    void setLabel(const QString& text);

    QTimer* TMRTOOLTIP = nullptr;
    QLabel* PICToolTip = nullptr;

    // How many 700 ms ticks a shown tip stays up.
    static constexpr int kTicksShown = 12;

private:
    void tick();
    QString m_label;
    int m_ticks = 0;
};

// The one tool-tip window of the run (made on first use).
FRMToolTip& toolTipWindow();
// Sets the label: what each control's mouse-move does.
void setToolTipLabel(const QString& text);

// Gives a control its tip: moving the mouse over it sets the label to text (the empty text
// clears the tip). A control without a tip leaves the label as it is.
void attachToolTip(QWidget* control, const QString& text);

// The tips of the main menu's controls other than its options (control name, tip).
struct ControlTip {
    const char* control;
    const char* tip;
};
std::span<const ControlTip> menuControlTips();

} // namespace qm
