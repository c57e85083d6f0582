/*
 * Reads and writes the ID file as plain text lines, checks the items that file names depend on,
 * and prepares the items of a new school. Items count from 1 and lines from 0, so the reader and
 * idFileLines shift by one. writeIdFile and idFileBytes both go through idFileLines and so lay the
 * items out alike. The functions for the file in use take its name and items from the program
 * state, qep().
 */
#include "shell/id_file.h"
#include "base/file_names.h"
#include "base/runtime_numbers.h"
#include "base/text_file.h"
#include <QDir>
#include <QFileInfo>

namespace qm {

namespace {
// An item as a message quotes it: control characters shown as "?".
QString printableItem(const QString& v) {
    // Cut to 40 characters, so a damaged, very long line cannot swamp the message.
    QString out = v.left(40);
    for (QChar& c : out)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            c = u'?';
    return out;
}
} // namespace

IdFileContents readIdFile(const QString& name) {
    const QStringList lines = readTextLines(name);
    IdFileContents c;
    // Lines past the last item are ignored. A file of 3 lines fills items 1 to 3 and leaves the
    // others as empty strings.
    c.linesRead = int(std::min<qsizetype>(lines.size(), kIdItemCount));
    for (int n = 1; n <= c.linesRead; ++n)
        c.items[n] = lines[n - 1];
    return c;
}

namespace {
QStringList idFileLines(const IdItemArray& items) {
    QStringList lines;
    lines.reserve(kIdItemCount);
    // Runs over the full count, so items that a short file lacked are written as blank lines and
    // the line numbers stay true.
    for (int n = 1; n <= kIdItemCount; ++n)
        lines << items[n];
    return lines;
}
} // namespace

void writeIdFile(const QString& name, const IdItemArray& items) { writeTextLines(name, idFileLines(items)); }

QByteArray idFileBytes(const IdItemArray& items) { return storedTextBytes(idFileLines(items)); }

QString idFileInUse(const QString& whenNone) {
    const QString inUse = qep().IdFileName;
    return inUse.isEmpty() ? whenNone : inUse;
}

// An empty name falls back to the file in use, and that to QEP.DAT when the state names none.
void writeProgramIdFile(const QString& name) { writeIdFile(name.isEmpty() ? idFileInUse() : name, qep().IdItems); }

QStringList idItemProblems(const IdItemArray& items, const QString& fileName, const QString& startFolder) {
    QStringList out;
    const struct {
        int item;
        const char* name;
    } years[] = {{3, "School Year 1"}, {4, "School Year 2"}, {9, "Alumni Year"}, {46, "Year 1"}, {47, "Year 2"}};
    for (const auto& y : years) {
        const QString& v = items[size_t(y.item)];
        // The size is tested first because it guards the two indexes. isDigit also accepts the
        // digits of other scripts, hence the limit to codes below 128.
        const bool twoDigits = v.size() == 2 && v[0].isDigit() && v[1].isDigit() && v[0].unicode() < 128 && v[1].unicode() < 128;
        if (!twoDigits)
            out << QStringLiteral("Item %1 (%2) of %3 is \"%4\", which is not a year code of two digits.")
                       .arg(y.item)
                       .arg(QLatin1String(y.name), fileName, printableItem(v));
    }
    const QString& data = items[38];
    const QString folder = folderFromItem(data);
    if (hasControlCharacter(data)) {
        out << QStringLiteral("Item 38 (Data Path) of %1 holds a character that cannot be part of a folder name.").arg(fileName);
    } else if (!folder.isEmpty()) {
        QString path = nativeSeparators(folder);
        // A relative data folder is looked up from the start folder, not from the process's
        // working directory.
        if (!isAbsoluteName(path))
            path = QDir(startFolder).filePath(path);
        if (!QFileInfo(resolveFileName(path)).isDir())
            out << QStringLiteral("Item 38 (Data Path) of %1 names the folder \"%2\", which does not exist.").arg(fileName, data.trimmed());
    }
    return out;
}

void makeNewSchoolItems(IdItemArray& items, const QString& level, const QString& programFolder) {
    // Copied before anything is changed: the loop at the end needs the sample's four folders,
    // which are overwritten just below.
    const IdItemArray sample = items;
    items[41] = level;
    items[1] = QStringLiteral("My School");
    for (int n : {37, 38, 53, 55})
        items[size_t(n)] = programFolder;
    // The school's code, telephone and address, the principal, vice principal, third
    // administrator and dean with their titles, the after-school program's name and the CEEB
    // number; item 64 blank, the record card prints the school's heading rather than leaving the
    // lines of the sample's pre-printed forms.
    for (int n : {2, 7, 8, 11, 12, 13, 14, 15, 16, 17, 18, 19, 42, 43, 60, 63, 64})
        items[size_t(n)].clear();
    const QString schoolFolder = folderFromItem(programFolder);
    for (int n : {83, 86}) {
        const QString item = items[size_t(n)].trimmed();
        for (int f : {38, 53, 37, 55}) {
            const QString sampleFolder = folderFromItem(sample[size_t(f)]);
            if (!sampleFolder.isEmpty() && item.startsWith(sampleFolder, Qt::CaseInsensitive)) {
                items[size_t(n)] = schoolFolder + item.mid(sampleFolder.size());
                break;
            }
        }
    }
}

NewSchoolFolder newSchoolFolder(const QString& stored, const QString& startFolder) {
    const QString folder = folderFromItem(stored);
    if (folder.isEmpty())
        return {};
    const QDir start(startFolder);
    // Compared as the system finds them: letter case as the folders hold it, links followed.
    const auto real = [](const QString& path) {
        // canonicalFilePath gives an empty string for a path that does not exist, so such a path
        // is only made absolute and cleaned.
        const QFileInfo fi(resolveFileName(path));
        return fi.exists() ? fi.canonicalFilePath() : QDir::cleanPath(fi.absoluteFilePath());
    };
    const QString own = real(start.absolutePath());
    const QString named = real(start.absoluteFilePath(nativeSeparators(folder)));
    const QString shown = stored.trimmed();
    // The added slash keeps a neighbour such as /srv/school2 from passing as inside /srv/school.
    // Place is tested before existence, so a missing folder elsewhere is reported as outside.
    const QString why = named != own && !named.startsWith(own + u'/')
                            ? QStringLiteral("is neither this school's folder nor a folder inside it")
                        : !QFileInfo(named).isDir() ? QStringLiteral("does not exist")
                                                    : QString();
    if (why.isEmpty())
        return {stored.trimmed(), {}};
    return {{},
            QStringLiteral("The program folder %1, which this user's settings keep from the ID file last saved (perhaps another "
                           "school's), was not taken: it %2.  The new school keeps its program, data, alumni and bills files in "
                           "its own folder %3.")
                .arg(shown, why, QDir::toNativeSeparators(own))};
}

void normaliseExamLabels(IdItemArray& items) {
    if (items[84] != u"MTE")
        items[84] = QStringLiteral("SE ");
    items[85] = items[85].startsWith(u"FE") ? QStringLiteral("FE ") : QStringLiteral("RE ");
}

QString yearCodeOf(const QString& item) {
    QString c = item.left(2);
    while (c.size() < 2)
        c += u' ';
    return c;
}

QString yearCaption(const QString& code) {
    // 71 gives 1971 and 70 gives 2070.
    return (numericValue(code) > 70 ? QStringLiteral("19") : QStringLiteral("20")) + code;
}

int fullYearBy80(const QString& code) {
    // The border differs from yearCaption's: 75 is 2075 here but 1975 there.
    const int v = toInt16(numericValue(code));
    return v > 80 ? 1900 + v : 2000 + v;
}

} // namespace qm
