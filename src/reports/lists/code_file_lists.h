#pragma once
// The small code files printed line by line, most with each line's code number in front, so
// the office can see which number stands for which teacher, comment, parish or district.
#include <QString>
#include <optional>

namespace qm {

struct CodeFilePrintout {
    QString caption;  // the screen window's caption, before the year
    QString baseName; // "TEACHERS.L"
    enum Year { CurrentYear, ReportCardYear, BooksYear } year = CurrentYear;
    int numbering = 2; // columns of the line number; 0 prints the lines alone
    bool captionHasYear = true;
};

// The printout of an option code ("DTPT", "PRPE", "PRPP", "PRPI", "BKPD", "SPPC"); none for
// any other code.
std::optional<CodeFilePrintout> codeFilePrintoutOf(const QString& optionCode);

void PrintCodeFile(const CodeFilePrintout& printout);

} // namespace qm
