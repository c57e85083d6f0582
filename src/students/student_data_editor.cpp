/*
 * Edits one student's data record at a time in a screen that is either choosing a student or
 * editing one, with m_editing telling which. load reads the year's lists and opens the data file;
 * a pick from the list, a typed number or a step then settles the number in lblstn, and
 * openStudent reads that record into m_data and the boxes. save compares the boxes with m_data,
 * merges the changes into the record on disk, carries a changed name into the roster and returns
 * to choosing through quitStudent. Until that write, m_data must stay as it was read.
 */
#include "students/student_data_editor.h"
#include "base/encoding.h"
#include "attendance/data/day_date_calendar.h"
#include "base/file_names.h"
#include "base/qep_error.h"
#include "base/runtime_numbers.h"
#include "codelists/data/code_list_file.h"
#include "platform/prompts.h"
#include "shell/checked_entry.h"
#include "shell/widget_helpers.h"
#include "shell/error_screen.h"
#include "shell/globals.h"
#include "shell/grid_cells.h"
#include "shell/pictures.h"
#include "shell/screen_registry.h"
#include "shell/screen_services.h"
#include "base/record_update.h"
#include "students/data/report_card_record.h"
#include "students/data/student_attendance.h"
#include "students/data/student_photo.h"
#include "students/roster_editor.h"
#include <QApplication>
#include <QCheckBox>
#include <QFocusEvent>
#include <QFontDatabase>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace qm {

namespace {
// Box i of the screen stands for record field i, here for its width and again wherever the boxes
// are filled or read back, so the order of the record's Field values is also the order of the
// boxes.
std::array<int, PersonDataScreen::kBoxes> studentDataWidths() {
    std::array<int, PersonDataScreen::kBoxes> w{};
    for (int i = 0; i < PersonDataScreen::kBoxes; ++i)
        w[i] = StudentDataRecord::width(StudentDataRecord::Field(i));
    return w;
}
} // namespace

// Adds the enrollment date and the picture check box to the form the base class has laid out, then
// wires the buttons. The widgets start with whatever state they are built with; load puts them
// into the choosing state.
FRMEEED::FRMEEED(QWidget* parent)
    : PersonDataScreen(QStringLiteral("FRMEEED"), studentDataWidths(), cell_colors::LightRed, parent) {
    const int charW = QFontMetrics(font()).horizontalAdvance(QLatin1Char('M'));
    fieldForm()->addWidget(namedLabel(this, QStringLiteral("Enrollment Date")), 9, 5);
    MEBenrdt = new QLineEdit(this);
    MEBenrdt->setObjectName(QStringLiteral("MEBenrdt"));
    MEBenrdt->setToolTip(QStringLiteral("MM/DD/YY"));
    MEBenrdt->setInputMask(QStringLiteral("99/99/99;_"));
    MEBenrdt->setFixedWidth(charW * 8);
    fieldForm()->addWidget(MEBenrdt, 9, 6);
    CHKPix = new QCheckBox(QStringLiteral("Picture"), this);
    CHKPix->setObjectName(QStringLiteral("CHKPix"));
    CHKPix->setToolTip(QStringLiteral("Display Student Picture"));
    attendanceSide()->addWidget(CHKPix);
    attendanceSide()->addStretch();
    MEBenrdt->installEventFilter(this);
    setRestColor(MEBenrdt);
    // Checked as it is left and before every save, however the date came in.
    EntryCheck enrolled = EntryCheck::date(QStringLiteral("Enrollment Date")).withOwnCheck([this](QLineEdit*) { return dateBoxLeft(); });
    enrolled.emptyWhenRefused = true; // the caution empties the box
    checkEntryOn(MEBenrdt, enrolled);

    // Tells a choice made from the opened list from one made otherwise: pick copies the number
    // into the number box only while this flag is set, and clears it once it has.
    connect(Cmbs, &StudentPickList::droppedDown, this, [this] { m_listOpened = true; });
    connect(Cmbs, qOverload<int>(&QComboBox::activated), this, [this](int i) { pick(i, false); });
    connect(SSCsn, &QPushButton::clicked, this, &FRMEEED::openStudent);
    connect(SSCNEXT, &QPushButton::clicked, this, [this] { step(1); });
    connect(SSCBACK, &QPushButton::clicked, this, [this] { step(-1); });
    connect(sscnn, &QPushButton::clicked, this, &FRMEEED::addStudent);
    connect(SSCExit, &QPushButton::clicked, this, [this] { CloseFormToMenu(this); });
    connect(sscsave, &QPushButton::clicked, this, &FRMEEED::save);
    connect(sscquit, &QPushButton::clicked, this, &FRMEEED::quitStudent);
    // Ticking the box with no student open must not show a picture, since m_data may still hold an
    // earlier student. Unticking is let through in both states, because showPhoto then only hides
    // the picture window.
    connect(CHKPix, &QCheckBox::clicked, this, [this] {
        if (m_editing || !CHKPix->isChecked())
            showPhoto();
    });
    // textEdited comes from the user's typing and not from setText, so filling the box in
    // openStudent does not enable Save by itself.
    connect(MEBenrdt, &QLineEdit::textEdited, this, [this] {
        if (m_editing)
            sscsave->setEnabled(true);
    });
}

