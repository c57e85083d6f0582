/*
 * Shows the items of an ID file in numbered text boxes and writes them back under a name the user
 * confirms. The constructor builds the boxes, load() asks for a file and fills them, and the event
 * filter passes a box's focus, mouse and key events to gotFocus, lostFocus, clicked and keyPress.
 * txtbk is indexed by item number, and m_current holds the number of the box that last took the
 * focus. save() writes the file first, and only after that succeeds do the program's items,
 * settings and main menu follow.
 */
#include "shell/id_file_editor.h"
#include "base/file_names.h"
#include "base/open_files.h"
#include "platform/prompts.h"
#include "platform/settings_store.h"
#include "shell/change_year.h"
#include "shell/checked_entry.h"
#include "shell/error_screen.h"
#include "shell/globals.h"
#include "shell/grid_cells.h"
#include "shell/id_file.h"
#include "shell/main_menu.h"
#include "shell/screen_services.h"
#include <QApplication>
#include <QFontDatabase>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace qm {
namespace {

// One row of the table below. The lookups go by position, item n being kItems[n - 1], so the rows
// must stay in item order without gaps. A null caption or tip comes out as an empty string.
struct ItemText {
    int item;
    int maxLength; // 0: no limit
    const char* caption;
    const char* tip;
};

// Captions, tool tips and typing limits of the items that have a meaning.
const ItemText kItems[86] = {
    {1, 35, "1) School Name", "School Name"},
    {2, 2, "2) School Code", "2 character School Code"},
    {3, 2, "3) School Year 1", "School Year 1 - used for temporary changes"},
    {4, 2, "4) School Year 2", "School Year 2 - used for temporary changes"},
    {5, 1, "5) Printers (PS2)", "Printers (P=parallel, S=Serial, 2=2 Serial"},
    {6, 1, "6) Security (YN)", "Security Y/N (Y-requirest a password to use program"},
    {7, 30, "7) Principal's Name", "Principal's Name"},
    {8, 30, "8) Vice Principal's Name", "Vice-Principal's Name"},
    {9, 2, "9) Alumni Year", "Alumni Year"},
    {10, 3, "10) MTE or CA", "MTE or CA - Controls whether MTE (Mid-term Exam), or CA (Class Average) label appears on Report Card"},
    {11, 14, "11) School Phone Number", "School Telephone number"},
    {12, 25, "12) Street", "School Street Address"},
    {13, 27, "13) City", "City"},
    {14, 10, "14) State", "State"},
    {15, 10, "15) Zip Code", "Zip code"},
    {16, 15, "16) Principal's Title", "Principal's Title"},
    {17, 25, "17) VP's Title", "Vice-Principal's Title"},
    {18, 30, "18) 3rd Adm's Name", "3rd Administrator's Name"},
    {19, 25, "19) 3rd Adm's Title", "3rd Administrator's Title"},
    {20, 0, nullptr, nullptr},
    {21, 1, "21) Display (CMREVLB)", "Video Display (CMREVLB-set to V for windows)"},
    {22, 1, "22) Days", "Days in Schedule"},
    {23, 2, "23) Periods", "Periods in Day"},
    {24, 2, "24) Honor Roll Cal letter to Gr. Pt.=QV", "Honor Role - QV converts Letter Grades to Grade Points"},
    {25, 2, "25) Honor Roll=KX/YK/ZW/Z2", "Honor Role - press F1 for explaination"},
    {26, 2, "26) Honor Roll=YK/ZW/Z2", "Honor Role - press F1 for explaination"},
    {27, 2, "27) affects PR/SR Labels", "Labels - press F1 for explaination"},
    {28, 2, "28) Ave. Dec Perm (012)", "Decimal Places on Report Card (KX=0, YK & ZW=2, QV=no Average)"},
    {29, 2, "29) Report Card Heading=QV", "Report Card Heading (QV adds address)"},
    {30, 2, "30) prorates ave on crs=YK", "Average Calculation (YK-prorates based on Credit Hours"},
    {31, 2, "31) Dec. Ave. RC (012)", "Decimal Places of Final Average (KX=0, else 2)"},
    {32, 33, "32) Letter Gr. Exp.", "Letter Grade Explaination"},
    {33, 2, "33) Course Ave.=QV/YK", "Course Average Calculation (QV/YK)"},
    {34, 2, "34) P/F and FA cal=QV/ZW/YK/Q2/XH/KQ", "Pass/Fail conversion, also determines FA Calculation (QV/ZW/YK/Q2)"},
    {35, 2, "35) Type of Att letter=ZW/YK", "Type of Attendance Letter (ZW/YK)"},
    {36, 2, "36) 62-65 Ave. Beep=ZW", "62-65 Average Warning Beep and Change (ZW)"},
    {37, 121, "37) Program Path", "Program Path [C:\\QEP\\ is the normal setting]"},
    {38, 121, "38) Data Path", "Data Path [C:\\QEP\\ is the normal setting]"},
    {39, 1, "39) Pr. S# on Report Card (YN)", "Print Student Number on Report Card [Y/N]"},
    {40, 1, "40) Network (YN)", "Network [Y/N]"},
    {41, 1, "41) Elem or HS (EH)", "Elementary or High School [E/H]"},
    {42, 30, "42) Dean Name", "Dean's of Detention's Name"},
    {43, 25, "43) Dean Title", "Dean of Detention's Title"},
    {44, 1, "44) QEPSR=RAM (YN)", "QEPSR Stored in RAM [Y/N]"},
    {45, 1, "45) QEPSP Coded or Full (CF)", "Full or Coded Student Progress Report [F/C]"},
    {46, 2, "46) Year 1", "School Year 1 - Permanent Setting"},
    {47, 2, "47) Year 2", "School Year 2 - Permanent Setting"},
    {48, 1, "48) Skip Header (YN)", "Skip Header on Alumni [Y/N]"},
    {49, 1, "49) Printer (DIHJ)", "Type of Printer (I=IBM, D=Data General, H=Laser, J=Ink Jet)"},
    {50, 1, "50) Beep # (0=all, 1=space, 2=warn, 3=never)", "Beeps [0=all, 1=Space, 2=Warnings, 3=never]"},
    {51, 1, "51) Books/Phone (YN)", "Include Parent's Phone Number on Book Forms [Y/N]"},
    {52, 1, "52) RC Detention Type (123)", "Report Card Hiw Detention is Reported [1/2/3]"},
    {53, 21, "53) Alumni Path", "Alumni Data Path [C:\\QEP\\ is normal setting]"},
    {54, 1, "54) Print AL Bill Date (YN)", "Include Due Date on Alumni Bill [Y/N]"},
    {55, 21, "55) Bills Path", "Billing Data Path [C:\\QEP\\ is the normal setting"},
    {56, 2, "56) Passing Grade", "Passing Grade [##]"},
    {57, 1, "57) Schedule Sound (YN)", "Scheduling Sounds [Y/N]"},
    {58, 1, "58) Bill Return (W)", "Use Bill Designed for windowed Envelop [W]"},
    {59, 1, "59) #Sec Per Hr.)", "After School Attendance - # of billable periods per hour"},
    {60, 30, "60) ASP Name", "After School Billing - Program Name"},
    {61, 10, "61) Past yrs", "Billing Label - Past Years"},
    {62, 9, "62) Penalty", "Billing Label - Penalties"},
    {63, 8, "63) CEEB #", "CEEB #"},
    {64, 2, "64) PRC Lines Down", "Print Card Lines Down"},
    {65, 11, "65) Fees/Grants", "Billing Label - Grants/Fees"},
    {66, 1, "66) Alum PP (NW)", "Alumni Pledge Card Type [N=narrow, W=wide]"},
    {67, 2, "67) AL PP L Down (11)", "Alumni Narrow Pledge Card Lines Down [11 is normal setting]"},
    {68, 4, "68) AL Pay Range 1-6", "Alumni Pay Range 1 of 6"},
    {69, 4, "69) AL PR2", "Alumni Pay Range 2 of 6"},
    {70, 4, "70) AL PR3", "Alumni Pay Range 3 of 6"},
    {71, 4, "71) AL PR4", "Alumni Pay Range 4 of 6"},
    {72, 4, "72) AL PR5", "Alumni Pay Range 5 of 6"},
    {73, 4, "73) AL PR6", "Alumni Pay Range 6 of 6"},
    {74, 1, "74) Window size (0=normal 2=maximum)", nullptr},
    {75, 1, "75) P places phone # near Name on ALPP ", nullptr},
    {76, 12, "76) Quick View: Bills, Data, deTention, Progress, Report, Schedule (cap-on BbDdTtPpRrSs).", nullptr},
    {77, 2, "77) Alum Bill lines down/L for laser (3L)", nullptr},
    {78, 1, "78) if \"S\" use schedule file for attendance", nullptr},
    {79, 1, "79) if G it should be reported on report card in tardy count (G)", nullptr},
    {80, 1, "80) Detention, Alumni", nullptr},
    {81, 3, "81) Picture file type (JPG)", nullptr},
    {82, 1, "82) Default Picture on (YN)", nullptr},
    {83, 0, "83) Default Word Document path", nullptr},
    {84, 3, "84) SE or MTE", nullptr},
    {85, 3, "85) RE or FE", nullptr},
    {86, 0, "86) Default Alumni Word Document path", nullptr},
};

const QColor kPaleCyan(192, 255, 255);

} // namespace

