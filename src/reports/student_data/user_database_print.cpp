/*
 * Prints a school-defined database in two stages. UserDatabasePrint::use gathers what belongs to
 * one database letter and year: structure, item tables, legend and designed page.
 * PrintUserDatabase then walks the sequence numbers and, within each of them, the student range;
 * it cuts a student's data record into values, tests them against the target and prints either the
 * designed page or the listed items. Both share one item numbering, in which 0 to 2 are built in
 * and the database's own items start at 3.
 */
#include "reports/student_data/user_database_print.h"
#include "base/encoding.h"
#include "base/record_file.h"
#include "base/field_format.h"
#include "base/runtime_numbers.h"
#include "output/output_layer.h"
#include "reports/data/alpha_order_list.h"
#include "reports/report_text.h"
#include "shell/globals.h"
#include "students/data/student_data_record.h"

namespace qm {

UserDatabasePrint UserDatabasePrint::use(const QString& dataPath, QChar letter, const QString& yearCode) {
    ProgramState& s = qep();
    UserDatabasePrint p;
    p.letter = letter;
    s.CurrentFileName = QStringLiteral("SDF-") + letter + QStringLiteral("-FD.L") + yearCode;
    p.structure = UserDatabaseStructure::read(UserDatabaseStructure::fileName(dataPath, letter, yearCode));
    // These three entries come before the structure's own items in all four lists, so structure
    // item 0 is number 3 everywhere; PrintUserDatabase fills its values with the same offset of 3.
    p.descriptions = {QStringLiteral("blank line"), QStringLiteral("Student #"), QStringLiteral("Name")};
    p.sizes = {0, 4, 30};
    p.rows = {0, 0, 0};
    p.columns = {0, 0, 0};
    for (const UserDatabaseItem& i : p.structure.items) {
        p.descriptions << i.description;
        p.sizes << i.size;
        p.rows << i.row;
        p.columns << i.column;
        // Row 3 is the first line of the designed page, so an item on row 9 needs at least 7
        // lines.
        p.designLineCount = std::max(p.designLineCount, i.row - 2);
    }
    const QChar bar(0x2502);
    for (int d = 0; d < p.descriptions.size(); ++d) {
        p.legend += FormatIntegerRight(d, QStringLiteral("##")) + u')' + FormatTextField(p.descriptions[d], QStringLiteral("!@@@@@@@@@@@@@@@"))
                    + u'(' + FormatIntegerRight(p.sizes[d], QStringLiteral("##")) + u')' + bar + u' ';
        // Entry 0 stands alone on the first line; after that the break falls behind 3, 6 and so
        // on, giving three entries to a line.
        if (d % 3 == 0)
            p.legend += QStringLiteral("\r\n");
    }
    s.CurrentFileName = QStringLiteral("SDF") + letter + QStringLiteral(".L") + yearCode;
    p.dataFile = UserDatabaseData::fileName(dataPath, letter, yearCode);
    p.designLines = UserDatabaseReport::read(UserDatabaseReport::fileName(dataPath, letter, yearCode));
    // A line counts only if it sorts above 80 blanks: an empty line or one of 80 blanks does not
    // extend the page, a line with text after some blanks does.
    for (int e = 1; e <= p.designLines.size(); ++e)
        if (QString::compare(p.designLines[e - 1], QString(80, u' '), Qt::CaseSensitive) > 0)
            p.designLineCount = std::max(p.designLineCount, e);
    while (p.designLines.size() < UserDatabaseReport::kLines)
        p.designLines << QString();
    return p;
}

void PrintUserDatabase(UserDatabaseRun& run) {
    ProgramState& s = qep();
    UserDatabasePrint& db = *run.db;
    SetScreenWindowCaption(QStringLiteral("QEP - Student Data - ") + s.ReportCardYearCode.str());
    // Free-form codes: an entry of three blanks or less is empty.
    QList<std::optional<int>> codes;
    int codeCount = 1;
    // codeCount ends as the position of the last filled entry, so gaps before it stay as empty
    // codes and are passed over later. Entries 1 and 4 filled give a codeCount of 4.
    for (int k = 1; k <= 50; ++k) {
        const QString t = run.parameters.value(k - 1);
        if (QString::compare(t, QStringLiteral("   "), Qt::CaseSensitive) <= 0) {
            codes << std::nullopt;
        } else {
            codes << int(numericValue(t));
            codeCount = k;
        }
    }
    bool includeSeq = false;
    int targetItem = toInt16(numericValue(run.targetItemText));
    QString targetText;
    int32_t first = 0, second = 0;
    if (targetItem > 0) {
        targetText = run.targetText;
        first = toInt32(numericValue(run.sequenceStartText));
        second = toInt32(numericValue(run.sequenceEndText));
        includeSeq = run.includeSequenceNumber;
    } else {
        // Without a target item, "!" stands for a match on everything and both sequence ends stay
        // 0, so the outer loop runs once.
        targetText = QStringLiteral("!");
        targetItem = 1;
    }
    RecordFile& file = *run.studentFile;
    const int count = file.count();
    QList<int> order;
    for (int i = 1; i <= count; ++i)
        order << i;
    if (run.alphaOrder) {
        reportStep(1, [&] {
            s.CurrentFileName = QStringLiteral("ALPHADAT.L") + s.ReportCardYearCode.str();
            order = AlphaOrderList::build(
                AlphaOrderList::fileName(s.DataPath, s.ReportCardYearCode.str()), count,
                [&](int n) {
                    QString name = storedCapitals(StudentDataRecord(file.read(n)).studentName());
                    if (QString::compare(name, QStringLiteral("@"), Qt::CaseSensitive) < 0)
                        name = QStringLiteral("zzzzz") + QString(25, u' ');
                    return storedCapitals(name.left(5) + name.mid(3, 3) + numberText(n + 1000));
                },
                run.showPause);
        });
    }
    const int start = toInt16(numericValue(run.range.startText));
    const int end = toInt16(numericValue(run.range.endText));
    // Both ranges may run backwards: 20 to 5 counts down. The loops end on equality with the last
    // value, so the step must point towards it.
    const int dir = end < start ? -1 : 1;
    const int step = second < first ? -1 : 1;
    const int items = db.itemCount();
    QStringList values(items + 3);
    for (int64_t sv = first;; sv += step) {
        const int32_t seq = int32_t(sv);
        if (first + int64_t(second) > 0 && includeSeq) {
            for (const QString& l : {QString(), QString(), numberText(int(seq)).mid(1), QString(), QString(), QString()})
                PrintLine(l);
        }
        for (int i = start;; i += dir) {
            if (s.PrintAborted == -1)
                return;
            if (run.showProgress)
                run.showProgress(i);
            if (i >= 1 && i <= order.size()) {
                const int n = order[i - 1];
                // A return inside this step leaves out the current student only; the loops go on.
                reportStep(i, [&] {
                    values[1] = QString::number(n);
                    values[2] = StudentDataRecord(file.read(n)).studentName();
                    s.CurrentFileName = QStringLiteral("SDF") + db.letter + QStringLiteral(".L") + s.ReportCardYearCode.str();
                    const QStringList cut = UserDatabaseData::cut(
                        UserDatabaseData::readRecord(db.dataFile, n, db.structure.recordLength), db.structure.items);
                    for (int k = 0; k < items; ++k)
                        values[k + 3] = cut[k];
                    if (run.skipInactive && values[2].contains(u'@'))
                        return;
                    const QString v = targetItem < values.size() ? values[targetItem] : QString();
                    // The text test counts only while seq is 0; for another seq the target item
                    // must have exactly that number as its value. With seq 7, a value read as 7
                    // passes and one read as 70 does not.
                    const bool textOk = v.contains(targetText) || targetText == u"!" || seq != 0;
                    const bool seqOk = seq == 0 || numericValue(v) == double(seq);
                    if (!textOk || !seqOk)
                        return;
                    if (run.designed) {
                        PrintLine(values[1] + QStringLiteral(" - ") + values[2]);
                        // The values are written into db.designLines themselves, so each student
                        // overwrites the one before at the same positions.
                        for (int k = 3; k < items + 3; ++k) {
                            const int line = db.rows[k] - 2;
                            if (line < 1 || line > UserDatabaseReport::kLines || db.columns[k] < 1)
                                continue;
                            // A short or missing design line is widened to take the value.
                            QString& l = db.designLines[line - 1];
                            if (l.size() < 80)
                                l = l.leftJustified(80, u' ');
                            // Column 75 with size 10 starts at index 74 and keeps 6 characters on
                            // a line of 80. What stands to the right of the value stays in place
                            // as long as the value fills w characters.
                            const int at = db.columns[k] - 1;
                            const int w = std::min<int>(db.sizes[k], int(l.size()) - at);
                            if (w > 0)
                                l.replace(at, w, values[k].left(w));
                        }
                        for (int e = 1; e <= db.designLineCount; ++e)
                            PrintLine(db.designLines[e - 1]);
                        PrintLine(QString());
                        return;
                    }
                    // A code of 5 prints item 5, -5 prints an empty line before it and 0 prints
                    // just the empty line. Nothing is added after the last code, so the codes
                    // themselves have to provide the line breaks.
                    for (int k = 0; k < codeCount; ++k) {
                        if (!codes[k])
                            continue;
                        const int c = *codes[k];
                        const int item = c < 0 ? -c : c;
                        if (item >= values.size())
                            continue;
                        if (c == 0) {
                            PrintLine(QString());
                            continue;
                        }
                        if (c < 0)
                            PrintLine(QString());
                        if (item == 1)
                            PrintLine(FormatIntegerRight(n, QStringLiteral("#### ")) + u'+');
                        else
                            PrintLine(values[item] + QStringLiteral("  +"));
                    }
                });
            }
            if (i == end)
                break;
        }
        if (seq == second)
            break;
    }
}

} // namespace qm
