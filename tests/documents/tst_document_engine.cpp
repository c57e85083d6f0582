// The document job on a small school: its printed text for each kind of document against
// expected files (QM_UPDATE_GOLDEN=1 rewrites them), the records each selection visits, the
// variables and their controls, the control lines, and the one rule test.
#include "document_fixture.h"
#include "documents/data/distribution_rule.h"
#include "documents/data/document_lines.h"
#include "documents/data/document_variable.h"
#include "documents/data/merge_values.h"
#include "test_support.h"
#include <QFile>

using namespace qm;
using namespace qm::test;

namespace {

// What one job left behind: its text, the accepted records in the order visited, and what the
// hooks were told or asked. Tests check this copy and need not keep the job alive.
struct Run {
    QString text;
    QList<int> accepted;
    QStringList messages, statuses, questions;
    int printed = 0;
    DocumentJob::End end = DocumentJob::End::Printed;
    bool labelsMode = false;
};

// Options: "range=2-4", "alpha", "one", "grid=D23,0,SEQ,L;...", "seq=7-9", "insertseq", "list=NAME",
// "rule=NAME", "skipinactive", "skipblank", "alumni=1-3", "answer=TEXT" (inputs, in order).
Run runJob(const QString& folder, const QString& document, const QString& options) {
    // Starts from the fixture's settings, and the options overwrite single ones. They are split at
    // blanks, so a value cannot contain a blank.
    DocumentJobSettings s = documentSettings(folder);
    s.documentName = document;
    // One queue serves manual entries, questions and inputs. They take answers in the order the
    // job asks, so the options must list them in that order.
    QStringList answers;
    for (const QString& opt : options.split(u' ', Qt::SkipEmptyParts)) {
        // Taking section 1 onwards keeps further equals signs in the value. "answer=" gives an
        // empty answer, which still takes its place in the queue.
        const QString key = opt.section(u'=', 0, 0), value = opt.section(u'=', 1);
        if (key == u"range") {
            s.studentStart = value.section(u'-', 0, 0);
            s.studentEnd = value.section(u'-', 1);
        } else if (key == u"alumni") {
            s.alumniStart = value.section(u'-', 0, 0);
            s.alumniEnd = value.section(u'-', 1);
        } else if (key == u"alpha")
            s.alphaOrder = true;
        else if (key == u"one")
            s.onlyOne = true;
        else if (key == u"grid") {
            // Row r fills grid[4 * r] to grid[4 * r + 3] with item, relation, target and join: in
            // "D23,0,8,A;R1,7,BROWN,L" the text BROWN lands in grid[6]. Cells left out keep their
            // value from the settings, and a fifth cell is dropped.
            s.mode = DocumentJobSettings::TargetCode;
            const QStringList rows = value.split(u';');
            for (int r = 0; r < rows.size(); ++r) {
                const QStringList cells = rows[r].split(u',');
                for (int c = 0; c < 4 && c < cells.size(); ++c)
                    s.grid[4 * r + c] = cells[c];
            }
        } else if (key == u"seq") {
            s.sequenceStart = value.section(u'-', 0, 0);
            s.sequenceEnd = value.section(u'-', 1);
        } else if (key == u"insertseq")
            s.insertSequenceNumber = true;
        else if (key == u"list") {
            s.mode = DocumentJobSettings::UseList;
            s.listOrRuleName = value;
        } else if (key == u"rule") {
            s.mode = DocumentJobSettings::UseRule;
            s.listOrRuleName = value;
        } else if (key == u"skipinactive")
            s.skipInactive = true;
        else if (key == u"skipblank")
            s.skipBlankName = true;
        else if (key == u"answer")
            answers << value;
    }
    Run run;
    DocumentJobHooks h;
    h.idItem = [](int n) { return n == 1 ? QStringLiteral("Harrow Vale School") : QStringLiteral("item %1").arg(n); };
    // The hooks hold references to run and answers, so both are declared before the job and
    // outlive it. An exhausted queue gives an empty text here.
    h.manualEntry = [&](const QString& prompt) {
        run.questions << prompt;
        return answers.isEmpty() ? QString() : answers.takeFirst();
    };
    // Answers B, the letter under which writeDocumentSchool stores its user database.
    h.userDatabaseLetter = [&](QChar which) {
        run.questions << QStringLiteral("Which file should I use for %1 (A-Z)").arg(which);
        return QChar(u'B');
    };
    h.message = [&](const QString& t) { run.messages << t; };
    h.nameCodeError = [&](const QString& t) { run.messages << t; };
    h.status = [&](const QString& t) { run.statuses << t; };
    // 6 is Yes and 7 is No. An exhausted queue means No, so a grid run without answers declines to
    // save its rule.
    h.question = [&](const QString& t, bool) {
        run.questions << t;
        return answers.isEmpty() ? 7 : (answers.takeFirst() == u"Y" ? 6 : 7);
    };
    h.input = [&](const QString& t) {
        run.questions << t;
        return answers.isEmpty() ? QString() : answers.takeFirst();
    };
    TextDocumentOutput out;
    DocumentJob job(s, h, out);
    run.end = job.run(run.printed);
    run.text = out.text();
    run.accepted = job.acceptedRecords();
    run.labelsMode = job.layout().LabelsMode;
    return run;
}

// The address lines end in a backslash, which forces a break; the body lines have none, so the
// letter exercises both kinds of line end.
const char* kLetter =
    "Harrow Vale School\\\n"
    "\n"
    "{DA}\n"
    "\n"
    "{D2~}\\\n"
    "{D3~}\\\n"
    "{D4~}, {D5} {D6}\n"
    "\n"
    "Dear {DS~},\n"
    "\n"
    "We are writing to let you know how {RF~F} is getting on this term.\n"
    "Homeroom {R2~} reports {R4~} absence(s) in the first quarter, and the\n"
    "first course ({R12}) shows a grade of {R13~}. Please call the office if\n"
    "you have any questions about this letter or the term ahead of us.\n"
    "\n"
    "Yours sincerely,\n"
    "\n"
    "The Office";

} // namespace

