#pragma once
// A small high school of year 26 for the roll-over into 27: a graduate, two continuing
// students and an inactive one, their data records and an alumni file of one record. The
// richer folder of the runs in a child process adds two students already in year 27, two user
// databases, lockers, a book list and a code list to copy.
#include "pack_and_sort_fixture.h"
#include <QByteArray>
#include <QList>
#include <QPair>

namespace qm::test {

inline QByteArray at(QByteArray rec, int offset, const QByteArray& text) {
    rec.replace(offset, text.size(), text);
    return rec;
}

struct Student {
    QByteArray name, grade;
    QList<QPair<int, QByteArray>> courses; // slot, course number as stored
    QByteArray address, city, state, zip, phone, sex;
};

inline QByteArray rosterRecord(const Student& s) {
    QByteArray r(512, ' ');
    r = at(r, 0, s.name);
    r = at(r, 292, s.grade);
    r = at(r, 30, "H1 "); // homeroom and marks are not carried
    for (const auto& c : s.courses)
        r = at(r, 256 + 3 * (c.first - 1), c.second);
    return r;
}

inline QByteArray dataRecord(const Student& s) {
    QByteArray r(512, ' ');
    r = at(r, 0, s.name);
    r = at(r, 30, "Parent of " + s.name.left(5));
    r = at(r, 60, s.address);
    r = at(r, 90, s.city);
    r = at(r, 105, s.state);
    r = at(r, 107, s.zip);
    r = at(r, 112, s.phone);
    r = at(r, 294, "27");
    r = at(r, 296, s.sex);
    r = at(r, 322, QByteArray(185, 'P').replace(3, 2, "AT"));
    r = at(r, 507, "09012");
    return r;
}

// Four students of a high school: a graduate, two continuing, one inactive.
inline const QList<Student>& school() {
    static const QList<Student> s{
        {"Smith, John A", "4", {{1, "  1"}, {2, " 12"}}, "12 elm street", "Brookvale", "ny", "10001", "555-1234", "m"},
        {"Baker, Ann", "3", {{1, "  1"}, {3, "  7"}, {5, " 12"}}, "4 oak road", "Brookvale", "NY", "10002", "5550001", "F"},
        {"Cole, Ed@", "2", {{1, "  1"}}, "9 pine lane", "Ashford", "NY", "10003", "", "M"},
        {"Dorn, Eve", "8", {{1, "  1"}, {2, "  3"}}, "1 birch way", "Ashford", "NY", "10004", "2015550002", "f"},
    };
    return s;
}

inline void writeNextYearSchool(const QString& folder) {
    QByteArray roster, data;
    for (const Student& s : school()) {
        roster += rosterRecord(s);
        data += dataRecord(s);
    }
    writeFixtureFile(folder, QStringLiteral("STUDENT.L26"), roster);
    writeFixtureFile(folder, QStringLiteral("SDF.L26"), data);
    writeFixtureFile(folder, QStringLiteral("ALUMNI.L26"), at(QByteArray(256, ' '), 0, "S26OLDAL").replace(216, 2, QByteArray(2, '\0')));
}

// The same school with year 27 begun (two students), databases A (with its page) and B, and
// the files the copy questions of the child answer Yes to.
inline void writeNextYearSchoolWithNewYear(const QString& folder) {
    writeNextYearSchool(folder);
    const QByteArray existing = at(QByteArray(512, ' '), 0, "Early, Kim") + at(QByteArray(512, ' '), 0, "Early, Lee");
    writeFixtureFile(folder, QStringLiteral("STUDENT.L27"), existing);
    writeFixtureFile(folder, QStringLiteral("SDF.L27"), existing);
    writeFixtureFile(folder, QStringLiteral("SDF-A-FD.L26"), "4,1\r\nColour,4,3,1\r\n");
    writeFixtureFile(folder, QStringLiteral("SDF-A-RD.L26"), "page\r\n");
    writeFixtureFile(folder, QStringLiteral("SDFA.L26"), "aaaabbbbccccdddd");
    writeFixtureFile(folder, QStringLiteral("SDFA.L27"), "xxxxyyyy");
    writeFixtureFile(folder, QStringLiteral("SDF-B-FD.L26"), "2,1\r\nCode,2,3,1\r\n");
    writeFixtureFile(folder, QStringLiteral("SDFB.L26"), "b1b2b3b4");
    writeFixtureFile(folder, QStringLiteral("LOCKERS.L26"), QByteArray(48, 'H') + QByteArray("12  ") + QByteArray(44, '7'));
    writeFixtureFile(folder, QStringLiteral("BOOK.L26"), QByteArray(128, 'o'));
    writeFixtureFile(folder, QStringLiteral("BOOK.L27"), QByteArray(128, 'n') + QByteArray(128, 'e'));
    writeFixtureFile(folder, QStringLiteral("DISTRICT.L26"), "North\r\nSouth\r\n");
}

} // namespace qm::test
