/*
 * Checks how the school's ID file, 150 lines of text ending in CR LF, is read, written, judged and
 * turned into a new school's file. Most tests put files into a Sandbox, call the start-up or item
 * functions, and then look at the global qep() state, the bytes on disk and the prompts the
 * sandbox logged. Items are numbered from 1, and line n of the file is item n. The start-up reader
 * fills qep() first; writing the program's file and warning about its items work from what it left
 * there. The installed data folder is a process-wide setting that a test must put back.
 */
#include "sample/sample.h"
#include "shell/id_file.h"
#include "shell/start_up.h"
#include "test_support.h"

using namespace qm;

namespace {
// Builds the bytes of an ID file with the given number of lines. Line n holds item(n), or "item"
// and n when no function is given. The last line ends in CR LF too, and 0 lines give an empty
// file.
QByteArray idFileOf(int lines, const std::function<QString(int)>& item = {}) {
    QByteArray out;
    for (int n = 1; n <= lines; ++n) {
        out += (item ? item(n) : QStringLiteral("item%1").arg(n)).toLatin1();
        out += "\r\n";
    }
    return out;
}
} // namespace

class TestIdFile : public QObject {
    Q_OBJECT
private slots:
    void readsLengths_data() {
        QTest::addColumn<int>("lines");
        QTest::addColumn<int>("read");
        QTest::addColumn<bool>("warned");
        // One line too few is enough for the warning, while the lines that are there are still
        // used.
        QTest::newRow("149 lines") << 149 << 149 << true;
        QTest::newRow("150 lines") << 150 << 150 << false;
        QTest::newRow("160 lines") << 160 << 150 << false;
        QTest::newRow("empty file") << 0 << 0 << true;
    }
    void readsLengths() {
        QFETCH(int, lines);
        QFETCH(int, read);
        QFETCH(bool, warned);
        test::Sandbox sb;
        sb.writeBytes(QStringLiteral("QEP.DAT"), idFileOf(lines));
        QCOMPARE(readIdFile(QStringLiteral("QEP.DAT")).linesRead, read);

        // The result tells which file was read: 0 the school's own, even a short one; -1 the
        // sample in the start folder; -2 the installed sample; 1 when the start cannot go on.
        QCOMPARE(readStartUpIdFile(), 0);
        // Items past the end of a short file are empty, so the 149-line file leaves item 150 empty
        // and the empty file leaves item 1 empty too.
        QCOMPARE(qep().IdItems[1], lines >= 1 ? QStringLiteral("item1") : QString());
        QCOMPARE(qep().IdItems[150], lines >= 150 ? QStringLiteral("item150") : QString());
        QCOMPARE(sb.prompts.log.size() == 1, warned);
        if (warned) {
            QVERIFY(sb.prompts.log[0].text.contains(QStringLiteral("QEP.DAT")));
            // The warning gives the number of lines found, for example 149.
            QVERIFY(sb.prompts.log[0].text.contains(QString::number(lines)));
        }
        // The next rewrite holds exactly 150 lines.
        writeProgramIdFile();
        // Short files are filled up with empty lines, and a 160-line file loses its last ten.
        QCOMPARE(sb.readBytes(QStringLiteral("QEP.DAT")).count("\r\n"), 150);
    }

    void writesExactly150CrLfLines() {
        test::Sandbox sb;
        IdItemArray items;
        // The trailing blank is part of the value and must reach the file untrimmed.
        items[1] = QStringLiteral("Name with trailing blank ");
        items[150] = QStringLiteral("last");
        writeIdFile(QStringLiteral("qep.dat"), items);
        const QByteArray b = sb.readBytes(QStringLiteral("qep.dat"));
        // Item 2 was never set, so its line is just a CR LF straight after the first.
        QVERIFY(b.startsWith("Name with trailing blank \r\n\r\n"));
        QVERIFY(b.endsWith("\r\nlast\r\n"));
        QCOMPARE(b.count("\r\n"), 150);
        // Equal counts of LF and of CR LF show that no line ends in a bare LF.
        QCOMPARE(b.count('\n'), 150);
    }

    void lowerCaseNameReplacesTheSameFile() {
        test::Sandbox sb;
        sb.writeBytes(QStringLiteral("QEP.DAT"), idFileOf(150));
        IdItemArray items;
        items[1] = QStringLiteral("new");
        // The name differs from the existing file's in letter case alone. The writer has to find
        // QEP.DAT and replace its contents.
        writeIdFile(QStringLiteral("qep.dat"), items);
        // On a file system that tells case apart, a second file beside the first would leave two
        // versions of the school's items.
        QVERIFY(!QFile::exists(sb.path(QStringLiteral("qep.dat"))));
        QVERIFY(sb.readBytes(QStringLiteral("QEP.DAT")).startsWith("new\r\n"));
    }

