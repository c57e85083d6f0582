// The after-school files as records: the roster record beside the student data record, the
// hours character and its two conversions for any periods per hour, the hours day file's lines
// byte for byte (kept lines included), the account record and its cells both ways, the totals,
// and two payments of one child on one date in the account and the day's journal.
#include "afterschool/data/after_school_account.h"
#include "afterschool/data/after_school_student.h"
#include "afterschool/data/hours_day_file.h"
#include "base/encoding.h"
#include "base/record_file.h"
#include "base/text_file.h"
#include "billing/data/account_store.h"
#include "billing/data/packed_date.h"
#include "billing/data/payment_journal.h"
#include "students/data/student_data_record.h"
#include "test_support.h"

using namespace qm;

namespace {
// Gives empty bytes when the fixture cannot be opened, so a test has to check the size or compare
// with real bytes, or a missing fixture could pass unnoticed.
QByteArray fixtureBytes(const QString& name) {
    QFile f(test::fixturePath(QStringLiteral("afterschool/fixtures/") + name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// 40 hours with four periods an hour.
constexpr HoursTally kFortyHours{20, 160};
} // namespace

class TestAfterSchoolRecords : public QObject {
    Q_OBJECT
private slots:
    // ---- The roster record ----------------------------------------------------------------

    void layoutMatchesStudentData() {
        const RecordLayout& l = AfterSchoolStudent::layout();
        QString problem;
        QVERIFY2(l.isConsistent(&problem), qPrintable(problem));
        QVERIFY(l.coversWholeRecord());
        // Fields count from 0, so DayString, the last one shared with the student data record, is
        // number 25; three fields of the after-school record's own follow it.
        QCOMPARE(l.fieldCount(), 29);
        // The first 26 fields lie exactly as the student data record's.
        for (int f = 0; f <= int(AfterSchoolStudent::DayString); ++f) {
            QCOMPARE(l.field(f).offset, StudentDataRecord::layout().field(f).offset);
            QCOMPARE(l.field(f).width, StudentDataRecord::layout().field(f).width);
            QCOMPARE(l.field(f).name, StudentDataRecord::layout().field(f).name);
        }
        // The day string's 185 characters take bytes 322 to 506, so the grade code follows at 507,
        // the homeroom fills 508 to 510, and the reserved byte 511 closes the 512-byte record.
        QCOMPARE(AfterSchoolStudent::offset(AfterSchoolStudent::DayString), 322);
        QCOMPARE(AfterSchoolStudent::offset(AfterSchoolStudent::GradeCode), 507);
        QCOMPARE(AfterSchoolStudent::offset(AfterSchoolStudent::Homeroom), 508);
        QCOMPARE(AfterSchoolStudent::offset(AfterSchoolStudent::Reserved), 511);
        QCOMPARE(AfterSchoolStudent::fileName(QStringLiteral("d/"), QStringLiteral("98")), QStringLiteral("d/ASDF.L98"));
        // The hours file's name is built with a backslash and takes the day number as its
        // extension, without padding.
        QCOMPARE(HoursDayFile::fileName(QString(), QStringLiteral("98"), 102), QStringLiteral("ASP98\\ASPHOURS.102"));
    }

    // Sets fields by name and compares with a record laid out by hand, so a field that moved is
    // noticed even if reading and writing moved together.
    void rosterRecordBytes() {
        AfterSchoolStudent a = AfterSchoolStudent::newChild();
        a.setText(AfterSchoolStudent::StudentName, QStringLiteral("Abbott, Mara J"));
        a.setText(AfterSchoolStudent::Parent1State, QStringLiteral("NY"));
        a.setText(AfterSchoolStudent::Siblings, QStringLiteral("Theo (3)"));
        a.setDayChar(1, u'\'');
        a.setDayChar(185, u'(');
        a.setText(AfterSchoolStudent::GradeCode, QStringLiteral("B"));
        a.setText(AfterSchoolStudent::Homeroom, QStringLiteral("AS2"));
        QByteArray expected(512, ' ');
        expected.replace(0, 14, "Abbott, Mara J");
        expected.replace(105, 2, "NY");
        expected.replace(297, 8, "Theo (3)");
        // Day d lies at byte 321 + d: day 1 at 322 and day 185 at 506. The other days keep the "#"
        // a new child starts with.
        expected.replace(322, 185, QByteArray(185, '#'));
        expected[322] = '\'';
        expected[506] = '(';
        // Grade "B" at 507 and homeroom "AS2" right behind it; byte 511 stays blank.
        expected.replace(507, 4, "BAS2");
        QCOMPARE(a.raw(), expected);
        // Read back through a file of one whole record and a partial second one.
        test::Sandbox box;
        // 512 + 488 is 1000 bytes, which holds one whole record; the partial one must not be
        // counted.
        box.writeBytes(QStringLiteral("ASDF.L98"), expected + QByteArray(488, 'x'));
        RecordFile f(box.path(QStringLiteral("ASDF.L98")), AfterSchoolStudent::kLength, RecordFile::Mode::ReadOnly);
        QCOMPARE(f.count(), 1);
        const AfterSchoolStudent back(f.read(1));
        QCOMPARE(back.studentName().trimmed(), QStringLiteral("Abbott, Mara J"));
        QCOMPARE(back.dayChar(185), QChar(u'('));
        QCOMPARE(afterSchoolGradeName(back.text(AfterSchoolStudent::GradeCode), QStringLiteral("E")), QStringLiteral("Junior"));
    }

    // The first character decides: a blank or a digit makes the record free, while "@", letters of
    // either case and an accented capital keep it. The pack drops free records, so a wrong answer
    // here would lose a child.
    void freeRecords_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("free");
        QTest::newRow("blank") << QString(30, u' ') << true;
        QTest::newRow("digit") << "7 Pines" << true;
        QTest::newRow("at sign") << "@Home" << false;
        QTest::newRow("letter") << "Abbott, Rue" << false;
        QTest::newRow("small z") << "zimmer, Kai" << false;
        QTest::newRow("accented capital") << QStringLiteral("\u00c9mile, Rose") << false;
    }
    void freeRecords() {
        QFETCH(QString, name);
        QFETCH(bool, free);
        AfterSchoolStudent a;
        a.setText(AfterSchoolStudent::StudentName, name);
        QCOMPARE(a.isFree(), free);
    }

    // The code is read as one hexadecimal digit in either case, and the level picks the list of
    // names. A digit without a name at that level, an empty code and a letter past F all give an
    // empty name. The spellings are compared exactly as they stand.
    void gradeNames_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("level");
        QTest::addColumn<QString>("name");
        QTest::newRow("small b, elementary") << "b" << "E" << "Junior";
        QTest::newRow("D, elementary") << "D" << "E" << "Kindergarden";
        QTest::newRow("1, high school") << "1" << "H" << "Freshman";
        QTest::newRow("9, high school: none") << "9" << "H" << "";
        QTest::newRow("empty") << "" << "E" << "";
        QTest::newRow("not hexadecimal") << "G" << "E" << "";
    }
    void gradeNames() {
        QFETCH(QString, code);
        QFETCH(QString, level);
        QFETCH(QString, name);
        QCOMPARE(afterSchoolGradeName(code, level), name);
    }

    // ---- Hours characters -------------------------------------------------------------------

    void hoursCharacters_data() {
        // The code is 35 plus the number of periods, hours times periods per hour, rounded half to
        // even after the 35 is added. With four periods 1.125 hours is 4.5, and 39.5 goes to 40;
        // 1.375 is 5.5, and 40.5 goes to 40 too. Rounding before adding would give 39 and 41.
        QTest::addColumn<int>("periods");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("shown");
        QTest::newRow("nothing") << 4 << "" << 35 << " 0";
        QTest::newRow("quarter") << 4 << "0.25" << 36 << " .25";
        QTest::newRow("1.125 half to even") << 4 << "1.125" << 40 << " 1.25";
        QTest::newRow("1.375 half to even") << 4 << "1.375" << 40 << " 1.25";
        QTest::newRow("9.75") << 4 << "9.75" << 74 << " 9.75";
        QTest::newRow("10.25 shown whole") << 4 << "10.25" << 76 << " 10.25";
        // 55 hours of four periods are 220, and 35 + 220 is 255, the highest value one byte holds.
        QTest::newRow("55, the most") << 4 << "55" << 255 << " 55";
        // Reading skips leading blanks and stops at the first character that cannot continue the
        // number, so this row counts as 2.5 and the next as 1.5.
        QTest::newRow("leading blanks, text after") << 4 << "  2.5 hrs" << 45 << " 2.5";
        QTest::newRow("second point") << 4 << "1.5.5" << 41 << " 1.5";
        QTest::newRow("halves: 1.25 to even") << 2 << "1.25" << 38 << " 1.5";
        // .333 times 3 is .999, which rounds to one period; a third is shown with three decimals
        // and no leading zero.
        QTest::newRow("thirds") << 3 << ".333" << 36 << " .333";
        QTest::newRow("eighths, 10.125 whole") << 8 << "10.125" << 116 << " 10.125";
        QTest::newRow("whole hours, 2.5 to even") << 1 << "2.5" << 38 << " 3";
        QTest::newRow("minutes") << 60 << "1.5" << 125 << " 1.5";
    }
    void hoursCharacters() {
        QFETCH(int, periods);
        QFETCH(QString, typed);
        QFETCH(int, code);
        QFETCH(QString, shown);
        const auto c = FNU(typed, periods);
        // FNU may give no character at all, so this check must come before c is used.
        QVERIFY(c);
        QCOMPARE(hoursCharCode(*c), code);
        QCOMPARE(FNV(*c, periods), shown);
    }

    // What a screen shows reads back as the same character, for every character and P.
    void shownHoursReadBackTheSame() {
        // The periods include 3, 6, 12 and 60, whose fractions do not end in decimal. The
        // shortened text must still round to the same period: one third shows as .333, and .999 +
        // 35 rounds back to 36.
        for (int p : {1, 2, 3, 4, 6, 8, 12, 60, 100}) {
            // 35 is no hours and 255 the most a byte holds, so this is the whole range of hours
            // characters.
            for (int code = 35; code <= 255; ++code) {
                // Goes through the stored character set, since codes above 127 need not be the
                // same number in Unicode.
                const QChar c = fromStoredChar(static_cast<unsigned char>(code));
                const auto back = FNU(FNV(c, p), p);
                QVERIFY2(back && hoursCharCode(*back) == code, qPrintable(QStringLiteral("P %1 code %2").arg(p).arg(code)));
            }
        }
    }

    // The edges where there is no answer: 55.25 hours of four periods would need code 256, and
    // zero periods per hour leaves nothing to count in. The other way round, a blank lies below
    // "#" and shows as empty text.
    void hoursNoCharacterHolds() {
        QVERIFY(!FNU(QStringLiteral("55.25"), 4));
        QVERIFY(!FNU(QStringLiteral("3"), 0));
        QCOMPARE(FNV(u' ', 4), QString());
        QCOMPARE(FNV(u'(', 0), QString());
        // "(" is code 40, so five periods, and at four an hour that is 1.25 hours.
        QCOMPARE(hoursOf(u'(', 4), 1.25);
        QCOMPARE(periodsPerHourOf(QStringLiteral(" 4")), 4);
        // A negative setting comes back as 0, the value for which FNU and FNV give nothing.
        QCOMPARE(periodsPerHourOf(QStringLiteral("-2")), 0);
    }

    // Days and hours count the stored characters: "#" and blanks count nothing, and a day
    // whose text would be cut (10.25) counts whole.
    void dayStringTally() {
        QString days(185, u'#');
        days[0] = u'\'';   // 1
        days[1] = u' ';    // no entry
        days[2] = u'L';    // 10.25
        for (int d = 10; d < 15; ++d)
            days[d] = u'-'; // 2.5 each
        // The apostrophe is 4 periods, "L" 41 and each "-" 10, so the tally holds 4 + 41 + 50 = 95
        // periods; at four an hour that is 23.75 hours, over seven days.
        const HoursTally t = tallyHours(days);
        QCOMPARE(t.days, 7);
        QCOMPARE(t.hours(4), 1 + 10.25 + 5 * 2.5);
        QCOMPARE(ASTT(days, 4), 23.75);
        QStringList labels;
        // One label for each day in the order of the day string, so days[10] goes with "09-11".
        for (int d = 1; d <= 185; ++d)
            labels << QStringLiteral("09-%1").arg(d, 2, 10, QLatin1Char('0'));
        const QString box = attendedDaysText(days, labels, 4);
        const QStringList lines = box.split(u'\n');
        QCOMPARE(lines.size(), 2); // five days, then two
        // After the colon the hours are padded on the left to four characters, but longer text is
        // not cut: 10.25 with its leading blank takes six and pushes the rest of the line along.
        QCOMPARE(lines[0], QStringLiteral("\u2502 09-01:   1 \u2502 09-03: 10.25 \u2502 09-11: 2.5 \u2502 09-12: 2.5 \u2502 09-13: 2.5 \u2502 "));
        QCOMPARE(lines[1], QStringLiteral("\u2502 09-14: 2.5 \u2502 09-15: 2.5 \u2502 "));
        QCOMPARE(attendedDaysSummary(days, 4), QStringLiteral("Days Attended 7  Total Hours 23.75"));
        QCOMPARE(attendedDaysSummary(AfterSchoolStudent::newChild().dayString(), 4), QStringLiteral("Days Attended 0  Total Hours 0"));
    }

    // ---- The hours day file -----------------------------------------------------------------

    void hoursLinesBothWays() {
        const QByteArray bytes = fixtureBytes(QStringLiteral("ASPHOURS.7"));
        // Guards against a missing fixture, which fixtureBytes gives as empty bytes.
        QVERIFY(!bytes.isEmpty());
        const HoursDay day = HoursDayFile::ofLines(splitStoredLines(bytes));
        QVERIFY(day.kept.isEmpty());
        QCOMPARE(day.entries.size(), 6);
        QCOMPARE(day.entries[0], HoursEntry::of(12, u'(', QStringLiteral("picked up at 5:30")));
        QCOMPARE(day.entries[0].child(), 12);
        QCOMPARE(day.entries[2].child(), 0); // the empty row
        // The missing character stays apart from a blank or "#", so that the short line can be
        // written back as short as it was.
        QVERIFY(day.entries[3].hoursChar.isNull()); // the short line: no hours character
        QCOMPARE(day.entries[4].explanation, QStringLiteral("123456789012345678901234567890"));
        QCOMPARE(day.entries[5].key, QStringLiteral("    "));
        QCOMPARE(day.entries[5].child(), 0);
        // Together the entries must give back the whole file, including the empty row, the short
        // line and the blank key.
        QCOMPARE(HoursDayFile::bytesOf(day.entries), bytes);
    }

    // Lines the list cannot hold are kept and written back after the entries, and named.
    void keptLines() {
        QStringList lines;
        for (int i = 1; i <= 501; ++i)
            lines << QStringLiteral("%1|'").arg(1000 + (i % 9) + 1);
        lines[2] = QStringLiteral("10x2|(broken");
        const HoursDay day = HoursDayFile::ofLines(lines);
        QCOMPARE(day.entries.size(), 500);
        QCOMPARE(day.kept.size(), 1);
        // The number is the line's place in the file as read, counted from 1, and the message uses
        // it. Writing moves the line to the end, so the number no longer fits the new file.
        QCOMPARE(day.kept[0].lineNumber, 3);
        const QStringList written = splitStoredLines(HoursDayFile::bytesOf(day.entries, day.kept));
        QCOMPARE(written.size(), 501);
        QCOMPARE(written.last(), QStringLiteral("10x2|(broken"));
        QVERIFY(HoursDayFile::keptLinesMessage(QStringLiteral("ASP98\\ASPHOURS.7"), day.kept).contains(u"line 3"));

        // Past the 500th line: the 501st is kept, not dropped.
        QStringList full;
        for (int i = 1; i <= 501; ++i)
            full << QStringLiteral("1001|'");
        const HoursDay big = HoursDayFile::ofLines(full);
        QCOMPARE(big.entries.size(), 500);
        QCOMPARE(big.kept.size(), 1);
        QCOMPARE(big.kept[0].lineNumber, 501);
        // Here the kept line was already the last one, so writing entries first and kept lines
        // after them gives the file back unchanged.
        QCOMPARE(splitStoredLines(HoursDayFile::bytesOf(big.entries, big.kept)), full);
    }

    // An entry is a key of four digits or blanks, then "|", the hours character and an explanation
    // of at most 30 characters. A line may stop after the key or be empty. The "too long" row has
    // 31 characters of explanation, one over. A line refused here is kept as it stands, not
    // repaired.
    void entryLineShapes_data() {
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("entry");
        QTest::newRow("full") << "1012|(note" << true;
        QTest::newRow("key only") << "1012" << true;
        QTest::newRow("empty line") << "" << true;
        QTest::newRow("blank key") << "    |#" << true;
        QTest::newRow("no separator") << "1012((" << false;
        QTest::newRow("letters in the key") << "10a2|(" << false;
        QTest::newRow("short key") << "12" << false;
        QTest::newRow("too long") << QStringLiteral("1012|(") + QString(31, u'x') << false;
        QTest::newRow("control character") << QStringLiteral("1012|(") + QChar(0) << false;
    }
    void entryLineShapes() {
        QFETCH(QString, line);
        QFETCH(bool, entry);
        QCOMPARE(HoursDayFile::isEntryLine(line), entry);
    }

    void missingDayFile() {
        test::Sandbox box;
        // No file gives no value, while the empty file below gives a day without entries; a caller
        // has to tell the two apart before using the result.
        QVERIFY(!HoursDayFile::read(HoursDayFile::fileName(QString(), QStringLiteral("98"), 4)));
        box.writeBytes(QStringLiteral("ASP98/ASPHOURS.4"), QByteArray());
        const auto day = HoursDayFile::read(HoursDayFile::fileName(QString(), QStringLiteral("98"), 4));
        QVERIFY(day);
        QVERIFY(day->entries.isEmpty());
    }

    // ---- The account record -----------------------------------------------------------------

    void accountLayout() {
        const RecordLayout& l = AfterSchoolAccount::layout();
        QString problem;
        QVERIFY2(l.isConsistent(&problem), qPrintable(problem));
        QVERIFY(l.coversWholeRecord());
        // A payment slot is a two-byte date followed by a four-byte amount: the last slot, number
        // 23, starts at 185, its amount at 187, and the bill comment follows directly at 191.
        QCOMPARE(l.field(AfterSchoolAccount::paymentDateField(23)).offset, 185);
        QCOMPARE(l.field(AfterSchoolAccount::paymentAmountField(23)).offset, 187);
        QCOMPARE(l.field(AfterSchoolAccount::BillComment).offset, 191);
        QCOMPARE(l.field(AfterSchoolAccount::OfficeComment).width, 20);
        QCOMPARE(AfterSchoolAccount::fileName(QStringLiteral("b/"), QStringLiteral("98")), QStringLiteral("b/ASBL.L98"));
    }

    // Every field of the fixture read, shown in its cell, and built back to the same bytes.
    void accountBothWays() {
        const QByteArray bytes = fixtureBytes(QStringLiteral("account.bin"));
        // The size check also catches a missing fixture, before the record is read field by field.
        QCOMPARE(bytes.size(), 256);
        using A = AfterSchoolAccount;
        const A a(bytes);
        QCOMPARE(a.text(A::PaymentPlan), QStringLiteral("M"));
        QCOMPARE(a.text(A::BillTo), QStringLiteral("2"));
        QCOMPARE(a.amount(A::HourlyRate), Cents(550));
        QCOMPARE(a.amount(A::feeAmountField(1)), Cents(-2500));
        QCOMPARE(a.amount(A::PenaltyAmount), Cents(1500));
        QCOMPARE(a.text(A::PastYearsCode), QStringLiteral("P"));
        // Dates are stored as signed 16-bit numbers: 25550 is 05/01/97, and early years are
        // negative, so 09/15 of year 3 is -8647.
        QCOMPARE(a.paymentDate(0), int16_t(25550));
        QCOMPARE(a.paymentDate(1), int16_t(-8647));
        QCOMPARE(a.paymentDate(2), kEmptySlotMark);
        // Slots 0 and 1 are used and slot 2 carries the empty mark, so the next payment would go
        // there.
        QCOMPARE(a.firstFreeSlot(), 2);
        QCOMPARE(a.paid(), Cents(4250));
        // In cents: 40 hours at 550 are 22000, the fees 4000 and -2500, the penalty 1500 and the
        // past years 6000, together 31000. Less the 4250 paid, 26750 remain. The figure stored in
        // the fixture must agree.
        QCOMPARE(a.balance(kFortyHours, 4), Cents(26750));
        QCOMPARE(a.storedBalance(), Cents(26750));

        const AccountShape shape = A::shape(kFortyHours, 4);
        const QStringList cells = cellsOfAccount(shape, bytes);
        QCOMPARE(cells.size(), 70);
        // Most empty cells show as a single blank, so the list starts that way and the filled
        // cells are set over it.
        QStringList expected(70, QStringLiteral(" "));
        expected[0] = QStringLiteral("M");
        expected[1] = QStringLiteral("2");
        expected[2] = QStringLiteral("Late pick-up twice in October");
        expected[3] = QStringLiteral("D");
        expected[4] = QStringLiteral("5.5");
        expected[5] = QStringLiteral("E");
        expected[6] = QStringLiteral("40");
        expected[7] = QStringLiteral("G");
        expected[8] = QStringLiteral("-25");
        expected[17] = QStringLiteral("M");
        expected[18] = QStringLiteral("15");
        expected[19] = QStringLiteral("P");
        expected[20] = QStringLiteral("60");
        expected[21] = QStringLiteral("05/01/97");
        expected[22] = QStringLiteral("12.5");
        expected[23] = QStringLiteral("09/15/ 3"); // a year below 10: a blank and one digit
        expected[24] = QStringLiteral("30");
        // An empty payment date shows as an empty text, unlike the empty amount beside it, which
        // keeps the blank.
        for (int k = 2; k < 24; ++k)
            expected[AccountGrid::paymentDateCell(k)] = QString();
        expected[69] = QStringLiteral("Pays monthly");
        QCOMPARE(cells, expected);
        // Compared as hexadecimal text so that a failure shows which byte differs. The shape must
        // carry the same hours as before, since the stored balance is worked out from them.
        QCOMPARE(accountOfCells(shape, cells).toHex(' '), bytes.toHex(' '));
    }

    // Day 0 is far from the start: 01/01/00 is -10000 and each day adds one. 12/31/99 is 36524
    // days later, at 26524, so the count gives year 00 a 29 February. Both ends fit a signed
    // 16-bit number.
    void accountDates_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("packed");
        QTest::newRow("slashes") << "05/01/97" << 25550;
        QTest::newRow("dashes") << "05-01-97" << 25550;
        QTest::newRow("four-digit year") << "05/01/1997" << 25550;
        QTest::newRow("year below 10 as shown") << "09/15/ 3" << -8647;
        QTest::newRow("29 February 96") << "02/29/96" << 25123;
        QTest::newRow("1 March 96") << "03/01/96" << 25124;
        QTest::newRow("first day") << "01/01/00" << -10000;
        QTest::newRow("last day") << "12/31/99" << 26524;
    }
    void accountDates() {
        QFETCH(QString, text);
        QFETCH(int, packed);
        QCOMPARE(fnrn(text), packed);
        // The reader for typed dates must agree with fnrn and also report success through ok,
        // because a number alone could not tell a bad date from a real one.
        bool ok = false;
        QCOMPARE(packedDateOfTyped(text, &ok), packed);
        QVERIFY(ok);
        // What the cell shows stores the same date again.
        QCOMPARE(fnrn(packedFnroBlankYear(packed)), packed);
    }

