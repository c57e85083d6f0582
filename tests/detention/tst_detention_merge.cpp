// The add-entries save: the merge by homeroom and student and the consolidation, as a table
// over a small roster; then the save on files, byte for byte, and its refusal without a roster.
#include "base/record_file.h"
#include "base/text_file.h"
#include "detention/data/detention_entry.h"
#include "detention/data/detention_save.h"
#include "students/data/report_card_record.h"
#include "test_support.h"

using namespace qm;
using namespace qm::test;

namespace {
// Students 1..7: 1 and 4 in 7A, 2 in 6B, 3 a free record, 5 an unwritten homeroom, 6 and 7 in 8C.
QVector<DetentionRosterEntry> mergeRoster() {
    // Built by count because a plain literal would end at its first NUL. It differs from the three
    // blanks that the free record has as its homeroom.
    const QString nul3 = QString(3, QChar(0));
    // Student numbers are places in this list, counted from 1. Homerooms sort as 6B, 7A, 8C, so
    // student 2 comes before 1 and 4, with 6 and 7 last; the expected results rest on this order.
    return {{"Abbot, Ann", "7A "}, {"Baker, Ben", "6B "}, {"", "   "}, {"Cole, Cara", "7A "},
            {"Dunn, Dale", nul3}, {"Eng, Eve", "8C "}, {"Fay, Finn", "8C "}};
}

QVector<QStringList> entries(const QStringList& lines) {
    QVector<QStringList> out;
    // The split keeps empty parts, so "4,R,60,,1," gives six fields, with an empty text and an
    // empty date.
    for (const QString& l : lines)
        out << fitFields(l.split(u','));
    return out;
}

// "student/offense/minutes" of each line, for a readable comparison.
QStringList brief(const QStringList& lines) {
    QStringList out;
    for (const QString& l : lines) {
        // The first three items are taken by index without a check, so a line needs at least
        // three. The other fields and the padding play no part in this comparison.
        const QStringList f = l.split(u',');
        out << f[0].trimmed() + u'/' + f[1].trimmed() + u'/' + f[2].trimmed();
    }
    return out;
}

QStringList repeated(const QString& line, int n) {
    QStringList out;
    for (int i = 0; i < n; ++i)
        out << line;
    return out;
}

void writeRoster(const QString& path, const QVector<DetentionRosterEntry>& roster) {
    RecordFile f(path, ReportCardRecord::kLength);
    // The free student is written too, with blank fields, so the students after it keep their
    // record numbers. Records count from 1 and the list from 0, hence the added 1 in the write.
    for (int i = 0; i < roster.size(); ++i) {
        ReportCardRecord r;
        r.setName(roster[i].name);
        r.setHomeroom(roster[i].homeroom);
        f.write(i + 1, r.raw());
    }
}
} // namespace