    void missingOwnFileReadsSample() {
        test::Sandbox sb;
        sb.writeBytes(QStringLiteral("QEPDEMO.DAT"), idFileOf(150));
        QCOMPARE(readStartUpIdFile(), -1);
        // The current file name must follow to the sample, or later steps would still go by the
        // school's own file.
        QCOMPARE(qep().CurrentFileName, QStringLiteral("QEPDEMO.DAT"));
        QCOMPARE(qep().IdItems[2], QStringLiteral("item2"));
    }

    // The message names both ID files and the folders looked in.
    void noIdFileAnywhereEndsWithTheMissingFileMessage() {
        test::Sandbox sb;
        qep().OptionCode = QStringLiteral("open");
        // This folder is never created, so both the start folder and the installed data lack an ID
        // file.
        setInstalledDataFolder(sb.path(QStringLiteral("share/quillmere")));
        QCOMPARE(readStartUpIdFile(), 1);
        // The setting would outlive the sandbox and point later tests at a folder that is gone.
        setInstalledDataFolder({});
        QCOMPARE(sb.prompts.log.size(), 1);
        // The two folders are filled in by a single arg() call, which does not look for place
        // markers inside the inserted paths, so a percent sign in a folder name does no harm.
        QCOMPARE(sb.prompts.log[0].text,
                 QStringLiteral("The file QEPDEMO.DAT does not exist and is needed.  Please create it and reselect this routine.\r\n\r\n"
                                "The start folder %1 holds neither the school's ID file QEP.DAT nor the sample school's QEPDEMO.DAT, "
                                "and the QEPDEMO.DAT installed with the program is not in %2 either.  Start the program in the "
                                "school's folder (the folder that holds QEP.DAT), or install the program again.")
                     .arg(sb.path(), sb.path(QStringLiteral("share/quillmere"))));
        QCOMPARE(int(qep().ErrorVerdict), 99);
    }

    // Without QEP.DAT the start reads the sample's ID file of the start folder, else the one
    // installed with the program.
    void sampleIdFileOfTheStartFolderOrTheInstall_data() {
        QTest::addColumn<bool>("inStartFolder");
        QTest::addColumn<int>("read");
        QTest::addColumn<QString>("item1");
        QTest::newRow("the start folder's first") << true << -1 << "start folder";
        QTest::newRow("the installed one") << false << -2 << "installed";
    }
    void sampleIdFileOfTheStartFolderOrTheInstall() {
        QFETCH(bool, inStartFolder);
        QFETCH(int, read);
        QFETCH(QString, item1);
        test::Sandbox sb;
        // Item 1 carries a mark that tells the two sample files apart after reading; the other 149
        // items are alike.
        const auto ofSample = [](const QString& name) {
            return idFileOf(150, [&name](int n) { return n == 1 ? name : QStringLiteral("26"); });
        };
        // Written for both rows. In the first row the start folder's file therefore has a rival
        // and must win, with result -1 and not -2.
        sb.writeBytes(QStringLiteral("share/quillmere/QEPDEMO.DAT"), ofSample(QStringLiteral("installed")));
        if (inStartFolder)
            sb.writeBytes(QStringLiteral("QEPDEMO.DAT"), ofSample(QStringLiteral("start folder")));
        setInstalledDataFolder(sb.path(QStringLiteral("share/quillmere")));
        qep().StartFolder = sb.path();
        QCOMPARE(readStartUpIdFile(), read);
        setInstalledDataFolder({});
        QCOMPARE(qep().IdItems[1], item1);
        // The name is the same for both samples, so just the result and item 1 show which was
        // taken.
        QCOMPARE(qep().IdFileName, QStringLiteral("QEPDEMO.DAT"));
    }

