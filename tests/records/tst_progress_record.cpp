// The progress file's record: its byte layout and flat form, the blank record, the year's
// totals stamped with the date, and the file kept as long as the roster.
#include "base/record_file.h"
#include "records/data/progress_report_record.h"
#include "base/text_file.h"
#include "sample/sample.h"
#include "students/data/class_lists.h"
#include "students/data/grade_save.h"
#include "students/data/report_card_record.h"
#include "test_support.h"
#include <QDir>

using namespace qm;
using namespace qm::test;

namespace {
// Every data byte of a record a different printable character, so a misplaced field shows.
QByteArray patternRecord() {
    QByteArray r(ProgressReportRecord::kLength, ' ');
    // The characters run from 33 to 122 and start again every 90 bytes. Neither a blank (32) nor
    // '~' (126) occurs among them, so tests can write those and be sure the byte has changed.
    for (int i = 0; i < ProgressReportRecord::kDataLength; ++i)
        r[i] = char(33 + i % 90);
    // The two totals as 16-bit numbers, low byte first: 5 absences at byte 380 and 2 tardies at
    // byte 382.
    r[380] = '\x05';
    r[381] = '\x00';
    r[382] = '\x02';
    r[383] = '\x00';
    return r;
}

// A roster record with just the fields that a blank progress record copies.
ReportCardRecord rosterRecord(const QString& name, const QString& homeroom, const QString& grade) {
    ReportCardRecord r;
    r.setName(name);
    r.setHomeroom(homeroom);
    r.setGradeCode(grade);
    return r;
}

// Writes a new roster of the given length. The old file is removed first because append would add
// to it. Student 2 gets an empty name, which stands for a free record, yet still has homeroom "2B"
// and grade "2". The grade is n % 10 to keep it to one character.
void writeRosterOf(const QString& path, int count) {
    QFile::remove(path);
    RecordFile f(path, ReportCardRecord::kLength);
    for (int n = 1; n <= count; ++n)
        f.append(rosterRecord(n == 2 ? QString() : QStringLiteral("Pupil%1, Ann").arg(n), QStringLiteral("%1B").arg(n),
                              QString::number(n % 10)).raw());
}
} // namespace

