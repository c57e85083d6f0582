/*
 * Builds the request screen and carries one student record from the schedule file to the fields
 * and back. The number shown in lblstn is what ties the steps together: typing or picking sets it,
 * Edit reads that record into m_open and the fields, and Save lays the field texts over a copy of
 * m_open and passes both to saveStudentRequests. The chooser frame's visibility is the mode
 * itself: hidden means a student is open, and Save does nothing while it shows. load must run
 * before a student is opened, because it sets the record count, course names and school level that
 * the other methods rely on.
 */
#include "scheduling/student_requests_screen.h"
#include "shell/pick_list.h"
#include "base/file_names.h"
#include "base/record_file.h"
#include "platform/prompts.h"
#include "scheduling/data/section_edits.h"
#include "scheduling/scheduler_screen_parts.h"
#include "shell/checked_entry.h"
#include "shell/error_screen.h"
#include "shell/globals.h"
#include "shell/grid_cells.h"
#include "shell/screen_services.h"
#include "shell/widget_helpers.h"
#include <QApplication>
#include <QComboBox>
#include <QFontDatabase>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace qm {

namespace {
// The resting colour of a request cell; colorCell goes back to it when a cell stops being the
// current one.
const QColor kRequestCellColor = cell_colors::Green;

// Worked out on each call, so it follows the data path and year code in force at that moment.
QString scheduleFile() { return resolveFileName(StudentSchedule::fileName(qep().DataPath, qep().SchedulingYearCode)); }
} // namespace

