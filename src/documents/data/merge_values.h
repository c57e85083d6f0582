#pragma once
// The value tables a document's variables read: one text per field of each source, first the
// field's bracketed name and width (the layout sample) and then, record by record, the
// record's fields at their stored widths.
#include <QString>
#include <QStringList>
#include <QVector>

namespace qm {

class AlumnusRecord;
class AlumniNote;
class StudentAccount;
class StudentDataRecord;
class ReportCardRecord;

struct MergeValues {
    static constexpr int kAlumni = 32, kBilling = 54, kStudentData = 30, kReportCard = 167, kUser = 30;
    // Entry n of each table is index n; index 0 is unused.
    QVector<QString> AlumniFieldValues = QVector<QString>(kAlumni + 1);
    QVector<QString> BillingFieldValues = QVector<QString>(kBilling + 1);
    QVector<QString> StudentDataFieldValues = QVector<QString>(kStudentData + 1);
    QVector<QString> ReportCardFieldValues = QVector<QString>(kReportCard + 1);
    QVector<QString> UserFieldValuesU = QVector<QString>(kUser + 1);
    QVector<QString> UserFieldValuesV = QVector<QString>(kUser + 1);

    void LoadAlumniFieldNames();
    void LoadBillingFieldNames();
    void LoadStudentDataFieldNames();
    // gradeCaptionE: ID item 41 is "E".
    void LoadReportCardFieldNames(bool gradeCaptionE = false);

    void UnpackAlumnusValues(const AlumnusRecord& r);
    void UnpackAlumniNoteValues(const AlumniNote& note);
    void clearAlumniNoteValues();
    void UnpackBillingValues(const StudentAccount& a);
    void UnpackStudentDataValues(const StudentDataRecord& d);
    void UnpackReportCardValues(const ReportCardRecord& r);
    // One student's record of a user database cut into its items (CVUData, CVVData).
    static void cutUserRecord(QVector<QString>& table, const QString& record, const QVector<int>& widths);
};

} // namespace qm
