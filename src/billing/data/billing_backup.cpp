/*
 * Works out which files a year's billing backup copies, and in what order, without copying
 * anything itself. backupPlan builds the names from fixed stems and the year code, looks them up
 * on the disk and adds an entry for what it finds, so a plan describes the folders at the moment
 * of the call. backupOntoItsSource takes a finished plan and compares folders on the disk, so it
 * belongs between the planning and the copying.
 */
#include "billing/data/billing_backup.h"
#include "base/file_names.h"
#include "base/qep_error.h"
#include "billing/data/billing_files.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace qm {

namespace {
struct BackupLines {
    int journal, message, codes, accounts, studentData, roster;
};
constexpr BackupLines kTuitionLines{47, 56, 64, 71, 78, 85};
// The roster step runs for tuition only, so the 0 here goes into no copy.
constexpr BackupLines kAfterSchoolLines{94, 103, 111, 118, 125, 0};

// The existing file a stored name resolves to, or empty.
QString existingFile(const QString& stored) {
    const QString p = resolveFileName(stored);
    const QFileInfo fi(p);
    return fi.exists() && fi.isFile() ? fi.absoluteFilePath() : QString();
}

QString underFolder(const QString& folder, const QString& name) { return QDir(folder).filePath(name); }
} // namespace

QVector<BackupCopy> backupPlan(BackupKind kind, const QString& billsPath, const QString& dataPath, const QString& yy,
                               const QString& destination) {
    const bool tuition = kind == BackupKind::Tuition;
    const BackupLines lines = tuition ? kTuitionLines : kAfterSchoolLines;
    QVector<BackupCopy> plan;
    // The gauge and the failure number belong to the step, not to the entry's place in the plan,
    // so a missing file shifts neither for the files after it.
    auto add = [&](const QString& storedSource, const QString& destName, int gauge, int line) {
        const QString src = existingFile(storedSource);
        if (!src.isEmpty())
            plan.push_back({src, underFolder(destination, destName), gauge, line});
    };

    // 1. The journals: every "PAYMENTS." file of the folder, whatever its three characters.
    const QString journalFolderName = (tuition ? QStringLiteral("BILLS") : QStringLiteral("ASBILL")) + yy;
    const QString journalFolder = resolveFileName(billsPath + journalFolderName);
    // Tuition journals land directly in the destination; after-school ones keep their folder, so
    // for year 03 they go under ASBILL03/.
    const QString journalDest = tuition ? QString() : journalFolderName + u'/';
    if (QFileInfo(journalFolder).isDir()) {
        QStringList names;
        // "PAYMENTS." is nine characters long, so a longer name is asked for to leave out a file
        // with nothing after the point.
        for (const QFileInfo& fi : QDir(journalFolder).entryInfoList(QDir::Files | QDir::Hidden, QDir::Name))
            if (fi.fileName().startsWith(QStringLiteral("PAYMENTS."), Qt::CaseInsensitive) && fi.fileName().size() > 9)
                names << fi.fileName();
        // The journals share the gauge from 0 to 40: five of them show 0, 10, 20, 30 and 40. A
        // single journal shows 0, which also avoids dividing by zero.
        for (int i = 0; i < names.size(); ++i)
            plan.push_back({QDir(journalFolder).absoluteFilePath(names[i]), underFolder(destination, journalDest + names[i]),
                            names.size() > 1 ? i * 40 / (int(names.size()) - 1) : 0, lines.journal});
    }
    // 2. The messages of the sixteen cycles.
    for (int k = 0; k < billing_files::Cycles.size(); ++k) {
        const QString name = billMessageBaseName(!tuition, billing_files::Cycles.at(k)) + yy;
        add(billsPath + name, name, 40 + k * 10 / 15, lines.message);
    }
    // 3. The codes; 4. the accounts.
    const QString codes = (tuition ? billing_files::TuitionCodes : billing_files::AfterSchoolCodes) + yy;
    add(billsPath + codes, codes, 60, lines.codes);
    const QString accounts = (tuition ? QStringLiteral("SBL.L") : QStringLiteral("ASBL.L")) + yy;
    add(billsPath + accounts, accounts, 70, lines.accounts);
    // 5. The student data file or the after-school roster; 6. the roster.
    const QString students = (tuition ? QStringLiteral("SDF.L") : QStringLiteral("ASDF.L")) + yy;
    add(dataPath + students, students, 80, lines.studentData);
    if (tuition) {
        const QString roster = QStringLiteral("STUDENT.L") + yy;
        add(dataPath + roster, roster, 90, lines.roster);
    }
    return plan;
}

bool backupOntoItsSource(const QVector<BackupCopy>& plan) {
    for (const BackupCopy& c : plan) {
        // Canonical paths see through links and differing spellings of one folder. The path is
        // empty for a folder that does not exist yet, and such a folder cannot be the source's.
        const QString destFolder = QFileInfo(QFileInfo(c.destination).absolutePath()).canonicalFilePath();
        if (!destFolder.isEmpty() && destFolder == QFileInfo(c.source).canonicalPath())
            return true;
    }
    return false;
}

} // namespace qm
