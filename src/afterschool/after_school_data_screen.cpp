/*
 * Edits the children of the after-school roster one record at a time and copies students of the
 * school into it. load() fills the lists and opens the roster, which stays open until unload(). A
 * typed number, a picked name or a step chooses the child, showChild() reads the record into
 * m_buffer, and Save() writes the boxes back and ends in Quit(). addNewChild() and Transfer() put
 * a new child into m_buffer instead, and m_newChild tells writeChild() to look for a place for it.
 * The record number travels in the label lblstn.
 */
#include "afterschool/after_school_data_screen.h"
#include "attendance/data/day_date_calendar.h"
#include "base/file_names.h"
#include "base/qep_error.h"
#include "base/record_update.h"
#include "base/runtime_numbers.h"
#include "codelists/data/code_list_file.h"
#include "platform/prompts.h"
#include "shell/checked_entry.h"
#include "shell/error_screen.h"
#include "shell/globals.h"
#include "shell/grid_cells.h"
#include "shell/pick_list.h"
#include "shell/screen_services.h"
#include "shell/widget_helpers.h"
#include "students/data/report_card_record.h"
#include "students/data/student_data_record.h"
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
using AS = AfterSchoolStudent;

// Box i shows field i of the record. CVSTU(), Save() and Transfer() rely on the same match, so
// boxes and fields must keep one order.
std::array<int, PersonDataScreen::kBoxes> afterSchoolWidths() {
    std::array<int, PersonDataScreen::kBoxes> w{};
    for (int i = 0; i < PersonDataScreen::kBoxes; ++i)
        w[i] = AS::width(AS::Field(i));
    return w;
}

void setBoxTextColor(QWidget* w, const QColor& c) {
    QPalette p = w->palette();
    p.setColor(QPalette::Text, c);
    w->setPalette(p);
}

} // namespace

FRMASED::FRMASED(QWidget* parent) : PersonDataScreen(QStringLiteral("FRMASED"), afterSchoolWidths(), cell_colors::Green, parent) {
    // Two buttons differ only in the case of their names: SSCTRNS opens the transfer panel, while
    // SSCTrans inside the panel carries out the transfer.
    SSCTRNS = namedButton(frminpst, QStringLiteral("SSCTRNS"), QStringLiteral("&Transfer new student"),
                          QStringLiteral("Copies a student of the school into the program"));
    if (auto* g = qobject_cast<QGridLayout*>(frminpst->layout()))
        g->addWidget(SSCTRNS, 4, 0, 1, 3);
    // Has to come before the connections and entry checks, which use SSCex and TXTfrom created
    // there.
    buildTransferPanel();
    showGradeBoxes(true);

    // Remembers that the next pick comes from an opened list, so that showPicked() copies the
    // number into the number box.
    connect(Cmbs, &StudentPickList::droppedDown, this, [this] { m_listDropped = true; });
    connect(Cmbs, qOverload<int>(&QComboBox::activated), this, &FRMASED::pick);
    connect(SSCsn, &QPushButton::clicked, this, &FRMASED::showChild);
    connect(SSCNEXT, &QPushButton::clicked, this, [this] { step(1); });
    connect(SSCBACK, &QPushButton::clicked, this, [this] { step(-1); });
    connect(sscnn, &QPushButton::clicked, this, &FRMASED::addNewChild);
    connect(SSCTRNS, &QPushButton::clicked, this, [this] {
        frminpst->hide();
        FrmTrans->show();
        FrmTrans->raise();
        TXTfrom->setFocus();
    });
    connect(SSCExit, &QPushButton::clicked, this, [this] { CloseFormToMenu(this); });
    connect(SSCex, &QPushButton::clicked, this, [this] { CloseFormToMenu(this); });
    connect(sscsave, &QPushButton::clicked, this, &FRMASED::Save);
    connect(sscquit, &QPushButton::clicked, this, &FRMASED::Quit);

    // Typed numbers and codes, checked where they are typed.
    checkEntryOn(txtstnu, EntryCheck::whole(0, 999, QStringLiteral("Student #")));
    checkEntryOn(TXTfrom, EntryCheck::whole(0, 999, QStringLiteral("School student #")));
    checkEntryOn(txtbk[AS::DistrictNo], EntryCheck::whole(0, 99, QStringLiteral("District")));
    checkEntryOn(txtbk[AS::ParishNo], EntryCheck::whole(0, 99, QStringLiteral("Parish")));
    checkEntryOn(txtbk[AS::Class], EntryCheck::whole(0, 99, QStringLiteral("Class")));
    checkEntryOn(txtbk[AS::BirthDate], EntryCheck::date(QStringLiteral("the birth date")));
    for (QWidget* b : {static_cast<QWidget*>(sscquit), static_cast<QWidget*>(SSCExit), static_cast<QWidget*>(SSCex)})
        leaveUnchecked(b);
}

