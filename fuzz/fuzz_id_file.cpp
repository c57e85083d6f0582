// Any bytes as an ID file: read it, normalise it, write it back and read it again.
#include "fuzz_folder.h"
#include "base/qep_error.h"
#include "shell/id_file.h"
#include <QTemporaryDir>
#include <QFile>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    QTemporaryDir& dir = fuzzFolder();
    const QString path = dir.filePath(QStringLiteral("QEP.DAT"));
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly))
            return 0;
        f.write(reinterpret_cast<const char*>(data), qint64(size));
    }
    // Bytes that are no text are a damaged ID file, reported as such.
    qm::IdFileContents c;
    try {
        c = qm::readIdFile(path);
    } catch (const qm::QepError&) {
        return 0;
    }
    if (c.linesRead < 0 || c.linesRead > qm::kIdItemCount)
        __builtin_trap();
    qm::normaliseExamLabels(c.items);
    (void)qm::yearCaption(qm::yearCodeOf(c.items[3]));
    (void)qm::fullYearBy80(c.items[4]);
    qm::writeIdFile(path, c.items);
    const qm::IdFileContents again = qm::readIdFile(path);
    // A rewrite always holds all 150 items, and items without line breaks read back the same.
    if (again.linesRead != qm::kIdItemCount)
        __builtin_trap();
    for (int n = 1; n <= qm::kIdItemCount; ++n)
        if (!c.items[n].contains(u'\n') && !c.items[n].endsWith(u'\r') && again.items[n] != c.items[n])
            __builtin_trap();
    return 0;
}
