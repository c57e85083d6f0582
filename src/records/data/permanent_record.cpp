/*
 * Turns a class year's key and a student's name into folder names, file names and Codes, and
 * reads, searches and locks the fixed-length record file they lead to. The name rules come first:
 * a key or student part must pass isSafeNamePart before makeFolder or open uses it. One field
 * table yields the record layout, and searches and typed reads take their offsets from it.
 * PermanentRecordFile keeps one open file and its key; open must succeed before records are read,
 * updated or locked. Another machine may replace the file by a rename, so the locking paths reopen
 * it by path and look again before they trust it.
 */
#include "records/data/permanent_record.h"
#include "base/record_update.h"
#include "base/record_file.h"
#include "base/encoding.h"
#include "base/file_names.h"
#include "base/qep_error.h"
#include "base/runtime_numbers.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace qm {

namespace {
// A row's position is also its index in PermanentRecord::Field, so the table and the enum must
// keep the same order. Changing a width moves every later field and misreads the files already
// stored.
struct PermanentFieldDef {
    const char* name;
    const char* label;
    int width;
};
// In record order; each field follows the one before it.
constexpr PermanentFieldDef kPermanentFields[PermanentRecord::kFieldCount] = {
    {"Code", "Code", 9},
    {"Name", "Name", 30},
    {"Address", "Address", 30},
    {"City", "City", 15},
    {"State", "State", 2},
    {"ZipCode", "Zip Code", 5},
    {"Phone", "Phone", 12},
    {"Sex", "Sex", 1},
    {"BirthDate", "Birth Date", 8},
    {"BirthPlace", "Birth Place", 30},
    {"SocialSecurityNo", "SS#", 11},
    {"Parent", "Parent", 30},
    {"Parish", "Parish", 20},
    {"EntranceDate", "Entrance Date", 8},
    {"LastSchool", "Last School", 30},
    {"WithdrawalDate", "Withdrawal Date", 8},
    {"TransferredTo", "Transferred to", 30},
    {"GraduationDate", "Graduation Date", 8},
    {"Diploma", "Diploma", 1},
    {"JuniorAverage", "Jr. Yr. Ave.", 7},
    {"JuniorRank", "Jr. Yr. Rank", 3},
    {"JuniorTotal", "Jr. Yr. Total", 3},
    {"SeniorAverage", "Sr. Yr. Ave.", 7},
    {"SeniorRank", "Sr. Yr. Rank", 3},
    {"SeniorTotal", "Sr. Yr. Total", 3},
    {"MathDate", "NYSRC Math Date", 8},
    {"MathGrade", "NYSRC Math Gr.", 5},
    {"WritingDate", "NYSRC Writing Date", 8},
    {"WritingGrade", "NYSRC Writing Gr.", 5},
    {"ReadingDate", "NYSRC Reading Date", 8},
    {"ReadingGrade", "NYSRC Reading Gr.", 5},
    {"ScienceDate", "NYSRC Sci. Date", 8},
    {"ScienceGrade", "NYSRC Sci. Gr.", 5},
    {"GlobalDate", "NYSRC GS Date", 8},
    {"GlobalGrade", "NYSRC GS Gr.", 5},
    {"UsHistoryDate", "NYSRC US H+G Date", 8},
    {"UsHistoryGrade", "NYSRC US H+G Gr.", 5},
    {"DescriptionYear", "Studen Description Yr.", 2},
    {"Participation", "PiD", 1},
    {"ClassActivities", "ICA", 1},
    {"IndependentStudy", "PIS", 1},
    {"Evenness", "EoP", 1},
    {"QuestioningAttitude", "CQA", 1},
    {"Understanding", "DoU", 1},
    {"Responsibility", "Pr", 1},
    {"Consideration", "CfO", 1},
    {"CollegeEntered", "College Entered", 30},
    {"CollegeDate", "Date Entered College", 8},
};

// Offsets are the running sum of the widths: Code takes 0 to 8, Name starts at 9, Address at 39.
// The 48 fields end at 440, which leaves 72 bytes for the closing filler field.
RecordLayout buildPermanentLayout() {
    QVector<FieldDef> f;
    int offset = 0;
    for (const PermanentFieldDef& d : kPermanentFields) {
        f.push_back({QLatin1String(d.name), offset, d.width, FieldKind::Text});
        offset += d.width;
    }
    f.push_back({QStringLiteral("Unused"), offset, PermanentRecord::kLength - offset, FieldKind::Text});
    return RecordLayout(PermanentRecord::kLength, f);
}

// Cuts as well as pads, so the result has exactly the given width.
QString padTo(const QString& s, int width) {
    return s.size() >= width ? s.left(width) : s + QString(width - s.size(), u' ');
}
} // namespace