FRMASED::~FRMASED() = default;

// The panel floats over the screen outside its layout, so resizeEvent() has to size and place it.
// It starts hidden, and SSCTRNS or Quit() brings it up.
void FRMASED::buildTransferPanel() {
    FrmTrans = new QFrame(this);
    FrmTrans->setObjectName(QStringLiteral("FrmTrans"));
    FrmTrans->setFrameShape(QFrame::Panel);
    FrmTrans->setFrameShadow(QFrame::Raised);
    FrmTrans->setAutoFillBackground(true);
    auto* g = new QGridLayout(FrmTrans);
    Label30 = namedLabel(FrmTrans, QStringLiteral("After School Program"), QStringLiteral("Label30"));
    Label30->setStyleSheet(QStringLiteral("font-weight: bold;"));
    lblstfr = namedLabel(FrmTrans, QStringLiteral("S #            Student Name School Program"), QStringLiteral("lblstfr"));
    TXTfrom = new QLineEdit(FrmTrans);
    TXTfrom->setObjectName(QStringLiteral("TXTfrom"));
    TXTfrom->setMaxLength(3);
    TXTfrom->setFixedWidth(QFontMetrics(font()).horizontalAdvance(QStringLiteral("0000")) + 14);
    CMBfrom = new StudentPickList(FrmTrans);
    CMBfrom->setObjectName(QStringLiteral("CMBfrom"));
    CMBfrom->setPlaceholderText(QStringLiteral("School Students"));
    CMBfrom->setMinimumContentsLength(30);
    CMBto = new StudentPickList(FrmTrans);
    CMBto->setObjectName(QStringLiteral("CMBto"));
    CMBto->setPlaceholderText(QStringLiteral("After School Students"));
    CMBto->setMinimumContentsLength(30);
    lblmxfr = namedLabel(FrmTrans, QStringLiteral("max="), QStringLiteral("lblmxfr"));
    SSCTrans = namedButton(FrmTrans, QStringLiteral("SSCTrans"), QStringLiteral("Transfer"));
    SSCex = namedButton(FrmTrans, QStringLiteral("SSCex"), QStringLiteral("&Quit"));
    g->addWidget(Label30, 0, 0, 1, 3);
    g->addWidget(lblstfr, 1, 0, 1, 3);
    g->addWidget(TXTfrom, 2, 0);
    g->addWidget(CMBfrom, 2, 1);
    g->addWidget(CMBto, 2, 2);
    g->addWidget(lblmxfr, 3, 0, 1, 2);
    g->addWidget(SSCTrans, 4, 1);
    g->addWidget(SSCex, 4, 2);
    FrmTrans->hide();
    TXTfrom->installEventFilter(this);
    connect(CMBfrom, &StudentPickList::droppedDown, this, [this] { m_listDropped = true; });
    connect(CMBfrom, qOverload<int>(&QComboBox::activated), this, &FRMASED::pickSchoolStudent);
    connect(SSCTrans, &QPushButton::clicked, this, &FRMASED::Transfer);
}

void FRMASED::resizeEvent(QResizeEvent* e) {
    PersonDataScreen::resizeEvent(e);
    FrmTrans->adjustSize();
    // Centred across, with its lower edge at half the height. In a window of 800 by 600, a panel
    // of 500 by 200 goes to x = 150, y = 100.
    FrmTrans->move((width() - FrmTrans->width()) / 2, height() / 2 - FrmTrans->height());
    FrmTrans->raise();
}

