/*
 * Runs three long jobs on an alumni year's files: FRMALUTS turns records into capitals or moves
 * them to the next year, depending on the option code, and FRMLUPS packs and sorts them. Both
 * screens read the record count and ask first, then run the job with hooks that move a gauge and
 * process events. Because clicks and closes can therefore arrive in mid-run, m_running holds them
 * off and m_leaveAfter remembers a wish to leave, which is carried out once the run has returned.
 */
#include "alumni/alumni_year_screens.h"
#include "alumni/alumni_widgets.h"
#include "alumni/data/alumni_file_check.h"
#include "alumni/data/alumni_pack_sort.h"
#include "alumni/data/alumni_store.h"
#include "alumni/data/alumni_year.h"
#include "base/file_names.h"
#include "base/open_files.h"
#include "base/qep_error.h"
#include "base/text_file.h"
#include "platform/prompts.h"
#include "shell/error_screen.h"
#include "shell/globals.h"
#include "shell/id_file.h"
#include "shell/screen_registry.h"
#include "shell/screen_services.h"
#include "shell/widget_helpers.h"
#include "shell/readable_colours.h"
#include <QCoreApplication>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace qm {

namespace {
// Progress of a run: the gauge moves and the window stays live.
AlumniRunHooks gaugeHooks(QProgressBar* gauge) {
    AlumniRunHooks h;
    h.step = [gauge](int done, int all) {
        // A total of 0 or less gives 0 instead of a division by zero, and the fraction is cut off:
        // 1 of 3 shows 33. The 64-bit product matters once done reaches 21,474,837, where done *
        // 100 no longer fits a 32-bit int.
        gauge->setValue(all > 0 ? int(qint64(done) * 100 / all) : 0);
        // Lets the window repaint, but also delivers clicks and close requests during the run,
        // which is why the screens test m_running.
        QCoreApplication::processEvents();
        return true;
    };
    return h;
}

// A step given up on the error screen ends the run where it stands.
struct RunGivenUp {};
// Runs each piece of work through runStep. When the outcome is Left, the exception unwinds the
// whole run back to begin, which catches it apart from QepError; after any other outcome the guard
// returns normally.
void guardedByErrorScreen(AlumniRunHooks& h) {
    h.guard = [](const std::function<void()>& work) {
        if (runStep(1, work) == StepOutcome::Left)
            throw RunGivenUp{};
    };
}

const QString kQepTitle = QStringLiteral("QEP");
} // namespace

// ---- Capitals and move year -----------------------------------------------------------------

FRMALUTS::FRMALUTS(QWidget* parent) : QepScreen(parent) {
    setObjectName(QStringLiteral("FRMALUTS"));
    setClosePrompt(ClosePrompt::AskSaveQuit);
    auto* root = new QHBoxLayout(this);
    Image1 = makeLogo(this, QStringLiteral("Image1"));
    installLogo(Image1);
    root->addWidget(Image1, 0, Qt::AlignTop);
    auto* v = new QVBoxLayout;
    root->addLayout(v, 1);
    // One form serves two options, so both this text and the warning for the move are created
    // here; load shows the one that fits.
    lbldirect = namedLabel(this, QStringLiteral("This routine will convert your alumni records to all capitals except for your notes and status entries."), QStringLiteral("lbldirect"));
    lblwarn = namedLabel(this, QStringLiteral("CAUTION!!! This routine is irreversible.  Running it will move your data up one year.  Continue only if you are totally finished with last year's drive.  You should first back-up the current alumni data (use the BK option.)  This routine must not be stopped!!!!  It must be allowed to update all records."), QStringLiteral("lblwarn"));
    lbldone = namedLabel(this, QString(), QStringLiteral("lbldone"));
    for (QLabel* l : {lbldirect, lblwarn, lbldone}) {
        l->setWordWrap(true);
        v->addWidget(l);
    }
    lblwarn->setStyleSheet(readableTextStyle(lblwarn, Qt::red));
    lbldone->hide();
    Gauge1 = namedGauge(this, QStringLiteral("Gauge1"));
    v->addWidget(Gauge1);
    auto* buttons = new QHBoxLayout;
    sscsave = namedButton(this, QStringLiteral("sscsave"), QStringLiteral("&Begin"));
    sscquit = namedButton(this, QStringLiteral("sscquit"), QStringLiteral("&Quit"));
    buttons->addWidget(sscsave);
    buttons->addWidget(sscquit);
    buttons->addStretch();
    v->addLayout(buttons);
    setMinimumWidth(520);
    connect(sscsave, &QPushButton::clicked, this, [this] { begin(); });
    connect(sscquit, &QPushButton::clicked, this, [this] { quit(); });
}

