// The permanent records' files: class-year keys and student codes, the names they give, the
// record layout and count, the individual record's template and its placing rule, the line-drawing
// table the grids show the boxes with, and the explanatory text's format.
#include "base/line_draw.h"
#include "base/record_file.h"
#include "records/data/permanent_explanatory_text.h"
#include "records/data/permanent_individual_record.h"
#include "records/data/permanent_record.h"
#include "test_support.h"
#include <QDir>

using namespace qm;

class TestPermanentRecords : public QObject {
    Q_OBJECT
private slots:
    // The 8 characters are the key (school letter and class), two letters of the surname, two of
    // the first name and the initial: S97 + SM + JO + A. A missing initial stays as a blank in the
    // code and falls away in the file name.
    void codesOfStudents_data() {
        QTest::addColumn<QString>("school");
        QTest::addColumn<QString>("cls");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("file");
        QTest::newRow("initial") << "SM" << "97" << "SMITH, JOHN A" << "S97SMJOA" << "SMJOA.S97";
        QTest::newRow("no initial") << "SM" << "97" << "JONES, MARY" << "S97JOMA " << "JOMA.S97";
        // A point among the characters taken becomes an underscore, in the key as well, where "9."
        // gives S9_. The point after a final initial is not among them and leaves no trace. Blanks
        // in the key turn into ~.
        QTest::newRow("point in the letters") << "SM" << "97" << "O.BRIEN, PAT J" << "S97O_PAJ" << "O_PAJ.S97";
        QTest::newRow("point elsewhere") << "SM" << "97" << "SMITH, JOHN A." << "S97SMJOA" << "SMJOA.S97";
        QTest::newRow("blank class") << "S" << "  " << "SMITH, JOHN A" << "S~~SMJOA" << "SMJOA.S~~";
        QTest::newRow("class 9 blank") << "S" << "9 " << "SMITH, JOHN A" << "S9~SMJOA" << "SMJOA.S9~";
        QTest::newRow("class 9 point") << "S" << "9." << "SMITH, JOHN A" << "S9_SMJOA" << "SMJOA.S9_";
        // With no comma the first-name letters are taken from the second character on, so MADONNA
        // gives MA and then AD.
        QTest::newRow("no comma") << "SM" << "97" << "MADONNA" << "S97MAAD " << "MAAD.S97";
        // The K is character 13 and the name fills all 30 with no further blank; the initial then
        // comes out as the A at character 29.
        QTest::newRow("no blank after the first name")
            << "SM" << "97" << "ABCDEFGHIJ, KLMNOPQRSTUVWXYZAB" << "S97ABKLA" << "ABKLA.S97";
        // The name has 4 + 25 = 29 characters, so in a field of 30 the blank after the first name
        // is the last character and no initial can follow it; a star takes its place. unsafeCodes
        // shows that such a code is not usable.
        QTest::newRow("first name ends at 29")
            << "SM" << "97" << QStringLiteral("AB, ") + QString(25, u'C') << "S97ABCC*" << "ABCC*.S97";
        QTest::newRow("no school code") << "" << "30" << "Larkin, Mira" << "~30LaMi " << "LaMi.~30";
    }
    void codesOfStudents() {
        QFETCH(QString, school);
        QFETCH(QString, cls);
        QFETCH(QString, name);
        QFETCH(QString, base);
        QFETCH(QString, file);
        const QString code = PermanentRecordCode::baseCode(school, cls, name);
        QCOMPARE(code, base);
        QCOMPARE(ClassYearKey::fromStudent(school, cls), base.left(3));
        // An empty suffix still fills the code to 9 characters, the width of the record's code
        // field. fileName() turns the first three into the extension and the rest, without
        // trailing blanks, into the name.
        const QString stored = PermanentRecordCode::withSuffix(code, QString());
        QCOMPARE(stored.size(), 9);
        QCOMPARE(PermanentRecordCode::fileName(stored), file);
    }

