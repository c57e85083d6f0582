/*
 * Clears one year's account file record by record on the interface thread, letting events through
 * before each record so the gauge moves and the buttons answer. Loading the screen fixes the year
 * and shows the warning; the run then opens the file, asks once and loops. Since a quit or a close
 * can arrive in the middle of that loop, both look at m_running and, while it is set, only leave a
 * note in m_quitAfterRun, which the run acts on at its end.
 */
#include "billing/zero_accounts.h"
#include "base/file_names.h"
#include "base/qep_error.h"
#include "base/record_file.h"
#include "billing/data/account_store.h"
#include "billing/data/payment_journal.h"
#include "billing/data/student_account.h"
#include "platform/prompts.h"
#include "shell/error_screen.h"
#include "shell/globals.h"
#include "shell/screen_services.h"
#include "shell/widget_helpers.h"
#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace qm {

FRMBLZA::FRMBLZA(QWidget* parent) : QepScreen(parent) {
    setObjectName(QStringLiteral("FRMBLZA"));
    auto* v = new QVBoxLayout(this);
    lblwarn = namedLabel(this,
                         QStringLiteral("CAUTION!!! This routine is irreversible.  Running it will remove all payments, charges and "
                                        "credits.  Any outstanding balance will become a past year's charge.  CONTINUE ONLY IF YOU "
                                        "ARE TOTALLY FINISHED WITH LAST YEAR'S ACCOUNTS.  You should first back-up the current "
                                        "billing data (use the BB option to do so)."),
                         QStringLiteral("lblwarn"));
    lblwarn->setWordWrap(true);
    lblwarn->setStyleSheet(QStringLiteral("color: #b00000; font-weight: bold;"));
    lblwarn->hide();
    lbldone = namedLabel(this, QStringLiteral("Your accounts have been zeroed."), QStringLiteral("lbldone"));
    lbldone->setStyleSheet(QStringLiteral("font-weight: bold;"));
    lbldone->hide();
    Gauge1 = new QProgressBar(this);
    Gauge1->setObjectName(QStringLiteral("Gauge1"));
    Gauge1->setRange(0, 100);
    Gauge1->setValue(0);
    auto* buttons = new QHBoxLayout;
    SSCSave = namedButton(this, QStringLiteral("SSCSave"), QStringLiteral("&Begin"));
    SSCQuit = namedButton(this, QStringLiteral("SSCQuit"), QStringLiteral("&Quit"));
    QEPPIX = makeLogo(this, QStringLiteral("QEPPIX"));
    installLogo(QEPPIX);
    buttons->addWidget(SSCSave);
    buttons->addWidget(SSCQuit);
    buttons->addStretch();
    buttons->addWidget(QEPPIX);
    v->addWidget(lblwarn);
    v->addWidget(Gauge1);
    v->addWidget(lbldone);
    v->addLayout(buttons);
    connect(SSCSave, &QPushButton::clicked, this, &FRMBLZA::Begin);
    connect(SSCQuit, &QPushButton::clicked, this, &FRMBLZA::QuitScreen);
    resize(520, 260);
}

void FRMBLZA::load() {
    // Under another option code nothing is set up: the year stays empty and the warning stays
    // hidden.
    ProgramState& s = qep();
    if (s.OptionCode.str() != u"BLZA")
        return;
    s.CurrentFileName = QStringLiteral("SBL.L");
    m_year = s.CurrentYearCode;
    setWindowTitle(QStringLiteral("QEP - Finance: Zero Accounts '") + m_year);
    lblwarn->show();
    // Enter presses the focused button: the screen must not open with the wipe under it.
    SSCQuit->setFocus();
}

