#pragma once
// Tool tips: every control with a tip hands its text to the one tool-tip window FRMToolTip
// through its property "label" as the mouse moves over it; background controls hand it the
// empty text. The window shows a text that stays put for 700 ms, while the user's tips
// setting (ToolTipsOn) is on. It shares its window with the demonstration tip
// (demo_tool_tip.h).
#include <QPointer>
#include <QString>
#include <QWidget>
#include <span>

class QLabel;
class QTimer;

namespace qm {

// What the program's tip windows share: a frameless window that takes neither the focus nor
// the pointer, sized to one text surface; the 700 ms timer TMRTOOLTIP; the property `label`
// through which controls hand it a text; placement beside the pointer in logical pixels.
class TipWindow : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString label READ label WRITE setLabel)
public:
    // The text as the tip keeps it.
    QString label() const { return m_text; }
    virtual void setLabel(const QString& text) = 0;
    // One tick of TMRTOOLTIP with the pointer at a screen position, in logical pixels (the
    // timer passes the cursor's).
    virtual void tick(const QPoint& pointer) = 0;

    QTimer* TMRTOOLTIP = nullptr;

protected:
    TipWindow(const QString& name, const QString& surfaceName, const QString& surfaceStyle, QWidget* parent);
    QLabel* surface() const { return m_surface; }
    // Sizes the window to the surface showing `text` and moves it `offset` right of and below
    // the pointer. Past the screen's right edge it moves left to stay offset.x() inside; with
    // flipAtBottom, a tip reaching past the bottom of the work area goes above the pointer.
    void placeBeside(const QString& text, const QPoint& pointer, const QPoint& offset, bool flipAtBottom);

    QString m_text;

private:
    QLabel* m_surface = nullptr;
};

// Keeps a tip window until the application ends.
void deleteTipWithApplication(QWidget* tip);

// The one window of a tip kind for the run, made on first use; null until then.
template <class Tip>
QPointer<Tip>& tipInstanceRef() {
    static QPointer<Tip> w;
    return w;
}
template <class Tip>
Tip& tipInstance() {
    QPointer<Tip>& w = tipInstanceRef<Tip>();
    if (!w) {
        w = new Tip;
        deleteTipWithApplication(w);
    }
    return *w;
}

class FRMToolTip : public TipWindow {
    Q_OBJECT
public:
    explicit FRMToolTip(QWidget* parent = nullptr);
    void setLabel(const QString& text) override;
    // The first tick shows the tip, the twelfth after it hides it.
    void tick(const QPoint& pointer) override;

    QLabel* PICToolTip = nullptr;

    // How many 700 ms ticks a shown tip stays up.
    static constexpr int kTicksShown = 12;

private:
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
