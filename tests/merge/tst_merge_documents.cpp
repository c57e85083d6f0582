// The merge's word-processor side: documents filled for students and alumni, read back from
// their packages; the field values and the name rules they rest on.
#include "alumni/data/alumni_photo.h"
#include "alumni/data/alumnus_record.h"
#include "base/record_file.h"
#include "base/text_file.h"
#include "merge/data/merge_fields.h"
#include "merge/data/merge_job.h"
#include "platform/odf_merge.h"
#include "platform/odf_package.h"
#include "platform/prompts.h"
#include "platform/word_document.h"
#include "students/data/report_card_record.h"
#include "students/data/student_data_record.h"
#include "sample_school_copy.h"
#include "test_support.h"
#include "word_document_text.h"
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtTest>

using namespace qm;

namespace {

// Tests that fill OpenDocument templates with student and alumni records, then read the written
// packages back as plain text and compare them with the expected lines. Most merge tests build a
// Fixture, which makes a small school in a temporary folder, take job settings from it and hand
// them to runMerge, which drives one MergeJob through start, a call per record, and finish. The
// Run it returns keeps what the job showed, wrote and reported. documentText and sheetLayout turn
// a written package into text that can be compared. Further tests call the field value, name
// splitting and printing functions directly, without a merge.
const QString kYear = QStringLiteral("98");

// The text of a written document: a paragraph a line, a table row as "| cell | cell |" with a
// cell's paragraphs joined by " / ", a picture as "[picture W x H]" in points. Character data
// collapses its white space as the format reads it; "text:s" blanks are kept.
QString documentText(const QString& path) {
    // A file that cannot be opened or has no content.xml gives a marker text instead of failing
    // here, so the comparison in the calling test fails and shows the marker.
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QStringLiteral("<unreadable>");
    const auto content = odf::readEntry(f.readAll(), QStringLiteral("content.xml"));
    if (!content)
        return QStringLiteral("<no content>");
    QXmlStreamReader r(*content);
    QStringList lines;
    // One buffer each for the open paragraph, cell and row. Each is cleared at its start tag and
    // handed on at its end tag: paragraph to cell or line, cell to row, row to line.
    QString para;
    QStringList cell, row;
    int paraDepth = 0, cellDepth = 0;
    bool inBody = false;
    while (!r.atEnd()) {
        r.readNext();
        const QString n = r.qualifiedName().toString();
        if (r.isStartElement()) {
            // Only what stands inside office:text counts. Style definitions earlier in content.xml
            // are passed over.
            if (n == u"office:text")
                inBody = true;
            if (!inBody)
                continue;
            // The depth lets a paragraph stand inside another, as in a frame's text box. Only the
            // outermost one clears the buffer, so inner text joins the paragraph around it.
            if (n == u"text:p" || n == u"text:h") {
                if (paraDepth++ == 0)
                    para.clear();
            } else if (n == u"text:s") {
                // A text:s without a text:c attribute stands for one blank. These blanks bypass
                // the collapsing done below for character data, which is how a blank field stays
                // visible beside an ordinary blank, as in "Dear  ,".
                const int c = r.attributes().hasAttribute(QStringLiteral("text:c")) ? r.attributes().value(QStringLiteral("text:c")).toInt() : 1;
                para += QString(c, u' ');
            } else if (n == u"text:tab") {
                para += u'\t';
            } else if (n == u"draw:frame") {
                para += QStringLiteral("[picture %1 x %2]").arg(r.attributes().value(QStringLiteral("svg:width")),
                                                                r.attributes().value(QStringLiteral("svg:height")));
            } else if (n == u"table:table") {
                lines << QStringLiteral("[table %1]").arg(r.attributes().value(QStringLiteral("table:name")));
            } else if (n == u"table:table-row") {
                row.clear();
            } else if (n == u"table:table-cell") {
                ++cellDepth;
                cell.clear();
            }
        } else if (r.isEndElement()) {
            if (!inBody)
                continue;
            // The depth goes down only at a paragraph or heading end, because the && tests the
            // name first. An inner paragraph's end leaves the depth above 0 and matches none of
            // the branches that follow.
            if ((n == u"text:p" || n == u"text:h") && --paraDepth == 0) {
                if (cellDepth > 0)
                    cell << para;
                else
                    lines << para;
            } else if (n == u"table:table-cell") {
                --cellDepth;
                row << cell.join(QStringLiteral(" / "));
            } else if (n == u"table:table-row") {
                lines << QStringLiteral("| ") + row.join(QStringLiteral(" | ")) + QStringLiteral(" |");
            } else if (n == u"office:text") {
                inBody = false;
            }
        } else if (r.isCharacters() && paraDepth > 0) {
            QString t = r.text().toString();
            t.replace(QRegularExpression(QStringLiteral("\\s+")), QStringLiteral(" "));
            para += t;
        }
    }
    // The text ends with a newline even when there are no lines, so each expected text ends with
    // one too. An empty paragraph, such as the one after a label table, shows up as an empty line.
    return lines.join(u'\n') + u'\n';
}

// The SHA-1 of a file's bytes, for comparing a file before and after a run. An unreadable file
// gives an empty array, which differs from every digest, so a file that vanished in between is
// noticed; two unreadable files would compare equal.
QByteArray fileHash(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha1);
}

// Builds a paragraph from pairs of text and bold flag, one run for each pair. The split into runs
// matters: a placeholder can be cut across two of them, as {SName} is in the letter template.
WordDocument::Paragraph para(std::initializer_list<std::pair<QString, bool>> runs) {
    WordDocument::Paragraph p;
    for (const auto& [text, bold] : runs)
        p.append(text, WordDocument::CharStyle{QString(), 0, bold, false});
    return p;
}

// Creates a document at the path from the given paragraphs. It returns void because QVERIFY leaves
// by a bare return: a failed save marks the running test as failed, but the caller carries on with
// its next line.
void writeDocument(const QString& path, const QList<WordDocument::Paragraph>& paragraphs) {
    WordDocument doc;
    doc.fileCreate(path);
    for (const auto& p : paragraphs)
        doc.appendParagraph(p);
    QVERIFY(doc.fileSave());
}

// One student as the fixture writes it: number is the record number in both the student data and
// the roster file. The homeroom goes to the roster only, the name to both, the grade to the roster
// only, and the remaining fields to the student data.
struct StudentRow {
    int number;
    QString name, parent, address, city, state, zip, phone, district, parish, cls, homeroom, grade;
};

// A small school: four students, two district names and one parish, a photograph of Smith and
// a file under Brown's photo name that holds no picture; the letter and label templates.
struct Fixture {
    // The folder and everything in it is deleted with the fixture, so each data row starts from
    // newly written files and may rename or remove them freely.
    QTemporaryDir dir;
    // These paths carry no trailing slash. The record classes' fileName functions and the job's
    // data and alumni folders take one, so it is added where they are called.
    QString data, docs, alumni;

