/*
 * Makes up a permanent record and an individual record for each student in the four grades, from
 * the roster, the student data, the course list and the ID items. A first pass over the roster
 * gathers both kinds in memory, the records by class year and the individual files by path. A
 * second pass takes each class year, sorts it by name, makes a few records differ, ranks it and
 * writes it. The individual files are written last, because the second pass still changes or drops
 * some. A seeded generator supplies the variety, so the order of the draws decides the result.
 */
#include "sample/sample.h"
#include "base/encoding.h"
#include "base/file_names.h"
#include "base/record_file.h"
#include "codelists/data/code_list_file.h"
#include "records/data/permanent_explanatory_text.h"
#include "records/data/permanent_grade_box.h"
#include "records/data/permanent_individual_record.h"
#include "records/data/permanent_record.h"
#include "records/data/permanent_sorts.h"
#include "records/data/permanent_transfers.h"
#include "shell/id_file.h"
#include "students/data/report_card_record.h"
#include "students/data/student_data_record.h"
#include <QDir>
#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>

namespace qm::sample {

namespace {
// A course as the past years need it: its number is its line in the course list, counted from 1,
// and from and to are the first and last school grade that take it, both included.
struct PastCourse {
    int number;
    int from, to;
    QString subject;
};

// The names are cut or padded to 30 bytes when written. Changing the length of this or another
// list below changes the bound pick draws with, and so which entries the students get.
const char* const kActivities[] = {"Chess Club",      "Varsity Soccer",  "Student Council", "Drama Society",
                                   "Science Olympiad", "Yearbook Staff", "Cross Country",    "Mock Trial",
                                   "Jazz Ensemble",    "Robotics Team",  "Campus Ministry",  "Math League",
                                   "Girls' Basketball", "Model UN",      "Literary Magazine", "Key Club"};
const char* const kAwards[] = {"Harrowgate Merit Award", "Founders' Scholarship", "Millbrook Rotary Award",
                               "Excellence in Science Prize", "Dorrance Family Scholarship"};
const char* const kColleges[] = {"Millbrook State College", "Harrow Valley University", "Coldwater Institute",
                                 "Easton Ridge College", "Greyhaven Polytechnic", "North Tamsin College"};
const char* const kLastSchools[] = {"St. Brendan School", "Holy Rosary School", "Millbrook Middle School",
                                    "Harrow Valley Academy", "St. Agnes School", "Coldwater Junior High"};
const char* const kBirthPlaces[] = {"Millbrook Falls, NY", "Harrow Valley, NY", "Coldwater, NY",
                                    "Greyhaven, NY", "Easton Ridge, NY", "North Tamsin, NY", "Albany, NY"};
const char* const kNotes[] = {"Transferred in with records from another school.", "Excused from one term of Phys Ed (medical).",
                              "Summer session course credited to the year.", "Parent conference held on the schedule change.",
                              "Independent study approved by the principal."};
// Read in pairs, two for each past year: year 1 uses entries 0 and 1, year 2 uses 2 and 3, year 3
// uses 4 and 5. The order and the count of six must hold.
const char* const kRegents[] = {"Regents Algebra I", "Regents Earth Science", "Regents Global History",
                                "Regents Geometry", "Regents Living Environment", "Regents US History"};

// The array's size is taken from its type, so the index stays inside the list whatever its length.
// Each call takes from the generator and so moves the later draws.
template <class T, size_t N>
const T& pick(QRandomGenerator& g, const T (&list)[N]) {
    return list[g.bounded(int(N))];
}

// Converts to the stored encoding first and then pads with blanks or cuts, so the result is
// exactly width bytes and the columns after it stay in place.
QByteArray fit(const QString& s, int width) { return toStored(s).leftJustified(width, ' ', true); }

// The remainder of a negative number is negative in C++, so 100 is added before the second
// remainder: -1 gives "99", 5 gives "05" and 2026 gives "26".
QString twoDigits(int v) { return QStringLiteral("%1").arg((v % 100 + 100) % 100, 2, 10, QLatin1Char('0')); }

// The courses of one school grade (9..12): every course of that grade alone, one language and one elective.
QVector<int> coursesOfGrade(const QVector<PastCourse>& courses, int grade, QRandomGenerator& g) {
    // Course 1 comes first for everyone, and the loop skips it so that it is not chosen twice.
    QVector<int> chosen{1};
    QVector<int> languages, electives;
    for (const PastCourse& c : courses) {
        if (c.number == 1 || grade < c.from || grade > c.to)
            continue;
        // A course of a single grade is taken by all of that grade, except AP courses and
        // Calculus, which match no later branch either and are left out. A course for grades 9 to
        // 12 has a span of 3 and counts as an elective; one for 10 to 11 that is no language is
        // left out.
        if (c.from == c.to && !c.subject.startsWith(u"AP") && c.subject != u"Calculus")
            chosen << c.number;
        else if (c.subject.startsWith(u"Spanish") || c.subject.startsWith(u"French") || c.subject.startsWith(u"Latin"))
            languages << c.number;
        else if (c.to - c.from >= 3)
            electives << c.number;
    }
    // 85 in 100 get a language. With no language to offer, the test stops before the draw and
    // nothing is taken from the generator.
    if (!languages.isEmpty() && g.bounded(100) < 85)
        chosen << languages[g.bounded(int(languages.size()))];
    if (!electives.isEmpty())
        chosen << electives[g.bounded(int(electives.size()))];
    // A grade box has twelve slots. The elective is added last, so it is the first to go when
    // there are more.
    return chosen.mid(0, 12);
}
} // namespace

// Writes bytes whole; the sample school is made afresh, so no temporary file is needed.
static void writeSampleBytes(const QString& path, const QByteArray& bytes) {
    // Truncating matters when a file of that name is already there: a shorter new one would
    // otherwise keep the old tail.
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(bytes);
}

void writePermanentRecords(const QString& dataFolder) {
    // The fixed seed gives the same records on each run. Adding, removing or moving a draw below
    // changes those after it, for this student and the following ones.
    QRandomGenerator g = seeded(9);
    const QDir dir(dataFolder);
    const QString dataPath = withTrailingSeparator(dataFolder);
    const QString year = kYear1;
    const IdItemArray items = readIdFile(dir.filePath(QStringLiteral("QEPDEMO.DAT"))).items;
    const QString school = items[2];
    const QStringList parishes = readParishNames(dir.filePath(QStringLiteral("PARISHES.L") + year));

    QVector<PastCourse> courses;
    {
        // "Gr 9-12" gives 9 and 12. "Gr 10" leaves the second group empty, so both ends are 10,
        // and a schedule without a match counts as grade 9 alone.
        static const QRegularExpression range(QStringLiteral("Gr (\\d+)(?:-(\\d+))?"));
        const QVector<CourseLine> lines = CourseList::read(dir.filePath(QStringLiteral("COURSE.L") + year));
        for (int i = 0; i < lines.size(); ++i) {
            const auto m = range.match(lines[i].schedule);
            const int from = m.hasMatch() ? m.captured(1).toInt() : 9;
            const int to = m.hasMatch() && !m.captured(2).isEmpty() ? m.captured(2).toInt() : from;
            courses.push_back({i + 1, from, to, lines[i].subject.trimmed()});
        }
    }
    const GradeBoxCourses courseTable(CourseList::read(dir.filePath(QStringLiteral("COURSE.L") + year)));
    // Taken from the ID file, so the boxes follow the school's own schemes and pass mark. The year
    // code is missing here because it differs from box to box and is set just before each is
    // filled.
    GradeBoxSettings settings;
    settings.schoolCode = school;
    settings.labelScheme = items[27];
    settings.decimals = items[28];
    settings.passFail = items[34];
    settings.passMark = GradeBoxSettings::passMarkOf(items[56]);

    // Each class year's records in transfer order, and every individual record by its file name.
    struct ClassYear {
        // The file names already taken are kept beside the records, so that two students whose
        // names lead to the same code can be told apart.
        QVector<PermanentRecord> records;
        QSet<QString> fileNames;
    };
    QMap<QString, ClassYear> years;
    QMap<QString, IndividualRecordFile> files;
    // The roster and the student data run in parallel: record n in both is the same student. Both
    // are opened for reading only, and numbering starts at 1.
    RecordFile roster(dir.filePath(ReportCardRecord::fileName(QString(), year)), ReportCardRecord::kLength,
                      RecordFile::Mode::ReadOnly);
    RecordFile sdf(dir.filePath(StudentDataRecord::fileName(QString(), year)), StudentDataRecord::kLength,
                   RecordFile::Mode::ReadOnly);
    for (int n = 1; n <= roster.count(); ++n) {
        const ReportCardRecord rc(roster.read(n));
        const StudentDataRecord sd(sdf.read(n));
        const int grade = rc.gradeValue();
        if (rc.isFree() || grade < 1 || grade > 4) // the faculty's records at the end have no class
            continue;
        // The base data as the transfer copies it.
        const QString name = withoutInactiveMark(sd.studentName());
        const QString base = PermanentRecordCode::baseCode(school, sd.text(StudentDataRecord::Class), name);
        const QString key = PermanentRecordCode::key(base);
        ClassYear& cy = years[key];
        QString suffix;
        // Tries the code without a suffix first, at i = -1, then with each suffix in turn, and
        // stops at the first file name not yet used in this class year. A second student with the
        // same base code gets the first suffix.
        for (int i = -1; i < PermanentRecordCode::kSuffixes.size(); ++i) {
            suffix = i < 0 ? QString() : PermanentRecordCode::kSuffixes.mid(i, 1);
            if (!cy.fileNames.contains(PermanentRecordCode::fileName(PermanentRecordCode::withSuffix(base, suffix))))
                break;
        }
        PermanentRecord rec;
        rec.setText(PermanentRecord::Code, PermanentRecordCode::withSuffix(base, suffix));
        const QStringList values = base_rows::studentValues(sd, name, parishes);
        for (int row = 0; row < base_rows::kCount; ++row)
            rec.setText(base_rows::recordField(row), values[row]);
        // Entered once the code is final, so the next student with that base code finds the name
        // taken.
        cy.fileNames.insert(PermanentRecordCode::fileName(rec.code()));
        IndividualRecordFile ind = IndividualRecordFile::fromTemplate(name, sd.text(StudentDataRecord::Parent1Name));

        // From 68 to 97. One value serves all of the student's past marks and exams, so they stay
        // near each other.
        const int ability = 68 + g.bounded(30);
        // Grade 4 gives 2023 and grade 1 gives 2026; the dates and year codes below are counted
        // from it.
        const int start = 2026 - grade + 1; // the year of the freshman September
        // Grade boxes of the years before this one.
        for (int y = 1; y < grade; ++y) {
            GradeBoxMarks m;
            m.name = rc.raw().left(30);
            for (int q = 0; q < 4; ++q) {
                m.absences[q] = QString::number(g.bounded(4));
                m.tardies[q] = QString::number(g.bounded(3));
            }
            // Year 1 is school grade 9, hence 8 + y.
            const QVector<int> taken = coursesOfGrade(courses, 8 + y, g);
            for (int sl = 0; sl < 12; ++sl) {
                GradeBoxMarks::Slot& slot = m.rows[sl];
                // Three blanks in each mark of each slot, so that unused slots and marks not given
                // keep their width.
                for (QString* t : {&slot.q1, &slot.q2, &slot.q3, &slot.q4, &slot.ca, &slot.se, &slot.re, &slot.fa})
                    *t = QStringLiteral("   ");
                slot.courseNo = sl < taken.size() ? QString::number(taken[sl]) : QString();
                // Course 1 keeps its number in the slot but gets no marks; slots past the courses
                // taken stay blank throughout.
                if (sl >= taken.size() || taken[sl] == 1)
                    continue;
                // The final mark lies within 8 of the ability: 68 can give 60 to 76, so some
                // courses fall below the pass mark of 65. At the top, 97 could reach 105 and is
                // held at 100.
                const int fa = std::clamp(ability + g.bounded(17) - 8, 58, 100);
                slot.fa = QString::number(fa).rightJustified(3);
                // About one course in three gets this mark too, within 5 of the final one.
                if (g.bounded(3) == 0)
                    slot.re = QString::number(std::clamp(fa + g.bounded(11) - 5, 55, 99)).rightJustified(3);
            }
            // A senior who started in 2023 gets "23", "24" and "25" for years 1 to 3. The settings
            // object is shared by all boxes, so this must be set before each call to filled.
            settings.yearCode = twoDigits(start - 2000 + y - 1);
            const QList<QByteArray> box = grade_box::filled(m, courseTable, settings);
            for (int b = 1; b <= IndividualRecordFile::kBoxLines; ++b)
                ind.placeBoxLine(y, b, box[b - 1]);
        }

        // Activities, exams, awards, transcripts, tests and notes in place of the template's blank lines.
        QList<QByteArray>& lines = ind.lines();
        // Keeps the lines that start with "G", which leaves the boxes placed above, and drops the
        // rest of the template. The lines added from here on begin with another letter and a
        // two-digit number.
        lines.erase(std::remove_if(lines.begin(), lines.end(), [](const QByteArray& l) { return !l.startsWith('G'); }),
                    lines.end());
        lines << QByteArray("M01 ") + fit(QStringLiteral("Entered %1 from %2.").arg(start).arg(QString::fromLatin1(pick(g, kLastSchools))), 72);
        const int activities = g.bounded(4);
        for (int a = 0; a < activities; ++a) {
            // One column for each of the four years. Only years up to the student's present grade
            // can be marked, each with a chance of two in three, so a sophomore's last two columns
            // stay blank.
            QByteArray marks(4, ' ');
            for (int y = 0; y < grade; ++y)
                if (g.bounded(3))
                    marks[y] = 'X';
            lines << "W" + QByteArray::number(a + 1).rightJustified(2, '0') + " " + fit(QString::fromLatin1(pick(g, kActivities)), 30) + marks;
        }
        // Each past year has an even chance of an exam line, dated the June that ends it: a start
        // in 2023 with y = 1 gives 06/13/24.
        for (int y = 1; y < grade; ++y)
            if (g.bounded(2))
                lines << "X" + QByteArray::number(y).rightJustified(2, '0') + " "
                             + fit(QStringLiteral("06/%1/%2").arg(12 + y).arg(twoDigits(start + y - 2000)), 8)
                             + fit(QString::fromLatin1(kRegents[(y - 1) * 2 + g.bounded(2)]), 30)
                             + fit(QString::number(std::clamp(ability + g.bounded(11) - 5, 60, 99)), 30);
        // The score runs from 900 to 1390 in steps of 10, and the October is that of the junior
        // year, start + 2.
        if (grade >= 3)
            lines << QByteArray("E01 ") + fit(QStringLiteral("PSAT %1  (October %2)").arg(900 + 10 * g.bounded(50)).arg(start + 2), 72);
        if (grade == 4 && ability > 85)
            lines << QByteArray("S01 ") + fit(QStringLiteral("05/30/%1").arg(twoDigits(start + 2 - 2000)), 8)
                         + fit(QString::fromLatin1(pick(g, kAwards)), 50);
        if (grade == 4 && g.bounded(3) == 0)
            lines << QByteArray("T01 ") + fit(QStringLiteral("11/%1/26").arg(3 + g.bounded(20), 2, 10, QLatin1Char('0')), 8)
                         + fit(QString::fromLatin1(pick(g, kColleges)), 50);
        if (g.bounded(8) == 0)
            lines << QByteArray("N01 ") + fit(QString::fromLatin1(pick(g, kNotes)), 72);
        // The lines were added by kind and not in their final order, so they are sorted once all
        // are there.
        ind.sortLines();
        // The map holds a copy, so later changes to this student's file have to go through files
        // and not through ind.
        files.insert(PermanentRecordCode::storedPath(dataPath, rec.code()), ind);

        // The fields only the base data editor and rank in class fill.
        rec.setText(PermanentRecord::BirthPlace, QString::fromLatin1(pick(g, kBirthPlaces)));
        rec.setText(PermanentRecord::EntranceDate, QStringLiteral("09/08/%1").arg(twoDigits(start - 2000)));
        rec.setText(PermanentRecord::LastSchool, QString::fromLatin1(pick(g, kLastSchools)));
        if (grade == 4) {
            // Two draws kept, so the rest of the sample stays as it was; the standing is ranked below.
            (void)g.bounded(100);
            (void)g.bounded(100);
            rec.setText(PermanentRecord::DescriptionYear, year);
            // The fields between these two are taken as consecutive numbers, and each gets a
            // rating from 3 to 5.
            for (int f = PermanentRecord::Participation; f <= PermanentRecord::Consideration; ++f)
                rec.setText(f, QString::number(3 + g.bounded(3)));
        }
        if (grade >= 3) {
            rec.setText(PermanentRecord::MathDate, QStringLiteral("01/%1/%2").arg(20 + g.bounded(8)).arg(twoDigits(start + 1 - 2000)));
            rec.setText(PermanentRecord::MathGrade, QStringLiteral("Pass"));
            rec.setText(PermanentRecord::ReadingDate, QStringLiteral("06/%1/%2").arg(10 + g.bounded(8)).arg(twoDigits(start + 1 - 2000)));
            rec.setText(PermanentRecord::ReadingGrade, QStringLiteral("Pass"));
        }
        // The list takes a copy, so this must come after the last field is set.
        cy.records << rec;
    }
    roster.close();
    sdf.close();

    const QStringList text = {
        QStringLiteral("Marks are percentages; 65 is the lowest passing mark. Credits are"),
        QStringLiteral("earned for each course passed; a course marked P/F earns credit but"),
        QStringLiteral("does not count in the average. Regents (RE) marks are those of the"),
        QStringLiteral("state examinations taken at the end of the course."),
        QString(),
        QStringLiteral("  Harrowgate Hill High School is accredited by the state board."),
    };
    for (auto it = years.begin(); it != years.end(); ++it) {
        const QString key = it.key();
        // In name order, as the sort leaves them.
        QVector<QByteArray> names;
        // The names are compared as the 30 stored bytes of the record's name field.
        for (const PermanentRecord& r : it->records)
            names << r.raw().mid(PermanentRecord::offset(PermanentRecord::Name), 30);
        QVector<PermanentRecord> sorted;
        // nameSortOrder gives positions counted from 1, hence k - 1. The fixed positions used
        // below count in this sorted order, so the sorting must come first.
        for (int k : nameSortOrder(names))
            sorted << it->records[k - 1];
        // The office's work of this year is not done yet: a record keeps an address the family
        // has since left, another an old city and telephone, three students who came this autumn
        // have no record yet, and one junior's record has a blank box stamped where this year's
        // grades go.
        if (key.endsWith(u"28") && sorted.size() > 10) {
            sorted[6].setText(PermanentRecord::Address, QStringLiteral("12 Old Mill Rd"));
            // A reference into the map, so the blank box goes into the copy that is written at the
            // end. A junior has boxes for years 1 and 2 only, and year 3 is this year's place.
            IndividualRecordFile& junior = files[PermanentRecordCode::storedPath(dataPath, sorted[3].code())];
            const QList<QByteArray> blank = grade_box::blank(items[27], items[84], items[85]);
            for (int b = 1; b <= IndividualRecordFile::kBoxLines; ++b)
                junior.placeBoxLine(3, b, blank[b - 1]);
        }
        if (key.endsWith(u"29") && sorted.size() > 10) {
            sorted[11].setText(PermanentRecord::City, QStringLiteral("Coldwater"));
            sorted[11].setText(PermanentRecord::Phone, QStringLiteral("5185550199"));
        }
        if (key.endsWith(u"30") && sorted.size() > 40) {
            // These are positions counted from 1, taken from the highest down so that a removal
            // does not move those still to come. The individual file goes first, because its path
            // is built from the record about to be removed.
            for (int n : {38, 23, 9}) {
                files.remove(PermanentRecordCode::storedPath(dataPath, sorted[n - 1].code()));
                sorted.removeAt(n - 1);
            }
        }
        // The junior standing of the class past its junior year, as rank in class leaves it: the
        // average of the year averages its boxes hold, ranked from the top, ties sharing a rank.
        {
            QVector<int> averages(sorted.size(), 0);
            for (int i = 0; i < sorted.size(); ++i) {
                const IndividualRecordFile& ind = files[PermanentRecordCode::storedPath(dataPath, sorted[i].code())];
                // Without an average for the third year the student keeps 0 and is left out of the
                // ranking.
                if (ind.yearAverage(3) == 0)
                    continue;
                int sum = 0, n = 0;
                for (int y = 1; y <= 3; ++y)
                    if (const int a = ind.yearAverage(y); a > 0) {
                        sum += a;
                        ++n;
                    }
                // The mean of the years that have an average, with the remainder dropped: 90, 91
                // and 93 give 91. Year 3 was found above, so it is among those counted.
                averages[i] = sum / n;
            }
            const auto ranked = int(std::count_if(averages.begin(), averages.end(), [](int a) { return a > 0; }));
            // Puts a blank before the number when it fits and pads to the width: in 3 columns 7
            // becomes " 7 " and 42 becomes " 42", while 128 loses the leading blank so as not to
            // be too wide.
            const auto standing = [](int v, int width) {
                const QString t = QStringLiteral(" ") + QString::number(v);
                return (t.size() > width ? t.trimmed() : t).leftJustified(width, u' ');
            };
            for (int i = 0; i < sorted.size(); ++i) {
                if (averages[i] == 0)
                    continue;
                // Counts only strictly higher averages, so ties share a rank and the next one
                // skips: 95, 90, 90 and 85 rank 1, 2, 2 and 4.
                const auto above = int(std::count_if(averages.begin(), averages.end(), [&](int a) { return a > averages[i]; }));
                sorted[i].setClassStanding(false, standing(averages[i], 7), standing(above + 1, 3), standing(ranked, 3));
            }
        }
        // The folder must be there before the class file below is written.
        PermanentRecordFile::makeFolder(dataPath, key);
        QByteArray bytes;
        // The records follow each other with nothing between them, in the sorted order.
        for (const PermanentRecord& r : sorted)
            bytes += r.raw();
        writeSampleBytes(resolveFileName(PermanentRecordFile::storedName(dataPath, key)), bytes);
        QStringList lines = text;
        // Pads a copy up to the fixed number of lines, so the shared text is unchanged for the
        // next class year.
        while (lines.size() < ExplanatoryTextFile::kLines)
            lines << QString();
        ExplanatoryTextFile::write(dataPath, key, lines, ExplanatoryTextFile::lineCount(lines));
    }
    // Runs after all class years are done, so the junior's blank box is included and the removed
    // students get no file.
    for (auto it = files.cbegin(); it != files.cend(); ++it)
        writeSampleBytes(nativeSeparators(it.key()), it->toBytes());
}

} // namespace qm::sample
