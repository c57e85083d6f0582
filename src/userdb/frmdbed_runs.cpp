// The runs of FRMDBED over a range of students: Auto-fill's marking and filling, and the
// delete mode's blanking of entries and removal of the database's files.
#include "base/open_files.h"
#include "base/runtime_numbers.h"
#include "platform/prompts.h"
#include "shell/checked_entry.h"
#include "shell/error_screen.h"
#include "shell/globals.h"
#include "shell/screen_services.h"
#include "userdb/data/transfer_items.h"
#include "userdb/frmdbed.h"
#include "userdb/student_range.h"
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>

namespace qm {

// Puts the screen in its marking state: Save goes off, and the student range and control panel
// give way to the instructions and the SSCAFN button. Nothing is written here. The marks made now
// are used later by runEntries(), once a range has been chosen and confirmed.
void FRMDBED::autoFill() {
    m_fillMode = true;
    sscsave->setEnabled(false);
    sspcontrol->hide();
    picstrend->hide();
    Lblitem->hide();
    for (QRadioButton* o : optsren)
        o->show();
    lblsrn->show();
    LblAF->setText(QStringLiteral("Click and edit the items you wish to autofill.  When RED they will be used to fill data.  "
                                  "Clicking toggles selection.  Press NEXT to continue."));
    LblAF->show();
    SSCAFN->show();
    m_selectionMode = true;
    openBoxes(true);
    // The box that had the focus takes no typing meant for another.
    SSCAFN->setFocus();
}

void FRMDBED::afterMarking() {
    SSCAFN->hide();
    LblAF->hide();
    picstrend->show();
    sspcontrol->hide();
    for (QWidget* w : {static_cast<QWidget*>(SSCAF2), static_cast<QWidget*>(PICType), static_cast<QWidget*>(optsren[0]),
                       static_cast<QWidget*>(optsren[1]), static_cast<QWidget*>(optsren[2])})
        w->show();
    for (QWidget* w : {static_cast<QWidget*>(SSCEd), static_cast<QWidget*>(SSCAF), static_cast<QWidget*>(sscnn),
                       static_cast<QWidget*>(SSCBack), static_cast<QWidget*>(SSCNext), static_cast<QWidget*>(Gauge1)})
        w->hide();
    // autoFill() sets this flag when marking begins; here a delete run gets it too, whichever way
    // it came.
    if (m_deleteMode)
        m_fillMode = true;
    picstrend->steppingOffered = false;
    picstrend->chooseOption(0);
    // The range starts out as the whole database, 1 to the student count, so a user who wants
    // fewer students must narrow it before the run.
    txtsren[0]->setText(QStringLiteral("1"));
    txtsren[1]->setText(QString::number(m_data.studentCount()));
    // Enter must not start a run over every student: the focus rests on Quit.
    SSCEx->setFocus();
}

// Names the marked items for the question in runConfirmed(). An item with a blank description is
// given by its number, so the third item would read "item 3". An empty result means that nothing
// is marked, and runConfirmed() relies on that.
QString FRMDBED::markedItemNames() const {
    QStringList names;
    // The loop ends with the shorter list, so a mark without an item in the structure is not
    // looked up.
    for (int i = 0; i < m_marks.size() && i < m_structure.items.size(); ++i)
        if (m_marks[i]) {
            const QString d = m_structure.items[i].description.trimmed();
            names << (d.isEmpty() ? QStringLiteral("item %1").arg(i + 1) : d);
        }
    return names.join(QStringLiteral(", "));
}

// The last gate before entries are written: it refuses a run with no marked item, then asks a
// question worded for blanking, filling blanks or replacing. Only Yes returns true.
bool FRMDBED::runConfirmed(int first, int last) {
    const QString items = markedItemNames();
    const QString what = m_deleteMode ? QStringLiteral("delete") : QStringLiteral("fill");
    if (items.isEmpty()) {
        prompts().message(QStringLiteral("No item is marked to %1: click the items (they turn red), then run again.").arg(what),
                          MsgButtons::Ok, MsgIcon::Exclamation, QStringLiteral("QEP"));
        return false;
    }
    // The two numbers may be typed in either order, and the question names the lower first: 20 and
    // 5 read "students 5 to 20", while 7 and 7 read "student 7".
    const QString students = first == last ? QStringLiteral("student %1").arg(first)
                                           : QStringLiteral("students %1 to %2").arg(std::min(first, last)).arg(std::max(first, last));
    const QString file = UserDatabaseData::shownName(m_letter, m_year);
    // The three strings go into one arg() call, which fills all places in a single pass. With
    // chained calls, a description holding "%2" would itself be filled in.
    QString question;
    if (m_deleteMode)
        question = QStringLiteral("Blank %1 for %2 in %3?  What they hold is lost.").arg(items, students, file);
    else if (OPTPStyp[1]->isChecked())
        question = QStringLiteral("Fill %1 for %2 in %3 where they are blank?").arg(items, students, file);
    else
        question = QStringLiteral("Fill %1 for %2 in %3, replacing what they hold?").arg(items, students, file);
    return prompts().message(question, MsgButtons::YesNo, MsgIcon::Question, QStringLiteral("QEP"), 1) == MsgYes;
}

// Swaps the student range for the file ticks, and back. Leaving the complete-file choice clears
// the ticks, so an old tick cannot name a file for removal when the choice is made again later.
void FRMDBED::completeFileChosen(bool complete) {
    PICDD->setVisible(complete);
    if (!complete)
        for (QCheckBox* c : {CHKDS, CHKDR, CHKDF})
            c->setChecked(false);
    const bool one = optsren[2]->isChecked();
    for (QWidget* w : {static_cast<QWidget*>(Cmbs), static_cast<QWidget*>(txtsren[0]), static_cast<QWidget*>(optsren[0]),
                       static_cast<QWidget*>(optsren[1]), static_cast<QWidget*>(optsren[2]), static_cast<QWidget*>(lblsr),
                       static_cast<QWidget*>(LblMax), static_cast<QWidget*>(lblsrn)})
        w->setVisible(!complete);
    // When the range comes back, the end number stays hidden if optsren[2] is chosen, since one
    // student needs no end.
    for (QWidget* w : {static_cast<QWidget*>(txtsren[1]), static_cast<QWidget*>(lblen), static_cast<QWidget*>(lblenn)})
        w->setVisible(!complete && !one);
}

// Asks about each ticked file and removes those confirmed. A cancelled question or a failed
// removal passes over that file and goes on to the next. The result is true once at least one file
// is gone, which tells runEntries() to close the screen.
bool FRMDBED::removeFiles() {
    ProgramState& s = qep();
    struct Target {
        QCheckBox* tick;
        QString path, shown, suffix;
        bool dataFile;
    };
    const QString base = QStringLiteral("ARE YOU SURE YOU WANT TO DELETE SDF") + m_letter + QStringLiteral(".L") + m_year;
    // The order here is the order of the questions: data file, report, structure.
    const Target targets[] = {
        {CHKDF, UserDatabaseData::fileName(s.DataPath, m_letter, m_year), UserDatabaseData::shownName(m_letter, m_year), QString(), true},
        {CHKDR, UserDatabaseReport::fileName(s.DataPath, m_letter, m_year), UserDatabaseReport::shownName(m_letter, m_year),
         QStringLiteral("'s Report file"), false},
        {CHKDS, UserDatabaseStructure::fileName(s.DataPath, m_letter, m_year),
         UserDatabaseStructure::shownName(m_letter, m_year), QStringLiteral("'s Structure file"), false},
    };
    bool removed = false;
    for (const Target& t : targets) {
        if (!t.tick->isChecked())
            continue;
        if (prompts().message(base + t.suffix, MsgButtons::OkCancel, MsgIcon::Question, QStringLiteral("QEP"), 1) != MsgOk)
            continue;
        // Open files are closed before the removal, since some systems refuse to delete a file in
        // use. It is done after the OK, so cancelling every question closes nothing.
        open_files::closeAll();
        s.CurrentFileName = t.shown;
        // The file goes: a database whose structure is removed is not defined on any screen.
        if (runStep(1, [&] { removeDatabaseFile(t.path, t.shown, t.dataFile); }) != StepOutcome::Done)
            continue;
        prompts().message(QStringLiteral("File Deleted."));
        removed = true;
    }
    return removed;
}

// Runs what the user has set up: removal of whole files, or filling or blanking student by
// student. For entries, the typed boxes, the range and the user's consent are settled in that
// order before the first student is touched.
void FRMDBED::runEntries() {
    // The loop below lets events through, so a second click can arrive during a run; it is dropped
    // here.
    if (m_running)
        return;
    if (m_deleteMode && OPTPStyp[1]->isChecked()) {
        // "Complete file" removes files and nothing else: with every question cancelled, no entry
        // is blanked either.
        if (!removeFiles())
            return;
        prompts().message(QStringLiteral("DONE"), MsgButtons::Ok, MsgIcon::None, QStringLiteral("QEP"));
        // The screen's files are closed and the database lost a file: there is nothing left here
        // to delete entries from.
        CloseFormToMenu(this);
        return;
    }
    if (!checkEntriesOf(picstrend))
        return;
    const int first = picstrend->startNumber();
    const int last = picstrend->endNumber();
    if (first < 1 || last < 1) {
        prompts().message(QStringLiteral("Enter the students to %1: numbers from 1 to %2.")
                              .arg(m_deleteMode ? QStringLiteral("delete from") : QStringLiteral("fill"))
                              .arg(m_count),
                          MsgButtons::Ok, MsgIcon::Exclamation, QStringLiteral("QEP"));
        return;
    }
    if (!runConfirmed(first, last))
        return;
    // Taken once before the loop, so the whole run uses the same values. Box 0 is left out, which
    // makes values[0] the text of txtb[1]. A delete run passes empty strings, and filling with
    // those is what blanks the entries.
    QStringList values;
    for (int i = 1; i < txtb.size(); ++i)
        values << (m_deleteMode ? QString() : txtb[i]->text());
    // OPTPStyp[1] has two meanings: "complete file" when deleting, "where they are blank" when
    // filling. It counts here for a fill alone.
    const bool blanksOnly = !m_deleteMode && OPTPStyp[1]->isChecked();
    RunGuard guard(this);
    QPointer<FRMDBED> alive(this);
    m_running = true;
    m_stopping = false;
    SSCAF2->setEnabled(false);
    // QProgressBar wants the lower bound first, and the range may have been typed backwards.
    Gauge1->setRange(std::min(first, last), std::max(first, last));
    Gauge1->show();
    qep().CurrentFileName = UserDatabaseData::shownName(m_letter, m_year);
    bool changed = false;
    // True for the first student only, so the check it asks of fill() is made once a run.
    bool checkStructure = true;
    for (int sNo : studentRange(first, last)) {
        Gauge1->setValue(sNo);
        UserDatabaseRecords::Outcome outcome = UserDatabaseRecords::Outcome::Done;
        const StepOutcome o = runStep(sNo, [&] { outcome = m_data.fill(sNo, m_marks, values, blanksOnly, checkStructure); });
        checkStructure = false;
        // Lets the gauge repaint and clicks arrive. Those events may stop the run or delete the
        // screen, so both are tested before the next student.
        QApplication::processEvents();
        if (!alive || m_stopping || o != StepOutcome::Done)
            break;
        // The marks and values go by item position and do not fit another structure, so the run
        // ends and the database is reopened.
        if (outcome == UserDatabaseRecords::Outcome::StructureChanged) {
            changed = true;
            break;
        }
    }
    m_running = false;
    if (!alive || m_stopping)
        return;
    SSCAF2->setEnabled(true);
    if (changed) {
        reopenAfterChange();
        return;
    }
    picstrend->show();
    prompts().message(QStringLiteral("DONE"), MsgButtons::Ok, MsgIcon::None, QStringLiteral("QEP"));
    Gauge1->hide();
}

} // namespace qm