    Fixture() {
        data = dir.filePath(QStringLiteral("data"));
        docs = QDir(data).filePath(QStringLiteral("DOCS"));
        alumni = dir.filePath(QStringLiteral("alumni"));
        QDir().mkpath(docs);
        QDir().mkpath(QDir(data).filePath(QStringLiteral("pictures")));
        QDir().mkpath(QDir(alumni).filePath(QStringLiteral("alumpix")));
        // The rows differ in what is missing. Smith's district " 2" and parish "1" have lines in
        // the name files; Jones has no district and a parish 7 without a line; Brown has no parent
        // and no parish; Lee's parish "x" is no number and the grade is blank. The class is also
        // the start of the photo name: "02" gives 02_Smith_John_A.JPG.
        const QList<StudentRow> rows = {
            {1, "Smith, John A.", "Robert Smith", "12 Elm Street", "Fairview", "LA", "70001", "5045550101", " 2", "1", "02", "101", "A"},
            {2, "Jones, Ann", "Carol Jones", "4 Oak Lane", "Riverton", "LA", "70002", "", "", "7", "03", "102", "3"},
            {3, "Brown, Tim", "", "9 Bay Road", "Lakeside", "LA", "70003", "", "1", "", "01", "103", "D"},
            {4, "Lee, Kim", "Dana Lee", "1 Hill Court", "Fairview", "LA", "70001", "", "x", "", "01", "103", ""},
        };
        RecordFile sdf(StudentDataRecord::fileName(data + u'/', kYear), StudentDataRecord::kLength);
        RecordFile roster(ReportCardRecord::fileName(data + u'/', kYear), ReportCardRecord::kLength);
        for (const StudentRow& s : rows) {
            StudentDataRecord r;
            r.setText(StudentDataRecord::StudentName, s.name);
            r.setText(StudentDataRecord::Parent1Name, s.parent);
            r.setText(StudentDataRecord::Parent1Address, s.address);
            r.setText(StudentDataRecord::Parent1City, s.city);
            r.setText(StudentDataRecord::Parent1State, s.state);
            r.setText(StudentDataRecord::Parent1Zip, s.zip);
            r.setText(StudentDataRecord::Parent1HomePhone, s.phone);
            r.setText(StudentDataRecord::DistrictNo, s.district);
            r.setText(StudentDataRecord::ParishNo, s.parish);
            r.setText(StudentDataRecord::Class, s.cls);
            sdf.write(s.number, r.raw());
            ReportCardRecord c;
            c.setName(s.name);
            c.setHomeroom(s.homeroom);
            c.setGradeCode(s.grade);
            roster.write(s.number, c.raw());
        }
        // A district or parish number is the line's place in its file, counted from 1: district 2
        // is "South District".
        writeTextLines(QDir(data).filePath(QStringLiteral("DISTRICT.L") + kYear), {QStringLiteral("North District"), QStringLiteral("South District")});
        writeTextLines(QDir(data).filePath(QStringLiteral("PARISHES.L") + kYear), {QStringLiteral("St. Anne")});
        // 3780 dots a metre is about 96 to the inch, so 30 x 40 pixels come to 22.5 x 30 points,
        // the size expected of {FullP}. {SmP} is expected at 40 x 50 points instead.
        QImage photo(30, 40, QImage::Format_RGB32);
        photo.fill(Qt::darkCyan);
        photo.setDotsPerMeterX(3780);
        photo.setDotsPerMeterY(3780);
        // PNG data under a .JPG name: the picture has to be recognised by its bytes, and it is
        // stored in the merged package as merged1.png.
        photo.save(QDir(data).filePath(QStringLiteral("pictures/02_Smith_John_A.JPG")), "PNG");
        QFile junk(QDir(data).filePath(QStringLiteral("pictures/01_Brown_Tim.JPG")));
        junk.open(QIODevice::WriteOnly);
        junk.write("this is no picture");
        junk.close();

        // The letter's cases: {pname} in lower case is the same field as {PName} in the labels;
        // {SName} is split over a plain and a bold run; {HR} and {Grade} need the roster; and
        // {SFName} occurs twice, so replacing just its first occurrence would show in the last
        // paragraph.
        writeDocument(templatePath(QStringLiteral("letter.odt")),
                      {para({{"Dear {pname},", false}}),
                       para({{"{SN", false}, {"ame}", true}, {" of class {Class}", true}}),
                       para({{"{SFName} is in {Grade}, homeroom {HR}; {District}, {Parish}.", false}}),
                       para({{"Photo: {SmP} and {FullP}", false}}),
                       para({{"Again: {SFName}", false}})});
        writeDocument(templatePath(QStringLiteral("plain.odt")), {para({{"A notice for every family.", false}})});
        const QString labels = templatePath(QStringLiteral("labels.odt"));
        // The label template is first written as one label's two paragraphs, then opened, turned
        // into a sheet of two rows by two columns and saved over itself. openToFill answers 0 when
        // it succeeds.
        writeDocument(labels, {para({{"{PName}", false}}), para({{"{City} {Zip}", false}})});
        WordDocument sheet;
        QCOMPARE(sheet.openToFill(labels), 0);
        sheet.fillMakeLabelSheet(2, 2);
        QVERIFY(sheet.fillSaveAs(labels));
    }
    QString templatePath(const QString& name) const { return QDir(dir.path()).filePath(name); }

    // Settings for a merge of this school's students. The level "H" decides how a grade is worded:
    // code 3 reads as "junior" here, while at level "E" it stays "3". A test for alumni changes
    // source afterwards.
    MergeJobSettings settings(const QString& templateName, MergeLayout layout) const {
        MergeJobSettings s;
        s.dataFolder = data + u'/';
        s.docsFolder = docs;
        s.templatePath = templatePath(templateName);
        s.yearCode = kYear;
        s.layout = layout;
        s.schoolLevel = QStringLiteral("H");
        s.alumniFolder = alumni + u'/';
        s.alumniYearCode = kYear;
        return s;
    }
};

// Runs a merge over the records; the output step answers false at call stopAt (0: never).
struct Run {
    // Each path handed to the output step, in order, including the one answered with false.
    QStringList shown;
    QString error;
    // Stays true for a run the user stopped. It turns false when start, a record or finish fails.
    bool ok = true;
    bool stopped = false;
    int merged = 0;
    QStringList written;
};
Run runMerge(const MergeJobSettings& settings, const QList<int>& records, int stopAt = 0) {
    // Declared before the job, so it outlives the callback that writes into it.
    Run out;
    // Stands in for the user at the question after a document. The path is noted before the answer
    // is worked out, so with stopAt 1 the first call sees a size of 1 and answers false; with 0
    // each call answers true.
    MergeJob job(settings, [&](const QString& path) {
        out.shown << path;
        return stopAt == 0 || out.shown.size() != stopAt;
    });
    // When start fails, the run returns with written still empty. What shows that no document was
    // made is therefore a look into the documents folder, as refusedTemplates does.
    out.ok = job.start(&out.error);
    if (!out.ok)
        return out;
    for (int n : records)
        if (!job.mergeRecord(n, &out.error)) {
            // mergeRecord returns false both for an error and for a user's No. Asking the job
            // which it was keeps ok true for a stop, and no later record is tried in either case.
            out.ok = job.stoppedByUser();
            break;
        }
    // Finish is called after a user's stop too, since ok is still true then. After an error it is
    // skipped, which keeps the first error text from being replaced.
    if (out.ok && !job.finish(&out.error))
        out.ok = false;
    out.stopped = job.stoppedByUser();
    out.merged = job.mergedCount();
    out.written = job.documentsWritten();
    return out;
}

// Joins the documents into one text: file name, contents, and a line of equals signs between two
// documents. The names are part of the comparison, so a wrongly numbered document fails as surely
// as a wrong text.
QString textsOf(const QStringList& paths) {
    QStringList all;
    for (const QString& p : paths)
        all << QFileInfo(p).fileName() + u'\n' + documentText(p);
    return all.join(QStringLiteral("=====\n"));
}

} // namespace

// Qt Test runs each slot here as a test. A slot whose name ends in _data is not a test: it fills
// the table for the slot of the same name without the ending, which then runs once for each row.
// Renaming one of a pair without the other leaves the test without its rows.
class TestMergeDocuments : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this once, before the first test. The switch is static on WordDocument, so it
    // holds for the documents the fixture makes as well as for those of the merge.
    void initTestCase() { WordDocument::setDesktopEnabled(false); }

    void mergedDocuments_data();
    void mergedDocuments();
    void replacedTextKeepsTheLookOfThePlaceholder();
    void documentsAlreadyThereAreNeverWrittenOver();
    void mergedPackagesKeepTheirBytes_data();
    void mergedPackagesKeepTheirBytes();
    void photosFoundWhateverTheirLetterCase_data();
    void photosFoundWhateverTheirLetterCase();
    void labelSheetsLineUpWithTheStock();
    void printedTableCells_data();
    void printedTableCells();
    void refusedTemplates_data();
    void refusedTemplates();
    void readsWithoutChangingOrCreating();
    void longDistrictFileUsesItsFirstLinesAndWarns();
    void studentFieldValues_data();
    void studentFieldValues();
    void properCase_data();
    void properCase();
    void alumnusNameSplit_data();
    void alumnusNameSplit();
    void alumniLetter();
    void sampleSchoolTemplates();
};