// Qt Test calls X_data before X and then runs X once per row. The tests that need files make a new
// Sandbox in each run, so rows share no files.
class TestDocumentEngine : public QObject {
    Q_OBJECT
private slots:
    void golden_data();
    void golden();
    void selection_data();
    void selection();
    void variables_data();
    void variables();
    void controlLines_data();
    void controlLines();
    void readingPass();
    void loneBackslashes_data();
    void loneBackslashes();
    void relations_data();
    void relations();
    void joinsLeftToRight_data();
    void joinsLeftToRight();
    void alumniNameParts_data();
    void alumniNameParts();
    void salutations_data();
    void salutations();
    void gridRuleSaved();
    void missingSourcesAreNotCreated();
};

// The row name also names the expected file, with underscores for blanks: "list mode" reads
// list_mode.txt. Renaming a row means renaming its file.
void TestDocumentEngine::golden_data() {
    QTest::addColumn<QString>("document");
    QTest::addColumn<QString>("options");
    QTest::newRow("letter defaults") << QString::fromLatin1(kLetter) << "range=1-2";
    // With these margins a line has room for 60 - 10 - 1 = 49 characters.
    QTest::newRow("controls") << QStringLiteral(
        "\\\\\\ LM=10 RM=60\n{R1~/20>}|{R1~/20^}|{R1/10}|{r1~}|{R1u~}|{R120}\n"
        "Plan {BM}; balance{BB}; paid {BP~}; bill to {BN~} at {BA~}\n"
        "Parish {DP~}; enrolled {D27}; paid on {B22}; item {Y1}; bad {X5~U}\n"
        "Count {#T}, number {#I}, tab{T-5}end\n\\\\\\FF\nAfter the page break {D4~F}.") << "range=1-2";
    QTest::newRow("list with trailer") << QStringLiteral(
        "Class roster\n\\\\\\LIST\n{#I}{R1/16}{D4~}\n\\\\\\END\nLast printed: {R1~}, {#T} in all.") << "range=1-5";
    QTest::newRow("labels") << QStringLiteral(
        "\\\\\\LABELS LA=2 LW=30\n{D2~}\\\n{D3~}\\\n{D4~}, {D5} {D6}\\") << "range=1-5";
    // The target SEQ stands for 7, 8 and 9 in turn, so the students come out by class instead of
    // in roster order.
    QTest::newRow("sequences") << QStringLiteral("\\\\\\LIST\n{R1~} is in class {D23~}")
                               << "range=1-5 grid=D23,0,SEQ,L seq=7-9 insertseq";
    QTest::newRow("sample copy") << QStringLiteral("{D2} lives at {D3~}; {R1}\nGrade {R3}, {RF~}.") << "range=0-1";
    QTest::newRow("alumni") << QStringLiteral(
        "\\\\\\LIST\n{AT~}|{AF~}|{AM~}|{AL~}|{AE~}|{AY}|{AC~}|{AN1~}|{A25~}|{#I}|{A5~U}") << "alumni=1-3";
    QTest::newRow("alphabetical") << QStringLiteral("\\\\\\LIST\n{#I}{R1~}") << "range=1-5 alpha";
    QTest::newRow("list mode") << QStringLiteral("\\\\\\LIST\n{#I}{R1~}") << "list=KIDS";
    QTest::newRow("rule") << QStringLiteral("\\\\\\LIST\n{R1~} {D23~}") << "range=1-5 rule=MIXED";
    QTest::newRow("user database") << QStringLiteral("\\\\\\LIST\n{R1~/14}route {U1~} stop {U2~}") << "range=1-3";
    // Two students are printed with one manual entry each, so the two answers are used up in that
    // order.
    QTest::newRow("manual entry") << QStringLiteral("{R1~}: {M~}") << "range=1-2 answer=first answer=second";
    QTest::newRow("hard break and backslash") << QStringLiteral("one\\two three\\\nfour\n\nfive") << "range=1-1";
}

