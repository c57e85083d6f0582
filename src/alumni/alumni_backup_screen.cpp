/*
 * Backs up the alumni file either into a folder or in slices across numbered volumes, depending on
 * whether the picker has a volume chosen. driveRule swaps the visible controls between the two
 * ways, and m_disks follows from the file length and the chosen capacity. start runs the copy on
 * the calling thread; its hooks move the gauge and call placeDisk, which waits in a local event
 * loop for Continue. Since events are handled during a run, m_running bars a second start and
 * m_quit notes a wish to leave, which endRun carries out.
 */
#include "alumni/alumni_backup_screen.h"
#include "alumni/alumni_widgets.h"
#include "alumni/data/alumni_backup.h"
#include "base/qep_error.h"
#include "base/runtime_numbers.h"
#include "platform/prompts.h"
#include "shell/destination_picker.h"
#include "shell/error_screen.h"
#include "shell/globals.h"
#include "shell/screen_registry.h"
#include "shell/screen_services.h"
#include "shell/widget_helpers.h"
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>

namespace qm {

FRMLUBK::FRMLUBK(QWidget* parent) : QepScreen(parent) {
    setObjectName(QStringLiteral("FRMLUBK"));
    setClosePrompt(ClosePrompt::AskSaveQuit);
    auto* g = new QGridLayout(this);
    picker = new DestinationPicker(this, AlumniBackup::defaultFolder());
    LBLSTEPS = namedLabel(this, QStringLiteral("Select the drive and path to which you wish  to copy your alumni file then press Start"),
                          QStringLiteral("LBLSTEPS"));
    Label3 = namedLabel(this, QStringLiteral("Please enter destination path"), QStringLiteral("Label3"));
    lblnodis = namedLabel(this, QStringLiteral("You will need ## formated diskettes"), QStringLiteral("lblnodis"));
    Label1 = namedLabel(this, QStringLiteral("Place disk"), QStringLiteral("Label1"));
    txtdisno = new QLineEdit(QStringLiteral("1"), this);
    txtdisno->setObjectName(QStringLiteral("txtdisno"));
    txtdisno->setMaximumWidth(60);
    Label2 = namedLabel(this, QString(), QStringLiteral("Label2"));
    Label4 = namedLabel(this, QStringLiteral("Disk capacity:"), QStringLiteral("Label4"));
    const char* const caps[] = {"360", "720", "1.42", "1.44"};
    const char* const tips[] = {"Older 5.25 inch disk", "Older 3.5 inch disks (has 0ne small hole in top corner.",
                                "5.25 inch HD disk", "3.5 inch disk (most common), has a hole on each side of top."};
    auto* capacity = new QHBoxLayout;
    capacity->addWidget(Label4);
    for (int i = 0; i < 4; ++i) {
        Option1[std::size_t(i)] = new QRadioButton(QLatin1String(caps[i]), this);
        Option1[std::size_t(i)]->setObjectName(QStringLiteral("Option1"));
        Option1[std::size_t(i)]->setToolTip(QLatin1String(tips[i]));
        capacity->addWidget(Option1[std::size_t(i)]);
        // Capacities are numbered from 1 and the buttons from 0, so the button marked 1.44, at
        // index 3, passes 4.
        connect(Option1[std::size_t(i)], &QRadioButton::clicked, this, [this, i] { capacityChosen(i + 1); });
    }
    // setChecked emits no clicked, so capacityChosen does not run here; m_units has to start at 4
    // to agree with this button.
    Option1[3]->setChecked(true);
    SSCSave = namedButton(this, QStringLiteral("SSCSave"), QStringLiteral("&Start"), QStringLiteral("Click here to begin your backup"));
    SSCQuit = namedButton(this, QStringLiteral("SSCQuit"), QStringLiteral("&Quit"), QStringLiteral("Exits the routine"));
    SSCommand1 = namedButton(this, QStringLiteral("SSCommand1"), QStringLiteral("&Continue"), QStringLiteral("Check disk and click here to continue."));
    SSCommand1->hide();
    Gauge1 = namedGauge(this, QStringLiteral("Gauge1"));
    LBLNotes = namedLabel(this, QStringLiteral("I will now backup your Alumni Notes file"), QStringLiteral("LBLNotes"));
    LBLNotes->hide();
    lbldone = namedLabel(this, QStringLiteral("Your Alumni File has been backed-up"), QStringLiteral("lbldone"));
    lbldone->hide();
    Image1 = makeLogo(this, QStringLiteral("Image1"));
    installLogo(Image1);
    for (QLabel* l : {LBLSTEPS, lblnodis, Label2})
        l->setWordWrap(true);

    g->addWidget(namedLabel(this, QStringLiteral("Backup to Drive:")), 0, 0);
    g->addWidget(picker->Drive1, 0, 1, 1, 3);
    g->addWidget(Label3, 1, 0);
    g->addWidget(picker->txtpath, 1, 1, 1, 2);
    g->addWidget(picker->cmdBrowse, 1, 3);
    g->addWidget(LBLSTEPS, 2, 0, 1, 4);
    g->addWidget(lblnodis, 3, 0, 1, 4);
    g->addWidget(Label1, 4, 0);
    g->addWidget(txtdisno, 4, 1);
    g->addWidget(Label2, 5, 0, 1, 4);
    g->addLayout(capacity, 6, 0, 1, 4);
    g->addWidget(Gauge1, 7, 0, 1, 4);
    g->addWidget(LBLNotes, 8, 0, 1, 4);
    g->addWidget(lbldone, 9, 0, 1, 4);
    g->addWidget(SSCSave, 10, 0);
    g->addWidget(SSCommand1, 10, 1);
    g->addWidget(SSCQuit, 10, 2);
    g->addWidget(Image1, 10, 3, Qt::AlignRight);
    g->setColumnStretch(2, 1);
    resize(620, 360);

    connect(picker, &DestinationPicker::changed, this, [this] { driveRule(); });
    connect(SSCSave, &QPushButton::clicked, this, [this] { start(); });
    connect(SSCQuit, &QPushButton::clicked, this, [this] { quit(); });
    connect(SSCommand1, &QPushButton::clicked, this, [this] { pressContinue(); });
    connect(txtdisno, &QLineEdit::editingFinished, this, [this] {
        // A number past the set is refused and replaced by 1: with 3 disks needed, entering 4
        // brings up the message.
        if (toInt16(numericValue(txtdisno->text())) > m_disks) {
            prompts().message(QStringLiteral("Sorry, you only need") + numberText(m_disks) + QStringLiteral(" disks"), MsgButtons::Ok,
                              MsgIcon::Critical);
            txtdisno->setText(QStringLiteral("1"));
        }
    });
}

// The order matters: the length needs the year, the disk count needs the length, and driveRule
// writes the disk count into its label.
void FRMLUBK::load() {
    ProgramState& s = qep();
    m_year = s.AlumniYearCode.str();
    setWindowTitle(QStringLiteral("QEP - Backup Alumni '") + m_year);
    m_length = AlumniBackup(s.AlumniPath, m_year).alumniLength();
    m_disks = AlumniBackupSlice::disksInSet(m_length, m_units);
    picker->fillVolumes();
    driveRule();
}

// Works from the length read in load, so changing the capacity does not read the file again.
void FRMLUBK::capacityChosen(int units) {
    m_units = units;
    m_disks = AlumniBackupSlice::disksInSet(m_length, m_units);
    driveRule();
}

// Shows one group of controls and hides the other, so it also brings back LBLSTEPS or Gauge1 after
// endRun has hidden both.
void FRMLUBK::driveRule() {
    const bool volume = picker->volumeChosen();
    // The list type is spelled out because pointers to different widget classes give the compiler
    // no common type to deduce.
    for (QWidget* w : std::initializer_list<QWidget*>{lblnodis, Label1, Label2, txtdisno, Label4, Gauge1})
        w->setVisible(volume);
    for (QRadioButton* b : Option1)
        b->setVisible(volume);
    for (QWidget* w : std::initializer_list<QWidget*>{LBLSTEPS, Label3, picker->txtpath, picker->cmdBrowse})
        w->setVisible(!volume);
    if (volume) {
        lblnodis->setText(QStringLiteral("You will need ") + numberText(m_disks) + QStringLiteral(" formated diskettes"));
        Label2->setText(QStringLiteral("in drive ") + picker->volumeName()
                        + QStringLiteral(" (or enter a new disk number to change), then press Start to proceed."));
    }
}

// Only raises the flag; the loop in placeDisk sees it and goes on. The button stays disabled until
// placeDisk needs it for the next disk.
void FRMLUBK::pressContinue() {
    m_continue = true;
    SSCommand1->setEnabled(false);
}

// Returns the root of the volume to write to, or an empty string when the user quits or cancels.
// Disk 1 is not waited for, as pressing Start already says it is in place; its readiness is still
// checked.
QString FRMLUBK::placeDisk(int disk) {
    // The loop below handles events, and the window may be destroyed while it waits. The pointer
    // then turns null, and it is tested first because m_continue and m_quit would be gone with the
    // window.
    QPointer<FRMLUBK> self(this);
    if (disk > 1) {
        // The user swaps the volume, then Continue.
        txtdisno->setText(numberText(disk));
        Label1->show();
        Label2->show();
        // Cleared before the button is enabled, so the press given for the previous disk cannot
        // count for this one.
        m_continue = false;
        SSCommand1->setEnabled(true);
        SSCommand1->show();
        while (self && !m_continue && !m_quit)
            QApplication::processEvents(QEventLoop::WaitForMoreEvents | QEventLoop::AllEvents, 50);
        if (!self || m_quit)
            return {};
        SSCommand1->hide();
    }
    const QString root = picker->volumeRoot();
    // Asks again after each OK until the volume is ready, so only Cancel gets out of the loop
    // without a disk.
    while (!DestinationPicker::volumeReady(root)) {
        const int answer = prompts().message(QStringLiteral("Drive ") + picker->volumeName() + QStringLiteral(" is not ready.\nCheck drive and press OK"),
                                             MsgButtons::OkCancel, MsgIcon::Critical);
        // Cancel goes back to the screen, its files as they were.
        if (answer != MsgOk)
            return {};
    }
    return root;
}

void FRMLUBK::start() {
    if (m_running || !SSCSave->isEnabled())
        return;
    SSCSave->setEnabled(false);
    SSCQuit->setEnabled(false);
    lbldone->hide();
    m_running = true;
    m_quit = false;
    const ProgramState& s = qep();
    AlumniBackup backup(s.AlumniPath, m_year);
    // Stays false if a QepError is thrown or the volume copy ends in any way other than Done;
    // endRun decides by it what the user can do next.
    bool done = false;
    try {
        if (!picker->volumeChosen()) {
            Gauge1->hide();
            backup.toFolder(picker->folder(s.StartFolder));
            done = true;
        } else {
            backup.hooks.step = [this](int disk, int all) {
                // The slices take the gauge up to 90: disk 2 of 3 gives 2 * 90 / 3 = 60. A total
                // of 0 gives 0 and avoids the division.
                Gauge1->setValue(all > 0 ? disk * 90 / all : 0);
                QApplication::processEvents();
                return true;
            };
            backup.hooks.phase = [this](const QString&) {
                LBLNotes->show();
                // Lets the label be painted before the copy goes on and blocks the thread again.
                QApplication::processEvents();
            };
            AlumniBackup::Volumes v;
            v.place = [this](int disk) { return placeDisk(disk); };
            // Only Yes allows the existing file to be replaced; No and Cancel both refuse.
            v.replaceSlice = [this](const QString&) {
                if (prompts().message(QStringLiteral("Should I delete the current Alumni file on drive ") + picker->volumeName(),
                                      MsgButtons::YesNoCancel, MsgIcon::Question) == MsgYes)
                    return true;
                prompts().message(QStringLiteral("you said no"));
                return false;
            };
            done = backup.toVolumes(m_units, v) == AlumniBackup::End::Done;
            LBLNotes->hide();
        }
    } catch (const QepError& e) {
        showErrorScreen(e);
    }
    // Placed after the catch so that a run ended by a QepError also clears m_running; otherwise
    // queryUnload would go on refusing to close.
    endRun(done);
}

// After a success Start stays disabled and the completion label shows. After a stop without
// quitting Start comes back, and driveRule restores the controls hidden just above.
void FRMLUBK::endRun(bool done) {
    m_running = false;
    SSCommand1->hide();
    Gauge1->hide();
    LBLSTEPS->hide();
    lbldone->setVisible(done);
    SSCQuit->setEnabled(true);
    // Stopped before anything was written (Cancel at "not ready"): the screen is as it was.
    if (!done && !m_quit) {
        SSCSave->setEnabled(true);
        driveRule();
    }
    // Comes after m_running is cleared, because queryUnload refuses each close while that flag is
    // set.
    if (m_quit)
        CloseFormToMenu(this);
}

// During a run this only leaves a note: the wait in placeDisk ends on it, and endRun then closes
// the screen.
void FRMLUBK::quit() {
    if (m_running) {
        m_quit = true;
        return;
    }
    CloseFormToMenu(this);
}

// A close during a run is postponed, not lost: it is cancelled now and m_quit makes endRun close
// the screen later. With no run the base class decides.
void FRMLUBK::queryUnload(bool& cancel, int reason) {
    if (m_running) {
        cancel = true;
        m_quit = true;
        return;
    }
    QepScreen::queryUnload(cancel, reason);
}

} // namespace qm