    // A new school's own items, from the sample's: none of the sample's people, titles,
    // numbers or folders; the rest as the sample has it.
    void newSchoolItemsFromTheSample_data() {
        QTest::addColumn<QString>("programFolder");
        QTest::addColumn<QString>("documents");
        // With no program folder the documents folder is the relative "docs\".
        QTest::newRow("no program folder stored") << "" << "docs\\";
        // "docs\" is added straight after the folder, which brings its own closing backslash.
        QTest::newRow("a program folder") << "/srv/school\\" << "/srv/school\\docs\\";
    }
    void newSchoolItemsFromTheSample() {
        QFETCH(QString, programFolder);
        QFETCH(QString, documents);
        test::Sandbox sb;
        sample::writeSampleIdFile(sb.path(QStringLiteral("QEPDEMO.DAT")));
        const IdItemArray sample = readIdFile(QStringLiteral("QEPDEMO.DAT")).items;
        // makeNewSchoolItems() changes the array in place, so the sample is kept apart for the
        // comparison below.
        IdItemArray items = sample;
        makeNewSchoolItems(items, QStringLiteral("E"), programFolder);
        // Maps an item's number to the text expected after the change; an item not in the map must
        // equal the sample's. Item 41 takes the "E" passed in, and 83 and 86 the documents folder.
        QMap<int, QString> changed{{1, QStringLiteral("My School")}, {41, QStringLiteral("E")}, {83, documents}, {86, documents}};
        for (int n : {37, 38, 53, 55})
            changed[n] = programFolder;
        for (int n : {2, 7, 8, 11, 12, 13, 14, 15, 16, 17, 18, 19, 42, 43, 60, 63, 64}) {
            // The sample must hold something in each item that is to be emptied; otherwise an
            // empty result would prove nothing.
            QVERIFY2(!sample[size_t(n)].isEmpty(), qPrintable(QString::number(n)));
            changed[n] = QString();
        }
        for (int n = 1; n <= kIdItemCount; ++n) {
            QCOMPARE(items[size_t(n)], changed.value(n, sample[size_t(n)]));
            // Catches the sample's folder name left inside a longer path, in whatever letter case.
            QVERIFY2(!items[size_t(n)].contains(sample::kDataFolderName, Qt::CaseInsensitive), qPrintable(QString::number(n)));
        }
    }

    // The program folder the settings keep is the last ID file's this user saved, maybe another
    // school's: a new school takes it only where it is its own folder or a folder inside it.
    void newSchoolFolderFromTheSetting_data() {
        QTest::addColumn<QString>("stored"); // "<school>" and "<other>" stand for the two folders
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("refusedBecause"); // empty: taken
        QTest::newRow("none stored") << "" << "" << "";
        // A leading blank means that nothing is stored, so the folder behind it is neither taken
        // nor refused.
        QTest::newRow("unset: begins with a blank") << " <other>\\" << "" << "";
        QTest::newRow("the school's own folder") << "<school>\\" << "<school>\\" << "";
        QTest::newRow("a folder inside it") << "<school>/data\\" << "<school>/data\\" << "";
        // A relative folder is looked up from the school's folder, not from the current one.
        QTest::newRow("inside, relative") << "data\\" << "data\\" << "";
        QTest::newRow("inside, in another letter case") << "DATA\\" << "DATA\\" << "";
        // Blanks at the end are cut off before the folder is taken, unlike the leading blank
        // above, which unsets the entry.
        QTest::newRow("inside, with blanks around") << "<school>\\data\\  " << "<school>\\data\\" << "";
        QTest::newRow("another school's") << "<other>\\" << "" << "is neither this school's folder nor a folder inside it";
        // "school2" begins with the same letters as "school", so comparing the paths as plain text
        // would wrongly count it as inside.
        QTest::newRow("a folder beside it, its name begun alike") << "<school>2\\" << "" << "is neither";
        QTest::newRow("out of it, relative") << "..\\other\\" << "" << "is neither";
        // The link lies inside the school's folder but leads to the other school's, and the place
        // it leads to decides.
        QTest::newRow("inside through a link to another") << "link\\" << "" << "is neither";
        QTest::newRow("inside, not there") << "<school>/nowhere\\" << "" << "does not exist";
    }
    void newSchoolFolderFromTheSetting() {
        QFETCH(QString, stored);
        QFETCH(QString, item);
        QFETCH(QString, refusedBecause);
        test::Sandbox sb;
        const QString school = sb.path(QStringLiteral("school"));
        const QString other = sb.path(QStringLiteral("other"));
        // Making "data" also makes the school's folder, which has to exist before the link can be
        // put in it.
        for (const QString& f : {school + QStringLiteral("/data"), school + QStringLiteral("2"), other})
            QVERIFY(QDir().mkpath(f));
        QVERIFY(QFile::link(other, school + QStringLiteral("/link")));
        // The data rows are built before the sandbox exists, so its paths are put in here. The
        // text is taken by value, leaving the caller's string unchanged.
        const auto named = [&](QString t) { return t.replace(QStringLiteral("<school>"), school).replace(QStringLiteral("<other>"), other); };
        const NewSchoolFolder got = newSchoolFolder(named(stored), school);
        QCOMPARE(got.item, named(item));
        // An empty reason covers two cases: the folder was taken, or none was stored. The item
        // tells them apart.
        if (refusedBecause.isEmpty()) {
            QCOMPARE(got.refused, QString());
        } else {
            QVERIFY2(got.refused.contains(refusedBecause), qPrintable(got.refused));
            // It names the folder it did not take, and the school's own.
            QVERIFY2(got.refused.contains(named(stored).trimmed()), qPrintable(got.refused));
            QVERIFY2(got.refused.contains(school), qPrintable(got.refused));
        }
    }

