/*
 * Maps the 512 bytes of a student's roster record to numbered fields and reads or writes them
 * through that numbering. The order in which buildReportCardLayout adds fields is what ties
 * everything together: accessors, merge codes and editor cells all compute an index into it, while
 * the byte offsets follow a different order. Around the record stand helpers that turn grade codes
 * into names, tell free names from used ones, count records and list the whole roster's names.
 */
#include "students/data/report_card_record.h"
#include "base/file_names.h"
#include "base/qep_error.h"
#include "base/record_file.h"
#include "base/runtime_numbers.h"
#include <QFileInfo>

namespace qm {
namespace {
// Offsets are relative to the start of a slot's mark row. They are the running sums of the widths
// below: the two-character field at 21 makes the next one start at 23, and the row ends at 35, the
// stride markRowOffset uses. A changed width must change all three.
constexpr int kMarkOffsets[ReportCardRecord::kMarkFields] = {0, 3, 6, 9, 12, 15, 18, 21, 23, 26, 29, 32};
constexpr int kMarkWidths[ReportCardRecord::kMarkFields] = {3, 3, 3, 3, 3, 3, 3, 2, 3, 3, 3, 3};
const char* const kMarkNames[ReportCardRecord::kMarkFields] = {
    "Q1Grade", "Q1EffortConduct", "Q2Grade", "Q2EffortConduct", "Q3Grade", "Q3EffortConduct",
    "Q4Grade", "Q4EffortConduct", "ClassAverage", "SchoolExam", "RegentsExam", "FinalAverage"};

// The push order fixes the field indexes: 0 to 2 for name, homeroom and grade code, 3 to 6
// absences, 7 to 10 tardies, then 13 fields per slot from index 11. Moving a line here silently
// shifts the accessors and merge codes.
RecordLayout buildReportCardLayout() {
    QVector<FieldDef> f;
    f.push_back({QStringLiteral("Name"), 0, 30, FieldKind::Text});
    f.push_back({QStringLiteral("Homeroom"), 30, 3, FieldKind::Text});
    f.push_back({QStringLiteral("GradeCode"), 292, 1, FieldKind::Text});
    for (int q = 1; q <= 4; ++q)
        f.push_back({QStringLiteral("Absences%1").arg(q), 33 + 2 * (q - 1), 2, FieldKind::Number});
    for (int q = 1; q <= 4; ++q)
        f.push_back({QStringLiteral("Tardies%1").arg(q), 293 + 2 * (q - 1), 2, FieldKind::Number});
    // Rows of odd slots fill bytes 46 to 255 and rows of even slots bytes 302 to 511; the course
    // numbers lie together from 256 to 291. Slot 3, for example, has its course number at 262 and
    // its marks from 81.
    for (int s = 1; s <= ReportCardRecord::kSlots; ++s) {
        f.push_back({QStringLiteral("CourseNo%1").arg(s), ReportCardRecord::courseNoOffset(s), 3, FieldKind::Number});
        const int row = ReportCardRecord::markRowOffset(s);
        for (int m = 0; m < ReportCardRecord::kMarkFields; ++m)
            f.push_back({QStringLiteral("%1_%2").arg(QLatin1String(kMarkNames[m])).arg(s), row + kMarkOffsets[m], kMarkWidths[m],
                         FieldKind::Text});
    }
    // These come after the slots although their bytes lie earlier, so that indexes 0 to 166 stay
    // in step with merge codes R1 to R167.
    f.push_back({QStringLiteral("LockerNo"), 41, 4, FieldKind::Text});
    f.push_back({QStringLiteral("Reserved1"), 45, 1, FieldKind::Text});
    f.push_back({QStringLiteral("Reserved2"), 301, 1, FieldKind::Text});
    return RecordLayout(ReportCardRecord::kLength, f);
}
} // namespace

const RecordLayout& ReportCardRecord::layout() {
    static const RecordLayout l = buildReportCardLayout();
    return l;
}

QString ReportCardRecord::fileName(const QString& dataPath, const QString& yearCode) {
    return dataPath + QStringLiteral("STUDENT.L") + yearCode;
}

int ReportCardRecord::recordCount(qint64 fileLength) {
    // Whole records only: a partial record left by a failed write is not a student.
    if (fileLength <= 0)
        return 0;
    // Division drops the remainder: 1030 bytes are two records.
    return int(fileLength / kLength);
}

int ReportCardRecord::recordCount(const RecordFile& file) {
    if (!file.isOpen())
        return 0;
    return recordCount(QFileInfo(file.path()).size());
}

QString ReportCardRecord::mergeCodeText(int r) const {
    const int f = fieldOfMergeCode(r);
    return f < 0 ? QString() : m_rec.text(f);
}

// Cells and fields hold the same values in a different order. Cell 28 is 13 past the first mark
// cell, so it is mark 1 of slot 2, field 26; cell 159 is the first absence, field 3.
int ReportCardRecord::fieldOfEditorCell(int cell) {
    if (cell < 0 || cell >= kEditorCells)
        return -1;
    if (cell <= 2)
        return cell; // Name, Homeroom, GradeCode
    if (cell <= 14)
        return courseNoField(cell - 2);
    if (cell <= 158) {
        const int k = (cell - 15) / kMarkFields + 1;
        return markField(k, MarkField((cell - 15) % kMarkFields));
    }
    if (cell <= 162)
        return 3 + (cell - 159); // absences
    return 7 + (cell - 163);     // tardies
}

QString ReportCardRecord::name() const { return m_rec.text(0); }
void ReportCardRecord::setName(const QString& v) { m_rec.setText(0, v); }
QString ReportCardRecord::homeroom() const { return m_rec.text(1); }
void ReportCardRecord::setHomeroom(const QString& v) { m_rec.setText(1, v); }
QString ReportCardRecord::gradeCode() const { return m_rec.text(2); }
void ReportCardRecord::setGradeCode(const QString& v) { m_rec.setText(2, v); }
// The quarter is not checked here: quarter 5 would reach field 7, the first tardy count.
QString ReportCardRecord::absences(int q) const { return m_rec.text(2 + q); }
void ReportCardRecord::setAbsences(int q, const QString& v) { m_rec.setText(2 + q, v); }
QString ReportCardRecord::tardies(int q) const { return m_rec.text(6 + q); }
void ReportCardRecord::setTardies(int q, const QString& v) { m_rec.setText(6 + q, v); }
QString ReportCardRecord::lockerNo() const { return m_rec.text(kLockerNoField); }
void ReportCardRecord::setLockerNo(const QString& v) { m_rec.setText(kLockerNoField, v); }

QString ReportCardRecord::courseNo(int slot) const { return m_rec.text(courseNoField(slot)); }
void ReportCardRecord::setCourseNo(int slot, const QString& v) { m_rec.setText(courseNoField(slot), v); }
QString ReportCardRecord::mark(int slot, MarkField f) const { return m_rec.text(markField(slot, f)); }
void ReportCardRecord::setMark(int slot, MarkField f, const QString& v) { m_rec.setText(markField(slot, f), v); }

QStringList ReportCardRecord::markRow(int slot) const {
    QStringList row;
    for (int m = 0; m < kMarkFields; ++m)
        row << mark(slot, MarkField(m));
    return row;
}

// A list shorter than twelve leaves the remaining marks as they were; extra entries are ignored.
void ReportCardRecord::setMarkRow(int slot, const QStringList& marks) {
    for (int m = 0; m < kMarkFields && m < marks.size(); ++m)
        setMark(slot, MarkField(m), marks[m]);
}

// The lowest matching slot wins. The blank test keeps an unused slot from matching, whatever
// number its blanks read as.
int ReportCardRecord::slotOfCourse(int courseNumber) const {
    for (int s = 1; s <= kSlots; ++s)
        if (numericValue(courseNo(s)) == courseNumber && !courseNo(s).trimmed().isEmpty())
            return s;
    return 0;
}

// The comparison goes by character code, so blank names and names starting with a digit are free,
// while one starting with a letter or with "@" is not.
bool nameIsFree(const QString& name) { return QString::compare(name, QStringLiteral("@"), Qt::CaseSensitive) < 0; }

bool ReportCardRecord::isFree() const { return nameIsFree(name()); }
bool ReportCardRecord::isInactive() const { return name().contains(u'@'); }

int gradeValueOf(const QString& code) {
    bool ok = false;
    // Either letter case works: "C" and "c" both give 12. No code at all gives 0, the same value
    // as code "0".
    const int v = code.left(1).toInt(&ok, 16);
    return ok ? v : 0;
}

int ReportCardRecord::gradeValue() const { return gradeValueOf(gradeCode()); }

QString gradeName(int v, const QString& schoolLevel) {
    static const char* const elementary[16] = {"Faculty", "First", "Second", "Third", "Fourth", "Fifth", "Sixth", "Seventh",
                                               "Eighth", "Freshman", "Sophomore", "Junior", "Senior", "Kindergarden",
                                               "Pre-K", "Nursery"};
    static const char* const high[16] = {"Faculty", "Freshman", "Sophomore", "Junior", "Senior", "Fifth", "Sixth", "Seventh",
                                         "Eighth", "ERROR", "ERROR", "ERROR", "ERROR", "Kindergarden", "Pre-K", "Nursery"};
    if (v < 0 || v > 15)
        v = 0;
    return QLatin1String(schoolLevel == u"E" ? elementary[v] : high[v]);
}

namespace {
// A last record torn by a write cut short is no student; the roster before it stays usable.
const bool registeredRosterShape = [] {
    // Registered while static objects are initialised. layout() builds its table on first use, so
    // it is ready even this early.
    registerRecordFileShape({QStringLiteral("STUDENT.L"), false, &ReportCardRecord::layout(), 0, true});
    return true;
}();
} // namespace

QStringList readRosterNames(const QString& storedPath) {
    RecordFile roster;
    try {
        roster.open(openablePath(storedPath), ReportCardRecord::kLength, RecordFile::Mode::ReadOnly);
    } catch (const QepError& e) {
        // A missing file alone counts as an empty roster; other errors go on to the caller.
        if (e.number() == err::FileNotFound)
            return {};
        throw;
    }
    const int count = roster.countAtMost(ReportCardRecord::kMaxRecords);
    QStringList names;
    names.reserve(count);
    // One name is added per record, blank ones included, so that positions keep matching student
    // numbers.
    roster.readEach(count, [&](int, const QByteArray& raw) { names << ReportCardRecord(raw).name().trimmed(); });
    return names;
}

} // namespace qm
