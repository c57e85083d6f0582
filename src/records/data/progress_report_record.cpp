#include "records/data/progress_report_record.h"
#include "base/file_names.h"

namespace qm {
namespace {
enum : int { FName = 0, FHomeroom = 1, FGrade = 2, FDate = 3, FEntry1 = 4, FAbsences = 52, FTardies = 53 };

RecordLayout buildProgressLayout() {
    QVector<FieldDef> f;
    f.push_back({QStringLiteral("Name"), 0, 30, FieldKind::Text});
    f.push_back({QStringLiteral("Homeroom"), 30, 3, FieldKind::Text});
    f.push_back({QStringLiteral("GradeCode"), 33, 1, FieldKind::Text});
    f.push_back({QStringLiteral("AsOfDate"), 34, 10, FieldKind::Text});
    for (int k = 1; k <= ProgressReportRecord::kSlots; ++k)
        for (int q = 1; q <= ProgressReportRecord::kQuarters; ++q)
            f.push_back({QStringLiteral("Entry_%1_%2").arg(k).arg(q), ProgressReportRecord::entryOffset(k, q),
                         ProgressReportRecord::kEntryWidth, FieldKind::Text});
    f.push_back({QStringLiteral("AbsenceTotal"), 380, 2, FieldKind::Int16});
    f.push_back({QStringLiteral("TardyTotal"), 382, 2, FieldKind::Int16});
    return RecordLayout(ProgressReportRecord::kLength, f);
}

bool validEntry(int k, int q) {
    return k >= 1 && k <= ProgressReportRecord::kSlots && q >= 1 && q <= ProgressReportRecord::kQuarters;
}
int entryField(int k, int q) { return FEntry1 + 4 * (k - 1) + (q - 1); }
} // namespace

QString ProgressEntry::text() const {
    auto one = [](const QString& s) { return s.left(1).leftJustified(1, u' '); };
    return one(Status) + one(AttitudeAttention) + one(ClassParticipation) + one(QuizzesTests) + one(Homework)
        + CommentNo.left(2).leftJustified(2, u' ');
}

ProgressEntry ProgressEntry::fromText(const QString& s) {
    const QString t = s.leftJustified(7, u' ');
    return {t.mid(0, 1), t.mid(1, 1), t.mid(2, 1), t.mid(3, 1), t.mid(4, 1), t.mid(5, 2)};
}

const RecordLayout& ProgressReportRecord::layout() {
    static const RecordLayout l = buildProgressLayout();
    return l;
}

QString ProgressReportRecord::fileName(const QString& dataPath, const QString& yearCode) {
    return DataFileName(dataPath, QStringLiteral("PRREPORT.L"), yearCode);
}

QString ProgressReportRecord::name() const { return m_rec.text(FName); }
void ProgressReportRecord::setName(const QString& v) { m_rec.setText(FName, v); }
QString ProgressReportRecord::homeroom() const { return m_rec.text(FHomeroom); }
void ProgressReportRecord::setHomeroom(const QString& v) { m_rec.setText(FHomeroom, v); }
QString ProgressReportRecord::gradeCode() const { return m_rec.text(FGrade); }
void ProgressReportRecord::setGradeCode(const QString& v) { m_rec.setText(FGrade, v); }
QString ProgressReportRecord::asOfDate() const { return m_rec.text(FDate); }
void ProgressReportRecord::setAsOfDate(const QString& v) { m_rec.setText(FDate, v); }

ProgressEntry ProgressReportRecord::entry(int k, int q) const {
    return validEntry(k, q) ? ProgressEntry::fromText(m_rec.text(entryField(k, q))) : ProgressEntry::fromText(QString());
}

void ProgressReportRecord::setEntry(int k, int q, const ProgressEntry& e) {
    if (validEntry(k, q))
        m_rec.setText(entryField(k, q), e.text());
}

namespace {
// A record whose date was never stamped holds blanks where the totals go: none counted yet.
bool blankPair(const QByteArray& raw, int offset) { return raw.mid(offset, 2) == QByteArrayLiteral("  "); }
} // namespace

int16_t ProgressReportRecord::absenceTotal() const { return blankPair(raw(), 380) ? 0 : m_rec.int16(FAbsences); }
void ProgressReportRecord::setAbsenceTotal(int16_t v) { m_rec.setInt16(FAbsences, v); }
int16_t ProgressReportRecord::tardyTotal() const { return blankPair(raw(), 382) ? 0 : m_rec.int16(FTardies); }
void ProgressReportRecord::setTardyTotal(int16_t v) { m_rec.setInt16(FTardies, v); }

ProgressReportRecord ProgressReportRecord::blankFor(const QString& name, const QString& homeroom, const QString& gradeCode) {
    ProgressReportRecord r;
    r.setName(name);
    r.setHomeroom(homeroom);
    r.setGradeCode(gradeCode);
    r.setAbsenceTotal(0);
    r.setTardyTotal(0);
    return r;
}

} // namespace qm
