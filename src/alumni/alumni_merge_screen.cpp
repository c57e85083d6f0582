// The merge choice of FRMLURB: the range panel with its name search in the import file, the
// comparison of each pair that differs and the two decision buttons the run waits for.
#include "alumni/alumni_restore_screen.h"
#include "alumni/data/alumni_import_file.h"
#include "alumni/data/alumni_merge.h"
#include "alumni/data/name_search.h"
#include "base/file_names.h"
#include "base/qep_error.h"
#include "base/record_file.h"
#include "base/runtime_numbers.h"
#include "platform/prompts.h"
#include "shell/checked_entry.h"
#include "shell/error_screen.h"
#include "shell/globals.h"
#include "shell/widget_helpers.h"
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace qm {

namespace {
// Runs the merge of the import into the year's alumni file as a sequence of pauses. startMerge
// checks the range and begins an AlumniMerge, and runMerge advances it until it waits for a
// decision, finishes or fails. showPair displays the waiting pair, and a click on a CmdKeep button
// goes through keep, which records the choice and calls runMerge again. Between clicks control is
// back in the event loop, so m_merge carries the whole state of the run until saveMerge writes it.
// The name search stands apart from this: it only finds numbers for the user to type into the
// range.
const QString kMergeTitle = QStringLiteral("QEP");
} // namespace

// The range panel and the auto merge box start hidden, and the two keep buttons start grey because
// no pair is waiting yet.
void FRMLURB::buildMerge() {
    PicInd = new QFrame(this);
    PicInd->setObjectName(QStringLiteral("PicInd"));
    PicInd->setFrameShape(QFrame::StyledPanel);
    auto* g = new QGridLayout(PicInd);
    Label7 = namedLabel(PicInd, QStringLiteral("Start with"), QStringLiteral("Label7"));
    Label6 = namedLabel(PicInd, QStringLiteral("End with"), QStringLiteral("Label6"));
    Label8 = namedLabel(PicInd, QStringLiteral("max ="), QStringLiteral("Label8"));
    TXTALST = new QLineEdit(QStringLiteral("1"), PicInd);
    TXTALST->setObjectName(QStringLiteral("TXTALST"));
    TxtALEN = new QLineEdit(PicInd);
    TxtALEN->setObjectName(QStringLiteral("TxtALEN"));
    // Both ends are required whole numbers of at most kMaxRecords. startMerge has these checks run
    // again through checkEntriesOf before it converts the texts.
    for (QLineEdit* box : {TXTALST, TxtALEN}) {
        box->setMaximumWidth(80);
        // An empty import makes the range end 0: a run over nothing.
        checkEntryOn(box, EntryCheck::whole(box == TXTALST ? 1 : 0, AlumnusRecord::kMaxRecords,
                                            box == TXTALST ? QStringLiteral("Start with") : QStringLiteral("End with"))
                              .required());
    }
    Lblmax = namedLabel(PicInd, QString(), QStringLiteral("Lblmax"));
    Label5 = namedLabel(PicInd, QStringLiteral("Ref. #       Last Name First (no comma)"), QStringLiteral("Label5"));
    txtstnu = new QLineEdit(PicInd);
    txtstnu->setObjectName(QStringLiteral("txtstnu"));
    txtstnu->setMaximumWidth(80);
    txbalum = new QLineEdit(PicInd);
    txbalum->setObjectName(QStringLiteral("txbalum"));
    txbalum->setMinimumWidth(180);
    sscfind = namedButton(PicInd, QStringLiteral("sscfind"), QStringLiteral("&Find"));
    CmbAl = new QComboBox(PicInd);
    CmbAl->setObjectName(QStringLiteral("CmbAl"));
    CmbAl->setPlaceholderText(QStringLiteral("Alumni"));
    CmbAl->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    CmbAl->setMinimumContentsLength(30);
    // Grey until findImported has its first match to offer.
    CmbAl->setEnabled(false);
    g->addWidget(Label7, 0, 0);
    g->addWidget(TXTALST, 0, 1);
    g->addWidget(Label6, 0, 2);
    g->addWidget(TxtALEN, 0, 3);
    g->addWidget(Label8, 0, 4);
    g->addWidget(Lblmax, 0, 5);
    g->addWidget(txtstnu, 1, 0);
    g->addWidget(txbalum, 1, 1, 1, 3);
    g->addWidget(sscfind, 1, 4, 1, 2);
    g->addWidget(Label5, 2, 0, 1, 6);
    g->addWidget(CmbAl, 3, 0, 1, 6);
    PicInd->hide();

    ChkAutofix = new QCheckBox(QStringLiteral("Auto merge pledges and payments."), this);
    ChkAutofix->setObjectName(QStringLiteral("ChkAutofix"));
    ChkAutofix->hide();

    TXTMERGE = new QPlainTextEdit(this);
    TXTMERGE->setObjectName(QStringLiteral("TXTMERGE"));
    TXTMERGE->setLineWrapMode(QPlainTextEdit::NoWrap);
    TXTMERGE->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    TXTMERGE->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QFont terminal(QStringLiteral("Terminal"), 6, QFont::Bold);
    // If the named font is not installed, the type-writer hint and fixed pitch steer Qt to a
    // substitute whose characters are equally wide.
    terminal.setStyleHint(QFont::TypeWriter);
    terminal.setFixedPitch(true);
    TXTMERGE->setFont(terminal);
    TXTMERGE->setMinimumWidth(360);
    const char* const keeps[] = {"Save Imported Copy", "Keep Original Copy"};
    // The position is the meaning: keep takes 0 as the imported copy and 1 as the original, and
    // showPair greys button 0 when the import may not replace the record. Reordering the captions
    // alone would swap what the buttons do.
    for (int k = 0; k < 2; ++k) {
        CmdKeep[std::size_t(k)] = namedButton(this, QStringLiteral("CmdKeep"), QLatin1String(keeps[k]));
        CmdKeep[std::size_t(k)]->setProperty("index", k);
        CmdKeep[std::size_t(k)]->setEnabled(false);
        connect(CmdKeep[std::size_t(k)], &QPushButton::clicked, this, [this, k] { keep(k); });
    }

    txtstnu->installEventFilter(this);
    txbalum->installEventFilter(this);
    CmbAl->installEventFilter(this);
    connect(sscfind, &QPushButton::clicked, this, [this] { findImported(); });
    // The choice only shows its number in txtstnu; the range boxes are not touched. An entry
    // without a positive number empties the box.
    connect(CmbAl, qOverload<int>(&QComboBox::activated), this, [this](int i) {
        const int n = CmbAl->itemData(i).toInt();
        txtstnu->setText(n > 0 ? QString::number(n) : QString());
    });
    // Gives m_gate its way of showing messages before findImported first passes it to a search.
    m_gate.setShow([](const QString& t) { prompts().message(t, MsgButtons::Ok, MsgIcon::Critical, kMergeTitle); });
}

bool FRMLURB::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type t = event->type();
    // The event type is tested first because the cast to QKeyEvent is valid only for a key event.
    const auto isEnter = [&] {
        if (t != QEvent::KeyPress)
            return false;
        const int key = static_cast<QKeyEvent*>(event)->key();
        return key == Qt::Key_Return || key == Qt::Key_Enter;
    };
    if (watched == txtstnu && isEnter())
        return true; // the number is only shown, to be copied into the range
    if (watched == txbalum && (isEnter() || t == QEvent::MouseButtonDblClick)) {
        findImported();
        return true;
    }
    // Clears the number of an earlier choice but does not consume the event, so the combo box
    // still takes the focus.
    if (watched == CmbAl && t == QEvent::FocusIn)
        txtstnu->clear();
    return QepScreen::eventFilter(watched, event);
}

