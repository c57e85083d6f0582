// Any bytes as a code list: each list's reader takes them, and what it read writes back and
// reads again the same.
#include "fuzz_folder.h"
#include "base/qep_error.h"
#include "base/text_file.h"
#include "codelists/data/code_list_file.h"
#include <QFile>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>

// Gives one file to the readers of courses, homerooms and comments, then sends the courses through
// a write and a second read. The first QepError, from a reader or the writer, ends the run as a
// pass and skips the steps after it. A list over its limit or a changed course traps.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    QTemporaryDir& dir = fuzzFolder();
    const QString path = dir.filePath(QStringLiteral("COURSE.L98"));
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        f.write(reinterpret_cast<const char*>(data), qint64(size));
    }
    try {
        const QVector<qm::CourseLine> courses = qm::CourseList::read(path);
        const QVector<qm::HomeroomLine> homerooms = qm::HomeroomList::read(path);
        const QVector<qm::CommentLine> comments = qm::CommentList::read(path);
        (void)qm::CodeListFile::readLines(path, 10);
        if (courses.size() > qm::CourseList::kLimit || homerooms.size() > qm::HomeroomList::kLimit
            || comments.size() > qm::CommentList::kLimit)
            __builtin_trap();
        // Courses whose fields hold no comma, quote or line end come back as they were.
        const QString again = dir.filePath(QStringLiteral("AGAIN.L98"));
        qm::CourseList::write(again, courses);
        const QVector<qm::CourseLine> back = qm::CourseList::read(again);
        // One flag for the whole list: a single field with a comma leaves every course uncompared,
        // though the write and second read have still run.
        bool plain = true;
        for (const qm::CourseLine& c : courses)
            for (const QString& f : c.fields())
                plain = plain && !f.contains(u',') && !f.contains(u'"') && !f.contains(u'\n') && !f.contains(u'\r');
        if (plain) {
            // The sizes must match first, as the loop indexes both lists by i.
            if (back.size() != courses.size())
                __builtin_trap();
            // Spaces at the ends of a field don't count: "AB " and "AB" match.
            for (int i = 0; i < back.size(); ++i)
                for (int k = 0; k < qm::CourseLine::kFields; ++k)
                    if (back[i].fields()[k].trimmed() != courses[i].fields()[k].trimmed())
                        __builtin_trap();
        }
    } catch (const qm::QepError&) {
    }
    return 0;
}