bool isSafeNamePart(const QString& part) {
    if (part.isEmpty() || part == u"." || part.contains(QStringLiteral("..")))
        return false;
    // A shared folder drops a name's last dots and blanks: the name would lead to another file.
    if (part.endsWith(u'.') || part.endsWith(u' '))
        return false;
    // Control characters, separators, the drive colon and wildcards are refused anywhere in the
    // part, not just at its ends.
    for (QChar c : part) {
        const char16_t u = c.unicode();
        if (u < 0x20 || u == 0x7F || QStringView(u"/\\:*?\"<>|").contains(c))
            return false;
    }
    return true;
}

// Both paths are made absolute and cleaned first, so a ".." in the stored path is resolved before
// the comparison. The slash added to the base keeps a sibling such as DATA2 from passing as inside
// DATA; the data folder itself gives false.
bool staysInsideDataFolder(const QString& dataPath, const QString& storedPath) {
    const QString base = QDir::cleanPath(QFileInfo(nativeSeparators(dataPath.isEmpty() ? QStringLiteral(".") : dataPath)).absoluteFilePath());
    const QString target = QDir::cleanPath(QFileInfo(nativeSeparators(storedPath)).absoluteFilePath());
    return target.startsWith(base + u'/');
}

QString ClassYearKey::schoolLetter(const QString& schoolCode) {
    return schoolCode.isEmpty() ? QStringLiteral(" ") : schoolCode.left(1);
}

// Padding the class to two characters keeps the key at three: no school code and class "9" give "
// 9 ", then "~9~".
QString ClassYearKey::fromStudent(const QString& schoolCode, const QString& classField) {
    QString key = schoolLetter(schoolCode) + padTo(classField, 2);
    key.replace(u'.', u'_');
    key.replace(u' ', u'~');
    return key;
}

QString ClassYearKey::fromYear(const QString& schoolCode, const QString& yearText) {
    QString letter = schoolLetter(schoolCode);
    if (letter == u" ")
        letter = QStringLiteral("~");
    // Year "1998" with letter H gives H98. A year text of one character gives a two-character key,
    // which open refuses.
    return (letter + yearText.right(2)).left(3);
}

// 80 gives 2080 and 81 gives 1981.
int ClassYearKey::defaultYear(const QString& yearCode) {
    const int yy = int(numericValue(yearCode));
    return yy > 80 ? 1900 + yy : 2000 + yy;
}

bool ClassYearKey::hasRecords(const QString& dataPath, const QString& schoolCode, int year) {
    const QString key = fromYear(schoolCode, QString::number(year));
    // The size of a missing file is 0, so a missing folder or file counts as no records without an
    // error.
    return QFileInfo(resolveFileName(PermanentRecordFile::storedName(dataPath, key))).size() > 0;
}

// A later year wins over a nearer earlier one: with records in 1999 and 2005, a start at 2000
// gives 2005.
int ClassYearKey::firstYearWithRecords(const QString& dataPath, const QString& schoolCode, int from, int first, int last) {
    for (int y = from; y <= last; ++y)
        if (hasRecords(dataPath, schoolCode, y))
            return y;
    for (int y = from - 1; y >= first; --y)
        if (hasRecords(dataPath, schoolCode, y))
            return y;
    return from;
}

QString ClassYearKey::noRecordsMessage(const QString& yearText) {
    return QStringLiteral("There are no permanent records for the class of ") + yearText.trimmed();
}

// "Smith, John A" of school H, class 98, has its comma at position 6 and the blank after John at
// 12, so the code is H98 + Sm + Jo + A. The name is expected as last name, comma, one blank, first
// name; the two letters after that blank are taken unchecked.
QString PermanentRecordCode::baseCode(const QString& schoolCode, const QString& classField, const QString& name30) {
    const QString n = padTo(name30, 30);
    const int c = int(n.indexOf(u',')) + 1; // 1-based, 0 when none
    // The first blank at or after position c + 2 ends the first name; the initial follows it.
    const int p = int(n.indexOf(u' ', c + 1)) + 1;
    // When the blank found is the 30th character, p is 30, one past the name. The added stars keep
    // that index in range, and the star taken as initial makes isUsable refuse the code.
    const QString padded = n + QStringLiteral("**");
    const QChar initial = padded.at(p); // p = 0 takes the first character
    QString code = ClassYearKey::schoolLetter(schoolCode) + padTo(classField, 2) + n.left(2) + n.mid(c + 1, 2) + initial;
    code.replace(u'.', u'_');
    // Only the key's blanks become "~"; a blank initial stays, and withSuffix drops it.
    for (int i = 0; i < 3; ++i)
        if (code[i] == u' ')
            code[i] = u'~';
    return code;
}

