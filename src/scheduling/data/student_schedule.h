#pragma once
// The students' schedules SCHEDULE.L: one 512-byte record per student, record number = the
// student's number in the roster. Name, grade, 20 requested courses, the section each request
// was placed in with its placement mark, the week's grid of occupied slots and the homeroom.
// Writers write the first 294 bytes; the rest is spare. Built from nothing, a record holds zero
// bytes, as one read past the end of the file does.
#include "base/record.h"
#include <QChar>
#include <QString>

namespace qm {

struct Assignment;
class ScheduleGrid;

class StudentSchedule : public TypedRecord<StudentSchedule> {
public:
    StudentSchedule();
    explicit StudentSchedule(const QByteArray& raw) : TypedRecord(raw) {}
    static constexpr int kLength = 512;
    static constexpr int kUsedLength = 294;
    static constexpr int kRequests = 20;
    static constexpr int kGridWidth = 120;

    // Fields: Name, Grade, Request1..20, Assignment1..20, ScheduleGrid, Homeroom, Spare.
    static const RecordLayout& layout();
    // DataPath & "SCHEDULE.L" & year code.
    static QString fileName(const QString& dataPath, const QString& yearCode);
    // A new student as the requests screen adds one: blank name, grade, requests, assignments,
    // homeroom and a free grid; the spare bytes zero.
    static StudentSchedule newStudent();

    QString name() const;
    void setName(const QString& v);
    QString grade() const;
    void setGrade(const QString& v);
    QString homeroom() const;
    void setHomeroom(const QString& v);

    // Request k (1..20): the course number as stored, and its value (0 = no request).
    QString request(int k) const;
    int requestedCourse(int k) const;
    void setRequest(int k, const QString& v);

    // Assignment k (1..20): four characters, the section right-aligned followed by its mark;
    // "   n" when the request cannot be scheduled, blank when not placed yet.
    QString assignment(int k) const;
    void setAssignment(int k, const QString& v);
    // The section number of the assignment (0 when blank or "   n").
    int assignedSection(int k) const;
    // The placement mark: the assignment's last character.
    QChar placementMark(int k) const;
    // Writes the section right-aligned with its mark ("  5e").
    void placeRequest(int k, int sectionId, QChar mark);
    Assignment assignmentOf(int k) const;
    void setAssignment(int k, const Assignment& a);
    // Gives up request k's placement: a blank assignment and its letter off the grid.
    void freeRequest(int k);
    // The requests that name a course (value above 0).
    int requestCount() const;

    // One character per slot: blank free, else the letter of the request meeting there.
    QString scheduleGrid() const;
    void setScheduleGrid(const QString& v);
    ScheduleGrid grid() const;
    void setGrid(const ScheduleGrid& g);
    // The letter of request k in the grid ("A" for request 1).
    static QChar requestLetter(int k) { return QChar(64 + k); }

    // A record whose name sorts below "A" holds no student; "@" anywhere marks an inactive one.
    bool isFree() const;
    bool isInactive() const;
};

} // namespace qm
