/*
 * Appends dated entries to notes files in the data folder and shows or rewrites a whole notes
 * file. The functions at the top build and store an entry without widgets, and the two screens use
 * them. FRMCOMMENTS settles the file by the chosen kind and leaves its name in the shared
 * NotesFileName, which FRMOUTPUT reads when it loads, so the name must be set before the reader is
 * shown. File work in the screens goes through runStep, and a screen goes on only when the step is
 * Done.
 */
#include "shell/notes_screens.h"
#include "base/file_names.h"
#include "base/open_files.h"
#include "base/qep_error.h"
#include "base/text_file.h"
#include "platform/prompts.h"
#include "shell/error_screen.h"
#include "shell/globals.h"
#include "shell/screen_registry.h"
#include "shell/screen_services.h"
#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace qm {
namespace {

QDateTime systemClock() { return QDateTime::currentDateTime(); }
// Shared by every FRMCOMMENTS, so a clock set through setClock stays in force until it is set
// again; setting null brings the system clock back.
QDateTime (*g_clock)() = systemClock;

const QString kCommentsStart = QStringLiteral("\n\nComments by:\n");
const QString kCommentsAgain = QStringLiteral("\n\nComments by: ");
const QString kNoMessages = QStringLiteral("NO MESSAGES have been recorded.");

// ATEN is the menu option whose own screen is FRMCOMMENTS. In that case the menu was hidden and
// has to be shown again on the way out.
bool openedAsRoutine() { return qep().OptionCode == u"ATEN"; }

void showMainMenu() { ScreenRegistry::show(QStringLiteral("FRMQEP")); }

QPushButton* namedButton(QWidget* parent, const QString& text, const char* name) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

} // namespace

QString attendanceNotesFileName(const QString& yearCode) { return QStringLiteral("AttNotes.L") + yearCode; }

// Nothing is put between folder and name, so DataPath must end with its own separator.
QString notesFilePath(const QString& fileName) { return resolveFileName(qep().DataPath + fileName); }

QString printZones(const QStringList& items) {
    QString out;
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (i > 0) {
            // Rounds the length up to a multiple of 14: after 10 characters the next item starts
            // at 14, after 15 at 28. After exactly 14 it also starts at 14, so no blank parts the
            // two.
            const qsizetype zone = (out.size() + 13) / 14 * 14;
            out += QString(zone - out.size(), u' ');
        }
        out += items[i];
    }
    return out;
}

QString noteDateTime(const QDateTime& when) {
    const QLocale l = QLocale::system();
    return l.toString(when.date(), QLocale::ShortFormat) + u' ' + l.toString(when.time(), QLocale::ShortFormat);
}

QStringList noteEntryLines(NotesKind kind, const QString& schoolName, const QString& optionCode, const QDateTime& when,
                           const QString& text) {
    QStringList lines;
    lines << QString(47, u'-');
    if (kind == NotesKind::Comments)
        lines << printZones({schoolName, noteDateTime(when), optionCode});
    else
        lines << noteDateTime(when);
    lines << QString(5, u' ');
    QString body = text;
    // Without this a text with CR LF line ends would keep a CR at the end of each line after the
    // split.
    body.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // Blank lines are kept by the split, and an empty text still gives one empty line, so an entry
    // has at least four lines.
    lines << body.split(u'\n');
    return lines;
}

void appendNoteEntry(const QString& fileName, const QStringList& lines) { appendTextLines(notesFilePath(fileName), lines); }

QString readNotesText(const QString& fileName) { return readTextLines(notesFilePath(fileName)).join(u'\n'); }

void writeNotesText(const QString& fileName, const QString& text) {
    QString body = text;
    body.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // The split undoes the join of readNotesText, since a blank last line comes back as an empty
    // last item.
    writeTextLines(notesFilePath(fileName), body.split(u'\n'));
}

void showServiceScreen(const QString& formName) {
    if (QApplication::activeModalWidget())
        ScreenRegistry::showModal(formName);
    else
        ScreenRegistry::show(formName);
}

// ---- FRMCOMMENTS ----