FRMEEED::~FRMEEED() = default;

// The text is put into its stored form first, because the grade's name is looked up from what the
// box then holds. A value outside m_gradeNames gives an empty label.
void FRMEEED::gradeTyped() {
    putOwnForm(txtgr, storedCapitals(txtgr->text()));
    lblgrade->setText(m_gradeNames.value(gradeValueOf(txtgr->text())));
}

// Prepares the screen in a fixed order: choosing state, roster count, code lists, school day
// dates, then the data file. A step that ends in Left stops the rest at once; after other outcomes
// the loading goes on, with whatever that step could not read left at its blank or zero start.
void FRMEEED::load() {
    ProgramState& st = qep();
    QFont plain = txtatt->font();
    plain.setBold(false);
    txtatt->setFont(plain);
    const QString code = st.OptionCode;
    // Every option code beginning with EE works on the report card year; the others work on the
    // current year. All file names below are built from m_year, so it has to be settled first.
    m_year = code.startsWith(u"EE") ? st.ReportCardYearCode.str() : st.CurrentYearCode.str();
    setProperty("HelpContextID", code == u"ATES" ? 4500 : 9300);
    setWindowTitle(QStringLiteral("QEP - Student Data '") + m_year);
    const QString level = st.item(41);
    txtgr->setToolTip(level == u"E" ? QStringLiteral("0=Faculty D=K E=PreK F=Nursery 123456789 A=10 B=11 C=12")
                                    : QStringLiteral("0=Faculty 1=Fr 2=So 3=Jr 4=Sr 5678"));
    CHKPix->setChecked(st.item(82) == u"Y");
    // The choosing state.
    m_editing = false;
    for (QLineEdit* e : txtbk)
        e->setEnabled(false);
    MEBenrdt->setEnabled(false);
    cmbd->setEnabled(false);
    cmbp->setEnabled(false);
    SSCapply->setEnabled(false);
    sscsave->setEnabled(false);
    sscquit->setEnabled(false);
    SSCsn->setEnabled(false);
    showGradeBoxes(false);
    // Blank dates, five spaces for each day of the day string, stand in until the calendar has
    // been read, so showAttendance has an entry for every day even if that reading fails.
    m_dayDates = QStringList();
    for (int k = 0; k < StudentDataRecord::kDayCount; ++k)
        m_dayDates << QString(5, u' ');

    const QString roster = ReportCardRecord::fileName(st.DataPath, m_year);
    st.CurrentFileName = QStringLiteral("STUDENT.L") + m_year;
    m_rosterCount = 0;
    if (runStep(5, [&] {
            // Only read: a missing roster is warned about, never created by opening this screen.
            RecordFile f(openablePath(roster), ReportCardRecord::kLength, RecordFile::Mode::ReadOnly);
            m_rosterCount = f.countAtMost(ReportCardRecord::kMaxRecords);
        }, StepPolicy{false, true}) == StepOutcome::Left)
        return;
    // One name for each grade value from 0 to 15, in order, so that gradeTyped can use the value
    // as the index.
    for (int v = 0; v < 16; ++v)
        m_gradeNames << studentDataGradeName(v, level);

    auto fillList = [&](QComboBox* list, const QString& base) {
        st.CurrentFileName = base + m_year;
        return runStep(7, [&] {
            fillCodeList(list, CodeListFile::readLines(CodeListFile::fileName(st.DataPath, base, m_year)));
        }, StepPolicy{false, true});
    };
    if (fillList(cmbd, code_list_names::Districts) == StepOutcome::Left)
        return;
    st.CurrentFileName = QStringLiteral("DAYDATE.L") + m_year;
    if (runStep(8, [&] {
            const DayDateCalendar cal = DayDateCalendar::read(DayDateCalendar::fileName(st.DataPath, m_year));
            m_dayDates = cal.monthDays();
        }, StepPolicy{false, true}) == StepOutcome::Left)
        return;
    if (fillList(cmbp, code_list_names::Parishes) == StepOutcome::Left)
        return;

    st.CurrentFileName = QStringLiteral("SDF.L") + m_year;
    const QString sdf = StudentDataRecord::fileName(st.DataPath, m_year);
    // Opening creates nothing: a missing file is warned about and the first student's save
    // creates it.
    Cmbs->clear();
    Cmbs->addItem(QString(), 0);
    m_count = 0;
    sscnn->setEnabled(true);
    const StepOutcome opened = runStep(10, [&] {
        m_file.open(openablePath(sdf), StudentDataRecord::kLength, RecordFile::Mode::ReadWriteExisting);
    }, StepPolicy{false, true});
    if (opened == StepOutcome::Left)
        return;
    // The reading is a step of its own, run only if the file could be opened. m_count is assigned
    // last, so a record that fails to read leaves it at 0 rather than at a count whose list was
    // never filled.
    if (opened == StepOutcome::Done && runStep(10, [&] {
            const int count = m_file.countAtMost(ReportCardRecord::kMaxRecords);
            QVector<std::pair<QString, int>> entries;
            entries.reserve(count);
            for (int k = 1; k <= count; ++k) {
                const StudentDataRecord r(m_file.read(k));
                // A free record is still listed, so its number can be chosen: record 12 appears as
                // a tilde, its number and the word blank. Its entry carries the number 12 as a
                // named student's would.
                entries.push_back({r.isFree() ? QStringLiteral("~") + numberText(k) + QStringLiteral(" blank") : r.studentName().trimmed(), k});
            }
            Cmbs->setSortedEntries(entries);
            m_count = count;
        }) != StepOutcome::Done) {
        m_file.close(); // a damaged file is not written to from here
        sscnn->setEnabled(false);
        Cmbs->setCurrentIndex(-1);
        return;
    }
    Cmbs->setCurrentIndex(-1);
    lblmax->setText(QStringLiteral("max=") + QString::number(m_count));
    txtstnu->setFocus();
}

