#pragma once
// The grade box of one high-school year, 20 lines of 34 bytes framed with code page 437 line
// bytes: filled from a student's report-card marks by the grade transfer, or blank, stamped by
// the individual record editor; and the side-by-side view of a new box and the record's text.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QVector>

namespace qm {

class ReportCardRecord;
struct CourseLine;

// Subjects and credits by course number (1..500); any other number has no subject and no credits.
class GradeBoxCourses {
public:
    static constexpr int kLimit = 500;
    GradeBoxCourses() = default;
    explicit GradeBoxCourses(const QVector<CourseLine>& lines);
    QString subject(int course) const;
    // The subject as the record file stores it.
    QByteArray storedSubject(int course) const;
    float credits(int course) const;
private:
    QVector<QString> m_subjects;
    QVector<QByteArray> m_storedSubjects;
    QVector<float> m_credits;
};

// What the filled box reads of the ID items.
struct GradeBoxSettings {
    QString schoolCode;   // item 2: "KX" averages the class average from the quarters
    QString labelScheme;  // item 27: "ZW" and "KX" change the columns and the average's weights
    QString decimals;     // item 28: how the average line shows the average
    QString passFail;     // item 34: "YK" and "ZW" turn pass/fail courses off
    int passMark = 65;    // item 56 when above 0
    QString yearCode;     // the school year's two characters
    // The pass mark of an item-56 text: its value when above 0, else 65.
    static int passMarkOf(const QString& item56);
};

// The marks one box is drawn from, copied out of the roster record.
struct GradeBoxMarks {
    QByteArray name; // 30 bytes as stored
    QString absences[4], tardies[4];
    QString gradeCode;
    struct Slot {
        QString courseNo;
        QString q1, q2, q3, q4, ca, se, re, fa; // 3 characters each
    } rows[12];
    static GradeBoxMarks fromRecord(const ReportCardRecord& r);
};

namespace grade_box {
// "  P  p A+ A- B+ B- C+ C- D+ D-  A  B  C  D  ": a final mark found here passes.
extern const QString kPassingLetters;
// The high-school year (1..4) whose box a grade code fills, 0 for none: 9, A, B and C (any
// case) and 1 to 4.
int recordYearOfGradeCode(const QString& gradeCode);
// The filled box of the grade transfer.
QList<QByteArray> filled(const GradeBoxMarks& marks, const GradeBoxCourses& courses, const GradeBoxSettings& s);
// The blank box the editor stamps: heads from item 27 and the exam labels of items 84 and 85.
QList<QByteArray> blank(const QString& labelScheme, const QString& midtermLabel, const QString& finalLabel);
// The new box beside the record's text at its place, 22 lines of 75 bytes joined by CR LF; a
// "~" on both sides marks each line that differs.
QByteArray differences(const QList<QByteArray>& newBox, const QList<QByteArray>& recordText);
} // namespace grade_box

} // namespace qm