void FRMALUTS::load() {
    ProgramState& s = qep();
    m_year = s.AlumniYearCode.str();
    const bool move = s.OptionCode == u"LUMY";
    setWindowTitle(move ? QStringLiteral("QEP - Alumni Utility - Move Year '") + m_year + QStringLiteral(" to '")
                              + AlumniYearMove::nextYear(m_year)
                        : QStringLiteral("QEP - Alumni Utility - Fix Caps '") + m_year);
    lblwarn->setVisible(move);
    lbldirect->setVisible(!move);
    open_files::closeAll();
    // Enter presses the focused button: the screen must not open with the run under it.
    sscquit->setFocus();
}

// Checks the files, counts the records and asks; begin goes on only when this returns true. A
// QepError is shown here and counts as a refusal.
bool FRMALUTS::sureToRun() {
    const ProgramState& s = qep();
    int n = 0;
    // The step of the run that uses the file: the alumni file is opened at 2, the notes are
    // copied at 8.
    int step = 2;
    try {
        // The move takes both files of the year: either damaged is named before the question.
        if (s.OptionCode == u"LUMY") {
            checkAlumniFile(AlumnusRecord::fileName(s.AlumniPath, m_year), AlumniFileKind::Alumni);
            step = 8;
            checkAlumniFile(AlumniNote::fileName(s.AlumniPath, m_year), AlumniFileKind::Notes);
            // Back to 2, since the count below concerns the alumni file again and a failure there
            // must not be blamed on the notes.
            step = 2;
        }
        n = AlumniFiles(s.AlumniPath, m_year).count();
    } catch (QepError& e) {
        // A damaged file is named before anything is asked.
        showErrorScreen(e.atStep(step));
        return false;
    }
    // The count is filled in first, then both years in one call. With 350 records %1 becomes 350,
    // and the call with two arguments fills %2 and %3 together, so the text of the first year is
    // not itself searched for placeholders.
    const QString text =
        s.OptionCode == u"LUMY"
            ? QStringLiteral("Move the %1 alumni of '%2 to the alumni year '%3?  This year's payments are archived and every "
                             "pledge is removed.  This cannot be undone.")
                  .arg(n)
                  .arg(m_year, AlumniYearMove::nextYear(m_year))
            : QStringLiteral("Turn all %1 alumni records of '%2 into capitals?  This cannot be undone.").arg(n).arg(m_year);
    return prompts().message(text, MsgButtons::YesNo, MsgIcon::Exclamation, kQepTitle, 1) == MsgYes;
}

void FRMALUTS::begin() {
    if (m_running || !sscsave->isEnabled() || !sureToRun())
        return;
    CountSave();
    // The buttons go off and m_running goes on before the run, because the gauge hook processes
    // events and a click on Begin could otherwise start a second run inside the first.
    sscsave->setEnabled(false);
    sscquit->setEnabled(false);
    m_running = true;
    // RunGivenUp is swallowed because the user has already been through the error screen, while a
    // QepError that gets this far still has to be shown. Both continue below, as success does,
    // where the buttons are restored.
    try {
        if (qep().OptionCode == u"LUMY")
            moveYear();
        else
            fixCaps();
    } catch (const RunGivenUp&) {
    } catch (const QepError& e) {
        showErrorScreen(e);
    }
    m_running = false;
    sscquit->setEnabled(true);
    // A run that did not finish changed nothing: it may be begun again.
    sscsave->setEnabled(!m_done);
    // The zero timer puts quit off until control is back in the event loop, so the form is not
    // closed while begin is still on the stack.
    if (m_leaveAfter)
        QTimer::singleShot(0, this, [this] { quit(); });
}