void FRMBLZA::Begin() {
    // The loop below dispatches events, so a second call can arrive while the first is still on
    // the stack; it must not start over the same file.
    if (m_running)
        return;
    ProgramState& s = qep();
    // Covers a call made before load has set the year.
    if (m_year.isEmpty())
        m_year = s.CurrentYearCode;
    s.CurrentFileName = QStringLiteral("SBL.L") + m_year;
    RecordFile accounts;
    // Opening comes before the question so that the question can give the real number of accounts.
    // A failed open leaves here with m_running still false and no record touched.
    if (runStep(2, [&] { accounts.open(resolveFileName(StudentAccount::fileName(s.BillsPath, m_year)), StudentAccount::kLength, RecordFile::Mode::ReadWriteExisting); })
        != StepOutcome::Done)
        return;
    const int n = accounts.count();
    const int sure = prompts().message(QStringLiteral("Zero all %1 accounts of '%2? This cannot be undone.").arg(n).arg(m_year),
                                       MsgButtons::YesNo, MsgIcon::Exclamation, QStringLiteral("QEP - Warning"), 1);
    if (sure != MsgYes)
        return;
    CountSave();
    lbldone->hide();
    // The button stays disabled after the run, whether it finished or stopped; queryUnload reads
    // that as a sign that its question is no longer needed.
    SSCSave->setEnabled(false);
    m_running = true;
    m_zeroed = 0;
    // Dispatching events may destroy this screen. The guarded pointer then turns null, and the
    // loop has to return at once without touching a member.
    QPointer<FRMBLZA> self(this);
    int stoppedAt = 0;
    // Records count from 1, which leaves 0 free in stoppedAt to mean that none failed. An empty
    // file skips the loop, so the division by n is never reached with zero.
    for (int i = 1; i <= n; ++i) {
        // The percentage is that of the account about to be cleared: with 250 accounts, number 5
        // shows 2 and number 250 shows 100.
        Gauge1->setValue(i * 100 / n);
        QApplication::processEvents();
        if (!self)
            return;
        // The first failure ends the run. If account 4 fails, stoppedAt is 4 and m_zeroed is 3,
        // the accounts before it.
        if (runStep(4, [&] { zeroAccount(accounts, i); }) != StepOutcome::Done) {
            stoppedAt = i;
            break;
        }
        ++m_zeroed;
    }
    // Reached after a full run and after a stop alike, so the file is closed before a message can
    // wait on the user.
    syncRecordFile(accounts);
    accounts.close();
    // Must be cleared before the screen is closed below, because queryUnload cancels a close while
    // it is set.
    m_running = false;
    if (stoppedAt > 0) {
        prompts().message(QStringLiteral("Zeroing stopped at account %1: accounts 1 to %2 were zeroed, the others are as they "
                                         "were.\nOpen Zero Accounts again to finish; accounts already zeroed stay as they are.")
                              .arg(stoppedAt)
                              .arg(stoppedAt - 1),
                          MsgButtons::Ok, MsgIcon::Exclamation, QStringLiteral("QEP"));
    } else {
        lbldone->show();
    }
    if (m_quitAfterRun)
        CloseFormToMenu(this);
}

void FRMBLZA::QuitScreen() {
    // A running zeroing is not cut short: the screen leaves when it ends.
    if (m_running) {
        m_quitAfterRun = true;
        return;
    }
    CloseFormToMenu(this);
}

// A close during a run is refused but remembered. Outside a run, only a close by the user can lead
// to the question; other reasons pass straight through.
void FRMBLZA::queryUnload(bool& cancel, int reason) {
    clearToolTipLabel();
    if (m_running) {
        cancel = true;
        m_quitAfterRun = true;
        return;
    }
    if (reason != ReasonUser)
        return;
    if (SSCSave->isEnabled()) {
        // The question never starts the run: only Begin does.
        const int answer = prompts().message(QStringLiteral("Do you wish to save your work?"), MsgButtons::YesNoCancel,
                                             MsgIcon::Question, QStringLiteral("Quillmere"), 0);
        // Yes and Cancel both keep the screen open; only No goes on to leave it.
        if (answer != MsgNo) {
            cancel = true;
            return;
        }
    }
    CloseFormToMenu(this);
}

} // namespace qm
