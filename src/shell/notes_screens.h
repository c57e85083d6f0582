#pragma once
// The notes screen FRMCOMMENTS, which appends a dated entry to a notes file, and the notes
// reader FRMOUTPUT, which shows a whole notes file and can write it back. The notes files
// (NotesFile) live in the data folder; the functions before the screens need no widgets.
#include "shell/screen_base.h"
#include <QDateTime>
#include <QStringList>

class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace qm {

enum class NotesKind { Comments = 0, Personal = 1, Attendance = 2 };

// The attendance notes of a school year: "AttNotes.L" and the year code. Every reader and
// writer uses this one name; an existing file is found whatever its letter case.
QString attendanceNotesFileName(const QString& yearCode);
// The path of a notes file in the data folder.
QString notesFilePath(const QString& fileName);

// Items in print zones of 14 columns: each item after the first starts at the first zone
// start after the end of the one before.
QString printZones(const QStringList& items);
// The lines one save appends (NoteEntry): a rule of 47 dashes, the heading (school name, date
// and time, option code for the comments; date and time for the other kinds), a line of five
// blanks, and the text as typed.
QStringList noteEntryLines(NotesKind kind, const QString& schoolName, const QString& optionCode, const QDateTime& when,
                           const QString& text);
// The date and time as the heading shows them: the short date, a blank, the time.
QString noteDateTime(const QDateTime& when);
// Appends one entry (a missing file is created).
void appendNoteEntry(const QString& fileName, const QStringList& lines);
// The reader's view of a file, one line per line, and its write-back: the text's lines, each
// ended by CR LF, so reading and writing back leaves the file as it was.
QString readNotesText(const QString& fileName);
void writeNotesText(const QString& fileName, const QString& text);

// Shows a service screen modeless, or modal while a modal window is up (the control panel),
// so it can take input.
void showServiceScreen(const QString& formName);

class FRMCOMMENTS : public QepScreen {
    Q_OBJECT
public:
    explicit FRMCOMMENTS(QWidget* parent = nullptr);
    QRadioButton* Option1[3];
    QPlainTextEdit* txtcom = nullptr;
    QLabel* Label1 = nullptr;
    QPushButton* Command1 = nullptr; // Save
    QPushButton* CMDREAD = nullptr;
    QPushButton* cmdquit = nullptr;

    NotesKind kind() const;
    // The clock of the entry's heading (tests fix it).
    static void setClock(QDateTime (*clock)());

protected:
    void load() override;
    void queryUnload(bool& cancel, int reason) override;

private:
    void chooseKind(int index);
    // Sets NotesFileName by the chosen kind; false when the user's name cannot be used.
    bool chooseFile();
    void save();
    void read();
    void quit();
    void leave();
    bool m_done = false;
};

class FRMOUTPUT : public QepScreen {
    Q_OBJECT
public:
    explicit FRMOUTPUT(QWidget* parent = nullptr);
    QPlainTextEdit* txtout = nullptr;
    QPushButton* sscsave = nullptr;
    QPushButton* sscquit = nullptr;

protected:
    void load() override;
    void queryUnload(bool& cancel, int reason) override;

private:
    void save();
    void quit();
    bool m_filled = false;
};

} // namespace qm