// Sets up a new run and starts it. An invalid range returns before anything on the screen has
// changed.
void FRMLURB::startMerge() {
    if (!checkEntriesOf(PicInd))
        return;
    PicStart->hide();
    cmdmmst->hide();
    const ProgramState& s = qep();
    // Each start makes a new AlumniMerge, so no decisions carry over from an earlier run, and the
    // once-a-run message may be shown again.
    m_merge = std::make_unique<AlumniMerge>(s.AlumniPath, m_year);
    m_otherAlumnusSaid = false;
    // The auto merge choice is read once here; ticking the box later does not affect a run under
    // way. It and the callback are set before begin, so they hold from the first pair on.
    m_merge->autoFix = ChkAutofix->isChecked();
    m_merge->onShow = [this](const MergePair& p) { showPair(p); };
    const int first = toInt16(numericValue(TXTALST->text()));
    const int last = toInt16(numericValue(TxtALEN->text()));
    qep().CurrentFileName = QStringLiteral("ALUMNI.IMP");
    if (runStep(1, [&] { m_merge->begin(first, last); }) != StepOutcome::Done) {
        // A run that could not begin is dropped; keep tests for the null pointer.
        m_merge.reset();
        return;
    }
    runMerge();
}

// Takes the run one stretch further. When advance stops at a pair that needs a decision, this
// simply returns, and the next call comes from keep. Only a finished or failed run goes on to
// saveMerge.
void FRMLURB::runMerge() {
    AlumniMerge::State state = AlumniMerge::State::Comparing;
    qep().CurrentFileName = QStringLiteral("ALUMNI.L") + m_year;
    if (runStep(2, [&] { state = m_merge->advance(); }) != StepOutcome::Done) {
        // A file that cannot be read ends the run; what was decided is kept.
        m_merge->stop();
        saveMerge(false);
        return;
    }
    if (state == AlumniMerge::State::Finished)
        saveMerge(true);
}

