#pragma once
// Billing's payment dates: the serial day of a date taken with its two-digit year as written
// (no century), minus 10000, in a signed 16-bit field. Built on the base date family, which
// counts years from 1900; here the year number is simply the two digits, 00 to 99.
#include <QString>
#include <cstdint>

namespace qm {

// Two blanks in the date field of a payment slot: no date (8224 read as a 16-bit integer).
constexpr int16_t kEmptySlotMark = 0x2020;
// The range of packed dates: 01/01/00 and 12/31/99.
constexpr int kFirstPackedDate = -10000;
constexpr int kLastPackedDate = 26524;

// Billing's fndn: the packed date of month m, day d, two-digit year yy.
int packedFndn(int m, int d, int yy);
// fnrn: the packed date of a text "MM/DD/YY" or "MM-DD-YY" (month from characters 1-2, day
// from 4-5, year from the last two, each the number those characters begin with).
int fnrn(const QString& text);
// Billing's fnry and fnrj: the two-digit year and the day of the year of a packed date.
int packedFnry(int packed);
int packedFnrj(int packed);
// Billing's fnro: the packed date as "MM/DD/YY", always two digits each.
QString packedFnro(int packed);
// The after-school screens' fnro: the same, but a year below 10 written as a blank and one
// digit (-8647 gives "09/15/ 3"), which fnrn and the typed-date reading take back.
QString packedFnroBlankYear(int packed);
// fnmm, fndd: the month + 100 and the day of the month + 100 of a packed date.
int fnmm(int packed);
int fndd(int packed);
// fne: "MM/DD/YY" back to six digits MMDDYY.
QString fne(const QString& mmddyy);
// fnp: a 10-character telephone field as "(AAA)BBB-CCCC" when it holds exactly ten characters
// between its blanks; anything else unchanged. fnunp: the ten digits again.
QString fnp(const QString& phone);
QString fnunp(const QString& shown);

// The three characters that end a day's journal name: the last three of the packed date
// written with a leading blank (or its minus sign).
QString journalNamePart(int packed);
// "PAYMENTS." and that part.
QString journalFileName(int packed);

// A date typed the ways the payment cells and the date box accept ("5/1/97", "05-01-97",
// "05/01/1997"): month 1-12 and a day the month has, leap years by the two digits. Gives the
// packed date, or no value: -1 is a valid packed date, so the result says through ok.
int packedDateOfTyped(const QString& text, bool* ok);
// The same date rewritten with two-digit month, day and year and the separator given.
QString normalizedDateText(const QString& text, QChar separator);

} // namespace qm