// Items without a caption, which are item 20 and those from 87 on, give an empty string; gotFocus
// then shows a blank description. The range is tested before the table is indexed.
QString idItemCaption(int n) {
    if (n < 1 || n > 86 || !kItems[n - 1].caption)
        return {};
    return QString::fromUtf8(kItems[n - 1].caption);
}

QString idItemTip(int n) {
    if (n < 1 || n > 86 || !kItems[n - 1].tip)
        return {};
    return QString::fromUtf8(kItems[n - 1].tip);
}

// The name of an item for messages, made from its caption without the number: "1) School Name"
// gives "School Name". An item with no caption becomes "Item 20" or the like.
QString idItemField(int n) {
    QString caption = idItemCaption(n);
    const qsizetype number = caption.indexOf(QStringLiteral(") "));
    // Only a bracket near the start ends the item number; one further on belongs to the caption's
    // own words and is kept.
    if (number > 0 && number <= 3)
        caption = caption.mid(number + 2);
    caption = caption.trimmed();
    return caption.isEmpty() ? QStringLiteral("Item %1").arg(n) : caption;
}

// Gives 0 where the table sets no limit, as for items 83 and 86, and 1 for the items past the
// table, which are one-character boxes.
int idItemMaxLength(int n) {
    if (n >= 1 && n <= 86)
        return kItems[n - 1].maxLength;
    return 1;
}