    void examLabels_data() {
        QTest::addColumn<QString>("item84");
        QTest::addColumn<QString>("item85");
        QTest::addColumn<QString>("want84");
        QTest::addColumn<QString>("want85");
        // Item 84 stays only when it is exactly "MTE". Item 85 counts as "FE" when it begins with
        // those two capitals. The results are three characters wide, so "FE" gets a blank.
        QTest::newRow("exact") << "MTE" << "FE" << "MTE" << "FE ";
        QTest::newRow("lower case") << "mte" << "fe" << "SE " << "RE ";
        // "MTE " with its blank is no exact match and falls back to "SE ", while "FEX" passes on
        // its first two letters and becomes "FE ".
        QTest::newRow("trailing blank") << "MTE " << "FEX" << "SE " << "FE ";
        QTest::newRow("empty") << "" << "" << "SE " << "RE ";
        // One letter is too short to match "FE", and reading it must not run past its end.
        QTest::newRow("single F") << "SE" << "F" << "SE " << "RE ";
    }
    void examLabels() {
        QFETCH(QString, item84);
        QFETCH(QString, item85);
        QFETCH(QString, want84);
        QFETCH(QString, want85);
        IdItemArray items;
        items[84] = item84;
        items[85] = item85;
        normaliseExamLabels(items);
        QCOMPARE(items[84], want84);
        QCOMPARE(items[85], want85);
    }

