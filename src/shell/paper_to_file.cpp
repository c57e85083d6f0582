/*
 * Redirects a printer to a pending file and gives that file its real name at the end. The
 * constructor points the printer at the pending path, the caller paints, and finish tries names
 * until one is taken. Destroyed before finish succeeds, the object hands the printer the asked
 * name again.
 */
#include "shell/paper_to_file.h"
#include "base/file_names.h"
#include "base/qep_error.h"
#include <QDir>
#include <QFileInfo>
#include <QPrinter>

namespace qm {

QString freeFileName(const QString& path) {
    // Case-blind, as a shared folder sees names.
    if (!fileExists(path))
        return path;
    const QFileInfo fi(path);
    // Only the last extension moves behind the number: a taken a.tar.gz gives the stem a.tar and
    // tries a.tar-2.gz, then a.tar-3.gz.
    const QString suffix = fi.suffix().isEmpty() ? QString() : u'.' + fi.suffix();
    const QString stem = fi.fileName().left(fi.fileName().size() - suffix.size());
    for (int i = 2;; ++i) {
        const QString candidate = fi.dir().filePath(stem + u'-' + QString::number(i) + suffix);
        if (!fileExists(candidate))
            return candidate;
    }
}

PaperToFile::PaperToFile(QPrinter& printer, std::function<QString(const QString&)> next)
    : m_printer(printer), m_next(next ? std::move(next) : freeFileName), m_asked(printer.outputFileName()) {
    QDir().mkpath(QFileInfo(m_asked).absolutePath());
    m_replacing = fileIdentityOf(resolveFileName(m_asked));
    m_file = std::make_unique<PendingWrite>(m_asked, PendingWrite::Streamed{});
    m_printer.setOutputFileName(m_file->writablePath());
}

PaperToFile::~PaperToFile() {
    if (m_file)
        m_printer.setOutputFileName(m_asked);
}

QString PaperToFile::finish() {
    QString name = m_asked;
    QString made;
    for (int attempt = 0; made.isEmpty(); ++attempt) {
        if (attempt == 100)
            throw QepError(err::PathFileAccess, m_asked);
        if (m_replacing) {
            if (m_file->commitOver(resolveFileName(name), *m_replacing))
                made = QFileInfo(resolveFileName(name)).absoluteFilePath();
            // The leave to replace a file holds for the first try only; later names go through
            // claim.
            m_replacing.reset();
        } else {
            made = m_file->claim(name);
        }
        if (made.isEmpty())
            name = m_next(name);
    }
    m_file.reset();
    m_printer.setOutputFileName(made);
    return made;
}

} // namespace qm
