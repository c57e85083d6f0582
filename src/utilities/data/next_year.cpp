/*
 * Promotes one school year's students into the next by building complete file images in memory,
 * staging them in one CommitRecord and committing once. run() calls students() first, because it
 * fixes how many records precede this run's students and which old number each new record came
 * from; databases() then uses that mapping to put user database records in the same order.
 * copyFiles() runs between them and asks about each code or list file. Locks taken on the way are
 * kept in members until release(), which follows the commit or a failure in students(). A failure
 * in students() writes nothing, while a stop in copyFiles() still commits what was staged.
 */
#include "utilities/data/next_year.h"
#include "base/encoding.h"
#include "alumni/data/alumni_file_check.h"
#include "alumni/data/alumni_store.h"
#include "base/commit_record.h"
#include "base/file_names.h"
#include "base/record_file.h"
#include "base/runtime_numbers.h"
#include "base/safe_write.h"
#include "base/text_file.h"
#include "books/data/locker_record.h"
#include "scheduling/data/student_schedule.h"
#include "students/data/report_card_record.h"
#include "students/data/student_data_record.h"
#include "userdb/data/user_database.h"
#include "utilities/data/course_transfer_file.h"
#include <QFile>
#include <QFileInfo>
#include <memory>

namespace qm {

// The highest grade is tested first, so a '4' graduates where 4 is the highest grade. Where it is
// not, a non-elementary '4' comes back with neither flag set, and so does an elementary 'C'.
// Callers must therefore test carried before they use code.
GradePromotion PromoteGradeCode(QChar g, QChar highest, bool elementary) {
    GradePromotion p;
    if (g == highest) {
        p.graduate = true;
        return p;
    }
    const int value = int(numericValue(QString(g)));
    // Taking the last character keeps the code to one place: 9 + 1 gives "10" and so '0', which
    // the elementary table below replaces with 'A'.
    QChar code = QString::number(value + 1).back();
    // Grades of a non-elementary school wrap after 8: '8' computes to '9', which becomes '1'.
    if (!elementary && code == u'9')
        code = u'1';
    // Elementary letters do not follow the digits in one run. F leads to E, E to D and D to 1,
    // while 9 leads to A, A to B and B to C, so the letters need explicit cases and the remaining
    // digits keep the computed code.
    if (elementary) {
        switch (g.unicode()) {
        case '9': code = u'A'; break;
        case 'A': code = u'B'; break;
        case 'B': code = u'C'; break;
        case 'D': code = u'1'; break;
        case 'E': code = u'D'; break;
        case 'F': code = u'E'; break;
        default: break;
        }
    }
    // A '0' computes to '1' above, so this test has to come after the arithmetic to hold such a
    // student at '0'. A blank grade also becomes '0'. The two branches that follow return before
    // carried is set, which keeps those students out of the new year.
    if (g == u'0' || g == u' ')
        code = u'0';
    else if (!elementary && value == 4)
        return p;
    else if (elementary && g.toUpper() == u'C')
        return p;
    p.carried = true;
    p.code = code;
    return p;
}

namespace {
constexpr int kNameWidth = 30;

// The last argument also cuts longer names, so the result has exactly 30 characters and the
// position arithmetic below can rely on that width.
QString paddedName(const QString& name) { return name.leftJustified(kNameWidth, u' ', true); }
// 1-based position of the first blank at or after 1-based position from; 0 when none.
int blankFrom(const QString& n, int from) { return int(n.indexOf(u' ', from - 1)) + 1; }
// Positions outside the name give an empty string, so the key functions can ask for the character
// after a blank without checking where the name ends.
QString charAt(const QString& n, int pos) { return pos >= 1 && pos <= n.size() ? QString(n.at(pos - 1)) : QString(); }
} // namespace

// Blanks mark where the parts start. For "Smith, John A" the first blank is at 7 and the second at
// 12, so the key takes S, M, J, O and A: "SMJOA". Without a middle name the character after the
// second blank is normally padding, and the fifth place is then blank.
QString AlumniNameKey(const QString& studentName) {
    const QString n = paddedName(studentName);
    const int s1 = blankFrom(n, 1);
    const int s2 = s1 ? blankFrom(n, s1 + 1) : 0;
    // Only a small letter becomes a capital: a blank or a digit stays what it is.
    auto capital = [&](int pos) { return storedCapitals(charAt(n, pos)); };
    QString key = charAt(n, 1) + capital(2) + charAt(n, s1 + 1) + capital(s1 + 2);
    if (s2)
        key += charAt(n, s2 + 1);
    return key;
}

// Everything after the first blank, up to the first double blank, goes in front of the part before
// the comma. In "Smith, John A" the comma is at 6, the first blank at 7 and the double blank at
// 14.
QString NormalOrderName(const QString& studentName) {
    const QString n = paddedName(studentName);
    const int c = int(n.indexOf(u',')) + 1;
    int d = int(n.indexOf(QStringLiteral("  "))) + 1;
    // A name that nearly fills the 30 places has no double blank, so the width itself is taken as
    // the end of the first names.
    if (d == 0)
        d = kNameWidth;
    const int s1 = blankFrom(n, 1);
    // The length d - s1 takes in one blank of the double blank. That blank separates the two
    // halves when they are joined: "John A " + "Smith".
    const QString first = d > s1 ? n.mid(s1, d - s1) : QString();
    // Without a comma the last name ends before the first blank, and without either it is the
    // whole padded name.
    const QString last = c ? n.left(c - 1) : s1 ? n.left(s1 - 1) : n;
    return storedCapitals(first + last);
}

// The position of the first blank in ten places tells the forms apart. "5551234" has it at 8 and
// is taken as it stands; "555-1234" has it at 9 and loses its fourth character; ten filled places
// have none and lose the first three. Only the length is judged, so the characters are not checked
// to be digits.
QString alumniHomePhone(const QString& phone) {
    const QString p = phone.leftJustified(10, u' ', true);
    const int b = int(p.indexOf(u' ')) + 1;
    if (b == 8)
        return p.left(7);
    if (b == 9)
        return p.left(3) + p.mid(4, 4);
    if (b == 0)
        return p.right(7);
    return QString(7, u' ');
}

std::optional<AlumnusRecord> AddGraduateToAlumni(const StudentDataRecord& data, const QString& schoolCode,
                                                 const QString& newYear) {
    // Padding before the comparison turns an empty name into blanks, which sort before "A" and
    // yield no record. Names starting with a digit or '@' are refused the same way.
    const QString name = paddedName(data.studentName());
    if (name < QStringLiteral("A"))
        return std::nullopt;
    // The record starts as blanks, so fields not set below read as empty text. The two number
    // fields are set to 0 explicitly for the same reason: blanks are not a number.
    AlumnusRecord r(QByteArray(AlumnusRecord::kLength, ' '));
    const QString letter = schoolCode == QStringLiteral("KX") ? QStringLiteral("A") : QStringLiteral("S");
    // The reference code is one letter, two places of year and the five-place name key. School
    // code "KX", year "05" and "Smith, John A" give "A05SMJOA".
    r.setText(AlumnusRecord::Code, letter + newYear.leftJustified(2, u' ', true) + AlumniNameKey(name));
    r.setText(AlumnusRecord::Name, NormalOrderName(name));
    r.setText(AlumnusRecord::Address1, storedCapitals(data.text(StudentDataRecord::Parent1Address)));
    r.setText(AlumnusRecord::City, storedCapitals(data.text(StudentDataRecord::Parent1City)));
    r.setText(AlumnusRecord::State, storedCapitals(data.text(StudentDataRecord::Parent1State)));
    r.setText(AlumnusRecord::Zip, storedCapitals(data.text(StudentDataRecord::Parent1Zip)));
    r.setText(AlumnusRecord::HomeAreaCode, QLatin1String(kAlumniDefaultAreaCode));
    r.setText(AlumnusRecord::HomePhone, alumniHomePhone(data.text(StudentDataRecord::Parent1HomePhone)));
    const QString sex = storedCapitals(data.text(StudentDataRecord::Sex).left(1));
    // Anything other than M or F, including an empty field, is stored as a blank.
    r.setText(AlumnusRecord::Sex, sex == QStringLiteral("M") || sex == QStringLiteral("F") ? sex : QStringLiteral(" "));
    r.setNoteNo(0);
    r.setCrossRefNo(0);
    return r;
}

namespace {
// The whole records of a file, judged as its screens judge it: one they name as damaged stops
// the run rather than reaching the new year. A missing file holds none.
QByteArray wholeRecords(const QString& storedPath, int length,
                        const std::function<QByteArray(const QString&)>& read = [](const QString& p) { return readCheckedRecordBytes(p); }) {
    if (!QFileInfo::exists(resolveFileName(storedPath)))
        return {};
    QByteArray b = read(storedPath);
    // Bytes after the last whole record are dropped, so callers can divide the size by length and
    // append at a record boundary. With length 512, an image of 1100 bytes is cut to 1024.
    b.truncate(b.size() - b.size() % length);
    return b;
}

// Unlike wholeRecords, a missing file is an error here. copyFiles() recognises that error number
// to pass over a file the old year does not have.
QByteArray wholeFile(const QString& storedPath) {
    QFile f(resolveFileName(storedPath));
    if (!f.exists())
        throw QepError(err::FileNotFound, QFileInfo(storedPath).fileName());
    if (!f.open(QIODevice::ReadOnly))
        throw QepError::fromFile(f);
    return f.readAll();
}

// Record n (from 1) of a file image: blank records fill any gap before it.
void putRecord(QByteArray& image, int n, int length, const QByteArray& record) {
    // Record numbers start at 1: with length 512, record 3 starts at byte 1024. Records already
    // present at other numbers keep their bytes, so the function serves both for appending and for
    // filling in.
    const qsizetype at = qsizetype(n - 1) * length;
    if (image.size() < at)
        image.append(QByteArray(at - image.size(), ' '));
    // The record is cut or padded to exactly length, because a shorter one would leave the bytes
    // added by resize unset and a longer one would run into the next record.
    const QByteArray r = record.left(length).leftJustified(length, ' ');
    if (image.size() < at + length)
        image.resize(at + length);
    std::copy(r.begin(), r.end(), image.begin() + at);
}

// Held for the whole run over a file the run rewrites: another machine's record save meets
// error 70 and retries until the run is over.
std::unique_ptr<FileLock> lockForRun(const QString& storedPath) {
    return std::make_unique<FileLock>(storedPath, QFileInfo(nativeSeparators(storedPath)).fileName(),
                                      FileLock::Kind::Exclusive, FileLock::Missing::IfPresent);
}
} // namespace

NextYearRun::NextYearRun(NextYearSetup setup, NextYearHooks hooks) : m_s(std::move(setup)), m_h(std::move(hooks)) {}

NextYearRun::~NextYearRun() = default;

const QStringList& NextYearRun::copyNames() {
    static const QStringList names{"DISTRICT.L", "PARISHES.L", "COMMENTS.L", "BOOK.L",
                                   "HOMEROOM.L", "TEACHERS.L", "PROGCOMM.L", "LOCKERS.L"};
    return names;
}

QString NextYearRun::alumniFile() const { return AlumnusRecord::fileName(m_s.alumniPath, m_s.alumniYear); }

QString NextYearRun::dataFile(const QString& base, const QString& year) const {
    return DataFileName(m_s.dataPath, base, year);
}

void NextYearRun::gauge(int v) const {
    if (m_h.gauge)
        m_h.gauge(v);
}

NextYearResult NextYearRun::run() {
    NextYearResult r;
    // One entry more than the limit lets record numbers from 1 to kMaxNewRecords index the table
    // directly; entry 0 stays unused. Refilling it here clears the mapping of an earlier run.
    m_oldOf = QVector<int>(kMaxNewRecords + 1, 0);
    m_existingRecords = m_lastUsed = m_graduates = 0;
    release();
    try {
        // The set is created before the first file is read, inside the try block, so a failure to
        // create it is reported like any other failed run.
        m_set = std::make_unique<CommitRecord>(m_s.dataPath);
        students(r);
    } catch (const QepError& e) {
        r.outcome = NextYearResult::Outcome::Failed;
        r.error = e;
        release(); // nothing written; no file stays held while the error is shown
        return r;
    }
    // Each stage runs only while the outcome is still Completed. A missing transfer file therefore
    // asks no copy questions and commits nothing, and a stop during copying skips the databases
    // but not the commit.
    if (r.outcome == NextYearResult::Outcome::Completed)
        copyFiles(r);
    if (r.outcome == NextYearResult::Outcome::Completed)
        databases(r);
    // Stopped while copying: what was staged so far is written, as a run ended there leaves it.
    if (r.outcome == NextYearResult::Outcome::Completed || r.outcome == NextYearResult::Outcome::Stopped)
        commitStaged(r);
    if (r.outcome == NextYearResult::Outcome::Completed)
        gauge(7);
    return r;
}

void NextYearRun::commitStaged(NextYearResult& r) {
    try {
        // With nothing staged, as when neither students nor copies were wanted, there is nothing
        // to commit and the run still counts as completed.
        if (m_set->stepCount() > 0)
            m_set->commit();
        // The number of graduates is reported only after the commit has succeeded; until then it
        // stays in m_graduates.
        r.graduates = m_graduates;
    } catch (const QepError& e) {
        // Dropped before its record was whole, the set has changed nothing.
        r.outcome = NextYearResult::Outcome::Failed;
        r.error = e;
        // students(), copyFiles() and databases() filled these in while staging, so they are taken
        // back when the commit fails and the result does not claim work that never reached the
        // files.
        r.written = 0;
        r.copied.clear();
        r.databases.clear();
    }
    release();
}

// The set goes first, while the files it concerns are still locked. The alumni lock goes before
// the record file, because it was built on that RecordFile object and must not outlive it.
void NextYearRun::release() {
    m_set.reset();
    m_alumniLock.reset();
    m_alumni.reset();
    m_locks.clear();
}

void NextYearRun::students(NextYearResult& r) {
    const QString targetBase = m_s.scheduler ? QStringLiteral("SCHEDULE.L") : QStringLiteral("STUDENT.L");
    QStringList transfer;
    if (m_s.scheduler) {
        try {
            // The transfer list is read before any lock is taken or any file staged. Only its
            // absence has an outcome of its own; other errors go up to run() as a failure.
            transfer = CourseTransferFile::readLines(CourseTransferFile::fileName(m_s.dataPath, m_s.newYear));
        } catch (const QepError& e) {
            if (e.number() != err::FileNotFound)
                throw;
            r.outcome = NextYearResult::Outcome::NoTransferFile;
            return;
        }
        gauge(1);
    }

    RecordFile oldRoster(resolveFileName(ReportCardRecord::fileName(m_s.dataPath, m_s.oldYear)), ReportCardRecord::kLength,
                         RecordFile::Mode::ReadOnly);
    const QString oldSdfName = StudentDataRecord::fileName(m_s.dataPath, m_s.oldYear);
    const QByteArray oldSdf = wholeRecords(oldSdfName, StudentDataRecord::kLength);

    const QString targetName = dataFile(targetBase, m_s.newYear);
    const QString newSdfName = StudentDataRecord::fileName(m_s.dataPath, m_s.newYear);
    QByteArray target, sdf;
    // Without move the target and student data stay unread and m_lastUsed stays 0, so the run only
    // collects graduates here.
    if (m_s.move) {
        // Both files are locked before they are read. A save by another machine between the
        // reading and the commit would otherwise be overwritten by the image built here.
        m_locks.push_back(lockForRun(targetName));
        m_locks.push_back(lockForRun(newSdfName));
        target = wholeRecords(targetName, 512);
        sdf = wholeRecords(newSdfName, StudentDataRecord::kLength);
        // The roster or schedule file alone decides where this run's students start. With 3 whole
        // records in it, the first student carried becomes number 4.
        m_lastUsed = int(target.size() / 512);
        // Only the images in memory are emptied. The files themselves keep their contents until
        // the commit, so a later failure still leaves them as they were.
        if (m_lastUsed >= 1 && m_s.destroy) {
            target.clear();
            sdf.clear();
            m_lastUsed = 0;
        }
        // This is the dividing line databases() relies on: numbers up to it belong to earlier
        // contents of the new year, numbers above it to this run.
        m_existingRecords = m_lastUsed;
        gauge(2);
    }

    // The alumni file's append lock, as a new alumnus's save takes it, for the whole run.
    int alumniCount = 0;
    QList<AlumnusRecord> graduates;
    if (m_s.alumni) {
        m_alumni = std::make_unique<RecordFile>(resolveFileName(alumniFile()), AlumnusRecord::kLength);
        // The lock is taken before the records are counted. The count fixes where the graduates
        // go, and a record added by someone else in between would be overwritten.
        m_alumniLock = std::make_unique<PatientRecordLock>(*m_alumni, AlumniFiles::kAppendLock);
        // The graduates go after the last record: a torn one would be written over unseen.
        checkAlumniFile(alumniFile(), AlumniFileKind::Alumni);
        alumniCount = m_alumni->count();
    }
    // A graduate for whom no alumni record can be made is left out without an error, so the count
    // covers only records really added.
    auto addGraduate = [&](const StudentDataRecord& d) {
        if (auto a = AddGraduateToAlumni(d, m_s.schoolCode, m_s.newYear))
            graduates << *a;
    };

    const int students = std::min(oldRoster.count(), kMaxOldStudents);
    for (int i = 1; i <= students; ++i) {
        const ReportCardRecord rc(oldRoster.read(i));
        // Student data is matched to the roster by record number. If that file is shorter than the
        // roster, mid() gives nothing and the student continues with a blank data record.
        StudentDataRecord d(oldSdf.mid(qsizetype(i - 1) * StudentDataRecord::kLength, StudentDataRecord::kLength)
                                .leftJustified(StudentDataRecord::kLength, ' '));
        const QString gradeText = rc.gradeCode();
        const QChar grade = gradeText.isEmpty() ? QChar(u' ') : gradeText.at(0);
        // With move off, the grade alone settles who is added and no promotion is worked out for
        // them. With move on, graduates are found through PromoteGradeCode below.
        if (!m_s.move && m_s.alumni && grade == m_s.highest) {
            addGraduate(d);
            gauge(3);
            continue;
        }
        const GradePromotion p = PromoteGradeCode(grade, m_s.highest, m_s.elementary);
        if (p.graduate && m_s.alumni)
            addGraduate(d);
        // Graduates stop here because carried is false for them. Inactive students are left out
        // too, except those in grade '0', who are carried over even when inactive.
        if (!m_s.move || (rc.isInactive() && grade != u'0') || !p.carried)
            continue;

        QByteArray record;
        if (m_s.scheduler) {
            gauge(4);
            StudentSchedule s(QByteArray(StudentSchedule::kLength, ' '));
            s.setName(rc.name());
            s.setGrade(QString(p.code));
            int k = 0;
            for (int slot = 1; slot <= ReportCardRecord::kSlots && k < StudentSchedule::kRequests; ++slot) {
                const int course = int(numericValue(rc.courseNo(slot)));
                if (course > 0 && course <= CourseTransferFile::kLimit)
                    s.setRequest(++k, transfer.value(course - 1, QStringLiteral("   ")));
            }
            record = s.raw();
        } else {
            // The new roster record starts blank and receives only the name and the new grade, so
            // nothing else from the old report card goes along.
            ReportCardRecord n(QByteArray(ReportCardRecord::kLength, ' '));
            n.setName(rc.name());
            n.setGradeCode(QString(p.code));
            record = n.raw();
        }
        // Only the day string is blanked; the other fields of the data record go into the new year
        // unchanged.
        d.setDayString(QString(StudentDataRecord::kDayCount, u' '));
        // Tested before the number is raised, since m_oldOf has no entry beyond kMaxNewRecords.
        // The error ends the whole run before anything is staged.
        if (m_lastUsed >= kMaxNewRecords)
            throw QepError(err::InvalidFileFormat, QFileInfo(nativeSeparators(targetName)).fileName(),
                           QStringLiteral("The new year's file would hold more than %1 students.").arg(kMaxNewRecords));
        ++m_lastUsed;
        // Roster and student data get the same record number. If the data file was shorter than
        // the roster, putRecord fills the gap with blanks, so the two files stay in step.
        putRecord(target, m_lastUsed, 512, record);
        putRecord(sdf, m_lastUsed, StudentDataRecord::kLength, d.raw());
        // If old student 5 becomes new record 4, entry 4 holds 5. databases() reads this to fetch
        // the matching old database record.
        m_oldOf[m_lastUsed] = i;
        ++r.written;
    }
    // Checked before staging, so a full alumni file ends the run without staging the new year's
    // files either.
    if (m_s.alumni && alumniCount + graduates.size() > AlumnusRecord::kMaxRecords)
        throw QepError(err::InvalidFileFormat, QFileInfo(nativeSeparators(alumniFile())).fileName(),
                       QStringLiteral("The alumni file would hold more than %1 records.").arg(AlumnusRecord::kMaxRecords));

    if (m_s.move) {
        m_set->writeFile(resolveFileName(targetName), target);
        m_set->writeFile(resolveFileName(newSdfName), sdf);
    }
    // Graduates take the numbers straight after the counted records: with 200 in the file, the
    // first becomes 201. The append lock keeps those numbers free until the commit.
    for (int g = 0; g < graduates.size(); ++g)
        m_set->writeBytes(*m_alumni, alumniCount + g + 1, 0, graduates.at(g).raw());
    m_graduates = int(graduates.size());
}

void NextYearRun::copyFiles(NextYearResult& r) {
    for (const QString& name : copyNames()) {
        // Without an askCopy hook no file is copied; silence counts as No.
        if (!m_h.askCopy || !m_h.askCopy(QStringLiteral("Do you want to copy ") + name + m_s.oldYear + QStringLiteral(" to ")
                                         + name + m_s.newYear))
            continue;
        const QString from = dataFile(name, m_s.oldYear);
        const QString to = dataFile(name, m_s.newYear);
        // One pass is one attempt at one file. A retry starts again with the reading, so a file
        // that was repaired or released in the meantime is seen in its new state.
        for (;;) {
            try {
                QByteArray bytes;
                try {
                    // These two are copied byte for byte, since splitting their records into text
                    // lines could alter them. The other files are read as lines and written again
                    // in stored text form.
                    if (name == QStringLiteral("BOOK.L") || name == QStringLiteral("LOCKERS.L"))
                        bytes = wholeFile(from);
                    else
                        bytes = storedTextBytes(readTextLines(from));
                } catch (const QepError& e) {
                    if (e.number() == err::FileNotFound)
                        break; // nothing to copy: passed over
                    throw;
                }
                if (name == QStringLiteral("LOCKERS.L"))
                    LockerTable().loadBytes(bytes, from); // judged as the locker list judges it
                // The book list and the lockers are saved under their file's lock, held until
                // the set is committed.
                auto lock = std::make_unique<FileLock>(to, QFileInfo(nativeSeparators(to)).fileName(),
                                                       FileLock::Kind::Exclusive, FileLock::Missing::IfPresent);
                if (name == QStringLiteral("BOOK.L")) {
                    // The old list replaces records from the first one on, but a longer list in
                    // the new year keeps its tail. With 10 old records and 12 existing ones, 1 to
                    // 10 come from the old year and 11 and 12 stay.
                    bytes.truncate(bytes.size() - bytes.size() % 128);
                    const QByteArray existing = wholeRecords(to, 128);
                    if (existing.size() > bytes.size())
                        bytes += existing.mid(bytes.size());
                    gauge(5);
                }
                m_set->writeFile(resolveFileName(to), bytes);
                // The lock joins the held ones only after staging has worked. If an attempt fails,
                // the local lock is let go before the retry question, and the next attempt can
                // take it afresh.
                m_locks.push_back(std::move(lock));
                r.copied << name;
                break;
            } catch (const QepError& e) {
                if (m_h.retry && m_h.retry(e))
                    continue;
                // Returning here leaves the remaining names unasked. Files staged earlier,
                // including the students, are still committed by run().
                r.outcome = NextYearResult::Outcome::Stopped;
                r.error = e;
                return;
            }
        }
    }
}

void NextYearRun::databases(NextYearResult& r) {
    for (char c = 'A'; c <= 'Z'; ++c) {
        const QChar letter = QLatin1Char(c);
        try {
            const QString fd = UserDatabaseStructure::fileName(m_s.dataPath, letter, m_s.oldYear);
            if (!fileExists(fd))
                continue;
            const int rl = UserDatabaseStructure::read(fd).recordLength;
            // A structure without a positive record length is passed over; the divisions and
            // offsets below need a length above 0.
            if (rl <= 0)
                continue;
            const QString rd = UserDatabaseReport::fileName(m_s.dataPath, letter, m_s.oldYear);
            const QString oldData = UserDatabaseData::fileName(m_s.dataPath, letter, m_s.oldYear);
            const QString newData = UserDatabaseData::fileName(m_s.dataPath, letter, m_s.newYear);
            auto lock = std::make_unique<FileLock>(newData, UserDatabaseData::shownName(letter, m_s.newYear),
                                                   FileLock::Kind::Exclusive, FileLock::Missing::IfPresent);
            // Every file of the letter is read before any is staged, so a letter that fails
            // stages nothing. The structure and the page are copied as they stand.
            QList<QPair<QString, QByteArray>> files;
            files.append({resolveFileName(UserDatabaseStructure::fileName(m_s.dataPath, letter, m_s.newYear)), wholeFile(fd)});
            if (fileExists(rd))
                files.append({resolveFileName(UserDatabaseReport::fileName(m_s.dataPath, letter, m_s.newYear)), wholeFile(rd)});
            gauge(6);
            if (m_s.move) {
                const auto database = [rl](const QString& p) { return UserDatabaseData::readChecked(p, rl); };
                // The lambda binds this letter's record length to the checked read, so
                // wholeRecords can apply it to the old and the new data alike.
                const QByteArray old = wholeRecords(oldData, rl, database);
                const int n = int(old.size() / rl);
                // Records ahead of this run's students keep what they held (blank where the file
                // was shorter); each new student's record is the old student's.
                QByteArray image = m_s.destroy ? QByteArray() : wholeRecords(newData, rl, database);
                // Records beyond the students who were already in the new year are cut off. Left
                // in place, they would end up under the numbers of the students now being added,
                // or trail behind them.
                image.truncate(qMin<qsizetype>(image.size(), qsizetype(m_existingRecords) * rl));
                for (int j = 1; j <= m_existingRecords; ++j)
                    if (image.size() < qsizetype(j) * rl)
                        putRecord(image, j, rl, QByteArray());
                for (int j = m_existingRecords + 1; j <= m_lastUsed; ++j) {
                    // With 3 existing records and old student 5 as new record 4, block 5 of the
                    // old data becomes block 4 here. If the old file has no block for that
                    // student, the new one is blank.
                    const int k = m_oldOf.value(j);
                    putRecord(image, j, rl, k >= 1 && k <= n ? old.mid(qsizetype(k - 1) * rl, rl) : QByteArray());
                }
                files.append({resolveFileName(newData), image});
            } else if (!fileExists(newData)) {
                // Without move an existing data file is left alone, and a missing one is created
                // empty to go with the copied structure.
                files.append({resolveFileName(newData), QByteArray()});
            }
            for (const auto& [path, bytes] : files)
                m_set->writeFile(path, bytes);
            // Kept only once the letter is staged. A letter that fails earlier drops its lock with
            // the local variable, and its name is not listed in the result.
            m_locks.push_back(std::move(lock));
            r.databases << QString(letter);
        } catch (const QepError&) {
            // A database that cannot be carried over is passed over; the next one follows.
        }
    }
}

} // namespace qm