// Everything that edits or writes is turned off first, and the new-child and transfer buttons come
// back on in the last lines. An early return after a failed step therefore leaves a screen that
// cannot start a new child.
void FRMASED::load() {
    ProgramState& st = qep();
    m_newChild = false;
    QFont plain = txtatt->font();
    plain.setBold(false);
    txtatt->setFont(plain);
    const QString code = st.OptionCode;
    // Option codes starting with EE work on the report card year, others on the current year. The
    // names of the files read below are built from this year.
    m_year = code.startsWith(u"EE") ? st.ReportCardYearCode.str() : st.CurrentYearCode.str();
    m_periods = periodsPerHourOf(st.item(59));
    setWindowTitle(QStringLiteral("QEP - After School Student Data '") + m_year);
    setProperty("HelpContextID", code == u"ASES" ? 4500 : 9300);
    const QString level = st.item(41);
    txtgr->setToolTip(level == u"E" ? QStringLiteral("0=Faculty D=K E=PreK F=Nursery 123456789 A=10 B=11 C=12")
                                    : QStringLiteral("0=Faculty 1=Fr 2=So 3=Jr 4=Sr 5678"));
    m_editing = false;
    for (QLineEdit* e : txtbk)
        e->setEnabled(false);
    for (QWidget* w : {static_cast<QWidget*>(txtgr), static_cast<QWidget*>(txthr), static_cast<QWidget*>(cmbd),
                       static_cast<QWidget*>(cmbp), static_cast<QWidget*>(SSCapply), static_cast<QWidget*>(sscsave),
                       static_cast<QWidget*>(sscquit), static_cast<QWidget*>(SSCsn), static_cast<QWidget*>(SSCTrans)})
        w->setEnabled(false);
    m_dayLabels = QStringList();
    Cmbs->clear();
    // Position 0 is a blank entry with number 0. That is why the max labels show count() - 1 and
    // Transfer() starts its search for the name at 1.
    Cmbs->addItem(QString(), 0);
    CMBto->clear();
    CMBto->addItem(QString(), 0);
    // Nothing new can be written until the roster is open.
    sscnn->setEnabled(false);
    SSCTRNS->setEnabled(false);

    // The school's students, only read.
    st.CurrentFileName = QStringLiteral("SDF.L") + m_year;
    CMBfrom->clear();
    CMBfrom->addItem(QString(), 0);
    // The outcome is not tested here, unlike the steps below: without the school's roster the
    // children can still be edited, so the load goes on.
    runStep(4, [&] {
        const QString sdf = openablePath(StudentDataRecord::fileName(st.DataPath, m_year));
        if (!QFileInfo(sdf).isFile())
            return; // no school roster: nothing to transfer
        RecordFile f(sdf, StudentDataRecord::kLength, RecordFile::Mode::ReadOnly);
        const int count = f.countAtMost(ReportCardRecord::kMaxRecords);
        QVector<std::pair<QString, int>> entries;
        for (int n = 1; n <= count; ++n) {
            const StudentDataRecord r(f.read(n));
            // Free records are listed too, under a text of their own, so the count of entries
            // still matches the highest record number.
            entries.push_back({r.isFree() ? freeRecordListText(n) : r.studentName().trimmed(), n});
        }
        CMBfrom->setSortedEntries(entries);
        m_schoolCount = count;
    });
    // No selection lets the placeholder text show in place of the blank entry.
    CMBfrom->setCurrentIndex(-1);
    lblmxfr->setText(QStringLiteral("max=") + QString::number(CMBfrom->count() - 1));

    // The code lists, the calendar's days and the roster: the load ends at the first that fails.
    st.CurrentFileName = code_list_names::Districts + m_year;
    if (runStep(7, [&] { fillCodeList(cmbd, CodeListFile::readLines(CodeListFile::fileName(st.DataPath, code_list_names::Districts, m_year))); })
        != StepOutcome::Done)
        return;
    st.CurrentFileName = QStringLiteral("DAYCDATE.L") + m_year;
    // A calendar that does not cover the school days is raised as an input-past-end error inside
    // the step, so it ends the load in the same way as a failed read.
    if (runStep(8, [&] {
            const QString name = DayDateCalendar::afterSchoolFileName(st.DataPath, m_year);
            const DayDateCalendar cal = DayDateCalendar::read(name);
            if (!cal.coversSchoolDays())
                throw QepError(err::InputPastEnd, name);
            m_dayLabels = cal.monthDays();
        }) != StepOutcome::Done)
        return;
    st.CurrentFileName = code_list_names::Parishes + m_year;
    if (runStep(9, [&] { fillCodeList(cmbp, CodeListFile::readLines(CodeListFile::fileName(st.DataPath, code_list_names::Parishes, m_year))); })
        != StepOutcome::Done)
        return;
    st.CurrentFileName = QStringLiteral("ASDF.L") + m_year;
    // The roster comes last because opening it is what makes the screen usable. The file object is
    // a member and stays open for the later reads and saves.
    if (runStep(10, [&] {
            m_file.open(openablePath(AS::fileName(st.DataPath, m_year)), AS::kLength);
            const int count = m_file.countAtMost(ReportCardRecord::kMaxRecords);
            QVector<std::pair<QString, int>> entries;
            entries.reserve(count);
            for (int n = 1; n <= count; ++n) {
                const AS r(m_file.read(n));
                entries.push_back({r.isFree() ? freeRecordListText(n) : r.studentName().trimmed(), n});
            }
            Cmbs->setSortedEntries(entries);
            CMBto->setSortedEntries(entries);
            m_childCount = count;
        }) != StepOutcome::Done) {
        // The step may fail after the file was opened. Closing it keeps isOpen() a true sign of a
        // finished load for showChild(), addNewChild() and Transfer().
        m_file.close();
        return;
    }
    Cmbs->setCurrentIndex(-1);
    CMBto->setCurrentIndex(-1);
    sscnn->setEnabled(true);
    SSCTRNS->setEnabled(true);
    lblmax->setText(QStringLiteral("max=") + QString::number(Cmbs->count() - 1));
    txtstnu->setFocus();
}

