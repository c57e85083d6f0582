/*
 * Copies the year's billing files one after another to the root of a removable volume or to a
 * chosen folder. Save settles the destination, turns it into a list of copies and works through
 * that list itself, letting the window handle events only between files. m_running and m_quit tie
 * the methods together: while a run is on, Quit and closing the window merely raise m_quit, and
 * Save acts on it at its next check. load has to come before Save, because it sets the year and
 * the tuition or after-school choice from which the list is built.
 */
#include "billing/billing_backup_screen.h"
#include "base/qep_error.h"
#include "billing/data/billing_backup.h"
#include "platform/prompts.h"
#include "shell/destination_picker.h"
#include "shell/globals.h"
#include "shell/screen_services.h"
#include "shell/widget_helpers.h"
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>

namespace qm {

void FRMBLBB::setVolumeCheck(std::function<bool(const QString&)> check) { DestinationPicker::setVolumeCheck(std::move(check)); }

FRMBLBB::FRMBLBB(QWidget* parent) : QepScreen(parent) {
    setObjectName(QStringLiteral("FRMBLBB"));
    auto* g = new QGridLayout(this);
    LBL1 = namedLabel(this, QStringLiteral("Backup to Drive:"), QStringLiteral("LBL1"));
    // The screen's Drive1, txtpath and cmdBrowse are the picker's own widgets under a second name,
    // so reading or hiding them here acts on the picker directly. The second argument is a folder
    // below the user's home.
    m_picker = new DestinationPicker(this, QDir::homePath() + QStringLiteral("/QEP/BAK"));
    Drive1 = m_picker->Drive1;
    txtpath = m_picker->txtpath;
    cmdBrowse = m_picker->cmdBrowse;
    Label3 = namedLabel(this, QStringLiteral("Please enter destination path"), QStringLiteral("Label3"));
    LBLSTEPS = namedLabel(this,
                          QStringLiteral("Select the drive and path to which you wish to copy your billing files then press Save."),
                          QStringLiteral("LBLSTEPS"));
    LBLSTEPS->setWordWrap(true);
    Label2 = namedLabel(this, QStringLiteral("Place disk in drive then press Continue to proceed."), QStringLiteral("Label2"));
    Label2->setWordWrap(true);
    SSCSave = namedButton(this, QStringLiteral("SSCSave"), QStringLiteral("&Save"));
    SSCQuit = namedButton(this, QStringLiteral("SSCQuit"), QStringLiteral("&Quit"));
    Gauge1 = new QProgressBar(this);
    Gauge1->setObjectName(QStringLiteral("Gauge1"));
    Gauge1->setRange(0, 100);
    Gauge1->hide();
    lblfiles = namedLabel(this, QString(), QStringLiteral("lblfiles"));
    lblfiles->setWordWrap(true);
    lblfiles->hide();
    lbldone = namedLabel(this, QStringLiteral("Your Billing Files have been backed-up"), QStringLiteral("lbldone"));
    lbldone->setStyleSheet(QStringLiteral("font-weight: bold;"));
    lbldone->hide();
    QEPPIX = makeLogo(this, QStringLiteral("QEPPIX"));
    installLogo(QEPPIX);

    g->addWidget(LBL1, 0, 0);
    g->addWidget(Drive1, 0, 1, 1, 2);
    g->addWidget(Label3, 1, 0);
    g->addWidget(txtpath, 1, 1);
    g->addWidget(cmdBrowse, 1, 2);
    g->addWidget(LBLSTEPS, 2, 0, 1, 3);
    g->addWidget(Label2, 3, 0, 1, 3);
    g->addWidget(Gauge1, 4, 0, 1, 3);
    g->addWidget(lblfiles, 5, 0, 1, 3);
    g->addWidget(lbldone, 6, 0, 1, 3);
    g->addWidget(SSCSave, 7, 0);
    g->addWidget(SSCQuit, 7, 1, Qt::AlignLeft);
    g->addWidget(QEPPIX, 7, 2, Qt::AlignRight);
    g->setColumnStretch(1, 1);
    resize(600, 280);

    connect(m_picker, &DestinationPicker::changed, this, [this] { driveRule(); });
    connect(SSCSave, &QPushButton::clicked, this, &FRMBLBB::Save);
    connect(SSCQuit, &QPushButton::clicked, this, &FRMBLBB::QuitScreen);
}

void FRMBLBB::addVolume(const QString& name, const QString& root) { m_picker->addVolume(name, root); }

void FRMBLBB::load() {
    ProgramState& s = qep();
    m_year = s.CurrentYearCode;
    // Every option code other than BLBB selects the after-school files; ASBB is not tested for by
    // name.
    m_afterSchool = s.OptionCode.str() != u"BLBB";
    setWindowTitle((m_afterSchool ? QStringLiteral("QEP - Backup After School Finance '") : QStringLiteral("QEP - Backup Finance '"))
                   + m_year);
    m_picker->fillVolumes();
    driveRule();
}

bool FRMBLBB::volumeChosen() const { return m_picker->volumeChosen(); }

// A volume needs no path, so choosing one hides the path box with its label and Browse button. The
// two instruction lines exclude each other and both stay hidden during a run, so a change of
// destination while files are being copied does not bring them back.
void FRMBLBB::driveRule() {
    const bool volume = volumeChosen();
    LBLSTEPS->setVisible(!volume && !m_running);
    Label3->setVisible(!volume);
    txtpath->setVisible(!volume);
    cmdBrowse->setVisible(!volume);
    Label2->setVisible(volume && !m_running);
    if (volume)
        Label2->setText(QStringLiteral("Place disk in drive ") + Drive1->currentText() + QStringLiteral(" then press Start to proceed."));
}

// Also reached after a failed copy, so a full gauge means only that the run is over; m_succeeded
// tells whether it worked.
void FRMBLBB::endRun() {
    m_running = false;
    Gauge1->setValue(100);
    lblfiles->hide();
}

void FRMBLBB::Save() {
    if (m_running)
        return;
    SSCSave->setEnabled(false);
    LBLSTEPS->hide();
    Label2->hide();
    Gauge1->setValue(0);
    Gauge1->show();
    SSCQuit->setEnabled(true);
    // From here a second Save returns at once and Quit only leaves a request. m_quit is cleared as
    // well, so that a request from an earlier run cannot stop this one.
    m_running = true;
    m_succeeded = false;
    m_quit = false;
    const ProgramState& s = qep();
    // The screen may be deleted while events are processed below. This pointer then turns null,
    // and Save must return without touching another member.
    QPointer<FRMBLBB> self(this);

    QVector<BackupCopy> plan;
    // The loop repeats only for a volume that is not ready: OK tests it again, as often as needed,
    // and Cancel leaves the screen. A usable destination breaks out with the plan filled, and a
    // refused one returns.
    for (;;) {
        QString dest;
        if (volumeChosen()) {
            const QString root = m_picker->volumeRoot();
            if (!DestinationPicker::volumeReady(root)) {
                const int answer = prompts().message(QStringLiteral("Drive ") + Drive1->currentText()
                                                         + QStringLiteral(" is not ready.  Check drive and press OK"),
                                                     MsgButtons::OkCancel, MsgIcon::Critical, QStringLiteral("QEP"));
                if (answer == MsgOk)
                    continue;
                // Cleared before closing, because queryUnload refuses to close while a run is on.
                m_running = false;
                CloseFormToMenu(this);
                return;
            }
            dest = root;
        } else {
            dest = m_picker->folder(s.StartFolder);
        }
        plan = backupPlan(m_afterSchool ? BackupKind::AfterSchool : BackupKind::Tuition, s.BillsPath, s.DataPath, m_year, dest);
        // The path box counts only when no volume is chosen. An empty path is caught first, so the
        // user is asked for a folder before the plan is compared with its sources.
        if (txtpath->text().trimmed().isEmpty() && !volumeChosen()) {
            prompts().message(QStringLiteral("Please enter the folder to copy the billing files to."), MsgButtons::Ok,
                              MsgIcon::Exclamation, QStringLiteral("QEP"));
            plan.clear();
        } else if (backupOntoItsSource(plan)) {
            // Copying a folder onto itself is no backup.
            prompts().message(QStringLiteral("The billing files are in that folder already.\nPlease choose another folder for "
                                             "the backup."),
                              MsgButtons::Ok, MsgIcon::Exclamation, QStringLiteral("QEP"));
            plan.clear();
        } else {
            break;
        }
        // Back to the state before Save, so that another folder can be tried. m_running must be
        // false before driveRule, or the instruction line would stay hidden.
        m_running = false;
        Gauge1->hide();
        SSCSave->setEnabled(true);
        driveRule();
        return;
    }
    lblfiles->show();
    for (const BackupCopy& c : plan) {
        Gauge1->setValue(c.gauge);
        // Clicks on Quit arrive here, before the next file is started, so a copy under way is
        // finished first. Files copied before the request are left at the destination.
        QApplication::processEvents();
        if (!self)
            return;
        if (m_quit) {
            m_running = false;
            CloseFormToMenu(this);
            return;
        }
        try {
            // The first file that fails ends the run: the message shows the error number with the
            // plan entry's own line number, the later files are not tried and m_succeeded stays
            // false, whichever button is pressed.
            copyThroughTemporary(c.source, c.destination);
        } catch (const QepError& e) {
            prompts().message(QStringLiteral("Error=") + QString::number(e.number()) + QStringLiteral(" Line=")
                                  + QString::number(c.line) + QStringLiteral("\n") + QDir::toNativeSeparators(c.destination),
                              MsgButtons::OkCancel, MsgIcon::Critical, QStringLiteral("QEP"));
            endRun();
            return;
        }
        lblfiles->setText(c.source + QStringLiteral(" >>> ") + c.destination);
    }
    if (m_afterSchool)
        Gauge1->setValue(90);
    Gauge1->setValue(100);
    QApplication::processEvents();
    if (!self)
        return;
    endRun();
    m_succeeded = true;
    lbldone->show();
    // A Quit that arrived after the last copy comes too late to stop anything: the run counts as
    // successful and the screen then closes.
    if (m_quit)
        CloseFormToMenu(this);
}

void FRMBLBB::QuitScreen() {
    // During a run Quit ends it at the next file and leaves.
    if (m_running) {
        m_quit = true;
        return;
    }
    CloseFormToMenu(this);
}

// Closing the window during a run is refused and turned into the same request as Quit; Save closes
// the screen once it sees it.
void FRMBLBB::queryUnload(bool& cancel, int reason) {
    clearToolTipLabel();
    if (m_running) {
        cancel = true;
        m_quit = true;
        return;
    }
    if (reason == ReasonUser)
        CloseFormToMenu(this);
}

} // namespace qm
