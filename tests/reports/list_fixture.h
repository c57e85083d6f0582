/*
 * Extends the base school with the data that the record and list printouts read. Two entry points
 * work side by side: setListFixtureItems prepares the shared program state, and
 * writeListFixtureSchool writes the files, with setData and section as helpers that turn short
 * argument lists into records. The order inside writeListFixtureSchool matters, because the class
 * lists are built from files that earlier steps have put into the data folder. Many records refer
 * to others by number, so rows should be added at the end of a list.
 */
#pragma once
// The fixture school of the report printouts (report_fixture.h) with what the record and list
// printouts read besides: student data for the roster, homerooms and the class lists built
// from them, the small code files, the scheduler's courses, sections and requests, books and
// lockers, billing codes and a few alumni with their logs and zip list.
#include "alumni/data/alumnus_record.h"
#include "alumni/data/gift_logs.h"
#include "alumni/data/zip_list.h"
#include "books/data/book_record.h"
#include "books/data/locker_record.h"
#include "report_fixture.h"
#include "scheduling/data/scheduler_files.h"
#include "students/data/class_lists.h"
#include "students/data/student_data_record.h"

namespace qm::test {

// Runs setFixtureItems first, since that empties the item list and would otherwise throw away the
// items added here. The bills and alumni paths point to the same folder as DataPath, so a single
// sandbox folder serves them all.
inline void setListFixtureItems() {
    setFixtureItems();
    ProgramState& s = qep();
    s.setItem(9, kFixtureYear);
    s.setItem(22, QStringLiteral("5"));
    s.setItem(23, QStringLiteral("4"));
    s.setItem(32, QStringLiteral("WX"));
    s.setItem(63, QStringLiteral("334517"));
    s.AlumniYearCode = kFixtureYear;
    s.BillsPath = kFixtureData + u'\\';
    s.AlumniPath = kFixtureData + u'\\';
}

namespace list_fixture_detail {
// Builds a new record and writes it over record n, so fields that are not set here keep the
// defaults of StudentDataRecord. State, district 2 and class 29 are the same for each student; a
// test that needs them to differ has to add a parameter.
inline void setData(RecordFile& f, int n, const QString& name, const QString& parent, const QString& address, const QString& city,
                    const QString& zip, const QString& phone, const QString& birth, const QString& sex) {
    using F = StudentDataRecord;
    StudentDataRecord d;
    d.setText(F::StudentName, name);
    d.setText(F::Parent1Name, parent);
    d.setText(F::Parent1Address, address);
    d.setText(F::Parent1City, city);
    d.setText(F::Parent1State, QStringLiteral("VT"));
    d.setText(F::Parent1Zip, zip);
    d.setText(F::Parent1HomePhone, phone);
    d.setText(F::DistrictNo, QStringLiteral("2"));
    d.setText(F::BirthDate, birth);
    d.setText(F::Class, QStringLiteral("29"));
    d.setText(F::Sex, sex);
    f.write(n, d.raw());
}

// Returns a section that is not yet in any file; the caller picks its record number. Slots count
// from 1, and an empty list gives a section that never meets. All sections share the sizes 25 and
// 30, so they differ in fill only through scheduled.
inline SectionRecord section(const QString& code, int course, int number, const QList<int>& meetingSlots, int scheduled) {
    SectionRecord s = SectionRecord::newSection(code, course, number);
    MeetingGrid g;
    for (const int k : meetingSlots)
        g.set(k, true);
    s.setMeetingGrid(g);
    s.setField(SectionRecord::PreferredSize, QStringLiteral("25"));
    s.setField(SectionRecord::MaximumSize, QStringLiteral("30"));
    s.setScheduled(scheduled);
    return s;
}
} // namespace list_fixture_detail

// Needs nothing on disk beforehand, as writeFixtureSchool creates the folder and the base files.
// It leaves the program state alone, so setListFixtureItems has to be called separately.
inline void writeListFixtureSchool() {
    using namespace list_fixture_detail;
    writeFixtureSchool();
    {
        // Regents examinations: January and June ones, and a student without a sex on file.
        RecordFile roster(resolveFileName(fixtureFile(QStringLiteral("STUDENT.L"))), ReportCardRecord::kLength);
        // Reads the stored record and changes single marks, so the other courses and the name
        // remain. Student 5 has no such exam mark until this point.
        ReportCardRecord five(roster.read(5));
        five.setMark(2, ReportCardRecord::RegentsExam, QStringLiteral(" 90"));
        five.setMark(3, ReportCardRecord::RegentsExam, QStringLiteral(" 52"));
        // Takes away the fourth quarter mark of 86 that the base school gave this slot. Slot 3
        // then has an exam mark but no fourth quarter, while slot 2 has both.
        five.setMark(3, ReportCardRecord::Q4Grade, QString());
        roster.write(5, five.raw());
        ReportCardRecord six(roster.read(6));
        six.setMark(2, ReportCardRecord::RegentsExam, QStringLiteral(" 66"));
        roster.write(6, six.raw());
    }
    RecordFile data(resolveFileName(fixtureFile(QStringLiteral("SDF.L"))), StudentDataRecord::kLength);
    // The record numbers are those of the roster. Number 3 is left out because the roster record
    // there is free.
    setData(data, 1, QStringLiteral("Abernathy, Clara"), QStringLiteral("Mrs. Ruth Abernathy"), QStringLiteral("14 Quarry Road"),
            QStringLiteral("Brackenridge"), QStringLiteral("05733"), QStringLiteral("5550104412"), QStringLiteral("03/14/11"), QStringLiteral("F"));
    // The sex is a small letter here and a capital for the other students who have one.
    setData(data, 2, QStringLiteral("Castellano, Diego"), QStringLiteral("Mr. Tomas Castellano"), QStringLiteral("9 Elm Street"),
            QStringLiteral("West Haddon"), QStringLiteral("05761"), QStringLiteral("5550109931"), QStringLiteral("11/02/10"), QStringLiteral("m"));
    setData(data, 4, QStringLiteral("Dorsey, Evan @moved"), QStringLiteral("Ms. Lena Dorsey"), QStringLiteral("220 Mill Lane"),
            QStringLiteral("Brackenridge"), QStringLiteral("05733"), QStringLiteral("5550107788"), QStringLiteral("07/30/11"), QStringLiteral("M"));
    // The sex is a single blank, not an empty text, so a test for emptiness has to trim it first.
    setData(data, 5, QStringLiteral("Ng, Farrah"), QStringLiteral("Dr. Wen Ng"), QStringLiteral("3 Ridge Crest"), QStringLiteral("Pike Hollow"),
            QStringLiteral("05740"), QStringLiteral("5550102020"), QStringLiteral("01/09/09"), QStringLiteral(" "));
    setData(data, 6, QStringLiteral("adams, bob"), QStringLiteral("Mr. Karl Adams"), QStringLiteral("71 Birch Hill"), QStringLiteral("Brackenridge"),
            QStringLiteral("05733"), QStringLiteral("5550106543"), QStringLiteral("05/05/11"), QStringLiteral("M"));

    // Homerooms whose teachers also teach courses, so their files hold both kinds of block.
    writeTextLines(fixtureFile(QStringLiteral("HOMEROOM.L")), {QStringLiteral("9A,Halloran"), QStringLiteral("10B,Okonkwo"),
                                                               QStringLiteral("11C,Pemberto"), QStringLiteral("9B,Varga")});
    // Gets only a folder, a year and an order, so it has to find its input on disk: the roster and
    // HOMEROOM.L must be written before this call. The homerooms listed above are the four that
    // the roster students belong to.
    buildClassLists(kFixtureData + u'/', kFixtureYear, ClassListOrder::StudentNumber);

    // The same spellings as in COURSE.L, without the "Staff" entry of the study hall. Change a
    // name in both places or the two lists no longer match.
    QStringList teachers;
    for (const char* t : {"Mrs. Quillfeather", "Mr. Halloran", "Ms. Okonkwo", "Dr. Pemberton", "Coach Varga", "Ms. Lindqvist",
                          "Mr. Abernethy-Lowe", "Sra. Montalvo", "Fr. Okafor", "Mr. Bell", "Ms. Reyes", "Nurse Adeyemi"})
        teachers << QString::fromLatin1(t);
    writeTextLines(fixtureFile(QStringLiteral("TEACHERS.L")), teachers);
    // The empty second line holds its place, so the last parish stays number 3. That name also
    // contains a comma, so the line must not be split at commas.
    writeTextLines(fixtureFile(QStringLiteral("PARISHES.L")), {QStringLiteral("St. Brendan"), QString(), QStringLiteral("Holy Cross, Upper Valley")});
    // Written in small letters, as the district editor writes it.
    writeTextLines(kFixtureData + QStringLiteral("/district.l") + kFixtureYear, {QStringLiteral("Brackenridge Union"), QStringLiteral("West Haddon")});

    // The scheduler: five courses of which the first is attendance, seven sections.
    QList<QByteArray> courses;
    const char* codes[5] = {"HR  ", "ENG9", "ALG1", "BIO ", "PE  "};
    const char* subjects[5] = {"Homeroom", "English 9", "Algebra I", "Biology", "Phys Ed"};
    // Section counts as they may stand in the file: plain, padded with blanks, zero and empty.
    // Code that reads them has to turn all of these into a number.
    const char* counts[5] = {"1", "3", "  1", "0", ""};
    for (int c = 0; c < 5; ++c) {
        CourseRecord r;
        r.setField(CourseRecord::Code, QString::fromLatin1(codes[c]));
        r.setField(CourseRecord::Subject, QString::fromLatin1(subjects[c]));
        r.setField(CourseRecord::Credits, c == 4 ? QStringLiteral(".5") : QStringLiteral("1"));
        r.setField(CourseRecord::Gradeable, c == 0 ? QStringLiteral("N") : QStringLiteral("Y"));
        // Course 3 gets a text much longer than the others, which shows how a printout treats a
        // wide book column. The others get "Book 0", "Book 1" and so on, counted from zero.
        r.setField(CourseRecord::Books, c == 2 ? QStringLiteral("Algebra Foundations, second edition, with workbook and answer key")
                                               : QStringLiteral("Book ") + QString::number(c));
        r.setField(CourseRecord::SectionCount, QString::fromLatin1(counts[c]));
        r.setField(CourseRecord::FirstSection, QString::number(c + 1));
        r.setField(CourseRecord::Reserved, QString());
        courses << r.raw();
    }
    RecordFile courseFile(resolveFileName(fixtureFile(QStringLiteral("QEPCL.L"))), CourseRecord::kLength);
    for (int c = 1; c <= courses.size(); ++c)
        courseFile.write(c, courses[c - 1]);
    RecordFile sections(resolveFileName(fixtureFile(QStringLiteral("MASTERC.L"))), SectionRecord::kLength);
    // Position in the list is the record number, and the sections stand in course order: the three
    // of ENG9 take records 2 to 4. The second of them has no meetings and no students, the third
    // reaches up to slot 120, and the last one is filled to its maximum of 30.
    const QList<SectionRecord> list = {section(QStringLiteral("HR  "), 1, 1, {1, 5, 9, 13, 17}, 5),
                                       section(QStringLiteral("ENG9"), 2, 1, {3, 4, 7}, 2),
                                       section(QStringLiteral("ENG9"), 2, 2, {}, 0),
                                       section(QStringLiteral("ENG9"), 2, 3, {2, 20, 21, 120}, 1),
                                       section(QStringLiteral("ALG1"), 3, 1, {6, 10, 14}, 12),
                                       section(QStringLiteral("BIO "), 4, 1, {8}, 3),
                                       section(QStringLiteral("PE  "), 5, 1, {19, 20}, 30)};
    for (int i = 1; i <= list.size(); ++i)
        sections.write(i, list[i - 1].raw());

    // Books and lockers of the books year.
    RecordFile books(resolveFileName(fixtureFile(QStringLiteral("BOOK.L"))), BookRecord::kLength);
    // The texts must stand in the order of BookRecord::Field, because the loop below turns the
    // position straight into a field.
    const QStringList bookFields[3] = {
        {QStringLiteral("English"), QStringLiteral("Voices of Story, Grade Nine"), QStringLiteral("Marlowe, Ada"), QStringLiteral("Brightwater"),
         QStringLiteral("3rd"), QStringLiteral("42.50"), QStringLiteral("EN-9-0331")},
        {QStringLiteral("Mathematics"), QStringLiteral("Algebra Foundations"), QStringLiteral("Ortega, Luis"), QStringLiteral("Summit Press"),
         QStringLiteral("2"), QStringLiteral("58.00"), QStringLiteral("MA-ALG-1")},
        {QStringLiteral("Science"), QStringLiteral("Living Systems: An Introduction to Biology"), QStringLiteral("Hartigan-Moss, Petra"),
         QStringLiteral("Lakeside Educational"), QStringLiteral("10"), QStringLiteral("104.95"), QStringLiteral("SC-BIO-2027-ADV")},
    };
    for (int b = 0; b < 3; ++b) {
        BookRecord r;
        // value() gives an empty text when a row is shorter than kFields, so a field added to the
        // record would come out blank instead of reading past the list.
        for (int f = 0; f < BookRecord::kFields; ++f)
            r.setField(BookRecord::Field(f), bookFields[b].value(f));
        books.write(b + 1, r.raw());
    }
    RecordFile lockers(resolveFileName(fixtureFile(QStringLiteral("LOCKERS.L"))), LockerRecord::kLength);
    LockerHeader header;
    header.setActiveSet(3);
    lockers.write(1, header.raw());
    // Holders by locker: two roster students, an empty text, a zero and number 99, which is past
    // the six roster records. The roster is not given matching locker numbers, so the link runs
    // only from locker to student.
    const char* holders[5] = {"1", "", "99", "0", "5"};
    for (int k = 1; k <= 5; ++k) {
        LockerRecord l;
        l.setStudentNo(QString::fromLatin1(holders[k - 1]));
        l.setLockNo(QString::number(400 + k));
        // The first two parts are kept below 40 and filled to two digits, the last is not filled.
        // Locker 3 has 06-14-5 as its second combination: 3 * 2, 2 * 7 and 3 + 2.
        for (int c = 1; c <= LockerRecord::kCombinations; ++c)
            l.setCombination(c, QStringLiteral("%1-%2-%3").arg(k * c % 40, 2, 10, QChar(u'0')).arg(c * 7 % 40, 2, 10, QChar(u'0')).arg(k + c));
        // recordOfLocker allows for the header in record 1; writing to k directly would overwrite
        // it with the first locker.
        lockers.write(LockerRecord::recordOfLocker(k), l.raw());
    }

    // Billing codes of the current year, in the bills folder.
    writeTextLines(fixtureFile(QStringLiteral("BILLCOMM.L")), {QStringLiteral("T 3200.00Tuition, full year"),
                                                               QStringLiteral("F   85.00Activity fee"), QStringLiteral("X")});
    // These lines go by column, like those of BILLCOMM.L: one code letter, eight columns for the
    // amount, then the text. The blanks before an amount therefore have to stay.
    writeTextLines(fixtureFile(QStringLiteral("ASBILCOM.L")), {QStringLiteral("D   12.00Daily rate"), QStringLiteral("W   50.00Weekly rate")});

    // Alumni: two records without a code ahead of three code ranges.
    RecordFile alumni(resolveFileName(fixtureFile(QStringLiteral("ALUMNI.L"))), AlumnusRecord::kLength);
    // After the two empty ones the codes rise in order, in the ranges A71, A85 and F90. Put a new
    // code where it sorts, and give it a name at the same place in alumniNames.
    const char* alumniCodes[7] = {"", "", "A71OLMAT", "A71OSTH", "A85BRPEA", "F90MACH", "F90MAJO"};
    const char* alumniNames[7] = {"", "", "MS MARY T OLSEN", "MR THOMAS OSTRANDER", "MR PETER A BROWN, JR", "CHRISTOPHER MACPHERSON",
                                  "MS JOAN MARCH"};
    for (int r = 1; r <= 7; ++r) {
        AlumnusRecord a;
        a.setText(AlumnusRecord::Code, QString::fromLatin1(alumniCodes[r - 1]));
        a.setText(AlumnusRecord::Name, QString::fromLatin1(alumniNames[r - 1]));
        a.setNoteNo(0);
        a.setCrossRefNo(0);
        alumni.write(r, a.raw());
    }
    // The leading number is the alumnus record for the first and last entries, while 12345 lies
    // far past the seven records. The last entry has no name and a negative amount.
    GiftLog::append(fixtureFile(QStringLiteral("PAYMENTS.L")),
                    {GiftLogEntry{3, QStringLiteral("A71OLMAT"), QStringLiteral("MS MARY T OLSEN"), QStringLiteral("100"), QStringLiteral("10/14/2026")},
                     GiftLogEntry{12345, QStringLiteral("A85BRPEA"), QStringLiteral("MR PETER A BROWN, JR"), QStringLiteral("1250.5"),
                                  QStringLiteral("10/15/2026")},
                     GiftLogEntry{6, QStringLiteral("F90MACH"), QString(), QStringLiteral("-25"), QStringLiteral("10/16/2026")}});
    // The amounts are texts, and two of them, "?" and "REF", are no numbers, so they cannot simply
    // be added up. The numbers 3, 4, 5 and 7 match the alumni records.
    GiftLog::append(fixtureFile(QStringLiteral("PLEDGES.L")),
                    {GiftLogEntry{3, QStringLiteral("A71OLMAT"), QStringLiteral("MS MARY T OLSEN"), QStringLiteral("500"), QStringLiteral("10/14/2026")},
                     GiftLogEntry{4, QStringLiteral("A71OSTH"), QStringLiteral("MR THOMAS OSTRANDER"), QStringLiteral("?"), QStringLiteral("10/14/2026")},
                     GiftLogEntry{5, QStringLiteral("A85BRPEA"), QStringLiteral("MR PETER A BROWN, JR"), QStringLiteral("REF"), QStringLiteral("10/15/2026")},
                     GiftLogEntry{7, QStringLiteral("F90MAJO"), QStringLiteral("MS JOAN MARCH"), QStringLiteral("0"), QStringLiteral("10/15/2026")}});
    QStringList zips;
    // Two empty entries, matching the two alumni records without a code.
    zips << QString() << QString();
    for (int i = 0; i < 12; ++i)
        zips << QStringLiteral("05733");
    // The zips arrive unsorted, with 05761 ahead of 05740, and the last one has no digits at all.
    // With the two empty ones and the twelve equal ones, 18 entries go into the build.
    zips << QStringLiteral("05761") << QStringLiteral("05740") << QStringLiteral("12984") << QStringLiteral("ABCDE");
    ZipList::build(zips, QStringLiteral("10/30/2026")).write(fixtureFile(QStringLiteral("ZIPS.L")));
}

} // namespace qm::test