void FRMALUTS::fixCaps() {
    AlumniFixCaps caps(qep().AlumniPath, m_year);
    // This assignment replaces the whole set of hooks, so the guard must be added after it or it
    // would be lost. Further down, m_done is reached only when run returns without throwing.
    caps.hooks = gaugeHooks(Gauge1);
    guardedByErrorScreen(caps.hooks);
    caps.run();
    lbldone->setText(QStringLiteral("Your Caps Have Been Fixed"));
    lbldone->show();
    m_done = true;
}

// Asks before replacing an existing next year, prepares the new ID file contents, runs the move
// and only then changes the program's own state. The early returns leave m_done false, so begin
// enables its button again.
void FRMALUTS::moveYear() {
    ProgramState& s = qep();
    AlumniYearMove move(s.AlumniPath, m_year);
    if (move.nextYearExists()) {
        const int answer = prompts().message(QStringLiteral("The alumni file for ") + move.next()
                                                 + QStringLiteral(" already exists. Click OK only if you wish to destroy it with a new copy. [You can examine the contents by editing the ID file.]"),
                                             MsgButtons::OkCancel, MsgIcon::None, kQepTitle, MsgCancel);
        if (answer != MsgOk) {
            prompts().message(QStringLiteral("Routine aborted"), MsgButtons::Ok, MsgIcon::None, kQepTitle);
            open_files::closeAll();
            return;
        }
    }
    // The ID file in use as it stands (the sample school's own while the program runs on it),
    // item 9 naming the new year; items it lacks keep their values.
    IdItemArray items = s.IdItems;
    const QString idName = idFileInUse();
    // Failing to read the ID file does not stop the move: items then keeps the values copied from
    // the program state.
    try {
        const IdFileContents read = readIdFile(idName);
        // Items count from 1, so with 5 lines read items 1 to 5 come from the file and 6 onwards
        // stay as they were in memory.
        for (int n = 1; n <= read.linesRead; ++n)
            items[std::size_t(n)] = read.items[std::size_t(n)];
    } catch (const QepError&) {
    }
    // Must follow the loop, which could otherwise put the file's old year back into item 9.
    items[9] = move.next();
    move.hooks = gaugeHooks(Gauge1);
    const AlumniYearMove::Outcome out = move.run(resolveFileName(idName), idFileBytes(items));
    // run reports this case by its return value, not by an exception, and tooWide is the number of
    // the alumnus concerned. Returning here keeps the ID items and the year in memory on the old
    // year.
    if (out.tooWide > 0) {
        prompts().message(QStringLiteral("The earlier giving of alumnus ") + QString::number(out.tooWide)
                              + QStringLiteral(" no longer fits its six characters.  Nothing has been written: the alumni year is still '")
                              + m_year + QStringLiteral("."),
                          MsgButtons::Ok, MsgIcon::Critical, kQepTitle);
        return;
    }
    // The program switches to the new year only after the run has succeeded. m_year keeps the old
    // one, but m_done now makes begin leave its button disabled, so the same form does not move
    // the year twice.
    s.IdItems = items;
    s.AlumniYearCode = move.next();
    lbldone->setText(QStringLiteral("Your Alumni year has been moved."));
    lbldone->show();
    m_done = true;
}

void FRMALUTS::quit() {
    if (m_running) {
        m_leaveAfter = true;
        return;
    }
    CloseFormToMenu(this);
}

void FRMALUTS::queryUnload(bool& cancel, int reason) {
    // The run must be let finish: the close waits for it.
    if (m_running) {
        cancel = true;
        m_leaveAfter = true;
        return;
    }
    QepScreen::queryUnload(cancel, reason);
}

// ---- Pack and sort --------------------------------------------------------------------------

