/*
 * Writes a complete small data folder for the document job and hands out the settings and
 * documents to run on it. writeDocumentSchool comes first, because it creates the DOCS folder that
 * writeDocument fills and the record files that the settings point at. Record n of STUDENT.L26,
 * SDF.L26, SBL.L26 and the user database belongs to the same student, and the tests' expected
 * numbers rest on that order. documentSettings sets the ends of both ranges to the last records
 * written, which a test can then narrow.
 */
#pragma once
// A small school for the document job: five students with their data and accounts, three
// alumni with a note, and the code lists the named forms read. Year code "26".
#include "alumni/data/alumni_note.h"
#include "alumni/data/alumnus_record.h"
#include "base/record_file.h"
#include "base/text_file.h"
#include "billing/data/packed_date.h"
#include "billing/data/student_account.h"
#include "codelists/data/code_list_file.h"
#include "documents/data/document_job.h"
#include "students/data/report_card_record.h"
#include "students/data/student_data_record.h"
#include "userdb/data/user_database.h"
#include <QDir>

namespace qm::test {

// File names are appended directly to this, so the folder needs its closing slash.
inline QString fixtureData(const QString& folder) { return folder + u'/'; }

inline void writeDocumentSchool(const QString& folder) {
    const QString data = fixtureData(folder);
    QDir().mkpath(folder + QStringLiteral("/DOCS"));
    // Amounts are in whole currency units and become cents when stored. Class, parish, bill-to and
    // plan stay text, because they go into text fields.
    struct Student {
        const char* name; const char* parent; const char* address; const char* city; const char* cls; const char* parish;
        const char* billTo; const char* plan; float tuition; float fee; float paid1; float paid2;
    };
    // BROWN and BROWNING share their first letters, so a search for BROWN finds two students.
    // Sorted by name the rows come out as records 3, 2, 4, 1, 5, which tells sorted order from
    // roster order. Tests depend on these values.
    const Student students[] = {
        {"LANE, MARY K", "Mr. Paul Lane", "12 Alder Road", "Brookfield", "7", "2", "1", "T", 2000, 150.5f, 1000, 500},
        {"BROWN, ELLEN", "Mrs. Brown", "4 Orchard Lane", "Milford", "8", "1", "2", "", 1800, 0, 0, 0},
        {"@OKAFOR, DAN", "Mr. & Mrs. Ade Okafor", "77 Quarry Street", "Brookfield", "7", "0", "1", "M", 2100, 0, 2100, 0},
        {"BROWNING, ANN", "Ms. Rita Browning", "9 Weir Close", "Ashby", "9", "3", "1", "Q", 1900, -200, 400, 0},
        {"LI, AN", "Mr. Wei Li", "31 Harbour Row", "Milford", "8", "2", "1", "A", 2000, 0, 0, 0},
    };
    RecordFile roster(data + QStringLiteral("STUDENT.L26"), ReportCardRecord::kLength);
    RecordFile sdf(data + QStringLiteral("SDF.L26"), StudentDataRecord::kLength);
    RecordFile sbl(data + QStringLiteral("SBL.L26"), StudentAccount::kLength);
    int n = 0;
    for (const Student& s : students) {
        // Counted up before use, since records are numbered from 1.
        ++n;
        ReportCardRecord r;
        r.clear();
        r.setName(QString::fromLatin1(s.name));
        r.setHomeroom(QStringLiteral("10%1").arg(n));
        r.setAbsences(1, QStringLiteral(" %1").arg(n));
        r.setCourseNo(1, QStringLiteral("101"));
        r.setMark(1, ReportCardRecord::Q1Grade, QStringLiteral(" 9%1").arg(n));
        roster.write(n, r.raw());
        StudentDataRecord d;
        d.clear();
        d.setText(StudentDataRecord::StudentName, QString::fromLatin1(s.name));
        d.setText(StudentDataRecord::Parent1Name, QString::fromLatin1(s.parent));
        d.setText(StudentDataRecord::Parent1Address, QString::fromLatin1(s.address));
        d.setText(StudentDataRecord::Parent1City, QString::fromLatin1(s.city));
        d.setText(StudentDataRecord::Parent1State, QStringLiteral("NY"));
        d.setText(StudentDataRecord::Parent1Zip, QStringLiteral("1200%1").arg(n));
        // Parent 2 differs from parent 1 in name and address, so a printed bill shows which of the
        // two was taken.
        d.setText(StudentDataRecord::Parent2Name, QStringLiteral("Second Parent %1").arg(n));
        d.setText(StudentDataRecord::Parent2Address, QStringLiteral("%1 Other Street").arg(n));
        d.setText(StudentDataRecord::Class, QString::fromLatin1(s.cls));
        d.setText(StudentDataRecord::ParishNo, QString::fromLatin1(s.parish));
        // The month is a single character, C for 12, so this date prints as 12/15/99.
        d.setText(StudentDataRecord::EnrollmentDate, QStringLiteral("C1599"));
        sdf.write(n, d.raw());
        StudentAccount a = StudentAccount::newAccount();
        a.setText(StudentAccount::BillingPlan, QString::fromLatin1(s.plan));
        a.setText(StudentAccount::BillTo, QString::fromLatin1(s.billTo));
        // Rounded rather than cut off, so that a float slightly below a whole cent does not lose
        // one. A fee of 150.5 becomes 15050 cents.
        a.setAmount(StudentAccount::Tuition, Cents(qRound64(s.tuition * 100)));
        a.setAmount(StudentAccount::feeAmountField(0), Cents(qRound64(s.fee * 100)));
        // A zero leaves the payment slot as newAccount made it, so that it prints no date. LANE
        // fills slots 0 and 1, BROWN neither.
        if (s.paid1 != 0) {
            a.setPaymentDate(0, int16_t(packedFndn(9, 15, 26)));
            a.setPaymentAmount(0, Cents(qRound64(s.paid1 * 100)));
        }
        if (s.paid2 != 0) {
            a.setPaymentDate(1, int16_t(packedFndn(10, 1, 26)));
            a.setPaymentAmount(1, Cents(qRound64(s.paid2 * 100)));
        }
        sbl.write(n, a.raw());
    }
    // Parish numbers count from 1: LANE's "2" is Holy Cross, and OKAFOR's "0" names no line.
    CodeListFile::writeLines(data + QStringLiteral("PARISHES.L26"),
                             {QStringLiteral("St. Brendan"), QStringLiteral("Holy Cross"), QStringLiteral("St. Agnes")});
    CodeListFile::writeLines(data + QStringLiteral("ALUMCODE.L26"), {QStringLiteral("Graduate"), QStringLiteral("Benefactor")});

    RecordFile alumni(data + QStringLiteral("ALUMNI.L26"), AlumnusRecord::kLength);
    RecordFile notes(data + QStringLiteral("ALUMNOTE.L26"), AlumniNote::kLength);
    struct Alumnus { const char* code; const char* name; const char* city; const char* pledge; int note; };
    // From its fourth character the code holds two letters of the last name, two of the first name
    // and the middle initial or a blank: NO, PE and Q for Nolan. The blank in "B95HAJO " keeps the
    // code at eight characters. Nolan's note number 1 is the record written to ALUMNOTE.L26 below;
    // the others have 0 and no note.
    const Alumnus al[] = {{"A81NOPEQ", "DR. PETER Q. NOLAN III", "Ashby", "500", 1},
                          {"B95HAJO ", "JOAN HALLORAN", "Milford", "?", 0},
                          {"A02KERIT", "RITA T. KEANE", "Brookfield", "REF", 0}};
    n = 0;
    for (const Alumnus& a : al) {
        ++n;
        AlumnusRecord r;
        r.clear();
        r.setText(AlumnusRecord::Code, QString::fromLatin1(a.code));
        r.setText(AlumnusRecord::Name, QString::fromLatin1(a.name));
        r.setText(AlumnusRecord::Address1, QStringLiteral("%1 College Hill").arg(n * 10));
        r.setText(AlumnusRecord::City, QString::fromLatin1(a.city));
        r.setText(AlumnusRecord::State, QStringLiteral("NY"));
        r.setText(AlumnusRecord::Pledge, QString::fromLatin1(a.pledge));
        r.setNoteNo(a.note);
        r.setCrossRefNo(0);
        alumni.write(n, r.raw());
    }
    AlumniNote note = AlumniNote::empty();
    note.setLine(0, QStringLiteral("Class agent for 1981."));
    note.setLine(1, QString());
    note.setLine(2, QString());
    notes.write(1, note.raw());

    // The item lengths 4 and 8 add up to the record length of 12, so "R1  Mill" is route "R1  "
    // and stop "Mill". The five lines follow the order of the roster.
    UserDatabaseStructure bus;
    bus.recordLength = 12;
    bus.itemCount = 2;
    bus.items = {{QStringLiteral("Bus route"), 4, 3, 1}, {QStringLiteral("Stop"), 8, 4, 1}};
    bus.writeDefinitionForm(UserDatabaseStructure::fileName(data, u'B', QStringLiteral("26")));
    UserDatabaseData::writeAll(UserDatabaseData::fileName(data, u'B', QStringLiteral("26")),
                               {QStringLiteral("R1  Mill"), QStringLiteral("R2  Green"), QStringLiteral("R1  Church"),
                                QStringLiteral("R3  Bridge"), QStringLiteral("R2  Square")}, bus.recordLength);
}

inline DocumentJobSettings documentSettings(const QString& folder) {
    DocumentJobSettings s;
    s.dataPath = s.alumniPath = s.billsPath = fixtureData(folder);
    s.documentsYearCode = s.alumniYearCode = s.userDatabaseYearCode = QStringLiteral("26");
    // These two ends must match the number of students and alumni written above.
    s.studentEnd = QStringLiteral("5");
    s.alumniEnd = QStringLiteral("3");
    return s;
}

// Each newline in the text starts a new line of the file.
inline void writeDocument(const QString& folder, const QString& name, const QString& text) {
    writeTextLines(fixtureData(folder) + QStringLiteral("DOCS\\") + name, text.split(u'\n'));
}

} // namespace qm::test