// Turns what was typed into a file name: "school" becomes "school.DAT", "qep.dat" stays as typed,
// and "a.txt" becomes "a.txt.DAT". A blank answer means QEP.DAT, so a caller that treats blank as
// a cancel must test for it first, as save() does.
QString idFileNameFromAnswer(const QString& answer) {
    QString name = answer.trimmed();
    if (name.isEmpty())
        return QStringLiteral("QEP.DAT");
    if (name.right(4).toUpper() != u".DAT")
        name += QStringLiteral(".DAT");
    return name;
}

// The items that hold a folder and get a closing separator when their box is left.
bool isFolderItem(int n) { return n == 37 || n == 38 || n == 53 || n == 55; }

// "C:\QEP" becomes "C:\QEP\", while text that already ends in either kind of slash is kept. Empty
// text stays empty, because a lone backslash would name the root of a drive instead of no folder.
QString withFolderEnd(const QString& text) {
    if (text.isEmpty() || text.endsWith(u'\\') || text.endsWith(u'/'))
        return text;
    return text + u'\\';
}

FRMUTEI::FRMUTEI(QWidget* parent) : QepScreen(parent) {
    setObjectName(QStringLiteral("FRMUTEI"));
    setWindowTitle(QStringLiteral("QEP - QEP ID File - "));
    setClosePrompt(ClosePrompt::AskSaveQuit);

    auto* lay = new QVBoxLayout(this);
    auto* head = new QHBoxLayout;
    auto* hint = new QLabel(tr("Enter, Down and Up move between the boxes; the box under the focus is named at the right."), this);
    hint->setEnabled(false);
    head->addWidget(hint);
    head->addStretch();
    lbldes = new QLabel(QStringLiteral("Description"), this);
    lbldes->setObjectName(QStringLiteral("lbldes"));
    QFont bold = lbldes->font();
    bold.setBold(true);
    bold.setPointSize(bold.pointSize() + 2);
    lbldes->setFont(bold);
    lbldes->setMinimumWidth(420);
    lbldes->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    head->addWidget(lbldes);
    lay->addLayout(head);

    // The boxes in item order, each as wide as its limit allows, flowing into rows; then the
    // 64 one-character boxes of items 87 to 150 in rows of 10, 27 and 27.
    auto* area = new QWidget(this);
    area->setObjectName(QStringLiteral("boxes"));
    // A fixed-pitch font lets a single character width size the boxes from their character counts.
    QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    const QFontMetrics fm(mono);
    const int charW = fm.horizontalAdvance(u'W');
    const int boxH = fm.height() + 8;
    const int rowW = 1180, gap = 4;
    int x = 0, y = 0;
    // One element more than there are items, so that the index is the item number; element 0 has
    // no box.
    txtbk.resize(kIdItemCount + 1);
    // Makes the box of item n, wide enough for the given number of characters, and stores it in
    // txtbk. The caller places it.
    auto makeBox = [&](int n, int chars) {
        auto* box = new QLineEdit(area);
        box->setObjectName(QStringLiteral("txtbk%1").arg(n));
        box->setFont(mono);
        box->setPlaceholderText(QString::number(n));
        box->setFixedSize(charW * chars + 12, boxH);
        box->installEventFilter(this);
        setCellBackground(box, n <= 86 ? cell_colors::Cyan : kPaleCyan);
        const QString tip = (n <= 73) ? idItemTip(n) : QString();
        if (!tip.isEmpty())
            box->setToolTip(tip);
        txtbk[n] = box;
        selectWholeOnClick(box);
        // What is typed, pasted or dropped stops at the item's limit (the cut said) and lights
        // Save; a longer item read from the file stays as it is.
        checkEntryOn(box, EntryCheck::text(idItemMaxLength(n), idItemField(n)).whenTyped());
        // QLineEdit cuts its text to its own maximum length, even text set by the program. The box
        // therefore gets a very large one, and the item's limit is left to the entry check above.
        box->setMaxLength(32767);
        commasBecomeBackslashes(box);
        // The last argument leaves out the bold dark blue look that typed-into cells get on other
        // grids.
        lightSaveOnEdit(this, box, false);
        return box;
    };
    for (int n = 1; n <= 86; ++n) {
        const int max = idItemMaxLength(n);
        // An unlimited item is given 40 characters, and the width is then held between 2 and 56:
        // item 37, with a limit of 121, gets 56 and item 5, with a limit of 1, gets 2. Longer text
        // scrolls inside its box.
        const int chars = std::clamp(max == 0 ? 40 : max, 2, 56);
        QLineEdit* box = makeBox(n, chars);
        // Starts a new row when the box would pass the right edge; x > 0 prevents an empty row
        // before a box that is already first. With a character width of 10, two boxes of 56
        // characters share a row, since 566 + 562 = 1128 is within 1180.
        if (x > 0 && x + box->width() > rowW) {
            x = 0;
            y += boxH + gap;
        }
        box->move(x, y);
        x += box->width() + gap;
    }
    // Moves below the last row begun above, with a wider gap to set the one-character boxes apart.
    y += boxH + 3 * gap;
    // n runs on through the three rows: 87 to 96, 97 to 123 and 124 to 150. The row counts must
    // add up to the items left, or some txtbk elements would stay without a box.
    int n = 87;
    for (int count : {10, 27, 27}) {
        x = 0;
        for (int i = 0; i < count; ++i, ++n) {
            QLineEdit* box = makeBox(n, 3);
            box->move(x, y);
            x += box->width() + gap;
        }
        y += boxH + gap;
    }
    // The boxes are placed by move() and not by a layout, so the area has to be told its size. By
    // now y lies below the last row.
    area->setFixedSize(rowW, y);
    lay->addWidget(area);

    sspcontrol = new QFrame(this);
    sspcontrol->setObjectName(QStringLiteral("sspcontrol"));
    static_cast<QFrame*>(sspcontrol)->setFrameShape(QFrame::StyledPanel);
    auto* panel = new QHBoxLayout(sspcontrol);
    panel->addWidget(makeInsertModeIndicator(sspcontrol), 0, Qt::AlignVCenter);
    panel->addStretch();
    sscsave = new QPushButton(QStringLiteral("&Save"), sspcontrol);
    sscsave->setObjectName(QStringLiteral("sscsave"));
    sscsave->setEnabled(false);
    sscquit = new QPushButton(QStringLiteral("&Quit"), sspcontrol);
    sscquit->setObjectName(QStringLiteral("sscquit"));
    panel->addWidget(sscsave);
    panel->addWidget(sscquit);
    panel->addWidget(makeLogo(sspcontrol));
    installLogo(sspcontrol->findChild<QLabel*>(QStringLiteral("QEPPIX")));
    lay->addWidget(sspcontrol);

    connect(sscsave, &QPushButton::clicked, this, [this] { save(); });
    connect(sscquit, &QPushButton::clicked, this, [this] { CloseFormToMenu(this); });
}