// A code without a middle initial takes the suffix in the initial's place: "H98SmJo " with "1"
// becomes "H98SmJo1" and one blank.
QString PermanentRecordCode::withSuffix(const QString& base, const QString& suffix) {
    QString code = base;
    while (code.endsWith(u' '))
        code.chop(1);
    return padTo(code + suffix, 9);
}

QString PermanentRecordCode::key(const QString& code) { return code.left(3); }

// Padding to 9 first makes the last six characters start right after the key even when the code
// came in trimmed: H98SmJoA gives SmJoA, and the file name SmJoA.H98.
QString PermanentRecordCode::studentPart(const QString& code) { return padTo(code, 9).right(6).trimmed(); }

QString PermanentRecordCode::fileName(const QString& code) { return studentPart(code) + u'.' + key(code); }

QString PermanentRecordCode::storedPath(const QString& dataPath, const QString& code) {
    return dataPath + key(code) + u'\\' + fileName(code);
}

bool PermanentRecordCode::isUsable(const QString& code) {
    const QString k = key(code);
    return k.size() == 3 && isSafeNamePart(k) && isSafeNamePart(studentPart(code));
}

// Built on first use and shared afterwards, so it is ready even for the registration that runs
// while the program loads.
const RecordLayout& PermanentRecord::layout() {
    static const RecordLayout l = buildPermanentLayout();
    return l;
}

QString PermanentRecord::label(int field) {
    return field >= 0 && field < kFieldCount ? QLatin1String(kPermanentFields[field].label) : QString();
}

bool PermanentRecord::isFree() const {
    // The byte is compared unsigned: a name that begins with an accented letter, a byte above 127,
    // could otherwise count as negative and look free.
    const unsigned char first = static_cast<unsigned char>(raw().at(offset(Name)));
    return first <= ' ';
}

// Changes the record in memory only; the caller writes it.
void PermanentRecord::setClassStanding(bool senior, const QString& average, const QString& rank, const QString& total) {
    setText(senior ? SeniorAverage : JuniorAverage, average);
    setText(senior ? SeniorRank : JuniorRank, rank);
    setText(senior ? SeniorTotal : JuniorTotal, total);
}

QString PermanentRecordFile::folder(const QString& dataPath, const QString& key) { return dataPath + key + u'\\'; }

QString PermanentRecordFile::storedName(const QString& dataPath, const QString& key) {
    return folder(dataPath, key) + QStringLiteral("PERMREC.") + key;
}

QString PermanentRecordFile::workFileName(const QString& dataPath, const QString& key) {
    return folder(dataPath, key) + QStringLiteral("TEMP.") + key;
}

int PermanentRecordFile::recordCount(qint64 length) {
    if (length <= 0)
        return 0;
    // 1000 bytes give 1.95 and count as 2 records; 1280 bytes give exactly 2.5 and also count as
    // 2, so a tail of half a record or less may go uncounted.
    return int(roundHalfEven(double(length) / PermanentRecord::kLength));
}

void PermanentRecordFile::makeFolder(const QString& dataPath, const QString& key) {
    if (!isSafeNamePart(key))
        throw QepError(err::BadFileName, dataPath + key);
    const QString path = resolveFileName(dataPath + key);
    const QFileInfo fi(path);
    if (fi.isDir())
        return;
    // mkpath also succeeds when the folder exists by now, so two machines making it at once both
    // go on.
    if (!QDir().mkpath(path))
        throw QepError(err::PathFileAccess, dataPath + key);
}

// The earlier file is closed before anything is checked, so a failed open leaves no file open,
// though key() already gives the new key.
void PermanentRecordFile::open(const QString& dataPath, const QString& key, bool createFolder, RecordFile::Mode mode) {
    close();
    m_key = key;
    if (key.size() != 3 || !isSafeNamePart(key))
        throw QepError(err::BadFileName, storedName(dataPath, key));
    const QString name = storedName(dataPath, key);
    if (!QFileInfo(resolveFileName(folder(dataPath, key))).isDir()) {
        if (!createFolder)
            throw QepError(err::PathNotFound, name);
        makeFolder(dataPath, key);
    }
    m_file.open(resolveFileName(name), PermanentRecord::kLength, mode);
}