void FRMEEED::unload() {
    m_file.close();
    HidePictureWindow();
}

// Previews a choice without reading the record: the name comes from the list, the other boxes are
// emptied so that nothing of the previous student remains beside it, and openStudent does the
// reading later. A negative position, meaning no entry, changes nothing.
void FRMEEED::pick(int position, bool keepNumberBox) {
    if (position < 0)
        return;
    const int n = Cmbs->numberAt(position);
    lblstn->setText(numberText(n));
    // keepNumberBox is true when the number was typed, so the user's own text in the box is not
    // rewritten. The flag starts out true, so the first pick fills the box even if the list was
    // never opened.
    if (m_listOpened && !keepNumberBox) {
        txtstnu->setText(QString::number(n));
        m_listOpened = false;
    }
    txtbk[0]->setText(Cmbs->itemText(position));
    for (int i = 1; i < txtbk.size(); ++i)
        txtbk[i]->clear();
    txtatt->clear();
    lblattsm->clear();
    lbldistrict->clear();
    lblparish->clear();
    SSCsn->setEnabled(true);
    m_current = n;
}

// Finds the list entry for a typed number and previews it through pick. The count is taken from
// the file again first, because another machine may have added students since the screen was
// loaded.
void FRMEEED::numberTyped() {
    m_listOpened = false;
    if (m_file.isOpen())
        m_count = m_file.count();
    if (refuseNumberPastEnd(txtstnu, m_count, QStringLiteral("Student number")))
        showGradeBoxes(false);
    lblstn->setText(txtstnu->text());
    const int value = toInt16(numericValue(txtstnu->text()));
    const int pos = Cmbs->positionOf(value);
    Cmbs->setCurrentIndex(pos);
    pick(pos, true);
    // Set again after pick, which leaves m_current alone when there is no entry and otherwise sets
    // it to the entry's number. Stepping then goes on from the number that was typed.
    m_current = value;
    SSCsn->setEnabled(true);
}

