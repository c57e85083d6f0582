/*
 * Runs four batch jobs on a year's alumni from screens with one base: the alphabetic list, the
 * cross-references, the zip code list, and the listing or resetting of status codes. A Kind holds
 * each screen's captions and switches; setUp prepares the screen, and runReport wraps its own work
 * method. The job objects do the work and report back through the hooks made by runHooks. A reset
 * of status codes goes another way: readyToPrint runs it through runWithoutOutput. Setting
 * PrintAborted to -1 asks a job to stop at its next step, and an exit asked for during a run waits
 * until the run has returned.
 */
#include "alumni/alumni_list_screens.h"
#include "alumni/alumni_widgets.h"
#include "alumni/data/alpha_build.h"
#include "alumni/data/cross_references.h"
#include "alumni/data/status_codes.h"
#include "alumni/data/zip_list.h"
#include "base/file_names.h"
#include "base/open_files.h"
#include "base/qep_error.h"
#include "base/runtime_numbers.h"
#include "codelists/data/code_list_file.h"
#include "output/output_layer.h"
#include "output/print_range.h"
#include "platform/prompts.h"
#include "shell/checked_entry.h"
#include "shell/error_screen.h"
#include "shell/globals.h"
#include "shell/screen_registry.h"
#include <QApplication>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