    // A code with an initial takes the character as its ninth. The path uses the key twice, as
    // folder and as extension, and drops the blank that is left at the end.
    void distinguishingCharacter() {
        QCOMPARE(PermanentRecordCode::withSuffix(QStringLiteral("S97SMJOA"), QStringLiteral("1")), QStringLiteral("S97SMJOA1"));
        // Without an initial the character becomes the code's eighth.
        const QString code = PermanentRecordCode::withSuffix(QStringLiteral("S97JOMA "), QStringLiteral("^"));
        QCOMPARE(code, QStringLiteral("S97JOMA^ "));
        QCOMPARE(PermanentRecordCode::storedPath(QStringLiteral("data\\"), code), QStringLiteral("data\\S97\\JOMA^.S97"));
    }

    // Of these two-digit years 80 is the last that falls in the 2000s and 81 the first in the
    // 1900s, so the two rows hold both sides of the break.
    void chooserYears_data() {
        QTest::addColumn<QString>("yearCode");
        QTest::addColumn<int>("year");
        QTest::newRow("80") << "80" << 2080;
        QTest::newRow("81") << "81" << 1981;
        QTest::newRow("98") << "98" << 1998;
        QTest::newRow("05") << "05" << 2005;
    }
    void chooserYears() {
        QFETCH(QString, yearCode);
        QFETCH(int, year);
        QCOMPARE(ClassYearKey::defaultYear(yearCode), year);
    }

    // Only the last two digits of a chosen year go into the key. fromYear and fromStudent must
    // agree, or a year picked in the chooser would open another folder than the student's own.
    void keyOfAChosenYear() {
        QCOMPARE(ClassYearKey::fromYear(QStringLiteral("SM"), QStringLiteral("1997")), QStringLiteral("S97"));
        // A school code beginning with a blank names the same folder both ways.
        QCOMPARE(ClassYearKey::fromYear(QStringLiteral(" X"), QStringLiteral("2030")), QStringLiteral("~30"));
        QCOMPARE(ClassYearKey::fromStudent(QStringLiteral(" X"), QStringLiteral("30")), QStringLiteral("~30"));
    }

