/*
 * Keeps the text tables from which a document's variables take their values. For each source there
 * is one step that loads bracketed captions for the layout sample and one that overwrites the same
 * entries with the current record's fields. The entry number is the contract between the two: both
 * steps, and whatever reads the tables, must agree on it. The tables persist from record to
 * record, so an entry that an unpack step does not write keeps its earlier text. Notes and user
 * databases therefore have explicit clearing.
 */
#include "documents/data/merge_values.h"
#include "alumni/data/alumni_note.h"
#include "alumni/data/alumnus_record.h"
#include "base/record.h"
#include "base/runtime_numbers.h"
#include "billing/data/packed_date.h"
#include "billing/data/student_account.h"
#include "students/data/report_card_record.h"
#include "students/data/student_data_record.h"

namespace qm {

namespace {
// Writes through operator[], which does not grow the table, so first + texts.size() - 1 must not
// exceed the table's last index.
void put(QVector<QString>& table, int first, const QStringList& texts) {
    for (int k = 0; k < texts.size(); ++k)
        table[first + k] = texts[k];
}
// Widening a float to double is exact, so the number formatted is the stored single itself.
QString floatText(float v) { return plainNumberText(double(v), true); }
} // namespace

// The thirty captions fill entries 1 to 30, which puts the three note captions at 28 to 30, where
// UnpackAlumniNoteValues later writes the note lines.
void MergeValues::LoadAlumniFieldNames() {
    put(AlumniFieldValues, 1,
        {QStringLiteral("[Code/8]"), QStringLiteral("[Name/30]"), QStringLiteral("[Address/25]"), QStringLiteral("[Address/25]"),
         QStringLiteral("[City/20]"), QStringLiteral("[State/2]"), QStringLiteral("[Zip Code/9]"), QStringLiteral("[Area Code Home/3]"),
         QStringLiteral("[Home Phone/8]"), QStringLiteral("[Area Code Work/3]"), QStringLiteral("[Work Phone/8]"),
         QStringLiteral("[Ext. Work/4]"), QStringLiteral("[Employer/20]"), QStringLiteral("[Position/20]"),
         QStringLiteral("[Maiden Name and/or [Spouse]/20]"), QStringLiteral("[Crossref/8]"), QStringLiteral("[Sex/1]"),
         QStringLiteral("[Matching Gift/1]"), QStringLiteral("[Status/3]"), QStringLiteral("[Note/2]"),
         QStringLiteral("[Previous Years/6]"), QStringLiteral("[2 Years ago/6]"), QStringLiteral("[Last Year/6]"),
         QStringLiteral("[Current year/6]"), QStringLiteral("[Pledge/6]"), QStringLiteral("[Payment/6]"), QStringLiteral("[Ref #/6]"),
         QStringLiteral("[Note1/75]"), QStringLiteral("[note2/75]"), QStringLiteral("[note3/75]")});
}

// The list is built in entry order and adds up to the whole table: 5 + 6 * 2 + 4 + 16 * 2 + 1 =
// 54. Adding or dropping a caption shifts all those after it away from the entries
// UnpackBillingValues writes.
void MergeValues::LoadBillingFieldNames() {
    QStringList t{QStringLiteral("[Billing plan/1]"), QStringLiteral("[Bill to/1]"), QStringLiteral("[Comment/75]"),
                  QStringLiteral("[Tuition type/1]"), QStringLiteral("[Tuition $'s/8]")};
    for (int k = 1; k <= 6; ++k) {
        // Fee k takes entries 4 + 2k and 5 + 2k, so fee 1 is at 6 and 7 and fee 6 at 16 and 17.
        t << QStringLiteral("[Fee %1 type/1]").arg(k);
        t << (k == 1 ? QStringLiteral("[fee 1 $/8]") : QStringLiteral("[Fee %1 $/8]").arg(k));
    }
    t << QStringLiteral("[Past yr code/1]") << QStringLiteral("[Past Yrs $/8]") << QStringLiteral("[Penalty code/1]")
      << QStringLiteral("[Penalty $s/8]");
    // Payment k takes entries 20 + 2k and 21 + 2k: payment 1 is at 22 and 23, payment 16 at 52 and
    // 53, which leaves 54 for the note.
    for (int k = 1; k <= 16; ++k)
        t << QStringLiteral("[Payment %1 date/8]").arg(k) << QStringLiteral("[Payment %1/8]").arg(k);
    t << QStringLiteral("[Note/22]");
    put(BillingFieldValues, 1, t);
}

void MergeValues::LoadStudentDataFieldNames() {
    put(StudentDataFieldValues, 1,
        {QStringLiteral("[Student Name/30]"), QStringLiteral("[Parent #1/30]"), QStringLiteral("[Address #1/30]"),
         QStringLiteral("[City #1/15]"), QStringLiteral("[State #1/2]"), QStringLiteral("[Zip #1/5]"), QStringLiteral("[Home Phone #1/10]"),
         QStringLiteral("[Work Phone #1/10]"), QStringLiteral("[School District/2]"), QStringLiteral("[Religion/2]"),
         QStringLiteral("[Parish/2]"), QStringLiteral("[Social Sec. #/11]"), QStringLiteral("[Birth Date/8]"),
         QStringLiteral("[Parent #2/30]"), QStringLiteral("[Address #2/30]"), QStringLiteral("[City #2/15]"),
         QStringLiteral("[State #2/2]"), QStringLiteral("[Zip #2/5]"), QStringLiteral("[Home Phone #2/10]"),
         QStringLiteral("[Work Phone #2/10]"), QStringLiteral("[Emerg. Contact/25]"), QStringLiteral("[Emergency #/10]"),
         QStringLiteral("[Class/2]"), QStringLiteral("[Sex/1]"), QStringLiteral("[Bro's/Sister's/25]")});
    // The list above ends at 25. Entry 26 has no caption, so 27 is set by its own index, just as
    // UnpackStudentDataValues does.
    StudentDataFieldValues[27] = QStringLiteral("[Enrollment Date/8]");
}

// Captions cover entries 1 to 24 only, while UnpackReportCardValues writes all 167.
void MergeValues::LoadReportCardFieldNames(bool gradeCaptionE) {
    put(ReportCardFieldValues, 1,
        {QStringLiteral("[name/30]"), QStringLiteral("[homeroom/3]"),
         gradeCaptionE ? QStringLiteral("[grade (1-9,A-F)]/1]") : QStringLiteral("[grade (781234)/1]"),
         QStringLiteral("[1st Q absence/2]"), QStringLiteral("[2nd Q absence/2]'"), QStringLiteral("[3rd Q absence/2]"),
         QStringLiteral("[4th Q absence/2]"), QStringLiteral("[1st Q tardy/2]"), QStringLiteral("[2nd Q tardy/2]"),
         QStringLiteral("[3rd Q tardy/2]"), QStringLiteral("[4th Q tardy/2]"), QStringLiteral("[course number/3]"),
         QStringLiteral("[1st Q grade/3]"), QStringLiteral("[1st Q E&C/3]'"), QStringLiteral("[2nd Q grade/3]"),
         QStringLiteral("[2nd Q E&C/3]"), QStringLiteral("[3rd Q grade/3]'"), QStringLiteral("[3rd Q E&C/3]"),
         QStringLiteral("[4th Q grade/3]"), QStringLiteral("[4th Q E&C/2]"), QStringLiteral("[cl ave./midt exam/3]"),
         QStringLiteral("[school exam/midt exam/3]"), QStringLiteral("[regents/final exam/3]"), QStringLiteral("[final average/3]")});
}

// Fields count from 0 and entries from 1, hence f + 1. The field order of AlumnusRecord is thus
// the numbering the documents use.
void MergeValues::UnpackAlumnusValues(const AlumnusRecord& r) {
    for (int f = 0; f < AlumnusRecord::kFieldCount; ++f) {
        // These two fields are held as numbers and must be turned into decimal text; the others
        // are already text.
        if (f == AlumnusRecord::NoteNo)
            AlumniFieldValues[f + 1] = QString::number(r.noteNo());
        else if (f == AlumnusRecord::CrossRefNo)
            AlumniFieldValues[f + 1] = QString::number(r.crossRefNo());
        else
            AlumniFieldValues[f + 1] = r.text(AlumnusRecord::Field(f));
    }
}

void MergeValues::UnpackAlumniNoteValues(const AlumniNote& note) {
    for (int i = 0; i < 3; ++i)
        AlumniFieldValues[28 + i] = note.line(i);
    // The note's two numbers, each as the two characters it is stored in.
    AlumniFieldValues[31] = bytes::text(note.raw(), 225, 2);
    AlumniFieldValues[32] = bytes::text(note.raw(), 227, 2);
}

// Empties the entries UnpackAlumniNoteValues fills, so that an alumnus without a note does not
// show the note of the one before.
void MergeValues::clearAlumniNoteValues() {
    for (int n = 28; n <= 32; ++n)
        AlumniFieldValues[n].clear();
}

void MergeValues::UnpackBillingValues(const StudentAccount& a) {
    const FixedRecord& rec = a.record();
    auto amount = [&](int field) { return floatText(rec.single(field)); };
    BillingFieldValues[1] = a.text(StudentAccount::BillingPlan);
    BillingFieldValues[2] = a.text(StudentAccount::BillTo);
    BillingFieldValues[3] = a.text(StudentAccount::BillComment);
    BillingFieldValues[4] = a.text(StudentAccount::TuitionCode);
    BillingFieldValues[5] = amount(StudentAccount::Tuition);
    for (int k = 0; k < StudentAccount::kFees; ++k) {
        // Fees count from 0 here: k = 0 gives entries 6 and 7, k = 5 gives 16 and 17. A seventh
        // fee would run into the past years entries at 18.
        BillingFieldValues[6 + 2 * k] = a.text(StudentAccount::feeCodeField(k));
        BillingFieldValues[7 + 2 * k] = amount(StudentAccount::feeAmountField(k));
    }
    BillingFieldValues[18] = a.text(StudentAccount::PastYearsCode);
    BillingFieldValues[19] = amount(StudentAccount::PastYearsAmount);
    BillingFieldValues[20] = a.text(StudentAccount::PenaltyCode);
    BillingFieldValues[21] = amount(StudentAccount::PenaltyAmount);
    for (int k = 0; k < StudentAccount::kPayments; ++k) {
        // Only the two blanks of an empty slot mean no date: a date of a two-digit year below
        // 28 packs below 10000 and is a date all the same.
        const int16_t p = a.paymentDate(k);
        // The mark is tested before any conversion, so an empty slot gives an empty text instead
        // of a made-up date.
        BillingFieldValues[22 + 2 * k] = p == kEmptySlotMark ? QString() : packedFnroBlankYear(p);
        BillingFieldValues[23 + 2 * k] = amount(StudentAccount::paymentAmountField(k));
    }
    BillingFieldValues[54] = a.text(StudentAccount::OfficeComment);
}

void MergeValues::UnpackStudentDataValues(const StudentDataRecord& d) {
    for (int n = 1; n <= 25; ++n)
        StudentDataFieldValues[n] = d.mergeCodeText(n);
    StudentDataFieldValues[27] = d.mergeCodeText(27);
}

void MergeValues::UnpackReportCardValues(const ReportCardRecord& r) {
    for (int n = 1; n <= kReportCard; ++n)
        ReportCardFieldValues[n] = r.mergeCodeText(n);
}

// Items lie end to end, each starting where the previous width ended: widths 8 and 20 cut
// characters 0 to 7 and 8 to 27. A record that ends early gives short or empty items, and widths
// beyond the thirtieth are ignored.
void MergeValues::cutUserRecord(QVector<QString>& table, const QString& record, const QVector<int>& widths) {
    int start = 0;
    for (int i = 0; i < widths.size() && i < kUser; ++i) {
        table[i + 1] = record.mid(start, widths[i]);
        start += widths[i];
    }
    // Without this, a database with fewer items would leave texts of an earlier record in the
    // upper entries.
    for (int i = int(widths.size()); i < kUser; ++i)
        table[i + 1].clear();
}

} // namespace qm