namespace qm {

namespace {
// Hands back the pointer it was given, with its own type, so that a widget can be created, named
// and stored or added in one expression.
template <class W>
W* named(W* w, const QString& name) {
    w->setObjectName(name);
    return w;
}

// A free function, because the base class needs its Config before m_kind or any other member of
// the screen exists.
PrintScreenFrame::Config frameFor(const AlumniListScreen::Kind& k) {
    PrintScreenFrame::Config c;
    c.caption = k.title;
    c.hasRangePanel = false;
    c.printCaption = QStringLiteral("&Start");
    c.deviceCaptions = {QStringLiteral("preview screen"), QStringLiteral("screen"), QStringLiteral("paper"), QStringLiteral("file"),
                        k.wordCaption};
    c.progressWord = QStringLiteral("Processing");
    c.disablePrintWhileRunning = true;
    c.printAgainAfterRun = k.startAgain;
    return c;
}

const QString kQep = QStringLiteral("QEP");
} // namespace

AlumniListScreen::AlumniListScreen(const Kind& kind, QWidget* parent) : PrintScreenFrame(frameFor(kind), parent), m_kind(kind) {
    setObjectName(kind.form);
    CMDCANPR->setText(kind.cancelCaption);
    lblprnum->setText(kind.progressWord);
    auto* own = new QWidget(this);
    auto* v = new QVBoxLayout(own);
    v->setContentsMargins(0, 0, 0, 0);
    // A kind without a question gets none of these widgets, so PICFBC, OPTFBC and Option2 may be
    // used only by screens that pass one. FRMLUCX does not.
    if (!kind.question.isEmpty()) {
        PICFBC = named(new QFrame(own), QStringLiteral("PICFBC"));
        PICFBC->setFrameShape(QFrame::StyledPanel);
        auto* q = new QHBoxLayout(PICFBC);
        Label1 = named(new QLabel(kind.question, PICFBC), QStringLiteral("Label1"));
        OPTFBC = named(new QRadioButton(kind.yes, PICFBC), QStringLiteral("OPTFBC"));
        Option2 = named(new QRadioButton(kind.no, PICFBC), QStringLiteral("Option2"));
        // The first answer is the one chosen at the start. For FRMLURS that means the screen opens
        // on List, and Reset has to be picked by hand.
        OPTFBC->setChecked(true);
        q->addWidget(Label1);
        q->addWidget(OPTFBC);
        q->addWidget(Option2);
        q->addStretch();
        v->addWidget(PICFBC);
    }
    status = named(new QLabel(own), kind.statusName);
    status->setWordWrap(true);
    status->setMinimumWidth(360);
    v->addWidget(status);
    Gauge1 = namedGauge(own, QStringLiteral("Gauge1"));
    v->addWidget(Gauge1);
    if (kind.twoGauges) {
        Gauge2 = namedGauge(own, QStringLiteral("Gauge2"));
        v->addWidget(Gauge2);
    }
    panelArea()->addWidget(own);
}

void AlumniListScreen::setUp() {
    ProgramState& s = qep();
    // The year is taken only when the screen was opened under its own option code. The zip list
    // has a second one, ALPL, used when the label report opens it; its exitScreen tests the same
    // code.
    if (s.OptionCode == m_kind.option || (m_kind.form == u"FRMLUCZ" && s.OptionCode == u"ALPL")) {
        m_year = s.AlumniYearCode.str();
        // The titles end in an apostrophe that belongs to the year: with a year code of 98 the
        // caption would end in '98.
        setWindowTitle(m_kind.title + m_year);
    }
    Gauge1->setValue(0);
    if (Gauge2)
        Gauge2->setValue(0);
    // This may throw, as FRMLURS does when the alumni file is missing. It comes before the prompt
    // and before Start is enabled, so a failed set-up does not invite a run.
    setUpOwn();
    status->setText(m_kind.prompt);
    cmdprint->setEnabled(true);
}

// Ties a job to this screen. The hooks keep the screen and the gauge by pointer, so they must not
// outlive either; the job objects that receive them are locals of the run.
AlumniRunHooks AlumniListScreen::runHooks(QProgressBar* g) {
    AlumniRunHooks h;
    h.print = [](const QString& line) { PrintLine(line); };
    h.phase = [this](const QString& text) {
        status->setText(text);
        QCoreApplication::processEvents();
    };
    h.step = [this, g](int done, int all) {
        // The way a run is stopped: exitScreen sets the flag, and the job learns of it by getting
        // false at its next step.
        if (qep().PrintAborted == -1)
            return false;
        showProgress(done);
        // The product is made in 64 bits so that a large count cannot overflow, and a count of
        // zero shows 0 instead of dividing by it. For example, 250 of 1000 gives 25.
        g->setValue(all > 0 ? int(qint64(done) * 100 / all) : 0);
        // The job runs on the interface's own thread, so clicks are handled only here and in
        // phase. Without this call the gauge would not move and a request to stop would not be
        // seen until the end.
        QCoreApplication::processEvents();
        return true;
    };
    h.guard = [](const std::function<void()>& work) { reportStep(1, work); };
    return h;
}

void AlumniListScreen::runReport() {
    m_running = true;
    // Clears the flag on every way out, an exception thrown by work included. A flag left set
    // would make exitScreen wait for a run that is already over.
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{m_running};
    work();
    // m_running is still true here, since the guard clears it only when this method returns.
    // leaveAfterRun allows for that by trying later.
    if (m_exitAsked)
        leaveAfterRun();
}

void AlumniListScreen::runWithoutOutput(const std::function<void()>& f) {
    m_running = true;
    // A stop left over from an earlier run would otherwise end this one at its first step.
    qep().PrintAborted = 0;
    Frame1->hide();
    FrmFName->hide();
    // Start stays off when f returns; f itself must enable it again on the ways out that allow
    // another run.
    cmdprint->setEnabled(false);
    try {
        // An abandoned run ends quietly, and a QepError is shown here. Neither leaves the method,
        // so the lines that clear the flag and carry out a waiting exit are still reached.
        f();
    } catch (const ReportAbandoned&) {
    } catch (const QepError& e) {
        showErrorScreen(e);
    }
    m_running = false;
    if (m_exitAsked)
        leaveAfterRun();
}

void AlumniListScreen::leaveAfterRun() {
    // The run is unwinding: leave once it has returned to the frame.
    QTimer::singleShot(0, this, [this] {
        // The run and the print frame finish at different moments, so both are tested, and the
        // timer is set again until both are done. The screen is the timer's context object: if it
        // is destroyed first, the call is dropped.
        if (m_running || printing()) {
            leaveAfterRun();
            return;
        }
        // Cleared before leaving, so that the request is used up once and cannot close the screen
        // after a later run.
        m_exitAsked = false;
        exitScreen();
    });
}

void AlumniListScreen::exitScreen() {
    if (m_running || printing()) {
        // Stopped first: the run's files stay open until it has returned.
        qep().PrintAborted = -1;
        // Nothing is closed yet. The method returns at once, the job stops at its next step, and
        // the code that ran it sees this flag and calls leaveAfterRun.
        m_exitAsked = true;
        return;
    }
    PrintScreenFrame::exitScreen();
}

void AlumniListScreen::queryUnload(bool& cancel, int reason) {
    // The disabled Exit button serves as the sign that the job has not finished. Only a close by
    // the user is refused; other reasons go on to the base class.
    if (reason == ReasonUser && m_kind.exitLockedWhileRunning && !cmdexit->isEnabled()) {
        cancel = true;
        prompts().message(QStringLiteral("You must let this routine complete its work."), MsgButtons::Ok, MsgIcon::Information, kQep);
        return;
    }
    PrintScreenFrame::queryUnload(cancel, reason);
}

// ---- Alpha list ---------------------------------------------------------------------------

FRMLUCA::FRMLUCA(QWidget* parent)
    : AlumniListScreen({QStringLiteral("FRMLUCA"), QStringLiteral("LUCA"), QStringLiteral("QEP - Alumni - Create Alphabetic List '"),
                        QStringLiteral("lblname"), QStringLiteral("Press Start to create Alphabetic list."), QStringLiteral("PRINTING #"),
                        QStringLiteral("Cancel Printing"), QStringLiteral("Word"), QStringLiteral("Fix bad codes?"),
                        QStringLiteral("Yes"), QStringLiteral("No"), true, false, false},
                       parent) {}

void FRMLUCA::setUpOwn() { open_files::closeAll(); }

void FRMLUCA::work() {
    status->clear();
    AlphaListBuild b(qep().AlumniPath, yearCode());
    b.hooks = runHooks(Gauge1);
    // Only with Yes does the build get a way to ask for a code, with its proposal already filled
    // in.
    if (OPTFBC->isChecked())
        b.askCode = [](const QString& prompt, const QString& proposed) { return prompts().input(prompt, kQep, proposed); };
    // The second gauge is filled only by a finished build, so a stopped one does not look
    // complete.
    if (b.run() == RunEnd::Done)
        Gauge2->setValue(100);
}

// ---- Cross-references ---------------------------------------------------------------------

FRMLUCX::FRMLUCX(QWidget* parent)
    : AlumniListScreen({QStringLiteral("FRMLUCX"), QStringLiteral("LUCX"), QStringLiteral("QEP - Alumni -Create Crossreferencess '"),
                        QStringLiteral("lbldone"), QStringLiteral("Press Start to create crossreferences."),
                        QStringLiteral("PRINTING #"), QStringLiteral("Cancel Printing"), QStringLiteral("WORD"), {}, {}, {}, false,
                        true, false},
                       parent) {}

void FRMLUCX::work() {
    // Switched off before the job starts, because queryUnload also looks at this button when it
    // decides whether the user may close the window.
    cmdexit->setEnabled(false);
    CrossReferences c(qep().AlumniPath, yearCode());
    c.hooks = runHooks(Gauge1);
    // Exit comes back only once the pairing is done; File > Exit still leaves.
    if (c.run() == RunEnd::Done)
        cmdexit->setEnabled(true);
}

// ---- Zip list -----------------------------------------------------------------------------

FRMLUCZ::FRMLUCZ(QWidget* parent)
    : AlumniListScreen({QStringLiteral("FRMLUCZ"), QStringLiteral("LUCZ"), QStringLiteral("QEP - Alumni - Create Zip Code List '"),
                        QStringLiteral("lbltop"), QStringLiteral("Press Start to create Zip code list"), QStringLiteral("Processing #"),
                        QStringLiteral("Cancel Printing"), QStringLiteral("WORD"), QStringLiteral("Do you want a NO zips list?"),
                        QStringLiteral("Yes"), QStringLiteral("No"), false, false, false},
                       parent) {
    lblbot = named(new QLabel(this), QStringLiteral("lblbot"));
    panelArea()->addWidget(lblbot);
}

void FRMLUCZ::setUpOwn() {
    ProgramState& s = qep();
    // Set before the file is read, so that the shared state already names the code file if the
    // read fails.
    s.CurrentFileName = code_list_names::AlumniCodes + s.AlumniYearCode.str();
    const QString codes = CodeListFile::fileName(s.AlumniPath, code_list_names::AlumniCodes, s.AlumniYearCode.str());
    // At most the first 26 fields are kept. A shorter file gives a shorter list, as mid does not
    // pad.
    m_designations = readCommaFields(CodeListFile::readLines(codes)).mid(0, 26);
}

void FRMLUCZ::work() {
    // Puts the display back to its starting state, so that a second run does not begin with the
    // results of the first.
    status->setText(QStringLiteral("Press Start to create Zip code list."));
    lblbot->clear();
    Gauge1->setValue(0);
    ZipListBuild z(qep().AlumniPath, yearCode());
    z.hooks = runHooks(Gauge1);
    z.listNoZips = OPTFBC->isChecked();
    z.designations = m_designations;
    // The last step need not land on 100, so a finished run sets it; a stopped one keeps the gauge
    // where it was.
    if (z.run() == RunEnd::Done)
        Gauge1->setValue(100);
}

void FRMLUCZ::exitScreen() {
    // During a run the base class only records the wish to leave. When the run has ended,
    // leaveAfterRun calls exitScreen again, and this time the way back to the label report below
    // is taken.
    if (running() || printing() || qep().OptionCode != u"ALPL") {
        AlumniListScreen::exitScreen();
        return;
    }
    // Opened by the label report: back to it, not to a menu.
    open_files::closeAll();
    CloseOutput();
    // The steps after this use only ScreenRegistry and no member of the closing screen.
    closeFromCode();
    if (ScreenRegistry::has(QStringLiteral("FRMPRN5"))) {
        // A label report that is still open is brought back as it was; a new one is opened only
        // when there is none.
        if (QWidget* prn = ScreenRegistry::find(QStringLiteral("FRMPRN5"))) {
            prn->show();
            prn->raise();
        } else {
            ScreenRegistry::show(QStringLiteral("FRMPRN5"));
        }
    }
}

// ---- Status codes -------------------------------------------------------------------------

FRMLURS::FRMLURS(QWidget* parent)
    : AlumniListScreen({QStringLiteral("FRMLURS"), QStringLiteral("LURS"), QStringLiteral("QEP - Alumni - Reset Status '"),
                        QStringLiteral("lbltop"), QStringLiteral("Press Start to begin."), QStringLiteral("Processing #"),
                        QStringLiteral("Cancel"), QStringLiteral("WORD"), QStringLiteral("Do you want to List or Reset?"),
                        QStringLiteral("List"), QStringLiteral("Reset"), false, false, true},
                       parent) {
    Picture3 = named(new QFrame(this), QStringLiteral("Picture3"));
    auto* g3 = new QGridLayout(Picture3);
    Label6 = named(new QLabel(QStringLiteral("Start with alumnus:  (max=99,999)"), Picture3), QStringLiteral("Label6"));
    txtstart = named(new QLineEdit(Picture3), QStringLiteral("txtstart"));
    txtend = named(new QLineEdit(Picture3), QStringLiteral("txtend"));
    g3->addWidget(Label6, 0, 0);
    g3->addWidget(txtstart, 0, 1);
    g3->addWidget(named(new QLabel(QStringLiteral("End with alumnus:"), Picture3), QStringLiteral("Label8")), 1, 0);
    g3->addWidget(txtend, 1, 1);
    Picture2 = named(new QFrame(this), QStringLiteral("Picture2"));
    auto* g2 = new QGridLayout(Picture2);
    TXTold = named(new QLineEdit(Picture2), QStringLiteral("TXTold"));
    TXTnew = named(new QLineEdit(Picture2), QStringLiteral("TXTnew"));
    g2->addWidget(named(new QLabel(QStringLiteral("Enter the Status code you wish to reset (?=all but deceased)."), Picture2),
                        QStringLiteral("Label2")), 0, 0);
    g2->addWidget(TXTold, 0, 1);
    g2->addWidget(named(new QLabel(QStringLiteral("Change to:"), Picture2), QStringLiteral("Label3")), 1, 0);
    g2->addWidget(TXTnew, 1, 1);
    panelArea()->addWidget(Picture3);
    panelArea()->addWidget(Picture2);
    Picture2->hide();
    checkEntryOn(txtstart, EntryCheck::whole(0, AlumnusRecord::kMaxRecords, QStringLiteral("Start with alumnus")));
    checkEntryOn(txtend, EntryCheck::whole(0, AlumnusRecord::kMaxRecords, QStringLiteral("End with alumnus")));
    checkEntryOn(TXTold, EntryCheck::text(3, QStringLiteral("Status code")));
    checkEntryOn(TXTnew, EntryCheck::text(3, QStringLiteral("Change to")));
    // txtend is left out because it is the last box of the Enter chain in eventFilter and has no
    // box to pass the focus to.
    for (QLineEdit* box : {TXTold, TXTnew, txtstart})
        box->installEventFilter(this);
    // clicked is sent for the user's choice only, not when code checks a button. setUpOwn
    // therefore sets the panels itself.
    connect(OPTFBC, &QRadioButton::clicked, this, [this] { modeChosen(); });
    connect(Option2, &QRadioButton::clicked, this, [this] { modeChosen(); });
}

void FRMLURS::setUpOwn() {
    ProgramState& s = qep();
    open_files::closeAll();
    Picture2->hide();
    Frame1->show();
    txtstart->setText(QStringLiteral("1"));
    const QString name = AlumnusRecord::fileName(s.AlumniPath, yearCode());
    s.CurrentFileName = QFileInfo(name).fileName();
    // Tested before StatusCodes is asked for its count, so that a missing file is reported under
    // its own name and not as an empty range.
    if (!QFileInfo::exists(resolveFileName(name)))
        throw QepError(err::FileNotFound, s.CurrentFileName);
    // The range starts out as the whole file, 1 to the number of records, and the label below
    // takes its maximum from the same text.
    txtend->setText(numberText(StatusCodes(s.AlumniPath, yearCode()).count()));
    Label6->setText(QStringLiteral("Start with alumnus: (max=") + txtend->text() + u')');
    // Enter presses the focused button: the screen never opens with Start under it.
    txtstart->setFocus();
}

void FRMLURS::modeChosen() {
    const bool reset = Option2->isChecked();
    // The output choices belong to the listing alone. A reset prints nothing, so they give way to
    // the two code boxes.
    Frame1->setVisible(!reset);
    Picture2->setVisible(reset);
    if (reset) {
        HideScreenWindow();
        // The run rewrites records: the focus goes to what it would reset, never to Start.
        TXTold->setFocus();
    }
}

bool FRMLURS::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Return) {
        // Enter walks from the old code to the new one, then to the start and the end of the
        // range. The key is swallowed at each of these moves, so it cannot also press a button.
        QLineEdit* next = watched == TXTold ? TXTnew : watched == TXTnew ? txtstart : watched == txtstart ? txtend : nullptr;
        if (next) {
            next->setFocus();
            return true;
        }
    }
    return AlumniListScreen::eventFilter(watched, event);
}

