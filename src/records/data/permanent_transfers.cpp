#include "records/data/permanent_transfers.h"
#include "base/commit_record.h"
#include "base/encoding.h"
#include "base/file_names.h"
#include "base/folder_listing.h"
#include "base/record_file.h"
#include "base/runtime_numbers.h"
#include "base/text_file.h"
#include "codelists/data/code_list_file.h"
#include "records/data/permanent_individual_record.h"
#include "records/data/permanent_record.h"
#include "students/data/report_card_record.h"
#include "students/data/student_data_record.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <algorithm>
#include <dirent.h>
#include <map>
#include <memory>
#include <vector>

namespace qm {

namespace {
QString fitted(const QString& s, int width) {
    return s.size() >= width ? s.left(width) : s + QString(width - s.size(), u' ');
}

// Runs a step until it succeeds or the error hook gives up on it.
template <class F>
TransferStepVerdict guardedStep(const TransferErrorHook& onError, F&& f) {
    for (;;) {
        try {
            f();
            return TransferStepVerdict::Done;
        } catch (QepError& e) {
            const TransferStepVerdict v = onError ? onError(e) : TransferStepVerdict::Stop;
            if (v == TransferStepVerdict::Retry)
                continue;
            return v == TransferStepVerdict::Done ? TransferStepVerdict::Stop : v;
        }
    }
}

struct BaseRowDef {
    PermanentRecord::Field field;
    int width; // the student data width compared and copied
};
constexpr BaseRowDef kBaseRows[base_rows::kCount] = {
    {PermanentRecord::Name, 30},    {PermanentRecord::Address, 30}, {PermanentRecord::City, 15},
    {PermanentRecord::State, 2},    {PermanentRecord::ZipCode, 5},  {PermanentRecord::Phone, 10},
    {PermanentRecord::Sex, 1},      {PermanentRecord::BirthDate, 8}, {PermanentRecord::SocialSecurityNo, 11},
    {PermanentRecord::Parent, 30},  {PermanentRecord::Parish, 20},
};

QString unsafeNameReport(int student, const QString& name, const QString& code) {
    return QStringLiteral("Student ") + numberText(student) + QStringLiteral(" - ") + name.trimmed()
        + QStringLiteral(": the code \"") + code.trimmed()
        + QStringLiteral("\" cannot name a folder or file, so this student was not transferred.");
}

QString sameNameReport(int student, const QString& name) {
    return QStringLiteral("Student ") + numberText(student) + QStringLiteral(" - ") + name.trimmed()
        + QStringLiteral(" has the same name as a student transferred before in this run and was not transferred.");
}
} // namespace

QString withoutInactiveMark(const QString& name30) {
    QString n = fitted(name30, 30);
    const qsizetype at = n.indexOf(u'@');
    if (at >= 0) {
        n.remove(at, 1);
        n += u' ';
    }
    return n;
}

QStringList readParishNames(const QString& storedPath) {
    QStringList names(101);
    if (!fileExists(storedPath))
        return names;
    const QStringList items = readCommaFields(readTextLines(storedPath));
    for (int k = 1; k <= 100 && k <= items.size(); ++k)
        names[k] = items[k - 1];
    return names;
}

int base_rows::recordField(int row) { return kBaseRows[row].field; }

QStringList base_rows::studentValues(const StudentDataRecord& sd, const QString& name30, const QStringList& parishNames) {
    using S = StudentDataRecord;
    const int parish = int(toInt16(numericValue(sd.text(S::ParishNo))));
    return {fitted(name30, 30),
            sd.text(S::Parent1Address),
            sd.text(S::Parent1City),
            sd.text(S::Parent1State),
            sd.text(S::Parent1Zip),
            sd.text(S::Parent1HomePhone),
            sd.text(S::Sex),
            sd.text(S::BirthDate),
            sd.text(S::SocialSecurityNo),
            sd.text(S::Parent1Name),
            fitted(parish >= 0 && parish <= 100 ? parishNames.value(parish) : QString(), 20)};
}

QStringList base_rows::recordValues(const PermanentRecord& r) {
    QStringList v;
    for (const BaseRowDef& d : kBaseRows)
        v << r.text(d.field).left(d.width);
    return v;
}

QVector<bool> base_rows::differing(const QStringList& studentValues, const PermanentRecord& r) {
    QVector<bool> out(kCount, false);
    for (int i = 0; i < kCount; ++i) {
        const QString field = r.text(kBaseRows[i].field);
        out[i] = !field.trimmed().isEmpty() && field.left(kBaseRows[i].width) != studentValues.value(i);
    }
    return out;
}


namespace {
// The entries of a folder as the disk gives them now, found by their case-folded spelling. A
// save reads them afresh (another machine may have added some since the last), so reading
// them stays cheap: no sort and no text made for each entry, only for those that fold alike.
class FoldedFolderEntries {
public:
    // An absent or unreadable folder has no entries, as in a listing of it.
    void read(const QString& folder) {
        m_names.truncate(0);
        m_byFold.clear();
        DIR* dir = ::opendir(QFile::encodeName(folder).constData());
        if (!dir)
            return;
        while (const dirent* e = ::readdir(dir)) {
            const char* n = e->d_name;
            if (n[0] == '.' && (n[1] == 0 || (n[1] == '.' && n[2] == 0)))
                continue;
            const qsizetype length = qsizetype(qstrlen(n));
            m_byFold.emplace_back(foldHashOfEntry(n, length), m_names.size());
            m_names.append(n, length + 1);
        }
        ::closedir(dir);
        std::sort(m_byFold.begin(), m_byFold.end());
    }
    // The entries whose case-folded spelling is `folded`, in no particular order.
    QStringList alike(const QString& folded) const {
        QStringList out;
        const QByteArray utf8 = folded.toUtf8();
        const size_t h = hashOf(utf8.constData(), utf8.size());
        for (auto it = std::lower_bound(m_byFold.cbegin(), m_byFold.cend(), std::pair<size_t, qsizetype>(h, 0));
             it != m_byFold.cend() && it->first == h; ++it) {
            const QString e = QFile::decodeName(m_names.constData() + it->second);
            if (e.toCaseFolded() == folded)
                out << e;
        }
        return out;
    }

private:
    static constexpr size_t kHashStart = 14695981039346656037ULL;
    static size_t step(size_t h, uchar c) { return (h ^ c) * 1099511628211ULL; }
    static size_t hashOf(const char* p, qsizetype n) {
        size_t h = kHashStart;
        for (qsizetype i = 0; i < n; ++i)
            h = step(h, uchar(p[i]));
        return h;
    }
    // The hash of the entry's case-folded spelling in UTF-8. A plain ASCII name (the usual one)
    // folds byte by byte; any other is decoded and folded as the listing's text would be.
    static size_t foldHashOfEntry(const char* raw, qsizetype n) {
        size_t h = kHashStart;
        for (qsizetype i = 0; i < n; ++i) {
            uchar c = uchar(raw[i]);
            if (c >= 0x80) {
                const QByteArray folded = QFile::decodeName(QByteArray(raw, n)).toCaseFolded().toUtf8();
                return hashOf(folded.constData(), folded.size());
            }
            if (c >= 'A' && c <= 'Z')
                c += 'a' - 'A';
            h = step(h, c);
        }
        return h;
    }

