/*
 * Shows a single delayed tip window as the mouse moves over controls. Attaching a tip stores its
 * text on the control and puts the shared event filter on it; a mouse move then hands that text to
 * the window's label. A new text hides the window and restarts a repeating timer, whose first tick
 * places and shows the tip and whose later ticks count down to hiding it. Repeats of the same text
 * change nothing, so a tip that has timed out stays down until the label changes.
 */
#include "shell/tool_tips.h"
#include "shell/globals.h"
#include "shell/screen_base.h"
#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

namespace qm {
namespace {

// The text lives on the control under this dynamic property name, which must not clash with one
// used elsewhere on the same control.
const char* const kTipProperty = "qmTip";

constexpr const char kYearTip[] = "Select starting year for the school year you wish to use.";

constexpr ControlTip kControlTips[] = {
    {"CMDBackup", "Click here to make a copy of your QEP files. It is very important that you make one or more "
                  "copies in case you have a problem with your computer."},
    {"CMDHELP", "Click here for assistance with Quillmere."},
    {"cmdmmst", "Select option above then either double click it or click here to run the selected routine."},
    {"CMDMMTER", "Click here to leave Quillmere."},
    {"cmdVVid", "Clicking here will show you a video of the checked option."},
    {"Image1", "Click for notes, hold CTRL and click for Controls or hold ALT and click to print this form."},
    {"SSCATSM", "Click here to get a flowchart view of attendance."},
    {"SSCBKSM", "Click here to get a flowchart view of books."},
    {"Frame5", "These options are controlled by the 76th item in your user id file."},
    {"FRMRCYR", kYearTip},
    {"FRMBKyr", kYearTip},
    {"Frame12", kYearTip},
    {"optrcyr1", kYearTip},
    {"optrcyr2", kYearTip},
    {"OPTBKYR1", kYearTip},
    {"OPTBKYR2", kYearTip},
    {"optscyr1", kYearTip},
    {"Optscyr2", kYearTip},
    {"OPTWPYR1", kYearTip},
    {"OPTWPYR2", kYearTip},
    // The background: the window, the tab controls and the option frames clear the tip.
    {"FRMQEP", ""},
    {"SSTQEP", ""},
    {"SSTab1", ""},
    {"SSTab2", ""},
    {"SSTab3", ""},
    {"Frame1", ""},
    {"Frame2", ""},
    {"Frame3", ""},
    {"Frame4", ""},
    {"Frame6", ""},
    {"Frame7", ""},
    {"Frame8", ""},
    {"Frame11", ""},
};

// One filter object serves every control given a tip; it holds no state of its own, since each
// text sits on its control.
class TipTracker : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::MouseMove: {
            // The cast relies on attachToolTip, which installs the filter on widgets only.
            auto* w = static_cast<QWidget*>(watched);
            auto* me = static_cast<QMouseEvent*>(event);
            // Over a child the child has its say, even when it has nothing to say.
            if (w->childAt(me->position().toPoint()))
                return false;
            // An empty text is still a valid property and is passed on, which clears the label; an
            // unset property leaves the label alone.
            const QVariant tip = w->property(kTipProperty);
            if (tip.isValid())
                setToolTipLabel(tip.toString());
            // A move over a control is that control's alone: passed on to the frame behind it,
            // it would put the frame's tip in its place.
            return me->buttons() == Qt::NoButton;
        }
        // Both cases share the code below, which looks the window up without creating it, so a
        // click before the first tip makes no window.
        case QEvent::MouseButtonPress:
        case QEvent::Hide:
            // A click or a screen going away takes a shown tip down; the label stays.
            if (FRMToolTip* w = tipInstanceRef<FRMToolTip>().data())
                w->hide();
            break;
        default: break;
        }
        // The control still receives its click or hide event; only a move with no button held is
        // swallowed above.
        return false;
    }
};

TipTracker& tracker() {
    // Parented to the application object, so the first call must come after that object exists.
    static TipTracker* t = new TipTracker(qApp);
    return *t;
}

} // namespace