void TestDocumentEngine::golden() {
    QFETCH(QString, document);
    QFETCH(QString, options);
    Sandbox box;
    writeDocumentSchool(box.path());
    writeDocument(box.path(), QStringLiteral("TEST.DOC"), document);
    // A blank line and a line with two numbers: the list must give records 4, 2 and 5.
    writeTextLines(box.path() + QStringLiteral("/DOCS/KIDS.LSS"), {QStringLiteral("4"), QString(), QStringLiteral("2,5")});
    // Here a condition takes one padded line. selection() writes the same rule with each target on
    // a line of its own, so both layouts have to load.
    writeTextLines(box.path() + QStringLiteral("/DOCS/MIXED.RUL"),
                   {QStringLiteral("R1  ,7,O,BROWN                                   "),
                    QStringLiteral("D23 ,0,L,7                                       ")});
    // Given in lower case and without extension although the file is TEST.DOC, so the job has to
    // complete the name.
    const Run run = runJob(box.path(), QStringLiteral("test"), options);
    QCOMPARE(int(run.end), int(DocumentJob::End::Printed));
    // Messages, status texts and questions follow the printed text, so the expected file also
    // catches a changed or missing prompt.
    QString text = run.text + QStringLiteral("-- messages --\r\n") + run.messages.join(QStringLiteral("\r\n"))
                   + QStringLiteral("\r\n-- status --\r\n") + run.statuses.join(QStringLiteral("\r\n"))
                   + QStringLiteral("\r\n-- questions --\r\n") + run.questions.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
    // Today's date changes daily and its form depends on the machine's locale, so it is replaced
    // before the text is stored or compared.
    text.replace(QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat), QStringLiteral("<today>"));
    const QString name = QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'_');
    const QString expectedPath = fixturePath(QStringLiteral("documents/expected/") + name + QStringLiteral(".txt"));
    // The comparison below still runs after rewriting and then matches by construction, so
    // rewritten files need reading through before they are kept.
    if (qEnvironmentVariableIsSet("QM_UPDATE_GOLDEN")) {
        QFile f(expectedPath);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(text.toUtf8());
    }
    QFile f(expectedPath);
    QVERIFY2(f.open(QIODevice::ReadOnly), qPrintable(expectedPath));
    QCOMPARE(text, QString::fromUtf8(f.readAll()));
}

// The expected numbers follow from the table in writeDocumentSchool, where the classes are 7, 8,
// 7, 9 and 8. Changing a row there changes the results here.
void TestDocumentEngine::selection_data() {
    QTest::addColumn<QString>("options");
    QTest::addColumn<QList<int>>("accepted");
    QTest::newRow("backwards range") << "range=5-2" << QList<int>{5, 4, 3, 2};
    // Stops after the first accepted student, although the range goes on to 5.
    QTest::newRow("one") << "range=3-5 one" << QList<int>{3};
    QTest::newRow("skip inactive") << "range=1-5 skipinactive" << QList<int>{1, 2, 4, 5};
    // "@" marks an inactive student, and sorts before the letters.
    QTest::newRow("alphabetical") << "range=1-5 alpha" << QList<int>{3, 2, 4, 1, 5};
    // With alpha the range counts places in the sorted order: places 2 and 3 are BROWN (record 2)
    // and BROWNING (record 4).
    QTest::newRow("alphabetical positions") << "range=2-3 alpha" << QList<int>{2, 4};
    QTest::newRow("list in its order, gap skipped") << "list=KIDS" << QList<int>{4, 2, 5};
    // Class 8 holds for records 2 and 5, a name containing BROWN for 2 and 4, so both conditions
    // meet in record 2.
    QTest::newRow("grid and") << "range=1-5 grid=D23,0,8,A;R1,7,BROWN,L" << QList<int>{2};
    // Class 9 gives record 4 and LANE gives record 1; the result keeps roster order, not the order
    // of the conditions.
    QTest::newRow("grid or") << "range=1-5 grid=D23,0,9,O;R1,7,LANE,L" << QList<int>{1, 4};
    // Records 2 and 4 contain BROWN, 1 and 3 are in class 7, and LI matches neither condition.
    QTest::newRow("rule file") << "range=1-5 rule=MIXED" << QList<int>{1, 2, 3, 4};
    QTest::newRow("empty rule accepts none") << "range=1-5 rule=EMPTY" << QList<int>{};
    // One pass over the range per class, from 9 down to 7: record 4, then 2 and 5, then 1 and 3.
    QTest::newRow("sequence groups") << "range=1-5 grid=D23,0,SEQ,L seq=9-7" << QList<int>{4, 2, 5, 1, 3};
}

