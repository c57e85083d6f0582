// The books year's files: the book list the course lists name by number and the lockers with
// their combinations (most students hold one; the roster carries its number).
#include "sample/sample.h"
#include "base/record_file.h"
#include "base/runtime_numbers.h"
#include "base/safe_write.h"
#include "books/data/book_record.h"
#include "books/data/locker_record.h"
#include "students/data/report_card_record.h"
#include <QDir>
#include <QMap>

namespace qm::sample {

namespace {
// The fields are plain text copied unchanged into the book record. Price is not parsed, edition
// may be empty, and a catalog reference can end in a letter, so it cannot be handled as a number.
struct SampleBook {
    const char* subject;
    const char* title;
    const char* author;
    const char* publisher;
    const char* edition;
    const char* price;
    const char* catalog;
};
// Book n is element n - 1; the course lists name them by these numbers.
const SampleBook kBooks[] = {
    {"English", "Voices of Story 9", "Marguerite Okafor", "Thornbury Press", "3rd", "54.95", "TP-0391-9"},
    {"English", "Voices of Story 10", "Marguerite Okafor", "Thornbury Press", "3rd", "54.95", "TP-0392-7"},
    {"English", "American Literature Anthology", "Silas Penhallow", "Greystone Educ.", "7th", "61.50", "GE-11-4410"},
    {"English", "British Literature Anthology", "Silas Penhallow", "Greystone Educ.", "6th", "61.50", "GE-12-4420"},
    {"English", "Rhetoric & Argument", "Delphine Achebe", "Northlight Books", "2nd", "48.00", "NL-2207"},
    {"Mathematics", "Algebra Foundations", "Corwin Vasquez", "Meridian Press", "5th", "72.25", "ML-ALG-105"},
    {"Mathematics", "Shape and Proof", "Hollis Tranter", "Meridian Press", "4th", "69.80", "ML-GEO-204"},
    {"Mathematics", "Algebra Pathways II", "Corwin Vasquez", "Meridian Press", "3rd", "72.25", "ML-ALG-203"},
    {"Mathematics", "Functions & Limits", "Ines Kowalczyk", "Ardent & Sons", "2nd", "79.00", "AS-5510"},
    {"Mathematics", "Calculus Companion", "Ines Kowalczyk", "Ardent & Sons", "4th", "88.50", "AS-5620"},
    {"Mathematics", "Data in Context", "Rafferty Bloom", "Northlight Books", "1st", "57.40", "NL-3114"},
    {"Science", "Our Restless Planet", "Odalys Fenwick", "Harbor Science", "2nd", "66.00", "HS-E-221"},
    {"Science", "Living Systems", "Tobias Marchetti", "Harbor Science", "6th", "74.95", "HS-B-610"},
    {"Science", "Matter and Change", "Priya Lindgren", "Harbor Science", "5th", "77.30", "HS-C-505"},
    {"Science", "Motion and Energy", "Priya Lindgren", "Ardent & Sons", "3rd", "79.95", "AS-7730"},
    {"Science", "Ecology Today", "Odalys Fenwick", "Greystone Educ.", "1st", "52.10", "GE-ES-1001"},
    {"Science", "Advanced Life Science", "Tobias Marchetti", "Harbor Science", "2nd", "96.00", "HS-AB-220"},
    {"Social Studies", "World Story, Volume 1", "Ambrose Delacroix", "Thornbury Press", "4th", "63.75", "TP-0551-1"},
    {"Social Studies", "World Story, Volume 2", "Ambrose Delacroix", "Thornbury Press", "4th", "63.75", "TP-0552-X"},
    {"Social Studies", "A Nation's Journey", "Wilhelmina Roark", "Greystone Educ.", "8th", "68.20", "GE-US-8800"},
    {"Social Studies", "Civic Life & Markets", "Jonah Abernathy", "Northlight Books", "2nd", "58.60", "NL-4021"},
    {"Religion", "Faith & Scripture", "Sr. Agnes Tumelty", "Cloister Lane", "1st", "32.00", "CL-R9"},
    {"Religion", "Living the Gospel", "Sr. Agnes Tumelty", "Cloister Lane", "1st", "32.00", "CL-R10"},
    {"Religion", "Morality Today", "Fr. Desmond Kiely", "Cloister Lane", "2nd", "34.50", "CL-R11"},
    {"Religion", "World Religions", "Fr. Desmond Kiely", "Cloister Lane", "2nd", "36.50", "CL-R12"},
    {"Languages", "Puentes 1", "Lucia Barranco", "Ardent & Sons", "3rd", "71.00", "AS-SP1-3"},
    {"Languages", "Puentes 2", "Lucia Barranco", "Ardent & Sons", "3rd", "71.00", "AS-SP2-3"},
    {"Languages", "Puentes 3", "Lucia Barranco", "Ardent & Sons", "2nd", "73.00", "AS-SP3-2"},
    {"Languages", "En Route 1", "Margaux Delisle", "Meridian Press", "2nd", "70.40", "ML-FR1-2"},
    {"Languages", "En Route 2", "Margaux Delisle", "Meridian Press", "2nd", "70.40", "ML-FR2-2"},
    {"Languages", "Prima Via", "Cornelius Hale", "Cloister Lane", "5th", "45.00", "CL-LAT1"},
    {"Health", "Healthy Choices", "Renata Osei", "Greystone Educ.", "3rd", "49.90", "GE-HL-300"},
    {"Art", "Sketchbook Studio", "Ottoline Frayne", "Northlight Books", "1st", "29.95", "NL-ART-1"},
    {"Music", "Choral Library", "Bastian Lowry", "Harmony House", "", "24.00", "HH-CH-09"},
    {"Music", "Band Folio", "Bastian Lowry", "Harmony House", "", "26.00", "HH-BF-12"},
    {"Computer Science", "Code & Logic", "Anika Thorsen", "Meridian Press", "2nd", "64.00", "ML-CS-201"},
    {"English", "Press Style Guide", "Delphine Achebe", "Northlight Books", "4th", "22.50", "NL-0440"},
    {"Business", "Ledger Basics", "Hugo Feldmann", "Ardent & Sons", "6th", "58.00", "AS-ACC-6"},
    {"Social Studies", "Mind & Behavior", "Renata Osei", "Greystone Educ.", "2nd", "66.40", "GE-PS-220"},
    {"Drama", "Scenes & Monologues", "Ottoline Frayne", "Harmony House", "1st", "27.50", "HH-DR-01"},
    {"Mathematics", "Algebra Foundations Workbook", "Corwin Vasquez", "Meridian Press", "5th", "18.95", "ML-ALG-105W"},
    {"Languages", "Puentes 1 Cuaderno", "Lucia Barranco", "Ardent & Sons", "3rd", "16.50", "AS-SP1-3C"},
    {"English", "The Lantern Keeper (novel)", "Evander Quist", "Thornbury Press", "", "12.95", "TP-N-1187"},
    {"Science", "Living Systems Lab Manual", "Tobias Marchetti", "Harbor Science", "6th", "21.00", "HS-B-610L"},
    {"Science", "Matter and Change Lab Manual", "Priya Lindgren", "Harbor Science", "5th", "21.00", "HS-C-505L"},
};

// The year is appended directly to the base name, after its extension, and the result is placed in
// the folder. Nothing here checks that the file exists.
QString booksFile(const QString& folder, const QString& base, const QString& year) { return QDir(folder).filePath(base + year); }

// Builds the complete table in memory and writes it in one go. The content does not depend on the
// year, which only selects the file name.
void writeBookList(const QString& dataFolder, const QString& year) {
    BookTable table;
    int n = 0;
    for (const SampleBook& b : kBooks) {
        BookRecord r;
        r.setField(BookRecord::Subject, QString::fromUtf8(b.subject));
        r.setField(BookRecord::Title, QString::fromUtf8(b.title));
        r.setField(BookRecord::Author, QString::fromUtf8(b.author));
        r.setField(BookRecord::Publisher, QString::fromUtf8(b.publisher));
        r.setField(BookRecord::Edition, QString::fromUtf8(b.edition));
        r.setField(BookRecord::Price, QString::fromUtf8(b.price));
        r.setField(BookRecord::CatalogReference, QString::fromUtf8(b.catalog));
        // The counter is raised before use, so the first element becomes book 1. A course that
        // lists 6/41 thus gets Algebra Foundations and its workbook; inserting a title earlier in
        // the array would point such references at other books.
        table.setBook(++n, r);
    }
    writeFileWhole(booksFile(dataFolder, QStringLiteral("BOOK.L"), year), table.fileBytes());
}

// Locker k for the student whose roster record holds k; the numbers the roster skips are free
// lockers with their locks, and a few spare ones follow the last. Combination set 2 is the one in
// use this year.
void writeLockers(const QString& dataFolder, const QString& year) {
    // Used for the combinations alone. Each locker takes the same number of draws, so changing who
    // holds a locker, or adding lockers at the end, leaves the earlier combinations as they were.
    QRandomGenerator g = seeded(18);
    // The roster of the same year is the source of the locker numbers, so it must be written
    // before this runs.
    RecordFile roster(booksFile(dataFolder, QStringLiteral("STUDENT.L"), year), ReportCardRecord::kLength,
                      RecordFile::Mode::ReadOnly);
    // Maps locker number to student number, sorted by locker. If two roster records carry the same
    // locker, the one read later replaces the earlier.
    QMap<int, int> holderOf;
    // Student numbers are record numbers and start at 1. A locker number of zero or below counts
    // as no locker and is left out of the map.
    for (int n = 1; n <= roster.count(); ++n)
        if (const int k = toInt32(numericValue(ReportCardRecord(roster.read(n)).lockerNo())); k > 0)
            holderOf[k] = n;
    // The map is sorted, so its last key is the highest locker in use. lastKey must not be called
    // on an empty map, hence the test; with no holders the loop below still makes the 12 spare
    // lockers.
    const int last = holderOf.isEmpty() ? 0 : holderOf.lastKey();
    LockerTable table;
    LockerHeader header;
    // The active set is chosen before raw() is taken, so that the header bytes handed to the table
    // include it.
    header.setActiveSet(2);
    table.setHeader(header.raw());
    // Three numbers from 0 to 39, each padded to two digits: 7, 32 and 0 give 07-32-00. The
    // generator is captured by reference, so successive calls continue the sequence instead of
    // repeating one combination.
    auto combination = [&] {
        return QStringLiteral("%1-%2-%3").arg(g.bounded(40), 2, 10, QLatin1Char('0')).arg(g.bounded(40), 2, 10, QLatin1Char('0'))
            .arg(g.bounded(40), 2, 10, QLatin1Char('0'));
    };
    // With 300 as the highest locker in use, lockers 1 to 312 are written, unless kMaxLockers ends
    // the loop sooner.
    for (int k = 1; k <= last + 12 && k <= LockerRecord::kMaxLockers; ++k) {
        // A fresh record on each pass, so a free locker cannot inherit the holder of the one
        // before it.
        LockerRecord l;
        // The contains test is needed because value() returns 0 for a missing key, which would
        // otherwise be written as student 0.
        if (holderOf.contains(k))
            l.setStudentNo(QString::number(holderOf.value(k)));
        // Lock numbers run parallel to locker numbers: locker 1 has lock 4101 and locker 250 has
        // lock 4350.
        l.setLockNo(QString::number(4100 + k));
        // Sets count from 1, and each one gets its own combination, not just the active set, so
        // switching sets in the header still finds a value.
        for (int c = 1; c <= LockerRecord::kCombinations; ++c)
            l.setCombination(c, combination());
        table.setLocker(k, l);
    }
    writeFileWhole(booksFile(dataFolder, QStringLiteral("LOCKERS.L"), year), table.fileBytes());
}

} // namespace

// Both years get the same book list, while lockers are written for the first year alone. Only the
// locker step reads another file, the first year's roster, so that roster must be in place before
// this call.
void writeBooks(const QString& dataFolder) {
    writeBookList(dataFolder, kYear1);
    writeBookList(dataFolder, kYear2);
    writeLockers(dataFolder, kYear1);
}

} // namespace qm::sample
