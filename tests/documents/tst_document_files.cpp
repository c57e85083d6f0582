// The documents folder's files byte for byte: lists with gaps, rules in both layouts read back
// by both readers, ALPHADAT.L as the learning leaves it; the learning from good, short and
// stale seeds; the name rule that keeps every name in the folder; the encodings read.
#include "document_fixture.h"
#include "documents/data/distribution_list.h"
#include "documents/data/distribution_rule.h"
#include "documents/data/docs_save.h"
#include "documents/data/document_lines.h"
#include "reports/data/alpha_order_list.h"
#include "base/safe_write.h"
#include "test_support.h"
#include <QDir>
#include <QFile>
#include <QScopeGuard>

using namespace qm;
using namespace qm::test;

// Runs as Qt Test slots: a slot ending in _data fills a table, and the slot of the same name
// without that ending runs once per row, fetching its cells by column name. The tests build lines
// in memory or files in a Sandbox of their own, call the folder's readers, writers and name rules,
// and compare the exact lines, bytes or strings that come back. Each layout is pinned as a
// literal, so a change of padding, line ending or digit count shows up here. The one hook set for
// a test is global, so that test clears it again on leaving.
class TestDocumentFiles : public QObject {
    Q_OBJECT
private slots:
    void listBytes_data() {
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<QByteArray>("bytes");
        // Nine entries, the last filled one being the seventh, give seven lines: the two empty
        // ones after "7" are dropped, while those before it stay because an entry's line is its
        // place. The lone blank between them is written as an empty line.
        QTest::newRow("gaps keep their places") << QStringList{"", "", "3", "", " ", "", "7", "", ""}
                                                << QByteArray("\r\n\r\n3\r\n\r\n\r\n\r\n7\r\n");
        QTest::newRow("as typed, blanks included") << QStringList{" 12 ", "5"} << QByteArray(" 12 \r\n5\r\n");
        // With nothing filled the result is one empty line, not a file of no bytes.
        QTest::newRow("all blank") << QStringList{"", "   "} << QByteArray("\r\n");
    }
    void listBytes() {
        QFETCH(QStringList, entries);
        QFETCH(QByteArray, bytes);
        QCOMPARE(storedTextBytes(DistributionList::lines(entries)), bytes);
    }

    void listRead() {
        // An empty line is read as an empty entry and keeps its place. A line with commas gives
        // several entries, each trimmed, but quotes hold "9,1" together as one entry and are
        // themselves removed.
        QCOMPARE(DistributionList::read({QStringLiteral("4"), QString(), QStringLiteral(" 2, 5 "), QStringLiteral("\"9,1\"")}, 999),
                 QStringList({"4", "", "2", "5", "9,1"}));
        // The limit counts entries, not lines: one line holding three entries is cut after the
        // second.
        QCOMPARE(DistributionList::read({QStringLiteral("1,2,3")}, 2), QStringList({"1", "2"}));
    }

