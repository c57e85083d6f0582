/*
 * Finds and repairs damage in data files and lets a repaired comma file be edited cell by cell.
 * The table functions turn a row number and the ID items into the name, folder and item columns
 * that FileFixRun::Setup holds. start() locks the file, settles leftovers, runs repairCommas() and
 * cuts the first block of lines into m_cells. Each saveBlock() joins the cells into m_repaired and
 * loads the next block, until the last one commits the file. RecordCharacterCheck() stands apart:
 * it scans fixed-length records and reports what it finds.
 */
#include "utilities/data/file_fix.h"
#include "base/commit_record.h"
#include "base/encoding.h"
#include "base/file_names.h"
#include "base/qep_error.h"
#include "base/runtime_numbers.h"
#include "base/safe_write.h"
#include "base/text_file.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace qm {

namespace {

using K = FileFixFolderKind;

// Within a list each start is the previous start plus its width plus one free column: 5 + 12 + 1 =
// 18, then 18 + 14 + 1 = 33.
QVector<FileFixItem> courseItems() {
    return {{"subject", 5, 12}, {"teacher", 18, 14}, {"crs", 33, 4}, {"schedule", 38, 20}, {"books", 59, 20}};
}
QVector<FileFixItem> detentionItems() {
    return {{"s#", 5, 3}, {"OC", 9, 1}, {"#min", 11, 4}, {"text", 16, 33}, {"T#", 50, 3}, {"date committed", 54, 10}};
}
QVector<FileFixItem> oldDetentionItems() {
    return {{"s#", 5, 3},  {"OC", 9, 1},        {"#min", 11, 4}, {"text", 16, 33},
            {"T#", 50, 3}, {"date com.", 54, 10}, {"mf", 65, 3},  {"date att.", 69, 10}};
}
QVector<FileFixItem> paymentItems() {
    return {{"entry #", 5, 6}, {"code", 12, 8}, {"name", 21, 30}, {"amount", 52, 10}, {"date", 63, 10}};
}

// The order of the rows is fixed by kFileFixDayRow, kFileFixNewRow and kFileFixOtherRow, so a row
// added or moved here means changing those too. In rows 0 to 17 the comma count is one less than
// the number of items, since commas stand only between items.
std::array<FileFixRow, kFileFixRows> buildTable() {
    const QVector<FileFixItem> homeroom{{"Hr.", 5, 3}, {"teacher", 9, 8}};
    const QVector<FileFixItem> parish{{"parish", 5, 25}};
    const QVector<FileFixItem> comment{{"code letter) comment", 1, 80}};
    const QVector<FileFixItem> district{{"district", 5, 30}};
    return {{
        {"Course.L", 3, K::Data, 4, courseItems()},
        {"Course.L", 4, K::Data, 4, courseItems()},
        {"Homeroom.L", 3, K::Data, 1, homeroom},
        {"Homeroom.L", 4, K::Data, 1, homeroom},
        {"Parishes.L", 3, K::Data, 0, parish},
        {"Parishes.L", 4, K::Data, 0, parish},
        {"Comments.L", 3, K::Data, 0, comment},
        {"Comments.L", 4, K::Data, 0, comment},
        {"District.L", 3, K::Data, 0, district},
        {"District.L", 4, K::Data, 0, district},
        {"Detnew.L", 3, K::Data, 5, detentionItems()},
        {"Detold.L", 3, K::Data, 7, oldDetentionItems()},
        {"Teachers.L", 3, K::Data, 0, {{"teacher", 5, 30}}},
        {"Failures.L", 3, K::Data, 0, {{"failure data", 5, 40}}},
        {"Transl.L", 4, K::Data, 0, {{"course#", 5, 4}}},
        {"Payments.L", 9, K::Alumni, 4, paymentItems()},
        {"Pledges.L", 9, K::Alumni, 4, paymentItems()},
        {"Crossref.L", 9, K::Alumni, 2, {{"item 1", 5, 10}, {"item 2", 16, 10}, {"item 3", 27, 10}}},
        {"Abstardy.###", 0, K::Attendance, 0, {{"student # & absence data", 5, 25}}},
        {"New File", 0, K::Typed, 0, {}},
        {"Other", 0, K::Typed, 0, {}},
    }};
}

// The ID item's folder: trimmed, with a backslash unless it ends with one.
QString itemFolder(const QString& item) {
    const QString t = item.trimmed();
    return t.endsWith(u'\\') ? t : t + u'\\';
}

// lastUsedCell() counts a cell as used when its text sorts above one of these. A blank sorts just
// below "!", so a cell of blanks stays below both. A cell holding two blanks and an x is below the
// first but above the second, so it counts for a save and not for an insert.
const QString kInsertReference = QStringLiteral(" !");
const QString kSaveReference = QString(51, u' ') + u'!';

} // namespace

