#include "utilities/data/total_backup.h"
#include "base/file_copy.h"
#include "base/file_names.h"
#include "base/qep_error.h"
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>
#include <optional>

namespace qm {

namespace {

constexpr int kDeviceNotReady = 71;

// A folder named by a stored path, found whatever its letter case; "" is the start folder.
QString folderPath(const QString& stored) {
    if (stored.isEmpty())
        return QDir::currentPath();
    return resolveFileName(stored);
}

// A name inside a stored folder; a blank folder is the start folder, so the name stands alone
// (a separator put before it would lead to the root of the file system).
QString subPath(const QString& folder, const QString& name) { return folder.isEmpty() ? name : withTrailingSeparator(folder) + name; }

QString inFolder(const QString& folder, const QString& name) { return resolveFileName(subPath(folder, name)); }

// The files of a folder matching the patterns, sorted by name; nothing when there is no folder.
std::optional<QStringList> listFiles(const QString& folder, const QStringList& patterns) {
    const QDir dir(folderPath(folder));
    if (!dir.exists())
        return std::nullopt;
    QStringList out;
    for (const QString& f : dir.entryList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name))
        if (patterns.isEmpty() || matchesBackupPatterns(f, patterns))
            out << f;
    return out;
}

// Whether path is folder or lies inside it (both absolute and clean).
bool within(const QString& path, const QString& folder) {
    return path == folder || path.startsWith(folder.endsWith(u'/') ? folder : folder + u'/');
}

bool samePlace(const QString& a, const QString& b) {
    return QDir::cleanPath(QDir(folderPath(a)).absolutePath()) == QDir::cleanPath(QDir(folderPath(b)).absolutePath());
}

} // namespace

BackupTicks presetTicks(BackupPreset preset, const BackupTicks& current, qint64 alumniFileSize) {
    BackupTicks t = current;
    switch (preset) {
    case BackupPreset::All: t.fill(true); break;
    case BackupPreset::Recommended:
        t.fill(false);
        t[CatAlumni] = alumniFileSize >= 0 && alumniFileSize <= 1000000;
        t[CatAttendance] = t[CatBilling] = t[CatDocuments] = t[CatCurrentYear] = true;
        break;
    case BackupPreset::Custom: break;
    }
    return t;
}

qint64 alumniFileSizeFor(const QString& alumniPath, const QString& alumniYear) {
    const QFileInfo fi(inFolder(alumniPath, QStringLiteral("Alumni.L") + alumniYear));
    return fi.exists() && fi.isFile() ? fi.size() : -1;
}

bool matchesBackupPatterns(const QString& fileName, const QStringList& patterns) {
    for (const QString& p : patterns) {
        if (p == u"*.") {
            if (!fileName.contains(u'.'))
                return true;
            continue;
        }
        if (p == u"*.*")
            return true;
        const QRegularExpression re(QRegularExpression::wildcardToRegularExpression(p, QRegularExpression::UnanchoredWildcardConversion),
                                    QRegularExpression::CaseInsensitiveOption);
        const QRegularExpression anchored(QRegularExpression::anchoredPattern(re.pattern()), re.patternOptions());
        if (anchored.match(fileName).hasMatch())
            return true;
    }
    return false;
}

namespace {
struct CategoryPattern {
    BackupCategory category;
    QString pattern;
};
// The data-folder files of each box that takes them by pattern, in the selection's order.
QList<CategoryPattern> dataFolderPatterns(const QString& schoolYear1, const QString& schoolYear2) {
    return {{CatOther, QStringLiteral("*.")},
            {CatClassLists, QStringLiteral("*.g") + schoolYear1},
            {CatProgram, QStringLiteral("*.exe")},
            {CatNextYear, QStringLiteral("*.l") + schoolYear2},
            {CatCurrentYear, QStringLiteral("*.l") + schoolYear1}};
}
} // namespace

