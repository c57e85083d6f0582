#include "sample/sample.h"
#include "alumni/data/alumnus_record.h"
#include "alumni/data/gift_logs.h"
#include "alumni/data/zip_list.h"
#include "base/record_file.h"
#include <QDir>
#include <QFile>

namespace qm::sample {

namespace {
const char* const kAlumniFirst[] = {"MARGARET", "THOMAS", "ELEANOR", "GERALD", "ROSALIE", "DESMOND", "CORDELIA", "FRANCIS",
                                    "HARRIET", "LEONARD", "OPHELIA", "VINCENT", "BEATRICE", "RAYMOND", "CLEMENTINE", "WALTER",
                                    "LORETTA", "AUGUST", "MIRIAM", "SEBASTIAN", "PHILIPPA", "MALCOLM", "THEODORA", "EDMUND"};
const char* const kAlumniLast[] = {"ASHBURY", "BRENNAN", "CALDECOTT", "DUNSTAN", "ELLSWORTH", "FAIRCLOTH", "GRISWOLD",
                                   "HALVORSEN", "IVERSON", "JANKOWSKI", "KIRKPATRICK", "LANGFORD", "MERCADO", "NORTHCOTT",
                                   "OSTRANDER", "PRENDERGAST", "QUIGLEY", "ROSSITER", "STAVROS", "TREMAINE", "UNDERHILL",
                                   "VANDERMEER", "WHITTAKER", "YOUNGBLOOD"};
const char* const kStreets[] = {"MAPLE ST", "RIVER RD", "ORCHARD LN", "HILLCREST AVE", "BIRCH WAY", "CHURCH ST", "LAKEVIEW DR",
                                "MILL POND RD", "SUMMIT AVE", "CEDAR CT"};
struct SampleTown {
    const char* city;
    const char* zip;
};
// Most alumni stay near the school; the towns of a few share a three-digit prefix.
const SampleTown kTowns[] = {{"MILLBROOK FALLS", "12984"}, {"MILLBROOK FALLS", "12984"}, {"MILLBROOK FALLS", "12984"},
                             {"HARROWGATE", "12986"},      {"HARROWGATE", "12986"},      {"SALTMARSH", "12981"},
                             {"PINE HOLLOW", "12910"},     {"ALDER CREEK", "13440"},     {"ALBANY", "12203"},
                             {"TROY", "12180"},            {"BURLINGTON", "05401"},      {"BOSTON", "02116"},
                             {"NEW YORK", "10025"},        {"NEW YORK", "10025"},        {"CHICAGO", "60614"}};
} // namespace

void writeAlumni(const QString& alumniFolder) {
    const QDir dir(alumniFolder);
    QRandomGenerator g = seeded(19);
    constexpr int kAlumni = 150;
    QList<AlumnusRecord> alumni;
    QStringList zips;
    for (int r = 1; r <= kAlumni; ++r) {
        AlumnusRecord a;
        a.setNoteNo(0);
        a.setCrossRefNo(0);
        const QString first = QString::fromLatin1(kAlumniFirst[g.bounded(int(std::size(kAlumniFirst)))]);
        const QString last = QString::fromLatin1(kAlumniLast[g.bounded(int(std::size(kAlumniLast)))]);
        // Designation A (alumnus) for most, F (friend of the school) and P (parent) for some; the
        // file is in code order, as pack and sort leaves it.
        const int year = 60 + (r * 40) / kAlumni;
        const QChar designation = r % 17 == 0 ? u'F' : r % 11 == 0 ? u'P' : u'A';
        const QString code = designation + QString::number(year % 100).rightJustified(2, u'0') + last.left(2) + first.left(2)
                           + (r % 5 == 0 ? QStringLiteral("J") : QString());
        a.setText(AlumnusRecord::Code, code);
        a.setText(AlumnusRecord::Name, (g.bounded(2) ? QStringLiteral("MR ") : QStringLiteral("MS ")) + first + u' ' + last);
        a.setText(AlumnusRecord::Address1, QString::number(10 + g.bounded(980)) + u' ' + QString::fromLatin1(kStreets[g.bounded(int(std::size(kStreets)))]));
        const SampleTown& town = kTowns[g.bounded(int(std::size(kTowns)))];
        a.setText(AlumnusRecord::City, QString::fromLatin1(town.city));
        a.setText(AlumnusRecord::State, town.zip[0] == '0' ? QStringLiteral("MA") : QStringLiteral("NY"));
        // A few alumni moved away without leaving an address.
        const QString zip = r % 23 == 0 ? QString() : QString::fromLatin1(town.zip);
        a.setText(AlumnusRecord::Zip, zip);
        a.setText(AlumnusRecord::HomeAreaCode, QStringLiteral("555"));
        a.setText(AlumnusRecord::HomePhone, QString::number(2000000 + g.bounded(7999999)));
        a.setText(AlumnusRecord::Sex, a.name().startsWith(u"MR") ? QStringLiteral("M") : QStringLiteral("F"));
        a.setText(AlumnusRecord::MatchingGift, r % 9 == 0 ? QStringLiteral("Y") : QStringLiteral("N"));
        a.setText(AlumnusRecord::Status, r % 29 == 0 ? QStringLiteral("D") : QString());
        a.setText(AlumnusRecord::GivingEarlier, QString::number(25 * g.bounded(40)));
        a.setText(AlumnusRecord::Giving1YearBack, QString::number(25 * g.bounded(8)));
        alumni << a;
        zips << zip;
    }
    std::stable_sort(alumni.begin(), alumni.end(), [](const AlumnusRecord& a, const AlumnusRecord& b) { return a.code() < b.code(); });
    zips.clear();
    for (const AlumnusRecord& a : alumni)
        zips << a.zip();

    // The gifts of the current drive: pledges first, payments against some of them.
    QVector<GiftLogEntry> pledges, payments;
    for (int r = 3; r <= kAlumni; r += 7) {
        AlumnusRecord& a = alumni[r - 1];
        const int pick = g.bounded(10);
        const QString amount = pick == 0 ? QStringLiteral("?") : pick == 1 ? QStringLiteral("REF") : QString::number(50 * (1 + g.bounded(10)));
        a.setText(AlumnusRecord::Pledge, amount);
        const QString date = QStringLiteral("10/%1/2026").arg(5 + r % 20, 2, 10, QChar(u'0'));
        pledges << GiftLogEntry{r, a.code(), a.name(), amount, date};
        if (pick > 1 && r % 3 == 0) {
            a.setText(AlumnusRecord::Payment, amount);
            payments << GiftLogEntry{r, a.code(), a.name(), amount + QStringLiteral(".00"), date};
        }
    }
    payments << GiftLogEntry{12, alumni[11].code(), alumni[11].name(), QStringLiteral("-25"), QStringLiteral("10/28/2026")};

    const QString year = kYear1;
    RecordFile file(dir.filePath(AlumnusRecord::fileName(QString(), year)), AlumnusRecord::kLength);
    for (int r = 1; r <= alumni.size(); ++r)
        file.write(r, alumni[r - 1].raw());
    for (const auto& [kind, entries] : {std::pair{GiftLog::Pledges, pledges}, std::pair{GiftLog::Payments, payments}}) {
        const QString path = dir.filePath(GiftLog::fileName(kind, QString(), year));
        QFile::remove(path);
        GiftLog::append(path, entries);
    }
    ZipList::build(zips, QStringLiteral("10/30/2026")).write(dir.filePath(ZipList::fileName(QString(), year)));
}

} // namespace qm::sample
