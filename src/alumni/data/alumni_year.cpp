/*
 * Capitalises the text of a year's alumni records, and begins the next alumni year from the
 * current one. The first job rewrites records in place, one at a time through updateAlumnus, so a
 * run that ends early keeps what it has done. The second reads the current year and builds the
 * next year's files in one CommitRecord, with moveOn shifting the giving columns of each record;
 * the new files and the ID file take effect together at the commit or not at all.
 */
#include "alumni/data/alumni_year.h"
#include "alumni/data/alpha_list.h"
#include "alumni/data/alumni_file_check.h"
#include "alumni/data/alumni_note.h"
#include "base/commit_record.h"
#include "base/encoding.h"
#include "base/file_names.h"
#include "base/money.h"
#include "base/qep_error.h"
#include "base/record_file.h"
#include "base/runtime_numbers.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace qm {

namespace {
// Fields missing from this list keep their case when the records are capitalised.
constexpr AlumnusRecord::Field kCapitalised[] = {
    AlumnusRecord::Code, AlumnusRecord::Name, AlumnusRecord::Address1, AlumnusRecord::Address2, AlumnusRecord::City,
    AlumnusRecord::State, AlumnusRecord::Zip, AlumnusRecord::HomeAreaCode, AlumnusRecord::HomePhone,
    AlumnusRecord::WorkAreaCode, AlumnusRecord::WorkPhone, AlumnusRecord::WorkExtension, AlumnusRecord::Employer,
    AlumnusRecord::Position, AlumnusRecord::MaidenOrSpouse, AlumnusRecord::CrossRefCode, AlumnusRecord::Sex,
    AlumnusRecord::MatchingGift, AlumnusRecord::GivingEarlier, AlumnusRecord::Giving3YearsBack,
    AlumnusRecord::Giving2YearsBack, AlumnusRecord::Giving1YearBack, AlumnusRecord::Pledge, AlumnusRecord::Payment};

// The move goes through one block of this size for the whole run: a whole-file buffer of a
// large year would be mapped, faulted in and handed back to the system on every run.
constexpr qsizetype kBlock = 64 * 1024;

// Stages a copy of one file. A read may return less than a full block, so just the bytes got are
// appended; a failed read throws before the caller can commit.
void copyInto(CommitRecord& set, const QString& from, const QString& to, QByteArray& block) {
    QFile f(from);
    if (!f.open(QIODevice::ReadOnly))
        throw QepError(err::PathFileAccess, QFileInfo(from).fileName());
    CommitRecord::StagedFile out = set.stageFile(to);
    block.resize(kBlock);
    for (;;) {
        const qint64 got = f.read(block.data(), block.size());
        if (got < 0)
            throw QepError(err::PathFileAccess, QFileInfo(from).fileName());
        if (got == 0)
            break;
        out.append(QByteArrayView(block.constData(), got));
    }
    saveStepReached();
}

QString folderOf(const QString& alumniPath) {
    return QDir(resolveFileName(alumniPath.isEmpty() ? QStringLiteral(".") : alumniPath)).absolutePath();
}
} // namespace

AlumniFixCaps::AlumniFixCaps(const QString& alumniPath, const QString& yearCode)
    : m_alumni(AlumnusRecord::fileName(alumniPath, yearCode)) {}

void AlumniFixCaps::capitalise(AlumnusRecord& r) {
    for (AlumnusRecord::Field f : kCapitalised)
        r.setText(f, storedCapitals(r.text(f)));
}

// A missing file means there is nothing to do. The count is taken once, so records added meanwhile
// are not visited. The answer of go is not used: the call reports progress and does not stop the
// run.
void AlumniFixCaps::run() {
    const QString path = resolveFileName(m_alumni);
    if (!QFileInfo::exists(path))
        return;
    RecordFile file(path, AlumnusRecord::kLength, RecordFile::Mode::ReadWriteExisting);
    const int n = file.count();
    for (int i = 1; i <= n; ++i) {
        hooks.go(i, n);
        hooks.guarded([&] { updateAlumnus(file, i, capitalise); });
    }
}

AlumniYearMove::AlumniYearMove(const QString& alumniPath, const QString& yearCode)
    : m_path(alumniPath), m_year(yearCode), m_next(nextYear(yearCode)) {}

