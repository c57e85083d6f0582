#pragma once
// The alumni office's printouts from one print screen: the master list (and its "~" export),
// mailing labels one to three across or exported, pledge cards on wide or narrow stock, the
// reminder bills and the giving statistics. Each walk reads ALUMNI.L, hands every alumnus to
// SelectAlumnus and prints what is kept. Widget-free: the screen fills an AlumniJob from its
// controls; tests fill one directly.
#include "output/label_sheet.h"
#include <QDate>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>

namespace qm {

class AlumnusRecord;
class AlphaMessageGate;

// What stays with the screen from one Print to the next (one document): the label count and
// the rows on the paper sheet (LabelSheetState), the export header still to come and the row
// of labels a direct entry leaves waiting.
struct AlumniReportState : LabelSheetState {
    bool ExportHeaderPending = true;
    std::array<std::array<QString, 5>, 3> LabelRow;
    int LabelColumn = 0;
};

// The selection switches ChkALty and the panels they open, as the screen holds them.
struct AlumniSelection {
    enum Check { SkipDeceased, UseCode, OweOrContact, RangeOrGaveBefore, ByStatus, DirectEntry };
    std::array<bool, 6> checks{};
    QString codeText = QStringLiteral(" ");   // TXTCode
    bool statusEquals = true;                 // OptStEQ
    QString statusText = QStringLiteral(" "); // TXTStatus
    bool onPayment = false;                   // OPTPlPa(1)
    QString minText = QStringLiteral(" "), maxText = QStringLiteral(" ");
    int crossRef = 0;   // OptCrRef: 0 Ignore, 1 Only print 1st entry, 2 print Both; -1 none
    int couples = 2;    // OptCnc: 0 Couples, 1 Non-C's, 2 All
    int zipPhone = 2;   // optzipph: 0 has Zip, 1 has Phone, 2 either/both
    bool checked(Check c) const { return checks[std::size_t(c)]; }
};

// SelectAlumnus: "N" keeps the alumnus, "Y" rejects it. Sets crossRefChoice ("I", "O", "B")
// from the cross-reference buttons; direct entry selects "Ignore" on them first.
QString SelectAlumnus(const AlumnusRecord& a, const QString& optionCode, AlumniSelection& sel, QString& crossRefChoice);

// The eight gift-size limits: 1, 10, 25, 50, 100, 200, 1000, 10000, entries 1-6 from ID items
// 68-73 when item 68 is above 0.
std::array<int, 8> PayRange();
// The names of the code letters, element k for the letter of code 64 + k (0..27): ALUMCODE.L
// when it holds 26 lines, else the built-in table.
QStringList alumniCodeNames(const QString& alumniPath, const QString& yearCode);

struct AlumniJob {
    QString optionCode;               // ALPM, ALPL, ALPS, ALPP, ALPB
    QString alumniPath, yearCode;
    AlumniSelection sel;
    QString sequenceStart = QStringLiteral("1"), sequenceEnd; // TxtSN
    QString directNumber;             // txtstnu
    QString title;                    // txtrcmess
    // Master list.
    bool alphabetic = false;          // Optorder(1)
    int format = 2;                   // OptHow: 0 Full entry, 1 name and Code, 2 with Gift cat., 3 Name only
    bool exportLine = false;          // SSCSL
    // Bills: the billing period 0..3 ("2".."5"); labels: 0..2 across 1..3, 3 "S", 4 "S+".
    int period = 0;
    QString dueDate = QStringLiteral("MM/DD/YY");
    // Labels.
    bool zipOrder = false;
    QString startZip = QStringLiteral("00000"), endZip = QStringLiteral("99999");
    // Statistics.
    bool tracking = false;
    QString targetCode;

    int device = 1;
    std::array<int, 8> payRange{1, 10, 25, 50, 100, 200, 1000, 10000};
    QStringList codeNames;            // 28 entries (pledge cards)
    QDate today = QDate::currentDate();
    AlumniReportState* state = nullptr;
    AlphaMessageGate* gate = nullptr;
    std::function<void(int)> showProgress;
    // Labels in zip order, after the marker file is written: the zip-list builder, modally.
    std::function<void()> buildZipList;
};

// The job of the option code, from the caption of the screen window to its last line. The
// output is open; the caller ends it. QepError for a file that cannot be read.
void RunAlumniJob(AlumniJob& job);

// The marker the zip-list builder finds when the labels open it: "QEP" and the character of
// code 200 in the start folder, one line "CZ".
QString zipListMarkerPath();

} // namespace qm
