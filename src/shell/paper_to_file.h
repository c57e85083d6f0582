#pragma once
// Paper printed to a file (a printer set to write PDF): the printer writes a file of no name
// beside the name it was given, which takes the name only once the printout is whole. A name
// another file has by then gives way to its next free neighbour, so a printout never replaces
// a file the user did not choose to replace, and one cut short leaves nothing under a name.
#include "base/safe_write.h"
#include <QString>
#include <functional>
#include <memory>
#include <optional>

class QPrinter;

namespace qm {

// A name beside the one given that no file has yet (in any letter case): itself when free, else
// with "-2", "-3" ... before its extension.
QString freeFileName(const QString& path);

class PaperToFile {
public:
    // Before the printer begins, when it prints to a file: the file is started beside its name.
    // next(name) gives the name to try when `name` is another's by the end (freeFileName when
    // none is given). A file the name leads to now is the one the user chose to replace.
    // Raises QepError when the file cannot be started.
    explicit PaperToFile(QPrinter& printer, std::function<QString(const QString&)> next = {});
    // A printout not finished is dropped, and the printer gets its name back.
    ~PaperToFile();
    PaperToFile(const PaperToFile&) = delete;
    PaperToFile& operator=(const PaperToFile&) = delete;
    // After the painter ended: the printout takes its name; the path it took, which the printer
    // then holds. Raises QepError when it cannot be written.
    QString finish();
    // The name asked for when the printout began.
    const QString& asked() const { return m_asked; }

private:
    QPrinter& m_printer;
    std::function<QString(const QString&)> m_next;
    QString m_asked;
    std::unique_ptr<PendingWrite> m_file;
    std::optional<FileIdentity> m_replacing;
};

} // namespace qm
