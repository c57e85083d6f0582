#pragma once
// The merge of the import files into the alumni year: record n of ALUMNI.IMP against record n
// of ALUMNI.L, with the notes each points to. Equal pairs pass silently; a pair that differs is
// shown field by field and, unless it differs only in the pledge, payment or note number, waits
// for the user to take the imported record or keep the current one. Pledges and payments may be
// taken over on their own ("auto"); a note is merged only when both records point to the same
// note record, differing notes are left for the user to enter by hand.
//
// The run is a state machine, so it never waits inside a loop: advance() compares up to the
// next pair that needs a decision (Waiting) or the end of the range (Finished); decide() settles
// that pair. Nothing is written while it runs: every decision is kept and save() writes them all,
// and the removal of the import files when asked, in one save. Each record and note is then
// read again under its lock, and a field another machine changed since it was compared keeps
// that machine's value.
#include "alumni/data/alumni_note.h"
#include "alumni/data/alumnus_record.h"
#include "base/record_file.h"
#include <QMap>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace qm {

class CommitRecord;

enum class MergeChoice { None, Imported, Original }; // none, "A", "B"

// One pair that differs, as the run shows it.
struct MergePair {
    int number = 0;
    QStringList imported, current; // the comparison texts: 27 fields, or 32 when either has a note
    bool ask = false;         // a decision is needed
    bool notesDiffer = false; // the note numbers differ: the notes are to be entered by hand
    // The two hold different alumni (both have a code, and the codes differ): the files were
    // numbered apart, as by a pack and sort of either. The import cannot replace this record.
    bool otherAlumnus = false;
    QString text;             // the comparison as the screen shows it, lines ending "\n"
};

class AlumniMerge {
public:
    AlumniMerge(const QString& alumniPath, const QString& yearCode);
    ~AlumniMerge();
    AlumniMerge(const AlumniMerge&) = delete;
    AlumniMerge& operator=(const AlumniMerge&) = delete;

    static constexpr int kFieldCount = 27;
    static constexpr int kWithNotes = 32;
    // The captions of fields 1 to 32 (index k - 1); fields 31 and 32 have none.
    static const QStringList& captions();
    // The comparison texts of a record and its note (null: no note): 27, or 32 with withNotes.
    static QStringList fieldTexts(const AlumnusRecord& r, const AlumniNote* note, bool withNotes);
    // Whether "auto" takes the imported pledge or payment: two amounts compare as numbers, any
    // other pair ("?", "REF", blanks) by the code of their characters; the higher one wins.
    static bool autoTakes(const QString& imported, const QString& current);
    // The comparison text of a pair (header, name line, a line for each differing field, and
    // the notes block when the note numbers differ).
    static QString comparisonText(int number, const QString& yearCode, const QStringList& imported, const QStringList& current,
                                  bool notesDiffer);

    bool autoFix = false;  // "Auto merge pledges and payments."
    std::function<void(const MergePair&)> onShow; // each pair that differs, when it is reached

    // Opens the files for the range first..last (the end is held to the import's last record).
    // Raises QepError: 53 naming ALUMNI.IMP when there is none.
    void begin(int first, int last);

    enum class State { Idle, Comparing, Waiting, Finished, Stopped, Saved };
    State state() const { return m_state; }
    // Compares on until a pair needs a decision or the range ends. Raises QepError.
    State advance();
    // Settles the pair that waits: Imported ("A") or Original ("B"). Imported is refused (false,
    // the pair still waits) for a pair of two different alumni.
    bool decide(MergeChoice choice);
    // Ends the run where it stands (Quit while it waits): no further pair is compared.
    void stop();
    // The pair last shown (null before the first difference).
    const MergePair* lastShown() const { return m_shown ? &*m_shown : nullptr; }
    int lastNumber() const { return m_last; }

    // Records and notes the decisions so far change.
    int pendingRecords() const { return int(m_records.size()); }
    int pendingNotes() const { return int(m_noteChanges.size()); }
    // Writes every decision, and removes ALUMNI.IMP and ALUMNOTE.IMP when asked, in one save.
    // Raises QepError (70 for a record another machine keeps locked); nothing is written then
    // and save() may be called again.
    void save(bool removeImport);
    // Fields left as another machine wrote them after they were compared (by the last save).
    int keptByOthers() const { return m_keptByOthers; }

private:
    struct Change {
        QByteArray before, after;
    };
    AlumnusRecord readRecord(const RecordFile& f, int n) const;
    AlumniNote readNote(const RecordFile* f, int n) const;
    AlumniNote currentNote(int n) const;
    void settle(MergeChoice choice);
    void saveFile(CommitRecord& set, const QString& stored, RecordFile& file, bool opened, const QMap<int, Change>& changes,
                  const RecordLayout& layout, const QByteArray& blank, std::vector<std::unique_ptr<PatientRecordLock>>& locks);

    QString m_path, m_year;
    RecordFile m_alumni, m_notes, m_import, m_importNotes;
    bool m_hasAlumni = false, m_hasNotes = false, m_hasImportNotes = false;
    int m_next = 0, m_last = 0;
    State m_state = State::Idle;
    std::optional<MergePair> m_shown;
    // The pair that waits: both records and their notes.
    AlumnusRecord m_cur, m_imp;
    AlumniNote m_curNote, m_impNote;
    int m_curNoteNo = 0, m_impNoteNo = 0;
    QMap<int, Change> m_records, m_noteChanges;
    int m_keptByOthers = 0;
};

} // namespace qm