bool FRMLURS::rangeOf(int& start, int& end) {
    // On a refused entry start and end are left untouched, so a caller must not use them after
    // false.
    if (!checkEntriesOf(this))
        return false;
    // Records are counted from 1, so an entered 0 is raised to 1.
    start = std::max(1, int(toInt16(numericValue(txtstart->text()))));
    end = toInt16(numericValue(txtend->text()));
    return true;
}

// For a listing the answer is whether the entries are good, and the run then goes on to work. For
// a reset the whole job is done in here and the answer is false in every case, so that no report
// follows it.
bool FRMLURS::readyToPrint() {
    if (!Option2->isChecked())
        return checkEntriesOf(this);
    int start = 0, end = 0;
    if (!rangeOf(start, end))
        return false;
    // A return inside this block ends only the block. runWithoutOutput has switched Start off, so
    // each refusal switches it on again before returning; otherwise the codes could not be
    // corrected and tried again.
    runWithoutOutput([&] {
        status->clear();
        Gauge1->show();
        Gauge1->setValue(0);
        const QString oldCode = TXTold->text(), newCode = TXTnew->text();
        // The codes are checked before the alumni file is touched. A new code may be shorter than
        // the old one but not longer: A to AB is refused, AB to A is not.
        switch (StatusCodes::check(oldCode, newCode)) {
        case StatusCodes::Refusal::NothingToReset:
            prompts().message(QStringLiteral("You must indicate what you wish to reset"), MsgButtons::Ok, MsgIcon::Information, kQep);
            cmdprint->setEnabled(true);
            return;
        case StatusCodes::Refusal::Longer:
            prompts().message(QStringLiteral("You cannot increase the number of characters"), MsgButtons::Ok, MsgIcon::Critical, kQep);
            cmdprint->setEnabled(true);
            return;
        case StatusCodes::Refusal::None:
            break;
        }
        StatusCodes codes(qep().AlumniPath, yearCode());
        // Every record of the range is rewritten at once: asked a second time, No the default.
        const int n = codes.changes(oldCode, newCode, start, end);
        const bool clear = oldCode == u"?";
        const QString range = QStringLiteral("from %1 to %2").arg(start).arg(end);
        // The count is made before anything is written, with the same codes and range as the
        // reset, so the question can name the number of alumni and a reset that would change
        // nothing ends here.
        if (n == 0) {
            prompts().message(clear ? QStringLiteral("No alumnus %1 has a status to clear.").arg(range)
                                    : QStringLiteral("No alumnus %1 has '%2' in the status.").arg(range, oldCode),
                              MsgButtons::Ok, MsgIcon::Information, kQep);
            cmdprint->setEnabled(true);
            return;
        }
        // Three wordings for three effects: ? clears the status, a blank new code blanks the old
        // one out, and any other code replaces it. The number and range shown are those just
        // counted.
        const QString what = clear ? QStringLiteral("The status of %1 alumni %2 will be cleared (the deceased mark D stays).").arg(QString::number(n), range)
                             : newCode.trimmed().isEmpty()
                                 ? QStringLiteral("'%1' will be blanked in the status of %2 alumni %3.").arg(oldCode, QString::number(n), range)
                                 : QStringLiteral("'%1' will become '%2' in the status of %3 alumni %4.").arg(oldCode, newCode, QString::number(n), range);
        if (prompts().message(what + QStringLiteral("  Reset them?  This cannot be undone."), MsgButtons::YesNo, MsgIcon::Exclamation,
                              kQep, 1)
            != MsgYes) {
            cmdprint->setEnabled(true);
            return;
        }
        // The hooks are attached only now, so the count above runs without a gauge or a way to
        // stop it, while the reset has both.
        codes.hooks = runHooks(Gauge1);
        // A reset stopped by Cancel leaves Start off: the screen is opened again for the next.
        if (codes.reset(oldCode, newCode, start, end) == RunEnd::Done)
            cmdprint->setEnabled(true);
    });
    return false;
}

// Does the listing only; a reset never gets here because readyToPrint has answered false.
void FRMLURS::work() {
    status->clear();
    Gauge1->show();
    Gauge1->setValue(0);
    int start = 0, end = 0;
    // The result is not needed, since readyToPrint has already checked the entries of this screen.
    rangeOf(start, end);
    StatusCodes codes(qep().AlumniPath, yearCode());
    codes.hooks = runHooks(Gauge1);
    codes.list(start, end);
    Gauge1->setValue(100);
}

// Stores only a way to make each screen; none is constructed here. The names are the same strings
// the constructors pass as their form names, so the two have to be changed together.
void registerAlumniListScreens() {
    ScreenRegistry::add(QStringLiteral("FRMLUCA"), [] { return new FRMLUCA; });
    ScreenRegistry::add(QStringLiteral("FRMLUCX"), [] { return new FRMLUCX; });
    ScreenRegistry::add(QStringLiteral("FRMLUCZ"), [] { return new FRMLUCZ; });
    ScreenRegistry::add(QStringLiteral("FRMLURS"), [] { return new FRMLURS; });
}

} // namespace qm