    QByteArray m_names; // each entry's bytes, ended by a NUL
    std::vector<std::pair<size_t, qsizetype>> m_byFold; // hash of the folded spelling, where the entry starts
};

// A class year as a run sees it: its record file, its records read once (and again under the
// save lock before each save), and the names in its folder, read once a save.
class TransferClassYear {
public:
    TransferClassYear(QString dataPath, QString key) : m_dataPath(std::move(dataPath)), m_key(std::move(key)) {}
    const QString& key() const { return m_key; }
    PermanentRecordFile& file() { return m_file; }

    // Opens the record file when it is not, or when a failed save left what the run knows unsure.
    void ensureOpen() {
        if (!m_file.isOpen() || !m_sure) {
            m_file.open(m_dataPath, m_key, true);
            readRecords();
            m_sure = true;
        }
    }
    // For a save: the file that carries the name now (the save lock reopens one a name sort
    // replaced), under the save lock, read afresh.
    void openForSave(const std::function<void(PermanentRecordFile&)>& lock) {
        m_sure = false;
        if (!m_file.isOpen())
            m_file.open(m_dataPath, m_key, true);
        lock(m_file);
        readRecords();
        m_listed = false;
    }
    void saved() { m_sure = true; }

    // The first record whose stored Name is these 30 bytes, 0 when none.
    int find(const QByteArray& name30) const { return m_byName.value(name30); }
    PermanentRecord record(int k) const {
        return PermanentRecord(m_records.mid(qsizetype(k - 1) * PermanentRecord::kLength, PermanentRecord::kLength));
    }
    // What a save writes into record k (k = count + 1 adds one).
    void put(int k, const QByteArray& raw, const QByteArray& name30) {
        if (k > count())
            m_records.append(raw);
        else
            m_records.replace(qsizetype(k - 1) * PermanentRecord::kLength, PermanentRecord::kLength, raw);
        if (!m_byName.contains(name30))
            m_byName.insert(name30, k);
    }
    int count() const { return int(m_records.size() / PermanentRecord::kLength); }