void FRMASED::unload() { m_file.close(); }

// The label, not the number box, gives the record number, because a new child's number is put in
// the label alone.
int FRMASED::labelNumber() const { return toInt32(numericValue(lblstn->text())); }

void FRMASED::pick(int position) { showPicked(Cmbs, position, SSCsn, txtstnu); }

// A name picked from a list: the child's page emptied under it, ready for Show or Transfer.
void FRMASED::showPicked(StudentPickList* list, int position, QPushButton* use, QLineEdit* numberBox) {
    // A number that is not in the list arrives as -1 and changes nothing here; the callers for
    // typed numbers then set the label and m_current themselves.
    if (position < 0)
        return;
    const int n = list->numberAt(position);
    lblstn->setText(numberText(n));
    // Transfer() later takes the student's name from this box to look for a namesake among the
    // children.
    txtbk[0]->setText(list->itemText(position));
    for (int i = 1; i < txtbk.size(); ++i)
        txtbk[i]->clear();
    for (QLineEdit* e : {txtgr, txthr})
        e->clear();
    lblgrade->clear();
    txtatt->clear();
    lblattsm->clear();
    lbldistrict->clear();
    lblparish->clear();
    use->setEnabled(true);
    // The number box is filled in only after a pick from an opened list. When the number was
    // typed, the flag is already cleared, so the text is not rewritten under the user's cursor.
    if (m_listDropped) {
        numberBox->setText(QString::number(n));
        m_listDropped = false;
    }
    m_current = n;
}

void FRMASED::numberTyped() {
    m_listDropped = false;
    lblstn->setText(txtstnu->text());
    const int n = toInt32(numericValue(txtstnu->text()));
    const int pos = Cmbs->positionOf(n, m_childCount);
    Cmbs->setCurrentIndex(pos);
    pick(pos);
    // Set again because pick() has either put its own form of the number there or, for an unknown
    // number, returned without touching m_current. showChild() does the range check, so the button
    // can be enabled in both cases.
    lblstn->setText(txtstnu->text());
    m_current = n;
    SSCsn->setEnabled(true);
}

// Wraps round at both ends: with 12 children, a step on from 12 gives 1 and a step back from 1
// gives 12. With an empty roster the result is 0 or 1, and showChild() turns down both.
void FRMASED::step(int delta) {
    int n = m_current + delta;
    if (n < 1)
        n = m_childCount;
    if (n > m_childCount)
        n = 1;
    m_current = n;
    lblstn->setText(numberText(n));
    txtstnu->setText(QString::number(n));
    showChild();
}

