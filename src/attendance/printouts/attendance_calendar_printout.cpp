/*
 * Prints the day-date calendar of the school or the after-school program as four quarters of
 * numbered days, five to a row, then the notes if asked for and the date. The quarter line and the
 * number of date lines are checked before the first PrintLine, so a calendar that fails these
 * checks raises its error with nothing printed. The calendar goes by CurrentYearCode, the notes by
 * ReportCardYearCode.
 */
#include "attendance/printouts/attendance_calendar_printout.h"
#include "base/field_format.h"
#include "base/qep_error.h"
#include "base/runtime_numbers.h"
#include "base/text_file.h"
#include "output/output_layer.h"
#include "platform/prompts.h"
#include "shell/globals.h"
#include "shell/notes_screens.h"
#include <QStringList>

namespace qm {

void ATPD(const CalendarPrintoutOptions& o) {
    ProgramState& g = qep();
    const QString yy = g.CurrentYearCode.str();
    g.CurrentFileName = (o.afterSchool ? QStringLiteral("DAYCDATE.L") : QStringLiteral("DAYDATE.L")) + yy;
    const QString title = o.afterSchool ? QStringLiteral("QEP - After School Day-Date Calendar '") + yy
                                        : QStringLiteral("QEP - Day-Date Calendar '") + yy;
    SetScreenWindowCaption(title);

    const QStringList lines = readTextLines(g.DataPath + g.CurrentFileName);
    std::array<int, 5> ends{};
    const QStringList quarterLine = lines.isEmpty() ? QStringList() : splitInputFields(lines.first());
    // An empty file ends up here too, with no fields at all.
    if (quarterLine.size() < 5)
        throw QepError(err::InputPastEnd, g.CurrentFileName);
    for (int i = 0; i < 5; ++i)
        ends[size_t(i)] = toInt16(numericValue(quarterLine[i]));
    // Handed back before the checks below, so the caller has the ends even when one of them
    // throws.
    if (o.quarterEnds)
        *o.quarterEnds = ends;
    // Days beyond the calendar's 185 have no place in the day table.
    if (ends[4] > 185)
        throw QepError(9, g.CurrentFileName, QStringLiteral("Subscript out of range"));
    // Day d is at lines[d], behind the quarter line, so a last day of 180 needs 181 lines.
    if (ends[4] >= lines.size())
        throw QepError(err::InputPastEnd, g.CurrentFileName);
    // Only the last quarter end is checked above; a day past it, reached through a larger earlier
    // end, gets an empty date here instead of an index past the lines.
    const auto dateOf = [&](int d) { return d >= 1 && d <= ends[4] ? splitInputFields(lines[d]).value(0) : QString(); };

    PrintLine(QString());
    PrintLine(QString());
    PrintLine(QString(o.afterSchool ? 22 : 29, u' ') + title);
    PrintLine(QString());
    for (int q = 1; q <= 4; ++q) {
        PrintLine(QString(35, u' ') + QStringLiteral("Quarter # ") + QString::number(q));
        PrintLine(QString());
        int k = 1;
        // A quarter starts the day after the previous one ends: with ends 0, 45, 90 the second
        // runs from 46 to 90. Equal ends print the heading alone.
        for (int d = ends[size_t(q - 1)] + 1; d <= ends[size_t(q)]; ++d) {
            const QString cell = FormatIntegerRight(d, QStringLiteral("###")) + QStringLiteral(") ") + dateOf(d);
            // k is the place in the row, 1 to 5. The "+" at the end of the text holds the row open
            // for the next cell; the fifth cell goes without it and closes the row.
            if (k % 5 != 0) {
                PrintLineFixedPitch(cell + QStringLiteral("│+"));
                ++k;
            } else {
                PrintLineFixedPitch(cell);
                k = 1;
            }
        }
        // Closes a row left short: 45 days fill nine rows and need nothing, 47 leave k at 3.
        if (k != 1)
            PrintLineFixedPitch(QString());
        PrintLine(QString());
    }

    if (o.includeNotes && !o.afterSchool) {
        g.CurrentFileName = attendanceNotesFileName(g.ReportCardYearCode.str());
        QStringList notes;
        try {
            notes = readTextLines(g.DataPath + g.CurrentFileName);
        } catch (const QepError& e) {
            // A missing notes file only brings a message, and the printout still gets its closing
            // date line.
            if (e.number() != err::FileNotFound && e.number() != err::PathNotFound) {
                // The notes were asked for and cannot be read: say so, and do not call the
                // printout complete.
                FatalOutputError(e);
                return;
            }
            prompts().message(QStringLiteral("There are no Calendar notes, use EN to create them."), MsgButtons::Ok, MsgIcon::None,
                              QStringLiteral("QEP"));
        }
        for (const QString& line : notes)
            for (const QString& item : splitInputFields(line))
                PrintLine(item);
    }
    PrintLine(QString());
    PrintLine(QString());
    PrintLine(QString(65, u' ') + QStringLiteral("as of ") + o.today.toString(QStringLiteral("MM/dd/yyyy")));
}

} // namespace qm