// The tests go from single fields up to whole files. Most compare raw bytes with an expected copy,
// so a write that strays into a neighbouring field shows up as well as a wrong value.
class TestProgressRecord : public QObject {
    Q_OBJECT
private slots:
    // One table of slot, quarter and field: where the field lies in the record and in the flat form.
    void flatForm_data() {
        // A quarter's entry has six fields but seven bytes, as the comment number takes two. So
        // the offset is 44 + 28 * (slot - 1) + 7 * (quarter - 1) + field, and the element is 24 *
        // (slot - 1) + 6 * (quarter - 1) + field. Slot 3, quarter 2, field 5 gives 44 + 56 + 7 + 5
        // = 112 and 48 + 6 + 5 = 59.
        QTest::addColumn<int>("slot");
        QTest::addColumn<int>("quarter");
        QTest::addColumn<int>("field");
        QTest::addColumn<int>("offset");
        QTest::addColumn<int>("element");
        QTest::addColumn<int>("width");
        QTest::newRow("first status") << 1 << 1 << 0 << 44 << 0 << 1;
        QTest::newRow("first homework") << 1 << 1 << 4 << 48 << 4 << 1;
        QTest::newRow("first comment") << 1 << 1 << 5 << 49 << 5 << 2;
        QTest::newRow("slot 1 quarter 2 status") << 1 << 2 << 0 << 51 << 6 << 1;
        QTest::newRow("slot 1 quarter 4 comment") << 1 << 4 << 5 << 70 << 23 << 2;
        QTest::newRow("slot 2 status") << 2 << 1 << 0 << 72 << 24 << 1;
        QTest::newRow("slot 3 quarter 2 status") << 3 << 2 << 0 << 107 << 54 << 1;
        QTest::newRow("slot 3 quarter 2 attitude") << 3 << 2 << 1 << 108 << 55 << 1;
        QTest::newRow("slot 3 quarter 2 homework") << 3 << 2 << 4 << 111 << 58 << 1;
        QTest::newRow("slot 3 quarter 2 comment") << 3 << 2 << 5 << 112 << 59 << 2;
        // The sums spell out the steps: six slots of 28 bytes, two quarters of 7 and field 3 make
        // offset 229, and the same steps in elements make 159.
        QTest::newRow("slot 7 quarter 3 quizzes") << 7 << 3 << 3 << 44 + 168 + 14 + 3 << 24 * 6 + 12 + 3 << 1;
        QTest::newRow("last status") << 12 << 4 << 0 << 373 << 282 << 1;
        // The last entry field fills bytes 378 and 379, right up to the totals at 380.
        QTest::newRow("last comment") << 12 << 4 << 5 << 378 << 287 << 2;
    }
    void flatForm() {
        QFETCH(int, slot);
        QFETCH(int, quarter);
        QFETCH(int, field);
        QFETCH(int, offset);
        QFETCH(int, element);
        QFETCH(int, width);
        // Position and width can be had from these functions and from the layout table. Both are
        // checked against the same row, so a change to one without the other fails.
        QCOMPARE(ProgressReportRecord::entryElement(slot, quarter, field), element);
        QCOMPARE(ProgressReportRecord::elementOffset(element), offset);
        QCOMPARE(ProgressReportRecord::entryFieldWidth(field), width);
        const FieldDef& f = ProgressReportRecord::layout().field(element);
        QCOMPARE(f.offset, offset);
        QCOMPARE(f.width, width);

        // Read: the flat form's element holds exactly the record's bytes there.
        const ProgressReportRecord rec(patternRecord());
        const QStringList flat = rec.convtozc();
        // 12 slots of 4 quarters with 6 fields make 288 entry elements, and the name is one more.
        QCOMPARE(flat.size(), 289);
        QCOMPARE(flat[element].toLatin1(), patternRecord().mid(offset, width));
        // Write: a changed element lands in exactly those bytes and no others.
        QStringList changed = flat;
        // A single character for the two-byte comment number also tests the padding: "7" must be
        // stored as "7 ".
        changed[element] = width == 2 ? QStringLiteral("7") : QStringLiteral("~");
        ProgressReportRecord back(patternRecord());
        back.setEntryFields(changed);
        QByteArray expected = patternRecord();
        expected.replace(offset, width, width == 2 ? QByteArray("7 ") : QByteArray("~"));
        // The whole record is compared, so the other 287 entry fields are shown to go back as they
        // were read.
        QCOMPARE(back.raw(), expected);
    }

    void layoutCoversTheRecord() {
        QString problem;
        // isConsistent puts its reason into problem, which is then printed with the failure.
        QVERIFY2(ProgressReportRecord::layout().isConsistent(&problem), qPrintable(problem));
        QVERIFY(ProgressReportRecord::layout().coversWholeRecord());
        const ProgressReportRecord rec(patternRecord());
        // The name is the last element of the flat form, though it takes the first 30 bytes of the
        // record.
        QCOMPARE(rec.convtozc().at(288).toLatin1(), patternRecord().left(30));
        QCOMPARE(rec.absenceTotal(), int16_t(5));
        QCOMPARE(rec.tardyTotal(), int16_t(2));
    }

    // Putting the flat form back writes the 288 entry fields; the name element and the heading
    // stay as read.
    void flatFormBackKeepsTheHeading() {
        ProgressReportRecord target(patternRecord());
        const QByteArray before = target.raw();
        QStringList flat = ProgressReportRecord().convtozc(); // all blanks
        // A different name is put in on purpose, to show that setEntryFields passes over this
        // element.
        flat[288] = QStringLiteral("Someone Else");
        target.setEntryFields(flat);
        // The heading is 44 bytes: 30 for the name, 4 for homeroom and grade, and 10 for the date.
        QCOMPARE(target.raw().left(44), before.left(44));
        // 336 bytes are the 12 slots of 28 bytes each, all overwritten with blanks.
        QCOMPARE(target.raw().mid(44, 336), QByteArray(336, ' '));
        QCOMPARE(target.raw().mid(380), before.mid(380));
    }

