/*
 * Builds and runs the controls that the transfer screens have in common. A screen's constructor
 * calls buildRunControls, then beginDifferences, adds its own rows, and closes the panel with
 * finishDifferences. openFor later fills in the title, the student count and the entry checks, so
 * it needs those controls to exist. rangeAccepted is the test before a run, and showFinished
 * reports from m_summary after it.
 */
#include "records/permanent_transfer_controls.h"
#include "base/file_names.h"
#include "base/runtime_numbers.h"
#include "shell/checked_entry.h"
#include "shell/globals.h"
#include "shell/widget_helpers.h"
#include "students/data/student_data_record.h"
#include <QButtonGroup>
#include <QCheckBox>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace qm {

// Prepares the screen for the current class year and returns the number of students in its data
// file. Under another option code it returns -1 before anything is changed, so callers must test
// for a negative result.
int PermanentTransferScreen::openFor(const QString& optionCode, const QString& title) {
    ProgramState& st = qep();
    if (st.OptionCode.str() != optionCode)
        return -1;
    m_year = st.CurrentYearCode.str();
    const QFileInfo sdf(resolveFileName(StudentDataRecord::fileName(st.DataPath, m_year)));
    // The count comes from the file size: whole division drops an incomplete last record, so 120
    // and a half record lengths count as 120. A missing file counts as 0. The cap is applied in 64
    // bits, before the value is narrowed to int.
    const int n = int(std::min<qint64>(sdf.exists() ? sdf.size() / StudentDataRecord::kLength : 0, 32767));
    setWindowTitle(QStringLiteral("QEP - Permanent Record Card - ") + title + QStringLiteral(" '") + m_year);
    Label3->setText(QStringLiteral("There are ") + numberText(n) + QStringLiteral(" Students.  Start with number: "));
    // A typed number becomes a record number: one past the file is no student.
    checkEntryOn(txtstart, EntryCheck::whole(1, std::max(1, n), QStringLiteral("Start with")).required());
    checkEntryOn(txtendnu, EntryCheck::whole(1, std::max(1, n), QStringLiteral("End with")).required());
    leaveUnchecked(sscquit);
    return n;
}

// Checks each entry first and then the two together. Equal numbers pass and mean a single student.
// On false the caller must not start; where the order was wrong, the start box has the focus with
// its text selected, ready to be overtyped.
bool PermanentTransferScreen::rangeAccepted() {
    if (!checkEntriesOf(this))
        return false;
    qint64 first = 0;
    qint64 last = 0;
    if (!parseEntryNumber(txtstart->text(), 0, first) || !parseEntryNumber(txtendnu->text(), 0, last) || first <= last)
        return true;
    // Puts the start through the entry check again with the end number as its limit: a start of 8
    // with an end of 5 is checked against 1 to 5. The result is not needed, since the comparison
    // above has already failed.
    acceptEntry(txtstart->text(), EntryCheck::whole(1, last, QStringLiteral("Start with")));
    txtstart->setFocus();
    txtstart->selectAll();
    return false;
}

// Adds three rows to the screen: the range, the inactive choice with Save and Quit, and the
// progress row. The last is returned so that a screen can add to it. Label3 stays empty until
// openFor knows the count.
QHBoxLayout* PermanentTransferScreen::buildRunControls(QVBoxLayout* outer, const RunTexts& texts) {
    auto* range = new QHBoxLayout;
    Label3 = namedLabel(this, QString(), QStringLiteral("Label3"));
    txtstart = new QLineEdit(QStringLiteral("1"), this);
    txtstart->setObjectName(QStringLiteral("txtstart"));
    txtstart->setMaximumWidth(60);
    Label2 = namedLabel(this, QStringLiteral("End with: "), QStringLiteral("Label2"));
    txtendnu = new QLineEdit(texts.endNumber, this);
    txtendnu->setObjectName(QStringLiteral("txtendnu"));
    txtendnu->setMaximumWidth(60);
    range->addWidget(Label3);
    range->addWidget(txtstart);
    range->addSpacing(12);
    range->addWidget(Label2);
    range->addWidget(txtendnu);
    range->addStretch();
    Image1 = makeLogo(this, QStringLiteral("Image1"));
    installLogo(Image1);
    range->addWidget(Image1);
    outer->addLayout(range);

    auto* inactive = new QHBoxLayout;
    lblwarn = namedLabel(this, QStringLiteral("Include inactive students?"), QStringLiteral("lblwarn"));
    Option1 = new QRadioButton(QStringLiteral("&Yes"), this);
    Option1->setObjectName(QStringLiteral("Option1"));
    Option2 = new QRadioButton(QStringLiteral("&No"), this);
    Option2->setObjectName(QStringLiteral("Option2"));
    // Inactive students are included unless the user chooses No. The two buttons exclude each
    // other only because they share a parent, so another radio button placed directly on the
    // screen would join them.
    Option1->setChecked(true);
    inactive->addWidget(lblwarn);
    inactive->addWidget(Option1);
    inactive->addWidget(Option2);
    inactive->addStretch();
    sscsave = namedButton(this, QStringLiteral("sscsave"), QStringLiteral("&Save"), texts.saveTip);
    sscquit = namedButton(this, QStringLiteral("sscquit"), QStringLiteral("&Quit"), QStringLiteral("Return to main menu"));
    inactive->addWidget(sscsave);
    inactive->addWidget(sscquit);
    outer->addLayout(inactive);

    auto* progress = new QHBoxLayout;
    Gauge1 = new QProgressBar(this);
    Gauge1->setObjectName(QStringLiteral("Gauge1"));
    Gauge1->setRange(0, 100);
    Gauge1->setValue(0);
    lblname = namedLabel(this, QString(), QStringLiteral("lblname"));
    lbldone = namedLabel(this, texts.doneText, QStringLiteral("lbldone"));
    lbldone->setVisible(false);
    progress->addWidget(Gauge1, 1);
    // lblname and lbldone get the same stretch, so they take equal shares when both are visible.
    progress->addWidget(lblname, texts.nameStretch);
    progress->addWidget(lbldone, texts.nameStretch);
    outer->addLayout(progress);
    return progress;
}