// Runs mergeAndConsolidate on lists in memory for the ordering and folding rules, then
// SaveAddedEntries on sandbox files for the bytes written. Both use the same seven students, as a
// list for the first and as a STUDENT.L26 file for the second. New entries go in as field lists
// and existing ones as whole lines, so that the latter can come back unchanged.
class TestDetentionMerge : public QObject {
    Q_OBJECT
private slots:
    void merge_data() {
        QTest::addColumn<QStringList>("added");
        QTest::addColumn<QStringList>("existing");
        QTest::addColumn<int>("maximum");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<int>("oldLines");

        // Homeroom 6B puts student 2 first. Student 4's new R and S keep the order they were given
        // in and come ahead of the old L.
        QTest::newRow("new entries before the student's old ones, screen order kept")
            << QStringList{"4,R,60,,1,", "2,F,60,,1,", "4,S,60,,1,"} << QStringList{"4,L,60,x,1,09/01/26"} << 99
            << QStringList{"2/F/60", "4/R/60", "4/S/60", "4/L/60"} << 0;
        // Student 1 comes before 4 within 7A by number, and that student's L stays before the B
        // because equal keys keep the file's order.
        QTest::newRow("out-of-order file ends sorted by homeroom and student")
            << QStringList{} << QStringList{"4,L,60,,1,", "1,L,30,,1,", "2,T,15,,1,", "1,B,60,,1,"} << 99
            << QStringList{"2/T/15", "1/L/30", "1/B/60", "4/L/60"} << 0;
        // The closing line is skipped without ending the read: the line for student 2 after it
        // still comes out. Student 9 is past the seven in the roster, and its new entry sorts
        // ahead of 6B.
        QTest::newRow("student 0 dropped; beyond the roster kept when new, dropped when old; free dropped; closing line dropped")
            << QStringList{"0,T,15,,1,", "9,T,15,,1,"} << QStringList{"9,L,60,,1,", "3,L,60,,1,", "end,,,,,", "2,L,60,,1,"} << 99
            << QStringList{"9/T/15", "2/L/60"} << 0;
        // The character * sorts before the digits, so student 5 comes ahead of 7A.
        QTest::newRow("unwritten homeroom sorts as ***")
            << QStringList{} << QStringList{"1,L,60,,1,", "5,L,60,,1,"} << 99 << QStringList{"5/L/60", "1/L/60"} << 0;
        // Five entries are over the maximum of 3, so the first 3 - 1 = 2 stay and one M takes the
        // rest: 60 + 30 + 20 = 110. That leaves three, and the folded entries go to the old lines.
        QTest::newRow("maximum 3: two kept and an M of the other three")
            << QStringList{} << QStringList{"6,L,60,,1,", "6,T,15,,1,", "6,F,60,,1,", "6,O,30,,1,", "6,R,20,,1,", "7,L,60,,1,"} << 3
            << QStringList{"6/L/60", "6/T/15", "6/M/110", "7/L/60"} << 3;
        // A count equal to the maximum is not over it, so nothing is folded.
        QTest::newRow("maximum 99 leaves 99 entries alone")
            << QStringList{} << repeated("6,L,1,,1,", 99) << 99 << repeated("6/L/1", 99) << 0;
        // Of 100 entries 98 stay and the last two make an M of 1 + 1 = 2, which brings the count
        // back to 99.
        QTest::newRow("maximum 99 folds the 99th and 100th")
            << QStringList{} << repeated("6,L,1,,1,", 100) << 99 << repeated("6/L/1", 98) + QStringList{"6/M/2"} << 2;
        // Both texts sort as student 7, so their lines stay in file order. Counting goes by the
        // text as written: two each, where four together would pass the maximum of 3.
        QTest::newRow("\"7\" and \"07\" are two students' groups")
            << QStringList{} << QStringList{"7,L,60,,1,", "07,L,60,,1,", "7,L,60,,1,", "07,L,60,,1,"} << 3
            << QStringList{"7/L/60", "07/L/60", "7/L/60", "07/L/60"} << 0;
        // The M gets 600 + 600 = 1200, which fills the four-character minutes field and leaves no
        // room for the leading blank that a smaller total has.
        QTest::newRow("a total of 1000 or more is written whole")
            << QStringList{} << QStringList{"6,W,600,,1,", "6,W,600,,1,", "6,W,600,,1,", "6,W,600,,1,"} << 3
            << QStringList{"6/W/600", "6/W/600", "6/M/1200"} << 2;
        // The fold would give 9000 + 9000 = 18000, past the limit, so the whole group stays as it
        // was and nothing goes to the old lines.
        QTest::newRow("a total above 9999 is left unconsolidated")
            << QStringList{} << QStringList{"6,W,9000,,1,", "6,W,9000,,1,", "6,W,9000,,1,", "6,W,9000,,1,"} << 3
            << QStringList{"6/W/9000", "6/W/9000", "6/W/9000", "6/W/9000"} << 0;
    }
    void merge() {
        QFETCH(QStringList, added);
        QFETCH(QStringList, existing);
        QFETCH(int, maximum);
        QFETCH(QStringList, expected);
        QFETCH(int, oldLines);
        const AddEntriesOutcome out = mergeAndConsolidate(entries(added), existing, mergeRoster(), maximum, "10/20/26");
        QCOMPARE(brief(out.newLines), expected);
        QCOMPARE(out.oldLines.size(), oldLines);
        // A line already in the file goes out as read; a new or consolidated one at its widths.
        for (const QString& l : out.newLines)
            QVERIFY2(existing.contains(l) || l.size() == 59 || l.split(u',')[2].trimmed().size() > 4, qPrintable(l));
    }

