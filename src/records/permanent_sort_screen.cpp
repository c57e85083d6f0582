/*
 * Lets the user choose a class year, then sorts either its record file by student name or the
 * individual records of a range of its students. begin opens the year's file, counts its records
 * and branches: the name sort starts at once, while the individual sort first shows a panel for
 * setting the range. The student list, Back and Next all write into two number boxes, and
 * sortRecords takes its range from those. Both sorts pump events while they run, so a close can
 * arrive in the middle; unload then sets m_stopping, which the sorts test before going on.
 */
#include "records/permanent_sort_screen.h"
#include "base/runtime_numbers.h"
#include "platform/prompts.h"
#include "records/data/permanent_sorts.h"
#include "records/permanent_screen_support.h"
#include "records/record_card_year_chooser.h"
#include "shell/error_screen.h"
#include "shell/globals.h"
#include "shell/screen_services.h"
#include "shell/widget_helpers.h"
#include "shell/checked_entry.h"
#include <QApplication>
#include <QButtonGroup>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace qm {

namespace {
// The panel belongs to its parent, so nothing here deletes it. Callers still have to add it to a
// layout.
QFrame* raisedPanel(QWidget* parent, const char* name) {
    auto* f = new QFrame(parent);
    f->setObjectName(QLatin1String(name));
    f->setFrameShape(QFrame::Panel);
    f->setFrameShadow(QFrame::Raised);
    return f;
}
} // namespace

