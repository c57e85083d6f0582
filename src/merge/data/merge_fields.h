#pragma once
// The placeholders a merged document may hold and the value each takes for a student or an
// alumnus.
#include <QHash>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <optional>

namespace qm {

class StudentDataRecord;
class ReportCardRecord;
class AlumnusRecord;

// The text trimmed, or one blank when nothing is left: a blank field still replaces its
// placeholder.
QString BlankAsSpace(const QString& text);
// First character upper, the rest lower, and every character after a blank upper; a text of
// blanks gives one blank. Nothing is trimmed.
QString ProperCase(const QString& text);

// A picture placeholder's size in points; none for the picture at its own size.
struct MergePicture {
    bool isPicture = false;
    std::optional<QSizeF> points;
};

// --- Students ---------------------------------------------------------------------------------

struct StudentMergeField {
    QChar letter;        // the order of the scan and of the replacement
    QString placeholder; // searched in any letter case
    MergePicture picture;
};
const QList<StudentMergeField>& studentMergeFields();

// A name table of a code file: element 0 the "nothing recorded" text, element k line k.
struct MergeNameTable {
    QStringList names;     // size limit + 1; lines the file lacks are empty
    bool overlong = false; // the file had more lines than the table: the first were used
};
// Reads at most limit lines of the file; a missing file gives only element 0.
MergeNameTable loadMergeNameTable(const QString& path, int limit, const QString& nothingRecorded);
// The element of the field's numeric value; empty for a number outside the table.
QString mergeTableName(const MergeNameTable& table, const QString& field);

// The first name cut from the 30 characters of the stored name: the word after the first blank.
QString studentFirstName(const QString& storedName);
// The grade name of a one-character grade code.
QString gradeName(const QString& code, const QString& schoolLevel);

struct StudentMergeSources {
    const StudentDataRecord* student = nullptr;
    const ReportCardRecord* roster = nullptr; // only when the document holds {HR} or {Grade}
    const MergeNameTable* districts = nullptr;
    const MergeNameTable* parishes = nullptr;
    QString schoolLevel;
};
// The text a placeholder of the table takes (not the picture ones).
QString studentMergeValue(QChar letter, const StudentMergeSources& s);
// The data folder's "pictures" folder for one run. A photograph's name is matched against one
// listing of the folder whatever its letter case, as a data file's name is, in place of a
// listing for every letter.
class MergePhotoFolder {
public:
    explicit MergePhotoFolder(const QString& dataPath);
    // The file to open for a photograph's name: the name as spelled when the folder has it,
    // else the folder's entry spelled so but for letter case (the first in name order), else
    // the name as spelled.
    QString file(const QString& name) const;

private:
    QString m_folder;
    mutable std::optional<QHash<QString, QString>> m_entries; // case-folded entry, entry
};

// The student's photograph file in the data folder's "pictures" folder; empty when the name
// gives none.
QString studentMergePhoto(const StudentDataRecord& student, const MergePhotoFolder& pictures, const QString& pictureFileType);

// --- Alumni -----------------------------------------------------------------------------------

struct AlumnusMergeField {
    QString placeholder;
    MergePicture picture;
};
// In the order they are replaced.
const QList<AlumnusMergeField>& alumnusMergeFields();
// The values of the text placeholders, in the order of the table (pictures give empty texts).
QStringList alumnusMergeValues(const AlumnusRecord& alumnus);
// The message the name split shows for a record whose code does not find the first name; empty
// when it splits.
QString alumnusNameSplitMessage(int recordNumber, const AlumnusRecord& alumnus);
// The alumnus's photograph in the alumni folder's "alumpix" folder; empty when the name does
// not split ("ERROR in name").
QString alumnusMergePhoto(const AlumnusRecord& alumnus, const QString& alumniPath, const QString& pictureFileType);

} // namespace qm
