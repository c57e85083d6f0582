#pragma once
// A small school of year 98 for pack and sort: ten roster records (free ones, an inactive
// student, names beginning with "z" and with an accented capital, two students with the same
// name), a student data file of one record, schedules, progress reports, accounts with binary
// bytes in the bills folder, a payment journal, a short and an exact user database, both
// detention files, two attendance days, lockers, and class lists of the year and of another.
#include "base/encoding.h"
#include "billing/data/payment_journal.h"
#include "billing/data/student_account.h"
#include "students/data/report_card_record.h"
#include "userdb/data/user_database.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QVector>

namespace qm::test {

struct RosterEntry {
    const char* name; // UTF-8
    const char* grade;
};
// Old numbers 1 to 10.
inline const RosterEntry kPackRoster[] = {
    {"Young, Ada", "9"},  {"", "9"},          {"zimmer, Kai", "9"}, {"@Brown, Tom", "9"}, {"Adams, John", "9"},
    {"\xc3\x89mile, Rose", "A"}, {"7 Pines", "9"}, {"adams, Ann", "9"},  {"Cole, Ann", " "},  {"Adams, John", "9"}};
// The old numbers in their new order.
inline const QVector<int> kPackOrder{9, 4, 10, 5, 1, 8, 3, 6};

inline QByteArray packRosterRecord(int n) {
    ReportCardRecord rc;
    rc.setName(QString::fromUtf8(kPackRoster[n - 1].name));
    rc.setGradeCode(QString::fromLatin1(kPackRoster[n - 1].grade));
    rc.setCourseNo(1, QString::number(n));
    return rc.raw();
}
inline QByteArray tagged(const char* what, int n, int length, char fill) {
    return (QByteArray(what) + ' ' + QByteArray::number(n)).leftJustified(length, fill);
}
// Amounts and dates are binary: the run copies accounts whole.
inline QByteArray packAccount(int n) {
    StudentAccount a = StudentAccount::newAccount();
    a.setText(StudentAccount::OfficeComment, QStringLiteral("acct %1").arg(n));
    a.setAmount(StudentAccount::Tuition, 100001 * n);
    a.setPaymentDate(0, int16_t(-300 * n));
    return a.raw();
}
// An entry whose number field holds the three bytes given.
inline QByteArray packEntry(const char* no, const char* amount) {
    QByteArray e = PaymentEntry::make(QString(), QLatin1String(amount), u'K', {}).raw();
    return e.replace(0, 3, QByteArray(no).leftJustified(3, ' '));
}

inline void writeFixtureFile(const QString& folder, const QString& name, const QByteArray& bytes) {
    QFile f(QDir(folder).filePath(name));
    QDir().mkpath(QFileInfo(f).absolutePath());
    if (f.open(QIODevice::WriteOnly))
        f.write(bytes);
}

inline void writeDatabaseStructure(const QString& folder, char letter, int length) {
    UserDatabaseStructure st;
    st.recordLength = length;
    st.itemCount = 1;
    st.items = {{QStringLiteral("Item"), length, 3, 1}};
    st.writeDefinitionForm(QDir(folder).filePath(QStringLiteral("SDF-%1-FD.L98").arg(QLatin1Char(letter))));
}

// The school in folder (data) and folder/bills (bills).
inline void writePackSchool(const QString& folder) {
    QByteArray roster, schedules, progress, accounts, dbB;
    for (int n = 1; n <= 10; ++n) {
        roster += packRosterRecord(n);
        schedules += tagged("sched", n, 512, 's');
        progress += tagged("prog", n, 384, 'p');
        accounts += packAccount(n);
        dbB += tagged("B", n, 7, 'b');
    }
    writeFixtureFile(folder, QStringLiteral("STUDENT.L98"), roster);
    writeFixtureFile(folder, QStringLiteral("STUDENT.L99"), packRosterRecord(1));
    writeFixtureFile(folder, QStringLiteral("STUDENT.OLD"), "stale");
    writeFixtureFile(folder, QStringLiteral("sdf.l98"), tagged("sdf", 1, 512, 'd'));
    writeFixtureFile(folder, QStringLiteral("SCHEDULE.L98"), schedules);
    writeFixtureFile(folder, QStringLiteral("PRREPORT.L98"), progress);
    writeFixtureFile(folder, QStringLiteral("bills/SBL.L98"), accounts);
    writeFixtureFile(folder, QStringLiteral("bills/BILLS98/PAYMENTS.001"),
                     packEntry("5", "10.00") + packEntry("2", "20.00") + packEntry("10", "30.00") + packEntry("99", "40.00")
                         + QByteArray(30, 'x'));
    writeDatabaseStructure(folder, 'A', 12);
    writeFixtureFile(folder, QStringLiteral("SDFA.L98"),
                     tagged("A", 1, 12, 'a') + tagged("A", 2, 12, 'a') + tagged("A", 3, 12, 'a') + tagged("A", 4, 12, 'a'));
    writeDatabaseStructure(folder, 'B', 7);
    writeFixtureFile(folder, QStringLiteral("SDFB.L98"), dbB);
    writeFixtureFile(folder, QStringLiteral("DETNEW.L98"),
                     "5,A,30,Talking in class,2,09/10/97\r\n7,B,15,Late,1,09/11/97\r\n10,C,45,Fighting,3,09/12/97\r\nend,,,,,\r\n");
    writeFixtureFile(folder, QStringLiteral("DETOLD.L98"), "3,A,30,Gum,2,09/01/97,30,09/02/97\r\n2,B,15,Late,1,09/03/97,15,09/04/97\r\n");
    writeFixtureFile(folder, QStringLiteral("ABS98/ABSTARDY.1"), "1005Asick\r\n1002T\r\n1010E dentist\r\n");
    writeFixtureFile(folder, QStringLiteral("ABS98/ABSTARDY.3"), "1003A\r\n");
    writeFixtureFile(folder, QStringLiteral("ABS98/ClassAbs.1"), "1005 1 2\r\n");
    writeFixtureFile(folder, QStringLiteral("LOCKERS.L98"),
                     tagged("HDR", 1, 48, 'h') + QByteArray("5   ").append(tagged("L", 1, 44, 'l'))
                         + QByteArray("2   ").append(tagged("L", 2, 44, 'l')) + QByteArray("    ").append(tagged("L", 3, 44, 'l'))
                         + QByteArray("10  ").append(tagged("L", 4, 44, 'l')));
    writeFixtureFile(folder, QStringLiteral("SMITH.G98"), "2\r\n5\r\n1\r\n0\r\n");
    writeFixtureFile(folder, QStringLiteral("jones.g98"), "1\r\n5\r\n0\r\n");
    writeFixtureFile(folder, QStringLiteral("SMITH.G99"), "2\r\n1\r\n0\r\n");
}

} // namespace qm::test