// Asks for the file, reads it and fills the boxes; the constructor must have made them. A blank
// answer opens QEP.DAT.
void FRMUTEI::load() {
    ProgramState& s = qep();
    // The school file in use is offered, so Enter opens it.
    m_fileName = idFileNameFromAnswer(prompts().input(QStringLiteral("Enter file name"), QStringLiteral("Quillmere"), s.IdFileName));
    setWindowTitle(QStringLiteral("QEP - QEP ID File - ") + m_fileName);
    s.CurrentFileName = m_fileName;
    IdFileContents contents;
    // The read runs as a guarded step. Unless it is done, the screen closes before any box is
    // filled, so a failed read cannot leave empty boxes to be saved over a file.
    if (runStep(4, [&] { contents = readIdFile(m_fileName); }) != StepOutcome::Done) {
        CloseFormToMenu(this);
        return;
    }
    // A short file can still be edited; saving it writes all 150 lines, with blank ones for the
    // items left empty.
    if (contents.linesRead < kIdItemCount)
        prompts().message(QStringLiteral("The file %1 has only %2 lines of the 150 it should have.  "
                                         "The missing items are shown empty.")
                              .arg(m_fileName)
                              .arg(contents.linesRead),
                          MsgButtons::Ok, MsgIcon::Exclamation, QStringLiteral("QEP - Warning"));
    for (int n = 1; n <= kIdItemCount; ++n)
        txtbk[n]->setText(contents.items[n]);
    // gotFocus recolours the box of m_current before it takes the new one, so this must be a real
    // item number from the start; 0 has no box.
    m_current = 1;
    // Comes after the boxes are filled, so a file just read starts with Save off whatever the
    // filling did to the button.
    sscsave->setEnabled(false);
}