// Builds the three panels into one vertical layout, where showArea later leaves just one visible.
// The connections come last because they need the widgets to exist. What is hidden or disabled at
// the start is set in load, not here.
FRMRCSD::FRMRCSD(QWidget* parent) : QepScreen(parent) {
    setObjectName(QStringLiteral("FRMRCSD"));
    setWindowTitle(QStringLiteral("Quillmere"));
    auto* outer = new QVBoxLayout(this);

    FRMopen = raisedPanel(this, "FRMopen");
    auto* year = new QGridLayout(FRMopen);
    chooser = new ClassYearChooser(FRMopen);
    OPTSORTN = new QRadioButton(QStringLiteral("Student Names"), FRMopen);
    OPTSORTN->setObjectName(QStringLiteral("OPTSORTN"));
    OPTSORTI = new QRadioButton(QStringLiteral("Individual's Record"), FRMopen);
    OPTSORTI->setObjectName(QStringLiteral("OPTSORTI"));
    OPTSORTI->setChecked(true);
    cmdbegin = namedButton(FRMopen, QStringLiteral("cmdbegin"), QStringLiteral("&Begin"));
    CMDQUIT = namedButton(FRMopen, QStringLiteral("CMDQUIT"), QStringLiteral("&Quit"));
    QLabel* logo1 = makeLogo(FRMopen, QStringLiteral("Image1"));
    installLogo(logo1);
    year->addWidget(logo1, 0, 0, 3, 1);
    year->addWidget(chooser, 0, 1, 1, 3);
    year->addWidget(namedLabel(FRMopen, QStringLiteral("Sort:")), 1, 1);
    year->addWidget(OPTSORTN, 1, 2);
    year->addWidget(OPTSORTI, 1, 3);
    year->addWidget(cmdbegin, 2, 2);
    year->addWidget(CMDQUIT, 2, 3);
    outer->addWidget(FRMopen);

    frminpst = raisedPanel(this, "frminpst");
    auto* sel = new QGridLayout(frminpst);
    sel->addWidget(namedLabel(frminpst, QStringLiteral("  Student Name")), 0, 0, 1, 2);
    lblmax = namedLabel(frminpst, QStringLiteral("max="), QStringLiteral("lblmax"));
    sel->addWidget(lblmax, 0, 2);
    Cmbs = new RecordCardStudentList(frminpst);
    Cmbs->setObjectName(QStringLiteral("Cmbs"));
    Cmbs->setPlaceholderText(QStringLiteral("Students"));
    Cmbs->setMinimumContentsLength(30);
    sel->addWidget(Cmbs, 1, 0, 1, 3);
    // The order fixes what an OPTStart index means in the rest of the class: 0 sets the start, 1
    // sets the end, 2 keeps both boxes on one student.
    const char* captions[3] = {"Start with", "End with", "Only one"};
    auto* group = new QButtonGroup(frminpst);
    for (int i = 0; i < 3; ++i) {
        OPTStart[i] = new QRadioButton(QLatin1String(captions[i]), frminpst);
        OPTStart[i]->setObjectName(QStringLiteral("OPTStart"));
        OPTStart[i]->setProperty("index", i);
        group->addButton(OPTStart[i]);
        sel->addWidget(OPTStart[i], 2, i);
    }
    // setChecked does not emit clicked, so the handlers below do not run for this; load hides Back
    // and Next itself.
    OPTStart[0]->setChecked(true);
    txtstnu = new QLineEdit(frminpst);
    txtstnu->setObjectName(QStringLiteral("txtstnu"));
    txtstnu->setMaximumWidth(70);
    // The filter lets eventFilter see Return, typed digits and double clicks in this box. TXTENDST
    // has no such filter, so typing there does not move the list.
    txtstnu->installEventFilter(this);
    TXTENDST = new QLineEdit(frminpst);
    TXTENDST->setObjectName(QStringLiteral("TXTENDST"));
    TXTENDST->setMaximumWidth(70);
    sel->addWidget(txtstnu, 3, 0);
    sel->addWidget(TXTENDST, 3, 1);
    SSCsn = namedButton(frminpst, QStringLiteral("SSCsn"), QStringLiteral("&Sort"), QStringLiteral("Sorts the records chosen"));
    SSCBACK = namedButton(frminpst, QStringLiteral("SSCBACK"), QStringLiteral("&Back"));
    SSCNEXT = namedButton(frminpst, QStringLiteral("SSCNEXT"), QStringLiteral("&Next"));
    SSCExit = namedButton(frminpst, QStringLiteral("SSCExit"), QStringLiteral("&Quit"));
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {SSCBACK, SSCNEXT, SSCsn, SSCExit})
        buttons->addWidget(b);
    sel->addLayout(buttons, 4, 0, 1, 3);
    QLabel* logo2 = makeLogo(frminpst, QStringLiteral("Image2"));
    logo2->installEventFilter(this);
    logo2->setToolTip(logoTip());
    sel->addWidget(logo2, 0, 3, 5, 1);
    outer->addWidget(frminpst);

    frmprogress = raisedPanel(this, "frmprogress");
    auto* prog = new QGridLayout(frmprogress);
    Gauge1 = new QProgressBar(frmprogress);
    Gauge1->setObjectName(QStringLiteral("Gauge1"));
    Gauge1->setRange(0, 100);
    LBLDO = namedLabel(frmprogress, QStringLiteral("Sorting Data"), QStringLiteral("LBLDO"));
    lbldone = namedLabel(frmprogress, QStringLiteral("Sort Completed"), QStringLiteral("lbldone"));
    CMDCont = namedButton(frmprogress, QStringLiteral("CMDCont"), QStringLiteral("&Continue"));
    CMDMMTER = namedButton(frmprogress, QStringLiteral("CMDMMTER"), QStringLiteral("&Quit"));
    QLabel* logo3 = makeLogo(frmprogress, QStringLiteral("Image3"));
    logo3->installEventFilter(this);
    logo3->setToolTip(logoTip());
    prog->addWidget(logo3, 0, 0, 3, 1);
    prog->addWidget(Gauge1, 0, 1, 1, 2);
    prog->addWidget(LBLDO, 1, 1);
    prog->addWidget(lbldone, 1, 2);
    prog->addWidget(CMDCont, 2, 1);
    prog->addWidget(CMDMMTER, 2, 2);
    outer->addWidget(frmprogress);

    connect(cmdbegin, &QPushButton::clicked, this, &FRMRCSD::begin);
    connect(CMDQUIT, &QPushButton::clicked, this, [this] { CloseFormToMenu(this); });
    // Dropping the list down clears the flag, which tells pick that the next change of entry comes
    // from the list and not from a typed number.
    connect(Cmbs, &RecordCardStudentList::droppedDown, this, [this] { m_listFlag = false; });
    connect(Cmbs, qOverload<int>(&QComboBox::currentIndexChanged), this, &FRMRCSD::pick);
    // Keeps the end from falling below the start, whether the start was typed or set by code. With
    // an end of 5, typing 12 leaves the end alone at "1" and sets it to 12 at the second digit. A
    // start below the end changes nothing.
    connect(txtstnu, &QLineEdit::textChanged, this, [this] {
        if (boxNumber(txtstnu) > boxNumber(TXTENDST))
            TXTENDST->setText(txtstnu->text());
    });
    // Back and Next move one student at a time, so they are shown only while both boxes hold the
    // same number.
    connect(OPTStart[2], &QRadioButton::clicked, this, [this] {
        TXTENDST->setText(txtstnu->text());
        SSCBACK->setVisible(true);
        SSCNEXT->setVisible(true);
    });
    for (int i = 0; i < 2; ++i)
        connect(OPTStart[i], &QRadioButton::clicked, this, [this] {
            SSCBACK->setVisible(false);
            SSCNEXT->setVisible(false);
        });
    connect(SSCsn, &QPushButton::clicked, this, &FRMRCSD::sortRecords);
    connect(SSCBACK, &QPushButton::clicked, this, [this] { stepOne(-1); });
    connect(SSCNEXT, &QPushButton::clicked, this, [this] { stepOne(1); });
    // Quit on this panel goes back to the choice of class year and does not leave the screen.
    // m_file stays open until the next begin, a name sort or unload closes it.
    connect(SSCExit, &QPushButton::clicked, this, [this] { showArea(FRMopen); });
    // Returns to the range panel without running begin again, so it relies on m_file, m_count and
    // the filled list still belonging to the same class year.
    connect(CMDCont, &QPushButton::clicked, this, [this] { showArea(frminpst); });
    connect(CMDMMTER, &QPushButton::clicked, this, [this] { showArea(FRMopen); });
}

