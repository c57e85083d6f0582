/*
 * Lays out the student data record from one table of names, widths and captions, and converts the
 * packed enrollment date between its stored, edited and printed forms. Field offsets are running
 * sums over that table, and the Field enum indexes it directly, so table and enum must keep the
 * same order. The day string is edited in memory through setDayCode; lengthen adds blank records
 * to the file itself.
 */
#include "students/data/student_data_record.h"
#include "base/record_file.h"
#include "base/record_update.h"
#include "students/data/report_card_record.h"
#include "base/record_file.h"
#include <QDate>

namespace qm {
namespace {
struct Def {
    const char* name;
    int width;
    const char* caption;
};
// The widths add up to exactly 512, with the day string at offset 322 and the enrollment date at
// 507. A wider field would push every later one along and overrun the record.
constexpr Def kDefs[StudentDataRecord::kFieldCount] = {
    {"StudentName", 30, "Student Name"},      {"Parent1Name", 30, "Parent #1"},
    {"Parent1Address", 30, "#1 Address"},     {"Parent1City", 15, "#1 City"},
    {"Parent1State", 2, "#1 State"},          {"Parent1Zip", 5, "#1 Zip"},
    {"Parent1HomePhone", 10, "#1 Home Phone"}, {"Parent1WorkPhone", 10, "#1 Work Phone"},
    {"DistrictNo", 2, "School District"},     {"Religion", 2, "Religion"},
    {"ParishNo", 2, "Parish"},                {"SocialSecurityNo", 11, "Social Sec. #"},
    {"BirthDate", 8, "Birth Date"},           {"Parent2Name", 30, "Parent #2"},
    {"Parent2Address", 30, "#2 Address"},     {"Parent2City", 15, "#2 City"},
    {"Parent2State", 2, "#2 State"},          {"Parent2Zip", 5, "#2 Zip"},
    {"Parent2HomePhone", 10, "#2 Home Phone"}, {"Parent2WorkPhone", 10, "#2 Work Phone"},
    {"EmergencyContact", 25, "Emerg. Contact"}, {"EmergencyPhone", 10, "Emergency #"},
    {"Class", 2, "Class"},                    {"Sex", 1, "Sex"},
    {"Siblings", 25, "Bro's/Sister's"},       {"DayString", 185, "attendance"},
    {"EnrollmentDate", 5, "Enrollment Date"},
};

RecordLayout buildStudentDataLayout() {
    QVector<FieldDef> f;
    int offset = 0;
    for (const Def& d : kDefs) {
        f.push_back({QLatin1String(d.name), offset, d.width, FieldKind::Text});
        offset += d.width;
    }
    return RecordLayout(StudentDataRecord::kLength, f);
}
} // namespace

const RecordLayout& StudentDataRecord::layout() {
    static const RecordLayout l = buildStudentDataLayout();
    return l;
}

QString StudentDataRecord::fileName(const QString& dataPath, const QString& yearCode) {
    return dataPath + QStringLiteral("SDF.L") + yearCode;
}

QString StudentDataRecord::caption(Field f) { return QLatin1String(kDefs[int(f)].caption); }

// A day outside 1 to 185 reads as blank, the same as a day present.
QChar StudentDataRecord::dayCode(int day) const {
    if (day < 1 || day > kDayCount)
        return u' ';
    return dayString().at(day - 1);
}

// The whole string is read, changed at one place and set again. This touches the record in memory
// only; days outside the range are ignored.
void StudentDataRecord::setDayCode(int day, QChar code) {
    if (day < 1 || day > kDayCount)
        return;
    QString s = dayString();
    s[day - 1] = code;
    setDayString(s);
}

bool StudentDataRecord::isFree() const { return nameIsFree(studentName()); }

int StudentDataRecord::lengthen(RecordFile& file, int toCount, const std::function<bool(int)>& progress) {
    int written = 0;
    const QByteArray blank(kLength, ' ');
    // Starts after the last existing record, so a file already long enough is left alone.
    for (int n = file.count() + 1; n <= toCount; ++n) {
        {
            RecordLock lock(file, n);
            refuseReplacedFile(file); // blanks added to an old copy would be lost
            // Counted again under the lock: another machine may have added record n since the loop
            // began, and its data must not be blanked. The return value can therefore be less than
            // the growth of the file.
            if (file.count() < n) {
                file.write(n, blank);
                ++written;
            }
        }
        if (progress && !progress(written))
            break;
    }
    return written;
}

QString enrollmentToStored(const QString& digits) {
    if (digits.trimmed().isEmpty())
        return QString(5, u' ');
    // Months 10 to 12 shrink to one letter: "091503" becomes "91503" and "100102" becomes "A0102".
    const int month = digits.left(2).toInt();
    QString m;
    if (month >= 1 && month <= 9)
        m = QString::number(month);
    else if (month >= 10 && month <= 12)
        m = QChar(u'A' + (month - 10));
    else
        return QString(5, u' '); // the date box lets no such month through
    return (m + digits.mid(2, 4)).leftJustified(5, u' ', true);
}

QString enrollmentToShown(const QString& stored) {
    // Blanks and an empty text sort below "00" and return here, so at(0) below has a character to
    // read.
    if (QString::compare(stored, QStringLiteral("00"), Qt::CaseSensitive) < 0)
        return {};
    const QChar c = stored.at(0).toUpper();
    QString month;
    if (c >= u'A' && c <= u'C')
        month = QString::number(10 + (c.unicode() - u'A'));
    else
        month = QStringLiteral("0") + c;
    return month + stored.right(4);
}

bool isValidShortDate(const QString& t) {
    if (t.size() != 8 || t.at(2) != u'/' || t.at(5) != u'/')
        return false;
    for (int i : {0, 1, 3, 4, 6, 7})
        if (!t.at(i).isDigit() || t.at(i).unicode() > u'9')
            return false;
    const int m = t.left(2).toInt(), d = t.mid(3, 2).toInt(), yy = t.right(2).toInt();
    // 80 gives 1980 and 79 gives 2079. The full year matters for February 29.
    const int year = yy >= 80 ? 1900 + yy : 2000 + yy;
    return QDate::isValid(year, m, d);
}

QString studentDataGradeName(int v, const QString& schoolLevel) {
    if (v < 0 || v > 15)
        v = 0;
    if (schoolLevel == u"E")
        return gradeName(v, schoolLevel);
    static const char* const high[9] = {"Faculty", "Freshman", "Sophomore", "Junior", "Senior",
                                        "Fifth",   "Sixth",    "Seventh",   "Eighth"};
    // Codes 9 to 15 give an empty name here, where gradeName has an entry for each.
    return v <= 8 ? QLatin1String(high[v]) : QString();
}

QString dateenr(const QString& stored) {
    const QString s = stored.leftJustified(5, u' ');
    const QChar m = s.at(0);
    QString month;
    // "B1503" prints as "11/15/03". Unlike enrollmentToShown, a lower-case letter gives no month.
    if (m >= u'1' && m <= u'9')
        month = u'0' + QString(m);
    else if (m == u'A' || m == u'B' || m == u'C')
        month = QStringLiteral("1") + QChar(u'0' + (m.unicode() - u'A'));
    return month + u'/' + s.mid(1, 2) + u'/' + s.right(2);
}

namespace {
// A last record torn by a write cut short is no student, as in the roster.
const bool registeredStudentDataShape = [] {
    // Registered during static initialisation, under the file's name without its year.
    registerRecordFileShape({QStringLiteral("SDF.L"), false, &StudentDataRecord::layout(), 0, true});
    return true;
}();
} // namespace

} // namespace qm