FRMSCAR::FRMSCAR(QWidget* parent) : QepScreen(parent) {
    setObjectName(QStringLiteral("FRMSCAR"));
    setClosePrompt(ClosePrompt::AskSaveExit);
    setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));

    frminpst = new QFrame(this);
    frminpst->setObjectName(QStringLiteral("frminpst"));
    frminpst->setFrameShape(QFrame::Box);
    auto* chooser = new QGridLayout(frminpst);
    chooser->addWidget(namedLabel(frminpst, QStringLiteral(" S #        Student Name"), QStringLiteral("lblchoose")), 0, 0, 1, 2);
    // Cmbs and m_pickList point to the same widget. The typed pointer is kept because positionOf,
    // setSortedEntries and addSorted are called through it.
    m_pickList = new StudentPickList(frminpst);
    Cmbs = m_pickList;
    Cmbs->setObjectName(QStringLiteral("Cmbs"));
    Cmbs->setMinimumWidth(320);
    Cmbs->installEventFilter(this);
    chooser->addWidget(Cmbs, 1, 0, 1, 2);
    txtstnu = new QLineEdit(frminpst);
    txtstnu->setObjectName(QStringLiteral("txtstnu"));
    txtstnu->setMaxLength(3);
    txtstnu->setFixedWidth(60);
    txtstnu->installEventFilter(this);
    chooser->addWidget(txtstnu, 2, 0);
    auto* chooserButtons = new QHBoxLayout;
    SSCsn = namedButton(frminpst, QStringLiteral("SSCsn"), QStringLiteral("&Edit"));
    sscnn = namedButton(frminpst, QStringLiteral("sscnn"), QStringLiteral("&Add new student"));
    SSCExit = namedButton(frminpst, QStringLiteral("SSCExit"), QStringLiteral("&Quit"));
    for (QPushButton* b : {SSCsn, sscnn, SSCExit})
        chooserButtons->addWidget(b);
    chooser->addLayout(chooserButtons, 2, 1);
    // Edit stays off until a number is typed or a student is picked; both handlers below turn it
    // on.
    SSCsn->setEnabled(false);

    auto* student = new QGridLayout;
    // Room after the last heading, so "Homeroom" does not run to the window's edge.
    student->setContentsMargins(0, 0, 12, 0);
    student->addWidget(namedLabel(this, QStringLiteral("S #   Student name")), 0, 0, 1, 2);
    student->addWidget(namedLabel(this, QStringLiteral("Grade")), 0, 2, 1, 2);
    student->addWidget(namedLabel(this, QStringLiteral("Homeroom")), 0, 4);
    lblstn = namedLabel(this, QString(), QStringLiteral("lblstn"));
    lblstn->setMinimumWidth(40);
    txtname = new QLineEdit(this);
    txtname->setObjectName(QStringLiteral("txtname"));
    txtname->setMaxLength(30);
    txtname->setMinimumWidth(260);
    txtgrade = new QLineEdit(this);
    txtgrade->setObjectName(QStringLiteral("txtgrade"));
    txtgrade->setMaxLength(1);
    txtgrade->setFixedWidth(30);
    lblgrade = namedLabel(this, QString(), QStringLiteral("lblgrade"));
    lblgrade->setMinimumWidth(100);
    txthr = new QLineEdit(this);
    txthr->setObjectName(QStringLiteral("txthr"));
    txthr->setMaxLength(3);
    txthr->setFixedWidth(50);
    for (QLineEdit* e : {txtname, txtgrade, txthr})
        highlightWhenFocused(e);
    student->addWidget(lblstn, 1, 0);
    student->addWidget(txtname, 1, 1);
    student->addWidget(txtgrade, 1, 2);
    student->addWidget(lblgrade, 1, 3);
    student->addWidget(txthr, 1, 4);
    student->setColumnStretch(5, 1);

    auto* requests = new QGridLayout;
    requests->addWidget(namedLabel(this, QStringLiteral(" C #     Course Code")), 0, 0, 1, 2);
    requests->addWidget(namedLabel(this, QStringLiteral(" C #     Course Code")), 0, 3, 1, 2);
    const QFontMetrics fm(font());
    // Twenty cells in two blocks of ten rows, under the headings in row 0. Cell 13, for example,
    // goes to row 1 + 13 % 10 = 4 and column 3, with its course name in column 4.
    for (int i = 0; i < StudentSchedule::kRequests; ++i) {
        auto* cell = new SchedulerCell(this);
        cell->setObjectName(QStringLiteral("txtbk"));
        // The index property and the position in txtbk are the same number, and lblcour runs in
        // step with them: label i names the course typed in cell i.
        cell->setProperty("index", i);
        cell->setMaxLength(3);
        cell->setFixedWidth(fm.horizontalAdvance(QLatin1Char('W')) * 3 + 12);
        setCellBackground(cell, kRequestCellColor);
        cell->installEventFilter(this);
        txtbk << cell;
        selectWholeOnClick(cell);
        QLabel* l = namedLabel(this, QString(), QStringLiteral("lblcour"));
        l->setMinimumWidth(fm.horizontalAdvance(QLatin1Char('W')) * 22);
        lblcour << l;
        const int col = i < 10 ? 0 : 3;
        requests->addWidget(cell, 1 + i % 10, col);
        requests->addWidget(l, 1 + i % 10, col + 1);
    }
    requests->setColumnMinimumWidth(2, 24);

    auto* picker = new QHBoxLayout;
    CMBT = new QComboBox(this);
    CMBT->setObjectName(QStringLiteral("CMBT"));
    CMBT->setMinimumWidth(280);
    lblcono = namedLabel(this, QString(), QStringLiteral("lblcono"));
    lblcono->setMinimumWidth(40);
    SSCapply = namedButton(this, QStringLiteral("SSCapply"), QStringLiteral("&Apply"));
    SSCapply->setEnabled(false);
    picker->addWidget(CMBT);
    picker->addWidget(lblcono);
    picker->addWidget(SSCapply);
    picker->addStretch();

    sspcontrol = makeControlPanel(this);
    auto* bar = static_cast<QHBoxLayout*>(sspcontrol->layout());
    sscsave = namedButton(sspcontrol, QStringLiteral("sscsave"), QStringLiteral("&Save"));
    sscquit = namedButton(sspcontrol, QStringLiteral("sscquit"), QStringLiteral("&Quit"));
    bar->addWidget(sscsave);
    bar->addWidget(sscquit);
    bar->addStretch();

    auto* main = new QVBoxLayout(this);
    main->addWidget(frminpst);
    main->addLayout(student);
    main->addLayout(requests);
    main->addLayout(picker);
    main->addStretch(1);
    main->addWidget(sspcontrol);

    // A typed number goes straight to lblstn, where Edit looks for it. When the list holds that
    // student, moving the list there runs the handler below, which fills in the name. positionOf
    // giving 0 counts as not found, since row 0 is the blank entry.
    connect(txtstnu, &QLineEdit::textChanged, this, [this](const QString& t) {
        lblstn->setText(t);
        const int n = leadingNumber(t);
        if (const int at = n > 0 ? m_pickList->positionOf(n) : 0)
            Cmbs->setCurrentIndex(at);
        SSCsn->setEnabled(true);
    });
    // An index of -1 means that nothing is chosen, and the label is left alone. The blank entry
    // carries number 0, so choosing it makes Edit beep instead of opening a record.
    connect(Cmbs, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (i < 0)
            return;
        lblstn->setText(QString::number(Cmbs->itemData(i).toInt()));
        // m_filling tells the txtname handler that the program, not the user, is writing the name.
        // Without it, a pick from the list would count as a changed name.
        m_filling = true;
        txtname->setText(Cmbs->itemText(i));
        m_filling = false;
        SSCsn->setEnabled(true);
    });
    // activated fires on a choice by the user and not when load refills the list, so Apply comes
    // on only after a real pick.
    connect(CMBT, &QComboBox::activated, this, [this](int i) {
        lblcono->setText(QString::number(CMBT->itemData(i).toInt()));
        SSCapply->setEnabled(true);
    });
    // A changed name matters beyond the record itself: Save uses m_nameChanged to decide whether
    // the student's entry in the pick list has to be replaced.
    connect(txtname, &QLineEdit::textChanged, this, [this] {
        if (m_filling)
            return;
        m_nameChanged = true;
        sscsave->setEnabled(isEditing());
    });
    // The grade name follows each keystroke. The isEditing test keeps Save off if the field is
    // changed while the chooser is showing.
    connect(txtgrade, &QLineEdit::textChanged, this, [this](const QString& t) {
        lblgrade->setText(gradeNameOf(leadingNumber(t), m_schoolLevel));
        sscsave->setEnabled(isEditing());
    });
    connect(txthr, &QLineEdit::textChanged, this, [this] { sscsave->setEnabled(isEditing()); });
    connect(SSCsn, &QPushButton::clicked, this, &FRMSCAR::Edit);
    connect(sscnn, &QPushButton::clicked, this, &FRMSCAR::AddNewStudent);
    connect(SSCExit, &QPushButton::clicked, this, &FRMSCAR::Exit);
    connect(SSCapply, &QPushButton::clicked, this, &FRMSCAR::Apply);
    connect(sscsave, &QPushButton::clicked, this, &FRMSCAR::Save);
    connect(sscquit, &QPushButton::clicked, this, &FRMSCAR::Quit);
    enterEditing(false);
}