// Opens the panel and returns its layout for the screen's own rows. The panel is not in the
// screen's layout until finishDifferences is called with the outer one.
QVBoxLayout* PermanentTransferScreen::beginDifferences(const QString& question) {
    frmdiffer = new QFrame(this);
    frmdiffer->setObjectName(QStringLiteral("frmdiffer"));
    frmdiffer->setFrameShape(QFrame::StyledPanel);
    m_differencesBody = new QVBoxLayout(frmdiffer);
    Label1 = namedLabel(frmdiffer, question, QStringLiteral("Label1"));
    Label1->setWordWrap(true);
    m_differencesBody->addWidget(Label1);
    return m_differencesBody;
}

void PermanentTransferScreen::finishDifferences(QVBoxLayout* outer, const QString& newCaption, const QString& recordCaption) {
    auto* choice = new QHBoxLayout;
    optsd = new QRadioButton(newCaption, frmdiffer);
    optsd->setObjectName(QStringLiteral("optsd"));
    optprc = new QRadioButton(recordCaption, frmdiffer);
    optprc->setObjectName(QStringLiteral("optprc"));
    // An explicit group gives screens a handle for lifting exclusivity, which they need to leave
    // both buttons unchecked.
    m_useGroup = new QButtonGroup(frmdiffer);
    m_useGroup->addButton(optsd);
    m_useGroup->addButton(optprc);
    CHKIgnor = new QCheckBox(QStringLiteral("Check here to ignore differences and update all student records"), frmdiffer);
    CHKIgnor->setObjectName(QStringLiteral("CHKIgnor"));
    choice->addWidget(optsd);
    choice->addWidget(optprc);
    choice->addSpacing(20);
    choice->addWidget(CHKIgnor);
    choice->addStretch();
    m_differencesBody->addLayout(choice);
    auto* buttons = new QHBoxLayout;
    CMDCont = namedButton(frmdiffer, QStringLiteral("CMDCont"), QStringLiteral("&Continue"));
    CMDSKIP = namedButton(frmdiffer, QStringLiteral("CMDSKIP"), QStringLiteral("S&kip this student"));
    CMDQuit = namedButton(frmdiffer, QStringLiteral("CMDQuit"), QStringLiteral("&Quit remaining transfers"));
    buttons->addWidget(CMDCont);
    buttons->addWidget(CMDSKIP);
    buttons->addWidget(CMDQuit);
    buttons->addStretch();
    m_differencesBody->addLayout(buttons);
    outer->addWidget(frmdiffer);
    // Stays hidden until a screen has a question to ask.
    frmdiffer->setVisible(false);
}

// Needs m_summary from the finished run. A complete run keeps the text given to buildRunControls;
// only a stopped one replaces it, with the number written. For base data, 1 gives "the base data
// of 1 student was transferred" and 3 gives "3 students were transferred".
void PermanentTransferScreen::showFinished(const QString& what) {
    if (m_summary.stopped)
        lbldone->setText(QStringLiteral("Transfers stopped: the %1 of %2 student%3 transferred; the remaining students were "
                                        "left as they were.")
                             .arg(what)
                             .arg(m_summary.written)
                             .arg(m_summary.written == 1 ? QStringLiteral(" was") : QStringLiteral("s were")));
    lbldone->setWordWrap(true);
    lbldone->setVisible(true);
}

} // namespace qm
