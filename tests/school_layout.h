#pragma once
// The sample school laid out as a school keeps its own files: the ID file QEP.DAT in the start
// folder, the data in "data\", the bills in "bills\" and the alumni files in "alumni\", or in a
// folder of their own outside the start folder (named in QEP.DAT by its absolute path). No
// sample ID file is left, so nothing falls back to the sample's layout.
#include "sample_menu_start.h"
#include "sample_school_copy.h"
#include "shell/id_file.h"
#include "shell/start_up.h"
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace qm::test {

// The files of the bills and of the alumni, as their subsystems name them in their folders.
inline bool isBillsFile(const QString& name) {
    static const QRegularExpression re(QStringLiteral("^(A?SBL\\..*|BILLCOMM\\..*|ASBILCOM\\..*|BILLMES.*|ASBILME.*|BILLS\\d\\d|ASBILL\\d\\d)$"),
                                       QRegularExpression::CaseInsensitiveOption);
    return re.match(name).hasMatch();
}
inline bool isAlumniFile(const QString& name) {
    static const QRegularExpression re(QStringLiteral("^(ALUM.*|ALPHA\\..*|ALPLAMTS\\..*|CROSSREF\\..*|ZIPS\\..*|PAYMENTS\\.L.*|PLEDGES\\.L.*)$"),
                                       QRegularExpression::CaseInsensitiveOption);
    return re.match(name).hasMatch();
}

// A start folder holding the sample as generated, laid out so. alumniFolder: relative to the
// start folder, or absolute. Gives the alumni folder's path.
inline QString layOutAsSchool(const QString& start, const QString& alumniFolder = QStringLiteral("alumni")) {
    const QDir s(start);
    IdItemArray items = readIdFile(s.filePath(QStringLiteral("QEPDEMO.DAT"))).items;
    const QString demo = sample::kDataFolderName + u'\\';
    const QString alumni = QDir::isAbsolutePath(alumniFolder) ? alumniFolder : s.filePath(alumniFolder);
    if (!QDir().rename(s.filePath(sample::kDataFolderName), s.filePath(QStringLiteral("data"))) || !QDir().mkpath(alumni)
        || !s.mkpath(QStringLiteral("bills")))
        qFatal("cannot lay the sample out as a school does in %s", qPrintable(start));
    const QDir data(s.filePath(QStringLiteral("data")));
    for (const QString& name : data.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)) {
        const QString to = isBillsFile(name) ? s.filePath(QStringLiteral("bills/") + name)
                         : isAlumniFile(name) ? QDir(alumni).filePath(name)
                                              : QString();
        if (!to.isEmpty() && !QDir().rename(data.filePath(name), to))
            qFatal("cannot move %s", qPrintable(name));
    }
    QFile::remove(s.filePath(QStringLiteral("QEPDEMO.DAT")));
    QFile::remove(data.filePath(QStringLiteral("QEPDEMO.DAT")));
    for (QString& item : items)
        if (item.startsWith(demo, Qt::CaseInsensitive))
            item = QStringLiteral("data\\") + item.mid(demo.size());
    items[55] = QStringLiteral("bills\\");
    items[53] = QDir::isAbsolutePath(alumniFolder) ? QDir::toNativeSeparators(alumniFolder) + u'/' : alumniFolder + u'\\';
    writeIdFile(s.filePath(QStringLiteral("QEP.DAT")), items);
    return alumni;
}

// The sample copied into the start folder and laid out so.
inline QString copySchoolLayout(const QString& start, const QString& alumniFolder = QStringLiteral("alumni")) {
    copySampleSchool(start);
    return layOutAsSchool(start, alumniFolder);
}

// A start folder holding the sample laid out so, alumni in alumni\: the ID file's items.
inline IdItemArray moveSampleToSchoolsOwnLayout(const QString& start) {
    layOutAsSchool(start);
    return readIdFile(QDir(start).filePath(QStringLiteral("QEP.DAT"))).items;
}

// The program started on that layout as the office starts it (QEP.DAT read from the start
// folder), the main menu loaded, the option with the given code ticked and Start pressed: the
// screen shown, or null.
inline QWidget* startFromSchoolMenu(const QString& start, const QString& code, const QString& alumniFolder = QStringLiteral("alumni")) {
    copySchoolLayout(start, alumniFolder);
    if (readStartUpIdFile() != 0)
        return nullptr;
    setFoldersFromItems();
    const MenuOption* row = shownMenuRow(code);
    FRMQEP* m = row && row->form ? loadMenu() : nullptr;
    return m ? startMenuOption(*m, *row) : nullptr;
}

} // namespace qm::test
