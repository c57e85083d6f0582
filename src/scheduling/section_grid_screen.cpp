/*
 * Edits the meeting slots and details of one section at a time, switching between a chooser and an
 * editor on the same screen. load() reads the schedule's shape and fills the section list; the
 * number in txtstnu then decides what Edit() opens. Edit() reads the files again and keeps the
 * section's grid and details as read, which Save() passes on beside the edited ones. Save() and
 * Quit() return to the chooser, while Exit() closes the screen. Whether the chooser is visible is
 * the mode itself: isEditing() asks nothing else.
 */
#include "scheduling/section_grid_screen.h"
#include "shell/checked_entry.h"
#include "base/file_names.h"
#include "platform/prompts.h"
#include "reports/data/conflict_matrix.h"
#include "scheduling/data/section_set_save.h"
#include "scheduling/scheduler_screen_parts.h"
#include "shell/error_screen.h"
#include "shell/globals.h"
#include "shell/screen_services.h"
#include "shell/widget_helpers.h"
#include "shell/readable_colours.h"
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace qm {

namespace {
// Shown while no section is open; Edit() puts the section's own line in its place and Quit()
// brings this back.
const QString kGridLegend = QStringLiteral(
    "WARNING:  S - singleton conflict, scheduling here WILL cause a conflict; M - multi section conflict--MAY cause a conflict");

// The name is built at each call from the current data path and year code.
QString gridFile(const QString& base) { return resolveFileName(DataFileName(qep().DataPath, base, qep().SchedulingYearCode)); }

// Where number p begins in the period header, in characters.
int headerColumn(int p) {
    // Number p is taken to begin where the header for p - 1 periods ends, so period 5 starts at
    // the length of the four-period header. Period 1 has no shorter header to measure and is found
    // by its digit.
    const QString full = periodHeader(ScheduleShape::kMaxPeriods);
    const QString before = periodHeader(p - 1);
    return int(p == 1 ? full.indexOf(u'1') : before.size());
}
} // namespace

FRMSCES::FRMSCES(QWidget* parent) : QepScreen(parent) {
    setObjectName(QStringLiteral("FRMSCES"));
    setClosePrompt(ClosePrompt::AskSaveExit);

    frminpst = new QFrame(this);
    frminpst->setObjectName(QStringLiteral("frminpst"));
    frminpst->setFrameShape(QFrame::Box);
    auto* chooser = new QGridLayout(frminpst);
    chooser->addWidget(namedLabel(frminpst, QStringLiteral("ID #       Section"), QStringLiteral("lblchoose")), 0, 0, 1, 3);
    Cmbs = new QComboBox(frminpst);
    Cmbs->setObjectName(QStringLiteral("Cmbs"));
    Cmbs->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    Cmbs->setMinimumWidth(260);
    Cmbs->installEventFilter(this);
    chooser->addWidget(Cmbs, 1, 0, 1, 3);
    txtstnu = new QLineEdit(frminpst);
    txtstnu->setObjectName(QStringLiteral("txtstnu"));
    txtstnu->setMaxLength(3);
    txtstnu->setFixedWidth(60);
    txtstnu->installEventFilter(this);
    chooser->addWidget(txtstnu, 2, 0);
    lblmax = namedLabel(frminpst, QString(), QStringLiteral("lblmax"));
    chooser->addWidget(lblmax, 2, 1);
    auto* chooserButtons = new QHBoxLayout;
    SSCsn = namedButton(frminpst, QStringLiteral("SSCsn"), QStringLiteral("&Edit"));
    SSCBack = namedButton(frminpst, QStringLiteral("SSCBack"), QStringLiteral("&Back"));
    SSCNext = namedButton(frminpst, QStringLiteral("SSCNext"), QStringLiteral("&Next"));
    SSCExit = namedButton(frminpst, QStringLiteral("SSCExit"), QStringLiteral("&Quit"));
    for (QPushButton* b : {SSCsn, SSCBack, SSCNext, SSCExit})
        chooserButtons->addWidget(b);
    chooser->addLayout(chooserButtons, 3, 0, 1, 3);
    SSCsn->setEnabled(false);

    gridArea = new QWidget(this);
    gridArea->setObjectName(QStringLiteral("gridArea"));
    const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    gridArea->setFont(fixed);
    lblper = namedLabel(gridArea, QString(), QStringLiteral("lblper"));
    namedLabel(gridArea, QStringLiteral("DAY"), QStringLiteral("lbldaycaption"))->move(0, 0);
    for (int d = 1; d <= ScheduleShape::kMaxDays; ++d)
        lblday << namedLabel(gridArea, QString(ScheduleShape::dayLetter(d)), QStringLiteral("lblday"));
    // One box is made for each slot a grid can hold and starts hidden; layOutGrid() shows those
    // the schedule uses. Slots count from 1, so slot k is CHKDP[k - 1].
    for (int k = 0; k < MeetingGrid::kWidth; ++k) {
        auto* box = new QCheckBox(gridArea);
        box->setObjectName(QStringLiteral("CHKDP"));
        box->setProperty("index", k);
        box->hide();
        CHKDP << box;
        // toggled also fires when code changes a box, hence the test for the editing mode here and
        // the signal blocker in Edit().
        connect(box, &QCheckBox::toggled, this, [this] {
            if (isEditing())
                sscsave->setEnabled(true);
        });
    }

    auto makeBox = [this](const char* name, int width, bool firstThree) {
        auto* e = new SchedulerCell(this);
        e->setObjectName(QLatin1String(name));
        e->setMaxLength(width);
        e->setFixedWidth(QFontMetrics(e->font()).horizontalAdvance(QLatin1Char('W')) * (width + 1) + 10);
        // Runs after the line edit's own focus handling, so the selection made here lasts. With
        // firstThree, the selection is limited to the first three characters.
        e->afterFocusIn = [e, firstThree](Qt::FocusReason) {
            if (firstThree)
                e->setSelection(0, 3);
            else
                e->selectAll();
        };
        // textEdited is not emitted by setText(), so filling the box from a record does not count
        // as an edit. sscsave is created further down, but the handler reads it when it runs.
        connect(e, &QLineEdit::textEdited, this, [this] { sscsave->setEnabled(true); });
        return e;
    };
    txtpref = makeBox("txtpref", 3, true);
    txtmaxsize = makeBox("txtmaxsize", 3, true);
    txtroom = makeBox("txtroom", 4, false);
    txtteacher = makeBox("txtteacher", 14, false);
    commasBecomeBackslashes(txtteacher); // as a typed one does
    txtteacher->installEventFilter(this);
    auto* details = new QFormLayout;
    details->addRow(QStringLiteral("Preferred Class Size"), txtpref);
    details->addRow(QStringLiteral("Maximum Class Size"), txtmaxsize);
    details->addRow(QStringLiteral("Room"), txtroom);
    details->addRow(QStringLiteral("Teacher"), txtteacher);

    TXTConT = new QPlainTextEdit(this);
    TXTConT->setObjectName(QStringLiteral("TXTConT"));
    TXTConT->setReadOnly(true);
    TXTConT->setFont(fixed);
    TXTConT->setLineWrapMode(QPlainTextEdit::NoWrap);
    TXTConT->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    TXTConT->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    TXTConT->setMinimumSize(300, 160);
    auto* slotsBox = new QVBoxLayout;
    slotsBox->addWidget(namedLabel(this, QStringLiteral("Scheduled Sections")));
    slotsBox->addWidget(TXTConT);

    lblCinfo = namedLabel(this, kGridLegend, QStringLiteral("lblCinfo"));
    lblCinfo->setWordWrap(true);

    sspcontrol = makeControlPanel(this);
    auto* bar = static_cast<QHBoxLayout*>(sspcontrol->layout());
    sscsave = namedButton(sspcontrol, QStringLiteral("sscsave"), QStringLiteral("&Save"));
    sscquit = namedButton(sspcontrol, QStringLiteral("sscquit"), QStringLiteral("&Quit"));
    bar->addWidget(sscsave);
    bar->addWidget(sscquit);
    bar->addStretch();

    auto* lower = new QHBoxLayout;
    lower->addLayout(details);
    lower->addLayout(slotsBox, 1);
    auto* main = new QVBoxLayout(this);
    main->addWidget(frminpst);
    main->addWidget(lblCinfo);
    main->addWidget(gridArea);
    main->addLayout(lower, 1);
    main->addWidget(sspcontrol);

    // Index -1 means that nothing is selected. m_pickFlag tells where a change came from: false
    // means a pick from the list, whose number is written to txtstnu; true means the number was
    // typed and its text must be left alone. The first pick sets the flag again.
    connect(Cmbs, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (i < 0)
            return;
        SSCsn->setEnabled(true);
        m_current = i + 1;
        if (!m_pickFlag) {
            txtstnu->setText(QString::number(m_current));
            m_pickFlag = true;
        }
    });
    connect(SSCsn, &QPushButton::clicked, this, &FRMSCES::Edit);
    connect(SSCBack, &QPushButton::clicked, this, &FRMSCES::Back);
    connect(SSCNext, &QPushButton::clicked, this, &FRMSCES::Next);
    connect(SSCExit, &QPushButton::clicked, this, &FRMSCES::Exit);
    connect(sscsave, &QPushButton::clicked, this, &FRMSCES::Save);
    connect(sscquit, &QPushButton::clicked, this, &FRMSCES::Quit);
    // Both belong to the editing mode and stay off until enableEditing(true).
    sscsave->setEnabled(false);
    sscquit->setEnabled(false);
}

