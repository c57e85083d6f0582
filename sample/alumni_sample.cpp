/*
 * Fills an alumni folder with one year of made-up alumni, together with their notes, gift logs,
 * pledge totals and lists. The people are drawn into a vector whose order is never changed
 * afterwards, so that couples and shared notes can refer to each other by index. Once the
 * marriages have settled the codes, a sorted list of indexes gives the file numbers, and notes,
 * cross-references and gifts are expressed in those numbers. The record and note files are written
 * before the index and list utilities run on the folder. One random generator feeds the steps in
 * turn, so their order is part of the result.
 */
#include "sample/sample.h"
#include "alumni/data/alpha_build.h"
#include "alumni/data/alpha_list.h"
#include "alumni/data/cross_references.h"
#include "alumni/data/alumni_note.h"
#include "alumni/data/alumnus_record.h"
#include "alumni/data/gift_logs.h"
#include "alumni/data/zip_list.h"
#include "base/money.h"
#include "base/record_file.h"
#include "codelists/data/code_list_file.h"
#include <QDir>
#include <QFile>
#include <QSet>
#include <algorithm>
#include <numeric>

namespace qm::sample {

namespace {
const char* const kMen[] = {"THOMAS", "GERALD", "DESMOND", "FRANCIS", "LEONARD", "VINCENT", "RAYMOND", "WALTER", "AUGUST",
                            "SEBASTIAN", "MALCOLM", "EDMUND", "IGNATIUS", "KENNETH", "NATHANIEL", "QUENTIN", "SILAS",
                            "ULYSSES", "BARNABY", "PETER"};
const char* const kWomen[] = {"MARGARET", "ELEANOR", "ROSALIE", "CORDELIA", "HARRIET", "OPHELIA", "BEATRICE", "CLEMENTINE",
                              "LORETTA", "MIRIAM", "PHILIPPA", "THEODORA", "GWENDOLYN", "JOSEPHINE", "LUCINDA", "PRUDENCE",
                              "ROWENA", "TABITHA", "VERONICA", "WINIFRED", "ABIGAIL", "MARY"};
// A few surnames of two words; one whose first word is short enough to take the next word into
// the index key.
const char* const kAlumniLast[] = {"ASHBURY",   "BRENNAN",    "CALDECOTT", "DUNSTAN",    "ELLSWORTH",  "FAIRCLOTH",
                                   "GRISWOLD",  "HALVORSEN",  "IVERSON",   "JANKOWSKI",  "KIRKPATRICK", "LANGFORD",
                                   "MERCADO",   "NORTHCOTT",  "OSTRANDER", "PRENDERGAST", "QUIGLEY",   "ROSSITER",
                                   "STAVROS",   "TREMAINE",   "UNDERHILL", "VANDERMEER", "WHITTAKER",  "YOUNGBLOOD",
                                   "ABERNATHY", "BELLWEATHER", "CORCORAN", "DE LUCA",    "EASTWICK",   "FENWICK",
                                   "GALLAGHER", "HOLLOWAY",   "ISHERWOOD", "JESSUP",     "KEMPLE",     "LA ROSA",
                                   "MCALLISTER", "NIGHTINGALE", "OAKHURST", "PEMBERTON", "RADCLIFFE",  "SUTHERLAND",
                                   "THORNBURY", "VAN DYKE",   "WESTBROOK", "YARBOROUGH"};
const char* const kEmployers[] = {"HARROW MILLS", "ST AGNES HOSPITAL", "COUNTY SCHOOLS", "FIRST RIVER BANK", "SELF EMPLOYED",
                                  "MILLBROOK PAPER CO", "STATE DEPT OF TRANS", "NORTHWAY FOODS"};
const char* const kPositions[] = {"TEACHER", "NURSE", "ENGINEER", "ACCOUNTANT", "FOREMAN", "OWNER", "DIRECTOR", "CLERK"};
const char* const kStreets[] = {"MAPLE ST", "RIVER RD", "ORCHARD LN", "HILLCREST AVE", "BIRCH WAY", "CHURCH ST", "LAKEVIEW DR",
                                "MILL POND RD", "SUMMIT AVE", "CEDAR CT"};
// The zip is text, as a number would lose the leading zero of 02116.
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

// Well over the 400 alumni up to which an empty name box may list them all.
constexpr int kAlumni = 640;

// An alumnus while the sample is being built. The indexes are positions in the vector as drawn,
// not the 1-based numbers of the file, and -1 stands for none.
struct SampleAlumnus {
    AlumnusRecord record;
    // Kept apart from the record because the marriage pass builds new codes and names from them.
    QString first, last;
    int spouse = -1;     // index of the married partner among the alumni
    int sharedNote = -1; // index of the alumnus whose note this one shares
    // Lines of the alumnus's own note; empty where there is none or where the partner's note is
    // shared.
    QStringList note;
};

} // namespace

void writeAlumni(const QString& alumniFolder) {
    const QDir dir(alumniFolder);
    const QString year = kYear1;
    // Draws are taken from this generator in sequence, so adding, dropping or moving one changes
    // what is drawn after it.
    QRandomGenerator g = seeded(19);
    // Takes the list by reference so that it stays an array and std::size can count it; bounded()
    // leaves out its upper limit, so the index stays inside.
    const auto pick = [&g](const auto& list) { return QString::fromLatin1(list[g.bounded(int(std::size(list)))]); };

    // Designations: the letters the school's code list names; most are alumni (A).
    const int designations = int(CodeListFile::readLines(dir.filePath(code_list_names::AlumniCodes + year)).size());
    QVector<SampleAlumnus> alumni;
    QSet<QString> codes;
    while (alumni.size() < kAlumni) {
        SampleAlumnus s;
        // The 1-based number of the alumnus being made. It stays the same when a draw is rejected,
        // so the rules below that go by its remainder hit the same places however many retries
        // there are.
        const int r = int(alumni.size()) + 1;
        const bool man = g.bounded(2) == 0;
        s.first = man ? pick(kMen) : pick(kWomen);
        s.last = pick(kAlumniLast);
        const int classYear = 1958 + g.bounded(68); // classes of 1958 to 2025
        const int roll = g.bounded(20);
        // Three rolls in four give A. With 5 designations the others draw 0 to 3, giving B to E;
        // the cap of 26 stops at Z. Fewer than 3 designations give A throughout, which also keeps
        // a zero or negative limit from bounded().
        const QChar designation = roll < 15 || designations < 3 ? u'A' : QChar(u'A' + 1 + g.bounded(std::min(designations, 26) - 1));
        const QString lastLetters = QString(s.last).remove(u' ').left(2);
        // THOMAS ROSSITER of 1958 becomes A58ROTH, and a class of 2005 gives 05. The classes span
        // less than a century, so two digits still tell the years apart.
        QString code = designation + QString::number(classYear % 100).rightJustified(2, u'0') + lastLetters + s.first.left(2);
        QString middle;
        // The middle initial is written into the code only where the code would not be unique.
        if (codes.contains(code) || r % 6 == 0) {
            // Every sixth alumnus gets an initial in the name even if the code is already unique;
            // on a clash the same letter also becomes the eighth character of the code.
            middle = QChar(u'A' + g.bounded(26));
            if (codes.contains(code))
                code += middle;
        }
        // Taken even with the initial: the whole person is dropped and drawn again, so the loop
        // still ends with exactly kAlumni unique codes.
        if (codes.contains(code))
            continue;
        codes.insert(code);
        QString title = man ? QStringLiteral("MR") : (g.bounded(3) == 0 ? QStringLiteral("MS") : QStringLiteral("MRS"));
        if (g.bounded(25) == 0)
            title = QStringLiteral("DR");
        QString name = title + u' ' + s.first + (middle.isEmpty() ? QString() : u' ' + middle) + u' ' + s.last;
        if (man && g.bounded(30) == 0)
            name += QStringLiteral(", JR");
        AlumnusRecord& a = s.record;
        // Zero means no note and no cross-reference; the real numbers are known only after sorting
        // and are set further down.
        a.setNoteNo(0);
        a.setCrossRefNo(0);
        a.setText(AlumnusRecord::Code, code);
        a.setText(AlumnusRecord::Name, name);
        a.setText(AlumnusRecord::Address1, QString::number(10 + g.bounded(980)) + u' ' + pick(kStreets));
        if (g.bounded(12) == 0)
            a.setText(AlumnusRecord::Address2, QStringLiteral("APT ") + QString::number(1 + g.bounded(30)));
        SampleTown town = kTowns[g.bounded(int(std::size(kTowns)))];
        // A handful far away, too few for a zip of their own on the zip list.
        if (r % 101 == 0)
            town = {"PITTSFIELD", "01201"};
        a.setText(AlumnusRecord::City, QString::fromLatin1(town.city));
        a.setText(AlumnusRecord::State, town.zip[0] == '0' ? QStringLiteral("MA") : town.zip[0] == '6' ? QStringLiteral("IL") : QStringLiteral("NY"));
        // A few alumni moved away without leaving an address; a few gave their zip+4.
        if (r % 23 != 0)
            a.setText(AlumnusRecord::Zip, QString::fromLatin1(town.zip) + (r % 7 == 0 ? QString::number(1000 + g.bounded(9000)) : QString()));
        // A few write their town on the second address line and leave the city blank.
        if (r % 37 == 0) {
            // Replaces an apartment line if one was drawn above.
            a.setText(AlumnusRecord::Address2, QString::fromLatin1(town.city));
            a.setText(AlumnusRecord::City, QString());
        }
        a.setText(AlumnusRecord::HomeAreaCode, QStringLiteral("518"));
        // Runs from 2000000 to 9999998, so the number has seven digits and never begins with 0 or
        // 1.
        a.setText(AlumnusRecord::HomePhone, QString::number(2000000 + g.bounded(7999999)));
        if (g.bounded(3) == 0) {
            a.setText(AlumnusRecord::WorkAreaCode, QStringLiteral("518"));
            a.setText(AlumnusRecord::WorkPhone, QString::number(2000000 + g.bounded(7999999)));
            if (g.bounded(2))
                a.setText(AlumnusRecord::WorkExtension, QString::number(100 + g.bounded(900)));
            a.setText(AlumnusRecord::Employer, pick(kEmployers));
            a.setText(AlumnusRecord::Position, pick(kPositions));
        }
        a.setText(AlumnusRecord::Sex, man ? QStringLiteral("M") : QStringLiteral("F"));
        a.setText(AlumnusRecord::MatchingGift, r % 9 == 0 ? QStringLiteral("Y") : QStringLiteral("N"));
        a.setText(AlumnusRecord::Status, r % 29 == 0 ? QStringLiteral("D") : r % 31 == 0 ? QStringLiteral("Bd") : QString());
        // Giving history: a running total of the early years and the last three years apart.
        if (g.bounded(3) != 0) {
            // The early total may be zero, from 0 to 79 steps of 2500 cents; a later year is
            // either left out or at least one step.
            a.setText(AlumnusRecord::GivingEarlier, amountText(Cents(2500) * g.bounded(80)));
            for (const auto f : {AlumnusRecord::Giving3YearsBack, AlumnusRecord::Giving2YearsBack, AlumnusRecord::Giving1YearBack})
                if (g.bounded(3) != 0)
                    a.setText(f, amountText(Cents(2500) * (1 + g.bounded(20))));
        }
        alumni << s;
    }

    // Married couples among the alumni, cross-referenced both ways; some share one note.
    int couples = 0;
    // The partner is looked for in the next six places, which the loop condition keeps inside the
    // vector. As the step is 13, no alumnus can end up in two couples.
    for (int i = 0; i + 6 < alumni.size(); i += 13) {
        int j = i + 1;
        while (j < i + 6 && alumni[j].record.text(AlumnusRecord::Sex) != u"F")
            ++j;
        SampleAlumnus& he = alumni[i];
        SampleAlumnus& she = alumni[j];
        // The search also stops at i + 6 without having found a woman, so her sex is tested again
        // here along with his.
        if (he.record.text(AlumnusRecord::Sex) != u"M" || she.record.text(AlumnusRecord::Sex) != u"F")
            continue;
        she.last = he.last;
        // She keeps her designation and class year but takes his surname: A61HAEL married to a
        // ROSSITER becomes A61ROEL. If that code is taken, the two stay unmarried.
        const QString sheCode = she.record.code().left(3) + QString(he.last).remove(u' ').left(2) + she.first.left(2);
        if (codes.contains(sheCode))
            continue;
        // The set follows the change, so later couples are checked against the codes now in use.
        codes.remove(she.record.code());
        codes.insert(sheCode);
        const QString maiden = pick(kAlumniLast);
        she.record.setText(AlumnusRecord::Code, sheCode);
        she.record.setText(AlumnusRecord::Name, QStringLiteral("MRS ") + she.first + u' ' + he.last);
        she.record.setText(AlumnusRecord::MaidenOrSpouse, maiden + QStringLiteral(" [") + he.first + u']');
        // The eighth character exists only where the initial was needed to make the code unique;
        // mid() past the end gives an empty string, and the name is then built without one.
        const QString initial = he.record.code().mid(7, 1).trimmed();
        he.record.setText(AlumnusRecord::Name, QStringLiteral("MR ") + he.first + (initial.isEmpty() ? QString() : u' ' + initial) + u' ' + he.last);
        he.record.setText(AlumnusRecord::MaidenOrSpouse, u'[' + she.first + u']');
        // Blank fields are copied too, so an apartment line or zip of her own does not survive
        // beside his address.
        for (const auto f : {AlumnusRecord::Address1, AlumnusRecord::Address2, AlumnusRecord::City, AlumnusRecord::State,
                             AlumnusRecord::Zip, AlumnusRecord::HomeAreaCode, AlumnusRecord::HomePhone})
            she.record.setText(f, he.record.text(f));
        he.spouse = j;
        she.spouse = i;
        // Counts couples actually made, not attempts: the first, fourth, seventh and so on share a
        // note. The text is held by him alone, and she points to it.
        if (couples++ % 3 == 0) {
            he.note = {QStringLiteral("BOTH SERVE ON THE REUNION COMMITTEE FOR THEIR CLASSES."),
                       QStringLiteral("PREFER ONE MAILING TO THE HOUSEHOLD.")};
            she.sharedNote = i;
        }
    }
    // Anyone who shares a note is passed over, since the shared number wins below and a note of
    // their own would be filed with no record pointing to it.
    for (int i = 5; i < alumni.size(); i += 41)
        if (alumni[i].note.isEmpty() && alumni[i].sharedNote < 0)
            alumni[i].note = {QStringLiteral("CALL BEFORE VISITING; HOURS VARY."), QString(),
                              QStringLiteral("ASKED FOR A RECEIPT FOR EVERY GIFT.")};

    // The file is in code order, as pack and sort leaves it; reference numbers follow from it.
    QVector<int> order(alumni.size());
    // Indexes are sorted instead of the alumni themselves, because moving the alumni would break
    // the spouse and sharedNote indexes. This has to follow the marriages, which change codes.
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int x, int y) {
        return compareStored(alumni[x].record.code(), alumni[y].record.code()) < 0;
    });
    // The inverse of order, from index to file number: an order of 2, 0, 1 gives the numbers 2, 3,
    // 1.
    QVector<int> numberOf(alumni.size());
    for (int k = 0; k < order.size(); ++k)
        numberOf[order[k]] = k + 1;

    // Notes, numbered in the order their alumni are filed.
    QVector<AlumniNote> notes;
    // Note number by index of the alumnus, counted from 1; 0 means no note.
    QVector<int> noteOf(alumni.size(), 0);
    for (int k : order) {
        const SampleAlumnus& s = alumni[k];
        if (s.note.isEmpty())
            continue;
        AlumniNote n = AlumniNote::empty();
        // value() gives an empty string past the end, so a couple's two-line note gets an empty
        // third line.
        for (int l = 0; l < 3; ++l)
            n.setLine(l, s.note.value(l));
        n.setAlumnusNo(numberOf[k]);
        n.setCrossRefNo(s.spouse >= 0 ? numberOf[s.spouse] : 0);
        notes << n;
        noteOf[k] = int(notes.size());
    }
    // A separate pass, because a wife may be filed ahead of her husband and his note must have its
    // number before she can take it.
    for (int k = 0; k < alumni.size(); ++k) {
        AlumnusRecord& a = alumni[k].record;
        if (alumni[k].spouse >= 0) {
            a.setText(AlumnusRecord::CrossRefCode, alumni[alumni[k].spouse].record.code());
            a.setCrossRefNo(numberOf[alumni[k].spouse]);
        }
        a.setNoteNo(alumni[k].sharedNote >= 0 ? noteOf[alumni[k].sharedNote] : noteOf[k]);
    }

    // The drive of the alumni year: pledges (a few undisclosed or refused) and payments against
    // some of them, one corrected by a negative amount; the totals agree with the pledge log.
    QVector<GiftLogEntry> pledges, payments;
    PledgeTotals totals{QStringLiteral(" "), QString(), QString(), QStringLiteral(" ")};
    // Goes by place in the file, not by index: numbers 3, 9, 15 and so on, so the logs come out in
    // order of reference number.
    for (int k = 2; k < order.size(); k += 6) {
        AlumnusRecord& a = alumni[order[k]].record;
        const int number = k + 1;
        const int kind = g.bounded(12);
        // Undisclosed and refused pledges draw no amount; the others run from 2500 to 50000 cents
        // in steps of 2500.
        const Cents pledged = Cents(2500) * (1 + (kind > 1 ? g.bounded(20) : 0));
        const QString amount = kind == 0 ? QStringLiteral("?") : kind == 1 ? QStringLiteral("REF") : amountText(pledged);
        a.setText(AlumnusRecord::Pledge, amount);
        // Falls between 5 and 24 October by number, so the log is not in date order: number 15
        // gives the 20th and number 21 the 6th.
        const QString date = GiftLog::dateText(QDate(2026, 10, 5 + number % 20));
        pledges << GiftLogEntry{number, a.code(), a.name(), amount, date};
        // Pledges without an amount are counted apart and add nothing to the entries or the sum.
        if (kind == 0) {
            totals.undisclosed = gift_counters::countOn(totals.undisclosed, 1);
        } else if (kind == 1) {
            totals.refusals = gift_counters::countOn(totals.refusals, 1);
        } else {
            totals.entries = gift_counters::countOn(totals.entries, 1);
            totals.total = gift_counters::sumOn(totals.total, amount);
            if (g.bounded(3) == 0) {
                // Paid in full: the record and the payment log get the same text.
                a.setText(AlumnusRecord::Payment, amount);
                payments << GiftLogEntry{number, a.code(), a.name(), amount, date};
            } else if (number % 4 == 0) {
                // A first instalment: the reminder bills ask for the rest.
                const QString part = amountText(Cents(2500) * (pledged / Cents(5000)) + (pledged < Cents(5000) ? Cents(1000) : Cents(0)));
                a.setText(AlumnusRecord::Payment, part);
                payments << GiftLogEntry{number, a.code(), a.name(), part, date};
            }
        }
    }
    if (!payments.isEmpty()) {
        // A copy, as appending to payments may move its entries and leave a reference dangling.
        const GiftLogEntry first = payments.first();
        AlumnusRecord& a = alumni[order[first.reference - 1]].record;
        const QString date = GiftLog::dateText(QDate(2026, 10, 28));
        // The two entries cancel out, so the payment in the record still agrees with the log and
        // needs no change.
        payments << GiftLogEntry{first.reference, a.code(), a.name(), QStringLiteral("-25"), date};
        payments << GiftLogEntry{first.reference, a.code(), a.name(), QStringLiteral("25"), date};
    }

    // Written only now because the gift pass still changed records. Places count from 1 and must
    // match numberOf, on which the cross-references and notes rely.
    RecordFile file(dir.filePath(AlumnusRecord::fileName(QString(), year)), AlumnusRecord::kLength);
    for (int k = 0; k < order.size(); ++k)
        file.write(k + 1, alumni[order[k]].record.raw());
    RecordFile noteFile(dir.filePath(AlumniNote::fileName(QString(), year)), AlumniNote::kLength);
    for (int n = 0; n < notes.size(); ++n)
        noteFile.write(n + 1, notes[n].raw());

    // The alphabetical index, the cross-reference list and the zip list, built by the utilities'
    // own runs.
    const QString folder = QDir(alumniFolder).path() + u'/';
    // These runs are given just the folder and year, so the files they work from must already be
    // in place.
    AlphaListBuild(folder, year).run();
    CrossReferences(folder, year).run();
    ZipListBuild zips(folder, year);
    zips.listNoZips = false;
    // A constant date keeps the list from depending on the day the sample is made.
    zips.today = QDate(2026, 10, 30);
    zips.run();

    for (const auto& [kind, list] : {std::pair{GiftLog::Pledges, pledges}, std::pair{GiftLog::Payments, payments}}) {
        const QString path = dir.filePath(GiftLog::fileName(kind, QString(), year));
        // The log is appended to, so an old one left in place would have its entries doubled by a
        // second run.
        QFile::remove(path);
        GiftLog::append(path, list);
    }
    totals.write(dir.filePath(PledgeTotals::fileName(QString(), year)));
}

} // namespace qm::sample
