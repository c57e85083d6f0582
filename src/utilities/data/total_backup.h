#pragma once
// The total backup run: the school's files copied by category into one destination folder,
// data-folder and alumni files flat, the billing, attendance, documents and permanent-record
// folders as sub-folders of the same names. No widgets: the screen answers the run's questions
// and shows its progress through TotalBackupHost.
#include <QSet>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>

namespace qm {

// The ten check boxes, by index.
enum BackupCategory : int {
    CatAlumni = 0,
    CatAttendance = 1,
    CatBilling = 2,
    CatDocuments = 3,
    CatCurrentYear = 4,
    CatNextYear = 5,
    CatPermanentRecord = 6,
    CatProgram = 7,
    CatClassLists = 8,
    CatOther = 9,
};
constexpr int kBackupCategories = 10;

enum class BackupPreset { All = 0, Recommended = 1, Custom = 2 };

using BackupTicks = std::array<bool, kBackupCategories>;

// The ticks a fixed preset gives (Custom keeps what is ticked). Recommended ticks Alumni only
// for an alumni file of at most 1,000,000 bytes; alumniFileSize < 0 is a missing file.
BackupTicks presetTicks(BackupPreset preset, const BackupTicks& current, qint64 alumniFileSize);
// The alumni file Recommended measures: "Alumni.L" & the alumni year in the alumni folder.
qint64 alumniFileSizeFor(const QString& alumniPath, const QString& alumniYear);

// A file name against a pattern list ("*.l98;*.;nofiles"): any letter case, "*" any run of
// characters, "*." a name without an extension.
bool matchesBackupPatterns(const QString& fileName, const QStringList& patterns);
// Whether a data-folder sub-folder holds a class year's permanent records: "S" and two digits,
// or the school code's first letter and two digits, in any case.
bool isPermanentRecordFolder(const QString& folderName, const QString& schoolCode);
// The data-folder selection of the ticked boxes ("nofiles" then the categories' patterns), or
// "*.*" under All.
QStringList dataFolderSelection(BackupPreset preset, const BackupTicks& ticks, const QString& schoolYear1,
                                const QString& schoolYear2);

// A file of the school and its place in a backup.
struct BackupSource {
    QString path;     // absolute
    QString relative; // under the backup's folder
};
// Every file an All backup copies: everything under the data, bills and alumni folders (a
// folder inside another taken once, as part of it), each folder's files at the top of the
// backup and its sub-folders as sub-folders, sorted; the destination, the saves' records and
// their temporary files left out. Blank folders are the start folder.
QList<BackupSource> schoolFiles(const QString& dataPath, const QString& billsPath, const QString& alumniPath,
                                const QString& destination);

struct TotalBackupSetup {
    QString dataPath, billsPath, alumniPath; // folders; empty = the start folder
    QString schoolYear1, schoolYear2;        // ID items 3 and 4
    QString alumniYearCode;                  // names the alumni files
    QString backupYearCode;                  // yy of BILLS/ABS and the extra current-year files
    QString schoolCode;                      // ID item 2: its first letter names the permanent-record folders
    QString destination;                     // the folder the run writes into (absolute)
    QString driveText;                       // the destination as the drive list shows it
    bool removableVolume = false;            // a volume's root: a gone volume asks at once
    BackupPreset preset = BackupPreset::Recommended;
};

// What the run asks of its screen.
class TotalBackupHost {
public:
    virtual ~TotalBackupHost() = default;
    // Whether a box is ticked now: the boxes are read when the run reaches them.
    virtual bool ticked(int category) = 0;
    // The file just handled ("source >>> destination").
    virtual void progress(const QString& source, const QString& destination) = 0;
    virtual void gauge(int value) = 0;
    // A file that could not be read now: listed, not copied.
    virtual void inUse(const QString& source) = 0;
    // The destination is full: true when new media is in place (OK), false to abort (Cancel).
    virtual bool askNewMedia(const QString& driveText) = 0;
    // The destination is gone: true to start the passes again (OK), false to leave (Cancel).
    virtual bool askNotReady(const QString& driveText) = 0;
    // Any other error, shown with its stage; the run then ends.
    virtual void generalError(int number, int stage, const QString& description) = 0;
    // Lets window events run; false when the screen has gone and the run must stop.
    virtual bool events() = 0;
};

enum class BackupOutcome {
    Completed, // every file found was copied (nothingFound names the boxes that found none)
    NotStarted, // the destination could not be made: nothing was copied
    Incomplete, // the run reached its end, but some files were not copied
    Aborted,   // Cancel in the new-media question
    Left,      // Cancel in the not-ready question: the screen leaves as by Quit
    Stopped,   // the screen went during the run
};

struct TotalBackupResult {
    BackupOutcome outcome = BackupOutcome::Completed;
    QStringList copied;    // destinations written, in order
    QStringList notCopied; // sources not copied: in use, gone, or failed
    QStringList gone;      // sources listed, then not found when their copy came (in notCopied too)
    QList<int> nothingFound; // ticked categories of which no file was found (not under All)
    bool failed = false;   // a general error ended the run early
    int lastStage = 0;
    int found = 0;         // files an All run found to copy
    QString failure;       // why a run did not start
};

class TotalBackupRun {
public:
    // Copies one file whole; raises QepError. Tests inject failures here.
    using CopyStep = std::function<void(const QString& source, const QString& destination)>;
    // Whether the destination is there (a removable volume still mounted); raises nothing.
    using ReadyCheck = std::function<bool()>;

    TotalBackupRun(TotalBackupSetup setup, TotalBackupHost& host);
    void setCopyStep(CopyStep step) { m_copy = std::move(step); }
    void setReadyCheck(ReadyCheck check) { m_ready = std::move(check); }

    TotalBackupResult run();

private:
    enum class Flow { Next, Restart, End, Stop, Leave, Abort, NotStarted };
    Flow passes();
    Flow makeFolder(const QString& folder, int stage);
    // How the run came to a file: found in its folder (gone when its turn comes, it is a file not
    // copied), or tried by its name (not there, there is nothing to copy), quietly: no progress line.
    enum class Source { Listed, Named, NamedQuiet };
    // One copy with its error handling; gaugeValue < 0 leaves the bar.
    Flow copy(const QString& source, const QString& destination, int stage, int gaugeValue, Source from = Source::Listed);
    // A file tried by its name in a folder, copied flat.
    Flow copyNamed(const QString& folder, const QString& name, int stage, int gaugeValue, Source from);
    // Counts a file of the category there to be copied.
    void countFound(int category, qsizetype files = 1) { m_found[size_t(category)] += int(files); }
    Flow pause();
    QString dest(const QString& relative) const;

    TotalBackupSetup m_s;
    TotalBackupHost& m_host;
    CopyStep m_copy;
    ReadyCheck m_ready;
    TotalBackupResult m_result;
    int m_notReadyRetries = 5;
    BackupTicks m_ticks{};
    QStringList m_selection;
    std::array<int, kBackupCategories> m_found{};
    QSet<QString> m_taken; // sources a pass has copied, or tried to
};

} // namespace qm
