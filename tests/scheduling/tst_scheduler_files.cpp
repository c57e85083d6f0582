// The scheduler's record classes byte for byte: the number forms and their reader, new and
// rewritten records, assignments, rosters with both overflow markers, slot entries, the week's
// grids and the conflict matrix's rows and counts.
#include "reports/data/conflict_matrix.h"
#include "scheduler_fixture.h"
#include "scheduling/data/course_table.h"
#include "scheduling/data/scheduler_files.h"
#include <QTest>

using namespace qm;

namespace {
QByteArray blanks(int n) { return QByteArray(n, ' '); }
// Built by count and not from a literal, because a text literal would end at its first zero byte.
QByteArray zeros(int n) { return QByteArray(n, '\0'); }
// Latin-1 gives one byte per character, so the entry sign U+00AF becomes the single byte 0xAF and
// the offsets in the record stay right.
QByteArray stored(const QString& s) { return s.toLatin1(); }

// Resetting the placements puts the "*" at the start of the roster, the state in which a pass
// finds a section. A section straight from newSection() has only blanks there.
SectionRecord openSection() {
    SectionRecord s = SectionRecord::newSection(QStringLiteral("BIO"), 4, 2);
    s.resetPlacements();
    return s;
}
} // namespace

// Most expectations here are raw bytes at fixed offsets and not values read back through the same
// class, so a field that moved in both the writer and the reader would still be caught.
class TestSchedulerFiles : public QObject {
    Q_OBJECT
private slots:
    void numberForms_data() {
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("width");
        // The three forms differ only in where the blanks go: typed has them all after the digits,
        // right has them all before, and blankLed puts one in front and the rest behind. So 2 in
        // width 3 gives "2  ", "  2" and " 2 ".
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("right");
        QTest::addColumn<QString>("blankLed");
        QTest::newRow("2 in 3") << 2 << 3 << "2  " << "  2" << " 2 ";
        QTest::newRow("12 in 3") << 12 << 3 << "12 " << " 12" << " 12";
        // When the digits fill the width, the leading blank is dropped and all three forms are the
        // same.
        QTest::newRow("117 in 3") << 117 << 3 << "117" << "117" << "117";
        QTest::newRow("5 in 2") << 5 << 2 << "5 " << " 5" << " 5";
        QTest::newRow("12 in 2") << 12 << 2 << "12" << "12" << "12";
        QTest::newRow("0 in 3") << 0 << 3 << "0  " << "  0" << " 0 ";
    }
    void numberForms() {
        QFETCH(int, value);
        QFETCH(int, width);
        QFETCH(QString, typed);
        QCOMPARE(typedNumber(value, width), typed);
        QFETCH(QString, right);
        QCOMPARE(rightAlignedNumber(value, width), right);
        QFETCH(QString, blankLed);
        QCOMPARE(blankLedNumber(value, width), blankLed);
        // Each form reads back as the number.
        QCOMPARE(leadingNumber(typedNumber(value, width)), value);
        QCOMPARE(leadingNumber(rightAlignedNumber(value, width)), value);
        QCOMPARE(leadingNumber(blankLedNumber(value, width)), value);
    }