// isVisibleTo() ignores whether the screen itself is on display. Plain isVisible() would be false
// while the screen is hidden and would be mistaken for editing.
bool FRMSCES::isEditing() const { return !frminpst->isVisibleTo(this); }

// The single switch between the two modes: the chooser is visible exactly when the grid, the
// detail boxes and the two lower buttons are disabled.
void FRMSCES::enableEditing(bool on) {
    frminpst->setVisible(!on);
    gridArea->setEnabled(on);
    for (QWidget* w : {static_cast<QWidget*>(txtpref), static_cast<QWidget*>(txtmaxsize), static_cast<QWidget*>(txtroom),
                       static_cast<QWidget*>(txtteacher)})
        w->setEnabled(on);
    sscsave->setEnabled(on);
    sscquit->setEnabled(on);
}

void FRMSCES::load() {
    const ProgramState& g = qep();
    setWindowTitle(schedulerCaption(QStringLiteral("Edit Sections ")));
    m_shape = ScheduleShape::fromItems(g.item(22), g.item(23));
    // The layout and the slot numbers all derive from this shape, so the screen closes before
    // anything is laid out from one that is not valid.
    if (!m_shape.isValid()) {
        prompts().message(QStringLiteral("Set the days and periods of the schedule first (SC): from 1 to %1 days of 1 to %2 "
                                         "periods, at most %3 in all.")
                              .arg(ScheduleShape::kMaxDays)
                              .arg(ScheduleShape::kMaxPeriods)
                              .arg(ScheduleShape::kMaxSlots),
                          MsgButtons::Ok, MsgIcon::Exclamation, QStringLiteral("QEP"));
        CloseFormToMenu(this);
        return;
    }
    QList<QByteArray> sections;
    qep().CurrentFileName = QStringLiteral("MASTERC.L");
    if (runStep(3, [&] { sections = readAllRecords(gridFile(QStringLiteral("MASTERC.L")), SectionRecord::kLength); })
        != StepOutcome::Done) {
        CloseFormToMenu(this);
        return;
    }
    m_count = int(sections.size());
    {
        // Adding the first item to an empty combo box selects it and emits currentIndexChanged,
        // which would enable Edit and could write a number. The block lasts until the list is
        // filled and the selection cleared.
        const QSignalBlocker block(Cmbs);
        Cmbs->clear();
        for (int i = 1; i <= m_count; ++i)
            Cmbs->addItem(sectionListEntry(i, SectionRecord(sections[i - 1])));
        Cmbs->setCurrentIndex(-1);
    }
    lblmax->setText(QStringLiteral("max=") + QString::number(m_count));
    m_current = 1;
    layOutGrid();
    enableEditing(false);
    txtstnu->setFocus();
}