// Steps through the records in number order and opens the one reached, going round at both ends.
// With 40 records, the next after 40 is 1 and the one before 1 is 40; a current number past the
// end also goes to 1.
void FRMEEED::step(int delta) {
    if (m_file.isOpen())
        m_count = m_file.count();
    int n = m_current + delta;
    if (delta > 0 && m_current >= m_count)
        n = 1;
    if (delta < 0 && m_current <= 1)
        n = m_count;
    m_current = n;
    lblstn->setText(numberText(n));
    txtstnu->setText(QString::number(n));
    openStudent();
}

// Takes the number from lblstn, which pick, numberTyped and step have all set, and opens that
// record. Numbers outside 1 to m_count read nothing and leave the screen choosing.
void FRMEEED::openStudent() {
    const int n = toInt16(numericValue(lblstn->text()));
    m_current = n;
    if (m_file.isOpen())
        m_count = m_file.count();
    if (n >= 1 && n <= m_count) {
        try {
            // Read before any state changes: if it throws, m_data still holds the former record,
            // m_editing is untouched and the choosing panel stays in view.
            m_data.setRaw(m_file.read(n));
        } catch (QepError& e) {
            showErrorScreen(e.atStep(2));
            return;
        }
        m_editing = true;
        m_addedOpen = false;
        frminpst->hide();
        sscquit->setEnabled(true);
        cmbd->setEnabled(true);
        cmbp->setEnabled(true);
        MEBenrdt->setEnabled(true);
        // All boxes are filled from m_data before they are enabled, and the photo, attendance and
        // code names are worked out from the same record. The name box is overwritten too,
        // replacing the preview pick put there.
        for (int i = 0; i < txtbk.size(); ++i)
            txtbk[i]->setText(m_data.text(StudentDataRecord::Field(i)));
        const QString shown = enrollmentToShown(m_data.text(StudentDataRecord::EnrollmentDate));
        MEBenrdt->setText(shown);
        showPhoto();
        showAttendance();
        showCodeNames();
        for (QLineEdit* e : txtbk)
            e->setEnabled(true);
        cellGrid()->resetTextColors();
        setNamesColor(Qt::black);
        showGradeBoxes(false);
        m_nameToCarry = false;
    }
    sscquit->setEnabled(true);
    sscquit->setFocus();
}

