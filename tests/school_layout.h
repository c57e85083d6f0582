#pragma once
// The sample school rearranged as a school keeps its own folder: QEP.DAT in the start folder,
// the data in data\, the billing files in bills\ and the alumni files in alumni\, the ID
// file's folder items naming them relative to the start folder and ending in a backslash.
// The files are the generator's own, moved, not rewritten.
#include "sample/sample.h"
#include "shell/id_file.h"
#include <QDir>
#include <QFile>
#include <QRegularExpression>

namespace qm::test {

// Takes a start folder holding the sample school as generated; returns the ID file's items.
inline IdItemArray moveSampleToSchoolsOwnLayout(const QString& startFolder) {
    const QDir start(startFolder);
    const QString sample = start.filePath(sample::kDataFolderName);
    IdItemArray items = readIdFile(start.filePath(QStringLiteral("QEPDEMO.DAT"))).items;
    // The sample's own ID file has no place in a school's folder.
    QFile::remove(start.filePath(QStringLiteral("QEPDEMO.DAT")));
    QFile::remove(QDir(sample).filePath(QStringLiteral("QEPDEMO.DAT")));
    static const QRegularExpression bills(QStringLiteral("^(SBL\\.L|ASBL\\.L|BILLCOMM\\.L|ASBILCOM\\.L|BILLMES|ASBILME|BILLS\\d\\d$|ASBILL\\d\\d$)"),
                                          QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression alumni(QStringLiteral("^(ALUM|ALPHA\\.L|CROSSREF\\.L|ZIPS\\.L|PAYMENTS\\.L|PLEDGES\\.L|ALPLAMTS\\.L)"),
                                           QRegularExpression::CaseInsensitiveOption);
    for (const char* folder : {"data", "bills", "alumni"})
        if (!start.mkpath(QLatin1String(folder)))
            qFatal("cannot make %s in %s", folder, qPrintable(startFolder));
    for (const QString& name : QDir(sample).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)) {
        const char* to = bills.match(name).hasMatch() ? "bills" : alumni.match(name).hasMatch() ? "alumni" : "data";
        if (!QDir().rename(QDir(sample).filePath(name), start.filePath(QLatin1String(to) + u'/' + name)))
            qFatal("cannot move %s of the sample to %s", qPrintable(name), to);
    }
    QDir().rmdir(sample);
    items[37] = items[38] = QStringLiteral("data\\");
    items[55] = QStringLiteral("bills\\");
    items[53] = QStringLiteral("alumni\\");
    writeIdFile(start.filePath(QStringLiteral("QEP.DAT")), items);
    return items;
}

} // namespace qm::test
