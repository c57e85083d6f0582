#pragma once
// The save of the course list screen: the course list alone, or the section counts with a new
// section set built from the list or the existing set updated to the new counts. Everything is
// computed and checked in memory first (the conflict matrix present, the counts within the
// files' limits, the user's answers); only then are the files rewritten, together through one
// commit record, so that a crash leaves the old set or the new one.
#include "scheduling/data/course_table.h"
#include "scheduling/data/schedule_shape.h"
#include <QList>
#include <QString>
#include <QVector>
#include <functional>

namespace qm {

// How the save asks the user; the screen routes these through its message and input boxes.
struct SetSaveQuestions {
    // An information box titled "QEP".
    std::function<void(const QString& text)> message;
    // A box without a title of its own.
    std::function<void(const QString& text)> untitledMessage;
    // The "Keep section" input box with its default; the empty text when cancelled.
    std::function<QString(const QString& defaultText)> keepSection;
    // Yes and No, titled "QEP"; true for Yes.
    std::function<bool(const QString& text)> yesNo;
};

class SectionSetSave {
public:
    enum class Outcome { Saved, NoChanges, NoMatrix, TooMany, Cancelled };

    SectionSetSave(QString dataPath, QString yearCode, SetSaveQuestions questions, ScheduleShape shape = {});

    // The course list: entries 1 to the last one holding a course (and, where the file held
    // more records, the rest of its former records) go to QEPCL.L.
    Outcome saveCourseList(const CourseListTable& table);
    // The section counts: setMode "D" builds a new set, "U" updates the existing one.
    Outcome saveSections(const CourseListTable& table, QChar setMode);

    // The first SectionId after the set the stored course list describes: from the last
    // course whose first section plus count is not 0.
    static int nextSectionIdOf(const QList<CourseRecord>& courses);
    // Where an update takes each new section from: entry d (from 1) is the old SectionId new
    // section d continues, 0 for a new empty section. Filled by the last saveSections.
    const QVector<int>& sectionMap() const { return m_map; }
    // The slots a rebuilt slot file could not list every section in.
    const QList<int>& fullSlots() const { return m_fullSlots; }

    // The text naming the slots whose records are full (day letter and period).
    static QString fullSlotsMessage(const QList<int>& slotList, const ScheduleShape& shape);

private:
    QList<CourseRecord> mergedList(const CourseListTable& table, int j, const QList<QByteArray>& old) const;
    Outcome build(const QList<CourseRecord>& courses);
    Outcome update(QList<CourseRecord> courses);
    bool countsFit(const QList<CourseRecord>& courses);
    QList<QByteArray> rebuiltSlots(const QList<SectionRecord>& sections);
    QList<QByteArray> matrixWithTypes(const QList<CourseRecord>& courses) const;

    QString m_dataPath, m_year;
    SetSaveQuestions m_ask;
    ScheduleShape m_shape;
    QVector<int> m_map;
    QList<int> m_fullSlots;
};

} // namespace qm