// Adding 101 rather than 1 keeps two digits for right(2) to take: 95 gives 196 and so 96, 05 gives
// 106 and so 06, and 99 gives 200 and so 00.
QString AlumniYearMove::nextYear(const QString& yearCode) {
    return QString::number(truncateToInt(numericValue(yearCode)) + 101).right(2);
}

// Moves each giving amount one column older, oldest first, so a column is read before it is
// overwritten. With 100 in GivingEarlier and 50 in Giving3YearsBack, GivingEarlier becomes 150.
// The width test precedes every change, so false leaves the record untouched.
bool AlumniYearMove::moveOn(AlumnusRecord& r) {
    const QString earlier = amountText(centsOfText(r.text(AlumnusRecord::GivingEarlier)) + centsOfText(r.text(AlumnusRecord::Giving3YearsBack)));
    if (earlier.size() > AlumnusRecord::width(AlumnusRecord::GivingEarlier))
        return false;
    const QString payment = r.text(AlumnusRecord::Payment), pledge = r.text(AlumnusRecord::Pledge);
    r.setText(AlumnusRecord::GivingEarlier, earlier);
    r.setText(AlumnusRecord::Giving3YearsBack, r.text(AlumnusRecord::Giving2YearsBack));
    r.setText(AlumnusRecord::Giving2YearsBack, r.text(AlumnusRecord::Giving1YearBack));
    // A refusal recorded without a payment stays visible as last year's giving.
    const bool pledgeShows = numericValue(payment) == 0 && compareStored(pledge, QStringLiteral("@")) > 0;
    r.setText(AlumnusRecord::Giving1YearBack, pledgeShows ? pledge : payment);
    r.setText(AlumnusRecord::Pledge, QString());
    r.setText(AlumnusRecord::Payment, QString());
    return true;
}

// Asks about the next year's alumni file alone. The caller has to ask, as run replaces that file
// without this test.
bool AlumniYearMove::nextYearExists() const {
    return QFileInfo::exists(resolveFileName(AlumnusRecord::fileName(m_path, m_next)));
}

AlumniYearMove::Outcome AlumniYearMove::run(const QString& idFilePath, const QByteArray& idFile) {
    // A damaged or oversized year is named before the next one is begun from it.
    checkAlumniYear(m_path, m_year);
    Outcome out;
    CommitRecord set(folderOf(m_path));
    const QString current = resolveFileName(AlumnusRecord::fileName(m_path, m_year));
    QByteArray block;
    block.reserve(kBlock);
    CommitRecord::StagedFile moved = set.stageFile(resolveFileName(AlumnusRecord::fileName(m_path, m_next)));
    if (QFileInfo::exists(current)) {
        const RecordFile file(current, AlumnusRecord::kLength, RecordFile::Mode::ReadOnly);
        const int n = file.count();
        // Blocks hold whole records, so none is split. Returning false ends the reading at the
        // first record whose sum is too wide, and its number goes back in tooWide.
        file.readInBlocks([&](QByteArrayView records, int first) {
            block.truncate(0);
            for (qsizetype at = 0; at < records.size(); at += AlumnusRecord::kLength) {
                const int i = first + int(at / AlumnusRecord::kLength);
                hooks.go(i, n);
                AlumnusRecord r(records.sliced(at, AlumnusRecord::kLength).toByteArray());
                if (!moveOn(r)) {
                    out.tooWide = i;
                    return false;
                }
                block += r.raw();
            }
            moved.append(block);
            return true;
        }, int(kBlock / AlumnusRecord::kLength));
        if (out.tooWide)
            return out; // the set, not committed, takes its staged files with it
    }
    saveStepReached();
    // A file the current year lacks is removed from the next year too, so that no leftover stays
    // beside the new records.
    for (const QString& base : {QStringLiteral("ALUMCODE.L"), AlumniNote::fileName(QString(), QString()),
                                AlphaList::fileName(QString(), QString())}) {
        const QString from = resolveFileName(DataFileName(m_path, base, m_year));
        const QString to = resolveFileName(DataFileName(m_path, base, m_next));
        if (QFileInfo::exists(from))
            copyInto(set, from, to, block);
        else
            set.removeFile(to);
    }
    // Saved in the same set, so the ID file cannot change without the new year's files.
    set.writeFile(QFileInfo(idFilePath).absoluteFilePath(), idFile);
    set.commit();
    out.done = true;
    return out;
}

} // namespace qm