    void accountTotals_data() {
        QTest::addColumn<QStringList>("fees");
        QTest::addColumn<QString>("penalty");
        QTest::addColumn<QString>("pastYears");
        QTest::addColumn<int>("periods");
        QTest::addColumn<int>("perHour");
        QTest::addColumn<QString>("rate");
        QTest::addColumn<QStringList>("payments");
        QTest::addColumn<qint64>("total");
        QTest::addColumn<qint64>("paid");
        // 30 less a grant of 10, plus 5 from past years, plus 40 hours at 2.50, is 125.00; the
        // payments make 70.00.
        QTest::newRow("fees, a grant, past years, 40 hours at 2.5") << QStringList{"30", "-10"} << "" << "5" << 160 << 4 << "2.5"
                                                                    << QStringList{"50", "20"} << qint64(12500) << qint64(7000);
        // Five periods of four an hour are 1.25 hours; at 5.55 that is 6.9375, rounded to 6.94.
        QTest::newRow("1.25 hours at 5.55: to the cent") << QStringList{} << "" << "" << 5 << 4 << "5.55" << QStringList{}
                                                         << qint64(694) << qint64(0);
        // With zero periods per hour there is no tuition despite the 40 periods and the rate, so
        // the penalty stands alone.
        QTest::newRow("penalty alone, no periods per hour") << QStringList{} << "15" << "" << 40 << 0 << "5" << QStringList{"15"}
                                                            << qint64(1500) << qint64(1500);
        QTest::newRow("the last slot counts") << QStringList{} << "" << "" << 0 << 4 << "" << QStringList(24, QStringLiteral("1"))
                                              << qint64(0) << qint64(2400);
    }
    void accountTotals() {
        QFETCH(QStringList, fees);
        QFETCH(QString, penalty);
        QFETCH(QString, pastYears);
        QFETCH(int, periods);
        QFETCH(int, perHour);
        QFETCH(QString, rate);
        QFETCH(QStringList, payments);
        QFETCH(qint64, total);
        QFETCH(qint64, paid);
        const HoursTally hours{1, periods};
        QStringList cells(70, QStringLiteral(" "));
        // Fee amounts lie in every second cell from 6 on, each behind the cell of its code, so fee
        // k goes to 6 + 2k.
        for (int k = 0; k < fees.size(); ++k)
            cells[6 + 2 * k] = fees[k];
        cells[18] = penalty;
        cells[20] = pastYears;
        cells[4] = rate;
        for (int k = 0; k < payments.size(); ++k)
            cells[AccountGrid::paymentAmountCell(k)] = payments[k];
        // The tuition comes from a callback that is given the rate cell's text, so the sum can be
        // worked out from typed cells before a record exists.
        const AccountTotals t = totalsOfCells(AccountGrid{24}, cells, [&](const QString& r) {
            return hourlyTuition(hours, perHour, centsOfText(r));
        });
        QCOMPARE(t.total, Cents(total));
        QCOMPARE(t.paid, Cents(paid));
        QCOMPARE(t.balance, Cents(total - paid));
        // The record built from the same cells stores that balance.
        const QByteArray rec = accountOfCells(AfterSchoolAccount::shape(hours, perHour), cells);
        QCOMPARE(AfterSchoolAccount(rec).storedBalance(), Cents(total - paid));
    }