// Each row gives a template, a layout, the record numbers in merging order, the question answered
// with No (0: none) and the whole expected text. A record number may come twice, as 2 does in the
// two-sheet row, and is then merged twice.
void TestMergeDocuments::mergedDocuments_data() {
    QTest::addColumn<QString>("templateName");
    QTest::addColumn<int>("layout");
    QTest::addColumn<QList<int>>("records");
    QTest::addColumn<int>("stopAt");
    QTest::addColumn<QString>("expected");

    // The layouts are held as int because the column is declared as int; the test turns them back
    // into a MergeLayout.
    const int letters = int(MergeLayout::Letters), labels = int(MergeLayout::Labels);
    QTest::newRow("letters: every occurrence, split placeholder, picture sized and at its own size")
        << "letter.odt" << letters << QList<int>{1, 2} << 0
        << "DOCUMENT1.ODT\n"
           "Dear Robert Smith,\n"
           "Smith, John A. of class 02\n"
           "John is in sophomore, homeroom 101; South District, St. Anne.\n"
           "Photo: [picture 40pt x 50pt] and [picture 22.5pt x 30pt]\n"
           "Again: John\n"
           "=====\n"
           "DOCUMENT2.ODT\n"
           "Dear Carol Jones,\n"
           "Jones, Ann of class 03\n"
           "Ann is in junior, homeroom 102; No District Recorded, .\n"
           "Photo: No Picture and No Picture\n"
           "Again: Ann\n";
    // Brown's parent is empty and a blank field gives one blank, hence two between "Dear" and the
    // comma. The unreadable photo also gives one blank each time: "Photo: " + " " + " and " makes
    // three blanks before "and". A student without a photo file gets the words "No Picture"
    // instead.
    QTest::newRow("letters: a file that is no picture leaves a blank, a blank field one blank")
        << "letter.odt" << letters << QList<int>{3} << 0
        << "DOCUMENT1.ODT\n"
           "Dear  ,\n"
           "Brown, Tim of class 01\n"
           "Tim is in kindergarten, homeroom 103; North District, No Parish Recorded.\n"
           "Photo:   and  \n"
           "Again: Tim\n";
    // The No comes after Lee's letter is written, so that letter stays and Smith's is not made.
    // Lee also shows that a blank grade gives a blank, and that the parish "x" counts as no parish
    // at all, unlike Jones's 7, which is a number without a line and gives an empty text.
    QTest::newRow("letters: No at the first question ends the run") << "letter.odt" << letters << QList<int>{4, 1} << 1
                                                                    << "DOCUMENT1.ODT\n"
                                                                       "Dear Dana Lee,\n"
                                                                       "Lee, Kim of class 01\n"
                                                                       "Kim is in  , homeroom 103; No District Recorded, No Parish Recorded.\n"
                                                                       "Photo: No Picture and No Picture\n"
                                                                       "Again: Kim\n";
    // Four labels fill the sheet of two by two, so the fifth record opens a second table,
    // Labels_2. Its three unused cells are gone, with the empty second row, and no placeholder is
    // left in them. Brown's label begins with the one blank of the missing parent.
    QTest::newRow("labels over two sheets: the unfilled cells go") << "labels.odt" << labels << QList<int>{1, 2, 3, 4, 2} << 0
                                                                   << "DOCUMENT1.ODT\n"
                                                                      "[table Labels]\n"
                                                                      "| Robert Smith / Fairview 70001 | Carol Jones / Riverton 70002 |\n"
                                                                      "|   / Lakeside 70003 | Dana Lee / Fairview 70001 |\n"
                                                                      "\n"
                                                                      "[table Labels_2]\n"
                                                                      "| Carol Jones / Riverton 70002 |\n"
                                                                      "\n";
    // A sheet filled in part is cut down in the same way when it is the first and only one.
    QTest::newRow("labels: one label of the sheet") << "labels.odt" << labels << QList<int>{2} << 0
                                                    << "DOCUMENT1.ODT\n"
                                                       "[table Labels]\n"
                                                       "| Carol Jones / Riverton 70002 |\n"
                                                       "\n";
    // Two records put the notice into the single document three times, one more than the number of
    // records.
    QTest::newRow("labels without placeholders: a copy per record") << "plain.odt" << labels << QList<int>{1, 2} << 0
                                                                    << "DOCUMENT1.ODT\n"
                                                                       "A notice for every family.\n"
                                                                       "A notice for every family.\n"
                                                                       "A notice for every family.\n";
    // Without a placeholder the letters layout still writes one document for each record.
    QTest::newRow("letters without placeholders: an unchanged copy each") << "plain.odt" << letters << QList<int>{1, 2} << 0
                                                                          << "DOCUMENT1.ODT\nA notice for every family.\n=====\n"
                                                                             "DOCUMENT2.ODT\nA notice for every family.\n";
}

void TestMergeDocuments::mergedDocuments() {
    QFETCH(QString, templateName);
    QFETCH(int, layout);
    QFETCH(QList<int>, records);
    QFETCH(int, stopAt);
    QFETCH(QString, expected);
    Fixture fx;
    ScriptedPrompts prompts;
    const Run run = runMerge(fx.settings(templateName, MergeLayout(layout)), records, stopAt);
    QVERIFY2(run.ok, qPrintable(run.error));
    // Each document written was shown once, in the same order, and none was shown that is not
    // among those written. This covers the document answered with No as well.
    QCOMPARE(run.shown, run.written);
    QCOMPARE(run.stopped, stopAt > 0);
    QCOMPARE(textsOf(run.written), expected);
    // Both sides are made absolute, so the comparison does not depend on how the job spelled the
    // folder.
    for (const QString& p : run.written)
        QCOMPARE(QFileInfo(p).absolutePath(), QFileInfo(fx.docs).absoluteFilePath());
}

// The documents folder holds another system's "document1.odt" (the same name in another
// letter case) and the program's own DOCUMENT2.ODT: the run's letters take new names and leave
// both as they were.
void TestMergeDocuments::documentsAlreadyThereAreNeverWrittenOver() {
    Fixture fx;
    ScriptedPrompts prompts;
    // DOCUMENT1.ODT counts as taken because of this lower-case name, and 2 is taken by the next
    // file, so the two letters become 3 and 4.
    writeDocument(QDir(fx.docs).filePath(QStringLiteral("document1.odt")), {para({{"Theirs", false}})});
    writeDocument(QDir(fx.docs).filePath(QStringLiteral("DOCUMENT2.ODT")), {para({{"Ours from before", false}})});
    const Run run = runMerge(fx.settings(QStringLiteral("plain.odt"), MergeLayout::Letters), {1, 2});
    QVERIFY2(run.ok, qPrintable(run.error));
    QCOMPARE(textsOf(run.written), QStringLiteral("DOCUMENT3.ODT\nA notice for every family.\n=====\n"
                                                  "DOCUMENT4.ODT\nA notice for every family.\n"));
    QCOMPARE(documentText(QDir(fx.docs).filePath(QStringLiteral("document1.odt"))), QStringLiteral("Theirs\n"));
    QCOMPARE(documentText(QDir(fx.docs).filePath(QStringLiteral("DOCUMENT2.ODT"))), QStringLiteral("Ours from before\n"));
    // Two old files and two new ones. Hidden files are listed too, so a temporary file left behind
    // would be counted.
    QCOMPARE(QDir(fx.docs).entryList(QDir::Files | QDir::Hidden).size(), 4);
}

