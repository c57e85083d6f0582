#include "shell/demo_tool_tip.h"
#include "shell/screen_base.h"
#include <QApplication>
#include <QCursor>
#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

namespace qm {

namespace {
// 100 and 200 twips at the usual 15 twips a pixel.
constexpr int kRight = 7, kBelow = 13;
} // namespace

QString wrapDemoTip(const QString& text) {
    QString r = text, out;
    while (r.size() > 60) {
        const qsizetype p = (r + u' ').indexOf(u' ', 49) + 1; // 1-based, at or after character 50
        out += u' ' + r.left(p - 1) + QStringLiteral("  \r\n");
        r = r.mid(p);
    }
    return out + u' ' + r + QStringLiteral("  ");
}

FRMDeTOOLTIP::FRMDeTOOLTIP(QWidget* parent)
    : QWidget(parent, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("FRMDeTOOLTIP"));
    setWindowTitle(QStringLiteral("QEP_Demo"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    PICTOOLTIP = new QLabel(this);
    PICTOOLTIP->setObjectName(QStringLiteral("PICTOOLTIP"));
    PICTOOLTIP->setStyleSheet(QStringLiteral("background: rgb(128,255,128); color: palette(window-text); border: 1px solid black;"));
    lay->addWidget(PICTOOLTIP);
    TMRTOOLTIP = new QTimer(this);
    TMRTOOLTIP->setObjectName(QStringLiteral("TMRTOOLTIP"));
    TMRTOOLTIP->setInterval(700);
    connect(TMRTOOLTIP, &QTimer::timeout, this, [this] { tick(QCursor::pos()); });
}

void FRMDeTOOLTIP::setLabel(const QString& text) {
    TMRTOOLTIP->stop();
    if (text.isEmpty()) {
        hide();
        return;
    }
    m_tipText = wrapDemoTip(text);
    TMRTOOLTIP->start();
    LastTipX = kNotShown;
}

void FRMDeTOOLTIP::tick(const QPoint& p) {
    if (!(p.x() == LastTipX || p.y() == LastTipY || LastTipX == kNotShown)) {
        hide();
        return;
    }
    PICTOOLTIP->setText(QString(m_tipText).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    adjustSize();
    int x = p.x() + kRight;
    const QScreen* screen = QGuiApplication::screenAt(p) ? QGuiApplication::screenAt(p) : QGuiApplication::primaryScreen();
    if (screen && width() + x > screen->geometry().right())
        x = screen->geometry().right() - width() - kRight;
    move(x, p.y() + kBelow);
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

FRMDeTOOLTIP& demoToolTip() {
    static QPointer<FRMDeTOOLTIP> w;
    if (!w) {
        w = new FRMDeTOOLTIP;
        deleteWithApplication(w);
    }
    return *w;
}

void setDemoTipLabel(const QString& text) { demoToolTip().setLabel(text); }

} // namespace qm