void TestDocumentEngine::selection() {
    QFETCH(QString, options);
    QFETCH(QList<int>, accepted);
    Sandbox box;
    writeDocumentSchool(box.path());
    writeDocument(box.path(), QStringLiteral("TEST.DOC"), QStringLiteral("{R1}"));
    writeTextLines(box.path() + QStringLiteral("/DOCS/KIDS.LSS"), {QStringLiteral("4"), QString(), QStringLiteral("2,5")});
    writeTextLines(box.path() + QStringLiteral("/DOCS/MIXED.RUL"), {QStringLiteral("R1,7,O"), QStringLiteral("BROWN"),
                                                                   QStringLiteral("D23,0,L"), QStringLiteral("7")});
    writeTextLines(box.path() + QStringLiteral("/DOCS/EMPTY.RUL"), {});
    const Run run = runJob(box.path(), QStringLiteral("TEST.DOC"), options);
    QCOMPARE(run.accepted, accepted);
    // One copy is printed per accepted record, so with the empty rule both counts are 0.
    QCOMPARE(run.printed, int(accepted.size()));
}

void TestDocumentEngine::variables_data() {
    QTest::addColumn<QString>("variable");
    QTest::addColumn<QString>("printed");
    // The name field is 30 characters wide, and a variable without ~ keeps its padding.
    const QString name = QStringLiteral("LANE, MARY K").leftJustified(30);
    QTest::newRow("full width") << "{R1}" << name;
    QTest::newRow("trimmed") << "{R1~}" << "LANE, MARY K";
    QTest::newRow("forced length") << "{R1/10}" << "LANE, MARY";
    // The name has 12 characters, so a width of 20 leaves 8 blanks in front, or 4 on either side
    // when centred as in the next row.
    QTest::newRow("right") << "{R1~/20>}" << "        LANE, MARY K";
    QTest::newRow("centre") << "{R1~/20^}" << "    LANE, MARY K    ";
    QTest::newRow("last characters") << "{R1~`6}" << "MARY K";
    QTest::newRow("first name") << "{RF~}" << "MARY K";
    QTest::newRow("lower letter") << "{r1~}" << "LANE, MARY K";
    QTest::newRow("lower u is no control") << "{R1u~}" << "LANE, MARY K";
    // Two digits make the number, so {R120} is read as R12, the course number.
    QTest::newRow("third digit") << "{R120}" << "101";
    QTest::newRow("proper") << "{R1~F}" << "Lane, Mary K";
    QTest::newRow("lower") << "{D4~L}" << "brookfield";
    QTest::newRow("method T") << "{BM}" << "T - 10 equal payments";
    // Tuition 2000 + fee 150.5 - payments 1000 and 500 = 650.5. Without ~ the amount keeps a
    // trailing blank.
    QTest::newRow("balance") << "{BB}" << "650.5 ";
    QTest::newRow("balance trimmed") << "{BB~}" << "650.5";
    QTest::newRow("fees") << "{BF~}" << "150.5";
    QTest::newRow("billed parent") << "{BN~}" << "Mr. Paul Lane";
    QTest::newRow("salutation") << "{DS~}" << "Mr. Lane";
    QTest::newRow("parish") << "{DP~}" << "Holy Cross";
    QTest::newRow("enrolled") << "{D27}" << "12/15/99";
    QTest::newRow("payment date") << "{B22}" << "09/15/26";
    // This is the date of a payment LANE has not made; an unused slot prints nothing rather than a
    // zero date.
    QTest::newRow("empty payment date") << "{B26}" << "";
    QTest::newRow("payment amount") << "{B23~}" << "1000";
    QTest::newRow("unknown letter") << "{X5}" << "ERROR IN ITEM CODE";
    QTest::newRow("unknown letter shaped") << "{X5~U}" << "ERROR IN ITEM CODE";
    QTest::newRow("unknown named form") << "{BQ}" << "ERROR IN ITEM CODE";
    QTest::newRow("id item") << "{Y1}" << "Harrow Vale School";
    QTest::newRow("printed count") << "{#T}" << "1";
    QTest::newRow("record number") << "{#I}" << "1    ";
    // A number inside the table that has no item prints nothing, while one past the end, such as
    // B60 below, gives the error text.
    QTest::newRow("no number table entry") << "{D26}" << "";
    QTest::newRow("beyond the table") << "{B60}" << "ERROR IN ITEM CODE";
}