void FRMASED::CVSTU() {
    for (int i = 0; i < txtbk.size(); ++i)
        txtbk[i]->setText(m_buffer.text(AS::Field(i)));
    txtgr->setText(m_buffer.text(AS::GradeCode));
    txthr->setText(m_buffer.text(AS::Homeroom));
    // The grade's name is derived from the code box, so it is refreshed after the box is filled.
    gradeTyped();
}

// Save is not enabled here. Transfer() enables it itself, since a transferred student can be saved
// without a further change.
void FRMASED::openForEditing() {
    m_editing = true;
    frminpst->hide();
    FrmTrans->hide();
    sscquit->setEnabled(true);
    cmbd->setEnabled(true);
    cmbp->setEnabled(true);
    for (QLineEdit* e : txtbk)
        e->setEnabled(true);
    txtgr->setEnabled(true);
    txthr->setEnabled(true);
    cellGrid()->resetTextColors();
    for (QLineEdit* e : {txtgr, txthr})
        setBoxTextColor(e, Qt::black);
    setNamesColor(Qt::black);
}

void FRMASED::showHours() {
    txtatt->setPlainText(attendedDaysText(m_buffer.dayString(), m_dayLabels, m_periods));
    lblattsm->setText(attendedDaysSummary(m_buffer.dayString(), m_periods));
}

// The record read here is also the base for saving: writeChild() compares the edited fields with
// m_buffer to find what was changed. The new-child flag is dropped only after a good read, so a
// failed one leaves the state as it was.
void FRMASED::showChild() {
    const int n = labelNumber();
    if (n < 1 || n > m_childCount || !m_file.isOpen())
        return;
    qep().CurrentFileName = QStringLiteral("ASDF.L") + m_year;
    if (runStep(2, [&] { m_buffer.setRaw(m_file.read(n)); }) != StepOutcome::Done)
        return;
    m_newChild = false;
    openForEditing();
    CVSTU();
    showHours();
    showCodeNames();
    sscquit->setFocus();
}

void FRMASED::addNewChild() {
    if (!m_file.isOpen())
        return;
    m_newChild = true;
    // A provisional number, one past the end of the file. Nothing is reserved on disk, and
    // writeChild() may move the child to a later number.
    lblstn->setText(numberText(m_file.count() + 1));
    m_buffer = AS::newChild();
    openForEditing();
    for (QLineEdit* e : txtbk)
        e->clear();
    txtgr->clear();
    txthr->clear();
    lblgrade->clear();
    txtatt->clear();
    lblattsm->clear();
    lbldistrict->clear();
    lblparish->clear();
    sscquit->setFocus();
}

// The number is passed by reference because a new child may end up under another one, which Save()
// then shows. m_buffer changes only after a successful write, so a failure leaves the old base for
// another try.
bool FRMASED::writeChild(int& n, const AS& edited) {
    qep().CurrentFileName = QStringLiteral("ASDF.L") + m_year;
    QByteArray written;
    const StepOutcome o = runStep(3, [&] {
        for (;;) {
            bool taken = false;
            written = updateRecordLocked(m_file, n, [&](QByteArray& rec) {
                if (!m_newChild) {
                    // Only what this screen changed: the day string, which the hours entry
                    // writes while the child is open here, stays as it is on disk.
                    applyChangedFields(AS::layout(), m_buffer.raw(), edited.raw(), rec);
                    return true;
                }
                // A new child may fill a free record or extend the file, but not replace a child.
                // The test is made inside the update, on the record as it stands then, not on what
                // was there when the page was opened.
                if (AS(rec).isFree() || n > m_file.count()) {
                    rec = edited.raw();
                    return true;
                }
                taken = true; // another machine added a child under this number meanwhile
                return false;
            });
            if (!taken)
                break;
            // If the child was to be 41 and another machine has just written 41, the count is now
            // 41 and the next try is max(41, 41) + 1 = 42.
            n = std::max(m_file.count(), n) + 1;
        }
    });
    if (o != StepOutcome::Done)
        return false;
    // The record as written may hold day entries newer than those on the screen, so it replaces
    // the buffer, and Save() takes the listed name from it.
    m_buffer.setRaw(written);
    return true;
}