// Places the header in row 0 and day d in row d, with four character widths at the left for the
// day letters. It needs a valid m_shape.
void FRMSCES::layOutGrid() {
    const int n = m_shape.slotCount();
    lblper->setText(periodHeader(m_shape.periods()));
    const QFontMetrics fm(gridArea->font());
    const int cw = fm.horizontalAdvance(QLatin1Char('0'));
    const int x0 = 4 * cw, rowHeight = std::max(22, fm.height() + 6);
    lblper->move(x0, 0);
    for (int d = 1; d <= ScheduleShape::kMaxDays; ++d) {
        QLabel* l = lblday[d - 1];
        l->move(cw, rowHeight * d);
        l->setVisible(d <= m_shape.days());
    }
    for (int k = 1; k <= MeetingGrid::kWidth; ++k) {
        QCheckBox* box = CHKDP[k - 1];
        // Slots past the schedule's count are hidden rather than removed, so CHKDP keeps its full
        // length and numbering.
        if (k > n) {
            box->hide();
            continue;
        }
        // With characters 8 pixels wide, x0 is 32, and a period whose number begins at character
        // 10 has its box at 32 + 80 + 4 - 8 = 108.
        const Slot at = m_shape.slotAt(k);
        // The box's square under the period's number.
        box->move(x0 + headerColumn(at.period) * cw + cw / 2 - 8, rowHeight * at.day);
        box->setFixedWidth(cw * 5);
        box->show();
    }
    // One row more than there are days, for the header.
    gridArea->setFixedHeight(rowHeight * (m_shape.days() + 1) + 4);
    gridArea->setMinimumWidth(x0 + int(lblper->text().size() + 4) * cw);
}