void TestDocumentEngine::variables() {
    QFETCH(QString, variable);
    QFETCH(QString, printed);
    Sandbox box;
    writeDocumentSchool(box.path());
    // The brackets make blanks around the value visible. LIST sets CopyFeed to 0 and RM=99 leaves
    // room for the longest value, so the expected text is a single line.
    writeDocument(box.path(), QStringLiteral("V.DOC"), QStringLiteral("\\\\\\LIST RM=99\n[") + variable + u']');
    const Run run = runJob(box.path(), QStringLiteral("V"), QStringLiteral("range=1-1"));
    QCOMPARE(run.text, QStringLiteral(" [") + printed + QStringLiteral("]\r\n"));
}

// The defaults are LeftMargin 1, LineWidth 75, CopyFeed 66 and LabelsAcross 3. The width is RM -
// LM - 1, with 77 for RM when it is not given: LM=10 RM=70 gives 59, and LM=12 alone gives 64.
void TestDocumentEngine::controlLines_data() {
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("left");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("copyFeed");
    QTest::addColumn<bool>("labels");
    QTest::addColumn<int>("across");
    QTest::addColumn<int>("signal");
    QTest::addColumn<int>("pages");
    QTest::newRow("margins") << "\\\\\\LM=10 RM=70" << 10 << 59 << 66 << false << 3 << 0 << 0;
    QTest::newRow("case blind, blanks skipped") << "\\\\\\lm=1 2" << 12 << 64 << 66 << false << 3 << 0 << 0;
    // The number is cut to 100, and the width becomes 77 - 100 - 1 = -24; it is not held at zero.
    QTest::newRow("three characters only") << "\\\\\\LM=1000" << 100 << -24 << 66 << false << 3 << 0 << 0;
    QTest::newRow("letters give 0") << "\\\\\\LM=ab" << 0 << 76 << 66 << false << 3 << 0 << 0;
    // Keywords are found inside longer words: "office" contains FF and asks for a new page, just
    // as "legend" and "checklist" below contain END and LIST.
    QTest::newRow("office holds FF") << "\\\\\\office" << 1 << 75 << 66 << false << 3 << 0 << 1;
    // The margin moves to 9, but on this line the width stays at 75 instead of becoming 77 - 9 - 1
    // = 67.
    QTest::newRow("legend acts as END") << "\\\\\\legend LM=9" << 9 << 75 << 66 << false << 3 << 1 << 0;
    QTest::newRow("checklist is LIST") << "\\\\\\checklist" << 1 << 75 << 0 << false << 3 << 2 << 0;
    // END wins over LIST, so CopyFeed stays at 66, whereas LIST alone sets it to 0.
    QTest::newRow("END and LIST: END") << "\\\\\\LIST END" << 1 << 75 << 66 << false << 3 << 1 << 0;
    QTest::newRow("LA without LABELS") << "\\\\\\LA=4" << 1 << 75 << 66 << false << 3 << 0 << 0;
    QTest::newRow("labels") << "\\\\\\LABELS LA=4 LF=5" << 1 << 75 << 0 << true << 4 << 2 << 0;
}

void TestDocumentEngine::controlLines() {
    QFETCH(QString, line);
    QFETCH(int, left);
    QFETCH(int, width);
    QFETCH(int, copyFeed);
    QFETCH(bool, labels);
    QFETCH(int, across);
    QFETCH(int, signal);
    QFETCH(int, pages);
    DocumentLayout l;
    int newPages = 0;
    applyControlLine(l, line, 4, 9, [&] { ++newPages; });
    QCOMPARE(l.LeftMargin, left);
    QCOMPARE(l.LineWidth, width);
    QCOMPARE(l.CopyFeed, copyFeed);
    QCOMPARE(l.LabelsMode, labels);
    QCOMPARE(l.LabelsAcross, across);
    QCOMPARE(l.BlockSignal, signal);
    QCOMPARE(newPages, pages);
    if (signal == 1)
        QCOMPARE(l.BlockEnd, 3);
    if (signal == 2)
        QCOMPARE(l.BlockStart, 5);
}

