// The sample school's marks and class lists: every course slot of the roster gets its averages
// (a slot without marks first gets a year of them), and the class lists are built from the
// roster as the class-list screen builds them.
#include "sample/sample.h"
#include "base/file_names.h"
#include "base/record_file.h"
#include "base/runtime_numbers.h"
#include "base/text_file.h"
#include "students/data/averages.h"
#include "students/data/class_lists.h"
#include "students/data/report_card_record.h"
#include <QDir>
#include <algorithm>

namespace qm::sample {

namespace {

// The effort and conduct code letters of the year's comment list (first character of a line).
QStringList effortCodes(const QString& folder, const QString& year) {
    QStringList codes;
    const QString name = folder + QStringLiteral("COMMENTS.L") + year;
    if (fileExists(name))
        for (const QString& line : readTextLines(name))
            if (!line.trimmed().isEmpty() && line[0].isLetter() && !codes.contains(line.left(1)))
                codes << line.left(1);
    return codes;
}

QString letterFor(int mark) {
    if (mark >= 93) return QStringLiteral("A");
    if (mark >= 89) return QStringLiteral("B+");
    if (mark >= 84) return QStringLiteral("B");
    if (mark >= 79) return QStringLiteral("C+");
    if (mark >= 74) return QStringLiteral("C");
    if (mark >= 69) return QStringLiteral("D+");
    if (mark >= 65) return QStringLiteral("D");
    return QStringLiteral("F");
}

// Some courses are marked with letters, the rest with numbers; the course number decides, so a
// course is marked one way for every student.
bool letterCourse(int course) { return course % 5 == 0; }
bool regentsCourse(int course) { return course % 3 == 0; }

int clampMark(int v) { return std::clamp(v, 55, 100); }

bool rowIsBlank(const ReportCardRecord& rec, int slot) {
    for (const QString& m : rec.markRow(slot))
        if (!m.trimmed().isEmpty() && !m.contains(QChar(0)))
            return false;
    return true;
}

// A blank row gets a whole year: four quarters, effort and conduct, exams. A row that already
// has quarter marks keeps them and gets a mid-term exam. Either way the class-average and
// final columns are computed by the sample school's scheme (letter marks: the letter scheme).
void fillMarks(ReportCardRecord& rec, int slot, int course, int ability, QRandomGenerator& rng, const QStringList& ec) {
    using F = ReportCardRecord::MarkField;
    MarkCells cells;
    for (int c = 0; c < 12; ++c)
        cells[c] = marks::fixed(rec.mark(slot, F(c)).replace(QChar(0), u' '), c);
    const bool wholeYear = rowIsBlank(rec, slot);
    const bool letters =
        wholeYear ? letterCourse(course) : !cells[F::Q1Grade].trimmed().isEmpty() && marks::FNV(cells[F::Q1Grade]) == 0;
    const int courseBias = int(rng.bounded(9)) - 4;
    if (wholeYear) {
        for (int q = 0; q < 4; ++q) {
            const int mark = clampMark(ability + courseBias + int(rng.bounded(11)) - 5);
            cells[2 * q] = marks::fixed(letters ? letterFor(mark) : QString::number(mark), 2 * q);
            if (!ec.isEmpty()) {
                QString code = ec[int(rng.bounded(int(ec.size())))];
                if (rng.bounded(3) == 0)
                    code += ec[int(rng.bounded(int(ec.size())))];
                cells[2 * q + 1] = marks::fixed(code, 2 * q + 1);
            }
        }
    }
    const int exam = clampMark(ability + courseBias + int(rng.bounded(13)) - 6);
    AverageRules rules;
    if (letters) {
        if (wholeYear)
            cells[F::SchoolExam] = marks::fixed(letterFor(exam), F::SchoolExam);
        rules.passFailScheme = QStringLiteral("QV");
    } else {
        if (cells[F::ClassAverage].trimmed().isEmpty())
            cells[F::ClassAverage] = marks::fixed(QString::number(clampMark(ability + int(rng.bounded(9)) - 4)), F::ClassAverage);
        if (wholeYear) {
            cells[F::SchoolExam] = marks::fixed(QString::number(exam), F::SchoolExam);
            if (regentsCourse(course))
                cells[F::RegentsExam] = marks::fixed(QString::number(clampMark(exam + int(rng.bounded(7)) - 3)), F::RegentsExam);
        }
        rules.passFailScheme = QStringLiteral("ZW"); // the sample school's scheme (ID item 34)
        rules.examOrAverageLabel = QStringLiteral("MTE");
    }
    computeStudentAverages(cells, 1, rules);
    for (int c = 0; c < 12; ++c)
        rec.setMark(slot, F(c), cells[c]);
}

void markYear(const QString& folder, const QString& year) {
    const QString roster = folder + QStringLiteral("STUDENT.L") + year;
    if (!fileExists(roster))
        return;
    RecordFile f(resolveFileName(roster), ReportCardRecord::kLength);
    const QStringList ec = effortCodes(folder, year);
    QRandomGenerator rng = seeded(0x3106);
    for (int n = 1; n <= f.count(); ++n) {
        ReportCardRecord rec(f.read(n));
        if (rec.isFree() || rec.isInactive())
            continue;
        const int ability = 68 + int(rng.bounded(28));
        bool changed = false;
        for (int s = 1; s <= ReportCardRecord::kSlots; ++s) {
            const int course = toInt16(numericValue(rec.courseNo(s)));
            if (course < 2)
                continue;
            fillMarks(rec, s, course, ability, rng, ec);
            changed = true;
        }
        if (changed)
            f.write(n, rec.raw());
    }
    buildClassLists(folder, year, ClassListOrder::Alphabetic);
}

} // namespace

void writeClassListsAndMarks(const QString& dataFolder) {
    const QString folder = QDir(dataFolder).absolutePath() + u'/';
    for (const QString& year : {kYear1, kYear2})
        markYear(folder, year);
}

} // namespace qm::sample
