#include "students/data/class_lists.h"
#include "base/commit_record.h"
#include "base/encoding.h"
#include "base/file_names.h"
#include "base/record_file.h"
#include "base/runtime_numbers.h"
#include "base/safe_write.h"
#include "base/text_file.h"
#include "codelists/data/code_list_file.h"
#include "students/data/report_card_record.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <sys/stat.h>
#include <vector>

namespace qm {

namespace {

QString folderPath(const QString& dataPath) {
    const QString resolved = resolveFileName(dataPath.isEmpty() ? QStringLiteral(".") : dataPath);
    return resolved.isEmpty() ? QStringLiteral(".") : resolved;
}

// The roster as the builder reads it: the raw record of every student number. Whole records
// only, as every other reader counts them: a torn last record left by a failed write is no
// student. A missing roster raises 53, a damaged one 321.
QVector<QByteArray> readRoster(const QString& dataPath, const QString& yearCode) {
    const QString stored = ReportCardRecord::fileName(dataPath, yearCode);
    RecordFile f(openablePath(stored), ReportCardRecord::kLength, RecordFile::Mode::ReadOnly);
    const int n = f.countAtMost(ReportCardRecord::kMaxRecords);
    QVector<QByteArray> out;
    out.reserve(n);
    for (int i = 1; i <= n; ++i)
        out.push_back(f.read(i));
    return out;
}

bool keyLess(const QByteArray& a, const QByteArray& b) {
    const qsizetype n = std::min(a.size(), b.size());
    const int c = n ? std::memcmp(a.constData(), b.constData(), size_t(n)) : 0;
    return c < 0 || (c == 0 && a.size() < b.size());
}

QString numberLine(int n) { return numberText(n) + u' '; }

// What the selection of a block reads of one roster record.
struct Entry {
    QByteArray raw;
    bool inactive = false;
    QString homeroom; // without blanks at either end
    std::array<double, ReportCardRecord::kSlots> courses{};
};

QVector<Entry> rosterEntries(const QVector<QByteArray>& records) {
    QVector<Entry> out;
    out.reserve(records.size());
    for (const QByteArray& raw : records) {
        Entry e;
        e.raw = raw;
        e.inactive = raw.left(30).contains('@');
        e.homeroom = trimBlanks(fromStored(raw.mid(30, 3)));
        for (int s = 1; s <= ReportCardRecord::kSlots; ++s)
            e.courses[s - 1] = numericValue(fromStored(raw.mid(ReportCardRecord::courseNoOffset(s), 3)));
        out.push_back(e);
    }
    return out;
}

struct TeacherFile {
    QString fileName;
    QStringList lines;
};

class Run {
public:
    Run(const QString& dataPath, const QString& yearCode, ClassListOrder order, const ClassListHooks& hooks)
        : m_dataPath(dataPath), m_year(yearCode), m_order(order), m_hooks(hooks) {}

    ClassListResult go();

private:
    void print(const QString& s) { if (m_hooks.print) m_hooks.print(s); }
    void check() { if (m_hooks.check) m_hooks.check(); }
    ClassListOrder order() { return m_hooks.order ? m_hooks.order() : m_order; }
    TeacherFile& teacherFile(const QString& part);
    // Selects the students of one block; false when the user stopped the run.
    bool selectStudents(int course, const QString& homeroom, QStringList& out, bool coursePass);
    void homeroomPass(const QStringList& lines);
    bool coursePass(const QStringList& lines, ClassListResult& r);
    void writeAll(ClassListResult& r);

