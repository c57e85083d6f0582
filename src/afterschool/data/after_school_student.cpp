#include "afterschool/data/after_school_student.h"
#include "base/record_file.h"
#include "base/encoding.h"
#include "base/runtime_numbers.h"
#include <cmath>

namespace qm {
namespace {
struct AfterSchoolFieldDef {
    const char* name;
    int width;
};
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
        if (c.isDigit() && c.unicode() < 128)
            digits += c;
        else if (c == u'.' && !point) {
            point = true;
            digits += c;
        } else
            break;
    }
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

bool AfterSchoolStudent::isFree() const {
    return QString::compare(studentName(), QStringLiteral("@"), Qt::CaseSensitive) < 0;
}

int hoursCharCode(QChar c) { return static_cast<unsigned char>(toStoredChar(c)); }

std::optional<QChar> FNU(const QString& hoursText, int periodsPerHour) {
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

QString FNV(QChar hoursChar, int periodsPerHour) {
    if (hoursChar.isNull() || hoursCharCode(hoursChar) <= 34 || periodsPerHour <= 0)
        return {};
    const QString t = numberText(hoursOf(hoursChar, periodsPerHour), false);
    return t.size() > 4 ? t.right(4) : t;
}

namespace HoursDayFile {
QString relativeName(const QString& yearCode, int day) {
    return QStringLiteral("ASP") + yearCode + QStringLiteral("\\ASPHOURS.") + QString::number(day);
}
QString fileName(const QString& dataPath, const QString& yearCode, int day) {
    return dataPath + relativeName(yearCode, day);
}
} // namespace HoursDayFile

namespace {
const bool registeredAfterSchoolShape = [] {
    registerRecordFileShape({QStringLiteral("ASDF.L"), false, &AfterSchoolStudent::layout()});
    return true;
}();
} // namespace

} // namespace qm
