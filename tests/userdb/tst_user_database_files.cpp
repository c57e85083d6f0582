// The three files of a school-defined database: the structure in both writers' line forms,
// read back alike; a student's record cut into its items; the designed page's line-drawing
// bytes shown as what they drew and written back as the same bytes.
#include "userdb/data/user_database.h"
#include "test_support.h"

using namespace qm;
using namespace qm::test;

namespace {
UserDatabaseStructure fourItems() {
    UserDatabaseStructure s;
    s.recordLength = 45;
    s.itemCount = 4;
    s.items = {{QStringLiteral("Bus route"), 10, 3, 12}, {QStringLiteral("Locker, row"), 2, 4, 12},
               {QStringLiteral("Allergy check"), 8, 9, 40}, {QStringLiteral("Pickup person"), 25, 5, 12}};
    return s;
}
} // namespace

class TestUserDatabaseFiles : public QObject {
    Q_OBJECT
private slots:
    void structureLineForms_data() {
        QTest::addColumn<bool>("designer");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("definition screen") << false
            << QByteArray(" 45            4 \r\n"
                          "Bus route                                                          ,10 ,3 ,12\r\n"
                          "Locker\\ row                                                        ,2  ,4 ,12\r\n"
                          "Allergy check                                                      ,8  ,9 ,40\r\n"
                          "Pickup person                                                      ,25 ,5 ,12\r\n");
        QTest::newRow("report designer") << true
            << QByteArray(" 45            4 \r\n"
                          "Bus route, 10 , 3 , 12 \r\n"
                          "Locker\\ row, 2 , 4 , 12 \r\n"
                          "Allergy check, 8 , 9 , 40 \r\n"
                          "Pickup person, 25 , 5 , 12 \r\n");
    }
    void structureLineForms() {
        QFETCH(bool, designer);
        QFETCH(QByteArray, bytes);
        Sandbox sb;
        const UserDatabaseStructure s = fourItems();
        if (designer)
            s.writeDesignerForm(QStringLiteral("SDF-A-FD.L26"));
        else
            s.writeDefinitionForm(QStringLiteral("SDF-A-FD.L26"));
        QCOMPARE(sb.readBytes(QStringLiteral("SDF-A-FD.L26")), bytes);
        const UserDatabaseStructure back = UserDatabaseStructure::read(QStringLiteral("SDF-A-FD.L26"));
        QCOMPARE(back.recordLength, 45);
        QCOMPARE(back.itemCount, 4);
        QCOMPARE(back.items.size(), 4);
        QCOMPARE(back.sizeSum(), 45);
        QCOMPARE(back.items[2].row, 9);
        QCOMPARE(back.items[2].column, 40);
    }

    void recordsAreCutBySize() {
        Sandbox sb;
        const UserDatabaseStructure s = fourItems();
        UserDatabaseData::writeAll(QStringLiteral("SDFA.L26"),
                                   {QStringLiteral("Route 4   B2none    Gran Tilly"), QString(), QStringLiteral("Route 11  C7peanuts  Mr. Oduya")}, 45);
        QCOMPARE(sb.readBytes(QStringLiteral("SDFA.L26")).size(), 135);
        // Student 3 is bytes 91 to 135.
        const QStringList v = UserDatabaseData::cut(UserDatabaseData::readRecord(QStringLiteral("SDFA.L26"), 3, 45), s.items);
        QCOMPARE(v, (QStringList{QStringLiteral("Route 11  "), QStringLiteral("C7"), QStringLiteral("peanuts "),
                                 QStringLiteral(" Mr. Oduya") + QString(15, u' ')}));
        QCOMPARE(UserDatabaseData::readRecord(QStringLiteral("SDFA.L26"), 9, 45), QString(45, u' '));
        QVERIFY_THROWS_EXCEPTION(QepError, UserDatabaseStructure::read(QStringLiteral("SDF-B-FD.L26")));
    }

    void designKeepsLineDrawingBytes() {
        Sandbox sb;
        QByteArray page;
        page += QByteArray("\xDA") + QByteArray(78, '\xC4') + "\xBF\r\n";
        page += QByteArray("\xB3 Bus: ") + QByteArray(72, ' ') + "\xB3\r\n";
        for (int k = 3; k <= 17; ++k)
            page += QByteArray(80, ' ') + "\r\n";
        sb.writeBytes(QStringLiteral("SDF-A-RD.L26"), page);
        const QStringList lines = UserDatabaseReport::read(QStringLiteral("SDF-A-RD.L26"));
        QCOMPARE(lines.size(), 17);
        QCOMPARE(lines[0].at(0), QChar(0x250C));
        QCOMPARE(lines[0].at(1), QChar(0x2500));
        QCOMPARE(lines[1].at(0), QChar(0x2502));
        UserDatabaseReport::write(QStringLiteral("copy"), lines);
        QCOMPARE(sb.readBytes(QStringLiteral("copy")), page);
    }
};

QTEST_MAIN(TestUserDatabaseFiles)
#include "tst_user_database_files.moc"