// Follows Smith's letter into its package: the runs and their styles, the stored picture, and the
// pieces a printout gets. The new text takes the style of the run in which the placeholder begins:
// "{SN" was plain and "ame}" bold, so the name comes out plain and the class after it stays bold.
void TestMergeDocuments::replacedTextKeepsTheLookOfThePlaceholder() {
    Fixture fx;
    ScriptedPrompts prompts;
    const Run run = runMerge(fx.settings(QStringLiteral("letter.odt"), MergeLayout::Letters), {1});
    QVERIFY2(run.ok, qPrintable(run.error));
    // value(0) gives an empty path if nothing was written. The read then has nothing to open and
    // the next check reports it, where an index into the empty list would abort the whole test
    // program.
    const auto paragraphs = WordDocument::readParagraphs(run.written.value(0));
    QVERIFY(paragraphs);
    const WordDocument::Paragraph& p = paragraphs->at(1);
    QCOMPARE(p.text(), QStringLiteral("Smith, John A. of class 02"));
    QCOMPARE(p.runs.first().text, QStringLiteral("Smith, John A."));
    QVERIFY(!p.runs.first().style.bold);
    QCOMPARE(p.runs.last().text, QStringLiteral(" of class 02"));
    QVERIFY(p.runs.last().style.bold);
    // The picture's bytes travel in the package and the manifest names them.
    QFile f(run.written.value(0));
    // The picture has to be in two places: the package entry holds its bytes and the manifest
    // lists it. An entry the manifest lacks makes the package inconsistent for a word processor.
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray package = f.readAll();
    const auto names = odf::entryNames(package);
    QVERIFY(names && names->contains(QStringLiteral("Pictures/merged1.png")));
    QVERIFY(odf::readEntry(package, QStringLiteral("META-INF/manifest.xml"))->contains("Pictures/merged1.png"));
    // A printout reads the pictures back from the package at the size the letter gives them.
    const auto printed = WordDocument::readForPrinting(run.written.value(0));
    // The letter has five paragraphs and the photo line is the fourth. It falls into four pieces,
    // text and picture by turns. The points are the size on paper; the picture itself keeps its 30
    // x 40 pixels for both, so the small one is scaled only when it is drawn.
    QVERIFY(printed && printed->size() == 5);
    const auto& pieces = printed->at(3).pieces;
    QCOMPARE(pieces.size(), 4);
    QCOMPARE(pieces[0].text, QStringLiteral("Photo: "));
    QCOMPARE(pieces[1].points, QSizeF(40, 50));
    QCOMPARE(pieces[1].picture.size(), QSize(30, 40));
    QCOMPARE(pieces[2].text, QStringLiteral(" and "));
    QCOMPARE(pieces[3].points, QSizeF(22.5, 30));
    QVERIFY(!pieces[3].picture.isNull());
}

// The merged documents are the files the merge has always written, byte for byte but for the
// times of the package's entries.
void TestMergeDocuments::mergedPackagesKeepTheirBytes_data() {
    QTest::addColumn<QString>("templateName");
    QTest::addColumn<int>("layout");
    QTest::addColumn<QList<int>>("records");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("letters, one with its photograph") << "letter.odt" << int(MergeLayout::Letters) << QList<int>{1, 2}
                                                      << QStringList{"letter_with_photo.odt", "letter_without_photo.odt"};
    QTest::newRow("labels over two sheets") << "labels.odt" << int(MergeLayout::Labels) << QList<int>{1, 2, 3, 4, 2}
                                            << QStringList{"labels.odt"};
}

void TestMergeDocuments::mergedPackagesKeepTheirBytes() {
    QFETCH(QString, templateName);
    QFETCH(int, layout);
    QFETCH(QList<int>, records);
    QFETCH(QStringList, expected);
    Fixture fx;
    ScriptedPrompts prompts;
    const Run run = runMerge(fx.settings(templateName, MergeLayout(layout)), records);
    QVERIFY2(run.ok, qPrintable(run.error));
    // Checked before the loop, which uses the same index for both lists.
    QCOMPARE(run.written.size(), expected.size());
    for (qsizetype i = 0; i < expected.size(); ++i) {
        QFile want(test::fixturePath(QStringLiteral("merge/fixtures/") + expected[i]));
        QFile got(run.written[i]);
        QVERIFY(want.open(QIODevice::ReadOnly) && got.open(QIODevice::ReadOnly));
        // The entry times differ from run to run and are taken out of both packages. A package
        // that cannot be taken apart gives no value and fails at the check below.
        const auto w = test::zipWithoutTimes(want.readAll());
        const auto g = test::zipWithoutTimes(got.readAll());
        QVERIFY(w && g);
        QVERIFY2(*g == *w, qPrintable(expected[i]));
    }
}

// Jones's photograph, 03_Jones_Ann.JPG, as the folder spells it; a file of the name that holds
// no picture shows which of two spellings was taken.
void TestMergeDocuments::photosFoundWhateverTheirLetterCase_data() {
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QStringList>("photos");
    QTest::addColumn<QStringList>("noPictures");
    QTest::addColumn<QString>("shown");
    const QString found = QStringLiteral("Photo: [picture 40pt x 50pt] and [picture 22.5pt x 30pt]");
    const QString blank = QStringLiteral("Photo:   and  ");
    QTest::newRow("spelled as the name") << "pictures" << QStringList{"03_Jones_Ann.JPG"} << QStringList() << found;
    QTest::newRow("other letter case") << "pictures" << QStringList{"03_JONES_ANN.jpg"} << QStringList() << found;
    QTest::newRow("folder in other letter case") << "PICTURES" << QStringList{"03_jones_ann.JPG"} << QStringList() << found;
    // The real photo has the exact name and the false one the other spelling: a picture in the
    // letter means the exact name won.
    QTest::newRow("the name's own spelling before another") << "pictures" << QStringList{"03_Jones_Ann.JPG"}
                                                             << QStringList{"03_JONES_ANN.JPG"} << found;
    // The same two names with the contents swapped. The exact name is still taken, and its
    // unreadable contents give a blank; the good photo under the other spelling is not used in its
    // place.
    QTest::newRow("the name's own spelling holds no picture") << "pictures" << QStringList{"03_JONES_ANN.JPG"}
                                                              << QStringList{"03_Jones_Ann.JPG"} << blank;
    // Only letter case is forgiven. A longer first name, or the class written without its leading
    // zero, is another file.
    QTest::newRow("no photograph") << "pictures" << QStringList{"03_Jones_Anne.JPG", "3_Jones_Ann.JPG"} << QStringList()
                                   << "Photo: No Picture and No Picture";
}

void TestMergeDocuments::photosFoundWhateverTheirLetterCase() {
    QFETCH(QString, folder);
    QFETCH(QStringList, photos);
    QFETCH(QStringList, noPictures);
    QFETCH(QString, shown);
    Fixture fx;
    ScriptedPrompts prompts;
    QDir data(fx.data);
    // The folder is renamed before any photo is added, so Smith's photo and the copies made from
    // it all lie under the row's spelling.
    QVERIFY(folder == u"pictures" || data.rename(QStringLiteral("pictures"), folder));
    const QString smith = data.filePath(folder + QStringLiteral("/02_Smith_John_A.JPG"));
    for (const QString& name : photos)
        QVERIFY(QFile::copy(smith, data.filePath(folder + u'/' + name)));
    for (const QString& name : noPictures) {
        // The file object ends with each turn of the loop, which closes it and writes its text to
        // disk before the merge looks at the folder.
        QFile junk(data.filePath(folder + u'/' + name));
        QVERIFY(junk.open(QIODevice::WriteOnly) && junk.write("no picture") > 0);
    }
    // Smith's letter first, so the folder is looked at before Jones's.
    const Run run = runMerge(fx.settings(QStringLiteral("letter.odt"), MergeLayout::Letters), {1, 2});
    QVERIFY2(run.ok, qPrintable(run.error));
    QCOMPARE(run.written.size(), 2);
    QVERIFY(documentText(run.written[0]).contains(QStringLiteral("Photo: [picture 40pt x 50pt]")));
    // Index 3 is the fourth paragraph of Jones's letter, the photo line.
    QCOMPARE(documentText(run.written[1]).split(u'\n').value(3), shown);
}