// Runs after each key released in txtstnu, so unfinished numbers are followed too: typing 12
// selects section 1 and then section 12. The flag is set first so that the list's handler does not
// write over the text being typed.
void FRMSCES::numberTyped() {
    m_pickFlag = true;
    const int v = leadingNumber(txtstnu->text());
    if (v > m_count) {
        QApplication::beep();
        txtstnu->clear();
    } else if (v >= 1) {
        // Sections count from 1 and list entries from 0.
        Cmbs->setCurrentIndex(v - 1);
    }
    // The text is read again because a number that was too large has just been cleared.
    m_current = leadingNumber(txtstnu->text());
    // Enabled whatever was typed, since Edit() checks the range itself.
    SSCsn->setEnabled(true);
}

// Steps to the section before and opens it, wrapping round: with 40 sections, Back at 1 gives 40,
// and Next at 40 gives 1. The number goes through txtstnu because Edit() reads it from there and
// not from m_current.
void FRMSCES::Back() {
    if (m_count < 1)
        return;
    m_current = m_current <= 1 ? m_count : m_current - 1;
    txtstnu->setText(QString::number(m_current));
    Edit();
}

void FRMSCES::Next() {
    if (m_count < 1)
        return;
    m_current = m_current >= m_count ? 1 : m_current + 1;
    txtstnu->setText(QString::number(m_current));
    Edit();
}

// Opens the section whose number is in txtstnu. The files are read before any field is touched, so
// a failed step leaves the screen as it was.
void FRMSCES::Edit() {
    const int id = leadingNumber(txtstnu->text());
    if (id < 1 || id > m_count) {
        QApplication::beep(); // no such section
        return;
    }
    QList<QByteArray> sectionRaws, courses, slotRaws;
    QList<ConflictRow> matrix;
    if (runStep(4, [&] {
            sectionRaws = readAllRecords(gridFile(QStringLiteral("MASTERC.L")), SectionRecord::kLength);
            courses = readAllRecords(gridFile(QStringLiteral("QEPCL.L")), CourseRecord::kLength);
            slotRaws = readAllRecords(gridFile(QStringLiteral("MASTERP.L")), SlotRecord::kLength);
            matrix = readConflictMatrix(gridFile(QStringLiteral("MATRIX.L")));
        })
        != StepOutcome::Done)
        return;
    // The file was read anew and may hold fewer records than load() counted, so the number is
    // checked against it as well.
    if (id > sectionRaws.size()) {
        QApplication::beep();
        return;
    }
    m_current = id;
    m_open = SectionRecord(sectionRaws[id - 1]);
    const int c = m_open.courseNumber();
    // A course number outside the course file gets a default record instead of an index beyond the
    // list.
    const CourseRecord course = c >= 1 && c <= courses.size() ? CourseRecord(courses[c - 1]) : CourseRecord();
    // The grid and details as read are kept apart from the widgets, so that Save() can pass both
    // states on.
    m_gridRead = m_open.meetingGrid();
    m_detailsRead = SectionDetails::of(m_open);
    QList<SectionRecord> sections;
    for (const QByteArray& r : sectionRaws)
        sections << SectionRecord(r);
    const int n = m_shape.slotCount();
    m_marks = slotMarks(m_open, sections, matrix, n);
    lblCinfo->setText(sectionInfoLine(id, m_open, course));
    txtpref->setText(m_detailsRead.preferred);
    txtmaxsize->setText(m_detailsRead.maximum);
    txtroom->setText(m_detailsRead.room);
    txtteacher->setText(m_detailsRead.teacher);
    // Comes before the focus is set at the end, because a disabled box cannot take it.
    enableEditing(true);
    for (int k = 1; k <= n; ++k) {
        QCheckBox* box = CHKDP[k - 1];
        // The editing mode is already on, so without the blocker the toggled handler would treat
        // this filling as the user's change.
        const QSignalBlocker block(box);
        box->setChecked(m_gridRead.meets(k));
        // Marks are stored from 0, so slot k has mark k - 1. A dot stands for no mark and leaves
        // the box without text; S is drawn in red and other marks in dark green.
        const QChar mark = m_marks.at(k - 1);
        box->setText(mark == u'.' ? QString() : QString(mark));
        box->setStyleSheet(readableTextStyle(box, mark == u'S' ? QColor(Qt::red) : QColor(Qt::darkGreen))
                           + QStringLiteral(" font-weight: bold;"));
    }
    QList<SlotRecord> slotList;
    for (const QByteArray& r : slotRaws)
        slotList << SlotRecord(r);
    TXTConT->setPlainText(slotListText(slotList, m_shape));
    CHKDP[0]->setFocus();
}