// Opens a blank record under the number after the last one: with 40 records it is 41, and with no
// data file open it is 1. Nothing is written here, so the number is provisional until save, and
// quitting leaves the file as it was.
void FRMEEED::addStudent() {
    ProgramState& st = qep();
    const int n = m_file.isOpen() ? m_file.count() + 1 : 1;
    m_count = n;
    lblstn->setText(numberText(n));
    m_added = true;
    m_addedOpen = true;
    m_editing = true;
    frminpst->hide();
    sscquit->setEnabled(true);
    cmbd->setEnabled(true);
    cmbp->setEnabled(true);
    MEBenrdt->setEnabled(true);
    MEBenrdt->clear();
    for (QLineEdit* e : txtbk) {
        e->setEnabled(true);
        e->clear();
    }
    cellGrid()->resetTextColors();
    txtatt->clear();
    lblattsm->clear();
    lbldistrict->clear();
    lblparish->clear();
    setNamesColor(Qt::black);
    // A new record starts blank, with the name the roster already gives this number.
    m_data.clear();
    // Stays 0 if there is no roster or it cannot be read, which makes the comparison below treat
    // the student as new to the roster as well.
    int rosterNow = 0;
    st.CurrentFileName = QStringLiteral("STUDENT.L") + m_year;
    runStep(3, [&] {
        const QString roster = openablePath(ReportCardRecord::fileName(st.DataPath, m_year));
        if (!QFileInfo(roster).isFile())
            return; // no roster yet: no name to carry over
        RecordFile f(roster, ReportCardRecord::kLength, RecordFile::Mode::ReadOnly);
        rosterNow = ReportCardRecord::recordCount(f);
        // The data file and the roster can differ in length. With the new number 41 and 42 roster
        // records, the name of roster record 41 is taken over; with 40 roster records the name
        // starts empty.
        const ReportCardRecord r(n <= rosterNow ? f.read(n) : QByteArray());
        m_data.setText(StudentDataRecord::StudentName, n <= rosterNow ? r.name() : QString());
    });
    txtbk[0]->setText(m_data.studentName());
    m_data.setDayString(QString(StudentDataRecord::kDayCount, u' '));
    // Homeroom and grade are asked for only when the roster has no record for this number. The
    // visible boxes also act as a flag later: writeData, carryNameToRoster and save ask
    // gradeBoxesShown to learn that the student is new to the roster.
    showGradeBoxes(rosterNow < n);
    txtgr->clear();
    txthr->clear();
    lblgrade->clear();
    m_nameToCarry = false;
    sscquit->setFocus();
}

// Writes the edited record under the file's record lock and returns false if the step did not
// finish. n is passed by reference because a new student may end up under a higher number than the
// one shown; the caller must use n afterwards.
bool FRMEEED::writeData(int& n, const StudentDataRecord& edited, bool added) {
    qep().CurrentFileName = QStringLiteral("SDF.L") + m_year;
    QByteArray written;
    const StepOutcome o = runStep(4, [&] {
        if (!m_file.isOpen()) // the year's first student: the save creates the file
            m_file.open(openablePath(StudentDataRecord::fileName(qep().DataPath, m_year)), StudentDataRecord::kLength);
        for (;;) {
            bool taken = false;
            // The function given here sees the record as it is on disk at this moment. It returns
            // true to have its changes written and false to leave the record alone.
            written = updateRecordLocked(m_file, n, [&](QByteArray& rec) {
                if (added && StudentDataRecord(rec).isFree()) {
                    rec = edited.raw(); // a new record: all of it
                    return true;
                }
                if (added && gradeBoxesShown()) {
                    // Another machine gave this number to a student of its own meanwhile.
                    taken = true;
                    return false;
                }
                // Only what this screen changed goes over what is on disk now; above all the
                // day string, which daily attendance fills while the student is open, stays.
                applyChangedFields(StudentDataRecord::layout(), m_data.raw(), edited.raw(), rec);
                return true;
            });
            if (!taken)
                break;
            // Tries the next number beyond both the file's end and the one just refused. If two
            // machines had both taken 41 and the other saved first, the count is now 41 and this
            // one goes on to 42; the loop repeats if that is taken too.
            n = std::max(m_file.count(), n) + 1;
        }
    });
    if (o != StepOutcome::Done)
        return false;
    // m_data becomes what was actually written, including anything another machine had put into
    // fields this screen did not change. A later save then compares against the disk's state and
    // not against the older reading.
    m_data.setRaw(written);
    return true;
}

