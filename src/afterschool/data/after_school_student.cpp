/*
 * Holds the after-school child's text record and the arithmetic of the hours kept in its day
 * string. Each school day is one character whose stored code is 35 plus the periods attended; FNU
 * turns typed hours into such a character, and hoursOf and FNV turn it back. tallyHours adds up a
 * whole string for the totals and the tuition. The functions that convert hours need the same
 * periods-per-hour value, since the stored character does not carry it.
 */
#include "afterschool/data/after_school_student.h"
#include "base/encoding.h"
#include "base/runtime_numbers.h"
#include "students/data/student_data_record.h"
#include <cmath>

namespace qm {
namespace {
struct AfterSchoolFieldDef {
    const char* name;
    int width;
};
// Order and widths define the file format, because the offsets are running sums: DayString starts
// at 322 and the widths add up to 512. Changing a width moves the fields after it and makes
// existing files unreadable.
constexpr AfterSchoolFieldDef kAfterSchoolDefs[AfterSchoolStudent::kFieldCount] = {
    {"StudentName", 30},      {"Parent1Name", 30},      {"Parent1Address", 30},   {"Parent1City", 15},
    {"Parent1State", 2},      {"Parent1Zip", 5},        {"Parent1HomePhone", 10}, {"Parent1WorkPhone", 10},
    {"DistrictNo", 2},        {"Religion", 2},          {"ParishNo", 2},          {"SocialSecurityNo", 11},
    {"BirthDate", 8},         {"Parent2Name", 30},      {"Parent2Address", 30},   {"Parent2City", 15},
    {"Parent2State", 2},      {"Parent2Zip", 5},        {"Parent2HomePhone", 10}, {"Parent2WorkPhone", 10},
    {"EmergencyContact", 25}, {"EmergencyPhone", 10},   {"Class", 2},             {"Sex", 1},
    {"Siblings", 25},         {"DayString", 185},       {"GradeCode", 1},         {"Homeroom", 3},
    {"Reserved", 1},
};

RecordLayout buildAfterSchoolLayout() {
    QVector<FieldDef> f;
    int offset = 0;
    for (const AfterSchoolFieldDef& d : kAfterSchoolDefs) {
        f.push_back({QLatin1String(d.name), offset, d.width, FieldKind::Text});
        offset += d.width;
    }
    return RecordLayout(AfterSchoolStudent::kLength, f);
}

constexpr int kZeroHoursCode = 35;

// The hours typed: leading blanks, then digits with at most one decimal point.
double leadingHours(const QString& text) {
    int i = 0;
    while (i < text.size() && text[i] == u' ')
        ++i;
    QString digits;
    bool point = false;
    for (; i < text.size(); ++i) {
        const QChar c = text[i];
        // isDigit() also accepts digits of other scripts, hence the limit to ASCII.
        if (c.isDigit() && c.unicode() < 128)
            digits += c;
        else if (c == u'.' && !point) {
            point = true;
            digits += c;
        } else
            break;
    }
    // Reading stops at the first other character, so "2.5h" gives 2.5, "1.2.3" gives 1.2 and "-3"
    // gives 0.
    return digits.isEmpty() || digits == u"." ? 0.0 : digits.toDouble();
}
} // namespace

const RecordLayout& AfterSchoolStudent::layout() {
    static const RecordLayout l = buildAfterSchoolLayout();
    return l;
}

QString AfterSchoolStudent::fileName(const QString& dataPath, const QString& yearCode) {
    return dataPath + QStringLiteral("ASDF.L") + yearCode;
}

AfterSchoolStudent AfterSchoolStudent::newChild() {
    AfterSchoolStudent a;
    a.setDayString(QString(kDayCount, QChar(kZeroHoursCode)));
    return a;
}

// Days count from 1. A day out of range reads as a blank, whose code is below 35 and so means no
// hours.
QChar AfterSchoolStudent::dayChar(int day) const {
    if (day < 1 || day > kDayCount)
        return u' ';
    return dayString().at(day - 1);
}

void AfterSchoolStudent::setDayChar(int day, QChar c) {
    if (day < 1 || day > kDayCount)
        return;
    QString s = dayString();
    s[day - 1] = c;
    setDayString(s);
}

// A record is free when its name sorts before "@": an empty name, or one starting with a blank or
// a digit. "Adams" sorts after it and is in use.
bool AfterSchoolStudent::isFree() const {
    return QString::compare(studentName(), QStringLiteral("@"), Qt::CaseSensitive) < 0;
}

// The cast to unsigned keeps codes above 127 from turning negative and being taken for no hours.
int hoursCharCode(QChar c) { return static_cast<unsigned char>(toStoredChar(c)); }

// With 4 periods an hour, "1.5" becomes 6 periods and code 41. Halves round to the even code, so
// 0.125 hours (35.5) gives 36. Codes above 255 do not fit in a byte, so more than 220 periods
// yields nothing; empty text gives code 35, zero hours.
std::optional<QChar> FNU(const QString& hoursText, int periodsPerHour) {
    if (periodsPerHour <= 0)
        return std::nullopt;
    const double v = roundHalfEven(leadingHours(hoursText) * periodsPerHour + kZeroHoursCode);
    if (v > 255)
        return std::nullopt;
    return fromStoredChar(static_cast<unsigned char>(int(v)));
}

double hoursOf(QChar hoursChar, int periodsPerHour) {
    const int code = hoursCharCode(hoursChar);
    if (code < kZeroHoursCode || periodsPerHour <= 0)
        return 0;
    return double(code - kZeroHoursCode) / periodsPerHour;
}

// Codes up to 34 give empty text, while 35 goes on as a real zero. Code 42 at 3 periods an hour
// shows 2.333.
QString FNV(QChar hoursChar, int periodsPerHour) {
    if (hoursChar.isNull() || hoursCharCode(hoursChar) <= 34 || periodsPerHour <= 0)
        return {};
    // Three decimals tell every step of an hour apart for any P up to 500.
    return numberText(std::round(hoursOf(hoursChar, periodsPerHour) * 1000) / 1000, false);
}

// Whole periods are summed, so no rounding builds up over the days. Codes 35, 41, 32 and 39 count
// as 2 days and 10 periods.
HoursTally tallyHours(const QString& dayString) {
    HoursTally t;
    for (int k = 0; k < dayString.size() && k < AfterSchoolStudent::kDayCount; ++k) {
        const int code = hoursCharCode(dayString.at(k));
        if (code > kZeroHoursCode) {
            ++t.days;
            t.periods += code - kZeroHoursCode;
        }
    }
    return t;
}

double ASTT(const QString& dayString, int periodsPerHour) { return tallyHours(dayString).hours(periodsPerHour); }

// Zero stands for an unusable setting, which the conversions above check for before dividing.
int periodsPerHourOf(const QString& item59) {
    const int p = toInt32(numericValue(item59));
    return p > 0 ? p : 0;
}

// Sets five attended days to a row, so seven days give a full row with a line break and a row of
// two without one. Labels are taken by the day's place in the string, so skipped days do not shift
// them.
QString attendedDaysText(const QString& dayString, const QStringList& dayLabels, int periodsPerHour) {
    static const QString bar = QStringLiteral("\u2502 ");
    QString out;
    int days = 0;
    for (int k = 0; k < dayString.size() && k < AfterSchoolStudent::kDayCount; ++k) {
        const QChar c = dayString.at(k);
        if (hoursCharCode(c) <= kZeroHoursCode)
            continue;
        if (days % 5 == 0)
            out += bar;
        ++days;
        out += dayLabels.value(k).left(5).leftJustified(5, u' ') + u':' + FNV(c, periodsPerHour).rightJustified(4, u' ')
               + u' ' + bar;
        if (days % 5 == 0)
            out += u'\n';
    }
    return out;
}

QString attendedDaysSummary(const QString& dayString, int periodsPerHour) {
    const HoursTally t = tallyHours(dayString);
    return QStringLiteral("Days Attended") + numberText(t.days) + QStringLiteral("  Total Hours")
           + numberText(t.hours(periodsPerHour));
}

// The code is a single hexadecimal digit, so "A" stands for 10; anything else gives an empty name.
QString afterSchoolGradeName(const QString& gradeCode, const QString& schoolLevel) {
    const QString c = gradeCode.trimmed();
    bool ok = false;
    const int v = c.size() == 1 ? c.toInt(&ok, 16) : 0;
    return ok ? studentDataGradeName(v, schoolLevel) : QString();
}

} // namespace qm
