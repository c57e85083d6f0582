/*
 * Adapts the general print screen to the scheduler's tools, placement passes and auto load.
 * Opening reads the year and week shape before the derived screen's own steps; a run then clears
 * the completed flag, executes the derived run() and sets the flag only if neither an error nor a
 * cancel ended it. Tools report errors through the output layer and close the files afterwards,
 * while the other kinds use the error screen and block leaving meanwhile. The global PrintAborted
 * value, -1 for cancelled, links the Cancel button to the loops.
 */
#include "scheduling/scheduler_print_screen.h"
#include "base/open_files.h"
#include "base/qep_error.h"
#include "base/runtime_numbers.h"
#include "output/output_layer.h"
#include "shell/error_screen.h"
#include "shell/globals.h"
#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace qm {

// Static because its result feeds the base constructor, before m_setup exists.
PrintScreenFrame::Config SchedulerPrintScreen::frameConfig(const Setup& setup) {
    Config c;
    c.caption = setup.captionText;
    c.hasRangePanel = false;
    c.printCaption = QStringLiteral("&Start");
    c.deviceCaptions = {QStringLiteral("preview screen"),
                        setup.kind == Kind::Tool ? QStringLiteral("scrollable screen") : QStringLiteral("screen"),
                        QStringLiteral("paper"), QStringLiteral("file"), QStringLiteral("WORD")};
    c.progressWord = QStringLiteral("Processing");
    c.printAgainAfterRun = false;
    c.disablePrintWhileRunning = true;
    c.fontsInFileMenu = !setup.fontsMenuOfItsOwn;
    c.clearWindowsOnLoad = !setup.keepsLogOnOpen;
    return c;
}

SchedulerPrintScreen::SchedulerPrintScreen(const Setup& setup, QWidget* parent)
    : PrintScreenFrame(frameConfig(setup), parent), m_setup(setup) {
    setObjectName(setup.form);
    lblprnum->setText(QStringLiteral("Processing #"));
    // For the auto load both pointers stay null, so code shared by the kinds must test them before
    // use.
    if (setup.kind != Kind::AutoLoad) {
        Gauge1 = new QProgressBar(this);
        Gauge1->setObjectName(QStringLiteral("Gauge1"));
        Gauge1->setRange(0, 100);
        Gauge1->setValue(0);
        lbldone = new QLabel(setup.kind == Kind::Tool ? QStringLiteral("Done") : QString(), this);
        lbldone->setObjectName(QStringLiteral("lbldone"));
        lbldone->setAlignment(Qt::AlignCenter);
        lbldone->hide();
        panelArea()->addWidget(Gauge1);
        panelArea()->addWidget(lbldone);
    }
}

// Compares the current option code at each call, so the answer can change while the screen exists.
bool SchedulerPrintScreen::drivenByAutoLoad() const { return qep().OptionCode.str() != m_setup.optionCode; }

void SchedulerPrintScreen::setUp() {
    ProgramState& s = qep();
    // A driven screen without the flag skips this and keeps the year code it had, which is empty
    // if none was ever set.
    if (!drivenByAutoLoad() || m_setup.captionWhateverTheCode) {
        m_yearCode = s.SchedulingYearCode.str();
        setWindowTitle(m_setup.captionText + m_yearCode);
    }
    // Only tools read the week's shape; for the other kinds both values stay 0.
    if (m_setup.kind == Kind::Tool) {
        m_days = toInt16(numericValue(s.item(22)));
        m_periods = toInt16(numericValue(s.item(23)));
    }
    openScreen();
}

void SchedulerPrintScreen::beforeOutput() {
    // Cleared before the output opens, so a run that fails early cannot pass for the previous
    // one's success.
    m_completed = false;
    if (m_setup.kind == Kind::Tool && lbldone)
        lbldone->hide();
}

void SchedulerPrintScreen::runReport() {
    if (m_setup.kind != Kind::Tool) {
        // Leaving mid-run would close the files under the run: Exit waits for its end.
        const bool exitWas = cmdexit->isEnabled();
        cmdexit->setEnabled(false);
        if (mnuend)
            mnuend->setEnabled(false);
        try {
            run();
            // A cancelled run() returns normally, so the flag has to be checked to tell it from a
            // finished one.
            m_completed = qep().PrintAborted != -1;
        } catch (const QepError& e) {
            m_completed = false;
            if (!e.fileName().isEmpty())
                qep().CurrentFileName = e.fileName();
            showErrorScreen(e);
        }
        cmdexit->setEnabled(exitWas);
        if (mnuend)
            mnuend->setEnabled(true);
        return;
    }
    // A tool's run ends at its first error: the message names what failed, the output closes
    // without claiming a printout, and the done label stays hidden. Cancel ends it quietly.
    try {
        run();
        m_completed = qep().PrintAborted != -1;
    } catch (const QepError& e) {
        m_completed = false;
        // Falls back to the standard text for the number, then adds the file name. An oversized
        // course list in year 24 reads "More than 200 courses: QEPCL.L24".
        const QString what = e.description().isEmpty() ? QepError::standardDescription(e.number()) : e.description();
        FatalOutputError(QepError(e.number(), e.fileName(), e.fileName().isEmpty() ? what : what + QStringLiteral(": ") + e.fileName()));
    } catch (const ReportAbandoned&) {
        m_completed = false;
    }
    if (m_completed && lbldone)
        lbldone->show();
    // Reached after success, error and cancel alike, so a tool's files do not stay open between
    // runs.
    open_files::closeAll();
}

// The cancel test comes first, so the number of a pass that will not run is never shown.
bool SchedulerPrintScreen::beginLoopPass(int n) {
    if (qep().PrintAborted == -1)
        return false;
    showProgress(n);
    return true;
}

void SchedulerPrintScreen::showGauge(double percent) {
    if (!Gauge1)
        return;
    // Fractions are cut off, not rounded: 99.9 shows as 99, and the bar fills only at a full 100.
    const int p = percent < 0 ? 0 : percent > 100 ? 100 : int(percent);
    Gauge1->setValue(p);
    // Delivers waiting clicks, so a Cancel pressed during a pass can take effect at the next
    // beginLoopPass().
    QApplication::processEvents();
}

void SchedulerPrintScreen::exitScreen() {
    // Tools are exempt here and go on to the frame's own exit handling even while printing.
    if (m_setup.kind != Kind::Tool && printing())
        return;
    // A pass that the auto load drives closes its files and unloads itself; the auto load
    // decides what shows next.
    if (m_setup.kind == Kind::Pass && drivenByAutoLoad()) {
        open_files::closeAll();
        closeFromCode();
        return;
    }
    PrintScreenFrame::exitScreen();
}

} // namespace qm