void FRMASED::Save() {
    if (!m_editing || !checkEntriesOf(this))
        return;
    CountSave();
    setRestColor(txtbk.value(cellGrid()->currentIndex()));
    // Starting from a copy carries over what has no box, such as the day string, while m_buffer
    // stays unchanged for writeChild() to compare against.
    AS edited = m_buffer;
    for (int i = 0; i < txtbk.size(); ++i)
        edited.setText(AS::Field(i), txtbk[i]->text());
    edited.setText(AS::GradeCode, txtgr->text());
    edited.setText(AS::Homeroom, txthr->text());
    int n = labelNumber();
    // Checked before any write. A new child gets count + 1, so a full roster is turned down here.
    if (n < 1 || n > AS::kMaxChildren) {
        prompts().message(QStringLiteral("The roster holds at most %1 children, each named in three digits in the "
                                         "hours files and payment journals.  Nothing was saved.")
                              .arg(AS::kMaxChildren),
                          MsgButtons::Ok, MsgIcon::Exclamation, QStringLiteral("QEP"));
        return;
    }
    if (!writeChild(n, edited))
        return; // the work stays on the screen
    // The lists name the child as saved: a new child joins them, a renamed one moves, so no
    // list offers the old name.
    const QString name = m_buffer.studentName().trimmed();
    const QString text = m_buffer.isFree() ? freeRecordListText(n) : name;
    const int at = Cmbs->replaceSorted(text, n);
    CMBto->replaceSorted(text, n);
    // An edited child stays selected, while after a new one the list shows no selection.
    // m_newChild is still needed for this choice and is cleared further down.
    Cmbs->setCurrentIndex(m_newChild ? -1 : at);
    CMBto->setCurrentIndex(-1);
    if (m_newChild) {
        // The number can be more than one above the old count if other machines have added
        // children. Taking it as the new count lets step() and showChild() reach those too.
        m_childCount = std::max(m_childCount, n);
        lblmax->setText(QStringLiteral("max=") + QString::number(m_childCount));
        lblstn->setText(numberText(n));
        m_newChild = false;
    }
    sscsave->setEnabled(false);
    Quit();
}

// Ends the editing without writing, both for the Quit button and as the last step of Save().
// m_backToTransfer decides which panel returns, so it is read before it is cleared; after a
// transfer the user is back at the transfer panel for the next student.
void FRMASED::Quit() {
    m_editing = false;
    m_newChild = false;
    if (m_backToTransfer) {
        FrmTrans->show();
        FrmTrans->raise();
    } else {
        frminpst->show();
        frminpst->raise();
    }
    m_backToTransfer = false;
    sscsave->setEnabled(false);
    leavePerson(frminpst->isVisible() ? static_cast<QWidget*>(txtstnu) : TXTfrom);
    for (QWidget* w : {static_cast<QWidget*>(sscquit), static_cast<QWidget*>(cmbd), static_cast<QWidget*>(cmbp)})
        w->setEnabled(false);
    if (frminpst->isVisible()) {
        txtstnu->setFocus();
        // The old number is selected, up to its three digits, so that typing replaces it.
        txtstnu->setSelection(0, 3);
        SSCsn->setEnabled(numericValue(txtstnu->text()) != 0);
    } else {
        TXTfrom->setFocus();
    }
}

// Setting 41 decides how a code is read, as the tool tips in load() show: 1 is Fr unless the
// setting is E, where the digits are the grades themselves.
void FRMASED::gradeTyped() { lblgrade->setText(afterSchoolGradeName(txtgr->text(), qep().item(41))); }

// ---- The transfer ----------------------------------------------------------------------

void FRMASED::pickSchoolStudent(int position) { showPicked(CMBfrom, position, SSCTrans, TXTfrom); }

// The counterpart of numberTyped() for the school's list. The button is enabled even for an
// unknown number, because Transfer() checks the range itself.
void FRMASED::schoolNumberTyped() {
    m_listDropped = false;
    const int n = toInt32(numericValue(TXTfrom->text()));
    const int pos = CMBfrom->positionOf(n);
    CMBfrom->setCurrentIndex(pos);
    pickSchoolStudent(pos);
    lblstn->setText(TXTfrom->text());
    m_current = n;
    SSCTrans->setEnabled(true);
}