    // ---- Payments ---------------------------------------------------------------------------

    // Two payments of one child on one date: the first free slots, the journal's two entries
    // byte for byte, and a balance that counts both.
    void twoPaymentsOnOneDate() {
        test::Sandbox box;
        using A = AfterSchoolAccount;
        const QString accountsPath = box.path(QStringLiteral("ASBL.L98"));
        {
            // Four accounts, each with 10.00 already paid in slot 0, so that new payments must go
            // to slots 1 and 2. The block closes this file object before the path is opened again
            // below.
            RecordFile f(accountsPath, A::kLength);
            for (int n = 1; n <= 4; ++n) {
                A a = A::newAccount();
                a.setAmount(A::HourlyRate, 500);
                a.setPaymentDate(0, int16_t(packedFndn(9, 30, 97)));
                a.setPaymentAmount(0, 1000);
                f.write(n, a.raw());
            }
        }
        const int packed = packedFndn(10, 30, 97);
        const QString journal = PaymentJournal::afterSchoolFileName(QString(), QStringLiteral("98"), packed);
        QCOMPARE(journal, QStringLiteral("ASBILL98\\PAYMENTS.") + journalNamePart(packed));
        RecordFile accounts(accountsPath, A::kLength);
        const AccountShape shape = A::shape(kFortyHours, 4);
        const struct {
            const char* amount;
            QChar method;
            const char* comment;
        } payments[] = {{"40.00", u'K', "Check 123"}, {"25.00 ca", u'C', ""}};
        // The second amount, "25.00 ca", has text behind the number and must still count as 25.00.
        for (const auto& p : payments) {
            PaymentRequest r;
            r.studentNo = 4;
            r.packedDate = int16_t(packed);
            r.amountText = QLatin1String(p.amount);
            r.method = p.method;
            r.comment = QLatin1String(p.comment);
            r.journalPath = journal;
            // Read again for each payment, so the second one starts from a record that already
            // holds the first and finds the next free slot.
            const QByteArray shown = accounts.read(4);
            PaymentProgress progress;
            QCOMPARE(recordPayment(accounts, shape, r, shown, shown, progress), PaymentOutcome::Recorded);
        }
        // Both entries must stand in the one journal of that date, the second after the first and
        // not in its place.
        QCOMPARE(box.readBytes(QStringLiteral("ASBILL98/PAYMENTS.") + journalNamePart(packed)), fixtureBytes(QStringLiteral("journal_two_payments.bin")));
        const A after(accounts.read(4));
        QCOMPARE(after.paymentDate(1), int16_t(packed));
        QCOMPARE(after.paymentAmount(1), Cents(4000));
        QCOMPARE(after.paymentDate(2), int16_t(packed));
        QCOMPARE(after.paymentAmount(2), Cents(2500));
        // 40 hours at 5.00 less 10 + 40 + 25 paid.
        QCOMPARE(after.storedBalance(), Cents(20000 - 7500));
        // The neighbouring account must be untouched; a record number off by one would put the
        // payment there.
        QCOMPARE(A(accounts.read(3)).paymentAmount(1), Cents(0));
    }