FRMLUPS::FRMLUPS(QWidget* parent) : QepScreen(parent) {
    setObjectName(QStringLiteral("FRMLUPS"));
    auto* root = new QHBoxLayout(this);
    Image1 = makeLogo(this, QStringLiteral("Image1"));
    installLogo(Image1);
    root->addWidget(Image1, 0, Qt::AlignTop);
    auto* v = new QVBoxLayout;
    root->addLayout(v, 1);
    lblwarn = namedLabel(this, QStringLiteral("CAUTION:  Pack and Sort will reorder your master ALUMNI file.  As a result, records without codes will be deleted and the remaining data will be sorted in code order.  Thus, ALUMNI NUMBERS WILL BE CHANGED.  Once this routine has been completed, you must create new alpha, crossreference and zip code lists.  At the end of this routine then alpha and zip code lists will be destroyed and the crossreferences will be wrong."), QStringLiteral("lblwarn"));
    lblwarn->setWordWrap(true);
    lblwarn->setStyleSheet(readableTextStyle(lblwarn, Qt::red));
    v->addWidget(lblwarn);
    lblbt = namedLabel(this, QString(), QStringLiteral("lblbt"));
    Gauge1 = namedGauge(this, QStringLiteral("Gauge1"));
    lbltp = namedLabel(this, QString(), QStringLiteral("lbltp"));
    Gauge2 = namedGauge(this, QStringLiteral("Gauge2"));
    lbldone = namedLabel(this, QStringLiteral("Your Alumni records have been packed and sorted."), QStringLiteral("lbldone"));
    for (QWidget* w : std::initializer_list<QWidget*>{lblbt, Gauge1, lbltp, Gauge2, lbldone})
        v->addWidget(w);
    auto* buttons = new QHBoxLayout;
    cmdmmst = namedButton(this, QStringLiteral("cmdmmst"), QStringLiteral("&Start"));
    CMDMMTER = namedButton(this, QStringLiteral("CMDMMTER"), QStringLiteral("&Quit"));
    buttons->addWidget(cmdmmst);
    buttons->addWidget(CMDMMTER);
    buttons->addStretch();
    v->addLayout(buttons);
    setMinimumWidth(520);
    connect(cmdmmst, &QPushButton::clicked, this, [this] { start(); });
    connect(CMDMMTER, &QPushButton::clicked, this, [this] { quit(); });
}

void FRMLUPS::load() {
    ProgramState& s = qep();
    if (s.OptionCode == u"LUPS") {
        m_year = s.AlumniYearCode.str();
        setWindowTitle(QStringLiteral("QEP - Alumni - Pack and Sort '") + m_year);
    }
    open_files::closeAll();
    lblwarn->show();
    showRunning(false);
    lbldone->hide();
    cmdmmst->setEnabled(true);
    CMDMMTER->setFocus();
}

// Covers only what belongs to a run in progress; lblwarn and lbldone are switched by the callers,
// since they appear before and after it.
void FRMLUPS::showRunning(bool on) {
    for (QWidget* w : std::initializer_list<QWidget*>{lblbt, Gauge1, lbltp, Gauge2})
        w->setVisible(on);
}

