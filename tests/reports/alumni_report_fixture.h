/*
 * Builds ten alumni records in memory and writes them to the test's folder, together with the
 * notes, alphabetical list, zip list and status codes that refer to them. A record is known by its
 * place in the file, counted from 1, and the cross references, notes and both lists use that
 * number. The lists are typed in by hand rather than worked out from the records, so a change to a
 * name, a zip or the order of the records has to be carried into them too. writeAlumniFixture also
 * points the shared program state at these files.
 */
#pragma once
// A small alumni year "26" in the test's own folder: a couple with a shared note (1 and 2), a
// deceased alumnus with a refused pledge (3), a free record (4), an over-paid alumna whose town
// stands in her second address line (5), an alumnus without city or zip (6), an employer
// without a matching gift (7), a name its code does not fit (8) and a widower whose partner
// lies past him (9 and 10). The alpha list and the zip list are written as the utilities
// would.
#include "alumni/data/alpha_list.h"
#include "alumni/data/alumni_note.h"
#include "alumni/data/alumnus_record.h"
#include "base/record_file.h"
#include "shell/globals.h"
#include "test_support.h"
#include <QMap>

namespace qm::test {

using AF = AlumnusRecord::Field;

// Starts from a record full of spaces, so a field not named stays blank. The two numbers are set
// even when they are 0, since otherwise the spaces would remain in their place; 0 means no partner
// or no note.
inline AlumnusRecord alumnusOf(const QMap<AF, QString>& fields, int cross = 0, int note = 0) {
    AlumnusRecord r(QByteArray(AlumnusRecord::kLength, ' '));
    for (auto it = fields.begin(); it != fields.end(); ++it)
        r.setText(it.key(), it.value());
    r.setCrossRefNo(cross);
    r.setNoteNo(note);
    return r;
}

// The order is part of the data: the first record appended is number 1. A record put in between
// would shift the later ones away from their cross references, notes and list entries, so new ones
// belong at the end.
inline QVector<AlumnusRecord> alumniFixtureRecords() {
    QVector<AlumnusRecord> v;
    // The last two arguments are the partner's record number and the note number. Record 1 points
    // to 2 and record 2 back to 1, and both carry note 1. The pledge of 100 has 40 paid.
    v << alumnusOf({{AF::Code, "A71OLMAT"}, {AF::Name, "MS MARY T OLSEN"}, {AF::Address1, "14 MAPLE ST"},
                    {AF::City, "MILLBROOK FALLS"}, {AF::State, "NY"}, {AF::Zip, "129841234"}, {AF::HomeAreaCode, "518"},
                    {AF::HomePhone, "5551234"}, {AF::MaidenOrSpouse, "ASHBURY [PETER]"}, {AF::CrossRefCode, "A70OLPE"},
                    {AF::Sex, "F"}, {AF::MatchingGift, "N"}, {AF::GivingEarlier, "250"}, {AF::Giving1YearBack, "50"},
                    {AF::Pledge, "100"}, {AF::Payment, "40"}},
                   2, 1);
    // The pledge is a question mark, not a number, so a report that adds up pledges meets text
    // here. The same holds for REF in the next record.
    v << alumnusOf({{AF::Code, "A70OLPE"}, {AF::Name, "MR PETER OLSEN"}, {AF::Address1, "14 MAPLE ST"},
                    {AF::City, "MILLBROOK FALLS"}, {AF::State, "NY"}, {AF::Zip, "129841234"}, {AF::WorkAreaCode, "518"},
                    {AF::WorkPhone, "5559876"}, {AF::WorkExtension, "212"}, {AF::Employer, "FIRST RIVER BANK"},
                    {AF::Position, "CLERK"}, {AF::MaidenOrSpouse, "[MARY]"}, {AF::CrossRefCode, "A71OLMAT"}, {AF::Sex, "M"},
                    {AF::MatchingGift, "Y"}, {AF::Pledge, "?"}, {AF::Giving2YearsBack, "75"}},
                   1, 1);
    v << alumnusOf({{AF::Code, "A65BRPEA"}, {AF::Name, "MR PETER A BROWN, JR"}, {AF::Address1, "9 RIVER RD"},
                    {AF::City, "TROY"}, {AF::State, "NY"}, {AF::Zip, "12180"}, {AF::Sex, "M"}, {AF::Status, "D"},
                    {AF::Pledge, "REF"}, {AF::GivingEarlier, "1200"}});
    // The blank record still takes up number 4. Its two numbers are set to 0 as alumnusOf does,
    // because it is built without that function.
    v << AlumnusRecord(QByteArray(AlumnusRecord::kLength, ' '));
    v.last().setCrossRefNo(0);
    v.last().setNoteNo(0);
    // The payment of 300 is 50 more than the pledge. City is left blank, so the town can be found
    // in Address2 alone. The surname has two words, and the code takes its letters DE from the
    // first.
    v << alumnusOf({{AF::Code, "C80DEMA"}, {AF::Name, "MARY DE LUCA"}, {AF::Address1, "3 BIRCH WAY"},
                    {AF::Address2, "SALTMARSH"}, {AF::State, "NY"}, {AF::Zip, "12981"}, {AF::HomeAreaCode, "518"},
                    {AF::HomePhone, "5550000"}, {AF::Sex, "F"}, {AF::Pledge, "250"}, {AF::Payment, "300"}, {AF::Status, "Bd"}});
    v << alumnusOf({{AF::Code, "A90SMJO"}, {AF::Name, "JOHN SMITH"}, {AF::Address1, "GENERAL DELIVERY"}, {AF::Sex, "M"}});
    v << alumnusOf({{AF::Code, "B72DOANB"}, {AF::Name, "MS ANNE B DOYLE"}, {AF::Address1, "88 ORCHARD LN"}, {AF::Address2, "APT 4"},
                    {AF::City, "HARROWGATE"}, {AF::State, "NY"}, {AF::Zip, "12984"}, {AF::Employer, "HARROW MILLS"},
                    {AF::Sex, "F"}, {AF::MatchingGift, "N"}, {AF::Pledge, "1500"}, {AF::Payment, "500"}});
    // The other codes hold the first two letters of the surname and of the first name, such as
    // SMJO for JOHN SMITH. XX does not occur in JANE DOE, and the alpha list below has JANE alone
    // as the key.
    v << alumnusOf({{AF::Code, "A55XXJA"}, {AF::Name, "JANE DOE"}, {AF::Address1, "1 CEDAR CT"}, {AF::City, "BOSTON"},
                    {AF::State, "MA"}, {AF::Zip, "02116"}, {AF::Sex, "F"}, {AF::Payment, "12000"}},
                   0, 2);
    // Record 9 refers forward to 10, so a report that goes through the file in order reaches him
    // before his partner.
    v << alumnusOf({{AF::Code, "A60WHGE"}, {AF::Name, "MR GERALD WHITTAKER"}, {AF::Address1, "5 SUMMIT AVE"}, {AF::City, "ALBANY"},
                    {AF::State, "NY"}, {AF::Zip, "12203"}, {AF::Sex, "M"}, {AF::CrossRefCode, "A61WHRO"}, {AF::Pledge, "75"},
                    {AF::Payment, "75"}},
                   10);
    v << alumnusOf({{AF::Code, "A61WHRO"}, {AF::Name, "MRS ROWENA WHITTAKER"}, {AF::Address1, "5 SUMMIT AVE"}, {AF::City, "ALBANY"},
                    {AF::State, "NY"}, {AF::Zip, "12203"}, {AF::Sex, "F"}, {AF::CrossRefCode, "A60WHGE"}, {AF::Status, "D"},
                    {AF::Pledge, "30"}},
                   9);
    return v;
}

// Writes ALUMNI.L26, ALUMNOTE.L26, ALPHA.L26, ZIPS.L26 and ALUMCODE.L26 in the current folder.
inline void writeAlumniFixture(const Sandbox& sb) {
    ProgramState& s = qep();
    s.AlumniPath = QString();
    s.AlumniYearCode = QStringLiteral("26");
    // Blanks these items, so that nothing from an earlier test remains. Item 9 is among them and
    // gets its value right after, so the loop has to come first.
    for (int n : {9, 49, 50, 54, 66, 67, 68, 69, 70, 71, 72, 73, 75, 77})
        s.setItem(n, QString());
    s.setItem(9, QStringLiteral("26"));
    QByteArray all;
    for (const AlumnusRecord& r : alumniFixtureRecords())
        all += r.raw();
    sb.writeBytes(QStringLiteral("ALUMNI.L26"), all);
    AlumniNote n1 = AlumniNote::empty();
    n1.setLine(0, QStringLiteral("BOTH SERVE ON THE REUNION COMMITTEE."));
    n1.setLine(2, QStringLiteral("ONE MAILING TO THE HOUSEHOLD."));
    n1.setAlumnusNo(1);
    n1.setCrossRefNo(2);
    AlumniNote n2 = AlumniNote::empty();
    n2.setLine(1, QStringLiteral("GIFT FROM HER ESTATE."));
    n2.setAlumnusNo(8);
    sb.writeBytes(QStringLiteral("ALUMNOTE.L26"), n1.raw() + n2.raw());
    QByteArray alpha;
    // The entries stand in alphabetical order of the key, each with its record number. Record 4 is
    // free and has no entry. The two WHITTAKER keys end after 12 characters, just enough to tell
    // GE from RO.
    const QList<QPair<int, QString>> keys{{3, "BROWN PETER"}, {5, "DE LUCA MARY"}, {7, "DOYLE ANNE"},  {8, "JANE"},
                                          {1, "OLSEN MARY"},  {2, "OLSEN PETER"}, {6, "SMITH JOHN"}, {9, "WHITTAKER GE"},
                                          {10, "WHITTAKER RO"}};
    for (const auto& [n, key] : keys)
        alpha += AlphaEntry::make(n, key).raw();
    sb.writeBytes(QStringLiteral("ALPHA.L26"), alpha);
    // The adjacent literals join into one text of CRLF lines, with a date first. A line starts
    // with five characters for the zip, followed by groups of five that end in a four-digit record
    // number: 0211610008 is zip 02116 with record 8. Under ZIP_3 the zip is cut to three digits,
    // so 122** holds records 9 and 10, both of zip 12203.
    sb.writeBytes(QStringLiteral("ZIPS.L26"), "10/30/2026\r\n"
                                              "0211610008\r\n"
                                              "12984100011000210007100061000310005\r\n"
                                              "ZIP_3\r\n"
                                              "122**1000910010\r\n"
                                              "NOZIP10006\r\n");
    QByteArray codes;
    // Writes 26 lines; the first three have a text of their own and the rest say Other.
    for (int k = 1; k <= 26; ++k)
        codes += k == 1 ? "Alumnus or alumna\r\n" : k == 2 ? "Board member\r\n" : k == 3 ? "Current parent\r\n" : "Other\r\n";
    sb.writeBytes(QStringLiteral("ALUMCODE.L26"), codes);
}

} // namespace qm::test
