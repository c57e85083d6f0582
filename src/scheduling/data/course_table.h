#pragma once
// The course list as the course list screen holds it: entries numbered from 1, entry n being
// record n of QEPCL.L. The screen shows and edits entries 1 to 200, ten to a page of seven
// cells; Insert and Delete move whole entries, their section counts and first sections with
// them. The file is written only by the save.
#include "scheduling/data/scheduler_files.h"
#include <QList>
#include <QStringList>
#include <QVector>

namespace qm {

class CourseListTable {
public:
    static constexpr int kCapacity = 500;  // what a load reads
    static constexpr int kShown = CourseRecord::kMaxCourses;
    static constexpr int kRowsPerPage = 10;
    static constexpr int kCellsPerRow = 7;
    // The seven columns: the fields Code to FirstSection.
    static constexpr int kColumnWidths[kCellsPerRow] = {4, 12, 5, 1, 50, 3, 3};

    CourseListTable();
    // Entries 1..records.size() (at most 500) from the file's records; the others empty.
    void load(const QList<QByteArray>& records);
    int loadedCount() const { return m_loaded; }

    const CourseRecord& entry(int n) const { return m_entries[n - 1]; }
    CourseRecord& entry(int n) { return m_entries[n - 1]; }
    // Any of the seven fields holds a character above the blank (zero bytes count as empty).
    bool isUsed(int n) const;
    // The highest used entry among 1..200; 1 when none is used.
    int lastUsed() const;
    // The highest entry among 1..200 whose Code to SectionCount hold a character above the
    // blank before any below it; 1 when none does. The course list save writes up to it.
    int lastForSave() const;

    // The seven cells of an entry, trimmed (a zero byte ends a field).
    QStringList cellTexts(int n) const;
    // Stores seven cell texts into an entry, each cut or blank-padded to its field's width.
    void storeCells(int n, const QStringList& cells);

    // Entries a..199 move to a+1..200 and entry a becomes blanks; false (nothing moved) when
    // entry 200 is used.
    bool insertAt(int a);
    // Entries a+1..200 move to a..199 and entry 200 becomes blanks.
    void deleteAt(int a);

    // The last year code of a scheduling year: item 3 when the scheduling year is item 4,
    // else the year before item 3 ("98" gives "97", "00" gives "99").
    static QString lastYearCode(const QString& item3, const QString& item4, const QString& schedulingYear);
    // The single attendance course of a list made from nothing.
    static CourseRecord attendanceCourse();
    // A course made from a line of last year's code list of courses.
    static CourseRecord fromCourseLine(const QString& subject, const QString& credits, const QString& books);

private:
    QVector<CourseRecord> m_entries;
    int m_loaded = 0;
};

} // namespace qm