// Works through the count, the confirming question and the check for an old file before run.
// Whichever of them fails or is declined ends the method before the sort begins.
void FRMLUPS::start() {
    if (m_running || !cmdmmst->isEnabled())
        return;
    cmdmmst->setEnabled(false);
    ProgramState& s = qep();
    AlumniPackSort pack(s.AlumniPath, m_year);
    // An empty alumni path is replaced by "." before it is resolved, so the messages can still
    // name a full folder.
    const QString folder = QDir::toNativeSeparators(QDir(resolveFileName(s.AlumniPath.isEmpty() ? QStringLiteral(".") : s.AlumniPath)).absolutePath());
    int n = 0;
    try {
        n = pack.count();
    } catch (const QepError& e) {
        // A damaged file is named before anything is asked.
        showErrorScreen(e);
        open_files::closeAll();
        return;
    }
    if (n == 0) {
        prompts().message(QStringLiteral("The alumni file ALUMNI.L") + m_year + QStringLiteral(" holds no records.  There is nothing to pack and sort."),
                          MsgButtons::Ok, MsgIcon::Information, kQepTitle);
        quit();
        return;
    }
    if (prompts().message(QStringLiteral("Pack and sort the %1 records of ALUMNI.L%2?  Records without a code are dropped, every "
                                         "alumnus gets a new number and the alpha and zip code lists must be made again.  "
                                         "This cannot be undone.")
                              .arg(n)
                              .arg(m_year),
                          MsgButtons::YesNo, MsgIcon::Exclamation, kQepTitle, 1)
        != MsgYes) {
        cmdmmst->setEnabled(true);
        open_files::closeAll();
        return;
    }
    if (pack.oldFileExists()) {
        const int answer = prompts().message(QStringLiteral("The file ALUMNI.OLD exists in directory ") + folder + QStringLiteral(".\n")
                                                 + QStringLiteral("It must be deleted before you can continue.\nShould I delete it (YN)"),
                                             MsgButtons::YesNo, MsgIcon::Question, kQepTitle);
        if (answer != MsgYes) {
            open_files::closeAll();
            return;
        }
    }
    showRunning(true);
    lblwarn->hide();
    // Set before run, whose hooks process events: from here on quit and queryUnload only note the
    // wish to leave.
    m_running = true;
    bool done = false;
    pack.hooks = gaugeHooks(Gauge1);
    pack.hooks.phase = [this](const QString& text) {
        lblbt->setText(text);
        QCoreApplication::processEvents();
    };
    lblbt->setText(QStringLiteral("analyzing data"));
    try {
        pack.run();
        done = true;
    } catch (const QepError& e) {
        // A full disk gets its own message with the space needed, 256 bytes a record: 1,200
        // records give 307,200. The 64-bit product avoids overflow from 8,388,608 records on.
        if (e.number() == err::DiskFull) {
            prompts().message(QStringLiteral("YOU MUST HAVE ") + QString::number(qint64(n) * 256)
                                  + QStringLiteral(" BYTES OF AVAILABLE DISK SPACE TO RUN THIS ROUTINE."),
                              MsgButtons::Ok, MsgIcon::None, kQepTitle);
        } else {
            showErrorScreen(e);
        }
    }
    m_running = false;
    showRunning(false);
    if (done) {
        lbldone->show();
        // Lets the closing text be painted before the message box opens.
        QCoreApplication::processEvents();
        const int answer = prompts().message(
            QStringLiteral("Pack & Sort has completed its work.  Your original file has been saved as 'ALUMNI.OLD'.  If you do not have a "
                           "recent backup, please back up 'ALUMNI.OLD' to\ndisk and delete it from ")
                + folder + QStringLiteral(".\nPlease run the CA, CX and CZ routines to create new alpha, crossreference and\nzip code lists.   I will now destroy the alpha and zip code files."),
            MsgButtons::OkCancel, MsgIcon::Information, kQepTitle);
        // OK removes the alpha and zip code lists; any other answer keeps them, although they
        // still go by the alumni numbers from before the sort.
        if (answer == MsgOk)
            pack.removeLists();
        else
            prompts().message(QStringLiteral("files not killed"), MsgButtons::Ok, MsgIcon::None, kQepTitle);
    }
    if (m_leaveAfter)
        QTimer::singleShot(0, this, [this] { quit(); });
}

void FRMLUPS::quit() {
    if (m_running) {
        m_leaveAfter = true;
        return;
    }
    CloseFormToMenu(this);
}

// Two cases cancel the close: a run in progress, whatever the reason given, and a close by the
// user, which is sent through quit to the menu. Other closes follow the base class.
void FRMLUPS::queryUnload(bool& cancel, int reason) {
    if (m_running) {
        cancel = true;
        m_leaveAfter = true;
        return;
    }
    if (reason == ReasonUser) {
        cancel = true;
        quit();
        return;
    }
    QepScreen::queryUnload(cancel, reason);
}

// The names are the keys under which the screens are registered. Each factory call makes a new
// form without a parent, so whoever calls it has to take ownership.
void registerAlumniYearScreens() {
    ScreenRegistry::add(QStringLiteral("FRMALUTS"), [] { return new FRMALUTS; });
    ScreenRegistry::add(QStringLiteral("FRMLUPS"), [] { return new FRMLUPS; });
}

} // namespace qm
