/*
 * Records which pairs of courses are requested by the same students and stores the result as one
 * fixed-length row per course. The counting pass fills a square table from the students' request
 * lists, rows() reduces it to X marks, and the two file functions write and read those rows back
 * to back. Course numbers start at 1 throughout.
 */
#include "reports/data/conflict_matrix.h"
#include "base/record_file.h"
#include "base/file_names.h"
#include "base/qep_error.h"
#include <QFile>
#include <QSaveFile>

namespace qm {

ConflictRow::ConflictRow() : TypedRecord(QByteArray(kLength, '\0')) {}

const RecordLayout& ConflictRow::layout() {
    static const RecordLayout l(kLength, {{QStringLiteral("Conflicts"), 0, kColumns, FieldKind::Text},
                                          {QStringLiteral("SectionType"), kColumns, 1, FieldKind::Text}});
    return l;
}

QString ConflictRow::fileName(const QString& dataPath, const QString& yearCode) {
    return DataFileName(dataPath, QStringLiteral("MATRIX.L"), yearCode);
}

ConflictRow ConflictRow::blankRow(QChar sectionType) {
    ConflictRow r;
    r.m_rec.setText(int(Conflicts), QString());
    r.setSectionType(sectionType);
    return r;
}

bool ConflictRow::conflictsWith(int course) const {
    // Course 1 is byte 0 of the row. A course outside the columns counts as no conflict.
    return course >= 1 && course <= kColumns && static_cast<unsigned char>(raw().at(course - 1)) == 'X';
}

void ConflictRow::setConflict(int course) {
    // A course without a column is ignored silently.
    if (course < 1 || course > kColumns)
        return;
    QByteArray b = raw();
    b[course - 1] = 'X';
    setRaw(b);
}

QChar ConflictRow::sectionTypeFor(int sectionCount) {
    // One section gives "S", two or more give "M", and none gives "-".
    return sectionCount == 1 ? u'S' : sectionCount > 1 ? u'M' : u'-';
}

namespace {
// The extra row and column let course numbers serve as indexes unchanged; index 0 stays empty.
constexpr int kSide = ConflictCounts::kMaxCourse + 1;
}

ConflictCounts ConflictCounts::count(int courseCount, const QList<Requests>& students) {
    ConflictCounts c;
    c.m_courses = courseCount;
    c.m_students = int(students.size());
    c.m_raw = QVector<qint32>(kSide * kSide, 0);
    auto cell = [&](int r, int col) -> qint32& { return c.m_raw[r * kSide + col]; };
    // Doubled because at() halves the diagonal.
    cell(1, 1) = 2 * c.m_students;
    for (const Requests& req : students) {
        for (int x = 0; x < 20; ++x) {
            const int rx = req[std::size_t(x)];
            if (rx == 0)
                continue;
            if (rx < 0 || rx > kMaxCourse)
                throw QepError(9, QString(), QStringLiteral("Subscript out of range"));
            // Starting at x visits each pair once, and both mirror cells are raised. A student
            // asking for 3 and 7 adds 1 to (3,7) and (7,3) but 2 to (3,3) and (7,7), where both
            // increments hit one cell.
            for (int y = x; y < 20; ++y) {
                const int ry = req[std::size_t(y)];
                if (ry == 0)
                    continue;
                if (ry < 0 || ry > kMaxCourse)
                    throw QepError(9, QString(), QStringLiteral("Subscript out of range"));
                ++cell(rx, ry);
                ++cell(ry, rx);
            }
        }
    }
    return c;
}

int ConflictCounts::at(int row, int column) const {
    if (row < 1 || row > kMaxCourse || column < 1 || column > kMaxCourse || m_raw.isEmpty())
        return 0;
    const int v = m_raw[row * kSide + column];
    return row == column ? v / 2 : v;
}

int ConflictCounts::lastPrintedColumn() const {
    if (m_courses < 1)
        return 0;
    // Rounds up to whole blocks: one course more than a block holds already brings in all columns
    // of the second, up to the row's limit.
    const int lastBlock = 1 + kBlockColumns * ((m_courses - 1) / kBlockColumns);
    return std::min(lastBlock + kBlockColumns - 1, int(ConflictRow::kColumns));
}

QList<ConflictRow> ConflictCounts::rows(const QVector<QChar>& sectionTypes) const {
    QList<ConflictRow> out;
    const int last = std::min(lastPrintedColumn(), int(kMaxCourse));
    for (int i = 1; i <= m_courses; ++i) {
        ConflictRow r = ConflictRow::blankRow(sectionTypes.value(i - 1, u'-'));
        // Courses past the counted range still get a blank row, so row i always belongs to course
        // i.
        if (i <= kMaxCourse)
            for (int j = 1; j <= last; ++j)
                if (at(i, j) != 0)
                    r.setConflict(j);
        out.push_back(r);
    }
    return out;
}

void writeConflictMatrix(const QString& path, const QList<ConflictRow>& rows) {
    // QSaveFile replaces the old file only at commit, which also reports earlier write errors, so
    // a failed run leaves the previous matrix in place.
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        throw QepError::fromFile(f);
    for (const ConflictRow& r : rows)
        f.write(r.raw());
    if (!f.commit())
        throw QepError::fromFile(f);
}

QList<ConflictRow> readConflictMatrix(const QString& path) {
    QList<ConflictRow> out;
    QFile f(path);
    // A missing file gives an empty list; one that exists but cannot be opened throws.
    if (!f.exists())
        return out;
    if (!f.open(QIODevice::ReadOnly))
        throw QepError::fromFile(f);
    const QByteArray all = f.readAll();
    // An incomplete record at the end is left out.
    for (qsizetype p = 0; p + ConflictRow::kLength <= all.size(); p += ConflictRow::kLength)
        out.push_back(ConflictRow(all.mid(p, ConflictRow::kLength)));
    return out;
}

namespace {
// Runs during static initialisation, so the shape is registered without an explicit call.
const bool registeredMatrixShape = [] {
    registerRecordFileShape({QStringLiteral("MATRIX.L"), false, &ConflictRow::layout()});
    return true;
}();
} // namespace

} // namespace qm