TipWindow::TipWindow(const QString& name, const QString& surfaceName, const QString& surfaceStyle, QWidget* parent)
    : QWidget(parent, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setObjectName(name);
    setAttribute(Qt::WA_ShowWithoutActivating);
    // Without this the tip could take the mouse moves meant for the control underneath it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    m_surface = new QLabel(this);
    m_surface->setObjectName(surfaceName);
    m_surface->setStyleSheet(surfaceStyle);
    lay->addWidget(m_surface);
    TMRTOOLTIP = new QTimer(this);
    TMRTOOLTIP->setObjectName(QStringLiteral("TMRTOOLTIP"));
    TMRTOOLTIP->setInterval(700);
    // The timer repeats until stopped, and the cursor is read at each tick, so the tip opens where
    // the pointer is then, not where it was when the text arrived.
    connect(TMRTOOLTIP, &QTimer::timeout, this, [this] { tick(QCursor::pos()); });
}

void TipWindow::placeBeside(const QString& text, const QPoint& pointer, const QPoint& offset, bool flipAtBottom) {
    // The text goes in before adjustSize because the edge tests below use the resulting width and
    // height.
    m_surface->setText(text);
    adjustSize();
    QPoint at = pointer + offset;
    const QScreen* screen = QGuiApplication::screenAt(pointer) ? QGuiApplication::screenAt(pointer) : QGuiApplication::primaryScreen();
    if (screen) {
        // With a right edge of 1919, a width of 340 and an offset of 14, a pointer at x 1800 would
        // end the tip at 2154, so it starts at 1565 instead.
        if (at.x() + width() > screen->geometry().right())
            at.setX(screen->geometry().right() - width() - offset.x());
        // For a pointer at y 1000, a height of 50 and a work area ending at 1039, the tip moves up
        // to 944, leaving 6 pixels above the pointer.
        if (flipAtBottom && at.y() + height() > screen->availableGeometry().bottom())
            at.setY(pointer.y() - height() - 6);
    }
    move(at);
}

void deleteTipWithApplication(QWidget* tip) { deleteWithApplication(tip); }

FRMToolTip::FRMToolTip(QWidget* parent)
    : TipWindow(QStringLiteral("FRMToolTip"), QStringLiteral("PICToolTip"),
                QStringLiteral("QLabel { background: #ffffe1; color: black; border: 1px solid #767676; }"), parent) {
    PICToolTip = surface();
    PICToolTip->setWordWrap(true);
    PICToolTip->setMaximumWidth(340);
    PICToolTip->setMargin(6);
}

void FRMToolTip::setLabel(const QString& text) {
    // The same text comes again on every mouse move over one control: it does not restart the wait.
    if (text == m_text)
        return;
    // From here the text is new: the old tip goes down, the tick count starts over, and start()
    // restarts a running timer so the full wait applies.
    m_text = text;
    hide();
    m_ticks = 0;
    if (m_text.isEmpty())
        TMRTOOLTIP->stop();
    else
        TMRTOOLTIP->start();
}

void FRMToolTip::tick(const QPoint& pointer) {
    ++m_ticks;
    if (m_ticks == 1) {
        // The setting is read at this tick only. When it is off the timer stops, and the same text
        // is not tried again until the label changes.
        if (m_text.isEmpty() || !qep().ToolTipsOn) {
            TMRTOOLTIP->stop();
            return;
        }
        placeBeside(m_text, pointer, QPoint(14, 20), true);
        show();
        raise();
        return;
    }
    // Tick 1 shows the tip and tick 13 hides it, 12 intervals of 700 ms or 8.4 seconds later.
    if (m_ticks > kTicksShown) {
        hide();
        TMRTOOLTIP->stop();
    }
}

FRMToolTip& toolTipWindow() { return tipInstance<FRMToolTip>(); }

void setToolTipLabel(const QString& text) { toolTipWindow().setProperty("label", text); }

void attachToolTip(QWidget* control, const QString& text) {
    if (!control)
        return;
    control->setProperty(kTipProperty, text);
    // Without tracking, Qt sends mouse moves only while a button is held. Attaching again replaces
    // the text, and Qt does not install the same filter twice.
    control->setMouseTracking(true);
    control->installEventFilter(&tracker());
}

std::span<const ControlTip> menuControlTips() { return kControlTips; }

} // namespace qm
