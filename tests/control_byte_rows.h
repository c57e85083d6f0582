#pragma once
// Tables of files each given a control byte where the program writes text: a byte below the
// blank (1) and a DEL, for the runs that rewrite or carry files whole.
#include "test_support.h"
#include <QByteArray>
#include <QString>
#include <QTest>
#include <initializer_list>

namespace qm::test {

struct ControlByteSpot {
    const char* what; // the row's name
    const char* file; // under the sandbox
    int at;           // the byte's place in the file
};

// The columns file, at and control, a row "<what>, byte 1" and a row "<what>, DEL" for each.
inline void addControlByteRows(std::initializer_list<ControlByteSpot> spots) {
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("at");
    QTest::addColumn<QByteArray>("control");
    for (const ControlByteSpot& s : spots)
        for (const char* control : {"\x01", "\x7F"})
            QTest::addRow("%s, %s", s.what, control[0] == 1 ? "byte 1" : "DEL")
                << QString::fromLatin1(s.file) << s.at << QByteArray(control);
}

// The row's control byte put into its file; the file's name.
inline QString putRowsControlByte(const Sandbox& sb) {
    QFETCH(QString, file);
    QFETCH(int, at);
    QFETCH(QByteArray, control);
    QByteArray bytes = sb.readBytes(file);
    if (at >= bytes.size())
        qFatal("%s holds no byte %d", qPrintable(file), at);
    bytes.replace(at, 1, control);
    sb.writeBytes(file, bytes);
    return file;
}

} // namespace qm::test
