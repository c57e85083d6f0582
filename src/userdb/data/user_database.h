#pragma once
// A school-defined database (letters A to Z) is three files in the data folder: its structure
// SDF-x-FD.L (record length, item count, one "description,size,row,column" line per item), its
// data SDFx.L (student n's record length of characters at (n - 1) x length, the items one after
// another, blank-padded) and its designed page SDF-x-RD.L (17 lines of 80 characters, the
// line-drawing bytes 176-223 among the text).
#include <QByteArray>
#include <QList>
#include <QString>
#include <QVector>

namespace qm {

struct UserDatabaseItem {
    QString description;
    int size = 0;
    int row = 0;    // 3 is the page's first line
    int column = 0; // 1..80
};

class UserDatabaseStructure {
public:
    static QString fileName(const QString& dataPath, QChar letter, const QString& yearCode);
    // Splits each line at its commas and trims the fields; blank numbers are 0. A missing file
    // raises QepError 53.
    static UserDatabaseStructure read(const QString& storedPath);
    // The two writers' line forms: the definition screen's fixed widths (line 1 " 74" and the
    // count in column 15; item lines of 77 characters), and the designer's numbers with a blank
    // either side.
    QStringList definitionLines() const;
    QStringList designerLines() const;
    void writeDefinitionForm(const QString& storedPath) const;
    void writeDesignerForm(const QString& storedPath) const;

    int recordLength = 0;
    int itemCount = 0;
    QVector<UserDatabaseItem> items;
    // The sum of the item sizes, which the writers keep equal to the record length.
    int sizeSum() const;
};

class UserDatabaseData {
public:
    static QString fileName(const QString& dataPath, QChar letter, const QString& yearCode);
    // Student n's record (recordLength characters; blanks past the file's end).
    static QString readRecord(const QString& storedPath, int n, int recordLength);
    // The whole file from the records of students 1..count, each blank-padded or cut.
    static void writeAll(const QString& storedPath, const QStringList& records, int recordLength);
    // The items of a record cut by their sizes, in structure order.
    static QStringList cut(const QString& record, const QVector<UserDatabaseItem>& items);
};

class UserDatabaseReport {
public:
    static constexpr int kLines = 17;
    static constexpr int kWidth = 80;
    static QString fileName(const QString& dataPath, QChar letter, const QString& yearCode);
    // The lines as shown (line-drawing bytes as what they drew), at most 17; nothing when the
    // file is missing.
    static QStringList read(const QString& storedPath);
    // 17 lines of 80 characters, CR LF each, written whole.
    static void write(const QString& storedPath, const QStringList& lines);
};

} // namespace qm