    // The entry a file name leads to as the folder's case-insensitive lookup finds it: the name
    // spelt as it stands, else the first entry in name order spelt otherwise; empty when none.
    QString entry(const QString& name) {
        if (!m_listed)
            listFolder();
        if (m_givenSpelled.contains(name))
            return name;
        const QString folded = name.toCaseFolded();
        const QStringList alike = m_entries.alike(folded);
        if (alike.contains(name))
            return name;
        if (alike.size() == 1)
            return alike.first();
        if (alike.isEmpty())
            return m_givenFolded.value(folded);
        // Several spellings of one name (files copied in from elsewhere): the name order decides.
        if (m_sorted.isEmpty())
            m_sorted = QDir(m_folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
        for (const QString& e : std::as_const(m_sorted))
            if (e.toCaseFolded() == folded)
                return e;
        return alike.first();
    }
    QString pathOf(const QString& entry) const { return m_folder + u'/' + entry; }
    // A name this save gives a new individual record: taken from now on, though not yet on disk.
    void give(const QString& entry) {
        m_givenSpelled.insert(entry);
        const QString folded = entry.toCaseFolded();
        if (!m_givenFolded.contains(folded))
            m_givenFolded.insert(folded, entry);
    }
    bool given(const QString& entry) const { return m_givenFolded.contains(entry.toCaseFolded()); }

private:
    void readRecords() {
        QByteArray now = m_file.readAllRecords();
        // As the run last wrote or read them (no other machine saved meanwhile): the index the
        // run kept up to date still holds.
        if (m_indexed && now == m_records)
            return;
        m_records = std::move(now);
        m_indexed = true;
        const int n = count();
        const int at = PermanentRecord::offset(PermanentRecord::Name);
        m_byName.clear();
        m_byName.reserve(n);
        for (int k = 1; k <= n; ++k) {
            const QByteArray name = m_records.mid(qsizetype(k - 1) * PermanentRecord::kLength + at, 30);
            if (!m_byName.contains(name))
                m_byName.insert(name, k);
        }
    }
    void listFolder() {
        m_folder = resolveFileName(m_dataPath + m_key);
        m_entries.read(m_folder);
        m_sorted.clear();
        m_givenSpelled.clear();
        m_givenFolded.clear();
        m_listed = true;
    }

    QString m_dataPath, m_key;
    PermanentRecordFile m_file;
    bool m_sure = false;
    QByteArray m_records;
    QHash<QByteArray, int> m_byName;
    bool m_indexed = false;
    bool m_listed = false;
    QString m_folder;
    FoldedFolderEntries m_entries;
    QStringList m_sorted; // the folder in name order, read only when one name has several spellings
    QSet<QString> m_givenSpelled;
    QHash<QString, QString> m_givenFolded; // folded spelling, the name given
};

class TransferClassYears {
public:
    explicit TransferClassYears(QString dataPath) : m_dataPath(std::move(dataPath)) {}
    TransferClassYear& get(const QString& key) {
        auto it = m_years.find(key);
        if (it == m_years.end())
            it = m_years.emplace(key, std::make_unique<TransferClassYear>(m_dataPath, key)).first;
        return *it->second;
    }
private:
    QString m_dataPath;
    std::map<QString, std::unique_ptr<TransferClassYear>> m_years;
};

// Locks a save takes, let go on every way out.
class TransferLocks {
public:
    TransferLocks() = default;
    TransferLocks(const TransferLocks&) = delete;
    TransferLocks& operator=(const TransferLocks&) = delete;
    ~TransferLocks() {
        for (const auto& [file, n] : std::as_const(m_held)) {
            try {
                if (file->isOpen())
                    file->unlock(n);
            } catch (const QepError&) {
                // closing the file lets the lock go anyway
            }
        }
    }
    void saves(PermanentRecordFile& f) {
        f.lockSaves();
        m_held.append({&f.file(), PermanentRecordFile::kSaveLock});
    }
    void record(RecordFile& f, int n) {
        lockRecordPatiently(f, n);
        m_held.append({&f, n});
    }
private:
    QList<QPair<RecordFile*, int>> m_held;
};

// The keys of a save's students, each once, in one order for every machine.
template <class P>
QStringList keysOf(const QVector<P>& batch) {
    QStringList keys;
    for (const P& p : batch)
        if (!keys.contains(p.key))
            keys << p.key;
    keys.sort();
    return keys;
}

// The individual record a new student gets (the plain name, or the first free distinguishing
// character), or the student's own file found under one of those names.
struct TransferNameChoice {
    QString suffix, entry;
    bool ownFile = false; // an existing file names this student and parent: kept unchanged
    bool found = false;   // false when every name is taken by other students
};

TransferNameChoice chooseIndividualName(TransferClassYear& y, const QString& part, const QString& name30, const QString& parent30) {
    const QByteArray wantName = toStored(fitted(name30, 30)), wantParent = toStored(fitted(parent30, 30));
    TransferNameChoice choice;
    for (int i = -1; i < PermanentRecordCode::kSuffixes.size(); ++i) {
        const QString suffix = i < 0 ? QString() : PermanentRecordCode::kSuffixes.mid(i, 1);
        const QString name = part + suffix + u'.' + y.key();
        const QString entry = y.entry(name);
        if (!entry.isEmpty() && y.given(entry))
            continue; // another new student of this save has it
        const QFileInfo fi(entry.isEmpty() ? QString() : y.pathOf(entry));
        if (entry.isEmpty() || !fi.exists() || (fi.isFile() && fi.size() == 0)) {
            choice.suffix = suffix;
            choice.entry = entry.isEmpty() ? name : entry;
            choice.found = true;
            return choice;
        }
        const IndividualRecordFile::Identity whose = IndividualRecordFile::readIdentity(fi.filePath());
        if (whose.name == wantName && whose.parent == wantParent) {
            choice.suffix = suffix;
            choice.entry = entry;
            choice.ownFile = true;
            choice.found = true;
            return choice;
        }
    }
    return choice;
}

// One student's base data, held until the run saves it.
struct PendingBaseData {
    int student = 0;
    QString key, name, parent, base;
    QStringList values;
    QVector<bool> keep;
};

struct TransferSaveOutcome {
    int written = 0, created = 0, skipped = 0;
    QStringList reports;
    QVector<int> changed; // students whose individual record changed on disk since it was read
};

// Saves a group of students' base data as one set. Under each class year's save lock, every
// record is found afresh by name: a student another machine gave a record meanwhile is
// updated, not added twice; a new one gets the next record and a name free in the folder as
// it is now, never one another machine took. A record that is there is written from a fresh
// read under its own lock, changing only this transfer's fields.
TransferSaveOutcome saveBaseData(const QString& dataPath, TransferClassYears& years, const QVector<PendingBaseData>& batch) {
    TransferSaveOutcome out;
    CommitRecord set(dataPath);
    TransferLocks locks;
    const QStringList keys = keysOf(batch);
    for (const QString& key : keys)
        years.get(key).openForSave([&](PermanentRecordFile& f) { locks.saves(f); });
    for (const PendingBaseData& p : batch) {
        TransferClassYear& y = years.get(p.key);
        const QByteArray name30 = toStored(p.name);
        int k = y.find(name30);
        QString code;
        PermanentRecord rec(QByteArray(PermanentRecord::kLength, ' '));
        if (k == 0) {
            const TransferNameChoice choice = chooseIndividualName(y, p.base.mid(3).trimmed(), p.name, p.parent);
            if (!choice.found) {
                out.reports << QStringLiteral("Student ") + numberText(p.student) + QStringLiteral(" - ") + p.name.trimmed()
                        + QStringLiteral(": every individual record name for the code ") + p.base.trimmed()
                        + QStringLiteral(" is taken, so this student was not transferred.");
                ++out.skipped;
                continue;
            }
            if (!choice.ownFile) {
                set.writeFile(y.pathOf(choice.entry), IndividualRecordFile::fromTemplate(p.name, p.parent).toBytes());
                y.give(choice.entry);
            }
            code = PermanentRecordCode::withSuffix(p.base, choice.suffix);
            k = y.count() + 1;
            ++out.created;
        } else {
            locks.record(y.file().file(), k);
            rec = y.file().read(k);
        }
        if (!code.isEmpty())
            rec.setText(PermanentRecord::Code, code);
        for (int row = 0; row < base_rows::kCount; ++row)
            if (!p.keep.value(row))
                rec.setText(base_rows::recordField(row), p.values.value(row));
        set.writeBytes(y.file().file(), k, 0, rec.raw());
        y.put(k, rec.raw(), name30);
        ++out.written;
    }
    if (set.stepCount() > 0)
        set.commit();
    for (const QString& key : keys)
        years.get(key).saved();
    return out;
}

// One student's individual record with the year's grade box, held until the run saves it.
struct PendingGradeBox {
    int student = 0;
    QString key, name, path; // path: the file as it is found on disk
    QByteArray before, after;
};

// Whether the file at path (found on disk) still holds exactly these bytes, read in one read:
// the bytes were checked when first read, so equal ones need no second check.
bool stillHolds(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return false;
    const qint64 size = f.size();
    if (size != bytes.size())
        return false;
    QByteArray now(bytes.size(), Qt::Uninitialized);
    return f.read(now.data(), size) == size && f.atEnd() && now == bytes;
}

// Saves a group of grade boxes as one set, under each class year's save lock. A file whose
// bytes are no longer those read is left out and named in `changed`, unless `replace` says the
// user chose to replace it.
TransferSaveOutcome saveGradeBoxes(const QString& dataPath, TransferClassYears& years, const QVector<PendingGradeBox>& batch,
                                   bool replace) {
    TransferSaveOutcome out;
    // Records rewritten in place, open until the set is done with them.
    std::vector<std::unique_ptr<RecordFile>> inPlace;
    CommitRecord set(dataPath);
    TransferLocks locks;
    for (const QString& key : keysOf(batch)) {
        TransferClassYear& y = years.get(key);
        y.ensureOpen();
        locks.saves(y.file());
    }
    for (int i = 0; i < batch.size(); ++i) {
        const PendingGradeBox& p = batch[i];
        if (!replace && !stillHolds(p.path, p.before) && IndividualRecordFile::readBytes(p.path) != p.before) {
            out.changed << i;
            continue;
        }
        ++out.written;
        // A box fills its place without changing the file's length: the new bytes go over the
        // old ones through the set, so the disk makes and removes no file for them.
        if (!p.after.isEmpty() && p.after.size() == p.before.size()) {
            auto f = std::make_unique<RecordFile>();
            f->open(p.path, int(p.after.size()), RecordFile::Mode::ReadWriteExisting);
            if (f->byteLength() == p.after.size()) {
                // Only the bytes from the first to the last that change, when the file is still
                // as read; the whole file when the user chose to replace another machine's change.
                qsizetype from = 0, to = p.after.size();
                if (!replace) {
                    while (from < to && p.after.at(from) == p.before.at(from))
                        ++from;
                    while (to > from && p.after.at(to - 1) == p.before.at(to - 1))
                        --to;
                }
                if (to > from)
                    set.writeBytes(*f, 1, int(from), p.after.mid(from, to - from));
                inPlace.push_back(std::move(f));
                continue;
            }
        }
        set.writeFile(p.path, p.after);
    }
    if (set.stepCount() > 0)
        set.commit();
    return out;
}
} // namespace

PermanentTransferSummary runBaseTransfer(const BaseTransferOptions& o, const BaseTransferHooks& h) {
    const FolderListingScope listings;
    PermanentTransferSummary sum;
    QStringList parishes(101);
    RecordFile sdf;
    const QString sdfName = StudentDataRecord::fileName(o.dataPath, o.yearCode);
    if (guardedStep(h.onError, [&] {
            // A save a kill cut short is finished or undone before anything is read.
            settleInterruptedSaves(o.dataPath);
            parishes = readParishNames(CodeListFile::fileName(o.dataPath, code_list_names::Parishes, o.yearCode));
            sdf.open(resolveFileName(sdfName), StudentDataRecord::kLength, RecordFile::Mode::ReadOnly);
        }) != TransferStepVerdict::Done) {
        sum.stopped = true;
        return sum;
    }
    TransferClassYears years(o.dataPath);
    QVector<PendingBaseData> pending;
    // Saves what the run holds; false when the run must end.
    const auto save = [&] {
        if (pending.isEmpty())
            return true;
        TransferSaveOutcome out;
        const TransferStepVerdict v = guardedStep(h.onError, [&] { out = saveBaseData(o.dataPath, years, pending); });
        const int held = int(pending.size());
        pending.clear();
        if (v == TransferStepVerdict::Done) {
            sum.written += out.written;
            sum.created += out.created;
            sum.skipped += out.skipped;
            for (const QString& r : std::as_const(out.reports))
                if (h.report)
                    h.report(r);
            return true;
        }
        if (v == TransferStepVerdict::Skip) {
            sum.skipped += held;
            return true;
        }
        sum.stopped = true;
        return false;
    };
    QSet<QString> seen; // key and name of every student of this run
    const int total = o.last - o.first + 1;
    for (int i = o.first; i <= o.last; ++i) {
        ++sum.handled;
        if (h.progress && !h.progress(sum.handled, total)) {
            sum.stopped = true;
            break;
        }
        const StudentDataRecord sd(sdf.read(i));
        const QString stored = sd.studentName();
        if (nameIsFree(stored) || (stored.contains(u'@') && !o.includeInactive))
            continue;
        const QString name = withoutInactiveMark(stored);
        const QString base = PermanentRecordCode::baseCode(o.schoolCode, sd.text(StudentDataRecord::Class), name);
        const QString key = PermanentRecordCode::key(base);
        if (!PermanentRecordCode::isUsable(base)) {
            if (h.report)
                h.report(unsafeNameReport(i, name, base));
            ++sum.skipped;
            continue;
        }
        if (seen.contains(key + name)) {
            if (h.report)
                h.report(sameNameReport(i, name));
            ++sum.skipped;
            continue;
        }
        seen.insert(key + name);

        int k = 0;
        PermanentRecord rec;
        TransferStepVerdict v = guardedStep(h.onError, [&] {
            TransferClassYear& y = years.get(key);
            y.ensureOpen();
            k = y.find(toStored(name));
            if (k > 0)
                rec = y.record(k);
        });
        if (v == TransferStepVerdict::Stop) {
            sum.stopped = true;
            break;
        }
        if (v == TransferStepVerdict::Skip) {
            ++sum.skipped;
            continue;
        }
        const QStringList values = base_rows::studentValues(sd, name, parishes);
        QVector<bool> keep(base_rows::kCount, false);
        if (k == 0) {
            if (h.creating)
                h.creating(i, name);
        } else if (!(h.ignoreDifferences && h.ignoreDifferences())) {
            const QVector<bool> differs = base_rows::differing(values, rec);
            if (differs.contains(true) && h.differences) {
                // Nothing the run holds waits for a person.
                if (!save())
                    break;
                const BaseChoice c = h.differences({i, name, values, base_rows::recordValues(rec), differs});
                if (c.action == BaseChoice::Skip) {
                    ++sum.skipped;
                    continue;
                }
                if (c.action == BaseChoice::QuitRemaining) {
                    sum.stopped = true;
                    break;
                }
                for (int r = 0; r < base_rows::kCount; ++r)
                    keep[r] = c.keepRecord.value(r, false);
            }
        }
        pending.append({i, key, name, sd.text(StudentDataRecord::Parent1Name), base, values, keep});
        if (pending.size() >= std::max(1, o.studentsPerSave) && !save())
            break;
    }
    save();
    sdf.close();
    return sum;
}

PermanentTransferSummary runGradeTransfer(const GradeTransferOptions& o, const GradeTransferHooks& h) {
    const FolderListingScope listings;
    PermanentTransferSummary sum;
    GradeBoxCourses courses;
    RecordFile sdf, roster;
    if (guardedStep(h.onError, [&] {
            settleInterruptedSaves(o.dataPath);
            courses = GradeBoxCourses(CourseList::read(CourseList::fileName(o.dataPath, o.yearCode)));
            sdf.open(resolveFileName(StudentDataRecord::fileName(o.dataPath, o.yearCode)), StudentDataRecord::kLength,
                     RecordFile::Mode::ReadOnly);
            roster.open(resolveFileName(ReportCardRecord::fileName(o.dataPath, o.yearCode)), ReportCardRecord::kLength,
                        RecordFile::Mode::ReadOnly);
        }) != TransferStepVerdict::Done) {
        sum.stopped = true;
        return sum;
    }
    const int first = int(toInt16(o.first)), last = int(toInt16(o.last));
    const int count = int(toInt16(o.last - o.first + 1));
    TransferClassYears years(o.dataPath);
    QVector<PendingGradeBox> pending;
    QSet<QString> pendingPaths;
    // Saves what the run holds; false when the run must end. A file another machine changed
    // since it was read is asked about after the save, with no lock held while the user decides.
    const auto save = [&] {
        if (pending.isEmpty())
            return true;
        const QVector<PendingGradeBox> batch = std::move(pending);
        pending.clear();
        pendingPaths.clear();
        TransferSaveOutcome out;
        TransferStepVerdict v = guardedStep(h.onError, [&] { out = saveGradeBoxes(o.dataPath, years, batch, false); });
        if (v == TransferStepVerdict::Skip) {
            sum.skipped += int(batch.size());
            return true;
        }
        if (v == TransferStepVerdict::Stop) {
            sum.stopped = true;
            return false;
        }
        sum.written += out.written;
        QVector<PendingGradeBox> replace;
        for (const int i : std::as_const(out.changed)) {
            if (h.replaceChanged && h.replaceChanged(batch[i].name))
                replace << batch[i];
            else
                ++sum.skipped;
        }
        if (replace.isEmpty())
            return true;
        v = guardedStep(h.onError, [&] { out = saveGradeBoxes(o.dataPath, years, replace, true); });
        if (v == TransferStepVerdict::Done) {
            sum.written += out.written;
            return true;
        }
        sum.skipped += int(replace.size());
        if (v == TransferStepVerdict::Skip)
            return true;
        sum.stopped = true;
        return false;
    };
    QSet<QString> seen;
    for (int s = first; s <= last; ++s) {
        ++sum.handled;
        if (h.progress && !h.progress(sum.handled, count)) {
            sum.stopped = true;
            break;
        }
        const StudentDataRecord sd(sdf.read(s));
        const QString stored = sd.studentName();
        if (nameIsFree(stored) || (stored.contains(u'@') && !o.includeInactive))
            continue;
        const QString name = withoutInactiveMark(stored);
        const QString key = ClassYearKey::fromStudent(o.box.schoolCode, sd.text(StudentDataRecord::Class));
        if (!isSafeNamePart(key)) {
            if (h.report)
                h.report(unsafeNameReport(s, name, key));
            ++sum.skipped;
            continue;
        }
        if (seen.contains(key + name)) {
            if (h.report)
                h.report(sameNameReport(s, name));
            ++sum.skipped;
            continue;
        }
        seen.insert(key + name);

        int k = 0;
        PermanentRecord rec;
        TransferStepVerdict v = guardedStep(h.onError, [&] {
            TransferClassYear& y = years.get(key);
            y.ensureOpen();
            k = y.find(toStored(name));
            if (k > 0)
                rec = y.record(k);
        });
        if (v == TransferStepVerdict::Skip) {
            ++sum.skipped;
            continue;
        }
        if (v == TransferStepVerdict::Stop) {
            sum.stopped = true;
            break;
        }
        if (k == 0) {
            if (h.fatal)
                h.fatal(QStringLiteral("Student ") + numberText(s) + QStringLiteral(" - ") + name
                        + QStringLiteral(" not found.\r\nYou must first run TB"));
            sum.stopped = sum.fatal = true;
            break;
        }
        const ReportCardRecord rc(roster.read(s));
        const QString rosterName = withoutInactiveMark(rc.name());
        if (rosterName != name) {
            if (h.fatal)
                h.fatal(QStringLiteral("There is a name mismatch:\r\nReport card shows ") + rosterName.trimmed()
                        + QStringLiteral("\r\nPermanent record shows ") + name.trimmed()
                        + QStringLiteral(".  I cannot continue.\r\nRUN TB!"));
            sum.stopped = sum.fatal = true;
            break;
        }
        if (h.showName)
            h.showName(rec.name());

        const QString code = rec.code();
        if (!PermanentRecordCode::isUsable(code)) {
            if (h.report)
                h.report(unsafeNameReport(s, name, code));
            ++sum.skipped;
            continue;
        }
        const QString path = PermanentRecordCode::storedPath(o.dataPath, code);
        if (!staysInsideDataFolder(o.dataPath, path) || !fileExists(path)) {
            if (h.report)
                h.report(QStringLiteral("Student ") + numberText(s) + QStringLiteral(" - ") + name.trimmed()
                         + QStringLiteral(": the individual record ") + PermanentRecordCode::fileName(code)
                         + QStringLiteral(" was not found, so no grades were transferred."));
            ++sum.skipped;
            continue;
        }
        const QString onDisk = resolveFileName(path);
        // A file the run holds a change of is saved before it is read again.
        if (pendingPaths.contains(onDisk) && !save())
            break;
        QByteArray before;
        IndividualRecordFile file;
        v = guardedStep(h.onError, [&] {
            before = IndividualRecordFile::readBytes(path);
            file = IndividualRecordFile::fromBytes(before);
        });
        if (v == TransferStepVerdict::Skip) {
            ++sum.skipped;
            continue;
        }
        if (v == TransferStepVerdict::Stop) {
            sum.stopped = true;
            break;
        }
        if (file.identityName() != rec.raw().mid(PermanentRecord::offset(PermanentRecord::Name), 30) && h.notice)
            h.notice(QStringLiteral("Mismatch in student name. check student ") + rec.name() + QStringLiteral("'s record."));

        const GradeBoxMarks marks = GradeBoxMarks::fromRecord(rc);
        const int year = grade_box::recordYearOfGradeCode(marks.gradeCode);
        if (year == 0)
            continue; // no high-school year: the record stays as it is
        if (!file.hasRoomForBox(year)) {
            if (h.report)
                h.report(QStringLiteral("Student ") + numberText(s) + QStringLiteral(" - ") + name.trimmed()
                         + QStringLiteral(": the grade lines of ") + PermanentRecordCode::fileName(code)
                         + QStringLiteral(" have no room for the year's box (sort the record's lines first), so no grades were transferred."));
            ++sum.skipped;
            continue;
        }
        const QList<QByteArray> box = grade_box::filled(marks, courses, o.box);
        QList<QByteArray> current;
        for (int b = 1; b <= IndividualRecordFile::kBoxLines; ++b)
            current << file.boxTextAt(year, b);
        QVector<bool> keepLine(IndividualRecordFile::kBoxLines, false);
        bool skip = false, quit = false;
        if (!(h.ignoreDifferences && h.ignoreDifferences())) {
            const QByteArray blanks(IndividualRecordFile::kBoxWidth, ' ');
            for (int b = 1; b <= IndividualRecordFile::kBoxLines && !skip && !quit; ++b) {
                const QByteArray& text = current[b - 1];
                if (text == box[b - 1] || !(text > blanks)) {
                    if (h.settle)
                        h.settle();
                    continue;
                }
                // Nothing the run holds waits for a person.
                if (!save()) {
                    quit = true;
                    break;
                }
                const GradeBoxAnswer a = h.ask ? h.ask({s, rec.name(), b, grade_box::differences(box, current)})
                                            : GradeBoxAnswer::UseReportCard;
                if (a == GradeBoxAnswer::SkipStudent)
                    skip = true;
                else if (a == GradeBoxAnswer::Quit)
                    quit = true;
                else if (a == GradeBoxAnswer::KeepRecord)
                    keepLine[b - 1] = true;
            }
        }
        if (quit) {
            sum.stopped = true;
            break;
        }
        if (skip) {
            ++sum.skipped;
            continue;
        }
        for (int b = 1; b <= IndividualRecordFile::kBoxLines; ++b)
            if (!keepLine[b - 1])
                file.placeBoxLine(year, b, box[b - 1]);
        pending.append({s, key, rec.name(), onDisk, before, file.toBytes()});
        pendingPaths.insert(onDisk);
        if (pending.size() >= std::max(1, o.studentsPerSave) && !save())
            break;
    }
    save();
    sdf.close();
    roster.close();
    return sum;
}

} // namespace qm