// Gives the item number of a box, or 0 for any other object. A box whose filter is installed but
// which is not yet in txtbk also gives 0, so its early events go straight to the base class.
int FRMUTEI::indexOf(QObject* o) const {
    for (int n = 1; n <= kIdItemCount; ++n)
        if (txtbk[n] == o)
            return n;
    return 0;
}

// Moves the highlight and the description to box n. The old box is recoloured first, so that when
// n is already the current box it still ends up green.
void FRMUTEI::gotFocus(int n) {
    setCellBackground(txtbk[m_current], cell_colors::Cyan);
    m_current = n;
    // With the whole text selected, typing replaces the item.
    txtbk[n]->setSelection(0, int(txtbk[n]->text().size()));
    setCellBackground(txtbk[n], cell_colors::Green);
    lbldes->setText(idItemCaption(n));
}

// Hands LeaveCell a two-element array, the current box at 0 and the clicked one at 1, which
// explains the indexes 1 and 0. From moveTo these are two different boxes. After a mouse click the
// press has already moved the focus, so m_current is n and both are the same box.
void FRMUTEI::clicked(int n) {
    LeaveCell(this, {txtbk[m_current], txtbk[n]}, cell_colors::Cyan, 1, 0, false);
}

// Qt sends the focus-out of the old box before the focus-in of the new one, so the description
// cleared here is filled again by gotFocus when the focus goes to another item.
void FRMUTEI::lostFocus(int n) {
    if (isFolderItem(n))
        putOwnForm(txtbk[n], withFolderEnd(txtbk[n]->text()));
    lbldes->clear();
}

void FRMUTEI::moveTo(int next) {
    // Must come before setFocus: the focus event runs gotFocus at once, which overwrites
    // m_current, and clicked needs the box being left.
    clicked(next);
    txtbk[next]->setFocus(Qt::OtherFocusReason);
    if (QApplication::focusWidget() != txtbk[next])
        gotFocus(next); // a window without the focus gets no focus event
    // Also covers a box that had the focus already, for which neither a focus event nor the direct
    // call ran gotFocus.
    m_current = next;
}

