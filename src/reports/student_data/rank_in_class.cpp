/*
 * Either ranks a class and stores the result, or lists what an earlier ranking stored, depending
 * on run.action. Ranking takes two passes: the first reads each student's individual record and
 * gathers the averages, the second walks the sorted entries from the top and writes average, rank
 * and class size into the permanent records. The second pass cannot start earlier, because rank
 * and class size depend on all the entries. Plain printing computes nothing and reads the stored
 * fields back.
 */
#include "reports/student_data/rank_in_class.h"
#include "base/qep_error.h"
#include "base/field_format.h"
#include "base/runtime_numbers.h"
#include "output/output_layer.h"
#include "output/print_range.h"
#include "platform/prompts.h"
#include "records/data/permanent_individual_record.h"
#include "records/data/permanent_record.h"
#include "reports/report_text.h"
#include "shell/globals.h"
#include <QList>
#include <algorithm>

namespace qm {

namespace {
// One ranked student between the two passes. The record number is only the place where the student
// was first seen; the code decides whether that record is still the right one.
struct ClassRankEntry {
    int average = 0;
    int record = 0;
    QString code; // names the student's file: finds the student again after a sort elsewhere
};

} // namespace

QString standingText(int n, int width) {
    const QString t = numberText(n);
    // The leading blank is given up only when the text would not fit. leftJustified pads but does
    // not cut, so digits beyond the width are kept.
    return (t.size() > width ? t.trimmed() : t).leftJustified(width, u' ');
}

void PrintRankInClass(const RankInClassRun& run) {
    ProgramState& s = qep();
    SetScreenWindowCaption(QStringLiteral("QEP - Class Rank - ") + s.ReportCardYearCode.str());
    const QString key = ClassYearKey::fromYear(s.item(2), run.classYear);
    PermanentRecordFile file;
    reportStep(1, [&] {
        s.CurrentFileName = key + QStringLiteral("\\PERMREC.") + key;
        file.open(s.DataPath, key, false);
    });
    const int count = file.count();
    // The first of three neighbouring fields: f is the average, f + 1 the rank and f + 2 the class
    // size.
    const int f = run.senior ? PermanentRecord::SeniorAverage : PermanentRecord::JuniorAverage;

    if (run.action != 0) {
        const int requiredYear = run.senior ? 4 : 3;
        QList<ClassRankEntry> entries;
        for (int i = 1; i <= count; ++i) {
            const PermanentRecord r = file.read(i);
            if (r.isFree())
                continue;
            // Indexed by school year 1 to 4; element 0 is unused.
            int years[5] = {0, 0, 0, 0, 0};
            bool counted = true;
            reportStep(2, [&] {
                const QString code = r.code();
                // The file name comes from the stored Code: only a safe one names a file.
                if (!PermanentRecordCode::isUsable(code)) {
                    // With an unusable code there is no file name to show, so the error names the
                    // student and the code instead.
                    s.CurrentFileName = r.name().trimmed() + QStringLiteral(" (") + code.trimmed() + u')';
                    throw QepError(52, s.CurrentFileName, QStringLiteral("Bad file name"));
                }
                s.CurrentFileName = PermanentRecordCode::key(code) + u'\\' + PermanentRecordCode::fileName(code);
                const IndividualRecordFile ir = IndividualRecordFile::read(PermanentRecordCode::storedPath(s.DataPath, code));
                if (ir.lineCount() < 41)
                    throw QepError(62, s.CurrentFileName, QStringLiteral("Input past end of file"));
                for (int y = 1; y <= 4; ++y)
                    years[y] = ir.yearAverage(y);
            });
            // A student without an average for the final year of this ranking is left out and does
            // not add to the class size.
            if (years[requiredYear] == 0)
                counted = false;
            if (!counted)
                continue;
            int sum = 0, n = 0;
            // Earlier years without an average are left out of the mean instead of counting as 0.
            // For a junior with 88, 0 and 91, sum is 179 and n is 2, and the whole-number division
            // gives 89.
            for (int y = 1; y <= requiredYear; ++y)
                if (years[y] > 0) {
                    sum += years[y];
                    ++n;
                }
            entries << ClassRankEntry{sum / n, i, r.code()};
        }
        if (entries.isEmpty()) {
            // Nothing to rank is said, not passed over in silence.
            prompts().message(QStringLiteral("No student of the class of %1 has a %2-year average: run TG first")
                                  .arg(run.classYear.trimmed(), run.senior ? QStringLiteral("senior") : QStringLiteral("junior")),
                              MsgButtons::Ok, MsgIcon::Exclamation, QStringLiteral("QEP"));
            return;
        }
        // Lowest first, equal averages in record order; ranked from the top down.
        std::stable_sort(entries.begin(), entries.end(), [](const ClassRankEntry& a, const ClassRankEntry& b) { return a.average < b.average; });
        const int classSize = int(entries.size());
        // Equal averages share a rank and the next lower one skips the places they took. For 95,
        // 92, 92, 90: the first makes tied 1, 92 raises rank to 2, the second 92 makes tied 2, and
        // 90 gets 2 + 2 = 4.
        int rank = 1, tied = 0;
        int previous = entries.isEmpty() ? 0 : entries.last().average;
        // Walking the ascending list backwards also reverses ties, so of two equal averages the
        // later record is written and printed first.
        for (int i = classSize - 1; i >= 0; --i) {
            const ClassRankEntry& e = entries[i];
            if (e.average == previous) {
                ++tied;
            } else {
                rank += tied;
                tied = 1;
                previous = e.average;
            }
            PermanentRecord stored;
            reportStep(3, [&] {
                s.CurrentFileName = key + QStringLiteral("\\PERMREC.") + key;
                // Under the record's lock, read afresh: only the standing fields change, and only
                // on the student ranked (a name sort on another machine may have moved it).
                const auto standing = [&](PermanentRecord& r) {
                    // Another student's record is left without these standing fields; the code of
                    // the returned record then tells the caller that the place was wrong.
                    if (r.code() != e.code)
                        return false;
                    r.setClassStanding(run.senior, standingText(e.average, 7), standingText(rank, 3), standingText(classSize, 3));
                    return true;
                };
                stored = file.updateLocked(e.record, standing);
                if (stored.code() != e.code) {
                    // One second try at the place where the code is found now. If the student is
                    // gone or has moved again, the ranking stops with an error, after the students
                    // before this one have already been updated.
                    const int now = file.findByCode(e.code);
                    if (now > 0)
                        stored = file.updateLocked(now, standing);
                    if (now < 1 || stored.code() != e.code)
                        throw QepError(err::PathFileAccess, s.CurrentFileName,
                                       QStringLiteral("The class year was changed on another machine while it was ranked: run the ranking again"));
                }
            });
            // Prints the fields of the record that came back from the update, so the list shows
            // the standing in its stored form.
            if (run.action == 2)
                PrintLine(stored.name() + stored.text(f) + QStringLiteral("  ") + stored.text(f + 1) + QStringLiteral("  ")
                          + stored.text(f + 2));
        }
        return;
    }

    PrintLineFixedPitch((run.senior ? QStringLiteral("Senior") : QStringLiteral("Junior")) + QStringLiteral(" year rank "));
    // No sort takes place here: the lines follow the record order of the file.
    if (!run.rankOrder) {
        PrintLineFixedPitch(QStringLiteral("Name                            Average  Rank"));
        for (int i = 1; i <= count; ++i) {
            const PermanentRecord r = file.read(i);
            PrintLineFixedPitch(leftIn(r.name(), 30) + QStringLiteral("  ") + FormatTextField(r.text(f), QStringLiteral("@@@@@@@"))
                                + QStringLiteral("   ") + r.text(f + 1));
        }
        return;
    }
    QStringList keys;
    for (int i = 1; i <= count; ++i) {
        const PermanentRecord r = file.read(i);
        // Adding 1000 gives ranks the same number of digits, so that comparing texts also orders
        // the numbers: rank 5 becomes " 1005" and rank 12 " 1012". The name follows directly and
        // orders students of equal rank; the average after the "*" is only carried along.
        keys << numberText(int(numericValue(r.text(f + 1))) + 1000) + r.name() + u'*' + r.text(f);
    }
    std::stable_sort(keys.begin(), keys.end(), [](const QString& a, const QString& b) { return QString::compare(a, b, Qt::CaseSensitive) < 0; });
    PrintLineFixedPitch(QStringLiteral("Rank  Name                             Average"));
    // Takes the key apart by position: the first five characters less 1000 are the rank, the next
    // 30 the name, and the average starts after the "*". A change to the key's layout must be made
    // here too.
    for (const QString& k : keys)
        PrintLineFixedPitch(FormatIntegerRight(int(numericValue(k.left(5))) - 1000, QStringLiteral("###")) + QStringLiteral("  ")
                            + leftIn(k.mid(5, 30), 30) + QStringLiteral("   ") + leftIn(k.mid(k.indexOf(u'*') + 1), 6));
}

} // namespace qm
