#pragma once
// FRMDeTOOLTIP: the launcher's and the demonstrations menu's tip. A text set through `label`
// shows 700 ms later beside the pointer, wrapped near fifty characters, follows the pointer
// while it keeps its row or its column, and hides once both have changed.
#include <QPoint>
#include <QString>
#include <QWidget>

class QLabel;
class QTimer;

namespace qm {

// The tip's wrap: lines broken at the first blank at or after character 50 while more than 60
// characters remain; each line led by one blank and ended by two, lines joined by CR LF.
QString wrapDemoTip(const QString& text);

class FRMDeTOOLTIP : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString label READ label WRITE setLabel)
public:
    enum class State { Idle, Pending, Shown, Watching };
    explicit FRMDeTOOLTIP(QWidget* parent = nullptr);
    QString label() const { return m_tipText; }
    void setLabel(const QString& text);

    QTimer* TMRTOOLTIP = nullptr;
    QLabel* PICTOOLTIP = nullptr;

    // One tick with the pointer at a screen position, in logical pixels (the timer passes the
    // cursor's).
    void tick(const QPoint& pointer);
    State state() const;
    static constexpr int kNotShown = -5000;
    int LastTipX = kNotShown;
    int LastTipY = 0;

private:
    QString m_tipText;
};

// The one demonstration tip of the run, made on first use.
FRMDeTOOLTIP& demoToolTip();
void setDemoTipLabel(const QString& text);

} // namespace qm
