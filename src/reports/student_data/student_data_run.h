#pragma once
// The student data printouts of the student data print screen ("PRPD" from the student data
// file, "ASPD" from the after-school roster): the run that orders, filters and hands each
// student to its print type, the unpacked fields every print type reads, and the print types
// themselves (data sheet and its "~" export, mailing labels, attendance register, free form).
// Widget-free: the screen fills a StudentDataRun from its controls; tests fill one directly.
#include "output/label_sheet.h"
#include "output/print_range.h"
#include "reports/student_data_fields.h"
#include <QDate>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>

namespace qm {

class RecordFile;

// CVSDF: a StudentDataRecord's 27 fields into elements 1..27; cvasd: an AfterSchoolStudent's,
// with the grade into 27 and the homeroom into 28. An empty element becomes one blank.
void CVSDF(const QByteArray& raw, StudentDataFields& fields);
void cvasd(const QByteArray& raw, StudentDataFields& fields);

// What stays on the screen from one Print to the next, with the document it belongs to.
struct StudentDataScreenState : LabelSheetState {
    bool ExportHeaderPending = true;
    double PFontSize = 12;
    StudentDataFields fields;
};

// The print types of OPTPStyp.
enum StudentDataPrintType { FreeFormType = 0, DesignedType = 1, MailingLabelsType = 2, AttendanceRegisterType = 3 };

struct StudentDataRun {
    RecordFile* studentFile = nullptr; // SDF.L or ASDF.L, 512-byte records
    bool afterSchool = false;          // "ASPD"
    int printType = DesignedType;
    bool exportLine = false;           // "SL"
    PrintRange range;                  // the two range boxes as typed
    bool skipInactive = false;
    bool alphaOrder = false;
    QString targetItemText;            // TxtTIN
    QString targetText;                // TXTTV
    QString sequenceStartText, sequenceEndText; // TxtTSN(0), TxtTSN(1)
    bool includeSequenceNumber = false; // ChkSn
    bool sequenceAllowed = false;
    QStringList parameters;            // the 50 free-form entries, the shown page included
    int labelsAcross = 1;
    int labelWidth = 40;
    int device = 1;                    // printerflag
    QStringList gradeTitles;           // 0..16
    StudentDataScreenState* state = nullptr;
    std::function<void(int)> showProgress;
    std::function<void(bool)> showPause;       // "Please be patient..." while the old order is read
    QDate today = QDate::currentDate();        // the register's "As of"
};

// The whole run (PrintStudentData).
void PrintStudentData(StudentDataRun& run);
// The Quick View's data sheets over the roster's studentCount students: the designed sheet with
// its day list, in numeric or alphabetical order, and a line of tildes after the last.
void PrintQuickViewStudentData(StudentDataRun& run, int studentCount);
// The alphabetical sort key of student n: five letters of the name (free records last), three
// of the first parent's name, then the number.
QString AlphaOrderKey(const StudentDataFields& f, int n);
// The students of a run's count in print order: by number, or (student data file, alpha order)
// as ALPHADAT.L learns and keeps it.
QList<int> studentDataOrder(const StudentDataRun& run, int count);

// --- Shared pieces, as the print types use them -----------------------------------------------

// What one student's print types read besides the fields.
struct StudentDataContext {
    const StudentDataRun* run = nullptr;
    int student = 0;
    QStringList districtNames; // line k = code k, index k - 1
    QStringList parishNames;
    QStringList calendarLines; // 0 the quarter line, k the date of school day k
    QString districtName(const QString& numberText) const;
    QString parishName(const QString& numberText) const;
};

// attsum(dayString, 3): the attendance summary as lines (a student's codes by date and the
// counts; an after-school child's days with hours and the totals).
QStringList attsum(const QString& dayString, const QStringList& calendarLines, bool afterSchool, int periodsPerHour);
// ID item 59, the billable periods an hour (4 when it holds no number above 0).
int billablePeriodsPerHour();
// "19" and the class from 85 on, else "20" and the class.
QString classYearText(const QString& classField);
// A parent's city line: the city up to its first run of two blanks, the separator, the state,
// a blank and the zip; empty when all three are blank.
QString cityLine(const QString& city, const QString& state, const QString& zip, const QString& separator);

// Free-form entries: -999 for a blank entry, else the number typed; lastItem the last one used.
struct FreeFormItems {
    std::array<int, 51> v{};
    int lastItem = 1;
};
FreeFormItems BuildFreeFormItems(const QStringList& parameters);

void PrintStudentDataSheet(const StudentDataContext& c, const StudentDataFields& f);
// The Quick View's sheet: the emergency, sibling, district and parish rows of its own and the
// student's absent, late, truant and other coded days with their dates and totals.
void PrintQuickViewDataSheet(const StudentDataContext& c, const StudentDataFields& f);
void PrintFreeFormEntry(const StudentDataContext& c, const StudentDataFields& f, const FreeFormItems& items);
void PrintAttendanceRegister(const StudentDataContext& c, const StudentDataFields& f);

// The labels of one run: the row being filled and what the run counts.
class MailingLabels {
public:
    explicit MailingLabels(StudentDataRun& run);
    void AddMailingLabel(const StudentDataFields& f, int position, int rangeEnd);
    void FlushLabelRow() { m_sheet.flushRow(); }
    void EndLabelRun() { m_sheet.endRun(); }

private:
    StudentDataRun& m_run;
    LabelSheet m_sheet;
};

} // namespace qm
