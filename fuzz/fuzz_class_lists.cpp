// Any bytes as a year's data: the first part a roster, the second the homeroom list, the third
// the course list (parts split at the byte 0xFF); the first byte picks the order. Builds the
// class lists from them, then reads every file written back as grade entry does: each block
// ends in 0 and lists only students of the roster. The bytes whole are also read as a
// teacher's class-list file.
#include "fuzz_folder.h"
#include "base/record_file.h"
#include "base/text_file.h"
#include "students/data/class_lists.h"
#include "students/data/report_card_record.h"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>

namespace {
void writeFuzzFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(bytes);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    QTemporaryDir& dir = fuzzFolder();
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    (void)qm::parseClassList(qm::splitStoredLines(bytes));

    const QList<QByteArray> parts = bytes.split('\xff');
    const QString folder = dir.path() + u'/';
    for (const QString& old : QDir(dir.path()).entryList(QDir::Files))
        QFile::remove(dir.filePath(old));
    writeFuzzFile(folder + QStringLiteral("STUDENT.L98"), parts.value(0));
    writeFuzzFile(folder + QStringLiteral("HOMEROOM.L98"), parts.value(1));
    writeFuzzFile(folder + QStringLiteral("COURSE.L98"), parts.value(2));
    const int students = int(parts.value(0).size() / qm::ReportCardRecord::kLength);
    {
        const int order = size > 0 ? data[0] % 3 : 0;
        qm::ClassListResult r;
        try {
            r = qm::buildClassLists(folder, QStringLiteral("98"), qm::ClassListOrder(order));
        } catch (const qm::QepError&) {
            return 0;
        }
        if (r.outcome != qm::ClassListResult::Outcome::Completed)
            return 0;
        for (const QString& name : qm::classListFiles(folder, QStringLiteral("98"))) {
            const qm::ClassListFileContents c = qm::readClassListFile(folder + name);
            if (c.numbers.isEmpty() || c.numbers.last() != 0)
                __builtin_trap();
            for (const qm::ClassListBlock& b : c.blocks)
                for (int n : b.students)
                    if (n < 1 || n > students)
                        __builtin_trap();
        }
    }
    return 0;
}
