/*
 * Charges the minutes students served to their detention entries and works out the new current
 * file, the history lines and a report. applyDetentionAttendance touches no file itself: it groups
 * the rows by student, walks the entries in file order while using up each row's Minutes in place,
 * then settles and reports what is left. SaveDetentionAttendance surrounds it with the file work:
 * lock, read roster and entries, run the pass, commit. The order matters, because a row's Minutes
 * mean minutes served before the pass and unused minutes after it.
 */
#include "detention/data/detention_attendance.h"
#include "base/file_names.h"
#include "base/runtime_numbers.h"
#include "base/text_file.h"
#include "detention/data/detention_entry.h"
#include "detention/data/detention_lock.h"
#include "detention/data/detention_save.h"
#include "students/data/report_card_record.h"
#include <QMap>

namespace qm {

namespace {
int valueOfField(const QString& s) { return toInt32(numericValue(s)); }

// A number with one blank before and one after, as the stored files hold numbers.
QString spacedNumber(int v) { return numberText(v) + u' '; }

// The parsed form serves for arithmetic and for rewriting a charged entry; an untouched entry is
// written back from its raw line instead.
struct ReadEntry {
    int student = 0;
    QString offense;
    int minutes = 0;
    QString text;
    int teacher = 0;
    QString date;
};

ReadEntry readEntryLine(const QString& line) {
    QStringList f = line.split(u',');
    for (QString& s : f)
        s = s.trimmed();
    // Padding to six fields keeps the indexes below in range: "12,A" reads as student 12, offense
    // A, 0 minutes.
    while (f.size() < kEntryFields)
        f << QString();
    return {int(toInt16(numericValue(f[0]))), f[1], int(toInt16(numericValue(f[2]))), f[3],
            int(toInt16(numericValue(f[4]))), f[5]};
}

// The minutes are passed separately because they change as rows are charged: student 12 with 45
// minutes left gives "12,L, 45 ,late, 7 ,01/05/98".
QString owedLine(const ReadEntry& e, int minutes) {
    return QString::number(e.student) + u',' + e.offense + u',' + spacedNumber(minutes) + u',' + e.text + u','
        + spacedNumber(e.teacher) + u',' + e.date;
}

// This text goes back into the row and is read again for the next entry. 45 gives " 45", 120 gives
// "120", and a used-up row gives "0", which charges nothing more.
QString surplusText(int surplus) {
    if (surplus <= 0)
        return QStringLiteral("0");
    return surplus < 100 ? u' ' + QString::number(surplus) : QString::number(surplus);
}

// The fulfilled minutes stay a number apart from the text because a surplus may still be added
// after all entries are done.
struct History {
    QString head; // the six fields
    int fulfilled = 0;
};
} // namespace

QString penaltyPrompt(const QString& name, int student) {
    return name + QStringLiteral("\nstudent # ") + numberText(student) + QStringLiteral("\ndid not come to detention.\nAssign penalty?");
}

DetentionAttendanceOutcome applyDetentionAttendance(const QVector<ServedRow>& rowsIn, const QStringList& entryLines,
                                                    const QString& date, bool penalty, const StudentName& nameOf,
                                                    const PenaltyQuestion& ask) {
    DetentionAttendanceOutcome out;
    out.rows = rowsIn;
    for (ServedRow& r : out.rows) {
        r.StudentNumber = fitField(r.StudentNumber, 3);
        r.Minutes = fitField(r.Minutes, 3);
    }
    // Rows by student number, in row order; a row reading 0 matches nothing.
    QMap<int, QVector<int>> rowsOf;
    for (int i = 0; i < out.rows.size(); ++i) {
        const int s = valueOfField(out.rows[i].StudentNumber);
        if (s != 0)
            rowsOf[s] << i;
    }
    QVector<History> history;
    // -1 marks a row that has no history line; its unused minutes can then appear only in the
    // report.
    QVector<int> lastHistoryOfRow(out.rows.size(), -1);
    int previousUnlisted = 0;
    for (const QString& line : entryLines) {
        // Reading stops at the closing line, which is not copied; one is added after the loop.
        if (line.section(u',', 0, 0).trimmed() == u"end")
            break;
        const ReadEntry e = readEntryLine(line);
        const auto found = rowsOf.constFind(e.student);
        if (found != rowsOf.constEnd()) {
            int remaining = e.minutes;
            bool first = true;
            for (int ri : *found) {
                // The first row is tried even when the entry owes 0, so such an entry moves to
                // history if that row has minutes. Later rows are tried only while something is
                // owed.
                if (!first && remaining <= 0)
                    break;
                first = false;
                ServedRow& row = out.rows[ri];
                const int served = valueOfField(row.Minutes);
                if (served > 0) {
                    // The head shows what was owed before this row. An entry of 60 with rows of 45
                    // and 30 gives one line owing 60 with 45 fulfilled and one owing 15 with 15
                    // fulfilled; the second row keeps " 15" and the entry is not written back.
                    history.push_back({owedLine(e, remaining), std::min(served, std::max(remaining, 0))});
                    lastHistoryOfRow[ri] = int(history.size()) - 1;
                }
                // The surplus has to be taken before remaining is reduced, or the served minutes
                // would count twice.
                const int surplus = served - remaining;
                remaining -= served;
                row.Minutes = surplusText(surplus);
            }
            // An entry nothing was charged to is not the user's change: it stays as it was read.
            if (remaining == e.minutes)
                out.newLines << line;
            else if (remaining > 0)
                out.newLines << owedLine(e, remaining);
            continue;
        }
        const QString name = e.student > 0 && nameOf ? nameOf(e.student) : QString();
        out.newLines << line;
        // Remembering the previous unlisted student means a run of that student's entries raises
        // one question, not one per entry.
        if (e.student <= 0 || e.student == previousUnlisted)
            continue;
        previousUnlisted = e.student;
        if (!penalty || !ask)
            continue;
        const QString answer = ask(penaltyPrompt(name, e.student));
        // An empty answer, as Cancel gives, reads as 0 and adds no penalty.
        const int minutes = valueOfField(answer);
        if (minutes > 0) {
            out.report += u'\n' + numberText(e.student) + QStringLiteral(" - ") + name + QStringLiteral(" - ") + answer;
            // The new entry follows the line that raised the question, as in "12,A,
            // 60,,2,01/05/98". It is not among entryLines, so this pass neither charges it nor
            // asks about it.
            out.newLines << QString::number(e.student) + QStringLiteral(",A, ") + QString::number(minutes)
                    + QStringLiteral(",,2,") + date;
        }
    }
    out.newLines << kDetentionEndLine;

    // What a row served beyond its entries goes with its last history line.
    for (int ri = 0; ri < out.rows.size(); ++ri) {
        // In the example of 45 and 30 against 60, the 15 left over raises the second history line
        // from 15 to 30, the full minutes of that row.
        const int surplus = valueOfField(out.rows[ri].Minutes);
        if (surplus > 0 && lastHistoryOfRow[ri] >= 0)
            history[lastHistoryOfRow[ri]].fulfilled += surplus;
    }
    for (const History& h : history)
        out.oldLines << h.head + u',' + fitField(QString::number(h.fulfilled), 3) + u',' + date;

    for (const ServedRow& r : out.rows) {
        // A row whose student had no entry still holds all its minutes here, so all of them are
        // reported as over.
        const int s = valueOfField(r.StudentNumber);
        if (valueOfField(r.Minutes) <= 0 || s == 0)
            continue;
        const QString name = nameOf ? nameOf(s) : QString();
        out.report += QStringLiteral("\n.....\n") + name + QStringLiteral("\nstudent #") + r.StudentNumber
            + QStringLiteral("\nwent to ") + r.Minutes + QStringLiteral(" minutes over what was due.\n");
    }
    out.report += QStringLiteral("\nOperation Completed.\nCLICK QUIT to EXIT!");
    return out;
}

DetentionAttendanceOutcome SaveDetentionAttendance(const QString& dataPath, const QString& yearCode,
                                                   const QVector<ServedRow>& rows, const QString& date, bool penalty,
                                                   const PenaltyQuestion& ask) {
    const QString current = detentionFileName(dataPath, yearCode);
    const QString old = oldDetentionFileName(dataPath, yearCode);
    // The lock comes before the reads and lasts until the function returns, so the lines replaced
    // are the ones the pass worked from. The penalty questions are therefore asked while it is
    // held.
    DetentionFilesLock lock({{current, detentionShownName(yearCode), true}, {old, oldDetentionShownName(yearCode)}},
                            detentionLockWait());
    const QVector<DetentionRosterEntry> roster = readDetentionRoster(ReportCardRecord::fileName(dataPath, yearCode));
    const StudentName nameOf = [&roster](int s) {
        // Student numbers start at 1 and the roster at index 0, so student 1 is roster[0]; a
        // number outside the roster gives an empty name.
        return s >= 1 && s <= roster.size() ? roster[s - 1].name.trimmed() : QString();
    };
    DetentionAttendanceOutcome out = applyDetentionAttendance(rows, readTextLines(current), date, penalty, nameOf, ask);
    // Nothing is written before this call, so an error raised while reading or asking leaves both
    // files as they were.
    commitDetentionFiles(dataPath, yearCode, out.newLines, out.oldLines);
    return out;
}

} // namespace qm
