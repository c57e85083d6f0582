/*
 * Writes the school's code lists into the data folder, with the same content for both sample
 * years. Courses, homerooms and report card comments are turned into typed lines and saved by
 * their own list classes, while progress comments, parishes, districts, teachers and alumni codes
 * go out as plain text lines. The constant tables are the only source, so nothing has to be
 * generated beforehand. Other sample data leans on the order of some tables, because entries are
 * referred to by position.
 */
#include "sample/sample.h"
#include "codelists/data/code_list_file.h"
#include <QDir>

namespace qm::sample {

namespace {
// The faculty: homeroom code (empty: none) and last name, at most 8 characters as the homeroom
// list holds them; the course list names the same teachers.
struct Faculty {
    // The code joins grade and section, as in 10B. An empty code keeps the teacher on the list
    // without a homeroom.
    const char* homeroom;
    const char* name;
};
// The 17 teachers with a homeroom come first, in grade order, followed by 8 without one. A name
// changed here must also be changed in kCourses, since the two tables are matched by spelling
// alone and nothing checks them.
const Faculty kFaculty[] = {
    {"9A", "Ashdown"},   {"9B", "Bellamy"},  {"9C", "Castillo"}, {"9D", "Dunmore"},  {"9E", "Easterly"},
    {"10A", "Fairbank"}, {"10B", "Gallardo"}, {"10C", "Hartwell"}, {"10D", "Ingersol"}, {"11A", "Jurado"},
    {"11B", "Kessler"},  {"11C", "Lockhart"}, {"11D", "Marchant"}, {"12A", "Norcross"}, {"12B", "Oyelade"},
    {"12C", "Pemberly"}, {"12D", "Quintero"}, {"", "Radcliff"},  {"", "Sandoval"},  {"", "Tolliver"},
    {"", "Upshaw"},      {"", "Vantreck"},  {"", "Whitlock"},  {"", "Yardley"},   {"", "Zeller"},
};

// The courses: course 1 is the homeroom course, named as a new course list names it; the
// schedule says the grades and period; the books are numbers of the book list BOOK.L.
struct Course {
    // The members are handed to CourseLine::fromFields in this order, so moving one here means
    // checking the call in writeCodeLists.
    const char* subject;
    // Last name as spelled in kFaculty; empty for the homeroom course, which belongs to no single
    // teacher.
    const char* teacher;
    // Kept as text, so a half credit is written .5 without a leading zero. Homeroom and study hall
    // carry 0.
    const char* credits;
    const char* schedule;
    // Book numbers separated by a slash, counted from 1 in the order of kBooks: 13/44 is the
    // Living Systems textbook and its lab manual. Empty when the course uses no book.
    const char* books;
};
const Course kCourses[] = {
    {"Attendance", "", "0", "Gr 9-12 AM", ""},
    {"English 9", "Ashdown", "1", "Gr 9 Per 1", "1/43"},
    {"English 10", "Fairbank", "1", "Gr 10 Per 2", "2"},
    {"English 11", "Jurado", "1", "Gr 11 Per 3", "3"},
    {"English 12", "Norcross", "1", "Gr 12 Per 4", "4"},
    {"AP English", "Norcross", "1", "Gr 12 Per 6", "5"},
    {"Algebra I", "Bellamy", "1", "Gr 9 Per 2", "6/41"},
    {"Geometry", "Gallardo", "1", "Gr 10 Per 3", "7"},
    {"Algebra II", "Kessler", "1", "Gr 11 Per 4", "8"},
    {"Pre-Calculus", "Oyelade", "1", "Gr 12 Per 1", "9"},
    {"Calculus", "Oyelade", "1", "Gr 12 Per 5", "10"},
    {"Statistics", "Kessler", "1", "Gr 11-12 Per 7", "11"},
    {"Earth Sci", "Castillo", "1", "Gr 9 Per 3", "12"},
    {"Biology", "Hartwell", "1", "Gr 10 Per 4", "13/44"},
    {"Chemistry", "Lockhart", "1", "Gr 11 Per 5", "14/45"},
    {"Physics", "Pemberly", "1", "Gr 12 Per 2", "15"},
    {"Env Science", "Castillo", "1", "Gr 11-12 Per 6", "16"},
    {"AP Biology", "Hartwell", "1", "Gr 11-12 Per 8", "17"},
    {"Global Hist9", "Dunmore", "1", "Gr 9 Per 4", "18"},
    {"GlobalHist10", "Ingersol", "1", "Gr 10 Per 5", "19"},
    {"US History", "Marchant", "1", "Gr 11 Per 2", "20"},
    {"Govt/Econ", "Quintero", "1", "Gr 12 Per 3", "21"},
    {"Religion 9", "Easterly", "1", "Gr 9 Per 5", "22"},
    {"Religion 10", "Easterly", "1", "Gr 10 Per 6", "23"},
    {"Religion 11", "Radcliff", "1", "Gr 11 Per 1", "24"},
    {"Religion 12", "Radcliff", "1", "Gr 12 Per 7", "25"},
    {"Spanish I", "Sandoval", "1", "Gr 9-10 Per 6", "26/42"},
    {"Spanish II", "Sandoval", "1", "Gr 10-11 Per 7", "27"},
    {"Spanish III", "Sandoval", "1", "Gr 11-12 Per 8", "28"},
    {"French I", "Tolliver", "1", "Gr 9-10 Per 7", "29"},
    {"French II", "Tolliver", "1", "Gr 10-12 Per 8", "30"},
    {"Latin I", "Upshaw", "1", "Gr 9-12 Per 1", "31"},
    {"Phys Ed 9", "Vantreck", ".5", "Gr 9 Per 8", ""},
    {"Phys Ed 10", "Vantreck", ".5", "Gr 10 Per 1", ""},
    {"Phys Ed 11", "Whitlock", ".5", "Gr 11 Per 6", ""},
    {"Phys Ed 12", "Whitlock", ".5", "Gr 12 Per 8", ""},
    {"Health", "Whitlock", ".5", "Gr 10 Per 3", "32"},
    {"Studio Art", "Yardley", "1", "Gr 9-12 Per 5", "33"},
    {"Chorus", "Zeller", ".5", "Gr 9-12 Per 4", "34"},
    {"Band", "Zeller", ".5", "Gr 9-12 Per 2", "35"},
    {"Computer Sci", "Bellamy", "1", "Gr 10-12 Per 6", "36"},
    {"Journalism", "Jurado", ".5", "Gr 11-12 Per 7", "37"},
    {"Accounting", "Quintero", "1", "Gr 11-12 Per 5", "38"},
    {"Psychology", "Marchant", ".5", "Gr 12 Per 6", "39"},
    {"Drama", "Yardley", ".5", "Gr 9-12 Per 3", "40"},
    {"Study Hall", "Upshaw", "0", "Gr 9-12 Per 4", ""},
};

// Each entry holds its letter, a parenthesis and the text in one string, which
// CommentLine::fromLine receives whole. The letters rise with gaps, such as E to G, and none
// occurs twice; a new comment needs a letter of its own.
const char* const kComments[] = {
    "A) Excellent effort",
    "B) Good effort",
    "C) Effort needs improvement",
    "D) Disrupts class",
    "E) Excellent conduct",
    "G) Good conduct",
    "H) Homework often incomplete",
    "I) Inattentive in class",
    "L) Assignments handed in late",
    "P) A pleasure to have in class",
    "S) Satisfactory",
    "T) Talks excessively",
    "U) Unsatisfactory effort",
    "W) Works well with others",
};

// Progress-report comments: two parts of up to 38 characters each.
const char* const kProgress[][2] = {
    {"Is working to capacity.", ""},
    {"Is not working to capacity.", "Please contact the teacher."},
    {"Homework is frequently missing.", ""},
    {"Test grades are below average.", "Extra help is available after school."},
    {"Class participation has improved.", ""},
    {"Needs to pay attention in class.", ""},
    {"Shows a positive attitude.", ""},
    {"Is in danger of failing this course.", "A conference is recommended."},
    {"Notebook is incomplete.", ""},
    {"Excellent progress this quarter.", ""},
    {"Frequent tardiness affects the work.", ""},
    {"Should seek extra help.", "Tutoring is offered Tuesday/Thursday."},
};

const char* const kParishes[] = {
    "St. Brendan",       "Holy Rosary",         "St. Agnes",        "Our Lady of Mercy",
    "St. Columba",       "Sacred Heart",        "St. Isidore",      "Immaculate Conception",
    "St. Matthias",      "Blessed Sacrament",   "St. Hedwig",       "Holy Family",
};

// The last entry is the catch-all for students from outside the listed districts.
const char* const kDistricts[] = {
    "Millbrook Falls CSD", "Harrow Valley UFSD", "North Tamsin CSD", "Coldwater Lake CSD",
    "Easton Ridge UFSD",   "Greyhaven CSD",      "Lark Hollow CSD",  "Pine Bluff UFSD",
    "Westmere Central",    "Out of area",
};

// Order matters here: the detention sample puts teacher 1 on its tardiness entries, and the first
// line is the office, not a person. These names carry titles and are separate from the last names
// in kFaculty, so a staff change touches both tables.
const char* const kTeachers[] = {
    "Office",        "Mr. Ashdown",   "Ms. Bellamy",  "Mrs. Castillo", "Mr. Dunmore",  "Ms. Easterly",
    "Mr. Fairbank",  "Mrs. Gallardo", "Ms. Hartwell", "Mr. Ingersol",  "Ms. Jurado",   "Mr. Kessler",
    "Mrs. Lockhart", "Mr. Marchant",  "Ms. Norcross", "Dr. Oyelade",   "Mr. Pemberly", "Ms. Quintero",
    "Fr. Radcliff",  "Sra. Sandoval", "Mme Tolliver", "Mr. Upshaw",    "Coach Vantreck", "Coach Whitlock",
    "Ms. Yardley",   "Mr. Zeller",    "Dean Achterberg",
};

// The initials run from A to N without a gap, so position and first letter agree: Deceased is
// fourth and starts with D. An entry added or reworded should keep that sequence.
const char* const kAlumniCodes[] = {
    "Alumnus or alumna",  "Board member",        "Current parent",    "Deceased",
    "Employee",           "Former faculty",      "Grandparent",       "Honorary member",
    "Inactive address",   "Jubilee class donor", "Kin of alumni",     "Lifetime donor",
    "Mail returned",      "No solicitation",
};

// Takes the array by reference so that the compiler supplies its length; a bare pointer would not
// compile. It suits the one-column tables, while kProgress has two parts per row and is joined
// separately.
template <class T, size_t N>
QStringList lines(const T (&list)[N]) {
    QStringList out;
    for (const auto& s : list)
        out << QString::fromUtf8(s);
    return out;
}
} // namespace

// Each list is built again for each year, although only the file name differs, so a change to a
// table above reaches both years.
void writeCodeLists(const QString& dataFolder) {
    const QDir dir(dataFolder);
    for (const QString& year : {kYear1, kYear2}) {
        QVector<CourseLine> courses;
        for (const Course& c : kCourses)
            courses.push_back(CourseLine::fromFields({QString::fromUtf8(c.subject), QString::fromUtf8(c.teacher),
                                                      QString::fromUtf8(c.credits), QString::fromUtf8(c.schedule),
                                                      QString::fromUtf8(c.books)}));
        // The vector keeps the table order, which is what gives the courses their numbers.
        CourseList::write(dir.filePath(QStringLiteral("COURSE.L") + year), courses);

        QVector<HomeroomLine> homerooms;
        // Teachers without a homeroom are included too, with an empty code.
        for (const Faculty& f : kFaculty)
            homerooms.push_back({QString::fromUtf8(f.homeroom), QString::fromUtf8(f.name)});
        HomeroomList::write(dir.filePath(QStringLiteral("HOMEROOM.L") + year), homerooms);

        QVector<CommentLine> comments;
        // The range expression is a temporary list, which the language keeps alive until the loop
        // ends.
        for (const QString& l : lines(kComments))
            comments.push_back(CommentLine::fromLine(l));
        CommentList::write(dir.filePath(QStringLiteral("COMMENTS.L") + year), comments);

        QStringList progress;
        // The first part is padded or cut to exactly 38 characters, so the second always begins at
        // the 39th. "Is not working to capacity." has 27 characters and gets 11 blanks. The second
        // part is neither padded nor cut here, so its length must be kept within 38 in the table
        // itself.
        for (const auto& p : kProgress)
            progress << QString::fromUtf8(p[0]).leftJustified(38, u' ', true) + QString::fromUtf8(p[1]);
        CodeListFile::writeLines(dir.filePath(code_list_names::ProgressComments + year), progress);

        // These four lists need no field layout: one table entry becomes one line, in table order.
        CodeListFile::writeLines(dir.filePath(code_list_names::Parishes + year), lines(kParishes));
        CodeListFile::writeLines(dir.filePath(code_list_names::Districts + year), lines(kDistricts));
        CodeListFile::writeLines(dir.filePath(code_list_names::Teachers + year), lines(kTeachers));
        CodeListFile::writeLines(dir.filePath(code_list_names::AlumniCodes + year), lines(kAlumniCodes));
    }
}

} // namespace qm::sample