void TestDocumentEngine::readingPass() {
    DocumentLayout l;
    DocumentLines doc;
    int pages = 0;
    const QString seventySix(76, u'x');
    // The first source line is a control line. It is applied during the reading, so FF calls the
    // page function once and LIST sets CopyFeed to 0, but it takes no place in the result: six
    // source lines give five entries.
    QCOMPARE(doc.read({QStringLiteral("\\\\\\LIST LM=5 FF"), QStringLiteral("   three"), QString(), seventySix, QStringLiteral("after"),
                       QStringLiteral("a\\b ÿ")},
                      l, [&] { ++pages; }),
             DocumentLines::Outcome::Read);
    QCOMPARE(pages, 1);
    QCOMPARE(l.CopyFeed, 0);
    QCOMPARE(l.BlockSignal, 0);
    QCOMPARE(doc.count(), 5);
    QCOMPARE(doc.line(1), QString(kLeadingBlankMark) + QStringLiteral("  three")); // after entry 0's 80 blanks: no joining blank
    QCOMPARE(doc.line(2), QStringLiteral(" ") + kHardBreakMark);
    QCOMPARE(doc.line(3), u' ' + seventySix);
    // An entry starts with a joining blank unless the one before it is long. The 76 letters are
    // long enough, so "after" has no blank, while the next entry follows the short "after" and
    // gets one.
    QCOMPARE(doc.line(4), QStringLiteral("after"));
    QCOMPARE(doc.line(5), QStringLiteral(" a") + kHardBreakMark + QStringLiteral("b ÿ"));
    // The mark for a leading blank turns back into a blank and a typed ÿ stays as it is, so the
    // two must be different characters.
    QCOMPARE(No255(QString(kLeadingBlankMark) + QStringLiteral("ÿ")), QStringLiteral(" ÿ"));

    DocumentLines empty;
    QCOMPARE(empty.read({}, l, {}), DocumentLines::Outcome::Empty);
    QCOMPARE(empty.read({QStringLiteral("\\\\\\LIST")}, l, {}), DocumentLines::Outcome::OnlyControlLine);
    // 502 lines are more than a document may have, and read must throw rather than quietly cut the
    // text.
    QStringList tooLong(502, QStringLiteral("x"));
    QVERIFY_THROWS_EXCEPTION(QepError, empty.read(tooLong, l, {}, QStringLiteral("DOCS\\LONG.DOC")));
}

// Three backslashes in a row introduce a control line and are kept. Those left over become hard
// break marks one by one: of four, three stay and the fourth is marked, while two give two marks.
void TestDocumentEngine::loneBackslashes_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("marked");
    const QString m(kHardBreakMark);
    QTest::newRow("lone") << "a\\b" << "a" + m + "b";
    QTest::newRow("control run kept") << "\\\\\\LIST a\\b" << "\\\\\\LIST a" + m + "b";
    QTest::newRow("run after a lone one") << "x\\y\\\\\\z" << "x" + m + "y\\\\\\z";
    QTest::newRow("four") << "\\\\\\\\" << "\\\\\\" + m;
    QTest::newRow("two") << "\\\\" << m + m;
}

void TestDocumentEngine::loneBackslashes() {
    QFETCH(QString, text);
    QFETCH(QString, marked);
    QCOMPARE(MarkLoneBackslashes(text), marked);
}