    void yearRules_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("by80");
        QTest::newRow("98") << "98" << "1998" << 1998;
        QTest::newRow("05") << "05" << "2005" << 2005;
        // The last code that the caption places in 20xx; with 71 it turns to 19xx.
        QTest::newRow("70") << "70" << "2070" << 2070;
        // The two rules part here: the caption says 1971, but fullYearBy80() still gives 2071. At
        // 81 both say 1981.
        QTest::newRow("71") << "71" << "1971" << 2071;
        QTest::newRow("81") << "81" << "1981" << 1981;
        // The caption joins the code on as text, while the number rule counts letters as 0 and
        // gives 2000.
        QTest::newRow("letters") << "ab" << "20ab" << 2000;
        // Numbers no integer holds, from a damaged item: no conversion out of range.
        QTest::newRow("9e94") << "9e94" << "199e94" << 1900 + 32767;
        QTest::newRow("-9e94") << "-9e94" << "20-9e94" << 2000 - 32768;
    }
    void yearRules() {
        QFETCH(QString, code);
        QFETCH(QString, caption);
        QFETCH(int, by80);
        QCOMPARE(yearCaption(code), caption);
        QCOMPARE(fullYearBy80(code), by80);
    }

    void itemsThatFilesAreNamedBy_data() {
        QTest::addColumn<int>("item");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("problem"); // empty: none
        QTest::newRow("good year") << 3 << "98" << "";
        QTest::newRow("one digit") << 3 << "9" << "Item 3 (School Year 1) of QEP.DAT is \"9\", which is not a year code of two digits.";
        QTest::newRow("blank") << 4 << "" << "Item 4 (School Year 2) of QEP.DAT is \"\", which is not a year code of two digits.";
        QTest::newRow("trailing blank") << 46 << "98 " << "Item 46 (Year 1) of QEP.DAT is \"98 \", which is not a year code of two digits.";
        // "9e" begins like a number, but both characters must be digits.
        QTest::newRow("letters") << 9 << "9e" << "Item 9 (Alumni Year) of QEP.DAT is \"9e\", which is not a year code of two digits.";
        // The zero character is shown as a question mark, so the message stays readable and is not
        // cut short.
        QTest::newRow("control character") << 47 << QStringLiteral("9") + QChar(0)
                                           << "Item 47 (Year 2) of QEP.DAT is \"9?\", which is not a year code of two digits.";
        QTest::newRow("data folder here") << 38 << "data\\" << "";
        QTest::newRow("data folder in any case") << 38 << "DATA\\" << "";
        // An empty data path means the current folder, so there is no folder name to check.
        QTest::newRow("current folder") << 38 << "" << "";
        QTest::newRow("missing data folder") << 38 << "..\\nowhere\\"
                                             << "Item 38 (Data Path) of QEP.DAT names the folder \"..\\nowhere\\\", which does not exist.";
        // This text leaves the folder name out and differs from the one for a folder that doesn't
        // exist.
        QTest::newRow("nul in data folder") << 38 << QStringLiteral("data") + QChar(0) + QStringLiteral("\\")
                                            << "Item 38 (Data Path) of QEP.DAT holds a character that cannot be part of a folder name.";
    }
    void itemsThatFilesAreNamedBy() {
        QFETCH(int, item);
        QFETCH(QString, value);
        QFETCH(QString, problem);
        test::Sandbox sb;
        QVERIFY(QDir().mkpath(sb.path(QStringLiteral("data"))));
        IdItemArray items;
        // The five year items get a good code first, as an empty one is a problem of its own. The
        // row's value then replaces one item, so at most that item can be reported.
        for (int n : {3, 4, 9, 46, 47})
            items[size_t(n)] = QStringLiteral("26");
        items[size_t(item)] = value;
        QCOMPARE(idItemProblems(items, QStringLiteral("QEP.DAT"), sb.path()), problem.isEmpty() ? QStringList{} : QStringList{problem});
    }

    void startUpWarnsNamingTheItems() {
        test::Sandbox sb;
        // Items 3 and 38 are wrong. The other year items hold "27", so exactly two problems
        // remain.
        sb.writeBytes(QStringLiteral("QEP.DAT"), idFileOf(150, [](int n) {
            if (n == 3)
                return QStringLiteral("7");
            if (n == 38)
                return QStringLiteral("gone\\");
            return n == 4 || n == 9 || n == 46 || n == 47 ? QStringLiteral("27") : QString();
        }));
        QCOMPARE(readStartUpIdFile(), 0);
        // Reading does not judge the items; the warning comes only from the separate call that
        // follows.
        QVERIFY(sb.prompts.log.isEmpty());
        // Returns the number of problems, here 2, but shows them together in one prompt, in item
        // order.
        QCOMPARE(warnAboutIdItems(), 2);
        QCOMPARE(sb.prompts.log.size(), 1);
        QCOMPARE(sb.prompts.log[0].title, QStringLiteral("QEP - Warning"));
        QVERIFY(sb.prompts.log[0].text.startsWith(QStringLiteral("Item 3 (School Year 1) of QEP.DAT is \"7\"")));
        QVERIFY(sb.prompts.log[0].text.contains(QStringLiteral("Item 38 (Data Path) of QEP.DAT names the folder \"gone\\\"")));
    }

    void idFileThatIsAFolderIsNamed() {
        test::Sandbox sb;
        QVERIFY(QDir().mkpath(sb.path(QStringLiteral("QEP.DAT"))));
        // A readable sample is at hand, so a result of 1 shows that the start stopped instead of
        // falling back to it.
        sb.writeBytes(QStringLiteral("QEPDEMO.DAT"), idFileOf(150));
        QCOMPARE(readStartUpIdFile(), 1); // not the sample school in its place
        QCOMPARE(sb.prompts.log.size(), 1);
        QVERIFY2(sb.prompts.log[0].text.contains(QStringLiteral("QEP.DAT is a folder")), qPrintable(sb.prompts.log[0].text));
    }

    void yearCodeOfPads() {
        // Takes the first two characters, not the last two: "1998" gives "19". Shorter text is
        // filled up with blanks to two.
        QCOMPARE(yearCodeOf(QStringLiteral("1998")), QStringLiteral("19"));
        QCOMPARE(yearCodeOf(QStringLiteral("9")), QStringLiteral("9 "));
        QCOMPARE(yearCodeOf(QString()), QStringLiteral("  "));
    }

    void programPathAtStartUp_data() {
        QTest::addColumn<QString>("item37");
        QTest::addColumn<QString>("path");
        // Without item 37 the start folder is used, with a separator added.
        QTest::newRow("empty") << "" << "/school/";
        QTest::newRow("named") << "/opt/qep" << "/opt/qep/";
        // A path that already ends in a backslash gets no second separator.
        QTest::newRow("ends with separator") << "C:\\DIR\\" << "C:\\DIR\\";
        // As with the stored folder above, a leading blank makes the item count as unset, so the
        // start folder is used.
        QTest::newRow("leading blank ignored") << " C:\\DIR" << "/school/";
    }
    void programPathAtStartUp() {
        QFETCH(QString, item37);
        QFETCH(QString, path);
        QCOMPARE(startUpProgramPath(QStringLiteral("/school"), item37), path);
    }
};

QTEST_MAIN(TestIdFile)
#include "tst_id_file.moc"