    // The reader skips blanks, takes an optional minus and the digits, and stops at the first
    // other character. With no digits it gives 0, so " 1 2" is 1 and "A12" is 0.
    void leadingDigits_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<int>("value");
        QTest::newRow("section and mark") << "  5e" << 5;
        QTest::newRow("three digits and mark") << "117m" << 117;
        QTest::newRow("not scheduled") << "   n" << 0;
        QTest::newRow("blank") << "   " << 0;
        QTest::newRow("empty") << "" << 0;
        // A field that was never written in a record built from nothing holds zero bytes, so these
        // must read as 0 just like blanks.
        QTest::newRow("zero bytes") << QString(3, QChar(0)) << 0;
        QTest::newRow("leading letter") << "A12" << 0;
        QTest::newRow("digits stop at a blank") << " 1 2" << 1;
        QTest::newRow("typed with blanks after") << "12 " << 12;
        QTest::newRow("minus") << "-3 " << -3;
    }
    void leadingDigits() {
        QFETCH(QString, field);
        QFETCH(int, value);
        QCOMPARE(leadingNumber(field), value);
    }

    // The coverage check makes sure that every byte of a record belongs to some field, and the
    // lengths are those of the records on disk. A changed length would shift every record after
    // the first in an existing file.
    void layoutsCoverTheirRecords() {
        QString problem;
        for (const RecordLayout* l : {&CourseRecord::layout(), &SectionRecord::layout(), &SlotRecord::layout(),
                                      &StudentSchedule::layout(), &ConflictRow::layout()}) {
            QVERIFY2(l->isConsistent(&problem), qPrintable(problem));
            QVERIFY(l->coversWholeRecord());
        }
        QCOMPARE(CourseRecord::layout().length(), 128);
        QCOMPARE(SectionRecord::layout().length(), 512);
        QCOMPARE(SlotRecord::layout().length(), 256);
        QCOMPARE(StudentSchedule::layout().length(), 512);
        QCOMPARE(ConflictRow::layout().length(), 256);
    }

    // Built from nothing, a record holds zero bytes wherever no field was written.
    void newRecordsByteForByte() {
        QCOMPARE(CourseRecord().raw(), zeros(128));
        QCOMPARE(StudentSchedule().raw(), zeros(512));
        QCOMPARE(ConflictRow().raw(), zeros(256));

        CourseRecord c = CourseListTable::attendanceCourse();
        // Adds up to the record length: 22 characters of text, 50 zero bytes, 6 characters and 50
        // more zero bytes make 128.
        QCOMPARE(c.raw(), "ATT Attendance  0    Y" + zeros(50) + "1  1  " + zeros(50));

        const SectionRecord s = SectionRecord::newSection(QStringLiteral("ENG9"), 12, 3);
        // The sum follows the fields: 9 characters of code and numbers, 120 for the meeting grid
        // and three fields of 3 put the roster at offset 138. Its 255 characters put the overflow
        // at 393, and 98 + 1 more put the room at 492. The last two bytes, from 510, stay zero.
        QCOMPARE(s.raw(), "ENG9 12 3" + QByteArray(120, '0') + blanks(3 + 3 + 3 + 255 + 98 + 1 + 4 + 14) + zeros(2));

        // An empty slot record is its end mark "*" at the front, then blanks, with a zero byte as
        // byte 256.
        QCOMPARE(SlotRecord::empty().raw(), "*" + blanks(254) + zeros(1));

        const StudentSchedule n = StudentSchedule::newStudent();
        // The written part of a student's record ends at offset 294; the 218 bytes after it stay
        // zero.
        QCOMPARE(n.raw(), blanks(294) + zeros(218));

        QCOMPARE(ConflictRow::blankRow(u'M').raw(), blanks(255) + "M");
    }

    // A record read and written back keeps the bytes of the fields nobody changed.
    void rewrittenRecordsKeepWhatTheyRead() {
        QByteArray raw = SectionRecord::newSection(QStringLiteral("ART"), 2, 1).raw();
        // Bytes 510 and 511 are left at zero by newSection(), so marking them shows whether
        // setting another field disturbs them.
        raw.replace(510, 2, "XY");
        SectionRecord s(raw);
        s.setField(SectionRecord::Room, QStringLiteral("B12"));
        QCOMPARE(s.raw().mid(510, 2), QByteArray("XY"));
        QCOMPARE(s.raw().mid(492, 4), QByteArray("B12 "));

        QByteArray sched = StudentSchedule::newStudent().raw();
        // Offset 300 lies in the zero bytes behind the written 294, where neither a request nor a
        // placement goes.
        sched.replace(300, 5, "spare");
        StudentSchedule st(sched);
        st.setRequest(1, QStringLiteral("5"));
        st.placeRequest(1, 17, u'e');
        QCOMPARE(st.raw().mid(300, 5), QByteArray("spare"));
        QCOMPARE(st.raw().mid(31, 3), QByteArray("5  "));
        // Request 1 is at offset 31 with its number left-aligned in three characters. Its
        // assignment is at 91, with the section right-aligned in three and the mark as the fourth,
        // so section 17 with e is " 17e".
        QCOMPARE(st.raw().mid(91, 4), QByteArray(" 17e"));
    }

    // The fourth character is the mark. The mark alone does not make a placement: "   n" has one,
    // but no section number, so its section is 0 and it is not placed.
    void assignments_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("section");
        QTest::addColumn<QChar>("mark");
        QTest::addColumn<bool>("placed");
        QTest::newRow("final pass") << "  5e" << 5 << QChar(u'e') << true;
        QTest::newRow("by hand") << "117m" << 117 << QChar(u'm') << true;
        QTest::newRow("cannot be scheduled") << "   n" << 0 << QChar(u'n') << false;
        QTest::newRow("not placed") << "    " << 0 << QChar(u' ') << false;
    }
    void assignments() {
        QFETCH(QString, text);
        const Assignment a(text);
        QFETCH(int, section);
        QCOMPARE(a.sectionId(), section);
        QFETCH(QChar, mark);
        QCOMPARE(a.mark(), mark);
        QFETCH(bool, placed);
        QCOMPARE(a.isPlaced(), placed);
        // Only a placed assignment can be built again from its section and mark, so the round trip
        // is limited to those rows.
        if (a.isPlaced())
            QCOMPARE(Assignment::placed(a.sectionId(), a.mark()).text, text);
        QCOMPARE(Assignment::notScheduled().text, QStringLiteral("   n"));
    }

    // Students 42 (e) and 9 (m): blank, 4, 2, e, ".", blank, blank, 9, m, ".", "*".
    void rosterEntries() {
        SectionRecord s = openSection();
        QCOMPARE(s.appendToRoster(42, u'e'), SectionRecord::Listed::Roster);
        QCOMPARE(s.appendToRoster(9, u'm'), SectionRecord::Listed::Roster);
        // Each entry takes five characters: the student in three, the mark and a point. Two
        // entries fill ten characters and the "*" follows as the eleventh.
        QCOMPARE(s.raw().mid(138, 12), QByteArray(" 42e.  9m.* "));
        QCOMPARE(s.field(SectionRecord::Scheduled), QStringLiteral("  2"));
        QCOMPARE(s.rosterEntries().size(), 2);
        QCOMPARE(s.rosterEntries()[1].student, 9);
        QCOMPARE(s.rosterEntries()[1].mark, QChar(u'm'));
        // A section never reset has no "*": its list starts at position 1.
        SectionRecord fresh = SectionRecord::newSection(QStringLiteral("BIO"), 4, 1);
        // Without a "*" to show where the list ends, the first entry goes to the start of the
        // roster and the "*" is written behind it.
        fresh.appendToRoster(7, u'e');
        QCOMPARE(fresh.raw().mid(138, 7), QByteArray("  7e.* "));
    }

    // 50 entries in the roster, then the overflow up to the writer's threshold, then the
    // writer's marker; the count goes on rising.
    void rosterOverflow_data() {
        QTest::addColumn<int>("threshold");
        QTest::addColumn<int>("markerForm");
        QTest::addColumn<bool>("sixtySeventhListed");
        // An overflow of 16 entries, students 51 to 66, takes 80 characters and puts the "*" at
        // position 81. These 23 characters start with the entry of student 66 at position 76.
        QTest::addColumn<QByteArray>("tail"); // overflow positions 76 to 98
        // The marker from 80 covers the point of entry 66, whose last character is position 80.
        // The marker from 81 leaves that point in place, which is the only difference between the
        // first two tails.
        QTest::newRow("threshold 80, marker from 80")
            << 80 << int(SectionRecord::OverflowMarker::From80) << false << QByteArray(" 66s  PLUS OTHERS *    ");
        QTest::newRow("threshold 80, marker from 81")
            << 80 << int(SectionRecord::OverflowMarker::From81) << false << QByteArray(" 66s. PLUS OTHERS *    ");
        // The 17th overflow entry fits, and the marker of the next placement covers it.
        QTest::newRow("threshold 85, marker from 80")
            << 85 << int(SectionRecord::OverflowMarker::From80) << true << QByteArray(" 66s  PLUS OTHERS *    ");
    }
    void rosterOverflow() {
        QFETCH(int, threshold);
        QFETCH(int, markerForm);
        const auto marker = SectionRecord::OverflowMarker(markerForm);
        QFETCH(bool, sixtySeventhListed);
        SectionRecord s = openSection();
        for (int n = 1; n <= 50; ++n)
            QCOMPARE(s.appendToRoster(n, u's', threshold, marker), SectionRecord::Listed::Roster);
        // 50 entries of 5 characters take 250 of the roster's 255. The "*" takes the next one, so
        // no room is left for entry 51 and it goes to the overflow.
        QCOMPARE(s.raw().mid(138 + 250, 1), QByteArray("*"));
        QCOMPARE(s.appendToRoster(51, u's', threshold, marker), SectionRecord::Listed::Overflow);
        QCOMPARE(s.raw().mid(393, 6), QByteArray(" 51s.*"));
        for (int n = 52; n <= 66; ++n)
            QCOMPARE(s.appendToRoster(n, u's', threshold, marker), SectionRecord::Listed::Overflow);
        // Entry 67 would start at position 81. That is past a threshold of 80, so it is refused,
        // but within 85, where it takes positions 81 to 85.
        QCOMPARE(s.appendToRoster(67, u's', threshold, marker),
                 sixtySeventhListed ? SectionRecord::Listed::Overflow : SectionRecord::Listed::NotListed);
        for (int n = 68; n <= 70; ++n)
            QCOMPARE(s.appendToRoster(n, u's', threshold, marker), SectionRecord::Listed::NotListed);
        // The count is kept apart from the lists: it reaches 70 although only 66 students can
        // still be read from them. It must not be worked out from the number of entries.
        QCOMPARE(s.scheduled(), 70);
        QCOMPARE(s.field(SectionRecord::Scheduled), QStringLiteral(" 70"));
        // Also 66 with the threshold of 85, where student 67 was listed first and then covered by
        // the marker. Entry 66 is still read when the marker has taken its point.
        QCOMPARE(s.rosterEntries().size(), 66);
        QCOMPARE(s.rosterEntries().last().student, 66);
        QFETCH(QByteArray, tail);
        QCOMPARE(s.raw().mid(393 + 75, 23), tail);
    }

    void rosterRemoval() {
        SectionRecord s = openSection();
        for (int n : {42, 9, 117})
            s.appendToRoster(n, u'e');
        QVERIFY(s.removeFromRoster(9));
        // The entry of student 117 moves up five characters into the place of student 9, and the
        // "*" moves with it.
        QCOMPARE(s.raw().mid(138, 12), QByteArray(" 42e.117e.* "));
        QCOMPARE(s.raw().mid(138 + 250, 5), QByteArray("     ")); // the gap closed, blanks at the end
        // A second removal finds nothing and says so by returning false.
        QVERIFY(!s.removeFromRoster(9));
        // From the overflow when the roster does not list the student.
        SectionRecord full = openSection();
        // Students 1 to 50 fill the roster, so 51 to 53 are in the overflow and the removal of 52
        // has to look there.
        for (int n = 1; n <= 53; ++n)
            full.appendToRoster(n, u'e');
        QVERIFY(full.removeFromRoster(52));
        QCOMPARE(full.raw().mid(393, 11), QByteArray(" 51e. 53e.*"));
        QCOMPARE(full.rosterEntries().size(), 52);
    }

    // An entry takes seven characters: the sign U+00AF, the course code padded to four and the
    // section in two. Two entries and the "*" make the 15 characters compared below.
    void slotEntries() {
        SlotRecord r = SlotRecord::empty();
        const SlotEntry a{QStringLiteral("ENG9"), QStringLiteral(" 1")}, b{QStringLiteral("BIO"), QStringLiteral(" 2")};
        QVERIFY(r.addEntry(a));
        QVERIFY(r.addEntry(b));
        QCOMPARE(r.raw().left(15), stored(QStringLiteral("\u00AFENG9 1\u00AFBIO  2*")));
        // char may be signed, so without the cast the byte would compare as a negative number and
        // not as 0xAF.
        QCOMPARE(static_cast<unsigned char>(r.raw().at(0)), 0xAF);
        QCOMPARE(r.entries().size(), 2);
        QVERIFY(r.removeEntry(a));
        QCOMPARE(r.raw().left(9), stored(QStringLiteral("\u00AFBIO  2* ")));
        // Closing the gap must stay within the first 255 characters and leave the last byte as it
        // was.
        QCOMPARE(r.raw().at(255), '\0');
        QVERIFY(!r.removeEntry(a));
    }

    // 36 entries and the "*" fill 253 of the 255 characters; a 37th does not fit.
    void slotRecordFull() {
        SlotRecord r = SlotRecord::empty();
        for (int i = 1; i <= SlotRecord::kMaxEntries; ++i)
            QVERIFY(r.addEntry({QStringLiteral("C%1").arg(i), QStringLiteral(" 1")}));
        const QByteArray before = r.raw();
        // 36 entries of 7 characters take offsets 0 to 251, so the "*" is at 252. Another entry
        // would need seven more, and only two characters are left before the last byte.
        QCOMPARE(before.at(252), '*');
        QVERIFY(!r.addEntry({QStringLiteral("LAST"), QStringLiteral(" 1")}));
        // A refused entry must leave the record untouched, with its "*" still in place.
        QCOMPARE(r.raw(), before);
        // A record that lost its "*" continues after its last entry.
        SlotRecord lost(stored(QStringLiteral("\u00AFART  1")) + blanks(248) + zeros(1));
        QVERIFY(lost.addEntry({QStringLiteral("BIO"), QStringLiteral(" 1")}));
        QCOMPARE(lost.raw().left(15), stored(QStringLiteral("\u00AFART  1\u00AFBIO  1*")));
    }

    void weekAndGrids() {
        const ScheduleShape week(5, 8);
        // Slots are numbered day by day: with 8 periods, day 2 period 2 is (2 - 1) * 8 + 2 = 10.
        // slotAt() turns the number back into day and period.
        QCOMPARE(week.slot(2, 2).number, 10);
        QCOMPARE(week.slotAt(10).day, 2);
        QCOMPARE(week.slotAt(10).period, 2);
        QCOMPARE(week.slotCount(), 40);
        QVERIFY(week.isValid());
        // 9 days of 99 periods make 891 slots, far more than the 120 positions of a grid. 16 days
        // of 2 periods make only 32 and are still refused, so the number of days has a limit of
        // its own.
        QVERIFY(!ScheduleShape(9, 99).isValid());
        QVERIFY(!ScheduleShape(16, 2).isValid());
        QVERIFY(!ScheduleShape(0, 8).isValid());
        QCOMPARE(ScheduleShape::fromItems(QStringLiteral("5"), QStringLiteral(" 8")).slotCount(), 40);

        MeetingGrid section;
        section.set(3, true);
        section.set(11, true);
        ScheduleGrid student;
        QVERIFY(student.fits(section));
        // Marking writes the request's letter into each slot where the section meets, C for
        // request 3. Slots count from 1 and text positions from 0, so slots 3 and 11 show at 2 and
        // 10.
        student.mark(section, ScheduleGrid::requestLetter(3));
        QCOMPARE(student.text().mid(2, 1), QStringLiteral("C"));
        QCOMPARE(student.text().mid(10, 1), QStringLiteral("C"));
        // The same section no longer fits, because its slots are taken now. Slot 4 is still free,
        // so the other one does.
        QVERIFY(!student.fits(section));
        MeetingGrid other;
        other.set(4, true);
        QVERIFY(student.fits(other));
        // Frees by letter and not by section, so both slots are cleared without knowing where the
        // section met.
        student.freeLetter(u'C');
        QCOMPARE(student.text(), QString(120, u' '));
        // A one-day week of 8 periods uses slots 1 to 8 only.
        const ScheduleShape oneDay(1, 8);
        QCOMPARE(oneDay.slot(1, 8).number, 8);
    }

    void requestsFreedAndCounted() {
        StudentSchedule s = StudentSchedule::newStudent();
        s.setRequest(1, QStringLiteral("4"));
        // Request 2 is left empty on purpose: the count must go on past a gap and find 2 requests.
        s.setRequest(3, QStringLiteral("12"));
        MeetingGrid g;
        g.set(7, true);
        ScheduleGrid grid = s.grid();
        grid.mark(g, ScheduleGrid::requestLetter(3));
        // The grid marked above is a copy, so the record does not change until it is set back.
        s.setGrid(grid);
        s.placeRequest(3, 9, u'e');
        QCOMPARE(s.requestCount(), 2);
        // Freeing a request clears both its assignment and its letter in the grid. If the letter
        // stayed, the slot would look taken with no section behind it.
        s.freeRequest(3);
        QCOMPARE(s.assignment(3), QStringLiteral("    "));
        QCOMPARE(s.scheduleGrid(), QString(120, u' '));
        // A record past the end of the file holds no student.
        QVERIFY(StudentSchedule(zeros(512)).isFree());
        QCOMPARE(StudentSchedule(zeros(512)).requestCount(), 0);
    }

    void conflictRows() {
        ConflictRow r;
        r.setConflict(3);
        QVERIFY(r.conflictsWith(3));
        QVERIFY(!r.conflictsWith(2));
        r.setSectionType(ConflictRow::sectionTypeFor(0));
        QCOMPARE(r.sectionType(), QChar(u'-'));
        QCOMPARE(ConflictRow::sectionTypeFor(1), QChar(u'S'));
        QCOMPARE(ConflictRow::sectionTypeFor(3), QChar(u'M'));
        // Course 3 is the third character, offset 2, and the section type is the last byte, offset
        // 255, so the conflicts and the type do not overlap.
        QCOMPARE(r.raw().at(2), 'X');
        QCOMPARE(r.raw().at(255), '-');
    }

    // The counts as the matrix prints them and the rows MATRIX.L gets.
    void conflictCounts() {
        using R = ConflictCounts::Requests;
        R both{};
        both[0] = 2;
        both[1] = 3;
        R twice{};
        twice[0] = 4;
        twice[1] = 4;
        twice[2] = 2;
        R beyond{};
        beyond[0] = 20;
        beyond[1] = 3;
        // The 15 is the number of courses; the list holds five student records, one of them
        // without any request.
        const ConflictCounts c = ConflictCounts::count(15, {both, both, twice, R{}, beyond});
        // Course 1 is counted for each record, even the one with no requests, so it gives 5
        // although nobody requests it.
        QCOMPARE(c.at(1, 1), 5); // every student record
        QCOMPARE(c.at(2, 2), 3);
        QCOMPARE(c.at(2, 3), 2);
        QCOMPARE(c.at(3, 2), 2);
        // One student asks for course 4 twice. Each request counts with itself and the two count
        // once with each other, 1 + 1 + 1 = 3. With course 2, each of the two counts once, which
        // gives the 2 below.
        QCOMPARE(c.at(4, 4), 3); // the same course twice
        QCOMPARE(c.at(4, 2), 2);
        QCOMPARE(c.at(3, 20), 1); // above the last course, still within the printed block
        // With 15 courses the columns still run to 28, so a request for course 20 is counted and
        // not dropped.
        QCOMPARE(c.lastPrintedColumn(), 28);
        QVector<QChar> types(15, u'S');
        const QList<ConflictRow> rows = c.rows(types);
        QCOMPARE(rows.size(), 15);
        // The list counts from 0, so rows[1] is course 2. It conflicts with itself because its own
        // count is above 0, and with 3 and 4 through the students who share them.
        QVERIFY(rows[1].conflictsWith(2) && rows[1].conflictsWith(3) && rows[1].conflictsWith(4));
        QVERIFY(rows[2].conflictsWith(20));
        QVERIFY(rows[0].conflictsWith(1));
        QVERIFY(!rows[0].conflictsWith(2));
        QCOMPARE(rows[0].raw().size(), 256);
        // Nobody requests course 6, so its row is blank even in its own column and holds only the
        // section type.
        QCOMPARE(rows[5].raw(), blanks(255) + "S");

        R tooHigh{};
        // Course 251 is refused with an exception, whereas course 20 in a list of 15 was accepted
        // above. The check is therefore not simply against the number of courses.
        tooHigh[0] = 251;
        QVERIFY_THROWS_EXCEPTION(QepError, ConflictCounts::count(3, {tooHigh}));
    }
};

// Only records and strings are tested here, so a QCoreApplication is enough and the test runs
// without a display.
QTEST_GUILESS_MAIN(TestSchedulerFiles)
#include "tst_scheduler_files.moc"
