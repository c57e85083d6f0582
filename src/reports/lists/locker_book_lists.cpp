/*
 * Prints the books year's lockers, alone or joined to their students, and its books as a ruled
 * table. The locker file comes open from the caller, while the roster and the book file are opened
 * here under names that booksYearFile builds from BooksYearCode. A locker's student number is the
 * record number of that student in the roster, which is how the two files are joined.
 */
#include "reports/lists/locker_book_lists.h"
#include "base/file_names.h"
#include "base/qep_error.h"
#include "base/record_file.h"
#include "base/runtime_numbers.h"
#include "books/data/book_record.h"
#include "books/data/locker_record.h"
#include "output/output_layer.h"
#include "reports/report_text.h"
#include "shell/globals.h"
#include "students/data/report_card_record.h"

namespace qm {

namespace {
// Also leaves the bare file name in the shared CurrentFileName, so a call changes program state
// besides returning the path.
QString booksYearFile(const QString& base) {
    ProgramState& s = qep();
    s.CurrentFileName = base + s.BooksYearCode.str();
    return resolveFileName(s.DataPath + s.CurrentFileName);
}

// Pads but does not cut: 5 gives "05", while 100 stays "100".
QString twoDigits(int y) { return QString::number(y).rightJustified(2, u'0'); }
} // namespace

void PrintLockerList(const LockerListOptions& o) {
    ProgramState& s = qep();
    SetScreenWindowCaption(QStringLiteral("QEP - Print Lockers - ") + s.BooksYearCode.str());
    const int first = toInt16(numericValue(o.first));
    const int last = toInt16(numericValue(o.last));
    RecordFile& lockers = *o.lockers;
    if (o.mode == LockerListOptions::LockersOnly) {
        // Locker numbers start at 1, so a lower start is raised. This mode prints every
        // combination and therefore needs neither the header's active set nor the roster.
        for (int k = std::max(first, 1); k <= last; ++k) {
            const LockerRecord l(lockers.read(LockerRecord::recordOfLocker(k)));
            QString line = QString::number(k) + QStringLiteral(" >> ") + l.lockNo() + QStringLiteral(" >-< ") + l.combination(1);
            for (int c = 2; c <= LockerRecord::kCombinations; ++c)
                line += QStringLiteral(" >< ") + l.combination(c);
            PrintLine(line);
        }
        return;
    }
    RecordFile roster(booksYearFile(QStringLiteral("STUDENT.L")), ReportCardRecord::kLength);
    const int students = roster.count();
    // A set outside 1 to 5 names no combination: the lines then end after the lock number.
    const int active = LockerHeader(lockers.read(1)).activeSet();
    for (int k = std::max(first, 1); k <= last; ++k) {
        // Tested between lockers, so a notice already begun is printed whole.
        if (s.PrintAborted == -1)
            return;
        if (o.showProgress)
            o.showProgress(k);
        const LockerRecord l(lockers.read(LockerRecord::recordOfLocker(k)));
        const int n = toInt16(numericValue(l.studentNo()));
        // These blanks remain when the locker has no student or its number lies past the roster's
        // end, and they hold the places of name and homeroom in the line.
        QString name(30, u' '), homeroom(3, u' ');
        if (n > 0 && n <= students) {
            const ReportCardRecord r(roster.read(n));
            name = r.name();
            homeroom = r.homeroom();
        }
        const QString combination = active > 0 ? l.combination(active) : QString();
        if (o.mode == LockerListOptions::StudentsAndLockers) {
            PrintLine(name + QStringLiteral(" - ") + homeroom + QStringLiteral("  > ") + l.lockNo()
                      + (active > 0 ? QStringLiteral(" <> ") + combination : QString()));
        } else {
            PrintLine(QString());
            PrintLine(QString());
            PrintLine(name);
            PrintLine(QStringLiteral("Hr. > ") + homeroom);
            PrintLine(QStringLiteral("Locker > ") + l.lockNo() + (active > 0 ? QStringLiteral("  Combination > ") + combination : QString()));
            PrintLine(QString());
            PrintLine(QString());
        }
    }
}

// Code "98" gives "1998/1999 BOOK LIST" and "5" gives "2005/2006 BOOK LIST".
QString bookListTitle(const QString& booksYearCode) {
    bool ok = false;
    const double v = booksYearCode.trimmed().toDouble(&ok);
    if (!ok)
        throw QepError(13, QString(), QStringLiteral("Type mismatch"));
    const int y = toInt16(v);
    // The years from 80 on are of the 1900s, as everywhere two-digit years are read.
    QString title;
    // 99 needs its own case because 99 + 1 is 100, which the next branch would turn into
    // "1999/19100".
    if (y == 99)
        title = QStringLiteral("1999/2000");
    else if (y >= 80)
        title = QStringLiteral("19") + twoDigits(y) + QStringLiteral("/19") + twoDigits(y + 1);
    else
        title = QStringLiteral("20") + twoDigits(y) + QStringLiteral("/20") + twoDigits(y + 1);
    return title + QStringLiteral(" BOOK LIST");
}

void BKPB() {
    ProgramState& s = qep();
    SetScreenWindowCaption(QStringLiteral("QEP - Books - ") + s.CurrentYearCode.str());
    RecordFile books(booksYearFile(QStringLiteral("BOOK.L")), BookRecord::kLength);
    const int count = books.count();
    for (int i = 0; i < 3; ++i)
        PrintLine(QString());
    PrintLine(CenterIn80(s.item(1)));
    PrintLine(CenterIn80(bookListTitle(s.BooksYearCode.str())));
    PrintLine(QString());
    // Each pair adds n dashes and then its joint, so {4, ┬} becomes four dashes and a ┬.
    const auto rule = [](QChar left, std::initializer_list<std::pair<int, QChar>> parts) {
        QString r(left);
        for (const auto& [n, joint] : parts)
            r += QString(n, u'─') + joint;
        return r;
    };
    PrintLineFixedPitch(rule(u'┌', {{4, u'┬'}, {21, u'┬'}, {36, u'┬'}, {7, u'┬'}, {4, u'┐'}}));
    // A book takes two rows with different columns. The rule between books ends the lower row's
    // bars at columns 23 and 46 with ┴ and starts the next upper row's bar at column 28 with ┬;
    // all three rules are 78 characters wide.
    const QString middle = rule(u'├', {{4, u'┼'}, {16, u'┴'}, {4, u'┬'}, {17, u'┴'}, {18, u'┼'}, {7, u'┼'}, {4, u'┤'}});
    const QString bottom = rule(u'└', {{4, u'┴'}, {16, u'┴'}, {22, u'┴'}, {18, u'┴'}, {7, u'┴'}, {4, u'┘'}});
    for (int b = 1; b <= count; ++b) {
        const BookRecord r(books.read(b));
        // The bars meet the rules only while the fields keep their widths: the subject must fill
        // 18 characters, since 1 + 18 + 2 makes the 21 dashes above it.
        PrintLineFixedPitch(u'│' + rightIn(QString::number(b), 3) + QStringLiteral(" │ ") + r.subject() + QStringLiteral("  │ ") + r.title()
                            + QStringLiteral("  │ ") + r.edition() + QStringLiteral("  │    │"));
        PrintLineFixedPitch(QStringLiteral("│    │ ") + r.catalogReference() + QStringLiteral(" │ ") + r.author() + QStringLiteral(" │ ")
                            + r.publisher() + QStringLiteral(" │ ") + r.price() + QStringLiteral(" │    │"));
        // The last book closes the table; a file without books leaves only the top rule.
        PrintLineFixedPitch(b == count ? bottom : middle);
    }
}

} // namespace qm