// The count is the number of conditions in the rule. It matters for relation 12, which alone tests
// for text less than, but among several conditions for equal text.
void TestDocumentEngine::relations_data() {
    QTest::addColumn<int>("relation");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("target");
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("holds");
    // With a number as target the value is compared as a number, and text without digits counts as
    // 0, so both "" and "abc" equal "0". An empty target is compared as text.
    QTest::newRow("0 numeric empty is 0") << 0 << "" << "0" << 1 << true;
    QTest::newRow("0 numeric text is 0") << 0 << "abc" << "0" << 1 << true;
    QTest::newRow("0 empty target is text") << 0 << "" << "" << 1 << true;
    QTest::newRow("0 empty target rejects") << 0 << "x" << "" << 1 << false;
    // The leading digits count, so this is 9 < 12; compared as text, "9" would come after "12A".
    QTest::newRow("1 numeric 9 < 12A") << 1 << "9" << "12A" << 1 << true;
    QTest::newRow("1 text 9 > 12A? no: numeric") << 2 << "13" << "12A" << 1 << true;
    QTest::newRow("1 text") << 1 << "ABLE" << "BAKER" << 1 << true;
    QTest::newRow("3 equal") << 3 << "7" << "7" << 1 << true;
    QTest::newRow("4 less") << 4 << "6" << "7" << 1 << false;
    QTest::newRow("5 differs") << 5 << "BROWN" << "Brown" << 1 << true;
    // Relation 6 asks whether the value lies within the target, 7 whether the value contains the
    // target. 8 and 9 are their opposites, which is why an empty value never holds for 6 and
    // always for 8.
    QTest::newRow("6 part of") << 6 << "Brown" << "Ellen Brown" << 1 << true;
    QTest::newRow("6 empty never") << 6 << "" << "Ellen Brown" << 1 << false;
    QTest::newRow("7 contains") << 7 << "Ellen Brown" << "Brown" << 1 << true;
    QTest::newRow("7 case counts") << 7 << "BROWN" << "Brown" << 1 << false;
    QTest::newRow("8 empty always") << 8 << "" << "x" << 1 << true;
    QTest::newRow("9 not contained") << 9 << "Ellen" << "Brown" << 1 << true;
    QTest::newRow("12 alone is text less") << 12 << "A" << "B" << 1 << true;
    QTest::newRow("12 among several is text equal") << 12 << "A" << "B" << 2 << false;
}

void TestDocumentEngine::relations() {
    QFETCH(int, relation);
    QFETCH(QString, value);
    QFETCH(QString, target);
    QFETCH(int, count);
    QFETCH(bool, holds);
    QCOMPARE(DistributionRule::relationHolds(relation, value, target, count), holds);
}

// A joins a condition to the next with and, O with or, and L marks the last one. In results, 1
// stands for a condition that holds.
void TestDocumentEngine::joinsLeftToRight_data() {
    QTest::addColumn<QString>("joins");
    QTest::addColumn<QString>("results");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("(no and yes) or yes") << "AOL" << "011" << true;
    // This row shows that and has no precedence: from the left, (1 or 0) and 0 is false, while 1
    // or (0 and 0) would be true.
    QTest::newRow("(yes or no) and no") << "OAL" << "100" << false;
    QTest::newRow("all and") << "AAL" << "111" << true;
    QTest::newRow("one no in and") << "AAL" << "101" << false;
}

void TestDocumentEngine::joinsLeftToRight() {
    QFETCH(QString, joins);
    QFETCH(QString, results);
    QFETCH(bool, accepted);
    DistributionRule rule;
    // The items are named D1, D2 and so on, so the lambda below can turn an item back into its
    // position in results.
    for (int i = 0; i < joins.size(); ++i) {
        RuleCondition c;
        c.Item = QStringLiteral("D%1").arg(i + 1);
        c.Relation = 0;
        c.Target = QStringLiteral("Y");
        c.Join = joins.mid(i, 1);
        rule.conditions << c;
    }
    QStringList fetched;
    const bool got = rule.accepts([&](const QString& item) {
        fetched << item;
        // The blanks around Y have to be trimmed before the comparison, or conditions marked 1
        // would fail.
        return results[item.mid(1).toInt() - 1] == u'1' ? QStringLiteral(" Y ") : QStringLiteral("N");
    });
    QCOMPARE(got, accepted);
    QCOMPARE(fetched.size(), joins.size()); // nothing cut short
}

void TestDocumentEngine::alumniNameParts_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("parts");
    QTest::addColumn<bool>("matches");
    QTest::newRow("all parts") << "DR. PETER Q. NOLAN III" << "A81NOPEQ" << "DR.|PETER|Q.|NOLAN|III" << true;
    QTest::newRow("no title") << "PETER Q. NOLAN" << "A81NOPEQ" << "|PETER|Q.|NOLAN|" << true;
    QTest::newRow("no middle") << "JOAN HALLORAN" << "B95HAJO " << "|JOAN||HALLORAN|" << true;
    QTest::newRow("comma ends the last name") << "MR. JOHN SMITH, JR." << "A70SMJO " << "MR.|JOHN||SMITH|JR." << true;
    // WH fits WHITE, but BE is not the start of ANN, so the code belongs to another name; the
    // parts are split all the same.
    QTest::newRow("code does not match") << "ANN WHITE" << "A70WHBE " << "|ANN||WHITE|" << false;
}