int PermanentRecordFile::count() const {
    if (!m_file.isOpen())
        return 0;
    // The length is asked from the disk at each call, so records added by another machine are
    // counted.
    return recordCount(QFileInfo(m_file.path()).size());
}

int PermanentRecordFile::findByName(const QString& name30) const { return findByField(PermanentRecord::Name, name30); }

int PermanentRecordFile::findByCode(const QString& code) const { return findByField(PermanentRecord::Code, code); }

// Opens the file by its path, so it searches the one that carries the name now. The comparison is
// exact on stored bytes, case included, and the first match wins.
int PermanentRecordFile::findByField(int field, const QString& value) const {
    if (!m_file.isOpen())
        return 0;
    // One read of the whole file: the transfers look a name up for every student.
    QFile f(m_file.path());
    if (!f.open(QIODevice::ReadOnly))
        throw QepError::fromFile(f);
    const QByteArray all = f.readAll();
    const int width = PermanentRecord::width(field);
    const QByteArray wanted = toStored(padTo(value, width));
    const int n = recordCount(all.size());
    const int at = PermanentRecord::offset(field);
    for (int k = 1; k <= n; ++k) {
        QByteArray text = all.mid(qsizetype(k - 1) * PermanentRecord::kLength + at, width);
        if (text.size() < width)
            text.append(QByteArray(width - text.size(), ' ')); // a short last record reads with blanks
        if (text == wanted)
            return k;
    }
    return 0;
}

// The number n was found before the lock, and a sort may since have put another student there. So
// apply is given the freshly read record and can decline by returning false, which leaves the file
// unwritten.
PermanentRecord PermanentRecordFile::updateLocked(int n, const std::function<bool(PermanentRecord&)>& apply) {
    // A name sort on another machine replaces the file by a rename: write into the file that
    // carries the name now, never into the one this screen opened before.
    m_file.open(m_file.path(), PermanentRecord::kLength);
    // The save lock first, as every save of the class year takes it: a name sort cannot move
    // the records between this read and this write.
    lockSaves();
    // Declared before the record lock, so it is destroyed after it, also when apply throws. The
    // catch is needed because an exception leaving a destructor ends the program.
    struct SaveLockRelease {
        PermanentRecordFile& f;
        ~SaveLockRelease() {
            try {
                f.unlockSaves();
            } catch (const QepError&) {
                // closing the file lets the lock go anyway
            }
        }
    } release{*this};
    RecordLock lock(m_file, n);
    PermanentRecord r(m_file.read(n));
    if (apply(r))
        m_file.write(n, r.raw());
    return r;
}

QByteArray PermanentRecordFile::readAllRecords() const {
    if (!m_file.isOpen())
        return {};
    QFile f(m_file.path());
    if (!f.open(QIODevice::ReadOnly))
        throw QepError::fromFile(f);
    QByteArray all = f.readAll();
    // Record k then starts at (k - 1) * 512. A file of 1000 bytes gains 24 blanks, while one of
    // 1100 bytes counts as 2 records and loses its last 76.
    const qsizetype whole = qsizetype(recordCount(all.size())) * PermanentRecord::kLength;
    if (all.size() < whole)
        all.append(QByteArray(whole - all.size(), ' '));
    all.truncate(whole);
    return all;
}

// A lock on a replaced file guards nothing, so the name is checked after the lock is held, not
// before. Each try has the full waitMs, and there are at most eleven, so the whole wait can be
// longer than waitMs.
void PermanentRecordFile::lockSaves(int waitMs) {
    for (int attempt = 0;; ++attempt) {
        lockRecordPatiently(m_file, kSaveLock, waitMs);
        if (m_file.stillAtItsName())
            return;
        if (attempt == 10) {
            // Replaced again at every try: a save now would go into a copy no one reads.
            m_file.unlock(kSaveLock);
            refuseReplacedFile(m_file);
        }
        m_file.open(m_file.path(), PermanentRecord::kLength);
    }
}

// Does nothing on a closed file, so it can be called on a cleanup path.
void PermanentRecordFile::unlockSaves() {
    if (m_file.isOpen())
        m_file.unlock(kSaveLock);
}

namespace {
// The constant exists only so that its initializer runs the registration at program start.
const bool registeredPermanentShape = [] {
    // A short last record is one with blanks after its end, not damage.
    registerRecordFileShape({QStringLiteral("PERMREC."), true, &PermanentRecord::layout(), 0, true});
    return true;
}();
} // namespace

} // namespace qm