    void ruleBothLayouts() {
        DistributionRule rule;
        RuleCondition a;
        a.Item = QStringLiteral("D9");
        a.relationText = QStringLiteral("0");
        a.Relation = 0;
        a.Join = QStringLiteral("A");
        a.Target = QStringLiteral("7");
        RuleCondition b;
        b.Item = QStringLiteral("D23");
        b.relationText = QStringLiteral("1");
        b.Relation = 1;
        b.Join = QStringLiteral("L");
        b.Target = QStringLiteral("Ellen Brown");
        // Blank conditions stand at the start, in the middle and at the end, six in all, to show
        // that only the one after the last filled condition goes.
        rule.conditions = {RuleCondition{}, a, RuleCondition{}, RuleCondition{}, b, RuleCondition{}};
        const QStringList editor = rule.editorLines();
        QCOMPARE(editor.size(), 5); // the last blank condition is not written
        for (const QString& line : editor)
            QCOMPARE(line.size(), DistributionRule::kEditorLineWidth);
        // The editor's layout takes one line per condition: the item padded to four characters,
        // then relation, join and target between commas, with blanks filling the line to its fixed
        // width. A blank condition keeps its commas.
        QCOMPARE(storedTextBytes(editor),
                 QByteArray("    , , ,                                        \r\n"
                            "D9  ,0,A,7                                       \r\n"
                            "    , , ,                                        \r\n"
                            "    , , ,                                        \r\n"
                            "D23 ,1,L,Ellen Brown                             \r\n"));
        DistributionRule two;
        two.conditions = {a, b};
        // The job's layout takes two lines per condition, with the target alone on the second and
        // a blank after the first comma.
        QCOMPARE(storedTextBytes(two.jobLines()), QByteArray("D9, 0,A\r\n7\r\nD23, 1,L\r\nEllen Brown\r\n"));
        // Each reader reads both layouts alike.
        for (const QStringList& lines : {two.jobLines(), DistributionRule{{a, b}}.editorLines()}) {
            const DistributionRule job = DistributionRule::readForJob(lines, QStringLiteral("R.RUL"));
            const DistributionRule ed = DistributionRule::readForEditor(lines);
            for (const DistributionRule& r : {job, ed}) {
                // The job layout has four lines here and the editor layout two, yet both must give
                // two conditions, so each reader has to tell the layouts apart by itself.
                QCOMPARE(r.conditions.size(), 2);
                QCOMPARE(r.conditions[1].Item, QStringLiteral("D23"));
                QCOMPARE(r.conditions[1].Relation, 1);
                QCOMPARE(r.conditions[1].Join, QStringLiteral("L"));
                QCOMPARE(r.conditions[1].Target, QStringLiteral("Ellen Brown"));
            }
        }
    }

    void damagedRules_data() {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("named");
        QTest::newRow("stops after the join") << QStringList{"D9, 0,A", "7", "D23, 1,L"} << "condition 2 (line 3) has no target";
        QStringList twelve;
        // Twelve complete conditions, 24 lines, go one past the limit, so the count alone is what
        // makes this rule fail.
        for (int i = 0; i < 12; ++i)
            twelve << "D1, 0,A" << "x";
        QTest::newRow("more than eleven") << twelve << "more than 11 conditions";
    }
    void damagedRules() {
        QFETCH(QStringList, lines);
        QFETCH(QString, named);
        try {
            DistributionRule::readForJob(lines, QStringLiteral("DOCS\\BAD.RUL"));
            // Reached only when the reader throws nothing, so a damaged rule that is silently
            // accepted fails the test.
            QFAIL("no error");
        } catch (const QepError& e) {
            QVERIFY2(e.description().contains(named), qPrintable(e.description()));
            QVERIFY(e.fileName().contains(QStringLiteral("BAD.RUL")));
        }
    }

    void learning_data() {
        QTest::addColumn<QByteArray>("seed"); // empty: no file
        QTest::addColumn<QByteArray>("stored");
        const QByteArray sorted("003\r\n002\r\n004\r\n001\r\n005\r\n");
        QTest::newRow("no seed") << QByteArray() << sorted;
        QTest::newRow("good seed") << sorted << sorted;
        QTest::newRow("short seed") << QByteArray("005\r\n001\r\n") << sorted;
        // Of these lines only 002 and 001 are usable: 009 lies beyond the five records, 002 comes
        // twice, 000 is no record and x is no number. The result must still hold each record from
        // 1 to 5 once.
        QTest::newRow("stale seed") << QByteArray("009\r\n002\r\n002\r\n000\r\nx\r\n001\r\n") << sorted;
    }
    void learning() {
        QFETCH(QByteArray, seed);
        QFETCH(QByteArray, stored);
        Sandbox box;
        writeDocumentSchool(box.path());
        // An empty seed writes no file at all, so that row starts without ALPHADAT.L26.
        if (!seed.isEmpty())
            box.writeBytes(QStringLiteral("ALPHADAT.L26"), seed);
        RecordFile roster(box.path(QStringLiteral("STUDENT.L26")), ReportCardRecord::kLength, RecordFile::Mode::ReadOnly);
        const QList<int> order = learnAlphabeticalOrder(box.path() + u'/', QStringLiteral("26"), roster, 5);
        // The returned order and the stored file are both checked, since the file holds the same
        // numbers as three-digit lines: 3 becomes 003.
        QCOMPARE(order, QList<int>({3, 2, 4, 1, 5}));
        QCOMPARE(box.readBytes(QStringLiteral("ALPHADAT.L26")), stored);
    }