QStringList dataFolderSelection(BackupPreset preset, const BackupTicks& ticks, const QString& schoolYear1,
                                const QString& schoolYear2) {
    if (preset == BackupPreset::All)
        return {QStringLiteral("*.*")};
    QStringList s{QStringLiteral("nofiles")};
    for (const CategoryPattern& p : dataFolderPatterns(schoolYear1, schoolYear2))
        if (ticks[p.category])
            s << p.pattern;
    return s;
}

bool isPermanentRecordFolder(const QString& folderName, const QString& schoolCode) {
    const auto digit = [](QChar c) { return c >= u'0' && c <= u'9'; };
    if (folderName.size() != 3 || !digit(folderName[1]) || !digit(folderName[2]))
        return false;
    // The record folders take the school code's letter; a school coded otherwise than S
    // would otherwise have none of its records copied.
    const QChar letter = folderName[0].toUpper();
    return letter == u'S' || (!schoolCode.isEmpty() && letter == schoolCode[0].toUpper());
}

QList<BackupSource> schoolFiles(const QString& dataPath, const QString& billsPath, const QString& alumniPath,
                                const QString& destination) {
    QStringList roots;
    for (const QString& stored : {dataPath, billsPath, alumniPath}) {
        const QString root = QDir::cleanPath(QDir(folderPath(stored)).absolutePath());
        if (QFileInfo(root).isDir() && !roots.contains(root))
            roots << root;
    }
    const QString dest = QDir::cleanPath(QDir(destination).absolutePath());
    QList<BackupSource> out;
    QSet<QString> seen;
    for (const QString& root : std::as_const(roots)) {
        // A folder inside another is walked as part of it.
        if (std::any_of(roots.cbegin(), roots.cend(), [&](const QString& r) { return r != root && within(root, r); }))
            continue;
        QDirIterator it(root, QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString file = QDir::cleanPath(it.next());
            const QString rel = QDir(root).relativeFilePath(file);
            // Not the school's: the backup itself, the records of saves in progress, and the
            // temporary files of saves cut short.
            if ((dest != root && within(file, dest)) || rel.startsWith(QStringLiteral(".qmsaves/")) || rel.contains(QStringLiteral("/.qmsaves/"))
                || it.fileName().contains(QStringLiteral(".qmtmp-")) || it.fileName().contains(QStringLiteral(".qmset-")))
                continue;
            if (seen.contains(file))
                continue;
            seen.insert(file);
            out.append({file, rel});
        }
    }
    std::sort(out.begin(), out.end(), [](const BackupSource& a, const BackupSource& b) { return a.relative < b.relative; });
    return out;
}

TotalBackupRun::TotalBackupRun(TotalBackupSetup setup, TotalBackupHost& host)
    : m_s(std::move(setup)), m_host(host), m_copy(copyThroughTemporary) {}

QString TotalBackupRun::dest(const QString& relative) const { return QDir(m_s.destination).filePath(relative); }

TotalBackupRun::Flow TotalBackupRun::pause() { return m_host.events() ? Flow::Next : Flow::Stop; }

TotalBackupRun::Flow TotalBackupRun::makeFolder(const QString& folder, int stage) {
    m_result.lastStage = stage;
    if (QFileInfo(folder).isDir() || QDir().mkpath(folder))
        return Flow::Next;
    // Nothing can be copied: the run ends before it begins, and says so once.
    m_result.failure = QStringLiteral("The folder %1 cannot be made.").arg(QDir::toNativeSeparators(folder));
    return Flow::NotStarted;
}

