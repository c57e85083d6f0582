/*
 * Builds a reference card of fixed 79-column lines and sends it to the printer layer. The
 * box-drawn top and bottom blocks are stored as finished text, while the middle grid is computed
 * from a list of 168 report-card variables whose R numbers come from their position in that list.
 * codesSheetLines joins the three parts in order, and WPPC prints the result line by line. The
 * widths and counts depend on one another, so a field added to the list shifts the R numbers after
 * it and breaks the 56-row grid.
 */
#include "reports/lists/codes_sheet.h"
#include "output/output_layer.h"
#include "reports/report_text.h"

namespace qm {

namespace {
// The frame, the control codes and the billing and student data variables.
const char16_t* const kCodesSheetTop[] = {
    u"╔═════════════════════════════════════════════════════════════════════════════╗",
    u"║ variable==> {letter number control}  controls are ~-trim, <-left justify    ║",
    u"║ >-right just., ^-center, U-upper case, L-lower case, F-first cap/rest lower ║",
    u"║ /# & `# force length to #, DATE-date, LABELS-begins labels, LIST-begins list║",
    u"║ END-ends list or labels                                                     ║",
    u"╠════════════════════════════╤═══════════════════════╤════════════════════════╣",
    u"║ \\\\\\ creates control line   │  FF form feed         │ TP top of form         ║",
    u"║ PF=file name - adds file   │  LM=# left margin     │ RM=# right margin      ║",
    u"║ LP=# page length in lines  │  LF=# lines in form   │ \\ or ¶ paragraph mark  ║",
    u"║ LA=labels across page (3)  │  LW=label width (29)  │ LL=lines in a label (6)║",
    u"║ LD=labels down page (10)   │                       │                        ║",
    u"╠═══╤═════════════════════╦══╧═╤════════════════════╦╧═══╤════════════════════╣",
    u"║B1 │Billing plan    ( 1) ║B19 │Past Yrs $      ( 8)║B37 │Payment 8       ( 8)║",
    u"║B2 │Bill to         ( 1) ║B20 │Penalty code    ( 1)║B38 │Payment 9 date  ( 8)║",
    u"║B3 │Comment         (75) ║B21 │Penalty $s      ( 8)║B39 │Payment 9       ( 8)║",
    u"║B4 │Tuition type    ( 1) ║B22 │Payment 1 date  ( 8)║B40 │Payment 10 date ( 8)║",
    u"║B5 │Tuition $'s     ( 8) ║B23 │Payment 1       ( 8)║B41 │Payment 10      ( 8)║",
    u"║B6 │Fee 1 type      ( 1) ║B24 │Payment 2 date  ( 8)║B42 │Payment 11 date ( 8)║",
    u"║B7 │fee 1 $         ( 8) ║B25 │Payment 2       ( 8)║B43 │Payment 11      ( 8)║",
    u"║B8 │Fee 2 type      ( 1) ║B26 │Payment 3 date  ( 8)║B44 │Payment 12 date ( 8)║",
    u"║B9 │Fee 2 $         ( 8) ║B27 │Payment 3       ( 8)║B45 │Payment 12      ( 8)║",
    u"║B10│Fee 3 type      ( 1) ║B28 │Payment 4 date  ( 8)║B46 │Payment 13 date ( 8)║",
    u"║B11│Fee 3 $         ( 8) ║B29 │Payment 4       ( 8)║B47 │Payment 13      ( 8)║",
    u"║B12│Fee 4 type      ( 1) ║B30 │Payment 5 date  ( 8)║B48 │Payment 14 date ( 8)║",
    u"║B13│Fee 4 $         ( 8) ║B31 │Payment 5       ( 8)║B49 │Payment 14      ( 8)║",
    u"║B14│Fee 5 type      ( 1) ║B32 │Payment 6 date  ( 8)║B50 │Payment 15 date ( 8)║",
    u"║B15│Fee 5 $         ( 8) ║B33 │Payment 6       ( 8)║B51 │Payment 15      ( 8)║",
    u"║B16│Fee 6 type      ( 1) ║B34 │Payment 7 date  ( 8)║B52 │Payment 16 date ( 8)║",
    u"║B17│Fee 6 $         ( 8) ║B35 │Payment 7       ( 8)║B53 │Payment 16      ( 8)║",
    u"║B18│Past yr code    ( 1) ║B36 │Payment 8 date  ( 8)║B54 │Note            (22)║",
    u"║ B?: Name, Address, City, State, Zip, Home phone, Work phone, Fees           ║",
    u"║     Total, Balance, Method of payment  (?=capital letter)                   ║",
    u"╠═══╤═════════════════════╦════╤════════════════════╦════╤════════════════════╣",
    u"║D2 │Parent #1       (30) ║D10 │Religion        ( 2)║D18 │#2 Zip          ( 5)║",
    u"║D3 │#1 Address      (30) ║D11 │Parish          ( 2)║D19 │#2 Home Phone   (10)║",
    u"║D4 │#1 City         (15) ║D12 │Social Sec. #   (11)║D20 │#2 Work Phone   (10)║",
    u"║D5 │#1 State        ( 2) ║D13 │Birth Date      ( 8)║D21 │Emerg. Contact  (25)║",
    u"║D6 │#1 Zip          ( 5) ║D14 │Parent #2       (30)║D22 │Emergency #     (10)║",
    u"║D7 │#1 Home Phone   (10) ║D15 │#2 Address      (30)║D23 │Class           ( 2)║",
    u"║D8 │#1 Work Phone   (10) ║D16 │#2 City         (15)║D24 │Sex             ( 1)║",
    u"║D9 │School District ( 2) ║D17 │#2 State        ( 2)║D25 │Bro's/Sister's  (25)║",
    u"║   │                     ║    │                    ║D27 │Enrollment Date ( 8)║",
    u"║ D?: dAte, Parish, District, Salutation  (?=capital letter)                  ║",
    u"╠═══╤═════════════════════╦════╤════════════════════╦════╤════════════════════╣",
};

// The alumni variables and the closing block.
const char16_t* const kCodesSheetBottom[] = {
    u"║ R?: First name  (?=capital letter)                                          ║",
    u"╠═══╤═════════════════════╦════╤════════════════════╦════╤════════════════════╣",
    u"║A1 │Code            ( 8) ║A10 │Area Code Work  ( 3)║A19 │Status          ( 3)║",
    u"║A2 │Name            (30) ║A11 │Work Phone      ( 8)║A20 │Note            ( 2)║",
    u"║A3 │Address         (25) ║A12 │Ext. Work       ( 4)║A21 │Previous Years  ( 6)║",
    u"║A4 │Address         (25) ║A13 │Employer        (20)║A22 │2 Years ago     ( 6)║",
    u"║A5 │City            (20) ║A14 │Position        (20)║A23 │Last Year       ( 6)║",
    u"║A6 │State           ( 2) ║A15 │Maiden Name/[Spo(20)║A24 │Current year    ( 6)║",
    u"║A7 │Zip Code        ( 9) ║A16 │Crossref        ( 8)║A25 │Pledge          ( 6)║",
    u"║A8 │Area Code Home  ( 3) ║A17 │Sex             ( 1)║A26 │Payment         ( 6)║",
    u"║A9 │Home Phone      ( 8) ║A18 │Matching Gift   ( 1)║A27 │Ref #           ( 6)║",
    u"║ A?: Title, First, Middle, Last, Extension, Code, Note 1-3 (N#), Year        ║",
    u"╠═══╤═════════════════════╦════╤════════════════════╦════╤════════════════════╣",
    u"║U# │user data base 1     ║V#  │user data base 2    ║M   │manual entry        ║",
    u"╠═══╪═════════════════════╬════╪════════════════════╬════╪════════════════════╣",
    u"║#I │item's record number ║#S  │subtotal # printed  ║#T  │total number printed║",
    u"╚═══╧═════════════════════╩════╧════════════════════╩════╧════════════════════╝",
};

// One numbered merge variable as the grid shows it: its R name, a label and the width printed in
// brackets. The width is information for the reader of the card and does not affect how wide the
// cell is.
struct SheetVariable {
    QString name;
    QString label;
    int width = 0;
};

// One grid cell: the first of a line keeps a 3-column name and a trailing blank.
QString sheetCell(const SheetVariable& v, bool first) {
    // Both forms of the cell come to 26 columns: 1+3+1+16+4+1 for the first and 1+4+1+16+4 for the
    // others. Three cells and the closing border make 78+1=79, the width of the stored blocks.
    // Three columns are enough for the first name because that column ends at R56, whereas the
    // other two run on to R168.
    return u'║' + leftIn(v.name, first ? 3 : 4) + u'│' + leftIn(v.label, 16) + u'(' + rightIn(QString::number(v.width), 2) + u')'
         + (first ? QStringLiteral(" ") : QString());
}

// R1..R168, the report-card record's fields in merge-code order.
QList<SheetVariable> reportCardVariables() {
    // The list holds 3 student fields, 8 attendance fields, 12 course slots of 13 fields and one
    // filler: 3+8+156+1=168. The grid indexes it up to 167, so a shorter list would be read past
    // its end.
    QList<SheetVariable> v;
    const auto add = [&v](const QString& label, int width) {
        // The number is taken before the append, so the first entry becomes R1. Order is therefore
        // the numbering: moving an add call renumbers what follows it.
        v << SheetVariable{u'R' + QString::number(v.size() + 1), label, width};
    };
    add(QStringLiteral("name"), 30);
    add(QStringLiteral("homeroom"), 3);
    add(QStringLiteral("grade (781234)"), 1);
    for (const char* q : {"1st", "2nd", "3rd", "4th"})
        add(QString::fromLatin1(q) + QStringLiteral(" Q absence"), 2);
    for (const char* q : {"1st", "2nd", "3rd", "4th"})
        add(QString::fromLatin1(q) + QStringLiteral(" Q tardy"), 2);
    // Slot s starts at R(13s-1): slot 1 covers R12 to R24, slot 2 starts at R25 and slot 12 ends
    // at R167. Within a slot the four quarters come first, each as a grade followed by its E&C.
    for (int slot = 1; slot <= 12; ++slot) {
        add(QStringLiteral("course number"), 3);
        for (const char* m : {"1st Q grade", "1st Q E&C", "2nd Q grade", "2nd Q E&C", "3rd Q grade", "3rd Q E&C", "4th Q grade"})
            add(QString::fromLatin1(m), 3);
        add(QStringLiteral("4th Q E&C"), 2);
        add(QStringLiteral("cl ave./midt exa"), 3);
        add(QStringLiteral("school/midt exam"), 3);
        // Slots 1 and 5 were typed without the slash.
        add(slot == 1 || slot == 5 ? QStringLiteral("regentsfinal ex ") : QStringLiteral("regents/final ex"), 3);
        add(QStringLiteral("final average"), 3);
    }
    // A blank label of width 0 fills the last cell, R168, so that the list divides evenly into
    // three columns of 56.
    add(QString(16, u' '), 0);
    return v;
}
} // namespace

// The order of the three parts matters, because the top block ends with the border that opens the
// grid and the bottom block starts with the R? line that closes it. The total is 44+56+17=117
// lines.
QStringList codesSheetLines() {
    QStringList lines;
    for (const char16_t* l : kCodesSheetTop)
        lines << QString::fromUtf16(l);
    const QList<SheetVariable> r = reportCardVariables();
    // The variables run down the columns, not across: row 0 shows R1, R57 and R113, and row 55
    // shows R56, R112 and R168. The steps of 56 must stay a third of the list's length.
    for (int n = 0; n < 56; ++n)
        lines << sheetCell(r[n], true) + sheetCell(r[n + 56], false) + sheetCell(r[n + 112], false) + u'║';
    for (const char16_t* l : kCodesSheetBottom)
        lines << QString::fromUtf16(l);
    return lines;
}

// The caption is set before the first line goes out. The lines need the fixed-pitch call because
// the frame and the column rules meet only when each character has the same width.
void WPPC() {
    SetScreenWindowCaption(QStringLiteral("QEP - CODES"));
    for (const QString& line : codesSheetLines())
        PrintLineFixedPitch(line);
}

} // namespace qm