void TestDocumentEngine::alumniNameParts() {
    QFETCH(QString, name);
    QFETCH(QString, code);
    QFETCH(QString, parts);
    QFETCH(bool, matches);
    // Padded to 30 characters like a stored name, so the trailing blanks must not end up in the
    // last name or extension.
    const NameParts p = nameParts(name.leftJustified(30), code);
    QCOMPARE(QStringList({p.title, p.first, p.middle, p.last, p.extension}).join(u'|'), parts);
    QCOMPARE(p.matchesCode, matches);
}

void TestDocumentEngine::salutations_data() {
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QString>("salutation");
    QTest::newRow("title first last") << "Mr. Paul Deane" << "Mr. Deane";
    // With two words there is no first name to drop, so the text stays whole; with three or more
    // the title and the last name remain.
    QTest::newRow("title and last name keeps the name") << "Mrs. Lane" << "Mrs. Lane";
    QTest::newRow("couple") << "Mr. & Mrs. Ade Okafor" << "Mr. & Mrs. Okafor";
    QTest::newRow("one word") << "Smith" << "Smith";
}

void TestDocumentEngine::salutations() {
    QFETCH(QString, parent);
    QFETCH(QString, salutation);
    // Qualified because the local variable salutation hides the function of the same name.
    QCOMPARE(qm::salutation(parent.leftJustified(30)).trimmed(), salutation);
}

void TestDocumentEngine::gridRuleSaved() {
    Sandbox box;
    writeDocumentSchool(box.path());
    writeDocument(box.path(), QStringLiteral("TEST.DOC"), QStringLiteral("{R1}"));
    // Yes to saving, the default name: no LAST.RUL yet, so no replace question.
    Run run = runJob(box.path(), QStringLiteral("TEST.DOC"), QStringLiteral("range=1-5 grid=D9,0,7,A;D23,1,12,L answer=Y answer="));
    // Each condition takes two lines: item, relation and join, then the target on its own. The
    // relation is padded to two characters.
    QCOMPARE(box.readBytes(QStringLiteral("DOCS/LAST.RUL")), QByteArray("D9, 0,A\r\n7\r\nD23, 1,L\r\n12\r\n"));
    QVERIFY(!run.questions.join(u'\n').contains(QStringLiteral("already exists")));
    // Again with an empty name: it exists now, so the user is asked, and Cancel... here No then a new name.
    run = runJob(box.path(), QStringLiteral("TEST.DOC"), QStringLiteral("range=1-5 grid=D9,0,7,O;D23,1,12,L answer=Y answer= answer=N answer=OTHER"));
    QVERIFY(run.questions.contains(QStringLiteral("LAST.RUL already exists.  Do you wish to replace it with this file?")));
    // The answer N refuses the replacement and OTHER is the next name given, so the new rule with
    // join O goes there, while LAST.RUL must still hold its A.
    QCOMPARE(box.readBytes(QStringLiteral("DOCS/OTHER.RUL")), QByteArray("D9, 0,O\r\n7\r\nD23, 1,L\r\n12\r\n"));
    QCOMPARE(box.readBytes(QStringLiteral("DOCS/LAST.RUL")), QByteArray("D9, 0,A\r\n7\r\nD23, 1,L\r\n12\r\n"));
    // A name with a folder is refused and asked again.
    run = runJob(box.path(), QStringLiteral("TEST.DOC"), QStringLiteral("range=1-5 grid=D9,0,7,O;D23,1,12,L answer=Y answer=../X answer=THIRD"));
    // Seen from DOCS, "../X" points to the folder above, so that is where a stray X.RUL would
    // appear.
    QVERIFY(!QFile::exists(box.path(QStringLiteral("X.RUL"))));
    QVERIFY(QFile::exists(box.path(QStringLiteral("DOCS/THIRD.RUL"))));
}

// Opening a record file can create it, so the job has to check for its source first. It reports
// the missing accounts and still prints the copy.
void TestDocumentEngine::missingSourcesAreNotCreated() {
    Sandbox box;
    writeDocumentSchool(box.path());
    QFile::remove(box.path(QStringLiteral("SBL.L26")));
    writeDocument(box.path(), QStringLiteral("TEST.DOC"), QStringLiteral("{R1~} owes{BB}"));
    const Run run = runJob(box.path(), QStringLiteral("TEST.DOC"), QStringLiteral("range=1-1"));
    QVERIFY(!QFile::exists(box.path(QStringLiteral("SBL.L26"))));
    QCOMPARE(run.printed, 1);
    QVERIFY(run.messages.join(u'\n').contains(QStringLiteral("SBL.L26 does not exist")));
}

QTEST_GUILESS_MAIN(TestDocumentEngine)
#include "tst_document_engine.moc"