    void consolidationLines() {
        const AddEntriesOutcome out = mergeAndConsolidate(
            {}, {"6,L,60,a,1,09/01/26", "6,T,15,b,1,09/02/26", "6,F,60,c,2,09/03/26", "6,O,30,d,3,09/04/26", "6,R,20,e,4,09/05/26"},
            mergeRoster(), 3, "10/20/26");
        // The M entry has an empty text, the date passed to the merge, and teacher 1, although the
        // folded entries name teachers 2, 3 and 4.
        QCOMPARE(out.newLines.last(), paddedLine({"6", "M", " 110", "", "1", "10/20/26"}));
        // Folded entries keep their own text, teacher and date; the date of the consolidation goes
        // into the added last field.
        QCOMPARE(out.oldLines,
                 (QStringList{consolidatedOldLine({"6", "F", "60", "c", "2", "09/03/26"}, "10/20/26"),
                              consolidatedOldLine({"6", "O", "30", "d", "3", "09/04/26"}, "10/20/26"),
                              consolidatedOldLine({"6", "R", "20", "e", "4", "09/05/26"}, "10/20/26")}));
        QCOMPARE(out.consolidatedStudents, 1);
        const AddEntriesOutcome big = mergeAndConsolidate({}, repeated("6,W,9000,,1,", 4), mergeRoster(), 3, "10/20/26");
        // A group left alone because of its total is reported by its student number.
        QCOMPARE(big.warnings, QStringList{"6"});
    }

    void saveOnFiles() {
        Sandbox sb;
        writeRoster(sb.path(QStringLiteral("STUDENT.L26")), mergeRoster());
        writeTextLines(sb.path(QStringLiteral("DETNEW.L26")),
                       {"4,L,60,late for class,1,09/01/26", "6,L,60,a,1,09/01/26", "6,T,15,b,1,09/02/26", "6,F,60,c,2,09/03/26",
                        "end,,,,,"});
        // Student 6 has three lines in the file and gains S as the first of four, over the maximum
        // of 3. S and L stay, while T and F fold into 15 + 60 = 75. Student 1 shares 7A with
        // student 4 and has the lower number, so the new T heads the file.
        const AddEntriesResult r = SaveAddedEntries(sb.path() + u'/', "26", entries({"6,S,60,sent out,2,10/19/26", "1,T,15,,1,10/19/26"}),
                                                    3, "10/20/26");
        QVERIFY(r.saved);
        // New entries go out at their fields' widths; the lines already there stay as read.
        QCOMPARE(sb.readBytes(QStringLiteral("DETNEW.L26")),
                 QByteArray("1  ,T,15  ,                                 ,1  ,10/19/26  \r\n"
                            "4,L,60,late for class,1,09/01/26\r\n"
                            "6  ,S,60  ,sent out                         ,2  ,10/19/26  \r\n"
                            "6,L,60,a,1,09/01/26\r\n"
                            "6  ,M, 75 ,                                 ,1  ,10/20/26  \r\n"));
        QCOMPARE(sb.readBytes(QStringLiteral("DETOLD.L26")),
                 QByteArray("6  ,T,15  ,b                                 Consolidated,1  ,09/02/26  ,0,10/20/26\r\n"
                            "6  ,F,60  ,c                                 Consolidated,2  ,09/03/26  ,0,10/20/26\r\n"));
        // No scratch file is left in the folder.
        QCOMPARE(QDir(sb.path()).entryList(QDir::Files | QDir::Hidden), (QStringList{"DETNEW.L26", "DETOLD.L26", "STUDENT.L26"}));

        // A missing DETNEW.L is created; no new entries still sorts and drops.
        QFile::remove(sb.path(QStringLiteral("DETNEW.L26")));
        // The one entry passed is blank and is dropped, so the new file has no bytes at all.
        QVERIFY(SaveAddedEntries(sb.path() + u'/', "26", entries({",,,,,"}), 99, "10/20/26").saved);
        QCOMPARE(sb.readBytes(QStringLiteral("DETNEW.L26")), QByteArray());
    }