// Called by the merge through onShow for a pair to be displayed. The text is set before any
// message, so the comparison is already in place when a prompt opens.
void FRMLURB::showPair(const MergePair& pair) {
    // Both buttons are enabled afresh for each pair, because the pair before may have left the
    // first one grey. This has to come before the otherAlumnus test, which greys it again.
    for (QPushButton* b : CmdKeep)
        b->setEnabled(true);
    TXTMERGE->setPlainText(pair.text);
    if (pair.otherAlumnus) {
        CmdKeep[0]->setEnabled(false);
        // Said once a run: after a pack and sort every later pair may be such a one.
        if (!m_otherAlumnusSaid)
            prompts().message(QStringLiteral("Number %1 holds another alumnus in the import than in ALUMNI.L%2: their codes "
                                             "differ.  The two files are numbered differently, as after a pack and sort of "
                                             "either, so the import cannot replace such a record: only Keep Original Copy "
                                             "can be chosen for it.")
                                  .arg(pair.number)
                                  .arg(m_year),
                              MsgButtons::Ok, MsgIcon::Exclamation, kMergeTitle);
        m_otherAlumnusSaid = true;
    }
    // Unlike the numbering message, this one comes for every such pair, since each has its own
    // notes to write down.
    if (pair.notesDiffer)
        prompts().message(QStringLiteral("Notes do not match.  They must be entered manually.  Write it down and use (EA) Edit Alumni "
                                         "to enter it later."),
                          MsgButtons::Ok, MsgIcon::Exclamation, kMergeTitle);
}

// A click counts only while a pair is waiting; before a run, or once it has ended, it does
// nothing. When decide returns false the run is not advanced.
void FRMLURB::keep(int index) {
    if (!m_merge || m_merge->state() != AlumniMerge::State::Waiting)
        return;
    if (m_merge->decide(index == 0 ? MergeChoice::Imported : MergeChoice::Original))
        runMerge();
}

// Ends the run, whether finished or stopped. The import is removed only if askToRemove is set and
// the user answers Yes. Whether the run was whole is read before the save, so the closing text
// describes the run as it stood then.
void FRMLURB::saveMerge(bool askToRemove) {
    bool remove = false;
    if (askToRemove)
        remove = prompts().message(QStringLiteral("Should I kill the imported copy"), MsgButtons::YesNo, MsgIcon::Question, kMergeTitle, 1)
                 == MsgYes;
    // The decisions and the removal are one save: a failure leaves the import to merge again.
    const bool whole = m_merge->state() == AlumniMerge::State::Finished;
    qep().CurrentFileName = QStringLiteral("ALUMNI.L") + m_year;
    const bool saved = runStep(3, [&] { m_merge->save(remove); }) == StepOutcome::Done;
    // No pair waits any more: the two choices go grey and Quit is what is left.
    for (QPushButton* b : CmdKeep)
        b->setEnabled(false);
    // A failed save is tested first and outranks the rest: a run that compared every pair but
    // could not be saved still reads as not saved.
    TXTMERGE->setPlainText(!saved ? QStringLiteral("The merge was not saved.  Press Quit to leave; the import can be merged again.")
                           : whole ? QStringLiteral("The merge is finished and saved.  Press Quit to leave.")
                                   : QStringLiteral("The merge stopped; what was decided is saved.  Press Quit to leave."));
    // Done after a failed save too, so the user can leave the screen whatever the outcome.
    CMDMMTER->setEnabled(true);
    CMDMMTER->setFocus();
}