// How a label document lays its sheets out: each table with the properties of its style, and
// its rows' heights, as "name: break=... width=... rows=h,h,...".
QStringList sheetLayout(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {QStringLiteral("<unreadable>")};
    const auto content = odf::readEntry(f.readAll(), QStringLiteral("content.xml"));
    QXmlStreamReader r(content.value_or(QByteArray()));
    QHash<QString, QHash<QString, QString>> styles; // style name -> its properties
    QString style;
    QStringList out, rows;
    QString table;
    while (!r.atEnd()) {
        r.readNext();
        const QString n = r.qualifiedName().toString();
        const auto a = r.attributes();
        if (r.isStartElement()) {
            if (n == u"style:style")
                style = a.value(QStringLiteral("style:name")).toString();
            else if (n.startsWith(QLatin1String("style:")) && n.endsWith(QLatin1String("-properties")))
                for (const auto& attr : a)
                    styles[style].insert(attr.qualifiedName().toString(), attr.value().toString());
            else if (n == u"table:table") {
                const auto& p = styles.value(a.value(QStringLiteral("table:style-name")).toString());
                table = QStringLiteral("%1: break=%2 width=%3").arg(a.value(QStringLiteral("table:name")), p.value(QStringLiteral("fo:break-before"), QStringLiteral("-")),
                                                                 p.value(QStringLiteral("style:width"), QStringLiteral("-")));
                rows.clear();
            } else if (n == u"table:table-row") {
                rows << styles.value(a.value(QStringLiteral("table:style-name")).toString()).value(QStringLiteral("style:row-height"), QStringLiteral("-"));
            }
        } else if (r.isEndElement() && n == u"table:table") {
            // Rows of one height shrink to a single figure. One figure after "rows=" therefore
            // says that all rows of the sheet are equally high; two would mean the labels drift
            // off the stock.
            rows.removeDuplicates();
            out << table + QStringLiteral(" rows=") + rows.join(u',');
        }
    }
    return out;
}

// A label sheet fills the page between its margins with labels of one size, and every sheet
// after the first starts a page of its own, so the labels stand on the stock's labels.
void TestMergeDocuments::labelSheetsLineUpWithTheStock() {
    Fixture fx;
    ScriptedPrompts prompts;
    const Run run = runMerge(fx.settings(QStringLiteral("labels.odt"), MergeLayout::Labels), {1, 2, 3, 4, 2});
    QVERIFY2(run.ok, qPrintable(run.error));
    // The fixture's page: letter paper with margins of 18 points; two rows of two labels.
    QCOMPARE(sheetLayout(run.written.value(0)), (QStringList{QStringLiteral("Labels: break=- width=576.00pt rows=375.00pt"),
                                                             QStringLiteral("Labels_2: break=page width=576.00pt rows=375.00pt")}));
    // A printout of the document starts the second sheet on a new page.
    const auto printed = WordDocument::readForPrinting(run.written.value(0));
    QVERIFY(printed);
    QStringList breaks;
    // Exactly one paragraph may start a page: the first of the fifth label, which opens the second
    // sheet. The first sheet has no break, which would otherwise put an empty page before the
    // labels.
    for (const auto& p : *printed)
        if (p.pageBreakBefore)
            breaks << p.pieces.value(0).text;
    QCOMPARE(breaks, QStringList{QStringLiteral("Carol Jones")});
}

// Where a printout places the paragraphs of tables: a table whose every row and column has a
// set size (label stock) places each cell; any other table flows as text does.
void TestMergeDocuments::printedTableCells_data() {
    QTest::addColumn<QString>("body");
    QTest::addColumn<QStringList>("expected");
    // The column is given once and repeated, so both columns are one inch, 72 points, wide. That
    // puts the second cell of a row at x 72.
    const QString sheet = QStringLiteral("<table:table table:style-name=\"T\"><table:table-column table:style-name=\"C\" "
                                         "table:number-columns-repeated=\"2\"/>%1</table:table>");
    // The second cell holds two paragraphs. Both report the same cell rectangle, since the place
    // given is the cell's and not the paragraph's own.
    const QString row = QStringLiteral("<table:table-row table:style-name=\"%1\"><table:table-cell table:style-name=\"P\"><text:p>%2</text:p>"
                                       "</table:table-cell><table:table-cell table:style-name=\"P\"><text:p>%3</text:p><text:p>%4</text:p>"
                                       "</table:table-cell></table:table-row>");
    QTest::newRow("label sheet after a paragraph") << QStringLiteral("<text:p>Dear</text:p>") + sheet.arg(row.arg("R", "a", "b", "b2") + row.arg("R", "c", "d", "d2"))
                                                   << QStringList{"Dear -",          "a 0 @0,0 72x50 pad 10,4 in 20",  "b 0 @72,0 72x50 pad 10,4 in 20",
                                                                  "b2 0 @72,0 72x50 pad 10,4 in 20", "c 0 @0,50 72x50 pad 10,4 in 20",
                                                                  "d 0 @72,50 72x50 pad 10,4 in 20", "d2 0 @72,50 72x50 pad 10,4 in 20"};
    // One row with only a least height makes the whole table flow, the fixed row above it
    // included, because the place of what follows could not be known beforehand.
    QTest::newRow("a row that grows with its text") << sheet.arg(row.arg("R", "a", "b", "b2") + row.arg("Grows", "c", "d", "d2"))
                                                    << QStringList{"a -", "b -", "b2 -", "c -", "d -", "d2 -"};
    // The cell spanning both columns is 72 + 100 = 172 points wide, and the covered cell after it
    // adds no paragraph. This table names no style for itself or its cells, so its padding and
    // indent are 0.
    QTest::newRow("second table, a spanned cell")
        << sheet.arg(row.arg("R", "a", "b", "b2"))
               + QStringLiteral("<table:table><table:table-column table:style-name=\"C\"/><table:table-column table:style-name=\"Wide\"/>"
                                "<table:table-row table:style-name=\"R\"><table:table-cell table:number-columns-spanned=\"2\"><text:p>w</text:p>"
                                "</table:table-cell><table:covered-table-cell/></table:table-row>"
                                "<table:table-row table:style-name=\"R\"><table:table-cell><text:p>x</text:p></table:table-cell>"
                                "<table:table-cell><text:p>y</text:p></table:table-cell></table:table-row></table:table>")
        << QStringList{"a 0 @0,0 72x50 pad 10,4 in 20", "b 0 @72,0 72x50 pad 10,4 in 20", "b2 0 @72,0 72x50 pad 10,4 in 20",
                       "w 1 @0,0 172x50 pad 0,0 in 0", "x 1 @0,50 72x50 pad 0,0 in 0", "y 1 @72,50 100x50 pad 0,0 in 0"};
}

