// Three of the school's own databases, each with a designed page drawn in line-drawing
// characters: the bus and pick-up list (A) and the health forms (H), with data for every
// student, and the clubs (C), designed but with no data entered yet.
#include "base/record_file.h"
#include "sample/sample.h"
#include "students/data/student_data_record.h"
#include "userdb/data/user_database.h"
#include "base/file_names.h"

namespace qm::sample {

namespace {
// The text is padded or cut to 78 characters, so with its two uprights a row is 80 wide, as wide
// as the top and bottom lines with their 78 dashes and two corners.
QString userDbBox(const QString& inside) { return QChar(0x2502) + inside.leftJustified(78, u' ', true) + QChar(0x2502); }
} // namespace

void writeUserDatabases(const QString& dataFolder) {
    const QString data = dataFolder + u'/';
    RecordFile sdf(resolveFileName(StudentDataRecord::fileName(data, kYear1)), StudentDataRecord::kLength);
    const int students = sdf.count();
    // Both data loops draw from this one generator, so a draw added, dropped or moved among the
    // bus records changes the values after it, the health forms' included.
    QRandomGenerator g = seeded(1902);

    UserDatabaseStructure bus;
    // The first number of an item is its width in the record: 8 + 24 + 26 + 10 = 68 characters.
    // The records built below must keep these widths in this order.
    bus.items = {{QStringLiteral("Bus route"), 8, 4, 16}, {QStringLiteral("Stop"), 24, 5, 16},
                 {QStringLiteral("Picked up by"), 26, 6, 16}, {QStringLiteral("Pick-up phone"), 10, 6, 60}};
    // The length and the count are derived from the items, so the list has to be filled before
    // these lines, and both have to be set before the form is written.
    bus.recordLength = bus.sizeSum();
    bus.itemCount = int(bus.items.size());
    bus.writeDefinitionForm(UserDatabaseStructure::fileName(data, u'A', kYear1));
    const QString top = QChar(0x250C) + QString(78, QChar(0x2500)) + QChar(0x2510);
    const QString bottom = QChar(0x2514) + QString(78, QChar(0x2500)) + QChar(0x2518);
    UserDatabaseReport::write(UserDatabaseReport::fileName(data, u'A', kYear1),
                              {top, userDbBox(QStringLiteral("  Route:")), userDbBox(QStringLiteral("  Stop:")),
                               userDbBox(QStringLiteral("  Picked up:                                 Phone:")), bottom});
    const char* stops[] = {"Mill Pond & Ash", "Heron Walk", "Old Quarry Gate", "Tansy Court", "Larch St. Green"};
    const char* pickers[] = {"Grandparent", "Parent", "After-school van", "Neighbour (note on file)", "Walks home"};
    QStringList busRecords;
    // Record numbers start at 1, and each roster record adds one entry, so a student's number is
    // also the number of his bus record. A free record adds an empty entry to hold its place;
    // skipping it would shift the students after it.
    for (int n = 1; n <= students; ++n) {
        if (StudentDataRecord(sdf.read(n)).isFree()) {
            busRecords << QString();
            continue;
        }
        // The first three fields are padded to 8, 24 and 26. Padding does not cut here, so a new
        // stop or picker must fit its width; the longest picker now has 24 characters. The phone
        // needs no padding: six fixed digits and a number from 1000 to 9999 make ten.
        busRecords << QStringLiteral("R-%1").arg(1 + g.bounded(9)).leftJustified(8, u' ')
                          + QString::fromLatin1(stops[g.bounded(5)]).leftJustified(24, u' ')
                          + QString::fromLatin1(pickers[g.bounded(5)]).leftJustified(26, u' ')
                          + QStringLiteral("802555%1").arg(1000 + g.bounded(9000));
    }
    UserDatabaseData::writeAll(UserDatabaseData::fileName(data, u'A', kYear1), busRecords, bus.recordLength);

    UserDatabaseStructure health;
    // The widths add up to 1 + 8 + 30 + 1 + 24 = 64.
    health.items = {{QStringLiteral("Physical on file"), 1, 4, 24}, {QStringLiteral("Physical date"), 8, 4, 40},
                    {QStringLiteral("Allergies"), 30, 6, 24}, {QStringLiteral("Inhaler at office"), 1, 8, 24},
                    {QStringLiteral("Doctor"), 24, 8, 44}};
    health.recordLength = health.sizeSum();
    health.itemCount = int(health.items.size());
    health.writeDesignerForm(UserDatabaseStructure::fileName(data, u'H', kYear1));
    const QString dtop = QChar(0x2554) + QString(78, QChar(0x2550)) + QChar(0x2557);
    const QString dbottom = QChar(0x255A) + QString(78, QChar(0x2550)) + QChar(0x255D);
    // The double-line counterpart of userDbBox, with the same padding and cutting to 78.
    const auto dbl = [](const QString& t) { return QChar(0x2551) + t.leftJustified(78, u' ', true) + QChar(0x2551); };
    UserDatabaseReport::write(UserDatabaseReport::fileName(data, u'H', kYear1),
                              {dtop, dbl(QStringLiteral("  Physical on file:    Date:")), dbl(QString()),
                               dbl(QStringLiteral("  Allergies:")), dbl(QString()),
                               dbl(QStringLiteral("  Inhaler at office:   Doctor:")), dbottom});
    const char* doctors[] = {"Amadi", "Fenwick", "Lisowski", "Tremayne"};
    const char* allergies[] = {"none", "peanuts", "bee stings", "penicillin", "none known", "dairy"};
    QStringList healthRecords;
    for (int n = 1; n <= students; ++n) {
        if (StudentDataRecord(sdf.read(n)).isFree()) {
            healthRecords << QString();
            continue;
        }
        // False for one draw in five. The date then becomes eight blanks, so that the allergies
        // still start at the tenth character.
        const bool physical = g.bounded(5) != 0;
        // The day runs from 10 to 28, as in 08/10/26, so the date stays eight characters long. The
        // doctor comes last and is left unpadded, shorter than its 24.
        healthRecords << QString(physical ? u'Y' : u'N')
                             + (physical ? QStringLiteral("08/%1/26").arg(10 + g.bounded(19)) : QString(8, u' '))
                             + QString::fromLatin1(allergies[g.bounded(6)]).leftJustified(30, u' ')
                             + QString(g.bounded(6) == 0 ? u'Y' : u'N')
                             + QStringLiteral("Dr. %1").arg(QString::fromLatin1(doctors[g.bounded(4)]));
    }
    UserDatabaseData::writeAll(UserDatabaseData::fileName(data, u'H', kYear1), healthRecords, health.recordLength);

    UserDatabaseStructure clubs;
    clubs.items = {{QStringLiteral("First club"), 20, 5, 14}, {QStringLiteral("Second club"), 20, 5, 50},
                   {QStringLiteral("Instrument"), 16, 8, 14}, {QStringLiteral("Team"), 16, 8, 50}};
    clubs.recordLength = clubs.sizeSum();
    clubs.itemCount = int(clubs.items.size());
    clubs.writeDesignerForm(UserDatabaseStructure::fileName(data, u'C', kYear1));
    // The clubs get a structure and a page but no writeAll() call, so no records are written for
    // them here. The page borrows the single-line top and bottom of the bus page.
    UserDatabaseReport::write(UserDatabaseReport::fileName(data, u'C', kYear1),
                              {top, userDbBox(QStringLiteral("  Clubs and activities")), userDbBox(QString()),
                               userDbBox(QStringLiteral("  Club:                               Club:")), userDbBox(QString()),
                               userDbBox(QString()), userDbBox(QStringLiteral("  Music:                              Team:")),
                               bottom});
}

} // namespace qm::sample
