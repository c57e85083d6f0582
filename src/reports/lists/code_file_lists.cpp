/*
 * Prints a code list file line by line, with or without line numbers. codeFilePrintoutOf turns a
 * report code into a description of the printout, and PrintCodeFile takes the year, caption and
 * numbering from it, so a similar list needs only a further entry in the first function.
 */
#include "reports/lists/code_file_lists.h"
#include "base/file_names.h"
#include "base/runtime_numbers.h"
#include "codelists/data/code_list_file.h"
#include "output/output_layer.h"
#include "reports/report_text.h"
#include "shell/globals.h"

namespace qm {

// A code not in this table gives nullopt, which the caller must test for. The number in an entry
// is the width of the line numbers, 0 for none.
std::optional<CodeFilePrintout> codeFilePrintoutOf(const QString& code) {
    using P = CodeFilePrintout;
    if (code == u"DTPT")
        return P{QStringLiteral("QEP - Teachers "), QStringLiteral("TEACHERS.L"), P::CurrentYear, 2, true};
    if (code == u"PRPE")
        return P{QStringLiteral("QEP - Effort & Conduct "), QStringLiteral("COMMENTS.L"), P::ReportCardYear, 0, true};
    if (code == u"PRPP")
        return P{QStringLiteral("QEP - Parishes "), QStringLiteral("PARISHES.L"), P::ReportCardYear, 2, true};
    if (code == u"PRPI")
        return P{QStringLiteral("QEP - Districts "), QStringLiteral("DISTRICT.L"), P::ReportCardYear, 2, true};
    if (code == u"BKPD")
        return P{QStringLiteral("QEP - Districts "), QStringLiteral("DISTRICT.L"), P::BooksYear, 2, true};
    if (code == u"SPPC")
        return P{QStringLiteral("QEP - Progress Reports Comments"), QStringLiteral("PROGCOMM.L"), P::CurrentYear, 3, false};
    return std::nullopt;
}

void PrintCodeFile(const CodeFilePrintout& p) {
    ProgramState& s = qep();
    const QString year = p.year == CodeFilePrintout::ReportCardYear ? s.ReportCardYearCode.str()
                       : p.year == CodeFilePrintout::BooksYear      ? s.BooksYearCode.str()
                                                                    : s.CurrentYearCode.str();
    // The caption shows the year as a number, while the file name keeps the code's own text.
    SetScreenWindowCaption(p.captionHasYear ? p.caption + numberText(int(toInt16(numericValue(year)))) : p.caption);
    s.CurrentFileName = p.baseName + year;
    const QStringList lines = CodeListFile::readLines(resolveFileName(s.DataPath + s.CurrentFileName));
    int k = 0;
    for (const QString& line : lines) {
        ++k;
        PrintLine(p.numbering > 0 ? rightIn(QString::number(k), p.numbering) + QStringLiteral(") ") + line : line);
    }
}

} // namespace qm
