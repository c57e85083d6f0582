/*
 * Transfers base data for a range of student numbers and asks the user about values that differ.
 * run collects the options and a set of hooks and hands them to runBaseTransfer, which calls back
 * for progress, messages and differences. askDifferences fills a panel of paired buttons and waits
 * in a local event loop until a button or a close of the screen ends the wait. Because events are
 * handled during a run, m_running blocks a second start and m_stopping tells the hooks that the
 * screen is going away.
 */
#include "records/permanent_transfer_base.h"
#include "base/file_names.h"
#include "base/runtime_numbers.h"
#include "records/data/permanent_record.h"
#include "records/permanent_screen_support.h"
#include "records/permanent_transfer_controls.h"
#include "shell/checked_entry.h"
#include "shell/globals.h"
#include "shell/screen_services.h"
#include "shell/widget_helpers.h"
#include "students/data/student_data_record.h"
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QEventLoop>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace qm {

namespace {
// Must keep the order of the values in BaseDifferences and of keepRecord, since the same row
// number indexes them all.
const char* const kBaseRowCaptions[base_rows::kCount] = {"Name",        "Address", "City", "State",  "Zip Code", "Phone",
                                                         "Sex",         "Birth Date", "SS#", "Parent", "Parish"};
}

FRMRCTB::FRMRCTB(QWidget* parent) : PermanentTransferScreen(parent) {
    setObjectName(QStringLiteral("FRMRCTB"));
    setWindowTitle(QStringLiteral("Quillmere"));
    auto* outer = new QVBoxLayout(this);

    buildRunControls(outer, {QString(), QStringLiteral("Transfers the base data"), QStringLiteral("Your base data has been transferred."), 2});
    lblname->setFont(lineDrawFont(9));

    // The base class makes frmdiffer here. Rows are added to the returned layout until
    // finishDifferences puts the choices and buttons below them.
    auto* diff = beginDifferences(QStringLiteral("This record already exists and the Student Data File and Permanent Record Card Data "
                                                 "Differ.  Indicate which I should use on the Permanent Record Card."));
    Label4 = namedLabel(frmdiffer,
                        QStringLiteral("Student Data File Value                                  Permanent Record Card Value"),
                        QStringLiteral("Label4"));
    Label4->setFont(lineDrawFont(9));
    diff->addWidget(Label4);
    // Holds the student file side first and the record side after it. City, row 2, has its buttons
    // at 2 and at 2 + kCount.
    optsdf.resize(2 * base_rows::kCount);
    auto* rows = new QGridLayout;
    for (int r = 0; r < base_rows::kCount; ++r) {
        auto* panel = new QFrame(frmdiffer);
        panel->setObjectName(QStringLiteral("SSPDiff"));
        panel->setProperty("index", r);
        panel->setFrameShape(QFrame::Panel);
        panel->setFrameShadow(QFrame::Sunken);
        auto* row = new QHBoxLayout(panel);
        row->setContentsMargins(4, 0, 4, 0);
        auto* group = new QButtonGroup(panel);
        for (int side = 0; side < 2; ++side) {
            auto* o = new QRadioButton(panel);
            o->setObjectName(QStringLiteral("optsdf"));
            o->setProperty("index", r + side * base_rows::kCount);
            o->setFont(lineDrawFont(9));
            // Measured in the button's own font, so it has to come after setFont.
            o->setMinimumWidth(QFontMetrics(o->font()).horizontalAdvance(QString(32, u'M')));
            group->addButton(o);
            row->addWidget(o, 1);
            optsdf[r + side * base_rows::kCount] = o;
            // A choice in a single row means neither "use all" button holds any longer. An
            // exclusive group does not let its checked button be cleared, so exclusivity is lifted
            // while both are unchecked.
            connect(o, &QRadioButton::clicked, this, [this] {
                if (m_pickEventsOn) {
                    m_useGroup->setExclusive(false);
                    optsd->setChecked(false);
                    optprc->setChecked(false);
                    m_useGroup->setExclusive(true);
                }
            });
        }
        m_rowGroups << group;
        SSPDiff << panel;
        rows->addWidget(namedLabel(frmdiffer, QLatin1String(kBaseRowCaptions[r])), r, 0);
        rows->addWidget(panel, r, 1);
    }
    diff->addLayout(rows);
    // Creates the "use all" buttons, their group and the panel's push buttons, so it has to come
    // before the connections below.
    finishDifferences(outer, QStringLiteral("use all SDF"), QStringLiteral("use all PRC"));

    connect(sscsave, &QPushButton::clicked, this, &FRMRCTB::run);
    connect(sscquit, &QPushButton::clicked, this, [this] { CloseFormToMenu(this); });
    connect(optsd, &QRadioButton::clicked, this, [this] { pickAll(false); });
    connect(optprc, &QRadioButton::clicked, this, [this] { pickAll(true); });
    connect(CMDCont, &QPushButton::clicked, this, [this] {
        m_continue = true;
        endWait();
    });
    connect(CMDSKIP, &QPushButton::clicked, this, [this] { m_skip = true; });
    // Ends the run as after the last student: the student on show is not written.
    connect(CMDQuit, &QPushButton::clicked, this, [this] {
        m_quitRemaining = true;
        endWait();
    });
}

FRMRCTB::~FRMRCTB() = default;

// openFor gives -1 when the screen was opened under another option code, and nothing is filled in
// then. Otherwise the range starts out reaching to the last student in the file.
void FRMRCTB::load() {
    const int n = openFor(QStringLiteral("RCTB"), QStringLiteral("Transfer Base Data"));
    if (n < 0)
        return;
    txtendnu->setText(QString::number(n));
    showDifferences(false);
}

void FRMRCTB::queryUnload(bool&, int reason) {
    // The close box acts as Quit.
    if (reason == ReasonUser)
        pressButton(sscquit);
}

// The flag comes first: askDifferences tests it when its loop returns, and would wait again if it
// were not yet set.
void FRMRCTB::unload() {
    m_stopping = true;
    endWait();
}

// m_loop is set only while askDifferences waits, so at other times this does nothing.
void FRMRCTB::endWait() {
    if (m_loop)
        m_loop->quit();
}

void FRMRCTB::showDifferences(bool on) {
    frmdiffer->setVisible(on);
    adjustSize();
}

// Checks one side of each row; the row's own button group clears the other side. Rows disabled
// because their values agree are set as well.
void FRMRCTB::pickAll(bool recordSide) {
    m_pickEventsOn = false;
    for (int r = 0; r < base_rows::kCount; ++r)
        optsdf[r + (recordSide ? base_rows::kCount : 0)]->setChecked(true);
    m_pickEventsOn = true;
}

// Shows one student's differences and returns what the user decided. The call blocks the transfer
// but not the screen, since the inner loop goes on handling events. Once the screen is closing it
// answers QuitRemaining without asking.
BaseChoice FRMRCTB::askDifferences(const BaseDifferences& d) {
    BaseChoice choice;
    if (m_stopping) {
        choice.action = BaseChoice::QuitRemaining;
        return choice;
    }
    for (int r = 0; r < base_rows::kCount; ++r) {
        QRadioButton* left = optsdf[r];
        QRadioButton* right = optsdf[r + base_rows::kCount];
        // An ampersand in a name is text, not a shortcut mark.
        left->setText(QString(d.studentValues.value(r)).replace(u'&', QStringLiteral("&&")));
        right->setText(QString(d.recordValues.value(r)).replace(u'&', QStringLiteral("&&")));
        // Rows with equal values cannot be changed. Each row starts on the student file's side, so
        // pressing Continue straight away keeps nothing from the record.
        left->setEnabled(d.differs.value(r));
        right->setEnabled(d.differs.value(r));
        m_pickEventsOn = false;
        left->setChecked(true);
        m_pickEventsOn = true;
    }
    m_useGroup->setExclusive(false);
    optsd->setChecked(false);
    optprc->setChecked(false);
    m_useGroup->setExclusive(true);
    // Cleared before the wait, or the answer given for the previous student would end it at once.
    m_continue = m_skip = m_quitRemaining = false;
    // The label names the student the panel asks about.
    lblname->setText(QStringLiteral("Transfering: ") + numberText(d.studentNumber) + QStringLiteral(" - ") + d.name);
    showDifferences(true);
    CMDCont->setFocus();
    QEventLoop loop;
    m_loop = &loop;
    ++m_questions;
    // The flags decide, not the return of exec: if the loop quits with none of them set, the wait
    // starts again.
    while (!m_continue && !m_quitRemaining && !m_stopping)
        loop.exec();
    // The loop is a local object, so the pointer must be cleared before a later endWait could use
    // it.
    m_loop = nullptr;
    if (m_stopping || m_quitRemaining) {
        choice.action = BaseChoice::QuitRemaining;
        return choice;
    }
    showDifferences(false);
    choice.action = m_skip ? BaseChoice::Skip : BaseChoice::Continue;
    choice.keepRecord.resize(base_rows::kCount);
    for (int r = 0; r < base_rows::kCount; ++r)
        choice.keepRecord[r] = optsdf[r + base_rows::kCount]->isChecked();
    return choice;
}

// Runs the transfer for the accepted range. The m_running test comes first, so a press that
// arrives during a run does not even check the entries. Save is disabled as well and is not
// enabled again here.
void FRMRCTB::run() {
    if (m_running || !rangeAccepted())
        return;
    RunGuard guard(this);
    CountSave();
    sscsave->setEnabled(false);
    m_running = true;
    const ProgramState& st = qep();
    BaseTransferOptions o;
    o.dataPath = st.DataPath;
    o.yearCode = m_year;
    o.schoolCode = st.item(2);
    o.first = int(toInt16(numericValue(txtstart->text())));
    o.last = int(toInt16(numericValue(txtendnu->text())));
    o.includeInactive = Option1->isChecked();
    BaseTransferHooks h;
    // m_stopping is tested twice: before the gauge is touched, and after processEvents, which may
    // have closed the screen. 50 of 120 gives 41; a total of 0 gives 100.
    h.progress = [this](int done, int total) {
        if (m_stopping)
            return false;
        Gauge1->setValue(total > 0 ? int(std::min(100.0, 100.0 * done / total)) : 100);
        QApplication::processEvents();
        return !m_stopping;
    };
    h.creating = [this](int n, const QString& name) {
        lblname->setText(QStringLiteral("Transfering: ") + numberText(n) + QStringLiteral(" - ") + name);
    };
    // Read at each call rather than once, so a tick made while one student is on show counts for
    // those that follow.
    h.ignoreDifferences = [this] { return CHKIgnor->isChecked(); };
    h.differences = [this](const BaseDifferences& d) { return askDifferences(d); };
    h.report = [this](const QString& text) {
        if (!m_stopping)
            reportToUser(text);
    };
    // Passes the address, so the hook sees a close that happens after this line.
    h.onError = screenErrorHook(&m_stopping);
    m_summary = runBaseTransfer(o, h);
    m_running = false;
    if (m_stopping)
        return;
    // After "Quit remaining transfers" the panel is still showing, because askDifferences hides it
    // only for the other answers.
    showDifferences(false);
    showFinished(QStringLiteral("base data"));
    lblname->setVisible(false);
    Gauge1->setVisible(false);
}

} // namespace qm