void TestMergeDocuments::printedTableCells() {
    QFETCH(QString, body);
    QFETCH(QStringList, expected);
    // Only the row's exact height sets it; "Grows" gives the same 50 points as a minimum. In "P"
    // the left padding of 10 points overrides the general 4 for that side, hence "pad 10,4".
    const QString styles = QStringLiteral(
        "<style:style style:name=\"T\" style:family=\"table\"><style:table-properties fo:margin-left=\"20pt\"/></style:style>"
        "<style:style style:name=\"C\" style:family=\"table-column\"><style:table-column-properties style:column-width=\"1in\"/></style:style>"
        "<style:style style:name=\"Wide\" style:family=\"table-column\"><style:table-column-properties style:column-width=\"100pt\"/></style:style>"
        "<style:style style:name=\"R\" style:family=\"table-row\"><style:table-row-properties style:row-height=\"50pt\"/></style:style>"
        "<style:style style:name=\"Grows\" style:family=\"table-row\"><style:table-row-properties style:min-row-height=\"50pt\"/></style:style>"
        "<style:style style:name=\"P\" style:family=\"table-cell\"><style:table-cell-properties fo:padding=\"4pt\" fo:padding-left=\"10pt\"/></style:style>");
    const QString xml = QStringLiteral(
        "<?xml version=\"1.0\"?><office:document-content xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
        "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
        "xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\" xmlns:fo=\"urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0\">"
        "<office:automatic-styles>%1</office:automatic-styles><office:body><office:text>%2</office:text></office:body></office:document-content>");
    // Both texts go in with one arg call, which replaces the two marks in a single pass. With two
    // calls in a row, a percent mark followed by a digit in the styles would be taken for a place
    // to fill.
    const auto doc = odf::MergeBody::parse(xml.arg(styles, body).toUtf8());
    QVERIFY(doc);
    QStringList got;
    for (const auto& p : doc->printParagraphs()) {
        const QString text = p.pieces.value(0).text;
        // A negative table number means the paragraph has no fixed place. Its cell, padding and
        // indent are left out of the comparison.
        if (p.table < 0)
            got << text + QStringLiteral(" -");
        else
            got << QStringLiteral("%1 %2 @%3,%4 %5x%6 pad %7,%8 in %9")
                       .arg(text)
                       .arg(p.table)
                       .arg(p.cell.x())
                       .arg(p.cell.y())
                       .arg(p.cell.width())
                       .arg(p.cell.height())
                       .arg(p.padding.left())
                       .arg(p.padding.top())
                       .arg(p.tableIndent);
    }
    QCOMPARE(got, expected);
}

void TestMergeDocuments::refusedTemplates_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("message");
    // Refused for its name alone: the bytes are ordinary text.
    QTest::newRow("old binary document by name") << "OLDLET.DOC" << QByteArray("anything")
                                                 << "\"OLDLET.DOC\" is an old binary word-processor document";
    // The name is that of a good template and the contents decide. The length is given because it
    // counts bytes and not characters of the literal: eight written as escapes and five for "
    // rest" make 13.
    QTest::newRow("old binary document by its bytes") << "renamed.odt" << QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1 rest", 13)
                                                      << "\"renamed.odt\" is an old binary word-processor document";
    QTest::newRow("no document at all") << "notes.odt" << QByteArray("plain text") << "\"notes.odt\" cannot be read";
    // Empty bytes tell the test not to create the file at all.
    QTest::newRow("missing") << "gone.odt" << QByteArray() << "\"gone.odt\" was not found";
}

void TestMergeDocuments::refusedTemplates() {
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, message);
    Fixture fx;
    // The file object ends with this block, so the bytes are on disk before the merge opens the
    // template.
    if (!bytes.isEmpty()) {
        QFile f(fx.templatePath(name));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    const Run run = runMerge(fx.settings(name, MergeLayout::Letters), {1});
    QVERIFY(!run.ok);
    // Only a part of the message is compared, so its other wording may change; the file name and
    // the reason must be in it.
    QVERIFY2(run.error.contains(message), qPrintable(run.error));
    QCOMPARE(QDir(fx.docs).entryList(QDir::Files), QStringList());
}

// A merge reads the school's files and must neither change them nor create one that is missing.
// The first run lacks the parish names and goes through; the second lacks the roster, which the
// letter needs for {HR}, and fails.
void TestMergeDocuments::readsWithoutChangingOrCreating() {
    Fixture fx;
    ScriptedPrompts prompts;
    QFile::remove(QDir(fx.data).filePath(QStringLiteral("PARISHES.L") + kYear));
    const QString sdf = StudentDataRecord::fileName(fx.data + u'/', kYear);
    const QString tpl = fx.templatePath(QStringLiteral("letter.odt"));
    const QByteArray before = fileHash(sdf), templateBefore = fileHash(tpl);
    // Listed after the parish file was removed, so a run that created it again would show. The new
    // letters do not count, as they lie in the DOCS folder below and only files are listed.
    const QStringList dataBefore = QDir(fx.data).entryList(QDir::Files);
    const Run run = runMerge(fx.settings(QStringLiteral("letter.odt"), MergeLayout::Letters), {1, 2});
    QVERIFY2(run.ok, qPrintable(run.error));
    QCOMPARE(fileHash(sdf), before);
    QCOMPARE(fileHash(tpl), templateBefore);
    QCOMPARE(QDir(fx.data).entryList(QDir::Files), dataBefore);
    // Smith's parish 1 now has no name to go with it and gives an empty text.
    QVERIFY(documentText(run.written.value(0)).contains(QStringLiteral("South District, .")));

    // A document holding {HR} with no roster to read: the run says so and writes nothing.
    QFile::remove(ReportCardRecord::fileName(fx.data + u'/', kYear));
    const Run noRoster = runMerge(fx.settings(QStringLiteral("letter.odt"), MergeLayout::Letters), {1});
    QVERIFY(!noRoster.ok);
    QVERIFY2(noRoster.error.contains(QStringLiteral("STUDENT.L98")), qPrintable(noRoster.error));
    QCOMPARE(noRoster.written, QStringList());
    // Opening a missing record file for writing would leave an empty one behind, which a later run
    // would take for a roster without students.
    QVERIFY(!QFile::exists(ReportCardRecord::fileName(fx.data + u'/', kYear)));
}

void TestMergeDocuments::longDistrictFileUsesItsFirstLinesAndWarns() {
    Fixture fx;
    QStringList lines;
    for (int i = 1; i <= 52; ++i)
        lines << QStringLiteral("District %1").arg(i);
    writeTextLines(QDir(fx.data).filePath(QStringLiteral("DISTRICT.L") + kYear), lines);
    // The table holds 51 names for a limit of 50: entry 0 is the text for a blank number, here
    // "none", and entries 1 to 50 are the file's first lines. So number 50 still finds its name,
    // while 51 gives an empty text although the file has such a line.
    const MergeNameTable t = loadMergeNameTable(QDir(fx.data).filePath(QStringLiteral("DISTRICT.L") + kYear), 50, QStringLiteral("none"));
    QVERIFY(t.overlong);
    QCOMPARE(t.names.size(), 51);
    QCOMPARE(mergeTableName(t, QStringLiteral("50")), QStringLiteral("District 50"));
    QCOMPARE(mergeTableName(t, QStringLiteral("51")), QString());
    ScriptedPrompts prompts;
    const Run run = runMerge(fx.settings(QStringLiteral("plain.odt"), MergeLayout::Letters), {1});
    QVERIFY2(run.ok, qPrintable(run.error));
    // The template has no placeholder, so the warning does not depend on the document using a
    // district. It appears once, and the run goes on.
    QCOMPARE(prompts.texts(), QStringList{QStringLiteral("DISTRICT.L98 holds more than 50 names; only the first 50 are used.")});
}

