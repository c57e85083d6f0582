/*
 * Gives typed access to one student's progress record: a text heading, the block of entries and
 * two binary totals. The layout lists the entry fields first, in the order in which entryElement
 * numbers them, so a flat element number is also a layout field number and the accessors need no
 * table between the two. Entries can be read and written whole, field by field or as a flat list,
 * and these ways end in the same record bytes. The last function lengthens the file to match the
 * roster, and a static initializer registers the file's shape under its name.
 */
#include "records/data/progress_report_record.h"
#include "base/record_update.h"
#include "base/file_names.h"
#include "base/record_file.h"
#include "base/runtime_numbers.h"
#include "students/data/report_card_record.h"
#include <algorithm>
#include <charconv>
#include <cstring>

namespace qm {
namespace {
// These go on from 288 and must stay in the order in which buildProgressLayout appends the heading
// and the totals, since a field is found by its position in the layout.
enum : int {
    PrName = ProgressReportRecord::kEntryFieldCount,
    PrHomeroom,
    PrGrade,
    PrDate,
    PrAbsences,
    PrTardies,
};

const char* const kProgressEntryFieldNames[ProgressReportRecord::kFieldsPerEntry] = {
    "Status", "AttitudeAttention", "ClassParticipation", "QuizzesTests", "Homework", "CommentNo"};

// "Slot3Q2Homework", written into one buffer: the layout's 288 names are made at every start.
QString progressFieldName(int k, int q, const char* field) {
    // The text is not kept as a terminated string: p marks the end of what is written, and the
    // field name is cut to the room left. Slot 12, quarter 4 and Status give "Slot12Q4Status".
    char buf[64] = "Slot";
    char* p = std::to_chars(buf + 4, buf + 16, k).ptr;
    *p++ = 'Q';
    p = std::to_chars(p, buf + 28, q).ptr;
    const std::size_t n = std::min(std::strlen(field), std::size_t(buf + sizeof buf - p));
    std::memcpy(p, field, n);
    return QString::fromLatin1(buf, qsizetype(p + n - buf));
}

RecordLayout buildProgressLayout() {
    QVector<FieldDef> f;
    f.reserve(ProgressReportRecord::kSlots * ProgressReportRecord::kQuarters * ProgressReportRecord::kFieldsPerEntry + 6);
    // Slot outside, quarter next, field inside: this nesting makes the position of each pushed
    // field equal to entryElement(k, q, i). With another order m_rec.text(e) would read the wrong
    // bytes.
    for (int k = 1; k <= ProgressReportRecord::kSlots; ++k)
        for (int q = 1; q <= ProgressReportRecord::kQuarters; ++q)
            for (int i = 0; i < ProgressReportRecord::kFieldsPerEntry; ++i) {
                const int e = ProgressReportRecord::entryElement(k, q, i);
                f.push_back({progressFieldName(k, q, kProgressEntryFieldNames[i]),
                             ProgressReportRecord::elementOffset(e), ProgressReportRecord::entryFieldWidth(i), FieldKind::Text});
            }
    // The heading fills bytes 0 to 43 (30 + 3 + 1 + 10), the entries bytes 44 to 379 (48 times 7),
    // and the two totals bring the record to 384.
    f.push_back({QStringLiteral("Name"), 0, 30, FieldKind::Text});
    f.push_back({QStringLiteral("Homeroom"), 30, 3, FieldKind::Text});
    f.push_back({QStringLiteral("GradeCode"), 33, 1, FieldKind::Text});
    f.push_back({QStringLiteral("AsOfDate"), 34, 10, FieldKind::Text});
    f.push_back({QStringLiteral("AbsenceTotal"), 380, 2, FieldKind::Int16});
    f.push_back({QStringLiteral("TardyTotal"), 382, 2, FieldKind::Int16});
    return RecordLayout(ProgressReportRecord::kLength, f);
}

// Guards entryElement, which does not check its arguments: slot 1, quarter 5 would give element
// 24, which is slot 2, quarter 1.
bool progressEntryExists(int k, int q) {
    return k >= 1 && k <= ProgressReportRecord::kSlots && q >= 1 && q <= ProgressReportRecord::kQuarters;
}

// A record whose date was never stamped holds blanks where the totals go: none counted yet.
bool progressTotalBlank(const QByteArray& raw, int offset) { return raw.mid(offset, 2) == QByteArrayLiteral("  "); }

// The quarters are added as doubles and narrowed to 16 bits once, after the sum.
int16_t rosterCountSum(const ReportCardRecord& r, bool tardies) {
    double sum = 0;
    for (int q = 1; q <= 4; ++q)
        sum += numericValue(tardies ? r.tardies(q) : r.absences(q));
    return toInt16(sum);
}
} // namespace

// Each part is cut or padded to its stored width, so the result has seven characters even with
// empty fields: Status "P", Homework "2" and CommentNo "5" alone give "P   25 ".
QString ProgressEntry::text() const {
    auto one = [](const QString& s) { return s.left(1).leftJustified(1, u' '); };
    return one(Status) + one(AttitudeAttention) + one(ClassParticipation) + one(QuizzesTests) + one(Homework)
        + CommentNo.left(2).leftJustified(2, u' ');
}

// Padding to seven first makes short or empty text give blanks instead of empty fields. Characters
// past the seventh are ignored.
ProgressEntry ProgressEntry::fromText(const QString& s) {
    const QString t = s.leftJustified(7, u' ');
    return {t.mid(0, 1), t.mid(1, 1), t.mid(2, 1), t.mid(3, 1), t.mid(4, 1), t.mid(5, 2)};
}

const RecordLayout& ProgressReportRecord::layout() {
    // Built at the first call and kept until the program ends, so the pointer passed to the
    // registration below stays good.
    static const RecordLayout l = buildProgressLayout();
    return l;
}

QString ProgressReportRecord::fileName(const QString& dataPath, const QString& yearCode) {
    return DataFileName(dataPath, QStringLiteral("PRREPORT.L"), yearCode);
}

int ProgressReportRecord::recordCount(const RecordFile& file) { return file.count(); }

int ProgressReportRecord::elementOffset(int e) {
    // The field number doubles as the byte offset inside an entry because just the last field is
    // wider than one. Element 58 (slot 3, quarter 2, Homework) is entry 9, field 4: 44 + 63 + 4 =
    // 111.
    const int field = e % kFieldsPerEntry;
    return 44 + kEntryWidth * (e / kFieldsPerEntry) + field;
}

QString ProgressReportRecord::name() const { return m_rec.text(PrName); }
void ProgressReportRecord::setName(const QString& v) { m_rec.setText(PrName, v); }
QString ProgressReportRecord::homeroom() const { return m_rec.text(PrHomeroom); }
void ProgressReportRecord::setHomeroom(const QString& v) { m_rec.setText(PrHomeroom, v); }
QString ProgressReportRecord::gradeCode() const { return m_rec.text(PrGrade); }
void ProgressReportRecord::setGradeCode(const QString& v) { m_rec.setText(PrGrade, v); }
QString ProgressReportRecord::asOfDate() const { return m_rec.text(PrDate); }
void ProgressReportRecord::setAsOfDate(const QString& v) { m_rec.setText(PrDate, v); }

QString ProgressReportRecord::element(int e) const {
    if (e == kNameElement)
        return name();
    return e >= 0 && e < kEntryFieldCount ? m_rec.text(e) : QString();
}

// The name element is ignored along with numbers out of range, so a write through the flat form
// cannot change the heading.
void ProgressReportRecord::setElement(int e, const QString& v) {
    if (e >= 0 && e < kEntryFieldCount)
        m_rec.setText(e, v);
}

ProgressEntry ProgressReportRecord::entry(int k, int q) const {
    if (!progressEntryExists(k, q))
        return ProgressEntry::fromText(QString());
    const int e = entryElement(k, q, 0);
    return {element(e), element(e + 1), element(e + 2), element(e + 3), element(e + 4), element(e + 5)};
}

void ProgressReportRecord::setEntry(int k, int q, const ProgressEntry& v) {
    if (!progressEntryExists(k, q))
        return;
    const int e = entryElement(k, q, 0);
    // The order must be that of the layout's fields within an entry, because the position in this
    // array is added to the element number.
    const QString* parts[kFieldsPerEntry] = {&v.Status, &v.AttitudeAttention, &v.ClassParticipation,
                                            &v.QuizzesTests, &v.Homework, &v.CommentNo};
    for (int i = 0; i < kFieldsPerEntry; ++i)
        setElement(e + i, *parts[i]);
}

// Two blanks taken as an integer would read as 8224 (0x2020), so they are caught first and give 0.
int16_t ProgressReportRecord::absenceTotal() const { return progressTotalBlank(raw(), 380) ? 0 : m_rec.int16(PrAbsences); }
void ProgressReportRecord::setAbsenceTotal(int16_t v) { m_rec.setInt16(PrAbsences, v); }
int16_t ProgressReportRecord::tardyTotal() const { return progressTotalBlank(raw(), 382) ? 0 : m_rec.int16(PrTardies); }
void ProgressReportRecord::setTardyTotal(int16_t v) { m_rec.setInt16(PrTardies, v); }

QStringList ProgressReportRecord::convtozc() const {
    QStringList out;
    out.reserve(kEntryFieldsSize);
    for (int e = 0; e < kEntryFieldCount; ++e)
        out << m_rec.text(e);
    out << name();
    return out;
}

// A shorter list leaves the remaining fields untouched, and the last text of a convtozc list, the
// name, is passed over.
void ProgressReportRecord::setEntryFields(const QStringList& fields) {
    const int n = std::min<int>(int(fields.size()), kEntryFieldCount);
    for (int e = 0; e < n; ++e)
        m_rec.setText(e, fields[e]);
}

void ProgressReportRecord::stampAttendance(const QString& asOf, const ReportCardRecord& roster) {
    setAsOfDate(asOf);
    setAbsenceTotal(rosterCountSum(roster, false));
    setTardyTotal(rosterCountSum(roster, true));
}

ProgressReportRecord ProgressReportRecord::blankFor(const QString& name, const QString& homeroom, const QString& gradeCode) {
    ProgressReportRecord r;
    r.setName(name);
    r.setHomeroom(homeroom);
    r.setGradeCode(gradeCode);
    r.setAbsenceTotal(0);
    r.setTardyTotal(0);
    return r;
}

ProgressReportRecord ProgressReportRecord::blankFor(const ReportCardRecord& roster) {
    return blankFor(roster.name(), roster.homeroom(), roster.gradeCode());
}

int extendProgressFile(RecordFile& progress, const RecordFile& roster) {
    const int r = roster.count();
    int made = 0;
    // With 27 progress records and 30 in the roster, this makes 28, 29 and 30 and returns 3.
    for (int n = progress.count() + 1; n <= r; ++n) {
        // The count is tested again once the lock is held, since the loop's start was read without
        // one. The lock lasts for one record and is released at the end of each pass.
        RecordLock lock(progress, n);
        refuseReplacedFile(progress); // records made in an old copy would be lost
        if (n <= progress.count())
            continue; // another machine made it meanwhile
        progress.write(n, ProgressReportRecord::blankFor(ReportCardRecord(roster.read(n))).raw());
        ++made;
    }
    return made;
}

namespace {
// The variable exists so that its initializer runs the registration during static initialization.
const bool registeredProgressShape = [] {
    registerRecordFileShape({QStringLiteral("PRREPORT.L"), false, &ProgressReportRecord::layout()});
    return true;
}();
} // namespace

} // namespace qm