FRMCOMMENTS::FRMCOMMENTS(QWidget* parent) : QepScreen(parent) {
    setObjectName(QStringLiteral("FRMCOMMENTS"));
    setWindowTitle(QStringLiteral("Quillmere"));
    setPositionKey(QStringLiteral("FRMCOMMENTS"));
    auto* lay = new QVBoxLayout(this);
    auto* kinds = new QHBoxLayout;
    const char* captions[3] = {"QEP &Comments", "&Personal Notes", "&Attendance Notes"};
    for (int i = 0; i < 3; ++i) {
        Option1[i] = new QRadioButton(QString::fromLatin1(captions[i]), this);
        Option1[i]->setObjectName(QStringLiteral("Option1_%1").arg(i));
        kinds->addWidget(Option1[i]);
        // The signal is clicked and not toggled, so ticking a button from code does not replace
        // the text; load therefore calls chooseKind itself.
        connect(Option1[i], &QRadioButton::clicked, this, [this, i] { chooseKind(i); });
    }
    kinds->addStretch();
    lay->addLayout(kinds);
    Label1 = new QLabel(QStringLiteral("Please enter your comments below and click &Save when done.  Thank you."), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    lay->addWidget(Label1);
    txtcom = new QPlainTextEdit(this);
    txtcom->setObjectName(QStringLiteral("txtcom"));
    Label1->setBuddy(txtcom);
    lay->addWidget(txtcom, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(makeLogo(this));
    installLogo(findChild<QLabel*>(QStringLiteral("QEPPIX")));
    buttons->addStretch();
    Command1 = namedButton(this, QStringLiteral("&Save"), "Command1");
    CMDREAD = namedButton(this, QStringLiteral("&Read"), "CMDREAD");
    cmdquit = namedButton(this, QStringLiteral("&Quit"), "cmdquit");
    for (QPushButton* b : {Command1, CMDREAD, cmdquit})
        buttons->addWidget(b);
    lay->addLayout(buttons);
    connect(Command1, &QPushButton::clicked, this, [this] { save(); });
    connect(CMDREAD, &QPushButton::clicked, this, [this] { read(); });
    connect(cmdquit, &QPushButton::clicked, this, [this] { quit(); });
    resize(560, 360);
}

void FRMCOMMENTS::setClock(QDateTime (*clock)()) { g_clock = clock ? clock : systemClock; }

// The button's position is the enum's value, so the captions, Option1 and NotesKind must keep the
// same order. With no button ticked the answer is Comments.
NotesKind FRMCOMMENTS::kind() const {
    for (int i = 0; i < 3; ++i)
        if (Option1[i]->isChecked())
            return NotesKind(i);
    return NotesKind::Comments;
}

void FRMCOMMENTS::load() {
    m_done = false;
    Option1[0]->setChecked(true);
    txtcom->setPlainText(kCommentsStart);
    const QString code = qep().OptionCode;
    if (code == u"ATEA" || code == u"ATEN") {
        Option1[2]->setChecked(true);
        chooseKind(2);
    }
}

// Replaces whatever the editor holds. The "Comments by" line is ordinary text there, so it is
// saved with the entry unless the user removes it.
void FRMCOMMENTS::chooseKind(int index) {
    txtcom->setPlainText(index == 0 ? kCommentsAgain : QString());
    // Focus and cursor are moved only for an editor on screen; a call made before that just sets
    // the text.
    if (txtcom->isVisible()) {
        txtcom->setFocus();
        txtcom->moveCursor(QTextCursor::End);
    }
}

// On false NotesFileName keeps its earlier value and the callers return at once, leaving the
// screen open with its text. A blank answer for a personal note is accepted and means the file
// mynote.
bool FRMCOMMENTS::chooseFile() {
    ProgramState& s = qep();
    switch (kind()) {
    case NotesKind::Comments: s.NotesFileName = QStringLiteral("Comments.qep"); break;
    case NotesKind::Attendance: s.NotesFileName = attendanceNotesFileName(s.ReportCardYearCode); break;
    case NotesKind::Personal: {
        const QString answer = prompts().input(QStringLiteral("Enter your note's file name"),
                                               QStringLiteral("QEP - Personal Note Pad"), QString());
        if (answer.trimmed().isEmpty()) {
            s.NotesFileName = QStringLiteral("mynote");
            break;
        }
        // The note pad is a file in the data folder, never one elsewhere.
        const QString bare = bareFileName(answer);
        if (bare.isEmpty()) {
            prompts().message(QStringLiteral("Please enter a file name without a folder."), MsgButtons::Ok,
                              MsgIcon::Exclamation, QStringLiteral("QEP - Personal Note Pad"));
            return false;
        }
        // Nor one of the program's own data files, which the note would be appended to.
        if (isProgramDataFileName(bare)) {
            prompts().message(QStringLiteral("%1 is the name of one of the program's data files.  Please choose another "
                                             "name for your note.")
                                  .arg(bare),
                              MsgButtons::Ok, MsgIcon::Exclamation, QStringLiteral("QEP - Personal Note Pad"));
            return false;
        }
        s.NotesFileName = bare;
        break;
    }
    }
    return true;
}

void FRMCOMMENTS::save() {
    if (!chooseFile())
        return;
    ProgramState& s = qep();
    const QStringList lines =
        noteEntryLines(kind(), s.IdItems[1], s.OptionCode, g_clock(), txtcom->toPlainText());
    s.CurrentFileName = s.NotesFileName;
    // A failed append keeps the screen open with the text, so nothing typed is lost.
    if (runStep(2, [&] { appendNoteEntry(s.NotesFileName, lines); }) != StepOutcome::Done)
        return;
    // Set before the screen closes, so that queryUnload does not take the close for the user's and
    // run quit as well.
    m_done = true;
    leave();
}

// Text typed but not saved is not written here: the screen closes and the reader shows the file as
// it stands on disk.
void FRMCOMMENTS::read() {
    if (!chooseFile())
        return;
    m_done = true;
    closeFromCode();
    if (qep().ErrorVerdict == 0)
        showServiceScreen(QStringLiteral("FRMOUTPUT"));
    else if (openedAsRoutine())
        showMainMenu(); // no reader comes: back to the menu the routine hid
}

void FRMCOMMENTS::quit() {
    open_files::closeAll();
    m_done = true;
    leave();
}

void FRMCOMMENTS::leave() {
    clearToolTipLabel();
    closeFromCode();
    if (openedAsRoutine())
        showMainMenu();
}

void FRMCOMMENTS::queryUnload(bool&, int reason) {
    // The close box leaves as Quit does: without writing an entry.
    if (reason == ReasonUser && !m_done)
        quit();
}

// ---- FRMOUTPUT ----

FRMOUTPUT::FRMOUTPUT(QWidget* parent) : QepScreen(parent) {
    setObjectName(QStringLiteral("FRMOUTPUT"));
    setWindowTitle(QStringLiteral("Quillmere"));
    setPositionKey(QStringLiteral("FRMOUTPUT"));
    auto* lay = new QVBoxLayout(this);
    txtout = new QPlainTextEdit(this);
    txtout->setObjectName(QStringLiteral("txtout"));
    lay->addWidget(txtout, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(makeLogo(this));
    installLogo(findChild<QLabel*>(QStringLiteral("QEPPIX")));
    buttons->addStretch();
    sscsave = namedButton(this, QStringLiteral("&Save"), "sscsave");
    sscquit = namedButton(this, QStringLiteral("&Quit"), "sscquit");
    sscsave->setVisible(false);
    buttons->addWidget(sscsave);
    buttons->addWidget(sscquit);
    lay->addLayout(buttons);
    connect(txtout, &QPlainTextEdit::textChanged, this, [this] {
        // Filling the editor from load also sends textChanged. As m_filled is still false then,
        // Save appears only on a change made after the file was shown.
        if (m_filled)
            sscsave->setVisible(true);
    });
    connect(sscsave, &QPushButton::clicked, this, [this] { save(); });
    connect(sscquit, &QPushButton::clicked, this, [this] { quit(); });
    resize(640, 440);
}

void FRMOUTPUT::load() {
    ProgramState& s = qep();
    m_filled = false;
    s.CurrentFileName = s.NotesFileName;
    QString text;
    bool missing = false;
    const StepOutcome r = runStep(3, [&] {
        try {
            text = readNotesText(s.CurrentFileName);
        } catch (const QepError& e) {
            // A file not found is an ordinary case, caught inside the step so that runStep does
            // not see it as a failure. Other errors go on to runStep.
            if (e.number() != err::FileNotFound)
                throw;
            missing = true;
        }
    });
    if (missing) {
        txtout->setPlainText(kNoMessages);
        return; // Save never shows for a file that is not there
    }
    if (r != StepOutcome::Done)
        return;
    txtout->setPlainText(text);
    m_filled = true;
}

void FRMOUTPUT::save() {
    ProgramState& s = qep();
    s.CurrentFileName = s.NotesFileName;
    const QString text = txtout->toPlainText();
    if (runStep(4, [&] { writeNotesText(s.NotesFileName, text); }) != StepOutcome::Done)
        return; // stays open with the text
    pressButton(sscquit);
}

void FRMOUTPUT::quit() {
    closeFromCode();
    showServiceScreen(QStringLiteral("FRMCOMMENTS"));
}

void FRMOUTPUT::queryUnload(bool& cancel, int reason) {
    // Save being shown doubles as the mark of unsaved changes. isVisibleTo asks whether the button
    // would show within this window, so the answer holds even while the window itself is hidden.
    if (sscsave->isVisibleTo(this)) {
        AskSaveOnCloseQuit(this, cancel, reason);
        return;
    }
    if (reason == ReasonUser && openedAsRoutine())
        showMainMenu(); // the notes routine hid the menu; do not leave the user with no window
}

} // namespace qm
