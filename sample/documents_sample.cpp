// The documents folder: form letters to families (report card and student data, tuition), an
// alumni letter, a class roster with its trailer, mailing labels, a letter from the school's
// bus database, a list of students and one of alumni, and rules in both of their layouts; and
// the word-processor documents the mail merge fills: a letter home, a sheet of address labels
// and a letter to alumni; and the codes sheet the document and rule editors show.
#include "sample/sample.h"
#include "base/safe_write.h"
#include "base/text_file.h"
#include "documents/data/distribution_list.h"
#include "documents/data/distribution_rule.h"
#include "platform/word_document.h"
#include "reports/lists/codes_sheet.h"
#include <QDir>

namespace qm::sample {

namespace {
// Joins the name to the folder and leaves the writing to writeTextLines. It does not make the
// folder, so writeDocuments must have created DOCS before the first call.
void writeDoc(const QString& docs, const QString& name, const QStringList& lines) {
    writeTextLines(QDir(docs).filePath(name), lines);
}

// A document of paragraphs; "**" around a part of a line makes it bold.
void writeWordDocument(const QString& path, const QStringList& lines, const QMarginsF& margins = QMarginsF(72, 54, 72, 54)) {
    // Each call builds its own document, so nothing carries over from one letter to the next.
    // QMarginsF takes left, top, right, bottom in that order, which matters for the label stock,
    // where top and bottom differ.
    WordDocument doc;
    WordDocument::PageLayout page;
    page.margins = margins;
    doc.setNewPageLayout(page);
    doc.fileCreate(path);
    for (const QString& line : lines) {
        WordDocument::Paragraph p;
        // Splitting at the marker makes the parts alternate between plain and bold. Empty parts
        // are kept, so a line that opens with the marker still starts with a plain part:
        // "**Harrowgate Hill High School**" gives "", the name and "", and only index 1 is bold.
        // An empty line gives one empty part and still becomes a paragraph.
        const QStringList parts = line.split(QStringLiteral("**"));
        // Odd indexes lie between two markers and are set bold. A marker without its partner would
        // make the rest of the line bold, so markers must come in pairs.
        for (qsizetype i = 0; i < parts.size(); ++i)
            p.append(parts[i], WordDocument::CharStyle{QStringLiteral("Liberation Serif"), 12, i % 2 == 1, false});
        doc.appendParagraph(p);
    }
    // Saving comes after the last paragraph has been appended, so the file holds the whole letter.
    doc.fileSave();
}

// Writes the three documents for the mail merge. The names in braces go into the files as plain
// text and stay unfilled here; the two letters need one step each, while the labels are written
// and then opened again.
void writeMergeDocuments(const QString& docs) {
    writeWordDocument(QDir(docs).filePath(QStringLiteral("merge_letter.odt")),
                      {QStringLiteral("**Harrowgate Hill High School**"), QStringLiteral("Office of the Principal"), QString(),
                       QStringLiteral("{PName}"), QStringLiteral("{Address}"), QStringLiteral("{City}, {State} {Zip}"), QString(),
                       QStringLiteral("Dear {PName},"), QString(),
                       QStringLiteral("We are glad to confirm that **{SFName}** is enrolled in the {Grade} class, homeroom {HR}, "
                                      "for the coming school year. Our records show {SName} in {District} and {Parish}; "
                                      "please tell the office if anything has changed."),
                       QString(), QStringLiteral("The photograph we hold for {SFName}: {SmP}"), QString(),
                       QStringLiteral("Yours sincerely,"), QString(), QStringLiteral("The Office")});
    // The path is kept because the same file is written, reopened and saved over. Ten rows of 1
    // inch take 10 of the page's 11 inches, so the top and bottom margins together have at most 1
    // inch to share.
    const QString labels = QDir(docs).filePath(QStringLiteral("merge_labels.odt"));
    // Letter-size stock of 30 labels, 1 inch high, three across.
    writeWordDocument(labels, {QStringLiteral("{PName}"), QStringLiteral("{Address}"), QStringLiteral("{City}, {State} {Zip}")},
                      QMarginsF(13.5, 36, 13.5, 30));
    // Turns the single label just saved into a sheet of 10 by 3, which is the 30 labels of the
    // stock, and saves it under the same name. This must follow the first write, since it opens
    // that file; when opening returns anything but 0, the file with one label stays as it is.
    WordDocument sheet;
    if (sheet.openToFill(labels) == 0) {
        sheet.fillMakeLabelSheet(10, 3);
        sheet.fillSaveAs(labels);
    }
    // The alumni letter uses field names of its own, such as {AlName} and {AlFName}, where the
    // letter home has {PName} and {SFName}, so text copied between the two needs its fields
    // changed.
    writeWordDocument(QDir(docs).filePath(QStringLiteral("alumni_letter.odt")),
                      {QStringLiteral("**Harrowgate Hill Alumni Association**"), QString(),
                       QStringLiteral("{AlName}"), QStringLiteral("{Address1}"),
                       QStringLiteral("{City}, {State} {Zip}"), QString(), QStringLiteral("Dear {AlFName},"), QString(),
                       QStringLiteral("Thank you for your gift of ${Payment-1} last year. This year's reunion brings your class "
                                      "together again, and we hope to see you there."),
                       QString(), QStringLiteral("{SmPicture}"), QString(), QStringLiteral("With best wishes,"), QString(),
                       QStringLiteral("The Alumni Office")});
}

// What the mail merge picks records by: a list of families for a letter home, a list of alumni
// for the reunion, and the rule a merge run saves (the freshman girls, class 30) in its two-line form.
void writeMergeSelections(const QString& docs) {
    // The entries are record numbers held as text, in rising order. Families and alumni pass
    // through the same DistributionList::lines, so at this point only the extension, LSS or LSA,
    // tells the two kinds of list apart.
    writeTextLines(QDir(docs).filePath(QStringLiteral("FAMILIES.LSS")),
                   DistributionList::lines({QStringLiteral("2"), QStringLiteral("9"), QStringLiteral("14"), QStringLiteral("21"),
                                            QStringLiteral("33"), QStringLiteral("40"), QStringLiteral("58"), QStringLiteral("71"),
                                            QStringLiteral("85"), QStringLiteral("102"), QStringLiteral("117"), QStringLiteral("130")}));
    writeTextLines(QDir(docs).filePath(QStringLiteral("REUNION.LSA")),
                   DistributionList::lines({QStringLiteral("2"), QStringLiteral("5"), QStringLiteral("8"), QStringLiteral("11"),
                                            QStringLiteral("14"), QStringLiteral("17"), QStringLiteral("20")}));
    // One condition object is filled twice, and its relation fields are left as RuleCondition sets
    // them. In the rules built in this program the last condition carries the join "L" and one
    // with another after it carries "A"; a condition added at the end would have to follow that
    // pattern.
    DistributionRule girls8;
    RuleCondition c;
    c.Item = QStringLiteral("D24");
    c.Join = QStringLiteral("A");
    c.Target = QStringLiteral("F");
    // The list takes a copy, so changing c afterwards leaves the stored condition alone. A field
    // that is not set again keeps its value for the next condition.
    girls8.conditions << c;
    c.Item = QStringLiteral("D23");
    c.Join = QStringLiteral("L");
    c.Target = QStringLiteral("30");
    girls8.conditions << c;
    writeTextLines(QDir(docs).filePath(QStringLiteral("FRESHGRL.RUL")), girls8.jobLines());
}

// The codes sheet as "Print Codes" writes it to its file: UTF-8 behind a byte-order mark (the
// name ends in ".DOC"), lines ended by CR LF.
void writeCodesSheet(const QString& docs) {
    // The join puts CR LF only between lines, so one more is added to end the last line. The text
    // is converted to UTF-8 first and the three mark bytes go in front as raw bytes; converting
    // them along with the text would encode them a second time.
    writeFileWhole(QDir(docs).filePath(QStringLiteral("CODES.DOC")),
                   QByteArrayLiteral("\xEF\xBB\xBF") + (codesSheetLines().join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8());
}

} // namespace

// Fills the DOCS folder below the data folder: first the form letters, then the merge documents
// and the codes sheet, then lists and rules. File names are fixed, so a second run writes to the
// same names.
void writeDocuments(const QString& dataFolder) {
    const QString docs = QDir(dataFolder).filePath(QStringLiteral("DOCS"));
    // Needed before any write below. mkpath also makes missing parent folders and succeeds when
    // the folder is already there.
    QDir().mkpath(docs);
    // Backslashes are doubled for C++: the first line begins with three in the file, and a line's
    // closing "\\\\" here is one. In the body, the wrapped lines of a paragraph carry no closing
    // backslash until its last line, so rewrapping the text means moving that mark too.
    writeDoc(docs, QStringLiteral("LETTER.DOC"),
             {QStringLiteral("\\\\\\LM=8 RM=78"), QStringLiteral("{Y1~}\\"), QString(), QStringLiteral("{DA}\\"), QString(),
              QStringLiteral("{D2~}\\"), QStringLiteral("{D3~}\\"), QStringLiteral("{D4~}, {D5} {D6}\\"), QString(),
              QStringLiteral("Dear {DS~},\\"), QString(),
              QStringLiteral("The first quarter has ended, and we are glad to tell you how {RF~F} is"),
              QStringLiteral("getting on. Homeroom {R2~} reports {R4~} absence(s) and {R8~} late"),
              QStringLiteral("arrival(s) so far this year.\\"), QString(),
              QStringLiteral("Report cards go home on Friday. If you would like to meet the teachers,"),
              QStringLiteral("please call the office and we will find a time that suits you.\\"), QString(),
              QStringLiteral("Yours sincerely,\\"), QString(), QString(), QStringLiteral("The Office\\")});
    // The three lines of amounts repeat the same {T-30} and "/10>" so that they are laid out
    // alike; a change to one belongs in all three.
    writeDoc(docs, QStringLiteral("TUITION.DOC"),
             {QStringLiteral("{Y1~}\\"), QString(), QStringLiteral("{DA}\\"), QString(), QStringLiteral("{BN~}\\"),
              QStringLiteral("{BA~}\\"), QStringLiteral("{BC~}, {BS} {BZ}\\"), QString(),
              QStringLiteral("Tuition reminder for {RF~F} {R1/12~F}\\"), QString(),
              QStringLiteral("Payment plan: {BM~}\\"), QStringLiteral("Tuition and fees charged:{T-30}{BT~/10>}\\"),
              QStringLiteral("Paid so far:{T-30}{BP~/10>}\\"), QStringLiteral("Balance due:{T-30}{BB~/10>}\\"), QString(),
              QStringLiteral("If your payment has crossed this letter in the post, please accept our thanks."),
              QString(), QStringLiteral("Business Office\\")});
    writeDoc(docs, QStringLiteral("ALUMNI.DOC"),
             {QStringLiteral("{Y1~}\\"), QString(), QStringLiteral("{AT~} {AF~} {AL~}\\"), QStringLiteral("{A3~}\\"),
              QStringLiteral("{A5~}, {A6} {A7~}\\"), QString(), QStringLiteral("Dear {AF~F},\\"), QString(),
              QStringLiteral("As a member of the class of {AY}, you are warmly invited to the spring"),
              QStringLiteral("reunion. Your pledge this year stands at {A25~}; thank you for it."), QString(),
              QStringLiteral("With best wishes,\\"), QString(), QStringLiteral("Alumni Office\\")});
    // The line between LIST and END is the pattern for one student. What follows END is the
    // trailer, where {#T} gives the number listed, so it must stay outside the pair.
    writeDoc(docs, QStringLiteral("ROSTER.DOC"),
             {QStringLiteral("\\\\\\LM=2"), QStringLiteral("Class roster of {Y1~}\\"), QString(),
              QStringLiteral("\\\\\\LIST"), QStringLiteral("{#I}{R1/30}{R2~/4}{D4~/16}{D7~}"), QStringLiteral("\\\\\\END"),
              QStringLiteral("\\"), QStringLiteral("{#T} students listed.")});
    // Only the lines of one label are written, and the numbers for the layout stand in the LABELS
    // line above them.
    writeDoc(docs, QStringLiteral("LABELS.DOC"),
             {QStringLiteral("\\\\\\LABELS LA=3 LL=6 LW=29"), QStringLiteral("{D2~}\\"), QStringLiteral("{D3~}\\"),
              QStringLiteral("{D4~}, {D5} {D6}\\")});
    writeDoc(docs, QStringLiteral("BUSNOTE.DOC"),
             {QStringLiteral("{DA}\\"), QString(), QStringLiteral("Dear {DS~},\\"), QString(),
              QStringLiteral("From Monday {RF~F} rides on bus route {U1~}; the bus stops at {U2~}."),
              QStringLiteral("Please be at the stop five minutes early."), QString(), QStringLiteral("Transport Office\\")});
    writeDoc(docs, QStringLiteral("WORKING.DOC"), {QStringLiteral("Notes for the next letter home.")});
    writeMergeDocuments(docs);
    writeCodesSheet(docs);

    // The third entry is empty on purpose in the data: the list has a gap between 7 and 12, so
    // whatever reads it meets an empty place as well as numbers.
    writeTextLines(QDir(docs).filePath(QStringLiteral("HONOR.LSS")),
                   DistributionList::lines({QStringLiteral("3"), QStringLiteral("7"), QString(), QStringLiteral("12"),
                                            QStringLiteral("18"), QStringLiteral("25"), QStringLiteral("31")}));
    writeTextLines(QDir(docs).filePath(QStringLiteral("DONORS.LSA")),
                   DistributionList::lines({QStringLiteral("1"), QStringLiteral("4"), QStringLiteral("9"), QStringLiteral("15")}));

    // A rule of one condition, so its join is "L" at once. It is written with editorLines, while
    // the other two rules use jobLines; between them the samples show both layouts.
    DistributionRule grade8;
    RuleCondition c;
    c.Item = QStringLiteral("D23");
    c.relationText = QStringLiteral("0");
    c.Join = QStringLiteral("L");
    c.Target = QStringLiteral("8");
    grade8.conditions << c;
    writeTextLines(QDir(docs).filePath(QStringLiteral("GRADE8.RUL")), grade8.editorLines());
    // The condition left from the rule above is used again, so all five fields are set anew for
    // this rule.
    DistributionRule owing;
    c.Item = QStringLiteral("B1");
    // The relation is held both as a number and as text, and the two are set together to the same
    // value, here 5 and below 4.
    c.Relation = 5;
    c.relationText = QStringLiteral("5");
    c.Join = QStringLiteral("A");
    // Cleared explicitly, because c still holds the target "8" from the rule before.
    c.Target = QString();
    owing.conditions << c;
    c.Item = QStringLiteral("D23");
    c.Relation = 4;
    c.relationText = QStringLiteral("4");
    c.Join = QStringLiteral("L");
    c.Target = QStringLiteral("6");
    owing.conditions << c;
    writeTextLines(QDir(docs).filePath(QStringLiteral("LAST.RUL")), owing.jobLines());

    writeMergeSelections(docs);
}

} // namespace qm::sample