    QString m_dataPath, m_year;
    ClassListOrder m_order;
    const ClassListHooks& m_hooks;
    QVector<Entry> m_roster;
    QVector<TeacherFile> m_files;
    QHash<QString, int> m_fileIndex; // upper-case name -> m_files
};

TeacherFile& Run::teacherFile(const QString& part) {
    const QString base = classListBaseName(part);
    // File names that differ only in case are one file, as on the data folder's file system.
    const QString key = base.toUpper();
    auto it = m_fileIndex.constFind(key);
    if (it == m_fileIndex.constEnd()) {
        m_files.push_back({classListFileName(base, m_year), {}});
        it = m_fileIndex.insert(key, int(m_files.size() - 1));
    }
    return m_files[*it];
}

bool Run::selectStudents(int course, const QString& homeroom, QStringList& out, bool coursePass) {
    const ClassListOrder ord = order();
    const bool homeroomBlock = course == 1 && !coursePass;
    QVector<std::pair<QByteArray, int>> keys;
    const QString wanted = trimBlanks(homeroom);
    for (int i = 0; i < m_roster.size(); ++i) {
        const Entry& e = m_roster[i];
        const int number = i + 1;
        if (!e.inactive) {
            bool listed = false;
            if (homeroomBlock)
                listed = e.homeroom == wanted;
            else
                listed = std::find(e.courses.begin(), e.courses.end(), double(course)) != e.courses.end();
            if (listed) {
                const QByteArray name = e.raw.left(30);
                print(fromStored(name));
                if (ord == ClassListOrder::StudentNumber) {
                    out << numberLine(number);
                } else {
                    QByteArray key;
                    if (homeroomBlock && ord == ClassListOrder::ByGrade)
                        key = e.raw.mid(292, 1) + '\\';
                    else if (!homeroomBlock && ord == ClassListOrder::Alphabetic)
                        key = e.raw.mid(30, 3) + '\\';
                    key += name + '/' + toStored(numberText(number));
                    keys.push_back({key, number});
                }
            }
            check();
        }
        if (coursePass && m_hooks.keepGoing && !m_hooks.keepGoing())
            return false;
    }
    std::sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) { return keyLess(a.first, b.first); });
    for (const auto& k : keys)
        out << numberText(k.second);
    return true;
}

void Run::homeroomPass(const QStringList& lines) {
    // Pairs of items, homeroom then teacher; a list ending between the two drops that item.
    const QStringList fields = readCommaFields(lines);
    for (qsizetype i = 0; i + 1 < fields.size(); i += 2) {
        const QString& hr = fields[i];
        const QString& teacher = fields[i + 1];
        print(hr + QStringLiteral(" / ") + teacher);
        if (hr == u"0" || hr.isEmpty())
            continue;
        QStringList block{numberLine(1)};
        selectStudents(1, hr, block, false);
        block << numberLine(0);
        teacherFile(homeroomTeacherPart(teacher)).lines << block;
        print(QString());
    }
}

bool Run::coursePass(const QStringList& lines, ClassListResult& r) {
    // Five items a course; course 1 (the homeroom) is passed over, and a last line short of
    // items is no course.
    const QStringList fields = readCommaFields(lines);
    constexpr qsizetype kItems = CourseLine::kFields;
    for (qsizetype at = kItems, k = 2; at + kItems <= fields.size(); at += kItems, ++k) {
        const QString& subject = fields[at];
        const QString& teacher = fields[at + 1];
        print(numberText(int(k)) + QStringLiteral(") ") + subject + QStringLiteral(" / ") + teacher);
        bool period = false;
        const QString part = courseTeacherPart(teacher, &period);
        if (period) {
            r.outcome = ClassListResult::Outcome::PeriodInTeacher;
            r.badTeacherPart = part;
            return false;
        }
        QStringList block{numberLine(int(k))};
        if (!selectStudents(int(k), QString(), block, true)) {
            r.outcome = ClassListResult::Outcome::Stopped;
            return false;
        }
        block << numberLine(0);
        teacherFile(part).lines << block;
        print(QString());
        check();
    }
    return true;
}

// Two names of the folder lead to one file (a file system that ignores letter case).
bool sameFileOnDisk(const QString& a, const QString& b) {
    struct stat sa {}, sb {};
    return ::stat(QFile::encodeName(a).constData(), &sa) == 0 && ::stat(QFile::encodeName(b).constData(), &sb) == 0
        && sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

void Run::writeAll(ClassListResult& r) {
    // The new set and the removal of the year's files it does not have go together through one
    // commit record: whatever happens, the folder holds the old set or the new one.
    const QDir dir(folderPath(m_dataPath));
    for (;;) {
        try {
            const QStringList old = classListFiles(m_dataPath, m_year);
            CommitRecord set(m_dataPath);
            QStringList written;
            for (const TeacherFile& tf : m_files) {
                QByteArray bytes;
                for (const QString& l : tf.lines)
                    bytes += toStored(l) + "\r\n";
                set.writeFile(dir.filePath(tf.fileName), bytes);
                written << tf.fileName;
            }
            for (const QString& name : old) {
                const QString path = dir.filePath(name);
                bool kept = false;
                for (const QString& w : written)
                    kept = kept || w == name || (w.compare(name, Qt::CaseInsensitive) == 0 && sameFileOnDisk(dir.filePath(w), path));
                if (!kept)
                    set.removeFile(path);
            }
            set.commit();
            r.written = written;
            break;
        } catch (const QepError& e) {
            if (m_hooks.retryWrite && m_hooks.retryWrite(e))
                continue;
            r.failed << QFileInfo(e.fileName()).fileName();
            r.outcome = ClassListResult::Outcome::WriteFailed;
            return;
        }
    }
    // What a build killed on the way left behind, whether or not the new set has that teacher.
    const QString extension = QStringLiteral(".G") + m_year;
    QSet<QString> targets;
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System))
        if (const qsizetype at = name.indexOf(extension + QStringLiteral(".qmtmp-"), 0, Qt::CaseInsensitive); at > 0)
            targets.insert(dir.filePath(name.left(at + extension.size())));
    for (const QString& t : std::as_const(targets))
        removeLeftoverTemporaryFiles(t);
}

