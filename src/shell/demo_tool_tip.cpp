/*
 * Wraps a tip's text and decides at each tick whether it shows beside the pointer. setLabel()
 * stores the text and restarts the timer, tick() compares the pointer with the last place shown,
 * and state() is worked out from the timer, that place and the visibility.
 */
#include "shell/demo_tool_tip.h"
#include <QApplication>
#include <QTimer>

namespace qm {

namespace {
// 100 and 200 twips at the usual 15 twips a pixel.
constexpr int kRight = 7, kBelow = 13;
} // namespace

QString wrapDemoTip(const QString& text) {
    QString r = text, out;
    while (r.size() > 60) {
        // The blank added for the search ensures a find: 70 characters without blanks give p = 71
        // and empty the rest. A blank at index 52 gives p = 53, so 52 characters are taken and the
        // blank is dropped.
        const qsizetype p = (r + u' ').indexOf(u' ', 49) + 1; // 1-based, at or after character 50
        out += u' ' + r.left(p - 1) + QStringLiteral("  \r\n");
        r = r.mid(p);
    }
    return out + u' ' + r + QStringLiteral("  ");
}

FRMDeTOOLTIP::FRMDeTOOLTIP(QWidget* parent)
    : TipWindow(QStringLiteral("FRMDeTOOLTIP"), QStringLiteral("PICTOOLTIP"),
                QStringLiteral("background: rgb(128,255,128); color: palette(window-text); border: 1px solid black;"), parent) {
    setWindowTitle(QStringLiteral("QEP_Demo"));
    PICTOOLTIP = surface();
}

void FRMDeTOOLTIP::setLabel(const QString& text) {
    TMRTOOLTIP->stop();
    if (text.isEmpty()) {
        hide();
        return;
    }
    m_text = wrapDemoTip(text);
    TMRTOOLTIP->start();
    LastTipX = kNotShown;
}

void FRMDeTOOLTIP::tick(const QPoint& p) {
    // Hiding keeps the last place, so returning to its row or column shows the tip again.
    if (!(p.x() == LastTipX || p.y() == LastTipY || LastTipX == kNotShown)) {
        hide();
        return;
    }
    placeBeside(QString(m_text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")), p, QPoint(kRight, kBelow), false);
    // Over a modal window the tip stays hidden; its place is still kept.
    if (!QApplication::activeModalWidget())
        show();
    LastTipX = p.x();
    LastTipY = p.y();
}

FRMDeTOOLTIP::State FRMDeTOOLTIP::state() const {
    if (!TMRTOOLTIP->isActive())
        return State::Idle;
    if (LastTipX == kNotShown)
        return State::Pending;
    return isVisible() ? State::Shown : State::Watching;
}

FRMDeTOOLTIP& demoToolTip() { return tipInstance<FRMDeTOOLTIP>(); }

void setDemoTipLabel(const QString& text) { demoToolTip().setLabel(text); }

} // namespace qm
