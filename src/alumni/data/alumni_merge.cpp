/*
 * Compares the import with the year's alumni file record by record, takes a choice where a pair
 * differs, and saves all results in one commit. After begin has checked and opened the files,
 * advance walks the range, settles by itself what needs no question and returns Waiting for the
 * rest; decide settles the shown pair, and advance is called again. Results gather in m_records
 * and m_noteChanges as the bytes before and after, and no file changes until save. The state tells
 * advance, decide and stop whether they may act.
 */
#include "alumni/data/alumni_merge.h"
#include "alumni/data/alumni_file_check.h"
#include "alumni/data/alpha_list.h"
#include "alumni/data/alumni_import_file.h"
#include "base/commit_record.h"
#include "base/field_format.h"
#include "base/file_names.h"
#include "base/money.h"
#include "base/qep_error.h"
#include <QDir>
#include <QFileInfo>

namespace qm {

namespace {
const QChar kMergeRule(0x2502);

// A record past a file's end holds nobody: blank texts, no note, no link.
AlumnusRecord noAlumnus() {
    AlumnusRecord r;
    r.setNoteNo(0);
    r.setCrossRefNo(0);
    return r;
}

// A line that begins with a character below the blank, such as a zero byte, reads as empty, so a
// line never written equals an empty one when notes are compared.
QString mergeNoteLine(const AlumniNote& n, int i) {
    const QString line = n.line(i);
    return line.isEmpty() || line.at(0) < u' ' ? QString() : line;
}

// An amount as the giving fields hold it: digits with at most one point, perhaps a minus.
bool isGivingAmount(const QString& text) {
    const QString t = text.trimmed();
    int digits = 0, points = 0;
    for (int i = 0; i < t.size(); ++i) {
        const QChar c = t.at(i);
        // isDigit also accepts the digits of other scripts, hence the limit to ASCII.
        if (c.isDigit() && c.unicode() < 128)
            ++digits;
        else if (c == u'.')
            ++points;
        else if (!(c == u'-' && i == 0))
            return false;
    }
    return digits > 0 && points <= 1;
}

QByteArray mergeFieldBytes(const QByteArray& raw, const FieldDef& f) { return raw.mid(f.offset, f.width); }

QString mergeFolderOf(const QString& alumniPath) {
    // An empty path stands for the current folder.
    return QDir(resolveFileName(alumniPath.isEmpty() ? QStringLiteral(".") : alumniPath)).absolutePath();
}
} // namespace

AlumniMerge::AlumniMerge(const QString& alumniPath, const QString& yearCode) : m_path(alumniPath), m_year(yearCode) {}
AlumniMerge::~AlumniMerge() = default;

// The order is that of fieldTexts: entry k - 1 names field k. Fields 1 to 27 are the record's own
// and 28 to 30 the note's lines; the last two, the note's numbers, have no caption.
const QStringList& AlumniMerge::captions() {
    static const QStringList c = {
        QStringLiteral("Code"), QStringLiteral("Name"), QStringLiteral("Address L1"), QStringLiteral("Address L2"),
        QStringLiteral("City"), QStringLiteral("State"), QStringLiteral("Zip Code"), QStringLiteral("Home Area Code"),
        QStringLiteral("Home Phone"), QStringLiteral("Work Area Code"), QStringLiteral("Work Phone"), QStringLiteral("Ext. Work"),
        QStringLiteral("Employer"), QStringLiteral("Position"), QStringLiteral("Maiden Name/[Spouse]"), QStringLiteral("Crossref"),
        QStringLiteral("Sex"), QStringLiteral("Matching Gift"), QStringLiteral("Status (D=deceased)"),
        QStringLiteral("Note # (DO NOT CHANGE)"), QStringLiteral("Previous Years"), QStringLiteral("2 Years ago"),
        QStringLiteral("Last Year"), QStringLiteral("Current year"), QStringLiteral("Pledge"), QStringLiteral("Payment"),
        QStringLiteral("Ref #"), QStringLiteral("Note L1"), QStringLiteral("Note L2"), QStringLiteral("Note L3"), QString(), QString()};
    return c;
}

// Everything is turned into text so that two records compare field by field. With withNotes five
// entries are added even for a null note, so the two lists of a pair have the same length when one
// side has no note.
QStringList AlumniMerge::fieldTexts(const AlumnusRecord& r, const AlumniNote* note, bool withNotes) {
    QStringList out;
    for (int f = 0; f < AlumnusRecord::kFieldCount; ++f) {
        if (f == AlumnusRecord::NoteNo)
            out << QString::number(r.noteNo());
        else if (f == AlumnusRecord::CrossRefNo)
            out << QString::number(r.crossRefNo());
        else
            out << r.text(AlumnusRecord::Field(f));
    }
    if (withNotes) {
        for (int i = 0; i < 3; ++i)
            out << (note ? mergeNoteLine(*note, i) : QString());
        out << (note ? QString::number(note->alumnusNo()) : QString());
        out << (note ? QString::number(note->crossRefNo()) : QString());
    }
    return out;
}

// Two amounts compare by value, so "100.00" wins over "99.50", which text order would decide the
// other way. If either is no amount, a blank one included, the stored order decides. Equal values
// give false and the current one stays.
bool AlumniMerge::autoTakes(const QString& imported, const QString& current) {
    if (isGivingAmount(imported) && isGivingAmount(current))
        return centsOfText(imported) > centsOfText(current);
    return compareStored(imported, current) > 0;
}

QString AlumniMerge::comparisonText(int number, const QString& yearCode, const QStringList& imported, const QStringList& current,
                                    bool notesDiffer) {
    const QString thirty(30, u'@');
    QString t = QStringLiteral("      A - data on Imported file            ") + kMergeRule + QStringLiteral("B - data on original ALUMNI.L")
                + yearCode + QStringLiteral("    \n\n");
    t += QStringLiteral("Alum") + FormatIntegerRight(number, QStringLiteral("####")) + kMergeRule
         + FormatTextField(imported.value(AlumnusRecord::Name), thirty) + QStringLiteral("    ") + kMergeRule
         + FormatTextField(current.value(AlumnusRecord::Name), thirty) + QStringLiteral("     \n");
    // The shorter list sets the end, so neither index below runs past its list.
    const int n = int(std::min(imported.size(), current.size()));
    for (int k = 1; k <= n; ++k) {
        // Field 20, the note number, and field 31, the alumnus number in the note, are left out of
        // the lines even when they differ.
        if (k == 20 || k == 31 || imported[k - 1] == current[k - 1])
            continue;
        // The caption is cut or filled to 8 characters and each value to 33 to keep the columns
        // straight: "Previous Years" shows as "Previous".
        t += captions().value(k - 1).leftJustified(8, u' ', true) + kMergeRule + u' ' + imported[k - 1].leftJustified(33, u' ', true)
             + kMergeRule + current[k - 1].leftJustified(33, u' ', true) + u'\n';
    }
    if (notesDiffer) {
        // value() gives an empty text past the end of a list, so lists without note entries print
        // empty lines here.
        t += QStringLiteral("Import's note:\n") + imported.value(27) + u'\n' + imported.value(28) + u'\n' + imported.value(29)
             + QStringLiteral("\n\nALUMNI.L") + yearCode + QStringLiteral("'s note:\n") + current.value(27) + u'\n'
             + current.value(28) + QStringLiteral("\n\n") + current.value(29);
    }
    return t;
}

AlumnusRecord AlumniMerge::readRecord(const RecordFile& f, int n) const {
    // With this a missing or shorter alumni file compares as free records, and imported alumni
    // past its end show up as differences.
    if (!f.isOpen() || n > f.count())
        return noAlumnus();
    return AlumnusRecord(f.read(n));
}

AlumniNote AlumniMerge::readNote(const RecordFile* f, int n) const {
    // The number comes out of a record and may point anywhere, so one outside the file reads as an
    // empty note.
    if (!f || !f->isOpen() || n < 1 || n > f->count())
        return AlumniNote::empty();
    return AlumniNote(f->read(n));
}

AlumniNote AlumniMerge::currentNote(int n) const {
    // A note an earlier pair merged (two linked alumni share one) reads as merged.
    const auto it = m_noteChanges.constFind(n);
    if (it != m_noteChanges.constEnd())
        return AlumniNote(it->after);
    return readNote(m_hasNotes ? &m_notes : nullptr, n);
}

void AlumniMerge::begin(int first, int last) {
    const QString import = resolveFileName(AlumniImportFile::alumniName(m_path));
    // Only the imported alumni must exist. The import's notes and both files of the year may be
    // missing.
    if (!QFileInfo::exists(import))
        throw QepError(err::FileNotFound, QStringLiteral("ALUMNI.IMP"));
    // Both sides are read through before a pair is shown: a damaged file is named, never merged.
    checkAlumniFile(AlumniImportFile::alumniName(m_path), AlumniFileKind::Alumni);
    checkAlumniFile(AlumniImportFile::notesName(m_path), AlumniFileKind::Notes);
    checkAlumniFile(AlumnusRecord::fileName(m_path, m_year), AlumniFileKind::Alumni);
    checkAlumniFile(AlumniNote::fileName(m_path, m_year), AlumniFileKind::Notes);
    m_import.open(import, AlumnusRecord::kLength, RecordFile::Mode::ReadOnly);
    const QString importNotes = resolveFileName(AlumniImportFile::notesName(m_path));
    m_hasImportNotes = QFileInfo::exists(importNotes);
    if (m_hasImportNotes)
        m_importNotes.open(importNotes, AlumniNote::kLength, RecordFile::Mode::ReadOnly);
    // The year's files are opened for writing (their records are locked at the save) when they
    // exist; a missing one is made by the save.
    const QString alumni = resolveFileName(AlumnusRecord::fileName(m_path, m_year));
    // Kept for save, which changes single records of a file that was there and writes a missing
    // one whole.
    m_hasAlumni = QFileInfo::exists(alumni);
    if (m_hasAlumni)
        m_alumni.open(alumni, AlumnusRecord::kLength, RecordFile::Mode::ReadWriteExisting);
    const QString notes = resolveFileName(AlumniNote::fileName(m_path, m_year));
    m_hasNotes = QFileInfo::exists(notes);
    if (m_hasNotes)
        m_notes.open(notes, AlumniNote::kLength, RecordFile::Mode::ReadWriteExisting);
    m_next = std::max(first, 1);
    // Past the import's end there is nothing imported to take.
    m_last = std::min(last, m_import.count());
    // Drops what an earlier run on this object had gathered but not saved.
    m_records.clear();
    m_noteChanges.clear();
    m_shown.reset();
    m_state = State::Comparing;
}

// Returns at the first pair that needs a choice. Called again while that pair is waiting, it moves
// nothing and returns Waiting once more.
AlumniMerge::State AlumniMerge::advance() {
    while (m_state == State::Comparing && m_next <= m_last) {
        // Moved on before the pair is shown, so that the advance after a decision starts with the
        // next record.
        const int i = m_next++;
        m_cur = readRecord(m_alumni, i);
        m_imp = readRecord(m_import, i);
        // A negative number counts as no note.
        m_curNoteNo = std::max(0, m_cur.noteNo());
        m_impNoteNo = std::max(0, m_imp.noteNo());
        // A note on one side is enough to compare notes; the other side then gets empty entries.
        const bool withNotes = m_curNoteNo > 0 || m_impNoteNo > 0;
        m_curNote = m_curNoteNo > 0 ? currentNote(m_curNoteNo) : AlumniNote::empty();
        m_impNote = m_impNoteNo > 0 ? readNote(m_hasImportNotes ? &m_importNotes : nullptr, m_impNoteNo) : AlumniNote::empty();
        const QStringList cur = fieldTexts(m_cur, m_curNoteNo > 0 ? &m_curNote : nullptr, withNotes);
        const QStringList imp = fieldTexts(m_imp, m_impNoteNo > 0 ? &m_impNote : nullptr, withNotes);
        // Pairs alike in every text are neither shown nor settled.
        if (cur == imp)
            continue;
        MergePair p;
        p.number = i;
        p.imported = imp;
        p.current = cur;
        // A difference in the note number (20), pledge (25), payment (26) or the note's alumnus
        // number (31) alone raises no question: the pair is shown and then settled without a
        // choice.
        for (int k = 1; k <= cur.size(); ++k)
            if (cur[k - 1] != imp[k - 1] && k != 20 && k != 25 && k != 26 && k != 31)
                p.ask = true;
        // Compares the note numbers, not the notes' lines; settle takes over an imported note only
        // where the numbers agree.
        p.notesDiffer = m_curNoteNo != m_impNoteNo;
        // Two used records with different codes. If either side is free there is nobody to mix up,
        // so an imported alumnus may fill a free record.
        p.otherAlumnus = !m_cur.isFree() && !m_imp.isFree() && m_cur.code().trimmed() != m_imp.code().trimmed();
        p.text = comparisonText(i, m_year, imp, cur, p.notesDiffer);
        if (p.otherAlumnus)
            p.text = QStringLiteral("ANOTHER ALUMNUS: number %1 is %2 in the import but %3 in ALUMNI.L%4.  Only the original "
                                    "copy can be kept.\n\n")
                         .arg(i)
                         .arg(m_imp.code().trimmed(), m_cur.code().trimmed(), m_year)
                     + p.text;
        // Stored before the callback runs, because settle and decide work from m_shown.
        m_shown = p;
        if (onShow)
            onShow(*m_shown);
        if (m_state != State::Comparing)
            break; // stopped while the pair was shown
        if (p.ask) {
            m_state = State::Waiting;
            return m_state;
        }
        // Even without a choice this may take over a larger pledge or payment when autoFix is on.
        settle(MergeChoice::None);
    }
    if (m_state == State::Comparing)
        m_state = State::Finished;
    return m_state;
}

// False means that nothing was settled. After a refused Imported the pair is still waiting, and
// another choice can be given.
bool AlumniMerge::decide(MergeChoice choice) {
    if (m_state != State::Waiting || (choice == MergeChoice::Imported && m_shown->otherAlumnus))
        return false;
    settle(choice);
    m_state = State::Comparing;
    return true;
}

// Has no effect once the run is finished or saved. Choices already settled are kept, so save can
// still write them.
void AlumniMerge::stop() {
    if (m_state == State::Comparing || m_state == State::Waiting)
        m_state = State::Stopped;
}

// Works out what the current record becomes and remembers it; the files are not touched.
void AlumniMerge::settle(MergeChoice choice) {
    const int i = m_shown->number;
    AlumnusRecord after = m_cur;
    // Another alumnus's pledge or payment is never taken.
    if (autoFix && !m_shown->otherAlumnus) {
        // With autoFix on, an imported pledge of "75.00" replaces a current "50.00", while an
        // imported "25.00" is passed over.
        for (const auto f : {AlumnusRecord::Pledge, AlumnusRecord::Payment})
            if (autoTakes(m_imp.text(f), after.text(f)))
                after.setText(f, m_imp.text(f));
    }
    if (choice == MergeChoice::Imported) {
        // All of the imported record but its note number, which stays this file's.
        const int noteNo = after.noteNo();
        // Replaces the whole record, amounts picked by autoFix included, so with this choice the
        // import's pledge and payment stand whichever is larger.
        after = m_imp;
        after.setNoteNo(noteNo);
        // The note is taken only if the pair was compared with notes and both records carry the
        // same number; otherwise the current note stays as it is.
        if (m_shown->imported.size() == kWithNotes && m_curNoteNo == m_impNoteNo) {
            // The imported lines, writer and link as they are stored; the reserved bytes stay.
            QByteArray raw = m_curNote.raw();
            raw.replace(0, AlumniNote::kReservedOffset, m_impNote.raw().left(AlumniNote::kReservedOffset));
            const AlumniNote note(raw);
            if (note.raw() != m_curNote.raw()) {
                // When a second alumnus shares the note, only the after bytes are renewed. The
                // before bytes stay those read from the file, as saveFile needs them to notice
                // changes made elsewhere.
                auto it = m_noteChanges.find(m_curNoteNo);
                if (it == m_noteChanges.end())
                    m_noteChanges.insert(m_curNoteNo, {m_curNote.raw(), note.raw()});
                else
                    it->after = note.raw();
            }
        }
    }
    // An unchanged record is not entered, so the save neither locks nor writes it.
    if (after.raw() != m_cur.raw())
        m_records.insert(i, {m_cur.raw(), after.raw()});
}

// Puts one file's changes into the set. For a file that was there, each field is judged by three
// values: as compared, as merged and as it stands now.
void AlumniMerge::saveFile(CommitRecord& set, const QString& stored, RecordFile& file, bool opened,
                           const QMap<int, Change>& changes, const RecordLayout& layout, const QByteArray& blank,
                           std::vector<std::unique_ptr<PatientRecordLock>>& locks) {
    if (changes.isEmpty())
        return;
    // QMap keeps its keys sorted, so the last one is the highest record number.
    const int highest = changes.lastKey();
    if (!opened) {
        // No such file when the run began: the save makes it whole.
        QByteArray image;
        // Changes to records 2 and 4 make a file of four records, with 1 and 3 blank.
        for (int n = 1; n <= highest; ++n)
            image += changes.contains(n) ? changes.value(n).after : blank;
        set.writeFile(resolveFileName(stored), image);
        return;
    }
    const int count = file.count();
    for (auto it = changes.constBegin(); it != changes.constEnd(); ++it) {
        const int n = it.key();
        // The lock goes into the caller's list because it must outlast this function: the commit
        // comes only after both files have been gone through.
        locks.push_back(std::make_unique<PatientRecordLock>(file, n));
        // Read again under the lock, since others may have saved since the comparison. Past the
        // end there is nothing to read, so the bytes compared then stand in.
        const QByteArray fresh = n <= count ? file.read(n) : it->before;
        QByteArray out = fresh;
        for (const FieldDef& f : layout.fields()) {
            if (mergeFieldBytes(it->before, f) == mergeFieldBytes(it->after, f))
                continue;
            // A field compared as A and merged to B becomes B if it still holds A. If it now holds
            // C, C stays and is counted. Fields the merge left alone keep what the file holds now.
            if (mergeFieldBytes(fresh, f) == mergeFieldBytes(it->before, f))
                out.replace(f.offset, f.width, mergeFieldBytes(it->after, f));
            else
                ++m_keptByOthers; // changed elsewhere since it was compared
        }
        // A record past the end is written in any case, as the file has to reach that far.
        if (out != fresh || n > count)
            set.writeBytes(file, n, 0, out);
    }
    // Records taken past the end get free records before them, so the file stays whole records.
    for (int n = count + 1; n < highest; ++n)
        if (!changes.contains(n))
            set.writeBytes(file, n, 0, blank);
}

void AlumniMerge::save(bool removeImport) {
    // Reset here because saveFile adds to it for both files.
    m_keptByOthers = 0;
    // Declared outside the inner block, so that the locks are still held when the set is committed
    // and destroyed.
    std::vector<std::unique_ptr<PatientRecordLock>> locks;
    {
        // One set for both files, so an alumnus and the note that goes with it change together.
        CommitRecord set(mergeFolderOf(m_path));
        saveFile(set, AlumnusRecord::fileName(m_path, m_year), m_alumni, m_hasAlumni, m_records, AlumnusRecord::layout(),
                 noAlumnus().raw(), locks);
        saveFile(set, AlumniNote::fileName(m_path, m_year), m_notes, m_hasNotes, m_noteChanges, AlumniNote::layout(),
                 AlumniNote::empty().raw(), locks);
        // The removal belongs to the same set, so the import goes together with the merged records
        // being saved and not ahead of them.
        if (removeImport) {
            set.removeFile(resolveFileName(AlumniImportFile::alumniName(m_path)));
            set.removeFile(resolveFileName(AlumniImportFile::notesName(m_path)));
        }
        // Without changes or a removal there is nothing to commit, but the run still ends as
        // Saved.
        if (set.stepCount() > 0)
            set.commit();
    }
    // If anything above throws, these lines are skipped, and the choices and the state stay as
    // they were. The locks were made on the open files, so they go before the files are closed.
    locks.clear();
    m_records.clear();
    m_noteChanges.clear();
    m_state = State::Saved;
    // With all four files closed, another comparison has to start with begin.
    for (RecordFile* f : {&m_alumni, &m_notes, &m_import, &m_importNotes})
        f->close();
}

} // namespace qm