// The same number reads differently by level: 1 is "First" for level "E" and "Freshman" for any
// other, while 9 is "Freshman" for "E" and blank otherwise. Numbers outside 0 to 15 give an empty
// string, which also keeps the table index in range.
QString FRMSCAR::gradeNameOf(int v, const QString& schoolLevel) {
    static const char* const elementary[16] = {"Faculty", "First", "Second", "Third", "Fourth", "Fifth", "Sixth", "Seventh",
                                               "Eighth", "Freshman", "Sophomore", "Junior", "Senior", "Kindergarden",
                                               "Pre-K", "Nursery"};
    static const char* const high[16] = {"Faculty", "Freshman", "Sophomore", "Junior", "Senior", "Fifth", "Sixth", "Seventh",
                                         "Eighth", "", "", "", "", "", "", ""};
    if (v < 0 || v > 15)
        return {};
    return QLatin1String(schoolLevel == u"E" ? elementary[v] : high[v]);
}

// isVisibleTo asks whether the frame would show if this screen did. Plain isVisible would be false
// before the screen itself is shown, and the screen would then seem to be editing.
bool FRMSCAR::isEditing() const { return !frminpst->isVisibleTo(this); }

void FRMSCAR::load() {
    const ProgramState& g = qep();
    setWindowTitle(schedulerCaption(QStringLiteral("Add Course Requests ")));
    qep().CurrentFileName = QStringLiteral("Schedule.L");
    m_schoolLevel = g.item(41);
    m_courseEntries.clear();
    CMBT->clear();
    CMBT->addItem(QString(), 0);
    QList<QByteArray> courses;
    runStep(1, [&] {
        courses = readAllRecords(resolveFileName(CourseRecord::fileName(g.DataPath, g.SchedulingYearCode)), CourseRecord::kLength);
    });
    // A course's number is its place in the file, counted from 1. The third record is course 3:
    // m_courseEntries[2] here, and row 3 in CMBT because of the blank row 0. A change to the
    // record order would therefore change what a stored request means.
    for (int c = 1; c <= courses.size(); ++c) {
        const CourseRecord r(courses[c - 1]);
        const QString entry = shownField(r.code()) + QStringLiteral(" - ") + shownField(r.subject());
        m_courseEntries << entry;
        CMBT->addItem(entry, c);
    }
    // A request names a course of the list; one read from the file shows as it is.
    for (QLineEdit* cell : txtbk)
        checkEntryOn(cell, EntryCheck::whole(0, courses.size(), QStringLiteral("Course #")).whenTyped());
    for (QPushButton* b : {sscquit, SSCExit})
        leaveUnchecked(b);
    buildStudentList();
    enterEditing(false);
}

