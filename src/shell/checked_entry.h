#pragma once
// Every number, date, amount and code the user types is checked where it is typed, here: a
// box refuses characters its kind never holds, and leaving it (or pressing Save) with a value
// outside its range shows one message that says what is expected.
#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>

class QAbstractButton;
class QKeyEvent;
class QLineEdit;
class QObject;
class QWidget;

namespace qm {

struct EntryCheck {
    enum class Kind { Whole, Decimal, Date, Code, Text, Mark };
    Kind kind = Kind::Text;
    // Whole: the range. Decimal: the range in units of 10^-decimals (cents for money).
    qint64 min = 0;
    qint64 max = 0;
    int decimals = 0;
    bool blankAllowed = true;
    // Code: the codes accepted (compared without regard to case and surrounding blanks).
    QStringList codes;
    // Text: the most characters the field holds; 0 for no limit.
    int maxLength = 0;
    // The field's name as the user knows it, put before the message ("Credits: ...").
    QString field;
    // Code: how the accepted codes are described ("a course number from 1 to 47").
    QString expected;
    // Date: one-digit months and days and a four-digit year are taken too ("1/5/98").
    bool shortParts = false;
    // Only a value the user typed is checked: one the screen put in from a file stays as read.
    bool typedOnly = false;
    // A box left with a refused value is emptied after the message (a number that names
    // nothing is not kept).
    bool emptyWhenRefused = false;
    // Whole and Decimal: codes accepted besides a number (compared as codes are), and how they
    // are described after the range ("? or U (undisclosed), R (refused)").
    QStringList alsoAccepted;
    QString alsoDescribed;
    // Decimal: the value is money ("Enter an amount ...").
    bool amount = false;
    // Code: every code is one character, and any other character is refused as typed.
    bool typedFromCodes = false;
    // A value the "~" exports write: "~" separates their fields, so it is refused as typed and
    // in a pasted value.
    bool exported = false;
    // Date: a month and a day without a year ("02/28"), a day some year has.
    bool monthDayOnly = false;
    // Characters refused in the box however they come (typed, pasted, dropped), with the
    // message that says so ("SORRY, you cannot enter -'s").
    QString refusedChars;
    QString refusedSaid;
    // The screen's own check of the box, run in place of the kind's wherever that runs (leaving
    // the box, a save): it says its own message or asks again, may put the text in its stored
    // form (a date's separators), and gives false when the value is refused. The kind still says
    // what is typed and pasted (a date pasted past the box's room is not cut). One rule over
    // several boxes (a calendar's quarter ends) is given to each of them.
    std::function<bool(QLineEdit* box)> own;