// Handles a key pressed in box n. True means the key is used up and the box must not see it; false
// lets QLineEdit do its own editing, often with a selection prepared here.
bool FRMUTEI::keyPress(int n, QKeyEvent* ke) {
    const int key = ke->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Down) {
        // Enter counts as an entry and turns Save on; Down only moves.
        if (key != Qt::Key_Down)
            sscsave->setEnabled(true);
        // Wraps from the last box to the first: 150 % 150 + 1 is 1, while 149 goes to 150.
        moveTo(n % kIdItemCount + 1);
        return true;
    }
    if (key == Qt::Key_Up) {
        moveTo(n == 1 ? kIdItemCount : n - 1);
        return true;
    }
    if (key == Qt::Key_Insert) {
        InsertMode::instance().toggle();
        return true;
    }
    // Keys that deliver no character, such as Left or Home, stay with QLineEdit and leave Save
    // alone.
    const int code = keyPressCode(ke);
    if (code == 0)
        return false;
    sscsave->setEnabled(true);
    QLineEdit* box = txtbk[m_current];
    // In insert mode the selection is dropped and the cursor put at its start, so the character
    // goes in without replacing anything: X typed into a selected ABC gives XABC. Backspace
    // likewise acts at that point and not on the selection.
    if (InsertMode::instance().isOn() || code == 8) {
        if (box->hasSelectedText()) {
            const int start = box->selectionStart();
            box->deselect();
            box->setCursorPosition(start);
        }
    } else if (!box->hasSelectedText() && box->cursorPosition() < box->text().size()) {
        // Overtyping works by selecting the one character after the cursor, which the typed one
        // then replaces: in ABC with the cursor after A, X gives AXC. At the end of the text there
        // is nothing to select and the character is added.
        box->setSelection(box->cursorPosition(), 1);
    }
    // Backspace and the Ctrl letters go on to QLineEdit, after the selection has been settled
    // above.
    if (code < 32)
        return false;
    if (code == u',') {
        // insert() replaces the selected text, so the backslash obeys overtype and insert mode
        // like any other character.
        txtbk[n]->insert(QStringLiteral("\\")); // a comma can never be typed into an item
        return true;
    }
    return false;
}

// Sends the events of the item boxes to their handlers. Only a key that keyPress used up stops
// here; focus and mouse events go on, since the box still needs them for its cursor and selection.
bool FRMUTEI::eventFilter(QObject* watched, QEvent* event) {
    const int n = indexOf(watched);
    if (n == 0)
        return QepScreen::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::FocusIn: gotFocus(n); break;
    case QEvent::FocusOut: lostFocus(n); break;
    case QEvent::MouseButtonRelease: clicked(n); break;
    case QEvent::KeyPress:
        if (keyPress(n, static_cast<QKeyEvent*>(event)))
            return true;
        break;
    default: break;
    }
    return QepScreen::eventFilter(watched, event);
}

void FRMUTEI::save() {
    ProgramState& s = qep();
    // The box offers the file that was read; Cancel (or no name) cancels the save.
    const QString answer = prompts().input(QStringLiteral("Enter file name"), QStringLiteral("Quillmere"), m_fileName);
    // Tested before idFileNameFromAnswer, which would turn a blank answer into QEP.DAT and save
    // there.
    if (answer.trimmed().isEmpty())
        return;
    CountSave();
    const QString name = idFileNameFromAnswer(answer);
    IdItemArray items;
    for (int n = 1; n <= kIdItemCount; ++n)
        items[n] = txtbk[n]->text();
    s.CurrentFileName = name;
    if (runStep(3, [&] { writeIdFile(name, items); }) != StepOutcome::Done)
        return; // the boxes keep the edits
    // The program takes over the new items and file name only once the file is written, so after a
    // failed write it keeps running on the old ones.
    s.IdItems = items;
    s.IdFileName = name;
    open_files::closeAll();
    SaveSetting(QStringLiteral("Where"), QStringLiteral("HD"), items[37].trimmed());
    // Read before the folders and years are applied, so the main menu is given the year code that
    // was current before this save.
    const QString oldFirst = s.CurrentYearCode;
    setFoldersFromItems();
    applyMenuCaption();
    // The menu's years come from items 3 and 4, not from 46 and 47; a code of 98 is passed as 1998
    // and 05 as 2005.
    applyYearsToMainMenu(yearCaption(items[3]), yearCaption(items[4]), oldFirst);
    CloseFormToMenu(this);
}

} // namespace qm