FRMRCSD::~FRMRCSD() = default;

// The pointer comparison makes one panel visible and hides the other two. Hidden widgets take no
// room in the layout, so adjustSize can then fit the window to the panel on show.
void FRMRCSD::showArea(QFrame* area) {
    for (QFrame* f : {FRMopen, frminpst, frmprogress})
        f->setVisible(f == area);
    adjustSize();
}

// Shared by the range, the list lookup and stepping, so that the same text gives the same number
// in each of them.
int FRMRCSD::boxNumber(const QLineEdit* box) { return int(toInt16(numericValue(box->text()))); }

// Puts the screen in its opening state. Sort stays disabled until pick or startTyped has a student
// to work with.
void FRMRCSD::load() {
    const ProgramState& st = qep();
    // Only when opened under this option code does the screen take the current year as the
    // chooser's default and show it in the title.
    if (st.OptionCode.str() == u"RCSD") {
        chooser->setDefaultFromYearCode(st.CurrentYearCode.str());
        setWindowTitle(QStringLiteral("QEP - Permanent Record Card - Sort Data '") + st.CurrentYearCode.str());
    }
    LBLDO->setVisible(false);
    lbldone->setVisible(false);
    SSCsn->setEnabled(false);
    SSCBACK->setVisible(false);
    SSCNEXT->setVisible(false);
    CMDCont->setEnabled(false); // nothing to go back to before a line sort
    showArea(FRMopen);
}

void FRMRCSD::queryUnload(bool&, int reason) {
    if (reason == ReasonUser)
        CloseFormToMenu(this);
}

// The flag is set before the file is closed, so a sort that is waiting in processEvents finds it
// on return and does not read from m_file again.
void FRMRCSD::unload() {
    m_stopping = true;
    m_file.close();
}

// Starts over for the chosen class year: the previous file is closed and the count reset before
// the new one is opened. A file that cannot be opened and a file with no records end the same way,
// with a message and the first panel still showing. Past that point m_count is at least 1, which
// the range checks and the wrap in stepOne depend on.
void FRMRCSD::begin() {
    m_key = chooser->key(qep().item(2));
    m_file.close();
    m_count = 0;
    try {
        // A missing folder is not made here: there is nothing to sort.
        m_file.open(qep().DataPath, m_key, false);
        m_count = m_file.count();
    } catch (const QepError&) {
        // open may have succeeded before count failed, so the count is forced to 0 to take the
        // path below, which closes the file.
        m_count = 0;
    }
    if (m_count == 0) {
        m_file.close();
        prompts().message(QStringLiteral("No records found for ") + chooser->yearText() + u'.', MsgButtons::Ok,
                          MsgIcon::Exclamation, QStringLiteral("QEP"));
        return;
    }
    // Typed numbers become record numbers: checked where they are typed.
    checkEntryOn(txtstnu, EntryCheck::whole(1, m_count, QStringLiteral("Start with")));
    checkEntryOn(TXTENDST, EntryCheck::whole(1, m_count, QStringLiteral("End with")));
    leaveUnchecked(SSCExit);
    LBLDO->setVisible(false);
    lbldone->setVisible(false);
    if (OPTSORTI->isChecked()) {
        // Index changes raised while the list is cleared and filled must not count as a pick,
        // which would write numbers into the boxes and enable Sort.
        m_filling = true;
        Cmbs->clear();
        CMDCont->setEnabled(false);
        runStep(5, [&] {
            for (int i = 1; i <= m_count; ++i)
                Cmbs->add(m_file.read(i).name().trimmed(), i);
        });
        // Done while m_filling is still set. With no entry current, choosing the first student
        // afterwards is a real index change and reaches pick.
        Cmbs->setCurrentIndex(-1);
        m_filling = false;
        lblmax->setText(QStringLiteral("max=") + QString::number(Cmbs->count()));
        // The end used by sortRecords as long as the end box holds no number above 0.
        m_rangeEnd = m_count;
        showArea(frminpst);
        txtstnu->setFocus();
    } else {
        sortNames();
    }
}