const std::array<FileFixRow, kFileFixRows>& fileFixTable() {
    static const std::array<FileFixRow, kFileFixRows> table = buildTable();
    return table;
}

QString fileFixCaption(int row, const QString* idItems) {
    const FileFixRow& r = fileFixTable().at(std::size_t(row));
    return r.yearItem > 0 ? r.baseName + idItems[r.yearItem] : r.baseName;
}

// idItems is indexed by fixed numbers, so the array must reach item 53 for the alumni rows. With
// item 38 as C:\Q and item 3 as 7, the attendance folder is C:\Q\Abs7\.
QString fileFixFolder(int row, const QString* idItems, const QString& typedPath) {
    switch (fileFixTable().at(std::size_t(row)).folder) {
    case K::Data: return itemFolder(idItems[38]);
    case K::Alumni: return itemFolder(idItems[53]);
    case K::Attendance: return itemFolder(idItems[38]) + QStringLiteral("Abs") + idItems[3] + u'\\';
    case K::Typed: break;
    }
    return typedPath;
}

QString fileFixDayName(const QString& typedDay) {
    return QStringLiteral("ABStardy.") + plainNumberText(numericValue(typedDay)).left(3);
}

QVector<FileFixItem> fileFixTypedItems(const QVector<int>& widths) {
    QVector<FileFixItem> items;
    for (int i = 0; i < widths.size(); ++i) {
        FileFixItem it;
        it.heading = QStringLiteral("ITEM") + numberText(i + 1);
        it.width = widths[i];
        // Each start builds on the previous item's final start, after any return to column 1.
        // Widths 30, 40 and 20 give 1, 32 and then 73, but 73 + 20 passes 80, so the third starts
        // at 1.
        it.start = i == 0 ? 1 : items[i - 1].start + items[i - 1].width + 1;
        if (it.start + it.width > 80)
            it.start = 1;
        items << it;
    }
    return items;
}

int fileFixBlockLines(int itemsPerLine) {
    // The inner max keeps a count of zero from dividing by zero. Rounding can go a little over
    // 1000 cells: 7 items give 143 lines, 1001 cells, which kStore still holds. One item would
    // give 1000 lines and is cut to 500.
    return std::min(500, int(roundHalfEven(1000.0 / std::max(1, itemsPerLine))));
}

QString fileFixWorkingCopyName() { return QStringLiteral("TEMP") + QChar(0xC8); }
QString fileFixKeptOriginalName() { return QStringLiteral("temp") + QChar(0xBB); }

// Returning the spelling found on disk makes a later write or removal hit the existing file where
// the file system tells letter cases apart. An empty folder means the current directory.
QString fileFixWorkingPath(const QString& folder, const QString& name) {
    const QString dir = resolveFileName(folder.isEmpty() ? QStringLiteral(".") : folder);
    // È and » are matched in either case (è is the small È), as the program wrote both.
    const QStringList found = QDir(dir).entryList({name}, QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& f : found)
        if (f.compare(name, Qt::CaseInsensitive) == 0)
            return QDir(dir).filePath(f);
    return QDir(dir).filePath(name);
}

