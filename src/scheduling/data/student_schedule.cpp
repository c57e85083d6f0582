/*
 * Maps one student's 512-byte record onto named fields and reads or writes them through the record
 * base class. The enum values index the fields in the order in which buildScheduleLayout pushes
 * them, so an accessor is no more than an index into that layout. Requests and assignments are
 * addressed by k from 1 to 20; outside that range a read gives an empty text or 0 and a write does
 * nothing. An assignment's text carries section and mark together while the week's grid is a field
 * of its own, so giving up a placement has to change both.
 */
#include "scheduling/data/student_schedule.h"
#include "base/record_file.h"
#include "base/file_names.h"
#include "scheduling/data/scheduler_files.h"

namespace qm {
namespace {
// These are positions in the layout's field list, not byte offsets: request 20 is field 2 + 20 - 1
// = 21, and assignment 1 follows at 22. A field pushed in between moves the later values too.
enum : int { FName = 0, FGrade = 1, FRequest1 = 2, FAssignment1 = 22, FGrid = 42, FHomeroom = 43, FSpare = 44 };

RecordLayout buildScheduleLayout() {
    QVector<FieldDef> f;
    f.push_back({QStringLiteral("Name"), 0, 30, FieldKind::Text});
    f.push_back({QStringLiteral("Grade"), 30, 1, FieldKind::Text});
    for (int k = 1; k <= StudentSchedule::kRequests; ++k)
        f.push_back({QStringLiteral("Request%1").arg(k), 31 + 3 * (k - 1), 3, FieldKind::Number});
    // The requests take 20 * 3 bytes from 31, so assignments begin at 91; 20 * 4 bytes more lead
    // to the grid at 171, and its 120 bytes to the homeroom at 291.
    for (int k = 1; k <= StudentSchedule::kRequests; ++k)
        f.push_back({QStringLiteral("Assignment%1").arg(k), 91 + 4 * (k - 1), 4, FieldKind::Text});
    f.push_back({QStringLiteral("ScheduleGrid"), 171, StudentSchedule::kGridWidth, FieldKind::Text});
    f.push_back({QStringLiteral("Homeroom"), 291, 3, FieldKind::Text});
    f.push_back({QStringLiteral("Spare"), 294, StudentSchedule::kLength - 294, FieldKind::Text});
    return RecordLayout(StudentSchedule::kLength, f);
}

bool validRequest(int k) { return k >= 1 && k <= StudentSchedule::kRequests; }
} // namespace

StudentSchedule::StudentSchedule() : TypedRecord(QByteArray(kLength, '\0')) {}

StudentSchedule StudentSchedule::newStudent() {
    StudentSchedule s;
    s.setName(QString());
    s.setGrade(QString());
    for (int k = 1; k <= kRequests; ++k) {
        s.setRequest(k, QString());
        s.setAssignment(k, QString());
    }
    s.setGrid(ScheduleGrid());
    s.setHomeroom(QString());
    return s;
}

const RecordLayout& StudentSchedule::layout() {
    static const RecordLayout l = buildScheduleLayout();
    return l;
}

QString StudentSchedule::fileName(const QString& dataPath, const QString& yearCode) {
    return DataFileName(dataPath, QStringLiteral("SCHEDULE.L"), yearCode);
}

QString StudentSchedule::name() const { return m_rec.text(FName); }
void StudentSchedule::setName(const QString& v) { m_rec.setText(FName, v); }
QString StudentSchedule::grade() const { return m_rec.text(FGrade); }
void StudentSchedule::setGrade(const QString& v) { m_rec.setText(FGrade, v); }
QString StudentSchedule::homeroom() const { return m_rec.text(FHomeroom); }
void StudentSchedule::setHomeroom(const QString& v) { m_rec.setText(FHomeroom, v); }

QString StudentSchedule::request(int k) const { return validRequest(k) ? m_rec.text(FRequest1 + k - 1) : QString(); }
int StudentSchedule::requestedCourse(int k) const { return validRequest(k) ? leadingNumber(request(k)) : 0; }
void StudentSchedule::setRequest(int k, const QString& v) {
    if (validRequest(k))
        m_rec.setText(FRequest1 + k - 1, v);
}

QString StudentSchedule::assignment(int k) const { return validRequest(k) ? m_rec.text(FAssignment1 + k - 1) : QString(); }
void StudentSchedule::setAssignment(int k, const QString& v) {
    if (validRequest(k))
        m_rec.setText(FAssignment1 + k - 1, v);
}
int StudentSchedule::assignedSection(int k) const { return leadingNumber(assignment(k)); }
// A k out of range gives an empty text, on which back() must not be called.
QChar StudentSchedule::placementMark(int k) const {
    const QString a = assignment(k);
    return a.isEmpty() ? QChar(u' ') : a.back();
}
void StudentSchedule::placeRequest(int k, int sectionId, QChar mark) { setAssignment(k, Assignment::placed(sectionId, mark)); }
Assignment StudentSchedule::assignmentOf(int k) const { return Assignment(assignment(k)); }
void StudentSchedule::setAssignment(int k, const Assignment& a) { setAssignment(k, a.text); }

void StudentSchedule::freeRequest(int k) {
    if (!validRequest(k))
        return;
    setAssignment(k, Assignment());
    ScheduleGrid g = grid();
    // The grid is a copy, so freeing the letter counts only once setGrid has written it back.
    g.freeLetter(requestLetter(k));
    setGrid(g);
}

int StudentSchedule::requestCount() const {
    int n = 0;
    for (int k = 1; k <= kRequests; ++k)
        if (requestedCourse(k) > 0)
            ++n;
    return n;
}

QString StudentSchedule::scheduleGrid() const { return m_rec.text(FGrid); }
void StudentSchedule::setScheduleGrid(const QString& v) { m_rec.setText(FGrid, v); }
ScheduleGrid StudentSchedule::grid() const { return ScheduleGrid(scheduleGrid()); }
void StudentSchedule::setGrid(const ScheduleGrid& g) { setScheduleGrid(g.text()); }

// The comparison is by character code: a blank (32) or a leading digit (48 to 57) sorts below "A"
// (65) as well.
bool StudentSchedule::isFree() const { return QString::compare(name(), QStringLiteral("A"), Qt::CaseSensitive) < 0; }
bool StudentSchedule::isInactive() const { return name().contains(u'@'); }

namespace {
// Runs while the program's statics are set up; layout() builds its own static on first use, so it
// is ready whatever the order.
const bool registeredScheduleShape = [] {
    registerRecordFileShape({QStringLiteral("SCHEDULE.L"), false, &StudentSchedule::layout()});
    return true;
}();
} // namespace

} // namespace qm