    static EntryCheck whole(qint64 min, qint64 max, const QString& field = {});
    // Amounts and other decimals: min and max in whole units, decimals the places allowed.
    static EntryCheck decimal(double min, double max, int decimals, const QString& field = {});
    static EntryCheck money(double min, double max, const QString& field = {}) {
        EntryCheck c = decimal(min, max, 2, field);
        c.amount = true;
        return c;
    }
    // MM/DD/YY, MM-DD-YY or MMDDYY, a date the calendar has.
    static EntryCheck date(const QString& field = {});
    // A date as the billing screens take it: "1/5/98", "01-05-98", "01/05/1998" and the like.
    static EntryCheck typedDate(const QString& field = {});
    // MM/DD or MM-DD, one-digit parts taken too.
    static EntryCheck monthDay(const QString& field = {});
    static EntryCheck code(const QStringList& codes, const QString& expected, const QString& field = {});
    static EntryCheck text(int maxLength, const QString& field = {});
    // A mark of the grade book: a whole number ("88") or a mark without digits ("B+", "P"),
    // never both in one ("88A").
    static EntryCheck mark(const QString& field = {});
    EntryCheck& required() { blankAllowed = false; return *this; }
    EntryCheck& whenTyped() { typedOnly = true; return *this; }
    EntryCheck& oneCharacterCodes() { typedFromCodes = true; return *this; }
    EntryCheck& exportedField() { exported = true; return *this; }
    EntryCheck& withOwnCheck(std::function<bool(QLineEdit*)> check) {
        own = std::move(check);
        return *this;
    }
    EntryCheck& refusing(const QString& chars, const QString& said) {
        refusedChars = chars;
        refusedSaid = said;
        return *this;
    }
    EntryCheck& orCodes(const QStringList& accepted, const QString& described) {
        alsoAccepted = accepted;
        alsoDescribed = described;
        return *this;
    }
};

// The message for text, or an empty string when it is acceptable.
QString entryProblem(const QString& text, const EntryCheck& check);
// Whether a typed character can ever stand in a box of this kind (numbers refuse letters).
bool entryAcceptsChar(const EntryCheck& check, QChar c);
// A typed whole number or decimal read by the same rule the check uses: the value in units of
// 10^-decimals; false when the text is none.
bool parseEntryNumber(const QString& text, int decimals, qint64& value);

// Shows the message (through the prompts interface) when text is not acceptable.
bool acceptEntry(const QString& text, const EntryCheck& check);
// A text longer than the field: announces the cut and gives the text that is kept. A text
// pasted into a box wired below is cut the same way, with the same message.
QString announceCut(const QString& text, const EntryCheck& check);
// A text holding characters the stored encoding cannot hold: says which ("... cannot be stored:
// ...") and gives the composed text without them, the part that is kept.
QString announceUnstorable(const QString& text, const EntryCheck& check);
// "1 character", "30 characters".
QString charactersText(int n);

// Wires a text box (a grid cell too): characters its kind never holds are refused as typed (a
// minus where no negative number is taken goes in, to be refused with the value it began); on
// leaving it with a value the check refuses, the message is shown and the box takes the focus
// back with its text selected, keeping what was typed until it is typed again. The same check
// runs before every save (checkEntriesBeforeSave) on each box changed since the screen put its
// text in: typed, pasted, dropped or inserted, with or without the focus. The check can be
// changed later through the same call.
void checkEntryOn(QLineEdit* box, const EntryCheck& check);
// Puts the screen's own form of what the box holds (in capitals, trimmed, a date's separators)
// in place of its text: a box typed into stays typed into, for the checks that look at it.
void putOwnForm(QLineEdit* box, const QString& text);
// The check wired on the box, or null.
const EntryCheck* entryCheckOf(const QLineEdit* box);
// Checks every box wired above that is a child of screen, in tab order, before a save: the
// first refused is focused after its message; true when all are acceptable. A box refused as
// the focus left it for the button that runs this check is not announced a second time.
bool checkEntriesOf(QObject* screen);
// Checks the rows of a table before a save, the rows not on view too: field f of each row by
// checks[f] (a check of kind Text with no limit passes anything). Gives the first refused row
// (1-based) with its field and the message, or row 0 when every row is acceptable.
struct RefusedField {
    int row = 0;
    int field = 0;
    QString message;
};
RefusedField firstRefusedField(const QVector<QStringList>& rows, const QVector<EntryCheck>& checks);
// A record number typed into a box that picks the record at each keystroke: a number past the
// file's last record is said ("Enter a number from 1 to N") and the box emptied; true then.
bool refuseNumberPastEnd(QLineEdit* box, int count, const QString& field);
// Text as one line of a record's field: a line end (CR LF, CR or LF) and a tab become one blank,
// and so does any other control character (DEL too).
QString asOneLine(const QString& text);
// From now on every text box of the application takes what is pasted, dropped or inserted into
// it as one line (asOneLine), so no line end or other control character reaches a record file,
// composed, and without a character the stored encoding cannot hold (that refusal said); every
// paste into it goes through pasteInto; a text the screen puts in whole (setText, what a file
// holds) stays as it was read. A key with Alt or Meta held is no text anywhere: an access key
// whose button is off types nothing. Boxes made later are covered as they are shown; calling it
// again does nothing.
void keepTextBoxesOnOneLine();
// A key pressed with Alt or Meta held (an access key): never a character typed.
bool isAccessKeyPress(const QKeyEvent* event);
// Puts text into the box at its caret, over what is selected, as a paste does: as one line,
// composed, without the characters the stored encoding cannot hold (said: "... cannot be stored:
// ..."), without a character the box refuses (said), and cut to the room the box has with the
// cut said ("holds at most 30 characters; ... is kept"); a number, date or code that does not
// fit is not put in at all, and that is said too, with what the box would have held. Every way
// of pasting into a box runs it (the paste keys, the context menu's Paste, the middle button,
// a drop); a screen's own insert of a text it did not make runs it too. False when nothing
// went in.
bool pasteInto(QLineEdit* box, const QString& text);
// A box whose screen turns a typed comma into a backslash (a comma separates the fields of its
// file's lines): a comma pasted or dropped into it turns so too.
void commasBecomeBackslashes(QLineEdit* box);
// Whatever presses the button (a click, its access key, Enter, the close box's Yes, a press
// from code), the box the focus is in is left first, as a click on the button leaves it, and
// every checked box of its window typed into is checked: a refused value stops the press, its
// box keeping what was typed. The screens' Save buttons are wired so; calling it again does
// nothing.
void checkEntriesOnPress(QAbstractButton* button);
// The check the press above runs: true when every box typed into is acceptable.
bool checkEntriesBeforeSave(QWidget* window);
// A button (Quit, Exit) that leaves without saving: moving the focus to it checks nothing, and
// while its press runs no box its screen leaves is checked, so a refused value never holds it.
void leaveUnchecked(QWidget* button);
// Whether the button was wired so.
bool leavesUnchecked(const QWidget* button);
// The same for a stretch of the screen's own code that leaves what is open unsaved: while on,
// no box of the window is checked as it is left.
void setLeavingUnchecked(QWidget* window, bool on);
// Whether the box is wired above as free text (a name, an address, a note).
bool holdsFreeText(const QLineEdit* box);

} // namespace qm