// The letter picks the field whose value is asked for. The text in the field column is stored both
// as district number and as grade code, and the letter decides which of them is read.
void TestMergeDocuments::studentFieldValues_data() {
    QTest::addColumn<QString>("letter");
    QTest::addColumn<QString>("schoolLevel");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("field"); // the district or parish number, the grade code, or the other fields' text
    QTest::addColumn<QString>("expected");
    QTest::newRow("A name trimmed") << "A" << "H" << "Smith, John A." << "" << "Smith, John A.";
    QTest::newRow("B first name") << "B" << "H" << "Smith, John A." << "" << "John";
    // The first name is the word after the first blank and the comma plays no part in finding it,
    // so a last name of two words gives its second word, comma included.
    QTest::newRow("B last name of two words") << "B" << "H" << "Van Dyke, Ann" << "" << "Dyke,";
    // With 13 letters, a comma, a blank and 15 letters the name takes 30 characters, so no blank
    // follows the first name to mark its end.
    QTest::newRow("B name filling the field") << "B" << "H" << "Abcdefghijklm, Nopqrstuvwxyzab" << "" << "Nopqrstuvwxyzab";
    QTest::newRow("C blank field is one blank") << "C" << "H" << "Smith, John" << "" << " ";
    QTest::newRow("I district 2") << "I" << "H" << "x, y" << " 2" << "South District";
    QTest::newRow("I blank district") << "I" << "H" << "x, y" << "" << "No District Recorded";
    // District 9 lies inside the table and its entry is empty; 77 in the next row lies past the 51
    // entries. Both give an empty text, not the blank that an empty field gives.
    QTest::newRow("I district without a line") << "I" << "H" << "x, y" << "9" << "";
    QTest::newRow("I district past the table") << "I" << "H" << "x, y" << "77" << "";
    QTest::newRow("I district read as far as a number") << "I" << "H" << "x, y" << "1x" << "North District";
    QTest::newRow("U high school 3") << "U" << "H" << "x, y" << "3" << "junior";
    QTest::newRow("U elementary 3") << "U" << "E" << "x, y" << "3" << "3";
    // The school level changes the digits' meaning only in part: at "E" a 3 stays a number, but 9
    // is already "freshman". The rows with C, E and F expect words for the letters, and those are
    // matched in upper case only.
    QTest::newRow("U elementary 9") << "U" << "E" << "x, y" << "9" << "freshman";
    QTest::newRow("U C") << "U" << "E" << "x, y" << "C" << "senior";
    QTest::newRow("U E") << "U" << "H" << "x, y" << "E" << "pre-k";
    QTest::newRow("U F") << "U" << "H" << "x, y" << "F" << "nursery";
    QTest::newRow("U lower-case is no code") << "U" << "H" << "x, y" << "c" << "c";
    QTest::newRow("U blank") << "U" << "H" << "x, y" << "" << " ";
    QTest::newRow("T homeroom") << "T" << "H" << "x, y" << "" << " ";
}

void TestMergeDocuments::studentFieldValues() {
    QFETCH(QString, letter);
    QFETCH(QString, schoolLevel);
    QFETCH(QString, name);
    QFETCH(QString, field);
    QFETCH(QString, expected);
    MergeNameTable districts;
    districts.names = {QStringLiteral("No District Recorded"), QStringLiteral("North District"), QStringLiteral("South District")};
    // Filled up to 51 entries, the size a loaded table has for 50 names, so that district 9 finds
    // an empty entry and 77 none.
    while (districts.names.size() < 51)
        districts.names << QString();
    StudentDataRecord s;
    s.setText(StudentDataRecord::StudentName, name);
    s.setText(StudentDataRecord::DistrictNo, field);
    ReportCardRecord r;
    r.setGradeCode(field);
    // The sources hold addresses, so the records and the table must live until the value has been
    // worked out. One table serves for both districts and parishes.
    const StudentMergeSources sources{&s, &r, &districts, &districts, schoolLevel};
    QCOMPARE(studentMergeValue(letter.at(0), sources), expected);
}

// Only a letter at the start or after a blank stays a capital; after an apostrophe, a hyphen or a
// bracket it becomes small. Blanks around a text are kept, as the padded {Address2} in
// alumniLetter shows, but a text that is empty or all blanks shrinks to one blank.
void TestMergeDocuments::properCase_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("name") << "MR. PETER J. WALSH, SR" << "Mr. Peter J. Walsh, Sr";
    QTest::newRow("apostrophe") << "O'NEIL" << "O'neil";
    QTest::newRow("hyphen") << "SMITH-JONES" << "Smith-jones";
    QTest::newRow("numeral") << "III" << "Iii";
    QTest::newRow("blanks kept") << "  MAIN ST  " << "  Main St  ";
    QTest::newRow("bracket") << "SMITH [PETER]       " << "Smith [peter]       ";
    QTest::newRow("empty") << "" << " ";
    QTest::newRow("only blanks") << "   " << " ";
}

void TestMergeDocuments::properCase() {
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(ProperCase(text), expected);
}

// In these codes the two digits are the year in the photo name, followed by two letters of the
// last name, two of the first and, where there is one, the middle initial: A72WAPEJ goes with
// Walsh, Peter J. Title and suffix keep their capitals; the other parts are put in proper case.
void TestMergeDocuments::alumnusNameSplit_data() {
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("parts"); // title, first, middle, last, suffix
    QTest::addColumn<bool>("codeFound");
    QTest::addColumn<QString>("photo");
    // The two dots in the photo name belong there: one ends the middle initial "J." and one begins
    // the extension.
    QTest::newRow("full name") << "A72WAPEJ" << "MR. PETER J. WALSH, SR" << QStringList{"MR.", "Peter", "J.", "Walsh", "SR"} << true
                               << "72_WALSH_PETER_J..JPG";
    QTest::newRow("title of words") << "A72WAPE" << "DR. & MRS. PETER WALSH" << QStringList{"DR. & MRS.", "Peter", "", "Walsh", ""} << true
                                    << "72_WALSH_PETER.JPG";
    QTest::newRow("no title") << "A72WAPE" << "PETER WALSH" << QStringList{"", "Peter", "", "Walsh", ""} << true << "72_WALSH_PETER.JPG";
    // Without a comma the last word stands in two parts: it is the suffix and also stays in the
    // last name, and the photo name has it too.
    QTest::newRow("suffix without comma") << "A72LEPEJ" << "PETER J. LEE JR" << QStringList{"", "Peter", "J.", "Lee jr", "JR"} << true
                                          << "72_LEE JR_PETER_J..JPG";
    // A single word ends up as both first name and suffix and leaves the last name empty. The code
    // still counts as found, yet there is no photo name; alumniLetter shows what the user is told
    // then.
    QTest::newRow("one word") << "A72WAPE" << "PETER" << QStringList{"", "Peter", "", "", "PETER"} << true << "";
    // No word begins with the code's XX, so the title is not told apart from the first name and
    // the two become "Mr. peter".
    QTest::newRow("code letters missing") << "A72WAXXJ" << "MR. PETER J. WALSH" << QStringList{"", "Mr. peter", "J.", "Walsh", ""} << false
                                          << "72_WALSH_MR. PETER_J..JPG";
    QTest::newRow("free record") << "" << "" << QStringList{"", "", "", "", ""} << false << "";
}

void TestMergeDocuments::alumnusNameSplit() {
    QFETCH(QString, code);
    QFETCH(QString, name);
    QFETCH(QStringList, parts);
    QFETCH(bool, codeFound);
    QFETCH(QString, photo);
    const AlumnusNameParts p = SplitAlumnusNameForMerge(code, name);
    QCOMPARE((QStringList{p.title, p.first, p.middle, p.last, p.suffix}), parts);
    QCOMPARE(p.codeFound, codeFound);
    AlumnusRecord a;
    a.setText(AlumnusRecord::Code, code);
    a.setText(AlumnusRecord::Name, name);
    // The message is empty exactly when the code was found. Otherwise it gives the record number
    // passed in, here 12, then the code filled up to 8 places and the name to 30.
    QCOMPARE(alumnusNameSplitMessage(12, a).isEmpty(), codeFound);
    if (!codeFound)
        QCOMPARE(alumnusNameSplitMessage(12, a), QStringLiteral("Error in name/code >> 12 ") + code.leftJustified(8) + u' ' + name.leftJustified(30));
    // The test puts no photo anywhere: the name is built from the record alone. For an empty path
    // fileName gives an empty text, which matches the rows without a photo.
    QCOMPARE(QFileInfo(alumnusMergePhoto(a, QStringLiteral("/al/"), QStringLiteral("JPG"))).fileName(), photo);
}