// Fills CmbAl with the matches for the typed name. Entries come from the year's alpha list, while
// the alumni file handed to the search is the import. Without a match the user may have the whole
// import searched instead.
void FRMLURB::findImported() {
    CmbAl->clear();
    const QString text = findText(txbalum->text());
    const ProgramState& s = qep();
    // The search reads the import on a handle of its own, so a run that waits keeps its files.
    AlphaFind found;
    bool stale = false;
    qep().CurrentFileName = QStringLiteral("ALUMNI.IMP");
    const bool ran = runStep(1, [&] {
                         // Both files are local to the step, so they are gone before the messages
                         // and questions that follow. Either may be missing; it is then left
                         // unopened and passed as null.
                         RecordFile list, imported;
                         const QString listPath = resolveFileName(AlphaList::fileName(s.AlumniPath, m_year));
                         const bool hasList = QFileInfo::exists(listPath);
                         if (hasList)
                             list.open(listPath, AlphaEntry::kLength, RecordFile::Mode::ReadOnly);
                         const QString importPath = resolveFileName(AlumniImportFile::alumniName(s.AlumniPath));
                         const bool hasImport = QFileInfo::exists(importPath);
                         if (hasImport)
                             imported.open(importPath, AlumnusRecord::kLength, RecordFile::Mode::ReadOnly);
                         // The callback only sets a flag, which keeps the stale list message out
                         // of the scan.
                         found = findInAlphaList(hasList ? &list : nullptr, hasImport ? &imported : nullptr, text, m_gate,
                                                 StaleEntries::EndScan, [&](int) { stale = true; });
                     })
                     == StepOutcome::Done;
    // After a failed step the list stays empty from the clear above, and no whole-file search is
    // offered.
    if (!ran)
        return;
    for (const AlumnusMatch& m : found.matches)
        CmbAl->addItem(m.name, m.number);
    // Leaves no entry current, so a number reaches txtstnu only when the user picks a name.
    CmbAl->setCurrentIndex(-1);
    if (stale)
        prompts().message(name_search::kStaleList, MsgButtons::Ok, MsgIcon::Critical);
    if (CmbAl->count() > 0) {
        CmbAl->setEnabled(true);
        return;
    }
    if (prompts().message(name_search::kTotalSearchQuestion, MsgButtons::YesNo, MsgIcon::Question, kMergeTitle) != MsgYes)
        return;
    wholeImportSearch(wholeFileSearchText(text));
}

// Searches the import directly, without the alpha list. A failed step leaves the result unfilled,
// which is why ran is tested before noMatch().
void FRMLURB::wholeImportSearch(const QString& text) {
    WholeFileSearch found;
    const QString path = resolveFileName(AlumniImportFile::alumniName(qep().AlumniPath));
    qep().CurrentFileName = QStringLiteral("ALUMNI.IMP");
    const bool ran = runStep(2, [&] {
                         RecordFile imported;
                         if (QFileInfo::exists(path))
                             imported.open(path, AlumnusRecord::kLength, RecordFile::Mode::ReadOnly);
                         // A missing import leaves the file unopened, and the search then gets
                         // null. The questions appear while the import is open, and anything but
                         // Yes or No cancels the search.
                         found = searchWholeFile(imported.isOpen() ? &imported : nullptr, text, [](const QString& question, int) {
                             switch (prompts().message(question, MsgButtons::YesNoCancel, MsgIcon::Question)) {
                             case MsgYes: return HitAnswer::Yes;
                             case MsgNo: return HitAnswer::No;
                             default: return HitAnswer::Cancel;
                             }
                         });
                     })
                     == StepOutcome::Done;
    // Yes only ends the search: the number is typed into the range by hand.
    if (ran && found.noMatch())
        prompts().message(name_search::kNoMatch, MsgButtons::Ok, MsgIcon::None);
}

} // namespace qm
