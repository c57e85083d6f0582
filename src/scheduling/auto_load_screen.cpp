/*
 * Chains the schedule reset and the three placement passes into one run. run shows each step's own
 * screen, starts it and checks how it ended; a step that fails or is cancelled sends control to
 * stopChain, which brings this screen back with the reason. When the last pass is through,
 * handOver is queued to close the remaining screens and open manual entry. The steps share the
 * output device, the output file name and the PrintAborted flag, and m_steps records the screens
 * driven.
 */
#include "scheduling/auto_load_screen.h"
#include "shell/checked_entry.h"
#include "base/open_files.h"
#include "output/output_layer.h"
#include "platform/prompts.h"
#include "scheduling/placement_pass_screens.h"
#include "scheduling/schedule_reset_screens.h"
#include "shell/globals.h"
#include "shell/screen_registry.h"
#include "shell/readable_colours.h"
#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <optional>

namespace qm {

FRMSLAL::FRMSLAL()
    : SchedulerPrintScreen({QStringLiteral("FRMSLAL"), QStringLiteral("SLAL"), QStringLiteral("QEP - Auto Load '"), Kind::AutoLoad}) {
    auto* panel = new QWidget(this);
    auto* grid = new QGridLayout(panel);
    Label1 = new QLabel(QStringLiteral("This routine will automatically load your schedule by:\n\n"
                                       "1.  Resetting all but manually entered sections.\n"
                                       "2.  Executing the Singleton Pass.\n"
                                       "3.  Executing the Multi-sectioned Pass.\n"
                                       "4.  Executing the Final Pass.\n"
                                       "5.  It will then leave you in the Manual Entry Routine."),
                        panel);
    Label1->setObjectName(QStringLiteral("Label1"));
    grid->addWidget(Label1, 0, 0, 1, 2);
    auto* yearLabel = new QLabel(QStringLiteral("To schedule a specific year, enter it here"), panel);
    txtyr = new QLineEdit(panel);
    txtyr->setObjectName(QStringLiteral("txtyr"));
    txtyr->setFixedWidth(40);
    // Each pass reads it as a grade number: letters would read as 0, every grade.
    checkEntryOn(txtyr, EntryCheck::whole(0, 99, QStringLiteral("Year")));
    grid->addWidget(yearLabel, 1, 0);
    grid->addWidget(txtyr, 1, 1);
    CHKPause = new QCheckBox(QStringLiteral("Pause between routines"), panel);
    CHKPause->setObjectName(QStringLiteral("CHKPause"));
    grid->addWidget(CHKPause, 2, 0, 1, 2);
    lblstate = new QLabel(panel);
    lblstate->setObjectName(QStringLiteral("lblstate"));
    lblstate->setStyleSheet(readableTextStyle(lblstate, Qt::red) + QStringLiteral(" font-weight: bold;"));
    lblstate->hide();
    grid->addWidget(lblstate, 3, 0, 1, 2);
    panelArea()->insertWidget(0, panel);
    resize(600, 360);
}

void FRMSLAL::openScreen() {
    if (QWidget* menu = ScreenRegistry::find(QStringLiteral("FRMQEP")))
        menu->hide();
}

// Events are handled first so that the finished step's screen can catch up before the message
// holds the run.
void FRMSLAL::pause() {
    QApplication::processEvents();
    if (CHKPause->isChecked())
        prompts().message(QStringLiteral("Click OK to continue."), MsgButtons::Ok, MsgIcon::Information, QStringLiteral("QEP"));
}

void FRMSLAL::stopChain(const QString& lastForm) {
    // Cancelled or failed: the step's screen goes, this one says so and can be left.
    lblstate->setText(qep().PrintAborted == -1 ? QStringLiteral("Auto Load cancelled.")
                                               : QStringLiteral("Auto Load stopped before its end."));
    lblstate->show();
    // This is the one step screen still loaded, as run unloads the previous one before it goes on.
    ScreenRegistry::unload(lastForm);
    show();
}

void FRMSLAL::run() {
    // Cleared at the start, so a second run after a stop lists only its own screens.
    m_steps.clear();
    lblstate->hide();
    auto* reset = qobject_cast<ScheduleResetScreen*>(ScreenRegistry::show(QStringLiteral("FRMSLRM")));
    if (!reset)
        return;
    m_steps << QStringLiteral("FRMSLRM");
    reset->cmdmmst->setFocus();
    reset->CMDMMTER->setEnabled(false);
    const bool resetDone = reset->begin();
    QApplication::processEvents();
    if (!resetDone || qep().PrintAborted == -1) {
        stopChain(QStringLiteral("FRMSLRM"));
        return;
    }
    pause();
    // The passes print into the file named here, each after the one before, without asking
    // about a file this run opened itself.
    std::optional<SharedOutputFile> ownFile;
    // Held until run returns, so it covers all three passes; for another output device it stays
    // empty.
    if (printerflag == DeviceTextFile && outputRunActive())
        ownFile.emplace(outputState().OutputFileName);
    QString previous = QStringLiteral("FRMSLRM");
    for (const QString& form : {QStringLiteral("FRMSLSP"), QStringLiteral("FRMSLMP"), QStringLiteral("FRMSLFP")}) {
        auto* pass = qobject_cast<PlacementPassScreen*>(ScreenRegistry::show(form));
        // The previous screen goes even when the new one could not be shown, so stopChain has just
        // one form to clear.
        ScreenRegistry::unload(previous);
        previous = form;
        if (!pass) {
            stopChain(form);
            return;
        }
        m_steps << form;
        // click sends the button's signals as a user's choice would; printerflag serves as the
        // index of the device's button.
        pass->optprint[std::size_t(printerflag)]->click();
        pass->TXTFNAME->setText(TXTFNAME->text());
        pass->cmdprint->setFocus();
        // The pass must stay loaded until runCompleted has been read, so its exit button is
        // disabled while it is driven.
        pass->cmdexit->setEnabled(false);
        pass->print();
        QApplication::processEvents();
        // The chain goes on only if the pass reached its end; after a stop the later passes are
        // not tried.
        if (!pass->runCompleted()) {
            stopChain(form);
            return;
        }
        pause();
    }
    // The hand-over runs once this run has returned and closed its output.
    QTimer::singleShot(0, this, [this] { handOver(); });
}

// Runs from the event loop after run has returned. The option code is set before FRMSTMA is shown,
// so it is already in place when that screen opens. This screen closes last because the function
// still uses its members.
void FRMSLAL::handOver() {
    ScreenRegistry::unload(QStringLiteral("FRMSLFP"));
    if (screenWindowLoaded())
        ScreenRegistry::unload(QStringLiteral("FRMSCR"));
    QApplication::processEvents();
    open_files::closeAll();
    qep().OptionCode = QStringLiteral("SLME");
    ScreenRegistry::show(QStringLiteral("FRMSTMA"));
    m_steps << QStringLiteral("FRMSTMA");
    closeFromCode();
}

} // namespace qm