    void entriesAsWhole() {
        ProgressReportRecord p;
        p.setEntry(3, 2, ProgressEntry{QStringLiteral("D"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
                                       QStringLiteral("4"), QStringLiteral("7")});
        // Slot 3, quarter 2 starts at 107. Five one-byte fields are followed by the comment
        // number, padded on the right to two bytes.
        QCOMPARE(p.raw().mid(107, 7), QByteArray("D12347 "));
        QCOMPARE(p.entry(3, 2).CommentNo, QStringLiteral("7 "));
        // Writes the same comment through its flat element, 59. The text is kept as given, so "07"
        // does not turn into "7 ".
        p.setElement(ProgressReportRecord::entryElement(3, 2, 5), QStringLiteral("07"));
        QCOMPARE(p.raw().mid(112, 2), QByteArray("07"));
        // A slot past 12 yields an entry of blanks, seven characters like a real one, instead of
        // reading beyond the entries.
        QCOMPARE(p.entry(13, 1).text(), QString(7, u' ')); // no such slot
    }

    void blankRecord() {
        // Name, homeroom and grade come from the roster, while the date and all entries stay
        // blank.
        const ReportCardRecord roster = rosterRecord(QStringLiteral("Quill, Ida"), QStringLiteral("10A"), QStringLiteral("B"));
        const ProgressReportRecord p = ProgressReportRecord::blankFor(roster);
        QByteArray expected(ProgressReportRecord::kLength, ' ');
        expected.replace(0, 30, QByteArray("Quill, Ida").leftJustified(30, ' '));
        expected.replace(30, 4, QByteArray("10AB"));
        // The totals must be zero bytes and not blanks, because two blanks read as a 16-bit number
        // would be 8224.
        expected.replace(380, 4, QByteArray(4, '\0'));
        QCOMPARE(p.raw(), expected);
    }

    // The totals are the sums of the roster's four quarter counts, whatever blanks they carry.
    void stampedTotals() {
        ReportCardRecord roster;
        // The counts are text with the blank after, before or missing. An empty count adds 0, so
        // the absences make 3 + 12 + 1 + 0 = 16 and the tardies 0 + 0 + 2 + 99 = 101.
        const char* absences[4] = {"3 ", "12", " 1", ""};
        const char* tardies[4] = {"0 ", "", "2 ", "99"};
        for (int q = 1; q <= 4; ++q) {
            roster.setAbsences(q, QLatin1String(absences[q - 1]));
            roster.setTardies(q, QLatin1String(tardies[q - 1]));
        }
        ProgressReportRecord p(patternRecord());
        const QByteArray before = p.raw();
        // Stamping replaces the old totals of 5 and 2 and does not add to them. Name, homeroom and
        // entries stay as they were.
        p.stampAttendance(QStringLiteral("11-06-2026"), roster);
        QByteArray expected = before;
        expected.replace(34, 10, QByteArray("11-06-2026"));
        // 16 is 0x10 and 101 is 0x65, each stored low byte first. The length 4 is given because
        // the text holds zero bytes, at which QByteArray would otherwise stop.
        expected.replace(380, 4, QByteArray("\x10\x00\x65\x00", 4));
        QCOMPARE(p.raw(), expected);
        QCOMPARE(p.absenceTotal(), int16_t(16));
        QCOMPARE(p.tardyTotal(), int16_t(101));
    }

    // The file grows to the roster's length with blank records copied from the roster; records
    // that stand are never touched and a longer file is left alone.
    void fileKeptAsLongAsTheRoster_data() {
        // Lengths in records; made is the number that extendProgressFile must report as added. A
        // before of -1 means there is no file at all, while 0 means an empty one.
        QTest::addColumn<int>("roster");
        QTest::addColumn<int>("before");
        QTest::addColumn<int>("made");
        QTest::newRow("new year, no file") << 5 << -1 << 5;
        QTest::newRow("empty file") << 5 << 0 << 5;
        QTest::newRow("roster grown by two") << 5 << 3 << 2;
        QTest::newRow("as long") << 5 << 5 << 0;
        QTest::newRow("roster shorter") << 3 << 5 << 0;
    }
    void fileKeptAsLongAsTheRoster() {
        QFETCH(int, roster);
        QFETCH(int, before);
        QFETCH(int, made);
        Sandbox sb;
        writeRosterOf(sb.path(QStringLiteral("STUDENT.L98")), roster);
        const QString path = sb.path(QStringLiteral("PRREPORT.L98"));
        QByteArray old;
        // Runs for neither -1 nor 0, so old stays empty in both cases.
        for (int n = 1; n <= before; ++n)
            old += patternRecord();
        // The file is written for 0 but not for -1, which keeps the two cases apart on disk.
        if (before >= 0)
            sb.writeBytes(QStringLiteral("PRREPORT.L98"), old);
        RecordFile rosterFile(sb.path(QStringLiteral("STUDENT.L98")), ReportCardRecord::kLength, RecordFile::Mode::ReadOnly);
        RecordFile progress(path, ProgressReportRecord::kLength);
        QCOMPARE(extendProgressFile(progress, rosterFile), made);
        const QByteArray after = sb.readBytes(QStringLiteral("PRREPORT.L98"));
        // The longer of the two lengths wins: a roster of 3 beside 5 progress records leaves 5.
        QCOMPARE(after.size(), qsizetype(ProgressReportRecord::kLength) * std::max(roster, before));
        // The records that stood before must still be at the front, byte for byte.
        QCOMPARE(after.left(old.size()), old);
        // Checks the added records. With 3 before and a roster of 5 these are 4 and 5; with -1 the
        // start is raised to record 1. When nothing was added the loop does not run.
        for (int n = std::max(before, 0) + 1; n <= roster; ++n) {
            const QByteArray rec = after.mid((n - 1) * ProgressReportRecord::kLength, ProgressReportRecord::kLength);
            QCOMPARE(rec, ProgressReportRecord::blankFor(ReportCardRecord(rosterFile.read(n))).raw());
        }
        // Student 2's roster record is free: its blank record is made all the same.
        if (before < 2 && roster >= 2)
            QCOMPARE(after.mid(ProgressReportRecord::kLength, 34), QByteArray(30, ' ') + "2B 2");
    }

    // The sample school's progress file: as long as the roster, every record dated with the
    // roster's totals, and courses of every teacher with entries in the first two quarters only.
    void sampleSchool() {
        Sandbox sb;
        sample::generateSampleSchool(sb.path());
        const QString data = sb.path(sample::kDataFolderName) + u'/';
        RecordFile roster(data + QStringLiteral("STUDENT.L") + sample::kYear1, ReportCardRecord::kLength, RecordFile::Mode::ReadOnly);
        RecordFile progress(data + QStringLiteral("PRREPORT.L") + sample::kYear1, ProgressReportRecord::kLength, RecordFile::Mode::ReadOnly);
        // Keeps the loop below from passing on an empty or nearly empty roster.
        QVERIFY(roster.count() > 100);
        QCOMPARE(progress.count(), roster.count());
        for (int n = 1; n <= roster.count(); ++n) {
            // The two files go by the same record number, so record n in each belongs to the same
            // student.
            const ReportCardRecord r(roster.read(n));
            const ProgressReportRecord p(progress.read(n));
            QCOMPARE(p.name(), r.name());
            QCOMPARE(p.asOfDate(), QStringLiteral("11-06-2026"));
            // The total is added up again here from the roster's quarter texts. A blank quarter
            // converts to 0.
            int absences = 0;
            for (int q = 1; q <= 4; ++q)
                absences += r.absences(q).trimmed().toInt();
            QCOMPARE(int(p.absenceTotal()), absences);
            for (int k = 1; k <= 12; ++k)
                for (int q = 3; q <= 4; ++q)
                    QCOMPARE(p.entry(k, q).text(), QString(7, u' '));
        }
        const QStringList teachers = classListFiles(data, sample::kYear1);
        // As with the roster, this stops the loop over the teachers from passing with little or
        // nothing to check.
        QVERIFY(teachers.size() > 5);
        for (const QString& file : teachers) {
            int coursesWithEntries = 0;
            for (const ClassListBlock& b : readClassListFile(data + file).blocks) {
                bool any = false;
                for (int n : b.students) {
                    // The slot differs from student to student, so it is looked up in each one's
                    // roster record. A result of 0 or less is taken as no such course there.
                    const int slot = lastSlotOfCourse(ReportCardRecord(roster.read(n)), b.course);
                    const ProgressReportRecord p(progress.read(n));
                    if (b.course > 1 && slot > 0 && p.entry(slot, 1).Status.trimmed().size() == 1
                        && p.entry(slot, 2).Status.trimmed().size() == 1)
                        any = true;
                }
                // A course counts once however many of its students have entries. One student with
                // a status in both quarter 1 and quarter 2 is enough.
                coursesWithEntries += any ? 1 : 0;
            }
            // The file name is given as the message, so a failure tells which teacher has no
            // course with entries.
            QVERIFY2(coursesWithEntries >= 1, qPrintable(file));
        }
    }
};

QTEST_MAIN(TestProgressRecord)
#include "tst_progress_record.moc"