TotalBackupRun::Flow TotalBackupRun::copy(const QString& source, const QString& destination, int stage, int gaugeValue,
                                          Source from) {
    m_result.lastStage = stage;
    // A file two passes find is copied once.
    const QString taken = QDir::cleanPath(QFileInfo(source).absoluteFilePath());
    if (m_taken.contains(taken)) {
        if (gaugeValue < 0)
            return Flow::Next;
        m_host.gauge(gaugeValue);
        return pause();
    }
    m_taken.insert(taken);
    bool madeFolder = false;
    bool missing = false;
    for (;;) {
        int number = 0;
        QString failedName, description;
        if (m_ready && !m_ready()) {
            number = kDeviceNotReady;
        } else {
            try {
                m_copy(source, destination);
                m_result.copied << destination;
                break;
            } catch (const QepError& e) {
                number = e.number();
                failedName = e.fileName();
                description = e.description().isEmpty() ? QepError::standardDescription(number) : e.description();
            }
        }
        const bool aboutSource = failedName.isEmpty() || failedName == source;
        if (number == err::FileInUse || (number == err::PathFileAccess && aboutSource && QFileInfo::exists(source))) {
            // Unreadable now: listed, not copied; the run goes on.
            m_host.inUse(source);
            m_result.notCopied << source;
            break;
        }
        if (number == err::FileNotFound && aboutSource) {
            // Found, then removed or renamed before its turn: the backup lacks it.
            if (from == Source::Listed) {
                m_result.gone << source;
                m_result.notCopied << source;
            }
            missing = true;
            break;
        }
        if (number == err::PathNotFound && !madeFolder && (stage == 5 || stage == 7 || stage == 8 || stage == 9 || stage == 25)) {
            madeFolder = true;
            if (QDir().mkpath(QFileInfo(destination).absolutePath()))
                continue;
        }
        if (number == kDeviceNotReady) {
            if (!m_s.removableVolume && --m_notReadyRetries > 0)
                continue;
            return m_host.askNotReady(m_s.driveText) ? Flow::Restart : Flow::Leave;
        }
        if (number == err::DiskFull && stage == 5 && m_s.removableVolume) {
            if (m_host.askNewMedia(m_s.driveText))
                continue;
            m_result.notCopied << source;
            return Flow::Abort;
        }
        m_result.failed = true;
        m_host.generalError(number, stage, description + QStringLiteral(": ") + QDir::toNativeSeparators(source));
        m_result.notCopied << source;
        return Flow::End;
    }
    if (!missing && from != Source::NamedQuiet)
        m_host.progress(source, destination);
    if (gaugeValue >= 0) {
        m_host.gauge(gaugeValue);
        return pause();
    }
    return Flow::Next;
}

TotalBackupRun::Flow TotalBackupRun::copyNamed(const QString& folder, const QString& name, int stage, int gaugeValue, Source from) {
    // The backup keeps the name as the folder spells it: restored beside a file of the other
    // spelling, it would otherwise stand as a second file of the same name.
    const QString source = inFolder(folder, name);
    return copy(source, dest(QFileInfo(source).fileName()), stage, gaugeValue, from);
}

#define QM_STEP(expr)                                                                                                  \
    do {                                                                                                               \
        const Flow f_ = (expr);                                                                                        \
        if (f_ != Flow::Next)                                                                                          \
            return f_;                                                                                                 \
    } while (0)