ClassListResult Run::go() {
    ClassListResult r;
    // Every input is read before anything is built: a missing or damaged roster, homeroom
    // list or course list stops the run here (QepError), and the old class lists stay.
    m_roster = rosterEntries(readRoster(m_dataPath, m_year));
    const QStringList homerooms = CodeListFile::readLines(HomeroomList::fileName(m_dataPath, m_year));
    const QStringList courses = CodeListFile::readLines(CourseList::fileName(m_dataPath, m_year));
    print(QStringLiteral("Homerooms"));
    homeroomPass(homerooms);
    print(QStringLiteral("Courses"));
    // A run that stops (a period in a teacher part, the user) writes nothing.
    if (coursePass(courses, r))
        writeAll(r);
    return r;
}

} // namespace

QString homeroomTeacherPart(const QString& teacherItem) {
    if (QString::compare(teacherItem, QStringLiteral("A"), Qt::CaseSensitive) < 0)
        return QStringLiteral("TEACHER");
    return teacherItem;
}

QString courseTeacherPart(const QString& teacherItem, bool* hasPeriod) {
    QString t = teacherItem;
    if (QString::compare(t, QStringLiteral("!"), Qt::CaseSensitive) < 0)
        t = QStringLiteral("TEACHER");
    const qsizetype blank = t.lastIndexOf(u' ');
    if (blank >= 0)
        t = t.mid(blank + 1);
    t = t.left(8);
    if (hasPeriod)
        *hasPeriod = t.contains(u'.');
    return t;
}

QString classListBaseName(const QString& teacherPart) {
    const QString safe = safeFileNamePart(teacherPart).trimmed();
    return safe.isEmpty() ? QStringLiteral("TEACHER") : safe;
}

QString classListFileName(const QString& teacherPart, const QString& yearCode) {
    return classListBaseName(teacherPart) + QStringLiteral(".G") + yearCode;
}

ClassListResult buildClassLists(const QString& dataPath, const QString& yearCode, ClassListOrder order,
                                const ClassListHooks& hooks) {
    Run run(dataPath, yearCode, order, hooks);
    return run.go();
}

QStringList classListFiles(const QString& dataPath, const QString& yearCode) {
    const QDir dir(folderPath(dataPath));
    const QString suffix = QStringLiteral(".G") + yearCode;
    QStringList out;
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System))
        if (name.size() > suffix.size() && name.endsWith(suffix, Qt::CaseInsensitive))
            out << name;
    std::sort(out.begin(), out.end(), [](const QString& a, const QString& b) {
        const int c = a.compare(b, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a < b;
    });
    return out;
}

QString classListOwner(const QString& fileName) {
    const qsizetype dot = fileName.indexOf(u'.');
    return (dot < 0 ? fileName : fileName.left(dot)).toUpper();
}

ClassListFileContents parseClassList(const QStringList& lines) {
    ClassListFileContents c;
    for (const QString& line : lines)
        for (const QString& field : line.split(u','))
            if (!field.trimmed().isEmpty())
                c.numbers << int(toInt16(numericValue(field)));
    int start = 1;
    for (int n = 1; n <= c.numbers.size(); ++n) {
        if (c.numbers[n - 1] != 0)
            continue;
        if (n > start) {
            ClassListBlock b;
            b.course = c.numbers[start - 1];
            b.first = start;
            b.next = n + 1;
            for (int p = start + 1; p < n; ++p)
                b.students << c.numbers[p - 1];
            c.blocks << b;
        } else {
            // A lone 0 closes an empty block with course 0, as the stored lists count it.
            c.blocks << ClassListBlock{0, start, n + 1, {}};
        }
        start = n + 1;
    }
    return c;
}

ClassListFileContents readClassListFile(const QString& storedPath) { return parseClassList(readTextLines(storedPath)); }

} // namespace qm