// Updates the roster record with the same number, again under lock, changing the name and leaving
// the rest of the record as read. Returns false if the step failed, so that save can keep the
// student open.
bool FRMEEED::carryNameToRoster(int n, const QString& name) {
    ProgramState& st = qep();
    st.CurrentFileName = QStringLiteral("STUDENT.L") + m_year;
    return runStep(5, [&] {
        RecordFile f(resolveFileName(ReportCardRecord::fileName(st.DataPath, m_year)), ReportCardRecord::kLength);
        updateRecordLocked(f, n, [&](QByteArray& raw) {
            ReportCardRecord r(raw);
            r.setName(name);
            // For a student already in the roster these boxes are hidden and their text means
            // nothing, so homeroom and grade are written only while they are shown.
            if (gradeBoxesShown()) {
                r.setHomeroom(txthr->text());
                r.setGradeCode(txtgr->text());
            }
            raw = r.raw();
            return true;
        });
    }) == StepOutcome::Done;
}

// Runs the entry checks, writes the data record, carries a changed name to the roster and the pick
// list, and closes the student. Each failure returns before quitStudent, so the typed text remains
// in the boxes.
void FRMEEED::save() {
    if (!m_editing || !checkEntriesOf(this))
        return;
    CountSave();
    setRestColor(txtbk.value(cellGrid()->currentIndex()));
    // A name whose carrying into the roster failed last time is carried again.
    const bool nameChanged = m_nameToCarry || txtbk[0]->text().trimmed() != m_data.studentName().trimmed();
    // Starting from a copy of m_data keeps the fields that have no box, such as the day string,
    // equal to their former values, so writeData does not take them for changes.
    StudentDataRecord edited = m_data;
    for (int i = 0; i < txtbk.size(); ++i)
        edited.setText(StudentDataRecord::Field(i), txtbk[i]->text());
    // The slashes belong to the input mask and not to the value: 09/15/98 is handed on as 091598,
    // and an empty box as an empty string.
    edited.setText(StudentDataRecord::EnrollmentDate, enrollmentToStored(QString(MEBenrdt->text()).remove(u'/').trimmed()));
    int n = toInt16(numericValue(lblstn->text()));
    if (n < 1)
        return;
    if (!writeData(n, edited, m_addedOpen))
        return; // the work stays on the screen
    // writeData may have moved a new student to another number, and the label is where the next
    // save would read it from.
    lblstn->setText(numberText(n));
    if (nameChanged) {
        const QString name = m_data.studentName();
        // Set before the attempt, so that a failure leaves it true. The data record already holds
        // the new name by then, and comparing names alone would no longer show that the roster
        // lacks it.
        m_nameToCarry = true;
        if (!carryNameToRoster(n, name))
            return; // the student stays open; the next Save carries the name
        m_nameToCarry = false;
        // An existing student's old entry has to go before the new name is added, or the number
        // would be listed twice. A student new to the roster skips the removal.
        if (!gradeBoxesShown()) {
            const int pos = Cmbs->positionOf(n);
            if (pos > 0)
                Cmbs->removeItem(pos);
        }
        Cmbs->addSorted(name.trimmed(), n);
        Cmbs->setCurrentIndex(-1);
    }
    if (m_added) {
        m_count = std::max(m_count, m_file.count());
        lblmax->setText(QStringLiteral("max=") + QString::number(m_count));
    }
    quitStudent();
}