    // The code becomes a folder name and a file name, so a separator, a colon, a star or two
    // points in it could name some other place or no valid file. An apostrophe or an inner blank
    // is allowed in both.
    void unsafeCodes_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("usable");
        QTest::newRow("plain") << "S97SMJOA1" << true;
        QTest::newRow("apostrophe") << "H30O'AMK " << true;
        QTest::newRow("blank inside") << "H30O AMK " << true;
        QTest::newRow("separator") << "S97SM/OA " << false;
        QTest::newRow("backslash") << "S97SM\\OA " << false;
        QTest::newRow("parent folder") << "S97..   " << false;
        QTest::newRow("key with a separator") << "../SMJOA1" << false;
        QTest::newRow("colon") << "S:7SMJOA " << false;
        QTest::newRow("star") << "S97ABCC* " << false;
        QTest::newRow("no student part") << "S97      " << false;
        QTest::newRow("blank") << "         " << false;
        QTest::newRow("control character") << QStringLiteral("S97SM\tOA ") << false;
    }
    void unsafeCodes() {
        QFETCH(QString, code);
        QFETCH(bool, usable);
        QCOMPARE(PermanentRecordCode::isUsable(code), usable);
        if (usable)
            QVERIFY(staysInsideDataFolder(QStringLiteral("data\\"), PermanentRecordCode::storedPath(QStringLiteral("data\\"), code)));
    }

    void recordLayout() {
        // Offset and width of every field as the transcript printout and rank in class read them.
        const int fields[48][2] = {{0, 9},    {9, 30},   {39, 30},  {69, 15},  {84, 2},   {86, 5},   {91, 12},  {103, 1},
                                   {104, 8},  {112, 30}, {142, 11}, {153, 30}, {183, 20}, {203, 8},  {211, 30}, {241, 8},
                                   {249, 30}, {279, 8},  {287, 1},  {288, 7},  {295, 3},  {298, 3},  {301, 7},  {308, 3},
                                   {311, 3},  {314, 8},  {322, 5},  {327, 8},  {335, 5},  {340, 8},  {348, 5},  {353, 8},
                                   {361, 5},  {366, 8},  {374, 5},  {379, 8},  {387, 5},  {392, 2},  {394, 1},  {395, 1},
                                   {396, 1},  {397, 1},  {398, 1},  {399, 1},  {400, 1},  {401, 1},  {402, 30}, {432, 8}};
        // The fields join without a gap: each offset is the one before plus its width, as 39 + 30
        // = 69. The last ends at 432 + 8 = 440, so changing one width shifts every later field.
        for (int i = 0; i < 48; ++i) {
            QCOMPARE(PermanentRecord::offset(i), fields[i][0]);
            QCOMPARE(PermanentRecord::width(i), fields[i][1]);
        }
        QCOMPARE(PermanentRecord::label(PermanentRecord::DescriptionYear), QStringLiteral("Studen Description Yr."));
        QCOMPARE(PermanentRecord::label(PermanentRecord::CollegeDate), QStringLiteral("Date Entered College"));
    }

    void recordIsWrittenByteExact() {
        test::Sandbox sb;
        PermanentRecordFile f;
        f.open(QString(), QStringLiteral("S97"));
        QVERIFY(QDir(sb.path(QStringLiteral("S97"))).exists());
        PermanentRecord r;
        r.setText(PermanentRecord::Code, QStringLiteral("S97SMJOA"));
        r.setText(PermanentRecord::Name, QStringLiteral("Smith, John A"));
        r.setText(PermanentRecord::Phone, QStringLiteral("5185550142"));
        // The flag true fills the group at 301, 308 and 311; the group of the same widths at 288,
        // 295 and 298 stays blank in the expected bytes.
        r.setClassStanding(true, QStringLiteral("91.25"), QStringLiteral("4"), QStringLiteral("212"));
        r.setText(PermanentRecord::Consideration, QStringLiteral("5"));
        r.setText(PermanentRecord::CollegeDate, QStringLiteral("09/01/98"));
        // Record 1 is written blank, so record 2 has to land at byte (2 - 1) * 512.
        f.write(1, PermanentRecord());
        f.write(2, r);
        f.close();
        QByteArray expected(1024, ' ');
        // Each call takes out as many bytes as it puts in, so the expected data keeps its 1024
        // bytes and every later offset stays right.
        auto put = [&](int at, const char* s) { expected.replace(512 + at, int(qstrlen(s)), s); };
        put(0, "S97SMJOA");
        put(9, "Smith, John A");
        put(91, "5185550142");
        put(301, "91.25");
        put(308, "4");
        put(311, "212");
        put(401, "5");
        put(432, "09/01/98");
        QCOMPARE(sb.readBytes(QStringLiteral("S97/PERMREC.S97")), expected);
    }

    // The count is the length divided by 512, rounded, with exact halves going to the even number:
    // 768 is 1.5 and gives 2, 1280 is 2.5 and gives 2 as well, while 1281 is just past the half
    // and gives 3.
    void recordCountRounds_data() {
        QTest::addColumn<qint64>("length");
        QTest::addColumn<int>("count");
        QTest::newRow("empty") << qint64(0) << 0;
        QTest::newRow("half a record") << qint64(256) << 0;
        QTest::newRow("most of one") << qint64(300) << 1;
        QTest::newRow("one") << qint64(512) << 1;
        QTest::newRow("one and a half") << qint64(768) << 2;
        QTest::newRow("two and a half") << qint64(1280) << 2;
        QTest::newRow("past two and a half") << qint64(1281) << 3;
    }
    void recordCountRounds() {
        QFETCH(qint64, length);
        QFETCH(int, count);
        QCOMPARE(PermanentRecordFile::recordCount(length), count);
    }

    // The file is 512 + 300 = 812 bytes, about 1.59 records, and counts as 2. The last record
    // lacks 212 bytes, and they must read as blanks.
    void shortLastRecordReadsWithBlanks() {
        test::Sandbox sb;
        QByteArray bytes(512, 'a');
        bytes += "S97BRAD  Bradley, Ada";
        bytes += QByteArray(300 - 21, 'b');
        sb.writeBytes(QStringLiteral("S97/permrec.s97"), bytes); // any letter case is found
        PermanentRecordFile f;
        f.open(QString(), QStringLiteral("S97"));
        QCOMPARE(f.count(), 2);
        const PermanentRecord r = f.read(2);
        // Code and name take 9 + 12 = 21 bytes, so the 30-byte name field runs on into 18 of the
        // b's that follow.
        QCOMPARE(r.name(), QStringLiteral("Bradley, Ada") + QString(18, u'b'));
        QCOMPARE(r.raw().mid(300), QByteArray(212, ' '));
        QCOMPARE(f.findByName(QStringLiteral("Bradley, Ada") + QString(18, u'b')), 2);
    }

    // The key goes into both the folder and the file name, so "../" would lead out of the data
    // folder. open() has to throw and leave no such file behind; reaching QFAIL means that it did
    // not throw.
    void unsafeKeyIsRefused() {
        test::Sandbox sb;
        PermanentRecordFile f;
        try {
            f.open(QString(), QStringLiteral("../"));
            QFAIL("opened");
        } catch (const QepError& e) {
            QCOMPARE(e.number(), 52);
        }
        QVERIFY(!QFileInfo::exists(sb.path(QStringLiteral("PERMREC.../"))));
    }

    void templateOfANewRecord() {
        test::Sandbox sb;
        const QString path = sb.path(QStringLiteral("SMJOA.S97"));
        IndividualRecordFile::fromTemplate(QStringLiteral("Smith, John A"), QStringLiteral("Mr. & Mrs. John Smith")).write(path);
        QFile expected(test::fixturePath(QStringLiteral("records/fixtures/permanent/template_smith.txt")));
        // Opened without the Text flag, so the line ends are compared as stored bytes.
        QVERIFY(expected.open(QIODevice::ReadOnly));
        QCOMPARE(sb.readBytes(QStringLiteral("SMJOA.S97")), expected.readAll());
        const IndividualRecordFile f = IndividualRecordFile::read(path);
        QCOMPARE(f.lineCount(), 52);
        QCOMPARE(f.identityName(), QByteArray("Smith, John A").leftJustified(30));
        QCOMPARE(f.identityParent(), QByteArray("Mr. & Mrs. John Smith").leftJustified(30));
        for (int year = 1; year <= 4; ++year)
            QVERIFY(f.hasRoomForBox(year));
    }

    // The column counts from 1, and the text is cut to the width and to what is left of the line.
    // In the first row the width is 5 but only XYZ is written: the width is a limit, and the f and
    // g inside it are not blanked.
    void placeNeverLengthens_data() {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<int>("column");
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("width");
        QTest::addColumn<QByteArray>("result");
        QTest::newRow("inside") << QByteArray("abcdefgh") << 3 << QByteArray("XYZ") << 5 << QByteArray("abXYZfgh");
        QTest::newRow("cut by width") << QByteArray("abcdefgh") << 3 << QByteArray("XYZ") << 2 << QByteArray("abXYefgh");
        QTest::newRow("cut by the line's end") << QByteArray("abcdefgh") << 7 << QByteArray("XYZ") << 5 << QByteArray("abcdefXY");
        QTest::newRow("past the end") << QByteArray("abc") << 5 << QByteArray("XYZ") << 3 << QByteArray("abc");
        QTest::newRow("empty line") << QByteArray() << 1 << QByteArray("XYZ") << 3 << QByteArray();
    }
    void placeNeverLengthens() {
        QFETCH(QByteArray, line);
        QFETCH(int, column);
        QFETCH(QByteArray, text);
        QFETCH(int, width);
        QFETCH(QByteArray, result);
        IndividualRecordFile::place(line, column, text, width);
        QCOMPARE(line, result);
    }

    void linesStayBytes() {
        // Windows-1252 text, code page 437 box bytes, a bare LF and no final line end.
        static const char raw[] = "G12 \xba Zo\xeb \xc4\xc4\xb7\r\nN01 note\nX";
        const QByteArray stored(raw, sizeof raw - 1);
        const IndividualRecordFile f = IndividualRecordFile::fromBytes(stored);
        QCOMPARE(f.lineCount(), 3);
        QCOMPARE(f.line(1), QByteArray("G12 \xba Zo\xeb \xc4\xc4\xb7"));
        // Reading accepts CRLF, a bare LF and a last line without an end; writing puts CRLF after
        // each line. Such a file does not come back byte for byte, though the bytes inside its
        // lines do.
        QCOMPARE(f.toBytes(), QByteArray("G12 \xba Zo\xeb \xc4\xc4\xb7\r\nN01 note\r\nX\r\n"));
    }

    void lineDrawTable_data() {
        QTest::addColumn<int>("byte");
        QTest::addColumn<QString>("drawn");
        const struct {
            int b;
            const char16_t* c;
        } rows[] = {{0xDA, u"┌"}, {0xBF, u"┐"}, {0xC0, u"└"}, {0xD9, u"┘"}, {0xC4, u"─"}, {0xB3, u"│"}, {0xC2, u"┬"},
                    {0xC1, u"┴"}, {0xC3, u"├"}, {0xB4, u"┤"}, {0xC5, u"┼"}, {0xBA, u"║"}, {0xCD, u"═"}, {0xBB, u"╗"},
                    {0xC8, u"╚"}, {0xBC, u"╝"}, {0xC9, u"╔"}, {0xB6, u"╢"}, {0xD6, u"╓"}, {0xD7, u"╫"}, {0xB0, u"░"},
                    {0xDB, u"█"}, {0x82, u"é"}, {0xE1, u"ß"}, {0xF8, u"°"}};
        for (const auto& r : rows)
            QTest::newRow(qPrintable(QString::number(r.b, 16))) << r.b << QString::fromUtf16(r.c);
    }
    void lineDrawTable() {
        QFETCH(int, byte);
        QFETCH(QString, drawn);
        QCOMPARE(cp437Char(static_cast<unsigned char>(byte)), drawn.at(0));
        // Checked in both directions, since a box shown in the grid has to return to the bytes it
        // was read from.
        QCOMPARE(cp437Byte(drawn.at(0)), byte);
    }

    void shownLinesConvertBack() {
        QByteArray all;
        // No two of the 256 bytes may show as the same text, or the way back would lose one of
        // them.
        for (int b = 0; b < 256; ++b)
            all.append(char(b));
        const QString shown = fromLineDrawBytes(all);
        QCOMPARE(toLineDrawBytes(shown), all);
        // Box bytes show as lines; the text around them stays Windows-1252.
        QCOMPARE(fromLineDrawBytes(QByteArray("\xba Zo\xeb \x80 \xd6\xc4", 10)), QStringLiteral("║ Zoë € ╓─"));
    }

    void explanatoryTextFormat() {
        test::Sandbox sb;
        QStringList lines(25, QString());
        lines[0] = QStringLiteral("Grades are given in percent.");
        lines[2] = QStringLiteral("  Indented line");
        lines[5] = QString(55, u' ') + QStringLiteral("signed"); // text only past column 52
        // The count runs to the last line with text, so the blank lines between are written too.
        // Each line is fitted to 70 characters, and with CRLF that makes 72 bytes, 6 * 72 = 432 in
        // all.
        QCOMPARE(ExplanatoryTextFile::lineCount(lines), 6);
        ExplanatoryTextFile::write(QString(), QStringLiteral("S97"), lines, ExplanatoryTextFile::lineCount(lines));
        QByteArray expected;
        for (int i = 0; i < 6; ++i)
            expected += ExplanatoryTextFile::fitLine(lines[i]).toLatin1() + "\r\n";
        QCOMPARE(sb.readBytes(QStringLiteral("S97/PERMRECT.S97")), expected);
        QCOMPARE(expected.size(), 6 * 72);
        const QStringList back = ExplanatoryTextFile::read(QStringLiteral("S97\\PERMRECT.S97"));
        QCOMPARE(back.size(), 25);
        QCOMPARE(back[2], ExplanatoryTextFile::fitLine(QStringLiteral("  Indented line")));
        QCOMPARE(back[24], QString(70, u' '));

        // An empty text is one line of 70 blanks; a file of more than 25 long lines reads 25 cut to 70.
        ExplanatoryTextFile::write(QString(), QStringLiteral("S97"), QStringList(25, QString()), 1);
        QCOMPARE(sb.readBytes(QStringLiteral("S97/PERMRECT.S97")), QByteArray(70, ' ') + "\r\n");
        QByteArray longFile;
        for (int i = 0; i < 30; ++i)
            longFile += QByteArray(80, char('a' + i % 26)) + "\n";
        sb.writeBytes(QStringLiteral("S98/PERMRECT.S98"), longFile);
        const QStringList read = ExplanatoryTextFile::read(QStringLiteral("S98\\PERMRECT.S98"));
        QCOMPARE(read.size(), 25);
        QCOMPARE(read[24], QString(70, u'y'));
    }
};

// The class is declared in a .cpp, so its meta-object code comes in through the .moc include,
// which has to stand after the class.
QTEST_MAIN(TestPermanentRecords)
#include "tst_permanent_records.moc"