void TestMergeDocuments::alumniLetter() {
    Fixture fx;
    {
        // The block around the record file closes it before the merge opens the same file.
        RecordFile f(AlumnusRecord::fileName(fx.alumni + u'/', kYear), AlumnusRecord::kLength);
        AlumnusRecord a;
        a.setText(AlumnusRecord::Code, QStringLiteral("A72WAPEJ"));
        a.setText(AlumnusRecord::Name, QStringLiteral("MR. PETER J. WALSH, SR"));
        a.setText(AlumnusRecord::Address1, QStringLiteral("12 HARBOR VIEW"));
        a.setText(AlumnusRecord::Address2, QStringLiteral("APT 4"));
        a.setText(AlumnusRecord::City, QStringLiteral("NEW ORLEANS"));
        a.setText(AlumnusRecord::State, QStringLiteral("LA"));
        a.setText(AlumnusRecord::Zip, QStringLiteral("701150000"));
        a.setText(AlumnusRecord::HomePhone, QStringLiteral("5550101"));
        // Four different amounts, so that two years exchanged would show: {Payment-1} is the 100
        // of one year back and {Payment-4} the 400 of the earlier years. {Payment} itself is left
        // unset and gives one blank.
        a.setText(AlumnusRecord::GivingEarlier, QStringLiteral("400"));
        a.setText(AlumnusRecord::Giving3YearsBack, QStringLiteral("300"));
        a.setText(AlumnusRecord::Giving2YearsBack, QStringLiteral("200"));
        a.setText(AlumnusRecord::Giving1YearBack, QStringLiteral("100"));
        a.setText(AlumnusRecord::Pledge, QStringLiteral("?"));
        f.write(1, a.raw());
        AlumnusRecord b;
        b.setText(AlumnusRecord::Code, QStringLiteral("A72WAPE"));
        // A record with nothing but a code and a one-word name. Each empty field becomes one
        // blank, so the line of six payment fields with five blanks between them is 11 blanks
        // long. The phone gives two, as it also does before the first record's number.
        b.setText(AlumnusRecord::Name, QStringLiteral("PETER"));
        f.write(2, b.raw());
    }
    // At 96 dots to the inch 20 pixels are 15 points, the size expected of {Picture}. {SmPicture}
    // is 40 x 50 points even for this square photo.
    QImage photo(20, 20, QImage::Format_RGB32);
    photo.fill(Qt::gray);
    QVERIFY(photo.save(QDir(fx.alumni).filePath(QStringLiteral("alumpix/72_WALSH_PETER_J..JPG")), "JPG"));
    // A field and its twin with a leading C differ in treatment: {Address2} comes in proper case
    // with the blanks that fill up the record's field, {CAddress2} in the record's capitals with
    // those blanks cut off.
    writeDocument(fx.templatePath(QStringLiteral("alumni.odt")),
                  {para({{"{AlTName} {AlFName} {AlMName} {AlLName} {AlSName} / {CAlName} / {CAlFName}", false}}),
                   para({{"{Address1} [{Address2}] [{CAddress2}]", false}}),
                   para({{"{City}, {State} {Zip} ({Phone})", false}}),
                   para({{"{Pledge} {Payment} {Payment-1} {Payment-2} {Payment-3} {Payment-4}", false}}),
                   para({{"{SmPicture} {Picture}", false}})});
    ScriptedPrompts prompts;
    MergeJobSettings s = fx.settings(QStringLiteral("alumni.odt"), MergeLayout::Letters);
    s.source = MergeSource::Alumni;
    const Run run = runMerge(s, {1, 2});
    QVERIFY2(run.ok, qPrintable(run.error));
    QCOMPARE(textsOf(run.written), QStringLiteral("DOCUMENT1.ODT\n"
                                                  "Mr. Peter J. Walsh Sr / MR. PETER J. WALSH, SR / Peter\n"
                                                  "12 Harbor View [Apt 4                    ] [APT 4]\n"
                                                  "New Orleans, LA 701150000 (  5550101)\n"
                                                  "?   100 200 300 400\n"
                                                  "[picture 40pt x 50pt] [picture 15pt x 15pt]\n"
                                                  "=====\n"
                                                  "DOCUMENT2.ODT\n"
                                                  "  Peter     Peter / PETER / Peter\n"
                                                  "  [ ] [ ]\n"
                                                  " ,     (  )\n"
                                                  "           \n"
                                                  "No Picture No Picture\n"));
    // The one-word name does not split for its photograph: said once for each picture found.
    QCOMPARE(prompts.texts(), (QStringList{QStringLiteral("ERROR in name"), QStringLiteral("ERROR in name")}));
}

// The sample school's letter, label sheet and alumni letter leave no placeholder unfilled.
void TestMergeDocuments::sampleSchoolTemplates() {
    QTemporaryDir dir;
    test::copySampleSchool(dir.path());
    const QString data = QDir(dir.path()).filePath(sample::kDataFolderName) + u'/';
    MergeJobSettings s;
    s.dataFolder = data;
    s.docsFolder = data + QStringLiteral("DOCS");
    s.yearCode = sample::kYear1;
    s.schoolLevel = QStringLiteral("H");
    s.alumniFolder = data;
    s.alumniYearCode = sample::kYear1;
    QList<int> students, alumni;
    {
        // Opened read-only and closed at the end of the block, before the merges use the same
        // files. Record numbers start at 1, and free records are passed over since they hold no
        // one.
        RecordFile sdf(StudentDataRecord::fileName(data, sample::kYear1), StudentDataRecord::kLength, RecordFile::Mode::ReadOnly);
        for (int n = 1; n <= sdf.count() && students.size() < 35; ++n)
            if (!StudentDataRecord(sdf.read(n)).isFree())
                students << n;
        RecordFile al(AlumnusRecord::fileName(data, sample::kYear1), AlumnusRecord::kLength, RecordFile::Mode::ReadOnly);
        for (int n = 1; n <= al.count() && alumni.size() < 3; ++n)
            if (!AlumnusRecord(al.read(n)).isFree())
                alumni << n;
    }
    // The label check below counts on 35 students, a full sheet of 30 and 5 more. A smaller sample
    // school is reported here and not as a wrong number of rows.
    QCOMPARE(students.size(), 35);
    QCOMPARE(alumni.size(), 3);
    ScriptedPrompts prompts;
    s.templatePath = data + QStringLiteral("DOCS/merge_letter.odt");
    // The same settings serve all three runs, so each sets what differs from the one before. The
    // alumni run has to put the layout back to letters as well as change the source.
    const Run letters = runMerge(s, students.mid(0, 3));
    QVERIFY2(letters.ok, qPrintable(letters.error));
    QCOMPARE(letters.written.size(), 3);
    s.templatePath = data + QStringLiteral("DOCS/merge_labels.odt");
    s.layout = MergeLayout::Labels;
    const Run labels = runMerge(s, students);
    QVERIFY2(labels.ok, qPrintable(labels.error));
    QCOMPARE(labels.written.size(), 1);
    s.templatePath = data + QStringLiteral("DOCS/alumni_letter.odt");
    s.layout = MergeLayout::Letters;
    s.source = MergeSource::Alumni;
    const Run alumniLetters = runMerge(s, alumni);
    QVERIFY2(alumniLetters.ok, qPrintable(alumniLetters.error));
    for (const QString& p : letters.written + labels.written + alumniLetters.written) {
        const QString text = documentText(p);
        // Set to any value, even an empty one, this variable prints each merged text for reading.
        if (qEnvironmentVariableIsSet("QM_SHOW_MERGED"))
            qInfo().noquote() << text;
        // A brace left in the text means a placeholder the merge did not know or did not find. The
        // sample's own data must therefore hold no opening brace.
        QVERIFY2(!text.contains(u'{'), qPrintable(text));
    }
    const QString labelText = documentText(labels.written.value(0));
    QVERIFY(labelText.contains(QStringLiteral("[table Labels]")));
    QVERIFY(labelText.contains(QStringLiteral("[table Labels_2]")));
    // A sheet of 10 rows of 3 labels, then the 5 labels left over in 2 rows.
    const QStringList rows = labelText.split(u'\n').filter(QRegularExpression(QStringLiteral("^\\|")));
    QCOMPARE(rows.size(), 12);
    // Three paragraphs to a label give two separators in its cell. The last row holds two labels,
    // as 5 left over fill a row of 3 and then 2, so four separators are expected.
    QCOMPARE(rows.last().count(QStringLiteral(" / ")), 2 * 2);
}

// The class with Q_OBJECT stands in this source file, so its generated moc code is included below
// it; without that the program would not link.
QTEST_MAIN(TestMergeDocuments)
#include "tst_merge_documents.moc"