// Puts the screen back into the choosing state, both after a save and when the user quits. It
// writes nothing, so on quitting any unsaved typing is dropped.
void FRMEEED::quitStudent() {
    m_editing = false;
    frminpst->show();
    frminpst->raise();
    sscsave->setEnabled(false);
    leavePerson(txtstnu, {MEBenrdt});
    MEBenrdt->setEnabled(false);
    sscquit->setEnabled(false);
    cmbd->setEnabled(false);
    cmbp->setEnabled(false);
    showGradeBoxes(false);
    txtstnu->setFocus();
    txtstnu->setSelection(0, 3);
    // Open is offered again only if the number box holds something other than zero; after a choice
    // that never filled the box, the user has to choose once more.
    SSCsn->setEnabled(numericValue(txtstnu->text()) != 0);
    HidePictureWindow();
}

// Pairs the record's day string with the dates loaded from the calendar; m_dayDates must therefore
// be filled before a student is opened.
void FRMEEED::showAttendance() {
    const StudentAttendanceView v = studentAttendance(m_data.dayString(), m_dayDates);
    txtatt->setPlainText(v.list);
    lblattsm->setText(v.summary());
}

// The file is looked up by the class and name in m_data, while the caption uses the name box, so a
// name being typed shows in the caption before it affects which file is found.
void FRMEEED::showPhoto() {
    if (!CHKPix->isChecked()) {
        HidePictureWindow();
        return;
    }
    const QString base = studentPhotoBaseName(m_data.text(StudentDataRecord::Class), m_data.studentName());
    // The picture window's own display, so what it shows cannot drift from the name lookup's.
    ShowPictureFile(studentPhotoFile(qep().DataPath, base, pictureFileType()), txtbk[0]->text());
}

bool FRMEEED::dateBoxLeft() {
    // The caution and the setFocus below move the focus, which can bring this check up again while
    // it is still running. The guard lets that inner call pass, so the caution is not repeated.
    if (m_inDateCheck)
        return true;
    const QString shown = MEBenrdt->displayText();
    // An empty date is allowed. A half-filled one such as 09/1_/__ leaves the three digits 091 and
    // is refused, and six digits must also form a real date.
    const QString digits = QString(MEBenrdt->text()).remove(u'/').trimmed();
    if (digits.isEmpty())
        return true;
    if (digits.size() == 6 && isValidShortDate(shown))
        return true;
    m_inDateCheck = true;
    MEBenrdt->clear();
    prompts().message(QStringLiteral("CAUTION: The date you enter must be in the form MM/DD/YY."), MsgButtons::Ok,
                      MsgIcon::Exclamation, QStringLiteral("QEP"));
    MEBenrdt->setFocus();
    m_inDateCheck = false;
    return false;
}

bool FRMEEED::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (watched == MEBenrdt) {
        if (type == QEvent::FocusIn) {
            setCellBackground(MEBenrdt, cell_colors::Focused);
            // Queued so that the selection is made after the event in hand: a mouse click gives
            // the focus first and then places the cursor, which would undo a selection made here
            // directly.
            QMetaObject::invokeMethod(MEBenrdt, [this] { MEBenrdt->selectAll(); }, Qt::QueuedConnection);
        } else if (type == QEvent::FocusOut) {
            setRestColor(MEBenrdt);
        }
        return PersonDataScreen::eventFilter(watched, event);
    }
    // Double-clicking the name shows the picture for the name as it now stands in the box, whether
    // or not the check box is ticked. The event is still passed on, so the box handles the click
    // as usual.
    if (type == QEvent::MouseButtonDblClick && !txtbk.isEmpty() && watched == txtbk[0])
        ShowStudentPicture(txtbk[0]->text());
    return PersonDataScreen::eventFilter(watched, event);
}

} // namespace qm
