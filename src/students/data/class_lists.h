#pragma once
// Class lists: per teacher a text file (teacher part + ".G" + year code) of blocks, each a
// course number (1 for a homeroom), the student numbers, then 0. Derived from the roster,
// HOMEROOM.L and COURSE.L and rebuilt whole for a year.
#include "base/qep_error.h"
#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>

namespace qm {

// The order of the students inside each block (the builder's option buttons, top to bottom).
enum class ClassListOrder { StudentNumber = 0, ByGrade = 1, Alphabetic = 2 };

// What a run tells and asks its screen; every member may be left empty.
struct ClassListHooks {
    std::function<void(const QString&)> print; // one line on the progress panel
    std::function<void()> check;               // the panel check after an examined record
    std::function<bool()> keepGoing;           // after every record of the course pass; false stops
    std::function<ClassListOrder()> order;     // read at the start of each block
    std::function<bool(const QepError&)> retryWrite; // a file that could not be written: true retries
};

struct ClassListResult {
    enum class Outcome {
        Completed,       // the new set replaced the old one
        PeriodInTeacher, // a course teacher part holds a period; nothing was written
        Stopped,         // stopped by the user; nothing was written
        WriteFailed,     // a file could not be written; the old set stays as it was
    };
    Outcome outcome = Outcome::Completed;
    QString badTeacherPart;
    QStringList written; // file names (no folder), in the order written
    QStringList failed;
};

// The file-name part of a teacher taken from a homeroom line's teacher item.
QString homeroomTeacherPart(const QString& teacherItem);
// The same for a course line's teacher item: the last word, at most 8 characters. hasPeriod is
// set when the part holds a period, which stops a run.
QString courseTeacherPart(const QString& teacherItem, bool* hasPeriod = nullptr);
// The teacher part made safe as a file name: letters, digits, blank, '-', '_'; "TEACHER" when
// nothing is left.
QString classListBaseName(const QString& teacherPart);
// The file name of a teacher part in a year: SMITH and 98 give SMITH.G98.
QString classListFileName(const QString& teacherPart, const QString& yearCode);

// Builds the year's class lists: the whole set in memory, then the files written and the year's
// files the new set lacks removed, together through one commit record; temporary files a killed
// build left go too. A run that stops leaves the old set as it was. A missing,
// unreadable or damaged roster, homeroom list or course list raises QepError before anything
// is written.
ClassListResult buildClassLists(const QString& dataPath, const QString& yearCode, ClassListOrder order,
                                const ClassListHooks& hooks = {});

// The class-list files of a year in the data folder (names as on disk, sorted without regard
// to case), and a file's owner as grade entry shows it: the name up to its first period, in
// capitals.
QStringList classListFiles(const QString& dataPath, const QString& yearCode);
QString classListOwner(const QString& fileName);

// Reading a teacher's file: the integers in file order, and the blocks closed by a 0.
struct ClassListBlock {
    int course = 0;
    int first = 0; // position (from 1) of the course number in the file's numbers
    int next = 0;  // position of the number after the block's closing 0
    QVector<int> students;
};
struct ClassListFileContents {
    QVector<int> numbers; // numbers[0] is position 1
    QVector<ClassListBlock> blocks;
};
ClassListFileContents parseClassList(const QStringList& lines);
ClassListFileContents readClassListFile(const QString& storedPath);

} // namespace qm
