// The alumni editor's tool tips, as a table: the controls named (cells as txtbk_N), the text
// its mouse-over hands the tool-tip window. An empty text empties the tip.
#include "alumni/alumni_editor.h"
#include "shell/tool_tips.h"
#include <QLineEdit>
#include <QRadioButton>

namespace qm {

namespace {
// Both members point at string literals, so the table itself builds no QString; attachTips decodes
// them as Latin-1. Text outside Latin-1 would therefore come out garbled.
struct EditorTip {
    // A name must equal the control's object name exactly, and the blank is the separator, so no
    // object name used here may contain one.
    const char* controls; // blank-separated object names
    // Adjacent literals are joined with nothing between them, so a text broken over several lines
    // needs its own blank at the break: "any " followed by "part" gives "any part".
    const char* tip;
};

// One row may serve several controls, and no control is named in two rows, so the order of the
// rows does not matter. Cells without a row, such as txtbk_12 and txtbk_13, get no tip from this
// table.
const EditorTip kEditorTips[] = {
    {"FRMALEA frminpst sspcontrol FRMPAY frmpledge", ""},
    {"txtstnu", "If you know the Alumnus' record number you can enter it here and press Enter."},
    {"SSCExit", "Clicking here will return you to the Master Menu."},
    {"SSCNote", "Click here to add a note to this alumnus' entry."},
    {"SSCapply", "Click here to insert the data to the selected entry."},
    {"sscsave", "Click here to exit this routine, recording/saving the data."},
    {"sscquit", "Click here to exit this routine abandoning any changes."},
    {"txbalum", "Type part of last name and click Find."},
    {"sscfind", "Produces a list of matching Alumni."},
    {"SSCFNS", "Click here and enter any part of an Alumnus' name.  Search will look for matches with Name, Maiden Name "
               "and/or Spouse's Name (It may take awhile)."},
    {"txtbk_0", "CODE: 7 or 8 characters long and must be unique; 1st a letter "
                "indicating major category, such as alumnus or friend of school; "
                "2nd-3rd two digits indicating the year of graduation; 4th-5th first two"
                "letters of last name; 6th-7th first two letters of first name; 8th middle "
                "initial if needed to insure uniqueness.  The code is a mandatory entry, must be "
                "unique, contain at least seven characters, and all letters must be capitals"
                "  For example: Mary T. Olsen, an alumna (A) of the class of 71, is A71OLMAT, or A71OLMA when "
                "no other alumnus needs the middle initial."},
    {"txtbk_1", "NAME: 30 characters, in normal order beginning with the title or first name, a suffix after a "
                "comma; for example MR PETER A BROWN, JR  "
                "(Since the post office prefers that all letters used in an address be capitals, the  "
                "program will force all letters to be capitals.)"},
    {"txtbk_2 txtbk_3 txtbk_4 txtbk_5 txtbk_6",
     "Address 1&2:  are each 25 characters long and should be entered "
     "as you wish them to appear on the envelop.  Address line 2 should "
     "only be used if you require a 4 line address.  [NOTE:  The city "
     "should not be placed here.]"
     "City: 20 characters."
     "State:  2 characters, must use official Postal abbreviation."
     "Zip Code: 9 characters [no -], will allow recording of zip+4 code."},
    {"txtbk_7 txtbk_8 txtbk_9 txtbk_10 txtbk_11",
     "# Phone Numbers:  both home and work, each allow 3 character area code and 7 for "
     "number.  In  addition, work number may have a 4 character extension.  Only the "
     "digits should be entered, no ()'s, spaces or   -'s."},
    {"txtbk_14", "# Maiden and/or spouse's Name:  20 characters.  If you are storing "
                 "the spouse's name, surround it with square brackets [spouse]."},
    {"txtbk_15", "# Cross-reference:  8 characters, allows "
                 "you to enter the code of a spouse or "
                 "anyone you wish to link to the current "
                 "entry.  Only one cross-reference is allowed "
                 "and it must be referenced back in the "
                 "corresponding entry.  This code follows the "
                 "same rules as that given above for code."},
    {"txtbk_16", "M or F"},
    {"txtbk_17", "# Matching Gift:  1 character--Y "
                 "if alumnus is a member of a "
                 "matching gift organization."},
    {"txtbk_18", "# Status:  3 characters, allows "
                 "you to create sub-categories of "
                 "your total data-base.  A 'D' is "
                 "the only predefined code and should "
                 "be used if the alumnus is deceased."},
    {"txtbk_19", "Number that represent the location of the "
                 "alumnus' note, if one exists.  "
                 "[A note is created by pressing (alt N) "
                 "DO NOT manually change this entry]"},
    {"txtbk_20 txtbk_21 txtbk_22 txtbk_23 txtbk_25", "Numbers only [DO NOT USE $ or ,]"},
    {"txtbk_24", "Numbers only [Do not use $ or ,], "
                 "? or U=undisclosed, R=refusal"},
    {"txtbk_26", "# Note:  You cannot change the person's reference "
                 "number (upper left hand corner) since the number "
                 "represents the entry's actual position in the ALUMNI.L## "
                 "file.  The top center box is determined by the first three "
                 "entries in the person's code (item 1)"},
    {"OPTOLD", "Click here to add to current log of $ entries."},
};
} // namespace

// Walks the table row by row, looks each name up among the form's descendants and hands the widget
// its text. The controls must already exist and carry their object names when this is called,
// because a name is looked up once and not retried.
void FRMALEA::attachTips() {
    for (const EditorTip& t : kEditorTips) {
        // Decoded once for the row and shared by its names: the row for txtbk_2 to txtbk_6 makes
        // one string and five lookups.
        const QString tip = QString::fromLatin1(t.tip);
        for (const QString& name : QString::fromLatin1(t.controls).split(u' ', Qt::SkipEmptyParts)) {
            // findChild looks only below the form and does not return the form itself, so the
            // form's own name needs this separate comparison.
            QWidget* w = name == objectName() ? this : findChild<QWidget*>(name);
            // A name that matches nothing is passed over without a message, so renaming a control
            // silently drops its tip; change the table along with it.
            if (w)
                attachToolTip(w, tip);
        }
    }
    attachToolTip(QEPPIX, logoTip());
    attachToolTip(Image1, logoTip());
    // The log frame's own tips: its own shows the advice; the frame's mouse-over empties the label.
    FRMLOG->setToolTip(QStringLiteral("The Log is intended for short term tracking.  Once you print it out, you should pick "
                                      "\"Create New Log\""));
    attachToolTip(FRMLOG, QString());
    // OPTNEW has no row in the table, so this Qt tip is the only one it is given here.
    OPTNEW->setToolTip(QStringLiteral("Click here to create a new log of $ entries."));
    // Repeats the wording of the OPTOLD row, which the loop has already handled; a change to one
    // text needs the same change in the other.
    OPTOLD->setToolTip(QStringLiteral("Click here to add to current log of $ entries."));
}

} // namespace qm