// The search goes by code and not by place. In a text of A, code 200, B, code 9 the answer is code
// 9 at position 4, although 200 stands earlier. Codes 0 and 255 are not looked for.
BadCharacter firstBadCharacter(const QByteArray& scanned) {
    auto tryCode = [&](int code) -> BadCharacter {
        const qsizetype at = scanned.indexOf(char(code));
        return at < 0 ? BadCharacter{} : BadCharacter{code, int(at) + 1};
    };
    for (int code = 1; code <= 31; ++code)
        if (BadCharacter b = tryCode(code); b.code)
            return b;
    for (int code = 123; code <= 254; ++code)
        if (BadCharacter b = tryCode(code); b.code)
            return b;
    return {};
}

QString recordCheckMessage(int record, const BadCharacter& bad, const QByteArray& scanned) {
    return QStringLiteral("Problem with entry") + numberText(record) + QStringLiteral("\r\n") + QStringLiteral("Character ")
           + numberText(bad.code) + QStringLiteral("  ") + fromStoredChar(uchar(bad.code)) + QStringLiteral("\r\n")
           + QStringLiteral("In position ") + numberText(bad.position) + QStringLiteral("\r\n") + fromStored(scanned);
}

void RecordCharacterCheck(const RecordCheckFile& file, const std::function<void(int)>& progress,
                          const std::function<void(int, const QString&)>& found) {
    QString path = openablePath(file.path);
    if (!QFileInfo::exists(path)) {
        // The random open creates a missing file empty; one another machine makes meanwhile is
        // checked as found.
        if (writeNewFile(path, QByteArray()))
            return;
        path = openablePath(file.path);
    }
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw QepError::fromFile(f);
    const QByteArray all = f.readAll();
    // A last part of less than half a record is not counted: at length 512, 1200 bytes give 2
    // records and 1300 give 3, the third only 276 bytes long. recordLength must not be zero.
    const int count = int(roundHalfEven(double(all.size()) / file.recordLength));
    for (int r = 1; r <= count; ++r) {
        progress(r);
        // The offset is widened before the multiplication, so it does not overflow an int in a
        // large file. mid() simply returns fewer bytes for a short last record.
        const QByteArray record = all.mid(qsizetype(r - 1) * file.recordLength, file.recordLength);
        const QByteArray scanned = record.left(file.scannedLength);
        const BadCharacter bad = firstBadCharacter(scanned);
        if (bad.code)
            found(r, recordCheckMessage(r, bad, scanned));
    }
}

CommaRepair repairCommas(const QStringList& lines, int expectedCommas, const ReportSink& print) {
    CommaRepair out;
    int n = 0;
    // Past 250 the lines are still repaired and printed one by one; only the closing list stops
    // growing.
    auto fault = [&](int line) {
        if (out.faultyLines.size() < 250)
            out.faultyLines << line;
    };
    for (QString line : lines) {
        ++n;
        // With no commas expected the line is taken as it is, even if it holds some, and is not
        // counted as faulty.
        if (expectedCommas == 0) {
            out.lines << line;
            continue;
        }
        // Goes round again only after a division, with the rest of the line, which may itself be
        // too long or too short.
        for (;;) {
            qsizetype pos = -1;
            int missing = 0;
            for (int k = 1; k <= expectedCommas; ++k) {
                pos = line.indexOf(u',', pos + 1);
                if (pos < 0) {
                    missing = k;
                    break;
                }
            }
            if (missing) {
                print(QStringLiteral("Each line in this file needs ") + numberText(expectedCommas) + QStringLiteral("commas."));
                print(QStringLiteral("The line ") + numberText(n) + QStringLiteral(" is therefore wrong. I will fix it by"));
                print(QStringLiteral("adding the appropriate number of commas."));
                fault(n);
                print(QStringLiteral("Line") + numberText(n) + QStringLiteral("--> ") + line);
                // missing is the number of the first comma not found. With 4 expected, "a,b" lacks
                // the second, so 4 - 2 + 1 = 3 commas are added.
                out.lines << line + QString(expectedCommas - missing + 1, u',');
                break;
            }
            const qsizetype surplus = line.indexOf(u',', pos + 1);
            if (surplus < 0) {
                out.lines << line;
                break;
            }
            print(QStringLiteral("Too many commas in line ") + numberText(n));
            fault(n);
            // The surplus comma itself is dropped: the line break takes its place.
            out.lines << line.left(surplus);
            ++n;
            line = line.mid(surplus + 1);
        }
    }
    if (!out.faultyLines.isEmpty()) {
        print(QStringLiteral("Errors found in lines:  "));
        QString list;
        for (int f : out.faultyLines)
            list += numberText(f) + QStringLiteral(" / ");
        print(list);
        print(QString());
        print(QStringLiteral("All structural defects have been corrected"));
        print(QString());
        print(QStringLiteral("by adding commas and dividing lines."));
    } else {
        print(QStringLiteral("NO ERRORS FOUND in file structure."));
    }
    return out;
}