void FRMSCES::Save() {
    // In the chooser no section is open, and the widgets may still hold values from an earlier
    // one.
    if (!isEditing())
        return;
    CountSave();
    const ProgramState& g = qep();
    const int n = m_shape.slotCount();
    // Starting from the grid as read keeps the slots beyond the schedule unchanged: with 10 slots
    // in use, slots 11 and up retain what the record had.
    MeetingGrid edited = m_gridRead;
    for (int k = 1; k <= n; ++k)
        edited.set(k, CHKDP[k - 1]->isChecked());
    const SectionDetails now{txtpref->text(), txtmaxsize->text(), txtroom->text(), txtteacher->text()};
    GridSaveResult result;
    qep().CurrentFileName = QStringLiteral("MASTERC.L");
    // A failed step returns while still in editing mode, so the user's entries remain on the
    // screen.
    if (runStep(5, [&] {
            result = saveSectionGrid(g.DataPath, g.SchedulingYearCode, m_current, m_gridRead, edited, n, m_detailsRead, now);
        })
        != StepOutcome::Done)
        return;
    // When the section is gone, just that is reported; full slots are mentioned after a save that
    // took place. Both cases then go on to Quit() and back to the chooser.
    if (!result.saved)
        prompts().message(QStringLiteral("Section %1 is no longer in the section file; nothing was saved.").arg(m_current),
                          MsgButtons::Ok, MsgIcon::Exclamation, QStringLiteral("QEP"));
    else if (!result.fullSlots.isEmpty())
        prompts().message(SectionSetSave::fullSlotsMessage(result.fullSlots, m_shape), MsgButtons::Ok, MsgIcon::Exclamation,
                          QStringLiteral("QEP"));
    Quit();
}

// Returns to the chooser without closing the screen. Unsaved entries are dropped, as the next
// Edit() refills the widgets from the files.
void FRMSCES::Quit() {
    enableEditing(false);
    lblCinfo->setText(kGridLegend);
    txtstnu->setFocus();
    // The number has at most three characters, so this selects it whole and the next digit typed
    // replaces it.
    txtstnu->setSelection(0, 3);
}

void FRMSCES::Exit() { CloseFormToMenu(this); }

bool FRMSCES::eventFilter(QObject* watched, QEvent* event) {
    if (watched == txtstnu) {
        if (event->type() == QEvent::MouseButtonDblClick) {
            Edit();
            return true;
        }
        // Enter opens the section at the press and is swallowed here; its release is left out
        // below so that it does not count as typing.
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                Edit();
                return true;
            }
        }
        // The number is read at the release, because at the press the line edit has not yet taken
        // the character in.
        if (event->type() == QEvent::KeyRelease) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key != Qt::Key_Return && key != Qt::Key_Enter)
                numberTyped();
        }
        return false;
    }
    // The filter just notes that the list is about to open and returns false, so the combo box
    // still handles the event itself.
    if (watched == Cmbs && (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::KeyPress)) {
        if (event->type() == QEvent::MouseButtonPress || static_cast<QKeyEvent*>(event)->key() == Qt::Key_F4)
            m_pickFlag = false; // the list drops down: a pick writes its number
        return false;
    }
    // A comma is used up here after its backslash is inserted; other keys go on to the line edit.
    if (watched == txtteacher && event->type() == QEvent::KeyPress) {
        if (replaceComma(txtteacher, typedCharacter(static_cast<QKeyEvent*>(event)))) {
            sscsave->setEnabled(true);
            return true;
        }
        return false;
    }
    return QepScreen::eventFilter(watched, event);
}

} // namespace qm
