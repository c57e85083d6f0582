// The roster and student data records against byte-exact fixtures, and the rules that come
// with them: slot addressing, record counts, free and inactive names, grade names, merge
// codes, the enrollment-date codec, the attendance view and the photograph names.
#include "base/record_update.h"
#include "students/data/report_card_record.h"
#include "students/data/student_attendance.h"
#include "students/data/student_data_record.h"
#include "students/data/student_photo.h"
#include "base/record_file.h"
#include "test_support.h"

using namespace qm;

namespace {
// A file that can't be opened gives an empty array. The packing tests check for 512 bytes first,
// so a missing fixture shows up there as a wrong size.
QByteArray fixtureBytes(const QString& name) {
    QFile f(test::fixturePath(QStringLiteral("students/fixtures/") + name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// One line of a field list: the field's name, where it starts in the record, how many bytes it
// takes and the text it holds in the matching binary fixture.
struct FieldRow {
    QString name;
    int offset, width;
    QString value;
};

// Reads a tab-separated list with one field to a line. A file that can't be opened gives an empty
// list.
QList<FieldRow> fixtureFields(const QString& name) {
    QList<FieldRow> rows;
    QFile f(test::fixturePath(QStringLiteral("students/fixtures/") + name));
    if (!f.open(QIODevice::ReadOnly))
        return rows;
    for (const QByteArray& line : f.readAll().split('\n')) {
        // The newline at the end of the file leaves an empty last piece after the split.
        if (line.isEmpty())
            continue;
        const QList<QByteArray> parts = line.split('\t');
        // The first three columns are required, since they are indexed directly. The value may be
        // missing, because value(3) then gives an empty array.
        rows.append({QString::fromUtf8(parts[0]), parts[1].toInt(), parts[2].toInt(), QString::fromUtf8(parts.value(3))});
    }
    return rows;
}

// Both record types use this table, so their field tests fetch the same four columns. Each row is
// named after its field, and a failure therefore names the field at fault.
void addFieldRows(const QString& file) {
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("value");
    for (const FieldRow& r : fixtureFields(file))
        QTest::newRow(qPrintable(r.name)) << r.name << r.offset << r.width << r.value;
}
} // namespace

// The byte fixtures fix the layout, and the later cases fix the rules built on it. A slot with a
// _data partner runs once per row, and the cases share nothing but the read-only fixture files.
class TestRecords : public QObject {
    Q_OBJECT
private slots:
    // --- the roster record ---
    void rosterFieldsMatchFixture_data() { addFieldRows(QStringLiteral("roster_fields.txt")); }
    // Checks one field from both sides: its place in the layout, and the text read from the binary
    // fixture at that place. A field that moved in the code would fail here even if reading and
    // writing still agreed with each other.
    void rosterFieldsMatchFixture() {
        QFETCH(QString, field);
        QFETCH(int, offset);
        QFETCH(int, width);
        QFETCH(QString, value);
        const RecordLayout& l = ReportCardRecord::layout();
        const int i = l.indexOf(field);
        // indexOf is checked before its result is used, as a name the layout does not know must
        // not be used as an index.
        QVERIFY2(i >= 0, qPrintable(field));
        QCOMPARE(l.field(i).offset, offset);
        QCOMPARE(l.field(i).width, width);
        const ReportCardRecord rec(fixtureBytes(QStringLiteral("roster_record.bin")));
        QCOMPARE(rec.record().text(i), value);
    }

    void rosterPacksToFixture() {
        const QByteArray expected = fixtureBytes(QStringLiteral("roster_record.bin"));
        QCOMPARE(expected.size(), 512);
        const RecordLayout& l = ReportCardRecord::layout();
        QCOMPARE(l.fieldCount(), 170);
        // With the field count this makes sure that no byte of the 512 lies outside a field. A gap
        // would hold bytes that the packing below could never set.
        QVERIFY(l.coversWholeRecord());
        ReportCardRecord rec;
        // The values go in trimmed, so the setters have to put the padding back themselves to
        // reach the same bytes as the fixture.
        for (const FieldRow& r : fixtureFields(QStringLiteral("roster_fields.txt")))
            rec.record().setText(l.indexOf(r.name), r.value.trimmed());
        QCOMPARE(rec.raw(), expected);
        // The typed accessors land on the same bytes.
        QCOMPARE(rec.name().trimmed(), QStringLiteral("Lindqvist, Rafferty W."));
        QCOMPARE(rec.courseNo(12).trimmed(), QStringLiteral("112"));
        // The fixture's marks spell out their own place, a letter for the column and two digits
        // for the slot: l07 is the twelfth column of slot 7. Effort and conduct fields are two
        // bytes wide, which leaves h0 for the eighth column of slot 2.
        QCOMPARE(rec.mark(7, ReportCardRecord::FinalAverage), QStringLiteral("l07"));
        QCOMPARE(rec.mark(2, ReportCardRecord::Q4EffortConduct), QStringLiteral("h0"));
        QCOMPARE(rec.tardies(4).trimmed(), QStringLiteral("8"));
        QCOMPARE(rec.lockerNo(), QStringLiteral("4711"));
    }

    // Course numbers lie three bytes apart from byte 256, so slot 11 is at 256 + 10 * 3 = 286.
    // Mark rows are 35 bytes long and split by parity: odd slots start at 46 and even ones at 302,
    // 256 bytes further on. Slot 11 is the sixth odd slot, 46 + 5 * 35 = 221, and slot 12 the
    // sixth even one, 302 + 175 = 477.
    void slotAddressing_data() {
        QTest::addColumn<int>("slot");
        QTest::addColumn<int>("courseOffset");
        QTest::addColumn<int>("rowOffset");
        QTest::newRow("1") << 1 << 256 << 46;
        QTest::newRow("2") << 2 << 259 << 302;
        QTest::newRow("3") << 3 << 262 << 81;
        QTest::newRow("11") << 11 << 286 << 221;
        QTest::newRow("12") << 12 << 289 << 477;
    }
    void slotAddressing() {
        QFETCH(int, slot);
        QFETCH(int, courseOffset);
        QFETCH(int, rowOffset);
        QCOMPARE(ReportCardRecord::courseNoOffset(slot), courseOffset);
        QCOMPARE(ReportCardRecord::markRowOffset(slot), rowOffset);
        const RecordLayout& l = ReportCardRecord::layout();
        QCOMPARE(l.field(ReportCardRecord::courseNoField(slot)).offset, courseOffset);
        QCOMPARE(l.field(ReportCardRecord::markField(slot, ReportCardRecord::Q1Grade)).offset, rowOffset);
        // The final average is the last three bytes of the 35-byte row, so it starts 32 bytes in.
        QCOMPARE(l.field(ReportCardRecord::markField(slot, ReportCardRecord::FinalAverage)).offset, rowOffset + 32);
    }

    // A trailing partial record is never a student, however much of it there is.
    void rosterCountIsWholeRecords_data() {
        QTest::addColumn<qint64>("length");
        QTest::addColumn<int>("count");
        QTest::newRow("empty") << qint64(0) << 0;
        QTest::newRow("three") << qint64(3 * 512) << 3;
        QTest::newRow("a quarter over") << qint64(3 * 512 + 128) << 3;
        QTest::newRow("half over") << qint64(2 * 512 + 256) << 2;
        // 1281 bytes are just over two and a half records. Rounding to the nearest whole would
        // give 3, so this row and the one after it tell plain division from rounding.
        QTest::newRow("just over half") << qint64(2 * 512 + 257) << 2;
        QTest::newRow("one byte short") << qint64(4 * 512 - 1) << 3;
        QTest::newRow("half of one") << qint64(256) << 0;
    }
    void rosterCountIsWholeRecords() {
        QFETCH(qint64, length);
        QFETCH(int, count);
        QCOMPARE(ReportCardRecord::recordCount(length), count);
    }

    // Whether a number is free depends on the first character: a blank, a zero byte, a digit or a
    // hyphen frees it. An @ anywhere makes the name inactive, and an @ in front does not make the
    // number free.
    void freeAndInactiveNames_data() {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<bool>("isFree");
        QTest::addColumn<bool>("inactive");
        QTest::newRow("blanks") << QByteArray(30, ' ') << true << false;
        QTest::newRow("zero bytes") << QByteArray(30, '\0') << true << false;
        QTest::newRow("digit first") << QByteArray("7 Doe, Jane") << true << false;
        QTest::newRow("punctuation") << QByteArray("-Doe") << true << false;
        QTest::newRow("name") << QByteArray("Doe, Jane") << false << false;
        QTest::newRow("at first") << QByteArray("@Doe, Jane") << false << true;
        QTest::newRow("at inside") << QByteArray("Doe, Jane @") << false << true;
    }
    void freeAndInactiveNames() {
        QFETCH(QByteArray, name);
        QFETCH(bool, isFree);
        QFETCH(bool, inactive);
        QByteArray raw(512, ' ');
        // As many bytes are replaced as the name has, so the record stays 512 long and the rest of
        // the name field stays blank.
        raw.replace(0, name.size(), name);
        const ReportCardRecord r(raw);
        QCOMPARE(r.isFree(), isFree);
        QCOMPARE(r.isInactive(), inactive);
        // Both record types begin with the name, and they must agree on which numbers are free.
        QCOMPARE(StudentDataRecord(raw).isFree(), isFree);
    }

    // The roster and the student data have separate name functions, and they differ for some high
    // school codes: 9 and C give ERROR in one and nothing in the other, and F gives Nursery only
    // in the roster. Lower-case letters work like capitals.
    void gradeNames_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("level");
        QTest::addColumn<QString>("roster");
        QTest::addColumn<QString>("studentData");
        QTest::newRow("A elementary") << "A" << "E" << "Sophomore" << "Sophomore";
        QTest::newRow("a elementary") << "a" << "E" << "Sophomore" << "Sophomore";
        QTest::newRow("D elementary") << "D" << "E" << "Kindergarden" << "Kindergarden";
        QTest::newRow("1 high") << "1" << "H" << "Freshman" << "Freshman";
        QTest::newRow("9 high") << "9" << "H" << "ERROR" << "";
        QTest::newRow("C high") << "C" << "H" << "ERROR" << "";
        QTest::newRow("F high") << "F" << "H" << "Nursery" << "";
        QTest::newRow("7 high") << "7" << "H" << "Seventh" << "Seventh";
        QTest::newRow("G") << "G" << "E" << "Faculty" << "Faculty";
        QTest::newRow("hyphen") << "-" << "H" << "Faculty" << "Faculty";
        QTest::newRow("blank") << " " << "H" << "Faculty" << "Faculty";
        // Only the exact text E is an elementary school. With a blank after it the level no longer
        // matches and is treated as a high school.
        QTest::newRow("level with a blank is a high school") << "1" << "E " << "Freshman" << "Freshman";
    }
    void gradeNames() {
        QFETCH(QString, code);
        QFETCH(QString, level);
        QFETCH(QString, roster);
        QFETCH(QString, studentData);
        QCOMPARE(gradeName(gradeValueOf(code), level), roster);
        QCOMPARE(studentDataGradeName(gradeValueOf(code), level), studentData);
    }

    void rosterFieldRules() {
        ReportCardRecord r;
        // A text longer than its field is cut to the field's width, here two characters, and does
        // not run into the next field.
        r.setMark(3, ReportCardRecord::Q4EffortConduct, QStringLiteral("ABC"));
        QCOMPARE(r.mark(3, ReportCardRecord::Q4EffortConduct), QStringLiteral("AB"));
        r.setCourseNo(4, QStringLiteral(" 17"));
        r.setCourseNo(9, QStringLiteral("5"));
        // Courses are matched by number, so the blank in front of 17 and the padding after 5 make
        // no difference. Slots start at 1, which leaves 0 free to mean that no slot has the
        // course.
        QCOMPARE(r.slotOfCourse(17), 4);
        QCOMPARE(r.slotOfCourse(5), 9);
        QCOMPARE(r.slotOfCourse(0), 0); // an empty slot names no course
        QCOMPARE(r.slotOfCourse(99), 0);
    }

    // Codes 1 to 3 are name, homeroom and grade, 4 to 7 absences and 8 to 11 tardies. From 12 on
    // each slot takes 13 codes, its course number and then its twelve marks. Slot 12 therefore
    // starts at 12 + 11 * 13 = 155 and ends at 167.
    void mergeCodes_data() {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("value");
        QTest::newRow("R1 name") << 1 << "Lindqvist, Rafferty W.";
        QTest::newRow("R2 homeroom") << 2 << "11B";
        QTest::newRow("R3 grade") << 3 << "B";
        QTest::newRow("R7 absences Q4") << 7 << "4";
        QTest::newRow("R8 tardies Q1") << 8 << "5";
        QTest::newRow("R12 slot 1 course") << 12 << "101";
        QTest::newRow("R13 slot 1 Q1") << 13 << "a01";
        QTest::newRow("R24 slot 1 final") << 24 << "l01";
        QTest::newRow("R25 slot 2 course") << 25 << "102";
        QTest::newRow("R155 slot 12 course") << 155 << "112";
        QTest::newRow("R167 slot 12 final") << 167 << "l12";
        // Codes on either side of the range give an empty text, not a neighbouring field.
        QTest::newRow("R168 none") << 168 << "";
        QTest::newRow("R0 none") << 0 << "";
    }
    void mergeCodes() {
        QFETCH(int, code);
        QFETCH(QString, value);
        const ReportCardRecord rec(fixtureBytes(QStringLiteral("roster_record.bin")));
        QCOMPARE(rec.mergeCodeText(code).trimmed(), value);
    }

    void editorCellsCoverEveryShownField() {
        // A set drops repeats, so 167 entries mean that as many different fields can be reached.
        // The layout has 170, so three have no cell.
        QSet<int> fields;
        for (int c = 0; c < ReportCardRecord::kEditorCells; ++c)
            fields.insert(ReportCardRecord::fieldOfEditorCell(c));
        QCOMPARE(fields.size(), 167);
        QCOMPARE(ReportCardRecord::fieldOfEditorCell(3), ReportCardRecord::courseNoField(1));
        // The cells run in another order than the merge codes. Three cells for the student come
        // first, then twelve course numbers from cell 3, then the mark rows of twelve from cell
        // 15. Row 2, column 8 is thus 15 + 12 + 7 = 34.
        QCOMPARE(ReportCardRecord::fieldOfEditorCell(15 + 12 + 7), ReportCardRecord::markField(2, ReportCardRecord::Q4EffortConduct));
        // The twelve mark rows end at 15 + 12 * 12 = 159, where the eight attendance cells begin.
        QCOMPARE(ReportCardRecord::layout().field(ReportCardRecord::fieldOfEditorCell(159)).name, QStringLiteral("Absences1"));
        QCOMPARE(ReportCardRecord::layout().field(ReportCardRecord::fieldOfEditorCell(166)).name, QStringLiteral("Tardies4"));
    }

    // --- the student data record ---
    void studentDataFieldsMatchFixture_data() { addFieldRows(QStringLiteral("student_data_fields.txt")); }
    void studentDataFieldsMatchFixture() {
        QFETCH(QString, field);
        QFETCH(int, offset);
        QFETCH(int, width);
        QFETCH(QString, value);
        const RecordLayout& l = StudentDataRecord::layout();
        const int i = l.indexOf(field);
        QVERIFY2(i >= 0, qPrintable(field));
        QCOMPARE(l.field(i).offset, offset);
        QCOMPARE(l.field(i).width, width);
        const StudentDataRecord rec(fixtureBytes(QStringLiteral("student_data_record.bin")));
        // The cast holds only while the Field values follow the order of the layout. A field added
        // to one has to be added at the same place in the other.
        QCOMPARE(rec.text(StudentDataRecord::Field(i)), value);
    }

    void studentDataPacksToFixture() {
        const QByteArray expected = fixtureBytes(QStringLiteral("student_data_record.bin"));
        QCOMPARE(expected.size(), 512);
        QVERIFY(StudentDataRecord::layout().coversWholeRecord());
        QCOMPARE(StudentDataRecord::layout().fieldCount(), 27);
        StudentDataRecord rec;
        // Here the values go in untrimmed, exactly as the list has them, and the whole record must
        // again match byte for byte.
        for (const FieldRow& r : fixtureFields(QStringLiteral("student_data_fields.txt")))
            rec.setText(StudentDataRecord::Field(StudentDataRecord::layout().indexOf(r.name)), r.value);
        QCOMPARE(rec.raw(), expected);
        QCOMPARE(rec.dayCode(1), QChar(u'A'));
        QCOMPARE(rec.dayCode(12), QChar(u'T'));
        // Day codes are counted from 1, and 185 is the last day the record holds.
        QCOMPARE(rec.dayCode(185), QChar(u'S'));
        // A0598 is the stored form of 100598, so this code gives the text as it lies in the record
        // and not the digits shown to the user.
        QCOMPARE(rec.mergeCodeText(27), QStringLiteral("A0598"));
        // The accented letters must come back unchanged after passing through the record's bytes.
        QCOMPARE(rec.mergeCodeText(1).trimmed(), QStringLiteral("Bélanger, Zoë M."));
        QCOMPARE(StudentDataRecord::caption(StudentDataRecord::Siblings), QStringLiteral("Bro's/Sister's"));
    }

    void studentDataCountDropsPartialRecord() {
        test::Sandbox sb;
        // 1424 bytes are two records and 400 bytes over. The file class drops the remainder just
        // as the roster's count does.
        sb.writeBytes(QStringLiteral("SDF.L98"), QByteArray(2 * 512 + 400, ' '));
        RecordFile f(sb.path(QStringLiteral("SDF.L98")), StudentDataRecord::kLength);
        QCOMPARE(f.count(), 2);
    }

    // Six digits, month, day and year, fit a field of five because the month takes one character:
    // 1 to 9 as they are, A for October, B for November and C for December. So 100598 becomes
    // A0598 and 010203 becomes 10203. No date is five blanks, and those turn back into an empty
    // text.
    void enrollmentDateCodec_data() {
        QTest::addColumn<QString>("digits");
        QTest::addColumn<QString>("stored");
        QTest::newRow("October") << "100598" << "A0598";
        QTest::newRow("November 2000") << "110100" << "B0100";
        QTest::newRow("December") << "123199" << "C3199";
        QTest::newRow("January") << "010203" << "10203";
        QTest::newRow("March") << "031526" << "31526";
        QTest::newRow("September") << "090826" << "90826";
        QTest::newRow("no date") << "" << "     ";
    }
    void enrollmentDateCodec() {
        QFETCH(QString, digits);
        QFETCH(QString, stored);
        QCOMPARE(enrollmentToStored(digits), stored);
        QCOMPARE(enrollmentToShown(stored), digits);
    }

    // The year is stored as two digits, so one century covers each value it can have, together
    // with every month and day. A longer range would only repeat the same texts.
    void enrollmentDatesRoundTripEveryDay() {
        for (QDate d(2000, 1, 1); d <= QDate(2099, 12, 31); d = d.addDays(1)) {
            const QString digits = d.toString(QStringLiteral("MMddyy"));
            const QString stored = enrollmentToStored(digits);
            QCOMPARE(stored.size(), 5);
            // The failing date is used as the message, since a loop has no row name to show which
            // day went wrong.
            if (enrollmentToShown(stored) != digits)
                QFAIL(qPrintable(digits));
        }
    }

    void shortDateCheck_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::newRow("plain") << "09/08/26" << true;
        // The year 00 has to be read as 2000, which was a leap year. Read as 1900 it would not
        // have a 29 February.
        QTest::newRow("leap 2000") << "02/29/00" << true;
        QTest::newRow("no leap 2001") << "02/29/01" << false;
        QTest::newRow("month 13") << "13/45/99" << false;
        QTest::newRow("day 31 in April") << "04/31/26" << false;
        // A date that is only partly typed in is refused, and so is one without its slashes.
        QTest::newRow("partial") << "09/0_/26" << false;
        QTest::newRow("no slashes") << "090826" << false;
    }
    void shortDateCheck() {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QCOMPARE(isValidShortDate(text), valid);
    }

    void attendanceView_data() {
        QTest::addColumn<QString>("days");
        QTest::addColumn<bool>("calendar");
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("summary");
        QTest::newRow("present every day") << QString(185, u' ') << true << "" << "Absent 0  Late 0  Truant 0";
        // The five codes fall on five school days from 09-08. G has no entry, so 09-11 is missing
        // from the list, and X falls on 09-14 because the weekend between is no school day.
        QTest::newRow("mixed codes") << QStringLiteral("ArTGX") << true
                                     << QString::fromUtf8(" 09-08-A │  09-09-r │  09-10-T │  09-14-X │ ")
                                     << "Absent 1  Late 1  Truant 1";
        // D, K, P, Y and Z take the first five days and are neither listed nor counted. The list
        // therefore starts on the sixth school day, 09-15, with S and L in both cases counting as
        // absences.
        QTest::newRow("uncounted and unlisted") << QStringLiteral("DKPYZSsLl") << true
                                                << QString::fromUtf8(" 09-15-S │  09-16-s │  09-17-L │  09-18-l │ ")
                                                << "Absent 4  Late 0  Truant 0";
        // Without a calendar the code is still listed and counted. Five blanks stand in for the
        // date, so the columns keep their width.
        QTest::newRow("no calendar") << QStringLiteral("A") << false << QString::fromUtf8("      -A │ ")
                                     << "Absent 1  Late 0  Truant 0";
    }
    void attendanceView() {
        QFETCH(QString, days);
        QFETCH(bool, calendar);
        QFETCH(QString, list);
        QFETCH(QString, summary);
        QStringList dates;
        // Makes 185 school days from 8 September 2026, leaving out Saturdays and Sundays. The loop
        // stops on the number of dates collected, not on a closing date.
        if (calendar)
            for (QDate d(2026, 9, 8); dates.size() < 185; d = d.addDays(1))
                if (d.dayOfWeek() <= 5)
                    dates << d.toString(QStringLiteral("MM-dd"));
        // The rows give only the first codes, so the string is filled with blanks, meaning
        // present, up to the full 185 days.
        const StudentAttendanceView v = studentAttendance(days.leftJustified(185, u' '), dates);
        QCOMPARE(v.list, list);
        QCOMPARE(v.summary(), summary);
    }

    // The one code is on day 185. A loop that stopped a day early would pass the other cases and
    // fail here.
    void attendanceViewExaminesTheLastDay() {
        const StudentAttendanceView v = studentAttendance(QString(184, u' ') + u'S', {});
        QCOMPARE(v.absent, 1);
    }

    // The name is class, last name and first names joined by underscores, with stops and
    // apostrophes dropped. A blank class leaves the underscore in front, and a name without a
    // comma gives no file name at all.
    void photoNames_data() {
        QTest::addColumn<QString>("cls");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("base");
        QTest::newRow("class and middle initial") << "98" << "Doe, Jane A." << "98_Doe_Jane_A";
        QTest::newRow("blank class") << "  " << "Doe, Jane A." << "_Doe_Jane_A";
        QTest::newRow("no comma, no name") << "98" << "Doe" << "";
        QTest::newRow("two first names") << "30" << "Castellan, Keira Ann" << "30_Castellan_Keira_Ann";
        QTest::newRow("apostrophe dropped") << "27" << "O'Donnell, Ezra" << "27_ODonnell_Ezra";
        // Dots and slashes are taken out of both the class and the name, so neither can lead out
        // of the picture folder.
        QTest::newRow("path parts dropped") << "../" << "../../etc, passwd" << "_etc_passwd";
        QTest::newRow("backslashes dropped") << "30" << "..\\..\\x, y" << "30_x_y";
    }
    void photoNames() {
        QFETCH(QString, cls);
        QFETCH(QString, name);
        QFETCH(QString, base);
        // The name is padded to 30 characters as it is in the record, so the padding must not end
        // up in the file name.
        QCOMPARE(studentPhotoBaseName(cls, name.leftJustified(30, u' ')), base);
        // An empty base must give an empty path and not the bare folder. The checks after this
        // block expect a real file, hence the early return.
        if (base.isEmpty()) {
            QVERIFY(studentPhotoFile(QStringLiteral("demodata\\"), base, QStringLiteral("JPG")).isEmpty());
            return;
        }
        const QString file = studentPhotoFile(QStringLiteral("demodata\\"), base, QStringLiteral("JPG"));
        QVERIFY(file.startsWith(QStringLiteral("demodata\\pictures\\")));
        QVERIFY(!file.mid(18).contains(u'\\') && !file.contains(u'/'));
    }

    // A plain extension is kept as typed, small letters included. An empty one, or one with path
    // characters, falls back to JPG.
    void photoExtensionIsAPlainName() {
        QCOMPARE(pictureExtension(QStringLiteral("png")), QStringLiteral("png"));
        QCOMPARE(pictureExtension(QStringLiteral("")), QStringLiteral("JPG"));
        QCOMPARE(pictureExtension(QStringLiteral("jpg/../../x")), QStringLiteral("JPG"));
        QCOMPARE(studentPhotoFile(QString(), QString(), QStringLiteral("JPG")), QString());
    }

    // --- the changed-fields merge every writer of a shared record uses ---
    void mergeKeepsWhatOthersWrote() {
        ReportCardRecord before;
        before.setName(QStringLiteral("Doe, Jane"));
        before.setMark(2, ReportCardRecord::Q1Grade, QStringLiteral("80"));
        // Three versions are needed: the record as it was read, the same with this screen's
        // change, and what the disk holds by now. The last two differ from the first in different
        // fields.
        ReportCardRecord after = before;
        after.setHomeroom(QStringLiteral("9A")); // this screen's change
        ReportCardRecord onDisk = before;
        onDisk.setMark(2, ReportCardRecord::Q1Grade, QStringLiteral("91")); // another machine's
        QByteArray current = onDisk.raw();
        // Fields that differ between before and after are copied into current, and the result is
        // how many there were. Only the homeroom differs, so 1 is returned and the mark of 91
        // stays. Writing the whole of after would have put the 80 back.
        QCOMPARE(applyChangedFields(ReportCardRecord::layout(), before.raw(), after.raw(), current), 1);
        const ReportCardRecord merged(current);
        QCOMPARE(merged.homeroom(), QStringLiteral("9A "));
        QCOMPARE(merged.mark(2, ReportCardRecord::Q1Grade), QStringLiteral("91 "));
    }
};

QTEST_MAIN(TestRecords)
#include "tst_records.moc"
