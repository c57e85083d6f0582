/*
 * Supplies the printouts' test data in two independent steps: one fills the global program state,
 * the other writes the student, teacher and detention files. Neither calls the other, so a test
 * that needs both has to call both. They agree only through repeated values, the folder "data" and
 * the year "26", which must be changed together in the state, the file names and the record files.
 * Paths are relative, so the sandbox must be the current directory before anything is written. The
 * student numbers in the entries are record numbers in the roster.
 */
#pragma once
// A small school for the detention printouts, written into the sandbox's data folder: seven
// roster records (a free one, a name in small letters, one never written), their student data,
// six teachers, current entries (a consolidated one, a split student, a lower-case code) and
// old entries.
#include "base/record_file.h"
#include "base/text_file.h"
#include "shell/globals.h"
#include "students/data/report_card_record.h"
#include "students/data/student_data_record.h"
#include <QDir>

namespace qm::test {

// The base includes the dot and the L: "DETNEW.L" gives "data/DETNEW.L26".
inline QString detentionFixtureFile(const QString& base) { return QStringLiteral("data/") + base + QStringLiteral("26"); }

inline void setDetentionFixtureItems() {
    ProgramState& s = qep();
    // Emptied first so that no item from an earlier test stays beside the ones set here.
    s.IdItems = {};
    s.setItem(1, QStringLiteral("Larkspur Valley Academy"));
    s.setItem(3, QStringLiteral("26"));
    s.setItem(7, QStringLiteral("Dr. Imogen Fairweather"));
    s.setItem(8, QStringLiteral("Mr. Tobias Quenby"));
    s.setItem(11, QStringLiteral("(555) 010-4477"));
    s.setItem(12, QStringLiteral("72 Orchard Lane"));
    s.setItem(13, QStringLiteral("Brackenridge"));
    s.setItem(14, QStringLiteral("VT"));
    s.setItem(15, QStringLiteral("05733"));
    s.setItem(16, QStringLiteral("Principal"));
    s.setItem(17, QStringLiteral("Vice Principal"));
    s.setItem(42, QStringLiteral("Ms. Delphine Arkwright"));
    s.setItem(43, QStringLiteral("Dean of Students"));
    s.CurrentYearCode = QStringLiteral("26");
    // Nothing is written for year 25, so a printout that used this code would find none of its
    // files.
    s.ReportCardYearCode = QStringLiteral("25"); // the printouts read the current year's files
    // The state holds the folder with a backslash, while the files below are written through
    // "data/".
    s.DataPath = QStringLiteral("data\\");
}

inline void writeDetentionFixture() {
    QDir().mkpath(QStringLiteral("data"));
    struct Pupil {
        const char* name;
        const char* homeroom;
        const char* parent;
        const char* address;
        const char* city;
    };
    // The position gives the student number, counted from 1: Mira Ashdown is 1 and Sage Everly 6.
    // The empty third row is the free record, so moving it means changing the n == 3 tests below
    // and the numbers in the entries.
    const Pupil pupils[] = {
        {"Ashdown, Mira K.", "7A", "Mrs. Helena Ashdown", "14 Wren Court", "Brackenridge"},
        {"Bellweather, Otto", "7A", "Mr. Caspar Bellweather", "9 Mill Road", "Hollis Falls"},
        {"", "", "", "", ""},
        {"castellan, rhea", "8B", "Ms. Ines Castellan", "220 Quarry Street", "Brackenridge"},
        {"Dunmore, Felix J.", "8B", "Mr. and Mrs. Dunmore", "3 Larch Way", "Elmstead"},
        {"Everly, Sage", "6C", "Mrs. June Everly", "61 Beacon Hill", "Brackenridge"},
    };
    {
        // The enclosing braces end both record files' lifetime before the text files are written.
        // The roster gets seven records and the student data six.
        RecordFile roster(QStringLiteral("data/STUDENT.L26"), ReportCardRecord::kLength);
        RecordFile data(QStringLiteral("data/SDF.L26"), StudentDataRecord::kLength);
        int n = 0;
        for (const Pupil& p : pupils) {
            ++n;
            ReportCardRecord r;
            r.setName(QString::fromLatin1(p.name));
            r.setHomeroom(QString::fromLatin1(p.homeroom));
            roster.write(n, r.raw());
            StudentDataRecord d;
            d.setText(StudentDataRecord::StudentName, QString::fromLatin1(p.name));
            d.setText(StudentDataRecord::Parent1Name, QString::fromLatin1(p.parent));
            d.setText(StudentDataRecord::Parent1Address, QString::fromLatin1(p.address));
            d.setText(StudentDataRecord::Parent1City, QString::fromLatin1(p.city));
            d.setText(StudentDataRecord::Parent1State, n == 3 ? QString() : QStringLiteral("VT"));
            d.setText(StudentDataRecord::Parent1Zip, n == 3 ? QString() : QStringLiteral("05733"));
            data.write(n, d.raw());
        }
        // Record 7 is never written: zero bytes.
        roster.write(7, QByteArray(ReportCardRecord::kLength, '\0'));
    }
    // One name to a line; "Ms. Quill, Latin" holds a comma, which must not be taken for a field
    // separator.
    writeTextLines(detentionFixtureFile(QStringLiteral("TEACHERS.L")),
                   {"Office", "Mr. Penrose", "Ms. Quill, Latin", "Mrs. Thackeray", "Coach Varga", "Dr. Whitcombe"});
    // The entries mix three layouts: filled with blanks, blanks around the numbers, and bare.
    // Student 4's two entries are parted by one of student 5's, and student 6 has five in a row
    // that add up to 455 minutes (20 + 300 + 15 + 60 + 60).
    writeTextLines(detentionFixtureFile(QStringLiteral("DETNEW.L")),
                   {"1  ,T,15  ,late bus                         ,1  ,10/05/26  ",
                    "1  ,F,60  ,pushed in line                   ,5  ,10/06/26  ",
                    "2  ,M, 140,                                 ,1  ,10/20/26  ",
                    "4,r, 30 ,talked back, 3 ,10/07/26",
                    "5,S,60,sent out of science,6,10/08/26",
                    "4,X,45,,9,10/09/26",
                    "6,Q,20,unknown code,0,10/10/26",
                    "6,W,300,skipped afternoon,2,10/12/26",
                    "6,T,15,,1,10/13/26",
                    "6,B,60,,1,10/14/26",
                    "6,L,60,,4,10/15/26",
                    "end,,,,,"});
    // Old entries carry two more fields, the minutes served and the date, and the list has no
    // "end" line. The consolidated entry shows 0 served, and student 5 served 90 against 60.
    writeTextLines(detentionFixtureFile(QStringLiteral("DETOLD.L")),
                   {"2,L,60,late for class                    Consolidated,2,09/21/26,0,10/20/26",
                    "2,t,15,missed bus,1,09/22/26,15,09/24/26",
                    "1,O,60,no tie,4,09/15/26,60,09/17/26",
                    "2,M,75,,1,09/30/26,75,10/02/26",
                    "5,A,60,,2,09/18/26,90,09/25/26"});
}

} // namespace qm::test
