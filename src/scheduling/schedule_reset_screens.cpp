/*
 * Runs a counter reset behind a small window with Begin, Quit and a progress bar, in two variants
 * that differ only in the texts and the flag handed to the shared base class. Opening the screen
 * stores the year code and the week's slot count; Begin then passes them to the reset routine,
 * whose hook moves the bar. A running flag holds off a second start and any leaving until the
 * routine returns. The current option code decides whether leaving brings back the menu or just
 * closes the window.
 */
#include "scheduling/schedule_reset_screens.h"
#include "base/open_files.h"
#include "base/qep_error.h"
#include "base/runtime_numbers.h"
#include "scheduling/data/schedule_resets.h"
#include "shell/error_screen.h"
#include "shell/globals.h"
#include "shell/screen_services.h"
#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace qm {

ScheduleResetScreen::ScheduleResetScreen(const Texts& texts, QWidget* parent) : QepScreen(parent), m_texts(texts) {
    setObjectName(texts.keepManual ? QStringLiteral("FRMSLRM") : QStringLiteral("FRMSLRA"));
    auto* root = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    Image1 = makeLogo(this, QStringLiteral("Image1"));
    installLogo(Image1);
    left->addWidget(Image1, 0, Qt::AlignHCenter);
    cmdmmst = new QPushButton(tr("&Begin"), this);
    cmdmmst->setObjectName(QStringLiteral("cmdmmst"));
    CMDMMTER = new QPushButton(tr("&Quit"), this);
    CMDMMTER->setObjectName(QStringLiteral("CMDMMTER"));
    left->addWidget(cmdmmst);
    left->addWidget(CMDMMTER);
    left->addStretch();
    root->addLayout(left);
    auto* right = new QVBoxLayout;
    const auto label = [this, right](const QString& name, const QString& text) {
        auto* l = new QLabel(text, this);
        l->setObjectName(name);
        l->setWordWrap(true);
        l->setAlignment(Qt::AlignCenter);
        l->setStyleSheet(QStringLiteral("QLabel { font-weight: bold; font-size: 12pt; }"));
        right->addWidget(l);
        return l;
    };
    LBLBEGIN = label(QStringLiteral("LBLBEGIN"), texts.begin);
    LBLDO = label(QStringLiteral("LBLDO"), QStringLiteral("Resetting Counters"));
    lbldone = label(QStringLiteral("lbldone"), texts.done);
    Gauge1 = new QProgressBar(this);
    Gauge1->setObjectName(QStringLiteral("Gauge1"));
    Gauge1->setRange(0, 100);
    right->addWidget(Gauge1);
    right->addStretch();
    root->addLayout(right, 1);
    connect(cmdmmst, &QPushButton::clicked, this, [this] { begin(); });
    connect(CMDMMTER, &QPushButton::clicked, this, [this] { quit(); });
    resize(520, 220);
}

void ScheduleResetScreen::load() {
    ProgramState& s = qep();
    // Begin works with this stored copy, so the reset touches the year shown in the caption even
    // if the global code changes later.
    m_year = s.SchedulingYearCode.str();
    setWindowTitle(m_texts.caption + m_year);
    CMDMMTER->setEnabled(true);
    Gauge1->setValue(0);
    // Days times periods, multiplied as int: 5 days of 8 periods give 40 slots. Only the reset
    // that keeps manual sections uses the count.
    m_slotCount = int(toInt16(numericValue(s.item(22)))) * int(toInt16(numericValue(s.item(23))));
    LBLBEGIN->show();
    lbldone->hide();
    LBLDO->hide();
}

// A refused start also returns false, without an error screen. Begin stays disabled after a run,
// and load() does not enable it again, so a second call on the same screen is refused.
bool ScheduleResetScreen::begin() {
    if (m_running || !cmdmmst->isEnabled())
        return false;
    m_running = true;
    cmdmmst->setEnabled(false);
    const bool quitWas = CMDMMTER->isEnabled();
    CMDMMTER->setEnabled(false);
    LBLBEGIN->hide();
    LBLDO->show();
    ResetHooks hooks;
    hooks.gauge = [this](double p) {
        Gauge1->setValue(std::clamp(int(p), 0, 100));
        // Lets the window repaint during the run, but also delivers clicks and close requests,
        // which is why m_running is set before the reset starts.
        QApplication::processEvents();
    };
    bool ok = true;
    try {
        if (m_texts.keepManual)
            ResetAllButManual(qep().DataPath, m_year, m_slotCount, hooks);
        else
            ResetAll(qep().DataPath, m_year, hooks);
        // Reached only when no error was thrown; after an error the "Resetting Counters" label
        // stays and the done label remains hidden.
        lbldone->show();
        LBLDO->hide();
    } catch (const QepError& e) {
        ok = false;
        // An error without a file name leaves the name that was set last, so the error screen
        // still has one to go by.
        if (!e.fileName().isEmpty())
            qep().CurrentFileName = e.fileName();
        showErrorScreen(e);
    }
    CMDMMTER->setEnabled(quitWas);
    m_running = false;
    return ok;
}

void ScheduleResetScreen::quit() {
    if (m_running)
        return;
    if (qep().OptionCode.str() == m_texts.optionCode) {
        CloseFormToMenu(this);
        return;
    }
    // Driven by the auto load: it decides what shows next.
    open_files::closeAll();
    closeFromCode();
}

// A close by the user is always cancelled and turned into quit(), so the close box follows the
// same path as the button and does nothing during a run. Closes for other reasons pass unhindered.
void ScheduleResetScreen::queryUnload(bool& cancel, int reason) {
    if (reason != ReasonUser)
        return;
    cancel = true;
    quit();
}

// The caption ends in an apostrophe because load() appends the year code: code 24 gives "Sections
// '24".
FRMSLRA::FRMSLRA()
    : ScheduleResetScreen({QStringLiteral("SLRA"), QStringLiteral("QEP - Reset ALL Class Sections '"),
                           QStringLiteral("This routine will reset all class counters.  Use RM to reset all but manually "
                                          "scheduled class counters."),
                           QStringLiteral("Reset of all class counters completed"), false}) {}

FRMSLRM::FRMSLRM()
    : ScheduleResetScreen({QStringLiteral("SLRM"), QStringLiteral("QEP - Reset Sections '"),
                           QStringLiteral("This routine will reset all but manually scheduled class counters.  Use RA to "
                                          "reset ALL counters."),
                           QStringLiteral("Reset of all but manual counters completed"), true}) {}

} // namespace qm