// Rereads the schedule file and refills the pick list. A student's number is the record's place in
// the file, counted from 1, so it is stored with each name before the entries are put in name
// order.
void FRMSCAR::buildStudentList() {
    QList<QByteArray> records;
    runStep(2, [&] {
        RecordFile f(scheduleFile(), StudentSchedule::kLength); // made empty when missing
        records = readAllRecords(scheduleFile(), StudentSchedule::kLength);
    });
    m_records = int(records.size());
    // Clearing and filling a combo box moves its current index. With signals on, each move would
    // overwrite lblstn and txtname.
    const QSignalBlocker block(Cmbs);
    Cmbs->clear();
    Cmbs->addItem(QString(), 0);
    QVector<std::pair<QString, int>> entries;
    entries.reserve(m_records);
    for (int n = 1; n <= m_records; ++n)
        entries.append({shownField(StudentSchedule(records[n - 1]).name()), n});
    m_pickList->setSortedEntries(std::move(entries));
    // With no row current, the first pick is a change of index whichever row it is, so the handler
    // that sets lblstn runs.
    Cmbs->setCurrentIndex(-1);
}

// An insertion above the current row shifts its index; the blocker stops that shift from being
// taken for a pick by the user.
void FRMSCAR::addStudentEntry(const QString& name, int number) {
    const QSignalBlocker block(Cmbs);
    m_pickList->addSorted(name, number);
}

// Switches between choosing a student and editing one. Turning editing on leaves Apply off,
// because it waits for a pick in CMBT. Turning it off leaves the field texts in place; they are
// replaced when the next student is opened.
void FRMSCAR::enterEditing(bool on) {
    frminpst->setVisible(!on);
    for (QWidget* w : {static_cast<QWidget*>(sscsave), static_cast<QWidget*>(sscquit), static_cast<QWidget*>(CMBT),
                       static_cast<QWidget*>(txtname), static_cast<QWidget*>(txtgrade), static_cast<QWidget*>(txthr)})
        w->setEnabled(on);
    for (QLineEdit* c : txtbk)
        c->setEnabled(on);
    if (!on) {
        sscsave->setEnabled(false);
        SSCapply->setEnabled(false);
    }
}

// A number outside the course list gives an empty string, so a blank cell or an unknown course
// shows an empty label.
QString FRMSCAR::courseEntry(int number) const {
    return number >= 1 && number <= m_courseEntries.size() ? m_courseEntries[number - 1] : QString();
}

void FRMSCAR::showCourseLabel(int cell) { lblcour[cell]->setText(courseEntry(leadingNumber(txtbk[cell]->text()))); }