    void paymentWithNoFreeSlot() {
        test::Sandbox box;
        using A = AfterSchoolAccount;
        RecordFile accounts(box.path(QStringLiteral("ASBL.L98")), A::kLength);
        A a = A::newAccount();
        // Fills all the slots, with dates from 1 to 24 September, so that none is free.
        for (int k = 0; k < A::kPayments; ++k) {
            a.setPaymentDate(k, int16_t(packedFndn(9, 1 + k, 97)));
            a.setPaymentAmount(k, 100);
        }
        accounts.write(1, a.raw());
        PaymentRequest r;
        r.studentNo = 1;
        r.amountText = QStringLiteral("10");
        r.journalPath = QStringLiteral("ASBILL98\\PAYMENTS.550");
        PaymentProgress progress;
        QCOMPARE(recordPayment(accounts, A::shape({}, 4), r, a.raw(), a.raw(), progress), PaymentOutcome::NoFreeSlot);
        // Not even the journal's folder may exist: the missing slot has to be found before
        // anything is written, or the journal would hold a payment that the account does not.
        QVERIFY(!QFileInfo::exists(box.path(QStringLiteral("ASBILL98"))));
        QCOMPARE(accounts.read(1), a.raw());
    }
};

QTEST_MAIN(TestAfterSchoolRecords)
#include "tst_after_school_records.moc"
