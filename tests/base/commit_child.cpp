// Test helper: one multi-file save through the commit record on a folder prepared by
// tst_commit_record, or the settling of that folder as the next open does ("settle").
//   commit_child save <folder>    files of every kind of step, in a folder and its subfolder
//   commit_child big <folder>     forty files replaced (R01.L98 ... R40.L98)
//   commit_child two <folder>     a payment's files: <folder>/data/SBL.L98 edited in place and
//                                 a journal in <folder>/bills, both folders watched
//   commit_child two-notes <folder>
//                                 the same, and a new <folder>/data/NOTES.L98
//   commit_child settle-as-other <folder> <file>
//                                 the folder watched and settled by another user (run as root,
//                                 the child takes the user "nobody"): prints each set it cannot
//                                 finish ("note ..."), what a read of other.txt and of the file
//                                 gave ("read" or "error N description"), what a save of the
//                                 file gave ("wrote" or "error N description"), and the notes
//                                 said, twice
#include "base/commit_record.h"
#include "base/qep_error.h"
#include "base/record_file.h"
#include "base/safe_write.h"
#include "base/text_file.h"
#include <QDir>
#include <cstdio>
#include <unistd.h>

int main(int argc, char* argv[]) {
    if (argc < 3)
        return 2;
    const QString mode = QString::fromLocal8Bit(argv[1]);
    const QDir dir(QString::fromLocal8Bit(argv[2]));
    try {
        if (mode == u"settle") {
            qm::settleInterruptedSaves(dir.path());
            return 0;
        }
        if (mode == u"settle-as-other" && argc == 4) {
            if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) {
                std::printf("no other user\n");
                return 3;
            }
            qm::watchSaveFolder(dir.path());
            for (const QString& note : qm::settleInterruptedSaves(dir.path()).cannotFinish)
                std::printf("note %s\n", qPrintable(note));
            for (const QString& name : {QStringLiteral("other.txt"), QString::fromLocal8Bit(argv[3])}) {
                try {
                    qm::readTextLines(dir.filePath(name));
                    std::printf("read\n");
                } catch (const qm::QepError& e) {
                    std::printf("error %d %s\n", e.number(), qPrintable(e.description()));
                }
            }
            try {
                qm::writeFileWhole(dir.filePath(QString::fromLocal8Bit(argv[3])), "theirs\r\n");
                std::printf("wrote\n");
            } catch (const qm::QepError& e) {
                std::printf("error %d %s\n", e.number(), qPrintable(e.description()));
            }
            std::printf("said %d\n", int(qm::takeSetAsideNotes(dir.path()).size()));
            std::printf("said %d\n", int(qm::takeSetAsideNotes(dir.path()).size()));
            return 0;
        }
        if (mode == u"big") {
            qm::CommitRecord set(dir.path());
            for (int i = 1; i <= 40; ++i)
                set.writeFile(dir.filePath(QStringLiteral("R%1.L98").arg(i, 2, 10, QChar(u'0'))), QByteArray(32, char('a' + i % 26)));
            set.commit();
        } else if (mode == u"two" || mode == u"two-notes") {
            qm::watchSaveFolder(dir.filePath(QStringLiteral("data")));
            qm::watchSaveFolder(dir.filePath(QStringLiteral("bills")));
            qm::RecordFile accounts(dir.filePath(QStringLiteral("data/SBL.L98")), 8);
            qm::CommitRecord set(dir.filePath(QStringLiteral("data")));
            set.writeBytes(accounts, 2, 0, "paid 10");
            set.writeFile(dir.filePath(QStringLiteral("bills/PAYMENTS.5")), "2 10.00\r\n");
            if (mode == u"two-notes")
                set.writeFile(dir.filePath(QStringLiteral("data/NOTES.L98")), "paid\r\n");
            set.removeFile(dir.filePath(QStringLiteral("bills/PAYMENTS.4")));
            set.commit();
        } else {
            qm::RecordFile records(dir.filePath(QStringLiteral("F.L98")), 8);
            qm::CommitRecord set(dir.path());
            set.writeFile(dir.filePath(QStringLiteral("A.L98")), "new A\r\n");
            set.writeRecords(dir.filePath(QStringLiteral("sub/B.L98")), {"b1", "b2"}, 4);
            // Day files moving up one: 13 to 14 first, then 12 to 13.
            set.moveFile(dir.filePath(QStringLiteral("sub/C.13")), dir.filePath(QStringLiteral("sub/C.14")));
            set.moveFile(dir.filePath(QStringLiteral("sub/C.12")), dir.filePath(QStringLiteral("sub/C.13")));
            set.removeFile(dir.filePath(QStringLiteral("E.L98")));
            set.writeBytes(records, 2, 3, "xyz");
            set.writeBytes(records, 4, 0, "past end");
            set.commit();
        }
        std::printf("saved, steps %d\n", qm::saveStepsReached());
    } catch (const qm::QepError& e) {
        std::printf("error %d %s %s\n", e.number(), qPrintable(e.fileName()), qPrintable(e.description()));
        return 1;
    }
    return 0;
}