// Opens the student whose number is in lblstn. A number out of range or a read that does not
// finish returns before anything is switched, so the chooser stays up with its contents.
void FRMSCAR::Edit() {
    m_cellFocus = false;
    m_new = false;
    const int n = leadingNumber(lblstn->text());
    if (n < 1 || n > m_records) {
        QApplication::beep(); // no student has that number; Add new student makes one
        return;
    }
    QByteArray raw;
    if (runStep(3, [&] {
            RecordFile f(scheduleFile(), StudentSchedule::kLength, RecordFile::Mode::ReadOnly);
            raw = readSchedulerRecord(f, n);
        })
        != StepOutcome::Done)
        return;
    // Kept as read until Save, which starts from it and also hands it over beside the edited copy.
    m_open = StudentSchedule(raw);
    lblstn->setText(QString::number(n));
    // Must come before the focus call at the end, since a disabled cell cannot take the focus.
    enterEditing(true);
    m_filling = true;
    txtname->setText(shownField(m_open.name()));
    m_filling = false;
    txtgrade->setText(shownField(m_open.grade()));
    txthr->setText(shownField(m_open.homeroom()));
    lblgrade->setText(gradeNameOf(leadingNumber(txtgrade->text()), m_schoolLevel));
    for (int i = 0; i < StudentSchedule::kRequests; ++i) {
        txtbk[i]->setText(shownField(m_open.request(i + 1)));
        showCourseLabel(i);
    }
    // Reset after the fields are filled, so from here on the flag stands for changes made to the
    // open student.
    m_nameChanged = false;
    txtbk[0]->setFocus();
}

// Starts a blank record under the next free number: with 240 records the label shows 241. The
// number is not taken until Save succeeds, so after Quit the next new student is offered 241
// again.
void FRMSCAR::AddNewStudent() {
    m_cellFocus = false;
    m_new = true;
    lblstn->setText(QString::number(m_records + 1));
    enterEditing(true);
    txtname->clear();
    txtgrade->clear();
    txthr->clear();
    // Set directly because clearing a field that is already empty sends no textChanged, and the
    // label could keep the last student's grade. Number 0 gives "Faculty".
    lblgrade->setText(gradeNameOf(0, m_schoolLevel));
    for (int i = 0; i < StudentSchedule::kRequests; ++i) {
        txtbk[i]->clear();
        lblcour[i]->clear();
    }
    m_open = StudentSchedule::newStudent();
    sscsave->setEnabled(true);
    txtname->setFocus();
}

void FRMSCAR::Apply() {
    const int course = leadingNumber(lblcono->text());
    int cell = m_current;
    // No request cell has had the focus since the student was opened, so the course goes to the
    // first blank one: with cells 0 to 2 filled, that is cell 3. When all twenty are filled
    // nothing is changed.
    if (!m_cellFocus) {
        cell = -1;
        for (int i = 0; i < txtbk.size(); ++i)
            if (txtbk[i]->text().trimmed().isEmpty()) {
                cell = i;
                break;
            }
        if (cell < 0)
            return;
    }
    txtbk[cell]->setText(QString::number(course));
    // Setting the text from code brings no key release, the event that otherwise refreshes the
    // course name, so it is done here.
    showCourseLabel(cell);
    sscsave->setEnabled(true);
}

// Checks the entries, refuses repeated courses, writes the record, brings the pick list up to date
// and returns to the chooser. Each early return leaves the student open with the typed text in
// place, so the user can correct it or try again.
void FRMSCAR::Save() {
    if (!isEditing() || !checkEntriesOf(this))
        return;
    // Starting from the opened record carries over whatever it holds besides the name, grade,
    // homeroom and requests set below.
    StudentSchedule edited = m_open;
    edited.setName(txtname->text());
    edited.setGrade(txtgrade->text());
    edited.setHomeroom(txthr->text());
    for (int k = 1; k <= StudentSchedule::kRequests; ++k)
        edited.setRequest(k, txtbk[k - 1]->text());
    const QList<int> twice = repeatedRequests(edited);
    if (!twice.isEmpty()) {
        QStringList names;
        for (const int c : twice)
            names << QStringLiteral("%1 (%2)").arg(c).arg(courseEntry(c));
        prompts().message(QStringLiteral("Each course can be requested once; these are requested more than once: ")
                              + names.join(QStringLiteral(", ")) + QStringLiteral("."),
                          MsgButtons::Ok, MsgIcon::Exclamation, QStringLiteral("QEP"));
        return;
    }
    CountSave();
    colorCell(m_current, false);
    const ProgramState& g = qep();
    RequestSaveResult result;
    const int n = leadingNumber(lblstn->text());
    qep().CurrentFileName = QStringLiteral("Schedule.L");
    if (runStep(4, [&] { result = saveStudentRequests(g.DataPath, g.SchedulingYearCode, n, m_open, edited, m_new); })
        != StepOutcome::Done)
        return;
    // Rises when a new student is added at the end, as from 240 to 241, and stays put for an
    // existing one. Edit uses this count as its upper limit.
    m_records = std::max(m_records, result.student);
    if (m_nameChanged || m_new) {
        // A renamed student's old entry is removed before the new one goes in, so the name is
        // listed once and in its sorted place. A new student has no old entry; the 0 skips the
        // removal and spares the blank row.
        if (const int at = m_new ? 0 : m_pickList->positionOf(result.student)) {
            const QSignalBlocker block(Cmbs);
            Cmbs->removeItem(at);
        }
        addStudentEntry(txtname->text().trimmed(), result.student);
    }
    Quit();
}