// Sorts the class year's record file by name. sortStudentNames gets the folder and key rather than
// m_file, so this screen's own hold on the file is released first. Continue is disabled because
// the student list panel needs that open file; the way on is Quit, back to the first panel.
void FRMRCSD::sortNames() {
    RunGuard guard(this);
    m_file.close();
    showArea(frmprogress);
    LBLDO->setVisible(true);
    setWindowTitle(QStringLiteral("Sort Student Names Routine"));
    Gauge1->setValue(0);
    CMDCont->setEnabled(false);
    qep().CurrentFileName = QStringLiteral("PERMREC.") + m_key;
    NameSortResult result;
    const auto outcome = runStep(3, [&] {
        // The callback moves the gauge and pumps events only in the reading phase, but its return
        // value asks the sort to stop in whichever phase it is called. A total of 0 shows as 100
        // and avoids a division by zero.
        result = sortStudentNames(qep().DataPath, m_key, [this](NameSortPhase phase, int done, int total) {
            if (phase == NameSortPhase::Reading) {
                Gauge1->setValue(total > 0 ? 100 * done / total : 100);
                QApplication::processEvents();
            }
            return !m_stopping;
        });
    });
    if (m_stopping)
        return;
    LBLDO->setVisible(false);
    // The completed label needs both: the step can finish without an error although the sort
    // inside it was cancelled.
    lbldone->setVisible(outcome == StepOutcome::Done && !result.cancelled);
}

// Sorts the individual records of the students from the start box to the end box, reading each
// student's permanent record from m_file to find the code and name. Students are handled one by
// one, so a problem with one is reported and the run goes on to the next.
void FRMRCSD::sortRecords() {
    RunGuard guard(this);
    showArea(frmprogress);
    setWindowTitle(QStringLiteral("Sort Individuals' Records Routine"));
    lbldone->setVisible(false);
    LBLDO->setVisible(true);
    const int start = boxNumber(txtstnu);
    // An end of 0 or less leaves m_rangeEnd as it was: the whole class year after begin, or the
    // end of the previous sort.
    if (boxNumber(TXTENDST) > 0)
        m_rangeEnd = boxNumber(TXTENDST);
    // Numbers outside the class year's records are passed over.
    const int first = std::max(start, 1), last = std::min(m_rangeEnd, m_count);
    const QString dataPath = qep().DataPath;
    for (int i = first; i <= last && !m_stopping; ++i) {
        // Shows the position before the record is sorted: for 10 to 14, record 12 gives 100 * 2 /
        // 4 = 50. A single student would divide by zero, so it shows 100 directly.
        Gauge1->setValue(first == last ? 100 : 100 * (i - first) / (last - first));
        QApplication::processEvents();
        // processEvents may have run unload, which closes m_file; the read below needs it open.
        if (m_stopping || !m_file.isOpen())
            return;
        // Declared outside the step because the messages after it need the record's name and code.
        PermanentRecord r;
        LineSortResult res;
        const auto outcome = runStep(4, [&] {
            r = m_file.read(i);
            // Set before the sort starts, so the current file name is that of the individual
            // record while it is being worked on.
            qep().CurrentFileName = PermanentRecordCode::fileName(r.code());
            res = sortIndividualRecord(dataPath, r);
        }, StepPolicy{true, false});
        if (m_stopping)
            return;
        // Left ends the whole run, while another outcome short of Done gives up this student only.
        // In both cases res is not looked at.
        if (outcome == StepOutcome::Left)
            break;
        if (outcome != StepOutcome::Done)
            continue;
        // The tests exclude one another, so a student brings up one message at most.
        if (res.outcome == LineSortResult::NoCode)
            reportToUser(QStringLiteral("Record ") + QString::number(i) + QStringLiteral(" (") + r.name().trimmed()
                         + QStringLiteral(") has no code that names an individual record; it was not sorted."));
        else if (res.outcome == LineSortResult::Missing)
            reportToUser(QStringLiteral("The individual record ") + PermanentRecordCode::fileName(r.code()) + QStringLiteral(" of ")
                         + r.name().trimmed() + QStringLiteral(" was not found; it was not sorted."));
        else if (res.nameMismatch)
            prompts().message(QStringLiteral("Mismatch in student name.\r\nCheck student ") + r.name() + QStringLiteral("'s record."),
                              MsgButtons::Ok, MsgIcon::None, QStringLiteral("Quillmere"));
    }
    if (m_stopping)
        return;
    // Going back is possible here, unlike after a name sort, because m_file is still open and the
    // list still matches it.
    CMDCont->setEnabled(true);
    LBLDO->setVisible(false);
    lbldone->setVisible(true);
}

