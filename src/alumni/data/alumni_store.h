#pragma once
// The alumni files of one alumni year as the editor and the payment and pledge entry change
// them, so that machines sharing the folder lose nothing: a record is rewritten under its lock
// from what the file holds at that moment, changing only what the screen changed; a payment is
// added to the amount read under the lock; new alumni and notes take their numbers under the
// file's append lock; a gift's log line and its record change in one save, so a kill leaves both
// or neither.
#include "alumni/data/alumni_note.h"
#include "alumni/data/alumnus_record.h"
#include "base/record_file.h"
#include <QString>
#include <QStringList>

namespace qm {

// ALUMNI.L and ALUMNOTE.L, opened when they exist: a missing file reads as empty and is created
// by the first write, so opening a screen creates nothing.
class AlumniFiles {
public:
    AlumniFiles() = default;
    AlumniFiles(const QString& alumniPath, const QString& yearCode) { setYear(alumniPath, yearCode); }
    void setYear(const QString& alumniPath, const QString& yearCode);
    QString alumniName() const { return m_alumniName; } // as stored: folder, name, year
    QString notesName() const { return m_notesName; }

    // The open file, or null while it is missing (create: made empty then).
    RecordFile* alumni(bool create = false);
    RecordFile* notes(bool create = false);
    int count();     // records of ALUMNI.L
    int noteCount(); // records of ALUMNOTE.L
    // Record n (1 to count).
    AlumnusRecord read(int n);
    AlumniNote readNote(int n);
    void close();

    // A new record's append lock: a record number no alumnus or note can have.
    static constexpr int kAppendLock = AlumnusRecord::kMaxRecords + 1;

private:
    RecordFile* openFile(RecordFile& f, const QString& stored, int length, bool create);
    QString m_alumniName, m_notesName;
    RecordFile m_alumni, m_notes;
};

// One save of the editor.
struct AlumnusSave {
    int number = 0;        // the reference number shown (record count + 1 for a new alumnus)
    bool isNew = false;    // started with "Add new alumnus"
    AlumnusRecord shown;   // the cells as shown
    AlumnusRecord edited;  // the cells as saved
};

// Writes the record. An existing alumnus: under its lock, the fields that differ between shown
// and edited replace those of the record as the file holds it now; gives what was written. A new
// alumnus: written whole as the next record under the append lock, whatever number it was shown
// under; number then says the number it took, and false (nothing written) when the file is full.
// QepError 70 for a lock that stays held elsewhere.
bool saveAlumnus(AlumniFiles& files, AlumnusSave& save, AlumnusRecord* written = nullptr);

// One note as the editor saves it.
struct NoteSave {
    int noteNo = 0;        // the note's number; 0 with isNew: taken at save
    bool isNew = false;    // started with "Add Note"
    AlumniNote shown;      // the note buffer as read (or the empty buffer)
    AlumniNote edited;     // the buffer with the lines, the alumnus and its cross-reference
};
// Writes the note: a new one as the next record under the notes' append lock (its number is
// returned; 0, nothing written, when the notes file is full), an existing one under its lock
// changing what differs from shown.
int saveNote(AlumniFiles& files, const NoteSave& save);

// The linked alumnus gets this alumnus's note when it has none. Linked: written (or already the
// same note); Other: it has a note of its own and is left alone.
enum class CrossNote { Linked, Other };
CrossNote linkCrossNote(AlumniFiles& files, int crossRefNo, int noteNo);

// A payment or pledge entry as the gift frames make it.
struct GiftEntry {
    int number = 0;
    QString amount;    // payment: the amount as typed; pledge: the pledge cell ("?", "REF", the amount)
    QString codeCell;  // for the log line
    QString nameCell;
    QString logPath;
    QString date;      // MM/DD/YY
};
// What of an entry stands, kept by the screen across retries, so a retry after the entry's save
// was recorded never enters it again.
struct GiftProgress {
    bool logged = false;  // the save of the line and the record is recorded: it stands, or the
                          // next open of the folder finishes it
    bool written = false;
};
enum class GiftOutcome { Done, DoesNotFit };
// A payment: under the log's lock and the record's, the amount is added in cents to the payment
// the record holds now; a sum that does not fit its six characters is refused with nothing
// written. The log line and the record are saved together. Raises QepError with step 1 (nothing
// written) or 2 (the save is recorded but not finished: a retry finishes it).
GiftOutcome enterPayment(AlumniFiles& files, const GiftEntry& entry, GiftProgress& progress, AlumnusRecord* written = nullptr);
// A pledge: the record's pledge replaced by the entry's (refused when longer than six), the same way.
GiftOutcome enterPledge(AlumniFiles& files, const GiftEntry& entry, GiftProgress& progress, AlumnusRecord* written = nullptr);

// The payment a payment entry leaves: the stored payment plus the amount, in cents, written
// without a leading blank ("0" for nothing); empty when it does not fit six characters.
QString paymentAfter(const QString& stored, const QString& amount);

} // namespace qm
