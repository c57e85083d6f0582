/*
 * Runs the after-school pack and sort from one button and reports how it ended. Begin asks for
 * confirmation, locks the buttons, hands the two folders, the year and two hooks to
 * packAndSortAfterSchool, and turns the returned stop reason into a message or the completion
 * label. The work blocks this thread, so the progress hook pumps events to keep the window
 * painted. Those events could also start or close something mid-run, which is why m_running is set
 * for exactly the length of the call.
 */
#include "afterschool/pack_sort_screen.h"
#include "afterschool/data/pack_sort.h"
#include "base/runtime_numbers.h"
#include "platform/prompts.h"
#include "shell/error_screen.h"
#include "shell/globals.h"
#include "shell/screen_services.h"
#include "shell/widget_helpers.h"
#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace qm {

FRMASCF::FRMASCF(QWidget* parent) : QepScreen(parent) {
    setObjectName(QStringLiteral("FRMASCF"));
    setWindowTitle(QStringLiteral("Quillmere"));
    auto* v = new QVBoxLayout(this);
    lbltext = namedLabel(this,
                         QStringLiteral("This routine will pack and sort your data.  It is irreversible.  Please backup your QEP "
                                        "files before you begin.  Once started, the program must be allowed to complete its work."),
                         QStringLiteral("Label1"));
    lbltext->setWordWrap(true);
    v->addWidget(lbltext);
    const char* names[3] = {"Gauge1", "Gauge2", "Gauge3"};
    // Addresses of the three members, so that one loop can build the bars and fill Gauge1 to
    // Gauge3 in order.
    QProgressBar** bars[3] = {&Gauge1, &Gauge2, &Gauge3};
    for (int i = 0; i < 3; ++i) {
        auto* g = new QProgressBar(this);
        g->setObjectName(QLatin1String(names[i]));
        // The progress hook passes its percent straight to setValue, so the range has to stay 0 to
        // 100.
        g->setRange(0, 100);
        g->setValue(0);
        *bars[i] = g;
        v->addWidget(g);
    }
    lbldone = namedLabel(this, QStringLiteral("ROUTINE COMPLETED SUCCESSFULLY"), QStringLiteral("lbldone"));
    lbldone->setStyleSheet(QStringLiteral("font-weight: bold;"));
    lbldone->hide();
    v->addWidget(lbldone);
    auto* buttons = new QHBoxLayout;
    sscsave = namedButton(this, QStringLiteral("sscsave"), QStringLiteral("&Begin"));
    sscquit = namedButton(this, QStringLiteral("sscquit"), QStringLiteral("&Quit"));
    QEPPIX = makeLogo(this, QStringLiteral("QEPPIX"));
    installLogo(QEPPIX);
    buttons->addWidget(sscsave);
    buttons->addWidget(sscquit);
    buttons->addStretch();
    buttons->addWidget(QEPPIX);
    v->addLayout(buttons);
    connect(sscsave, &QPushButton::clicked, this, &FRMASCF::Begin);
    connect(sscquit, &QPushButton::clicked, this, [this] {
        if (!m_running)
            CloseFormToMenu(this);
    });
    resize(560, 280);
}

// Nothing is changed until the question is answered Yes. Nothing here enables sscsave again after
// a run, whatever its result, so one screen gives one run.
void FRMASCF::Begin() {
    // Begin is public and can be called without the button, so the button's own state is tested
    // here too.
    if (m_running || !sscsave->isEnabled())
        return;
    // Irreversible: asked a second time, No the default.
    if (prompts().message(QStringLiteral("Pack and sort the after-school files now?  Records cleared of their names will be "
                                         "left out of the roster and the accounts for good."),
                          MsgButtons::YesNo, MsgIcon::Question, QStringLiteral("QEP"), 1) != MsgYes)
        return;
    CountSave();
    sscsave->setEnabled(false);
    ProgramState& s = qep();
    s.CurrentYearCode = s.item(3);
    // A copy, so the messages below name the year the run was given even if the shared state
    // changes while events are handled.
    const QString yy = s.CurrentYearCode;
    sscquit->setEnabled(false);
    // Set before the call, because the progress hook lets a close request reach queryUnload in the
    // middle of the run.
    m_running = true;
    PackSortHooks hooks;
    // Gauges are numbered from 1 and the array from 0: gauge 2 at 50 percent sets bars[1]. Another
    // number moves no bar but still lets events through.
    hooks.progress = [this](int gauge, int percent) {
        QProgressBar* bars[3] = {Gauge1, Gauge2, Gauge3};
        if (gauge >= 1 && gauge <= 3)
            bars[gauge - 1]->setValue(percent);
        QApplication::processEvents();
    };
    // Only the Retry verdict answers true; every other way of leaving the error screen counts as
    // no.
    hooks.retry = [](const QepError& e) { return showErrorScreen(e) == VerdictRetry; };
    s.CurrentFileName = QStringLiteral("ASDF.L") + yy;
    const PackSortResult r = packAndSortAfterSchool(s.DataPath, s.BillsPath, yy, hooks);
    // Cleared before any result is shown, so the screen can be closed again after each of the stop
    // reasons.
    m_running = false;
    sscquit->setEnabled(true);
    using Stop = PackSortResult::Stop;
    switch (r.stop) {
    case Stop::None:
        lbldone->show();
        return;
    case Stop::NoRoster:
        prompts().message(QStringLiteral("The main After School Student file does not exist.  You must have a student roster to "
                                         "run this routine"),
                          MsgButtons::Ok, MsgIcon::Critical, QStringLiteral("QEP"));
        return;
    case Stop::NoAccounts:
        prompts().message(QStringLiteral("The After School billing file ASBL.L") + yy
                              + QStringLiteral(" does not exist.  Run Enter/Edit Student's Account to set up the accounts."),
                          MsgButtons::Ok, MsgIcon::Critical, QStringLiteral("QEP"));
        return;
    case Stop::CountsDiffer:
        prompts().message(QStringLiteral("Your BILLING DATA file must first match your roster.\nYou show") + numberText(r.rosterCount)
                              + QStringLiteral(" students, but only") + numberText(r.accountsCount)
                              + QStringLiteral(" accounts.\nRun Enter/Edit Student's Account to add missing students."),
                          MsgButtons::Ok, MsgIcon::Critical, QStringLiteral("QEP"));
        return;
    case Stop::TooManyChildren:
        prompts().message(QStringLiteral("The roster holds %1 records; pack and sort handles at most 1000, of which at most 999 "
                                         "children can be kept.  Nothing was changed.")
                              .arg(r.rosterCount),
                          MsgButtons::Ok, MsgIcon::Critical, QStringLiteral("QEP"));
        return;
    case Stop::Failed:
        prompts().message(r.failure, MsgButtons::Ok, MsgIcon::Critical, QStringLiteral("QEP"));
        return;
    }
}

// A run in progress refuses the close before the reason is even looked at. Otherwise a close by
// the user leads back to the menu, and for other reasons cancel is left as it came.
void FRMASCF::queryUnload(bool& cancel, int reason) {
    clearToolTipLabel();
    if (m_running) {
        cancel = true; // the run must be allowed to finish
        return;
    }
    if (reason == ReasonUser)
        CloseFormToMenu(this);
}

} // namespace qm