TotalBackupRun::Flow TotalBackupRun::passes() {
    const QString yy = m_s.backupYearCode;
    m_found.fill(0);
    m_taken.clear();
    const auto foundNamed = [&](int category, const QString& path) {
        if (QFileInfo::exists(path))
            countFound(category);
    };
    // Destination. A school folder itself would take the copies over its own files.
    m_result.lastStage = 6;
    for (const QString& stored : {m_s.dataPath, m_s.billsPath, m_s.alumniPath})
        if (samePlace(stored, m_s.destination)) {
            m_result.failure = QStringLiteral("The folder %1 holds the school's data: choose another folder for the backup.")
                                   .arg(QDir::toNativeSeparators(m_s.destination));
            return Flow::NotStarted;
        }
    if (!m_s.removableVolume)
        QM_STEP(makeFolder(m_s.destination, 4));

    if (m_s.preset == BackupPreset::All) {
        // Every file of the school: the folders the Part's categories name and all the rest
        // (the after-school folders, the photographs, every list and document).
        m_result.lastStage = 4;
        const QList<BackupSource> files = schoolFiles(m_s.dataPath, m_s.billsPath, m_s.alumniPath, m_s.destination);
        m_result.found = int(files.size());
        for (int i = 0; i < files.size(); ++i)
            QM_STEP(copy(files[i].path, dest(files[i].relative), 5, i * 99 / int(files.size())));
        return Flow::Next;
    }

    // Data folder.
    m_result.lastStage = 4;
    const QStringList data = listFiles(m_s.dataPath, m_selection).value_or(QStringList());
    for (int i = 0; i < data.size(); ++i) {
        const QString& f = data[i];
        const QString upper = f.toUpper();
        if ((upper.startsWith(u"ALUM") && !m_host.ticked(CatAlumni)) || (upper.startsWith(u"BILL") && !m_host.ticked(CatBilling)))
            continue;
        for (const CategoryPattern& p : dataFolderPatterns(m_s.schoolYear1, m_s.schoolYear2))
            if (m_ticks[p.category] && matchesBackupPatterns(f, {p.pattern}))
                countFound(p.category);
        if (upper.startsWith(u"ALUM"))
            countFound(CatAlumni);
        if (upper.startsWith(u"BILL"))
            countFound(CatBilling);
        QM_STEP(copy(QDir(folderPath(m_s.dataPath)).filePath(f), dest(f), 5, i * 30 / data.size()));
    }

    // SDF.L and STUDENT.L of the year, from the data folder.
    auto currentYearFiles = [&](int sdfGauge, int studentGauge) -> Flow {
        for (const auto& [name, gauge] : {std::pair{QStringLiteral("SDF.L"), sdfGauge}, std::pair{QStringLiteral("STUDENT.L"), studentGauge}})
            QM_STEP(copyNamed(m_s.dataPath, name + yy, m_result.lastStage, gauge, Source::Named));
        return Flow::Next;
    };

    if (m_host.ticked(CatBilling)) {
        m_result.lastStage = 80;
        // The after-school program's payment journals are billing payments too.
        for (const QString& name : {QStringLiteral("BILLS") + yy, QStringLiteral("ASBILL") + yy}) {
            const QString folder = subPath(m_s.billsPath, name);
            if (const auto files = listFiles(folder, {})) {
                countFound(CatBilling, files->size());
                for (int i = 0; i < files->size(); ++i)
                    QM_STEP(copy(QDir(folderPath(folder)).filePath(files->at(i)), dest(name + u'/' + files->at(i)), 8,
                                 30 + i * 10 / int(files->size())));
            }
        }
        m_result.lastStage = 81;
        foundNamed(CatBilling, inFolder(m_s.billsPath, QStringLiteral("SBL.L") + yy));
        if (!m_host.ticked(CatCurrentYear)) {
            QM_STEP(copyNamed(m_s.billsPath, QStringLiteral("SBL.L") + yy, 81, 45, Source::Named));
            QM_STEP(currentYearFiles(47, 50));
        }
    }
    if (m_host.ticked(CatAttendance)) {
        m_result.lastStage = 90;
        // The after-school hours are kept as the attendance days are.
        for (const QString& name : {QStringLiteral("ABS") + yy, QStringLiteral("ASP") + yy}) {
            const QString folder = subPath(m_s.dataPath, name);
            if (const auto files = listFiles(folder, {})) {
                countFound(CatAttendance, files->size());
                for (int i = 0; i < files->size(); ++i)
                    QM_STEP(copy(QDir(folderPath(folder)).filePath(files->at(i)), dest(name + u'/' + files->at(i)), 7,
                                 50 + i * 10 / int(files->size())));
            }
        }
        m_result.lastStage = 91;
        if (!m_host.ticked(CatCurrentYear))
            QM_STEP(currentYearFiles(60, 62));
    }
    m_host.gauge(70);
    QM_STEP(pause());

    if (m_host.ticked(CatDocuments)) {
        m_result.lastStage = 70;
        const QString folder = subPath(m_s.dataPath, QStringLiteral("DOCS"));
        // The program's own documents are OpenDocument files; the editor keeps text documents
        // too, and the alumni distribution lists beside the students'.
        const QStringList docs{QStringLiteral("*.doc"), QStringLiteral("*.lss"), QStringLiteral("*.rul"),
                               QStringLiteral("*.odt"), QStringLiteral("*.txt"), QStringLiteral("*.lsa")};
        if (const auto files = listFiles(folder, docs)) {
            countFound(CatDocuments, files->size());
            for (const QString& f : *files)
                QM_STEP(copy(QDir(folderPath(folder)).filePath(f), dest(QStringLiteral("DOCS/") + f), 9, -1));
        }
        m_result.lastStage = 71;
        m_host.gauge(80);
        QM_STEP(pause());
    }

    if (m_host.ticked(CatPermanentRecord)) {
        const QDir data(folderPath(m_s.dataPath));
        for (const QString& sub : data.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
            if (!isPermanentRecordFolder(sub, m_s.schoolCode))
                continue;
            m_result.lastStage = 12;
            const QString folder = data.filePath(sub);
            const QStringList files = listFiles(folder, {}).value_or(QStringList());
            countFound(CatPermanentRecord, files.size());
            for (int j = 0; j < files.size(); ++j)
                QM_STEP(copy(QDir(folder).filePath(files[j]), dest(sub.toUpper() + u'/' + files[j]), 25, 80 + j * 10 / int(files.size())));
        }
    }

    // The alumni files of the alumni year, whatever the school year; those the data-folder pass
    // already took (alumni kept in the data folder, in the year of its pattern) are not copied twice.
    if (m_host.ticked(CatAlumni)) {
        const QString ay = m_s.alumniYearCode;
        if (const auto files = listFiles(m_s.alumniPath, {QStringLiteral("alum*.l") + ay})) {
            countFound(CatAlumni, files->size());
            for (int j = 0; j < files->size(); ++j)
                QM_STEP(copy(QDir(folderPath(m_s.alumniPath)).filePath(files->at(j)), dest(files->at(j)), 35,
                             90 + j * 10 / int(files->size())));
            for (const char* list : {"alpha.l", "crossref.l", "payments.l", "pledges.l", "zips.l"}) {
                const QString name = QLatin1String(list) + ay;
                foundNamed(CatAlumni, inFolder(m_s.alumniPath, name));
                QM_STEP(copyNamed(m_s.alumniPath, name, 35, -1, Source::NamedQuiet));
            }
        }
    }
    return Flow::Next;
}

