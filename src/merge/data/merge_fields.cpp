/*
 * Holds the placeholder tables of a merge and turns a student or alumnus record into the text or
 * photograph path that replaces them. A student's value is fetched singly by the table's letter,
 * so the table and the switch in studentMergeValue have to agree on letters. An alumnus's values
 * come as one list, matched to the table by position alone. District and parish numbers pass
 * through name tables loaded beforehand, and a student's photograph name passes through
 * MergePhotoFolder.
 */
#include "merge/data/merge_fields.h"
#include "base/encoding.h"
#include "alumni/data/alumni_photo.h"
#include "alumni/data/alumnus_record.h"
#include "base/file_names.h"
#include "base/qep_error.h"
#include "base/runtime_numbers.h"
#include "codelists/data/code_list_file.h"
#include "students/data/report_card_record.h"
#include "students/data/student_data_record.h"
#include "students/data/student_photo.h"
#include <QDir>
#include <QFileInfo>
#include <cmath>

namespace qm {

QString BlankAsSpace(const QString& text) {
    const QString t = text.trimmed();
    return t.isEmpty() ? QStringLiteral(" ") : t;
}

// Everything after the first character is lowered, then the loop raises what follows a blank: "DE
// LA CRUZ" becomes "De la cruz" and then "De La Cruz". A blank is the sole word break, so
// "SMITH-JONES" gives "Smith-jones".
QString ProperCase(const QString& text) {
    if (text.trimmed().isEmpty())
        return QStringLiteral(" ");
    QString out = storedCapitals(text.left(1)) + text.mid(1).toLower();
    for (qsizetype i = 1; i < out.size(); ++i)
        if (out.at(i - 1) == u' ')
            out[i] = storedCapital(out.at(i));
    return out;
}

namespace {
MergePicture sizedPicture(double w, double h) { return MergePicture{true, QSizeF(w, h)}; }
const MergePicture kPictureOwnSize{true, std::nullopt};
} // namespace

const QList<StudentMergeField>& studentMergeFields() {
    // A new text placeholder needs a row here and a case for its letter in studentMergeValue;
    // without the case it turns into one blank. P to S are pictures and have no case there.
    static const QList<StudentMergeField> fields = {
        {u'A', QStringLiteral("{SName}"), {}},     {u'B', QStringLiteral("{SFName}"), {}},  {u'C', QStringLiteral("{PName}"), {}},
        {u'D', QStringLiteral("{Address}"), {}},   {u'E', QStringLiteral("{City}"), {}},    {u'F', QStringLiteral("{State}"), {}},
        {u'G', QStringLiteral("{Zip}"), {}},       {u'H', QStringLiteral("{Phone}"), {}},   {u'I', QStringLiteral("{District}"), {}},
        {u'J', QStringLiteral("{Parish}"), {}},    {u'K', QStringLiteral("{SSI}"), {}},     {u'L', QStringLiteral("{Birth}"), {}},
        {u'M', QStringLiteral("{Econtact}"), {}},  {u'N', QStringLiteral("{ECN}"), {}},     {u'O', QStringLiteral("{Class}"), {}},
        {u'P', QStringLiteral("{SmP}"), sizedPicture(40, 50)},
        {u'Q', QStringLiteral("{MedP}"), sizedPicture(60, 80)},
        {u'R', QStringLiteral("{LgP}"), sizedPicture(80, 100)},
        {u'S', QStringLiteral("{FullP}"), kPictureOwnSize},
        {u'T', QStringLiteral("{HR}"), {}},
        {u'U', QStringLiteral("{Grade}"), {}},
    };
    return fields;
}

MergeNameTable loadMergeNameTable(const QString& path, int limit, const QString& nothingRecorded) {
    MergeNameTable t;
    QStringList lines;
    if (fileExists(path)) {
        lines = CodeListFile::readLines(path);
        // Cutting before element 0 is put in front keeps the table at limit + 1 names. With a
        // limit of 50, a file of 3 lines fills elements 0 to 3 and leaves 4 to 50 empty; a file of
        // 60 lines loses its last 10.
        if (lines.size() > limit) {
            t.overlong = true;
            lines = lines.mid(0, limit);
        }
    }
    t.names << nothingRecorded << lines;
    while (t.names.size() < limit + 1)
        t.names << QString();
    return t;
}

QString mergeTableName(const MergeNameTable& table, const QString& field) {
    // The range is tested on the double, before the conversion to an index, so a huge number
    // cannot overflow. Fractions are dropped: 3.7 takes element 3, and -0.5 takes element 0.
    const double n = std::trunc(numericValue(field.trimmed()));
    if (n < 0 || n >= table.names.size())
        return {};
    return table.names.at(qsizetype(n));
}

QString studentFirstName(const QString& storedName) {
    // The padding gives a name shorter than 30 characters a blank to find; a longer name is not
    // cut. "SMITH JOHN PAUL" has its first blank at 5, so p is 6, q is 10 and the result is
    // "JOHN". For "SMITH" alone p and q are both 6, and the empty word becomes one blank.
    const QString s = storedName.leftJustified(30, u' ');
    const qsizetype blank = s.indexOf(u' ');
    const qsizetype p = blank + 1; // 0-based: the character after the first blank
    const qsizetype q = s.indexOf(u' ', p);
    // A first name that runs to the end of the field is taken whole.
    const QString first = q < 0 ? s.mid(p) : s.mid(p, q - p);
    return BlankAsSpace(first);
}

// The digits 1 to 4 stand for high-school years at level "H" alone: "2" gives "sophomore" there
// and "2" elsewhere. The codes 9 and A to F do not depend on the level. A code without a case,
// such as "5", or one of two characters comes back unchanged.
QString gradeName(const QString& code, const QString& schoolLevel) {
    if (code.trimmed().isEmpty())
        return QStringLiteral(" ");
    static const QStringList high = {QStringLiteral("freshman"), QStringLiteral("sophomore"), QStringLiteral("junior"), QStringLiteral("senior")};
    const bool isHigh = schoolLevel == QLatin1String("H");
    if (code.size() == 1) {
        const QChar c = code.at(0);
        if (c >= u'1' && c <= u'4')
            return isHigh ? high.at(c.unicode() - '1') : QString(c);
        switch (c.unicode()) {
        case '9': return high.at(0);
        case 'A': return high.at(1);
        case 'B': return high.at(2);
        case 'C': return high.at(3);
        case 'D': return QStringLiteral("kindergarten");
        case 'E': return QStringLiteral("pre-k");
        case 'F': return QStringLiteral("nursery");
        default: break;
        }
    }
    return code;
}

// The student pointer must be set; the other sources may be null. Without a roster, homeroom and
// grade give one blank.
QString studentMergeValue(QChar letter, const StudentMergeSources& s) {
    const StudentDataRecord& r = *s.student;
    using F = StudentDataRecord;
    switch (letter.unicode()) {
    case 'A': return BlankAsSpace(r.text(F::StudentName));
    case 'B': return studentFirstName(r.text(F::StudentName));
    case 'C': return BlankAsSpace(r.text(F::Parent1Name));
    case 'D': return BlankAsSpace(r.text(F::Parent1Address));
    case 'E': return BlankAsSpace(r.text(F::Parent1City));
    case 'F': return BlankAsSpace(r.text(F::Parent1State));
    case 'G': return BlankAsSpace(r.text(F::Parent1Zip));
    case 'H': return BlankAsSpace(r.text(F::Parent1HomePhone));
    // District and parish can give an empty text instead of one blank: when there is no table,
    // when the number lies outside it, or when its line is empty.
    case 'I': return s.districts ? mergeTableName(*s.districts, r.text(F::DistrictNo)) : QString();
    case 'J': return s.parishes ? mergeTableName(*s.parishes, r.text(F::ParishNo)) : QString();
    case 'K': return BlankAsSpace(r.text(F::SocialSecurityNo));
    case 'L': return BlankAsSpace(r.text(F::BirthDate));
    case 'M': return BlankAsSpace(r.text(F::EmergencyContact));
    case 'N': return BlankAsSpace(r.text(F::EmergencyPhone));
    case 'O': return BlankAsSpace(r.text(F::Class));
    case 'T': return BlankAsSpace(s.roster ? s.roster->homeroom() : QString());
    case 'U': return gradeName(s.roster ? s.roster->gradeCode() : QString(), s.schoolLevel);
    default: return QStringLiteral(" ");
    }
}

// The folder name is appended as it stands, so dataPath must be empty or already end in a
// separator.
MergePhotoFolder::MergePhotoFolder(const QString& dataPath) : m_folder(resolveFileName(dataPath + QStringLiteral("pictures"))) {}

QString MergePhotoFolder::file(const QString& name) const {
    const QString spelled = m_folder + u'/' + name;
    if (QFileInfo::exists(spelled))
        return spelled;
    // The listing is made at the first name not found as spelled and kept for the life of the
    // object. A file added afterwards is found by its exact spelling but not through the listing.
    if (!m_entries) {
        m_entries.emplace();
        const QStringList listed = QDir(m_folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
        for (const QString& e : listed) {
            const QString folded = e.toCaseFolded();
            // QHash::insert would replace an earlier entry, so this test keeps the first of two
            // names that differ in letter case alone.
            if (!m_entries->contains(folded))
                m_entries->insert(folded, e);
        }
    }
    const QString entry = m_entries->value(name.toCaseFolded());
    return entry.isEmpty() ? spelled : m_folder + u'/' + entry;
}

QString studentMergePhoto(const StudentDataRecord& student, const MergePhotoFolder& pictures, const QString& pictureFileType) {
    const QString base = studentPhotoBaseName(student.text(StudentDataRecord::Class), student.studentName().trimmed());
    // The photograph's own name, without the folder the stored name puts before it.
    const QString name = studentPhotoFile(QString(), base, pictureFileType).section(u'\\', -1);
    return name.isEmpty() ? QString() : pictures.file(name);
}

const QList<AlumnusMergeField>& alumnusMergeFields() {
    // Row i belongs to value i of alumnusMergeValues: 38 texts, then 4 pictures. A placeholder
    // added or moved here needs the same change in that list.
    static const QList<AlumnusMergeField> fields = [] {
        QList<AlumnusMergeField> f;
        for (const char* p : {"{AlName}", "{AlLName}", "{AlFName}", "{AlMName}", "{AlSName}", "{AlTName}", "{Address1}", "{City}",
                              "{State}", "{Zip}", "{Phone}", "{Address2}", "{Sex}", "{Maiden Name/Spouse}", "{Employer}", "{Position}",
                              "{Status}", "{Pledge}", "{Payment}", "{Payment-1}", "{Payment-2}", "{Payment-3}", "{Payment-4}", "{CAlName}",
                              "{CAlLName}", "{CAlFName}", "{CAlMName}", "{CAlSName}", "{CAlTName}", "{CAddress1}", "{CCity}", "{CState}",
                              "{CAddress2}", "{CSex}", "{CMaiden Name/Spouse}", "{CEmployer}", "{CPosition}", "{CStatus}"})
            f << AlumnusMergeField{QString::fromLatin1(p), {}};
        f << AlumnusMergeField{QStringLiteral("{SmPicture}"), sizedPicture(40, 50)} << AlumnusMergeField{QStringLiteral("{MedPicture}"), sizedPicture(60, 80)}
          << AlumnusMergeField{QStringLiteral("{LgPicture}"), sizedPicture(80, 100)} << AlumnusMergeField{QStringLiteral("{Picture}"), kPictureOwnSize};
        return f;
    }();
    return fields;
}

QStringList alumnusMergeValues(const AlumnusRecord& a) {
    using F = AlumnusRecord;
    // Up to {Payment-4}, names and addresses are put in proper case while state, zip, status and
    // amounts keep their stored letters. From {CAlName} on, the texts are the stored ones, merely
    // trimmed. The four empty texts at the end hold the places of the pictures.
    const AlumnusNameParts n = SplitAlumnusNameForMerge(a.code(), a.name());
    auto t = [&](F::Field f) { return a.text(f); };
    return {
        ProperCase(t(F::Name).trimmed()),
        ProperCase(n.last),
        ProperCase(n.first),
        ProperCase(n.middle),
        ProperCase(n.suffix),
        ProperCase(n.title),
        ProperCase(t(F::Address1).trimmed()),
        ProperCase(t(F::City).trimmed()),
        BlankAsSpace(t(F::State)),
        BlankAsSpace(t(F::Zip)),
        BlankAsSpace(t(F::HomeAreaCode)) + u' ' + t(F::HomePhone).trimmed(),
        ProperCase(t(F::Address2)),
        ProperCase(t(F::Sex)),
        ProperCase(t(F::MaidenOrSpouse)),
        ProperCase(t(F::Employer)),
        ProperCase(t(F::Position)),
        BlankAsSpace(t(F::Status)),
        BlankAsSpace(t(F::Pledge)),
        BlankAsSpace(t(F::Payment)),
        // {Payment-k}: what was given k years before the current payment.
        BlankAsSpace(t(F::Giving1YearBack)),
        BlankAsSpace(t(F::Giving2YearsBack)),
        BlankAsSpace(t(F::Giving3YearsBack)),
        BlankAsSpace(t(F::GivingEarlier)),
        BlankAsSpace(t(F::Name)),
        BlankAsSpace(n.last),
        BlankAsSpace(n.first),
        BlankAsSpace(n.middle),
        BlankAsSpace(n.suffix),
        BlankAsSpace(n.title),
        BlankAsSpace(t(F::Address1)),
        BlankAsSpace(t(F::City)),
        BlankAsSpace(t(F::State)),
        BlankAsSpace(t(F::Address2)),
        BlankAsSpace(t(F::Sex)),
        BlankAsSpace(t(F::MaidenOrSpouse)),
        BlankAsSpace(t(F::Employer)),
        BlankAsSpace(t(F::Position)),
        BlankAsSpace(t(F::Status)),
        QString(), QString(), QString(), QString(),
    };
}

QString alumnusNameSplitMessage(int recordNumber, const AlumnusRecord& a) {
    if (SplitAlumnusNameForMerge(a.code(), a.name()).codeFound)
        return {};
    // The code is padded or cut to 8 characters. Code and name go in through one arg call, so a
    // "%1" inside either is not taken for a place to fill.
    return QStringLiteral("Error in name/code >> %1 %2 %3").arg(recordNumber).arg(a.code().leftJustified(8, u' ', true), a.name());
}

QString alumnusMergePhoto(const AlumnusRecord& a, const QString& alumniPath, const QString& pictureFileType) {
    const QString base = alumnusPhotoBaseName(a.code(), a.name());
    if (base.isEmpty())
        return {};
    return alumniPhotoFolder(alumniPath) + u'/' + base + u'.' + pictureExtension(pictureFileType);
}

} // namespace qm