    void alphabeticalKeys_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("record");
        QTest::addColumn<QString>("key");
        // The key is the name's start in capitals, filled to six characters, then 1000 plus the
        // record number: 12 gives 1012. The added 1000 keeps the number at four digits, so equal
        // names sort by record number even when compared as text.
        QTest::newRow("five letters") << "Brown Ellen" << 12 << "BROWN 1012";
        QTest::newRow("short name") << "Li" << 7 << "LI    1007";
        // A free record gets Z's for a name, which puts it behind ordinary names in the sort.
        QTest::newRow("free record") << "" << 5 << "ZZZZZ 1005";
        QTest::newRow("digit is free") << "9 free" << 5 << "ZZZZZ 1005";
    }
    void alphabeticalKeys() {
        QFETCH(QString, name);
        QFETCH(int, record);
        QFETCH(QString, key);
        QCOMPARE(alphabeticalKey(name, record), key);
    }

    // A save killed before its rename leaves its temporary file in the folder: the next opening
    // of the folder (every editor lists it so) removes it. A save still writing keeps its own,
    // and files that only look alike stay.
    void leftoverSavesRemoved() {
        Sandbox sb;
        sb.writeBytes(QStringLiteral("DOCS/LETTER.DOC"), "the letter");
        sb.writeBytes(QStringLiteral("DOCS/LETTER.DOC.qmtmp-a1b2c3d4"), "half a letter");
        // This leftover belongs to a list, while the listing below asks for DOC files only: the
        // cleaning does not depend on the extension asked for.
        sb.writeBytes(QStringLiteral("DOCS/PARENTS.LSS.qmtmp-zz9zz9zz"), "half a new list");
        sb.writeBytes(QStringLiteral("DOCS/NOTES.qmtmp.DOC"), "a document of the user's");
        // While this object is alive and not committed, its text sits in a temporary file beside
        // the final name.
        PendingWrite live(sb.path(QStringLiteral("DOCS/LAST.RUL")), "a rule being saved");
        // The listing is also what does the cleaning, so it must run before the folder is counted.
        QCOMPARE(docs_names::files(QString(), {QStringLiteral("DOC")}), (QStringList{"LETTER.DOC", "NOTES.qmtmp.DOC"}));
        QStringList left = QDir(sb.path(QStringLiteral("DOCS"))).entryList(QDir::Files);
        // The three are LETTER.DOC, NOTES.qmtmp.DOC and the live temporary file; LAST.RUL itself
        // does not exist until the commit.
        QCOMPARE(left.size(), 3);
        QVERIFY(left.filter(QStringLiteral("LAST.RUL.qmtmp-")).size() == 1);
        live.commit();
        QCOMPARE(sb.readBytes(QStringLiteral("DOCS/LAST.RUL")), QByteArray("a rule being saved"));
    }

    // A file saved under a new name in the documents folder, which another machine (one whose
    // locks this one does not see) makes in the moment before this one's takes the name: asked
    // about as a file there before, never replaced unasked.
    void aFileMadeMeanwhileUnderTheNameIsAskedAbout_data() {
        QTest::addColumn<bool>("replace");
        QTest::newRow("replace it") << true;
        QTest::newRow("keep it") << false;
    }
    void aFileMadeMeanwhileUnderTheNameIsAskedAbout() {
        QFETCH(bool, replace);
        Sandbox sb;
        QDir().mkpath(sb.path(QStringLiteral("DOCS")));
        // The hook outlives this function and refers to its local variables, and a failed QCOMPARE
        // returns early, so the guard clears it on every way out.
        const auto restore = qScopeGuard([] { setBeforeNamingHookForTests({}); });
        bool made = false;
        setBeforeNamingHookForTests([&](const QString& path) {
            // The other machine's file is made once only; a later naming of the same path passes
            // through, so it cannot overwrite the result being checked.
            if (made || !path.endsWith(QStringLiteral("NOTE.TXT")))
                return;
            made = true;
            sb.writeBytes(QStringLiteral("DOCS/NOTE.TXT"), "theirs");
        });
        QStringList asked;
        const bool saved = saveDocsFile(sb.path(QStringLiteral("DOCS/NOTE.TXT")), QStringLiteral("NOTE.TXT"), "ours", std::nullopt, [&](const QString& q) {
            asked << q;
            return replace;
        });
        // Without this check the test could pass or fail for reasons unrelated to the collision,
        // the hook never having run.
        QVERIFY(made);
        QCOMPARE(saved, replace);
        // Comparing the whole list also proves that the question is put exactly once.
        QCOMPARE(asked, QStringList{QStringLiteral("NOTE.TXT already exists.  Do you wish to replace it with this file?")});
        QCOMPARE(sb.readBytes(QStringLiteral("DOCS/NOTE.TXT")), replace ? QByteArray("ours") : QByteArray("theirs"));
    }

    void names_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("extension");
        QTest::addColumn<QString>("name");
        QTest::newRow("upper, extension added") << "letter" << ".DOC" << "LETTER.DOC";
        QTest::newRow("own extension kept") << "notes.txt" << ".DOC" << "NOTES.TXT";
        QTest::newRow("empty is WORKING") << "" << ".DOC" << "WORKING.DOC";
        // A leading DOCS folder is accepted in small letters too and dropped, leaving the bare
        // name.
        QTest::newRow("DOCS part taken") << "docs\\donors" << ".LSA" << "DONORS.LSA";
        // A refused name comes back as an empty string, which cannot be confused with empty input,
        // since that gives WORKING.
        QTest::newRow("other folder refused") << "..\\QEPDEMO.DAT" << ".DOC" << "";
        QTest::newRow("dots refused") << ".." << ".RUL" << "";
        QTest::newRow("slash refused") << "/etc/passwd" << ".DOC" << "";
        QTest::newRow("nested folder refused") << "DOCS\\SUB\\A" << ".DOC" << "";
    }
    void names() {
        QFETCH(QString, typed);
        QFETCH(QString, extension);
        QFETCH(QString, name);
        QCOMPARE(docs_names::fileName(typed, extension), name);
    }

    void encodings() {
        Sandbox box;
        // The bytes E9 and FF followed by these characters are not valid UTF-8, so the file is
        // read one byte per character; the next file holds the same text as UTF-8 pairs.
        box.writeBytes(QStringLiteral("w.doc"), QByteArray("Caf\xe9 \xff\r\n"));
        box.writeBytes(QStringLiteral("u.doc"), QByteArray("Caf\xc3\xa9 \xc3\xbf\r\n"));
        // Starts as the opposite of the first expected answer, so the reader has to set it; the
        // second read likewise has to turn it back.
        bool utf8 = true;
        QCOMPARE(readDocumentText(box.path(QStringLiteral("w.doc")), &utf8), QStringList{QStringLiteral("Café ÿ")});
        QVERIFY(!utf8);
        QCOMPARE(readDocumentText(box.path(QStringLiteral("u.doc")), &utf8), QStringList{QStringLiteral("Café ÿ")});
        QVERIFY(utf8);
        // A real "ÿ" is no mark: the job prints it as itself.
        writeDocumentSchool(box.path());
        box.writeBytes(QStringLiteral("DOCS/Y.DOC"), QByteArray(" \xff {R1~}\r\n"));
        DocumentJobSettings s = documentSettings(box.path());
        // The name is given in small letters and without its extension, and still has to find
        // Y.DOC.
        s.documentName = QStringLiteral("y");
        s.studentEnd = QStringLiteral("1");
        TextDocumentOutput out;
        int printed = 0;
        DocumentJob(s, {}, out).run(printed);
        QCOMPARE(out.lines.first(), QStringLiteral("  ÿ LANE, MARY K"));
    }
};

QTEST_GUILESS_MAIN(TestDocumentFiles)
#include "tst_document_files.moc"