#undef QM_STEP

TotalBackupResult TotalBackupRun::run() {
    m_notReadyRetries = 5;
    m_result = {};
    if (!m_host.events()) {
        m_result.outcome = BackupOutcome::Stopped;
        return m_result;
    }
    for (int i = 0; i < kBackupCategories; ++i)
        m_ticks[size_t(i)] = m_host.ticked(i);
    m_selection = dataFolderSelection(m_s.preset, m_ticks, m_s.schoolYear1, m_s.schoolYear2);
    for (;;) {
        const Flow f = passes();
        if (f == Flow::Restart) {
            // Every pass runs again: what failed may copy now.
            m_result.notCopied.clear();
            m_result.gone.clear();
            m_result.failed = false;
            continue;
        }
        if (f == Flow::NotStarted) {
            if (m_result.copied.isEmpty()) {
                m_result.outcome = BackupOutcome::NotStarted;
                return m_result;
            }
            // Gone after a restart, with part of the school copied.
            m_result.failed = true;
            m_host.generalError(err::PathNotFound, 4, m_result.failure);
        }
        if (f == Flow::Stop || f == Flow::Leave || f == Flow::Abort) {
            m_result.outcome = f == Flow::Stop ? BackupOutcome::Stopped : f == Flow::Leave ? BackupOutcome::Left : BackupOutcome::Aborted;
            return m_result;
        }
        break;
    }
    // A box that found nothing has backed nothing up: said, not taken for a whole backup.
    if (m_s.preset != BackupPreset::All)
        for (int i = 0; i < kBackupCategories; ++i)
            if (m_host.ticked(i) && m_found[size_t(i)] == 0)
                m_result.nothingFound << i;
    m_result.lastStage = 99;
    m_host.gauge(100);
    m_host.events();
    m_result.outcome = m_result.notCopied.isEmpty() && !m_result.failed ? BackupOutcome::Completed : BackupOutcome::Incomplete;
    return m_result;
}

} // namespace qm