// Leaves the open student without writing; Save also ends here once its own write is done. The
// chooser is brought back first because txtstnu, which takes the focus, sits inside it.
void FRMSCAR::Quit() {
    enterEditing(false);
    m_new = false;
    txtstnu->setFocus();
}

void FRMSCAR::Exit() { CloseFormToMenu(this); }

void FRMSCAR::colorCell(int cell, bool current) {
    setCellBackground(txtbk.value(cell), current ? cell_colors::Focused : kRequestCellColor);
}

// m_current must change before setFocus. The old cell's FocusOut arrives during that call and
// compares itself with m_current; if it were still the current cell, that test would treat it as
// the one to keep highlighted.
void FRMSCAR::moveToCell(int cell) {
    colorCell(m_current, false);
    m_current = cell;
    colorCell(cell, true);
    txtbk[cell]->setFocus();
}

// Handles the number box, the student list and the request cells. Returning true swallows the
// event; returning false lets the widget deal with it as usual.
bool FRMSCAR::eventFilter(QObject* watched, QEvent* event) {
    if (watched == txtstnu && event->type() == QEvent::MouseButtonDblClick) {
        Edit();
        return true;
    }
    // Going to the list drops a typed number. The clear runs the textChanged handler, so lblstn is
    // emptied too and waits for a pick.
    if (watched == Cmbs && event->type() == QEvent::FocusIn) {
        txtstnu->clear();
        return false;
    }
    auto* edit = qobject_cast<QLineEdit*>(watched);
    const int cell = edit ? int(txtbk.indexOf(edit)) : -1;
    if (cell < 0)
        return QepScreen::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::FocusIn:
        m_cellFocus = true;
        colorCell(cell, true);
        edit->selectAll();
        break;
    case QEvent::FocusOut:
        // The current cell keeps its highlight when the focus goes elsewhere, for instance to the
        // course list.
        if (cell != m_current)
            colorCell(cell, false);
        break;
    case QEvent::MouseButtonPress:
        colorCell(m_current, false);
        colorCell(cell, true);
        break;
    // By the time the key is released the cell has taken in the character, so the name is looked
    // up from the new text. At key press it would still be the old one.
    case QEvent::KeyRelease: showCourseLabel(cell); break;
    case QEvent::KeyPress: {
        auto* e = static_cast<QKeyEvent*>(event);
        if (e->key() == Qt::Key_Insert) {
            InsertMode::instance().toggle();
            return true;
        }
        // Down and Enter go to the next cell and wrap at the end: from cell 19, (19 + 1) % 20 is
        // 0.
        if (e->key() == Qt::Key_Down || e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
            if (e->key() != Qt::Key_Down)
                sscsave->setEnabled(true); // Enter is typed, though swallowed
            moveToCell((m_current + 1) % StudentSchedule::kRequests);
            return true;
        }
        if (e->key() == Qt::Key_Up) {
            // Adding kRequests first keeps the value from going negative: from cell 0, (0 + 19) %
            // 20 is 19, whereas -1 % 20 is -1 in C++.
            moveToCell((m_current + StudentSchedule::kRequests - 1) % StudentSchedule::kRequests);
            return true;
        }
        // A key that types no character, where the code is 0, goes on to the line edit and does
        // not turn Save on.
        const int code = typedCharacter(e);
        if (code == 0)
            return false;
        sscsave->setEnabled(true);
        // Has to run before the line edit receives the key, while the old text and cursor are
        // still in place.
        prepareOvertype(edit, code);
        if (replaceComma(edit, code))
            return true;
        return false;
    }
    default: break;
    }
    return QepScreen::eventFilter(watched, event);
}

} // namespace qm
