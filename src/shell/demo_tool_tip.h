#pragma once
// FRMDeTOOLTIP: the launcher's and the demonstrations menu's tip. A text set through `label`
// shows 700 ms later beside the pointer, wrapped near fifty characters, follows the pointer
// while it keeps its row or its column, and hides once both have changed.
#include "shell/tool_tips.h"
#include <QPoint>
#include <QString>

class QLabel;

namespace qm {

// The tip's wrap: lines broken at the first blank at or after character 50 while more than 60
// characters remain; each line led by one blank and ended by two, lines joined by CR LF.
QString wrapDemoTip(const QString& text);

class FRMDeTOOLTIP : public TipWindow {
    Q_OBJECT
public:
    enum class State { Idle, Pending, Shown, Watching };
    explicit FRMDeTOOLTIP(QWidget* parent = nullptr);
    // Keeps the text wrapped: label() gives it back as the tip shows it.
    void setLabel(const QString& text) override;

    QLabel* PICTOOLTIP = nullptr;

    // Shows the tip beside the pointer while the pointer keeps the row or the column of the
    // last showing; hides it, the timer running on, once both have changed.
    void tick(const QPoint& pointer) override;
    State state() const;
    static constexpr int kNotShown = -5000;
    int LastTipX = kNotShown;
    int LastTipY = 0;
};

// The one demonstration tip of the run, made on first use.
FRMDeTOOLTIP& demoToolTip();
void setDemoTipLabel(const QString& text);

} // namespace qm