    // Another student's lines, a consolidated "M" line among them, come back byte for byte
    // when entries are added for someone else.
    void otherStudentsLinesUntouched() {
        Sandbox sb;
        writeRoster(sb.path(QStringLiteral("STUDENT.L26")), mergeRoster());
        // These lines are already in homeroom and student order, so sorting moves none of them.
        // The blanks around the items of the last one would change if the save rebuilt lines from
        // their fields.
        const QList<QByteArray> kept{"4  ,M, 120,                                 ,1  ,10/01/26  ",
                                     "6,L,60,a,1,09/01/26", " 7 , T , 15 , b , 1 , 09/02/26 "};
        QStringList lines;
        for (const QByteArray& l : kept)
            lines << QString::fromLatin1(l);
        writeTextLines(sb.path(QStringLiteral("DETNEW.L26")), lines + QStringList{"end,,,,,"});
        QVERIFY(SaveAddedEntries(sb.path() + u'/', "26", entries({"1,T,15,,1,10/19/26"}), 99, "10/20/26").saved);
        QCOMPARE(sb.readBytes(QStringLiteral("DETNEW.L26")),
                 QByteArray("1  ,T,15  ,                                 ,1  ,10/19/26  \r\n") + kept[0] + "\r\n" + kept[1] + "\r\n"
                     + kept[2] + "\r\n");
    }

    void refusesWithoutRoster_data() {
        QTest::addColumn<bool>("emptyFile");
        QTest::newRow("missing roster") << false;
        QTest::newRow("empty roster") << true;
    }
    void refusesWithoutRoster() {
        QFETCH(bool, emptyFile);
        Sandbox sb;
        // In the other row no file is made, so a missing roster and a zero-length one go through
        // the same checks.
        if (emptyFile)
            sb.writeBytes(QStringLiteral("STUDENT.L26"), QByteArray());
        const QByteArray before("4,L,60,late,1,09/01/26\r\nend,,,,,\r\n");
        sb.writeBytes(QStringLiteral("DETNEW.L26"), before);
        const AddEntriesResult r = SaveAddedEntries(sb.path() + u'/', "26", entries({"4,T,15,,1,10/19/26"}), 3, "10/20/26");
        QVERIFY(!r.saved);
        QVERIFY(r.refusal.contains(QStringLiteral("STUDENT.L26")));
        // The refusal must come before the detention file is touched: even the closing line, which
        // a completed save drops, is still there.
        QCOMPARE(sb.readBytes(QStringLiteral("DETNEW.L26")), before);
    }

    void fullScreenOfNewEntries() {
        // All 500 entrySlots of the screen are taken, about 70 for each student.
        QStringList added;
        // Since 500 = 71 x 7 + 3, students 1 to 3 get 72 entries and the others 71, all below the
        // maximum of 99, so nothing may be folded.
        for (int i = 0; i < 500; ++i)
            added << QStringLiteral("%1,T,15,,1,10/19/26").arg(1 + i % 7);
        const AddEntriesOutcome out = mergeAndConsolidate(entries(added), {}, mergeRoster(), 99, "10/20/26");
        // Student 3 is a free record, yet its 72 new entries are among the 500; the drop for free
        // records applies to lines from the file.
        QCOMPARE(out.newLines.size(), 500);
        QVERIFY(out.oldLines.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestDetentionMerge)
#include "tst_detention_merge.moc"
