/*
 * Prints two reference lists, one for tuition and one for after-school accounts. Each starts with
 * a legend of plan letters held in the code and ends with the billing codes read from a file of
 * the current year. The legend goes out first, so it is printed even when the codes file cannot be
 * read.
 */
#include "reports/lists/payment_code_lists.h"
#include "base/file_names.h"
#include "base/qep_error.h"
#include "billing/data/billing_files.h"
#include "codelists/data/code_list_file.h"
#include "output/output_layer.h"
#include "shell/globals.h"

namespace qm {

namespace {
// The codes file, one line per code: the code, "  - ", its amount (columns 2 to 8), " - " and
// its text. A file that cannot be read ends the list quietly after the fixed lines.
void printBillingCodes(const QString& baseName) {
    ProgramState& s = qep();
    s.CurrentFileName = baseName + s.CurrentYearCode.str();
    QStringList lines;
    try {
        lines = CodeListFile::readLines(resolveFileName(s.BillsPath + s.CurrentFileName));
    } catch (const QepError&) {
        return;
    }
    // A line "A 125.00Late fee" splits into "A", " 125.00" and "Late fee" and prints as "  A  -
    // 125.00 - Late fee". The padding to 7 keeps the second dash at column 16, under the one in
    // the heading "Code - Amount  - Text", when an amount is cut short.
    for (const QString& l : lines)
        PrintLine(QStringLiteral("  ") + l.left(1) + QStringLiteral("  - ") + l.mid(1, 7).leftJustified(7, u' ') + QStringLiteral(" - ")
                  + l.mid(8));
}
} // namespace

void BLPC() {
    SetScreenWindowCaption(QStringLiteral("QEP - Payment Codes"));
    // The labels' defaults hold for this list only; the ID items stay as the school wrote them.
    QString pastYears = qep().item(61);
    QString penalties = qep().item(62);
    // The comparison goes by character codes, so a label of three blanks sorts before "  1" and
    // gets the default, while one that starts with a letter sorts after it and is kept.
    if (QString::compare(pastYears, QStringLiteral("  1"), Qt::CaseSensitive) < 0)
        pastYears = QStringLiteral("past years");
    // Here a label of exactly "  1" is replaced as well, unlike the one for past years.
    if (QString::compare(penalties, QStringLiteral("  1"), Qt::CaseSensitive) <= 0)
        penalties = QStringLiteral("penalties");
    // With both defaults, code N reads "12 payments for T&F + full past years and penalties".
    const QString suffix = pastYears + QStringLiteral(" and ") + penalties;
    const QStringList fixed = {
        QStringLiteral("         Tuition Method of Payment Codes"),
        QString(),
        QStringLiteral("   - NO METHOD OF PAYMENT RECORDED - Full amount due"),
        QStringLiteral(" M - 12 equal payments"),
        QStringLiteral(" N - 12 payments for T&F + full ") + suffix,
        QStringLiteral(" Z - 12 payments for T & credits + full fees, ") + suffix,
        QStringLiteral(" T - 10 equal payments"),
        QStringLiteral(" W - 10 payments for T&F + full ") + suffix,
        QStringLiteral(" X - 10 payments for T & credits + full fees, ") + suffix,
        QStringLiteral(" Y - 10 equal payments for tuition + rest full"),
        QStringLiteral(" Q -  4 equal payments"),
        QStringLiteral(" R -  4 payments for T&F + full ") + suffix,
        QStringLiteral(" L -  4 payments for T & credits + full fees, ") + suffix,
        QStringLiteral(" S -  2 equal payments"),
        QStringLiteral(" V -  2 payments for T&F + full ") + suffix,
        QStringLiteral(" K -  2 payments for T & credits + full fees, ") + suffix,
        QStringLiteral(" A -    full amount due"),
        QStringLiteral(" F -    Fees only/full amount due"),
        QStringLiteral(" U -    Manual entry"),
        QString(),
        QString(),
        QStringLiteral("Code - Amount  - Text"),
        QString(),
    };
    for (const QString& l : fixed)
        PrintLine(l);
    printBillingCodes(billing_files::TuitionCodes);
}

void ASPC() {
    SetScreenWindowCaption(QStringLiteral("QEP - After School Payment Codes"));
    // The letters are a separate set from the tuition list and overlap with it: W is weekly here
    // but 10 payments there, and M is monthly here but 12 equal payments there.
    const QStringList fixed = {
        QStringLiteral(" After School Program Payment Plan Codes"),
        QString(),
        QStringLiteral(" D - Daily"),
        QStringLiteral(" W - Weekly"),
        QStringLiteral(" B - Bi-Weekly"),
        QStringLiteral(" M - Monthly"),
        QStringLiteral(" Q - Quarterly"),
        QStringLiteral(" S - Semi-Annually"),
        QStringLiteral(" A - Annually"),
        QStringLiteral(" U - Manual Entry"),
        QString(),
        QString(),
        QStringLiteral("Code - Amount  - Text"),
        QString(),
    };
    for (const QString& l : fixed)
        PrintLine(l);
    printBillingCodes(billing_files::AfterSchoolCodes);
}

} // namespace qm
