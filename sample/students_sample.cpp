/*
 * Builds a made-up school population in memory and writes it as two record files, the report card
 * roster and the student data, where the same record number means the same person. The course and
 * homeroom lists are read first from the same folder, so they have to be there before this runs.
 * Families and students are then drawn, with students pointing to families by index, and a last
 * pass turns each into a pair of records. Random draws come from generators started with fixed
 * numbers and are used strictly in sequence, so adding, removing or reordering a draw changes what
 * comes after it.
 */
#include "sample/sample.h"
#include "base/record_file.h"
#include "codelists/data/code_list_file.h"
#include "students/data/report_card_record.h"
#include "students/data/student_data_record.h"
#include <QDir>
#include <algorithm>
#include <QRegularExpression>
#include <QSet>

namespace qm::sample {

namespace {
// Also supplies the first names of mothers and emergency contacts, not just of students.
const char* const kGirls[] = {
    "Abigail", "Adriana", "Alana",  "Amara",   "Beatriz", "Bridget", "Camila",  "Celeste", "Chiara",  "Daphne",
    "Delia",   "Elena",   "Eliza",  "Esme",    "Fiona",   "Gemma",   "Greta",   "Hana",    "Imogen",  "Ines",
    "Iris",    "Jada",    "Johanna", "Kaia",   "Keira",   "Lena",    "Lucia",   "Mabel",   "Maeve",   "Marisol",
    "Mira",    "Nadia",   "Noor",   "Odette",  "Paloma",  "Priya",   "Quinn",   "Rosalind", "Sabine", "Selma",
    "Tamsin",  "Tessa",   "Ursula", "Vera",    "Willa",   "Ximena",  "Yara",    "Zora",
};
const char* const kBoys[] = {
    "Aidan",   "Amos",    "Anselm", "Bastian", "Bram",    "Caspar",  "Cormac",  "Dario",   "Declan",  "Emil",
    "Ezra",    "Felix",   "Gideon", "Hollis",  "Idris",   "Ivo",     "Jasper",  "Joaquin", "Kenji",   "Lachlan",
    "Leander", "Lucan",   "Malik",  "Marek",   "Nico",    "Nolan",   "Orrin",   "Oskar",   "Pascal",  "Quentin",
    "Rafferty", "Rohan",  "Silas",  "Soren",   "Tobin",   "Tomas",   "Ulric",   "Vaughn",  "Wendell", "Wes",
    "Xavier",  "Yusuf",   "Zane",   "Zeke",
};
// The longest surname here has 12 letters and the longest first name 8, so a full name with
// initial takes at most 12 + 2 + 8 + 3 = 25 characters. That leaves room within the 30 of a name
// for the two-character inactive mark.
const char* const kLast[] = {
    "Abernathy", "Achebe",    "Aldana",    "Amberley",  "Arkwright", "Balogun",   "Barrow",    "Beaumont",
    "Bertrand",  "Blackwood", "Brannigan", "Calloway",  "Carrow",    "Castellan", "Chandley",  "Corrigan",
    "Crane",     "Dalloway",  "Delacroix", "Devereux",  "Dorrance",  "Drummond",  "Ellery",    "Esposito",
    "Falconer",  "Farrow",    "Fenwick",   "Ferreira",  "Fitzgerald", "Galloway", "Garnier",   "Goodridge",
    "Greaves",   "Halloran",  "Hargreave", "Hathaway",  "Holloway",  "Ibarra",    "Ishikawa",  "Jardine",
    "Jessup",    "Kavanagh",  "Keating",   "Kilbride",  "Kowalczyk", "Lachance",  "Lamontagne", "Larkin",
    "Lindqvist", "Lorimer",   "MacAllister", "Madsen",  "Mallory",   "Marchetti", "Mayhew",    "McCready",
    "Merriweather", "Montague", "Moreau",  "Mulcahy",   "Nakamura",  "Nightingale", "Novak",   "Oakley",
    "O'Donnell", "Okonjo",    "Ormsby",    "Pallister", "Pellegrino", "Penrose",  "Petrakis",  "Quayle",
    "Quennell",  "Rafferty",  "Ravenscroft", "Redmond", "Rinaldi",   "Rosenthal", "Rutherford", "Saltonstall",
    "Santangelo", "Sayers",   "Selwyn",    "Shackleton", "Sorensen", "Stanhope",  "Sutcliffe", "Tamberlin",
    "Tavares",   "Thackeray", "Thornfield", "Trevino",  "Ulloa",     "Vasquez",   "Vellacott", "Verhoeven",
    "Wakefield", "Wetherby",  "Whitcombe", "Winslow",   "Wolcott",   "Yamamoto",  "Yates",     "Zabala",
    "Zamora",    "Zielinski",
};
const char* const kStreets[] = {
    "Larkspur Ave", "Mill Race Rd", "Orchard Ln", "Birch Hollow Dr", "Quarry St", "Kingfisher Ct",
    "Old Post Rd",  "Willow Bend", "Harbor View Dr", "Cedar Knoll Rd", "Maple Terrace", "Foundry St",
    "Summit Ave",   "Tannery Rd",  "Bluebell Way",  "Church St",
};
const char* const kCities[] = {"Millbrook Falls", "Harrow Valley", "North Tamsin", "Coldwater", "Easton Ridge", "Greyhaven"};
// Repeated entries are the weighting: RC fills 7 of the 14 places, so half the families draw it.
// The last entry is two blanks, a family with no religion given.
const char* const kReligions[] = {"RC", "RC", "RC", "RC", "RC", "RC", "RC", "Lu", "Ep", "Me", "Ba", "Jw", "Or", "  "};

// The attendance codes that fill the sample's day strings, with their weights.
const struct {
    char code;
    // Relative share, not a percentage by definition. The total is summed where the codes are
    // drawn, so a weight can change without touching other code.
    int weight;
} kCodes[] = {{'A', 30}, {'S', 25}, {'T', 15}, {'L', 10}, {'G', 5}, {'I', 4}, {'E', 3}, {'X', 3}, {'R', 2}, {'F', 2}, {'K', 1}};

// Days of the year so far on which attendance was taken.
constexpr int kDaysTaken = 100;

// The array length is deduced from the argument, so only true arrays are accepted, not pointers.
// Each call uses exactly one draw and gives every place in the list the same chance.
template <class T, size_t N>
const T& any(QRandomGenerator& g, const T (&list)[N]) {
    return list[g.bounded(int(N))];
}

struct CourseInfo {
    // Position in the course list counted from 1, which is also what the roster stores in a course
    // slot. Number 1 is the homeroom.
    int number;
    QString subject;
    QChar category; // E M S H R P L, X elective
    // The defaults stand for a course whose schedule text names no grades: it is open to everyone.
    int fromGrade = 9, toGrade = 12;
};

// Full names are compared exactly and families of courses by their beginning, both case-sensitive.
// Whatever matches nothing falls through to elective, so a renamed required course would quietly
// move to the electives.
QChar categoryOf(const QString& s) {
    if (s.startsWith(u"English"))
        return u'E';
    if (s == u"Algebra I" || s == u"Geometry" || s == u"Algebra II" || s == u"Pre-Calculus" || s == u"Calculus")
        return u'M';
    if (s == u"Earth Sci" || s == u"Biology" || s == u"Chemistry" || s == u"Physics")
        return u'S';
    if (s.startsWith(u"Global") || s == u"US History" || s == u"Govt/Econ")
        return u'H';
    if (s.startsWith(u"Religion"))
        return u'R';
    if (s.startsWith(u"Phys Ed"))
        return u'P';
    if (s.startsWith(u"Spanish") || s.startsWith(u"French") || s.startsWith(u"Latin"))
        return u'L';
    return u'X';
}

// One person on the roster, student or faculty. Grade runs 0 to 4 here; the school grade is 8
// more, so a sophomore (2) is in grade 10.
struct Student {
    QString last, first, middle;
    bool girl = false;
    int grade = 1; // 1 freshman .. 4 senior, 0 faculty
    QString homeroom;
    // Index into the list of families, -1 until one is assigned. Faculty keep -1, so it must not
    // be used for grade 0.
    int family = -1;
    // Counted from 1; 0 means present since the year began.
    int enteredOnDay = 0; // a late enrolment: the school day of its first attendance
    QString enrolled;     // and its enrolment date, MMDDYY
    // Gives "Last, First M." cut to 30 characters. The same text serves as the sort key and as the
    // test for duplicates, so two students may share first and last name if their initials differ.
    QString name() const {
        QString n = last + QStringLiteral(", ") + first;
        if (!middle.isEmpty())
            n += u' ' + middle + u'.';
        return n.left(30);
    }
};

// An empty parent2 means a single household; p2street and work2 are filled only when there is a
// second parent.
struct Family {
    QString last, street, city, zip, phone, parent1, parent2, p2street, work1, work2;
    int district = 1, parish = 0;
    QString religion;
};

// Ten digits without punctuation, the last four zero-padded: a draw of 42 gives 5185550042.
QString phone(QRandomGenerator& g) { return QStringLiteral("518555%1").arg(g.bounded(10000), 4, 10, QLatin1Char('0')); }
} // namespace

void writeStudents(const QString& dataFolder) {
    QRandomGenerator g = seeded(3);
    const QDir dir(dataFolder);
    const QString year = kYear1;

    // The course list and the homerooms as the code lists hold them.
    QVector<CourseInfo> courses;
    {
        const QVector<CourseLine> lines = CourseList::read(dir.filePath(QStringLiteral("COURSE.L") + year));
        // "Gr 9-10" yields 9 to 10, while "Gr 11" leaves the second group empty and yields 11 to
        // 11.
        static const QRegularExpression gradeRange(QStringLiteral("Gr (\\d+)(?:-(\\d+))?"));
        for (int i = 0; i < lines.size(); ++i) {
            CourseInfo c;
            c.number = i + 1;
            c.subject = lines[i].subject.trimmed();
            c.category = categoryOf(c.subject);
            const auto m = gradeRange.match(lines[i].schedule);
            if (m.hasMatch()) {
                c.fromGrade = m.captured(1).toInt();
                c.toGrade = m.captured(2).isEmpty() ? c.fromGrade : m.captured(2).toInt();
            }
            courses.push_back(c);
        }
    }
    // Indexed by the sample's grade 1 to 4; place 0 stays empty.
    QVector<QStringList> homeroomsByGrade(5);
    for (const HomeroomLine& h : HomeroomList::read(dir.filePath(QStringLiteral("HOMEROOM.L") + year))) {
        const QString code = h.homeroom.trimmed();
        if (code.isEmpty())
            continue;
        // The last character is dropped and the rest read as the grade: "10B" gives 10 and goes to
        // place 2. Text that is not a number converts to 0 and is left out by the range test
        // below.
        const int schoolGrade = code.left(code.size() - 1).toInt();
        if (schoolGrade >= 9 && schoolGrade <= 12)
            homeroomsByGrade[schoolGrade - 8] << code;
    }

    // A family of its own for a student whose surname no brother or sister shares.
    auto newFamily = [](QRandomGenerator& g, const QString& last) {
        // The generator is a parameter so that the late enrolments can use their own without
        // moving the main sequence.
        Family f;
        f.last = last;
        f.street = QStringLiteral("%1 %2").arg(10 + g.bounded(990)).arg(QString::fromUtf8(any(g, kStreets)));
        f.city = QString::fromUtf8(any(g, kCities));
        f.zip = QStringLiteral("129%1").arg(g.bounded(100), 2, 10, QLatin1Char('0'));
        f.phone = phone(g);
        // Both names are drawn before the kind of household is known, even if only one is used.
        const QString a = QString::fromUtf8(any(g, kBoys)), b = QString::fromUtf8(any(g, kGirls));
        // Of ten values, 0 to 5 give a married couple, 6 and 7 two addresses with one surname, and
        // 8 and 9 two addresses where the mother has a surname of her own.
        const int kind = g.bounded(10);
        if (kind < 6) {
            f.parent1 = QStringLiteral("Mr. & Mrs. %1 %2").arg(a, f.last);
        } else if (kind < 8) {
            f.parent1 = QStringLiteral("Ms. %1 %2").arg(b, f.last);
            f.parent2 = QStringLiteral("Mr. %1 %2").arg(a, f.last);
            f.p2street = QStringLiteral("%1 %2").arg(10 + g.bounded(990)).arg(QString::fromUtf8(any(g, kStreets)));
        } else {
            f.parent1 = QStringLiteral("Mr. %1 %2").arg(a, f.last);
            f.parent2 = QStringLiteral("Ms. %1 %2").arg(b, QString::fromUtf8(any(g, kLast)));
            f.p2street = QStringLiteral("%1 %2").arg(10 + g.bounded(990)).arg(QString::fromUtf8(any(g, kStreets)));
        }
        f.work1 = g.bounded(3) ? phone(g) : QString();
        f.work2 = f.parent2.isEmpty() ? QString() : phone(g);
        // Districts 1 to 3 get the bulk: 60% directly plus three tenths of the remaining 40%,
        // together 72%.
        f.district = g.bounded(10) < 6 ? 1 + g.bounded(3) : 1 + g.bounded(10);
        f.religion = QString::fromUtf8(any(g, kReligions));
        // Only RC families have a parish, 1 to 12; the 0 of the others is written as a blank
        // field.
        f.parish = f.religion == u"RC" ? 1 + g.bounded(12) : 0;
        return f;
    };

    // The students, grade by grade in alphabetical order; a few brothers and sisters share a family.
    const int perGrade[5] = {0, 118, 114, 110, 108};
    QVector<Family> families;
    QVector<Student> students;
    // Covers all grades together, so a student's name is unique in the whole school and not just
    // in one grade.
    QSet<QString> taken;
    for (int grade = 1; grade <= 4; ++grade) {
        QVector<Student> list;
        // Counts accepted students, not attempts: a duplicate name is thrown away and drawn again
        // until the grade is full.
        while (list.size() < perGrade[grade]) {
            Student s;
            s.grade = grade;
            s.girl = g.bounded(2) == 0;
            s.first = QString::fromUtf8(s.girl ? any(g, kGirls) : any(g, kBoys));
            if (g.bounded(3) == 0)
                s.middle = QChar(u'A' + g.bounded(26));
            // Seven in a hundred join any family made so far, possibly one with a child in the
            // same grade, and take over its surname.
            if (!families.isEmpty() && g.bounded(100) < 7) {
                s.family = g.bounded(int(families.size()));
                s.last = families[s.family].last;
            } else {
                s.last = QString::fromUtf8(any(g, kLast));
            }
            // Tested before a family is made, so a rejected name leaves no family without a
            // student.
            if (taken.contains(s.name()))
                continue;
            taken.insert(s.name());
            if (s.family < 0) {
                families.push_back(newFamily(g, s.last));
                s.family = int(families.size()) - 1;
            }
            // With no homeroom listed for the grade the field stays blank and no draw is made,
            // since a draw needs at least one room.
            const QStringList& rooms = homeroomsByGrade[grade];
            s.homeroom = rooms.isEmpty() ? QString() : rooms[g.bounded(int(rooms.size()))];
            list.push_back(s);
        }
        // Sorting within each grade fixes the record numbers: freshmen take 1 to 118, sophomores
        // start at 119. Family indexes are unaffected because the families themselves are not
        // moved.
        std::sort(list.begin(), list.end(), [](const Student& a, const Student& b) {
            return QString::compare(a.name(), b.name(), Qt::CaseInsensitive) < 0;
        });
        students += list;
    }
    // One student has left during the year and is kept as inactive.
    const int inactive = 140;
    // Two numbers were freed when students withdrew before the year began.
    const QSet<int> freeNumbers{57, 233};
    // Three faculty members keep records of their own at the end.
    for (const char* f : {"Ashdown, Graham", "Norcross, Helena", "Radcliff, Fr. Anselm"}) {
        Student s;
        const QString n = QString::fromUtf8(f);
        // Split at the comma so that name() puts the same text together again: "Radcliff" and "Fr.
        // Anselm".
        s.last = n.section(u',', 0, 0);
        s.first = n.section(u',', 1).trimmed();
        // Grade 0 makes the writing pass stop after name and grade code.
        s.grade = 0;
        students.push_back(s);
    }
    // Students enrolled after the year began, added at the end as the office took them in:
    // out of alphabetical order until the roster is next packed and sorted.
    const struct {
        const char* last;
        const char* first;
        bool girl;
        int grade;
        int day; // of the school calendar
        const char* enrolled;
    } late[] = {{"Ravenscroft", "Esme", true, 2, 47, "111326"}, {"Achebe", "Tobin", false, 1, 58, "120326"},
                {"Whitcombe", "Priya", true, 3, 66, "121526"}, {"Halloran", "Ezra", false, 1, 81, "011527"}};
    // A separate generator lets this list change without altering the students drawn above.
    QRandomGenerator lateDraws = seeded(31);
    for (const auto& l : late) {
        Student s;
        s.last = QString::fromUtf8(l.last);
        s.first = QString::fromUtf8(l.first);
        s.girl = l.girl;
        s.grade = l.grade;
        s.enteredOnDay = l.day;
        s.enrolled = QString::fromLatin1(l.enrolled);
        // A middle initial is given only when the plain name is already in use, and redrawn until
        // the name is free.
        while (taken.contains(s.name()))
            s.middle = QChar(u'A' + lateDraws.bounded(26));
        taken.insert(s.name());
        families.push_back(newFamily(lateDraws, s.last));
        s.family = int(families.size()) - 1;
        const QStringList& rooms = homeroomsByGrade[s.grade];
        s.homeroom = rooms.isEmpty() ? QString() : rooms[lateDraws.bounded(int(rooms.size()))];
        students.push_back(s);
    }

    RecordFile roster(dir.filePath(ReportCardRecord::fileName(QString(), year)), ReportCardRecord::kLength);
    RecordFile data(dir.filePath(StudentDataRecord::fileName(QString(), year)), StudentDataRecord::kLength);
    // Family index to labels such as "Esme (10)", first name and school grade. It has to be
    // complete before the first record is written, because a sibling may come later in the roster.
    QHash<int, QStringList> familyMembers;
    for (int i = 0; i < students.size(); ++i)
        if (students[i].grade > 0)
            familyMembers[students[i].family] << QStringLiteral("%1 (%2)").arg(students[i].first).arg(8 + students[i].grade);

    // Lockers numbered from 1 in roster order, every tenth left free; the books year gives each
    // its lock.
    int locker = 0;
    for (int i = 0; i < students.size(); ++i) {
        const int n = i + 1;
        const Student& s = students[i];
        ReportCardRecord rc;
        StudentDataRecord sd;
        // Both files get an empty record here, so the numbers after it stay in step.
        if (freeNumbers.contains(n)) {
            roster.write(n, rc.raw());
            data.write(n, sd.raw());
            continue;
        }
        QString name = s.name();
        // The mark at the end of the name is what sets an inactive student apart; the after-school
        // sample skips names that contain it.
        if (n == inactive)
            name = (name + QStringLiteral(" @")).left(30);
        rc.setName(name);
        sd.setText(StudentDataRecord::StudentName, name);
        rc.setGradeCode(QString::number(s.grade));
        // Faculty get no homeroom, marks or family data, and leaving here also keeps their family
        // index of -1 from being used.
        if (s.grade == 0) {
            roster.write(n, rc.raw());
            data.write(n, sd.raw());
            continue;
        }
        rc.setHomeroom(s.homeroom);
        // Eight in ten get a locker. Numbers ending in 9 are the ones passed over: after 8 the
        // step is 2, giving 10, and after 18 it gives 20.
        if (g.bounded(10) < 8)
            rc.setLockerNo(QString::number(locker += locker % 10 == 8 ? 2 : 1));

        // The day string: attendance taken on the first school days of the year.
        QString days(StudentDataRecord::kDayCount, u' ');
        const int rate = 1 + g.bounded(6); // percent of days coded
        int totalWeight = 0;
        for (const auto& c : kCodes)
            totalWeight += c.weight;
        // The index is one less than the school day. Days past the first 100 stay blank.
        for (int d = 0; d < kDaysTaken; ++d) {
            if (g.bounded(100) >= rate)
                continue;
            // Walks the table, taking off each weight until the draw falls inside one: 60 less 30
            // for A is 30, less 25 for S is 5, which is under 15 and so gives T.
            int w = g.bounded(totalWeight);
            for (const auto& c : kCodes) {
                if (w < c.weight) {
                    days[d] = QChar::fromLatin1(c.code);
                    break;
                }
                w -= c.weight;
            }
        }
        if (s.enteredOnDay > 0) {
            // Nothing before the first day; that day's code says the student entered.
            for (int d = 0; d < s.enteredOnDay - 1; ++d)
                days[d] = u' ';
            // For entry on day 47, places 0 to 45 are blanked and place 46 gets the B. This comes
            // before the totals are counted, so codes drawn for earlier days do not count.
            days[s.enteredOnDay - 1] = u'B';
        }
        sd.setDayString(days);
        // Quarter totals as the roster holds them: R counts as an absence, G as a tardy (item 79).
        for (int q = 1; q <= 2; ++q) {
            // A quarter is 45 days: places 0 to 44, then 45 to 89. Days 91 to 100 lie beyond the
            // second quarter and enter neither total; E, X, K and B count as neither absence nor
            // tardy.
            int absent = 0, tardy = 0;
            for (int d = (q - 1) * 45; d < q * 45; ++d) {
                const QChar c = days[d];
                if (QStringLiteral("ASIFWULR").contains(c))
                    ++absent;
                else if (c == u'T' || c == u'G')
                    ++tardy;
            }
            rc.setAbsences(q, QString::number(absent));
            rc.setTardies(q, QString::number(tardy));
        }

        // Courses: the homeroom first, then one of each required kind, a language, electives.
        const int schoolGrade = 8 + s.grade;
        QVector<int> chosen{1};
        // Adds one course of the category that is open to the student's grade and not yet chosen.
        // If there is none it adds nothing and makes no draw, so later courses move up a slot.
        auto pickFrom = [&](QChar category) {
            QVector<int> options;
            for (const CourseInfo& c : courses)
                if (c.number > 1 && c.category == category && schoolGrade >= c.fromGrade && schoolGrade <= c.toGrade
                    && !chosen.contains(c.number))
                    options << c.number;
            if (!options.isEmpty())
                chosen << options[g.bounded(int(options.size()))];
        };
        for (QChar k : {u'E', u'R', u'M', u'S', u'H', u'P'})
            pickFrom(k);
        if (g.bounded(100) < 85)
            pickFrom(u'L');
        pickFrom(u'X');
        if (g.bounded(2))
            pickFrom(u'X');
        // One level from 70 to 97 per student underlies all marks, so a student's courses resemble
        // each other.
        const int ability = 70 + g.bounded(28);
        static const char* const effort[] = {"A", "B", "S", "S", "C", "U"};
        static const char* const conduct[] = {"E", "G", "G", "S", "T", "D"};
        for (int slot = 1; slot <= chosen.size() && slot <= ReportCardRecord::kSlots; ++slot) {
            rc.setCourseNo(slot, QString::number(chosen[slot - 1]));
            // The homeroom takes up a slot but carries no marks.
            if (chosen[slot - 1] == 1)
                continue;
            // The first quarter lies within 8 points of the ability and the second within 6 of the
            // first, both held to 55 to 100: ability 97 with the highest draw makes 105, stored as
            // 100.
            const int q1 = std::clamp(ability + g.bounded(17) - 8, 55, 100);
            const int q2 = std::clamp(q1 + g.bounded(13) - 6, 55, 100);
            rc.setMark(slot, ReportCardRecord::Q1Grade, QString::number(q1));
            rc.setMark(slot, ReportCardRecord::Q2Grade, QString::number(q2));
            // Returns two letters, effort then conduct. Ability 82 gives 18 / 6 = 3, so effort
            // falls on places 2 to 4, S or C. Above 90 conduct moves two places towards the better
            // end. The clamps keep both indexes inside the six-letter tables.
            auto ec = [&] {
                const int e = std::clamp((100 - ability) / 6 + g.bounded(3) - 1, 0, 5);
                const int c = std::clamp(g.bounded(6) - (ability > 90 ? 2 : 0), 0, 5);
                return QString::fromLatin1(effort[e]) + QString::fromLatin1(conduct[c]);
            };
            rc.setMark(slot, ReportCardRecord::Q1EffortConduct, ec());
            rc.setMark(slot, ReportCardRecord::Q2EffortConduct, ec());
        }

        // The student data.
        const Family& f = families[s.family];
        using F = StudentDataRecord;
        sd.setText(F::Parent1Name, f.parent1);
        sd.setText(F::Parent1Address, f.street);
        sd.setText(F::Parent1City, f.city);
        sd.setText(F::Parent1State, QStringLiteral("NY"));
        sd.setText(F::Parent1Zip, f.zip);
        sd.setText(F::Parent1HomePhone, f.phone);
        sd.setText(F::Parent1WorkPhone, f.work1);
        sd.setText(F::DistrictNo, QString::number(f.district));
        sd.setText(F::Religion, f.religion);
        sd.setText(F::ParishNo, f.parish ? QString::number(f.parish) : QString());
        // Numbers in the 900 block, which are never given out.
        sd.setText(F::SocialSecurityNo, QStringLiteral("9%1-%2-%3")
                                            .arg(g.bounded(100), 2, 10, QLatin1Char('0'))
                                            .arg(g.bounded(100), 2, 10, QLatin1Char('0'))
                                            .arg(g.bounded(10000), 4, 10, QLatin1Char('0')));
        // Freshmen are born in the year from September 1, 2011, and each higher grade a year
        // earlier, so seniors start at September 1, 2008.
        const QDate born = QDate(2011 - (s.grade - 1), 9, 1).addDays(g.bounded(365));
        sd.setText(F::BirthDate, born.toString(QStringLiteral("MM/dd/yy")));
        if (!f.parent2.isEmpty()) {
            sd.setText(F::Parent2Name, f.parent2);
            sd.setText(F::Parent2Address, f.p2street);
            sd.setText(F::Parent2City, f.city);
            sd.setText(F::Parent2State, QStringLiteral("NY"));
            sd.setText(F::Parent2Zip, f.zip);
            sd.setText(F::Parent2HomePhone, phone(g));
            sd.setText(F::Parent2WorkPhone, f.work2);
        }
        sd.setText(F::EmergencyContact, QStringLiteral("%1 %2").arg(g.bounded(2) ? QStringLiteral("Aunt") : QStringLiteral("Grandparent"),
                                                                       QString::fromUtf8(any(g, kGirls))));
        sd.setText(F::EmergencyPhone, phone(g));
        // A freshman gets 30 and a senior 27, in line with the enrollment years below, 2026 and
        // 2023.
        sd.setText(F::Class, QString::number(31 - s.grade));
        sd.setText(F::Sex, s.girl ? QStringLiteral("F") : QStringLiteral("M"));
        // The family's list includes the student, so the own label is taken out; an only child
        // ends up with an empty field.
        QStringList siblings = familyMembers.value(s.family);
        siblings.removeAll(QStringLiteral("%1 (%2)").arg(s.first).arg(schoolGrade));
        sd.setText(F::Siblings, siblings.join(QStringLiteral(", ")));
        // Enrolled in the September of the freshman year; a few came later in this year.
        QString enrolled = QDate(2026 - (s.grade - 1), 9, 8).toString(QStringLiteral("MMddyy"));
        // One in forty, whatever the grade, gets a date from October 5 to December 23, 2026
        // instead.
        if (g.bounded(40) == 0)
            enrolled = QDate(2026, 10, 5).addDays(g.bounded(80)).toString(QStringLiteral("MMddyy"));
        // Comes last so that the fixed date of a late enrolment wins over the random one and
        // agrees with its entry day.
        if (s.enteredOnDay > 0)
            enrolled = s.enrolled;
        sd.setText(F::EnrollmentDate, enrollmentToStored(enrolled));
        roster.write(n, rc.raw());
        data.write(n, sd.raw());
    }
}

} // namespace qm::sample