// Runs on each change of the list's current entry, by the user or by code. A position of -1 means
// no entry and is ignored, as are changes made while begin fills the list.
void FRMRCSD::pick(int position) {
    if (position < 0 || m_filling)
        return;
    // begin adds the students unsorted from record 1 up, so the position gives the record number:
    // position 11 is record 12.
    const QString p = QString::number(position + 1);
    SSCsn->setEnabled(true);
    if (!m_listFlag) {
        txtstnu->setText(p);
        m_listFlag = true;
    }
    if (!OPTStart[1]->isChecked())
        txtstnu->setText(p);
    // Copies the start box, so it has to come after the start has been written above.
    if (OPTStart[2]->isChecked())
        TXTENDST->setText(txtstnu->text());
    if (OPTStart[1]->isChecked())
        TXTENDST->setText(p);
}

// Moves the list to the student whose number was typed. m_listFlag is set first because
// setCurrentIndex runs pick, which must not take this move for a choice from the dropped-down
// list. nst gives 0 for a number no entry carries, which is the list's first student.
void FRMRCSD::startTyped() {
    m_listFlag = true;
    const int pos = Cmbs->nst(boxNumber(txtstnu));
    if (Cmbs->currentIndex() != pos)
        Cmbs->setCurrentIndex(pos);
    SSCsn->setEnabled(true);
}

// Moves both boxes to the neighbouring student and sorts that record at once. The numbers wrap:
// with 120 records, Back from 1 gives 0 and so 120, and Next from 120 gives 121 and so 1.
void FRMRCSD::stepOne(int delta) {
    int n = boxNumber(txtstnu) + delta;
    if (n < 1)
        n = m_count;
    if (n > m_count)
        n = 1;
    txtstnu->setText(QString::number(n));
    TXTENDST->setText(QString::number(n));
    sortRecords();
}

// Handles the logos on the second and third panels and the start number box. The logo that logo()
// returns is left to the base class, which the last line calls for whatever is not dealt with
// here.
bool FRMRCSD::eventFilter(QObject* watched, QEvent* event) {
    if (watched->objectName().startsWith(u"Image") && event->type() == QEvent::MouseButtonPress && watched != logo()) {
        auto* me = static_cast<QMouseEvent*>(event);
        if (me->button() != Qt::LeftButton)
            return false;
        // The comparisons are exact, so Ctrl with Shift matches none of them. Such a press does
        // nothing but is still consumed.
        const auto mods = me->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
        if (mods == Qt::NoModifier)
            ShowNotesScreen(this);
        else if (mods == Qt::ControlModifier)
            ShowControlPanel(this);
        else if (mods == Qt::AltModifier)
            PrintFormImage(this);
        return true;
    }
    if (watched == txtstnu) {
        const auto type = event->type();
        if (type == QEvent::KeyPress) {
            const int k = static_cast<QKeyEvent*>(event)->key();
            if (k == Qt::Key_Return || k == Qt::Key_Enter) {
                sortRecords();
                return true;
            }
        } else if (type == QEvent::KeyRelease) {
            // The filter sees a key press before the line edit has changed its text, so the number
            // is read on release, when the new digit is in the box. Return and Enter were already
            // handled on press, and the release of a Tab that moved the focus here has typed
            // nothing.
            const int k = static_cast<QKeyEvent*>(event)->key();
            if (k != Qt::Key_Return && k != Qt::Key_Enter && k != Qt::Key_Tab)
                startTyped();
        } else if (type == QEvent::MouseButtonDblClick) {
            sortRecords();
            return true;
        }
    }
    return QepScreen::eventFilter(watched, event);
}

} // namespace qm