namespace {
QByteArray bytesOf(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
} // namespace

// The kept original marks an unfinished run; without it a working copy left alone counts as
// nothing, and the next run overwrites it. A chosen file that is gone gives Kept, since the kept
// original may then be the last copy.
FixLeftovers settleFileFixLeftovers(const QString& folder, const QString& fileName) {
    const QString kept = fileFixWorkingPath(folder, fileFixKeptOriginalName());
    if (!QFileInfo::exists(kept))
        return FixLeftovers::None;
    const QString chosen = openablePath(folder + fileName);
    if (!QFileInfo(chosen).isFile() || bytesOf(chosen) != bytesOf(kept))
        return FixLeftovers::Kept;
    // The run never reached its last Save: the file is as it found it, the working files are
    // only its own.
    QFile::remove(fileFixWorkingPath(folder, fileFixWorkingCopyName()));
    // Removed last because it is the marker: if the program stops between the two removals, the
    // next call still finds it and finishes the job.
    QFile::remove(kept);
    return FixLeftovers::Removed;
}

FileFixRun::FileFixRun(Setup setup, ReportSink print) : m_setup(std::move(setup)), m_print(std::move(print)) {}

// Defined here because unique_ptr needs the full FileLock type to delete it, and the header only
// declares the class.
FileFixRun::~FileFixRun() = default;

QString FileFixRun::chosenPath() const { return openablePath(m_setup.folder + m_setup.fileName); }

// Every return other than Ready leaves m_active false and no lock held, so a later quit() does
// nothing. m_nextLine is not set here: the first block relies on the zero it was constructed with.
FileFixRun::Start FileFixRun::start() {
    const QString path = chosenPath();
    const int items = itemsPerLine();
    // One extra place, because cells are numbered from 1.
    m_cells = QVector<QString>(kStore + 1);
    m_repaired.clear();
    if (m_setup.newFile) {
        // The run's file takes the name only while it is free: one another machine made
        // meanwhile is theirs, never saved over nor removed by Quit.
        if (QFileInfo(path).isFile() || !writeNewFile(path, QByteArray()))
            return Start::Exists;
        m_lock = std::make_unique<FileLock>(path, m_setup.fileName, FileLock::Kind::Exclusive, FileLock::Missing::MustExist,
                                            m_setup.lockWaitMs);
        m_blockLines = 1;
        m_block = 1;
        // A new file opens as a single line whose cells are blanks to the full item width.
        for (int j = 1; j <= items; ++j)
            m_cells[j] = QString(m_setup.items[j - 1].width, u' ');
        m_active = true;
        return Start::Ready;
    }
    if (!QFileInfo(path).isFile())
        return Start::Missing;
    // Held until Save or Quit: the detention saves and the other writers of the file wait.
    m_lock = std::make_unique<FileLock>(path, m_setup.fileName, FileLock::Kind::Exclusive, FileLock::Missing::MustExist,
                                        m_setup.lockWaitMs);
    if (settleFileFixLeftovers(m_setup.folder, m_setup.fileName) == FixLeftovers::Kept) {
        m_lock.reset();
        return Start::Leftover;
    }
    QFile in;
    // Reads through the lock's own descriptor. DontCloseHandle matters: without it in.close()
    // would close that descriptor and the file would no longer be held.
    if (!in.open(m_lock->fd(), QIODevice::ReadOnly, QFileDevice::DontCloseHandle))
        throw QepError::fromFile(in);
    const QByteArray original = in.readAll();
    in.close();
    m_print(QStringLiteral("PASS 1"));
    const QStringList lines = splitStoredLines(original);
    if (lines.isEmpty()) {
        m_print(QStringLiteral("File ") + m_setup.fileName + QStringLiteral(" is empty."));
        m_print(QStringLiteral("Please use the appropriate create routine to create it."));
        m_lock.reset();
        return Start::Empty;
    }
    CommaRepair repair = repairCommas(lines, m_setup.expectedCommas, m_print);
    m_faultsFound = !repair.faultyLines.isEmpty();
    m_working = std::move(repair.lines);
    // Written before the kept original, so that once the marker exists the working copy is there
    // too. The kept original gets the raw bytes just read, because settleFileFixLeftovers()
    // compares it with the file byte for byte.
    writeFileWhole(fileFixWorkingPath(m_setup.folder, fileFixWorkingCopyName()), storedTextBytes(m_working));
    writeFileWhole(fileFixWorkingPath(m_setup.folder, fileFixKeptOriginalName()), original);
    saveStepReached();
    // Set only when both working files are written. If a write throws before this, quit() does
    // nothing and the next start() settles whatever was left.
    m_active = true;
    m_blockLines = fileFixBlockLines(items);
    m_print(QStringLiteral("PASS 2"));
    m_print(QString());
    loadBlock();
    return Start::Ready;
}

void FileFixRun::loadBlock() {
    const int items = itemsPerLine();
    // Clears the whole store, so a short last block does not show cells of the block before.
    m_cells.fill(QString());
    const int first = m_nextLine;
    const int count = std::min<int>(m_blockLines, int(m_working.size()) - first);
    // Moved on before moreBlocks() is asked, so the message below speaks of the lines after this
    // block. A file of 450 lines with 5 items loads 200, 200 and 50 lines, and the message comes
    // with the first two.
    m_nextLine = first + count;
    ++m_block;
    if (moreBlocks()) {
        m_print(QStringLiteral("This file is too large to fit in memory at one time."));
        m_print(QStringLiteral("It will require multiple PASS 2's to complete the full fix."));
    }
    // After "NO ERRORS FOUND" there are no faulty lines to look up.
    if (m_faultsFound) {
        m_print(QStringLiteral("Each line needs") + numberText(items) + QStringLiteral(" items, check PASS 1"));
        m_print(QStringLiteral("output to see which lines were faulty."));
    } else {
        m_print(QStringLiteral("Each line needs") + numberText(items) + QStringLiteral(" items."));
    }
    for (int l = 0; l < count; ++l) {
        QString rest = m_working[first + l];
        for (int j = 1; j <= items; ++j) {
            // Lines lie one after another in the store: with 5 items, item 3 of the second line (l
            // = 1) is cell 8.
            QString& c = m_cells[l * items + j];
            const qsizetype comma = rest.indexOf(u',');
            // The last item keeps whatever is left, commas too, so nothing of a line is lost.
            if (comma < 0 || j == items) {
                c = rest;
                rest.clear();
            } else {
                c = rest.left(comma);
                rest = rest.mid(comma + 1);
            }
        }
    }
}

// The store is empty until start() sizes it, so a screen may ask for cells before that and gets
// empty text.
QString FileFixRun::cell(int c) const { return c >= 1 && c <= kStore && !m_cells.isEmpty() ? m_cells[c] : QString(); }

void FileFixRun::setCell(int c, const QString& text) {
    if (c >= 1 && c <= kStore && !m_cells.isEmpty())
        m_cells[c] = text;
}

// Returns 1 even when no cell is used, so callers always have a valid cell number. The comparison
// goes by character code, which the two reference texts depend on.
int FileFixRun::lastUsedCell(bool saveRule) const {
    const QString& ref = saveRule ? kSaveReference : kInsertReference;
    for (int c = kStore; c >= 1; --c)
        if (QString::compare(m_cells[c], ref, Qt::CaseSensitive) > 0)
            return c;
    return 1;
}

// The shift ignores line ends: with 5 items, deleting cell 5 pulls the first item of the second
// line up to the end of the first. Needs a store sized by start().
void FileFixRun::deleteCell(int c) {
    if (c < 1 || c > kStore)
        return;
    for (int i = c; i < kStore; ++i)
        m_cells[i] = m_cells[i + 1];
    m_cells[kStore].clear();
}

bool FileFixRun::insertCell(int c) {
    if (c < 1 || c > kStore || lastUsedCell(false) == kStore)
        return false;
    // Runs from the top down so that each cell is copied before it is overwritten; going up would
    // spread one cell over all the rest.
    for (int i = kStore; i > c; --i)
        m_cells[i] = m_cells[i - 1];
    m_cells[c].clear();
    return true;
}

bool FileFixRun::saveBlock() {
    if (!m_active)
        return false;
    const int items = itemsPerLine();
    const int last = lastUsedCell(true);
    // The number of lines follows the cells in use, not m_blockLines, so inserts and deletes can
    // change it. With 5 items and last cell 11, (11 - 1) / 5 + 1 = 3 lines. A block with nothing
    // in it still gives one line, of commas alone.
    const int lines = (last - 1) / items + 1;
    for (int l = 0; l < lines; ++l) {
        QStringList parts;
        for (int j = 1; j <= items; ++j)
            parts << trimBlanks(m_cells[l * items + j]);
        m_repaired << parts.join(u',');
    }
    // loadBlock() overwrites the cells, so it may run only after their lines are in m_repaired.
    // The file on disk is not touched on this path.
    if (!m_setup.newFile && moreBlocks()) {
        m_print(QStringLiteral("---"));
        m_print(QStringLiteral("This block has been saved. We will now process the next block."));
        loadBlock();
        saveStepReached();
        return true;
    }
    const QString path = QFileInfo(chosenPath()).absoluteFilePath();
    const QString root = m_setup.saveRoot.isEmpty() ? QFileInfo(path).absolutePath()
                                                    : QFileInfo(resolveFileName(m_setup.saveRoot)).absoluteFilePath();
    {
        // The inner scope ends the set before the lock is released below, so the file is still
        // held while the change is put in place.
        CommitRecord set(root);
        set.writeFile(path, storedTextBytes(m_repaired));
        if (!m_setup.newFile) {
            set.removeFile(QFileInfo(fileFixWorkingPath(m_setup.folder, fileFixWorkingCopyName())).absoluteFilePath());
            set.removeFile(QFileInfo(fileFixWorkingPath(m_setup.folder, fileFixKeptOriginalName())).absoluteFilePath());
        }
        set.commit();
    }
    if (!m_setup.newFile) {
        m_print(QStringLiteral("-----"));
        m_print(QStringLiteral("File processed."));
    }
    // Reached only when commit() did not throw. After a failure m_active is still true and the
    // lock still held, so quit() can leave the file and clean up.
    m_saved = true;
    m_active = false;
    m_lock.reset();
    return false;
}

void FileFixRun::removeWorkingFiles() {
    if (m_setup.newFile)
        return;
    QFile::remove(fileFixWorkingPath(m_setup.folder, fileFixWorkingCopyName()));
    QFile::remove(fileFixWorkingPath(m_setup.folder, fileFixKeptOriginalName()));
}

// Also does nothing before a successful start(), so a file that start() refused with Exists is not
// removed here.
void FileFixRun::quit() {
    if (!m_active || m_saved)
        return;
    if (m_setup.newFile) {
        // The file this run created goes again.
        const QString path = chosenPath();
        // Released first, because the lock keeps the file open and Windows will not normally
        // delete an open file.
        m_lock.reset();
        QFile::remove(path);
    } else {
        // The file was never touched: only the working files go.
        removeWorkingFiles();
        // Released only once the working files are gone, so the next run to get this lock does not
        // meet them as leftovers.
        m_lock.reset();
        m_print(QStringLiteral("NO CHANGES SAVED - ORIGINAL FILE RETRIEVED."));
        m_print(QString());
    }
    m_active = false;
}

} // namespace qm
