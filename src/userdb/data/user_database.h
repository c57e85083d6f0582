#pragma once
// A school-defined database (letters A to Z) is three files in the data folder: its structure
// SDF-x-FD.L (record length, item count, one "description,size,row,column" line per item), its
// data SDFx.L (student n's record length of characters at (n - 1) x length, the items one after
// another, blank-padded) and its designed page SDF-x-RD.L (17 lines of 80 characters, the
// line-drawing bytes 176-223 among the text).
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVector>

namespace qm {

struct UserDatabaseItem {
    QString description;
    int size = 0;
    int row = 0;    // 3 is the page's first line
    int column = 0; // 1..80
    bool operator==(const UserDatabaseItem&) const = default;
};

class UserDatabaseStructure {
public:
    static constexpr int kMaxItems = 500;
    static QString fileName(const QString& dataPath, QChar letter, const QString& yearCode);
    // The name the screens show and the error screen names ("SDF-A-FD.L98").
    static QString shownName(QChar letter, const QString& yearCode);
    // A letter is defined while its structure file holds something: an emptied one (the delete
    // of an older version) is no database.
    static bool isDefined(const QString& dataPath, QChar letter, const QString& yearCode);

    // Counted: the items line 1 counts (fewer when the file ends early); UntilEnd: every item
    // line, whatever line 1 says. Never more than 500. Each line is split at its commas and its
    // fields trimmed; blank numbers are 0. A line that is not four fields with whole numbers in
    // the last three is damaged: reading stops before it and damagedLine names it. A missing
    // file raises QepError 53.
    enum class Lines { Counted, UntilEnd };
    static UserDatabaseStructure read(const QString& storedPath, Lines lines = Lines::Counted);
    // The two writers' line forms: the definition screen's fixed widths (line 1 " 74" and the
    // count in column 15; item lines of 77 characters, a size of 0 left blank), and the
    // designer's numbers with a blank either side (line 1 " 74 , 3 ").
    QStringList definitionLines() const;
    QStringList designerLines() const;
    QByteArray definitionBytes() const;
    QByteArray designerBytes() const;
    void writeDefinitionForm(const QString& storedPath) const;
    void writeDesignerForm(const QString& storedPath) const;

    int recordLength = 0;
    int itemCount = 0;
    QVector<UserDatabaseItem> items;
    // The file line (1 is the first) where reading stopped at a damaged line; 0 when none.
    int damagedLine = 0;
    // "SDF-A-FD.L98 is damaged at line 7 ..." for the screens to show; empty when sound.
    QString damageMessage(const QString& shownName) const;

    // The sum of the item sizes, which the writers keep equal to the record length.
    int sizeSum() const;
    // Item i's place in a record (0-based), by the sizes of the items before it.
    QVector<int> offsets() const;
    // Same record length and item sizes: records written under one fit the other.
    bool sameRecordLayout(const UserDatabaseStructure& other) const;
    bool operator==(const UserDatabaseStructure& other) const {
        return recordLength == other.recordLength && items == other.items;
    }
};

class UserDatabaseData {
public:
    static QString fileName(const QString& dataPath, QChar letter, const QString& yearCode);
    static QString shownName(QChar letter, const QString& yearCode);
    // The students a data file holds: its length over the record length, to the nearest whole
    // number, halves to even.
    static int studentCount(qint64 fileLength, int recordLength);
    // Student n's record (recordLength characters; blanks past the file's end).
    static QString readRecord(const QString& storedPath, int n, int recordLength);
    // The whole file as it stands, each record judged as the entry screen judges the record it
    // shows: for a run that rewrites it, which a damaged record stops (the damaged-file error).
    static QByteArray readChecked(const QString& storedPath, int recordLength);
    // The whole file from the records of students 1..count, each blank-padded or cut.
    static void writeAll(const QString& storedPath, const QStringList& records, int recordLength);
    // The items of a record cut by their sizes, in structure order.
    static QStringList cut(const QString& record, const QVector<UserDatabaseItem>& items);
    // Item i of the record's bytes takes value i, cut or blank-padded to its size; items that
    // would reach past the record length are cut there.
    static void putItem(QByteArray& record, int offset, int size, const QString& value);
};

class UserDatabaseReport {
public:
    static constexpr int kLines = 17;
    static constexpr int kWidth = 80;
    static constexpr int kPageLength = kLines * kWidth;
    static QString fileName(const QString& dataPath, QChar letter, const QString& yearCode);
    static QString shownName(QChar letter, const QString& yearCode);
    // The lines as shown (line-drawing bytes as what they drew), at most 17; nothing when the
    // file is missing.
    static QStringList read(const QString& storedPath);
    // The page of 1360 characters: each line read cut or blank-padded to 80, missing lines blank.
    static QString readPage(const QString& storedPath);
    static QString pageOf(const QStringList& lines);
    static QStringList linesOf(const QString& page);
    // 17 lines of 80 characters, CR LF each, written whole.
    static QByteArray bytesOf(const QStringList& lines);
    static void write(const QString& storedPath, const QStringList& lines);
};

} // namespace qm
