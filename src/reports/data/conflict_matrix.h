#pragma once
// The conflict matrix MATRIX.L of the scheduling year: one 256-byte row per course of the
// scheduler's course list. Character j of a row is "X" when some student requests both that
// course and course j; the last byte is the course's section type ("S" one section, "M" more,
// "-" none). The course and section set save rewrites the type byte; the meeting grids and
// the conflict tools read the marks.
#include "base/record.h"
#include <QChar>
#include <QList>
#include <QString>
#include <QVector>
#include <array>

namespace qm {

class ConflictRow : public TypedRecord<ConflictRow> {
public:
    static constexpr int kLength = 256;
    static constexpr int kColumns = 255;
    enum Field { Conflicts, SectionType };

    // Zero bytes, as a row read past the end of the file.
    ConflictRow();
    explicit ConflictRow(const QByteArray& raw) : TypedRecord(raw) {}
    static const RecordLayout& layout();
    // DataPath & "MATRIX.L" & year code.
    static QString fileName(const QString& dataPath, const QString& yearCode);
    // 255 blanks and the section type: a row as a build starts it.
    static ConflictRow blankRow(QChar sectionType);
    // What an option that needs the matrix says when the year has none: printing it makes it.
    static QString printItFirstText() { return QStringLiteral("You must first print your Conflict Matrix (PM)"); }

    QString conflicts() const { return m_rec.text(int(Conflicts)); }
    // Column j (from 1) holds "X".
    bool conflictsWith(int course) const;
    void setConflict(int course);
    QChar sectionType() const { return m_rec.text(int(SectionType)).at(0); }
    void setSectionType(QChar t) { m_rec.setText(int(SectionType), QString(t)); }
    // "S" for one section, "M" for more, "-" for none.
    static QChar sectionTypeFor(int sectionCount);
};

// The counts a build of the matrix makes, as the printout shows them: for every pair of course
// numbers how many times the students' requests name both. A request names each course of the
// same student once more for every other request (so two students requesting courses 2 and 3
// give 2 at (2, 3)); a course's own cell counts its requests, and course 1's also every
// student record.
class ConflictCounts {
public:
    static constexpr int kMaxCourse = 250;
    static constexpr int kBlockColumns = 14;
    using Requests = std::array<int, 20>;

    // Counts the requests of every student record (blank ones included). A request above 250
    // (or below 0) raises QepError 9. Counts are not held to 16 bits: a large school's count
    // prints whole rather than ending the build.
    static ConflictCounts count(int courseCount, const QList<Requests>& students);

    int courseCount() const { return m_courses; }
    int studentCount() const { return m_students; }
    // The count of row course i against column course j (1..250), own cells halved as printed.
    int at(int row, int column) const;
    // The columns a printout shows: blocks of 14 from 1 while a block starts at or before the
    // last course, so up to the end of the last block.
    int lastPrintedColumn() const;
    // The rows of MATRIX.L: row i gets "X" wherever at(i, j) is not 0 in a printed column,
    // and the section type of its course.
    QList<ConflictRow> rows(const QVector<QChar>& sectionTypes) const;

private:
    int m_courses = 0;
    int m_students = 0;
    QVector<qint32> m_raw; // (kMaxCourse + 1) squared, raw mirrored counts
};

// Rewrites MATRIX.L whole (through a temporary file and a rename).
void writeConflictMatrix(const QString& path, const QList<ConflictRow>& rows);
// Every row of the file; none when it is missing.
QList<ConflictRow> readConflictMatrix(const QString& path);

} // namespace qm
