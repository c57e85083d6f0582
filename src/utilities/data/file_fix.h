#pragma once
// File fix: the table of the comma-separated files it knows, where each lives, the stray
// character check of the record files, the comma repair and the block-by-block grid edit of a
// repaired file. No widgets: the screen shows the cells and prints through a sink.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>
#include <array>
#include <functional>
#include <memory>

namespace qm {

class FileLock;

struct FileFixItem {
    QString heading;
    int start = 1; // column of the item on the grid line, 1-based
    int width = 1; // characters
};

enum class FileFixFolderKind { Data, Alumni, Attendance, Typed };

struct FileFixRow {
    QString baseName;  // "Course.L"; the caption of the typed rows
    int yearItem = 0;  // the ID item whose year code follows the name; 0 for none
    FileFixFolderKind folder = FileFixFolderKind::Data;
    int commas = 0;
    QVector<FileFixItem> items;
};

// The 21 rows: 0 to 17 named files, 18 a day file, 19 "New File", 20 "Other".
enum : int { kFileFixDayRow = 18, kFileFixNewRow = 19, kFileFixOtherRow = 20, kFileFixRows = 21 };
const std::array<FileFixRow, kFileFixRows>& fileFixTable();
// The row's caption, which for rows 0 to 17 is also the file's name ("Course.L" + item 3).
QString fileFixCaption(int row, const QString* idItems);
// The chosen file's folder as a stored path (ending in a backslash, or the typed path as typed).
QString fileFixFolder(int row, const QString* idItems, const QString& typedPath);
// The day file's name from the typed day number ("12" gives "ABStardy.12").
QString fileFixDayName(const QString& typedDay);
// Items asked for the New File and Other rows: start columns from the widths, an item that
// would pass column 80 starting again at column 1.
QVector<FileFixItem> fileFixTypedItems(const QVector<int>& widths);
// Lines per PASS 2 block: 1000 / items rounded half to even, at most 500.
int fileFixBlockLines(int itemsPerLine);

// The working files, in the chosen file's folder: the corrected lines and the file as it was.
QString fileFixWorkingCopyName();  // "TEMP" + character 200
QString fileFixKeptOriginalName(); // "temp" + character 187
// The working file of that name in the folder whatever its letter case, else the name itself.
QString fileFixWorkingPath(const QString& folder, const QString& name);

// The stray character check of a record file.
struct RecordCheckFile {
    QString path;      // stored path
    QString shownName; // name without folder, for the error screen
    int recordLength = 512;
    int scannedLength = 512;
};
struct BadCharacter {
    int code = 0;     // 1..31 or 123..254
    int position = 0; // 1-based, the first place the character stands
};
// The lowest bad code in the text, wherever it stands; code 0 when the text is clean.
BadCharacter firstBadCharacter(const QByteArray& scanned);
// The four lines of the message box for record r.
QString recordCheckMessage(int record, const BadCharacter& bad, const QByteArray& scanned);
// Reads every record (a missing file is created empty, as the random open does); calls
// progress before each record and found for each faulty one. Raises QepError.
void RecordCharacterCheck(const RecordCheckFile& file, const std::function<void(int record)>& progress,
                          const std::function<void(int record, const QString& message)>& found);

// The comma repair of PASS 1 over the lines of a file: every line gets exactly expectedCommas
// commas, a short line padded at its end, a long one divided at its first surplus comma.
struct CommaRepair {
    QStringList lines;
    QVector<int> faultyLines; // at most 250, in the order found
};
using ReportSink = std::function<void(const QString& line)>;
CommaRepair repairCommas(const QStringList& lines, int expectedCommas, const ReportSink& print);

// Working files an earlier run left beside the file: none; removed, because the file is still
// as that run found it (a run killed before its last Save); or kept, because the file differs
// from the kept original and only the user can tell which is right.
enum class FixLeftovers { None, Removed, Kept };
// Deals with them as the next run does (folder a stored path, as FileFixFolder).
FixLeftovers settleFileFixLeftovers(const QString& folder, const QString& fileName);

// One repair run on one file: PASS 1, then PASS 2 a block at a time in a store of cells.
// The run holds the file's own lock from its start to Save or Quit, so another machine's save
// of the file waits (error 70 and its retry) rather than landing in a half-repaired file. The
// file stays as it was until the last block is saved: the blocks are kept until then, and the
// repaired file is written aside and put in place whole, in one set with the removal of the
// working files, so a crash leaves the file as it was or wholly repaired, never cut.
class FileFixRun {
public:
    static constexpr int kStore = 1100;
    struct Setup {
        QString folder;   // stored path, as FileFixFolder
        QString fileName; // CurrentFileName
        int expectedCommas = 0;
        QVector<FileFixItem> items; // one per item, ItemsPerLine of them
        bool newFile = false;
        int lockWaitMs = 1000;
        // The folder whose open finishes a save cut short (the data or alumni folder); empty
        // for the file's own folder.
        QString saveRoot;
    };
    // Leftover: the folder still holds the kept original of a repair that never finished and
    // the file is no longer as it was then; nothing is touched until it is dealt with.
    enum class Start { Ready, Missing, Empty, Exists, Leftover };

    FileFixRun(Setup setup, ReportSink print);
    ~FileFixRun();
    FileFixRun(const FileFixRun&) = delete;
    FileFixRun& operator=(const FileFixRun&) = delete;

    // PASS 1 and the first block (or the New File line). Missing, Empty and Exists end the run
    // with the file as it was. Raises QepError (70 while another machine holds the file).
    Start start();

    int itemsPerLine() const { return int(m_setup.items.size()); }
    int blockLines() const { return m_blockLines; }
    int blockNumber() const { return m_block; }
    bool moreBlocks() const { return m_nextLine < m_working.size(); }
    bool active() const { return m_active; }
    const Setup& setup() const { return m_setup; }
    QString chosenPath() const;

    // Cells 1..kStore (index 0 unused); cells past kStore read empty.
    QString cell(int c) const;
    void setCell(int c, const QString& text);
    // The last used cell by the Insert and Last rule (saveRule false) or the Save rule.
    int lastUsedCell(bool saveRule) const;
    // Moves every later cell back one place.
    void deleteCell(int c);
    // Moves every cell from c on one place on; false (nothing changed) when the store is full.
    bool insertCell(int c);

    // Takes the block's lines. True when a next block is loaded; false when the run is done:
    // the repaired file is in place and the working files are gone.
    bool saveBlock();
    // Leaves the file as it was before the run and removes the working files; nothing when the
    // last block was saved. Safe to call more than once.
    void quit();

private:
    void loadBlock();
    void removeWorkingFiles();
    Setup m_setup;
    ReportSink m_print;
    std::unique_ptr<FileLock> m_lock;
    QStringList m_working;
    QStringList m_repaired; // the lines of the blocks saved so far
    QVector<QString> m_cells;
    int m_nextLine = 0;
    int m_blockLines = 0;
    int m_block = 0;
    bool m_active = false;
    bool m_saved = false;
    bool m_faultsFound = false; // PASS 1 named faulty lines
};

} // namespace qm
