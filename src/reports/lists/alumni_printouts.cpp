/*
 * Prints alumni fund-raising lists, walking each file once and summing on the way. LUPA picks one
 * of two analyses, and both hold the current key and print a group when the next line or record
 * brings a different one. ALPD lists the gift entries and sorts them by their amount text for the
 * totals. A '+' at the end of a printed text keeps the output line open, so several pieces share
 * one line until a text without it, or an empty one, ends that line.
 */
#include "reports/lists/alumni_printouts.h"
#include "alumni/data/alumnus_record.h"
#include "alumni/data/gift_logs.h"
#include "alumni/data/zip_list.h"
#include "base/field_format.h"
#include "base/file_names.h"
#include "base/record_file.h"
#include "base/runtime_numbers.h"
#include "output/output_layer.h"
#include "shell/globals.h"
#include <cmath>

namespace qm {

namespace {
QString alumniFile(const QString& base) {
    ProgramState& s = qep();
    s.CurrentFileName = base + s.AlumniYearCode.str();
    return resolveFileName(s.AlumniPath + s.CurrentFileName);
}

// One ZIP group of the analysis: 20 columns, four to a line.
void printZipGroup(const QString& key, int count, int& group, bool& open) {
    // The key takes 5 columns, the colon and blank 2, the count 6 and the filler 7, which makes
    // the 20; the closing '+' only holds the line open.
    PrintLine(FormatTextField(key, QStringLiteral("!@@@@@")) + QStringLiteral(": ") + FormatIntegerRight(count, QStringLiteral("##,###"))
              + QString(7, u' ') + u'+');
    open = true;
    if (++group == 4) {
        PrintLine(QString());
        group = 0;
        open = false;
    }
    // NOZIP stands on a line of its own; the count goes on, so the next line holds three.
    if (key == ZipList::kNoZip && open) {
        PrintLine(QString());
        open = false;
    }
}

// A sum of cents under a money picture, right-aligned in its width; zero is "0", as the shared
// formatters print it.
QString moneyRight(qint64 cents, const QString& picture) {
    if (cents == 0)
        return QStringLiteral("0").rightJustified(picture.size(), u' ');
    // Padding does not cut, so an amount wider than the picture is printed whole. 123456 cents go
    // to the formatter as 1234.56.
    return FormatNumberPicture(double(cents) / 100.0, picture).rightJustified(picture.size(), u' ');
}

void zipAnalysis() {
    SetScreenWindowCaption(QStringLiteral("QEP - Print Zip Code Range - ") + qep().AlumniYearCode.str());
    const ZipList list = ZipList::read(alumniFile(QStringLiteral("ZIPS.L")));
    // The walk starts on the NOZIP key with a count of 0, so that group is printed first even when
    // the list has no line for it.
    QString key = ZipList::kNoZip;
    int count = 0, group = 0;
    bool open = false;
    // A line is its key followed by entries of fixed width, so its length gives the count. One ZIP
    // may run over several lines: 10 entries on one and 4 on the next add up to 14.
    const auto entriesOf = [](const QString& l) { return int((l.size() - ZipList::kKeyWidth) / ZipList::kEntryWidth); };
    for (const QString& line : list.lines) {
        if (line.left(ZipList::kKeyWidth) == key) {
            count += entriesOf(line);
            continue;
        }
        // The mark is a heading inside the list and not a ZIP, so no count is printed for it. The
        // empty PrintLine ends a line that is still open, and group 0 gives the groups after the
        // heading a full line of four.
        if (key == ZipList::kThreeDigitMark) {
            PrintLine(QString());
            open = false;
            group = 0;
            PrintLine(QStringLiteral("ZIP - 3's"));
        } else {
            printZipGroup(key, count, group, open);
        }
        key = line.left(ZipList::kKeyWidth);
        count = entriesOf(line);
        if (qep().PrintAborted == -1)
            break;
    }
    // The last group has no later key to set off its printing, so it is printed here, unless the
    // run was aborted or the list ends on the mark.
    if (qep().PrintAborted != -1 && key != ZipList::kThreeDigitMark)
        printZipGroup(key, count, group, open);
    if (open)
        PrintLine(QString());
}

void codeRangeAnalysis() {
    SetScreenWindowCaption(QStringLiteral("QEP - Print Code Range - ") + qep().AlumniYearCode.str());
    RecordFile alumni(alumniFile(QStringLiteral("ALUMNI.L")), AlumnusRecord::kLength, RecordFile::Mode::ReadOnly);
    const int count = alumni.count();
    const QString number = QStringLiteral("######");
    QString key(3, u' ');
    int group = 0;
    for (int r = 1; r <= count; ++r) {
        if (qep().PrintAborted == -1)
            return;
        const QString k = AlumnusRecord(alumni.read(r)).code().left(3);
        // Only neighbouring records are compared, so one range per key relies on the file being in
        // code order.
        if (k == key)
            continue;
        key = k;
        // A new key closes the range before it at r - 1, and the first record has none to close.
        // If records 1 to 40 begin with ABC and 41 with ABD, ABC is shown as 1 to 40 and ABD opens
        // at 41.
        if (r > 1) {
            PrintLineFixedPitch(FormatIntegerRight(r - 1, number) + QStringLiteral(" ║+"));
            if (++group == 4) {
                PrintLine(QString());
                group = 0;
            }
        }
        PrintLineFixedPitch(FormatTextField(key, QStringLiteral("!@@@")) + u':' + FormatIntegerRight(r, number) + QStringLiteral("<>+"));
    }
    // No further key follows the last range, so it is closed at the last record.
    PrintLineFixedPitch(FormatIntegerRight(count, number) + QStringLiteral(" ║"));
}
} // namespace

void ALPD(const AlumniPaymentsOptions& o) {
    SetScreenWindowCaption(QStringLiteral("QEP - Print Daily payments/pledges - ") + qep().AlumniYearCode.str());
    const GiftLog::Kind kind = o.pledges ? GiftLog::Pledges : GiftLog::Payments;
    const QString path = alumniFile(GiftLog::baseName(kind));
    PrintLine(o.pledges ? QStringLiteral("PLEDGES") : QStringLiteral("PAYMENTS"));
    const QVector<GiftLogEntry> entries = GiftLog::read(path);
    PrintLine(QString(33, u' ') + o.today.toString(QStringLiteral("MM-dd-yyyy")));
    PrintLine(QString());
    int count = 0, refused = 0, undisclosed = 0;
    qint64 cents = 0; // money is summed in whole cents, so the total never drifts
    const QString reference = QStringLiteral("##,###");
    const QString code8 = QStringLiteral("!@@@@@@@@");
    const QString name30 = QStringLiteral("!") + QString(30, u'@');
    for (const GiftLogEntry& e : entries) {
        ++count;
        const double amount = numericValue(e.amount);
        // A nonzero number is money and goes into the sum. Any other amount is printed as its own
        // text, and there "?" and "REF" are counted apart.
        if (amount != 0) {
            PrintLine(QStringLiteral("     ") + FormatIntegerRight(e.reference, reference) + QStringLiteral(" +"));
            PrintLine(u' ' + FormatTextField(e.code, code8) + u' ' + FormatTextField(e.name, name30) + u' '
                      + FormatSingleRight(float(amount), QStringLiteral("##,###.00")) + QStringLiteral(" +"));
            PrintLine(e.date);
            // 19.99 * 100 comes out just below 1999 in a double, so cutting off the fraction would
            // lose a cent; rounding gives 1999.
            cents += std::llround(amount * 100);
        } else {
            PrintLine(QStringLiteral("     ") + FormatIntegerRight(e.reference, reference) + QStringLiteral("  ") + FormatTextField(e.code, code8)
                      + u' ' + FormatTextField(e.name, name30) + u' ' + FormatTextField(e.amount, QStringLiteral("!@@@@@@@@@")) + u' ' + e.date);
            const QString t = e.amount.trimmed();
            if (t == u"?")
                ++undisclosed;
            else if (t == u"REF")
                ++refused;
        }
    }
    PrintLine(QString(77, u'_'));
    const QString small = QStringLiteral("#,###");
    // Givers are what remains after the other two counts: 10 entries with 2 refused and 1
    // undisclosed leave 7.
    PrintLine(QStringLiteral("Totals: ") + FormatIntegerRight(count, small) + QStringLiteral(" entries ") + FormatIntegerRight(refused, small)
              + QStringLiteral(" refused ") + FormatIntegerRight(undisclosed, small) + QStringLiteral(" ?'s ")
              + FormatIntegerRight(count - refused - undisclosed, small) + QStringLiteral(" givers $")
              + moneyRight(cents, QStringLiteral("##,####.00")));
    NewOutputPage();
}

void LUPA(const AlumniAnalysisOptions& o) {
    if (o.byZip)
        zipAnalysis();
    else
        codeRangeAnalysis();
}

} // namespace qm