void FRMASED::Transfer() {
    if (!m_file.isOpen())
        return;
    const int s = toInt32(numericValue(TXTfrom->text()));
    if (s < 1)
        return; // no number, or 0: nothing to transfer
    if (s > m_schoolCount) {
        prompts().message(QStringLiteral("There is no student %1 in the school's student data.").arg(s), MsgButtons::Ok,
                          MsgIcon::Information, QStringLiteral("QEP"));
        return;
    }
    const QString name = txtbk[0]->text().trimmed();
    // The names must match exactly, capitals included. The loop goes on after an OK, so two
    // children of that name bring two questions, and any other answer ends the transfer.
    for (int i = 1; i < CMBto->count(); ++i)
        if (CMBto->itemText(i) == name) {
            const int answer = prompts().message(name + QStringLiteral(" already exists. Click OK to transfer "),
                                                 MsgButtons::OkCancel, MsgIcon::Question, QStringLiteral("QEP"), 1);
            if (answer != MsgOk)
                return;
        }
    ProgramState& st = qep();
    StudentDataRecord data;
    QString grade, homeroom;
    st.CurrentFileName = QStringLiteral("SDF.L") + m_year;
    // Both school records are read before the screen's state is touched, so a failure in either
    // leaves the transfer panel as it was.
    if (runStep(3, [&] {
            RecordFile f(openablePath(StudentDataRecord::fileName(st.DataPath, m_year)), StudentDataRecord::kLength,
                         RecordFile::Mode::ReadOnly);
            data.setRaw(f.read(s));
        }) != StepOutcome::Done)
        return;
    st.CurrentFileName = QStringLiteral("STUDENT.L") + m_year;
    if (runStep(4, [&] {
            RecordFile f(openablePath(ReportCardRecord::fileName(st.DataPath, m_year)), ReportCardRecord::kLength,
                         RecordFile::Mode::ReadOnly);
            // The same number finds the student in both files: the personal data in one, the grade
            // and homeroom in the other.
            const ReportCardRecord r(f.read(s));
            grade = r.gradeCode();
            homeroom = r.homeroom();
        }) != StepOutcome::Done)
        return;
    m_backToTransfer = true;
    m_newChild = true;
    m_buffer = AS::newChild();
    // Copies by position, which works because the first kBoxes fields of the school's record and
    // of the child's stand in the same order. A field inserted in one of them alone would put the
    // data in the wrong boxes.
    for (int i = 0; i < kBoxes; ++i)
        m_buffer.setText(AS::Field(i), data.text(StudentDataRecord::Field(i)));
    m_buffer.setText(AS::GradeCode, grade);
    m_buffer.setText(AS::Homeroom, homeroom);
    // Only a proposal, as in addNewChild(); the final number is settled when the child is saved.
    lblstn->setText(QString::number(m_file.count() + 1));
    openForEditing();
    CVSTU();
    // The summary comes from the new child's own day string, since no attendance is copied from
    // the school's files.
    lblattsm->setText(attendedDaysSummary(m_buffer.dayString(), m_periods));
    txtatt->clear();
    showCodeNames();
    sscsave->setEnabled(true);
    sscquit->setFocus();
}

// Enter is swallowed so that it does not start anything from the number box. The lookup waits for
// the key's release, when the box already holds the new text, and skips the repeats of a held key.
// A double click transfers at once.
bool FRMASED::eventFilter(QObject* watched, QEvent* event) {
    if (watched == TXTfrom) {
        const QEvent::Type type = event->type();
        if (type == QEvent::KeyPress) {
            auto* ke = static_cast<QKeyEvent*>(event);
            if (ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter)
                return true;
        } else if (type == QEvent::KeyRelease) {
            if (!static_cast<QKeyEvent*>(event)->isAutoRepeat())
                schoolNumberTyped();
        } else if (type == QEvent::MouseButtonDblClick) {
            Transfer();
            return true;
        }
    }
    return PersonDataScreen::eventFilter(watched, event);
}

} // namespace qm
